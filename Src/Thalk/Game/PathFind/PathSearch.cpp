/*
 * Finds a walkable route between two world positions for searchers of different sizes, and tells
 * whether a target is in range and in sight. FindPath checks the input, picks the layer for the
 * searcher's size, lifts the searcher's own mark and calls Search, which may move a blocked
 * target, tries to finish early and otherwise runs one of two variants of a shared loop. For a
 * ranged search, acceptable end cells are written into the layer as goal marks and removed
 * afterwards. The request sits in member fields during the call, so one object can serve only one
 * search at a time.
 */
#include "Thalk/Game/PathFind/PathFind.h"

#include "Platform/Win32/TickCount.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/PathFind/PathMath.h"

#include <algorithm>
#include <cmath>

// The search is A* on integer costs (10 straight, 14 diagonal). The neighbour
// orders, the heap's tie rules and the "strictly nearer" and "later wins"
// choices below decide which of several equally short paths is found, so
// every peer must take them exactly as they are.

namespace Thalk
{
namespace
{
constexpr int32_t STRAIGHT_COST = 10;
constexpr int32_t DIAGONAL_COST = 14;
constexpr int32_t NO_HEURISTIC = 10000;
// Upper bound for footprint distances: a pair of cells this far apart or further is never picked
// as the nearest.
constexpr float FAR_DISTANCE = 10000.0f;
// Samples of a sight line every 0.35 cell.
constexpr float SIGHT_SAMPLE_STEP = 0.35f;
// Footprints touch when their distance is below 1.4 + 0.3 cells.
constexpr float ADJACENT_DISTANCE = 1.4f;
// A diagonal contact, 1.414 cells, passes the sum of 1.7; a gap of 2 cells does not.
constexpr float ADJACENT_MARGIN = 0.3f;

struct CNeighbour
{
    int32_t m_iDx;
    int32_t m_iDy;
    int32_t m_iCost;
};

// Order matters because a later step that reaches an open cell at equal cost replaces the earlier
// one, and with it the parent the path runs through.
constexpr CNeighbour WITHIN_RADIUS_ORDER[] = {
    {-1, -1, DIAGONAL_COST}, {0, -1, STRAIGHT_COST}, {1, -1, DIAGONAL_COST}, {-1, 1, DIAGONAL_COST},
    {0, 1, STRAIGHT_COST},   {1, 1, DIAGONAL_COST},  {-1, 0, STRAIGHT_COST}, {1, 0, STRAIGHT_COST},
};

constexpr CNeighbour UNBOUNDED_ORDER[] = {
    {-1, 0, STRAIGHT_COST},  {1, 0, STRAIGHT_COST},  {0, -1, STRAIGHT_COST}, {0, 1, STRAIGHT_COST},
    {-1, -1, DIAGONAL_COST}, {1, -1, DIAGONAL_COST}, {-1, 1, DIAGONAL_COST}, {1, 1, DIAGONAL_COST},
};

// Cost of the shortest walk on an empty grid. For dx 5 and dy 2 it is 10 * 5 + 4 * 2 = 58, the
// same as two diagonal steps (28) and three straight ones (30).
int32_t Heuristic(int32_t iAx, int32_t iAy, int32_t iBx, int32_t iBy)
{
    const int32_t iDx = std::abs(iAx - iBx);
    const int32_t iDy = std::abs(iAy - iBy);
    return iDy < iDx ? 10 * iDx + 4 * iDy : 10 * iDy + 4 * iDx;
}

// Walkability of the 3 x 3 cells around an expanded node, read once. A cell
// outside the layer reads blocked, which is the layer-edge rule of the steps.
class CNeighbourhood
{
public:
    CNeighbourhood(const CPathLayer& kLayer, int32_t iX, int32_t iY)
    {
        // Offsets -1 to 1 are stored at indices 0 to 2, so the expanded cell itself sits at
        // [1][1].
        for (int32_t iDx = -1; iDx <= 1; ++iDx)
            for (int32_t iDy = -1; iDy <= 1; ++iDy)
                m_abWalkable[iDx + 1][iDy + 1] = kLayer.IsWalkable(iX + iDx, iY + iDy);
    }

