/*
 * Tests thrown objects (crates, treasures and bombs) from the flight formulas up to whole throws
 * in a running match, and the crate list that says which effect a crate launches on landing. The
 * formula tests call static functions and need no match. The others share a fixture whose hero
 * takes an object and throws it within one step, after which the match is stepped until the object
 * is no longer flying and the grid, statistics and launched effects are read. Effects must be
 * loaded before the crate list, which looks them up by name, and both are released after the match
 * that uses them.
 */
#include "OpenFloorFixture.h"

#include "Support/TempDir.h"

#include "Gfx/ObjectLoader.h"

#include "Thalk/Game/Actors/Character/Cases/BombActor.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Character/Cases/CaseActor.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>

namespace
{
using CharacterTest::PROJECT;
using namespace Thalk;

// The expected values lie on one line: 0.18 seconds plus 0.075 for each unit of distance. A throw
// of 4 units gives 0.18 + 0.3 = 0.48, and a throw on the spot still lasts 0.18.
TEST(ThrowableFlight, LastsByTheDistanceThrown)
{
    const struct
    {
        float m_fDistance;
        float m_fSeconds;
    } akCases[] = {{4.0f, 0.48f}, {0.45f, 0.21375f}, {0.0f, 0.18f}, {10.0f, 0.93f}};
    for (const auto& kCase : akCases)
        EXPECT_FLOAT_EQ(ThrowableActor::FlightDuration(kCase.m_fDistance), kCase.m_fSeconds) << kCase.m_fDistance;
}

// Height is the straight line between the ends plus a parabola, 4t(1 - t) times twice the
// duration. Here the duration is 0.48, so the peak adds 0.96: at half time the line is at 0.5 and
// the object at 1.46. At a quarter the parabola factor is 0.75, and at t = 1.5 it is -3, which
// takes the object below the floor.
TEST(ThrowableFlight, TheArcPeaksTwiceTheDurationAboveTheLineAtHalfTime)
{
    const NiPoint3 kOrigin(1.0f, 2.0f, 1.0f);
    const NiPoint3 kLanding(5.0f, 2.0f, 0.0f);
    const float fDuration = ThrowableActor::FlightDuration(4.0f);
    const struct
    {
        float m_fT;
        NiPoint3 m_kAt;
    } akCases[] = {
        {0.0f, {1.0f, 2.0f, 1.0f}},
        {0.5f, {3.0f, 2.0f, 2.0f * fDuration + 0.5f}},
        {0.25f, {2.0f, 2.0f, 0.75f * 2.0f * fDuration + 0.75f}},
        {1.0f, {5.0f, 2.0f, 0.0f}},
        // Not clamped: a late frame goes on along the parabola.
        {1.5f, {7.0f, 2.0f, -3.0f * 2.0f * fDuration - 0.5f}},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_fT);
        // The flight starts at second 10 and not at 0, so the time must be counted from the start:
        // t = 0.25 is asked for at 10 + 0.25 * 0.48 = 10.12.
        const NiPoint3 kAt =
            ThrowableActor::ArcPoint(kOrigin, kLanding, 10.0f, fDuration, 10.0f + kCase.m_fT * fDuration);
        EXPECT_NEAR(kAt.x, kCase.m_kAt.x, 1e-5f);
        EXPECT_NEAR(kAt.y, kCase.m_kAt.y, 1e-5f);
        EXPECT_NEAR(kAt.z, kCase.m_kAt.z, 1e-5f);
    }
    // One second after the start of a flight of zero length, the share of the flight done cannot
    // be computed by dividing, so the origin is expected back.
    EXPECT_EQ(ThrowableActor::ArcPoint(kOrigin, kLanding, 10.0f, 0.0f, 11.0f).x, kOrigin.x) << "no duration, no move";
}

// Team 1 pulls the gauge up and team 2 pulls it down. The full step is 50 ms at 2 per second, 0.1,
// and it is halved once the gauge is on the carrier's own side. Zero counts as team 1's side: team
// 1 gets 0.05 there and team 2 the full -0.1. DontTouch turns the sign round and keeps the size,
// so team 1 at -5 gets -0.1.
TEST(TreasureLove, ACarrierPullsTheGaugeToItsSideFasterFromTheOtherSide)
{
    const struct
    {
        std::int32_t m_iTeam;
        float m_fGauge;
        bool m_bDontTouch;
        float m_fDelta;
    } akCases[] = {
        {1, -5.0f, false, 0.1f}, {1, 5.0f, false, 0.05f}, {2, 5.0f, false, -0.1f}, {2, -5.0f, false, -0.05f},
        {1, 0.0f, false, 0.05f}, {2, 0.0f, false, -0.1f}, {1, -5.0f, true, -0.1f}, {1, 5.0f, true, -0.05f},
        {2, 5.0f, true, 0.1f},   {2, -5.0f, true, 0.05f},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "team " << kCase.m_iTeam << " gauge " << kCase.m_fGauge << " DontTouch " << kCase.m_bDontTouch);
        EXPECT_FLOAT_EQ(TreasureActor::LoveDelta(kCase.m_iTeam, kCase.m_fGauge, 50.0f, 2.0f, kCase.m_bDontTouch),
                        kCase.m_fDelta);
    }
}

