// The scripted server's players groups in its social mode: invitations
// between the logged-in accounts, their answers, the leader's designation and
// expulsions, leaving, the game the leader created, each told to the group's
// members as the game center tells them.
#include "ScriptedGameCenterServer.h"

#include "PlayersGroupManagementDialect.pb.h"

#include <algorithm>
#include <mutex>

namespace Test
{
namespace
{
namespace Group = Thalk::GC::PlayersGroupManagement;
namespace Match = Thalk::GC::Matchmaking;

using Account = CScriptedGameCenterServer::STableAccount;

// The account a request names, by name when it gives one, else by id.
template <class T> const Account* NamedAccount(const T& request)
{
    // A name, when given, settles it: an unknown name finds nothing even if the request also
    // carries a valid id. A request with neither matches no account. The pointer leads into the
    // class's static table, so callers can keep it for the whole reaction.
    for (const Account& account : CScriptedGameCenterServer::TABLE_ACCOUNTS)
        if (request.has_user_name() ? request.user_name() == account.m_szName
                                    : request.has_user_id() && request.user_id() == account.m_uiId)
            return &account;
    return nullptr;
}

// An unknown id gives an empty string rather than null, because the results go straight into
// protobuf string setters, which need a real string.
const char* NameOf(std::uint32_t uiId)
{
    for (const Account& account : CScriptedGameCenterServer::TABLE_ACCOUNTS)
        if (account.m_uiId == uiId)
            return account.m_szName;
    return "";
}

void FillMember(Group::GroupPlayerData& data, std::uint32_t uiId)
{
    data.set_user_id(uiId);
    data.set_user_name(NameOf(uiId));
}
} // namespace

// The empty string means no group, which no label can be since all start with "group-". An account
// sits in at most one group, as both creating and joining first check that this returns empty. The
// label is returned by value, so it stays usable after Remove has erased the group.
std::string CScriptedGameCenterServer::GroupOf(std::uint32_t uiAccount) const
{
    for (const auto& [strLabel, group] : m_mapGroups)
        if (std::find(group.m_vMembers.begin(), group.m_vMembers.end(), uiAccount) != group.m_vMembers.end())
            return strLabel;
    return std::string();
}

std::vector<std::string> CScriptedGameCenterServer::GroupAnswers() const
{
    // The copy is built while the lock is held, and the caller gets its own list to read.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vGroupAnswers;
}

// Recipients are the members at the moment of the call, the sender included. Whether a caller
// pushes before or after changing the member list therefore decides who hears the message. A label
// with no group sends nothing.
void CScriptedGameCenterServer::PushToGroup(CScriptedExchange& exchange, std::uint32_t uiFrom,
                                            const std::string& strLabel, const google::protobuf::Message& message)
{
    const auto it = m_mapGroups.find(strLabel);
    if (it == m_mapGroups.end())
        return;
    for (std::uint32_t uiMember : it->second.m_vMembers)
        PushToAccount(&exchange, uiFrom, uiMember, message);
}

// Registers one reaction per request name. The shared helpers are locals of this method, so the
// reactions capture them by value: they stay in the map after it returns, and a reference would
// dangle. Each reaction checks the login first, then its refusals, and changes the group only
// after calling Answer.
void CScriptedGameCenterServer::ServeGroups()
{
    const auto Data = [this](const std::string& strLabel)
    {
        Group::PlayersGroupData data;
        // Indexing would add an empty group for an unknown label, so callers pass only labels they
        // have just created or found.
        const SGroup& group = m_mapGroups[strLabel];
        data.set_group_label(strLabel);
        data.set_leader_id(group.m_uiLeader);
        for (std::uint32_t uiMember : group.m_vMembers)
            FillMember(*data.add_lst_members(), uiMember);
        return data;
    };
    // The group loses a member; with one left it ends, a leader who left
    // hands over to the first one left.
    const auto Remove = [this](CScriptedExchange& exchange, const std::string& strLabel, std::uint32_t uiMember)
    {
        SGroup& group = m_mapGroups[strLabel];
        // The member goes first, so the notifications below reach only those who stay.
        group.m_vMembers.erase(std::remove(group.m_vMembers.begin(), group.m_vMembers.end(), uiMember),
                               group.m_vMembers.end());
        // Two members minus one ends the group. A group still waiting for its first acceptance has
        // one member, and if that one leaves the notification has no recipient and the group is
        // simply erased. Pending invitations vanish with it, so a later answer to one is refused.
        if (group.m_vMembers.size() < 2)
        {
            Group::NotificationGroupDestruction destruction;
            destruction.set_group_label(strLabel);
            PushToGroup(exchange, uiMember, strLabel, destruction);
            // The reference held in group is dead after this erase, hence the immediate return.
            m_mapGroups.erase(strLabel);
            return;
        }
        if (group.m_uiLeader == uiMember)
        {
            // Members are appended as they join, so the front is the one who has been in the group
            // longest. With members 1, 2, 3 and leader 1 leaving, 2 takes over. The new leader
            // must be stored before the message is filled from it.
            group.m_uiLeader = group.m_vMembers.front();
            Group::NotificationGroupNewLeader leader;
            leader.set_group_label(strLabel);
            leader.set_user_id(group.m_uiLeader);
            leader.set_user_name(NameOf(group.m_uiLeader));
            leader.set_previous_leader_id(uiMember);
            PushToGroup(exchange, uiMember, strLabel, leader);
        }
    };
    // The group of the request's account, the account in uiUser; empty, the
    // refusal answered, before a login or outside any group.
    const auto OwnGroup = [this](CScriptedExchange& exchange, std::uint32_t& uiUser)
    {
        uiUser = LoggedInAccount(exchange);
        const std::string strLabel = uiUser != 0 ? GroupOf(uiUser) : std::string();
        // Only a logged-in account without a group is refused here. For account 0 this lambda
        // throws nothing itself, and the caller just sees the empty label and returns.
        if (uiUser != 0 && strLabel.empty())
            exchange.Throw("GroupSelfNotInGroup", 67);
        return strLabel;
    };
    // An account outside any group may invite, and so may a leader; an ordinary member may not.
    // All refusals come before any change, so a refused invitation never creates a group.
    m_mapReactions["RequestGroupInvitationToJoin"] = [this, Data](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedInAccount(exchange);
        if (uiUser == 0)
            return;
        const auto request = exchange.Parse<Group::RequestGroupInvitationToJoin>();
        const Account* pInvited = NamedAccount(request);
        if (pInvited == nullptr)
        {
            exchange.Throw("GroupPlayerDoesNotExist", 60, request.user_name());
            return;
        }
        if (pInvited->m_uiId == uiUser)
        {
            exchange.Throw("GroupNotWithOneSelf", 61);
            return;
        }
        if (!IsLoggedIn(pInvited->m_uiId))
        {
            exchange.Throw("GroupPlayerNotConnected", 62, pInvited->m_szName);
            return;
        }
        // This also refuses a player who is already in the inviter's own group.
        if (!GroupOf(pInvited->m_uiId).empty())
        {
            exchange.Throw("GroupPlayerAlreadyInGroup", 63, pInvited->m_szName);
            return;
        }
        // Empty here means the inviter has no group yet; the label is then assigned further down,
        // once the answer has been given.
        std::string strLabel = GroupOf(uiUser);
        if (!strLabel.empty() && m_mapGroups[strLabel].m_uiLeader != uiUser)
        {
            exchange.Throw("GroupSelfNotLeader", 64);
            return;
        }
        Group::ResponseGroupInvitationToJoin response;
        response.set_user_id(pInvited->m_uiId);
        response.set_user_name(pInvited->m_szName);
        exchange.Answer(response);
        if (strLabel.empty())
        {
            // The first invitation makes the inviter's group, the inviter its leader.
            strLabel = "group-" + std::to_string(m_uiNextGroup++);
            // The entry must exist before Data reads it for the creation message. The counter only
            // goes up, so the label of an ended group is not given again here.
            m_mapGroups[strLabel] = SGroup{uiUser, {uiUser}, {}};
            Group::NotificationGroupCreation creation;
            *creation.mutable_data() = Data(strLabel);
            PushToAccount(&exchange, uiUser, uiUser, creation);
        }
        // A set, so inviting the same player twice keeps one pending entry although the messages
        // are sent again. The entry lasts until the player answers or the group ends.
        m_mapGroups[strLabel].m_setInvited.insert(pInvited->m_uiId);
        Group::NotificationGroupPlayerInvited invited;
        invited.set_group_label(strLabel);
        invited.set_invited_user_id(pInvited->m_uiId);
        invited.set_invited_user_name(pInvited->m_szName);
        // The invited player is not a member yet and is missed by this push, which is why a
        // separate invitation goes to them below.
        PushToGroup(exchange, uiUser, strLabel, invited);
        Group::NotificationGroupInvitationToJoin invitation;
        invitation.set_sender_user_id(uiUser);
        invitation.set_sender_user_name(NameOf(uiUser));
        invitation.set_group_label(strLabel);
        PushToAccount(&exchange, uiUser, pInvited->m_uiId, invitation);
    };
    m_mapReactions["RequestGroupInvitationToJoinAnswer"] = [this, Data](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedInAccount(exchange);
        if (uiUser == 0)
            return;
        const auto request = exchange.Parse<Group::RequestGroupInvitationToJoinAnswer>();
        // The label comes from the client, so it is looked up with find; indexing would create a
        // group for any text sent. A group that exists but did not invite this account gets the
        // same refusal.
        const auto it = m_mapGroups.find(request.group_label());
        if (it == m_mapGroups.end() || it->second.m_setInvited.count(uiUser) == 0)
        {
            exchange.Throw("GroupDoesNotExist", 65, request.group_label());
            return;
        }
        // The invitation is used up by either answer, so answering a second time is refused as an
        // unknown group.
        it->second.m_setInvited.erase(uiUser);
        // Records what the client sent, not the outcome: account 7 accepting group-1 gives "ACCEPT
        // from 7 group group-1", even if it has joined another group meanwhile.
        m_vGroupAnswers.push_back(std::string(request.answer() == Group::ACCEPT ? "ACCEPT" : "DECLINE") + " from " +
                                  std::to_string(uiUser) + " group " + request.group_label());
        exchange.Answer(Group::ResponseGroupInvitationToJoinAnswer());
        // An account can hold several invitations at once. Having joined one group, it is treated
        // as declining the others, whatever it sends.
        const bool bAccepted = request.answer() == Group::ACCEPT && GroupOf(uiUser).empty();
        Group::NotificationGroupInvitationToJoinAnswer answer;
        answer.set_invited_user_id(uiUser);
        answer.set_invited_user_name(NameOf(uiUser));
        answer.set_answer(bAccepted ? Group::ACCEPT : Group::DECLINE);
        if (bAccepted)
            FillMember(*answer.mutable_data(), uiUser);
        // Sent before the newcomer is added, so only the earlier members get it. The newcomer gets
        // the full group data instead, which must be built after the push_back to list them too.
        PushToGroup(exchange, uiUser, request.group_label(), answer);
        if (!bAccepted)
            return;
        it->second.m_vMembers.push_back(uiUser);
        Group::NotificationGroupData data;
        *data.mutable_data() = Data(request.group_label());
        PushToAccount(&exchange, uiUser, uiUser, data);
    };
    m_mapReactions["RequestGroupDesignateNewGroupLeader"] = [this](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedInAccount(exchange);
        if (uiUser == 0)
            return;
        const auto request = exchange.Parse<Group::RequestGroupDesignateNewGroupLeader>();
        const std::string strLabel = GroupOf(uiUser);
        const Account* pLeader = NamedAccount(request);
        // The empty test must come first, since indexing with an empty label would insert a group
        // under it.
        if (strLabel.empty() || m_mapGroups[strLabel].m_uiLeader != uiUser)
        {
            exchange.Throw("GroupSelfNotLeader", 64);
            return;
        }
        // The null test guards the lookup by id. A player in another group, or in none, is refused
        // in the same way as an unknown one.
        if (pLeader == nullptr || GroupOf(pLeader->m_uiId) != strLabel)
        {
            exchange.Throw("GroupPlayerNotInGroup", 66, request.user_name());
            return;
        }
        Group::ResponseGroupDesignateNewGroupLeader response;
        response.set_user_id(pLeader->m_uiId);
        response.set_user_name(pLeader->m_szName);
        exchange.Answer(response);
        // Only the leader field changes. The member order stays, and it is that order which later
        // decides who inherits the group.
        m_mapGroups[strLabel].m_uiLeader = pLeader->m_uiId;
        Group::NotificationGroupNewLeader leader;
        leader.set_group_label(strLabel);
        leader.set_user_id(pLeader->m_uiId);
        leader.set_user_name(pLeader->m_szName);
        leader.set_previous_leader_id(uiUser);
        PushToGroup(exchange, uiUser, strLabel, leader);
    };
    m_mapReactions["RequestGroupExpelPlayer"] = [this, Remove](CScriptedExchange& exchange)
    {
        const std::uint32_t uiUser = LoggedInAccount(exchange);
        if (uiUser == 0)
            return;
        const auto request = exchange.Parse<Group::RequestGroupExpelPlayer>();
        const std::string strLabel = GroupOf(uiUser);
        const Account* pExpelled = NamedAccount(request);
        if (strLabel.empty() || m_mapGroups[strLabel].m_uiLeader != uiUser)
        {
            exchange.Throw("GroupSelfNotLeader", 64);
            return;
        }
        // Leaders cannot expel themselves; they go through RequestGroupLeave, where Remove hands
        // the group over.
        if (pExpelled == nullptr || pExpelled->m_uiId == uiUser || GroupOf(pExpelled->m_uiId) != strLabel)
        {
            exchange.Throw("GroupPlayerNotInGroup", 66, request.user_name());
            return;
        }
        exchange.Answer(Group::ResponseGroupExpelPlayer());
        Group::NotificationGroupExpelledPlayer expelled;
        expelled.set_group_label(strLabel);
        expelled.set_user_id(pExpelled->m_uiId);
        expelled.set_user_name(pExpelled->m_szName);
        // The expelled player is still a member at this point and so is told as well. Remove must
        // come after, and in a group of two it then ends the group for the leader left alone.
        PushToGroup(exchange, uiUser, strLabel, expelled);
        Remove(exchange, strLabel, pExpelled->m_uiId);
    };
    // The leader's open game of the table becomes the group's: the other
    // members are its players from now on (while it has room) and are told.
    m_mapReactions["RequestGroupGameCreated"] = [this, OwnGroup](CScriptedExchange& exchange)
    {
        std::uint32_t uiUser = 0;
        const std::string strLabel = OwnGroup(exchange, uiUser);
        if (strLabel.empty())
            return;
        const SGroup& group = m_mapGroups[strLabel];
        if (group.m_uiLeader != uiUser)
        {
            exchange.Throw("GroupSelfNotLeader", 64);
            return;
        }
        // Walks from the highest key down and takes the first game this leader owns that is still
        // in the Created state, so of several open games the one with the highest key is used.
        auto itGame = m_mapTableGames.rbegin();
        while (itGame != m_mapTableGames.rend() &&
               (itGame->second.first.idowner() != uiUser || itGame->second.first.status() != Match::Created))
            ++itGame;
        if (itGame == m_mapTableGames.rend())
        {
            exchange.Throw("GameDoesNotExist", 20);
            return;
        }
        Match::DelvornGameData& game = itGame->second.first;
        std::vector<std::uint32_t>& vPlayers = itGame->second.second;
        // Players already seated are skipped, normally the leader, and the limit is tested again
        // before each addition. With room for 2, the leader seated and a group of 3, the second
        // member gets in and the third does not.
        for (std::uint32_t uiMember : group.m_vMembers)
            if (std::find(vPlayers.begin(), vPlayers.end(), uiMember) == vPlayers.end() &&
                vPlayers.size() < game.maxplayers())
                vPlayers.push_back(uiMember);
        // Must follow the additions and precede the copy into the notification, so that the
        // members receive the new count.
        game.set_nbplayers(static_cast<std::uint32_t>(vPlayers.size()));
        exchange.Answer(Group::ResponseGroupGameCreated());
        Group::NotificationGroupGameCreation creation;
        creation.set_group_label(strLabel);
        *creation.mutable_game_data() = game;
        // Each member but the leader is told, including one for whom there was no room; the leader
        // has the answer.
        for (std::uint32_t uiMember : group.m_vMembers)
            if (uiMember != uiUser)
                PushToAccount(&exchange, uiUser, uiMember, creation);
    };
    m_mapReactions["RequestGroupLeave"] = [this, Remove, OwnGroup](CScriptedExchange& exchange)
    {
        std::uint32_t uiUser = 0;
        const std::string strLabel = OwnGroup(exchange, uiUser);
        if (strLabel.empty())
            return;
        exchange.Answer(Group::ResponseGroupLeave());
        Group::NotificationGroupPlayerLeft left;
        left.set_group_label(strLabel);
        left.set_user_id(uiUser);
        left.set_user_name(NameOf(uiUser));
        // Pushed before Remove, so the one leaving also receives it, followed for the others by a
        // new leader or the group's end where that applies.
        PushToGroup(exchange, uiUser, strLabel, left);
        Remove(exchange, strLabel, uiUser);
    };
}
} // namespace Test
