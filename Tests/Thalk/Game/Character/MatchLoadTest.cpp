#include "CharacterFixture.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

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
    MatchLoad() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(PROJECT); }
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

    void Order(std::uint32_t uiType, std::int32_t iPlayer, float fX, float fY)
    {
        m_pMatch->QueueOrder(Thalk::CHeroOrder::MakePoint(uiType, iPlayer, fX, fY));
    }

    NiPoint3 Spawn(const char* szName) const
    {
        const NiPoint3 k = m_pMatch->GetLevelObject()->GetRoot()->GetObjectByName(szName)->GetWorldTranslate();
        return NiPoint3(k.x, k.y, 0.0f);
    }

    std::filesystem::path m_previous;
};

TEST_F(MatchLoad, DemoTokyoGetsItsGridLimitsAndThreeHeroesOnTheRedSpawns)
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
    const char* const aszClasses[] = {"Wizard", "Thief", "Executioner"};
    for (std::int32_t i = 0; i < 3; ++i)
    {
        CHero* pHero = HeroOf(i);
        ASSERT_NE(pHero, nullptr);
        EXPECT_EQ(*std::next(m_pMatch->GetHeroes().begin(), i), pHero) << "creation order";
        EXPECT_EQ(pHero->GetKind(), Thalk::KIND_HERO);
        EXPECT_EQ(pHero->GetName(), aszClasses[i]);
        const NiPoint3 kSpawn = Spawn(("SpawnRed_" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(pHero->GetPosition(), kSpawn);
        EXPECT_TRUE(m_game.LogHas(Sdk::Format("Hero created : %s (%d) at %3.6f %3.6f", aszClasses[i], i,
                                              static_cast<double>(kSpawn.x), static_cast<double>(kSpawn.y))));
    }
    EXPECT_EQ(m_pMatch->GetLocalHero(), HeroOf(0));
    Step();
    EXPECT_EQ(StateOf(m_pMatch), "CStateMatchGameplayRT");
    EXPECT_EQ(StateOf(HeroOf(1)), "CCharacterStateIdle");
    EXPECT_EQ(CountTurnLog("GetRandSync (CCharacterStateIdle::Enter)"), 3);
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
        Order(CActorMatch::ORDER_GOTO_POS, 1, kBlue.x, kBlue.y);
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
        EXPECT_EQ(kItems.GetItemId(2), static_cast<std::int32_t>(Thalk::ITEM_ID_CHARM));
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
        Order(CActorMatch::ORDER_GOTO_POS, 1, fX, fY);
    Order(CActorMatch::ORDER_GOTO_POS, 7, 5.0f, 5.0f);
    Order(99, 1, 5.0f, 5.0f);
    Step();
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::"), 0);

    const NiPoint3 kBlue = Spawn("SpawnBlue_2");
    Order(CActorMatch::ORDER_GOTO_POS, 1, kBlue.x, kBlue.y);
    Order(CActorMatch::ORDER_STOP, 1, 0.0f, 0.0f);
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty()) << "nothing before the next step";
    Step();
    EXPECT_TRUE(pThief->GetCurrentCommand().IsEmpty()) << "the stop came last";
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (1)"), 1);
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ReceiveCommandStop) Name : Thief (1)"), 1);

    // Through its states the hero walks the corridor to the blue room.
    Order(CActorMatch::ORDER_GOTO_POS, 1, kBlue.x, kBlue.y);
    bool bMoved = false;
    const auto IsStopped = [&]
    { return pThief->GetPath().empty() && pThief->GetNextWaypoint() == pThief->GetPosition(); };
    for (int i = 0; i < 400 && !(bMoved && IsStopped()); ++i)
    {
        Step();
        bMoved |= StateOf(pThief) == "CCharacterStateMove";
    }
    EXPECT_TRUE(bMoved);
    EXPECT_TRUE(IsStopped());
    EXPECT_GT(pThief->GetPosition().x, 20.0f) << "in the blue room";
    EXPECT_LT(std::hypot(pThief->GetPosition().x - kBlue.x, pThief->GetPosition().y - kBlue.y),
              pThief->GetActionRange() + 1.0f);
}

// The checksum follows what a step changes and nothing else.
TEST_F(MatchLoad, TheChecksumFollowsTheHeroesAndTheGenerator)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    Step(2);
    const std::uint32_t uiStanding = m_pMatch->ComputeChecksum();
    Step();
    EXPECT_EQ(m_pMatch->ComputeChecksum(), uiStanding) << "standing heroes, no draw";
    Order(CActorMatch::ORDER_GOTO_POS, 2, 10.0f, 6.0f);
    Step();
    const std::uint32_t uiOrdered = m_pMatch->ComputeChecksum();
    EXPECT_NE(uiOrdered, uiStanding) << "a command and a path";
    Step();
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiOrdered) << "a step along it";
    std::uint32_t uiValue = 0;
    const std::uint32_t uiBefore = m_pMatch->ComputeChecksum();
    m_host.m_pRandom->NextUInt(uiValue);
    EXPECT_NE(m_pMatch->ComputeChecksum(), uiBefore) << "a draw of the generator";
}

// A script's orders are made in the step of their turn and run in the next.
TEST_F(MatchLoad, ScriptedOrdersAreMadeInTheStepOfTheirTurn)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    m_pMatch->SetScriptedOrders({{3, CActorMatch::COrder::MakePoint(CActorMatch::ORDER_GOTO_POS, 1, 8.0f, 6.0f)},
                                 {2, CActorMatch::COrder::MakePoint(CActorMatch::ORDER_GOTO_POS, 0, 8.0f, 4.0f)}});
    std::vector<std::uint32_t> vuiSteps;
    m_pMatch->SetStepObserver([&](const CActorMatch& kMatch) { vuiSteps.push_back(kMatch.GetStepCount()); });
    Step(3);
    EXPECT_FALSE(HeroOf(0)->GetCurrentCommand().IsEmpty());
    EXPECT_TRUE(HeroOf(1)->GetCurrentCommand().IsEmpty());
    Step();
    EXPECT_FALSE(HeroOf(1)->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(vuiSteps, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST_F(MatchLoad, OrdersDuringThePreparationAreDropped)
{
    ASSERT_NE(Load("Demo_Tokyo"), nullptr);
    m_pMatch->SetPreparationTimeLeft(5.0f);
    Order(CActorMatch::ORDER_GOTO_POS, 0, 10.0f, 10.0f);
    Step();
    EXPECT_TRUE(HeroOf(0)->GetCurrentCommand().IsEmpty());
}

// Two matches in one process: ids, weak references and the generator's
// draws start over, so the turn logs are the same.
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
            Order(CActorMatch::ORDER_GOTO_POS, i, kBlue.x, kBlue.y - static_cast<float>(i));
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
