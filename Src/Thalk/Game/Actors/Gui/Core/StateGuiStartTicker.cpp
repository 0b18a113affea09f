// The top menu's ticker: lines that come in from the right, rest at the left
// edge, then leave five times as fast; a line with an address is a link that
// opens its page in the browser.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/WebPages.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <cstdlib>

namespace Thalk
{
namespace
{
constexpr const char* TICKER_BOX = "TopMenu/ScrollingText";
constexpr const char* TICKER_FONT = "Qlassik_TB-8";
// Must equal the length of LINK_MARKER. AddLine skips this many characters to reach the address,
// so a smaller number would leave part of the marker in it and a larger one would cut its start.
constexpr std::size_t MARKER_LENGTH = 10;

// The names under the box window: box name + "/" + the text box's, and the
// text box's full name + "/" + the link button's.
std::string TextBoxName(int iLine, int iId)
{
    return Sdk::Format("TextBox_%d.%d", iLine, iId);
}

std::string LinkButtonName(int iLine, int iId)
{
    // GetLinkLine reads the line number back from between the "_" and the ".", so this format and
    // that parser have to change together.
    return Sdk::Format("LinkButton_%d.%d", iLine, iId);
}

// Accepts a null parent so that calls can be nested, and asks isChild first because CEGUI's
// getChild throws for an unknown name.
CEGUI::Window* FindChild(CEGUI::Window* pParent, const std::string& strName)
{
    return pParent != nullptr && pParent->isChild(strName) ? pParent->getChild(strName) : nullptr;
}

CEGUI::Window* CreateTickerWindow(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a ticker window",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    // Still null if the creation failed inside the guard; callers test for it.
    return pWindow;
}

CEGUI::UDim Pixels(float f)
{
    // The relative part is zero, so d_offset alone is the whole position. UpdateScrollingText
    // relies on this when it reads positions back.
    return CEGUI::UDim(0.0f, f);
}

// One line's text box (and link button) at x; returns the label's width.
float AddLine(CEGUI::Window& box, int iLine, int iId, const CEGUI::String& strLine, float fSpeed, float fX,
              const CEGUI::Font* pFont, const std::string& strFont, std::vector<std::string>& vAddresses,
              std::vector<CEGUI::Window*>& vpTextBoxes)
{
    const CEGUI::String strMarker(CStateGuiStart::LINK_MARKER);
    const std::size_t uiMarker = strLine.find(strMarker);
    // A marker at the very start leaves no label to show, so such a line is not split and appears
    // whole.
    const bool bLink = uiMarker != CEGUI::String::npos && uiMarker > 0;
    const CEGUI::String strLabel = bLink ? strLine.substr(0, uiMarker) : strLine;
    const std::string strAddress = bLink ? GuiData::ToStdString(strLine.substr(uiMarker + MARKER_LENGTH)) : "";
    // Pushed for each line, with or without a link and before any window is made, so that an index
    // in this list is the line number even if a window cannot be created.
    vAddresses.push_back(strAddress);
    // Without a font the text cannot be measured and counts as zero wide.
    const float fWidth = pFont != nullptr ? pFont->getTextExtent(strLabel, 1.0f) : 0.0f;
    CEGUI::Window* pText = CreateTickerWindow("ThalkLook/StaticText", TextBoxName(iLine, iId));
    if (pText == nullptr)
        return fWidth;
    pText->setText(strLabel);
    pText->setProperty("InheritsAlpha", "False");
    if (pFont != nullptr)
        pText->setProperty("Font", strFont);
    pText->setProperty("FrameEnabled", "false");
    pText->setProperty("BackgroundEnabled", "false");
    pText->setSize(CEGUI::USize(Pixels(fWidth + fSpeed), CEGUI::UDim(1.0f, 0.0f)));
    pText->setPosition(CEGUI::UVector2(Pixels(fX), Pixels(0.0f)));
    pText->setProperty("VertFormatting", "CentreAligned");
    pText->setAlwaysOnTop(true);
    // An empty address is no link; a line ending with the marker is none either.
    if (!strAddress.empty())
        if (CEGUI::Window* pButton = CreateTickerWindow("ThalkLook/Button", LinkButtonName(iLine, iId)))
        {
            pButton->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
            pButton->setPosition(CEGUI::UVector2(Pixels(0.0f), Pixels(0.0f)));
            pButton->setAlwaysOnTop(true);
            pButton->setDestroyedByParent(true);
            // Drawn as the text alone: the whole line is the button.
            pButton->setAlpha(0.0f);
            pText->addChild(pButton);
        }
    box.addChild(pText);
    vpTextBoxes.push_back(pText);
    return fWidth;
}
} // namespace

// Lays the lines out in one long strip that starts at the box's left edge. If the box is missing,
// no window or address is made, and the other methods recognise this by the null m_pBoxWindow.
CStateGuiStart::ScrollingText::ScrollingText(int iId, const std::string& strBoxName, float fSpeed, float fBoxWidth,
                                             float fPause, const std::vector<CEGUI::String>& vLines,
                                             const std::string& strFontName)
    : m_iId(iId), m_strBoxName(strBoxName), m_fSpeed(fSpeed), m_fPause(fPause), m_fBoxWidth(fBoxWidth),
      m_pBoxWindow(GuiData::GetWindow(strBoxName)), m_iLineCount(static_cast<int>(vLines.size()))
{
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    const CEGUI::Font* pFont = fonts.isDefined(strFontName) ? &fonts.get(strFontName) : nullptr;
    if (pFont == nullptr && m_pBoxWindow != nullptr)
        pFont = m_pBoxWindow->getFont();
    if (m_pBoxWindow == nullptr)
        return;
    float fX = 0.0f;
    for (int i = 0; i < m_iLineCount; ++i)
    {
        const float fWidth = AddLine(*m_pBoxWindow, i, m_iId, vLines[static_cast<std::size_t>(i)], m_fSpeed, fX, pFont,
                                     strFontName, m_vstrAddresses, m_vpTextBoxes);
        // The gap includes the box's width, so one label has left before the next one rests. With
        // speed 50, a box of 400 and labels of 100 and 60, the second line starts at 550 and the
        // strip is 1060 long.
        fX += m_fSpeed + fWidth + m_fBoxWidth;
    }
    // Taken before the copy of the first line is added, so it is also the copy's position. The
    // copy's index is m_iLineCount, which is why loops over the lines run up to and including that
    // number.
    m_fStripLength = fX;
    // The strip ends with its beginning, so that the wrap shows no seam.
    if (m_iLineCount > 0)
        AddLine(*m_pBoxWindow, m_iLineCount, m_iId, vLines[0], m_fSpeed, fX, pFont, strFontName, m_vstrAddresses,
                m_vpTextBoxes);
}

void CStateGuiStart::BuildTicker()
{
    // The old windows must go before m_kTicker is assigned below: the assignment would drop the
    // pointers without destroying anything, and the new windows use the same names.
    DestroyScrollingText(m_kTicker);
    CEGUI::Window* pBox = GuiData::GetWindow(TICKER_BOX);
    if (pBox == nullptr)
        return;
    // The box shows its lines only.
    pBox->setText("");
    const auto* pGui = Sdk::DynamicCast<const CActorGui>(GetActor());
    const std::string strBase = pGui != nullptr ? pGui->GetWebPageBase() : std::string();
    const std::string strSupport = pGui != nullptr ? pGui->GetSupportPageBase() : std::string();
    const std::string aAddresses[] = {
        WebPages::BuildUrl(strBase, WebPages::EPage::Website),
        WebPages::BuildUrl(strBase, WebPages::EPage::Forum),
        WebPages::BuildSupportUrl(strSupport),
    };
    // Paired by index with aAddresses, so both arrays and the loop's bound have to keep the same
    // order and length.
    const char* aszKeys[] = {"SKARVEL_SITE", "SKARVEL_FORUM", "SKARVEL_SUPPORT"};
    std::vector<CEGUI::String> vLines;
    for (std::size_t i = 0; i < 3; ++i)
        // A refused or missing base leaves the label without a link.
        vLines.push_back(GuiData::GetLocalizedText(aszKeys[i]) +
                         (aAddresses[i].empty() ? CEGUI::String() : CEGUI::String(LINK_MARKER) + aAddresses[i]));
    m_kTicker =
        ScrollingText(0, TICKER_BOX, TICKER_SPEED, pBox->getPixelSize().d_width, TICKER_PAUSE, vLines, TICKER_FONT);
    // Done once the text is in m_kTicker, as OnLinkClicked looks the address up there.
    SubscribeLinkButtons(m_kTicker);
}

void CStateGuiStart::SubscribeLinkButtons(ScrollingText& kText)
{
    // Covers the copy at m_iLineCount too, since it can be clicked like the original. The second
    // test ends the loop at once when the constructor made no lines.
    for (int i = 0; i <= kText.m_iLineCount && static_cast<std::size_t>(i) < kText.m_vstrAddresses.size(); ++i)
    {
        if (kText.m_vstrAddresses[static_cast<std::size_t>(i)].empty())
            continue;
        CEGUI::Window* pButton =
            FindChild(FindChild(kText.m_pBoxWindow, TextBoxName(i, kText.m_iId)), LinkButtonName(i, kText.m_iId));
        if (pButton == nullptr)
            continue;
        auto pRecord = std::make_shared<Sdk::CGuiWindow>();
        if (!pRecord->Attach(pButton))
            continue;
        // The subscriptions below get a raw pointer, so the record is kept alive here until
        // DestroyScrollingText has unsubscribed it.
        m_vTickerLinks.push_back(pRecord);
        Subscribe<&CStateGuiStart::OnLinkClicked>(pRecord.get(), Sdk::GuiEvent::Clicked());
        SubscribeHandCursor(pRecord.get());
    }
}

// Takes the digits between the first "_" and the next ".", or the end of the name:
// "LinkButton_12.0" gives 12. Anything else gives -1.
int CStateGuiStart::GetLinkLine(const std::string& strWindowName)
{
    const std::size_t uiStart = strWindowName.find('_');
    if (uiStart == std::string::npos)
        return -1;
    const std::size_t uiEnd = strWindowName.find('.', uiStart + 1);
    const std::string strDigits =
        strWindowName.substr(uiStart + 1, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart - 1);
    // At most six digits, so the value stays below 1000000 and atoi cannot overflow.
    if (strDigits.empty() || strDigits.size() > 6 || strDigits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(strDigits.c_str());
}

bool CStateGuiStart::OnLinkClicked(const CEGUI::EventArgs& args)
{
    // The cast is not checked at run time, so this handler may be subscribed to window events
    // alone.
    const auto& kWindow = static_cast<const CEGUI::WindowEventArgs&>(args);
    if (kWindow.window == nullptr)
        return true;
    // The number comes from a name the ticker made; it is checked all the
    // same. The button's own name: no window above it can add a "_".
    const int iLine = GetLinkLine(GuiData::ToStdString(kWindow.window->getName()));
    // Compared with the number of addresses and not the line count, because the copy's index
    // equals the line count and is valid.
    if (iLine < 0 || static_cast<std::size_t>(iLine) >= m_kTicker.m_vstrAddresses.size())
    {
        SDK_WARNING("A ticker link without its line: nothing opened");
        return true;
    }
    WebPages::OpenUrl(m_kTicker.m_vstrAddresses[static_cast<std::size_t>(iLine)]);
    return true;
}

// iDt is in milliseconds, so m_fSpeed is in pixels per second. Each update does one thing: wait
// out the pause, wrap the strip, or move the lines.
bool CStateGuiStart::UpdateScrollingText(ScrollingText& kText, std::int32_t iDt)
{
    if (kText.m_iLineCount == 0 || kText.m_pBoxWindow == nullptr)
        return true;
    const float fDt = static_cast<float>(iDt) * 0.001f;
    const float fStep = kText.m_fSpeed * fDt;
    // The whole strip stands still during a rest, and movement resumes once the timer has dropped
    // below zero.
    if (kText.m_fPauseTimer >= 0.0f)
    {
        kText.m_fPauseTimer -= fDt;
        return true;
    }
    std::vector<CEGUI::Window*>& vpBoxes = kText.m_vpTextBoxes;
    const auto SetX = [](CEGUI::Window* pWindow, float fX) { pWindow->setXPosition(Pixels(fX)); };
    const auto IsChild = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < vpBoxes.size(); };
    if (kText.m_fScrolled >= kText.m_fStripLength)
    {
        // The current line has run ahead at five times the speed, so it first returns to the place
        // it would have at normal speed; otherwise the shift below would carry the error into the
        // next round.
        if (IsChild(kText.m_iCurrentIndex))
            SetX(vpBoxes[static_cast<std::size_t>(kText.m_iCurrentIndex)], kText.m_fCurrentOffset);
        kText.m_iCurrentIndex = 0;
        for (CEGUI::Window* pBox : vpBoxes)
            SetX(pBox, pBox->getXPosition().d_offset + kText.m_fStripLength - fStep);
        kText.m_fScrolled = 0.0f;
        return true;
    }
    for (int i = 0; IsChild(i); ++i)
    {
        CEGUI::Window* pBox = vpBoxes[static_cast<std::size_t>(i)];
        const float fX = pBox->getXPosition().d_offset;
        if (i == kText.m_iCurrentIndex)
        {
            // Follows the line as if it moved at normal speed, while the window itself moves five
            // steps.
            kText.m_fCurrentOffset -= fStep;
            SetX(pBox, fX - 5.0f * fStep);
            continue;
        }
        // Picks the line whose next step brings it to the edge. With a step of 2, a line at 3
        // matches and comes to rest at 1, while one at 5 has to wait an update. The timer test
        // stops a second line from starting a rest in the same update.
        if (fX >= fStep && fX < 2.0f * fStep && kText.m_fPauseTimer < 0.0f)
        {
            kText.m_fPauseTimer = kText.m_fPause;
            // The line that was leaving fast goes back to its normal place in the strip, which
            // keeps the gaps right for the next round.
            if (IsChild(kText.m_iCurrentIndex))
                SetX(vpBoxes[static_cast<std::size_t>(kText.m_iCurrentIndex)], kText.m_fCurrentOffset);
            kText.m_fCurrentOffset = fX;
            kText.m_iCurrentIndex = i;
        }
        SetX(pBox, fX - fStep);
    }
    // Paused updates return earlier, so this measures distance moved and not time passed.
    kText.m_fScrolled += fStep;
    return true;
}

void CStateGuiStart::DestroyScrollingText(ScrollingText& kText)
{
    // A null box means nothing was built or it is already destroyed, so a second call does no
    // harm.
    if (kText.m_pBoxWindow == nullptr)
        return;
    // Unsubscribed while the buttons still exist, and before the records are released.
    for (const auto& pRecord : m_vTickerLinks)
        Unsubscribe(pRecord.get());
    m_vTickerLinks.clear();
    // The GUI may have gone first (the state's release at the game's end).
    CEGUI::WindowManager* pWindows = CEGUI::WindowManager::getSingletonPtr();
    // isAlive compares the pointer with the manager's windows. If the box is gone, the pointers
    // are just dropped, as following them would touch freed memory.
    if (pWindows == nullptr || !pWindows->isAlive(kText.m_pBoxWindow))
    {
        kText.m_vpTextBoxes.clear();
        kText.m_pBoxWindow = nullptr;
        return;
    }
    CEGUI::WindowManager& windows = *pWindows;
    // Goes by name up to and including the copy, so a line whose window was never created is
    // simply skipped.
    for (int i = 0; i <= kText.m_iLineCount; ++i)
    {
        CEGUI::Window* pText = FindChild(kText.m_pBoxWindow, TextBoxName(i, kText.m_iId));
        if (pText == nullptr)
            continue;
        if (CEGUI::Window* pButton = FindChild(pText, LinkButtonName(i, kText.m_iId)))
        {
            pText->removeChild(pButton);
            windows.destroyWindow(pButton);
        }
        kText.m_pBoxWindow->removeChild(pText);
        windows.destroyWindow(pText);
    }
    kText.m_vpTextBoxes.clear();
    // Marks the text as destroyed: UpdateScrollingText and a repeated destroy both stop on this
    // null.
    kText.m_pBoxWindow = nullptr;
}
} // namespace Thalk
