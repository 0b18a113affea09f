#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
} // namespace Sdk

namespace Thalk
{
// Names of the game modes and of the kinds of created game; the last value
// stands for a name found nowhere.
std::int32_t ParseGameKind(const char* szText);

// What a listed game tells of itself, as far as the settings go.
struct SCreateGameDescription
{
    std::int32_t m_iPlayersNumberMax = 0;
    std::int32_t m_iRoundsNumber = 0;
    std::int32_t m_iCreateGameType = 0;
    std::uint32_t m_uiRoundsMaxDuration = 0;
};

// The settings of a game to create or play: the values a player may pick,
// the default pick of each, the current pick, and fixed gameplay constants,
// read from the compiled-in "Data/GamePlayParameters/GamePlayParameters.xml".
class CGamePlayParameters
{
public:
    static constexpr const char* FILE_PATH = "data/gameplayparameters/gameplayparameters.xml";

    struct SSettings
    {
        float m_fFirstTeamRespawnTime = 15.0F;
        float m_fSecondRespawnTime = 15.0F;
        bool m_bHeroesCanRest = true;
        std::int32_t m_iPlayersNumberMax = 8;
        std::int32_t m_iRoundsNumber = 2;
        float m_fRoundsMaxDuration = 0.0F;
        std::string m_strMonsterLevel = "Normal";
        bool m_bRandomEventEnable = true;
        std::int32_t m_iGameMode = 0;
        float m_fBriefingTime = 20.0F;
        bool m_bCaseRespawn = true;
        std::int32_t m_iCreateGameType = 0;
        bool m_bRestricted = false;
    };

    // The compiled-in file; false (with a report) when an element is missing.
    bool Load();
    // The same from a document of that form.
    bool LoadFrom(const Sdk::CDataTree& document);
    void ResetToDefaults() { m_current = m_defaults; }
    void CopyFromCreateGameInfo(const SCreateGameDescription& description);

    std::vector<float> m_vfRespawnTimes;
    std::vector<std::int32_t> m_viPlayersNumberMax;
    std::vector<std::int32_t> m_viRoundsNumbers;
    std::vector<float> m_vfRoundsMaxDurations;
    std::vector<std::string> m_vstrMonsterLevels;
    std::vector<std::int32_t> m_viGameModes;
    std::vector<float> m_vfBriefingTimes;
    std::vector<std::int32_t> m_viCreateGameTypes;
    SSettings m_current;
    SSettings m_defaults;
    float m_fLoveBonus = 0.0F;
    float m_fMaxStockableLove = 0.0F;
    float m_fLoveCoeffGain = 0.0F;
    float m_fTreasureSpeedReduction = 0.0F;
    float m_fLowLifeIndicator = 0.0F;

private:
    bool LoadLists(const Sdk::CDataTree& document);
    bool LoadDefaults(const Sdk::CDataTree& document);
    bool LoadConstants(const Sdk::CDataTree& document);
};
} // namespace Thalk
