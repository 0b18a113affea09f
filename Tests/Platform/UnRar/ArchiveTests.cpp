/*
 * Checks CArchive on prepared archives: walking the headers, extracting in any order, reporting
 * damage and refusing other files. After Open, each entry takes a ReadHeader, then GetHeader or
 * ExtractCurrentFile on that entry, then SeekToNext; Seek and Tell let a test jump between entries
 * instead.
 */
#include "Platform/UnRar/Archive.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Platform::UnRar::CArchive;

const std::string DATA = SKARVEL_FILE_TEST_DATA;

// ReadHeader returns false at the end and on damage alike, so callers ask IsDamaged afterwards.
std::vector<Platform::UnRar::SBlockHeader> WalkHeaders(CArchive& archive)
{
    std::vector<Platform::UnRar::SBlockHeader> headers;
    while (archive.ReadHeader())
    {
        headers.push_back(archive.GetHeader());
        archive.SeekToNext();
    }
    return headers;
}

// Needs a successful ReadHeader first, because the buffer takes its size from the current header.
// The marker text makes a failed extraction show up in the caller's comparison.
std::string Extract(CArchive& archive)
{
    std::string strData(archive.GetHeader().uiUnpackedSize, '\0');
    if (!archive.ExtractCurrentFile(reinterpret_cast<std::uint8_t*>(strData.data()), strData.size()))
        return "<failed>";
    return strData;
}

TEST(UnRarArchiveTest, TheWalkGivesEveryFileHeaderInArchiveOrder)
{
    CArchive archive;
    ASSERT_TRUE(archive.Open(DATA + "/basic.rar"));
    const auto headers = WalkHeaders(archive);
    EXPECT_FALSE(archive.IsDamaged());
    ASSERT_EQ(headers.size(), 6u);
    // The last name differs from the third only in case, and both must be listed.
    const char* const names[] = {"Gui", "Gui\\Main.layout", "Config.xml", "Caf\x82.txt", "Empty.txt", "config.XML"};
    for (std::size_t i = 0; i < headers.size(); ++i)
    {
        // The separator may come back as either kind; the kit normalises it.
        std::string strName = headers[i].strFileName;
        for (char& c : strName)
            c = c == '/' ? '\\' : c;
        EXPECT_EQ(strName, names[i]);
        EXPECT_EQ(headers[i].ucType, Platform::UnRar::FILE_HEAD);
    }
    EXPECT_EQ(headers[0].usFlags & Platform::UnRar::LHD_DIRECTORY, Platform::UnRar::LHD_DIRECTORY);
    EXPECT_EQ(headers[2].uiUnpackedSize, 59u);
    EXPECT_EQ(headers[4].uiUnpackedSize, 0u);
}

TEST(UnRarArchiveTest, FilesAreExtractedInAnyOrder)
{
    CArchive archive;
    ASSERT_TRUE(archive.Open(DATA + "/basic.rar"));
    // Positions count entries from 0, so 3 is the fourth name of the walk above.
    archive.Seek(3);
    ASSERT_TRUE(archive.ReadHeader());
    EXPECT_EQ(Extract(archive), "caf\x82 au lait\n");
    // Taken before SeekToNext, so it still means the entry just extracted; seeking back to it
    // below gives the same header again.
    const std::size_t uiSaved = archive.Tell();
    archive.Seek(1);
    ASSERT_TRUE(archive.ReadHeader());
    EXPECT_EQ(Extract(archive).substr(0, 11), "<GUILayout>");
    // Moves from entry 1 to entry 2, Config.xml.
    archive.SeekToNext();
    ASSERT_TRUE(archive.ReadHeader());
    EXPECT_EQ(Extract(archive).substr(0, 8), "<Config>");
    archive.Seek(uiSaved);
    ASSERT_TRUE(archive.ReadHeader());
    EXPECT_EQ(archive.GetHeader().strFileName, "Caf\x82.txt");
}

TEST(UnRarArchiveTest, ATruncatedArchiveIsDamagedAfterItsLastWholeHeader)
{
    CArchive archive;
    ASSERT_TRUE(archive.Open(DATA + "/truncated.rar"));
    const auto headers = WalkHeaders(archive);
    EXPECT_TRUE(archive.IsDamaged());
    EXPECT_FALSE(archive.GetErrorText().empty());
    EXPECT_LE(headers.size(), 2u);
}

TEST(UnRarArchiveTest, FilesThatAreNotRarArchivesDoNotOpen)
{
    ::Test::CTempDir dir;
    const auto notRar = dir.WriteFile("fake.rar", "this is plain text, long enough to be probed by every reader");
    const auto zip = DATA + "/basic.zip";
    for (const std::string& strPath : {notRar.string(), zip, (dir / "missing.rar").string()})
    {
        SCOPED_TRACE(strPath);
        CArchive archive;
        EXPECT_FALSE(archive.Open(strPath));
        EXPECT_FALSE(archive.IsOpened());
        // Reading after a failed Open must simply report false.
        EXPECT_FALSE(archive.ReadHeader());
    }
}
} // namespace
