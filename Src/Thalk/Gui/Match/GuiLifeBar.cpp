/*
 * Draws the life bars that float over characters, with a name plate above them. Update drives a
 * bar: it shows the container, then sets the row widths from the maximum life, the position, and
 * last the progress and colour from the life ratio. The name plate is filled separately, through
 * Fill. The sums sit in static functions such as GetWidths, GetFill and StackPlates, which touch
 * no window; the other methods write their results to CEGUI. Both classes remember what they last
 * showed, so repeated values cost little. The plate's windows hang under the bar's container, so
 * the plate has to be released first.
 */
#include "Thalk/Gui/Match/GuiLifeBar.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/Character/Cases/CaseActor.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Thalk
{
namespace
{
// A UDim is a share of the parent plus a number of pixels. The share is 0 here, so the value does
// not scale with the parent.
CEGUI::UVector2 Pixels(float fX, float fY)
{
    return CEGUI::UVector2(CEGUI::UDim(0, fX), CEGUI::UDim(0, fY));
}

CEGUI::USize PixelSize(float fW, float fH)
{
    return CEGUI::USize(CEGUI::UDim(0, fW), CEGUI::UDim(0, fH));
}

// Builds a bare picture. Mouse pass-through lets clicks reach what lies beneath, and turning
// clipping off lets a piece show outside its parent's area, as the plate does above its bar.
CEGUI::Window* MakeImage(const std::string& strName, CEGUI::Window* pParent)
{
    CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", strName);
    pWindow->setProperty("FrameEnabled", "false");
    pWindow->setProperty("BackgroundEnabled", "false");
    pWindow->setClippedByParent(false);
    pWindow->setMousePassThroughEnabled(true);
    pParent->addChild(pWindow);
    return pWindow;
}
} // namespace

// Heroes go by team alone: 1 is blue, 2 is red, anything else takes the enemy banner. Other
// characters go by kind. A treasure also brings a fixed label that Fill shows instead of the
// character's name: team 0 or 3 gives "NeutralTreasure" on the friend banner. A kind not listed
// here gets m_bShown false, and Fill then hides the plate.
CGuiNameIndicator::CBanner CGuiNameIndicator::GetBanner(std::int32_t iKind, std::int32_t iTeam, bool bHero)
{
    CBanner kBanner;
    if (bHero)
        kBanner.m_strWord = iTeam == 1 ? "BlueTeamName" : iTeam == 2 ? "RedTeamName" : "EnnemyName";
    else if (iKind == KIND_CASE)
        kBanner.m_strWord = "friendName";
    else if (iKind == KIND_MONSTER || iKind == KIND_MONSTER_PATROL || iKind == KIND_MIDDLE_BOSS || iKind == KIND_BOSS)
        kBanner.m_strWord = "EnnemyName";
    else if (iKind == KIND_TREASURE)
    {
        if (iTeam == 0 || iTeam == 3)
            kBanner = {"friendName", "NeutralTreasure", true};
        else if (iTeam == 1)
            kBanner = {"BlueTeamName", "BlueTreasure", true};
        else if (iTeam == 2)
            kBanner = {"RedTeamName", "RedTreasure", true};
    }
    else
        kBanner.m_bShown = false;
    return kBanner;
}

// m_bCreated takes the result of GuiGuard. Without a parent it stays false, and Fill, SetVisible
// and Release then return at once, so a plate without windows can be called like any other.
CGuiNameIndicator::CGuiNameIndicator(CEGUI::Window* pParent, std::uint32_t uiNumber)
{
    if (pParent == nullptr)
        return;
    const std::string strName = "NameIndic_" + std::to_string(uiNumber);
    m_bCreated =
        Sdk::GuiGuard("creating a name plate",
                      [&]
                      {
                          m_pFrame = MakeImage(strName + "_img", pParent);
                          // Counted from the parent's top edge, so -21 lifts the plate above the
                          // bar. The centring keeps it in the middle whatever width Size gives it
                          // later.
                          m_pFrame->setPosition(Pixels(0, -21));
                          m_pFrame->setHorizontalAlignment(CEGUI::HA_CENTRE);
                          m_pBegin = MakeImage(strName + "_img_begin", m_pFrame);
                          m_pMiddle = MakeImage(strName + "_img_middle", m_pFrame);
                          m_pEnd = MakeImage(strName + "_img_end", m_pFrame);
                          m_pText = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticText", strName);
                          m_pText->setClippedByParent(false);
                          m_pText->setProperty("FrameEnabled", "false");
                          m_pText->setProperty("BackgroundEnabled", "false");
                          m_pText->setMousePassThroughEnabled(true);
                          m_pText->setSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
                          // CEGUI throws on an undefined font. Without Arial-8 the text keeps the
                          // font it has, and Fill measures with that one.
                          if (CEGUI::FontManager::getSingleton().isDefined("Arial-8"))
                              m_pText->setProperty("Font", "Arial-8");
                          m_pText->setProperty("VertFormatting", "CentreAligned");
                          m_pText->setProperty("HorzFormatting", "CentreAligned");
                          m_pFrame->addChild(m_pText);
                      });
}

// Keeps the word for the comparison in Fill. One word names three pictures by prefix:
// "RedTeamName" gives Begin_RedTeamName, Middle_RedTeamName and End_RedTeamName.
void CGuiNameIndicator::SetImages(const std::string& strWord)
{
    m_strWord = strWord;
    Sdk::GuiGuard("setting a name banner",
                  [&]
                  {
                      m_pBegin->setProperty("Image", "Marrak/Begin_" + strWord);
                      m_pMiddle->setProperty("Image", "Marrak/Middle_" + strWord);
                      m_pEnd->setProperty("Image", "Marrak/End_" + strWord);
                  });
}

// Lays the three pieces side by side with a small overlap, so no gap shows between them. With a
// font height of 12 and a text of 50 pixels the frame is 78 by 14, the left piece covers 0 to 14,
// the middle 13 to 65 and the right one 63 to 77.
void CGuiNameIndicator::Size(float fh, float fW)
{
    Sdk::GuiGuard("sizing a name plate",
                  [&]
                  {
                      m_pFrame->setSize(PixelSize(2 * fh + 4 + fW, fh + 2));
                      m_pBegin->setSize(PixelSize(fh + 2, fh + 2));
                      m_pBegin->setPosition(Pixels(0, 0));
                      m_pMiddle->setSize(PixelSize(fW + 2, fh + 2));
                      m_pMiddle->setPosition(Pixels(fh + 1, 0));
                      m_pEnd->setSize(PixelSize(fh + 2, fh + 2));
                      m_pEnd->setPosition(Pixels(fW + fh + 1, 0));
                  });
}

// Works out banner and text, compares them with what the plate shows already, and goes on to cut,
// measure and resize only when something differs. The plate ends up visible unless the character's
// kind has no banner.
void CGuiNameIndicator::Fill(const CCharacter& kCharacter)
{
    if (!m_bCreated)
        return;
    const CHero* pHero = Sdk::DynamicCast<const CHero>(&kCharacter);
    const CBanner kBanner = GetBanner(kCharacter.GetKind(), kCharacter.GetTeam(), pHero != nullptr);
    if (!kBanner.m_bShown)
    {
        SetVisible(false);
        return;
    }
    std::string strShown;
    bool bWhite = false;
    if (pHero != nullptr)
    {
        strShown = pHero->GetLogin() + " - " + pHero->GetCharacterName();
        bWhite = true;
    }
    else
    {
        // The banner's own label wins; failing that a CaseActor gives its case name and other
        // characters their name. The result is used as a key for the localized text, unlike a
        // hero's name, which is shown as it is.
        std::string strLabel = kBanner.m_strLabel;
        if (strLabel.empty())
        {
            const auto* pCase = Sdk::DynamicCast<const CaseActor>(&kCharacter);
            strLabel = pCase != nullptr ? pCase->GetCaseName() : kCharacter.GetName();
        }
        strShown = CGuiToolTip::GetLocalizedText(strLabel);
    }
    // Names from outside show as typed: only the HUD's own colour acts.
    auto mark = [bWhite](const std::string& strPlain)
    {
        const std::string strEscaped = Sdk::EscapeGuiMarkup(strPlain);
        return bWhite ? "#color#FFFFFFFF" + strEscaped + "#/color#" : strEscaped;
    };
    // The key is made from the uncut text, so an unchanged name is recognised without measuring it
    // in the font. The monster flag is compared too because it shifts the text without changing
    // it.
    const std::string strKey = mark(strShown);
    const bool bMonsterText = pHero == nullptr && kCharacter.IsMonster();
    if (kBanner.m_strWord == m_strWord && strKey == m_strMarked && bMonsterText == m_bMonsterText)
    {
        SetVisible(true);
        return;
    }
    m_strMarked = strKey;
    m_bMonsterText = bMonsterText;
    SetImages(kBanner.m_strWord);
    const CEGUI::Font* pFont = m_pText->getFont();
    // The cut is made on the plain text and the markup is added afterwards. Cutting the marked
    // text could split an escape or lose the closing colour tag.
    const std::string strMarked = pFont != nullptr ? mark(FitText(*pFont, strShown, MAX_TEXT_PIXELS)) : strKey;
    GuiData::SetText(m_pText, strMarked);
    // Whole pixels keep the banner pieces aligned. Without a font the banner falls back to a
    // height of 12 and no room for text.
    const float fh = pFont != nullptr ? std::floor(pFont->getFontHeight()) : 12.0f;
    const float fW = pFont != nullptr ? std::ceil(Sdk::GetGuiTextExtent(*pFont, strMarked)) : 0.0f;
    Size(fh, fW);
    Sdk::GuiGuard("placing a name",
                  [&]
                  {
                      m_pText->setPosition(Pixels(bMonsterText ? 5.0f : 0.0f, 0));
                      m_pText->setAlwaysOnTop(true);
                  });
    SetVisible(true);
}

std::string CGuiNameIndicator::FitText(const CEGUI::Font& kFont, const std::string& strPlain, float fMaxPixels)
{
    return GuiData::FitTextToWidth(kFont, strPlain, fMaxPixels);
}

void CGuiNameIndicator::SetVisible(bool bVisible)
{
    if (!m_bCreated)
        return;
    Sdk::GuiGuard("showing a name plate",
                  [&]
                  {
                      m_pText->setVisible(bVisible);
                      m_pFrame->setVisible(bVisible);
                  });
}

// The frame goes last because it is the parent of the other four: destroying it first would take
// them along and leave their pointers dangling. A second call does nothing, so the destructor may
// follow an explicit release.
void CGuiNameIndicator::Release()
{
    if (!m_bCreated)
        return;
    for (CEGUI::Window** ppWindow : {&m_pText, &m_pBegin, &m_pMiddle, &m_pEnd, &m_pFrame})
    {
        if (*ppWindow != nullptr)
            GuiData::DestroyWindow(*ppWindow);
        *ppWindow = nullptr;
    }
    m_bCreated = false;
}

// The second row is the base row and fills up first. A maximum of 120 gives it 0.5 and leaves the
// first row at its previous width; 360 gives the second 1 and the first (360 - 240) / 240 = 0.5;
// from 480 on both are full. A maximum that is zero, negative, NaN or infinite leaves m_bChanged
// false, which tells SetWidths to keep what is there.
CGuiLifeBar::CWidths CGuiLifeBar::GetWidths(float fMaxLife, float fPreviousOne)
{
    CWidths kWidths;
    kWidths.m_fOne = fPreviousOne;
    // The negated comparison also catches NaN, for which a plain "<= 0" would be false.
    if (!(fMaxLife > 0.0f) || !std::isfinite(fMaxLife))
        return kWidths;
    kWidths.m_bChanged = true;
    if (std::ceil(fMaxLife / LIFE_PER_ROW) != 1.0f)
    {
        kWidths.m_fOne = std::min(1.0f, (fMaxLife - LIFE_PER_ROW) / LIFE_PER_ROW);
        kWidths.m_fTwo = 1.0f;
    }
    else
        kWidths.m_fTwo = fMaxLife / LIFE_PER_ROW;
    return kWidths;
}

// Splits the current life over the rows. With a maximum of 360, a ratio of 0.9 is 324 life: the
// second row is full and the first stands at 84 / 120 = 0.7. A ratio of 0.5 is 180 life: the first
// row is hidden and the second stands at 180 / 240 = 0.75. Below one row the divisor is the
// maximum itself, so 60 of 120 life is half a bar.
CGuiLifeBar::CFill CGuiLifeBar::GetFill(float fRatio, float fMaxLife)
{
    CFill kFill;
    if (!(fMaxLife > 0.0f) || !std::isfinite(fMaxLife) || !std::isfinite(fRatio))
        return kFill;
    kFill.m_bShown = true;
    const float fLife = fMaxLife * fRatio;
    if (fLife > LIFE_PER_ROW)
    {
        kFill.m_bOneShown = true;
        kFill.m_fOne = (fLife - LIFE_PER_ROW) / (fMaxLife - LIFE_PER_ROW);
        kFill.m_fTwo = 1.0f;
    }
    else
        kFill.m_fTwo = fLife / std::min(fMaxLife, LIFE_PER_ROW);
    // Ratios outside 0 to 1 end here. A ratio of 1.1 on a maximum of 240 divides by zero above,
    // and the clamp turns that infinity into 1.
    kFill.m_fOne = std::clamp(kFill.m_fOne, 0.0f, 1.0f);
    kFill.m_fTwo = std::clamp(kFill.m_fTwo, 0.0f, 1.0f);
    return kFill;
}

// Above the indicator the colour is fixed. At or below it, red falls and green rises as life nears
// COLOUR_LIFE: with the default arguments a life of 25 gives red 125, green 80 and blue 0, so
// "FF7d5000", and a life of 0 gives "FFfa0000".
std::string CGuiLifeBar::GetColour(float fLife, float fLowLifeIndicator, float fFullRed, float fFullGreen)
{
    if (!(fLowLifeIndicator >= fLife))
        return NORMAL_COLOUR;
    // The value is clamped as a float first, because converting a float that does not fit an int
    // is undefined.
    auto component = [](float fValue)
    { return std::clamp(static_cast<int>(std::clamp(fValue, -1.0f, 256.0f)), 0, 255); };
    char szColour[16];
    std::snprintf(szColour, sizeof(szColour), "FF%02x%02x%02x", component(fFullRed - fFullRed * fLife / COLOUR_LIFE),
                  component(fFullGreen * fLife / COLOUR_LIFE), component(fLife / COLOUR_LIFE));
    return szColour;
}

// Builds the container hidden, with row "One" above row "Two", and hooks it to the root last, when
// it is complete. Update shows it. The positions given to the rows here hold until SetWidths
// places them in pixels.
CGuiLifeBar::CGuiLifeBar(CEGUI::Window* pRoot, std::uint32_t uiNumber)
{
    if (pRoot == nullptr)
        return;
    const std::string strName = "BarLife" + std::to_string(uiNumber);
    Sdk::GuiGuard(
        "creating a life bar",
        [&]
        {
            CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
            m_pContainer = windows.createWindow("ThalkLook/StaticImage", strName);
            m_pContainer->setProperty("FrameEnabled", "false");
            m_pContainer->setProperty("BackgroundEnabled", "false");
            m_pContainer->setMousePassThroughEnabled(true);
            m_pContainer->setSize(CEGUI::USize(CEGUI::UDim(WIDTH, 0), CEGUI::UDim(HEIGHT, 0)));
            m_pContainer->setClippedByParent(false);
            m_pContainer->setVisible(false);
            for (std::size_t i = 0; i < m_apBars.size(); ++i)
            {
                // The cast is unchecked: the scheme has to map ThalkLook/BarLife to a ProgressBar.
                m_apBars[i] =
                    static_cast<CEGUI::ProgressBar*>(windows.createWindow("ThalkLook/BarLife", i == 0 ? "One" : "Two"));
                m_apBars[i]->setSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(0.5f, 0)));
                m_apBars[i]->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(i == 0 ? 0.0f : 0.48f, 0)));
                m_apBars[i]->setClippedByParent(false);
                m_apBars[i]->setMousePassThroughEnabled(true);
                m_pContainer->addChild(m_apBars[i]);
            }
            pRoot->addChild(m_pContainer);
        });
    // When no container could be made the pointer is null, and the plate stays an empty one.
    m_pPlate = std::make_unique<CGuiNameIndicator>(m_pContainer, uiNumber);
}

