// One fixed match step on Demo_Tokyo with 70 heroes walking between the two
// rooms through the corridor, its door opened by its switch, each given a new
// go-to point every 20 steps (3.5 orders a step; "searches_per_step" counts
// the path searches the steps made, those of heroes searching again on their
// way included), timed as a share of the 50 ms step; and one with 10
// heroes fighting in pairs, each carrying eight state FX; and one of a
// level's mechanisms at their largest: 10 heroes, 60 patrolling monsters,
// 200 mechanisms and 300 links whose actions the heroes' switches fire; and
// the AI tick of 60 monsters searching 10 heroes; and the object step with
// 10 heroes, 150 monsters and 100 objects.
#include "DemoMatch.h" // Demo_Tokyo in the tests' game, host and renderer

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Actors/Match/Teams.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int CHARACTERS = 70;
constexpr int FIGHTERS = 10;
constexpr int REPATH_STEPS = 20;
constexpr unsigned STEP_MS = 50;
const char* const CLASSES[] = {"Wizard", "Thief", "Executioner"};
// The players of the launch, one per class; the others join after the load.
constexpr std::uint32_t LAUNCHED_HEROES = 3;

// Floor points of the red room (x 1 to 11) and of the blue room (x 21 to 31).
NiPoint3 RoomPoint(int iIndex, bool bBlue)
{
    const float fX = (bBlue ? 21.5f : 1.5f) + static_cast<float>((iIndex * 7) % 19) * 0.5f;
    const float fY = 2.5f + static_cast<float>((iIndex * 5) % 30) * 0.5f;
    return NiPoint3(fX, fY, 0.0f);
}

class CMatchScene
{
public:
    explicit CMatchScene(int iHeroes) : m_previous(std::filesystem::current_path()), m_iHeroes(iHeroes)
    {
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        Thalk::SetGameActorsHost(&m_host);
        for (std::uint32_t i = 0; i < LAUNCHED_HEROES; ++i)
            m_host.AddLaunchPlayer(i, CLASSES[i], 1);
        m_pMatch = Bench::LoadDemoMatch(m_game, m_settings, m_pRoot);
        for (int i = static_cast<int>(LAUNCHED_HEROES); m_pMatch && i < m_iHeroes; ++i)
            AddHero(i);
        m_game.SetStepping(false);
    }
    ~CMatchScene()
    {
        Bench::ReleaseDemoMatch(m_game, m_pRoot);
        std::filesystem::current_path(m_previous);
    }

    bool IsReady() const { return m_pMatch && m_pMatch->GetHeroes().size() == static_cast<std::size_t>(m_iHeroes); }

    // Pairs of heroes side by side in the red room, each attacking the other
    // and carrying the eight state FX; nobody dies.
    bool StartFight()
    {
        if (!Thalk::StateFXManager::GetInstance().Load(nullptr, "Data/StateFX/StateFX.xml"))
            return false;
        const char* const aszStateFx[] = {"Slow",  "Haste",   "Regeneration",        "Poison",
                                          "Curse", "Silence", "ImmuneToMalediction", "Fortitude"};
        std::vector<Thalk::CCharacter*> vpHeroes(m_pMatch->GetHeroes().begin(), m_pMatch->GetHeroes().end());
        m_game.SetStepping(true);
        bool bOk = true;
        for (std::size_t i = 0; i < vpHeroes.size(); ++i)
        {
            Thalk::CCharacter* pHero = vpHeroes[i];
            const NiPoint3 kPlace = RoomPoint(static_cast<int>(i / 2) * 3, false);
            pHero->PlaceAt(kPlace.x + (i % 2 == 0 ? 0.0f : 0.8f), kPlace.y);
            pHero->SetGodmode(true);
            pHero->SetTeam(static_cast<std::int32_t>(i % 2));
            for (const char* szStateFx : aszStateFx)
                bOk = pHero->AddStateFX(szStateFx, 1.0f, true, false, 0, nullptr) && bOk;
            pHero->SetCurrentCommand(Thalk::CCommandInfos(Thalk::COMMAND_ATTACKING, vpHeroes[i ^ 1]));
        }
        m_game.SetStepping(false);
        return bOk;
    }

