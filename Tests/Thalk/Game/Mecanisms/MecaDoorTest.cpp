/*
 * Exercises doors, breakable doors and breakables from a request down to the path-finding cells it
 * changes. The two door fixtures each place an area and a door whose name leads to it, and their
 * tests compare the door's state, the area's state and a cell of the passage after each request.
 * Requests go by name through the manager, while hits go straight to the mechanism or come from a
 * hero's strike, and both run inside InStep when a match is involved. State carries over from one
 * request to the next within a test, so the rows of the case tables depend on their order. The
 * last tests play state clips on the level models, break a door that has no manager and load a
 * whole level from tagged nodes and a file.
 */
#include "MecaPlanFixture.h"

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Support/TempDir.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Mecanisms/MecaArea.h"
#include "Thalk/Game/Mecanisms/MecaBreakable.h"
#include "Thalk/Game/Mecanisms/MecaBreakableDoor.h"
#include "Thalk/Game/Mecanisms/MecaDoor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace Thalk;
using MecaTest::CMecaPlanFixture;

// Turns a plan column and row into a world point at height 0, so that characters can be placed by
// the same coordinates as the mechanisms.
NiPoint3 At(int iC, int iR)
{
    const NiPoint2 k = PathFindTest::PlanCentre(iC, iR);
    return NiPoint3(k.x, k.y, 0.0f);
}

// GetLinkedAreaName swaps only the first marker, so "A_Door_B_Door" gives "A_Area_B_Door", and
// appends "_Area" when the marker is absent. The last row shows that a plain door's marker is not
// found inside "BreakDoor": the name is kept whole and "_Area" is added.
TEST(MecaDoorNames, TheLinkedAreaNameTurnsTheFirstMarkerIntoArea)
{
    struct CCase
    {
        const char* m_szName;
        const char* m_szMarker;
        const char* m_szArea;
    };
    const std::vector<CCase> vCases = {
        {"Gate_Door_2", MecaDoor::NAME_MARKER, "Gate_Area_2"},
        {"Gate", MecaDoor::NAME_MARKER, "Gate_Area"},
        {"A_Door_B_Door", MecaDoor::NAME_MARKER, "A_Area_B_Door"},
        {"Crypt_BreakDoor", MecaBreakableDoor::NAME_MARKER, "Crypt_Area"},
        {"Crypt", MecaBreakableDoor::NAME_MARKER, "Crypt_Area"},
        {"Crypt_BreakDoor", MecaDoor::NAME_MARKER, "Crypt_BreakDoor_Area"},
    };
    for (const CCase& kCase : vCases)
        EXPECT_EQ(GetLinkedAreaName(kCase.m_szName, kCase.m_szMarker), kCase.m_szArea) << kCase.m_szName;
}

TEST(MecaDoorStates, EachClassTakesItsOwnStates)
{
    MecaDoor kDoor(nullptr, "D");
    MecaBreakableDoor kBreakDoor(nullptr, "B");
    MecaBreakable kBreakable(nullptr, "K");
    // Walks through every state number, so a state wrongly shared between two classes fails here.
    // The unknown state is accepted by all three classes. Beyond it the breakable takes 24 to 26
    // and the breakable door 27 to 30, with no overlap.
    for (int32_t iState = 0; iState < MECA_STATE_COUNT; ++iState)
    {
        const bool bAny = iState == MECA_STATE_UNKNOWN;
        EXPECT_EQ(kDoor.IsValidState(iState), bAny || iState == MECA_DOOR_OPEN || iState == MECA_DOOR_CLOSE) << iState;
        EXPECT_EQ(kBreakDoor.IsValidState(iState), bAny || (iState >= 27 && iState <= 30)) << iState;
        EXPECT_EQ(kBreakable.IsValidState(iState), bAny || (iState >= 24 && iState <= 26)) << iState;
    }
    // Checked on fresh objects: a breakable door can be picked from the start, since it is there
    // to be hit, while a plain door cannot.
    EXPECT_TRUE(kBreakDoor.IsPickable());
    EXPECT_FALSE(kDoor.IsPickable());
}

// A door "Gate" at plan (2, 2) and its area "Gate_Area" over the passage
// plan (4..5, 3..4), which it blocks and where it finds who stands.
class MecaDoors : public CMecaPlanFixture
{
protected:
    MecaDoors()
    {
        // One footprint entry covers a block of two by two cells, so an area placed at (4, 3)
        // holds columns 4 and 5 and rows 3 and 4. The door below gets an empty footprint, so it
        // has no cells of its own and what happens in the passage comes through the area.
        m_pArea = Place<MecaArea>("Gate_Area", 4, 3, {{0, 0}});
        m_pDoor = Place<MecaDoor>("Gate", 2, 2, {});
    }

    // Asks by name through the manager, as a link between mechanisms would, and hands back the
    // manager's answer. The answer is not proof of a change: a close request that finds the
    // passage occupied also returns true, so tests read the state as well.
    bool Request(const std::string& strName, int32_t iState, CCharacter* pUser = nullptr)
    {
        bool bOk = false;
        InStep([&] { bOk = m_pManager->SetMecaState(strName, iState, pUser); });
        return bOk;
    }

    // The characters as the match's step puts them into their cells.
    void RefillCells()
    {
        // The lists are emptied first so that a second call neither enters a character twice nor
        // leaves it in a cell it has walked out of.
        Grid()->ClearCharacterCells();
        for (CCharacter* pCharacter : m_pMatch->GetMonsters())
            Grid()->InsertCharacter(pCharacter, {pCharacter->GetPosition().x, pCharacter->GetPosition().y});
        for (CCharacter* pCharacter : m_pMatch->GetHeroes())
            Grid()->InsertCharacter(pCharacter, {pCharacter->GetPosition().x, pCharacter->GetPosition().y});
    }

    // Reads the corner of the passage opposite to (4, 3). That shows the block is covered to its
    // far end, and it stays readable when a character's mark holds (4, 3).
    int32_t Passage() const { return PlanValue(5, 4); }

    MecaArea* m_pArea = nullptr;
    MecaDoor* m_pDoor = nullptr;
};

