/*
 * Checks how CPathFind turns ground triangles into cells, keeps its layers for the sizes 1, 1.5
 * and 2 in step, and answers position and step queries. Each test builds its own grid from a text
 * plan or hand-made shapes, may change cells with SetCell, and reads the layers back, so nothing
 * carries over between tests. SetCell reaches all three layers, but the ring kept around walls for
 * size 1.5 comes from RebuildSize15Layer, which runs after BuildGrid. The bare numbers are cell
 * values: 0 free, 1 taken, 2 under ground, 3 a closed door and 4 a wall, which is also what reads
 * outside the grid give.
 */
#include "PathGridFixture.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace PathFindTest;
using Thalk::CPathFind;

namespace
{
TEST(PathGrid, BuildsOneCellPerFloorSquareWithABlockedBorder)
{
    const std::vector<std::string> vPlan = {
        "....#",
        "..#..",
        ".....",
    };
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(vPlan)));
    EXPECT_EQ(kGrid.GetMinCellX(), -1);
    EXPECT_EQ(kGrid.GetMinCellY(), -1);
    // Five plan columns take grid columns 1 to 5. Column 0 is blocked before them and columns 6
    // and 7 after them, hence three more than the plan; the rows work the same way.
    EXPECT_EQ(kGrid.GetWidth(), 5 + 3);
    EXPECT_EQ(kGrid.GetHeight(), 3 + 3);
    // The width of 8 is itself a power of two, yet a shift of 3 is not enough: the padded size has
    // to exceed the width, not just equal it.
    EXPECT_EQ(kGrid.GetShift(), 4) << "8 cells need 16";
    for (int i = 0; i < kGrid.GetWidth(); ++i)
    {
        for (int j = 0; j < kGrid.GetHeight(); ++j)
        {
            // Undoes the offset of PlanCell, so border cells get a plan index out of range and
            // must be tested before vPlan is indexed.
            const int c = i - 1, r = j - 1;
            const bool bFloor = r >= 0 && r < 3 && c >= 0 && c < 5 && vPlan[r][c] == '.';
            EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.0f), bFloor ? 0 : 4) << i << "," << j;
            EXPECT_EQ(kGrid.GetBaseCell(i, j), bFloor ? 0 : 4) << i << "," << j;
        }
    }
    // The bounds are the extent of the ground's vertices in world units, without the blocked
    // border: the grid starts at cell -1, but the minimum here is 0.
    NiPoint2 kMin, kMax;
    kGrid.GetBounds(kMin, kMax);
    EXPECT_EQ(kMin, NiPoint2(0.0f, 0.0f));
    EXPECT_EQ(kMax, NiPoint2(2.5f, 1.5f));
}

struct CTriangleCase
{
    const char* pcName;
    NiPoint3 kP, kQ, kR;
    bool bFrees;
};

class PathGridTriangle : public testing::TestWithParam<CTriangleCase>
{
};

// The hypotenuse is found by its length and not by the order of the vertices, and its midpoint
// picks the cell. For (1, 1) to (1.5, 1.5) the midpoint is (1.25, 1.25): column 1.25 / 0.5 = 2.5,
// so 2, less the grid minimum of -1, gives 3.
TEST_P(PathGridTriangle, FreesTheCellOfItsHypotenuseMidpointOnlyOnTheLattice)
{
    const CTriangleCase& kCase = GetParam();
    NiNodePtr spLevel = new NiNode;
    // The last two vertices belong to no triangle. They fix the extent at 0 to 3, so every case
    // gets the same grid and the freed cell is (3, 3) whatever the triangle's own extent.
    spLevel->AttachChild(MakeShape({kCase.kP, kCase.kQ, kCase.kR, {0, 0, 0}, {3, 3, 0}}, {{0, 1, 2}}, "Base_Ground"));
    spLevel->Update(0.0f);
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(spLevel));
    // Counting over the whole grid also catches a triangle that frees a cell other than the
    // expected one.
    int iFree = 0;
    for (int i = 0; i < kGrid.GetWidth(); ++i)
        for (int j = 0; j < kGrid.GetHeight(); ++j)
            iFree += kGrid.GetCellBySize(i, j, 1.0f) == 0;
    EXPECT_EQ(iFree, kCase.bFrees ? 1 : 0);
    if (kCase.bFrees)
    {
        EXPECT_EQ(kGrid.GetCellBySize(3, 3, 1.0f), 0) << "the cell of (1.25, 1.25)";
    }
}

