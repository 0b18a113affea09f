#pragma once

#include <chrono>
#include <string>

namespace GC2Client
{
// Lines about dropped things written per window at most; the others are
// counted and summed up in one line once the window is over, so that a peer
// sending garbage cannot flood the log.
inline constexpr unsigned MAX_DROPPED_LINES_PER_WINDOW = 10;
inline constexpr std::chrono::milliseconds DROPPED_LINES_WINDOW{1000};

// Decides which lines about dropped things are written; the caller writes them.
class DroppedLines
{
public:
    using Clock = std::chrono::steady_clock;

    // True when the line about one more dropped thing is to be written now;
    // false counts it as left out.
    bool Admit(Clock::time_point now);
    // "Dropped <n> more <things> in <window> ms" for the lines left out in a
    // window that is over, handed out once; empty while the window lasts or
    // when none was left out.
    std::string TakeSummary(Clock::time_point now, const char* szThings);
    bool HasLeftOut() const { return m_uiLeftOut > 0; }

private:
    Clock::time_point m_windowStart;
    unsigned m_uiInWindow = 0;
    unsigned m_uiLeftOut = 0;
};
} // namespace GC2Client
