/*
 * Checks how inventory messages from the game server become item records and money, first on the
 * conversion functions alone and then through the start menu's screens. The plain tests build
 * protobuf messages by hand, pass them to the readers in InventoryAnswers and compare the result
 * with a table of cases. The screen tests deliver whole events to a started menu state and look at
 * its lists, its balance, the requests it sent and the boxes it shows. Order matters there: the
 * menu must be started first, and an inventory answer has to arrive before a purchase of one of
 * its equipables can be priced.
 */
#include "StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Items/InventoryAnswers.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace
{
using Thalk::CItemInfo;
using Thalk::CStateGuiStart;
namespace Answers = Thalk::InventoryAnswers;
namespace Hero = Thalk::GC::Hero;

// Sets just the four fields that every case needs. Stack size, costs and bonuses stay unset and
// read as 0, so a case that depends on one sets it on the returned message.
Hero::Equipable Equipable(std::uint32_t uiId, std::uint32_t uiClass, const std::string& strCategory,
                          const std::string& strName)
{
    Hero::Equipable kEquipable;
    kEquipable.set_id(uiId);
    kEquipable.set_idclass(uiClass);
    kEquipable.set_category(strCategory);
    kEquipable.set_name(strName);
    return kEquipable;
}

// Entries keep the order in which they are added, which lets tests index the resulting records.
// The equipable is copied into the answer, and the answer owns the new entry, so the caller can go
// on using its own message.
void AddOwned(Hero::ResponseUserInventory& kAnswer, const Hero::Equipable& kEquipable, std::uint32_t uiQuantity)
{
    Hero::UserEquipable* pOwned = kAnswer.add_listuserequipable();
    *pOwned->mutable_equipable() = kEquipable;
    pOwned->set_quantity(uiQuantity);
}

// One owned equipable of each kind the server sends, and the record it makes
// (an empty key: no record).
TEST(InventoryAnswers, EachOwnedEquipableMakesTheRecordOfItsKind)
{
    // The first two fields are the input, the rest is what must come out. With an empty strKey the
    // count, group, part and stack columns are not compared.
    struct SCase
    {
        Hero::Equipable kEquipable;
        std::uint32_t uiQuantity;
        std::string strKey;
        std::int32_t iCount;
        std::string strGroup;
        std::int32_t iPart;
        std::int32_t iMaxStack;
        bool bOld;
        bool bOwnedCusto;
    };
    // The consumable rows show that the stack limit comes from the message: 10 here, and 0 for
    // Heal_old, which sets none.
    Hero::Equipable kPotion = Equipable(1, 0, "PopoSoin", "Heal");
    kPotion.set_maxstack(10);
    Hero::Equipable kHugeStack = Equipable(9, 0, "PopoMagie", "Mana");
    // Above the largest signed 32-bit value, so a plain conversion to the record's signed field
    // would not keep it; the expected result is MAX_STACK.
    kHugeStack.set_maxstack(4000000000u);
    // Wearable rows (Body, Weapon, CustoSpe) put the class name into the key, use the item's name
    // as group and have no stack limit (-1). They count 1 whatever the quantity: three Robes still
    // give a count of 1. Grigris and Hero keys carry the category but no class name, although
    // their class is 1.
    const SCase kCases[] = {
        {kPotion, 5, "Heal", 5, "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, 10, false, false},
        {Equipable(2, 0, "PopoSoin", "Heal_old"), 2, "Heal_old", 2, "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, 0, true,
         false},
        {Equipable(3, 1, "Grigris", "Luck"), 1, "Grigris_Luck", 1, "Grigris", Thalk::ITEM_PART_GRIGRIS, 1, false,
         false},
        {Equipable(4, 1, "Body", "Robe"), 3, "Body_Wizard_Robe", 1, "Robe", Thalk::ITEM_PART_BODY, -1, false, true},
        {Equipable(5, 2, "Weapon", "Dagger"), 1, "Weapon_Thief_Dagger", 1, "Dagger", Thalk::ITEM_PART_WEAPON, -1, false,
         true},
        {Equipable(6, 3, "CustoSpe", "Cape"), 1, "CustoSpe_Executioner_Cape", 1, "Cape", Thalk::ITEM_PART_CUSTOSPE, -1,
         false, true},
        {Equipable(7, 1, "Hero", "Merlin"), 1, "Hero_Merlin", 1, "Hero", Thalk::ITEM_PART_HERO, 1, false, false},
        // Only marked as owned.
        {Equipable(8, 1, "Hat", "Cone"), 1, "", 0, "", 0, 0, false, true},
        // Nothing at all.
        {Equipable(10, 0, "PopoSoin", "None"), 0, "", 0, "", 0, 0, false, false},
        // Hostile numbers are brought into range; an unknown category is a consumable.
        {kHugeStack, 4000000000u, "Mana", Answers::MAX_QUANTITY, "PopoMagie", Thalk::ITEM_PART_CONSOMMABLE,
         Answers::MAX_STACK, false, false},
        {Equipable(11, 7, "NoSuchKind", "Thing"), 3, "Thing", 3, "NoSuchKind", Thalk::ITEM_PART_CONSOMMABLE, 0, false,
         false},
    };
    for (const SCase& kCase : kCases)
    {
        Hero::ResponseUserInventory kAnswer;
        AddOwned(kAnswer, kCase.kEquipable, kCase.uiQuantity);
        const Answers::CUserInventory kRead = Answers::ReadUserInventory(kAnswer);
        SCOPED_TRACE(kCase.kEquipable.name());
        EXPECT_EQ(kRead.m_vOwnedCustoIds.size(), kCase.bOwnedCusto ? 1u : 0u);
        // Has to be an ASSERT, because m_vItems[0] is read below and must exist. A failure here
        // ends the whole test, so later rows are not run.
        ASSERT_EQ(kRead.m_vItems.size(), kCase.strKey.empty() ? 0u : 1u);
        if (kCase.strKey.empty())
            continue;
        const CItemInfo& kItem = kRead.m_vItems[0];
        EXPECT_EQ(kItem.m_strName, kCase.strKey);
        EXPECT_EQ(kItem.m_iCount, kCase.iCount);
        EXPECT_EQ(kItem.m_strGroup, kCase.strGroup);
        EXPECT_EQ(kItem.m_iPartType, kCase.iPart);
        EXPECT_EQ(kItem.m_iMaxStack, kCase.iMaxStack);
        EXPECT_EQ(kItem.m_bOld, kCase.bOld);
        // Counts the values that were cut, not the records: the huge row exceeds both the quantity
        // and the stack limit, hence 2.
        EXPECT_EQ(kRead.m_iClamped, kCase.uiQuantity > 1000000u ? 2 : 0);
    }
}

TEST(InventoryAnswers, AGrigrisCarriesItsBonusesAndAnAnswerPastTheLimitIsCut)
{
    Hero::ResponseUserInventory kAnswer;
    Hero::Equipable kLuck = Equipable(3, 1, "Grigris", "Luck");
    kLuck.set_deltapv(12);
    kLuck.set_deltafb(-3);
    // Added first so that it is record 0 and survives the cut, which drops entries from the end.
    AddOwned(kAnswer, kLuck, 1);
    // Together with the Grigris this makes MAX_RECORDS + 6 entries. They share the name Heal but
    // have different ids, and each must give its own record for the limit to be reached.
    for (std::size_t i = 0; i < Answers::MAX_RECORDS + 5; ++i)
        AddOwned(kAnswer, Equipable(100 + static_cast<std::uint32_t>(i), 0, "PopoSoin", "Heal"), 1);
    const Answers::CUserInventory kRead = Answers::ReadUserInventory(kAnswer);
    ASSERT_EQ(kRead.m_vItems.size(), Answers::MAX_RECORDS);
    EXPECT_TRUE(kRead.m_bTruncated);
    EXPECT_FLOAT_EQ(kRead.m_vItems[0].m_afStatistics[Thalk::ITEM_STAT_PV], 12.0f);
    // A bonus may be negative and must keep its sign on the way to the float statistic.
    EXPECT_FLOAT_EQ(kRead.m_vItems[0].m_afStatistics[Thalk::ITEM_STAT_FB], -3.0f);
    EXPECT_EQ(kRead.m_vItems[0].m_iReserved, Answers::GRIGRIS_RESERVED);
}

TEST(InventoryAnswers, APurchaseTakesQuantityTimesCostOverSoldQuantityAndNeverGoesBelowZero)
{
    struct SCase
    {
        std::int64_t iMoney;
        std::uint32_t uiQuantity;
        std::uint32_t uiCost;
        std::uint32_t uiSold;
        std::int64_t iLeft;
        bool bShort;
    };
    // The division comes after the product and rounds down: 1 x 99 / 2 is 49, so 1000 leaves 951.
    // Spending exactly all the money is not short; only a price above the balance sets bShort, and
    // the balance then becomes 0. In the last row 65536 x 65536 is 2^32, which would wrap to 0 in
    // 32 bits and leave the money untouched. The row before has a product of 1.6e19, too large
    // even for a signed 64-bit value.
    const SCase kCases[] = {
        {1000, 3, 100, 2, 850, false},
        {1000, 3, 100, 1, 700, false},
        {1000, 1, 99, 2, 951, false},
        // Sold quantity 0 is read as 1.
        {1000, 3, 100, 0, 700, false},
        {100, 1, 100, 1, 0, false},
        {100, 2, 100, 1, 0, true},
        // No 32-bit overflow of the product.
        {5000000000, 4000000000u, 4000000000u, 1, 0, true},
        {std::int64_t{1} << 62, 65536, 65536, 1, (std::int64_t{1} << 62) - (std::int64_t{1} << 32), false},
    };
    for (const SCase& kCase : kCases)
    {
        Hero::Equipable kEquipable = Equipable(1, 0, "PopoSoin", "Heal");
        kEquipable.set_virtualcost(kCase.uiCost);
        kEquipable.set_soldquantity(kCase.uiSold);
        const Answers::CPurchase kPurchase = Answers::MoneyAfterPurchase(kCase.iMoney, kCase.uiQuantity, kEquipable);
        EXPECT_EQ(kPurchase.m_iMoney, kCase.iLeft) << kCase.iMoney << " " << kCase.uiQuantity << "x" << kCase.uiCost;
        EXPECT_EQ(kPurchase.m_bShort, kCase.bShort);
    }
}

using InventoryAnswersScreen = StartMenuTest::CStartMenuTest;

// On home a user inventory answer fills the rack and asks nothing; a purchase
// of a known equipable takes its price and adds it; an unknown one is ignored.
TEST_F(InventoryAnswersScreen, OnHomeTheAnswerFillsTheRackAndAPurchaseTakesItsPrice)
{
    Start();
    Thalk::GC::LoginEvent kLogin;
    kLogin.GetData().set_name("Alice");
    kLogin.GetData().set_id(7);
    kLogin.GetData().set_virtualmoney(1000);
    Deliver(kLogin);
    ASSERT_TRUE(m_pState->GotoHome());
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    // Taken after the switch to home, so requests sent by the login or by entering the screen do
    // not count against the answer.
    const std::size_t uiSent = m_menuHost.Types().size();

    Thalk::GC::EventUserInventory kInventory;
    Hero::Equipable kPotion = Equipable(1, 0, "PopoSoin", "Heal");
    kPotion.set_virtualcost(100);
    kPotion.set_soldquantity(2);
    AddOwned(kInventory.GetData(), kPotion, 4);
    // Quantity 0 makes no record, so the list below holds one item although two entries were sent.
    AddOwned(kInventory.GetData(), Equipable(2, 0, "PopoSoin", "Nothing"), 0);
    Deliver(kInventory);
    EXPECT_EQ(m_menuHost.Types().size(), uiSent);
    ASSERT_EQ(m_pState->GetInventoryItems().size(), 1u);
    ASSERT_FALSE(m_pState->GetRackItems().empty());
    EXPECT_EQ(m_pState->GetRackItems()[0].m_strName, "Heal");
    EXPECT_EQ(m_pState->GetRackItems()[0].m_iCount, 4);

    // The event is given just an id and a quantity. The cost of 100 for 2 pieces was set on the
    // potion in the inventory answer, so that answer must be delivered before the first call.
    const auto Buy = [this](std::uint32_t uiId, std::uint32_t uiQuantity)
    {
        Thalk::GC::EventNotificationEquipableBought kBought;
        kBought.GetData().set_idequipable(uiId);
        kBought.GetData().set_quantity(uiQuantity);
        Deliver(kBought);
    };
    Buy(77, 3);
    EXPECT_EQ(m_pState->GetVirtualMoney(), 1000);
    EXPECT_EQ(m_pState->GetInventoryItems().size(), 1u);

    // 3 x 100 / 2 is 150, which takes 1000 down to 850.
    Buy(1, 3);
    EXPECT_EQ(m_pState->GetVirtualMoney(), 850);
    // The left menu and the data cache show the new balance.
    EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetVirtualMoney(), 850u);
    const CEGUI::Window* pMoney = GuiData::GetWindow("LeftFixMenu/ChosenImage/Money");
    ASSERT_NE(pMoney, nullptr);
    EXPECT_EQ(std::string(pMoney->getText().c_str()), "850");
    // The purchase is appended as a record of its own with count 3; it is not merged into the
    // existing Heal record of 4.
    ASSERT_EQ(m_pState->GetInventoryItems().size(), 2u);
    EXPECT_EQ(m_pState->GetInventoryItems()[1].m_iCount, 3);

    // Above the money: it stops at 0.
    Buy(1, 1000);
    // The price would be 1000 x 100 / 2 = 50000 against a balance of 850.
    EXPECT_EQ(m_pState->GetVirtualMoney(), 0);
    EXPECT_EQ(std::string(pMoney->getText().c_str()), "0");
}

// The login's four equipment answers count whatever their outcome: the
// inventory is asked after the fourth, failed ones show one error box, and a
// fifth answer changes nothing.
TEST_F(InventoryAnswersScreen, TheInventoryFollowsTheFourthEquipmentAnswerWhateverItsOutcome)
{
    // One letter an answer, the fifth a late one: o ok, f failed.
    const char* szCases[] = {"ooooo", "foooo", "ofoff", "ffffo", "oooof"};
    Start();
    // Counts over the menu's whole run, and the menu is started once for all cases, so each case
    // compares against its own starting value. The local copy makes both iterators belong to the
    // same vector.
    const auto Inventories = [this]
    {
        const std::vector<std::string> vTypes = m_menuHost.Types();
        return std::count(vTypes.begin(), vTypes.end(), std::string("RequestUserInventory"));
    };
    for (const char* szOutcomes : szCases)
    {
        SCOPED_TRACE(szOutcomes);
        // Each login starts from the login screen.
        ASSERT_TRUE(m_pState->GotoLogin());
        const auto iBefore = Inventories();
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_name("Alice");
        kLogin.GetData().set_id(7);
        Deliver(kLogin);
        Thalk::GC::EventGetSelfFriends kFriends;
        Deliver(kFriends);
        Thalk::GC::EventGetSelfIgnoredUsers kIgnored;
        Deliver(kIgnored);
        int iBoxes = 0;
        for (int i = 0; i < 5; ++i)
        {
            // Checked before each delivery: still no request ahead of answers 1 to 4, exactly one
            // ahead of the fifth. The friends and ignored answers delivered earlier must not
            // trigger it either.
            EXPECT_EQ(Inventories() - iBefore, i < 4 ? 0 : 1) << "before answer " << i + 1;
            Thalk::GC::EventEquipableForClass kAnswer;
            if (szOutcomes[i] == 'f')
                kAnswer.SetError(Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0,
                                                            "NO_EQUIPMENT", ""));
            Deliver(kAnswer);
            if (OkBox() == "TITLE_NO_EQUIPMENT | TEXT_NO_EQUIPMENT")
                ++iBoxes;
            // Closed after every answer, otherwise one box left open would be counted again in the
            // next round.
            HideOkBox();
        }
        EXPECT_EQ(Inventories() - iBefore, 1);
        const std::string strFirstFour(szOutcomes, 4);
        // Two failures among the first four, as in "ofoff", still give one box, and a failure that
        // comes only fifth, as in "oooof", gives none.
        EXPECT_EQ(iBoxes, strFirstFour.find('f') != std::string::npos ? 1 : 0);
        // The inventory's answer, so that no waiting box stays.
        Thalk::GC::EventUserInventory kInventory;
        Deliver(kInventory);
        HideOkBox();
    }
}

// A failed answer shows its error box and keeps the lists.
TEST_F(InventoryAnswersScreen, AFailedAnswerShowsItsBoxAndKeepsTheItems)
{
    Start();
    ASSERT_TRUE(m_pState->GotoHome());
    Thalk::GC::EventUserInventory kInventory;
    AddOwned(kInventory.GetData(), Equipable(1, 0, "PopoSoin", "Heal"), 4);
    Deliver(kInventory);
    // The list must hold something before the failure, or the final size check would prove
    // nothing.
    ASSERT_EQ(m_pState->GetInventoryItems().size(), 1u);
    Thalk::GC::EventUserInventory kFailed;
    // The failed event carries no owned entries, so reading its data as a normal answer would
    // empty the list.
    kFailed.SetError(
        Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "NO_INVENTORY", ""));
    Deliver(kFailed);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(OkBox(), "TITLE_NO_INVENTORY | TEXT_NO_INVENTORY");
    EXPECT_EQ(m_pState->GetInventoryItems().size(), 1u);
}
} // namespace
