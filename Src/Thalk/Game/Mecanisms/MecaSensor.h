#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// A sensor with a radius; it has no step of its own: its states change only
// through requests (links and actions).
class MecaSensor : public CMecanism
{
public:
    MecaSensor(NiAVObject* pNode, const std::string& strName, int32_t iType) : CMecanism(pNode, strName, iType) {}

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
    bool IsValidState(int32_t iState) const override
    {
        return (iState >= MECA_SENSOR_ENTER && iState <= MECA_SENSOR_LEAVE) || iState == MECA_STATE_UNKNOWN;
    }
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    float GetRadius() const { return m_fRadius; }

private:
    float m_fRadius = 0.0f;
};
} // namespace Thalk
