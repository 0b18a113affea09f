#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"

#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"

namespace Thalk
{
bool CMonsterPatrol::KeepsPath(const NiPoint3& kTarget) const
{
    // The chase and the way home follow their target as every character does.
    if (GetCurrentMode() != MONSTER_MODE_NORMAL || GetCurrentCommand().m_iKind != COMMAND_MOVING)
        return CMonster::KeepsPath(kTarget);
    if (!GetPath().empty())
        return true;
    const MonsterGroupManager* pGroups = MonsterGroupManager::GetExisting();
    return pGroups && pGroups->IsInWayPointZone(GetPosition(), m_iGroupId);
}
} // namespace Thalk
