/*
 * Runs the level Demo_Tokyo headless and checks what its spawn zones, waypoints, treasure spawner,
 * crates and corridor door do to the match and to the path grid. The fixture loads the level once
 * per test; a test then adds mechanisms or sends requests to the manager inside InStep, advances
 * the game with Step and reads back actors, cells and log lines. Actions queued by a death or a
 * throw reach their target through later steps, so such checks come after a Step. Expected counts
 * start from what the level itself lays: two patrol monsters, two crates and one treasure.
 */
#include "Thalk/Game/Character/CharacterFixture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Character/Cases/CaseActor.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Mecanisms/MecaSpawnTreasure.h"
#include "Thalk/Game/Mecanisms/MecaSpawnZone.h"
#include "Thalk/Game/Mecanisms/MecaWPManager.h"
#include "Thalk/Game/Mecanisms/MecaWayPoint.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

namespace
{
using CharacterTest::PROJECT;
using namespace Thalk;

// A mechanism that records the actions it receives.
class CProbe : public CMecanism
{
public:
    using CMecanism::CMecanism;
    // Accepts whatever it is sent, so a test sees the raw stream of actions in order of arrival.
    // The instigator is ignored.
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* /*pInstigator*/) override
    {
        // Only the first parameter is kept: "SetState" with {"Door_Open"} is stored as "SetState
        // Door_Open", and an action without parameters as its bare name.
        m_vstrActions.push_back(strAction + (vstrParams.empty() ? "" : " " + vstrParams[0]));
        return true;
    }
    // Never cleared, so the tests compare the whole history of the probe, which also catches an
    // action that arrives twice.
    std::vector<std::string> m_vstrActions;
};

// The level Demo_Tokyo loaded as the program loads it, from the project's root.
class DemoSpawns : public CharacterTest::CMatchFixture
{
protected:
    // The old directory is captured in the initialiser list, before the body changes it. A failed
    // load leaves m_pMatch null: gtest's ASSERT macros cannot be used in a constructor, so each
    // test begins by asserting the pointer itself.
    DemoSpawns() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        // The load creates actors and spawns the first monsters, crates and treasure, so it runs
        // with stepping on, as InStep does for later changes.
        m_game.SetStepping(true);
        const auto pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
        m_pMatch = CMatchLoad::Load(*m_pRoot, "Demo_Tokyo", pSettings.get());
        m_game.SetStepping(false);
    }
    ~DemoSpawns() override
    {
        // The match goes before the root it was loaded under, and both go while the project's
        // directory is still current. Members are destroyed after this body, so the nodes in
        // m_vspNodes still exist during the release.
        ReleaseMatch();
        ReleaseRoot();
        std::filesystem::current_path(m_previous);
    }

    // Copies the match's list in its own order, so back() is the monster added last and an index
    // here is an index there. A character that is no CMonster would give a null entry instead of
    // being skipped.
    std::vector<CMonster*> Monsters() const
    {
        std::vector<CMonster*> vpMonsters;
        for (CCharacter* pCharacter : m_pMatch->GetMonsters())
            vpMonsters.push_back(Sdk::DynamicCast<CMonster>(pCharacter));
        return vpMonsters;
    }

    // Inside a step, as the mechanisms' step runs it.
    template <class F> void InStep(F&& fn)
    {
        // An ASSERT that fails inside fn returns from the lambda only: stepping is still switched
        // off below, and the test goes on after the InStep call. Later code that needs the result
        // has to check it again.
        m_game.SetStepping(true);
        fn();
        m_game.SetStepping(false);
    }

    // A spawn zone at the point, in the manager's list, read from its settings.
    MecaSpawnZone* AddZone(const std::string& strName, const NiPoint3& kAt, const std::string& strSettings)
    {
        // The node has no parent, so its translation is also its world position once Update has
        // refreshed the world transform.
        NiNodePtr spNode = new NiNode();
        spNode->SetTranslate(kAt);
        spNode->Update(0.0f);
        // The zone refers to its node, which the level scene would hold.
        m_vspNodes.push_back(spNode);
        // The manager takes ownership through the unique_ptr and hands back a plain pointer. The
        // static_cast is valid because the object was built as a MecaSpawnZone in the same
        // expression.
        auto* pZone = static_cast<MecaSpawnZone*>(CMecanismManager::GetInstance().AddMecanism(
            std::make_unique<MecaSpawnZone>(spNode, strName, MECA_SPAWN_ZONE)));
        // The settings tree is freed when this helper returns, so the zone has to take what it
        // needs from it during Init.
        const std::unique_ptr<Sdk::CDataTree> spSettings(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strSettings, false, false));
        bool bOk = false;
        // Init may already spawn: without an InitSpawn of 0 in the settings, the zone's monsters
        // are in the match when AddZone returns. That is why it runs inside a step.
        InStep([&] { bOk = pZone->Init(spSettings.get(), ""); });
        // EXPECT is used because ASSERT needs a function returning void. The settings text is
        // printed to show which zone failed.
        EXPECT_TRUE(bOk) << strSettings;
        return pZone;
    }

    // The current directory belongs to the whole process, so it is put back for the tests that run
    // after this one.
    std::filesystem::path m_previous;
    // Smart pointers that keep the nodes made by AddZone alive as long as the fixture.
    std::vector<NiNodePtr> m_vspNodes;
};

