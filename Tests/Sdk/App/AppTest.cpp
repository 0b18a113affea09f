/*
 * Runs a window-less game on a queued time source and checks how measured time turns into fixed 50
 * ms physics steps and frame updates. Init creates the services, Step takes the next clock
 * reading, runs the steps that are owed and then updates the frame, and Release removes everything
 * again. CTestApp records steps and updates in one event list, so their order can be compared as
 * text. The remaining tests cover who owns installed logs and file systems, how the command line
 * picks the heap, and the life-time clock. Time-based tests must call UseQueue after Init, because
 * Init gives the clock the application's own time source.
 */
#include "Sdk/App/App.h"
#include "Sdk/App/CommandLine.h"
#include "Sdk/App/Game.h"
#include "Sdk/App/TimeSource.h"
#include "Sdk/Common/Error.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Common/Memory/MemFacade.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/System.h"
#include "Sdk/File/System.h"
#include "Sdk/Utility/LifeTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A window-less application whose frames run on a queued time source and
// which records its fixed steps and frame updates.
class CTestApp : public Sdk::CGame
{
public:
    // The command line has to be in place before Init, which parses it and fails when it is
    // rejected.
    explicit CTestApp(const char* szCommandLine = "") { SetArgs(false, nullptr, nullptr, szCommandLine, 0, 0); }

    // A running life-time clock when asked for.
    bool InitLifeTime() override
    {
        // The flag is read during Init, so a test must set m_bWithLifeTime before calling Init.
        if (!m_bWithLifeTime)
        {
            return Sdk::CGame::InitLifeTime();
        }
        if (!CreateLifeTime())
        {
            return false;
        }
        // CreateLifeTime leaves the clock paused; without this call it would not follow the
        // physics steps.
        GetLifeTime()->SetPaused(false);
        return true;
    }

    bool PhysicStep(const std::uint32_t& uiStepMs) override
    {
        // The event is recorded before the failure check, so a failing step is listed too.
        // m_uiPhysicTime already includes the step at this point: the first step from 0 reads
        // "step 50 at 50".
        m_lEvents.push_back("step " + std::to_string(uiStepMs) + " at " + std::to_string(m_uiPhysicTime));
        --m_iStepsBeforeFailure;
        // The countdown fails the step that brings it to zero: with 2, the first step leaves 1 and
        // passes, the second leaves 0 and fails without reaching the base class.
        return m_iStepsBeforeFailure != 0 && Sdk::CGame::PhysicStep(uiStepMs);
    }

    bool Update(const std::uint32_t& uiFrameMs) override
    {
        // Recorded before the base class runs, so the update is listed whatever the base returns.
        m_lFrameMs.push_back(uiFrameMs);
        m_lEvents.push_back("update");
        return Sdk::CGame::Update(uiFrameMs);
    }
    using Sdk::CGame::Update;

    // Frames from now on last the given durations.
    void UseQueue(Sdk::CTimeSourceQueue& queue)
    {
        // The queue already holds a 0.0 reading when the clock receives it, so the times pushed
        // later count from zero.
        queue.Push(0.0f);
        GetClock()->SetTimeSource(&queue);
    }

    // Sets both times directly, past the clock, so that a test can start from a state that frames
    // would not easily produce.
    void SetTimes(std::uint32_t uiTime, std::uint32_t uiPhysicTime)
    {
        m_uiTime = uiTime;
        m_uiPhysicTime = uiPhysicTime;
    }

    std::vector<std::string> m_lEvents;
    std::vector<std::uint32_t> m_lFrameMs;
    // A negative start value moves away from zero with each step, so by default no step is made to
    // fail.
    int m_iStepsBeforeFailure = -1;
    bool m_bWithLifeTime = false;
};

// An output that keeps its formatted lines and never ends the process.
class CKeepingOutput : public Sdk::COutput
{
public:
    void Output(const std::string& strLine) override { m_lLines.push_back(strLine); }
    // Overridden as empty so that the test can go on after a message that would otherwise end the
    // run.
    void End() override {}
    std::vector<std::string> m_lLines;
};

