/*
 * Runs the iris by resizing windows: a square overlay larger than the screen holds a circle
 * window, and four border windows fill the overlay around it. Setup loads the layout, finds the
 * windows and calls Begin; each Update then asks the subclass's PercentAt for a size, resizes the
 * circle and pulls the borders to its edges. The end time triggers the subclass's End once, and
 * Reset hides the layout and drops the window pointers. The two subclasses differ in their size
 * curve and in what End does with the target.
 */
#include "Thalk/Gui/GuiCircleTransition.h"

#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/SchemeManager.h>
#include <CEGUI/Window.h>

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
// The overlay is a square whose side is the screen's width times sqrt(2) on
// a 4:3 screen, so that its inscribed circle covers the screen.
const float kOverlaySide = 2.0f * std::sqrt(0.5f);
// Turns the side into a share of the screen's height. On an 800 by 600 screen the overlay is
// 1.41421 * 800 wide and 1.88561 * 600 high, 1131 pixels both ways, which is more than the 1000
// pixels of the screen's diagonal.
constexpr float kFourThirds = 1.33333f;

CEGUI::UDim Scale(float fScale)
{
    return CEGUI::UDim(fScale, 0.0f);
}

// The transition's windows take the sizes they are given, past the screen:
// CEGUI keeps a window within its maximum size, the screen's by default.
void LiftSizeLimit(CEGUI::Window* pWindow)
{
    // The limit sits in the pixel part of the size, so it does not depend on any parent window's
    // size.
    static const CEGUI::USize kUnlimited(CEGUI::UDim(0.0f, 1.0e6f), CEGUI::UDim(0.0f, 1.0e6f));
    if (pWindow != nullptr)
    {
        Sdk::GuiGuard("lifting a transition window's size limit", [&] { pWindow->setMaxSize(kUnlimited); });
    }
}

void SetArea(CEGUI::Window* pWindow, const CEGUI::URect& area)
{
    if (pWindow != nullptr)
    {
        Sdk::GuiGuard("placing a transition window", [&] { pWindow->setArea(area); });
    }
}

// The pixels one relative unit of the overlay spans along one side.
float PixelsOf(const CEGUI::UDim& size, int iScreen)
{
    // The scaled part is rounded to whole pixels before the offset is added: a scale of 1.41421 on
    // 800 pixels gives 1131.37 and so 1131.
    return static_cast<float>(static_cast<int>(size.d_scale * static_cast<float>(iScreen) + 0.5f)) + size.d_offset;
}
} // namespace

CGuiCircleTransition::CGuiCircleTransition(CGuiManager* pGuiManager, int iScreenWidth, int iScreenHeight)
    : m_pGuiManager(pGuiManager), m_iScreenWidth(iScreenWidth), m_iScreenHeight(iScreenHeight)
{
    m_afCircleSize[0] = 1.0f;
    m_afCircleSize[1] = 1.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        m_apBorders[i] = nullptr;
    }
}

