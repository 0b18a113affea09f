/*
 * Keeps a cell grid over the level's ground and tells where characters of size 1, 1.5 and 2 can
 * stand. BuildGrid measures the ground, starts from blocked base cells, frees those under ground
 * triangles and records the mechanisms' footprints. A cell change is written to the base cells and
 * the size-1 layer, and from there to the size-1.5 and size-2 layers, so that a query reads just
 * the layer of its size. Characters and mechanisms mark and release cells in these same layers,
 * while separate per-cell chains tell which characters are in a cell.
 */
#include "Thalk/Game/PathFind/PathFind.h"

#include "Gfx/SceneLookup.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/PathFind/PathMath.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
// In world units: how far a ground vertex may lie from a multiple of the cell size, and from
// height 0, and still count as on the grid.
constexpr float LATTICE_TOLERANCE = 0.05f;
constexpr float GROUND_HEIGHT_TOLERANCE = 0.05f;
// Two sides of a half-cell right triangle are 0.5 long: a triangle whose edges
// are all shorter than its hypotenuse would be (2 x 0.5^2, less a margin) is
// no walkable cell.
constexpr float MIN_HYPOTENUSE2 = 2.0f * 0.5f * 0.5f - 0.0025f;
// Ground coordinates beyond this are refused before any conversion to cells.
constexpr float MAX_GROUND_COORDINATE = 1.0e6f;
// In rings of one world unit, so the search reaches 9 units to each side of its start.
constexpr int32_t FREE_CELL_SEARCH_RADIUS = 9;

// A value just below a multiple leaves a rest of almost a whole cell, so both ends are tested.
// With 0.5 cells, 0.98 leaves 0.48 and passes, 0.6 leaves 0.1 and fails. The absolute value serves
// negative coordinates, whose fmod is negative.
bool NearLattice(float fV)
{
    const float fRest = std::fabs(std::fmod(fV, CPathFind::CELL_SIZE));
    return fRest <= LATTICE_TOLERANCE || std::fabs(fRest - CPathFind::CELL_SIZE) <= LATTICE_TOLERANCE;
}

bool IsFinite(const NiPoint3& k)
{
    return std::isfinite(k.x) && std::isfinite(k.y) && std::isfinite(k.z);
}

float Distance2(const NiPoint3& kA, const NiPoint3& kB)
{
    const NiPoint3 kD = kA - kB;
    return kD.x * kD.x + kD.y * kD.y + kD.z * kD.z;
}

// Each triangle of each triangle-shape geometry below the root, its corners in
// world space, in the walk's order.
template <class F> void ForEachWorldTriangle(NiAVObject* pkRoot, F&& fnTriangle)
{
    auto kVisit = [&fnTriangle](NiObject* pkObject)
    {
        NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
        NiTriShapeData* pkData = pkGeometry ? NiDynamicCast<NiTriShapeData>(pkGeometry->GetModelData()) : nullptr;
        if (!pkData)
            return true;
        const NiTransform& kWorld = pkGeometry->GetWorldTransform();
        const std::vector<NiPoint3>& vkVertices = pkData->GetVertices();
        for (const NiTriShapeData::Triangle& kTriangle : pkData->GetTriangles())
        {
            // An index past the vertex array would read outside it, so the whole triangle is
            // dropped.
            if (kTriangle[0] >= vkVertices.size() || kTriangle[1] >= vkVertices.size() ||
                kTriangle[2] >= vkVertices.size())
                continue;
            const NiPoint3 kP = kWorld * vkVertices[kTriangle[0]];
            const NiPoint3 kQ = kWorld * vkVertices[kTriangle[1]];
            const NiPoint3 kR = kWorld * vkVertices[kTriangle[2]];
            // A non-finite corner would survive the later clamps as NaN, and its conversion to a
            // cell index would be undefined.
            if (IsFinite(kP) && IsFinite(kQ) && IsFinite(kR))
                fnTriangle(kP, kQ, kR);
        }
        return true;
    };
    Gfx::VisitNodesReverse(pkRoot, kVisit);
}

// The midpoint of the triangle's longest edge, or false when every edge is
// shorter than a cell's diagonal.
bool LongestEdgeMidpoint(const NiPoint3& kP, const NiPoint3& kQ, const NiPoint3& kR, float& fX, float& fY)
{
    // Squared lengths of the edges PR, QP and RQ, in that order; only comparisons follow, so no
    // root is needed.
    const float fDP = Distance2(kP, kR);
    const float fDQ = Distance2(kQ, kP);
    const float fDR = Distance2(kR, kQ);
    // Legs of 0.5 give a squared hypotenuse of 0.5, above the limit of 0.4975; legs of 0.4 give
    // 0.32 and the triangle is refused.
    if (fDP < MIN_HYPOTENUSE2 && fDQ < MIN_HYPOTENUSE2 && fDR < MIN_HYPOTENUSE2)
        return false;
    // The hypotenuse of a half-cell triangle is the cell's diagonal, so its midpoint is the cell's
    // centre and both halves name the same cell: corners (0, 0), (0.5, 0) and (0, 0.5) give (0.25,
    // 0.25). On equal lengths the first matching branch wins.
    if (fDQ <= fDP && fDR <= fDP)
    {
        fX = (kR.x + kP.x) * 0.5f;
        fY = (kR.y + kP.y) * 0.5f;
    }
    else if (fDP <= fDQ && fDR <= fDQ)
    {
        fX = (kP.x + kQ.x) * 0.5f;
        fY = (kP.y + kQ.y) * 0.5f;
    }
    else
    {
        fX = (kQ.x + kR.x) * 0.5f;
        fY = (kQ.y + kR.y) * 0.5f;
    }
    return true;
}

