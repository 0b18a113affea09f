/*
 * Checks the tables that tie each request, response and notification to its event class, by
 * feeding messages to a connected actor and reading what reaches the GUI. Messages are created by
 * their full protobuf name and filled by NewMessage; Send returns the token of a recorded call,
 * and Receive hands the actor a message under a token. The same two row tables drive the tests for
 * answers, refusals, notifications and delivery order. Two tests without a fixture cover the event
 * classes themselves and the parsing of a user's status.
 */
#include "GameCenterActorFixture.h"

#include "GC2Client/MessageFiller.h"

#include "packet.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro and Clang through __has_feature. The inner #if
// stands on its own line because a compiler that lacks __has_feature could not parse it as part of
// the outer condition.
#define GC_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GC_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(GC_TEST_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace
{
using namespace Test;
namespace GC = Thalk::GC;

// Every request that expects an answer, its response and the event class of
// both, in registration order.
struct CResponseRow
{
    // Message names include the package, since NewMessage looks them up in the descriptor pool. A
    // name that is not found gives a null message there.
    const char* szRequest;
    const char* szResponse;
    // The event's class name without its namespace, as CountGui and LastGui expect it.
    const char* szEvent;
};

// The 49 rows are written out by hand because the names follow no single rule:
// RequestGetStatHistoryList is answered by ResponseStatHistoryList, and RequestHeroDelete becomes
// EventDelete. A new request with an answer needs a row here, or the size check against the
// actor's builders fails.
const CResponseRow RESPONSE_ROWS[] = {
    {"Thalk.GC.AccountManagement.LoginRequest", "Thalk.GC.AccountManagement.LoginResponse", "LoginEvent"},
    {"Thalk.GC.AccountManagement.LogoutRequest", "Thalk.GC.AccountManagement.LogoutResponse", "LogoutEvent"},
    {"Thalk.GC.AccountManagement.CreateAccountRequest", "Thalk.GC.AccountManagement.CreateAccountResponse",
     "CreateAccountEvent"},
    {"Thalk.GC.AccountManagement.GetLoggedUserListRequest", "Thalk.GC.AccountManagement.GetLoggedUserListResponse",
     "LoggedUserListEvent"},
    {"Thalk.GC.AccountManagement.RequestSearchUsers", "Thalk.GC.AccountManagement.ResponseSearchUsers",
     "EventUserSearch"},
    {"Thalk.GC.AccountManagement.RequestGiveMeMatos", "Thalk.GC.AccountManagement.ResponseGiveMeMatos",
     "EventMatosGiven"},
    {"Thalk.GC.AccountManagement.RequestGiveMeConso", "Thalk.GC.AccountManagement.ResponseGiveMeConso",
     "EventConsoGiven"},
    {"Thalk.GC.AccountManagement.RequestChangePassword", "Thalk.GC.AccountManagement.ResponseChangePassword",
     "EventPasswordChange"},
    {"Thalk.GC.Matchmaking.CreateGameRequest", "Thalk.GC.Matchmaking.CreateGameResponse", "EventGameCreate"},
    {"Thalk.GC.Matchmaking.CancelGameRequest", "Thalk.GC.Matchmaking.CancelGameResponse", "EventCancelGame"},
    {"Thalk.GC.Matchmaking.GameParticipationRequest", "Thalk.GC.Matchmaking.GameParticipationResponse",
     "GameParticipationEvent"},
    {"Thalk.GC.Matchmaking.GameCancelParticipationRequest", "Thalk.GC.Matchmaking.GameCancelParticipationResponse",
     "GameCancelParticipationEvent"},
    {"Thalk.GC.Matchmaking.GetGameListRequest", "Thalk.GC.Matchmaking.GetGameListResponse", "GetGameListEvent"},
    {"Thalk.GC.Matchmaking.RequestSearchGame", "Thalk.GC.Matchmaking.ResponseSearchGame", "EventSearchGame"},
    {"Thalk.GC.Matchmaking.UpdateGameStatusRequest", "Thalk.GC.Matchmaking.UpdateGameStatusResponse",
     "UpdateGameStatusEvent"},
    {"Thalk.GC.Matchmaking.RequestGameSetStatistics", "Thalk.GC.Matchmaking.ResponseGameSetStatistics",
     "EventGameSetStatistics"},
    {"Thalk.GC.Matchmaking.RequestGameKickParticipant", "Thalk.GC.Matchmaking.ResponseGameKickParticipant",
     "EventGameKickParticipant"},
    {"Thalk.GC.Matchmaking.RequestTutoDone", "Thalk.GC.Matchmaking.ResponseTutoDone", "EventTutoDone"},
    {"Thalk.GC.Hero.RequestHeroCreate", "Thalk.GC.Hero.ResponseHeroCreate", "EventHeroCreate"},
    {"Thalk.GC.Hero.RequestHeroEquipableForClass", "Thalk.GC.Hero.ResponseHeroEquipableForClass",
     "EventEquipableForClass"},
    {"Thalk.GC.Hero.RequestHeroDelete", "Thalk.GC.Hero.ResponseHeroDelete", "EventDelete"},
    {"Thalk.GC.Hero.RequestHeroUpdateHistory", "Thalk.GC.Hero.ResponseHeroUpdateHistory", "EventUpdateHistory"},
    {"Thalk.GC.Hero.RequestHeroUpdateCustom", "Thalk.GC.Hero.ResponseHeroUpdateCustom", "EventUpdateCustom"},
    {"Thalk.GC.Hero.RequestHeroUpdateWeapon", "Thalk.GC.Hero.ResponseHeroUpdateWeapon", "EventUpdateWeapon"},
    {"Thalk.GC.Hero.RequestHeroOwnedList", "Thalk.GC.Hero.ResponseHeroOwnedList", "EventOwnedList"},
    {"Thalk.GC.Hero.RequestHeroStatistics", "Thalk.GC.Hero.ResponseHeroStatistics", "EventHeroStatistics"},
    {"Thalk.GC.Hero.RequestRewardTable", "Thalk.GC.Hero.ResponseRewardTable", "EventRewardTable"},
    {"Thalk.GC.Hero.RequestHeroRewards", "Thalk.GC.Hero.ResponseHeroRewards", "EventHeroRewards"},
    {"Thalk.GC.Hero.RequestSetHeroReward", "Thalk.GC.Hero.ResponseSetHeroReward", "EventSetHeroReward"},
    {"Thalk.GC.Hero.RequestSearchHeroes", "Thalk.GC.Hero.ResponseSearchHeroes", "EventHeroSearch"},
    {"Thalk.GC.Hero.RequestHeroRanking", "Thalk.GC.Hero.ResponseHeroRanking", "EventHeroRanking"},
    {"Thalk.GC.Hero.RequestHeroStatRanking", "Thalk.GC.Hero.ResponseHeroStatRanking", "EventHeroStatRanking"},
    {"Thalk.GC.Hero.RequestGetStatHistoryList", "Thalk.GC.Hero.ResponseStatHistoryList", "EventGetStatHistoryList"},
    {"Thalk.GC.Hero.RequestUserInventory", "Thalk.GC.Hero.ResponseUserInventory", "EventUserInventory"},
    {"Thalk.GC.Hero.RequestUserAndHeroInventory", "Thalk.GC.Hero.ResponseUserAndHeroInventory",
     "EventUserAndHeroInventory"},
    {"Thalk.GC.Hero.RequestHeroUpdateInventory", "Thalk.GC.Hero.ResponseHeroUpdateInventory",
     "EventHeroUpdateInventory"},
    {"Thalk.GC.Hero.RequestHeroCategoryModifiableForClass", "Thalk.GC.Hero.ResponseHeroCategoryModifiableForClass",
     "EventHeroCategoryModifiableForClass"},
    {"Thalk.GC.Hero.RequestHeroList", "Thalk.GC.Hero.ResponseHeroList", "EventHeroList"},
    {"Thalk.GC.Messaging.RequestSendChatToPrivateByName", "Thalk.GC.Messaging.ResponseSendChatToPrivateByName",
     "EventSendChatToPrivateByName"},
    {"Thalk.GC.Messaging.RequestSendChatToUsersGroup", "Thalk.GC.Messaging.ResponseSendChatToUsersGroup",
     "EventSendChatToUsersGroup"},
    {"Thalk.GC.Messaging.RequestGetNews", "Thalk.GC.Messaging.ResponseGetNews", "EventGetNews"},
    {"Thalk.GC.FriendsManagement.RequestGetSelfFriends", "Thalk.GC.FriendsManagement.ResponseGetSelfFriends",
     "EventGetSelfFriends"},
    {"Thalk.GC.FriendsManagement.RequestGetSelfIgnoredUsers", "Thalk.GC.FriendsManagement.ResponseGetSelfIgnoredUsers",
     "EventGetSelfIgnoredUsers"},
    {"Thalk.GC.FriendsManagement.RequestUpdateRelationship", "Thalk.GC.FriendsManagement.ResponseUpdateRelationship",
     "EventUpdateRelationship"},
    {"Thalk.GC.PlayersGroupManagement.RequestGroupInvitationToJoin",
     "Thalk.GC.PlayersGroupManagement.ResponseGroupInvitationToJoin", "EventGroupInvitationToJoin"},
    {"Thalk.GC.PlayersGroupManagement.RequestGroupInvitationToJoinAnswer",
     "Thalk.GC.PlayersGroupManagement.ResponseGroupInvitationToJoinAnswer", "EventGroupInvitationToJoinAnswer"},
    {"Thalk.GC.PlayersGroupManagement.RequestGroupLeave", "Thalk.GC.PlayersGroupManagement.ResponseGroupLeave",
     "EventGroupLeave"},
    {"Thalk.GC.PlayersGroupManagement.RequestGroupExpelPlayer",
     "Thalk.GC.PlayersGroupManagement.ResponseGroupExpelPlayer", "EventGroupExpelPlayer"},
    {"Thalk.GC.PlayersGroupManagement.RequestGroupDesignateNewGroupLeader",
     "Thalk.GC.PlayersGroupManagement.ResponseGroupDesignateNewGroupLeader", "EventGroupDesignateNewGroupLeader"},
};

// A notification answers no request, so its row needs just the message and the event it becomes.
struct CNotificationRow
{
    const char* szNotification;
    const char* szEvent;
};

// These 22 rows and the 49 response rows, together with the connection-lost event, make up the 72
// event classes counted in the event type test.
const CNotificationRow NOTIFICATION_ROWS[] = {
    {"Thalk.GC.Matchmaking.CancelGameNotification", "EventCancelGameNotification"},
    {"Thalk.GC.Matchmaking.NotificationGameEndSucceded", "EventNoticeGameEndSucceded"},
    {"Thalk.GC.Matchmaking.NotificationGameEndFailed", "EventNoticeGameEndFailed"},
    {"Thalk.GC.Messaging.NotificationChatMessage", "EventNotificationChatMessage"},
    {"Thalk.GC.Matchmaking.NotificationGameInterrupted", "EventNotificationGameInterrupted"},
    {"Thalk.GC.Matchmaking.NotificationGameKicked", "EventNotificationGameKicked"},
    {"Thalk.GC.Hero.NotificationEquipableBought", "EventNotificationEquipableBought"},
    {"Thalk.GC.FriendsManagement.NotificationRelationshipUserStatusChanged",
     "EventNotificationRelationshipUserStatusChanged"},
    {"Thalk.GC.FriendsManagement.NotificationRelationshipUserHeroChanged",
     "EventNotificationRelationshipUserHeroChanged"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupCreation", "EventNotificationGroupCreation"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupDestruction", "EventNotificationGroupDestruction"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupInvitationToJoin", "EventNotificationGroupInvitationToJoin"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupInvitationToJoinAnswer",
     "EventNotificationGroupInvitationToJoinAnswer"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupData", "EventNotificationGroupData"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupPlayerInvited", "EventNotificationGroupPlayerInvited"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupPlayerLeft", "EventNotificationGroupPlayerLeft"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupExpelledPlayer", "EventNotificationGroupExpelledPlayer"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupNewLeader", "EventNotificationGroupNewLeader"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupNewPlayerJoined", "EventNotificationGroupNewPlayerJoined"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupHeroChanged", "EventNotificationGroupHeroChanged"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupGameCreation", "EventNotificationGroupGameCreation"},
    {"Thalk.GC.PlayersGroupManagement.NotificationGroupPlayerRemoved", "EventNotificationGroupPlayerRemoved"},
};

// Creates a message from its full name and fills its fields, and the caller owns the result. An
// unknown name gives null, which callers either assert on or rule out by using a name known to
// exist.
std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& strFullName)
{
    const google::protobuf::Descriptor* pDescriptor =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(strFullName);
    if (!pDescriptor)
    {
        return nullptr;
    }
    // The generated factory returns the compiled message class and not a dynamic one, which is
    // what allows the static_casts in the cache test. The prototype is shared and constant, so New
    // makes a separate instance to fill.
    std::unique_ptr<google::protobuf::Message> pMessage(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(pDescriptor)->New());
    FillEveryField(*pMessage);
    return pMessage;
}

