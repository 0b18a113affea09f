/*
 * Feeds tables of inputs to the functions of HomeRules and HeroStatKeys and compares the results
 * with literal texts and numbers. No window is opened: the functions are called directly, and the
 * one state carried between calls is the change list a test passes in itself. The rows mix usual
 * values with edges such as NaN, infinity, ids past the table and values beyond 32 bits.
 */
#include "Thalk/Game/Actors/Gui/Heroes/HomeRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace Thalk;

TEST(HomeRules, ClassIdsIndexTheTableAndEveryOtherIdIsUnknown)
{
    // Id 0 is unknown just like the ids past the last class, so a class added as id 4 has to
    // change that row here. The largest unsigned value shows that an id is bounded before it can
    // index a table.
    const std::vector<std::pair<std::uint32_t, std::string>> vCases = {
        {0, "Unknown"},
        {1, "Wizard"},
        {2, "Thief"},
        {3, "Executioner"},
        {4, "Unknown"},
        {7, "Unknown"},
        {std::numeric_limits<std::uint32_t>::max(), "Unknown"}};
    for (const auto& [uiClass, strName] : vCases)
    {
        EXPECT_EQ(HomeRules::GetClassName(uiClass), strName) << uiClass;
        EXPECT_EQ(HomeRules::IsKnownClass(uiClass), strName != "Unknown") << uiClass;
    }
    // The protocol's HeroClass: 3 is the executioner, the rider and the rest none.
    const std::vector<std::pair<int, std::uint32_t>> vProtocol = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}};
    // The protocol value is signed and the table id is not: -1 has to come out as 0 instead of
    // wrapping to 4294967295.
    for (const auto& [iProtocol, uiTable] : vProtocol)
        EXPECT_EQ(HomeRules::FromHeroClass(iProtocol), uiTable) << iProtocol;
}

TEST(HomeRules, ValueTextsAreWholeNumbersOrTheShortestForm)
{
    // 0.1f is stored as slightly more than 0.1, so a print of all its digits would fail this row.
    // Values that are not finite read 0.
    const std::vector<std::pair<float, std::string>> vCases = {{12.0f, "12"},
                                                               {0.0f, "0"},
                                                               {1.5f, "1.5"},
                                                               {-3.0f, "-3"},
                                                               {0.1f, "0.1"},
                                                               {2.5f, "2.5"},
                                                               {160.0f, "160"},
                                                               {std::numeric_limits<float>::quiet_NaN(), "0"},
                                                               {std::numeric_limits<float>::infinity(), "0"}};
    for (const auto& [fValue, strText] : vCases)
        EXPECT_EQ(HomeRules::FormatStatValue(fValue), strText) << fValue;
}

TEST(HomeRules, BonusTextsAreGreenAboveZeroRedOtherwiseTruncatedAndClamped)
{
    // The colour follows the float and the number follows its truncation: 0.5 is above zero, hence
    // green, yet prints +0, while -0.5 is red and prints 0 without a sign. 1e12 does not fit 32
    // bits and stops at 2147483647, since converting such a float directly is undefined in C++.
    // NaN is not above zero, so it lands on the red side.
    const std::vector<std::pair<float, std::string>> vCases = {
        {5.0f, "#color#00FF00FF+5#/color#"},
        {-6.0f, "#color#FF0000FF-6#/color#"},
        {0.5f, "#color#00FF00FF+0#/color#"},
        {-0.5f, "#color#FF0000FF0#/color#"},
        {1e12f, "#color#00FF00FF+2147483647#/color#"},
        {-1e12f, "#color#FF0000FF-2147483648#/color#"},
        {std::numeric_limits<float>::quiet_NaN(), "#color#FF0000FF0#/color#"},
    };
    for (const auto& [fValue, strText] : vCases)
        EXPECT_EQ(HomeRules::FormatStatBonus(fValue), strText) << fValue;
}

// Fills just the two statistics the sums are checked on; iKind lets a row turn the same charm into
// another part type.
CItemInfo Grigris(float fLife, float fMana, std::int32_t iKind = ITEM_PART_GRIGRIS)
{
    CItemInfo kItem;
    kItem.m_strName = "Charm";
    kItem.m_iCount = 1;
    kItem.m_iPartType = iKind;
    kItem.m_afStatistics[ITEM_STAT_PV] = fLife;
    kItem.m_afStatistics[ITEM_STAT_PM] = fMana;
    return kItem;
}

