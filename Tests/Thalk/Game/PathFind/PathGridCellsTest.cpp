#include "PathGridFixture.h"

#include "Thalk/Gfx/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace PathFindTest;
using Thalk::CMechanismCells;
using Thalk::CPathCell;
using Thalk::CPathFind;

namespace
{
// A closed door of 1.0 x 0.5 whose node stands at (1.0, 1.0): its geometry
// is given in the node's own space.
NiNodePtr MakeDoor(const NiPoint3& kAt, float fWidth, float fDepth)
{
    NiNodePtr spDoor = new NiNode;
    spDoor->SetName("Door");
    spDoor->AttachChild(MakeShape({{0, 0, 0}, {fWidth, 0, 0}, {fWidth, fDepth, 1.0f}, {0, fDepth, 1.0f}},
                                  {{0, 1, 2}, {0, 2, 3}}, "DoorLeaf"));
    spDoor->SetTranslate(kAt);
    spDoor->Update(0.0f);
    return spDoor;
}

// Plan (c, r) is grid cell (c + 1, r + 1), and the grid origin is (-1, -1):
// a lattice corner (x, y) in world units is grid corner (2x + 1, 2y + 1).
TEST(PathGridMechanisms, AMechanismCoversTheCellsUnderItsGeometryFromTheCellThatHoldsItsNode)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(std::vector<std::string>(6, "......"))));
    // Slightly off the lattice (grid 3.2, 2.8): the own cell holds the node,
    // as the plain cell of any point.
    NiNodePtr spDoor = MakeDoor({1.1f, 0.9f, 0.0f}, 1.0f, 0.5f);
    CMechanismCells kCells;
    kGrid.ComputeMechanismCells(spDoor, kCells);
    EXPECT_EQ(kCells.m_kOwnCell, (CPathCell{3, 2}));
    EXPECT_EQ(kCells.m_kOwnCell, kGrid.PlainCell(1.1f, 0.9f));
    // The leaf spans x 1.1 .. 2.1 and y 0.9 .. 1.4: the cells whose centres
    // lie within are (3, 3) and (4, 3), i outer, j inner.
    const std::vector<CPathCell> vkExpected = {{0, 1}, {1, 1}};
    EXPECT_EQ(kCells.m_vkRelative, vkExpected);

    // Cells the mechanism already has (from its level file) are kept.
    CMechanismCells kGiven;
    kGiven.m_vkRelative = {{0, 1}};
    kGrid.ComputeMechanismCells(spDoor, kGiven);
    EXPECT_EQ(kGiven.m_kOwnCell, (CPathCell{3, 2}));
    EXPECT_EQ(kGiven.m_vkRelative, std::vector<CPathCell>({{0, 1}}));

    // A node without geometry has its own cell and no other.
    NiNodePtr spBare = new NiNode;
    spBare->SetTranslate({0.5f, 0.5f, 0.0f});
    spBare->Update(0.0f);
    CMechanismCells kBare;
    kGrid.ComputeMechanismCells(spBare, kBare);
    EXPECT_EQ(kBare.m_kOwnCell, (CPathCell{2, 2}));
    EXPECT_TRUE(kBare.m_vkRelative.empty());
}

TEST(PathGridMechanisms, TheBuildFillsTheCellsOfEveryMechanismItIsGiven)
{
    NiNodePtr spDoor = MakeDoor({1.0f, 1.0f, 0.0f}, 0.5f, 1.0f);
    // A mechanism reaching far beyond the level keeps only cells on the grid.
    NiNodePtr spHuge = MakeDoor({0.0f, 0.0f, 0.0f}, 1.0e6f, 0.5f);
    CMechanismCells kDoor, kHuge;
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(std::vector<std::string>(6, "......")),
                                {{spDoor, &kDoor}, {nullptr, &kHuge}, {spHuge, nullptr}}));
    EXPECT_EQ(kDoor.m_kOwnCell, (CPathCell{3, 3}));
    EXPECT_EQ(kDoor.m_vkRelative, std::vector<CPathCell>({{0, 0}, {0, 1}}));
    EXPECT_TRUE(kHuge.m_vkRelative.empty()) << "no node, nothing computed";

    kGrid.ComputeMechanismCells(spHuge, kHuge);
    EXPECT_EQ(kHuge.m_vkRelative.size(), static_cast<size_t>(kGrid.GetWidth() - 1)) << "columns 1 to the last, row 1";
}

