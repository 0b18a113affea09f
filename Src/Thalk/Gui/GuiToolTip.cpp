/*
 * Shows a small window beside the cursor once it has rested on a GUI window for a delay. A
 * subclass arms the tool tip, which makes its window a child of the target and restarts the count;
 * Update then counts ticks, has the subclass fill the window, shows it and moves it with the
 * cursor. Fill leaves the size in the target's scale units, and placement reads that size, so
 * filling comes first. The hint variant measures a title and a text to find that size. If the
 * window is destroyed from outside, an event handler clears the pointers, and the methods that use
 * the window test for null first.
 */
#include "Thalk/Gui/GuiToolTip.h"

#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <limits>

namespace Thalk
{
namespace
{
constexpr const char* FONT_FOLDER = "Fonts/";
// Hint layout, in pixels and shares of the screen or of the target.
constexpr float TEXT_WIDTH_CAP = 0.133f;
constexpr float CURSOR_SHIFT = 0.035f;
// Pixels, unlike the next three, which are shares of the target's inner width or height.
constexpr float MARGIN = 10.0f;
constexpr float INNER_MARGIN = 0.0225f;
constexpr float BODY_X = 0.008f;
constexpr float BODY_RISE = 0.006f;
// The soft frame's shadow lies outside its gold border: the frame reaches
// that far past the tool tip, so the border runs along the tool tip's edge
// and the texts stay inside it.
constexpr float FRAME_SHADOW = 6.0f;

std::string ToUtf8(const std::wstring& wstrText)
{
    return GuiData::ToStdString(Sdk::GuiWideToCegui(wstrText));
}

// The text, measured the way it is drawn: with the markup for a label's text,
// exactly as it is otherwise.
float TextExtent(const CEGUI::Font& font, const std::string& strText, bool bMarkup)
{
    return bMarkup ? Sdk::GetGuiTextExtent(font, strText) : font.getTextExtent(Sdk::GuiUtf8ToCegui(strText));
}

// Wrapping and markup must match how the window draws the text, or the line count is wrong. One
// line spacing is added once, not per line: 3 lines of a font 12 high with spacing 14 give 3 * 12
// + 14 = 50.
float TextHeight(const CEGUI::Font& font, const std::string& strText, float fWidth, Sdk::EGuiWrap eWrap, bool bMarkup)
{
    const size_t uiLines = Sdk::GetGuiFormattedLineCount(font, Sdk::GuiUtf8ToCegui(strText), fWidth, eWrap, bMarkup);
    return static_cast<float>(uiLines) * font.getFontHeight() + font.getLineSpacing();
}

// Takes the same flag as the measuring helpers, so that a text is drawn in the form it was
// measured in.
void SetText(CEGUI::Window& window, const std::string& strText, bool bMarkup)
{
    if (bMarkup)
        Sdk::SetGuiText(window, strText);
    else
        Sdk::SetGuiOutsideText(window, strText);
}

// Zero scale with a pixel offset keeps the size independent of the parent's size.
CEGUI::USize PixelSize(float fWidth, float fHeight)
{
    return CEGUI::USize(CEGUI::UDim(0.0f, fWidth), CEGUI::UDim(0.0f, fHeight));
}

CEGUI::UVector2 PixelPosition(float fX, float fY)
{
    return CEGUI::UVector2(CEGUI::UDim(0.0f, fX), CEGUI::UDim(0.0f, fY));
}

// The window and all it holds let the pointer through to what lies under
// them: a tool tip shown under the pointer took it from its owner, whose
// leaving hid the tool tip, to show it again a moment later.
void PassMouseThrough(CEGUI::Window& window)
{
    window.setMousePassThroughEnabled(true);
    for (std::size_t i = 0; i < window.getChildCount(); ++i)
        PassMouseThrough(*window.getChildAtIdx(i));
}
} // namespace

CGuiToolTip::CGuiToolTip()
{
    Sdk::GuiGuard("creating a tool tip",
                  [&]
                  {
                      m_pWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow");
                      m_pWindow->setEnabled(false);
                      m_pWindow->setVisible(false);
                      // The window is a child of its target but opens past the target's edges,
                      // where clipping would cut it off.
                      m_pWindow->setClippedByParent(false);
                      // The connection is kept so that the destructor can cut it before it
                      // destroys the window itself.
                      m_destroyed =
                          m_pWindow->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                                                    CEGUI::Event::Subscriber(&CGuiToolTip::OnWindowDestroyed, this));
                  });
    // Read once here; the width cap in Fill and the cursor shift in PlaceAtCursor both use this
    // value.
    GetGuiScreenSize(m_iScreenWidth, m_iScreenHeight);
    LoadMissingFonts({FONT_NAMES[0], FONT_NAMES[1], FONT_NAMES[2]});
}

