#include "Sdk/GUI/GuiText.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiUtf8.h"

#include <CEGUI/CentredRenderedString.h>
#include <CEGUI/Font.h>
#include <CEGUI/LeftAlignedRenderedString.h>
#include <CEGUI/RenderedString.h>
#include <CEGUI/RenderedStringTextComponent.h>
#include <CEGUI/RenderedStringWordWrapper.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/Tooltip.h>

#include <memory>

namespace Sdk
{
namespace
{
const std::string kColourOpen = "#color#";
const std::string kColourClose = "#/color#";
const std::string kLinkOpen = "#user_id#";
const std::string kLinkClose = "#/user_id#";
constexpr size_t kColourDigits = 8;
constexpr size_t kColourTagLength = 7 + kColourDigits;

bool StartsAt(const std::string& strText, size_t uiAt, const std::string& strTag)
{
    return strText.compare(uiAt, strTag.size(), strTag) == 0;
}

bool EndsWith(const std::string& strText, const std::string& strTag)
{
    return strText.size() >= strTag.size() && StartsAt(strText, strText.size() - strTag.size(), strTag);
}

unsigned int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return static_cast<unsigned int>(c - '0');
    }
    if (c >= 'a' && c <= 'f')
    {
        return static_cast<unsigned int>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F')
    {
        return static_cast<unsigned int>(c - 'A' + 10);
    }
    return 0;
}

// The red, green and blue pairs of the colour marker at uiAt; its alpha pair is not used.
std::uint32_t ReadColour(const std::string& strText, size_t uiAt)
{
    std::uint32_t uiRgb = 0;
    for (size_t i = 0; i < 6; ++i)
    {
        uiRgb = (uiRgb << 4) | DigitValue(strText[uiAt + kColourOpen.size() + i]);
    }
    return uiRgb;
}

// The text without its user links: each opening marker goes with the id and
// the "#" after it (an opening marker with no "#" after it is plain text),
// then every closing marker goes.
std::string WithoutUserLinks(const std::string& strText)
{
    std::string strOpened;
    strOpened.reserve(strText.size());
    for (size_t i = 0; i < strText.size();)
    {
        if (strText[i] == '#' && StartsAt(strText, i, kLinkOpen))
        {
            const size_t uiEnd = strText.find('#', i + kLinkOpen.size());
            if (uiEnd == std::string::npos)
            {
                strOpened.append(strText, i, std::string::npos);
                break;
            }
            i = uiEnd + 1;
        }
        else
        {
            strOpened += strText[i++];
        }
    }
    std::string strOut;
    strOut.reserve(strOpened.size());
    for (size_t i = 0; i < strOpened.size();)
    {
        if (strOpened[i] == '#' && StartsAt(strOpened, i, kLinkClose))
        {
            i += kLinkClose.size();
        }
        else
        {
            strOut += strOpened[i++];
        }
    }
    return strOut;
}

// A coloured span: its colour replaces the colours it is drawn with, whose
// alpha it keeps. Word wrapping splits it into spans of the same kind.
class CGuiColouredComponent : public CEGUI::RenderedStringTextComponent
{
public:
    explicit CGuiColouredComponent(const CEGUI::RenderedStringTextComponent& text)
        : CEGUI::RenderedStringTextComponent(text)
    {
    }

    void draw(const CEGUI::Window* pWindow, CEGUI::GeometryBuffer& buffer, const CEGUI::Vector2f& position,
              const CEGUI::ColourRect* pModColours, const CEGUI::Rectf* pClip, const float fVerticalSpace,
              const float fSpaceExtra) const override
    {
        const float fAlpha = pModColours ? pModColours->d_top_left.getAlpha() : 1.0f;
        const CEGUI::ColourRect alphaOnly(CEGUI::Colour(1.0f, 1.0f, 1.0f, fAlpha));
        CEGUI::RenderedStringTextComponent::draw(pWindow, buffer, position, &alphaOnly, pClip, fVerticalSpace,
                                                 fSpaceExtra);
    }

    CGuiColouredComponent* split(const CEGUI::Window* pWindow, float fSplitPoint, bool bFirstComponent) override
    {
        std::unique_ptr<CEGUI::RenderedStringTextComponent> pLeft(
            CEGUI::RenderedStringTextComponent::split(pWindow, fSplitPoint, bFirstComponent));
        return new CGuiColouredComponent(*pLeft);
    }

    CGuiColouredComponent* clone() const override { return new CGuiColouredComponent(*this); }
};

void AppendRun(CEGUI::RenderedString& rendered, const CGuiTextRun& run, const std::string& strPart,
               const CEGUI::Font* pFont, const CEGUI::ColourRect* pColours)
{
    CEGUI::RenderedStringTextComponent component(GuiUtf8ToCegui(strPart), pFont);
    if (!run.bColoured)
    {
        if (pColours)
        {
            component.setColours(*pColours);
        }
        rendered.appendComponent(component);
        return;
    }
    const auto channel = [&](int iShift) { return static_cast<float>((run.uiRgb >> iShift) & 0xFF) / 255.0f; };
    component.setColours(CEGUI::Colour(channel(16), channel(8), channel(0), 1.0f));
    rendered.appendComponent(CGuiColouredComponent(component));
}
} // namespace