// The second zone spawns its two patrol monsters at load; their group walks
// the four waypoints in index order, each time once both stand within the
// waypoint's zone, and comes back to the first.
TEST_F(DemoSpawns, TheSpawnZoneMonstersWalkTheirFourWaypointItinerary)
{
    ASSERT_NE(m_pMatch, nullptr);
    EXPECT_TRUE(m_game.LogHas("MecaManager : created MonsterSpawn_2 (SpawnZone)"));
    EXPECT_TRUE(m_game.LogHas("MecaManager : created Waypoint_4 (WayPoint)"));
    const std::vector<CMonster*> vpMonsters = Monsters();
    ASSERT_EQ(vpMonsters.size(), 2u) << "MonsterSpawn_2 spawns two at load, MonsterSpawn_1 none";
    for (CMonster* pMonster : vpMonsters)
    {
        ASSERT_NE(pMonster, nullptr);
        EXPECT_EQ(pMonster->GetName(), "BigDaddy") << "\"Skeleton\" is redirected";
        EXPECT_EQ(pMonster->GetKind(), KIND_MONSTER_PATROL);
    }
    // The group is looked up by itinerary 1, the one whose waypoints are followed below. The
    // pointer is kept for the whole test, and m_pWayPoint is read through it again after each
    // step.
    const int32_t iGroup = MonsterGroupManager::GetInstance().GetGroupId(1, 1);
    const MonsterGroupManager::SGroup* pGroup = MonsterGroupManager::GetInstance().GetGroup(iGroup);
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->m_vpMembers.size(), 2u);

    std::vector<int32_t> viVisited;
    std::vector<std::vector<NiPoint3>> vvkAtArrival;
    EXPECT_EQ(pGroup->m_pWayPoint, nullptr) << "the waypoints are read after the zone";
    // The zone stands within the first waypoint's zone: the first walk takes
    // the group to it, finds both there and sends them on to the second.
    const MecaWayPoint* pFirst = MecaWPManager::GetInstance().GetWayPoint(1, 1);
    ASSERT_NE(pFirst, nullptr);
    for (const CMonster* pMonster : vpMonsters)
        EXPECT_LE(std::hypot(pMonster->GetPosition().x - pFirst->GetWorldPosition().x,
                             pMonster->GetPosition().y - pFirst->GetWorldPosition().y),
                  pFirst->GetZone());
    Step(2);
    const MecaWayPoint* pCurrent = pGroup->m_pWayPoint;
    ASSERT_NE(pCurrent, nullptr) << "the group takes its first waypoint on its first walk";
    // By now the group has already left waypoint 1, and the loop below records only changes, so
    // the first two visits are entered by hand.
    viVisited.push_back(pFirst->GetIndex());
    viVisited.push_back(pCurrent->GetIndex());
    // Seven entries are the two above plus five changes: 3, 4, 1, 2, 3. That covers the wrap from
    // 4 back to 1 and a second start. If the group gets stuck, the 4000 steps end the loop and the
    // shorter list fails the comparison below.
    for (int i = 0; i < 4000 && viVisited.size() < 7; ++i)
    {
        Step();
        if (pGroup->m_pWayPoint == pCurrent)
            continue;
        // Every member stands within the zone of the waypoint the group left.
        const NiPoint2 kAt = pCurrent->GetWorldPosition();
        for (const CMonster* pMonster : vpMonsters)
            EXPECT_LE(std::hypot(pMonster->GetPosition().x - kAt.x, pMonster->GetPosition().y - kAt.y),
                      pCurrent->GetZone())
                << "leaving waypoint " << pCurrent->GetIndex() << " at step " << i;
        // Moved on only after the distance checks, which need the waypoint just left and not the
        // new one.
        pCurrent = pGroup->m_pWayPoint;
        ASSERT_NE(pCurrent, nullptr);
        viVisited.push_back(pCurrent->GetIndex());
    }
    EXPECT_EQ(viVisited, (std::vector<int32_t>{1, 2, 3, 4, 1, 2, 3}));
    EXPECT_GT(CountTurnLog("SetCurrentCommand (CMonsterPatrol::StepAI_Normal) Name : BigDaddy (0)"), 10);
}

// A monster of a zone element carries the element's death actions: its
// death queues them, and they reach their mechanism at the next step.
TEST_F(DemoSpawns, AMonsterDiesWithItsElementsDeathActions)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    // The name "Probe" is what the settings below give as Target. It is registered as a MECA_DOOR
    // but needs no node, since it only records.
    auto* pProbe = static_cast<CProbe*>(kManager.AddMecanism(std::make_unique<CProbe>(nullptr, "Probe", MECA_DOOR)));
    MecaSpawnZone* pZone = AddZone(
        "TestZone", NiPoint3(25.0f, 10.0f, 0.0f),
        "<Meca><SpawnList><Element><Name>BigDaddy</Name><Number>1</Number><ActionOnDeath><Action><Name>SetState</Name>"
        "<Target>Probe</Target><ParamList><Param>Door_Open</Param></ParamList></Action></ActionOnDeath></Element>"
        "</SpawnList></Meca>");
    // The level's two patrols plus the one BigDaddy that the new zone spawns during Init.
    ASSERT_EQ(m_pMatch->GetMonsters().size(), 3u);
    CMonster* pMonster = Monsters().back();
    // The monster holds a handle, not a pointer. Comparing addresses shows that the handle leads
    // to the element's own list and not to a copy of it.
    EXPECT_EQ(kManager.GetActionListByHandle(pMonster->GetDeathActions()),
              pZone->GetElements()[0].m_spDeathActions.get());
    EXPECT_EQ(pMonster->GetKind(), KIND_MONSTER_PATROL) << "a patrol without itinerary is in group 0";
    InStep([&] { pMonster->Die(nullptr); });
    EXPECT_TRUE(pProbe->m_vstrActions.empty()) << "the action waits for the next step";
    Step();
    EXPECT_EQ(pProbe->m_vstrActions, (std::vector<std::string>{"SetState Door_Open"}));
}

