/*
 * Reads the performance counter and the local clock, and turns durations into text. Tick requests
 * combine a fresh counter value with a frequency that is cached for the whole process, and
 * CounterToTicks does the arithmetic. The single calendar getters all go through GetLocalTime, and
 * both duration formats go through SplitMilliseconds.
 */
#include "Sdk/Common/Win32/Win32SystemTime.h"

#include "Platform/Win32/Time.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"

namespace Sdk
{
namespace
{
// The place reported with the failure message. Both values are fixed text and number, so they do
// not follow the code when it moves.
constexpr const char* kSystemTimeSource = "Vantrel/Src/Sdk/Common/Win32/Win32SystemTime";
constexpr int kFrequencyFailureLine = 63;

// Returns the counts per second, or 0 on failure, which CounterToTicks answers with 0 ticks
// instead of dividing by it.
std::int64_t ReadFrequency()
{
    std::int64_t iFrequency = 0;
    if (Platform::Win32::QueryPerformanceFrequency(iFrequency) && iFrequency > 0)
        return iFrequency;
    if (COutput* pOutput = COutput::GetInstance())
    {
        pOutput->At(kSystemTimeSource, kFrequencyFailureLine);
        pOutput->SetLevel(OUTPUT_ERROR);
        pOutput->Write("Cannot retrieve the frequency of the high-resolution performance counter");
        pOutput->End();
    }
    return 0;
}

// The static is initialised on the first call only. A failure is cached as well, so the error is
// written at most once per process.
std::int64_t ProcessFrequency()
{
    static const std::int64_t s_iFrequency = ReadFrequency();
    return s_iFrequency;
}
} // namespace

// For example, 90061005 ms is 25 h 1 min 1 s 5 ms and gives hours 1, minutes 1, seconds 1,
// milliseconds 5: whole days are dropped.
void SplitMilliseconds(std::uint64_t uiMilliseconds, int* piMilliseconds, int* piSeconds, int* piMinutes, int* piHours)
{
    if (piMilliseconds)
        *piMilliseconds = static_cast<int>(uiMilliseconds % 1000);
    if (piSeconds)
        *piSeconds = static_cast<int>((uiMilliseconds / 1000) % 60);
    if (piMinutes)
        *piMinutes = static_cast<int>((uiMilliseconds / 60000) % 60);
    if (piHours)
        *piHours = static_cast<int>((uiMilliseconds / 3600000) % 24);
}

namespace Win32
{
std::int64_t CSystemTime::CounterToTicks(std::int64_t iCounter, std::int64_t iFrequency, std::uint32_t uiUnitsPerSecond)
{
    if (iFrequency <= 0)
        return 0;
    // Dividing first, in floating point, avoids the 64-bit overflow that counter times units could
    // reach. A counter of 15000000 at 10000000 per second is 1.5 s, or 1500 ticks at 1000 units.
    const double dSeconds = static_cast<double>(iCounter) / static_cast<double>(iFrequency);
    return static_cast<std::int64_t>(dSeconds * uiUnitsPerSecond);
}

std::int64_t CSystemTime::GetTicks(std::uint32_t uiUnitsPerSecond)
{
    const std::int64_t iFrequency = ProcessFrequency();
    std::int64_t iCounter = 0;
    Platform::Win32::QueryPerformanceCounter(iCounter);
    return CounterToTicks(iCounter, iFrequency, uiUnitsPerSecond);
}

std::int64_t CSystemTime::GetFrequency()
{
    return ProcessFrequency();
}

// Takes one snapshot of the clock and copies out the fields asked for, so the outputs of one call
// belong together. The result is true in every case.
bool CSystemTime::GetLocalTime(int* piYear, int* piMonth, int* piDay, int* piHour, int* piMinute, int* piSecond)
{
    Platform::Win32::CLocalTime time;
    Platform::Win32::GetLocalTime(time);
    const std::pair<int*, int> aFields[] = {{piYear, time.m_iYear},     {piMonth, time.m_iMonth},
                                            {piDay, time.m_iDay},       {piHour, time.m_iHour},
                                            {piMinute, time.m_iMinute}, {piSecond, time.m_iSecond}};
    for (const auto& field : aFields)
    {
        if (field.first)
            *field.first = field.second;
    }
    return true;
}

// This getter and the five below read the clock anew on each call. Code that needs several fields
// of the same moment must take them from one GetLocalTime call.
int CSystemTime::GetYear()
{
    int iValue = 0;
    GetLocalTime(&iValue, nullptr, nullptr, nullptr, nullptr, nullptr);
    return iValue;
}

int CSystemTime::GetMonth()
{
    int iValue = 0;
    GetLocalTime(nullptr, &iValue, nullptr, nullptr, nullptr, nullptr);
    return iValue;
}

int CSystemTime::GetDay()
{
    int iValue = 0;
    GetLocalTime(nullptr, nullptr, &iValue, nullptr, nullptr, nullptr);
    return iValue;
}

int CSystemTime::GetHour()
{
    int iValue = 0;
    GetLocalTime(nullptr, nullptr, nullptr, &iValue, nullptr, nullptr);
    return iValue;
}

int CSystemTime::GetMinute()
{
    int iValue = 0;
    GetLocalTime(nullptr, nullptr, nullptr, nullptr, &iValue, nullptr);
    return iValue;
}

int CSystemTime::GetSecond()
{
    int iValue = 0;
    GetLocalTime(nullptr, nullptr, nullptr, nullptr, nullptr, &iValue);
    return iValue;
}

void CSystemTime::FormatDuration(std::string& strOut, std::uint64_t uiMilliseconds)
{
    int iSeconds = 0, iMinutes = 0, iHours = 0;
    SplitMilliseconds(uiMilliseconds, nullptr, &iSeconds, &iMinutes, &iHours);
    Format(strOut, "%02d:%02d:%02d", iHours, iMinutes, iSeconds);
}

void CSystemTime::FormatDurationMs(std::string& strOut, std::uint64_t uiMilliseconds)
{
    int iMilliseconds = 0, iSeconds = 0, iMinutes = 0, iHours = 0;
    SplitMilliseconds(uiMilliseconds, &iMilliseconds, &iSeconds, &iMinutes, &iHours);
    Format(strOut, "%02d:%02d:%02d:%03d", iHours, iMinutes, iSeconds, iMilliseconds);
}
} // namespace Win32
} // namespace Sdk
