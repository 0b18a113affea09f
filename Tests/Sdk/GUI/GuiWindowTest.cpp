/*
 * Checks the wrapper around a CEGUI window: how slots subscribe to its events, how it moves
 * between CEGUI windows, how input codes are mapped and how transitions fade or shrink it. Events
 * are fired directly on the CEGUI window, and the shared call list and CEGUI's handled count show
 * which slots ran and what they answered. Transitions run without a clock, as the tests hand the
 * manager the milliseconds of each frame. A wrapper is attached before use and released before the
 * CEGUI system goes.
 */
#include "Sdk/GUI/GuiWindow.h"

#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Support/OutputCapture.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
// Handlers that record their calls in one shared order.
struct CHandlers
{
    // Answers false where Second answers true, so the handled count shows whose answer reached
    // CEGUI.
    bool First(const CEGUI::EventArgs&)
    {
        vCalls.push_back(1);
        return false;
    }
    bool Second(const CEGUI::EventArgs&)
    {
        vCalls.push_back(2);
        return true;
    }
    std::vector<int> vCalls;
};

class GuiWindowTest : public ::testing::Test
{
protected:
    CEGUI::Window* Button(const char* szName)
    {
        CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow("CEGUI/PushButton", szName);
        m_gui.Root()->addChild(pWindow);
        return pWindow;
    }

    // How many subscribers answered true, as CEGUI counts them.
    static unsigned int Fire(CEGUI::Window* pWindow, const CEGUI::String& strEvent)
    {
        // New arguments for each firing, so the count starts at 0.
        CEGUI::WindowEventArgs args(pWindow);
        pWindow->fireEvent(strEvent, args);
        return args.handled;
    }

    ::Test::COutputCapture m_output;
    ::Test::CGuiTestSystem m_gui;
    // Declared before the slots, which keep a pointer to it, so it is destroyed after them.
    CHandlers m_handlers;
    Sdk::CSlotGuiEvent m_first{Sdk::CSlotGuiEvent::Function::Bind<&CHandlers::First>(&m_handlers)};
    Sdk::CSlotGuiEvent m_second{Sdk::CSlotGuiEvent::Function::Bind<&CHandlers::Second>(&m_handlers)};
};

TEST_F(GuiWindowTest, SlotsOfOneEventShareOneSubscriptionAndTheLastAnswers)
{
    CEGUI::Window* pCegui = Button("Ok");
    Sdk::CGuiWindow window;
    ASSERT_TRUE(window.Attach(pCegui));
    ASSERT_TRUE(window.SubscribeEvent("Clicked", &m_first));
    ASSERT_TRUE(window.SubscribeEvent("Clicked", &m_second));
    // Both slots ran, and the 1 is the answer of Second, the later one.
    EXPECT_EQ(Fire(pCegui, CEGUI::PushButton::EventClicked), 1u);
    EXPECT_EQ(m_handlers.vCalls, (std::vector<int>{1, 2}));

    // Unsubscribed, the CEGUI subscription stays and answers false.
    window.UnsubscribeEvent("Clicked");
    // Cleared so that the check below sees only the second firing.
    m_handlers.vCalls.clear();
    EXPECT_EQ(Fire(pCegui, CEGUI::PushButton::EventClicked), 0u);
    EXPECT_TRUE(m_handlers.vCalls.empty());
    window.Release();
}

TEST_F(GuiWindowTest, OlderEventNamesAreMappedAndUnknownOnesRefused)
{
    CEGUI::Window* pCegui = Button("Ok");
    Sdk::CGuiWindow window;
    ASSERT_TRUE(window.Attach(pCegui));
    ASSERT_TRUE(window.SubscribeEvent("MouseEnter", &m_second));
    // The slot was subscribed as "MouseEnter", yet CEGUI's own event for the mouse entering the
    // surface reaches it.
    EXPECT_EQ(Fire(pCegui, CEGUI::Window::EventMouseEntersSurface), 1u);
    EXPECT_FALSE(window.SubscribeEvent("NoSuchEvent", &m_first));
    EXPECT_FALSE(window.SubscribeEvent("Clicked", nullptr));
    window.Release();
    // Detached, nothing is subscribed.
    EXPECT_FALSE(window.SubscribeEvent("Clicked", &m_first));
    EXPECT_EQ(window.GetOrCreateSignal("Clicked"), nullptr);
}

