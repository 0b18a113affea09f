/*
 * Turns SDL events, posted messages and quit requests into Win32 messages. PeekMessageA looks in
 * the queue, then gathers SDL events and looks again, and only when nothing matches does it report
 * a pending quit. DispatchMessageA reaches the window's procedure through SendMessageA, which
 * calls it at once on the caller's thread. A quit signal only sets flags and posts a semaphore:
 * the pump makes the quit message from it, while the optional watchdog thread ends a process that
 * runs on too long. The queue takes no lock, so posting and pumping belong on one thread.
 */
#include "Platform/Win32/MessagePump.h"

#include "Platform/Win32/Error.h"
#include "Platform/Win32/ScanCodes.h"
#include "Platform/Win32/TickCount.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/WindowSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include <semaphore.h>
#include <time.h>
#include <unistd.h>

namespace Platform
{
namespace Win32
{

namespace
{
// A pending quit is kept beside the queue, not in it, so queued messages that match go first. A
// second request before the first is taken replaces its exit code.
struct CQuitState
{
    bool m_bPosted = false;
    int m_iExitCode = 0;
};

std::deque<MSG>& Queue()
{
    static std::deque<MSG> s_queue;
    return s_queue;
}

CQuitState& Quit()
{
    static CQuitState s_quit;
    return s_quit;
}

// Set by the signal handler and cleared by the pump once it has turned the signal into a quit
// message.
volatile std::sig_atomic_t s_iQuitSignal = 0;
// Not cleared by the pump, so HasQuitSignalCome still answers true after the quit message has been
// taken.
volatile std::sig_atomic_t s_iQuitSignalCame = 0;
// Posted by every quit signal; the watchdog waits on it. A semaphore is
// what a signal handler may safely wake a thread with.
sem_t s_quitPosted;

// This can interrupt any code, even code that holds a lock, so it does only what a signal handler
// may do: store flags and post the semaphore. Allocating, printing or touching the queue here
// could deadlock or corrupt state.
extern "C" void OnQuitSignal(int)
{
    s_iQuitSignal = 1;
    s_iQuitSignalCame = 1;
    sem_post(&s_quitPosted);
}

// What the watchdog calls, and the lock that keeps a handler from going away
// while it runs. Never destroyed: the watchdog may outlive static destruction.
struct CQuitWatchdog
{
    // Held while the handler runs, so a handler must not call SetQuitOverdueHandler: it would wait
    // for a lock its own thread holds.
    std::mutex m_mutex;
    FQuitOverdue m_pfnHandler = nullptr;
    void* m_pContext = nullptr;
};

CQuitWatchdog& Watchdog()
{
    static CQuitWatchdog* s_pWatchdog = new CQuitWatchdog;
    return *s_pWatchdog;
}

// Calls write directly, because a hanging thread may hold the lock of a stdio stream. A partial
// write goes on from uiDone and an interrupted one is tried again. Another error ends the attempt,
// as there is nowhere left to report it.
void WriteToStandardError(const std::string& strText)
{
    std::size_t uiDone = 0;
    while (uiDone < strText.size())
    {
        const ssize_t iWritten = write(STDERR_FILENO, strText.data() + uiDone, strText.size() - uiDone);
        if (iWritten <= 0 && errno != EINTR)
        {
            return;
        }
        uiDone += iWritten > 0 ? static_cast<std::size_t>(iWritten) : 0;
    }
}

// Standard output is flushed only when no other thread holds it: the main
// thread may be blocked in the middle of a write.
void FlushStandardOutput()
{
    if (ftrylockfile(stdout) == 0)
    {
        // The stream's lock is already held here, so the variant that takes none is enough.
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
}

void SleepMs(unsigned uiMs)
{
    // 1500 ms becomes 1 s and 500,000,000 ns. An interrupted nanosleep stores the time left in the
    // same variable, so signals do not shorten the wait.
    timespec remaining{static_cast<time_t>(uiMs / 1000), static_cast<long>(uiMs % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

// The first quit signal starts the countdown and nothing cancels it: a run that ends in time
// simply takes this thread with it when the process exits.
[[noreturn]] void RunQuitWatchdog(unsigned uiLimitMs, int iExitCode)
{
    // sem_wait also fails when a signal interrupts it, so only a successful wait counts as the
    // quit signal.
    while (sem_wait(&s_quitPosted) != 0)
    {
    }
    SleepMs(uiLimitMs);
    const std::string strReason = "The run has not ended " + std::to_string(uiLimitMs) +
                                  " ms after the quit signal: the process ends with exit code " +
                                  std::to_string(iExitCode);
    CQuitWatchdog& watchdog = Watchdog();
    // Not released again: the process ends below, and until then the handler and its context must
    // stay as they are.
    watchdog.m_mutex.lock();
    if (watchdog.m_pfnHandler != nullptr)
    {
        watchdog.m_pfnHandler(watchdog.m_pContext, strReason.c_str());
    }
    // _exit does not flush stdio buffers, so this has to come before it.
    FlushStandardOutput();
    WriteToStandardError(strReason + "\n");
    // Unlike exit, this runs no static destructors or exit handlers, which could block on whatever
    // is holding up the run.
    _exit(iExitCode);
}
} // namespace

void InstallQuitSignals()
{
    // PeekMessageA comes here on every call, so all but the first must return at once and leave
    // the semaphore's count alone.
    static bool s_bInstalled = false;
    if (s_bInstalled)
    {
        return;
    }
    s_bInstalled = true;
    // Must come before the handlers are installed, since a signal may post to it right after that.
    sem_init(&s_quitPosted, 0, 0);
    for (int iSignal : {SIGINT, SIGTERM})
    {
        struct sigaction previous
        {
        };
        // Only a signal with its default action is taken over. One that is already handled or
        // ignored stays so, for example SIGINT ignored by a shell for a background job.
        if (sigaction(iSignal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL)
        {
            continue;
        }
        struct sigaction handler
        {
        };
        handler.sa_handler = OnQuitSignal;
        sigemptyset(&handler.sa_mask);
        sigaction(iSignal, &handler, nullptr);
    }
}

void StartQuitWatchdog(unsigned uiLimitMs, int iExitCode)
{
    // The semaphore must exist before the new thread waits on it.
    InstallQuitSignals();
    static bool s_bStarted = false;
    // A later call changes nothing: the limit and exit code of the first one stay in force.
    if (s_bStarted)
    {
        return;
    }
    s_bStarted = true;
    // Detached because the thread may wait for the whole life of the process, and nobody joins it.
    std::thread(&RunQuitWatchdog, uiLimitMs, iExitCode).detach();
}

// A null handler removes the present one. Once this returns, the watchdog no longer uses the old
// context, so its owner may destroy it. If the watchdog already holds the lock, the call does not
// return, as the process ends first.
void SetQuitOverdueHandler(FQuitOverdue pfnHandler, void* pContext)
{
    CQuitWatchdog& watchdog = Watchdog();
    std::lock_guard<std::mutex> lock(watchdog.m_mutex);
    watchdog.m_pfnHandler = pfnHandler;
    watchdog.m_pContext = pContext;
}

namespace
{
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // The time at which the message is made, not the SDL event's own time stamp.
    msg.time = GetTickCount();
    return msg;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Queue().push_back(MakeMessage(window, message, wParam, lParam));
}

// How a window event of SDL becomes a window message.
enum class ESizeParam
{
    None,
    Size,
};

struct CWindowEventMapping
{
    Uint8 m_uiSdlEvent;
    UINT m_uiMessage;
    WPARAM m_wParam;
    // Tells what lParam carries: None leaves it 0, Size puts the width in the low word and the
    // height in the high word.
    ESizeParam m_eLParam;
};

// Window events that are not listed make no queued message. A close request becomes a system
// command, so the window's procedure decides what to do about it.
constexpr CWindowEventMapping WINDOW_EVENTS[] = {
    {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATE, WA_ACTIVE, ESizeParam::None},
    {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATE, WA_INACTIVE, ESizeParam::None},
    {SDL_WINDOWEVENT_SIZE_CHANGED, WM_SIZE, SIZE_RESTORED, ESizeParam::Size},
    {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED, ESizeParam::None},
    {SDL_WINDOWEVENT_MAXIMIZED, WM_SIZE, SIZE_MAXIMIZED, ESizeParam::Size},
    {SDL_WINDOWEVENT_CLOSE, WM_SYSCOMMAND, SC_CLOSE, ESizeParam::None},
};

// The mouse entering or moving over the client area asks the window for its
// cursor; like Windows, this message is sent, never queued, so a stream of
// mouse moves does not hold up the queue.
void SendSetCursor(Uint32 uiSdlWindow)
{
    HWND hWindow = Detail::FindWindowBySdlId(uiSdlWindow);
    if (hWindow != nullptr)
    {
        SendMessageA(hWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWindow), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
}

void PostWindowEvent(const SDL_WindowEvent& event)
{
    HWND hWindow = Detail::FindWindowBySdlId(event.windowID);
    if (hWindow == nullptr)
    {
        return;
    }
    if (event.event == SDL_WINDOWEVENT_ENTER)
    {
        SendSetCursor(event.windowID);
        return;
    }
    for (const CWindowEventMapping& mapping : WINDOW_EVENTS)
    {
        if (mapping.m_uiSdlEvent != event.event)
        {
            continue;
        }
        LPARAM lParam = 0;
        if (mapping.m_eLParam == ESizeParam::Size)
        {
            int iWidth = 0;
            int iHeight = 0;
            SDL_GetWindowSize(Detail::FindWindowRecord(hWindow)->m_pSdlWindow, &iWidth, &iHeight);
            // A window of 800 by 600 gives 600 * 65536 + 800 = 39322400.
            lParam = MAKELPARAM(static_cast<WORD>(iWidth), static_cast<WORD>(iHeight));
        }
        Post(hWindow, mapping.m_uiMessage, mapping.m_wParam, lParam);
        return;
    }
}

// Key messages carry a repeat count of 1 and the scan code (KeyScanCodeBits);
// bit 30 is the previous key state and bit 31 is set for a release.
constexpr LPARAM KEY_WAS_DOWN = LPARAM(1) << 30;
constexpr LPARAM KEY_RELEASED = LPARAM(1) << 31;

// The window may be null here. The message is then queued all the same, and PeekMessageA can
// return it, but DispatchMessageA passes it to no procedure.
void PostKeyEvent(const SDL_KeyboardEvent& event)
{
    HWND hWindow = Detail::FindWindowBySdlId(event.windowID);
    const UINT uiKey = Detail::VirtualKeyFromSdl(event.keysym.sym);
    const LPARAM lScanCode = KeyScanCodeBits(ScanCodeFromSdl(event.keysym.scancode));
    // A key with neither a virtual key nor a scan code would tell the receiver nothing.
    if (uiKey == 0 && lScanCode == 0)
    {
        return;
    }
    // The Alt key itself is tested too, because the modifier state may no longer include it when
    // its own release arrives.
    const bool bAlt = (event.keysym.mod & KMOD_ALT) != 0 || uiKey == VK_MENU;
    if (event.type == SDL_KEYDOWN)
    {
        // A first press carries the count 1 and the scan code; automatic repeats add bit 30, so a
        // receiver can tell them apart.
        Post(hWindow, bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN, uiKey, 1 | lScanCode | (event.repeat != 0 ? KEY_WAS_DOWN : 0));
    }
    else
    {
        Post(hWindow, bAlt ? WM_SYSKEYUP : WM_KEYUP, uiKey, 1 | lScanCode | KEY_WAS_DOWN | KEY_RELEASED);
    }
}

void PostMouseButtonEvent(const SDL_MouseButtonEvent& event)
{
    WPARAM wParam = 0;
    const UINT uiMessage =
        MouseButtonMessage(MouseButtonFromSdl(event.button), event.type == SDL_MOUSEBUTTONDOWN, &wParam);
    HWND hWindow = Detail::FindWindowBySdlId(event.windowID);
    if (uiMessage != 0 && hWindow != nullptr)
    {
        // Going through short keeps the sign of a position left of or above the window: x = -5
        // becomes the word 0xFFFB, which reads back as -5 when taken as a short.
        Post(
            hWindow, uiMessage, wParam,
            MAKELPARAM(static_cast<WORD>(static_cast<short>(event.x)), static_cast<WORD>(static_cast<short>(event.y))));
    }
}

// Decodes one UTF-8 sequence; malformed bytes are skipped.
bool NextCodePoint(const unsigned char*& text, char32_t& codePoint)
{
    // The caller's pointer moves past what is read, so repeated calls walk through the text until
    // the closing zero gives false.
    while (*text != 0)
    {
        const unsigned char uiLead = *text++;
        int iFollowing = 0;
        if (uiLead < 0x80)
        {
            codePoint = uiLead;
            return true;
        }
        // The high bits of the first byte tell how many bytes follow, and its low bits start the
        // value.
        if ((uiLead & 0xE0) == 0xC0)
        {
            codePoint = uiLead & 0x1F;
            iFollowing = 1;
        }
        else if ((uiLead & 0xF0) == 0xE0)
        {
            codePoint = uiLead & 0x0F;
            iFollowing = 2;
        }
        else if ((uiLead & 0xF8) == 0xF0)
        {
            codePoint = uiLead & 0x07;
            iFollowing = 3;
        }
        else
        {
            // A continuation byte with no lead byte, or a byte that can start nothing, is passed
            // over alone.
            continue;
        }
        bool bValid = true;
        for (int i = 0; i < iFollowing; ++i)
        {
            // The byte that breaks a sequence is not consumed, so it can start the next character.
            // The closing zero fails this test as well, so a sequence cut short does not run past
            // the end of the text.
            if ((*text & 0xC0) != 0x80)
            {
                bValid = false;
                break;
            }
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (*text++ & 0x3F);
        }
        if (bValid)
        {
            return true;
        }
    }
    return false;
}

// Text arrives as UTF-8; each character becomes a WM_CHAR with its UTF-16
// code unit (two messages for characters beyond the basic plane).
void PostTextEvent(const SDL_TextInputEvent& event)
{
    HWND hWindow = Detail::FindWindowBySdlId(event.windowID);
    const auto* pText = reinterpret_cast<const unsigned char*>(event.text);
    char32_t codePoint = 0;
    while (NextCodePoint(pText, codePoint))
    {
        if (codePoint < 0x10000)
        {
            Post(hWindow, WM_CHAR, codePoint, 1);
            continue;
        }
        // Splits the 20 bits above 0x10000 into a high and a low surrogate, sent in that order:
        // 0x1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
        const char32_t offset = codePoint - 0x10000;
        Post(hWindow, WM_CHAR, 0xD800 + (offset >> 10), 1);
        Post(hWindow, WM_CHAR, 0xDC00 + (offset & 0x3FF), 1);
    }
}

void TranslateSdlEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        PostQuitMessage(0);
        break;
    case SDL_WINDOWEVENT:
        PostWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PostKeyEvent(event.key);
        break;
    case SDL_TEXTINPUT:
        PostTextEvent(event.text);
        break;
    case SDL_MOUSEMOTION:
        SendSetCursor(event.motion.windowID);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        PostMouseButtonEvent(event.button);
        break;
    default:
        break;
    }
}

void GatherWindowSystemMessages()
{
    // Tested before the video check, so that a quit signal also works while no video is running.
    // The flag is cleared first, so a signal that comes after that is seen in the next round.
    if (s_iQuitSignal != 0)
    {
        s_iQuitSignal = 0;
        PostQuitMessage(0);
    }
    if (!Detail::IsVideoRunning())
    {
        return;
    }
    SDL_Event event;
    // Mouse events send WM_SETCURSOR from inside this loop, so a window's procedure can run, and
    // post messages, before the loop ends.
    while (SDL_PollEvent(&event) != 0)
    {
        TranslateSdlEvent(event);
    }
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window != nullptr && msg.hwnd != window)
    {
        return false;
    }
    // A range of 0 to 0 means no filter; otherwise both ends are included.
    return (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
}

// Takes the oldest message that matches and leaves those it skips in their order. Without
// PM_REMOVE the message stays, and the next call with the same filter finds it again.
bool TakeQueued(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it)
    {
        if (!Matches(*it, window, filterMin, filterMax))
        {
            continue;
        }
        *message = *it;
        if ((removeFlags & PM_REMOVE) != 0)
        {
            // This makes the iterator invalid, so the loop must not go on after it.
            queue.erase(it);
        }
        return true;
    }
    return false;
}

// Takes no window to filter by, since a quit belongs to no window. Without PM_REMOVE the request
// stays pending.
bool TakeQuit(MSG* message, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    CQuitState& quit = Quit();
    const bool bInRange = (filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax);
    if (!quit.m_bPosted || !bInRange)
    {
        return false;
    }
    *message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(quit.m_iExitCode), 0);
    if ((removeFlags & PM_REMOVE) != 0)
    {
        quit.m_bPosted = false;
    }
    return true;
}
} // namespace

bool HasQuitSignalCome()
{
    return s_iQuitSignalCame != 0;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (message == nullptr)
    {
        return FALSE;
    }
    InstallQuitSignals();
    // SDL is polled only when nothing queued matches, so messages already waiting go before newer
    // input.
    if (TakeQueued(message, window, filterMin, filterMax, removeFlags))
    {
        return TRUE;
    }
    GatherWindowSystemMessages();
    if (TakeQueued(message, window, filterMin, filterMax, removeFlags))
    {
        return TRUE;
    }
    return TakeQuit(message, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted: the pump returns such a message, but DispatchMessageA ignores it.
    if (window != nullptr && Detail::FindWindowRecord(window) == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Post(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    Quit() = CQuitState{true, exitCode};
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Detail::CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Runs at once, ahead of everything in the queue, and hands back the procedure's own result.
    return pRecord->m_pfnProc(window, message, wParam, lParam);
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr)
    {
        return 0;
    }
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

// Win32's translation turns key presses into WM_CHAR; here the window
// system's text input gives the printable characters, so only the control
// characters that text input leaves out are produced, as the next message.
UINT MouseButtonMessage(int iButton, bool bDown, WPARAM* pwParam)
{
    // The row is the button: 0 left, 1 right, 2 middle, 3 extra. The column is 0 for a release and
    // 1 for a press.
    constexpr UINT MESSAGES[4][2] = {{WM_LBUTTONUP, WM_LBUTTONDOWN},
                                     {WM_RBUTTONUP, WM_RBUTTONDOWN},
                                     {WM_MBUTTONUP, WM_MBUTTONDOWN},
                                     {WM_XBUTTONUP, WM_XBUTTONDOWN}};
    // 0 stands for no message, and PostMouseButtonEvent then posts nothing; *pwParam is left as it
    // was.
    if (iButton < 0 || iButton > 3)
    {
        return 0;
    }
    if (pwParam != nullptr)
    {
        *pwParam = iButton == 3 ? static_cast<WPARAM>(XBUTTON1) << 16 : 0;
    }
    return MESSAGES[iButton][bDown ? 1 : 0];
}

BOOL TranslateMessage(const MSG* message)
{
    // A key release answers TRUE but makes no character; other messages, WM_SYSKEYDOWN among them,
    // answer FALSE.
    if (message == nullptr || message->message != WM_KEYDOWN)
    {
        return message != nullptr && message->message == WM_KEYUP ? TRUE : FALSE;
    }
    switch (message->wParam)
    {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        // Goes to the front so that the character directly follows its key press, ahead of
        // messages already waiting. These four virtual keys have the same numbers as their
        // characters (8, 9, 13 and 27), so wParam passes on unchanged.
        Queue().push_front(MakeMessage(message->hwnd, WM_CHAR, message->wParam, message->lParam));
        break;
    default:
        break;
    }
    return TRUE;
}
} // namespace Win32
} // namespace Platform
