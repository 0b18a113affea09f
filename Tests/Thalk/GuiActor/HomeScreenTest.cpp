/*
 * Drives the start-menu state through its home screen: the tests deliver game-center events or
 * call the state's handlers, then read back the CEGUI windows, the boxes on show and the requests
 * recorded by m_menuHost. Roster is the usual entry; it logs in, delivers the owned list and so
 * opens home with a hero selected. Saves and deletes are requests that take effect with their
 * answers, so a test has to play the server's part in the right order and run frames where the
 * state acts in them. Requests are cleared just before the action under test, so that the recorded
 * list holds its effects alone.
 */
#include "StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUpManager.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
using Thalk::DataInfoManager;
namespace Hero = Thalk::GC::Hero;

constexpr const char* CHAR_LIST = "home/Window/CharSelect/CharList";

// The start menus with the class files, a fresh data cache and the
// user logged in with a last-played hero.
class HomeScreen : public CStartMenuTest
{
protected:
    // The class files have to be in place before Start, since the characteristics checked below
    // come from them. The data cache is a singleton that would otherwise carry heroes and
    // statistics over from the test before.
    void SetUp() override
    {
        CStartMenuTest::SetUp();
        CopyHeroClassFiles();
        DataInfoManager::DestroyInstance();
        Start();
    }

    // The cache is destroyed last, so that whatever the base teardown still asks of it finds the
    // one the test used.
    void TearDown() override
    {
        CStartMenuTest::TearDown();
        DataInfoManager::DestroyInstance();
    }

    void LogIn(std::uint32_t uiLastHero)
    {
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_name("Alice");
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_virtualmoney(0);
        // This id decides which row the owned list selects later: 9 in a roster of 5, 9 and 12
        // gives row 1.
        kLogin.GetData().set_idlasthero(uiLastHero);
        Deliver(kLogin);
        // A box left from the login would show up in the OkBox and WaitBoxes checks of the test
        // itself.
        HideOkBox();
        CloseBoxes();
    }
    static void CloseBoxes()
    {
        // Asks for an existing manager and accepts null, so that closing boxes before one was ever
        // shown does not create the manager.
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
            pBoxes->CloseDialBox(-1);
    }

    // Appends one hero to the event without looking for the id, so a test can add the same id
    // twice. The story is built from the name, and the save tests compare that text with what is
    // sent back.
    static void AddHero(Thalk::GC::EventOwnedList& kOwned, std::uint32_t uiId, std::uint32_t uiClass,
                        const std::string& strName)
    {
        // The pointers obtained here lead into kOwned, which owns the messages; they are not to be
        // kept beyond the event.
        Hero::HeroInfo* pInfo = kOwned.GetData().add_listhero()->mutable_info();
        pInfo->set_id(uiId);
        pInfo->set_idclass(uiClass);
        pInfo->set_name(strName);
        pInfo->set_history("The story of " + strName);
        pInfo->set_skincolor(0);
        Hero::Equipable* pWeapon = pInfo->mutable_weapon();
        pWeapon->set_id(1);
        pWeapon->set_idclass(uiClass);
        pWeapon->set_category("Weapon");
    }

    // The owned list of those heroes (id, class) answers, the last hero chosen.
    void Roster(std::vector<std::pair<std::uint32_t, std::uint32_t>> vHeroes, std::uint32_t uiLastHero)
    {
        // The login comes first because the list's answer reads the last hero from it. Heroes may
        // be given in any order; their names follow their ids, so id 12 becomes Hero12.
        LogIn(uiLastHero);
        Thalk::GC::EventOwnedList kOwned;
        for (const auto& [uiId, uiClass] : vHeroes)
            AddHero(kOwned, uiId, uiClass, "Hero" + std::to_string(uiId));
        // Clearing between the login and the list leaves just the requests that the list itself
        // causes, such as the selection update.
        m_menuHost.m_vRequests.clear();
        Deliver(kOwned);
    }

    // The cast gives null when the layout is not loaded or the window is of another type. Rows
    // turns that into an empty list; RowButton, RowText and SelectedRow dereference it, so they
    // need home to be loaded.
    CEGUI::ItemListBase* List() const { return dynamic_cast<CEGUI::ItemListBase*>(Cegui(CHAR_LIST)); }

    // The rows' names, "NEWHERO" slots included, in order.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> vRows;
        if (CEGUI::ItemListBase* pList = List())
            for (std::size_t i = 0; i < pList->getItemCount(); ++i)
                vRows.push_back(pList->getItemFromIndex(i)->getName().c_str());
        return vRows;
    }
    CEGUI::Window* RowButton(std::size_t uiRow) const { return List()->getItemFromIndex(uiRow)->getChild("BUT"); }
    std::string RowText(std::size_t uiRow, const char* szPart) const
    {
        return Sdk::GuiToStdString(RowButton(uiRow)->getChild(szPart)->getText(), 2);
    }
    // Reads the selection from the widgets, not from the state, so that a test can check both
    // against each other. The first selected row wins, and -1 means none.
    int SelectedRow() const
    {
        CEGUI::ItemListBase* pList = List();
        for (std::size_t i = 0; i < pList->getItemCount(); ++i)
            if (auto* pEntry = dynamic_cast<CEGUI::ItemEntry*>(pList->getItemFromIndex(i)); pEntry->isSelected())
                return static_cast<int>(i);
        return -1;
    }

    // Calls the state's handlers directly instead of sending input. The window's name chooses the
    // handler, so the window passed has to be a row's BUT button or its DeleteCross.
    void Click(CEGUI::Window* pWindow, CEGUI::MouseButton eButton = CEGUI::LeftButton)
    {
        CEGUI::MouseEventArgs kArgs(pWindow);
        // OnHeroChosen tells the buttons apart, as a right click must not choose a hero; the
        // arguments therefore need the button set.
        kArgs.button = eButton;
        if (std::string(pWindow->getName().c_str()) == "DeleteCross")
            m_pState->OnDeleteCrossClicked(kArgs);
        else
            m_pState->OnHeroChosen(kArgs);
    }

    // Plays the cross and then the player's yes. The confirmation is sent even if the cross was
    // refused, so the refusal tests also prove that a stray confirmation sends nothing.
    void Delete(std::size_t uiRow)
    {
        Click(RowButton(uiRow)->getChild("DeleteCross"));
        m_pState->OnDeleteHeroConfirmed(CEGUI::EventArgs());
    }

    // No error is set, so this is the answer of a delete that succeeded. The id is free to differ
    // from the one asked for, which the stray-answer test uses.
    void AnswerDelete(std::uint32_t uiId)
    {
        Thalk::GC::EventDelete kAnswer;
        kAnswer.GetData().set_idhero(uiId);
        Deliver(kAnswer);
    }
};

// Offline (network play without the game center) the home screen sends nothing
// and leaving it changes screen at once.
TEST_F(HomeScreen, OfflineTheHomeScreenSendsNothingAndLeavesAtOnce)
{
    // The mode has to be set before home opens, and neither a login nor an owned list is needed:
    // home then shows six new-hero slots, each named by its row index.
    m_menuHost.m_iMode = 2;
    ASSERT_TRUE(m_pState->GotoHome());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"NEWHERO0", "NEWHERO1", "NEWHERO2", "NEWHERO3", "NEWHERO4", "NEWHERO5"}));
    // True means the screen has already changed. Online the same call returns false and the change
    // waits for the save's answers.
    ASSERT_TRUE(m_pState->GotoOptions(CEGUI::EventArgs()));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::OPTION);
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_FALSE(IsShown("home"));
}

