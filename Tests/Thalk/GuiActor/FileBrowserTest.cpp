/*
 * Checks a file browser that keeps the player inside a fixed list of named root folders, and the
 * menu screen that uses it to pick a guild logo. The first tests build a real folder tree in a
 * temporary directory, links included, and drive the browser directly: Enter and Up move the
 * current folder, GetEntries lists it, GetImagePath resolves a listed image. Reading a picture and
 * judging a name are static calls tested without a browser. The last test goes through the CEGUI
 * rows, where each double click depends on the folder the previous ones left open.
 */
#include "Thalk/Game/Actors/Gui/Social/FileBrowser.h"
#include "StartMenuFixture.h"
#include "Support/TempDir.h"
#include "Support/TgaFiles.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using Thalk::CFileBrowser;

// Only the size in the header matters to these tests; the pixel value is arbitrary and is not
// checked.
std::string Tga(std::uint16_t uiWidth, std::uint16_t uiHeight)
{
    return ::Test::MakeTga(uiWidth, uiHeight, 0x7F7F7F7F);
}

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// content.
std::vector<std::string> Names(const CFileBrowser& kBrowser)
{
    std::vector<std::string> vNames;
    for (const auto& kEntry : kBrowser.GetEntries())
        vNames.push_back(kEntry.m_strName);
    return vNames;
}

// The roots' folders: pictures with sub-folders and hostile names, links
// in and out, and a folder outside every root.
class FileBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir.WriteFile("Pictures/A/B/deep.jpg", Tga(4, 4));
        m_dir.WriteFile("Pictures/A/logo.tga", Tga(16, 16));
        m_dir.WriteFile("Pictures/a.tga", Tga(4, 4));
        m_dir.WriteFile("Pictures/CAPS.TGA", Tga(4, 4));
        // Four bytes are enough here because listing goes by name and does not decode the file.
        m_dir.WriteFile("Pictures/c.dds", "DDS ");
        m_dir.WriteFile("Pictures/x.png", Tga(4, 4));
        m_dir.WriteFile("Pictures/.hidden.tga", Tga(4, 4));
        // The hex escape ends at 'n', which is not a hex digit. A letter from a to f there would
        // be swallowed into the escape and change the byte.
        m_dir.WriteFile(std::string("Pictures/bad\x01name.tga"), Tga(4, 4));
        m_dir.WriteFile("Pictures/#color#FF0000FFred.jpg", Tga(4, 4));
        m_dir.WriteFile("Outside/secret.tga", Tga(4, 4));
        fs::create_directories(m_dir / "Pictures/.git");
        fs::create_directories(m_dir / "Game/Screens");
        // create_symlink takes the target first and the link second.
        fs::create_symlink(m_dir / "Outside", m_dir / "Pictures/out");
        fs::create_symlink(m_dir / "Outside/secret.tga", m_dir / "Pictures/escape.tga");
        fs::create_symlink(m_dir / "Pictures/A/logo.tga", m_dir / "Pictures/inside.tga");
        // This link stays within the root but points back at it, so following it would nest
        // without end: Pictures/self/self and so on.
        fs::create_symlink(m_dir / "Pictures", m_dir / "Pictures/self");
        // A relative target is resolved from the folder that holds the link: from Pictures/A, two
        // steps up is the temporary directory, so this reaches Outside.
        fs::create_symlink("../../Outside", m_dir / "Pictures/A/up");
    }
    // Missing is not created on disk, and the second Pictures repeats a shown name with another
    // folder. Both must be dropped: the first Pictures wins, otherwise entering it would list
    // secret.tga.
    std::vector<CFileBrowser::SRoot> Roots() const
    {
        return {{"Pictures", (m_dir / "Pictures").string()},
                {"Game", (m_dir / "Game").string()},
                {"Missing", (m_dir / "Missing").string()},
                {"Pictures", (m_dir / "Outside").string()}};
    }
    ::Test::CTempDir m_dir;
};

