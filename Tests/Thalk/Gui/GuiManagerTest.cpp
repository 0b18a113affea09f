/*
 * Tests the game's GUI manager from start to release, in two settings. The first fixture uses a
 * null renderer and a scripted mouse and keyboard, and checks windows, events, list rows, tooltips
 * and fades through CEGUI's own state. The second renders through the engine into a real GL
 * context and reads pixels back, judging text by the colour and width of what was drawn. Both
 * unpack the game data into a temporary folder, start the manager from the "Gui" part of the
 * configuration and load the same test layout, whose windows are found by full names such as
 * "AllTypes/Main/Ok".
 */
#include "Thalk/Gui/GuiManager.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Common/AssertCapture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileTestSupport.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiEffectFont.h"
#include "Sdk/GUI/GuiFixtures.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiItemListbox.h"
#include "Sdk/GUI/GuiListItem.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Sdk/GUI/ListboxItemEx.h"
#include "Sdk/Input/InputTestSupport.h"
#include "Sdk/Input/Win32/InputStateMouse.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Sdk/NiCegui/NiCeguiRenderer.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiTestSupport.h"
#include "Thalk/Gui/GuiWindowExtensions.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using ::Test::CGuiInputBinding;
using ::Test::LoadGameData;
using ::Test::ReadProjectFile;
using ::Test::TestLayoutPath;

// Both fixtures search the captured log for these texts, so rewording one of the start-up messages
// means changing it here too.
const char* const kInitBlocks[] = {"Init GUI system", "Init settings", "Init scheme",
                                   "Init fonts",      "Init cursor",   "Init pages"};

// A receiver of GUI events whose button handler counts the clicks.
class CClickReceiver : public Thalk::CStateGuiEventsReceiver<CClickReceiver>
{
public:
    // Returning true tells CEGUI that the event was handled.
    bool OnClicked(const CEGUI::EventArgs&)
    {
        ++m_iClicks;
        return true;
    }
    int m_iClicks = 0;
};

// The game's GUI on the project's data, with the test layout in a zip
// archive and the mouse on the input layer's scripted device.
class GuiManagerTest : public ::Test::CInputTest
{
protected:
    // A failed ASSERT here ends the set-up and keeps the test body from running, so the tests can
    // rely on the manager being started.
    void SetUp() override
    {
        ::Test::CInputTest::SetUp();
        ASSERT_TRUE(InitManager());
        // CEGUI exceptions print themselves to the error stream when they are made, which would
        // clutter the output of tests that provoke them.
        CEGUI::Exception::setStdErrEnabled(false);
        m_pConfig = LoadGameData(m_fileSystem, m_dir.Path());
        ASSERT_NE(m_pConfig, nullptr);
        const Sdk::CDataTree* pSettings = m_pConfig->GetChild("Gui");
        ASSERT_NE(pSettings, nullptr);

        // This tree holds the mouse device's settings. It is separate from the local pSettings,
        // which is the GUI's part of the configuration.
        m_pSettings.reset(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, "<Mouse/>", Sdk::FORMAT_XML, false, false));
        // The mouse area has the same 640 by 480 size as the null renderer below, so a scripted
        // cursor position is also a GUI pixel position.
        const Sdk::CInputDeviceInitMouse kInit(m_pSettings.get(), 640, 480);
        m_pMouse.reset(m_manager.GetDeviceManager()->CreateMouse(&kInit));
        ASSERT_NE(m_pMouse, nullptr);

        // The manager takes the renderer over, but gets the file system, the mouse and the log as
        // plain pointers, so those must outlive its Release.
        ASSERT_TRUE(m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(640.0f, 480.0f), pSettings, &m_fileSystem, this,
                               m_pMouse.get(), &m_log.m_log, Sdk::CPath((m_dir / "CEGUI.log").string())));
    }

    void TearDown() override
    {
        // Released before the base fixture is torn down, since the GUI was given that fixture's
        // mouse and log. One test has already called Release by then, so a second call must do no
        // harm.
        m_gui.Release();
        ::Test::CInputTest::TearDown();
    }

    bool Logged(const std::string& strPart) const { return ::Test::LogContains(m_log, strPart); }

    // Gives back the layout from the first load, or null once the captured output has been turned
    // into test failures that show why it did not load. Callers must check for null, because a
    // failure added here does not stop them.
    Sdk::CGuiLayout* LoadTestLayout()
    {
        Sdk::CGuiLayout* pLayout = m_gui.GetGuiSystem()->LoadLayout(TestLayoutPath(m_dir.Path()), "");
        if (pLayout == nullptr)
        {
            for (const std::string& strText : m_output.Texts())
            {
                ADD_FAILURE() << strText;
            }
            return nullptr;
        }
        // The manager is handed the same path as well, so that its own LoadLayout has run before a
        // test asks it to close "AllTypes".
        m_gui.LoadLayout(TestLayoutPath(m_dir.Path()).ToString(), false);
        return pLayout;
    }

    // A press and a release of a scripted mouse button (0 left, 1 right). The
    // mouse hands on one buffered record per frame, the cursor's motion first:
    // the frames run until every record is through.
    void Click(int iButton)
    {
        for (const bool bDown : {true, false})
        {
            // Input is scripted for the frame after the current one, and the loop then runs that
            // frame and the ones that follow.
            Script().MouseButton(Script().GetFrame() + 1, iButton, bDown);
            for (int i = 0; i < RECORD_FRAMES; ++i)
            {
                Frame();
                m_gui.Update(FRAME_MS);
            }
        }
    }
    // Used once for the press and once for the release, so one click takes 24 frames. Too small a
    // number would leave records waiting, and a later check would see a click that is only half
    // delivered.
    static constexpr int RECORD_FRAMES = 12;

    // Moves the scripted cursor and lets the GUI see it.
    void MouseTo(int iX, int iY)
    {
        // One frame is enough here, as a single motion is scripted.
        Script().CursorTo(Script().GetFrame() + 1, iX, iY);
        Frame();
        m_gui.Update(FRAME_MS);
    }

    ::Test::CTempDir m_dir;
    // Members are destroyed in reverse order: the GUI goes first, then the trees, then the file
    // system, and the temporary folder that holds their files goes last.
    Sdk::CFileSystem m_fileSystem;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    std::unique_ptr<Sdk::CDataTree> m_pSettings;
    Thalk::CGuiManager m_gui;
};

TEST_F(GuiManagerTest, StartsFromTheConfigurationWithTheGamesRenderers)
{
    for (const char* szBlock : kInitBlocks)
    {
        EXPECT_TRUE(Logged(szBlock)) << szBlock;
    }
    EXPECT_TRUE(Logged("Font loaded"));
    // An exact count, so adding or removing a window factory has to be matched here. The same
    // holds for the eight fonts below.
    EXPECT_EQ(m_gui.GetGuiSystem()->GetFactories().size(), 27u);
    EXPECT_TRUE(CEGUI::WindowRendererManager::getSingleton().isFactoryPresent("Thalk/Button"));
    EXPECT_TRUE(CEGUI::WindowRendererManager::getSingleton().isFactoryPresent("Thalk/ItemListbox"));
    EXPECT_TRUE(CEGUI::FontManager::getSingleton().isDefined("DejaVuSans-10"));
    // Every font comes through the game's own font files, none from CEGUI's
    // own creation (a scheme's font list): each can carry its effect.
    size_t uiFonts = 0;
    // The loop's step advances the iterator and the count together, so uiFonts ends as the number
    // of fonts examined.
    for (auto it = CEGUI::FontManager::getSingleton().getIterator(); !it.isAtEnd(); ++it, ++uiFonts)
    {
        EXPECT_NE(dynamic_cast<const Sdk::CGuiEffectFont*>(it.getCurrentValue()), nullptr) << it.getCurrentKey();
    }
    EXPECT_EQ(uiFonts, 8u);
    EXPECT_TRUE(m_gui.GetGuiSystem()->IsCursorEnabled());
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getDefaultImage()->getName(),
              "ThalkLook/MouseArrow");
    // Released inside the test because the check that CEGUI's singletons are gone has to come
    // before TearDown.
    m_gui.Release();
    EXPECT_EQ(CEGUI::WindowRendererManager::getSingletonPtr(), nullptr);
}

