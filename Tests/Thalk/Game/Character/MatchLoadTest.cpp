#include "CharacterFixture.h"

#include "Gfx/RenderPass.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/HeroBase.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

#include "Gfx/ObjectLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

namespace
{
using CharacterTest::PROJECT;
using Thalk::CActorMatch;
using Thalk::CCharacter;
using Thalk::CHero;

// The match load of a level given at start, run from the project's root as
// the program runs.
class MatchLoad : public CharacterTest::CMatchFixture
{
protected:
    // The launch's three players, one per class, all of team 1; player 0 is local.
    MatchLoad() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        for (std::uint32_t i = 0; i < 3; ++i)
            m_host.AddLaunchPlayer(i, CLASSES[i], 1);
    }
    static constexpr const char* const CLASSES[] = {"Wizard", "Thief", "Executioner"};
    ~MatchLoad() override
    {
        ReleaseMatch();
        ReleaseRoot();
        std::filesystem::current_path(m_previous);
    }

    CActorMatch* Load(const std::string& strLevel)
    {
        m_game.SetStepping(true);
        const auto pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
        m_pMatch = Thalk::CMatchLoad::Load(*m_pRoot, strLevel, pSettings.get());
        m_game.SetStepping(false);
        return m_pMatch;
    }

    CHero* HeroOf(std::int32_t iPlayer) const { return Sdk::DynamicCast<CHero>(m_pMatch->FindCharacterById(iPlayer)); }

    static Thalk::CNetCommand Command(std::int32_t iType, std::int32_t idActor, float fX, float fY)
    {
        Thalk::CNetCommand kCommand;
        kCommand.m_iCommand = iType;
        kCommand.m_idActor = idActor;
        kCommand.SetFloat(0, fX);
        kCommand.SetFloat(1, fY);
        return kCommand;
    }

    // An order of the player's own turn for its own hero.
    void Order(std::int32_t iType, std::uint8_t uiPlayer, float fX, float fY)
    {
        m_pMatch->QueueCommand(uiPlayer, Command(iType, uiPlayer, fX, fY));
    }

    NiPoint3 Spawn(const char* szName) const
    {
        const NiPoint3 k = m_pMatch->GetLevelObject()->GetRoot()->GetObjectByName(szName)->GetWorldTranslate();
        return NiPoint3(k.x, k.y, 0.0f);
    }

    std::filesystem::path m_previous;
};

TEST_F(MatchLoad, DemoTokyoGetsItsGridLimitsAndItsLaunchedHeroesNearTheirSpawnPoint)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    EXPECT_EQ(m_pRoot->GetMatch(), m_pMatch);
    EXPECT_TRUE(m_pMatch->IsStarted());
    EXPECT_TRUE(m_game.LogHas("Create match"));
    EXPECT_TRUE(m_game.LogHas("Ground found"));
    ASSERT_NE(m_pMatch->GetPathFind(), nullptr);
    EXPECT_TRUE(m_game.LogHas(Sdk::Format("Path grid : %d x %d cells", m_pMatch->GetPathFind()->GetWidth(),
                                          m_pMatch->GetPathFind()->GetHeight())));
    EXPECT_GT(m_pMatch->GetCharacterLimits().GetMax(Thalk::ECharacterAttribute::VD), 0.0f);
    ASSERT_EQ(m_pMatch->GetHeroes().size(), 3u);
    const NiPoint3 kSpawn = Spawn("SpawnTeam1");
    for (std::int32_t i = 0; i < 3; ++i)
    {
        CHero* pHero = HeroOf(i);
        ASSERT_NE(pHero, nullptr);
        EXPECT_EQ(*std::next(m_pMatch->GetHeroes().begin(), i), pHero) << "creation order";
        EXPECT_EQ(pHero->GetKind(), Thalk::KIND_HERO);
        EXPECT_NE(Sdk::DynamicCast<Thalk::HeroBase>(pHero), nullptr) << "the hero that can launch an attack FX";
        EXPECT_EQ(pHero->GetName(), CLASSES[i]);
        EXPECT_EQ(pHero->GetTeam(), 1);
        EXPECT_LT(std::hypot(pHero->GetPosition().x - kSpawn.x, pHero->GetPosition().y - kSpawn.y), 3.0f);
        EXPECT_TRUE(m_game.LogHas(Sdk::Format("Hero %s added to team 1", CLASSES[i])));
    }
    EXPECT_TRUE(m_game.LogHas("LaunchGame OK"));
    EXPECT_EQ(m_pMatch->GetLocalHero(), HeroOf(0));
    Step();
    EXPECT_EQ(StateOf(m_pMatch), "CStateMatchGameplayRT");
    EXPECT_EQ(StateOf(HeroOf(1)), "CCharacterStateIdle");
    EXPECT_EQ(CountTurnLog("GetRandSync (CCharacterStateIdle::Enter)"), 6) << "the heroes, two monsters, the treasure";
}