// A click on the animated background beside home raises nothing: home stays
// in front of it, and the scene's layers keep their order.
TEST_F(HomeScreen, AClickOnTheBackgroundLeavesHomeInFront)
{
    m_menuHost.m_iMode = 2;
    ASSERT_TRUE(m_pState->GotoHome());
    // Some frames first, so that the windows are laid out before their order and the pointer's
    // target are read.
    GameFrames(5);
    CEGUI::Window* pScene = Cegui("Anim");
    CEGUI::Window* pHome = Cegui("home");
    ASSERT_NE(pScene, nullptr);
    ASSERT_NE(pHome, nullptr);
    ASSERT_TRUE(pHome->isInFront(*pScene));
    // The order is noted before the click and compared child by child afterwards, since a raised
    // layer inside the scene would not show in the check of home against the scene.
    std::vector<std::size_t> vLayers;
    for (std::size_t i = 0; i < pScene->getChildCount(); ++i)
        vLayers.push_back(pScene->getChildAtIdx(i)->getZIndex());
    // Under home, right of the chat: only the scene is there.
    Script().CursorTo(Script().GetFrame() + 1, 560, 420);
    GameFrames(3);
    const CEGUI::Window* pUnder = CEGUI::System::getSingleton().getDefaultGUIContext().getWindowContainingMouse();
    ASSERT_NE(pUnder, nullptr);
    // Without this check the click could land on some other window, and the test would pass
    // without having touched the background.
    ASSERT_TRUE(pUnder->isAncestor(pScene)) << pUnder->getNamePath();
    // CEGUI raises a window on the left press, so press and release are both played, each with
    // frames of its own to be handled.
    for (const bool bDown : {true, false})
    {
        Script().MouseButton(Script().GetFrame() + 1, 0, bDown);
        GameFrames(2);
    }
    EXPECT_TRUE(pHome->isInFront(*pScene));
    for (std::size_t i = 0; i < pScene->getChildCount(); ++i)
        EXPECT_EQ(pScene->getChildAtIdx(i)->getZIndex(), vLayers[i]) << pScene->getChildAtIdx(i)->getName();
}

// Heroes 12, 5, 9 with hero 9 played last: rows in ascending id, hero 9
// chosen and told to the server, three new-hero slots, its class's
// characteristics, the character panel open with its tab disabled.
TEST_F(HomeScreen, TheOwnedListOpensHomeWithTheLastHeroSelected)
{
    Roster({{12, 3}, {5, 1}, {9, 2}}, 9);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    // The list came in as 12, 5, 9; rows, ids and selection all use the sorted order, so the last
    // hero 9 is index 1.
    EXPECT_EQ(m_pState->GetHeroIds(), (std::vector<std::uint32_t>{5, 9, 12}));
    EXPECT_EQ(m_pState->GetSelectedHero(), 1);
    // The list causes exactly one request. A save here would be wrong, as no hero was chosen
    // before.
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroUpdateSelection"});
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroUpdateSelection>().idhero(), 9u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"CharListboxItem0", "CharListboxItem1", "CharListboxItem2", "NEWHERO3",
                                                "NEWHERO4", "NEWHERO5"}));
    EXPECT_EQ(RowText(0, "HERONAME"), "Hero5");
    EXPECT_EQ(RowText(1, "CLASS"), "Thief");
    EXPECT_EQ(RowText(2, "CLASS"), "Executioner");
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(std::string(RowButton(0)->getChild("__auto_charimage__")->getProperty("Image").c_str()),
              "Portraits/Picto_pregame_Wizard");
    // The thief's class file: 100 life, 60 mana, damage 8 to 14, speed 3.
    EXPECT_EQ(TextOf("home/Window/Carac/PV/Caract"), "100");
    EXPECT_EQ(TextOf("home/Window/Carac/RegenM/Caract"), "1.5");
    EXPECT_EQ(TextOf("home/Window/Carac/Dg/Caract"), "8|14");
    // The bonus field beside a characteristic stays hidden while the mission slots add nothing to
    // it.
    EXPECT_FALSE(IsShown("home/Window/Carac/PV/Add"));
    EXPECT_EQ(m_pState->GetHomePanel(), "CharSelect");
    EXPECT_TRUE(IsShown("home/Window/CharSelect"));
    EXPECT_FALSE(IsShown("home/Window/Inventory"));
    EXPECT_FALSE(IsEnabled("home/Window/GoToCharacSelect/button"));
    EXPECT_TRUE(IsEnabled("home/Window/GoToInv/button"));
    EXPECT_FALSE(IsEnabled("home/Window/Inventory/InventSlot9/Button"));
    // This hero brought no reward, which gives the key for None at level 0.
    EXPECT_EQ(m_pState->GetHeroTitle(), "reward_None_level_0");
}

// On the characters screen the weapon-update answer after an inventory move
// fills that screen's list with a row per owned hero and no new-hero slot,
// the chosen hero's row selected; a double click selects a row, and in a
// game's waiting room it only says why it does not.
TEST_F(HomeScreen, TheCharactersScreensListHoldsEveryHeroAndADoubleClickSelects)
{
    Roster({{12, 3}, {5, 1}, {9, 2}}, 9);
    // Row 1 is needed as the starting point: the double click below has to change the selection to
    // show anything.
    ASSERT_EQ(m_pState->GetSelectedHero(), 1);
    // That screen has no layout of the game's own: one with its list.
    std::filesystem::create_directories(m_dir.Path() / "Data/Gui/Tests");
    // The stream is a temporary, destroyed at the end of this statement; the file is thereby
    // flushed and closed before LoadLayout reads it. The window names have to spell the path
    // looked up next, and the list has to be an ItemListbox for the cast to succeed.
    std::ofstream(m_dir.Path() / "Data/Gui/Tests/Characters.layout") << R"(<?xml version="1.0" encoding="UTF-8"?>
<GUILayout version="4">
    <Window type="DefaultWindow" name="characters">
        <Window type="DefaultWindow" name="Window">
            <Window type="DefaultWindow" name="CharListBack">
                <Window type="ThalkLook/ItemListbox" name="CharList" />
            </Window>
        </Window>
    </Window>
</GUILayout>
)";
    ASSERT_TRUE(m_pGui->LoadLayout("Gui/Tests/Characters.layout", false));
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(Cegui("characters/Window/CharListBack/CharList"));
    ASSERT_NE(pList, nullptr);
    // From here the state is on the characters screen, so the weapon answer fills that screen's
    // list instead of home's.
    m_pState->SwitchScreenType(CStateGuiStart::NORMAL);
    CloseBoxes();

    Thalk::GC::EventUpdateWeapon kWeaponSaved;
    Deliver(kWeaponSaved);
    EXPECT_EQ(pList->getItemCount(), 0u) << "nothing changed: the list stays as it is";
    // Both indices are outside the lists, so no item moves, yet the call is what makes the same
    // answer fill the list the second time.
    m_pState->UpdateCharacteristics(-1, -1, 0, 0, 0, 0);
    Deliver(kWeaponSaved);
    ASSERT_EQ(pList->getItemCount(), 3u) << "no new-hero slot";
    EXPECT_EQ(m_pState->GetHeroIds(), (std::vector<std::uint32_t>{5, 9, 12}));
    for (std::size_t i = 0; i < 3; ++i)
    {
        CEGUI::Window* pButton = pList->getItemFromIndex(i)->getChild("BUT");
        // The button's ID is its row index, which ties the clicked button to the hero at that
        // place in the sorted ids.
        EXPECT_EQ(pButton->getID(), i);
        EXPECT_FLOAT_EQ(pButton->getChild("DeleteCross")->getWidth().d_scale, 0.1f);
    }
    EXPECT_EQ(Sdk::GuiToStdString(pList->getItemFromIndex(2)->getChild("BUT/HERONAME")->getText(), 2), "Hero12");
    ASSERT_NE(pList->getLastSelectedItem(), nullptr);
    EXPECT_EQ(pList->getItemIndex(pList->getLastSelectedItem()), 1u);

    // The row is named by the window in the arguments: the same object is pointed at row 0 further
    // down for the refused click.
    CEGUI::MouseEventArgs kDouble(pList->getItemFromIndex(2)->getChild("BUT"));
    kDouble.button = CEGUI::LeftButton;
    EXPECT_TRUE(m_pState->OnCharListDoubleClick(kDouble));
    EXPECT_EQ(m_pState->GetSelectedHero(), 2);
    EXPECT_EQ(pList->getItemIndex(pList->getLastSelectedItem()), 2u);
    // The new row has replaced the old selection; a listbox that kept both would report two.
    EXPECT_EQ(pList->getSelectedCount(), 1u);

    Thalk::DataInfoManager::GameData kGame;
    kGame.set_id(9);
    // A current game with an id puts the user in a waiting room, where the hero can no longer be
    // changed. The handler still returns true, since the click was dealt with by showing the box.
    Thalk::DataInfoManager::GetInstance()->SetCurrentGame(kGame);
    kDouble.window = pList->getItemFromIndex(0)->getChild("BUT");
    EXPECT_TRUE(m_pState->OnCharListDoubleClick(kDouble));
    EXPECT_EQ(OkBox(), "TITLE_ONWAITINGROOM | TEXT_ONWAITINGROOM");
    EXPECT_EQ(m_pState->GetSelectedHero(), 2) << "the selection stays";
}