// Corners 0.04 off the lattice or the ground height still count, and 0.06 is too far, in each of
// x, y and z. EdgesTooShort has corners that are all within that tolerance, but one edge is only
// 0.04 long, so it is no half of a floor cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathGridTriangle,
    testing::Values(CTriangleCase{"OnLattice", {1, 1, 0}, {1.5f, 1, 0}, {1.5f, 1.5f, 0}, true},
                    CTriangleCase{"HypotenuseFirstToSecond", {1.5f, 1.5f, 0}, {1, 1, 0}, {1.5f, 1, 0}, true},
                    CTriangleCase{"WithinTolerance", {1.04f, 0.96f, 0.04f}, {1.54f, 0.96f, 0}, {1.54f, 1.46f, 0}, true},
                    CTriangleCase{"OffLatticeInX", {1.06f, 1, 0}, {1.5f, 1, 0}, {1.5f, 1.5f, 0}, false},
                    CTriangleCase{"OffLatticeInY", {1, 1, 0}, {1.5f, 1, 0}, {1.5f, 1.56f, 0}, false},
                    CTriangleCase{"AboveTheGround", {1, 1, 0}, {1.5f, 1, 0.06f}, {1.5f, 1.5f, 0}, false},
                    CTriangleCase{"EdgesTooShort", {1, 1, 0}, {1.5f, 1, 0}, {1.5f, 1.04f, 0}, false}),
    CCaseName());

TEST(PathGrid, MiddleSizedCharactersKeepOneCellFromEveryWall)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel({
        ".......",
        ".......",
        ".......",
        "...#...",
        ".......",
        ".......",
        ".......",
    })));
    kGrid.RebuildSize15Layer();
    const Thalk::CPathCell kWall = PlanCell(3, 3);
    // Cells 1 to 7 are the whole plan. Its outermost cells touch the blocked border and so read as
    // wall for this size, just like the ring of 3 to 5 around the wall at (4, 4).
    for (int i = 1; i <= 7; ++i)
    {
        for (int j = 1; j <= 7; ++j)
        {
            const bool bTouches = std::abs(i - kWall.x) <= 1 && std::abs(j - kWall.y) <= 1;
            const bool bBorder = i == 1 || j == 1 || i == 7 || j == 7;
            EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.5f), bTouches || bBorder ? 4 : 0) << i << "," << j;
        }
    }
    // Size 1 is not affected.
    EXPECT_EQ(kGrid.GetCellBySize(kWall.x + 1, kWall.y + 1, 1.0f), 0);
    // Freeing a cell frees only that cell of the middle layer: the ring stays.
    kGrid.SetCell(kWall.x, kWall.y, 0);
    EXPECT_EQ(kGrid.GetCellBySize(kWall.x, kWall.y, 1.5f), 0);
    EXPECT_EQ(kGrid.GetCellBySize(kWall.x + 1, kWall.y, 1.5f), 4);
}

