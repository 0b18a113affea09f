/*
 * Checks the equipment slots of a cache created while the game-center actor is in its Connected
 * state, which the fixture sets up without a real connection. Items are put into rack or
 * customisation slots by index and read back, directly or through the current hero's item list.
 * The last test follows a synchronisation failure from the cache to the request the actor sends.
 */
#include "GameCenterActorFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Test;
namespace GC = Thalk::GC;

Thalk::CItemInfo Item(const std::string& strEquipable, std::uint32_t uiCount)
{
    Thalk::CItemInfo oItem;
    oItem.m_strName = strEquipable;
    oItem.m_iCount = uiCount;
    return oItem;
}

// The cache made while the game-center actor plays online.
using EquipmentSlotTest = CConnectedActorTest;

TEST_F(EquipmentSlotTest, OnlineCacheHasSixRackAndThreeCustomisationSlots)
{
    EXPECT_EQ(Cache().GetRackSlots().size(), 6u);
    EXPECT_EQ(Cache().GetCustoSlots().size(), 3u);
    // Valid indices are 0 to 5, so 6 is the first one outside.
    Cache().SetRackSlot(Item("potion", 1), 6);
    for (const Thalk::CItemInfo& oSlot : Cache().GetRackSlots())
    {
        EXPECT_TRUE(oSlot.IsEmpty()) << "an index past the slots changes nothing";
    }
}

TEST_F(EquipmentSlotTest, HeroItemsKeepTheirRackPositionAndNeedAKnownEquipable)
{
    GC::Hero::Equipable potion;
    potion.set_id(11);
    potion.set_idclass(0);
    potion.set_category("Consommable");
    potion.set_name("potion");
    // Rack items carry only a name; this entry is what later turns "potion" into equipable 11.
    Cache().SetEquipableByName("potion", potion);
    Cache().SetRackSlot(Item("potion", 3), 0);
    Cache().SetRackSlot(Item("potion", 1), 2);
    Cache().SetRackSlot(Item("unknown", 1), 4);
    // Slots 0, 2 and 4 are filled, but "unknown" has no equipable and is skipped. Two items
    // remain, and they keep slot numbers 0 and 2 rather than being renumbered.
    Cache().SetCurrentHeroItems(Cache().GetRackSlots());
    const GC::Hero::Hero& hero = Cache().GetCurrentHero();
    ASSERT_EQ(hero.listitem_size(), 2);
    EXPECT_EQ(hero.listitem(0).idslot(), 0u);
    EXPECT_EQ(hero.listitem(0).quantity(), 3u);
    EXPECT_EQ(hero.listitem(1).idslot(), 2u);
    EXPECT_EQ(hero.listitem(1).equipable().id(), 11u);
    Cache().ResetRackSlots();
    EXPECT_TRUE(Cache().GetRackSlots()[0].IsEmpty());
    EXPECT_EQ(Cache().GetRackSlots().size(), 6u);
}

TEST_F(EquipmentSlotTest, CustomisationSlotsAreFoundByKindNameAndText)
{
    Thalk::CItemInfo oHat = Item("hat", 1);
    oHat.m_iPartType = Thalk::ITEM_PART_BODY;
    oHat.m_strGroup = "Head";
    Cache().SetCustoSlot(oHat, 1);
    // The kind is matched without regard to case, the group name exactly.
    EXPECT_TRUE(Cache().IsInCustoSlots("body", "Head"));
    EXPECT_FALSE(Cache().IsInCustoSlots("Body", "head"));
    EXPECT_FALSE(Cache().IsInCustoSlots("Weapon", "Head"));
    EXPECT_FALSE(Cache().IsInCustoSlots("Nothing", "Head"));
    EXPECT_EQ(Thalk::ParseItemPartType("GRIGRIS"), Thalk::ITEM_PART_GRIGRIS);
}
TEST_F(EquipmentSlotTest, SyncFailureIsFlaggedForTheLocalPlayerAndReportedAlways)
{
    Cache().OnSyncFailure(false, "turn 40");
    EXPECT_FALSE(Cache().m_bSyncFailure);
    // The flag depends on the first argument being true.
    Cache().OnSyncFailure(true, "turn 41");
    EXPECT_TRUE(Cache().m_bSyncFailure);
    EXPECT_TRUE(m_game.LogHas("RequestReportSyncFailure"));
    EXPECT_TRUE(m_pActor->GetPendingCalls().empty()) << "no answer is awaited";
    Cache().OnHostDisconnected();
    EXPECT_TRUE(Cache().m_bHostDisconnected);
}
} // namespace
