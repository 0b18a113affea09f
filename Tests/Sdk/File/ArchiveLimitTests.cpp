#include "FileTestSupport.h"

#include "Sdk/File/Big/Rar.h"
#include "Sdk/File/Big/Zip.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using FileTest::Content;
using Sdk::CBigRar;
using Sdk::CBigZip;
using Sdk::CPath;

bool HasTool(const char* szTool)
{
    return std::system((std::string("command -v ") + szTool + " > /dev/null 2>&1").c_str()) == 0;
}

// What a command prints on its standard output; false when it fails.
bool Capture(const std::string& strCommand, std::string& strOut)
{
    strOut.clear();
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe)
        return false;
    char acBuffer[65536];
    std::size_t uiRead = 0;
    while ((uiRead = std::fread(acBuffer, 1, sizeof(acBuffer), pPipe)) > 0)
        strOut.append(acBuffer, uiRead);
    return pclose(pPipe) == 0;
}

std::string Quote(const std::string& strText)
{
    return "'" + strText + "'";
}

// Made by the real zip tool: every entry the real unzip reads back is served
// byte for byte, folders are no files, a damaged entry answers null and the
// others still serve.
TEST(RealZipFiles, EveryEntryTheToolReadsBackIsServedByteForByte)
{
    if (!HasTool("zip") || !HasTool("unzip"))
        GTEST_SKIP() << "zip and unzip are not installed (scripts/setup installs them)";
    ::Test::CTempDir dir;
    std::mt19937 kRandom(9);
    std::string strNoise(1 << 20, '\0');
    for (char& c : strNoise)
        c = static_cast<char>(kRandom());
    std::string strText;
    for (int i = 0; i < 20000; ++i)
        strText += "<Entry Index=\"" + std::to_string(i) + "\"/>\r\n";
    dir.WriteFile("src/Text.xml", strText);
    dir.WriteFile("src/Noise.bin", strNoise);
    dir.WriteFile("src/Empty.txt", "");
    dir.WriteFile("src/Gui/Deep/Leaf.txt", "leaf\n");
    dir.WriteFile("src/Stored.txt", "stored as it is\n");
    const std::string strZip = (dir / "real.zip").string();
    const std::string strSrc = (dir / "src").string();
    ASSERT_EQ(std::system(("cd " + Quote(strSrc) + " && zip -q -r " + Quote(strZip) +
                           " Text.xml Noise.bin Empty.txt Gui && zip -q -0 " + Quote(strZip) + " Stored.txt")
                              .c_str()),
              0);

    std::string strList;
    ASSERT_TRUE(Capture("unzip -Z1 " + Quote(strZip), strList));
    std::istringstream kList(strList);
    CBigZip zip(nullptr);
    ASSERT_TRUE(zip.Load(CPath(strZip), nullptr));
    int iFiles = 0;
    for (std::string strName; std::getline(kList, strName);)
    {
        std::string strByTool;
        ASSERT_TRUE(Capture("unzip -p " + Quote(strZip) + " " + Quote(strName), strByTool)) << strName;
        if (strName.back() == '/' || strByTool.empty())
        {
            // Folders, and empty files, are never served as files.
            EXPECT_EQ(zip.Open(CPath(strName)), nullptr) << strName;
            continue;
        }
        EXPECT_EQ(Content(zip.Open(CPath(strName))), strByTool) << strName;
        ++iFiles;
    }
    EXPECT_EQ(iFiles, 4);

    // One byte of the noise entry's data flipped: the tool and the archive both
    // refuse that entry.
    std::string strBytes = ::Test::CTempDir::ReadFile(strZip);
    const std::size_t uiAt = strBytes.find(strNoise.substr(4096, 64));
    ASSERT_NE(uiAt, std::string::npos);
    strBytes[uiAt + 10] = static_cast<char>(strBytes[uiAt + 10] ^ 0x40);
    const std::string strDamaged = dir.WriteFile("damaged.zip", strBytes).string();
    std::string strIgnored;
    EXPECT_FALSE(Capture("unzip -p " + Quote(strDamaged) + " Noise.bin 2>/dev/null", strIgnored));
    ::Test::COutputCapture output;
    CBigZip damaged(nullptr);
    ASSERT_TRUE(damaged.Load(CPath(strDamaged), nullptr));
    EXPECT_EQ(damaged.Open(CPath("Noise.bin")), nullptr);
    EXPECT_EQ(Content(damaged.Open(CPath("Text.xml"))), strText);
    EXPECT_EQ(Content(damaged.Open(CPath("Gui/Deep/Leaf.txt"))), "leaf\n");
}

