#include "Thalk/DataInfo/LevelInfo.h"

#include <array>
#include <strings.h>

namespace Thalk
{
namespace
{
template <std::size_t N> int ParseName(const char* szText, const std::array<const char*, N>& aNames)
{
    if (szText)
    {
        for (std::size_t i = 0; i + 1 < N; ++i)
        {
            if (strcasecmp(szText, aNames[i]) == 0)
            {
                return static_cast<int>(i);
            }
        }
    }
    return static_cast<int>(N - 1);
}
} // namespace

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
    return ParseName<4>(szText, {"OneChestForAll", "CaptureTheTreasure", "TimeTrial", "Unknown"});
}

int ParseLevelSkin(const char* szText)
{
    return ParseName<4>(szText, {"Pirate_Cave", "Dracula", "Egypt", "Unknown"});
}

int ParseMonsterLevel(const char* szText)
{
    return ParseName<4>(szText, {"Level1", "Level2", "Level3", "Unknown"});
}

int ParseCreateGameType(const char* szText)
{
    return ParseName<5>(szText, {"2v2", "3v3", "4v4", "5v5", "Unknown"});
}

std::uint32_t LevelChecksum(const std::string& strBytes)
{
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
    return uiCrc;
}

bool IsSafeLevelName(const std::string& strName)
{
    if (strName.empty() || strName == "." || strName == "..")
    {
        return false;
    }
    for (char c : strName)
    {
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
        {
            return false;
        }
    }
    return true;
}
} // namespace Thalk
