#pragma once

#include <cstdint>

// High-resolution counter and calendar time.
namespace Platform
{
namespace Win32
{
// The counter runs at a fixed frequency (1e9 here: nanoseconds of the
// monotonic clock). Both answer false when the platform refuses.
bool QueryPerformanceFrequency(std::int64_t& iFrequency);
bool QueryPerformanceCounter(std::int64_t& iCounter);

struct CLocalTime
{
    int m_iYear = 0;   // full year
    int m_iMonth = 0;  // 1 to 12
    int m_iDay = 0;    // 1 to 31
    int m_iHour = 0;   // 0 to 23
    int m_iMinute = 0; // 0 to 59
    int m_iSecond = 0; // 0 to 60
};

// The current calendar time in the local time zone; false when the platform
// cannot convert it (the fields are then zero).
bool GetLocalTime(CLocalTime& time);
} // namespace Win32
} // namespace Platform
