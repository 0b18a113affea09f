#pragma once

#include "Sdk/Common/TextLines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Thalk
{
// Text lines, oldest first, that keep at most a capacity of lines: adding a
// line or lowering the capacity drops the oldest ones. The console's history
// and output and the debug pages are such lists.
class CBoundedTextList
{
public:
    static constexpr std::uint32_t NO_LIMIT = Sdk::CTextLines::UNLIMITED;

    explicit CBoundedTextList(std::uint32_t uiCapacity = NO_LIMIT) : m_lines(uiCapacity) {}

    void SetCapacity(std::uint32_t uiCapacity);
    void AddLine(const std::string& strLine) { m_lines.AddLine(strLine); }
    void Clear() { m_lines.Clear(); }

    std::uint32_t GetCapacity() const { return m_lines.GetMaxLines(); }
    const std::vector<std::string>& GetLines() const { return m_lines.GetLines(); }
    std::size_t GetSize() const { return m_lines.GetCount(); }
    bool IsEmpty() const { return m_lines.GetCount() == 0; }
    // The lines joined with line feeds, none after the last.
    std::string Join() const { return m_lines.Join(); }

private:
    Sdk::CTextLines m_lines;
};
} // namespace Thalk
