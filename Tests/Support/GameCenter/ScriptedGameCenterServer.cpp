/*
 * Plays a whole game center for a client under test: every connection runs one endless step,
 * Serve, which reads a request, records it and hands it to the reaction registered under the
 * request's type name. The constructor installs default reactions that describe a small fixed
 * world, and the Serve... methods replace some of them with other worlds, the last registration
 * for a type winning. A reaction answers, refuses or pushes through its CScriptedExchange. One
 * mutex guards the reactions, the records, the live connections and the game table, and it is held
 * while a reaction runs, so reactions use that state without locking.
 */
#include "Support/GameCenter/ScriptedGameCenterServer.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "DelvornMatchMakingDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "MessagingDialect.pb.h"
#include "PlayersGroupManagementDialect.pb.h"
#include "Thalk/DataInfo/ItemCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace Test
{
namespace
{
namespace Account = Thalk::GC::AccountManagement;
namespace Hero = Thalk::GC::Hero;
namespace Match = Thalk::GC::Matchmaking;
namespace Messaging = Thalk::GC::Messaging;
namespace Friends = Thalk::GC::FriendsManagement;
namespace Group = Thalk::GC::PlayersGroupManagement;

// Fills the hero with the world's common values: class 1, a fixed skin colour and a weapon whose
// id is the hero's plus 1000, so hero 70 carries weapon 1070. Callers that want another class,
// history or weapon set it after this call, since this one would overwrite it.
void FillHero(Hero::Hero& hero, std::uint32_t uiId, const std::string& strName)
{
    Hero::HeroInfo* pInfo = hero.mutable_info();
    pInfo->set_id(uiId);
    pInfo->set_idclass(1);
    pInfo->set_name(strName);
    pInfo->set_history("");
    pInfo->set_skincolor(0xff);
    Hero::Equipable* pWeapon = pInfo->mutable_weapon();
    pWeapon->set_id(1000 + uiId);
    pWeapon->set_idclass(1);
    pWeapon->set_category("Weapon");
    pWeapon->set_name("3");
}

// Apart from the id, the owner and the game's name, all values are fixed. A game filled here
// therefore does not reflect what a client asked for; the reactions of ServeGameTable build their
// games from the request instead.
void FillGame(Match::DelvornGameData& game, std::uint32_t uiId, std::uint32_t uiOwner, const std::string& strName)
{
    game.set_id(uiId);
    game.set_idowner(uiOwner);
    game.set_ownername(uiOwner == CScriptedGameCenterServer::ALICE_ID ? "Alice" : "Bob");
    game.set_sessionhash("hash");
    game.set_status(Match::Created);
    game.set_minplayers(2);
    game.set_maxplayers(4);
    game.set_gametype(Match::Free);
    game.set_gamemode(Match::OneChestForAll);
    game.set_restricted(false);
    game.set_gamename(strName);
    game.set_levelname("Crypt");
    game.set_idlevel(0);
    game.set_nbrounds(3);
    game.set_roundlength(300);
}

// Leaves the hero part of the relationship unset, so a user filled here has no hero until the
// caller adds one through mutable_herobasicinfo.
void FillRelationship(Friends::RelationshipData& data, std::uint32_t uiId, const std::string& strName,
                      const std::string& strStatus)
{
    Account::UserStatusData* pStatus = data.mutable_userstatus();
    pStatus->set_id(uiId);
    pStatus->set_name(strName);
    pStatus->set_mainstatus(strStatus);
}

// The users the relationship and search requests know: the small world's,
// then 250 more whose names are hostile in turn (markup, a path, 300 bytes,
// one name twice), from id 1000 on.
struct SWorldUser
{
    std::uint32_t uiId;
    std::string strName;
    std::string strStatus;
};
const std::vector<SWorldUser>& WorldUsers()
{
    // Built once, on first use, and const from then on. FindWorldUser hands out pointers into this
    // vector, which stay valid because nothing adds to it later. Initialising a function's static
    // is thread-safe, so connections served at once may race to be first.
    static const std::vector<SWorldUser> USERS = []
    {
        std::vector<SWorldUser> vUsers = {
            {CScriptedGameCenterServer::ALICE_ID, "Alice", "Online"},
            {CScriptedGameCenterServer::BOB_ID, "Bob", "Online"},
            {CScriptedGameCenterServer::CAROL_ID, "Carol", "Online"},
            {CScriptedGameCenterServer::MALLORY_ID, "Mallory", "Online"},
            {CScriptedGameCenterServer::HOSTILE_ID, CScriptedGameCenterServer::HOSTILE_NAME, "Playing"}};
        const char* const STATUSES[] = {"Online", "Playing", "Offline", "GameSearch"};
        for (std::uint32_t i = 0; i < 250; ++i)
        {
            std::string strName = "Dave" + std::to_string(i);
            // The index modulo 50 puts each special name into the list five times. "DaveTwin" goes
            // to the ids 1004, 1054, 1104, 1154 and 1204, and the five long names are equal as
            // well, because 3, 53, 103, 153 and 203 all end in the digit 3. A lookup by such a
            // name finds the lowest id; the others can be reached by id.
            if (i % 50 == 1)
                strName = "#color#FF0000FFDave#/color#" + std::to_string(i);
            else if (i % 50 == 2)
                strName = "../Dave" + std::to_string(i);
            else if (i % 50 == 3)
                strName = "Dave" + std::string(296, 'x') + std::to_string(i % 10);
            else if (i % 50 == 4)
                strName = "DaveTwin";
            // The status goes round with the index: 1000 is Online, 1001 Playing, 1002 Offline,
            // 1003 GameSearch, 1004 Online again. That makes 63 of the 250 online, 67 with the
            // four online users of the small world.
            vUsers.push_back({1000 + i, strName, STATUSES[i % 4]});
        }
        return vUsers;
    }();
    return USERS;
}

// The search's heroes: one a user, its id past this.
constexpr std::uint32_t SEARCH_HERO_BASE = 5000;

// A name that is not empty decides alone and the id is then ignored; the id counts only when the
// name is empty. The name must match exactly, case included, and the first match in the list wins.
// Null means that the world has no such user.
const SWorldUser* FindWorldUser(const std::string& strName, std::uint32_t uiId)
{
    for (const SWorldUser& kUser : WorldUsers())
        if ((!strName.empty() && kUser.strName == strName) || (strName.empty() && kUser.uiId == uiId))
            return &kUser;
    return nullptr;
}

bool NameMatches(const std::string& strName, const std::string& strFilter)
{
    const auto lower = [](std::string str)
    {
        // The cast to unsigned char is needed: std::tolower is undefined for a negative value
        // other than EOF, which a plain char from a non-ASCII name can be.
        for (char& c : str)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return str;
    };
    // An empty filter is found at position 0 of any name, so it lets every name through.
    return lower(strName).find(lower(strFilter)) != std::string::npos;
}

// No filter means any status. Otherwise one entry has to equal the status exactly; unlike the name
// filter, case counts here.
bool StatusMatches(const std::string& strStatus, const google::protobuf::RepeatedPtrField<std::string>& vFilter)
{
    return vFilter.empty() || std::find(vFilter.begin(), vFilter.end(), strStatus) != vFilter.end();
}

// The date is a constant, so the same sender and text give the same message on every run and a
// test can compare it whole.
void FillChat(Messaging::ChatMessage& message, std::uint32_t uiFrom, const std::string& strFrom,
              Messaging::EChatRecipientType eRecipient, const std::string& strText)
{
    Thalk::GC::COMMON::Date* pDate = message.mutable_sentdate();
    pDate->set_year(2009);
    pDate->set_month(5);
    pDate->set_day(4);
    pDate->set_hour(10);
    pDate->set_minute(11);
    pDate->set_second(12);
    message.set_namefrom(strFrom);
    message.set_idfrom(uiFrom);
    message.set_messagetext(strText);
    message.set_recipient(eRecipient);
}

// Every number of a message (the statistics' and the rewards' required
// fields) set from its field number, so that each one differs.
void FillNumbers(google::protobuf::Message& message, int iSeed)
{
    // Works through reflection, so a number added to the schema gets a value without a change
    // here. Repeated fields and the kinds the switch does not name, such as strings, enums and
    // 64-bit numbers, stay unset; a required field of such a kind would leave the message
    // incomplete.
    const google::protobuf::Descriptor* pDescriptor = message.GetDescriptor();
    const google::protobuf::Reflection* pReflection = message.GetReflection();
    for (int i = 0; i < pDescriptor->field_count(); ++i)
    {
        const google::protobuf::FieldDescriptor* pField = pDescriptor->field(i);
        if (pField->is_repeated())
            continue;
        // With the seed 70, field 5 gets 75 as an unsigned number, 75 as a signed one and 112.5 as
        // a float. Field 35 as a signed number gets 105 % 100 = 5, since signed values are kept
        // below 100.
        const int iValue = iSeed + pField->number();
        // Each reflection setter has to match the field's C++ type; protobuf treats a mismatch as
        // a fatal usage error.
        switch (pField->cpp_type())
        {
        case google::protobuf::FieldDescriptor::CPPTYPE_UINT32:
            pReflection->SetUInt32(&message, pField, static_cast<std::uint32_t>(iValue));
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_INT32:
            pReflection->SetInt32(&message, pField, iValue % 100);
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_FLOAT:
            pReflection->SetFloat(&message, pField, static_cast<float>(iValue) * 1.5f);
            break;
        case google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE:
            // A nested message is seeded from its own field number, not from the caller's seed:
            // field 7 gives the seed 2, so field 3 inside it becomes 5, whichever hero was asked
            // for. The recursion ends only because the types do not contain themselves through
            // singular fields; one that did would never finish.
            FillNumbers(*pReflection->MutableMessage(&message, pField), pField->number() % 5);
            break;
        default:
            break;
        }
    }
}

// What the world says once Alice first speaks on a channel.
std::vector<Messaging::NotificationChatMessage> Chatter()
{
    struct CLine
    {
        std::uint32_t uiFrom;
        const char* szFrom;
        Messaging::EChatRecipientType eRecipient;
        const char* szText;
        std::uint32_t uiGroupMask;
        Messaging::EInformationType eInformation;
    };
    const CLine lines[] = {
        {CScriptedGameCenterServer::ADMIN_ID, "Odin", Messaging::WORLD, "The realm opens tonight.", 4,
         Messaging::NO_INFORMATION},
        {CScriptedGameCenterServer::MODERATOR_ID, "Freya", Messaging::WORLD, "Keep it friendly.", 2,
         Messaging::NO_INFORMATION},
        {CScriptedGameCenterServer::CAROL_ID, "Carol", Messaging::GROUP, "ready when you are", 0,
         Messaging::NO_INFORMATION},
        {CScriptedGameCenterServer::MALLORY_ID, "Mallory", Messaging::WORLD, "buy gold cheap", 0,
         Messaging::NO_INFORMATION},
        {0, "", Messaging::INFORMATION, "[CHAT_MESSAGE_FRIEND_LOGGED_IN USERNAME=Carol]", 0,
         Messaging::CONNEXION_STATUS_FRIEND},
        {0, "", Messaging::INFORMATION, "[CHAT_MESSAGE_SERVER_RESTART MINUTES=5]", 0, Messaging::SERVER_RESTART},
        {CScriptedGameCenterServer::HOSTILE_ID, CScriptedGameCenterServer::HOSTILE_NAME, Messaging::WORLD,
         CScriptedGameCenterServer::HOSTILE_TEXT, 0, Messaging::NO_INFORMATION},
    };
    std::vector<Messaging::NotificationChatMessage> vNotifications;
    for (const CLine& line : lines)
    {
        // A new message for each line, so the optional fields set for one line cannot carry over
        // to the next.
        Messaging::NotificationChatMessage notification;
        Messaging::ChatMessage& message = *notification.mutable_chatmessage();
        FillChat(message, line.uiFrom, line.szFrom, line.eRecipient, line.szText);
        // A mask of 0 in the table means that the field is left out, not sent as 0, so the client
        // sees a sender without a mask. NO_INFORMATION below is left out in the same way.
        if (line.uiGroupMask != 0)
            message.set_sendergroupmask(line.uiGroupMask);
        if (line.eInformation != Messaging::NO_INFORMATION)
            message.set_informationtype(line.eInformation);
        vNotifications.push_back(notification);
    }
    return vNotifications;
}

Hero::Equipable MakeEquipable(std::uint32_t uiId, const std::string& strCategory, const std::string& strName,
                              std::uint32_t uiOffered = 0)
{
    Hero::Equipable equipable;
    equipable.set_id(uiId);
    equipable.set_idclass(1);
    equipable.set_category(strCategory);
    equipable.set_name(strName);
    // An offered quantity of 0 leaves the field unset, so the client can tell an item that is not
    // offered by the field's absence.
    if (uiOffered)
    {
        equipable.set_offeredquantity(uiOffered);
    }
    return equipable;
}
} // namespace

// Repeats the request's token in the envelope, which ties the answer to the request. The result of
// the write is not looked at: when the connection has ended, the next ReadPacket in Serve returns
// false and ends the loop.
void CScriptedExchange::Answer(const google::protobuf::Message& response)
{
    m_connection.WriteFrame(CGameCenterTestConnection::PacketBytes(response, m_request.token()));
}

// Token 0 marks a message that answers no request. Frames leave in the order of the calls, so a
// reaction that answers first and pushes afterwards lets the client see the answer first.
void CScriptedExchange::Push(const google::protobuf::Message& notification)
{
    m_connection.WriteFrame(CGameCenterTestConnection::PacketBytes(notification, 0));
}

// A refusal travels as an ordinary answer to the request, with the token in the envelope and again
// in the exception. It does not end the connection, and it does not leave the reaction either: the
// caller has to return by itself, or a second answer to the same token would follow.
void CScriptedExchange::Throw(const std::string& strLabel, std::uint32_t uiCode, const std::string& strArg1,
                              const int* piIntArg1)
{
    GC::Core::ServerException exception;
    exception.set_token(m_request.token());
    exception.set_code(uiCode);
    exception.set_label(strLabel);
    exception.set_message("The server refused " + m_request.type());
    if (!strArg1.empty())
    {
        exception.set_strarg1(strArg1);
    }
    // The number comes as a pointer so that an argument of 0 can be told from none at all: null
    // leaves the field unset, a pointer to 0 sends 0. For the text above, empty means none.
    if (piIntArg1)
    {
        exception.set_intarg1(*piIntArg1);
    }
    Answer(exception);
}

// Accepts one account, whose login and password must match exactly; anything else is refused with
// code 12, and the client may try again on the same connection. The login is not noted in
// m_mapTableLogins, so reactions that ask LoggedInAccount still refuse a connection that logged in
// this way.
void CScriptedGameCenterServer::AnswerAliceLogin(CScriptedExchange& exchange, std::uint32_t uiMoney,
                                                 std::uint32_t uiLastHero)
{
    const auto login = exchange.Parse<Account::LoginRequest>();
    if (login.login() != "alice" || login.password() != "secret")
    {
        exchange.Throw("LoginFailed", 12);
        return;
    }
    Account::LoginResponse response;
    response.set_name("Alice");
    response.set_id(ALICE_ID);
    response.set_virtualmoney(uiMoney);
    response.set_idlasthero(uiLastHero);
    exchange.Answer(response);
}

// Gives code outside this file's unnamed namespace the same hero that the default reactions build.
void CScriptedGameCenterServer::FillWorldHero(Hero::Hero& hero, std::uint32_t uiId, const std::string& strName)
{
    FillHero(hero, uiId, strName);
}

void CScriptedGameCenterServer::ServeCrowdedRelationships(std::uint32_t uiFriends, std::uint32_t uiIgnored)
{
    // Takes everything from the running number: number 5 with the prefix "Pal" is named
    // "Pal000005", has the status Offline (5 % 4 = 1) and the hero "Hero000005" of class 3 (1 + 5
    // % 3). Every third user has no hero, so 1 + n % 3 gives the classes 2 and 3 but not 1. The
    // zero padding makes the order of the names that of the numbers.
    const auto crowd =
        [](Friends::RelationshipData& data, std::uint32_t uiId, const char* szPrefix, std::uint32_t uiNumber)
    {
        static const char* const STATUSES[] = {"Online", "Offline", "Playing", "GameSearch"};
        char szName[32];
        std::snprintf(szName, sizeof(szName), "%s%06u", szPrefix, uiNumber);
        FillRelationship(data, uiId, szName, STATUSES[uiNumber % 4]);
        if (uiNumber % 3 != 0)
        {
            data.mutable_herobasicinfo()->set_id(uiId);
            data.mutable_herobasicinfo()->set_heroname(std::string("Hero") + (szName + std::strlen(szPrefix)));
            data.mutable_herobasicinfo()->set_heroclass(static_cast<Hero::HeroClass>(1 + uiNumber % 3));
        }
    };
    // The captures are copies, because the reaction is called long after this method has returned.
    // It replaces the default one, so the pushes about Bob coming online do not follow this
    // answer.
    On("RequestGetSelfFriends",
       [uiFriends, crowd](CScriptedExchange& exchange)
       {
           Friends::ResponseGetSelfFriends response;
           FillRelationship(*response.add_lst_friends(), BOB_ID, "Bob", "Offline");
           FillRelationship(*response.add_lst_friends(), CAROL_ID, "Carol", "Online");
           // Bob and Carol count towards the total: 5 friends are these two and the numbers 1 to
           // 3. Asking for 0 or 1 still gives the two. Writing i + 2 <= uiFriends rather than i <=
           // uiFriends - 2 avoids an unsigned wrap for those small totals.
           for (std::uint32_t i = 1; i + 2 <= uiFriends; ++i)
               crowd(*response.add_lst_friends(), CROWD_FIRST_ID + i, "Pal", i);
           exchange.Answer(response);
       });
    On("RequestGetSelfIgnoredUsers",
       [uiIgnored, crowd](CScriptedExchange& exchange)
       {
           Friends::ResponseGetSelfIgnoredUsers response;
           // The ids start past twice CROWD_FIRST_ID, so they do not meet the crowd of friends as
           // long as that crowd is no larger than CROWD_FIRST_ID.
           for (std::uint32_t i = 1; i <= uiIgnored; ++i)
               crowd(*response.add_lst_ignored(), 2 * CROWD_FIRST_ID + i, "Pest", i);
           exchange.Answer(response);
       });
}

void CScriptedGameCenterServer::OwnWorldWeapons()
{
    // ServeLoginChain registers an empty inventory under the same request type, so this has to be
    // called after it for the weapons to show. The two weapons carry the ids and names they have
    // in the default catalogue.
    On("RequestUserInventory",
       [](CScriptedExchange& exchange)
       {
           Hero::ResponseUserInventory response;
           for (const Hero::Equipable& weapon : {MakeEquipable(1, "Weapon", "00"), MakeEquipable(2, "Weapon", "01", 1)})
           {
               Hero::UserEquipable& owned = *response.add_listuserequipable();
               owned.mutable_equipable()->CopyFrom(weapon);
               owned.set_quantity(1);
           }
           exchange.Answer(response);
       });
}

// Adds the requests of a login that the defaults do not know. With bIgnoredUsers the ignored list
// becomes empty, which replaces Mallory's default entry and also a crowd that
// ServeCrowdedRelationships registered earlier.
void CScriptedGameCenterServer::ServeLoginChain(bool bIgnoredUsers)
{
    if (bIgnoredUsers)
        On("RequestGetSelfIgnoredUsers",
           [](CScriptedExchange& exchange) { exchange.Answer(Friends::ResponseGetSelfIgnoredUsers()); });
    On("RequestUserInventory", [](CScriptedExchange& exchange) { exchange.Answer(Hero::ResponseUserInventory()); });
    // Merlin and Morgane, then the heroes the account made on the game table.
    On("RequestHeroOwnedList",
       [this](CScriptedExchange& exchange)
       {
           Hero::ResponseHeroOwnedList response;
           FillWorldHero(*response.add_listhero(), 70, "Merlin");
           FillWorldHero(*response.add_listhero(), 71, "Morgane");
           // The heroes made by RequestHeroCreate are stored with their owner's account, and the
           // connection's table login decides which of them are listed. A connection without one
           // gets just Merlin and Morgane. Serve holds the mutex here, so both containers can be
           // read directly.
           const auto login = m_mapTableLogins.find(exchange.ConnectionIndex());
           for (const auto& [uiOwner, hero] : m_vTableHeroes)
               if (login != m_mapTableLogins.end() && login->second == uiOwner)
                   response.add_listhero()->CopyFrom(hero);
           exchange.Answer(response);
       });
    On("RequestHeroUpdateSelection",
       [](CScriptedExchange& exchange) { exchange.Answer(Hero::ResponseHeroUpdateSelection()); });
}

CScriptedGameCenterServer::CScriptedGameCenterServer(const CTestServerCertificate* pCertificate,
                                                     std::chrono::milliseconds timeout, std::uint16_t uiPort)
{
    // The reactions must be in place before the server is made: from then on a client can connect
    // and Serve reads the map on another thread. That order is also why AddDefaultReactions can
    // write the map without the lock.
    AddDefaultReactions();
    m_pServer = std::make_unique<CGameCenterTestServer>(
        std::vector<CTestServerStep>{[this](CGameCenterTestConnection& connection) { Serve(connection); }},
        pCertificate, timeout, uiPort);
}

void CScriptedGameCenterServer::Serve(CGameCenterTestConnection& connection)
{
    {
        // Registers the connection for PushToAll. The index is new for each accepted connection,
        // so a client that reconnects starts without the login of its former connection.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapConnections[connection.Index()] = &connection;
    }
    // Whatever ends the connection, nothing reaches it afterwards and its
    // account is no longer logged in on it.
    struct CGone
    {
        CScriptedGameCenterServer& m_server;
        int m_iIndex;
        ~CGone()
        {
            // The destructor runs on each way out of Serve, a thrown exception included, and the
            // locks taken in the loop are released by then, so it can take the mutex itself.
            // Erasing the pointer under this mutex keeps PushToAll from posting to a connection
            // that is gone.
            std::lock_guard<std::mutex> lock(m_server.m_mutex);
            m_server.m_mapConnections.erase(m_iIndex);
            const auto it = m_server.m_mapTableLogins.find(m_iIndex);
            if (it == m_server.m_mapTableLogins.end())
                return;
            const std::uint32_t uiAccount = it->second;
            m_server.m_mapTableLogins.erase(it);
            // The login is erased before the others are told, so the account already counts as
            // gone from this connection when NotifyStatus runs. The call is made with the mutex
            // held.
            if (m_server.m_bSocial)
                m_server.NotifyStatus(nullptr, uiAccount);
        }
    } gone{*this, connection.Index()};
    GC::Core::Packet request;
    // ReadPacket also returns false after a silence as long as the server's time-out. The loop
    // then ends, and later requests on that connection are read and discarded but no longer
    // answered, so a test with long pauses needs a longer time-out.
    while (!connection.IsStopping() && connection.ReadPacket(request))
    {
        CScriptedExchange exchange(connection, request);
        {
            // Recording the request and running its reaction happen under one lock. Whoever finds
            // a request in ReceivedTypes therefore knows that its reaction has already returned.
            // It also means that a reaction must not call On, PushToAll, ReceivedTypes,
            // CountReceived or TableReports: the mutex is not recursive and the call would
            // deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vReceivedTypes.push_back(request.type());
            // Keeps the last payload of each type, while m_vReceivedTypes keeps every arrival in
            // order.
            m_mapLastPayloads[request.type()] = request.message();
            const auto it = m_mapReactions.find(request.type());
            // A type without a reaction, or with an empty one, is recorded and left unanswered.
            // Registering an empty Reaction through On is thus a way to let a client wait in vain
            // for one request.
            if (it != m_mapReactions.end() && it->second)
            {
                it->second(exchange);
            }
        }
        // Looked at after the lock is released, so closing the connection does not hold up the
        // reactions of others. What the reaction wrote before the drop has already been sent.
        if (exchange.IsDropped())
        {
            connection.Close();
            return;
        }
    }
}

// Builds the frame once, outside the lock, and queues it on each live connection; Post lets each
// connection's own thread do the writing. The lock keeps the pointers valid during the loop. The
// result is the number of connections it was queued for, 0 when nobody is connected, and does not
// say that a client has read it.
int CScriptedGameCenterServer::PushToAll(const google::protobuf::Message& message)
{
    const std::string strFrame = CGameCenterTestConnection::Frame(CGameCenterTestConnection::PacketBytes(message, 0));
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [iIndex, pConnection] : m_mapConnections)
        pConnection->Post(strFrame);
    return static_cast<int>(m_mapConnections.size());
}

