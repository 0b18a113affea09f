#include "CharacterFixture.h"

#include "Sdk/Common/LogCapture.h"
#include "Thalk/Game/Actors/Character/Hero.h"

#include "Thalk/App/MatchTestRun.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>

namespace
{
using CharacterTest::PROJECT;

// The committed fight script of Demo_Tokyo played in this process, as the
// program plays it: its players join the local Wizard of team 1 and its
// orders are queued in the steps of their turns.
class MatchFight : public CharacterTest::CMatchFixture
{
protected:
    // The program's FX and state FX, which the orders of the script name by index.
    MatchFight() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        EXPECT_TRUE(Thalk::StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
        EXPECT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    }
    ~MatchFight() override
    {
        ReleaseMatch();
        ReleaseRoot();
        Thalk::FXManager::Destroy();
        Thalk::StateFXManager::Destroy();
        std::filesystem::current_path(m_previous);
    }

    // Each step as the program writes it, "<step> <checksum>", then the turn
    // log lines of the step, each after "<step>: ".
    bool Start(const Thalk::CMatchScript& kScript)
    {
        m_host.m_vstrTurnLog.clear();
        m_host.m_pRandom = std::make_unique<Sdk::CRandomMT>(11u);
        m_host.m_kLaunchSession.m_mapPlayers.clear();
        m_host.AddLaunchPlayer(0, "Wizard", 1);
        for (const Thalk::CMatchScript::CTestPlayer& kPlayer : kScript.m_vkPlayers)
            m_host.AddLaunchPlayer(kPlayer.m_uiId, kPlayer.m_strClass, kPlayer.m_uiTeam);
        m_game.SetStepping(true);
        const auto pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
        m_pMatch = Thalk::CMatchLoad::Load(*m_pRoot, "Demo_Tokyo", pSettings.get());
        m_game.SetStepping(false);
        EXPECT_NE(m_pMatch, nullptr);
        if (!m_pMatch)
            return false;
        m_pMatch->SetScriptedOrders(kScript.m_vkOrders);
        return true;
    }

    // The preparation runs once the match is loaded, before its first step.
    std::vector<std::string> Play(const Thalk::CMatchScript& kScript, const std::function<void()>& fnPrepare = {})
    {
        if (!Start(kScript))
            return {};
        if (fnPrepare)
            fnPrepare();
        // The script's monsters as the program places them: those of turn 0
        // at the load, the others at the end of their step.
        m_game.SetStepping(true);
        std::size_t uiMonster =
            Thalk::CMatchScript::PlaceMonsters(*m_pMatch, kScript.m_vkMonsters, 0, 0, m_game.GetLog());
        m_game.SetStepping(false);
        std::vector<std::string> vstrLines;
        std::size_t uiLogged = 0;
        m_pMatch->SetStepObserver(
            [&](const Thalk::CActorMatch& kMatch)
            {
                const std::uint32_t uiStep = kMatch.GetStepCount();
                uiMonster = Thalk::CMatchScript::PlaceMonsters(*m_pMatch, kScript.m_vkMonsters, uiMonster, uiStep,
                                                               m_game.GetLog());
                vstrLines.push_back(Sdk::Format("%u %08x", uiStep, kMatch.ComputeChecksum()));
                for (; uiLogged < m_host.m_vstrTurnLog.size(); ++uiLogged)
                    vstrLines.push_back(Sdk::Format("%u: ", uiStep) + m_host.m_vstrTurnLog[uiLogged]);
            });
        while (m_pMatch->GetStepCount() < kScript.m_uiQuitTurn && Step())
            ;
        m_pMatch->SetStepObserver(nullptr);
        ReleaseMatch();
        return vstrLines;
    }

    // The step of the first turn log line that holds the text after the first
    // line that holds the text before; 0 when there is none.
    static std::uint32_t StepOf(const std::vector<std::string>& vstrLines, const std::string& strText,
                                std::size_t uiFrom = 0)
    {
        for (std::size_t i = uiFrom; i < vstrLines.size(); ++i)
        {
            const std::size_t uiColon = vstrLines[i].find(": ");
            if (uiColon != std::string::npos && vstrLines[i].find(strText, uiColon) != std::string::npos)
                return static_cast<std::uint32_t>(std::stoul(vstrLines[i]));
        }
        return 0;
    }

