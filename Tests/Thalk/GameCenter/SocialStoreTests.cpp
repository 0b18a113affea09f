/*
 * Drives a connected, logged-in Game Center actor with made-up server traffic and checks what that
 * leaves in the chat, friends and group stores of its cache. Unasked messages go in through
 * Notify, while answers go in through Receive with the token that Send returned or that a pending
 * call holds. Effects are then read in three places: the stores themselves, the newest line of the
 * INFORMATION chat channel, and the actor's list of pending calls, which shows whether a request
 * went out. The chat filter and invitations manager tests need no actor and build their object
 * directly.
 */
#include "GameCenterActorFixture.h"

#include "Thalk/DataInfo/GameCenterTexts.h"

#include "Sdk/Common/Win32/Win32SystemTime.h"

#include <gtest/gtest.h>

namespace
{
using namespace Test;
namespace GC = Thalk::GC;
namespace Messaging = GC::Messaging;
namespace Friends = GC::FriendsManagement;
namespace Group = GC::PlayersGroupManagement;

// Id of the logged-in user. Tests that need another person use a different id, since group and
// leader checks turn on whether an id equals this one.
constexpr std::uint32_t SELF = 7;

// A clock that always reads 20:30:40.
class CFixedClock : public Sdk::Win32::CSystemTime
{
public:
    // Fills the outputs with 2030-01-02 20:30:40. The date is deliberately unlike the 2009 one in
    // ChatLine, so a test can tell which parts of a stored time came from the clock and which from
    // the message.
    bool GetLocalTime(int* piYear, int* piMonth, int* piDay, int* piHour, int* piMinute, int* piSecond) override
    {
        for (auto [pi, iValue] :
             {std::pair{piYear, 2030}, {piMonth, 1}, {piDay, 2}, {piHour, 20}, {piMinute, 30}, {piSecond, 40}})
        {
            // Callers may pass null for the parts they don't want; those are skipped and the call
            // still succeeds.
            if (pi)
            {
                *pi = iValue;
            }
        }
        return true;
    }
};

// Builds a chat notification dated 2009-05-04 10:11:12. The hour differs from the fixed clock's on
// purpose, so that a stored line shows whether its time was rewritten.
Messaging::NotificationChatMessage ChatLine(std::uint32_t uiFrom, const std::string& strFrom, int eRecipient,
                                            const std::string& strText)
{
    Messaging::NotificationChatMessage notification;
    Messaging::ChatMessage* pMessage = notification.mutable_chatmessage();
    pMessage->mutable_sentdate()->set_year(2009);
    pMessage->mutable_sentdate()->set_month(5);
    pMessage->mutable_sentdate()->set_day(4);
    pMessage->mutable_sentdate()->set_hour(10);
    pMessage->mutable_sentdate()->set_minute(11);
    pMessage->mutable_sentdate()->set_second(12);
    // An empty name leaves the field unset instead of set to "". The tests use this for a sender
    // who is known by id alone.
    if (!strFrom.empty())
    {
        pMessage->set_namefrom(strFrom);
    }
    pMessage->set_idfrom(uiFrom);
    pMessage->set_messagetext(strText);
    pMessage->set_recipient(static_cast<Messaging::EChatRecipientType>(eRecipient));
    return notification;
}

// Fills in the user status only. No hero data is set, which the friends test relies on when it
// expects has_herobasicinfo() to be false.
Friends::RelationshipData Relation(std::uint32_t uiId, const std::string& strName, const std::string& strStatus)
{
    Friends::RelationshipData data;
    data.mutable_userstatus()->set_id(uiId);
    data.mutable_userstatus()->set_name(strName);
    data.mutable_userstatus()->set_mainstatus(strStatus);
    return data;
}

Group::GroupPlayerData Player(std::uint32_t uiId, const std::string& strName)
{
    Group::GroupPlayerData player;
    player.set_user_id(uiId);
    player.set_user_name(strName);
    return player;
}

// Logged in as Alice (7) with the actor connected.
class SocialStoreTest : public CConnectedActorTest
{
protected:
    // The order matters: the base fixture connects the actor first, then a login response gives
    // the cache the account id that the group checks compare with. The assertion stops the set-up
    // early if the login did not reach the cache, because the later checks on SELF would mean
    // nothing.
    void SetUp() override
    {
        CConnectedActorTest::SetUp();
        GC::AccountManagement::LoginResponse login;
        login.set_name("Alice");
        login.set_id(SELF);
        login.set_virtualmoney(10);
        login.set_idlasthero(0);
        Receive(login, Send(GC::AccountManagement::LoginRequest()));
        ASSERT_EQ(Cache().GetAccount().id(), SELF);
        Chat().SetClock(&m_clock);
    }

    // These helpers ask the cache anew on each call instead of keeping a pointer, so a test reads
    // the current store even after a reset or logout.
    Thalk::ChatMessagesInfo& Chat() { return *Cache().GetChatMessagesInfo(); }
    Thalk::FriendsInfo& FriendList() { return *Cache().GetFriendsInfo(); }
    Thalk::PlayersGroupInfo& GroupInfo() { return *Cache().GetPlayersGroupInfo(); }

    // Text of the newest INFORMATION line. An empty result also stands for a channel with no
    // lines, so comparing with "" checks that nothing was written.
    std::string LastInformationLine()
    {
        Thalk::ChatEntry entry;
        return Chat().GetChannelEntry(Messaging::INFORMATION, &entry) ? entry.message.messagetext() : "";
    }

