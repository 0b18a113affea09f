/*
 * Checks a Win32 message queue fed by SDL: tests push SDL events, post messages or raise signals,
 * then read the outcome through PeekMessageA. The queue outlives a single test, so the fixtures
 * drain it before and after each one. TranslationTest adds a real window and stamps its SDL id on
 * pushed events, which ties the resulting messages to its handle. Cursor requests bypass the queue
 * and go to SilentProc, which records them in s_lSetCursor.
 */
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>

namespace W = Platform::Win32;

namespace
{
// The cursor requests the window procedure was sent.
std::vector<W::MSG> s_lSetCursor;

// Answers 0 to everything and calls no default procedure, so a sent message sets off nothing
// further here. Cursor requests are kept because DrainMessages cannot show them.
W::LRESULT SilentProc(W::HWND hWindow, W::UINT uiMessage, W::WPARAM wParam, W::LPARAM lParam)
{
    if (uiMessage == W::WM_SETCURSOR)
        s_lSetCursor.push_back(W::MSG{hWindow, uiMessage, wParam, lParam, 0, {}});
    return 0;
}

// Takes everything, as a null window and the range 0 to 0 mean no filter. A pending WM_QUIT is
// returned like any other message and does not end the loop; only an empty queue does.
std::vector<W::MSG> DrainMessages()
{
    std::vector<W::MSG> messages;
    W::MSG message{};
    while (W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE))
    {
        messages.push_back(message);
    }
    return messages;
}

class MessagePumpTest : public testing::Test
{
protected:
    void SetUp() override { DrainMessages(); }
    void TearDown() override { DrainMessages(); }
};

// A window whose SDL events the pump translates.
class TranslationTest : public MessagePumpTest
{
protected:
    void SetUp() override
    {
        W::WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &SilentProc;
        windowClass.hInstance = W::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "PUMP_TEST_CLASS";
        ASSERT_NE(W::RegisterClassA(&windowClass), 0);
        m_hWindow = W::CreateWindowExA(0, "PUMP_TEST_CLASS", "", W::WS_POPUP | W::WS_VISIBLE, 0, 0, 100, 80, nullptr,
                                       nullptr, W::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hWindow, nullptr);
        // Drains after the window is made, so that messages caused by its creation are not
        // mistaken for those a test pushes.
        MessagePumpTest::SetUp();
        m_uiSdlId = FindSdlId();
    }

    // The window goes before its class, since Win32 does not unregister a class that still has
    // windows. The drain comes last to take what the destruction leaves behind.
    void TearDown() override
    {
        W::DestroyWindow(m_hWindow);
        W::UnregisterClassA("PUMP_TEST_CLASS", W::GetModuleHandleA(nullptr));
        MessagePumpTest::TearDown();
    }

    // The SDL id of our window: the only window SDL has.
    static Uint32 FindSdlId()
    {
        // SDL gives no window the id 0, so the search starts at 1 and 0 can stand for not found.
        // Ids rise as windows are created in the process, so a later test's window need not have
        // id 1.
        for (Uint32 uiId = 1; uiId < 64; ++uiId)
        {
            if (SDL_GetWindowFromID(uiId) != nullptr)
            {
                return uiId;
            }
        }
        return 0;
    }

    // SDL copies the event, so a local one is enough. SDL_PushEvent returns 1 when the event is
    // queued, 0 when it is filtered out and a negative value on error.
    void PushWindowEvent(Uint8 uiEvent, int iData1 = 0, int iData2 = 0) const
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = m_uiSdlId;
        event.window.event = uiEvent;
        event.window.data1 = iData1;
        event.window.data2 = iData2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Fills in only the key code and the modifiers; the scancode stays 0.
    void PushKey(Uint32 uiType, SDL_Keycode key, int iMod = KMOD_NONE) const
    {
        SDL_Event event{};
        event.type = uiType;
        event.key.windowID = m_uiSdlId;
        event.key.keysym.sym = key;
        event.key.keysym.mod = static_cast<Uint16>(iMod);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void PushText(const char* szText) const
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = m_uiSdlId;
        // The event starts zeroed and the last byte is left alone, so the text stays terminated
        // even if strncpy cuts it.
        std::strncpy(event.text.text, szText, sizeof(event.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    W::HWND m_hWindow = nullptr;
    Uint32 m_uiSdlId = 0;
};
} // namespace

TEST_F(MessagePumpTest, DeliversOneMessagePerCallInPostingOrderAndQuitLast)
{
    // Quit is requested first but must come out last: Win32 hands out WM_QUIT only when no other
    // posted message waits.
    W::PostQuitMessage(3);
    ASSERT_TRUE(W::PostMessageA(nullptr, W::WM_USER, 1, 10));
    ASSERT_TRUE(W::PostMessageA(nullptr, W::WM_USER + 1, 2, 20));

    W::MSG message{};
    // PM_NOREMOVE leaves the message in place, so the drain below still finds all three.
    ASSERT_TRUE(W::PeekMessageA(&message, nullptr, 0, 0, W::PM_NOREMOVE));
    EXPECT_EQ(message.message, W::WM_USER) << "looking does not remove";

    const std::vector<W::MSG> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, W::WM_USER);
    EXPECT_EQ(messages[0].wParam, 1u);
    EXPECT_EQ(messages[0].lParam, 10);
    EXPECT_EQ(messages[1].message, W::WM_USER + 1);
    EXPECT_EQ(messages[2].message, W::WM_QUIT);
    EXPECT_EQ(messages[2].wParam, 3u) << "the exit code";
    EXPECT_FALSE(W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE)) << "quit is delivered once";
}