// The second argument is the marker shown so far. It matters only at exactly zero, where it is
// returned unchanged, so a gauge that stops in the middle does not switch the marker.
TEST(TreasureLove, TheMarkersFollowTheGaugesSignAndStayAtZero)
{
    EXPECT_EQ(TreasureActor::MarkerForGauge(0.5f, 0), 1);
    EXPECT_EQ(TreasureActor::MarkerForGauge(-0.5f, 1), 2);
    EXPECT_EQ(TreasureActor::MarkerForGauge(0.0f, 2), 2);
    EXPECT_EQ(TreasureActor::MarkerForGauge(0.0f, 0), 0);
}

// A running match on an open floor started from the project's root (the
// models are found by their data paths), with the FX definitions and the
// shipped crate list loaded.
class Throwables : public CharacterTest::COpenFloorFixture
{
protected:
    // The working folder must change first, because the FX folder below is a relative path. The
    // ids start again so that each test numbers its objects alike, whatever ran before it. The
    // hero is player 0 of team 1, at cell (4, 4), next to the cell where most objects are made.
    Throwables() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        EXPECT_TRUE(FXManager::GetInstance().Load(nullptr, "Data/FX/"));
        EXPECT_TRUE(CaseList::GetInstance().Load(nullptr));
        Identifiable<ThrowableActor>::ResetIds();
        m_pHero = AddThiefHero(m_spScene, Cell(4, 4), 0, 1);
    }
    // The match goes first, while the crate definitions and effects its objects refer to still
    // exist. The random event is reset because its manager is shared by all tests, and an event
    // left set would change the next gauge test.
    ~Throwables() override
    {
        ReleaseMatch();
        CaseList::Destroy();
        FXManager::Destroy();
        RandomEventsManager::GetInstance().Reset();
        std::filesystem::current_path(m_previous);
    }

    // The breakable flag is passed as text, "1" or "0". Creation runs inside a step, as it would
    // in the match, and the result is null when the match refuses the name.
    CaseActor* MakeCase(const std::string& strName, const NiPoint3& kAt, const char* szBreakable)
    {
        CaseActor* pCase = nullptr;
        InStep([&] { pCase = m_pMatch->CreateCase(strName, kAt, szBreakable, "-1", 0, 0); });
        return pCase;
    }
    // The position given here is also the spawn point the treasure goes back to at the end of a
    // round.
    TreasureActor* MakeTreasure(const NiPoint3& kAt)
    {
        CTreasureRecord kRecord;
        kRecord.m_kPosition = kAt;
        kRecord.m_strSkin = "Dracula_Team1";
        kRecord.m_iTeam = 1;
        TreasureActor* pTreasure = nullptr;
        InStep([&] { pTreasure = m_pMatch->CreateTreasure(kRecord); });
        return pTreasure;
    }
    // Takes the object, then throws it from the hero's position to the point.
    void TakeAndThrow(ThrowableActor& kObject, const NiPoint3& kTo)
    {
        InStep(
            [&]
            {
                // A failed assertion in a lambda leaves only the lambda. The test function goes
                // on, so a refused take shows up as a failure here and usually as more of them in
                // the checks that follow.
                ASSERT_TRUE(kObject.TakeBy(m_pHero));
                const NiPoint3 kFrom = m_pHero->GetPosition();
                // Dropped with keep set and thrown straight after, in the same step: no match step
                // sees the object carried. Code that reacts to carrying needs a test that takes
                // the object in one step and lets others pass.
                kObject.Drop(kFrom.x, kFrom.y, 0.0f, true, true);
                kObject.Throw(kTo.x, kTo.y, kFrom.x, kFrom.y);
            });
    }
    // The hero takes the object and throws it at the target, in one step.
    void TakeAndThrowAt(ThrowableActor& kObject, CCharacter* pTarget, bool bBombTarget)
    {
        InStep(
            [&]
            {
                ASSERT_TRUE(kObject.TakeBy(m_pHero));
                // The flag is set on the target before the throw, so the flight starts with it
                // already in place.
                pTarget->SetBombFlag(bBombTarget);
                const NiPoint3 kFrom = m_pHero->GetPosition();
                kObject.ThrowAt(pTarget, kFrom.x, kFrom.y);
            });
    }
    // Steps the match until the flight's duration has passed.
    void StepUntilLanded(ThrowableActor& kObject)
    {
        // The limit of 40 steps ends the loop for an object that never lands; the caller's own
        // check of the flying state then fails instead of the test hanging.
        for (int i = 0; i < 40 && kObject.IsFlying(); ++i)
            Step();
    }
    // Places the hero directly, with no walking and no steps, so the position holds as soon as the
    // call returns.
    void MoveHero(const NiPoint3& kAt) { m_pHero->PlaceAt(kAt.x, kAt.y); }
    std::int32_t CellAt(const NiPoint3& kAt) const { return m_pGrid->GetCellAtPosition(kAt.x, kAt.y, 1.0f); }

    std::filesystem::path m_previous;
    CHero* m_pHero = nullptr;
};