    // The neighbour is walkable and, for a diagonal step, so are both cells
    // beside the step.
    bool CanStep(const CNeighbour& kStep) const
    {
        if (!m_abWalkable[kStep.m_iDx + 1][kStep.m_iDy + 1])
            return false;
        // Index 1 is a zero offset: for the step (1, -1) the cells tested are (1, 0) and (0, -1),
        // which keeps a path from cutting a blocked corner.
        if (kStep.m_iDx != 0 && kStep.m_iDy != 0)
            return m_abWalkable[kStep.m_iDx + 1][1] && m_abWalkable[1][kStep.m_iDy + 1];
        return true;
    }

private:
    bool m_abWalkable[3][3];
};

bool IsFinite2(const NiPoint2& k)
{
    return std::isfinite(k.x) && std::isfinite(k.y);
}
} // namespace

// Puts the per-request fields back to their idle values at the end of FindPath. The status and the
// two world positions are not touched, so the status can still be read after the call.
void CPathFind::ResetSearchFields()
{
    m_fOwnSize = 1.0f;
    m_kStartCell = {};
    m_kTargetCell = {};
    m_kTargetCell2 = {};
    m_fTargetSize = 1.0f;
    m_fSearchRadius = 0.0f;
    m_iRange = -1;
    m_bSight = true;
    m_bNoShortcut = false;
    m_iBestHeuristic = NO_HEURISTIC;
    m_iBestKey = 0;
}

bool CPathFind::IsUsableInput(const NiPoint2& kPosition) const
{
    if (!IsFinite2(kPosition))
        return false;
    // Cells further out than the layer's own side would only make the target
    // rings and sight lines long; nothing walkable lies there.
    const float fSide = static_cast<float>(int32_t(1) << m_iShift);
    // Cell coordinates relative to the layer's origin. With a side of 8, values between -8 and 16
    // pass, both ends excluded, so a position just outside the layer is still accepted.
    const float fI = kPosition.x / CELL_SIZE - static_cast<float>(m_iMinCellX);
    const float fJ = kPosition.y / CELL_SIZE - static_cast<float>(m_iMinCellY);
    return fI > -fSide && fI < 2.0f * fSide && fJ > -fSide && fJ < 2.0f * fSide;
}

// Returns the status and fills vkPath with world points, the start cell left out. An empty path
// with STATUS_FOUND means that the searcher can stay where it is. kGoalCell is set only for a
// found path of a ranged search; otherwise it keeps its default value.
int32_t CPathFind::FindPath(const NiPoint2& kStart, const NiPoint2& kTarget, std::vector<NiPoint2>& vkPath,
                            CPathCell& kGoalCell, const NiPoint2& kOwnPosition, float fOwnSize, float fTargetSize,
                            float fRange, float fSearchRadius, bool bSight, bool bNoShortcut)
{
    ++m_iSearchesThisStep;
    vkPath.clear();
    kGoalCell = {};
    m_vkCellPath.clear();
    const bool bUsable = IsBuilt() && IsUsableInput(kStart) && IsUsableInput(kTarget) && IsUsableInput(kOwnPosition) &&
                         std::isfinite(fOwnSize) && std::isfinite(fTargetSize) && !std::isnan(fRange) &&
                         !std::isnan(fSearchRadius);
    // Leaving here is possible without cleanup because no layer and no request field has been
    // changed yet. An infinite range or radius is let through, unlike NaN: the range is capped
    // below and an infinite radius merely admits every cell to the disc.
    if (!bUsable)
    {
        m_iStatus = STATUS_NONE;
        return m_iStatus;
    }

    const float fLayerSide = static_cast<float>(int32_t(1) << m_iShift);
    m_fOwnSize = fOwnSize;
    // A range longer than the layer reaches as far as the whole layer does.
    m_iRange = TruncToCell(std::min(fRange * 2.0f, 4.0f * fLayerSide));
    m_fTargetSize = fTargetSize;
    m_bNoShortcut = bNoShortcut;
    m_fSearchRadius = fSearchRadius;
    m_iStatus = STATUS_NONE;
    m_bSight = bSight;
    m_kStartPosition = kStart;
    m_kTargetPosition = kTarget;

    // Below size 2, exactly 1.5 selects the middle layer and every other size the size-1 layer.
    // From 2 upwards the searcher is located by Size2Cell and its whole footprint is lifted
    // instead of a single cell.
    const bool bSize2 = fOwnSize >= 2.0f;
    CPathLayer* pkLayer = nullptr;
    CPathCell kOwnFootprint;
    COwnMark kOwnMark;
    if (!bSize2)
    {
        // The start cell has to be known before FreeOwnMark runs, which compares the own cell with
        // it.
        m_kStartCell = PlainCell(kStart.x, kStart.y);
        pkLayer = fOwnSize == 1.5f ? m_spSize15.get() : m_spSize1.get();
        kOwnMark = FreeOwnMark(PlainCell(kOwnPosition.x, kOwnPosition.y));
    }
    else
    {
        m_kStartCell = Size2Cell(kStart.x, kStart.y);
        pkLayer = m_spSize2.get();
        kOwnFootprint = Size2Cell(kOwnPosition.x, kOwnPosition.y);
        SetFootprint2(kOwnFootprint.x, kOwnFootprint.y, CELL_FREE);
    }
    m_kTargetCell = PlainCell(kTarget.x, kTarget.y);
    m_kTargetCell2 = Size2Cell(kTarget.x, kTarget.y);

    // The clock is read only for the timing line; nothing of the search depends on it.
    const uint32_t uiStartMs = m_bTiming ? Platform::Win32::GetTickCount() : 0;
    // Standing in the target's cell counts as found even when that cell is blocked, since no layer
    // is consulted before this test.
    if (m_kStartCell == (bSize2 ? m_kTargetCell2 : m_kTargetCell))
        m_iStatus = STATUS_FOUND;
    else
        Search(*pkLayer);
    if (m_bTiming)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "PathFind time= %d",
                          static_cast<int>(Platform::Win32::GetTickCount() - uiStartMs));