// The browser opens on its roots; a root's folder lists ".." (back to the
// roots), its folders, then its images; nothing of a link out, no hidden
// name, no control byte, no other extension or letter case.
TEST_F(FileBrowserTest, ListsOnlyInsideItsRoots)
{
    CFileBrowser kBrowser(Roots());
    EXPECT_TRUE(kBrowser.IsAtRoots());
    // Roots keep the order they were given in; sorted, Game would come first.
    EXPECT_EQ(Names(kBrowser), (std::vector<std::string>{"Pictures", "Game"}));
    EXPECT_FALSE(kBrowser.Up());
    ASSERT_TRUE(kBrowser.Enter("Pictures"));
    EXPECT_EQ(kBrowser.GetShownFolder(), "Pictures");
    // Images sort by byte value, so '#' comes before 'a'. inside.tga is a link too, but it stays
    // because its target lies under the same root.
    EXPECT_EQ(Names(kBrowser),
              (std::vector<std::string>{"..", "A", "#color#FF0000FFred.jpg", "a.tga", "c.dds", "inside.tga"}));
    EXPECT_EQ(kBrowser.GetEntries()[0].m_eKind, CFileBrowser::KIND_PARENT);
    EXPECT_EQ(kBrowser.GetEntries()[1].m_eKind, CFileBrowser::KIND_FOLDER);
    ASSERT_TRUE(kBrowser.Enter("A"));
    EXPECT_EQ(kBrowser.GetShownFolder(), "Pictures/A");
    EXPECT_EQ(Names(kBrowser), (std::vector<std::string>{"..", "B", "logo.tga"}));
    ASSERT_TRUE(kBrowser.Up());
    EXPECT_EQ(kBrowser.GetShownFolder(), "Pictures");
    // Going up from a root's own folder leads to the list of roots, not to the parent directory on
    // disk.
    ASSERT_TRUE(kBrowser.Up());
    EXPECT_TRUE(kBrowser.IsAtRoots());
}

// Names that lead out are refused whatever is asked: "..", "../", a link
// out, a path, an absolute path, an image that is not listed.
TEST_F(FileBrowserTest, LinksAndPathsLeavingTheRootAreRefused)
{
    CFileBrowser kBrowser(Roots());
    ASSERT_TRUE(kBrowser.Enter("Pictures"));
    // ".." is refused here although it is a listed entry, because going back is the work of Up.
    // "A/../.." begins with a real folder, so checking only the first part of a name would let it
    // through.
    const char* const FOLDERS[] = {"..", "../", "../Outside", "out", "self", "A/../..", "/", "/tmp", ".git", ""};
    for (const char* szFolder : FOLDERS)
    {
        EXPECT_FALSE(kBrowser.Enter(szFolder)) << szFolder;
        // A refused Enter must leave the folder unchanged; the next name in the loop relies on
        // still being in Pictures.
        EXPECT_EQ(kBrowser.GetShownFolder(), "Pictures") << szFolder;
    }
    std::string strPath;
    const char* const IMAGES[] = {"escape.tga", "../Outside/secret.tga", "CAPS.TGA", "x.png", ".hidden.tga", "A"};
    for (const char* szImage : IMAGES)
        EXPECT_FALSE(kBrowser.GetImagePath(szImage, strPath)) << szImage;
    ASSERT_TRUE(kBrowser.GetImagePath("inside.tga", strPath));
    // The path keeps the name of the link, not that of its target logo.tga.
    EXPECT_EQ(fs::path(strPath).filename(), "inside.tga");
    ASSERT_TRUE(kBrowser.Enter("A"));
    EXPECT_FALSE(kBrowser.Enter("up"));
    // A folder turned into a link out after the listing is not entered.
    fs::remove_all(m_dir / "Pictures/A/B");
    // The folder has to be removed first, since create_symlink throws if the name exists. B is
    // still in the listing made by Enter("A"), so only a fresh look at the disk can refuse it.
    fs::create_symlink(m_dir / "Outside", m_dir / "Pictures/A/B");
    EXPECT_FALSE(kBrowser.Enter("B"));
    EXPECT_EQ(kBrowser.GetShownFolder(), "Pictures/A");
}