// What a step may make is read at the load: the stock effects and the bomb
// at the match's Init, every crate of the crate list with its landing's FX at
// the level's load.
TEST_F(MatchLoad, TheLoadReadsTheStockEffectsTheBombAndEveryCrateOnce)
{
    // The crate list names its landing FX in the FX definitions, as the game has them.
    ASSERT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, "Data/FX/"));
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    const Gfx::CObjectLoader* pLoader = m_rendererGame.m_kRenderer.GetObjectLoader();
    ASSERT_NE(pLoader, nullptr);
    const std::size_t uiLoaded = pLoader->GetCachedModelCount();
    EXPECT_EQ(m_pMatch->PreloadStockModels(), 4u);
    EXPECT_EQ(m_pMatch->PreloadCrates(), 3u);
    EXPECT_EQ(pLoader->GetCachedModelCount(), uiLoaded) << "nothing was left to read";
    // Each model reads the textures of its own folder first: the bomb's black
    // "box.tga", not the grey one of the same name beside the stock effects,
    // whose folder was added before.
    NiNodePtr spBomb = m_rendererGame.m_kRenderer.GetObjectLoader()->LoadNif("Data/3d/Skin/Bomb/Bomb.nif");
    ASSERT_NE(spBomb, nullptr);
    auto* pBall = NiDynamicCast<NiGeometry>(spBomb->GetObjectByName("BombMesh"));
    ASSERT_NE(pBall, nullptr);
    const auto* pTexturing = static_cast<NiTexturingProperty*>(pBall->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pTexturing, nullptr);
    const auto* pTexture = NiDynamicCast<NiSourceTexture>(pTexturing->GetBaseTexture());
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(pTexture->GetPlatformFilename(), "Data/3d/Skin/Bomb/Textures/box.tga");
    ReleaseMatch();
    Thalk::FXManager::Destroy();
}

TEST_F(MatchLoad, TheScriptSwitchTurnsOnTheTimingLineOfEverySearch)
{
    for (const bool bSwitch : {false, true})
    {
        m_host.m_kScriptBools[Thalk::CMatchLoad::PATH_GRID_DEBUG] = bSwitch;
        ASSERT_NE(Load("Demo_Tokyo"), nullptr);
        EXPECT_EQ(m_pMatch->GetPathFind()->IsTiming(), bSwitch);
        Step(2);
        const NiPoint3 kBlue = Spawn("SpawnBlue_2");
        Order(Thalk::NETCMD_GOTOPOS, 1, kBlue.x, kBlue.y);
        Step(3);
        EXPECT_EQ(m_game.LogHas("PathFind time= "), bSwitch);
        ReleaseMatch();
    }
}

TEST_F(MatchLoad, EveryHeroOfADirectlyLaunchedLevelCarriesTheDefaultInventory)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    for (std::int32_t i = 0; i < 3; ++i)
    {
        const Thalk::CHeroItemList& kItems = HeroOf(i)->GetItems();
        ASSERT_EQ(kItems.GetCount(), 6);
        EXPECT_EQ(kItems.GetItemId(0), static_cast<std::int32_t>(Thalk::ITEM_ID_LIFE_ELIXIR));
        EXPECT_EQ(kItems.GetQuantity(0), 3);
        EXPECT_EQ(kItems.GetItemId(1), static_cast<std::int32_t>(Thalk::ITEM_ID_MANA_ELIXIR));
        EXPECT_EQ(kItems.GetQuantity(1), 2);
        EXPECT_EQ(kItems.GetItemId(2), static_cast<std::int32_t>(Thalk::GetCharmOfHeroClass(CLASSES[i])))
            << "the charm of the hero's class";
        EXPECT_EQ(kItems.GetItemId(3), -1);
    }
    EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetWeaponCountForClass(3), 1u)
        << "each class's catalogue is filed once";
    Thalk::DataInfoManager::DestroyInstance();
}

