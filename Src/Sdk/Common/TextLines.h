#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
// The lines with one line feed between two of them and none after the last.
std::string JoinTextLines(const std::vector<std::string>& vstrLines);

// A list of text lines with an optional maximum: adding past the maximum
// drops the oldest lines, which is what the text consoles rely on.
class CTextLines
{
public:
    static constexpr std::uint32_t UNLIMITED = 0xFFFFFFFFu;

    explicit CTextLines(std::uint32_t uiMaxLines = UNLIMITED) : m_uiMaxLines(uiMaxLines) {}

    CTextLines& AddLine(const std::string& strLine);
    CTextLines& AddLines(const CTextLines& other);
    void Clear() { m_vstrLines.clear(); }

    std::uint32_t GetMaxLines() const { return m_uiMaxLines; }
    std::size_t GetCount() const { return m_vstrLines.size(); }
    const std::vector<std::string>& GetLines() const { return m_vstrLines; }
    const std::string& operator[](std::size_t uiIndex) const { return m_vstrLines[uiIndex]; }

    // The lines joined with line feeds, as the application writes them.
    std::string Join() const;

private:
    std::vector<std::string> m_vstrLines;
    std::uint32_t m_uiMaxLines;
};
} // namespace Sdk
