#pragma once

#include "Platform/Win32/WinTypes.h"

// The displays, their sizes and their modes, as the program asks Windows.
namespace Platform
{
namespace Win32
{
// Holds the display system for its life, so that a series of the queries
// below opens it once; each query opens it on its own without one.
class CDisplayQuery
{
public:
    CDisplayQuery();
    ~CDisplayQuery();
    CDisplayQuery(const CDisplayQuery&) = delete;
    CDisplayQuery& operator=(const CDisplayQuery&) = delete;
    bool IsReady() const { return m_bReady; }

private:
    bool m_bReady;
};

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
// The primary display's width or height in pixels (SM_CXSCREEN, SM_CYSCREEN),
// or its work area (SM_CXFULLSCREEN, SM_CYFULLSCREEN); 0 without a display.
int GetSystemMetrics(int index);

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x00000001;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x00000004;

struct DISPLAY_DEVICEA
{
    DWORD cb;
    char DeviceName[32];
    char DeviceString[128];
    DWORD StateFlags;
};

struct DEVMODEA
{
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

// Display iDevNum ("\\.\DISPLAY1" for the first, the primary one); false
// past the last. The device argument names a monitor query, not supported.
BOOL EnumDisplayDevicesA(LPCSTR device, DWORD iDevNum, DISPLAY_DEVICEA* displayDevice, DWORD flags);
// Mode iModeNum of the named display, in the order the display lists them;
// false past the last and for an unknown name.
BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD iModeNum, DEVMODEA* devMode);
} // namespace Win32
} // namespace Platform
