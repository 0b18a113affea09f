/*
 * Runs a game center actor against a scripted server through whole exchanges, from the TLS
 * connection to the events the GUI receives. A request goes out through SendRequest or
 * SendAndWait; if it expects an answer it waits in the pending calls under a token, until an
 * answer, a refusal, a time-out or a lost connection turns it into its event. The tests let frames
 * run until a condition holds, then compare the pending calls, the data cache, the recorded GUI
 * deliveries and the requests the server counted. Script values and the trust store are set before
 * CreateActors, and a login needs a finished connection.
 */
#include "GameCenterActorFixture.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "DelvornMatchMakingDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "MessagingDialect.pb.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Items/HeroItems.h"
#include "Thalk/Gui/GuiRightClickManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace Test;
namespace GC = Thalk::GC;
using Server = CScriptedGameCenterServer;

// The account name is fixed and the password decides the outcome: the scripted server accepts
// "secret", while "wrong" comes back as the LoginFailed exception. The message is only built here;
// the caller sends it.
GC::AccountManagement::LoginRequest Login(const std::string& strPassword)
{
    GC::AccountManagement::LoginRequest login;
    login.set_login("alice");
    login.set_password(strPassword);
    return login;
}

class GameCenterFlowTest : public CGameCenterActorTest
{
protected:
    // Brings a test to the point where alice is logged in and the cache holds her account. The
    // ASSERT macros need a void function, and a failure in here returns from this helper alone, so
    // the calling test goes on with its next line.
    void ConnectAndLogIn()
    {
        CreateActors();
        ASSERT_TRUE(ConnectAndWait());
        // The news request is sent without the test asking for it. Waiting for its answer before
        // the login keeps that call out of the pending list, which several tests later compare
        // with an exact size.
        ASSERT_TRUE(RunUntil([this] { return CountGui("EventGetNews") == 1; }));
        ASSERT_TRUE(SendAndWait(Login("secret"), "LoginEvent"));
        ASSERT_EQ(Cache().GetAccount().id(), Server::ALICE_ID);
    }
};

TEST_F(GameCenterFlowTest, ConnectsOverVerifiedTlsLogsInAndFillsTheCache)
{
    CreateActors();
    EXPECT_TRUE(m_pActor->IsContextPlatform());
    // A single step takes the new actor into Connecting; the connection itself takes longer and is
    // waited for separately.
    StepOnly();
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterConnecting>());
    ASSERT_TRUE(ConnectAndWait());

    // The Connected state asks for the news once, on its first step.
    ASSERT_TRUE(RunUntil([this] { return CountGui("EventGetNews") == 1; }));
    ASSERT_EQ(Cache().GetNews().size(), 1u);
    EXPECT_EQ(Cache().GetNews().at(0).second.strTitle, "Season two");
    EXPECT_EQ(Cache().GetNews().at(0).second.strDate, "11-12-2008");
    // Twenty further frames give a repeated news request time to reach the server, so a count of 1
    // shows that the request belongs to entering the state and not to every step of it.
    for (int i = 0; i < 20; ++i)
    {
        Frame();
    }
    EXPECT_EQ(m_server.CountReceived("RequestGetNews"), 1);

    ASSERT_TRUE(SendAndWait(Login("secret"), "LoginEvent"));
    const CGuiDelivery* pLogin = LastGui("LoginEvent");
    EXPECT_EQ(pLogin->oError.kind, GC::GameCenterError::ERROR_NONE);
    EXPECT_EQ(pLogin->uiAccountIdSeen, Server::ALICE_ID) << "the cache is updated before the GUI sees the event";
    EXPECT_EQ(Cache().GetAccount().name(), "Alice");
    EXPECT_EQ(Cache().GetVirtualMoney(), Server::ALICE_MONEY);
    EXPECT_EQ(Cache().GetPlayersGroupInfo()->GetLocalPlayerId(), Server::ALICE_ID);

    ASSERT_TRUE(SendAndWait(GC::Hero::RequestHeroList(), "EventHeroList"));
    EXPECT_EQ(Cache().GetHeroCount(), 2u);
    EXPECT_TRUE(Cache().HasHero(70));

    ASSERT_TRUE(SendAndWait(GC::Matchmaking::RequestSearchGame(), "EventSearchGame"));
    ASSERT_EQ(Cache().GetFoundGames().size(), 2u);
    EXPECT_EQ(Cache().GetFoundGames().front().gamename(), "Bob's crypt");

    GC::Hero::RequestHeroEquipableForClass equipment;
    equipment.set_idclass(1);
    ASSERT_TRUE(SendAndWait(equipment, "EventEquipableForClass"));
    EXPECT_EQ(Cache().GetWeaponCountForClass(1), 3u);
    // Head and Body: the elixirs are items of no class, in class 0's answer.
    EXPECT_EQ(Cache().GetCustoCategoriesForClass(1).size(), 2u);
    EXPECT_NE(Cache().FindEquipable(6), nullptr);

    // Every call made above has had its answer, so nothing may be left waiting for the time-out,
    // and a session without failures shows no dial box.
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
    EXPECT_TRUE(m_host.m_vDialBoxes.empty());
}

