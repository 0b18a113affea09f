#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// A lever the heroes pull and the links listen to; tagged "BreakDoorSwitch"
// it also opens and closes its breakable door, with "LightSwitch" it
// toggles the match's lights.
class MecaSwitch : public CMecanism
{
public:
    // Milliseconds a hero pulls the lever.
    static constexpr int32_t USE_DURATION_MS = 3000;
    static constexpr float LIGHTS_OFF_INNER = 2.0f;
    static constexpr float LIGHTS_OFF_OUTER = 4.0f;
    static constexpr float LIGHTS_ON_INNER = 10.0f;
    static constexpr float LIGHTS_ON_OUTER = 12.0f;

    MecaSwitch(NiAVObject* pNode, const std::string& strName, int32_t iType);

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteSwitchAction(strAction, vstrParams, pInstigator);
    }
    bool SetState(int32_t iState, CCharacter* pUser) override;
    bool IsValidState(int32_t iState) const override;
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    // Reads the tag's "BreakDoorSwitch"; a switch's footprint is its geometry's.
    bool LoadRelativePositions(const Sdk::CDataTree* pTag) override;
    int32_t GetUseDuration() const override { return USE_DURATION_MS; }
    bool IsBreakDoorSwitch() const override { return m_bIsBreakableSwitch; }
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    bool IsLightSwitch() const { return m_bTurnOnOffTheLight; }
    // The name of the breakable door: the name before its first "_Switch",
    // followed by "_BreakDoor".
    std::string GetBreakDoorName() const;

private:
    void ToggleLights() const;

    bool m_bIsBreakableSwitch = false;
    bool m_bTurnOnOffTheLight = false;
};
} // namespace Thalk
