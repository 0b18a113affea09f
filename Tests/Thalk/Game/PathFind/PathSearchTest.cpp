/*
 * Runs grid path searches on small floors drawn as text, one character per cell. The fixture
 * builds the grid from such a plan, runs a search and keeps the points and the goal cell it
 * returned. The checks turn the points back into cells and compare them with expected cells, or
 * compare their cost with a separate Dijkstra run, so that another route of equal cost still
 * passes. Cell values copied before a search are compared with the grid afterwards, because a
 * search may change marks while it runs but has to put them back.
 */
#include "PathGridFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>

using namespace PathFindTest;
using Thalk::CPathCell;
using Thalk::CPathFind;

namespace
{
// Search arguments, with the plain case as defaults; a negative range or radius means there is
// none. Tests also fill it by position, as in {1, 1, -1, 10, true, true}, so moving a field
// changes what those lists mean.
struct CSearch
{
    float fOwnSize = 1.0f;
    float fTargetSize = 1.0f;
    float fRange = -1.0f;
    float fRadius = -1.0f;
    bool bSight = true;
    bool bNoShortcut = false;
};

class PathSearch : public testing::Test
{
protected:
    void Build(const std::vector<std::string>& vPlan) { ASSERT_TRUE(m_kGrid.BuildGrid(MakeLevel(vPlan))); }

    // Returns the search's status: 1 when the target or its range is reached, 2 when the path only
    // leads as near as it can, 0 when the input is refused. The start is passed a second time as
    // the place of the searcher's own mark, so a test whose mark lies elsewhere calls FindPath
    // itself.
    int32_t Find(const NiPoint2& kStart, const NiPoint2& kTarget, const CSearch& kSearch = {})
    {
        return m_kGrid.FindPath(kStart, kTarget, m_vkPath, m_kGoal, kStart, kSearch.fOwnSize, kSearch.fTargetSize,
                                kSearch.fRange, kSearch.fRadius, kSearch.bSight, kSearch.bNoShortcut);
    }

    // The path's points as cells (of the size class searched).
    std::vector<CPathCell> PathCells(float fSize = 1.0f) const
    {
        std::vector<CPathCell> vkCells;
        for (const NiPoint2& k : m_vkPath)
            vkCells.push_back(fSize < 2.0f ? m_kGrid.PlainCell(k.x, k.y) : m_kGrid.Size2Cell(k.x, k.y));
        return vkCells;
    }

    // Values of every cell in one size layer, column by column. Two snapshots are equal only if no
    // cell of that layer differs.
    std::vector<int32_t> Snapshot(float fSize) const
    {
        std::vector<int32_t> vi;
        for (int i = 0; i < m_kGrid.GetWidth(); ++i)
            for (int j = 0; j < m_kGrid.GetHeight(); ++j)
                vi.push_back(m_kGrid.GetCellBySize(i, j, fSize));
        return vi;
    }

    // Values of 0 and below are free, so a trap at -1 can be crossed, while a walker's mark of 1
    // and a closed door of 3 block.
    bool Walkable(int i, int j) const { return m_kGrid.GetCellBySize(i, j, 1.0f) < 1; }

    // The cost of the path from the start cell, or -1 when a step is not a
    // legal move (not a neighbour, onto a blocked cell, or past a blocked corner).
    int PathCost(CPathCell kFrom) const
    {
        // The start cell is not part of the path, so an empty path costs 0. A path shortened to a
        // straight line jumps over cells and gives -1, hence bNoShortcut for searches with a
        // radius that are costed here.
        int iCost = 0;
        for (const CPathCell& kTo : PathCells())
        {
            const int iDx = kTo.x - kFrom.x, iDy = kTo.y - kFrom.y;
            if (std::abs(iDx) > 1 || std::abs(iDy) > 1 || (iDx == 0 && iDy == 0) || !Walkable(kTo.x, kTo.y))
                return -1;
            // A diagonal needs both cells beside it free: from (0, 1) to (1, 0) these are (1, 1)
            // and (0, 0).
            if (iDx != 0 && iDy != 0 && (!Walkable(kTo.x, kFrom.y) || !Walkable(kFrom.x, kTo.y)))
                return -1;
            // 14 to 10 stands for the square root of 2 in whole numbers: a diagonal costs 14, the
            // two straight steps around it 20.
            iCost += iDx != 0 && iDy != 0 ? 14 : 10;
            kFrom = kTo;
        }
        return iCost;
    }