// Each tab shows its panel alone and disables its own button.
TEST_F(HomeScreen, EachTabShowsItsPanelAlone)
{
    Roster({{5, 1}}, 5);
    // Direct calls: a table of member pointers into the state misbehaved in the
    // sanitizer build.
    const std::vector<std::pair<std::function<bool()>, std::pair<const char*, const char*>>> vTabs = {
        {[this] { return m_pState->ShowInventoryPanel(CEGUI::EventArgs()); },
         {"home/Window/Inventory", "home/Window/GoToInv"}},
        {[this] { return m_pState->ShowStoryPanel(CEGUI::EventArgs()); },
         {"home/Window/HistoirePanel", "home/Window/GoToStory"}},
        {[this] { return m_pState->ShowStatsPanel(CEGUI::EventArgs()); },
         {"home/Window/StatPanel", "home/Window/GoToStat"}},
        {[this] { return m_pState->ShowRewardsPanel(CEGUI::EventArgs()); },
         {"home/Window/Recompense", "home/Window/GoToRecomp"}},
        {[this] { return m_pState->ShowSpellsPanel(CEGUI::EventArgs()); },
         {"home/Window/PanelSort", "home/Window/GoToSort"}},
        {[this] { return m_pState->ShowCharSelectPanel(CEGUI::EventArgs()); },
         {"home/Window/CharSelect", "home/Window/GoToCharacSelect"}},
    };
    for (const auto& [pfnShow, kWindows] : vTabs)
    {
        pfnShow();
        // Each shown panel is checked against the whole table, itself included, so a panel left
        // open by the step before fails here.
        for (const auto& [pfnOther, kOther] : vTabs)
        {
            // The names are pointers taken from the same table: they are equal for the same row,
            // without comparing text.
            EXPECT_EQ(IsShown(kOther.first), kOther.first == kWindows.first) << kWindows.first << " " << kOther.first;
            EXPECT_EQ(IsEnabled(std::string(kOther.second) + "/button"), kOther.second != kWindows.second)
                << kWindows.first << " " << kOther.second;
        }
    }
}

// Online, leaving home saves first and stays; it moves after the four answers.
TEST_F(HomeScreen, LeavingHomeOnlineSavesThenMovesAfterTheFourAnswers)
{
    Roster({{5, 1}, {9, 2}}, 9);
    m_menuHost.m_vRequests.clear();
    // False means that the move is put off. The target screen is remembered while the saves are
    // under way, and home stays usable as the current screen until then.
    EXPECT_FALSE(m_pState->GotoOptions(CEGUI::EventArgs()));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    // Two waits match two requests. The look is not among them yet, because it is asked for when
    // the inventory's answer arrives.
    EXPECT_EQ(WaitBoxes(), (std::vector<int>{CStateGuiStart::BOX_SET_STORY, CStateGuiStart::BOX_SET_INVENTORY}));
    EXPECT_EQ(m_menuHost.Types(), (std::vector<std::string>{"RequestHeroUpdateHistory", "RequestHeroUpdateInventory"}));
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroUpdateHistory>().idhero(), 9u);
    // The story goes out although nobody edited it, so leaving home sends it whether or not it has
    // changed.
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroUpdateHistory>().history(), "The story of Hero9");
    Thalk::GC::EventUpdateHistory kHistory;
    kHistory.GetData().set_idhero(9);
    Deliver(kHistory);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_SET_INVENTORY});
    // The history answer above was the first of four. The two passes bring the count to three, and
    // each runs a frame first to show that fewer than four keep home open.
    for (int i = 0; i < 2; ++i)
    {
        GameFrame();
        EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
        m_pState->AddExitState();
    }
    GameFrame();
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    m_pState->AddExitState();
    // The fourth answer is counted in the call before, and this frame acts on the count.
    GameFrame();
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::OPTION);
    EXPECT_FALSE(IsShown("home"));
}

// Choosing another hero saves the one left (story, look, inventory) and
// selects the new one, in that order; the chosen hero or a right click sends nothing.
TEST_F(HomeScreen, ChoosingAnotherHeroSavesTheOneLeftThenSelects)
{
    Roster({{5, 1}, {9, 2}, {12, 3}}, 9);
    m_menuHost.m_vRequests.clear();
    // Row 1 holds hero 9, who is already chosen, so this click has nothing to save. The right
    // click on row 2 is ignored for its button.
    Click(RowButton(1));
    Click(RowButton(2), CEGUI::RightButton);
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    Click(RowButton(2));
    // All four requests leave at once here, whereas leaving home holds the look back until the
    // inventory is answered. The selection has to come last, since the three before it still speak
    // for hero 9.
    EXPECT_EQ(m_menuHost.Types(),
              (std::vector<std::string>{"RequestHeroUpdateHistory", "RequestHeroUpdateCustom",
                                        "RequestHeroUpdateInventory", "RequestHeroUpdateSelection"}));
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroUpdateHistory>().idhero(), 9u);
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroUpdateSelection>().idhero(), 12u);
    EXPECT_EQ(m_pState->GetSelectedHero(), 2);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(m_pState->GetHeroClass(), "Executioner");
    EXPECT_EQ(TextOf("home/Window/Carac/PV/Caract"), "160");
    // The panel's text reads back with a closing line break, which the saved story does not have.
    EXPECT_EQ(TextOf("home/Window/HistoirePanel/HistoireText"), "The story of Hero12\n");
}

