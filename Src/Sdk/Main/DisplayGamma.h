#pragma once

#include "Platform/Win32/WinTypes.h"

namespace Sdk
{
// Sets the display's gamma ramp from the value, clamped to 0..1: 1 keeps the
// colours as they are, lower values darken the mid-tones, 0 restores the
// identity ramp. Without a window the ramp of the whole screen is set.
bool SetDisplayGamma(float fGamma, Platform::Win32::HWND hWindow = nullptr);
} // namespace Sdk
