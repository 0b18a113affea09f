/*
 * Plays the inventory of the home screen from server events to the request sent on leaving. The
 * fixture delivers a login, a hero and an inventory, then the tests drive a scripted cursor, mouse
 * button and key, let frames run and compare the state's lists with what the slot windows show.
 * Accepted moves pile up as changes in the state until home is left. Input is set for the next
 * frame, so each helper runs frames before it returns, and slots are looked up again after a
 * completed move because a frame rebuilds them.
 */
#include "StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/GUI/GuiNames.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <filesystem>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
using Thalk::DataInfoManager;
namespace Hero = Thalk::GC::Hero;

// These ids are put into the inventory message and must come back in the sent request or in the
// hero's look. They keep clear of 20 to 23, which the gri-gris use.
constexpr std::uint32_t POTION = 11;
constexpr std::uint32_t BODY = 40;
constexpr int CONTROL = 29;

// The home screen of a wizard, online, whose user owns three healing potions
// (stacks of 5), four gri-gris and a body.
class InventorySlots : public CStartMenuTest
{
protected:
    // The events build on each other: the login names hero 5 as the last one played, the owned
    // list supplies that hero, and the inventory comes once home is the current screen.
    void SetUp() override
    {
        CStartMenuTest::SetUp();
        // The test runs on a data folder of its own, so the hero's description is copied there
        // before Start.
        const std::filesystem::path folder = m_dir.Path() / "Data/3d/Heroes/Wizard";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Heroes/Wizard/Wizard.xml",
                                   folder / "Wizard.xml");
        // The manager is one instance for the whole process; dropping it here and again in
        // TearDown keeps one test's hero and items out of the next.
        DataInfoManager::DestroyInstance();
        Start();
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_name("Alice");
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_idlasthero(5);
        Deliver(kLogin);
        HideOkBox();
        CloseBoxes();
        Thalk::GC::EventOwnedList kOwned;
        // The message owns this record and those reached through it. The pointers stay valid as
        // long as kOwned does, and the fields must be filled before Deliver.
        Hero::HeroInfo* pInfo = kOwned.GetData().add_listhero()->mutable_info();
        pInfo->set_id(5);
        pInfo->set_idclass(1);
        pInfo->set_name("Merlin");
        pInfo->set_history("");
        pInfo->set_skincolor(0);
        Hero::Equipable* pWeapon = pInfo->mutable_weapon();
        pWeapon->set_id(1);
        pWeapon->set_idclass(1);
        pWeapon->set_category("Weapon");
        pWeapon->set_name("");
        Deliver(kOwned);
        // The tests assume the home screen; if it was not reached, SetUp stops here and the test
        // body does not run.
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
        Thalk::GC::EventUserInventory kInventory;
        // Three units with a stack of 5 fit into one mission slot, so a plain drag moves them
        // together.
        Add(kInventory, POTION, "PopoSoin", "PotionVie", 3, 5);
        // Four charms are one more than the mission bar accepts, which the test of the fourth
        // gri-gri needs.
        for (std::uint32_t i = 0; i < 4; ++i)
            Add(kInventory, 20 + i, "Grigris", "Charm" + std::to_string(i), 1, 1);
        Add(kInventory, BODY, "Body", "03", 1, 1);
        Deliver(kInventory);
        m_pState->ShowInventoryPanel(CEGUI::EventArgs());
        // Drops the requests made during set-up, so that what a test reads from the host stems
        // from its own actions.
        m_menuHost.m_vRequests.clear();
        GameFrames(2);
    }
    // The screen goes first and the manager it reads from last.
    void TearDown() override
    {
        CStartMenuTest::TearDown();
        DataInfoManager::DestroyInstance();
    }
    // Does nothing while no dialog box manager exists, and does not create one just to close its
    // boxes.
    static void CloseBoxes()
    {
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
            pBoxes->CloseDialBox(-1);
    }
    // The rack does not show these names as given: Grigris with Charm0 becomes "Grigris_Charm0"
    // and Body with 03 becomes "Body_Wizard_03", while the potion stays "PotionVie". Tests search
    // for the resulting names.
    static void Add(Thalk::GC::EventUserInventory& kInventory, std::uint32_t uiId, const std::string& strCategory,
                    const std::string& strName, std::uint32_t uiQuantity, std::uint32_t uiStack)
    {
        Hero::UserEquipable* pOwned = kInventory.GetData().add_listuserequipable();
        Hero::Equipable* pEquipable = pOwned->mutable_equipable();
        pEquipable->set_id(uiId);
        pEquipable->set_idclass(1);
        pEquipable->set_category(strCategory);
        pEquipable->set_name(strName);
        pEquipable->set_maxstack(uiStack);
        pOwned->set_quantity(uiQuantity);
    }
    // The slots are made by the screen: CEGUI's windows, not the layout's.
    static CEGUI::Window* Slot(const char* szPanel, int i)
    {
        // Asks isChild first because CEGUI's getChild throws on an unknown name; the test of
        // leaving home needs a null pointer for a slot that is gone.
        CEGUI::Window* pPanel = GuiData::GetWindow(szPanel);
        const std::string strName = "Slot_" + std::to_string(i);
        return pPanel != nullptr && pPanel->isChild(strName) ? pPanel->getChild(strName) : nullptr;
    }
    // The path must begin with "home/": its five characters are cut off because the search starts
    // at that root, so "home/Window/Palette/ColorSlot_0" is looked up as
    // "Window/Palette/ColorSlot_0".
    static CEGUI::Window* Dynamic(const std::string& strPath)
    {
        CEGUI::Window* pRoot = GuiData::GetWindow("home");
        return pRoot != nullptr && pRoot->isChild(strPath.substr(5)) ? pRoot->getChild(strPath.substr(5)) : nullptr;
    }
    // A filled slot has a drag container among its children and an empty one has none, so null is
    // how the tests recognise an empty slot. The search goes by type, as the slot has other
    // children such as the amount. A null slot gives null too.
    static CEGUI::Window* Container(CEGUI::Window* pSlot)
    {
        for (std::size_t i = 0; pSlot != nullptr && i < pSlot->getChildCount(); ++i)
            if (auto* pContainer = dynamic_cast<CEGUI::DragContainer*>(pSlot->getChildAtIdx(i)))
                return pContainer;
        return nullptr;
    }
    // Reads the picture a window shows; the overload below turns an item's image name into the
    // same form, so that the two can be compared.
    static std::string Image(CEGUI::Window* pWindow) { return pWindow->getProperty("Image").c_str(); }
    static std::string Image(const std::string& strName) { return Sdk::ToGuiImageName(strName); }
    // Aims at the middle of the window, fDx pixels to the side, with fractions cut off: left 100
    // and width 41 give 120. The second frame leaves time for the move to be handled.
    void MoveCursor(const CEGUI::Window* pWindow, float fDx = 0.0f)
    {
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        Script().CursorTo(Script().GetFrame() + 1, static_cast<int>(kRect.left() + kRect.getWidth() / 2 + fDx),
                          static_cast<int>(kRect.top() + kRect.getHeight() / 2));
        GameFrames(2);
    }
    // Presses on the source, moves past the drag threshold to the target;
    // bRelease drops it there.
    void Drag(const CEGUI::Window* pSource, const CEGUI::Window* pTarget, bool bRelease = true)
    {
        // A null window ends the drag with a failure, but an ASSERT in a helper returns from the
        // helper alone: the calling test carries on with its next line.
        ASSERT_NE(pSource, nullptr);
        ASSERT_NE(pTarget, nullptr);
        MoveCursor(pSource);
        Script().MouseButton(Script().GetFrame() + 1, 0, true);
        GameFrames(2);
        // This first step starts the drag close to the source; without it the container would not
        // yet be carried when the cursor reaches the target.
        MoveCursor(pSource, 30.0f);
        // One pixel beside the middle, then onto it, so the target sees the cursor move while the
        // item is already being carried.
        MoveCursor(pTarget, 1.0f);
        MoveCursor(pTarget);
        // The button stays down, which lets a test look at the slots in mid-drag; it must then
        // call Release itself.
        if (!bRelease)
            return;
        Script().MouseButton(Script().GetFrame() + 1, 0, false);
        GameFrames(4);
    }
    // Ends a drag left open, dropping the item wherever the cursor stands. The four frames cover
    // the drop and the rebuilding of the slots.
    void Release()
    {
        Script().MouseButton(Script().GetFrame() + 1, 0, false);
        GameFrames(4);
    }
    // Searches the list as filtered now, so -1 means moved away or hidden by the filter. The index
    // doubles as a slot number while the first page is shown.
    int RackIndexOf(const std::string& strName) const
    {
        const auto& vRack = m_pState->GetRackItems();
        for (std::size_t i = 0; i < vRack.size(); ++i)
            if (vRack[i].m_strName == strName)
                return static_cast<int>(i);
        return -1;
    }
};