TEST(PathGridMechanisms, ADoorBlocksItsCellsInEveryLayerAndOpensWithoutFreeingWalls)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel({
        "......",
        "......",
        "......",
        "......",
    })));
    kGrid.RebuildSize15Layer();
    CMechanismCells kDoor;
    kDoor.m_kOwnCell = {3, 2};
    // Two cells on the floor, one on the border wall, one beyond the grid, one
    // whose sum no grid holds.
    kDoor.m_vkRelative = {{0, 0}, {0, 1}, {-3, 0}, {100, 0}, {INT32_MAX, 0}};

    kGrid.BlockMechanismCells(kDoor, CPathFind::CELL_CLOSED_MECHANISM);
    for (auto [i, j] : {std::pair{3, 2}, {3, 3}})
    {
        EXPECT_EQ(kGrid.GetBaseCell(i, j), 3);
        EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.0f), 3);
        EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.5f), 3);
        for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}})
            EXPECT_EQ(kGrid.GetCellBySize(a, b, 2.0f), 3) << a << "," << b;
    }
    EXPECT_EQ(kGrid.GetBaseCell(0, 2), 4) << "the wall cell keeps its wall under the closed door";
    EXPECT_EQ(kGrid.GetCellBySize(0, 2, 1.0f), 4);

    kGrid.ReleaseMechanismCells(kDoor);
    for (auto [i, j] : {std::pair{3, 2}, {3, 3}})
    {
        EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.0f), 0);
        EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.5f), 0);
        for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}})
            EXPECT_EQ(kGrid.GetCellBySize(a, b, 2.0f), 0) << a << "," << b;
    }
    EXPECT_EQ(kGrid.GetBaseCell(0, 2), 4) << "a wall under a mechanism stays a wall";
    EXPECT_EQ(kGrid.GetCellBySize(0, 2, 1.0f), 4);
}

// An opening frees what the mechanism wrote, in every layer, and leaves the
// mark of who stands in its cells.
TEST(PathGridMechanisms, AnOpeningLeavesTheCellOfWhoStandsThereTaken)
{
    struct CCase
    {
        const char* m_szName;
        int32_t m_iBefore;
        int32_t m_iAfter;
    };
    const CCase akCases[] = {
        {"closed", CPathFind::CELL_CLOSED_MECHANISM, CPathFind::CELL_FREE},
        {"under ground", CPathFind::CELL_UNDER_GROUND, CPathFind::CELL_FREE},
        {"free", CPathFind::CELL_FREE, CPathFind::CELL_FREE},
        {"taken", CPathFind::CELL_TAKEN, CPathFind::CELL_TAKEN},
    };
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        CPathFind kGrid;
        ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(std::vector<std::string>(4, "......"))));
        kGrid.RebuildSize15Layer();
        CMechanismCells kDoor;
        kDoor.m_kOwnCell = {3, 2};
        kDoor.m_vkRelative = {{0, 0}, {0, 1}};
        kGrid.BlockMechanismCells(kDoor, CPathFind::CELL_CLOSED_MECHANISM);
        kGrid.SetCell(3, 3, kCase.m_iBefore);
        kGrid.ReleaseMechanismCells(kDoor);
        EXPECT_EQ(kGrid.GetBaseCell(3, 3), kCase.m_iAfter);
        EXPECT_EQ(kGrid.GetCellBySize(3, 3, 1.0f), kCase.m_iAfter);
        EXPECT_EQ(kGrid.GetCellBySize(3, 3, 1.5f), kCase.m_iAfter);
        EXPECT_EQ(kGrid.GetCellBySize(3, 4, 2.0f), kCase.m_iAfter) << "a corner of that cell";
        EXPECT_EQ(kGrid.GetCellBySize(3, 2, 1.0f), CPathFind::CELL_FREE) << "the door's other cell";
        kGrid.SetCell(3, 2, kCase.m_iBefore);
        kGrid.ReleaseMechanismCell({3, 2});
        EXPECT_EQ(kGrid.GetCellBySize(3, 2, 1.0f), kCase.m_iAfter) << "a cell released alone";
    }
}

struct CUnderGroundCase
{
    const char* pcName;
    const char* pcNode;
    NiPoint2 kMidpoint;
    CPathCell kCell;
    int32_t iValue;
};

class PathGridUnderGround : public testing::TestWithParam<CUnderGroundCase>
{
};

