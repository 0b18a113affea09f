#include "GuiActorFixture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Sdk/Common/AssertCapture.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Debug/ActorDebug.h"
#include "Thalk/Game/Actors/Debug/DebugActorHost.h"
#include "Thalk/Game/Actors/Debug/DebugInfos.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using GuiActorTest::CGuiActorTest;
using Thalk::CActorGui;
using Thalk::CDebugInfos;
using Thalk::CNetDebugInfo;

std::vector<std::string> LinesOf(const Thalk::CBoundedTextList& kList)
{
    return kList.GetLines();
}

// The game as the debug actor sees it: a time scale, a scene, a folder and
// a network snapshot the test sets.
class CTestDebugHost : public Thalk::CDebugActorHost
{
public:
    // Registers itself as the global debug host for its whole lifetime. As a fixture member it is
    // built before SetUp() and destroyed after TearDown(), so pages and actor find it at start and
    // at stop.
    CTestDebugHost() { Thalk::SetDebugActorHost(this); }
    ~CTestDebugHost() override { Thalk::SetDebugActorHost(nullptr); }

    bool ActivateInputContext(const std::string& strName) override
    {
        // Switches are logged in order, "+" for on and "-" for off, so a test can compare the
        // whole sequence and not just the final state.
        m_vstrSwitches.push_back("+" + strName);
        return true;
    }
    bool DeactivateInputContext(const std::string& strName) override
    {
        m_vstrSwitches.push_back("-" + strName);
        return true;
    }
    // Only channel 0 is kept. Other channels read 1.0 and writes to them are dropped, so a speed
    // key using another channel would leave m_fTimeScale unchanged and fail its test.
    float GetTimeScale(std::size_t uiChannel) const override { return uiChannel == 0 ? m_fTimeScale : 1.0f; }
    void SetTimeScale(float fScale, std::size_t uiChannel) override
    {
        if (uiChannel == 0)
            m_fTimeScale = fScale;
    }
    bool GetScriptBool(const std::string& strName, bool bDefault) const override
    {
        return strName == "CamDebug" ? m_bCamDebug : bDefault;
    }
    void ToggleDebugLines() override { ++m_iDebugLineToggles; }
    NiNode* GetSceneRoot() const override { return m_spScene; }
    std::string GetUserFolder() const override { return m_strUserFolder; }
    // The interface is const but hands out a generator that callers advance, hence the cast. Draws
    // made through it change m_random itself, which the Desync test relies on.
    Sdk::CRandomMT* GetSyncRandom() const override { return const_cast<Sdk::CRandomMT*>(&m_random); }
    bool GetNetDebugInfo(CNetDebugInfo& kInfo) const override
    {
        // The snapshot is copied even when there is no network; only the return value tells the
        // caller whether to use it.
        kInfo = m_netInfo;
        return m_bNetwork;
    }
    void SetMinPing(int iMilliseconds) override { m_viMinPings.push_back(iMilliseconds); }

    float m_fTimeScale = 1.0f;
    bool m_bCamDebug = false;
    int m_iDebugLineToggles = 0;
    NiNodePtr m_spScene;
    std::string m_strUserFolder;
    Sdk::CRandomMT m_random{1234};
    CNetDebugInfo m_netInfo;
    bool m_bNetwork = true;
    std::vector<std::string> m_vstrSwitches;
    std::vector<int> m_viMinPings;
};

// Runs the pages without a debug actor, so the tests alone decide when time passes through
// Update().
class DebugPagesTest : public CGuiActorTest
{
protected:
    void SetUp() override
    {
        CGuiActorTest::SetUp();
        m_host.m_netInfo.bHost = true;
        m_host.m_netInfo.uiTurn = 42;
        // Ids 1 and 3 leave a gap at 2, which gives the player page a case with no such player.
        // The fields are id, name, last ping, average ping and statistics text.
        m_host.m_netInfo.vPlayers = {{1, "Ana", 30, 35, "sent 10"}, {3, "Bo", 80, 90, "sent 3"}};
        m_host.m_netInfo.vLagging = {{"Bo", 2}};
        m_pPages = std::make_unique<CDebugInfos>([this] { return m_pGui; }, [this](CNetDebugInfo& kInfo)
                                                 { return m_host.GetNetDebugInfo(kInfo); });
    }