TEST_F(GuiWindowTest, HandlersFollowTheWindowToANewCeguiWindow)
{
    CEGUI::Window* pOld = Button("Old");
    CEGUI::Window* pNew = Button("New");
    Sdk::CGuiWindow window;
    ASSERT_TRUE(window.Attach(pOld));
    ASSERT_TRUE(window.SubscribeEvent("Clicked", &m_second));
    ASSERT_TRUE(window.SetCeguiWindow(pNew));
    EXPECT_EQ(window.GetName(), "New");
    EXPECT_EQ(Sdk::GetGuiWindow(pNew), &window);
    // The old window must let go of the wrapper, or its user data would still point to it after
    // the move.
    EXPECT_EQ(pOld->getUserData(), nullptr);
    EXPECT_EQ(Fire(pOld, CEGUI::PushButton::EventClicked), 0u);
    EXPECT_EQ(Fire(pNew, CEGUI::PushButton::EventClicked), 1u);
    // One call for two firings: the old window no longer reaches the slot.
    EXPECT_EQ(m_handlers.vCalls, (std::vector<int>{2}));
    window.Release();
    EXPECT_EQ(pNew->getUserData(), nullptr);
    EXPECT_EQ(Fire(pNew, CEGUI::PushButton::EventClicked), 0u);
}

TEST_F(GuiWindowTest, ADestroyedSlotLeavesTheSignal)
{
    CEGUI::Window* pCegui = Button("Ok");
    Sdk::CGuiWindow window;
    ASSERT_TRUE(window.Attach(pCegui));
    {
        // Two ways of leaving are tested: m_first is unsubscribed by hand, and this slot leaves
        // when the block ends and destroys it. If it stayed in the signal, the firing below would
        // call a dead object.
        Sdk::CSlotGuiEvent local(Sdk::CSlotGuiEvent::Function::Bind<&CHandlers::Second>(&m_handlers));
        ASSERT_TRUE(window.SubscribeEvent("Clicked", &local));
        ASSERT_TRUE(window.SubscribeEvent("Clicked", &m_first));
        Sdk::UnsubscribeGuiSlot(&m_first);
    }
    EXPECT_EQ(Fire(pCegui, CEGUI::PushButton::EventClicked), 0u);
    EXPECT_TRUE(m_handlers.vCalls.empty());
    window.Release();
}

// Keys map to CEGUI's scan codes. Mouse buttons, codes without a key and codes out of range, such
// as -1 and 1000, give -1.
TEST(GuiInputsTest, KeyAndButtonMaps)
{
    struct CCase
    {
        int iCode;
        int iScan;
    };
    for (const CCase& c :
         {CCase{Sdk::EInputKey::KEY_ESCAPE, 0x01}, CCase{Sdk::EInputKey::KEY_0, 0x0B},
          CCase{Sdk::EInputKey::KEY_A, 0x1E}, CCase{Sdk::EInputKey::KEY_O, 24}, CCase{Sdk::EInputKey::KEY_P, 25},
          CCase{Sdk::EInputKey::KEY_NOCONVERT, 123}, CCase{Sdk::EInputKey::KEY_NUMPADENTER, 0x9C},
          CCase{Sdk::EInputKey::KEY_RMENU, 0xB8}, CCase{Sdk::EInputKey::KEY_MEDIASELECT, 0xED},
          CCase{Sdk::EInputKey::MOUSE_LEFT, -1}, CCase{152, -1}, CCase{175, -1}, CCase{-1, -1}, CCase{1000, -1}})
    {
        EXPECT_EQ(Sdk::CGuiInputs::ToScanCode(c.iCode), c.iScan) << c.iCode;
    }
    EXPECT_EQ(Sdk::CGuiInputs::ToScanCode(24), 24);
    EXPECT_EQ(Sdk::CGuiInputs::ToMouseButton(Sdk::EInputKey::MOUSE_LEFT), CEGUI::LeftButton);
    EXPECT_EQ(Sdk::CGuiInputs::ToMouseButton(Sdk::EInputKey::MOUSE_RIGHT), CEGUI::RightButton);
    EXPECT_EQ(Sdk::CGuiInputs::ToMouseButton(Sdk::EInputKey::MOUSE_MIDDLE), CEGUI::MiddleButton);
    EXPECT_EQ(Sdk::CGuiInputs::ToMouseButton(Sdk::EInputKey::MOUSE_3), CEGUI::X1Button);
    EXPECT_EQ(Sdk::CGuiInputs::ToMouseButton(Sdk::EInputKey::MOUSE_4), CEGUI::X2Button);
    // Two different refusals: a mouse button that CEGUI does not know gives NoButton, while a code
    // that is no mouse button gives -1.
    EXPECT_EQ(Sdk::CGuiInputs::ToMouseButton(Sdk::EInputKey::MOUSE_6), CEGUI::NoButton);
    EXPECT_EQ(Sdk::CGuiInputs::ToMouseButton(Sdk::EInputKey::KEY_A), -1);
}

