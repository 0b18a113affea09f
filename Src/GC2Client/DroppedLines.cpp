/*
 * Caps log lines per window: Admit opens a window at its first line, and only TakeSummary closes
 * it, so without calls to TakeSummary Admit keeps refusing once the cap is reached.
 */
#include "GC2Client/DroppedLines.h"

namespace GC2Client
{
bool DroppedLines::Admit(Clock::time_point now)
{
    if (m_uiInWindow == 0)
    {
        m_windowStart = now;
    }
    if (m_uiInWindow < MAX_DROPPED_LINES_PER_WINDOW)
    {
        ++m_uiInWindow;
        return true;
    }
    ++m_uiLeftOut;
    return false;
}

std::string DroppedLines::TakeSummary(Clock::time_point now, const char* szThings)
{
    if (m_uiInWindow == 0 || now - m_windowStart < DROPPED_LINES_WINDOW)
    {
        return std::string();
    }
    const unsigned uiLeftOut = m_uiLeftOut;
    // Zero means no open window, so the next Admit restarts the clock.
    m_uiInWindow = 0;
    m_uiLeftOut = 0;
    if (uiLeftOut == 0)
    {
        return std::string();
    }
    return "Dropped " + std::to_string(uiLeftOut) + " more " + szThings + " in " +
           std::to_string(DROPPED_LINES_WINDOW.count()) + " ms";
}
} // namespace GC2Client
