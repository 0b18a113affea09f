#pragma once

#include "Thalk/Game/Actors/Items/ItemSlots.h"

#include "DelvornHeroDialect.pb.h"

#include <cstdint>
#include <string>

namespace Thalk
{
class DataInfoManager;

// The equipment the game center offers: the life and mana elixirs, of no
// class (class 0), and one weapon and one charm per class (1 Wizard, 2 Thief,
// 3 Executioner): a charm's picture is named after its class.
enum EItemCatalogueId : std::uint32_t
{
    ITEM_ID_LIFE_ELIXIR = 101,
    ITEM_ID_MANA_ELIXIR = 102,
    ITEM_ID_WIZARD_WEAPON = 111,
    ITEM_ID_THIEF_WEAPON = 112,
    ITEM_ID_EXECUTIONER_WEAPON = 113,
    ITEM_ID_WIZARD_CHARM = 121,
    ITEM_ID_THIEF_CHARM = 122,
    ITEM_ID_EXECUTIONER_CHARM = 123,
};

// The charm of a hero class by its name ("Wizard", "Thief", "Executioner");
// 0 for any other name.
std::uint32_t GetCharmOfHeroClass(const std::string& strHeroClass);

// The equipment answer of a hero class, as the game center sends it: class
// 0 gets the items of no class, which the start menus file apart from every
// class's looks.
GC::Hero::ResponseHeroEquipableForClass MakeItemCatalogue(std::uint32_t uiClass);

// A level launched directly has no game center: the cache gets the
// catalogue of class 0 and of the three classes unless it already knows it.
void FillDirectLaunchCatalogue(DataInfoManager& kCache);

// The items a hero of that class (by its name) carries in a directly
// launched level: three life elixirs, two mana elixirs and its class's charm,
// in the first three slots (no charm for a class of no such name).
CItemSlots GetDirectLaunchInventory(const std::string& strHeroClass);
} // namespace Thalk