TEST(GuiInputsTest, InitNeedsAnOwnerAndADevice)
{
    Sdk::CGuiInputs inputs;
    // Only its address is used, as an owner that is not null.
    int iOwner = 0;
    EXPECT_FALSE(inputs.Init(nullptr, nullptr));
    EXPECT_FALSE(inputs.Init(&iOwner, nullptr));
    // Without a CEGUI system the injections do nothing and Update fails.
    inputs.InjectChar('a');
    inputs.InjectKeyDown(Sdk::EInputKey::KEY_A);
    EXPECT_FALSE(inputs.Update(10));
    // Step succeeds even where Update fails.
    EXPECT_TRUE(inputs.Step(10));
}

class GuiTransitionTest : public GuiWindowTest
{
protected:
    // The height is 200 pixels with no relative part, so the offset alone can be checked. The 1.0f
    // is the duration in seconds for transitions started without one.
    void SetUp() override
    {
        m_pCegui = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Panel");
        m_gui.Root()->addChild(m_pCegui);
        m_pCegui->setHeight(CEGUI::UDim(0.0f, 200.0f));
        ASSERT_TRUE(m_window.Attach(m_pCegui));
        ASSERT_TRUE(m_manager.Init(1.0f));
    }
    // The manager goes first, while the window its transitions work on is still attached.
    // GoogleTest calls this even if SetUp stopped at a failed ASSERT.
    void TearDown() override
    {
        m_manager.Release();
        m_window.Release();
    }
    // Runs iCount updates of iMs milliseconds each, so Frames(4, 250) passes one second.
    void Frames(int iCount, int iMs)
    {
        for (int i = 0; i < iCount; ++i)
        {
            m_manager.Update(&iMs);
        }
    }

    CEGUI::Window* m_pCegui = nullptr;
    Sdk::CGuiWindow m_window;
    Sdk::CGuiWindowTransitionManager m_manager;
};

// With the default second, 500 ms bring alpha from 1 to 0.5 and 1000 ms to 0, where the window is
// hidden. It is disabled from the start, before a frame has run.
TEST_F(GuiTransitionTest, CrossFadeOutDisablesAtOnceAndHidesAtTheEnd)
{
    ASSERT_TRUE(m_manager.StartTransition(&m_window, "CrossAlphaFadeOut"));
    EXPECT_TRUE(m_pCegui->isDisabled());
    Frames(1, 500);
    EXPECT_NEAR(m_pCegui->getAlpha(), 0.5f, 1e-5f);
    EXPECT_TRUE(m_pCegui->isVisible());
    Frames(1, 500);
    EXPECT_NEAR(m_pCegui->getAlpha(), 0.0f, 1e-5f);
    EXPECT_FALSE(m_pCegui->isVisible());
    // One more frame is run before asking, so the test does not depend on when exactly a finished
    // transition is dropped.
    Frames(1, 10);
    EXPECT_FALSE(m_manager.IsBusy());
}

