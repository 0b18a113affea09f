/*
 * Drives a started game with time, network and failures set by the test, and checks its fixed
 * steps, lockstep gates, clock scales, random generators, replay summary and drawing. Tests on the
 * fixture call Start first, then usually advance the time and run StepPhysics, or call Step,
 * UpdateSystems or Update directly. What they compare is the step counter, the two clocks, the log
 * and the files in the work folder. The GameRandom tests make and release their own games.
 */
#include "GameTestSupport.h"

#include "Sdk/App/TimeSource.h"
#include "Sdk/App/TimingClock.h"
#include "Sdk/App/Version.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/App/Product.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gfx/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

using GameTest::ConfigWith;
using GameTest::CScriptedNet;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

namespace
{
// The match load's instance in the root, without its level.
class CBareMatch : public Thalk::CActorMatchRT
{
    SDK_CLASS_DESC(CBareMatch, Thalk::CActorMatchRT)

public:
    // Calls the Init of the base actor directly and passes over that of CActorMatchRT, so the
    // match exists without the start-up of a real one.
    bool Init(const Sdk::CActorInit* pInit) override { return Thalk::CActor::Init(pInit); }
};

// Gives day, month and year without leading zeros, the name a replay summary is filed under.
// tm_mon counts from 0 and tm_year from 1900, so a tm_mday of 5, tm_mon of 2 and tm_year of 109
// give "5_3_2009".
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm kNow{};
    localtime_r(&now, &kNow);
    return std::to_string(kNow.tm_mday) + "_" + std::to_string(kNow.tm_mon + 1) + "_" +
           std::to_string(kNow.tm_year + 1900);
}

// A started game of the given configuration, released by the fixture.
class GameFrame : public testing::Test
{
protected:
    // Has to come before anything else in a test, since the folder and the game are null until
    // then. The configuration is kept in a member because the folder is given its address.
    void Start(const std::string& strSections = "")
    {
        m_strConfig = ConfigWith(strSections);
        m_pFolder = std::make_unique<CWorkFolder>(&m_strConfig);
        m_pGame = std::make_unique<CTestGame>();
        ASSERT_TRUE(m_pGame->Init());
        ASSERT_NE(m_pGame->GetScriptedNet(), nullptr);
        // Counts from here on belong to the test, whatever the start-up did.
        m_pGame->m_iSteps = 0;
    }
    // The game is released and destroyed before the folder it works in. A test that never got as
    // far as making a game passes through here too, hence the null check.
    void TearDown() override
    {
        if (m_pGame)
            m_pGame->Release();
        m_pGame.reset();
        m_pFolder.reset();
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    bool LogHas(const std::string& strLine) const
    {
        const std::vector<std::string> vstrLines = m_pFolder->LogLines();
        return std::find(vstrLines.begin(), vstrLines.end(), strLine) != vstrLines.end();
    }

    std::string m_strConfig;
    std::unique_ptr<CWorkFolder> m_pFolder;
    std::unique_ptr<CTestGame> m_pGame;
};
} // namespace

TEST_F(GameFrame, AFrameOf120MsMakesTwoStepsAndCarries20)
{
    Start();
    const std::uint32_t uiStart = m_pGame->GetSimulationTime();
    // The difference between the clocks is taken out so that exactly 120 ms are due. If the
    // application is already 10 ms ahead, the unsigned subtraction wraps and the sum still comes
    // to 110. Two steps of 50 ms then use 100 and leave 20.
    m_pGame->AdvanceTime(m_pGame->GetSimulationTime() - m_pGame->GetApplicationTime() + 120);
    ASSERT_TRUE(m_pGame->StepPhysics());
    EXPECT_EQ(m_pGame->m_iSteps, 2);
    EXPECT_EQ(m_pGame->GetSimulationTime() - uiStart, 100u);
    EXPECT_EQ(m_pGame->GetApplicationTime() - m_pGame->GetSimulationTime(), 20u);
    EXPECT_TRUE(LogHas("Frame loop running : fixed step of 50 ms"));
}