// Only the overlay is required. A missing circle or border stays null and is skipped by the
// helpers and by the later updates.
bool CGuiCircleTransition::Setup(Sdk::CGuiWindow* pTarget, float fDuration)
{
    Sdk::CGuiWindowTransitionSingle::Setup(pTarget, fDuration);
    CGuiSystem* pSystem = m_pGuiManager ? m_pGuiManager->GetGuiSystem() : nullptr;
    if (pSystem == nullptr || pSystem->GetFileSystem() == nullptr)
    {
        return false;
    }
    // The windows draw with the transition's own look, loaded once.
    Sdk::GuiGuard("loading the transition scheme",
                  [&]
                  {
                      // The scheme is looked up by the name in OVERLAY, so the scheme file has to
                      // declare that same name for this test to find it loaded.
                      if (!CEGUI::SchemeManager::getSingleton().isDefined(OVERLAY))
                      {
                          CEGUI::SchemeManager::getSingleton().createFromFile(SCHEME);
                      }
                  });
    const Sdk::CPath layout = pSystem->GetFileSystem()->GetFullPath(Sdk::CPath(LAYOUT));
    Sdk::CGuiWindow* pOverlay = m_pGuiManager->LoadLayout(layout.ToString(), false);
    m_pOverlay = pOverlay ? pOverlay->GetCeguiWindow() : nullptr;
    if (m_pOverlay == nullptr)
    {
        return false;
    }
    const auto find = [&](const char* szName)
    {
        Sdk::CGuiWindow* pWindow = pSystem->GetWindow(Sdk::CPath(szName));
        return pWindow ? pWindow->GetCeguiWindow() : nullptr;
    };
    m_pCircle = find(CIRCLE);
    LiftSizeLimit(m_pOverlay);
    LiftSizeLimit(m_pCircle);
    for (size_t i = 0; i < 4; ++i)
    {
        m_apBorders[i] = find(BORDERS[i]);
        LiftSizeLimit(m_apBorders[i]);
    }
    const float fWidth = kOverlaySide;
    const float fHeight = kOverlaySide * kFourThirds;
    Sdk::GuiGuard("placing the transition",
                  [&]
                  {
                      m_pOverlay->setAlwaysOnTop(true);
                      // Half the overlay's size is taken from the screen's centre: a width of
                      // 1.41421 starts at -0.20711, so the same margin hangs over on both sides.
                      m_pOverlay->setArea(CEGUI::UVector2(Scale(0.5f - fWidth / 2.0f), Scale(0.5f - fHeight / 2.0f)),
                                          CEGUI::USize(Scale(fWidth), Scale(fHeight)));
                  });
    SetArea(m_pCircle, CEGUI::URect(Scale(0), Scale(0), Scale(1), Scale(1)));
    // Each border starts with no thickness on its own side of the overlay, in the order left, top,
    // right, bottom. UpdateBorders moves only the inner edge, so the outer edges set here hold for
    // the whole run.
    SetArea(m_apBorders[0], CEGUI::URect(Scale(0), Scale(0), Scale(0), Scale(1)));
    SetArea(m_apBorders[1], CEGUI::URect(Scale(0), Scale(0), Scale(1), Scale(0)));
    SetArea(m_apBorders[2], CEGUI::URect(Scale(1), Scale(0), Scale(1), Scale(1)));
    SetArea(m_apBorders[3], CEGUI::URect(Scale(0), Scale(1), Scale(1), Scale(1)));
    m_afCircleSize[0] = 1.0f;
    m_afCircleSize[1] = 1.0f;
    Begin();
    return true;
}

// Both kinds of transition hide and disable the target at the start; whether it comes back is
// decided by the subclass's End.
void CGuiCircleTransition::Begin()
{
    Sdk::GuiGuard("showing the transition", [&] { m_pOverlay->setVisible(true); });
    if (Sdk::CGuiWindow* pTarget = GetWindow())
    {
        pTarget->SetVisible(false);
        pTarget->Disable();
    }
    m_fElapsed = 0.0f;
    m_bEnded = false;
}

bool CGuiCircleTransition::Update(const int* piElapsedMs)
{
    Sdk::CGuiWindowTransitionSingle::Update(piElapsedMs);
    // Begin clears m_bEnded, so End runs once per run even though updates may go on after the
    // duration.
    if (m_fDuration <= m_fElapsed && !m_bEnded)
    {
        m_bEnded = true;
        End();
    }
    // The time is capped at the duration because the curves turn back beyond it; the circle thus
    // keeps its final size after the end.
    SetCircleSize(m_pCircle, PercentAt(std::min(m_fElapsed, m_fDuration)));
    UpdateBorders();
    return true;
}

void CGuiCircleTransition::SetCircleSize(CEGUI::Window* pCircle, float fPercent)
{
    if (pCircle == nullptr)
    {
        return;
    }
    const CEGUI::UVector2& position = pCircle->getPosition();
    const CEGUI::USize& size = pCircle->getSize();
    // The new corner is the old centre less half the new size. From position 0 and size 1, 50
    // percent gives a size of 0.5 at 0.25, and the centre stays at 0.5 however often this runs.
    // Only the relative parts are read, and the pixel offsets become 0.
    const float fWidth = fPercent / 100.0f * m_afCircleSize[0];
    const float fHeight = fPercent / 100.0f * m_afCircleSize[1];
    const float fX = position.d_x.d_scale + size.d_width.d_scale / 2.0f - fWidth / 2.0f;
    const float fY = position.d_y.d_scale + size.d_height.d_scale / 2.0f - fHeight / 2.0f;
    // Past the window's own size limits: the circle grows beyond the screen.
    Sdk::GuiGuard(
        "sizing the transition circle",
        [&] { pCircle->setArea(CEGUI::UVector2(Scale(fX), Scale(fY)), CEGUI::USize(Scale(fWidth), Scale(fHeight))); });
}