// Returns quietly while there is no font manager, GUI manager or GUI system. A font already
// defined is left alone; otherwise the name becomes a path such as "Fonts/Qlassik_TB-8.font".
void CGuiToolTip::LoadMissingFonts(std::initializer_list<const char*> fonts)
{
    CEGUI::FontManager* pFonts = CEGUI::FontManager::getSingletonPtr();
    CGuiManager* pManager = CGuiManager::GetCurrent();
    if (pFonts == nullptr || pManager == nullptr || pManager->GetGuiSystem() == nullptr)
        return;
    for (const char* szFont : fonts)
        if (!pFonts->isDefined(szFont))
            pManager->GetGuiSystem()->LoadFont(std::string(FONT_FOLDER) + szFont + ".font");
}

float CGuiToolTip::GetTextHeight(const CEGUI::Font& font, const std::string& strText, float fWidth, bool bMarkup)
{
    return TextHeight(font, strText, fWidth, Sdk::EGuiWrap::LeftAligned, bMarkup);
}

CGuiToolTip::~CGuiToolTip()
{
    m_pTarget = nullptr;
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("destroying a tool tip",
                  [&]
                  {
                      // Must come before destroyWindow: that call raises the destruction event,
                      // which would otherwise run OnWindowDestroyed on an object already being
                      // torn down.
                      m_destroyed->disconnect();
                      if (CEGUI::Window* pParent = m_pWindow->getParent())
                          pParent->removeChild(m_pWindow);
                      CEGUI::WindowManager::getSingleton().destroyWindow(m_pWindow);
                  });
    m_pWindow = nullptr;
}

// Restarts the delay even for the same target and owner. Visibility is not touched here, so a
// window still showing on the same target stays as it is and stops following the cursor until the
// delay has passed again.
void CGuiToolTip::Arm(CEGUI::Window* pTarget, const void* pOwner)
{
    m_pTarget = pTarget;
    m_pOwner = pOwner;
    m_bArmed = true;
    m_uiElapsed = 0;
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("arming a tool tip",
                  [&]
                  {
                      // Reattaches only when the target changed; a null target just detaches the
                      // window.
                      if (CEGUI::Window* pParent = m_pWindow->getParent(); pParent != pTarget)
                      {
                          if (pParent != nullptr)
                              pParent->removeChild(m_pWindow);
                          if (pTarget != nullptr)
                              pTarget->addChild(m_pWindow);
                      }
                      // On top of its siblings without moving to front: that
                      // would raise and activate the target's whole tree over
                      // a box shown since, which then no longer gets the keys.
                      m_pWindow->setAlwaysOnTop(true);
                  });
}

// Leaves the target and owner recorded; Hide clears the owner itself afterwards.
void CGuiToolTip::Disarm()
{
    m_bArmed = false;
    m_uiElapsed = 0;
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("hiding a tool tip",
                  [&]
                  {
                      m_pWindow->setVisible(false);
                      if (CEGUI::Window* pParent = m_pWindow->getParent())
                          pParent->removeChild(m_pWindow);
                  });
}

// The branch that counts returns before showing, so the tick that completes the delay shows
// nothing. With ticks of 100 ms, three calls bring the count to 300 and the fourth shows the tool
// tip.
void CGuiToolTip::Update(std::uint32_t uiElapsedMs)
{
    if (!m_bArmed)
        return;
    if (m_uiElapsed < SHOW_DELAY_MS)
    {
        // Saturated: a huge tick must not wrap the count back under the delay.
        m_uiElapsed += std::min(uiElapsedMs, std::numeric_limits<std::uint32_t>::max() - m_uiElapsed);
        return;
    }
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("showing a tool tip",
                  [&]
                  {
                      // Filling happens once per appearance, not on each tick; new content
                      // therefore needs the window hidden first.
                      if (!m_pWindow->isEffectiveVisible())
                      {
                          // Fill runs before the window is visible so that it appears with its
                          // final size. The pass-through follows Fill so that it also reaches
                          // child windows a subclass adds there.
                          Fill();
                          PassMouseThrough(*m_pWindow);
                          m_pWindow->setVisible(true);
                          const CEGUI::Sizef kSize = m_pWindow->getPixelSize();
                          Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Tool tip shown: %.80s (%.0f x %.0f px)",
                                            GetShownTitle().c_str(), static_cast<double>(kSize.d_width),
                                            static_cast<double>(kSize.d_height));
                      }
                      // Outside the test above, so the window follows the cursor on each tick
                      // while it shows.
                      PlaceAtCursor();
                  });
}