// A small archive that inflates far past the limit, and a header that lies
// about an entry's size, are refused before anything is allocated for them.
TEST(ArchiveLimits, OversizedAndImplausibleEntriesAreRefused)
{
    ::Test::CTempDir dir;
    const std::string strZip = (dir / "bomb.zip").string();
    FileTest::WriteZip(strZip, {{"Zeros.bin", std::string(3 << 20, '\0')}, {"Small.txt", "small"}});
    ::Test::COutputCapture output;
    CBigZip zip(nullptr);
    zip.SetMaxEntrySize(1 << 20);
    ASSERT_TRUE(zip.Load(CPath(strZip), nullptr));
    EXPECT_EQ(zip.Open(CPath("Zeros.bin")), nullptr);
    EXPECT_TRUE(output.Contains("Zeros.bin refused"));
    EXPECT_EQ(Content(zip.Open(CPath("Small.txt"))), "small");

    // The central directory claims 200 MB for an entry of five bytes.
    std::string strBytes = ::Test::CTempDir::ReadFile(strZip);
    const std::size_t uiDirectory = strBytes.rfind("PK\x01\x02");
    ASSERT_NE(uiDirectory, std::string::npos);
    const std::uint32_t uiClaim = 200u << 20;
    for (int i = 0; i < 4; ++i)
        strBytes[uiDirectory + 24 + i] = static_cast<char>((uiClaim >> (8 * i)) & 0xFF);
    const std::string strLying = dir.WriteFile("lying.zip", strBytes).string();
    CBigZip lying(nullptr);
    ASSERT_TRUE(lying.Load(CPath(strLying), nullptr));
    EXPECT_EQ(lying.Open(CPath("Small.txt")), nullptr);
    EXPECT_TRUE(output.Contains("Small.txt is damaged"));

    // The file system hands its setting to the archives it opens.
    Sdk::CFileSystem fileSystem;
    fileSystem.Init();
    fileSystem.GetConfig()->SetMaxArchiveEntrySize(1 << 20);
    ASSERT_TRUE(fileSystem.AddArchive(CPath(strZip)));
    EXPECT_EQ(fileSystem.LoadFile(CPath((dir / "Zeros.bin").string()), Sdk::FILE_READ, 0), nullptr);
    EXPECT_EQ(Content(fileSystem.LoadFile(CPath((dir / "Small.txt").string()), Sdk::FILE_READ, 0)), "small");
    fileSystem.Release();
}

// RAR 5 archives (the committed fixtures, written byte by byte) are read like
// RAR 4 ones: names leading outside are refused, folders are no files, and
// an entry whose checksum fails answers null while the others serve.
TEST(ArchiveLimits, Rar5ArchivesAreServedAndTheirFoldersAreNoFiles)
{
    ::Test::COutputCapture output;
    CBigRar rar(nullptr);
    ASSERT_TRUE(rar.Load(CPath(FileTest::DATA + "/basic5.rar"), nullptr));
    EXPECT_EQ(Content(rar.Open(CPath("gui\\main.layout"))).substr(0, 13), "<GUILayout>\r\n");
    EXPECT_EQ(Content(rar.Open(CPath("Config.xml"))).substr(0, 10), "<Config>\r\n");
    EXPECT_EQ(Content(rar.Open(CPath("Sub/Deep/Leaf.txt"))), "leaf\n");
    // RAR 5 names are UTF-8: "é" is found in either of the kit's codes.
    EXPECT_EQ(Content(rar.Open(CPath("caf\xE9.txt"))), "caf\x82 au lait\n");
    EXPECT_EQ(Content(rar.Open(CPath("CAF\x82.TXT"))), "caf\x82 au lait\n");
    const auto pEmpty = rar.Open(CPath("Empty.txt"));
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetDataSize(), 0u);
    EXPECT_EQ(rar.Open(CPath("Gui")), nullptr);
    EXPECT_EQ(rar.Open(CPath("../Evil.txt")), nullptr);
    EXPECT_TRUE(output.Contains("Evil.txt\" refused"));

    CBigRar small(nullptr);
    small.SetMaxEntrySize(16);
    ASSERT_TRUE(small.Load(CPath(FileTest::DATA + "/basic5.rar"), nullptr));
    EXPECT_EQ(small.Open(CPath("Config.xml")), nullptr);
    EXPECT_EQ(Content(small.Open(CPath("Sub/Deep/Leaf.txt"))), "leaf\n");

    CBigRar damaged(nullptr);
    ASSERT_TRUE(damaged.Load(CPath(FileTest::DATA + "/damaged5.rar"), nullptr));
    EXPECT_EQ(damaged.Open(CPath("Config.xml")), nullptr);
    EXPECT_EQ(Content(damaged.Open(CPath("Sub/Deep/Leaf.txt"))), "leaf\n");

    // Also the folder entry of a RAR 4 archive, and a flipped byte in one of
    // its stored entries.
    CBigRar rar4(nullptr);
    ASSERT_TRUE(rar4.Load(CPath(FileTest::DATA + "/basic.rar"), nullptr));
    EXPECT_EQ(rar4.Open(CPath("Gui")), nullptr);
    std::string strBytes = ::Test::CTempDir::ReadFile(FileTest::DATA + "/basic.rar");
    const std::size_t uiAt = strBytes.find("<Config>");
    ASSERT_NE(uiAt, std::string::npos);
    strBytes[uiAt + 3] = 'X';
    ::Test::CTempDir dir;
    CBigRar damaged4(nullptr);
    ASSERT_TRUE(damaged4.Load(CPath(dir.WriteFile("damaged4.rar", strBytes).string()), nullptr));
    EXPECT_EQ(damaged4.Open(CPath("Config.xml")), nullptr);
    EXPECT_EQ(Content(damaged4.Open(CPath("Empty.txt"))), "");
    EXPECT_EQ(Content(damaged4.Open(CPath("Caf\x82.txt"))), "caf\x82 au lait\n");
}
} // namespace

