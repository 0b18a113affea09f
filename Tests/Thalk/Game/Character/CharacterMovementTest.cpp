/*
 * Drives single characters across a path grid and checks how commands become paths, turns, steps
 * and turn-log lines. A test puts a grid in the running match, gives a character a command, lets
 * Step() make the path request, then has FollowPath and PhysicStep carry the position forward;
 * WalkStep does these three in that order. Most tests use an open plan with cells 0.5 wide, so
 * expected distances can be counted in cells, while the Demo_Tokyo tests walk a shipped level.
 * Searches are counted through the start of turn-log lines, so the log's exact wording is part of
 * what is checked. The match owns the grid, and a test that starts a second match must load the
 * grid again.
 */
#include "CharacterFixture.h"

#include "../PathFind/PathGridFixture.h"
#include "ModelBuilder.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using CharacterTest::PROJECT;
using CharacterTest::THIEF_KFM;
using CharacterTest::THIEF_NIF;
using PathFindTest::PlanCentre;
using Thalk::CCharacter;
using Thalk::CCommandInfos;

// Lifts a plan point to the floor (z = 0) with an offset in world units. Cells are 0.5 wide, so an
// offset of 0.2 from a centre stays in the cell and 0.3 lands in the next one.
NiPoint3 At(const NiPoint2& k, float fDx = 0.0f, float fDy = 0.0f)
{
    return NiPoint3(k.x + fDx, k.y + fDy, 0.0f);
}

// A match on an open floor of 24 x 8 cells with one pillar.
class CharacterMovement : public CharacterTest::CCharacterFixture
{
protected:
    // The base constructor has already started the match with its preparation over, so the grid
    // can be handed to m_pMatch here.
    CharacterMovement()
    {
        const std::vector<std::string> vPlan(8, std::string(24, '.'));
        m_spLevel = PathFindTest::MakeLevel(vPlan);
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        // The raw pointer has to be taken before the move below, which leaves pGrid null.
        m_pGrid = pGrid.get();
        m_pMatch->SetPathFind(std::move(pGrid));
    }

    // The kind is set after the actor exists, so creation itself runs with the class's default
    // kind. Returns null when the creation failed; the tests assert on that before they use the
    // character.
    CCharacter* CreateWalker(const std::string& strModel, const NiPoint3& kPosition, int32_t iKind)
    {
        CCharacter* pCharacter = Create(strModel, kPosition);
        if (pCharacter)
            pCharacter->SetKind(iKind);
        return pCharacter;
    }

    // The size-1 value of the grid cell under a position.
    int32_t CellAt(const NiPoint3& kPosition) const
    {
        // The position is mapped to cell indices first, then the value is read for size 1.0. The
        // tests compare it with CELL_FREE and CELL_TAKEN to see whether a walker has marked the
        // place where it stands.
        const Thalk::CPathCell kCell = m_pGrid->PlainCell(kPosition.x, kPosition.y);
        return m_pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f);
    }

    NiNodePtr m_spLevel;
    // Not owned: the match holds the grid, so this pointer is valid until ReleaseMatch, which the
    // base destructor calls after this class's members are gone.
    Thalk::CPathFind* m_pGrid = nullptr;
};

// The target is 0.3 off on both axes, about 0.42 away. It lies in the diagonal neighbour cell, yet
// the request answers with PATH CLEAR, keeps the goal on the character's own cell and sets the
// target directly as the next waypoint.
TEST_F(CharacterMovement, ADestinationWithinReachIsNotSearched)
{
    const NiPoint3 kStart = At(PlanCentre(4, 4));
    CCharacter* pThief = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    ASSERT_NE(pThief, nullptr);
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(4, 4), 0.3f, 0.3f)));
    Step();
    EXPECT_EQ(CountTurnLog("CCharacter::FindPath PATH CLEAR"), 1);
    // CountTurnLog compares line starts, so a search line is looked for both with an empty name
    // (two spaces) and with the name Thief.
    EXPECT_EQ(CountTurnLog("CCharacter::FindPath  (0) PAS FX") + CountTurnLog("CCharacter::FindPath Thief (0) PAS FX"),
              0);
    EXPECT_TRUE(pThief->GetPath().empty());
    EXPECT_EQ(pThief->GetGoalCell(), m_pGrid->PlainCell(kStart.x, kStart.y));
    EXPECT_EQ(pThief->GetNextWaypoint(), At(PlanCentre(4, 4), 0.3f, 0.3f)) << "it still walks there";
}

// Only a first waypoint that lies back from the way onward is dropped. Whatever is dropped, the
// destination stays the last point of the searched list.
TEST_F(CharacterMovement, AFirstWaypointBehindTheCharacterIsSkipped)
{
    const NiPoint3 kStart = At(PlanCentre(4, 3), 0.2f);
    CCharacter* pWalker = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    ASSERT_NE(pWalker, nullptr);
    // The walker stands 0.2 to the right of the centre of (4, 3). In "behind" the first point is
    // 0.2 back and the second 0.3 ahead, so the first goes. In "aside" the two lie at (-0.2, 0.5)
    // and (0.3, 0.5), less than a right angle apart, so both stay. A lone waypoint is kept even
    // behind, as there is no other to go to.
    const struct
    {
        const char* m_szCase;
        std::vector<NiPoint2> m_vkSearched;
        std::vector<NiPoint2> m_vkFollowed;
    } akCases[] = {
        {"behind", {PlanCentre(4, 3), PlanCentre(5, 3), PlanCentre(6, 3)}, {PlanCentre(5, 3), PlanCentre(6, 3)}},
        {"ahead", {PlanCentre(5, 3), PlanCentre(6, 3)}, {PlanCentre(5, 3), PlanCentre(6, 3)}},
        {"aside", {PlanCentre(4, 4), PlanCentre(5, 4)}, {PlanCentre(4, 4), PlanCentre(5, 4)}},
        {"one waypoint behind", {PlanCentre(3, 3)}, {PlanCentre(3, 3)}},
    };
    for (const auto& kCase : akCases)
    {
        // No step runs between the cases, so the walker stays at its start and each adopted path
        // simply replaces the one before. A partial result is followed like any other.
        InStep([&] { pWalker->AdoptSearchedPath(Thalk::CPathFind::STATUS_PARTIAL, kCase.m_vkSearched); });
        EXPECT_EQ(pWalker->GetPath(), kCase.m_vkFollowed) << kCase.m_szCase;
        EXPECT_EQ(pWalker->GetNextWaypoint(), At(kCase.m_vkFollowed.front())) << kCase.m_szCase;
        EXPECT_EQ(pWalker->GetDestination(), At(kCase.m_vkSearched.back())) << kCase.m_szCase;
    }
}

