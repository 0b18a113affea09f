/*
 * Implements the Win32 window-class and window calls on top of SDL, with two lists as shared
 * state: the registered classes and the live windows. A class must be registered before
 * CreateWindowExA can find it; creation starts SDL video if no window exists yet, makes a hidden
 * SDL window and stores a record under a new handle. Calls such as ShowWindow and MoveWindow look
 * the record up by handle and pass the work to SDL. DestroyWindow sends WM_DESTROY, drops the
 * record and stops video after the last window, so the window list also decides how long video
 * runs.
 */
#include "Platform/Win32/Window.h"

#include "Platform/Win32/Error.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Platform
{
namespace Win32
{

namespace
{
using Detail::CWindowRecord;

// One registered class. The name is owned here as a string because the caller's pointer need not
// outlive the registration; the name pointers inside a stored m_desc are null.
struct CWindowClassRecord
{
    WNDCLASSA m_desc{};
    std::string m_strName;
    ATOM m_atom = 0;
};

// Tokens that stand for the program, the arrow cursor and the black brush:
// nothing is drawn through them, they only travel in class records.
char s_programToken;
char s_arrowCursorToken;
char s_waitCursorToken;
char s_greyBrushToken;
char s_blackBrushToken;

// Built on first use, so the list is ready even during static initialisation. Adding or erasing a
// class can move the records, so a pointer from FindClass holds only until the next change.
std::vector<CWindowClassRecord>& Classes()
{
    static std::vector<CWindowClassRecord> s_classes;
    return s_classes;
}

// Each record is allocated on its own, so it keeps its address while the vector grows or shrinks.
// A pointer from FindWindowRecord therefore stays valid until that window is destroyed.
std::vector<std::unique_ptr<CWindowRecord>>& Windows()
{
    static std::vector<std::unique_ptr<CWindowRecord>> s_windows;
    return s_windows;
}

// Incremented before use, so the first class gets 0xC001.
ATOM s_lastAtom = 0xC000;

// Handles are numbers that are never given out twice, so a stale handle
// never names a newer window.
std::uintptr_t s_uiLastHandle = 0;

// Instance and name must both match, so two instances can register the same name. Names are
// compared by content and case matters.
CWindowClassRecord* FindClass(LPCSTR name, HINSTANCE instance)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    for (CWindowClassRecord& record : Classes())
    {
        if (record.m_desc.hInstance == instance && record.m_strName == name)
        {
            return &record;
        }
    }
    return nullptr;
}

// A variable that is set but empty counts as no display.
bool HasDisplay()
{
    const char* pX11 = std::getenv("DISPLAY");
    const char* pWayland = std::getenv("WAYLAND_DISPLAY");
    return (pX11 != nullptr && *pX11 != '\0') || (pWayland != nullptr && *pWayland != '\0');
}

bool HasExplicitVideoDriver()
{
    const char* pDriver = std::getenv("SDL_VIDEODRIVER");
    return pDriver != nullptr && *pDriver != '\0';
}

// Video runs while at least one window exists. SDL_VIDEODRIVER, when set,
// decides the driver; without a display the "dummy" driver is used, and a
// display that cannot be opened falls back to it as well.
bool AcquireVideo()
{
    // SDL counts initialisations of a subsystem. Returning early keeps that count from growing
    // with each window, since ReleaseVideoIfUnused quits once and not once per window.
    if (!Windows().empty())
    {
        return true;
    }
    // The hints come before SDL_InitSubSystem so that they are in force when video starts. They
    // leave the process's signals to the program and keep SDL from posting a quit event when the
    // last window closes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A window's surface is the driver's own frame buffer: a GL renderer
    // behind it would re-create the window where it was first placed, and
    // draw with a context of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool bExplicit = HasExplicitVideoDriver();
    if (!bExplicit && !HasDisplay())
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
        return true;
    }
    // The retry covers only a driver that SDL chose itself. When SDL_VIDEODRIVER names one that
    // fails, the failure is reported and no other driver takes its place.
    if (!bExplicit)
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        {
            return true;
        }
    }
    return false;
}

