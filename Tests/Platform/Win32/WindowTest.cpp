/*
 * Checks the window calls, which run on SDL, by registering a class whose procedure records what
 * it receives. The fixture opens one window per test; the tests then act on it and inspect the
 * recorded messages, the return values and the last error. The record is shared by the whole file
 * and is cleared before each window is made. Later tests leave the fixture aside to check the
 * choice of video driver and the screen measurements.
 */
#include "Platform/Win32/Window.h"
#include "Platform/Win32/Error.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace W = Platform::Win32;

namespace
{
constexpr const char* CLASS_NAME = "TEST_WINDOW_CLASS";

// One call of the window procedure, with its arguments kept as they arrived.
struct CReceived
{
    W::HWND m_hWindow;
    W::UINT m_uiMessage;
    W::WPARAM m_wParam;
    W::LPARAM m_lParam;
};

// Lives outside the fixture because the window procedure is a plain function and has no access to
// the test object.
std::vector<CReceived> s_received;

W::LRESULT RecordingProc(W::HWND hWindow, W::UINT uiMessage, W::WPARAM wParam, W::LPARAM lParam)
{
    s_received.push_back({hWindow, uiMessage, wParam, lParam});
    // An arbitrary but recognizable result, which the dispatch test expects to get back unchanged.
    return 7;
}

// A registered class and one window of it, destroyed with the fixture.
class WindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the window is created. The destruction test later counts exactly one
        // message, so creation itself must not call the procedure.
        s_received.clear();
        W::WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &RecordingProc;
        windowClass.hInstance = W::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = CLASS_NAME;
        ASSERT_NE(W::RegisterClassA(&windowClass), 0);
        m_hWindow = W::CreateWindowExA(0, CLASS_NAME, "Title", W::WS_POPUP, W::CW_USEDEFAULT, W::CW_USEDEFAULT, 320,
                                       200, nullptr, nullptr, W::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hWindow, nullptr);
    }

    void TearDown() override
    {
        // Some tests destroy the window themselves. Where it is still open it has to go first,
        // since a class that has windows cannot be unregistered.
        if (W::IsWindow(m_hWindow))
        {
            W::DestroyWindow(m_hWindow);
        }
        W::UnregisterClassA(CLASS_NAME, W::GetModuleHandleA(nullptr));
        W::MSG message{};
        // Empties the queue so that messages left by this window do not reach the next test.
        while (W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE))
        {
        }
    }

    W::HWND m_hWindow = nullptr;
};
} // namespace

TEST_F(WindowTest, OpensHiddenWithItsSizeAndTitleAndShowsOnRequest)
{
    EXPECT_TRUE(W::IsWindow(m_hWindow));
    EXPECT_FALSE(W::IsWindowVisible(m_hWindow));
    // The return value tells whether the window was visible before the call, not whether the call
    // worked.
    EXPECT_FALSE(W::ShowWindow(m_hWindow, W::SW_SHOW)) << "was hidden before";
    EXPECT_TRUE(W::IsWindowVisible(m_hWindow));

    W::RECT rect{};
    ASSERT_TRUE(W::GetClientRect(m_hWindow, &rect));
    EXPECT_EQ(rect.right, 320);
    EXPECT_EQ(rect.bottom, 200);

    char szTitle[16] = {};
    // The count leaves out the terminator: 5 for "Title".
    EXPECT_EQ(W::GetWindowTextA(m_hWindow, szTitle, sizeof(szTitle)), 5);
    EXPECT_STREQ(szTitle, "Title");
    ASSERT_TRUE(W::SetWindowTextA(m_hWindow, "A longer title"));
    // A capacity of 7 leaves room for 6 characters and the terminator, so "A longer title" becomes
    // "A long".
    EXPECT_EQ(W::GetWindowTextA(m_hWindow, szTitle, 7), 6) << "cut to the buffer";
    EXPECT_STREQ(szTitle, "A long");

    ASSERT_TRUE(W::MoveWindow(m_hWindow, 0, 0, 640, 480, W::TRUE));
    ASSERT_TRUE(W::GetClientRect(m_hWindow, &rect));
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
}

TEST_F(WindowTest, DestroySendsWmDestroyAndInvalidatesTheHandle)
{
    ASSERT_TRUE(W::DestroyWindow(m_hWindow));
    // Destruction calls the procedure directly; no message loop runs in this test.
    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].m_uiMessage, W::WM_DESTROY);
    EXPECT_EQ(s_received[0].m_hWindow, m_hWindow);
    EXPECT_FALSE(W::IsWindow(m_hWindow));

    // Resets the error, so the code read below must come from the second, failing destruction.
    W::SetLastError(0);
    EXPECT_FALSE(W::DestroyWindow(m_hWindow));
    EXPECT_EQ(W::GetLastError(), W::ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(W::MoveWindow(nullptr, 0, 0, 10, 10, W::TRUE)) << "a null window cannot move";
}

