/*
 * Checks how equipables turn into items and how a hero's six slots take, refuse and use them up. A
 * small test host stands in for the game: its constructor registers it through SetItemHost, the
 * items built afterwards get their FX and image answers from its tables, and its destructor
 * unregisters it. ItemInfoTest holds that host for the length of one test, and HeroItemListTest
 * adds a filled catalogue and a loaded list. Expected images, FX pointers and preloads therefore
 * depend on what the host's constructor lists.
 */
#include "GameCenterTestHost.h"

#include "Sdk/Common/Assert.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Items/HeroItems.h"

#include "DelvornHeroData.pb.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{
using Thalk::CHeroItemList;
using Thalk::CItemInfo;
namespace GC = Thalk::GC;

// FX definitions and image sets of a small game. The items never look into
// an FX: they hand its address back to the host.
class CTestItemHost : public Thalk::CItemHost
{
public:
    // The record behind an opaque Thalk::FX address: FindFx casts its address to that type and Of
    // casts it back.
    struct Fx
    {
        std::string strName;
        Parameters mapParameters;
    };

    // Fills both tables before registering, so no item can ask a half-filled host. An FX name
    // other than LifeElixir and Plain is unknown here, which the tests use for the case of a
    // missing FX.
    CTestItemHost()
    {
        m_mapFx["LifeElixir"] = {"LifeElixir", {{"Heal", "40"}}};
        m_mapFx["Plain"] = {"Plain", {}};
        // Pairs of set and image name, with the image in lower case. A pair that is not listed
        // makes the item fall back to the placeholder image.
        m_setImages = {{"Consommables", "elixirvie"},
                       {"Weapon", "weapon_thief_axe"},
                       {"Custo", "body_wizard_3"},
                       {"Grigris", "grigris_wizard_luck"},
                       {"Hat", "hat_wizard_2"}};
        Thalk::SetItemHost(this);
    }
    // Without this the registered pointer would outlive the host, and ItemImageTest, which counts
    // on having no host, would depend on the order of the tests.
    ~CTestItemHost() override { Thalk::SetItemHost(nullptr); }

    // The address handed out stays valid while other FX are added, because std::map does not move
    // its nodes. The tests compare these pointers for identity.
    const Thalk::FX* FindFx(const std::string& strName) const override
    {
        const auto it = m_mapFx.find(strName);
        return it == m_mapFx.end() ? nullptr : reinterpret_cast<const Thalk::FX*>(&it->second);
    }
    std::string GetFxName(const Thalk::FX& kFx) const override { return Of(kFx).strName; }
    Parameters GetFxParameters(const Thalk::FX& kFx) const override { return Of(kFx).mapParameters; }
    bool HasImage(const std::string& strSet, const std::string& strImage) const override
    {
        return m_setImages.count({strSet, strImage}) != 0;
    }
    // Keeps order and repeats, so a test can tell one preload from two.
    void AddFxToPreload(const std::string& strName) override { m_vPreloaded.push_back(strName); }

    std::map<std::string, Fx> m_mapFx;
    std::set<std::pair<std::string, std::string>> m_setImages;
    std::vector<std::string> m_vPreloaded;

private:
    // Valid only for addresses that came from FindFx of this host; the cast checks nothing.
    static const Fx& Of(const Thalk::FX& kFx) { return *reinterpret_cast<const Fx*>(&kFx); }
};

// Leaves all deltas unset, so a test sees only the attributes whose deltas it sets itself. An
// empty strFx leaves the fx field unset instead of setting it to an empty text.
GC::Hero::Equipable Equipable(std::uint32_t uiId, std::uint32_t uiClass, const std::string& strCategory,
                              const std::string& strName, const std::string& strFx = "")
{
    GC::Hero::Equipable kEquipable;
    kEquipable.set_id(uiId);
    kEquipable.set_idclass(uiClass);
    kEquipable.set_category(strCategory);
    kEquipable.set_name(strName);
    kEquipable.set_maxstack(4);
    if (!strFx.empty())
    {
        kEquipable.set_fx(strFx);
    }
    return kEquipable;
}