    // The cell path already lacks the start cell, so every entry becomes a point to walk to.
    vkPath.reserve(m_vkCellPath.size());
    for (const CPathCell& kCell : m_vkCellPath)
        vkPath.push_back(CellToWorld(kCell, fOwnSize));

    // Every way through the search arrives here. A return placed between the lifting and this
    // point would leave the searcher's cells free for all later searches.
    if (bSize2)
        SetFootprint2(kOwnFootprint.x, kOwnFootprint.y, CELL_TAKEN);
    else
        RestoreOwnMark(kOwnMark);

    // With an empty path the goal is the cell the searcher already stands in. A partial path
    // reports no goal cell.
    if (m_iRange >= 0 && m_iStatus == STATUS_FOUND)
        kGoalCell = m_vkCellPath.empty() ? m_kStartCell : m_vkCellPath.back();

    ResetSearchFields();
    return m_iStatus;
}

// A walking character marks the cell of its next position while its position
// still lies in the cell it leaves, where its search starts: its own mark
// would stand in its way, turn it back over the cells' edge and so on at each
// step. The mark is lifted from the layers the search reads (the size-1 layer
// also holds the sight samples of the shortcut) and put back afterwards.
CPathFind::COwnMark CPathFind::FreeOwnMark(const CPathCell& kOwnCell)
{
    // Returned unchanged when nothing is lifted; RestoreOwnMark then has to recognise it by its
    // negative x.
    COwnMark kMark;
    if (kOwnCell == m_kStartCell || !InGrid(kOwnCell.x, kOwnCell.y) ||
        m_spSize1->Get(kOwnCell.x, kOwnCell.y) != CELL_TAKEN)
        return kMark;
    kMark.m_kCell = kOwnCell;
    kMark.m_iSize1 = CELL_TAKEN;
    // The size-1.5 layer may hold a different value at this cell, so it is saved separately and
    // freed only when it is the taken mark. Anything else blocking the cell there keeps doing so.
    kMark.m_iSize15 = m_spSize15->Get(kOwnCell.x, kOwnCell.y);
    m_spSize1->Set(kOwnCell.x, kOwnCell.y, CELL_FREE);
    if (kMark.m_iSize15 == CELL_TAKEN)
        m_spSize15->Set(kOwnCell.x, kOwnCell.y, CELL_FREE);
    return kMark;
}

void CPathFind::RestoreOwnMark(const COwnMark& kMark)
{
    if (kMark.m_kCell.x < 0)
        return;
    m_spSize1->Set(kMark.m_kCell.x, kMark.m_kCell.y, kMark.m_iSize1);
    m_spSize15->Set(kMark.m_kCell.x, kMark.m_kCell.y, kMark.m_iSize15);
}

