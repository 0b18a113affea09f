#pragma once

#include <cstdint>
#include <string>

namespace Thalk
{
class CGame;
class CNetCommandManager;

// The game's replays of its matches: every networked match recorded from
// its load, a replay of the replays screen launched on a session of its
// own, and the playback that stands in for the match's live turns.
class CMatchReplays
{
public:
    // A networked match being loaded: recorded when recording is enabled
    // (the header takes the level, the seed, the settings and the lobby's
    // players); a replay launched from the menus starts playing back instead.
    static void OnNetworkMatchLoading(CGame& kGame, CNetCommandManager& kNet);
    // The replays screen's launch: reads the replay of the folder, hosts a
    // local session as its first player with the others as the lobby's
    // players, and sends the order to load the match, whose load then plays
    // it back alone. False, nothing started, when it cannot be read or hosted.
    static bool LaunchFromMenus(CGame& kGame, CNetCommandManager& kNet, const std::string& strName);
    // The replay the manager read plays back in the match being loaded: the
    // generator seeded, the players and the game settings set from it, the
    // live turns execute nothing.
    static void StartPlayback(CGame& kGame, CNetCommandManager& kNet, const std::string& strName);
    // The menus are back: a playback is over with its match, and the game's
    // settings are its own again (those of the replay would make the next
    // match another one on some machines); the next match is recorded again.
    static void EndPlayback(CGame& kGame);
    // The record header of the match being loaded, from the game and the lobby's players.
    static void FillRecordHeader(CGame& kGame, CNetCommandManager& kNet);
};

// The CRC-32 register over the level's ".xmd" file, not complemented at the
// end, as the match network compares it; 0 when it cannot be read.
std::uint32_t ComputeLevelChecksum(CGame& kGame, const std::string& strLevel);
} // namespace Thalk
