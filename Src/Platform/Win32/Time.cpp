/*
 * Reads the monotonic clock as one nanosecond count and the wall clock as calendar fields.
 */
#include "Platform/Win32/Time.h"

#include <ctime>

namespace Platform
{
namespace Win32
{
namespace
{
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
} // namespace

bool QueryPerformanceFrequency(std::int64_t& iFrequency)
{
    iFrequency = kNanosecondsPerSecond;
    return true;
}

bool QueryPerformanceCounter(std::int64_t& iCounter)
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
    {
        iCounter = 0;
        return false;
    }
    // Widened before multiplying to keep the product 64-bit: 2 s and 5 ns give 2,000,000,005.
    iCounter = static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    return true;
}

bool GetLocalTime(CLocalTime& time)
{
    // Cleared first, so a failed conversion leaves no old values behind.
    time = CLocalTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return false;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    time.m_iYear = local.tm_year + 1900;
    time.m_iMonth = local.tm_mon + 1;
    time.m_iDay = local.tm_mday;
    time.m_iHour = local.tm_hour;
    time.m_iMinute = local.tm_min;
    time.m_iSecond = local.tm_sec;
    return true;
}
} // namespace Win32
} // namespace Platform