TEST_F(MecaDoors, ADoorOpensAndClosesThePassageOfItsArea)
{
    // The sound manager is declared before the sound game that points to it, so it is destroyed
    // after it.
    GameActorsTest::CTestSoundManager kSounds;
    GameActorsTest::CTestSoundGame kSoundGame;
    kSoundGame.m_pManager = &kSounds;
    ASSERT_TRUE(InitWith(*m_pDoor, "<Meca><DoorSound>Creak</DoorSound></Meca>"));
    EXPECT_TRUE(m_pDoor->HasDoorSound());
    struct CCase
    {
        int32_t m_iAsk;
        int32_t m_iDoor;
        int32_t m_iArea;
        int32_t m_iCell;
    };
    // Every request but 6 is a close request, 36 too.
    const std::vector<CCase> vCases = {
        {MECA_DOOR_CLOSE, MECA_DOOR_CLOSE, MECA_AREA_CLOSE, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_DOOR_OPEN, MECA_DOOR_OPEN, MECA_AREA_OPEN, CPathFind::CELL_FREE},
        {MECA_STATE_UNKNOWN, MECA_DOOR_CLOSE, MECA_AREA_CLOSE, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_DOOR_OPEN, MECA_DOOR_OPEN, MECA_AREA_OPEN, CPathFind::CELL_FREE},
        {MECA_DOOR_OPEN, MECA_DOOR_OPEN, MECA_AREA_OPEN, CPathFind::CELL_FREE},
        {MECA_SWITCH_ON, MECA_DOOR_CLOSE, MECA_AREA_CLOSE, CPathFind::CELL_CLOSED_MECHANISM},
    };
    // The door is not reset between rows. The fifth row therefore asks an open door to open, which
    // changes nothing but still has to succeed and play the sound.
    for (const CCase& kCase : vCases)
    {
        // Taking the count before the request lets the check below demand exactly one new event
        // for each request, not merely that some sound was played earlier.
        const std::size_t uiSounds = kSounds.m_vstrEvents.size();
        EXPECT_TRUE(Request("Gate", kCase.m_iAsk)) << kCase.m_iAsk;
        EXPECT_EQ(m_pDoor->GetState(), kCase.m_iDoor) << kCase.m_iAsk;
        EXPECT_EQ(m_pArea->GetState(), kCase.m_iArea) << kCase.m_iAsk;
        EXPECT_EQ(Passage(), kCase.m_iCell) << kCase.m_iAsk;
        ASSERT_EQ(kSounds.m_vstrEvents.size(), uiSounds + 1) << "the sound plays on every request";
        EXPECT_EQ(kSounds.m_vstrEvents.back(), "play Creak at 1 1");
    }
    EXPECT_TRUE(m_pDoor->IsInLinkedArea(At(5, 4).x, At(5, 4).y));
    EXPECT_FALSE(m_pDoor->IsInLinkedArea(At(9, 4).x, At(9, 4).y));
    // IsInLinkedArea answers from the position alone, the manager's IsInClosedDoorArea from the
    // position and the door's state. The last row left the door closed, so both are true here, and
    // only the first stays true after the door opens.
    EXPECT_TRUE(m_pManager->IsInClosedDoorArea(At(5, 4).x, At(5, 4).y));
    Request("Gate", MECA_DOOR_OPEN);
    EXPECT_TRUE(m_pDoor->IsInLinkedArea(At(5, 4).x, At(5, 4).y)) << "whatever the state";
    EXPECT_FALSE(m_pManager->IsInClosedDoorArea(At(5, 4).x, At(5, 4).y)) << "only closed doors keep cells";

    // A disabled door moves neither itself nor its passage.
    m_pDoor->SetEnabled(false);
    // The answer is left unchecked on purpose of the two lines below: what counts is that the
    // state and the cells of the open door are unchanged.
    Request("Gate", MECA_DOOR_CLOSE);
    EXPECT_EQ(m_pDoor->GetState(), MECA_DOOR_OPEN);
    EXPECT_EQ(Passage(), CPathFind::CELL_FREE);
}

TEST_F(MecaDoors, HeroesCountTheDoorsTheyOpenAndCloseOnlyWhenTheStateChanges)
{
    CHero* pHero = Hero(At(10, 2), 4);
    ASSERT_NE(pHero, nullptr);
    // The record is keyed by the hero's player number, 4, and starts as a fresh PlayerInfo so that
    // the counts below begin at zero.
    DataInfoManager::GetInstance()->GetHeroMatchStats()[4] = PlayerInfo();
    // The first request opens the door and counts, the second finds it open and does not. The
    // third closes it and counts, and the unknown state is a close request on a closed door, so it
    // does not. The last one does change the state, but has no user to credit. One opening and one
    // closing remain.
    Request("Gate", MECA_DOOR_OPEN, pHero);
    Request("Gate", MECA_DOOR_OPEN, pHero);
    Request("Gate", MECA_DOOR_CLOSE, pHero);
    Request("Gate", MECA_STATE_UNKNOWN, pHero);
    Request("Gate", MECA_DOOR_OPEN, nullptr);
    EXPECT_EQ(pHero->GetStatistic(STAT_DOOROPEN), 1.0f);
    EXPECT_EQ(pHero->GetStatistic(STAT_DOORCLOSED), 1.0f);
    // The same two counts are kept twice, as the hero's own statistics and in the match record of
    // the player, and the two have to agree.
    const PlayerInfo& kInfo = DataInfoManager::GetInstance()->GetHeroMatchStats()[4];
    EXPECT_EQ(kInfo.uiDoorOpen, 1u);
    EXPECT_EQ(kInfo.uiDoorClosed, 1u);
    // The manager is a singleton that outlives this test, so its records are cleared to keep them
    // out of the tests that follow.
    DataInfoManager::GetInstance()->GetHeroMatchStats().clear();
}

TEST_F(MecaDoors, ClosingOnThePassageKillsWhoStandsThereAndClosesOnceItIsFree)
{
    // The hero and the monster stand on two cells of the passage, (4, 3) and (5, 4). The third
    // character, at column 9, is outside and shows that only the passage is struck.
    CHero* pHero = Hero(At(4, 3), 1);
    CCharacter* pMonster = Monster(At(5, 4));
    CCharacter* pBeside = Monster(At(9, 4));
    ASSERT_TRUE(pHero && pMonster && pBeside);
    Request("Gate", MECA_DOOR_OPEN);
    // The cast gives the list a single element type; a CHero pointer beside CCharacter pointers
    // would not let the compiler deduce one.
    for (CCharacter* pCharacter : {static_cast<CCharacter*>(pHero), pMonster, pBeside})
        MarkStanding(*pCharacter);
    // Marking sets the value of a cell, refilling sets its list of characters. The closing door
    // needs both: the lists tell it whom to strike, the values whether the passage is free.
    RefillCells();
    const float fBeside = pBeside->GetLife();
    // The answer is true although this request only kills and leaves the door open. It takes a
    // second request, once the cells are free, to close it.
    EXPECT_TRUE(Request("Gate", MECA_DOOR_CLOSE));
    EXPECT_TRUE(pHero->HasNoLife()) << "the hero is caught by the door";
    EXPECT_TRUE(pMonster->HasNoLife()) << "the monster takes its whole life";
    EXPECT_EQ(pBeside->GetLife(), fBeside);
    // The cells still read as taken: the door stays open.
    EXPECT_EQ(m_pDoor->GetState(), MECA_DOOR_OPEN);
    EXPECT_EQ(m_pArea->GetState(), MECA_AREA_OPEN);
    // Clears the marks of the two dead by hand. Grid cells are numbered one above plan cells in
    // both directions, so plan (4, 3) is grid cell (5, 4).
    for (const auto& [iC, iR] : std::vector<std::pair<int, int>>{{4, 3}, {5, 4}})
        Grid()->SetCell(iC + 1, iR + 1, CPathFind::CELL_FREE);
    EXPECT_TRUE(Request("Gate", MECA_DOOR_CLOSE));
    EXPECT_EQ(m_pDoor->GetState(), MECA_DOOR_CLOSE);
    EXPECT_EQ(Passage(), CPathFind::CELL_CLOSED_MECHANISM);
}

