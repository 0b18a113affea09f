#pragma once

#include "Platform/Win32/WinTypes.h"

namespace Platform
{
namespace Win32
{
// Milliseconds on the high-resolution counter's monotonic clock, wrapping at
// 2^32 as Win32's tick count does.
DWORD GetTickCount();
} // namespace Win32
} // namespace Platform
