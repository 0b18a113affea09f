#pragma once

// Window classes and windows. A window is an SDL window; its window procedure
// receives the Win32 messages that the message pump translates from SDL's
// events. Without a display the video driver is SDL's "dummy" (or whatever
// SDL_VIDEODRIVER names), so windows can be created on any machine.

#include "Platform/Win32/Display.h"
#include "Platform/Win32/Error.h"
#include "Platform/Win32/WinTypes.h"

namespace Platform
{
namespace Win32
{

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;

// Extended window styles, kept with the window and read back with GetWindowLongA.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr int GWL_EXSTYLE = -20;
constexpr DWORD LWA_COLORKEY = 0x00000001;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_THICKFRAME = 0x00040000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// Resource names for LoadCursorA and GetStockObject.
constexpr std::uintptr_t IDC_ARROW_ID = 32512;
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(IDC_ARROW_ID);
constexpr std::uintptr_t IDC_WAIT_ID = 32514;
inline const LPCSTR IDC_WAIT = reinterpret_cast<LPCSTR>(IDC_WAIT_ID);
constexpr int LTGRAY_BRUSH = 1;
constexpr int BLACK_BRUSH = 4;

struct WNDCLASSA
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct WNDCLASSEXA
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// The handle of the running program (the "instance" a window class belongs to).
HMODULE GetModuleHandleA(LPCSTR moduleName);

// Icons are not used by this platform: every name loads no icon (null).
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HGDIOBJ GetStockObject(int object);

// A class name may be registered once per instance; 0 on failure.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
// The same with the extended record; its small icon is not used.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// Fails while windows of the class still exist.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);

// Creates a hidden window (shown by ShowWindow, or at once with WS_VISIBLE).
// WS_POPUP gives a borderless window. Null on failure, with the last error set.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, void* menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window procedure, then destroys the window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// The previous visibility: non-zero when the window was visible.
BOOL ShowWindow(HWND window, int showCommand);
BOOL UpdateWindow(HWND window);
BOOL SetWindowTextA(HWND window, LPCSTR text);
// The title, empty for an unknown window; at most size - 1 characters are copied.
int GetWindowTextA(HWND window, char* text, int size);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The client area from (0, 0) to (width, height); false for an unknown window.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL IsWindowVisible(HWND window);
// The window is minimised.
BOOL IsIconic(HWND window);

// Only GWL_EXSTYLE is kept; other indexes read 0 and write nothing.
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
// The colour key of a layered window is kept with it; false for a window
// without WS_EX_LAYERED.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);

// The window that has the keyboard focus among this program's windows, or null.
HWND GetActiveWindow();

// The default processing: SC_CLOSE becomes WM_CLOSE, WM_CLOSE destroys the window.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace Win32
} // namespace Platform
