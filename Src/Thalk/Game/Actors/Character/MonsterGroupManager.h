#pragma once

#include "Platform/Gamebryo/NiMath.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Thalk
{
class CCharacter;
class MecaWayPoint;

// The patrol groups of the match: each (itinerary, waypoint index) pair is
// one group that walks the itinerary together, waiting at each waypoint for
// its last member. Numbers restart with each manager (match or round).
class MonsterGroupManager
{
public:
    static MonsterGroupManager& GetInstance();
    static MonsterGroupManager* GetExisting();
    static void Destroy();

    struct SGroup
    {
        std::vector<CCharacter*> m_vpMembers;
        MecaWayPoint* m_pWayPoint = nullptr;
        // The pair it was made for; a group made before its waypoint was
        // read takes it at its first walk.
        int32_t m_iItinerary = 0;
        int32_t m_iStartIndex = 0;
        bool m_bStarted = false;
    };

    // The pair's group; a new pair gets the next number and starts on the
    // pair's waypoint of the waypoint manager.
    int32_t GetGroupId(int32_t iItinerary, int32_t iWayPoint);
    // An unknown group is made empty, without waypoint.
    void AddMonster(CCharacter* pMonster, int32_t iGroup);
    void RemoveMonster(const CCharacter* pMonster, int32_t iGroup);
    // The group's waypoint position (height 0), after moving every group of
    // that waypoint on when all their members arrived; without waypoint
    // "Missing Path" and the default position.
    NiPoint3 GetPathPosition(const NiPoint3& kDefault, int32_t iGroup);
    // False while a member in the scene stands beyond the waypoint's zone.
    bool AllMembersArrived(const MecaWayPoint* pWayPoint) const;
    // The position lies within the zone of the group's current waypoint;
    // false for a group without one.
    bool IsInWayPointZone(const NiPoint3& kPosition, int32_t iGroup) const;
    void AdvanceGroupsAt(const MecaWayPoint* pWayPoint);

    const SGroup* GetGroup(int32_t iGroup) const;

private:
    std::map<std::pair<int32_t, int32_t>, int32_t> m_mapKeys;
    std::map<int32_t, SGroup> m_mapGroups;
    int32_t m_iNextGroup = 0;
};
} // namespace Thalk