using GameCenterTableTest = CConnectedActorTest;

TEST_F(GameCenterTableTest, EveryResponseEndsItsCallAsItsOwnEventAndEveryExceptionAsTheSameClass)
{
    // A response that is registered with the actor but has no row here would otherwise go
    // untested; comparing the sizes makes such a gap fail at once.
    EXPECT_EQ(m_pActor->GetEventBuilders().size(), std::size(RESPONSE_ROWS));
    for (const CResponseRow& row : RESPONSE_ROWS)
    {
        SCOPED_TRACE(row.szRequest);
        const auto pRequest = NewMessage(row.szRequest);
        const auto pResponse = NewMessage(row.szResponse);
        ASSERT_TRUE(pRequest && pResponse);

        // The record is emptied before each half, so a count of 1 refers to this row's answer and
        // not to an earlier one.
        m_vGuiDeliveries.clear();
        // Send runs first, as an argument of Receive, and its token ties the response to the call
        // just made.
        Receive(*pResponse, Send(*pRequest));
        ASSERT_EQ(CountGui(row.szEvent), 1);
        EXPECT_EQ(LastGui(row.szEvent)->oError.kind, GC::GameCenterError::ERROR_NONE);
        EXPECT_TRUE(m_pActor->GetPendingCalls().empty());

        m_vGuiDeliveries.clear();
        ::GC::Core::ServerException exception;
        // The second half repeats the request and has it refused. The event class must be the same
        // as for the answer, now with the exception's label, code and arguments copied into its
        // error.
        const std::uint32_t uiToken = Send(*pRequest);
        exception.set_token(uiToken + 1000); // the envelope's token counts, not this one
        exception.set_label("Refused");
        exception.set_code(4);
        exception.set_strarg2("second");
        Receive(exception, uiToken);
        ASSERT_EQ(CountGui(row.szEvent), 1);
        const GC::GameCenterError& oError = LastGui(row.szEvent)->oError;
        EXPECT_EQ(oError.kind, GC::GameCenterError::ERROR_SERVER_EXCEPTION);
        EXPECT_EQ(oError.label, "Refused");
        EXPECT_EQ(oError.code, 4u);
        // The first string argument was left unset in the exception and arrives empty, while the
        // second keeps its own place and does not move up.
        EXPECT_EQ(oError.strarg1, "");
        EXPECT_EQ(oError.strarg2, "second");
        EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
    }
}