// RAR 5 hard links and file copies store no bytes of their own: they serve
// the bytes of the entry they name, whatever its letter case. A link to a
// missing entry or to another link, and a symbolic link, answer null with a
// warning, never an empty file.
TEST(ArchiveLimits, Rar5LinksServeTheEntryTheyNameOrNothing)
{
    const std::string strConfig = Content(
        []
        {
            CBigRar rar(nullptr);
            rar.Load(CPath(FileTest::DATA + "/basic5.rar"), nullptr);
            return rar.Open(CPath("Config.xml"));
        }());
    ASSERT_FALSE(strConfig.empty());
    ::Test::COutputCapture output;
    CBigRar rar(nullptr);
    ASSERT_TRUE(rar.Load(CPath(FileTest::DATA + "/links5.rar"), nullptr));
    const std::pair<const char*, const char*> cases[] = {
        {"Config.xml", nullptr},
        {"Linked.xml", nullptr},
        {"Copied.xml", nullptr},
        {"Sub/Nowhere.xml", "names an entry the archive does not hold"},
        {"Chained.xml", "names another link"},
        {"Symbolic.xml", "is a symbolic link"},
    };
    for (const auto& [szName, szRefusal] : cases)
    {
        SCOPED_TRACE(szName);
        output.Clear();
        const std::unique_ptr<Sdk::CFileBase> pFile = rar.Open(CPath(szName));
        if (szRefusal == nullptr)
        {
            EXPECT_EQ(Content(pFile), strConfig);
            continue;
        }
        EXPECT_EQ(pFile, nullptr);
        EXPECT_TRUE(output.Contains(std::string(szName) + " is not served, it " + szRefusal))
            << ::testing::PrintToString(output.Texts());
    }
}

// Each entry below the entry bound, together far above what one archive may
// serve: entries are served until the total of this load is reached, then
// refused with a warning; a new load starts afresh. The file system hands
// both bounds to the zip and RAR archives it opens.
TEST(ArchiveLimits, OneLoadOfAnArchiveServesAtMostItsTotalBound)
{
    ::Test::CTempDir dir;
    const std::string strZeros(300 << 10, '\0');
    const std::string strZip = (dir / "Bomb.zip").string();
    FileTest::WriteZip(strZip, {{"A.bin", strZeros}, {"B.bin", strZeros}, {"C.bin", strZeros}, {"D.bin", strZeros}});
    ::Test::COutputCapture output;
    CBigZip zip(nullptr);
    zip.SetMaxTotalSize(700 << 10);
    ASSERT_TRUE(zip.Load(CPath(strZip), nullptr));
    EXPECT_EQ(Content(zip.Open(CPath("A.bin"))), strZeros);
    EXPECT_EQ(Content(zip.Open(CPath("A.bin"))), strZeros) << "the same entry twice counts twice";
    EXPECT_EQ(zip.Open(CPath("B.bin")), nullptr);
    EXPECT_TRUE(output.Contains("B.bin refused, the archive has served 614400 of the 716800 bytes"))
        << ::testing::PrintToString(output.Texts());
    ASSERT_TRUE(zip.Load(CPath(strZip), nullptr));
    EXPECT_EQ(Content(zip.Open(CPath("C.bin"))), strZeros);

    Sdk::CFileSystem fileSystem;
    fileSystem.Init();
    fileSystem.GetConfig()->SetMaxArchiveTotalSize(12);
    ASSERT_TRUE(fileSystem.AddArchive(CPath(strZip)));
    ASSERT_TRUE(fileSystem.AddArchive(CPath(FileTest::DATA + "/basic5.rar")));
    EXPECT_EQ(fileSystem.LoadFile(CPath((dir / "D.bin").string()), Sdk::FILE_READ, 0), nullptr);
    const std::string strLeaf = FileTest::DATA + "/Sub/Deep/Leaf.txt";
    EXPECT_EQ(Content(fileSystem.LoadFile(CPath(strLeaf), Sdk::FILE_READ, 0)), "leaf\n");
    EXPECT_EQ(Content(fileSystem.LoadFile(CPath(strLeaf), Sdk::FILE_READ, 0)), "leaf\n");
    EXPECT_EQ(fileSystem.LoadFile(CPath(strLeaf), Sdk::FILE_READ, 0), nullptr) << "5 + 5 + 5 of 12 bytes";
    fileSystem.Release();
}
