#include "Thalk/DataInfo/Invitations.h"

#include "Sdk/Common/Assert.h"

namespace Thalk
{
void CBaseInvitation::AddElapsedTime(const std::int32_t& iMilliseconds)
{
    m_uiAge += static_cast<std::uint32_t>(iMilliseconds);
}

bool CInvitationsManager::AddInvitation(std::unique_ptr<CGroupJoinInvitation> pInvitation)
{
    if (!pInvitation)
    {
        return false;
    }
    m_vpReceivedInvitations.push_back(std::move(pInvitation));
    return true;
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
    m_vpReceivedInvitations.erase(m_vpReceivedInvitations.begin() + static_cast<std::ptrdiff_t>(uiIndex));
    return true;
}

void CInvitationsManager::Update(const std::int32_t& iMilliseconds)
{
    for (auto it = m_vpReceivedInvitations.begin(); it != m_vpReceivedInvitations.end();)
    {
        CGroupJoinInvitation& invitation = **it;
        invitation.AddElapsedTime(iMilliseconds);
        if (invitation.m_uiAge >= static_cast<std::uint32_t>(invitation.m_iLifeTime) * 1000u)
        {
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