// Reached when something other than the destructor destroys the window, such as a target taking
// its children along. Nothing here creates the window again: a later Arm only records its state,
// and Update returns once the delay is over.
bool CGuiToolTip::OnWindowDestroyed(const CEGUI::EventArgs&)
{
    m_pWindow = nullptr;
    m_pTarget = nullptr;
    m_pOwner = nullptr;
    m_bArmed = false;
    m_uiElapsed = 0;
    // Lets the subclass drop its pointers to child windows, which go down with this one.
    OnWindowLost();
    return false;
}

void CGuiToolTip::Hide()
{
    if (!m_bArmed)
        return;
    Disarm();
    m_pOwner = nullptr;
}

// A late call from a former owner must not hide the tool tip that another owner has armed since,
// hence the identity test.
void CGuiToolTip::HideFor(const void* pOwner)
{
    if (pOwner != m_pOwner)
        return;
    Disarm();
}

bool CGuiToolTip::GetPlacement(const CEGUI::Vector2f& vCursor, const CEGUI::Rectf& kTargetScale, float fWidth,
                               float fHeight, int iScreenWidth, CEGUI::UVector2& kPosition)
{
    const float fTargetWidth = kTargetScale.getWidth();
    const float fTargetHeight = kTargetScale.getHeight();
    // Both sizes are divisors below.
    if (fTargetWidth == 0.0f || fTargetHeight == 0.0f)
        return false;
    // Turns the cursor into screen shares with y down, then into the target's scale. Cursor (0.5,
    // -0.5) is at share (0.75, 0.75); in a target from 0.5 to 1 on both axes that is (0.5, 0.5). A
    // tool tip of 0.4 by 0.2 then goes to (0.1, 0.3), up and left of the cursor.
    const float fX = (0.5f * vCursor.d_x + 0.5f - kTargetScale.left()) / fTargetWidth;
    const float fY = (0.5f - 0.5f * vCursor.d_y - kTargetScale.top()) / fTargetHeight;
    const bool bRight = vCursor.d_x > 0.0f;
    const bool bLeft = vCursor.d_x < 0.0f;
    // The quadrant picks the side: lower right opens up and left, lower left up and right, upper
    // left down and right with the extra shift. The last branch opens down and left; it serves the
    // upper right and also a cursor exactly on either axis.
    if (bRight && vCursor.d_y < 0.0f)
        kPosition = CEGUI::UVector2(CEGUI::UDim(fX - fWidth, 0.0f), CEGUI::UDim(fY - fHeight, 0.0f));
    else if (bLeft && vCursor.d_y < 0.0f)
        kPosition = CEGUI::UVector2(CEGUI::UDim(fX, 0.0f), CEGUI::UDim(fY - fHeight, 0.0f));
    else if (bLeft && vCursor.d_y > 0.0f)
        kPosition =
            CEGUI::UVector2(CEGUI::UDim(fX, CURSOR_SHIFT * static_cast<float>(iScreenWidth)), CEGUI::UDim(fY, 0.0f));
    else
        kPosition = CEGUI::UVector2(CEGUI::UDim(fX - fWidth, 0.0f), CEGUI::UDim(fY, 0.0f));
    return true;
}

CEGUI::Vector2f CGuiToolTip::GetCursorPosition()
{
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    if (pSystem == nullptr || pSystem->getRenderer() == nullptr)
        return CEGUI::Vector2f(0.0f, 0.0f);
    const CEGUI::Sizef& kDisplay = pSystem->getRenderer()->getDisplaySize();
    if (kDisplay.d_width <= 0.0f || kDisplay.d_height <= 0.0f)
        return CEGUI::Vector2f(0.0f, 0.0f);
    const CEGUI::Vector2f& vPixels = pSystem->getDefaultGUIContext().getMouseCursor().getPosition();
    // On an 800 x 600 display, pixel (600, 450) gives 0.75 * 2 - 1 = 0.5 and 1 - 0.75 * 2 = -0.5;
    // y is turned over because pixels count downwards.
    return CEGUI::Vector2f(vPixels.d_x / kDisplay.d_width * 2.0f - 1.0f, 1.0f - vPixels.d_y / kDisplay.d_height * 2.0f);
}

