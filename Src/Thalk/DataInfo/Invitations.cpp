/*
 * Keeps group invitations in two lists, those waiting and those expired, and moves them from the
 * first to the second as Update adds up their age. Both lists are filled at the back after a call
 * to MakeRoom, so the front entry is the one that has been there longest. The two lists share one
 * limiter for the log lines about dropped entries.
 */
#include "Thalk/DataInfo/Invitations.h"

#include "Thalk/DataInfo/GameCenterTexts.h"

#include "Sdk/Common/Assert.h"

#include <string>

namespace Thalk
{
void CBaseInvitation::AddElapsedTime(const std::int32_t& iMilliseconds)
{
    m_uiAge += static_cast<std::uint32_t>(iMilliseconds);
}

bool CInvitationsManager::AddInvitation(std::unique_ptr<CGroupJoinInvitation> pInvitation)
{
    // A null entry must not get in, since Update dereferences every waiting invitation.
    if (!pInvitation)
    {
        return false;
    }
    MakeRoom(m_vpReceivedInvitations, "waiting");
    m_vpReceivedInvitations.push_back(std::move(pInvitation));
    return true;
}

void CInvitationsManager::MakeRoom(InvitationList& vpInvitations, const char* szWhich)
{
    const auto now = GC2Client::DroppedLines::Clock::now();
    // A summary that is due is written before the line about the new drop, so the log stays in
    // order.
    SumUpDroppedLines(now);
    if (vpInvitations.size() < MAX_INVITATIONS)
    {
        return;
    }
    vpInvitations.erase(vpInvitations.begin());
    if (m_droppedLines.Admit(now))
    {
        WriteGameCenterLine("Dropped the oldest of " + std::to_string(MAX_INVITATIONS) + " " + szWhich +
                            " group invitations");
    }
}

bool CInvitationsManager::RemoveInvitation(std::size_t uiIndex)
{
    const bool bValid = uiIndex < m_vpReceivedInvitations.size() && m_vpReceivedInvitations[uiIndex];
    SDK_ASSERT_TEXT(bValid, "false",
                    "Invitation removal failed, invitation at specified index does not exist or is NULL.");
    if (!bValid)
    {
        return false;
    }
    // Later invitations move down one place, so indices taken before this call no longer fit.
    m_vpReceivedInvitations.erase(m_vpReceivedInvitations.begin() + static_cast<std::ptrdiff_t>(uiIndex));
    return true;
}

void CInvitationsManager::SumUpDroppedLines(GC2Client::DroppedLines::Clock::time_point now)
{
    const std::string strSummary = m_droppedLines.TakeSummary(now, "group invitations");
    if (!strSummary.empty())
    {
        WriteGameCenterLine(strSummary);
    }
}

void CInvitationsManager::Update(const std::int32_t& iMilliseconds)
{
    if (m_droppedLines.HasLeftOut())
    {
        SumUpDroppedLines(GC2Client::DroppedLines::Clock::now());
    }
    for (auto it = m_vpReceivedInvitations.begin(); it != m_vpReceivedInvitations.end();)
    {
        CGroupJoinInvitation& invitation = **it;
        invitation.AddElapsedTime(iMilliseconds);
        // Age is in milliseconds and life time in seconds: 20 gives a limit of 20000, reached
        // exactly on it.
        if (invitation.m_uiAge >= static_cast<std::uint32_t>(invitation.m_iLifeTime) * 1000u)
        {
            // This may erase from the expired list only, so the iterator into the waiting list
            // stays valid.
            MakeRoom(m_vpExpiredReceivedInvitations, "expired");
            m_vpExpiredReceivedInvitations.push_back(std::move(*it));
            it = m_vpReceivedInvitations.erase(it);
        }
        else
        {
            ++it;
        }
    }
}
} // namespace Thalk
