/*
 * Drives switches, inactive switches, chests, sensors and breakable doors inside a running match.
 * The tests add mechanisms through the fixture, then change them by asking the manager for a
 * state, by calling an action, or by queuing a player's command and stepping the match until a
 * hero has carried it out. Results are read from the mechanism, the match lights, the heroes and
 * the logs. The manager is a singleton that holds the mechanisms, so tests that loop over cases
 * with the same names destroy it and hand the match to the new instance after each case; pointers
 * from the earlier case are dead from then on.
 */
#include "MecaFixture.h"

#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Mecanisms/MecaBreakableDoor.h"
#include "Thalk/Game/Mecanisms/MecaChest.h"
#include "Thalk/Game/Mecanisms/MecaSensor.h"
#include "Thalk/Game/Mecanisms/MecaSwitch.h"
#include "Thalk/Game/Mecanisms/MecaUnactiveSwitch.h"
#include "Thalk/Net/Command/NetCommand.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace Thalk;

// A breakable door that records the states asked of it.
class CDoorProbe : public CMecanism
{
public:
    using CMecanism::CMecanism;
    // Accepts any action without effect, so the recorded list holds nothing but direct SetState
    // calls.
    bool ExecuteAction(const std::string&, const std::vector<std::string>&, CCharacter*) override { return true; }
    // Records the request before the base class judges it, so a repeated or refused state would
    // show in the list too.
    bool SetState(int32_t iState, CCharacter* pUser) override
    {
        m_viRequests.push_back(iState);
        return CMecanism::SetState(iState, pUser);
    }
    std::vector<int32_t> m_viRequests;
};

class MecaSwitches : public MecaTest::CMecaFixture
{
protected:
    // Loads the switch from two documents, as its data is split: the break-door flag is read by
    // LoadRelativePositions from the placement tag, the state and light settings by Init. The
    // placement comes first, so the flag is already known when Init runs. The fixed position is
    // half a unit from the hero at (2, 2) in the use order test.
    MecaSwitch* Switch(const std::string& strName, bool bBreakDoor, const std::string& strSettings = "")
    {
        MecaSwitch* pSwitch = Add<MecaSwitch>(strName, MECA_SWITCH, NiPoint3(2.5f, 2.0f, 0.0f));
        const auto spTag = Settings(std::string("<Mecanism><Name>") + strName + "</Name><BreakDoorSwitch>" +
                                    (bBreakDoor ? "1" : "0") + "</BreakDoorSwitch></Mecanism>");
        pSwitch->LoadRelativePositions(spTag.get());
        // The extra settings are inserted as given, and their tag order counts: the light test
        // relies on "LightSwitch" following "State".
        const auto spSettings = Settings("<Meca><Name>" + strName + "</Name>" + strSettings + "</Meca>");
        EXPECT_TRUE(pSwitch->Init(spSettings.get(), ""));
        return pSwitch;
    }
};

