/*
 * Holds the group's state in plain fields that the inline getters return as they stand, with no
 * lookup or recalculation. Screens start an action through methods that take both an account id
 * and a name, and the ById and ByName forms funnel into those. Game center events come back
 * through the On handlers, one event type for each handler. Role flags, leader, member list and
 * invitation data are stored separately, so code that changes one has to bring the related ones
 * along.
 */
#pragma once

#include "Thalk/DataInfo/Invitations.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
// Account id that stands for "no id given".
inline constexpr std::uint32_t SK_PLAYERS_GROUP_UNDEFINED_PLAYER_ID = 0;

// The client's mirror of the user's players group, and the place from which
// the screens act on it. Actions check the user's role locally and send a
// request; the state changes with the answers and the notifications.
class PlayersGroupInfo
{
public:
    using GroupPlayerData = GC::PlayersGroupManagement::GroupPlayerData;

    // The limit covers members plus unanswered invitations: six members with four invitations
    // pending already make ten.
    static constexpr int MAX_PLAYERS = 10;

    PlayersGroupInfo();

    void SetLocalPlayer();
    void Clear();
    void ResetGroup();

    // These flags are not worked out on demand. IsPlayerGroupLeader, for one, does not compare the
    // leader id with the local id, so a change of leader must update the flag as well as the id
    // and the name.
    bool IsPlayerInGroup() const { return m_bInGroup; }
    bool IsPlayerGroupLeader() const { return m_bGroupLeader; }
    bool IsPlayerInvitedInGroup() const { return m_bInvitedInGroup; }
    // Members and invitations still unanswered fill the group.
    bool IsGroupFull() const;
    int GetMaxPlayers() const { return MAX_PLAYERS; }
    bool FindMember(std::uint32_t uiId, GroupPlayerData& oOut) const;
    bool FindInvitedPlayer(std::uint32_t uiId, GroupPlayerData& oOut) const;
    bool GetPlayerName(std::uint32_t uiId, std::string& strOut) const;
    void RemoveMember(std::uint32_t uiId);

    std::uint32_t GetLocalPlayerId() const { return m_uiLocalPlayerId; }
    const std::string& GetLocalPlayerName() const { return m_strLocalPlayerName; }
    const std::string& GetGroupLabel() const { return m_strGroupLabel; }
    std::uint32_t GetLeaderId() const { return m_uiLeaderId; }
    const std::string& GetLeaderName() const { return m_strLeaderName; }
    // Hands out the live vector. Adding or removing a member can invalidate iterators and
    // references into it, so a loop that may change the group should run over a copy.
    const std::vector<GroupPlayerData>& GetMembers() const { return m_vMembers; }
    // Returns the separate counter, not the size of the invited players map.
    int GetPendingInvitations() const { return m_iPendingInvitations; }
    const std::map<std::uint32_t, GroupPlayerData>& GetInvitedPlayers() const { return m_mapInvitedPlayers; }
    // Ownership stays with this object; callers must not delete the pointer or keep it longer than
    // this object lives.
    CInvitationsManager* GetInvitationsManager() const { return m_pGroupInvitationsManager.get(); }

    // Either argument may be missing: InvitePlayerById passes an empty name, and
    // InvitePlayerByName passes the undefined id 0.
    bool InvitePlayer(std::uint32_t uiPlayerId, const std::string& strPlayerName);
    bool InvitePlayerById(std::uint32_t uiPlayerId) { return InvitePlayer(uiPlayerId, std::string()); }
    bool InvitePlayerByName(const std::string& strName)
    {
        return InvitePlayer(SK_PLAYERS_GROUP_UNDEFINED_PLAYER_ID, strName);
    }
    bool ExpelPlayer(std::uint32_t uiPlayerId, const std::string& strPlayerName);
    bool ExpelPlayerById(std::uint32_t uiPlayerId) { return ExpelPlayer(uiPlayerId, std::string()); }
    bool DesignateNewLeader(std::uint32_t uiPlayerId, const std::string& strPlayerName);
    bool DesignateNewLeaderById(std::uint32_t uiPlayerId) { return DesignateNewLeader(uiPlayerId, std::string()); }
    bool LeaveGroup();
    bool NotifyGroupGameCreated();
    // Returns nothing, unlike the other actions, so the caller cannot learn from the call itself
    // whether an answer went out.
    void AnswerGroupInvitation(const std::string& strGroupLabel, bool bAccept);
    // Ages the received invitations; declines the expired ones and tells the GUI.
    void UpdateInvitations(const std::int32_t& iMilliseconds);