// A crate of a spawn zone carries its element's lists: the first-take list
// runs once, at the first step it is carried, the throw list at every throw.
TEST_F(DemoSpawns, ACratesFirstTakeListRunsOnceAndItsThrowListAtEveryThrow)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    auto* pProbe = static_cast<CProbe*>(kManager.AddMecanism(std::make_unique<CProbe>(nullptr, "Probe", MECA_DOOR)));
    // Local smart pointer that keeps the zone's node alive to the end of the test, the role
    // m_vspNodes has for AddZone.
    NiNodePtr spNode = new NiNode();
    spNode->SetTranslate(NiPoint3(6.0f, 8.0f, 0.0f));
    spNode->Update(0.0f);
    auto* pZone = static_cast<MecaSpawnZone*>(
        kManager.AddMecanism(std::make_unique<MecaSpawnZone>(spNode, "TestZone", MECA_SPAWN_ZONE)));
    const std::unique_ptr<Sdk::CDataTree> spSettings(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        nullptr,
        "<Meca><SpawnList><Case><Name>Barrel</Name><Number>1</Number><BreakableCase>0</BreakableCase>"
        "<ActionOnFirstTake><Action><Name>SetState</Name><Target>Probe</Target><ParamList><Param>Taken</Param>"
        "</ParamList></Action></ActionOnFirstTake><ActionOnThrow><Action><Name>SetState</Name><Target>Probe</Target>"
        "<ParamList><Param>Thrown</Param></ParamList></Action></ActionOnThrow></Case></SpawnList></Meca>",
        false, false));
    InStep([&] { ASSERT_TRUE(pZone->Init(spSettings.get(), "")); });
    CaseActor* pBarrel = nullptr;
    // The level's Crate_2 also lays a barrel, so a search by name could return the wrong one. The
    // owning zone tells them apart.
    for (CCharacter* pObject : m_pMatch->GetThrowables())
    {
        auto* pCase = Sdk::DynamicCast<CaseActor>(pObject);
        if (pCase && pCase->GetSpawnZone() == pZone)
            pBarrel = pCase;
    }
    ASSERT_NE(pBarrel, nullptr);
    EXPECT_FALSE(pBarrel->IsBreakable());
    const Sdk::CPath model(PROJECT + "/Data/3d/Heroes/Thief/Thief.kfm");
    // A plain CCharacter is enough as a taker. It is created one unit from the zone's node, using
    // the thief's model.
    const CCharacterInit kInit(m_pMatch, NiPoint3(6.0f, 7.0f, 0.0f), model.GetParent(), model);
    CCharacter* pTaker = nullptr;
    InStep([&] { pTaker = m_game.CreateActor<CCharacter>(&kInit, m_pMatch); });
    ASSERT_NE(pTaker, nullptr);
    // Two rounds are the fewest that tell the lists apart: the second adds a "Thrown" but no
    // second "Taken".
    for (int iThrow = 0; iThrow < 2; ++iThrow)
    {
        InStep([&] { ASSERT_TRUE(pBarrel->TakeBy(pTaker)); });
        // The first-take list is run by a step in which the barrel is carried, not by TakeBy
        // itself, so steps must pass before the throw.
        Step(2);
        const NiPoint3 kAt = pBarrel->GetPosition();
        InStep([&] { pBarrel->Throw(kAt.x + 1.0f, kAt.y, kAt.x, kAt.y); });
        // Lets the barrel land before it is taken again, and gives the throw's action the steps it
        // needs to reach the probe. The limit of 20 keeps a barrel that never lands from hanging
        // the test.
        for (int i = 0; i < 20 && pBarrel->IsFlying(); ++i)
            Step();
    }
    EXPECT_EQ(pProbe->m_vstrActions,
              (std::vector<std::string>{"SetState Taken", "SetState Thrown", "SetState Thrown"}));
}

// A request is a list of seven strings, among them the name, the count, x and y, with the group
// sixth and the death action handle last. Malformed requests must create nobody, while a valid one
// spreads its monsters over separate cells and an oversized one is cut.
TEST_F(DemoSpawns, MonsterRequestsPlaceEachMonsterOnAFreeCellNearTheSamePoint)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    // A count of zero, a negative or non-numeric count, a missing value and an unknown name each
    // make nobody. A position of "nan" and "inf" is no reason to refuse: that row still makes its
    // monster. The order of the rows matters, because the checks after the loop find monsters by
    // index.
    const struct
    {
        std::vector<std::string> m_vstrValues;
        std::size_t m_uiCreated;
    } akCases[] = {
        {{"BigDaddy", "0", "25", "10", "0", "0", "0"}, 0},   {{"BigDaddy", "-4", "25", "10", "0", "0", "0"}, 0},
        {{"BigDaddy", "two", "25", "10", "0", "0", "0"}, 0}, {{"BigDaddy", "3", "25", "10", "0", "0"}, 0},
        {{"Nobody", "3", "25", "10", "0", "0", "0"}, 0},     {{"Skeleton", "1", "nan", "inf", "0", "0", "12345"}, 1},
        {{"BigDaddy", "3", "25", "10", "0", "0", "0"}, 3},
    };
    for (const auto& kCase : akCases)
    {
        // Taken anew for each row, so a row is judged by its own growth and not by what earlier
        // rows made.
        const std::size_t uiBefore = m_pMatch->GetMonsters().size();
        InStep([&] { kManager.SpawnMonsters(kCase.m_vstrValues); });
        EXPECT_EQ(m_pMatch->GetMonsters().size() - uiBefore, kCase.m_uiCreated) << kCase.m_vstrValues[1];
    }
    EXPECT_TRUE(m_game.LogHas("Unable to find the MonsterNobody"));
    const std::vector<CMonster*> vpMonsters = Monsters();
    // Index 2 is the "Skeleton" of the sixth row: the level's patrols hold 0 and 1, and the five
    // rows before it add none.
    EXPECT_EQ(vpMonsters[2]->GetDeathActions(), 12345) << "an unknown handle is kept and resolves to no list";
    EXPECT_EQ(kManager.GetActionListByHandle(12345), nullptr);
    std::set<std::pair<float, float>> kPlaces;
    // The last row's three monsters are at the end of the list, at indices 3 to 5 of six.
    for (std::size_t i = vpMonsters.size() - 3; i < vpMonsters.size(); ++i)
    {
        const NiPoint3 kAt = vpMonsters[i]->GetPosition();
        kPlaces.insert({kAt.x, kAt.y});
        EXPECT_LT(std::hypot(kAt.x - 25.0f, kAt.y - 10.0f), 2.0f);
    }
    EXPECT_EQ(kPlaces.size(), 3u) << "each takes its own cell";

    // The cut is silent for the caller apart from the log line: the request still succeeds, with
    // MAX_SPAWN_COUNT monsters.
    const std::size_t uiBefore = m_pMatch->GetMonsters().size();
    InStep([&] { kManager.SpawnMonsters({"BigDaddy", "100000", "25", "10", "0", "0", "0"}); });
    EXPECT_EQ(m_pMatch->GetMonsters().size() - uiBefore, static_cast<std::size_t>(CMecanismManager::MAX_SPAWN_COUNT));
    EXPECT_TRUE(m_game.LogHas("MecaManager : a spawn of 100000 BigDaddy is cut to 64"));
}