std::vector<CGuiTextRun> ParseGuiMarkup(const std::string& strMarked)
{
    const std::string strText = WithoutUserLinks(strMarked);
    std::vector<CGuiTextRun> runs;
    bool bColoured = false;
    std::uint32_t uiRgb = 0;
    for (size_t i = 0; i < strText.size();)
    {
        if (strText[i] == '#' && strText.size() - i >= kColourTagLength && StartsAt(strText, i, kColourOpen))
        {
            bColoured = true;
            uiRgb = ReadColour(strText, i);
            i += kColourTagLength;
            continue;
        }
        if (strText[i] == '#' && StartsAt(strText, i, kColourClose))
        {
            bColoured = false;
            i += kColourClose.size();
            continue;
        }
        if (runs.empty() || runs.back().bColoured != bColoured || (bColoured && runs.back().uiRgb != uiRgb))
        {
            runs.push_back({std::string(), bColoured, bColoured ? uiRgb : 0});
        }
        runs.back().strText += strText[i++];
    }
    return runs;
}

std::string GetGuiShownText(const std::string& strMarked)
{
    std::string strShown;
    for (const CGuiTextRun& run : ParseGuiMarkup(strMarked))
    {
        strShown += run.strText;
    }
    return strShown;
}

float GetGuiTextExtent(const CEGUI::Font& font, const std::string& strMarked)
{
    return font.getTextExtent(GuiUtf8ToCegui(GetGuiShownText(strMarked)));
}

std::string EscapeGuiMarkup(const std::string& strText)
{
    // Validated first: a byte that no reader takes for '#' may be decoded as
    // one later (an overlong form), and a NUL would end the text it joins.
    const std::string strValid = GuiValidUtf8(strText);
    std::string strOut;
    strOut.reserve(strValid.size() + strValid.size() / 8);
    for (char c : strValid)
    {
        strOut += c;
        if (c == '#')
        {
            strOut += GUI_MARKUP_ESCAPE;
        }
    }
    return strOut;
}

std::string UnescapeGuiMarkup(const std::string& strText)
{
    const std::string strEscaped = std::string("#") + GUI_MARKUP_ESCAPE;
    std::string strOut;
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size();)
    {
        if (StartsAt(strText, i, strEscaped))
        {
            strOut += '#';
            i += strEscaped.size();
        }
        else
        {
            strOut += strText[i++];
        }
    }
    return strOut;
}

std::string StripGuiMarkup(const std::string& strText)
{
    // Each character goes on the output; a marker completed at its end is
    // taken back off, so a marker the removal forms is removed in turn. A
    // colour marker takes up to eight characters after it, as the parser
    // reads them.
    std::string strOut;
    strOut.reserve(strText.size());
    size_t uiSkip = 0;
    for (char c : strText)
    {
        if (uiSkip > 0)
        {
            --uiSkip;
            continue;
        }
        strOut += c;
        for (const std::string* pTag : {&kColourClose, &kLinkOpen, &kLinkClose, &kColourOpen})
        {
            if (EndsWith(strOut, *pTag))
            {
                strOut.resize(strOut.size() - pTag->size());
                uiSkip = pTag == &kColourOpen ? kColourDigits : 0;
                break;
            }
        }
    }
    // The start of a marker at the end would complete one with the text that follows.
    for (size_t uiLength = std::min<size_t>(strOut.size(), kLinkClose.size() - 1); uiLength >= 2; --uiLength)
    {
        const std::string strTail = strOut.substr(strOut.size() - uiLength);
        for (const std::string* pTag : {&kColourOpen, &kColourClose, &kLinkOpen, &kLinkClose})
        {
            if (uiLength < pTag->size() && StartsAt(*pTag, 0, strTail))
            {
                strOut.resize(strOut.size() - uiLength);
                return strOut;
            }
        }
    }
    return strOut;
}