TEST_F(MatchLoad, ALevelNameThatIsNotPlainOrHasNoModelLeavesNoMatch)
{
    const std::size_t uiChildren = m_pRoot->GetNbChildren();
    for (const char* szLevel : {"", "../Demo_Tokyo", "Demo_Tokyo/../Demo_Tokyo", "Nowhere"})
    {
        SCOPED_TRACE(szLevel);
        EXPECT_EQ(Load(szLevel), nullptr);
        EXPECT_EQ(m_pRoot->GetMatch(), nullptr);
        EXPECT_EQ(m_pRoot->GetNbChildren(), uiChildren);
    }
    EXPECT_TRUE(m_game.LogHas("the level's model does not load"));
}

// The orders of a step run at the start of the next one, in the order made;
// orders whose point is not finite or lies far outside the level are dropped.
TEST_F(MatchLoad, OrdersRunAtTheNextStepInTheirOrderAndHostileOnesAreDropped)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    Step(2);
    CHero* pThief = HeroOf(1);
    ASSERT_NE(pThief, nullptr);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    for (const auto& [fX, fY] : {std::pair{fNaN, 5.0f}, {5.0f, fInf}, {-fInf, 5.0f}, {200.0f, 5.0f}, {5.0f, -60.0f}})
        Order(Thalk::NETCMD_GOTOPOS, 1, fX, fY);
    Order(Thalk::NETCMD_GOTOPOS, 7, 5.0f, 5.0f);
    Order(99, 1, 5.0f, 5.0f);
    Step();
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::"), 0);

    const NiPoint3 kBlue = Spawn("SpawnBlue_2");
    Order(Thalk::NETCMD_GOTOPOS, 1, kBlue.x, kBlue.y);
    Order(Thalk::NETCMD_STOP, 1, 0.0f, 0.0f);
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty()) << "nothing before the next step";
    Step();
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty()) << "the stop came last";
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (1)"), 1);
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ReceiveCommandStop) Name : Thief (1)"), 1);

    // Through its states the hero walks the corridor, its door open, to the blue room.
    ASSERT_TRUE(Thalk::CMecanismManager::GetInstance().SetMecaState("Door", Thalk::MECA_DOOR_OPEN, nullptr));
    Order(Thalk::NETCMD_GOTOPOS, 1, kBlue.x, kBlue.y);
    bool bMoved = false;
    // Once there, the walk is over: no path left, the hero standing.
    const auto IsStopped = [&] { return pThief->GetPath().empty() && StateOf(pThief) == "CCharacterStateIdle"; };
    for (int i = 0; i < 400 && !(bMoved && IsStopped()); ++i)
    {
        Step();
        bMoved |= StateOf(pThief) == "CCharacterStateMove";
    }
    EXPECT_TRUE(bMoved);
    EXPECT_TRUE(IsStopped());
    EXPECT_GT(pThief->GetPosition().x, 20.0f) << "in the blue room";
    EXPECT_LT(std::hypot(pThief->GetPosition().x - kBlue.x, pThief->GetPosition().y - kBlue.y), 0.5f);
}

