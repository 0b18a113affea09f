#pragma once

// Inside the Win32 stand-in only: the records behind window and class handles,
// shared by the window calls and the message pump. SDL stays behind this line.

#include "Platform/Win32/Window.h"

#include <SDL.h>

#include <functional>
#include <string>

namespace Platform
{
namespace Win32
{
namespace Detail
{
struct CWindowRecord
{
    HWND m_hHandle = nullptr;
    SDL_Window* m_pSdlWindow = nullptr;
    Uint32 m_uiSdlId = 0;
    WNDPROC m_pfnProc = nullptr;
    std::string m_strClassName;
    HINSTANCE m_hInstance = nullptr;
    DWORD m_dwExStyle = 0;
    COLORREF m_crKey = 0;
    BYTE m_uiAlpha = 255;
    DWORD m_dwLayeredFlags = 0;
    // The size the program gave the window; a full-screen window shows its
    // picture scaled to the display, and the cursor is measured in this size.
    int m_iWidth = 1;
    int m_iHeight = 1;
};

// The record of a live window, or null for a handle that names none.
CWindowRecord* FindWindowRecord(HWND window);
// Calls the function with every live window's record, in creation order.
void ForEachWindowRecord(const std::function<void(const CWindowRecord&)>& fnVisit);
// The live window shown by the SDL window with this id, or null.
HWND FindWindowBySdlId(Uint32 sdlId);

// Full screen: the window covers its display from its top-left corner;
// otherwise it leaves full screen and is centred on its display.
void PlaceWindow(HWND window, bool bFullScreen);

// Whether SDL's video (and with it its event queue) is running.
bool IsVideoRunning();
// Video for a query made without a window (the displays and their modes);
// each acquire is followed by one release.
bool AcquireVideoForQuery();
void ReleaseVideoForQuery();

// The Win32 virtual-key code of an SDL key, 0 for keys without one.
UINT VirtualKeyFromSdl(SDL_Keycode key);
} // namespace Detail
} // namespace Win32
} // namespace Platform
