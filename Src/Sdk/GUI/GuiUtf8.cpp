#include "Sdk/GUI/GuiUtf8.h"

#include <CEGUI/String.h>

#include <cstdint>

namespace Sdk
{
namespace
{
constexpr std::uint32_t REPLACEMENT = 0xFFFD;

// Decodes the sequence at uiPos: its code point and length, or length 0 when
// it is malformed, uiBad then being the bytes of its maximal bad part.
struct CDecoded
{
    std::uint32_t uiCode = 0;
    size_t uiLength = 0;
    size_t uiBad = 1;
};

CDecoded Decode(const std::string& strText, size_t uiPos)
{
    const auto byte = [&](size_t i) { return static_cast<std::uint8_t>(strText[uiPos + i]); };
    const std::uint8_t uiLead = byte(0);
    CDecoded kResult;
    // A NUL ends the text for every reader of a C string: it is no character of ours.
    if (uiLead == 0)
    {
        return kResult;
    }
    if (uiLead < 0x80)
    {
        kResult.uiCode = uiLead;
        kResult.uiLength = 1;
        return kResult;
    }
    size_t uiCount = 0;
    std::uint8_t uiLow = 0x80;
    std::uint8_t uiHigh = 0xBF;
    if (uiLead >= 0xC2 && uiLead <= 0xDF)
    {
        uiCount = 2;
        kResult.uiCode = uiLead & 0x1F;
    }
    else if (uiLead >= 0xE0 && uiLead <= 0xEF)
    {
        uiCount = 3;
        kResult.uiCode = uiLead & 0x0F;
        uiLow = uiLead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        uiHigh = uiLead == 0xED ? 0x9F : 0xBF; // no surrogate
    }
    else if (uiLead >= 0xF0 && uiLead <= 0xF4)
    {
        uiCount = 4;
        kResult.uiCode = uiLead & 0x07;
        uiLow = uiLead == 0xF0 ? 0x90 : 0x80;
        uiHigh = uiLead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    }
    else
    {
        return kResult;
    }
    for (size_t i = 1; i < uiCount; ++i)
    {
        if (uiPos + i >= strText.size())
        {
            kResult.uiBad = i;
            return kResult;
        }
        const std::uint8_t uiNext = byte(i);
        const std::uint8_t uiMin = i == 1 ? uiLow : 0x80;
        const std::uint8_t uiMax = i == 1 ? uiHigh : 0xBF;
        if (uiNext < uiMin || uiNext > uiMax)
        {
            kResult.uiBad = i;
            return kResult;
        }
        kResult.uiCode = (kResult.uiCode << 6) | (uiNext & 0x3F);
    }
    kResult.uiLength = uiCount;
    return kResult;
}

template <class TAppend> void ForEachCode(const std::string& strText, TAppend append)
{
    size_t uiPos = 0;
    while (uiPos < strText.size())
    {
        const CDecoded kDecoded = Decode(strText, uiPos);
        if (kDecoded.uiLength == 0)
        {
            append(REPLACEMENT, std::string::npos, 0);
            uiPos += kDecoded.uiBad;
        }
        else
        {
            append(kDecoded.uiCode, uiPos, kDecoded.uiLength);
            uiPos += kDecoded.uiLength;
        }
    }
}
} // namespace

std::string GuiValidUtf8(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    ForEachCode(strText,
                [&](std::uint32_t, size_t uiPos, size_t uiLength)
                {
                    if (uiPos == std::string::npos)
                        strOut += "\xEF\xBF\xBD";
                    else
                        strOut.append(strText, uiPos, uiLength);
                });
    return strOut;
}

CEGUI::String GuiUtf8ToCegui(const std::string& strText)
{
    CEGUI::String strOut;
    strOut.reserve(strText.size());
    ForEachCode(strText, [&](std::uint32_t uiCode, size_t, size_t) { strOut += static_cast<CEGUI::utf32>(uiCode); });
    return strOut;
}

CEGUI::String GuiWideToCegui(const std::wstring& wstrText)
{
    std::string strBytes;
    strBytes.reserve(wstrText.size());
    for (const wchar_t c : wstrText)
    {
        auto uiCode = static_cast<std::uint32_t>(c);
        if (uiCode <= 0xFF)
        {
            strBytes += static_cast<char>(uiCode);
            continue;
        }
        if (uiCode > 0x10FFFF || (uiCode >= 0xD800 && uiCode <= 0xDFFF))
        {
            uiCode = REPLACEMENT;
        }
        if (uiCode < 0x800)
        {
            strBytes += static_cast<char>(0xC0 | (uiCode >> 6));
        }
        else if (uiCode < 0x10000)
        {
            strBytes += static_cast<char>(0xE0 | (uiCode >> 12));
            strBytes += static_cast<char>(0x80 | ((uiCode >> 6) & 0x3F));
        }
        else
        {
            strBytes += static_cast<char>(0xF0 | (uiCode >> 18));
            strBytes += static_cast<char>(0x80 | ((uiCode >> 12) & 0x3F));
            strBytes += static_cast<char>(0x80 | ((uiCode >> 6) & 0x3F));
        }
        strBytes += static_cast<char>(0x80 | (uiCode & 0x3F));
    }
    return GuiUtf8ToCegui(strBytes);
}
} // namespace Sdk