    void Step(bool bWalk = true)
    {
        if (bWalk && m_iStep++ % REPATH_STEPS == 0)
        {
            m_bBlue = !m_bBlue;
            for (int i = 0; i < CHARACTERS; ++i)
            {
                const NiPoint3 kTarget = RoomPoint(i + m_iStep, m_bBlue);
                Thalk::CNetCommand kCommand;
                kCommand.m_iCommand = Thalk::NETCMD_GOTOPOS;
                kCommand.m_idActor = i;
                kCommand.SetFloat(0, kTarget.x);
                kCommand.SetFloat(1, kTarget.y);
                m_pMatch->QueueCommand(static_cast<std::uint8_t>(i), kCommand);
            }
        }
        m_game.PhysicStep(STEP_MS);
        // The turn log is the network manager's; here it would only grow.
        m_host.m_vstrTurnLog.clear();
    }

    Thalk::CActorMatch* GetMatch() const { return m_pMatch; }

    // The corridor's door opened by its switch, as a hero's use would: the
    // level starts with it closed, and the switch's link keeps it so while
    // the switch is off (the match's first step turns it off); then no hero
    // reaches the other room. True when the door's passage is free within
    // three seconds of the pull (its link opens it after two).
    bool OpenCorridor()
    {
        Thalk::CMecanismManager& kManager = Thalk::CMecanismManager::GetInstance();
        Step(false);
        m_game.SetStepping(true);
        kManager.SetMecaState(CORRIDOR_SWITCH, Thalk::MECA_SWITCH_ON, nullptr);
        m_game.SetStepping(false);
        const Thalk::CMecanism* pDoor = kManager.FindMecanism(CORRIDOR_DOOR);
        const Thalk::CMecanism* pArea = kManager.FindMecanism(std::string(CORRIDOR_DOOR) + "_Area");
        const auto IsOpen = [&]
        {
            return pDoor && pArea && pDoor->GetState() == Thalk::MECA_DOOR_OPEN &&
                   pArea->AreCellsFree(m_pMatch->GetPathFind());
        };
        for (int i = 0; i < DOOR_STEPS && !IsOpen(); ++i)
            Step(false);
        return IsOpen();
    }

    // The heroes with an order under way.
    int CountWalking() const
    {
        int iWalking = 0;
        for (const Thalk::CCharacter* pHero : m_pMatch->GetHeroes())
            iWalking += pHero->GetCurrentCommand().IsEmpty() ? 0 : 1;
        return iWalking;
    }