// The cell under the landing point is read three times: free (0) before the throw, 2 during the
// flight and 1 after it. A breakable crate leaves it at 0 throughout, since it breaks on landing
// and never occupies the cell.
TEST_F(Throwables, TheLandingCellIsReservedOnlyForObjectsThatNeedAFreeCell)
{
    ASSERT_TRUE(m_pHero);
    const struct
    {
        const char* m_szWhat;
        std::int32_t m_iInFlight;
        std::int32_t m_iLanded;
        bool m_bRemoved;
    } akCases[] = {
        {"treasure", 2, 1, false},
        {"breakable crate", 0, 0, true},
        {"plain crate", 2, 1, false},
    };
    int iColumn = 8;
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szWhat);
        const std::string strWhat = kCase.m_szWhat;
        // The cast gives the branches a common type: pointers to two different derived classes do
        // not convert to each other in a conditional expression.
        ThrowableActor* pObject = strWhat == "treasure" ? static_cast<ThrowableActor*>(MakeTreasure(Cell(4, 5)))
                                  : strWhat == "breakable crate" ? MakeCase("Crate", Cell(4, 5), "1")
                                                                 : MakeCase("Barrel", Cell(4, 5), "0");
        ASSERT_NE(pObject, nullptr);
        const NiPoint3 kTo = Cell(iColumn, 10);
        // Each object gets its own landing cell, columns 8, 10 and 12, because the treasure of the
        // first case is still lying in its cell when the next one flies.
        iColumn += 2;
        ASSERT_EQ(CellAt(kTo), 0);
        TakeAndThrow(*pObject, kTo);
        EXPECT_TRUE(pObject->IsFlying());
        EXPECT_EQ(pObject->GetCarrier(), nullptr);
        EXPECT_EQ(m_pHero->GetCarriedObject(), nullptr);
        EXPECT_EQ(CellAt(kTo), kCase.m_iInFlight);
        StepUntilLanded(*pObject);
        EXPECT_FALSE(pObject->IsFlying());
        EXPECT_EQ(CellAt(kTo), kCase.m_iLanded);
        // Leaving the match goes through several stages, and the number of steps run does not fix
        // which one is reached. Any one of the three signs counts as removed, and an object that
        // stays must show none of them.
        EXPECT_EQ(pObject->IsRemovalScheduled() || !pObject->IsShown() || pObject->GetInstanceId() == -1,
                  kCase.m_bRemoved);
        // Checked for the broken crate too: its position remains the landing point after it is
        // gone.
        EXPECT_NEAR(pObject->GetPosition().x, kTo.x, 1e-5f);
        EXPECT_NEAR(pObject->GetPosition().y, kTo.y, 1e-5f);
    }
}

// An object in flight cannot be pointed at with the mouse; once landed it can.
TEST_F(Throwables, AnObjectInFlightIsNotHovered)
{
    ASSERT_TRUE(m_pHero);
    TreasureActor* pTreasure = MakeTreasure(Cell(4, 5));
    ASSERT_NE(pTreasure, nullptr);
    const auto PickAtModel = [&]
    {
        // The model's position is read anew at each call, so the ray goes straight down through
        // the object wherever it is at that moment. A miss in flight therefore comes from the
        // flying state and not from a badly aimed ray.
        const NiPoint3 kAt = pTreasure->GetObject()->GetRoot()->GetTranslate();
        m_pMatch->PickHovered({NiPoint3(kAt.x, kAt.y, 10.0f), NiPoint3(0.0f, 0.0f, -1.0f)}, {});
        return m_pMatch->GetHoveredCharacter();
    };
    TakeAndThrow(*pTreasure, Cell(12, 12));
    Step(3);
    // Makes sure the first pick really happens in flight; had the object landed within the three
    // steps, the check below would test nothing.
    ASSERT_TRUE(pTreasure->IsFlying());
    // The thrower steps aside, out of the pointer's reach.
    MoveHero(Cell(14, 2));
    EXPECT_EQ(PickAtModel(), nullptr);
    StepUntilLanded(*pTreasure);
    ASSERT_FALSE(pTreasure->IsFlying());
    EXPECT_EQ(PickAtModel(), pTreasure);
}