// Runs the stages from cheap to costly: move the target, test for arrival, test range, and only
// then search. The early exits leave the cell path empty and come before any goal mark is written,
// so they have nothing to undo.
void CPathFind::Search(CPathLayer& kLayer)
{
    m_vkCellPath.clear();
    const bool bSize2 = m_fOwnSize >= 2.0f;
    CPathCell kTarget = bSize2 ? m_kTargetCell2 : m_kTargetCell;
    // May change kTarget, so all steps below work with the moved cell.
    if (!AdjustTarget(kTarget, kLayer))
    {
        m_iStatus = STATUS_NONE;
        return;
    }
    // Also catches a blocked target whose nearest free substitute turned out to be the start cell.
    if (m_kStartCell == kTarget)
    {
        m_iStatus = STATUS_FOUND;
        return;
    }
    // The sight variant measures between the original positions, not to the moved target cell.
    // m_iRange counts cells, twice the world range, so it is halved here and doubled again inside
    // the test; a requested range of -1 becomes -2 cells and arrives there as exactly -1.
    if (m_bSight)
    {
        if (IsInRangeAndInSight(m_kStartPosition, m_kTargetPosition, static_cast<float>(m_iRange) * 0.5f, m_fOwnSize,
                                m_fTargetSize))
        {
            m_iStatus = STATUS_FOUND;
            return;
        }
    }
    else if (CellDistance(m_kStartCell, kTarget) <= static_cast<float>(m_iRange))
    {
        m_iStatus = STATUS_FOUND;
        return;
    }

    // The marks must be in the layer before the search reads it, since each node copies its cell's
    // value when it is created, and must be gone before anything else reads the layer.
    MarkGoalArea(kTarget, kLayer);
    if (m_fSearchRadius >= 0.0f)
        SearchWithinRadius(kTarget, kLayer);
    else
        SearchUnbounded(kTarget, kLayer);
    UnmarkGoalArea(kLayer);

    // BuildPath and the straight-line shortcut both put the start cell first. A path that held
    // nothing else becomes empty.
    if (!m_vkCellPath.empty())
        m_vkCellPath.erase(m_vkCellPath.begin());
}

// Settles which cell the search aims at. A free target is kept. A blocked one is kept too when a
// range is given, because goal marks around it then end the search; without a range it is replaced
// by a free cell from the nearest ring that has one.
bool CPathFind::AdjustTarget(CPathCell& kTarget, const CPathLayer& kLayer)
{
    if (kLayer.Get(kTarget.x, kTarget.y) <= 0)
        return true;
    if (kTarget.x < 0 || kTarget.y < 0)
        return false;
    if (m_iRange >= 0)
        return true;
    // The start cell is always a candidate, so the rings end when they reach it.
    const int32_t iMaxRing = static_cast<int32_t>(
        std::max(std::abs(int64_t(kTarget.x) - m_kStartCell.x), std::abs(int64_t(kTarget.y) - m_kStartCell.y)));
    // Rings grow outwards, so closeness to the target comes first; within a ring the candidate
    // nearest the start wins, and the strict comparison keeps the first of several equal ones.
    for (int32_t r = 1; r <= iMaxRing; ++r)
    {
        int64_t iBest = int64_t(10000) * 10000;
        CPathCell kBest;
        bool bFound = false;
        ForEachRingCell(kTarget, r,
                        [&](const CPathCell& kCandidate)
                        {
                            const bool bWalkable =
                                InGrid(kCandidate.x, kCandidate.y) && kLayer.IsWalkable(kCandidate.x, kCandidate.y);
                            // The start cell is accepted even if it is marked as blocked. Its
                            // distance of 0 beats every other cell of its ring.
                            if (!bWalkable && kCandidate != m_kStartCell)
                                return;
                            const int64_t iD = CellDistance2(kCandidate, m_kStartCell);
                            if (iD < iBest)
                            {
                                iBest = iD;
                                kBest = kCandidate;
                                bFound = true;
                            }
                        });
        if (bFound)
        {
            // The target field for the searcher's size follows the move as well, because the
            // straight-line shortcut reads the fields and not this parameter.
            kTarget = kBest;
            (m_fOwnSize >= 2.0f ? m_kTargetCell2 : m_kTargetCell) = kBest;
            return true;
        }
    }
    return true;
}