TEST_F(CharacterMovement, WithoutAPathTheCharacterStopsWhereItStands)
{
    const NiPoint3 kStart = At(PlanCentre(4, 3));
    CCharacter* pWalker = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    ASSERT_NE(pWalker, nullptr);
    Command(*pWalker, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(9, 3))));
    // A waypoint is passed along with STATUS_NONE to show that the status decides: the point is
    // ignored, the command dropped, and both the next waypoint and the destination fall back to
    // where the character stands.
    InStep([&] { pWalker->AdoptSearchedPath(Thalk::CPathFind::STATUS_NONE, {PlanCentre(5, 3)}); });
    EXPECT_TRUE(pWalker->GetPath().empty());
    EXPECT_EQ(pWalker->GetNextWaypoint(), kStart);
    EXPECT_EQ(pWalker->GetDestination(), kStart);
    EXPECT_TRUE(pWalker->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::FindPath-3) Thief 0"), 1);

    // An empty result stops it without dropping a command.
    Command(*pWalker, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(9, 3))));
    InStep([&] { pWalker->AdoptSearchedPath(Thalk::CPathFind::STATUS_FOUND, {}); });
    EXPECT_EQ(pWalker->GetCurrentCommand().m_iKind, Thalk::COMMAND_MOVING);
    // The log was not cleared in between, so the one line is still that of the STATUS_NONE result
    // above.
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::FindPath-3)"), 1);
}

// Taking the LimitSight key out of the data leaves the limit at -1. The request is still logged
// with its numbers, but the hero then loses its command and its fast run and stays in place. The
// log tag is FindPath-2 here, against FindPath-3 for a search that found no path.
TEST_F(CharacterMovement, AHeroWithoutSightLimitRefusesEveryPath)
{
    CCharacter* pHero =
        CreateWithData(CharacterTest::ThiefDataWith("LimitSight", ""), At(PlanCentre(2, 3)), Thalk::KIND_HERO);
    ASSERT_NE(pHero, nullptr);
    ASSERT_EQ(pHero->GetLimitSight(), -1.0f);
    // Switched on so that the refusal can be seen to switch it off.
    pHero->SetFastRun(true);
    Command(*pHero, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(6, 3))));
    Step();
    EXPECT_TRUE(pHero->GetPath().empty());
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty());
    EXPECT_FALSE(pHero->IsFastRun());
    ASSERT_EQ(CountTurnLog("SetCurrentCommand (CCharacter::FindPath-2)  Thief (0) "), 1);
    // The four numbers begin with the size of 1.5 and end with the sight limit, here -1.
    EXPECT_EQ(CountTurnLog("CCharacter::FindPath Thief (0) PAS FX : 1.500000 1.000000 1.000000 -1.000000"), 1);
    EXPECT_EQ(pHero->GetNextWaypoint(), pHero->GetPosition());
    EXPECT_EQ(pHero->GetDestination(), pHero->GetPosition());

    // With a sight limit of 20 the same path is followed.
    CCharacter* pThief = CreateWalker(THIEF_KFM, At(PlanCentre(2, 5)), Thalk::KIND_HERO);
    ASSERT_NE(pThief, nullptr);
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(6, 5))));
    Step();
    EXPECT_FALSE(pThief->GetPath().empty());
    EXPECT_EQ(pThief->GetCurrentCommand().m_iKind, Thalk::COMMAND_MOVING);
}

TEST_F(CharacterMovement, NoPathIsRequestedBeforeThePreparationEndsOrForOtherKinds)
{
    CCharacter* pMonster = CreateWalker(THIEF_KFM, At(PlanCentre(2, 3)), Thalk::KIND_MONSTER);
    CCharacter* pPlain = CreateWalker(THIEF_KFM, At(PlanCentre(2, 5)), Thalk::KIND_CHARACTER);
    ASSERT_TRUE(pMonster && pPlain);
    // Zero still counts as preparation: requests start once the time left is below zero, as the
    // -0.05 further down shows.
    m_pMatch->SetPreparationTimeLeft(0.0f);
    Command(*pMonster, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(10, 3))));
    Command(*pPlain, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(10, 5))));
    Step();
    EXPECT_TRUE(pMonster->GetPath().empty());
    m_pMatch->SetPreparationTimeLeft(-0.05f);
    // No new command is given. The monster's waiting command gets its path at the first step after
    // the preparation, while the plain character's command still gets none.
    Step();
    EXPECT_FALSE(pMonster->GetPath().empty());
    EXPECT_TRUE(pPlain->GetPath().empty());
    // Both characters are logged as Thief (0), so a count of one covers the two of them: the
    // monster's search and nothing from the plain one.
    EXPECT_EQ(CountTurnLog("CCharacter::FindPath Thief (0) PAS FX"), 1);
}

// A dead character, and every character once the round is over, loses its
// path and its commands at the next step, without the in-step report.
TEST_F(CharacterMovement, DeathAndTheRoundsEndClearThePathAndTheCommands)
{
    // Each pass makes its own walker at the same place and first gets it a real path, so that
    // there is something to clear.
    for (const bool bRoundOver : {false, true})
    {
        SCOPED_TRACE(bRoundOver ? "round over" : "dead");
        CCharacter* pWalker = CreateWalker(THIEF_KFM, At(PlanCentre(2, 4)), Thalk::KIND_MONSTER);
        ASSERT_NE(pWalker, nullptr);
        Command(*pWalker, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(16, 4))));
        Step();
        ASSERT_FALSE(pWalker->GetPath().empty());
        if (bRoundOver)
            m_pMatch->SetRoundOver(true);
        else
            pWalker->SetLife(0.0f);
        Step();
        EXPECT_TRUE(pWalker->GetPath().empty());
        EXPECT_TRUE(pWalker->GetCurrentCommand().IsEmpty());
        EXPECT_TRUE(pWalker->GetPreviousCommand().IsEmpty());
        // Commands have to be changed while the game is stepping, or this report is logged. The
        // clearing happens inside Step(), so it must stay silent.
        EXPECT_FALSE(m_game.LogHas("command infos should be changed in step"));
        // The flag belongs to the match, not to the walker, so it is put back before the pass
        // ends.
        m_pMatch->SetRoundOver(false);
        ReleaseCharacter(pWalker);
    }
}