// Replaces the reaction registered for the type, if there is one. The lock makes this possible
// while clients are connected: a running reaction finishes first, and the next request of the type
// meets the new one.
void CScriptedGameCenterServer::On(const std::string& strRequestType, Reaction reaction)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapReactions[strRequestType] = std::move(reaction);
}

std::vector<std::string> CScriptedGameCenterServer::ReceivedTypes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vReceivedTypes;
}

// Counts on a copy, since ReceivedTypes takes the lock and gives it back. The type must be the
// full name as the packet carries it.
int CScriptedGameCenterServer::CountReceived(const std::string& strType) const
{
    const std::vector<std::string> vTypes = ReceivedTypes();
    return static_cast<int>(std::count(vTypes.begin(), vTypes.end(), strType));
}

// Writes the map directly, without the lock, because it runs in the constructor before the server
// exists. Most of these reactions keep no state: a friend added or a game created here does not
// show in later answers. The exception is the chatter flag.
void CScriptedGameCenterServer::AddDefaultReactions()
{
    m_mapReactions["LoginRequest"] = [](CScriptedExchange& exchange) { AnswerAliceLogin(exchange, ALICE_MONEY, 70); };
    m_mapReactions["LogoutRequest"] = [](CScriptedExchange& exchange) { exchange.Answer(Account::LogoutResponse()); };
    m_mapReactions["RequestHeroList"] = [](CScriptedExchange& exchange)
    {
        Hero::ResponseHeroList response;
        const auto request = exchange.Parse<Hero::RequestHeroList>();
        const auto isBobs = [](std::uint32_t uiId) { return uiId == BOB_HEROES[0] || uiId == BOB_HEROES[1]; };
        // The order of the three cases matters. One of Bob's ids anywhere in the request is enough
        // for an answer with Bob's heroes alone, the other ids being dropped.
        if (std::any_of(request.lstidhero().begin(), request.lstidhero().end(), isBobs))
        {
            // Bob's heroes: a thief and a warrior.
            for (std::uint32_t uiId : request.lstidhero())
                if (isBobs(uiId))
                {
                    Hero::Hero& hero = *response.add_listhero();
                    FillHero(hero, uiId, uiId == BOB_HEROES[0] ? "Ragnar" : "Sigrun");
                    hero.mutable_info()->set_idclass(uiId == BOB_HEROES[0] ? 2 : 3);
                    hero.mutable_info()->set_history("Came from the north.");
                }
            exchange.Answer(response);
            return;
        }
        // A hero of the search's results (its user's id + 5000), named as the search shows it.
        const auto searched = [](std::uint32_t uiId)
        { return uiId > SEARCH_HERO_BASE ? FindWorldUser(std::string(), uiId - SEARCH_HERO_BASE) : nullptr; };
        // Applies to a request for a single id. Hero 6007 belongs to user 1007, so it is named
        // "Hero of Dave7". A number whose user does not exist falls through to the two heroes
        // below.
        if (request.lstidhero_size() == 1 && searched(request.lstidhero(0)) != nullptr)
        {
            const std::uint32_t uiId = request.lstidhero(0);
            Hero::Hero& hero = *response.add_listhero();
            FillHero(hero, uiId, "Hero of " + searched(uiId)->strName);
            hero.mutable_info()->set_idclass(1 + (uiId - SEARCH_HERO_BASE) % 3);
            hero.mutable_info()->set_history("Searched for.");
            exchange.Answer(response);
            return;
        }
        // Whatever other ids were asked for, or none, the answer is the account's two heroes, 70
        // and 71.
        FillHero(*response.add_listhero(), 70, "Merlin");
        FillHero(*response.add_listhero(), 71, "Morgane");
        exchange.Answer(response);
    };
    // The hero saves of a leave from home: each accepted for the hero it names.
    m_mapReactions["RequestHeroUpdateHistory"] = [](CScriptedExchange& exchange)
    {
        Hero::ResponseHeroUpdateHistory response;
        response.set_idhero(exchange.Parse<Hero::RequestHeroUpdateHistory>().idhero());
        exchange.Answer(response);
    };
    m_mapReactions["RequestHeroUpdateInventory"] = [](CScriptedExchange& exchange)
    {
        Hero::ResponseHeroUpdateInventory response;
        // The answer carries a whole hero under the id asked for, but named Merlin and with
        // FillHero's values; the inventory sent is not applied to it.
        FillHero(*response.mutable_hero(), exchange.Parse<Hero::RequestHeroUpdateInventory>().idhero(), "Merlin");
        exchange.Answer(response);
    };
    m_mapReactions["RequestHeroUpdateCustom"] = [](CScriptedExchange& exchange)
    {
        Hero::ResponseHeroUpdateCustom response;
        response.set_idhero(exchange.Parse<Hero::RequestHeroUpdateCustom>().idhero());
        exchange.Answer(response);
    };
    m_mapReactions["RequestHeroUpdateWeapon"] = [](CScriptedExchange& exchange)
    {
        Hero::ResponseHeroUpdateWeapon response;
        response.set_idhero(exchange.Parse<Hero::RequestHeroUpdateWeapon>().idhero());
        exchange.Answer(response);
    };
    m_mapReactions["RequestHeroStatistics"] = [](CScriptedExchange& exchange)
    {
        Hero::ResponseHeroStatistics response;
        // The hero's id is the seed, so the plain numbers of two heroes differ: unsigned field 5
        // is 75 for hero 70 and 76 for hero 71.
        FillNumbers(response, static_cast<int>(exchange.Parse<Hero::RequestHeroStatistics>().idhero()));
        exchange.Answer(response);
    };
    m_mapReactions["RequestHeroRewards"] = [](CScriptedExchange& exchange)
    {
        Hero::ResponseHeroRewards response;
        FillNumbers(response, 0);
        exchange.Answer(response);
    };
    m_mapReactions["RequestGetSelfIgnoredUsers"] = [](CScriptedExchange& exchange)
    {
        Friends::ResponseGetSelfIgnoredUsers response;
        FillRelationship(*response.add_lst_ignored(), MALLORY_ID, "Mallory", "Online");
        exchange.Answer(response);
    };
    m_mapReactions["RequestSendChatToUsersGroup"] = [this](CScriptedExchange& exchange)
    {
        const auto request = exchange.Parse<Messaging::RequestSendChatToUsersGroup>();
        Messaging::ResponseSendChatToUsersGroup response;
        FillChat(*response.mutable_chatmessage(), ALICE_ID, "Alice", request.recipient(), request.messagetext());
        exchange.Answer(response);
        // The channel's line reaches everyone on it, the sender too.
        Messaging::NotificationChatMessage line;
        line.mutable_chatmessage()->CopyFrom(response.chatmessage());
        exchange.Push(line);
        // The world's chatter is sent once for the whole server, after the first channel line on
        // any connection, not once per client. The flag needs no lock of its own because Serve
        // holds the mutex around the reaction.
        if (m_bChatterSent)
            return;
        m_bChatterSent = true;
        for (const Messaging::NotificationChatMessage& notification : Chatter())
            exchange.Push(notification);
    };
    m_mapReactions["RequestSearchGame"] = [](CScriptedExchange& exchange)
    {
        Match::ResponseSearchGame response;
        FillGame(*response.add_gamedata(), 601, BOB_ID, "Bob's crypt");
        FillGame(*response.add_gamedata(), 602, CAROL_ID, "Carol's cave");
        exchange.Answer(response);
    };
    m_mapReactions["RequestGetNews"] = [](CScriptedExchange& exchange)
    {
        Messaging::ResponseGetNews response;
        Messaging::News* pNews = response.add_lstnews();
        pNews->set_id(1);
        pNews->mutable_date()->set_year(2008);
        pNews->mutable_date()->set_month(11);
        pNews->mutable_date()->set_day(12);
        pNews->set_idlanguage(0);
        pNews->set_type(2);
        pNews->set_title("Season two");
        pNews->set_message("New levels are out.");
        exchange.Answer(response);
    };
    m_mapReactions["RequestHeroEquipableForClass"] = [](CScriptedExchange& exchange)
    {
        // The item catalogue of the class, after the look parts and weapons of the small world,
        // named as the data's models and short titles name them.
        Hero::ResponseHeroEquipableForClass response =
            Thalk::MakeItemCatalogue(exchange.Parse<Hero::RequestHeroEquipableForClass>().idclass());
        // These six are appended behind the catalogue's own items and keep class 1 from
        // MakeEquipable, whichever class was asked for.
        for (const Hero::Equipable& equipable :
             {MakeEquipable(1, "Weapon", "00"), MakeEquipable(2, "Weapon", "01", 1), MakeEquipable(3, "Head", "0"),
              MakeEquipable(4, "Head", "1"), MakeEquipable(5, "Body", "01"), MakeEquipable(6, "Grigris", "1")})
        {
            response.add_listequipable()->CopyFrom(equipable);
        }
        exchange.Answer(response);
    };
    m_mapReactions["RequestGetSelfFriends"] = [](CScriptedExchange& exchange)
    {
        Friends::ResponseGetSelfFriends response;
        FillRelationship(*response.add_lst_friends(), BOB_ID, "Bob", "Offline");
        FillRelationship(*response.add_lst_friends(), CAROL_ID, "Carol", "Online");
        exchange.Answer(response);
        // Bob comes online and says hello.
        Friends::NotificationRelationshipUserStatusChanged status;
        // The answer above lists Bob as Offline, so this push, coming after it, is a real change
        // of status for the client. The greeting contains markup characters and so shows whether
        // the client displays them as plain text.
        FillRelationship(*status.mutable_relationship_data(), BOB_ID, "Bob", "Online");
        status.set_relationship(Friends::FRIENDSHIP);
        exchange.Push(status);
        Messaging::NotificationChatMessage chat;
        FillChat(*chat.mutable_chatmessage(), BOB_ID, "Bob", Messaging::WORLD, "<b>hello</b> & welcome");
        exchange.Push(chat);
    };
    m_mapReactions["RequestSendChatToPrivateByName"] = [](CScriptedExchange& exchange)
    {
        const auto request = exchange.Parse<Messaging::RequestSendChatToPrivateByName>();
        // Mallory is refused as blacklisted, in keeping with the default ignored list; everyone
        // else but Bob does not exist. The names are compared exactly, so "bob" is refused with
        // code 30 and "Bob" is answered.
        if (request.namerecipient() == "Mallory")
        {
            exchange.Throw("MessagingRecipientBlacklisted", 31, request.namerecipient());
            return;
        }
        if (request.namerecipient() != "Bob")
        {
            exchange.Throw("MessagingRecipientDoesNotExist", 30, request.namerecipient());
            return;
        }
        Messaging::ResponseSendChatToPrivateByName response;
        FillChat(*response.mutable_chatmessage(), ALICE_ID, "Alice", Messaging::PRIVATE, request.messagetext());
        exchange.Answer(response);
        Messaging::NotificationChatMessage reply;
        FillChat(*reply.mutable_chatmessage(), BOB_ID, "Bob", Messaging::PRIVATE, "hi Alice");
        exchange.Push(reply);
    };
    m_mapReactions["RequestGroupInvitationToJoin"] = [](CScriptedExchange& exchange)
    {
        const auto request = exchange.Parse<Group::RequestGroupInvitationToJoin>();
        Group::ResponseGroupInvitationToJoin response;
        response.set_user_id(CAROL_ID);
        response.set_user_name(request.has_user_name() ? request.user_name() : "Carol");
        exchange.Answer(response);
        // The client sees the steps of a group in order: the invitation is accepted for sending, a
        // group appears with Alice alone as its leader, then Carol joins. Only the first answer
        // repeats the name that was asked for; the id and the later messages are Carol's in any
        // case.
        Group::NotificationGroupCreation creation;
        creation.mutable_data()->set_group_label("group-7");
        creation.mutable_data()->set_leader_id(ALICE_ID);
        Group::GroupPlayerData* pAlice = creation.mutable_data()->add_lst_members();
        pAlice->set_user_id(ALICE_ID);
        pAlice->set_user_name("Alice");
        exchange.Push(creation);
        Group::NotificationGroupInvitationToJoinAnswer answer;
        answer.set_invited_user_id(CAROL_ID);
        answer.set_invited_user_name("Carol");
        answer.set_answer(Group::ACCEPT);
        answer.mutable_data()->set_user_id(CAROL_ID);
        answer.mutable_data()->set_user_name("Carol");
        exchange.Push(answer);
    };
    m_mapReactions["CreateGameRequest"] = [](CScriptedExchange& exchange)
    {
        Match::CreateGameResponse response;
        // The request's settings are not read: each creation gives the same game under GAME_ID.
        // ServeGameTable replaces this where the settings matter.
        FillGame(*response.mutable_gamedata(), GAME_ID, ALICE_ID, "Alice's game");
        exchange.Answer(response);
    };
    m_mapReactions["RequestGameSetStatistics"] = [](CScriptedExchange& exchange)
    {
        // The statistics are accepted; the verdict names the game they came for.
        const auto statistics = exchange.Parse<Match::RequestGameSetStatistics>();
        exchange.Answer(Match::ResponseGameSetStatistics());
        Match::NotificationGameEndSucceded end;
        end.set_idgame(statistics.idgame());
        // Ten for each hero in the request, so statistics of three heroes give 30 to the first
        // team, against a fixed 5 for the second.
        end.set_virtualmoneygaint1(static_cast<std::uint32_t>(10 * statistics.liststatshero_size()));
        end.set_virtualmoneygaint2(5);
        exchange.Push(end);
    };
    m_mapReactions["GameCancelParticipationRequest"] = [](CScriptedExchange& exchange)
    {
        Match::GameCancelParticipationResponse response;
        response.set_idgame(exchange.Parse<Match::GameCancelParticipationRequest>().idgame());
        exchange.Answer(response);
        // The verdict on the game arrives once the player has left it.
        Match::NotificationGameEndSucceded end;
        // The answer names the game of the request, but the verdict names GAME_ID. The two agree
        // for a client that leaves the game made by the default CreateGameRequest.
        end.set_idgame(GAME_ID);
        end.set_virtualmoneygaint1(100);
        end.set_virtualmoneygaint2(40);
        exchange.Push(end);
    };
    // The relationships: by name for an add, by id for a removal; an unknown
    // user, oneself or a request without either is refused. A new friend's
    // status and hero change right after the answer.
    m_mapReactions["RequestUpdateRelationship"] = [](CScriptedExchange& exchange)
    {
        const auto request = exchange.Parse<Friends::RequestUpdateRelationship>();
        if (!request.has_user_name() && !request.has_user_id())
        {
            exchange.Throw("RelationshipUpdateRequiresData", 41);
            return;
        }
        // When both are given, the name decides. A name that is set but empty leaves the choice to
        // the id, as FindWorldUser treats an empty name as none.
        const SWorldUser* pUser =
            FindWorldUser(request.has_user_name() ? request.user_name() : std::string(), request.user_id());
        if (pUser == nullptr)
        {
            exchange.Throw("RelationshipUnknownUser", 40);
            return;
        }
        // Compared by id after the lookup, so that Alice is refused whether the request named her
        // or gave her id.
        if (pUser->uiId == ALICE_ID)
        {
            exchange.Throw("RelationshipNotWithOneSelf", 42);
            return;
        }
        Friends::ResponseUpdateRelationship response;
        FillRelationship(*response.mutable_relationship_data(), pUser->uiId, pUser->strName, pUser->strStatus);
        response.set_relationship(request.relationship());
        exchange.Answer(response);
        // Only a friendship has the follow-up: the answer shows the friend's status from the
        // world's list, then the push moves it to Playing and adds a hero, which gives the client
        // a change to display.
        if (request.relationship() != Friends::FRIENDSHIP)
            return;
        Friends::NotificationRelationshipUserStatusChanged status;
        FillRelationship(*status.mutable_relationship_data(), pUser->uiId, pUser->strName, "Playing");
        status.mutable_relationship_data()->mutable_herobasicinfo()->set_id(90);
        status.mutable_relationship_data()->mutable_herobasicinfo()->set_heroname("Grim");
        status.mutable_relationship_data()->mutable_herobasicinfo()->set_heroclass(Hero::thief);
        status.set_relationship(Friends::FRIENDSHIP);
        exchange.Push(status);
    };
    // The searches over the world's users: the name filter as a part of the
    // name without case, the status filter, at most nbresults, and the
    // number of users online.
    m_mapReactions["RequestSearchUsers"] = [](CScriptedExchange& exchange)
    {
        const auto request = exchange.Parse<Account::RequestSearchUsers>();
        Account::ResponseSearchUsers response;
        std::uint32_t uiOnline = 0;
        for (const SWorldUser& kUser : WorldUsers())
        {
            // Counted ahead of the filters, so the number covers the whole world, 67 users,
            // whatever was searched for.
            uiOnline += kUser.strStatus == "Online" ? 1 : 0;
            // Passes over the user instead of ending the loop when the limit is reached, because
            // the online count above still has to see the rest of the list. A limit of 0 returns
            // nobody.
            if (static_cast<std::uint32_t>(response.lstusers_size()) >= request.nbresults() ||
                !NameMatches(kUser.strName, request.namefilter()) ||
                !StatusMatches(kUser.strStatus, request.statusfilter()))
                continue;
            Account::UserSearchData* pFound = response.add_lstusers();
            pFound->set_id(kUser.uiId);
            pFound->set_name(kUser.strName);
            pFound->set_status(kUser.strStatus);
            pFound->set_heroname("Hero of " + kUser.strName);
            pFound->set_heroclass(static_cast<Hero::HeroClass>(1 + kUser.uiId % 6));
            pFound->set_idhero(kUser.uiId + SEARCH_HERO_BASE);
            pFound->set_guildname(kUser.uiId % 3 == 0 ? "Crows" : "");
        }
        response.set_nbusersonline(uiOnline);
        // The number of results returned, not of all matches: a search that fits all 255 users
        // with a limit of 10 reports 10.
        response.set_totalresults(static_cast<std::uint32_t>(response.lstusers_size()));
        response.set_returnedoffset(0);
        exchange.Answer(response);
    };
    m_mapReactions["RequestSearchHeroes"] = [](CScriptedExchange& exchange)
    {
        const auto request = exchange.Parse<Hero::RequestSearchHeroes>();
        Hero::ResponseSearchHeroes response;
        for (const SWorldUser& kUser : WorldUsers())
        {
            const auto eClass = static_cast<Hero::HeroClass>(1 + kUser.uiId % 6);
            const std::string strHero = "Hero of " + kUser.strName;
            // The name filter is applied to the hero's name, "Hero of " included, so a filter such
            // as "hero" fits every one. The class filter counts only when it is present; a class
            // of 0 that is present fits none, since the classes here run from 1 to 6.
            if (static_cast<std::uint32_t>(response.lstheroes_size()) >= request.nbresults() ||
                !NameMatches(strHero, request.heronamefilter()) ||
                !StatusMatches(kUser.strStatus, request.statusfilter()) ||
                (request.has_classfilter() && request.classfilter() != static_cast<std::uint32_t>(eClass)))
                continue;
            Hero::HeroSearchData* pFound = response.add_lstheroes();
            pFound->set_id(kUser.uiId + SEARCH_HERO_BASE);
            pFound->set_heroname(strHero);
            pFound->set_heroclass(eClass);
            pFound->set_username(kUser.strName);
            pFound->set_status(kUser.strStatus);
            pFound->set_guildname("");
            pFound->set_iduser(kUser.uiId);
        }
        response.set_totalresults(static_cast<std::uint32_t>(response.lstheroes_size()));
        response.set_returnedoffset(0);
        exchange.Answer(response);
    };
}

