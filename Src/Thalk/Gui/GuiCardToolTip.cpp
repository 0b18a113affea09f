/*
 * Builds, fills and lays out the tool-tip cards for spells, items and a hero's inventory. For the
 * spell card, a show call arms the tip and stores the texts; Fill then measures them in pixels,
 * adds up the total height, sizes the window and places the children. Children are placed as
 * fractions of the card, so m_fTotalHeight has to be final before PlaceCard, PlaceValueLine or
 * PlaceStatistics runs. Spell data and item pictures come from one registered card host, and
 * without it the cards show less. The child windows are kept as raw pointers, which the
 * destructors destroy and OnWindowLost merely forgets.
 */
#include "Thalk/Gui/GuiCardToolTip.h"

#include "Sdk/Common/Format.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace Thalk
{
namespace
{
// Shared by all the cards and not owned here. It may be null at any time, so each user tests it,
// and whoever registers a host must withdraw it before destroying it.
CGuiCardHost* s_pCardHost = nullptr;

constexpr const char* TITLE_FONT = "Trebuchet-8";
constexpr const char* DESCRIPTION_FONT = "Trebucheti-8";
constexpr const char* INFO_FONT = "Trebuchet-8";
constexpr const char* VALUE_FONT = "Arial-8";
constexpr const char* STAT_FONT = "Qlassik_TB-7";
// Goes into m_fWidth, while the window itself takes its width from CARD_WIDTH; changing one does
// not change the other.
constexpr float SPELL_WIDTH = 0.196f;

// The position is the category number and the string is a label of the game's texts, so neither
// order nor spelling can change alone. NameOf relies on "Unknown" being last. ShowSpell also
// searches this table to recognise a label that is a category.
const char* const CATEGORY_NAMES[] = {"Alteration",  "Augmentation", "Reduction", "Malediction",
                                      "Benediction", "Dispell",      "Degat",     "Soin",
                                      "Special",     "Invocation",   "Unknown"};
const char* const LAUNCH_TYPE_NAMES[] = {"Target",         "Area",       "Passive", "Activable",
                                         "ActivableOnOff", "MecaSwitch", "Unknown"};
// "Unknown" stands at index 8 here and not at the end, so NameOf would answer "FromMeca" for a bad
// index. AffectedTargetName is used for this table instead.
const char* const AFFECTED_TARGET_NAMES[] = {"Friends",           "FriendsNotMe", "Ennemies", "All",
                                             "EnnemiesWithTraps", "AllWithTraps", "AllNotMe", "Me",
                                             "Unknown",           "Dest",         "Target",   "FromMeca"};
const char* const ITEM_KIND_NAMES[] = {"Consommable", "GriGris", "Weapon", "CustoSpe", "Body", "Hero", "Unknown"};

// Runs parallel to the statistics of a charm. Entries 4 and 5 carry the same picture because those
// two values are drawn as one.
const char* const STAT_IMAGES[] = {
    "set:Marrak image:PictoVie", "set:Marrak image:Picto_Mana", "set:Marrak image:Stat2",  "set:Marrak image:Stat1",
    "set:Marrak image:Stat3",    "set:Marrak image:Stat3",      "set:Marrak image:Stat10", "set:Marrak image:Stat6",
    "set:Marrak image:Stat12",   "set:Marrak image:Stat11"};

// A name of a table by index; the table's last ("Unknown") for any index out of it.
template <std::size_t N> const char* NameOf(const char* const (&aszNames)[N], std::int32_t iIndex)
{
    // With the 11 category names, 0 to 10 are valid, while -1 and 11 both give "Unknown".
    return iIndex >= 0 && static_cast<std::size_t>(iIndex) < N ? aszNames[iIndex] : aszNames[N - 1];
}

const char* AffectedTargetName(std::int32_t iIndex)
{
    constexpr std::size_t uiCount = sizeof(AFFECTED_TARGET_NAMES) / sizeof(AFFECTED_TARGET_NAMES[0]);
    // Index 11 gives "FromMeca", and 12 or a negative index gives "Unknown".
    return iIndex >= 0 && static_cast<std::size_t>(iIndex) < uiCount ? AFFECTED_TARGET_NAMES[iIndex] : "Unknown";
}

// No name is passed, so CEGUI generates a unique one. Windows made this way have to be kept by
// pointer, unlike the statistic windows, which are found again by name.
CEGUI::Window* Create(const char* szType)
{
    return CEGUI::WindowManager::getSingleton().createWindow(szType);
}

void SetImage(CEGUI::Window* pWindow, const std::string& strImage)
{
    // Null is accepted because some cards lack a window, such as the cost icon of the item card.
    if (pWindow != nullptr)
        Sdk::SetGuiProperty(*pWindow, "Image", strImage);
}

void SetFont(CEGUI::Window* pWindow, const char* szFont)
{
    // Asking CEGUI for an undefined font by name throws, so in that case the window keeps the font
    // it has.
    if (pWindow != nullptr && CEGUI::FontManager::getSingleton().isDefined(szFont))
        pWindow->setFont(szFont);
}

CEGUI::UDim Scale(float fValue)
{
    // Fills only the relative part of the dimension: 0.5 means half of the parent's size, with no
    // pixels added.
    return CEGUI::UDim(fValue, 0.0f);
}

void Place(CEGUI::Window* pWindow, float fWidth, float fHeight, float fX, float fY)
{
    if (pWindow == nullptr)
        return;
    // All four values are shares of the parent, so the children follow when the card is resized.
    pWindow->setSize(CEGUI::USize(Scale(fWidth), Scale(fHeight)));
    pWindow->setPosition(CEGUI::UVector2(Scale(fX), Scale(fY)));
}

// The text look draws inside an inset of these pixels: a text window reaches
// that far past the rectangle its glyphs are laid out in.
constexpr float TEXT_INSET_X = 4.0f;
constexpr float TEXT_INSET_Y = 2.0f;
// The soft frame's shadow lies outside its gold border (as the hint's).
constexpr float FRAME_SHADOW = 6.0f;

void PlaceText(CEGUI::Window* pWindow, float fWidth, float fHeight, float fX, float fY)
{
    if (pWindow == nullptr)
        return;
    // Widens the window by the inset on both sides and moves it back by one inset, so that the
    // glyphs land on the rectangle asked for. In a parent 300 pixels wide, an x of 0.023 is 6.9
    // pixels: the window starts at 2.9 and the text inset of 4 brings the glyphs back to 6.9.
    pWindow->setSize(CEGUI::USize(CEGUI::UDim(fWidth, 2.0f * TEXT_INSET_X), CEGUI::UDim(fHeight, 2.0f * TEXT_INSET_Y)));
    pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(fX, -TEXT_INSET_X), CEGUI::UDim(fY, -TEXT_INSET_Y)));
}