TEST(PathGrid, ASize2CornerIsFreeOnlyWhenTheFourCellsAroundItAre)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(std::vector<std::string>(6, "......"))));
    const int i = 3, j = 3;
    // Corner (a, b) is shared by the cells (a-1, b-1), (a, b-1), (a-1, b), (a, b).
    EXPECT_EQ(kGrid.GetCellBySize(i, j, 2.0f), 0);
    // Taking cell (3, 3) must mark the corners (3, 3), (4, 3), (3, 4) and (4, 4). Corner (2, 3)
    // touches only columns 1 and 2, so it stays free.
    kGrid.SetCell(i, j, 1);
    for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}})
        EXPECT_EQ(kGrid.GetCellBySize(a, b, 2.0f), 1) << a << "," << b;
    EXPECT_EQ(kGrid.GetCellBySize(i - 1, j, 2.0f), 0);

    // A neighbour taken too: freeing the first frees only the corners the
    // neighbour does not share.
    kGrid.SetCell(i + 1, j, 1);
    // With (4, 3) still taken, corners (4, 3) and (4, 4) must keep their mark. Freeing a cell
    // therefore has to look at all four cells around each corner and not simply clear them.
    kGrid.SetCell(i, j, 0);
    EXPECT_EQ(kGrid.GetCellBySize(i, j, 2.0f), 0);
    EXPECT_EQ(kGrid.GetCellBySize(i, j + 1, 2.0f), 0);
    EXPECT_EQ(kGrid.GetCellBySize(i + 1, j, 2.0f), 1);
    EXPECT_EQ(kGrid.GetCellBySize(i + 1, j + 1, 2.0f), 1);

    // A door closes over a cell and opens again.
    kGrid.SetCell(i + 1, j, 0);
    kGrid.SetCell(i, j, 3);
    EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.0f), 3);
    // RebuildSize15Layer is not called in this test: SetCell itself writes the cell into the
    // middle layer.
    EXPECT_EQ(kGrid.GetCellBySize(i, j, 1.5f), 3);
    for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}})
        EXPECT_EQ(kGrid.GetCellBySize(a, b, 2.0f), 3);
    kGrid.SetCell(i, j, 0);
    for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}})
        EXPECT_EQ(kGrid.GetCellBySize(a, b, 2.0f), 0);
    // Beside the blocked border the corners stay blocked.
    EXPECT_EQ(kGrid.GetCellBySize(1, 1, 2.0f), 4);
    // Corner (2, 2) joins the cells 1 and 2 in both directions, which are all floor, while corner
    // (1, 1) also touches row and column 0.
    EXPECT_EQ(kGrid.GetCellBySize(2, 2, 2.0f), 0);
}

TEST(PathGrid, OutsideTheGridEveryLayerReadsBlockedAndWritesAreLost)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(std::vector<std::string>(3, "..."))));
    for (float fSize : {1.0f, 1.5f, 2.0f})
    {
        for (auto [i, j] : {std::pair{-1, 2}, {2, -1}, {kGrid.GetWidth(), 2}, {2, kGrid.GetHeight()}, {1000, 0}})
        {
            // Writing free first shows that the write is dropped and that the 4 read next is not a
            // stored value.
            kGrid.SetCell(i, j, 0);
            EXPECT_EQ(kGrid.GetCellBySize(i, j, fSize), 4) << i << "," << j;
        }
    }
    EXPECT_EQ(kGrid.GetCellBySize(2, 2, 1.2f), 4) << "only the three size classes have layers";
    // The position is in grid cells, not world units: 2.9 lies in cell 2. As a world coordinate it
    // would be cell 6, already outside this grid of width 6.
    EXPECT_EQ(kGrid.GetCellAtCellPosition(2.9f, 2.9f, 1.0f), 0);
    // NaN fails every ordered comparison and 3e38 does not fit an int, so both have to be caught
    // before the conversion to a cell index.
    EXPECT_EQ(kGrid.GetCellAtCellPosition(std::numeric_limits<float>::quiet_NaN(), 2.0f, 1.0f), 4);
    EXPECT_EQ(kGrid.GetCellAtCellPosition(3e38f, 2.0f, 1.0f), 4);
}

