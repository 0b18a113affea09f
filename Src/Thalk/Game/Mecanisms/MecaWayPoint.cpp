/*
 * Reads a waypoint's itinerary and index from its settings, files it with the waypoint manager and
 * converts its grid position back to world units. Init reads the numbers before filing, because
 * the manager sorts by them on insertion. The world position and the answer of SetState depend on
 * the path grid held by the mechanism manager, so both have a result for when it is not built.
 */
#include "Thalk/Game/Mecanisms/MecaWayPoint.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecaWPManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
namespace
{
float Add(float fSum, float fValue)
{
    return static_cast<float>(fSum + fValue);
}

const CPathFind* MatchGrid()
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    const CPathFind* pGrid = pManager ? pManager->GetPathFind() : nullptr;
    return pGrid && pGrid->IsBuilt() ? pGrid : nullptr;
}
} // namespace

MecaWayPoint::MecaWayPoint(NiAVObject* pNode, const std::string& strName, int32_t iType)
    : CMecanism(pNode, strName, iType)
{
    // Culling hides the node from rendering; its transform still serves to compute the grid
    // position.
    if (m_pNode)
        m_pNode->SetAppCulled(true);
}

bool MecaWayPoint::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    if (pSettings->HasChild("ItineraireID"))
        m_iItineraire = pSettings->GetChildInt("ItineraireID", m_iItineraire);
    else
        MECA_REPORT("ItineraireID Markup is missing");
    if (pSettings->HasChild("WPIndex"))
        m_iIndex = pSettings->GetChildInt("WPIndex", m_iIndex);
    else
        MECA_REPORT("WPIndex Markup is missing");
    // Settings read twice (a level file naming it twice) place it once, where the last put it.
    MecaWPManager& kWayPoints = MecaWPManager::GetInstance();
    // The removal covers all itineraries, because a second reading may have changed the number the
    // waypoint was filed under.
    kWayPoints.RemoveWayPoint(this);
    kWayPoints.AddWayPoint(this);
    return true;
}

bool MecaWayPoint::SetState(int32_t iState, CCharacter* pUser)
{
    // The base's answer is dropped: with a grid built, even a state refused by a disabled waypoint
    // returns true.
    CMecanism::SetState(iState, pUser);
    return MatchGrid() != nullptr;
}

void MecaWayPoint::Update(float /*fTime*/)
{
    // The debug marker waits for the match's debug display.
}

bool MecaWayPoint::ExecuteAction(const std::string& /*strAction*/, const std::vector<std::string>& /*vstrParams*/,
                                 CCharacter* /*pInstigator*/)
{
    return true;
}

void MecaWayPoint::UpdateCrc()
{
    // Must come first: the base assigns m_fCrc afresh, which would wipe out values added before
    // it.
    CMecanism::UpdateCrc();
    m_fCrc = Add(m_fCrc, static_cast<float>(m_iItineraire));
    m_fCrc = Add(m_fCrc, static_cast<float>(m_iIndex));
    m_fCrc = Add(m_fCrc, m_fWayPointZone);
}

void MecaWayPoint::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaWayPoint General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaWayPoint infos ->m_iItineraire=(%d) m_iIndex=(%d) m_fWayPointZone=(%3.6f) ",
                      m_iItineraire, m_iIndex, static_cast<double>(m_fWayPointZone));
    Sdk::CLog::Printf(pLog, "********** MecaWayPoint FIN Infos ***********");
}

// Inverse of ComputeGridPosition: with a minimum cell of -10, grid position 12.5 lies 2.5 cells
// from the world origin.
NiPoint2 MecaWayPoint::GetWorldPosition() const
{
    const CPathFind* pGrid = MatchGrid();
    if (!pGrid)
        return NiPoint2(0.0f, 0.0f);
    return NiPoint2((static_cast<float>(pGrid->GetMinCellX()) + m_kGridPosition.x) * CPathFind::CELL_SIZE,
                    (static_cast<float>(pGrid->GetMinCellY()) + m_kGridPosition.y) * CPathFind::CELL_SIZE);
}
} // namespace Thalk
