/*
 * Starts the test game with Lua scripts in the data and user folders, or with a gamma setting, and
 * judges the result by the log or by the display's ramp. The script tests write the files before a
 * start, since they run during Init(), and read the log after the game is gone. The gamma tests
 * share one display with each other, so they put the gamma back to 0 between their runs.
 */
#include "GameTestSupport.h"

#include "Platform/Win32/Gamma.h"
#include "Sdk/Main/DisplayGamma.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

namespace
{
// Creates the folder when needed, as in a first run the scripts' folder may not exist. The
// temporary stream closes the file before the function returns.
void WriteScript(const std::filesystem::path& kFolder, const std::string& strName, const std::string& strText)
{
    std::filesystem::create_directories(kFolder);
    std::ofstream(kFolder / strName) << strText;
}

// Finds the first line equal to the whole text, not one that merely contains it. The result is -1
// when there is none, so "at least 0" means logged and two results can be compared for order.
std::ptrdiff_t IndexOf(const std::vector<std::string>& vstrLines, const std::string& strLine)
{
    const auto it = std::find(vstrLines.begin(), vstrLines.end(), strLine);
    return it == vstrLines.end() ? -1 : it - vstrLines.begin();
}

// The data folder's scripts and the player's own, which the start-up keeps
// only when they declare both of the default entry points: a first run makes
// the user folder, the test then writes the player's script and starts again.
class GameScripts : public testing::Test
{
protected:
    // Must stay declared before m_folder, whose initializer takes its address: members are built
    // in the order of their declaration.
    const std::string m_strConfig = ConfigWith("");
    CWorkFolder m_folder{&m_strConfig};

    std::filesystem::path DataScripts() const { return m_folder.DataFolder() / "Scripts"; }
    std::filesystem::path UserScripts() const { return m_folder.UserFolder() / "Scripts"; }

    // The inner block destroys the game before the log is read, so the lines include whatever its
    // release and destruction write.
    std::vector<std::string> Run()
    {
        {
            CTestGame game;
            EXPECT_TRUE(game.Init());
            game.Release();
        }
        return m_folder.LogLines();
    }
};

TEST_F(GameScripts, PreInitRunsDataThenUserAndPostInitRunsInItsSystem)
{
    WriteScript(
        DataScripts(), "Init.lua",
        "function PreInit()\n  Log(\"data pre \" .. string.format(\"%.5f\", Pi))\n  Set(\"Greeting\", \"hello\")\nend\n"
        "function PostInit()\n  Log(\"data post\")\nend\n");
    Run();
    WriteScript(UserScripts(), "Init.lua",
                "function PreInit()\n  Log(\"user pre \" .. Get(\"Greeting\"))\nend\nfunction PostInit()\nend\n");
    // The second start is the one that finds the player's script; the lines returned by the first
    // are dropped.
    const std::vector<std::string> vstrLines = Run();
    const std::ptrdiff_t iDataPre = IndexOf(vstrLines, "data pre 3.14159");
    const std::ptrdiff_t iUserPre = IndexOf(vstrLines, "user pre hello");
    const std::ptrdiff_t iPostSystem = IndexOf(vstrLines, "Init Post-init script");
    const std::ptrdiff_t iPost = IndexOf(vstrLines, "data post");
    ASSERT_GE(iDataPre, 0);
    EXPECT_GT(iUserPre, iDataPre) << "the user's script sees what the data script set";
    EXPECT_GT(iPostSystem, iUserPre);
    EXPECT_GT(iPost, iPostSystem);
    EXPECT_GE(IndexOf(vstrLines, "Run script : PostInit"), 0);
}

// The data script declares "PreInit ()" with a blank, which does not count as a declaration and is
// passed over quietly. Its PostInit is declared exactly and raises an error, which keeps the
// user's PostInit from running while the remaining systems still open.
TEST_F(GameScripts, OnlyTheExactDeclarationRunsAndAFailureStopsTheUserScriptButNotTheStartUp)
{
    WriteScript(DataScripts(), "Init.lua",
                "function PreInit ()\n  Log(\"blank before the parentheses\")\nend\n"
                "function PostInit()\n  error(\"broken\")\nend\n");
    Run();
    WriteScript(UserScripts(), "Init.lua",
                "function PreInit()\n  Log(\"user pre\")\nend\nfunction PostInit()\n  Log(\"user post\")\nend\n");
    const std::vector<std::string> vstrLines = Run();
    EXPECT_EQ(IndexOf(vstrLines, "blank before the parentheses"), -1);
    EXPECT_GE(IndexOf(vstrLines, "user pre"), 0) << "a data script without the declaration is no failure";
    EXPECT_EQ(IndexOf(vstrLines, "user post"), -1) << "the data script failed first";
    EXPECT_TRUE(std::any_of(vstrLines.begin(), vstrLines.end(),
                            [](const std::string& strLine) { return strLine.find("broken") != std::string::npos; }));
    EXPECT_GE(IndexOf(vstrLines, "Init Timing : Ok"), 0) << "the start-up went on";
}

TEST_F(GameScripts, TheStartUpHandsTheAnimationLogSwitchToTheRenderersAnimationManager)
{
    // On comes before off, in the same folder, so the second pass also shows that the earlier
    // run's setting does not linger.
    for (const bool bOn : {true, false})
    {
        // The switch is handed over as the number 1 or 0, not as a Lua boolean.
        WriteScript(DataScripts(), "Init.lua",
                    std::string("function PreInit()\n  Set(\"NetLogPlayAnim\", ") + (bOn ? "1" : "0") +
                        ")\nend\nfunction PostInit()\nend\n");
        CTestGame game;
        ASSERT_TRUE(game.Init());
        ASSERT_NE(game.GetRenderer(), nullptr);
        ASSERT_NE(game.GetRenderer()->GetAnimManager(), nullptr);
        EXPECT_EQ(game.GetRenderer()->GetAnimManager()->GetLogFlag(), bOn);
        game.Release();
    }
}

TEST_F(GameScripts, TheDebugVariableSwitchesTheDebugFlagThroughItsLeadingInteger)
{
    CTestGame game;
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.GetGameScript(), nullptr);
    EXPECT_FALSE(game.IsDebug());
    struct CCase
    {
        const char* szValue;
        bool bDebug;
    };
    // The order makes the flag change at every case: on, off, on, off. "7" shows that a number
    // other than 1 switches it on, and "true" has no leading integer, so it counts as 0.
    for (const CCase& c : {CCase{"1", true}, CCase{"0", false}, CCase{"7", true}, CCase{"true", false}})
    {
        Sdk::CAny value;
        value.SetFromString(c.szValue);
        game.GetGameScript()->SetVariable("debug", value);
        EXPECT_EQ(game.IsDebug(), c.bDebug) << c.szValue;
    }
    game.Release();
}

