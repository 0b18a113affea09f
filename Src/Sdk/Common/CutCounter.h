#pragma once

#include <cstdint>

namespace Sdk
{
// Counts what a bound cuts and says when to write about it: at the first cut
// and then each time the count has doubled, so that a flood writes a handful
// of lines. It reads no clock: every peer and every replay of a match writes
// the same lines.
class CCutCounter
{
public:
    // Counts the cuts; true when a line is to be written for them.
    bool Cut(std::uint64_t uiCount = 1)
    {
        m_uiCount += uiCount;
        if (m_uiCount < m_uiNextLine)
            return false;
        while (m_uiNextLine <= m_uiCount)
            m_uiNextLine *= 2;
        return true;
    }
    std::uint64_t GetCount() const { return m_uiCount; }
    void Reset() { *this = CCutCounter(); }

private:
    std::uint64_t m_uiCount = 0;
    std::uint64_t m_uiNextLine = 1;
};
} // namespace Sdk
