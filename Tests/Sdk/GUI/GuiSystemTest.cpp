/*
 * Runs the whole GUI system against a temporary data folder with a null renderer, from settings to
 * windows. Each test calls Init, which builds the settings tree, starts CEGUI and may load the
 * layout pages, then reaches windows by their older full names. Much of the checking is about
 * keeping three views in step: CEGUI's own tree, the wrapper objects and the registry of full
 * names. Windows may be destroyed through the system or directly by CEGUI, and both ways must
 * leave no stale entry. The end of the file covers which markup a text is read with and how text
 * is converted to bytes.
 */
#include "Sdk/GUI/GuiSystem.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/GUI/GuiFixtures.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiResourceProvider.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputDevice.h"
#include "Support/OutputCapture.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace
{
// Six windows, which the listing test names one by one. "003_012" stands for row and column of an
// indexed child, and the text of "Ok" is the only one set by a layout.
const char kLayoutHome[] = R"(<?xml version="1.0" ?>
<GUILayout version="4">
  <Window type="DefaultWindow" name="home">
    <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
    <Window type="DefaultWindow" name="Window">
      <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
      <Window type="CEGUI/PushButton" name="Ok">
        <Property name="Area" value="{{0,100},{0,100},{0,200},{0,140}}" />
        <Property name="Text" value="#color#FF0000FFOK" />
      </Window>
      <Window type="DefaultWindow" name="List">
        <Window type="DefaultWindow" name="003_012">
          <Window type="DefaultWindow" name="Name" />
        </Window>
      </Window>
    </Window>
  </Window>
</GUILayout>
)";

// A page of one window, so that both pages together hold seven.
const char kLayoutOther[] = R"(<?xml version="1.0" ?>
<GUILayout version="4">
  <Window type="DefaultWindow" name="other" />
</GUILayout>
)";

class GuiSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops CEGUI from printing its exceptions to standard error, which one test captures and
        // compares in full.
        CEGUI::Exception::setStdErrEnabled(false);
        ::Test::InitTestFileSystem(m_fileSystem, m_dir);
        m_dir.WriteFile("Data/Gui/Imagesets/Test.tga", ::Test::MakeTga(16, 16, 0xFFFFFFFF));
        // The scheme names the imageset and the imageset names the picture by absolute path, so
        // these links do not depend on the working directory.
        m_dir.WriteFile("Data/Gui/Imagesets/Test.imageset",
                        "<Imageset version=\"2\" name=\"Test\" imagefile=\"" +
                            (m_dir / "Data/Gui/Imagesets/Test.tga").string() +
                            "\"><Image name=\"Arrow\" xPos=\"0\" yPos=\"0\" width=\"8\" height=\"8\"/></Imageset>");
        m_dir.WriteFile("Data/Gui/Schemes/Test.scheme", "<GUIScheme version=\"5\" name=\"Test\"><Imageset filename=\"" +
                                                            (m_dir / "Data/Gui/Imagesets/Test.imageset").string() +
                                                            "\"/></GUIScheme>");
        m_dir.WriteFile("Data/Gui/Layouts/Home.layout", kLayoutHome);
        m_dir.WriteFile("Data/Gui/Layouts/Other.xml", kLayoutOther);
        // Lies beside the real pages to check that it is not counted as one, and serves as a file
        // whose loading fails.
        m_dir.WriteFile("Data/Gui/Layouts/Notes.txt", "not a layout");
    }
    // The system goes before the renderer it was started with. A test may have released the system
    // already, so a further Release must be harmless.
    void TearDown() override
    {
        m_system.Release();
        m_renderer.Release();
    }

    // The extra text lands just before the closing System tag, so a test adds whole sections such
    // as Cursor or Layouts.
    std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strExtra)
    {
        return ::Test::ParseSettings(m_fileSystem, "<System><Path>Gui</Path>"
                                                   "<Schemes><Path>Schemes</Path><Look>Test.scheme</Look></Schemes>" +
                                                       strExtra + "</System>");
    }

    bool Init(const std::string& strExtra, Sdk::CInputDevice* pDevice = nullptr)
    {
        // Kept in a member because the system receives a plain pointer to it, so the tree has to
        // outlive the call.
        m_pSettings = Settings(strExtra);
        Sdk::CInputDevice* pUsed = pDevice ? pDevice : &m_mouse;
        return m_system.Init(&m_renderer, false, m_pSettings.get(), &m_fileSystem, this, pUsed, &m_log.m_log,
                             Sdk::CPath((m_dir / "CEGUI.log").string()), Sdk::CPath(), nullptr);
    }

    bool Contains(const std::string& strPart) const { return ::Test::LogContains(m_log, strPart); }

    // The pages loaded and a window of the type made at run time as "home/Window/Player".
    Sdk::CGuiWindow* InitWithPlayer(const std::string& strType)
    {
        // No file is listed here, so the pages come from the folder itself. A failed start gives
        // null, which the tests catch with an assertion.
        if (!Init("<Layouts><Path>Layouts</Path></Layouts>"))
        {
            return nullptr;
        }
        Sdk::CGuiWindow* pWindow = m_system.GetWindow(Sdk::CPath("home/Window"));
        return pWindow ? m_system.CreateChildWindow(pWindow, strType, "Player") : nullptr;
    }

    // Optional so that one test can remove it and let the system write its own log file. As the
    // first member it is destroyed last, after the system that may still log.
    std::optional<::Test::CGuiNullLogger> m_logger{std::in_place};
    ::Test::COutputCapture m_output;
    ::Test::CCaptureLog m_log;
    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    Sdk::CGuiRendererNull m_renderer;
    // Declared after the file system, mouse and renderer it is given, so it is destroyed before
    // them.
    Sdk::CGuiSystem m_system;
    std::unique_ptr<Sdk::CDataTree> m_pSettings;
};

