/*
 * Checks the disk file and the memory file, which share the CFileBase interface, in reading,
 * writing, seeking and line reading. The last argument of CFileDisk::Open sets the buffering, and
 * much of the expected behaviour hangs on it: zero means none, a small number means refills, and
 * WHOLE_FILE brings in the complete file when reading. With a buffer, Tell on a disk file gives
 * the place of the stream, which runs ahead of what the caller has read. The line tests at the end
 * run over several buffer sizes and a memory file, and expect the same results from each.
 */
#include "FileTestSupport.h"

#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileMemory.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Sdk::CFileBase;
using Sdk::CFileDisk;
using Sdk::CFileMemory;
using Sdk::CPath;

// Far larger than the files read here. The buffer shrinks to fit: a file of ten bytes gets a
// capacity of 10.
const std::uint32_t WHOLE_FILE = 0x7FFFFFFF;
// A line-read parameter that stands for a memory file instead of a buffer size.
const std::uint32_t MEMORY_FILE = 0xFFFFFFFF;

// Makes text that shows its own offsets: the byte at offset n is the digit n % 10, so byte 26 is
// '6'. A lost, doubled or misplaced byte therefore shows up in a comparison.
std::string Digits(std::size_t uiCount)
{
    std::string strText;
    for (std::size_t i = 0; i < uiCount; ++i)
        strText += static_cast<char>('0' + i % 10);
    return strText;
}

// Collects the rest of a file from its current position and takes a short read as the end. If the
// length is a multiple of the chunk, one more read that returns 0 ends the loop: 100 bytes in
// chunks of 2 take 51 reads. The chunk must not be 0, as no count is smaller than that and the
// loop would not end.
std::string ReadAll(CFileBase& file, std::uint32_t uiChunk)
{
    std::string strResult;
    std::vector<std::uint8_t> chunk(uiChunk);
    for (;;)
    {
        // Set anew for each call, so that each chunk lands at the start of the vector, from where
        // it is appended.
        std::uint8_t* pDestination = chunk.data();
        const std::uint32_t uiRead = file.Read(pDestination, uiChunk);
        strResult.append(reinterpret_cast<const char*>(chunk.data()), uiRead);
        if (uiRead < uiChunk)
            return strResult;
    }
}

// Builds a memory file over a copy of the text. The buffer comes from malloc and is not freed
// here: the file takes it over, since SetUserBuffer is not called on it.
std::unique_ptr<CFileMemory> MakeMemoryFile(const std::string& strContent)
{
    // The extra byte keeps the request above zero for empty content, where malloc may return null.
    // It is not counted in the size passed to the file.
    auto* pBuffer = static_cast<std::uint8_t*>(std::malloc(strContent.size() + 1));
    std::memcpy(pBuffer, strContent.data(), strContent.size());
    return std::make_unique<CFileMemory>(pBuffer, static_cast<std::uint32_t>(strContent.size()));
}

TEST(FileDiskTest, AWholeFileBufferHoldsTheFileFollowedByAZeroByte)
{
    ::Test::CTempDir dir;
    const std::string strPath = dir.WriteFile("ten.bin", "0123456789").string();
    CFileDisk file;
    ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_READ, WHOLE_FILE));
    EXPECT_EQ(file.GetBufferCapacity(), 10u);
    EXPECT_EQ(file.GetDataSize(), 10u);
    ASSERT_NE(file.GetBuffer(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuffer()), 10), "0123456789");
    // Index 10 lies behind the ten data bytes, so the allocation is one byte larger than the
    // reported capacity. This lets the buffer be read as a C string.
    EXPECT_EQ(file.GetBuffer()[10], 0);

    std::uint8_t bytes[4] = {};
    std::uint8_t* pDestination = bytes;
    // Filling the buffer has not moved the reader: the first read starts at byte 0.
    ASSERT_EQ(file.Read(pDestination, 4), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "0123");
}

