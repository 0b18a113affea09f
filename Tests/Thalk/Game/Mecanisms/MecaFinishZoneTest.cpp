/*
 * Drives two mechanisms on the fixture's grid and checks what they leave behind in the match, the
 * message list, the turn log and the FX manager. The zone tests place heroes with treasures in
 * grid cells, set the zone's state through the manager or by stepping it, then read the round's
 * outcome. The cannon tests wake a cannon with an action and step it through firing, flight and
 * landing. Mechanisms belong to the manager singleton, so a test that needs a fresh zone destroys
 * that instance and hands the match to the new one.
 */
#include "MecaFixture.h"

#include "Thalk/Game/Mecanisms/MecaCowCannon.h"
#include "Thalk/Game/Mecanisms/MecaFinishZone.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Thalk;

// The treasure a hero carries, of a team.
class CTestTreasure : public CCharacter
{
    SDK_CLASS_DESC(CTestTreasure, CCharacter)

public:
    bool IsTreasure() const override { return true; }
};

// A zone at world (4.5, 1.5), the corner of the plan's cell (9, 3): its
// footprint covers the plan's cells (9, 3), (10, 3), (10, 4) and (9, 4),
// searched in that order.
class MecaFinishZones : public MecaTest::CMecaFixture
{
protected:
    // The footprint is filled in by hand before Init reads the settings. Init has to succeed for
    // every text passed here, even one with a missing or unknown team.
    MecaFinishZone* Zone(const std::string& strSettings)
    {
        MecaFinishZone* pZone = Add<MecaFinishZone>("Finish", MECA_FINISH_ZONE, NiPoint3(4.5f, 1.5f, 0.0f));
        // Offsets count from the zone's own cell, so {1, 1} is cell (10, 4). Their order is the
        // search order that the first-hero test relies on.
        pZone->GetMutableCells().m_vkRelative = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const auto spSettings = Settings("<Meca><Name>Finish</Name>" + strSettings + "</Meca>");
        EXPECT_TRUE(pZone->Init(spSettings.get(), ""));
        return pZone;
    }

    // A hero standing in the cell, carrying a treasure of the team (none for -1).
    CHero* Carrier(int iCellX, int iCellY, int32_t iPlayer, int32_t iTeam, int32_t iTreasureTeam)
    {
        const NiPoint2 kAt = PathFindTest::PlanCentre(iCellX, iCellY);
        CHero* pHero = Hero(NiPoint3(kAt.x, kAt.y, 0.0f), iPlayer, iTeam);
        // Zero still makes a treasure, one of team 0, which the one-chest cases use.
        if (pHero && iTreasureTeam >= 0)
        {
            CTestTreasure* pTreasure =
                MakeThief<CTestTreasure>(NiPoint3(kAt.x, kAt.y, 0.0f), KIND_TREASURE, iTreasureTeam);
            pHero->SetCarriedObject(pTreasure);
        }
        // Only the hero enters the cell's chain, not the treasure. Each insertion goes to the head
        // of the chain, so the order of Carrier calls matters when two heroes share a cell.
        m_pGrid->InsertCharacter(pHero, kAt);
        return pHero;
    }
};

