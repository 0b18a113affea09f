#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Thalk
{
// What the lobby knows of one level before loading it.
struct LevelRecord
{
    LevelRecord() = default;
    LevelRecord(const LevelRecord& oOther) { *this = oOther; }
    // Copies every field but the date, which keeps the destination's.
    LevelRecord& operator=(const LevelRecord& oOther);

    std::string strName;
    std::int32_t iSkin = 3;
    std::int32_t iDifficulty = 3;
    std::int32_t iAdvisedPlayers = 4;
    std::int32_t iGameMode = 3;
    std::int32_t iValue1 = 0;
    std::int32_t iValue2 = 0;
    bool bFlag1 = false;
    bool bFlag2 = false;
    std::string strCreator;
    std::int32_t iPlayersKind = 4;
    std::string strComment;
    bool bFlag3 = true;
    bool bTutorial = false;
    std::int32_t iDay = 15;
    std::int32_t iMonth = 11;
    std::int32_t iYear = 2008;
    std::uint32_t uiChecksum = 0;
};

using LevelEntry = std::pair<std::int32_t, LevelRecord>;
using LevelMap = std::map<std::int32_t, LevelEntry>;

// The create-game screen's filter; 3, 3 and 4 stand for any skin, mode and kind.
struct LevelFilterCriteria
{
    LevelFilterCriteria() { Reset(); }
    void Reset() { *this = LevelFilterCriteria(0); }

    std::int32_t iValue1 = 5;
    std::int32_t iSkin = 3;
    std::int32_t iGameMode = 3;
    std::string strText;
    std::int32_t iValue2 = 5;
    std::int32_t iValue3 = 0;
    bool bFlag1 = false;
    bool bFlag2 = false;
    std::int32_t iPlayersKind = 4;
    std::int32_t iValue4 = 0;

private:
    explicit LevelFilterCriteria(int) {}
};

// Name tables of the level information; the last index stands for "Unknown".
int ParseGameMode(const char* szText);
int ParseLevelSkin(const char* szText);
int ParseMonsterLevel(const char* szText);
int ParseCreateGameType(const char* szText);

// The level-file checksum: the CRC-32 register over the bytes without the
// final inversion (the complement of the standard CRC-32).
std::uint32_t LevelChecksum(const std::string& strBytes);

// Whether a level name from the list or the server may build a path inside
// the level folder: 1 to 64 letters, digits, "_" and "-".
constexpr std::size_t MAX_LEVEL_NAME_LENGTH = 64;
bool IsSafeLevelName(const std::string& strName);
} // namespace Thalk