TEST(PathGrid, UnderGroundCellsBlockWalkingButNotSightAndNavCellsNeedNoLattice)
{
    const std::vector<std::string> vPlan = {".....", ".....", "#####", ".....", "....."};
    for (const bool bTunnel : {false, true})
    {
        NiNodePtr spScene = new NiNode;
        NiNodePtr spLevel = MakeLevel(vPlan);
        spScene->AttachChild(spLevel);
        // Beside the level: a tunnel under the wall row, and a walkway whose
        // corners lie off the lattice below the plan.
        if (bTunnel)
            spScene->AttachChild(MakeFloor({"", "", "....."}, '.', "UnderGround"));
        spScene->AttachChild(
            MakeShape({{0.1f, -0.9f, 0.3f}, {0.6f, -0.9f, 0.3f}, {0.6f, -0.4f, 0.3f}}, {{0, 1, 2}}, "UnderGroundNav"));
        spScene->Update(0.0f);

        CPathFind kGrid;
        // BuildGrid gets only the level node, yet it must find the under-ground shapes, which are
        // its siblings. They have to hang under the same parent, with the scene updated, before
        // the build.
        ASSERT_TRUE(kGrid.BuildGrid(spLevel));
        const Thalk::CPathCell kWall = PlanCell(2, 2);
        EXPECT_EQ(kGrid.GetCellBySize(kWall.x, kWall.y, 1.0f), bTunnel ? 2 : 4);
        EXPECT_TRUE(kGrid.IsStepBlocked(PlanCentre(2, 1), PlanCentre(2, 2), 1.0f));
        // The points are 2.0 apart, well within the range of 10, so only sight decides the result.
        EXPECT_EQ(kGrid.IsInRangeAndInSight(PlanCentre(2, 0), PlanCentre(2, 4), 10.0f, 1.0f, 1.0f), bTunnel)
            << "sight passes over the tunnel, not through the wall";
        // The walkway's hypotenuse midpoint (0.35, -0.65) is clamped into row 0.
        EXPECT_EQ(kGrid.GetCellBySize(1, 0, 1.0f), 0);
    }
}

TEST(PathGrid, RefusesGroundsItCannotHold)
{
    CPathFind kGrid;
    EXPECT_FALSE(kGrid.BuildGrid(nullptr));
    NiNodePtr spEmpty = new NiNode;
    EXPECT_FALSE(kGrid.BuildGrid(spEmpty)) << "no vertex";

    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The last point is an ordinary coordinate, but at 0.5 per cell it asks for some 1,200
    // columns, which is more than the grid accepts. A refused build leaves the grid unbuilt, with
    // its cells reading blocked.
    for (const NiPoint3& kFar : {NiPoint3(1e9f, 0, 0), NiPoint3(0, -1e30f, 0), NiPoint3(600.0f, 0, 0)})
    {
        NiNodePtr spLevel = new NiNode;
        spLevel->AttachChild(MakeShape({{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, kFar}, {{0, 1, 2}}, "Base_Ground"));
        spLevel->Update(0.0f);
        EXPECT_FALSE(kGrid.BuildGrid(spLevel)) << kFar.x << "," << kFar.y;
        EXPECT_FALSE(kGrid.IsBuilt());
        EXPECT_EQ(kGrid.GetCellBySize(1, 1, 1.0f), 4);
    }

    // Vertices that are not numbers are left out; the rest of the ground stands.
    NiNodePtr spLevel = new NiNode;
    // One bad coordinate drops the whole vertex: had (2, 2, NaN) counted for the extent, the width
    // would be 7 instead of 4. The second triangle uses dropped vertices and is skipped, while the
    // first still frees cell (1, 1).
    spLevel->AttachChild(MakeShape({{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {fNaN, 1, 0}, {2, 2, fNaN}},
                                   {{0, 1, 2}, {2, 3, 4}}, "Base_Ground"));
    spLevel->Update(0.0f);
    ASSERT_TRUE(kGrid.BuildGrid(spLevel));
    EXPECT_EQ(kGrid.GetWidth(), 4);
    EXPECT_EQ(kGrid.GetCellBySize(1, 1, 1.0f), 0);
}

TEST(PathGrid, ClearingOccupiedCellsFreesTakenCellsOnly)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(std::vector<std::string>(4, "...."))));
    kGrid.SetCell(2, 2, 1);
    kGrid.SetCell(3, 2, 1);
    kGrid.SetCell(2, 3, 3);
    kGrid.SetCell(3, 3, -1);
    // Only the value 1 is cleared, so neither the door's 3 nor the negative value may be lost.
    // Corner (3, 2) lies between the two taken cells and has to be freed along with them.
    kGrid.ClearOccupiedCells();
    EXPECT_EQ(kGrid.GetCellBySize(2, 2, 1.0f), 0);
    EXPECT_EQ(kGrid.GetCellBySize(3, 2, 1.0f), 0);
    EXPECT_EQ(kGrid.GetCellBySize(3, 2, 2.0f), 0);
    EXPECT_EQ(kGrid.GetCellBySize(2, 3, 1.0f), 3);
    EXPECT_EQ(kGrid.GetCellBySize(3, 3, 1.0f), -1);
}

