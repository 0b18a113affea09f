/*
 * Checks how the spell shop decides which of its thirteen entries can be learned, then how its
 * windows show that. The first half feeds hand-made entries and sets of FX to the shop's static
 * functions, so it needs no GUI. The second half loads the Wizard's real data, builds the HUD and
 * the shop, and drives them through a fake listener that stands for the hero's buttons. Statuses
 * flow from the listener's sets into the entries, and from there to shades and overlays, while the
 * fake host records input-context switches and alerts.
 */
#include "HudTestHost.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiCoolDown.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiNewSortShop.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Thalk::CGuiNewSortShop;
using Thalk::CGuiSpellShopEntry;
using Thalk::FX;
using CFxSet = CGuiNewSortShop::CFxSet;

const std::string PROJECT = SKARVEL_PROJECT_DIR;

// ---- The rules, without windows ----

// Thirteen entries laid out as the shop lays them: five of school 0, four of
// schools 1 and 2; entries 4, 8 and 12 are ultimates.
class SpellShopRules : public ::testing::Test
{
protected:
    SpellShopRules()
    {
        // School and index come from GetEntryPlace itself, so if EntriesAreLaidOutBySchool fails,
        // the failures of the other rule tests say little.
        for (std::size_t n = 0; n < CGuiNewSortShop::ENTRY_COUNT; ++n)
        {
            // Each FX has its own heap block, so the raw pointer kept in the entry stays valid
            // when this vector grows.
            m_vpFx.push_back(std::make_unique<FX>("Spell" + std::to_string(n)));
            CGuiSpellShopEntry kEntry;
            std::int32_t iIndex = 0;
            CGuiNewSortShop::GetEntryPlace(n, kEntry.m_iSchool, iIndex);
            kEntry.m_pFx = m_vpFx.back().get();
            // The last entry of each school: five entries end at 4, the next four at 8, the last
            // four at 12.
            kEntry.m_bUltimate = n == 4 || n == 8 || n == 12;
            m_vEntries.push_back(std::move(kEntry));
        }
    }
    const FX* Fx(std::size_t n) const { return m_vpFx[n].get(); }
    // Flattens the entries' statuses in entry order, so that a whole shop compares with one list
    // and a failure prints all thirteen.
    std::vector<std::int32_t> Statuses() const
    {
        std::vector<std::int32_t> vi;
        for (const CGuiSpellShopEntry& kEntry : m_vEntries)
            vi.push_back(kEntry.m_iStatus);
        return vi;
    }

    // Owns what the entries point to. Declared before them, it is destroyed after them.
    std::vector<std::unique_ptr<FX>> m_vpFx;
    std::vector<CGuiSpellShopEntry> m_vEntries;
};

