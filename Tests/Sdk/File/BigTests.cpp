/*
 * Checks the zip and rar archive readers from key making up to damaged input. The first tests call
 * the static name rules directly, then a parameterised fixture puts both readers through the same
 * cases, and the last tests cover what differs between the formats. The usual path is to construct
 * a reader, Load it from a path, Open entries by name and compare their text through Content,
 * where "<null>" stands for no file. A test that expects warnings or asserts sets up its capture
 * object before the call that raises them.
 */
#include "FileTestSupport.h"

#include "Sdk/File/Big/Rar.h"
#include "Sdk/File/Big/Zip.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using FileTest::Content;
using Sdk::CBig;
using Sdk::CBigRar;
using Sdk::CBigZip;
using Sdk::CFileBase;
using Sdk::CPath;

// Thirteen characters, eleven of tag and two of line end, which is why the comparison below cuts
// the content with substr(0, 13).
const char* const LAYOUT_START = "<GUILayout>\r\n";

TEST(BigTest, EntryKeysIgnoreCaseSeparatorsAndTheCodeOfEAcute)
{
    // A key is the name in upper case with backslashes, so two spellings meet in one string and
    // lookups can compare keys exactly.
    EXPECT_EQ(CBig::MakeEntryKey("Gui/Main.layout"), "GUI\\MAIN.LAYOUT");
    EXPECT_EQ(CBig::MakeEntryKey("gui\\main.LAYOUT"), "GUI\\MAIN.LAYOUT");
    // E acute is 0xE9 in Latin-1 and 0x82 in the OEM code pages 437 and 850. Both end as 0x82 in
    // the key, and upper-casing leaves that byte alone.
    EXPECT_EQ(CBig::MakeEntryKey("Caf\xE9.txt"), "CAF\x82.TXT");
    EXPECT_EQ(CBig::MakeEntryKey("Caf\x82.txt"), "CAF\x82.TXT");
}

TEST(BigTest, NamesThatLeadOutOfTheArchiveFolderAreUnsafe)
{
    // A ".." segment is refused wherever it stands, even in "a/..", which would end in the archive
    // folder itself. A colon is refused in later segments too, as "Gui/C:x" shows, and so is the
    // empty name.
    for (const char* szName : {"../Evil.txt", "..\\Evil.txt", "Gui/../../Evil.txt", "a/..", "/Rooted.txt",
                               "\\Rooted.txt", "C:/Drive.txt", "C:Drive.txt", "Gui/C:x", ""})
    {
        EXPECT_FALSE(CBig::IsSafeEntryName(szName)) << szName;
    }
    // Two dots count against a name only when they are a whole segment: "a..b", "..." and "..x"
    // are ordinary names. A trailing separator and a leading "./" are allowed as well.
    for (const char* szName : {"Gui/Main.layout", "a..b/c", "...", "Dir/", "./x.txt", "..x"})
        EXPECT_TRUE(CBig::IsSafeEntryName(szName)) << szName;
}

// The same rules hold for both kinds of archive, read from the committed fixtures.
class ArchiveFixtureTest : public testing::TestWithParam<const char*>
{
protected:
    // Gives a fresh reader that has nothing loaded. Any parameter but "zip" ends in the rar
    // reader, so a further kind needs its own branch here.
    std::unique_ptr<CBig> Make() const
    {
        if (std::string(GetParam()) == "zip")
            return std::make_unique<CBigZip>(nullptr);
        return std::make_unique<CBigRar>(nullptr);
    }
    // The parameter doubles as the file extension: "basic" becomes basic.zip in one run and
    // basic.rar in the other, so a new fixture must be added in both formats.
    std::string Fixture(const std::string& strName) const { return FileTest::DATA + "/" + strName + "." + GetParam(); }
};