// Gives each test its own initialised application. The application does not own m_queue, and
// m_queue is destroyed before m_app because it is declared later; TearDown therefore releases the
// application while the queue still exists.
class AppTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_app.Init()); }
    void TearDown() override
    {
        // A missing clock means that the test has already called Release itself.
        if (m_app.GetClock() != nullptr)
        {
            m_app.Release();
        }
    }

    // Frames that follow on from the clock's last reading.
    void RunFrames(int iFrames, float fDuration)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            // The first entry of an empty queue is an absolute time, and the entries after it are
            // durations added to the one before. With a last reading of 0.3 and two frames of 0.1,
            // the queue gets 0.4 and then 0.1.
            const bool bFirst = m_queue.GetCount() == 0;
            m_queue.Push(bFirst ? m_app.GetClock()->GetLastTime() + fDuration : fDuration);
        }
        for (int i = 0; i < iFrames; ++i)
        {
            // A fatal assertion leaves only this helper; the calling test carries on with its own
            // checks.
            ASSERT_TRUE(m_app.Step());
        }
    }

    CTestApp m_app;
    Sdk::CTimeSourceQueue m_queue;
};
} // namespace

TEST_F(AppTest, InitCreatesEveryServiceAndReleaseRemovesThem)
{
    EXPECT_NE(m_app.GetSystem(), nullptr);
    EXPECT_EQ(Sdk::CSystem::GetInstance(), m_app.GetSystem());
    ASSERT_NE(m_app.GetOutput(), nullptr);
    EXPECT_EQ(Sdk::COutput::GetInstance(), m_app.GetOutput());
    ASSERT_NE(m_app.GetLog(), nullptr);
    EXPECT_EQ(m_app.GetOutput()->GetLog(), m_app.GetLog()) << "the output writes to the application log";
    EXPECT_NE(m_app.GetNetLog(), nullptr);
    // The network log must be a separate object, or its lines would end up in the application log.
    EXPECT_NE(m_app.GetNetLog(), m_app.GetLog());
    EXPECT_NE(m_app.GetErrorStack(), nullptr);
    EXPECT_NE(m_app.GetFileSystem(), nullptr);
    EXPECT_EQ(Sdk::GetAppLog(), m_app.GetLog());
    ASSERT_NE(m_app.GetClock(), nullptr);
    EXPECT_EQ(m_app.GetClock()->GetTimeSource(), m_app.GetTimeSource());
    EXPECT_EQ(m_app.GetFrameRate(), 0.0f) << "the rate list holds one 0.0 entry";

    // Release is checked through both the application's getters and the global instances, since
    // each could keep a stale pointer.
    m_app.Release();
    EXPECT_EQ(m_app.GetSystem(), nullptr);
    EXPECT_EQ(Sdk::CSystem::GetInstance(), nullptr);
    EXPECT_EQ(m_app.GetOutput(), nullptr);
    EXPECT_EQ(Sdk::COutput::GetInstance(), nullptr);
    EXPECT_EQ(m_app.GetLog(), nullptr);
    EXPECT_EQ(m_app.GetNetLog(), nullptr);
    EXPECT_EQ(m_app.GetErrorStack(), nullptr);
    EXPECT_EQ(m_app.GetFileSystem(), nullptr);
    EXPECT_EQ(m_app.GetClock(), nullptr);
    EXPECT_EQ(m_app.GetTimeSource(), nullptr);
    EXPECT_EQ(m_app.GetFrameCount(), 0u);
}

// Frames last 16.6 ms but times are whole milliseconds, so the rest must move on to the next
// frame. Dropping it would give 16 ms each time and 16000 ms after 1000 frames instead of 16600.
TEST_F(AppTest, SubMillisecondRestIsCarriedToTheNextFrame)
{
    m_app.UseQueue(m_queue);
    RunFrames(1000, 0.0166f);
    for (std::uint32_t uiMs : m_app.m_lFrameMs)
    {
        ASSERT_TRUE(uiMs == 16 || uiMs == 17) << uiMs;
    }
    EXPECT_NEAR(static_cast<double>(m_app.GetTime()), 16600.0, 5.0);
    // The remainder is in seconds and stays below one millisecond, because whole milliseconds have
    // gone into the frame time.
    EXPECT_GE(m_app.GetMsRemainder(), 0.0f);
    EXPECT_LT(m_app.GetMsRemainder(), 0.001f);
    EXPECT_EQ(m_app.GetFrameCount(), 1000u);
    EXPECT_NEAR(m_app.GetFrameRate(), 1.0f / 0.0166f, 0.5f);
}

// The first frame brings the time to 31 ms, which owes no step. The second adds 375 ms for 406 ms,
// so eight steps run up to 400 before the single update. The ratio is the rest over the step
// length: 6 / 50 = 0.12. Both durations are exact in binary, so no rounding disturbs the numbers.
TEST_F(AppTest, EveryOwedStepRunsBeforeTheFrameUpdate)
{
    m_app.UseQueue(m_queue);
    RunFrames(1, 0.03125f);
    RunFrames(1, 0.375f);
    const std::vector<std::string> EXPECTED = {
        "update",         "step 50 at 50",  "step 50 at 100", "step 50 at 150", "step 50 at 200",
        "step 50 at 250", "step 50 at 300", "step 50 at 350", "step 50 at 400", "update",
    };
    EXPECT_EQ(m_app.m_lEvents, EXPECTED);
    EXPECT_EQ(m_app.GetTime(), 406u);
    EXPECT_EQ(m_app.GetPhysicTime(), 400u);
    EXPECT_FLOAT_EQ(m_app.GetPhysicsRatio(), 0.12f);
}

