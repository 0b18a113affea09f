/*
 * Maps a hero's statistics answer to a fixed array of floats and turns single values into text.
 * One table pairs each key with a function that reads or computes its value, and its order is the
 * index shared by GetKey and ReadValues. Decimals, measured rows and units are chosen by key text
 * in separate lists, so a renamed key must be changed in each of them.
 */
#include "Thalk/Gui/HeroStatKeys.h"

#include "DelvornHeroDialect.pb.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

namespace Thalk::HeroStatKeys
{
namespace
{
using Answer = GC::Hero::ResponseHeroStatistics;

// Ten wins and four losses give 2.5; five wins and no loss give 0, not 5 or infinity.
float Ratio(float fNumerator, float fDivisor)
{
    return fDivisor == 0.0f ? 0.0f : fNumerator / fDivisor;
}

// A float holds whole numbers exactly up to 16777216; above that, counts are rounded, so 16777217
// reads as 16777216.
float Count(std::uint32_t uiValue)
{
    return static_cast<float>(uiValue);
}

// The lambdas capture nothing and so convert to plain function pointers, which lets the table be a
// constant array. Every one of the COUNT entries needs a function, since ReadValues calls them all
// without a check.
struct SStat
{
    const char* m_szKey;
    float (*m_pfnValue)(const Answer&);
};

// Display order: "roundlose" before "roundwin".
const SStat STATS[COUNT] = {
    {"gamewin", [](const Answer& a) { return Count(a.gamewin()); }},
    {"gameloose", [](const Answer& a) { return Count(a.gameloose()); }},
    {"ratiowinloose", [](const Answer& a) { return Ratio(Count(a.gamewin()), Count(a.gameloose())); }},
    {"herokilled", [](const Answer& a) { return Count(a.herokilled()); }},
    {"death", [](const Answer& a) { return Count(a.death()); }},
    {"ratiokilldeath", [](const Answer& a) { return Ratio(Count(a.herokilled()), Count(a.death())); }},
    {"durationcarried", [](const Answer& a) { return a.durationcarried(); }},
    {"distcarried", [](const Answer& a) { return a.distcarried(); }},
    {"distwalk", [](const Answer& a) { return a.distwalk(); }},
    {"critic", [](const Answer& a) { return Count(a.critic()); }},
    {"fumble", [](const Answer& a) { return Count(a.fumble()); }},
    {"rationcriticfumble", [](const Answer& a) { return Ratio(Count(a.critic()), Count(a.fumble())); }},
    {"cratedestroy", [](const Answer& a) { return Count(a.cratedestroy()); }},
    {"dooropen", [](const Answer& a) { return Count(a.dooropen()); }},
    {"doorclosed", [](const Answer& a) { return Count(a.doorclosed()); }},
    {"firsttreasure", [](const Answer& a) { return Count(a.firsttreasure()); }},
    {"exittreasure", [](const Answer& a) { return Count(a.exittreasure()); }},
    {"ratiowinexit", [](const Answer& a) { return Ratio(Count(a.gamewin()), Count(a.exittreasure())); }},
    {"lovegain", [](const Answer& a) { return a.lovegain(); }},
    {"lovelose", [](const Answer& a) { return a.lovelose(); }},
    {"ratiolovegainlose", [](const Answer& a) { return Ratio(a.lovegain(), a.lovelose()); }},
    {"consecutivekill", [](const Answer& a) { return Count(a.consecutivekill()); }},
    {"consecutivedead", [](const Answer& a) { return Count(a.consecutivedead()); }},
    {"ratioconseckilldead",
     [](const Answer& a) { return Ratio(Count(a.consecutivekill()), Count(a.consecutivedead())); }},
    {"cowreceive", [](const Answer& a) { return Count(a.cowreceive()); }},
    {"cowcanonuse", [](const Answer& a) { return Count(a.cowcanonuse()); }},
    {"sleep", [](const Answer& a) { return Count(a.sleep()); }},
    {"gameplayed", [](const Answer& a) { return Count(a.gameplayed()); }},
    {"roundlose", [](const Answer& a) { return Count(a.roundlose()); }},
    {"roundwin", [](const Answer& a) { return Count(a.roundwin()); }},
    {"moneywin", [](const Answer& a) { return Count(a.moneywin()); }},
    {"bosskill", [](const Answer& a) { return Count(a.bosskill()); }},
    {"minibosskill", [](const Answer& a) { return Count(a.minibosskill()); }},
    {"patrolkill", [](const Answer& a) { return Count(a.patrolkill()); }},
    {"healgiven", [](const Answer& a) { return a.healgiven(); }},
    {"damagegiven", [](const Answer& a) { return a.damagegiven(); }},
    {"taketreasure", [](const Answer& a) { return Count(a.taketreasure()); }},
    {"throwtreasure", [](const Answer& a) { return Count(a.throwtreasure()); }},
};

// Compares the text, not the pointers, and is case-sensitive. A key that is not in the list is
// simply false, so a misspelt one raises no error.
bool IsOneOf(const std::string& strKey, std::initializer_list<const char*> lKeys)
{
    for (const char* szKey : lKeys)
        if (strKey == szKey)
            return true;
    return false;
}
} // namespace

// An index past the end gives an empty string, never null. The pointers refer to string literals,
// so they stay valid and are not to be freed.
const char* GetKey(std::size_t uiIndex)
{
    return uiIndex < COUNT ? STATS[uiIndex].m_szKey : "";
}

Values ReadValues(const Answer& kAnswer)
{
    Values afValues = {};
    // Position i here belongs to GetKey(i); reordering the table moves keys and values together.
    for (std::size_t i = 0; i < COUNT; ++i)
        afValues[i] = STATS[i].m_pfnValue(kAnswer);
    return afValues;
}

bool IsDecimalStat(const std::string& strKey)
{
    return IsOneOf(strKey,
                   {"ratiowinloose", "ratiokilldeath", "durationcarried", "distcarried", "distwalk",
                    "rationcriticfumble", "ratiolovegainlose", "ratioconseckilldead", "healgiven", "damagegiven"});
}

// All five are decimal statistics as well, and each has a unit. The reverse does not hold:
// "moneywin" has a unit but is not measured.
bool IsMeasuredStat(const std::string& strKey)
{
    return IsOneOf(strKey, {"durationcarried", "distcarried", "distwalk", "healgiven", "damagegiven"});
}

std::string GetStatUnitKey(const std::string& strKey)
{
    static const std::pair<const char*, const char*> UNITS[] = {
        {"durationcarried", "SEC"}, {"distcarried", "KM"}, {"distwalk", "KM"},
        {"moneywin", "MH"},         {"damagegiven", "KD"}, {"healgiven", "KH"},
    };
    for (const auto& [szKey, szUnit] : UNITS)
        if (strKey == szKey)
            return szUnit;
    // Most keys have no unit, so callers must expect an empty result.
    return std::string();
}

// The key decides the format, not the value: 2.5 reads "2.50" for "ratiowinloose" but "2" for
// "gamewin", and an unknown key is treated as a whole number.
std::string FormatValue(const std::string& strKey, float fValue)
{
    if (!std::isfinite(fValue))
        fValue = 0.0f;
    // Large enough for any finite float: the greatest has 39 digits before the point, which with
    // sign, point, two decimals and terminator makes 44 characters.
    char szText[64];
    if (IsDecimalStat(strKey))
    {
        std::snprintf(szText, sizeof(szText), "%0.2f", static_cast<double>(fValue));
        return szText;
    }
    // The limits are compared in double, which holds both int32 bounds exactly; a float would
    // round 2147483647 up to 2147483648. Clamping has to come before the cast, because converting
    // an out-of-range value to int is undefined. So 3e9 reads "2147483647", and -3.9 reads "-3".
    const double dValue = std::trunc(static_cast<double>(fValue));
    const double dMax = std::numeric_limits<std::int32_t>::max();
    const double dMin = std::numeric_limits<std::int32_t>::min();
    std::snprintf(szText, sizeof(szText), "%d", static_cast<int>(dValue > dMax ? dMax : dValue < dMin ? dMin : dValue));
    return szText;
}
} // namespace Thalk::HeroStatKeys
