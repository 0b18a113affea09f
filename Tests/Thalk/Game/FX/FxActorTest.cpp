/*
 * Drives the FX actors of a match in steps of 50 ms and checks what they do to characters, random
 * draws and the match's lists. The usual test fills a definition, launches an actor class on a
 * character or a point, notes the length of the turn log, runs steps and counts the lines added
 * since. Those lines show which draws were made and in what order, so a hit that did no harm can
 * be told from no hit at all. Tests that change the random event, the hero records or the working
 * directory reset them, as they outlive a fixture.
 */
#include "FxActorFixture.h"

#include "../MatchHudGui.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"

#include "Thalk/Game/Actors/Match/FX/FXInstant.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/FXProjectile.h"
#include "Thalk/Game/Actors/Match/FX/FXSmall.h"
#include "Thalk/Game/Actors/Match/FX/FXZone.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Gfx/InterpolatedObject.h"
#include "Thalk/Gui/Match/GuiDamage.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace
{
using CharacterTest::BonusState;
using CharacterTest::StateFxElement;
using FxActorTest::CFxActorFixture;
using Thalk::CCharacter;

const std::string SLOW = StateFxElement("Slow", "Reduction", BonusState("VD", -1));
const std::string WEAK = StateFxElement("Weak", "Reduction", BonusState("Ar", -1));

// A state that deals 3 to 5 pure damage on a timer of 1 s. The family is left to the caller,
// because immunity is decided by family.
std::string PoisonElement(const std::string& strFamily)
{
    return StateFxElement(
        "Poison", strFamily,
        "<State><Dg><DgMin>3</DgMin><DgMax>5</DgMax><DamageType>Pure</DamageType><Timer>1</Timer></Dg>"
        "</State>");
}

class FxActor : public CFxActorFixture
{
};

// A trap that counts its deaths.
class CTestTrap : public CCharacter
{
    SDK_CLASS_DESC(CTestTrap, CCharacter)

public:
    // Counts before handing over to the base class, so the normal death still takes place.
    void OnDeath(CCharacter* pKiller) override
    {
        ++m_iDeaths;
        CCharacter::OnDeath(pKiller);
    }
    int m_iDeaths = 0;
};

TEST_F(FxActor, GiveDamageDrawsOneDurationForEveryStateThenTheDamage)
{
    ASSERT_TRUE(LoadStateFx(SLOW + WEAK));
    CCharacter* pLauncher = Place(1.0f, 1.0f);
    CCharacter* pTarget = Place(3.0f, 1.0f);
    ASSERT_TRUE(pLauncher && pTarget);
    Thalk::FX& kFx = MakeFx("Curse");
    AddStateEntry(kFx, "Slow", 2.0f, 4.0f);
    // This range of 7 to 9 must never be drawn: the one duration comes from the first entry's 2 to
    // 4 and serves both states.
    AddStateEntry(kFx, "Weak", 7.0f, 9.0f, false, "Launcher");
    kFx.m_fDgMin = 5.0f;
    kFx.m_fDgMax = 10.0f;
    kFx.m_iType = Thalk::DAMAGE_PURE;
    ASSERT_NE(LaunchOn<Thalk::FXInstantResult>(kFx, pLauncher, pTarget), nullptr);
    // Both values are predicted before the step, because the step itself uses up the draws. Index
    // 0 is the next draw, the duration, and index 1 the one after it, the damage.
    const float fDuration = Predict(0, 2.0f, 4.0f);
    const float fDamage = Predict(1, 5.0f, 10.0f);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    Step();

    // The whole list is compared, so a second duration draw for "Weak" or a swapped order would
    // fail here.
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor"),
              (std::vector<std::string>{
                  Sdk::Format("GetRandSync (FXActor::GiveDamage-1) - Min : 2.000000 Max : 4.000000 - Value :%3.6f",
                              static_cast<double>(fDuration)),
                  Sdk::Format("GetRandSync (FXActor::GiveDamage-2) - Min : 5.000000 Max : 10.000000 - Value :%3.6f",
                              static_cast<double>(fDamage))}));
    ASSERT_TRUE(Carries(*pTarget, "Slow"));
    EXPECT_EQ(pTarget->GetStateFxMap().at("Slow")->m_fCurrentDuration, fDuration);
    EXPECT_TRUE(Carries(*pLauncher, "Weak")) << "\"Launcher\" gives the state to the launcher";
    EXPECT_FALSE(Carries(*pTarget, "Weak"));
    EXPECT_FLOAT_EQ(pTarget->GetLife(), 200.0f - fDamage);
}

TEST_F(FxActor, AZeroDamageRollIsDrawnButHurtsNobodyAndANullDefinitionDoesNothing)
{
    CCharacter* pTarget = Place(3.0f, 1.0f);
    ASSERT_NE(pTarget, nullptr);
    Thalk::FX& kFx = MakeFx("Nothing");
    // MakeFx leaves the damage range alone, so it is 0 to 0, as the log line below shows. The draw
    // is still made, which keeps the sequence of random numbers the same whether or not an FX
    // hurts.
    ASSERT_NE(LaunchOn<Thalk::FXInstantResult>(kFx, nullptr, pTarget), nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2) - Min : 0.000000 Max : 0.000000").size(), 1u);
    EXPECT_EQ(pTarget->GetLife(), 200.0f);

    // An actor made outside the match has no definition, so GiveDamage has nothing to read and
    // must leave the target as it is.
    Thalk::FXActor kBare;
    InStep([&] { kBare.GiveDamage(pTarget); });
    EXPECT_EQ(pTarget->GetLife(), 200.0f);
}

TEST_F(FxActor, ANegativeManaDamageGivesManaUpToTheMaximum)
{
    CCharacter* pTarget = Place(3.0f, 1.0f, Thalk::KIND_MONSTER, 200.0f, 100.0f);
    ASSERT_NE(pTarget, nullptr);
    pTarget->SetMana(95.0f);
    Thalk::FX& kFx = MakeFx("ManaGift");
    // A negative drain is a gift. From 95 mana a gift of 10 would reach 105, and the target stops
    // at its maximum of 100.
    kFx.m_fManaDgMin = -10.0f;
    kFx.m_fManaDgMax = -10.0f;
    ASSERT_NE(LaunchOn<Thalk::FXInstantResult>(kFx, nullptr, pTarget), nullptr);
    Step();
    EXPECT_EQ(pTarget->GetMana(), 100.0f);
}

TEST_F(FxActor, AnOnOffFxEndsAtThePulseWhenManaRunsShortAndStillCharges)
{
    CCharacter* pLauncher = Place(2.0f, 2.0f, Thalk::KIND_MONSTER, 200.0f, 100.0f);
    ASSERT_NE(pLauncher, nullptr);
    // Without regeneration each change in life or mana below comes from the aura's charge alone.
    pLauncher->SetBaseValue(Thalk::ATTRIBUTE_REGEN_V, 0.0f);
    pLauncher->SetBaseValue(Thalk::ATTRIBUTE_REGEN_M, 0.0f);
    pLauncher->SetMana(13.0f);
    Thalk::FX& kFx = MakeFx("Aura");
    kFx.m_iLaunchType = Thalk::FX::LAUNCH_ACTIVABLE_ON_OFF;
    kFx.m_fManaCostDuringActivation = 5.0f;
    kFx.m_fLifeCostDuringActivation = 2.0f;
    auto* pAura = LaunchOn<Thalk::FXPassive>(kFx, pLauncher, pLauncher);
    ASSERT_NE(pAura, nullptr);
    // Nine steps make 0.45 s, one short of the pulse at 0.5 s; the single step that follows
    // reaches it.
    Step(9);
    EXPECT_EQ(pLauncher->GetMana(), 13.0f) << "no pulse before 0.5 s";
    Step();
    EXPECT_FALSE(pAura->IsFinished());
    EXPECT_EQ(pLauncher->GetMana(), 8.0f);
    EXPECT_EQ(pLauncher->GetLife(), 198.0f);
    Step(10);
    EXPECT_EQ(pLauncher->GetMana(), 3.0f);
    EXPECT_FALSE(pAura->IsFinished());
    // The third pulse finds 3 mana for a cost of 5. Mana goes 13, 8, 3 and then 0 rather than -2,
    // while life still pays its 2 each time: 200, 198, 196, 194.
    Step(10);
    EXPECT_TRUE(pAura->IsFinished()) << "3 mana left for a cost of 5";
    EXPECT_EQ(pLauncher->GetMana(), 0.0f) << "charged all the same";
    EXPECT_EQ(pLauncher->GetLife(), 194.0f);
    Step();
    EXPECT_TRUE(m_pMatch->GetFxActors().GetFxList().empty()) << "retired at the next object step";
}

