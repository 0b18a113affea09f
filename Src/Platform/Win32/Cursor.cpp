#include "Platform/Win32/Cursor.h"

#include "Platform/Win32/WindowSystem.h"

#include <algorithm>
#include <cstring>

namespace Platform
{
namespace Win32
{

namespace
{
POINT& KeptCursor()
{
    static POINT s_cursor{0, 0};
    return s_cursor;
}

// SDL's pointer state read right after the last warp. The window system
// may report the warp later: while the state still reads the same, the
// pointer is where the warp put it.
struct SWarp
{
    bool bActive = false;
    int iX = 0;
    int iY = 0;
};
SWarp& LastWarp()
{
    static SWarp s_warp;
    return s_warp;
}

bool HasPointer()
{
    if (!Detail::IsVideoRunning())
    {
        return false;
    }
    const char* szDriver = SDL_GetCurrentVideoDriver();
    return szDriver != nullptr && std::strcmp(szDriver, "dummy") != 0 && std::strcmp(szDriver, "offscreen") != 0;
}

// The window positions are measured in: the one with the mouse, else the one
// with the keyboard, else the last one that had either.
SDL_Window* PointerWindow()
{
    static Uint32 s_uiLastId = 0;
    SDL_Window* pWindow = SDL_GetMouseFocus();
    if (pWindow == nullptr)
    {
        pWindow = SDL_GetKeyboardFocus();
    }
    if (pWindow != nullptr)
    {
        s_uiLastId = SDL_GetWindowID(pWindow);
        return pWindow;
    }
    return SDL_GetWindowFromID(s_uiLastId);
}

// The size of the window on the display against the size the program gave
// it (they differ when full screen scales the picture).
struct SScale
{
    int iShownWidth = 1;
    int iShownHeight = 1;
    int iWidth = 1;
    int iHeight = 1;
};
SScale ScaleOf(SDL_Window* pWindow)
{
    SScale kScale;
    if (pWindow == nullptr)
    {
        return kScale;
    }
    SDL_GetWindowSize(pWindow, &kScale.iShownWidth, &kScale.iShownHeight);
    const Detail::CWindowRecord* pRecord =
        Detail::FindWindowRecord(Detail::FindWindowBySdlId(SDL_GetWindowID(pWindow)));
    kScale.iWidth = pRecord != nullptr ? pRecord->m_iWidth : kScale.iShownWidth;
    kScale.iHeight = pRecord != nullptr ? pRecord->m_iHeight : kScale.iShownHeight;
    kScale.iShownWidth = std::max(kScale.iShownWidth, 1);
    kScale.iShownHeight = std::max(kScale.iShownHeight, 1);
    return kScale;
}
} // namespace

// SDL's pointer position is relative to the window and follows its motion
// events, wherever the window is and after it moved.
BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
    {
        return FALSE;
    }
    if (!HasPointer())
    {
        *point = KeptCursor();
        return TRUE;
    }
    int iX = 0;
    int iY = 0;
    SDL_GetMouseState(&iX, &iY);
    SWarp& kWarp = LastWarp();
    if (kWarp.bActive && iX == kWarp.iX && iY == kWarp.iY)
    {
        *point = KeptCursor();
        return TRUE;
    }
    kWarp.bActive = false;
    const SScale kScale = ScaleOf(PointerWindow());
    *point = POINT{static_cast<LONG>(static_cast<long long>(iX) * kScale.iWidth / kScale.iShownWidth),
                   static_cast<LONG>(static_cast<long long>(iY) * kScale.iHeight / kScale.iShownHeight)};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    KeptCursor() = POINT{x, y};
    if (!HasPointer())
    {
        return TRUE;
    }
    SDL_Window* pWindow = PointerWindow();
    if (pWindow == nullptr)
    {
        return FALSE;
    }
    const SScale kScale = ScaleOf(pWindow);
    SDL_WarpMouseInWindow(pWindow, static_cast<int>(static_cast<long long>(x) * kScale.iShownWidth / kScale.iWidth),
                          static_cast<int>(static_cast<long long>(y) * kScale.iShownHeight / kScale.iHeight));
    SWarp& kWarp = LastWarp();
    SDL_GetMouseState(&kWarp.iX, &kWarp.iY);
    kWarp.bActive = true;
    return TRUE;
}
HCURSOR SetCursor(HCURSOR hCursor)
{
    static HCURSOR s_hCursor = nullptr;
    const HCURSOR hPrevious = s_hCursor;
    s_hCursor = hCursor;
    if (Detail::IsVideoRunning())
        SDL_ShowCursor(hCursor != nullptr ? SDL_ENABLE : SDL_DISABLE);
    return hPrevious;
}

} // namespace Win32
} // namespace Platform
