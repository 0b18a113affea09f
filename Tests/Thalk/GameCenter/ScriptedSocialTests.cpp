/*
 * Runs the scripted game center server against several players connected over TLS and checks chat,
 * relationships and groups between their accounts. A test connects its players through the
 * fixture, sends requests with Ask, which yields an answer or the name of an exception, and
 * collects with Await what reaches the other players unasked. Such notices arrive in their own
 * time, so they are waited for by count before they are read. All players of a test share one
 * server, and the next test gets a new one.
 */
#include "Support/GameCenter/ScriptedGameCenterServer.h"
#include "Thalk/GameCenter/TablePlayer.h"

#include "DelvornHeroDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "MessagingDialect.pb.h"
#include "PlayersGroupManagementDialect.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace
{
using namespace Test;
namespace Messaging = Thalk::GC::Messaging;
namespace Friends = Thalk::GC::FriendsManagement;
namespace Group = Thalk::GC::PlayersGroupManagement;
using Server = CScriptedGameCenterServer;
using Line = Messaging::NotificationChatMessage;
using Status = Friends::NotificationRelationshipUserStatusChanged;
using HeroChanged = Friends::NotificationRelationshipUserHeroChanged;

class ScriptedSocial : public testing::Test
{
protected:
    // The members are built in the order of their declaration, and each needs the one before it:
    // the authority its directory, the certificate its authority, the server its certificate.
    ScriptedSocial()
        : m_authority(m_tempDir.Path(), "ScriptedSocialCA"),
          m_certificate(m_authority.Issue("gc", {"DNS:localhost", "IP:127.0.0.1"})), m_server(&m_certificate)
    {
        m_server.ServeSocial();
    }

    // Without a login name the connection is open but logged out, as the chat test needs for its
    // stranger. A failed login is recorded as a failed check, and the player is returned all the
    // same.
    std::unique_ptr<CPlayer> Connect(const char* szLogin = nullptr)
    {
        // The player gets the test authority's certificate file and the name localhost, which is
        // among the names the server's certificate was issued for.
        auto pPlayer =
            std::make_unique<CPlayer>(GC2Client::TlsSettings{m_authority.CertFile().string(), "localhost"}, m_server);
        // The social answers and notices that the tests read are registered before the login, so
        // one that follows right after it already finds its type known. A test that uses a further
        // social message needs a line for it here.
        pPlayer->m_client.Accept<Messaging::ResponseSendChatToUsersGroup>();
        pPlayer->m_client.Accept<Messaging::ResponseSendChatToPrivateByName>();
        pPlayer->m_client.Accept<Line>();
        pPlayer->m_client.Accept<Friends::ResponseUpdateRelationship>();
        pPlayer->m_client.Accept<Friends::ResponseGetSelfFriends>();
        pPlayer->m_client.Accept<Friends::ResponseGetSelfIgnoredUsers>();
        pPlayer->m_client.Accept<Status>();
        pPlayer->m_client.Accept<HeroChanged>();
        pPlayer->m_client.Accept<Group::ResponseGroupInvitationToJoin>();
        pPlayer->m_client.Accept<Group::ResponseGroupInvitationToJoinAnswer>();
        pPlayer->m_client.Accept<Group::ResponseGroupDesignateNewGroupLeader>();
        pPlayer->m_client.Accept<Group::ResponseGroupExpelPlayer>();
        pPlayer->m_client.Accept<Group::ResponseGroupLeave>();
        pPlayer->m_client.Accept<Group::NotificationGroupCreation>();
        pPlayer->m_client.Accept<Group::NotificationGroupPlayerInvited>();
        pPlayer->m_client.Accept<Group::NotificationGroupInvitationToJoin>();
        pPlayer->m_client.Accept<Group::NotificationGroupInvitationToJoinAnswer>();
        pPlayer->m_client.Accept<Group::NotificationGroupData>();
        pPlayer->m_client.Accept<Group::NotificationGroupNewLeader>();
        pPlayer->m_client.Accept<Group::NotificationGroupExpelledPlayer>();
        pPlayer->m_client.Accept<Group::NotificationGroupPlayerLeft>();
        pPlayer->m_client.Accept<Group::NotificationGroupDestruction>();
        pPlayer->m_client.Accept<Group::ResponseGroupGameCreated>();
        pPlayer->m_client.Accept<Group::NotificationGroupGameCreation>();
        if (szLogin != nullptr)
        {
            EXPECT_NE(pPlayer->LogIn(szLogin), 0u) << szLogin;
        }
        return pPlayer;
    }

    // Gives the exception's name, or an empty text if the line was accepted; the answer itself is
    // dropped.
    static std::string Say(CPlayer& player, Messaging::EChatRecipientType eChannel, const std::string& strText)
    {
        Messaging::RequestSendChatToUsersGroup request;
        request.set_recipient(eChannel);
        request.set_messagetext(strText);
        std::string strException;
        player.Ask<Messaging::ResponseSendChatToUsersGroup>(request, &strException);
        return strException;
    }

    // The private line's answer: "sent", else the exception's label and first argument.
    static std::string Tell(CPlayer& player, const std::string& strTo, const std::string& strText)
    {
        Messaging::RequestSendChatToPrivateByName request;
        request.set_namerecipient(strTo);
        request.set_messagetext(strText);
        // Marks where this request's messages begin, so that the search below cannot pick up an
        // exception left by an earlier request.
        const std::size_t uiBefore = player.m_client.m_vDelivered.size();
        std::string strException;
        player.Ask<Messaging::ResponseSendChatToPrivateByName>(request, &strException);
        if (strException.empty())
            return "sent";
        // Ask reports the exception as a text without its argument, so the message is looked up
        // among the delivered ones and parsed again from its bytes.
        for (std::size_t i = uiBefore; i < player.m_client.m_vDelivered.size(); ++i)
            if (player.m_client.m_vDelivered[i].strType == GC::Core::ServerException::descriptor()->name())
            {
                GC::Core::ServerException exception;
                exception.ParseFromString(player.m_client.m_vDelivered[i].strBytes);
                // The space is there even if the argument is empty, which is why the case of the
                // empty name expects a text that ends in a space.
                return exception.label() + " " + exception.strarg1();
            }
        // Reached only if no exception message was delivered. The text then lacks the space and
        // the argument, so it equals none of the expected answers.
        return strException;
    }

    // Waits until the player holds n unasked messages of the type; answers them.
    template <class T> static std::vector<T> Await(CPlayer& player, std::size_t uiCount)
    {
        // Waits for at least uiCount messages, not exactly that many, so a test that allows no
        // more has to check the size itself. The count covers all messages of the type the player
        // holds, not just new ones: after one status notice, the next is awaited with 2. On a
        // timeout the check fails and the vector comes back as it is, possibly shorter than asked.
        EXPECT_TRUE(player.m_client.PollUntil([&] { return player.Notices<T>().size() >= uiCount; }));
        return player.Notices<T>();
    }

    // Declared first and so destroyed last: the directory outlives the authority that works in it
    // and the server that uses its certificate.
    CTempDir m_tempDir;
    CTestCertificateAuthority m_authority;
    CTestServerCertificate m_certificate;
    // Holds the address of m_certificate, so it has to stay declared after it.
    Server m_server;
};

// A world line reaches every logged-in player, its sender too, under the
// name of the account that sent it; a friends line only the sender's
// friends; a team line is refused; a connection without login gets nothing.
TEST_F(ScriptedSocial, ChannelLinesReachTheChannelsPlayersUnderTheSendersAccount)
{
    const auto pAlice = Connect("alice");
    const auto pBob = Connect("bob");
    const auto pCarol = Connect("carol");
    const auto pStranger = Connect();
    // The stranger's line is answered with a refusal, not dropped in silence.
    EXPECT_EQ(Say(*pStranger, Messaging::WORLD, "who am I"), "NotLoggedIn");
    EXPECT_EQ(Say(*pAlice, Messaging::TEAM, "team"), "MessagingChannelUnavailable");
    // Carol has no friends: her friends line reaches her alone.
    EXPECT_EQ(Say(*pCarol, Messaging::FRIENDS, "friends only"), "");
    EXPECT_EQ(Say(*pAlice, Messaging::WORLD, "hello all"), "");
    for (CPlayer* pPlayer : {pAlice.get(), pBob.get(), pCarol.get()})
    {
        // Carol waits for two lines, her own friends line and Alice's world line, the others for
        // one. The world line was sent last, so it is the last one for each of them.
        const std::vector<Line> vLines = Await<Line>(*pPlayer, pPlayer == pCarol.get() ? 2 : 1);
        const Messaging::ChatMessage& kLine = vLines.back().chatmessage();
        EXPECT_EQ(kLine.messagetext(), "hello all");
        // The login was "alice", but the line carries the account's name as the server knows it.
        EXPECT_EQ(kLine.namefrom(), "Alice");
        EXPECT_EQ(kLine.idfrom(), Server::ALICE_ID);
        EXPECT_EQ(kLine.recipient(), Messaging::WORLD);
        // Lines reach a connection in the order they were sent: Carol's came first or not at all.
        EXPECT_EQ(vLines.size(), pPlayer == pCarol.get() ? 2u : 1u);
    }
    EXPECT_EQ(Await<Line>(*pCarol, 2).front().chatmessage().messagetext(), "friends only");
    // A line sent to the stranger by mistake could still be on its way, so it gets 200 ms to
    // arrive before its absence counts.
    pStranger->m_client.PollFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(pStranger->Notices<Line>().empty());
    const std::vector<std::string> vRelays = m_server.Relays();
    // The server's own record shows what it sent, whether or not it has arrived: Alice's world
    // line went from 7 to Bob, 8, exactly once, and Carol's friends line, from 9, never went to
    // him.
    EXPECT_EQ(std::count(vRelays.begin(), vRelays.end(), "NotificationChatMessage from 7 to 8"), 1);
    EXPECT_EQ(std::count(vRelays.begin(), vRelays.end(), "NotificationChatMessage from 9 to 8"), 0);
}

// A private line by account name reaches that account only; a name that is
// no account, an account not logged in and a recipient who ignores the
// sender are each refused with the name.
TEST_F(ScriptedSocial, APrivateLineReachesTheNamedAccountOrIsRefusedWithItsName)
{
    const auto pAlice = Connect("alice");
    const auto pBob = Connect("bob");
    const auto pCarol = Connect("carol");
    // Names are matched with their case: "bob" is the login, but only "Bob" names the account. An
    // empty name is refused like an unknown one, with an empty argument. Ignoring works in one
    // direction: Carol cannot write to Bob, yet his line to her is sent.
    const struct
    {
        CPlayer* pFrom;
        const char* szTo;
        const char* szAnswer;
    } CASES[] = {
        {pAlice.get(), "Nobody", "MessagingRecipientDoesNotExist Nobody"},
        {pAlice.get(), "", "MessagingRecipientDoesNotExist "},
        {pAlice.get(), "bob", "MessagingRecipientDoesNotExist bob"},
        {pAlice.get(), "Dan", "MessagingRecipientNotConnected Dan"},
        {pCarol.get(), "Bob", "MessagingRecipientBlacklisted Bob"},
        {pBob.get(), "Carol", "sent"},
        {pAlice.get(), "Bob", "sent"},
    };
    for (const auto& kCase : CASES)
        EXPECT_EQ(Tell(*kCase.pFrom, kCase.szTo, "psst"), kCase.szAnswer) << kCase.szTo;
    const std::vector<Line> vBob = Await<Line>(*pBob, 1);
    // Exactly one line: neither Carol's refused line nor Alice's attempt under the name "bob" may
    // have reached him.
    ASSERT_EQ(vBob.size(), 1u);
    EXPECT_EQ(vBob[0].chatmessage().namefrom(), "Alice");
    EXPECT_EQ(vBob[0].chatmessage().idfrom(), Server::ALICE_ID);
    EXPECT_EQ(vBob[0].chatmessage().recipient(), Messaging::PRIVATE);
    EXPECT_EQ(vBob[0].chatmessage().namerecipient(), "Bob");
    EXPECT_EQ(Await<Line>(*pCarol, 1).front().chatmessage().namefrom(), "Bob");
    // Alice only sent. Unlike a world line, a private one does not come back to its sender, and
    // the wait gives a stray copy time to show up.
    pAlice->m_client.PollFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(pAlice->Notices<Line>().empty());
}

// A friend added by name answers with the account's status; the friend's
// logging out and in again reaches the holder as status notices. Refusals
// as the game center makes them; Bob's ignored users hold Carol.
TEST_F(ScriptedSocial, AFriendsStatusFollowsItsLoginsAndTheRefusalsNameTheirCause)
{
    const auto pAlice = Connect("alice");
    // Not const like the other players, because the test destroys this one to log Bob out and
    // later connects him again.
    auto pBob = Connect("bob");
    // Names the other user by name, by id, or not at all: null and 0 leave their field unset, so
    // the first call below sends neither. The result is name and status in one text, such as "Dan
    // Offline", or the exception's name.
    const auto Update = [&](Friends::Relationship eRelationship, const char* szName, std::uint32_t uiId)
    {
        Friends::RequestUpdateRelationship request;
        request.set_relationship(eRelationship);
        if (szName != nullptr)
            request.set_user_name(szName);
        if (uiId != 0)
            request.set_user_id(uiId);
        std::string strException;
        const auto answer = pAlice->Ask<Friends::ResponseUpdateRelationship>(request, &strException);
        return strException.empty() ? answer.relationship_data().userstatus().name() + " " +
                                          answer.relationship_data().userstatus().mainstatus()
                                    : strException;
    };
    EXPECT_EQ(Update(Friends::FRIENDSHIP, nullptr, 0), "RelationshipUpdateRequiresData");
    EXPECT_EQ(Update(Friends::FRIENDSHIP, "Nobody", 0), "RelationshipUnknownUser");
    EXPECT_EQ(Update(Friends::FRIENDSHIP, "Alice", 0), "RelationshipNotWithOneSelf");
    EXPECT_EQ(Update(Friends::FRIENDSHIP, nullptr, 14), "Dan Offline");
    // Ending a relationship is answered with the user's status just like starting one. It also
    // takes Dan out again, so the list read below holds Bob alone.
    EXPECT_EQ(Update(Friends::NONE, nullptr, 14), "Dan Offline");
    EXPECT_EQ(Update(Friends::FRIENDSHIP, "Bob", 0), "Bob Online");
    const auto friends = pAlice->Ask<Friends::ResponseGetSelfFriends>(Friends::RequestGetSelfFriends());
    ASSERT_EQ(friends.lst_friends_size(), 1);
    EXPECT_EQ(friends.lst_friends(0).userstatus().id(), Server::BOB_ID);
    // Asked by Bob, not Alice: his ignored users are there without any request in this test.
    const auto ignored = pBob->Ask<Friends::ResponseGetSelfIgnoredUsers>(Friends::RequestGetSelfIgnoredUsers());
    ASSERT_EQ(ignored.lst_ignored_size(), 1);
    EXPECT_EQ(ignored.lst_ignored(0).userstatus().name(), "Carol");
    // Bob goes, then comes back.
    pBob.reset();
    // Destroying the player object was enough; the test sends no request to log out, and Alice
    // still learns that Bob is offline.
    std::vector<Status> vStatus = Await<Status>(*pAlice, 1);
    EXPECT_EQ(vStatus.back().relationship_data().userstatus().id(), Server::BOB_ID);
    EXPECT_EQ(vStatus.back().relationship_data().userstatus().mainstatus(), Server::STATUS_OFFLINE);
    EXPECT_EQ(vStatus.back().relationship(), Friends::FRIENDSHIP);
    pBob = Connect("bob");
    // The offline notice is still held and counts as the first, so the wait for Bob's return asks
    // for two.
    vStatus = Await<Status>(*pAlice, 2);
    ASSERT_EQ(vStatus.size(), 2u);
    EXPECT_EQ(vStatus.back().relationship_data().userstatus().mainstatus(), Server::STATUS_ONLINE);
    // Bob holds no friend: Alice's comings and goings reach nobody.
    EXPECT_TRUE(pBob->Notices<Status>().empty());
    // The hero Bob chooses reaches Alice, who holds him as a friend; the
    // hero Alice chooses reaches nobody.
    Thalk::GC::Hero::RequestHeroUpdateSelection selection;
    selection.set_idhero(71);
    pBob->m_client.Send(selection);
    // No answer to the selection is awaited, so Bob's client is polled for a moment to let the
    // request go out before Alice waits for its effect.
    pBob->m_client.PollFor(std::chrono::milliseconds(100));
    const auto vHeroes = Await<HeroChanged>(*pAlice, 1);
    EXPECT_EQ(vHeroes[0].relationship_user_data().user_id(), Server::BOB_ID);
    EXPECT_EQ(vHeroes[0].relationship_user_data().herobasicinfo().heroname(), "Morgane");
    EXPECT_EQ(vHeroes[0].relationship(), Friends::FRIENDSHIP);
    pAlice->m_client.Send(selection);
    // Alice's client is polled first so that her selection can leave, then Bob's, so that a notice
    // would have had time to reach him before the list is found empty.
    pAlice->m_client.PollFor(std::chrono::milliseconds(100));
    pBob->m_client.PollFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(pBob->Notices<HeroChanged>().empty());
}
// Alice's invitation makes her group and reaches Bob; his acceptance is
// told to her and gives him the group; her designation makes him the leader
// for both; his expulsion of her ends the group of one left. Each request
// that the group's state forbids is refused with its label.
TEST_F(ScriptedSocial, AGroupIsMadeJoinedAndLedAcrossTheLoggedInAccounts)
{
    const auto pAlice = Connect("alice");
    const auto pBob = Connect("bob");
    const auto pCarol = Connect("carol");
    const auto Invite = [](CPlayer& player, const std::string& strName)
    {
        Group::RequestGroupInvitationToJoin request;
        request.set_user_name(strName);
        std::string strException;
        player.Ask<Group::ResponseGroupInvitationToJoin>(request, &strException);
        return strException;
    };
    // Three different causes: the caller's own account, a name without an account, and an account
    // that exists but is not logged in.
    EXPECT_EQ(Invite(*pAlice, "Alice"), "GroupNotWithOneSelf");
    EXPECT_EQ(Invite(*pAlice, "Eve"), "GroupPlayerDoesNotExist");
    EXPECT_EQ(Invite(*pAlice, "Dan"), "GroupPlayerNotConnected");
    EXPECT_EQ(Invite(*pAlice, "Bob"), "");
    const auto vCreated = Await<Group::NotificationGroupCreation>(*pAlice, 1);
    EXPECT_EQ(vCreated[0].data().leader_id(), Server::ALICE_ID);
    // An invitation makes no member: Alice is alone here, and the group counts two only in the
    // data Bob receives after accepting.
    ASSERT_EQ(vCreated[0].data().lst_members_size(), 1);
    EXPECT_EQ(Await<Group::NotificationGroupPlayerInvited>(*pAlice, 1)[0].invited_user_name(), "Bob");
    const auto vInvitations = Await<Group::NotificationGroupInvitationToJoin>(*pBob, 1);
    EXPECT_EQ(vInvitations[0].sender_user_name(), "Alice");
    // The label identifies the group from here on: Bob's answer has to carry it, and the notice of
    // the group's end is checked against it.
    const std::string strLabel = vInvitations[0].group_label();
    EXPECT_EQ(strLabel, vCreated[0].data().group_label());
    // Only the invited answer; Carol's answer names no invitation of hers.
    Group::RequestGroupInvitationToJoinAnswer answer;
    answer.set_group_label(strLabel);
    answer.set_answer(Group::ACCEPT);
    std::string strException;
    pCarol->Ask<Group::ResponseGroupInvitationToJoinAnswer>(answer, &strException);
    EXPECT_EQ(strException, "GroupDoesNotExist");
    // This is the very message that was refused from Carol, so it is the sender's account that
    // decides, not the label.
    pBob->Ask<Group::ResponseGroupInvitationToJoinAnswer>(answer);
    const auto vAnswers = Await<Group::NotificationGroupInvitationToJoinAnswer>(*pAlice, 1);
    EXPECT_EQ(vAnswers[0].invited_user_id(), Server::BOB_ID);
    EXPECT_EQ(vAnswers[0].answer(), Group::ACCEPT);
    const auto vData = Await<Group::NotificationGroupData>(*pBob, 1);
    EXPECT_EQ(vData[0].data().leader_id(), Server::ALICE_ID);
    EXPECT_EQ(vData[0].data().lst_members_size(), 2);
    // Carol is in no group, and so is not refused as a member who does not lead; the refusal comes
    // from Bob's membership. Bob in turn may not invite, since Alice still leads.
    EXPECT_EQ(Invite(*pCarol, "Bob"), "GroupPlayerAlreadyInGroup");
    EXPECT_EQ(Invite(*pBob, "Carol"), "GroupSelfNotLeader");

    Group::RequestGroupDesignateNewGroupLeader designation;
    designation.set_user_name("Bob");
    pAlice->Ask<Group::ResponseGroupDesignateNewGroupLeader>(designation);
    for (CPlayer* pPlayer : {pAlice.get(), pBob.get()})
    {
        // The old leader is told as well as the new one, and the notice names both, so a client
        // can update without knowing who led before.
        const auto vLeaders = Await<Group::NotificationGroupNewLeader>(*pPlayer, 1);
        EXPECT_EQ(vLeaders[0].user_id(), Server::BOB_ID);
        EXPECT_EQ(vLeaders[0].previous_leader_id(), Server::ALICE_ID);
    }
    Group::RequestGroupExpelPlayer expulsion;
    expulsion.set_user_name("Bob");
    // Alice has given up the lead, so she can no longer expel Bob, while the same kind of request
    // from him succeeds.
    pAlice->Ask<Group::ResponseGroupExpelPlayer>(expulsion, &strException);
    EXPECT_EQ(strException, "GroupSelfNotLeader");
    expulsion.set_user_name("Alice");
    pBob->Ask<Group::ResponseGroupExpelPlayer>(expulsion);
    // The expelled player gets the notice too, not just the one who stays.
    for (CPlayer* pPlayer : {pAlice.get(), pBob.get()})
    {
        EXPECT_EQ(Await<Group::NotificationGroupExpelledPlayer>(*pPlayer, 1)[0].user_name(), "Alice");
    }
    // The group of one left ends for him; nobody is in a group any more.
    EXPECT_EQ(Await<Group::NotificationGroupDestruction>(*pBob, 1)[0].group_label(), strLabel);
    // Bob led the group until it ended, and is now refused like somebody who never joined one.
    pBob->Ask<Group::ResponseGroupLeave>(Group::RequestGroupLeave(), &strException);
    EXPECT_EQ(strException, "GroupSelfNotInGroup");
    EXPECT_TRUE(pCarol->Notices<Group::NotificationGroupNewLeader>().empty());
}
// The leader's open game becomes the group's: its other members are told
// and counted among its players; only the leader of a group with a game
// asks it. Each answer to an invitation is kept with its group.
TEST_F(ScriptedSocial, TheLeadersGameIsTheGroupsAndItsMembersAreTold)
{
    const auto pAlice = Connect("alice");
    const auto pBob = Connect("bob");
    const auto pCarol = Connect("carol");
    const auto pDan = Connect("dan");
    // One message serves both invitations, with just the name changed. The second goes out before
    // Bob has answered, so a group can have two open invitations at once.
    Group::RequestGroupInvitationToJoin invitation;
    invitation.set_user_name("Bob");
    pAlice->Ask<Group::ResponseGroupInvitationToJoin>(invitation);
    const std::string strLabel = Await<Group::NotificationGroupInvitationToJoin>(*pBob, 1)[0].group_label();
    invitation.set_user_name("Carol");
    pAlice->Ask<Group::ResponseGroupInvitationToJoin>(invitation);
    Await<Group::NotificationGroupInvitationToJoin>(*pCarol, 1);
    Group::RequestGroupInvitationToJoinAnswer answer;
    // Both players answer with the same label; only the answer field changes between the two
    // requests.
    answer.set_group_label(strLabel);
    answer.set_answer(Group::ACCEPT);
    pBob->Ask<Group::ResponseGroupInvitationToJoinAnswer>(answer);
    answer.set_answer(Group::DECLINE);
    pCarol->Ask<Group::ResponseGroupInvitationToJoinAnswer>(answer);
    // The record lists the answers in the order they were made, which is fixed because Bob's
    // request is answered before Carol's is sent. 8 is Bob and 9 is Carol.
    EXPECT_EQ(m_server.GroupAnswers(),
              (std::vector<std::string>{"ACCEPT from 8 group " + strLabel, "DECLINE from 9 group " + strLabel}));
    const auto Announce = [](CPlayer& player)
    {
        std::string strException;
        player.Ask<Group::ResponseGroupGameCreated>(Group::RequestGroupGameCreated(), &strException);
        return strException;
    };
    // Each refusal has its own cause: Alice leads but has no game yet, Bob is a member without the
    // lead, and Carol declined and so is in no group.
    EXPECT_EQ(Announce(*pAlice), "GameDoesNotExist");
    EXPECT_EQ(Announce(*pBob), "GroupSelfNotLeader");
    EXPECT_EQ(Announce(*pCarol), "GroupSelfNotInGroup");
    Thalk::GC::Matchmaking::CreateGameRequest create;
    create.set_idhero(70);
    // Two players at most, so Alice and Bob alone fill the game. The refusal of Dan at the end
    // depends on this number.
    create.set_minplayers(2);
    create.set_maxplayers(2);
    create.set_gametype(Thalk::GC::Matchmaking::Free);
    create.set_gamemode(Thalk::GC::Matchmaking::OneChestForAll);
    create.set_restricted(false);
    create.set_gamename("Marrak");
    create.set_levelname("Demo_Tokyo");
    create.set_idlevel(1);
    create.set_nbrounds(1);
    create.set_roundlength(5);
    const std::uint32_t uiGame = pAlice->Ask<Thalk::GC::Matchmaking::CreateGameResponse>(create).gamedata().id();
    // The request that was refused with GameDoesNotExist above is accepted now that Alice has an
    // open game.
    EXPECT_EQ(Announce(*pAlice), "");
    const auto vGames = Await<Group::NotificationGroupGameCreation>(*pBob, 1);
    EXPECT_EQ(vGames[0].group_label(), strLabel);
    EXPECT_EQ(vGames[0].game_data().id(), uiGame);
    EXPECT_EQ(vGames[0].game_data().gamename(), "Marrak");
    // Bob has not joined yet but is already counted: announcing the game took him in as a member
    // of the group.
    EXPECT_EQ(vGames[0].game_data().nbplayers(), 2u);
    // Alice gets the answer to her request and no notice besides, and Carol, who declined, hears
    // nothing of the game.
    EXPECT_TRUE(pAlice->Notices<Group::NotificationGroupGameCreation>().empty());
    EXPECT_TRUE(pCarol->Notices<Group::NotificationGroupGameCreation>().empty());
    // Bob is one of its players already: the game is full for Dan.
    EXPECT_EQ(pBob->Join(uiGame), "joined " + std::to_string(uiGame));
    EXPECT_EQ(pDan->Join(uiGame), "GameFull");
}
} // namespace