// Google Test builds a new fixture for each test, so the preload list starts empty every time.
class ItemInfoTest : public testing::Test
{
protected:
    ::Test::CTestGameCenterHost m_texts;
    // Declared after m_texts, so it is built later and destroyed first.
    CTestItemHost m_host;
};

// The first four fields describe the equipable, the other six the item expected from it.
struct EquipableCase
{
    std::uint32_t uiClass;
    const char* szCategory;
    const char* szName;
    const char* szFx;
    std::int32_t iPartType;
    const char* szItemName;
    const char* szGroup;
    // Either the equipable's own id, 7, or -1: the weapon, hat and hero cases expect an item
    // without an id.
    std::int32_t iId;
    const char* szImage;
    bool bOld;
};

TEST_F(ItemInfoTest, AnEquipableBecomesAnItemOfItsPartType)
{
    // The _old ending sets the flag and stays in the item's name, but is cut from group and image:
    // ElixirVie_old gives group ElixirVie and image elixirvie. The class enters the names of
    // weapons, bodies, hats and heroes, as in Weapon_Thief_Axe for class 2, and class 9 reads as
    // Unknown. Luck finds its image with class 1 only, since the host lists grigris_wizard_luck
    // and nothing for class 0.
    const EquipableCase aCases[] = {
        {0, "ElixirVie", "ElixirVie_old", "LifeElixir", 0, "ElixirVie_old", "ElixirVie", 7,
         "set:Consommables image:elixirvie", true},
        {0, "ElixirVie", "ElixirVie", "LifeElixir", 0, "ElixirVie", "ElixirVie", 7, "set:Consommables image:elixirvie",
         false},
        {2, "Weapon", "Axe", "", 2, "Weapon_Thief_Axe", "Axe", -1, "set:Weapon image:weapon_thief_axe", false},
        {3, "Weapon", "Axe", "", 2, "Weapon_Executioner_Axe", "Axe", -1, "set:Portraits image:Placeholder", false},
        {1, "Body", "3", "", 4, "Body_Wizard_3", "Body", 7, "set:Custo image:body_wizard_3", false},
        {0, "Grigris", "Luck", "", 1, "Luck", "Grigris", 7, "set:Portraits image:Placeholder", false},
        {1, "Grigris", "Luck", "", 1, "Luck", "Grigris", 7, "set:Grigris image:grigris_wizard_luck", false},
        {1, "Hat", "2", "", 3, "Hat_Wizard_2", "2", -1, "set:Hat image:hat_wizard_2", false},
        {9, "Hero", "Big", "", 5, "Hero_Unknown_Big", "Big", -1, "set:Portraits image:Placeholder", false},
    };
    for (const EquipableCase& c : aCases)
    {
        const CItemInfo kItem(Equipable(7, c.uiClass, c.szCategory, c.szName, c.szFx), 2);
        const std::string strCase = std::string(c.szCategory) + "/" + c.szName + "/" + std::to_string(c.uiClass);
        EXPECT_EQ(kItem.m_iPartType, c.iPartType) << strCase;
        EXPECT_EQ(kItem.m_strName, c.szItemName) << strCase;
        EXPECT_EQ(kItem.m_strGroup, c.szGroup) << strCase;
        EXPECT_EQ(kItem.m_iId, c.iId) << strCase;
        EXPECT_EQ(kItem.m_strImage, c.szImage) << strCase;
        EXPECT_EQ(kItem.m_bOld, c.bOld) << strCase;
        EXPECT_EQ(kItem.m_iCount, 2) << strCase;
        EXPECT_EQ(kItem.m_iMaxStack, 4) << strCase;
    }
}