TEST_F(GameCenterFlowTest, TheItemCatalogueReachesTheCacheAndFillsAHerosSlots)
{
    ConnectAndLogIn();
    // The items of no class come with class 0; a class's answer holds its own.
    GC::Hero::RequestHeroEquipableForClass equipment;
    // Class 2 has to be asked for before class 0: the life elixir must be absent after the first
    // answer and present after the second. The other order would put it in the cache before its
    // absence is checked.
    equipment.set_idclass(2);
    ASSERT_TRUE(SendAndWait(equipment, "EventEquipableForClass"));
    EXPECT_EQ(Cache().FindEquipable(Thalk::ITEM_ID_LIFE_ELIXIR), nullptr);
    for (const auto& [strCategory, vEquipables] : Cache().GetCustoCategoriesForClass(2))
        EXPECT_TRUE(strCategory == "Head" || strCategory == "Body") << "a look part of class 2: " << strCategory;
    equipment.set_idclass(0);
    ASSERT_TRUE(SendAndWait(equipment, "EventEquipableForClass"));

    const GC::Hero::Equipable* pLife = Cache().FindEquipable(Thalk::ITEM_ID_LIFE_ELIXIR);
    ASSERT_NE(pLife, nullptr);
    EXPECT_EQ(pLife->category(), "ElixirVie");
    EXPECT_EQ(pLife->fx(), "LifeElixir");
    const GC::Hero::Equipable* pMana = Cache().FindEquipable(Thalk::ITEM_ID_MANA_ELIXIR);
    ASSERT_NE(pMana, nullptr);
    EXPECT_EQ(pMana->fx(), "ManaElixir");
    // The charm came with the class 2 answer and is still found after the class 0 answer, so a
    // later answer adds to the catalogue and does not replace what another class brought.
    const GC::Hero::Equipable* pCharm = Cache().FindEquipable(Thalk::ITEM_ID_THIEF_CHARM);
    ASSERT_NE(pCharm, nullptr) << "a class's charm comes with the class";
    EXPECT_EQ(pCharm->deltapv(), 10);
    EXPECT_EQ(pCharm->offeredquantity(), 0u) << "a new hero gets the class's weapon, not its charm";
    EXPECT_EQ(Cache().FindEquipable(Thalk::ITEM_ID_WIZARD_CHARM), nullptr) << "another class's charm";
    EXPECT_NE(Cache().FindEquipable(Thalk::ITEM_ID_THIEF_WEAPON), nullptr);
    EXPECT_EQ(Cache().FindEquipable(Thalk::ITEM_ID_WIZARD_WEAPON), nullptr) << "another class's weapon";
    GC::Hero::Equipable weapon;
    EXPECT_TRUE(Cache().FindWeaponForClass(2, "Dagger", weapon));

    // The direct-launch inventory supplies slots 0 to 2, and slot 3 is overwritten with the
    // thief's weapon so that one load covers elixirs and a weapon. The loaded items keep the slot
    // order: slot 0 comes back as the life elixir with quantity 3, slot 2 as Luck and slot 3 as
    // Weapon_Thief_Dagger.
    Thalk::CItemSlots slots = Thalk::GetDirectLaunchInventory("Thief");
    slots.m_akSlots[3] = {Thalk::ITEM_ID_THIEF_WEAPON, 1, 3};
    Thalk::CHeroItemList items;
    ASSERT_TRUE(items.LoadItems(&slots));
    EXPECT_EQ(items.GetItemId(0), static_cast<std::int32_t>(Thalk::ITEM_ID_LIFE_ELIXIR));
    EXPECT_EQ(items.GetQuantity(0), 3);
    EXPECT_TRUE(items.IsElixir(1));
    EXPECT_EQ(items.GetEntries()[2].m_kItem.m_strName, "Luck");
    EXPECT_EQ(items.GetEntries()[3].m_kItem.m_strName, "Weapon_Thief_Dagger");
}