// Only Step() runs here and no FollowPath, so the hunter does not walk and the count of searches
// depends on its command and on the path it holds.
TEST_F(CharacterMovement, APathIsKeptUntilItsCommandChangesOrItsEndLiesFarFromTheTarget)
{
    CCharacter* pHunter = CreateWalker(THIEF_KFM, At(PlanCentre(2, 4)), Thalk::KIND_MONSTER);
    CCharacter* pPrey = CreateWalker(THIEF_KFM, At(PlanCentre(16, 4)), Thalk::KIND_MONSTER);
    ASSERT_TRUE(pHunter && pPrey);
    Command(*pHunter, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(16, 4))));
    Step();
    ASSERT_FALSE(pHunter->GetPath().empty());
    // Counts the search lines of both characters, as they share the name and the id 0. The prey
    // gets no command and so adds none.
    const auto Searches = [&] { return CountTurnLog("CCharacter::FindPath Thief (0) PAS FX"); };
    ASSERT_EQ(Searches(), 1);
    Step();
    EXPECT_EQ(Searches(), 1) << "the same command and a path: kept";

    // An attack on a target out of range searches every step.
    Command(*pHunter, CCommandInfos(Thalk::COMMAND_ATTACKING, pPrey));
    Step();
    Step();
    EXPECT_EQ(Searches(), 3);

    // A walk whose path ends more than 1.0 from its target is searched again.
    Command(*pHunter, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(16, 4))));
    Step();
    ASSERT_EQ(Searches(), 4);
    InStep(
        [&] {
            // Swaps the path under an unchanged command. It ends at column 13 against a target at
            // column 16, three cells or 1.5 away, which is over the limit of 1.0.
            pHunter->AdoptSearchedPath(Thalk::CPathFind::STATUS_PARTIAL, {PlanCentre(3, 4), PlanCentre(13, 4)});
        });
    Step();
    EXPECT_EQ(Searches(), 5) << "1.5 between the path's end and the target";
    InStep(
        [&] {
            // Ends one cell, 0.5, short of the target. That is within the limit, so the next step
            // keeps it.
            pHunter->AdoptSearchedPath(Thalk::CPathFind::STATUS_PARTIAL, {PlanCentre(3, 4), PlanCentre(15, 4)});
        });
    Step();
    EXPECT_EQ(Searches(), 5) << "0.5 between them";
}

TEST_F(CharacterMovement, AStepIntoABlockedCellIsRefusedAndThePathSearchedAgain)
{
    // At the right edge of its cell: the first step of 0.15 enters the next cell.
    const NiPoint3 kStart = At(PlanCentre(2, 4), 0.2f);
    CCharacter* pWalker = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    ASSERT_NE(pWalker, nullptr);
    Command(*pWalker, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(10, 4))));
    Step();
    ASSERT_EQ(pWalker->GetNextWaypoint(), At(PlanCentre(3, 4)));
    const Thalk::CPathCell kAhead = m_pGrid->PlainCell(PlanCentre(3, 4).x, PlanCentre(3, 4).y);
    // Blocked after the path was laid, so the path still leads through this cell. The assertion
    // below checks that the size 1.5 layer, the walker's own size, sees the change without a
    // rebuild.
    m_pGrid->SetCell(kAhead.x, kAhead.y, Thalk::CPathFind::CELL_BLOCKED);
    ASSERT_EQ(m_pGrid->GetCellBySize(kAhead.x, kAhead.y, 1.5f), Thalk::CPathFind::CELL_BLOCKED);

    // FollowPath is called without Step(), unlike in WalkStep: a path request in between would
    // deal with the blocked flag before the test can look at it.
    InStep([&] { pWalker->FollowPath(50.0f); });
    pWalker->GetInterpolatedObject()->PhysicStep(0.05f);
    EXPECT_EQ(pWalker->GetPosition(), kStart);
    EXPECT_TRUE(pWalker->IsBlocked());
    EXPECT_EQ(CellAt(kStart), Thalk::CPathFind::CELL_TAKEN) << "it still stands in its own cell";
    // The request sees the flag, searches a second time under the same command and clears the
    // flag.
    Step();
    EXPECT_EQ(CountTurnLog("CCharacter::FindPath Thief (0) PAS FX"), 2);
    EXPECT_FALSE(pWalker->IsBlocked());
    EXPECT_NE(pWalker->GetNextWaypoint(), At(PlanCentre(3, 4))) << "the new path goes around";
}

// The delta is the wished angle minus the current one, brought back by a full turn when it lies
// beyond pi either way, then cut towards zero at two decimals.
TEST_F(CharacterMovement, TheOrientationDeltaIsWrappedBeyondPiAndTruncatedToHundredths)
{
    // For example 3.2 - 0 is beyond pi, so it becomes 3.2 - 6.2832 = -3.0832, cut to -3.08. 0 -
    // 1.016 gives -1.01, not -1.02, as the cut goes towards zero. A difference of pi itself is not
    // wrapped and keeps its sign.
    const struct
    {
        float m_fWished;
        float m_fOrientation;
        float m_fDelta;
    } akCases[] = {
        {0.009f, 0.0f, 0.0f},   {0.0f, 0.009f, 0.0f},      {1.0f, 0.0f, 1.0f},
        {0.0f, 1.016f, -1.01f}, {3.1415927f, 0.0f, 3.14f}, {0.0f, 3.1415927f, -3.14f},
        {3.2f, 0.0f, -3.08f},   {0.0f, 3.2f, 3.08f},       {6.2f, 0.1f, -0.18f},
    };
    // Built outside the match: the delta needs nothing but the two angles set below.
    CCharacter kCharacter;
    for (const auto& kCase : akCases)
    {
        kCharacter.SetWishedOrientation(kCase.m_fWished);
        kCharacter.SetOrientation(kCase.m_fOrientation);
        EXPECT_FLOAT_EQ(kCharacter.GetOrientationDelta(), kCase.m_fDelta)
            << kCase.m_fWished << " from " << kCase.m_fOrientation;
    }
}

