/*
 * Keeps the level's waypoints sorted per itinerary behind one lazily created instance. A waypoint
 * enters through AddWayPoint with its itinerary and index already set, since its place is chosen
 * only at insertion; one whose numbers change must be removed and added again. The lists hold raw
 * pointers that the queries and the update and step loops dereference, so a listed waypoint must
 * outlive its entry.
 */
#include "Thalk/Game/Mecanisms/MecaWPManager.h"

#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecaWayPoint.h"

#include <algorithm>

namespace Thalk
{
namespace
{
std::unique_ptr<MecaWPManager> s_spInstance;
} // namespace

MecaWPManager& MecaWPManager::GetInstance()
{
    if (!s_spInstance)
        s_spInstance = std::make_unique<MecaWPManager>();
    return *s_spInstance;
}

MecaWPManager* MecaWPManager::GetExisting()
{
    return s_spInstance.get();
}

void MecaWPManager::DestroyInstance()
{
    s_spInstance.reset();
}

void MecaWPManager::AddWayPoint(MecaWayPoint* pMeca)
{
    if (!pMeca)
    {
        MECA_REPORT("_pMeca shouldn't be NULL");
        return;
    }
    std::vector<MecaWayPoint*>& vpList = m_mapItineraries[pMeca->GetItinerary()];
    auto it = vpList.begin();
    // The scan goes on past an equal index, so the new waypoint lands after its duplicates: 3
    // added to 1, 3, 5 gives 1, 3, 3, 5 with the new one third.
    for (; it != vpList.end(); ++it)
    {
        if ((*it)->GetIndex() > pMeca->GetIndex())
            break;
        if ((*it)->GetIndex() == pMeca->GetIndex())
            MECA_REPORT("2 WP has the same Index : Itineraire num " + std::to_string(pMeca->GetItinerary()));
    }
    vpList.insert(it, pMeca);
}

void MecaWPManager::RemoveWayPoint(const MecaWayPoint* pMeca)
{
    for (auto& [iItinerary, vpList] : m_mapItineraries)
        vpList.erase(std::remove(vpList.begin(), vpList.end(), pMeca), vpList.end());
}

MecaWayPoint* MecaWPManager::GetWayPoint(int32_t iItinerary, int32_t iIndex)
{
    for (MecaWayPoint* pWayPoint : m_mapItineraries[iItinerary])
    {
        if (pWayPoint->GetIndex() == iIndex)
            return pWayPoint;
    }
    return nullptr;
}

// Searches by pointer rather than by index, so waypoints sharing an index are still visited in
// turn; an itinerary of one waypoint returns that same waypoint.
MecaWayPoint* MecaWPManager::GetNextWayPoint(const MecaWayPoint* pWayPoint) const
{
    if (!pWayPoint)
    {
        MECA_REPORT("WP shouldn't be NULL");
        return nullptr;
    }
    const auto itItinerary = m_mapItineraries.find(pWayPoint->GetItinerary());
    if (itItinerary == m_mapItineraries.end())
    {
        MECA_REPORT("We should know the itineraire :)");
        return nullptr;
    }
    const std::vector<MecaWayPoint*>& vpList = itItinerary->second;
    const auto it = std::find(vpList.begin(), vpList.end(), pWayPoint);
    if (it == vpList.end())
        return nullptr;
    return std::next(it) == vpList.end() ? vpList.front() : *std::next(it);
}

void MecaWPManager::UpdateAll(float fTime)
{
    for (const auto& [iItinerary, vpList] : m_mapItineraries)
    {
        for (MecaWayPoint* pWayPoint : vpList)
            pWayPoint->Update(fTime);
    }
}

void MecaWPManager::StepAll(int32_t iStepMs)
{
    for (const auto& [iItinerary, vpList] : m_mapItineraries)
    {
        for (MecaWayPoint* pWayPoint : vpList)
            pWayPoint->Step(iStepMs);
    }
}
} // namespace Thalk
