#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Sdk/Common/CutCounter.h"
#include "Thalk/Game/PathFind/PathNodes.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiAVObject;
class NiNode;

namespace Thalk
{
class CCharacter;
class CRenderer;

// A cell of the grid in grid coordinates.
struct CPathCell
{
    int32_t x = -1;
    int32_t y = -1;
    bool operator==(const CPathCell& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPathCell& o) const { return !(*this == o); }
};

// The grid cells of a level mechanism (a door, an area): its own cell, the
// one that holds its node's position as it holds any point, and the cells it
// covers relative to it, which it blocks when it closes, frees when it opens
// and watches for characters.
struct CMechanismCells
{
    CPathCell m_kOwnCell;
    std::vector<CPathCell> m_vkRelative;
};

// A mechanism of the level as the grid build sees it: its scene node (whose
// geometry gives its cells) and the record the build fills.
struct CMechanismPlacement
{
    NiAVObject* m_pkNode = nullptr;
    CMechanismCells* m_pkCells = nullptr;
};

// The walkability grid of the current level, in cells of 0.5, with a layer per
// character size class (1, 1.5 and 2), and the path search on top of it.
// Every peer builds the same grid and searches it alike: conversions between
// world positions and cells are single precision and truncate toward zero,
// costs are integers, neighbour orders and heap tie rules are fixed.
class CPathFind
{
public:
    // Cell values; walkable means below 1.
    static constexpr int32_t CELL_BLOCKED = 4;
    static constexpr int32_t CELL_CLOSED_MECHANISM = 3;
    static constexpr int32_t CELL_UNDER_GROUND = 2;
    static constexpr int32_t CELL_TAKEN = 1;
    static constexpr int32_t CELL_FREE = 0;
    static constexpr int32_t CELL_OPEN_TRAP = -1;
    static constexpr int32_t CELL_GOAL = -2;

    static constexpr float CELL_SIZE = 0.5f;

    enum EStatus : int32_t
    {
        STATUS_NONE = 0,
        STATUS_FOUND = 1,
        STATUS_PARTIAL = 2,
    };

    // Layers are at most 2^MAX_SHIFT cells a side: a level file whose ground
    // reaches further is refused instead of reserving gigabytes for it.
    static constexpr int32_t MAX_SHIFT = 10;

    CPathFind();
    ~CPathFind();
    CPathFind(const CPathFind&) = delete;
    CPathFind& operator=(const CPathFind&) = delete;

    // Builds the grid from the level's scene: the ground ("Base_Ground", else
    // the whole node), then "UnderGroundNav" and "UnderGround" beside it, then
    // the cells of the level's mechanisms. False, with nothing built, for a
    // null node and for a ground without finite vertices or larger than the
    // layers allow.
    bool BuildGrid(NiNode* pkLevel, const std::vector<CMechanismPlacement>& vkMechanisms = {});
    // Grows the size-1 layer's blocked cells by one into the size-1.5 layer;
    // called once after the mechanisms wrote their cells.
    void RebuildSize15Layer();
    void Release();
    bool IsBuilt() const { return m_spSize1 != nullptr; }

    // Cell queries.
    int32_t GetCellBySize(int32_t i, int32_t j, float fSize) const;
    int32_t GetCellAtCellPosition(float fI, float fJ, float fSize) const;
    // The value of the cell that SetCellAtPosition writes for that point.
    int32_t GetCellAtPosition(float fX, float fY, float fSize) const;
    bool IsStepBlocked(const NiPoint2& kFrom, const NiPoint2& kTo, float fSize) const;
    bool IsAreaClearOfWalls(const NiPoint2& kPosition, const NiPoint2& kOther, float fRadius) const;
    void GetBounds(NiPoint2& kMin, NiPoint2& kMax) const;
    NiPoint2 WorldToCell2(const NiPoint2& kPosition) const;

    // Cell writers. Writes outside the grid change nothing.
    void SetCell(int32_t i, int32_t j, int32_t iValue);
    void SetCellAtPosition(float fX, float fY, int32_t iValue, float fSize);
    void SetFootprint2(int32_t i, int32_t j, int32_t iValue);
    void SetCellSize15(int32_t i, int32_t j, int32_t iValue);
    void PropagateSize2(int32_t i, int32_t j, int32_t iValue);
    void ClearOccupiedCells();