// Depends on the class number alone, so a test can build the same catalogue and compare it with
// what the client received.
Hero::ResponseHeroEquipableForClass CScriptedGameCenterServer::MakeCustomisationCatalogue(std::uint32_t uiClass)
{
    Hero::ResponseHeroEquipableForClass response;
    response.set_idclass(uiClass);
    // Each class has a block of a hundred ids, and the items take them in the order of the Add
    // calls. For class 1, Body "0" to "2" are 1100 to 1102, the Head items 1103 to 1105, the Hero
    // items 1106 to 1108 and weapon "00" is 1109. The 13 items stay inside the block; inserting
    // one shifts the ids of those after it.
    std::uint32_t uiId = 1000 + uiClass * 100;
    const auto Add = [&](const std::string& strCategory, const std::string& strName, std::uint32_t uiOffered)
    {
        Hero::Equipable& equipable = *response.add_listequipable();
        equipable = MakeEquipable(uiId++, strCategory, strName, uiOffered);
        equipable.set_idclass(uiClass);
        equipable.set_realcost(1.5f);
        equipable.set_virtualcost(300);
    };
    // Of each category, item "0" is offered once and the other two have no offered quantity, so
    // the client meets both owned and unowned parts.
    for (const char* szCategory : {"Body", "Head", "Hero"})
        for (const char* szName : {"0", "1", "2"})
            Add(szCategory, szName, szName[0] == '0' ? 1 : 0);
    Add("Weapon", "00", 1);
    Add("Weapon", "01", 0);
    // What a hostile catalogue may hold: a path as a category, a huge number as an item.
    Add("../../Thief", "1", 1);
    // 4000000000 still fits an unsigned 32-bit number but not a signed one.
    Add("Head", "4000000000", 0);
    return response;
}