TEST_F(GuiManagerTest, TheTestLayoutLoadsFromTheArchiveAndDrawsEveryType)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    // One window is picked from different depths of the layout, among them a tab's page, a menu's
    // popup and an item list, where CEGUI puts inner windows of its own between parent and child.
    for (const char* szName : {"AllTypes/Main/Ok", "AllTypes/Main/Name", "AllTypes/Tabs/First/Notes",
                               "AllTypes/Menu/File/Popup/Quit", "AllTypes/Items/Sword"})
    {
        EXPECT_NE(m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(szName)), nullptr) << szName;
    }
    CEGUI::Window* pCombo = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Server"))->GetCeguiWindow();
    // The combo box takes the item over and deletes it, as CEGUI list items are deleted by their
    // list by default. The row of the column list below is handed over in the same way.
    static_cast<CEGUI::Combobox*>(pCombo)->addItem(new CEGUI::ListboxTextItem("Local"));
    auto* pGames = static_cast<CEGUI::MultiColumnList*>(
        m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Games"))->GetCeguiWindow());
    // The column has identifier 0 and takes half the list's width. The row's item is then
    // addressed to that identifier.
    pGames->addColumn("Game", 0, CEGUI::UDim(0.5f, 0));
    pGames->addRow(new CEGUI::ListboxTextItem("First game"), 0);
    // Every look has what its renderer asks for: drawing throws nothing.
    EXPECT_NO_THROW(CEGUI::System::getSingleton().renderAllGUIContexts());
    EXPECT_TRUE(m_gui.Render());
}

TEST_F(GuiManagerTest, InteractiveLooksCarryTheirSoundPropertiesAndOthersNone)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    // Dereferences the lookup without a check, so the names passed in must exist in the layout.
    auto cegui = [&](const char* szName)
    { return m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(szName))->GetCeguiWindow(); };
    EXPECT_EQ(cegui("AllTypes/Main/Ok")->getProperty("ClickSound"), "MenuClick");
    // CEGUI throws when an unknown property is read, so an empty result means that the property is
    // defined and has no sound set.
    EXPECT_EQ(cegui("AllTypes/Main/Ok")->getProperty("RollOverSound"), "");
    EXPECT_TRUE(cegui("AllTypes/Main/Remember")->isPropertyPresent("CheckedSound"));
    EXPECT_TRUE(cegui("AllTypes/Main/Server")->isPropertyPresent("ListDisplayedSound"));
    EXPECT_TRUE(cegui("AllTypes/Main/Server")->isPropertyPresent("ListSelAcceptedSound"));
    // Windows without the pointer sounds are silent.
    EXPECT_FALSE(cegui("AllTypes/Main/Name")->isPropertyPresent("ClickSound"));
    // Absence has to be asked with isPropertyPresent, because getProperty would throw here.
    EXPECT_FALSE(cegui("AllTypes")->isPropertyPresent("RollOverSound"));
}

// A look's own sound names a sound group of the game's sound settings, and
// that group's files are shipped.
TEST_F(GuiManagerTest, TheLooksOwnSoundsNameShippedSoundGroupsAndItsImagesAreDefined)
{
    const Sdk::CDataTree* pGroups = m_pConfig->GetChild("Sound", "Sounds", "Groups");
    ASSERT_NE(pGroups, nullptr);
    // Pairs a window type with the property that must name a sound group. A look that gains a
    // sound of its own is covered once it has a row here.
    const struct
    {
        const char* szType;
        const char* szProperty;
    } kSounds[] = {{"ThalkLook/Button", "ClickSound"},      {"ThalkLook/SystemButton", "ClickSound"},
                   {"ThalkLook/TabButton", "ClickSound"},   {"ThalkLook/Checkbox", "CheckedSound"},
                   {"ThalkLook/RadioButton", "ClickSound"}, {"ThalkLook/Combobox", "ListSelAcceptedSound"},
                   {"ThalkLook/MenuItem", "ClickSound"}};
    for (const auto& kSound : kSounds)
    {
        // A window fresh from its look carries the look's default value, so a throwaway window is
        // enough to read it.
        CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow(kSound.szType);
        // The name is copied into a std::string because the window it came from is destroyed on
        // the next line, ahead of the ASSERTs that could leave the test early.
        const std::string strGroup = pWindow->getProperty(kSound.szProperty).c_str();
        CEGUI::WindowManager::getSingleton().destroyWindow(pWindow);
        const Sdk::CDataTree* pList = pGroups->GetChild("List", strGroup, "List");
        ASSERT_NE(pList, nullptr) << kSound.szType << " " << strGroup;
        const Sdk::CDataTree* pFile = pList->GetChild("Sound", "Filename");
        ASSERT_NE(pFile, nullptr) << strGroup;
        // The file is looked for in the project's data folder, not in the temporary copy the
        // fixture made.
        EXPECT_TRUE(std::filesystem::exists(std::string(SKARVEL_PROJECT_DIR) + "/Data/" + pFile->GetString()))
            << pFile->GetString();
    }
    for (const char* szImage : {"ThalkLook/GenericBrush", "ThalkLook/Cercle", "ThalkLook/SoftDialBox",
                                "ThalkLook/SoftDialBoxTopLeft", "ThalkLook/SoftDialBoxCentre",
                                "ThalkLook/Anime_objets1", "ThalkLook/Anime_objets2", "ThalkLook/Anime_objets3"})
    {
        EXPECT_TRUE(CEGUI::ImageManager::getSingleton().isDefined(szImage)) << szImage;
    }
    // Shows that the numbered images stop at three, and that isDefined does not simply answer true
    // for whatever it is asked.
    EXPECT_FALSE(CEGUI::ImageManager::getSingleton().isDefined("ThalkLook/Anime_objets4"));
}

TEST_F(GuiManagerTest, ScriptedMouseClicksReachTheButtonHandlerOnce)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    Sdk::CGuiInputs* pInputs = m_gui.GetGuiSystem()->GetInputs();
    // Made before any input is scripted, and given a name so that it lasts to the end of the test.
    // An unnamed temporary would be gone after its own statement.
    const CGuiInputBinding binding(m_manager, *pInputs);
    // Receivers find windows in the running game's GUI system, as the game sets it.
    struct CCurrentSystem
    {
        explicit CCurrentSystem(Sdk::CGuiSystem* pSystem)
        {
            Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = pSystem;
        }
        // Clearing the shared pointer in a destructor covers an early exit through an ASSERT too,
        // so no later test sees a GUI system that has been released.
        ~CCurrentSystem() { Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr; }
    } current(m_gui.GetGuiSystem());
    // Declared after the object that sets the current system and therefore destroyed before it, so
    // the receiver never outlives the system it looks windows up in.
    CClickReceiver receiver;
    Sdk::CGuiWindow* pOk = receiver.GetWindow("AllTypes/Main/Ok");
    ASSERT_NE(pOk, nullptr);
    receiver.Subscribe<&CClickReceiver::OnClicked>(pOk, "Clicked");
    ASSERT_EQ(receiver.GetSubscriptionCount(), 1u);

    // The cursor positions are derived from the button's place on screen, so the test keeps
    // working when the layout moves the button.
    const CEGUI::Rectf kRect = pOk->GetCeguiWindow()->getUnclippedOuterRect().get();
    MouseTo(static_cast<int>(kRect.left() + 10), static_cast<int>(kRect.top() + 10));
    MouseTo(static_cast<int>(kRect.left() + 20), static_cast<int>(kRect.top() + 12));
    EXPECT_TRUE(pInputs->IsMouseOverGui());
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getWindowContainingMouse(), pOk->GetCeguiWindow());
    // Sends a press and a release, and the button reports a click when the release comes over it.
    // A count of exactly one shows that neither half is counted by itself nor delivered twice.
    Click(0);
    EXPECT_EQ(receiver.m_iClicks, 1);
    // The right button does not click a push button.
    Click(1);
    EXPECT_EQ(receiver.m_iClicks, 1);

    // Away from the button a click reaches nothing.
    MouseTo(600, 460);
    Click(0);
    EXPECT_EQ(receiver.m_iClicks, 1);
    // Codes with no CEGUI button are dropped, never indexed.
    pInputs->InjectMouseButtonDown(Sdk::EInputKey::MOUSE_5);
    pInputs->InjectMouseButtonDown(Sdk::EInputKey::KEY_A);
    // The subscriptions are dropped while the button still exists. The windows go later, in
    // TearDown.
    receiver.UnsubscribeAll();
}