TEST_F(MecaSwitches, ABreakDoorSwitchClosesItsDoorWhenOnAndOpensItWhenOff)
{
    struct CCase
    {
        const char* m_szSwitch;
        bool m_bTagged;
        const char* m_szDoor;
        std::vector<int32_t> m_viRequests;
    };
    // The door is found by name. "Crypt_Switch", "Crypt" and "Crypt_Switch_Switch" all lead to
    // "Crypt_BreakDoor": a missing suffix does no harm and a doubled one goes entirely. The last
    // case has the matching name but not the flag, so its door must hear nothing.
    const std::vector<CCase> vCases = {
        {"Crypt_Switch", true, "Crypt_BreakDoor", {MECA_BREAKABLE_DOOR_CLOSE, MECA_BREAKABLE_DOOR_OPEN}},
        {"Crypt", true, "Crypt_BreakDoor", {MECA_BREAKABLE_DOOR_CLOSE, MECA_BREAKABLE_DOOR_OPEN}},
        {"Crypt_Switch_Switch", true, "Crypt_BreakDoor", {MECA_BREAKABLE_DOOR_CLOSE, MECA_BREAKABLE_DOOR_OPEN}},
        {"Crypt_Switch", false, "Crypt_BreakDoor", {}},
    };
    for (const CCase& kCase : vCases)
    {
        auto* pDoor = Add<CDoorProbe>(kCase.m_szDoor, MECA_BREAKABLE_DOOR);
        MecaSwitch* pSwitch = Switch(kCase.m_szSwitch, kCase.m_bTagged);
        EXPECT_EQ(pSwitch->IsBreakDoorSwitch(), kCase.m_bTagged);
        // The switch was loaded without a state, so this first request is a real change and asks
        // the door to close.
        EXPECT_TRUE(Manager().SetMecaState(kCase.m_szSwitch, MECA_SWITCH_ON, nullptr));
        // The same state again asks nothing more.
        EXPECT_TRUE(Manager().SetMecaState(kCase.m_szSwitch, MECA_SWITCH_ON, nullptr));
        EXPECT_TRUE(Manager().SetMecaState(kCase.m_szSwitch, MECA_SWITCH_OFF, nullptr));
        // Locking asks nothing of the door: four requests to the switch leave two entries, close
        // and open.
        EXPECT_TRUE(Manager().SetMecaState(kCase.m_szSwitch, MECA_SWITCH_LOCK, nullptr));
        EXPECT_EQ(pDoor->m_viRequests, kCase.m_viRequests) << kCase.m_szSwitch;
        // Frees this case's door and switch, so the next case can add a door of the same name to
        // an empty manager. The new instance knows no match until SetMatch is called.
        Thalk::CMecanismManager::DestroyInstance();
        Manager().SetMatch(m_pMatch);
    }
    // A switch whose door does not exist changes state all the same.
    MecaSwitch* pAlone = Switch("Lonely_Switch", true);
    EXPECT_TRUE(Manager().SetMecaState("Lonely_Switch", MECA_SWITCH_ON, nullptr));
    EXPECT_EQ(pAlone->GetState(), MECA_SWITCH_ON);
}

TEST_F(MecaSwitches, ALightSwitchTogglesEveryHerosLightOnEachChange)
{
    // The heroes are on different teams and the radius checks below are shared out between them,
    // so a toggle that reached only one team would fail.
    CHero* pFirst = Hero(NiPoint3(1.0f, 1.0f, 0.0f), 1, 1);
    CHero* pSecond = Hero(NiPoint3(4.0f, 1.0f, 0.0f), 2, 2);
    ASSERT_NE(pSecond, nullptr);
    MecaSwitch* pSwitch = Switch("Light", false, "<State>Switch_Off</State><LightSwitch>1</LightSwitch>");
    ASSERT_TRUE(pSwitch->IsLightSwitch());
    // "LightSwitch" is read after "State": the load toggles nothing.
    EXPECT_TRUE(m_pMatch->AreLightsOn());
    EXPECT_EQ(pFirst->GetFogMinRadius(), MecaSwitch::LIGHTS_ON_INNER);
    // The switch flips the light and does not set it: the match starts lit, so turning the switch
    // on makes it dark, with radii 2 and 4. The next real change brings back 10 and 12.
    Manager().SetMecaState("Light", MECA_SWITCH_ON, nullptr);
    EXPECT_FALSE(m_pMatch->AreLightsOn());
    EXPECT_EQ(pSecond->GetFogMinRadius(), 2.0f);
    EXPECT_EQ(pSecond->GetFogMaxRadius(), 4.0f);
    Manager().SetMecaState("Light", MECA_SWITCH_ON, nullptr);
    EXPECT_FALSE(m_pMatch->AreLightsOn()) << "no change, no toggle";
    Manager().SetMecaState("Light", MECA_SWITCH_OFF, nullptr);
    EXPECT_TRUE(m_pMatch->AreLightsOn());
    EXPECT_EQ(pFirst->GetFogMinRadius(), 10.0f);
    EXPECT_EQ(pSecond->GetFogMaxRadius(), 12.0f);
}