// Maluses add up; of several bonuses only the largest counts; other kinds count nothing.
TEST(HomeRules, TheGrigrisRuleAddsMalusesAndKeepsTheLargestBonus)
{
    struct SCase
    {
        std::vector<CItemInfo> m_vItems;
        float m_fLife;
        float m_fMana;
    };
    // Row one: the larger of 3 and 5 gives 5 life, while -2 and -4 add up to -6 mana. Row two
    // mixes both rules: 5 - 4 = 1. The NaN row shows that a value is dropped by itself, because
    // the same item's 2 mana still counts.
    const std::vector<SCase> vCases = {
        {{Grigris(3, -2), Grigris(5, -4)}, 5.0f, -6.0f},
        {{Grigris(5, 0), Grigris(-4, 0)}, 1.0f, 0.0f},
        {{Grigris(5, 0), Grigris(9, 0, ITEM_PART_CONSOMMABLE)}, 5.0f, 0.0f},
        {{Grigris(std::numeric_limits<float>::quiet_NaN(), 2)}, 0.0f, 2.0f},
        {{}, 0.0f, 0.0f},
    };
    for (std::size_t i = 0; i < vCases.size(); ++i)
    {
        const ItemStatistics afTotals = HomeRules::SumGrigrisBonuses(vCases[i].m_vItems);
        EXPECT_FLOAT_EQ(afTotals[ITEM_STAT_PV], vCases[i].m_fLife) << "case " << i;
        EXPECT_FLOAT_EQ(afTotals[ITEM_STAT_PM], vCases[i].m_fMana) << "case " << i;
    }
}

// A whole stack to slot 2 and back leaves one entry at 0; another slot is another entry.
TEST(HomeRules, ChangesMergeByEquipableAndSlotAndAnEntryBackAtZeroStays)
{
    std::vector<InventoryRack::CInventoryChange> vChanges;
    HomeRules::MergeInventoryChange(vChanges, 40, 3, 2);
    HomeRules::MergeInventoryChange(vChanges, 40, 2, 3);
    // The -3 meets the first call's +3 on equipable 40 and slot 2, giving 0 in place at index 0.
    // Equipable -1 on that same slot is a key of its own, so three entries remain.
    HomeRules::MergeInventoryChange(vChanges, 40, -3, 2);
    HomeRules::MergeInventoryChange(vChanges, -1, 1, 2);
    ASSERT_EQ(vChanges.size(), 3u);
    EXPECT_EQ(vChanges[0].m_iEquipable, 40);
    EXPECT_EQ(vChanges[0].m_iSlot, 2);
    EXPECT_EQ(vChanges[0].m_iQuantity, 0);
    EXPECT_EQ(vChanges[1].m_iQuantity, 2);
    EXPECT_EQ(vChanges[2].m_iEquipable, -1);
}

