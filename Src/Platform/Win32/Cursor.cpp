#include "Platform/Win32/Cursor.h"

#include "Platform/Win32/WindowSystem.h"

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

// The global pointer state read right after the last warp. X11 caches that
// state from the device's own motions, so a warp leaves it stale: while it
// still reads the same, the pointer is where the warp put it.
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

// The top-left corner of the window positions are measured from.
POINT Origin()
{
    SDL_Window* pWindow = SDL_GetMouseFocus();
    if (pWindow == nullptr)
    {
        pWindow = SDL_GetKeyboardFocus();
    }
    POINT origin{0, 0};
    if (pWindow != nullptr)
    {
        int iX = 0;
        int iY = 0;
        SDL_GetWindowPosition(pWindow, &iX, &iY);
        origin = POINT{iX, iY};
    }
    return origin;
}
} // namespace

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
    SDL_GetGlobalMouseState(&iX, &iY);
    SWarp& kWarp = LastWarp();
    if (kWarp.bActive && iX == kWarp.iX && iY == kWarp.iY)
    {
        *point = KeptCursor();
        return TRUE;
    }
    kWarp.bActive = false;
    const POINT origin = Origin();
    *point = POINT{iX - origin.x, iY - origin.y};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    KeptCursor() = POINT{x, y};
    if (!HasPointer())
    {
        return TRUE;
    }
    const POINT origin = Origin();
    if (SDL_WarpMouseGlobal(x + origin.x, y + origin.y) != 0)
    {
        return FALSE;
    }
    SWarp& kWarp = LastWarp();
    SDL_GetGlobalMouseState(&kWarp.iX, &kWarp.iY);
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