TEST_F(GuiSystemTest, StartsFromItsSettingsAndLoadsEveryPageOnce)
{
    // Home.layout is both listed and present in the folder, yet it must load once. With Other.xml
    // that makes two layouts, and Notes.txt adds none.
    ASSERT_TRUE(Init("<Cursor><ImageSetName>Test</ImageSetName><ImageName>Arrow</ImageName></Cursor>"
                     "<Layouts><Path>Layouts</Path><File>Home.layout</File><File>Notes.txt</File></Layouts>"));
    for (const char* szBlock : {"Init GUI system", "Init settings", "Init scheme", "Init cursor", "Init pages"})
    {
        EXPECT_TRUE(Contains(szBlock)) << szBlock;
    }
    // These settings give no timeout, so this is the default, checked in the log and in CEGUI
    // itself.
    EXPECT_TRUE(Contains("Multiple-click timeout : 0.180000 s"));
    EXPECT_FLOAT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getMouseButtonMultiClickTimeout(), 0.18f);
    EXPECT_TRUE(m_system.IsCursorEnabled());
    EXPECT_EQ(m_system.GetLayoutCount(), 2u);
    ASSERT_NE(m_system.GetRootWindow(), nullptr);
    EXPECT_EQ(m_system.GetRootWindow()->GetName(), "root");

    Sdk::CGuiWindow* pHome = m_system.GetWindow(Sdk::CPath("home"));
    ASSERT_NE(pHome, nullptr);
    EXPECT_EQ(pHome, m_system.FindLayoutByName("home"));
    // A loaded page waits hidden for its fade-in.
    EXPECT_FALSE(pHome->IsVisible());
    EXPECT_FLOAT_EQ(pHome->GetCeguiWindow()->getAlpha(), 0.0f);
}