TEST_F(CharacterMovement, TheTurnOfAStepIsCappedAndStopsBelowAHundredth)
{
    CCharacter* pThief = CreateWalker(THIEF_KFM, At(PlanCentre(8, 4)), Thalk::KIND_MONSTER);
    ASSERT_NE(pThief, nullptr);
    // Facing -y; the point lies along -x, a quarter turn (pi / 2) away.
    const NiPoint3 kAside = At(PlanCentre(8, 4), -1.0f);
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, kAside));
    InStep([&] { pThief->StepOrientation(50.0f); });
    EXPECT_FLOAT_EQ(pThief->GetWishedOrientation(), 1.5707964f);
    // 0.4712389 turned, give or take the rounding of the wrap into [0, 2 pi).
    EXPECT_NEAR(pThief->GetOrientation(), 0.4712389f, 4e-7f);
    InStep([&] { pThief->StepOrientation(50.0f); });
    EXPECT_NEAR(pThief->GetOrientation(), 2.0f * 0.4712389f, 8e-7f);
    // The cap of 0.4712 lets three full turns reach 1.4137. The 0.1571 left is cut to 0.15, which
    // gives 1.5637, and the 0.0071 then left is cut to 0. The last two of the four steps therefore
    // change nothing.
    for (int i = 0; i < 4; ++i)
        InStep([&] { pThief->StepOrientation(50.0f); });
    // What is left below a hundredth is never turned: the delta truncates to 0.
    const float fStopped = pThief->GetOrientation();
    EXPECT_LT(fStopped, 1.5707964f);
    EXPECT_GT(fStopped, 1.5707964f - 0.01f);
    EXPECT_EQ(pThief->GetOrientationDelta(), 0.0f);

    // The new target lies on the other side, so a character free to turn would have a long way to
    // go.
    pThief->SetStateBits(Thalk::STATE_STUN);
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(8, 4), 1.0f)));
    InStep([&] { pThief->StepOrientation(50.0f); });
    EXPECT_EQ(pThief->GetOrientation(), fStopped) << "a stunned character does not turn";
}

// A step that would go past the next waypoint ends exactly on it, which is why the positions are
// compared for equality and not within a tolerance.
TEST_F(CharacterMovement, TravelIsCappedAtTheNextWaypoint)
{
    const NiPoint3 kStart = At(PlanCentre(8, 4));
    const NiPoint3 kNear = At(PlanCentre(8, 4), 0.1f);
    CCharacter* pThief = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    ASSERT_NE(pThief, nullptr);
    ASSERT_EQ(pThief->GetMoveSpeed(), 3.0f);
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, kNear));
    WalkStep(*pThief);
    EXPECT_EQ(pThief->GetPosition(), kNear) << "0.15 of travel, 0.1 to go";
    EXPECT_EQ(pThief->GetFootprintPosition(), NiPoint2(kNear.x, kNear.y));
    EXPECT_EQ(CellAt(kNear), Thalk::CPathFind::CELL_TAKEN);
    // Another step at the goal must not push the character past it or make it swing back and
    // forth.
    WalkStep(*pThief);
    EXPECT_EQ(pThief->GetPosition(), kNear);

    // A step covers speed x time: 0.15 at 3.0 a second over 50 ms.
    const NiPoint3 kFar = At(PlanCentre(8, 4), 2.1f);
    // Two units further along the same row, far beyond one step, so the full 0.15 is walked and y
    // does not change at all.
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, kFar));
    WalkStep(*pThief);
    EXPECT_NEAR(pThief->GetPosition().x, kNear.x + 0.15f, 1e-5f);
    EXPECT_EQ(pThief->GetPosition().y, kNear.y);
}

TEST_F(CharacterMovement, AnEntravedCharacterNeitherMovesNorMarksCells)
{
    const NiPoint3 kStart = At(PlanCentre(8, 4));
    CCharacter* pThief = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    ASSERT_NE(pThief, nullptr);
    // The state bits are rebuilt from the state FX while a refresh is due: none is after this one.
    pThief->RefreshStateFXAlterations();
    pThief->SetStateBits(Thalk::STATE_ENTRAVE);
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(12, 4))));
    WalkStep(*pThief);
    EXPECT_EQ(pThief->GetPosition(), kStart);
    // The footprint is set by the walk. This character has never walked, so the footprint still
    // has its default value and the cell under it stays free although it stands there.
    EXPECT_EQ(pThief->GetFootprintPosition(), NiPoint2());
    EXPECT_EQ(CellAt(kStart), Thalk::CPathFind::CELL_FREE);
}

TEST_F(CharacterMovement, APointThatIsNotANumberOrOutOfReachLeavesTheCharacterWhereItIs)
{
    const NiPoint3 kStart = At(PlanCentre(8, 4));
    // One value that is not a number, one finite value far beyond any cell index, and one
    // infinity. They must be refused before they reach the grid or the angle.
    for (const float fBad : {std::nanf(""), 1e30f, -std::numeric_limits<float>::infinity()})
    {
        CCharacter* pThief = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
        ASSERT_NE(pThief, nullptr);
        Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(fBad, 1.0f, 0.0f)));
        for (int i = 0; i < 3; ++i)
            WalkStep(*pThief);
        EXPECT_EQ(pThief->GetPosition(), kStart) << fBad;
        // An angle computed from such a point could turn into a NaN and would then spoil every
        // later turn.
        EXPECT_TRUE(std::isfinite(pThief->GetOrientation())) << fBad;
        EXPECT_TRUE(pThief->GetPath().empty()) << fBad;
        ReleaseCharacter(pThief);
    }
}

// A waypoint counts as reached at 0.45 or less, so the walker heads for the next one before it
// stands on the centre of this one.
TEST_F(CharacterMovement, AWaypointLeavesThePathOnceWithinReach)
{
    CCharacter* pThief = CreateWalker(THIEF_KFM, At(PlanCentre(2, 4), 0.2f), Thalk::KIND_MONSTER);
    ASSERT_NE(pThief, nullptr);
    Command(*pThief, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(14, 4))));
    Step();
    // Two points are needed, since the one after the dropped waypoint is read at the end.
    ASSERT_GE(pThief->GetPath().size(), 2u);
    const std::vector<NiPoint2> vkPath = pThief->GetPath();
    // Ends at the first step that drops a waypoint. The 100 steps are only a guard: at 0.15 each
    // they cover 15 units, and the target is 6 away. The command stays the same, so no new search
    // replaces the path meanwhile.
    for (int i = 0; i < 100 && pThief->GetPath().size() == vkPath.size(); ++i)
    {
        const float fBefore = std::hypot(pThief->GetPosition().x - vkPath[0].x, pThief->GetPosition().y - vkPath[0].y);
        WalkStep(*pThief);
        const float fAfter = std::hypot(pThief->GetPosition().x - vkPath[0].x, pThief->GetPosition().y - vkPath[0].y);
        if (pThief->GetPath().size() == vkPath.size())
            EXPECT_GT(fAfter, 0.45f);
        else
            EXPECT_LE(fAfter, 0.45f) << fBefore;
    }
    ASSERT_EQ(pThief->GetPath().size(), vkPath.size() - 1);
    EXPECT_EQ(pThief->GetNextWaypoint(), At(vkPath[1]));
}