// The crate's definition names an effect and the barrel's does not, though both are made breakable
// here. That separates breaking from launching.
TEST_F(Throwables, ABreakableCrateLaunchesItsEffectWithItsThrowerAsLauncher)
{
    ASSERT_TRUE(m_pHero);
    CaseActor* pCrate = MakeCase("Crate", Cell(4, 5), "1");
    CaseActor* pBarrel = MakeCase("Barrel", Cell(5, 5), "1");
    ASSERT_TRUE(pCrate && pBarrel);
    // Taken as a starting count, because the FX manager is shared and the test may rely only on
    // the difference.
    const std::size_t uiBefore = FXManager::GetInstance().GetLaunchCount(1);
    TakeAndThrow(*pCrate, Cell(8, 8));
    StepUntilLanded(*pCrate);
    EXPECT_EQ(FXManager::GetInstance().GetLaunchCount(1), uiBefore + 1);
    const FXManager::CLaunch& kLaunch = FXManager::GetInstance().GetLastLaunch();
    EXPECT_EQ(kLaunch.m_strFx, "CrateBurst");
    // The effect carries the hero's name as launcher although the crate itself has no thrower left
    // after landing, so the thrower must be read before it is cleared.
    EXPECT_EQ(kLaunch.m_strLauncher, "Thief");
    EXPECT_NEAR(kLaunch.m_kPosition.x, Cell(8, 8).x, 1e-5f);
    EXPECT_EQ(pCrate->GetThrower(), nullptr);
    EXPECT_EQ(pCrate->GetInstanceId(), -1) << "a broken crate leaves the match";
    EXPECT_EQ(m_pHero->GetStatistic("cratedestroy"), 1.0f);
    // A definition without OnThrow launches nothing.
    TakeAndThrow(*pBarrel, Cell(10, 8));
    StepUntilLanded(*pBarrel);
    EXPECT_EQ(FXManager::GetInstance().GetLaunchCount(1), uiBefore + 1);
}

// The level load's preload reads each crate's model and its landing's FX once;
// a crate made and broken afterwards reads no file.
TEST_F(Throwables, TheCratesArePreloadedOnceAndTheFirstBreakReadsNoFile)
{
    ASSERT_TRUE(m_pHero);
    const Gfx::CObjectLoader* pLoader = m_rendererGame.m_kRenderer.GetObjectLoader();
    ASSERT_NE(pLoader, nullptr);
    // The match was made before the fixture moved to the project's root: its
    // Init's preload of the stock effects and the bomb is made again here.
    EXPECT_EQ(m_pMatch->PreloadStockModels(), 4u);
    // The stock models are already in the cache at this point, so the growth measured below comes
    // from the crates alone.
    const std::size_t uiBefore = pLoader->GetCachedModelCount();
    // Crate and Barrel, and the one model of CrateBurst.
    EXPECT_EQ(m_pMatch->PreloadCrates(), 3u);
    const std::size_t uiPreloaded = pLoader->GetCachedModelCount();
    EXPECT_EQ(uiPreloaded, uiBefore + 3u);
    // The second call's result is not looked at; what counts is that the cache does not grow.
    m_pMatch->PreloadCrates();
    EXPECT_EQ(pLoader->GetCachedModelCount(), uiPreloaded) << "read once";

    CaseActor* pCrate = MakeCase("Crate", Cell(4, 5), "1");
    ASSERT_NE(pCrate, nullptr);
    // The launch count proves that the crate broke. Without it, an unchanged cache could just as
    // well mean that nothing had happened.
    const std::size_t uiLaunches = FXManager::GetInstance().GetLaunchCount(1);
    TakeAndThrow(*pCrate, Cell(8, 8));
    StepUntilLanded(*pCrate);
    ASSERT_EQ(FXManager::GetInstance().GetLaunchCount(1), uiLaunches + 1) << "the crate broke";
    EXPECT_EQ(pLoader->GetCachedModelCount(), uiPreloaded);
}

// A crate made without the level's preload queues its landing's FX and
// preloads it at once.
TEST_F(Throwables, ACrateMadeLoadsItsLandingsFxBeforeItCanBreak)
{
    ASSERT_TRUE(m_pHero);
    const Gfx::CObjectLoader* pLoader = m_rendererGame.m_kRenderer.GetObjectLoader();
    ASSERT_NE(pLoader, nullptr);
    // Loads the stock models beforehand, so they cannot be mistaken for files read by the break.
    m_pMatch->PreloadStockModels();
    CaseActor* pCrate = MakeCase("Crate", Cell(4, 5), "1");
    ASSERT_NE(pCrate, nullptr);
    // Counted after the crate is made and before it is thrown: whatever its landing needs must be
    // in the cache by now.
    const std::size_t uiMade = pLoader->GetCachedModelCount();
    TakeAndThrow(*pCrate, Cell(8, 8));
    StepUntilLanded(*pCrate);
    EXPECT_EQ(pCrate->GetInstanceId(), -1) << "the crate broke";
    EXPECT_EQ(pLoader->GetCachedModelCount(), uiMade);
}