    // Creates group "g" led by Alice, then lets the others join one by one with ids from 100 and
    // names from "P0". The creation message must list Alice alone, because one with two members
    // does not put the user in the group. With iOtherMembers = 8 the group ends up with 9 members.
    void MakeOwnGroup(int iOtherMembers)
    {
        Group::NotificationGroupCreation creation;
        creation.mutable_data()->set_group_label("g");
        creation.mutable_data()->set_leader_id(SELF);
        *creation.mutable_data()->add_lst_members() = Player(SELF, "Alice");
        Notify<GC::EventNotificationGroupCreation>(creation);
        for (int i = 0; i < iOtherMembers; ++i)
        {
            Group::NotificationGroupNewPlayerJoined joined;
            *joined.mutable_data() = Player(100 + i, "P" + std::to_string(i));
            Notify<GC::EventNotificationGroupNewPlayerJoined>(joined);
        }
    }

    // A fixture member and not a local of SetUp, since the chat store is handed its address and
    // stamps lines during the test body.
    CFixedClock m_clock;
};

TEST_F(SocialStoreTest, ChatLinesAreStoredPerConversationAndChannelWithTheLocalTime)
{
    Notify<GC::EventNotificationChatMessage>(ChatLine(42, "Ann", Messaging::PRIVATE, "from 42"));
    // The sender here is the user's own id. It must not disturb the conversation with 42, whose
    // newest line is read next.
    Notify<GC::EventNotificationChatMessage>(ChatLine(7, "Alice", Messaging::PRIVATE, "from 7"));
    Thalk::ChatEntry entry;
    ASSERT_TRUE(Chat().GetEntry(42, &entry));
    EXPECT_EQ(entry.message.messagetext(), "from 42");
    EXPECT_TRUE(entry.bShowHeader);
    const auto& date = entry.message.sentdate();
    // Only the time of day is replaced by the local clock: the message's 2009-05-04 stays, while
    // 10:11:12 becomes 20:30:40.
    EXPECT_EQ(std::make_tuple(date.year(), date.month(), date.day(), date.hour(), date.minute(), date.second()),
              std::make_tuple(2009u, 5u, 4u, 20u, 30u, 40u));
    EXPECT_TRUE(Chat().HasChannelEntries(Messaging::PRIVATE));
    EXPECT_FALSE(Chat().HasPrivateEntries(5));
    EXPECT_FALSE(Chat().HasChannelEntries(Messaging::WORLD));

    // A recipient outside the enumeration, as it comes over the wire: the
    // parser keeps it out of the field.
    Messaging::NotificationChatMessage unknown = ChatLine(8, "", Messaging::WORLD, "bad recipient");
    // The recipient is cleared first so that the appended bytes are its only source. The Partial
    // calls are used because the ordinary ones insist on required fields being present.
    unknown.mutable_chatmessage()->clear_recipient();
    std::string strBytes = unknown.chatmessage().SerializePartialAsString() + std::string("\x28\x09", 2);
    ASSERT_TRUE(unknown.mutable_chatmessage()->ParsePartialFromString(strBytes));
    Notify<GC::EventNotificationChatMessage>(unknown);
    // Without a recipient the line is dropped altogether: it is filed neither under a channel nor
    // under its sender, id 8.
    EXPECT_FALSE(Chat().HasChannelEntries(Messaging::WORLD));
    EXPECT_FALSE(Chat().GetEntry(8, &entry));

    // Clear has to empty both views of a private line, the one by correspondent and the one by
    // channel.
    Chat().Clear();
    EXPECT_FALSE(Chat().GetEntry(42, &entry));
    EXPECT_FALSE(Chat().HasChannelEntries(Messaging::PRIVATE));
}

// The store keeps the conversations written to last; the newest line of
// each is always there.
TEST_F(SocialStoreTest, OnlyTheConversationsWrittenToLastAreKept)
{
    // Taken from the store's own constant, so this test checks the order of eviction whatever the
    // limit is. The test after it pins the numbers themselves.
    constexpr auto KEPT = static_cast<std::uint32_t>(Thalk::ChatMessagesInfo::MAX_CONVERSATIONS);
    for (std::uint32_t uiFrom = 1000; uiFrom < 1000 + KEPT; ++uiFrom)
    {
        Notify<GC::EventNotificationChatMessage>(ChatLine(uiFrom, "P", Messaging::PRIVATE, "hello"));
    }
    // Conversation 1000 is the oldest by creation, and writing to it again makes it the most
    // recent. The <= adds one line more than a chat may hold, on top of the first "hello", so the
    // line limit is exceeded as well and the newest line must survive the trimming.
    for (std::size_t i = 0; i <= Thalk::ChatMessagesInfo::MAX_LINES_PER_CHAT; ++i)
    {
        Notify<GC::EventNotificationChatMessage>(ChatLine(1000, "P", Messaging::PRIVATE, "again " + std::to_string(i)));
    }
    // One correspondent too many forces one out. It must be 1001, now the one written to longest
    // ago; dropping by age of creation would wrongly remove 1000.
    Notify<GC::EventNotificationChatMessage>(ChatLine(5000, "New", Messaging::PRIVATE, "newcomer"));
    EXPECT_FALSE(Chat().HasPrivateEntries(1001)) << "written to longest ago";
    EXPECT_TRUE(Chat().HasPrivateEntries(1002));
    EXPECT_TRUE(Chat().HasPrivateEntries(5000));
    Thalk::ChatEntry entry;
    ASSERT_TRUE(Chat().GetEntry(1000, &entry));
    EXPECT_EQ(entry.message.messagetext(), "again " + std::to_string(Thalk::ChatMessagesInfo::MAX_LINES_PER_CHAT));
}

// A channel keeps its newest 200 lines; 64 correspondents at most.
TEST_F(SocialStoreTest, TheStoreKeeps200LinesAChannelAnd64Correspondents)
{
    for (int i = 0; i < 250; ++i)
        Notify<GC::EventNotificationChatMessage>(ChatLine(8, "Bob", Messaging::WORLD, "line " + std::to_string(i)));
    const Thalk::ChatMessagesInfo::EntryList* pWorld = Chat().GetChannelEntries(Messaging::WORLD);
    ASSERT_NE(pWorld, nullptr);
    ASSERT_EQ(pWorld->size(), 200u);
    EXPECT_EQ(pWorld->front().message.messagetext(), "line 50");
    // Ids 2000 to 2064 make 65 correspondents, one above the limit, so just the first of them is
    // lost.
    for (std::uint32_t uiFrom = 2000; uiFrom < 2065; ++uiFrom)
        Notify<GC::EventNotificationChatMessage>(ChatLine(uiFrom, "P", Messaging::PRIVATE, "hello"));
    EXPECT_FALSE(Chat().HasPrivateEntries(2000));
    for (std::uint32_t uiFrom = 2001; uiFrom < 2065; ++uiFrom)
        EXPECT_TRUE(Chat().HasPrivateEntries(uiFrom)) << uiFrom;
}

TEST_F(SocialStoreTest, LinesFromIgnoredSendersAreMarkedAndChatIsOnlyStoredWhileConnected)
{
    GC::FriendsManagement::ResponseGetSelfIgnoredUsers ignored;
    *ignored.add_lst_ignored() = Relation(66, "Troll", "Online");
    // The ignored list must be in place before the line arrives, as the mark is read from the
    // stored entry.
    Receive(ignored, Send(GC::FriendsManagement::RequestGetSelfIgnoredUsers()));
    Notify<GC::EventNotificationChatMessage>(ChatLine(66, "Troll", Messaging::WORLD, "spam"));
    Thalk::ChatEntry entry;
    ASSERT_TRUE(Chat().GetChannelEntry(Messaging::WORLD, &entry));
    EXPECT_TRUE(entry.bSenderIgnored);
    // Same id 66, but no name. The line is stored unmarked, so an ignored id alone is not enough
    // to mark a sender.
    Notify<GC::EventNotificationChatMessage>(ChatLine(66, "", Messaging::WORLD, "anonymous"));
    ASSERT_TRUE(Chat().GetChannelEntry(Messaging::WORLD, &entry));
    EXPECT_FALSE(entry.bSenderIgnored);

    // Leaving the connected state stops the storing of chat but not its delivery to the screens:
    // the count of 3 is the two WORLD lines plus this GUILD one.
    m_pActor->ChangeState(new Thalk::CStateGameCenterOffline(), 0);
    Notify<GC::EventNotificationChatMessage>(ChatLine(8, "Bob", Messaging::GUILD, "offline"));
    EXPECT_FALSE(Chat().HasChannelEntries(Messaging::GUILD));
    EXPECT_EQ(CountGui("EventNotificationChatMessage"), 3) << "the screens get it all the same";
}

TEST(ChatFilters, TabsOfEachRecipientType)
{
    // Default construction is enough; the table of tabs is built in and needs no loading. The
    // first argument is the recipient type, the second the tab, and a type without tabs, such as
    // 0, answers false instead of failing.
    const Thalk::ChatMessagesFiltersInfo filters;
    EXPECT_FALSE(filters.HasFilter(Messaging::WORLD, 2));
    EXPECT_TRUE(filters.HasFilter(Messaging::TEAM, 3));
    EXPECT_FALSE(filters.HasFilter(Messaging::GROUPSEARCH, 1));
    EXPECT_FALSE(filters.HasFilter(0, 1));
    EXPECT_TRUE(filters.HasFilter(Messaging::PRIVATE, 4));
    EXPECT_FALSE(filters.HasFilter(Messaging::TEAM, 4));
    EXPECT_TRUE(filters.HasFilter(Messaging::FRIENDS, 4));
}

TEST_F(SocialStoreTest, FriendsFollowTheListsUpdatesAndNotifications)
{
    Friends::ResponseGetSelfFriends friends;
    *friends.add_lst_friends() = Relation(3, "Cid", "Online");
    *friends.add_lst_friends() = Relation(5, "bob", "Offline");
    // The first list also shows that IsFriend compares names exactly: "Bob" does not find "bob".
    Receive(friends, Send(Friends::RequestGetSelfFriends()));
    EXPECT_TRUE(FriendList().HasFriend(3));
    EXPECT_FALSE(FriendList().IsFriend("Bob")) << "names compare with case";
    EXPECT_TRUE(FriendList().IsFriend("bob"));

    // The message object is reused, so its old entries must be cleared first. The shorter list
    // then has to replace the stored one: 3 disappears, which merging would not achieve.
    friends.clear_lst_friends();
    *friends.add_lst_friends() = Relation(5, "bob", "Offline");
    Receive(friends, Send(Friends::RequestGetSelfFriends()));
    EXPECT_FALSE(FriendList().HasFriend(3));
    EXPECT_TRUE(FriendList().HasFriend(5));

    Friends::ResponseGetSelfIgnoredUsers ignored;
    *ignored.add_lst_ignored() = Relation(9, "Eve", "Online");
    Receive(ignored, Send(Friends::RequestGetSelfIgnoredUsers()));
    Friends::ResponseUpdateRelationship update;
    *update.mutable_relationship_data() = Relation(9, "Eve", "Online");
    // User 9 starts out ignored. Becoming a friend must also take the user off the ignored list,
    // so that nobody is in both.
    update.set_relationship(Friends::FRIENDSHIP);
    Receive(update, Send(Friends::RequestUpdateRelationship()));
    EXPECT_TRUE(FriendList().HasFriend(9));
    EXPECT_FALSE(FriendList().HasIgnored(9));
    // NONE takes the user out of both lists, not just the one they were in last.
    update.set_relationship(Friends::NONE);
    Receive(update, Send(Friends::RequestUpdateRelationship()));
    EXPECT_FALSE(FriendList().HasFriend(9));
    EXPECT_FALSE(FriendList().HasIgnored(9));

    // A friend's status replaces the whole data; one for a stranger changes nothing.
    Friends::NotificationRelationshipUserStatusChanged status;
    *status.mutable_relationship_data() = Relation(5, "bob", "Online");
    status.set_relationship(Friends::FRIENDSHIP);
    Notify<GC::EventNotificationRelationshipUserStatusChanged>(status);
    // Points at data inside the store. It is looked up again after later notifications before
    // being read, since an update may replace what it pointed to.
    const Friends::RelationshipData* pBob = nullptr;
    ASSERT_TRUE(FriendList().FindFriend(5, &pBob));
    EXPECT_EQ(pBob->userstatus().mainstatus(), "Online");
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_FRIEND_LOGGED_IN USERNAME=bob]");
    *status.mutable_relationship_data() = Relation(5, "bob", "oFFline");
    // The odd spelling "oFFline" still produces the logged-out line, so the status is compared
    // without regard to case, unlike friend names.
    Notify<GC::EventNotificationRelationshipUserStatusChanged>(status);
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_FRIEND_LOGGED_OUT USERNAME=bob]");
    *status.mutable_relationship_data() = Relation(5, "bob", "Playing");
    // Playing writes no chat line, so the previous one is still the newest. The status itself is
    // stored all the same, as the last check of this test shows.
    Notify<GC::EventNotificationRelationshipUserStatusChanged>(status);
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_FRIEND_LOGGED_OUT USERNAME=bob]") << "no line for Playing";
    *status.mutable_relationship_data() = Relation(77, "nobody", "Online");
    Notify<GC::EventNotificationRelationshipUserStatusChanged>(status);
    EXPECT_FALSE(FriendList().HasFriend(77));

    // A hero notification without hero data keeps the friend as it was.
    Friends::NotificationRelationshipUserHeroChanged hero;
    // Carries a user id and nothing else. Copying its missing hero into the friend would leave an
    // empty hero that looks present.
    hero.mutable_relationship_user_data()->set_user_id(5);
    hero.set_relationship(Friends::FRIENDSHIP);
    Notify<GC::EventNotificationRelationshipUserHeroChanged>(hero);
    ASSERT_TRUE(FriendList().FindFriend(5, &pBob));
    EXPECT_FALSE(pBob->has_herobasicinfo());
    hero.mutable_relationship_user_data()->mutable_herobasicinfo()->set_id(70);
    hero.mutable_relationship_user_data()->mutable_herobasicinfo()->set_heroname("Merlin");
    hero.mutable_relationship_user_data()->mutable_herobasicinfo()->set_heroclass(GC::Hero::wizard);
    Notify<GC::EventNotificationRelationshipUserHeroChanged>(hero);
    ASSERT_TRUE(FriendList().FindFriend(5, &pBob));
    EXPECT_EQ(pBob->herobasicinfo().heroname(), "Merlin");
    // The hero update merges into the friend's data: the status set earlier survives, whereas a
    // status notification replaces everything.
    EXPECT_EQ(pBob->userstatus().mainstatus(), "Playing");
}