// A step runs only while the application time is greater than the physics time plus 50. From 100,
// a time of 150 runs nothing and gives ratio 1.0, 151 runs one step and leaves 1 / 50 = 0.02, and
// 300 runs three steps and stops at 250, again at ratio 1.0.
TEST_F(AppTest, StepWaitsUntilTheApplicationTimeIsStrictlyBeyondIt)
{
    struct CCase
    {
        std::uint32_t m_uiTime;
        std::uint32_t m_uiPhysicTimeAfter;
        float m_fRatio;
    };
    const CCase CASES[] = {
        {100, 100, 0.0f},  {120, 100, 0.4f}, {150, 100, 1.0f}, // exactly one step behind: it waits for the next frame
        {151, 150, 0.02f}, {300, 250, 1.0f},
    };
    for (const CCase& stepCase : CASES)
    {
        SCOPED_TRACE(stepCase.m_uiTime);
        // Each case starts again from physics time 100, so no case depends on the one before.
        m_app.SetTimes(stepCase.m_uiTime, 100);
        ASSERT_TRUE(m_app.StepPhysics());
        EXPECT_EQ(m_app.GetPhysicTime(), stepCase.m_uiPhysicTimeAfter);
        EXPECT_FLOAT_EQ(m_app.GetPhysicsRatio(), stepCase.m_fRatio);
    }
}

// The ratio is clamped to the range 0 to 1, and a value outside it is logged. Times 100 and 150
// would give -1 and return 0; times 200 and 100 would give 2 and return 1.
TEST_F(AppTest, PhysicsRatioReportsTimesOutOfOrder)
{
    ::Test::CCaptureLog capture;
    m_app.SetTimes(100, 150);
    EXPECT_EQ(m_app.GetPhysicsRatio(), 0.0f);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_NE(capture.Last().m_strText.find("Physic simulation internal error !"), std::string::npos);

    m_app.SetTimes(200, 100);
    EXPECT_EQ(m_app.GetPhysicsRatio(), 1.0f);
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_NE(capture.Last().m_strText.find("Physic simulation is not terminated !"), std::string::npos);
}

TEST_F(AppTest, TimeScaleMultipliesTheMeasuredTime)
{
    m_app.UseQueue(m_queue);
    m_app.SetTimeScale(0.5f);
    RunFrames(4, 0.01f);
    // Four frames of 10 ms at half speed add up to 20 ms; the tolerance allows for the carried
    // fraction.
    EXPECT_NEAR(m_app.GetTime(), 20u, 1u) << "5 ms per frame";

    m_app.SetTimeScale(0.0f);
    // Physics is 20 ms behind and no step is due, so the ratio should stay at 20 / 50 = 0.4
    // through all the paused frames.
    m_app.SetTimes(120, 100);
    m_app.m_lEvents.clear();
    RunFrames(10, 0.1f);
    EXPECT_EQ(m_app.GetTime(), 120u) << "a paused simulation keeps its time";
    EXPECT_EQ(m_app.m_lEvents, std::vector<std::string>(10, "update")) << "frames go on, no step runs";
    EXPECT_FLOAT_EQ(m_app.GetPhysicsRatio(), 0.4f);
}

TEST_F(AppTest, FailingStepEndsTheFrame)
{
    m_app.UseQueue(m_queue);
    m_app.m_iStepsBeforeFailure = 2;
    // 300 ms would owe several steps, so stopping after the second one shows that the failure
    // breaks the step loop.
    m_queue.Push(0.3f);
    EXPECT_FALSE(m_app.Step());
    const std::vector<std::string> EXPECTED = {"step 50 at 50", "step 50 at 100"};
    EXPECT_EQ(m_app.m_lEvents, EXPECTED) << "no further step and no update";
}

TEST_F(AppTest, QuitRequestEndsTheFrame)
{
    m_app.UseQueue(m_queue);
    m_queue.Push(0.01f);
    // The request comes before Step, which must return false without a physics step or an update
    // even though a reading is waiting.
    m_app.RequestExit();
    EXPECT_FALSE(m_app.Step());
    EXPECT_TRUE(m_app.m_lEvents.empty()) << "the clock did not step";
}