    // An independent shortest-path cost on the size-1 layer (Dijkstra).
    int ShortestCost(const CPathCell& kFrom, const CPathCell& kTo) const
    {
        const int iW = m_kGrid.GetWidth(), iH = m_kGrid.GetHeight();
        std::vector<int> viCost(static_cast<size_t>(iW * iH), std::numeric_limits<int>::max());
        using CEntry = std::pair<int, int>;
        std::priority_queue<CEntry, std::vector<CEntry>, std::greater<CEntry>> kQueue;
        viCost[kFrom.x + kFrom.y * iW] = 0;
        kQueue.push({0, kFrom.x + kFrom.y * iW});
        while (!kQueue.empty())
        {
            auto [iCost, iIndex] = kQueue.top();
            kQueue.pop();
            // The queue cannot lower an entry, so a cheaper route pushes a second one; the older,
            // dearer entry is recognised here and dropped.
            if (iCost > viCost[iIndex])
                continue;
            const int x = iIndex % iW, y = iIndex / iW;
            for (int iDx = -1; iDx <= 1; ++iDx)
            {
                for (int iDy = -1; iDy <= 1; ++iDy)
                {
                    const int nx = x + iDx, ny = y + iDy;
                    if ((iDx == 0 && iDy == 0) || nx < 0 || ny < 0 || nx >= iW || ny >= iH || !Walkable(nx, ny))
                        continue;
                    if (iDx != 0 && iDy != 0 && (!Walkable(nx, y) || !Walkable(x, ny)))
                        continue;
                    const int iNext = iCost + (iDx != 0 && iDy != 0 ? 14 : 10);
                    if (iNext < viCost[nx + ny * iW])
                    {
                        viCost[nx + ny * iW] = iNext;
                        kQueue.push({iNext, nx + ny * iW});
                    }
                }
            }
        }
        const int iCost = viCost[kTo.x + kTo.y * iW];
        return iCost == std::numeric_limits<int>::max() ? -1 : iCost;
    }