    // Handlers ending in Response take the answer to a request of this client; the others take the
    // EventNotification types.
    void OnInvitationToJoinResponse(const GC::EventGroupInvitationToJoin& event);
    void OnInvitationToJoinAnswerResponse(const GC::EventGroupInvitationToJoinAnswer& event);
    // Takes the base event type, so fields of a more specific event are not reachable here without
    // a cast.
    void OnLeaveResponse(const GC::CGameCenterEvent& event);
    void OnExpelPlayerResponse(const GC::EventGroupExpelPlayer& event);
    void OnDesignateNewLeaderResponse(const GC::EventGroupDesignateNewGroupLeader& event);
    void OnGroupCreation(const GC::EventNotificationGroupCreation& event);
    void OnGroupDestruction(const GC::EventNotificationGroupDestruction& event);
    void OnInvitationToJoin(const GC::EventNotificationGroupInvitationToJoin& event);
    void OnInvitationToJoinAnswer(const GC::EventNotificationGroupInvitationToJoinAnswer& event);
    void OnGroupData(const GC::EventNotificationGroupData& event);
    void OnPlayerInvited(const GC::EventNotificationGroupPlayerInvited& event);
    void OnPlayerLeft(const GC::EventNotificationGroupPlayerLeft& event);
    void OnPlayerExpelled(const GC::EventNotificationGroupExpelledPlayer& event);
    void OnNewLeader(const GC::EventNotificationGroupNewLeader& event);
    void OnNewPlayerJoined(const GC::EventNotificationGroupNewPlayerJoined& event);
    void OnHeroChanged(const GC::EventNotificationGroupHeroChanged& event);
    void OnGroupGameCreation(const GC::EventNotificationGroupGameCreation& event);

    void HandleGroupError(const GC::GameCenterError& oError);
    void ReportGroupError(const std::string& strLabel);

private:
    bool IsOwnGroup(const std::string& strLabel) const;
    bool CheckLeaderAction(const char* szLabelIfNotInGroup);
    bool CheckPlayerGiven(std::uint32_t uiPlayerId, const std::string& strPlayerName);
    void AddMember(const GroupPlayerData& oMember);
    void DecreasePendingInvitations();
    void PostErrorLine(const std::string& strText);
    void SendInvitationAnswer(const std::string& strGroupLabel, bool bAccept);
    // Both templates are only declared here, so they can be instantiated only where their
    // definitions are visible.
    template <class TRequest> bool SendPlayerRequest(std::uint32_t uiPlayerId, const std::string& strPlayerName);
    template <class TNotification> void OnMemberGone(const TNotification& notification);

    // Starts at 0, the same value as the undefined player id, so it names no account until one is
    // set.
    std::uint32_t m_uiLocalPlayerId = 0;
    std::string m_strLocalPlayerName;
    bool m_bInGroup = false;
    bool m_bGroupLeader = false;
    bool m_bInvitedInGroup = false;
    std::string m_strGroupLabel;
    std::uint32_t m_uiLeaderId = 0;
    std::string m_strLeaderName;
    std::vector<GroupPlayerData> m_vMembers;
    int m_iPendingInvitations = 0;
    // Keyed by account id, so one id has at most one entry.
    std::map<std::uint32_t, GroupPlayerData> m_mapInvitedPlayers;
    // The unique_ptr makes the class non-copyable; pass it by reference or pointer.
    std::unique_ptr<CInvitationsManager> m_pGroupInvitationsManager;
};
} // namespace Thalk