TEST(HomeRules, TheSelectionAfterADeleteKeepsTheSameHeroOrTheOneBefore)
{
    // {selected, removed, new selection}
    const std::vector<std::array<std::int32_t, 3>> vCases = {{0, 0, 0}, {2, 1, 1}, {2, 2, 1},
                                                             {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    // Removing a row before the selected one shifts it down, {2, 1} to 1; removing the selected
    // row takes the one before, {2, 2} to 1, but stops at 0 for {0, 0}. A removal after it, {0,
    // 1}, changes nothing.
    for (const auto& kCase : vCases)
        EXPECT_EQ(HomeRules::SelectionAfterDelete(kCase[0], kCase[1]), kCase[2]) << kCase[0] << " " << kCase[1];
}

TEST(HomeRules, TitlesAndStories)
{
    // Without a reward name the level passed in is dropped as well: 4 becomes 0.
    EXPECT_EQ(HomeRules::HeroTitleKey("", 4), "reward_None_level_0");
    EXPECT_EQ(HomeRules::HeroTitleKey("gamewin", 3), "reward_gamewin_level_3");
    EXPECT_EQ(HomeRules::ClampStory("short"), "short");
    // Cut on a character boundary: a two-byte character straddling the limit goes whole.
    const std::string strLong = std::string(HomeRules::MAX_STORY_BYTES - 1, 'a') + "\xC3\xA9" + "tail";
    // The first byte of the two-byte character is the last one that would fit, so a plain cut
    // would leave half a character. The result is therefore one byte under the limit.
    EXPECT_EQ(HomeRules::ClampStory(strLong), std::string(HomeRules::MAX_STORY_BYTES - 1, 'a'));
}
} // namespace

#include "DelvornHeroDialect.pb.h"
#include "Thalk/Gui/HeroStatKeys.h"

namespace
{
using namespace Thalk;

TEST(HeroStatKeys, TheTableKeepsItsOrderRatiosAndFormats)
{
    EXPECT_STREQ(HeroStatKeys::GetKey(0), "gamewin");
    EXPECT_STREQ(HeroStatKeys::GetKey(28), "roundlose");
    EXPECT_STREQ(HeroStatKeys::GetKey(29), "roundwin");
    EXPECT_STREQ(HeroStatKeys::GetKey(37), "throwtreasure");
    EXPECT_STREQ(HeroStatKeys::GetKey(38), "");
    GC::Hero::ResponseHeroStatistics kAnswer;
    kAnswer.set_gamewin(5);
    kAnswer.set_gameloose(0);
    kAnswer.set_exittreasure(2);
    kAnswer.set_lovegain(2.75f);
    kAnswer.set_herokilled(3);
    kAnswer.set_death(2);
    kAnswer.set_roundlose(7);
    kAnswer.set_roundwin(1);
    const HeroStatKeys::Values afValues = HeroStatKeys::ReadValues(kAnswer);
    // gameloose was set to 0, and a ratio over it has to read 0 instead of infinity. The other two
    // ratios have real divisors: 3 over 2 gives 1.5 and 5 over 2 gives 2.5.
    EXPECT_EQ(afValues[2], 0.0f) << "a zero divisor";
    EXPECT_FLOAT_EQ(afValues[5], 1.5f);
    EXPECT_FLOAT_EQ(afValues[17], 2.5f);
    EXPECT_EQ(afValues[28], 7.0f);
    EXPECT_EQ(afValues[29], 1.0f);
    int iDecimal = 0;
    int iMeasured = 0;
    for (std::size_t i = 0; i < HeroStatKeys::COUNT; ++i)
    {
        iDecimal += HeroStatKeys::IsDecimalStat(HeroStatKeys::GetKey(i));
        iMeasured += HeroStatKeys::IsMeasuredStat(HeroStatKeys::GetKey(i));
    }
    EXPECT_EQ(iDecimal, 10);
    EXPECT_EQ(iMeasured, 5);
    // Decimals and units are independent: moneywin is whole but has a unit, ratiowinloose has
    // decimals and none. Whole statistics are cut (2.75 to 2) while decimal ones are rounded
    // (3.456 to 3.46). Keys are case-sensitive, yet an unlisted one such as Gamewin is still
    // formatted as a whole number.
    const std::vector<std::tuple<const char*, float, const char*, const char*>> vRows = {
        {"ratiowinloose", 0.0f, "0.00", ""},  {"ratiowinexit", 1.5f, "1", ""},
        {"lovegain", 2.75f, "2", ""},         {"durationcarried", 0.0f, "0.00", "SEC"},
        {"moneywin", 0.0f, "0", "MH"},        {"distwalk", 3.456f, "3.46", "KM"},
        {"healgiven", 1.0f, "1.00", "KH"},    {"damagegiven", 1.0f, "1.00", "KD"},
        {"gamewin", 3e10f, "2147483647", ""}, {"gamewin", std::numeric_limits<float>::infinity(), "0", ""},
        {"Gamewin", 1.0f, "1", ""},
    };
    for (const auto& [szKey, fValue, szText, szUnit] : vRows)
    {
        EXPECT_EQ(HeroStatKeys::FormatValue(szKey, fValue), szText) << szKey << " " << fValue;
        EXPECT_EQ(HeroStatKeys::GetStatUnitKey(szKey), szUnit) << szKey;
    }
}
} // namespace
