/*
 * Gives the replay screens level checksums, launches and one-shot flags from the running game. A
 * successful launch sets the return flag, which the menus take once when they come back.
 */
#include "Thalk/App/GameReplayScreenLink.h"

#include "Sdk/Common/Log.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/MatchReplays.h"
#include "Thalk/Net/NetCommandManager.h"

namespace Thalk
{
bool CGameReplayScreenLink::GetLevelChecksum(const std::string& strLevel, std::uint32_t& uiChecksum) const
{
    uiChecksum = ComputeLevelChecksum(m_game, strLevel);
    return uiChecksum != 0;
}

bool CGameReplayScreenLink::LaunchReplay(const std::string& strName)
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    // The cast also gives null when there is no manager, so both cases refuse the launch and leave
    // the return flag as it was.
    if (pNet == nullptr || !CMatchReplays::LaunchFromMenus(m_game, *pNet, strName))
        return false;
    m_bReturnToReplays = true;
    return true;
}

bool CGameReplayScreenLink::TakeShowEndGameStats()
{
    const bool bShow = m_game.GetShowEndGameStats();
    // Reading clears the flag, so a second call answers false until the game sets it again.
    m_game.SetShowEndGameStats(false);
    return bShow;
}

// The menus that come back after a playback launched from them reopen the replays.
bool CGameReplayScreenLink::TakeReturnToReplays()
{
    const bool bReturn = m_bReturnToReplays;
    m_bReturnToReplays = false;
    return bReturn;
}
} // namespace Thalk