// A throw to the hero's own position has no direction to turn the object to, so the angle has to
// come from the thrower.
TEST_F(Throwables, AnObjectThrownOnTheSpotKeepsItsThrowersOrientation)
{
    ASSERT_TRUE(m_pHero);
    CaseActor* pBarrel = MakeCase("Barrel", Cell(4, 5), "0");
    ASSERT_NE(pBarrel, nullptr);
    InStep([&] { m_pHero->SetPhysicDirection(1.0f); });
    const NiPoint3 kAt = m_pHero->GetPosition();
    TakeAndThrow(*pBarrel, kAt);
    // Distance zero gives the shortest flight, 0.18 seconds, so the object still flies and lands
    // in the normal way.
    EXPECT_FLOAT_EQ(pBarrel->GetFlightDuration(), ThrowableActor::FlightDuration(0.0f));
    const NiQuaternion kRotation = pBarrel->GetInterpolatedObject()->GetNextPose().m_kRotation;
    // For a turn about the vertical axis, z is the sine and w the cosine of half the angle, so
    // twice their arc tangent gives the angle back: sine and cosine of 0.5 give 1. The check
    // accepts either sense of rotation.
    const float fAngle = 2.0f * std::atan2(kRotation.GetZ(), kRotation.GetW());
    EXPECT_NEAR(std::fabs(fAngle), 1.0f, 1e-4f);
}

// The first take is noticed while the object is carried through a step, not when it is taken,
// whereas the first throw is used up by the throw itself. The two flags can therefore change in
// either order.
TEST_F(Throwables, TheFirstTakeAndThrowListsRunOnceAndTheThrowListAtEveryLaterThrow)
{
    ASSERT_TRUE(m_pHero);
    TreasureActor* pTreasure = MakeTreasure(Cell(4, 5));
    ASSERT_NE(pTreasure, nullptr);
    EXPECT_TRUE(pTreasure->IsFirstTakePending() && pTreasure->IsFirstThrowPending());
    // Thrown in the step it was taken in, it was never carried through a step.
    TakeAndThrow(*pTreasure, Cell(8, 5));
    EXPECT_FALSE(pTreasure->IsFirstThrowPending());
    StepUntilLanded(*pTreasure);
    // The treasure has been taken and thrown but has not been carried through a step, so its first
    // take is still to come and the hero's statistic stays at 0.
    EXPECT_TRUE(pTreasure->IsFirstTakePending());
    EXPECT_EQ(m_pHero->GetStatistic("firsttreasure"), 0.0f);
    // Carried through steps: the first take once, "taketreasure" at every take.
    for (int i = 0; i < 2; ++i)
    {
        InStep([&] { ASSERT_TRUE(pTreasure->TakeBy(m_pHero)); });
        Step(2);
        const NiPoint3 kFrom = m_pHero->GetPosition();
        // Put down without keep, which frees the treasure for the next pass to take.
        InStep([&] { pTreasure->Drop(kFrom.x, kFrom.y, 0.0f, false, true); });
    }
    EXPECT_FALSE(pTreasure->IsFirstTakePending());
    // Three takes in all: the one that was thrown at once and the two of the loop. Only the first
    // take that lasted through a step counted for "firsttreasure".
    EXPECT_EQ(m_pHero->GetStatistic("taketreasure"), 3.0f);
    EXPECT_EQ(m_pHero->GetStatistic("firsttreasure"), 1.0f);
}

// The target starts at cell (10, 4) and is moved to (12, 8) after the throw. The landing point
// must follow it there, and the bomb must end up carried and not on the floor.
TEST_F(Throwables, ABombFollowsItsTargetAndLandsInItsHands)
{
    CHero* pTarget = AddThiefHero(m_spScene, Cell(10, 4), 1, 2);
    ASSERT_TRUE(m_pHero && pTarget);
    BombActor* pBomb = nullptr;
    InStep([&] { pBomb = m_pMatch->CreateBomb("Bomb", Cell(4, 5)); });
    ASSERT_NE(pBomb, nullptr);
    TakeAndThrowAt(*pBomb, pTarget, true);
    // The target walks away during the flight; the bomb lands where it is.
    pTarget->PlaceAt(Cell(12, 8).x, Cell(12, 8).y);
    StepUntilLanded(*pBomb);
    EXPECT_EQ(pBomb->GetCarrier(), pTarget);
    EXPECT_EQ(pTarget->GetCarriedObject(), pBomb);
    EXPECT_TRUE(pTarget->HasBombFlag());
    EXPECT_NEAR(pBomb->GetFlightLanding().x, Cell(12, 8).x, 1e-5f);
    // The throw target is cleared on landing; from then on the carrier is the only link between
    // bomb and hero.
    EXPECT_EQ(pBomb->GetThrowTarget(), nullptr);
}