TEST_F(GameFrame, NoStepRunsBeforeTheLockstepTurnExceedsThree)
{
    Start();
    CScriptedNet* pNet = m_pGame->GetScriptedNet();
    // Turns 0 to 3 make no step, yet the simulation time still moves on in each of them.
    for (std::uint32_t uiTurn = 0; uiTurn <= 3; ++uiTurn)
    {
        pNet->SetLockstep(true, uiTurn);
        const std::uint32_t uiBefore = m_pGame->GetSimulationTime();
        m_pGame->AdvanceTime(60);
        ASSERT_TRUE(m_pGame->StepPhysics());
        EXPECT_EQ(m_pGame->m_iSteps, 0) << "turn " << uiTurn;
        EXPECT_GT(m_pGame->GetSimulationTime(), uiBefore);
    }
    pNet->SetLockstep(true, 4);
    m_pGame->AdvanceTime(60);
    ASSERT_TRUE(m_pGame->StepPhysics());
    // The 60 ms add to whatever the earlier turns left over, which may be enough for a second
    // step, so the count is checked from below.
    EXPECT_GE(m_pGame->m_iSteps, 1);
}

TEST_F(GameFrame, AGateHoldingTheTurnBackStopsTheFrameButTimeAdvances)
{
    Start();
    CScriptedNet* pNet = m_pGame->GetScriptedNet();
    // The gate is given the number of its call and two flags to set, whether the step may run and
    // whether the simulation is late. Its result tells whether the run goes on, so true with
    // bMayStep false holds the turn back without ending the game.
    pNet->m_fnGate = [](int, bool& bMayStep, bool&)
    {
        bMayStep = false;
        return true;
    };
    // The number passed to the gate comes from this counter, so it is set back after the start-up.
    pNet->m_iGateCalls = 0;
    m_pGame->AdvanceTime(260);
    ASSERT_TRUE(m_pGame->StepPhysics());
    // 260 ms hold five steps, but the first refusal ends the frame and the gate is not asked
    // again.
    EXPECT_EQ(pNet->m_iGateCalls, 1);
    EXPECT_EQ(m_pGame->m_iSteps, 0);
    // Less than one step remains due: the time of the refused steps is used up, not saved for the
    // next frame.
    EXPECT_LT(m_pGame->GetApplicationTime() - m_pGame->GetSimulationTime(), 50u);
}

TEST_F(GameFrame, ALateGateLogsAndRunsThePassAgain)
{
    Start();
    CScriptedNet* pNet = m_pGame->GetScriptedNet();
    // Late on call 0 and on time on call 1, so the pass is repeated exactly once.
    pNet->m_fnGate = [](int iCall, bool&, bool& bLate)
    {
        bLate = iCall == 0;
        return true;
    };
    pNet->m_iGateCalls = 0;
    const std::uint32_t uiStart = m_pGame->GetSimulationTime();
    m_pGame->AdvanceTime(m_pGame->GetSimulationTime() - m_pGame->GetApplicationTime() + 60);
    ASSERT_TRUE(m_pGame->StepPhysics());
    // The 60 ms due cover one step. The late pass runs it without moving the simulation time, and
    // the repeat runs it again and moves the time by 50, which makes two steps for 50 ms.
    EXPECT_EQ(m_pGame->m_iSteps, 2);
    EXPECT_EQ(m_pGame->GetSimulationTime() - uiStart, 50u);
    EXPECT_TRUE(LogHas("Sim is Late - Continue"));
}

TEST_F(GameFrame, AGateAnsweringFalseEndsTheRun)
{
    Start();
    // A false result differs from a refused step: it stops the stepping and marks the run as
    // failed.
    m_pGame->GetScriptedNet()->m_fnGate = [](int, bool&, bool&) { return false; };
    m_pGame->AdvanceTime(60);
    EXPECT_FALSE(m_pGame->StepPhysics());
    EXPECT_EQ(m_pGame->m_iSteps, 0);
    EXPECT_FALSE(m_pGame->IsStepping());
    EXPECT_TRUE(m_pGame->HasFailed());
}

TEST_F(GameFrame, TwoCaughtExceptionsAreSurvivedAndTheThirdEndsTheRun)
{
    Start();
    // One exception for each of the three Step calls below; the first two still return true.
    m_pGame->m_iThrowingFrames = 3;
    EXPECT_TRUE(m_pGame->Step());
    EXPECT_TRUE(m_pGame->Step());
    EXPECT_FALSE(m_pGame->HasFailed());
    EXPECT_FALSE(m_pGame->Step());
    EXPECT_TRUE(m_pGame->HasFailed());
    const std::vector<std::string> vstrLines = m_pFolder->LogLines();
    // Finding the text at position 0 makes this a test for the start of the line, as the rest of
    // it varies. The third exception is logged like the two survived ones.
    EXPECT_EQ(std::count_if(vstrLines.begin(), vstrLines.end(),
                            [](const std::string& strLine) { return strLine.rfind("Memory dump - ", 0) == 0; }),
              3);
    EXPECT_EQ(std::count(vstrLines.begin(), vstrLines.end(), "Exception : frame failure"), 3);
}