TEST_F(GuiManagerTest, KeysInjectedIntoAnEditBoxType)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    const CGuiInputBinding binding(m_manager, *m_gui.GetGuiSystem()->GetInputs());
    Sdk::CGuiWindow* pName = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Name"));
    ASSERT_NE(pName, nullptr);
    // CEGUI sends typed characters to the active window, so the box has to be activated before any
    // are injected.
    pName->Activate();
    // The codes are S, k and e with an acute accent. All three are scripted for the same frame, so
    // they must also arrive in order.
    for (const unsigned int uiCode : {0x53u, 0x6Bu, 0xE9u})
        Script().Char(Script().GetFrame() + 1, uiCode);
    Frame();
    Frame(); // characters the window took reach the box with the next read
    // The accented letter is expected as the single byte E9, not as the two bytes C3 A9 it takes
    // in UTF-8.
    EXPECT_EQ(Sdk::GuiToStdString(pName->GetCeguiWindow()->getText(), 1), "Sk\xE9");
    // Backspace (scan code 0x0E) down, then up.
    Script().KeyDown(Script().GetFrame() + 1, 0x0E);
    Frame();
    Script().KeyUp(Script().GetFrame() + 1, 0x0E);
    Frame();
    // Checked after the release as well as the press: one character is gone, and letting go of the
    // key has not removed a second.
    EXPECT_EQ(Sdk::GuiToStdString(pName->GetCeguiWindow()->getText(), 1), "Sk");
}

// Rows are buttons hosted by list items. The list has to move them with its scroll position and
// hide those outside its items area, which is checked before and after scrolling by 60 pixels.
TEST_F(GuiManagerTest, AListKeepsHostedWindowsOnTheirRowsWhileScrolling)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    Sdk::CGuiWindow* pPlayers = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Players"));
    ASSERT_NE(pPlayers, nullptr);
    auto* pList = static_cast<CEGUI::Listbox*>(pPlayers->GetCeguiWindow());
    std::vector<CEGUI::ListboxItemEx*> vItems;
    for (int i = 0; i < 10; ++i)
    {
        Sdk::CGuiWindow* pRow =
            m_gui.GetGuiSystem()->CreateChildWindow(pPlayers, "ThalkLook/Button", "Row" + std::to_string(i));
        ASSERT_NE(pRow, nullptr);
        // A fixed height of 30 pixels makes the expected positions simple: before scrolling, row i
        // starts at 2 + 30 * i.
        pRow->GetCeguiWindow()->setSize(CEGUI::USize(CEGUI::UDim(0, 120), CEGUI::UDim(0, 30)));
        vItems.push_back(new CEGUI::ListboxItemEx(pRow->GetCeguiWindow(), false));
        pList->addItem(vItems.back());
    }
    auto draw = [] { CEGUI::System::getSingleton().renderAllGUIContexts(); };
    // Measured from the list's own top edge, so the expected numbers do not depend on where the
    // layout puts the list.
    auto top = [&](int i)
    {
        return vItems[static_cast<size_t>(i)]->GetSubWindow()->getUnclippedOuterRect().get().top() -
               pList->getUnclippedOuterRect().get().top();
    };
    auto shown = [&](int i) { return vItems[static_cast<size_t>(i)]->GetSubWindow()->isVisible(); };
    // Places and visibility are read after a draw, here and after the scroll, so the list has had
    // its chance to lay the hosted windows out.
    draw();
    // Rows of 30 pixels from the top of the items area, 2 pixels into the list.
    EXPECT_TRUE(shown(0));
    EXPECT_FLOAT_EQ(top(0), 2.0f);
    // Row 3 starts at 2 + 3 * 30 = 92.
    EXPECT_FLOAT_EQ(top(3), 92.0f);
    EXPECT_TRUE(shown(4));
    // Row 4 starts at 122 and is still shown, row 6 starts at 182 and is not. Row 5, between them,
    // is left unchecked.
    EXPECT_FALSE(shown(6));
    EXPECT_FALSE(shown(9));
    EXPECT_FLOAT_EQ(vItems[0]->getPixelSize().d_height, 30.0f);

    pList->getVertScrollbar()->setScrollPosition(60.0f);
    draw();
    EXPECT_FALSE(shown(0));
    // An edge case: row 1 now runs from -28 to 2, so it ends exactly where the items area begins
    // and must count as hidden.
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));
    EXPECT_FLOAT_EQ(top(2), 2.0f);
    // Row 6 moves from 182 to 122, the place row 4 had before the scroll, and so becomes visible.
    EXPECT_FLOAT_EQ(top(6), 122.0f);
    EXPECT_TRUE(shown(6));
    EXPECT_FALSE(shown(9));

    // A press on a hosted window selects its row.
    CEGUI::MouseEventArgs args(vItems[3]->GetSubWindow());
    // The event is fired on the hosted window directly, without the scripted mouse, so this tests
    // the link from window to row and not the hit test.
    vItems[3]->GetSubWindow()->fireEvent(CEGUI::Window::EventMouseButtonDown, args);
    EXPECT_EQ(pList->getFirstSelectedItem(), vItems[3]);
    // An item without a window to host is refused when it is made, not later while drawing.
    EXPECT_THROW(CEGUI::ListboxItemEx(nullptr, false), CEGUI::GenericException);
}

// An item list has a content pane and items below it, so one window can be reached by more than
// one path when the layout goes. The test checks that all three are gone and that CEGUI logged no
// second deletion.
TEST_F(GuiManagerTest, DestroyingTheLayoutsItemListDestroysEachOfItsWindowsOnce)
{
    Sdk::CGuiLayout* pLayout = LoadTestLayout();
    ASSERT_NE(pLayout, nullptr);
    auto* pList = dynamic_cast<Sdk::CGuiItemListbox*>(m_gui.GetGuiSystem()->GetFullNames().Find("AllTypes/Items"));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->getItemCount(), 1u);
    // Collected while the windows exist. After the destruction the pointers serve merely as keys
    // for isAlive and are not dereferenced.
    const CEGUI::Window* const apWindows[] = {pList, pList->getContentPane(), pList->getItemFromIndex(0)};
    // If the pane were the list itself, the array would hold the same window twice and prove less
    // than it seems to.
    ASSERT_NE(apWindows[1], pList);
    m_gui.GetGuiSystem()->DestroyWindow(pLayout);
    for (const CEGUI::Window* pWindow : apWindows)
        EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(pWindow));
    std::ifstream log((m_dir / "CEGUI.log").string());
    std::ostringstream text;
    text << log.rdbuf();
    // Guards the two checks below: had the log been empty or unreadable, they would pass without
    // meaning anything.
    EXPECT_NE(text.str().find("AllTypes"), std::string::npos);
    EXPECT_EQ(text.str().find("double-deletion"), std::string::npos);
    EXPECT_EQ(text.str().find("(Error)"), std::string::npos);
}

