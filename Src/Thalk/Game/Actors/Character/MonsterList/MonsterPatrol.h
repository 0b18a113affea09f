#pragma once

#include "Thalk/Game/Actors/Character/Monster.h"

namespace Thalk
{
// A monster of a patrol group: in its Normal mode it walks to its group's
// waypoint, the group moving on once all its members arrived; when one
// member turns to Aggro the whole group follows its command.
class CMonsterPatrol : public CMonster
{
    SDK_CLASS_DESC(CMonsterPatrol, CMonster)

public:
    CMonsterPatrol();
    // Walking its group's waypoint in the Normal mode, a patrol searches
    // again only for a new waypoint (a new command) or a blocked step: a path
    // cut short by the crowd there is walked to its end, and once walked
    // within the waypoint's zone the patrol has arrived and stands.
    bool KeepsPath(const NiPoint3& kTarget) const override;

    void OnDeath(CCharacter* pKiller) override;
    void Release() override;
    bool StepAI_Normal(float fDtMs) override;
    void Enter_Aggro() override;
    void NextWayPoint() override;

    // Keeps the group and enters it (leaving the one it was in).
    void JoinGroup(std::int32_t iGroup);
    std::int32_t GetGroupId() const { return m_iGroupId; }

private:
    void LeaveGroup();

    std::int32_t m_iGroupId = 0;
    bool m_bInGroup = false;
};

class CMonsterPatrolTank : public CMonsterPatrol
{
    SDK_CLASS_DESC(CMonsterPatrolTank, CMonsterPatrol)
};

// A patrol monster whose blow is a projectile.
class CMonsterPatrolHealer : public CMonsterPatrol
{
    SDK_CLASS_DESC(CMonsterPatrolHealer, CMonsterPatrol)

public:
    static constexpr const char* PROJECTILE_FX = "Confiotte_Projectil";
    void LaunchSpell(CCharacter* pTarget) override;
};
} // namespace Thalk