// A sensor over the door's passage, which its presence opens: the hero who
// stands there is still sensed once the door has opened, so the door stays
// open rather than closing and opening again at each of his steps.
TEST_F(MecaDoors, AHeroStandingInThePassageItOpensIsStillSensedThere)
{
    // Covers the same cells as "Gate_Area" under a name the door does not link to, so the sensor's
    // state follows who is inside and not the door's requests.
    auto* pSensor = Place<MecaArea>("Gate_Sensor", 4, 3, {{0, 0}});
    ASSERT_TRUE(InitWith(*pSensor, "<Meca><State>Area_Empty</State></Meca>"));
    CHero* pHero = Hero(At(4, 3), 1);
    ASSERT_NE(pHero, nullptr);
    // The hero already has his position but is neither marked nor listed in the cells yet. The
    // door therefore finds the passage free and closes over him without harm, which the next check
    // confirms.
    Request("Gate", MECA_DOOR_OPEN);
    Request("Gate", MECA_DOOR_CLOSE);
    ASSERT_EQ(PlanValue(4, 3), CPathFind::CELL_CLOSED_MECHANISM);
    // The hero's step marks his cell, over the closed passage.
    MarkStanding(*pHero);
    RefillCells();
    InStep([&] { pSensor->Step(static_cast<int32_t>(STEP_MS)); });
    ASSERT_EQ(pSensor->GetState(), MECA_AREA_IN);
    // Opening has to free only the cells the mechanism itself closed. If it wrote over the hero's
    // mark too, his cell would read as free while he stands on it.
    Request("Gate", MECA_DOOR_OPEN);
    EXPECT_EQ(m_pDoor->GetState(), MECA_DOOR_OPEN);
    EXPECT_EQ(PlanValue(4, 3), CPathFind::CELL_TAKEN) << "the hero's cell";
    EXPECT_EQ(Passage(), CPathFind::CELL_FREE) << "the passage beside him";
    // The sensor is stepped again after the opening, because a lost hero would only show at its
    // next look at the cells.
    InStep([&] { pSensor->Step(static_cast<int32_t>(STEP_MS)); });
    EXPECT_EQ(pSensor->GetState(), MECA_AREA_IN);
}

// Walking out of the passage of a closed door leaves the cells behind blocked;
// of an open door, free.
TEST_F(MecaDoors, ACharacterLeavingAClosedPassageLeavesItsCellBlocked)
{
    for (const auto& [iDoor, bKept] :
         std::vector<std::pair<int32_t, bool>>{{MECA_DOOR_CLOSE, true}, {MECA_DOOR_OPEN, false}})
    {
        // Both rounds begin with an open door, so that the walker can be placed in the passage and
        // find its way out whatever state the previous round left.
        Request("Gate", MECA_DOOR_OPEN);
        const NiPoint3 kStart = At(5, 4);
        CCharacter* pWalker = Create(CharacterTest::THIEF_KFM, kStart);
        ASSERT_NE(pWalker, nullptr);
        pWalker->SetKind(KIND_MONSTER);
        Command(*pWalker, CCommandInfos(COMMAND_MOVING, At(12, 5)));
        Step();
        // The state under test is asked only after the walker has taken its move command, while it
        // is still inside the passage.
        Request("Gate", iDoor);
        // Each round follows the path and then advances the physics by 0.05. The limit of 40
        // rounds makes a walker that gets stuck fail the assertion below instead of looping
        // forever.
        for (int i = 0; i < 40 && pWalker->GetPosition().x < At(10, 5).x; ++i)
        {
            InStep([&] { pWalker->FollowPath(static_cast<float>(STEP_MS)); });
            pWalker->GetInterpolatedObject()->PhysicStep(0.05f);
        }
        ASSERT_GE(pWalker->GetPosition().x, At(10, 5).x) << "the walker left the passage";
        // Values from CELL_TAKEN upwards count as blocked, so the check asks whether the cell can
        // be walked on and not which mark was left there.
        EXPECT_EQ(PlanValue(5, 4) >= CPathFind::CELL_TAKEN, bKept) << iDoor;
        // The walker is released so that it is not in the way of the next round.
        ReleaseCharacter(pWalker);
    }
}

TEST_F(MecaDoors, ADoorWithoutAreaWorksOnItsOwnFootprint)
{
    // No area is called "Solo_Area", so the door falls back on its own footprint. Its single entry
    // at (12, 2) covers columns 12 and 13 and rows 2 and 3, and the tests read the far corner,
    // (13, 3).
    MecaDoor* pSolo = Place<MecaDoor>("Solo", 12, 2, {{0, 0}});
    const int32_t iCell = PlanValue(13, 3);
    EXPECT_EQ(iCell, CPathFind::CELL_FREE);
    struct CCase
    {
        int32_t m_iAsk;
        bool m_bOk;
        int32_t m_iState;
        int32_t m_iCell;
    };
    // Without an area the asked state is stored as it is: the unknown state stays unknown and
    // blocks the cells, where a door with an area turns it into closed. A state that belongs to
    // another class, as in the last row, is refused with false and leaves both state and cell
    // alone.
    const std::vector<CCase> vCases = {
        {MECA_DOOR_CLOSE, true, MECA_DOOR_CLOSE, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_DOOR_OPEN, true, MECA_DOOR_OPEN, CPathFind::CELL_FREE},
        {MECA_STATE_UNKNOWN, true, MECA_STATE_UNKNOWN, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_DOOR_OPEN, true, MECA_DOOR_OPEN, CPathFind::CELL_FREE},
        {MECA_AREA_CLOSE, false, MECA_DOOR_OPEN, CPathFind::CELL_FREE},
    };
    for (const CCase& kCase : vCases)
    {
        bool bOk = false;
        // Calls the door itself rather than the manager, so the answer checked is the door's own
        // verdict on the state.
        InStep([&] { bOk = pSolo->SetState(kCase.m_iAsk, nullptr); });
        EXPECT_EQ(bOk, kCase.m_bOk) << kCase.m_iAsk;
        EXPECT_EQ(pSolo->GetState(), kCase.m_iState) << kCase.m_iAsk;
        EXPECT_EQ(PlanValue(13, 3), kCase.m_iCell) << kCase.m_iAsk;
    }
}