    void TearDown() override
    {
        // The pages hold lambdas that read m_pGui and m_host through this fixture, so they go
        // before the base class tears down.
        m_pPages.reset();
        CGuiActorTest::TearDown();
    }

    std::string History() const
    {
        // Drops one trailing line feed, the one the CEGUI box keeps at the end, so that expected
        // texts can be written without it.
        std::string strText = TextOf(CActorGui::CONSOLE_HISTORY);
        if (!strText.empty() && strText.back() == '\n')
            strText.pop_back();
        return strText;
    }

    CTestDebugHost m_host;
    std::unique_ptr<CDebugInfos> m_pPages;
};

// The index runs round twelve positions, -1 for no page and 0 to 10 for the pages. The cases agree
// with (index + 1 + step) modulo 12, minus 1, taken as non-negative: 9 by +2 gives 12, so 0, so
// -1; 1 by -3 gives -1, so 11, so 10.
TEST_F(DebugPagesTest, StepsThroughElevenPagesAndNone)
{
    struct CCase
    {
        int iStart;
        int iStep;
        int iExpected;
    };
    const CCase aCases[] = {
        {-1, +1, 0}, {-1, -1, 10}, {0, +1, 1},    {10, +1, -1},  {0, -1, -1}, {5, +3, 8},
        {9, +2, -1}, {1, -3, 10},  {-1, +11, 10}, {-1, +12, -1}, {3, 0, 3},
    };
    for (const CCase& kCase : aCases)
    {
        m_pPages->SetCurrentPage(kCase.iStart);
        m_pPages->ChangePage(kCase.iStep);
        EXPECT_EQ(m_pPages->GetCurrentIndex(), kCase.iExpected) << kCase.iStart << " by " << kCase.iStep;
        EXPECT_EQ(m_pPages->GetCurrentPage() == nullptr, kCase.iExpected == CDebugInfos::NO_PAGE);
    }
}

TEST_F(DebugPagesTest, APageReplacesTheConsoleOutputUntilNoPageShowsItAgain)
{
    m_pGui->ToggleConsole();
    m_pGui->Print("own line");
    m_pPages->ChangePage(+1);
    // The page hides the console's own output at once, but it is still empty because no refresh
    // has run yet.
    EXPECT_EQ(History(), "");
    m_pPages->Update(501);
    const std::vector<std::string> vPage = LinesOf(m_pPages->GetPage(0));
    ASSERT_FALSE(vPage.empty());
    EXPECT_EQ(vPage[0], "Connected players: ");
    // Joining with line feeds turns a final empty line into a trailing feed. History() removes one
    // such feed, so the expected text must lose one too.
    std::string strPage;
    for (size_t ui = 0; ui < vPage.size(); ++ui)
        strPage += (ui ? "\n" : "") + vPage[ui];
    // The page ends with an empty line, the line feed CEGUI's box keeps at the end.
    ASSERT_EQ(strPage.back(), '\n');
    strPage.pop_back();
    EXPECT_EQ(History(), strPage);
    // Past the last page the console's own output is back.
    m_pPages->SetCurrentPage(10);
    m_pPages->ChangePage(+1);
    EXPECT_EQ(History(), "own line");
}