// A picture is read whole up to 8 MiB and its header up to 2048 x 2048.
TEST_F(FileBrowserTest, PicturesAreBoundedBeforeTheyAreDecoded)
{
    struct SCase
    {
        const char* szName;
        std::string strBytes;
        bool bRead;
    };
    // Each limit is tried on its edge: 2048 passes and 2049 fails, for width and height
    // separately. huge.tga has a valid 16 x 16 header followed by 8 MiB of zeros, so it exceeds
    // the byte limit by exactly the size of the small picture, and only that limit can refuse it.
    const SCase CASES[] = {
        {"ok.tga", Tga(16, 16), true},
        {"side.tga", Tga(2048, 1), true},
        {"wide.tga", Tga(2049, 1), false},
        {"tall.tga", Tga(1, 2049), false},
        {"empty.tga", "", false},
        {"text.jpg", "hello", false},
        {"huge.tga", Tga(16, 16) + std::string((std::size_t{8} << 20), '\0'), false},
    };
    for (const SCase& kCase : CASES)
    {
        const fs::path path = m_dir.WriteFile(std::string("Pics/") + kCase.szName, kCase.strBytes);
        std::string strBytes;
        std::string strWhy;
        EXPECT_EQ(CFileBrowser::ReadPicture(path.string(), strBytes, &strWhy), kCase.bRead) << kCase.szName;
        // On refusal the output must be empty, so a caller cannot pick up partial bytes.
        EXPECT_EQ(strBytes.empty(), !kCase.bRead) << kCase.szName << " " << strWhy;
    }
    std::string strBytes;
    // The reason pointer is optional, even when the read fails.
    EXPECT_FALSE(CFileBrowser::ReadPicture((m_dir / "Pics/none.tga").string(), strBytes, nullptr));
}

TEST(FileBrowserNames, ExtensionsAndNames)
{
    // Only the last extension counts, in lower case: x.y.jpg passes, while d.jpg.txt and a bare
    // "tga" without a dot do not.
    for (const char* szName : {"a.tga", "b.dds", "c.jpg", "x.y.jpg"})
        EXPECT_TRUE(CFileBrowser::IsAcceptedImage(szName)) << szName;
    for (const char* szName : {"a.TGA", "b.jpeg", "c.png", "tga", "d.jpg.txt", ""})
        EXPECT_FALSE(CFileBrowser::IsAcceptedImage(szName)) << szName;
    // Bytes above 0x7F pass, so UTF-8 names can be listed; 0x7F itself and the control bytes below
    // are refused.
    for (const char* szName : {"a", "#color#", "\xC3\xA9t\xC3\xA9", "a b"})
        EXPECT_TRUE(CFileBrowser::IsListableName(szName)) << szName;
    for (const char* szName : {"", ".a", "..", "a/b", "a\\b", "a\tb", "a\x7F", "\x1B[31m"})
        EXPECT_FALSE(CFileBrowser::IsListableName(szName)) << szName;
}

// The browser over the start menus: rows by index, folders entered and left
// by double click, a picked picture made the guild logo; an unreadable one
// keeps the logo there was, with the box.
class FileBrowserScreen : public StartMenuTest::CStartMenuTest
{
protected:
    // Finds the row by its visible text and calls the handler directly, with the row's button as
    // the event window. The rows are looked up anew on each call because a double click can change
    // the list. A failed ASSERT leaves only this helper, and the calling test goes on.
    void DoubleClick(const std::string& strRow)
    {
        CEGUI::Window* pButton = Cegui(std::string(Thalk::CStateGuiStart::FILE_BROWSER_LIST));
        ASSERT_NE(pButton, nullptr);
        auto* pList = dynamic_cast<CEGUI::ItemListbox*>(pButton);
        CEGUI::Window* pTarget = nullptr;
        for (std::size_t i = 0; i < pList->getItemCount(); ++i)
        {
            CEGUI::ItemEntry* pRow = pList->getItemFromIndex(i);
            CEGUI::Window* pRowButton = pRow->getChild(pRow->getName() + "But");
            if (std::string(pRowButton->getChild(pRow->getName() + "Text")->getText().c_str()) == strRow)
                pTarget = pRowButton;
        }
        ASSERT_NE(pTarget, nullptr) << strRow;
        m_pState->OnFileBrowserRowDoubleClicked(CEGUI::WindowEventArgs(pTarget));
    }
    // Returns the row texts from top to bottom, or nothing if the list window is missing.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> vNames;
        auto* pList = dynamic_cast<CEGUI::ItemListbox*>(Cegui(Thalk::CStateGuiStart::FILE_BROWSER_LIST));
        for (std::size_t i = 0; pList != nullptr && i < pList->getItemCount(); ++i)
        {
            CEGUI::ItemEntry* pRow = pList->getItemFromIndex(i);
            // Row names carry the index and their children repeat it: row 0 holds FileRow_0But,
            // which holds FileRow_0Text.
            EXPECT_EQ(pRow->getName(), "FileRow_" + std::to_string(i));
            vNames.push_back(pRow->getChild(pRow->getName() + "But/" + pRow->getName() + "Text")->getText().c_str());
        }
        return vNames;
    }
    ::Test::CTempDir m_dir;
};