// The same object can be initialised again after Release. Times and frame count restart at zero,
// and the clock is back on the application's own source instead of the test's queue.
TEST_F(AppTest, NewPassStartsWithAFreshClock)
{
    m_app.UseQueue(m_queue);
    RunFrames(3, 0.1f);
    m_app.Release();
    ASSERT_TRUE(m_app.Init());
    EXPECT_EQ(m_app.GetTime(), 0u);
    EXPECT_EQ(m_app.GetPhysicTime(), 0u);
    EXPECT_EQ(m_app.GetFrameCount(), 0u);
    EXPECT_EQ(m_app.GetClock()->GetTimeSource(), m_app.GetTimeSource());
}

// Installing a log deletes the default one, so clearing the installed log later leaves none. The
// output follows each change. Installed logs stay the caller's property: these are locals and must
// be uninstalled before they go out of scope.
TEST_F(AppTest, InstalledLogReplacesTheDefaultLogForGood)
{
    Sdk::CLog log;
    m_app.SetLog(&log);
    EXPECT_EQ(m_app.GetLog(), &log);
    EXPECT_EQ(m_app.GetOutput()->GetLog(), &log);
    m_app.SetLog(nullptr);
    EXPECT_EQ(m_app.GetLog(), nullptr) << "the default log was deleted when the log was installed";
    EXPECT_EQ(m_app.GetOutput()->GetLog(), nullptr);

    Sdk::CLog netLog;
    m_app.SetNetLog(&netLog);
    EXPECT_EQ(m_app.GetNetLog(), &netLog);
    m_app.SetNetLog(nullptr);
    EXPECT_EQ(m_app.GetNetLog(), nullptr);
}

// The run's own lines go to the application's log even when the network's
// files-only log wrote last (and so is the current log); without an
// application they go to the current log.
TEST_F(AppTest, TheRunsLinesGoToTheAppLogWhateverLogWroteLast)
{
    ::Test::CCaptureLog kMain;
    ::Test::CCaptureLog kNet;
    m_app.SetLog(&kMain.m_log);
    m_app.SetNetLog(&kNet.m_log);
    // The application never keeps the test's logs, whatever fails.
    const std::unique_ptr<CTestApp, void (*)(CTestApp*)> pUninstall(&m_app,
                                                                    [](CTestApp* pApp)
                                                                    {
                                                                        // The guard is declared after both logs, so it runs
                                                                        // before they are destroyed, also when an ASSERT
                                                                        // returns early.
                                                                        pApp->SetLog(nullptr);
                                                                        pApp->SetNetLog(nullptr);
                                                                    });
    Sdk::CLog::Printf(m_app.GetNetLog(), "a packet");
    // Printing to the network log made it the current log; the next line must still reach the
    // application log.
    ASSERT_EQ(Sdk::CLog::GetCurrent(), &kNet.m_log);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD line: a kill");
    ASSERT_EQ(kMain.Count(), 1u);
    EXPECT_EQ(kMain.Last().m_strText, "Match HUD line: a kill\n");
    // Still one line, the packet: the second line did not go to the network log as well.
    EXPECT_EQ(kNet.Count(), 1u);
}

TEST(AppLogOrCurrent, WithoutAnApplicationTheCurrentLogTakesTheLines)
{
    ::Test::CCaptureLog kCapture;
    ASSERT_EQ(Sdk::GetAppLog(), nullptr);
    EXPECT_EQ(Sdk::GetAppLogOrCurrent(), &kCapture.m_log);
}

// Unlike a log, an installed file system belongs to the application, so it is allocated with new
// and not deleted here. Installing the same pointer again must not delete it, and null is ignored.
TEST_F(AppTest, InstalledFileSystemIsOwnedAndReplacesTheCurrentOne)
{
    auto* pFileSystem = new Sdk::CFileSystem();
    ASSERT_TRUE(pFileSystem->Init());
    m_app.SetFileSystem(pFileSystem);
    EXPECT_EQ(m_app.GetFileSystem(), pFileSystem);
    m_app.SetFileSystem(nullptr);
    EXPECT_EQ(m_app.GetFileSystem(), pFileSystem) << "null changes nothing";
    m_app.SetFileSystem(pFileSystem);
    EXPECT_EQ(m_app.GetFileSystem(), pFileSystem);
    // Release deletes it (the sanitizer build shows a leak or a double delete).
}