// The checksum follows what a step changes and nothing else.
TEST_F(MatchLoad, TheChecksumFollowsTheHeroesAndTheGenerator)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    // The level's patrol walks: without it nothing moves. Past the delays
    // of the actions the load queued (their countdowns are summed).
    m_game.SetStepping(true);
    m_pMatch->ClearMonsters();
    m_game.SetStepping(false);
    // The random events' clock moves the checksum at every step: it stands here.
    Thalk::RandomEventsManager& kEvents = Thalk::RandomEventsManager::GetInstance();
    kEvents.SetEnabled(false);
    Step(70);
    const std::uint32_t uiStanding = m_pMatch->ComputeChecksum();
    Step();
    EXPECT_EQ(m_pMatch->ComputeChecksum(), uiStanding) << "standing heroes, no draw";
    kEvents.SetEnabled(true);
    Step();
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiStanding) << "the random events' free time";
    kEvents.SetEnabled(false);
    Step();
    Order(Thalk::NETCMD_GOTOPOS, 2, 10.0f, 6.0f);
    Step();
    const std::uint32_t uiOrdered = m_pMatch->ComputeChecksum();
    EXPECT_NE(uiOrdered, uiStanding) << "a command and a path";
    Step();
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiOrdered) << "a step along it";
    std::uint32_t uiValue = 0;
    const std::uint32_t uiBefore = m_pMatch->ComputeChecksum();
    m_host.m_pRandom->NextUInt(uiValue);
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiBefore) << "a draw of the generator";
    kEvents.SetEnabled(true);
}