// The silence game switches an aura off at its next pulse, as the launcher's
// own Silence does; announced only, it does not.
TEST_F(FxActor, TheRunningSilenceGameEndsAnOnOffFxAtThePulse)
{
    struct CCase
    {
        const char* m_szCase;
        Thalk::RandomEventType m_eEvent;
        // A countdown above 0 means that the game is only announced; at 0 it is running.
        float m_fCountdownMs;
        bool m_bEnds;
    };
    const CCase akCases[] = {
        {"silence running", Thalk::RANDOM_EVENT_SILENCE, 0.0f, true},
        {"silence announced", Thalk::RANDOM_EVENT_SILENCE, 5000.0f, false},
        {"another game running", Thalk::RANDOM_EVENT_DARK, 0.0f, false},
    };
    // Held still: the game's own step would silence the heroes themselves.
    Thalk::RandomEventsManager& kEvents = Thalk::RandomEventsManager::GetInstance();
    kEvents.SetEnabled(false);
    // The events manager is shared by the whole process. A destructor restores it, so that a
    // failed ASSERT, which leaves the test early, cannot hand a stopped manager or a running
    // silence to the next test.
    struct CRestore
    {
        ~CRestore()
        {
            Thalk::RandomEventsManager::GetInstance().SetCurrentEvent(Thalk::RANDOM_EVENT_UNKNOWN, 0.0f);
            Thalk::RandomEventsManager::GetInstance().SetEnabled(true);
        }
    } kRestore;
    Thalk::CHero* pLauncher = PlaceHero(2.0f, 2.0f, 3, 1);
    ASSERT_NE(pLauncher, nullptr);
    // Keeps the mana check exact: 100 less one pulse of 1 must be 99.
    pLauncher->SetBaseValue(Thalk::ATTRIBUTE_REGEN_M, 0.0f);
    Thalk::FX& kFx = MakeFx("Aura");
    kFx.SetIndex(41);
    kFx.m_iLaunchType = Thalk::FX::LAUNCH_ACTIVABLE_ON_OFF;
    kFx.m_fManaCostDuringActivation = 1.0f;
    kFx.m_fCoolDown = 6.0f;
    for (const CCase& kCase : akCases)
    {
        // An aura ended by silence leaves its FX in cooldown for 6 s, which would otherwise spill
        // over into the next case and its cooldown check.
        pLauncher->ClearCooldowns();
        pLauncher->SetMana(100.0f);
        auto* pAura = LaunchOn<Thalk::FXPassive>(kFx, pLauncher, pLauncher);
        ASSERT_NE(pAura, nullptr) << kCase.m_szCase;
        // Five steps before the event and five after it make 0.5 s, so the event is set while the
        // aura runs and is in force at its first pulse.
        Step(5);
        kEvents.SetCurrentEvent(kCase.m_eEvent, kCase.m_fCountdownMs);
        Step(5);
        // Cleared straight after the pulse, so the steps that tidy up below run without any event.
        kEvents.SetCurrentEvent(Thalk::RANDOM_EVENT_UNKNOWN, 0.0f);
        ASSERT_EQ(pLauncher->GetStateBits() & 0x1u, 0u) << "the launcher itself is not silenced";
        EXPECT_EQ(pAura->IsFinished(), kCase.m_bEnds) << kCase.m_szCase;
        // The cooldown begins only when the aura ends, so it follows the same flag as the end
        // itself.
        EXPECT_EQ(pLauncher->IsFxInCooldown(kFx), kCase.m_bEnds) << kCase.m_szCase;
        EXPECT_EQ(pLauncher->GetMana(), 99.0f) << kCase.m_szCase << ": the pulse is paid all the same";
        // In the cases where the aura goes on, it is ended by hand; the next step retires it and
        // the following case starts from an empty FX list.
        InStep([&] { pAura->SetFinished(); });
        Step();
        ASSERT_TRUE(m_pMatch->GetFxActors().GetFxList().empty()) << kCase.m_szCase;
    }
}

TEST_F(FxActor, ATeleportCountsForTheLaunchingHerosMatchStatistics)
{
    // The hero records live in a singleton. It is dropped first, so that counts from earlier tests
    // cannot add to this one.
    Thalk::DataInfoManager::DestroyInstance();
    Thalk::CHero* pHero = PlaceHero(1.25f, 1.25f, 5, 1);
    CCharacter* pMonster = Place(7.25f, 1.25f);
    CCharacter* pTarget = Place(5.25f, 5.25f);
    ASSERT_TRUE(pHero && pMonster && pTarget);
    Thalk::FX& kFx = MakeFx("Teleport");
    ASSERT_NE(LaunchOn<Thalk::Teleport>(kFx, pHero, pTarget), nullptr);
    Step(2);
    // Asserted before the second launch: the hero must really have moved, or a count of teleports
    // would say nothing.
    ASSERT_EQ(pHero->GetFootprintPosition().x, pTarget->GetFootprintPosition().x) << "the hero jumped";
    ASSERT_NE(LaunchOn<Thalk::Teleport>(kFx, pHero, pMonster), nullptr);
    // The monster's own teleport is the counter-example. It succeeds or fails without a record, as
    // only the hero's player id 5 may appear in the map.
    ASSERT_NE(LaunchOn<Thalk::Teleport>(kFx, pMonster, pTarget), nullptr);
    Step(2);
    const std::map<std::int32_t, Thalk::PlayerInfo>& mRecords =
        Thalk::DataInfoManager::GetInstance()->GetHeroMatchStats();
    ASSERT_EQ(mRecords.size(), 1u) << "a monster has no record";
    ASSERT_EQ(mRecords.count(5), 1u);
    EXPECT_EQ(mRecords.at(5).uiTeleport, 2u);
    // The statistics sent at the match's end carry it.
    const auto kRequest = Thalk::DataInfoManager::GetInstance()->TakeGameStatistics();
    ASSERT_EQ(kRequest.liststatshero_size(), 1);
    EXPECT_EQ(kRequest.liststatshero(0).teleport(), 2u);
    // Dropped again so that this hero's record does not reach a later test.
    Thalk::DataInfoManager::DestroyInstance();
}

// The theft takes what an enemy hero carries into the launcher's hands, only
// when those hands are free.
TEST_F(FxActor, AStealTakesTheCarriedObjectIntoTheLaunchersFreeHands)
{
    // The two heroes are put in teams 1 and 2, which makes the carrier an enemy of the thief.
    Thalk::CHero* pThief = PlaceHero(1.25f, 1.25f, 1, 1);
    Thalk::CHero* pCarrier = PlaceHero(2.25f, 1.25f, 2, 2);
    CCharacter* pTreasure = Place(2.25f, 2.25f, Thalk::KIND_TREASURE);
    CCharacter* pOwn = Place(4.25f, 4.25f, Thalk::KIND_TREASURE);
    ASSERT_TRUE(pThief && pCarrier && pTreasure && pOwn);
    Thalk::FX& kFx = MakeFx("HopCpourmoi");

    InStep([&] { pCarrier->SetCarriedObject(pTreasure); });
    ASSERT_NE(LaunchOn<Thalk::FXSteal>(kFx, pThief, pCarrier), nullptr);
    Step(2);
    EXPECT_EQ(pThief->GetCarriedObject(), pTreasure);
    EXPECT_EQ(pCarrier->GetCarriedObject(), nullptr);

    // Hands already full: the carrier keeps its load.
    InStep([&] { pCarrier->SetCarriedObject(pOwn); });
    // The thief still holds pTreasure from the first theft, so this second launch meets full hands
    // and must move nothing.
    ASSERT_NE(LaunchOn<Thalk::FXSteal>(kFx, pThief, pCarrier), nullptr);
    Step(2);
    EXPECT_EQ(pThief->GetCarriedObject(), pTreasure);
    EXPECT_EQ(pCarrier->GetCarriedObject(), pOwn);
    EXPECT_TRUE(m_pMatch->GetFxActors().GetFxList().empty()) << "a theft ends at its first step";
}

// The FX actors of a match that has its HUD on the game's GUI; every marker
// is in view.
class FxMarkers : public CFxActorFixture
{
protected:
    // The base constructor has already started a match, but m_gui did not exist then. By the time
    // this body runs it does, so the match is released and started again to get its HUD. The new
    // match has no path grid yet, which is why the floor is laid a second time.
    FxMarkers()
    {
        ReleaseMatch();
        StartMatch();
        UseFloor(std::string(FLOOR_CELLS, '.'));
        if (Thalk::CGuiMatch* pHud = m_pMatch->GetHud())
            pHud->SetProjector(
                [](const NiPoint3&, float& fX, float& fY)
                {
                    fX = 0.5f;
                    fY = 0.5f;
                    return true;
                },
                [](const NiPoint3&, float) { return true; });
    }
    // Members go after this body and before the base destructor. Releasing here ends the match
    // while m_gui still exists; the base destructor's own call would come too late.
    ~FxMarkers() override { ReleaseMatch(); }

    ::Test::CMatchHudGui m_gui;
};

// A mana drain shows what it took (no more than the target had), a mana
// gift what it gave, in the mana colour and the FX's marker style; a draw of
// 0 shows nothing.
TEST_F(FxMarkers, ManaDamageShowsTheAmountTakenOrGivenOverTheCharacter)
{
    struct CCase
    {
        const char* m_szCase;
        float m_fManaDg;
        float m_fTargetMana;
        bool m_bShown;
        // The amount the marker should show, which is also what the target loses; it is negative
        // for a gift.
        float m_fShown;
    };
    const CCase akCases[] = {
        {"a drain", 7.0f, 50.0f, true, 7.0f},
        {"a drain beyond the mana", 7.0f, 4.0f, true, 4.0f},
        {"a gift", -10.0f, 50.0f, true, -10.0f},
        {"nothing", 0.0f, 50.0f, false, 0.0f},
    };
    Thalk::CGuiMatch* pHud = m_pMatch->GetHud();
    ASSERT_NE(pHud, nullptr);
    CCharacter* pTarget = Place(3.0f, 1.0f, Thalk::KIND_MONSTER, 200.0f, 100.0f);
    ASSERT_NE(pTarget, nullptr);
    // Regeneration would blur the exact mana compared after the step.
    pTarget->SetBaseValue(Thalk::ATTRIBUTE_REGEN_M, 0.0f);
    Thalk::FX& kFx = MakeFx("ManaBolt");
    kFx.m_iPreloadKind = Thalk::CGuiDamage::SOURCE_POTION_DELUXE;
    for (const CCase& kCase : akCases)
    {
        // Markers stay on the HUD between cases, so the old ones are removed before the count
        // below.
        pHud->DeleteDamageMarkers();
        pTarget->SetMana(kCase.m_fTargetMana);
        // Equal bounds fix the draw, so the amount is known without predicting it.
        kFx.m_fManaDgMin = kCase.m_fManaDg;
        kFx.m_fManaDgMax = kCase.m_fManaDg;
        ASSERT_NE(LaunchOn<Thalk::FXInstantResult>(kFx, nullptr, pTarget), nullptr) << kCase.m_szCase;
        Step();
        // Taking the shown amount off covers all the cases: 50 - 7 = 43, 4 - 4 = 0, 50 - (-10) =
        // 60 and 50 - 0 = 50.
        EXPECT_EQ(pTarget->GetMana(), kCase.m_fTargetMana - kCase.m_fShown) << kCase.m_szCase;
        const auto& vpMarkers = pHud->GetDamageMarkers();
        ASSERT_EQ(vpMarkers.size(), kCase.m_bShown ? 1u : 0u) << kCase.m_szCase << ": no life lost, no life marker";
        if (!kCase.m_bShown)
            continue;
        EXPECT_EQ(vpMarkers[0]->GetCharacter(), pTarget) << kCase.m_szCase;
        // The expected look comes from Describe itself, so this checks which colour, amount and
        // style were passed on, not how the text is written.
        const Thalk::CGuiDamage::CLook kExpected =
            Thalk::CGuiDamage::Describe(Thalk::CGuiDamage::COLOUR_MANA, kCase.m_fShown, Thalk::CGuiDamage::KIND_NORMAL,
                                        Thalk::CGuiDamage::SOURCE_POTION_DELUXE);
        EXPECT_EQ(vpMarkers[0]->GetLook().m_strText, kExpected.m_strText) << kCase.m_szCase;
        EXPECT_EQ(vpMarkers[0]->GetLook().m_strColour, kExpected.m_strColour) << kCase.m_szCase;
        EXPECT_EQ(vpMarkers[0]->GetLook().m_strSecondLabel, kExpected.m_strSecondLabel) << kCase.m_szCase;
    }
}