    // A mechanism's own cell, the plain cell of its node's world position;
    // when it has no relative cells yet, the cells whose centres lie within
    // its geometry's extent. Cells beyond the grid are left out: no write
    // ever reaches them.
    void ComputeMechanismCells(NiAVObject* pkNode, CMechanismCells& kCells) const;
    // SetCell(value) on each of the mechanism's cells inside the grid that is
    // not a wall (walls stay walls through a block and its release).
    void BlockMechanismCells(const CMechanismCells& kCells, int32_t iValue);
    // Frees each of the mechanism's cells that is not a wall (base value below 4),
    // as ReleaseMechanismCell.
    void ReleaseMechanismCells(const CMechanismCells& kCells);
    // Frees a cell of an opening mechanism; a wall stays a wall, and a cell
    // taken by the one standing there stays taken.
    void ReleaseMechanismCell(const CPathCell& kCell);

    // The characters standing in each cell, refilled by the match at the start
    // of every step; the character inserted last into a cell comes first.
    void ClearCharacterCells();
    // Puts the character at the head of the list of the plain cell of the
    // position; a null character or a position outside the grid changes nothing.
    void InsertCharacter(CCharacter* pCharacter, const NiPoint2& kPosition);
    // Takes a character that is being released out of every cell's list, so
    // no list reaches it before the next refill.
    void RemoveCharacter(const CCharacter* pCharacter);
    // Null for an empty cell and outside the grid.
    CCharacter* GetFirstCharacterInCell(int32_t i, int32_t j) const;
    // The characters of the cell's list, first to last.
    template <class F> void ForEachCharacterInCell(int32_t i, int32_t j, F&& fnCharacter) const;

    // While on, each search logs its duration and DrawDebug draws the grid.
    void SetTiming(bool bTiming) { m_bTiming = bTiming; }
    bool IsTiming() const { return m_bTiming; }
    // The grid as debug squares (size-1 values at the cell centres, size-2
    // values at the corners) and a circle around the local hero, when there is
    // one; nothing unless timing is on.
    void DrawDebug(CRenderer& kRenderer, const NiPoint3* pkLocalHero) const;

    // Position helpers.
    NiPoint3 FindFreeCellNear(const NiPoint3& kPosition) const;
    bool MoveToFreeCell(NiPoint3& kPosition, const NiPoint3& kReference, float fSize) const;
    // False, leaving the position as it was, for non-finite input.
    bool SnapToCell(float& fX, float& fY, float fSize) const;

    // The searched path as world points (cell centres below size 2, corners
    // from 2 on) and its status. Positions that are not finite, or whose cells
    // lie further outside the grid than its own size, give STATUS_NONE.
    int32_t FindPath(const NiPoint2& kStart, const NiPoint2& kTarget, std::vector<NiPoint2>& vkPath,
                     CPathCell& kGoalCell, const NiPoint2& kOwnPosition, float fOwnSize, float fTargetSize,
                     float fRange, float fSearchRadius, bool bSight, bool bNoShortcut);
    bool IsInRangeAndInSight(const NiPoint2& kFrom, const NiPoint2& kTo, float fRange, float fOwnSize,
                             float fTargetSize) const;

    // The plain cell of a position (sizes 1 and 1.5) and its size-2 cell.
    CPathCell PlainCell(float fX, float fY) const;
    CPathCell Size2Cell(float fX, float fY) const;
    NiPoint2 CellToWorld(const CPathCell& kCell, float fSize) const;

    int32_t GetWidth() const { return m_iWidth; }
    int32_t GetHeight() const { return m_iHeight; }
    int32_t GetMinCellX() const { return m_iMinCellX; }
    int32_t GetMinCellY() const { return m_iMinCellY; }
    int32_t GetShift() const { return m_iShift; }
    int32_t GetStatus() const { return m_iStatus; }
    int32_t GetSearchesThisStep() const { return m_iSearchesThisStep; }
    void ResetSearchesThisStep() { m_iSearchesThisStep = 0; }
    void SetAdjacency(bool b) { m_bAdjacency = b; }
    // The base value of a grid cell (4 outside the grid).
    int32_t GetBaseCell(int32_t i, int32_t j) const;

private:
    bool InGrid(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i < m_iWidth && j < m_iHeight; }
    size_t CellIndex(int32_t i, int32_t j) const { return static_cast<size_t>(i) + static_cast<size_t>(j) * m_iWidth; }
    CPathLayer* LayerForSize(float fSize) const;
    void FreeCell(int32_t i, int32_t j);
    void MarkGroundTriangles(NiAVObject* pkRoot, bool bLatticeTest);
    void MarkUnderGroundTriangles(NiAVObject* pkRoot);
    bool ComputeBounds(NiAVObject* pkGround);

    // A searcher's own mark of size below 2, lifted for its search.
    struct COwnMark
    {
        CPathCell m_kCell;
        int32_t m_iSize1 = CELL_TAKEN;
        int32_t m_iSize15 = CELL_TAKEN;
    };
    COwnMark FreeOwnMark(const CPathCell& kOwnCell);
    void RestoreOwnMark(const COwnMark& kMark);