// The spells panel shows the chosen hero's class: its thirteen competences
// on the panel's slots, each school's title and text; another hero's choice
// shows his class's, and leaving home lets the slots go.
TEST_F(HomeScreen, TheSpellsPanelShowsTheChosenHerosClassCompetences)
{
    Roster({{5, 1}, {9, 2}, {12, 3}}, 9);
    // School and name are joined into one string, so the comparison between two classes notices a
    // change in either.
    const auto competences = [this]
    {
        std::vector<std::string> vOut;
        for (const auto& kSlot : m_pState->GetCompetenceSlots())
            vOut.push_back(std::to_string(kSlot.m_iSchool) + ":" + kSlot.m_strName);
        return vOut;
    };
    // ASSERT, because front() on the next check needs a list that is not empty.
    ASSERT_EQ(m_pState->GetCompetenceSlots().size(), 13u);
    EXPECT_EQ(competences().front(), "0:PoisonBlade");
    for (const auto& kSlot : m_pState->GetCompetenceSlots())
        EXPECT_EQ(kSlot.m_strImage, "Competence_01/" + kSlot.m_strName);
    EXPECT_EQ(TextOf("home/Window/PanelSort/Ecole1Titre"), "Thief_School1");
    EXPECT_EQ(TextOf("home/Window/PanelSort/Ecole3Text"), "Thief_School3_Description");
    const std::vector<std::string> vThief = competences();
    Click(RowButton(2));
    EXPECT_EQ(m_pState->GetHeroClass(), "Executioner");
    ASSERT_EQ(m_pState->GetCompetenceSlots().size(), 13u);
    EXPECT_NE(competences(), vThief);
    EXPECT_EQ(TextOf("home/Window/PanelSort/Ecole2Titre"), "Executioner_School2");
    // Called with these arguments, the state leaves home at once, with no answer to wait for; the
    // slots must be gone by the time it returns.
    ASSERT_TRUE(m_pState->LeaveHome(true, false));
    EXPECT_TRUE(m_pState->GetCompetenceSlots().empty());
}

// The selection after each delete; the request names the row's hero.
TEST_F(HomeScreen, DeletesMoveTheSelectionAsTheRosterShrinks)
{
    struct SCase
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> m_vHeroes;
        std::uint32_t m_uiLast;
        std::size_t m_uiRow;
        std::vector<std::uint32_t> m_vAfter;
        std::int32_t m_iSelected;
    };
    // The last two columns are the ids left and the selected index. In the second row hero 12 is
    // selected at index 2; removing index 1 moves him to 1, and he stays chosen. In the third he
    // is removed himself, so index 1 now means hero 9, the one before.
    const std::vector<SCase> vCases = {
        {{{5, 1}, {9, 2}}, 5, 0, {9}, 0},
        {{{5, 1}, {9, 2}, {12, 3}}, 12, 1, {5, 12}, 1},
        {{{5, 1}, {9, 2}, {12, 3}}, 12, 2, {5, 9}, 1},
        {{{5, 1}, {9, 2}, {12, 3}}, 5, 2, {5, 9}, 0},
    };
    for (const SCase& kCase : vCases)
    {
        Roster(kCase.m_vHeroes, kCase.m_uiLast);
        m_menuHost.m_vRequests.clear();
        Delete(kCase.m_uiRow);
        // The request alone removes nothing, so the id can still be read at its row here; after
        // the answer the same index would name another hero or none.
        const std::uint32_t uiId = m_pState->GetHeroIds()[kCase.m_uiRow];
        ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroDelete"});
        EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroDelete>().idhero(), uiId);
        EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_HERO_DELETE});
        AnswerDelete(uiId);
        EXPECT_EQ(m_pState->GetHeroIds(), kCase.m_vAfter) << "deleting row " << kCase.m_uiRow;
        EXPECT_EQ(m_pState->GetSelectedHero(), kCase.m_iSelected) << "deleting row " << kCase.m_uiRow;
        EXPECT_EQ(SelectedRow(), kCase.m_iSelected);
        // A deleted hero's row turns into a new-hero slot, which keeps the list at six.
        EXPECT_EQ(Rows().size(), 6u);
        // A successful delete ends by asking for the user's inventory again.
        EXPECT_EQ(m_menuHost.Types().back(), "RequestUserInventory");
        HideOkBox();
        CloseBoxes();
        // Home is left after each case, so that the next roster opens it afresh with its own last
        // hero.
        m_pState->LeaveHome(true, false);
    }
}

// The last hero cannot go; an answer for a hero not asked changes nothing;
// no second request while one waits.
TEST_F(HomeScreen, RefusedAndStrayDeletesChangeNothing)
{
    Roster({{5, 1}}, 5);
    m_menuHost.m_vRequests.clear();
    // The refusal is decided locally: the box appears and no request is sent.
    Delete(0);
    EXPECT_EQ(OkBox(), "TITLE_CANTDELETELASTHERO | TEXT_CANTDELETELASTHERO");
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    HideOkBox();
    m_pState->LeaveHome(true, false);

    Roster({{5, 1}, {9, 2}}, 9);
    m_menuHost.m_vRequests.clear();
    Delete(1);
    // The first delete is still unanswered, so this one for row 0 must not reach the server; one
    // request remains on record.
    Delete(0);
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroDelete"});
    // An answer for a hero who was not asked about closes the wait but removes nobody, in the list
    // or in the cache. It also ends the pending delete, so the right id coming later finds nothing
    // to complete.
    AnswerDelete(77);
    EXPECT_EQ(m_pState->GetHeroIds(), (std::vector<std::uint32_t>{5, 9}));
    EXPECT_EQ(m_pState->GetSelectedHero(), 1);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_TRUE(DataInfoManager::GetInstance()->HasHero(5));
    // A later answer for the asked hero no longer counts either.
    AnswerDelete(9);
    EXPECT_EQ(m_pState->GetHeroIds(), (std::vector<std::uint32_t>{5, 9}));
}

// Class 7, a long name with markup and a slash, a duplicate id: the names as
// typed, "Unknown" with the placeholder and no class values, the duplicate once.
TEST_F(HomeScreen, AHostileRosterShowsItsNamesAsTyped)
{
    // Roster builds names of its own, so this test logs in and fills the event by hand. Id 3 is
    // the last hero, which makes the odd entry the selected one.
    LogIn(3);
    Thalk::GC::EventOwnedList kOwned;
    const std::string strName = "#color#FF0000FF/evil[font='x']/" + std::string(270, 'n');
    AddHero(kOwned, 3, 7, strName);
    AddHero(kOwned, 4, 1, "Plain");
    AddHero(kOwned, 3, 1, "Duplicate");
    Deliver(kOwned);
    // Of the two entries with id 3 the first is kept, as its name and class in row 0 show below.
    EXPECT_EQ(m_pState->GetHeroIds(), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_EQ(Rows().size(), 6u);
    // The row holds the name escaped, so that CEGUI draws its brackets as text and not as tags;
    // undoing the escape has to give back every character sent.
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(RowText(0, "HERONAME")), strName);
    EXPECT_EQ(RowText(0, "CLASS"), "Unknown");
    EXPECT_EQ(std::string(RowButton(0)->getChild("__auto_charimage__")->getProperty("Image").c_str()),
              "Marrak/PortraitPlaceHolder");
    // A class without a file leaves the field empty. A 0 would look like a real value.
    EXPECT_EQ(TextOf("home/Window/Carac/PV/Caract"), "");
    // Repeated round trips show that entering home rebuilds the list and does not add to the rows
    // already there.
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(m_pState->LeaveHome(true, false));
        ASSERT_TRUE(m_pState->GotoHome());
    }
    EXPECT_EQ(Rows().size(), 6u);
}