// A script's orders are made in the step of their turn and run in the next.
TEST_F(MatchLoad, ScriptedOrdersAreMadeInTheStepOfTheirTurn)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    m_pMatch->SetScriptedOrders({{3, {1, Command(Thalk::NETCMD_GOTOPOS, 1, 8.0f, 6.0f)}},
                                 {2, {0, Command(Thalk::NETCMD_GOTOPOS, 0, 8.0f, 4.0f)}}});
    std::vector<std::uint32_t> vuiSteps;
    m_pMatch->SetStepObserver([&](const CActorMatch& kMatch) { vuiSteps.push_back(kMatch.GetStepCount()); });
    Step(3);
    EXPECT_FALSE(HeroOf(0)->GetCurrentCommand().IsEmpty());
    EXPECT_TRUE(HeroOf(1)->GetCurrentCommand().IsEmpty());
    Step();
    EXPECT_FALSE(HeroOf(1)->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(vuiSteps, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

// A turn's commands reach only its player's own hero, the seed only comes
// from the host's turn and seeds once a match; the replay sees every command.
TEST_F(MatchLoad, CommandsAreTiedToTheirSenderAndTheReplaySeesThemAll)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    Step(2);
    std::vector<std::pair<std::uint32_t, Thalk::CNetCommand>> vkRecorded;
    m_pMatch->SetCommandRecorder(
        [&](std::uint32_t uiStep, const Thalk::CNetCommand& kCommand) {
            vkRecorded.push_back({uiStep, kCommand});
        });
    const std::uint32_t uiSeedBefore = m_host.m_pRandom->GetSeed();
    const Thalk::CNetCommand kForged = Command(Thalk::NETCMD_GOTOPOS, 1, 10.0f, 6.0f);
    m_pMatch->QueueCommand(2, kForged);
    Thalk::CNetCommand kSeed = Command(Thalk::NETCMD_RANDSYNC, 0, 0.0f, 0.0f);
    kSeed.m_auiParams[0] = 777u;
    m_pMatch->QueueCommand(1, kSeed);
    // The host's departure command has no receiver in a match yet.
    m_pMatch->QueueCommand(0, Command(Thalk::NETCMD_DESTROY_PLAYER, 0, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(HeroOf(1)->GetCurrentCommand().IsEmpty()) << "player 2 may not move the hero of player 1";
    EXPECT_FALSE(m_pMatch->IsSeeded());
    EXPECT_EQ(m_host.m_pRandom->GetSeed(), uiSeedBefore);
    EXPECT_TRUE(m_game.LogHas("Cmd.Skipped(0002) player 2 actor 1: not the sender's hero"));
    EXPECT_TRUE(m_game.LogHas("Cmd.Skipped(0001) player 1 actor 0: not from the host"));
    EXPECT_TRUE(m_game.LogHas("Cmd.Skipped(0021) player 0 actor 0: no receiver yet"));

    m_pMatch->QueueCommand(0, kSeed);
    kSeed.m_auiParams[0] = 5000u;
    m_pMatch->QueueCommand(0, kSeed);
    Order(Thalk::NETCMD_GOTOPOS, 1, 10.0f, 6.0f);
    Step();
    EXPECT_TRUE(m_pMatch->IsSeeded());
    // Draws move the seed on by one each time the generator refills.
    EXPECT_GE(m_host.m_pRandom->GetSeed(), 777u);
    EXPECT_LT(m_host.m_pRandom->GetSeed(), 800u) << "the second seed of a match does nothing";
    EXPECT_FALSE(HeroOf(1)->GetCurrentCommand().IsEmpty());
    ASSERT_EQ(vkRecorded.size(), 6u);
    EXPECT_EQ(vkRecorded[0].first, 3u);
    EXPECT_EQ(vkRecorded[0].second, kForged);
    EXPECT_EQ(vkRecorded[5].first, 4u);
    EXPECT_EQ(vkRecorded[5].second.m_iCommand, Thalk::NETCMD_GOTOPOS);
}

TEST_F(MatchLoad, OrdersDuringThePreparationAreDropped)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    m_pMatch->SetPreparationTimeLeft(5.0f);
    Order(Thalk::NETCMD_GOTOPOS, 0, 10.0f, 10.0f);
    Step();
    EXPECT_TRUE(HeroOf(0)->GetCurrentCommand().IsEmpty());
}

// A walk has no range: the Wizard, whose attacks reach 6, walks to a point
// nearer than that as to any other, and the tutorial's finish area holds it
// once it stands on the finish mark.
TEST_F(MatchLoad, AHeroWalksToAPointNearerThanItsAttackRangeAndTheFinishAreaHoldsIt)
{
    ASSERT_NE(Load("Tuto01"), nullptr);
    CHero* pWizard = HeroOf(0);
    ASSERT_NE(pWizard, nullptr);
    ASSERT_EQ(pWizard->GetBaseActionRange(), 6.0f);
    const Thalk::CMecanism* pFinish = Thalk::CMecanismManager::GetInstance().FindMecanism("Finish");
    ASSERT_NE(pFinish, nullptr);
    // The first update starts the match: its orders are taken from then on.
    m_pMatch->Update(20);
    Step();
    ASSERT_TRUE(m_pMatch->IsPreparationOver());
    const auto WalkTo = [&](const NiPoint3& kTarget)
    {
        Order(Thalk::NETCMD_GOTOPOS, 0, kTarget.x, kTarget.y);
        bool bMoved = false;
        for (int i = 0; i < 400 && !(bMoved && StateOf(pWizard) == "CCharacterStateIdle"); ++i)
        {
            Step();
            bMoved |= StateOf(pWizard) == "CCharacterStateMove";
        }
        EXPECT_TRUE(bMoved);
        return std::hypot(pWizard->GetPosition().x - kTarget.x, pWizard->GetPosition().y - kTarget.y);
    };
    const NiPoint3 kStart = pWizard->GetPosition();
    const NiPoint3 kNear(kStart.x + 2.0f, kStart.y, 0.0f);
    EXPECT_LT(WalkTo(kNear), 0.5f);
    EXPECT_NE(pFinish->GetState(), Thalk::MECA_AREA_IN);
    const NiPoint3 kMark = Spawn("Finish");
    EXPECT_LT(WalkTo(kMark), 0.5f);
    EXPECT_EQ(pFinish->GetState(), Thalk::MECA_AREA_IN);
}

// Two matches in one process: ids, weak references and the generator's
// draws start over, so the turn logs are the same.
// The level's own file gives the kind: a tutorial is a game-events match
// whose preparation timer holds and whose start actions wait in the links;
// the next ordinary level is not, whatever the tutorial left.
TEST_F(MatchLoad, ATutorialLevelMakesAGameEventsMatchAndTheNextLevelDoesNot)
{
    for (const auto& [strLevel, bTutorial] :
         std::vector<std::pair<std::string, bool>>{{"Tuto01", true}, {"Demo_Tokyo", false}, {"Tuto01", true}})
    {
        ASSERT_NE(Load(strLevel), nullptr) << strLevel;
        EXPECT_EQ(m_pMatch->GetMatchKind() == CActorMatch::MATCH_GAME_EVENTS, bTutorial) << strLevel;
        EXPECT_EQ(Thalk::GameEventsManager::GetInstance().IsGameEventsLevel(), bTutorial) << strLevel;
        const Thalk::CMecaLinks& kLinks = Thalk::CMecanismManager::GetInstance().GetLinks();
        // The start action joins the else actions of the links at load.
        const std::size_t uiQueued = kLinks.GetPendingActions().size();
        m_pMatch->Update(20);
        EXPECT_EQ(kLinks.GetPendingActions().size(), uiQueued + 1) << "the start action, " << strLevel;
        Step(70);
        EXPECT_TRUE(kLinks.GetPendingActions().empty()) << strLevel;
        // The tutorial has no preparation: its orders are taken from the start.
        EXPECT_TRUE(m_pMatch->IsPreparationOver()) << strLevel;
        ReleaseMatch();
    }
}

// The start list of a level given at start waits for the match's first
// update, is queued then and only then, and runs in the next step.
TEST_F(MatchLoad, TheStartListRunsOnceFromTheFirstUpdate)
{
    for (const std::string strLevel : {"Tuto01", "Demo_Tokyo"})
    {
        ASSERT_NE(Load(strLevel), nullptr) << strLevel;
        const Thalk::CMecanismManager& kManager = Thalk::CMecanismManager::GetInstance();
        const Thalk::MecaActionList* pStart = kManager.GetLinks().GetGameEventList(Thalk::MECA_EVENT_ON_START);
        ASSERT_NE(pStart, nullptr) << strLevel;
        ASSERT_EQ(pStart->size(), 1u) << strLevel;
        const Thalk::MecaAction* pAction = pStart->front().get();
        const auto Queued = [&]
        {
            int iCount = 0;
            for (const Thalk::CMecaLinks::SPendingAction& kPending : kManager.GetLinks().GetPendingActions())
                iCount += kPending.m_pAction == pAction ? 1 : 0;
            return iCount;
        };
        EXPECT_EQ(Queued(), 0) << "not at the load, " << strLevel;
        m_pMatch->Update(20);
        EXPECT_EQ(Queued(), 1) << strLevel;
        m_pMatch->Update(20);
        EXPECT_EQ(Queued(), 1) << "the second update queues nothing, " << strLevel;
        Step();
        EXPECT_EQ(Queued(), 0) << "run in the first step, " << strLevel;
        m_pMatch->Update(20);
        Step();
        EXPECT_EQ(Queued(), 0) << strLevel;
        ReleaseMatch();
    }
}

TEST_F(MatchLoad, TheSameMatchTwiceInOneProcessWritesTheSameTurnLog)
{
    const auto Play = [&]
    {
        m_host.m_vstrTurnLog.clear();
        m_host.m_pRandom = std::make_unique<Sdk::CRandomMT>(1234u);
        EXPECT_NE(Load("Demo_Tokyo"), nullptr);
        if (!m_pMatch)
            return std::vector<std::string>();
        const NiPoint3 kBlue = Spawn("SpawnBlue_1");
        for (std::int32_t i = 0; i < 3; ++i)
            Order(Thalk::NETCMD_GOTOPOS, i, kBlue.x, kBlue.y - static_cast<float>(i));
        Step(120);
        std::vector<std::string> vstrLog = m_host.m_vstrTurnLog;
        for (const CCharacter* pHero : m_pMatch->GetHeroes())
            vstrLog.push_back(Sdk::Format("%a %a", static_cast<double>(pHero->GetPosition().x),
                                          static_cast<double>(pHero->GetPosition().y)));
        ReleaseMatch();
        return vstrLog;
    };
    const std::vector<std::string> vstrFirst = Play();
    ASSERT_GT(vstrFirst.size(), 300u);
    EXPECT_EQ(Play(), vstrFirst);
}
} // namespace

namespace
{
// A mechanism class of the test: the state form of actions.
class CLoadTestMeca : public Thalk::CMecanism
{
public:
    using Thalk::CMecanism::CMecanism;
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       Thalk::CCharacter* pInstigator) override
    {
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
};

// The load places the two crypts, walks every tag of the level and its rooms
// and reads the level files; the match steps the mechanisms and its checksum
// follows their states; the unload destroys the manager.
TEST_F(MatchLoad, DemoTokyoPlacesItsRoomsReadsItsMechanismsAndChecksumsThem)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    for (const char* sz :
         {"ADDING ROOMREFCrypt01", "ROOMREF Crypt01 instance Crypt011", "ROOMREF Crypt01 instance Crypt012",
          "MecaManager : created Crypt012_Door (Door)", "MecaManager : created CowCannon (CowCannon)",
          "MecaManager : created Waypoint_4 (WayPoint)"})
        EXPECT_TRUE(m_game.LogHas(sz)) << sz;
    EXPECT_FALSE(m_game.LogHas("Unable to find the meca Crypt011_Door")) << "the room's door is initialised";
    EXPECT_FALSE(m_game.LogHas("Crypt011_SpawnTeam1")) << "a room brings no team spawn point";
    EXPECT_GE(m_game.CountInLog("Common"), 2) << "each room names the level skins it takes textures from";
    EXPECT_FALSE(m_game.LogHas("Impossible to read")) << "the templates and level files are there";
    Thalk::CMecanismManager* pManager = Thalk::CMecanismManager::GetExisting();
    ASSERT_NE(pManager, nullptr);
    EXPECT_EQ(pManager->GetMatch(), m_pMatch);
    EXPECT_NE(pManager->GetTemplate("FloorSpikes"), nullptr);
    // An arena's comment opens no box: no title, no text.
    EXPECT_EQ(m_pMatch->GetLevelComment().m_strTitle, "");
    EXPECT_EQ(m_pMatch->GetLevelComment().m_strText, "");
    EXPECT_FALSE(m_pMatch->GetLevelComment().m_bLocalized);

    Thalk::CMecanism* pMeca = pManager->AddMecanism(
        std::make_unique<CLoadTestMeca>(nullptr, "Probe", static_cast<std::int32_t>(Thalk::MECA_DOOR)));
    const std::uint32_t uiBefore = m_pMatch->ComputeChecksum();
    EXPECT_EQ(m_pMatch->ComputeChecksum(), uiBefore);
    ASSERT_TRUE(pManager->SetMecaState("Probe", Thalk::MECA_DOOR_OPEN, nullptr));
    EXPECT_EQ(pMeca->GetState(), Thalk::MECA_DOOR_OPEN);
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiBefore) << "a mechanism's state is in the checksum";

    ReleaseMatch();
    EXPECT_EQ(Thalk::CMecanismManager::GetExisting(), nullptr);
}