void PlaceBackground(CEGUI::Window* pBackground)
{
    // The rectangle is given by its edges, not by a size. A card of 300 by 200 pixels gets a
    // background of 312 by 212, starting 6 pixels above and to the left of it.
    pBackground->setArea(CEGUI::URect(CEGUI::UDim(0.0f, -FRAME_SHADOW), CEGUI::UDim(0.0f, -FRAME_SHADOW),
                                      CEGUI::UDim(1.0f, FRAME_SHADOW), CEGUI::UDim(1.0f, FRAME_SHADOW)));
}

void SetShown(std::initializer_list<CEGUI::Window*> windows, bool bVisible)
{
    for (CEGUI::Window* pWindow : windows)
        if (pWindow != nullptr)
            pWindow->setVisible(bVisible);
}

// One text window of the card: the game's texts draw their markup; only
// the glyphs show over the card's background.
CEGUI::Window* CreateText(const char* szColours, const char* szVertical, const char* szHorizontal)
{
    CEGUI::Window* pText = Create("ThalkLook/StaticText");
    // Keeps the text in front of sibling pictures that are not always on top, whatever order they
    // are added in.
    pText->setAlwaysOnTop(true);
    pText->setProperty("FrameEnabled", "False");
    pText->setProperty("BackgroundEnabled", "False");
    // Null leaves the colours of the look as they are.
    if (szColours != nullptr)
        pText->setProperty("TextColours", szColours);
    pText->setProperty("VertFormatting", szVertical);
    pText->setProperty("HorzFormatting", szHorizontal);
    return pText;
}

CEGUI::Window* CreateImage(const char* szImage)
{
    CEGUI::Window* pImage = Create("ThalkLook/StaticImage");
    pImage->setProperty("FrameEnabled", "False");
    pImage->setProperty("BackgroundEnabled", "False");
    // Null leaves the picture unset, for windows whose image is known only when something is
    // shown.
    if (szImage != nullptr)
        SetImage(pImage, szImage);
    return pImage;
}

// Letters, digits and underscores, as every label of the game's texts.
// What a consumable's name holds once it is no longer sold.
constexpr const char* OLD_MARK = "_old";