TEST_F(SocialStoreTest, FailedFriendsListEmptiesTheList)
{
    Friends::ResponseGetSelfFriends friends;
    *friends.add_lst_friends() = Relation(3, "Cid", "Online");
    Receive(friends, Send(Friends::RequestGetSelfFriends()));
    ::GC::Core::ServerException exception;
    exception.set_token(0);
    exception.set_label("Busy");
    // The second request fails, and the friend from the first answer must not linger: an error
    // empties the list just as an empty answer would.
    Receive(exception, Send(Friends::RequestGetSelfFriends()));
    EXPECT_TRUE(FriendList().GetFriends().empty());
}

TEST_F(SocialStoreTest, FriendsLimitIsReachedAtTwoHundred)
{
    // The check comes before each addition, so it covers sizes 0 to 199; the limit is reported
    // only once the 200th friend is in.
    for (std::uint32_t i = 0; i < 200; ++i)
    {
        EXPECT_FALSE(FriendList().IsFriendsLimitReached());
        FriendList().AddFriend(i + 1, Relation(i + 1, "F" + std::to_string(i), "Online"));
    }
    EXPECT_TRUE(FriendList().IsFriendsLimitReached());
}

TEST_F(SocialStoreTest, GroupFullnessCountsPendingInvitationsAndRefusesAtTheLimit)
{
    // Eight others and Alice make 9 members, one short of full. A single pending invitation then
    // fills the last of the ten places, so open invitations can't overbook the group.
    MakeOwnGroup(8);
    ASSERT_EQ(GroupInfo().GetMembers().size(), 9u);
    EXPECT_FALSE(GroupInfo().IsGroupFull());
    EXPECT_TRUE(GroupInfo().InvitePlayerByName("Tenth"));
    EXPECT_EQ(GroupInfo().GetPendingInvitations(), 1);
    EXPECT_TRUE(GroupInfo().IsGroupFull());
    // Taken after the accepted invitation, whose call is still pending. An unchanged count proves
    // that the refusal happened locally, before anything was sent.
    const std::size_t uiPending = m_pActor->GetPendingCalls().size();
    EXPECT_FALSE(GroupInfo().InvitePlayerByName("Eleventh"));
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), uiPending) << "nothing sent";
    EXPECT_EQ(LastInformationLine(), "[GC_SERVER_EXCEPTION_GROUPISFULL]");

    // A server that sends more members than the limit still finds the group full.
    Group::NotificationGroupNewPlayerJoined joined;
    *joined.mutable_data() = Player(200, "Extra");
    // Two unexpected joins bring the members to 11, past the limit of ten. Fullness therefore has
    // to be tested as "at least" and not as "equal", or the group would count as open again.
    Notify<GC::EventNotificationGroupNewPlayerJoined>(joined);
    *joined.mutable_data() = Player(201, "Extra2");
    Notify<GC::EventNotificationGroupNewPlayerJoined>(joined);
    EXPECT_TRUE(GroupInfo().IsGroupFull());
}