// Grows the extent by the finite world-space vertices of every geometry below
// the root; false when the extent is still empty.
bool ExtendByWorldVertices(NiAVObject* pkRoot, float& fMinX, float& fMinY, float& fMaxX, float& fMaxY)
{
    auto kVisit = [&](NiObject* pkObject)
    {
        NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
        NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
        if (!pkData)
            return true;
        const NiTransform& kWorld = pkGeometry->GetWorldTransform();
        for (const NiPoint3& kVertex : pkData->GetVertices())
        {
            const NiPoint3 kPoint = kWorld * kVertex;
            if (!IsFinite(kPoint))
                continue;
            fMinX = std::min(fMinX, kPoint.x);
            fMinY = std::min(fMinY, kPoint.y);
            fMaxX = std::max(fMaxX, kPoint.x);
            fMaxY = std::max(fMaxY, kPoint.y);
        }
        return true;
    };
    Gfx::VisitNodesReverse(pkRoot, kVisit);
    // Callers start with the minimum far above the maximum; without a single finite vertex the
    // extent stays inverted and this is false.
    return fMinX <= fMaxX && fMinY <= fMaxY;
}

// The smallest shift, at least 2, whose power of two is strictly above the larger side: 100 x 60
// gives 7 (128), while a side of exactly 128 gives 8. The excess leaves room for index iWidth or
// iHeight, which the size-2 corners of the last cells use.
int32_t ShiftFor(int32_t iWidth, int32_t iHeight)
{
    int32_t iShift = 2;
    while ((int32_t(1) << iShift) <= std::max(iWidth, iHeight))
        ++iShift;
    return iShift;
}
} // namespace

CPathFind::CPathFind() = default;
CPathFind::~CPathFind() = default;

void CPathFind::Release()
{
    m_vkBaseCells.clear();
    m_vkBaseCells.shrink_to_fit();
    m_spSize1.reset();
    m_spSize2.reset();
    m_spSize15.reset();
    // The open list is built on the node store, so it goes first.
    m_spOpenList.reset();
    m_spNodeStore.reset();
    m_spClosed.reset();
    m_viCellHeads.clear();
    m_viCellHeads.shrink_to_fit();
    m_vkCellLinks.clear();
    m_iWidth = m_iHeight = 0;
    m_iMinCellX = m_iMaxCellX = m_iMinCellY = m_iMaxCellY = 0;
    m_iShift = 0;
    // An inverted, empty extent: ComputeBounds only grows what it finds here, so a second build
    // without this reset would keep the old level's extent.
    m_fMinX = m_fMinY = 3.4028235e38f;
    m_fMaxX = m_fMaxY = -3.4028235e38f;
    m_iSearchesThisStep = 0;
    m_iStatus = STATUS_PARTIAL;
    ResetSearchFields();
}

// Needs the extent as Release leaves it. On failure the extent may already be filled, which is why
// BuildGrid releases again.
bool CPathFind::ComputeBounds(NiAVObject* pkGround)
{
    if (!ExtendByWorldVertices(pkGround, m_fMinX, m_fMinY, m_fMaxX, m_fMaxY))
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Path grid : the ground has no vertex");
        return false;
    }
    const float fLargest = std::max({std::fabs(m_fMinX), std::fabs(m_fMinY), std::fabs(m_fMaxX), std::fabs(m_fMaxY)});
    if (fLargest > MAX_GROUND_COORDINATE)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Path grid : the ground reaches %g, too far for a grid", fLargest);
        return false;
    }
    return true;
}