TEST_F(GameFrame, TimingSectionSetsTheStepFiltersAndCustomSource)
{
    Start("<Timing><Step>40</Step><CustomSource><Enabled>1</Enabled><Dt>0</Dt></CustomSource>"
          "<FrameFiltering><NbFrames>7</NbFrames></FrameFiltering></Timing>");
    EXPECT_EQ(m_pGame->GetPhysicStepMs(), 40u);
    ASSERT_NE(m_pGame->GetCustomTimeSource(), nullptr);
    // A Dt of 0 does not give a step of zero; it comes out as 20 ms.
    EXPECT_EQ(m_pGame->GetCustomStepMs(), 20u);
    EXPECT_EQ(m_pGame->GetClock()->GetTimeSource(), static_cast<Sdk::CTimeSource*>(m_pGame->GetCustomTimeSource()));
    EXPECT_EQ(m_pGame->GetClock()->GetSmoothingWindow(), 7u);
    // NbFrames sets the smoothing window alone; the rate window, which the section does not
    // mention, is 10.
    EXPECT_EQ(m_pGame->GetClock()->GetRateWindow(), 10u);
}

TEST_F(GameFrame, TimeScalesMultiplyAndPauseChannelsStopTheClock)
{
    Start();
    m_pGame->SetTimeScale(2.0f, 1);
    EXPECT_FLOAT_EQ(m_pGame->GetTimeScale(0), 1.0f);
    EXPECT_FLOAT_EQ(m_pGame->GetTimeScale(1), 2.0f);
    EXPECT_FLOAT_EQ(m_pGame->GetTimeScale(9), 1.0f);
    // The clock runs at the product of the channels, here 1 for channel 0 times 2 for channel 1. A
    // channel that was never set, such as 9, counts as 1.
    EXPECT_FLOAT_EQ(m_pGame->GetClockScale(), 2.0f);
    // A pause on channel 0 makes channel 4 read 0 as well and brings the product to 0. The scales
    // themselves are kept, so the 2 is back once the pause ends.
    m_pGame->SetTimeChannelPaused(true, 0);
    EXPECT_FLOAT_EQ(m_pGame->GetTimeScale(4), 0.0f);
    EXPECT_FLOAT_EQ(m_pGame->GetClockScale(), 0.0f);
    m_pGame->SetTimeChannelPaused(false, 0);
    EXPECT_FLOAT_EQ(m_pGame->GetClockScale(), 2.0f);
}

TEST(GameRandom, ASeedInTheConfigurationRepeatsTheSynchronisedSequence)
{
    const std::string strConfig = ConfigWith("<Random><SEED>1234</SEED></Random>");
    std::vector<std::uint32_t> vRuns[2];
    // Each run starts a whole new game in a new folder, so the equal draws can come from nothing
    // but the configured seed.
    for (auto& vDraws : vRuns)
    {
        CWorkFolder folder(&strConfig);
        CTestGame game;
        ASSERT_TRUE(game.Init());
        for (int i = 0; i < 5; ++i)
        {
            std::uint32_t uiValue = 0;
            game.GetSyncRandom()->NextUInt(uiValue);
            vDraws.push_back(uiValue);
        }
        game.Release();
    }
    EXPECT_EQ(vRuns[0], vRuns[1]);
}

TEST(GameRandom, RandomDebugLogsEveryDrawWithItsCaller)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    // Debugging is on for the first of the two draws and off for the second, so a single line is
    // expected in the log.
    game.SetRandomDebug(true);
    game.GetRandomEventHandler()->SetCaller("Draw", 12);
    std::uint32_t uiValue = 0;
    game.GetSyncRandom()->NextUInt(uiValue);
    game.SetRandomDebug(false);
    game.GetSyncRandom()->NextUInt(uiValue);
    game.Release();
    const std::string strLog = folder.ReadLog();
    std::size_t uiCount = 0;
    // The search goes on one character behind each hit, so every occurrence is counted once.
    for (std::size_t uiAt = strLog.find("RANDOM: "); uiAt != std::string::npos;
         uiAt = strLog.find("RANDOM: ", uiAt + 1))
        ++uiCount;
    EXPECT_EQ(uiCount, 1u);
}