// The renderer's main pass keeps geometry uncounted: after the load every
// geometry it holds is in the tree of an object the renderer still has, and
// none is a room placeholder the room pass threw away.
TEST_F(MatchLoad, TheMainPassHoldsOnlyGeometryOfTheFinalLevelTree)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    Thalk::CRenderer* pRenderer = Thalk::GetRendererGame()->GetRenderer();
    ASSERT_NE(pRenderer, nullptr);
    std::set<const NiAVObject*> setInTrees;
    std::function<void(NiAVObject*)> fnWalk = [&](NiAVObject* pNode)
    {
        if (!pNode)
            return;
        setInTrees.insert(pNode);
        if (auto* pParent = NiDynamicCast<NiNode>(pNode))
            for (unsigned int i = 0; i < pParent->GetArrayCount(); ++i)
                fnWalk(pParent->GetAt(i));
    };
    for (const Gfx::CObject* pObject : pRenderer->GetObjects())
        fnWalk(pObject->GetRoot());
    ASSERT_GT(pRenderer->GetPassCount(), 0u);
    const Gfx::CRenderPass* pMain = pRenderer->GetPass(0);
    ASSERT_FALSE(pMain->GetObjects().empty());
    std::size_t uiStale = 0;
    for (const NiAVObject* pGeometry : pMain->GetObjects())
        uiStale += setInTrees.count(pGeometry) == 0 ? 1 : 0;
    EXPECT_EQ(uiStale, 0u) << "of " << pMain->GetObjects().size() << " geometries in the main pass";
    EXPECT_TRUE(m_game.LogHas("ROOMREF Crypt01 instance Crypt012"));
}