TEST_F(FileBrowserScreen, PicksALogoInsideTheRoot)
{
    m_dir.WriteFile("Pics/Sub/logo.tga", Tga(16, 8));
    // The extension is accepted, so the file is listed and fails only once it is picked and read.
    m_dir.WriteFile("Pics/broken.tga", "not a picture");
    m_dir.WriteFile("Pics/big.tga", Tga(2049, 1));
    m_menuHost.m_vFileBrowserRoots = {{"Pics", (m_dir / "Pics").string()}};
    Start();
    ASSERT_TRUE(m_pState->OpenFileBrowser(CEGUI::EventArgs()));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Pics"});
    DoubleClick("Pics");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"..", "Sub", "big.tga", "broken.tga"}));
    EXPECT_EQ(TextOf("FileBrowser/Folder"), "Pics");
    for (const char* szBad : {"broken.tga", "big.tga"})
    {
        DoubleClick(szBad);
        EXPECT_EQ(OkBox(), "TITLE_GUILD_LOGO | TEXT_GUILD_LOGO_UNREADABLE") << szBad;
        HideOkBox();
        // No logo has been picked yet, so a failed pick must not define one. The image manager is
        // a singleton, so a logo still defined from an earlier test would break this check.
        EXPECT_FALSE(CEGUI::ImageManager::getSingleton().isDefined(Thalk::CStateGuiStart::GUILD_LOGO_IMAGE));
        EXPECT_TRUE(IsShown("FileBrowser"));
    }
    DoubleClick("Sub");
    EXPECT_EQ(TextOf("FileBrowser/Folder"), "Pics/Sub");
    DoubleClick("logo.tga");
    ASSERT_TRUE(CEGUI::ImageManager::getSingleton().isDefined(Thalk::CStateGuiStart::GUILD_LOGO_IMAGE));
    const CEGUI::Image& kLogo = CEGUI::ImageManager::getSingleton().get(Thalk::CStateGuiStart::GUILD_LOGO_IMAGE);
    // Width and height differ, so swapping them would show.
    EXPECT_EQ(kLogo.getRenderedSize(), CEGUI::Sizef(16.0f, 8.0f));
    EXPECT_FALSE(IsShown("FileBrowser"));
    // A second opening starts on the roots again; a bad pick keeps the logo.
    ASSERT_TRUE(m_pState->OpenFileBrowser(CEGUI::EventArgs()));
    // The previous pick ended in Pics/Sub, so this shows that the folder is not remembered.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Pics"});
    DoubleClick("Pics");
    DoubleClick("broken.tga");
    HideOkBox();
    EXPECT_TRUE(CEGUI::ImageManager::getSingleton().isDefined(Thalk::CStateGuiStart::GUILD_LOGO_IMAGE));
    // Enter refuses "..", so the handler has to take the parent row by another way.
    DoubleClick("..");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Pics"});
    m_pState->OnFileBrowserCancel(CEGUI::EventArgs());
    EXPECT_FALSE(IsShown("FileBrowser"));
}
} // namespace
