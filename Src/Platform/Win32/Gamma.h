#pragma once

// The display's gamma ramp. A device context names a window or, from
// GetDC(nullptr), the whole screen: every window of the program then takes
// the ramp, which is what the screen's ramp means on a desktop shared with
// other programs through the window system.

#include "Platform/Win32/WinTypes.h"

namespace Platform
{
namespace Win32
{
using HDC = struct HDC__*;

// 256 entries for each of red, green and blue, 0 to 65535.
struct GAMMARAMP
{
    WORD red[256];
    WORD green[256];
    WORD blue[256];
};

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Keeps the ramp for GetDeviceGammaRamp and hands it to the windows the
// context names; false for a null context or ramp. A display that cannot
// change its gamma still keeps the ramp.
BOOL SetDeviceGammaRamp(HDC dc, const void* ramp);
// The ramp last set, the identity before any.
BOOL GetDeviceGammaRamp(HDC dc, void* ramp);
} // namespace Win32
} // namespace Platform