    // Grows Demo_Tokyo's mechanisms to the total with switches and sensors
    // spread over both rooms, adds the links, each naming a switch and a
    // sensor and acting on another switch, and fills the patrol to the total of
    // monsters on the level's itinerary.
    bool AddLevelMechanisms(int iMecanisms, int iLinks, int iMonsters)
    {
        Thalk::CMecanismManager& kManager = Thalk::CMecanismManager::GetInstance();
        m_game.SetStepping(true);
        for (int i = static_cast<int>(kManager.GetCount()); i < iMecanisms; ++i)
        {
            const bool bSwitch = i % 2 == 0;
            NiNodePtr spNode = new NiNode();
            const NiPoint3 kAt = RoomPoint(i, i % 4 < 2);
            spNode->SetTranslate(kAt);
            std::unique_ptr<Thalk::CMecanism> spMecanism =
                kManager.CreateMecanism(spNode, MecanismName(i), bSwitch ? Thalk::MECA_SWITCH : Thalk::MECA_SENSOR);
            if (!spMecanism)
                break;
            spMecanism->ComputeGridPosition(m_pMatch->GetPathFind());
            kManager.AddMecanism(std::move(spMecanism));
            const std::unique_ptr<Sdk::CDataTree> spSettings(Parse(
                "<Meca><Name>" + MecanismName(i) + "</Name>" +
                (bSwitch ? std::string("<State>Switch_Off</State>") : std::string("<Radius>2</Radius>")) + "</Meca>"));
            kManager.InitMecanism(MecanismName(i), "", spSettings.get());
            m_vspNodes.push_back(spNode);
        }
        std::string strLinks = "<MecaLinks>";
        for (int i = 0; i < iLinks; ++i)
        {
            const auto Leaf = [&](int iMeca, const char* szState)
            { return "<Condition><Name>" + MecanismName(iMeca) + "</Name><State>" + szState + "</State></Condition>"; };
            const auto Action = [&](const char* szState, int iDelay)
            {
                return "<Action><Name>SetState</Name><Target>" + MecanismName(ACTED_ON + 2 * ((i * 7) % 35)) +
                       "</Target><ParamList><Param>" + szState + "</Param></ParamList><Delay>" +
                       std::to_string(iDelay * 0.25) + "</Delay></Action>";
            };
            strLinks += std::string("<Link><On><Type>") + (i % 2 ? "AND" : "OR") + "</Type>" +
                        Leaf(WATCHED + 2 * (i % 50), "Switch_On") + Leaf(WATCHED + 2 * (i % 50) + 1, "Sensor_In") +
                        "</On><ActionList>" + Action("Switch_On", i % 4) + "</ActionList><ActionListElse>" +
                        Action("Switch_Off", i % 3) + "</ActionListElse></Link>";
        }
        const std::unique_ptr<Sdk::CDataTree> spLinks(Parse(strLinks + "</MecaLinks>"));
        const bool bLinks = kManager.ParseLinks(spLinks.get(), "");
        const int iLevelMonsters = static_cast<int>(m_pMatch->GetMonsters().size());
        for (int i = iLevelMonsters; i < iMonsters; ++i)
        {
            if (!m_pMatch->CreateMonsterByName("BigDaddy", RoomPoint(i, true), PatrolGroup(i), 0))
                break;
        }
        m_game.SetStepping(false);
        return bLinks && kManager.GetCount() == static_cast<std::size_t>(iMecanisms) &&
               kManager.GetLinks().GetLinks().size() >= static_cast<std::size_t>(iLinks) &&
               m_pMatch->GetMonsters().size() == static_cast<std::size_t>(std::max(iMonsters, iLevelMonsters));
    }

    // One switch pulled every step, as the heroes' use orders would.
    void PullSwitch(int iMecanism)
    {
        m_game.SetStepping(true);
        Thalk::CMecanismManager::GetInstance().SetMecaState(MecanismName(iMecanism), Thalk::MECA_STATE_UNKNOWN,
                                                            nullptr);
        m_game.SetStepping(false);
    }

    // The monsters and the treasures of the object step's bench, spread
    // over both rooms, the treasures dressed as a level's spawner dresses
    // them; empty when all were made, else what is missing.
    std::string AddObjects(int iMonsters, int iObjects)
    {
        m_game.SetStepping(true);
        const std::int32_t iGroup = Thalk::MonsterGroupManager::GetInstance().GetGroupId(1, 1);
        while (static_cast<int>(m_pMatch->GetMonsters().size()) < iMonsters &&
               m_pMatch->CreateMonsterByName(
                   "BigDaddy", RoomPoint(static_cast<int>(m_pMatch->GetMonsters().size()), true), iGroup, 0))
        {
        }
        int iTreasures = 0;
        for (int i = 0; i < iObjects; ++i)
        {
            Thalk::CTreasureRecord kRecord;
            kRecord.m_kPosition = RoomPoint(i, i % 2 == 0);
            kRecord.m_strSkin = Thalk::CMatchLoad::GetTreasureSkinName(m_pMatch->GetLevelTheme(), Thalk::TEAM_NEUTRAL);
            iTreasures += m_pMatch->CreateTreasure(kRecord) != nullptr ? 1 : 0;
        }
        m_game.SetStepping(false);
        const int iMonstersMade = static_cast<int>(m_pMatch->GetMonsters().size());
        if (iMonstersMade == iMonsters && iTreasures == iObjects)
            return std::string();
        return std::to_string(iMonstersMade) + " of " + std::to_string(iMonsters) + " monsters and " +
               std::to_string(iTreasures) + " of " + std::to_string(iObjects) + " treasures made";
    }