// A potion dragged onto a mission slot takes its stack there; leaving home
// sends the hero's added operation; another filter does not bring it back.
TEST_F(InventorySlots, APotionDraggedOntoAMissionSlotGoesThereAndIsSentOnLeaving)
{
    const int iPotion = RackIndexOf("PotionVie");
    ASSERT_GE(iPotion, 0);
    ASSERT_NE(Container(Slot(CStateGuiStart::RACK, iPotion)), nullptr);
    // The hero starts with an empty bar, so the container found there later must come from the
    // drag.
    EXPECT_EQ(Container(Slot(CStateGuiStart::MISSION_PANEL, 0)), nullptr);
    Drag(Container(Slot(CStateGuiStart::RACK, iPotion)), Slot(CStateGuiStart::MISSION_PANEL, 0));
    EXPECT_EQ(m_pState->GetMissionItems()[0].m_strName, "PotionVie");
    EXPECT_EQ(m_pState->GetMissionItems()[0].m_iCount, 3);
    // The whole stack left, so the record is gone from the rack and not kept with a count of 0.
    EXPECT_EQ(RackIndexOf("PotionVie"), -1);
    // The frame rebuilt the slots: the potion's picture and amount in the mission bar.
    EXPECT_FALSE(m_pState->IsInventoryRebuildPending());
    CEGUI::Window* pMission = Slot(CStateGuiStart::MISSION_PANEL, 0);
    ASSERT_NE(Container(pMission), nullptr);
    EXPECT_EQ(Image(pMission), Image(m_pState->GetMissionItems()[0].m_strImage));
    EXPECT_EQ(std::string(pMission->getChild(CStateGuiStart::ITEM_AMOUNT_ID)->getText().c_str()), "3");
    EXPECT_EQ(Container(Slot(CStateGuiStart::RACK, iPotion)), nullptr);
    // Choosing a filter builds the rack list anew, and that list has to leave out what the mission
    // bar already holds.
    for (int iTab : {6, 1})
    {
        m_pState->SelectInventoryFilter(iTab);
        EXPECT_EQ(RackIndexOf("PotionVie"), -1) << iTab;
    }
    // Going to the options leaves home, and this is the moment the collected changes are sent.
    EXPECT_FALSE(m_pState->GotoOptions(CEGUI::EventArgs()));
    const auto kSent = m_menuHost.Last<Hero::RequestHeroUpdateInventory>();
    EXPECT_EQ(kSent.idhero(), 5u);
    ASSERT_EQ(kSent.lstaddedequipable_size(), 1);
    EXPECT_EQ(kSent.lstaddedequipable(0).idequipable(), POTION);
    // The three units moved in one drag arrive as one added entry for slot 0. Nothing was taken
    // out of the bar, so the list of removals is empty.
    EXPECT_EQ(kSent.lstaddedequipable(0).quantity(), 3u);
    EXPECT_EQ(kSent.lstaddedequipable(0).idslot(), 0u);
    EXPECT_EQ(kSent.lstremovequipable_size(), 0);
}

