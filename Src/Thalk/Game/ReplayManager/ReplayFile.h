#pragma once

#include "Thalk/Net/Command/NetCommand.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Thalk
{
// One player of a replay, as the network player information holds it.
struct CReplayPlayer
{
    std::int32_t m_iId = 0;
    std::int32_t m_iTeam = 0;
    std::string m_strPlayerName;
    std::string m_strCharacterName;
    std::string m_strHeroType;
    std::string m_strCustom;
    std::int32_t m_iHeroId = 0;
    std::string m_strHeroReward;
    NetInventoryInfo m_kInventory;

    bool operator==(const CReplayPlayer& kOther) const;
};

// The header of a replay record file: the date, the level, the version, the
// seed, the match settings and the players.
struct CReplayHeader
{
    std::string m_strDate;
    std::string m_strLevelName;
    std::uint32_t m_uiLevelChecksum = 0;
    std::string m_strVersion;
    std::int32_t m_iRandomSeed = 0;
    float m_fFirstTeamRespawnTime = 0.0f;
    float m_fSecondTeamRespawnTime = 0.0f;
    bool m_bHeroesCanRest = true;
    std::int32_t m_iRoundNumber = 3;
    std::string m_strMonsterLevel = "Normal";
    bool m_bRandomEventsEnabled = true;
    // 0 "OneChestForAll", 1 "CaptureTheTreasure", 2 "TimeTrial", 3 "Unknown".
    std::int32_t m_iGameMode = 3;
    float m_fBriefingTime = 0.0f;
    std::vector<CReplayPlayer> m_vkPlayers;
};

// The summary block, filled when the recording stops: the scores, the
// number of orders and a restore point per round played.
struct CReplaySummary
{
    bool m_bHasScores = true;
    std::int32_t m_iScoreTeam1 = 0;
    std::int32_t m_iScoreTeam2 = 0;
    std::int32_t m_iOrderCount = 0;
    std::int32_t m_iRoundTimeCount = 0;
    // 2 x round number - 1 entries each, zero beyond the rounds played.
    std::vector<float> m_vfRoundTimes;
    std::vector<std::int32_t> m_viRoundRandomIndexes;
    // Only the diagnostic summary (".skre") keeps these: the record file has
    // no room for them, so a replay read back has none.
    std::vector<std::uint32_t> m_vuiRoundSteps;
    std::vector<std::int32_t> m_viRoundOrderIds;
};

// One executed game command with the match step at which it ran.
struct CReplayOrder
{
    std::uint32_t m_uiStep = 0;
    CNetCommand m_kCommand;
};

struct CReplayData
{
    CReplayHeader m_kHeader;
    CReplaySummary m_kSummary;
    std::vector<CReplayOrder> m_vkOrders;
};

// The replay record format (".skv"): little-endian words, booleans as 0 or 1
// words, floats in 4 bytes, texts as a byte count and the bytes. A replay may
// come from anywhere: every count is bounded before anything is allocated.
namespace ReplayFormat
{
constexpr const char* EXTENSION = ".skv";
constexpr const char* SUMMARY_EXTENSION = ".skre";
constexpr const char* FOLDER = "Replay";
constexpr std::size_t ORDER_BYTES = 4 + CNetCommand::SIZE;
constexpr std::uint32_t MAX_STRING_BYTES = 4096;
constexpr std::uint32_t MAX_HERO_LOOK_BYTES = 512;
constexpr std::int32_t MIN_PLAYERS = 1;
constexpr std::int32_t MAX_PLAYERS = 10;
constexpr std::int32_t MIN_ROUND_NUMBER = 1;
constexpr std::int32_t MAX_ROUND_NUMBER = 10;

enum class EResult
{
    OK,
    // The bytes end before the header and the summary do.
    TRUNCATED,
    // A count, a size, a name or a value is out of its bounds.
    CORRUPTED,
    // The replay's own name is not one IsValidName takes: no file is read.
    REFUSED_NAME,
    // No file of that name is in the replays folder.
    MISSING,
    // The file is there and cannot be read whole (a folder, no right to read
    // it, larger than a replay is).
    UNREADABLE,
};
const char* GetResultName(EResult eResult);

// The game modes' names, and the index of a name, ignoring case (3 for any other).
const char* GetGameModeName(std::int32_t iGameMode);
std::int32_t ParseGameMode(const std::string& strName);
// 2 x round number - 1: the most rounds a match can last.
std::size_t GetRoundSlots(std::int32_t iRoundNumber);
// Whether the version's summary has the two score words ("0.7.2.1" and "0.7.2.2" have none).
bool HasScoreWords(const std::string& strVersion);

// The header; its size is the summary block's offset.
void WriteHeader(const CReplayHeader& kHeader, std::vector<std::uint8_t>& vuiOut);
// The summary block, exactly GetSummaryBytes of the header's round number;
// missing round entries are written as zeros and extra ones are not.
void WriteSummary(const CReplaySummary& kSummary, std::int32_t iRoundNumber, bool bScores, std::uint8_t* pOut);
std::size_t GetSummaryBytes(std::int32_t iRoundNumber, bool bScores);
void WriteOrder(const CReplayOrder& kOrder, std::vector<std::uint8_t>& vuiOut);
// One order's ORDER_BYTES written straight at pOut (inline: a recording
// writes one per executed command).
inline void WriteOrder(std::uint32_t uiStep, const CNetCommand& kCommand, std::uint8_t* pOut)
{
    WriteNetWord(pOut, uiStep);
    kCommand.Pack(pOut + 4);
}

// Reads a whole replay. bHeaderOnly stops after the scores (the replays
// screen's description). The orders are at most the bytes left / 32; a last
// partial order is dropped.
EResult Read(const std::uint8_t* pData, std::size_t uiSize, CReplayData& kData, bool bHeaderOnly);

// Names that build paths: letters, digits, "_" and "-", 1 to 64 characters.
bool IsValidName(const std::string& strName);
// "%d_%d_%d_%d_%d" of the day, month, year, hour and minute.
std::string MakeRecordName(int iDay, int iMonth, int iYear, int iHour, int iMinute);
// "%d_%d_%d" of the day, month and year: a summary's name.
std::string MakeSummaryName(int iDay, int iMonth, int iYear);
// "MM/DD/YY".
std::string MakeDate(int iDay, int iMonth, int iYear);
} // namespace ReplayFormat
} // namespace Thalk
