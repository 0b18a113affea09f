// Leaving a game: the waiting room's Quit, the program's pending quit, and
// the events that end a game for the player (the answers to the host's
// cancellation and to a player's leaving, the host's cancel notice, the kick).
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
// The cache may have cleared the game already: the room's own record of it counts too.
bool CStateGuiStart::NamesHeldGame(std::uint32_t uiGame) const
{
    const std::uint32_t uiCurrent = DataInfoManager::GetInstance()->GetCurrentGame().id();
    // Id 0 stands for no game, so the first test keeps a message without an id from matching a
    // cleared cache. With the cache cleared (0) and 42 still held, an event for 42 matches and an
    // event for 0 does not.
    return uiGame != 0 && (uiGame == uiCurrent || uiGame == m_uiHeldGameId);
}

// Tells the session first, then the game center, and then settles when the network may be reset.
// Online, the screens change later, in the handlers of the game center's answer; offline the last
// lines change them here. The caller's reason reaches the game center only when a player who is
// not the session host leaves.
void CStateGuiStart::LeaveGame(ECancelReason eReason)
{
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    const bool bSessionHost = pHost != nullptr && pHost->IsSessionHost();
    // The other players are told before RequestNetReset below is reached, while the session they
    // would hear it through is still in use.
    if (bSessionHost)
        pHost->SendHostDisconnectToAll();
    const std::uint32_t uiGame = DataInfoManager::GetInstance()->GetCurrentGame().id();
    bool bAwaitAnswer = false;
    if (IsOnline() && uiGame != 0)
    {
        bool bSent = false;
        // The session host cancels the whole game, while a participant withdraws only itself. Each
        // request has its own answer handler: OnCancelGameEvent for the first,
        // OnGameCancelParticipationEvent for the second.
        if (bSessionHost)
        {
            GC::Matchmaking::CancelGameRequest kRequest;
            kRequest.set_idgame(uiGame);
            bSent = SendGameCenterRequest(kRequest);
        }
        else
        {
            GC::Matchmaking::GameCancelParticipationRequest kRequest;
            kRequest.set_idgame(uiGame);
            kRequest.set_reason(static_cast<GC::Matchmaking::CancelReason>(eReason));
            bSent = SendGameCenterRequest(kRequest);
        }
        // A nonzero m_uiLeavingGameId is what makes both answer handlers act; they ignore an
        // answer that arrives while it is 0. It is set only for a request that went out, since no
        // answer would come to clear it otherwise.
        if (bSent)
            m_uiLeavingGameId = uiGame;
        // A client stays in the session until the game center lets it go.
        bAwaitAnswer = bSent && !bSessionHost;
    }
    // A host, an offline player and a client whose request could not be sent ask for the reset
    // now. A client with a request under way skips it, and OnGameCancelParticipationEvent asks for
    // it once the answer accepts.
    if (pHost != nullptr && !bAwaitAnswer)
        pHost->RequestNetReset();
    // On the local network no answer comes: the room is left at once.
    if (!IsOnline() && (m_eCurrentScreen == HOST || m_eCurrentScreen == TEAM || !m_vTeam1Slots.empty()))
        EndGameOnScreen();
}

bool CStateGuiStart::OnLeaveGameClicked(const CEGUI::EventArgs&)
{
    LeaveGame(CANCEL_USER_ASKED);
    return true;
}

// Only records the wish to quit and restarts the wait counter; RunPendingQuit does the work over
// later calls. m_bQuitRequested is not cleared with m_bQuitPending, so EndGameOnScreen still
// changes no screen after the quit has run.
void CStateGuiStart::RequestQuit()
{
    if (m_eCurrentScreen == HOME)
        LeaveHome(false, true);
    m_bQuitPending = true;
    m_bQuitRequested = true;
    m_iQuitWaitMs = 0;
}

// Meant to be called repeatedly with the elapsed milliseconds. Each call either returns to go on
// waiting for the home screen's saves or carries the quit through to the end.
void CStateGuiStart::RunPendingQuit(std::int32_t iDt)
{
    if (!m_bQuitPending)
        return;
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    // The network manager is not replaced while the program quits.
    if (pHost != nullptr)
        pHost->CancelNetReset();
    if (m_eCurrentScreen == HOME && m_bHomeSaveStarted && m_iExitState < 4)
    {
        // A save that never answers does not hold the quit.
        m_iQuitWaitMs += iDt;
        // Returning here leaves m_bQuitPending set, so the next call adds its own time. With a
        // limit of 1000 and steps of 400, the third call reaches 1200 and goes on to quit.
        if (m_iQuitWaitMs < QUIT_SAVE_WAIT_MS)
            return;
        SDK_WARNING("The home screen's saves did not all answer within %d s: quitting", QUIT_SAVE_WAIT_MS / 1000);
    }
    if (m_eCurrentScreen == HOME)
    {
        SetCurrentScreen(UNDEFINED);
        m_iExitState = 0;
    }
    LeaveGame(CANCEL_USER_ASKED);
    // LeaveGame may just have asked for a reset itself, so the cancellation above has to be
    // repeated after it.
    if (pHost != nullptr)
        pHost->CancelNetReset();
    // Cleared before Quit, so a further call returns at the top and neither leaves the game nor
    // quits a second time.
    m_bQuitPending = false;
    if (CStartMenuHost* pMenuHost = GetStartMenuHost())
        pMenuHost->Quit();
}