CGuiLifeBar::~CGuiLifeBar()
{
    // The plate's windows are children of the container. Destroying the container first would take
    // them along, and the plate would then release windows that are gone.
    m_pPlate.reset();
    if (m_pContainer != nullptr)
        GuiData::DestroyWindow(m_pContainer);
}

void CGuiLifeBar::Hide()
{
    if (m_pContainer != nullptr && m_pContainer->isVisible())
        Sdk::GuiGuard("hiding a life bar", [&] { m_pContainer->setVisible(false); });
}

// Runs its work only when the maximum differs from the last one applied. An unusable maximum is
// not remembered, so the rows keep their widths.
void CGuiLifeBar::SetWidths(float fMaxLife)
{
    if (m_apBars[0] == nullptr)
        return;
    if (fMaxLife == m_fShownMax)
        return;
    // The first row's present width is handed in because GetWidths returns it unchanged when one
    // row is enough.
    const CWidths kWidths = GetWidths(fMaxLife, m_apBars[0]->getWidth().d_scale);
    if (!kWidths.m_bChanged)
        return;
    m_fShownMax = fMaxLife;
    const float fPixels = m_pContainer->getPixelSize().d_width;
    // Keeps a tiny row visible: in a container 100 pixels wide, 0.005 would be half a pixel and
    // becomes 0.01. A container without width skips this, which also avoids dividing by zero.
    auto atLeastAPixel = [fPixels](float fWidth)
    { return fPixels > 0.0f && fWidth * fPixels < 1.0f ? 1.0f / fPixels : fWidth; };
    const float afWidths[2] = {atLeastAPixel(kWidths.m_fOne), atLeastAPixel(kWidths.m_fTwo)};
    const float afY[2] = {14.0f, 5.0f};
    for (std::size_t i = 0; i < m_apBars.size(); ++i)
    {
        m_apBars[i]->setSize(CEGUI::USize(CEGUI::UDim(afWidths[i], 0), CEGUI::UDim(0.5f, 0)));
        // Centres the row in the container: a width of 0.5 starts at 0.25.
        m_apBars[i]->setPosition(CEGUI::UVector2(CEGUI::UDim((1.0f - afWidths[i]) / 2.0f, 0), CEGUI::UDim(0, afY[i])));
    }
}