// Rebuilds everything from the scene. A null level returns before the release and leaves an
// earlier grid in place; the other failures leave the grid released. Pointers into the former
// layers and character chains do not survive a rebuild.
bool CPathFind::BuildGrid(NiNode* pkLevel, const std::vector<CMechanismPlacement>& vkMechanisms)
{
    m_fCellSize = CELL_SIZE;
    if (!pkLevel)
        return false;
    Release();

    // Without a node of this name the whole level is measured and marked as ground.
    NiAVObject* pkGround = pkLevel->GetObjectByName("Base_Ground");
    if (pkGround)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Ground found");
    else
        pkGround = pkLevel;

    if (!ComputeBounds(pkGround))
    {
        Release();
        return false;
    }
    // One more cell on each side gives the ground a border. With 0.5 cells, an extent from 0 to 10
    // truncates to cells 0 and 20, so the grid runs from -1 to 21 and is 23 wide.
    const int32_t iMinX = TruncToCell(m_fMinX / CELL_SIZE) - 1;
    const int32_t iMaxX = TruncToCell(m_fMaxX / CELL_SIZE) + 1;
    const int32_t iMinY = TruncToCell(m_fMinY / CELL_SIZE) - 1;
    const int32_t iMaxY = TruncToCell(m_fMaxY / CELL_SIZE) + 1;
    const int32_t iWidth = iMaxX - iMinX + 1;
    const int32_t iHeight = iMaxY - iMinY + 1;
    const int32_t iShift = ShiftFor(iWidth, iHeight);
    // Checked before any array or layer is allocated, since their size follows the product of the
    // two sides.
    if (iShift > MAX_SHIFT)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Path grid : %d x %d cells, more than a grid holds", iWidth,
                          iHeight);
        Release();
        return false;
    }
    m_iMinCellX = iMinX;
    m_iMaxCellX = iMaxX;
    m_iMinCellY = iMinY;
    m_iMaxCellY = iMaxY;
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_iShift = iShift;

    // -1 stands for a cell without characters; other values index m_vkCellLinks.
    m_viCellHeads.assign(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight), -1);
    m_spSize1 = std::make_unique<CPathLayer>(iShift);
    m_spSize2 = std::make_unique<CPathLayer>(iShift);
    m_spSize15 = std::make_unique<CPathLayer>(iShift);
    m_vkBaseCells.resize(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight));
    for (int32_t j = 0; j < iHeight; ++j)
    {
        for (int32_t i = 0; i < iWidth; ++i)
        {
            // Stored row by row: cell (3, 2) of a grid 23 wide is entry 49. Each cell also keeps
            // its own coordinates, which ClearOccupiedCells reads back.
            CPathNode& kCell = m_vkBaseCells[static_cast<size_t>(i) + static_cast<size_t>(j) * iWidth];
            kCell.m_iX = i;
            kCell.m_iY = j;
            kCell.m_iValue = CELL_BLOCKED;
        }
    }

    MarkGroundTriangles(pkGround, true);
    // Searching from the level's parent, when it has one, also finds under-ground nodes that are
    // siblings of the level.
    NiAVObject* pkAround = pkLevel->GetParent() ? static_cast<NiAVObject*>(pkLevel->GetParent()) : pkLevel;
    if (NiAVObject* pkNav = pkAround->GetObjectByName("UnderGroundNav"))
        MarkGroundTriangles(pkNav, false);
    // Comes after both passes that free cells, so that its test for blocked cells sees what they
    // left.
    if (NiAVObject* pkUnder = pkAround->GetObjectByName("UnderGround"))
        MarkUnderGroundTriangles(pkUnder);
    // Needs the origin and size set above. It only records which cells each mechanism covers and
    // marks none of them.
    for (const CMechanismPlacement& kMechanism : vkMechanisms)
    {
        if (kMechanism.m_pkCells)
            ComputeMechanismCells(kMechanism.m_pkNode, *kMechanism.m_pkCells);
    }

    m_spNodeStore = std::make_unique<CPathNodeStore>(iShift);
    m_spClosed = std::make_unique<CPathBitSet>(iShift);
    // Created after the node store, which it is given.
    m_spOpenList = std::make_unique<CPathOpenList>(iShift, *m_spNodeStore);
    return true;
}

// Frees one cell per half-cell triangle. With the lattice test only flat triangles at height 0
// with their corners on cell corners count, which keeps slopes and raised geometry out; the
// navigation mesh is taken without that test.
void CPathFind::MarkGroundTriangles(NiAVObject* pkRoot, bool bLatticeTest)
{
    ForEachWorldTriangle(
        pkRoot,
        [this, bLatticeTest](const NiPoint3& kP, const NiPoint3& kQ, const NiPoint3& kR)
        {
            if (bLatticeTest)
            {
                for (const NiPoint3* pk : {&kP, &kQ, &kR})
                {
                    if (!NearLattice(pk->x) || !NearLattice(pk->y) || std::fabs(pk->z) > GROUND_HEIGHT_TOLERANCE)
                        return;
                }
            }
            float fX = 0.0f, fY = 0.0f;
            if (!LongestEdgeMidpoint(kP, kQ, kR, fX, fY))
                return;
            // The extent was measured on the ground alone, so a navigation triangle may lie
            // outside it: the clamp puts it on a border cell. With 0.5 cells and a first cell of
            // -1, x = 3.25 gives 6.5 + 1 = 7.5, hence cell 7.
            const float fI =
                std::clamp(fX / CELL_SIZE - static_cast<float>(m_iMinCellX), 0.0f, static_cast<float>(m_iWidth - 1));
            const float fJ =
                std::clamp(fY / CELL_SIZE - static_cast<float>(m_iMinCellY), 0.0f, static_cast<float>(m_iHeight - 1));
            FreeCell(static_cast<int32_t>(fI), static_cast<int32_t>(fJ));
        });
}

void CPathFind::MarkUnderGroundTriangles(NiAVObject* pkRoot)
{
    ForEachWorldTriangle(pkRoot,
                         [this](const NiPoint3& kP, const NiPoint3& kQ, const NiPoint3& kR)
                         {
                             float fX = 0.0f, fY = 0.0f;
                             if (!LongestEdgeMidpoint(kP, kQ, kR, fX, fY))
                                 return;
                             const float fI = std::clamp(fX / CELL_SIZE - static_cast<float>(m_iMinCellX), 0.0f,
                                                         static_cast<float>(m_iWidth - 1));
                             const float fJ = std::clamp(fY / CELL_SIZE - static_cast<float>(m_iMinCellY), 0.0f,
                                                         static_cast<float>(m_iHeight - 1));
                             const int32_t i = static_cast<int32_t>(fI);
                             const int32_t j = static_cast<int32_t>(fJ);
                             // Ground already freed keeps its value, and the second triangle of a
                             // cell finds nothing left to do.
                             if (m_spSize1->Get(i, j) == CELL_BLOCKED)
                                 SetCell(i, j, CELL_UNDER_GROUND);
                         });
}