TEST_F(DebugPagesTest, PagesRefreshAtMostEveryFiveHundredMilliseconds)
{
    m_pPages->ChangePage(+1);
    m_pPages->Update(500);
    EXPECT_TRUE(m_pPages->GetPage(0).IsEmpty());
    m_pPages->Update(1);
    const std::vector<std::string> vFirst = LinesOf(m_pPages->GetPage(0));
    EXPECT_FALSE(vFirst.empty());
    m_host.m_netInfo.uiTurn = 43;
    // The first refresh came at 501 ms, and the 1 ms above 500 has to carry over: 1 + 24 * 20 =
    // 481 keeps the old text, while one more step makes 501 and refreshes it. A timer set back to
    // 0 would stand at 500, which was not enough above.
    for (int i = 0; i < 24; ++i)
        m_pPages->Update(20);
    EXPECT_EQ(LinesOf(m_pPages->GetPage(0)), vFirst);
    m_pPages->Update(20);
    EXPECT_NE(LinesOf(m_pPages->GetPage(0)), vFirst);
    // Without a network the page keeps what it showed.
    m_host.m_bNetwork = false;
    m_host.m_netInfo.uiTurn = 44;
    m_pPages->Update(501);
    EXPECT_NE(LinesOf(m_pPages->GetPage(0)), vFirst);
}

TEST_F(DebugPagesTest, TheNetworkAndPlayerPagesReadTheSnapshot)
{
    Thalk::CBoundedTextList kPage;
    // Filling is static and takes the snapshot directly, so the layout is checked without timer or
    // GUI. The lagging line numbers Bo 1, although his player id is 3.
    CDebugInfos::FillNetworkPage(kPage, m_host.m_netInfo);
    const std::vector<std::string> vNetwork = LinesOf(kPage);
    const std::vector<std::string> vExpected = {
        "Connected players: ",
        " - (1) Ana",
        " - (3) Bo",
        "",
        "NetManager infos: ",
        " - IsHost             : True",
        " - IsSync             : False",
        " - DurationTurn       : 0",
        " - DurationResend     : 0",
        " - LostPacketsRate    : 0",
        " - UsePacketReliable  : False",
        " - Turn number        : 42",
        " - Turn Sent          : 0",
        " - Turn Time          : 0",
        " - Turn Lag           : 0",
        " - Net msg per sec    : 0",
        " - Resend counter     : 0",
        "",
        "Lagging counter: ",
        " - Player (1) Bo -> 2",
        "",
    };
    EXPECT_EQ(vNetwork, vExpected);
    struct CCase
    {
        int iPlayer;
        std::vector<std::string> vLines;
    };
    // The literals are split before the digits because a hex escape takes in every hex digit that
    // follows it. Players 2 and 10 are not in the snapshot and get just the title and an empty
    // line.
    const CCase aCases[] = {
        {1,
         {"Net debug du player n\xC2\xB0"
          "1",
          "", "Login      : Ana", "Last ping  : 30", "Avg  ping  : 35", "Statistics : ", "sent 10"}},
        {2,
         {"Net debug du player n\xC2\xB0"
          "2",
          ""}},
        {10,
         {"Net debug du player n\xC2\xB0"
          "10",
          ""}},
    };
    for (const CCase& kCase : aCases)
    {
        // A line put in beforehand shows that filling replaces the page's content instead of
        // appending to it.
        kPage.AddLine("left over");
        CDebugInfos::FillPlayerPage(kPage, kCase.iPlayer, m_host.m_netInfo);
        EXPECT_EQ(LinesOf(kPage), kCase.vLines) << kCase.iPlayer;
    }
}

class DebugActorTest : public CGuiActorTest
{
protected:
    void SetUp() override
    {
        CGuiActorTest::SetUp();
        m_host.m_strUserFolder = (m_dir / "User").string();
        // The folder has to exist before a scene dump, which fails when it cannot create its file
        // there.
        std::filesystem::create_directories(m_host.m_strUserFolder);
    }

    void TearDown() override
    {
        StopDebugActor();
        CGuiActorTest::TearDown();
    }

    void StartDebugActor()
    {
        const Thalk::CActorDebugInit kInit(m_pActorSettings.get());
        // Actors in these tests are created and released between SetStepping(true) and
        // SetStepping(false); keep the calls paired.
        m_game.SetStepping(true);
        m_pDebug = m_game.CreateActor<Thalk::CActorDebug>(&kInit, m_pRoot);
        m_game.SetStepping(false);
        ASSERT_NE(m_pDebug, nullptr);
    }