TEST_F(GameCenterTableTest, EveryNotificationBecomesItsEventWithoutTouchingPendingCalls)
{
    // One call is kept open for the whole loop, so that every notification has something it could
    // wrongly end.
    const std::uint32_t uiToken = Send(GC::Hero::RequestHeroList());
    for (const CNotificationRow& row : NOTIFICATION_ROWS)
    {
        SCOPED_TRACE(row.szNotification);
        const auto pNotification = NewMessage(row.szNotification);
        ASSERT_TRUE(pNotification);
        m_vGuiDeliveries.clear();
        // The notification is delivered under the open call's token, the hardest case: matching by
        // token alone would end the call. It must stay first in the list after each row.
        Receive(*pNotification, uiToken);
        EXPECT_EQ(CountGui(row.szEvent), 1);
        ASSERT_FALSE(m_pActor->GetPendingCalls().empty());
        EXPECT_EQ(m_pActor->GetPendingCalls().front().uiToken, uiToken);
    }
}

TEST_F(GameCenterTableTest, AnswersWithoutAPendingCallAreDropped)
{
    const std::uint32_t uiToken = Send(GC::AccountManagement::RequestSearchUsers());
    // No call has the token seven above the one just sent, so this response finds nothing to end
    // and brings no event.
    Receive(*NewMessage("Thalk.GC.AccountManagement.LoginResponse"), uiToken + 7);
    EXPECT_EQ(CountGui("LoginEvent"), 0);
    // A response is its own type's event whatever request its token belongs to.
    Receive(*NewMessage("Thalk.GC.AccountManagement.LoginResponse"), uiToken);
    EXPECT_EQ(CountGui("LoginEvent"), 1);
    EXPECT_EQ(CountGui("EventUserSearch"), 0);
    // The login response has already ended the search call although its type did not fit. The
    // response that does fit now comes under a token that is no longer pending and is dropped.
    Receive(*NewMessage("Thalk.GC.AccountManagement.ResponseSearchUsers"), uiToken);
    EXPECT_EQ(CountGui("EventUserSearch"), 0) << "the call was ended by the first answer";
}

