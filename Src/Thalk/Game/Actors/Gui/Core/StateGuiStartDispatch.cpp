// The start menus' message dispatch: one ordered table of type tests, the
// first matching row decides, except for the rows that let the message go on.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Common/Log.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/Invitations.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Net/NetEvents.h"

#include <CEGUI/CEGUI.h>

#include <utility>

namespace Thalk
{
// One row of the dispatch table. A handler returns true when it took the message; false makes the
// search go on as if the row had not matched.
struct CStateGuiStart::SRoute
{
    // Only recorded in m_viLastDispatchRows; the place in the table, not this number, decides
    // which row is tested first.
    int m_iRow;
    // A function rather than a descriptor, so the class description is fetched at each test and
    // not when the table is built.
    const Sdk::CClassDesc* (*m_pfnClass)();
    FHandler m_pfnHandler;
    // The tests go on after this row's handler.
    bool m_bGoOn;
};

namespace
{
// Gives every message class a plain function of the same type, whose address can stand in the
// tables.
template <class T> const Sdk::CClassDesc* DescOf()
{
    return T::GetStaticClassDesc();
}

// The waiting box each later screen's answer closes; -1 for none.
int WaitBoxOf(const Sdk::CStateMsg* pMessage)
{
    static const std::pair<const Sdk::CClassDesc* (*)(), int> BOXES[] = {
        {&DescOf<GC::EventHeroCreate>, CStateGuiStart::BOX_HERO_CREATE},
        {&DescOf<GC::EventDelete>, CStateGuiStart::BOX_HERO_DELETE},
        {&DescOf<GC::EventHeroStatistics>, CStateGuiStart::BOX_HERO_STATS},
        {&DescOf<GC::EventHeroRewards>, CStateGuiStart::BOX_HERO_REWARDS},
        {&DescOf<GC::EventUpdateHistory>, CStateGuiStart::BOX_SET_STORY},
        {&DescOf<GC::EventHeroUpdateInventory>, CStateGuiStart::BOX_SET_INVENTORY},
        {&DescOf<GC::EventUpdateCustom>, CStateGuiStart::BOX_UPDATE_CUSTO},
        {&DescOf<GC::EventUpdateWeapon>, CStateGuiStart::BOX_UPDATE_WEAPON},
    };
    // Compares the exact class, unlike the route table, which uses IsKindOf: a message of a
    // derived class finds no box here.
    for (const auto& kBox : BOXES)
        if (pMessage->GetClassDesc() == kBox.first())
            return kBox.second;
    return -1;
}
} // namespace

// Builds the table at the first call and keeps it. Order matters where a class appears twice: the
// pop-up rows 1, 2 and 3 must stand before rows 28, 29 and 41, which take the same hero
// statistics, rewards and list when no pop-up wants them. Rows 59 and 60 are the ones that let the
// tests go on after their handler.
const std::vector<CStateGuiStart::SRoute>& CStateGuiStart::GetRoutes()
{
    using S = CStateGuiStart;
    static const std::vector<SRoute> ROUTES = {
        {1, &DescOf<GC::EventHeroStatistics>, &S::OnPopUpHeroStats, false},
        {2, &DescOf<GC::EventHeroRewards>, &S::OnPopUpHeroRewards, false},
        {3, &DescOf<GC::EventHeroList>, &S::OnPopUpHeroList, false},
        {4, &DescOf<GC::LoginEvent>, &S::OnLoginMessage, false},
        {5, &DescOf<GC::LogoutEvent>, &S::OnLogoutMessage, false},
        {6, &DescOf<GC::ServerConnectionLostEvent>, &S::OnServerConnectionLost, false},
        {7, &DescOf<GC::EventGameCreate>, &S::OnGameCreateEvent, false},
        {8, &DescOf<GC::GameParticipationEvent>, &S::OnGameParticipationEvent, false},
        {9, &DescOf<GC::GameCancelParticipationEvent>, &S::OnGameCancelParticipationEvent, false},
        {10, &DescOf<GC::EventSearchGame>, &S::OnSearchGameEvent, false},
        {11, &DescOf<GC::UpdateGameStatusEvent>, &S::OnUpdateGameStatusEvent, false},
        {12, &DescOf<GC::EventCancelGame>, &S::OnCancelGameEvent, false},
        {13, &DescOf<GC::EventNotificationGameKicked>, &S::OnNotificationGameKicked, false},
        {14, &DescOf<GC::EventGameKickParticipant>, &S::OnGameKickParticipantEvent, false},
        {15, &DescOf<GC::EventCancelGameNotification>, &S::OnCancelGameNotificationEvent, false},
        {16, &DescOf<GC::EventOwnedList>, &S::OnOwnedList, false},
        {17, &DescOf<GC::EventEquipableForClass>, &S::OnEquipableForClass, false},
        {18, &DescOf<GC::EventHeroCreate>, &S::OnEventHeroCreate, false},
        {19, &DescOf<GC::EventDelete>, &S::OnEventDelete, false},
        {20, &DescOf<GC::EventUpdateHistory>, &S::OnEventUpdateHistory, false},
        {21, &DescOf<GC::EventUserInventory>, &S::OnUserInventory, false},
        {22, &DescOf<GC::EventHeroUpdateInventory>, &S::OnHeroUpdateInventory, false},
        {23, &DescOf<GC::EventUpdateCustom>, &S::OnEventUpdateCustom, false},
        {24, &DescOf<GC::EventSendChatToPrivateByName>, &S::OnSendChatToPrivateByNameEvent, false},
        {25, &DescOf<GC::EventSendChatToUsersGroup>, &S::OnConsumed, false},
        {26, &DescOf<GC::EventNotificationChatMessage>, &S::OnNotificationChatMessageEvent, false},
        {27, &DescOf<GC::EventUpdateWeapon>, &S::OnEventUpdateWeapon, false},
        {28, &DescOf<GC::EventHeroStatistics>, &S::OnHeroStatistics, false},
        {29, &DescOf<GC::EventHeroRewards>, &S::OnEventHeroRewards, false},
        {30, &DescOf<GC::EventGetSelfFriends>, &S::OnSelfFriends, false},
        {31, &DescOf<GC::EventGetSelfIgnoredUsers>, &S::OnSelfIgnoredUsers, false},
        {32, &DescOf<GC::EventUpdateRelationship>, &S::OnUpdateRelationshipEvent, false},
        {33, &DescOf<GC::EventNotificationRelationshipUserStatusChanged>, &S::OnRelationshipUserStatusChangedEvent,
         false},
        {34, &DescOf<GC::EventNotificationRelationshipUserHeroChanged>, &S::OnRelationshipUserHeroChangedEvent, false},
        {35, &DescOf<GC::EventNoticeGameEndFailed>, &S::OnNoticeGameEndFailedEvent, false},
        {36, &DescOf<GC::EventNoticeGameEndSucceded>, &S::OnNoticeGameEndSuccededEvent, false},
        {37, &DescOf<GC::EventHeroSearch>, &S::OnHeroSearchEvent, false},
        {38, &DescOf<GC::EventUserSearch>, &S::OnUserSearchEvent, false},
        {39, &DescOf<GC::EventGetNews>, &S::OnGetNews, false},
        {40, &DescOf<GC::EventNotificationEquipableBought>, &S::OnEquipableBought, false},
        {41, &DescOf<GC::EventHeroList>, &S::OnLaterAnswer, false},
        {42, &DescOf<GC::EventGroupInvitationToJoin>, &S::OnGroupDataEvent, false},
        {43, &DescOf<GC::EventGroupLeave>, &S::OnGroupEndedEvent, false},
        {44, &DescOf<GC::EventNotificationGroupCreation>, &S::OnGroupDataEvent, false},
        {45, &DescOf<GC::EventNotificationGroupDestruction>, &S::OnGroupEndedEvent, false},
        {46, &DescOf<GC::EventNotificationGroupInvitationToJoin>, &S::OnGroupInvitationNotification, false},
        {47, &DescOf<GC::EventNotificationGroupInvitationToJoinAnswer>, &S::OnGroupInvitationAnswerEvent, false},
        {48, &DescOf<GC::EventNotificationGroupData>, &S::OnGroupDataEvent, false},
        {49, &DescOf<GC::EventNotificationGroupPlayerInvited>, &S::OnGroupPlayerInvitedEvent, false},
        {50, &DescOf<GC::EventNotificationGroupNewPlayerJoined>, &S::OnGroupNewPlayerJoinedEvent, false},
        {51, &DescOf<GC::EventNotificationGroupPlayerLeft>, &S::OnGroupPlayerLeftEvent, false},
        {52, &DescOf<GC::EventNotificationGroupHeroChanged>, &S::OnGroupHeroChangedEvent, false},
        {53, &DescOf<GC::EventNotificationGroupExpelledPlayer>, &S::OnGroupExpelledPlayerEvent, false},
        {54, &DescOf<GC::EventNotificationGroupNewLeader>, &S::OnGroupNewLeaderEvent, false},
        {55, &DescOf<GC::EventNotificationGroupGameCreation>, &S::OnGroupGameCreationEvent, false},
        {56, &DescOf<GC::EventNotificationGroupPlayerRemoved>, &S::OnGroupEndedEvent, false},
        {57, &DescOf<GC::EventHeroStatRanking>, &S::OnEventHeroStatRanking, false},
        {58, &DescOf<GC::EventGetStatHistoryList>, &S::OnEventGetStatHistoryList, false},
        {59, &DescOf<CNetEventConnectComplete>, &S::OnNetConnectComplete, true},
        {60, &DescOf<CNetError>, &S::OnNetworkError, true},
        {61, &DescOf<CStateMsgPlayerReadyStateChanged>, &S::OnPlayerReadyStateChanged, false},
        {62, &DescOf<CStateMsgGuiLanGameRefresh>, &S::OnLanGameRefresh, false},
        {63, &DescOf<CStateMsgGuiRefreshTeam>, &S::OnRefreshTeam, false},
        {64, &DescOf<CStateMsgGuiStartGameCountdown>, &S::OnStartGameCountdown, false},
        {65, &DescOf<CStateMsgGuiGotoLoadingGame>, &S::OnGotoLoadingGame, false},
        {66, &DescOf<CNetEventHostDisconnected>, &S::OnHostDisconnected, false},
        {67, &DescOf<CStateMsgGuiGameCenterGroupInvitationsToJoinExpired>, &S::OnGroupInvitationsExpired, false},
    };
    return ROUTES;
}

// Walks the table from the top and returns whether some row took the message. For hero statistics
// with no pop-up waiting, row 1 declines and row 28 is tried; if that handler accepts,
// m_viLastDispatchRows holds just 28.
bool CStateGuiStart::OnEvent(Sdk::CStateMsg* pMessage)
{
    // Cleared before the null test, so a null message leaves no rows of an earlier one behind.
    m_viLastDispatchRows.clear();
    if (pMessage == nullptr)
        return false;
    const Sdk::CClassDesc* pClass = pMessage->GetClassDesc();
    bool bHandled = false;
    for (const SRoute& kRoute : GetRoutes())
    {
        // IsKindOf is broader than equality, so a row for a base class has to stand after the rows
        // of its derived classes if those are to get their own messages.
        if (!pClass->IsKindOf(kRoute.m_pfnClass()))
            continue;
        // The pop-up rows decline an answer nobody there waits for.
        if (!(this->*kRoute.m_pfnHandler)(pMessage))
            continue;
        // Noted only after the handler accepted, so rows that declined do not appear. With a row
        // that goes on, the list can hold more than one number.
        m_viLastDispatchRows.push_back(kRoute.m_iRow);
        bHandled = true;
        // After a row that goes on, bHandled stays true even if no later row matches, so the
        // message still counts as handled.
        if (!kRoute.m_bGoOn)
            break;
    }
    return bHandled;
}

// The base state sees only what no row accepted. A handler that returns true without doing
// anything therefore still keeps the message from it.
void CStateGuiStart::OnMessage(Sdk::CStateMsg* pMessage)
{
    if (!OnEvent(pMessage))
        Sdk::CActorState::OnMessage(pMessage);
}

// Takes the statistics only while a pop-up waits for them; otherwise it declines and row 28 gets
// the same message.
bool CStateGuiStart::OnPopUpHeroStats(Sdk::CStateMsg* pMessage)
{
    // Asks for an existing manager instead of requiring one: without it no pop-up can be waiting,
    // and the message is declined.
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    if (pPopUps == nullptr || !pPopUps->IsWaitingHeroStats())
        return false;
    // The cast is unchecked; it relies on the table having tested the message's class before
    // calling the handler.
    pPopUps->OnHeroStatsReceived(static_cast<GC::EventHeroStatistics*>(pMessage));
    return true;
}

// Works as OnPopUpHeroStats does, with row 29 taking the rewards when it declines.
bool CStateGuiStart::OnPopUpHeroRewards(Sdk::CStateMsg* pMessage)
{
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    if (pPopUps == nullptr || !pPopUps->IsWaitingHeroRewards())
        return false;
    pPopUps->OnHeroRewardsReceived(static_cast<GC::EventHeroRewards*>(pMessage));
    // The last answer a hero pop-up waits for: it shows its hero in full.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Start menus: pop-up hero rewards received");
    return true;
}

// When it declines, row 41 takes the list through OnLaterAnswer.
bool CStateGuiStart::OnPopUpHeroList(Sdk::CStateMsg* pMessage)
{
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    if (pPopUps == nullptr || !pPopUps->IsWaitingHeroList())
        return false;
    pPopUps->OnHeroListReceived(static_cast<GC::EventHeroList*>(pMessage));
    return true;
}

// Accepts the message and does nothing, which stops the search and keeps the base state from
// seeing it. Row 25 uses it for the answer to a chat line sent to a group of users.
bool CStateGuiStart::OnConsumed(Sdk::CStateMsg*)
{
    return true;
}

// Closes the waiting box that WaitBoxOf pairs with the message and accepts it either way. A hero
// list, which row 41 sends here, has no entry there, so it is consumed without closing a box.
bool CStateGuiStart::OnLaterAnswer(Sdk::CStateMsg* pMessage)
{
    const int iBox = WaitBoxOf(pMessage);
    // The test keeps the -1 of "no box" from reaching CloseWaitBox as an argument.
    if (iBox >= 0)
        CloseWaitBox(iBox);
    return true;
}

// Logs the exit state the menus hold and closes the logout box; it does not change the screen
// itself.
bool CStateGuiStart::OnLogoutMessage(Sdk::CStateMsg*)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "ExitState -> %d", m_iExitState);
    CloseWaitBox(BOX_LOGOUT);
    return true;
}