// Marks the cells where a ranged search may end: first a box of cells touching the target's
// footprint, then the cells within range. A negative range leaves no marks, so only the target
// cell itself ends the search.
void CPathFind::MarkGoalArea(const CPathCell& kTarget, CPathLayer& kLayer)
{
    m_vkGoalMarks.clear();
    if (m_iRange < 0)
        return;
    auto kMark = [&](int32_t i, int32_t j)
    {
        // Only free cells are marked, and a cell already marked is skipped. Recording it twice
        // would save CELL_GOAL as its old value.
        const int32_t iValue = kLayer.Get(i, j);
        if (iValue == CELL_GOAL || iValue > 0)
            return;
        kLayer.Set(i, j, CELL_GOAL);
        if (kLayer.Get(i, j) == CELL_GOAL)
            m_vkGoalMarks.push_back({i, j, iValue});
    };

    const bool bOwn2 = m_fOwnSize >= 2.0f;
    const CPathCell& kT = m_kTargetCell;
    const CPathCell& kU = m_kTargetCell2;
    // These bounds describe an empty box, which remains when no case fits: a searcher below size 2
    // with a target above size 2.
    int32_t iX0 = 0, iX1 = -1, iY0 = 0, iY1 = -1;
    // Each box depends on both sizes. Around a target cell of (10, 10), two small footprints give
    // 9 to 11 on both axes, a small searcher at a size-2 target 8 to 11, a large searcher at a
    // target of another size 9 to 12, and a large one at a size-2 target 8 to 12.
    if (!bOwn2 && m_fTargetSize < 2.0f)
        iX0 = kT.x - 1, iX1 = kT.x + 1, iY0 = kT.y - 1, iY1 = kT.y + 1;
    else if (!bOwn2 && m_fTargetSize == 2.0f)
        iX0 = kU.x - 2, iX1 = kU.x + 1, iY0 = kU.y - 2, iY1 = kU.y + 1;
    else if (bOwn2 && m_fTargetSize != 2.0f)
        iX0 = kT.x - 1, iX1 = kT.x + 2, iY0 = kT.y - 1, iY1 = kT.y + 2;
    else if (bOwn2)
        iX0 = kU.x - 2, iX1 = kU.x + 2, iY0 = kU.y - 2, iY1 = kU.y + 2;
    for (int32_t i = iX0; i <= iX1; ++i)
        for (int32_t j = iY0; j <= iY1; ++j)
            kMark(i, j);

    // Range 0 asks for contact, which the box above already covers.
    if (m_iRange <= 0)
        return;
    // Clipped to the grid, starting at index 1, so this scan never marks row 0 or column 0; the
    // box above can.
    for (int32_t i = std::max(kTarget.x - m_iRange, 1); i <= std::min(kTarget.x + m_iRange, m_iWidth - 1); ++i)
    {
        for (int32_t j = std::max(kTarget.y - m_iRange, 1); j <= std::min(kTarget.y + m_iRange, m_iHeight - 1); ++j)
        {
            if (i >= m_iWidth || j >= m_iHeight || kLayer.Get(i, j) >= 1)
                continue;
            // With sight required, IsInSightFromCell also trims the square to cells whose
            // footprint distance is within the range. Without it, the free cells of the whole
            // square are marked.
            if (!m_bSight || IsInSightFromCell(i, j, kTarget, kLayer))
                kMark(i, j);
        }
    }
}

void CPathFind::UnmarkGoalArea(CPathLayer& kLayer)
{
    // Writes back the value each cell had before it was marked.
    for (auto it = m_vkGoalMarks.rbegin(); it != m_vkGoalMarks.rend(); ++it)
        kLayer.Set(it->m_iX, it->m_iY, it->m_iValue);
    m_vkGoalMarks.clear();
}

// The loop both searches share: pop the open node with the least f, stop on
// the target or a goal mark, else expand it (fnExpand) and close it. With no
// open node left, the path leads to the node nearest the target.
template <class FExpand> void CPathFind::RunSearch(const CPathCell& kTarget, CPathLayer& kLayer, FExpand&& fnExpand)
{
    // The start has g 0 and its f is the plain heuristic. It is also the first best node, so a
    // searcher that cannot take a single step gets a path of just its own cell, which Search then
    // shortens to nothing.
    CPathNode kStart;
    kStart.m_iX = m_kStartCell.x;
    kStart.m_iY = m_kStartCell.y;
    kStart.m_iF = Heuristic(kStart.m_iX, kStart.m_iY, kTarget.x, kTarget.y);
    kStart.m_iValue = kLayer.Get(kStart.m_iX, kStart.m_iY);
    kStart.m_iParentKey = -1;
    m_iBestHeuristic = kStart.m_iF;
    m_iBestKey = Key(kStart.m_iX, kStart.m_iY);
    m_spOpenList->Push(kStart, m_iBestKey);

    while (CPathNode* pkNode = m_spOpenList->Pop())
    {
        // The test is made when a node is popped, not when it is first seen, so a cheaper way to
        // the same cell can still replace it while it is open. The goal test uses the value copied
        // from the layer at creation.
        if ((pkNode->m_iX == kTarget.x && pkNode->m_iY == kTarget.y) || pkNode->m_iValue == CELL_GOAL)
        {
            BuildPath(pkNode);
            m_iStatus = STATUS_FOUND;
            return;
        }
        const CPathNode kNode = *pkNode;
        const int32_t iKey = Key(kNode.m_iX, kNode.m_iY);
        const CNeighbourhood kAround(kLayer, kNode.m_iX, kNode.m_iY);
        fnExpand(kNode, iKey, kAround);
        // From here on the cell is never opened again, even if a later route reaches it with a
        // smaller g.
        m_spClosed->Set(iKey);
    }
    // The best node may have been opened without being expanded; its record is in the store either
    // way.
    BuildPath(m_spNodeStore->Find(m_iBestKey));
    m_iStatus = STATUS_PARTIAL;
}