// The breakable counterpart of the fixture above: "Crypt_BreakDoor" leads to "Crypt_Area", which
// again covers columns 4 and 5 and rows 3 and 4. The door starts closed through its settings, and
// this closes the passage before a test makes its first request.
class MecaBreakableDoors : public CMecaPlanFixture
{
protected:
    MecaBreakableDoors()
    {
        m_pArea = Place<MecaArea>("Crypt_Area", 4, 3, {{0, 0}});
        m_pDoor = Place<MecaBreakableDoor>("Crypt_BreakDoor", 2, 2, {});
        EXPECT_TRUE(InitWith(*m_pDoor, "<Meca><State>BreakableDoor_Close</State></Meca>"));
    }

    bool Request(int32_t iState)
    {
        bool bOk = false;
        InStep([&] { bOk = m_pManager->SetMecaState("Crypt_BreakDoor", iState, nullptr); });
        return bOk;
    }

    MecaArea* m_pArea = nullptr;
    MecaBreakableDoor* m_pDoor = nullptr;
};

TEST_F(MecaBreakableDoors, TwoHitsOfSixBreakTenHitPoints)
{
    CHero* pHero = Hero(At(10, 2), 1);
    ASSERT_NE(pHero, nullptr);
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_CLOSE);
    EXPECT_EQ(PlanValue(5, 4), CPathFind::CELL_CLOSED_MECHANISM);
    // The hero gets a command beforehand so that the test can tell the two hits apart: the first
    // must leave it in place, the one that breaks the door must empty it.
    CCommandInfos kWalk;
    kWalk.m_iKind = COMMAND_MOVING;
    Command(*pHero, kWalk);

    InStep([&] { m_pDoor->TakeDamage(6.0f, pHero); });
    // The door starts with 10 hit points: the first hit leaves 4, and the second, of 6 again,
    // stops at 0 rather than going down to -2.
    EXPECT_EQ(m_pDoor->GetHP(), 4.0f);
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_CLOSE) << "a hit plays its clip, the door stays closed";
    EXPECT_TRUE(m_pDoor->IsPickable());
    EXPECT_EQ(pHero->GetCurrentCommand().m_iKind, COMMAND_MOVING);

    // Remembers the length of the log so that the entry at this index is the first one written by
    // the breaking hit.
    const std::size_t uiMark = m_host.m_vstrTurnLog.size();
    InStep([&] { m_pDoor->TakeDamage(6.0f, pHero); });
    EXPECT_EQ(m_pDoor->GetHP(), 0.0f);
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_BROKEN);
    EXPECT_FALSE(m_pDoor->IsPickable());
    EXPECT_EQ(m_pArea->GetState(), MECA_AREA_OPEN);
    EXPECT_EQ(PlanValue(5, 4), CPathFind::CELL_FREE);
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty()) << "the attacker stops hitting";
    ASSERT_GT(m_host.m_vstrTurnLog.size(), uiMark);
    EXPECT_EQ(m_host.m_vstrTurnLog[uiMark],
              "SetCurrentCommand (MecaBreakableDoor::TakeDamage) Name : " + pHero->GetName() + " (1)");

    // Broken, it ignores every action and every request but "Broken".
    bool bOk = false;
    // An ignored action still reports success, so the caller cannot tell from the answer that the
    // door was broken; only the state shows it.
    InStep([&] { bOk = m_pDoor->ExecuteAction("SetState", {"BreakableDoor_Close"}, nullptr); });
    EXPECT_TRUE(bOk);
    EXPECT_TRUE(Request(MECA_BREAKABLE_DOOR_CLOSE));
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_BROKEN);
    InStep([&] { m_pDoor->ExecuteAction("ChangePickableState", {"1"}, nullptr); });
    EXPECT_FALSE(m_pDoor->IsPickable());
}

// A hero's strike on the door is the door's damage with the hero as its
// attacker; a strike on any other mechanism hurts nothing.
TEST_F(MecaBreakableDoors, AHerosStrikesHitTheDoorUntilItBreaks)
{
    CHero* pHero = Hero(At(10, 2), 1);
    ASSERT_NE(pHero, nullptr);
    auto* pLever = Place<MecaDoor>("Lever_Door", 14, 2, {});
    // Striking the plain door has to leave the breakable door of the fixture at its default hit
    // points.
    InStep([&] { pHero->UseMecanism(pLever); });
    EXPECT_EQ(m_pDoor->GetHP(), MecaBreakableDoor::DEFAULT_HP) << "a plain door takes no damage";
    float fBefore = m_pDoor->GetHP();
    int iStrikes = 0;
    // The damage of a strike is not fixed here, so the loop only demands that the hit points never
    // rise, which allows a strike that takes nothing. The limit of 100 ends the loop if the door
    // does not give way.
    while (m_pDoor->GetHP() > 0.0f && iStrikes < 100)
    {
        InStep([&] { pHero->UseMecanism(m_pDoor); });
        ++iStrikes;
        EXPECT_LE(m_pDoor->GetHP(), fBefore) << iStrikes;
        fBefore = m_pDoor->GetHP();
    }
    EXPECT_EQ(m_pDoor->GetHP(), 0.0f) << "broken by the hero's strikes";
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_BROKEN);
    EXPECT_EQ(m_pArea->GetState(), MECA_AREA_OPEN);
    // Only the parts of the message around the damage are compared, since its amount varies. The
    // last strike is recognised by the 0.000 hit points left.
    EXPECT_TRUE(m_game.LogHas("MecaBreakableDoor Crypt_BreakDoor : hit for "));
    EXPECT_TRUE(m_game.LogHas("by " + pHero->GetName() + ", 0.000 HP left"));
    // Exactly one entry, however many strikes it took: the hero's command is reset by the breaking
    // hit alone.
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (MecaBreakableDoor::TakeDamage) Name : " + pHero->GetName()), 1);
}