void CScriptedGameCenterServer::ServeCustomisation()
{
    // Both registrations go through On, which takes the lock, so this method must be called
    // without it.
    On("RequestHeroEquipableForClass",
       [](CScriptedExchange& exchange) {
           exchange.Answer(MakeCustomisationCatalogue(exchange.Parse<Hero::RequestHeroEquipableForClass>().idclass()));
       });
    // Answers with the same four heroes whatever ids are asked for, so the default cases for Bob's
    // heroes and for heroes found by a search no longer apply after this call.
    On("RequestHeroList",
       [](CScriptedExchange& exchange)
       {
           Hero::ResponseHeroList response;
           FillHero(*response.add_listhero(), 70, "Merlin");
           FillHero(*response.add_listhero(), 71, "Morgane");
           Hero::Hero& edited = *response.add_listhero();
           FillHero(edited, EDITED_HERO_ID, "Viviane");
           const auto AddCustom = [](Hero::Hero& hero, const std::string& strCategory, const std::string& strName,
                                     std::uint32_t uiColor1, std::uint32_t uiColor2)
           {
               // Every custom part is given the equipable id 1101; the category and the name are
               // what tells the parts apart.
               Hero::HeroCustom& custom = *hero.add_listcustom();
               *custom.mutable_equipable() = MakeEquipable(1101, strCategory, strName);
               custom.set_color1(uiColor1);
               custom.set_color2(uiColor2);
           };
           AddCustom(edited, "Body", "1", 0x283cc8, 0xe6e6e6);
           AddCustom(edited, "Head", "2", 0xc81e1e, 0x141414);
           edited.mutable_info()->set_skincolor(0x966446);
           Hero::Hero& hostile = *response.add_listhero();
           FillHero(hostile, HOSTILE_LOOK_HERO_ID, "Mordred");
           AddCustom(hostile, "../../Thief/Thief_Head", "1", 0xffffff, 0xffffff);
           AddCustom(hostile, "Body", "4000000000", 0xffffffff, 0xffffffff);
           // With the two entries above, this one hero wears 1002 parts, a thousand of them of the
           // same category, while a catalogue offers just a few.
           for (int i = 0; i < 1000; ++i)
               AddCustom(hostile, "Head", std::to_string(i), 0xffffff, 0);
           // Replaces the "3" that FillHero set with a number too large for 32 bits, signed or
           // unsigned.
           hostile.mutable_info()->mutable_weapon()->set_name("99999999999");
           exchange.Answer(response);
       });
}