TEST_F(MessagePumpTest, FiltersByMessageRange)
{
    W::PostMessageA(nullptr, W::WM_USER, 0, 0);
    W::PostMessageA(nullptr, W::WM_CHAR, 'a', 0);
    W::MSG message{};
    // The range includes both ends. WM_USER was posted first but lies above WM_CHAR, so it is
    // passed over and kept for the unfiltered read.
    ASSERT_TRUE(W::PeekMessageA(&message, nullptr, W::WM_KEYDOWN, W::WM_CHAR, W::PM_REMOVE));
    EXPECT_EQ(message.message, W::WM_CHAR);
    ASSERT_TRUE(W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE));
    EXPECT_EQ(message.message, W::WM_USER);
}

TEST_F(MessagePumpTest, TranslationAddsTheControlCharactersOfKeyPresses)
{
    // The key messages are handed over directly and not posted, so the queue holds only what
    // TranslateMessage adds: 0x0D for Return and nothing for 'A'.
    W::MSG key{};
    key.message = W::WM_KEYDOWN;
    key.wParam = W::VK_RETURN;
    EXPECT_TRUE(W::TranslateMessage(&key));
    key.wParam = 'A';
    EXPECT_TRUE(W::TranslateMessage(&key)) << "printable characters come from text input";

    const std::vector<W::MSG> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, W::WM_CHAR);
    EXPECT_EQ(messages[0].wParam, W::WPARAM(0x0D));
}

TEST_F(MessagePumpTest, TerminationSignalBecomesTheQuitMessage)
{
    W::MSG message{};
    W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE); // installs the handlers
    // Without a handler the default action would end the test process. raise returns only after
    // the handler has run, so the next peek can already see the request.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE));
    EXPECT_EQ(message.message, W::WM_QUIT);

    // A second round shows that SIGINT acts the same way and that a delivered quit does not block
    // a later one.
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_TRUE(W::PeekMessageA(&message, nullptr, 0, 0, W::PM_REMOVE));
    EXPECT_EQ(message.message, W::WM_QUIT);
}

TEST_F(TranslationTest, WindowEventsBecomeTheirWin32Messages)
{
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 100, 80);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);

    struct CExpected
    {
        W::UINT m_uiMessage;
        W::WPARAM m_wParam;
        W::LPARAM m_lParam;
    };
    // The size is packed with the width in the low word and the height in the high word: 80 *
    // 65536 + 100 = 5242980. Closing arrives as a system command, not as WM_CLOSE.
    const CExpected EXPECTED[] = {
        {W::WM_ACTIVATE, W::WA_ACTIVE, 0},
        {W::WM_ACTIVATE, W::WA_INACTIVE, 0},
        {W::WM_SIZE, W::SIZE_RESTORED, W::MAKELPARAM(100, 80)},
        {W::WM_SYSCOMMAND, W::SC_CLOSE, 0},
    };
    std::vector<W::MSG> messages = DrainMessages();
    // The window system may add its own events (shown, exposed); only ours count.
    std::vector<W::MSG> ours;
    for (const W::MSG& message : messages)
    {
        if (message.message == W::WM_ACTIVATE || message.message == W::WM_SIZE || message.message == W::WM_SYSCOMMAND)
        {
            ours.push_back(message);
        }
    }
    // Also guards the subtraction below, which would wrap around if fewer messages had come.
    ASSERT_GE(ours.size(), std::size(EXPECTED));
    // Messages from the window system may precede ours, so the tail is compared: with 6 collected
    // and 4 expected, checking starts at index 2.
    const size_t uiFirst = ours.size() - std::size(EXPECTED);
    for (size_t i = 0; i < std::size(EXPECTED); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours[uiFirst + i].hwnd, m_hWindow);
        EXPECT_EQ(ours[uiFirst + i].message, EXPECTED[i].m_uiMessage);
        EXPECT_EQ(ours[uiFirst + i].wParam, EXPECTED[i].m_wParam);
        EXPECT_EQ(ours[uiFirst + i].lParam, EXPECTED[i].m_lParam);
    }
}

