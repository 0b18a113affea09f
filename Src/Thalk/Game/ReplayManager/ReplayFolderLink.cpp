/*
 * Passes the replays screen's calls on to the one CReplayManager and holds no state of its own.
 * Only ReadReplayHeader does more: it flattens the header and the scores into the CReplayInfo the
 * screen shows.
 */
#include "Thalk/Game/ReplayManager/ReplayFolderLink.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

namespace Thalk
{
std::string CReplayFolderLink::GetReplayFolder() const
{
    return CReplayManager::GetInstance().GetFolder();
}

// Reads just the header and the scores, not the orders. On any failure it returns false before
// kInfo is touched.
bool CReplayFolderLink::ReadReplayHeader(const std::string& strName, CReplayInfo& kInfo) const
{
    CReplayData kData;
    if (CReplayManager::GetInstance().ReadReplayHeader(strName, kData) != ReplayFormat::EResult::OK)
        return false;
    kInfo.m_strName = strName;
    kInfo.m_strVersion = kData.m_kHeader.m_strVersion;
    kInfo.m_strLevel = kData.m_kHeader.m_strLevelName;
    kInfo.m_strDate = kData.m_kHeader.m_strDate;
    // Versions without score words show "? - ?", since the zeros left in the summary would look
    // like a real 0 - 0.
    kInfo.m_strScore = kData.m_kSummary.m_bHasScores
                           ? Sdk::Format("%d - %d", kData.m_kSummary.m_iScoreTeam1, kData.m_kSummary.m_iScoreTeam2)
                           : std::string("? - ?");
    kInfo.m_uiLevelChecksum = kData.m_kHeader.m_uiLevelChecksum;
    // The caller may pass the same kInfo again, and the players would otherwise pile up.
    kInfo.m_vPlayers.clear();
    for (const CReplayPlayer& kPlayer : kData.m_kHeader.m_vkPlayers)
        kInfo.m_vPlayers.emplace_back(kPlayer.m_iTeam, kPlayer.m_strPlayerName, kPlayer.m_strCharacterName);
    return true;
}

std::vector<std::string> CReplayFolderLink::ReadReplayList() const
{
    return CReplayManager::GetInstance().ReadReplayList();
}

bool CReplayFolderLink::AddToReplayList(const std::string& strName)
{
    return CReplayManager::GetInstance().AddToReplayList(strName);
}

bool CReplayFolderLink::RemoveReplay(const std::string& strName)
{
    return CReplayManager::GetInstance().RemoveReplay(strName);
}

std::string CReplayFolderLink::GetLastReplayName() const
{
    return CReplayManager::GetInstance().GetLastWrittenName();
}
} // namespace Thalk