// Takes the waiting room away while another screen is current, with the variant chosen by this
// player's role in the game. The top menu's way back goes too, since there is no room left to
// return to.
void CStateGuiStart::HideWaitingRoomAfterLeaving()
{
    if (m_bGameHost)
        CloseHostWaitingRoom();
    else
        CloseTeamWaitingRoom();
    ShowGoAndSearchForGroup();
    SetVisibleIfPresent("TopMenu/backtowaitingroom", false);
}

void CStateGuiStart::EndGameOnScreen()
{
    // The held id is dropped even when the screens are left alone below, so later messages naming
    // this game no longer match through it.
    m_uiHeldGameId = 0;
    if (m_bQuitRequested || m_bLogoutRequested)
        return;
    switch (m_eCurrentScreen)
    {
    case HOST:
    case TEAM:
        GotoHome();
        break;
    // The end statistics stay up when the game ends under them.
    case ENDSTAT:
        break;
    default:
        HideWaitingRoomAfterLeaving();
        break;
    }
}

// Handles the answer to a CancelGameRequest, sent by LeaveGame for a session host or by
// CancelUnhostedGame. No network reset is asked for here because both senders already did that.
bool CStateGuiStart::OnCancelGameEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventCancelGame*>(pMessage);
    if (m_uiLeavingGameId == 0)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Cancel answer nobody waits for: ignored");
        return true;
    }
    // A refusal keeps the game and its room: Quit may be pressed again.
    if (pEvent->HasError())
    {
        m_uiLeavingGameId = 0;
        ShowErrorBox(pEvent->GetError().label);
        return true;
    }
    // Compared before anything is cleared: ClearCurrentGame and EndGameOnScreen below wipe the two
    // ids NamesHeldGame looks at. An answer about some other game ends the wait but leaves the
    // current game untouched.
    const bool bCurrent = NamesHeldGame(pEvent->GetData().idgame());
    m_uiLeavingGameId = 0;
    if (!bCurrent)
        return true;
    DataInfoManager::GetInstance()->ClearCurrentGame();
    EndGameOnScreen();
    return true;
}

// Handles the answer to a participant's withdrawal. It follows the same steps as OnCancelGameEvent
// and adds what LeaveGame held back for a client: the end of the join wait and the network reset.
bool CStateGuiStart::OnGameCancelParticipationEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::GameCancelParticipationEvent*>(pMessage);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart:: OnGameCancelParticipationEvent....");
    if (m_uiLeavingGameId == 0)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Participation answer nobody waits for: ignored");
        return true;
    }
    if (pEvent->HasError())
    {
        m_uiLeavingGameId = 0;
        ShowErrorBox(pEvent->GetError().label);
        return true;
    }
    const bool bCurrent = NamesHeldGame(pEvent->GetData().idgame());
    m_uiLeavingGameId = 0;
    if (!bCurrent)
        return true;
    DataInfoManager::GetInstance()->ClearCurrentGame();
    // With the pending flag down, a connection failure reported late to OnNetConnectComplete no
    // longer calls LeaveGame for a game already left.
    m_fJoinConnectTimer = 0.0f;
    m_bJoinConnectPending = false;
    if (CWaitingRoomHost* pHost = GetWaitingRoomHost(); pHost != nullptr && !m_bQuitPending)
        pHost->RequestNetReset();
    EndGameOnScreen();
    return true;
}

// This notice comes without a request from this player, so m_uiLeavingGameId is not consulted;
// matching the held game is the only filter. An error is dropped without a box.
bool CStateGuiStart::OnCancelGameNotificationEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventCancelGameNotification*>(pMessage);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart:: OnCancelGameNotificationEvent....");
    if (pEvent->HasError() || !NamesHeldGame(pEvent->GetData().idgame()))
        return true;
    DataInfoManager::GetInstance()->ClearCurrentGame();
    EndGameOnScreen();
    return true;
}

// Being kicked also arrives unasked. Unlike the other endings it does not go through
// EndGameOnScreen, so it clears the held id itself and picks its own screen change.
bool CStateGuiStart::OnNotificationGameKicked(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventNotificationGameKicked*>(pMessage);
    if (pEvent->HasError() || !NamesHeldGame(pEvent->GetData().idgame()))
        return true;
    DataInfoManager::GetInstance()->ClearCurrentGame();
    m_uiHeldGameId = 0;
    if (CWaitingRoomHost* pHost = GetWaitingRoomHost())
        pHost->RequestNetReset();
    MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetInstance();
    if (m_eCurrentScreen == TEAM || m_eCurrentScreen == HOST)
    {
        // From the room's own screens the player goes home only after confirming the box. On other
        // screens the box has no handler, and the room is hidden at once unless the end statistics
        // are showing.
        pBoxes->ShowOkDialBox<CStateGuiStart>(this, &CStateGuiStart::OnKickedBoxConfirmed, "TITLE_OWNED", "TEXT_OWNED",
                                              true, true, nullptr);
        return true;
    }
    pBoxes->ShowOkDialBox<CStateGuiStart>(nullptr, nullptr, "TITLE_OWNED", "TEXT_OWNED", true, true, nullptr);
    if (m_eCurrentScreen == ENDSTAT)
        return true;
    HideWaitingRoomAfterLeaving();
    return true;
}

bool CStateGuiStart::OnKickedBoxConfirmed(const CEGUI::EventArgs&)
{
    GotoHome();
    return true;
}
} // namespace Thalk
