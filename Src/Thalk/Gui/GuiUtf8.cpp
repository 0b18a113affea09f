/*
 * Copies a text sequence by sequence and puts a replacement character in place of each byte that
 * cannot start a valid one, so the result is always well-formed UTF-8.
 */
#include "Thalk/Gui/GuiUtf8.h"

#include <cstdint>

namespace Thalk
{
namespace
{
const char REPLACEMENT[] = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the position, 0 for none.
size_t SequenceLength(const std::string& strText, size_t uiAt)
{
    const auto byte = [&](size_t i) { return static_cast<std::uint8_t>(strText[i]); };
    const std::uint8_t uiLead = byte(uiAt);
    if (uiLead < 0x80)
        return 1;
    size_t uiLength = 0;
    std::uint32_t uiCode = 0;
    // Smallest code point that needs this length; a lower one is overlong, as C0 80, which decodes
    // to 0.
    std::uint32_t uiLeast = 0;
    if ((uiLead & 0xE0) == 0xC0)
    {
        uiLength = 2;
        uiCode = uiLead & 0x1Fu;
        uiLeast = 0x80;
    }
    else if ((uiLead & 0xF0) == 0xE0)
    {
        uiLength = 3;
        uiCode = uiLead & 0x0Fu;
        uiLeast = 0x800;
    }
    else if ((uiLead & 0xF8) == 0xF0)
    {
        uiLength = 4;
        uiCode = uiLead & 0x07u;
        uiLeast = 0x10000;
    }
    else
        return 0;
    if (uiAt + uiLength > strText.size())
        return 0;
    for (size_t i = 1; i < uiLength; ++i)
    {
        if ((byte(uiAt + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        uiCode = (uiCode << 6) | (byte(uiAt + i) & 0x3Fu);
    }
    const bool bSurrogate = uiCode >= 0xD800 && uiCode <= 0xDFFF;
    return uiCode < uiLeast || uiCode > 0x10FFFF || bSurrogate ? 0 : uiLength;
}
} // namespace

std::string ValidUtf8(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size();)
    {
        const size_t uiLength = SequenceLength(strText, i);
        if (uiLength == 0)
        {
            strOut += REPLACEMENT;
            // Skips one byte only, so that valid text behind a broken sequence survives: E2 82 41
            // gives two replacements, then "A".
            ++i;
            continue;
        }
        strOut.append(strText, i, uiLength);
        i += uiLength;
    }
    return strOut;
}
} // namespace Thalk