// The display's ramp as last set, at the middle level.
Platform::Win32::WORD MiddleOfRamp()
{
    namespace W = Platform::Win32;
    W::GAMMARAMP ramp{};
    W::HDC hScreen = W::GetDC(nullptr);
    W::GetDeviceGammaRamp(hScreen, &ramp);
    W::ReleaseDC(nullptr, hScreen);
    return ramp.green[128];
}

TEST(GameGamma, TheConfigurationGammaDarkensTheDisplayAndNoneLeavesItAlone)
{
    // In an identity ramp level i holds i * 257, which takes 255 to 65535; the middle level 128
    // therefore holds 32896.
    const Platform::Win32::WORD uiIdentity = 128 * 257;
    {
        const std::string strConfig = ConfigWith("<WindowProperties><Gamma>0.5</Gamma></WindowProperties>");
        CWorkFolder folder(&strConfig);
        CTestGame game;
        ASSERT_TRUE(game.Init());
        EXPECT_FLOAT_EQ(game.GetDisplayGamma(), 0.5f);
        // Gamma 0.5 squares the level: 128/255 is about 0.502, its square about 0.252, and times
        // 65535 that is about 16512, half of the identity's 32896. The tolerance of 1 leaves room
        // for rounding.
        EXPECT_NEAR(MiddleOfRamp(), 65535.0 * (128.0 / 255.0) * (128.0 / 255.0), 1.0);
        game.Release();
    }
    // Brings the identity back, so that the next block starts from an untouched ramp and a
    // leftover of 0.5 cannot mislead it.
    Sdk::SetDisplayGamma(0.0f);
    EXPECT_EQ(MiddleOfRamp(), uiIdentity);
    {
        const std::string strConfig = ConfigWith("<WindowProperties><Gamma>0</Gamma></WindowProperties>");
        CWorkFolder folder(&strConfig);
        CTestGame game;
        ASSERT_TRUE(game.Init());
        EXPECT_FLOAT_EQ(game.GetDisplayGamma(), 0.0f);
        EXPECT_EQ(MiddleOfRamp(), uiIdentity);
        game.Release();
    }
}

// The display gets its own ramp back at the end of every run: a normal one, a
// start-up that failed after the gamma was set, and a run ended by its third
// caught exception.
TEST(GameGamma, TheDisplayGetsItsRampBackHoweverTheRunEnded)
{
    const Platform::Win32::WORD uiIdentity = 128 * 257;
    struct CCase
    {
        const char* szName;
        // An empty name means that no system is made to fail.
        const char* szFailingSystem;
        int iThrowingFrames;
    };
    for (const CCase& c :
         {CCase{"normal end", "", 0}, CCase{"failed start-up", "Sound", 0}, CCase{"third exception", "", 3}})
    {
        const std::string strConfig = ConfigWith("<WindowProperties><Gamma>0.5</Gamma></WindowProperties>");
        CWorkFolder folder(&strConfig);
        CTestGame game;
        game.m_strFailingSystem = c.szFailingSystem;
        const bool bStarted = game.Init();
        // The start must succeed exactly when no failing system was named.
        EXPECT_EQ(bStarted, c.szFailingSystem[0] == '\0') << c.szName;
        // Checked for the failed start-up as well: if the gamma had never been set, finding the
        // identity after Release() would prove nothing.
        EXPECT_NE(MiddleOfRamp(), uiIdentity) << c.szName << ": the gamma was set";
        game.m_iThrowingFrames = c.iThrowingFrames;
        // A failed start-up runs no frames; otherwise one step is made for each frame that is to
        // throw.
        for (int i = 0; bStarted && i < c.iThrowingFrames; ++i)
            game.Step();
        game.Release();
        EXPECT_EQ(MiddleOfRamp(), uiIdentity) << c.szName;
        // Resets the process-wide gamma, so a case that did not restore it cannot spoil the next
        // one.
        Sdk::SetDisplayGamma(0.0f);
    }
}
} // namespace