// Looks at the window list, so a caller that removes a window must erase its record first, or
// video keeps running.
void ReleaseVideoIfUnused()
{
    if (Windows().empty() && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// A window keeps copies of its class's instance and name, not a pointer to the class, so the match
// does not depend on where the class record sits in its vector.
int CountWindowsOfClass(const CWindowClassRecord& windowClass)
{
    return static_cast<int>(std::count_if(Windows().begin(), Windows().end(),
                                          [&](const auto& window) {
                                              return window->m_hInstance == windowClass.m_desc.hInstance &&
                                                     window->m_strClassName == windowClass.m_strName;
                                          }));
}

// Windows placed by the system are centred on the display.
int ChooseCoordinate(int value)
{
    // CW_USEDEFAULT is the smallest int, so ordinary negative positions such as -50 pass through.
    // Each axis is chosen alone: x can be centred while y is fixed.
    return value == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : value;
}
} // namespace

namespace Detail
{
// A handle is only compared, never dereferenced, so a stale or invented one simply finds no
// record.
CWindowRecord* FindWindowRecord(HWND window)
{
    if (window == nullptr)
    {
        return nullptr;
    }
    for (const auto& record : Windows())
    {
        if (record->m_hHandle == window)
        {
            return record.get();
        }
    }
    return nullptr;
}

// The visitor must not create or destroy windows, because that would change the vector while this
// loop walks it.
void ForEachWindowRecord(const std::function<void(const CWindowRecord&)>& fnVisit)
{
    for (const auto& record : Windows())
    {
        fnVisit(*record);
    }
}

HWND FindWindowBySdlId(Uint32 sdlId)
{
    for (const auto& record : Windows())
    {
        if (record->m_uiSdlId == sdlId)
        {
            return record->m_hHandle;
        }
    }
    return nullptr;
}

void PlaceWindow(HWND window, bool bFullScreen)
{
    CWindowRecord* pRecord = FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        return;
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP keeps the display's current mode and 0 returns to a normal
    // window. m_iWidth and m_iHeight are left alone, so the size the program asked for survives
    // full screen.
    SDL_SetWindowFullscreen(pRecord->m_pSdlWindow, bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!bFullScreen)
    {
        SDL_SetWindowPosition(pRecord->m_pSdlWindow, static_cast<int>(SDL_WINDOWPOS_CENTERED),
                              static_cast<int>(SDL_WINDOWPOS_CENTERED));
    }
}

bool IsVideoRunning()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// While a window exists this succeeds at once and the matching release does nothing; without one,
// the pair starts video and stops it again.
bool AcquireVideoForQuery()
{
    return AcquireVideo();
}

void ReleaseVideoForQuery()
{
    ReleaseVideoIfUnused();
}
} // namespace Detail

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    return moduleName == nullptr ? reinterpret_cast<HMODULE>(&s_programToken) : nullptr;
}

HICON LoadIconA(HINSTANCE, LPCSTR)
{
    return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // The names are resource numbers cast to pointers, so they are compared as addresses. Reading
    // them as strings would access invalid memory.
    if (instance == nullptr && name == IDC_ARROW)
    {
        return reinterpret_cast<HCURSOR>(&s_arrowCursorToken);
    }
    if (instance == nullptr && name == IDC_WAIT)
    {
        return reinterpret_cast<HCURSOR>(&s_waitCursorToken);
    }
    return nullptr;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The braces fill WNDCLASSA by position, so this order must follow its declaration. A local is
    // enough, because RegisterClassA copies the fields and the class name.
    const WNDCLASSA plain{windowClass->style,        windowClass->lpfnWndProc,   windowClass->cbClsExtra,
                          windowClass->cbWndExtra,   windowClass->hInstance,     windowClass->hIcon,
                          windowClass->hCursor,      windowClass->hbrBackground, windowClass->lpszMenuName,
                          windowClass->lpszClassName};
    return RegisterClassA(&plain);
}

// A result of 0 is ambiguous: it can mean an unknown handle, another index or a window with no
// extended styles.
LONG GetWindowLongA(HWND window, int index)
{
    const CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    return pRecord != nullptr && index == GWL_EXSTYLE ? static_cast<LONG>(pRecord->m_dwExStyle) : 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr || index != GWL_EXSTYLE)
    {
        return 0;
    }
    const LONG previous = static_cast<LONG>(pRecord->m_dwExStyle);
    // Only the stored value changes, not the SDL window. Setting WS_EX_LAYERED here lets
    // SetLayeredWindowAttributes succeed on a window created without it.
    pRecord->m_dwExStyle = static_cast<DWORD>(value);
    return previous;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr || (pRecord->m_dwExStyle & WS_EX_LAYERED) == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // All three values are stored whatever the flags say. Clearing WS_EX_LAYERED later makes them
    // unreadable but does not reset them.
    pRecord->m_crKey = key;
    pRecord->m_uiAlpha = alpha;
    pRecord->m_dwLayeredFlags = flags;
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    const CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr || (pRecord->m_dwExStyle & WS_EX_LAYERED) == 0)
    {
        return FALSE;
    }
    // Each output is optional, and a null pointer skips it.
    if (key != nullptr)
        *key = pRecord->m_crKey;
    if (alpha != nullptr)
        *alpha = pRecord->m_uiAlpha;
    if (flags != nullptr)
        *flags = pRecord->m_dwLayeredFlags;
    return TRUE;
}

