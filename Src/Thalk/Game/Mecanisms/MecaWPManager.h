#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Thalk
{
class MecaWayPoint;

// The itineraries of the level: for each itinerary number its waypoints in
// increasing index. The mechanism manager owns the waypoints; this one only
// orders them, and lives from its first use in a match to the match's unload.
class MecaWPManager
{
public:
    static MecaWPManager& GetInstance();
    static MecaWPManager* GetExisting();
    static void DestroyInstance();

    // Before the first waypoint of a greater index; equal indices are
    // reported and the later one goes after.
    void AddWayPoint(MecaWayPoint* pMeca);
    // Takes the waypoint out of every itinerary (its settings are read again).
    void RemoveWayPoint(const MecaWayPoint* pMeca);
    // The first waypoint of the itinerary with that index; null when none
    // (an unknown itinerary is entered, empty).
    MecaWayPoint* GetWayPoint(int32_t iItinerary, int32_t iIndex);
    // The one after it in its itinerary, the first after the last; null for
    // a null waypoint, an unknown itinerary or a waypoint not in its list.
    MecaWayPoint* GetNextWayPoint(const MecaWayPoint* pWayPoint) const;
    // Every waypoint, itineraries in increasing number, each in index order.
    void UpdateAll(float fTime);
    void StepAll(int32_t iStepMs);

    const std::map<int32_t, std::vector<MecaWayPoint*>>& GetItineraries() const { return m_mapItineraries; }

private:
    std::map<int32_t, std::vector<MecaWayPoint*>> m_mapItineraries;
};
} // namespace Thalk