// A mechanism that counts its steps.
class CStepCountMeca : public CLoadTestMeca
{
public:
    using CLoadTestMeca::CLoadTestMeca;
    void Step(std::int32_t iStepMs) override { m_iSteps += iStepMs; }
    std::int32_t m_iSteps = 0;
};

// The mechanisms stand still once the round is over, and on a game-events
// level while a window transition runs; the match steps them otherwise.
TEST_F(MatchLoad, MechanismsStepUnlessTheRoundIsOverOrATutorialTransitionRuns)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    auto* pMeca = static_cast<CStepCountMeca*>(Thalk::CMecanismManager::GetInstance().AddMecanism(
        std::make_unique<CStepCountMeca>(nullptr, "Counter", static_cast<std::int32_t>(Thalk::MECA_DOOR))));
    Thalk::GameEventsManager& kEvents = Thalk::GameEventsManager::GetInstance();
    const struct
    {
        bool m_bGameEvents;
        bool m_bTransition;
        bool m_bRoundOver;
        bool m_bStepped;
    } akCases[] = {
        {false, false, false, true}, {false, true, false, true},  {true, false, false, true},
        {true, true, false, false},  {false, false, true, false},
    };
    for (const auto& kCase : akCases)
    {
        kEvents.SetGameEventsLevel(kCase.m_bGameEvents);
        m_host.m_bTransition = kCase.m_bTransition;
        m_pMatch->SetRoundOver(kCase.m_bRoundOver);
        const std::int32_t iBefore = pMeca->m_iSteps;
        Step();
        EXPECT_EQ(pMeca->m_iSteps - iBefore, kCase.m_bStepped ? 50 : 0)
            << kCase.m_bGameEvents << kCase.m_bTransition << kCase.m_bRoundOver;
    }
    kEvents.SetGameEventsLevel(false);
    m_host.m_bTransition = false;
}