    void StopDebugActor()
    {
        // The null check lets a test stop the actor itself and TearDown() call this again without
        // a second release.
        if (m_pDebug)
        {
            m_game.SetStepping(true);
            m_pRoot->ReleaseChild(m_pDebug, true);
            m_game.SetStepping(false);
            m_pDebug = nullptr;
        }
    }

    // Fires a command as its key would, but only if the actor registered it. The check comes
    // first, so an absent command gives false and its signal is never looked up.
    bool Fire(const std::string& strCommand)
    {
        if (m_pDebug->GetKeyActions()->GetNames().count(strCommand) == 0)
            return false;
        (*Sdk::CInputCommandManager::GetInstance()->FindSignal(strCommand))(nullptr);
        return true;
    }

    CTestDebugHost m_host;
    Thalk::CActorDebug* m_pDebug = nullptr;
};

TEST_F(DebugActorTest, SpeedKeysDoubleAndHalveTheGameSpeedWithinTheirLimits)
{
    struct CCase
    {
        const char* szCommand;
        float fStart;
        float fExpected;
    };
    const CCase aCases[] = {
        {"IncSpeed", 1.0f, 2.0f}, {"IncSpeed", 8.0f, 16.0f},    {"IncSpeed", 16.0f, 16.0f},
        {"DecSpeed", 1.0f, 0.5f}, {"DecSpeed", 0.002f, 0.001f}, {"DecSpeed", 0.001f, 0.001f},
    };
    // The flag is set before the actor starts, and changing it below goes with a restart, since
    // Fire() looks at the key actions of the running actor.
    m_host.m_bCamDebug = true;
    StartDebugActor();
    for (const CCase& kCase : aCases)
    {
        m_host.m_fTimeScale = kCase.fStart;
        ASSERT_TRUE(Fire(kCase.szCommand));
        EXPECT_FLOAT_EQ(m_host.m_fTimeScale, kCase.fExpected) << kCase.szCommand << " from " << kCase.fStart;
    }
    StopDebugActor();
    // Without "CamDebug" the speed keys are not there.
    m_host.m_bCamDebug = false;
    StartDebugActor();
    m_host.m_fTimeScale = 1.0f;
    EXPECT_FALSE(Fire("IncSpeed"));
    EXPECT_FALSE(Fire("DecSpeed"));
    EXPECT_TRUE(Fire("ToggleDebugLines"));
    EXPECT_EQ(m_host.m_iDebugLineToggles, 1);
}

TEST_F(DebugActorTest, ThePageKeysStepThePagesAndTheDebugContextFollowsTheActor)
{
    StartDebugActor();
    EXPECT_EQ(m_host.m_vstrSwitches, std::vector<std::string>{"+Debug"});
    ASSERT_TRUE(Fire("PrevDebugInfos"));
    EXPECT_EQ(m_pDebug->GetDebugInfos()->GetCurrentIndex(), 10);
    ASSERT_TRUE(Fire("NextDebugInfos"));
    EXPECT_EQ(m_pDebug->GetDebugInfos()->GetCurrentIndex(), -1);
    StopDebugActor();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(m_host.m_vstrSwitches, (std::vector<std::string>{"+Debug", "-Debug"}));
}