bool IsLabelStem(const std::string& strName)
{
    // The cast is needed because isalnum is undefined for negative values, which bytes of accented
    // UTF-8 letters can be where char is signed. "PotionVie_old" passes and "Potion Vie" fails on
    // its space. An empty name passes too.
    return std::all_of(strName.begin(), strName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

std::string Integer(float fValue)
{
    // Drops the fraction instead of rounding: 2.9 becomes "2".
    return std::to_string(static_cast<std::int32_t>(fValue));
}

const CEGUI::Font* FontOf(const CEGUI::Window* pWindow)
{
    // A window without a font of its own answers with the default font, and the result is null
    // when there is none either, so callers test it.
    return pWindow != nullptr ? pWindow->getFont() : nullptr;
}

float OneLine(const CEGUI::Font& font)
{
    // Line spacing comes on top of the glyph height, so a row reserves more room than its glyphs
    // fill.
    return font.getFontHeight() + font.getLineSpacing();
}

float Extent(const CEGUI::Font* pFont, const std::string& strText)
{
    return pFont != nullptr ? Sdk::GetGuiTextExtent(*pFont, strText) : 0.0f;
}

// Measures a text of the card in its font over the width and sets it; 0
// without a font.
float MeasureAndSet(CEGUI::Window* pWindow, const std::string& strText, float fWidth)
{
    // The font is read from the window, so SetFont has to come first or the height belongs to
    // another font. pWindow must not be null. The text is set even when there is no font to
    // measure with.
    const CEGUI::Font* pFont = FontOf(pWindow);
    Sdk::SetGuiText(*pWindow, strText);
    return pFont != nullptr ? CGuiToolTip::GetTextHeight(*pFont, strText, fWidth, true) : 0.0f;
}

void Detach(CEGUI::Window* pParent, CEGUI::Window* pChild)
{
    // The parent is compared first, so a window that was never attached, or sits elsewhere, is
    // left where it is.
    if (pParent != nullptr && pChild != nullptr && pChild->getParent() == pParent)
        pParent->removeChild(pChild);
}

void DestroyAll(CEGUI::Window* pParent, std::initializer_list<CEGUI::Window**> windows)
{
    // Takes the addresses of the pointers so that it can null them as it goes, leaving no member
    // aimed at a destroyed window. Each window leaves its parent before it is destroyed.
    Sdk::GuiGuard("destroying a card's windows",
                  [&]
                  {
                      for (CEGUI::Window** ppWindow : windows)
                      {
                          Detach(pParent, *ppWindow);
                          GuiData::DestroyWindow(*ppWindow);
                          *ppWindow = nullptr;
                      }
                  });
}

// The card's geometry: T pixels high on a screen SH pixels high; h(t) is t / T.
struct CCardLayout
{
    // Both heights are in pixels. On a card 200 pixels high, h(7) is 0.035 of the card.
    float fTotal;
    float fScreenHeight;
    // A total of zero, as before the first measurement, gives 0 instead of a division by zero.
    float h(float fPixels) const { return fTotal > 0.0f ? fPixels / fTotal : 0.0f; }
};
} // namespace

CGuiCardHost* GetGuiCardHost()
{
    return s_pCardHost;
}

void SetGuiCardHost(CGuiCardHost* pHost)
{
    // Null is a valid argument and withdraws the host, since the cards test what GetGuiCardHost
    // returns.
    s_pCardHost = pHost;
}

// ---- The card ----

CGuiCardToolTip::CGuiCardToolTip(const char* szBackground, bool bCostIcon)
{
    m_fWidth = SPELL_WIDTH;
    // Comes before the first use of a font, because SetFont silently skips one that is not
    // defined.
    LoadMissingFonts({TITLE_FONT, DESCRIPTION_FONT, VALUE_FONT, STAT_FONT});
    // With no tool-tip window there is no parent for the parts, so none are created. FillTexts
    // makes the same test before it touches them.
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("creating a card tool tip",
                  [&]
                  {
                      // The background and the frame are added before the texts and icons, because
                      // CEGUI draws later siblings over earlier ones.
                      m_pBackground = Create(szBackground);
                      Place(m_pBackground, 1.0f, 1.0f, 0.0f, 0.0f);
                      // The same flag that gives the spell card its cost icon also sets its
                      // background's alpha.
                      if (bCostIcon)
                          m_pBackground->setProperty("Alpha", "1.0");
                      m_pFrameTop = CreateImage("set:Marrak image:Cadre_Info_Top");
                      m_pFrameMiddle = CreateImage("set:Marrak image:Cadre_Info_Strech");
                      // These positions and sizes are only a starting point: PlaceCard computes
                      // all three frame parts again from the height of the current texts.
                      Sdk::SetGuiProperty(*m_pFrameMiddle, "UnifiedPosition", "{{0.0,0.0},{0.32,0.0}}");
                      m_pFrameMiddle->setSize(CEGUI::USize(Scale(1.0f), Scale(0.66f)));
                      m_pFrameBottom = CreateImage("set:Marrak image:Cadre_Info_Bottom");
                      Sdk::SetGuiProperty(*m_pFrameBottom, "UnifiedPosition", "{{0.0,0.0},{0.98,0.0}}");
                      m_pFrameBottom->setSize(CEGUI::USize(Scale(1.0f), Scale(0.02f)));
                      for (CEGUI::Window* pWindow : {m_pBackground, m_pFrameTop, m_pFrameMiddle, m_pFrameBottom})
                          m_pWindow->addChild(pWindow);
                      m_pTitleText = CreateText(nullptr, "CentreAligned", "WordWrapLeftAligned");
                      m_pDescriptionText = CreateText(nullptr, "CentreAligned", "WordWrapLeftAligned");
                      m_pInfoText = CreateText("tl:FFFF9900 tr:FFFF9900 bl:FFFF9900 br:FFFF9900", "BottomAligned",
                                               "WordWrapLeftAligned");
                      m_pIcon = CreateImage(nullptr);
                      // The item card skips this, so m_pCostIcon stays without a window there and
                      // the code that shows or places it has to accept null.
                      if (bCostIcon)
                          m_pCostIcon = CreateImage("set:Marrak image:Picto_Mana");
                      m_pCooldownIcon = CreateImage("set:Marrak image:Picto_CD");
                      m_pCostText = CreateText("tl:FF00b0e9 tr:FF00b0e9 bl:FF00b0e9 br:FF00b0e9", "TopAligned",
                                               "WordWrapCentreAligned");
                      m_pCooldownText = CreateText("tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF", "TopAligned",
                                                   "WordWrapCentreAligned");
                      for (CEGUI::Window* pWindow : {m_pTitleText, m_pDescriptionText, m_pInfoText, m_pIcon,
                                                     m_pCostIcon, m_pCooldownIcon, m_pCostText, m_pCooldownText})
                          if (pWindow != nullptr)
                              m_pWindow->addChild(pWindow);
                  });
}

// Pointers are nulled as their windows go, through DestroyAll. This is the counterpart of
// OnWindowLost, which touches no window at all.
CGuiCardToolTip::~CGuiCardToolTip()
{
    // The background, and any statistic windows, go with the tool-tip window.
    if (m_pWindow != nullptr)
        DestroyAll(m_pWindow, {&m_pIcon, &m_pCostIcon, &m_pCooldownIcon, &m_pInfoText, &m_pCostText, &m_pCooldownText,
                               &m_pTitleText, &m_pDescriptionText, &m_pFrameTop, &m_pFrameMiddle, &m_pFrameBottom});
}

// Only drops the pointers and destroys nothing. m_pLastMeasured is cleared with them because it is
// an alias of the description or the info text, not a window of its own.
void CGuiCardToolTip::OnWindowLost()
{
    for (CEGUI::Window** ppWindow :
         {&m_pIcon, &m_pCostIcon, &m_pCooldownIcon, &m_pFrameTop, &m_pBackground, &m_pFrameMiddle, &m_pFrameBottom,
          &m_pTitleText, &m_pDescriptionText, &m_pInfoText, &m_pCostText, &m_pCooldownText, &m_pLastMeasured})
        *ppWindow = nullptr;
}

// The common first step of both card Fill methods. When it returns true, the window, the
// background and the target are not null, and the title, description and info heights hold pixels
// for the current screen. On false the callers must stop, as they use those pointers untested.
bool CGuiCardToolTip::FillTexts()
{
    if (m_pWindow == nullptr || m_pBackground == nullptr || m_pTarget == nullptr)
        return false;
    const float fSW = static_cast<float>(m_iScreenWidth);
    m_pBackground->setVisible(true);
    PlaceBackground(m_pBackground);
    // The three frame parts are hidden at each fill, although PlaceCard still gives them a place.
    SetShown({m_pFrameTop, m_pFrameMiddle, m_pFrameBottom}, false);
    // The fonts are set again before measuring, because the heights below are taken from whatever
    // font each window has at that moment.
    SetFont(m_pTitleText, TITLE_FONT);
    SetFont(m_pDescriptionText, DESCRIPTION_FONT);
    SetFont(m_pInfoText, INFO_FONT);
    SetFont(m_pCostText, VALUE_FONT);
    SetFont(m_pCooldownText, VALUE_FONT);
    // Widths follow the screen: at 1600 pixels the title wraps at 228.8 and the description at
    // 272. The title is kept narrower because the icon shares its row.
    m_fTitleHeight = MeasureAndSet(m_pTitleText, m_sTitle, 0.143f * fSW);
    m_fDescriptionHeight = MeasureAndSet(m_pDescriptionText, m_sDescription, 0.17f * fSW);
    // Remembers the lowest text, whose font sizes the statistics row of the spell card when no
    // value line follows.
    m_pLastMeasured = m_pDescriptionText;
    // Reset first, so a card without an info text does not keep the height of the previous one.
    m_fInfoHeight = 0.0f;
    if (!m_sInfo.empty())
    {
        m_fInfoHeight = MeasureAndSet(m_pInfoText, m_sInfo, 0.17f * fSW);
        m_pLastMeasured = m_pInfoText;
    }
    m_pInfoText->setVisible(!m_sInfo.empty());
    // Stays zero unless the calling Fill finds a cost or cool-down to show, so an absent line adds
    // nothing to the total.
    m_fLineHeight = 0.0f;
    return true;
}

// Stacks the texts from 7 pixels below the top, each starting where the one above ends. With a
// total of 100, a title of 20, a description of 40 and an info of 15, they start at 0.07, 0.27 and
// 0.67 of the card.
void CGuiCardToolTip::PlaceCard() const
{
    const CCardLayout kLayout{m_fTotalHeight, static_cast<float>(m_iScreenHeight)};
    const float fSH = kLayout.fScreenHeight;
    PlaceText(m_pTitleText, 0.78f, kLayout.h(m_fTitleHeight), 0.023f, kLayout.h(7.0f));
    PlaceText(m_pDescriptionText, 0.954f, kLayout.h(m_fDescriptionHeight), 0.023f,
              kLayout.h(m_fTitleHeight) + kLayout.h(7.0f));
    if (!m_sInfo.empty())
        PlaceText(m_pInfoText, 0.954f, kLayout.h(m_fInfoHeight), 0.023f,
                  kLayout.h(m_fDescriptionHeight + m_fTitleHeight) + kLayout.h(7.0f));
    Place(m_pFrameTop, 1.0f, kLayout.h(0.086f * fSH), 0.0f, 0.0f);
    // 0.0918 is the sum of the two outer heights, 0.086 and 0.0058, so the three heights add up to
    // the whole card. With a total of 200 on a screen 1000 high they are 0.43, 0.541 and 0.029.
    Place(m_pFrameMiddle, 1.0f, 1.0f - kLayout.h(0.0918f * fSH), 0.0f, kLayout.h(0.086f * fSH));
    Place(m_pFrameBottom, 1.0f, kLayout.h(0.0058f * fSH), 0.0f, 1.0f - kLayout.h(0.0116f * fSH));
    Place(m_pIcon, 0.136f, kLayout.h(0.0333f * fSH), 1.0f - kLayout.h(10.0f) - 0.136f, kLayout.h(10.0f));
}

// Lays the cost and cool-down out on one line, set against the right edge, and returns the height
// of their icons so that the spell card can align its statistics with it. Heights and
// m_fTotalHeight must be final.
float CGuiCardToolTip::PlaceValueLine() const
{
    const float fSW = static_cast<float>(m_iScreenWidth);
    const float fSH = static_cast<float>(m_iScreenHeight);
    const CCardLayout kLayout{m_fTotalHeight, fSH};
    const CEGUI::Font* pValueFont = FontOf(m_pCostText);
    const float fS = CARD_WIDTH * fSW;
    const float fCostWidth = Extent(pValueFont, m_sCost);
    // fQ is the distance in pixels from the right edge to the next piece. It starts as both texts,
    // two icon steps of 0.012 and one gap of 0.004 of the screen width, which make the 0.028, plus
    // a right margin of 7 pixels. When both values are present, 7 pixels are left after the
    // cool-down text.
    float fQ = fCostWidth + Extent(FontOf(m_pCooldownText), m_sCooldown) + 0.028f * fSW + 7.0f;
    const float fB = m_fTitleHeight + m_fDescriptionHeight + m_fInfoHeight;
    const float fTextY = kLayout.h(fB) + kLayout.h(7.0f);
    // Centres the icon on the text line: with a line of 20 pixels and an icon of 14.2, it sits 2.9
    // pixels below the top of the line.
    const float fPictoY = kLayout.h((m_fLineHeight - 0.0142f * fSH) * 0.5f + fB) + kLayout.h(7.0f);
    const float fPictoHeight = kLayout.h(0.0142f * fSH);
    // A screen width of zero would otherwise be a divisor below.
    if (fS <= 0.0f)
        return fPictoY;
    if (!m_sCost.empty())
    {
        // On a card 300 pixels wide, a distance of 90 puts the icon at 0.7 of the width; on a
        // screen 1000 wide the step of 12 then puts the text at 0.74. The order of placing and
        // subtracting must stay as it is.
        Place(m_pCostIcon, 0.057f, fPictoHeight, 1.0f - fQ / fS, fPictoY);
        fQ -= 0.012f * fSW;
        PlaceText(m_pCostText, fCostWidth / fS, kLayout.h(m_fLineHeight), 1.0f - fQ / fS, fTextY);
        fQ -= fCostWidth + 0.004f * fSW;
    }
    // A cost of "0" that the spell card hides still takes its step above. Its width was counted in
    // fQ as well, so the cool-down ends at the same margin.
    if (!m_sCooldown.empty())
    {
        Place(m_pCooldownIcon, 0.057f, fPictoHeight, 1.0f - fQ / fS, fPictoY);
        fQ -= 0.012f * fSW;
        PlaceText(m_pCooldownText, Extent(pValueFont, m_sCooldown) / fS, kLayout.h(m_fLineHeight), 1.0f - fQ / fS,
                  fTextY);
    }
    return fPictoY;
}

// ---- The spell card ----

CGuiSortToolTip::CGuiSortToolTip() : CGuiCardToolTip("ThalkLook/SoftDialBox", true)
{
    // Copied into a vector that PlaceStatistics reads by the index of the statistic.
    m_vsStatImages.assign(std::begin(STAT_IMAGES), std::end(STAT_IMAGES));
}

CGuiSortToolTip::~CGuiSortToolTip()
{
    m_vfStatDeltas.clear();
    m_vsStatImages.clear();
}

// Common start of the spell and item shows. The heights are zeroed so that nothing measured for
// the previous content survives until Fill computes them again.
void CGuiSortToolTip::StartShow(CEGUI::Window* pTarget, const void* pOwner)
{
    Arm(pTarget, pOwner);
    m_fTitleHeight = 0.0f;
    m_fDescriptionHeight = 0.0f;
    m_fInfoHeight = 0.0f;
    m_fLineHeight = 0.0f;
    m_fTotalHeight = 0.0f;
}

// The kind decides how the two strings are read: strLabel is a spell name, a label stem or a full
// label, and strImage is a picture except for KIND_FREE_TEXTS. Only texts are stored here;
// measuring and placing are left to Fill.
void CGuiSortToolTip::ShowSpell(CEGUI::Window* pTarget, CEGUI::Window* pOwner, const std::string& strLabel,
                                const std::string& strImage, std::int32_t iKind)
{
    StartShow(pTarget, pOwner);
    // All five texts are emptied first, because most branches below set only some of them and the
    // same card object is used again.
    m_sTitle.clear();
    m_sDescription.clear();
    m_sInfo.clear();
    m_sCost.clear();
    m_sCooldown.clear();
    // A first guess by kind. Fill decides again from the texts, hiding a value that is empty or
    // zero.
    if (m_pWindow != nullptr)
        SetShown({m_pCostText, m_pCooldownText, m_pCostIcon, m_pCooldownIcon}, iKind == KIND_SPELL);
    switch (iKind)
    {
    case KIND_SPELL:
    {
        SetImage(m_pIcon, strImage);
        const CGuiCardHost* pHost = GetGuiCardHost();
        // Tested before the lookup, as an empty slot has its own texts. Without a host or an owner
        // window the shop counts as closed and the "NoActiveSort" texts are used.
        if (strLabel == EMPTY_SLOT)
        {
            const bool bShopOpen = pHost != nullptr && pOwner != nullptr &&
                                   pHost->IsSpellShopOpenFor(static_cast<std::int32_t>(pOwner->getID()));
            m_sTitle = GetLocalizedText(bShopOpen ? "ActiveSort_Title" : "NoActiveSort_Title");
            m_sDescription = GetLocalizedText(bShopOpen ? "ActiveSort_Description" : "NoActiveSort_Description");
            break;
        }
        SGuiCardSpell kSpell;
        // kSpell is read only after FindSpell has succeeded, as that is what fills it.
        if (pHost == nullptr || !pHost->FindSpell(strLabel, kSpell))
        {
            // A team mate's spell shows as its category's picture: its card
            // names the category, with no cost nor cool-down to tell.
            if (std::find(std::begin(CATEGORY_NAMES), std::end(CATEGORY_NAMES), strLabel) != std::end(CATEGORY_NAMES))
                m_sTitle = GetLocalizedText(strLabel);
            // The kind test above has just shown these four windows, so this way out has to hide
            // them again.
            if (m_pWindow != nullptr)
                SetShown({m_pCostText, m_pCooldownText, m_pCostIcon, m_pCooldownIcon}, false);
            break;
        }
        // The title text takes the number of points as a parameter: "2" for an ultimate spell and
        // "1" for the others.
        m_sTitle = GetFormattedLocalizedText(kSpell.m_strName + "_Title",
                                             {{"CompetencePoint", kSpell.m_bUltimate ? "2" : "1"}});
        m_sDescription = GetFormattedLocalizedText(kSpell.m_strName + "_Description", kSpell.m_mapValues);
        // Each name is translated first and then inserted in the translated sentence. The index
        // helpers keep a number outside the tables from reading past them.
        m_sInfo = GetFormattedLocalizedText(
            "FXInfoSup", {{"FXCategory", GetLocalizedText(NameOf(CATEGORY_NAMES, kSpell.m_iCategory))},
                          {"FXLaunchType", GetLocalizedText(NameOf(LAUNCH_TYPE_NAMES, kSpell.m_iLaunchType))},
                          {"FXAffectedTarget", GetLocalizedText(AffectedTargetName(kSpell.m_iAffectedTarget))}});
        // A passive spell leaves both texts empty, and Fill then reserves no value line. Otherwise
        // a mana of 45.7 and a cool-down of 12 give "45" and "12s".
        if (kSpell.m_iLaunchType != SGuiCardSpell::LAUNCH_PASSIVE)
        {
            m_sCost = Integer(kSpell.m_fMana);
            m_sCooldown = Integer(kSpell.m_fCooldown) + "s";
        }
        break;
    }
    case KIND_ENTRY:
    case KIND_CHARACTERISTIC:
        SetImage(m_pIcon, strImage);
        m_sTitle = GetLocalizedText(strLabel + "_Title");
        m_sDescription = GetLocalizedText(strLabel + "_Description");
        break;
    // Goes through the formatting path with no parameters, unlike the two kinds above, which fetch
    // their text directly.
    case KIND_FORMATTED_ENTRY:
        SetImage(m_pIcon, strImage);
        m_sTitle = GetFormattedLocalizedText(strLabel + "_Title", {});
        m_sDescription = GetFormattedLocalizedText(strLabel + "_Description", {});
        break;
    // Both strings are complete labels here, with no suffix added; strImage names the description.
    // The icon is not touched and keeps its last picture.
    case KIND_FREE_TEXTS:
        m_sTitle = GetLocalizedText(strLabel);
        m_sDescription = strImage.empty() ? std::string() : GetLocalizedText(strImage);
        break;
    // A kind not listed leaves the tip armed with empty texts.
    default:
        break;
    }
    // A charm shown earlier on this same object may have left its statistics, and Fill would
    // reserve a row for them.
    m_vfStatDeltas.clear();
}

void CGuiSortToolTip::ShowForWindow(const std::string& strTarget, CEGUI::Window* pOwner, const std::string& strLabel,
                                    const std::string& strImage, std::int32_t iKind)
{
    ShowSpell(GuiData::GetWindow(strTarget), pOwner, strLabel, strImage, iKind);
}

// Takes only the name from the spell. For KIND_SPELL its figures are then looked up again through
// the host, so changes made to the passed spell alone do not show.
void CGuiSortToolTip::ShowForFx(CEGUI::Window* pTarget, CEGUI::Window* pOwner, const SGuiCardSpell* pSpell,
                                const std::string& strImage, std::int32_t iKind)
{
    ShowSpell(pTarget, pOwner, pSpell != nullptr ? pSpell->m_strName : std::string(), strImage, iKind);
}

void CGuiSortToolTip::ShowItem(CEGUI::Window* pTarget, CEGUI::Window* pOwner, SGuiCardItem kItem)
{
    StartShow(pTarget, pOwner);
    SetImage(m_pIcon, kItem.m_strImage);
    if (m_pWindow != nullptr)
        SetShown({m_pCostText, m_pCooldownText, m_pCostIcon, m_pCooldownIcon}, false);
    const bool bCharm = kItem.m_iKind == SGuiCardItem::KIND_CHARM;
    // A charm replaces the list further down, so either way no statistics of the previous item
    // remain.
    if (!bCharm)
        m_vfStatDeltas.clear();
    // An item name from outside that is no label stem names no text of the
    // game's: the card shows it, and the description made of it, as typed.
    if (!IsLabelStem(kItem.m_strName))
    {
        // Bytes are made valid UTF-8 first and the markup is escaped after that, so a tag typed in
        // a name appears as characters and changes no font or colour.
        m_sTitle = Sdk::EscapeGuiMarkup(Sdk::GuiValidUtf8(kItem.m_strName));
        m_sDescription = Sdk::EscapeGuiMarkup(Sdk::GuiValidUtf8(kItem.m_strDescription));
    }
    else
    {
        // Titles of consumables go through the formatter and others do not. The lambda keeps that
        // choice the same for the item's own label and for the "_old" retry.
        const auto title = [&kItem](const std::string& strLabel)
        {
            return kItem.m_iKind == SGuiCardItem::KIND_CONSUMABLE ? GetFormattedLocalizedText(strLabel, {})
                                                                  : GetLocalizedText(strLabel);
        };
        const std::string strTitleLabel = kItem.m_strName + "_Title";
        std::string strTitle = title(strTitleLabel);
        // An old consumable ("PotionVie_old", no longer sold) is named as the
        // one it was.
        const std::size_t uiOld = kItem.m_strName.find(OLD_MARK);
        // The item's own label comes first, so an old consumable that still has a text keeps it.
        // "PotionVie_old" is tried as "PotionVie_old_Title" and, if that is missing, as
        // "PotionVie_Title".
        if (GuiData::IsTextOfMissingLabel(strTitle, strTitleLabel) && uiOld != std::string::npos &&
            kItem.m_iKind == SGuiCardItem::KIND_CONSUMABLE)
        {
            const std::string strCurrentLabel =
                std::string(kItem.m_strName).erase(uiOld, std::strlen(OLD_MARK)) + "_Title";
            // The second title is taken only if its label exists. Otherwise strTitle still holds
            // the missing text, which TextOrFallback recognises by the first label.
            if (const std::string strCurrent = title(strCurrentLabel);
                !GuiData::IsTextOfMissingLabel(strCurrent, strCurrentLabel))
                strTitle = strCurrent;
        }
        // When no text was found, the card shows the item's own name if it has one, and its label
        // stem if not.
        m_sTitle = GuiData::TextOrFallback(strTitle, strTitleLabel,
                                           kItem.m_strOwnName.empty() ? kItem.m_strName : kItem.m_strOwnName);
        m_sDescription = Sdk::GuiValidUtf8(kItem.m_strDescription);
    }
    m_sInfo = GetLocalizedText(NameOf(ITEM_KIND_NAMES, kItem.m_iKind));
    // An item has no mana cost. Fill of this card treats "0" as nothing to show, so only the
    // cool-down can appear.
    m_sCost = "0";
    // The two forms treat fractions differently: with an effect the seconds are rounded, so 2.7
    // gives "3s", while without one they are cut, giving "2s". A result of "0s" is hidden by Fill.
    m_sCooldown = kItem.m_bHasFx ? Sdk::Format("%0.0fs", static_cast<double>(kItem.m_fFxCooldown))
                                 : Integer(kItem.m_fCooldown) + "s";
    if (bCharm)
    {
        // Replaces the old list whole. A non-empty list is what makes Fill reserve a row and
        // PlaceStatistics create windows.
        m_vfStatDeltas.assign(kItem.m_afStatistics.begin(), kItem.m_afStatistics.end());
        m_sDescription +=
            "\n\n" + GetFormattedLocalizedText("RemainingGrigriUse",
                                               {{"RemainingUse", Sdk::Format("%d", kItem.m_iRemainingUses)}});
    }
}

// Works in a fixed order: texts, value line, total height, window size, then placing. The later
// steps divide by the total or start from the row that PlaceValueLine returns.
void CGuiSortToolTip::Fill()
{
    if (!FillTexts())
        return;
    const float fSW = static_cast<float>(m_iScreenWidth);
    const float fSH = static_cast<float>(m_iScreenHeight);
    const CEGUI::Font* pLastFont = FontOf(m_pLastMeasured);
    const CEGUI::Font* pValueFont = FontOf(m_pCostText);
    // Empty stands for a passive spell and "0" for something free; neither is shown, nor is a
    // cool-down of "0s".
    const bool bCost = !m_sCost.empty() && m_sCost != "0";
    const bool bCooldown = !m_sCooldown.empty() && m_sCooldown != "0s";
    if (bCost || bCooldown)
    {
        m_fLineHeight = pValueFont != nullptr ? OneLine(*pValueFont) : 0.0f;
        // The value line is then the lowest one, so its font sizes the statistics row that goes
        // with it.
        pLastFont = pValueFont;
    }
    if (bCost)
        Sdk::SetGuiText(*m_pCostText, m_sCost);
    SetShown({m_pCostText, m_pCostIcon}, bCost);
    if (bCooldown)
        Sdk::SetGuiText(*m_pCooldownText, m_sCooldown);
    SetShown({m_pCooldownText, m_pCooldownIcon}, bCooldown);

    // One row of room is added for the statistics, however many there are, and none when the list
    // is empty.
    const float fRow = m_vfStatDeltas.empty() || pLastFont == nullptr ? 0.0f : OneLine(*pLastFont);
    // The last term is a margin taken from the screen. At a screen height of 1000, texts of 20, 40
    // and 15 with a line of 18 and no statistics give 93 plus 11.6, so 104.6 pixels.
    m_fTotalHeight =
        m_fDescriptionHeight + m_fTitleHeight + m_fInfoHeight + fRow + m_fLineHeight + 2.0f * 0.0058f * fSH;
    // The height is set relative to the target's inner height, the width in pixels. A card of 120
    // pixels on a target of 60 gets a scale of 2.0, and a target without height gives 0 instead of
    // a division by zero.
    const float fTargetHeight = m_pTarget->getUnclippedInnerRect().get().getHeight();
    m_pWindow->setSize(CEGUI::USize(CEGUI::UDim(0.0f, CARD_WIDTH * fSW),
                                    Scale(fTargetHeight > 0.0f ? m_fTotalHeight / fTargetHeight : 0.0f)));
    // The same height once more, this time as a share of the screen.
    m_fHeight = fSH > 0.0f ? m_fTotalHeight / fSH : 0.0f;
    m_fWidth = SPELL_WIDTH;
    PlaceCard();
    const float fPictoY = PlaceValueLine();
    PlaceStatistics(fPictoY, pLastFont != nullptr ? pLastFont->getFontHeight() : 0.0f);
}

// Shows the statistics of a charm, gains and losses on separate rows. Their windows are created on
// first need and found again by name, so no member points to them and OnWindowLost has none to
// clear.
void CGuiSortToolTip::PlaceStatistics(float fRowY, float fFontHeight)
{
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    // getChild throws for a name it does not find, hence the question to isChild first.
    const auto find = [this](const std::string& strName) -> CEGUI::Window*
    { return m_pWindow->isChild(strName) ? m_pWindow->getChild(strName) : nullptr; };
    if (m_vfStatDeltas.empty())
    {
        // The list is empty by now and cannot tell how many windows an earlier charm left, so all
        // possible indices are tried.
        for (int i = 0; i < static_cast<int>(SGuiCardItem::STATISTICS); ++i)
        {
            // Picture and text are created together, so a missing text means the pair was never
            // made.
            if (find(Sdk::Format(STAT_TEXT_NAME, i)) == nullptr)
                continue;
            for (const char* szName : {STAT_IMAGE_NAME, STAT_TEXT_NAME})
                if (CEGUI::Window* pWindow = find(Sdk::Format(szName, i)))
                {
                    m_pWindow->removeChild(pWindow);
                    GuiData::DestroyWindow(pWindow);
                }
        }
        return;
    }
    const CCardLayout kLayout{m_fTotalHeight, static_cast<float>(m_iScreenHeight)};
    const float fSH = static_cast<float>(m_iScreenHeight);
    const float fSize = kLayout.h(0.0142f * fSH);
    // Two running positions, one for the positive row and one for the negative, so each fills from
    // the left without gaps.
    float fXp = 0.023f;
    float fXn = 0.023f;
    const float fYp = fRowY;
    const float fYn = fYp + (fSH > 0.0f ? 4.0f * fFontHeight / fSH : 0.0f);
    for (std::size_t i = 0; i < m_vfStatDeltas.size(); ++i)
    {
        const float fValue = m_vfStatDeltas[i];
        const std::string strImageName = Sdk::Format(STAT_IMAGE_NAME, static_cast<int>(i));
        const std::string strTextName = Sdk::Format(STAT_TEXT_NAME, static_cast<int>(i));
        // A zero statistic takes no place in a row. Its windows, if an earlier charm made them,
        // are hidden and kept for later use.
        if (fValue == 0.0f)
        {
            if (CEGUI::Window* pText = find(strTextName))
            {
                pText->setVisible(false);
                if (CEGUI::Window* pImage = find(strImageName))
                    pImage->setVisible(false);
            }
            continue;
        }
        CEGUI::Window* pImage = find(strImageName);
        if (pImage == nullptr)
        {
            // Created with a fixed name, by which the next call finds it instead of making a
            // second one.
            pImage = windows.createWindow("ThalkLook/StaticImage", strImageName);
            pImage->setProperty("FrameEnabled", "False");
            pImage->setProperty("BackgroundEnabled", "False");
            pImage->setSize(CEGUI::USize(Scale(0.057f), Scale(fSize)));
            m_pWindow->addChild(pImage);
        }
        CEGUI::Window* pText = find(strTextName);
        if (pText == nullptr)
        {
            pText = windows.createWindow("ThalkLook/StaticText", strTextName);
            pText->setProperty("FrameEnabled", "False");
            pText->setProperty("BackgroundEnabled", "False");
            pText->setSize(
                CEGUI::USize(CEGUI::UDim(0.12f, 2.0f * TEXT_INSET_X), CEGUI::UDim(fSize, 2.0f * TEXT_INSET_Y)));
            SetFont(pText, STAT_FONT);
            m_pWindow->addChild(pText);
        }
        // The pair may have been hidden for an earlier charm whose value was zero.
        pImage->setVisible(true);
        pText->setVisible(true);
        // The test covers a list of statistics longer than the list of pictures.
        SetImage(pImage, i < m_vsStatImages.size() ? m_vsStatImages[i] : std::string());
        // Index 4 and 5 are the damage range: shown together at 4.
        if (i == 4 && i + 1 < m_vfStatDeltas.size())
        {
            // Values of 10 and 15 appear as "10/15". Moving the index on keeps the second from
            // being drawn again, and the sign of the first alone picks the row.
            Sdk::SetGuiOutsideText(*pText, Sdk::Format("%0.0f/%0.0f", static_cast<double>(fValue),
                                                       static_cast<double>(m_vfStatDeltas[i + 1])));
            ++i;
        }
        else
            Sdk::SetGuiOutsideText(*pText, Sdk::Format("%0.0f", static_cast<double>(fValue)));
        // A reference, so that the step at the end of the loop advances the row this value was put
        // on. The third positive value starts at 0.023 plus twice 0.15, which is 0.323.
        float& fX = fValue > 0.0f ? fXp : fXn;
        const float fY = fValue > 0.0f ? fYp : fYn;
        pImage->setPosition(CEGUI::UVector2(Scale(fX), Scale(fY)));
        // Starts where the picture, 0.057 wide, ends, moved back by the text inset in the same way
        // as PlaceText does.
        pText->setPosition(CEGUI::UVector2(CEGUI::UDim(fX + 0.057f, -TEXT_INSET_X), CEGUI::UDim(fY, -TEXT_INSET_Y)));
        fX += 0.15f;
    }
}

// ---- The item card ----

CGuiItemToolTip::CGuiItemToolTip() : CGuiCardToolTip("ThalkLook/DynamiqList", false) {}

// Shows any cost or cool-down that is not empty, so a "0" is displayed here, unlike on the spell
// card. There are no statistics, and the row returned by PlaceValueLine goes unused.
void CGuiItemToolTip::Fill()
{
    if (!FillTexts())
        return;
    const float fSH = static_cast<float>(m_iScreenHeight);
    const CEGUI::Font* pValueFont = FontOf(m_pCostText);
    const float fOneLine = pValueFont != nullptr ? OneLine(*pValueFont) : 0.0f;
    if (!m_sCost.empty())
    {
        // Assigned and not added in both branches, as the cost and cool-down share one line.
        m_fLineHeight = fOneLine;
        Sdk::SetGuiText(*m_pCostText, m_sCost);
    }
    SetShown({m_pCostText}, !m_sCost.empty());
    if (!m_sCooldown.empty())
    {
        m_fLineHeight = fOneLine;
        Sdk::SetGuiText(*m_pCooldownText, m_sCooldown);
    }
    SetShown({m_pCooldownText, m_pCooldownIcon}, !m_sCooldown.empty());
    m_fTotalHeight = m_fDescriptionHeight + m_fTitleHeight + m_fInfoHeight + m_fLineHeight + 2.0f * 0.0058f * fSH;
    m_fHeight = fSH > 0.0f ? m_fTotalHeight / fSH : 0.0f;
    // Both dimensions are relative, the height being a share of the screen. They match the
    // measured pixels only under a parent as large as the screen.
    m_pWindow->setSize(CEGUI::USize(Scale(CARD_WIDTH), Scale(m_fHeight)));
    PlaceCard();
    PlaceValueLine();
}

// ---- The hero-inventory tool tip ----

CGuiHeroInventoryToolTip::CGuiHeroInventoryToolTip()
{
    // This tip has a fixed size and no measured texts: Fill computes no heights, and these two
    // values hold from construction on.
    m_fWidth = 0.184f;
    m_fHeight = 0.08f;
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("creating a hero-inventory tool tip",
                  [&]
                  {
                      m_pWindow->setSize(CEGUI::USize(Scale(m_fWidth), Scale(m_fHeight)));
                      m_pFrame = Create("ThalkLook/SoftDialBox");
                      m_pFrame->setPosition(CEGUI::UVector2(Scale(0.0f), Scale(0.0f)));
                      m_pWindow->addChild(m_pFrame);
                      m_pNameText = Create("ThalkLook/StaticText");
                      m_pNameText->setProperty("FrameEnabled", "False");
                      m_pNameText->setProperty("BackgroundEnabled", "False");
                      m_pNameText->setProperty("HorzFormatting", "CentreAligned");
                      Place(m_pNameText, 0.95f, 0.3f, 0.05f, 0.05f);
                      // A placeholder; Show replaces it with the hero's name.
                      Sdk::SetGuiOutsideText(*m_pNameText, "12345678901234");
                      SetFont(m_pNameText, NAME_FONT);
                      m_pFrame->addChild(m_pNameText);
                      // Left edges of the slots as shares of the frame. The position in this array
                      // is the slot number that an entry gives to Show.
                      const float afX[SLOTS] = {0.055f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f};
                      for (std::size_t i = 0; i < SLOTS; ++i)
                      {
                          CEGUI::Window* pSlot = CreateImage("set:TEXTURE_GUI image:NSlotIcon");
                          Place(pSlot, 0.15f, 0.45f, afX[i], 0.45f);
                          // The item picture lies inside the slot's own background and is the
                          // window that is kept. The slot has no member; it belongs to the frame
                          // and goes with it.
                          m_apSlotImages[i] = CreateImage(nullptr);
                          Place(m_apSlotImages[i], 0.95f, 0.95f, 0.05f, 0.05f);
                          CEGUI::Window* pCircle = Create("ThalkLook/WhiteCircle");
                          SetFont(pCircle, "Qlassik_TB-4");
                          Place(pCircle, 0.4f, 0.4f, 0.0f, 0.0f);
                          pCircle->setText("1");
                          // The circle with the count has to stay the first child of the picture,
                          // because Show reaches it by index 0.
                          m_apSlotImages[i]->addChild(pCircle);
                          pSlot->addChild(m_apSlotImages[i]);
                          m_pFrame->addChild(pSlot);
                      }
                  });
}

CGuiHeroInventoryToolTip::~CGuiHeroInventoryToolTip()
{
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("destroying a hero-inventory tool tip",
                  [&]
                  {
                      for (CEGUI::Window*& pImage : m_apSlotImages)
                      {
                          // The parent is the slot, which no member holds, so it is asked from the
                          // picture itself.
                          Detach(pImage != nullptr ? pImage->getParent() : nullptr, pImage);
                          GuiData::DestroyWindow(pImage);
                          pImage = nullptr;
                      }
                  });
    // The name goes before the frame that contains it. A frame destroyed first would take its
    // attached children along and leave the pointer dangling.
    DestroyAll(m_pFrame, {&m_pNameText});
    DestroyAll(m_pWindow, {&m_pFrame});
}

// Forgets the windows without destroying them. The slots and circles need nothing here, as no
// member points to them.
void CGuiHeroInventoryToolTip::OnWindowLost()
{
    m_apSlotImages.fill(nullptr);
    m_pFrame = nullptr;
    m_pNameText = nullptr;
}

// The contents were already written by Show, so only the font is set again, in case it was not
// defined at construction.
void CGuiHeroInventoryToolTip::Fill()
{
    SetFont(m_pNameText, NAME_FONT);
}

// Writes the contents at once and arms the tip last. Entries may come in any order, since each
// names its slot; if two name the same slot, the later one is seen.
void CGuiHeroInventoryToolTip::Show(CEGUI::Window* pTarget, const void* pOwner, const std::string& strHeroName,
                                    const std::array<SEntry, SLOTS>& akEntries)
{
    if (m_pWindow != nullptr)
        Sdk::GuiGuard("showing a hero's inventory",
                      [&]
                      {
                          Sdk::SetGuiOutsideText(*m_pNameText, strHeroName);
                          for (CEGUI::Window* pImage : m_apSlotImages)
                          {
                              // All slots are emptied before the entries are read, so a slot the
                              // new hero does not use keeps neither picture nor count of the hero
                              // before.
                              SetImage(pImage, "");
                              if (pImage->getChildCount() > 0)
                              {
                                  pImage->getChildAtIdx(0)->setText("");
                                  pImage->getChildAtIdx(0)->setVisible(false);
                              }
                          }
                          const CGuiCardHost* pHost = GetGuiCardHost();
                          for (const SEntry& kEntry : akEntries)
                          {
                              // An item id of 0 marks an unused entry. The slot is checked from
                              // both sides, with the sign first because the cast would turn a
                              // negative number into a huge one.
                              if (kEntry.m_iItemId == 0 || kEntry.m_iSlot < 0 ||
                                  static_cast<std::size_t>(kEntry.m_iSlot) >= SLOTS)
                                  continue;
                              // An item the catalogue does not know shows as an empty slot.
                              std::string strImage;
                              // The string is new for each entry, so a failed lookup cannot pass
                              // on the picture of the entry before.
                              if (pHost == nullptr || !pHost->FindItemImage(kEntry.m_iItemId, strImage))
                                  continue;
                              CEGUI::Window* pImage = m_apSlotImages[static_cast<std::size_t>(kEntry.m_iSlot)];
                              SetImage(pImage, strImage);
                              if (pImage->getChildCount() > 0)
                              {
                                  // Brings back the circle hidden by the clearing loop, so only
                                  // slots with a known item show a count.
                                  pImage->getChildAtIdx(0)->setVisible(true);
                                  pImage->getChildAtIdx(0)->setText(Sdk::Format("%d", kEntry.m_iCount));
                              }
                          }
                      });
    // Done even when there is no window to fill, so the target and owner are passed on in either
    // case.
    Arm(pTarget, pOwner);
}
} // namespace Thalk
