/*
 * Plain records that collect the statistics of a match, one PlayerInfo for a hero and one
 * MatchStats for the match itself. They hold no logic: whoever fills them must keep the values
 * consistent, and a fresh object starts from the defaults given here.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Thalk
{
// What one hero did in the running match, counted by the match's code and
// sent to the game center when the match ends.
struct PlayerInfo
{
    std::uint32_t uiHeroId = 0;
    std::uint32_t uiClassId = 0;
    std::uint32_t uiTeamId = 0;
    bool bLeaver = false;

    // The counters are unsigned, so taking one below zero would wrap to a huge value.
    std::uint32_t uiCritic = 0;
    std::uint32_t uiFumble = 0;
    std::uint32_t uiHeroKilled = 0;
    std::uint32_t uiDeath = 0;
    float fDurationCarried = 0.0f;
    float fDistCarried = 0.0f;
    float fDistWalk = 0.0f;
    std::uint32_t uiCrateDestroy = 0;
    std::uint32_t uiDoorOpen = 0;
    std::uint32_t uiDoorClosed = 0;
    std::uint32_t uiFirstTreasure = 0;
    std::uint32_t uiBombDead = 0;
    std::uint32_t uiTreasureGame = 0;
    std::uint32_t uiLose123Soleil = 0;
    std::uint32_t uiExitTreasure = 0;
    std::uint32_t uiCowReceive = 0;
    std::uint32_t uiCowCanonUse = 0;
    float fLoveGain = 0.0f;
    float fLoveLose = 0.0f;
    std::uint32_t uiHidePlaceUse = 0;
    std::uint32_t uiTeleport = 0;
    std::uint32_t uiSleep = 0;
    std::uint32_t uiBossKill = 0;
    std::uint32_t uiMiniBossKill = 0;
    std::uint32_t uiPatrolKill = 0;
    std::uint32_t uiBaseMonsterKill = 0;
    std::uint32_t uiConsecutiveKill = 0;
    std::uint32_t uiConsecutiveDead = 0;
    float fHealGiven = 0.0f;
    // Thousandths of the unit sent to the server.
    float fDamageGiven = 0.0f;
    std::uint32_t uiTakeTreasure = 0;
    std::uint32_t uiThrowTreasure = 0;
    float fSpecific1 = 0.0f;
    float fSpecific2 = 0.0f;
    float fSpecific3 = 0.0f;

    // The lists grow as entries are added and do not filter duplicates; a new match needs a fresh
    // object or cleared lists.
    std::vector<std::string> vPowers;
    std::vector<std::uint32_t> vRoundLevels;
    std::vector<std::uint32_t> vUsedConsumables;
};

// The match as a whole.
struct MatchStats
{
    // Stands until a real map name is set.
    std::string strMapName = "No-Name";
    std::int32_t iRoundCount = 0;
    float fMatchTime = 0.0f;
    std::vector<float> vRoundTimes;
    // One list per team lets a round be marked as won by neither side. The elements of a
    // vector<bool> are packed bits, so a bool reference cannot be bound to them.
    std::vector<bool> vRoundWonByTeam1;
    std::vector<bool> vRoundWonByTeam2;
    // Nothing here ties this total to the counts by kind below; the code that counts must update
    // both.
    std::int32_t iTreasureGames = 0;
    std::int32_t iTreasureGames123Soleil = 0;
    std::int32_t iTreasureGamesDark = 0;
    std::int32_t iTreasureGamesSpeedy = 0;
    std::int32_t iTreasureGamesBomb = 0;
    std::int32_t iTreasureGamesOnBoardCamera = 0;
    std::int32_t iTreasureGamesSilence = 0;
    std::int32_t iTreasureGamesReroll = 0;
    std::int32_t iTreasureGamesUpsideDown = 0;
};
} // namespace Thalk
