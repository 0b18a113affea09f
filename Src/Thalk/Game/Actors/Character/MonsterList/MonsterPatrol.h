#pragma once

#include "Thalk/Game/Actors/Character/Monster.h"

namespace Thalk
{
// A monster of a patrol group: in its Normal mode it walks to its group's
// waypoint, the group moving on once all its members arrived.
class CMonsterPatrol : public CMonster
{
    SDK_CLASS_DESC(CMonsterPatrol, CMonster)

public:
    CMonsterPatrol();

    void OnDeath(CCharacter* pKiller) override;
    void Release() override;

    // Keeps the group and enters it (leaving the one it was in).
    void JoinGroup(std::int32_t iGroup);
    std::int32_t GetGroupId() const { return m_iGroupId; }

protected:
    void StepAI_Normal(float fDtMs) override;

private:
    void LeaveGroup();

    std::int32_t m_iGroupId = 0;
    bool m_bInGroup = false;
};

class CMonsterPatrolTank : public CMonsterPatrol
{
    SDK_CLASS_DESC(CMonsterPatrolTank, CMonsterPatrol)
};
} // namespace Thalk
