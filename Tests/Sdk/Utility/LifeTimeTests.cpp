/*
 * Checks a time counter that holds a duration as mixed-radix digits, from milliseconds up to
 * years, and the clock built on it. Set, Add and Subtract take a value and the digit it applies
 * to, then carry or borrow between digits, while Total and Convert reduce to one unit. CLifeTime
 * adds starting, stepping by milliseconds, pausing and resetting. Digit numbers outside the
 * counter are refused throughout.
 */
#include "Sdk/Utility/LifeTime.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Sdk::CLifeTime;
using Sdk::CTimeCounter;

// Collects the digits lowest first (milliseconds, seconds, minutes, hours, days, weeks, years), so
// one comparison checks the complete state and a wrong carry into another digit cannot go
// unnoticed.
std::array<int, CTimeCounter::NB_DIGITS> Digits(const CTimeCounter& kCounter)
{
    std::array<int, CTimeCounter::NB_DIGITS> aDigits{};
    for (int i = 0; i < CTimeCounter::NB_DIGITS; ++i)
        aDigits[i] = kCounter.GetDigit(i);
    return aDigits;
}

TEST(TimeCounter, SetCarriesIntoHigherDigits)
{
    struct CCase
    {
        int m_iValue;
        int m_iDigit;
        std::array<int, CTimeCounter::NB_DIGITS> m_aDigits;
    };
    // 25 hours carry into 1 day and 1 hour, and 53 weeks into 1 year and 1 week, so a year counts
    // as 52 weeks. The year digit is the last and has no limit: 120 stays 120.
    const CCase aCases[] = {
        {1500, CTimeCounter::DIGIT_MILLISECOND, {500, 1, 0, 0, 0, 0, 0}},
        {25, CTimeCounter::DIGIT_HOUR, {0, 0, 0, 1, 1, 0, 0}},
        {60 * 60 * 1000, CTimeCounter::DIGIT_MILLISECOND, {0, 0, 0, 1, 0, 0, 0}},
        {53, CTimeCounter::DIGIT_WEEK, {0, 0, 0, 0, 0, 1, 1}},
        {120, CTimeCounter::DIGIT_YEAR, {0, 0, 0, 0, 0, 0, 120}},
    };
    for (const CCase& kCase : aCases)
    {
        CTimeCounter kCounter;
        kCounter.Set(kCase.m_iValue, kCase.m_iDigit);
        EXPECT_EQ(Digits(kCounter), kCase.m_aDigits) << kCase.m_iValue << " at digit " << kCase.m_iDigit;
    }
}

TEST(TimeCounter, TotalsAndConversionsTruncate)
{
    CTimeCounter kCounter;
    kCounter.Set(1500, CTimeCounter::DIGIT_MILLISECOND);
    EXPECT_EQ(kCounter.Total(CTimeCounter::DIGIT_MILLISECOND), 1500);
    // The 500 ms left over are cut off, not rounded.
    EXPECT_EQ(kCounter.Total(CTimeCounter::DIGIT_SECOND), 1);

    kCounter.Set(25, CTimeCounter::DIGIT_HOUR);
    EXPECT_EQ(kCounter.Total(CTimeCounter::DIGIT_MINUTE), 1500);
    EXPECT_EQ(kCounter.Total(CTimeCounter::DIGIT_DAY), 1);

    EXPECT_EQ(CTimeCounter::Convert(2, CTimeCounter::DIGIT_MINUTE, CTimeCounter::DIGIT_MILLISECOND), 120000);
    EXPECT_EQ(CTimeCounter::Convert(119999, CTimeCounter::DIGIT_MILLISECOND, CTimeCounter::DIGIT_MINUTE), 1);
    // Truncation goes towards zero for negative values too: -1500 ms gives -1 s, not -2.
    EXPECT_EQ(CTimeCounter::Convert(-1500, CTimeCounter::DIGIT_MILLISECOND, CTimeCounter::DIGIT_SECOND), -1);
}