// The rows run in order on one cache and build on each other: game 44 is created and then
// cancelled, and the logout comes last because it must clear the account and the friends that
// earlier rows put there.
TEST_F(GameCenterTableTest, ResponsesUpdateTheCacheBeforeTheGuiSeesThem)
{
    struct CRow
    {
        const char* szResponse;
        // Sets the values that the row's check depends on. The message already has its fields
        // filled, so a row that just counts entries leaves this function empty.
        std::function<void(google::protobuf::Message&)> fill;
        std::function<bool()> check;
    };
    const CRow aRows[] = {
        {"Thalk.GC.AccountManagement.LoginResponse",
         [](google::protobuf::Message& m)
         {
             // The cast holds because NewMessage returns the compiled class named in the same row.
             // Changing the name without the cast would break this.
             auto& r = static_cast<GC::AccountManagement::LoginResponse&>(m);
             r.set_id(33);
             r.set_name("Zed");
             r.set_virtualmoney(5);
         },
         [this] { return Cache().GetAccount().id() == 33 && Cache().GetVirtualMoney() == 5; }},
        {"Thalk.GC.Matchmaking.CreateGameResponse",
         [](google::protobuf::Message& m)
         { static_cast<GC::Matchmaking::CreateGameResponse&>(m).mutable_gamedata()->set_id(44); },
         [this] { return Cache().GetCurrentGame().id() == 44; }},
        {"Thalk.GC.Matchmaking.CancelGameResponse",
         [](google::protobuf::Message& m) { static_cast<GC::Matchmaking::CancelGameResponse&>(m).set_idgame(44); },
         [this] { return !Cache().IsInGame(); }},
        {"Thalk.GC.Matchmaking.ResponseSearchGame", [](google::protobuf::Message&) {},
         [this] { return Cache().GetFoundGames().size() == 2; }},
        {"Thalk.GC.Hero.ResponseHeroList", [](google::protobuf::Message&) {},
         [this] { return Cache().GetHeroCount() == 1; }},
        {"Thalk.GC.Messaging.ResponseGetNews", [](google::protobuf::Message&) {},
         [this] { return Cache().GetNews().size() == 2; }},
        {"Thalk.GC.FriendsManagement.ResponseGetSelfFriends",
         [](google::protobuf::Message& m)
         {
             auto& r = static_cast<GC::FriendsManagement::ResponseGetSelfFriends&>(m);
             // The cache looks friends up by id, so the two filled entries get different ids, 3
             // and 5, to count as two friends.
             r.mutable_lst_friends(0)->mutable_userstatus()->set_id(3);
             r.mutable_lst_friends(1)->mutable_userstatus()->set_id(5);
         },
         [this] { return Cache().GetFriendsInfo()->GetFriends().size() == 2; }},
        {"Thalk.GC.AccountManagement.LogoutResponse", [](google::protobuf::Message&) {},
         [this] { return Cache().GetAccount().id() == 0 && Cache().GetFriendsInfo()->GetFriends().empty(); }},
    };
    for (const CRow& row : aRows)
    {
        SCOPED_TRACE(row.szResponse);
        auto pResponse = NewMessage(row.szResponse);
        row.fill(*pResponse);
        // The request's name is derived by replacing the eight letters of "Response" where they
        // stand, which covers both naming styles: LoginResponse gives LoginRequest, and
        // ResponseSearchGame gives RequestSearchGame. A new row whose pair does not follow this
        // pattern stops at the ASSERT below.
        const std::string strRequest =
            std::string(row.szResponse).replace(std::string(row.szResponse).rfind("Response"), 8, "Request");
        const auto pRequest = NewMessage(strRequest);
        ASSERT_TRUE(pRequest) << strRequest;
        Receive(*pResponse, Send(*pRequest));
        EXPECT_TRUE(row.check());
    }
}