// Opens the cell in every layer. The size-1.5 cell is freed even beside a wall; RebuildSize15Layer
// is what puts the margin back.
void CPathFind::FreeCell(int32_t i, int32_t j)
{
    if (!InGrid(i, j))
        return;
    m_vkBaseCells[CellIndex(i, j)].m_iValue = CELL_FREE;
    m_spSize1->Set(i, j, CELL_FREE);
    SetCellSize15(i, j, CELL_FREE);
    PropagateSize2(i, j, CELL_FREE);
}

// Derives the size-1.5 layer from the size-1 layer: a wall at (5, 5) blocks the cells from 4 to 6
// on both axes, other cells copy their size-1 value. A size-1.5 cell that is already blocked is
// never reopened here.
void CPathFind::RebuildSize15Layer()
{
    if (!IsBuilt())
        return;
    for (int32_t i = 0; i <= m_iWidth; ++i)
    {
        for (int32_t j = 0; j <= m_iHeight; ++j)
        {
            if (m_spSize1->Get(i, j) == CELL_BLOCKED)
            {
                for (int32_t k = std::max(i - 1, 0); k <= i + 1; ++k)
                    for (int32_t l = std::max(j - 1, 0); l <= j + 1; ++l)
                        m_spSize15->Set(k, l, CELL_BLOCKED);
            }
            else if (m_spSize15->Get(i, j) != CELL_BLOCKED)
            {
                // Reached only by cells no earlier wall has blocked; copying over such a cell
                // would eat into the wall's margin. A wall met later overwrites this copy.
                m_spSize15->Set(i, j, m_spSize1->Get(i, j));
            }
        }
    }
}

// Outside the grid reads as blocked, so callers need no range check of their own.
int32_t CPathFind::GetBaseCell(int32_t i, int32_t j) const
{
    return InGrid(i, j) ? m_vkBaseCells[CellIndex(i, j)].m_iValue : CELL_BLOCKED;
}

// Only the exact sizes 1, 1.5 and 2 have an answer here: 1.2 reads blocked, whereas LayerForSize
// would give it the size-1.5 layer.
int32_t CPathFind::GetCellBySize(int32_t i, int32_t j, float fSize) const
{
    if (!IsBuilt() || !InGrid(i, j))
        return CELL_BLOCKED;
    if (fSize == 1.0f)
        return m_spSize1->Get(i, j);
    if (fSize == 1.5f)
        return m_spSize15->Get(i, j);
    if (fSize == 2.0f)
        return m_spSize2->Get(i, j);
    return CELL_BLOCKED;
}

int32_t CPathFind::GetCellAtCellPosition(float fI, float fJ, float fSize) const
{
    return GetCellBySize(TruncToCell(fI), TruncToCell(fJ), fSize);
}

// The cell must be computed the way the layer is indexed: by the cell holding the point below size
// 2, by the nearest cell corner from size 2 on.
int32_t CPathFind::GetCellAtPosition(float fX, float fY, float fSize) const
{
    const CPathCell kCell = fSize < 2.0f ? PlainCell(fX, fY) : Size2Cell(fX, fY);
    return GetCellBySize(kCell.x, kCell.y, fSize);
}

// Accepts any size: exactly 1 takes the size-1 layer, other sizes below 2 the size-1.5 layer, the
// rest the size-2 layer. The layers are null after Release, so callers check IsBuilt first.
CPathLayer* CPathFind::LayerForSize(float fSize) const
{
    if (fSize == 1.0f)
        return m_spSize1.get();
    return fSize < 2.0f ? m_spSize15.get() : m_spSize2.get();
}

// Grid indices count from the first cell of the extent. The result is not limited to the grid.
CPathCell CPathFind::PlainCell(float fX, float fY) const
{
    return {TruncToCell(fX / CELL_SIZE - static_cast<float>(m_iMinCellX)),
            TruncToCell(fY / CELL_SIZE - static_cast<float>(m_iMinCellY))};
}

// Adding 0.25, half a 0.5 cell, before truncating selects the nearest cell corner: from a first
// cell of 0, x = 1.3 gives 1.55 / 0.5 = 3.1, corner 3 at 1.5, where PlainCell gives cell 2.
CPathCell CPathFind::Size2Cell(float fX, float fY) const
{
    return {TruncToCell((fX + 0.25f) / CELL_SIZE - static_cast<float>(m_iMinCellX)),
            TruncToCell((fY + 0.25f) / CELL_SIZE - static_cast<float>(m_iMinCellY))};
}

// The same shift as Size2Cell, but the fraction within the cell is kept.
NiPoint2 CPathFind::WorldToCell2(const NiPoint2& kPosition) const
{
    return {(kPosition.x + 0.25f) / CELL_SIZE - static_cast<float>(m_iMinCellX),
            (kPosition.y + 0.25f) / CELL_SIZE - static_cast<float>(m_iMinCellY)};
}

