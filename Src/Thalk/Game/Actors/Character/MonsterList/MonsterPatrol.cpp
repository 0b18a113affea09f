/*
 * Ties a patrol monster to its group: in the Normal mode it walks to the point the group manager
 * returns, and its turn to Aggro is passed on to the other members. The manager keeps raw pointers
 * to its members, so JoinGroup, OnDeath and Release all go through LeaveGroup to take the monster
 * off the list.
 */
#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

namespace Thalk
{
CMonsterPatrol::CMonsterPatrol()
{
    SetKind(KIND_MONSTER_PATROL);
}

void CMonsterPatrol::JoinGroup(std::int32_t iGroup)
{
    LeaveGroup();
    m_iGroupId = iGroup;
    m_bInGroup = true;
    MonsterGroupManager::GetInstance().AddMonster(this, iGroup);
}

void CMonsterPatrol::LeaveGroup()
{
    if (!m_bInGroup)
        return;
    // Cleared so that a release after a death does not remove the monster twice; m_iGroupId keeps
    // its number.
    m_bInGroup = false;
    // GetExisting rather than GetInstance, so that leaving after the manager was destroyed does
    // not create a new one.
    if (MonsterGroupManager* pGroups = MonsterGroupManager::GetExisting())
        pGroups->RemoveMonster(this, m_iGroupId);
}

void CMonsterPatrol::OnDeath(CCharacter* pKiller)
{
    LeaveGroup();
    CMonster::OnDeath(pKiller);
}

void CMonsterPatrol::Release()
{
    LeaveGroup();
    CMonster::Release();
}

bool CMonsterPatrol::StepAI_Normal(float /*fDtMs*/)
{
    // This call may also move the group on to its next waypoint. Without a waypoint the monster
    // heads for its spawn position.
    const NiPoint3 kAt = MonsterGroupManager::GetInstance().GetPathPosition(GetSpawnPosition(), m_iGroupId);
    AppendTurnLogF("SetCurrentCommand (CMonsterPatrol::StepAI_Normal) Name : %s (%d)", GetName().c_str(),
                   GetInstanceId());
    SetCurrentCommand(CCommandInfos(COMMAND_MOVING, kAt));
    StepAI_Normal_SearchTarget();
    return true;
}

void CMonsterPatrol::Enter_Aggro()
{
    // The leash and the way back start where the chase began.
    SetHomePosition(GetPosition());
    const MonsterGroupManager* pGroups = MonsterGroupManager::GetExisting();
    const MonsterGroupManager::SGroup* pGroup = pGroups ? pGroups->GetGroup(m_iGroupId) : nullptr;
    if (pGroup)
    {
        // A copy: a member's command change never touches the member list.
        const std::vector<CCharacter*> vpMembers = pGroup->m_vpMembers;
        for (CCharacter* pMember : vpMembers)
        {
            auto* pMonster = Sdk::DynamicCast<CMonster>(pMember);
            // Members already wishing for Aggro keep their own command, so a later member entering
            // the chase does not override theirs.
            if (!pMonster || pMonster == this || pMonster->GetWishedMode() == MONSTER_MODE_AGGRO)
                continue;
            AppendTurnLogF("SetCurrentCommand (CMonsterPatrol::Enter_Aggro) Name : %s (%d)",
                           pMonster->GetName().c_str(), pMonster->GetInstanceId());
            pMonster->SetCurrentCommand(GetCurrentCommand());
            pMonster->SetWishedMode(MONSTER_MODE_AGGRO);
        }
    }
    SetLeashTimer(LEASH_TIME);
    ReloadSpellTimers(&SpecialTimer(), &CompetenceTimer());
}

void CMonsterPatrol::NextWayPoint()
{
    // With the current home as default, a group without a waypoint leaves the home where it is.
    SetHomePosition(MonsterGroupManager::GetInstance().GetPathPosition(GetHome(), m_iGroupId));
}

void CMonsterPatrolHealer::LaunchSpell(CCharacter* pTarget)
{
    if (!pTarget)
        return;
    FXManager& kFx = FXManager::GetInstance();
    kFx.LaunchOnCharacter(1, this, kFx.GetFx(PROJECTILE_FX), GetHeadPosition(), pTarget);
}
} // namespace Thalk