// In the one-chest mode a hero's teleport pulls the love gauge towards the
// other side and shows the shift over the hero.
TEST_F(FxMarkers, AHerosTeleportShowsTheLoveShiftOverIt)
{
    ASSERT_EQ(m_pMatch->GetRules().m_iGameMode, 0);
    Thalk::CGuiMatch* pHud = m_pMatch->GetHud();
    ASSERT_NE(pHud, nullptr);
    Thalk::CLevelPointMap& kGauges = m_pMatch->GetGaugeTable();
    // Replaces the match's gauges by a single one that starts at 0, so the shift can be read
    // directly from its current value.
    kGauges.Clear();
    const std::int32_t iLove = kGauges.Register(Thalk::CActorMatch::CHEST_LOVE, -100.0f, 100.0f, 0.0f);
    Thalk::CHero* pHero = PlaceHero(1.25f, 1.25f, 6, 1);
    CCharacter* pTarget = Place(5.25f, 5.25f);
    ASSERT_TRUE(pHero && pTarget);
    pHud->DeleteDamageMarkers();
    ASSERT_NE(LaunchOn<Thalk::Teleport>(MakeFx("Teleport"), pHero, pTarget), nullptr);
    Step(2);
    // Team 1's teleport moves the gauge from 0 to -15.
    EXPECT_EQ(kGauges.GetEntry(iLove)->m_fCurrent, -15.0f);
    const Thalk::CGuiDamage::CLook kLove = Thalk::CGuiDamage::Describe(
        Thalk::CGuiDamage::COLOUR_LOVE, -15.0f, Thalk::CGuiDamage::KIND_NORMAL, Thalk::CGuiDamage::SOURCE_NONE);
    int iLoveMarkers = 0;
    for (const auto& pMarker : pHud->GetDamageMarkers())
    {
        // The teleport also costs its launcher life and mana, which may put up markers of their
        // own. Only those in the love colour are counted, and there must be exactly one.
        if (pMarker->GetLook().m_strColour != kLove.m_strColour)
            continue;
        ++iLoveMarkers;
        EXPECT_EQ(pMarker->GetCharacter(), pHero);
        EXPECT_EQ(pMarker->GetLook().m_strText, kLove.m_strText);
        EXPECT_EQ(pMarker->GetLook().m_strHeart, kLove.m_strHeart);
    }
    EXPECT_EQ(iLoveMarkers, 1);
}

TEST_F(FxActor, ProbaPicksSuccessUpToItsValueAndMakesNoRollAtZero)
{
    CCharacter* pLauncher = Place(1.0f, 1.0f);
    CCharacter* pTarget = Place(3.0f, 1.0f);
    ASSERT_TRUE(pLauncher && pTarget);
    Thalk::FX& kFx = MakeFx("Gamble");
    kFx.m_strSuccess = "Win";
    kFx.m_strFailure = "Lose";
    kFx.m_fProba = 30.0f;
    // The bound belongs to success: with a value of 30, a roll of 30 wins and 30.5 loses.
    EXPECT_EQ(Thalk::FXProba::ChooseNext(kFx, 30.0f), "Win");
    EXPECT_EQ(Thalk::FXProba::ChooseNext(kFx, 30.5f), "Lose");

    const float fRoll = Predict(1, 1.0f, 100.0f);
    ASSERT_NE(LaunchOn<Thalk::FXProba>(kFx, pLauncher, pTarget), nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    Step();
    // The roll runs from 1 to 100 and is made once for the launch.
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXProba::GiveDamage) - Min : 1.000000 Max : 100.000000").size(), 1u);
    EXPECT_EQ(m_kNeighbours.m_vstrLaunches,
              (std::vector<std::string>{(fRoll <= 30.0f ? "null" : "null") + std::string(" on launcher")}))
        << "the picked FX is launched on the launcher (neither name is a known FX here)";

    // m_fProba is left unset here. Without a chance of success there is nothing to roll, so no
    // FXProba line may appear in the log.
    Thalk::FX& kNever = MakeFx("Never");
    kNever.m_strSuccess = "Win";
    ASSERT_NE(LaunchOn<Thalk::FXProba>(kNever, pLauncher, pTarget), nullptr);
    const std::size_t uiZero = m_host.m_vstrTurnLog.size();
    Step();
    EXPECT_TRUE(LinesFrom(uiZero, "GetRandSync (FXProba").empty());
}

TEST_F(FxActor, ARefusedPlacementMakesNoFurtherDraw)
{
    // Replaces the open floor by a blocked one, so that neither the summon nor the teleport finds
    // a place.
    UseFloor(std::string(FLOOR_CELLS, '#'));
    CCharacter* pLauncher = Place(2.0f, 2.0f);
    CCharacter* pTarget = Place(4.0f, 2.0f);
    ASSERT_TRUE(pLauncher && pTarget);
    Thalk::FX& kSummon = MakeFx("Call");
    // An area of 0 makes the range of the two placement draws -0 to 0. They are still drawn, one
    // for each coordinate, before the place is refused.
    kSummon.m_iEffectArea = 0;
    kSummon.m_vkSummons.push_back({1.0f, Thalk::KIND_MONSTER, "Skeleton"});
    ASSERT_NE(LaunchOn<Thalk::FXSummon>(kSummon, pLauncher, pTarget), nullptr);
    Thalk::FX& kTeleport = MakeFx("Blink");
    ASSERT_NE(LaunchOn<Thalk::Teleport>(kTeleport, pLauncher, pTarget), nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXSummon::GiveDamage-1) - Min : -0.000000 Max : 0.000000").size(), 1u);
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXSummon::GiveDamage-2) - Min : -0.000000 Max : 0.000000").size(), 1u);
    // The draw that would pick what to summon comes after the placement. It must be skipped on
    // refusal, as one draw too many would shift all those that follow.
    EXPECT_TRUE(LinesFrom(uiLog, "GetRandSync (FX::GetSummonedInfos)").empty());
    // The two are the launcher and the target themselves; no skeleton has joined them.
    EXPECT_EQ(m_pMatch->GetMonsters().size(), 2u);
    EXPECT_EQ(pLauncher->GetLife(), 200.0f) << "no teleport, no cost";
    EXPECT_EQ(pLauncher->GetPosition().x, 2.0f);
}

TEST_F(FxActor, ATeleportCostsHalfTheLifeThenHalfTheManaLeft)
{
    CCharacter* pLauncher = Place(1.25f, 1.25f, Thalk::KIND_MONSTER, 200.0f, 100.0f);
    CCharacter* pTarget = Place(5.25f, 5.25f);
    ASSERT_TRUE(pLauncher && pTarget);
    // Mana is set below its maximum of 100 to show that the cost is half of what is left: 80
    // becomes 40, not 30.
    pLauncher->SetMana(80.0f);
    Thalk::FX& kFx = MakeFx("Blink");
    ASSERT_NE(LaunchOn<Thalk::Teleport>(kFx, pLauncher, pTarget), nullptr);
    Step(2);
    EXPECT_EQ(pLauncher->GetLife(), 100.0f);
    EXPECT_EQ(pLauncher->GetMana(), 40.0f);
    // The footprint must move with the hero's body, and the cell it left must be free again for
    // others to walk on.
    EXPECT_EQ(pLauncher->GetFootprintPosition().x, 5.25f);
    EXPECT_EQ(m_pGrid->GetCellAtPosition(1.25f, 1.25f, 1.0f), Thalk::CPathFind::CELL_FREE);
}

TEST_F(FxActor, MinesSnapToTheHalfUnitGridBySide)
{
    // The expected values are the middles of half-unit cells. A point of 0.1 goes to 0.25 for a
    // mine at 0.1 but to -0.25 for one at -0.1, so close to zero the mine's own side decides.
    // Further out the point decides: -1.2 gives -1.25 even for a mine at 5.
    const struct
    {
        float m_fPoint;
        float m_fMine;
        float m_fExpected;
    } akCases[] = {
        {-0.3f, -0.3f, -0.25f}, {0.3f, 0.3f, 0.25f}, {0.1f, -0.1f, -0.25f},
        {0.1f, 0.1f, 0.25f},    {1.2f, 1.2f, 1.25f}, {-1.2f, 5.0f, -1.25f},
    };
    for (const auto& kCase : akCases)
    {
        const NiPoint3 kSnapped = Thalk::FXMine::SnapPosition(NiPoint3(kCase.m_fPoint, kCase.m_fPoint, 0.0f),
                                                              NiPoint3(kCase.m_fMine, kCase.m_fMine, 0.0f));
        EXPECT_EQ(kSnapped.x, kCase.m_fExpected) << kCase.m_fPoint << " from " << kCase.m_fMine;
        EXPECT_EQ(kSnapped.y, kCase.m_fExpected);
    }
}