// Brings the menus back to the login screen after the connection is lost. The order counts: the
// open screen is left first, then the connection is closed, and GotoLogin comes last. When not
// online the message is consumed and nothing changes.
bool CStateGuiStart::OnServerConnectionLost(Sdk::CStateMsg*)
{
    if (!IsOnline())
        return true;
    CloseWaitBox(-1);
    ShowOkBox("TITLE_SERVERCONNECTLOST", "TEXT_SERVERCONNECTLOST");
    CloseTopMenu();
    CloseLeftMenu();
    // Closed unsaved now; the login screen's own leave then finds it closed.
    if (m_eCurrentScreen == HOME)
        LeaveHome(true, false);
    else if (m_eCurrentScreen == OPTION)
        CloseOptions(true);
    // Without a host there is no connection to close here, and the menus go to the login screen
    // all the same.
    if (CStartMenuHost* pHost = GetStartMenuHost())
        pHost->CloseGameCenterConnection();
    GotoLogin();
    return true;
}

// Shows a box on an error. Otherwise it fills the list only while the login window is really
// visible, its parents included; at other times the answer is consumed and nothing is drawn.
// FillNewsList is not handed the message.
bool CStateGuiStart::OnGetNews(Sdk::CStateMsg* pMessage)
{
    const auto* pNews = static_cast<const GC::EventGetNews*>(pMessage);
    if (pNews->HasError())
        ShowOkBox("TITLE_GETNEWSFAILED", "TEXT_GETNEWSFAILED");
    else if (CEGUI::Window* pLogin = GuiData::GetWindow("Login"); pLogin != nullptr && pLogin->isEffectiveVisible())
        FillNewsList();
    return true;
}

