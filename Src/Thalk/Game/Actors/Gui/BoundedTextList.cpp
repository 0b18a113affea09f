/*
 * Changes the capacity by re-adding the held lines to a new buffer.
 */
#include "Thalk/Game/Actors/Gui/BoundedTextList.h"

namespace Thalk
{
void CBoundedTextList::SetCapacity(std::uint32_t uiCapacity)
{
    Sdk::CTextLines lines(uiCapacity);
    lines.AddLines(m_lines);
    m_lines = lines;
}
} // namespace Thalk