// Passing the default log back in must not count as a replacement, which would delete it. Because
// it still exists, a later null leaves it in place.
TEST_F(AppTest, DefaultLogReinstalledChangesNothing)
{
    Sdk::CLog* pDefault = m_app.GetLog();
    m_app.SetLog(pDefault);
    m_app.SetLog(nullptr);
    EXPECT_EQ(m_app.GetLog(), pDefault);
}

// CTestApp declares no descriptor of its own, so the chain starts at CGame.
TEST(GameTest, DescriptorsNameTheLayers)
{
    CTestApp app;
    EXPECT_EQ(app.GetName(), "Game");
    const Sdk::CClassDesc* pDesc = app.GetClassDesc();
    EXPECT_EQ(pDesc->ToString(), "CGame->CApp->CBaseApp->CBaseApp");
    EXPECT_TRUE(pDesc->IsKindOf<Sdk::CApp>());
    EXPECT_TRUE(pDesc->IsKindOf<Sdk::CBaseApp>());
}

// The argument sets the type of the "App" heap only; the "Any" heap is a pool heap here. Release
// must also clear the memory report log, since the log it points to goes away.
TEST(AppCmdLineTest, CommandLineChoosesTheApplicationHeap)
{
    CTestApp app("heap_size_check");
    ASSERT_TRUE(app.Init());
    ASSERT_NE(app.GetCmdLine(), nullptr);
    EXPECT_EQ(app.GetCmdLine()->GetHeapArg().GetValue(), "heap_size_check");
    Sdk::Mem::CHeap* pCurrent = Sdk::Mem::GetCurrentHeap();
    ASSERT_NE(pCurrent, nullptr);
    EXPECT_STREQ(pCurrent->GetName(), "App") << "the application heap is current";
    EXPECT_NE(dynamic_cast<Sdk::Mem::CHeapSizeCheck*>(pCurrent), nullptr);
    EXPECT_EQ(pCurrent->GetSize(), static_cast<int>(app.GetAppHeapSize()));
    ASSERT_NE(Sdk::Mem::GetAnyHeap(), nullptr);
    EXPECT_STREQ(Sdk::Mem::GetAnyHeap()->GetName(), "Any");
    EXPECT_NE(dynamic_cast<Sdk::Mem::CHeapPool*>(Sdk::Mem::GetAnyHeap()), nullptr);
    EXPECT_EQ(Sdk::Mem::GetReportLog(), app.GetLog()) << "memory reports go to the application log";
    app.Release();
    EXPECT_EQ(app.GetCmdLine(), nullptr);
    EXPECT_EQ(Sdk::Mem::GetReportLog(), nullptr);
}

TEST(AppCmdLineTest, RejectedCommandLineWarnsWithTheUsageAndFailsInit)
{
    // Created before Init so that the warning, raised while Init is still running, reaches this
    // output.
    CKeepingOutput output;
    CTestApp app("-?");
    EXPECT_FALSE(app.Init());
    ASSERT_EQ(output.m_lLines.size(), 1u);
    EXPECT_NE(output.m_lLines[0].find("Warning"), std::string::npos);
    EXPECT_NE(output.m_lLines[0].find("heap"), std::string::npos) << output.m_lLines[0];
    EXPECT_EQ(app.GetLog(), nullptr) << "Init stopped before the logs";
    // Release must also cope with an Init that stopped halfway, when some services exist and
    // others do not.
    app.Release();
    EXPECT_EQ(app.GetSystem(), nullptr);
}

// 125 ms owes two steps, to 50 and 100, so the life-time clock shows 100 ms and not the 125 ms
// that were measured.
TEST(GameLifeTimeTest, LifeTimeClockFollowsTheFixedSteps)
{
    CTestApp app;
    app.m_bWithLifeTime = true;
    ASSERT_TRUE(app.Init());
    ASSERT_NE(app.GetLifeTime(), nullptr);
    Sdk::CTimeSourceQueue queue;
    app.UseQueue(queue);
    queue.Push(0.125f);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(app.GetPhysicTime(), 100u);
    EXPECT_EQ(app.GetLifeTime()->GetTotalMs(), 100);
    // The queue is a local declared after the application and is destroyed first, so Release comes
    // while it still exists.
    app.Release();
    EXPECT_EQ(app.GetLifeTime(), nullptr);
}

// Without the override's flag, Init creates no life-time clock; one created by hand starts paused.
TEST(GameLifeTimeTest, KitGameHasNoLifeTimeClock)
{
    CTestApp app;
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(app.GetLifeTime(), nullptr);
    ASSERT_TRUE(app.CreateLifeTime());
    EXPECT_TRUE(app.GetLifeTime()->IsPaused()) << "created paused";
    app.Release();
}