HGDIOBJ GetStockObject(int object)
{
    switch (object)
    {
    case BLACK_BRUSH:
        return static_cast<HGDIOBJ>(&s_blackBrushToken);
    case LTGRAY_BRUSH:
        return static_cast<HGDIOBJ>(&s_greyBrushToken);
    default:
        return nullptr;
    }
}

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(windowClass->lpszClassName, windowClass->hInstance) != nullptr)
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    CWindowClassRecord record;
    record.m_desc = *windowClass;
    record.m_strName = windowClass->lpszClassName;
    record.m_desc.lpszClassName = nullptr; // the name lives in m_strName
    record.m_desc.lpszMenuName = nullptr;
    record.m_atom = ++s_lastAtom;
    // The record is moved into the list, so the atom is read back from the stored element.
    Classes().push_back(std::move(record));
    return Classes().back().m_atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    CWindowClassRecord* pClass = FindClass(className, instance);
    if (pClass == nullptr)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (CountWindowsOfClass(*pClass) > 0)
    {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& classes = Classes();
    // pClass points into the vector, so subtracting data() gives its index, 2 for the third class.
    // The erase shifts later records down, after which pClass must not be used.
    classes.erase(classes.begin() + (pClass - classes.data()));
    return TRUE;
}

// The parent, menu and creation parameter are ignored. The class is looked up before video is
// acquired, so an unknown class name does not start SDL.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, void*, HINSTANCE instance, void*)
{
    const CWindowClassRecord* pClass = FindClass(className, instance);
    if (pClass == nullptr)
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (!AcquireVideo())
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The style bits are tested separately, so a window can be both borderless and resizable.
    // WS_VISIBLE is left until the record exists.
    Uint32 uiFlags = SDL_WINDOW_HIDDEN;
    if ((style & WS_POPUP) != 0)
    {
        uiFlags |= SDL_WINDOW_BORDERLESS;
    }
    if ((style & WS_THICKFRAME) != 0)
    {
        uiFlags |= SDL_WINDOW_RESIZABLE;
    }
    // A GL drawable of its own, where the driver has GL, that the renderer
    // presents its frames into.
    SDL_Window* pSdlWindow =
        SDL_CreateWindow(windowName != nullptr ? windowName : "", ChooseCoordinate(x), ChooseCoordinate(y),
                         std::max(width, 1), std::max(height, 1), uiFlags | SDL_WINDOW_OPENGL);
    if (pSdlWindow == nullptr)
    {
        pSdlWindow = SDL_CreateWindow(windowName != nullptr ? windowName : "", ChooseCoordinate(x), ChooseCoordinate(y),
                                      std::max(width, 1), std::max(height, 1), uiFlags);
    }
    if (pSdlWindow == nullptr)
    {
        // AcquireVideo may have started video just for this window; if no other window exists it
        // has to stop again.
        ReleaseVideoIfUnused();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto record = std::make_unique<CWindowRecord>();
    record->m_pSdlWindow = pSdlWindow;
    record->m_uiSdlId = SDL_GetWindowID(pSdlWindow);
    record->m_pfnProc = pClass->m_desc.lpfnWndProc;
    record->m_strClassName = pClass->m_strName;
    record->m_hInstance = instance;
    record->m_dwExStyle = exStyle;
    // The same lower bound of 1 was passed to SDL, so a requested width of 0 is 1 in both places.
    record->m_iWidth = std::max(width, 1);
    record->m_iHeight = std::max(height, 1);
    // Handles run 4, 8, 12 and so on, so the first is already non-null. The counter does not go
    // back when a window is destroyed.
    s_uiLastHandle += 4;
    record->m_hHandle = reinterpret_cast<HWND>(s_uiLastHandle);
    // Taken before the move below, which leaves record null. ShowWindow finds windows by handle,
    // so it can run only after the record is in the list.
    HWND hWindow = record->m_hHandle;
    Windows().push_back(std::move(record));
    if ((style & WS_VISIBLE) != 0)
    {
        ShowWindow(hWindow, SW_SHOW);
    }
    return hWindow;
}

BOOL DestroyWindow(HWND window)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Sent while the record and the SDL window still exist, so the procedure can still use its
    // handle.
    SendMessageA(window, WM_DESTROY, 0, 0);
    // The procedure may have destroyed the window itself.
    pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        return TRUE;
    }
    // The order matters: the erase frees pRecord, so its SDL window is destroyed first, and the
    // list must have shrunk before ReleaseVideoIfUnused checks it.
    SDL_DestroyWindow(pRecord->m_pSdlWindow);
    auto& windows = Windows();
    windows.erase(
        std::find_if(windows.begin(), windows.end(), [&](const auto& record) { return record.get() == pRecord; }));
    ReleaseVideoIfUnused();
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return Detail::FindWindowRecord(window) != nullptr ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int showCommand)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Read before the switch, because afterwards the flag describes the new state.
    const BOOL bWasVisible = IsWindowVisible(window);
    switch (showCommand)
    {
    case SW_HIDE:
        SDL_HideWindow(pRecord->m_pSdlWindow);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        // A window starts out hidden, so it is shown before it is minimised or maximised.
        SDL_ShowWindow(pRecord->m_pSdlWindow);
        SDL_MinimizeWindow(pRecord->m_pSdlWindow);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(pRecord->m_pSdlWindow);
        SDL_MaximizeWindow(pRecord->m_pSdlWindow);
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(pRecord->m_pSdlWindow);
        SDL_ShowWindow(pRecord->m_pSdlWindow);
        break;
    // SW_SHOW, SW_SHOWNORMAL, SW_SHOWDEFAULT and unknown commands all end here.
    default:
        SDL_ShowWindow(pRecord->m_pSdlWindow);
        break;
    }
    return bWasVisible;
}