// Row 60 goes on, so returning true records the row without ending the search. The title carries
// the class name of the error that arrived, which tells apart the kinds of CNetError that share
// this row.
bool CStateGuiStart::OnNetworkError(Sdk::CStateMsg* pMessage)
{
    const auto* pError = static_cast<const CNetError*>(pMessage);
    CloseWaitBox(BOX_NET_ERROR);
    MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(
        nullptr, nullptr, "Network error: " + pError->GetClassDesc()->GetName(), pError->m_strMessage, true, false,
        nullptr);
    return true;
}

// The screen stays: the box shows over it.
bool CStateGuiStart::OnHostDisconnected(Sdk::CStateMsg*)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // Two separate ways to end: off line the room is left here directly, while on line the game
    // center is asked to cancel the participation.
    if (!IsOnline())
    {
        // A joined room of the local network, its countdown included: no game
        // center ends the game, so the room goes here, with the box.
        if (!m_bGameHost && (m_eCurrentScreen == TEAM || !m_vTeam1Slots.empty()))
        {
            // The countdown is zeroed before the room is left, so it does not outlive the room.
            m_iCountdown = 0;
            LeaveGame(CANCEL_USER_ASKED);
            ShowOkBox("TITLE_HOSTLOST", "TEXT_HOSTLOST");
        }
        // Returned with or without a room, so the game center request below is never sent off
        // line.
        return true;
    }
    // The request needs the id of the current game, so without one there is nothing to cancel and
    // no box is shown.
    if (!pData->IsInGame())
        return true;
    GC::Matchmaking::GameCancelParticipationRequest kRequest;
    kRequest.set_idgame(pData->GetCurrentGame().id());
    kRequest.set_reason(GC::Matchmaking::UserAsked);
    // Only the request goes out; the room is not taken down in this handler. The box follows at
    // once, without waiting for an answer, and GameCancelParticipationEvent has its own row, 9.
    SendGameCenterRequest(kRequest);
    ShowOkBox("TITLE_HOSTLOST", "TEXT_HOSTLOST");
    return true;
}

// The message serves only as a signal: nothing is read from it, and GotoLoading does the whole
// change of screen.
bool CStateGuiStart::OnGotoLoadingGame(Sdk::CStateMsg*)
{
    GotoLoading();
    return true;
}
} // namespace Thalk
