/*
 * Shows short floating markers over characters and recycles their windows. Describe turns the raw
 * arguments into a look, the constructor builds one or two windows from it, and Update places them
 * each frame until it reports the end. The windows come from a pool when one is given and return
 * to it in the marker's destructor. The marker holds a plain pointer to that pool, so the pool
 * must outlive its markers.
 */
#include "Thalk/Gui/Match/GuiDamage.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace Thalk
{
namespace
{
const char* COLOUR_GOLD = "FFffc615";
const char* COLOUR_MAGENTA = "FFac00cb";
const char* COLOUR_RED = "FFe50100";
const char* COLOUR_GREEN = "FF27eb01";
const char* COLOUR_WHITE = "FFffffff";

// Drops the sign and the fraction, so -12.9 gives "12"; the callers add their own sign. The cap
// keeps the conversion to an integer in range, and NaN also ends at the cap because its comparison
// is false.
std::string WholePart(float fValue)
{
    const float fAbs = std::fabs(fValue);
    return std::to_string(static_cast<long long>(fAbs < 2.0e9f ? fAbs : 2.0e9f));
}

// The property takes one colour per corner; the same one four times gives a flat colour.
std::string ColourRect(const std::string& strColour)
{
    return "tl:" + strColour + " tr:" + strColour + " bl:" + strColour + " br:" + strColour;
}

// Which free list a pooled window goes back to.
constexpr const char* IMAGE_MARK = "DamagePicture";

std::string MainName(std::uint32_t uiId)
{
    return "CGuiDamage" + std::to_string(uiId);
}
} // namespace

// The sign of the value picks the case: zero and above is a loss, below zero a gain. With
// COLOUR_LIFE, KIND_NORMAL and SOURCE_NONE, 25 gives a red "-25" and -10 a green "+10". A colour
// kind that no branch handles keeps the default white.
CGuiDamage::CLook CGuiDamage::Describe(std::int32_t iColourKind, float fValue, std::int32_t iKind, std::int32_t iSource)
{
    CLook kLook;
    // A fumble is settled before the value is looked at, so its number and colour never matter.
    if (iKind == KIND_FUMBLE)
    {
        kLook.m_bFumble = true;
        return kLook;
    }
    const std::string strWhole = WholePart(fValue);
    if (fValue >= 0.0f)
    {
        if (iKind == KIND_GOLD_LOSS)
        {
            kLook.m_strColour = COLOUR_GOLD;
            kLook.m_strText = "-" + strWhole;
        }
        else if (iSource == SOURCE_ELIXIR_CLASSIC || iSource == SOURCE_ELIXIR_DELUXE)
        {
            static const char* const aszColours[] = {"FFffff00", COLOUR_MAGENTA, COLOUR_GREEN};
            // The table covers kinds 0 to 2 only; the test keeps COLOUR_LOVE, which is 3, from
            // reading past its end.
            if (iColourKind >= 0 && iColourKind <= 2)
                kLook.m_strColour = aszColours[iColourKind];
            // The label takes the place of the number, so the value itself is not shown.
            kLook.m_strText =
                CGuiToolTip::GetLocalizedText(iSource == SOURCE_ELIXIR_CLASSIC ? "ELIXIR_CLASSIC" : "ELIXIR_DELUXE");
            kLook.m_strFont = "Qlassik_TB-6-Border";
        }
        else
        {
            if (iColourKind == COLOUR_MANA)
                kLook.m_strColour = COLOUR_MAGENTA;
            else if (iColourKind == COLOUR_LIFE)
                kLook.m_strColour = COLOUR_RED;
            else if (iColourKind == COLOUR_LOVE)
                kLook.m_strColour = COLOUR_WHITE;
            // Love carries no sign; the heart tells the direction instead, HeartTeam1 here and
            // HeartTeam2 for negative values further down.
            if (iColourKind == COLOUR_LOVE)
            {
                kLook.m_strText = strWhole;
                kLook.m_strHeart = "HeartTeam1";
            }
            else
                kLook.m_strText = "-" + strWhole;
        }
        return kLook;
    }
    if (iColourKind == COLOUR_MANA)
        kLook.m_strColour = COLOUR_MAGENTA;
    else if (iColourKind == COLOUR_LIFE)
        kLook.m_strColour = COLOUR_GREEN;
    else if (iColourKind == COLOUR_LOVE)
        kLook.m_strColour = COLOUR_WHITE;
    kLook.m_strText = iColourKind == COLOUR_LOVE ? strWhole : "+" + strWhole;
    // A gain with a source gets a second line: the two potions name their label, and any other
    // source repeats the number's text there. A heart is set only without a source, so a look
    // never has both a heart and a second line.
    if (iSource != SOURCE_NONE)
    {
        if (iSource == SOURCE_POTION_CLASSIC)
            kLook.m_strSecondLabel = "POTION_CLASSIC";
        else if (iSource == SOURCE_POTION_DELUXE)
            kLook.m_strSecondLabel = "POTION_DELUXE";
        else
            kLook.m_bSecondIsText = true;
    }
    else if (iColourKind == COLOUR_LOVE)
        kLook.m_strHeart = "HeartTeam2";
    return kLook;
}

// Destroys only the windows lying free; those still held by a marker are not in these lists.
CGuiDamageWindows::~CGuiDamageWindows()
{
    for (std::vector<CEGUI::Window*>* pvpFree : {&m_vpFreeTexts, &m_vpFreeImages})
    {
        for (CEGUI::Window* pWindow : *pvpFree)
            GuiData::DestroyWindow(pWindow);
        pvpFree->clear();
    }
}

// Texts and pictures have separate lists because a window's type is fixed when it is created. A
// reused window keeps its old name and parent, so the root and the name passed in matter only for
// a new one. It also keeps its old text, font and size, which the caller must set again.
CEGUI::Window* CGuiDamageWindows::Take(bool bImage, CEGUI::Window& kRoot, const std::string& strName)
{
    std::vector<CEGUI::Window*>& vpFree = bImage ? m_vpFreeImages : m_vpFreeTexts;
    if (!vpFree.empty())
    {
        CEGUI::Window* pWindow = vpFree.back();
        vpFree.pop_back();
        return pWindow;
    }
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a damage marker",
                  [&]
                  {
                      pWindow = CEGUI::WindowManager::getSingleton().createWindow(
                          bImage ? "ThalkLook/StaticImage" : "ThalkLook/StaticText", strName);
                      // Give reads this mark to find the right list, so callers need not say which
                      // type they return.
                      pWindow->setUserString(IMAGE_MARK, bImage ? "true" : "false");
                      pWindow->setProperty("FrameEnabled", "false");
                      pWindow->setProperty("BackgroundEnabled", "false");
                      pWindow->setMousePassThroughEnabled(true);
                      pWindow->setVisible(false);
                      kRoot.addChild(pWindow);
                  });
    m_uiMade += pWindow != nullptr ? 1 : 0;
    return pWindow;
}

