#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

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
    m_bInGroup = false;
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

void CMonsterPatrol::StepAI_Normal(float /*fDtMs*/)
{
    const NiPoint3 kAt = MonsterGroupManager::GetInstance().GetPathPosition(GetSpawnPosition(), m_iGroupId);
    AppendTurnLog(Sdk::Format("SetCurrentCommand (CMonsterPatrol::StepAI_Normal) Name : %s (%d)", GetName().c_str(),
                              GetInstanceId()));
    SetCurrentCommand(CCommandInfos(COMMAND_MOVING, kAt));
}
} // namespace Thalk