TEST(FileDiskTest, ABufferSizeOfZeroReadsStraightFromTheStream)
{
    ::Test::CTempDir dir;
    const std::string strPath = dir.WriteFile("f.bin", Digits(25)).string();
    CFileDisk file;
    ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_READ, 0));
    EXPECT_TRUE(file.IsUnbuffered());
    // The data size counts what is in the buffer, so without one it is 0 although the file has 25
    // bytes.
    EXPECT_EQ(file.GetDataSize(), 0u);
    std::uint8_t bytes[3];
    std::uint8_t* pDestination = bytes;
    ASSERT_EQ(file.Read(pDestination, 3), 3u);
    // Without a buffer nothing is read ahead, and Tell gives the reader's true place.
    EXPECT_EQ(file.Tell(), 3);
    EXPECT_EQ(ReadAll(file, 4), Digits(25).substr(3));
}

// Every chunk size against every buffer size: the bytes come out in order
// however reads straddle the buffer's refills.
TEST(FileDiskTest, BufferedReadsAcrossRefillsGiveTheFileInOrder)
{
    ::Test::CTempDir dir;
    const std::string strContent = Digits(100);
    const std::string strPath = dir.WriteFile("f.bin", strContent).string();
    // The sizes include the edges for 100 bytes: 99 leaves a single byte for the second fill, and
    // 100 fits exactly.
    for (std::uint32_t uiBuffer : {0u, 1u, 3u, 7u, 10u, 99u, 100u, WHOLE_FILE})
    {
        // With a buffer of 7 and chunks of 6, the second read takes the one byte left over and
        // five more after a refill. A chunk of 150 asks for more than the file has.
        for (std::uint32_t uiChunk : {1u, 2u, 6u, 7u, 8u, 33u, 150u})
        {
            SCOPED_TRACE("buffer " + std::to_string(uiBuffer) + " chunk " + std::to_string(uiChunk));
            CFileDisk file;
            ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_READ, uiBuffer));
            EXPECT_EQ(ReadAll(file, uiChunk), strContent);
        }
    }
}

TEST(FileDiskTest, ARelativeSeekInsideTheBufferLeavesTheStreamAlone)
{
    ::Test::CTempDir dir;
    const std::string strPath = dir.WriteFile("f.bin", Digits(40)).string();
    CFileDisk file;
    ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_READ, 10));
    std::uint8_t bytes[2];
    std::uint8_t* pDestination = bytes;
    ASSERT_EQ(file.Read(pDestination, 2), 2u); // the buffer holds bytes 0 ... 9
    // Two bytes were handed out, but the stream stands at 10 because the buffer was filled whole.
    ASSERT_EQ(file.Tell(), 10);

    file.Seek(3, Sdk::FILE_SEEK_CURRENT);
    // The target, 2 + 3 = 5, lies within the ten bytes held, so moving the buffer position is
    // enough.
    EXPECT_EQ(file.GetBufferPosition(), 5u);
    EXPECT_EQ(file.Tell(), 10);
    pDestination = bytes;
    ASSERT_EQ(file.Read(pDestination, 1), 1u);
    EXPECT_EQ(bytes[0], '5');

    // From position 6 by 20: the stream moves by 20 + 6 - 10 from byte 10.
    file.Seek(20, Sdk::FILE_SEEK_CURRENT);
    // The caller means byte 6 + 20 = 26. Moving the stream by the plain 20 would end at 30,
    // because it already stands four bytes ahead of the reader.
    EXPECT_EQ(file.Tell(), 26);
    pDestination = bytes;
    ASSERT_EQ(file.Read(pDestination, 1), 1u);
    EXPECT_EQ(bytes[0], '6');

    // The file has 40 bytes, so this goes to byte 36. What the buffer still held must be dropped,
    // or the next read would continue from byte 27.
    file.Seek(-4, Sdk::FILE_SEEK_END);
    EXPECT_EQ(ReadAll(file, 8), "6789");
}