    // Deaths and comebacks as a fight brings them: a few monsters die every
    // step, and as many come back (from the hidden ones once their removal
    // is through), so the object step always has removals under way.
    void KillAndRespawn(int iDeaths)
    {
        m_game.SetStepping(true);
        int iKilled = 0;
        for (Thalk::CCharacter* pMonster : m_pMatch->GetMonsters())
        {
            if (iKilled == iDeaths)
                break;
            if (pMonster->HasNoLife() || pMonster->IsRemovalScheduled())
                continue;
            pMonster->Die(nullptr);
            ++iKilled;
        }
        const std::int32_t iGroup = Thalk::MonsterGroupManager::GetInstance().GetGroupId(1, 1);
        for (int i = 0; i < iKilled; ++i)
            m_pMatch->CreateMonsterByName("BigDaddy", RoomPoint(m_iStep + i, true), iGroup, 0);
        m_game.SetStepping(false);
    }

    void ObjectStep()
    {
        m_game.SetStepping(true);
        m_pMatch->StepDelayedRemovals(static_cast<std::int32_t>(STEP_MS));
        m_game.SetStepping(false);
    }

    static std::string MecanismName(int i) { return "BenchMeca" + std::to_string(i); }
    // The patrol is spread over the groups that start at each of the level
    // itinerary's four waypoints, so that each group fits in its waypoint's
    // zone and walks on.
    static std::int32_t PatrolGroup(int iMonster)
    {
        return Thalk::MonsterGroupManager::GetInstance().GetGroupId(1, 1 + iMonster % PATROL_GROUPS);
    }
    static constexpr int PATROL_GROUPS = 4;
    // The links watch the switches and sensors from this one on and act on
    // the switches from the other, which no condition names: a pull sets
    // off its links once, never a chain.
    static constexpr int WATCHED = 30;
    static constexpr int ACTED_ON = 130;
    static constexpr const char* CORRIDOR_DOOR = "Door";
    static constexpr const char* CORRIDOR_SWITCH = "Switch";
    static constexpr int DOOR_STEPS = 60;

private:
    void AddHero(int iIndex)
    {
        const char* szClass = CLASSES[iIndex % 3];
        const std::string strFolder = std::string("Data/3d/Heroes/") + szClass;
        const Thalk::CCharacterInit kInit(m_pMatch, RoomPoint(iIndex, false), Sdk::CPath(strFolder),
                                          Sdk::CPath(strFolder + "/" + szClass + ".kfm"));
        auto* pHero = m_game.CreateActor<Thalk::CHero>(&kInit, m_pMatch);
        if (!pHero)
            return;
        pHero->SetPlayerId(iIndex);
        m_pMatch->RegisterCharacterId(iIndex, pHero);
        m_pMatch->AddHero(pHero, m_pMatch->GetDynamicRoot(), false);
        Thalk::ChangeActorState<Thalk::CCharacterStateIdle>(pHero);
    }

