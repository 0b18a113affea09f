#pragma once

#include "Thalk/Game/Actors/Items/ItemSlots.h"

#include "DelvornHeroDialect.pb.h"

#include <cstdint>

namespace Thalk
{
class DataInfoManager;

// The equipment the game center offers: the life and mana elixirs and the
// charm, of no class (class 0), and one weapon per class (1 Wizard, 2 Thief,
// 3 Executioner).
enum EItemCatalogueId : std::uint32_t
{
    ITEM_ID_LIFE_ELIXIR = 101,
    ITEM_ID_MANA_ELIXIR = 102,
    ITEM_ID_CHARM = 103,
    ITEM_ID_WIZARD_WEAPON = 111,
    ITEM_ID_THIEF_WEAPON = 112,
    ITEM_ID_EXECUTIONER_WEAPON = 113,
};

// The equipment answer of a hero class, as the game center sends it: class
// 0 gets the items of no class, which the start menus file apart from every
// class's looks.
GC::Hero::ResponseHeroEquipableForClass MakeItemCatalogue(std::uint32_t uiClass);

// A level launched directly has no game center: the cache gets the
// catalogue of class 0 and of the three classes unless it already knows it.
void FillDirectLaunchCatalogue(DataInfoManager& kCache);

// The items every hero of a directly launched level carries: three life
// elixirs, two mana elixirs and the charm, in the first three slots.
CItemSlots GetDirectLaunchInventory();
} // namespace Thalk