NiPoint2 CPathFind::CellToWorld(const CPathCell& kCell, float fSize) const
{
    const float fOffset = fSize < 2.0f ? 0.5f : 0.0f;
    return {(static_cast<float>(m_iMinCellX + kCell.x) + fOffset) * CELL_SIZE,
            (static_cast<float>(m_iMinCellY + kCell.y) + fOffset) * CELL_SIZE};
}

void CPathFind::GetBounds(NiPoint2& kMin, NiPoint2& kMax) const
{
    kMin = {m_fMinX, m_fMinY};
    kMax = {m_fMaxX, m_fMaxY};
}

// Reads the target cell and, on a diagonal, the two cells beside it. Cells between distant points
// are not read, so the answer is meant for steps between neighbouring cells. Without a grid every
// step is blocked.
bool CPathFind::IsStepBlocked(const NiPoint2& kFrom, const NiPoint2& kTo, float fSize) const
{
    if (!IsBuilt())
        return true;
    const CPathLayer& kLayer = *LayerForSize(fSize);
    const bool bSize2 = fSize >= 2.0f;
    const CPathCell kA = bSize2 ? Size2Cell(kFrom.x, kFrom.y) : PlainCell(kFrom.x, kFrom.y);
    const CPathCell kB = bSize2 ? Size2Cell(kTo.x, kTo.y) : PlainCell(kTo.x, kTo.y);
    // Moving within one cell is allowed even when that cell is not walkable, so a character is not
    // stuck inside its own mark.
    if (kA == kB)
        return false;
    if (!kLayer.IsWalkable(kB.x, kB.y))
        return true;
    // Prevents cutting corners: from (2, 2) to (3, 3), both (3, 2) and (2, 3) must be walkable.
    if (kA.x != kB.x && kA.y != kB.y)
        return !kLayer.IsWalkable(kB.x, kA.y) || !kLayer.IsWalkable(kA.x, kB.y);
    return false;
}

// True at once when both points share a cell. Otherwise it reads a square around the first point,
// reaching the truncated radius plus one in cells: 1.5 gives 2, a square of 5 x 5. Only values
// from CELL_BLOCKED up count, so characters' marks do not.
bool CPathFind::IsAreaClearOfWalls(const NiPoint2& kPosition, const NiPoint2& kOther, float fRadius) const
{
    if (!IsBuilt())
        return false;
    const CPathCell kCell = PlainCell(kPosition.x, kPosition.y);
    if (kCell == PlainCell(kOther.x, kOther.y))
        return true;
    // Beyond the layer's side every cell reads blocked anyway.
    const int32_t iN = std::clamp(TruncToCell(fRadius + 1.0f), 0, m_spSize1->GetSide());
    for (int32_t i = kCell.x - iN; i <= kCell.x + iN; ++i)
        for (int32_t j = kCell.y - iN; j <= kCell.y + iN; ++j)
            if (m_spSize1->Get(i, j) >= CELL_BLOCKED)
                return false;
    return true;
}

// The common way to change one cell: it keeps the base cell and the three layers in step. Writing
// one of them alone would make the answers differ by size.
void CPathFind::SetCell(int32_t i, int32_t j, int32_t iValue)
{
    if (!IsBuilt() || !InGrid(i, j))
        return;
    m_vkBaseCells[CellIndex(i, j)].m_iValue = iValue;
    m_spSize1->Set(i, j, iValue);
    SetCellSize15(i, j, iValue);
    PropagateSize2(i, j, iValue);
}

// Below size 2 the mark covers the cell holding the point; from size 2 on it covers the four cells
// around the nearest corner.
void CPathFind::SetCellAtPosition(float fX, float fY, int32_t iValue, float fSize)
{
    if (fSize < 2.0f)
    {
        const CPathCell kCell = PlainCell(fX, fY);
        SetCell(kCell.x, kCell.y, iValue);
    }
    else
    {
        const CPathCell kCell = Size2Cell(fX, fY);
        SetFootprint2(kCell.x, kCell.y, iValue);
    }
}

// The four cells are those that meet at corner (i, j). When the value is lowered below 2, the
// corner opens only with the last of them, because PropagateSize2 still finds the old, greater
// value in the cells not yet written.
void CPathFind::SetFootprint2(int32_t i, int32_t j, int32_t iValue)
{
    if (!IsBuilt())
        return;
    const CPathCell akCells[] = {{i, j}, {i - 1, j}, {i - 1, j - 1}, {i, j - 1}};
    for (const CPathCell& kCell : akCells)
    {
        if (!InGrid(kCell.x, kCell.y))
            continue;
        m_vkBaseCells[CellIndex(kCell.x, kCell.y)].m_iValue = iValue;
        m_spSize1->Set(kCell.x, kCell.y, iValue);
        // Written directly instead of through SetCellSize15, so a blocked value does not spread to
        // the neighbours of the footprint.
        m_spSize15->Set(kCell.x, kCell.y, iValue);
        PropagateSize2(kCell.x, kCell.y, iValue);
    }
}