TEST_F(MecaSwitches, TheSettingsStateWinsAndTheSwitchTakesOnlyItsStates)
{
    // The two tags fill different fields: "State" gives the current state, "StateGame" the initial
    // one. The checksum below shows that the initial state is still the lock after the switch has
    // been toggled.
    MecaSwitch* pSwitch = Switch("Lever", false, "<StateGame>Switch_Lock</StateGame><State>Switch_On</State>");
    EXPECT_EQ(pSwitch->GetState(), MECA_SWITCH_ON);
    EXPECT_FALSE(pSwitch->IsInitStateRound());
    EXPECT_TRUE(pSwitch->IsPickable());
    EXPECT_EQ(pSwitch->GetUseDuration(), 3000);
    for (int32_t iState = 0; iState < MECA_STATE_COUNT; ++iState)
        EXPECT_EQ(pSwitch->IsValidState(iState), (iState >= 2 && iState <= 5) || iState == 36) << iState;
    // A toggle request: on becomes off, a locked switch stays.
    Manager().SetMecaState("Lever", MECA_STATE_UNKNOWN, nullptr);
    EXPECT_EQ(pSwitch->GetState(), MECA_SWITCH_OFF);
    EXPECT_TRUE(pSwitch->ExecuteAction("ChangePickableState", {"0"}, nullptr));
    EXPECT_FALSE(pSwitch->IsPickable());
    // The sum is taken after the toggle and the pickable change: 0 for the type + 3 for Switch_Off
    // + 4 + 1 for enabled = 8. Had the switch stayed pickable, it would be 9.
    pSwitch->UpdateCrc();
    // Type 0, state 3, initial 4 (from "StateGame"), enabled, not pickable, then the two flags.
    EXPECT_EQ(pSwitch->GetCrc(), 8.0f);
    MecaSwitch* pDoorSwitch = Switch("Door_Switch", true);
    // Without a state tag both states stay at 36: 36 + 36 + 1 + 1 + 1 = 75, the light flag adding
    // 0.
    pDoorSwitch->UpdateCrc();
    // State and initial state 36, enabled, pickable, then the break-door flag.
    EXPECT_EQ(pDoorSwitch->GetCrc(), 75.0f);
    ::Test::CCaptureLog kLog;
    // The capture has to exist before this call, as the dump goes to whatever log is current.
    pDoorSwitch->DumpInfo(Sdk::CLog::GetCurrent());
    const std::vector<std::string> vstrLines = kLog.m_output.Texts();
    for (const char* szLine : {"********** MecaSwitch General Infos ***********",
                               "MecaSwitch infos ->m_bIsBreakableSwitch=(1) m_bTurnOnOffTheLight=(0) ",
                               "********** MecaSwitch FIN Infos ***********"})
        EXPECT_NE(std::find_if(vstrLines.begin(), vstrLines.end(),
                               [&](const std::string& s) { return s.find(szLine) != std::string::npos; }),
                  vstrLines.end())
            << szLine;
}