// The match tells its objects of a death: a bomb thrown at a hero who dies
// during the flight leaves the match, with a crate-break effect where it
// flew, beside the death puff; an object thrown elsewhere stays.
TEST_F(Throwables, AnObjectThrownAtAHeroWhoDiesInFlightLeavesTheMatch)
{
    CHero* pTarget = AddThiefHero(m_spScene, Cell(10, 4), 1, 2);
    CaseActor* pBarrel = MakeCase("Barrel", Cell(4, 8), "0");
    ASSERT_TRUE(m_pHero && pTarget && pBarrel);
    BombActor* pBomb = nullptr;
    InStep([&] { pBomb = m_pMatch->CreateBomb("Bomb", Cell(4, 5)); });
    ASSERT_NE(pBomb, nullptr);
    // The bomb is thrown first, which empties the hero's hands for the barrel. Both are then in
    // flight together, one aimed at the hero about to die and one at a cell.
    TakeAndThrowAt(*pBomb, pTarget, false);
    TakeAndThrow(*pBarrel, Cell(8, 8));
    Step();
    ASSERT_TRUE(pBomb->IsFlying() && pBarrel->IsFlying());
    // Counted just before the death, so effects created by the throws do not enter the difference.
    const std::int32_t iEffects = m_pMatch->GetStockFXCreated();
    InStep([&] { pTarget->Die(nullptr); });
    EXPECT_EQ(pBomb->GetThrowTarget(), nullptr);
    // Within the step of the death the bomb is only marked for removal. It leaves the match's list
    // in the step that follows, which is why the list is checked after one more step.
    EXPECT_TRUE(pBomb->IsRemovalScheduled()) << "the bomb leaves";
    EXPECT_FALSE(pBarrel->IsRemovalScheduled()) << "the barrel flies on";
    EXPECT_EQ(m_pMatch->GetStockFXCreated() - iEffects, 2) << "the crate break and the death puff";
    Step();
    EXPECT_EQ(std::count(m_pMatch->GetThrowables().begin(), m_pMatch->GetThrowables().end(), pBomb), 0);
}

// Computed twice on an unchanged match the value must be the same, which shows that computing it
// changes nothing. Only then does a different value after the throw prove that the flight is part
// of it.
TEST_F(Throwables, AFlyingObjectIsInTheTurnChecksum)
{
    CaseActor* pBarrel = MakeCase("Barrel", Cell(4, 5), "0");
    ASSERT_NE(pBarrel, nullptr);
    const std::uint32_t uiLying = m_pMatch->ComputeChecksum();
    EXPECT_EQ(m_pMatch->ComputeChecksum(), uiLying);
    TakeAndThrow(*pBarrel, Cell(8, 8));
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiLying);
}

// Covers the three kinds of object in one round end: a carried treasure, a crate on the floor and
// a bomb on the floor. The hero walks off with the treasure first, so that its return to cell (4,
// 5) is a real move.
TEST_F(Throwables, AtTheRoundsEndTheTreasureReturnsToItsSpawnPointACrateLiesAndTheBombHides)
{
    ASSERT_TRUE(m_pHero);
    TreasureActor* pTreasure = MakeTreasure(Cell(4, 5));
    CaseActor* pBarrel = MakeCase("Barrel", Cell(9, 9), "0");
    BombActor* pBomb = nullptr;
    InStep([&] { pBomb = m_pMatch->CreateBomb("Bomb", Cell(12, 12)); });
    ASSERT_TRUE(pTreasure && pBarrel && pBomb);
    InStep([&] { ASSERT_TRUE(pTreasure->TakeBy(m_pHero)); });
    MoveHero(Cell(10, 4));
    Step();
    // The hero's model holds it under its chest node, and it goes where he goes.
    ASSERT_NE(m_pHero->GetChestNode(), nullptr);
    EXPECT_EQ(pTreasure->GetObject()->GetRoot()->GetParent(), m_pHero->GetChestNode()) << "carried along";
    // World positions are computed from the parents during an update. Without this call the next
    // lines would compare values from before the hero was moved.
    m_pHero->GetObject()->GetRoot()->Update(0.0f);
    EXPECT_NEAR(pTreasure->GetObject()->GetRoot()->GetWorldTranslate().x,
                m_pHero->GetObject()->GetRoot()->GetWorldTranslate().x, 0.5f);
    InStep([&] { m_pMatch->EndRound(1); });
    EXPECT_EQ(pTreasure->GetCarrier(), nullptr);
    EXPECT_EQ(m_pHero->GetCarriedObject(), nullptr);
    EXPECT_NEAR(pTreasure->GetPosition().x, pTreasure->GetSpawnPoint().x, 1e-5f);
    EXPECT_NEAR(pTreasure->GetPosition().y, pTreasure->GetSpawnPoint().y, 1e-5f);
    // The returned treasure takes its cell on the path grid again, just as the untouched crate
    // still holds its own at (9, 9).
    EXPECT_EQ(CellAt(Cell(4, 5)), CPathFind::CELL_TAKEN);
    EXPECT_NEAR(pBarrel->GetPosition().x, Cell(9, 9).x, 1e-5f);
    EXPECT_EQ(CellAt(Cell(9, 9)), CPathFind::CELL_TAKEN);
    EXPECT_FALSE(pBomb->IsShown());
}