TEST_F(MecaBreakableDoors, ItClosesOnlyOnAFreePassageAndNeverCrushes)
{
    EXPECT_TRUE(Request(MECA_BREAKABLE_DOOR_OPEN));
    EXPECT_FALSE(m_pDoor->IsPickable());
    EXPECT_EQ(PlanValue(5, 4), CPathFind::CELL_FREE);
    CHero* pHero = Hero(At(5, 4), 1);
    ASSERT_NE(pHero, nullptr);
    // Marks the hero's cell as taken, which is what makes the door refuse. A plain door would kill
    // him at this request; this one leaves him his life and stays open.
    MarkStanding(*pHero);
    EXPECT_TRUE(Request(MECA_BREAKABLE_DOOR_CLOSE)) << "refused without effect, still true";
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_OPEN);
    EXPECT_FALSE(pHero->HasNoLife());
    // The hero leaves the passage: its mark and its place in the cell's list go.
    Grid()->SetCellAtPosition(At(5, 4).x, At(5, 4).y, CPathFind::CELL_FREE, 1.0f);
    Grid()->RemoveCharacter(pHero);
    // The same request now succeeds, so the earlier refusal left nothing behind and was due to the
    // occupied cell only.
    EXPECT_TRUE(Request(MECA_BREAKABLE_DOOR_CLOSE));
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_CLOSE);
    EXPECT_TRUE(m_pDoor->IsPickable());
    EXPECT_EQ(PlanValue(5, 4), CPathFind::CELL_CLOSED_MECHANISM);

    // A disabled door moves neither itself nor its passage.
    m_pDoor->SetEnabled(false);
    Request(MECA_BREAKABLE_DOOR_OPEN);
    EXPECT_EQ(m_pDoor->GetState(), MECA_BREAKABLE_DOOR_CLOSE);
    EXPECT_EQ(PlanValue(5, 4), CPathFind::CELL_CLOSED_MECHANISM);
}

TEST_F(MecaBreakableDoors, WithoutAreaItBlocksItsOwnCellsAndTheHitIsAState)
{
    auto* pSolo = Place<MecaBreakableDoor>("Solo", 12, 2, {{0, 0}});
    struct CCase
    {
        int32_t m_iAsk;
        int32_t m_iState;
        bool m_bPickable;
        int32_t m_iCell;
    };
    // Without an area the hit is a state the door stays in, blocked and pickable, while a door
    // with an area reports closed after a hit. The broken row comes last because a broken door no
    // longer accepts the others.
    const std::vector<CCase> vCases = {
        {MECA_BREAKABLE_DOOR_CLOSE, MECA_BREAKABLE_DOOR_CLOSE, true, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_BREAKABLE_DOOR_HIT, MECA_BREAKABLE_DOOR_HIT, true, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_BREAKABLE_DOOR_OPEN, MECA_BREAKABLE_DOOR_OPEN, false, CPathFind::CELL_FREE},
        {MECA_BREAKABLE_DOOR_CLOSE, MECA_BREAKABLE_DOOR_CLOSE, true, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_BREAKABLE_DOOR_BROKEN, MECA_BREAKABLE_DOOR_BROKEN, false, CPathFind::CELL_FREE},
    };
    for (const CCase& kCase : vCases)
    {
        InStep([&] { m_pManager->SetMecaState("Solo", kCase.m_iAsk, nullptr); });
        EXPECT_EQ(pSolo->GetState(), kCase.m_iState) << kCase.m_iAsk;
        EXPECT_EQ(pSolo->IsPickable(), kCase.m_bPickable) << kCase.m_iAsk;
        EXPECT_EQ(PlanValue(13, 3), kCase.m_iCell) << kCase.m_iAsk;
    }
}

// A hero sent to hit a closed door in a wall walks up to it on its own side:
// the door's cells are opened for the search and closed again after it; a
// broken door's passage stays open.
TEST_F(MecaBreakableDoors, AHeroSentToHitADoorInAWallWalksUpToItOnItsOwnSide)
{
    auto* pSolo = Place<MecaBreakableDoor>("Solo", 13, 3, {{0, 0}});
    ASSERT_TRUE(InitWith(*pSolo, "<Meca><State>BreakableDoor_Close</State></Meca>"));
    ASSERT_EQ(PlanValue(13, 3), CPathFind::CELL_CLOSED_MECHANISM);
    // Its footprint entry closes the cells (13, 3) to (14, 4): a wall of two
    // columns holds it, with a cell's room on either side, which the margin of
    // a walker of size 1.5 around the wall takes.
    for (int iRow = 0; iRow < 8; ++iRow)
    {
        for (const int iColumn : {13, 14})
        {
            // Blocks rows 0, 1, 6 and 7. Rows 3 and 4 belong to the door, and rows 2 and 5 are the
            // single free cell on either side of it.
            if (iRow < 2 || iRow > 5)
                Grid()->SetCell(iColumn + 1, iRow + 1, CPathFind::CELL_BLOCKED);
        }
    }
    // The middle of the two-column wall, between the centres of columns 13 and 14. It serves to
    // tell on which side a path ends.
    const float fWallX = PathFindTest::PlanCentre(13, 3).x + 0.25f;
    std::int32_t iPlayer = 0;
    // The closed door has to be tried first, because a broken one could not be closed again for a
    // second round.
    for (const bool bBroken : {false, true})
    {
        SCOPED_TRACE(bBroken ? "broken" : "closed");
        if (bBroken)
            InStep([&] { m_pManager->SetMecaState("Solo", MECA_BREAKABLE_DOOR_BROKEN, nullptr); });
        const int32_t iCell = bBroken ? CPathFind::CELL_FREE : CPathFind::CELL_CLOSED_MECHANISM;
        ASSERT_EQ(PlanValue(13, 3), iCell);
        // One start on each side of the wall, at columns 6 and 20, each with a new hero whose
        // player number has not been used in this test.
        for (const int iColumn : {6, 20})
        {
            SCOPED_TRACE(iColumn);
            CHero* pHero = Hero(At(iColumn, 3), ++iPlayer);
            ASSERT_NE(pHero, nullptr);
            Command(*pHero, CCommandInfos(COMMAND_ATTACKING, pSolo));
            Step();
            EXPECT_EQ(pHero->GetCurrentCommand().m_iKind, COMMAND_ATTACKING) << "a way was found";
            ASSERT_FALSE(pHero->GetPath().empty());
            const NiPoint2 kEnd = pHero->GetPath().back();
            // Compares two truths: from column 6 the path has to end left of the wall, from column
            // 20 right of it. A path through the door's cells, opened for the search, would end on
            // the wrong side.
            EXPECT_EQ(kEnd.x < fWallX, iColumn < 13) << "on its own side";
            EXPECT_LE(std::abs(kEnd.x - fWallX), 1.75f) << "next to the door";
            // The search must put the cells back as they were: closed again for the closed door,
            // still free for the broken one.
            EXPECT_EQ(PlanValue(13, 3), iCell);
            // The hero is released before the next one starts, so that it does not occupy cells
            // near the door.
            ReleaseCharacter(pHero);
        }
    }
}