TEST_F(DebugActorTest, ScriptFunctionsConsumeTheirArgumentsAndDesyncDrawsOnce)
{
    StartDebugActor();
    // Numbers lose their fraction towards zero, so 3.7 gives 3 and -2.5 gives -2, not -3. Armor
    // with a single argument returns nothing, which the script sees as nil.
    ASSERT_TRUE(m_script.RunString("armor = SetArmor(3.7, 1) changed = ChangeArmor(-2.5, 0) single = Armor(5)"));
    ASSERT_TRUE(m_script.RunString("assert(armor == 3 and changed == -2 and single == nil)"));
    ASSERT_TRUE(m_script.RunString("SelArmor(4)"));
    // The same seed as the host's generator, one draw ahead: Desync's draw.
    Sdk::CRandomMT kCopy(1234);
    ASSERT_TRUE(m_script.RunString("Desync()"));
    int iDiscarded = 0;
    // The copy throws away one draw to match the one Desync made. The next values then agree only
    // if both generators stand at the same position.
    kCopy.NextInt(iDiscarded);
    int iAfterCopy = 0;
    int iAfterHost = 0;
    kCopy.NextInt(iAfterCopy);
    m_host.m_random.NextInt(iAfterHost);
    EXPECT_EQ(iAfterHost, iAfterCopy);
    // Without a profiler the profiling functions do nothing.
    EXPECT_TRUE(m_script.RunString("ProfileReset() ProfileLog()"));
    // The simulated ping in whole milliseconds, never below 0.
    ASSERT_TRUE(m_script.RunString("NetSetMinPing(120.9) NetSetMinPing(-40) NetSetMinPing(0.5) NetSetMinPing(1e300)"));
    // Fractions are cut, so 120.9 gives 120 and 0.5 gives 0; -40 is raised to 0, and 1e300, far
    // beyond an int, is held at INT_MAX.
    EXPECT_EQ(m_host.m_viMinPings, (std::vector<int>{120, 0, 0, INT_MAX}));
}

TEST_F(DebugActorTest, TheSceneDumpGoesToTheUserFolderAndLeavesTheSceneAsItWas)
{
    StartDebugActor();
    // The host has no scene yet, so there is nothing to dump and the call reports failure.
    EXPECT_FALSE(m_pDebug->DumpSceneGraph());
    m_host.m_spScene = new NiNode();
    m_host.m_spScene->AttachChild(new NiNode());
    // Taken after the child is attached, so that any reference the dump adds to the root and does
    // not give back shows up as a difference.
    const unsigned int uiRefCount = m_host.m_spScene->GetRefCount();
    ASSERT_TRUE(m_pDebug->DumpSceneGraph());
    EXPECT_EQ(m_host.m_spScene->GetRefCount(), uiRefCount);
    const std::filesystem::path kDump = std::filesystem::path(m_host.m_strUserFolder) / "Scene.nif";
    ASSERT_TRUE(std::filesystem::exists(kDump));
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(kDump.string().c_str()));
    // The scene has two nodes but the count is 1: the root is counted, the child attached to it is
    // not.
    EXPECT_EQ(kStream.GetObjectCount(), 1u);
    // A folder that cannot take the file: the dump fails, nothing is half written.
    m_host.m_strUserFolder = (m_dir / "Missing" / "Folder").string();
    EXPECT_FALSE(m_pDebug->DumpSceneGraph());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_host.m_strUserFolder) / "Scene.nif"));
}
} // namespace

namespace
{
TEST_F(DebugActorTest, TheFreeCameraGoesOnTopOnceAndPopsBackToTheMenusCamera)
{
    const Thalk::CActorCameraInit kInit(m_pActorSettings.get());
    m_game.SetStepping(true);
    auto* pCamera = m_game.CreateActor<Thalk::CActorCamera>(&kInit, m_pRoot);
    m_game.SetStepping(false);
    ASSERT_NE(pCamera, nullptr);
    auto* pMenus = new Thalk::CStateCameraMenus();
    ASSERT_TRUE(pCamera->PushState(pMenus, 0));
    ASSERT_TRUE(pCamera->EnsureFreeCamera());
    Sdk::CState* pFree = pCamera->GetState();
    EXPECT_NE(Sdk::DynamicCast<Thalk::CStateCameraFree>(pFree), nullptr);
    // A second call succeeds without pushing again: the top state is the same object, so one pop
    // is enough to return to the menus' camera.
    ASSERT_TRUE(pCamera->EnsureFreeCamera());
    EXPECT_EQ(pCamera->GetState(), pFree);
    pCamera->PopState();
    EXPECT_EQ(pCamera->GetState(), pMenus);
    pCamera->PopAllStates();
    m_game.SetStepping(true);
    // TearDown() releases only the debug actor, so this test has to release its camera itself.
    m_pRoot->ReleaseChild(pCamera, true);
    m_game.SetStepping(false);
}
} // namespace