// The first activation follows the activating hero's team; every later
// request but "UnActive" toggles.
TEST_F(MecaSwitches, AnInactiveSwitchTurnsToTheSideOfItsFirstUsersTeamThenToggles)
{
    struct CCase
    {
        int32_t m_iTeam;
        bool m_bHero;
        int32_t m_iFirst;
        int32_t m_iSecond;
    };
    // Team 2 turns the switch on and team 1 turns it off. Teams 0 and 3, or no hero at all, leave
    // it inactive, and it then stays so on the second request as well.
    const std::vector<CCase> vCases = {
        {2, true, MECA_SWITCH_ON, MECA_SWITCH_OFF}, {1, true, MECA_SWITCH_OFF, MECA_SWITCH_ON},
        {0, true, MECA_UNACTIVE, MECA_UNACTIVE},    {3, true, MECA_UNACTIVE, MECA_UNACTIVE},
        {1, false, MECA_UNACTIVE, MECA_UNACTIVE},
    };
    // Counts on across the cases: only the manager is reset between them, and the heroes already
    // made are not released, so each new one needs its own player number.
    int32_t iPlayer = 1;
    for (const CCase& kCase : vCases)
    {
        CHero* pHero = kCase.m_bHero ? Hero(NiPoint3(1.0f, 1.0f, 0.0f), iPlayer++, kCase.m_iTeam) : nullptr;
        auto* pSwitch = Add<MecaUnactiveSwitch>("Cannon_Switch", MECA_UNACTIVE_SWITCH);
        EXPECT_EQ(pSwitch->GetState(), MECA_UNACTIVE);
        Manager().SetMecaState("Cannon_Switch", MECA_SWITCH_ON, pHero);
        EXPECT_EQ(pSwitch->GetState(), MECA_UNACTIVE) << "only Active wakes it";
        Manager().SetMecaState("Cannon_Switch", MECA_ACTIVE, pHero);
        EXPECT_EQ(pSwitch->GetState(), kCase.m_iFirst) << kCase.m_iTeam;
        // Once the switch is awake, even a lock request is just a toggle, and it needs no user:
        // the switch woken by team 2 goes from on to off.
        Manager().SetMecaState("Cannon_Switch", MECA_SWITCH_LOCK, nullptr);
        EXPECT_EQ(pSwitch->GetState(), kCase.m_iSecond) << kCase.m_iTeam;
        // This class refuses the action form even with a valid state name and a hero; its state is
        // changed through SetMecaState here.
        EXPECT_FALSE(pSwitch->ExecuteAction("SetState", {"Switch_On"}, pHero));
        Thalk::CMecanismManager::DestroyInstance();
        Manager().SetMatch(m_pMatch);
    }
    EXPECT_TRUE(m_game.LogHas("CowCannon's User team is not valid!"));
}

TEST_F(MecaSwitches, ChestsAndSensorsTakeTheirStatesThroughTheStateForm)
{
    auto* pChest = Add<MecaChest>("Chest", MECA_CHEST);
    EXPECT_TRUE(pChest->IsPickable()) << "a click on it orders its use";
    EXPECT_TRUE(pChest->ExecuteAction("ChangePickableState", {"0"}, nullptr));
    EXPECT_TRUE(pChest->IsPickable()) << "a chest ignores the switch form";
    EXPECT_TRUE(pChest->ExecuteAction("SetState", {"Chest_Open"}, nullptr));
    EXPECT_EQ(pChest->GetState(), MECA_CHEST_OPEN);
    EXPECT_FALSE(pChest->ExecuteAction("SetState", {}, nullptr));
    // True means that the action was understood, not that the state was taken; a missing
    // parameter, as above, is what fails.
    EXPECT_TRUE(pChest->ExecuteAction("SetState", {"Door_Open"}, nullptr));
    EXPECT_EQ(pChest->GetState(), MECA_CHEST_OPEN) << "a state it does not take";

    auto* pSensor = Add<MecaSensor>("Sensor", MECA_SENSOR);
    const auto spSettings = Settings("<Meca><Name>Sensor</Name><State>Sensor_In</State><Radius>3.5</Radius></Meca>");
    ASSERT_TRUE(pSensor->Init(spSettings.get(), ""));
    // Called after the good load on purpose: the radius and state checked next show that a failed
    // Init leaves the loaded values alone.
    EXPECT_FALSE(pSensor->Init(nullptr, ""));
    EXPECT_EQ(pSensor->GetRadius(), 3.5f);
    EXPECT_EQ(pSensor->GetState(), MECA_SENSOR_IN);
    pSensor->UpdateCrc();
    // Type 3, state 22, initial 22, round flag, enabled, then the radius.
    EXPECT_EQ(pSensor->GetCrc(), 3.0f + 22.0f + 22.0f + 1.0f + 1.0f + 3.5f);
    pSensor->Step(STEP_MS);
    EXPECT_EQ(pSensor->GetState(), MECA_SENSOR_IN) << "a sensor has no step";
}