// Who may bring the treasure out: by game mode, the zone's team, the love
// gauge and the treasure's team.
TEST_F(MecaFinishZones, TheGameModeDecidesWhoBringsTheTreasureOut)
{
    // The zone's team is kept as raw markup text so that a case can give a name the zone doesn't
    // recognise. A treasure team of -1 means the hero carries nothing.
    struct CCase
    {
        const char* m_szName;
        int32_t m_iGameMode;
        const char* m_szZoneTeam;
        float m_fLove;
        int32_t m_iHeroTeam;
        int32_t m_iTreasureTeam;
        bool m_bOut;
    };
    // In mode 0 the sign of the love picks the team: +3 lets team 1 out, -2 lets team 2 out. In
    // mode 1 the zone, the hero and the treasure must share a team. In mode 2 the hero stays in
    // although all three are team 2 and the love is +5.
    const std::vector<CCase> vCases = {
        {"one chest, love 0", 0, "Neutral", 0.0f, 1, 0, false},
        {"one chest, love +3, team 1", 0, "Neutral", 3.0f, 1, 0, true},
        {"one chest, love +3, team 2", 0, "Neutral", 3.0f, 2, 0, false},
        {"one chest, love -2, team 2", 0, "Neutral", -2.0f, 2, 0, true},
        {"one chest, love +3, zone of team 2", 0, "Team2", 3.0f, 1, 0, false},
        {"one chest, love +3, no treasure", 0, "Neutral", 3.0f, 1, -1, false},
        {"capture, zone 2, treasure 2", 1, "Team2", 0.0f, 2, 2, true},
        {"capture, zone 2, treasure 1", 1, "Team2", 0.0f, 2, 1, false},
        {"capture, zone 2, hero of team 1", 1, "Team2", 0.0f, 1, 1, false},
        {"capture, zone unknown", 1, "Blue", 0.0f, 2, 2, false},
        {"time trial", 2, "Team2", 5.0f, 2, 2, false},
    };
    // Every case adds another hero to the same match, so each takes a new player number.
    int32_t iPlayer = 1;
    for (const CCase& kCase : vCases)
    {
        m_host.m_kMatchRules.m_iGameMode = kCase.m_iGameMode;
        // Emptied for each case, so that index 0 below is this case's message.
        m_host.m_vstrMatchMessages.clear();
        // The love gauge as the match's rounds keep it, at the case's value.
        Thalk::CLevelPointMap& kGauges = m_pMatch->GetGaugeTable();
        kGauges.Clear();
        const std::int32_t iLove = kGauges.Register(Thalk::CActorMatch::CHEST_LOVE, -100.0f, 100.0f, 0.0f);
        // Adds the difference from the current love rather than the value itself, so the gauge
        // ends at the case's value: from 0, the -2 case adds -2.
        kGauges.Add(iLove, kCase.m_fLove - m_pMatch->GetLove());
        // A case that brings the treasure out leaves this flag set, which would falsify the next
        // one. The grid is cleared for the same reason: the previous hero would still be found in
        // cell (10, 4).
        m_pMatch->SetRoundOver(false);
        m_pGrid->ClearCharacterCells();
        MecaFinishZone* pZone = Zone(std::string("<Team>") + kCase.m_szZoneTeam + "</Team>");
        CHero* pHero = Carrier(10, 4, iPlayer++, kCase.m_iHeroTeam, kCase.m_iTreasureTeam);
        ASSERT_NE(pHero, nullptr);
        EXPECT_TRUE(Manager().SetMecaState("Finish", MECA_AREA_IN, nullptr));
        EXPECT_EQ(m_pMatch->IsRoundOver(), kCase.m_bOut) << kCase.m_szName;
        // The zone falls back to empty within the same call, whether or not a hero went out.
        EXPECT_EQ(pZone->GetState(), MECA_AREA_EMPTY) << kCase.m_szName;
        ASSERT_EQ(m_host.m_vstrMatchMessages.size(), kCase.m_bOut ? 1u : 0u) << kCase.m_szName;
        if (kCase.m_bOut)
        {
            EXPECT_EQ(m_pMatch->GetRoundWinningTeam(), kCase.m_iHeroTeam) << kCase.m_szName;
            const std::string strColour = kCase.m_iHeroTeam == 1 ? "#color#3366FFFF" : "#color#FF0000FF";
            EXPECT_NE(m_host.m_vstrMatchMessages[0].find(" Hero=" + strColour + "Thief#/color#"), std::string::npos)
                << m_host.m_vstrMatchMessages[0];
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the message begins with the label.
            EXPECT_EQ(m_host.m_vstrMatchMessages[0].rfind(MecaFinishZone::MESSAGE_LABEL, 0), 0u);
            EXPECT_TRUE(TurnLogHas("GetRandSync (MecaFinishZone::SetState) - Min : 1 Max : 5"));
        }
        // The next case adds a zone under the same name, so the manager starts again without this
        // one. pZone must not be used past this point, and the new instance knows no match until
        // it is given one.
        Thalk::CMecanismManager::DestroyInstance();
        Manager().SetMatch(m_pMatch);
    }
}