    static std::unique_ptr<Sdk::CDataTree> Parse(const std::string& strXml)
    {
        return std::unique_ptr<Sdk::CDataTree>(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
    }

    std::vector<NiNodePtr> m_vspNodes;
    std::filesystem::path m_previous;
    GameActorsTest::CTestHost m_host;
    GameActorsTest::CTestRendererGame m_rendererGame;
    Sdk::CDataTree m_settings{"Game"};
    ::Test::CActorTestGame m_game;
    Thalk::CActorGame* m_pRoot = nullptr;
    Thalk::CActorMatch* m_pMatch = nullptr;
    int m_iHeroes = 0;
    int m_iStep = 0;
    bool m_bBlue = false;
};

std::string StateName(const Thalk::CCharacter* pCharacter)
{
    const Sdk::CState* pState = pCharacter->GetState();
    return pState ? pState->GetClassDesc()->GetName() : std::string();
}

// "walking" is the mean number of heroes with an order under way at the end
// of a timed step: the others have arrived, or found no way through the
// crowd in the corridor and wait for their next order.
void BM_MatchStepWith70WalkingHeroes(benchmark::State& kState)
{
    CMatchScene kScene(CHARACTERS);
    if (!kScene.IsReady())
    {
        kState.SkipWithError("the match did not load");
        return;
    }
    if (!kScene.OpenCorridor())
    {
        kState.SkipWithError("the corridor's door did not open");
        return;
    }
    // Past the first orders, so every timed step walks.
    for (int i = 0; i < REPATH_STEPS; ++i)
        kScene.Step();
    std::int64_t iWalking = 0;
    std::int64_t iSearches = 0;
    for (auto _ : kState)
    {
        kScene.Step();
        iWalking += kScene.CountWalking();
        iSearches += kScene.GetMatch()->GetPathFind()->GetSearchesThisStep();
    }
    const double dSteps = static_cast<double>(kState.iterations());
    kState.counters["walking"] = static_cast<double>(iWalking) / dSteps;
    kState.counters["walking_at_end"] = kScene.CountWalking();
    // The path searches the steps made: the orders' own, and those of heroes
    // that search again on their way (a blocked cell, a crowd).
    kState.counters["searches_per_step"] = static_cast<double>(iSearches) / dSteps;
}
BENCHMARK(BM_MatchStepWith70WalkingHeroes)->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_MatchStepWith10FightingHeroes(benchmark::State& kState)
{
    CMatchScene kScene(FIGHTERS);
    if (!kScene.IsReady() || !kScene.StartFight())
    {
        kState.SkipWithError("the match did not load");
        return;
    }
    // Into their blows first.
    for (int i = 0; i < REPATH_STEPS; ++i)
        kScene.Step(false);
    for (auto _ : kState)
        kScene.Step(false);
    int iHitting = 0;
    std::size_t uiStateFx = 0;
    for (const Thalk::CCharacter* pHero : kScene.GetMatch()->GetHeroes())
    {
        iHitting += StateName(pHero) == "CCharacterStateHit" ? 1 : 0;
        uiStateFx += pHero->GetStateFxMap().size();
    }
    kState.counters["hitting_at_end"] = iHitting;
    kState.counters["state_fx"] = static_cast<double>(uiStateFx);
}
BENCHMARK(BM_MatchStepWith10FightingHeroes)->Unit(benchmark::kMicrosecond)->Iterations(4000);

void BM_MatchStepWithALevelsMechanisms(benchmark::State& kState)
{
    constexpr int MECANISMS = 200;
    constexpr int LINKS = 300;
    // 0: only the level's own monsters, to tell the mechanisms' share from the patrol's.
    const int iMonsters = static_cast<int>(kState.range(0));
    CMatchScene kScene(FIGHTERS);
    if (!kScene.IsReady() || !kScene.AddLevelMechanisms(MECANISMS, LINKS, iMonsters))
    {
        kState.SkipWithError("the level's mechanisms were not set up");
        return;
    }
    int iStep = 0;
    for (int i = 0; i < REPATH_STEPS; ++i)
    {
        kScene.PullSwitch(CMatchScene::WATCHED + 2 * (iStep++ % 50));
        kScene.Step();
    }
    // The patrol walks on: its groups' waypoints change as they go.
    std::vector<const Thalk::MonsterGroupManager::SGroup*> vpGroups;
    for (int i = 0; i < CMatchScene::PATROL_GROUPS; ++i)
        vpGroups.push_back(Thalk::MonsterGroupManager::GetInstance().GetGroup(CMatchScene::PatrolGroup(i)));
    std::vector<const void*> vpWayPoints(vpGroups.size(), nullptr);
    int iWayPoints = 0;
    for (auto _ : kState)
    {
        kScene.PullSwitch(CMatchScene::WATCHED + 2 * (iStep++ % 50));
        kScene.Step();
        for (std::size_t i = 0; i < vpGroups.size(); ++i)
        {
            const void* pWayPoint = vpGroups[i] ? vpGroups[i]->m_pWayPoint : nullptr;
            iWayPoints += pWayPoint != vpWayPoints[i] ? 1 : 0;
            vpWayPoints[i] = pWayPoint;
        }
    }
    const Thalk::CMecanismManager& kManager = Thalk::CMecanismManager::GetInstance();
    kState.counters["mecanisms"] = static_cast<double>(kManager.GetCount());
    kState.counters["links"] = static_cast<double>(kManager.GetLinks().GetLinks().size());
    kState.counters["monsters"] = static_cast<double>(kScene.GetMatch()->GetMonsters().size());
    kState.counters["waypoints_passed"] = iWayPoints;
    kState.counters["pending_at_end"] = static_cast<double>(kManager.GetLinks().GetPendingActions().size());
}
BENCHMARK(BM_MatchStepWithALevelsMechanisms)->Arg(60)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2000);
// The match's object step (the dead leaving the lists for the delayed
// removals, the removals running out, monsters and crates hidden for reuse)
// with 10 heroes, 150 monsters and 100 objects, five monsters dying and as
// many coming back each step: Arg 1 the object step alone, Arg 0 the whole
// match step around it. Against 3% of the 50 ms step (1.5 ms).
void BM_MatchObjectStepWith150MonstersAnd100Objects(benchmark::State& kState)
{
    constexpr int MONSTERS = 150;
    constexpr int OBJECTS = 100;
    constexpr int DEATHS_PER_STEP = 5;
    const bool bObjectStepOnly = kState.range(0) != 0;
    CMatchScene kScene(FIGHTERS);
    if (!kScene.IsReady())
    {
        kState.SkipWithError("the match did not load");
        return;
    }
    const std::string strMissing = kScene.AddObjects(MONSTERS, OBJECTS);
    if (!strMissing.empty())
    {
        const std::string strError = "the match's monsters and objects were not set up: " + strMissing;
        kState.SkipWithError(strError.c_str());
        return;
    }
    // Long enough for the first removals to run out (4083 ms, 82 steps).
    for (int i = 0; i < 100; ++i)
    {
        kScene.KillAndRespawn(DEATHS_PER_STEP);
        kScene.Step(false);
    }
    for (auto _ : kState)
    {
        kState.PauseTiming();
        kScene.KillAndRespawn(DEATHS_PER_STEP);
        kState.ResumeTiming();
        if (bObjectStepOnly)
            kScene.ObjectStep();
        else
            kScene.Step(false);
    }
    Thalk::CActorMatch* pMatch = kScene.GetMatch();
    kState.counters["monsters"] = static_cast<double>(pMatch->GetMonsters().size());
    kState.counters["objects"] = static_cast<double>(pMatch->GetThrowables().size());
    kState.counters["removals_under_way"] = static_cast<double>(pMatch->GetDelayedRemovals().size());
    kState.counters["hidden"] = static_cast<double>(pMatch->GetHiddenActors().size());
}
BENCHMARK(BM_MatchObjectStepWith150MonstersAnd100Objects)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);
} // namespace

