#include "GameTestSupport.h"

#include "Platform/DirectInput/InputScript.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Support/TestWindow.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Net/NetManager.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

// The project's own GUI settings: the game runs with its whole interface.
std::string GuiSection()
{
    const std::string strConfig = ::Test::CTempDir::ReadFile(SKARVEL_PROJECT_DIR "/Data/Config.xml");
    const std::size_t uiBegin = strConfig.find("<Gui>");
    const std::size_t uiEnd = strConfig.find("</Gui>", uiBegin);
    if (uiBegin == std::string::npos || uiEnd == std::string::npos)
        return std::string();
    return strConfig.substr(uiBegin, uiEnd + 6 - uiBegin);
}

constexpr std::uint32_t FRAME_MS = 50;
// A fade of one second lasts twenty frames.
constexpr float FADE_SECONDS = 1.0f;
constexpr int FADE_FRAMES = 20;

// "State" or "State/SubState" of the root actor's machine.
std::string CurrentState(const Thalk::CActorGame& kRoot)
{
    const Sdk::CState* pState = kRoot.GetState();
    if (pState == nullptr)
        return std::string();
    std::string strName = pState->GetClassDesc()->GetName();
    if (const auto* pMachine = dynamic_cast<const Sdk::CStateMachine*>(pState); pMachine && pMachine->GetState())
        strName += "/" + pMachine->GetState()->GetClassDesc()->GetName();
    return strName;
}

// The interface reads the mouse, which needs a window: the game gets one
// of its own and the scripted devices.
class CWaitGame : public CTestGame
{
public:
    explicit CWaitGame(Platform::Win32::HWND hWindow) : m_hWindow(hWindow) { m_bInputs = true; }
    using CTestGame::SetStepping;
    Platform::Win32::HWND GetWindowHandle() override { return m_hWindow; }

private:
    Platform::Win32::HWND m_hWindow;
};

// The game with its own interface and network manager; its root actor
// runs the game state a test puts on it, frame after frame.
class GameStatesWait : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(m_window.Get(), nullptr);
        Platform::DirectInput::CInputScript::Get().Reset();
        std::filesystem::copy(SKARVEL_PROJECT_DIR "/Data/Gui", m_folder.DataFolder() / "Gui",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(m_game.Init());
        m_pRoot = Thalk::GetActorGame();
        ASSERT_NE(m_pRoot, nullptr);
        ASSERT_NE(m_game.GetGuiManager(), nullptr);
        ASSERT_NE(m_game.GetNetManager(), nullptr);
        m_pFaded = m_game.GetGuiManager()->LoadLayout("Gui/Layouts/MainMenu/DialBox.layout", false);
        ASSERT_NE(m_pFaded, nullptr);
    }
    void TearDown() override
    {
        m_game.Release();
        Platform::DirectInput::CInputScript::Get().Reset();
    }

    // The layout, shown in full, fades out.
    void StartFade()
    {
        m_pFaded->GetCeguiWindow()->setAlpha(1.0f);
        m_pFaded->SetVisible(true);
        ASSERT_TRUE(m_game.GetGuiManager()->GetTransitionManager()->StartTransition(m_pFaded, "CrossAlphaFadeOut",
                                                                                    FADE_SECONDS));
    }
    bool IsFading() const { return m_game.GetGuiManager()->GetTransitionManager()->IsBusy(); }

    void Push(Sdk::CState* pState)
    {
        m_game.SetStepping(true);
        m_pRoot->PushState(pState, 0);
        m_game.SetStepping(false);
    }

    // One frame as the game runs it: the steps owed, then every system's update.
    void Frame()
    {
        Platform::DirectInput::CInputScript::Get().NextFrame();
        m_game.AdvanceTime(FRAME_MS);
        m_game.StepPhysics();
        m_game.UpdateSystems(FRAME_MS);
    }

    // Frames run until the root's state is no longer strState (at most iMax).
    int FramesIn(const std::string& strState, int iMax)
    {
        int iFrames = 0;
        while (iFrames < iMax && CurrentState(*m_pRoot) == strState)
        {
            Frame();
            ++iFrames;
        }
        return iFrames;
    }

    // Frames run until the root's state is strState; false when it never comes.
    bool FramesUntil(const std::string& strState, int iMax)
    {
        for (int i = 0; i < iMax && CurrentState(*m_pRoot) != strState; ++i)
            Frame();
        return CurrentState(*m_pRoot) == strState;
    }

    ::Test::CScopedEnv m_env{"SKARVEL_DIRECTINPUT", "script"};
    ::Test::CTestWindow m_window{"GAME_STATES_WAIT_TEST_CLASS"};
    std::string m_strConfig = ConfigWith(GuiSection() + "<Inputs><Devices><Mouse/></Devices></Inputs>");
    CWorkFolder m_folder{&m_strConfig};
    CWaitGame m_game{m_window.Get()};
    Thalk::CActorGame* m_pRoot = nullptr;
    Sdk::CGuiWindow* m_pFaded = nullptr;
};