// A GUI log that cannot be opened (here its name is taken by a folder) is
// said once on standard error; the GUI starts all the same. One that opens
// receives CEGUI's lines.
TEST_F(GuiSystemTest, AGuiLogThatCannotBeOpenedIsSaidOnceAndTheGuiStarts)
{
    // CEGUI has a single logger at a time, and while the null one exists no log file would be
    // written.
    m_logger.reset();
    // A folder with something in it now holds the log's name, so opening a file there fails.
    std::filesystem::create_directories(m_dir / "CEGUI.log/taken");
    testing::internal::CaptureStderr();
    const bool bStarted = Init("");
    const std::string strError = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(bStarted);
    // Comparing the full text proves the line is printed once and nothing else goes to standard
    // error.
    EXPECT_EQ(strError,
              "Cannot open the GUI log " + (m_dir / "CEGUI.log").string() + " for writing: the GUI keeps no log\n");
    m_system.Release();

    std::filesystem::remove_all(m_dir / "CEGUI.log");
    ASSERT_TRUE(Init(""));
    // Released before the file is read, so that the log is closed and its lines are on disk.
    m_system.Release();
    EXPECT_NE(::Test::CTempDir::ReadFile(m_dir / "CEGUI.log").find("CEGUI::System singleton created."),
              std::string::npos);
}

TEST_F(GuiSystemTest, WithoutCursorSectionTheCursorIsNeverDrawn)
{
    // The log prints six decimals, so 0.5 appears as 0.500000.
    ASSERT_TRUE(Init("<MultiClickTimeout>0.5</MultiClickTimeout>"));
    EXPECT_FALSE(m_system.IsCursorEnabled());
    EXPECT_FALSE(CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().isVisible());
    EXPECT_TRUE(Contains("Multiple-click timeout : 0.500000 s"));
}

TEST_F(GuiSystemTest, FailuresAreReportedAndReleaseCopesWithWhatWasBuilt)
{
    EXPECT_FALSE(m_system.Init(&m_renderer, false, nullptr, &m_fileSystem, this, &m_mouse, nullptr, Sdk::CPath(),
                               Sdk::CPath(), nullptr));
    EXPECT_TRUE(m_output.Contains("Missing GUI system configuration"));
    // Init stopped early here, so Release meets a system that is only partly built.
    m_system.Release();

    m_pSettings = ::Test::ParseSettings(
        m_fileSystem,
        "<System><Path>Gui</Path><Schemes><Path>Schemes</Path><Look>None.scheme</Look></Schemes></System>");
    EXPECT_FALSE(m_system.Init(&m_renderer, false, m_pSettings.get(), &m_fileSystem, this, &m_mouse, nullptr,
                               Sdk::CPath((m_dir / "CEGUI.log").string()), Sdk::CPath(), nullptr));
    EXPECT_TRUE(m_output.Contains("Could not find GUI Scheme"));
    m_system.Release();
    // CEGUI allows one System object at a time. If the failed start left it behind, the next Init
    // would be refused, just as the second call below is.
    EXPECT_EQ(CEGUI::System::getSingletonPtr(), nullptr);

    // Released, the system starts again.
    ASSERT_TRUE(Init(""));
    // Called while the system runs: it must fail with a message and not replace the running one.
    EXPECT_FALSE(m_system.Init(&m_renderer, false, m_pSettings.get(), &m_fileSystem, this, &m_mouse, nullptr,
                               Sdk::CPath(), Sdk::CPath(), nullptr));
    EXPECT_TRUE(m_output.Contains("CEGUI system has already been initialized"));
}