TEST_F(MecaBreakableDoors, HitPointsChecksumAndDump)
{
    struct CCase
    {
        const char* m_szHP;
        float m_fHP;
    };
    // Fractions are kept, so "2.5" is 2.5 hit points. Text that is no number, and "nan" as well,
    // leaves the default of 10.
    for (const CCase& kCase : std::vector<CCase>{{"300", 300.0f}, {"2.5", 2.5f}, {"nan", 10.0f}, {"lots", 10.0f}})
    {
        // The name repeats in each round, which does no harm because the door is reached through
        // its pointer and not looked up by name.
        auto* pDoor = Place<MecaBreakableDoor>("Other", 12, 2, {});
        EXPECT_TRUE(InitWith(*pDoor, std::string("<Meca><HP>") + kCase.m_szHP + "</HP></Meca>"));
        EXPECT_EQ(pDoor->GetHP(), kCase.m_fHP) << kCase.m_szHP;
    }
    // With no settings read, the failed Init leaves the values of the constructor, and these are
    // what the checksum and the dump below are compared with.
    MecaBreakableDoor kDoor(nullptr, "D");
    EXPECT_FALSE(kDoor.Init(nullptr, ""));
    kDoor.UpdateCrc();
    // Type 5 + state 36 + initial 36 + enabled 1 + pickable 1, then 10 HP and lock 0.
    EXPECT_EQ(kDoor.GetCrc(), 5.0f + 36.0f + 36.0f + 2.0f + 10.0f);
    ::Test::CCaptureLog kLog;
    kDoor.DumpInfo(&kLog.m_log);
    const auto v = kLog.m_output.Texts();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], "********** MecaBreakableDoor General Infos ***********\n");
    EXPECT_EQ(v[2], "MecaBreakableDoor infos ->fHP=(10.000000) Lock=(0) \n");
    EXPECT_EQ(v[3], "********** MecaBreakableDoor FIN Infos ***********\n");
}

TEST_F(MecaDoors, ABreakableReadsItsHitPointsAsAWholeNumber)
{
    for (const auto& [szHP, iHP] : std::vector<std::pair<const char*, int32_t>>{{"12", 12}, {"0", 0}, {"1", 1}})
    {
        auto* pBreakable = Place<MecaBreakable>("Crate", 12, 2, {});
        EXPECT_TRUE(InitWith(*pBreakable, std::string("<Meca><HP>") + szHP + "</HP></Meca>"));
        EXPECT_EQ(pBreakable->GetHP(), iHP) << szHP;
        pBreakable->UpdateCrc();
        // Type 4, then 36 for the state and 36 for the initial one, 1 where the breakable door
        // adds 2, and the hit points: 89 for "12".
        EXPECT_EQ(pBreakable->GetCrc(), 4.0f + 36.0f + 36.0f + 1.0f + static_cast<float>(iHP)) << szHP;
    }
    // Never initialised, so its hit points are still 0, as the dump shows.
    MecaBreakable kBreakable(nullptr, "K");
    ::Test::CCaptureLog kLog;
    kBreakable.DumpInfo(&kLog.m_log);
    const auto v = kLog.m_output.Texts();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2], "MecaBreakable infos ->iHP=(0) \n");
    // Its actions are the switch form.
    bool bOk = false;
    InStep([&] { bOk = kBreakable.ExecuteAction("ChangePickableState", {"1"}, nullptr); });
    EXPECT_TRUE(bOk);
    EXPECT_TRUE(kBreakable.IsPickable());
}

TEST_F(MecaDoors, ABreakableTakesStrikesInWholeHitPointsAndBreaksOnce)
{
    struct CCase
    {
        const char* m_szHP;
        std::vector<float> m_vfBlows;
        int32_t m_iLeft;
        int32_t m_iState;
    };
    int iCase = 0;
    // Each blow is cut to whole points before it is taken: 0.2 takes nothing but still sets the
    // hit state, and two blows of 2.5 take 2 each, so 12 goes to 8 and not to 7. A blow larger
    // than what is left stops at 0, and a third blow of 6 on a broken one changes nothing. NaN and
    // negative damage neither take nor give points.
    for (const CCase& kCase : std::vector<CCase>{{"1", {8.4f}, 0, MECA_BREAKABLE_BROKEN},
                                                 {"12", {0.2f}, 12, MECA_BREAKABLE_HIT},
                                                 {"12", {2.5f, 2.5f}, 8, MECA_BREAKABLE_HIT},
                                                 {"12", {6.0f, 6.0f, 6.0f}, 0, MECA_BREAKABLE_BROKEN},
                                                 {"5", {std::nanf(""), -3.0f}, 5, MECA_BREAKABLE_HIT}})
    {
        // A name of its own: the manager finds the first mechanism of a name.
        auto* pBreakable = Place<MecaBreakable>("Vase" + std::to_string(++iCase), 12, 2, {});
        EXPECT_TRUE(InitWith(*pBreakable,
                             std::string("<Meca><State>Breakable_Normal</State><HP>") + kCase.m_szHP + "</HP></Meca>"));
        InStep(
            [&]
            {
                for (const float fBlow : kCase.m_vfBlows)
                    pBreakable->TakeDamage(fBlow, nullptr);
            });
        EXPECT_EQ(pBreakable->GetHP(), kCase.m_iLeft) << kCase.m_szHP << " " << kCase.m_vfBlows.size();
        EXPECT_EQ(pBreakable->GetState(), kCase.m_iState) << kCase.m_szHP << " " << kCase.m_vfBlows.size();
    }
}