// A removed crate is kept hidden and handed out again. The barrel is asked for while the crate is
// still hidden, so a reuse that ignored the name would give the crate's pointer to the barrel.
TEST_F(Throwables, ACrateIsReusedOnlyForTheSameName)
{
    CaseActor* pCrate = MakeCase("Crate", Cell(4, 5), "1");
    ASSERT_NE(pCrate, nullptr);
    InStep([&] { m_pMatch->RemoveThrowable(pCrate); });
    for (int i = 0; i < 25; ++i)
        Step();
    // After 25 steps the removal must be complete, with the crate as the only hidden actor;
    // otherwise the pointer comparisons below would say nothing about reuse.
    ASSERT_EQ(m_pMatch->GetHiddenActors().size(), 1u);
    EXPECT_NE(MakeCase("Barrel", Cell(6, 6), "1"), pCrate);
    EXPECT_EQ(MakeCase("Crate", Cell(8, 8), "1"), pCrate);
    EXPECT_EQ(pCrate->GetCarrier(), nullptr);
    // A reused crate must start like a new one, with no carrier and its first take still to come.
    EXPECT_TRUE(pCrate->IsFirstTakePending());
}

TEST_F(Throwables, ANameThatWouldLeaveTheModelFolderIsRefused)
{
    // The name becomes part of a file path, so a parent folder step, a slash or a space is
    // refused. The answer is a null pointer, for crates and bombs alike.
    for (const char* szName : {"../Crate", "Cr ate", "", "Crate/x"})
        EXPECT_EQ(MakeCase(szName, Cell(4, 5), "1"), nullptr) << szName;
    InStep([&] { EXPECT_EQ(m_pMatch->CreateBomb("../Bomb", Cell(4, 5)), nullptr); });
}

// The love gauge over one carried step in each game mode.
class TreasureGauge : public Throwables
{
protected:
    // Plays one carried step in a match of its own and returns how far the gauge moved; the marker
    // comes back through the last argument. The rules are set on the host between releasing the
    // old match and starting the new one, because a match takes them at its start.
    float StepCarried(std::int32_t iMode, std::int32_t iTeam, float fGauge, bool bDontTouch, std::int32_t& iMarker)
    {
        ReleaseMatch();
        m_host.m_kMatchRules.m_iGameMode = iMode;
        m_host.m_kMatchRules.m_fLoveCoeffGain = 2.0f;
        m_host.m_kMatchRules.m_fMaxStockableLove = 100.0f;
        StartMatch();
        // Only "OneChestForAll" has the gauge; the others get one to show it stays.
        const std::int32_t iLove = m_pMatch->GetGaugeTable().Register(CActorMatch::CHEST_LOVE, -100.0f, 100.0f, 0.0f);
        m_pMatch->GetGaugeTable().Add(iLove, fGauge);
        // Set after the match has started and for both cases, so that an event from an earlier row
        // cannot carry over.
        RandomEventsManager::GetInstance().SetCurrentEvent(bDontTouch ? RANDOM_EVENT_DONT_TOUCH : RANDOM_EVENT_UNKNOWN,
                                                           0.0f);
        NiNodePtr spScene = new NiNode();
        // The fixture's hero belonged to the match just released, so the new one gets its own
        // scene and carrier, on the team under test.
        CHero* pCarrier = AddThiefHero(spScene, Cell(4, 4), 0, iTeam);
        TreasureActor* pTreasure = MakeTreasure(Cell(4, 5));
        if (!pCarrier || !pTreasure)
            return 1000.0f;
        // On failure above, 1000 is returned: far from every expected change, the largest being
        // 0.1, so the row fails without the test stopping.
        InStep([&] { pTreasure->TakeBy(pCarrier); });
        // Calls the treasure's own step once with 50 ms. At a gain of 2 per second that makes 0.1,
        // the full change in the table.
        InStep([&] { pTreasure->StepSelf(50u); });
        iMarker = pTreasure->GetShownMarker();
        return m_pMatch->GetGaugeTable().GetEntry(iLove)->m_fCurrent - fGauge;
    }
};

// In mode 0 the marker follows the gauge after it has moved: -0.05 plus 0.1 is 0.05, so marker 1
// shows. In mode 1 the gauge stays and the marker is the carrier's team, even against the gauge's
// sign. In mode 2 the gauge stays too and no marker is chosen, which leaves 0.
TEST_F(TreasureGauge, MovesEachCarriedStepOnlyInOneChestForAll)
{
    const struct
    {
        std::int32_t m_iMode;
        std::int32_t m_iTeam;
        float m_fGauge;
        bool m_bDontTouch;
        float m_fDelta;
        std::int32_t m_iMarker;
    } akCases[] = {
        {0, 1, -5.0f, false, 0.1f, 2}, {0, 1, 5.0f, false, 0.05f, 1}, {0, 2, 5.0f, false, -0.1f, 1},
        {0, 1, -5.0f, true, -0.1f, 2}, {0, 2, -5.0f, true, 0.05f, 2}, {0, 1, -0.05f, false, 0.1f, 1},
        {1, 1, -5.0f, false, 0.0f, 1}, {1, 2, 5.0f, false, 0.0f, 2},  {2, 1, -5.0f, false, 0.0f, 0},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(::testing::Message() << "mode " << kCase.m_iMode << " team " << kCase.m_iTeam << " gauge "
                                          << kCase.m_fGauge << " DontTouch " << kCase.m_bDontTouch);
        // Starts at a value that no row expects, so a marker that was never written fails the
        // check.
        std::int32_t iMarker = -1;
        EXPECT_NEAR(StepCarried(kCase.m_iMode, kCase.m_iTeam, kCase.m_fGauge, kCase.m_bDontTouch, iMarker),
                    kCase.m_fDelta, 1e-5f);
        EXPECT_EQ(iMarker, kCase.m_iMarker);
    }
}

