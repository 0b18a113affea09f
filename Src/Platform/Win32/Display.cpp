/*
 * Answers questions about display sizes, names and modes from SDL's video system. Each function
 * first rejects arguments it cannot serve, then holds a CDisplayQuery while it talks to SDL, and
 * every return after that lets go of it through the destructor. Displays are counted from 0 for
 * SDL but from 1 in device names, so the name that EnumDisplayDevicesA writes can be handed to
 * EnumDisplaySettingsA, which turns it back into the index.
 */
#include "Platform/Win32/Display.h"

#include "Platform/Win32/WindowSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace Platform
{
namespace Win32
{
namespace
{
constexpr const char* DEVICE_PREFIX = "\\\\.\\DISPLAY";

// The display index of "\\.\DISPLAYn" (n from 1), or -1.
int DisplayIndex(LPCSTR deviceName)
{
    // No name means the first display.
    if (deviceName == nullptr)
        return 0;
    const std::size_t uiPrefix = std::strlen(DEVICE_PREFIX);
    if (std::strncmp(deviceName, DEVICE_PREFIX, uiPrefix) != 0)
        return -1;
    int iNumber = 0;
    for (const char* p = deviceName + uiPrefix; *p != '\0'; ++p)
    {
        // The limit is checked before the next digit is added, so the number stays at 10009 or
        // below and cannot overflow.
        if (*p < '0' || *p > '9' || iNumber > 1000)
            return -1;
        iNumber = iNumber * 10 + (*p - '0');
    }
    // "\\.\DISPLAY12" gives 11. A name with no digits, or with number 0, comes out as -1 and so
    // counts as unknown.
    return iNumber - 1;
}
} // namespace

CDisplayQuery::CDisplayQuery() : m_bReady(Detail::AcquireVideoForQuery()) {}

CDisplayQuery::~CDisplayQuery()
{
    // Only a successful acquire is paired with a release.
    if (m_bReady)
        Detail::ReleaseVideoForQuery();
}

int GetSystemMetrics(int index)
{
    const bool bScreen = index == SM_CXSCREEN || index == SM_CYSCREEN;
    // An unsupported index is answered before the video system is touched.
    if (!bScreen && index != SM_CXFULLSCREEN && index != SM_CYFULLSCREEN)
        return 0;
    const CDisplayQuery query;
    if (!query.IsReady())
        return 0;
    if (bScreen)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return 0;
        return index == SM_CXSCREEN ? mode.w : mode.h;
    }
    // The usable bounds leave out what the desktop reserves, such as a task bar, so they can be
    // smaller than the desktop mode.
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return 0;
    return index == SM_CXFULLSCREEN ? bounds.w : bounds.h;
}

BOOL EnumDisplayDevicesA(LPCSTR device, DWORD iDevNum, DISPLAY_DEVICEA* displayDevice, DWORD)
{
    if (device != nullptr || displayDevice == nullptr)
        return 0;
    const CDisplayQuery query;
    if (!query.IsReady() || iDevNum >= static_cast<DWORD>(SDL_GetNumVideoDisplays()))
        return 0;
    // Device 0 is written as "\\.\DISPLAY1". snprintf cuts text that is too long and still
    // terminates it, which matters for the monitor name below.
    std::snprintf(displayDevice->DeviceName, sizeof(displayDevice->DeviceName), "%s%u", DEVICE_PREFIX,
                  static_cast<unsigned>(iDevNum + 1));
    const char* szName = SDL_GetDisplayName(static_cast<int>(iDevNum));
    std::snprintf(displayDevice->DeviceString, sizeof(displayDevice->DeviceString), "%s",
                  szName != nullptr ? szName : "");
    displayDevice->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (iDevNum == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
    return 1;
}

BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD iModeNum, DEVMODEA* devMode)
{
    const int iDisplay = DisplayIndex(deviceName);
    if (devMode == nullptr || iDisplay < 0)
        return 0;
    const CDisplayQuery query;
    SDL_DisplayMode mode;
    if (!query.IsReady() || iDisplay >= SDL_GetNumVideoDisplays() ||
        iModeNum >= static_cast<DWORD>(SDL_GetNumDisplayModes(iDisplay)) ||
        SDL_GetDisplayMode(iDisplay, static_cast<int>(iModeNum), &mode) != 0)
        return 0;
    // Drivers without a mode list (SDL's "offscreen") list one of no size:
    // the display's desktop mode is the one it shows.
    if ((mode.w <= 0 || mode.h <= 0) && SDL_GetDesktopDisplayMode(iDisplay, &mode) != 0)
        return 0;
    devMode->dmPelsWidth = static_cast<DWORD>(mode.w);
    devMode->dmPelsHeight = static_cast<DWORD>(mode.h);
    const Uint32 uiBits = SDL_BITSPERPIXEL(mode.format);
    // SDL counts only the colour bits of a format, so 32-bit pixels with an unused byte read as
    // 24. Those, and formats of unknown depth, are reported as 32; a depth of 16 passes unchanged.
    devMode->dmBitsPerPel = uiBits == 24 || uiBits == 0 ? 32 : uiBits;
    devMode->dmDisplayFrequency = static_cast<DWORD>(mode.refresh_rate);
    return 1;
}
} // namespace Win32
} // namespace Platform
