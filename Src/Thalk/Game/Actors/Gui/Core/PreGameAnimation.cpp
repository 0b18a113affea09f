/*
 * Drives the animated scene behind the start menus by moving and switching the windows of one
 * loaded layout. Build loads the layout and binds its windows to animations, SetState picks
 * running or stopped, and Update passes elapsed milliseconds to the animations only in state 0.
 * Scenery chains and clouds get their positions through static callbacks that cast a raw pointer
 * back to a Linear or WaveMotion. This class owns those movers, so they must live as long as the
 * animations using them.
 */
#include "Thalk/Game/Actors/Gui/Core/PreGameAnimation.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/Window.h>

#include <cmath>

namespace Thalk
{
namespace
{
constexpr Linear::Rect CHAIN_BOUNDS = {-0.5762f, 0.0f, 1.7291f, 1.0f};
constexpr float CHAIN_RESET_X = 1.7291f;
// Screen-relative widths per second, indexed by layer number minus one; negative values move left,
// and layer 1 is the fastest.
constexpr float LAYER_SPEEDS[] = {-0.04f, -0.025f, -0.015f};
constexpr Linear::Rect WAVE = {0.36f, -0.068f, 0.8f, 0.0f};
constexpr Linear::Rect WAVE_BOUNDS = {-0.3f, -0.5f, 1.3f, 0.5f};
constexpr float WAVE_SPEED = -0.05f;
// Equal to the right bound, which is exclusive, so a cloud just reset still counts as outside
// until a step with a positive time moves it left. At 0.05 per second the 1.6 wide crossing takes
// about 32 seconds.
constexpr float WAVE_RESET_X = 1.3f;

struct SPicture
{
    const char* szWindow;
    const char* szPrefix;
    float fPeriodMs;
};
constexpr SPicture PICTURES[] = {
    {"Anim/plan_1b/door", "Anime_objets/menup_door_", 2000.0f},
    {"Anim/plan_1b/win1", "Anime_objets/menup_win1_", 1700.0f},
    {"Anim/plan_1b/win2", "Anime_objets/menup_win2_", 1200.0f},
    {"Anim/plan_1b/win3", "Anime_objets/menup_win3_", 2300.0f},
    {"Anim/plan_1b/win4", "Anime_objets/menup_win4_", 2000.0f},
};
} // namespace

Linear::Linear(const Rect& kBounds, float fVx, float fVy, float fResetX, float fResetY, bool bKeep)
    : m_kBounds(kBounds), m_fVx(fVx), m_fVy(fVy), m_fResetX(fResetX), m_fResetY(fResetY), m_bKeep(bKeep)
{
}

bool Linear::IsInside(float fX, float fY) const
{
    return m_kBounds.m_fLeft <= fX && fX < m_kBounds.m_fRight && m_kBounds.m_fTop <= fY && fY < m_kBounds.m_fBottom;
}

bool Linear::Move(int iDtMs, float* pfX, float* pfY) const
{
    *pfX += static_cast<float>(iDtMs) * 0.001f * m_fVx;
    *pfY += static_cast<float>(iDtMs) * 0.001f * m_fVy;
    if (IsInside(*pfX, *pfY))
        return false;
    // With bKeep the overshoot stays in the position and the return value alone reports the exit;
    // the reset coordinates are then unused.
    if (!m_bKeep)
    {
        *pfX = m_fResetX;
        *pfY = m_fResetY;
    }
    return true;
}

bool Linear::MoveCallback(void* pObject, int* piDtMs, float* pfX, float* pfY)
{
    // The cast is valid only if the pointer was handed over as a Linear*, since void* carries no
    // type.
    return static_cast<const Linear*>(pObject)->Move(*piDtMs, pfX, pfY);
}

WaveMotion::WaveMotion(const Linear::Rect& kWave, const Linear::Rect& kBounds, float fVx, float fVy, float fResetX,
                       float fResetY)
    : m_kWave(kWave), m_linear(kBounds, fVx, fVy, fResetX, fResetY, false)
{
}

bool WaveMotion::Move(int iDtMs, float* pfX, float* pfY) const
{
    // The linear alone decides the exit: its reset puts the cloud back at {1.3, 0}.
    const bool bLeft = m_linear.Move(iDtMs, pfX, pfY);
    if (bLeft)
        return true;
    // The y is computed from x alone, replacing what the linear step gave. With WAVE the span is
    // 0.44 and y stays between -0.068 and 0: x = 0.22 gives about 0, x = 0.66 about -0.068.
    const float fSpan = m_kWave.m_fRight - m_kWave.m_fLeft;
    *pfY = std::sin(*pfX * 3.14f / fSpan) * (m_kWave.m_fBottom - m_kWave.m_fTop) / 2.0f +
           (m_kWave.m_fBottom + m_kWave.m_fTop) / 2.0f;
    return false;
}

bool WaveMotion::MoveCallback(void* pObject, int* piDtMs, float* pfX, float* pfY)
{
    return static_cast<const WaveMotion*>(pObject)->Move(*piDtMs, pfX, pfY);
}

CPreGameAnimation::CPreGameAnimation(CActorGui* pGui) : m_pGui(pGui)
{
    // A scene a former state left loaded is not shown twice.
    if (CEGUI::Window* pRoot = GuiData::GetWindow(ROOT))
        pRoot->setVisible(false);
}

CPreGameAnimation::~CPreGameAnimation()
{
    Release();
}

bool CPreGameAnimation::Build(int iScreenWidth, int iScreenHeight)
{
    if (m_bBuilt)
        return true;
    if (m_pGui == nullptr || !m_pGui->LoadLayout(LAYOUT, false))
        return false;
    m_strLayout = LAYOUT;
    if (CEGUI::Window* pRoot = GuiData::GetWindow(ROOT))
    {
        pRoot->setAlwaysOnTop(false);
        pRoot->moveToBack();
    }
    // Set only after the layout has loaded, so a failed load can be tried again. The state is
    // untouched: nothing moves until SetState(0).
    m_bBuilt = true;
    for (const SPicture& kPicture : PICTURES)
    {
        CEGUI::Window* pWindow = GuiData::GetWindow(kPicture.szWindow);
        auto pAnimation =
            std::make_unique<CGuiImageAnimation>(CGuiImageAnimation::MODE_SINGLE, iScreenWidth, iScreenHeight);
        // A picture without its window is dropped, and the rest of the scene is still built.
        if (pWindow == nullptr || !pAnimation->BindWindow(pWindow))
            continue;
        pAnimation->DefineSequence(0, kPicture.szPrefix, kPicture.fPeriodMs, 2);
        m_vpAnimations.push_back(std::move(pAnimation));
    }
    for (int iLayer = 1; iLayer <= 3; ++iLayer)
    {
        auto pChain = std::make_unique<CGuiImageAnimation>(CGuiImageAnimation::MODE_CHAIN, iScreenWidth, iScreenHeight);
        m_vpMovers.push_back(
            std::make_unique<Linear>(CHAIN_BOUNDS, LAYER_SPEEDS[iLayer - 1], 0.0f, CHAIN_RESET_X, 0.0f, true));
        for (const char cPart : {'a', 'b', 'c', 'd'})
            if (CEGUI::Window* pWindow = GuiData::GetWindow(Sdk::Format("Anim/plan_%d%c", iLayer, cPart)))
                pChain->BindWindow(pWindow);
        // Linked once the layer's parts are bound; a part missing from the layout has been
        // skipped.
        pChain->LinkChain();
        pChain->SetMover(&Linear::MoveCallback, m_vpMovers.back().get());
        m_vpAnimations.push_back(std::move(pChain));
    }
    // One object serves all three clouds, because Move is const and each position comes in through
    // the pointers.
    m_pWave = std::make_unique<WaveMotion>(WAVE, WAVE_BOUNDS, WAVE_SPEED, 0.0f, WAVE_RESET_X, 0.0f);
    for (int iCloud = 1; iCloud <= 3; ++iCloud)
    {
        auto pCloud =
            std::make_unique<CGuiImageAnimation>(CGuiImageAnimation::MODE_SINGLE, iScreenWidth, iScreenHeight);
        if (CEGUI::Window* pWindow = GuiData::GetWindow(Sdk::Format("Anim/nuage_%d", iCloud)))
            pCloud->BindWindow(pWindow);
        pCloud->SetMover(&WaveMotion::MoveCallback, m_pWave.get());
        m_vpAnimations.push_back(std::move(pCloud));
    }
    return true;
}

void CPreGameAnimation::ShowRoot(bool bVisible, bool bEnabled) const
{
    if (CEGUI::Window* pRoot = GuiData::GetWindow(ROOT))
    {
        pRoot->setVisible(bVisible);
        pRoot->setEnabled(bEnabled);
        if (bVisible)
            pRoot->moveToBack();
    }
}

void CPreGameAnimation::SetState(int iState, bool bVisible)
{
    m_iState = iState;
    // An empty name means no layout was loaded or the scene was given up: the state is still
    // recorded, but the window is left alone.
    if (m_strLayout.empty())
        return;
    if (iState == 0)
        ShowRoot(bVisible, true);
    else if (iState == 1)
    {
        ShowRoot(false, false);
        m_strLayout.clear();
    }
    // Paused while the menus are left: hidden, to be shown again.
    else if (!bVisible)
        ShowRoot(false, true);
}

void CPreGameAnimation::Update(int iDtMs)
{
    if (m_iState != 0)
        return;
    for (const auto& pAnimation : m_vpAnimations)
        pAnimation->Update(&iDtMs);
}

void CPreGameAnimation::Release()
{
    if (!m_strLayout.empty())
    {
        ShowRoot(false, false);
        m_strLayout.clear();
    }
    m_iState = 1;
    // Animations go first because they hold raw pointers to the movers and the wave. Default
    // member destruction would run the other way round, which is why the destructor calls Release.
    m_vpAnimations.clear();
    m_vpMovers.clear();
    m_pWave.reset();
}
} // namespace Thalk