TEST_P(ArchiveFixtureTest, EntriesAreFoundWhateverTheCaseAndSeparator)
{
    auto pBig = Make();
    ::Test::CCaptureLog log(false);
    ASSERT_TRUE(pBig->Load(CPath(Fixture("basic")), &log.m_log));
    EXPECT_TRUE(pBig->IsLoaded());
    // With a log passed in, loading reports the archive's path and also the names of its entries.
    EXPECT_TRUE(FileTest::AnyContains(log.m_output.Texts(), "Loading " + Fixture("basic")));
    EXPECT_TRUE(FileTest::AnyContains(log.m_output.Texts(), "Config.xml"));
    for (const char* szName : {"gui/main.layout", "GUI\\MAIN.LAYOUT", "Gui/Main.layout"})
        EXPECT_EQ(Content(pBig->Open(CPath(szName))).substr(0, 13), LAYOUT_START) << szName;
    EXPECT_EQ(Content(pBig->Open(CPath("Missing.txt"))), "<null>");
    // Archive entries are raw bytes: line ends stay as stored.
    EXPECT_EQ(Content(pBig->Open(CPath("config.xml"))).substr(0, 10), "<Config>\r\n");
}

// An opened file must hold its data independently of the archive, so it is read only after the
// archive has been unloaded and destroyed.
TEST_P(ArchiveFixtureTest, FilesOutliveTheirArchive)
{
    auto pBig = Make();
    ASSERT_TRUE(pBig->Load(CPath(Fixture("basic")), nullptr));
    auto pFile = pBig->Open(CPath("Config.xml"));
    ASSERT_NE(pFile, nullptr);
    EXPECT_TRUE(pBig->Unload());
    EXPECT_FALSE(pBig->IsLoaded());
    // A second Unload has nothing to release and says so with false.
    EXPECT_FALSE(pBig->Unload());
    EXPECT_EQ(pBig->Open(CPath("Config.xml")), nullptr);
    pBig.reset();
    EXPECT_EQ(Content(pFile).substr(0, 8), "<Config>");
}

TEST_P(ArchiveFixtureTest, NamesLeadingOutOfTheFolderAreRefusedWithAWarning)
{
    ::Test::COutputCapture output;
    auto pBig = Make();
    ASSERT_TRUE(pBig->Load(CPath(Fixture("traversal")), nullptr));
    // Unsafe entries do not spoil the archive: it loads, and its harmless entry is served as
    // usual.
    EXPECT_EQ(Content(pBig->Open(CPath("Inside.txt"))), "inside\n");
    // The list also asks for the bare "Rooted.txt" and "Drive.txt", so an entry may not slip in
    // under a name from which the root or drive was stripped.
    for (const char* szName :
         {"../Evil.txt", "..\\Evil.txt", "Gui/../../Evil2.txt", "../Evil2.txt", "/Rooted.txt", "\\Rooted.txt",
          "Rooted.txt", "C:/Drive.txt", "C:\\Drive.txt", "Drive.txt", "../Evil3.txt"})
    {
        EXPECT_EQ(pBig->Open(CPath(szName)), nullptr) << szName;
    }
    ASSERT_FALSE(output.Messages().empty());
    EXPECT_EQ(output.Messages().front().iLevel, Sdk::OUTPUT_WARNING);
    EXPECT_TRUE(output.Contains("Evil.txt\" refused"));
    EXPECT_TRUE(output.Contains("Drive.txt\" refused"));
}

TEST_P(ArchiveFixtureTest, AMissingArchiveFailsSilently)
{
    ::Test::COutputCapture output;
    auto pBig = Make();
    // An absent file is no fault worth a message, unlike a file that exists but cannot be read as
    // an archive, which the next test covers.
    EXPECT_FALSE(pBig->Load(CPath(Fixture("missing")), nullptr));
    EXPECT_FALSE(pBig->IsLoaded());
    EXPECT_TRUE(output.Messages().empty());
}

