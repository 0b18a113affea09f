/*
 * Checks the scripted inventory: what the user owns, what a hero's slots carry, and how a save
 * moves units between the two. Update builds a save with a single operation, Apply accepts or
 * refuses it, and Owned and HeroItems read back both sides.
 */
#include "Support/GameCenter/ScriptedInventory.h"

#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Game/Actors/Items/InventoryAnswers.h"

#include <gtest/gtest.h>

namespace
{
namespace Hero = Thalk::GC::Hero;
using Test::CScriptedInventory;

// Adding is seen from the hero: added units leave the user for the slot, removed ones go back to
// the user.
Hero::RequestHeroUpdateInventory Update(std::uint32_t uiHero, bool bAdd, std::uint32_t uiId, std::uint32_t uiQuantity,
                                        std::uint32_t uiSlot)
{
    Hero::RequestHeroUpdateInventory update;
    update.set_idhero(uiHero);
    Hero::HeroItemOperation* pOperation = bAdd ? update.add_lstaddedequipable() : update.add_lstremovequipable();
    pOperation->set_idequipable(uiId);
    pOperation->set_quantity(uiQuantity);
    pOperation->set_idslot(uiSlot);
    return update;
}

std::uint32_t Owned(const CScriptedInventory& inventory, std::uint32_t uiId)
{
    const Hero::ResponseUserInventory kInventory = inventory.UserInventory();
    for (const Hero::UserEquipable& owned : kInventory.listuserequipable())
        if (owned.equipable().id() == uiId)
            return owned.quantity();
    // An item the user does not have reads as zero units.
    return 0;
}

// The 60 items read as 60 records, two pages of the rack under "All".
TEST(ScriptedInventory, TheUsersSixtyItemsFillTwoRackPages)
{
    const CScriptedInventory inventory;
    const auto kRead = Thalk::InventoryAnswers::ReadUserInventory(inventory.UserInventory());
    EXPECT_EQ(kRead.m_vItems.size(), CScriptedInventory::ITEM_COUNT);
    EXPECT_FALSE(kRead.m_bTruncated);
    EXPECT_EQ(kRead.m_iClamped, 0);
    const auto vRack = Thalk::InventoryRack::Filter(kRead.m_vItems, "All");
    EXPECT_EQ(Thalk::InventoryRack::PageOf(0, vRack.size()).m_iCount, 2);
    EXPECT_EQ(Thalk::InventoryRack::Filter(kRead.m_vItems, "Grigris").size(), 54u);
}

// Saves move units between the user and a hero's slots; a save asking for
// units that are not there changes nothing.
TEST(ScriptedInventory, SavesMoveUnitsAndImpossibleOnesChangeNothing)
{
    CScriptedInventory inventory;
    // The cases share one inventory, so each starts where the last one ended and their order
    // matters. Owned and carried units add up to the twelve from the start in every row: 7 and 5,
    // later 9 and 3.
    struct SCase
    {
        bool m_bAdd;
        std::uint32_t m_uiQuantity;
        std::uint32_t m_uiSlot;
        bool m_bAccepted;
        std::uint32_t m_uiOwnedAfter;
        std::uint32_t m_uiCarriedAfter;
    } kCases[] = {
        {true, 5, 1, true, 7, 5},   // five of twelve to slot 1
        {true, 8, 2, false, 7, 5},  // only seven left
        {false, 6, 1, false, 7, 5}, // the slot holds five
        {false, 2, 1, true, 9, 3},  // two back
        {false, 1, 2, false, 9, 3}, // slot 2 holds none
    };
    for (const SCase& kCase : kCases)
    {
        EXPECT_EQ(inventory.Apply(
                      Update(70, kCase.m_bAdd, CScriptedInventory::POTION_ID, kCase.m_uiQuantity, kCase.m_uiSlot)),
                  kCase.m_bAccepted);
        EXPECT_EQ(Owned(inventory, CScriptedInventory::POTION_ID), kCase.m_uiOwnedAfter);
        // Summed over all of the hero's slots, so units that a refused save left in slot 2 would
        // show as well.
        std::uint32_t uiCarried = 0;
        for (const Hero::HeroItem& item : inventory.HeroItems(70))
            uiCarried += item.equipable().id() == CScriptedInventory::POTION_ID ? item.quantity() : 0;
        EXPECT_EQ(uiCarried, kCase.m_uiCarriedAfter);
    }
    // An unknown id is refused even for a single unit. Hero 71 stays empty because every save here
    // names hero 70.
    EXPECT_FALSE(inventory.Apply(Update(70, true, 9999, 1, 0)));
    EXPECT_TRUE(inventory.HeroItems(71).empty());
}
} // namespace