TEST_F(GuiSystemTest, OlderFullNamesFindWindowsInsideLayouts)
{
    ASSERT_TRUE(Init("<Layouts><Path>Layouts</Path></Layouts>"));
    Sdk::CGuiWindow* pOk = m_system.GetWindow(Sdk::CPath("home/Window/Ok"));
    ASSERT_NE(pOk, nullptr);
    EXPECT_EQ(pOk->GetName(), "home/Window/Ok");
    EXPECT_EQ(pOk->GetCeguiWindow()->getName(), "Ok");
    // The same wrapper comes back for a repeated lookup and for the CEGUI window, so pointers can
    // be compared for identity.
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("home/Window/Ok")), pOk);
    EXPECT_EQ(m_system.GetWindowFor(pOk->GetCeguiWindow()), pOk);
    // A full name starts at the layout's own window, so a path that begins lower down finds
    // nothing.
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("Window/Ok")), nullptr);
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("home/Window/Missing")), nullptr);

    Sdk::CGuiWindow* pWindow = m_system.GetWindow(Sdk::CPath("home/Window"));
    Sdk::CGuiWindow* pList = m_system.GetWindow(Sdk::CPath("home/Window/List"));
    ASSERT_NE(pList, nullptr);
    // Row 3 and column 12 are padded to three digits and joined as "003_012" below the list, then
    // "/Name" is appended.
    Sdk::CGuiWindow* pCell = m_system.GetIndexedChild(Sdk::CPath("/Name"), pWindow, pList, 3, 12);
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->GetName(), "home/Window/List/003_012/Name");
    // GetChild takes a leaf name or the full name of the window itself. "other" exists as a
    // layout, but it lies outside this window and gives null.
    EXPECT_EQ(m_system.GetChild(Sdk::CPath("Ok"), pWindow), pOk);
    EXPECT_EQ(m_system.GetChild(Sdk::CPath("home/Window"), pWindow), pWindow);
    EXPECT_EQ(m_system.GetChild(Sdk::CPath("other"), pWindow), nullptr);
}

TEST_F(GuiSystemTest, AutomaticChildrenAreNeverWrapped)
{
    ASSERT_TRUE(Init("<Layouts><Path>Layouts</Path></Layouts>"));
    Sdk::CGuiWindow* pOk = m_system.GetWindow(Sdk::CPath("home/Window/Ok"));
    ASSERT_NE(pOk, nullptr);
    // Made by hand with the prefix CEGUI uses for its own parts, so the test does not depend on a
    // skin that creates them.
    CEGUI::Window* pAuto = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "__auto_thing__");
    pOk->GetCeguiWindow()->addChild(pAuto);
    // Taken before the lookups to show that a refused one leaves no wrapper behind.
    const size_t uiBefore = m_system.GetWindowCount();
    EXPECT_EQ(m_system.GetWindowFor(pAuto), nullptr);
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("home/Window/Ok__auto_thing__")), nullptr);
    EXPECT_EQ(m_system.GetWindowCount(), uiBefore);
    // A window CEGUI made itself carries no kit record.
    EXPECT_EQ(Sdk::GetGuiWindow(pAuto), nullptr);
}

TEST_F(GuiSystemTest, LayoutsLoadUnderAPrefixAndAClashIsRefused)
{
    ASSERT_TRUE(Init(""));
    const Sdk::CPath file((m_dir / "Data/Gui/Layouts/Home.layout").string());
    Sdk::CGuiLayout* pFirst = m_system.LoadLayout(file, "");
    ASSERT_NE(pFirst, nullptr);
    // With the same empty prefix every window name would repeat, so the second load is refused.
    EXPECT_EQ(m_system.LoadLayout(file, ""), nullptr);
    EXPECT_TRUE(m_output.Contains("GUI system internal error"));
    // The prefix goes in front of the page's window name: "Popup1_" and "home" give "Popup1_home".
    // The same file can then be loaded twice side by side.
    Sdk::CGuiLayout* pSecond = m_system.LoadLayout(file, "Popup1_");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetName(), "Popup1_");
    EXPECT_EQ(pSecond->GetWindowName(), "Popup1_home");
    EXPECT_EQ(m_system.FindLayout(file, "Popup1_"), pSecond);
    EXPECT_EQ(m_system.FindLayout(file, ""), pFirst);
    // The first in name order: "Popup1_home" sorts before "home".
    EXPECT_EQ(m_system.FindLayoutByFile(file), pSecond);
    EXPECT_NE(m_system.GetWindow(Sdk::CPath("Popup1_home/Window/Ok")), nullptr);
    EXPECT_EQ(m_system.GetLayoutCount(), 2u);

    m_output.Clear();
    EXPECT_EQ(m_system.LoadLayout(Sdk::CPath((m_dir / "Data/Gui/Layouts/Notes.txt").string()), ""), nullptr);
    EXPECT_TRUE(m_output.Contains("GUI Window loading from file failed : "));
    // The failed load must leave nothing half registered: the count is still the two loaded above.
    EXPECT_EQ(m_system.GetLayoutCount(), 2u);
}