// With Control held a drag moves one unit; the slot left keeps showing the
// potion and its amount while the unit is carried.
TEST_F(InventorySlots, AControlDragMovesOneUnitAndTheSlotKeepsItsLook)
{
    const int iPotion = RackIndexOf("PotionVie");
    CEGUI::Window* pRack = Slot(CStateGuiStart::RACK, iPotion);
    // Control goes down two frames before the drag, so the key already counts when the item is
    // picked up.
    Script().KeyDown(Script().GetFrame() + 1, CONTROL);
    GameFrames(2);
    Drag(Container(pRack), Slot(CStateGuiStart::MISSION_PANEL, 1), false);
    // Two of the three potions remain in this slot, which is why its picture and amount must not
    // vanish during the drag.
    EXPECT_EQ(Image(pRack), Image(m_pState->GetRackItems()[static_cast<std::size_t>(iPotion)].m_strImage));
    EXPECT_TRUE(pRack->getChild(CStateGuiStart::ITEM_AMOUNT_ID)->isVisible());
    // The button is released before the key, so Control is still held at the moment of the drop.
    Release();
    Script().KeyUp(Script().GetFrame() + 1, CONTROL);
    GameFrames(2);
    EXPECT_EQ(m_pState->GetMissionItems()[1].m_iCount, 1);
    // The three units are split into one in the bar and two in the rack, and the single change
    // records just the one that moved.
    EXPECT_EQ(m_pState->GetRackItems()[static_cast<std::size_t>(iPotion)].m_iCount, 2);
    ASSERT_EQ(m_pState->GetInventoryChanges().size(), 1u);
    EXPECT_EQ(m_pState->GetInventoryChanges()[0].m_iQuantity, 1);
    EXPECT_EQ(m_pState->GetInventoryChanges()[0].m_iSlot, 1);
}