// Crate zones without timer: the match holds MAX_THROWABLES, refusing the rest
// with a few lines; a zone's spawn lines and a flipped switch's lines are all
// written at first, then as their count doubles.
TEST_F(DemoSpawns, CrateFloodsAreBoundedAndRepeatedLinesThinOut)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    auto* pZone = dynamic_cast<MecaSpawnZone*>(kManager.FindMecanism("Crate_1"));
    ASSERT_NE(pZone, nullptr);
    // Passed in the requests below so that the crates are made for Crate_1.
    const std::string strIndex = std::to_string(kManager.GetMecaIndex(pZone));
    m_game.ClearLog();
    // 40 requests of 64 ask for 2560 crates, against a limit of 512 that also counts the three
    // throwables laid at load. If each refused crate counts, that is 2051 refusals, told at 1, 2,
    // 4 and so on up to 2048: 12 lines, the upper bound below.
    for (int i = 0; i < 40; ++i)
        InStep([&] { kManager.SpawnCases({"Crate", "64", "25", "10", "0", "", "1", strIndex, "0", "0"}); });
    EXPECT_EQ(m_pMatch->GetThrowables().size(), CActorMatch::MAX_THROWABLES);
    // 40 x 64 asked, a few hundred made: the refusals are told as they double.
    const int iRefusals = m_game.CountInLog("Match : 512 throwables already, the object Crate is not made");
    EXPECT_GE(iRefusals, 1);
    EXPECT_LE(iRefusals, 12);

    // The match is still full here, so these lines count the zone's spawns and not crates actually
    // made.
    m_game.ClearLog();
    // Spawns 2 to 256 give 255 lines, and 257 and 514 give two more: 257 in all, which is
    // FREE_STATE_LINES + 1. The next doubling, 1028, is not reached.
    for (int i = 0; i < 600; ++i)
        InStep([&] { pZone->Spawn(); });
    // Spawns 2 to 601 (the load made the first): 2 to 256 whole, then 257 and 514.
    EXPECT_EQ(m_game.CountInLog("MecaSpawnZone Crate_1 : spawns "), static_cast<int>(CMecanism::FREE_STATE_LINES) + 1);
    EXPECT_TRUE(m_game.LogHas("(spawn 514: written as the count doubles)"));

    // 256 whole, then changes 257, 514, 1028, 2056 and 4112.
    CMecanism* pSwitch = kManager.FindMecanism("Switch");
    ASSERT_NE(pSwitch, nullptr);
    const int32_t iFirst = pSwitch->GetState();
    m_game.ClearLog();
    // MECA_STATE_UNKNOWN asks the switch to flip rather than to take a given state. The count is
    // even, so the switch must end in the state it began in.
    for (int i = 0; i < 5000; ++i)
        InStep([&] { kManager.SetMecaState("Switch", MECA_STATE_UNKNOWN, nullptr); });
    EXPECT_EQ(pSwitch->GetState(), iFirst);
    // The doubling after 4112 is 8224, beyond the 5000 changes, so exactly five lines follow the
    // 256 whole ones.
    EXPECT_EQ(m_game.CountInLog("MecaManager : Switch "), static_cast<int>(CMecanism::FREE_STATE_LINES) + 5);
    EXPECT_TRUE(m_game.LogHas("(change 4112: written as the count doubles)"));
}

// The spawner's treasure is in the match at load, named by its skin, its cell
// taken; a new round brings another.
TEST_F(DemoSpawns, TheTreasureSpawnerPlacesItsTreasureAtLoadAndAtEachNewRound)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    auto* pSpawner = dynamic_cast<MecaSpawnTreasure*>(kManager.FindMecanism("Treasure"));
    ASSERT_NE(pSpawner, nullptr);
    // The spawner and the object it lays share the name "Treasure": one is found among the
    // mechanisms, the other among the throwables.
    auto* pTreasure = Sdk::DynamicCast<TreasureActor>(m_pMatch->FindThrowableByName("Treasure"));
    ASSERT_NE(pTreasure, nullptr);
    EXPECT_TRUE(pTreasure->IsTreasure());
    EXPECT_EQ(pTreasure->GetTeam(), 1);
    EXPECT_EQ(pSpawner->GetSkin(), "Dracula_Team1") << "the level's world and the team, not the setting";
    const NiPoint3 kNode = pSpawner->GetNode()->GetWorldTranslate();
    EXPECT_EQ(pTreasure->GetSpawnPoint(), NiPoint2(kNode.x, kNode.y));
    EXPECT_TRUE(m_game.LogHas(Sdk::Format("Treasure at %10.3f %10.3f %10.3f", static_cast<double>(kNode.x),
                                          static_cast<double>(kNode.y), 0.0)));
    // The treasure stands at its node, so the cell under the node is the one it must hold.
    const CPathCell kCell = m_pMatch->GetPathFind()->PlainCell(kNode.x, kNode.y);
    EXPECT_EQ(m_pMatch->GetPathFind()->GetCellBySize(kCell.x, kCell.y, 1.0f), CPathFind::CELL_TAKEN);
    EXPECT_EQ(m_pMatch->FindThrowableByName("Nothing"), nullptr);
    // The two crate zones' crates are throwables too.
    InStep([&] { pSpawner->RestoreInitialState(); });
    // Three throwables at load plus the treasure of the new round. The earlier treasure is not
    // removed, and the action below adds a fifth in the same way.
    EXPECT_EQ(m_pMatch->GetThrowables().size(), 4u);
    InStep([&] { kManager.ExecuteOnNamed("SpawnTreasure", "Treasure", {}, 0); });
    EXPECT_EQ(m_pMatch->GetThrowables().size(), 5u);
    // Every world has its treasure's model.
    const std::size_t uiThrowables = m_pMatch->GetThrowables().size();
    // The level's own world was checked above. A world the loader does not know still gets a skin
    // name, and a model that loads.
    const std::vector<std::pair<int, std::string>> vkWorlds = {
        {0, "Pirate_Cave_Team1"}, {2, "Egypt_Team1"}, {CMatchLoad::SKIN_UNKNOWN, "Unknown_Team1"}};
    for (const auto& [iWorld, strSkin] : vkWorlds)
    {
        // The skin is worked out again at each spawn, so changing the index between spawns is
        // enough to change the treasure.
        m_pMatch->SetSkinIndex(iWorld);
        InStep([&] { kManager.ExecuteOnNamed("SpawnTreasure", "Treasure", {}, 0); });
        EXPECT_EQ(pSpawner->GetSkin(), strSkin);
    }
    EXPECT_EQ(m_pMatch->GetThrowables().size(), uiThrowables + vkWorlds.size()) << "each model loads";
    // A skin is a file name: only letters, digits, "_" and "-".
    for (const char* szSkin : {"../../Heroes/Thief/Thief", "Pirate Chest", "", "Nowhere"})
    {
        // The first three names hold a path, hold a space or are empty. "Nowhere" uses only
        // permitted characters and still yields null, so a caller has to expect null for a
        // well-formed name too.
        CTreasureRecord kRecord;
        kRecord.m_strSkin = szSkin;
        InStep([&] { EXPECT_EQ(m_pMatch->CreateTreasure(kRecord), nullptr) << szSkin; });
    }
    EXPECT_TRUE(m_game.LogHas("Treasure : the skin \"../../Heroes/Thief/Thief\" is refused"));
    EXPECT_EQ(m_pMatch->GetThrowables().size(), uiThrowables + vkWorlds.size());
}

