/*
 * Checks what the start-menu state brings with it while it runs: the circle transitions, the
 * pop-up manager and the chat's flood timer. Each test pushes a new state on the GUI actor and
 * steps the game by 50 ms before it expects that state to be the current one. Time moves only
 * through the step or update calls made here, so the results don't depend on the machine's speed.
 */
#include "GuiActorFixture.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Thalk/Gui/GuiCircleTransition.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cmath>

namespace
{
using StartMenuTest = GuiActorTest::CGuiActorTest;

// The start menus change screens with the circles once their state runs, the
// borders following the circle to the pixel of the screen the GUI draws on.
TEST_F(StartMenuTest, TheCircleTransitionsStartOnceTheStartMenuStateRuns)
{
    Sdk::CGuiWindowTransitionManager* pTransitions = m_gui.GetTransitionManager();
    ASSERT_NE(pTransitions, nullptr);
    Sdk::CGuiWindow* pScreen = Window(Thalk::CActorGui::CONSOLE_WINDOW);
    ASSERT_NE(pScreen, nullptr);
    // Without the state neither kind can start, which ties the success further down to the pushed
    // state.
    for (const char* szKind : {"CircleTransitionIn", "CircleTransitionOut"})
        EXPECT_FALSE(pTransitions->StartTransition(pScreen, szKind, 1.0f)) << szKind;

    auto* pState = new Thalk::CStateGuiStart();
    m_pGui->PushState(pState, 0);
    m_game.PhysicStep(50);
    ASSERT_EQ(m_pGui->GetState(), pState);
    for (const char* szKind : {"CircleTransitionIn", "CircleTransitionOut"})
    {
        ASSERT_TRUE(pTransitions->StartTransition(pScreen, szKind, 1.0f)) << szKind;
        // A quarter of the one-second transition, so the windows are measured in mid-course.
        int iMs = 250;
        ASSERT_TRUE(pTransitions->Update(&iMs));
        CEGUI::Window* pOverlay = Window(Thalk::CGuiCircleTransition::OVERLAY)->GetCeguiWindow();
        CEGUI::Window* pCircle = Window(Thalk::CGuiCircleTransition::CIRCLE)->GetCeguiWindow();
        CEGUI::Window* pRight = Window(Thalk::CGuiCircleTransition::BORDERS[2])->GetCeguiWindow();
        EXPECT_TRUE(pOverlay->isVisible()) << szKind;
        // Both edges are fractions of the width; times the overlay's pixel width they give an
        // overlap of one pixel, 1/640 on a 640-pixel overlay.
        const float fGap = pCircle->getArea().d_max.d_x.d_scale - pRight->getArea().d_min.d_x.d_scale;
        ASSERT_TRUE(std::isfinite(fGap)) << szKind;
        EXPECT_NEAR(fGap * pOverlay->getPixelSize().d_width, 1.0f, 0.01f) << szKind;
        // Ends this kind before the loop starts the other on the same window.
        pTransitions->FinishAll();
        iMs = 1;
        pTransitions->Update(&iMs);
    }
    m_pGui->PopAllStates();
}

// With the game's GUI the pop-ups' tab bar is there while the start menus
// run, and goes with them.
TEST_F(StartMenuTest, ThePopUpManagerLivesWithTheStartMenuState)
{
    ::Test::CScreenGuiGameHost kHost(&m_gui, 640, 480);
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    auto* pState = new Thalk::CStateGuiStart();
    m_pGui->PushState(pState, 0);
    m_game.PhysicStep(50);
    ASSERT_EQ(m_pGui->GetState(), pState);
    Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    ASSERT_NE(Window("PopUpTab/Tab8"), nullptr);
    pPopUps->AddPopUp(Thalk::CGuiPopUp::TYPE_USER, 9, "Bob", "");
    EXPECT_TRUE(Window("PopUpTab")->GetCeguiWindow()->isVisible());
    m_pGui->PopAllStates();
    // The manager and its tabs are checked only after a step has followed the pop.
    m_game.PhysicStep(50);
    EXPECT_EQ(Thalk::CGuiPopUpManager::GetExistingInstance(), nullptr);
    EXPECT_EQ(Window("PopUpTab/Tab1"), nullptr);
    // The pointer is shared beyond this test, so it must not keep this fixture's GUI system.
    Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
}

// The chat's flood window ends twenty seconds of steps after it started; a
// new start-menu state starts with none counted.
TEST_F(StartMenuTest, TheChatFloodWindowRunsOnTheStatesSteps)
{
    auto* pState = new Thalk::CStateGuiStart();
    m_pGui->PushState(pState, 0);
    m_game.PhysicStep(50);
    ASSERT_EQ(m_pGui->GetState(), pState);
    Thalk::CGuiChatMenuState& kChat = pState->GetChatState();
    kChat.m_iChatMessageCount = 6;
    kChat.RestartChatFloodTimer();
    // Nineteen seconds stay inside the window; the two steps after them reach twenty-one, past its
    // end.
    for (int i = 0; i < 19; ++i)
        m_game.PhysicStep(1000);
    EXPECT_EQ(kChat.m_iChatMessageCount, 6);
    for (int i = 0; i < 2; ++i)
        m_game.PhysicStep(1000);
    EXPECT_EQ(kChat.m_iChatMessageCount, 0);
    EXPECT_FALSE(kChat.m_bChatFloodTimerRestarted);
    m_pGui->PopAllStates();
}
} // namespace