// A body 1.5 cells wide centred in a neighbouring cell would overlap a wall here, so a blocked
// value spreads to the eight neighbours. Other values mark the one cell only.
void CPathFind::SetCellSize15(int32_t i, int32_t j, int32_t iValue)
{
    if (!IsBuilt())
        return;
    if (iValue != CELL_BLOCKED)
    {
        m_spSize15->Set(i, j, iValue);
        return;
    }
    for (int32_t k = i - 1; k <= i + 1; ++k)
        for (int32_t l = j - 1; l <= j + 1; ++l)
            m_spSize15->Set(k, l, iValue);
}

// A size-2 entry is a cell corner and depends on the four cells around it. Values from 2 up go
// straight to the cell's four corners; a lower one is written only where none of the other three
// cells holds more. Freeing (4, 4) beside a wall at (5, 4) leaves corners (5, 4) and (5, 5)
// closed, while (4, 4) and (4, 5) open if their other cells allow it.
void CPathFind::PropagateSize2(int32_t i, int32_t j, int32_t iValue)
{
    if (!IsBuilt())
        return;
    const CPathCell akCorners[] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
    for (const CPathCell& kCorner : akCorners)
    {
        if (iValue >= 2)
        {
            m_spSize2->Set(kCorner.x, kCorner.y, iValue);
            continue;
        }
        const CPathCell akAround[] = {{kCorner.x - 1, kCorner.y - 1},
                                      {kCorner.x, kCorner.y - 1},
                                      {kCorner.x - 1, kCorner.y},
                                      {kCorner.x, kCorner.y}};
        bool bGreater = false;
        for (const CPathCell& kCell : akAround)
        {
            if (kCell.x == i && kCell.y == j)
                continue;
            if (kCell.x >= 0 && kCell.y >= 0 && m_spSize1->Get(kCell.x, kCell.y) > iValue)
                bGreater = true;
        }
        if (!bGreater)
            m_spSize2->Set(kCorner.x, kCorner.y, iValue);
    }
}

// Removes the characters' marks alone; walls, under-ground cells and other mechanism values stay.
// The base cells tell which cells are taken, which is why the writers of marks update them too.
void CPathFind::ClearOccupiedCells()
{
    for (CPathNode& kCell : m_vkBaseCells)
    {
        if (kCell.m_iValue != CELL_TAKEN)
            continue;
        kCell.m_iValue = CELL_FREE;
        m_spSize1->Set(kCell.m_iX, kCell.m_iY, CELL_FREE);
        SetCellSize15(kCell.m_iX, kCell.m_iY, CELL_FREE);
        PropagateSize2(kCell.m_iX, kCell.m_iY, CELL_FREE);
    }
}

// Tries squares of growing radius around the start, one world unit per step, and returns the first
// free point with the height unchanged. Without a grid, or for a non-finite position, the input
// comes back as it is.
NiPoint3 CPathFind::FindFreeCellNear(const NiPoint3& kPosition) const
{
    if (!IsBuilt() || !IsFinite(kPosition))
        return kPosition;
    // A point off the grid is searched from the grid's nearest edge: from far
    // away no ring would ever reach a cell of it.
    NiPoint3 kFrom = kPosition;
    // The middle of the first cell; adding the width less one gives the middle of the last, so the
    // clamped start lies inside the grid.
    const float fFirstX = static_cast<float>(m_iMinCellX) * CELL_SIZE + 0.25f;
    const float fFirstY = static_cast<float>(m_iMinCellY) * CELL_SIZE + 0.25f;
    kFrom.x = std::clamp(kFrom.x, fFirstX, fFirstX + static_cast<float>(m_iWidth - 1) * CELL_SIZE);
    kFrom.y = std::clamp(kFrom.y, fFirstY, fFirstY + static_cast<float>(m_iHeight - 1) * CELL_SIZE);
    if ((kFrom.x != kPosition.x || kFrom.y != kPosition.y) && m_kOffGridPoints.Cut())
        Sdk::CLog::Printf(
            Sdk::GetAppLogOrCurrent(),
            "Path grid : %g %g lies off the grid, placed from %.2f %.2f (%llu points off the grid so far)",
            static_cast<double>(kPosition.x), static_cast<double>(kPosition.y), static_cast<double>(kFrom.x),
            static_cast<double>(kFrom.y), static_cast<unsigned long long>(m_kOffGridPoints.GetCount()));
    // Whole cell steps, counted: a float beyond 2^24 would never move on.
    for (int32_t r = 0; r <= FREE_CELL_SEARCH_RADIUS; ++r)
    {
        for (int32_t dx = -r; dx <= r; ++dx)
        {
            const float fX = kFrom.x + static_cast<float>(dx);
            for (int32_t dy = -r; dy <= r; ++dy)
            {
                const float fY = kFrom.y + static_cast<float>(dy);
                // Tests the point 0.25 below the step on both axes, the very point returned on
                // success: from 3.25 the first try is 3.0.
                const int32_t i = TruncToCell((fX - 0.25f) / CELL_SIZE - static_cast<float>(m_iMinCellX));
                const int32_t j = TruncToCell((fY - 0.25f) / CELL_SIZE - static_cast<float>(m_iMinCellY));
                if (GetCellBySize(i, j, 1.0f) < 1)
                    return {fX - 0.25f, fY - 0.25f, kPosition.z};
            }
        }
    }
    // No free point within the radius: the start, clamped to the grid, is returned although its
    // cell may be occupied. The caller gets no sign of this.
    return kFrom;
}