// Monsters that leave the match without being released ("KILLMONSTERS"
// keeps them hidden for reuse) hold no group back.
// While crates do not respawn, a removed crate clears the breakable flag of
// its zone's element; while they respawn the element keeps it.
TEST_F(DemoSpawns, ARemovedCrateClearsItsElementsFlagOnlyWhileCratesDoNotRespawn)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    auto* pZone = dynamic_cast<MecaSpawnZone*>(kManager.FindMecanism("Crate_1"));
    ASSERT_TRUE(pZone && !pZone->GetCases().empty());
    const std::string strIndex = std::to_string(kManager.GetMecaIndex(pZone));
    // The order matters: the round without respawn clears the element's flag for good, and the
    // assertion that it is set, made before each removal, would fail in a round after it.
    for (const bool bRespawn : {true, false})
    {
        SCOPED_TRACE(bRespawn ? "crates respawn" : "crates do not respawn");
        // Changed after the load, so the rule must be read when the crate is removed and not when
        // the zone is set up.
        m_host.m_kMatchRules.m_bCaseRespawn = bRespawn;
        CaseActor* pCrate = nullptr;
        InStep([&]
               { pCrate = m_pMatch->CreateCase("Crate", pZone->GetNode()->GetWorldTranslate(), "1", strIndex, 0, 0); });
        ASSERT_NE(pCrate, nullptr);
        ASSERT_EQ(pCrate->GetSpawnZone(), pZone);
        // Without this the expectation for the second round could pass on a flag that was already
        // clear.
        ASSERT_TRUE(pZone->GetCases().front().m_bBreakableCase);
        InStep([&] { m_pMatch->RemoveThrowable(pCrate); });
        EXPECT_EQ(pZone->GetCases().front().m_bBreakableCase, bRespawn);
    }
}

// A case whose definition bursts into nothing is never breakable, whatever
// its element says; one without a definition keeps its element's flag.
TEST_F(DemoSpawns, ACaseWithoutAThrowFxIsNeverBreakable)
{
    ASSERT_NE(m_pMatch, nullptr);
    // The table below rests on the level data: "Barrel" has a definition without a throw effect.
    // If the data changes, this stops the test here instead of letting the rows fail for no
    // visible reason.
    ASSERT_NE(CaseList::GetInstance().Find("Barrel"), nullptr);
    ASSERT_EQ(CaseList::GetInstance().Find("Barrel")->m_pOnThrowFx, nullptr);
    struct CCase
    {
        const char* szName;
        const char* szFlag;
        bool bBreakable;
    };
    // An empty flag leaves the setting out. "Undefined" is then breakable by default and follows
    // an explicit 0, while "Barrel" stays unbreakable even with an explicit 1.
    const CCase cases[] = {
        {"Barrel", "", false},
        {"Barrel", "<BreakableCase>1</BreakableCase>", false},
        {"Undefined", "", true},
        {"Undefined", "<BreakableCase>0</BreakableCase>", false},
    };
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    // Gives the zones distinct names, CaseZone1 to CaseZone4, since mechanisms are looked up by
    // name.
    int iZone = 0;
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.szName) + " " + c.szFlag);
        NiNodePtr spNode = new NiNode();
        auto* pZone = static_cast<MecaSpawnZone*>(kManager.AddMecanism(
            std::make_unique<MecaSpawnZone>(spNode, "CaseZone" + std::to_string(++iZone), MECA_SPAWN_ZONE)));
        // InitSpawn is 0 because only the flag stored in the element is examined. No object has to
        // be placed.
        const std::unique_ptr<Sdk::CDataTree> spSettings(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            nullptr,
            std::string("<Meca><InitSpawn>0</InitSpawn><SpawnList><Case><Name>") + c.szName +
                "</Name><Number>1</Number>" + c.szFlag + "</Case></SpawnList></Meca>",
            false, false));
        InStep([&] { ASSERT_TRUE(pZone->Init(spSettings.get(), "")); });
        ASSERT_EQ(pZone->GetCases().size(), 1u);
        EXPECT_EQ(pZone->GetCases().front().m_bBreakableCase, c.bBreakable);
    }
}

// Checks the load's result without running a step: the objects are breakable or not as listed,
// linked to their zone, near its node and holding their cell.
TEST_F(DemoSpawns, TheCrateZonesLayABreakableCrateAndAPlainBarrelAtLoad)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    const struct
    {
        const char* m_szZone;
        const char* m_szCase;
        bool m_bBreakable;
    } akCases[] = {{"Crate_1", "Crate", true}, {"Crate_2", "Barrel", false}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szZone);
        auto* pZone = dynamic_cast<MecaSpawnZone*>(kManager.FindMecanism(kCase.m_szZone));
        ASSERT_NE(pZone, nullptr);
        // The search by name is unambiguous here because the load lays one object of each name.
        auto* pCase = Sdk::DynamicCast<CaseActor>(m_pMatch->FindThrowableByName(kCase.m_szCase));
        ASSERT_NE(pCase, nullptr);
        EXPECT_EQ(pCase->IsBreakable(), kCase.m_bBreakable);
        EXPECT_EQ(pCase->GetSpawnZone(), pZone);
        EXPECT_NE(pCase->GetInstanceId(), -1);
        const NiPoint3 kAt = pCase->GetPosition();
        const NiPoint3 kZone = pZone->GetNode()->GetWorldTranslate();
        EXPECT_LE(std::hypot(kAt.x - kZone.x, kAt.y - kZone.y), 1.0f);
        // The cell is taken from the object's own position and not from the zone's node, since the
        // object may be laid up to one unit away.
        const CPathCell kCell = m_pMatch->GetPathFind()->PlainCell(kAt.x, kAt.y);
        EXPECT_EQ(m_pMatch->GetPathFind()->GetCellBySize(kCell.x, kCell.y, 1.0f), CPathFind::CELL_TAKEN);
    }
    // The treasure keeps instance id 0, the take order of the scripts names it so.
    EXPECT_EQ(Identifiable<ThrowableActor>::Find(0), m_pMatch->FindThrowableByName("Treasure"));
}

