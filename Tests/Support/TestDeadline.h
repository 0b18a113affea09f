#pragma once

#include <algorithm>
#include <chrono>

// The waits of a test program whose kind the build does not name.
#ifndef SKARVEL_TEST_WAIT_SECONDS
#define SKARVEL_TEST_WAIT_SECONDS 105
#endif

namespace Test
{
// The one clock of a test that runs other processes. Its waits for what the
// processes say all end at the same deadline: the time-out of the test's kind
// less a margin to tell what was waited for (SKARVEL_TEST_WAIT_SECONDS, which
// the build defines for the programs of such tests), so that a step a busy machine
// slows down takes the time the fast steps left. Waits whose bound is the
// behaviour under test keep a bound of their own.
class CTestDeadline
{
public:
    CTestDeadline() : m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(Seconds())) {}

    // What is left of the test's time less a margin, at least a millisecond.
    int RemainingMs(int iMarginMs = 0) const
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
        return int(std::max<std::chrono::milliseconds::rep>(1, left.count() - iMarginMs));
    }

    static int Seconds() { return SKARVEL_TEST_WAIT_SECONDS; }

private:
    std::chrono::steady_clock::time_point m_deadline;
};
} // namespace Test