TEST_F(SocialStoreTest, GroupActionsCheckTheUsersRole)
{
    EXPECT_TRUE(GroupInfo().InvitePlayerById(9)) << "a user in no group may invite";
    // Id 0 stands for no user and an empty name likewise; both are refused before the request is
    // made, with a chat line telling the user why in the case of the id.
    EXPECT_FALSE(GroupInfo().InvitePlayerById(0));
    EXPECT_EQ(LastInformationLine(), "[GC_SERVER_EXCEPTION_GROUPDATAREQUIRED]");
    EXPECT_FALSE(GroupInfo().InvitePlayerByName(""));
    // Unlike inviting, expelling and leaving need an existing group, so both fail here while the
    // user is in none.
    EXPECT_FALSE(GroupInfo().ExpelPlayerById(9));
    EXPECT_EQ(LastInformationLine(), "[GC_SERVER_EXCEPTION_GROUPSELFNOTINGROUP]");
    EXPECT_FALSE(GroupInfo().LeaveGroup());

    // Now Alice is an ordinary member of Bob's group "h": inviting and naming a leader are
    // refused, but leaving is allowed.
    Group::NotificationGroupData data;
    data.mutable_data()->set_group_label("h");
    data.mutable_data()->set_leader_id(8);
    *data.mutable_data()->add_lst_members() = Player(8, "Bob");
    *data.mutable_data()->add_lst_members() = Player(SELF, "Alice");
    Notify<GC::EventNotificationGroupData>(data);
    EXPECT_TRUE(GroupInfo().IsPlayerInGroup());
    EXPECT_FALSE(GroupInfo().IsPlayerGroupLeader());
    EXPECT_EQ(GroupInfo().GetLeaderName(), "Bob");
    EXPECT_FALSE(GroupInfo().InvitePlayerById(9));
    EXPECT_EQ(LastInformationLine(), "[GC_SERVER_EXCEPTION_GROUPSELFNOTLEADER]");
    EXPECT_FALSE(GroupInfo().DesignateNewLeaderById(8));
    EXPECT_TRUE(GroupInfo().LeaveGroup());
    // LeaveGroup only sends the request. No response is received in this test, so the steps below
    // go on working with group "h".
    EXPECT_EQ(PendingEventClasses().back(), "EventGroupLeave");

    // The same data again lists nobody twice.
    Notify<GC::EventNotificationGroupData>(data);
    EXPECT_EQ(GroupInfo().GetMembers().size(), 2u);

    // Being promoted and seeing someone else promoted use different texts: the one for the user
    // carries no name, the other names the player.
    Group::NotificationGroupNewLeader leader;
    leader.set_group_label("h");
    leader.set_user_id(SELF);
    leader.set_user_name("Alice");
    leader.set_previous_leader_id(8);
    Notify<GC::EventNotificationGroupNewLeader>(leader);
    EXPECT_TRUE(GroupInfo().IsPlayerGroupLeader());
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_GROUP_SELF_NEW_LEADER]");
    leader.set_user_id(8);
    leader.set_user_name("Bob");
    Notify<GC::EventNotificationGroupNewLeader>(leader);
    EXPECT_FALSE(GroupInfo().IsPlayerGroupLeader());
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_GROUP_PLAYER_NEW_LEADER PLAYERNAME=Bob]");
}