// Each event went to the game-center machine, then to the GUI's (an event
// posted while one is handled is delivered whole inside it), and, where the
// address sanitizer can tell, its memory was freed once its delivery returned.
void ExpectEachDeliveredInOrderAndFreed(const DeliveryOrder& vOrder)
{
    EXPECT_FALSE(vOrder.empty());
    // Events that the game-center states have seen and the GUI has not yet. It works as a stack
    // because deliveries nest: if handling a posts b, the record reads G a, G b, then the GUI's b
    // and the GUI's a, and each GUI entry must match the top.
    std::vector<const Sdk::CStateMsg*> vOpen;
    for (const auto& [cMachine, pEvent] : vOrder)
    {
        if (cMachine == 'G')
        {
            vOpen.push_back(pEvent);
            continue;
        }
        ASSERT_FALSE(vOpen.empty()) << "the GUI saw an event before the game-center states";
        EXPECT_EQ(vOpen.back(), pEvent);
        vOpen.pop_back();
    }
    // Whatever is left on the stack was seen by the game-center states and then not passed on to
    // the GUI.
    EXPECT_TRUE(vOpen.empty()) << "an event never reached the GUI";
#if defined(GC_TEST_ADDRESS_SANITIZER)
    for (const auto& entry : vOrder)
    {
        // Only the address is asked about; the event is not read, since its memory should be gone.
        // The sanitizer marks freed memory as poisoned and holds it back from reuse for a while,
        // so the check has to come soon after the delivery.
        EXPECT_TRUE(__asan_address_is_poisoned(entry.second)) << "an event outlived its delivery";
    }
#endif
}