// The mission slots' grigris: +3 and +5 life show +5 green, -2 and -4 mana -6 red.
TEST_F(HomeScreen, GrigrisBonusesShowBesideTheirCharacteristics)
{
    Roster({{5, 1}}, 5);
    // A reference to the state's own slots: the writes below go straight into them without passing
    // through a move.
    std::vector<Thalk::CItemInfo>& vMission = m_pState->GetMissionItems();
    for (std::size_t i = 0; i < 2; ++i)
    {
        vMission[i].m_strName = "Charm" + std::to_string(i);
        vMission[i].m_iCount = 1;
        vMission[i].m_iPartType = Thalk::ITEM_PART_GRIGRIS;
        vMission[i].m_afStatistics[Thalk::ITEM_STAT_PV] = i == 0 ? 3.0f : 5.0f;
        vMission[i].m_afStatistics[Thalk::ITEM_STAT_PM] = i == 0 ? -2.0f : -4.0f;
    }
    // The slots were changed behind the state's back, so the totals have to be asked for. The life
    // shown is the larger of 3 and 5, and the mana is -2 - 4 = -6.
    m_pState->ShowGrigrisBonuses(CStateGuiStart::HOME_CARAC);
    EXPECT_TRUE(IsShown("home/Window/Carac/PV/Add"));
    EXPECT_TRUE(IsShown("home/Window/Carac/PM/Add"));
    EXPECT_FALSE(IsShown("home/Window/Carac/Ar/Add"));
    // Searched for within the text, as the shown bonus can carry colour markup around its number.
    EXPECT_NE(TextOf("home/Window/Carac/PV/Add").find("+5"), std::string::npos);
    EXPECT_NE(TextOf("home/Window/Carac/PM/Add").find("-6"), std::string::npos);
}

// Commits with indices outside the lists change nothing; a move to a mission
// slot and back leaves one pending change at 0.
TEST_F(HomeScreen, CommitsWithBadIndicesChangeNothing)
{
    Roster({{5, 1}}, 5);
    std::vector<Thalk::CItemInfo> vItems(1);
    vItems[0].m_strName = "Potion";
    vItems[0].m_iCount = 4;
    vItems[0].m_iPartType = Thalk::ITEM_PART_CONSOMMABLE;
    m_pState->SetInventoryItems(vItems);
    // A copy, so that the rack after the bad calls can be compared with what it was before them.
    const std::vector<Thalk::CItemInfo> vRack = m_pState->GetRackItems();
    // The first two numbers are the source and target index and the third the kind of move; in the
    // valid calls below, 2 goes from rack to mission slot and 3 goes back. Each row spoils one
    // part, such as a source of -1, a target of 99 or a kind of 42, and has to return before any
    // list is indexed.
    for (const auto& kCase : std::vector<std::array<int, 6>>{{-1, 0, 2, 0, 4, 4},
                                                             {0, 6, 2, 0, 4, 4},
                                                             {0, 99, 3, 0, 4, 4},
                                                             {100000, 0, 1, 0, 4, 4},
                                                             {0, 1, 2, -1, 4, 4},
                                                             {0, 3, 6, 0, 1, 1},
                                                             {0, 0, 42, 0, 1, 1}})
        m_pState->UpdateCharacteristics(kCase[0], kCase[1], kCase[2], kCase[3], kCase[4], kCase[5]);
    EXPECT_EQ(m_pState->GetRackItems()[0].m_strName, vRack[0].m_strName);
    EXPECT_EQ(m_pState->GetRackItems()[0].m_iCount, 4);
    EXPECT_TRUE(m_pState->GetInventoryChanges().empty());
    // The whole stack of 4 moves, so the rack's place becomes empty instead of holding an item
    // with count 0.
    m_pState->UpdateCharacteristics(0, 2, 2, 0, 4, 4);
    EXPECT_TRUE(m_pState->GetRackItems()[0].IsEmpty());
    EXPECT_EQ(m_pState->GetMissionItems()[2].m_iCount, 4);
    m_pState->UpdateCharacteristics(2, 0, 3, 0, 4, 4);
    // The way back is merged into the entry of the way out. ASSERT guards the index used on the
    // next check.
    ASSERT_EQ(m_pState->GetInventoryChanges().size(), 1u);
    EXPECT_EQ(m_pState->GetInventoryChanges()[0].m_iQuantity, 0);
    EXPECT_EQ(m_pState->GetRackItems()[0].m_iCount, 4);
}

// No hero: the create-hero screen is asked for and the tutorial offered next time.
TEST_F(HomeScreen, AnEmptyRosterOffersTheTutorial)
{
    Roster({}, 0);
    // An owned list with no hero must not lead to home, since there is nobody to select there; the
    // offer is kept in the state for later.
    EXPECT_TRUE(m_pState->IsTutorialProposed());
    EXPECT_NE(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
}
} // namespace

namespace
{
// The inventory save's answer: its success asks for the look update; its
// failure ends the save chain, so the requested screen opens all the same.
TEST_F(HomeScreen, TheInventorySaveAnswerChainsTheLookOrEndsTheChain)
{
    for (const bool bFail : {false, true})
    {
        Roster({{5, 1}, {9, 2}}, 9);
        EXPECT_FALSE(m_pState->GotoOptions(CEGUI::EventArgs()));
        // Cleared after the move was asked for, so the two save requests do not hide what the
        // inventory's answer sends.
        m_menuHost.m_vRequests.clear();
        Thalk::GC::EventUpdateHistory kHistory;
        kHistory.GetData().set_idhero(9);
        // The story's answer has to come before the inventory's here, so that one of the four is
        // already counted.
        Deliver(kHistory);
        Thalk::GC::EventHeroUpdateInventory kInventory;
        if (bFail)
            kInventory.SetError(
                Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "REFUSED", ""));
        Deliver(kInventory);
        GameFrame();
        if (bFail)
        {
            EXPECT_EQ(OkBox(), "TITLE_REFUSED | TEXT_REFUSED");
            EXPECT_TRUE(m_menuHost.m_vRequests.empty());
            // Just two answers came in, yet the screen opens: a failed inventory save must not
            // keep the player on home waiting for a look answer that will not come.
            EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::OPTION);
        }
        else
        {
            EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroUpdateCustom"});
            EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroUpdateCustom>().idhero(), 9u);
            EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_UPDATE_CUSTO});
            EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
            CloseBoxes();
            // These stand in for the two answers still due. With the story and the inventory that
            // makes four.
            m_pState->AddExitState();
            m_pState->AddExitState();
            GameFrame();
            EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::OPTION);
        }
        HideOkBox();
        m_menuHost.m_vRequests.clear();
    }
}
} // namespace

