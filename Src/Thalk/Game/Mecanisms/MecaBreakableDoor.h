#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <string>

namespace Thalk
{
// A door with hit points: heroes and projectiles hit it until it breaks;
// broken, it only takes "BreakableDoor_Broken". It never crushes: it closes
// only on a free passage.
class MecaBreakableDoor : public CMecanism
{
public:
    static constexpr const char* NAME_MARKER = "_BreakDoor";
    static constexpr float DEFAULT_HP = 10.0f;

    MecaBreakableDoor(NiAVObject* pNode, const std::string& strName);

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override;
    bool SetState(int32_t iState, CCharacter* pUser) override;
    bool IsValidState(int32_t iState) const override;
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    // A hit: the hit state, then the hit points go; at 0 the door breaks and
    // the attacker stops hitting it.
    void TakeDamage(float fDamage, CCharacter* pAttacker);

    float GetHP() const { return m_fHP; }
    int32_t GetLock() const { return m_iLock; }

private:
    float m_fHP = DEFAULT_HP;
    int32_t m_iLock = 0;
};
} // namespace Thalk