TEST_F(GuiSystemTest, DestroyingALayoutForgetsItsWindows)
{
    ASSERT_TRUE(Init("<Layouts><Path>Layouts</Path></Layouts>"));
    Sdk::CGuiWindow* pHome = m_system.GetWindow(Sdk::CPath("home"));
    ASSERT_NE(m_system.GetWindow(Sdk::CPath("home/Window/Ok")), nullptr);
    Sdk::CGuiWindow* pOk = m_system.GetWindow(Sdk::CPath("home/Window/Ok"));
    // Not a layout: nothing happens.
    m_system.DestroyWindow(pOk);
    EXPECT_EQ(m_system.GetLayoutCount(), 2u);
    // Takes the whole page along, so the wrapper pointers fetched above are no longer valid and
    // are not used again.
    m_system.DestroyWindow(pHome);
    EXPECT_EQ(m_system.GetLayoutCount(), 1u);
    // Both lookups are tried, since a name could linger in the table of wrappers or in the
    // registry of full names.
    EXPECT_EQ(m_system.FindWindowByName("home/Window/Ok"), nullptr);
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("home/Window/Ok")), nullptr);
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("home")), nullptr);
}

// Windows CEGUI destroys itself: a child with its children, then a whole
// layout. The system is released at the end of the test, after both.
TEST_F(GuiSystemTest, AWindowCeguiDestroysIsForgottenAtOnce)
{
    Sdk::CGuiWindow* pPlayer = InitWithPlayer("DefaultWindow");
    ASSERT_NE(pPlayer, nullptr);
    const char* const aszGone[] = {"home/Window", "home/Window/Ok", "home/Window/List/003_012/Name",
                                   "home/Window/Player"};
    for (const char* szName : aszGone)
    {
        // These lookups do more than check existence: they make sure each window has a wrapper
        // before it is destroyed.
        ASSERT_NE(m_system.GetWindow(Sdk::CPath(szName)), nullptr) << szName;
    }
    CEGUI::WindowManager& manager = CEGUI::WindowManager::getSingleton();
    // CEGUI only moves the window and its children to its dead pool here. The memory is freed
    // later by cleanDeadPool.
    manager.destroyWindow(m_system.GetWindow(Sdk::CPath("home/Window"))->GetCeguiWindow());
    // The first pass runs while the windows still sit in the dead pool, the second after they are
    // freed. The names must be gone in both, so forgetting cannot wait for the cleanup.
    for (const bool bFreed : {false, true})
    {
        for (const char* szName : aszGone)
        {
            EXPECT_EQ(m_system.GetWindow(Sdk::CPath(szName)), nullptr) << szName << bFreed;
            EXPECT_EQ(m_system.FindWindowByName(szName), nullptr) << szName << bFreed;
            EXPECT_EQ(m_system.GetFullNames().Find(szName), nullptr) << szName << bFreed;
        }
        manager.cleanDeadPool();
    }
    // The layouts home and other are still loaded, so this count does not include layout windows.
    EXPECT_EQ(m_system.GetWindowCount(), 0u);
    ASSERT_NE(m_system.GetWindow(Sdk::CPath("home")), nullptr);

    manager.destroyWindow(m_system.GetWindow(Sdk::CPath("other"))->GetCeguiWindow());
    manager.cleanDeadPool();
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("other")), nullptr);
    EXPECT_EQ(m_system.FindLayoutByName("other"), nullptr);
    EXPECT_EQ(m_system.GetLayoutCount(), 1u);
    // Its names are free again.
    EXPECT_NE(m_system.LoadLayout(Sdk::CPath((m_dir / "Data/Gui/Layouts/Other.xml").string()), ""), nullptr);

    // The root takes every layout with it.
    manager.destroyWindow(m_system.GetRootWindow()->GetCeguiWindow());
    manager.cleanDeadPool();
    // Release in TearDown then runs with the root already gone, and has to cope with that.
    EXPECT_EQ(m_system.GetRootWindow(), nullptr);
    EXPECT_EQ(m_system.GetLayoutCount(), 0u);
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("home")), nullptr);
    EXPECT_EQ(m_system.GetFullNames().GetCount(), 0u);
}