    // The path and the goal belong to the latest search. A second Find overwrites them, so a test
    // copies what it wants to compare.
    CPathFind m_kGrid;
    std::vector<NiPoint2> m_vkPath;
    CPathCell m_kGoal;
};

// Two equally short routes from (0, 0) to (2, 1) of a 3 x 2 floor: over (1, 0)
// or over (1, 1). The diagonal reaches (1, 1) first with a worse g; the target
// reached later with an equal g takes the later parent.
struct CTieCase
{
    const char* pcName;
    CSearch kSearch;
    int32_t iStatus;
    std::vector<CPathCell> vkPlanCells;
};

class PathSearchTies : public PathSearch, public testing::WithParamInterface<CTieCase>
{
};

TEST_P(PathSearchTies, EqualRoutesResolveTheSameWayEveryTime)
{
    const CTieCase& kCase = GetParam();
    Build({"...", "..."});
    // Both runs use one grid, so the second shows whether the first left something that tips the
    // tie the other way.
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        EXPECT_EQ(Find(PlanCentre(0, 0), PlanCentre(2, 1), kCase.kSearch), kCase.iStatus);
        std::vector<CPathCell> vkExpected;
        for (const CPathCell& k : kCase.vkPlanCells)
            vkExpected.push_back(PlanCell(k.x, k.y));
        EXPECT_EQ(PathCells(), vkExpected);
        EXPECT_EQ(m_kGoal, CPathCell{}) << "no range, no goal cell";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathSearchTies,
                         testing::Values(CTieCase{"Unbounded", {1, 1, -1, -1, true, false}, 1, {{1, 1}, {2, 1}}},
                                         CTieCase{"WithinRadius", {1, 1, -1, 10, true, true}, 1, {{1, 1}, {2, 1}}},
                                         CTieCase{"StraightLineShortcut", {1, 1, -1, 10, true, false}, 1, {{2, 1}}},
                                         CTieCase{"TargetBeyondTheRadius", {1, 1, -1, 1, true, false}, 2, {{1, 1}}},
                                         CTieCase{"RadiusZero", {1, 1, -1, 0, true, false}, 2, {}}),
                         CCaseName());

TEST_F(PathSearch, TheSameCellIsFoundAtOnce)
{
    Build({"...", "..."});
    EXPECT_EQ(Find({0.3f, 0.3f}, {0.45f, 0.45f}), 1);
    EXPECT_TRUE(m_vkPath.empty());
    EXPECT_EQ(m_kGoal, CPathCell{});
    CSearch kRanged;
    kRanged.fRange = 0.0f;
    EXPECT_EQ(Find({0.3f, 0.3f}, {0.45f, 0.45f}, kRanged), 1);
    EXPECT_EQ(m_kGoal, PlanCell(0, 0)) << "the start cell, with a range";
}

TEST_F(PathSearch, ATargetInAWallMovesToTheFreeCellNearestTheStart)
{
    Build({
        ".....",
        "..##.",
        ".....",
    });
    ASSERT_EQ(Find(PlanCentre(0, 1), PlanCentre(3, 1), {1, 1, -1, -1, true, true}), 1);
    ASSERT_FALSE(m_vkPath.empty());
    // The first ring around the target holds (2, 0) and (2, 2) at the same
    // distance from the start: the first one scanned wins.
    EXPECT_EQ(PathCells().back(), PlanCell(2, 0));
    EXPECT_EQ(m_kGoal, CPathCell{});
}

TEST_F(PathSearch, WithARangeTheBlockAroundAWalledTargetIsTheGoal)
{
    Build({
        ".....",
        "..##.",
        ".....",
    });
    // Cell (2, 2) touches the target (3, 1) diagonally, so it lies in the block the search marks
    // as its goal. Its -1 has to come back afterwards, which a floor of zeros could not show.
    m_kGrid.SetCell(PlanCell(2, 2).x, PlanCell(2, 2).y, -1); // a trap that does not block
    const std::vector<int32_t> viBefore = Snapshot(1.0f);
    CSearch kSearch;
    kSearch.fRange = 0.0f;
    ASSERT_EQ(Find(PlanCentre(0, 1), PlanCentre(3, 1), kSearch), 1);
    ASSERT_FALSE(m_vkPath.empty());
    const CPathCell kEnd = PathCells().back();
    const CPathCell kTarget = PlanCell(3, 1);
    // Any free cell of the 3 x 3 block may end the path, so only the distance is checked, and the
    // cost is compared with the shortest way to the cell chosen.
    EXPECT_LE(std::abs(kEnd.x - kTarget.x), 1);
    EXPECT_LE(std::abs(kEnd.y - kTarget.y), 1);
    EXPECT_TRUE(Walkable(kEnd.x, kEnd.y));
    EXPECT_EQ(m_kGoal, kEnd);
    EXPECT_EQ(PathCost(PlanCell(0, 1)), ShortestCost(PlanCell(0, 1), kEnd));
    EXPECT_EQ(Snapshot(1.0f), viBefore) << "the goal marks are gone and the trap's mark is back";
}

TEST_F(PathSearch, ARangeWithSightEndsWhereTheTargetCanBeSeen)
{
    Build({
        ".........",
        ".........",
        "....#....",
        "....#....",
        "....#....",
        ".........",
    });
    CSearch kSearch;
    kSearch.fRange = 1.0f; // two cells
    kSearch.bNoShortcut = true;
    ASSERT_EQ(Find(PlanCentre(1, 3), PlanCentre(7, 3), kSearch), 1);
    const CPathCell kEnd = PathCells().back();
    EXPECT_TRUE(m_kGrid.IsInRangeAndInSight(m_kGrid.CellToWorld(kEnd, 1.0f), PlanCentre(7, 3), 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m_kGoal, kEnd);
    // Already in range: nothing to walk.
    ASSERT_EQ(Find(PlanCentre(5, 3), PlanCentre(7, 3), kSearch), 1);
    // (5, 3) is two cells from (7, 3), 2 * 0.5 = 1.0, which equals the range: the bound itself
    // counts as in range.
    EXPECT_TRUE(m_vkPath.empty());
    EXPECT_EQ(m_kGoal, PlanCell(5, 3));
}

TEST_F(PathSearch, NoPathSqueezesPastABlockedCorner)
{
    Build({
        "#.",
        ".#",
    });
    CSearch kSearch;
    kSearch.bNoShortcut = true;
    // The two free cells touch only by the diagonal between two walls. No other cell can be
    // reached, so the start is already the nearest one and the partial path is empty, with a
    // radius or without.
    for (const float fRadius : {-1.0f, 10.0f})
    {
        kSearch.fRadius = fRadius;
        EXPECT_EQ(Find(PlanCentre(0, 1), PlanCentre(1, 0), kSearch), 2) << fRadius;
        EXPECT_TRUE(m_vkPath.empty());
    }
}

TEST_F(PathSearch, PathsAreShortestAndLegalThroughAMaze)
{
    Build({
        "..............",
        ".####.#######.",
        ".#..........#.",
        ".#.######.#.#.",
        ".#.#....#.#.#.",
        ".#.#.##.#.#...",
        ".#...#..#.###.",
        ".#####.##.....",
        "..............",
    });
    const std::pair<CPathCell, CPathCell> akPairs[] = {
        {{0, 0}, {5, 4}}, {{13, 8}, {4, 5}}, {{2, 2}, {9, 6}}, {{6, 7}, {0, 8}}, {{9, 3}, {11, 4}}};
    for (const auto& [kFrom, kTo] : akPairs)
    {
        const CPathCell kStart = PlanCell(kFrom.x, kFrom.y);
        const CPathCell kEnd = PlanCell(kTo.x, kTo.y);
        const int iShortest = ShortestCost(kStart, kEnd);
        ASSERT_GT(iShortest, 0);
        for (const float fRadius : {-1.0f, 100.0f})
        {
            CSearch kSearch;
            kSearch.fRadius = fRadius;
            kSearch.bNoShortcut = true;
            ASSERT_EQ(Find(PlanCentre(kFrom.x, kFrom.y), PlanCentre(kTo.x, kTo.y), kSearch), 1);
            EXPECT_EQ(PathCells().back(), kEnd);
            EXPECT_EQ(PathCost(kStart), iShortest) << kFrom.x << "," << kFrom.y << " radius " << fRadius;
            const std::vector<CPathCell> vkFirst = PathCells();
            // The reverse search runs before the first one is repeated, so leftovers from either
            // would show as a different path.
            Find(PlanCentre(kTo.x, kTo.y), PlanCentre(kFrom.x, kFrom.y), kSearch);
            Find(PlanCentre(kFrom.x, kFrom.y), PlanCentre(kTo.x, kTo.y), kSearch);
            EXPECT_EQ(PathCells(), vkFirst) << "a search leaves nothing behind that changes the next";
        }
    }
    // 5 pairs * 2 radii * 3 searches = 30. ShortestCost works without FindPath and adds nothing to
    // the counter.
    EXPECT_EQ(m_kGrid.GetSearchesThisStep(), 30);
}

TEST_F(PathSearch, AnUnreachableTargetGivesThePartialPathToTheNearestCell)
{
    Build({
        "........",
        "......#.",
        "......#.",
        "......##",
    });
    // The door closes the last way into the pocket of (7, 1) and (7, 2); the diagonal from (6, 0)
    // to (7, 1) is barred by the corner rule.
    m_kGrid.SetCell(PlanCell(7, 0).x, PlanCell(7, 0).y, 3); // a closed door
    CSearch kSearch;
    kSearch.bNoShortcut = true;
    ASSERT_EQ(Find(PlanCentre(0, 3), PlanCentre(7, 2), kSearch), 2);
    ASSERT_FALSE(m_vkPath.empty());
    const CPathCell kEnd = PathCells().back();
    EXPECT_GE(PathCost(PlanCell(0, 3)), 0);
    // Of the cells that can be reached, only (5, 2) is within 2 of the target: 2 + 0 = 2, whereas
    // (6, 0) gives 1 + 2 = 3.
    EXPECT_LE(std::abs(kEnd.x - PlanCell(7, 2).x) + std::abs(kEnd.y - PlanCell(7, 2).y), 2);
    EXPECT_EQ(m_kGoal, CPathCell{});
}

TEST_F(PathSearch, ALargeCharacterSearchesFromItsOwnFootprintAndMarksItAgain)
{
    Build(std::vector<std::string>(8, "........"));
    const NiPoint2 kOwn(1.0f, 1.0f); // a lattice corner
    m_kGrid.SetCellAtPosition(kOwn.x, kOwn.y, 1, 2.0f);
    const std::vector<int32_t> viBefore = Snapshot(1.0f);
    const CPathCell kCorner = m_kGrid.Size2Cell(kOwn.x, kOwn.y);
    // Without the mark in place beforehand, the last check of this test would say nothing about
    // putting it back.
    ASSERT_EQ(m_kGrid.GetCellBySize(kCorner.x, kCorner.y, 2.0f), 1);

    CSearch kSearch;
    kSearch.fOwnSize = 2.0f;
    kSearch.bNoShortcut = true;
    ASSERT_EQ(Find(kOwn, {3.0f, 3.0f}, kSearch), 1);
    ASSERT_FALSE(m_vkPath.empty());
    EXPECT_EQ(m_vkPath.back(), NiPoint2(3.0f, 3.0f)) << "large characters walk on corners";
    EXPECT_EQ(Snapshot(1.0f), viBefore);
    EXPECT_EQ(m_kGrid.GetCellBySize(kCorner.x, kCorner.y, 2.0f), 1);
}

// A walker's step marks the cell of its next position while its position
// still reads the cell it leaves: on a corridor one cell wide, the walker at
// (1, 0) has marked (2, 0), the way on to (6, 0). Its own mark is no obstacle
// to its search; the mark of another walker at (4, 0) is, and every layer
// holds what it held before each search.
TEST_F(PathSearch, AWalkersOwnMarkAheadOfItDoesNotBarItsWay)
{
    Build({"........"});
    // 0.2 off the centre is still inside a cell that reaches 0.25 each way, so the mark has to be
    // matched by its cell and not by an exact position.
    const NiPoint2 kMark(PlanCentre(2, 0).x - 0.2f, PlanCentre(2, 0).y);
    for (const float fSize : {1.0f, 1.5f})
    {
        SCOPED_TRACE(fSize);
        m_kGrid.SetCellAtPosition(kMark.x, kMark.y, 1, 1.0f);
        for (const float fRadius : {-1.0f, 10.0f})
        {
            SCOPED_TRACE(fRadius);
            const std::vector<int32_t> viBefore1 = Snapshot(1.0f), viBefore15 = Snapshot(1.5f),
                                       viBefore2 = Snapshot(2.0f);
            // FindPath is called directly because Find would give the start (1, 0) as the place of
            // the own mark, which here is (2, 0).
            ASSERT_EQ(m_kGrid.FindPath(PlanCentre(1, 0), PlanCentre(6, 0), m_vkPath, m_kGoal, kMark, fSize, 1.0f, -1.0f,
                                       fRadius, true, false),
                      1);
            ASSERT_FALSE(m_vkPath.empty());
            EXPECT_EQ(PathCells().front(), fRadius < 0.0f ? PlanCell(2, 0) : PlanCell(6, 0))
                << "through the own mark, or straight over it";
            EXPECT_EQ(PathCells().back(), PlanCell(6, 0));
            EXPECT_EQ(Snapshot(1.0f), viBefore1);
            EXPECT_EQ(Snapshot(1.5f), viBefore15);
            EXPECT_EQ(Snapshot(2.0f), viBefore2);
        }

        m_kGrid.SetCellAtPosition(PlanCentre(4, 0).x, PlanCentre(4, 0).y, 1, 1.0f);
        ASSERT_EQ(m_kGrid.FindPath(PlanCentre(1, 0), PlanCentre(6, 0), m_vkPath, m_kGoal, kMark, fSize, 1.0f, -1.0f,
                                   -1.0f, true, false),
                  2);
        EXPECT_EQ(PathCells(), (std::vector<CPathCell>{PlanCell(2, 0), PlanCell(3, 0)}))
            << "another walker's mark still bars the corridor";
        EXPECT_EQ(m_kGrid.GetCellBySize(PlanCell(2, 0).x, PlanCell(2, 0).y, 1.0f), 1);
        // Both marks are cleared so that the pass for the next size starts from an empty corridor.
        m_kGrid.SetCellAtPosition(PlanCentre(4, 0).x, PlanCentre(4, 0).y, 0, 1.0f);
        m_kGrid.SetCellAtPosition(kMark.x, kMark.y, 0, 1.0f);
    }
}

TEST_F(PathSearch, InputThatIsNoPositionOnTheGridIsRefused)
{
    Build(std::vector<std::string>(4, "...."));
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const NiPoint2 kIn = PlanCentre(1, 1);
    struct CCase
    {
        NiPoint2 kStart, kTarget;
        float fRange, fRadius, fSize;
    };
    // The case with a NaN range has start and target in one cell, which is otherwise found at
    // once: the refusal has to come before that answer.
    const CCase akCases[] = {
        {{fNaN, 0.5f}, kIn, -1, -1, 1},    {kIn, {0.5f, fInf}, -1, -1, 1}, {kIn, {1e30f, 0.5f}, -1, -1, 1},
        {{-1e7f, 0.5f}, kIn, -1, -1, 1},   {kIn, kIn, fNaN, -1, 1},        {kIn, {1.5f, 1.5f}, -1, fNaN, 1},
        {kIn, {1.5f, 1.5f}, -1, -1, fNaN},
    };
    for (const CCase& kCase : akCases)
    {
        CSearch kSearch;
        kSearch.fRange = kCase.fRange;
        kSearch.fRadius = kCase.fRadius;
        kSearch.fOwnSize = kCase.fSize;
        // Old points are planted so that an empty path proves that the refusal cleared it.
        m_vkPath.assign(3, NiPoint2(9, 9));
        EXPECT_EQ(Find(kCase.kStart, kCase.kTarget, kSearch), 0);
        EXPECT_TRUE(m_vkPath.empty());
        EXPECT_EQ(m_kGoal, CPathCell{});
    }
    // A target off the floor but near the grid is still a search: it moves
    // to the floor.
    EXPECT_EQ(Find(kIn, {5.0f, 0.5f}), 1);
    EXPECT_FALSE(m_vkPath.empty());

    CPathFind kUnbuilt;
    EXPECT_EQ(kUnbuilt.FindPath(kIn, kIn, m_vkPath, m_kGoal, kIn, 1, 1, -1, -1, true, false), 0);
}
} // namespace
