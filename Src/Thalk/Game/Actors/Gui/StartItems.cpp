/*
 * Builds the text key of an equipable. A category in the table below gets a compound key of
 * category, class name and item name, while an item of a plain category is known by its name
 * alone.
 */
#include "Thalk/Game/Actors/Gui/StartItems.h"

#include <algorithm>
#include <iterator>

namespace Thalk
{
namespace
{
const char* const HERO_CLASS_NAMES[] = {"Unknown", "Wizard", "Thief", "Executioner"};

const char* const CLASS_ITEM_CATEGORIES[] = {"Grigris",  "Hat",   "Head",     "Cowl",          "Eyes",  "Mouth",
                                             "Item",     "Hairs", "Hair",     "CharacterBody", "Motor", "Barber",
                                             "Mustache", "Body",  "CustoSpe", "Weapon",        "Hero"};
} // namespace

const char* GetHeroClassName(std::uint32_t uiClass)
{
    // A class id past the table falls back to "Unknown", so 4 reads the same as 0.
    return uiClass < std::size(HERO_CLASS_NAMES) ? HERO_CLASS_NAMES[uiClass] : HERO_CLASS_NAMES[0];
}

bool IsPlainItemCategory(const std::string& strCategory)
{
    return std::none_of(std::begin(CLASS_ITEM_CATEGORIES), std::end(CLASS_ITEM_CATEGORIES),
                        [&strCategory](const char* szCategory) { return strCategory == szCategory; });
}

std::string GetEquipableKey(const GC::Hero::Equipable& oEquipable)
{
    if (IsPlainItemCategory(oEquipable.category()))
    {
        return oEquipable.name();
    }
    // Category "Hat", class 2 and name "Red" give "Hat_Thief_Red".
    return oEquipable.category() + "_" + GetHeroClassName(oEquipable.idclass()) + "_" + oEquipable.name();
}
} // namespace Thalk
