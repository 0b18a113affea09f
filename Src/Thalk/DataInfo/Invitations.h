#pragma once

#include "GC2Client/DroppedLines.h"
#include "Sdk/App/StateMachine/StateMsg.h"

#include <cstddef>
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

// The invitations waiting for an answer and those whose time ran out. Each
// list keeps the newest MAX_INVITATIONS only, so that a server streaming
// invitations cannot grow it without end within their life time; what is
// dropped is logged, a few lines per second at most.
class CInvitationsManager
{
public:
    using InvitationList = std::vector<std::unique_ptr<CGroupJoinInvitation>>;

    static constexpr std::size_t MAX_INVITATIONS = 32;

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
    // Makes room for one more in the list, dropping its oldest when it is full.
    void MakeRoom(InvitationList& vpInvitations, const char* szWhich);
    // Writes the count of the lines left out, once their window is over.
    void SumUpDroppedLines(GC2Client::DroppedLines::Clock::time_point now);

    InvitationList m_vpReceivedInvitations;
    InvitationList m_vpExpiredReceivedInvitations;
    GC2Client::DroppedLines m_droppedLines;
};

// Tells the GUI that received invitations expired; the receiver takes them
// off the panel and must empty the expired list.
class CStateMsgGuiGameCenterGroupInvitationsToJoinExpired : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgGuiGameCenterGroupInvitationsToJoinExpired, Sdk::CStateMsg)
};
} // namespace Thalk
