#pragma once

// The keyboard's scan codes of SDL's key positions, as key messages and the
// keyboard's buffered records carry them: the set-1 code in the low seven
// bits, 0x80 for an extended key.

#include "Platform/Win32/WinTypes.h"

#include <SDL.h>

#include <functional>

namespace Platform
{
namespace Win32
{
// 0 for a position without a scan code.
BYTE ScanCodeFromSdl(SDL_Scancode eScanCode);
// A key message's lParam bits for a scan code: bits 16 to 23 the set-1 code,
// bit 24 an extended key.
constexpr LPARAM KeyScanCodeBits(BYTE uiScanCode)
{
    return (static_cast<LPARAM>(uiScanCode & 0x7F) << 16) | ((uiScanCode & 0x80) != 0 ? LPARAM(1) << 24 : 0);
}
// Every position with a scan code.
void ForEachScanCode(const std::function<void(SDL_Scancode, BYTE)>& fnVisit);
// SDL's mouse buttons as the mouse's records number them: 0 left, 1 right,
// 2 middle, 3 the first side button; -1 for any other.
int MouseButtonFromSdl(Uint8 uiButton);
} // namespace Win32
} // namespace Platform