// Hides the window before storing it, which is what lets Take hand out a reused window hidden.
void CGuiDamageWindows::Give(CEGUI::Window* pWindow)
{
    if (pWindow == nullptr)
        return;
    bool bImage = false;
    Sdk::GuiGuard("putting a damage marker away",
                  [&]
                  {
                      pWindow->setVisible(false);
                      bImage = pWindow->getUserString(IMAGE_MARK) == "true";
                  });
    (bImage ? m_vpFreeImages : m_vpFreeTexts).push_back(pWindow);
}

// The position and height are copied at the start, so the marker can finish its rise even when the
// character is gone. The height is not read again later.
CGuiDamage::CGuiDamage(std::uint32_t uiId, CCharacter* pCharacter, std::int32_t iColourKind, float fValue,
                       std::int32_t iKind, std::int32_t iSource, CGuiDamageWindows* pPool)
    : m_kCharacter(pCharacter), m_kLook(Describe(iColourKind, fValue, iKind, iSource)), m_pPool(pPool)
{
    if (pCharacter != nullptr)
    {
        NiPoint3 kPosition;
        pCharacter->GetScenePosition(kPosition);
        m_fX = kPosition.x;
        m_fY = kPosition.y;
        m_fHeight = pCharacter->GetHeight();
    }
    CEGUI::Window* pRoot =
        pPool != nullptr && pPool->GetParent() != nullptr ? pPool->GetParent() : GuiData::GetWindow("Match");
    // Without a root no window is made, and the first Update then reports the marker as finished.
    if (pRoot == nullptr)
        return;
    const std::string strName = MainName(uiId);
    if (m_kLook.m_bFumble)
        m_pMainWindow = CreateImage(*pRoot, strName, "Picto_Fumble");
    else
    {
        m_pMainWindow = CreateText(*pRoot, strName, m_kLook.m_strText, m_kLook.m_strFont, 0.05f);
        if (!m_kLook.m_strHeart.empty())
        {
            m_pSecondWindow = CreateImage(*pRoot, strName + "Heart", m_kLook.m_strHeart);
            // The number over its heart.
            if (m_pMainWindow != nullptr && m_pSecondWindow != nullptr)
                Sdk::GuiGuard("raising a damage marker", [&] { m_pMainWindow->moveInFront(m_pSecondWindow); });
        }
        else if (!m_kLook.m_strSecondLabel.empty() || m_kLook.m_bSecondIsText)
        {
            // The second line gets twice the base width, 0.10 of the root against 0.05 for the
            // number.
            const std::string strSecond =
                m_kLook.m_bSecondIsText ? m_kLook.m_strText : CGuiToolTip::GetLocalizedText(m_kLook.m_strSecondLabel);
            m_pSecondWindow = CreateText(*pRoot, strName + "Add", strSecond, "Qlassik_TB-8-Border", 0.10f);
        }
    }
}