// Crate lists written into a temporary folder, each with one fault.
TEST(CaseListFile, KeepsEveryDefinitionThatLoadsAndLeavesOutTheOthers)
{
    const ::Test::CTempDir kDir;
    // Needed before any list is loaded: a definition that names an effect unknown to the manager
    // is left out, and without the effects that would include the good crate.
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, PROJECT + "/Data/FX/"));
    const std::string strGood = "<Case><CaseFile>Crate.nif</CaseFile><Name>Crate</Name>"
                                "<OnThrow><FX>CrateBurst</FX></OnThrow></Case>";
    const struct
    {
        const char* m_szWhat;
        std::string m_strCase;
        const char* m_szKept;
    } akCases[] = {
        {"no CaseFile", "<Case><Name>Bad</Name></Case>", nullptr},
        {"no Name", "<Case><CaseFile>Bad.nif</CaseFile></Case>", nullptr},
        {"OnThrow without FX", "<Case><CaseFile>Bad.nif</CaseFile><Name>Bad</Name><OnThrow/></Case>", nullptr},
        {"an unknown FX",
         "<Case><CaseFile>Bad.nif</CaseFile><Name>Bad</Name><OnThrow><FX>Nothing</FX></OnThrow></Case>", nullptr},
        {"no OnThrow", "<Case><CaseFile>Plain.nif</CaseFile><Name>Plain</Name></Case>", "Plain"},
        {"another child", "<Other><CaseFile>X.nif</CaseFile><Name>Other</Name></Other>", nullptr},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szWhat);
        // The case under test stands before the good one, so a loader that stopped at the first
        // fault would lose the crate as well.
        const std::string strPath =
            kDir.WriteFile("CaseList.xml", "<CaseList>" + kCase.m_strCase + strGood + "</CaseList>").string();
        CaseList& kList = CaseList::GetInstance();
        ASSERT_TRUE(kList.Load(nullptr, strPath));
        // The same list object is loaded again for each row. A count of 1 or 2 also shows that a
        // load replaces the earlier contents and does not add to them.
        EXPECT_EQ(kList.GetCount(), kCase.m_szKept ? 2u : 1u);
        const Case* pGood = kList.Find("Crate");
        ASSERT_NE(pGood, nullptr) << "the rest of the list loads";
        ASSERT_NE(pGood->m_pOnThrowFx, nullptr);
        EXPECT_EQ(pGood->m_pOnThrowFx->GetName(), "CrateBurst");
        EXPECT_EQ(kList.Find("Bad"), nullptr);
        EXPECT_EQ(kList.Find("crate"), nullptr) << "names are compared exactly";
        if (kCase.m_szKept)
        {
            ASSERT_NE(kList.Find(kCase.m_szKept), nullptr);
            // A definition without OnThrow is valid: it is kept with no effect, unlike one whose
            // OnThrow is there but empty.
            EXPECT_EQ(kList.Find(kCase.m_szKept)->m_pOnThrowFx, nullptr);
        }
    }
    // The list still holds the last row's crate here, so the count of 0 shows that a failed load
    // clears it.
    EXPECT_FALSE(CaseList::GetInstance().Load(nullptr, (kDir.Path() / "Missing.xml").string()));
    EXPECT_EQ(CaseList::GetInstance().GetCount(), 0u) << "an unreadable list leaves it empty";
    // Both managers outlive a test unless destroyed. The crate list goes first because its
    // definitions refer to the effects.
    CaseList::Destroy();
    FXManager::Destroy();
}

TEST(CaseListFile, TheShippedListHasABreakableCrateWithAnEffectAndAPlainOne)
{
    // These tests do not change the working folder, so the paths are built from the project's
    // root.
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, PROJECT + "/Data/FX/"));
    CaseList& kList = CaseList::GetInstance();
    ASSERT_TRUE(kList.Load(nullptr, PROJECT + "/" + CaseList::CASE_LIST_FILE));
    ASSERT_EQ(kList.GetCount(), 2u);
    ASSERT_TRUE(kList.Find("Crate") && kList.Find("Barrel"));
    EXPECT_NE(kList.Find("Crate")->m_pOnThrowFx, nullptr);
    EXPECT_EQ(kList.Find("Barrel")->m_pOnThrowFx, nullptr);
    // Checks that the model file named by each definition exists, so that a renamed or forgotten
    // model is found here and not when the crate is first made.
    for (const char* szName : {"Crate", "Barrel"})
        EXPECT_TRUE(std::filesystem::exists(PROJECT + "/Data/3d/Skin/Cases/" + kList.Find(szName)->m_strCaseFile));
    CaseList::Destroy();
    FXManager::Destroy();
}
} // namespace