// NiPoint3::ZERO stands for "no point given" in ComputeOrientation, so the character looks at its
// next waypoint instead. A real look-at point at the origin cannot be told from it.
TEST_F(CharacterMovement, TheOriginAsLookAtPointMeansTheNextWaypoint)
{
    const NiPoint3 kStart = At(PlanCentre(4, 4));
    const NiPoint3 kWaypoint = At(PlanCentre(4, 4), 1.0f);
    CCharacter* pHero = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_HERO);
    CCharacter* pMonster = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    ASSERT_TRUE(pHero && pMonster);
    for (CCharacter* pCharacter : {pHero, pMonster})
    {
        InStep([&] { pCharacter->AdoptSearchedPath(Thalk::CPathFind::STATUS_FOUND, {{kWaypoint.x, kWaypoint.y}}); });
        ASSERT_EQ(pCharacter->GetNextWaypoint(), kWaypoint);
        // A negative angle, to show that the current orientation is brought into [0, 2 pi) by the
        // same call.
        pCharacter->SetOrientation(-0.5f);
        InStep([&] { pCharacter->ComputeOrientation(NiPoint3::ZERO); });
        EXPECT_EQ(pCharacter->GetLookAtPoint(), kWaypoint);
        // Facing +x is atan2(-1, -0), wrapped into [0, 2 pi).
        EXPECT_FLOAT_EQ(pCharacter->GetWishedOrientation(), 4.712389f);
        EXPECT_FLOAT_EQ(pCharacter->GetOrientation(), 6.2831855f - 0.5f) << "the orientation is wrapped too";

        // A point on the character gives no direction: the wished orientation is only wrapped.
        pCharacter->SetWishedOrientation(-1.0f);
        InStep([&] { pCharacter->ComputeOrientation(kStart); });
        EXPECT_EQ(pCharacter->GetLookAtPoint(), kStart);
        EXPECT_FLOAT_EQ(pCharacter->GetWishedOrientation(), 6.2831855f - 1.0f);
    }
    // Two calls were made for each character. The hero's two are logged and the monster's are not.
    EXPECT_EQ(CountTurnLog("CCharacter::ComputeOrientation Name : Thief (0) "), 2) << "heroes only";
}

TEST_F(CharacterMovement, ThePhysicDirectionWrapsAndIsLoggedForHeroesOfAStartedMatch)
{
    CCharacter* pHero = CreateWalker(THIEF_KFM, At(PlanCentre(4, 4)), Thalk::KIND_HERO);
    CCharacter* pMonster = CreateWalker(THIEF_KFM, At(PlanCentre(4, 2)), Thalk::KIND_MONSTER);
    ASSERT_TRUE(pHero && pMonster);
    // -1 becomes 5.283 and 7 becomes 0.717, both in [0, 2 pi). The last two rows show that the
    // kind and the started flag decide the log line alone: the orientation is set all the same.
    const struct
    {
        bool m_bStarted;
        CCharacter* m_pCharacter;
        float m_fAngle;
        float m_fOrientation;
        int m_iLines;
    } akCases[] = {
        {true, pHero, -1.0f, 6.2831855f - 1.0f, 1},
        {true, pHero, 7.0f, 7.0f + 6.2831855f - 2.0f * 6.2831855f, 1},
        {true, pMonster, -1.0f, 6.2831855f - 1.0f, 0},
        {false, pHero, 1.0f, 1.0f, 0},
    };
    for (const auto& kCase : akCases)
    {
        m_pMatch->SetStarted(kCase.m_bStarted);
        m_host.m_vstrTurnLog.clear();
        InStep([&] { kCase.m_pCharacter->SetPhysicDirection(kCase.m_fAngle); });
        EXPECT_FLOAT_EQ(kCase.m_pCharacter->GetOrientation(), kCase.m_fOrientation) << kCase.m_fAngle;
        EXPECT_EQ(CountTurnLog("CCharacter::SetPhysicDirection Name : Thief (0) "), kCase.m_iLines) << kCase.m_fAngle;
    }
    // The log was cleared before the last case, the match not started, so that call wrote no line
    // of any sort.
    EXPECT_EQ(m_host.m_vstrTurnLog.size(), 0u);
}