// Gives the account that logged in on this connection. A result of 0 means that there is none and
// that the refusal has already been sent, so callers must return without answering. No table
// account can therefore use the id 0. It takes no lock and relies on its caller, a reaction run by
// Serve, to hold it.
std::uint32_t CScriptedGameCenterServer::LoggedInAccount(CScriptedExchange& exchange)
{
    const auto it = m_mapTableLogins.find(exchange.ConnectionIndex());
    if (it != m_mapTableLogins.end())
        return it->second;
    exchange.Throw("NotLoggedIn", 2);
    return 0;
}

void CScriptedGameCenterServer::ServeGameTable()
{
    // By default a second player would have to wait until the first one's connection ended. The
    // setting applies to connections accepted from now on, so ServeGameTable belongs before the
    // first client connects.
    m_pServer->ServeConnectionsAtOnce();
    // Held for all the registrations, so no request meets a half-replaced set of reactions. That
    // is why the map is written directly below: On takes the same mutex and would deadlock.
    std::lock_guard<std::mutex> lock(m_mutex);
    // This helper and FindGame are copied into the reactions that use them, since they have to
    // outlive this method.
    const auto LoggedIn = [this](CScriptedExchange& exchange) { return LoggedInAccount(exchange); };
    // The table's game and its players; null, the error answered, for an unknown game.
    const auto FindGame = [this](CScriptedExchange& exchange, std::uint32_t uiGame)
    {
        const auto it = m_mapTableGames.find(uiGame);
        if (it == m_mapTableGames.end())
        {
            exchange.Throw("GameDoesNotExist", 20);
            // The cast gives both return statements the same type, which a lambda with a deduced
            // result needs. The pointer leads into the map and is dead once its game is erased.
            return static_cast<decltype(&it->second)>(nullptr);
        }
        return &it->second;
    };
    m_mapReactions["LoginRequest"] = [this](CScriptedExchange& exchange)
    {
        const auto login = exchange.Parse<Account::LoginRequest>();
        for (const STableAccount& account : TABLE_ACCOUNTS)
        {
            if (login.login() != account.m_szLogin || login.password() != "secret")
                continue;
            // Keyed by connection, so several accounts can be logged in at once. A second login on
            // the same connection replaces the first; a failed one leaves it as it was.
            m_mapTableLogins[exchange.ConnectionIndex()] = account.m_uiId;
            Account::LoginResponse response;
            response.set_name(account.m_szName);
            response.set_id(account.m_uiId);
            response.set_virtualmoney(ALICE_MONEY);
            response.set_idlasthero(70);
            exchange.Answer(response);
            return;
        }
        exchange.Throw("LoginFailed", 12);
    };
    m_mapReactions["CreateGameRequest"] = [this, LoggedIn](CScriptedExchange& exchange)
    {
        const std::uint32_t uiOwner = LoggedIn(exchange);
        if (uiOwner == 0)
            return;
        const auto request = exchange.Parse<Match::CreateGameRequest>();
        // The ids are not reused, so a late request about a cancelled game is refused as unknown
        // and cannot hit a newer one.
        const std::uint32_t uiId = m_uiNextTableGame++;
        Match::DelvornGameData game;
        game.set_id(uiId);
        game.set_idowner(uiOwner);
        for (const STableAccount& account : TABLE_ACCOUNTS)
            if (account.m_uiId == uiOwner)
                game.set_ownername(account.m_szName);
        game.set_sessionhash("table-" + std::to_string(uiId));
        game.set_status(Match::Created);
        game.set_minplayers(request.minplayers());
        game.set_maxplayers(request.maxplayers());
        game.set_gametype(request.gametype());
        game.set_gamemode(request.gamemode());
        game.set_restricted(request.restricted());
        game.set_gamename(request.gamename());
        game.set_levelname(request.levelname());
        game.set_idlevel(request.idlevel());
        game.set_nbrounds(request.nbrounds());
        game.set_roundlength(request.roundlength());
        game.set_nbplayers(1);
        // The owner is the first player and those who join go to the end.
        // GameCancelParticipationRequest relies on this when it takes the front entry for the
        // owner. The count of 1 set above has to agree with this list.
        m_mapTableGames[uiId] = {game, {uiOwner}};
        Match::CreateGameResponse response;
        *response.mutable_gamedata() = game;
        exchange.Answer(response);
    };
    m_mapReactions["RequestSearchGame"] = [this, LoggedIn](CScriptedExchange& exchange)
    {
        if (LoggedIn(exchange) == 0)
            return;
        const auto request = exchange.Parse<Match::RequestSearchGame>();
        const std::uint32_t uiMax = request.has_maxresults() ? request.maxresults() : 500u;
        Match::ResponseSearchGame response;
        for (const auto& [uiId, entry] : m_mapTableGames)
        {
            const Match::DelvornGameData& game = entry.first;
            const bool bFull = game.nbplayers() >= game.maxplayers();
            // Only games still waiting to start are listed, and full ones just on request. Of
            // three games, one started, one with 4 of 4 players and one open, a plain search lists
            // the open one and a search with showfull the last two.
            if (game.status() != Match::Created || (bFull && !request.showfull()))
                continue;
            if (static_cast<std::uint32_t>(response.gamedata_size()) < uiMax)
                *response.add_gamedata() = game;
        }
        response.set_nbgames(static_cast<std::uint32_t>(response.gamedata_size()));
        // Counts every game on the table, the started, the full and those past the limit too,
        // whereas nbgames is the length of the list returned.
        response.set_nbtotalgames(static_cast<std::uint32_t>(m_mapTableGames.size()));
        exchange.Answer(response);
    };
    m_mapReactions["GameParticipationRequest"] = [LoggedIn, FindGame](CScriptedExchange& exchange)
    {
        const std::uint32_t uiPlayer = LoggedIn(exchange);
        if (uiPlayer == 0)
            return;
        auto* pEntry = FindGame(exchange, exchange.Parse<Match::GameParticipationRequest>().idgame());
        if (pEntry == nullptr)
            return;
        Match::DelvornGameData& game = pEntry->first;
        std::vector<std::uint32_t>& vPlayers = pEntry->second;
        // A player who is already in the game is answered as if newly joined, without being
        // entered twice, and this holds even when the game is full or has started.
        if (std::find(vPlayers.begin(), vPlayers.end(), uiPlayer) == vPlayers.end())
        {
            // A game that is no longer waiting gives the same refusal as a full one. With a
            // maximum of 4 and the owner counted, the fourth guest is refused.
            if (game.status() != Match::Created || vPlayers.size() >= game.maxplayers())
            {
                exchange.Throw("GameFull", 21);
                return;
            }
            vPlayers.push_back(uiPlayer);
            game.set_nbplayers(static_cast<std::uint32_t>(vPlayers.size()));
        }
        Match::GameParticipationResponse response;
        response.set_idgame(game.id());
        exchange.Answer(response);
    };
    // Only the game's owner starts it.
    m_mapReactions["UpdateGameStatusRequest"] = [LoggedIn, FindGame](CScriptedExchange& exchange)
    {
        const std::uint32_t uiPlayer = LoggedIn(exchange);
        if (uiPlayer == 0)
            return;
        const auto request = exchange.Parse<Match::UpdateGameStatusRequest>();
        auto* pEntry = FindGame(exchange, request.idgame());
        if (pEntry == nullptr)
            return;
        if (pEntry->first.idowner() != uiPlayer)
        {
            exchange.Throw("NotGameOwner", 22);
            return;
        }
        // The status is taken from the owner as it comes. Leaving Created removes the game from
        // searches and closes it to new players; Started or Finished is what
        // RequestGameSetStatistics asks for.
        pEntry->first.set_status(request.gamestatus());
        Match::UpdateGameStatusResponse response;
        response.set_idgame(request.idgame());
        response.set_gamestatus(request.gamestatus());
        exchange.Answer(response);
    };
    // Each player's statistics of a started or finished game it is in get its verdict:
    // ten for each hero they list to the first team, five to the second.
    m_mapReactions["RequestGameSetStatistics"] = [LoggedIn, FindGame](CScriptedExchange& exchange)
    {
        const std::uint32_t uiPlayer = LoggedIn(exchange);
        if (uiPlayer == 0)
            return;
        const auto statistics = exchange.Parse<Match::RequestGameSetStatistics>();
        const auto* pEntry = FindGame(exchange, statistics.idgame());
        if (pEntry == nullptr)
            return;
        // The host may have reported the end before a player's statistics come.
        const bool bPlayed = pEntry->first.status() == Match::Started || pEntry->first.status() == Match::Finished;
        const std::vector<std::uint32_t>& vPlayers = pEntry->second;
        // A player who has left through GameCancelParticipationRequest is no longer in the list
        // and is refused here, so statistics have to be sent before leaving. The game stays on the
        // table, so each of its players can get a verdict.
        if (!bPlayed || std::find(vPlayers.begin(), vPlayers.end(), uiPlayer) == vPlayers.end())
        {
            exchange.Throw("GameNotPlayed", 23);
            return;
        }
        exchange.Answer(Match::ResponseGameSetStatistics());
        Match::NotificationGameEndSucceded end;
        end.set_idgame(statistics.idgame());
        end.set_virtualmoneygaint1(static_cast<std::uint32_t>(10 * statistics.liststatshero_size()));
        end.set_virtualmoneygaint2(5);
        exchange.Push(end);
    };
    m_mapReactions["GameCancelParticipationRequest"] = [this, LoggedIn, FindGame](CScriptedExchange& exchange)
    {
        const std::uint32_t uiPlayer = LoggedIn(exchange);
        if (uiPlayer == 0)
            return;
        const auto request = exchange.Parse<Match::GameCancelParticipationRequest>();
        const std::uint32_t uiGame = request.idgame();
        // Noted before the game is looked up, so TableReports also shows a leave for a game that
        // is already gone. A request from a connection without a login is not noted.
        m_vTableReports.push_back({"GameCancelParticipationRequest", uiPlayer, uiGame, request.syncfailure(), {}, {}});
        auto* pEntry = FindGame(exchange, uiGame);
        if (pEntry == nullptr)
            return;
        std::vector<std::uint32_t>& vPlayers = pEntry->second;
        // When the owner leaves, the whole game goes, and this reaction tells the other players
        // nothing; CancelGameRequest is the one that notifies them. After the erase, pEntry and
        // vPlayers refer to a destroyed entry, so the answer is built from uiGame.
        if (!vPlayers.empty() && vPlayers.front() == uiPlayer)
        {
            m_mapTableGames.erase(uiGame);
        }
        else
        {
            // A player who was not in the game changes nothing and still gets the normal answer.
            // The count is taken from the list again so that the two stay equal.
            vPlayers.erase(std::remove(vPlayers.begin(), vPlayers.end(), uiPlayer), vPlayers.end());
            pEntry->first.set_nbplayers(static_cast<std::uint32_t>(vPlayers.size()));
        }
        Match::GameCancelParticipationResponse response;
        response.set_idgame(uiGame);
        exchange.Answer(response);
    };
    // A hero made is the one asked for, under an id of its own.
    m_mapReactions["RequestHeroCreate"] = [this, LoggedIn](CScriptedExchange& exchange)
    {
        const std::uint32_t uiOwner = LoggedIn(exchange);
        if (uiOwner == 0)
            return;
        Hero::ResponseHeroCreate response;
        *response.mutable_hero() = MakeCreatedHero(exchange.Parse<Hero::RequestHeroCreate>());
        // Stored with the owner's account, not the connection, so the RequestHeroOwnedList
        // reaction of ServeLoginChain lists the hero again after the player reconnects and logs
        // in.
        m_vTableHeroes.emplace_back(uiOwner, response.hero());
        exchange.Answer(response);
    };
    // The owner cancels his game: it goes from the table, he gets the answer
    // and each player still in it the cancel notification.
    m_mapReactions["CancelGameRequest"] = [this, LoggedIn, FindGame](CScriptedExchange& exchange)
    {
        const std::uint32_t uiPlayer = LoggedIn(exchange);
        if (uiPlayer == 0)
            return;
        const std::uint32_t uiGame = exchange.Parse<Match::CancelGameRequest>().idgame();
        m_vTableReports.push_back({"CancelGameRequest", uiPlayer, uiGame, false, {}, {}});
        auto* pEntry = FindGame(exchange, uiGame);
        if (pEntry == nullptr)
            return;
        if (pEntry->first.idowner() != uiPlayer)
        {
            exchange.Throw("NotGameOwner", 22);
            return;
        }
        // A copy, because the erase below destroys the list that pEntry points to, while the
        // players still have to be notified.
        const std::vector<std::uint32_t> vPlayers = pEntry->second;
        m_mapTableGames.erase(uiGame);
        Match::CancelGameResponse response;
        response.set_idgame(uiGame);
        exchange.Answer(response);
        Match::CancelGameNotification notification;
        notification.set_idgame(uiGame);
        for (std::uint32_t uiOther : vPlayers)
            if (uiOther != uiPlayer)
                PushToAccount(&exchange, uiPlayer, uiOther, notification);
    };
    // Kept as received; the game does not wait for an answer.
    m_mapReactions["RequestReportSyncFailure"] = [this, LoggedIn](CScriptedExchange& exchange)
    {
        // A report without a login is refused like the other requests and not kept; an accepted
        // one gets no packet back at all. A test therefore waits for it through TableReports.
        const std::uint32_t uiPlayer = LoggedIn(exchange);
        if (uiPlayer == 0)
            return;
        const auto request = exchange.Parse<Match::RequestReportSyncFailure>();
        m_vTableReports.push_back({"RequestReportSyncFailure",
                                   uiPlayer,
                                   request.idgame(),
                                   true,
                                   {request.listplayerdesync().begin(), request.listplayerdesync().end()},
                                   request.syncfailurereport()});
    };
}

// Returns a copy taken under the lock, in the order of arrival, so a test can look at it while the
// players go on.
std::vector<CScriptedGameCenterServer::STableReport> CScriptedGameCenterServer::TableReports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vTableReports;
}
} // namespace Test
