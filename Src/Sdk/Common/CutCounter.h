#pragma once

#include <cstdint>

namespace Sdk
{
// Counts what a bound cuts and says when to write about it: at the first cut
// and then each time the count has doubled, so that a flood writes a handful
// of lines. It reads no clock: every peer and every replay of a match writes
// the same lines. Given a free count, the first that many are all written
// (a line of a kind that a flood can repeat, written whole while it is rare).
class CCutCounter
{
public:
    explicit CCutCounter(std::uint64_t uiFree = 0) : m_uiFree(uiFree), m_uiNextLine(uiFree + 1) {}

    // Counts the cuts; true when a line is to be written for them.
    bool Cut(std::uint64_t uiCount = 1)
    {
        m_uiCount += uiCount;
        if (m_uiCount <= m_uiFree)
            return true;
        if (m_uiCount < m_uiNextLine)
            return false;
        while (m_uiNextLine <= m_uiCount)
            m_uiNextLine *= 2;
        return true;
    }
    std::uint64_t GetCount() const { return m_uiCount; }
    // True once lines of the kind are no longer all written.
    bool IsThinned() const { return m_uiCount > m_uiFree; }
    void Reset() { *this = CCutCounter(m_uiFree); }

private:
    std::uint64_t m_uiFree = 0;
    std::uint64_t m_uiCount = 0;
    std::uint64_t m_uiNextLine = 1;
};
} // namespace Sdk
