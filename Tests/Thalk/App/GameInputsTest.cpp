/*
 * Runs the test game on a real window with scripted DirectInput devices and checks how key
 * bindings become contexts, commands and exit requests. A test writes the player's bindings file
 * first, because the start-up reads it, then starts the game, schedules key presses on the shared
 * input script and lets frames pass. Frame numbers on that script count on from its reset, so
 * later presses must be numbered past the frames already run. The script is one object for the
 * whole process, so the fixture resets it before and after a test.
 */
#include "GameTestSupport.h"

#include "Platform/DirectInput/DirectInput.h"
#include "Platform/DirectInput/InputScript.h"
#include "Platform/Win32/Cursor.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/Window.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "Support/TestWindow.h"
#include "Thalk/App/ActionKeys.h"
#include "Thalk/App/GameInputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using GameTest::ConfigWith;
using GameTest::CWorkFolder;
namespace W = Platform::Win32;

namespace
{
constexpr const char* CLASS_NAME = "GAME_INPUTS_TEST_CLASS";
constexpr const char* INPUTS_SECTION =
    "<Inputs><Devices><Mouse><Sensibility>1.5</Sensibility></Mouse><Pad/></Devices></Inputs>";

// The test game on a window of its own and the scripted input devices.
class CInputGame : public GameTest::CTestGame
{
public:
    // The base's input switch is set in the constructor, so it is on before a test can call
    // Init().
    explicit CInputGame(W::HWND hWindow) : m_hWindow(hWindow) { m_bInputs = true; }
    HWND GetWindowHandle() override { return m_hWindow; }

private:
    W::HWND m_hWindow;
};

class GameInputs : public testing::Test
{
protected:
    // The input script outlives a single test, so it is cleared first: presses left from an
    // earlier test would otherwise fire in this one, and the frame count would not start afresh.
    void SetUp() override
    {
        Platform::DirectInput::CInputScript::Get().Reset();
        m_pWindow = std::make_unique<::Test::CTestWindow>(CLASS_NAME);
        m_hWindow = m_pWindow->Get();
        ASSERT_NE(m_hWindow, nullptr);
    }

    void TearDown() override
    {
        m_pWindow.reset();
        Platform::DirectInput::CInputScript::Get().Reset();
    }

    // The folder is made first because an ofstream does not create missing folders. The stream is
    // a temporary, so the text is flushed and closed when the statement ends, and a second call
    // replaces the file's content.
    static void WriteBindings(const CWorkFolder& kFolder, const std::string& strXml)
    {
        const std::filesystem::path kPath = kFolder.UserFolder() / "Inputs" / "Inputs.xml";
        std::filesystem::create_directories(kPath.parent_path());
        std::ofstream(kPath) << strXml;
    }

    // The script moves on before the game updates, so a key scheduled for a frame is already down
    // when that frame's Update() reads the devices. Each update is given 20.
    static void Frames(CInputGame& kGame, int iCount)
    {
        for (int i = 0; i < iCount; ++i)
        {
            Platform::DirectInput::CInputScript::Get().NextFrame();
            kGame.Update(20);
        }
    }

