/*
 * Drives an application window with sent and posted messages and checks which virtual operations,
 * return values and loop answers come out. CRecordingApp logs the operations; the fixture opens
 * its window with Init and empties the log before each test. Sent messages reach the window
 * procedure directly and give its result, while posted ones wait in the thread's queue until Step
 * or PumpMessage takes them. Window class and queue outlive a single object, so the destructor of
 * CRecordingApp clears both for the next test.
 */
#include "Sdk/Main/Win32/Win32BaseApp.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace W = Platform::Win32;

namespace
{
// Records the window-event operations the window procedure calls.
class CRecordingApp : public Sdk::Win32::CBaseApp
{
public:
    explicit CRecordingApp(bool bUseWindow = true)
    {
        SetArgs(bUseWindow, W::GetModuleHandleA(nullptr), nullptr, "", W::SW_SHOWDEFAULT, 0);
    }
    ~CRecordingApp() override
    {
        // Tests leave no window behind for the next one.
        if (W::IsWindow(GetWindowHandle()))
        {
            // Done before the class is unregistered, since a class with an open window cannot be.
            // OnDestroy is still logged here, as the derived part of the object is alive while
            // this body runs.
            W::DestroyWindow(GetWindowHandle());
        }
        W::UnregisterClassA(WINDOW_CLASS_NAME, GetInstanceHandle());
        W::MSG message{};
        // Takes the leftovers without dispatching them; a quit message kept in the queue would end
        // the loop of a later test.
        while (W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE))
        {
        }
    }

    void OnActivate(bool bActive) override { m_lCalls.push_back(bActive ? "OnActivate(true)" : "OnActivate(false)"); }
    void OnDestroy() override { m_lCalls.push_back("OnDestroy"); }
    void OnChar(unsigned uiCode) override { m_lCalls.push_back("OnChar(" + std::to_string(uiCode) + ")"); }
    void OnKey(bool bDown, unsigned uiScanCode) override
    {
        m_lCalls.push_back(std::string(bDown ? "OnKeyDown(" : "OnKeyUp(") + std::to_string(uiScanCode) + ")");
    }
    void RequestExit() override
    {
        m_lCalls.push_back("RequestExit");
        // Forwards to the base after logging, so that the quit request is really set and Step can
        // answer false.
        Sdk::Win32::CBaseApp::RequestExit();
    }

    std::vector<std::string> m_lCalls;
};

struct CConsumer
{
    bool OnMessage(void* hWindow, unsigned uiMessage)
    {
        m_lSeen.push_back(uiMessage);
        m_hLastWindow = hWindow;
        return m_bConsume;
    }
    bool m_bConsume = true;
    std::vector<unsigned> m_lSeen;
    void* m_hLastWindow = nullptr;
};

class Win32BaseAppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.Init());
        ASSERT_NE(m_app.GetWindowHandle(), nullptr);
        m_app.m_lCalls.clear();
    }

    W::LRESULT Send(W::UINT uiMessage, W::WPARAM wParam = 0, W::LPARAM lParam = 0)
    {
        return W::SendMessageA(m_app.GetWindowHandle(), uiMessage, wParam, lParam);
    }

    CRecordingApp m_app;
};
} // namespace

TEST_F(Win32BaseAppTest, InitOpensAShownWindowTitledAfterTheApplication)
{
    W::HWND hWindow = m_app.GetWindowHandle();
    EXPECT_TRUE(W::IsWindowVisible(hWindow));
    char szTitle[16] = {};
    W::GetWindowTextA(hWindow, szTitle, sizeof(szTitle));
    EXPECT_STREQ(szTitle, "App");
    W::RECT rect{};
    ASSERT_TRUE(W::GetClientRect(hWindow, &rect));
    // The size given counts for the client area, whose rectangle starts at 0, so right is the
    // width itself, without the frame.
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);

    m_app.SetWindowTitle("Renamed");
    EXPECT_EQ(m_app.GetName(), "Renamed");
    W::GetWindowTextA(hWindow, szTitle, sizeof(szTitle));
    EXPECT_STREQ(szTitle, "Renamed");

    EXPECT_TRUE(m_app.Resize(800, 600));
    ASSERT_TRUE(W::GetClientRect(hWindow, &rect));
    EXPECT_EQ(rect.right, 800);
}

TEST_F(Win32BaseAppTest, NewWindowReplacesTheOldOneAndItsClass)
{
    W::HWND hOld = m_app.GetWindowHandle();
    // The second window registers under the same class name, so the call can succeed only once the
    // old class is gone; TakenWindowClassFailsInit shows the refusal.
    ASSERT_TRUE(m_app.CreateAppWindow(320, 240));
    EXPECT_FALSE(W::IsWindow(hOld));
    EXPECT_TRUE(W::IsWindow(m_app.GetWindowHandle()));
    EXPECT_EQ(m_app.m_lCalls, std::vector<std::string>{"OnDestroy"});
}

