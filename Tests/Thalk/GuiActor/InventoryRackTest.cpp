/*
 * Checks the inventory rack at three levels: the free functions that filter, pad and page a list
 * of records, the home state showing that list on a small layout, and the move rules between rack,
 * mission bar and custo slots. The screen tests feed records to the state, click its arrows and
 * read back labels, slot ids and amounts. The move tests need no GUI: they hold three plain lists,
 * ask for a verdict and an amount, commit the move and then look at the lists and the returned
 * changes. Page size is 54 slots throughout, and the expected numbers follow from it.
 */
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "GuiActorFixture.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <fstream>

namespace
{
using Thalk::CItemInfo;
using Thalk::CStateGuiStart;
namespace Rack = Thalk::InventoryRack;

// Id and max stack are left at the defaults of CItemInfo, so a test that depends on either sets it
// on the record afterwards, as the SetUp of InventoryMoves does.
CItemInfo Item(const std::string& strName, const std::string& strGroup, std::int32_t iPart, std::int32_t iCount = 1)
{
    CItemInfo kItem;
    kItem.m_strName = strName;
    kItem.m_strGroup = strGroup;
    kItem.m_iPartType = iPart;
    kItem.m_iCount = iCount;
    kItem.m_strImage = "ThalkLook/White";
    return kItem;
}

// One record of every kind the server sends, and which filters take it.
TEST(InventoryRackFilters, EachFilterTakesItsKindsAndAllTakesAllButHeroes)
{
    // vFilters names the filters that must accept the record; the loop expects a refusal from each
    // other entry of Rack::FILTERS.
    struct SCase
    {
        CItemInfo kItem;
        std::vector<std::string> vFilters;
    };
    // The first six records share one part type and differ by group, so the group has to decide
    // between Potion, Elixir and Trap. The hero and the default record have an empty list: even
    // All must refuse them.
    const SCase kCases[] = {
        {Item("Heal", "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, 5), {"All", "Potion"}},
        {Item("Mana", "PopoMagie", Thalk::ITEM_PART_CONSOMMABLE), {"All", "Potion"}},
        {Item("Life", "ElixirVie", Thalk::ITEM_PART_CONSOMMABLE), {"All", "Elixir"}},
        {Item("Hurt", "ElixirDegats", Thalk::ITEM_PART_CONSOMMABLE), {"All", "Elixir"}},
        {Item("Stun", "PiegeStun", Thalk::ITEM_PART_CONSOMMABLE), {"All", "Trap"}},
        {Item("Slow", "PiegeSlow", Thalk::ITEM_PART_CONSOMMABLE), {"All", "Trap"}},
        {Item("Luck", "Grigris", Thalk::ITEM_PART_GRIGRIS), {"All", "Grigris"}},
        {Item("Sword", "Weapon", Thalk::ITEM_PART_WEAPON), {"All", "Weapon"}},
        {Item("Cape", "CustoSpe", Thalk::ITEM_PART_CUSTOSPE), {"All", "CustoSpe"}},
        {Item("Robe", "Body", Thalk::ITEM_PART_BODY), {"All", "Custo"}},
        {Item("Wizard", "Hero", Thalk::ITEM_PART_HERO), {}},
        {CItemInfo(), {}},
    };
    // Each record meets each filter, so a filter that takes too much fails here just like one that
    // takes too little. The streamed name and filter tell which pair broke.
    for (const SCase& c : kCases)
        for (const char* szFilter : Rack::FILTERS)
        {
            // The vector holds std::string, so the search compares text with szFilter and not
            // pointers.
            const bool bExpected = std::find(c.vFilters.begin(), c.vFilters.end(), szFilter) != c.vFilters.end();
            EXPECT_EQ(Rack::PassesFilter(c.kItem, szFilter), bExpected) << c.kItem.m_strName << " " << szFilter;
        }
    // The same potion passes All and Potion above, but a filter name that appears in none of the
    // lists must not let it through.
    EXPECT_FALSE(Rack::PassesFilter(kCases[0].kItem, "Divers"));
}

TEST(InventoryRackFilters, TheRackIsPaddedToWholePagesWithOneEmptySlotAtLeast)
{
    // The padded size is (size / 54 + 1) * 54 in whole numbers: 53 gives 54, but 54 gives 108,
    // because a full page would leave no empty slot. An empty rack still gets one page.
    const std::pair<std::size_t, std::size_t> kSizes[] = {{0, 54},   {1, 54},   {53, 54},  {54, 108},
                                                          {55, 108}, {60, 108}, {108, 162}};
    for (const auto& [uiSize, uiPadded] : kSizes)
    {
        std::vector<CItemInfo> vRack(uiSize, Item("Heal", "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE));
        Rack::Pad(vRack);
        EXPECT_EQ(vRack.size(), uiPadded) << uiSize;
        // The last entry has to be empty whatever the size; reading back() is valid even for size
        // 0, since padding has made 54 entries by then.
        EXPECT_FALSE(Rack::IsFilled(vRack.back())) << uiSize;
    }
}

TEST(InventoryRackFilters, PagesAreClampedAndTheirArrowsFollow)
{
    // iPage is the page asked for and may lie outside the rack; iShown is the page after clamping.
    // Asking for page 5 of 108 slots gives page 1, the last of two, starting at slot 54 with the
    // left arrow alone.
    struct SCase
    {
        int iPage;
        std::size_t uiSize;
        int iShown, iFirst, iCount;
        bool bLeft, bRight;
    } const kCases[] = {
        {0, 54, 0, 0, 1, false, false},  {0, 108, 0, 0, 2, false, true},  {1, 108, 1, 54, 2, true, false},
        {5, 108, 1, 54, 2, true, false}, {-3, 108, 0, 0, 2, false, true}, {1, 162, 1, 54, 3, true, true},
    };
    for (const SCase& c : kCases)
    {
        const Rack::CPage kPage = Rack::PageOf(c.iPage, c.uiSize);
        EXPECT_EQ(kPage.m_iPage, c.iShown) << c.iPage << " of " << c.uiSize;
        EXPECT_EQ(kPage.m_iFirst, c.iFirst);
        // The end is one past the last slot of the page: page 1 runs from 54 up to, but not
        // including, 108.
        EXPECT_EQ(kPage.m_iEnd, c.iFirst + 54);
        EXPECT_EQ(kPage.m_iCount, c.iCount);
        EXPECT_EQ(kPage.m_bLeft, c.bLeft);
        EXPECT_EQ(kPage.m_bRight, c.bRight);
    }
}

// The rack on a layout of its own: filters, pages, arrows and amounts.
class InventoryRackScreen : public GuiActorTest::CGuiActorTest
{
protected:
    // The order matters: the layout must be loaded before CreateRackSlots, because it holds no
    // slot windows itself and the new ones become children of its rack window, where Slot() looks
    // for them.
    void SetUp() override
    {
        GuiActorTest::CGuiActorTest::SetUp();
        // This is a reference to a pointer shared beyond the fixture, which is why TearDown sets
        // it back to null before the base class takes its part down.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        std::filesystem::create_directories(m_dir / "Data/Gui/Tests");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadLayout reads it. The window names must match the paths behind
        // constants such as RACK and RACK_LEFT.
        std::ofstream(m_dir / "Data/Gui/Tests/Rack.layout") << R"(<?xml version="1.0" ?>
<GUILayout version="4">
    <Window type="DefaultWindow" name="home">
        <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
        <Window type="DefaultWindow" name="Window">
            <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
            <Window type="DefaultWindow" name="Inventory">
                <Property name="Area" value="{{0.05,0},{0.1,0},{0.95,0},{0.9,0}}" />
                <Window type="ThalkLook/StaticImage" name="Rack">
                    <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
                    <Window type="DefaultWindow" name="Fleche">
                        <Property name="Area" value="{{0,0},{0.9,0},{1,0},{1,0}}" />
                        <Window type="ThalkLook/Button" name="Left">
                            <Property name="Area" value="{{0,0},{0,0},{0.1,0},{1,0}}" />
                        </Window>
                        <Window type="ThalkLook/StaticText" name="Page">
                            <Property name="Area" value="{{0.4,0},{0,0},{0.6,0},{1,0}}" />
                        </Window>
                        <Window type="ThalkLook/Button" name="Right">
                            <Property name="Area" value="{{0.9,0},{0,0},{1,0},{1,0}}" />
                        </Window>
                    </Window>
                </Window>
            </Window>
        </Window>
    </Window>
</GUILayout>
)";
        // The state is handed over with PushState and not deleted by this fixture; m_pState is
        // just a way for the tests to reach it.
        m_pState = new CStateGuiStart();
        m_pGui->PushState(m_pState, 0);
        m_game.PhysicStep(50);
        // A failed load ends SetUp here; googletest then skips the test body but still runs
        // TearDown, which copes because the state is already pushed.
        ASSERT_TRUE(m_pGui->LoadLayout("Gui/Tests/Rack.layout", false));
        GameFrames(5);
        m_pState->CreateRackSlots();
    }
    void TearDown() override
    {
        m_pGui->PopAllStates();
        m_game.PhysicStep(50);
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        GuiActorTest::CGuiActorTest::TearDown();
    }
    // i is the position on the page shown, not the index in the rack; the window's id carries that
    // index. CEGUI's getChild throws on an unknown name, so a missing slot fails the test with an
    // exception instead of a null pointer.
    CEGUI::Window* Slot(int i) const
    {
        return Window(CStateGuiStart::RACK)->GetCeguiWindow()->getChild("Slot_" + std::to_string(i));
    }
    // Goes through the window rather than calling the handler, so the bindings of the arrows are
    // tested too. The filters are called directly, since this layout has no tabs for them.
    void Click(const char* szName) { ClickWindow(Window(szName)->GetCeguiWindow()); }
    CStateGuiStart* m_pState = nullptr;
};

TEST_F(InventoryRackScreen, TwoPagesOfItemsTurnWithTheArrowsAndFilter)
{
    // Heal0 to Heal49 get the counts 1 to 50, so slot 4 must show "5".
    std::vector<CItemInfo> vItems;
    for (int i = 0; i < 50; ++i)
        vItems.push_back(Item("Heal" + std::to_string(i), "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, i + 1));
    // The grigris follow the potions and take the rack indices 50 to 55: four on the first page,
    // Luck4 and Luck5 on the second.
    for (int i = 0; i < 6; ++i)
        vItems.push_back(Item("Luck" + std::to_string(i), "Grigris", Thalk::ITEM_PART_GRIGRIS));
    // A record with no units comes last, so it shifts none of the positions used below. With or
    // without it the rack has two pages, as 56 and 57 records both pad to 108.
    vItems.push_back(Item("Heal0", "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, 0));
    m_pState->SetInventoryItems(vItems);
    EXPECT_EQ(m_pState->GetInventoryFilter(), "All");
    EXPECT_EQ(m_pState->GetRackItems().size(), 108u);
    EXPECT_EQ(TextOf(CStateGuiStart::RACK_PAGE_LABEL), "1 / 2");
    EXPECT_TRUE(Window(CStateGuiStart::RACK_LEFT)->GetCeguiWindow()->isDisabled());
    EXPECT_FALSE(Window(CStateGuiStart::RACK_RIGHT)->GetCeguiWindow()->isDisabled());
    // A potion counts its units; a grigris shows none.
    EXPECT_EQ(Slot(4)->getID(), 4u);
    EXPECT_TRUE(Slot(4)->getChild("Amount")->isVisible());
    EXPECT_EQ(Sdk::GuiToStdString(Slot(4)->getChild("Amount")->getText(), 2), "5");
    // Slot 52 holds Luck2: filled, yet without an amount because of its kind.
    EXPECT_FALSE(Slot(52)->getChild("Amount")->isVisible());

    Click(CStateGuiStart::RACK_RIGHT);
    EXPECT_EQ(m_pState->GetRackPage(), 1);
    EXPECT_EQ(TextOf(CStateGuiStart::RACK_PAGE_LABEL), "2 / 2");
    // The slot windows stay and their ids change with the page: first index 54 plus position 0.
    // Entry 54 is Luck4, so its amount is hidden too.
    EXPECT_EQ(Slot(0)->getID(), 54u);
    EXPECT_FALSE(Slot(0)->getChild("Amount")->isVisible());
    EXPECT_TRUE(Window(CStateGuiStart::RACK_RIGHT)->GetCeguiWindow()->isDisabled());
    Click(CStateGuiStart::RACK_LEFT);
    EXPECT_EQ(m_pState->GetRackPage(), 0);

    // A filter returns to the first page with its own records only.
    m_pState->OnFilterGrigris(CEGUI::EventArgs());
    // Six grigris pad to a single page, so the label reads "1 / 1" and entry 6 is the first empty
    // one.
    EXPECT_EQ(m_pState->GetRackItems().size(), 54u);
    EXPECT_EQ(TextOf(CStateGuiStart::RACK_PAGE_LABEL), "1 / 1");
    EXPECT_EQ(m_pState->GetRackItems()[0].m_strName, "Luck0");
    EXPECT_FALSE(Rack::IsFilled(m_pState->GetRackItems()[6]));
    m_pState->OnFilterTrap(CEGUI::EventArgs());
    // No record is a trap, so even the first entry is empty; it can still be read because an empty
    // result is padded as well.
    EXPECT_FALSE(Rack::IsFilled(m_pState->GetRackItems()[0]));
}
} // namespace

namespace
{
using Rack::CMoves;

// Plain lists without a screen. The rack is not padded here: six entries are enough, and the tests
// address them by index.
class InventoryMoves : public testing::Test
{
protected:
    void SetUp() override
    {
        // Heal at 0 and Heal2 at 4 share a group but not a name, which separates the rule on
        // groups from the rule on stacks. Entry 5 is the free target.
        m_vRack = {Item("Heal", "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, 5),
                   Item("Luck", "Grigris", Thalk::ITEM_PART_GRIGRIS),
                   Item("Robe", "Body", Thalk::ITEM_PART_BODY),
                   Item("Mana", "PopoMagie", Thalk::ITEM_PART_CONSOMMABLE, 3),
                   Item("Heal2", "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, 2),
                   CItemInfo()};
        // The limit of 3 lies below the 5 units held, so a move to the mission bar is cut by the
        // room there and not by the stock.
        m_vRack[0].m_iMaxStack = 3;
        // This id must come back as m_iEquipable in the recorded changes.
        m_vRack[0].m_iId = 11;
        m_vRack[3].m_iMaxStack = 0;
        m_vMission.resize(6);
        // The position gives the kind a custo slot takes: body at 0, CustoSpe at 1, weapon at 2.
        m_vCusto = {Item("OldRobe", "Body", Thalk::ITEM_PART_BODY), Item("Cape", "CustoSpe", Thalk::ITEM_PART_CUSTOSPE),
                    Item("Sword", "Weapon", Thalk::ITEM_PART_WEAPON)};
    }
    std::vector<CItemInfo> m_vRack;
    std::vector<CItemInfo> m_vMission;
    std::vector<CItemInfo> m_vCusto;
    // Declared after the three lists because members are initialised in that order. The moves work
    // on these very vectors, so SetUp can fill them later and the tests see what Commit does to
    // them.
    CMoves m_moves{m_vRack, m_vMission, m_vCusto};
};

TEST(InventoryTransfers, TheKindOfAMoveComesFromItsTwoAreas)
{
    using A = Rack::EArea;
    // Direction counts: rack to custo is a move, custo to rack is none, so nothing can be carried
    // out of the custo slots.
    const std::tuple<A, A, Rack::ETransfer> kCases[] = {
        {A::RACK, A::RACK, Rack::TRANSFER_RACK_RACK},
        {A::RACK, A::MISSION, Rack::TRANSFER_RACK_MISSION},
        {A::MISSION, A::RACK, Rack::TRANSFER_MISSION_RACK},
        {A::MISSION, A::MISSION, Rack::TRANSFER_MISSION_MISSION},
        {A::MISSION, A::CUSTO, Rack::TRANSFER_MISSION_CUSTO},
        {A::RACK, A::CUSTO, Rack::TRANSFER_RACK_CUSTO},
        {A::CUSTO, A::RACK, Rack::TRANSFER_NONE},
        {A::OTHER, A::MISSION, Rack::TRANSFER_NONE},
    };
    for (const auto& [eSource, eTarget, eKind] : kCases)
        EXPECT_EQ(Rack::GetTransferKind(eSource, eTarget), eKind);
}

// Each move by kind and rule: allowed, refused silently or with its box.
TEST_F(InventoryMoves, EachMoveIsAllowedOrRefusedAsItsRuleSays)
{
    // One Heal2 in slot 0 occupies the PopoSoin group: it keeps Heal out of slot 1, while Heal2
    // from the rack may still join its own stack.
    m_vMission[0] = Item("Heal2", "PopoSoin", Thalk::ITEM_PART_CONSOMMABLE, 1);
    // The kind says which lists the two indices refer to: source 2 and target 1 with
    // TRANSFER_RACK_MISSION mean rack entry 2 and mission slot 1. An empty szTitle means a silent
    // refusal or an allowed move.
    struct SCase
    {
        const char* szWhat;
        int iSource, iTarget;
        Rack::ETransfer eKind;
        bool bAllowed;
        const char* szTitle;
    } const kCases[] = {
        {"rack onto an empty rack slot", 0, 5, Rack::TRANSFER_RACK_RACK, true, ""},
        {"rack onto itself", 0, 0, Rack::TRANSFER_RACK_RACK, false, ""},
        {"rack onto another item", 0, 3, Rack::TRANSFER_RACK_RACK, false, ""},
        {"a body onto the mission bar", 2, 1, Rack::TRANSFER_RACK_MISSION, false, ""},
        {"a second potion of a group in the bar", 0, 1, Rack::TRANSFER_RACK_MISSION, false, ""},
        {"the same potion onto its stack", 4, 0, Rack::TRANSFER_RACK_MISSION, true, ""},
        {"a grigris into the bar", 1, 1, Rack::TRANSFER_RACK_MISSION, true, ""},
        {"a body onto the body slot", 2, 0, Rack::TRANSFER_RACK_CUSTO, true, ""},
        {"a body onto the weapon slot", 2, 2, Rack::TRANSFER_RACK_CUSTO, false, ""},
        {"a potion onto a custo slot", 0, 0, Rack::TRANSFER_RACK_CUSTO, false, ""},
        {"a mission item onto the custo bar", 0, 0, Rack::TRANSFER_MISSION_CUSTO, false, ""},
        {"a mission item back to the rack", 0, 5, Rack::TRANSFER_MISSION_RACK, true, ""},
        {"a mission item onto itself", 0, 0, Rack::TRANSFER_MISSION_MISSION, false, ""},
        {"an index past the list", 0, 60, Rack::TRANSFER_RACK_RACK, false, ""},
        {"no kind", 0, 1, Rack::TRANSFER_NONE, false, ""},
    };
    for (const SCase& c : kCases)
    {
        // The cases run on the same lists with no reset between them, so they rely on Check
        // judging a move without carrying it out.
        const CMoves::CVerdict kVerdict = m_moves.Check(c.iSource, c.iTarget, c.eKind);
        EXPECT_EQ(kVerdict.m_bAllowed, c.bAllowed) << c.szWhat;
        // Compared as text: a refusal without a box must give an empty string, as a null title
        // would not match "".
        EXPECT_STREQ(kVerdict.m_szTitle, c.szTitle) << c.szWhat;
    }
    // The rack filtered on weapons refuses a potion back, with its box.
    m_moves.m_strFilter = "Weapon";
    // The table allowed this same move while the filter was at its default; Heal2 would not be
    // seen in a rack that shows weapons.
    EXPECT_STREQ(m_moves.Check(0, 5, Rack::TRANSFER_MISSION_RACK).m_szTitle, "NO_FILTER_TITLE");
    // One unit within the bar while the group is there: its box.
    m_moves.m_bOneUnit = true;
    // Moving one unit to slot 3 aims at a second slot for PopoSoin while slot 0 holds that group.
    EXPECT_STREQ(m_moves.Check(0, 3, Rack::TRANSFER_MISSION_MISSION).m_szText, "ITEMGROUP_ALREADY_EXIST");
}

// The fourth grigris is refused with its box; grigris are no group.
TEST_F(InventoryMoves, TheFourthGrigrisIsRefused)
{
    // Slot 0 stays free on purpose, so the refusal below comes from the count of three and not
    // from a lack of room.
    for (int i = 1; i <= 3; ++i)
        m_vMission[static_cast<std::size_t>(i)] = Item("G" + std::to_string(i), "Grigris", Thalk::ITEM_PART_GRIGRIS);
    EXPECT_EQ(m_moves.CountMissionGrigris(), 3);
    // If grigris counted as a group, the second one would already be refused and the limit of
    // three never reached.
    EXPECT_FALSE(m_moves.MissionHasItemGroup("Grigris"));
    const CMoves::CVerdict kVerdict = m_moves.Check(1, 0, Rack::TRANSFER_RACK_MISSION);
    EXPECT_FALSE(kVerdict.m_bAllowed);
    EXPECT_STREQ(kVerdict.m_szTitle, "MAX_GRIGRIS_NUMBER");
}

// Units that move: a whole stack or one, within the target's room.
TEST_F(InventoryMoves, AMoveTakesTheStackOrOneUnitWithinTheRoomOfTheTarget)
{
    // Five units are held, but an empty mission slot has room for a max stack of 3, so three move.
    // Within the rack the limit does not apply and the next check gets all five.
    EXPECT_EQ(m_moves.ComputeAmount(0, 0, Rack::TRANSFER_RACK_MISSION), 3);
    EXPECT_EQ(m_moves.ComputeAmount(0, 5, Rack::TRANSFER_RACK_RACK), 5);
    // A max stack of 0 leaves no room on an empty slot.
    EXPECT_EQ(m_moves.ComputeAmount(3, 0, Rack::TRANSFER_RACK_MISSION), 0);
    m_moves.m_bOneUnit = true;
    EXPECT_EQ(m_moves.ComputeAmount(0, 0, Rack::TRANSFER_RACK_MISSION), 1);
    // -1 is kept apart from 0: above, 0 meant a target without room, while -1 answers a potion
    // sent to a custo slot and a target index past the six mission slots.
    EXPECT_EQ(m_moves.ComputeAmount(0, 0, Rack::TRANSFER_RACK_CUSTO), -1);
    EXPECT_EQ(m_moves.ComputeAmount(0, 99, Rack::TRANSFER_RACK_MISSION), -1);
}

// A Control-drag of one potion: the rack keeps four, the bar holds one,
// and the change to send adds one unit to that mission slot; back again,
// the change takes it away.
TEST_F(InventoryMoves, ACommittedMoveChangesBothListsAndRecordsWhatToSend)
{
    m_moves.m_bOneUnit = true;
    // The amount is worked out before Commit, which takes it as given and lowers the source count
    // it was based on.
    const int iMoved = m_moves.ComputeAmount(0, 2, Rack::TRANSFER_RACK_MISSION);
    auto vChanges = m_moves.Commit(0, 2, Rack::TRANSFER_RACK_MISSION, iMoved);
    EXPECT_EQ(m_vRack[0].m_iCount, 4);
    EXPECT_EQ(m_vMission[2].m_strName, "Heal");
    EXPECT_EQ(m_vMission[2].m_iCount, 1);
    // The limit travels with the unit, so later moves onto this slot can still work out its room.
    EXPECT_EQ(m_vMission[2].m_iMaxStack, 3);
    ASSERT_EQ(vChanges.size(), 1u);
    EXPECT_EQ(vChanges[0].m_iEquipable, 11);
    EXPECT_EQ(vChanges[0].m_iQuantity, 1);
    EXPECT_EQ(vChanges[0].m_iSlot, 2);
    m_moves.m_bOneUnit = false;
    // The last unit leaves slot 2, so its record is cleared and not kept with a count of 0.
    vChanges = m_moves.Commit(2, 5, Rack::TRANSFER_MISSION_RACK, 1);
    EXPECT_TRUE(m_vMission[2].m_strName.empty());
    EXPECT_EQ(m_vRack[5].m_iCount, 1);
    ASSERT_EQ(vChanges.size(), 1u);
    // Commit returns just the change of its own step, here -1 after the +1 before; adding the
    // steps up is left to the caller.
    EXPECT_EQ(vChanges[0].m_iQuantity, -1);
    // A body onto its custo slot swaps the two.
    m_moves.Commit(2, 0, Rack::TRANSFER_RACK_CUSTO, 1);
    EXPECT_EQ(m_vCusto[0].m_strName, "Robe");
    EXPECT_EQ(m_vRack[2].m_strName, "OldRobe");
    // A double-click finds the item's own stack first, else the first empty slot.
    m_vMission[4] = Item("Mana", "PopoMagie", Thalk::ITEM_PART_CONSOMMABLE, 1);
    EXPECT_EQ(m_moves.FindTarget(m_vRack[3], Rack::TRANSFER_RACK_MISSION), 4);
    EXPECT_EQ(m_moves.FindTarget(m_vRack[1], Rack::TRANSFER_RACK_MISSION), 0);
    // For custo the part type picks the slot. Slot 2 is returned although a sword is in it, since
    // such a move swaps the two items.
    EXPECT_EQ(m_moves.FindTarget(Item("Axe", "Weapon", Thalk::ITEM_PART_WEAPON), Rack::TRANSFER_RACK_CUSTO), 2);
    // With the whole bar taken by another item there is neither a stack to join nor a free slot,
    // and the search ends with -1.
    for (CItemInfo& kSlot : m_vMission)
        kSlot = Item("X", "Other", Thalk::ITEM_PART_CONSOMMABLE);
    EXPECT_EQ(m_moves.FindTarget(m_vRack[1], Rack::TRANSFER_RACK_MISSION), -1);
}
} // namespace
