/*
 * Lays a cool-down over a HUD window with two windows of its own: a shade whose height follows the
 * fraction left, and a text with the seconds. Update drives both, and remembers the last fraction
 * and number so that unchanged values leave the windows alone. The shade stays a child of the
 * watched window for its whole life, while the text joins the HUD root only when needed and is
 * taken out again afterwards. Both windows belong to this object and go with Release.
 */
#include "Thalk/Gui/Match/GuiCoolDown.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
constexpr const char* CONSOLE_EDITBOX = "Console/Editbox";
constexpr const char* COOLDOWN_WINDOW = "Match/CoolDownWin";
} // namespace

CGuiCoolDown::CGuiCoolDown(CEGUI::Window* pWatched, CEGUI::Window* pHudRoot) : m_pWindow(pWatched), m_pHudRoot(pHudRoot)
{
    // Without a watched window nothing is created; the other methods test the pointers and then
    // only keep their numbers.
    if (m_pWindow == nullptr)
        return;
    Sdk::GuiGuard("creating a cool-down display",
                  [&]
                  {
                      CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
                      const CEGUI::String strName = m_pWindow->getName();
                      m_pTimerText = kWindows.createWindow("ThalkLook/StaticText", strName + TIMER_SUFFIX);
                      if (CEGUI::FontManager::getSingleton().isDefined("Cooldown-14"))
                          m_pTimerText->setProperty("Font", "Cooldown-14");
                      // Size and position are copied once, so the text does not follow the watched
                      // window if that is moved or resized later.
                      m_pTimerText->setSize(m_pWindow->getSize());
                      m_pTimerText->setPosition(m_pWindow->getPosition());
                      m_pTimerText->setProperty("FrameEnabled", "false");
                      m_pTimerText->setProperty("BackgroundEnabled", "false");
                      m_pTimerText->setProperty("VertFormatting", "CentreAligned");
                      m_pTimerText->setProperty("HorzFormatting", "CentreAligned");
                      m_pTimerText->setEnabled(false);
                      m_pTimerText->setAlwaysOnTop(true);
                      m_pTimerText->setMousePassThroughEnabled(true);
                      m_pTimerText->setVisible(false);

                      m_pShade = kWindows.createWindow("ThalkLook/StaticImage", strName + SHADE_SUFFIX);
                      m_pShade->setProperty("FrameEnabled", "false");
                      m_pShade->setProperty("BackgroundEnabled", "false");
                      m_pShade->setProperty("Image", "ThalkLook/White");
                      m_pShade->setProperty("ImageColours", SHADE_COLOURS);
                      m_pShade->setMousePassThroughEnabled(true);
                      // The shade keeps its own opacity even when the watched window is faded.
                      m_pShade->setInheritsAlpha(false);
                      m_pShade->setVisible(false);
                      m_pWindow->addChild(m_pShade);
                  });
    // The stored fraction starts at -1, so this first 0 counts as a change and gives the shade its
    // position and size.
    SetShade(0.0f);
}

CGuiCoolDown::~CGuiCoolDown()
{
    Release();
}

// Can be called more than once: the pointers are cleared at the end, so the destructor finds
// nothing left to do after an explicit call.
void CGuiCoolDown::Release()
{
    if (m_pTimerText == nullptr && m_pShade == nullptr)
        return;
    Sdk::GuiGuard("destroying a cool-down display",
                  [&]
                  {
                      CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
                      if (m_pTimerText != nullptr)
                      {
                          // Both windows are taken from their parents before they are destroyed,
                          // so neither parent keeps a child that is gone.
                          DetachTimer();
                          kWindows.destroyWindow(m_pTimerText);
                      }
                      if (m_pShade != nullptr)
                      {
                          if (CEGUI::Window* pParent = m_pShade->getParent())
                              pParent->removeChild(m_pShade);
                          kWindows.destroyWindow(m_pShade);
                      }
                  });
    m_pTimerText = nullptr;
    m_pShade = nullptr;
}

std::string CGuiCoolDown::FormatSeconds(std::int32_t iSeconds)
{
    return iSeconds > 0 ? std::to_string(iSeconds) : std::string();
}

float CGuiCoolDown::ClampFraction(float fFraction)
{
    // Written as a negated comparison because every comparison with NaN is false; a plain test for
    // 0 or less would let NaN through.
    if (!(fFraction > 0.0f))
        return 0.0f;
    return fFraction < 1.0f ? fFraction : 1.0f;
}