TEST_F(ItemInfoTest, DeltasBecomeStatisticsAndTheOnesNotZeroAttributes)
{
    GC::Hero::Equipable kCharm = Equipable(3, 0, "Grigris", "Luck");
    kCharm.set_deltapv(10);
    kCharm.set_deltaregenv(2);
    kCharm.set_deltaar(-5);
    kCharm.set_deltafb(1);
    const CItemInfo kItem(kCharm, 1);
    // Each delta has a fixed place among the ten: PV at index 0, RegenV at 2, Ar at 6 and Fb at 9.
    // A mix-up of two deltas would show here.
    const Thalk::ItemStatistics afExpected = {10, 0, 2, 0, 0, 0, -5, 0, 0, 1};
    EXPECT_EQ(kItem.m_afStatistics, afExpected);
    // The six zero deltas leave no attribute, while the negative one counts as set and keeps its
    // sign in the text.
    const CItemInfo::Attributes mapExpected = {{"PV", "10"}, {"RegenV", "2"}, {"Ar", "-5"}, {"Fb", "1"}};
    EXPECT_EQ(kItem.m_mapAttributes, mapExpected);
    EXPECT_EQ(kItem.m_pFx, nullptr) << "a charm names no FX";
}

TEST_F(ItemInfoTest, AConsumableTakesItsFxParametersAndWithoutFxKeepsItsStatistics)
{
    GC::Hero::Equipable kElixir = Equipable(1, 0, "ElixirVie", "ElixirVie", "LifeElixir");
    kElixir.set_deltapv(10);
    const CItemInfo kWithFx(kElixir, 1);
    EXPECT_NE(kWithFx.m_pFx, nullptr);
    // The parameters of a known FX replace the statistics instead of joining them: the PV of 10
    // set above is absent.
    EXPECT_EQ(kWithFx.m_mapAttributes, (CItemInfo::Attributes{{"Heal", "40"}}));

    // A name the host does not know counts as no FX, so the attributes fall back to the deltas.
    kElixir.set_fx("NoSuchFx");
    const CItemInfo kWithoutFx(kElixir, 1);
    EXPECT_EQ(kWithoutFx.m_pFx, nullptr);
    EXPECT_EQ(kWithoutFx.m_mapAttributes, (CItemInfo::Attributes{{"PV", "10"}}));
}

TEST_F(ItemInfoTest, TheDescriptionComesFromTheAttributesTheFxOrThePlainLabel)
{
    struct Case
    {
        CItemInfo kItem;
        const char* szOverride;
        const char* szExpected;
    };
    // Its FX exists but has no parameters, so there are no attributes to show and the label is
    // built from the FX name Plain, not from Tonic.
    CItemInfo kPlainFx("", "Tonic", 1, "Tonic", "Plain", Thalk::ITEM_PART_CONSOMMABLE, 0, false);
    CItemInfo kOld = CItemInfo(Equipable(1, 0, "ElixirVie", "ElixirVie_old", "LifeElixir"), 1);
    CItemInfo kNothing(Equipable(2, 0, "Grigris", "Luck"), 1);
    // With attributes, the label is the item's name plus _Description and the attributes follow as
    // arguments. The override Other replaces the name only, so Heal=40 stays. kNothing has neither
    // attributes nor FX and gets its bare label, and an old item gets a second line after its
    // description.
    const Case aCases[] = {
        {CItemInfo(Equipable(1, 0, "ElixirVie", "ElixirVie", "LifeElixir"), 1), "", "[ElixirVie_Description Heal=40]"},
        {CItemInfo(Equipable(1, 0, "ElixirVie", "ElixirVie", "LifeElixir"), 1), "Other", "[Other_Description Heal=40]"},
        {kPlainFx, "", "[Plain_Description]"},
        {kNothing, "", "[Luck_Description]"},
        {kOld, "", "[ElixirVie_old_Description Heal=40]\n[OLD_ITEM]"},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(c.kItem.GetDescription(c.szOverride), c.szExpected) << c.kItem.m_strName;
    }
}

