#include "Thalk/App/GameReplayScreenLink.h"

#include "Sdk/Common/Log.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/MatchTestRun.h"

namespace Thalk
{
bool CGameReplayScreenLink::GetLevelChecksum(const std::string& strLevel, std::uint32_t& uiChecksum) const
{
    uiChecksum = ComputeLevelChecksum(m_game, strLevel);
    return uiChecksum != 0;
}

// The menus cannot start a playback yet: only the command line's replay plays.
bool CGameReplayScreenLink::LaunchReplay(const std::string& strName)
{
    Sdk::CLog::Printf(m_game.GetLog(), "Replay %s: a playback starts from the command line only", strName.c_str());
    return false;
}

bool CGameReplayScreenLink::TakeShowEndGameStats()
{
    const bool bShow = m_game.GetShowEndGameStats();
    m_game.SetShowEndGameStats(false);
    return bShow;
}

// Nothing plays back from the menus, so nothing returns to them.
bool CGameReplayScreenLink::TakeReturnToReplays()
{
    return false;
}
} // namespace Thalk