// The three stores belong to one search. A closed bit left over would hide its cell from the next
// search, and an old open bit would point at a heap slot that no longer holds that cell.
void CPathFind::ResetSearchStores()
{
    m_spNodeStore->Reset();
    m_spClosed->Clear();
    m_spOpenList->Clear();
}

void CPathFind::SearchWithinRadius(const CPathCell& kTarget, CPathLayer& kLayer)
{
    ResetSearchStores();
    // Tried only when the target cell itself is the destination. The path is then just start and
    // target, with no cells in between.
    if (m_iRange < 0 && !m_bNoShortcut && IsStraightLineFree())
    {
        m_vkCellPath.assign({m_kStartCell, m_kTargetCell});
        m_iStatus = STATUS_FOUND;
        return;
    }
    RunSearch(kTarget, kLayer,
              [&](const CPathNode& kNode, int32_t iKey, const CNeighbourhood& kAround)
              {
                  for (const CNeighbour& kStep : WITHIN_RADIUS_ORDER)
                  {
                      const int32_t iNx = kNode.m_iX + kStep.m_iDx;
                      const int32_t iNy = kNode.m_iY + kStep.m_iDy;
                      // A cell outside the disc is dropped before a node is built, so it can
                      // neither be crossed nor become the nearest node.
                      if (!kAround.CanStep(kStep) || !IsInSearchDisc(iNx, iNy))
                          continue;
                      CPathNode kNext;
                      kNext.m_iX = iNx;
                      kNext.m_iY = iNy;
                      kNext.m_iG = kNode.m_iG + kStep.m_iCost;
                      kNext.m_iValue = kLayer.Get(iNx, iNy);
                      ConsiderNode(kNext, kTarget, iKey);
                  }
              });
}

// Decides whether a reached cell enters the open list, and completes its h, f and parent. The
// caller supplies the position, g and value.
void CPathFind::ConsiderNode(CPathNode& kNode, const CPathCell& kTarget, int32_t iParentKey)
{
    const int32_t iKey = Key(kNode.m_iX, kNode.m_iY);
    if (m_spClosed->Test(iKey))
        return;
    // Only a strictly smaller g protects the open record. At 24 against 24 the newcomer takes
    // over, parent included.
    if (const CPathNode* pkOpen = m_spOpenList->FindOpen(iKey); pkOpen && pkOpen->m_iG < kNode.m_iG)
        return;
    kNode.m_iH = Heuristic(kNode.m_iX, kNode.m_iY, kTarget.x, kTarget.y);
    kNode.m_iF = kNode.m_iG + kNode.m_iH;
    // Equal h replaces the best node as well, so of several equally near cells the last one
    // considered ends a partial path.
    if (m_iBestHeuristic >= kNode.m_iH)
    {
        m_iBestHeuristic = kNode.m_iH;
        m_iBestKey = iKey;
    }
    kNode.m_iParentKey = iParentKey;
    m_spOpenList->PushOrUpdate(kNode, iKey);
}