namespace
{
// Rows are looked up by index within the current page. isChild is asked first because getChild
// throws in CEGUI when the name is unknown; null covers a missing panel and a missing row alike.
CEGUI::Window* StatRow(int i)
{
    CEGUI::Window* pPanel = GuiData::GetWindow(CStateGuiStart::HOME_STAT_PANEL);
    const std::string strRow = "statselement_" + std::to_string(i);
    return pPanel != nullptr && pPanel->isChild(strRow) ? pPanel->getChild(strRow) : nullptr;
}

int ShownStatRows()
{
    int iShown = 0;
    // isVisible reads the row's own flag and ignores hidden parents, so the count describes the
    // page and not whether the panel is on screen.
    for (int i = 0; i < CStateGuiStart::STAT_ROWS; ++i)
        if (CEGUI::Window* pRow = StatRow(i); pRow != nullptr && pRow->isVisible())
            ++iShown;
    return iShown;
}

std::string StatText(int i, const char* szPart)
{
    CEGUI::Window* pRow = StatRow(i);
    // The row's name is repeated in its children's names, as in statselement_0_Name. An absent
    // window gives a text of its own, which a check cannot mistake for an empty label.
    const std::string strChild = "statselement_" + std::to_string(i) + szPart;
    return pRow != nullptr && pRow->isChild(strChild) ? Sdk::GuiToStdString(pRow->getChild(strChild)->getText(), 2)
                                                      : "<no window>";
}

// With no rows the panel asks once under box 3; the answer fills 38 rows in
// pages of 28; a failed answer shows zeros; an answer for a hero left is dropped.
TEST_F(HomeScreen, TheStatisticsPanelAsksOnceAndPagesItsRows)
{
    Roster({{5, 1}, {9, 2}}, 9);
    m_menuHost.m_vRequests.clear();
    m_pState->ShowStatsPanel(CEGUI::EventArgs());
    // The second call comes while the first request is unanswered and must not send another.
    m_pState->ShowStatsPanel(CEGUI::EventArgs());
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroStatistics"});
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroStatistics>().idhero(), 9u);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_HERO_STATS});
    EXPECT_TRUE(IsShown("home/Window/StatPanel"));
    // The panel is visible already, but the state does not count it as the open one until the
    // answer has filled it.
    EXPECT_EQ(m_pState->GetHomePanel(), "CharSelect");
    Thalk::GC::EventHeroStatistics kAnswer;
    kAnswer.GetData().set_gamewin(5);
    kAnswer.GetData().set_distwalk(1.5f);
    Deliver(kAnswer);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(m_pState->GetHomePanel(), "Stats");
    // 38 rows at 28 a page make two pages, the second with 38 - 28 = 10 rows.
    EXPECT_EQ(TextOf("home/Window/StatPanel/Fleche/Page"), "1 / 2");
    EXPECT_EQ(ShownStatRows(), 28);
    EXPECT_EQ(StatText(0, "_Name"), "STATS_gamewin");
    EXPECT_EQ(StatText(0, "_Value"), "5");
    // Neither a loss nor any other divisor was set, so the win ratio shows zero, with the two
    // decimals of its kind.
    EXPECT_EQ(StatText(2, "_Value"), "0.00");
    m_pState->OnStatPageNext(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetStatPage(), 2);
    EXPECT_EQ(ShownStatRows(), 10);
    // The same row windows serve each page: row 0 now shows entry 28 of the table.
    EXPECT_EQ(StatText(0, "_Name"), "STATS_roundlose");
    m_pState->OnStatPageNext(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetStatPage(), 2);

    // Another hero forgets the rows; a failed answer shows 38 zero rows.
    Click(RowButton(0));
    HideOkBox();
    CloseBoxes();
    m_menuHost.m_vRequests.clear();
    m_pState->ShowStatsPanel(CEGUI::EventArgs());
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroStatistics>().idhero(), 5u);
    Thalk::GC::EventHeroStatistics kFailed;
    kFailed.SetError(
        Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "REFUSED", ""));
    Deliver(kFailed);
    // A failure fills the cache too, with zeros, so the panel has rows to show just as after a
    // success.
    EXPECT_EQ(DataInfoManager::GetInstance()->GetHeroStatLines().size(), 38u);
    EXPECT_EQ(StatText(0, "_Value"), "0");

    // Asked for hero 5, answered after the choice of hero 9: dropped.
    Click(RowButton(1));
    CloseBoxes();
    // The request goes out for hero 9 in row 1, and hero 5 in row 0 is chosen before the answer
    // arrives. The answer as filled here names no hero, so it has to be dropped, or hero 9's
    // numbers would stand under hero 5.
    m_pState->ShowStatsPanel(CEGUI::EventArgs());
    Click(RowButton(0));
    CloseBoxes();
    Deliver(kAnswer);
    EXPECT_TRUE(DataInfoManager::GetInstance()->GetHeroStatLines().empty());
}

// The unit labels as the game's texts hold them: UTF-8 bytes one a wide
// character, or characters past 255 of their own.
class CUnitTextHost : public ::Test::CScreenGuiGameHost
{
public:
    // The unit is taken by value and moved in, so the host keeps its own copy while the table row
    // it came from can go.
    CUnitTextHost(Thalk::CGuiManager* pGui, std::wstring wstrUnit)
        : ::Test::CScreenGuiGameHost(pGui, 640, 480), m_wstrUnit(std::move(wstrUnit))
    {
    }
    // Replaces the text of KM when a VALUE is given and passes other labels on, so the rest of the
    // screen keeps its usual texts.
    std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const override
    {
        const auto it = parameters.find("VALUE");
        if (strLabel != "KM" || it == parameters.end())
            return GetText(strLabel);
        // Each char of the value is widened by itself, which is enough for the digits and point of
        // 1.50.
        return std::wstring(it->second.begin(), it->second.end()) + m_wstrUnit;
    }

private:
    std::wstring m_wstrUnit;
};

// The cursor the state asked for last.
class CCursorHost : public ::Test::CScreenGuiGameHost
{
public:
    using ::Test::CScreenGuiGameHost::CScreenGuiGameHost;
    void SetCursor(int iCursor) override { m_iCursor = iCursor; }
    // Starts at a value that is neither the 1 of the hand nor the 0 of the plain cursor, so a
    // hover that sets nothing cannot pass.
    int m_iCursor = -1;
};

std::string ImageOf(const char* szWindow)
{
    CEGUI::Window* pWindow = GuiData::GetWindow(szWindow);
    return pWindow != nullptr ? std::string(pWindow->getProperty("Image").c_str()) : "<no window>";
}

// The hand cursor over home's arrows, filters and tab buttons; a hovered
// tab is raised, and lowered when left unless its panel or filter is open.
TEST_F(HomeScreen, TheHandCursorAndTheRaisedTabFollowTheMouseOnHome)
{
    // The old host is destroyed before the new one is built, so that two never exist at once.
    m_pScreenHost.reset();
    auto pHost = std::make_unique<CCursorHost>(&m_gui, 640, 480);
    // Ownership moves to the fixture on the next line; this plain pointer stays valid for as long
    // as m_pScreenHost holds the host.
    CCursorHost* pCursor = pHost.get();
    m_pScreenHost = std::move(pHost);
    Roster({{5, 1}}, 5);
    for (const char* szWindow :
         {"home/Window/StatPanel/Fleche/Left", "home/Window/StatPanel/Fleche/Right",
          "home/Window/Recompense/Fleche/Right", "home/Window/Inventory/InventSlot3",
          "home/Window/Inventory/InventSlot9/Button", "home/Window/GoToStory/button", "home/Window/GoToSort/button"})
    {
        Hover(szWindow, true);
        EXPECT_EQ(pCursor->m_iCursor, 1) << szWindow;
        Hover(szWindow, false);
        EXPECT_EQ(pCursor->m_iCursor, 0) << szWindow;
    }
    const std::string strOpen = "TEXTURE_GUI/BackGroundOnglet";
    const std::string strClosed = "TEXTURE_GUI/NBackGroundOnglet";
    // The story is opened first so that one tab has a reason to stay raised after the pointer
    // leaves it.
    m_pState->ShowStoryPanel(CEGUI::EventArgs());
    ASSERT_EQ(m_pState->GetHomePanel(), "Story");
    // The last member is a reference to one of the two strings above, which live longer than the
    // table. Hovering an inner button has to raise the tab around it, so the hovered window and
    // the one checked can differ.
    const struct
    {
        const char* szHovered;
        const char* szTab;
        const std::string& strAfterLeave;
    } kCases[] = {
        {"home/Window/GoToStat", "home/Window/GoToStat", strClosed},
        {"home/Window/GoToInv/button", "home/Window/GoToInv", strClosed},
        {"home/Window/GoToStory", "home/Window/GoToStory", strOpen},
        {"home/Window/Inventory/InventSlot1", "home/Window/Inventory/InventSlot1", strOpen},
        {"home/Window/Inventory/InventSlot4/Button", "home/Window/Inventory/InventSlot4", strClosed},
    };
    for (const auto& kCase : kCases)
    {
        Hover(kCase.szHovered, true);
        EXPECT_EQ(ImageOf(kCase.szTab), strOpen) << kCase.szHovered;
        Hover(kCase.szHovered, false);
        EXPECT_EQ(ImageOf(kCase.szTab), kCase.strAfterLeave) << kCase.szHovered;
    }
}