void CGuiCircleTransition::UpdateBorders()
{
    if (m_pCircle == nullptr || m_pOverlay == nullptr)
    {
        return;
    }
    const CEGUI::URect& circle = m_pCircle->getArea();
    // One pixel as a fraction of the overlay, since the borders are placed in the overlay's
    // relative units: 1/1131 on an 800 by 600 screen.
    const float fPixelWidth = 1.0f / PixelsOf(m_pOverlay->getWidth(), m_iScreenWidth);
    const float fPixelHeight = 1.0f / PixelsOf(m_pOverlay->getHeight(), m_iScreenHeight);
    const CEGUI::UDim right = circle.d_max.d_x - Scale(fPixelWidth);
    const CEGUI::UDim bottom = circle.d_max.d_y - Scale(fPixelHeight);
    const auto border = [&](size_t i) -> const CEGUI::URect& { return m_apBorders[i]->getArea(); };
    if (m_apBorders[0] != nullptr)
    {
        SetArea(m_apBorders[0], CEGUI::URect(border(0).d_min, CEGUI::UVector2(circle.d_min.d_x, border(0).d_max.d_y)));
    }
    if (m_apBorders[1] != nullptr)
    {
        SetArea(m_apBorders[1], CEGUI::URect(border(1).d_min, CEGUI::UVector2(border(1).d_max.d_x, circle.d_min.d_y)));
    }
    if (m_apBorders[2] != nullptr)
    {
        SetArea(m_apBorders[2], CEGUI::URect(CEGUI::UVector2(right, border(2).d_min.d_y), border(2).d_max));
    }
    if (m_apBorders[3] != nullptr)
    {
        SetArea(m_apBorders[3], CEGUI::URect(CEGUI::UVector2(border(3).d_min.d_x, bottom), border(3).d_max));
    }
}

// The target is left as End set it. The base class is reset last, after the window pointers are
// cleared.
void CGuiCircleTransition::Reset()
{
    if (m_pOverlay != nullptr && m_pGuiManager != nullptr && m_pGuiManager->GetGuiSystem() != nullptr)
    {
        // The layout stays loaded for the next transition, hidden.
        if (Sdk::CGuiWindow* pOverlay = m_pGuiManager->GetGuiSystem()->GetWindow(Sdk::CPath(OVERLAY)))
        {
            pOverlay->Disable();
            pOverlay->SetVisible(false);
        }
    }
    m_pOverlay = nullptr;
    m_pCircle = nullptr;
    for (size_t i = 0; i < 4; ++i)
    {
        m_apBorders[i] = nullptr;
    }
    Sdk::CGuiWindowTransitionSingle::Reset();
}

// The overlay is not hidden here: with the circle at 0 percent the borders cover all of it, and it
// stays up until Reset.
void CGuiCircleTransitionIn::End()
{
    if (Sdk::CGuiWindow* pTarget = GetWindow())
    {
        pTarget->SetVisible(false);
    }
}

// Equals 100 * (1 - t/D) squared, so the circle closes fast and then slows: 100 percent at the
// start, 25 at half the duration (u = 0.25) and 0 at the end (u = 0.5).
float CGuiCircleTransitionIn::PercentAt(float fElapsed) const
{
    const float fU = fElapsed / (2.0f * m_fDuration);
    return 100.0f - 400.0f * fU * (1.0f - fU);
}

// The overlay goes first, then the target is shown, enabled, made opaque and brought to the front.
// Without a target only the overlay is hidden.
void CGuiCircleTransitionOut::End()
{
    Sdk::GuiGuard("hiding the transition", [&] { m_pOverlay->setVisible(false); });
    Sdk::CGuiWindow* pTarget = GetWindow();
    if (pTarget == nullptr)
    {
        return;
    }
    pTarget->SetVisible(true);
    pTarget->Enable();
    if (CEGUI::Window* pWindow = pTarget->GetCeguiWindow())
    {
        Sdk::GuiGuard("showing the new screen",
                      [&]
                      {
                          pWindow->setAlpha(1.0f);
                          pWindow->moveToFront();
                      });
    }
}

// The second half of the same parabola, 100 * (t/D) squared: 0 percent at the start (u = 0.5), 25
// at half the duration (u = 0.75) and 100 at the end (u = 1).
float CGuiCircleTransitionOut::PercentAt(float fElapsed) const
{
    const float fU = (m_fDuration + fElapsed) / (2.0f * m_fDuration);
    return 100.0f - 400.0f * fU * (1.0f - fU);
}

void RegisterCircleTransitions(Sdk::CGuiWindowTransitionManager& transitions, CGuiManager& guiManager, int iScreenWidth,
                               int iScreenHeight)
{
    // The factories copy this pointer and the screen size; capturing the reference by value would
    // copy the manager itself. The manager must therefore outlive the registered kinds, and a
    // later change of resolution does not reach them.
    CGuiManager* pGui = &guiManager;
    transitions.RegisterKind("CircleTransitionIn", [=]
                             { return std::make_unique<CGuiCircleTransitionIn>(pGui, iScreenWidth, iScreenHeight); });
    transitions.RegisterKind("CircleTransitionOut", [=]
                             { return std::make_unique<CGuiCircleTransitionOut>(pGui, iScreenWidth, iScreenHeight); });
}
} // namespace Thalk
