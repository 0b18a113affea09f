// The scripted server's social mode: chat between the logged-in accounts,
// their friends and ignored users, as the game center relays them.
#include "ScriptedGameCenterServer.h"

#include "AccountManagementData.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "MessagingDialect.pb.h"

#include <cstdio>
#include <mutex>

namespace Test
{
namespace
{
namespace Messaging = Thalk::GC::Messaging;
namespace Friends = Thalk::GC::FriendsManagement;

using Account = CScriptedGameCenterServer::STableAccount;

// A non-empty name decides alone and must match exactly; the id counts only when the name is
// empty. The result points into the account table, or is null when nothing matches.
const Account* FindAccount(const std::string& strName, std::uint32_t uiId)
{
    for (const Account& account : CScriptedGameCenterServer::TABLE_ACCOUNTS)
        if ((!strName.empty() && strName == account.m_szName) || (strName.empty() && uiId == account.m_uiId))
            return &account;
    return nullptr;
}

// Never returns null, so the result can be handed straight to the message setters, which need a
// valid string.
const char* AccountName(std::uint32_t uiId)
{
    const Account* pAccount = FindAccount("", uiId);
    return pAccount != nullptr ? pAccount->m_szName : "";
}

// The sent date is constant, so the same sender, channel and text always give an equal message
// that a test can compare.
Messaging::ChatMessage Line(std::uint32_t uiFrom, Messaging::EChatRecipientType eRecipient, const std::string& strText)
{
    Messaging::ChatMessage message;
    Thalk::GC::COMMON::Date* pDate = message.mutable_sentdate();
    pDate->set_year(2026);
    pDate->set_month(12);
    pDate->set_day(28);
    pDate->set_hour(9);
    pDate->set_minute(0);
    pDate->set_second(0);
    message.set_namefrom(AccountName(uiFrom));
    message.set_idfrom(uiFrom);
    message.set_messagetext(strText);
    message.set_recipient(eRecipient);
    return message;
}
} // namespace

// Returns a copy made under the lock, so the caller can inspect it while the server goes on
// relaying.
std::vector<std::string> CScriptedGameCenterServer::Relays() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vRelays;
}

// Sends one message to every connection on which the target account is logged in. It takes no lock
// itself, although it walks the login and connection maps and appends to m_vRelays, which Relays
// reads under m_mutex.
void CScriptedGameCenterServer::PushToAccount(CScriptedExchange* pExchange, std::uint32_t uiFrom, std::uint32_t uiTo,
                                              const google::protobuf::Message& message)
{
    const std::string strFrame = CGameCenterTestConnection::Frame(CGameCenterTestConnection::PacketBytes(message, 0));
    bool bSent = false;
    for (const auto& [iIndex, uiAccount] : m_mapTableLogins)
    {
        if (uiAccount != uiTo)
            continue;
        // With a null exchange no connection counts as the request's own, and all of them go
        // through Post.
        if (pExchange != nullptr && pExchange->ConnectionIndex() == iIndex)
        {
            // The request's own connection: after its answer, on this thread.
            pExchange->WriteRaw(strFrame);
            bSent = true;
            continue;
        }
        // A login whose connection is no longer in the map is passed over and does not count as
        // sent.
        const auto it = m_mapConnections.find(iIndex);
        if (it == m_mapConnections.end())
            continue;
        it->second->Post(strFrame);
        bSent = true;
    }
    // One entry is recorded per call, however many connections were reached, and none if there
    // were none. It reads like "NotificationChatMessage from A to B", with the two account ids.
    if (bSent)
        m_vRelays.push_back(message.GetDescriptor()->name() + " from " + std::to_string(uiFrom) + " to " +
                            std::to_string(uiTo));
}

// The map is keyed by connection, so its values are searched. An account with two connections
// stays logged in until both entries are gone.
bool CScriptedGameCenterServer::IsLoggedIn(std::uint32_t uiAccount) const
{
    for (const auto& [iIndex, uiLogged] : m_mapTableLogins)
        if (uiLogged == uiAccount)
            return true;
    return false;
}

