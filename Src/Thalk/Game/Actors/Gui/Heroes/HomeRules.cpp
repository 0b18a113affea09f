/*
 * Turns class ids, characteristic values, item records, hero selections and titles into the values
 * and texts the home screen shows. The functions keep no state between calls and need no call
 * order; the one argument changed in place is the list given to MergeInventoryChange. Both
 * class-id functions share one name table, and bonus texts go through one clamping helper.
 */
#include "Thalk/Game/Actors/Gui/Heroes/HomeRules.h"

#include "Sdk/Common/Utf8.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace Thalk::HomeRules
{
namespace
{
constexpr const char* CLASS_NAMES[] = {"Unknown", "Wizard", "Thief", "Executioner"};

std::int64_t ToClampedInt(float fValue)
{
    if (!std::isfinite(fValue))
        return 0;
    const double dValue = std::trunc(static_cast<double>(fValue));
    // The bounds are tested in double, before the integer cast, since a float such as 3e9 does not
    // fit int32.
    if (dValue >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int64_t>(dValue);
}
} // namespace

const char* GetClassName(std::uint32_t uiClass)
{
    return IsKnownClass(uiClass) ? CLASS_NAMES[uiClass] : CLASS_NAMES[0];
}

bool IsKnownClass(std::uint32_t uiClass)
{
    return uiClass >= 1 && uiClass < std::size(CLASS_NAMES);
}

std::uint32_t FromHeroClass(int iHeroClass)
{
    return iHeroClass >= 1 && iHeroClass <= 3 ? static_cast<std::uint32_t>(iHeroClass) : 0;
}

std::string FormatStatValue(float fValue)
{
    if (!std::isfinite(fValue) || fValue == 0.0f)
        return "0";
    // The 1e15 limit keeps the cast within long long; larger whole values take the general form
    // below.
    if (std::trunc(fValue) == fValue && std::fabs(fValue) < 1e15f)
        return std::to_string(static_cast<long long>(fValue));
    // The shortest form that reads back as the same float.
    char szText[48] = "";
    for (int iDigits = 1; iDigits <= 17; ++iDigits)
    {
        std::snprintf(szText, sizeof(szText), "%.*g", iDigits, static_cast<double>(fValue));
        if (std::strtof(szText, nullptr) == fValue)
            break;
    }
    return szText;
}

std::string FormatStatBonus(float fValue)
{
    const std::int64_t iValue = ToClampedInt(fValue);
    // The sign is read from the raw value, not the truncated one: 0.4 gives a green "+0", while 0
    // gives a red "0".
    const bool bPositive = std::isfinite(fValue) && fValue > 0.0f;
    return std::string(bPositive ? "#color#00FF00FF+" : "#color#FF0000FF") + std::to_string(iValue) + "#/color#";
}

ItemStatistics SumGrigrisBonuses(const std::vector<CItemInfo>& vItems)
{
    // Maluses are summed and bonuses keep their maximum, so the order of items does not decide
    // which bonus counts: +5, +8, -2 and -3 on one characteristic give 8 - 5 = 3.
    ItemStatistics afNegative = {};
    ItemStatistics afLargest = {};
    for (const CItemInfo& kItem : vItems)
    {
        if (kItem.m_iPartType != ITEM_PART_GRIGRIS)
            continue;
        for (std::size_t i = 0; i < afNegative.size(); ++i)
        {
            const float fValue = kItem.m_afStatistics[i];
            if (!std::isfinite(fValue) || fValue == 0.0f)
                continue;
            if (fValue < 0.0f)
                afNegative[i] += fValue;
            else if (fValue > afLargest[i])
                afLargest[i] = fValue;
        }
    }
    ItemStatistics afTotal = {};
    for (std::size_t i = 0; i < afTotal.size(); ++i)
        afTotal[i] = afNegative[i] + afLargest[i];
    return afTotal;
}

void MergeInventoryChange(std::vector<InventoryRack::CInventoryChange>& vChanges, std::int32_t iEquipable,
                          std::int32_t iDelta, std::int32_t iSlot)
{
    for (InventoryRack::CInventoryChange& kChange : vChanges)
        if (kChange.m_iEquipable == iEquipable && kChange.m_iSlot == iSlot)
        {
            kChange.m_iQuantity += iDelta;
            return;
        }
    vChanges.push_back({iEquipable, iDelta, iSlot});
}

std::int32_t SelectionAfterDelete(std::int32_t iSelected, std::int32_t iRemoved)
{
    // Keeps the same hero selected when an earlier one goes: selection 3 with 1 removed becomes 2.
    // Removing the selected hero picks the one before it, or 0 at the start.
    if (iSelected == iRemoved)
        return iRemoved > 0 ? iRemoved - 1 : 0;
    return iSelected > iRemoved ? iSelected - 1 : iSelected;
}

std::string HeroTitleKey(const std::string& strCategory, std::uint32_t uiLevel)
{
    if (strCategory.empty())
        return "reward_None_level_0";
    return "reward_" + strCategory + "_level_" + std::to_string(uiLevel);
}

std::string ClampStory(const std::string& strStory)
{
    return Sdk::CutUtf8(strStory, MAX_STORY_BYTES);
}
} // namespace Thalk::HomeRules