TEST(TimeCounter, AddReachesExactlyOneMinute)
{
    CTimeCounter kCounter;
    kCounter.Add(59999, CTimeCounter::DIGIT_MILLISECOND);
    EXPECT_EQ(Digits(kCounter), (std::array<int, 7>{999, 59, 0, 0, 0, 0, 0}));
    // One millisecond carries through two digits: 999 rolls over into the seconds, and 59 seconds
    // roll over into the minute.
    kCounter.Add(1, CTimeCounter::DIGIT_MILLISECOND);
    EXPECT_EQ(Digits(kCounter), (std::array<int, 7>{0, 0, 1, 0, 0, 0, 0}));
}

TEST(TimeCounter, SubtractBorrowsFromHigherDigits)
{
    CTimeCounter kCounter;
    kCounter.Set(1, CTimeCounter::DIGIT_DAY);
    // The lower digits are all 0, so the borrow has to travel up to the day and leave the highest
    // value in each digit on the way: 23:59:59.999, or 86399999 ms.
    kCounter.Subtract(1, CTimeCounter::DIGIT_MILLISECOND);
    EXPECT_EQ(kCounter.Total(CTimeCounter::DIGIT_MILLISECOND), 24 * 60 * 60 * 1000 - 1);
    EXPECT_EQ(Digits(kCounter), (std::array<int, 7>{999, 59, 59, 23, 0, 0, 0}));

    // A negative subtraction adds.
    kCounter.Subtract(-1, CTimeCounter::DIGIT_MILLISECOND);
    EXPECT_EQ(Digits(kCounter), (std::array<int, 7>{0, 0, 0, 0, 1, 0, 0}));
}

TEST(TimeCounter, SubtractingMoreThanHeldKeepsTheTotal)
{
    CTimeCounter kCounter;
    kCounter.Set(1, CTimeCounter::DIGIT_MINUTE);
    // The seconds digit is 0 but the total is 60 s, so this is a borrow and not an overdraw. What
    // counts is the whole duration, not the digit addressed.
    kCounter.Subtract(2, CTimeCounter::DIGIT_SECOND);
    EXPECT_EQ(kCounter.Total(CTimeCounter::DIGIT_MILLISECOND), 58000);

    CTimeCounter kSmall;
    kSmall.Set(1, CTimeCounter::DIGIT_SECOND);
    // Taking 2 s from 1 s is dropped entirely: the counter keeps 1000 ms and is neither clamped to
    // 0 nor made negative.
    kSmall.Subtract(2, CTimeCounter::DIGIT_SECOND);
    EXPECT_EQ(kSmall.Total(CTimeCounter::DIGIT_MILLISECOND), 1000);
}

TEST(LifeTime, StepCountsForwardAndBackward)
{
    struct CCase
    {
        int m_iStartMs;
        int m_iDt;
        int m_iExpectedMs;
    };
    // A step back beyond zero is ignored, so 1000 stepped by -2000 stays 1000, and Step still
    // returns true. The last row borrows from the hour digit.
    const CCase aCases[] = {
        {1000, -200, 800}, {1000, -2000, 1000}, {0, 50, 50}, {999, 1, 1000}, {0, 0, 0}, {3600000, -1, 3599999},
    };
    for (const CCase& kCase : aCases)
    {
        CLifeTime kClock;
        ASSERT_TRUE(kClock.Start(false, kCase.m_iStartMs, CTimeCounter::DIGIT_MILLISECOND));
        EXPECT_TRUE(kClock.Step(kCase.m_iDt));
        EXPECT_EQ(kClock.GetTotalMs(), kCase.m_iExpectedMs) << kCase.m_iStartMs << " stepped by " << kCase.m_iDt;
    }
}

TEST(LifeTime, PausedClockIgnoresStepsUntilResumed)
{
    CLifeTime kClock;
    ASSERT_TRUE(kClock.Start(false, 700, CTimeCounter::DIGIT_MILLISECOND));
    // Pausing clears the count.
    kClock.SetPaused(true);
    EXPECT_TRUE(kClock.IsPaused());
    EXPECT_EQ(kClock.GetTotalMs(), 0);
    // Step returns true on a paused clock although nothing moves, so its result cannot tell
    // whether time advanced.
    EXPECT_TRUE(kClock.Step(50));
    EXPECT_EQ(kClock.GetTotalMs(), 0);

    // Resuming only clears the flag: the count moves again from where it is.
    kClock.SetPaused(false);
    EXPECT_FALSE(kClock.IsPaused());
    kClock.Step(50);
    kClock.Step(30);
    EXPECT_EQ(kClock.GetTotalMs(), 80);
    // Resuming a clock that already runs must not clear its count.
    kClock.SetPaused(false);
    EXPECT_EQ(kClock.GetTotalMs(), 80);
}

