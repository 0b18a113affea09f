#pragma once

#include "Support/GameCenter/GameCenterTestServer.h"

#include "DelvornHeroData.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "DelvornMatchMakingDialect.pb.h"
#include "packet.pb.h"

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Test
{
// One request as the scripted server sees it, and what it may say back.
class CScriptedExchange
{
public:
    CScriptedExchange(CGameCenterTestConnection& connection, const GC::Core::Packet& request)
        : m_connection(connection), m_request(request)
    {
    }

    const GC::Core::Packet& Request() const { return m_request; }
    template <class T> T Parse() const
    {
        T message;
        message.ParseFromString(m_request.message());
        return message;
    }
    int ConnectionIndex() const { return m_connection.Index(); }

    // The answer, under the request's token.
    void Answer(const google::protobuf::Message& response);
    // A message nobody asked for (token 0).
    void Push(const google::protobuf::Message& notification);
    // Ready-made frames (CGameCenterTestConnection::Frame of PacketBytes) in one
    // write; false once the connection is gone or the server is stopping.
    bool WriteRaw(const std::string& strFrames)
    {
        return !m_connection.IsStopping() && m_connection.WriteRaw(strFrames);
    }
    // A server exception under the request's token.
    void Throw(const std::string& strLabel, std::uint32_t uiCode = 1, const std::string& strArg1 = "",
               const int* piIntArg1 = nullptr);
    // Closes the connection abruptly after this request.
    void Drop() { m_bDrop = true; }
    bool IsDropped() const { return m_bDrop; }

private:
    CGameCenterTestConnection& m_connection;
    const GC::Core::Packet& m_request;
    bool m_bDrop = false;
};

// A game-center server on loopback that answers requests by type: a small
// world (the account "alice" with password "secret", Alice id 7, two heroes,
// two games, two friends, news, equipment; groups and chat on request; a
// game end for the statistics of a game, worth 10 per hero to team 1 and 5
// to team 2). A second player, Bob, has two heroes (80 and 81), whose
// statistics and rewards it gives; Mallory is Alice's ignored user. A channel
// line is answered and sent back to the channel; Alice's first one is
// followed by the world's chatter: an
// administrator's and a moderator's world lines, a friend's group line, the
// ignored user's world line, a friend's notice, a server-restart notice and a
// line of a player whose name and text are markup.
// Requests without a reaction are read and never answered. Reactions run on
// the server's thread; a test may replace them at any time.
class CScriptedGameCenterServer
{
public:
    using Reaction = std::function<void(CScriptedExchange&)>;

    static constexpr std::uint32_t ALICE_ID = 7;
    static constexpr std::uint32_t BOB_ID = 8;
    static constexpr std::uint32_t CAROL_ID = 9;
    static constexpr std::uint32_t ALICE_MONEY = 1200;
    static constexpr std::uint32_t GAME_ID = 501;
    static constexpr std::uint32_t MALLORY_ID = 10;
    static constexpr std::uint32_t ADMIN_ID = 11;
    static constexpr std::uint32_t MODERATOR_ID = 12;
    static constexpr std::uint32_t HOSTILE_ID = 13;
    static constexpr std::uint32_t BOB_HEROES[2] = {80, 81};
    static constexpr const char* HOSTILE_NAME = "[colour='FFFF0000']#color#FF0000FFEve";
    static constexpr const char* HOSTILE_TEXT = "#/color#[font='Big'] <b>&amp;";

    // A read waits for the client at most the time-out (a program's server:
    // its whole life, a player may stay idle on a screen). Listens on the port
    // given, else on one the system chooses.
    explicit CScriptedGameCenterServer(const CTestServerCertificate* pCertificate,
                                       std::chrono::milliseconds timeout = CGameCenterTestServer::DEFAULT_TIMEOUT,
                                       std::uint16_t uiPort = 0);

    // A hero of the small world: class 1, its weapon "3".
    static void FillWorldHero(Thalk::GC::Hero::Hero& hero, std::uint32_t uiId, const std::string& strName);

    std::string Port() const { return m_pServer->Port(); }
    int AcceptedConnections() const { return m_pServer->AcceptedConnections(); }

    // The rest of a program's login chain: an empty inventory, the owned
    // heroes Merlin 70 and Morgane 71, the hero selection answered, and,
    // unless told not to, no ignored users.
    void ServeLoginChain(bool bIgnoredUsers = true);

    // Customisation mode: every class's catalogue holds the look categories
    // Body, Head and Hero (items "0", "1" and "2", "0" offered) and two
    // weapons ("00" offered, "01"), then a category whose name is a path and
    // an item whose name is a huge number; the hero list holds, after the world's heroes,
    // EDITED_HERO_ID with an edited look (Body 1, Head 2 and their colours)
    // and HOSTILE_LOOK_HERO_ID with hostile looks ("../" names, a thousand
    // parts, huge numbers).
    static constexpr std::uint32_t EDITED_HERO_ID = 90;
    static constexpr std::uint32_t HOSTILE_LOOK_HERO_ID = 91;
    static Thalk::GC::Hero::ResponseHeroEquipableForClass MakeCustomisationCatalogue(std::uint32_t uiClass);
    void ServeCustomisation();

    // Hero-screens mode: per class, Body "0" offered, "1" owned, "2" at 2.5
    // and 300, "3" at 1 and 4,000,000,000; CustoSpe "0" offered, "1" priced;
    // Head "0", "1" free; weapons "01" owned, "02" at 2.5 and 300, "03" at 1
    // and 4,000,000,000. No hero until the first creation; each creation adds
    // a hero to the account's roster, numbered from CREATED_HERO_ID on (the
    // name HERO_NAME_TAKEN refused); a deletion takes one out (an id not in
    // the roster is refused); the saves of a look, weapon and story change
    // the hero they name, and a hero chosen is the last one played at the
    // next login, whose money is what the shop left. All of it lasts for the
    // server's life. Rewards: gamewin level 2 at 45 % of 200,
    // death at 100 % of 10, herokilled level 1,000, the rest at level 0 without progress or target;
    // rankings: "a/b", "ab" at 12, "ab1" at 2, a markup name, 600 rows, dated
    // 2026-12-27, "death" refused.
    static constexpr std::uint32_t CREATED_HERO_ID = 42;
    static constexpr const char* HERO_NAME_TAKEN = "Taken";
    static std::vector<Thalk::GC::Hero::Equipable> HeroScreensCatalogue(std::uint32_t uiClass);
    void ServeHeroScreens();
    // Hero-screens mode: the shop sold the user one of the equipable (owned
    // from now on, its virtual price taken from the money) and every
    // connection is told; false when none was served.
    bool SellInHeroScreens(std::uint32_t uiEquipable);
    // Hero-screens mode: what changed in the account, in order: "roster
    // <id>:<class>:<name> ..." after each creation and deletion, "look <id>
    // weapon <name> parts <category>:<name> ..." after each save of a look or
    // weapon, "money <n>" after each sale.
    std::vector<std::string> HeroScreensChanges() const;

    // The answer to a login: alice with the password "secret" gets Alice's
    // account with that money and last hero, anything else "LoginFailed".
    static void AnswerAliceLogin(CScriptedExchange& exchange, std::uint32_t uiMoney, std::uint32_t uiLastHero);

    // Game-table mode: connections are served at once, each logs in as one
    // of TABLE_ACCOUNTS (password "secret"; another connection may hold the
    // same account), and the games they create form one table: a search
    // lists the open ones (the full ones too when asked, at most maxresults),
    // a participation adds the player to an open game that has room, a
    // cancelled participation takes the player out (the owner's takes the
    // game off the table). An unknown game is "GameDoesNotExist", a full or
    // started one "GameFull"; any request of the table before a login
    // "NotLoggedIn". The owner alone changes a game's status ("NotGameOwner");
    // the statistics of a player of a started or finished game are answered
    // with the game's end ("GameNotPlayed" for another player or game) (ten for each hero they list to the first team,
    // five to the second). The session hash of game n is "table-<n>". Each cancelled participation and each sync
    // failure report is kept in TableReports(), in order of arrival.
    struct STableAccount
    {
        const char* m_szLogin;
        const char* m_szName;
        std::uint32_t m_uiId;
    };
    static constexpr STableAccount TABLE_ACCOUNTS[] = {
        {"alice", "Alice", ALICE_ID}, {"bob", "Bob", BOB_ID}, {"carol", "Carol", CAROL_ID}, {"dan", "Dan", 14}};
    static constexpr std::uint32_t FIRST_TABLE_GAME_ID = 700;
    void ServeGameTable();
    // A report of the game table: a cancelled participation (no players, no
    // text) or a sync failure report, from a logged-in account.
    struct STableReport
    {
        std::string m_strType;
        std::uint32_t m_uiAccount;
        std::uint32_t m_uiGame;
        bool m_bSyncFailure;
        std::vector<std::string> m_vstrPlayers;
        std::string m_strText;
    };
    std::vector<STableReport> TableReports() const;

    // Social mode, over the game table's logins: the logged-in accounts see
    // each other. A WORLD or GROUPSEARCH line reaches every logged-in
    // connection, a FRIENDS line the sender and its connected friends, a
    // private line (by account name) the connections of that account;
    // another channel is "MessagingChannelUnavailable", a name that is no
    // account "MessagingRecipientDoesNotExist", an account not logged in
    // "MessagingRecipientNotConnected", one that ignores the sender
    // "MessagingRecipientBlacklisted". The sender is always the connection's
    // account. Each account's friends and ignored users are kept for the
    // server's life (Bob ignores Carol from the start); a relationship names
    // an account by name or id, its status "Online" while logged in, else
    // "Offline"; an account that logs in or goes sends that status to the
    // connected users who hold it as a friend. An invitation makes the
    // inviter's group (its leader) when it has none and reaches the invited
    // account; an accepted answer adds it; the leader designates another
    // leader or expels a member; a member leaves; the leader's open game
    // of the table becomes the group's (its other members its players); each
    // is told to the group's members, and a group left with one member ends. Every relayed
    // line and notice is listed in Relays(). A hero chosen (70 Merlin, 71
    // Morgane) is told to the connected users who hold its account as a
    // friend.
    static constexpr const char* STATUS_ONLINE = "Online";
    static constexpr const char* STATUS_OFFLINE = "Offline";
    void ServeSocial();
    // The social mode, with Alice's world lines relayed as a flood: each
    // comes back to everyone FLOOD_LINES times numbered ("<line> 0001"),
    // then FLOOD_LONG_LINES times as a line of FLOOD_LONG_BYTES bytes.
    void ServeChatFlood();
    // Crowded lists: Alice's friends are Bob (offline), Carol (online) and
    // "Pal000001", "Pal000002"... up to uiFriends in all, her ignored users
    // "Pest000001"... up to uiIgnored, their statuses and heroes mixed.
    void ServeCrowdedRelationships(std::uint32_t uiFriends, std::uint32_t uiIgnored);
    static constexpr std::uint32_t CROWD_FIRST_ID = 100000;
    static constexpr int FLOOD_LINES = 10000;
    static constexpr int FLOOD_LONG_LINES = 20;
    static constexpr std::size_t FLOOD_LONG_BYTES = 10000;
    // "<message type> from <account id> to <account id>", in order.
    std::vector<std::string> Relays() const;
    // The answers to group invitations, in order: "<ACCEPT|DECLINE> from
    // <account id> group <label>".
    std::vector<std::string> GroupAnswers() const;

    // Sends the message unasked (token 0) to every connection being served;
    // how many it reached.
    int PushToAll(const google::protobuf::Message& message);

    // The user inventory answer of an account that owns the small world's two
    // weapons ("00" and "01"), as a new account does its first weapons.
    void OwnWorldWeapons();

    // Replaces the reaction to a request type (its short name); null: no answer.
    void On(const std::string& strRequestType, Reaction reaction);
    // The types of the requests received so far, in order, on every connection.
    std::vector<std::string> ReceivedTypes() const;
    int CountReceived(const std::string& strType) const;
    // The last request of that type as received (a default message when none came).
    template <class T> T LastReceived() const
    {
        T message;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_mapLastPayloads.find(T::descriptor()->name());
        if (it != m_mapLastPayloads.end())
        {
            message.ParseFromString(it->second);
        }
        return message;
    }

private:
    void Serve(CGameCenterTestConnection& connection);
    void AddDefaultReactions();
    // The account of the request's connection, with the mutex held; 0 (and
    // "NotLoggedIn" thrown) before a login.
    std::uint32_t LoggedInAccount(CScriptedExchange& exchange);
    // Social mode, with the mutex held: sends the message unasked to every
    // connection logged in as the account (the exchange's own connection
    // directly, the others through their threads) and lists the relay.
    void PushToAccount(CScriptedExchange* pExchange, std::uint32_t uiFrom, std::uint32_t uiTo,
                       const google::protobuf::Message& message);
    // Whether a connection is logged in as the account, with the mutex held.
    bool IsLoggedIn(std::uint32_t uiAccount) const;
    // Social mode's players groups (with the mutex held): their reactions,
    // the label of the account's group (empty when in none), a message to
    // each of a group's members.
    void ServeGroups();
    std::string GroupOf(std::uint32_t uiAccount) const;
    void PushToGroup(CScriptedExchange& exchange, std::uint32_t uiFrom, const std::string& strLabel,
                     const google::protobuf::Message& message);
    // The account's status to the connected users who hold it as a friend.
    void NotifyStatus(CScriptedExchange* pExchange, std::uint32_t uiAccount);
    // Hero-screens mode, with the mutex held: the roster's hero of that id
    // (null when none), the roster and a hero's look told as changes.
    Thalk::GC::Hero::Hero* RosterHero(std::uint32_t uiHero);
    // The hero a creation request makes, under the next free id (mutex held).
    Thalk::GC::Hero::Hero MakeCreatedHero(const Thalk::GC::Hero::RequestHeroCreate& request);
    void NoteRoster();
    void NoteLook(const Thalk::GC::Hero::Hero& hero);

    mutable std::mutex m_mutex;
    std::map<std::string, Reaction> m_mapReactions;
    std::vector<std::string> m_vReceivedTypes;
    std::map<std::string, std::string> m_mapLastPayloads;
    bool m_bChatterSent = false;
    // The game table: the account of each logged-in connection, the games by
    // id and their players' ids (the owner first).
    std::map<int, std::uint32_t> m_mapTableLogins;
    std::map<std::uint32_t, std::pair<Thalk::GC::Matchmaking::DelvornGameData, std::vector<std::uint32_t>>>
        m_mapTableGames;
    std::uint32_t m_uiNextTableGame = FIRST_TABLE_GAME_ID;
    // The connections being served, by index.
    std::map<int, CGameCenterTestConnection*> m_mapConnections;
    // Social mode: each account's friends and ignored users, the relays made.
    bool m_bSocial = false;
    bool m_bChatFlood = false;
    std::map<std::uint32_t, std::set<std::uint32_t>> m_mapFriends;
    std::map<std::uint32_t, std::set<std::uint32_t>> m_mapIgnored;
    std::vector<std::string> m_vRelays;
    std::vector<STableReport> m_vTableReports;
    // Social mode's groups by label: the leader, the members in order of
    // arrival (the leader who made it first), the accounts invited.
    struct SGroup
    {
        std::uint32_t m_uiLeader = 0;
        std::vector<std::uint32_t> m_vMembers;
        std::set<std::uint32_t> m_setInvited;
    };
    std::map<std::string, SGroup> m_mapGroups;
    std::vector<std::string> m_vGroupAnswers;
    std::uint32_t m_uiNextGroup = 1;
    // Hero-screens mode: what the shop sold since the start, the account's
    // heroes, the id of the next one, the hero chosen last, the money, the
    // changes told.
    std::set<std::uint32_t> m_setHeroScreensSold;
    std::vector<Thalk::GC::Hero::Hero> m_vHeroScreensRoster;
    std::uint32_t m_uiNextHeroId = CREATED_HERO_ID;
    // The game table's heroes made, with the account of each.
    std::vector<std::pair<std::uint32_t, Thalk::GC::Hero::Hero>> m_vTableHeroes;
    std::uint32_t m_uiHeroScreensLastHero = 0;
    std::uint32_t m_uiHeroScreensMoney = ALICE_MONEY;
    std::vector<std::string> m_vHeroScreensChanges;
    std::unique_ptr<CGameCenterTestServer> m_pServer;
};
} // namespace Test