// A use-FX or use-item command on a character standing where this one
// stands searches nothing: its goal is the target's cell.
TEST_F(CharacterMovement, AnFxCommandOnACharacterHereAimsAtItsCell)
{
    const NiPoint3 kHere = At(PlanCentre(4, 4));
    // A made-up address that tells one effect from none. Nothing may read through it, so these
    // cases have to be settled without looking into the effect.
    const Thalk::FX* const EFFECT = reinterpret_cast<const Thalk::FX*>(0x3000);
    const Thalk::CPathCell kPlain = m_pGrid->PlainCell(kHere.x, kHere.y);
    const Thalk::CPathCell kSize2 = m_pGrid->Size2Cell(kHere.x, kHere.y);
    // Without this the size 2 case could not tell which of the two cell lookups gave the goal.
    ASSERT_NE(kPlain, kSize2);
    // Of the plain kind, which requests no path, so that the log lines counted below can come from
    // the caster alone.
    CCharacter* pTarget = CreateWalker(THIEF_KFM, kHere, Thalk::KIND_CHARACTER);
    ASSERT_NE(pTarget, nullptr);
    const struct
    {
        const char* m_szCase;
        const char* m_szSize;
        CCommandInfos m_kCommand;
        bool m_bAimsAtCell;
        Thalk::CPathCell m_kCell;
    } akCases[] = {
        {"fx, size 1.5", "1.5", CCommandInfos(Thalk::COMMAND_USING_FX, EFFECT, pTarget), true, kPlain},
        {"item, size 1", "1", CCommandInfos(Thalk::COMMAND_USING_ITEM, EFFECT, pTarget), true, kPlain},
        {"fx, size 2", "2", CCommandInfos(Thalk::COMMAND_USING_FX, EFFECT, pTarget), true, kSize2},
        {"attack", "1.5", CCommandInfos(Thalk::COMMAND_ATTACKING, pTarget), false, {}},
        {"fx on the point here", "1.5", CCommandInfos(Thalk::COMMAND_USING_FX, EFFECT, kHere), false, {}},
    };
    for (const auto& kCase : akCases)
    {
        CCharacter* pCaster =
            CreateWithData(CharacterTest::ThiefDataWith("Size", std::string("<Size>") + kCase.m_szSize + "</Size>\n"),
                           kHere, Thalk::KIND_MONSTER);
        ASSERT_NE(pCaster, nullptr);
        // A fresh caster's goal, for the cases which must leave it as it was.
        const Thalk::CPathCell kBefore = pCaster->GetGoalCell();
        m_host.m_vstrTurnLog.clear();
        Command(*pCaster, kCase.m_kCommand);
        Step();
        EXPECT_EQ(pCaster->GetGoalCell(), kCase.m_bAimsAtCell ? kCase.m_kCell : kBefore) << kCase.m_szCase;
        EXPECT_TRUE(pCaster->GetPath().empty()) << kCase.m_szCase;
        // The short start also covers PATH CLEAR: the request ends before either form of line is
        // written.
        EXPECT_EQ(CountTurnLog("CCharacter::FindPath"), 0) << kCase.m_szCase;
        EXPECT_EQ(pCaster->GetPreviousCommand(), kCase.m_kCommand) << "the command is the path's";
        ReleaseCharacter(pCaster);
    }
}

// The counter holds a thousandth of the distance covered, so the test sums the same small parts
// step by step. Four steps of 0.15 would make 0.6, counted as 0.0006, a little above the bound of
// 0.0005.
TEST_F(CharacterMovement, AHeroCountsTheDistanceItWalksInThousands)
{
    CCharacter* pHero = CreateWalker(THIEF_KFM, At(PlanCentre(4, 4)), Thalk::KIND_HERO);
    CCharacter* pMonster = CreateWalker(THIEF_KFM, At(PlanCentre(4, 2)), Thalk::KIND_MONSTER);
    ASSERT_TRUE(pHero && pMonster);
    Command(*pHero, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(16, 4))));
    Command(*pMonster, CCommandInfos(Thalk::COMMAND_MOVING, At(PlanCentre(16, 2))));
    float fMoved = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const NiPoint3 kBefore = pHero->GetPosition();
        WalkStep(*pHero);
        WalkStep(*pMonster);
        fMoved += std::hypot(pHero->GetPosition().x - kBefore.x, pHero->GetPosition().y - kBefore.y) * 0.001f;
    }
    EXPECT_GT(fMoved, 0.0005f);
    EXPECT_FLOAT_EQ(pHero->GetWalkedDistance(), fMoved);
    EXPECT_EQ(pHero->GetCarriedDistance(), 0.0f) << "it carries no treasure";
    // The monster did walk, so its count of zero comes from its kind and not from standing still.
    EXPECT_NE(pMonster->GetPosition(), At(PlanCentre(4, 2)));
    EXPECT_EQ(pMonster->GetWalkedDistance(), 0.0f);
}

// A match on the level Demo_Tokyo.
class DemoLevelWalk : public CharacterTest::CCharacterFixture
{
protected:
    DemoLevelWalk()
    {
        m_spLevel = PathFindTest::LoadLevel(PROJECT + "/Data/3d/Level/Demo_Tokyo/Demo_Tokyo.nif");
        LoadGrid();
    }

    // Kept apart from the constructor because a match started later has no grid of its own. The
    // match gets a grid only if the level was loaded and the grid built, so a non-null GetPathFind
    // also tells that m_spLevel can be used.
    void LoadGrid()
    {
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        if (m_spLevel && pGrid->BuildGrid(m_spLevel))
        {
            pGrid->RebuildSize15Layer();
            m_pMatch->SetPathFind(std::move(pGrid));
        }
    }

    // The name must be in the level, as the object found is used without a check. The height is
    // dropped, since characters walk at z = 0.
    NiPoint3 Spawn(const char* szName) const
    {
        const NiPoint3 k = m_spLevel->GetObjectByName(szName)->GetWorldTranslate();
        return NiPoint3(k.x, k.y, 0.0f);
    }

    NiNodePtr m_spLevel;
};