TEST_F(WindowTest, ClassRegistrationFollowsTheWin32Rules)
{
    W::WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &RecordingProc;
    windowClass.hInstance = W::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = CLASS_NAME;
    // The fixture has already registered this name, so a second registration answers 0.
    EXPECT_EQ(W::RegisterClassA(&windowClass), 0);
    EXPECT_EQ(W::GetLastError(), W::ERROR_CLASS_ALREADY_EXISTS);

    // The fixture's window still uses the class. Unregistering works only after that window is
    // destroyed, and only once.
    EXPECT_FALSE(W::UnregisterClassA(CLASS_NAME, W::GetModuleHandleA(nullptr)));
    EXPECT_EQ(W::GetLastError(), W::ERROR_CLASS_HAS_WINDOWS);

    ASSERT_TRUE(W::DestroyWindow(m_hWindow));
    EXPECT_TRUE(W::UnregisterClassA(CLASS_NAME, W::GetModuleHandleA(nullptr)));
    EXPECT_FALSE(W::UnregisterClassA(CLASS_NAME, W::GetModuleHandleA(nullptr)));
    EXPECT_EQ(W::GetLastError(), W::ERROR_CLASS_DOES_NOT_EXIST);

    EXPECT_EQ(W::CreateWindowExA(0, CLASS_NAME, "", W::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 W::GetModuleHandleA(nullptr), nullptr),
              nullptr)
        << "no window without its class";
    EXPECT_EQ(W::GetLastError(), W::ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, DefaultProcedureTurnsCloseCommandsIntoDestruction)
{
    // Minimizing is answered with 0 and passes nothing on to the window's own procedure.
    EXPECT_EQ(W::DefWindowProcA(m_hWindow, W::WM_SYSCOMMAND, W::SC_MINIMIZE, 0), 0);
    EXPECT_TRUE(s_received.empty());

    // The close command becomes a WM_CLOSE sent to the window's procedure. RecordingProc merely
    // notes it, so the window survives; an application can refuse to close in the same way.
    W::DefWindowProcA(m_hWindow, W::WM_SYSCOMMAND, W::SC_CLOSE, 0);
    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].m_uiMessage, W::WM_CLOSE);
    EXPECT_TRUE(W::IsWindow(m_hWindow)) << "the procedure answered WM_CLOSE itself";

    // Handing WM_CLOSE to the default procedure is what destroys the window, and WM_DESTROY is
    // then the last message recorded.
    W::DefWindowProcA(m_hWindow, W::WM_CLOSE, 0, 0);
    EXPECT_FALSE(W::IsWindow(m_hWindow));
    EXPECT_EQ(s_received.back().m_uiMessage, W::WM_DESTROY);
}

TEST_F(WindowTest, DispatchCallsTheWindowProcedureWithTheMessage)
{
    // The message is filled in by hand and never queued, so this tests dispatching alone.
    W::MSG message{};
    message.hwnd = m_hWindow;
    message.message = W::WM_CHAR;
    message.wParam = 'x';
    message.lParam = 1;
    EXPECT_EQ(W::DispatchMessageA(&message), 7);
    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].m_uiMessage, W::WM_CHAR);
    EXPECT_EQ(s_received[0].m_wParam, W::WPARAM('x'));
}

namespace
{
// Restores one environment variable when the test ends.
class CEnvironmentGuard
{
public:
    explicit CEnvironmentGuard(const char* szName) : m_strName(szName)
    {
        const char* szValue = std::getenv(szName);
        // Remembered separately, because an empty value and an unset variable would otherwise look
        // the same when restoring.
        m_bWasSet = szValue != nullptr;
        m_strValue = m_bWasSet ? szValue : "";
        // The variable is removed at once, so it is absent for as long as the guard lives.
        unsetenv(szName);
    }
    ~CEnvironmentGuard()
    {
        if (m_bWasSet)
        {
            setenv(m_strName.c_str(), m_strValue.c_str(), 1);
        }
    }

private:
    std::string m_strName;
    std::string m_strValue;
    bool m_bWasSet = false;
};
} // namespace

TEST(VideoDriverTest, WithoutDisplayWindowsOpenOnTheDummyDriver)
{
    // The guards must come before the window is created, as the driver is chosen when video
    // starts. With no driver requested and no display named, the dummy driver is expected.
    const CEnvironmentGuard driver("SDL_VIDEODRIVER");
    const CEnvironmentGuard x11("DISPLAY");
    const CEnvironmentGuard wayland("WAYLAND_DISPLAY");
    W::WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &W::DefWindowProcA;
    windowClass.hInstance = W::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DRIVER_TEST_CLASS";
    ASSERT_NE(W::RegisterClassA(&windowClass), 0);
    W::HWND hWindow = W::CreateWindowExA(0, "DRIVER_TEST_CLASS", "", W::WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                         W::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hWindow, nullptr);
    ASSERT_NE(SDL_GetCurrentVideoDriver(), nullptr);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    EXPECT_TRUE(W::DestroyWindow(hWindow));
    // Holds only if no other window is open, which is why the fixture has to close its own.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "video stops with the last window";
    EXPECT_TRUE(W::UnregisterClassA("DRIVER_TEST_CLASS", W::GetModuleHandleA(nullptr)));
}

namespace
{
// The screen and its work area come from the first display, with or without
// a window open; an index the stand-in does not know reads 0.
TEST(SystemMetrics, ScreenAndWorkAreaOfTheFirstDisplay)
{
    const int iScreenWidth = W::GetSystemMetrics(W::SM_CXSCREEN);
    const int iScreenHeight = W::GetSystemMetrics(W::SM_CYSCREEN);
    // A width of 0 means that no display could be read, so there is nothing to compare and the
    // test is skipped.
    if (iScreenWidth == 0)
        GTEST_SKIP() << "no display here";
    EXPECT_GT(iScreenHeight, 0);
    EXPECT_GT(W::GetSystemMetrics(W::SM_CXFULLSCREEN), 0);
    // The work area may be as large as the screen but never larger.
    EXPECT_LE(W::GetSystemMetrics(W::SM_CXFULLSCREEN), iScreenWidth);
    EXPECT_LE(W::GetSystemMetrics(W::SM_CYFULLSCREEN), iScreenHeight);
    EXPECT_EQ(W::GetSystemMetrics(12345), 0);
}
} // namespace