TEST_F(GameFrame, AResetNetworkReplacesTheManagerBeforeTheNextUpdate)
{
    Start();
    EXPECT_EQ(m_pGame->m_iNetManagersMade, 1);
    // This call is a request: the manager is replaced in the next UpdateSystems, where the count
    // goes from 1 to 2. The update after that leaves it at 2, so one request makes one new
    // manager.
    m_pGame->ResetNetwork();
    ASSERT_TRUE(m_pGame->UpdateSystems(16));
    EXPECT_EQ(m_pGame->m_iNetManagersMade, 2);
    EXPECT_EQ(m_pGame->GetNetManager(), m_pGame->GetScriptedNet());
    ASSERT_TRUE(m_pGame->UpdateSystems(16));
    EXPECT_EQ(m_pGame->m_iNetManagersMade, 2);
}

TEST_F(GameFrame, AReloadOfTheInputContextsWaitsForTheNextInputUpdate)
{
    Start();
    const Sdk::CDataTree* pBefore = m_pGame->GetGameConfig();
    // False here means the reload is put off, with the old tree still in place.
    EXPECT_FALSE(m_pGame->LoadInputContexts());
    EXPECT_EQ(m_pGame->GetGameConfig(), pBefore);
    ASSERT_TRUE(m_pGame->UpdateSystems(16));
    // pBefore is compared by address and never followed, as the tree it pointed to has been
    // replaced.
    EXPECT_NE(m_pGame->GetGameConfig(), pBefore);
    EXPECT_NE(m_pGame->GetGameConfig(), nullptr);
}

TEST_F(GameFrame, TheGameDescriptorsLineageIsLogged)
{
    Start();
    EXPECT_EQ(m_pGame->GetClassDesc()->ToString(), "CGame->CGame->CApp->CBaseApp->CBaseApp");
    EXPECT_TRUE(LogHas("CGame->CGame->CApp->CBaseApp->CBaseApp"));
}

TEST_F(GameFrame, AnExceptionInAFixedStepEndsTheRun)
{
    Start();
    // Unlike a failing frame in Step, which is survived twice, a single exception in a fixed step
    // ends the run.
    m_pGame->m_bThrowInStep = true;
    m_pGame->AdvanceTime(60);
    EXPECT_FALSE(m_pGame->StepPhysics());
    EXPECT_FALSE(m_pGame->IsStepping());
    EXPECT_TRUE(m_pGame->HasFailed());
    // Outside a match no replay summary is written.
    EXPECT_FALSE(std::filesystem::exists(m_pFolder->UserFolder() / "Replay" / (Today() + ".skre")));
}

