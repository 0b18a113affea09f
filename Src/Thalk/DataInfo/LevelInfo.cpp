/*
 * Supports the level list shown before a level is loaded: it copies level records, turns names
 * into enum indices, computes the checksum of a level file and checks level names. The parsers
 * share ParseEnumName and differ only in their table.
 */
#include "Thalk/DataInfo/LevelInfo.h"

#include "Thalk/Utility/EnumNames.h"

#include <algorithm>
#include <array>
#include <strings.h>

namespace Thalk
{
namespace
{
// The position in each table is the enum value, so entries cannot be reordered freely. "Unknown"
// stays last: index 3 here and in the next two tables, 4 in CREATE_GAME_TYPES, the same numbers
// LevelRecord starts with.
constexpr const char* const GAME_MODES[] = {"OneChestForAll", "CaptureTheTreasure", "TimeTrial", "Unknown"};
constexpr const char* const LEVEL_SKINS[] = {"Pirate_Cave", "Dracula", "Egypt", "Unknown"};
constexpr const char* const MONSTER_LEVELS[] = {"Level1", "Level2", "Level3", "Unknown"};
constexpr const char* const CREATE_GAME_TYPES[] = {"2v2", "3v3", "4v4", "5v5", "Unknown"};
} // namespace

// Fields are listed by hand, so a new one must be added here or copies lose it. The copy
// constructor also comes through here, which gives a copied record the default date instead of the
// source's.
LevelRecord& LevelRecord::operator=(const LevelRecord& oOther)
{
    if (this == &oOther)
    {
        return *this;
    }
    const std::int32_t iKeptDay = iDay;
    const std::int32_t iKeptMonth = iMonth;
    const std::int32_t iKeptYear = iYear;
    strName = oOther.strName;
    iSkin = oOther.iSkin;
    iDifficulty = oOther.iDifficulty;
    iAdvisedPlayers = oOther.iAdvisedPlayers;
    iGameMode = oOther.iGameMode;
    iValue1 = oOther.iValue1;
    iValue2 = oOther.iValue2;
    bFlag1 = oOther.bFlag1;
    bFlag2 = oOther.bFlag2;
    strCreator = oOther.strCreator;
    iPlayersKind = oOther.iPlayersKind;
    strComment = oOther.strComment;
    bFlag3 = oOther.bFlag3;
    bTutorial = oOther.bTutorial;
    uiChecksum = oOther.uiChecksum;
    iDay = iKeptDay;
    iMonth = iKeptMonth;
    iYear = iKeptYear;
    return *this;
}

int ParseGameMode(const char* szText)
{
    return ParseEnumName(szText, GAME_MODES);
}

int ParseLevelSkin(const char* szText)
{
    return ParseEnumName(szText, LEVEL_SKINS);
}

int ParseMonsterLevel(const char* szText)
{
    return ParseEnumName(szText, MONSTER_LEVELS);
}

int ParseCreateGameType(const char* szText)
{
    return ParseEnumName(szText, CREATE_GAME_TYPES);
}

std::uint32_t LevelChecksum(const std::string& strBytes)
{
    // Built once, on the first call, with the reflected CRC-32 polynomial; each entry is the
    // effect of one byte value on the register.
    static const std::array<std::uint32_t, 256> s_aTable = []
    {
        std::array<std::uint32_t, 256> aTable{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t uiValue = i;
            for (int iBit = 0; iBit < 8; ++iBit)
            {
                uiValue = (uiValue & 1u) ? 0xEDB88320u ^ (uiValue >> 1) : uiValue >> 1;
            }
            aTable[i] = uiValue;
        }
        return aTable;
    }();
    std::uint32_t uiCrc = 0xFFFFFFFFu;
    for (unsigned char c : strBytes)
    {
        uiCrc = s_aTable[(uiCrc ^ c) & 0xFFu] ^ (uiCrc >> 8);
    }
    // Empty input returns 0xFFFFFFFF, and "123456789" returns 0x340BC6D9, the complement of the
    // usual 0xCBF43926.
    return uiCrc;
}

bool IsSafeLevelName(const std::string& strName)
{
    if (strName.empty() || strName.size() > MAX_LEVEL_NAME_LENGTH)
    {
        return false;
    }
    // Dots and slashes fail the test, so "../x" is refused while "Cave-1_b" passes. The explicit
    // ranges do not depend on the locale.
    return std::all_of(strName.begin(), strName.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '_' || c == '-';
                       });
}
} // namespace Thalk