// A floor of 4 x 3 plan cells gives 7 x 6 grid cells; an under-ground
// triangle's hypotenuse midpoint outside the grid lands on its edge.
TEST_P(PathGridUnderGround, ATriangleMarksTheCellOfItsMidpointClampedIntoTheGrid)
{
    const CUnderGroundCase& kCase = GetParam();
    NiNodePtr spScene = new NiNode;
    NiNodePtr spLevel = MakeLevel({"....", "....", "...."});
    spScene->AttachChild(spLevel);
    const NiPoint2& k = kCase.kMidpoint;
    spScene->AttachChild(MakeShape(
        {{k.x - 0.25f, k.y - 0.25f, 0.7f}, {k.x + 0.25f, k.y - 0.25f, 0.7f}, {k.x + 0.25f, k.y + 0.25f, 0.7f}},
        {{0, 1, 2}}, kCase.pcNode));
    spScene->Update(0.0f);
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(spLevel));
    ASSERT_EQ(kGrid.GetWidth(), 7);
    EXPECT_EQ(kGrid.GetCellBySize(kCase.kCell.x, kCase.kCell.y, 1.0f), kCase.iValue);
    EXPECT_EQ(kGrid.GetBaseCell(kCase.kCell.x, kCase.kCell.y), kCase.iValue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathGridUnderGround,
    testing::Values(CUnderGroundCase{"NavLeftOfTheGrid", "UnderGroundNav", {-3.0f, 0.75f}, {0, 2}, 0},
                    CUnderGroundCase{"NavBeyondTheLastColumn", "UnderGroundNav", {10.0f, 0.75f}, {6, 2}, 0},
                    CUnderGroundCase{"BeyondTheLastColumn", "UnderGround", {10.0f, 0.75f}, {6, 2}, 2},
                    CUnderGroundCase{"OverAFloorCell", "UnderGround", {0.75f, 0.75f}, {2, 2}, 0}),
    CCaseName());

struct CLineCase
{
    const char* pcName;
    int32_t iValue;
    bool bInSight;
    bool bShortcut;
};

class PathGridLine : public testing::TestWithParam<CLineCase>
{
};

// One cell of the given value halfway along a straight line of five cells.
TEST_P(PathGridLine, SightPassesOverLowCellsAndTheShortcutOnlyOverWalkableOnes)
{
    const CLineCase& kCase = GetParam();
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel({".......", ".......", "......."})));
    const CPathCell kMiddle = PlanCell(3, 1);
    kGrid.SetCell(kMiddle.x, kMiddle.y, kCase.iValue);
    EXPECT_EQ(kGrid.IsInRangeAndInSight(PlanCentre(1, 1), PlanCentre(5, 1), 10.0f, 1.0f, 1.0f), kCase.bInSight);

    std::vector<NiPoint2> vkPath;
    CPathCell kGoal;
    ASSERT_EQ(kGrid.FindPath(PlanCentre(1, 1), PlanCentre(5, 1), vkPath, kGoal, PlanCentre(1, 1), 1.0f, 1.0f, -1.0f,
                             10.0f, true, false),
              CPathFind::STATUS_FOUND);
    EXPECT_EQ(vkPath.size() == 1, kCase.bShortcut) << "the shortcut is the target alone";
    EXPECT_EQ(vkPath.back(), PlanCentre(5, 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, PathGridLine,
                         testing::Values(CLineCase{"Trap", -1, true, true}, CLineCase{"Free", 0, true, true},
                                         CLineCase{"Taken", 1, true, false}, CLineCase{"UnderGround", 2, true, false},
                                         CLineCase{"ClosedDoor", 3, false, false}, CLineCase{"Wall", 4, false, false}),
                         CCaseName());

// The last cell of a ranged search found (status 1) for a character of the
// size towards a target of size 1; the goal cell is that cell.
CPathCell RangedSearchEnd(CPathFind& kGrid, const NiPoint2& kStart, const NiPoint2& kTarget, float fOwnSize,
                          float fRange, bool bSight)
{
    std::vector<NiPoint2> vkPath;
    CPathCell kGoal;
    EXPECT_EQ(kGrid.FindPath(kStart, kTarget, vkPath, kGoal, kStart, fOwnSize, 1.0f, fRange, 100.0f, bSight, true),
              CPathFind::STATUS_FOUND);
    if (vkPath.empty())
        return {};
    const CPathCell kEnd = kGrid.PlainCell(vkPath.back().x, vkPath.back().y);
    EXPECT_EQ(kGoal, kEnd);
    return kEnd;
}

// A range with the sight switch off makes every free cell of the square
// around the target a goal, even one behind a wall.
TEST(PathGridGoalMarks, WithoutSightTheRangeSquareIsTheGoalBehindWallsToo)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel({
        "............",
        ".......#....",
        ".......#....",
        ".......#....",
        ".......#....",
        ".......#....",
        "............",
    })));
    const NiPoint2 kStart = PlanCentre(0, 3), kTarget = PlanCentre(9, 3);
    for (const bool bSight : {false, true})
    {
        const CPathCell kEnd = RangedSearchEnd(kGrid, kStart, kTarget, 1.0f, 1.5f, bSight);
        if (!bSight)
        {
            EXPECT_EQ(kEnd, PlanCell(6, 3)) << "the first cell of the square on the way, left of the wall";
        }
        else
        {
            EXPECT_GT(kEnd.x, PlanCell(7, 0).x) << "beyond the wall, where the target can be seen";
            EXPECT_TRUE(kGrid.IsInRangeAndInSight(kGrid.CellToWorld(kEnd, 1.0f), kTarget, 1.5f, 1.0f, 1.0f));
        }
    }
}

