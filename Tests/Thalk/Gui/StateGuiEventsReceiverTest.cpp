/*
 * Checks how a receiver records its subscriptions and connects its handlers to CEGUI events. The
 * fixture wraps one push button in a CGuiWindow; tests subscribe handlers to it, fire the click
 * event directly and read the handler counters, the record count and the handled count. A record
 * and a working connection are separate things: a refused subscription still has a record.
 */
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include "Sdk/Common/AssertCapture.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Support/OutputCapture.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

namespace
{
// Counts handler calls. It passes itself as the template argument, since the receiver calls the
// handlers on itself as that class.
class CScreen : public Thalk::CStateGuiEventsReceiver<CScreen>
{
public:
    bool OnOk(const CEGUI::EventArgs&)
    {
        ++m_iOk;
        return true;
    }
    bool OnOther(const CEGUI::EventArgs&)
    {
        ++m_iOther;
        return true;
    }
    int m_iOk = 0;
    int m_iOther = 0;
};

class StateGuiEventsReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pButton = CEGUI::WindowManager::getSingleton().createWindow("CEGUI/PushButton", "Ok");
        m_gui.Root()->addChild(m_pButton);
        ASSERT_TRUE(m_window.Attach(m_pButton));
    }
    void TearDown() override { m_window.Release(); }

    // Fires the event without a mouse. CEGUI adds one to handled for each handler that returns
    // true, so the result counts the handlers that ran and accepted.
    unsigned int Click()
    {
        CEGUI::WindowEventArgs args(m_pButton);
        m_pButton->fireEvent(CEGUI::PushButton::EventClicked, args);
        return args.handled;
    }

    ::Test::COutputCapture m_output;
    ::Test::CCaptureLog m_log;
    ::Test::CGuiTestSystem m_gui;
    CEGUI::Window* m_pButton = nullptr;
    Sdk::CGuiWindow m_window;
};

TEST_F(StateGuiEventsReceiverTest, EachSubscribeMakesOneRecordAndOneConnectedSlot)
{
    CScreen screen;
    screen.Subscribe<&CScreen::OnOk>(nullptr, "Clicked");
    EXPECT_EQ(screen.GetSubscriptionCount(), 0u);
    screen.Subscribe<&CScreen::OnOk>(&m_window, "Clicked");
    screen.Subscribe<&CScreen::OnOk>(&m_window, "Clicked");
    EXPECT_EQ(screen.GetSubscriptionCount(), 2u);
    Click();
    EXPECT_EQ(screen.m_iOk, 2);
}

TEST_F(StateGuiEventsReceiverTest, RemovingOneReceiversRecordsLeavesTheOthersHandlers)
{
    CScreen first;
    CScreen second;
    first.Subscribe<&CScreen::OnOk>(&m_window, "Clicked");
    second.Subscribe<&CScreen::OnOther>(&m_window, "Clicked");
    // Both handlers sit on the same button and event, so removal must go by receiver and not by
    // event name.
    first.Unsubscribe(&m_window);
    EXPECT_EQ(first.GetSubscriptionCount(), 0u);
    EXPECT_EQ(Click(), 1u);
    EXPECT_EQ(first.m_iOk, 0);
    EXPECT_EQ(second.m_iOther, 1);
}

TEST_F(StateGuiEventsReceiverTest, UnsubscribeEventMatchesTheExactName)
{
    CScreen screen;
    screen.Subscribe<&CScreen::OnOk>(&m_window, "Clicked");
    screen.Subscribe<&CScreen::OnOther>(&m_window, "MouseEnter");
    // Differs in case only, so nothing matches and both records stay.
    screen.UnsubscribeEvent(&m_window, "clicked");
    EXPECT_EQ(screen.GetSubscriptionCount(), 2u);
    screen.UnsubscribeEvent(&m_window, "Clicked");
    EXPECT_EQ(screen.GetSubscriptionCount(), 1u);
    Click();
    EXPECT_EQ(screen.m_iOk, 0);
    screen.UnsubscribeAll();
    EXPECT_EQ(screen.GetSubscriptionCount(), 0u);
}

TEST_F(StateGuiEventsReceiverTest, ARefusedSubscriptionStaysUntilRemoved)
{
    CScreen screen;
    // No CEGUI window is attached to it, so no event can be connected, yet the record is made.
    Sdk::CGuiWindow detached;
    screen.Subscribe<&CScreen::OnOk>(&detached, "Clicked");
    EXPECT_EQ(screen.GetSubscriptionCount(), 1u);
    // Without a GUI system nothing is listed, so nothing is removed.
    screen.UnsubscribeTree(&detached);
    EXPECT_EQ(screen.GetSubscriptionCount(), 1u);
    screen.Unsubscribe(&detached);
    EXPECT_EQ(screen.GetSubscriptionCount(), 0u);
    EXPECT_EQ(screen.GetWindow("Ok"), nullptr);
}

// A receiver of CScreen's handlers that is not itself a CScreen.
class CNotAScreen : public Thalk::CStateGuiEventsReceiver<CScreen>
{
};

TEST_F(StateGuiEventsReceiverTest, AReceiverOfAnotherClassBindsButEachEventIsReportedAndRefused)
{
    ::Test::CAssertCapture asserts;
    CNotAScreen receiver;
    receiver.Subscribe<&CScreen::OnOk>(&m_window, "Clicked");
    EXPECT_EQ(receiver.GetSubscriptionCount(), 1u);
    // Handled stays 0 since the handler is not run; the two messages below show one report per
    // click, not one per subscription.
    EXPECT_EQ(Click(), 0u);
    EXPECT_EQ(Click(), 0u);
    EXPECT_EQ(asserts.CountMessage("Function invalid pointer !"), 2u);
}

TEST_F(StateGuiEventsReceiverTest, ADestroyedReceiverLeavesNoHandler)
{
    {
        CScreen screen;
        screen.Subscribe<&CScreen::OnOk>(&m_window, "Clicked");
    }
    // The destructor has to cut the connection, or this click would call into a dead object.
    EXPECT_EQ(Click(), 0u);
}

TEST_F(StateGuiEventsReceiverTest, ARemovedHandlerMayRemoveItselfWhileRunning)
{
    struct CClosing : Thalk::CStateGuiEventsReceiver<CClosing>
    {
        bool OnClose(const CEGUI::EventArgs&)
        {
            ++m_iCalls;
            // Removes the connection that is being run. The handler still returns true to CEGUI,
            // so the first click counts 1 and the second finds nothing to call.
            UnsubscribeAll();
            return true;
        }
        int m_iCalls = 0;
    };
    CClosing closing;
    closing.Subscribe<&CClosing::OnClose>(&m_window, "Clicked");
    EXPECT_EQ(Click(), 1u);
    EXPECT_EQ(Click(), 0u);
    EXPECT_EQ(closing.m_iCalls, 1);
}
} // namespace