TEST_F(SocialStoreTest, MembersLeavingUpdateTheGroupBeforeTheChatLine)
{
    MakeOwnGroup(2);
    Group::NotificationGroupPlayerLeft left;
    left.set_group_label("g");
    // The group holds 7, 100 and 101. Removing 100 leaves two members.
    left.set_user_id(100);
    left.set_user_name("P0");
    Notify<GC::EventNotificationGroupPlayerLeft>(left);
    EXPECT_EQ(GroupInfo().GetMembers().size(), 2u);
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_GROUP_PLAYER_LEFT PLAYERNAME=P0]");

    // User 101 really is a member, so the group label alone decides that this notification is
    // ignored.
    left.set_group_label("other");
    left.set_user_id(101);
    Notify<GC::EventNotificationGroupPlayerLeft>(left);
    EXPECT_EQ(GroupInfo().GetMembers().size(), 2u) << "another group's notification changes nothing";

    // An invitation may arrive and be stored while the user is already in a group. It is put there
    // to show that being expelled clears received invitations along with the members.
    Group::NotificationGroupInvitationToJoin invitation;
    invitation.set_sender_user_id(8);
    invitation.set_sender_user_name("Bob");
    invitation.set_group_label("elsewhere");
    Notify<GC::EventNotificationGroupInvitationToJoin>(invitation);
    ASSERT_EQ(GroupInfo().GetInvitationsManager()->GetReceivedInvitations().size(), 1u);

    Group::NotificationGroupExpelledPlayer expelled;
    expelled.set_group_label("g");
    expelled.set_user_id(SELF);
    expelled.set_user_name("Alice");
    Notify<GC::EventNotificationGroupExpelledPlayer>(expelled);
    EXPECT_FALSE(GroupInfo().IsPlayerInGroup());
    EXPECT_TRUE(GroupInfo().GetMembers().empty());
    EXPECT_TRUE(GroupInfo().GetInvitationsManager()->GetReceivedInvitations().empty());
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_GROUP_SELF_EXPELLED]");
}