// Dragging the last unit shows an empty slot while it is carried; a drop
// outside every slot moves nothing and the release restores the look.
TEST_F(InventorySlots, TheLastUnitLeavesAnEmptyLookUntilARefusedDropRestoresIt)
{
    // A charm has a quantity of 1, so carrying it takes away all the slot has.
    const int iCharm = RackIndexOf("Grigris_Charm0");
    CEGUI::Window* pRack = Slot(CStateGuiStart::RACK, iCharm);
    // Remembered before the drag, as the slot shows the picture of an empty one while the charm is
    // carried.
    const std::string strImage = Image(pRack);
    Drag(Container(pRack), Cegui("home/Window/Carac"), false);
    EXPECT_EQ(Image(pRack), "TEXTURE_GUI/HSlotIcon");
    EXPECT_FALSE(pRack->getChild(CStateGuiStart::ITEM_AMOUNT_ID)->isVisible());
    Release();
    EXPECT_EQ(Image(pRack), strImage);
    // Just the look changed during the drag: the record kept its place in the list and no change
    // was noted.
    EXPECT_EQ(RackIndexOf("Grigris_Charm0"), iCharm);
    EXPECT_TRUE(m_pState->GetInventoryChanges().empty());
}

// Double-clicks carry gri-gris to the mission bar: the fourth is refused
// with its box; a double-clicked mission item goes back to the rack.
TEST_F(InventorySlots, TheFourthGrigriIsRefusedAndADoubleClickBringsOneBack)
{
    for (int i = 0; i < 3; ++i)
    {
        // The slot is searched by name on each pass, because the rack is rebuilt after each
        // accepted move. The 2 makes it a double-click.
        ClickWindow(Container(Slot(CStateGuiStart::RACK, RackIndexOf("Grigris_Charm" + std::to_string(i)))), 2);
        EXPECT_EQ(OkBox(), "") << i;
    }
    EXPECT_EQ(m_pState->GetInventoryChanges().size(), 3u);
    // Three mission slots are filled by now, so the refusal must come from the limit on gri-gris.
    ClickWindow(Container(Slot(CStateGuiStart::RACK, RackIndexOf("Grigris_Charm3"))), 2);
    EXPECT_NE(OkBox().find("MAX_GRIGRIS_NUMBER"), std::string::npos) << OkBox();
    HideOkBox();
    EXPECT_GE(RackIndexOf("Grigris_Charm3"), 0);
    // A refused move must add nothing to the changes that will be sent.
    EXPECT_EQ(m_pState->GetInventoryChanges().size(), 3u);
    // Slot 0 holds Charm0, since a double-click fills the first free slot of the bar.
    ClickWindow(Container(Slot(CStateGuiStart::MISSION_PANEL, 0)), 2);
    EXPECT_TRUE(m_pState->GetMissionItems()[0].IsEmpty());
    EXPECT_GE(RackIndexOf("Grigris_Charm0"), 0);
    ASSERT_EQ(m_pState->GetInventoryChanges().size(), 3u);
    // Bringing the charm back does not delete its entry: +1 and -1 add up to 0 for that slot, so
    // there are still three entries.
    EXPECT_EQ(m_pState->GetInventoryChanges()[0].m_iQuantity, 0);
}