// Leaves a position on a walkable cell alone and returns true. Otherwise it moves x and y to the
// nearest ring with a walkable cell and takes the one closest to the reference there, even if a
// farther ring has one closer still. On false the position is unchanged.
bool CPathFind::MoveToFreeCell(NiPoint3& kPosition, const NiPoint3& kReference, float fSize) const
{
    if (!IsBuilt() || !IsFinite(kPosition) || !IsFinite(kReference))
        return false;
    const CPathLayer& kLayer = *LayerForSize(fSize);
    const bool bSize2 = fSize >= 2.0f;
    const CPathCell kCell = bSize2 ? Size2Cell(kPosition.x, kPosition.y) : PlainCell(kPosition.x, kPosition.y);
    if (kLayer.IsWalkable(kCell.x, kCell.y))
        return true;
    // Only cells with non-negative indices are searched from, so the ring bounds below deal with
    // overshoot on the far sides alone.
    if (kCell.x < 0 || kCell.y < 0)
        return false;
    const CPathCell kRef = bSize2 ? Size2Cell(kReference.x, kReference.y) : PlainCell(kReference.x, kReference.y);
    // Only the rings that meet the grid can hold a cell of it: from the first
    // that reaches it to the first that covers it whole.
    const int32_t iFirstRing = std::max({1, kCell.x - (m_iWidth - 1), kCell.y - (m_iHeight - 1)});
    // On a 20 x 10 grid, cell (25, 4) starts at ring 25 - 19 = 6, the first to touch the last
    // column, and ends at ring 25, which reaches column 0.
    const int32_t iLastRing = std::max({kCell.x, m_iWidth - 1 - kCell.x, kCell.y, m_iHeight - 1 - kCell.y});
    for (int32_t r = iFirstRing; r <= iLastRing; ++r)
    {
        // Only a smaller squared distance wins, so a cell 10000 or more cells from the reference
        // is never chosen.
        int64_t iBest = int64_t(10000) * 10000;
        CPathCell kBest;
        ForEachRingCellWithin(kCell, r, m_iWidth, m_iHeight,
                              [&](const CPathCell& kCandidate)
                              {
                                  if (!kLayer.IsWalkable(kCandidate.x, kCandidate.y))
                                      return;
                                  const int64_t iD = CellDistance2(kCandidate, kRef);
                                  // The strict comparison keeps the first of equally distant
                                  // cells, so the order of the ring decides ties.
                                  if (iD < iBest)
                                  {
                                      iBest = iD;
                                      kBest = kCandidate;
                                  }
                              });
        if (kBest.x >= 0)
        {
            const NiPoint2 kWorld = CellToWorld(kBest, fSize);
            kPosition.x = kWorld.x;
            kPosition.y = kWorld.y;
            return true;
        }
    }
    return false;
}

bool CPathFind::SnapToCell(float& fX, float& fY, float fSize) const
{
    if (!std::isfinite(fX) || !std::isfinite(fY))
        return false;
    const CPathCell kCell = fSize < 2.0f ? PlainCell(fX, fY) : Size2Cell(fX, fY);
    const NiPoint2 kWorld = CellToWorld(kCell, fSize);
    fX = kWorld.x;
    fY = kWorld.y;
    return true;
}

// The own cell follows the node on each call, but a footprint already present is kept, so the
// offsets move along with the mechanism. Without a grid, or for a null node, nothing changes.
void CPathFind::ComputeMechanismCells(NiAVObject* pkNode, CMechanismCells& kCells) const
{
    if (!IsBuilt() || !pkNode)
        return;
    // Rounds to the nearest cell edge, so a model slightly larger than its cells takes no extra
    // ones: from 1.9 to 4.1 in cells becomes 2 to 4, and the end-exclusive loops below take cells
    // 2 and 3.
    auto Near = [](float fV, int32_t iOrigin)
    { return TruncToCell(fV / CELL_SIZE - static_cast<float>(iOrigin) + 0.5f); };
    const NiPoint3& kAt = pkNode->GetWorldTranslate();
    kCells.m_kOwnCell = PlainCell(kAt.x, kAt.y);
    if (!kCells.m_vkRelative.empty())
        return;
    float fMinX = 3.4028235e38f, fMinY = 3.4028235e38f;
    float fMaxX = -3.4028235e38f, fMaxY = -3.4028235e38f;
    if (!ExtendByWorldVertices(pkNode, fMinX, fMinY, fMaxX, fMaxY))
        return;
    // Limited to the grid. When both edges round to the same line, the range is empty and the
    // mechanism covers no cell.
    const int32_t iX0 = std::max(Near(fMinX, m_iMinCellX), 0);
    const int32_t iX1 = std::min(Near(fMaxX, m_iMinCellX), m_iWidth);
    const int32_t iY0 = std::max(Near(fMinY, m_iMinCellY), 0);
    const int32_t iY1 = std::min(Near(fMaxY, m_iMinCellY), m_iHeight);
    for (int32_t i = iX0; i < iX1; ++i)
        for (int32_t j = iY0; j < iY1; ++j)
            kCells.m_vkRelative.push_back({i - kCells.m_kOwnCell.x, j - kCells.m_kOwnCell.y});
}