// Each hero class walks from a red spawn to the blue one across the level:
// its sight limit of 40 finds the whole way, so the path it takes is complete.
TEST_F(DemoLevelWalk, EveryHeroClassWalksFromTheRedRoomToTheBlueOneThroughTheCorridor)
{
    ASSERT_NE(m_spLevel, nullptr);
    ASSERT_NE(m_pMatch->GetPathFind(), nullptr);
    // The level's text plan gives the walls independently of the grid built from the model, so a
    // fault in that grid cannot hide a walk through a wall.
    ModelGen::CLevelPlan kPlan;
    std::string strError;
    ASSERT_TRUE(ModelGen::ParseLevelPlan(::Test::CTempDir::ReadFile(PROJECT + "/Tools/ModelGen/Levels/Demo_Tokyo.txt"),
                                         kPlan, strError));
    const NiPoint3 kRed = Spawn("SpawnRed_1");
    const NiPoint3 kBlue = Spawn("SpawnBlue_1");
    for (const char* szClass : {"Wizard", "Thief", "Executioner"})
    {
        SCOPED_TRACE(szClass);
        m_host.m_vstrTurnLog.clear();
        const std::string strModel = PROJECT + "/Data/3d/Heroes/" + szClass + "/" + szClass + ".kfm";
        CCharacter* pHero = Create(strModel, kRed);
        ASSERT_NE(pHero, nullptr);
        pHero->SetKind(Thalk::KIND_HERO);
        EXPECT_EQ(pHero->GetLimitSight(), 40.0f);
        Command(*pHero, CCommandInfos(Thalk::COMMAND_MOVING, kBlue));

        bool bCorridor = false;
        int iSteps = 0;
        float fWalked = 0.0f;
        NiPoint3 kLast = pHero->GetPosition();
        // An empty path is not enough: the last stretch to the next waypoint may still be left to
        // walk.
        const auto IsStopped = [&]
        { return pHero->GetPath().empty() && pHero->GetNextWaypoint() == pHero->GetPosition(); };
        // Before the first step there is no path yet and the hero would look stopped, hence the
        // test for step 0. The 600 steps, 30 seconds of walking, only end a walk that does not
        // finish.
        for (; iSteps < 600 && (iSteps == 0 || !IsStopped()); ++iSteps)
        {
            WalkStep(*pHero);
            const NiPoint3 kAt = pHero->GetPosition();
            fWalked += std::hypot(kAt.x - kLast.x, kAt.y - kLast.y);
            kLast = kAt;
            // Plan cells are 0.5 wide, so x = 12.3 falls in column 24. Both bounds are asserted
            // before the plan is indexed.
            const size_t x = static_cast<size_t>(kAt.x / 0.5f), y = static_cast<size_t>(kAt.y / 0.5f);
            ASSERT_LT(y, kPlan.m_vRows.size());
            ASSERT_LT(x, kPlan.m_vRows[y].size());
            ASSERT_NE(kPlan.m_vRows[y][x], '#') << "a wall at " << kAt.x << ", " << kAt.y << " after " << iSteps;
            // Once seen between x = 12 and x = 20, the corridor stays noted for the rest of the
            // walk.
            bCorridor |= kAt.x > 12.0f && kAt.x < 20.0f;
        }
        const float fLeft = std::hypot(pHero->GetPosition().x - kBlue.x, pHero->GetPosition().y - kBlue.y);
        EXPECT_TRUE(IsStopped());
        EXPECT_LT(fLeft, pHero->GetActionRange() + 1.0f);
        EXPECT_GT(pHero->GetPosition().x, 20.0f) << "in the blue room";
        EXPECT_TRUE(bCorridor);
        EXPECT_EQ(pHero->GetCurrentCommand().m_iKind, Thalk::COMMAND_MOVING) << "no path was refused";
        EXPECT_EQ(CountTurnLog("SetCurrentCommand"), 0);
        // At its speed a step of 50 ms walks VD x 0.05: the walk took about as
        // many steps as its length needs.
        EXPECT_LE(static_cast<float>(iSteps), fWalked / (pHero->GetVD() * 0.05f) + 10.0f);
        ReleaseCharacter(pHero);
    }
}

TEST_F(DemoLevelWalk, TheSameMatchTwiceInOneProcessWritesTheSameTurnLog)
{
    ASSERT_NE(m_pMatch->GetPathFind(), nullptr);
    // Both matches start from the random events as a match unload leaves them.
    StartRandomEventsOver();
    // Plays one match and returns its turn log with the final positions as a last line. %a writes
    // floats in hexadecimal without rounding, so even a difference in the last bit shows.
    const auto Play = [&]
    {
        CCharacter* pHero = Create(THIEF_KFM, Spawn("SpawnRed_1"));
        CCharacter* pMonster = Create(THIEF_KFM, Spawn("SpawnRed_2"));
        EXPECT_TRUE(pHero && pMonster);
        if (!pHero || !pMonster)
            return std::vector<std::string>();
        pHero->SetKind(Thalk::KIND_HERO);
        pMonster->SetKind(Thalk::KIND_MONSTER);
        Command(*pHero, CCommandInfos(Thalk::COMMAND_MOVING, Spawn("Treasure")));
        Command(*pMonster, CCommandInfos(Thalk::COMMAND_ATTACKING, pHero));
        for (int i = 0; i < 80; ++i)
        {
            WalkStep(*pHero);
            // The hero's WalkStep has already stepped the whole tree, the monster included.
            // Calling WalkStep here as well would run that step twice.
            InStep([&] { pMonster->FollowPath(static_cast<float>(STEP_MS)); });
            pMonster->GetInterpolatedObject()->PhysicStep(0.05f);
        }
        EXPECT_NE(pHero->GetPosition(), Spawn("SpawnRed_1"));
        EXPECT_NE(pMonster->GetPosition(), Spawn("SpawnRed_2")) << "it follows the hero";
        std::vector<std::string> vstrLog = m_host.m_vstrTurnLog;
        vstrLog.push_back(Sdk::Format(
            "%a %a %a %a", static_cast<double>(pHero->GetPosition().x), static_cast<double>(pHero->GetPosition().y),
            static_cast<double>(pMonster->GetPosition().x), static_cast<double>(pMonster->GetPosition().y)));
        return vstrLog;
    };
    const std::vector<std::string> vstrFirst = Play();
    // Also stops the test when Play gave up with an empty log, as two empty logs would compare
    // equal.
    ASSERT_GT(vstrFirst.size(), 100u);

    // The first match goes before the shared state is started over, so nothing of it can write to
    // the cleared log or use the new draws. The grid comes last because it is handed to the new
    // match.
    ReleaseMatch();
    StartRandomEventsOver();
    m_host.m_vstrTurnLog.clear();
    // A new generator begins its sequence again; the old one would go on from where the first
    // match left it.
    m_host.m_pRandom = std::make_unique<Sdk::CRandomMT>();
    StartMatch();
    LoadGrid();
    const std::vector<std::string> vstrSecond = Play();
    // The first line that differs says where the two matches part.
    const auto kPart = std::mismatch(vstrFirst.begin(), vstrFirst.end(), vstrSecond.begin(), vstrSecond.end());
    EXPECT_TRUE(kPart.first == vstrFirst.end() && kPart.second == vstrSecond.end())
        << "line " << (kPart.first - vstrFirst.begin()) << ": \"" << (kPart.first != vstrFirst.end() ? *kPart.first : "")
        << "\" then \"" << (kPart.second != vstrSecond.end() ? *kPart.second : "") << "\"";
}
} // namespace