TEST_F(GameCenterFlowTest, FriendStatusAndChatArriveAsNotifications)
{
    ConnectAndLogIn();
    ASSERT_TRUE(SendAndWait(GC::FriendsManagement::RequestGetSelfFriends(), "EventGetSelfFriends"));
    // Two messages are looked up below, one in the world channel and one in the information
    // channel, so at least two chat events must have arrived. The condition is a lower bound
    // because further messages would do no harm.
    ASSERT_TRUE(RunUntil([this] { return CountGui("EventNotificationChatMessage") >= 2; }));

    Thalk::FriendsInfo& friends = *Cache().GetFriendsInfo();
    const Thalk::FriendsInfo::RelationshipData* pBob = nullptr;
    // FindFriend tells whether the id is known and hands the entry back through the pointer, so
    // this has to be an ASSERT: the next line dereferences it.
    ASSERT_TRUE(friends.FindFriend(Server::BOB_ID, &pBob));
    EXPECT_EQ(pBob->userstatus().mainstatus(), "Online");
    EXPECT_TRUE(friends.HasFriend(Server::CAROL_ID));

    Thalk::ChatEntry entry;
    ASSERT_TRUE(Cache().GetChatMessagesInfo()->GetChannelEntry(GC::Messaging::WORLD, &entry));
    EXPECT_EQ(entry.message.messagetext(), "<b>hello</b> & welcome") << "chat is stored as it came";
    EXPECT_EQ(entry.message.namefrom(), "Bob");
    ASSERT_TRUE(Cache().GetChatMessagesInfo()->GetChannelEntry(GC::Messaging::INFORMATION, &entry));
    // An information message is stored as a bracketed label with named arguments, here
    // USERNAME=Bob, and not as finished text.
    EXPECT_EQ(entry.message.messagetext(), "[CHAT_MESSAGE_FRIEND_LOGGED_IN USERNAME=Bob]");
    EXPECT_EQ(entry.message.informationtype(), GC::Messaging::CONNEXION_STATUS_FRIEND);
}

TEST_F(GameCenterFlowTest, GroupInvitationMakesAGroupWithTheInvitedPlayer)
{
    ConnectAndLogIn();
    Thalk::PlayersGroupInfo& group = *Cache().GetPlayersGroupInfo();
    // The invitation goes through the group object and not through SendAndWait. Its pending count
    // is already 1 when the call returns, before any frame has run, and it stays open until the
    // invited player's answer arrives as a notification.
    ASSERT_TRUE(group.InvitePlayerByName("Carol"));
    EXPECT_EQ(group.GetPendingInvitations(), 1);
    ASSERT_TRUE(RunUntil([this] { return CountGui("EventNotificationGroupInvitationToJoinAnswer") == 1; }));
    EXPECT_TRUE(group.IsPlayerInGroup());
    EXPECT_TRUE(group.IsPlayerGroupLeader());
    EXPECT_EQ(group.GetGroupLabel(), "group-7");
    ASSERT_EQ(group.GetMembers().size(), 2u);
    EXPECT_EQ(group.GetMembers()[1].user_name(), "Carol");
    // The accepted answer settles all the book-keeping together: the pending count goes from 1
    // back to 0 and the invited list empties, while the member list has grown to two.
    EXPECT_EQ(group.GetPendingInvitations(), 0);
    EXPECT_TRUE(group.GetInvitedPlayers().empty());
    Thalk::ChatEntry entry;
    ASSERT_TRUE(Cache().GetChatMessagesInfo()->GetChannelEntry(GC::Messaging::INFORMATION, &entry));
    EXPECT_EQ(entry.message.messagetext(), "[CHAT_MESSAGE_GROUP_INVITATION_ACCEPTED PLAYERNAME=Carol]");
}

TEST_F(GameCenterFlowTest, RefusedPrivateMessageBecomesTheRequestsEventWithKind2)
{
    ConnectAndLogIn();
    GC::Messaging::RequestSendChatToPrivateByName chat;
    chat.set_namerecipient("Nobody");
    chat.set_messagetext("hi");
    // The server refuses with an exception, yet the GUI gets the same event class that a success
    // would bring. Whoever handles the event has to look at oError.kind to tell the two outcomes
    // apart.
    ASSERT_TRUE(SendAndWait(chat, "EventSendChatToPrivateByName"));
    const CGuiDelivery* pDelivery = LastGui("EventSendChatToPrivateByName");
    EXPECT_EQ(pDelivery->oError.kind, GC::GameCenterError::ERROR_SERVER_EXCEPTION);
    EXPECT_EQ(pDelivery->oError.label, "MessagingRecipientDoesNotExist");
    EXPECT_EQ(pDelivery->oError.code, 30u);
    EXPECT_EQ(pDelivery->oError.strarg1, "Nobody");
    EXPECT_EQ(pDelivery->oError.intarg1, 0) << "absent in the exception";

    Thalk::ChatEntry entry;
    // The refusal is also written to the chat, filed under the local player's id and without a
    // header. Its text is built from the exception: the label MessagingRecipientDoesNotExist is
    // upper-cased behind GC_SERVER_EXCEPTION_, and strarg1, "Nobody", becomes the RECIPIENTNAME
    // argument.
    ASSERT_TRUE(Cache().GetChatMessagesInfo()->GetEntry(Server::ALICE_ID, &entry));
    EXPECT_FALSE(entry.bShowHeader);
    EXPECT_EQ(entry.message.namerecipient(), "Nobody");
    EXPECT_EQ(entry.message.messagetext(), "[GC_SERVER_EXCEPTION_MESSAGINGRECIPIENTDOESNOTEXIST RECIPIENTNAME=Nobody]");
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
}