    std::filesystem::path m_previous;
};

TEST_F(MatchFight, TheFightScriptTwiceInOneProcessGivesTheSameChecksumsAndTurnLog)
{
    Thalk::CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Load("Tests/Thalk/App/Data/DemoFight.txt", strError)) << strError;
    ASSERT_GT(kScript.m_uiQuitTurn, 0u);
    const std::vector<std::string> vstrFirst = Play(kScript);
    ASSERT_GT(vstrFirst.size(), kScript.m_uiQuitTurn);
    EXPECT_EQ(vstrFirst.back().rfind(std::to_string(kScript.m_uiQuitTurn) + ": ", 0), 0u) << "every step";
    EXPECT_NE(StepOf(vstrFirst, "GiveDamage (Hero-AttackMonster)"), 0u) << "blows landed";
    EXPECT_NE(StepOf(vstrFirst, "ChangeStateAndSetFx<CCharacterStateIncantation>"), 0u) << "a spell was cast";
    // The first hero to die, by its name.
    const std::string strDeath = "SetCurrentCommand (CCharacter::OnDeath) ";
    const auto itDeath =
        std::find_if(vstrFirst.begin(), vstrFirst.end(),
                     [&](const std::string& strLine) { return strLine.find(strDeath) != std::string::npos; });
    ASSERT_NE(itDeath, vstrFirst.end()) << "a hero died";
    const std::size_t uiName = itDeath->find(strDeath) + strDeath.size();
    const std::string strName = itDeath->substr(uiName, itDeath->find(" (", uiName) - uiName);
    const std::uint32_t uiDeath = StepOf(vstrFirst, strDeath + strName);
    const std::uint32_t uiBack =
        StepOf(vstrFirst, "CCharacterStateIdle (CCharacter::ReloadCharacter) - Name : " + strName,
               static_cast<std::size_t>(itDeath - vstrFirst.begin()));
    ASSERT_NE(uiBack, 0u) << strName << " came back";
    // The dead hero's steps count 3083 ms in whole steps of 50 ms; the death
    // step counts among them when the hero steps after its killer.
    const std::uint32_t uiBackMs = (uiBack - uiDeath) * 50u;
    EXPECT_GT(uiBackMs + 50u, 3083u) << uiDeath << " " << uiBack;
    EXPECT_LT(uiBackMs, 3083u + 50u) << uiDeath << " " << uiBack;
    const std::vector<std::string> vstrSecond = Play(kScript);
    ASSERT_EQ(vstrSecond.size(), vstrFirst.size());
    for (std::size_t i = 0; i < vstrFirst.size(); ++i)
        ASSERT_EQ(vstrSecond[i], vstrFirst[i]) << "line " << i;
}

// The level scenario played twice in this process: the Wizard pulls the
// corridor's switch, the Thief carries the treasure out, and both runs give
// the same checksum and turn log lines, step by step.
TEST_F(MatchFight, TheLevelScenarioTwiceInOneProcessGivesTheSameChecksumsAndTurnLog)
{
    Thalk::CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Load("Tests/Thalk/App/Data/LevelScenario.txt", strError)) << strError;
    ASSERT_GT(kScript.m_uiQuitTurn, 0u);
    // The rules of the shipped game play parameters: the carrier fills the love gauge.
    m_host.m_kMatchRules.m_iRoundsNumber = 2;
    m_host.m_kMatchRules.m_fMaxStockableLove = 60.0f;
    const std::vector<std::string> vstrFirst = Play(kScript);
    ASSERT_GT(vstrFirst.size(), kScript.m_uiQuitTurn);
    EXPECT_EQ(vstrFirst.back().rfind(std::to_string(kScript.m_uiQuitTurn) + ": ", 0), 0u) << "every step";
    const std::uint32_t uiPulled =
        StepOf(vstrFirst, "CCharacterStateIdle (CCharacterStateMecanism::Step-2) - Name : Wizard (0)");
    EXPECT_NE(uiPulled, 0u) << "the Wizard pulled the switch";
    EXPECT_TRUE(m_game.LogHas("MecaDoor Door open: 12 of the 12 cells of Door_Area free"));
    const std::uint32_t uiCarried =
        StepOf(vstrFirst, "SetCurrentCommand (ThrowableActor::SetCarrier) Name : Thief (1)");
    EXPECT_NE(uiCarried, 0u) << "the Thief carries the treasure";
    EXPECT_GT(StepOf(vstrFirst, "GetRandSync (MecaFinishZone::SetState)"), uiCarried)
        << "brought out in its finish zone";
    const std::vector<std::string> vstrSecond = Play(kScript);
    for (std::size_t i = 0; i < std::min(vstrFirst.size(), vstrSecond.size()); ++i)
        ASSERT_EQ(vstrSecond[i], vstrFirst[i]) << "line " << i;
    ASSERT_EQ(vstrSecond.size(), vstrFirst.size());
}

