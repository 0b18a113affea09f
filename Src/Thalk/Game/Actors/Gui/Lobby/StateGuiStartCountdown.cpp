// The host's launch of the game and the game-start countdown: five seconds
// in the key-registration pop-up over the waiting room, after which the host
// tells every player to load the match and opens the loading screen.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
constexpr const char* POP_UP = "KeyRegister";
constexpr const char* WARNING = "KeyRegister/Warning";

// Starts every player's countdown (game message 2, the host's own included).
void StartEveryCountdown()
{
    if (CWaitingRoomHost* pHost = GetWaitingRoomHost())
    {
        pHost->SetLocalPlayerInfoValue(1);
        pHost->SendStartCountdown();
    }
}
} // namespace

bool CStateGuiStart::LaunchGame(const CEGUI::EventArgs&)
{
    // Reset before the checks, so even a refused launch leaves no countdown running.
    m_iCountdown = 0;
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    if (pHost == nullptr)
        return true;
    // The two counts must be equal: with 3 team choices among 4 players the click only writes a
    // log line, without a box for the host.
    if (pHost->GetTeamAssignmentCount() != pHost->GetSessionPlayerCount())
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Cannot Launch Game : waiting for all team selection ...");
        return true;
    }
    const PlayersGroupInfo* pGroup = DataInfoManager::GetInstance()->GetPlayersGroupInfo();
    if (pGroup != nullptr && pGroup->IsPlayerInGroup())
    {
        // Open invitations are tested before absent members, so a group with both shows the
        // invitation box. A group of 4 with only 3 team assignments and no open invitation gets
        // the join box.
        if (!pGroup->GetInvitedPlayers().empty())
        {
            ShowOkBox("TITLE_WAITINVITEDPLAYERS", "TEXT_WAITINVITEDPLAYERS");
            return true;
        }
        if (pHost->GetTeamAssignmentCount() < pGroup->GetMembers().size())
        {
            ShowOkBox("TITLE_WAITJOINPLAYER", "TEXT_WAITJOINPLAYER");
            return true;
        }
    }
    // Comes after the last refusal, so a launch that is turned down leaves the host still waiting
    // for players.
    pHost->StopWaiting();
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "LaunchGame...");
    if (!IsOnline())
    {
        // No game center on the local network: the launch is the host's alone.
        StartEveryCountdown();
        return true;
    }
    // Online, the countdown does not start here. The request marks the game as started, and
    // OnUpdateGameStatusEvent starts the countdown once the answer has come without an error.
    ShowWaitBox("TITLE_START_GAME", "TEXT_START_GAME", BOX_GAME_START);
    GC::Matchmaking::UpdateGameStatusRequest kRequest;
    kRequest.set_idgame(DataInfoManager::GetInstance()->GetCurrentGame().id());
    kRequest.set_gamestatus(GC::Matchmaking::Started);
    SendGameCenterRequest(kRequest);
    return true;
}

bool CStateGuiStart::OnUpdateGameStatusEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::UpdateGameStatusEvent*>(pMessage);
    // Closed before the answer is looked at, so the error, ignored and accepted paths all leave
    // without the wait box.
    CloseWaitBox(BOX_GAME_START);
    if (pEvent->HasError())
    {
        ShowErrorBox(pEvent->GetError().label);
        return true;
    }
    // An answer for a game this player no longer holds starts nothing.
    if (!m_bGameHost || pEvent->GetData().idgame() != DataInfoManager::GetInstance()->GetCurrentGame().id())
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Game status answer for game %u ignored",
                          pEvent->GetData().idgame());
        return true;
    }
    StartEveryCountdown();
    return true;
}

bool CStateGuiStart::OnStartGameCountdown(Sdk::CStateMsg*)
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    // Returning here leaves m_iCountdown as it was: without its pop-up layout no new countdown
    // begins.
    if (pGui == nullptr || !pGui->LoadLayout(KEY_REGISTER_LAYOUT, true))
        return true;
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    if (pHost != nullptr)
        pHost->ActivateChatInput(false);
    m_iCountdown = COUNTDOWN_MS;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Start menus: the game starts in %d s", COUNTDOWN_MS / 1000);
    if (pHost != nullptr)
        pHost->SetGameStarting(true);
    if (CEGUI::Window* pPopUp = GuiData::GetWindow(POP_UP))
    {
        pPopUp->setVisible(true);
        pPopUp->activate();
        pPopUp->moveToFront();
    }
    GuiData::SetTextByName("KeyRegister/Back/Title", GuiData::GetLocalizedText("GAME_WILL_START_IN"));
    SetVisibleIfPresent("KeyRegister/text", true);
    GuiData::SetTextByName("KeyRegister/text", GuiData::GetLocalizedText("GAME_START_DESC"));
    GuiData::SetTextByName(WARNING, Sdk::Format("%d", COUNTDOWN_MS / 1000));
    for (const char* szHidden :
         {"KeyRegister/AlreadyDefine", "KeyRegister/Confirm", "KeyRegister/okbutt", "KeyRegister/cancelbutt"})
        SetVisibleIfPresent(szHidden, false);
    return true;
}

// A skipped call takes no time off the countdown, it only pauses it. It runs offline, or online
// while the player is in a game, and stands still once the match is loading.
void CStateGuiStart::UpdateGameCountdownIfInGame(std::int32_t iDt)
{
    const CWaitingRoomHost* pHost = GetWaitingRoomHost();
    if (pHost != nullptr && pHost->IsLoadingGame())
        return;
    if (DataInfoManager::GetInstance()->IsInGame() || !IsOnline())
        UpdateGameCountdown(iDt);
}

void CStateGuiStart::UpdateGameCountdown(std::int32_t iDt)
{
    if (m_iCountdown == 0)
        return;
    if (CEGUI::Window* pPopUp = GuiData::GetWindow(POP_UP))
        pPopUp->moveToFront();
    // The text changes only when a whole second is crossed, and is rounded up. From 4010 with a
    // step of 16, 4 becomes 3 and "4" is written. The last step, say 10 to -6, gives 0 on both
    // sides and writes nothing.
    if (m_iCountdown / 1000 != (m_iCountdown - iDt) / 1000 && GuiData::GetWindow(WARNING) != nullptr)
        GuiData::SetTextByName(WARNING, Sdk::Format("%d", (m_iCountdown - iDt) / 1000 + 1));
    m_iCountdown -= iDt;
    if (m_iCountdown > 0)
        return;
    // Zero is the idle mark tested at the top. An overshoot such as -6 must be brought back to it,
    // or the next update would run the end of the countdown again.
    m_iCountdown = 0;
    // The countdown ends on every player's machine, but only the host acts on it; the others
    // depend on the message sent below.
    if (!m_bGameHost)
        return;
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    if (pHost != nullptr)
    {
        pHost->SendGotoLoading();
        pHost->ActivateChatInput(true);
    }
    GotoLoading();
}
} // namespace Thalk