// A body dragged onto the body slot dresses the chosen hero: the look the
// leave saves names it.
TEST_F(InventorySlots, ABodyOnItsCustoSlotDressesTheHero)
{
    const int iBody = RackIndexOf("Body_Wizard_03");
    ASSERT_GE(iBody, 0);
    // Slot 0 of the custo panel is the one that takes a body.
    Drag(Container(Slot(CStateGuiStart::RACK, iBody)), Slot(CStateGuiStart::CUSTO_PANEL, 0));
    EXPECT_EQ(m_pState->GetCustoItems()[0].m_strName, "Body_Wizard_03");
    EXPECT_EQ(RackIndexOf("Body_Wizard_03"), -1);
    EXPECT_NE(Container(Slot(CStateGuiStart::CUSTO_PANEL, 0)), nullptr);
    EXPECT_TRUE(m_pState->IsHeroLookChanged());
    const Hero::Hero& kHero = DataInfoManager::GetInstance()->GetCurrentHero();
    ASSERT_EQ(kHero.listcustom_size(), 1);
    // The change reaches the shared hero data at once, without leaving home: the one custom entry
    // carries the id from the inventory message.
    EXPECT_EQ(kHero.listcustom(0).equipable().id(), BODY);
    // Nothing is dragged out of the custo panel.
    Drag(Container(Slot(CStateGuiStart::CUSTO_PANEL, 0)), Slot(CStateGuiStart::RACK, 0));
    // A move from custo to rack has no kind, so the drop is ignored and the hero stays dressed.
    EXPECT_EQ(m_pState->GetCustoItems()[0].m_strName, "Body_Wizard_03");
}

// A drop onto the slot's own place, a refused kind or a taken stack
// changes nothing and sends nothing.
TEST_F(InventorySlots, RefusedMovesChangeNothing)
{
    const int iPotion = RackIndexOf("PotionVie");
    const int iCharm = RackIndexOf("Grigris_Charm0");
    // The source is always a rack slot; the panel and index give the target.
    struct SCase
    {
        int m_iSource;
        const char* m_szPanel;
        int m_iTarget;
    } kCases[] = {
        {iPotion, CStateGuiStart::RACK, iCharm},   // onto another item
        {iCharm, CStateGuiStart::CUSTO_PANEL, 0},  // a gri-gri is no body
        {iPotion, CStateGuiStart::CUSTO_PANEL, 1}, // a potion is no custo
    };
    for (const SCase& kCase : kCases)
    {
        Drag(Container(Slot(CStateGuiStart::RACK, kCase.m_iSource)), Slot(kCase.m_szPanel, kCase.m_iTarget));
        // Closes a box that a refusal may have opened, so that it cannot get in the way of the
        // next drag.
        HideOkBox();
    }
    EXPECT_EQ(RackIndexOf("PotionVie"), iPotion);
    EXPECT_EQ(RackIndexOf("Grigris_Charm0"), iCharm);
    EXPECT_TRUE(m_pState->GetInventoryChanges().empty());
    // Slot 1 was the target of the potion and must still be without an item.
    EXPECT_TRUE(m_pState->GetCustoItems()[1].m_strName.empty());
}