namespace
{
// The grid cell of a mechanism's relative cell; a sum beyond 32 bits lies
// outside every grid.
CPathCell MechanismCell(const CMechanismCells& kCells, const CPathCell& kOffset)
{
    const int64_t iX = int64_t(kCells.m_kOwnCell.x) + kOffset.x;
    const int64_t iY = int64_t(kCells.m_kOwnCell.y) + kOffset.y;
    // -1 is outside the grid, so the callers' range checks refuse it.
    const auto Narrow = [](int64_t iV) { return iV < INT32_MIN || iV > INT32_MAX ? -1 : static_cast<int32_t>(iV); };
    return {Narrow(iX), Narrow(iY)};
}
} // namespace

// The value has to be below CELL_BLOCKED: from there up ReleaseMechanismCells could not tell it
// from a wall and would leave it in place.
void CPathFind::BlockMechanismCells(const CMechanismCells& kCells, int32_t iValue)
{
    for (const CPathCell& kOffset : kCells.m_vkRelative)
    {
        const CPathCell kCell = MechanismCell(kCells, kOffset);
        // A wall under the footprint stays a wall: writing over it would let
        // the release free it.
        if (InGrid(kCell.x, kCell.y) && GetBaseCell(kCell.x, kCell.y) < CELL_BLOCKED)
            SetCell(kCell.x, kCell.y, iValue);
    }
}

// Undoes BlockMechanismCells with the same offsets. The own cell must not have changed in between,
// or other cells would be released.
void CPathFind::ReleaseMechanismCells(const CMechanismCells& kCells)
{
    for (const CPathCell& kOffset : kCells.m_vkRelative)
        ReleaseMechanismCell(MechanismCell(kCells, kOffset));
}

void CPathFind::ReleaseMechanismCell(const CPathCell& kCell)
{
    // A character's mark is what the mechanisms read its presence from: freed
    // under a hero standing on a door's sensor, the sensor would read empty
    // and close the door it just opened, until the hero's next step.
    const int32_t iValue = GetBaseCell(kCell.x, kCell.y);
    if (iValue < CELL_BLOCKED)
        SetCell(kCell.x, kCell.y, iValue == CELL_TAKEN ? CELL_TAKEN : CELL_FREE);
}

// Resets just the heads the links name, so the cost follows the number of insertions and not the
// size of the grid. The heads come first, because the links hold their cell indices.
void CPathFind::ClearCharacterCells()
{
    for (const CCellLink& kLink : m_vkCellLinks)
        m_viCellHeads[kLink.m_uiCell] = -1;
    m_vkCellLinks.clear();
}

// Puts the character at the front of its cell's chain. Nothing checks for duplicates: inserted
// again without a clear or a removal, it is linked twice. A position off the grid is ignored.
void CPathFind::InsertCharacter(CCharacter* pCharacter, const NiPoint2& kPosition)
{
    if (!pCharacter || !IsBuilt())
        return;
    const CPathCell kCell = PlainCell(kPosition.x, kPosition.y);
    if (!InGrid(kCell.x, kCell.y))
        return;
    const size_t uiCell = CellIndex(kCell.x, kCell.y);
    // The link takes over the old head before the head is overwritten. If links 0 and 1 share a
    // cell, its head is 1, link 1 leads to 0 and link 0 ends with -1.
    m_vkCellLinks.push_back({pCharacter, m_viCellHeads[uiCell], uiCell});
    m_viCellHeads[uiCell] = static_cast<int32_t>(m_vkCellLinks.size() - 1);
}

// Goes through all the links, so a character inserted more than once leaves each of its chains.
// Links refer to each other by index; erasing one from the vector would shift the others.
void CPathFind::RemoveCharacter(const CCharacter* pCharacter)
{
    for (size_t uiLink = 0; uiLink < m_vkCellLinks.size(); ++uiLink)
    {
        if (m_vkCellLinks[uiLink].m_pCharacter != pCharacter)
            continue;
        // The link stays in the store, out of its chain: the next clear resets its cell anyway.
        int32_t* piNext = &m_viCellHeads[m_vkCellLinks[uiLink].m_uiCell];
        // piNext points at the index to change, either the cell's head or a link's next, so the
        // first link needs no case of its own. A link already out of its chain is not found, and
        // the walk ends at -1.
        while (*piNext >= 0 && static_cast<size_t>(*piNext) != uiLink)
            piNext = &m_vkCellLinks[static_cast<size_t>(*piNext)].m_iNext;
        if (*piNext >= 0)
            *piNext = m_vkCellLinks[uiLink].m_iNext;
    }
}

// Gives the character inserted last into the cell, null for an empty cell, one off the grid or a
// released grid.
CCharacter* CPathFind::GetFirstCharacterInCell(int32_t i, int32_t j) const
{
    if (!InGrid(i, j) || m_viCellHeads.empty())
        return nullptr;
    const int32_t iLink = m_viCellHeads[CellIndex(i, j)];
    return iLink >= 0 ? m_vkCellLinks[static_cast<size_t>(iLink)].m_pCharacter : nullptr;
}
} // namespace Thalk
