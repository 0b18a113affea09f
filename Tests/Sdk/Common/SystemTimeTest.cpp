/*
 * Checks the system clock wrapper: conversion of counter values to ticks, duration texts,
 * splitting of milliseconds and the local calendar time. The conversions and texts use fixed
 * inputs with exact results. The tests that read the running clock can only compare readings with
 * each other or with the C library.
 */
#include "Sdk/Common/Win32/Win32SystemTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{
using Sdk::Win32::CSystemTime;

TEST(SystemTime, TicksInAnyUnitTruncateTowardZero)
{
    const std::int64_t iFrequency = 1000000000;
    EXPECT_EQ(CSystemTime::CounterToTicks(2500000000, iFrequency, 1000), 2500);
    EXPECT_EQ(CSystemTime::CounterToTicks(2500000000, iFrequency, 1000000), 2500000);
    // 1999999 * 1000 / 1000000000 is 1.999999, which is cut to 1 and not rounded to 2.
    EXPECT_EQ(CSystemTime::CounterToTicks(1999999, iFrequency, 1000), 1);
    EXPECT_EQ(CSystemTime::CounterToTicks(7, 3, 1), 2);
    // A frequency of 0 gives 0 ticks instead of a division by zero.
    EXPECT_EQ(CSystemTime::CounterToTicks(5, 0, 1000), 0);
}

TEST(SystemTime, CounterIsMonotonicAtItsFrequency)
{
    CSystemTime time;
    EXPECT_EQ(time.GetFrequency(), 1000000000);
    const std::int64_t iFirst = time.GetTicks(1000000);
    const std::int64_t iSecond = time.GetTicks(1000000);
    EXPECT_GT(iFirst, 0);
    // Two readings may fall within the same microsecond, so equal values are allowed.
    EXPECT_GE(iSecond, iFirst);
}

TEST(SystemTime, DurationTexts)
{
    CSystemTime time;
    std::string strOut;
    time.FormatDuration(strOut, 90061001); // 25 h 1 min 1 s 1 ms
    // Whole days are dropped: 25 hours show as 01.
    EXPECT_EQ(strOut, "01:01:01");
    time.FormatDurationMs(strOut, 90061001);
    EXPECT_EQ(strOut, "01:01:01:001");
    time.FormatDurationMs(strOut, 0);
    EXPECT_EQ(strOut, "00:00:00:000");
    // One millisecond short of 24 hours: the 999 ms are cut off, not rounded up to the next
    // second.
    time.FormatDuration(strOut, 86399999);
    EXPECT_EQ(strOut, "23:59:59");
}

TEST(SystemTime, SplitSkipsNullOutputs)
{
    int iMs = -1, iHours = -1;
    // 3723456 = 1 * 3600000 + 2 * 60000 + 3 * 1000 + 456.
    Sdk::SplitMilliseconds(3723456, &iMs, nullptr, nullptr, &iHours);
    EXPECT_EQ(iMs, 456);
    EXPECT_EQ(iHours, 1);
    int iSeconds = -1, iMinutes = -1;
    Sdk::SplitMilliseconds(3723456, nullptr, &iSeconds, &iMinutes, nullptr);
    EXPECT_EQ(iSeconds, 3);
    EXPECT_EQ(iMinutes, 2);
}

TEST(SystemTime, LocalTimeMatchesTheCalendar)
{
    CSystemTime time;
    int iYear = 0, iMonth = 0, iDay = 0, iHour = 0, iMinute = 0, iSecond = 0;
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(time.GetLocalTime(&iYear, &iMonth, &iDay, &iHour, &iMinute, &iSecond));
    EXPECT_TRUE(time.GetLocalTime(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    std::tm local{};
    localtime_r(&before, &local);
    const std::time_t after = std::time(nullptr);
    std::tm localAfter{};
    localtime_r(&after, &localAfter);
    // The tested reading lies between the two samples. If the hour differs between them, it could
    // belong to either, so the comparison is skipped.
    if (localAfter.tm_hour != local.tm_hour)
        GTEST_SKIP() << "the hour changed during the test";
    EXPECT_EQ(iYear, local.tm_year + 1900);
    EXPECT_EQ(iMonth, local.tm_mon + 1);
    EXPECT_EQ(iDay, local.tm_mday);
    EXPECT_EQ(iHour, local.tm_hour);
    EXPECT_GE(iMonth, 1);
    EXPECT_LE(iMonth, 12);
    EXPECT_EQ(time.GetYear(), iYear);
}
} // namespace