// Only checks the handle; nothing is repainted and no message is sent.
BOOL UpdateWindow(HWND window)
{
    if (Detail::FindWindowRecord(window) == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SDL_SetWindowTitle(pRecord->m_pSdlWindow, text != nullptr ? text : "");
    return TRUE;
}

int GetWindowTextA(HWND window, char* text, int size)
{
    if (text == nullptr || size <= 0)
    {
        return 0;
    }
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    const char* pTitle = pRecord != nullptr ? SDL_GetWindowTitle(pRecord->m_pSdlWindow) : "";
    // The size includes the terminator: with size 5 the title "Window" is cut to "Wind" and 4 is
    // returned. Sizes of 0 or less were turned away above, so size - 1 cannot wrap in the cast.
    const size_t uiCopied = std::min(std::strlen(pTitle), static_cast<size_t>(size - 1));
    std::memcpy(text, pTitle, uiCopied);
    text[uiCopied] = '\0';
    return static_cast<int>(uiCopied);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    pRecord->m_iWidth = std::max(width, 1);
    pRecord->m_iHeight = std::max(height, 1);
    SDL_SetWindowPosition(pRecord->m_pSdlWindow, x, y);
    SDL_SetWindowSize(pRecord->m_pSdlWindow, pRecord->m_iWidth, pRecord->m_iHeight);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr || rect == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int iWidth = 0;
    int iHeight = 0;
    // Asks SDL for the actual size, which in full screen can differ from the m_iWidth and
    // m_iHeight the program set.
    SDL_GetWindowSize(pRecord->m_pSdlWindow, &iWidth, &iHeight);
    *rect = RECT{0, 0, iWidth, iHeight};
    return TRUE;
}

BOOL IsWindowVisible(HWND window)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        return FALSE;
    }
    return (SDL_GetWindowFlags(pRecord->m_pSdlWindow) & SDL_WINDOW_SHOWN) != 0 ? TRUE : FALSE;
}

BOOL IsIconic(HWND window)
{
    CWindowRecord* pRecord = Detail::FindWindowRecord(window);
    if (pRecord == nullptr)
    {
        return FALSE;
    }
    return (SDL_GetWindowFlags(pRecord->m_pSdlWindow) & SDL_WINDOW_MINIMIZED) != 0 ? TRUE : FALSE;
}

HWND GetActiveWindow()
{
    // Without video there is no focus to ask SDL about. A focused SDL window that has no record
    // here also gives null.
    if (!Detail::IsVideoRunning())
    {
        return nullptr;
    }
    SDL_Window* pFocus = SDL_GetKeyboardFocus();
    return pFocus != nullptr ? Detail::FindWindowBySdlId(SDL_GetWindowID(pFocus)) : nullptr;
}

// Closing is a chain: Alt+F4 arrives as WM_SYSKEYDOWN, becomes WM_SYSCOMMAND with SC_CLOSE, then
// WM_CLOSE, then DestroyWindow. Each step is sent as a message, so a window procedure can stop the
// chain by handling one itself. After WM_CLOSE the handle no longer names a window.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE)
        {
            SendMessageA(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4)
        {
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}
} // namespace Win32
} // namespace Platform
