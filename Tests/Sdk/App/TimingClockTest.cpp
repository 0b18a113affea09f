#include "Sdk/App/TimingClock.h"
#include "Sdk/App/TimeSource.h"
#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// A clock on a queued source whose first reading (taken by the reset) is 0;
// each further reading lies the given durations later.
class TimingClockTest : public testing::Test
{
protected:
    void Start(std::initializer_list<float> lDurations)
    {
        m_source.Push(0.0f);
        for (float fDuration : lDurations)
        {
            m_source.Push(fDuration);
        }
        m_clock.SetTimeSource(&m_source);
    }

    Sdk::CTimeSourceQueue m_source;
    Sdk::CTimingClock m_clock;
};

struct CTickRecorder
{
    bool OnTick(Sdk::CTimingClock* pClock)
    {
        m_lClocks.push_back(pClock);
        return m_bAnswer;
    }
    bool m_bAnswer = true;
    std::vector<Sdk::CTimingClock*> m_lClocks;
};
} // namespace

TEST(TimeSourceQueueTest, AnswersPushedTimesOldestFirstThenZero)
{
    Sdk::CTimeSourceQueue source;
    source.Push(0.5f);
    source.Push(0.25f);
    source.Push(0.25f);
    EXPECT_FLOAT_EQ(source.GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(source.GetTime(), 0.75f);
    EXPECT_FLOAT_EQ(source.GetTime(), 1.0f);
    EXPECT_EQ(source.GetTime(), 0.0f) << "an empty queue answers 0";
    source.Push(0.125f);
    EXPECT_FLOAT_EQ(source.GetTime(), 0.125f) << "the first push after running empty starts from 0";
}

TEST(TimeSourceSystemTest, ReadsIncreasingSecondsOnlyWhileInitialised)
{
    Sdk::CTimeSourceSystem source;
    EXPECT_EQ(source.GetTime(), 0.0f);
    ASSERT_TRUE(source.Init());
    const float fFirst = source.GetTime();
    float fLater = fFirst;
    for (int i = 0; i < 1000000 && fLater <= fFirst; ++i)
    {
        fLater = source.GetTime();
    }
    EXPECT_GT(fLater, fFirst);
    EXPECT_LT(fLater - fFirst, 1.0f);
    source.Release();
    EXPECT_EQ(source.GetTime(), 0.0f);
}

TEST_F(TimingClockTest, LongFrameTakesTheMaximumFirstAndThePreviousDurationLater)
{
    Start({0.8f, 0.016f, 0.8f});
    m_clock.Step();
    EXPECT_FLOAT_EQ(m_clock.GetExactDurationFrame(), 0.8f);
    EXPECT_FLOAT_EQ(m_clock.GetDurationFrame(), 0.5f) << "no previous frame yet: the maximum";
    m_clock.Step();
    const float fPrevious = m_clock.GetDurationFrame();
    EXPECT_NEAR(fPrevious, 0.016f, 1e-6);
    m_clock.Step();
    EXPECT_EQ(m_clock.GetDurationFrame(), fPrevious) << "the previous frame, not the maximum";
    EXPECT_NEAR(m_clock.GetExactElapsedTime(), 1.616f, 1e-6);
    EXPECT_NEAR(m_clock.GetElapsedTime(), 0.532f, 1e-6);
    EXPECT_EQ(m_clock.GetFrameCount(), 3u);
}

TEST_F(TimingClockTest, FrameExactlyAtTheMaximumIsKept)
{
    Start({0.5f});
    m_clock.Step();
    EXPECT_FLOAT_EQ(m_clock.GetDurationFrame(), 0.5f);
    EXPECT_EQ(m_clock.GetSmoothingList().back(), 0.5f);
}

TEST_F(TimingClockTest, GrownSmoothingWindowFillsWithTheCurrentDuration)
{
    Start({0.01f, 0.04f, 0.04f});
    m_clock.Step();
    m_clock.SetSmoothingWindow(30);
    m_clock.Step();
    EXPECT_EQ(m_clock.GetSmoothingList().size(), 30u);
    EXPECT_NEAR(m_clock.GetDurationFrame(), (0.01f + 29 * 0.04f) / 30, 1e-6);
    m_clock.Step();
    EXPECT_NEAR(m_clock.GetDurationFrame(), 0.04f, 1e-6) << "the older entry has left the window";
}

TEST_F(TimingClockTest, WindowsBelowTwoMeanOneFrame)
{
    for (std::uint32_t uiFrames : {0u, 1u})
    {
        m_clock.SetSmoothingWindow(uiFrames);
        EXPECT_EQ(m_clock.GetSmoothingWindow(), 1u);
        m_clock.SetRateWindow(uiFrames, 0.0f);
        EXPECT_EQ(m_clock.GetRateWindow(), 1u);
    }
}

TEST_F(TimingClockTest, RateWindowResizesAtOnceAndDropsOneEntryPerStep)
{
    EXPECT_EQ(m_clock.GetRateList().size(), 1u) << "one 0.0 entry after construction";
    m_clock.SetRateWindow(4, 0.25f);
    ASSERT_EQ(m_clock.GetRateList().size(), 4u);
    EXPECT_FLOAT_EQ(m_clock.GetRateSum(), 0.75f);

    Start({0.1f, 0.1f});
    m_clock.Step();
    EXPECT_EQ(m_clock.GetRateList().size(), 4u);
    EXPECT_FLOAT_EQ(m_clock.GetRateSum(), 0.85f) << "the oldest entry 0.0 went";
    m_clock.SetRateWindow(2, 0.0f);
    EXPECT_EQ(m_clock.GetRateList().size(), 2u);
    EXPECT_FLOAT_EQ(m_clock.GetRateSum(), 0.35f);
}

TEST_F(TimingClockTest, SourceGoingBackCountsAsAnEmptyFrameAndIsReported)
{
    ::Test::CCaptureLog capture;
    Start({0.02f});
    m_clock.Step();
    m_clock.Step(); // the queue ran empty: the reading is 0, before the last one
    EXPECT_EQ(m_clock.GetExactDurationFrame(), 0.0f);
    EXPECT_EQ(m_clock.GetDurationFrame(), 0.0f);
    ASSERT_GE(capture.Count(), 1u);
    EXPECT_NE(capture.Last().m_strText.find("Clock error"), std::string::npos);
}

TEST_F(TimingClockTest, ResetRestartsTheMeasurementButKeepsTheFrameCount)
{
    Start({0.02f, 0.02f, 5.0f, 0.03f});
    m_clock.Step();
    m_clock.Step();
    m_clock.Reset();
    EXPECT_FLOAT_EQ(m_clock.GetStartTime(), 5.04f);
    EXPECT_EQ(m_clock.GetElapsedTime(), 0.0f);
    EXPECT_EQ(m_clock.GetDurationFrame(), 0.0f);
    EXPECT_EQ(m_clock.GetFrameCount(), 2u);
    m_clock.Step();
    EXPECT_NEAR(m_clock.GetExactDurationFrame(), 0.03f, 1e-6) << "measured from the reset, not from 0.04";
}

TEST_F(TimingClockTest, TickStopsAtTheFirstSlotAnsweringFalse)
{
    CTickRecorder first;
    CTickRecorder second;
    Sdk::CSlotTimingClock firstSlot;
    Sdk::CSlotTimingClock secondSlot;
    firstSlot.SetFunction(Sdk::CFunction<bool(Sdk::CTimingClock*)>::Bind<&CTickRecorder::OnTick>(&first));
    secondSlot.SetFunction(Sdk::CFunction<bool(Sdk::CTimingClock*)>::Bind<&CTickRecorder::OnTick>(&second));
    ASSERT_TRUE(m_clock.GetTickSignal().Connect(&firstSlot));
    ASSERT_TRUE(m_clock.GetTickSignal().Connect(&secondSlot));
    Start({0.01f, 0.01f});

    EXPECT_TRUE(m_clock.Step());
    ASSERT_EQ(first.m_lClocks.size(), 1u);
    EXPECT_EQ(first.m_lClocks[0], &m_clock);
    EXPECT_EQ(second.m_lClocks.size(), 1u);

    first.m_bAnswer = false;
    EXPECT_FALSE(m_clock.Step());
    EXPECT_EQ(second.m_lClocks.size(), 1u) << "the emission stopped";
}

TEST_F(TimingClockTest, TickWithoutSlotsAnswersFalse)
{
    Start({0.01f});
    EXPECT_FALSE(m_clock.Step());
}