// Cells under a mechanism are blocked and freed in the match's grid; a wall stays.
TEST_F(MatchLoad, MechanismCellsBlockAndFreeTheGridButNeverAWall)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    Thalk::CPathFind* pGrid = m_pMatch->GetPathFind();
    Thalk::CMecanismManager& kManager = Thalk::CMecanismManager::GetInstance();
    // A node on the red room's east wall: two cells of floor west of it, two of wall east.
    NiNodePtr spNode = new NiNode();
    spNode->SetTranslate(11.75f, 5.25f, 0.0f);
    spNode->Update(0.0f);
    Thalk::CMecanism* pMeca = kManager.AddMecanism(
        std::make_unique<CLoadTestMeca>(spNode, "Block", static_cast<std::int32_t>(Thalk::MECA_AREA)));
    std::unique_ptr<Sdk::CDataTree> spTag(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        nullptr, "<M><RelativePos><P><X>-1</X><Y>0</Y></P><P><X>0</X><Y>0</Y></P></RelativePos></M>", false, false));
    pMeca->LoadRelativePositions(spTag.get());
    pMeca->ComputeGridPosition(pGrid);
    std::vector<std::pair<Thalk::CPathCell, std::int32_t>> vBefore;
    for (const Thalk::CPathCell& k : pMeca->GetRelativeCells())
    {
        const Thalk::CPathCell kCell{pMeca->GetCellX() + k.x, pMeca->GetCellY() + k.y};
        vBefore.push_back({kCell, pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f)});
    }
    ASSERT_EQ(vBefore.size(), 8u);
    const bool bSomeWall = std::any_of(vBefore.begin(), vBefore.end(), [](const auto& k) { return k.second == 4; });
    const bool bSomeFloor = std::any_of(vBefore.begin(), vBefore.end(), [](const auto& k) { return k.second == 0; });
    ASSERT_TRUE(bSomeWall && bSomeFloor);
    pMeca->BlockGridCells(pGrid, Thalk::CPathFind::CELL_CLOSED_MECHANISM);
    for (const auto& [kCell, iValue] : vBefore)
        EXPECT_EQ(pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f), iValue == 4 ? 4 : 3) << kCell.x << "," << kCell.y;
    pMeca->ReleaseGridCells(pGrid);
    for (const auto& [kCell, iValue] : vBefore)
        EXPECT_EQ(pGrid->GetCellBySize(kCell.x, kCell.y, 1.0f), iValue) << kCell.x << "," << kCell.y;
}
} // namespace