TEST_F(SocialStoreTest, RemovalNotificationAndLeaveResponseLeaveTheSameState)
{
    MakeOwnGroup(1);
    // The message names no user: it concerns the receiver, so the label is all it needs to end the
    // membership.
    Group::NotificationGroupPlayerRemoved removed;
    removed.set_group_label("g");
    Notify<GC::EventNotificationGroupPlayerRemoved>(removed);
    EXPECT_FALSE(GroupInfo().IsPlayerInGroup());
    EXPECT_TRUE(GroupInfo().GetMembers().empty());
    EXPECT_EQ(GroupInfo().GetGroupLabel(), "");

    // The group is built anew to run the second way out, the response to the user's own request.
    // Members, label and membership must end up the same as after a removal, so later code need
    // not know how the group ended.
    MakeOwnGroup(1);
    Receive(Group::ResponseGroupLeave(), Send(Group::RequestGroupLeave()));
    EXPECT_FALSE(GroupInfo().IsPlayerInGroup());
    EXPECT_TRUE(GroupInfo().GetMembers().empty());
    EXPECT_EQ(GroupInfo().GetGroupLabel(), "");
}

TEST_F(SocialStoreTest, PendingInvitationsNeverDriftBelowZero)
{
    // The count of pending invitations is now 1. The server's error answers that call and must
    // take it off again.
    EXPECT_TRUE(GroupInfo().InvitePlayerById(9));
    ::GC::Core::ServerException exception;
    exception.set_token(0);
    exception.set_label("GroupPlayerNotConnected");
    exception.set_strarg1("Bob");
    Receive(exception, m_pActor->GetPendingCalls().back().uiToken);
    EXPECT_EQ(GroupInfo().GetPendingInvitations(), 0);
    // The chat text is made from the error label in capitals, with the first string argument as
    // the player name.
    EXPECT_EQ(LastInformationLine(), "[GC_SERVER_EXCEPTION_GROUPPLAYERNOTCONNECTED PLAYERNAME=Bob]");

    // This answer arrives when the count is already 0. It still produces its chat line, but a
    // plain decrement would give -1 and let the group take one invitation too many.
    Group::NotificationGroupInvitationToJoinAnswer answer;
    answer.set_invited_user_id(9);
    answer.set_invited_user_name("Carol");
    answer.set_answer(Group::DECLINE);
    Notify<GC::EventNotificationGroupInvitationToJoinAnswer>(answer);
    EXPECT_EQ(GroupInfo().GetPendingInvitations(), 0);
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_GROUP_INVITATION_DECLINED PLAYERNAME=Carol]");

    // A label with no text of its own is shown as it is, so an unfamiliar server error still
    // reaches the user.
    GroupInfo().HandleGroupError(GC::GameCenterError(2, 1, 0, "Foo", "x"));
    EXPECT_EQ(LastInformationLine(), "Foo");

    // An invitation that cannot leave (no connection) is not counted: no
    // answer would ever take it off again.
    m_pActor->ChangeState(new Thalk::CStateGameCenterOffline(), 0);
    EXPECT_FALSE(GroupInfo().InvitePlayerById(9));
    EXPECT_EQ(GroupInfo().GetPendingInvitations(), 0);
    // Counted over the whole test: the server errors above were reported in the chat and opened no
    // dialog box.
    EXPECT_EQ(m_host.m_vDialBoxes.size(), 1u);
}

TEST_F(SocialStoreTest, CallsFailedByALostConnectionLeaveNothingBehindTheReset)
{
    MakeOwnGroup(1);
    // Leaves two calls unanswered, an invitation and a private chat line. The login was answered
    // in the set-up and no longer counts.
    ASSERT_TRUE(GroupInfo().InvitePlayerByName("Carol"));
    Messaging::RequestSendChatToPrivateByName chat;
    chat.set_namerecipient("Bob");
    chat.set_messagetext("hi");
    Send(chat);
    ASSERT_EQ(m_pActor->GetPendingCalls().size(), 2u);
    // Pending calls are failed first, each with its own event to the screens, and the loss is
    // announced last. The stores must be empty after that, including the INFORMATION channel, so
    // whatever the failing calls wrote or counted can't outlive the reset.
    m_pActor->OnConnectionLost();
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty());
    EXPECT_EQ(CountGui("EventGroupInvitationToJoin"), 1);
    EXPECT_EQ(CountGui("EventSendChatToPrivateByName"), 1);
    EXPECT_EQ(m_vGuiDeliveries.back().strClass, "ServerConnectionLostEvent") << "the loss comes last";
    EXPECT_FALSE(GroupInfo().IsPlayerInGroup());
    EXPECT_EQ(GroupInfo().GetPendingInvitations(), 0);
    EXPECT_FALSE(Chat().HasChannelEntries(Messaging::INFORMATION));
    EXPECT_FALSE(Chat().HasChannelEntries(Messaging::PRIVATE));
    EXPECT_EQ(Cache().GetAccount().id(), 0u);
}

TEST_F(SocialStoreTest, CreationNotificationForSomeoneElseLeavesTheUserOut)
{
    Group::NotificationGroupCreation creation;
    creation.mutable_data()->set_group_label("g");
    creation.mutable_data()->set_leader_id(8);
    *creation.mutable_data()->add_lst_members() = Player(8, "Bob");
    Notify<GC::EventNotificationGroupCreation>(creation);
    EXPECT_FALSE(GroupInfo().IsPlayerInGroup());
    // Entry 0 is overwritten with Alice and Bob is added behind her. Although she leads this
    // group, she is not its sole member, so the message is not taken as the creation of her own
    // group.
    creation.mutable_data()->set_leader_id(SELF);
    *creation.mutable_data()->mutable_lst_members(0) = Player(SELF, "Alice");
    *creation.mutable_data()->add_lst_members() = Player(8, "Bob");
    Notify<GC::EventNotificationGroupCreation>(creation);
    EXPECT_FALSE(GroupInfo().IsPlayerInGroup()) << "two members";
}