// The corridor door is closed at load: an object taken inside its area
// leaves its cell blocked, one taken elsewhere frees its cell.
TEST_F(DemoSpawns, AnObjectTakenInAClosedDoorsAreaLeavesItsCellAsItIs)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    const CMecanism* pArea = kManager.FindMecanism("Door_Area");
    ASSERT_TRUE(pArea && pArea->GetNode());
    // A cell centre of the area, near its node.
    const NiPoint3 kNode = pArea->GetNode()->GetWorldTranslate();
    NiPoint3 kInArea = kNode;
    // Tries the node's own position first, then 12 x 12 cell centres around it, half a unit apart.
    // For a node at x = 10.3, floor(20.6) * 0.5 + 0.25 is 10.25, and the columns run from 7.25 to
    // 12.75. The assertion after the loop covers a search that found nothing.
    for (int i = 0; i < 144 && !kManager.IsInClosedDoorArea(kInArea.x, kInArea.y); ++i)
        kInArea = NiPoint3(std::floor(kNode.x * 2.0f) * 0.5f + 0.25f + static_cast<float>(i % 12 - 6) * 0.5f,
                           std::floor(kNode.y * 2.0f) * 0.5f + 0.25f + static_cast<float>(i / 12 - 6) * 0.5f, 0.0f);
    ASSERT_TRUE(kManager.IsInClosedDoorArea(kInArea.x, kInArea.y));
    const NiPoint3 kOutside(4.0f, 8.0f, 0.0f);
    ASSERT_FALSE(kManager.IsInClosedDoorArea(kOutside.x, kOutside.y));
    CPathFind* pGrid = m_pMatch->GetPathFind();
    const Sdk::CPath model(PROJECT + "/Data/3d/Heroes/Thief/Thief.kfm");
    const CCharacterInit kInit(m_pMatch, NiPoint3(3.0f, 8.0f, 0.0f), model.GetParent(), model);
    for (const NiPoint3& kAt : {kInArea, kOutside})
    {
        SCOPED_TRACE(kAt.x);
        CCharacter* pTaker = nullptr;
        CaseActor* pBarrel = nullptr;
        InStep(
            [&]
            {
                pTaker = m_game.CreateActor<CCharacter>(&kInit, m_pMatch);
                // The zone index "-1" ties the barrel to no spawn zone, so only its cell matters
                // here.
                pBarrel = m_pMatch->CreateCase("Barrel", kAt, "0", "-1", 0, 0);
            });
        ASSERT_TRUE(pTaker && pBarrel);
        // Read after the barrel is laid and before it is taken, so the comparison below sees the
        // effect of the taking alone.
        const std::int32_t iBefore = pGrid->GetCellAtPosition(kAt.x, kAt.y, 1.0f);
        InStep([&] { ASSERT_TRUE(pBarrel->TakeBy(pTaker)); });
        const bool bInArea = kManager.IsInClosedDoorArea(kAt.x, kAt.y);
        if (bInArea)
        {
            // If the cell had been free already, finding it unchanged would not show that the door
            // kept it blocked.
            EXPECT_NE(iBefore, CPathFind::CELL_FREE) << "the closed door blocks its area";
        }
        EXPECT_EQ(pGrid->GetCellAtPosition(kAt.x, kAt.y, 1.0f), bInArea ? iBefore : CPathFind::CELL_FREE);
    }
}

// Clearing the monsters leaves both in their group's member list, yet the arrival test turns true.
// Members out of the scene therefore do not count as missing, and the group is not stuck waiting
// for them.
TEST_F(DemoSpawns, MonstersTakenOutOfTheSceneHoldNoGroupBack)
{
    ASSERT_NE(m_pMatch, nullptr);
    // After two steps the group has its waypoint and is walking to the second one, so nobody has
    // arrived yet.
    Step(2);
    const MonsterGroupManager::SGroup* pGroup =
        MonsterGroupManager::GetInstance().GetGroup(MonsterGroupManager::GetInstance().GetGroupId(1, 1));
    ASSERT_NE(pGroup, nullptr);
    ASSERT_NE(pGroup->m_pWayPoint, nullptr);
    EXPECT_FALSE(MonsterGroupManager::GetInstance().AllMembersArrived(pGroup->m_pWayPoint)) << "on their way";
    InStep([&] { m_pMatch->ClearMonsters(); });
    EXPECT_EQ(pGroup->m_vpMembers.size(), 2u);
    EXPECT_TRUE(MonsterGroupManager::GetInstance().AllMembersArrived(pGroup->m_pWayPoint));
}

// A request after "KILLMONSTERS" takes a hidden monster back: it gets the
// next id and joins its group once.
TEST_F(DemoSpawns, AMonsterTakenBackFromTheHiddenOnesGetsANewId)
{
    ASSERT_NE(m_pMatch, nullptr);
    // The addresses stay comparable after ClearMonsters because the monsters are hidden, not
    // deleted.
    const std::vector<CMonster*> vpBefore = Monsters();
    InStep([&] { m_pMatch->ClearMonsters(); });
    InStep([&] { CMecanismManager::GetInstance().SpawnMonsters({"BigDaddy", "1", "25", "10", "0", "0", "0"}); });
    const std::vector<CMonster*> vpAfter = Monsters();
    ASSERT_EQ(vpAfter.size(), 1u);
    EXPECT_NE(std::find(vpBefore.begin(), vpBefore.end(), vpAfter[0]), vpBefore.end()) << "reused, not built";
    // The level's two patrols used ids 0 and 1. The monster does not get its old one back.
    EXPECT_EQ(vpAfter[0]->GetInstanceId(), 2);
    EXPECT_EQ(CMonster::Find(2), vpAfter[0]);
    const auto* pGroup = MonsterGroupManager::GetInstance().GetGroup(0);
    ASSERT_NE(pGroup, nullptr);
    // Group 0 is the sixth value of the request. A reused monster must not be entered a second
    // time.
    EXPECT_EQ(std::count(pGroup->m_vpMembers.begin(), pGroup->m_vpMembers.end(), vpAfter[0]), 1);
}