// No shortcut and no disc; the nearest node so far is replaced only by a
// strictly nearer one.
void CPathFind::SearchUnbounded(const CPathCell& kTarget, CPathLayer& kLayer)
{
    ResetSearchStores();
    RunSearch(kTarget, kLayer,
              [&](const CPathNode& kNode, int32_t iKey, const CNeighbourhood& kAround)
              {
                  for (const CNeighbour& kStep : UNBOUNDED_ORDER)
                  {
                      if (!kAround.CanStep(kStep))
                          continue;
                      CPathNode kNext;
                      kNext.m_iX = kNode.m_iX + kStep.m_iDx;
                      kNext.m_iY = kNode.m_iY + kStep.m_iDy;
                      kNext.m_iG = kNode.m_iG + kStep.m_iCost;
                      const int32_t iNextKey = Key(kNext.m_iX, kNext.m_iY);
                      if (m_spClosed->Test(iNextKey))
                          continue;
                      if (const CPathNode* pkOpen = m_spOpenList->FindOpen(iNextKey);
                          pkOpen && pkOpen->m_iG < kNext.m_iG)
                          continue;
                      kNext.m_iH = Heuristic(kNext.m_iX, kNext.m_iY, kTarget.x, kTarget.y);
                      kNext.m_iF = kNext.m_iG + kNext.m_iH;
                      // Here the first of several equally near cells is kept: a second cell with h
                      // 30 does not displace the first, whereas ConsiderNode would let it.
                      if (kNext.m_iH < m_iBestHeuristic)
                      {
                          m_iBestHeuristic = kNext.m_iH;
                          m_iBestKey = iNextKey;
                      }
                      kNext.m_iParentKey = iKey;
                      // Carries a possible goal mark into the node, which is where RunSearch looks
                      // for it.
                      kNext.m_iValue = kLayer.Get(kNext.m_iX, kNext.m_iY);
                      m_spOpenList->PushOrUpdate(kNext, iNextKey);
                  }
              });
}

// Follows the parent keys from the end node back to the start, whose parent key is -1, then
// reverses the cells. Closed records can still be found because the store is emptied only before
// the next search. A null node gives an empty path.
void CPathFind::BuildPath(const CPathNode* pkNode)
{
    m_vkCellPath.clear();
    // A chain never holds more nodes than the pool; the bound only guards it.
    const size_t uiMax = size_t(1) << (2 * m_iShift);
    while (pkNode && m_vkCellPath.size() < uiMax)
    {
        m_vkCellPath.push_back({pkNode->m_iX, pkNode->m_iY});
        if (pkNode->m_iParentKey == -1)
            break;
        pkNode = m_spNodeStore->Find(pkNode->m_iParentKey);
    }
    std::reverse(m_vkCellPath.begin(), m_vkCellPath.end());
}

// The disc is centred on the start cell, the point the straight-line
// shortcut measures its limit from too.
bool CPathFind::IsInSearchDisc(int32_t i, int32_t j) const
{
    // The radius is in half as many units as cells: a radius of 5 admits cells nearer than 10, and
    // a radius of 0 admits none.
    return CellDistance({i, j}, m_kStartCell) < 2.0f * m_fSearchRadius;
}