// The use order names the switch by its index: the hero next to it works it
// for three seconds, then the manager toggles it; an index past the list is dropped.
TEST_F(MecaSwitches, AHerosUseOrderPullsTheSwitchAfterItsUseTime)
{
    CHero* pHero = Hero(NiPoint3(2.0f, 2.0f, 0.0f), 1, 1);
    CHero* pOther = Hero(NiPoint3(3.0f, 2.0f, 0.0f), 2, 1);
    ASSERT_NE(pOther, nullptr);
    // Added first, so the chest has index 0 and the switch index 1. It stands well away from the
    // heroes.
    Add<MecaChest>("Chest", MECA_CHEST, NiPoint3(8.0f, 3.0f, 0.0f));
    MecaSwitch* pSwitch = Switch("Lever", false, "<State>Switch_Off</State>");
    // Queues a use order for the player. The first parameter is the mechanism's index in the
    // manager's list, not an identifier of its own.
    const auto Use = [&](std::uint32_t uiIndex, std::uint8_t uiPlayer = 1)
    {
        CNetCommand kCommand;
        kCommand.m_iCommand = NETCMD_USEMECA;
        kCommand.m_idActor = uiPlayer;
        kCommand.m_auiParams[0] = uiIndex;
        m_pMatch->QueueCommand(uiPlayer, kCommand);
    };
    // With two mechanisms, 2 is the first index past the end. The largest unsigned value covers an
    // index that would turn into -1 if it were read as signed.
    Use(2);
    Use(0xFFFFFFFFu);
    Step();
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty()) << "indexes past the list name nothing";
    Use(1);
    Step(2);
    EXPECT_EQ(StateOf(pHero), "CCharacterStateMecanism");
    EXPECT_TRUE(pSwitch->IsInUse());
    // A second hero finds it in use and gives up.
    Use(1, 2);
    Step(3);
    EXPECT_TRUE(TurnLogHas("CCharacterStateIdle (CCharacterStateMecanism::Enter) - Name : Thief (2)"));
    EXPECT_TRUE(pOther->GetCurrentCommand().IsEmpty());
    EXPECT_TRUE(pSwitch->IsInUse()) << "the refused hero leaves it to the first";
    // Counted from the order, this makes 2 + 3 + 47 = 52 steps, still short of the 3000 ms use
    // time; the 15 after it make 67, which is past it. The second hero's attempt in between must
    // not restart or cut short the first one's work.
    Step(47);
    EXPECT_EQ(pSwitch->GetState(), MECA_SWITCH_OFF) << "still working it";
    Step(15);
    EXPECT_EQ(pSwitch->GetState(), MECA_SWITCH_ON);
    // The user is remembered after the work ends, while the in-use mark is cleared so that another
    // hero can take the switch.
    EXPECT_EQ(pSwitch->GetUser(), pHero);
    EXPECT_FALSE(pSwitch->IsInUse());
    EXPECT_TRUE(TurnLogHas("SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : Thief"));
}

