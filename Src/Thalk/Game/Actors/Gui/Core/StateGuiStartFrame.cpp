// The start menus' per-frame work (animations, slides, boxes, pop-ups, the
// shown screen's work, the test autopilot) and per-step work (refresh
// clocks, the chat's flood window, the connection icon).
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/PreGameAnimation.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "Thalk/Gui/GuiPopUpManager.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace Thalk
{
namespace
{
// One full turn of a sine in radians. A phase goes back to 0 after this many seconds whatever its
// speed, so a window with a whole-number speed ends its last swing where the next one begins.
constexpr float BOUNCE_PERIOD = 6.2831855f;
constexpr float BOUNCE_PIXELS = 10.0f;
// Of a left friends or home screen, about 10 ms of CEGUI's work a frame.
constexpr std::size_t WINDOWS_DESTROYED_A_FRAME = 25;
} // namespace

// The base state goes first, and its refusal ends the frame with nothing else run. The current
// screen is read again at each place that needs it, so a change of screen early in the frame
// counts for the later parts.
bool CStateGuiStart::Update(const unsigned& uiDt)
{
    if (!Sdk::CActorState::Update(uiDt))
        return false;
    const auto iDt = static_cast<std::int32_t>(uiDt);
    if (CPreGameAnimation* pBackground = GetPreGameAnimation())
        pBackground->Update(iDt);
    RunPendingQuit(iDt);
    DestroyWindowsSetAside(WINDOWS_DESTROYED_A_FRAME);
    if (m_eCurrentScreen == HOST)
        UpdateHostWaitingRoom(iDt);
    else if (m_eCurrentScreen == TEAM)
        UpdateTeamWaitingRoom(iDt);
    UpdateBouncingWindows(iDt);
    UpdateTabSlide(iDt);
    // Raising a box activates it: the open debug console keeps the keys.
    const auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetExistingInstance();
    if (pBoxes != nullptr && (pGui == nullptr || !pGui->IsConsoleShown()))
        pBoxes->BringVisibleBoxesToFront();
    if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
        pPopUps->Update(uiDt);
    switch (m_eCurrentScreen)
    {
    case LOGIN:
        UpdateDeferredLogout(iDt);
        break;
    case CREATEHERO:
        UpdateHeroViewer(iDt);
        break;
    case CUSTO:
        UpdateCustomHero(iDt);
        break;
    case LOAD:
        RefreshLoadingScreen();
        break;
    case HOME:
        UpdateHomeTabs(iDt);
        UpdateInventoryAreas();
        if (m_bHomeSaveStarted && m_iExitState == 4)
            GotoRequestedScreen();
        if (m_pGuiChat)
            m_pGuiChat->Update(uiDt);
        break;
    case REPLAY:
        RefreshStaleReplayList();
        if (m_pGuiChat)
            m_pGuiChat->Update(uiDt);
        break;
    case MAIL:
        RefillMailsIfAsked();
        if (m_pGuiChat)
            m_pGuiChat->Update(uiDt);
        break;
    case OPTION:
        FollowFullscreen();
        if (m_pGuiChat)
            m_pGuiChat->Update(uiDt);
        break;
    case FRIEND:
    case STAT:
    case JOIN:
    case SEARCH:
    case LEARNTOPLAY:
    case CREATEGAME:
    case HOST:
    case TEAM:
    case CREATEGUILD:
    case ENDSTAT:
    case MYGUILD:
    case MYGUILDMODIF:
        if (m_pGuiChat)
            m_pGuiChat->Update(uiDt);
        break;
    default:
        break;
    }
    UpdateSocialPanels(iDt);
    UpdateLeftMenu(iDt);
    UpdateScrollingText(m_kTicker, iDt);
    UpdateGameCountdownIfInGame(iDt);
    const CStartMenuHost* pHost = GetStartMenuHost();
    // This holds on each frame that gets here with the login screen shown, so the autopilot
    // repeats its request until the screen changes.
    if (pHost != nullptr && pHost->IsTestAutopilot() && m_eCurrentScreen == LOGIN)
        RequestLogin(CEGUI::EventArgs());
    return true;
}

// The join list's search clock moves with the steps, not with the frames. As in Update, a refusal
// by the base state stops the rest.
bool CStateGuiStart::Step(const unsigned& uiDt)
{
    if (!Sdk::CActorState::Step(uiDt))
        return false;
    const auto iDt = static_cast<std::int32_t>(uiDt);
    if (m_eCurrentScreen == JOIN)
        UpdateJoinList(iDt);
    else if (m_eCurrentScreen == HOST)
        StepHostWaitingRoom(iDt);
    else if (m_eCurrentScreen == TEAM)
        StepTeamWaitingRoom(iDt);
    m_kChatState.Step(uiDt);
    UpdateConnectionIcon(iDt);
    return true;
}

// The list keeps the bare pointer and UpdateBouncingWindows writes through it each frame, so a
// window must leave the list before it is destroyed. The phase starts at 0, the middle of the
// swing.
void CStateGuiStart::AddBouncingWindow(CEGUI::Window* pWindow, float fSpeed)
{
    m_vBouncingWindows.push_back({0.0f, fSpeed, pWindow});
}

void CStateGuiStart::UpdateBouncingWindows(std::int32_t iDt)
{
    for (SBouncingWindow& kBounce : m_vBouncingWindows)
    {
        // The phase counts seconds: with a speed of 2, a first frame of 16 ms gives 0.016 and an
        // offset of sin(0.032) * 10, about 0.3 pixels.
        kBounce.m_fPhase += static_cast<float>(iDt) * 0.001f;
        if (kBounce.m_pWindow != nullptr)
        {
            // The position is read back so that its other parts stay; the vertical pixel offset is
            // replaced, not added to, and any offset the layout gave there is lost.
            CEGUI::UVector2 vPosition = kBounce.m_pWindow->getPosition();
            vPosition.d_y.d_offset = std::sin(kBounce.m_fSpeed * kBounce.m_fPhase) * BOUNCE_PIXELS;
            kBounce.m_pWindow->setPosition(vPosition);
        }
        if (kBounce.m_fPhase >= BOUNCE_PERIOD)
            kBounce.m_fPhase = 0.0f;
    }
}

void CStateGuiStart::UpdateTabSlide(std::int32_t iDt)
{
    SlideWindow(m_bTabSlideIn, m_bTabSlideOut, m_pTabSlideIn, m_pTabSlideOut, m_fTabSlideTarget, 0.0f, iDt,
                TAB_SLIDE_SPEED, false);
}

bool CStateGuiStart::UpdateJoinList(std::int32_t iDt)
{
    if (m_pGuiChat)
        m_pGuiChat->Update(static_cast<unsigned>(iDt));
    m_fJoinListTimer += static_cast<float>(iDt) * 0.001f;
    // The timer is in seconds. It restarts from 0 instead of keeping the excess, so one long step
    // asks for the list once and not several times.
    if (m_fJoinListTimer >= m_fJoinListPeriod)
    {
        m_fJoinListTimer = 0.0f;
        ++m_iJoinListRefreshes;
        if (IsOnline())
            RequestGameSearch();
        else
            AskLanJoinList();
    }
    return true;
}
} // namespace Thalk