// The layout's tooltip window is no child its parent destroys: left where the
// layout put it, shown for a window (CEGUI moves it under the root), or shown
// and hidden again (it leaves every parent). A window of another tree uses it.
TEST_F(GuiManagerTest, DestroyingALayoutDestroysItsTooltipWhereverItIs)
{
    enum class EUse
    {
        Untouched,
        Shown,
        ShownAndHidden,
    };
    // Each round loads the layout under the same names, so a name left over from the round before
    // would show up as a failed load.
    for (const EUse eUse : {EUse::Untouched, EUse::Shown, EUse::ShownAndHidden})
    {
        Sdk::CGuiLayout* pLayout = LoadTestLayout();
        ASSERT_NE(pLayout, nullptr);
        auto* pTip = dynamic_cast<CEGUI::Tooltip*>(m_gui.GetGuiSystem()->GetFullNames().Find("AllTypes/Tip"));
        ASSERT_NE(pTip, nullptr);
        CEGUI::Window* pOk = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Ok"))->GetCeguiWindow();
        CEGUI::Window* pRoot = m_gui.GetGuiSystem()->GetRootWindow()->GetCeguiWindow();
        ASSERT_TRUE(Sdk::GuiGuard("using a tooltip",
                                  [&]
                                  {
                                      // The root window lies outside the layout and outlives it.
                                      // It is given the tooltip in all three cases, so destroying
                                      // the layout has to detach it here.
                                      pRoot->setTooltip(pTip);
                                      if (eUse != EUse::Untouched)
                                      {
                                          pOk->setTooltip(pTip);
                                          // The target is set before the tooltip is shown, so it
                                          // has a window to take its text and place from.
                                          pTip->setTargetWindow(pOk);
                                          pTip->show();
                                      }
                                      if (eUse == EUse::ShownAndHidden)
                                      {
                                          pTip->hide();
                                      }
                                  }));
        // Compares two truth values: the tooltip must hang under the root in the shown case and
        // must not in the other two.
        EXPECT_EQ(pTip->getParent() == pRoot, eUse == EUse::Shown);
        m_gui.GetGuiSystem()->DestroyWindow(pLayout);
        EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(pTip));
        // The root must have let go of the destroyed tooltip and fallen back to the default one,
        // or it would keep a dangling pointer.
        EXPECT_TRUE(pRoot->isUsingDefaultTooltip());
        EXPECT_EQ(m_gui.GetGuiSystem()->GetFullNames().Find("AllTypes/Tip"), nullptr);
    }
    // None of the layout's names is left taken.
    EXPECT_NE(LoadTestLayout(), nullptr);
}

TEST_F(GuiManagerTest, AFadeOutRunsToItsEndOverTheFrames)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    Sdk::CGuiWindow* pMain = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main"));
    ASSERT_NE(pMain, nullptr);
    ASSERT_TRUE(m_gui.GetTransitionManager()->StartTransition(pMain, "CrossAlphaFadeOut", 1.0f));
    // The two negations amount to this: the window is disabled from the moment its fade starts.
    EXPECT_FALSE(!pMain->GetCeguiWindow()->isDisabled());
    for (int i = 0; i < 4; ++i)
    {
        m_gui.Update(250);
        // The alpha steps through 0.75, 0.5, 0.25 and 0, with a small tolerance for rounding.
        EXPECT_NEAR(pMain->GetCeguiWindow()->getAlpha(), 1.0f - 0.25f * static_cast<float>(i + 1), 1e-4f);
    }
    EXPECT_FALSE(pMain->GetCeguiWindow()->isVisible());
    // The fourth update hides the window but the manager still counts the transition as running.
    // It takes a fifth update to let it go, and code waiting on IsBusy sees that extra frame.
    EXPECT_TRUE(m_gui.GetTransitionManager()->IsBusy());
    m_gui.Update(250);
    EXPECT_FALSE(m_gui.GetTransitionManager()->IsBusy());
}

// A fade whose window goes, with its layout closed or destroyed by CEGUI itself, ends with it.
TEST_F(GuiManagerTest, AFadeEndsWhenItsWindowGoes)
{
    // The first round closes the whole layout through the manager. The second destroys just the
    // fading window through CEGUI, behind the back of the wrapper the transition was started with.
    for (const bool bClosed : {true, false})
    {
        ASSERT_NE(LoadTestLayout(), nullptr);
        Sdk::CGuiWindow* pMain = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main"));
        ASSERT_NE(pMain, nullptr);
        ASSERT_TRUE(m_gui.GetTransitionManager()->StartTransition(pMain, "CrossAlphaFadeOut", 1.0f));
        m_gui.Update(250);
        if (bClosed)
            m_gui.DestroyWindow("AllTypes");
        else
            CEGUI::WindowManager::getSingleton().destroyWindow(pMain->GetCeguiWindow());
        // The first update after the window has gone must drop the fade without touching the
        // window.
        m_gui.Update(250);
        EXPECT_FALSE(m_gui.GetTransitionManager()->IsBusy()) << bClosed;
        // After the first round the layout is already closed, so this must accept a name that no
        // longer exists. After the second it removes what is left of the layout.
        m_gui.DestroyWindow("AllTypes");
    }
}
} // namespace

namespace
{
// The game's GUI drawn through the engine's renderer on a GL 3.3 core
// context made without a display; skipped where none can be made.
class GuiScreenshotTest : public ::testing::Test
{
protected:
    // Starts in a fixed order: engine, game data, GUI renderer on the engine, manager, layout.
    // Each step uses the one before it, so an ASSERT stops at the first that fails.
    void SetUp() override
    {
        CEGUI::Exception::setStdErrEnabled(false);
        m_spEngine = NiDX9Renderer::Create(640, 480, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                           NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        if (m_spEngine == nullptr)
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pConfig = LoadGameData(m_fileSystem, m_dir.Path());
        ASSERT_NE(m_pConfig, nullptr);
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        ASSERT_TRUE(pRenderer->Init(m_spEngine));
        ASSERT_NE(pRenderer->GetCeguiRenderer(), nullptr);
        // The renderer is moved into the manager, which leaves pRenderer empty. Tests that need it
        // later fetch it back through GetRenderer.
        ASSERT_TRUE(m_gui.Init(std::move(pRenderer), m_pConfig->GetChild("Gui"), &m_fileSystem, this, &m_mouse,
                               &m_log.m_log, Sdk::CPath((m_dir / "CEGUI.log").string())));
        for (const char* szBlock : kInitBlocks)
            ASSERT_TRUE(::Test::LogContains(m_log, szBlock)) << szBlock;
        // The layout is read from the archive through the game's resource provider.
        ASSERT_NE(m_gui.GetGuiSystem()->LoadLayout(TestLayoutPath(m_dir.Path()), ""), nullptr);
        ASSERT_NE(m_gui.LoadLayout(TestLayoutPath(m_dir.Path()).ToString(), false), nullptr);
    }
    // The GUI is released while the engine its renderer draws with is still there.
    void TearDown() override { m_gui.Release(); }

    // Draws one whole frame over opaque black, so a spot the GUI leaves alone reads 0, 0, 0, 255.
    // A failed ASSERT in here returns from this helper only, and the calling test goes on.
    void DrawFrame()
    {
        m_spEngine->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(m_spEngine->BeginFrame());
        m_spEngine->ClearBuffer();
        ASSERT_TRUE(m_gui.Render());
        m_spEngine->EndFrame();
    }

    // Returns the four bytes red, green, blue and alpha. The read is checked with EXPECT because
    // gtest's ASSERT needs a function that returns nothing.
    std::vector<uint8_t> Pixel(unsigned int uiX, unsigned int uiY)
    {
        std::vector<uint8_t> vPixel;
        EXPECT_TRUE(m_spEngine->ReadPixels(uiX, uiY, 1, 1, vPixel));
        return vPixel;
    }

    // How many pixels of the rectangle are light (text on the dark looks).
    size_t LightPixels(unsigned int uiX, unsigned int uiY, unsigned int uiWidth, unsigned int uiHeight)
    {
        std::vector<uint8_t> vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(uiX, uiY, uiWidth, uiHeight, vPixels));
        size_t uiLight = 0;
        // All three channels must be above 150. The looks' gold, C8 A0 50 or 200, 160, 80, fails
        // on blue, so borders are not counted as text.
        for (size_t i = 0; i + 3 < vPixels.size(); i += 4)
            uiLight += vPixels[i] > 150 && vPixels[i + 1] > 150 && vPixels[i + 2] > 150 ? 1 : 0;
        return uiLight;
    }

