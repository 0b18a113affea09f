#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
// Splits a duration: milliseconds modulo 1000, seconds modulo 60, minutes
// modulo 60 and hours modulo 24. A null output is skipped.
void SplitMilliseconds(std::uint64_t uiMilliseconds, int* piMilliseconds, int* piSeconds, int* piMinutes, int* piHours);

namespace Win32
{
// High-resolution ticks, local calendar time and duration texts. It holds no
// state: the counter frequency is read once per process.
class CSystemTime
{
public:
    virtual ~CSystemTime() = default;

    // The counter converted to the given units per second (1000 gives
    // milliseconds), truncated toward zero.
    virtual std::int64_t GetTicks(std::uint32_t uiUnitsPerSecond);
    virtual std::int64_t GetFrequency();
    // Any output may be null. Year is the full year, month 1 to 12.
    virtual bool GetLocalTime(int* piYear, int* piMonth, int* piDay, int* piHour, int* piMinute, int* piSecond);
    virtual int GetYear();
    virtual int GetMonth();
    virtual int GetDay();
    virtual int GetHour();
    virtual int GetMinute();
    virtual int GetSecond();
    // "hh:mm:ss" and "hh:mm:ss:mmm"; hours are taken modulo 24.
    virtual void FormatDuration(std::string& strOut, std::uint64_t uiMilliseconds);
    virtual void FormatDurationMs(std::string& strOut, std::uint64_t uiMilliseconds);

    // Ticks from a counter value and frequency, as GetTicks computes them.
    static std::int64_t CounterToTicks(std::int64_t iCounter, std::int64_t iFrequency, std::uint32_t uiUnitsPerSecond);
};
} // namespace Win32
} // namespace Sdk