// The custom-hero slots' card: the slot's ID chooses one of the three
// records, over "CustomHero"; another ID shows nothing.
TEST_F(HomeScreen, ACustomHeroSlotShowsTheCardOfItsOwnRecord)
{
    Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetInstance();
    ASSERT_NE(pPopUps, nullptr);
    Thalk::CGuiSortToolTip* pTip = pPopUps->GetSortToolTip();
    ASSERT_NE(pTip, nullptr);
    // The slots are created under CustomHero, so its layout has to be loaded before the window is
    // looked up.
    ASSERT_TRUE(m_pGui->LoadLayout(CStateGuiStart::CUSTOM_HERO_LAYOUT, false));
    CEGUI::Window* pCustom = GuiData::GetWindow("CustomHero");
    ASSERT_NE(pCustom, nullptr);
    // The third name holds a quote, a colour tag and a slash: the card must show it escaped, as
    // the comparison below expects.
    const char* aszNames[] = {"Robe of Ash", "Hood of Dusk", "Mask \"#color#\"/x"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        Thalk::CItemInfo kItem;
        kItem.m_strName = aszNames[i];
        m_pState->SetCustoSlotItem(i, kItem);
    }
    m_pState->SetCustoSlotItem(3, Thalk::CItemInfo());
    // The order 2, 0, 1 changes the expected title on each step, so a title left from the slot
    // before cannot pass. 3 is the first ID past the records and 77 is far beyond them.
    for (unsigned int uiId : {2u, 0u, 1u, 3u, 77u})
    {
        // Once added, the window belongs to CustomHero and is destroyed with it when the layout is
        // unloaded.
        CEGUI::Window* pSlot = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow");
        pSlot->setID(uiId);
        pCustom->addChild(pSlot);
        // Taken before the event, because for an unknown ID the check is that the title has not
        // moved. The handler returns true in both cases.
        const std::string strBefore = pTip->GetTitle();
        EXPECT_TRUE(m_pState->OnCustoSlotEnter(CEGUI::WindowEventArgs(pSlot)));
        if (uiId < 3)
            EXPECT_EQ(pTip->GetTitle(), Sdk::EscapeGuiMarkup(aszNames[uiId])) << uiId;
        else
            EXPECT_EQ(pTip->GetTitle(), strBefore) << uiId;
    }
    m_pGui->UnloadLayout(CStateGuiStart::CUSTOM_HERO_LAYOUT, true);
}

// A measured statistic shows its unit's label whole, accents and all.
TEST_F(HomeScreen, AStatisticsUnitKeepsEveryCharacterOfItsLabel)
{
    // The first row holds UTF-8 bytes, one per wide character, which must pass through as they
    // are. The other two hold real characters and have to be encoded: U+043A becomes D0 BA and
    // U+7C73 becomes E7 B1 B3. Cutting each wide character to a byte would serve the first row and
    // break the others.
    const struct
    {
        std::wstring wstrUnit;
        std::string strShown;
    } kCases[] = {
        {L" kilom\xC3\xA8tres", "1.50 kilom\xC3\xA8tres"},
        {L" \x043A\x043C", "1.50 \xD0\xBA\xD0\xBC"},
        {L" \x7C73", "1.50 \xE7\xB1\xB3"},
    };
    Roster({{5, 1}}, 5);
    for (const auto& kCase : kCases)
    {
        m_pScreenHost.reset();
        m_pScreenHost = std::make_unique<CUnitTextHost>(&m_gui, kCase.wstrUnit);
        m_pState->OnStatPagePrevious(CEGUI::EventArgs());
        m_pState->ShowStatsPanel(CEGUI::EventArgs());
        Thalk::GC::EventHeroStatistics kAnswer;
        kAnswer.GetData().set_distwalk(1.5f);
        Deliver(kAnswer);
        // The row is found by its label, so the test does not depend on where distwalk stands in
        // the table. -1 stays when no row has it, and the ASSERT stops there.
        int iRow = -1;
        for (int i = 0; i < CStateGuiStart::STAT_ROWS && iRow < 0; ++i)
            if (StatText(i, "_Name") == "STATS_distwalk")
                iRow = i;
        ASSERT_GE(iRow, 0);
        EXPECT_EQ(StatText(iRow, "_Value"), kCase.strShown);
        // The panel asks when it has no rows; without this the next unit would be checked against
        // the text made for the one before.
        DataInfoManager::GetInstance()->ClearHeroStatistics();
    }
}
} // namespace

namespace
{
// After the build every tab stands at rest but the character tab, which
// slides to the selected height; the next tab takes its place.
TEST_F(HomeScreen, TheOpenPanelsTabSlidesToTheSelectedHeight)
{
    Roster({{5, 1}}, 5);
    // Compares the relative part of the position, which does not depend on the screen's size in
    // pixels.
    const auto Y = [&](const char* szTab) { return Cegui(szTab)->getPosition().d_y.d_scale; };
    // The statistics tab is not opened in this test, so its height serves as the rest height for
    // the others.
    const float fRest = Y("home/Window/GoToStat");
    EXPECT_FLOAT_EQ(Y("home/Window/GoToInv"), fRest);
    // The slide is played over frames; twenty have to be enough for it to end, which the next
    // check confirms before a height is read.
    GameFrames(20);
    EXPECT_FALSE(m_pState->IsPanelTabSliding());
    // CEGUI counts y downwards, so the greater value means that the selected tab sits lower than
    // the others.
    EXPECT_GT(Y("home/Window/GoToCharacSelect"), fRest);
    m_pState->ShowStoryPanel(CEGUI::EventArgs());
    GameFrames(20);
    EXPECT_FLOAT_EQ(Y("home/Window/GoToCharacSelect"), fRest);
    EXPECT_GT(Y("home/Window/GoToStory"), fRest);
    // Leaving puts the layout back: the Stats tab selected, the others at rest.
    ASSERT_TRUE(m_pState->LeaveHome(true, false));
}
} // namespace