TEST_F(MecaFinishZones, TheFirstQualifyingHeroInFootprintThenChainOrderWins)
{
    m_host.m_kMatchRules.m_iGameMode = 1;
    MecaFinishZone* pZone = Zone("<Team>Team1</Team>");
    m_pGrid->ClearCharacterCells();
    // Inserted first, yet it loses: (10, 4) comes third in the footprint and (10, 3) second. Cell
    // (9, 3) is empty, so the search settles at (10, 3), where player 3 was inserted after player
    // 2 and is met first.
    Carrier(10, 4, 1, 1, 1);
    Carrier(10, 3, 2, 1, 1);
    CHero* pChainHead = Carrier(10, 3, 3, 1, 1);
    CHero* pOutside = Carrier(11, 4, 4, 1, 1);
    ASSERT_NE(pOutside, nullptr);
    EXPECT_EQ(pZone->FindHeroGoingOut(*m_pMatch, 1), pChainHead) << "the last inserted heads its cell";
    m_pGrid->ClearCharacterCells();
    m_pGrid->InsertCharacter(pOutside, PathFindTest::PlanCentre(11, 4));
    EXPECT_EQ(pZone->FindHeroGoingOut(*m_pMatch, 1), nullptr) << "a cell beside the zone is not on it";
}

TEST_F(MecaFinishZones, SettingsLeaveTheZoneEmptyAndBadTeamsAreReported)
{
    // The lower-case team name is deliberate: it must still read as team 2.
    MecaFinishZone* pZone = Zone("<State>Area_In</State><Team>team2</Team>");
    EXPECT_EQ(pZone->GetState(), MECA_AREA_EMPTY);
    EXPECT_EQ(pZone->GetTeam(), TEAM_2);
    pZone->UpdateCrc();
    // Type 12, state 13, initial 13 (the zone's own rule left "Area_In" at
    // once), round flag, enabled, then the team.
    EXPECT_EQ(pZone->GetCrc(), 12.0f + 13.0f + 13.0f + 1.0f + 1.0f + 2.0f);
    pZone->SetState(MECA_AREA_IN, nullptr);
    pZone->RestoreInitialState();
    EXPECT_EQ(pZone->GetState(), MECA_AREA_EMPTY);

    Thalk::CMecanismManager::DestroyInstance();
    Manager().SetMatch(m_pMatch);
    // An unknown name and a missing markup are both logged but end differently: the first gives
    // TEAM_UNKNOWN, the second TEAM_NEUTRAL.
    EXPECT_EQ(Zone("<Team>Blue</Team>")->GetTeam(), TEAM_UNKNOWN);
    EXPECT_TRUE(m_game.LogHas("Invalid Team For MecaFinishZone; Valid Team: Neutral,Team1,Team2"));
    Thalk::CMecanismManager::DestroyInstance();
    Manager().SetMatch(m_pMatch);
    EXPECT_EQ(Zone("")->GetTeam(), TEAM_NEUTRAL);
    EXPECT_TRUE(m_game.LogHas("Missing Team markup for the MecaFinishZone"));
}

// The step asks for "Area_In" while someone stands on a footprint cell;
// without a grid the zone stays empty.
TEST_F(MecaFinishZones, TheStepAsksForAreaInWhileACharacterStandsOnTheZone)
{
    m_host.m_kMatchRules.m_iGameMode = 1;
    MecaFinishZone* pZone = Zone("<Team>Team1</Team>");
    pZone->Step(STEP_MS);
    EXPECT_EQ(pZone->GetState(), MECA_AREA_EMPTY);
    CHero* pHero = Carrier(9, 4, 1, 1, 1);
    ASSERT_NE(pHero, nullptr);
    const NiPoint2 kAt = PathFindTest::PlanCentre(9, 4);
    const CPathCell kCell = m_pGrid->PlainCell(kAt.x, kAt.y);
    // The presence check reads the cell's occupancy, while the search for the hero reads the
    // character chain, so the test sets up both. PlainCell converts the world point into the
    // indices SetCell expects.
    m_pGrid->SetCell(kCell.x, kCell.y, CPathFind::CELL_TAKEN);
    ASSERT_EQ(pZone->GetOccupancyState(m_pGrid), MECA_AREA_IN);
    // One step does it all: it sees the presence, finds the hero, ends the round and leaves the
    // zone empty again.
    pZone->Step(STEP_MS);
    EXPECT_TRUE(m_pMatch->IsRoundOver());
    EXPECT_EQ(m_pMatch->GetRoundWinningTeam(), 1);
    EXPECT_EQ(pZone->GetState(), MECA_AREA_EMPTY);

    // The hero and the taken cell stay in place, so the manager's lack of a match is what keeps
    // the round open.
    m_pMatch->SetRoundOver(false);
    Manager().SetMatch(nullptr);
    pZone->Step(STEP_MS);
    EXPECT_FALSE(m_pMatch->IsRoundOver()) << "no grid, no presence";
}

