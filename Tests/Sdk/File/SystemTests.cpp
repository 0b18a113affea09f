/*
 * Checks how a CFileSystem finds a file: on disk first, under several candidate names, then in the
 * registered zip and rar archives. FileSystemTest gives a test its own temporary folder, log and
 * file system; the test writes files or archives there, registers the archives and reads back
 * through Load, whose result Content turns into a string. Tests that need no folder make a bare
 * CFileSystem instead. The order of loads matters, because the file system remembers the archive
 * that served last.
 */
#include "FileTestSupport.h"

#include "Sdk/File/Big/Big.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace
{
using FileTest::Content;
using Sdk::CFileBase;
using Sdk::CFileSystem;
using Sdk::CPath;

// Snapshot of the paths below a folder. A set makes two snapshots comparable, as directory
// iteration has no fixed order.
std::set<std::string> TreeOf(const std::filesystem::path& root)
{
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.insert(entry.path().string());
    return entries;
}

// A file system whose current directory is a fresh folder with the data
// folder "Data" in it, as the game sets it up.
class FileSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Init comes before the settings, since it puts the configuration back to its defaults. A
        // failed assertion here keeps the test body from running.
        ASSERT_TRUE(m_fs.Init());
        m_fs.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
        m_fs.GetConfig()->SetDataDirectory("Data");
        m_fs.SetLog(&m_log.m_log);
    }

    std::string Base() const { return m_dir.Path().string(); }
    void WriteZip(const std::string& strName, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // Minizip creates the archive file but not the folders above it.
        std::filesystem::create_directories((m_dir / strName).parent_path());
        FileTest::WriteZip((m_dir / strName).string(), entries);
    }
    // Registers an archive the way the game does: by the full path of its name.
    bool Register(const std::string& strName) { return m_fs.AddArchive(m_fs.GetFullPath(CPath(strName))); }
    // Reads the whole file into its buffer, which is where Content looks for the bytes.
    std::unique_ptr<CFileBase> Load(const std::string& strName, std::uint32_t uiMode = Sdk::FILE_READ)
    {
        return m_fs.LoadFile(CPath(strName), uiMode, Sdk::FILE_WHOLE_BUFFER);
    }

    ::Test::CTempDir m_dir;
    std::vector<std::string> LogLines() const { return m_log.m_output.Texts(); }
    bool LogContains(const std::string& strPart) const { return FileTest::AnyContains(LogLines(), strPart); }

    ::Test::CCaptureLog m_log{false};
    // Declared last and therefore destroyed first, while the log it was given and the folder it
    // works in still exist.
    CFileSystem m_fs;
};

TEST(FileSystemDefaultsTest, FullPathsGoUnderTheDataFolder)
{
    CFileSystem fs;
    ASSERT_TRUE(fs.Init());
    EXPECT_EQ(fs.GetFullPath(CPath("Config.xml")).ToString(), "./data/Config.xml");
    for (const char* szUrl : {"http://host/a.xml", "HTTP://host/a.xml", "hTtP://host/a.xml"})
        EXPECT_EQ(fs.GetFullPath(CPath(szUrl)).ToString(), CPath(szUrl).ToString());
    fs.GetConfig()->SetNameSuffix(".bak");
    fs.GetConfig()->SetDataDirectory("Data");
    EXPECT_EQ(fs.GetFullPath(CPath("Gui\\Main.layout")).ToString(), "./Data/Gui/Main.layout.bak");
}