    ::Test::CScopedEnv m_env{"SKARVEL_DIRECTINPUT", "script"};
    std::unique_ptr<::Test::CTestWindow> m_pWindow;
    // Borrowed from m_pWindow, which owns the window; it must not be used after TearDown() has
    // reset that pointer.
    W::HWND m_hWindow = nullptr;
};

TEST_F(GameInputs, PlayerBindingsFireTheirCommandsAndAltF4AsksToQuit)
{
    const std::string strConfig = ConfigWith(INPUTS_SECTION);
    CWorkFolder folder(&strConfig);
    WriteBindings(folder, "<Inputs><Contexts>"
                          "<Menus><Select>(SINGLE,KEY_RETURN)</Select></Menus>"
                          "<Global><TakeScreenshot>(SINGLE,KEY_SYSRQ)</TakeScreenshot></Global>"
                          "<Debug><Dump>(SINGLE,KEY_F12)</Dump></Debug>"
                          "</Contexts></Inputs>");
    CInputGame game(m_hWindow);
    ASSERT_TRUE(game.Init());
    Thalk::CGameInputs* pInputs = game.GetInputs();
    ASSERT_NE(pInputs, nullptr);
    ASSERT_NE(pInputs->GetMouse(), nullptr);
    ASSERT_NE(pInputs->GetPad(), nullptr);
    EXPECT_FLOAT_EQ(pInputs->GetMouse()->GetSensibility(), 1.5f);
    EXPECT_TRUE(pInputs->IsActive("Global"));
    EXPECT_FALSE(pInputs->IsActive("Menus"));
    EXPECT_FALSE(pInputs->IsActive("Debug")) << "only in debug mode";
    // The name is looked up in lower case although the file writes "Global", so the search does
    // not depend on case.
    EXPECT_EQ(pInputs->FindContext("global")->GetKeys().size(), 2u) << "the file's binding and Alt+F4";

    int iShots = 0;
    struct CShots
    {
        // A local class cannot use the local variables of the function around it, so the counter
        // is reached through a pointer.
        int* pCount;
        void On(Sdk::CInputKey*) { ++*pCount; }
    } kShots{&iShots};
    Sdk::CInputCommandContext kOwner;
    ASSERT_TRUE(kOwner.Init(pInputs->GetManager()->GetCommandManager()));
    kOwner.AddCommand<&CShots::On>("TakeScreenshot", &kShots);

    auto& kScript = Platform::DirectInput::CInputScript::Get();
    // Both keys go down in the same frame and are never released. Over three frames the screenshot
    // command still counts once, since its binding is SINGLE, and the Return key belongs to a
    // context that is not active.
    kScript.KeyDown(1, DIK_SYSRQ);
    kScript.KeyDown(1, DIK_RETURN);
    Frames(game, 3);
    EXPECT_EQ(iShots, 1);
    EXPECT_FALSE(game.IsExitRequested());
    // Three frames have passed, so the next four are 4 to 7: left Alt goes down in 5, F4 in 6
    // while Alt is held, and one more frame follows.
    kScript.KeyDown(5, DIK_LMENU);
    kScript.KeyDown(6, DIK_F4);
    Frames(game, 4);
    EXPECT_TRUE(game.IsExitRequested());
    game.Resize(1600, 1200);
    // The cursor is at 800 of 1600, half the new width, which normalizes to 0. A device still
    // using an older width would give another value.
    W::SetCursorPos(800, 600);
    Frames(game, 1);
    EXPECT_FLOAT_EQ(pInputs->GetMouse()->GetNormalizedPosition().x, 0.0f) << "the middle of the new size";
    // The command points at kShots and was registered with the game's command manager, so it is
    // taken back before the game is released.
    kOwner.RemoveAll();
    game.Release();
}

TEST_F(GameInputs, WithoutPlayerBindingsOnlyAltF4IsBound)
{
    const std::string strConfig = ConfigWith(INPUTS_SECTION);
    CWorkFolder folder(&strConfig);
    CInputGame game(m_hWindow);
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.GetInputs()->FindContext("Global"), nullptr);
    EXPECT_EQ(game.GetInputs()->FindContext("Global")->GetKeys().size(), 1u);
    auto& kScript = Platform::DirectInput::CInputScript::Get();
    // Right Alt with F4 must do nothing, so a binding that took either Alt key would fail here.
    kScript.KeyDown(1, DIK_RMENU);
    kScript.KeyDown(1, DIK_F4);
    Frames(game, 3);
    EXPECT_FALSE(game.IsExitRequested()) << "the binding names the left Alt key";
    kScript.KeyDown(4, DIK_LMENU);
    // F4 has been held since frame 1. It is let go in frame 4 and pressed again in 5, which gives
    // the binding a new press while left Alt is down.
    kScript.KeyUp(4, DIK_F4);
    kScript.KeyDown(5, DIK_F4);
    Frames(game, 3);
    EXPECT_TRUE(game.IsExitRequested());
    game.Release();
}

TEST_F(GameInputs, TheMatchKeyContextFillsTheButtonShortcutsUntilRelease)
{
    const std::string strConfig = ConfigWith(INPUTS_SECTION);
    CWorkFolder folder(&strConfig);
    WriteBindings(folder, "<Inputs><Contexts>"
                          "<Global><TakeScreenshot>(SINGLE,KEY_SYSRQ)</TakeScreenshot></Global>"
                          "<MarrakKey><MoveAction>(SINGLE,KEY_R)</MoveAction><UseFx2>(SINGLE,KEY_2)</UseFx2>"
                          "<OpenMap>(DOWN,KEY_TAB)</OpenMap></MarrakKey>"
                          "<Menus><StopAction>(SINGLE,KEY_W)</StopAction></Menus>"
                          "</Contexts></Inputs>");
    CInputGame game(m_hWindow);
    ASSERT_TRUE(game.Init());
    // The whole table is compared, so an extra entry fails as much as a missing one:
    // TakeScreenshot from Global and StopAction from Menus must not appear. OpenMap is bound with
    // DOWN and the other two with SINGLE, and all three are expected.
    const Thalk::CActionKeyTable kExpected = {
        {Thalk::SHORTCUT_OPEN_MAP, 65}, {Thalk::SHORTCUT_MOVE, 27}, {Thalk::SHORTCUT_USE_FX2, 2}};
    EXPECT_EQ(*Thalk::ActionKeyShortcuts::GetInstance(), kExpected) << "only the match key context counts";
    game.Release();
    EXPECT_TRUE(Thalk::ActionKeyShortcuts::GetInstance()->empty());
    // Comes last, after the final look at the table through GetInstance().
    Thalk::ReleaseActionKeyTable();
}