class MecaCowCannons : public MecaTest::CMecaFixture
{
protected:
    MecaCowCannon* Cannon() { return Add<MecaCowCannon>("Cannon", MECA_COW_CANNON, NiPoint3(1.0f, 1.0f, 0.0f)); }

    // Steps until the condition holds; the number of steps, or -1 past the limit.
    template <class F> int StepUntil(MecaCowCannon& kCannon, F&& fnDone, int iLimit = 400)
    {
        for (int i = 1; i <= iLimit; ++i)
        {
            kCannon.Step(STEP_MS);
            if (fnDone())
                return i;
        }
        return -1;
    }
};

TEST_F(MecaCowCannons, AWokenCannonFiresAndLandsOnAHeroOfItsTarget)
{
    CHero* pBlue = Hero(NiPoint3(2.0f, 2.0f, 0.0f), 1, 1);
    CHero* pRed = Hero(NiPoint3(6.0f, 3.0f, 0.0f), 2, 2);
    ASSERT_NE(pRed, nullptr);
    MecaCowCannon* pCannon = Cannon();
    EXPECT_EQ(pCannon->GetState(), MECA_UNACTIVE);
    pCannon->Step(STEP_MS);
    EXPECT_EQ(pCannon->GetFireTimer(), 0.0f) << "asleep";
    // Both refused actions must leave the cannon asleep, which shows that the wake-up below comes
    // from ChangeTeam with a team.
    EXPECT_FALSE(pCannon->ExecuteAction("SetState", {"Active"}, nullptr));
    EXPECT_FALSE(pCannon->ExecuteAction("ChangeTeam", {}, nullptr));
    EXPECT_EQ(pCannon->GetState(), MECA_UNACTIVE);

    ASSERT_TRUE(pCannon->ExecuteAction("ChangeTeam", {"team2"}, nullptr));
    EXPECT_EQ(pCannon->GetState(), MECA_ACTIVE);
    EXPECT_EQ(pCannon->GetTeamTargeted(), TEAM_2);
    const float fFire = pCannon->GetFireTimer();
    EXPECT_GE(fFire, 5.0f);
    EXPECT_LE(fFire, 10.0f);
    const int iFired = StepUntil(*pCannon, [&] { return pCannon->IsCowLaunched(); });
    // The bounds follow the timer's range at 20 steps per unit: 5 gives 100 and 10 gives 200, plus
    // one and two steps. A -1 from StepUntil fails the lower bound as well.
    EXPECT_GE(iFired, 101);
    EXPECT_LE(iFired, 202);
    // The target is copied into the chosen team at launch, which is why the ChangeTeam below can't
    // redirect this shot.
    EXPECT_EQ(pCannon->GetTeamChosen(), TEAM_2);
    // Aiming elsewhere during the flight changes only the next shot.
    const float fFlight = pCannon->GetFlightTimer();
    ASSERT_TRUE(pCannon->ExecuteAction("ChangeTeam", {"Team1"}, nullptr));
    EXPECT_EQ(pCannon->GetFlightTimer(), fFlight) << "an active cannon keeps its timers";
    EXPECT_EQ(pCannon->GetTeamChosen(), TEAM_2);
    const std::size_t uiBefore = FXManager::GetInstance().GetLaunchCount(1);
    const int iLanded = StepUntil(*pCannon, [&] { return !pCannon->IsCowLaunched(); });
    EXPECT_GE(iLanded, 101);
    EXPECT_LE(iLanded, 202);
    EXPECT_EQ(FXManager::GetInstance().GetLaunchCount(1), uiBefore + 1);
    const FXManager::CLaunch& kShot = FXManager::GetInstance().GetLastLaunch();
    EXPECT_EQ(kShot.m_strFx, MecaCowCannon::SHOT_FX);
    // The landing picks a hero of the chosen team at random; with a single candidate the position
    // is predictable.
    EXPECT_FLOAT_EQ(kShot.m_kPosition.x, pRed->GetPosition().x) << "the only hero of team 2";
    EXPECT_FLOAT_EQ(kShot.m_kPosition.y, pRed->GetPosition().y);
    EXPECT_FLOAT_EQ(kShot.m_kPosition.z, 5.0f);
    // The step that lands the shot also draws the next fire delay.
    EXPECT_GE(pCannon->GetFireTimer(), 5.0f);
    EXPECT_LE(pCannon->GetFireTimer(), 10.0f);
    // The next shot goes to team 1.
    StepUntil(*pCannon, [&] { return pCannon->IsCowLaunched(); });
    StepUntil(*pCannon, [&] { return !pCannon->IsCowLaunched(); });
    EXPECT_FLOAT_EQ(FXManager::GetInstance().GetLastLaunch().m_kPosition.x, pBlue->GetPosition().x);
    EXPECT_EQ(FXManager::GetInstance().GetLaunchCount(1), uiBefore + 2);
}