void CGuiCoolDown::SetShade(float fFraction)
{
    fFraction = ClampFraction(fFraction);
    // The clamped values are compared, so going from 1.5 to 2.0 changes nothing and costs no
    // window calls.
    if (fFraction == m_fFraction)
        return;
    m_fFraction = fFraction;
    if (m_pShade == nullptr)
        return;
    // The shade covers the top of the window and drains downwards.
    Sdk::GuiGuard("drawing a cool-down shade",
                  [&]
                  {
                      m_pShade->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
                      // The top edge is fixed and only the height changes: 0.25 covers the upper
                      // quarter of the window, and 0 hides the shade.
                      m_pShade->setSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(fFraction, 0)));
                      m_pShade->setVisible(fFraction > 0.0f);
                  });
}

// Adds the text only while it has no parent, so repeated calls are harmless.
void CGuiCoolDown::AttachTimer()
{
    if (m_pTimerText != nullptr && m_pTimerText->getParent() == nullptr && m_pHudRoot != nullptr)
        Sdk::GuiGuard("showing a cool-down timer", [&] { m_pHudRoot->addChild(m_pTimerText); });
}

void CGuiCoolDown::DetachTimer()
{
    if (m_pTimerText == nullptr)
        return;
    if (CEGUI::Window* pParent = m_pTimerText->getParent())
        Sdk::GuiGuard("hiding a cool-down timer", [&] { pParent->removeChild(m_pTimerText); });
}

void CGuiCoolDown::Update(std::int32_t iSeconds, float fFraction)
{
    // The shade comes first because it changes more often than the whole seconds and must move
    // even when the number stays the same.
    SetShade(fFraction);
    if (m_pTimerText == nullptr)
        return;
    if (iSeconds > 0)
    {
        // Only a change of the number touches the windows.
        if (iSeconds == m_iShownSeconds && m_pTimerText->getParent() != nullptr)
            return;
        m_iShownSeconds = iSeconds;
        AttachTimer();
        Sdk::GuiGuard("showing a cool-down timer",
                      [&]
                      {
                          m_pTimerText->setVisible(true);
                          m_pTimerText->setText(FormatSeconds(iSeconds));
                          // The order of these calls decides what ends on top: the cool-down
                          // window, then this number, then the console's edit box if it is
                          // visible.
                          if (CEGUI::Window* pCoolDown = GuiData::GetWindow(COOLDOWN_WINDOW))
                              pCoolDown->moveToFront();
                          m_pTimerText->moveToFront();
                          // Typing stays on top of every timer.
                          if (CEGUI::Window* pConsole = GuiData::GetWindow(CONSOLE_EDITBOX);
                              pConsole && pConsole->isEffectiveVisible())
                              pConsole->moveToFront();
                      });
        return;
    }
    // Both conditions are needed: after ShowFull the number is 0 but the text still has a parent,
    // and it must be detached below.
    if (m_iShownSeconds == 0 && m_pTimerText->getParent() == nullptr)
        return;
    m_iShownSeconds = 0;
    Sdk::GuiGuard("hiding a cool-down timer",
                  [&]
                  {
                      m_pTimerText->setVisible(false);
                      if (m_pTimerText->getParent() != nullptr)
                          m_pTimerText->moveToBack();
                  });
    DetachTimer();
}

// Shades the whole window without a number. The text is attached but hidden, and the stored number
// is reset so that the next Update with seconds left sees a change, writes the text and shows it.
void CGuiCoolDown::ShowFull()
{
    AttachTimer();
    SetShade(1.0f);
    m_iShownSeconds = 0;
    if (m_pTimerText != nullptr)
        Sdk::GuiGuard("hiding a cool-down timer", [&] { m_pTimerText->setVisible(false); });
}

// Returns to the ready state but keeps both windows, so Update can show a new cool-down without
// creating anything.
void CGuiCoolDown::Clear()
{
    DetachTimer();
    SetShade(0.0f);
    m_iShownSeconds = 0;
    if (m_pTimerText != nullptr)
        Sdk::GuiGuard("hiding a cool-down timer", [&] { m_pTimerText->setVisible(false); });
}
} // namespace Thalk
