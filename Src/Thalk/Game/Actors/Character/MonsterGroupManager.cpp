/*
 * Hands out a number for each (itinerary, waypoint) pair, holds each group's members and current
 * waypoint, and moves groups along their itinerary. Movement is pulled by the walkers:
 * GetPathPosition checks arrival at the group's waypoint, advances the groups that stand on it and
 * returns the point to walk to. Groups on the same waypoint object therefore wait for each other
 * and advance together. Members are raw pointers that the manager does not own, so a monster has
 * to be taken out with RemoveMonster before it is destroyed.
 */
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"

#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecaWPManager.h"
#include "Thalk/Game/Mecanisms/MecaWayPoint.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Thalk
{
namespace
{
std::unique_ptr<MonsterGroupManager> s_spInstance;

bool IsInZone(const MecaWayPoint& kWayPoint, const NiPoint3& kPosition)
{
    const NiPoint2 kAt = kWayPoint.GetWorldPosition();
    // The distance ignores height, and the border counts as inside: with a zone of 3, an offset of
    // (0, 3) gives 3, which is not greater than 3.
    return !(std::hypot(kPosition.x - kAt.x, kPosition.y - kAt.y) > kWayPoint.GetZone());
}
} // namespace

MonsterGroupManager& MonsterGroupManager::GetInstance()
{
    if (!s_spInstance)
        s_spInstance = std::make_unique<MonsterGroupManager>();
    return *s_spInstance;
}

MonsterGroupManager* MonsterGroupManager::GetExisting()
{
    return s_spInstance.get();
}

void MonsterGroupManager::Destroy()
{
    s_spInstance.reset();
}

int32_t MonsterGroupManager::GetGroupId(int32_t iItinerary, int32_t iWayPoint)
{
    const std::pair<int32_t, int32_t> kKey(iItinerary, iWayPoint);
    const auto it = m_mapKeys.find(kKey);
    if (it != m_mapKeys.end())
        return it->second;
    const int32_t iGroup = m_iNextGroup++;
    SGroup& kGroup = m_mapGroups[iGroup];
    kGroup.m_iItinerary = iItinerary;
    kGroup.m_iStartIndex = iWayPoint;
    kGroup.m_pWayPoint = MecaWPManager::GetInstance().GetWayPoint(iItinerary, iWayPoint);
    // Stays false when the waypoint could not be found, which makes GetPathPosition look it up
    // again later.
    kGroup.m_bStarted = kGroup.m_pWayPoint != nullptr;
    m_mapKeys.emplace(kKey, iGroup);
    return iGroup;
}

void MonsterGroupManager::AddMonster(CCharacter* pMonster, int32_t iGroup)
{
    // No check for duplicates: a monster added twice is listed twice, and RemoveMonster takes out
    // both entries.
    m_mapGroups[iGroup].m_vpMembers.push_back(pMonster);
}

void MonsterGroupManager::RemoveMonster(const CCharacter* pMonster, int32_t iGroup)
{
    const auto it = m_mapGroups.find(iGroup);
    if (it == m_mapGroups.end())
        return;
    std::vector<CCharacter*>& vpMembers = it->second.m_vpMembers;
    vpMembers.erase(std::remove(vpMembers.begin(), vpMembers.end(), pMonster), vpMembers.end());
}

bool MonsterGroupManager::AllMembersArrived(const MecaWayPoint* pWayPoint) const
{
    if (!pWayPoint)
        return true;
    // Goes through all groups, since several can share the waypoint; one late member in any of
    // them holds them all. A group without members in the scene holds nobody.
    for (const auto& [iGroup, kGroup] : m_mapGroups)
    {
        if (kGroup.m_pWayPoint != pWayPoint)
            continue;
        for (const CCharacter* pMember : kGroup.m_vpMembers)
        {
            // A member out of the scene (kept hidden for reuse) waits nowhere.
            if (!pMember->GetObject() || !pMember->IsShown())
                continue;
            if (!IsInZone(*pWayPoint, pMember->GetPosition()))
                return false;
        }
    }
    return true;
}

bool MonsterGroupManager::IsInWayPointZone(const NiPoint3& kPosition, int32_t iGroup) const
{
    const SGroup* pGroup = GetGroup(iGroup);
    return pGroup && pGroup->m_pWayPoint && IsInZone(*pGroup->m_pWayPoint, kPosition);
}

void MonsterGroupManager::AdvanceGroupsAt(const MecaWayPoint* pWayPoint)
{
    const MecaWPManager* pWayPoints = MecaWPManager::GetExisting();
    // Looked up once before the loop, so the groups that move all get the same next waypoint. When
    // it is null they are left without one, while m_bStarted stays true and keeps them from
    // starting over.
    MecaWayPoint* pNext = pWayPoints ? pWayPoints->GetNextWayPoint(pWayPoint) : nullptr;
    for (auto& [iGroup, kGroup] : m_mapGroups)
    {
        if (kGroup.m_pWayPoint != pWayPoint)
            continue;
        kGroup.m_pWayPoint = pNext;
        if (pWayPoint && pNext)
            Sdk::CLog::Printf(GetMecaLog(), "MonsterGroup %d : itinerary %d, %s reached, on to %s", iGroup,
                              pWayPoint->GetItinerary(), pWayPoint->GetName().c_str(), pNext->GetName().c_str());
    }
}

NiPoint3 MonsterGroupManager::GetPathPosition(const NiPoint3& kDefault, int32_t iGroup)
{
    const auto it = m_mapGroups.find(iGroup);
    // Separates a group that never had a waypoint, which tries its starting pair again, from one
    // that has run out of waypoints.
    if (it != m_mapGroups.end() && !it->second.m_bStarted &&
        m_mapKeys.count({it->second.m_iItinerary, it->second.m_iStartIndex}))
    {
        it->second.m_pWayPoint =
            MecaWPManager::GetInstance().GetWayPoint(it->second.m_iItinerary, it->second.m_iStartIndex);
        it->second.m_bStarted = it->second.m_pWayPoint != nullptr;
    }
    const MecaWayPoint* pWayPoint = it == m_mapGroups.end() ? nullptr : it->second.m_pWayPoint;
    if (!pWayPoint)
    {
        MECA_REPORT("Missing Path");
        return kDefault;
    }
    if (AllMembersArrived(pWayPoint))
        AdvanceGroupsAt(pWayPoint);
    // Read again because AdvanceGroupsAt may just have changed it. If no waypoint follows, this
    // call returns the default quietly, and later calls take the "Missing Path" branch above.
    const MecaWayPoint* pCurrent = it->second.m_pWayPoint;
    if (!pCurrent)
        return kDefault;
    const NiPoint2 kAt = pCurrent->GetWorldPosition();
    return NiPoint3(kAt.x, kAt.y, 0.0f);
}

const MonsterGroupManager::SGroup* MonsterGroupManager::GetGroup(int32_t iGroup) const
{
    const auto it = m_mapGroups.find(iGroup);
    return it == m_mapGroups.end() ? nullptr : &it->second;
}
} // namespace Thalk