TEST_F(MecaDoors, TheFactoryMakesTheDoorAndAreaClasses)
{
    struct CCase
    {
        int32_t m_iType;
        bool m_bMade;
    };
    for (const CCase& kCase : std::vector<CCase>{{MECA_AREA, true},
                                                 {MECA_BREAKABLE, true},
                                                 {MECA_BREAKABLE_DOOR, true},
                                                 {MECA_DOOR, true},
                                                 {MECA_TYPE_UNKNOWN, false},
                                                 {-1, false}})
    {
        // The factory picks the class by the type number and returns null for the unknown type and
        // for -1. The object belongs to the caller and is gone at the end of each round.
        const std::unique_ptr<CMecanism> spMade = m_pManager->CreateMecanism(nullptr, "X", kCase.m_iType);
        EXPECT_EQ(spMade != nullptr, kCase.m_bMade) << kCase.m_iType;
        if (spMade)
        {
            EXPECT_EQ(spMade->GetType(), kCase.m_iType);
        }
    }
}
} // namespace

namespace
{
TEST(MecaDoorModels, TheLevelsDoorsCarryTheClipsOfTheirStatesAndAStatePlaysItsClip)
{
    struct CCase
    {
        const char* m_szLevel;
        const char* m_szNode;
        std::vector<int32_t> m_viStates;
    };
    const std::vector<CCase> vCases = {
        {"Demo_Tokyo", "Door", {MECA_DOOR_OPEN, MECA_DOOR_CLOSE}},
        {"Demo_Tokyo",
         "Gate",
         {MECA_BREAKABLE_DOOR_HIT, MECA_BREAKABLE_DOOR_BROKEN, MECA_BREAKABLE_DOOR_CLOSE, MECA_BREAKABLE_DOOR_OPEN}},
        {"Crypt01", "Door", {MECA_DOOR_OPEN, MECA_DOOR_CLOSE}},
    };
    for (const CCase& kCase : vCases)
    {
        const std::string strLevel = kCase.m_szLevel;
        const NiNodePtr spLevel =
            PathFindTest::LoadLevel(CharacterTest::PROJECT + "/Data/3d/Level/" + strLevel + "/" + strLevel + ".nif");
        ASSERT_NE(spLevel, nullptr) << strLevel;
        NiAVObject* pNode = spLevel->GetObjectByName(kCase.m_szNode);
        ASSERT_NE(pNode, nullptr) << kCase.m_szNode;
        NiControllerManager* pClips = pNode->GetController<NiControllerManager>();
        ASSERT_NE(pClips, nullptr) << kCase.m_szNode;
        // Equal counts together with the lookups by name below mean that the node carries a clip
        // for each listed state and no other.
        EXPECT_EQ(pClips->GetSequenceCount(), kCase.m_viStates.size());
        for (const int32_t iState : kCase.m_viStates)
        {
            // Called on the class, so a model's clips can be played without a manager. The clip is
            // found through the text of the state, so a renamed clip in the model breaks this
            // link.
            CMecanismManager::PlayStateSequence(pNode, iState);
            for (const int32_t iOther : kCase.m_viStates)
            {
                const NiControllerSequence* pSequence = pClips->GetSequenceByName(GetMecaStateText(iOther));
                ASSERT_NE(pSequence, nullptr) << GetMecaStateText(iOther);
                // Exactly one clip may be active: starting the clip of one state has to stop the
                // one played before, or both would move the same door.
                EXPECT_EQ(pSequence->GetState() != NiControllerSequence::INACTIVE, iOther == iState)
                    << kCase.m_szNode << " playing " << GetMecaStateText(iState);
            }
        }
    }
}
} // namespace

namespace
{
// The tutorials' switch is a lever a player sees pulled: its handle leans
// towards the spawn point (-x) while off, as the model stands before any
// clip, and its Switch_On clip turns it over towards the finish (+x); its
// Switch_Off clip turns it back. A lever that rose and sank looked the same
// from the follow camera.
TEST(MecaDoorModels, TheTutorialsLeverLeansOverWhenPulledAndBackWhenReleased)
{
    for (const std::string strLevel : {"Tuto01", "L2P_Solo"})
    {
        const NiNodePtr spLevel =
            PathFindTest::LoadLevel(CharacterTest::PROJECT + "/Data/3d/Level/" + strLevel + "/" + strLevel + ".nif");
        ASSERT_NE(spLevel, nullptr) << strLevel;
        NiAVObject* pSwitch = spLevel->GetObjectByName("Switch");
        NiAVObject* pHandle = spLevel->GetObjectByName("SwitchLeaf");
        ASSERT_NE(pSwitch, nullptr) << strLevel;
        ASSERT_NE(pHandle, nullptr) << strLevel;
        // How far the handle's top lies along +x from its pivot.
        const auto Lean = [&]
        {
            // Turns a point 0.3 up the handle's own axis into world space. Its x offset is 0.3
            // times the sine of the lean, so the limit of 0.15 used below asks for more than 30
            // degrees.
            const NiPoint3 kTop = pHandle->GetWorldTranslate() + pHandle->GetWorldRotate() * NiPoint3(0.0f, 0.0f, 0.3f);
            return kTop.x - pHandle->GetWorldTranslate().x;
        };
        EXPECT_LT(Lean(), -0.15f) << strLevel << " before any clip";
        // Time runs on across both clips, 0 to 1 for the first and 1 to 2 for the second, so the
        // second clip never sees the clock go back.
        float fTime = 0.0f;
        for (const auto& [iState, bRight] : {std::pair{MECA_SWITCH_ON, true}, std::pair{MECA_SWITCH_OFF, false}})
        {
            CMecanismManager::PlayStateSequence(pSwitch, iState);
            // The first update gives the clip its starting time, the second, one unit later, shows
            // the pose it has reached. Lean reads world transforms, which only change with these
            // updates.
            spLevel->Update(fTime);
            fTime += 1.0f;
            spLevel->Update(fTime);
            if (bRight)
                EXPECT_GT(Lean(), 0.15f) << strLevel << " after " << GetMecaStateText(iState);
            else
                EXPECT_LT(Lean(), -0.15f) << strLevel << " after " << GetMecaStateText(iState);
            // The pivot stays on the base, over the switch's own cell.
            EXPECT_NEAR(pHandle->GetWorldTranslate().x, pSwitch->GetWorldTranslate().x, 1e-4f) << strLevel;
            EXPECT_NEAR(pHandle->GetWorldTranslate().z, 0.08f, 1e-4f) << strLevel;
        }
    }
}

TEST(MecaBreakableDoorAlone, ADoorOfNoManagerBreaksByItselfAndMakesNoManager)
{
    // Removes a manager left by an earlier test; otherwise the last check could not tell whether
    // the door had made one.
    CMecanismManager::DestroyInstance();
    MecaBreakableDoor kDoor(nullptr, "Lonely_BreakDoor");
    // From 10 hit points this leaves 6, the NaN blow takes nothing, and the blow of 6 brings it to
    // 0 and breaks the door. With no area to keep closed, the first blow shows as the hit state.
    kDoor.TakeDamage(4.0f, nullptr);
    EXPECT_EQ(kDoor.GetState(), MECA_BREAKABLE_DOOR_HIT);
    kDoor.TakeDamage(std::nanf(""), nullptr);
    EXPECT_EQ(kDoor.GetHP(), 6.0f) << "a damage that is no number is ignored";
    kDoor.TakeDamage(6.0f, nullptr);
    EXPECT_EQ(kDoor.GetHP(), 0.0f);
    EXPECT_EQ(kDoor.GetState(), MECA_BREAKABLE_DOOR_BROKEN);
    EXPECT_EQ(CMecanismManager::GetExisting(), nullptr);
}
} // namespace