// The step of a running match that throws leaves the summary of its replay
// in the user's replays, listed, and ends the run.
TEST_F(GameFrame, AnExceptionInAMatchStepWritesTheReplaySummaryAndEndsTheRun)
{
    Start();
    // The replay manager is shared by the process, so it is made anew here to start with an empty
    // header and is destroyed again at the end.
    Thalk::CReplayManager::DestroyInstance();
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    kReplays.GetHeader().m_strLevelName = "Demo_Tokyo";
    // Only the second of the two players gets a name, so reading "Bo" back at index 1 also proves
    // the order.
    kReplays.GetHeader().m_vkPlayers.resize(2);
    kReplays.GetHeader().m_vkPlayers[1].m_strPlayerName = "Bo";
    // These five numbers make up the recording's file name, 3_2_2009_9_5, which the end of the
    // test looks for.
    ASSERT_TRUE(kReplays.StartRecording(3, 2, 2009, 9, 5));
    Thalk::CActorGame* pRoot = m_pGame->GetActor();
    ASSERT_NE(pRoot, nullptr);
    Sdk::CActorInit init;
    // The match is created under the root actor and then set as its match; it is this that tells
    // the failing step from one outside a match.
    Thalk::CActorMatch* pMatch = m_pGame->CreateActorInStep<CBareMatch>(&init, pRoot);
    ASSERT_NE(pMatch, nullptr);
    pRoot->SetMatch(pMatch);

    m_pGame->m_bThrowInStep = true;
    m_pGame->AdvanceTime(60);
    const std::string strDay = Today();
    EXPECT_FALSE(m_pGame->StepPhysics());
    EXPECT_EQ(m_pGame->m_iSteps, 1) << "the failed step ends the frame";
    EXPECT_TRUE(m_pGame->HasFailed());
    EXPECT_FALSE(m_pGame->IsStepping());

    const std::filesystem::path replays = m_pFolder->UserFolder() / "Replay";
    // The loaded tree belongs to the caller, so it goes straight into a unique_ptr.
    std::unique_ptr<Sdk::CDataTree> pSummary(Sdk::CDataTreeFile::GetInstance().LoadByExtension(
        nullptr, Sdk::CPath((replays / (strDay + ".skre")).string()), false, false));
    ASSERT_NE(pSummary, nullptr);
    ASSERT_NE(pSummary->GetChild("Level"), nullptr);
    EXPECT_EQ(pSummary->GetChild("Level")->GetString(), "Demo_Tokyo");
    ASSERT_NE(pSummary->GetChild("Version"), nullptr);
    ASSERT_TRUE(m_pGame->GetProduct() && m_pGame->GetProduct()->GetVersion());
    EXPECT_EQ(pSummary->GetChild("Version")->GetString(), m_pGame->GetProduct()->GetVersion()->ToString());
    ASSERT_NE(pSummary->GetChild("Player", 1), nullptr);
    EXPECT_EQ(pSummary->GetChild("Player", 1)->GetChild("PlayerName")->GetString(), "Bo");
    ASSERT_NE(pSummary->GetChild("FinalStep"), nullptr);
    // The very first step of the match throws, and the final step is written as 0.
    EXPECT_EQ(pSummary->GetChild("FinalStep")->GetString(), "0");
    // The list names the summary by its day, without the extension.
    EXPECT_EQ(kReplays.ReadReplayList(), std::vector<std::string>{strDay});
    // The match's recording is dropped, not written half way.
    EXPECT_FALSE(kReplays.HasRecordFile());
    EXPECT_FALSE(std::filesystem::exists(replays / "3_2_2009_9_5.skv"));
    // The match is taken off the root before the fixture releases the game.
    pRoot->SetMatch(nullptr);
    Thalk::CReplayManager::DestroyInstance();
}

TEST_F(GameFrame, FramesOfAGameAloneCountAtMost50Ms)
{
    Start();
    const float fBefore = m_pGame->GetRenderer()->GetCursorTime();
    ASSERT_TRUE(m_pGame->Update(120u));
    // The cursor time is in seconds, so a frame of 120 ms moves it by 0.05 and not by 0.12.
    EXPECT_FLOAT_EQ(m_pGame->GetRenderer()->GetCursorTime() - fBefore, 0.05f);
}

// A window the player cannot see is drawn on one frame in fifteen at 60 Hz,
// four a second, the frames between waiting out their period undrawn; seen
// again, each frame is drawn.
TEST_F(GameFrame, AnUnseenWindowIsDrawnFourTimesASecond)
{
    Start();
    const NiDX9Renderer* pEngine = m_pGame->GetRenderer()->GetNiRenderer();
    ASSERT_NE(pEngine, nullptr);
    // The drawing period depends on the refresh rate; the counts below hold for multiples of 60.
    ASSERT_EQ(pEngine->GetCreationParameters().m_uiRefreshRate % 60, 0u) << "a rate the game keeps to as 60 Hz";
    m_pGame->m_bUnseen = true;
    const unsigned int uiBefore = pEngine->GetFrameCount();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(m_pGame->Update(16u));
    // One frame in fifteen is drawn, so 30 frames give 2.
    EXPECT_EQ(pEngine->GetFrameCount() - uiBefore, 2u);
    m_pGame->m_bUnseen = false;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(m_pGame->Update(16u));
    // Each of the five seen frames is drawn at once, on top of the 2 from before.
    EXPECT_EQ(pEngine->GetFrameCount() - uiBefore, 7u);
}

TEST(GameRandom, WithoutARandomSectionBothGeneratorsAreSeededFromTheClock)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    // A reference generator with the fixed seed: a game generator still on that seed would repeat
    // its first draw.
    Sdk::CRandomMT unseeded(Thalk::CGame::RANDOM_SEED);
    std::uint32_t uiUnseeded = 0;
    unseeded.NextUInt(uiUnseeded);
    for (Sdk::CRandomMT* pGenerator : {game.GetSyncRandom(), game.GetLocalRandom()})
    {
        ASSERT_NE(pGenerator, nullptr);
        std::uint32_t uiValue = 0;
        pGenerator->NextUInt(uiValue);
        EXPECT_NE(uiValue, uiUnseeded);
    }
    game.Release();
}