TEST_F(SpellShopRules, EntriesAreLaidOutBySchool)
{
    // Read the two tables by column: entry 5 is school 1, index 0, and entry 9 is school 2, index
    // 0.
    const std::int32_t aiSchools[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    const std::int32_t aiIndexes[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 0, 1, 2, 3};
    for (std::size_t n = 0; n < CGuiNewSortShop::ENTRY_COUNT; ++n)
    {
        // Starting from -1, which is no valid place, shows an output that GetEntryPlace left
        // unwritten.
        std::int32_t iSchool = -1;
        std::int32_t iIndex = -1;
        CGuiNewSortShop::GetEntryPlace(n, iSchool, iIndex);
        EXPECT_EQ(iSchool, aiSchools[n]) << n;
        EXPECT_EQ(iIndex, aiIndexes[n]) << n;
    }
}

TEST_F(SpellShopRules, EquippedAndKnownSpellsSetEveryStatus)
{
    struct CCase
    {
        const char* m_szWhat;
        std::vector<std::size_t> m_vuiEquipped;
        std::vector<std::size_t> m_vuiKnown;
        // 0 is available; 1 to 4 are the refusals whose alerts SpellShopAlerts lists: already
        // learned, second ultimate, wrong school, unknown.
        std::vector<std::int32_t> m_viStatuses;
    };
    // The rules in order of strength show in the case {5, 4}: both are learned (1), ultimate 8 is
    // barred by ultimate 4 (2), and ultimate 12, barred as well, gets 3 because spell 5 closed its
    // school.
    const CCase akCases[] = {
        {"nothing learned", {}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a school-1 spell closes school 2", {5}, {}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 3, 3, 3}},
        {"a school-2 spell closes school 1", {10}, {}, {0, 0, 0, 0, 0, 3, 3, 3, 3, 0, 1, 0, 0}},
        {"a school-0 spell closes nothing", {0}, {}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an equipped ultimate bars the others", {4}, {}, {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2}},
        {"the closed school wins over the ultimate", {5, 4}, {}, {0, 0, 0, 0, 1, 1, 0, 0, 2, 3, 3, 3, 3}},
        {"a known spell is not equipped: no school closes", {}, {5, 8}, {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}},
        {"a known ultimate bars no other", {}, {12}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    // The entries are not reset between cases, so ComputeStatuses must write every status anew:
    // the 3s left on entries 9 to 12 by the second case must be gone in the third.
    for (const CCase& kCase : akCases)
    {
        CFxSet kEquipped;
        CFxSet kKnown;
        for (std::size_t n : kCase.m_vuiEquipped)
            kEquipped.insert(Fx(n));
        for (std::size_t n : kCase.m_vuiKnown)
            kKnown.insert(Fx(n));
        CGuiNewSortShop::ComputeStatuses(m_vEntries, kEquipped, kKnown);
        EXPECT_EQ(Statuses(), kCase.m_viStatuses) << kCase.m_szWhat;
    }
}

TEST_F(SpellShopRules, AllowedOnlyIgnoresWhatTheHeroKnowsAndAMissingSpellStaysUnknown)
{
    // An entry without an FX gets 4 under either function, whatever the sets hold.
    m_vEntries[3].m_pFx = nullptr;
    CGuiNewSortShop::ComputeAllowedStatuses(m_vEntries, {Fx(0), Fx(5), Fx(12)});
    // Only 0, 5 and 12 are allowed. They span schools 1 and 2, yet neither closes the other: in
    // this mode the list alone decides, and what is off it gets 1.
    EXPECT_EQ(Statuses(), (std::vector<std::int32_t>{0, 1, 1, 4, 1, 0, 1, 1, 1, 1, 1, 1, 0}));
    // An empty list allows nothing; it does not mean "no restriction".
    CGuiNewSortShop::ComputeAllowedStatuses(m_vEntries, {});
    EXPECT_EQ(Statuses(), (std::vector<std::int32_t>{1, 1, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    CGuiNewSortShop::ComputeStatuses(m_vEntries, {Fx(0)}, {});
    EXPECT_EQ(m_vEntries[3].m_iStatus, CGuiNewSortShop::STATUS_UNKNOWN) << "no FX: never available";
}

TEST(SpellShopAlerts, EachRefusalHasItsAlert)
{
    // Values outside the known range, such as -1 and 99, fall back to the alert of an unknown
    // spell.
    const std::pair<std::int32_t, const char*> akCases[] = {{1, "AlreadyLearnedFx"}, {2, "NotLearnTwoUltimateFx"},
                                                            {3, "WrongSchool"},      {4, "UnknownFx"},
                                                            {-1, "UnknownFx"},       {99, "UnknownFx"}};
    for (const auto& [iStatus, szKey] : akCases)
        EXPECT_STREQ(CGuiNewSortShop::GetAlertKey(iStatus), szKey) << iStatus;
    // An available entry has no alert, so callers must be ready for a null pointer.
    EXPECT_EQ(CGuiNewSortShop::GetAlertKey(0), nullptr);
}

// ---- On the game's GUI, with the shipped FX and the Wizard's competences ----

// Records what the shop asks of the hero's buttons.
class CListener : public Thalk::CNewSpellListener
{
public:
    void AddSpell(std::int32_t iSlot, const FX* pFx, const std::string& strImage, bool bUltimate,
                  bool bActivable) override
    {
        m_vkAdded.push_back({iSlot, pFx, strImage, bUltimate, bActivable});
    }
    std::int32_t GetSpellPoints() const override { return m_iPoints; }
    // Replaces both sets on each call, so a test changes what the hero has by editing the members
    // and refilling the shop.
    void GetSpells(CFxSet& kEquipped, CFxSet& kKnown) const override
    {
        kEquipped = m_kEquipped;
        kKnown = m_kKnown;
    }
    struct CAdded
    {
        std::int32_t m_iSlot;
        const FX* m_pFx;
        std::string m_strImage;
        bool m_bUltimate;
        bool m_bActivable;
    };
    // Stays empty as long as the shop has bought nothing.
    std::vector<CAdded> m_vkAdded;
    // Enough for an ordinary spell at cost 1, not for an ultimate at cost 2.
    std::int32_t m_iPoints = 1;
    CFxSet m_kEquipped;
    CFxSet m_kKnown;
};

class SpellShopWindows : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and skips the test's body, but TearDown still runs,
        // so TearDown has to cope with a shop or HUD that was never built.
        ASSERT_TRUE(InitNull());
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        ASSERT_TRUE(Thalk::StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
        ASSERT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
        // Must come before the shop is built: the first windows test finds the entries already
        // filled without opening the shop.
        ASSERT_TRUE(m_kHero.LoadAttributeFile(PROJECT + "/Data/3d/Heroes/Wizard/Wizard.xml"));
        m_pHud = std::make_unique<Thalk::CGuiMatch>();
        m_pHud->Init(Thalk::CGuiMatch::CSettings());
        m_pShop = std::make_unique<CGuiNewSortShop>(m_kHero);
    }
    void TearDown() override
    {
        // The shop goes before the FX manager, since its entries hold the pointers that the
        // manager hands out.
        m_pShop.reset();
        m_pHud.reset();
        Thalk::FXManager::Destroy();
        Thalk::StateFXManager::Destroy();
        // This pointer is global and outlives the fixture, so it is cleared before the base class
        // takes the GUI down.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        ::Test::CGameGuiTest::TearDown();
    }
    static const FX* Fx(const char* szName) { return Thalk::FXManager::GetInstance().GetFx(szName); }
    const CGuiSpellShopEntry& Entry(std::size_t n) const { return m_pShop->GetEntries()[n]; }
    static std::size_t Overlays(const CGuiSpellShopEntry& kEntry) { return kEntry.m_pWidget->m_vpOverlays.size(); }
    // True only for a visible shade over the full height of the entry; a partly run cooldown does
    // not count.
    static bool Shaded(const CGuiSpellShopEntry& kEntry)
    {
        const CEGUI::Window* pShade = kEntry.m_pWidget->m_pCoolDown->GetShade();
        return pShade->isVisible() && pShade->getHeight().d_scale == 1.0f;
    }
    // Calls the shop's handler directly with a hand-made event. The handler receives nothing else,
    // so the button's window in the event is what tells it the entry.
    bool Click(std::size_t n, CEGUI::MouseButton eButton = CEGUI::LeftButton)
    {
        CEGUI::MouseEventArgs kClick(Entry(n).m_pWidget->m_pButton);
        kClick.button = eButton;
        return m_pShop->OnEntryClicked(kClick);
    }

    // Registers itself as the game's host when constructed. Being the first member, it is there
    // before the hero, the HUD and the shop, and leaves after them.
    GuiMatchTest::CHudHost m_kHost;
    Thalk::CHero m_kHero;
    std::unique_ptr<Thalk::CGuiMatch> m_pHud;
    std::unique_ptr<CGuiNewSortShop> m_pShop;
    CListener m_kListener;
};

TEST_F(SpellShopWindows, TheEntriesShowTheClassThirteenCompetencesInTheirSchools)
{
    ASSERT_EQ(m_pShop->GetEntries().size(), CGuiNewSortShop::ENTRY_COUNT);
    ASSERT_NE(m_pShop->GetShopWindow(), nullptr);
    EXPECT_FALSE(m_pShop->IsOpen());
    EXPECT_EQ(m_pShop->GetSlot(), -1);
    // Without the game's tables a label shows as "_" + label.
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("Match/Shop/ShopTitle")), "_SHOP");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("Match/Shop/Text_1")), "_Wizard_School1");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("Match/Shop/Text_3")), "_Wizard_School3");
    // Three subscriptions per entry, 39 in all.
    EXPECT_EQ(m_pShop->GetSubscriptionCount(), 3 * CGuiNewSortShop::ENTRY_COUNT);
    // The Wizard's file: five, four and four competences, the last of each
    // school its ultimate.
    const std::pair<std::size_t, const char*> akKnown[] = {
        {0, "Fireball"},       {1, "FrostBolt"},       {2, "MagicStar"},
        {3, "Cercledefeu"},    {4, "Halte"},           {5, "Silence"},
        {6, "ChuteDetoile"},   {7, "BrouillardEpais"}, {8, "LimitationDeVitesse"},
        {9, "Drain_Infernal"}, {10, "ArcaneOrb"},      {11, "Summon_Gunter"},
        {12, "Dispel"}};
    for (std::size_t n = 0; n < CGuiNewSortShop::ENTRY_COUNT; ++n)
    {
        const CGuiSpellShopEntry& kEntry = Entry(n);
        ASSERT_NE(kEntry.m_pWidget->m_pEntry, nullptr) << n;
        ASSERT_NE(kEntry.m_pWidget->m_pButton, nullptr) << n;
        // Window names count from 1: entry 0 is Sort_1 and entry 12 is Sort_13.
        EXPECT_EQ(std::string(kEntry.m_pWidget->m_pEntry->getName().c_str()), "Sort_" + std::to_string(n + 1));
        const char* szName = nullptr;
        for (const auto& [uiEntry, szKnown] : akKnown)
            if (uiEntry == n)
                szName = szKnown;
        if (szName == nullptr)
        {
            EXPECT_EQ(kEntry.m_pFx, nullptr) << n;
            EXPECT_EQ(kEntry.m_iStatus, CGuiNewSortShop::STATUS_UNKNOWN) << n;
            EXPECT_TRUE(Shaded(kEntry)) << n;
            EXPECT_EQ(Overlays(kEntry), 1u) << "the unavailable mark " << n;
            continue;
        }
        ASSERT_EQ(kEntry.m_pFx, Fx(szName)) << n;
        EXPECT_EQ(kEntry.m_iStatus, CGuiNewSortShop::STATUS_AVAILABLE) << n;
        EXPECT_EQ(kEntry.m_strImageText, "set:Wizard image:" + Fx(szName)->m_strLogo) << n;
        EXPECT_FALSE(Shaded(kEntry)) << n;
    }
    for (const std::size_t n : {4u, 8u, 12u})
    {
        EXPECT_TRUE(Entry(n).m_bUltimate) << n;
        EXPECT_EQ(Entry(n).m_iCost, 2) << n;
        // An available ultimate already has one overlay, its own mark, so overlay counts for
        // entries 4, 8 and 12 start from 1.
        EXPECT_EQ(Overlays(Entry(n)), 1u) << "the ultimate mark " << n;
    }
    EXPECT_FALSE(Entry(0).m_bUltimate);
    EXPECT_EQ(Entry(0).m_iCost, 1);
}

TEST_F(SpellShopWindows, OpeningFillsTheStatusesAndClosingGivesTheMenuKeysBack)
{
    // Silence is entry 5, the first of school 1, so wearing it closes school 2, where the ultimate
    // Dispel (entry 12) sits.
    m_kListener.m_kEquipped = {Fx("Silence")};
    m_pShop->Open(&m_kListener, 2);
    EXPECT_TRUE(m_pShop->IsOpen());
    EXPECT_TRUE(m_pShop->IsOpenFor(2));
    EXPECT_FALSE(m_pShop->IsOpenFor(1));
    EXPECT_EQ(m_kHost.m_vstrContexts,
              (std::vector<std::string>{"-MarrakMenuKey", "-MarrakOptionMenuKey", "+SortShop"}));
    EXPECT_EQ(Entry(5).m_iStatus, CGuiNewSortShop::STATUS_KNOWN);
    EXPECT_EQ(Entry(12).m_iStatus, CGuiNewSortShop::STATUS_WRONG_SCHOOL) << "school 2 closed by school 1";
    EXPECT_TRUE(Shaded(Entry(12)));
    EXPECT_EQ(Entry(0).m_iStatus, CGuiNewSortShop::STATUS_AVAILABLE);
    EXPECT_FALSE(Shaded(Entry(0)));
    // The ultimate Dispel carries its mark and one unavailable mark, however
    // often the shop refills.
    for (int i = 0; i < 3; ++i)
        m_pShop->Refill();
    // One ultimate mark and one unavailable mark. Marks added without removing the old ones would
    // make five after the opening and three refills.
    EXPECT_EQ(Overlays(Entry(12)), 2u);
    // A learned spell carries the unavailable mark too; Silence is no ultimate, so that is its
    // only one.
    EXPECT_EQ(Overlays(Entry(5)), 1u);

    // The shop must ask the listener again at each refill; sets kept from the opening would leave
    // school 2 closed.
    m_kListener.m_kEquipped.clear();
    m_pShop->Refill();
    EXPECT_EQ(Entry(12).m_iStatus, CGuiNewSortShop::STATUS_AVAILABLE);
    EXPECT_EQ(Overlays(Entry(12)), 1u) << "the unavailable mark goes, the ultimate's stays";
    EXPECT_FALSE(Shaded(Entry(12)));

    // Drops the switches made by the opening, so that the comparison below sees those of Close
    // alone.
    m_kHost.m_vstrContexts.clear();
    m_pShop->Close();
    EXPECT_FALSE(m_pShop->IsOpen());
    EXPECT_EQ(m_pShop->GetSlot(), -1);
    EXPECT_EQ(m_pShop->GetListener(), nullptr);
    EXPECT_EQ(m_kHost.m_vstrContexts, (std::vector<std::string>{"-SortShop", "+MarrakMenuKey"}));
    for (const CGuiSpellShopEntry& kEntry : m_pShop->GetEntries())
        EXPECT_FALSE(kEntry.m_pWidget->m_pCoolDown->GetShade()->isVisible()) << "closing clears every shade";
}

TEST_F(SpellShopWindows, AllowOnlyKeepsAnAllowedLearnedSpellAvailable)
{
    m_kListener.m_kEquipped = {Fx("Fireball")};
    m_pShop->AllowSpell(Fx("Fireball"));
    // A null FX is what a failed lookup by name would pass; it must not enter the set, which ends
    // with two spells after three calls.
    m_pShop->AllowSpell(nullptr);
    m_pShop->AllowSpell(Fx("Dispel"));
    EXPECT_EQ(m_pShop->GetAllowedSet().size(), 2u) << "an unknown name adds nothing";
    m_pShop->Open(&m_kListener, 0);
    EXPECT_EQ(Entry(0).m_iStatus, CGuiNewSortShop::STATUS_KNOWN) << "not yet restricted";
    // Takes effect on the open shop at once, with no call to Refill.
    m_pShop->EnableAllowedOnly();
    EXPECT_TRUE(m_pShop->IsAllowedOnly());
    EXPECT_EQ(Entry(0).m_iStatus, CGuiNewSortShop::STATUS_AVAILABLE);
    // FrostBolt is neither learned nor allowed: this mode reuses the "known" status for every
    // spell off the list.
    EXPECT_EQ(Entry(1).m_iStatus, CGuiNewSortShop::STATUS_KNOWN);
    EXPECT_EQ(Entry(12).m_iStatus, CGuiNewSortShop::STATUS_AVAILABLE);
    EXPECT_TRUE(Shaded(Entry(1)));
    m_pShop->MakeAllAvailable();
    EXPECT_FALSE(Shaded(Entry(1)));
}

TEST_F(SpellShopWindows, AClickWithoutAMatchOrWithTheRightButtonBuysNothing)
{
    m_pShop->Open(&m_kListener, 0);
    // The handler returns true even for a click that buys nothing.
    EXPECT_TRUE(Click(0, CEGUI::RightButton));
    // Entry 0 is available and the listener's single point would pay for it, so neither status nor
    // price explains the missing purchase.
    EXPECT_TRUE(Click(0));
    EXPECT_TRUE(m_kListener.m_vkAdded.empty()) << "no match, no HUD of a match: nothing bought";
    EXPECT_TRUE(m_kHost.m_vstrAlerts.empty());
}
} // namespace
