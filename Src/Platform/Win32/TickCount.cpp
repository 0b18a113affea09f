/*
 * Scales the high-resolution counter down to 32-bit milliseconds.
 */
#include "Platform/Win32/TickCount.h"

#include "Platform/Win32/Time.h"

namespace Platform
{
namespace Win32
{
DWORD GetTickCount()
{
    std::int64_t iCounter = 0;
    std::int64_t iFrequency = 1;
    QueryPerformanceCounter(iCounter);
    QueryPerformanceFrequency(iFrequency);
    // 1e9 / 1000 gives 1,000,000 counts per millisecond, so 2,500,000 becomes 2.
    return static_cast<DWORD>(iCounter / (iFrequency / 1000));
}
} // namespace Win32
} // namespace Platform