// A hero's use of a chest opens it and the next use closes it; the first
// use of an inactive switch activates it to the side of the hero's team and
// the next one toggles it. Neither takes a use time.
TEST_F(MecaSwitches, AHerosUseOpensAChestAndActivatesAnInactiveSwitch)
{
    struct CCase
    {
        const char* m_szName;
        int32_t m_iTeam;
        int32_t m_iFirst;
        int32_t m_iSecond;
    };
    const std::vector<CCase> vCases = {
        {"Chest", 1, MECA_CHEST_OPEN, MECA_CHEST_CLOSE},
        {"Cannon_Switch", 2, MECA_SWITCH_ON, MECA_SWITCH_OFF},
        {"Cannon_Switch", 1, MECA_SWITCH_OFF, MECA_SWITCH_ON},
    };
    std::uint8_t uiPlayer = 1;
    for (const CCase& kCase : vCases)
    {
        SCOPED_TRACE(std::string(kCase.m_szName) + " team " + std::to_string(kCase.m_iTeam));
        CHero* pHero = Hero(NiPoint3(2.0f, 2.0f, 0.0f), uiPlayer, kCase.m_iTeam);
        ASSERT_NE(pHero, nullptr);
        CMecanism* pMeca = nullptr;
        if (std::string(kCase.m_szName) == "Chest")
        {
            pMeca = Add<MecaChest>("Chest", MECA_CHEST, NiPoint3(2.5f, 2.0f, 0.0f));
            ASSERT_TRUE(pMeca->Init(Settings("<Meca><Name>Chest</Name><State>Chest_Close</State></Meca>").get(), ""));
        }
        else
            pMeca = Add<MecaUnactiveSwitch>("Cannon_Switch", MECA_UNACTIVE_SWITCH, NiPoint3(2.5f, 2.0f, 0.0f));
        // With no use time the change comes as soon as the hero works the mechanism, so the waits
        // below can be short.
        EXPECT_EQ(pMeca->GetUseDuration(), 0);
        const auto Use = [&]
        {
            CNetCommand kCommand;
            kCommand.m_iCommand = NETCMD_USEMECA;
            kCommand.m_idActor = uiPlayer;
            // The manager is emptied after each case, so the mechanism under test is the only one
            // and has index 0.
            kCommand.m_auiParams[0] = 0;
            m_pMatch->QueueCommand(uiPlayer, kCommand);
        };
        const int32_t iBefore = pMeca->GetState();
        Use();
        // Waits for the change itself, since the hero needs some steps to take up the order. The
        // limit of 20 turns a change that does not come into a failed check below instead of an
        // endless loop.
        for (int i = 0; i < 20 && pMeca->GetState() == iBefore; ++i)
            Step();
        EXPECT_EQ(pMeca->GetState(), kCase.m_iFirst);
        EXPECT_EQ(pMeca->GetUser(), pHero);
        // Gives the first order time to end before the second one is queued.
        Step(2);
        Use();
        for (int i = 0; i < 20 && pMeca->GetState() == kCase.m_iFirst; ++i)
            Step();
        EXPECT_EQ(pMeca->GetState(), kCase.m_iSecond);
        Thalk::CMecanismManager::DestroyInstance();
        Manager().SetMatch(m_pMatch);
        ++uiPlayer;
    }
}

// A hero ordered to strike a breakable door walks beside it (its own cells
// are closed) and strikes it there: each blow takes the door's hit points.
TEST_F(MecaSwitches, AHerosStrikeOrderWalksToABreakableDoorAndHitsIt)
{
    const NiPoint2 kAt = PathFindTest::PlanCentre(11, 3);
    NiNode* pNode = new NiNode();
    pNode->SetName("Crypt_BreakDoor");
    pNode->SetTranslate(NiPoint3(kAt.x, kAt.y, 0.0f));
    // The scene holds the reference that keeps the node alive. The update carries the translation
    // into the node's world transform before the grid position is computed.
    m_spScene->AttachChild(pNode, false);
    m_spScene->Update(0.0f);
    auto* pDoor = static_cast<MecaBreakableDoor*>(
        Manager().AddMecanism(std::make_unique<MecaBreakableDoor>(pNode, "Crypt_BreakDoor")));
    pDoor->ComputeGridPosition(m_pGrid);
    ASSERT_TRUE(pDoor->Init(Settings("<Meca><Name>Crypt_BreakDoor</Name><State>BreakableDoor_Close</State>"
                                     "<HP>500</HP></Meca>")
                                .get(),
                            ""));
    // Eight cells from the door in the same row, so the hero has to walk before it can strike.
    const NiPoint2 kFrom = PathFindTest::PlanCentre(3, 3);
    CHero* pHero = Hero(NiPoint3(kFrom.x, kFrom.y, 0.0f), 1, 1);
    ASSERT_NE(pHero, nullptr);
    CNetCommand kCommand;
    kCommand.m_iCommand = NETCMD_HIT;
    kCommand.m_idActor = 1;
    // The door is the only mechanism, hence index 0. The second parameter leads to the form of the
    // hit order that is logged below as ReceiveCommandHit-2.
    kCommand.m_auiParams[0] = 0;
    kCommand.m_auiParams[1] = 2;
    m_pMatch->QueueCommand(1, kCommand);
    // Stops at the first loss of hit points, so the checks below see the door and the hero just
    // after the first blow. The limit covers the walk as well.
    for (int i = 0; i < 200 && pDoor->GetHP() >= 500.0f; ++i)
        Step();
    EXPECT_LT(pDoor->GetHP(), 500.0f) << "the hero never struck the door";
    EXPECT_EQ(pDoor->GetState(), MECA_BREAKABLE_DOOR_HIT) << "without an area the hit is a state";
    EXPECT_TRUE(TurnLogHas("SetCurrentCommand (CHero::ReceiveCommandHit-2) Name : Thief"));
    EXPECT_TRUE(m_game.LogHas("MecaBreakableDoor Crypt_BreakDoor : hit for "));
    EXPECT_EQ(pHero->GetCurrentCommand().m_iKind, COMMAND_ATTACKING) << "it goes on striking";
}