TEST_F(FxActor, AThirdMineOfTheCompetenceKillsTheLaunchersOldestTrap)
{
    CCharacter* pLauncher = Place(1.0f, 1.0f, Thalk::KIND_HERO);
    ASSERT_NE(pLauncher, nullptr);
    std::vector<CTestTrap*> vpMade;
    // The recorder calls this for each trap. The trap enters the match's trap list here, since the
    // recorder itself only notes owner, competence and maximum, and vpMade keeps the order of
    // creation.
    m_kNeighbours.m_fnMakeTrap = [&](const NiPoint3& kPosition) -> CCharacter*
    {
        CTestTrap* pTrap = MakeThief<CTestTrap>(kPosition, Thalk::KIND_TRAP, 0);
        InStep([&] { m_pMatch->AddTrap(pTrap, m_spScene, false); });
        vpMade.push_back(pTrap);
        return pTrap;
    };
    Thalk::FX& kFx = MakeFx("Mine");
    // The limit counts traps of one owner and one competence, so the three mines have to share
    // this name.
    kFx.m_strCompetence = "Mines";
    // Each mine gets its own step, so the traps are made one after the other and the first is
    // clearly the oldest. The recorder allows 2, so the third brings the count to 3 and one must
    // die.
    for (float fX : {2.2f, 3.2f, 4.2f})
    {
        ASSERT_NE(LaunchAt<Thalk::FXMine>(kFx, pLauncher, NiPoint3(fX, 2.2f, 0.0f)), nullptr);
        Step();
    }
    ASSERT_EQ(vpMade.size(), 3u);
    // The launch point of 2.2 was snapped to the middle of its half-unit cell.
    EXPECT_EQ(vpMade[0]->GetPosition().x, 2.25f);
    EXPECT_EQ(vpMade[0]->m_iDeaths, 1) << "the oldest of three, two allowed";
    EXPECT_EQ(vpMade[1]->m_iDeaths, 0);
    EXPECT_EQ(vpMade[2]->m_iDeaths, 0);
}

TEST_F(FxActor, AContinuousZoneHitsOnEntryThenEveryPeriodAndTakesItsStatesAtTheExit)
{
    ASSERT_TRUE(LoadStateFx(SLOW));
    CCharacter* pLauncher = Place(1.0f, 1.0f, Thalk::KIND_HERO);
    CCharacter* pMonster = Place(4.0f, 4.0f);
    ASSERT_TRUE(pLauncher && pMonster);
    Thalk::FX& kFx = MakeFx("Swamp");
    // Filter 2 takes enemies only, which is why the hero who casts the zone stays free of its
    // state.
    kFx.m_iAffectedTarget = 2;
    kFx.m_iEffectArea = 1;
    kFx.m_fDgTimer = 1.0f;
    kFx.m_fDuration = 10.0f;
    // The state would last 30 s by itself. If it is gone earlier, the zone took it away and it did
    // not simply run out.
    AddStateEntry(kFx, "Slow", 30.0f, 30.0f, true);
    ASSERT_NE(LaunchAt<Thalk::FXContinueZone>(kFx, pLauncher, NiPoint3(4.0f, 4.0f, 0.0f)), nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-1)").size(), 1u) << "due on arrival";
    EXPECT_TRUE(Carries(*pMonster, "Slow"));
    EXPECT_FALSE(Carries(*pLauncher, "Slow")) << "an ally is not an enemy";
    // Twenty steps have now run since the launch and the second hit has not come; it falls on step
    // 21, one second after the first.
    Step(19);
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-1)").size(), 1u);
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-1)").size(), 2u) << "one second later";
    // Moves the monster well outside the zone; the next step has to notice that it left.
    pMonster->PlaceAt(7.0f, 7.0f);
    Step();
    EXPECT_FALSE(Carries(*pMonster, "Slow")) << "its zone state left with it";
    // Two more seconds, long enough for further periods of 1 s, must add no draw for a monster
    // that is outside.
    Step(40);
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-1)").size(), 2u) << "never after it left";
}

TEST_F(FxActor, AZoneEndingTakesItsStatesFromThoseStillInside)
{
    ASSERT_TRUE(LoadStateFx(SLOW));
    CCharacter* pMonster = Place(4.0f, 4.0f);
    ASSERT_NE(pMonster, nullptr);
    Thalk::FX& kFx = MakeFx("Fog");
    kFx.m_iEffectArea = 2;
    // A period of 5 s in a zone of 0.5 s leaves only the hit on arrival, so nothing renews the
    // state later.
    kFx.m_fDgTimer = 5.0f;
    kFx.m_fDuration = 0.5f;
    AddStateEntry(kFx, "Slow", 30.0f, 30.0f, true);
    ASSERT_NE(LaunchAt<Thalk::FXContinueZone>(kFx, nullptr, NiPoint3(4.0f, 4.0f, 0.0f)), nullptr);
    Step();
    EXPECT_TRUE(Carries(*pMonster, "Slow"));
    // With the first step this makes 0.6 s, past the zone's 0.5 s and its retirement. The state
    // had 30 s to run, so its absence shows that the ending zone removed it.
    Step(11);
    EXPECT_TRUE(m_pMatch->GetFxActors().GetFxList().empty());
    EXPECT_FALSE(Carries(*pMonster, "Slow"));
}

