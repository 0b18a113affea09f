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
// The game's text markup. "#color#" and the eight characters after it (red,
// green, blue and alpha pairs; a character that is not a hexadecimal digit
// counts as 0) start a coloured span, "#/color#" ends it. Spans do not nest:
// a second colour replaces the first and one close ends the span. A colour
// marker cut short by the end of the text is plain text. "#user_id#", the id
// and the "#" after it, and "#/user_id#" are taken out; the link's own text
// stays. A "#user_id#" with no "#" after it is plain text.
struct CGuiTextRun
{
    std::string strText;
    bool bColoured = false;
    std::uint32_t uiRgb = 0; // 0xRRGGBB; the span keeps the alpha it is drawn with
};

std::vector<CGuiTextRun> ParseGuiMarkup(const std::string& strText);

// The text the markup shows, without its markers.
std::string GetGuiShownText(const std::string& strMarked);
// The width of the text in the font as it is drawn: markers take no room.
float GetGuiTextExtent(const CEGUI::Font& font, const std::string& strMarked);

// Text from outside (player names, chat, server texts) with every marker of
// the markup taken out, markers that the removal itself would form included,
// and with no start of a marker at its end, so it can sit inside the game's
// own marked-up text.
std::string StripGuiMarkup(const std::string& strText);

// Text from outside shown as it is inside the game's own marked-up text:
// validated UTF-8 (GuiValidUtf8) in which every "#" is followed by an
// invisible word joiner (U+2060), so no marker starts inside it, and the
// shown text reads as it was typed.
constexpr const char* GUI_MARKUP_ESCAPE = "\xE2\x81\xA0";
std::string EscapeGuiMarkup(const std::string& strText);
// The text with those word joiners taken out again (for a log of what was shown).
std::string UnescapeGuiMarkup(const std::string& strText);

// CEGUI's parser for the game's markup; CEGUI's own "[tag]" markup is never
// read by it. A coloured span is drawn in its colour whatever the window's
// text colour, with the window's alpha.
class CGuiMarkupParser : public CEGUI::RenderedStringParser
{
public:
    CEGUI::RenderedString parse(const CEGUI::String& strInput, const CEGUI::Font* pFont,
                                const CEGUI::ColourRect* pColours) override;
};

// Whether the window, and the parts CEGUI made for it, draw the game's
// markup in their text or show it exactly as it is; CEGUI's own "[tag]"
// markup is never read either way.
void SetGuiMarkupEnabled(CEGUI::Window& window, bool bMarkup);

// The game's own text: its markup is drawn.
bool SetGuiText(CEGUI::Window& window, const std::string& strUtf8);
// Text from outside, shown exactly as it is: no markup of any kind is parsed.
bool SetGuiOutsideText(CEGUI::Window& window, const std::string& strUtf8);

// The game's own tooltip text for a window: a tooltip showing it draws the game's markup.
bool SetGuiTooltipText(CEGUI::Window& window, const std::string& strUtf8);
// Tooltip text from outside: a tooltip shows it exactly as it is.
bool SetGuiOutsideTooltipText(CEGUI::Window& window, const std::string& strUtf8);
// The tooltip text a layout gives the window, once set, is the game's own.
void MarkGuiTooltipTextOwn(CEGUI::Window& window, const CEGUI::String& strText);
// From now on the tooltip reads each text it shows for a window the way that
// window's tooltip text was given: the game's own with its markup, any other
// (one CEGUI or a list sets, one set the plain way) exactly as it is. Nothing
// for a window that is no tooltip.
void FollowGuiTooltipTexts(CEGUI::Window& tooltip);

enum class EGuiWrap
{
    LeftAligned,
    Centred,
};

// The number of lines the text takes in a width when word-wrapped in a font,
// read with the game's markup or, without, exactly as it is (the way
// SetGuiOutsideText shows it); 0 for an empty text.
size_t GetGuiFormattedLineCount(const CEGUI::Font& font, const CEGUI::String& strText, float fWidth, EGuiWrap eWrap,
                                bool bMarkup = true);
} // namespace Sdk