// A target no hero has keeps the shot in flight, drawing every step; a
// missing FX launches nothing and the cannon reloads all the same.
TEST_F(MecaCowCannons, AShotWithoutATargetStaysInFlightAndAMissingFxStillReloads)
{
    // A hero is present, so the shot lacks a target because of its team and not because the match
    // is empty.
    Hero(NiPoint3(2.0f, 2.0f, 0.0f), 1, 1);
    MecaCowCannon* pCannon = Cannon();
    // The unknown name is logged, yet the action succeeds and wakes the cannon.
    ASSERT_TRUE(pCannon->ExecuteAction("ChangeTeam", {"Purple"}, nullptr));
    EXPECT_EQ(pCannon->GetTeamTargeted(), TEAM_UNKNOWN);
    EXPECT_TRUE(m_game.LogHas("Invalid Team"));
    StepUntil(*pCannon, [&] { return pCannon->IsCowLaunched(); });
    StepUntil(*pCannon, [&] { return pCannon->GetFlightTimer() <= 0.0f; });
    // Cleared once the flight time has run out, so the count covers just the three steps that
    // follow, one draw each.
    m_host.m_vstrTurnLog.clear();
    for (int i = 0; i < 3; ++i)
        pCannon->Step(STEP_MS);
    EXPECT_TRUE(pCannon->IsCowLaunched());
    EXPECT_EQ(CountTurnLog("GetRandSync (MecaCowCannon::Step) - Min : 0 Max : 1"), 3);

    ASSERT_TRUE(pCannon->ExecuteAction("ChangeTeam", {"Team1"}, nullptr));
    FXManager::Destroy();
    pCannon->Step(STEP_MS);
    EXPECT_TRUE(pCannon->IsCowLaunched()) << "the team of the shot in flight stays";
    EXPECT_EQ(FXManager::GetInstance().GetLaunchCount(1), 0u);
}

TEST_F(MecaCowCannons, TheChecksumAndDumpCarryTheFiveFields)
{
    MecaCowCannon* pCannon = Cannon();
    ASSERT_TRUE(pCannon->ExecuteAction("ChangeTeam", {"Team1"}, nullptr));
    pCannon->UpdateCrc();
    // Type 14, state 0, initial 36, enabled, then the fire timer and team 1.
    EXPECT_FLOAT_EQ(pCannon->GetCrc(), 14.0f + 0.0f + 36.0f + 1.0f + pCannon->GetFireTimer() + 1.0f);
    ::Test::CCaptureLog kLog;
    pCannon->DumpInfo(Sdk::CLog::GetCurrent());
    bool bFound = false;
    for (const std::string& strLine : kLog.m_output.Texts())
        bFound = bFound || strLine.find("TeamTargeted=(1)TeamChosen=(0)CowLaunched=(0)") != std::string::npos;
    EXPECT_TRUE(bFound);
    pCannon->SetState(MECA_UNACTIVE, nullptr);
    // Read after the state change, so the comparison shows the effect of the step alone.
    const float fTimer = pCannon->GetFireTimer();
    pCannon->Step(STEP_MS);
    EXPECT_EQ(pCannon->GetFireTimer(), fTimer) << "only UnActive stops it";
}
} // namespace