TEST(PathGrid, PositionHelpersFindTheNearestFreeCell)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel({
        "........",
        "........",
        "...###..",
        "...###..",
        "...###..",
        "........",
    })));
    // The centre of the block moves to the free cell nearest the reference.
    NiPoint3 kPosition(PlanCentre(4, 3).x, PlanCentre(4, 3).y, 7.0f);
    const NiPoint2 kRef = PlanCentre(7, 3);
    // The reference only chooses among the free cells closest to the position. All eight
    // neighbours of (4, 3) are wall; of the cells two away, (6, 3) is nearest to (7, 3). The
    // reference's own cell is free too, but it is three away. The height is kept.
    ASSERT_TRUE(kGrid.MoveToFreeCell(kPosition, {kRef.x, kRef.y, 0.0f}, 1.0f));
    EXPECT_EQ(kPosition.x, PlanCentre(6, 3).x);
    EXPECT_EQ(kPosition.y, PlanCentre(6, 3).y);
    EXPECT_EQ(kPosition.z, 7.0f);

    // A position that is already free succeeds without moving.
    NiPoint3 kFree(PlanCentre(0, 0).x, PlanCentre(0, 0).y, 0.0f);
    EXPECT_TRUE(kGrid.MoveToFreeCell(kFree, {}, 1.0f));
    EXPECT_EQ(kFree.x, PlanCentre(0, 0).x);

    float fX = 1.3f, fY = 0.6f;
    EXPECT_TRUE(kGrid.SnapToCell(fX, fY, 1.0f));
    // Size 1 snaps to the centre of the cell holding the point: 1.3 lies in 1.0 to 1.5, giving
    // 1.25. Size 2 snaps to the nearest lattice corner: 1.3 / 0.5 = 2.6 rounds to 3, giving 1.5.
    EXPECT_EQ(fX, 1.25f);
    EXPECT_EQ(fY, 0.75f);
    fX = 1.3f, fY = 0.6f;
    EXPECT_TRUE(kGrid.SnapToCell(fX, fY, 2.0f));
    EXPECT_EQ(fX, 1.5f);
    EXPECT_EQ(fY, 0.5f);
    fX = std::numeric_limits<float>::infinity(), fY = 0.6f;
    // On failure the coordinates are left as they were.
    EXPECT_FALSE(kGrid.SnapToCell(fX, fY, 1.0f));
    EXPECT_TRUE(std::isinf(fX));

    // A walled-in position with no floor around it at all stays where it is.
    CPathFind kWalled;
    // The build succeeds without any floor because MakeFloor still adds the two vertices of its
    // Extent shape, which give the grid its size.
    ASSERT_TRUE(kWalled.BuildGrid(MakeLevel({"###", "###"})));
    NiPoint3 kStuck(0.75f, 0.25f, 0.0f);
    EXPECT_FALSE(kWalled.MoveToFreeCell(kStuck, {}, 1.0f));
    EXPECT_EQ(kStuck.x, 0.75f);
}