void CGuiToolTip::PlaceAtCursor()
{
    if (m_pWindow == nullptr || m_pTarget == nullptr)
        return;
    // Only the scale parts of the target's area are used. A target sized purely in pixels has no
    // scale size, so GetPlacement returns false and the tool tip keeps its last position.
    const CEGUI::Rectf kTarget(m_pTarget->getXPosition().d_scale, m_pTarget->getYPosition().d_scale,
                               m_pTarget->getXPosition().d_scale + m_pTarget->getWidth().d_scale,
                               m_pTarget->getYPosition().d_scale + m_pTarget->getHeight().d_scale);
    CEGUI::UVector2 kPosition;
    if (GetPlacement(GetCursorPosition(), kTarget, m_fWidth, m_fHeight, m_iScreenWidth, kPosition))
        m_pWindow->setPosition(kPosition);
}

std::string CGuiToolTip::GetLocalizedText(const std::string& strLabel)
{
    const CGuiGameHost* pHost = GetGuiGameHost();
    return pHost != nullptr ? ToUtf8(pHost->GetText(strLabel)) : Sdk::GuiValidUtf8("_" + strLabel);
}

std::string CGuiToolTip::GetFormattedLocalizedText(const std::string& strLabel,
                                                   const std::map<std::string, std::string>& parameters)
{
    const CGuiGameHost* pHost = GetGuiGameHost();
    return pHost != nullptr ? ToUtf8(pHost->GetFormattedText(strLabel, parameters)) : Sdk::GuiValidUtf8("_" + strLabel);
}

// The base constructor has already run; without its window there is nothing to attach to, and the
// three pointers stay null, which Fill tests for.
CGuiHintToolTip::CGuiHintToolTip()
{
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("creating a hint tool tip",
                  [&]
                  {
                      CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
                      m_pFrame = windows.createWindow("ThalkLook/SoftDialBox");
                      m_pFrame->setProperty("Alpha", "1.0");
                      // The frame reaches past its parent by the shadow's width, and clipping
                      // would cut the shadow off.
                      m_pFrame->setClippedByParent(false);
                      m_pTitleText = windows.createWindow("ThalkLook/StaticText");
                      m_pBodyText = windows.createWindow("ThalkLook/StaticText");
                      for (CEGUI::Window* pText : {m_pTitleText, m_pBodyText})
                      {
                          // The frame is added last and would otherwise be drawn over the texts.
                          pText->setAlwaysOnTop(true);
                          pText->setProperty("InheritsAlpha", "False");
                          // The soft frame is the background: the texts draw only their glyphs.
                          pText->setProperty("FrameEnabled", "False");
                          pText->setProperty("BackgroundEnabled", "False");
                      }
                      // The two wrap modes must agree with those Fill measures with: centred for
                      // the title, left-aligned for the body.
                      m_pTitleText->setProperty("HorzFormatting", "WordWrapCentreAligned");
                      m_pTitleText->setProperty("VertFormatting", "CentreAligned");
                      m_pBodyText->setProperty("HorzFormatting", "WordWrapLeftAligned");
                      m_pWindow->addChild(m_pTitleText);
                      m_pWindow->addChild(m_pBodyText);
                      m_pWindow->addChild(m_pFrame);
                  });
}

// Runs before the base destructor, while the parent window still exists. The frame is not
// destroyed here: it goes with the parent. A null window means the texts are already gone or were
// never made.
CGuiHintToolTip::~CGuiHintToolTip()
{
    if (m_pWindow == nullptr)
        return;
    for (CEGUI::Window** ppText : {&m_pTitleText, &m_pBodyText})
    {
        GuiData::DestroyWindow(*ppText);
        *ppText = nullptr;
    }
}

void CGuiHintToolTip::OnWindowLost()
{
    m_pTitleText = nullptr;
    m_pBodyText = nullptr;
    m_pFrame = nullptr;
}

