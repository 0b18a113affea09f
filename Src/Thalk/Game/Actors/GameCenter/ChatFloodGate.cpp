/*
 * Counts other people's chat lines in windows of at least one second, each opened by the first
 * call after the previous one ran out.
 */
#include "Thalk/Game/Actors/GameCenter/ChatFloodGate.h"

namespace Thalk
{
void CChatFloodGate::Roll(Clock::time_point now)
{
    if (now - m_windowStart < WINDOW)
        return;
    // The dropped lines of the window that ended wait for TakeReport.
    m_uiDroppedReported += m_uiDropped;
    m_uiDropped = 0;
    m_uiInWindow = 0;
    m_windowStart = now;
}

bool CChatFloodGate::Admit(bool bOwnLine, Clock::time_point now)
{
    Roll(now);
    if (bOwnLine)
        return true;
    if (m_uiInWindow < MAX_LINES_PER_WINDOW)
    {
        ++m_uiInWindow;
        return true;
    }
    ++m_uiDropped;
    return false;
}

std::string CChatFloodGate::TakeReport(Clock::time_point now)
{
    // Rolling here too closes the window when no further line arrives, so the report still comes
    // out.
    Roll(now);
    if (m_uiDroppedReported == 0)
        return {};
    const std::string strReport = std::to_string(m_uiDroppedReported) +
                                  " received chat lines dropped in a flood, more than " +
                                  std::to_string(MAX_LINES_PER_WINDOW) + " a second from others";
    m_uiDroppedReported = 0;
    return strReport;
}
} // namespace Thalk
