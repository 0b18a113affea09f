#pragma once

#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// The home screen's rules apart from its windows: class numbers, the texts of
// the characteristics, the grigris bonuses, the pending inventory changes and
// the selection after a deletion.
namespace Thalk::HomeRules
{
// The class-name table: 0 "Unknown", 1 "Wizard", 2 "Thief", 3 "Executioner";
// any other id is "Unknown".
const char* GetClassName(std::uint32_t uiClass);
// A class with a portrait, a class file and a scene: ids 1 to 3.
bool IsKnownClass(std::uint32_t uiClass);
// The protocol's HeroClass (wizard 1, thief 2, executioner 3, the rider and
// any other 0) as a table id.
std::uint32_t FromHeroClass(int iHeroClass);

// A base value: "0", a whole value as an integer, else the shortest general
// form (1.5); non-finite values read 0.
std::string FormatStatValue(float fValue);
// A bonus: green "+n" above 0, red "n" otherwise, n truncated toward zero and
// clamped to int32 (non-finite reads 0), in the colour markup.
std::string FormatStatBonus(float fValue);
// The ten totals of the grigris among the records: maluses add up, of the
// bonuses to one characteristic only the largest counts.
ItemStatistics SumGrigrisBonuses(const std::vector<CItemInfo>& vItems);

// A pending change: units of an equipable added to (or taken from, negative)
// a mission slot. The first entry of the same equipable and slot takes the
// delta; an entry back at 0 stays.
void MergeInventoryChange(std::vector<InventoryRack::CInventoryChange>& vChanges, std::int32_t iEquipable,
                          std::int32_t iDelta, std::int32_t iSlot);

// The selection after the hero at iRemoved of a roster is deleted.
std::int32_t SelectionAfterDelete(std::int32_t iSelected, std::int32_t iRemoved);

// "reward_<category>_level_<level>", or "reward_None_level_0" without a category.
std::string HeroTitleKey(const std::string& strCategory, std::uint32_t uiLevel);

// A story as the editor takes it: at most MAX_STORY_BYTES of UTF-8, cut on
// a character boundary.
constexpr std::size_t MAX_STORY_BYTES = 4096;
std::string ClampStory(const std::string& strStory);
} // namespace Thalk::HomeRules