// The palette: 100 colour slots, 5 a row; a second colour button takes the
// palette over from the first.
TEST_F(InventorySlots, ThePaletteServesOneColourButtonAtATime)
{
    CEGUI::Window* pFirst = Dynamic("home/Window/Palette/ColorSlot_0");
    CEGUI::Window* pSeventh = Dynamic("home/Window/Palette/ColorSlot_7");
    CEGUI::Window* pLast = Dynamic("home/Window/Palette/ColorSlot_99");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSeventh, nullptr);
    ASSERT_NE(pLast, nullptr);
    // The distance between columns is read from the layout's own Slot1 and Slot2, and that between
    // rows from Slot1 and Slot3, so the test follows a change of the layout.
    const float fColumn = Cegui("home/Window/Palette/Slot2")->getXPosition().d_scale -
                          Cegui("home/Window/Palette/Slot1")->getXPosition().d_scale;
    const float fRow = Cegui("home/Window/Palette/Slot3")->getYPosition().d_scale -
                       Cegui("home/Window/Palette/Slot1")->getYPosition().d_scale;
    // With five slots a row, slot 7 lies in column 7 % 5 = 2 and row 7 / 5 = 1. Slot 99 comes out
    // at column 4, row 19.
    EXPECT_NEAR(pSeventh->getXPosition().d_scale - pFirst->getXPosition().d_scale, 2 * fColumn, 1e-5f);
    EXPECT_NEAR(pSeventh->getYPosition().d_scale - pFirst->getYPosition().d_scale, 1 * fRow, 1e-5f);
    EXPECT_NEAR(pLast->getXPosition().d_scale - pFirst->getXPosition().d_scale, 4 * fColumn, 1e-5f);
    EXPECT_NEAR(pLast->getYPosition().d_scale - pFirst->getYPosition().d_scale, 19 * fRow, 1e-5f);
    EXPECT_FALSE(IsShown(CStateGuiStart::PALETTE));
    ClickWindow(Cegui("home/Window/Custo/Color11"));
    EXPECT_TRUE(IsShown(CStateGuiStart::PALETTE));
    // The button being served is disabled while the palette is open for it, and enabled again when
    // another takes over or the choice is confirmed.
    EXPECT_FALSE(IsEnabled("home/Window/Custo/Color11"));
    ClickWindow(Cegui("home/Window/Custo/Color12"));
    EXPECT_TRUE(IsEnabled("home/Window/Custo/Color11"));
    EXPECT_FALSE(IsEnabled("home/Window/Custo/Color12"));
    // The palette's window id follows the button it serves: it is 1 for Color12.
    EXPECT_EQ(Cegui(CStateGuiStart::PALETTE)->getID(), 1u);
    ClickWindow(Cegui("home/Window/Palette/Valider"));
    EXPECT_FALSE(IsShown(CStateGuiStart::PALETTE));
    EXPECT_TRUE(IsEnabled("home/Window/Custo/Color12"));
}

// Leaving home drops the slots' bindings and takes the slot windows out of
// their panels at once; they are destroyed a few a frame, the oldest first.
TEST_F(InventorySlots, LeavingHomeDropsEverySlotBinding)
{
    // Taken with the slots built, as the count to return to after the areas are released and built
    // again.
    const std::size_t uiBefore = m_pState->GetSubscriptionCount();
    // These pointers outlive their windows in this test. After the release they may go to isAlive,
    // which looks them up among the living windows, but must not be read through unless it says
    // yes.
    const CEGUI::Window* pFirstRack = Slot(CStateGuiStart::RACK, 0);
    const CEGUI::Window* pLastColour = Dynamic("home/Window/Palette/ColorSlot_99");
    ASSERT_NE(pFirstRack, nullptr);
    ASSERT_NE(pLastColour, nullptr);
    const CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
    m_pState->ReleaseInventoryAreas();
    // Written as a sum because the counts are unsigned and a difference could wrap around. More
    // than 200 bindings have to go.
    EXPECT_LT(m_pState->GetSubscriptionCount() + 200, uiBefore);
    EXPECT_EQ(Slot(CStateGuiStart::RACK, 0), nullptr);
    EXPECT_EQ(Slot(CStateGuiStart::MISSION_PANEL, 0), nullptr);
    EXPECT_EQ(Dynamic("home/Window/Palette/ColorSlot_0"), nullptr);
    // The window has left its panel but still exists; the assertion guards the call to getParent
    // that follows.
    ASSERT_TRUE(kWindows.isAlive(pFirstRack));
    EXPECT_EQ(pFirstRack->getParent(), nullptr);
    // Exactly one frame: the first rack slot must be gone and the last colour slot still there,
    // which shows both the order and the small batches.
    GameFrame();
    EXPECT_FALSE(kWindows.isAlive(pFirstRack));
    EXPECT_TRUE(kWindows.isAlive(pLastColour));
    GameFrames(20);
    EXPECT_FALSE(kWindows.isAlive(pLastColour));
    m_pState->BuildInventoryAreas();
    // Building again must restore the very same count; a higher one would mean that old bindings
    // survived the release.
    EXPECT_EQ(m_pState->GetSubscriptionCount(), uiBefore);
}
} // namespace