CEGUI::RenderedString CGuiMarkupParser::parse(const CEGUI::String& strInput, const CEGUI::Font* pFont,
                                              const CEGUI::ColourRect* pColours)
{
    CEGUI::RenderedString rendered;
    for (const CGuiTextRun& run : ParseGuiMarkup(strInput.c_str()))
    {
        size_t uiStart = 0;
        while (uiStart <= run.strText.size())
        {
            size_t uiEnd = run.strText.find('\n', uiStart);
            size_t uiLength = (uiEnd == std::string::npos ? run.strText.size() : uiEnd) - uiStart;
            if (uiLength > 0)
            {
                AppendRun(rendered, run, run.strText.substr(uiStart, uiLength), pFont, pColours);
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

void SetGuiMarkupEnabled(CEGUI::Window& window, bool bMarkup)
{
    // Stateless, and outlives every window.
    static CGuiMarkupParser parser;
    // The parts CEGUI makes for a widget may show its text (a frame's title
    // bar does): they read it the same way.
    std::vector<CEGUI::Window*> pending{&window};
    while (!pending.empty())
    {
        CEGUI::Window* pWindow = pending.back();
        pending.pop_back();
        // Each setter tells every listener even when nothing changes.
        if (pWindow->getCustomRenderedStringParser() != &parser)
        {
            pWindow->setCustomRenderedStringParser(&parser);
        }
        if (pWindow->isTextParsingEnabled() != bMarkup)
        {
            pWindow->setTextParsingEnabled(bMarkup);
        }
        for (size_t i = 0; i < pWindow->getChildCount(); ++i)
        {
            if (pWindow->getChildAtIdx(i)->isAutoWindow())
            {
                pending.push_back(pWindow->getChildAtIdx(i));
            }
        }
    }
}

namespace
{
bool SetText(CEGUI::Window& window, const std::string& strUtf8, bool bMarkup)
{
    return GuiGuard("setting a text",
                    [&]
                    {
                        SetGuiMarkupEnabled(window, bMarkup);
                        window.setText(GuiUtf8ToCegui(strUtf8));
                    });
}
} // namespace

namespace
{
// The tooltip text the game last gave a window as its own.
const CEGUI::String& OwnTooltipKey()
{
    static const CEGUI::String strKey("SkarvelOwnTooltipText");
    return strKey;
}

// Whether the tooltip text the window shows (its own or, when it has none,
// its parent's, as CEGUI takes it) is the game's own text and still in place.
bool ShowsOwnTooltipText(const CEGUI::Window& window)
{
    const CEGUI::Window* pSource = &window;
    if (window.inheritsTooltipText() && window.getParent() != nullptr && window.getTooltipText().empty())
    {
        pSource = window.getParent();
    }
    const CEGUI::String& strText = pSource->getTooltipText();
    return !strText.empty() && pSource->isUserStringDefined(OwnTooltipKey()) &&
           pSource->getUserString(OwnTooltipKey()) == strText;
}

bool OnTooltipTextChanged(const CEGUI::EventArgs& args)
{
    auto& tooltip = static_cast<CEGUI::Tooltip&>(*static_cast<const CEGUI::WindowEventArgs&>(args).window);
    // CEGUI gives the tooltip the text of the window it is shown for.
    const CEGUI::Window* pTarget = tooltip.getTargetWindow();
    if (pTarget != nullptr && tooltip.getText() == pTarget->getTooltipTextIncludingInheritance())
    {
        SetGuiMarkupEnabled(tooltip, ShowsOwnTooltipText(*pTarget));
    }
    return false;
}

bool SetTooltipText(CEGUI::Window& window, const std::string& strUtf8, bool bOwn)
{
    return GuiGuard("setting a tooltip text",
                    [&]
                    {
                        const CEGUI::String strText = GuiUtf8ToCegui(strUtf8);
                        // Marked first: a tooltip shown for the window reads the text as it changes.
                        window.setUserString(OwnTooltipKey(), bOwn ? strText : CEGUI::String());
                        window.setTooltipText(strText);
                    });
}
} // namespace

void MarkGuiTooltipTextOwn(CEGUI::Window& window, const CEGUI::String& strText)
{
    window.setUserString(OwnTooltipKey(), strText);
}

bool SetGuiTooltipText(CEGUI::Window& window, const std::string& strUtf8)
{
    return SetTooltipText(window, strUtf8, true);
}

bool SetGuiOutsideTooltipText(CEGUI::Window& window, const std::string& strUtf8)
{
    return SetTooltipText(window, strUtf8, false);
}

void FollowGuiTooltipTexts(CEGUI::Window& tooltip)
{
    if (dynamic_cast<CEGUI::Tooltip*>(&tooltip) != nullptr)
    {
        tooltip.subscribeEvent(CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber(&OnTooltipTextChanged));
    }
}

bool SetGuiText(CEGUI::Window& window, const std::string& strUtf8)
{
    return SetText(window, strUtf8, true);
}

bool SetGuiOutsideText(CEGUI::Window& window, const std::string& strUtf8)
{
    return SetText(window, strUtf8, false);
}

size_t GetGuiFormattedLineCount(const CEGUI::Font& font, const CEGUI::String& strText, float fWidth, EGuiWrap eWrap,
                                bool bMarkup)
{
    const std::string strUtf8 = strText.c_str();
    if (strUtf8.empty())
    {
        return 0;
    }
    // CEGUI's wrapper counts only the lines it wraps, not the line breaks of
    // the text: each line of the text is wrapped and counted on its own.
    CGuiMarkupParser parser;
    const CEGUI::Sizef area(fWidth, 1.0f);
    size_t uiLines = 0;
    size_t uiStart = 0;
    while (true)
    {
        size_t uiEnd = strUtf8.find('\n', uiStart);
        std::string strLine = strUtf8.substr(uiStart, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart);
        size_t uiLineCount = 1;
        CEGUI::RenderedString rendered;
        if (bMarkup)
        {
            rendered = parser.parse(GuiUtf8ToCegui(strLine), &font, nullptr);
        }
        else if (!strLine.empty())
        {
            rendered.appendComponent(CEGUI::RenderedStringTextComponent(GuiUtf8ToCegui(strLine), &font));
        }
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
