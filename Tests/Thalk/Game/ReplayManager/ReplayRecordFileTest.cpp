/*
 * Checks how a replay file lays out texts and inventories: a text is a four-byte count followed by
 * its bytes, an inventory a block with no count in front. One test feeds hand-made bytes to
 * ReadString, another writes with CReplayRecordFile and reads back in the same order, since
 * nothing in the file tells which kind of value comes next. Variables are filled before a read, so
 * that a failed read can be seen to leave them alone.
 */
#include "Thalk/Game/ReplayManager/ReplayRecordFile.h"

#include "../GameActorsTestSupport.h"

#include "Sdk/File/FileDisk.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Thalk::CReplayRecordFile;

// Puts the low byte first, as the file does: Word(5) is the bytes 5, 0, 0, 0. The braces build the
// string from four characters, so zero bytes stay part of it.
std::string Word(std::uint32_t uiValue)
{
    return std::string{static_cast<char>(uiValue), static_cast<char>(uiValue >> 8), static_cast<char>(uiValue >> 16),
                       static_cast<char>(uiValue >> 24)};
}

// Gives null when the file does not open; CReplayRecordFile can be built on null, as the last test
// does.
std::unique_ptr<Sdk::CFileBase> Open(const std::filesystem::path& path, std::uint32_t uiMode,
                                     std::uint32_t uiBuffer = 4096)
{
    auto pFile = std::make_unique<Sdk::CFileDisk>();
    return pFile->Open(Sdk::CPath(path.string()), uiMode, uiBuffer) ? std::move(pFile) : nullptr;
}

// Replays come from anywhere: a text's count is checked against the bytes
// left and a cap before anything is allocated.
TEST(ReplayRecordFile, ATextIsReadOnlyWhenItsCountFitsTheFileAndTheCap)
{
    const std::uint32_t uiCap = CReplayRecordFile::MAX_STRING_BYTES;
    struct CCase
    {
        const char* m_szName;
        std::string m_strBytes;
        bool m_bRead;
        std::string m_strText;
        // Where a read leaves the file.
        std::int32_t m_iEnd;
    };
    const auto iCap = static_cast<std::int32_t>(uiCap);
    // Five bytes are consumed for "he\0lo" although the text stops at "he", so the end is 4 + 5 =
    // 9 there too. In the failing rows "kept" is the value set before the read, and the 0 is a
    // filler that is not compared.
    const CCase akCases[] = {
        {"empty", Word(0), true, "", 4},
        {"plain", Word(5) + "hello", true, "hello", 9},
        {"more behind", Word(5) + "hello" + Word(3), true, "hello", 9},
        {"ends at a zero byte", Word(5) + std::string("he\0lo", 5), true, "he", 9},
        {"the cap itself", Word(uiCap) + std::string(uiCap, 'a'), true, std::string(uiCap, 'a'), 4 + iCap},
        {"one byte short", Word(5) + "hell", false, "kept", 0},
        {"a huge count", Word(0xFFFFFFFFu) + "hello", false, "kept", 0},
        {"beyond the cap", Word(uiCap + 1) + std::string(uiCap + 1, 'a'), false, "kept", 0},
        {"no whole count", std::string("\x05\x00\x00", 3), false, "kept", 0},
    };
    const ::Test::CTempDir kDir;
    for (const CCase& kCase : akCases)
    {
        // Unbuffered, then buffered (where the kit's Tell is the stream's).
        for (const std::uint32_t uiBuffer : {0u, 4096u})
        {
            // The file object dies at the end of each pass, before the next one writes case.skv
            // again.
            CReplayRecordFile kFile(Open(kDir.WriteFile("case.skv", kCase.m_strBytes), Sdk::FILE_READ, uiBuffer));
            ASSERT_TRUE(kFile.IsOpen()) << kCase.m_szName;
            std::string strText = "kept";
            EXPECT_EQ(kFile.ReadString(strText), kCase.m_bRead) << kCase.m_szName << " " << uiBuffer;
            EXPECT_EQ(strText, kCase.m_strText) << kCase.m_szName << " " << uiBuffer;
            if (kCase.m_bRead && uiBuffer == 0)
            {
                EXPECT_EQ(kFile.Tell(), kCase.m_iEnd) << kCase.m_szName;
            }
        }
    }
}

TEST(ReplayRecordFile, TextsAndInventoriesComeBackAsWritten)
{
    const ::Test::CTempDir kDir;
    const std::filesystem::path path = kDir / "round.skv";
    Thalk::CReplayInventory kInventory;
    // Entry 5 becomes {105, -5, 5}: the three fields differ, so swapped fields would show, and the
    // negative quantity checks that the sign survives.
    for (std::size_t i = 0; i < kInventory.size(); ++i)
        kInventory[i] = {static_cast<std::int32_t>(100 + i), -static_cast<std::int32_t>(i),
                         static_cast<std::int32_t>(i)};
    {
        // The writer lives in this inner block, so it is destroyed before the bytes are looked at
        // below.
        CReplayRecordFile kFile(Open(path, Sdk::FILE_WRITE));
        ASSERT_TRUE(kFile.IsOpen());
        kFile.WriteString("Demo_Tokyo");
        kFile.WriteInventory(kInventory);
        kFile.WriteString("");
    }
    EXPECT_EQ(::Test::CTempDir::ReadFile(path).substr(0, 14), Word(10) + "Demo_Tokyo");
    // 14 is the first text (4 for the count, 10 for its letters), 72 the inventory, and 4 the
    // count of the empty text, which has no bytes behind it.
    EXPECT_EQ(::Test::CTempDir::ReadFile(path).size(), 14u + 72u + 4u);
    CReplayRecordFile kFile(Open(path, Sdk::FILE_READ));
    std::string strLevel;
    Thalk::CReplayInventory kRead;
    // Not empty beforehand, so reading the empty text must really clear it.
    std::string strEmpty = "x";
    EXPECT_TRUE(kFile.ReadString(strLevel));
    EXPECT_TRUE(kFile.ReadInventory(kRead));
    EXPECT_TRUE(kFile.ReadString(strEmpty));
    EXPECT_EQ(strLevel, "Demo_Tokyo");
    for (std::size_t i = 0; i < kRead.size(); ++i)
    {
        EXPECT_EQ(kRead[i].m_iItemId, kInventory[i].m_iItemId);
        EXPECT_EQ(kRead[i].m_iQuantity, kInventory[i].m_iQuantity);
        EXPECT_EQ(kRead[i].m_iSlot, kInventory[i].m_iSlot);
    }
    EXPECT_EQ(strEmpty, "");
    EXPECT_FALSE(kFile.ReadInventory(kRead)) << "the file has ended";
    EXPECT_EQ(kRead[5].m_iItemId, 105) << "a short inventory leaves the entries as they were";
}

TEST(ReplayRecordFile, WithoutAFileNothingIsDoneAndTellAsserts)
{
    // The switch is global, so the test turns it off again at its end.
    Sdk::SetAssertsEnabled(true);
    ::Test::CActorTestGame kGame;
    CReplayRecordFile kFile(nullptr);
    std::string strText = "kept";
    kFile.WriteString("lost");
    EXPECT_FALSE(kFile.ReadString(strText));
    EXPECT_EQ(strText, "kept");
    // The assert does not stop the test: Tell still returns 0 and leaves its message in the log
    // that kGame collects.
    EXPECT_EQ(kFile.Tell(), 0);
    EXPECT_TRUE(kGame.LogHas("Impossible, le fichier ne semble pas valide"));
    Sdk::SetAssertsEnabled(false);
}
} // namespace