TEST_F(SocialStoreTest, ReceivedInvitationsExpireAfterTwentySecondsWithADecline)
{
    std::vector<std::string> vGuiMessages;
    Group::NotificationGroupInvitationToJoin invitation;
    invitation.set_sender_user_id(8);
    invitation.set_sender_user_name("Bob");
    invitation.set_group_label("b");
    // The same invitation twice is stored twice; there is no merging by group label.
    Notify<GC::EventNotificationGroupInvitationToJoin>(invitation);
    Notify<GC::EventNotificationGroupInvitationToJoin>(invitation);
    EXPECT_TRUE(GroupInfo().IsPlayerInvitedInGroup());
    Thalk::CInvitationsManager& manager = *GroupInfo().GetInvitationsManager();
    ASSERT_EQ(manager.GetReceivedInvitations().size(), 2u);
    EXPECT_EQ(manager.GetReceivedInvitations()[0]->m_uiReceiverId, SELF);

    // Answering takes out the first one only.
    GroupInfo().AnswerGroupInvitation("b", true);
    EXPECT_EQ(manager.GetReceivedInvitations().size(), 1u);
    EXPECT_EQ(PendingEventClasses().back(), "EventGroupInvitationToJoinAnswer");
    // The response clears the flag that the user is invited, although one invitation is still in
    // the received list. The flag and the list are thus separate, and the flag says nothing about
    // what is still waiting.
    Receive(Group::ResponseGroupInvitationToJoinAnswer(), m_pActor->GetPendingCalls().back().uiToken);
    EXPECT_FALSE(GroupInfo().IsPlayerInvitedInGroup());

    const std::size_t uiCalls = m_pActor->GetPendingCalls().size();
    // Frame time in milliseconds. 1249 updates of 16 make 19984, just under the 20000 an
    // invitation lives, so nothing may expire yet; the next one reaches exactly 20000 and must
    // expire it.
    const std::int32_t iFrame = 16;
    for (int i = 0; i < 1249; ++i)
    {
        GroupInfo().UpdateInvitations(iFrame);
    }
    EXPECT_EQ(manager.GetReceivedInvitations().size(), 1u);
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), uiCalls);
    GroupInfo().UpdateInvitations(iFrame);
    EXPECT_TRUE(manager.GetReceivedInvitations().empty());
    EXPECT_EQ(manager.GetExpiredInvitations().size(), 1u);
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), uiCalls + 1) << "the decline goes out in the same update";
    // With no received invitation left, removal reports false. The one in the expired list does
    // not count.
    EXPECT_FALSE(manager.RemoveInvitation(0));
}

// An invitation that expires is declined once, and a later one of the same
// group label goes on waiting its own twenty seconds.
TEST_F(SocialStoreTest, AnExpiredInvitationLeavesALaterOneOfItsLabelWaiting)
{
    Group::NotificationGroupInvitationToJoin invitation;
    invitation.set_sender_user_id(8);
    invitation.set_sender_user_name("Bob");
    invitation.set_group_label("b");
    Notify<GC::EventNotificationGroupInvitationToJoin>(invitation);
    Thalk::CInvitationsManager& manager = *GroupInfo().GetInvitationsManager();
    // The first invitation is 10 seconds old when the second arrives. The next 10 seconds bring
    // them to 20 and 10, so only the first expires. Since both share label "b", declining by label
    // must not take the second along.
    GroupInfo().UpdateInvitations(10000);
    Notify<GC::EventNotificationGroupInvitationToJoin>(invitation);
    const std::size_t uiCalls = m_pActor->GetPendingCalls().size();
    GroupInfo().UpdateInvitations(10000);
    EXPECT_EQ(manager.GetReceivedInvitations().size(), 1u);
    EXPECT_EQ(manager.GetExpiredInvitations().size(), 1u);
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), uiCalls + 1);
    // Nobody emptied the expired list: nothing is declined twice.
    GroupInfo().UpdateInvitations(16);
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), uiCalls + 1);
    // The second invitation has now waited 10000 + 16 + 10000 = 20016 ms and gets its own single
    // decline.
    GroupInfo().UpdateInvitations(10000);
    EXPECT_TRUE(manager.GetReceivedInvitations().empty());
    EXPECT_EQ(manager.GetExpiredInvitations().size(), 2u);
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), uiCalls + 2);
}

// Nobody taking the expired invitations off the screen leaves that list
// bounded as well: each list keeps its newest invitations.
TEST(InvitationsManagerTest, EachListKeepsItsNewestInvitations)
{
    constexpr std::size_t MAX = Thalk::CInvitationsManager::MAX_INVITATIONS;
    Thalk::CInvitationsManager manager;
    // Ownership moves into the manager. Adding succeeds even when the list is full, because the
    // oldest invitation makes way for the new one.
    const auto Add = [&manager](std::size_t uiFirst, std::size_t uiCount)
    {
        for (std::size_t i = uiFirst; i < uiFirst + uiCount; ++i)
        {
            auto pInvitation = std::make_unique<Thalk::CGroupJoinInvitation>();
            pInvitation->m_strGroupLabel = std::to_string(i);
            EXPECT_TRUE(manager.AddInvitation(std::move(pInvitation)));
        }
    };
    // Labels 0 to MAX + 2 are added, so 0, 1 and 2 are pushed out and "3" is at the front.
    Add(0, MAX + 3);
    ASSERT_EQ(manager.GetReceivedInvitations().size(), MAX);
    EXPECT_EQ(manager.GetReceivedInvitations().front()->m_strGroupLabel, "3");
    // The life time is in seconds and Update takes milliseconds; one step as long as the whole
    // life is enough to expire everything received.
    manager.Update(Thalk::CGroupJoinInvitation::LIFE_TIME * 1000);
    Add(100, 5);
    manager.Update(Thalk::CGroupJoinInvitation::LIFE_TIME * 1000);
    EXPECT_TRUE(manager.GetReceivedInvitations().empty());
    ASSERT_EQ(manager.GetExpiredInvitations().size(), MAX);
    // The expired list held "3" onwards and was full. Five more, 100 to 104, push out 3 to 7,
    // leaving "8" as the oldest.
    EXPECT_EQ(manager.GetExpiredInvitations().front()->m_strGroupLabel, "8");
    EXPECT_EQ(manager.GetExpiredInvitations().back()->m_strGroupLabel, "104");
}