TEST_F(GameInputs, MissingSectionStopsTheStartUpAndMissingDeviceSettingsDoNot)
{
    {
        const std::string strConfig = ConfigWith("");
        CWorkFolder folder(&strConfig);
        CInputGame game(m_hWindow);
        EXPECT_FALSE(game.Init());
        // Release() is called after the failed Init() too, and before the log is read.
        game.Release();
        EXPECT_NE(folder.ReadLog().find("No inputs configuration found !"), std::string::npos);
    }
    {
        // The section exists but is empty, so the start-up goes on and the devices are left to
        // decide for themselves whether they can do without settings.
        const std::string strConfig = ConfigWith("<Inputs/>");
        CWorkFolder folder(&strConfig);
        CInputGame game(m_hWindow);
        ASSERT_TRUE(game.Init()) << "the pad needs no settings";
        EXPECT_EQ(game.GetInputs()->GetMouse(), nullptr) << "the mouse does";
        EXPECT_NE(game.GetInputs()->GetPad(), nullptr);
        game.Release();
    }
}
} // namespace

namespace
{
TEST_F(GameInputs, ContextsSwitchByNameAndAReloadWaitsForTheNextFrame)
{
    const std::string strConfig = ConfigWith(INPUTS_SECTION);
    CWorkFolder folder(&strConfig);
    WriteBindings(folder, "<Inputs><Contexts>"
                          "<Global><TakeScreenshot>(SINGLE,KEY_SYSRQ)</TakeScreenshot></Global>"
                          "<Debug><Dump>(SINGLE,KEY_F12)</Dump></Debug>"
                          "</Contexts></Inputs>");
    CInputGame game(m_hWindow);
    ASSERT_TRUE(game.Init());
    Thalk::CGameInputs* pInputs = game.GetInputs();
    EXPECT_TRUE(game.ActivateInputContext("debug"));
    EXPECT_TRUE(game.ActivateInputContext("DEBUG")) << "already active";
    // Global, active since the start-up, and Debug. The second activation in other letters
    // returned true but must not add an entry.
    EXPECT_EQ(pInputs->GetActiveContexts().size(), 2u);
    EXPECT_FALSE(game.ActivateInputContext("Menus")) << "unknown";
    EXPECT_TRUE(game.DeactivateInputContext("Debug"));
    EXPECT_FALSE(game.DeactivateInputContext("Debug")) << "known but not active";
    EXPECT_FALSE(game.DeactivateInputContext("Menus"));
    EXPECT_EQ(pInputs->GetActiveContexts().size(), 1u);

    // Replaces the bindings on disk while the game runs; the contexts in memory stay as they were
    // until a reload is carried out.
    WriteBindings(folder, "<Inputs><Contexts>"
                          "<Global><TakeScreenshot>(SINGLE,KEY_P)</TakeScreenshot>"
                          "<OpenMap>(SINGLE,KEY_M)</OpenMap></Global>"
                          "<Menus><Select>(SINGLE,KEY_RETURN)</Select></Menus>"
                          "</Contexts></Inputs>");
    EXPECT_FALSE(game.LoadInputContexts()) << "the first call only asks";
    EXPECT_EQ(pInputs->FindContext("Global")->GetKeys().size(), 2u) << "nothing changed yet";
    Frames(game, 1);
    EXPECT_EQ(pInputs->FindContext("Global")->GetKeys().size(), 3u) << "two bindings and Alt+F4";
    EXPECT_EQ(pInputs->FindContext("Menus"), nullptr) << "a context the start-up did not make is skipped";
    EXPECT_TRUE(pInputs->IsActive("Global"));
    EXPECT_NE(folder.ReadLog().find("Unknown input context MENUS skipped"), std::string::npos);

    auto& kScript = Platform::DirectInput::CInputScript::Get();
    kScript.KeyDown(5, DIK_LMENU);
    kScript.KeyDown(6, DIK_F4);
    // One frame has already run, so these eight are 2 to 9 and cover both presses.
    Frames(game, 8);
    EXPECT_TRUE(game.IsExitRequested()) << "Alt+F4 survives the reload";
    game.Release();
}
} // namespace