// The status is read from the login map at the time of the call, so a login or its end must be
// entered there first.
void CScriptedGameCenterServer::NotifyStatus(CScriptedExchange* pExchange, std::uint32_t uiAccount)
{
    const bool bOnline = IsLoggedIn(uiAccount);
    Friends::NotificationRelationshipUserStatusChanged status;
    Thalk::GC::AccountManagement::UserStatusData* pStatus = status.mutable_relationship_data()->mutable_userstatus();
    pStatus->set_id(uiAccount);
    pStatus->set_name(AccountName(uiAccount));
    pStatus->set_mainstatus(bOnline ? STATUS_ONLINE : STATUS_OFFLINE);
    status.set_relationship(Friends::FRIENDSHIP);
    // Friendship is one-way here: the key is the account that holds the list. If Bob lists Alice,
    // Bob hears of Alice's login, but Alice hears of Bob's only if she lists him too. Holders who
    // are not logged in are dropped by PushToAccount.
    for (const auto& [uiHolder, setFriends] : m_mapFriends)
        if (uiHolder != uiAccount && setFriends.count(uiAccount) != 0)
            PushToAccount(pExchange, uiAccount, uiHolder, status);
}

void CScriptedGameCenterServer::ServeChatFlood()
{
    // Must come before the lock, since ServeSocial takes the same non-recursive mutex.
    ServeSocial();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bChatFlood = true;
}