TEST_F(ItemInfoTest, ResetKeepsTheAttributesTheOldFlagAndTheReservedValue)
{
    CItemInfo kItem(Equipable(1, 0, "ElixirVie", "ElixirVie_old", "LifeElixir"), 3);
    // Nonzero values tell a kept field from a cleared one: the 9 has to survive Reset, the 4 has
    // to become 0.
    kItem.m_iReserved = 9;
    kItem.m_iExtraValue = 4;
    kItem.Reset();
    EXPECT_TRUE(kItem.IsEmpty());
    EXPECT_EQ(kItem.m_pFx, nullptr);
    EXPECT_EQ(kItem.m_iId, -1);
    EXPECT_EQ(kItem.m_iMaxStack, -1);
    EXPECT_EQ(kItem.m_iPartType, Thalk::ITEM_PART_NONE);
    EXPECT_EQ(kItem.m_iExtraValue, 0);
    EXPECT_TRUE(kItem.m_strImage.empty());
    // This is Heal from the FX, still there although m_pFx is null by now. Code that reuses a
    // reset item cannot count on empty attributes.
    EXPECT_EQ(kItem.m_mapAttributes.size(), 1u);
    EXPECT_TRUE(kItem.m_bOld);
    EXPECT_EQ(kItem.m_iReserved, 9);
}

TEST(ItemPartTypeTest, NamesAreComparedWithoutCase)
{
    // 6 is the answer for whatever matches no other name, including an empty text and null.
    // "Bodyy" shows that the whole name has to match, not just its beginning.
    const std::pair<const char*, std::int32_t> aCases[] = {
        {"consommable", 0}, {"GRIGRIS", 1}, {"Weapon", 2}, {"custospe", 3}, {"Body", 4},
        {"hero", 5},        {"Unknown", 6}, {"", 6},       {"Bodyy", 6},    {nullptr, 6},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(Thalk::ParseItemPartType(c.first), c.second) << (c.first ? c.first : "null");
    }
}

// A plain TEST without the fixture, so no CTestItemHost is registered. The pair is one that host
// lists, so only its absence can lead to the placeholder.
TEST(ItemImageTest, WithoutAnItemHostEveryImageIsThePlaceholder)
{
    EXPECT_EQ(Thalk::MakeImageName("Consommables", "elixirvie"), Thalk::ITEM_PLACEHOLDER_IMAGE);
}

// A hero's six slots filled from the catalogue of a directly launched level.
class HeroItemListTest : public ItemInfoTest
{
protected:
    // The host is already registered here, since the fixture's members are built before SetUp
    // runs. The slots name equipables by id, so the catalogue has to be filled before LoadItems
    // turns them into items.
    void SetUp() override
    {
        Thalk::FillDirectLaunchCatalogue(*Thalk::DataInfoManager::GetInstance());
        m_kSlots = Thalk::GetDirectLaunchInventory("Wizard");
        ASSERT_TRUE(m_kItems.LoadItems(&m_kSlots));
    }

    Thalk::CItemSlots m_kSlots;
    CHeroItemList m_kItems;
};