TEST_F(GameCenterFlowTest, FailedLoginArrivesAsLoginEventWithTheServersError)
{
    // ConnectAndLogIn asserts a successful login, so this test makes the connection itself and
    // sends a password that is refused.
    CreateActors();
    ASSERT_TRUE(ConnectAndWait());
    ASSERT_TRUE(SendAndWait(Login("wrong"), "LoginEvent"));
    const CGuiDelivery* pLogin = LastGui("LoginEvent");
    EXPECT_EQ(pLogin->oError.kind, GC::GameCenterError::ERROR_SERVER_EXCEPTION);
    EXPECT_EQ(pLogin->oError.label, "LoginFailed");
    EXPECT_EQ(pLogin->oError.code, 12u);
    // Id 0 means that no account is held. A refused login must leave it at 0, since other tests
    // take a non-zero id as the sign of being logged in.
    EXPECT_EQ(Cache().GetAccount().id(), 0u);
    EXPECT_FALSE(m_game.LogHas("wrong")) << "no password in the log";
    EXPECT_TRUE(m_game.LogHas("LoginRequest")) << "the type is logged";
}

TEST_F(GameCenterFlowTest, UnansweredCallTimesOutAfter45SimulatedSecondsOnly)
{
    ConnectAndLogIn();
    GC::Hero::RequestHeroStatistics statistics;
    statistics.set_idhero(70);
    ASSERT_TRUE(m_pActor->SendRequest(statistics));
    ASSERT_EQ(m_pActor->GetPendingCalls().size(), 1u);
    // Time is passed in milliseconds by hand, so no real waiting is involved: 45 updates of 1000
    // make 45000, which is exactly the limit and still counts as in time. The single millisecond
    // that follows makes 45001 and ends the call.
    for (int i = 0; i < 45; ++i)
    {
        m_game.UpdateTree(1000);
    }
    EXPECT_EQ(CountGui("EventHeroStatistics"), 0) << "45.0 s is not past the time-out";
    m_game.UpdateTree(1);
    ASSERT_EQ(CountGui("EventHeroStatistics"), 1);
    const CGuiDelivery* pDelivery = LastGui("EventHeroStatistics");
    EXPECT_EQ(pDelivery->oError.kind, GC::GameCenterError::ERROR_CALL_TIMEOUT);
    EXPECT_EQ(pDelivery->oError.label, "CALLTIMEOUT");
    EXPECT_EQ(pDelivery->oError.message, "CALLTIMEOUT");
    EXPECT_EQ(pDelivery->oError.code, 0u);
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
    // Another 60 seconds is longer than a whole time-out, so a call that stayed in the list after
    // its first event would be reported a second time here.
    for (int i = 0; i < 60; ++i)
    {
        m_game.UpdateTree(1000);
    }
    EXPECT_EQ(CountGui("EventHeroStatistics"), 1) << "exactly one time-out event";
}

TEST_F(GameCenterFlowTest, RequestsWithoutAnAnswerEntryLeaveNoPendingCall)
{
    ConnectAndLogIn();
    // This request has no response type registered, so SendRequest succeeds without recording a
    // call. If it were recorded, it would run into the time-out and be reported as failed although
    // no answer was due.
    GC::AccountManagement::RequestBanUser ban;
    ban.set_username("Bob");
    EXPECT_TRUE(m_pActor->SendRequest(ban));
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
    EXPECT_TRUE(RunUntil([this] { return m_server.CountReceived("RequestBanUser") == 1; }));
}

TEST_F(GameCenterFlowTest, SameTypeRequestsInFlightAreMatchedByToken)
{
    ConnectAndLogIn();
    // Events are counted from a starting value, so the condition below asks for exactly two more.
    // Both requests have the same type and are in flight together; the token alone tells their
    // calls apart, and each answer must end one of them.
    const int iBefore = CountGui("EventHeroList");
    ASSERT_TRUE(m_pActor->SendRequest(GC::Hero::RequestHeroList()));
    ASSERT_TRUE(m_pActor->SendRequest(GC::Hero::RequestHeroList()));
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return CountGui("EventHeroList") == iBefore + 2; }));
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
}

