#pragma once

#include "Sdk/App/StateMachine/StateMsg.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
// An invitation received from another player, with the time it has waited.
class CBaseInvitation
{
public:
    explicit CBaseInvitation(std::int32_t iLifeTime) : m_iLifeTime(iLifeTime) {}
    virtual ~CBaseInvitation() = default;

    virtual void AddElapsedTime(const std::int32_t& iMilliseconds);

    std::uint32_t m_uiSenderId = 0;
    std::string m_strSenderName;
    std::uint32_t m_uiReceiverId = 0;
    std::string m_strReceiverName;
    // Seconds.
    std::int32_t m_iLifeTime;
    // Milliseconds.
    std::uint32_t m_uiAge = 0;
};

// An invitation into a players group.
class CGroupJoinInvitation : public CBaseInvitation
{
public:
    static constexpr std::int32_t LIFE_TIME = 20;

    CGroupJoinInvitation() : CBaseInvitation(LIFE_TIME) {}

    std::string m_strGroupLabel;
};

// The invitations waiting for an answer and those whose time ran out.
class CInvitationsManager
{
public:
    using InvitationList = std::vector<std::unique_ptr<CGroupJoinInvitation>>;

    virtual ~CInvitationsManager() = default;

    bool AddInvitation(std::unique_ptr<CGroupJoinInvitation> pInvitation);
    bool RemoveInvitation(std::size_t uiIndex);
    // Ages the waiting invitations and moves the expired ones aside.
    void Update(const std::int32_t& iMilliseconds);
    void ClearInvitations() { m_vpReceivedInvitations.clear(); }
    void ClearExpiredInvitations() { m_vpExpiredReceivedInvitations.clear(); }

    const InvitationList& GetReceivedInvitations() const { return m_vpReceivedInvitations; }
    const InvitationList& GetExpiredInvitations() const { return m_vpExpiredReceivedInvitations; }

private:
    InvitationList m_vpReceivedInvitations;
    InvitationList m_vpExpiredReceivedInvitations;
};

// Tells the GUI that received invitations expired; the receiver takes them
// off the panel and must empty the expired list.
class CStateMsgGuiGameCenterGroupInvitationsToJoinExpired : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgGuiGameCenterGroupInvitationsToJoinExpired, Sdk::CStateMsg)
};
} // namespace Thalk