CEGUI::Window* CGuiDamage::TakeWindow(bool bImage, CEGUI::Window& kRoot, const std::string& strName)
{
    if (m_pPool != nullptr)
        return m_pPool->Take(bImage, kRoot, strName);
    // The temporary pool serves only to create the window. Its free lists are empty when it goes
    // out of scope, so it destroys nothing and the marker owns the result.
    CGuiDamageWindows kOwn;
    return kOwn.Take(bImage, kRoot, strName);
}

CEGUI::Window* CGuiDamage::CreateText(CEGUI::Window& kRoot, const std::string& strName, const std::string& strText,
                                      const std::string& strFont, float fSize)
{
    CEGUI::Window* pWindow = TakeWindow(false, kRoot, strName);
    if (pWindow == nullptr)
        return nullptr;
    Sdk::GuiGuard("setting a damage marker up",
                  [&]
                  {
                      // Colour, font, format and size are set on every use, since a pooled window
                      // still has those of its previous marker.
                      pWindow->setProperty("TextColours", ColourRect(m_kLook.m_strColour));
                      if (CEGUI::FontManager::getSingleton().isDefined(strFont))
                          pWindow->setProperty("Font", strFont);
                      pWindow->setProperty("HorzFormatting", "WordWrapCentreAligned");
                      pWindow->setSize(CEGUI::USize(CEGUI::UDim(fSize, 0), CEGUI::UDim(fSize, 0)));
                  });
    // The text and font must be in place before the width is measured below.
    GuiData::SetText(pWindow, strText);
    // As wide as its text on this screen: a narrower window wraps the
    // number and cuts its last digits.
    Sdk::GuiGuard("sizing a damage marker",
                  [&]
                  {
                      const CEGUI::Font* pFont = pWindow->getFont();
                      const float fRootWidth = kRoot.getPixelSize().d_width;
                      // Without a font there is nothing to measure, and a root of zero width would
                      // make the division below fail.
                      if (pFont == nullptr || fRootWidth <= 0.0f)
                          return;
                      // The 8 extra pixels leave some room at the sides. On a root 1280 pixels
                      // wide, 0.05 is 64 pixels; a text of 72 needs 80, so the width becomes
                      // 0.0625. The width only ever grows from the given size.
                      const float fTextWidth = pFont->getTextExtent(pWindow->getTextVisual()) + 8.0f;
                      if (fTextWidth > fSize * fRootWidth)
                          pWindow->setWidth(CEGUI::UDim(fTextWidth / fRootWidth, 0));
                  });
    return pWindow;
}

