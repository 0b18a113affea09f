/*
 * Holds the fixed table of items and turns its rows into the equipment messages the game center
 * would send. MakeItemCatalogue builds the answer for one class, FillDirectLaunchCatalogue feeds
 * those answers to the cache, and GetDirectLaunchInventory fills the starting slots with ids from
 * the same table. The ids and classes must therefore stay in step across the rows, the inventory
 * and the class names.
 */
#include "Thalk/DataInfo/ItemCatalogue.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"

#include <algorithm>
#include <iterator>

namespace Thalk
{
namespace
{
constexpr std::uint32_t ANY_CLASS = 0;
constexpr std::uint32_t CLASS_COUNT = 3;

// One row of the catalogue; the deltas in the order PV, PM, RegenV, RegenM,
// DgMin, DgMax, Ar, Re, Cr, Fb.
struct CatalogueRow
{
    // szFx must point to a string even when there is no effect, because FillEquipable reads its
    // first character. The order of aiDeltas is fixed by the indices used there.
    std::uint32_t uiId;
    std::uint32_t uiClass;
    const char* szCategory;
    const char* szName;
    std::uint32_t uiMaxStack;
    const char* szFx;
    std::int32_t aiDeltas[10];
};

// Empty braces set all ten deltas to zero. The wizard's charm, for instance, adds 10 to PV and 5
// each to Ar and Re.
const CatalogueRow CATALOGUE[] = {
    {ITEM_ID_LIFE_ELIXIR, ANY_CLASS, "ElixirVie", "ElixirVie", 5, "LifeElixir", {}},
    {ITEM_ID_MANA_ELIXIR, ANY_CLASS, "ElixirMana", "ElixirMana", 5, "ManaElixir", {}},
    {ITEM_ID_WIZARD_CHARM, 1, "Grigris", "Luck", 1, "", {10, 0, 0, 0, 0, 0, 5, 5, 0, 0}},
    {ITEM_ID_THIEF_CHARM, 2, "Grigris", "Luck", 1, "", {10, 0, 0, 0, 0, 0, 5, 5, 0, 0}},
    {ITEM_ID_EXECUTIONER_CHARM, 3, "Grigris", "Luck", 1, "", {10, 0, 0, 0, 0, 0, 5, 5, 0, 0}},
    {ITEM_ID_WIZARD_WEAPON, 1, "Weapon", "Staff", 1, "", {0, 20, 0, 1, 2, 3, 0, 0, 0, 0}},
    {ITEM_ID_THIEF_WEAPON, 2, "Weapon", "Dagger", 1, "", {0, 0, 0, 0, 2, 4, 0, 0, 5, 0}},
    {ITEM_ID_EXECUTIONER_WEAPON, 3, "Weapon", "Axe", 1, "", {0, 0, 0, 0, 4, 6, 0, 0, 0, 2}},
};

struct InventoryRow
{
    std::uint32_t uiId;
    std::uint32_t uiQuantity;
};

const InventoryRow DIRECT_LAUNCH_INVENTORY[] = {{ITEM_ID_LIFE_ELIXIR, 3}, {ITEM_ID_MANA_ELIXIR, 2}};
// Must not be below the number of rows in DIRECT_LAUNCH_INVENTORY, or the charm would overwrite
// one of them.
constexpr std::uint32_t DIRECT_LAUNCH_CHARM_SLOT = 2;

void FillEquipable(const CatalogueRow& kRow, GC::Hero::Equipable& kOut)
{
    kOut.set_id(kRow.uiId);
    kOut.set_idclass(kRow.uiClass);
    kOut.set_category(kRow.szCategory);
    kOut.set_name(kRow.szName);
    kOut.set_maxstack(kRow.uiMaxStack);
    // Having an effect name is what makes an item consumable; in this table that holds for the two
    // elixirs.
    kOut.set_consumable(*kRow.szFx != '\0');
    if (*kRow.szFx)
    {
        kOut.set_fx(kRow.szFx);
    }
    // A new hero of the class gets its weapon.
    if (kRow.uiClass != ANY_CLASS && std::string(kRow.szCategory) == "Weapon")
    {
        kOut.set_offeredquantity(1);
    }
    kOut.set_deltapv(kRow.aiDeltas[0]);
    kOut.set_deltapm(kRow.aiDeltas[1]);
    kOut.set_deltaregenv(kRow.aiDeltas[2]);
    kOut.set_deltaregenm(kRow.aiDeltas[3]);
    kOut.set_deltadgmin(kRow.aiDeltas[4]);
    kOut.set_deltadgmax(kRow.aiDeltas[5]);
    kOut.set_deltaar(kRow.aiDeltas[6]);
    kOut.set_deltare(kRow.aiDeltas[7]);
    kOut.set_deltacr(kRow.aiDeltas[8]);
    kOut.set_deltafb(kRow.aiDeltas[9]);
}
} // namespace

GC::Hero::ResponseHeroEquipableForClass MakeItemCatalogue(std::uint32_t uiClass)
{
    GC::Hero::ResponseHeroEquipableForClass kResponse;
    kResponse.set_idclass(uiClass);
    for (const CatalogueRow& kRow : CATALOGUE)
    {
        // The match is exact: class 1 gets its charm and its staff but not the elixirs, which only
        // class 0 returns. A class without rows gives an answer with its id and an empty list.
        if (kRow.uiClass == uiClass)
        {
            FillEquipable(kRow, *kResponse.add_listequipable());
        }
    }
    return kResponse;
}

void FillDirectLaunchCatalogue(DataInfoManager& kCache)
{
    // The bound is inclusive, so this runs for class 0 and for classes 1 to 3.
    for (std::uint32_t uiClass = ANY_CLASS; uiClass <= CLASS_COUNT; ++uiClass)
    {
        const GC::Hero::ResponseHeroEquipableForClass kCatalogue = MakeItemCatalogue(uiClass);
        // One missing id is enough to add the whole class again, including items the cache already
        // has.
        const bool bKnown = std::all_of(kCatalogue.listequipable().begin(), kCatalogue.listequipable().end(),
                                        [&kCache](const GC::Hero::Equipable& kEquipable)
                                        { return kCache.FindEquipable(kEquipable.id()) != nullptr; });
        if (!bKnown)
        {
            kCache.AddEquipablesForClass(kCatalogue);
        }
    }
}

std::uint32_t GetCharmOfHeroClass(const std::string& strHeroClass)
{
    for (std::uint32_t uiClass = 1; uiClass <= CLASS_COUNT; ++uiClass)
    {
        // Names must match exactly, upper and lower case included. "Wizard" leads to class 1 and
        // so to charm 121.
        if (strHeroClass == GetHeroClassName(uiClass))
        {
            const auto* pRow =
                std::find_if(std::begin(CATALOGUE), std::end(CATALOGUE),
                             [uiClass](const CatalogueRow& kRow)
                             { return kRow.uiClass == uiClass && std::string(kRow.szCategory) == "Grigris"; });
            return pRow != std::end(CATALOGUE) ? pRow->uiId : 0;
        }
    }
    return 0;
}

CItemSlots GetDirectLaunchInventory(const std::string& strHeroClass)
{
    CItemSlots kSlots;
    // Every slot gets its own index, also those that stay empty.
    for (std::size_t i = 0; i < kSlots.m_akSlots.size(); ++i)
    {
        kSlots.m_akSlots[i].m_uiSlotIndex = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = 0; i < std::size(DIRECT_LAUNCH_INVENTORY); ++i)
    {
        kSlots.m_akSlots[i].m_uiEquipableId = DIRECT_LAUNCH_INVENTORY[i].uiId;
        kSlots.m_akSlots[i].m_uiQuantity = DIRECT_LAUNCH_INVENTORY[i].uiQuantity;
    }
    // An id of 0 means that no charm was found, and the third slot then stays as it was. A "Thief"
    // ends up with 101 three times, 102 twice and 122 once.
    if (const std::uint32_t uiCharm = GetCharmOfHeroClass(strHeroClass))
    {
        kSlots.m_akSlots[DIRECT_LAUNCH_CHARM_SLOT].m_uiEquipableId = uiCharm;
        kSlots.m_akSlots[DIRECT_LAUNCH_CHARM_SLOT].m_uiQuantity = 1;
    }
    return kSlots;
}
} // namespace Thalk
