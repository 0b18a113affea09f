#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <string>

namespace Thalk
{
// A breakable object: its states and its "HP" (a whole number, dumped and
// summed into the checksum), which the heroes' strikes take.
class MecaBreakable : public CMecanism
{
public:
    MecaBreakable(NiAVObject* pNode, const std::string& strName);

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteSwitchAction(strAction, vstrParams, pInstigator);
    }
    bool IsValidState(int32_t iState) const override;
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    int32_t GetHP() const { return m_iHP; }
    // A hero's strike: "Breakable_Hit", and "Breakable_Broken" once the hit
    // points run out, when the attacker's command is cleared.
    void TakeDamage(float fDamage, CCharacter* pAttacker);

private:
    int32_t m_iHP = 0;
};
} // namespace Thalk
