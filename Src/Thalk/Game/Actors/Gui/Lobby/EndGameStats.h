#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// The statistics of the match file "MatchStats" as the end-of-game screen
// shows them: the first five heroes of each team, finite values only.
constexpr int END_STATS_HEROES = 5;
constexpr int END_STATS_VALUES = 31;
// The match writes the statistics 0 to 26 of the hero table.
constexpr int END_STATS_READ = 27;
using CEndGameStatValues = std::array<float, END_STATS_VALUES>;

struct CEndGameStatTeam
{
    std::vector<CEndGameStatValues> m_vValues;
    std::vector<std::string> m_vstrNames;
};

struct CEndGameStats
{
    bool m_bRead = false;
    std::string m_strMapName;
    std::string m_strScore1;
    std::string m_strScore2;
    CEndGameStatTeam m_akTeams[2];
    std::string m_strLocalName;
    std::int32_t m_iLocalTeam = -1;
    // 1-based place among the heroes of its team; -1 without a local hero.
    std::int32_t m_iLocalPosition = -1;
};

// One row of one team's table.
struct CEndGameStatRow
{
    CEndGameStatRow(std::string strList, std::string strLabel, const std::array<float, END_STATS_HEROES>& afValues,
                    int iCurrentSlot, float fBest)
        : m_strList(std::move(strList)), m_strLabel(std::move(strLabel)), m_afValues(afValues),
          m_iCurrentSlot(iCurrentSlot), m_fBest(fBest)
    {
    }
    std::string m_strList;
    std::string m_strLabel;
    // -1 where the team has no hero in the slot.
    std::array<float, END_STATS_HEROES> m_afValues;
    int m_iCurrentSlot;
    float m_fBest;
};

// The name of a statistic 0 to 26; empty out of range.
const char* GetEndGameStatName(int iStatistic);
// The named values 0 to 26 of one hero node into its array; a value that
// is not a finite number counts as 0.
void ReadEndGameStatValues(CEndGameStatValues& afValues, const Sdk::CDataTree& kHero);
// The whole document; a null or rootless one gives m_bRead false and no heroes.
CEndGameStats ReadEndGameStats(const Sdk::CDataTree* pDocument);
// Whether a statistic index has a row (all but 12, 13 and 22 of 0 to 26).
bool IsShownEndGameStat(int iStatistic);
// The five values of one team for a statistic.
std::array<float, END_STATS_HEROES> GetEndGameStatSlots(const CEndGameStatTeam& kTeam, int iStatistic);
bool IsDecimalStat(const std::string& strLabel);
// "SEC", "KM", "KD", "KH" or empty.
const char* GetStatUnitKey(const std::string& strLabel);
// The number as a cell shows it before its unit: "%0.2f" for a decimal
// statistic above 0, else "%0.0f".
std::string FormatEndGameStat(const std::string& strLabel, float fValue);
} // namespace Thalk