TEST_F(GuiSystemTest, RunTimeWindowsNeverReplaceOthers)
{
    Sdk::CGuiWindow* pPlayer = InitWithPlayer("DefaultWindow");
    ASSERT_NE(pPlayer, nullptr);
    Sdk::CGuiWindow* pWindow = m_system.GetWindow(Sdk::CPath("home/Window"));
    EXPECT_EQ(pPlayer->GetName(), "home/Window/Player");
    EXPECT_EQ(m_system.GetWindow(Sdk::CPath("home/Window/Player")), pPlayer);
    const size_t uiWindows = m_system.GetWindowCount();
    // Ok and List come from the page and Player was made just above, so these three clash; the
    // others are not valid names. The length 7 keeps the bytes after the NUL, as a plain C string
    // would end at "Pl" and be a valid name.
    for (const std::string& strHostile :
         {std::string("Ok"), std::string("Player"), std::string(), std::string("a/b"), std::string("List"),
          std::string(".."), std::string(5000, 'x'), std::string("Pl\0ayer", 7), std::string("\xFF\xFE")})
    {
        EXPECT_EQ(m_system.CreateChildWindow(pWindow, "DefaultWindow", strHostile), nullptr) << strHostile;
    }
    EXPECT_EQ(m_system.GetWindowCount(), uiWindows);
    // Shows that the name was refused whole and not cut at the NUL byte.
    EXPECT_FALSE(pWindow->GetCeguiWindow()->isChild("Pl"));
    EXPECT_NE(m_system.GetWindow(Sdk::CPath("home/Window/Ok")), nullptr);
}

TEST_F(GuiSystemTest, WalksListEveryNamedWindowOfTheTrees)
{
    ASSERT_TRUE(Init("<Layouts><Path>Layouts</Path></Layouts>"));
    Sdk::CGuiSystem::WindowList vList;
    ASSERT_TRUE(m_system.ListTree(m_system.GetWindow(Sdk::CPath("home")), &vList));
    std::vector<std::string> vNames;
    for (Sdk::CGuiWindow* pWindow : vList)
    {
        vNames.push_back(pWindow->GetName());
    }
    // The order matters: a parent comes before its children, and siblings keep the order of the
    // layout file.
    EXPECT_EQ(vNames, (std::vector<std::string>{"home", "home/Window", "home/Window/Ok", "home/Window/List",
                                                "home/Window/List/003_012", "home/Window/List/003_012/Name"}));
    vList.clear();
    ASSERT_TRUE(m_system.ListLayouts(&vList));
    // Six windows of home and the single one of other.
    EXPECT_EQ(vList.size(), 7u);
    // This wrapper has no CEGUI window behind it, so there is no tree to walk and the call must
    // fail.
    Sdk::CGuiWindow detached;
    EXPECT_FALSE(m_system.ListTree(&detached, &vList));
}

// Which markup a window's text is read with.
enum class EReading
{
    // The text is shown as it stands, with no markup read.
    Verbatim,
    GameMarkup,
    CeguiMarkup,
};

EReading ReadingOf(const CEGUI::Window& window)
{
    // CEGUI returns its plain default parser while parsing is off for a window, and otherwise the
    // custom parser set on it. The class of the parser therefore tells how the text is read, and
    // whatever is neither known class counts as CEGUI's markup.
    CEGUI::RenderedStringParser& parser = window.getRenderedStringParser();
    if (dynamic_cast<Sdk::CGuiMarkupParser*>(&parser) != nullptr)
    {
        return EReading::GameMarkup;
    }
    return dynamic_cast<CEGUI::DefaultRenderedStringParser*>(&parser) != nullptr ? EReading::Verbatim
                                                                                 : EReading::CeguiMarkup;
}

