/*
 * Runs the main loop on a subclass that logs each call it gets, then compares the log with the
 * expected order for several scripted passes. The log is filled by Run alone, so a changed order,
 * a skipped Release or an extra Step shows up as a different list. A second test reads the answers
 * the base class gives when nothing is overridden.
 */
#include "Sdk/Main/BaseApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The loop skeleton with scripted answers: Init answers from a list (one per
// pass), Step answers true a given number of times per pass, WantsRestart
// answers true for a given number of passes.
class CScriptedApp : public Sdk::CBaseApp
{
public:
    bool Init() override
    {
        // Passes beyond the end of the list answer true, so a case only has to list the passes it
        // cares about.
        const bool bResult = m_iPass < static_cast<int>(m_lInitResults.size()) ? m_lInitResults[m_iPass] : true;
        m_lCalls.push_back(bResult ? "Init" : "Init failed");
        m_iStepsLeft = m_iStepsPerPass;
        return bResult;
    }
    bool Step() override
    {
        m_lCalls.push_back("Step");
        // With two steps per pass this answers true, true, false, so three Step entries are
        // logged.
        return m_iStepsLeft-- > 0;
    }
    void Release() override
    {
        m_lCalls.push_back("Release");
        ++m_iPass;
    }
    // Counts on Release having run first: with one restart the first pass asks 1 <= 1 and goes on,
    // the second asks 2 <= 1 and ends. Asked before Release, m_iPass would still be 0 and even a
    // case without restarts would run again.
    bool WantsRestart() override { return m_iPass <= m_iRestarts; }
    int OnExit() override
    {
        m_lCalls.push_back("OnExit");
        return 42;
    }

    std::vector<bool> m_lInitResults;
    int m_iStepsPerPass = 0;
    int m_iRestarts = 0;
    std::vector<std::string> m_lCalls;

private:
    int m_iPass = 0;
    int m_iStepsLeft = 0;
};
} // namespace

TEST(BaseAppTest, MainLoopRunsInitStepsAndReleaseInOrder)
{
    struct CCase
    {
        const char* m_szName;
        std::vector<bool> m_lInitResults;
        int m_iStepsPerPass;
        int m_iRestarts;
        std::vector<std::string> m_lExpected;
    };
    const CCase CASES[] = {
        {"frames until Step answers false", {true}, 2, 0, {"Init", "Step", "Step", "Step", "Release", "OnExit"}},
        {"failed Init still releases", {false}, 2, 0, {"Init failed", "Release", "OnExit"}},
        {"restart runs a full new pass",
         {true, true},
         0,
         1,
         {"Init", "Step", "Release", "Init", "Step", "Release", "OnExit"}},
        {"a failed pass may restart",
         {false, true},
         0,
         1,
         {"Init failed", "Release", "Init", "Step", "Release", "OnExit"}},
    };
    for (const CCase& loopCase : CASES)
    {
        SCOPED_TRACE(loopCase.m_szName);
        CScriptedApp app;
        app.m_lInitResults = loopCase.m_lInitResults;
        app.m_iStepsPerPass = loopCase.m_iStepsPerPass;
        app.m_iRestarts = loopCase.m_iRestarts;
        EXPECT_EQ(app.Run(true, nullptr, nullptr, "-window -debug", 1, 0), 42) << "Run answers OnExit";
        EXPECT_EQ(app.m_lCalls, loopCase.m_lExpected);
        EXPECT_EQ(app.GetCommandLine(), "-window -debug");
    }
}

TEST(BaseAppTest, KitDefaultsAnswerOnePassAndNameTheApplication)
{
    Sdk::CBaseApp app;
    EXPECT_EQ(app.GetName(), "App");
    EXPECT_TRUE(app.Init());
    EXPECT_TRUE(app.Step());
    EXPECT_FALSE(app.WantsRestart());
    EXPECT_TRUE(app.Resize(10, 10));
    EXPECT_EQ(Sdk::CBaseApp::GetInstance(), &app);
    app.SetArgs(false, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(app.GetCommandLine(), "");
}