// Expects both rows to exist; Update checks that the first does. Progress and colour are written
// only when they differ from what is shown, and the colour goes to both rows, so they match when
// the first one reappears.
void CGuiLifeBar::SetFill(float fRatio, float fMaxLife, float fLowLifeIndicator)
{
    const CFill kFill = GetFill(fRatio, fMaxLife);
    if (!kFill.m_bShown)
    {
        m_apBars[0]->setVisible(false);
        m_apBars[1]->setVisible(false);
        return;
    }
    m_apBars[0]->setVisible(kFill.m_bOneShown);
    m_apBars[1]->setVisible(true);
    if (m_apBars[0]->getProgress() != kFill.m_fOne)
        m_apBars[0]->setProgress(kFill.m_fOne);
    if (m_apBars[1]->getProgress() != kFill.m_fTwo)
        m_apBars[1]->setProgress(kFill.m_fTwo);
    const std::string strColour = GetColour(fMaxLife * fRatio, fLowLifeIndicator);
    if (strColour == m_strColour)
        return;
    m_strColour = strColour;
    for (CEGUI::ProgressBar* pBar : m_apBars)
        pBar->setProperty("FriendlyColor", strColour);
}

// Sorts indexes rather than boxes, so the caller's vector keeps its order. The sort is stable: of
// two boxes at the same height, the one earlier in the vector stays put.
void CGuiLifeBar::StackPlates(std::vector<CPlateBox>& vBoxes)
{
    std::vector<std::size_t> vOrder(vBoxes.size());
    for (std::size_t i = 0; i < vOrder.size(); ++i)
        vOrder[i] = i;
    std::stable_sort(vOrder.begin(), vOrder.end(),
                     [&vBoxes](std::size_t a, std::size_t b) { return vBoxes[a].m_fY > vBoxes[b].m_fY; });
    // Strict comparisons: boxes that merely touch do not overlap, so a box set right on top of
    // another counts as clear of it.
    auto overlap = [](const CPlateBox& a, const CPlateBox& b)
    {
        return a.m_fX < b.m_fX + b.m_fWidth && b.m_fX < a.m_fX + a.m_fWidth && a.m_fY < b.m_fY + b.m_fHeight &&
               b.m_fY < a.m_fY + a.m_fHeight;
    };
    // The boxes before k in the order are settled and do not move again. With heights of 0.02 and
    // tops at 0.50, 0.49 and 0.485 in one column, the second goes to 0.48; the third first goes to
    // 0.48, hits the second there, and ends at 0.46.
    for (std::size_t k = 1; k < vOrder.size(); ++k)
    {
        CPlateBox& kBox = vBoxes[vOrder[k]];
        // Each move goes above one kept box, so k moves settle it.
        for (std::size_t uiMoves = 0; uiMoves < k; ++uiMoves)
        {
            const CPlateBox* pHit = nullptr;
            for (std::size_t j = 0; j < k && pHit == nullptr; ++j)
                if (overlap(kBox, vBoxes[vOrder[j]]))
                    pHit = &vBoxes[vOrder[j]];
            if (pHit == nullptr)
                break;
            kBox.m_fY = pHit->m_fY - kBox.m_fHeight;
        }
    }
}

// The position is a share of the parent, not pixels. Position and visibility are compared before
// they are written, so a bar that stands still causes no new layout in CEGUI.
void CGuiLifeBar::Update(float fMaxLife, float fRatio, float fX, float fY, float fLowLifeIndicator)
{
    if (m_pContainer == nullptr || m_apBars[0] == nullptr)
        return;
    Sdk::GuiGuard("placing a life bar",
                  [&]
                  {
                      if (!m_pContainer->isVisible())
                          m_pContainer->setVisible(true);
                      SetWidths(fMaxLife);
                      const CEGUI::UVector2 kAt(CEGUI::UDim(fX, 0), CEGUI::UDim(fY, 0));
                      if (m_pContainer->getPosition() != kAt)
                          m_pContainer->setPosition(kAt);
                      SetFill(fRatio, fMaxLife, fLowLifeIndicator);
                  });
}
} // namespace Thalk