TEST_F(GuiSystemTest, OnlyTheGamesOwnTextsReadItsMarkupAndNoTextReadsCeguis)
{
    Sdk::CGuiWindow* pPlayer = InitWithPlayer("CEGUI/PushButton");
    ASSERT_NE(pPlayer, nullptr);
    // Set directly on the CEGUI window, past the kit's own text functions, so the tag must stay
    // plain text.
    pPlayer->GetCeguiWindow()->setText("[colour='FFFF0000']x");
    CEGUI::Window* pOk = m_system.GetWindow(Sdk::CPath("home/Window/Ok"))->GetCeguiWindow();
    // The button's text is the layout's; every other window, CEGUI's own children among them, has none.
    size_t uiWindows = 0;
    for (auto it = CEGUI::WindowManager::getSingleton().getIterator(); !it.isAtEnd(); ++it, ++uiWindows)
    {
        EXPECT_EQ(ReadingOf(*it.getCurrentValue()),
                  it.getCurrentValue() == pOk ? EReading::GameMarkup : EReading::Verbatim)
            << it.getCurrentValue()->getNamePath();
    }
    // Root, home, Window, Ok, List, 003_012, Name, Player and other make nine, so the walk cannot
    // have passed by visiting too few.
    EXPECT_GT(uiWindows, 8u);
    // One window can change its reading with each text: the layout's text had markup on, and
    // outside text turns it off. The lines below do the reverse for Player.
    ASSERT_TRUE(Sdk::SetGuiOutsideText(*pOk, "[colour='FFFF0000']x"));
    EXPECT_EQ(ReadingOf(*pOk), EReading::Verbatim);
    ASSERT_TRUE(Sdk::SetGuiText(*pPlayer->GetCeguiWindow(), "#color#FF0000FFx"));
    EXPECT_EQ(ReadingOf(*pPlayer->GetCeguiWindow()), EReading::GameMarkup);
    // Turned on some other way, parsing still reads only the game's markup.
    pOk->setProperty("TextParsingEnabled", "true");
    // The game's parser stays attached even while parsing is off, so switching the property on
    // does not bring back CEGUI's tags.
    EXPECT_EQ(ReadingOf(*pOk), EReading::GameMarkup);
}

TEST(GuiTextConversionTest, ModesKeepTheBytesTheGameReads)
{
    CEGUI::String strText;
    // Mixes plain and accented letters with control codes and characters on which single-byte code
    // pages differ.
    for (CEGUI::utf32 c : {CEGUI::utf32('A'), CEGUI::utf32(9), CEGUI::utf32(164), CEGUI::utf32(160), CEGUI::utf32(233),
                           CEGUI::utf32(0x20AC), CEGUI::utf32(127), CEGUI::utf32(190)})
    {
        strText += c;
    }
    // Mode 0 keeps the code point as the byte: 164 gives 0xA4 and 190 gives 0xBE. The tab, 127,
    // the no-break space and the euro sign, which is above one byte, are dropped.
    EXPECT_EQ(Sdk::GuiToStdString(strText, 0), std::string("A\xA4\xE9\xBE"));
    // Mode 1 drops the same characters but moves two: 164 becomes 0x80 and 190 becomes 0x9F.
    EXPECT_EQ(Sdk::GuiToStdString(strText, 1), std::string("A\x80\xE9\x9F"));
    // Mode 2 gives the UTF-8 text unchanged, control codes included.
    EXPECT_EQ(Sdk::GuiToStdString(strText, 2), std::string(strText.c_str()));
    // A lone 0xE9 is not valid UTF-8, so it is read as a single-byte character and written as the
    // two bytes C3 A9.
    EXPECT_EQ(Sdk::GuiToUtf8("A\xE9"), std::string("A\xC3\xA9"));
}
} // namespace
