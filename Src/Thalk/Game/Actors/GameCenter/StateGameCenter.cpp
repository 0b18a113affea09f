/*
 * Carries the game-center connection through its connecting, connected and offline states and
 * hands incoming messages to the data stores. Each state passes a message to the base OnMessage,
 * which reacts to a lost connection and then walks the shared routing table; Connected walks a
 * second table afterwards. A table row is a plain function that tests for one event type and, on a
 * match, forwards the event to a store or a local handler. State switches are queued, so the
 * handler that asks for one still runs to its end. The states also repeat their icon number to the
 * start menus on each frame.
 */
#include "Thalk/Game/Actors/GameCenter/StateGameCenter.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/GameCenter.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Net/NetEvents.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"

#include <string>

namespace Thalk
{
namespace
{
using FRoute = bool (*)(Sdk::CStateMsg*);

// Returns a reference so that the forwarders below can chain straight into a sub-store; the
// manager has to exist before a message is routed.
DataInfoManager& Cache()
{
    return *DataInfoManager::GetInstance();
}

// A row of a routing table: true when the message is a TEvent, which then
// went to the receiver.
template <class TEvent, void (*pfnReceiver)(const TEvent&)> bool Route(Sdk::CStateMsg* pMessage)
{
    // The cast is the row's type test: a null result means another type, and RouteFirstMatch goes
    // on to the next row.
    const TEvent* pEvent = Sdk::DynamicCast<TEvent>(pMessage);
    if (!pEvent)
    {
        return false;
    }
    // The receiver returns nothing, so a matched message counts as taken whatever the receiver did
    // with it.
    pfnReceiver(*pEvent);
    return true;
}

// The member function is a template argument, not a stored value, so each instantiation is an
// ordinary function taking one event. That lets it serve as Route's own template argument and lets
// rows for unrelated event types share the single pointer type FRoute.
template <class TEvent, void (DataInfoManager::*pfnOperation)(const TEvent&)> void ToCache(const TEvent& event)
{
    (Cache().*pfnOperation)(event);
}

// Same forwarding as ToCache, but the chat store is fetched again for each event, so no pointer to
// it is kept between messages.
template <class TEvent, void (ChatMessagesInfo::*pfnOperation)(const TEvent&)> void ToChat(const TEvent& event)
{
    (Cache().GetChatMessagesInfo()->*pfnOperation)(event);
}

template <class TEvent, void (FriendsInfo::*pfnOperation)(const TEvent&)> void ToFriends(const TEvent& event)
{
    (Cache().GetFriendsInfo()->*pfnOperation)(event);
}

template <class TEvent, void (PlayersGroupInfo::*pfnOperation)(const TEvent&)> void ToGroup(const TEvent& event)
{
    (Cache().GetPlayersGroupInfo()->*pfnOperation)(event);
}

// The store is updated before the chat line is composed.
template <class TEvent, void (PlayersGroupInfo::*pfnGroup)(const TEvent&),
          void (ChatMessagesInfo::*pfnChat)(const TEvent&)>
void ToGroupThenChat(const TEvent& event)
{
    ToGroup<TEvent, pfnGroup>(event);
    ToChat<TEvent, pfnChat>(event);
}

// Leaving the group and being removed from it end the same way.
template <class TEvent> void OnLeaveOrRemoved(const TEvent& event)
{
    // The call must compile for both EventGroupLeave and EventNotificationGroupPlayerRemoved, the
    // two types the connected table instantiates this with.
    Cache().GetPlayersGroupInfo()->OnLeaveResponse(event);
}

// A chat line has two receivers: the chat store, which takes it in any case, and the match actor,
// which gets it only while a match exists. The table stops at the first matching row, so both
// deliveries have to happen in this one handler.
void OnChatNotification(const GC::EventNotificationChatMessage& event)
{
    Cache().GetChatMessagesInfo()->OnNotificationChatMessage(event);
    const CGameCenterHost* pHost = GetGameCenterHost();
    if (Sdk::CActor* pMatch = pHost ? pHost->GetMatchActor() : nullptr)
    {
        // OnMessage wants a non-const pointer. The const was added only by Route's reference to a
        // message that arrived as non-const, so casting it away is well defined.
        pMatch->OnMessage(const_cast<GC::EventNotificationChatMessage*>(&event));
    }
}

// Both stores hold something that depends on a friend's status. They are served from one handler
// because a second row for the same event would not be reached.
void OnFriendStatusChanged(const GC::EventNotificationRelationshipUserStatusChanged& event)
{
    Cache().GetFriendsInfo()->OnRelationshipUserStatusChanged(event);
    Cache().GetChatMessagesInfo()->OnRelationshipUserStatusChanged(event);
}

void OnHeroRanking(const GC::EventHeroRanking& event)
{
    // Each string is copied on purpose: the loop below overwrites characters, and the event's own
    // data must stay as received.
    for (std::string strInfo : event.GetData().lstinfos())
    {
        // Server text: one log line each, whatever it holds.
        for (char& c : strInfo)
        {
            // Control characters become question marks, so a line feed (10) cannot start a second
            // log line. The cast matters where char is signed: the UTF-8 byte 0xC3 would compare
            // as -61 and be replaced, while as unsigned it is 195 and stays.
            c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
        WriteGameCenterLine("String : " + strInfo);
    }
}

// Rows whose events no store takes, so that later rows do not see them.
template <class TEvent> void Ignore(const TEvent&) {}

// The cache takes the loss first; the match ends only when the local
// player plays it.
void OnHostDisconnected(const CNetEventHostDisconnected&)
{
    // This runs with or without a match, whereas OnMatchHostLost below needs a match actor.
    Cache().OnHostDisconnected();
    CGameCenterHost* pHost = GetGameCenterHost();
    if (pHost && pHost->GetMatchActor())
    {
        pHost->OnMatchHostLost();
    }
}

void OnSyncFailure(const CNetEventNetworkSyncFailure& event)
{
    Cache().OnSyncFailure(event.m_bFatal, event.m_strReport);
}

void OnNetPlayerCreated(const CStateMsgNetPlayerCreated& message)
{
    Cache().GetChatMessagesInfo()->OnNetPlayerCreated(message);
}

void OnNetPlayerDestroyed(const CStateMsgNetPlayerDestroyed& message)
{
    Cache().GetChatMessagesInfo()->OnNetPlayerDestroyed(message);
}

// Taken by every state, first matching row only.
const FRoute s_aSharedRoutes[] = {
    Route<GC::ServerConnectionLostEvent, ToCache<GC::ServerConnectionLostEvent, &DataInfoManager::OnConnectionLost>>,
    Route<GC::LoginEvent, ToCache<GC::LoginEvent, &DataInfoManager::OnLogin>>,
    Route<GC::LogoutEvent, ToCache<GC::LogoutEvent, &DataInfoManager::OnLogout>>,
    Route<GC::EventGameCreate, ToCache<GC::EventGameCreate, &DataInfoManager::OnGameCreated>>,
    Route<GC::EventCancelGame, ToCache<GC::EventCancelGame, &DataInfoManager::OnGameLeft>>,
    Route<GC::EventCancelGameNotification,
          ToCache<GC::EventCancelGameNotification, &DataInfoManager::OnGameCancelNotification>>,
    Route<GC::GameCancelParticipationEvent, ToCache<GC::GameCancelParticipationEvent, &DataInfoManager::OnGameLeft>>,
    Route<GC::EventNotificationGameKicked, ToCache<GC::EventNotificationGameKicked, &DataInfoManager::OnGameKicked>>,
    Route<GC::EventSearchGame, ToCache<GC::EventSearchGame, &DataInfoManager::OnSearchGame>>,
    Route<GC::EventNoticeGameEndFailed, ToCache<GC::EventNoticeGameEndFailed, &DataInfoManager::OnGameEndFailed>>,
    Route<GC::EventNoticeGameEndSucceded,
          ToCache<GC::EventNoticeGameEndSucceded, &DataInfoManager::OnGameEndSucceeded>>,
    Route<GC::EventNotificationGameInterrupted,
          ToCache<GC::EventNotificationGameInterrupted, &DataInfoManager::OnGameInterrupted>>,
    Route<GC::EventHeroList, ToCache<GC::EventHeroList, &DataInfoManager::OnHeroList>>,
};

using Group = PlayersGroupInfo;
using Chat = ChatMessagesInfo;

// Taken by the Connected state after the shared table, first matching row only.
const FRoute s_aConnectedRoutes[] = {
    Route<GC::EventSendChatToPrivateByName, ToChat<GC::EventSendChatToPrivateByName, &Chat::OnSendChatToPrivateByName>>,
    Route<GC::EventSendChatToUsersGroup, Ignore<GC::EventSendChatToUsersGroup>>,
    Route<GC::EventNotificationChatMessage, OnChatNotification>,
    Route<GC::EventGetSelfFriends, ToFriends<GC::EventGetSelfFriends, &FriendsInfo::OnGetSelfFriends>>,
    Route<GC::EventGetSelfIgnoredUsers, ToFriends<GC::EventGetSelfIgnoredUsers, &FriendsInfo::OnGetSelfIgnoredUsers>>,
    Route<GC::EventUpdateRelationship, ToFriends<GC::EventUpdateRelationship, &FriendsInfo::OnUpdateRelationship>>,
    Route<GC::EventNotificationRelationshipUserStatusChanged, OnFriendStatusChanged>,
    Route<GC::EventNotificationRelationshipUserHeroChanged,
          ToFriends<GC::EventNotificationRelationshipUserHeroChanged, &FriendsInfo::OnRelationshipUserHeroChanged>>,
    Route<GC::EventHeroSearch, Ignore<GC::EventHeroSearch>>,
    Route<GC::EventGetNews, ToCache<GC::EventGetNews, &DataInfoManager::OnNews>>,
    Route<GC::EventHeroRanking, OnHeroRanking>,
    Route<GC::EventGroupInvitationToJoin, ToGroup<GC::EventGroupInvitationToJoin, &Group::OnInvitationToJoinResponse>>,
    Route<GC::EventGroupInvitationToJoinAnswer,
          ToGroup<GC::EventGroupInvitationToJoinAnswer, &Group::OnInvitationToJoinAnswerResponse>>,
    Route<GC::EventGroupLeave, OnLeaveOrRemoved<GC::EventGroupLeave>>,
    Route<GC::EventGroupExpelPlayer, ToGroup<GC::EventGroupExpelPlayer, &Group::OnExpelPlayerResponse>>,
    Route<GC::EventGroupDesignateNewGroupLeader,
          ToGroup<GC::EventGroupDesignateNewGroupLeader, &Group::OnDesignateNewLeaderResponse>>,
    Route<GC::EventNotificationGroupCreation, ToGroup<GC::EventNotificationGroupCreation, &Group::OnGroupCreation>>,
    Route<GC::EventNotificationGroupDestruction,
          ToGroup<GC::EventNotificationGroupDestruction, &Group::OnGroupDestruction>>,
    Route<GC::EventNotificationGroupInvitationToJoin,
          ToGroup<GC::EventNotificationGroupInvitationToJoin, &Group::OnInvitationToJoin>>,
    Route<GC::EventNotificationGroupInvitationToJoinAnswer,
          ToGroupThenChat<GC::EventNotificationGroupInvitationToJoinAnswer, &Group::OnInvitationToJoinAnswer,
                          &Chat::OnGroupInvitationToJoinAnswer>>,
    Route<GC::EventNotificationGroupData, ToGroup<GC::EventNotificationGroupData, &Group::OnGroupData>>,
    Route<GC::EventNotificationGroupPlayerInvited,
          ToGroup<GC::EventNotificationGroupPlayerInvited, &Group::OnPlayerInvited>>,
    Route<GC::EventNotificationGroupPlayerLeft,
          ToGroupThenChat<GC::EventNotificationGroupPlayerLeft, &Group::OnPlayerLeft, &Chat::OnGroupPlayerLeft>>,
    Route<GC::EventNotificationGroupExpelledPlayer,
          ToGroupThenChat<GC::EventNotificationGroupExpelledPlayer, &Group::OnPlayerExpelled,
                          &Chat::OnGroupExpelledPlayer>>,
    Route<GC::EventNotificationGroupNewLeader,
          ToGroupThenChat<GC::EventNotificationGroupNewLeader, &Group::OnNewLeader, &Chat::OnGroupNewLeader>>,
    Route<GC::EventNotificationGroupNewPlayerJoined,
          ToGroupThenChat<GC::EventNotificationGroupNewPlayerJoined, &Group::OnNewPlayerJoined,
                          &Chat::OnGroupNewPlayerJoined>>,
    Route<GC::EventNotificationGroupHeroChanged, ToGroup<GC::EventNotificationGroupHeroChanged, &Group::OnHeroChanged>>,
    Route<GC::EventNotificationGroupGameCreation,
          ToGroup<GC::EventNotificationGroupGameCreation, &Group::OnGroupGameCreation>>,
    Route<GC::EventNotificationGroupPlayerRemoved, OnLeaveOrRemoved<GC::EventNotificationGroupPlayerRemoved>>,
    Route<CStateMsgNetPlayerCreated, OnNetPlayerCreated>,
    Route<CStateMsgNetPlayerDestroyed, OnNetPlayerDestroyed>,
    Route<CNetEventHostDisconnected, OnHostDisconnected>,
    Route<CNetEventNetworkSyncFailure, OnSyncFailure>,
};

// Takes the array by reference so that its length is deduced and a new row needs no count to be
// updated. A message that matches no row is dropped silently, and for a type listed twice only the
// earlier row would run.
template <std::size_t N> void RouteFirstMatch(const FRoute (&aRoutes)[N], Sdk::CStateMsg* pMessage)
{
    for (FRoute pfnRoute : aRoutes)
    {
        if (pfnRoute(pMessage))
        {
            return;
        }
    }
}

// Queues the change instead of making it, so the calling state is still current when this returns
// and may go on using its members. Without a state machine the request is dropped.
template <class TState> void QueueSwitch(Sdk::CStateMachine* pMachine)
{
    if (pMachine)
    {
        pMachine->PushCommand(Sdk::CStateCommand::ChangeStateTo<TState>(), false);
    }
}

// CStateGuiStart::SetConnectionStatus gives 0 the failed picture and 1 the success picture; this
// value falls into its default branch, the loading picture.
constexpr int CONNECTION_ICON_CONNECTING = 2;

// The login box shows the icon only while the start menus run.
void SetConnectionIcon(int iStatus)
{
    // A missing host, a missing GUI actor or a GUI state other than the start menus makes this a
    // no-op. The status is not remembered here, which is why the states call again on each frame.
    const CGameCenterHost* pHost = GetGameCenterHost();
    Sdk::CActor* pGui = pHost ? pHost->GetGuiActor() : nullptr;
    if (auto* pStart = pGui ? Sdk::DynamicCast<CStateGuiStart>(pGui->GetState()) : nullptr)
    {
        pStart->SetConnectionStatus(iStatus);
    }
}

// Returns a string by value; the callers use c_str() inside the same call expression, so the
// temporary outlives the logging. A null message gives an empty name.
std::string ClassNameOf(const Sdk::CStateMsg* pMessage)
{
    return pMessage ? pMessage->GetClassDesc()->GetName() : std::string();
}
} // namespace

CActorGameCenter* CStateGameCenter::GetGameCenterActor() const
{
    // Null when the state belongs to an actor of another class, so callers must test the result.
    return Sdk::DynamicCast<CActorGameCenter>(GetActor());
}

// Common handling for the three states. The derived overrides call this first, so the
// lost-connection reaction and the shared table hold whichever state is current.
void CStateGameCenter::OnMessage(Sdk::CStateMsg* pMessage)
{
    if (Sdk::IsKindOf<CNetEvent>(pMessage))
    {
        WriteGameCenterLog("Net Event : Message of type %s received", ClassNameOf(pMessage).c_str());
    }
    else if (Sdk::IsKindOf<GC::ServerConnectionLostEvent>(pMessage))
    {
        // The flag is set on the host at once, while the change of state waits in the queue.
        if (CGameCenterHost* pHost = GetGameCenterHost())
        {
            pHost->SetGameCenterConnectionLost(true);
        }
        QueueSwitch<CStateGameCenterOffline>(GetStateMachine());
    }
    // Reached by net events and by the lost connection too. The loss therefore has two effects:
    // the queued switch above and, through the first shared row,
    // DataInfoManager::OnConnectionLost.
    RouteFirstMatch(s_aSharedRoutes, pMessage);
}

// Chooses the server and starts connecting. The built-in defaults give way to the settings, and
// these give way to the configuration that the script names. Nothing here waits for an answer:
// Update counts the time, and a return without connecting ends in Offline through the same
// time-out.
void CStateGameCenterConnecting::Enter(Sdk::CState*)
{
    // Time and flag start afresh on each entry; an old elapsed value would cut the new attempt
    // short.
    m_fElapsed = 0.0f;
    m_bGaveUp = false;
    const CGameCenterHost* pHost = GetGameCenterHost();
    const CGameCenter* pSettings = pHost ? pHost->GetGameCenter() : nullptr;
    // Host and port fall back separately: settings with a server name but port 0 give that name
    // with the default port "12220".
    std::string strHost = pSettings && !pSettings->GetServerName().empty() ? pSettings->GetServerName()
                                                                           : std::string(GAME_CENTER_DEFAULT_HOST);
    std::string strPort = pSettings && pSettings->GetServerPort() != 0 ? std::to_string(pSettings->GetServerPort())
                                                                       : std::string(GAME_CENTER_DEFAULT_PORT);
    const std::string strName = pHost ? pHost->GetScriptString("ServerConfig", "") : std::string();
    if (!strName.empty())
    {
        const Sdk::CDataTree* pGame = pHost->GetGameConfig();
        const Sdk::CDataTree* pConfigs = pGame ? pGame->FindChild("ServerConfig") : nullptr;
        if (!pConfigs)
        {
            SDK_ASSERT_TEXT(false, "false", "No Server Config found");
            // Leaves without calling Connect, so the state stays in Connecting until the time-out
            // in Update.
            return;
        }
        const Sdk::CDataTree* pConfig = pConfigs->FindChild(strName);
        // The configuration is taken only as a pair. With "Host" but no "Port" neither is used,
        // and after the assertion the connection is tried with the values found above.
        if (pConfig && pConfig->GetChild("Host") && pConfig->GetChild("Port"))
        {
            strHost = pConfig->GetChildString("Host", strHost);
            strPort = pConfig->GetChildString("Port", strPort);
        }
        else
        {
            SDK_ASSERT_TEXT(false, "false", "No specific Server Config found");
        }
    }
    if (CActorGameCenter* pActor = GetGameCenterActor())
    {
        pActor->Connect(strHost, strPort);
    }
}

bool CStateGameCenterConnecting::Update(const unsigned& uiDt)
{
    // Frame time comes in milliseconds and is summed in seconds: 16 becomes 0.016, so
    // CONNECT_TIMEOUT of 6 seconds is passed after about 375 such frames.
    m_fElapsed += static_cast<float>(uiDt) * 0.001f;
    // The login box shows the connection being made (its turning icon), not a failure that
    // has not happened yet: the offline state shows that.
    SetConnectionIcon(CONNECTION_ICON_CONNECTING);
    // Once: the switch runs at the next step, and frames come faster than steps.
    if (m_fElapsed > CONNECT_TIMEOUT && !m_bGaveUp)
    {
        m_bGaveUp = true;
        QueueSwitch<CStateGameCenterOffline>(GetStateMachine());
    }
    return true;
}

void CStateGameCenterConnecting::OnMessage(Sdk::CStateMsg* pMessage)
{
    CStateGameCenter::OnMessage(pMessage);
}

void CStateGameCenterConnected::Enter(Sdk::CState* pPrevious)
{
    CStateGameCenter::Enter(pPrevious);
    // Cleared on entry so that the next Step asks for news again after a reconnection.
    m_bNewsRequested = false;
    SetConnectionIcon(1);
}

void CStateGameCenterConnected::Exit(Sdk::CState* pNext)
{
    m_bNewsRequested = false;
    CStateGameCenter::Exit(pNext);
}

bool CStateGameCenterConnected::Update(const unsigned&)
{
    // Repeating an unchanged status is cheap, because SetConnectionStatus returns early when the
    // number is the same.
    SetConnectionIcon(1);
    return true;
}

bool CStateGameCenterConnected::Step(const unsigned&)
{
    if (!m_bNewsRequested)
    {
        DataInfoManager& cache = Cache();
        // Clearing comes before the request and the local entry; done later it would also wipe the
        // entry added below.
        cache.ClearNews();
        cache.RequestNews();
        cache.AddNews({GetLocalisedText("GET_NEWS_LIST_TITLE"), "", GetLocalisedText("GET_NEWS_LIST"), 4});
        // From here on Step does nothing until Enter or Exit clears the flag.
        m_bNewsRequested = true;
    }
    return true;
}

// Both tables see each message, shared rows first. No event type stands in both now; one added to
// both would be handled twice.
void CStateGameCenterConnected::OnMessage(Sdk::CStateMsg* pMessage)
{
    CStateGameCenter::OnMessage(pMessage);
    RouteFirstMatch(s_aConnectedRoutes, pMessage);
}

void CStateGameCenterOffline::Enter(Sdk::CState*)
{
    SetConnectionIcon(0);
}

bool CStateGameCenterOffline::Update(const unsigned&)
{
    // Repeated so that start menus opened while offline show the failed picture too.
    SetConnectionIcon(0);
    return true;
}

void CStateGameCenterOffline::OnMessage(Sdk::CStateMsg* pMessage)
{
    CStateGameCenter::OnMessage(pMessage);
    // Logs whatever arrives, after routing. A net event therefore leaves two lines in this state,
    // the base class's "Net Event" line and this one.
    WriteGameCenterLog("Message of type %s received", ClassNameOf(pMessage).c_str());
}
} // namespace Thalk
