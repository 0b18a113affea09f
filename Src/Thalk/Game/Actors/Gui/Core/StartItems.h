#pragma once

#include "DelvornHeroData.pb.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// The hero class's name by its id: 0 "Unknown", 1 "Wizard", 2 "Thief",
// 3 "Executioner"; any other id is "Unknown".
const char* GetHeroClassName(std::uint32_t uiClass);

// The item part type an equipable's category gives: "Grigris" 1, the
// customisation groups 3, "Body" 4, "Weapon" 2, "Hero" 5, anything else 0
// (a consumable).
std::int32_t GetItemPartTypeOfGroup(const std::string& strGroup);

// False for the categories whose item keys carry the class name (hats,
// heads, bodies, weapons...), true for the others (consumables...).
bool IsPlainItemCategory(const std::string& strCategory);

// The item key of an equipable, as the screens and image sets name it: its
// category, its class's name and its name joined by "_", or its name alone
// for a plain category.
std::string GetEquipableKey(const GC::Hero::Equipable& oEquipable);
} // namespace Thalk
