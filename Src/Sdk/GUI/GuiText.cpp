#include "Sdk/GUI/GuiText.h"

#include "Sdk/GUI/GuiGuard.h"

#include <CEGUI/CentredRenderedString.h>
#include <CEGUI/LeftAlignedRenderedString.h>
#include <CEGUI/RenderedString.h>
#include <CEGUI/RenderedStringTextComponent.h>
#include <CEGUI/RenderedStringWordWrapper.h>
#include <CEGUI/Window.h>

namespace Sdk
{
namespace
{
const char kOpen[] = "#color#";
const char kClose[] = "#/color#";
constexpr size_t kOpenLength = sizeof(kOpen) - 1;
constexpr size_t kCloseLength = sizeof(kClose) - 1;
constexpr size_t kDigits = 8;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// The colour of an opening marker at uiAt, read as RRGGBBAA; false when there is none.
bool ReadOpen(const std::string& strText, size_t uiAt, std::uint32_t& uiArgb)
{
    if (strText.compare(uiAt, kOpenLength, kOpen) != 0 || strText.size() - uiAt < kOpenLength + kDigits)
    {
        return false;
    }
    std::uint32_t uiRgba = 0;
    for (size_t i = 0; i < kDigits; ++i)
    {
        int iDigit = HexValue(strText[uiAt + kOpenLength + i]);
        if (iDigit < 0)
        {
            return false;
        }
        uiRgba = (uiRgba << 4) | static_cast<std::uint32_t>(iDigit);
    }
    uiArgb = (uiRgba >> 8) | (uiRgba << 24);
    return true;
}

bool IsClose(const std::string& strText, size_t uiAt)
{
    return strText.compare(uiAt, kCloseLength, kClose) == 0;
}

CEGUI::String ToCegui(const std::string& strText)
{
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strText.c_str()));
}
} // namespace

std::vector<CGuiTextRun> ParseGuiColourMarkup(const std::string& strText)
{
    std::vector<CGuiTextRun> runs;
    std::vector<std::uint32_t> colours;
    auto append = [&](char c)
    {
        bool bColoured = !colours.empty();
        std::uint32_t uiArgb = bColoured ? colours.back() : 0;
        if (runs.empty() || runs.back().bColoured != bColoured || runs.back().uiArgb != uiArgb)
        {
            runs.push_back({std::string(), bColoured, uiArgb});
        }
        runs.back().strText += c;
    };
    for (size_t i = 0; i < strText.size();)
    {
        std::uint32_t uiArgb = 0;
        if (strText[i] == '#' && ReadOpen(strText, i, uiArgb))
        {
            colours.push_back(uiArgb);
            i += kOpenLength + kDigits;
        }
        else if (strText[i] == '#' && IsClose(strText, i))
        {
            if (!colours.empty())
            {
                colours.pop_back();
            }
            i += kCloseLength;
        }
        else
        {
            append(strText[i++]);
        }
    }
    return runs;
}

std::string StripGuiColourMarkup(const std::string& strText)
{
    // Each character goes on the output; a marker completed at its end is taken
    // back off, so a marker the removal forms is removed in turn.
    std::string strOut;
    strOut.reserve(strText.size());
    std::uint32_t uiUnused = 0;
    for (char c : strText)
    {
        strOut += c;
        if (strOut.size() >= kCloseLength && IsClose(strOut, strOut.size() - kCloseLength))
        {
            strOut.resize(strOut.size() - kCloseLength);
        }
        else if (strOut.size() >= kOpenLength + kDigits &&
                 ReadOpen(strOut, strOut.size() - kOpenLength - kDigits, uiUnused))
        {
            strOut.resize(strOut.size() - kOpenLength - kDigits);
        }
    }
    return strOut;
}

CEGUI::RenderedString CGuiColourMarkupParser::parse(const CEGUI::String& strInput, const CEGUI::Font* pFont,
                                                    const CEGUI::ColourRect* pColours)
{
    CEGUI::RenderedString rendered;
    for (const CGuiTextRun& run : ParseGuiColourMarkup(strInput.c_str()))
    {
        size_t uiStart = 0;
        while (uiStart <= run.strText.size())
        {
            size_t uiEnd = run.strText.find('\n', uiStart);
            size_t uiLength = (uiEnd == std::string::npos ? run.strText.size() : uiEnd) - uiStart;
            if (uiLength > 0)
            {
                CEGUI::RenderedStringTextComponent component(ToCegui(run.strText.substr(uiStart, uiLength)), pFont);
                if (run.bColoured)
                {
                    component.setColours(CEGUI::Colour(run.uiArgb));
                }
                else if (pColours)
                {
                    component.setColours(*pColours);
                }
                rendered.appendComponent(component);
            }
            if (uiEnd == std::string::npos)
            {
                break;
            }
            rendered.appendLineBreak();
            uiStart = uiEnd + 1;
        }
    }
    return rendered;
}

bool SetGuiOutsideText(CEGUI::Window& window, const std::string& strUtf8)
{
    return GuiGuard("setting a text",
                    [&]
                    {
                        window.setTextParsingEnabled(false);
                        window.setText(ToCegui(strUtf8));
                    });
}

size_t GetGuiFormattedLineCount(const CEGUI::Font& font, const CEGUI::String& strText, float fWidth, EGuiWrap eWrap)
{
    const std::string strUtf8 = strText.c_str();
    if (strUtf8.empty())
    {
        return 0;
    }
    // CEGUI's wrapper counts only the lines it wraps, not the line breaks of
    // the text: each line of the text is wrapped and counted on its own.
    CGuiColourMarkupParser parser;
    const CEGUI::Sizef area(fWidth, 1.0f);
    size_t uiLines = 0;
    size_t uiStart = 0;
    while (true)
    {
        size_t uiEnd = strUtf8.find('\n', uiStart);
        std::string strLine = strUtf8.substr(uiStart, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart);
        size_t uiLineCount = 1;
        CEGUI::RenderedString rendered = parser.parse(ToCegui(strLine), &font, nullptr);
        if (rendered.getComponentCount() > 0)
        {
            GuiGuard("counting text lines",
                     [&]
                     {
                         if (eWrap == EGuiWrap::Centred)
                         {
                             CEGUI::RenderedStringWordWrapper<CEGUI::CentredRenderedString> wrapper(rendered);
                             wrapper.format(nullptr, area);
                             uiLineCount = wrapper.getFormattedLineCount();
                         }
                         else
                         {
                             CEGUI::RenderedStringWordWrapper<CEGUI::LeftAlignedRenderedString> wrapper(rendered);
                             wrapper.format(nullptr, area);
                             uiLineCount = wrapper.getFormattedLineCount();
                         }
                     });
        }
        uiLines += uiLineCount;
        if (uiEnd == std::string::npos)
        {
            return uiLines;
        }
        uiStart = uiEnd + 1;
    }
}
} // namespace Sdk