// 25 experience points a second bring a hero to level 2 (2000 points) after
// 80 s; its new level point buys a second competence.
TEST_F(MatchFight, AHeroThatLevelsUpBuysACompetenceWithItsNewPoint)
{
    Thalk::CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Parse("player 1 Thief 2\n3 0 order 18 0 0\n", strError)) << strError;
    ASSERT_TRUE(Start(kScript));
    auto* pWizard = Sdk::DynamicCast<Thalk::CHero>(m_pMatch->FindCharacterById(0));
    ASSERT_NE(pWizard, nullptr);
    Step(5);
    ASSERT_NE(pWizard->GetSlot(0), nullptr) << "the first point bought Fireball";
    EXPECT_EQ(pWizard->GetLevelPoints(), 0);
    const auto BuyFrostBolt = [&]
    {
        Thalk::CNetCommand kCommand;
        kCommand.m_iCommand = Thalk::NETCMD_BUYSPELL;
        kCommand.m_idActor = 0;
        kCommand.m_auiParams[0] = 1;
        kCommand.m_auiParams[1] = 1;
        m_pMatch->QueueCommand(0, kCommand);
        Step();
    };
    BuyFrostBolt();
    EXPECT_EQ(pWizard->GetSlot(1), nullptr) << "no point left at level 1";
    while (pWizard->GetLevel() < 2 && m_pMatch->GetStepCount() < 1700)
        Step();
    EXPECT_EQ(pWizard->GetLevel(), 2);
    EXPECT_GE(m_pMatch->GetStepCount(), 1600u) << "80 s of match time";
    EXPECT_EQ(pWizard->GetLevelPoints(), 1);
    BuyFrostBolt();
    ASSERT_NE(pWizard->GetSlot(1), nullptr);
    EXPECT_EQ(pWizard->GetSlot(1)->GetName(), "FrostBolt");
    EXPECT_EQ(pWizard->GetLevelPoints(), 0);
}
// The throwables script: the crate thrown and broken, the treasure carried
// and thrown, the mine laid, armed and fired, alike twice in one process.
TEST_F(MatchFight, TheThrowablesScriptTwiceInOneProcessGivesTheSameChecksumsAndTurnLog)
{
    Thalk::CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Load("Tests/Thalk/App/Data/ThrowablesAndTraps.txt", strError)) << strError;
    const std::vector<std::string> vstrFirst = Play(kScript);
    ASSERT_GT(vstrFirst.size(), kScript.m_uiQuitTurn);
    EXPECT_NE(StepOf(vstrFirst, "SetCurrentCommand (ThrowableActor::SetCarrier) Name : Thief (1)"), 0u);
    EXPECT_NE(StepOf(vstrFirst, "SetCurrentCommand (ThrowableActor::SetCarrier) Name : Wizard (0)"), 0u);
    for (const char* szLine : {"Case Crate lands: CrateBurst launched by Thief", "Trap Mine (0) hides and arms",
                               "Trap Mine (0) fires MineBlast at Executioner (2)", "Landed Treasure (0) at"})
        EXPECT_TRUE(m_game.LogHas(szLine)) << szLine;
    const std::vector<std::string> vstrSecond = Play(kScript);
    ASSERT_EQ(vstrSecond.size(), vstrFirst.size());
    for (std::size_t i = 0; i < vstrFirst.size(); ++i)
        ASSERT_EQ(vstrSecond[i], vstrFirst[i]) << "line " << i;
}

// 60 monsters placed at the load (a boss among them), the throwables, a mine
// and the round's random events: the crowd script twice in one process gives
// the same checksums (the random events' word among them) and turn log lines.
TEST_F(MatchFight, TheCrowdScriptTwiceInOneProcessGivesTheSameChecksumsAndTurnLog)
{
    Thalk::CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Load("Tests/Thalk/App/Data/Crowd.txt", strError)) << strError;
    ASSERT_EQ(kScript.m_vkMonsters.size(), 60u);
    // A seed whose first event falls in the first minute of free time.
    const auto Reseed = [&] { m_host.m_pRandom->Seed(9u); };
    const std::vector<std::string> vstrFirst = Play(kScript, Reseed);
    ASSERT_GT(vstrFirst.size(), kScript.m_uiQuitTurn);
    EXPECT_FALSE(m_game.LogHas("Match script: the monster"));
    EXPECT_NE(StepOf(vstrFirst, "GetRandSync (RandomEventsManager::InitRandomEventsManager-5) - Min : 1.000000 Max : "
                                "17.000000"),
              0u)
        << "the boss was there when the schedule was drawn";
    EXPECT_NE(StepOf(vstrFirst, "RandomEventsManager::Step announces "), 0u);
    EXPECT_NE(StepOf(vstrFirst, "RandomEventsManager::Step starts "), 0u);
    EXPECT_NE(StepOf(vstrFirst, "CMonster::StepAI"), 0u);
    for (const char* szLine : {"Case Crate lands: CrateBurst launched by Thief", "Landed Treasure (0) at",
                               "Trap Mine (0) hides and arms", "Trap Mine (0) fires MineBlast at "})
        EXPECT_TRUE(m_game.LogHas(szLine)) << szLine;
    const std::vector<std::string> vstrSecond = Play(kScript, Reseed);
    ASSERT_EQ(vstrSecond.size(), vstrFirst.size());
    for (std::size_t i = 0; i < vstrFirst.size(); ++i)
        ASSERT_EQ(vstrSecond[i], vstrFirst[i]) << "line " << i;
}
} // namespace