    // The text pixels of a window's area over the dark looks: red ones, green
    // ones, light ones, and the columns they span.
    struct CTextPixels
    {
        size_t uiRed = 0;
        size_t uiGreen = 0;
        size_t uiLight = 0;
        size_t uiTopRed = 0; // red ones in the rows above the limit
        // Both stay at -1 until a text pixel is found, and Width then gives 0 instead of the 1 its
        // formula would yield.
        int iLeft = -1;
        int iRight = -1;
        int Width() const { return iLeft < 0 ? 0 : iRight - iLeft + 1; }
    };
    CTextPixels TextPixels(const CEGUI::Window& window, unsigned int uiTopRows = 0)
    {
        // The clipped rectangle is used, so parts of the window hidden by its parents are not
        // read.
        return TextPixels(window.getOuterRectClipper(), uiTopRows);
    }
    // Coordinates are cut down to whole pixels. With uiTopRows left at 0 no row is above the
    // limit, so uiTopRed stays 0.
    CTextPixels TextPixels(const CEGUI::Rectf& kRect, unsigned int uiTopRows = 0)
    {
        const auto uiX = static_cast<unsigned int>(kRect.left());
        const auto uiY = static_cast<unsigned int>(kRect.top());
        const auto uiWidth = static_cast<unsigned int>(kRect.getWidth());
        const auto uiHeight = static_cast<unsigned int>(kRect.getHeight());
        std::vector<uint8_t> vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(uiX, uiY, uiWidth, uiHeight, vPixels));
        CTextPixels kPixels;
        for (size_t i = 0; i + 3 < vPixels.size(); i += 4)
        {
            const uint8_t r = vPixels[i], g = vPixels[i + 1], b = vPixels[i + 2];
            // The three classes cannot overlap, and blended edge pixels that fit none are skipped.
            // That is why the tests compare counts with a small minimum and allow widths some
            // tolerance.
            const bool bRed = r > 128 && g < 64 && b < 64;
            const bool bGreen = g > 128 && r < 64 && b < 64;
            const bool bLight = r > 150 && g > 150 && b > 150;
            kPixels.uiRed += bRed ? 1 : 0;
            kPixels.uiGreen += bGreen ? 1 : 0;
            kPixels.uiLight += bLight ? 1 : 0;
            // The buffer holds rows one after another, four bytes a pixel. With a width of 100,
            // byte 1200 is pixel 300, which is row 3, column 0.
            kPixels.uiTopRed += bRed && i / 4 / uiWidth < uiTopRows ? 1 : 0;
            if (bRed || bGreen || bLight)
            {
                const int iColumn = static_cast<int>(i / 4 % uiWidth);
                kPixels.iLeft = kPixels.iLeft < 0 ? iColumn : std::min(kPixels.iLeft, iColumn);
                kPixels.iRight = std::max(kPixels.iRight, iColumn);
            }
        }
        return kPixels;
    }

    ::Test::COutputCapture m_output;
    ::Test::CCaptureLog m_log;
    ::Test::CGuiNullLogger m_logger;
    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "gl"};
    ::Test::CTempDir m_dir;
    // The environment overrides above are members, so they are in force before SetUp creates the
    // engine. Being declared earlier than the engine, they are also undone after it has gone.
    NiDX9RendererPtr m_spEngine;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
};

TEST_F(GuiScreenshotTest, ACooldownOverlayIsDrawnWhereItsMarkerWindowStands)
{
    auto* pRenderer = static_cast<Sdk::CGuiRendererNiCegui*>(m_gui.GetRenderer())->GetNiCeguiRenderer();
    ASSERT_NE(pRenderer, nullptr);
    Sdk::CGuiWindow* pOk = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Ok"));
    ASSERT_NE(pOk, nullptr);
    const CEGUI::Rectf kRect = pOk->GetCeguiWindow()->getOuterRectClipper();
    // Four sample points, at a quarter and three quarters of the width and height, put one in each
    // quadrant of the button.
    const auto uiLeft = static_cast<unsigned int>(kRect.left() + kRect.getWidth() * 0.25f);
    const auto uiRight = static_cast<unsigned int>(kRect.left() + kRect.getWidth() * 0.75f);
    const auto uiTop = static_cast<unsigned int>(kRect.top() + kRect.getHeight() * 0.25f);
    const auto uiBottom = static_cast<unsigned int>(kRect.top() + kRect.getHeight() * 0.75f);
    DrawFrame();
    const std::vector<uint8_t> vTopLeft = Pixel(uiLeft, uiTop);
    const std::vector<uint8_t> vTopRight = Pixel(uiRight, uiTop);
    const std::vector<uint8_t> vBlack{0, 0, 0, 255};
    // The overlay will be black, so the spot must not be black beforehand or the test could not
    // tell that it was drawn.
    ASSERT_NE(vTopLeft, vBlack);

    // The marker stands over the layout, as the match interface's marker does.
    CEGUI::Window* pRoot = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    CEGUI::Window* pMarker = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "CoolDownWin");
    pRoot->addChild(pMarker);
    pRenderer->SetOverlayMarker(pMarker);
    // The colour is opaque black, and the result is the overlay's index, which the next call uses
    // to address it.
    ASSERT_EQ(pRenderer->AddCooldownOverlay(pOk->GetCeguiWindow(), 0.0f, 0.0f, 0.0f, 1.0f), 0);
    pRenderer->SetCooldownOverlayRatio(0, 0.25f);
    DrawFrame();
    // At a ratio of 0.25 the top left sample alone is covered. The top right keeps its exact
    // colour and the two lower samples are merely required not to be black.
    EXPECT_EQ(Pixel(uiLeft, uiTop), vBlack);
    EXPECT_EQ(Pixel(uiRight, uiTop), vTopRight);
    EXPECT_NE(Pixel(uiLeft, uiBottom), vBlack);
    EXPECT_NE(Pixel(uiRight, uiBottom), vBlack);

    // With the marker behind the layout, the layout covers the overlay.
    pMarker->moveToBack();
    DrawFrame();
    // The overlay still exists at the same ratio. Only the marker's place in the window order has
    // changed, and that decides what is drawn over what.
    EXPECT_EQ(Pixel(uiLeft, uiTop), vTopLeft);

    // The renderer lets go of the marker while the window still exists, before TearDown destroys
    // it.
    pRenderer->SetOverlayMarker(nullptr);
    pRenderer->ClearCooldownOverlays();
}