TEST_F(HeroItemListTest, TheDirectLaunchInventoryFillsTheFirstThreeSlots)
{
    struct Case
    {
        std::int32_t iIndex;
        std::int32_t iId;
        std::int32_t iQuantity;
        bool bConsumable;
        bool bElixir;
        bool bFx;
    };
    // The mana elixir counts as consumable and elixir although its FX is unknown to the host, so
    // neither answer depends on a found FX. Empty slots read as id -1 and quantity 0, and GetItem
    // returns false for them.
    const Case aCases[] = {
        {0, Thalk::ITEM_ID_LIFE_ELIXIR, 3, true, true, true},
        {1, Thalk::ITEM_ID_MANA_ELIXIR, 2, true, true, false},
        {2, Thalk::ITEM_ID_WIZARD_CHARM, 1, false, false, false},
        {3, -1, 0, false, false, false},
        {5, -1, 0, false, false, false},
    };
    ASSERT_EQ(m_kItems.GetCount(), 6);
    for (const Case& c : aCases)
    {
        EXPECT_EQ(m_kItems.GetItemId(c.iIndex), c.iId) << c.iIndex;
        EXPECT_EQ(m_kItems.GetQuantity(c.iIndex), c.iQuantity) << c.iIndex;
        EXPECT_EQ(m_kItems.IsConsumable(c.iIndex), c.bConsumable) << c.iIndex;
        EXPECT_EQ(m_kItems.IsElixir(c.iIndex), c.bElixir) << c.iIndex;
        EXPECT_EQ(m_kItems.GetItemFx(c.iIndex) != nullptr, c.bFx) << "the test host knows LifeElixir only";
        CItemInfo kItem;
        EXPECT_EQ(m_kItems.GetItem(c.iIndex, kItem), c.iId != -1) << c.iIndex;
    }
    const Thalk::FX* pLifeFx = m_host.FindFx("LifeElixir");
    EXPECT_EQ(m_kItems.GetItemFxById(Thalk::ITEM_ID_LIFE_ELIXIR), pLifeFx);
    // The charm is in the list without an FX and 999 is not in the list at all, yet both give
    // null: the result does not tell the two apart.
    EXPECT_EQ(m_kItems.GetItemFxById(Thalk::ITEM_ID_WIZARD_CHARM), nullptr);
    EXPECT_EQ(m_kItems.GetItemFxById(999), nullptr);
    EXPECT_EQ(m_kItems.GetItemIdOfFx(pLifeFx), static_cast<std::int32_t>(Thalk::ITEM_ID_LIFE_ELIXIR));
    EXPECT_EQ(m_kItems.GetItemIdOfFx(m_host.FindFx("Plain")), -1);
    EXPECT_EQ(m_kItems.FindById(Thalk::ITEM_ID_WIZARD_CHARM), 2);
    EXPECT_EQ(m_kItems.FindById(Thalk::ITEM_ID_WIZARD_WEAPON), -1);
    EXPECT_EQ(m_host.m_vPreloaded, std::vector<std::string>{"LifeElixir"}) << "an item's FX is preloaded";
}

TEST_F(HeroItemListTest, ConsumingTheLastUnitEmptiesTheEntry)
{
    // Cleared first, so a flag seen later can only come from ConsumeItem.
    m_kItems.SetChanged(false);
    // The result is the number of units left: two become 1, then 0, and -1 says that no entry
    // holds the item. Zero is therefore a success. The changed flag rises only when the entry runs
    // empty, not when its quantity drops.
    EXPECT_EQ(m_kItems.ConsumeItem(Thalk::ITEM_ID_MANA_ELIXIR), 1);
    EXPECT_FALSE(m_kItems.HasChanged());
    EXPECT_EQ(m_kItems.ConsumeItem(Thalk::ITEM_ID_MANA_ELIXIR), 0);
    EXPECT_TRUE(m_kItems.HasChanged());
    EXPECT_TRUE(m_kItems.GetEntries()[1].m_kItem.IsEmpty());
    // Null is a valid search and finds the first filled entry without an FX. Entry 0 has one and
    // entry 1 has just been emptied, so the charm in entry 2 answers.
    EXPECT_EQ(m_kItems.GetItemIdOfFx(nullptr), static_cast<std::int32_t>(Thalk::ITEM_ID_WIZARD_CHARM))
        << "an emptied entry is skipped; the charm has no FX";
    EXPECT_EQ(m_kItems.GetItemId(1), -1);
    EXPECT_EQ(m_kItems.ConsumeItem(Thalk::ITEM_ID_MANA_ELIXIR), -1) << "nothing left to use";
    EXPECT_EQ(m_kItems.ConsumeItem(999), -1);
    EXPECT_EQ(m_kItems.GetQuantity(0), 3) << "the other entries keep theirs";
}