TEST_F(SocialStoreTest, InvitationWithoutItsGroupLabelIsNotStoredAndAResetSendsNothing)
{
    Group::NotificationGroupInvitationToJoin invitation;
    invitation.set_sender_user_id(8);
    invitation.set_sender_user_name("Bob");
    Notify<GC::EventNotificationGroupInvitationToJoin>(invitation);
    // Answers find their invitation by group label, so one without a label could never be answered
    // and is not kept.
    EXPECT_FALSE(GroupInfo().IsPlayerInvitedInGroup());
    invitation.set_group_label("b");
    Notify<GC::EventNotificationGroupInvitationToJoin>(invitation);
    const std::size_t uiCalls = m_pActor->GetPendingCalls().size();
    // A reset drops the invitation silently. An expiry, in contrast, sends a decline, so the two
    // must not share that step.
    GroupInfo().ResetGroup();
    EXPECT_TRUE(GroupInfo().GetInvitationsManager()->GetReceivedInvitations().empty());
    EXPECT_EQ(m_pActor->GetPendingCalls().size(), uiCalls);
}

TEST_F(SocialStoreTest, LogoutClearsTheSocialStoresButKeepsGamesAndHeroes)
{
    MakeOwnGroup(1);
    Notify<GC::EventNotificationChatMessage>(ChatLine(8, "Bob", Messaging::WORLD, "hi"));
    FriendList().AddFriend(8, Relation(8, "Bob", "Online"));
    // A current game and a hero are put in the cache beside the social data, to show that logging
    // out does not touch them.
    GC::Matchmaking::DelvornGameData game;
    game.set_id(12);
    Cache().SetCurrentGame(game);
    GC::Hero::Hero hero;
    hero.mutable_info()->set_id(70);
    Cache().SetHero(hero);
    Receive(GC::AccountManagement::LogoutResponse(), Send(GC::AccountManagement::LogoutRequest()));
    EXPECT_EQ(Cache().GetAccount().id(), 0u);
    // The account id is set to 0 and not left unset, so code that asks has_id() still finds a
    // value.
    EXPECT_TRUE(Cache().GetAccount().has_id());
    EXPECT_EQ(Cache().GetAccount().name(), "");
    EXPECT_FALSE(Chat().HasChannelEntries(Messaging::WORLD));
    EXPECT_TRUE(FriendList().GetFriends().empty());
    EXPECT_FALSE(GroupInfo().IsPlayerInGroup());
    EXPECT_EQ(GroupInfo().GetLocalPlayerId(), 0u);
    EXPECT_TRUE(Cache().IsInGame());
    EXPECT_TRUE(Cache().HasHero(70));
}
} // namespace

#include "Thalk/Net/NetEvents.h"

namespace
{
TEST_F(SocialStoreTest, WaitingRoomPlayersMakeInformationLinesAndNamelessOnesNone)
{
    Thalk::CStateMsgNetPlayerCreated joined("Bob");
    m_pActor->SendMessage(&joined, false);
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_USER_JOINED_WAITING_ROOM PLAYERNAME=Bob]");
    Thalk::ChatEntry entry;
    ASSERT_TRUE(Chat().GetChannelEntry(Messaging::INFORMATION, &entry));
    // The entry also carries a type for the event, so joining and leaving can be told apart
    // without reading the text.
    EXPECT_EQ(entry.message.informationtype(), Messaging::PLAYER_WAITING_ROOM_JOIN);
    Thalk::CStateMsgNetPlayerDestroyed left("Bob");
    m_pActor->SendMessage(&left, false);
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_USER_LEFT_WAITING_ROOM PLAYERNAME=Bob]");
    ASSERT_TRUE(Chat().GetChannelEntry(Messaging::INFORMATION, &entry));
    EXPECT_EQ(entry.message.informationtype(), Messaging::PLAYER_WAITING_ROOM_LEAVE);
    // A player without a name writes no line, so the newest one is still Bob's departure.
    Thalk::CStateMsgNetPlayerCreated nameless("");
    m_pActor->SendMessage(&nameless, false);
    EXPECT_EQ(LastInformationLine(), "[CHAT_MESSAGE_USER_LEFT_WAITING_ROOM PLAYERNAME=Bob]");
}

TEST_F(SocialStoreTest, NetworkEventsOutsideConnectedAreLoggedOnly)
{
    // Outside the connected state, the same player message that makes a chat line in the test
    // above writes none, and the loss of the host leaves its flag in the cache unset. The log is
    // the only trace.
    m_pActor->ChangeState(new Thalk::CStateGameCenterOffline(), 0);
    Thalk::CStateMsgNetPlayerCreated joined("Bob");
    m_pActor->SendMessage(&joined, false);
    Thalk::CNetEventHostDisconnected lost;
    m_pActor->SendMessage(&lost, false);
    EXPECT_EQ(LastInformationLine(), "");
    EXPECT_FALSE(Cache().m_bHostDisconnected);
    EXPECT_TRUE(m_game.LogHas("Net Event : Message of type CNetEventHostDisconnected received"));
}
} // namespace