TEST_F(GuiScreenshotTest, AProgressBarDrawsItsProgressInItsFriendlyColour)
{
    Sdk::CGuiWindow* pBar = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Loading"));
    ASSERT_NE(pBar, nullptr);
    const CEGUI::Rectf kRect = pBar->GetCeguiWindow()->getOuterRectClipper();
    const auto uiY = static_cast<unsigned int>(kRect.top() + kRect.getHeight() / 2);
    // Samples lie 10 pixels in from either end, clear of the border: one in the filled part, one
    // in the part still to do.
    const auto uiDone = static_cast<unsigned int>(kRect.left() + 10);
    const auto uiToDo = static_cast<unsigned int>(kRect.right() - 10);
    DrawFrame();
    EXPECT_EQ(Pixel(uiDone, uiY), (std::vector<uint8_t>{0xD0, 0x8A, 0x30, 255}));
    const std::vector<uint8_t> vToDo = Pixel(uiToDo, uiY);
    // The property's value has alpha first, so FF579700 is opaque 57 97 00, the colour read back
    // below.
    Sdk::GuiGuard("colouring a life bar", [&] { pBar->GetCeguiWindow()->setProperty("FriendlyColor", "FF579700"); });
    DrawFrame();
    EXPECT_EQ(Pixel(uiDone, uiY), (std::vector<uint8_t>{0x57, 0x97, 0x00, 255}));
    // Recolouring the progress must leave the unfilled part exactly as it was.
    EXPECT_EQ(Pixel(uiToDo, uiY), vToDo);
}

TEST_F(GuiScreenshotTest, ImageFilesLoadUnderTheirNameOrTheirDdsTwinAndAMissingOneLeavesNoTexture)
{
    auto* pRenderer = static_cast<Sdk::CGuiRendererNiCegui*>(m_gui.GetRenderer())->GetNiCeguiRenderer();
    ASSERT_NE(pRenderer, nullptr);
    // Names are read through the game's provider, inside the GUI folder.
    const std::string strFolder = (m_dir / "Data/Gui").string() + "/";
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete before a texture is loaded from it.
    std::ofstream(strFolder + "Portrait.tga", std::ios::binary) << ::Test::MakeTga(300, 200, 0xFFFF0000);
    // Only the ".dds" twin of "Shield.tga" ships (here in a format the codec reads).
    std::ofstream(strFolder + "Shield.dds", std::ios::binary) << ::Test::MakeTga(8, 4, 0xFF00FF00);
    ::Test::CAssertCapture asserts;

    auto& kPortrait = static_cast<Sdk::NiCeguiTexture&>(pRenderer->createTexture("Portrait", "Portrait.tga", ""));
    // The texture reports the picture's own size, even though neither 300 nor 200 is a power of
    // two.
    EXPECT_EQ(kPortrait.getSize(), CEGUI::Sizef(300, 200));
    EXPECT_NE(kPortrait.GetHandle(), 0u);
    EXPECT_EQ(kPortrait.GetFileName(), "Portrait.tga");

    auto& kShield = static_cast<Sdk::NiCeguiTexture&>(pRenderer->createTexture("Shield", "Shield.tga", ""));
    EXPECT_EQ(kShield.getSize(), CEGUI::Sizef(8, 4));
    // Asked for the ".tga" name, the texture reports the file it really read. The next check shows
    // that using the twin raises no assertion.
    EXPECT_EQ(kShield.GetFileName(), "Shield.dds");
    EXPECT_EQ(asserts.Count(), 0u);

    // Made empty and loaded afterwards, so that the texture object is there to be examined when
    // the load fails.
    auto& kMissing = static_cast<Sdk::NiCeguiTexture&>(pRenderer->createTexture("Missing"));
    kMissing.loadFromFile("Missing.tga", "");
    EXPECT_EQ(kMissing.GetHandle(), 0u);
    EXPECT_EQ(asserts.CountMessage("Missing.tga does not exist"), 1u);
    // A garbled file is refused, and the texture it replaced is gone.
    std::ofstream(strFolder + "Garbled.tga", std::ios::binary) << "not an image";
    // Loads into the texture that held the 300 by 200 portrait: a failed load must not leave the
    // old picture in place.
    kPortrait.loadFromFile("Garbled.tga", "");
    EXPECT_EQ(kPortrait.GetHandle(), 0u);
    EXPECT_EQ(asserts.CountMessage("Failed to create Texture object from file 'Garbled.tga'."), 1u);
    // A device handle of 0 stands for no texture, as in the checks above, so nothing is made from
    // it.
    EXPECT_EQ(pRenderer->CreateTextureFromDevice(0, CEGUI::Sizef(4, 4)), nullptr);
}

// Two corners are enough to tell the direction: a turn the other way would bring the top right's
// green to the top left, not the bottom left's blue.
TEST_F(GuiScreenshotTest, ATurnedPictureIsDrawnAQuarterTurnClockwiseAboutItsCentre)
{
    CEGUI::Window* pPortrait = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Portrait"))->GetCeguiWindow();
    const CEGUI::Rectf kRect = pPortrait->getOuterRectClipper();
    // Inside the picture's top left and top right quadrants (red and green).
    const auto uiLeft = static_cast<unsigned int>(kRect.left() + 16);
    // Staying 16 pixels inside the edges keeps the samples in the flat part of a quadrant, away
    // from blended borders.
    const auto uiRight = static_cast<unsigned int>(kRect.left() + kRect.getWidth() - 16);
    const auto uiTop = static_cast<unsigned int>(kRect.top() + 16);
    using Rgba = std::vector<uint8_t>;
    DrawFrame();
    EXPECT_EQ(Pixel(uiLeft, uiTop), (Rgba{255, 0, 0, 255}));
    // The turn shows on the next frame, with the window's imagery as it was.
    Thalk::SetWindowRotation(*pPortrait, static_cast<float>(M_PI / 2));
    DrawFrame();
    // The bottom left (blue) has come to the top left, the top left (red) to the top right.
    EXPECT_EQ(Pixel(uiLeft, uiTop), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(uiRight, uiTop), (Rgba{255, 0, 0, 255}));
    // A click is still tested against the unturned rectangle.
    EXPECT_TRUE(pPortrait->isHit(CEGUI::Vector2f(kRect.left() + 1, kRect.top() + 1)));
    // Turned back, after a redraw too.
    Thalk::SetWindowRotation(*pPortrait, 0.0f);
    // Forces the window's imagery to be built again, so the rotation must be gone from the rebuilt
    // picture as well as from the kept one.
    pPortrait->invalidate();
    DrawFrame();
    EXPECT_EQ(Pixel(uiLeft, uiTop), (Rgba{255, 0, 0, 255}));
}

// The coordinates are fixed screen pixels for the 640 by 480 target, so moving or resizing a
// window in the test layout means changing them here.
TEST_F(GuiScreenshotTest, TheLayoutsFrameAndTextAreWhereTheLayoutPutsThem)
{
    DrawFrame();
    using Rgba = std::vector<uint8_t>;
    const Rgba kGold{0xC8, 0xA0, 0x50, 255};
    const Rgba kWood{0x5A, 0x3E, 0x28, 255};
    const Rgba kPage{0x21, 0x1E, 0x1C, 255};
    // The frame window's gold border inside its soft shadow, which darkens
    // the page around it; its title bar, its button's edge and face.
    EXPECT_EQ(Pixel(56, 200), kGold);
    EXPECT_EQ(Pixel(443, 200), kGold);
    const Rgba kShadow = Pixel(50, 200);
    // The shadow's exact shade is left open. It just has to be darker than the page, judged by the
    // red channel.
    EXPECT_LT(kShadow[0], kPage[0]);
    EXPECT_EQ(Pixel(300, 50), kWood);
    EXPECT_EQ(Pixel(79, 100), kGold);
    EXPECT_EQ(Pixel(87, 97), kWood);
    // Outside every other window: the page's translucent panel over the black scene.
    EXPECT_EQ(Pixel(20, 400), kPage);
    // Texts: the title, the button's "OK" and the label, and none in an empty field.
    EXPECT_GT(LightPixels(61, 51, 80, 18), 10u);
    EXPECT_GT(LightPixels(107, 97, 44, 22), 5u);
    EXPECT_GT(LightPixels(81, 135, 120, 22), 10u);
    // The empty field must have no light pixel at all, which also shows that its border and
    // background are not mistaken for text.
    EXPECT_EQ(LightPixels(203, 97, 150, 18), 0u);
    // A second frame draws the same from the kept geometry.
    DrawFrame();
    EXPECT_EQ(Pixel(56, 200), kGold);
    // After a device reset the GUI is drawn again as before.
    m_spEngine->SimulateDeviceLoss();
    DrawFrame();
    EXPECT_EQ(Pixel(300, 50), kWood);
    EXPECT_GT(LightPixels(61, 51, 80, 18), 10u);
}
} // namespace