TEST_F(GameCenterTableTest, EveryEventReachesTheGameCenterStatesFirstAndIsGoneAfterItsDelivery)
{
    // The probe state takes the place of the Connected state and records each event it sees in the
    // delivery order. It still counts as Connected, which the next line confirms, so the actor
    // behaves as in a normal session.
    m_pActor->ChangeState(new CProbedConnectedState(&m_vDeliveryOrder), 0);
    ASSERT_TRUE(IsIn<Thalk::CStateGameCenterConnected>());
    // The record is cleared after each check because its pointers refer to events already freed,
    // and a later event may be created at the same address.
    const auto CheckAndForget = [this](const std::string& strWhat)
    {
        SCOPED_TRACE(strWhat);
        ExpectEachDeliveredInOrderAndFreed(m_vDeliveryOrder);
        m_vDeliveryOrder.clear();
    };
    for (const CResponseRow& row : RESPONSE_ROWS)
    {
        const auto pRequest = NewMessage(row.szRequest);
        Receive(*NewMessage(row.szResponse), Send(*pRequest));
        CheckAndForget(std::string(row.szEvent) + " answered");
        ::GC::Core::ServerException exception;
        // The exception's own token is 0 and matches no call on purpose of the check; the token
        // given to Receive is what finds the request.
        exception.set_token(0);
        exception.set_code(1);
        exception.set_label("Refused");
        Receive(exception, Send(*pRequest));
        CheckAndForget(std::string(row.szEvent) + " refused");
    }
    for (const CNotificationRow& row : NOTIFICATION_ROWS)
    {
        // Token 0 will do here, since a notification is turned into its event without a pending
        // call.
        Receive(*NewMessage(row.szNotification), 0);
        CheckAndForget(row.szEvent);
    }
    Send(GC::Hero::RequestHeroStatistics());
    // A single update of 46000 milliseconds passes the 45-second limit in one go, so the time-out
    // event goes through the same order check.
    m_game.UpdateTree(46000);
    CheckAndForget("time-out");
    // A call is left open before the loss, so this step delivers two events: the failed call's own
    // event and the connection-lost event.
    Send(GC::Hero::RequestHeroStatistics());
    m_pActor->OnConnectionLost();
    CheckAndForget("connection lost");
    // The GUI record is not cleared anywhere in this test, so the count covers all the steps above
    // and not just the last one.
    EXPECT_EQ(CountGui("ServerConnectionLostEvent"), 1);
}