TEST(FileDiskTest, AnUnknownSeekOriginAssertsAndChangesNothing)
{
    ::Test::CTempDir dir;
    const std::string strPath = dir.WriteFile("f.bin", Digits(20)).string();
    CFileDisk file;
    ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_READ, 8));
    std::uint8_t bytes[2];
    std::uint8_t* pDestination = bytes;
    file.Read(pDestination, 2);
    ::Test::CAssertCapture asserts;
    // 3 is not a valid origin. The call must leave the buffer position, the stream and the good
    // state as the read above left them.
    file.Seek(1, 3);
    EXPECT_TRUE(asserts.CountMessage("Invalid seek mode") > 0);
    EXPECT_EQ(file.GetBufferPosition(), 2u);
    EXPECT_EQ(file.Tell(), 8);
    EXPECT_TRUE(file.IsGood());
}

TEST(FileDiskTest, WrongModesAssert)
{
    ::Test::CTempDir dir;
    const std::string strPath = dir.WriteFile("f.bin", "abc").string();
    ::Test::CAssertCapture asserts;
    {
        CFileDisk file;
        ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_APPEND, 0));
        std::uint8_t byte = 0;
        std::uint8_t* pDestination = &byte;
        // The assert is captured, so the call goes on and has to report 0 bytes by itself.
        EXPECT_EQ(file.Read(pDestination, 1), 0u);
        EXPECT_TRUE(asserts.CountMessage("Unappropriated file mode for reading") > 0);
        file.Seek(0, Sdk::FILE_SEEK_START);
        EXPECT_TRUE(asserts.CountMessage("Unappropriated file mode for seeking") > 0);
    }
    {
        CFileDisk file;
        // A mode of 0 asks for neither reading, writing nor appending, so there is nothing to
        // open.
        EXPECT_FALSE(file.Open(CPath(strPath), 0, 0));
        EXPECT_TRUE(asserts.CountMessage("Invalid disk-file openning mode") > 0);
    }
}

TEST(FileDiskTest, SmallWritesAreGatheredAndLargeOnesGoStraightThrough)
{
    ::Test::CTempDir dir;
    const std::string strPath = dir.WriteFile("log.txt", "0123456789").string();
    const std::string strAdded = Digits(57);
    {
        CFileDisk file;
        ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_APPEND, 4));
        EXPECT_EQ(file.GetBufferCapacity(), 4u);
        std::size_t uiDone = 0;
        // The chunks add up to 57 and are ordered for the buffer of 4: 1 and 3 fill it exactly,
        // then 9 arrives while 2 bytes may still be waiting. Those must go out first, or the order
        // in the file breaks.
        for (std::uint32_t uiChunk : {1u, 3u, 2u, 9u, 1u, 4u, 5u, 20u, 12u})
        {
            // Write reports the full count whether the bytes went to the buffer or to the file.
            ASSERT_EQ(file.Write(reinterpret_cast<const std::uint8_t*>(strAdded.data()) + uiDone, uiChunk), uiChunk);
            uiDone += uiChunk;
        }
        ASSERT_EQ(uiDone, strAdded.size());
    }
    // Read back after the block has closed the file, because gathered bytes may not reach the disk
    // before that.
    EXPECT_EQ(::Test::CTempDir::ReadFile(strPath), "0123456789" + strAdded);
}

TEST(FileDiskTest, WritingTruncatesAndIsUnbuffered)
{
    ::Test::CTempDir dir;
    const std::string strPath = dir.WriteFile("out.txt", "old content").string();
    {
        CFileDisk file;
        // The buffer size asked for has no effect when writing: the file reports itself
        // unbuffered.
        ASSERT_TRUE(file.Open(CPath(strPath), Sdk::FILE_WRITE | Sdk::FILE_TEXT, WHOLE_FILE));
        EXPECT_TRUE(file.IsUnbuffered());
        EXPECT_TRUE(file.WriteLine(""));
        EXPECT_TRUE(file.WriteLine("one"));
        EXPECT_TRUE(file.WriteLine(std::string("two")));
    }
    // Each WriteLine adds a single line feed, so the empty string gives a line of its own. Nothing
    // of the old content is left.
    EXPECT_EQ(::Test::CTempDir::ReadFile(strPath), "\none\ntwo\n");
}