// A spell's walk ends where the spell can be cast: in sight of the target
// for a spell that needs it, anywhere in range for one that does not, even
// on the near side of a wall.
TEST_F(CharacterMovement, ASpellsWalkEndsInSightOfItsTargetOnlyWhenTheSpellNeedsIt)
{
    // Rows 0 and 7 stay open: a way around the wall.
    for (int iRow = 1; iRow <= 6; ++iRow)
    {
        // Closes column 7 from row 1 to row 6, between the caster at column 0 and the target at
        // column 9.
        const Thalk::CPathCell kWall = PathFindTest::PlanCell(7, iRow);
        m_pGrid->SetCell(kWall.x, kWall.y, Thalk::CPathFind::CELL_BLOCKED);
    }
    // Size 1 with a range of 1.5: three cells around the target are in range.
    const std::string strData = std::regex_replace(CharacterTest::ThiefDataWith("Size", "<Size>1</Size>\n"),
                                                   std::regex("<Port>1.0</Port>"), "<Port>1.5</Port>");
    const NiPoint3 kTargetAt = At(PlanCentre(9, 3));
    CCharacter* pTarget = CreateWithData(strData, kTargetAt, Thalk::KIND_CHARACTER);
    ASSERT_NE(pTarget, nullptr);
    for (const bool bLineOfSight : {false, true})
    {
        SCOPED_TRACE(bLineOfSight ? "line of sight" : "no line of sight");
        // The command holds a pointer to this local effect, so the caster is released at the end
        // of the pass, before the effect goes.
        Thalk::FX kSpell("Bolt");
        kSpell.m_iLaunchType = Thalk::FX::LAUNCH_TARGET;
        kSpell.m_bLineOfSight = bLineOfSight;
        CCharacter* pCaster = CreateWithData(strData, At(PlanCentre(0, 3)), Thalk::KIND_MONSTER);
        ASSERT_NE(pCaster, nullptr);
        m_host.m_vstrTurnLog.clear();
        Command(*pCaster, CCommandInfos(Thalk::COMMAND_USING_FX, &kSpell, pTarget));
        Step();
        // The numbers after FX begin with the size of 1 and go on to the range of 1.5, the sight
        // limit of 40 and the spell's line-of-sight flag.
        EXPECT_EQ(CountTurnLog(std::string("CCharacter::FindPath Thief (") + std::to_string(pCaster->GetCharacterId()) +
                               ") FX : 1.000000 1.000000 1.500000 40.000000 " + (bLineOfSight ? "1" : "0")),
                  1);
        EXPECT_EQ(CountTurnLog("PAS FX"), 0);
        ASSERT_FALSE(pCaster->GetPath().empty());
        const NiPoint2 kEnd = pCaster->GetPath().back();
        if (bLineOfSight)
        {
            EXPECT_GT(kEnd.x, PlanCentre(7, 3).x) << "around the wall, where the target is seen";
            EXPECT_TRUE(m_pGrid->IsInRangeAndInSight(kEnd, {kTargetAt.x, kTargetAt.y}, 1.5f, 1.0f, 1.0f));
        }
        else
        {
            // Column 6 is three cells from column 9, exactly the range of 1.5, so the walk can
            // stop there with the wall in between.
            EXPECT_EQ(m_pGrid->PlainCell(kEnd.x, kEnd.y), PathFindTest::PlanCell(6, 3))
                << "straight on to the near side of the wall";
        }
        ReleaseCharacter(pCaster);
    }
}

namespace
{
// Each frame a walker's model in the match's dynamic scene takes the
// pose its steps reached, in the world as well as in its node; a model that
// hangs under another one is left where its parent holds it.
TEST_F(CharacterMovement, AWalkersModelInTheDynamicSceneIsDrawnWhereItsStepsTookIt)
{
    NiNodePtr spDynamic = new NiNode();
    m_pMatch->SetDynamicRoot(spDynamic);
    const NiPoint3 kStart = At(PlanCentre(3, 3));
    const NiPoint3 kGoal = At(PlanCentre(12, 3));
    CCharacter* pHero = CreateWalker(THIEF_KFM, kStart, Thalk::KIND_MONSTER);
    CCharacter* pCarried = CreateWalker(THIEF_NIF, At(PlanCentre(3, 5)), Thalk::KIND_CHARACTER);
    ASSERT_TRUE(pHero && pCarried);
    InStep([&] { m_pMatch->AddMonster(pHero, spDynamic, false); });
    NiNode* pRoot = pHero->GetObject()->GetRoot();
    NiNode* pCarriedRoot = pCarried->GetObject()->GetRoot();
    // The carried model now hangs under the walker's root and not directly under the dynamic
    // scene, so the frame update has to leave its local place alone.
    pRoot->AttachChild(pCarriedRoot);
    pCarriedRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 1.5f));
    m_pMatch->Update(16u);
    EXPECT_NEAR(pRoot->GetWorldTranslate().x, kStart.x, 1e-4f);

    Command(*pHero, CCommandInfos(Thalk::COMMAND_MOVING, kGoal));
    NiPoint3 kBefore;
    for (int i = 0; i < 20; ++i)
    {
        kBefore = pHero->GetPosition();
        WalkStep(*pHero);
        // Its own physics keeps stepping at its own position in row 5. If the frame applied that
        // pose, the checks on its local translation at the end would fail.
        pCarried->GetInterpolatedObject()->PhysicStep(0.05f);
    }
    const NiPoint3 kStepped = pHero->GetPosition();
    // Twenty steps of 0.15 make 3.0, and the goal is 4.5 away, so the walker is still on its way
    // when the frame is drawn.
    ASSERT_GT(kStepped.x - kStart.x, 2.0f) << "the walker walked";
    m_pMatch->Update(16u);
    // The frame falls between the last two steps' positions, on the row.
    const NiPoint3 kDrawn = pRoot->GetWorldTranslate();
    // Bounded by the last two steps and not compared with one of them, because the drawn pose is
    // interpolated.
    EXPECT_GE(kDrawn.x, kBefore.x - 1e-4f);
    EXPECT_LE(kDrawn.x, kStepped.x + 1e-4f);
    EXPECT_NEAR(kDrawn.y, kStepped.y, 1e-4f);
    const NiPoint3 kOnHero = pCarriedRoot->GetWorldTranslate();
    EXPECT_NEAR(kOnHero.x, kDrawn.x, 1e-4f) << "the carried model goes with its parent";
    EXPECT_NEAR(pCarriedRoot->GetTranslate().z, 1.5f, 1e-6f);
    EXPECT_NEAR(pCarriedRoot->GetTranslate().x, 0.0f, 1e-6f) << "its own steps do not place it";
    // Takes the scene out of the match before the local reference to it ends.
    m_pMatch->SetDynamicRoot(nullptr);
}
} // namespace