TEST(GameCenterEventTypes, EveryEventIsAGameCenterEventAndNoneIsAStateMessageOrAnother)
{
    std::vector<std::unique_ptr<GC::CGameCenterEvent>> vEvents;
// The event table is a header of macro lines. Defining both macros to build an event turns every
// line into one object, so a class added to the table is covered here without a change to this
// loop; the vector of unique_ptr owns the objects.
#define GC_RESPONSE(Event, Package, Request, Response) vEvents.emplace_back(GC::Build<GC::Event>());
#define GC_NOTIFICATION(Event, Package, Notification) vEvents.emplace_back(GC::Build<GC::Event>());
#include "Thalk/Game/Actors/GameCenter/GameCenterEventTable.h"
#undef GC_RESPONSE
#undef GC_NOTIFICATION
    // This event stems from the actor and not from a message, so it has no line in the table and
    // is added by hand.
    vEvents.emplace_back(new GC::ServerConnectionLostEvent());
    // 49 responses, 22 notifications and the connection-lost event make 72. Adding a line to the
    // event table means raising this number and the one for the names below.
    ASSERT_EQ(vEvents.size(), 72u);
    std::set<std::string> names;
    for (const auto& pEvent : vEvents)
    {
        const Sdk::CClassDesc* pDesc = pEvent->GetClassDesc();
        names.insert(pDesc->GetName());
        EXPECT_TRUE(pDesc->IsKindOf<GC::CGameCenterEvent>()) << pDesc->GetName();
        EXPECT_FALSE(pDesc->IsKindOf<Sdk::CStateMsg>()) << pDesc->GetName();
        // A newly built event carries error kind 0, so one that is sent without being given an
        // error reads as a success.
        EXPECT_EQ(pEvent->GetError().kind, 0);
        for (const auto& pOther : vEvents)
        {
            if (pOther != pEvent)
            {
                // Every pair is compared in both directions, because if one event class derived
                // from another, a check for the base would also accept the derived one.
                EXPECT_FALSE(pDesc->IsKindOf(pOther->GetClassDesc()));
            }
        }
    }
    // A set drops duplicates, so 72 names show that no two classes share one. The tests above find
    // events by name and depend on that.
    EXPECT_EQ(names.size(), 72u);
    EXPECT_EQ(GC::CGameCenterEvent::GetStaticClassDesc()->GetName(), "CGameCenterEvent");
    EXPECT_TRUE(GC::CGameCenterEvent::GetStaticClassDesc()->GetParents().empty());
}

TEST(GameCenterEventTypes, ParseUserStatusTable)
{
    // Case does not matter, as "online" and "ONLINE" both give 0. A word the parser does not know,
    // such as "Away", gives 4 just like "Unknown", and so does a null pointer, so callers need no
    // check of their own.
    const std::pair<const char*, int> aCases[] = {{"online", 0},     {"ONLINE", 0},  {"Playing", 1},
                                                  {"gamesearch", 2}, {"Offline", 3}, {"Unknown", 4},
                                                  {"Away", 4},       {"", 4},        {nullptr, 4}};
    for (const auto& testCase : aCases)
    {
        // The failure text replaces a null pointer with a word, because a null char pointer must
        // not be streamed as a string.
        EXPECT_EQ(Thalk::ParseUserStatus(testCase.first), testCase.second)
            << (testCase.first ? testCase.first : "(null)");
    }
}
} // namespace