void CGuiHintToolTip::Show(CEGUI::Window* pTarget, const void* pOwner, const std::string& strTitle,
                           const std::string& strText, bool bLocalise)
{
    Arm(pTarget, pOwner);
    const auto stored = [bLocalise](const std::string& strGiven)
    {
        // An empty string stays empty; as a label it would become "_" when there is no game host.
        if (strGiven.empty())
            return std::string();
        return bLocalise ? GetLocalizedText(strGiven) : Sdk::GuiValidUtf8(strGiven);
    };
    m_sTitle = stored(strTitle);
    m_sText = stored(strText);
    m_bLocalised = bLocalise;
    // The heights read as zero until the next Fill measures the new texts.
    m_fTitleHeight = 0.0f;
    m_fTextHeight = 0.0f;
    m_fTotalHeight = 0.0f;
}

void CGuiHintToolTip::Fill()
{
    if (m_pTitleText == nullptr || m_pBodyText == nullptr || m_pFrame == nullptr || m_pTarget == nullptr)
        return;
    // If the font is not defined, the texts keep the one they have.
    if (CEGUI::FontManager::getSingleton().isDefined(FONT))
    {
        m_pTitleText->setProperty("Font", FONT);
        m_pBodyText->setProperty("Font", FONT);
    }
    const CEGUI::Font* pFont = m_pTitleText->getFont();
    if (pFont == nullptr)
        return;
    const CEGUI::Font& font = *pFont;
    const float fCap = TEXT_WIDTH_CAP * static_cast<float>(m_iScreenWidth);
    // A child's scale is relative to this rectangle, so dividing pixel sizes by it below gives
    // back the same pixels on screen.
    const CEGUI::Rectf kInner = m_pTarget->getUnclippedInnerRect().get();
    const float fTargetWidth = kInner.getWidth();
    const float fTargetHeight = kInner.getHeight();

    const float fTitleWidth = std::min(fCap, TextExtent(font, m_sTitle, m_bLocalised));
    m_fTitleHeight = TextHeight(font, m_sTitle, fTitleWidth, Sdk::EGuiWrap::Centred, m_bLocalised);
    SetText(*m_pTitleText, m_sTitle, m_bLocalised);

    const float fTextWidth = std::min(fCap, TextExtent(font, m_sText, m_bLocalised));
    // Tested for empty because TextHeight adds a line spacing even to a text without lines, which
    // would leave a gap under a lone title.
    m_fTextHeight =
        m_sText.empty() ? 0.0f : TextHeight(font, m_sText, fTextWidth, Sdk::EGuiWrap::LeftAligned, m_bLocalised);
    SetText(*m_pBodyText, m_sText, m_bLocalised);

    m_fTotalHeight = m_fTitleHeight + m_fTextHeight;
    // With a screen 1000 wide, the cap is 133. A title of 60 and a text of 300 in a target 800
    // wide give max(60, 133) + 18 = 151, a window of 161 / 800 = 0.20125, and a title starting at
    // (151 - 60) / 2 = 45.5.
    const float fInner = std::max(fTitleWidth, fTextWidth) + INNER_MARGIN * fTargetWidth;
    // A target without size gives the tool tip none rather than an infinite one.
    m_fWidth = fTargetWidth > 0.0f ? (fInner + MARGIN) / fTargetWidth : 0.0f;
    m_fHeight = fTargetHeight > 0.0f ? (m_fTotalHeight + MARGIN) / fTargetHeight : 0.0f;
    m_pWindow->setSize(CEGUI::USize(CEGUI::UDim(m_fWidth, 0.0f), CEGUI::UDim(m_fHeight, 0.0f)));
    m_pTitleText->setSize(PixelSize(fTitleWidth + MARGIN, m_fTitleHeight + MARGIN));
    m_pTitleText->setPosition(PixelPosition((fInner - fTitleWidth) / 2.0f, 0.0f));
    m_pBodyText->setSize(PixelSize(fTextWidth + MARGIN, m_fTextHeight + MARGIN));
    // The body starts slightly above the title's measured bottom: 3.6 pixels for a target 600
    // high.
    m_pBodyText->setPosition(PixelPosition(BODY_X * fTargetWidth, m_fTitleHeight - BODY_RISE * fTargetHeight));
    m_pFrame->setArea(CEGUI::URect(CEGUI::UDim(0.0f, -FRAME_SHADOW), CEGUI::UDim(0.0f, -FRAME_SHADOW),
                                   CEGUI::UDim(1.0f, FRAME_SHADOW), CEGUI::UDim(1.0f, FRAME_SHADOW)));
}
} // namespace Thalk
