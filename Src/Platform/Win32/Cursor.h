#pragma once

// The system cursor. Positions are in pixels of the program's window (its
// "screen", in the size the program gave it): the window with the mouse or
// the keyboard focus, else the last one that had either. Video drivers without a pointer ("dummy", "offscreen", or no
// video at all) keep a cursor of their own here, which only SetCursorPos moves.

#include "Platform/Win32/MessagePump.h"

namespace Platform
{
namespace Win32
{
// False, leaving the point untouched, for a null point.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Null hides the system cursor; any other cursor shows it again. Gives the
// cursor last set here (null before the first call).
HCURSOR SetCursor(HCURSOR hCursor);
} // namespace Win32
} // namespace Platform