// A patrol whose waypoint stands in a blocked square walks once to the
// nearest cell it can reach, inside the waypoint's zone, and stands there:
// its single-waypoint itinerary never gives it a new command, so it searches
// no path again.
TEST_F(DemoSpawns, APatrolThatArrivedWithinItsWaypointsZoneSearchesNoMorePaths)
{
    ASSERT_NE(m_pMatch, nullptr);
    // The level's patrol walks on and searches at each waypoint: out of the count.
    const std::vector<CMonster*> vpLevel = Monsters();
    // Killing them stops their searches but leaves them in the match's list, which is why the
    // count further down is the old size plus one.
    InStep(
        [&]
        {
            for (CMonster* pMonster : vpLevel)
                pMonster->Die(nullptr);
        });
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    NiNodePtr spNode = new NiNode();
    spNode->SetTranslate(NiPoint3(24.25f, 10.25f, 0.0f));
    spNode->Update(0.0f);
    auto* pWayPoint = static_cast<MecaWayPoint*>(
        kManager.AddMecanism(std::make_unique<MecaWayPoint>(spNode, "TestWayPoint", MECA_WAY_POINT)));
    CPathFind* pGrid = m_pMatch->GetPathFind();
    ASSERT_NE(pGrid, nullptr);
    pWayPoint->ComputeGridPosition(pGrid);
    const std::unique_ptr<Sdk::CDataTree> spSettings(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        nullptr, "<Meca><ItineraireID>9</ItineraireID><WPIndex>1</WPIndex></Meca>", false, false));
    InStep([&] { ASSERT_TRUE(pWayPoint->Init(spSettings.get(), "")); });
    // With cells of half a unit, the 3 x 3 block around the waypoint covers x from 23.5 to 25 and
    // y from 9.5 to 11. The nearest free cell centre is then 1.0 away, so the patrol cannot stand
    // on the waypoint and has to settle for its zone.
    const CPathCell kCell = pGrid->PlainCell(24.25f, 10.25f);
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j)
            pGrid->SetCell(kCell.x + i, kCell.y + j, CPathFind::CELL_CLOSED_MECHANISM);
    const int32_t iGroup = MonsterGroupManager::GetInstance().GetGroupId(9, 1);
    // Starts six units from the waypoint, in the group of itinerary 9, whose only waypoint is the
    // one made above.
    InStep([&] { kManager.SpawnMonsters({"BigDaddy", "1", "30.25", "10.25", "0", std::to_string(iGroup), "0"}); });
    ASSERT_EQ(Monsters().size(), vpLevel.size() + 1);
    const CMonster* pMonster = Monsters().back();
    const NiPoint2 kAt = pWayPoint->GetWorldPosition();
    // Reads the monster's position at each call, so the same lambda serves before and after the
    // walk.
    const auto Distance = [&]
    { return std::hypot(pMonster->GetPosition().x - kAt.x, pMonster->GetPosition().y - kAt.y); };
    ASSERT_GT(Distance(), pWayPoint->GetZone()) << "it starts outside the zone";

    // The character id in the text keeps searches by other characters named BigDaddy out of the
    // count.
    const std::string strSearch =
        "CCharacter::FindPath BigDaddy (" + std::to_string(pMonster->GetCharacterId()) + ") PAS FX";
    Step(200);
    EXPECT_GT(CountTurnLog(strSearch), 0) << "it searched its way there";
    EXPECT_LE(Distance(), pWayPoint->GetZone());
    EXPECT_GT(Distance(), 0.45f) << "the waypoint itself cannot be reached";
    EXPECT_TRUE(pMonster->GetPath().empty()) << "its walk is over";
    const NiPoint3 kStanding = pMonster->GetPosition();
    // Emptied so that the counts below cover only the 100 steps after the arrival.
    m_host.m_vstrTurnLog.clear();
    Step(100);
    EXPECT_EQ(CountTurnLog(strSearch), 0);
    // Shows that the patrol's AI is still running, so the zero searches are not merely those of an
    // idle monster.
    EXPECT_GT(CountTurnLog("SetCurrentCommand (CMonsterPatrol::StepAI_Normal) Name : BigDaddy"), 0)
        << "its group's waypoint is asked for all along";
    // Exact comparison on purpose: a monster that stands still must not drift at all.
    EXPECT_EQ(pMonster->GetPosition().x, kStanding.x);
    EXPECT_EQ(pMonster->GetPosition().y, kStanding.y);
}

// A zone element named "Hero" asks for the default hero: a Wizard of team 1
// with an empty inventory, each on its own free cell near the zone; "hero"
// names a monster, and a request of another length makes nobody.
TEST_F(DemoSpawns, AHeroElementMakesTheDefaultHeroOnAFreeCellNearTheZone)
{
    ASSERT_NE(m_pMatch, nullptr);
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    // InitSpawn is 0 so that the sizes below are taken before anything is made, and the two Spawn
    // calls account for the whole growth.
    MecaSpawnZone* pZone =
        AddZone("HeroZone", NiPoint3(25.0f, 10.0f, 0.0f),
                "<Meca><InitSpawn>0</InitSpawn><SpawnList><Element><Name>Hero</Name><Number>5</Number></Element>"
                "<Element><Name>hero</Name><Number>1</Number></Element></SpawnList></Meca>");
    const std::size_t uiHeroes = m_pMatch->GetHeroes().size();
    const std::size_t uiMonsters = m_pMatch->GetMonsters().size();
    InStep([&] { pZone->Spawn(); });
    InStep([&] { pZone->Spawn(); });
    EXPECT_EQ(m_pMatch->GetMonsters().size(), uiMonsters) << "no monster is named \"hero\"";
    EXPECT_TRUE(m_game.LogHas("Unable to find the Monsterhero"));
    ASSERT_EQ(m_pMatch->GetHeroes().size(), uiHeroes + 2) << "one hero a request, whatever its count";
    const CPathFind* pGrid = m_pMatch->GetPathFind();
    std::set<std::pair<int32_t, int32_t>> kCells;
    // New heroes are appended, so the walk starts behind those present before the spawns.
    for (auto it = std::next(m_pMatch->GetHeroes().begin(), static_cast<std::ptrdiff_t>(uiHeroes));
         it != m_pMatch->GetHeroes().end(); ++it)
    {
        const auto* pHero = Sdk::DynamicCast<CHero>(*it);
        ASSERT_NE(pHero, nullptr);
        EXPECT_EQ(pHero->GetName(), CMecanismManager::DEFAULT_HERO_CLASS);
        EXPECT_EQ(pHero->GetTeam(), TEAM_1);
        const NiPoint3 kAt = pHero->GetPosition();
        EXPECT_LT(std::hypot(kAt.x - 25.0f, kAt.y - 10.0f), 2.0f);
        const CPathCell kCell = pGrid->PlainCell(kAt.x, kAt.y);
        EXPECT_EQ(pGrid->GetBaseCell(kCell.x, kCell.y), CPathFind::CELL_TAKEN) << "its cell is held";
        // The set drops duplicates: two heroes on one cell would leave a single entry.
        kCells.insert({kCell.x, kCell.y});
        for (int32_t i = 0; i < pHero->GetItems().GetCount(); ++i)
            EXPECT_EQ(pHero->GetItems().GetItemId(i), -1) << "no item in slot " << i;
    }
    EXPECT_EQ(kCells.size(), 2u) << "each on its own cell";
    EXPECT_TRUE(m_game.LogHas("MecaManager : default Wizard hero at"));

    // Six values instead of seven: the request is dropped, and the number of heroes stays as it
    // was.
    InStep([&] { kManager.SpawnDefaultHero({"Hero", "1", "25", "10", "0", "0"}); });
    EXPECT_EQ(m_pMatch->GetHeroes().size(), uiHeroes + 2);
    // Heroes without a player stand in the match as the others do.
    Step(20);
    EXPECT_EQ(m_pMatch->GetHeroes().size(), uiHeroes + 2);
}