TEST_F(GameCenterFlowTest, GameEndCreditsTheGainsOfTheLocalTeamOfOurOwnGame)
{
    ConnectAndLogIn();
    ASSERT_TRUE(SendAndWait(GC::Matchmaking::CreateGameRequest(), "EventGameCreate"));
    ASSERT_TRUE(Cache().IsInGame());
    EXPECT_TRUE(Cache().IsCurrentGameOwner());
    // The team has to be known before the end notice is handled, because it selects the gain to
    // credit. The server reports 100 for team 1 and 40 for team 2, so with team 2 the money grows
    // by 40.
    Cache().SetLocalTeam(2);
    GC::Matchmaking::GameCancelParticipationRequest leave;
    leave.set_idgame(Server::GAME_ID);
    ASSERT_TRUE(m_pActor->SendRequest(leave));
    // The wait is for the end-of-game notice that follows the leave request, not for the answer to
    // that request, because the notice is what carries the gains.
    ASSERT_TRUE(RunUntil([this] { return CountGui("EventNoticeGameEndSucceded") == 1; }));
    EXPECT_FALSE(Cache().IsInGame());
    EXPECT_EQ(Cache().m_uGainTeam1, 100u);
    EXPECT_EQ(Cache().m_uGainTeam2, 40u);
    EXPECT_TRUE(Cache().m_bStatsOk);
    EXPECT_EQ(Cache().GetVirtualMoney(), Server::ALICE_MONEY + 40);
    // Nothing earlier in this test asks for the hero list, so a count of 1 can only come from the
    // handling of the game's end.
    EXPECT_TRUE(RunUntil([this] { return m_server.CountReceived("RequestHeroList") == 1; }))
        << "the selected hero is asked for again";
}

TEST_F(GameCenterFlowTest, MatchStatisticsGoToTheServerOnlyForAMatchOfTheLocalPlayer)
{
    ConnectAndLogIn();
    ASSERT_TRUE(SendAndWait(GC::Matchmaking::CreateGameRequest(), "EventGameCreate"));
    Cache().SetLocalTeam(1);
    // The stores are filled by a lambda because SendGameStatistics empties them even when it sends
    // nothing, so the second half of the test needs fresh values. Hero 70 gets damage and two
    // powers, while hero 71 has just its id.
    const auto FillStores = [this]
    {
        Thalk::PlayerInfo& hero = Cache().GetHeroMatchStats()[1];
        hero.uiHeroId = 70;
        hero.uiTeamId = 1;
        hero.fDamageGiven = 1500.0f;
        hero.vPowers = {"fire", "ice"};
        Cache().GetHeroMatchStats()[2].uiHeroId = 71;
        Cache().GetMatchStats().strMapName = "Crypt";
        Cache().GetMatchStats().vRoundTimes = {30.0f, 40.0f};
    };

    // A match that does not play the local player sends nothing, yet the
    // stores are emptied for the next match.
    CTraceActor* pMatch = m_game.Create("match", m_pRoot);
    m_host.m_pMatchActor = pMatch;
    FillStores();
    // A match actor exists but the local player is not in it. The flag stays false, and the stores
    // are back at their reset values: the map name reads "No-Name" and the hero id 0.
    Cache().SendGameStatistics();
    EXPECT_FALSE(Cache().m_bStatsSent);
    EXPECT_EQ(Cache().GetMatchStats().strMapName, "No-Name");
    EXPECT_EQ(Cache().GetHeroMatchStats()[1].uiHeroId, 0u);

    m_host.m_bLocalPlayerInMatch = true;
    FillStores();
    Cache().SendGameStatistics();
    EXPECT_TRUE(Cache().m_bStatsSent);
    EXPECT_TRUE(m_game.LogHas("mapname: \"Crypt\"")) << "the request is logged whole";
    ASSERT_TRUE(RunUntil([this] { return CountGui("EventNoticeGameEndSucceded") == 1; }));
    EXPECT_EQ(CountGui("EventGameSetStatistics"), 1);
    EXPECT_EQ(m_server.CountReceived("RequestGameSetStatistics"), 1);
    const auto received = m_server.LastReceived<GC::Matchmaking::RequestGameSetStatistics>();
    EXPECT_EQ(received.idgame(), Server::GAME_ID);
    EXPECT_EQ(received.statsmatch().mapname(), "Crypt");
    ASSERT_EQ(received.liststatshero_size(), 2);
    EXPECT_EQ(received.liststatshero(0).idhero(), 70u);
    // Damage is sent in thousands: 1500 in the store arrives as 1.5.
    EXPECT_FLOAT_EQ(received.liststatshero(0).damagegiven(), 1.5f);
    EXPECT_EQ(received.liststatshero(0).listdevpower_size(), 2);

    EXPECT_TRUE(Cache().m_bStatsOk);
    EXPECT_EQ(Cache().m_uGainTeam1, 20u);
    EXPECT_EQ(Cache().GetVirtualMoney(), Server::ALICE_MONEY + 20) << "team 1 is ours";
    // The host's link to the match actor ends with this test, so nothing reaches that actor
    // through the host afterwards.
    m_host.m_pMatchActor = nullptr;
}