TEST_F(FxActor, ACrossingZoneSparesThoseInsideAtItsFirstStepAndHitsOnEachCrossing)
{
    CCharacter* pMonster = Place(4.0f, 4.0f);
    ASSERT_NE(pMonster, nullptr);
    Thalk::FX& kFx = MakeFx("Fence");
    kFx.m_iEffectArea = 1;
    kFx.m_fDuration = 10.0f;
    ASSERT_NE(LaunchAt<Thalk::FXCrossZone>(kFx, nullptr, NiPoint3(4.0f, 4.0f, 0.0f)), nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    // The monster stands inside from the start, and the first step only notes that. Staying put is
    // no crossing, so no draw is made.
    Step(3);
    EXPECT_TRUE(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").empty());
    // Leaving counts as a crossing as much as entering does, so each of the two moves below adds
    // one damage draw.
    pMonster->PlaceAt(7.0f, 7.0f);
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").size(), 1u) << "walking out";
    pMonster->PlaceAt(4.0f, 4.0f);
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").size(), 2u) << "walking back in";
}

// A caster's area launch names the caster's place as its position: a lasting
// zone is still set down on its point at once, drawn there from its first
// frame and sparing the caster's neighbour, unless it spawns on its launcher.
TEST_F(FxActor, ALastingZoneCastFarAwayStartsOnItsPointNotByItsCaster)
{
    CCharacter* pCaster = Place(2.0f, 2.0f, Thalk::KIND_HERO);
    CCharacter* pBeside = Place(2.5f, 2.0f);
    CCharacter* pThere = Place(8.0f, 8.0f);
    ASSERT_TRUE(pCaster && pBeside && pThere);
    Thalk::CMatchFxActors& kActors = m_pMatch->GetFxActors();
    // The two rounds differ only in where the zone spawns. The second is the exception, in which
    // the zone belongs at its caster's place.
    for (const std::int32_t iSpawn : {5 /* Unknown */, static_cast<std::int32_t>(Thalk::FX::SPAWN_ON_LAUNCHER)})
    {
        SCOPED_TRACE(iSpawn);
        Thalk::FX& kFx = MakeFx(iSpawn == 5 ? "Swamp" : "Halo");
        kFx.m_iAffectedTarget = 2;
        kFx.m_iEffectArea = 1;
        kFx.m_fDgTimer = 1.0f;
        kFx.m_fDuration = 10.0f;
        kFx.m_iSpawnFXZoneOn = iSpawn;
        kFx.m_fDgMin = kFx.m_fDgMax = 5.0f;
        // Life is reset in both rounds, because the checks below compare it with 50 to see who was
        // hit.
        pBeside->SetLife(50.0f);
        pThere->SetLife(50.0f);
        // LaunchFxOnArea is called directly here instead of through the fixture's Launch, so the
        // class has to be registered by hand.
        kActors.GetRegistry().Register<Thalk::FXContinueZone>(kFx.GetName());
        Thalk::CFxLaunchInfo kEntity;
        kEntity.m_strFile = FxActorTest::FX_MODEL;
        kEntity.m_bMain = true;
        Thalk::FxParams::CFxParameter_Area kArea;
        // The position is the caster's and the target is the point aimed at; the zone has to
        // choose between them by its spawn setting.
        kArea.m_kPosition = pCaster->GetPosition();
        kArea.m_kTarget = NiPoint3(8.0f, 8.0f, 0.0f);
        Thalk::FXActor* pZone = nullptr;
        InStep([&] { pZone = kActors.LaunchFxOnArea(kEntity, pCaster, kFx, kArea); });
        ASSERT_NE(pZone, nullptr);
        const NiPoint3 kStart = iSpawn == 5 ? NiPoint3(8.0f, 8.0f, 0.0f) : NiPoint3(2.0f, 2.0f, 0.0f);
        // Checked before any step has run, so a zone that only moved to its point at its first
        // step would fail.
        EXPECT_EQ(pZone->GetPosition().x, kStart.x);
        EXPECT_EQ(pZone->GetPosition().y, kStart.y);
        // The drawn pose is kept apart from the actor's position. If it were not set as well, the
        // first frames would show the zone sliding over from the caster.
        const Thalk::CInterpolatedObject::CPose& kDrawn = pZone->GetInterpolatedObject()->GetRenderedPose();
        EXPECT_EQ(kDrawn.m_afPosition[0], kStart.x) << "drawn where it stands";
        EXPECT_EQ(kDrawn.m_afPosition[1], kStart.y);
        Step();
        // In the first round only the character on the point loses life, in the second only the
        // caster's neighbour.
        EXPECT_EQ(pBeside->GetLife() < 50.0f, iSpawn != 5) << "the caster's neighbour";
        EXPECT_EQ(pThere->GetLife() < 50.0f, iSpawn == 5) << "the one on the point";
        // Ends the zone before the next round, where it would otherwise go on hitting the
        // character on the point.
        InStep([&] { pZone->SetFinished(); });
        Step();
    }
}

TEST_F(FxActor, ZonesCollectTrapsButNeverAcceptThemAndMapReachesEveryone)
{
    CCharacter* pLauncher = Place(1.0f, 1.0f, Thalk::KIND_HERO);
    CCharacter* pFar = Place(7.5f, 7.5f);
    CCharacter* pTrap = Place(2.0f, 2.0f, Thalk::KIND_TRAP);
    ASSERT_TRUE(pLauncher && pFar && pTrap);
    Thalk::FX& kFx = MakeFx("Quake");
    // Filter 5 with area 11 reaches both the launcher and a monster at the far corner, whatever
    // the distance.
    kFx.m_iAffectedTarget = 5;
    kFx.m_iEffectArea = 11;
    auto* pZone = LaunchAt<Thalk::FXInstantZone>(kFx, pLauncher, NiPoint3(1.0f, 1.0f, 0.0f));
    ASSERT_NE(pZone, nullptr);
    std::vector<CCharacter*> vpAll;
    // Accepts all characters, so the result shows what the collection itself gathers, before any
    // FX filters it.
    struct CAll : Thalk::CZoneSelector::ICriterium
    {
        bool Accept(CCharacter*) override { return true; }
    } kAll;
    Thalk::CollectCharactersInRadius(vpAll, NiPoint3(1.0f, 1.0f, 0.0f), 2.0f, kAll);
    // Within 2 units of (1, 1) stand the launcher and the trap, about 1.41 away; the monster at
    // (7.5, 7.5) is out of reach. The order matters too, since draws are made in the order of the
    // list.
    EXPECT_EQ(vpAll, (std::vector<CCharacter*>{pLauncher, pTrap})) << "heroes, monsters, then traps";
    // The trap was collected above, but the zone's own test turns it down, so only two hits are
    // counted after the step.
    EXPECT_FALSE(pZone->Accept(pTrap));
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").size(), 2u) << "the launcher and the far one";
}

TEST_F(FxActor, ABlinkOutOfAZoneTakesItsStatesWhateverItsZoneState)
{
    ASSERT_TRUE(LoadStateFx(SLOW));
    CCharacter* pLauncher = Place(4.0f, 4.0f, Thalk::KIND_HERO);
    ASSERT_NE(pLauncher, nullptr);
    Thalk::FX& kZone = MakeFx("Ring");
    kZone.m_iEffectArea = 1;
    kZone.m_fDgTimer = 5.0f;
    // The state is not marked as a zone state, so merely walking out would not be the reason for
    // losing it; the blink has to remove it.
    AddStateEntry(kZone, "Slow", 30.0f, 30.0f, false);
    ASSERT_NE(LaunchAt<Thalk::FXContinueZone>(kZone, pLauncher, NiPoint3(4.0f, 4.0f, 0.0f)), nullptr);
    Step();
    ASSERT_TRUE(Carries(*pLauncher, "Slow"));
    Thalk::FX& kBlink = MakeFx("Jump");
    ASSERT_NE(LaunchAt<Thalk::FXJsuisplusla_Jsuisla>(kBlink, pLauncher, NiPoint3(7.0f, 7.0f, 0.0f)), nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    // One step is enough for the jump and for the loss of the state, which shows that the zone's
    // period of 5 s plays no part.
    Step();
    EXPECT_FALSE(Carries(*pLauncher, "Slow"));
    EXPECT_EQ(LinesFrom(uiLog, "SetCurrentCommand (FXJsuisplusla_Jsuisla::OnAffect)").size(), 1u);
}

TEST_F(FxActor, ATargetLeavingEndsTheFxButADummyKeepsGoingAtItsLastPosition)
{
    CCharacter* pTarget = Place(3.0f, 3.0f);
    ASSERT_NE(pTarget, nullptr);
    Thalk::FX& kFx = MakeFx("Beam");
    // The link and the dummy point at the same character, so its one removal shows both reactions
    // side by side.
    auto* pLink = LaunchOn<Thalk::FXLink>(kFx, nullptr, pTarget);
    ASSERT_NE(pLink, nullptr);
    Thalk::FXDummy* pDummy = nullptr;
    InStep(
        [&] {
            pDummy =
                m_pMatch->GetFxActors().CreateFXDummy(true, &kFx, m_spScene, true, NiPoint3(), FxActorTest::FX_MODEL);
        });
    ASSERT_NE(pDummy, nullptr);
    // Gives the dummy 5 s, so that it cannot end for lack of time during the test.
    pDummy->RaiseLifetime(5.0f);
    pDummy->GetTarget().SetCharacter(pTarget);
    pDummy->SetTargetKind(Thalk::FX_TARGET_OBJECT);
    InStep([&] { m_pMatch->RemoveCharacter(pTarget, false, nullptr, true); });
    EXPECT_TRUE(pLink->IsFinished());
    EXPECT_FALSE(pDummy->IsFinished());
    EXPECT_TRUE(pDummy->IsTargetLost());
    // The place is read from the dummy, which must have noted it on losing its target, and not
    // from pTarget, which has left the match.
    EXPECT_EQ(pDummy->GetLastTargetPosition().x, 3.0f);
    // The pointer must be cleared; a later step would otherwise follow a character that is no
    // longer in the match.
    EXPECT_EQ(pDummy->GetTarget().GetCharacter(), nullptr);
}

TEST_F(FxActor, ALinkDamagesWhenItsTimerReachesThePeriod)
{
    CCharacter* pTarget = Place(3.0f, 3.0f);
    ASSERT_NE(pTarget, nullptr);
    Thalk::FX& kFx = MakeFx("Drain");
    kFx.m_fDgTimer = 1.0f;
    kFx.m_fDuration = 5.0f;
    ASSERT_NE(LaunchOn<Thalk::FXLink>(kFx, nullptr, pTarget), nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    // A link does not hit on arrival as a continuous zone does. With a period of 1 s the first 20
    // steps pass without a draw and step 21 makes it; the second follows at step 42.
    Step(20);
    EXPECT_TRUE(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").empty());
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").size(), 1u) << "timer at 1 s";
    Step(20);
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").size(), 1u);
    Step();
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXActor::GiveDamage-2)").size(), 2u) << "a second later";
}

TEST_F(FxActor, APiercingProjectileHitsEachMonsterOnce)
{
    CCharacter* pFirst = Place(3.0f, 2.0f);
    CCharacter* pSecond = Place(4.0f, 2.0f);
    ASSERT_TRUE(pFirst && pSecond);
    Thalk::FX& kFx = MakeFx("Spear");
    kFx.m_fDuration = 2.0f;
    // Launched through the general form, because a projectile needs its flight settings and the
    // projectile kind instead of a target character.
    auto* pSpear = Launch<Thalk::FXForwardProjectil>(
        kFx, nullptr, NiPoint3(1.0f, 2.0f, 0.0f),
        [](Thalk::FXActor& kActor)
        {
            kActor.GetOrigin().SetPoint(NiPoint3(1.0f, 2.0f, 0.0f));
            kActor.SetTargetInfo({NiPoint2(2.0f, 0.0f), 1.0f, Thalk::DAMAGE_PURE, 1, 4.0f, 4.0f, 0.25f});
            kActor.SetTargetKind(Thalk::FX_TARGET_PROJECTIL);
        });
    ASSERT_NE(pSpear, nullptr);
    // The direction was given as (2, 0) and is brought to length 1.
    EXPECT_EQ(pSpear->GetDirection().x, 1.0f);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    // Thirty steps make 1.5 s, so the spear is still within its duration of 2 s when it passes
    // both monsters. It stays in their reach for several steps, yet each may be hit once only.
    Step(30);
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXForwardProjectil::GetDamage)").size(), 2u) << "each once";
    EXPECT_LT(pFirst->GetLife(), 200.0f);
    EXPECT_EQ(pFirst->GetLife(), pSecond->GetLife());
}

// A character's cast gives a ball no flight settings: it takes them from its
// definition and rolls from its caster towards its target.
TEST_F(FxActor, ABallCastOnACharacterRollsToItAndSparesItsCaster)
{
    CCharacter* pCaster = Place(1.0f, 2.0f);
    CCharacter* pVictim = Place(5.0f, 2.0f);
    ASSERT_TRUE(pCaster && pVictim);
    Thalk::FX& kFx = MakeFx("Ball");
    kFx.m_fSpeed = 8.0f;
    kFx.m_fDuration = 1.25f;
    kFx.m_fDgMin = 10.0f;
    kFx.m_fDgMax = 16.0f;
    kFx.m_iType = Thalk::DAMAGE_PHYSIC;
    // Aimed at a character and without SetTargetInfo, so speed, duration and damage must come from
    // the definition. At 8 units a second for 1.25 s the ball can travel 10 units, enough for the
    // 4 to its victim.
    auto* pBall = Launch<Thalk::FXForwardProjectil>(kFx, pCaster, pCaster->GetPosition(),
                                                    [&](Thalk::FXActor& kActor)
                                                    {
                                                        kActor.GetOrigin().SetPoint(pCaster->GetPosition());
                                                        kActor.GetTarget().SetCharacter(pVictim);
                                                        kActor.GetDestination().SetCharacter(pVictim);
                                                        kActor.SetTargetKind(Thalk::FX_TARGET_OBJECT);
                                                    });
    ASSERT_NE(pBall, nullptr);
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    Step();
    // The direction has to be worked out from the caster at x 1 to the victim at x 5, both at y 2.
    EXPECT_EQ(pBall->GetDirection().x, 1.0f);
    EXPECT_FALSE(pBall->IsFinished()) << "the caster it leaves is not hit";
    // 4 units at 8 a second: half a second.
    Step(12);
    // The range in the log line shows that the draw used the definition's 10 to 16. One line means
    // that the victim was hit once and the caster never.
    EXPECT_EQ(LinesFrom(uiLog, "GetRandSync (FXForwardProjectil::GetDamage) - Min : 10.000000 Max : 16.000000").size(),
              1u);
    EXPECT_LT(pVictim->GetLife(), 200.0f);
    EXPECT_EQ(pCaster->GetLife(), 200.0f);
}

TEST_F(FxActor, ATargetProjectileArrivesAfterItsDistanceAtSevenUnitsASecond)
{
    Thalk::FX& kFx = MakeFx("Bomb");
    kFx.m_fHeightRatio = 0.25f;
    auto* pBomb = Launch<Thalk::FXTargetProjectil>(kFx, nullptr, NiPoint3(),
                                                   [](Thalk::FXActor& kActor)
                                                   {
                                                       kActor.GetOrigin().SetPoint(NiPoint3(0.5f, 1.0f, 0.0f));
                                                       kActor.GetDestination().SetPoint(NiPoint3(7.5f, 1.0f, 0.0f));
                                                       kActor.GetTarget().SetPoint(NiPoint3(7.5f, 1.0f, 0.0f));
                                                   });
    ASSERT_NE(pBomb, nullptr);
    // Read before the step, since the flight is measured from the time of launch.
    const float fStart = m_pMatch->GetMatchTime();
    Step();
    // From x 0.5 to x 7.5 is 7 units, which at 7 units a second takes 1 s.
    EXPECT_FLOAT_EQ(pBomb->GetEndTime() - fStart, 1.0f);
    EXPECT_FLOAT_EQ(pBomb->GetHeightAt(fStart), 0.5f);
    // The flight is an arc. Both ends are at 0.5, and half-way the height ratio adds 0.25 times
    // the distance of 7, giving 2.25.
    EXPECT_FLOAT_EQ(pBomb->GetHeightAt(fStart + 0.5f), 0.25f * 7.0f + 0.5f);
    EXPECT_FLOAT_EQ(pBomb->GetHeightAt(fStart + 1.0f), 0.5f);
    // Twenty-one steps in all carry the match past the arrival after 1 s.
    Step(20);
    EXPECT_TRUE(pBomb->IsFinished());
}

// A ball flies at the height a target projectile starts and ends at, from a
// ground point as from a raised one, all along its flight.
TEST_F(FxActor, AForwardBallFliesAtTheHeightOfTheTargetProjectilesEnds)
{
    Thalk::FX& kBomb = MakeFx("Bomb");
    auto* pBomb = Launch<Thalk::FXTargetProjectil>(kBomb, nullptr, NiPoint3(),
                                                   [](Thalk::FXActor& kActor)
                                                   {
                                                       kActor.GetOrigin().SetPoint(NiPoint3(0.5f, 1.0f, 0.0f));
                                                       kActor.GetDestination().SetPoint(NiPoint3(7.5f, 1.0f, 0.0f));
                                                   });
    ASSERT_NE(pBomb, nullptr);
    // The bomb serves only as a measure: its height at the start is what the orbs must fly at.
    const float fEnds = pBomb->GetHeightAt(m_pMatch->GetMatchTime());
    Thalk::FX& kFx = MakeFx("Orb");
    kFx.m_fDuration = 2.0f;
    // Once from the ground and once from a raised point; the launch height must not be added to
    // the height of flight.
    for (const float fLaunchHeight : {0.0f, 1.0f})
    {
        auto* pOrb = Launch<Thalk::FXForwardProjectil>(
            kFx, nullptr, NiPoint3(1.0f, 4.0f, fLaunchHeight),
            [](Thalk::FXActor& kActor)
            {
                kActor.GetOrigin().SetPoint(NiPoint3(1.0f, 4.0f, 0.0f));
                kActor.SetTargetInfo({NiPoint2(1.0f, 0.0f), 0.5f, Thalk::DAMAGE_PURE, 1, 1.0f, 1.0f, 0.2f});
                kActor.SetTargetKind(Thalk::FX_TARGET_PROJECTIL);
            });
        ASSERT_TRUE(pOrb && pOrb->GetObject() && pOrb->GetObject()->GetRoot());
        const NiNode* pRoot = pOrb->GetObject()->GetRoot();
        // Checked before the first step as well as after five, so the model may neither start at
        // another height nor drift from it.
        EXPECT_FLOAT_EQ(pRoot->GetTranslate().z, fEnds) << "launched at " << fLaunchHeight;
        Step(5);
        EXPECT_FLOAT_EQ(pRoot->GetTranslate().z, fEnds) << "launched at " << fLaunchHeight;
        // Makes sure the height was compared on a ball that moves and not on one still at its
        // start of x 1.
        EXPECT_GT(pOrb->GetPosition().x, 1.5f) << "it flew";
    }
}

TEST_F(FxActor, FinishedActorsPlayTheirFollowUpsAndLeaveTheirModelForTheResidueTime)
{
    CCharacter* pTarget = Place(3.0f, 3.0f);
    ASSERT_NE(pTarget, nullptr);
    Thalk::FX& kFx = MakeFx("Spark");
    kFx.m_fDuration = 1.0f;
    Thalk::CFxLaunchInfo kFollow;
    kFollow.m_strFile = FxActorTest::FX_MODEL;
    kFx.m_kSubFxInfos["Sparkle"] = kFollow;
    // The main model lasts 1 s by its definition, while the actor itself is done at its first
    // step.
    auto* pSpark = LaunchOn<Thalk::FXInstantResult>(kFx, nullptr, pTarget);
    ASSERT_NE(pSpark, nullptr);
    // "Missing" has no entry among the sub-effects. It must be passed over without stopping
    // "Sparkle" after it.
    pSpark->GetNextSubFx() = {"Missing", "Sparkle"};
    Step();
    EXPECT_TRUE(pSpark->IsFinished());
    // The actor finishes in one step and is retired in the next. Only then is the follow-up made
    // and the old model handed to the after-effects.
    Step();
    ASSERT_EQ(m_pMatch->GetFxActors().GetFxList().size(), 1u) << "the follow-up";
    EXPECT_NE(Sdk::DynamicCast<Thalk::FXDummy>(m_pMatch->GetFxActors().GetFxList().front()), nullptr);
    EXPECT_EQ(m_pMatch->GetFxActors().GetAfterEffectCount(), 1u);
    // Together with the two steps before, this passes the 1 s for which the model is kept.
    Step(19);
    EXPECT_EQ(m_pMatch->GetFxActors().GetAfterEffectCount(), 0u) << "the rest of its second";
}

TEST_F(FxActor, PeriodicStateDamageFallsWithinAWindowAfterEachBoundary)
{
    ASSERT_TRUE(LoadStateFx(PoisonElement("Malediction")));
    CCharacter* pCharacter = Place(3.0f, 3.0f);
    ASSERT_NE(pCharacter, nullptr);
    InStep([&] { pCharacter->AddStateFX("Poison", 5.0f, false, false, 0, nullptr, 1); });
    std::vector<int> viDamageSteps;
    // The state lasts 5 s, which is 100 steps; ten more show that nothing ticks after its end.
    for (int iStep = 1; iStep <= 110; ++iStep)
    {
        // Noted anew for each step, so that a draw can be assigned to the step that made it.
        const std::size_t uiLog = m_host.m_vstrTurnLog.size();
        // Only the character's states are stepped, which keeps other draws of the match out of the
        // way.
        InStep([&] { pCharacter->StepStateFX(static_cast<float>(STEP_MS)); });
        if (!LinesFrom(uiLog, "GetRandSync (StateFX::ApplyDamage)").empty())
            viDamageSteps.push_back(iStep);
    }
    // Elapsed time after step n is 0.05 n; a tick falls where it lies
    // within 0.05 after a whole second (the first step always ticks).
    ASSERT_GE(viDamageSteps.size(), 5u);
    EXPECT_EQ(viDamageSteps.front(), 1);
    for (std::size_t i = 1; i < viDamageSteps.size(); ++i)
    {
        const int iStep = viDamageSteps[i];
        // Rounds to the nearest multiple of 20 steps, one second. Step 41 gives (51 / 20) * 20 =
        // 40 and passes as the step after the boundary; step 39 also gives 40 but fails, as it
        // comes before it. Two steps are allowed because sums of 0.05 are not exact in floating
        // point.
        const int iBoundary = (iStep + 10) / 20 * 20;
        EXPECT_TRUE(iStep == iBoundary || iStep == iBoundary + 1) << "step " << iStep;
    }
    EXPECT_LE(viDamageSteps.back(), 100) << "none once expired";
}

TEST_F(FxActor, AnAlterationOfUnknownDamageTypeNeverDrawsNorHurts)
{
    ASSERT_TRUE(LoadStateFx(StateFxElement(
        "Odd", "Malediction",
        "<State><Dg><DgMin>3</DgMin><DgMax>5</DgMax><DamageType>Odd</DamageType><Timer>1</Timer></Dg></State>")));
    CCharacter* pCharacter = Place(3.0f, 3.0f);
    ASSERT_NE(pCharacter, nullptr);
    InStep([&] { pCharacter->AddStateFX("Odd", 5.0f, false, false, 0, nullptr, 1); });
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    // Thirty steps are 1.5 s. A poison with a known type and the same timer would tick at the
    // first step and again after a second, so silence here means that the type was rejected.
    for (int i = 0; i < 30; ++i)
        InStep([&] { pCharacter->StepStateFX(static_cast<float>(STEP_MS)); });
    EXPECT_TRUE(LinesFrom(uiLog, "GetRandSync (StateFX::ApplyDamage)").empty());
    EXPECT_EQ(pCharacter->GetLife(), 200.0f);
}

TEST_F(FxActor, AFamilyImmunityStopsTheDamageButKeepsTheState)
{
    ASSERT_TRUE(LoadStateFx(PoisonElement("Malediction") +
                            StateFxElement("Ward", "Divers",
                                           "<State><SpecificState>ImmuneToMalediction</SpecificState></State>",
                                           std::string(), 30.0f)));
    CCharacter* pCharacter = Place(3.0f, 3.0f);
    ASSERT_NE(pCharacter, nullptr);
    // The ward has to be in place first, and its alterations refreshed, before the poison arrives;
    // the immunity is then in force from the poison's first tick.
    InStep([&] { pCharacter->AddStateFX("Ward", 30.0f, false, false, 0, nullptr, 1); });
    pCharacter->RefreshStateFXAlterations();
    InStep([&] { pCharacter->AddStateFX("Poison", 5.0f, false, false, 0, nullptr, 1); });
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    for (int i = 0; i < 30; ++i)
        InStep([&] { pCharacter->StepStateFX(static_cast<float>(STEP_MS)); });
    EXPECT_TRUE(LinesFrom(uiLog, "GetRandSync (StateFX::ApplyDamage)").empty());
    EXPECT_EQ(pCharacter->GetLife(), 200.0f);
    // Immunity blocks the damage only: the state is still carried and runs its time.
    EXPECT_TRUE(Carries(*pCharacter, "Poison"));
}

TEST_F(FxActor, RemovedStateRecordsAreFreedAtTheNextObjectStep)
{
    ASSERT_TRUE(LoadStateFx(SLOW));
    CCharacter* pCharacter = Place(3.0f, 3.0f);
    ASSERT_NE(pCharacter, nullptr);
    InStep([&] { pCharacter->AddStateFX("Slow", 5.0f, false, false, 0, nullptr, 1); });
    // The record leaves the character at once but is only put aside, so code still holding it
    // within the same step does not read freed memory. The count goes to 1 here and back to 0 at
    // the next step.
    InStep([&] { pCharacter->RemoveStateFXNamed("Slow"); });
    EXPECT_EQ(m_pMatch->GetFxActors().GetDeletedStateFxCount(), 1u);
    Step();
    EXPECT_EQ(m_pMatch->GetFxActors().GetDeletedStateFxCount(), 0u);
}

TEST_F(FxActor, TheTargetFilterTakesKindsTeamsAndImmunityIntoAccount)
{
    CCharacter* pHero = Place(1.0f, 1.0f, Thalk::KIND_HERO);
    CCharacter* pMate = Place(2.0f, 1.0f, Thalk::KIND_HERO);
    CCharacter* pFoe = Place(3.0f, 1.0f, Thalk::KIND_HERO);
    CCharacter* pMonster = Place(4.0f, 1.0f, Thalk::KIND_MONSTER);
    CCharacter* pCase = Place(5.0f, 1.0f, Thalk::KIND_CASE);
    ASSERT_TRUE(pHero && pMate && pFoe && pMonster && pCase);
    // Teams are set after placing, because Place takes none. The first two heroes are friends, the
    // third is their enemy.
    pHero->SetTeam(1);
    pMate->SetTeam(1);
    pFoe->SetTeam(2);
    // The order has to match the columns of m_abAffected below.
    CCharacter* const apTargets[] = {pHero, pMate, pFoe, pMonster, pCase};
    // Seen from the first hero: 0 takes friends and himself, 1 friends without him, 2 and 4
    // enemies, 3 all of these, 6 all but himself, 7 himself only and 8 nobody. The crate in the
    // last column is never affected while there is a launcher.
    const struct
    {
        std::int32_t m_iFilter;
        bool m_abAffected[5];
    } akCases[] = {
        {0, {true, true, false, false, false}},  {1, {false, true, false, false, false}},
        {2, {false, false, true, true, false}},  {3, {true, true, true, true, false}},
        {4, {false, false, true, true, false}},  {6, {false, true, true, true, false}},
        {7, {true, false, false, false, false}}, {8, {false, false, false, false, false}},
    };
    for (const auto& kCase : akCases)
    {
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(Thalk::FX::IsAffectedTarget(apTargets[i], pHero, kCase.m_iFilter), kCase.m_abAffected[i])
                << "filter " << kCase.m_iFilter << " target " << i;
    }
    EXPECT_TRUE(Thalk::FX::IsAffectedTarget(pMonster, pMonster, 0)) << "monsters are friends of monsters";
    EXPECT_TRUE(Thalk::FX::IsAffectedTarget(pHero, pMonster, 2));
    // The same crate with the same filter 8 is refused in the table; without a launcher there is
    // no side to compare, so it is accepted.
    EXPECT_TRUE(Thalk::FX::IsAffectedTarget(pCase, nullptr, 8)) << "anything without launcher";
    // Filter 3 accepted this hero in the table, so the refusal now can only come from his life of
    // 0.
    pMate->SetLife(0.0f);
    EXPECT_FALSE(Thalk::FX::IsAffectedTarget(pMate, pHero, 3)) << "never a dead target";
}

TEST_F(FxActor, AJumperLandsOnTheDestinationThenLaunchesTheResult)
{
    CCharacter* pJumper = Place(1.25f, 1.25f, Thalk::KIND_HERO);
    ASSERT_NE(pJumper, nullptr);
    Thalk::FX& kFx = MakeFx("Leap");
    auto* pLeap = LaunchAt<Thalk::FXSautdansletas>(kFx, pJumper, NiPoint3(5.25f, 1.25f, 0.0f));
    ASSERT_NE(pLeap, nullptr);
    Step();
    EXPECT_TRUE(pLeap->IsJumping());
    // The footprint is already at the landing place while the body is still in the air, so that
    // nobody else can take those cells during the jump.
    EXPECT_EQ(pJumper->GetFootprintPosition().x, 5.25f) << "the landing cells are taken at once";
    // The jump lasts 0.6 s; the actor is retired at the step after it ends.
    Step(14);
    EXPECT_TRUE(m_pMatch->GetFxActors().GetFxList().empty());
    EXPECT_NEAR(pJumper->GetPosition().x, 5.25f, 0.001f);
    // The result goes through the recorder and is launched by name on an area, once the jump is
    // over.
    EXPECT_EQ(m_kNeighbours.m_vstrLaunches, (std::vector<std::string>{"Sautdansletas_Result on area"}));

    CCharacter* pDead = Place(2.25f, 4.25f, Thalk::KIND_HERO);
    ASSERT_NE(pDead, nullptr);
    auto* pLate = LaunchAt<Thalk::FXSautdansletas>(kFx, pDead, NiPoint3(5.25f, 4.25f, 0.0f));
    ASSERT_NE(pLate, nullptr);
    // The jumper dies after the launch and before the first step, so the actor has to notice it
    // when it starts.
    pDead->SetLife(0.0f);
    Step();
    EXPECT_TRUE(pLate->IsFinished());
    EXPECT_FALSE(pLate->IsResultLaunched()) << "a dead jumper launches nothing";
    Step();
    // Still the one launch of the first jump; the retirement of the second actor adds none.
    EXPECT_EQ(m_kNeighbours.m_vstrLaunches.size(), 1u);
}

TEST_F(FxActor, StoppingALaunchersFxEndsThoseOfTheCategoriesInTheMask)
{
    CCharacter* pLauncher = Place(2.0f, 2.0f, Thalk::KIND_HERO);
    ASSERT_NE(pLauncher, nullptr);
    Thalk::FX& kAura = MakeFx("Aura");
    kAura.m_iCategory = 3;
    Thalk::FX& kOther = MakeFx("Other");
    kOther.m_iCategory = 5;
    ASSERT_NE(LaunchOn<Thalk::FXPassive>(kAura, pLauncher, pLauncher), nullptr);
    ASSERT_NE(LaunchOn<Thalk::FXPassive>(kOther, pLauncher, pLauncher), nullptr);
    // The mask holds one bit per category. 0x1c is binary 11100, bits 2, 3 and 4, so category 3 is
    // stopped and category 5, bit 5, goes on.
    InStep([&] { m_pMatch->GetFxActors().StopLauncherFX(pLauncher, 0x1c); });
    ASSERT_EQ(m_pMatch->GetFxActors().GetFxList().size(), 1u);
    EXPECT_EQ(m_pMatch->GetFxActors().GetFxList().front()->GetFx(), &kOther);
}

TEST_F(FxActor, TheManagersLaunchOnACharacterMakesTheActorsOfItsPhaseInTheMatch)
{
    CCharacter* pLauncher = Place(1.0f, 1.0f, Thalk::KIND_HERO);
    CCharacter* pTarget = Place(3.0f, 1.0f);
    ASSERT_TRUE(pLauncher && pTarget);
    Thalk::FX& kFx = MakeFx("Zap");
    kFx.m_fDgMin = 6.0f;
    kFx.m_fDgMax = 6.0f;
    kFx.m_iType = Thalk::DAMAGE_PURE;
    Thalk::CFxLaunchInfo kMain;
    kMain.m_strFile = FxActorTest::FX_MODEL;
    kMain.m_bMain = true;
    Thalk::CFxLaunchInfo kSpark;
    kSpark.m_strFile = FxActorTest::FX_MODEL;
    // The definition owns a table of sub-effects by name, and the list for the phase names those
    // to launch. Only the entry marked as main becomes an actor of the FX's registered class.
    kFx.m_kSubFxInfos = {{"Main", kMain}, {"Spark", kSpark}};
    kFx.m_kConcentrationSubFx = {"Main", "Spark"};
    m_pMatch->GetFxActors().GetRegistry().Register<Thalk::FXInstantResult>("Zap");
    bool bLaunched = false;
    // This goes through the real manager, not through the recorder, to show that the manager's
    // launches end up in the running match's FX list.
    InStep(
        [&]
        {
            bLaunched = Thalk::FXManager::GetInstance().LaunchOnCharacter(
                Thalk::FXManager::PHASE_CONCENTRATION, pLauncher, &kFx, pLauncher->GetPosition(), pTarget);
        });
    EXPECT_TRUE(bLaunched);
    const std::list<Thalk::FXActor*>& lpFx = m_pMatch->GetFxActors().GetFxList();
    ASSERT_EQ(lpFx.size(), 2u) << "the main actor of the FX's class and a dummy for the other sub-effect";
    EXPECT_NE(Sdk::DynamicCast<Thalk::FXInstantResult>(lpFx.front()), nullptr);
    EXPECT_NE(Sdk::DynamicCast<Thalk::FXDummy>(lpFx.back()), nullptr);
    EXPECT_EQ(lpFx.front()->GetTarget().GetCharacter(), pTarget) << "the parameter applied itself";
    EXPECT_EQ(lpFx.front()->GetLauncher(), pLauncher);
    // The main actor must work like one launched directly: a single step applies its damage.
    Step();
    EXPECT_LT(pTarget->GetLife(), 200.0f);
}

TEST_F(FxActor, ModelDurationsAreFoundByTheLowerCaseFileName)
{
    // The folder is cut off and the case ignored, so "Aimant.NIF" finds its row of 50 / 30, about
    // 1.67 s. The second argument is returned only when there is no such row.
    EXPECT_FLOAT_EQ(Thalk::GetModelDuration("Data/FX/Reservoir_FX/Aimant.NIF", 9.0f), 50.0f / 30.0f);
    EXPECT_FLOAT_EQ(Thalk::GetModelDuration("pikes_area.nif", 9.0f), 0.7f);
    EXPECT_EQ(Thalk::GetModelDuration("Data/FX/Unknown.nif", 9.0f), 9.0f);
    EXPECT_EQ(Thalk::GetModelDuration("aimant", 9.0f), 9.0f) << "the extension is part of the key";
    // Every FX and state-FX model the data has, has its row.
    std::size_t uiModels = 0;
    for (const char* szFolder : {"Data/FX", "Data/StateFX"})
    {
        for (const auto& kEntry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(CharacterTest::PROJECT) / szFolder))
        {
            if (kEntry.path().extension() != ".nif")
                continue;
            ++uiModels;
            // No duration is negative, so getting -1 back means that the table has no row for this
            // model.
            EXPECT_NE(Thalk::GetModelDuration(kEntry.path().string(), -1.0f), -1.0f) << kEntry.path();
        }
    }
    // Without this count, a moved or empty data folder would let the loop pass without checking
    // anything.
    EXPECT_GE(uiModels, 12u);
    EXPECT_FLOAT_EQ(Thalk::GetModelDuration("Data/FX/Fireball/Fireball.nif", 9.0f), 0.5f);
}

TEST_F(FxActor, TheMatchBuildsEveryClassOfTheTableByItsFxName)
{
    // A registry of its own, so the match's class table is not changed by these keys.
    Thalk::CMatchFxActors::CRegistry kRegistry;
    // Runs over the values of the enumeration, so a class added to it without a builder fails
    // here.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(Thalk::EFxActorClass::Count); ++i)
        EXPECT_TRUE(
            Thalk::RegisterFxActorClass(kRegistry, "Key" + std::to_string(i), static_cast<Thalk::EFxActorClass>(i)))
            << i;
    // Count is the end mark and no class; it must be refused and must not add a builder, which the
    // total of 16 confirms.
    EXPECT_FALSE(Thalk::RegisterFxActorClass(kRegistry, "Other", Thalk::EFxActorClass::Count));
    EXPECT_EQ(kRegistry.GetNbBuilders(), 16u);
    EXPECT_EQ(Thalk::FXManager::GetInstance().GetActorCreator(), &m_pMatch->GetFxActors())
        << "a running match makes the manager's launches";
    EXPECT_NE(m_pMatch->GetFxActors().GetRegistry().GetBuilder("Sautdansletas"), nullptr)
        << "the class table's names are registered";
}

} // namespace

namespace
{
// Gives the largest difference between two matching entries, 0 for equal matrices, so rotations
// can be compared with a tolerance.
float RotationGap(const NiMatrix3& kA, const NiMatrix3& kB)
{
    float fGap = 0.0f;
    for (unsigned int r = 0; r < 3; ++r)
    {
        for (unsigned int c = 0; c < 3; ++c)
            fGap = std::max(fGap, std::fabs(kA.GetEntry(r, c) - kB.GetEntry(r, c)));
    }
    return fGap;
}

// A piece without rotation flag keeps its own rotation while its carrier
// stands still and its world orientation while the carrier turns; with the
// flag it turns with the carrier.
TEST_F(FxActor, APieceWithoutRotationKeepsItsWorldOrientationOnATurningCarrier)
{
    Thalk::FX& kFx = MakeFx("Aura");
    NiNodePtr spCarrier = new NiNode();
    m_spScene->AttachChild(spCarrier);
    NiMatrix3 kCarrier;
    kCarrier.MakeZRotation(1.0f);
    spCarrier->SetRotate(kCarrier);
    // World transforms are refreshed only by Update, so the carrier's turn has to be passed on
    // before a piece is attached.
    m_spScene->Update(0.0f);
    NiMatrix3 kOwn;
    kOwn.MakeXRotation(0.3f);
    for (const bool bRotation : {false, true})
    {
        Thalk::FXDummy* pPiece = nullptr;
        InStep(
            [&]
            {
                pPiece = m_pMatch->GetFxActors().CreateFXDummy(true, &kFx, spCarrier, bRotation, NiPoint3(),
                                                               FxActorTest::FX_MODEL);
            });
        ASSERT_NE(pPiece, nullptr);
        NiNode* pRoot = pPiece->GetObject()->GetRoot();
        ASSERT_EQ(pRoot->GetParent(), spCarrier.Get());
        // Set after the piece is made, so this rotation is known to the test and does not depend
        // on the model file.
        pRoot->SetRotate(kOwn);
        // The first round leaves the carrier turned by 2.5; the second has to start from 1.0
        // again.
        spCarrier->SetRotate(kCarrier);
        m_spScene->Update(0.0f);
        // An update with the carrier at rest comes first. It must leave the piece alone and lets
        // it see the carrier's orientation before the turn.
        pPiece->Update(16u);
        EXPECT_LT(RotationGap(pRoot->GetRotate(), kOwn), 1e-6f) << "a still carrier leaves it as it is " << bRotation;
        // Copied now, because the root's own world rotation changes with the turn.
        const NiMatrix3 kWorld = pRoot->GetWorldRotate();
        NiMatrix3 kTurned;
        kTurned.MakeZRotation(2.5f);
        spCarrier->SetRotate(kTurned);
        m_spScene->Update(0.0f);
        pPiece->Update(16u);
        // The piece's update changes its local rotation only. The scene is updated once more so
        // that the world rotation read below includes it.
        m_spScene->Update(0.0f);
        // With the flag the local rotation is kept and the world one becomes turn times own.
        // Without it the piece has to turn back against its carrier: its local rotation becomes a
        // turn of 1.0 - 2.5 = -1.5 about z, times its own.
        if (bRotation)
            EXPECT_LT(RotationGap(pRoot->GetWorldRotate(), kTurned * kOwn), 1e-5f) << "it turns with its carrier";
        else
            EXPECT_LT(RotationGap(pRoot->GetWorldRotate(), kWorld), 1e-5f) << "its world orientation stays";
    }
}

// The state's model is looked for under "Data/" from the project's root, as
// the program runs.
class CInProjectRoot
{
public:
    // The working directory belongs to the whole process. The old one is noted before the change,
    // and the destructor puts it back even when an ASSERT leaves the test early.
    CInProjectRoot() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(CharacterTest::PROJECT);
    }
    ~CInProjectRoot() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

TEST_F(FxActor, AStateWithAModelShowsItsShellOnItsCarrierUntilItEnds)
{
    // Has to come before the states are loaded and applied, since the model's path is relative.
    const CInProjectRoot kRoot;
    ASSERT_TRUE(
        LoadStateFx(StateFxElement("Slow", "Reduction", BonusState("VD", -1),
                                   "<FXFile>Slow.nif</FXFile><FXPosition><Position>Body</Position></FXPosition>") +
                    StateFxElement("Weak", "Reduction", BonusState("Ar", -1))));
    CCharacter* pCaster = Place(1.0f, 1.0f);
    CCharacter* pCarrier = Place(3.0f, 1.0f);
    ASSERT_TRUE(pCaster && pCarrier && pCarrier->GetObject());
    const auto& kShells = m_pMatch->GetFxActors().GetStateFxList();
    // The carrier's own children are counted first, so that the shell shows as exactly one more
    // and its removal as a return to this number.
    const unsigned int uiPieces = pCarrier->GetObject()->GetRoot()->GetChildCount();
    // A state without a model shows nothing; one with a model, its shell on
    // the character that carries it (a model without attach points holds it
    // at its root), not on the caster.
    InStep([&] { pCarrier->AddStateFX("Weak", 4.0f, false, false, 1, pCaster); });
    EXPECT_TRUE(kShells.empty());
    InStep([&] { pCarrier->AddStateFX("Slow", 4.0f, false, false, 1, pCaster); });
    ASSERT_EQ(kShells.size(), 1u);
    const Thalk::StateFXActor* pShell = kShells.front();
    EXPECT_EQ(pShell->GetCharacter(), pCarrier);
    EXPECT_EQ(pShell->GetStateName(), "Slow");
    ASSERT_TRUE(pShell->GetObject() && pShell->GetObject()->GetRoot());
    EXPECT_EQ(pShell->GetObject()->GetRoot()->GetParent(), pCarrier->GetObject()->GetRoot());
    EXPECT_EQ(pCarrier->GetObject()->GetRoot()->GetChildCount(), uiPieces + 1);
    // Applied again, the state keeps its one shell.
    InStep([&] { pCarrier->AddStateFX("Slow", 6.0f, false, false, 1, pCaster); });
    EXPECT_EQ(kShells.size(), 1u);
    // Taken away, its shell leaves the scene at the next object step.
    InStep([&] { pCarrier->RemoveStateFXNamed("Slow"); });
    // Only the FX actors are stepped here, as their step is what takes ended shells out of the
    // scene.
    InStep([&] { m_pMatch->GetFxActors().StepObjects(50); });
    EXPECT_TRUE(kShells.empty());
    EXPECT_EQ(pCarrier->GetObject()->GetRoot()->GetChildCount(), uiPieces);
}

// The game's own states: an invisible carrier is only drawn faded (for its
// team), so the states that make it invisible, the hero's and the hidden
// trap's, wrap it in no shell, where a slow does.
TEST_F(FxActor, TheGamesInvisibilityStatesShowNoShellOnTheirCarrier)
{
    const CInProjectRoot kRoot;
    // Loads the shipped states instead of ones built by the test, because the check is about how
    // the game's data is written.
    ASSERT_TRUE(Thalk::StateFXManager::GetInstance().Load(nullptr, "Data/StateFX/StateFX.xml"));
    SyncTwin();
    CCharacter* pCarrier = Place(3.0f, 1.0f);
    ASSERT_TRUE(pCarrier && pCarrier->GetObject());
    const auto& kShells = m_pMatch->GetFxActors().GetStateFxList();
    for (const char* szState : {"Invisibility", "Invisible"})
    {
        ASSERT_NE(Thalk::StateFXManager::GetInstance().GetStateFX(szState), nullptr) << szState;
        InStep(
            [&]
            {
                pCarrier->AddStateFX(szState, 4.0f, false, false, 1, pCarrier);
                // The state bits follow from the alterations, so they are refreshed before
                // STATE_INVISIBLE is read.
                pCarrier->RefreshStateFXAlterations();
            });
        EXPECT_NE(pCarrier->GetStateBits() & Thalk::STATE_INVISIBLE, 0u) << szState;
        EXPECT_TRUE(kShells.empty()) << szState;
        // Taken off before the next one is tried; otherwise the bit could still come from the
        // first state.
        InStep([&] { pCarrier->RemoveStateFXNamed(szState); });
    }
    // The counter-check: with the same data and carrier a slow does make a shell, so the empty
    // list above is not due to shells failing to appear at all.
    InStep([&] { pCarrier->AddStateFX("Slow", 4.0f, false, false, 1, pCarrier); });
    EXPECT_EQ(kShells.size(), 1u);
}
} // namespace