TEST_F(TranslationTest, KeysBecomeVirtualKeyMessages)
{
    struct CCase
    {
        SDL_Keycode m_key;
        W::WPARAM m_uiVirtualKey;
    };
    // SDL names letter keys by their lower-case character, while virtual keys use the capital: 97
    // becomes 65. The right Shift key gives the general VK_SHIFT.
    const CCase CASES[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_F1, W::VK_F1},
        {SDLK_F12, W::VK_F12},
        {SDLK_ESCAPE, W::VK_ESCAPE},
        {SDLK_LEFT, W::VK_LEFT},
        {SDLK_RSHIFT, W::VK_SHIFT},
        {SDLK_KP_7, W::VK_NUMPAD0 + 7},
    };
    for (const CCase& keyCase : CASES)
    {
        SCOPED_TRACE(keyCase.m_uiVirtualKey);
        PushKey(SDL_KEYDOWN, keyCase.m_key);
        PushKey(SDL_KEYUP, keyCase.m_key);
        const std::vector<W::MSG> messages = DrainMessages();
        // Exactly two: the pump adds no WM_CHAR by itself, and TranslateMessage is not called
        // here.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].message, W::WM_KEYDOWN);
        EXPECT_EQ(messages[0].wParam, keyCase.m_uiVirtualKey);
        EXPECT_EQ(messages[0].hwnd, m_hWindow);
        EXPECT_EQ(messages[1].message, W::WM_KEYUP);
        EXPECT_EQ(messages[1].wParam, keyCase.m_uiVirtualKey);
        // Bit 31 of lParam is the transition state, set when a key goes up.
        EXPECT_NE(messages[1].lParam & (W::LPARAM(1) << 31), 0) << "released";
    }

    PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    const std::vector<W::MSG> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, W::WM_SYSKEYDOWN) << "keys with Alt are system keys";
    EXPECT_EQ(messages[0].wParam, W::WPARAM(W::VK_F4));
}

TEST_F(TranslationTest, TextBecomesOneCharacterMessagePerUtf16Unit)
{
    PushText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // a, e acute, euro sign, an emoji
    const std::vector<W::MSG> messages = DrainMessages();
    // The ten bytes hold four characters but give five messages, as U+1F600 needs a surrogate
    // pair. Less 0x10000 it is 0xF600; the upper ten bits, 0x3D, give 0xD83D and the lower ten,
    // 0x200, give 0xDE00.
    const W::WPARAM EXPECTED[] = {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00};
    ASSERT_EQ(messages.size(), std::size(EXPECTED));
    for (size_t i = 0; i < std::size(EXPECTED); ++i)
    {
        EXPECT_EQ(messages[i].message, W::WM_CHAR);
        EXPECT_EQ(messages[i].wParam, EXPECTED[i]) << i;
    }
}

TEST_F(TranslationTest, TheMouseEnteringOrMovingAsksForTheCursorWithoutQueueing)
{
    // The list is shared by all windows of this class, so requests from earlier tests and from
    // creating this window must go first.
    s_lSetCursor.clear();
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    for (int i = 0; i < 3; ++i)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = m_uiSdlId;
        event.motion.x = 10 + i;
        event.motion.y = 20;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Sent to the window procedure while the queue is read; nothing waits
    // in the queue for them.
    for (const W::MSG& message : DrainMessages())
        EXPECT_NE(message.message, W::WM_SETCURSOR);
    // One request for entering and one for each of the three moves; they are not merged.
    ASSERT_EQ(s_lSetCursor.size(), 4u);
    for (const W::MSG& message : s_lSetCursor)
    {
        EXPECT_EQ(message.hwnd, m_hWindow);
        EXPECT_EQ(message.wParam, reinterpret_cast<W::WPARAM>(m_hWindow));
        // The low word is the hit-test result, the high word the mouse message that caused the
        // request. Entering is reported as a move too.
        EXPECT_EQ(message.lParam, W::MAKELPARAM(W::HTCLIENT, W::WM_MOUSEMOVE));
    }
}

TEST_F(TranslationTest, MouseButtonsComeInOrderWithTheCharactersTypedAroundThem)
{
    // The position is fixed at 300, 200, so only the type and the button vary between calls.
    const auto pushButton = [this](Uint32 uiType, Uint8 uiButton)
    {
        SDL_Event event{};
        event.type = uiType;
        event.button.windowID = m_uiSdlId;
        event.button.button = uiButton;
        event.button.x = 300;
        event.button.y = 200;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    // Text and buttons are mixed on purpose: a pump that handled each kind separately would break
    // the order.
    PushText("a");
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushText("b");
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2); // no record names it: no message either
    const std::vector<W::MSG> messages = DrainMessages();
    // Eight events go in and seven messages come out, because the last one yields none.
    const W::UINT EXPECTED[] = {W::WM_CHAR,        W::WM_LBUTTONDOWN, W::WM_LBUTTONUP, W::WM_CHAR,
                                W::WM_RBUTTONDOWN, W::WM_MBUTTONDOWN, W::WM_XBUTTONUP};
    ASSERT_EQ(messages.size(), std::size(EXPECTED));
    for (size_t i = 0; i < std::size(EXPECTED); ++i)
    {
        EXPECT_EQ(messages[i].message, EXPECTED[i]) << i;
        EXPECT_EQ(messages[i].hwnd, m_hWindow);
    }
    // x is in the low word and y in the high word: 200 * 65536 + 300 = 13107500.
    EXPECT_EQ(messages[1].lParam, W::MAKELPARAM(300, 200));
    // The extra buttons share one message, so the high word of wParam tells which one it was.
    EXPECT_EQ(messages[6].wParam, W::WPARAM(W::XBUTTON1) << 16);
}