// The AI tick of 60 monsters that each search the match's 10 heroes: the
// heroes and monsters share the red room, so every search meets heroes within
// its aggro radius and tests their reach over the path grid. Each monster is
// put back in its Normal mode before its tick, so every tick searches.
void BM_AiTickOf60MonstersSearching10Heroes(benchmark::State& kState)
{
    constexpr int MONSTERS = 60;
    CMatchScene kScene(FIGHTERS);
    Thalk::CActorMatch* pMatch = kScene.GetMatch();
    // The scene's game is the tests' game, whose steps the bench marks.
    auto* pGame = static_cast<::Test::CActorTestGame*>(Sdk::GetGame());
    if (!kScene.IsReady() || !pGame)
    {
        kState.SkipWithError("the match did not load");
        return;
    }
    std::vector<Thalk::CMonster*> vpMonsters;
    pGame->SetStepping(true);
    for (int i = 0; i < MONSTERS; ++i)
    {
        if (Thalk::CMonster* pMonster = pMatch->CreateMonsterByName("Gunter_Melee", RoomPoint(i * 3 + 1, false), 0, 0))
            vpMonsters.push_back(pMonster);
    }
    pGame->SetStepping(false);
    if (vpMonsters.size() != static_cast<std::size_t>(MONSTERS))
    {
        kState.SkipWithError("the monsters were not created");
        return;
    }
    for (auto _ : kState)
    {
        pGame->SetStepping(true);
        for (Thalk::CMonster* pMonster : vpMonsters)
        {
            pMonster->SetWishedMode(Thalk::MONSTER_MODE_NORMAL);
            pMonster->StepAI(static_cast<float>(STEP_MS));
        }
        pGame->SetStepping(false);
    }
    int iAggro = 0;
    for (const Thalk::CMonster* pMonster : vpMonsters)
        iAggro += pMonster->GetWishedMode() == Thalk::MONSTER_MODE_AGGRO ? 1 : 0;
    kState.counters["monsters_finding_a_hero"] = iAggro;
}
BENCHMARK(BM_AiTickOf60MonstersSearching10Heroes)->Unit(benchmark::kMicrosecond)->Iterations(2000);
