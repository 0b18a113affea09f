/*
 * Turns a match's statistics tree into per-team arrays of values, and tells how each statistic is
 * named, filtered, rounded and given a unit. ReadEndGameStats walks the document's children and
 * hands each hero it accepts to ReadEndGameStatValues, which looks the values up by the names in
 * STAT_NAMES. A statistic's number is its index in that table and in every value array, so the
 * table's order ties the reading, IsShownEndGameStat and GetEndGameStatSlots together. Nothing is
 * kept between calls.
 */
#include "Thalk/Game/Actors/Gui/Lobby/EndGameStats.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"

#include <cmath>
#include <cstring>

namespace Thalk
{
namespace
{
// The first 27 names of the match's hero statistic table, in its order.
constexpr const char* STAT_NAMES[END_STATS_READ] = {
    "distcarried",     "distwalk",     "firsttreasure",     "cratedestroy",  "critic",
    "fumble",          "cowreceive",   "herokilled",        "death",         "durationcarried",
    "dooropen",        "doorclosed",   "KillWthToDie",      "DeadWthToKill", "consecutivekill",
    "consecutivedead", "LoveGain",     "LoveLose",          "sleep",         "BossKill",
    "MiniBossKill",    "PatrolKill",   "SimpleMonsterKill", "healgiven",     "damagegiven",
    "taketreasure",    "throwtreasure"};
} // namespace

const char* GetEndGameStatName(int iStatistic)
{
    return iStatistic >= 0 && iStatistic < END_STATS_READ ? STAT_NAMES[iStatistic] : "";
}

void ReadEndGameStatValues(CEndGameStatValues& afValues, const Sdk::CDataTree& kHero)
{
    // Only the named statistics are written. Indexes 27 to 30, and names the node lacks, keep what
    // the caller put in the array.
    for (int i = 0; i < END_STATS_READ; ++i)
    {
        const char* szName = STAT_NAMES[i];
        if (!kHero.HasChild(szName))
            continue;
        const float fValue = kHero.GetChildFloat(szName, 0.0f);
        afValues[static_cast<std::size_t>(i)] = std::isfinite(fValue) ? fValue : 0.0f;
    }
}

CEndGameStats ReadEndGameStats(const Sdk::CDataTree* pDocument)
{
    CEndGameStats kStats;
    if (pDocument == nullptr)
        return kStats;
    kStats.m_bRead = true;
    kStats.m_strMapName = pDocument->GetChildString("PartyStats/MapName", "");
    kStats.m_strScore1 = pDocument->GetChildString("PartyStats/ScoreTeam1", "");
    kStats.m_strScore2 = pDocument->GetChildString("PartyStats/ScoreTeam2", "");
    for (int i = 0; i < pDocument->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pHero = pDocument->GetChildAt(i);
        if (pHero == nullptr || !Sdk::DataTreeNamesEqual(pHero->m_strName, "HeroStats"))
            continue;
        const bool bCurrent = pHero->GetChildBool("CurrentHero", false);
        const std::string strName = pHero->GetChildString("Name", "");
        const int iTeam = pHero->GetChildInt("Team", 0);
        // Only team 1 goes to index 0. Any other number, including the 0 of a node without "Team",
        // goes to index 1.
        CEndGameStatTeam& kTeam = kStats.m_akTeams[iTeam == 1 ? 0 : 1];
        // A team shows five heroes: the others are left out whole.
        if (kTeam.m_vValues.size() >= static_cast<std::size_t>(END_STATS_HEROES))
            continue;
        // The braces zero the array, so a statistic missing from the node reads as 0.
        CEndGameStatValues afValues{};
        ReadEndGameStatValues(afValues, *pHero);
        // Values and names are pushed together, so one index means the same hero in both vectors.
        kTeam.m_vValues.push_back(afValues);
        kTeam.m_vstrNames.push_back(strName);
        if (bCurrent)
        {
            kStats.m_strLocalName = strName;
            kStats.m_iLocalTeam = iTeam;
            // The size is taken after the push, which makes the place 1-based: the third hero kept
            // in its team gets 3. A current hero past the fifth is skipped above and leaves the
            // local fields unset.
            kStats.m_iLocalPosition = static_cast<std::int32_t>(kTeam.m_vValues.size());
        }
    }
    return kStats;
}

bool IsShownEndGameStat(int iStatistic)
{
    return iStatistic >= 0 && iStatistic < END_STATS_READ && iStatistic != 12 && iStatistic != 13 && iStatistic != 22;
}

// The statistic is not range-checked, so callers must pass an index inside the value array. A team
// of two heroes gives its two values followed by three times -1.
std::array<float, END_STATS_HEROES> GetEndGameStatSlots(const CEndGameStatTeam& kTeam, int iStatistic)
{
    std::array<float, END_STATS_HEROES> afSlots;
    for (std::size_t k = 0; k < afSlots.size(); ++k)
        afSlots[k] = k < kTeam.m_vValues.size() ? kTeam.m_vValues[k][static_cast<std::size_t>(iStatistic)] : -1.0f;
    return afSlots;
}

bool IsDecimalStat(const std::string& strLabel)
{
    for (const char* szLabel : {"durationcarried", "distcarried", "distwalk", "healgiven", "damagegiven"})
        if (strLabel == szLabel)
            return true;
    return false;
}

const char* GetStatUnitKey(const std::string& strLabel)
{
    if (strLabel == "durationcarried")
        return "SEC";
    if (strLabel == "distcarried" || strLabel == "distwalk")
        return "KM";
    if (strLabel == "damagegiven")
        return "KD";
    if (strLabel == "healgiven")
        return "KH";
    return "";
}

std::string FormatEndGameStat(const std::string& strLabel, float fValue)
{
    // Testing the value as well as the label prints a walked distance of 0 as "0" and one of 1.5
    // as "1.50"; 3 deaths print as "3".
    return Sdk::Format(IsDecimalStat(strLabel) && fValue > 0.0f ? "%0.2f" : "%0.0f", static_cast<double>(fValue));
}
} // namespace Thalk