TEST(PathGrid, AFreeCellNearAPointOffTheGridIsOneOfItsCells)
{
    // The plan's cells lie in [0, 4) x [0, 3) world units.
    const std::vector<std::string> vPlan(6, "........");
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel(vPlan)));
    struct CCase
    {
        float m_fX, m_fY;
    };
    // Beyond 2^24 adding one changes nothing: a search in float steps never ended there.
    for (const CCase& k : {CCase{1e30f, 1e30f}, CCase{-1e30f, 1.0f}, CCase{5000.0f, -5000.0f}, CCase{-5000.0f, 2.0f},
                           CCase{3.0e7f, 1.5f}, CCase{30.0f, 1.0f}})
    {
        ::Test::CCaptureLog kLog;
        const NiPoint3 kFound = kGrid.FindFreeCellNear({k.m_fX, k.m_fY, 2.0f});
        const Thalk::CPathCell kCell = kGrid.PlainCell(kFound.x, kFound.y);
        EXPECT_TRUE(kCell.x >= 0 && kCell.y >= 0 && kCell.x < kGrid.GetWidth() && kCell.y < kGrid.GetHeight())
            << k.m_fX << " " << k.m_fY;
        EXPECT_EQ(kGrid.GetBaseCell(kCell.x, kCell.y), CPathFind::CELL_FREE) << k.m_fX << " " << k.m_fY;
        EXPECT_EQ(kFound.z, 2.0f);
        // Each search may report the misplaced point at most once, however far away it lies.
        std::size_t uiTold = 0;
        for (const std::string& strText : kLog.m_output.Texts())
            uiTold += strText.find("lies off the grid, placed from") != std::string::npos;
        EXPECT_LE(uiTold, 1u);
    }
    // A point on the grid is searched from where it is.
    const NiPoint2 kOn = PlanCentre(3, 2);
    const NiPoint3 kFound = kGrid.FindFreeCellNear({kOn.x, kOn.y, 0.0f});
    // The result is the low corner of the free cell and not its centre: (1.75, 1.25) gives (1.5,
    // 1.0), which PlainCell still maps to the same cell.
    EXPECT_EQ(kFound.x, kOn.x - 0.25f);
    EXPECT_EQ(kFound.y, kOn.y - 0.25f);
}

TEST(PathGrid, StepsAreBlockedByWallsAndByCutCorners)
{
    CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(MakeLevel({
        "....",
        ".#..",
        "....",
    })));
    EXPECT_FALSE(kGrid.IsStepBlocked(PlanCentre(0, 0), PlanCentre(1, 0), 1.0f));
    EXPECT_TRUE(kGrid.IsStepBlocked(PlanCentre(0, 1), PlanCentre(1, 1), 1.0f));
    EXPECT_TRUE(kGrid.IsStepBlocked(PlanCentre(0, 0), PlanCentre(1, 1), 1.0f));
    // Both ends of this diagonal are free; it is blocked because one of the two cells it squeezes
    // between, (1, 1), is the wall.
    EXPECT_TRUE(kGrid.IsStepBlocked(PlanCentre(1, 0), PlanCentre(2, 1), 1.0f)) << "the corner beside it is the wall";
    EXPECT_FALSE(kGrid.IsStepBlocked(PlanCentre(2, 0), PlanCentre(3, 1), 1.0f));
    EXPECT_FALSE(kGrid.IsStepBlocked({0.3f, 0.3f}, {0.4f, 0.4f}, 1.0f)) << "within one cell";

    // With start and end the same, the answer is true even though a radius of 5 would take in
    // walls.
    EXPECT_TRUE(kGrid.IsAreaClearOfWalls(PlanCentre(3, 1), PlanCentre(3, 1), 5.0f));
    // Both cells are free and the radius is zero, so the area must include the cells around them.
    EXPECT_FALSE(kGrid.IsAreaClearOfWalls(PlanCentre(3, 1), PlanCentre(2, 1), 0.0f)) << "the border is a wall";
    CPathFind kOpen;
    ASSERT_TRUE(kOpen.BuildGrid(MakeLevel(std::vector<std::string>(7, "......."))));
    EXPECT_TRUE(kOpen.IsAreaClearOfWalls(PlanCentre(3, 3), PlanCentre(4, 3), 1.5f));
    EXPECT_FALSE(kOpen.IsAreaClearOfWalls(PlanCentre(3, 3), PlanCentre(4, 3), 3.0f));
}
} // namespace