TEST_F(GuiTransitionTest, WaitingFadeInWaitsHalfItsDuration)
{
    m_pCegui->setAlpha(0.0f);
    ASSERT_TRUE(m_manager.StartTransition(&m_window, "WaitingAlphaFadeIn", 2.0f));
    // Of the 2 seconds the first is waiting, so alpha is still 0 after 4 x 250 ms. The fade takes
    // the other second: 500 ms give 0.5, 1000 ms give 1.
    Frames(4, 250);
    EXPECT_FLOAT_EQ(m_pCegui->getAlpha(), 0.0f);
    Frames(2, 250);
    EXPECT_NEAR(m_pCegui->getAlpha(), 0.5f, 1e-5f);
    Frames(2, 250);
    EXPECT_NEAR(m_pCegui->getAlpha(), 1.0f, 1e-5f);
}

TEST_F(GuiTransitionTest, ANewTransitionEndsTheRunningOneWhereItIs)
{
    ASSERT_TRUE(m_manager.StartTransition(&m_window, "CrossAlphaFadeOut"));
    Frames(1, 250);
    EXPECT_NEAR(m_pCegui->getAlpha(), 0.75f, 1e-5f);
    ASSERT_TRUE(m_manager.StartTransition(&m_window, "CrossAlphaFadeIn"));
    // The fade-in starts from the current alpha; the fade-out neither hides nor clears it.
    Frames(1, 0);
    EXPECT_NEAR(m_pCegui->getAlpha(), 0.75f, 1e-5f);
    EXPECT_TRUE(m_pCegui->isVisible());
    EXPECT_EQ(m_manager.GetCount(), 1u);
    Frames(1, 250);
    // The fade-in enters at the point of its course where alpha is 0.75, so the remaining 0.25
    // takes 250 ms. Spread over a full second it would be only at 0.8125 here.
    EXPECT_NEAR(m_pCegui->getAlpha(), 1.0f, 1e-5f);
}

TEST_F(GuiTransitionTest, ZeroDurationOnlyShowsOrDisables)
{
    m_pCegui->setVisible(false);
    m_pCegui->setAlpha(0.3f);
    // The explicit 0 is not replaced by the default duration: the window shows at once and alpha
    // keeps its 0.3.
    ASSERT_TRUE(m_manager.StartTransition(&m_window, "CrossAlphaFadeIn", 0.0f));
    EXPECT_TRUE(m_pCegui->isVisible());
    Frames(1, 100);
    EXPECT_FALSE(m_manager.IsBusy());
    EXPECT_FLOAT_EQ(m_pCegui->getAlpha(), 0.3f);
}

TEST_F(GuiTransitionTest, HeightShrinksAfterHalfAndUnknownKindsStartNothing)
{
    ASSERT_TRUE(m_manager.StartTransition(&m_window, "WaitingHeightFadeOut", 1.0f));
    // The first 500 ms are waiting, so the height is still 200. The shrinking takes the other 500
    // ms, and 250 of them leave 100.
    Frames(2, 250);
    EXPECT_NEAR(m_pCegui->getHeight().d_offset, 200.0f, 1e-3f);
    Frames(1, 250);
    EXPECT_NEAR(m_pCegui->getHeight().d_offset, 100.0f, 1e-3f);
    EXPECT_FALSE(m_manager.StartTransition(&m_window, "Spin"));
    Sdk::CGuiWindow detached;
    EXPECT_FALSE(m_manager.StartTransition(&detached, "CrossAlphaFadeIn"));
    EXPECT_FALSE(m_manager.StartTransition(nullptr, "CrossAlphaFadeIn"));
    // A released manager starts nothing, and TearDown releases it once more.
    m_manager.Release();
    EXPECT_FALSE(m_manager.StartTransition(&m_window, "CrossAlphaFadeIn"));
}
} // namespace

namespace
{
// Checked through the Sdk's own class description. The names given to StartTransition are these
// class names without "CGuiWindowTransition" in front.
TEST_F(GuiTransitionTest, EachKindIsItsOwnClass)
{
    Sdk::CGuiWindowTransitionWaitingHeightFadeOut transition;
    EXPECT_EQ(transition.GetClassDesc()->GetName(), "CGuiWindowTransitionWaitingHeightFadeOut");
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CGuiWindowTransitionRatio>(&transition));
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CGuiWindowTransitionSingle>(&transition));
}
} // namespace