TEST_F(Win32BaseAppTest, WindowProcedureTurnsMessagesIntoOperations)
{
    struct CCase
    {
        W::UINT m_uiMessage;
        W::WPARAM m_wParam;
        W::LPARAM m_lParam;
        W::LRESULT m_result;
        std::vector<std::string> m_lCalls;
    };
    // A result of -1 marks a message the window procedure ends itself, and 0 one that went on to
    // the default processing. Key codes come from lParam: 0x1E gives 30, and 0x4D with bit 24 set
    // gives 77 + 128 = 205. Bit 30 suppresses only a key down, as the key up with both top bits
    // set is still reported.
    const CCase CASES[] = {
        {W::WM_ACTIVATE, W::WA_ACTIVE, 0, -1, {"OnActivate(true)"}},
        {W::WM_ACTIVATE, W::WA_CLICKACTIVE, 0, -1, {"OnActivate(true)"}},
        {W::WM_ACTIVATE, W::WA_INACTIVE, 0, -1, {"OnActivate(false)"}},
        {W::WM_ACTIVATE, 0x10000 | W::WA_ACTIVE, 0, -1, {}}, // minimised: compared whole
        // The scan code of bits 16 to 23, bit 24 its extended form; a repeat is left out.
        {W::WM_KEYDOWN, 'A', 1 | (0x1E << 16), -1, {"OnKeyDown(30)"}},
        {W::WM_KEYDOWN, 'A', 1 | (0x1E << 16) | (W::LPARAM(1) << 30), -1, {}},
        {W::WM_KEYUP, W::VK_ESCAPE, 1 | (0x01 << 16) | (W::LPARAM(3) << 30), -1, {"OnKeyUp(1)"}},
        {W::WM_KEYDOWN, W::VK_RIGHT, 1 | (0x4D << 16) | (W::LPARAM(1) << 24), -1, {"OnKeyDown(205)"}},
        {W::WM_SYSKEYDOWN, 'X', 1 | (0x2D << 16), 0, {"OnKeyDown(45)"}},
        {W::WM_CHAR, 0xE9, 1, -1, {"OnChar(233)"}},
        {W::WM_SYSCOMMAND, W::SC_CLOSE, 0, -1, {"RequestExit"}},
        {W::WM_SYSCOMMAND, W::SC_KEYMENU, W::VK_F4, -1, {"RequestExit"}},
        {W::WM_SYSCOMMAND, W::SC_KEYMENU, ' ', -1, {}},
        {W::WM_SYSCOMMAND, W::SC_MINIMIZE, 0, -1, {}},
        {W::WM_SYSCOMMAND, W::SC_MAXIMIZE, 0, -1, {}},
        {W::WM_SYSCOMMAND, W::SC_SCREENSAVE, 0, -1, {}},
        {W::WM_SYSCOMMAND, W::SC_MONITORPOWER, 2, -1, {}},
        {W::WM_POWERBROADCAST, W::PBT_APMQUERYSUSPEND, 0, W::BROADCAST_QUERY_DENY, {}},
        {W::WM_POWERBROADCAST, W::PBT_APMSUSPEND, 0, -1, {}},
        {W::WM_SYSKEYDOWN,
         W::VK_F4,
         0x3E << 16,
         0,
         {"OnKeyDown(62)", "RequestExit"}}, // Alt+F4, through the default processing
        {W::WM_USER, 0, 0, 0, {}},
    };
    for (const CCase& messageCase : CASES)
    {
        SCOPED_TRACE(testing::Message() << std::hex << messageCase.m_uiMessage << " " << messageCase.m_wParam);
        m_app.m_lCalls.clear();
        EXPECT_EQ(Send(messageCase.m_uiMessage, messageCase.m_wParam, messageCase.m_lParam), messageCase.m_result);
        EXPECT_EQ(m_app.m_lCalls, messageCase.m_lCalls);
    }
    // The default processing of SC_CLOSE would have destroyed the window, so a window still open
    // shows that the close commands were held back.
    EXPECT_TRUE(W::IsWindow(m_app.GetWindowHandle())) << "no system command reached the default processing";
}

TEST_F(Win32BaseAppTest, DestroyingTheWindowCallsOnDestroy)
{
    ASSERT_TRUE(W::DestroyWindow(m_app.GetWindowHandle()));
    EXPECT_EQ(m_app.m_lCalls, std::vector<std::string>{"OnDestroy"});
}