// Each waiting step of the quit, the match load and the match unload holds
// while the interface fades, and goes on once the fade is over.
TEST_F(GameStatesWait, EveryWaitingStepHoldsWhileTheInterfaceFades)
{
    struct CCase
    {
        const char* m_szWaiting;
        Sdk::CState* (*m_pfnMake)();
    };
    const auto fnUnload = []() -> Sdk::CState* { return new Thalk::CStateGameMatchUnload(); };
    // The quit comes last: once it is over the root goes to its menus.
    const CCase akCases[] = {
        {"CStateGameMatchUnload/CStateGameMatchUnloadBeginGUI", fnUnload},
        {"CStateGameMatchUnload/CStateGameMatchUnloadEndGUI", fnUnload},
        {"CStateGameMatchLoad/CStateGameMatchLoadBeginGUI",
         []() -> Sdk::CState* { return new Thalk::CStateGameMatchLoad(); }},
        {"CStateGameQuit", []() -> Sdk::CState* { return new Thalk::CStateGameQuit(); }},
    };
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szWaiting);
        const std::string strWaiting = kCase.m_szWaiting;
        Push(kCase.m_pfnMake());
        ASSERT_TRUE(FramesUntil(strWaiting, 10));
        StartFade();
        const int iFrames = FramesIn(strWaiting, 3 * FADE_FRAMES);
        EXPECT_GE(iFrames, FADE_FRAMES - 1);
        EXPECT_LT(iFrames, 3 * FADE_FRAMES);
        EXPECT_FALSE(IsFading());
        // The next case starts from an empty root.
        m_game.SetStepping(true);
        m_pRoot->ClearCommands();
        m_pRoot->PopAllStates();
        m_game.SetStepping(false);
    }
}

// A desynchronised match leaves its unload's first wait at the next update,
// while the fade still runs; a synchronised one waits for the fade.
TEST_F(GameStatesWait, ADesynchronisedMatchUnloadsWithoutWaitingForTheFade)
{
    for (const bool bDesynchronized : {false, true})
    {
        SCOPED_TRACE(bDesynchronized);
        m_game.GetNetManager()->SetDesynchronized(bDesynchronized);
        Push(new Thalk::CStateGameMatchUnload());
        ASSERT_TRUE(FramesUntil("CStateGameMatchUnload/CStateGameMatchUnloadBeginGUI", 10));
        StartFade();
        const int iFrames = FramesIn("CStateGameMatchUnload/CStateGameMatchUnloadBeginGUI", 3 * FADE_FRAMES);
        if (bDesynchronized)
        {
            EXPECT_LE(iFrames, 2);
            EXPECT_TRUE(IsFading());
        }
        else
        {
            EXPECT_GE(iFrames, FADE_FRAMES - 1);
        }
        // Out of the unload, and the fade over, before the next case.
        m_game.SetStepping(true);
        m_pRoot->ClearCommands();
        m_pRoot->PopAllStates();
        m_game.SetStepping(false);
        for (int i = 0; i < 2 * FADE_FRAMES && IsFading(); ++i)
            Frame();
    }
}
} // namespace