namespace
{
// The chosen hero's grigris in its mission slots (+3 and +5 life, -2 and -4
// mana) show +5 and -6; an item past the bar or on a taken slot counts nothing.
TEST_F(HomeScreen, TheHerosGrigrisFillTheMissionSlotsAndTheirBonuses)
{
    LogIn(5);
    Thalk::GC::EventOwnedList kOwned;
    AddHero(kOwned, 5, 1, "Merlin");
    Hero::Hero* pHero = kOwned.GetData().mutable_listhero(0);
    // Each row is slot, life and mana. The third aims at slot 1, already taken by the second, and
    // the fourth at slot 9, past the bar; either one counted would show 50 in place of 5.
    const std::vector<std::array<int, 3>> vItems = {{0, 3, -2}, {1, 5, -4}, {1, 50, 0}, {9, 50, 0}};
    for (const auto& kItem : vItems)
    {
        Hero::HeroItem* pItem = pHero->add_listitem();
        pItem->set_idslot(static_cast<std::uint32_t>(kItem[0]));
        pItem->set_quantity(1);
        Hero::Equipable* pCharm = pItem->mutable_equipable();
        // The id is derived from the slot, so the two items sent for slot 1 also share the id 101.
        pCharm->set_id(100 + static_cast<std::uint32_t>(kItem[0]));
        pCharm->set_idclass(1);
        // The category text is what makes the item a grigris: the slot's part type is checked
        // against it below.
        pCharm->set_category("Grigris");
        pCharm->set_name("Charm");
        pCharm->set_deltapv(kItem[1]);
        pCharm->set_deltapm(kItem[2]);
    }
    Deliver(kOwned);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    EXPECT_EQ(m_pState->GetMissionItems()[0].m_iPartType, Thalk::ITEM_PART_GRIGRIS);
    EXPECT_TRUE(IsShown("home/Window/Carac/PV/Add"));
    EXPECT_NE(TextOf("home/Window/Carac/PV/Add").find("+5"), std::string::npos) << TextOf("home/Window/Carac/PV/Add");
    EXPECT_NE(TextOf("home/Window/Carac/PM/Add").find("-6"), std::string::npos) << TextOf("home/Window/Carac/PM/Add");
    EXPECT_FALSE(IsShown("home/Window/Carac/Ar/Add"));
    // Every slot but the two charms' tells what goes in it, until home is left.
    const auto Hints = [](const char* szKey)
    {
        std::size_t uiCount = 0;
        for (const Thalk::CGuiPopUpManager::SHint& kHint : HintsOf("home"))
            uiCount += kHint.m_pWrapper != nullptr && kHint.m_strTitle == szKey ? 1u : 0u;
        return uiCount;
    };
    const auto Empty = [](const std::vector<Thalk::CItemInfo>& vItems)
    {
        return static_cast<std::size_t>(std::count_if(vItems.begin(), vItems.end(),
                                                      [](const Thalk::CItemInfo& kItem)
                                                      { return !Thalk::InventoryRack::IsFilled(kItem); }));
    };
    ASSERT_EQ(Empty(m_pState->GetMissionItems()), m_pState->GetMissionItems().size() - 2);
    EXPECT_EQ(Hints("MISSION_SLOT_HINT"), m_pState->GetMissionItems().size() - 2);
    EXPECT_EQ(Hints("CUSTO_SLOT_HINT"), Empty(m_pState->GetCustoItems()));
    // Without this the comparison above would also hold if there were no free slot and no hint at
    // all.
    EXPECT_GT(Hints("CUSTO_SLOT_HINT"), 0u);
    ASSERT_TRUE(m_pState->LeaveHome(true, false));
    EXPECT_EQ(Hints("MISSION_SLOT_HINT") + Hints("CUSTO_SLOT_HINT"), 0u);
}

// The panel tabs, the inventory filters, the rack's arrows and the
// characteristics carry their hints (the tabs and filters on their buttons
// too) while home is shown.
TEST_F(HomeScreen, TheTabsFiltersAndRackArrowsCarryTheirHintsWhileHomeIsShown)
{
    Roster({{5, 1}}, 5);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    const std::pair<const char*, const char*> hints[] = {
        {"home/Window/GoToStat", "STAT"},
        {"home/Window/GoToStat/button", "STAT"},
        {"home/Window/GoToCharacSelect/button", "PERSO"},
        {"home/Window/Inventory/InventSlot1", "FILTER_ALL"},
        {"home/Window/Inventory/InventSlot9/Button", "FILTER_DIVERS"},
        {"home/Window/Inventory/Rack/Fleche/Left", "LEFT"},
        {"home/Window/Inventory/Rack/Fleche/Right", "RIGHT"},
        {"home/Window/Carac/PV", "Life"},
        {"home/Window/Carac/Port", "attack_range"},
    };
    for (const auto& [szWindow, szKey] : hints)
    {
        // Hints are found by window path, so a tab and the button inside it each need an entry,
        // though both carry the same title.
        const Thalk::CGuiPopUpManager::SHint* pHint = pPopUps->FindHint(szWindow);
        ASSERT_NE(pHint, nullptr) << szWindow;
        EXPECT_EQ(pHint->m_strTitle, szKey) << szWindow;
        EXPECT_EQ(pHint->m_strText, "") << szWindow;
        EXPECT_EQ(pHint->m_strOwner, "home") << szWindow;
    }
    EXPECT_EQ(pPopUps->FindHint("home/Window/Inventory/Rack/Fleche/Page"), nullptr);
    ASSERT_TRUE(m_pState->LeaveHome(true, false));
    for (const auto& [szWindow, szKey] : hints)
        EXPECT_EQ(pPopUps->FindHint(szWindow), nullptr) << szWindow << " keeps " << szKey;
    // Coming back has to register the hints anew, as leaving removed them together with home.
    ASSERT_TRUE(m_pState->GotoHome());
    EXPECT_NE(pPopUps->FindHint("home/Window/GoToStat/button"), nullptr);
}
// A hint stays while the pointer rests on its window: the mana's picture
// kept its hint about a second, the hint's own window taking the pointer
// from the picture as it showed, which hid it to show it again.
TEST_F(HomeScreen, AHintStaysWhileThePointerRestsOnItsWindow)
{
    Roster({{5, 1}}, 5);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    const Thalk::CGuiHintToolTip* pHint = pPopUps->GetHintToolTip();
    ASSERT_NE(pHint, nullptr);
    // The pointer goes straight from one picture to the other, so the second round also shows that
    // the hint changes its owner and title.
    for (const char* szWindow : {"home/Window/Carac/PM", "home/Window/Carac/PV"})
    {
        CEGUI::Window* pPicture = Cegui(szWindow);
        ASSERT_NE(pPicture, nullptr);
        // The rectangle is in screen pixels, as the cursor script needs; its centre keeps the
        // pointer clear of the picture's edges.
        const CEGUI::Rectf kRect = pPicture->getUnclippedOuterRect().get();
        Script().CursorTo(Script().GetFrame() + 1, static_cast<int>(kRect.left() + kRect.getWidth() / 2),
                          static_cast<int>(kRect.top() + kRect.getHeight() / 2));
        // Past the delay, then three seconds' frames: shown in each.
        int iShownFrames = 0;
        // Holds how many frames the hint had been shown when it first vanished, and stays -1 if it
        // did not. Frames before the first showing are the delay and do not count as hidden.
        int iHiddenAfter = -1;
        for (int i = 0; i < 240; ++i)
        {
            GameFrame();
            // The effective state includes the parents, so a hint under a hidden parent does not
            // count as shown.
            if (pHint->GetWindow()->isEffectiveVisible())
                ++iShownFrames;
            else if (iShownFrames > 0 && iHiddenAfter < 0)
                iHiddenAfter = iShownFrames;
        }
        EXPECT_EQ(iHiddenAfter, -1) << szWindow << " hid its hint after " << iHiddenAfter << " frames";
        // More than 180 of the 240 frames leaves at most 59 for the delay.
        EXPECT_GT(iShownFrames, 180) << szWindow;
        EXPECT_EQ(pHint->GetOwner(), pPicture) << szWindow;
        // One side is made a std::string so that the texts are compared; two plain literals would
        // compare their addresses.
        EXPECT_EQ(pHint->GetTitle(), szWindow == std::string("home/Window/Carac/PM") ? "Mana" : "Life");
    }
}
} // namespace