TEST_F(Win32BaseAppTest, SlotAnsweringTrueConsumesTheMessage)
{
    CConsumer first;
    CConsumer last;
    Sdk::CSlotWindowMessage firstSlot;
    Sdk::CSlotWindowMessage lastSlot;
    firstSlot.SetFunction(Sdk::CFunction<bool(void*, unsigned)>::Bind<&CConsumer::OnMessage>(&first));
    lastSlot.SetFunction(Sdk::CFunction<bool(void*, unsigned)>::Bind<&CConsumer::OnMessage>(&last));
    ASSERT_TRUE(m_app.m_sigWindowMessage.Connect(&firstSlot));
    ASSERT_TRUE(m_app.m_sigWindowMessage.Connect(&lastSlot));

    // The slots disagree, and the one connected last decides: the message is consumed with result
    // 1 and OnChar is not reached.
    first.m_bConsume = false;
    EXPECT_EQ(Send(W::WM_CHAR, 'x'), 1);
    EXPECT_TRUE(m_app.m_lCalls.empty());
    EXPECT_EQ(first.m_lSeen, std::vector<unsigned>{W::WM_CHAR}) << "every slot sees the message";
    EXPECT_EQ(last.m_hLastWindow, m_app.GetWindowHandle());

    first.m_bConsume = true;
    last.m_bConsume = false;
    EXPECT_EQ(Send(W::WM_CHAR, 'y'), -1) << "only the last slot's answer counts";
    EXPECT_EQ(m_app.m_lCalls, std::vector<std::string>{"OnChar(121)"});
}

TEST_F(Win32BaseAppTest, PumpHandlesOneMessagePerCall)
{
    W::PostMessageA(m_app.GetWindowHandle(), W::WM_CHAR, 'a', 1);
    W::PostMessageA(m_app.GetWindowHandle(), W::WM_CHAR, 'b', 1);
    Sdk::Win32::CBaseApp::PumpMessage();
    EXPECT_EQ(m_app.m_lCalls, std::vector<std::string>{"OnChar(97)"});
    Sdk::Win32::CBaseApp::PumpMessage();
    EXPECT_EQ(m_app.m_lCalls, (std::vector<std::string>{"OnChar(97)", "OnChar(98)"}));
}

TEST_F(Win32BaseAppTest, QuitMessageRequestsExitAndEndsTheLoop)
{
    // The quit message belongs to no window, so the window procedure never sees it; the pump
    // itself has to turn it into RequestExit.
    W::PostQuitMessage(0);
    EXPECT_FALSE(m_app.Step());
    EXPECT_TRUE(m_app.IsQuitRequested());
    EXPECT_EQ(m_app.m_lCalls, std::vector<std::string>{"RequestExit"});
    // The queue holds no second quit message, so this false comes from the remembered request.
    EXPECT_FALSE(m_app.Step()) << "the request is never cleared";
}

TEST_F(Win32BaseAppTest, CloseButtonEndsTheLoop)
{
    W::PostMessageA(m_app.GetWindowHandle(), W::WM_SYSCOMMAND, W::SC_CLOSE, 0);
    EXPECT_FALSE(m_app.Step());
    EXPECT_TRUE(W::IsWindow(m_app.GetWindowHandle())) << "the window stays until the process ends";
}

TEST(Win32BaseAppNoWindowTest, RunsWithoutAWindow)
{
    CRecordingApp app(false);
    EXPECT_TRUE(app.Init());
    EXPECT_EQ(app.GetWindowHandle(), nullptr);
    // Success without a window is the rule in this mode, so callers cannot take true to mean that
    // a handle exists.
    EXPECT_TRUE(app.CreateAppWindow(640, 480));
    EXPECT_EQ(app.GetWindowHandle(), nullptr);
    EXPECT_FALSE(app.Resize(640, 480)) << "the system refuses a null window";
    EXPECT_TRUE(app.Step());
}

TEST(Win32BaseAppNoWindowTest, TakenWindowClassFailsInit)
{
    // Occupies the class name under the same module handle before the application does. The class
    // is not unregistered in this test: the destructor of app does so by name.
    W::WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &W::DefWindowProcA;
    windowClass.hInstance = W::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = Sdk::Win32::CBaseApp::WINDOW_CLASS_NAME;
    ASSERT_NE(W::RegisterClassA(&windowClass), 0);
    CRecordingApp app;
    EXPECT_FALSE(app.Init()) << "without an output the failure is only an answer";
    EXPECT_EQ(app.GetWindowHandle(), nullptr);
}

TEST(Win32BaseAppNoWindowTest, PumpWithoutApplicationLeavesTheQueue)
{
    // A null window posts to the queue of the calling thread. No application object exists at this
    // point, so PumpMessage must leave the message for the PeekMessageA below, which also empties
    // the queue again.
    W::PostMessageA(nullptr, W::WM_USER, 0, 0);
    Sdk::Win32::CBaseApp::PumpMessage();
    W::MSG message{};
    ASSERT_TRUE(W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE));
    EXPECT_EQ(message.message, W::WM_USER);
}