void CScriptedGameCenterServer::ServeSocial()
{
    // Runs before the lock is taken, and before the login reaction is wrapped below, because the
    // wrapper copies whatever reaction is registered at that point.
    ServeGameTable();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSocial = true;
    // Bob ignores Carol from the start, so a private line from Carol to Bob is refused without any
    // setup by the test.
    m_mapIgnored[BOB_ID].insert(CAROL_ID);
    // Called with m_mutex held, so it must not lock it again.
    ServeGroups();
    const auto LoggedIn = [this](CScriptedExchange& exchange) { return LoggedInAccount(exchange); };
    const auto IsConnected = [this](std::uint32_t uiAccount) { return IsLoggedIn(uiAccount); };
    // The helpers are locals of this method, so the reactions capture them by value. The status is
    // worked out when a reaction runs, not when it is registered.
    const auto Relationship = [IsConnected](Friends::RelationshipData& data, std::uint32_t uiAccount)
    {
        Thalk::GC::AccountManagement::UserStatusData* pStatus = data.mutable_userstatus();
        pStatus->set_id(uiAccount);
        pStatus->set_name(AccountName(uiAccount));
        pStatus->set_mainstatus(IsConnected(uiAccount) ? STATUS_ONLINE : STATUS_OFFLINE);
    };
    // A login tells the account's friends, as its end does (Serve).
    m_mapReactions["LoginRequest"] = [this, login = m_mapReactions["LoginRequest"]](CScriptedExchange& exchange)
    {
        login(exchange);
        // The former reaction has run by now. A connection without a login entry, as after a
        // refused login, notifies nobody.
        const auto it = m_mapTableLogins.find(exchange.ConnectionIndex());
        if (it != m_mapTableLogins.end())
            NotifyStatus(&exchange, it->second);
    };
    m_mapReactions["RequestGetSelfFriends"] = [this, LoggedIn, Relationship](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedIn(exchange);
        // An account id of 0 means no logged-in account, and the reaction ends without an answer
        // of its own. The other reactions here follow the same rule.
        if (uiUser == 0)
            return;
        Friends::ResponseGetSelfFriends response;
        // An account without friends gets an empty set from operator[], hence an answer with an
        // empty list.
        for (std::uint32_t uiFriend : m_mapFriends[uiUser])
            Relationship(*response.add_lst_friends(), uiFriend);
        exchange.Answer(response);
    };
    m_mapReactions["RequestGetSelfIgnoredUsers"] = [this, LoggedIn, Relationship](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedIn(exchange);
        if (uiUser == 0)
            return;
        Friends::ResponseGetSelfIgnoredUsers response;
        for (std::uint32_t uiIgnored : m_mapIgnored[uiUser])
            Relationship(*response.add_lst_ignored(), uiIgnored);
        exchange.Answer(response);
    };
    // Changes only the requesting user's own lists; the other account is not notified.
    m_mapReactions["RequestUpdateRelationship"] = [this, LoggedIn, Relationship](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedIn(exchange);
        if (uiUser == 0)
            return;
        const auto request = exchange.Parse<Friends::RequestUpdateRelationship>();
        if (!request.has_user_name() && !request.has_user_id())
        {
            exchange.Throw("RelationshipUpdateRequiresData", 41);
            return;
        }
        // When both name and id are sent, a non-empty name wins and the id is not looked at.
        const Account* pOther = FindAccount(request.has_user_name() ? request.user_name() : "", request.user_id());
        if (pOther == nullptr)
        {
            exchange.Throw("RelationshipUnknownUser", 40);
            return;
        }
        if (pOther->m_uiId == uiUser)
        {
            exchange.Throw("RelationshipNotWithOneSelf", 42);
            return;
        }
        std::set<std::uint32_t>& setFriends = m_mapFriends[uiUser];
        std::set<std::uint32_t>& setIgnored = m_mapIgnored[uiUser];
        // Erasing from both sets first keeps the other account in at most one of them. Befriending
        // an ignored user moves it across, and any relationship other than the two below simply
        // removes it from both.
        setFriends.erase(pOther->m_uiId);
        setIgnored.erase(pOther->m_uiId);
        if (request.relationship() == Friends::FRIENDSHIP)
            setFriends.insert(pOther->m_uiId);
        else if (request.relationship() == Friends::BLACKLIST)
            setIgnored.insert(pOther->m_uiId);
        Friends::ResponseUpdateRelationship response;
        Relationship(*response.mutable_relationship_data(), pOther->m_uiId);
        response.set_relationship(request.relationship());
        exchange.Answer(response);
    };
    m_mapReactions["RequestSendChatToUsersGroup"] = [this, LoggedIn](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedIn(exchange);
        if (uiUser == 0)
            return;
        const auto request = exchange.Parse<Messaging::RequestSendChatToUsersGroup>();
        const Messaging::EChatRecipientType eChannel = request.recipient();
        // Private lines have their own request, so any other recipient type is refused here.
        if (eChannel != Messaging::WORLD && eChannel != Messaging::GROUPSEARCH && eChannel != Messaging::FRIENDS)
        {
            exchange.Throw("MessagingChannelUnavailable", 32);
            return;
        }
        Messaging::ResponseSendChatToUsersGroup response;
        *response.mutable_chatmessage() = Line(uiUser, eChannel, request.messagetext());
        exchange.Answer(response);
        // The line reaches everyone on the channel, the sender too.
        Messaging::NotificationChatMessage notification;
        *notification.mutable_chatmessage() = response.chatmessage();
        // A set, because PushToAccount already serves all connections of an account. Without it,
        // someone logged in twice would get each line twice on each connection.
        std::set<std::uint32_t> setReached;
        // The friends channel reaches the sender and those logged-in accounts the sender lists.
        // The other two channels reach everyone logged in, and ignored lists are not consulted.
        for (const auto& [iIndex, uiLogged] : m_mapTableLogins)
            if (eChannel != Messaging::FRIENDS || uiLogged == uiUser || m_mapFriends[uiUser].count(uiLogged) != 0)
                setReached.insert(uiLogged);
        for (std::uint32_t uiTo : setReached)
            PushToAccount(&exchange, uiUser, uiTo, notification);
        // The flood needs ServeChatFlood and a line from Alice on the world channel. That line
        // itself has already been answered and relayed.
        if (!m_bChatFlood || uiUser != ALICE_ID || eChannel != Messaging::WORLD)
            return;
        // One counter runs through the short lines and then the long ones, so the numbers never
        // restart: the first long line is FLOOD_LINES + 1.
        for (int i = 1; i <= FLOOD_LINES + FLOOD_LONG_LINES; ++i)
        {
            char szNumber[16];
            std::snprintf(szNumber, sizeof(szNumber), " %04d", i);
            std::string strText = request.messagetext() + szNumber;
            if (i > FLOOD_LINES)
                strText.resize(FLOOD_LONG_BYTES, 'x');
            *notification.mutable_chatmessage() = Line(uiUser, eChannel, strText);
            for (std::uint32_t uiTo : setReached)
                PushToAccount(&exchange, uiUser, uiTo, notification);
        }
    };
    m_mapReactions["RequestSendChatToPrivateByName"] = [this, LoggedIn, IsConnected](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedIn(exchange);
        if (uiUser == 0)
            return;
        const auto request = exchange.Parse<Messaging::RequestSendChatToPrivateByName>();
        // An empty name is treated as unknown here, since FindAccount would otherwise search by id
        // 0.
        const Account* pTo = request.namerecipient().empty() ? nullptr : FindAccount(request.namerecipient(), 0);
        if (pTo == nullptr)
        {
            exchange.Throw("MessagingRecipientDoesNotExist", 30, request.namerecipient());
            return;
        }
        // Checked before the connection, so an ignored sender gets this refusal even while the
        // recipient is offline.
        if (m_mapIgnored[pTo->m_uiId].count(uiUser) != 0)
        {
            exchange.Throw("MessagingRecipientBlacklisted", 31, request.namerecipient());
            return;
        }
        if (!IsConnected(pTo->m_uiId))
        {
            exchange.Throw("MessagingRecipientNotConnected", 33, request.namerecipient());
            return;
        }
        Messaging::ResponseSendChatToPrivateByName response;
        *response.mutable_chatmessage() = Line(uiUser, Messaging::PRIVATE, request.messagetext());
        // The name comes from the account table. It is set before the answer, so that the
        // notification copied from it carries it too.
        response.mutable_chatmessage()->set_namerecipient(pTo->m_szName);
        exchange.Answer(response);
        Messaging::NotificationChatMessage notification;
        *notification.mutable_chatmessage() = response.chatmessage();
        // Only the recipient is notified; the sender has the line from the answer.
        PushToAccount(&exchange, uiUser, pTo->m_uiId, notification);
    };
    // A hero chosen on the home screen is told to the connected users who
    // hold its account as a friend (the table's two heroes: 70 and 71).
    m_mapReactions["RequestHeroUpdateSelection"] = [this, LoggedIn](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedIn(exchange);
        if (uiUser == 0)
            return;
        const std::uint32_t uiHero = exchange.Parse<Thalk::GC::Hero::RequestHeroUpdateSelection>().idhero();
        // Any other hero id ends the reaction with no notification.
        if (uiHero != 70 && uiHero != 71)
            return;
        Friends::NotificationRelationshipUserHeroChanged notice;
        Friends::RelationshipUserData* pData = notice.mutable_relationship_user_data();
        pData->set_user_id(uiUser);
        pData->set_user_name(AccountName(uiUser));
        // The user has just been found logged in, so the status needs no lookup.
        pData->set_user_mainstatus(STATUS_ONLINE);
        Thalk::GC::Hero::HeroBasicInfo* pHero = pData->mutable_herobasicinfo();
        pHero->set_id(uiHero);
        pHero->set_heroname(uiHero == 70 ? "Merlin" : "Morgane");
        pHero->set_heroclass(Thalk::GC::Hero::wizard);
        notice.set_relationship(Friends::FRIENDSHIP);
        // The same one-way rule as in NotifyStatus: the holder's list must contain the user, and
        // the user is never told of their own choice.
        for (const auto& [uiHolder, setFriends] : m_mapFriends)
            if (uiHolder != uiUser && setFriends.count(uiUser) != 0)
                PushToAccount(&exchange, uiUser, uiHolder, notice);
    };
}
} // namespace Test