// A second Init without Release asserts but still succeeds, and the data folder falls back from
// "Other" to "data". After Release, Init is an ordinary first call again, so the count of
// assertion messages stays at one.
TEST(FileSystemDefaultsTest, ASecondInitAssertsAndStartsOver)
{
    ::Test::CAssertCapture asserts;
    CFileSystem fs;
    ASSERT_TRUE(fs.Init());
    fs.GetConfig()->SetDataDirectory("Other");
    EXPECT_TRUE(fs.Init());
    EXPECT_TRUE(asserts.CountMessage("File system already initialized") > 0);
    EXPECT_EQ(fs.GetConfig()->GetDataDirectory(), "data");
    fs.Release();
    EXPECT_EQ(fs.GetConfig(), nullptr);
    EXPECT_TRUE(fs.Init());
    EXPECT_EQ(asserts.CountMessage("File system already initialized"), 1u);
}

// The second path differs from the first in case alone and counts as the same archive. The next
// two are new paths, refused because they end in neither .zip nor .rar; "B.Rar" shows that the
// extension's case is ignored too.
TEST(FileSystemDefaultsTest, ArchivesAreRegisteredOncePerPathWhateverItsCase)
{
    CFileSystem fs;
    ASSERT_TRUE(fs.Init());
    EXPECT_TRUE(fs.AddArchive(CPath("./Data/A.zip")));
    EXPECT_FALSE(fs.AddArchive(CPath("./DATA/a.ZIP")));
    EXPECT_FALSE(fs.AddArchive(CPath("./Data/A.zip.bak")));
    EXPECT_FALSE(fs.AddArchive(CPath("./Data/A")));
    EXPECT_TRUE(fs.AddArchive(CPath("./Data/B.Rar")));
}

