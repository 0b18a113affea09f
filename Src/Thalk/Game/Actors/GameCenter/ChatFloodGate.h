#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Thalk
{
// Decides which received chat lines reach the chat: no person reads more than
// MAX_LINES_PER_WINDOW lines of others a second, and a flood's lines, handled
// one by one, held the player's own echo and every answer behind them for
// tens of seconds. The player's own lines always pass; the others over the
// bound are dropped and counted, and the count is told once its window ends.
class CChatFloodGate
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::uint32_t MAX_LINES_PER_WINDOW = 50;
    static constexpr std::chrono::milliseconds WINDOW{1000};

    // True when the line is to be shown; false counts it as dropped.
    bool Admit(bool bOwnLine, Clock::time_point now);
    // "<n> received chat lines dropped in a flood ..." for a window that is
    // over, handed out once; empty while the window lasts or when none was dropped.
    std::string TakeReport(Clock::time_point now);

private:
    void Roll(Clock::time_point now);

    Clock::time_point m_windowStart;
    std::uint32_t m_uiInWindow = 0;
    std::uint32_t m_uiDropped = 0;
    std::uint32_t m_uiDroppedReported = 0;
};
} // namespace Thalk