TEST(FileDiskTest, NamesAreFoundWhateverTheirLetterCase)
{
    ::Test::CTempDir dir;
    dir.WriteFile("Data/Gui/Config.xml", "<x/>");
    const std::string strBase = dir.Path().string();
    {
        CFileDisk file;
        ASSERT_TRUE(file.Open(CPath(strBase + "/DATA/gui/CONFIG.xml"), Sdk::FILE_READ, WHOLE_FILE));
        EXPECT_EQ(file.GetDataSize(), 4u);
    }
    {
        CFileDisk file;
        // Writing must find the existing file as well. On a case-sensitive file system the
        // spelling asked for would otherwise create a second file beside it.
        ASSERT_TRUE(file.Open(CPath(strBase + "/data/GUI/config.XML"), Sdk::FILE_WRITE, 0));
        EXPECT_TRUE(file.WriteLine("<y/>"));
    }
    EXPECT_EQ(::Test::CTempDir::ReadFile(dir / "Data/Gui/Config.xml"), "<y/>\n");
    {
        // A new file goes into the folder that is there, with its own spelling.
        CFileDisk file;
        ASSERT_TRUE(file.Open(CPath(strBase + "/DATA/New.xml"), Sdk::FILE_WRITE, 0));
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "Data/New.xml"));
}

TEST(FileDiskTest, AMissingFileFailsQuietly)
{
    ::Test::CTempDir dir;
    CFileDisk file;
    EXPECT_FALSE(file.Open(CPath((dir / "missing.bin").string()), Sdk::FILE_READ, WHOLE_FILE));
    EXPECT_FALSE(file.IsGood());
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_FALSE(file.Open(CPath(""), Sdk::FILE_READ, 0));
    // A folder is no file, even where the system opens it as a stream.
    EXPECT_FALSE(file.Open(CPath(dir.Path().string()), Sdk::FILE_READ, WHOLE_FILE));
    EXPECT_FALSE(file.IsGood());
    // The refused folder leaves no buffer behind, although a whole-file buffer was asked for.
    EXPECT_TRUE(file.IsUnbuffered());
}

// A named pipe without a writer and a link to a device are no files to read:
// both are refused at once, with a line, for reading as for reading and
// writing (a write alone may go to a device: a full one tells a failing disk).
TEST(FileDiskTest, PipesAndDevicesAreRefusedWithoutBlocking)
{
    ::Test::CTempDir dir;
    const std::string strPipe = (dir / "Intro.avi").string();
    const std::string strZero = (dir / "zero.bin").string();
    // Opening a pipe for reading blocks until a writer comes, so the kind of file has to be known
    // before a plain open. If that check were lost, this test would hang.
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    // The link's name looks like a normal file, so the check must look at its target. Reading
    // /dev/zero to its end would never finish.
    ASSERT_EQ(::symlink("/dev/zero", strZero.c_str()), 0);
    ::Test::COutputCapture output;
    for (const std::string& strPath : {strPipe, strZero})
    {
        CFileDisk file;
        EXPECT_FALSE(file.Open(CPath(strPath), Sdk::FILE_READ, WHOLE_FILE)) << strPath;
        EXPECT_FALSE(file.IsGood());
        EXPECT_TRUE(output.Contains("File " + strPath + " is no regular file: it is not opened")) << strPath;
    }
    // Without this the lines from the loop would already satisfy the check below.
    output.Clear();
    CFileDisk file;
    EXPECT_FALSE(file.Open(CPath(strZero), Sdk::FILE_READ | Sdk::FILE_WRITE, 0));
    EXPECT_TRUE(output.Contains("is no regular file"));
}

TEST(FileDiskTest, AReopenedFileStartsOver)
{
    ::Test::CTempDir dir;
    const std::string strFirst = dir.WriteFile("a.txt", "first").string();
    const std::string strSecond = dir.WriteFile("b.txt", "second file").string();
    CFileDisk file;
    ASSERT_TRUE(file.Open(CPath(strFirst), Sdk::FILE_READ, WHOLE_FILE));
    std::uint8_t* pHandedOver = file.GetBuffer();
    // Marks the buffer as belonging to the caller. The next Open must then use another one and
    // neither free nor overwrite the first.
    file.SetUserBuffer(true);
    ASSERT_TRUE(file.Open(CPath(strSecond), Sdk::FILE_READ, WHOLE_FILE));
    EXPECT_EQ(file.GetDataSize(), 11u);
    // The text is read without a length, relying on the zero byte behind the data.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pHandedOver)), "first");
    // The test now owns the buffer and releases it with free, the counterpart of the malloc
    // family.
    std::free(pHandedOver);
}