TEST_F(GameCenterFlowTest, DroppedConnectionGoesOfflineFailsPendingCallsAndReconnectsAfterTheRetryPeriod)
{
    ConnectAndLogIn();
    // The scripted handler closes the connection in place of an answer, which leaves this call
    // pending at the moment of the loss. It stays installed, and the second half of the test uses
    // it again to cause another drop.
    m_server.On("RequestGiveMeMatos", [](CScriptedExchange& exchange) { exchange.Drop(); });
    ASSERT_TRUE(m_pActor->SendRequest(GC::AccountManagement::RequestGiveMeMatos()));
    ASSERT_TRUE(RunUntil([this] { return CountGui("ServerConnectionLostEvent") == 1; }));
    EXPECT_TRUE(m_host.m_bConnectionLost);
    EXPECT_EQ(Cache().GetAccount().id(), 0u) << "the account is reset";
    // The failed call is delivered as its own event class, EventMatosGiven, beside the general
    // connection-lost event. Code waiting for an answer is therefore released without having to
    // listen for the loss.
    const CGuiDelivery* pFailed = LastGui("EventMatosGiven");
    ASSERT_NE(pFailed, nullptr) << "the call pending at the loss is answered as failed";
    EXPECT_NE(pFailed->oError.kind, GC::GameCenterError::ERROR_NONE);
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());

    // The first retry comes at once, on a fresh TLS stream.
    ASSERT_TRUE(ConnectAndWait());
    EXPECT_EQ(CountGui("ServerConnectionLostEvent"), 1) << "no second connection-lost event";
    EXPECT_EQ(m_server.AcceptedConnections(), 2);
    ASSERT_TRUE(SendAndWait(Login("secret"), "LoginEvent"));
    EXPECT_EQ(Cache().GetAccount().id(), Server::ALICE_ID);

    // The next one waits for the retry period spent offline.
    ASSERT_TRUE(m_pActor->SendRequest(GC::AccountManagement::RequestGiveMeMatos()));
    ASSERT_TRUE(RunUntil([this] { return IsIn<Thalk::CStateGameCenterOffline>(); }));
    // Five updates of one second leave the actor offline, and the sixth lets it try again. Each
    // update is followed by a step, since the change of state is looked for after the step and not
    // after the passing of time alone.
    for (int i = 0; i < 5; ++i)
    {
        m_game.UpdateTree(1000);
        StepOnly();
    }
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterOffline>());
    m_game.UpdateTree(1000);
    StepOnly();
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterConnecting>());
    ASSERT_TRUE(ConnectAndWait());
    EXPECT_EQ(m_server.AcceptedConnections(), 3);
}

TEST_F(GameCenterFlowTest, RequestsWhileNotConnectedShowTheDialBoxAndSendNothing)
{
    CreateActors();
    // Without a connection SendRequest returns false, shows a dial box and records no call. Two
    // refusals give two boxes, so repeated ones are not merged.
    EXPECT_FALSE(m_pActor->SendRequest(Login("secret")));
    EXPECT_FALSE(m_pActor->SendRequest(Login("secret")));
    ASSERT_EQ(m_host.m_vDialBoxes.size(), 2u);
    EXPECT_EQ(m_host.m_vDialBoxes[0].first, "TITLE_CANTCONTACTSERVER");
    EXPECT_EQ(m_host.m_vDialBoxes[0].second, "TEXT_CANTCONTACTSERVER");
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
    ASSERT_TRUE(ConnectAndWait());
    // A refused request is not kept for later: even after the connection is made, the server has
    // seen no login. The caller has to send it again.
    EXPECT_EQ(m_server.CountReceived("LoginRequest"), 0);
}

TEST_F(GameCenterFlowTest, OfflineModeStaysOfflineAfterAFailedConnection)
{
    // The script values and the server entry are in place before CreateActors, so the actor starts
    // with them. The entry points at a local port where no server of this test listens, which
    // makes the connection attempt fail.
    m_host.m_mapScript["PlayOnline"] = "false";
    m_host.AddServerConfig("Nowhere", "127.0.0.1", "1");
    m_host.m_mapScript["ServerConfig"] = "Nowhere";
    CreateActors();
    EXPECT_EQ(m_pActor->GetContextMode(), Thalk::CActorGameCenter::CONTEXT_OFFLINE);
    ASSERT_TRUE(RunUntil([this] { return IsIn<Thalk::CStateGameCenterOffline>(); }));
    // Twenty simulated seconds is well past the sixth second at which an online actor starts its
    // next attempt, so a retry would show here.
    for (int i = 0; i < 20; ++i)
    {
        m_game.UpdateTree(1000);
        StepOnly();
    }
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterOffline>());
}

