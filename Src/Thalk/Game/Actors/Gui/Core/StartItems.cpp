/*
 * Sorts item categories into part types and builds the key that names an item. GetEquipableKey
 * asks IsPlainItemCategory whether the class name belongs in the key, and that answer comes from
 * GetItemPartTypeOfGroup, so a category added there also changes the keys. The functions share
 * only constant tables and can be called in any order.
 */
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"

#include "Thalk/Game/Actors/Items/ItemInfo.h"

#include <algorithm>
#include <iterator>

namespace Thalk
{
namespace
{
// The index is the class id, so the order is fixed and a new class goes at the end.
const char* const HERO_CLASS_NAMES[] = {"Unknown", "Wizard", "Thief", "Executioner"};

// The groups of the hero's look, which are item parts of type 3.
const char* const CUSTO_GROUPS[] = {"Hat",  "Head",          "Cowl",  "Eyes",   "Mouth",    "Item",    "Hairs",
                                    "Hair", "CharacterBody", "Motor", "Barber", "Mustache", "CustoSpe"};
} // namespace

const char* GetHeroClassName(std::uint32_t uiClass)
{
    return uiClass < std::size(HERO_CLASS_NAMES) ? HERO_CLASS_NAMES[uiClass] : HERO_CLASS_NAMES[0];
}

std::int32_t GetItemPartTypeOfGroup(const std::string& strGroup)
{
    if (strGroup == "Grigris")
    {
        return ITEM_PART_GRIGRIS;
    }
    if (std::find(std::begin(CUSTO_GROUPS), std::end(CUSTO_GROUPS), strGroup) != std::end(CUSTO_GROUPS))
    {
        return ITEM_PART_CUSTOSPE;
    }
    if (strGroup == "Body")
    {
        return ITEM_PART_BODY;
    }
    if (strGroup == "Weapon")
    {
        return ITEM_PART_WEAPON;
    }
    return strGroup == "Hero" ? ITEM_PART_HERO : ITEM_PART_CONSOMMABLE;
}

bool IsPlainItemCategory(const std::string& strCategory)
{
    return GetItemPartTypeOfGroup(strCategory) == ITEM_PART_CONSOMMABLE;
}

std::string GetEquipableKey(const GC::Hero::Equipable& oEquipable)
{
    if (IsPlainItemCategory(oEquipable.category()))
    {
        return oEquipable.name();
    }
    // Category "Weapon", class 2 and name "Dagger" give "Weapon_Thief_Dagger".
    return oEquipable.category() + "_" + GetHeroClassName(oEquipable.idclass()) + "_" + oEquipable.name();
}
} // namespace Thalk