TEST(FileMemoryTest, SeeksAreClampedIntoTheData)
{
    auto pFile = MakeMemoryFile(Digits(10));
    pFile->Seek(-5, Sdk::FILE_SEEK_START);
    // A target before the start stops at 0, and one behind the end stops at the data size, here
    // 10.
    EXPECT_EQ(pFile->Tell(), 0);
    pFile->Seek(100, Sdk::FILE_SEEK_END);
    EXPECT_EQ(pFile->Tell(), 10);
    pFile->Seek(-3, Sdk::FILE_SEEK_CURRENT);
    // Counted from the clamped position: 10 - 3 = 7, not 107.
    EXPECT_EQ(pFile->Tell(), 7);
    {
        ::Test::CAssertCapture asserts;
        pFile->Seek(1, 3);
        EXPECT_TRUE(asserts.CountMessage("Invalid seek mode") > 0);
        EXPECT_EQ(pFile->Tell(), 7);
    }
    EXPECT_EQ(ReadAll(*pFile, 2), "789");
    // This is the number of bytes read since the last seek, not the offset 10 that the reads
    // reached.
    EXPECT_EQ(pFile->GetBufferPosition(), 3u);
}

TEST(FileMemoryTest, AWriteThatDoesNotFitGrowsTheBuffer)
{
    auto pFile = MakeMemoryFile(Digits(10));
    EXPECT_EQ(pFile->GetBufferCapacity(), 10u);
    pFile->Seek(8, Sdk::FILE_SEEK_START);
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    ASSERT_EQ(pFile->Write(abc, 3), 3u);
    // Writing 3 bytes at offset 8 needs 11, one more than the 10 there are, and the capacity
    // doubles to 20.
    EXPECT_EQ(pFile->GetBufferCapacity(), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pFile->GetBuffer()), 11), "01234567abc");
    pFile->Seek(0, Sdk::FILE_SEEK_START);
    // Reading ends after 11 bytes: the data size follows the write, and the spare capacity is not
    // served.
    EXPECT_EQ(ReadAll(*pFile, 4), "01234567abc");

    // A write far beyond double the capacity gets exactly what it needs.
    const std::string strLong = Digits(50);
    ASSERT_EQ(pFile->Write(reinterpret_cast<const std::uint8_t*>(strLong.data()), 50), 50u);
    // The position was 11, so the write needs 11 + 50 = 61. That is more than 2 * 20 = 40, and
    // doubling would not do.
    EXPECT_EQ(pFile->GetBufferCapacity(), 61u);
}

TEST(FileMemoryTest, AnEmptyMemoryFileRefusesWrites)
{
    ::Test::CAssertCapture asserts;
    CFileMemory file(nullptr, 0);
    const std::uint8_t byte = 'x';
    EXPECT_EQ(file.Write(&byte, 1), 0u);
    EXPECT_TRUE(asserts.CountMessage("Can't write to a stream created with a user-specified buffer") > 0);
    std::uint8_t* pDestination = nullptr;
    // The destination is null, so with no data the file must return before it copies anything.
    EXPECT_EQ(file.Read(pDestination, 1), 0u);
}