TEST_P(ArchiveFixtureTest, AFileThatIsNoArchiveFailsWithAWarning)
{
    ::Test::CTempDir dir;
    // The file has the right extension but 300 bytes of "x" as content, so the reader has to judge
    // by the bytes.
    const std::string strPath = dir.WriteFile(std::string("fake.") + GetParam(), std::string(300, 'x')).string();
    ::Test::COutputCapture output;
    auto pBig = Make();
    EXPECT_FALSE(pBig->Load(CPath(strPath), nullptr));
    EXPECT_FALSE(pBig->IsLoaded());
    EXPECT_TRUE(output.Contains("fake." + std::string(GetParam()) + " cannot be read"));
}

// Every cut of a good archive either fails to load or serves whole entries:
// never a crash, never part of an entry.
TEST_P(ArchiveFixtureTest, ATruncatedArchiveNeverServesPartOfAnEntry)
{
    const std::string strWhole = ::Test::CTempDir::ReadFile(Fixture("basic"));
    auto pWhole = Make();
    ASSERT_TRUE(pWhole->Load(CPath(Fixture("basic")), nullptr));
    // The expected texts come from the whole archive of the same kind, because the kinds differ
    // over empty entries: zip gives no file, rar a file of size zero.
    const char* const names[] = {"Gui/Main.layout", "Config.xml", "Empty.txt"};
    std::vector<std::string> expected;
    for (const char* szName : names)
        expected.push_back(Content(pWhole->Open(CPath(szName))));

    ::Test::CTempDir dir;
    ::Test::COutputCapture output; // the warnings of the damaged archives
    // The cut runs from 0 to one less than the full size, so the file written lacks at least its
    // last byte.
    for (std::size_t uiCut = 0; uiCut < strWhole.size(); ++uiCut)
    {
        const std::string strPath = dir.WriteFile("cut" + std::to_string(uiCut), strWhole.substr(0, uiCut)).string();
        auto pBig = Make();
        // Refusing a damaged archive is a right answer; the entries matter only if the load
        // succeeds.
        if (!pBig->Load(CPath(strPath), nullptr))
            continue;
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            const std::string strContent = Content(pBig->Open(CPath(names[i])));
            EXPECT_TRUE(strContent == "<null>" || strContent == expected[i]) << "cut " << uiCut << " " << names[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArchiveFixtureTest, testing::Values("zip", "rar"));

TEST(BigZipTest, ACorruptCentralDirectoryFailsTheLoadWithAWarning)
{
    ::Test::COutputCapture output;
    CBigZip zip(nullptr);
    EXPECT_FALSE(zip.Load(CPath(FileTest::DATA + "/corruptdir.zip"), nullptr));
    EXPECT_FALSE(zip.IsLoaded());
    EXPECT_TRUE(output.Contains("corruptdir.zip cannot be read"));
}

TEST(BigZipTest, TheNameOfEAcuteMatchesInEitherCode)
{
    ::Test::CTempDir dir;
    const std::string strPath = (dir / "names.zip").string();
    FileTest::WriteZip(strPath, {{"Caf\x82.txt", "oem"}, {"Th\xE9.txt", "latin"}});
    CBigZip zip(nullptr);
    ASSERT_TRUE(zip.Load(CPath(strPath), nullptr));
    // Stored with 0x82 and asked for with 0xE9, the name still matches, as both sides become
    // CAF\x82.TXT. The "Th" entry below is stored the other way round.
    EXPECT_EQ(Content(zip.Open(CPath("caf\xE9.txt"))), "oem");
    EXPECT_EQ(Content(zip.Open(CPath("caf\x82.txt"))), "oem");
    EXPECT_EQ(Content(zip.Open(CPath("TH\xE9.TXT"))), "latin");
    EXPECT_EQ(Content(zip.Open(CPath("th\x82.txt"))), "latin");
}

TEST(BigZipTest, EntriesAreReachedByStepping)
{
    ::Test::CTempDir dir;
    const std::string strPath = (dir / "steps.zip").string();
    std::vector<std::pair<std::string, std::string>> entries;
    // The entries are written as e0 to e7 in order, so the number in a name is also its index in
    // the archive.
    for (int i = 0; i < 8; ++i)
        entries.emplace_back("e" + std::to_string(i), "entry " + std::to_string(i));
    FileTest::WriteZip(strPath, entries);
    CBigZip zip(nullptr);
    ASSERT_TRUE(zip.Load(CPath(strPath), nullptr));
    EXPECT_EQ(zip.GetCurrentIndex(), 0);
    // The order makes the reader jump ahead, go back, step by one, stay where it is and return to
    // the start. After each Open the current index is that of the entry just read.
    for (int i : {5, 2, 3, 3, 7, 0})
    {
        EXPECT_EQ(Content(zip.Open(CPath("e" + std::to_string(i)))), "entry " + std::to_string(i));
        EXPECT_EQ(zip.GetCurrentIndex(), i);
    }
}

TEST(BigZipTest, EmptyEntriesAndOverlongNamesAreNotFound)
{
    ::Test::CTempDir dir;
    const std::string strPath = (dir / "odd.zip").string();
    const std::string strLong(1100, 'n');
    // The overlong name stands between two others, so finding After.txt shows that skipping it
    // does not end the scan.
    FileTest::WriteZip(strPath, {{"Empty.txt", ""}, {strLong, "long"}, {"After.txt", "after"}});
    ::Test::COutputCapture output;
    CBigZip zip(nullptr);
    ASSERT_TRUE(zip.Load(CPath(strPath), nullptr));
    EXPECT_EQ(zip.Open(CPath("Empty.txt")), nullptr);
    EXPECT_EQ(zip.Open(CPath(strLong)), nullptr);
    // A name cut to 1023 characters must not be found either: the entry is left out, not filed
    // under a shortened name.
    EXPECT_EQ(zip.Open(CPath(strLong.substr(0, 1023))), nullptr);
    EXPECT_EQ(Content(zip.Open(CPath("After.txt"))), "after");
    EXPECT_TRUE(output.Contains("entry name too long"));
}

TEST(BigZipTest, LoadOtherIsNotProvided)
{
    ::Test::CAssertCapture asserts;
    CBigZip zip(nullptr);
    // The zip reader both asserts and returns false. For rar just the result is checked.
    EXPECT_FALSE(zip.LoadOther(CPath("x.zip")));
    EXPECT_TRUE(asserts.CountMessage("INCOMPLETE ZIP LOAD FUNCTION") > 0);
    CBigRar rar(nullptr);
    EXPECT_FALSE(rar.LoadOther(CPath("x.rar")));
}

TEST(BigRarTest, OemNamesAreMatchedAndTheFirstOfTwoEqualKeysStays)
{
    CBigRar rar(nullptr);
    ASSERT_TRUE(rar.Load(CPath(FileTest::DATA + "/basic.rar"), nullptr));
    // Names are matched across the two codes, but content is not converted: the 0x82 in the text
    // comes out as stored.
    EXPECT_EQ(Content(rar.Open(CPath("caf\xE9.txt"))), "caf\x82 au lait\n");
    EXPECT_EQ(Content(rar.Open(CPath("CAF\x82.TXT"))), "caf\x82 au lait\n");
    EXPECT_EQ(Content(rar.Open(CPath("CONFIG.XML"))).substr(0, 8), "<Config>");
    // A stored empty file comes out as an empty file.
    auto pEmpty = rar.Open(CPath("Empty.txt"));
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetDataSize(), 0u);
    EXPECT_FALSE(rar.Load(CPath(FileTest::DATA + "/basic.rar"), nullptr)); // already loaded
}

TEST(BigRarTest, ATruncatedArchiveFailsTheLoadWithAWarning)
{
    ::Test::COutputCapture output;
    CBigRar rar(nullptr);
    EXPECT_FALSE(rar.Load(CPath(FileTest::DATA + "/truncated.rar"), nullptr));
    EXPECT_FALSE(rar.IsLoaded());
    // After a failed load no entries remain to be found, whatever was read before the archive
    // broke off.
    EXPECT_EQ(rar.Open(CPath("Gui")), nullptr);
    EXPECT_TRUE(output.Contains("truncated.rar cannot be read"));
}
} // namespace