// A switch stands at the centre of its cell, as the level's nodes do: a hero
// ordered to use it walks to it from any side and comes near enough to work
// it, also when its walk ends on a cell beside the switch's.
TEST_F(MecaSwitches, AHeroArrivingFromEverySideComesNearEnoughToWorkTheSwitch)
{
    const NiPoint2 kAt = PathFindTest::PlanCentre(11, 3);
    MecaSwitch* pSwitch = Add<MecaSwitch>("Lever", MECA_SWITCH, NiPoint3(kAt.x, kAt.y, 0.0f));
    ASSERT_TRUE(pSwitch->Init(Settings("<Meca><Name>Lever</Name><State>Switch_Off</State></Meca>").get(), ""));
    EXPECT_EQ(pSwitch->GetCells().m_kOwnCell, m_pGrid->PlainCell(kAt.x, kAt.y)) << "the cell that holds it";
    int32_t iPlayer = 1;
    for (int iDx = -1; iDx <= 1; ++iDx)
    {
        for (int iDy = -1; iDy <= 1; ++iDy)
        {
            if (iDx == 0 && iDy == 0)
                continue;
            // The eight starts lie five columns and three rows around the switch: (-1, -1) gives
            // plan cell (6, 0) and (1, 1) gives (16, 6). The pair (0, 0) is skipped, as that hero
            // would already stand on the switch.
            const NiPoint2 kFrom = PathFindTest::PlanCentre(11 + 5 * iDx, 3 + 3 * iDy);
            CHero* pHero = Hero(NiPoint3(kFrom.x, kFrom.y, 0.0f), iPlayer, 1);
            ASSERT_NE(pHero, nullptr);
            CNetCommand kCommand;
            kCommand.m_iCommand = NETCMD_USEMECA;
            kCommand.m_idActor = static_cast<std::uint32_t>(iPlayer);
            kCommand.m_auiParams[0] = 0;
            m_pMatch->QueueCommand(static_cast<std::uint8_t>(iPlayer), kCommand);
            // Until it works the switch or gives its order up.
            for (int i = 0; i < 200; ++i)
            {
                // Steps before looking: until the match has run, the order is only queued and the
                // hero's command is still empty, which would pass for giving up.
                Step();
                if (StateOf(pHero) == "CCharacterStateMecanism" || pHero->GetCurrentCommand().IsEmpty())
                    break;
            }
            // The loop also ends when the order is given up or the steps run out, so the state
            // tells which it was.
            EXPECT_EQ(StateOf(pHero), "CCharacterStateMecanism") << "from " << iDx << "," << iDy;
            EXPECT_LT(std::hypot(pHero->GetPosition().x - kAt.x, pHero->GetPosition().y - kAt.y),
                      CCharacter::NEAR_MECANISM_DISTANCE);
            ReleaseCharacter(pHero);
            // The hero is taken away in the middle of its work, so the mark is cleared by hand.
            // Otherwise the next hero would find the switch in use and give up its order.
            pSwitch->SetInUse(false);
            ++iPlayer;
        }
    }
}
} // namespace