namespace
{
// One text with the function that sets it and the outcome expected on screen. szShown is what
// should be visible, so its measured width tells whether markup was consumed or drawn as
// characters.
struct CDrawnTextCase
{
    bool (*setText)(CEGUI::Window&, const std::string&);
    const char* szText;
    const char* szShown;
    bool bRed;
};

TEST_F(GuiScreenshotTest, TheGamesMarkupIsDrawnInColourAndOutsideTextLiterally)
{
    Sdk::CGuiWindow* pLabel = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Label"));
    ASSERT_NE(pLabel, nullptr);
    CEGUI::Window& kLabel = *pLabel->GetCeguiWindow();
    const CEGUI::Font* pFont = kLabel.getFont();
    ASSERT_NE(pFont, nullptr);
    // After "#color#" come red, green, blue and alpha pairs, so FF0000FF is opaque red. CEGUI's
    // own tag puts alpha first, and FFFF0000 is red there. Both would turn the text red if they
    // were read as markup.
    const CDrawnTextCase cases[] = {
        {Sdk::SetGuiText, "#color#FF0000FFRED", "RED", true},
        // The alpha pair does not make the span transparent.
        {Sdk::SetGuiText, "#color#FF000000RED", "RED", true},
        {Sdk::SetGuiOutsideText, "[colour='FFFF0000']x", "[colour='FFFF0000']x", false},
        {Sdk::SetGuiOutsideText, "#color#FF0000FFRED", "#color#FF0000FFRED", false},
        {Sdk::SetGuiText, "[colour='FFFF0000']x", "[colour='FFFF0000']x", false},
    };
    for (const CDrawnTextCase& c : cases)
    {
        ASSERT_TRUE(c.setText(kLabel, c.szText));
        DrawFrame();
        const CTextPixels kPixels = TextPixels(kLabel);
        // Comparing truth values checks both directions at once: red must be there when expected
        // and absent when not. The next line asks the opposite of the light pixels.
        EXPECT_EQ(kPixels.uiRed > 10, c.bRed) << c.szText;
        EXPECT_EQ(kPixels.uiLight > 10, !c.bRed) << c.szText;
        // "RED" is far narrower than the whole marked text, so 4 pixels of tolerance cannot
        // confuse the two.
        EXPECT_NEAR(kPixels.Width(), pFont->getTextExtent(c.szShown), 4.0) << c.szText;
    }

    // A frame's title bar shows the frame's text, and reads it the same way.
    CEGUI::Window& kMain = *m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main"))->GetCeguiWindow();
    // CEGUI gives the title bar inside a frame window this automatic name. The text is set on the
    // frame and the pixels are read from the bar.
    CEGUI::Window* pTitle = m_gui.GetGuiSystem()->GetFullNames().Find("AllTypes/Main__auto_titlebar__");
    ASSERT_NE(pTitle, nullptr);
    for (const bool bGame : {true, false})
    {
        ASSERT_TRUE((bGame ? Sdk::SetGuiText : Sdk::SetGuiOutsideText)(kMain, "#color#FF0000FFSkarvel"));
        DrawFrame();
        EXPECT_EQ(TextPixels(*pTitle).uiRed > 10, bGame);
    }

    // A window made at run time reads no markup in a text set the plain way.
    Sdk::CGuiWindow* pMain = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main"));
    Sdk::CGuiWindow* pPlain = m_gui.GetGuiSystem()->CreateChildWindow(pMain, "ThalkLook/StaticText", "Plain");
    ASSERT_NE(pPlain, nullptr);
    CEGUI::Window& kPlain = *pPlain->GetCeguiWindow();
    Sdk::GuiGuard("placing a window",
                  [&]
                  {
                      kPlain.setArea(kLabel.getArea());
                      kPlain.setProperty("FrameEnabled", "false");
                      // The new window takes over the label's area, so the label is hidden to keep
                      // its text out of the count. The frame is switched off for the same reason.
                      kLabel.hide();
                      kPlain.setText("[colour='FFFF0000']x");
                  });
    DrawFrame();
    const CTextPixels kPlainPixels = TextPixels(kPlain);
    EXPECT_EQ(kPlainPixels.uiRed, 0u);
    EXPECT_NEAR(kPlainPixels.Width(), pFont->getTextExtent("[colour='FFFF0000']x"), 4.0);
}

TEST_F(GuiScreenshotTest, AColouredSpanKeepsItsColourOverTheWindowsTextColourAndAcrossWrappedLines)
{
    Sdk::CGuiWindow* pMain = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main"));
    ASSERT_NE(pMain, nullptr);
    Sdk::CGuiWindow* pText = m_gui.GetGuiSystem()->CreateChildWindow(pMain, "ThalkLook/StaticText", "Wrapped");
    ASSERT_NE(pText, nullptr);
    CEGUI::Window& kText = *pText->GetCeguiWindow();
    ASSERT_TRUE(Sdk::GuiGuard("placing a window",
                              [&]
                              {
                                  // The offsets are left 20, top 180, right 100 and bottom 260, so
                                  // the window is 80 pixels wide and the text below has to wrap.
                                  kText.setArea(CEGUI::URect(CEGUI::UDim(0, 20), CEGUI::UDim(0, 180),
                                                             CEGUI::UDim(0, 100), CEGUI::UDim(0, 260)));
                                  kText.setProperty("FrameEnabled", "false");
                                  kText.setProperty("HorzFormatting", "WordWrapLeftAligned");
                                  kText.setProperty("VertFormatting", "TopAligned");
                                  kText.setProperty("TextColours", "tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00");
                              }));
    // The span's colour replaces the green, not mixed with it, on every line the text wraps to.
    ASSERT_TRUE(Sdk::SetGuiText(kText, "#color#FF0000FFaaa bbb ccc ddd eee fff"));
    DrawFrame();
    const auto uiLine = static_cast<unsigned int>(kText.getFont()->getLineSpacing());
    CTextPixels kPixels = TextPixels(kText, uiLine);
    EXPECT_GT(kPixels.uiTopRed, 10u);
    // Red in the first two lines is taken from all the red, so what remains lies in the third line
    // or lower. The total is never smaller than the part, so the unsigned subtraction cannot wrap.
    EXPECT_GT(kPixels.uiRed - TextPixels(kText, 2 * uiLine).uiTopRed, 10u);
    EXPECT_EQ(kPixels.uiGreen, 0u);
    // After the span, the window's own colour.
    ASSERT_TRUE(Sdk::SetGuiText(kText, "#color#FF0000FFaaa#/color# bbb"));
    DrawFrame();
    kPixels = TextPixels(kText);
    EXPECT_GT(kPixels.uiRed, 10u);
    EXPECT_GT(kPixels.uiGreen, 10u);
}

// A row of a list and of a multi-column list: the kit's rows of outside text
// and CEGUI's own rows show it as it is, the kit's rows of the game's text
// draw its markup. A combo box's drop list reads its rows the same way.
TEST_F(GuiScreenshotTest, ListRowsShowOutsideTextAsItIsAndTheGamesOwnWithItsMarkup)
{
    const Sdk::CGuiFullNames& names = m_gui.GetGuiSystem()->GetFullNames();
    auto* pPlayers = dynamic_cast<CEGUI::Listbox*>(names.Find("AllTypes/Players"));
    auto* pGames = dynamic_cast<CEGUI::MultiColumnList*>(names.Find("AllTypes/Games"));
    auto* pServer = dynamic_cast<CEGUI::Combobox*>(names.Find("AllTypes/Main/Server"));
    ASSERT_TRUE(pPlayers && pGames && pServer);
    // The column spans the whole list, so the longest literal text is not cut off before its width
    // is measured.
    ASSERT_TRUE(Sdk::GuiGuard("adding a column", [&] { pGames->addColumn("", 0, CEGUI::UDim(1.0f, 0)); }));
    struct CRowCase
    {
        int iKind; // 0: the kit's row of outside text, 1: of the game's text, 2: CEGUI's own row
        const char* szText;
        const char* szShown;
        bool bRed;
    };
    const CRowCase cases[] = {
        {0, "[colour='FFFF0000']x", "[colour='FFFF0000']x", false},
        {0, "#color#FF0000FFRED", "#color#FF0000FFRED", false},
        {1, "#color#FF0000FFRED", "RED", true},
        {1, "[colour='FFFF0000']x", "[colour='FFFF0000']x", false},
        {2, "[colour='FFFF0000']x", "[colour='FFFF0000']x", false},
    };
    const CEGUI::Font* pFont = pPlayers->getFont();
    ASSERT_NE(pFont, nullptr);
    for (const CRowCase& c : cases)
    {
        // Makes a new item on each call, because each of the three lists takes over and later
        // deletes the one it is given.
        auto row = [&]() -> CEGUI::ListboxItem*
        {
            if (c.iKind == 2)
                return new CEGUI::ListboxTextItem(c.szText);
            return new Sdk::CGuiListTextItem(c.szText,
                                             c.iKind == 1 ? Sdk::EGuiTextOrigin::Game : Sdk::EGuiTextOrigin::Outside);
        };
        ASSERT_TRUE(Sdk::GuiGuard("filling the lists",
                                  [&]
                                  {
                                      // The lists are emptied first, so a single row is on screen
                                      // and the pixel counts belong to the current case.
                                      pPlayers->resetList();
                                      pPlayers->addItem(row());
                                      pGames->resetList();
                                      pGames->addRow(row(), 0);
                                      pServer->resetList();
                                      pServer->addItem(row());
                                  }));
        DrawFrame();
        const CEGUI::Window* const apLists[] = {pPlayers, pGames};
        for (const CEGUI::Window* pList : apLists)
        {
            CEGUI::Rectf kRect = pList == pPlayers ? pPlayers->getListRenderArea() : pGames->getListRenderArea();
            // The render area is relative to its list, while the pixels are read in screen
            // coordinates, so the list's position is added.
            kRect.offset(pList->getUnclippedOuterRect().get().getPosition());
            const CTextPixels kPixels = TextPixels(kRect);
            EXPECT_EQ(kPixels.uiRed > 10, c.bRed) << pList->getName() << " " << c.szText;
            EXPECT_EQ(kPixels.uiLight > 10, !c.bRed) << pList->getName() << " " << c.szText;
            EXPECT_NEAR(kPixels.Width(), pFont->getTextExtent(c.szShown), 4.0) << pList->getName() << " " << c.szText;
        }
        // The drop list is not opened, so there are no pixels to judge. Its row is checked through
        // CEGUI's parsing flag, which must be off for all three kinds of row.
        auto* pDropped = dynamic_cast<const CEGUI::ListboxTextItem*>(pServer->getListboxItemFromIndex(0));
        ASSERT_NE(pDropped, nullptr);
        EXPECT_FALSE(pDropped->isTextParsingEnabled()) << c.szText;
    }
}

// The layout's tooltip window and one made at run time, shown for a window
// and kept shown while the window's tooltip text changes.
TEST_F(GuiScreenshotTest, ATooltipReadsTheGamesMarkupOnlyInTheGamesOwnTooltipText)
{
    const Sdk::CGuiFullNames& names = m_gui.GetGuiSystem()->GetFullNames();
    CEGUI::Window* pOk = names.Find("AllTypes/Main/Ok");
    auto* pLayoutTip = dynamic_cast<CEGUI::Tooltip*>(names.Find("AllTypes/Tip"));
    CEGUI::Tooltip* pMadeTip = nullptr;
    ASSERT_TRUE(Sdk::GuiGuard("making a tooltip",
                              [&]
                              {
                                  pMadeTip = static_cast<CEGUI::Tooltip*>(
                                      CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/Tooltip", "Made"));
                              }));
    ASSERT_TRUE(pOk && pLayoutTip && pMadeTip);
    // Takes CEGUI's direct way of setting the text. The lambda captures nothing, so it converts to
    // the function pointer the table needs, and it returns true to fit that signature.
    const auto plain = [](CEGUI::Window& window, const std::string& strText)
    {
        window.setTooltipText(strText.c_str());
        return true;
    };
    struct CTipCase
    {
        bool (*setText)(CEGUI::Window&, const std::string&); // null: the layout's text
        const char* szText;
        const char* szShown;
        bool bRed;
    };
    // The case with a null function must stay first: it reads the tooltip text the layout gave the
    // button, and the later cases overwrite that text.
    const CTipCase cases[] = {
        {nullptr, "#color#FF0000FFTip", "Tip", true},
        {Sdk::SetGuiTooltipText, "#color#FF0000FFRED", "RED", true},
        {Sdk::SetGuiOutsideTooltipText, "#color#FF0000FFRED", "#color#FF0000FFRED", false},
        {Sdk::SetGuiOutsideTooltipText, "[colour='FFFF0000']x", "[colour='FFFF0000']x", false},
        {Sdk::SetGuiTooltipText, "[colour='FFFF0000']x", "[colour='FFFF0000']x", false},
        {plain, "#color#FF0000FFRED", "#color#FF0000FFRED", false},
    };
    for (const CTipCase& c : cases)
    {
        if (c.setText != nullptr)
        {
            ASSERT_TRUE(c.setText(*pOk, c.szText));
        }
        for (CEGUI::Tooltip* pTip : {pLayoutTip, pMadeTip})
        {
            // Draws a frame and judges the tooltip as it stands. szHow goes into the failure
            // message to tell the first showing from the changed text.
            auto check = [&](const char* szHow)
            {
                DrawFrame();
                // Inside the tooltip's border.
                CEGUI::Rectf kRect = pTip->getOuterRectClipper();
                // Taking 2 pixels off each side leaves the border's colours out of the count.
                kRect.d_min += CEGUI::Vector2f(2.0f, 2.0f);
                kRect.d_max -= CEGUI::Vector2f(2.0f, 2.0f);
                const CTextPixels kPixels = TextPixels(kRect);
                const std::string strWhat = std::string(pTip->getName().c_str()) + " " + szHow + " " + c.szText;
                EXPECT_EQ(kPixels.uiRed > 10, c.bRed) << strWhat;
                EXPECT_EQ(kPixels.uiLight > 10, !c.bRed) << strWhat;
                EXPECT_NEAR(kPixels.Width(), pTip->getFont()->getTextExtent(c.szShown), 4.0) << strWhat;
            };
            ASSERT_TRUE(Sdk::GuiGuard("showing a tooltip",
                                      [&]
                                      {
                                          pOk->setTooltip(pTip);
                                          // The target goes through null, so the tooltip starts
                                          // without a window and naming the button is a real
                                          // change, even when it was the target in the round
                                          // before.
                                          pTip->setTargetWindow(nullptr);
                                          pTip->setTargetWindow(pOk);
                                          pTip->show();
                                      }));
            check("shown");
            if (c.setText != nullptr)
            {
                // The text goes to "other" and back while the tooltip is up, so it must follow
                // changes without being shown again. Setting "other" as outside text also makes
                // the origin switch, not just the words.
                ASSERT_TRUE(Sdk::SetGuiOutsideTooltipText(*pOk, "other"));
                ASSERT_TRUE(c.setText(*pOk, c.szText));
                check("changed");
            }
            // Hidden before the next tooltip is shown for the same button, so the two are never
            // drawn over each other.
            pTip->hide();
        }
    }
}
} // namespace