TEST(LifeTime, StartKeepsTheDigitsBelowItsPosition)
{
    CLifeTime kClock;
    kClock.Start(false, 5, CTimeCounter::DIGIT_SECOND);
    EXPECT_EQ(kClock.GetTotalMs(), 5000);

    CLifeTime kHolding;
    kHolding.Start(false, 300, CTimeCounter::DIGIT_MILLISECOND);
    // Setting the seconds leaves the 300 ms below them in place, giving 5300. A caller who needs
    // exactly 5 s has to begin with a clock whose lower digits are 0.
    kHolding.Start(false, 5, CTimeCounter::DIGIT_SECOND);
    EXPECT_EQ(kHolding.GetTotalMs(), 5300);

    // Starting paused clears the count, so neither the 9 s given here nor the 5300 ms held before
    // remain.
    kHolding.Start(true, 9, CTimeCounter::DIGIT_SECOND);
    EXPECT_TRUE(kHolding.IsPaused());
    EXPECT_EQ(kHolding.GetTotalMs(), 0);
}

TEST(LifeTime, DigitsTheCounterLacksAreRefused)
{
    // Valid digits run from 0 to NB_DIGITS - 1. The values cover just below, just above and far
    // outside, where using the number as an index would leave the array.
    for (const int iDigit : {-1, static_cast<int>(CTimeCounter::NB_DIGITS), 9, 1 << 30})
    {
        CLifeTime kClock;
        kClock.Start(false, 300, CTimeCounter::DIGIT_MILLISECOND);
        EXPECT_FALSE(kClock.Start(false, 5, iDigit)) << iDigit;
        // A refused Start keeps the earlier 300 ms. On the counter, the changing calls do nothing
        // and the reading calls return 0.
        EXPECT_EQ(kClock.GetTotalMs(), 300);
        CTimeCounter kCounter;
        kCounter.Add(7, iDigit);
        kCounter.Subtract(7, iDigit);
        kCounter.Set(7, iDigit);
        EXPECT_EQ(kCounter.Total(iDigit), 0);
        EXPECT_EQ(kCounter.GetDigit(iDigit), 0);
        EXPECT_EQ(CTimeCounter::Convert(5, iDigit, 0), 0);
        EXPECT_EQ(kCounter.Total(0), 0);
    }
}

TEST(LifeTime, RestartAndResetRunFromZero)
{
    CLifeTime kClock;
    kClock.Start(true, 0, 0);
    // Restart also lifts the pause; otherwise the step below would be ignored and the total would
    // stay 0.
    EXPECT_TRUE(kClock.Restart());
    EXPECT_FALSE(kClock.IsPaused());
    kClock.Step(40);
    EXPECT_EQ(kClock.GetTotalMs(), 40);

    kClock.Start(false, 2, CTimeCounter::DIGIT_HOUR);
    kClock.SetPaused(true);
    // Reset clears the pause as well as the count, so the clock runs at once without a further
    // Start.
    kClock.Reset();
    EXPECT_FALSE(kClock.IsPaused());
    EXPECT_EQ(kClock.GetTotalMs(), 0);
    kClock.Step(10);
    EXPECT_EQ(kClock.GetTotalMs(), 10);
}

TEST(LifeTime, DescriptorIsItsOwn)
{
    CLifeTime kClock;
    // Compares pointers: the descriptor reached through an object must be the very one that the
    // static accessor returns, not an equal copy or that of a base class.
    EXPECT_EQ(kClock.GetClassDesc(), CLifeTime::GetStaticClassDesc());
    EXPECT_EQ(kClock.GetClassDesc()->GetName(), "CLifeTime");
}
} // namespace