TEST_F(GameCenterFlowTest, UntrustedServerCertificateNeverConnects)
{
    // The client is told to trust a different authority from the one behind the server's
    // certificate, so the handshake cannot be verified. Init runs again because the component has
    // to take over the changed TrustStore value.
    CTestCertificateAuthority other(m_tempDir.Path() / "other", "SomeoneElse");
    m_section.GetChild("TrustStore")->m_Value.SetFromString(other.CertFile().string());
    m_host.m_component.Init(&m_section);
    CreateActors();
    // There is no event to wait for when nothing is supposed to happen, so a fixed run of 100
    // frames bounds the test.
    for (int i = 0; i < 100; ++i)
    {
        Frame();
    }
    EXPECT_FALSE(IsIn<Thalk::CStateGameCenterConnected>());
    EXPECT_EQ(CountGui("LoginEvent"), 0);
}
} // namespace

#include "Thalk/Net/NetEvents.h"

namespace
{
TEST_F(GameCenterFlowTest, ASyncFailureIsReportedToTheServerAndFlaggedOnlyWhenFatal)
{
    ConnectAndLogIn();
    Thalk::CNetEventNetworkSyncFailure failure;
    failure.m_strReport = "turn 12: 0x1 != 0x2";
    failure.m_vstrDesyncPlayers = {"Bob"};
    failure.m_bFatal = false;
    // The cache flag is checked straight after SendMessage, before any frame runs, so it has to be
    // set during that call. The report to the server needs the connection and is waited for.
    m_pActor->SendMessage(&failure, false);
    EXPECT_FALSE(Cache().m_bSyncFailure);
    EXPECT_TRUE(RunUntil([this] { return m_server.CountReceived("RequestReportSyncFailure") == 1; }));
    failure.m_bFatal = true;
    m_pActor->SendMessage(&failure, false);
    EXPECT_TRUE(Cache().m_bSyncFailure);
    // The server's count is cumulative: the first report made it 1 and the fatal one makes it 2,
    // so both kinds are reported and just the flag differs.
    EXPECT_TRUE(RunUntil([this] { return m_server.CountReceived("RequestReportSyncFailure") == 2; }));
    EXPECT_TRUE(m_game.LogHas("Net Event : Message of type CNetEventNetworkSyncFailure received"));
}
} // namespace

#include "Thalk/Game/Actors/Gui/ActorGui.h"

namespace
{
TEST_F(GameCenterFlowTest, TheConnectionIconFollowsTheConnectionStates)
{
    CreateActors();
    // The test keeps this pointer to read the icon and does not delete the state after handing it
    // to ChangeState. GetState confirms that the machine really runs this object before its image
    // is compared.
    auto* pStart = new Thalk::CStateGuiStart();
    m_pGui->ChangeState(pStart, 0);
    ASSERT_EQ(m_pGui->GetState(), pStart);
    Frame();
    EXPECT_TRUE(IsIn<Thalk::CStateGameCenterConnecting>());
    EXPECT_STREQ(pStart->GetConnectionImage(), "Connection_Loading") << "shown as being made while connecting";
    ASSERT_TRUE(ConnectAndWait());
    EXPECT_STREQ(pStart->GetConnectionImage(), "Connection_Success");
    // The number of changes is remembered because the image name alone could not show an icon that
    // is set again to the same value on every frame.
    const int iChanges = pStart->GetConnectionIconChanges();
    Frame();
    Frame();
    EXPECT_EQ(pStart->GetConnectionIconChanges(), iChanges) << "the same status changes nothing";
    m_server.On("RequestGiveMeMatos", [](CScriptedExchange& exchange) { exchange.Drop(); });
    ASSERT_TRUE(m_pActor->SendRequest(GC::AccountManagement::RequestGiveMeMatos()));
    ASSERT_TRUE(RunUntil([this] { return m_host.m_bConnectionLost; }));
    EXPECT_STREQ(pStart->GetConnectionImage(), "Connection_Failed");
    pStart->SetConnectionStatus(7);
    EXPECT_STREQ(pStart->GetConnectionImage(), "Connection_Loading");
}

// Menus that start once the connection is made show it connected.
TEST_F(GameCenterFlowTest, MenusStartedAfterTheConnectionShowItConnected)
{
    CreateActors();
    ASSERT_TRUE(ConnectAndWait());
    // The menu state is created after the connection, so no change of status follows that could
    // update its icon. It has to pick up the status already reached.
    auto* pStart = new Thalk::CStateGuiStart();
    m_pGui->ChangeState(pStart, 0);
    ASSERT_EQ(m_pGui->GetState(), pStart);
    Frame();
    ASSERT_TRUE(IsIn<Thalk::CStateGameCenterConnected>());
    EXPECT_STREQ(pStart->GetConnectionImage(), "Connection_Success");
}
} // namespace

