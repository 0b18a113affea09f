#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace Thalk
{
// The header of a recorded match as the replays screen lists it.
struct CReplayInfo
{
    std::string m_strName;
    std::string m_strVersion;
    std::string m_strLevel;
    std::string m_strDate;
    // "%d - %d", or "? - ?" without scores.
    std::string m_strScore;
    std::uint32_t m_uiLevelChecksum = 0;
    // (team, player name, hero name), in the replay's order.
    std::vector<std::tuple<std::int32_t, std::string, std::string>> m_vPlayers;

    // "%dV%d": the players of team 1, then the others.
    std::string GetTeamSizes() const;
    // Team 1's "player (hero)" lines in light blue, the separator, the
    // others' in red; the names escaped.
    std::string GetDescription() const;
};

// What the end-of-game statistics and replays screens need of the running
// game: the replays' folder and reader, the levels' checksums, the match
// end's flags and the playback. The game installs it while its actors live;
// without one the screens list nothing and no statistics are waiting.
class CReplayScreenHost
{
public:
    virtual ~CReplayScreenHost() = default;

    // The user folder's "Replay" folder; empty without one.
    virtual std::string GetReplayFolder() const = 0;
    // False when the replay of the folder cannot be read.
    virtual bool ReadReplayHeader(const std::string& strName, CReplayInfo& kInfo) const = 0;
    // The checksum the match network compares; false for a level the game does not have.
    virtual bool GetLevelChecksum(const std::string& strLevel, std::uint32_t& uiChecksum) const = 0;
    // The names "ReplayList" holds, in its order.
    virtual std::vector<std::string> ReadReplayList() const = 0;
    // Adds the name unless it is listed; false when the list was not written.
    virtual bool AddToReplayList(const std::string& strName) = 0;
    // Drops the name's entries and its replay file; false when either stays.
    virtual bool RemoveReplay(const std::string& strName) = 0;
    // The replay the last match of this run wrote; empty when none.
    virtual std::string GetLastReplayName() const = 0;
    // Plays a replay of the folder back: the menus give way to the match.
    virtual bool LaunchReplay(const std::string& strName) = 0;
    // The match end's requests to the menus, each answered once.
    virtual bool TakeShowEndGameStats() = 0;
    virtual bool TakeReturnToReplays() = 0;
};

CReplayScreenHost* GetReplayScreenHost();
void SetReplayScreenHost(CReplayScreenHost* pHost);
} // namespace Thalk