// The goal cells of a ranged search must see the target in the searcher's
// own layer: for a middle-sized searcher the ring kept around a wall hides
// the target as the wall does.
TEST(PathGridGoalMarks, AMiddleSizedSearcherNeedsSightInItsOwnLayer)
{
    std::vector<std::string> vPlan(9, std::string(12, '.'));
    vPlan[4][6] = '#';
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(vPlan)));
    kGrid.RebuildSize15Layer();
    const CPathCell kEnd = RangedSearchEnd(kGrid, PlanCentre(1, 4), PlanCentre(9, 4), 1.5f, 2.5f, true);
    // From (5, 2), the first goal cell on the way in the size-1 layer, the
    // line to the target passes (6, 3): free ground, but in the ring around
    // the wall at (6, 4).
    EXPECT_NE(kEnd, PlanCell(5, 2));
    EXPECT_EQ(kEnd, PlanCell(7, 2)) << "its line passes (8, 3), beyond the ring";
    EXPECT_EQ(kGrid.GetCellBySize(kEnd.x, kEnd.y, 1.5f), 0);
}

// Records the debug lines instead of drawing them.
class CLineRecorder : public Thalk::CRenderer
{
public:
    bool DrawDebugLine(const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor) override
    {
        m_vkLines.push_back({kStart, kEnd, kColor});
        return true;
    }

    struct CLine
    {
        NiPoint3 kStart, kEnd;
        NiColorA kColor;
    };
    std::vector<CLine> m_vkLines;
};

using CColour = std::tuple<float, float, float, float>;
CColour Colour(const NiColorA& k)
{
    return {k.r, k.g, k.b, k.a};
}

TEST(PathGridDebug, TheGridIsDrawnAsSquaresColouredByTheirValuesOnlyWhileTimingIsOn)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel({"...", "...", "..."}))); // 6 x 6 cells
    kGrid.SetCell(2, 2, CPathFind::CELL_TAKEN);
    CLineRecorder kRenderer;
    const NiPoint3 kHero(1.0f, 2.0f, 0.0f);
    kGrid.DrawDebug(kRenderer, &kHero);
    EXPECT_TRUE(kRenderer.m_vkLines.empty());

    kGrid.SetTiming(true);
    kGrid.DrawDebug(kRenderer, &kHero);
    const std::vector<CLineRecorder::CLine>& vkLines = kRenderer.m_vkLines;
    ASSERT_GE(vkLines.size(), 36u);
    for (size_t i = 0; i < 36; ++i)
    {
        EXPECT_EQ(Colour(vkLines[i].kColor), CColour(0, 1, 0, 1));
        EXPECT_EQ(vkLines[i].kStart.z, 0.5f);
        EXPECT_NEAR(std::hypot(vkLines[i].kEnd.x - kHero.x, vkLines[i].kEnd.y - kHero.y), 15.0f, 1e-4f);
    }
    // The rest are squares of four lines each at height 0.5: count them by
    // side and colour.
    ASSERT_EQ((vkLines.size() - 36) % 4, 0u);
    std::map<std::pair<float, CColour>, int> kSquares;
    for (size_t i = 36; i < vkLines.size(); i += 4)
    {
        EXPECT_EQ(vkLines[i].kStart.z, 0.5f);
        const float fSide = std::fabs(vkLines[i].kEnd.x - vkLines[i].kStart.x);
        ++kSquares[{std::round(fSide * 10.0f) / 10.0f, Colour(vkLines[i].kColor)}];
    }
    const std::map<std::pair<float, CColour>, int> kExpected = {
        {{0.5f, {0, 0, 1, 1}}, 27}, // the blocked border at the cell centres
        {{0.5f, {1, 1, 0, 1}}, 1},  // the taken cell
        {{0.1f, {0, 1, 1, 1}}, 4},  // the four corners of the taken cell
        {{0.1f, {1, 0, 0, 1}}, 32}, // every corner touching the border
    };
    EXPECT_EQ(kSquares, kExpected);

    const size_t uiSquareLines = vkLines.size() - 36;
    kRenderer.m_vkLines.clear();
    kGrid.DrawDebug(kRenderer, nullptr);
    EXPECT_EQ(kRenderer.m_vkLines.size(), uiSquareLines) << "no hero, no circle";
}
} // namespace