// Distance in cells between the closest parts of two footprints. kB is also an output: it is moved
// to the cell the shortest distance was measured to, and the callers aim their sight lines there.
float CPathFind::FootprintDistance(const CPathCell& kA, CPathCell& kB, float fOwnSize, float fTargetSize) const
{
    const bool bOwn2 = fOwnSize >= 2.0f;
    const bool bTarget2 = fTargetSize >= 2.0f;
    if (!bOwn2 && !bTarget2)
        return CellDistance(kA, kB);

    static constexpr CPathCell SMALL_TO_LARGE[] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
    // Shifting only kB stands in for comparing all cell pairs of two 2 x 2 footprints. With kA at
    // (10, 10) and kB at (14, 10) the best offset is (-1, 0), giving (13, 10) and a distance of 3.
    static constexpr CPathCell LARGE_TO_LARGE[] = {{0, 0},  {1, 0},   {1, 1},  {0, 1}, {-1, 1},
                                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    static constexpr CPathCell LARGE_TO_SMALL[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const CPathCell* pkBegin = SMALL_TO_LARGE;
    const CPathCell* pkEnd = std::end(SMALL_TO_LARGE);
    if (bOwn2 && bTarget2)
        pkBegin = LARGE_TO_LARGE, pkEnd = std::end(LARGE_TO_LARGE);
    else if (bOwn2)
        pkBegin = LARGE_TO_SMALL, pkEnd = std::end(LARGE_TO_SMALL);

    float fBest = FAR_DISTANCE;
    CPathCell kBest{-1, -1};
    for (const CPathCell* pk = pkBegin; pk != pkEnd; ++pk)
    {
        const CPathCell kCandidate{kB.x + pk->x, kB.y + pk->y};
        const float fD = CellDistance(kA, kCandidate);
        // On equal distances the offset listed first wins, so the table order also decides where a
        // sight line ends.
        if (fD < FAR_DISTANCE && fD < fBest)
        {
            fBest = fD;
            kBest = kCandidate;
        }
    }
    kB = kBest;
    return fBest;
}

// Walks from kFrom towards kTo and fails on the first sample whose value exceeds iBlockingAbove.
// Footprints with no distance between them count as clear.
bool CPathFind::IsSegmentClear(const CPathLayer& kLayer, const CPathCell& kFrom, const CPathCell& kTo, float fDistance,
                               bool bSkipFrom, int32_t iBlockingAbove) const
{
    if (!(fDistance > 0.0f) || !std::isfinite(fDistance))
        return true;
    // Converts the spacing into a fraction of the way: over 7 cells it is 0.35 / 7 = 0.05.
    const float fStep = SIGHT_SAMPLE_STEP / fDistance;
    const float fDx = static_cast<float>(kTo.x - kFrom.x);
    const float fDy = static_cast<float>(kTo.y - kFrom.y);
    for (float fT = fStep; fT < 1.0f; fT += fStep)
    {
        // Adding 0.5 before truncation rounds to the nearest cell for coordinates from 0 up: 3.35
        // gives cell 3 and 3.7 gives cell 4.
        const CPathCell kSample{TruncToCell(static_cast<float>(kFrom.x) + fT * fDx + 0.5f),
                                TruncToCell(static_cast<float>(kFrom.y) + fT * fDy + 0.5f)};
        // The first samples usually still round to the start cell, so with the flag set a mark on
        // that cell cannot block the line.
        if (bSkipFrom && kSample == kFrom)
            continue;
        if (kLayer.Get(kSample.x, kSample.y) > iBlockingAbove)
            return false;
    }
    return true;
}

bool CPathFind::IsStraightLineFree() const
{
    CPathCell kTarget = m_fTargetSize >= 2.0f ? m_kTargetCell2 : m_kTargetCell;
    const float fD = FootprintDistance(m_kStartCell, kTarget, m_fOwnSize, m_fTargetSize);
    // The same limit as the search disc, except that a target exactly on the limit is still
    // accepted here.
    if (2.0f * m_fSearchRadius < fD)
        return false;
    // Read from the size-1 layer whatever the searcher's size. A threshold of 0 makes every cell
    // that is not walkable block the line.
    return IsSegmentClear(*m_spSize1, m_kStartCell, kTarget, fD, true, 0);
}

bool CPathFind::IsInRangeAndInSight(const NiPoint2& kFrom, const NiPoint2& kTo, float fRange, float fOwnSize,
                                    float fTargetSize) const
{
    if (!IsBuilt() || !IsFinite2(kFrom) || !IsFinite2(kTo) || std::isnan(fRange))
        return false;
    const CPathCell kFromCell = fOwnSize >= 2.0f ? Size2Cell(kFrom.x, kFrom.y) : PlainCell(kFrom.x, kFrom.y);
    CPathCell kToCell = fTargetSize >= 2.0f ? Size2Cell(kTo.x, kTo.y) : PlainCell(kTo.x, kTo.y);
    const float fD = FootprintDistance(kFromCell, kToCell, fOwnSize, fTargetSize);
    // Touching footprints need neither range nor a clear line while m_bAdjacency is set. A range
    // of exactly -1 switches this exception off.
    if (fRange != -1.0f && fD - ADJACENT_DISTANCE < ADJACENT_MARGIN && m_bAdjacency)
        return true;
    if (2.0f * fRange < fD)
        return false;
    // The start cell is not skipped here, so its own value can break the line if it exceeds
    // CELL_UNDER_GROUND.
    return IsSegmentClear(*m_spSize1, kFromCell, kToCell, fD, false, CELL_UNDER_GROUND);
}

// Sampled in the search's own layer, unlike the range test: a larger
// searcher's goal cell must see past the ring its layer keeps around walls.
bool CPathFind::IsInSightFromCell(int32_t i, int32_t j, const CPathCell& kTarget, const CPathLayer& kLayer) const
{
    const CPathCell kFrom{i, j};
    CPathCell kEnd = kTarget;
    const float fD = FootprintDistance(kFrom, kEnd, m_fOwnSize, m_fTargetSize);
    // The end moves after the distance was taken, so the shift changes the cells sampled but not
    // the range test below.
    if (m_fOwnSize < 2.0f && m_fTargetSize >= 2.0f)
        kEnd = {kEnd.x + 1, kEnd.y + 1};
    // m_iRange is already in cells, so it is compared without the doubling used for world ranges.
    if (static_cast<float>(m_iRange) < fD)
        return false;
    return IsSegmentClear(kLayer, kFrom, kEnd, fD, false, CELL_UNDER_GROUND);
}
} // namespace Thalk