TEST(FileMemoryTest, GrowingAUserBufferLeavesItToItsOwner)
{
    std::vector<std::uint8_t> owned(4, 'o');
    {
        CFileMemory file(owned.data(), 4);
        // Set before the write that grows the buffer: the storage belongs to the vector, and the
        // file must not free it.
        file.SetUserBuffer(true);
        file.Seek(0, Sdk::FILE_SEEK_END);
        const std::uint8_t bytes[] = {'1', '2', '3'};
        ASSERT_EQ(file.Write(bytes, 3), 3u);
        // The write needs 4 + 3 = 7 bytes where 4 are available, so the file moves to a buffer of
        // its own.
        EXPECT_NE(file.GetBuffer(), owned.data());
    } // the grown buffer is the file's and goes with it; the vector stays ours
    EXPECT_EQ(owned[0], 'o');
}

// Line reads behave the same over every kind of file and buffer size.
class LineReadTest : public testing::TestWithParam<std::uint32_t>
{
protected:
    // Turns the test parameter into a file: the special value gives a memory file, any other is
    // passed on as the disk file's buffer size.
    std::unique_ptr<CFileBase> Open(const std::string& strContent)
    {
        if (GetParam() == MEMORY_FILE)
            return MakeMemoryFile(strContent);
        const std::string strPath = m_dir.WriteFile("lines" + std::to_string(m_iCount++), strContent).string();
        auto pFile = std::make_unique<CFileDisk>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns something.
        EXPECT_TRUE(pFile->Open(CPath(strPath), Sdk::FILE_READ, GetParam()));
        return pFile;
    }

    ::Test::CTempDir m_dir;
    // Numbers the disk files as lines0, lines1 and so on, so that opening several in one test does
    // not overwrite an earlier one.
    int m_iCount = 0;
};

TEST_P(LineReadTest, LineEndsAreLfOrCrLfAndCarriageReturnsAreDropped)
{
    auto pFile = Open("ab\r\ncd");
    std::string strLine;
    EXPECT_TRUE(pFile->ReadLine(strLine));
    EXPECT_EQ(strLine, "ab");
    // The last line has no line end and still counts as a line. After it ReadLine returns false
    // and also empties the string.
    EXPECT_TRUE(pFile->ReadLine(strLine));
    EXPECT_EQ(strLine, "cd");
    EXPECT_FALSE(pFile->ReadLine(strLine));
    EXPECT_EQ(strLine, "");
}

TEST_P(LineReadTest, ALongLineIsReadInPiecesOfTheMaximum)
{
    auto pFile = Open("abcd\n");
    std::string strLine;
    EXPECT_TRUE(pFile->ReadLine(strLine, 2));
    EXPECT_EQ(strLine, "ab");
    EXPECT_TRUE(pFile->ReadLine(strLine, 2));
    EXPECT_EQ(strLine, "cd");
    EXPECT_TRUE(pFile->ReadLine(strLine, 2)); // only the line end was left
    EXPECT_EQ(strLine, "");
    EXPECT_FALSE(pFile->ReadLine(strLine, 2));
    // A maximum of 0 returns false, so a loop on the result cannot run on without progress.
    EXPECT_FALSE(pFile->ReadLine(strLine, 0));
}

TEST_P(LineReadTest, ManyLinesComeBackWhole)
{
    std::string strContent;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i)
    {
        // Line lengths go from 0 to 22 digits, and each line has a carriage return in its middle,
        // not just at its end.
        expected.push_back(Digits(static_cast<std::size_t>(i * 7 % 23)) + "\rx");
        strContent += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
        // Taken out after the line has gone into the content, so the file has the carriage return
        // and the expectation does not. For i = 1 the file holds 0123456, a carriage return, x and
        // a line feed, and the line read is 0123456x.
        expected.back().erase(expected.back().find('\r'), 1);
    }
    auto pFile = Open(strContent);
    std::string strLine;
    for (const std::string& strExpected : expected)
    {
        ASSERT_TRUE(pFile->ReadLine(strLine));
        EXPECT_EQ(strLine, strExpected);
    }
    EXPECT_FALSE(pFile->ReadLine(strLine));
}

// A buffer of 1 puts a refill between the carriage return and the line feed, and the small sizes
// split most lines as well.
INSTANTIATE_TEST_SUITE_P(Buffers, LineReadTest, testing::Values(0u, 1u, 2u, 3u, 5u, 16u, WHOLE_FILE, MEMORY_FILE));
} // namespace