CEGUI::Window* CGuiDamage::CreateImage(CEGUI::Window& kRoot, const std::string& strName, const std::string& strImage)
{
    CEGUI::Window* pWindow = TakeWindow(true, kRoot, strName);
    if (pWindow == nullptr)
        return nullptr;
    Sdk::GuiGuard("setting a damage picture up",
                  [&]
                  {
                      pWindow->setProperty("Image", "Marrak/" + strImage);
                      pWindow->setSize(CEGUI::USize(CEGUI::UDim(0.05f, 0), CEGUI::UDim(0.05f, 0)));
                      // The fumble shows from the start; a heart waits for its place.
                      pWindow->setVisible(m_kLook.m_bFumble);
                  });
    return pWindow;
}

CGuiDamage::~CGuiDamage()
{
    for (CEGUI::Window* pWindow : {m_pSecondWindow, m_pMainWindow})
        if (pWindow != nullptr)
        {
            // Follows how the windows were obtained: pooled ones go back for reuse, and those made
            // without a pool are destroyed here.
            if (m_pPool != nullptr)
                m_pPool->Give(pWindow);
            else
                GuiData::DestroyWindow(pWindow);
        }
}

bool CGuiDamage::Update(const CProjector& fnProject, std::uint32_t uiElapsedMs)
{
    // A marker without its main window has nothing to show, so it ends at once.
    if (m_pMainWindow == nullptr)
        return true;
    m_fLifeLeft -= static_cast<float>(uiElapsedMs) * 0.001f;
    const float fElapsed = LIFE_SECONDS - m_fLifeLeft;
    // Follows the character sideways while it exists; afterwards the last known position is used.
    if (CCharacter* pCharacter = m_kCharacter.Get())
    {
        NiPoint3 kPosition;
        pCharacter->GetScenePosition(kPosition);
        m_fX = kPosition.x;
        m_fY = kPosition.y;
    }
    float fX = 0.0f;
    float fY = 0.0f;
    // The height in the world grows with the time elapsed: after 0.35 s the point is 0.245 above
    // the character's height. An empty projector counts as not visible.
    const bool bShown = fnProject && fnProject(NiPoint3(m_fX, m_fY, fElapsed * RISE_PER_SECOND + m_fHeight), fX, fY);
    Sdk::GuiGuard("placing a damage marker",
                  [&]
                  {
                      // A hidden marker still ages, so it ends on time and shows again if its
                      // point comes back into view.
                      if (!bShown)
                      {
                          m_pMainWindow->setVisible(false);
                          if (m_pSecondWindow != nullptr)
                              m_pSecondWindow->setVisible(false);
                          return;
                      }
                      if (!m_kLook.m_strHeart.empty())
                          fY -= 0.05f;
                      // Only the relative part of the sizes is read, which works because the
                      // windows are sized here without pixel offsets.
                      const float fW = m_pMainWindow->getWidth().d_scale;
                      const float fH = m_pMainWindow->getHeight().d_scale;
                      // A row is a number and its second line high.
                      fY -= static_cast<float>(m_iRow) * 2.0f * fH;
                      // The projected point is the centre of the number, after any shift for its
                      // heart and row. With a height of 0.05, row 1 sits 0.10 higher than row 0.
                      const float fTop = fY - fH / 2.0f;
                      m_pMainWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(fX - fW / 2.0f, 0), CEGUI::UDim(fTop, 0)));
                      m_pMainWindow->setVisible(true);
                      if (m_pSecondWindow == nullptr)
                          return;
                      // The heart starts a quarter of its own width before the number's right
                      // edge, so the two overlap a little: with both 0.05 wide around 0.5, the
                      // number ends at 0.525 and the heart begins at 0.5125. A second line is
                      // centred on the same point as the number.
                      const float fW2 = m_pSecondWindow->getWidth().d_scale;
                      // A heart beside the number; a second line right above it.
                      const float fSecondX =
                          !m_kLook.m_strHeart.empty() ? fX + fW / 2.0f - fW2 / 4.0f : fX - fW2 / 2.0f;
                      const float fSecondY = !m_kLook.m_strHeart.empty() ? fTop : fTop - fH;
                      m_pSecondWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(fSecondX, 0), CEGUI::UDim(fSecondY, 0)));
                      m_pSecondWindow->setVisible(true);
                  });
    // The test is strict, so a marker with exactly 0 s left stays for one more call.
    return m_fLifeLeft < 0.0f;
}
} // namespace Thalk