namespace
{
// Builds one tagged node of a scene: the tag goes into the "UserPropBuffer" string, from which the
// manager makes a mechanism. The parent keeps the node alive once it is attached, so the returned
// pointer is good as long as the parent is.
NiNode* TaggedNode(NiNode* pParent, const std::string& strName, const std::string& strTag, int iC, int iR)
{
    NiNode* pNode = new NiNode();
    pNode->SetName(strName);
    const NiPoint2 kAt = PathFindTest::PlanCentre(iC, iR);
    pNode->SetTranslate(kAt.x, kAt.y, 0.0f);
    pNode->AddExtraData("UserPropBuffer", new NiStringExtraData(strTag));
    pParent->AttachChild(pNode, false);
    return pNode;
}

// A level of the scene's tags and a level file in a temporary folder, loaded
// as the match loads one: the factory makes the classes, the file sets them
// up, failed settings are reported by name.
TEST_F(MecaDoors, ALevelFileSetsUpItsAreasAndDoors)
{
    // The level file gives "Spikes" only a name, a state and an Inherit entry. The damage of 7,
    // the timer of 1.5 and the magic type checked at the end can therefore only come from this
    // template.
    UseSpikesTemplate();
    const std::string strArea = "<Emitter>Area</Emitter><RelativePos><P><X>0</X><Y>0</Y></P></RelativePos>";
    NiNodePtr spScene = new NiNode();
    spScene->SetName("Level");
    TaggedNode(spScene, "N1", "<Mecanism><Name>Hall_Door</Name><Emitter>Door</Emitter></Mecanism>", 10, 2);
    TaggedNode(spScene, "N2", "<Mecanism><Name>Hall_Area</Name>" + strArea + "</Mecanism>", 14, 3);
    TaggedNode(spScene, "N3", "<Mecanism><Name>Spikes</Name>" + strArea + "</Mecanism>", 18, 3);
    TaggedNode(spScene, "N4", "<Mecanism><Name>Broken</Name>" + strArea + "</Mecanism>", 18, 0);
    TaggedNode(spScene, "N5", "<Mecanism><Name>Vault_BreakDoor</Name><Emitter>BreakableDoor</Emitter></Mecanism>", 2,
               6);
    // Brings the world positions of the nodes up to date from the translations set above, before
    // mechanisms are made from them.
    spScene->Update(0.0f);
    ::Test::CTempDir kDir;
    // "Hall_Area" has no entry on purpose, so its closed state can only come from its door.
    // "Broken" is an area trap with damage but no timer, which makes its settings fail.
    kDir.WriteFile("Lvl/Lvl.xmd",
                   "<Level><MecaLinks/><MecaInit>"
                   "<Meca><Name>Hall_Door</Name><State>Door_Close</State></Meca>"
                   "<Meca><Name>Spikes</Name><State>Area_Trap</State><Inherit>Spikes</Inherit></Meca>"
                   "<Meca><Name>Broken</Name><State>Area_Trap</State>"
                   "<DefinitionArea><Damage>1</Damage><DamageType>Pure</DamageType></DefinitionArea></Meca>"
                   "<Meca><Name>Vault_BreakDoor</Name><HP>300</HP></Meca>"
                   "</MecaInit></Level>");
    const std::string strFolder = kDir.Path().string() + "/";
    InStep(
        [&]
        {
            ASSERT_TRUE(m_pManager->CreateFromScene(spScene, true));
            ASSERT_TRUE(m_pManager->LoadMecanisms(strFolder, {}, "Lvl"));
            // The grid positions come after the mechanisms are loaded and before the level info,
            // whose closed door needs the cells of its area to block them.
            m_pManager->ComputeGridPositions();
            ASSERT_TRUE(m_pManager->LoadLevelInfo(strFolder, {}, "Lvl"));
        });
    // Five nodes, five mechanisms: the door and area placed by the fixture are no longer counted,
    // and the test does not touch their pointers after this.
    ASSERT_EQ(m_pManager->GetCount(), 5u);
    // The message about "Broken" reports settings that could not be applied. The mechanism itself
    // exists and is one of the five counted above.
    for (const char* sz :
         {"MecaManager : created Hall_Door (Door)", "MecaManager : created Vault_BreakDoor (BreakableDoor)",
          "Missing Timer markup in data level", "Unable to find the meca Broken"})
        EXPECT_TRUE(m_game.LogHas(sz)) << sz;
    EXPECT_FALSE(m_game.LogHas("Unable to find the meca Spikes"));
    EXPECT_EQ(m_pManager->GetMecaState("Hall_Door"), MECA_DOOR_CLOSE);
    EXPECT_EQ(m_pManager->GetMecaState("Hall_Area"), MECA_AREA_CLOSE) << "the closed door closed its passage";
    // The area's entry at (14, 3) covers columns 14 and 15 and rows 3 and 4, so this is again its
    // far corner.
    EXPECT_EQ(PlanValue(15, 4), CPathFind::CELL_CLOSED_MECHANISM);
    const auto* pSpikes = dynamic_cast<const MecaArea*>(m_pManager->FindMecanism("Spikes"));
    ASSERT_NE(pSpikes, nullptr);
    EXPECT_EQ(pSpikes->GetDamage(), 7.0f);
    EXPECT_EQ(pSpikes->GetTimer(), 1.5f);
    EXPECT_EQ(pSpikes->GetDamageType(), DAMAGE_MAGIC);
    // The tag names only the class and the file only the hit points, so 300 instead of the default
    // 10 shows that both sources met in one object.
    const auto* pVault = dynamic_cast<const MecaBreakableDoor*>(m_pManager->FindMecanism("Vault_BreakDoor"));
    ASSERT_NE(pVault, nullptr);
    EXPECT_EQ(pVault->GetHP(), 300.0f);
}
} // namespace