// Both checksums are taken without a step in between, so the changed life is the only difference
// they can show. A monster left out of the sum would let two machines drift apart unnoticed.
TEST_F(DemoSpawns, TheMonstersAreInTheTurnChecksum)
{
    ASSERT_NE(m_pMatch, nullptr);
    const std::uint32_t uiBefore = m_pMatch->ComputeChecksum();
    Monsters()[0]->SetLife(1.0f);
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiBefore);
}
} // namespace
namespace
{
// The corridor of Demo_Tokyo joins the two rooms; its door's area stands
// across it, closed at load by the switch's link.
using DemoCorridor = DemoSpawns;

// The cells of the column from the row up to the first wall (or the grid's edge).
std::vector<int32_t> ColumnToWall(const CPathFind& kGrid, int32_t i, int32_t j, int32_t iStep)
{
    std::vector<int32_t> viValues;
    // The row is tested against the grid before the cell is read. A closed door's cells are not
    // CELL_BLOCKED and so are counted, and a start on a wall gives an empty list. iStep must not
    // be zero, or the loop would stay on one cell.
    for (; j >= 0 && j < kGrid.GetHeight() && kGrid.GetBaseCell(i, j) != CPathFind::CELL_BLOCKED; j += iStep)
        viValues.push_back(kGrid.GetBaseCell(i, j));
    return viValues;
}

// The area's cells must fill the passage exactly: a free row beside the door would let characters
// walk round it. The same cells must all be released when it opens.
TEST_F(DemoCorridor, TheClosedDoorBlocksTheCorridorFromWallToWallAndOpensItWhole)
{
    ASSERT_NE(m_pMatch, nullptr);
    const CPathFind* pGrid = m_pMatch->GetPathFind();
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    const CMecanism* pDoor = kManager.FindMecanism("Door");
    const CMecanism* pArea = kManager.FindMecanism("Door_Area");
    ASSERT_TRUE(pGrid && pDoor && pArea);
    EXPECT_EQ(pDoor->GetState(), MECA_DOOR_CLOSE);
    const NiPoint3& kAreaAt = pArea->GetNode()->GetWorldTranslate();
    EXPECT_EQ(pArea->GetCells().m_kOwnCell, pGrid->PlainCell(kAreaAt.x, kAreaAt.y)) << "the cell under its node";
    const std::vector<CPathCell> vkCells = pArea->GetFootprintCells();
    // Two columns of six rows, as the checks below establish.
    ASSERT_EQ(vkCells.size(), 12u);
    // Each column of the passage: blocked from its lowest to its highest
    // cell, with the corridor's walls right below and right above.
    std::set<int32_t> kColumns;
    for (const CPathCell& kCell : vkCells)
        kColumns.insert(kCell.x);
    ASSERT_EQ(kColumns.size(), 2u) << "two cells thick";
    for (const int32_t i : kColumns)
    {
        // Start at the opposite extremes so that the first cell of the column replaces both.
        int32_t iLow = INT32_MAX, iHigh = INT32_MIN;
        for (const CPathCell& kCell : vkCells)
        {
            if (kCell.x != i)
                continue;
            iLow = std::min(iLow, kCell.y);
            iHigh = std::max(iHigh, kCell.y);
            EXPECT_EQ(pGrid->GetBaseCell(kCell.x, kCell.y), CPathFind::CELL_CLOSED_MECHANISM) << i << "," << kCell.y;
        }
        EXPECT_EQ(pGrid->GetBaseCell(i, iLow - 1), CPathFind::CELL_BLOCKED) << "no free row under the door";
        EXPECT_EQ(pGrid->GetBaseCell(i, iHigh + 1), CPathFind::CELL_BLOCKED) << "no free row over the door";
        // Counted upwards from the lowest door cell to the wall. Six here in both columns matches
        // the 12 cells, so the door leaves no gap in the width.
        EXPECT_EQ(ColumnToWall(*pGrid, i, iLow, 1).size(), 6u) << "the corridor is six cells wide";
    }
    EXPECT_TRUE(m_game.LogHas("MecaDoor Door closed: 0 of the 12 cells of Door_Area free"));

    // The cell list was copied while the door was closed, so the check after opening looks at the
    // same 12 cells.
    InStep([&] { kManager.SetMecaState("Door", MECA_DOOR_OPEN, nullptr); });
    for (const CPathCell& kCell : vkCells)
        EXPECT_EQ(pGrid->GetBaseCell(kCell.x, kCell.y), CPathFind::CELL_FREE) << kCell.x << "," << kCell.y;
    EXPECT_TRUE(m_game.LogHas("MecaDoor Door open: 12 of the 12 cells of Door_Area free"));
}
} // namespace
