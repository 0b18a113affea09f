#include "Thalk/Game/Actors/Gui/Core/ShopAdvert.h"

#include "Sdk/GUI/GuiText.h"

#include <CEGUI/Font.h>
#include <CEGUI/FontGlyph.h>
#include <CEGUI/Image.h>
#include <CEGUI/Window.h>
#include <CEGUI/falagard/WidgetLookManager.h>

#include <algorithm>

namespace Thalk
{
namespace ShopAdvert
{
namespace
{
constexpr std::uint32_t RANDOM_RANGE = 2147483647u;

template <class T> const T& Draw(const std::vector<T>& vItems, const CRandom& random)
{
    return vItems[random() % vItems.size()];
}

// The columns a shown letter keeps from the parent's edges: its glyph's
// smoothed border and its rounding to whole pixels.
constexpr float EDGE_MARGIN = 2.0f;

// Where a character drawn at the pen lies: its glyph's picture, which may
// reach past its advance (the arm of an "f" or an "r", the tail of a "j"),
// or its advance when it draws nothing (a space).
std::pair<float, float> InkSpan(const CEGUI::Font& font, CEGUI::utf32 uiCode, float fPen, float fNext)
{
    const CEGUI::FontGlyph* pGlyph = font.getGlyphData(uiCode);
    const CEGUI::Image* pImage = pGlyph != nullptr ? pGlyph->getImage() : nullptr;
    if (pImage == nullptr || pImage->getRenderedSize().d_width <= 0.0f)
        return {fPen, fNext};
    const float fLeft = fPen + pImage->getRenderedOffset().d_x;
    return {fLeft, fLeft + pImage->getRenderedSize().d_width};
}

// Whether the window is a text box whose text runs on one line from its left.
bool IsLeftAlignedText(const CEGUI::Window& window)
{
    return window.isPropertyPresent("HorzFormatting") && window.getProperty("HorzFormatting") == "LeftAligned";
}

// Where the window's look draws its text, in pixels from its top left
// corner (the whole window when its look does not say).
CEGUI::Rectf TextArea(const CEGUI::Window& window)
{
    const CEGUI::Rectf kWhole(CEGUI::Vector2f(0.0f, 0.0f), window.getPixelSize());
    CEGUI::WidgetLookManager& looks = CEGUI::WidgetLookManager::getSingleton();
    const CEGUI::String& strLook = window.getLookNFeel();
    if (strLook.empty() || !looks.isWidgetLookAvailable(strLook))
        return kWhole;
    const CEGUI::WidgetLookFeel& look = looks.getWidgetLook(strLook);
    const bool bFrame = window.isPropertyPresent("FrameEnabled") && window.getProperty("FrameEnabled") == "true";
    const CEGUI::String strArea = bFrame ? "WithFrameTextRenderArea" : "NoFrameTextRenderArea";
    const auto names = look.getNamedAreaNames(true);
    if (names.find(strArea) == names.end())
        return kWhole;
    return look.getNamedArea(strArea).getArea().getPixelRect(window);
}
} // namespace

bool IsRetired(const Equipable& kItem)
{
    return kItem.name().find("_old") != std::string::npos;
}

SChoice Choose(const std::vector<Equipable>& vWeapons, const std::vector<Equipable>& vCustos,
               const CGroups& vConsumables, const CRandom& random)
{
    SChoice kChoice;
    const std::uint32_t r = random() % RANDOM_RANGE;
    if (!vWeapons.empty() && !vCustos.empty())
        kChoice.eKind = static_cast<EKind>(r % 3 + 1);
    else if (!vWeapons.empty())
        kChoice.eKind = r % 2 == 0 ? WEAPON : CONSUMABLE;
    else if (!vCustos.empty())
        kChoice.eKind = r % 2 == 0 ? CUSTO : CONSUMABLE;
    else
        kChoice.eKind = CONSUMABLE;
    if (kChoice.eKind == WEAPON)
    {
        kChoice.kItem.CopyFrom(Draw(vWeapons, random));
        kChoice.szCaption = "PUB_CUSTO";
        kChoice.iItemKind = 2;
        return kChoice;
    }
    if (kChoice.eKind == CUSTO)
    {
        kChoice.kItem.CopyFrom(Draw(vCustos, random));
        kChoice.szCaption = "PUB_CUSTO";
        kChoice.iItemKind = kChoice.kItem.category() == "Body" ? 4 : 3;
        return kChoice;
    }
    // A group is drawn among those that still sell something, then an
    // unretired entry of it: the draw always ends.
    CGroups vSelling;
    for (const auto& [strCategory, vItems] : vConsumables)
    {
        std::vector<Equipable> vSold;
        for (const Equipable& kItem : vItems)
            if (!IsRetired(kItem))
                vSold.push_back(kItem);
        if (!vSold.empty())
            vSelling.emplace_back(strCategory, std::move(vSold));
    }
    if (vSelling.empty())
        return SChoice();
    kChoice.kItem.CopyFrom(Draw(Draw(vSelling, random).second, random));
    kChoice.szCaption = "PUB_CONSOMMABLE";
    kChoice.iItemKind = 0;
    return kChoice;
}

CScrollingBox::CScrollingBox(CEGUI::Window* pWindow, float fSpeed, float fPause, float fDelay, bool bStartAtOnce,
                             CCycleEnd onCycleEnd)
    : m_pWindow(pWindow), m_fSpeed(fSpeed), m_fPause(fPause), m_fPauseTimer(fPause), m_fDelay(fDelay),
      m_fDelayTimer(bStartAtOnce ? 0.0f : fDelay), m_onCycleEnd(std::move(onCycleEnd))
{
    if (m_pWindow == nullptr)
        return;
    const CEGUI::UDim kX = m_pWindow->getXPosition();
    const CEGUI::Window* pParent = m_pWindow->getParent();
    m_fRest = kX.d_scale == 0.0f || pParent == nullptr ? kX.d_offset : kX.d_scale * pParent->getPixelSize().d_width;
    m_fPosition = m_fRest + Width();
    Place();
    m_pWindow->setVisible(false);
}

float CScrollingBox::Width() const
{
    return m_pWindow != nullptr ? m_pWindow->getPixelSize().d_width : 0.0f;
}

void CScrollingBox::Place()
{
    const float fShift = ShowWholeCharacters();
    m_pWindow->setXPosition(CEGUI::UDim(0.0f, m_fPosition + fShift));
}

float CScrollingBox::ShowWholeCharacters()
{
    // A text given since the last cut (the next item's) is the whole text.
    const CEGUI::String& strNow = m_pWindow->getText();
    if (!m_bCut || strNow != m_strCut)
    {
        m_strText = strNow;
        m_bCut = false;
    }
    const CEGUI::Window* pParent = m_pWindow->getParent();
    const CEGUI::Font* pFont = m_pWindow->getFont();
    // A text drawn with its markup is left whole: a cut could break a marker.
    const bool bMarkedUp =
        m_pWindow->isTextParsingEnabled() && Sdk::GetGuiShownText(m_strText.c_str()) != std::string(m_strText.c_str());
    if (pParent == nullptr || pFont == nullptr || m_strText.empty() || bMarkedUp || !IsLeftAlignedText(*m_pWindow))
    {
        ShowFullText();
        return 0.0f;
    }
    // Each character where the whole text would draw it in the parent; it
    // shows when its pixels lie whole inside the parent and inside the box's
    // own text area, which clips it too.
    const CEGUI::Rectf kArea = TextArea(*m_pWindow);
    const float fStart = m_fPosition + kArea.left();
    const float fLeft = EDGE_MARGIN;
    const float fRight = std::min(pParent->getPixelSize().d_width, m_fPosition + kArea.right()) - EDGE_MARGIN;
    const std::size_t uiCount = m_strText.length();
    std::size_t uiFirst = uiCount;
    std::size_t uiEnd = 0;
    float fFirst = fStart;
    float fPen = fStart;
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        const float fNext = fPen + pFont->getTextAdvance(m_strText.substr(i, 1));
        const auto [fInkLeft, fInkRight] = InkSpan(*pFont, m_strText[i], fPen, fNext);
        if (fInkLeft >= fLeft && fInkRight <= fRight)
        {
            if (uiFirst == uiCount)
            {
                uiFirst = i;
                fFirst = fPen;
            }
            uiEnd = i + 1;
        }
        fPen = fNext;
    }
    if (uiFirst == 0 && uiEnd == uiCount)
    {
        ShowFullText();
        return 0.0f;
    }
    const CEGUI::String strCut = uiFirst < uiEnd ? m_strText.substr(uiFirst, uiEnd - uiFirst) : CEGUI::String();
    if (!m_bCut || strCut != m_strCut)
    {
        m_strCut = strCut;
        m_bCut = true;
        m_pWindow->setText(m_strCut);
    }
    return fFirst - fStart;
}

void CScrollingBox::ShowFullText()
{
    if (!m_bCut)
        return;
    m_bCut = false;
    m_pWindow->setText(m_strText);
}

void CScrollingBox::Update(std::int32_t iDtMs)
{
    if (m_pWindow == nullptr)
        return;
    const float fDt = static_cast<float>(iDtMs) * 0.001f;
    const float fStep = m_fSpeed * fDt;
    const float fWidth = Width();
    if (m_fPosition >= m_fRest + fWidth)
    {
        if (m_fDelayTimer > 0.0f)
        {
            m_fDelayTimer -= fDt;
            return;
        }
        m_fPosition -= fStep;
        m_fDelayTimer = m_fDelay;
        m_pWindow->setVisible(true);
    }
    else if (m_fPosition > m_fRest)
        m_fPosition = std::max(m_fRest, m_fPosition - fStep);
    else if (m_fPosition == m_fRest)
    {
        if (m_fPauseTimer > 0.0f)
        {
            m_fPauseTimer -= fDt;
            return;
        }
        m_fPosition -= fStep;
        m_fPauseTimer = m_fPause;
    }
    else
    {
        m_fPosition -= fStep;
        if (m_fPosition < m_fRest - fWidth)
        {
            Restart();
            return;
        }
    }
    Place();
}

void CScrollingBox::Restart()
{
    if (m_pWindow == nullptr)
        return;
    m_fPosition = m_fRest + Width();
    Place();
    m_pWindow->setVisible(false);
    if (m_onCycleEnd)
        m_onCycleEnd();
}

void CScrollingBox::PutBack()
{
    if (m_pWindow == nullptr)
        return;
    ShowFullText();
    m_pWindow->setXPosition(CEGUI::UDim(0.0f, m_fRest));
}
} // namespace ShopAdvert
} // namespace Thalk