TEST_F(FileSystemTest, AMissingNameIsLoggedUnlessItIsComplete)
{
    // A complete name that is missing leaves no line in the log, whereas a relative one adds a
    // line for the Load and another for the Exists.
    EXPECT_EQ(Load("C:/missing.xml"), nullptr);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(Load("missing.xml"), nullptr);
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(LogContains("FS COULD NOT LOAD FILE : missing.xml"));
    EXPECT_FALSE(m_fs.Exists(CPath("missing.xml")));
    EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(FileSystemTest, NamesAreTriedAsGivenThenUnderTheDataFolderThenAfterTheCurrentDirectory)
{
    m_dir.WriteFile("Data/Gui/Main.layout", "data folder");
    m_dir.WriteFile("prefix.txt", "after the current directory");
    EXPECT_EQ(Content(Load(Base() + "/Data/Gui/Main.layout")), "data folder");
    EXPECT_EQ(Content(Load("Gui/Main.layout")), "data folder");
    EXPECT_EQ(Content(Load("gui/MAIN.layout")), "data folder");
    // The current directory is put in front of the name as plain text, with no separator:
    // "<temp>/pre" and "fix.txt" give "<temp>/prefix.txt". Pointing the data folder at "nothing"
    // rules out the candidate tried before it.
    m_fs.GetConfig()->SetCurrentDirectory(Base() + "/pre");
    m_fs.GetConfig()->SetDataDirectory("nothing");
    EXPECT_EQ(Content(Load("fix.txt")), "after the current directory");
    EXPECT_TRUE(m_fs.Exists(CPath("fix.txt")));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(FileSystemTest, TheDiskComesBeforeTheArchives)
{
    m_dir.WriteFile("Data/Config.xml", "disk");
    WriteZip("Data/Pack.zip", {{"Config.xml", "archive"}, {"Only.xml", "archive only"}});
    ASSERT_TRUE(Register("Pack.zip"));
    EXPECT_EQ(Content(Load("Config.xml")), "disk");
    EXPECT_EQ(Content(Load("Only.xml")), "archive only");
    EXPECT_EQ(Content(Load("only.XML")), "archive only");
    // The current archive is the one that served the last load from an archive. A load that finds
    // nothing anywhere resets it to null.
    EXPECT_NE(m_fs.GetCurrentBig(), nullptr);
    EXPECT_EQ(Load("Missing.xml"), nullptr);
    EXPECT_EQ(m_fs.GetCurrentBig(), nullptr);
}

TEST_F(FileSystemTest, TheArchiveThatServedLastIsAskedFirst)
{
    WriteZip("Data/A.zip", {{"Same.txt", "from A"}, {"OnlyA.txt", "A"}});
    WriteZip("Data/B.zip", {{"Same.txt", "from B"}, {"OnlyB.txt", "B"}});
    ASSERT_TRUE(Register("B.zip"));
    ASSERT_TRUE(Register("A.zip"));
    // Full names, so that the first candidate is the one found.
    const std::string strData = m_fs.GetFullPath(CPath("")).ToString();
    EXPECT_EQ(Content(Load(strData + "Same.txt")), "from A"); // key order, not registration order
    EXPECT_EQ(Content(Load(strData + "OnlyB.txt")), "B");
    EXPECT_EQ(Content(Load(strData + "Same.txt")), "from B");
    EXPECT_EQ(Content(Load(strData + "OnlyA.txt")), "A");
    EXPECT_EQ(Content(Load(strData + "Same.txt")), "from A");
    // A miss everywhere forgets the last archive.
    EXPECT_EQ(Content(Load(strData + "OnlyB.txt")), "B");
    EXPECT_EQ(Load(strData + "Missing.txt"), nullptr);
    EXPECT_EQ(Content(Load(strData + "Same.txt")), "from A");
}

// Gui.zip lies in Data, so its entry "Gui/Main.layout" stands for "./Data/Gui/Main.layout"; the
// archive's own name adds no folder. That is why "Main.layout" alone is not found, nor "Top.xml"
// next to the data folder.
TEST_F(FileSystemTest, AnArchiveStandsForTheFolderThatHoldsIt)
{
    WriteZip("Data/Gui.zip", {{"Gui/Main.layout", "layout"}, {"Top.xml", "top"}});
    ASSERT_TRUE(Register("Gui.zip"));
    EXPECT_EQ(Content(Load("Gui/Main.layout")), "layout");
    EXPECT_EQ(Content(Load(Base() + "/DATA/GUI/main.layout")), "layout");
    EXPECT_EQ(Load("Main.layout"), nullptr);
    EXPECT_EQ(Load(Base() + "/Top.xml"), nullptr); // outside ./Data
}

TEST_F(FileSystemTest, ArchiveEntriesCanNeverStandForPlacesOutsideTheirFolder)
{
    ::Test::COutputCapture output;
    // The archives go one folder deeper than Data, so that an entry climbing out of Pack would
    // still land inside the temporary folder, where a lookup or the tree snapshot could notice it.
    std::filesystem::create_directories(m_dir / "Data/Pack");
    std::filesystem::copy_file(FileTest::DATA + "/traversal.zip", m_dir / "Data/Pack/T.zip");
    std::filesystem::copy_file(FileTest::DATA + "/traversal.rar", m_dir / "Data/Pack/T.rar");
    ASSERT_TRUE(Register("Pack/T.zip"));
    ASSERT_TRUE(Register("Pack/T.rar"));
    // Taken after the fixtures are in place and before the first load, so that any difference at
    // the end comes from the loads.
    const std::set<std::string> before = TreeOf(m_dir.Path());

    // Shows that the archives are really searched; without it, the misses below would prove
    // nothing.
    EXPECT_EQ(Content(Load("Pack/Inside.txt")), "inside\n");
    for (const std::string& strName :
         {std::string("Evil.txt"), std::string("Evil2.txt"), std::string("Evil3.txt"), std::string("Rooted.txt"),
          std::string("Drive.txt"), std::string("Pack/../Evil.txt"), Base() + "/Evil2.txt", Base() + "/Data/Evil.txt",
          std::string("/Rooted.txt"), std::string("C:/Drive.txt"), std::string("Pack/C:/Drive.txt")})
    {
        EXPECT_EQ(Load(strName), nullptr) << strName;
        // Asked again in text mode, which must not open another way to the entry.
        EXPECT_EQ(Load(strName, Sdk::FILE_READ | Sdk::FILE_TEXT), nullptr) << strName;
    }
    EXPECT_EQ(TreeOf(m_dir.Path()), before);
    EXPECT_TRUE(output.Contains("refused"));
}

// The folder Data/Missing does not exist on disk, so opening for writing fails there and the
// archive entry is the one thing left that could answer. The read finds it, while writing and
// appending must give null, with or without an explicit mode string, and must not create the file.
TEST_F(FileSystemTest, FilesForWritingNeverComeFromAnArchive)
{
    WriteZip("Data/Pack.zip", {{"Missing/x.txt", "archived"}});
    ASSERT_TRUE(Register("Pack.zip"));
    const std::string strPath = Base() + "/Data/Missing/x.txt";
    EXPECT_EQ(Content(m_fs.OpenFile(CPath(strPath), Sdk::FILE_READ, nullptr, 0)), "archived");
    EXPECT_EQ(m_fs.OpenFile(CPath(strPath), Sdk::FILE_WRITE, nullptr, 0), nullptr);
    EXPECT_EQ(m_fs.OpenFile(CPath(strPath), Sdk::FILE_APPEND | Sdk::FILE_TEXT, nullptr, 0), nullptr);
    EXPECT_EQ(m_fs.OpenFile(CPath(strPath), Sdk::FILE_WRITE, "wb", 0), nullptr);
    EXPECT_FALSE(std::filesystem::exists(strPath));
}

TEST_F(FileSystemTest, TextFromAnArchiveKeepsItsRawBytes)
{
    WriteZip("Data/Pack.zip", {{"Lines.txt", "a\r\nb\r\n"}});
    ASSERT_TRUE(Register("Pack.zip"));
    // Text mode does not translate line ends for a file from an archive: both "\r\n" pairs stay in
    // the buffer. ReadLine is what drops them, so the first line is "a".
    EXPECT_EQ(Content(Load("Lines.txt", Sdk::FILE_READ | Sdk::FILE_TEXT)), "a\r\nb\r\n");
    auto pFile = Load("Lines.txt", Sdk::FILE_READ | Sdk::FILE_TEXT);
    std::string strLine;
    ASSERT_TRUE(pFile->ReadLine(strLine));
    EXPECT_EQ(strLine, "a");
}

TEST_F(FileSystemTest, AMissingArchiveIsTriedAgainAtEveryLookup)
{
    // Registering succeeds though no such archive exists yet; whether it can be opened shows at
    // lookup.
    ASSERT_TRUE(Register("Late.zip"));
    EXPECT_EQ(Load("Inside.txt"), nullptr);
    // The second miss matters: a failure remembered from the first would also hide the archive
    // once it is written.
    EXPECT_EQ(Load("Inside.txt"), nullptr);
    WriteZip("Data/Late.zip", {{"Inside.txt", "late"}});
    EXPECT_EQ(Content(Load("Inside.txt")), "late");
}

// Keys are tried in order, so both damaged archives are met before C.zip, and each must warn
// without ending the search. The warnings show the names in capitals although they were registered
// as "A.zip" and "B.rar".
TEST_F(FileSystemTest, ADamagedArchiveIsSkippedWithAWarning)
{
    ::Test::COutputCapture output;
    std::filesystem::create_directories(m_dir / "Data");
    std::filesystem::copy_file(FileTest::DATA + "/corruptdir.zip", m_dir / "Data/A.zip");
    std::filesystem::copy_file(FileTest::DATA + "/truncated.rar", m_dir / "Data/B.rar");
    WriteZip("Data/C.zip", {{"Config.xml", "good"}});
    for (const char* szName : {"A.zip", "B.rar", "C.zip"})
        ASSERT_TRUE(Register(szName));
    EXPECT_EQ(Content(Load("Config.xml")), "good");
    EXPECT_TRUE(output.Contains("A.ZIP cannot be read"));
    EXPECT_TRUE(output.Contains("B.RAR cannot be read"));
}

TEST_F(FileSystemTest, FilesOutliveTheFileSystem)
{
    WriteZip("Data/Pack.zip", {{"Config.xml", "kept"}});
    ASSERT_TRUE(Register("Pack.zip"));
    auto pFile = Load("Config.xml");
    ASSERT_NE(pFile, nullptr);
    m_fs.Release();
    // The file must own its bytes: the file system and its open archives are released by now, but
    // the buffer is still readable.
    EXPECT_EQ(Content(pFile), "kept");
}

TEST_F(FileSystemTest, RarArchivesAreSearchedLikeZips)
{
    std::filesystem::create_directories(m_dir / "Data");
    std::filesystem::copy_file(FileTest::DATA + "/basic.rar", m_dir / "Data/Basic.rar");
    ASSERT_TRUE(Register("Basic.rar"));
    // The name is asked for in lower case on purpose, as rar entries are matched regardless of
    // case too. "<GUILayout>" is 11 characters long, so just the start of the file is compared.
    EXPECT_EQ(Content(Load("gui/main.layout")).substr(0, 11), "<GUILayout>");
    EXPECT_TRUE(LogContains("Loading "));
    EXPECT_TRUE(LogContains("Gui/Main.layout") || LogContains("Gui\\Main.layout"));
}
} // namespace

namespace
{
// A whole-file read through the file system never holds more than its bound:
// on disk and in the archives alike, a larger file is refused with a warning,
// an empty one is read as empty and a missing one answers false silently.
TEST_F(FileSystemTest, WholeFilesAreReadUpToTheirBoundFromTheDiskAndTheArchives)
{
    // With a bound of 5, Five.txt fits exactly and Six.txt is one byte over, which shows that the
    // bound itself is still allowed.
    m_dir.WriteFile("Data/Five.txt", "12345");
    m_dir.WriteFile("Data/Six.txt", "123456");
    m_dir.WriteFile("Data/Empty.txt", "");
    WriteZip("Data/Pack.zip", {{"PackedFive.txt", "abcde"}, {"PackedSix.txt", "abcdef"}, {"PackedEmpty.txt", ""}});
    ASSERT_TRUE(Register("Pack.zip"));
    struct SCase
    {
        const char* szName;
        bool bRead;
        const char* szContents;
        const char* szWarning;
    };
    const SCase cases[] = {
        {"Five.txt", true, "12345", nullptr},
        {"Six.txt", false, "", "File Six.txt refused: it is larger than the 5 bytes allowed"},
        {"Empty.txt", true, "", nullptr},
        {"PackedFive.txt", true, "abcde", nullptr},
        {"PackedSix.txt", false, "", "File PackedSix.txt refused: it is larger than the 5 bytes allowed"},
        {"PackedEmpty.txt", false, "", nullptr}, // a zip's empty entry is not found
        {"Missing.txt", false, "", nullptr},
    };
    for (const SCase& c : cases)
    {
        ::Test::COutputCapture output;
        // Starts non-empty to show that the output string is replaced in every case: a refused or
        // missing file leaves it empty rather than with the old text.
        std::string strContents = "left over";
        EXPECT_EQ(m_fs.ReadWholeFile(CPath(c.szName), strContents, 5), c.bRead) << c.szName;
        EXPECT_EQ(strContents, c.szContents) << c.szName;
        // A null warning means that nothing at all may be reported, not merely that the text is
        // unknown.
        if (c.szWarning)
            EXPECT_TRUE(output.Contains(c.szWarning)) << c.szName;
        else
            EXPECT_TRUE(output.Messages().empty()) << c.szName;
    }
    std::string strContents;
    EXPECT_TRUE(m_fs.ReadWholeFile(CPath("Six.txt"), strContents)) << "the default bound is the text bound";
    EXPECT_EQ(strContents, "123456");
}
} // namespace
