#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// "Free" 0, "Contest" 1, "TeamFree" 2, "TeamContest" 3, without regard to
// case; 4 ("Unknown") for any other text and for none.
int ParseGameKind(const char* szText);

// The settings of a game to create or play: the values a player may choose,
// the default and the current choice, and a few fixed gameplay constants,
// read once at start-up from the compiled-in "GamePlayParameters.xml".
class CGamePlayParameters
{
public:
    static constexpr const char* FILE_PATH = "Data/GamePlayParameters/GamePlayParameters.xml";

    struct CSettings
    {
        float m_fFirstTeamRespawnTime = 15.0f;
        float m_fSecondRespawnTime = 15.0f;
        bool m_bHeroesCanRest = true;
        std::int32_t m_iPlayersNumberMax = 8;
        std::int32_t m_iRoundsNumber = 2;
        float m_fRoundsMaxDuration = 0.0f;
        std::string m_strMonsterLevel = "Normal";
        bool m_bRandomEventEnable = true;
        std::int32_t m_iGameMode = 0;
        float m_fBriefingTime = 20.0f;
        bool m_bCaseRespawn = true;
        std::int32_t m_iCreateGameType = 0;
        bool m_bRestricted = false;
    };

    // A game's description as the game list gives it.
    struct CCreateGameInfo
    {
        std::int32_t m_iPlayersNumberMax = 0;
        std::int32_t m_iRoundsNumber = 0;
        std::int32_t m_iCreateGameType = 0;
        std::uint32_t m_uiRoundsMaxDuration = 0;
    };

    // Reads the compiled-in file; false, with a report, when an element is
    // missing (the values read before it stay).
    bool Load();
    bool LoadFrom(const Sdk::CDataTree& kDocument);
    void ResetToDefaults() { m_current = m_default; }
    // Inline: the start menus' library sets a joined game's settings without this library's code.
    void CopyFromCreateGameInfo(const CCreateGameInfo& kInfo)
    {
        m_current.m_iPlayersNumberMax = kInfo.m_iPlayersNumberMax;
        m_current.m_iRoundsNumber = kInfo.m_iRoundsNumber;
        m_current.m_iCreateGameType = kInfo.m_iCreateGameType;
        m_current.m_fRoundsMaxDuration = static_cast<float>(kInfo.m_uiRoundsMaxDuration);
    }

    const std::vector<float>& GetRespawnTimes() const { return m_vfRespawnTimes; }
    const std::vector<std::int32_t>& GetPlayersNumbersMax() const { return m_viPlayersNumbersMax; }
    const std::vector<std::int32_t>& GetRoundsNumbers() const { return m_viRoundsNumbers; }
    const std::vector<float>& GetRoundsMaxDurations() const { return m_vfRoundsMaxDurations; }
    const std::vector<std::string>& GetMonsterLevels() const { return m_vstrMonsterLevels; }
    const std::vector<std::int32_t>& GetGameModes() const { return m_viGameModes; }
    const std::vector<float>& GetBriefingTimes() const { return m_vfBriefingTimes; }
    const std::vector<std::int32_t>& GetCreateGameTypes() const { return m_viCreateGameTypes; }

    CSettings& GetCurrent() { return m_current; }
    const CSettings& GetCurrent() const { return m_current; }
    const CSettings& GetDefault() const { return m_default; }

    float GetLoveBonus() const { return m_fLoveBonus; }
    float GetMaxStockableLove() const { return m_fMaxStockableLove; }
    float GetLoveCoeffGain() const { return m_fLoveCoeffGain; }
    float GetTreasureSpeedReduction() const { return m_fTreasureSpeedReduction; }
    float GetLowLifeIndicator() const { return m_fLowLifeIndicator; }

private:
    bool ReadLists(const Sdk::CDataTree& kDocument);
    bool ReadDefaults(const Sdk::CDataTree& kDocument);
    bool ReadConstants(const Sdk::CDataTree& kDocument);

    std::vector<float> m_vfRespawnTimes;
    std::vector<std::int32_t> m_viPlayersNumbersMax;
    std::vector<std::int32_t> m_viRoundsNumbers;
    std::vector<float> m_vfRoundsMaxDurations;
    std::vector<std::string> m_vstrMonsterLevels;
    std::vector<std::int32_t> m_viGameModes;
    std::vector<float> m_vfBriefingTimes;
    std::vector<std::int32_t> m_viCreateGameTypes;
    CSettings m_current;
    CSettings m_default;
    float m_fLoveBonus = 0.0f;
    float m_fMaxStockableLove = 0.0f;
    float m_fLoveCoeffGain = 0.0f;
    float m_fTreasureSpeedReduction = 0.0f;
    float m_fLowLifeIndicator = 0.0f;
};
} // namespace Thalk