namespace
{
// The right-click menu's link to the game center: installed by the actor,
// answering from the data cache and sending over the real connection.
TEST_F(GameCenterFlowTest, TheRightClickMenusLinkAnswersFromTheCacheAndSendsToTheServer)
{
    ConnectAndLogIn();
    Thalk::CRightClickHost* pHost = Thalk::GetRightClickHost();
    ASSERT_NE(pHost, nullptr);
    // The friends list must be fetched first, because the link answers from the cache and sends
    // nothing itself for IsFriend. Names are compared with their case: "Bob" is found and "bob" is
    // not.
    ASSERT_TRUE(SendAndWait(GC::FriendsManagement::RequestGetSelfFriends(), "EventGetSelfFriends"));
    EXPECT_TRUE(pHost->IsFriend("Bob"));
    EXPECT_FALSE(pHost->IsFriend("bob"));
    EXPECT_FALSE(pHost->IsIgnored("Bob"));
    EXPECT_FALSE(pHost->IsInGame());
    EXPECT_EQ(pHost->GetTellCommandWord(), "t");

    // The relationship is requested by name alone. The last check shows that the link passes the
    // message on as it is and adds no user id.
    GC::FriendsManagement::RequestUpdateRelationship kRequest;
    kRequest.set_user_name("Dave");
    kRequest.set_relationship(GC::FriendsManagement::FRIENDSHIP);
    ASSERT_TRUE(pHost->SendRequest(kRequest));
    ASSERT_TRUE(RunUntil([this] { return m_server.CountReceived("RequestUpdateRelationship") == 1; }));
    const auto kReceived = m_server.LastReceived<GC::FriendsManagement::RequestUpdateRelationship>();
    EXPECT_EQ(kReceived.user_name(), "Dave");
    EXPECT_EQ(kReceived.relationship(), GC::FriendsManagement::FRIENDSHIP);
    EXPECT_FALSE(kReceived.has_user_id());
}
} // namespace

// The scripted server's relationships and searches: an add by name reaches
// the cache with the user's id, the status notice that follows updates it;
// an unknown user and oneself are refused with the relationship labels; the
// searches answer over the small world and its 250 more users.
TEST_F(GameCenterFlowTest, RelationshipUpdatesAndSearchesAreAnsweredByTheScriptedServer)
{
    ConnectAndLogIn();
    Thalk::GC::FriendsManagement::RequestUpdateRelationship add;
    add.set_relationship(Thalk::GC::FriendsManagement::FRIENDSHIP);
    add.set_user_name("Dave7");
    ASSERT_TRUE(SendAndWait(add, "EventUpdateRelationship"));
    // The status read below is brought by the notice and not by the answer to the request, so both
    // have to arrive before the cache is checked.
    ASSERT_TRUE(RunUntil([this] { return CountGui("EventNotificationRelationshipUserStatusChanged") >= 1; }));
    const Thalk::FriendsInfo::RelationshipData* pDave = nullptr;
    ASSERT_TRUE(Cache().GetFriendsInfo()->FindFriend(1007, &pDave));
    EXPECT_EQ(pDave->userstatus().mainstatus(), "Playing");
    EXPECT_EQ(pDave->herobasicinfo().heroname(), "Grim");
    // The same message is sent again with another name, so its relationship stays FRIENDSHIP.
    // "Nobody" is refused as unknown and "Alice", the logged-in account, as being oneself.
    for (const char* szName : {"Nobody", "Alice"})
    {
        add.set_user_name(szName);
        ASSERT_TRUE(SendAndWait(add, "EventUpdateRelationship")) << szName;
        EXPECT_EQ(LastGui("EventUpdateRelationship")->oError.label,
                  std::string(szName) == "Alice" ? "RelationshipNotWithOneSelf" : "RelationshipUnknownUser");
    }
    Thalk::GC::AccountManagement::RequestSearchUsers users;
    // For both searches the test requires an answer that carries no error; it does not look at the
    // users or heroes found.
    users.set_nbresults(100);
    users.set_namefilter("dave");
    users.set_searchoffset(0);
    ASSERT_TRUE(SendAndWait(users, "EventUserSearch"));
    EXPECT_EQ(LastGui("EventUserSearch")->oError.kind, Thalk::GC::GameCenterError::ERROR_NONE);
    Thalk::GC::Hero::RequestSearchHeroes heroes;
    heroes.set_nbresults(100);
    heroes.set_heronamefilter("");
    heroes.set_classfilter(2);
    heroes.set_searchoffset(0);
    ASSERT_TRUE(SendAndWait(heroes, "EventHeroSearch"));
    EXPECT_EQ(LastGui("EventHeroSearch")->oError.kind, Thalk::GC::GameCenterError::ERROR_NONE);
}