namespace
{
bool Holds(const std::vector<std::string>& vstrLines, const std::string& strText)
{
    return std::any_of(vstrLines.begin(), vstrLines.end(),
                       [&](const std::string& strLine) { return strLine.find(strText) != std::string::npos; });
}

// The Thief's five competences, each cast in the committed script with the
// slots the test fills, and the Executioner walking onto its mine: the game
// log shows each launch and the actor of its start set, the follow-up and
// after-effect of the strike, the state FX added and ending, the trap
// firing; the turn log the damage draws; two runs give the same lines.
TEST_F(MatchFight, AThiefCastsItsFiveSpellsAndItsMineFiresAlikeTwice)
{
    Thalk::CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Load("Tests/Thalk/App/Data/FiveSpells.txt", strError)) << strError;
    ::Test::CCaptureLog kLog(false);
    Sdk::CLog* pGameLog = m_game.GetLog();
    const auto FillSlots = [&]
    {
        m_game.SetLog(&kLog.m_log);
        auto* pThief = Sdk::DynamicCast<Thalk::CHero>(m_pMatch->FindCharacterById(1));
        ASSERT_NE(pThief, nullptr);
        const char* aszSpells[] = {"PoisonBlade", "Vanish", "Sprint", "Ambush", "Mine"};
        for (std::int32_t i = 0; i < 5; ++i)
            pThief->SetSlot(i, Thalk::FXManager::GetInstance().GetFx(aszSpells[i]));
    };
    const std::vector<std::string> vstrFirst = Play(kScript, FillSlots);
    const std::vector<std::string> vstrGame = kLog.m_output.Texts();
    kLog.m_output.m_lEntries.clear();
    const std::vector<std::string> vstrSecond = Play(kScript, FillSlots);
    m_game.SetLog(pGameLog);
    for (const char* szLine :
         {"FX Mine launched by Thief at phase 1 on its point", "FX actor FXMine of Mine shows",
          "Trap Mine (0) hides and arms", "Trap Mine (0) fires MineBlast at Executioner (2)",
          "FX actor FXInstantZone of MineBlast shows", "FX PoisonBlade launched by Thief at phase 1 on Executioner",
          "FX actor FXInstantResult of PoisonBlade shows", "State FX Poison on Executioner (2) for 5.000 s",
          "State FX Poison of Executioner (2) ends", "FX Vanish launched by Thief at phase 1 on Thief",
          "State FX Invisibility on Thief (1) for 8.000 s", "FX Sprint launched by Thief at phase 1 on Thief",
          "State FX Haste on Thief (1) for 5.000 s", "State FX Haste of Thief (1) ends",
          "FX Ambush launched by Thief at phase 1 on Executioner", "FX actor FXInstantResult of Ambush ends",
          "FX Ambush follows with Smoke", "FX actor FXDummy of Ambush", "FX after-effect for 950 ms"})
        EXPECT_TRUE(Holds(vstrGame, szLine)) << szLine;
    EXPECT_FALSE(Holds(vstrGame, "Trying to build a not registered class"));
    // The blast's damage draw, the poison's periodic draws, the strike's blow.
    EXPECT_TRUE(Holds(vstrFirst, "GetRandSync (FXActor::GiveDamage-2) - Min : 20.000000 Max : 30.000000"));
    EXPECT_TRUE(Holds(vstrFirst, "GetRandSync (StateFX::ApplyDamage)"));
    EXPECT_TRUE(Holds(vstrFirst, "GetRandSync (CCharacter::GetDamage-1) - Min : 8.000000 Max : 14.000000"));
    // The FX lines of the second run's game log are the first's.
    const auto FxLines = [](const std::vector<std::string>& vstrLog)
    {
        std::vector<std::string> vstrOut;
        std::copy_if(vstrLog.begin(), vstrLog.end(), std::back_inserter(vstrOut),
                     [](const std::string& strLine)
                     { return strLine.rfind("FX ", 0) == 0 || strLine.rfind("State FX ", 0) == 0; });
        return vstrOut;
    };
    EXPECT_EQ(FxLines(vstrGame), FxLines(kLog.m_output.Texts()));
    ASSERT_EQ(vstrSecond.size(), vstrFirst.size());
    for (std::size_t i = 0; i < vstrFirst.size(); ++i)
        ASSERT_EQ(vstrSecond[i], vstrFirst[i]) << "line " << i;
}
} // namespace
