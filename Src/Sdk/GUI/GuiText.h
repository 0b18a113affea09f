#pragma once

#include <CEGUI/RenderedStringParser.h>

#include <cstdint>
#include <string>
#include <vector>

namespace CEGUI
{
class Font;
class String;
class Window;
} // namespace CEGUI

namespace Sdk
{
// The game's colour markup: "#color#RRGGBBAA" starts a run in that colour,
// "#/color#" returns to the colour before it. Runs nest; a close with nothing
// open is dropped; an open run lasts to the end of the text; "#color#" not
// followed by eight hexadecimal digits is plain text.
struct CGuiTextRun
{
    std::string strText;
    bool bColoured = false;
    std::uint32_t uiArgb = 0; // CEGUI's order: alpha, red, green, blue
};

std::vector<CGuiTextRun> ParseGuiColourMarkup(const std::string& strText);

// Text from outside (player names, chat, server texts) with every colour
// marker taken out, markers that the removal itself would form included, so
// it can sit inside the game's own coloured text.
std::string StripGuiColourMarkup(const std::string& strText);

// CEGUI's parser for the game's colour markup; CEGUI's own "[tag]" markup is
// never read by it.
class CGuiColourMarkupParser : public CEGUI::RenderedStringParser
{
public:
    CEGUI::RenderedString parse(const CEGUI::String& strInput, const CEGUI::Font* pFont,
                                const CEGUI::ColourRect* pColours) override;
};

// Shows text from outside exactly as it is: no markup of any kind is parsed.
bool SetGuiOutsideText(CEGUI::Window& window, const std::string& strUtf8);

enum class EGuiWrap
{
    LeftAligned,
    Centred,
};

// The number of lines the text (with the game's markup) takes in a width when
// word-wrapped in a font; 0 for an empty text.
size_t GetGuiFormattedLineCount(const CEGUI::Font& font, const CEGUI::String& strText, float fWidth, EGuiWrap eWrap);
} // namespace Sdk