TEST_F(HeroItemListTest, AnItemGoesOnlyIntoAnEmptySlotAndNeverBesideOneOfItsGroup)
{
    const CItemInfo kSecondLife(*Thalk::DataInfoManager::GetInstance()->FindEquipable(Thalk::ITEM_ID_LIFE_ELIXIR), 1);
    const CItemInfo kWeapon(*Thalk::DataInfoManager::GetInstance()->FindEquipable(Thalk::ITEM_ID_THIEF_WEAPON), 1);
    // The next calls pass unusable slots on purpose and are judged by their return value, so
    // asserts are off before them.
    Sdk::SetAssertsEnabled(false);
    // Slot 4 is empty, so only the life elixir already in slot 0 can be the reason for the
    // refusal.
    EXPECT_FALSE(m_kItems.AddItem(kSecondLife, 1, 4)) << "one life elixir already";
    EXPECT_FALSE(m_kItems.AddItem(kWeapon, 1, 0)) << "an occupied slot";
    EXPECT_FALSE(m_kItems.AddItem(kWeapon, 1, 6)) << "a slot past the list";
    EXPECT_FALSE(m_kItems.AddItem(kWeapon, 1, -1));
    // The same weapon is accepted in the last slot, which shows that the refusals before it were
    // due to the slot and not to the item.
    EXPECT_TRUE(m_kItems.AddItem(kWeapon, 1, 5));
    EXPECT_EQ(m_kItems.GetEntries()[5].m_kItem.m_strName, "Weapon_Thief_Dagger");
    EXPECT_TRUE(m_kItems.GetEntries()[4].IsEmpty());
}

TEST_F(HeroItemListTest, ForgedSlotsFillNoWrongEntryAndNoNegativeQuantity)
{
    Thalk::CItemSlots kSlots = Thalk::GetDirectLaunchInventory("Wizard");
    // One forgery for each filled slot: an id that is not in the catalogue, an index that would be
    // -1 as a signed number, and 6, the first index past the end. No usable slot remains, so all
    // six entries have to be empty.
    kSlots.m_akSlots[0].m_uiEquipableId = 4242;
    kSlots.m_akSlots[1].m_uiSlotIndex = 0xFFFFFFFFu;
    kSlots.m_akSlots[2].m_uiSlotIndex = 6;
    Sdk::SetAssertsEnabled(false);
    // True means that slots were given, not that an item was loaded. The load also replaces the
    // three items that SetUp put into the list.
    ASSERT_TRUE(m_kItems.LoadItems(&kSlots));
    for (std::int32_t i = 0; i < m_kItems.GetCount(); ++i)
    {
        EXPECT_TRUE(m_kItems.GetEntries()[static_cast<std::size_t>(i)].IsEmpty()) << i;
    }
    kSlots = Thalk::GetDirectLaunchInventory("Wizard");
    // 4294967295 would turn into -1 as a std::int32_t; the list is expected to hold the largest
    // value of that type, 2147483647, instead.
    kSlots.m_akSlots[0].m_uiQuantity = 0xFFFFFFFFu;
    ASSERT_TRUE(m_kItems.LoadItems(&kSlots));
    EXPECT_EQ(m_kItems.GetQuantity(0), 0x7FFFFFFF) << "a forged quantity never turns negative";
    EXPECT_FALSE(m_kItems.LoadItems(nullptr));
    EXPECT_EQ(m_kItems.GetCount(), 6) << "six empty entries even without slots";
}

TEST(ItemSlotsTest, ClearEmptiesTheSlotsAndKeepsTheirIndices)
{
    Thalk::CItemSlots kSlots = Thalk::GetDirectLaunchInventory("Wizard");
    kSlots.Clear();
    for (std::size_t i = 0; i < kSlots.m_akSlots.size(); ++i)
    {
        EXPECT_EQ(kSlots.m_akSlots[i].m_uiEquipableId, 0u);
        EXPECT_EQ(kSlots.m_akSlots[i].m_uiQuantity, 0u);
        // The index decides which entry a slot fills, so clearing it to zero would point all slots
        // at the first entry.
        EXPECT_EQ(kSlots.m_akSlots[i].m_uiSlotIndex, i);
    }
}
} // namespace
