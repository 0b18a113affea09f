/*
 * Keeps the client's picture of the local player's group: members, leader, invited players and
 * received invitations. Actions such as InvitePlayer check the local state, send a request and
 * mostly leave the state alone; the On... methods then change it when the server's responses and
 * notifications arrive. SetLocalPlayer must run before those events, because many of them compare
 * ids with m_uiLocalPlayerId. Errors in responses, and many local refusals, end as system messages
 * in the chat, while notifications that carry an error are ignored.
 */
#include "Thalk/DataInfo/PlayersGroupInfo.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"

#include "Sdk/Common/Assert.h"

#include <algorithm>
#include <set>

namespace Thalk
{
namespace Group = GC::PlayersGroupManagement;

namespace
{
constexpr const char* NOT_LEADER_OF_GROUP = "Cannot perform action, the player is not the leader of the group.";
constexpr const char* NOT_IN_GROUP = "Cannot perform action, player is not in a group.";
constexpr const char* NOT_GROUP_LEADER = "Cannot perform action, player is not group leader.";
constexpr const char* NO_PLAYER_GIVEN = "Neither the player's id nor the player's name are specified.";
constexpr const char* OTHER_GROUP = "Received a notification for a group we are not in.";

// True means that the actor took the request, not that the server agreed to it. Without an actor
// the result is false.
bool Send(const google::protobuf::Message& request)
{
    CActorGameCenter* pActor = GetActorGameCenter();
    return pActor && pActor->SendRequest(request);
}

// Labels whose text names the player of the error's first string argument.
bool NamesPlayer(const std::string& strLabel)
{
    // These are the server's labels in their original case, compared exactly; ServerExceptionLabel
    // changes the case only for the text lookup.
    static const char* const s_aszLabels[] = {"GroupPlayerDoesNotExist",   "GroupPlayerNotConnected",
                                              "GroupPlayerAlreadyInGroup", "GroupSelfIgnoredByPlayer",
                                              "GroupPlayerAlreadyInvited", "GroupPlayerInvitedInSameGroup",
                                              "GroupPlayerNotInGroup"};
    return std::find(std::begin(s_aszLabels), std::end(s_aszLabels), strLabel) != std::end(s_aszLabels);
}

// Labels whose text takes no parameter. A label belongs in this list or in that of NamesPlayer,
// and HandleGroupError asks this one first.
bool IsPlainGroupLabel(const std::string& strLabel)
{
    static const char* const s_aszLabels[] = {"GroupNotWithOneSelf",
                                              "GroupDataRequired",
                                              "GroupSelfNotLeader",
                                              "GroupSelfNotInGroup",
                                              "GroupDoesNotExist",
                                              "GroupInvitationInvalidAnswer",
                                              "GroupIsFull",
                                              "GroupSelfInvited",
                                              "GroupSelfNotInSpecifiedGroup",
                                              "GroupInvitationDoesNotExist"};
    return std::find(std::begin(s_aszLabels), std::end(s_aszLabels), strLabel) != std::end(s_aszLabels);
}
} // namespace

// The manager is created here and used without null checks by the other methods.
PlayersGroupInfo::PlayersGroupInfo() : m_pGroupInvitationsManager(std::make_unique<CInvitationsManager>()) {}

// Takes a copy of the account's id and name, so it must be called again when the account changes.
void PlayersGroupInfo::SetLocalPlayer()
{
    const auto& oAccount = DataInfoManager::GetInstance()->GetAccount();
    m_uiLocalPlayerId = oAccount.id();
    m_strLocalPlayerName = oAccount.name();
}

// Forgets the player as well as the group, while ResetGroup alone keeps the identity for the next
// group.
void PlayersGroupInfo::Clear()
{
    m_uiLocalPlayerId = 0;
    m_strLocalPlayerName.clear();
    ResetGroup();
}

// Returns to the state of a player without a group. Invitations still waiting are dropped too, and
// no answer is sent for them.
void PlayersGroupInfo::ResetGroup()
{
    m_bInGroup = false;
    m_bGroupLeader = false;
    m_bInvitedInGroup = false;
    m_strGroupLabel.clear();
    m_strLeaderName.clear();
    m_uiLeaderId = 0;
    m_vMembers.clear();
    m_mapInvitedPlayers.clear();
    m_iPendingInvitations = 0;
    m_pGroupInvitationsManager->ClearInvitations();
    m_pGroupInvitationsManager->ClearExpiredInvitations();
}

bool PlayersGroupInfo::IsGroupFull() const
{
    // Pending invitations hold a place, so that the leader cannot invite more players than could
    // join: 3 members and 2 pending invitations count as 5.
    return static_cast<int>(m_vMembers.size()) + m_iPendingInvitations >= MAX_PLAYERS;
}

// Hands out a copy, which stays valid when the list changes later. If the id is not found, oOut is
// left untouched.
bool PlayersGroupInfo::FindMember(std::uint32_t uiId, GroupPlayerData& oOut) const
{
    const auto it = std::find_if(m_vMembers.begin(), m_vMembers.end(),
                                 [uiId](const GroupPlayerData& oMember) { return oMember.user_id() == uiId; });
    if (it == m_vMembers.end())
    {
        return false;
    }
    oOut.CopyFrom(*it);
    return true;
}

// Follows the rules of FindMember, on the players who have been invited but are not yet members.
bool PlayersGroupInfo::FindInvitedPlayer(std::uint32_t uiId, GroupPlayerData& oOut) const
{
    const auto it = m_mapInvitedPlayers.find(uiId);
    if (it == m_mapInvitedPlayers.end())
    {
        return false;
    }
    oOut.CopyFrom(it->second);
    return true;
}

bool PlayersGroupInfo::GetPlayerName(std::uint32_t uiId, std::string& strOut) const
{
    // Cleared first, so a caller that ignores the result gets an empty name rather than an old
    // one.
    strOut.clear();
    GroupPlayerData oPlayer;
    // Members come first; an invited player's entry is used only when no member has the id.
    if (!FindMember(uiId, oPlayer) && !FindInvitedPlayer(uiId, oPlayer))
    {
        return false;
    }
    strOut = oPlayer.user_name();
    return true;
}

// An unknown id trips the assertion and otherwise changes nothing. The order of the remaining
// members is kept.
void PlayersGroupInfo::RemoveMember(std::uint32_t uiId)
{
    const auto it = std::find_if(m_vMembers.begin(), m_vMembers.end(),
                                 [uiId](const GroupPlayerData& oMember) { return oMember.user_id() == uiId; });
    const bool bFound = it != m_vMembers.end();
    SDK_ASSERT(bFound, "Did not found the player to remove.");
    if (bFound)
    {
        m_vMembers.erase(it);
    }
}

// A member already listed is updated in place: the server may send a
// member twice (group data again, a join after the data).
void PlayersGroupInfo::AddMember(const GroupPlayerData& oMember)
{
    const auto it =
        std::find_if(m_vMembers.begin(), m_vMembers.end(),
                     [&](const GroupPlayerData& oListed) { return oListed.user_id() == oMember.user_id(); });
    if (it != m_vMembers.end())
    {
        // CopyFrom replaces the whole entry, so fields missing from the new message do not survive
        // from the old one.
        it->CopyFrom(oMember);
        return;
    }
    m_vMembers.push_back(oMember);
}

// Answers and refusals may outnumber the invitations we counted (sent from
// another session, or counted before a reconnection): never below zero.
void PlayersGroupInfo::DecreasePendingInvitations()
{
    m_iPendingInvitations = std::max(0, m_iPendingInvitations - 1);
}

// Either an id or a name is enough. When both are missing the player gets a chat line, and callers
// stop before sending.
bool PlayersGroupInfo::CheckPlayerGiven(std::uint32_t uiPlayerId, const std::string& strPlayerName)
{
    const bool bGiven = uiPlayerId != SK_PLAYERS_GROUP_UNDEFINED_PLAYER_ID || !strPlayerName.empty();
    SDK_ASSERT_TEXT(bGiven, "SK_PLAYERS_GROUP_UNDEFINED_PLAYER_ID != uiPlayerId || !String::IsEmpty(strPlayerName)",
                    NO_PLAYER_GIVEN);
    if (!bGiven)
    {
        ReportGroupError("GroupDataRequired");
    }
    return bGiven;
}

// TRequest can be any request with user_id and user_name. Values that were not given stay unset in
// the message instead of being sent as an undefined id or an empty name.
template <class TRequest>
bool PlayersGroupInfo::SendPlayerRequest(std::uint32_t uiPlayerId, const std::string& strPlayerName)
{
    TRequest request;
    if (uiPlayerId != SK_PLAYERS_GROUP_UNDEFINED_PLAYER_ID)
    {
        request.set_user_id(uiPlayerId);
    }
    if (!strPlayerName.empty())
    {
        request.set_user_name(strPlayerName);
    }
    return Send(request);
}

// A player in no group may invite too; the server's creation notification then makes that player
// the leader. The checks run in order and the first that fails reports its own label, so a member
// who is not the leader hears about that and not about a full group.
bool PlayersGroupInfo::InvitePlayer(std::uint32_t uiPlayerId, const std::string& strPlayerName)
{
    if (IsPlayerInGroup() && !IsPlayerGroupLeader())
    {
        SDK_ASSERT_TEXT(false, "!IsPlayerInGroup() || IsPlayerGroupLeader()", NOT_LEADER_OF_GROUP);
        ReportGroupError("GroupSelfNotLeader");
        return false;
    }
    if (IsGroupFull())
    {
        SDK_ASSERT_TEXT(false, "!IsGroupFull()", "The group is full.");
        ReportGroupError("GroupIsFull");
        return false;
    }
    if (!CheckPlayerGiven(uiPlayerId, strPlayerName))
    {
        return false;
    }
    // Counted only once it is on its way: an invitation that never left gets
    // no answer that would take it off the count again.
    if (!SendPlayerRequest<Group::RequestGroupInvitationToJoin>(uiPlayerId, strPlayerName))
    {
        return false;
    }
    // Taken off again by an error response or by the invited player's answer.
    ++m_iPendingInvitations;
    return true;
}

// Shared guard for the actions reserved to the leader. Membership is tested first so that a player
// without a group gets the more fitting message.
bool PlayersGroupInfo::CheckLeaderAction(const char* szLabelIfNotInGroup)
{
    if (!IsPlayerInGroup())
    {
        SDK_ASSERT_TEXT(false, "IsPlayerInGroup()", NOT_IN_GROUP);
        if (szLabelIfNotInGroup)
        {
            ReportGroupError(szLabelIfNotInGroup);
        }
        return false;
    }
    if (!IsPlayerGroupLeader())
    {
        SDK_ASSERT_TEXT(false, "IsPlayerGroupLeader()", NOT_GROUP_LEADER);
        // Despite its name the parameter also decides here: a null label keeps both refusals out
        // of the chat, and the assertions remain.
        if (szLabelIfNotInGroup)
        {
            ReportGroupError("GroupSelfNotLeader");
        }
        return false;
    }
    return true;
}

// The member stays listed until OnPlayerExpelled receives the server's notification.
bool PlayersGroupInfo::ExpelPlayer(std::uint32_t uiPlayerId, const std::string& strPlayerName)
{
    if (!CheckLeaderAction("GroupSelfNotInGroup") || !CheckPlayerGiven(uiPlayerId, strPlayerName))
    {
        return false;
    }
    return SendPlayerRequest<Group::RequestGroupExpelPlayer>(uiPlayerId, strPlayerName);
}

// Leadership does not move here but in OnDesignateNewLeaderResponse and OnNewLeader.
bool PlayersGroupInfo::DesignateNewLeader(std::uint32_t uiPlayerId, const std::string& strPlayerName)
{
    if (!CheckLeaderAction("GroupSelfNotInGroup") || !CheckPlayerGiven(uiPlayerId, strPlayerName))
    {
        return false;
    }
    return SendPlayerRequest<Group::RequestGroupDesignateNewGroupLeader>(uiPlayerId, strPlayerName);
}

// The group data stay in place until OnLeaveResponse confirms, so a refused request loses nothing.
// Being in no group gives no chat line here.
bool PlayersGroupInfo::LeaveGroup()
{
    if (!IsPlayerInGroup())
    {
        SDK_ASSERT_TEXT(false, "IsPlayerInGroup()", NOT_IN_GROUP);
        return false;
    }
    return Send(Group::RequestGroupLeave());
}

bool PlayersGroupInfo::NotifyGroupGameCreated()
{
    // The null label makes a refusal silent for the player; the caller only sees false.
    if (!CheckLeaderAction(nullptr))
    {
        return false;
    }
    return Send(Group::RequestGroupGameCreated());
}

// Used for the player's own answers and for declining expired invitations.
void PlayersGroupInfo::SendInvitationAnswer(const std::string& strGroupLabel, bool bAccept)
{
    Group::RequestGroupInvitationToJoinAnswer request;
    request.set_group_label(strGroupLabel);
    request.set_answer(bAccept ? Group::ACCEPT : Group::DECLINE);
    Send(request);
}

void PlayersGroupInfo::AnswerGroupInvitation(const std::string& strGroupLabel, bool bAccept)
{
    // Sent before the removal, so strGroupLabel may even refer to the label stored in the
    // invitation itself.
    SendInvitationAnswer(strGroupLabel, bAccept);
    // This refers to the live list, so the loop must end once an entry is removed. If several
    // invitations carry the label, the oldest one goes.
    const auto& vInvitations = m_pGroupInvitationsManager->GetReceivedInvitations();
    for (std::size_t i = 0; i < vInvitations.size(); ++i)
    {
        if (vInvitations[i]->m_strGroupLabel == strGroupLabel)
        {
            m_pGroupInvitationsManager->RemoveInvitation(i);
            break;
        }
    }
}

// Ages the invitations, declines those that have just expired and tells the GUI. The expired list
// is not emptied here, so the message is repeated on each call until the receiver clears it.
// Remembering which entries had expired before keeps a repeated call from declining them again.
void PlayersGroupInfo::UpdateInvitations(const std::int32_t& iMilliseconds)
{
    // Only those that expire now are declined, once: the ones still waiting
    // keep their place even when they carry the same group label.
    std::set<const CGroupJoinInvitation*> setWasExpired;
    for (const auto& pInvitation : m_pGroupInvitationsManager->GetExpiredInvitations())
    {
        setWasExpired.insert(pInvitation.get());
    }
    m_pGroupInvitationsManager->Update(iMilliseconds);
    const auto& vExpired = m_pGroupInvitationsManager->GetExpiredInvitations();
    if (vExpired.empty())
    {
        return;
    }
    for (const auto& pInvitation : vExpired)
    {
        // The remembered pointers are only compared, never dereferenced, because Update may have
        // destroyed some of them to make room. If A had expired before and B expires now, only B
        // is declined.
        if (setWasExpired.count(pInvitation.get()) == 0)
        {
            SendInvitationAnswer(pInvitation->m_strGroupLabel, false);
        }
    }
    CStateMsgGuiGameCenterGroupInvitationsToJoinExpired message;
    if (const CGameCenterHost* pHost = GetGameCenterHost())
    {
        if (Sdk::CActor* pGui = pHost->GetGuiActor())
        {
            pGui->SendMessage(&message, false);
        }
    }
}

void PlayersGroupInfo::OnInvitationToJoinResponse(const GC::EventGroupInvitationToJoin& event)
{
    if (event.HasError())
    {
        // Gives back the place that InvitePlayer reserved when it sent the request.
        DecreasePendingInvitations();
        HandleGroupError(event.GetError());
        return;
    }
    const auto& response = event.GetData();
    GroupPlayerData oPlayer;
    oPlayer.set_user_id(response.user_id());
    oPlayer.set_user_name(response.user_name());
    // The place stays reserved after a success, until the answer arrives. emplace keeps an entry
    // that is already there, as OnPlayerInvited may have added the same player.
    m_mapInvitedPlayers.emplace(response.user_id(), oPlayer);
}

void PlayersGroupInfo::OnInvitationToJoinAnswerResponse(const GC::EventGroupInvitationToJoinAnswer& event)
{
    // The invitation is settled for the flag whether or not the server accepted the answer, so it
    // is cleared before the error check.
    m_bInvitedInGroup = false;
    if (event.HasError())
    {
        HandleGroupError(event.GetError());
    }
}

// Only a confirmed departure clears the group; after an error the player is still a member.
void PlayersGroupInfo::OnLeaveResponse(const GC::CGameCenterEvent& event)
{
    if (event.HasError())
    {
        HandleGroupError(event.GetError());
        return;
    }
    ResetGroup();
}

// A success needs no work here, since the member is removed by the notification handled in
// OnPlayerExpelled.
void PlayersGroupInfo::OnExpelPlayerResponse(const GC::EventGroupExpelPlayer& event)
{
    if (event.HasError())
    {
        HandleGroupError(event.GetError());
    }
}

void PlayersGroupInfo::OnDesignateNewLeaderResponse(const GC::EventGroupDesignateNewGroupLeader& event)
{
    if (event.HasError())
    {
        HandleGroupError(event.GetError());
        return;
    }
    // The local player gives up the lead on any successful response, even one that does not name
    // the successor fully.
    m_bGroupLeader = false;
    const auto& response = event.GetData();
    SDK_ASSERT_TEXT(response.has_user_id(), "response.has_user_id()",
                    "Received response for designating a new leader but leader id is missing.");
    SDK_ASSERT_TEXT(response.has_user_name(), "response.has_user_name()",
                    "Received response for designating a new leader but leader name is missing.");
    // Id and name are replaced together, so they cannot come to describe two different players.
    if (response.has_user_id() && response.has_user_name())
    {
        m_uiLeaderId = response.user_id();
        m_strLeaderName = response.user_name();
    }
}

// Compares with the stored label, which is empty outside a group. A mismatch also trips the
// assertion, so call it only where another label is unexpected.
bool PlayersGroupInfo::IsOwnGroup(const std::string& strLabel) const
{
    const bool bSameGroupLabel = strLabel == m_strGroupLabel;
    SDK_ASSERT(bSameGroupLabel, OTHER_GROUP);
    return bSameGroupLabel;
}

// Accepts a new group only if it is complete and holds the local player as leader and sole member.
// Nothing is changed before all checks have passed.
void PlayersGroupInfo::OnGroupCreation(const GC::EventNotificationGroupCreation& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    if (!notification.has_data())
    {
        SDK_ASSERT_TEXT(false, "false", "Received a notification to create group but there are no data.");
        return;
    }
    const Group::PlayersGroupData& oData = notification.data();
    const bool bComplete = oData.has_group_label() && oData.has_leader_id() && oData.lst_members_size() == 1;
    SDK_ASSERT_TEXT(oData.has_group_label(), "false",
                    "Received notification to create group but there is no group label.");
    SDK_ASSERT_TEXT(oData.has_leader_id(), "false", "Received notification to create group but there is no leader.");
    SDK_ASSERT_TEXT(oData.lst_members_size() == 1, "false",
                    "Received notification to create group but there is less or more than one member.");
    if (!bComplete)
    {
        return;
    }
    const std::uint32_t uiPlayerId = m_uiLocalPlayerId;
    const std::uint32_t uiLeaderId = oData.leader_id();
    const std::uint32_t uiMemberId = oData.lst_members(0).user_id();
    SDK_ASSERT(uiPlayerId == uiLeaderId, "User is not the leader of the group.");
    SDK_ASSERT(uiLeaderId == uiMemberId, "Group leader is not the member.");
    // All three ids must be equal: with local player 7, leader 7 and member 7 pass, while leader 8
    // is refused.
    if (uiPlayerId != uiLeaderId || uiLeaderId != uiMemberId)
    {
        return;
    }
    m_bInGroup = true;
    m_bGroupLeader = true;
    m_bInvitedInGroup = false;
    m_strGroupLabel = oData.group_label();
    AddMember(oData.lst_members(0));
    m_uiLeaderId = uiLeaderId;
    // Equal ids mean that the leader is the local player, whose name is already known.
    m_strLeaderName = m_strLocalPlayerName;
}

void PlayersGroupInfo::OnGroupDestruction(const GC::EventNotificationGroupDestruction& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT(notification.has_group_label(), "Received a notification but group label is missing.");
    if (!notification.has_group_label())
    {
        return;
    }
    // The empty label is tested first, which avoids the assertion in IsOwnGroup when no group is
    // known. The reset then still clears what is left, such as waiting invitations.
    if (m_strGroupLabel.empty() || IsOwnGroup(notification.group_label()))
    {
        ResetGroup();
    }
}

// Stores an invitation only if sender id, sender name and group label are all present; the label
// is needed later to answer it.
void PlayersGroupInfo::OnInvitationToJoin(const GC::EventNotificationGroupInvitationToJoin& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT(notification.has_sender_user_id(), "Received an invitation to join a group but sender id is missing.");
    SDK_ASSERT(notification.has_sender_user_name(),
               "Received an invitation to join a group but sender name is missing.");
    SDK_ASSERT(notification.has_group_label(), "Received an invitation to join a group but group label is missing.");
    if (!notification.has_sender_user_id() || !notification.has_sender_user_name() || !notification.has_group_label())
    {
        return;
    }
    auto pInvitation = std::make_unique<CGroupJoinInvitation>();
    pInvitation->m_uiSenderId = notification.sender_user_id();
    pInvitation->m_strSenderName = notification.sender_user_name();
    const auto& oAccount = DataInfoManager::GetInstance()->GetAccount();
    pInvitation->m_uiReceiverId = oAccount.id();
    pInvitation->m_strReceiverName = oAccount.name();
    pInvitation->m_strGroupLabel = notification.group_label();
    // Ownership goes to the manager, which may drop its oldest waiting invitation to take this
    // one.
    m_pGroupInvitationsManager->AddInvitation(std::move(pInvitation));
    m_bInvitedInGroup = true;
}

void PlayersGroupInfo::OnInvitationToJoinAnswer(const GC::EventNotificationGroupInvitationToJoinAnswer& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    // The local player's own answer says nothing about invitations sent from here, so it must not
    // lower the count.
    if (notification.invited_user_id() == m_uiLocalPlayerId)
    {
        return;
    }
    // Both answers free the reserved place. On acceptance the member takes it: 3 members and 1
    // pending become 4 members and 0 pending, so the total that IsGroupFull checks stays the same.
    DecreasePendingInvitations();
    if (notification.answer() == Group::ACCEPT)
    {
        AddMember(notification.data());
    }
    m_mapInvitedPlayers.erase(notification.invited_user_id());
}

// Merges the server's data into the group. Listed members are added or updated, but members absent
// from the message are not removed.
void PlayersGroupInfo::OnGroupData(const GC::EventNotificationGroupData& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    if (!notification.has_data())
    {
        SDK_ASSERT_TEXT(false, "false", "Received data on a group, but there is no data.");
        return;
    }
    const Group::PlayersGroupData& oData = notification.data();
    SDK_ASSERT_TEXT(oData.has_group_label(), "groupData.has_group_label()",
                    "Received data on a group but identifier is missing.");
    SDK_ASSERT_TEXT(oData.has_leader_id(), "groupData.has_leader_id()",
                    "Received data on a group but leader information is missing.");
    if (!oData.has_group_label() || !oData.has_leader_id())
    {
        return;
    }
    m_strGroupLabel = oData.group_label();
    m_uiLeaderId = oData.leader_id();
    m_bGroupLeader = m_uiLeaderId == m_uiLocalPlayerId;
    for (const GroupPlayerData& oMember : oData.lst_members())
    {
        if (oMember.user_id() == m_uiLeaderId)
        {
            m_strLeaderName = oMember.user_name();
        }
        // Only finding the local player in the list marks membership; the group label and leader
        // above are stored either way.
        if (oMember.user_id() == m_uiLocalPlayerId)
        {
            m_bInGroup = true;
            m_bInvitedInGroup = false;
        }
        AddMember(oMember);
    }
}

// Records who was invited without raising the pending count, which InvitePlayer raises for
// requests sent from this client.
void PlayersGroupInfo::OnPlayerInvited(const GC::EventNotificationGroupPlayerInvited& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT(notification.has_group_label(), "Received notification is missing group label.");
    SDK_ASSERT(notification.has_invited_user_id(), "Received notification is missing user id.");
    SDK_ASSERT(notification.has_invited_user_name(), "Received notification is missing user name.");
    if (!notification.has_group_label() || !notification.has_invited_user_id() || !notification.has_invited_user_name())
    {
        return;
    }
    GroupPlayerData oPlayer;
    oPlayer.set_user_id(notification.invited_user_id());
    oPlayer.set_user_name(notification.invited_user_name());
    m_mapInvitedPlayers.emplace(notification.invited_user_id(), oPlayer);
}

// Common path for members who left and members who were expelled; both notifications offer
// group_label and user_id.
template <class TNotification> void PlayersGroupInfo::OnMemberGone(const TNotification& notification)
{
    SDK_ASSERT_TEXT(notification.has_group_label() && notification.has_user_id(),
                    "notification.has_group_label() && notification.has_user_id()",
                    "Received notification but data is missing.");
    // Presence is tested before the label is compared, so an incomplete message does not reach the
    // second assertion.
    if (!notification.has_group_label() || !notification.has_user_id() || !IsOwnGroup(notification.group_label()))
    {
        return;
    }
    // If the local player is the one who is gone, the whole group is forgotten, not just one
    // entry.
    if (notification.user_id() == m_uiLocalPlayerId)
    {
        ResetGroup();
        return;
    }
    RemoveMember(notification.user_id());
}

void PlayersGroupInfo::OnPlayerLeft(const GC::EventNotificationGroupPlayerLeft& event)
{
    if (!event.HasError())
    {
        OnMemberGone(event.GetData());
    }
}

void PlayersGroupInfo::OnPlayerExpelled(const GC::EventNotificationGroupExpelledPlayer& event)
{
    if (!event.HasError())
    {
        OnMemberGone(event.GetData());
    }
}

void PlayersGroupInfo::OnNewLeader(const GC::EventNotificationGroupNewLeader& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    const bool bComplete = notification.has_group_label() && notification.has_user_id() && notification.has_user_name();
    SDK_ASSERT_TEXT(bComplete,
                    "notification.has_group_label() && notification.has_user_id() && notification.has_user_name()",
                    "Received notification but data is missing.");
    if (!bComplete || !IsOwnGroup(notification.group_label()))
    {
        return;
    }
    // Set from the id in both directions, so this gives the lead to the local player as well as
    // taking it away.
    m_bGroupLeader = notification.user_id() == m_uiLocalPlayerId;
    m_uiLeaderId = notification.user_id();
    m_strLeaderName = notification.user_name();
}

void PlayersGroupInfo::OnNewPlayerJoined(const GC::EventNotificationGroupNewPlayerJoined& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    if (!notification.has_data())
    {
        SDK_ASSERT_TEXT(false, "false", "Received notification of new member, but there is no data.");
        return;
    }
    // The local player's own entry comes with OnGroupData, which also sets the membership flag.
    if (notification.data().user_id() == m_uiLocalPlayerId)
    {
        return;
    }
    AddMember(notification.data());
    // The player moves from invited to member; erasing an id that was never invited does nothing.
    m_mapInvitedPlayers.erase(notification.data().user_id());
}

void PlayersGroupInfo::OnHeroChanged(const GC::EventNotificationGroupHeroChanged& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT(notification.has_group_player_data(), "Received notification of a hero change but there is no data.");
    if (!notification.has_group_player_data())
    {
        return;
    }
    const GroupPlayerData& oData = notification.group_player_data();
    const auto it = std::find_if(m_vMembers.begin(), m_vMembers.end(),
                                 [&](const GroupPlayerData& oMember) { return oMember.user_id() == oData.user_id(); });
    const bool bFound = it != m_vMembers.end();
    SDK_ASSERT(bFound, "Failed to retrieve player in list of members.");
    if (bFound)
    {
        // Only the hero fields are copied, so the listed id and name stay as they are even if the
        // message lacks them.
        it->set_hero_id(oData.hero_id());
        it->set_hero_name(oData.hero_name());
        it->set_hero_class(oData.hero_class());
    }
}

void PlayersGroupInfo::OnGroupGameCreation(const GC::EventNotificationGroupGameCreation& event)
{
    if (event.HasError())
    {
        return;
    }
    const auto& notification = event.GetData();
    SDK_ASSERT_TEXT(notification.has_group_label(), "false",
                    "Received notification of a game creation by the group leader, but group label is missing.");
    SDK_ASSERT_TEXT(notification.has_game_data(), "false",
                    "Received notification of a game creation by the group leader, but game data are missing.");
    // The label check keeps a game of another group from replacing the current one.
    if (!notification.has_group_label() || !notification.has_game_data() || !IsOwnGroup(notification.group_label()))
    {
        return;
    }
    SDK_ASSERT(notification.game_data().has_id(),
               "Received notification of a game creation by the group leader, but game id is missing.");
    // A game without an id is not stored, and the current game stays unchanged.
    if (notification.game_data().has_id())
    {
        DataInfoManager::GetInstance()->SetCurrentGame(notification.game_data());
    }
}

// Way out to the chat for both server errors and local refusals; an empty text posts nothing.
void PlayersGroupInfo::PostErrorLine(const std::string& strText)
{
    if (!strText.empty())
    {
        DataInfoManager::GetInstance()->GetChatMessagesInfo()->PostSystemMessage(strText, GC::Messaging::INFORMATION,
                                                                                 GC::Messaging::NO_INFORMATION);
    }
}

// Chooses the chat text for a server error. "GroupIsFull" is looked up as it is,
// "GroupPlayerNotInGroup" gets the name from strarg1 in place of PLAYERNAME, and a label in
// neither list is shown raw.
void PlayersGroupInfo::HandleGroupError(const GC::GameCenterError& oError)
{
    if (oError.label.empty())
    {
        return;
    }
    std::string strText = oError.label;
    if (IsPlainGroupLabel(oError.label))
    {
        strText = GetLocalisedText(ServerExceptionLabel(oError.label));
    }
    else if (NamesPlayer(oError.label))
    {
        strText = GetFormattedLocalisedText(ServerExceptionLabel(oError.label), {{"PLAYERNAME", oError.strarg1}});
    }
    PostErrorLine(strText);
}

// For refusals found locally, with the same texts the server's errors use. It passes no
// parameters, so the label should be one that IsPlainGroupLabel knows.
void PlayersGroupInfo::ReportGroupError(const std::string& strLabel)
{
    PostErrorLine(GetLocalisedText(ServerExceptionLabel(strLabel)));
}
} // namespace Thalk