    // The search (one per FindPath, on the per-search fields below).
    void Search(CPathLayer& kLayer);
    bool AdjustTarget(CPathCell& kTarget, const CPathLayer& kLayer);
    void MarkGoalArea(const CPathCell& kTarget, CPathLayer& kLayer);
    void UnmarkGoalArea(CPathLayer& kLayer);
    void ResetSearchStores();
    template <class FExpand> void RunSearch(const CPathCell& kTarget, CPathLayer& kLayer, FExpand&& fnExpand);
    void SearchWithinRadius(const CPathCell& kTarget, CPathLayer& kLayer);
    void SearchUnbounded(const CPathCell& kTarget, CPathLayer& kLayer);
    void ConsiderNode(CPathNode& kNode, const CPathCell& kTarget, int32_t iParentKey);
    void BuildPath(const CPathNode* pkNode);
    bool IsInSearchDisc(int32_t i, int32_t j) const;
    bool IsStraightLineFree() const;
    bool IsInSightFromCell(int32_t i, int32_t j, const CPathCell& kTarget, const CPathLayer& kLayer) const;
    float FootprintDistance(const CPathCell& kA, CPathCell& kB, float fOwnSize, float fTargetSize) const;
    bool IsSegmentClear(const CPathLayer& kLayer, const CPathCell& kFrom, const CPathCell& kTo, float fDistance,
                        bool bSkipFrom, int32_t iBlockingAbove) const;
    int32_t Key(int32_t i, int32_t j) const { return i + (j << m_iShift); }
    void ResetSearchFields();
    bool IsUsableInput(const NiPoint2& kPosition) const;

    int32_t m_iSearchesThisStep = 0;
    // The points off the grid that a free cell was searched for.
    mutable Sdk::CCutCounter m_kOffGridPoints;
    std::vector<CPathNode> m_vkBaseCells;
    float m_fCellSize = CELL_SIZE;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iMinCellX = 0;
    int32_t m_iMaxCellX = 0;
    int32_t m_iMinCellY = 0;
    int32_t m_iMaxCellY = 0;
    int32_t m_iShift = 0;

    NiPoint2 m_kStartPosition;
    NiPoint2 m_kTargetPosition;
    CPathCell m_kStartCell;
    CPathCell m_kTargetCell;
    CPathCell m_kTargetCell2;
    int32_t m_iBestHeuristic = 10000;
    int32_t m_iBestKey = 0;
    int32_t m_iRange = -1;
    float m_fOwnSize = 1.0f;
    float m_fTargetSize = 1.0f;
    float m_fSearchRadius = 0.0f;
    bool m_bSight = true;
    bool m_bNoShortcut = false;
    bool m_bAdjacency = true;

    float m_fMinX = 3.4028235e38f;
    float m_fMinY = 3.4028235e38f;
    float m_fMaxX = -3.4028235e38f;
    float m_fMaxY = -3.4028235e38f;

    std::unique_ptr<CPathLayer> m_spSize1;
    std::unique_ptr<CPathLayer> m_spSize2;
    std::unique_ptr<CPathLayer> m_spSize15;
    std::unique_ptr<CPathNodeStore> m_spNodeStore;
    std::unique_ptr<CPathOpenList> m_spOpenList;
    std::unique_ptr<CPathBitSet> m_spClosed;
    int32_t m_iStatus = STATUS_PARTIAL;
    bool m_bTiming = false;

    // The per-cell character lists: each cell's head is an index into the
    // links (-1 for none); each link knows its cell, so clearing touches only
    // the cells that hold characters.
    struct CCellLink
    {
        CCharacter* m_pCharacter;
        int32_t m_iNext;
        size_t m_uiCell;
    };
    std::vector<int32_t> m_viCellHeads;
    std::vector<CCellLink> m_vkCellLinks;

    // Scratch of the current search, kept so searches reuse their storage:
    // the path in cells, and the cells the goal area marked with what they
    // held before (a trap's mark survives the search).
    std::vector<CPathCell> m_vkCellPath;
    struct CGoalMark
    {
        int32_t m_iX;
        int32_t m_iY;
        int32_t m_iValue;
    };
    std::vector<CGoalMark> m_vkGoalMarks;
};

template <class F> void CPathFind::ForEachCharacterInCell(int32_t i, int32_t j, F&& fnCharacter) const
{
    if (!InGrid(i, j) || m_viCellHeads.empty())
        return;
    for (int32_t iLink = m_viCellHeads[CellIndex(i, j)]; iLink >= 0;
         iLink = m_vkCellLinks[static_cast<size_t>(iLink)].m_iNext)
        fnCharacter(m_vkCellLinks[static_cast<size_t>(iLink)].m_pCharacter);
}
} // namespace Thalk
