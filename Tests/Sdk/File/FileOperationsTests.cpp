/*
 * Checks the free functions that query, create, copy, rename and remove files, the directory
 * iterator and the bounded whole-file read. Besides return values, the tests watch the error stack
 * of their fixture, because the functions differ in which failures leave a record there. A missing
 * path is a plain answer for some calls and a recorded failure for others. The tests count the
 * records after groups of calls, so a call added in between may change the expected number.
 */
#include "Sdk/File/FileOperations.h"

#include "Sdk/Common/Error.h"
#include "Sdk/Common/Win32/Win32System.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include "Platform/Win32/Error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Sdk::CPath;

// Each test gets its own folder and its own error stack, so records do not carry over from one
// test to the next.
class FileOperationsTest : public testing::Test
{
protected:
    CPath At(const std::string& strName) const { return CPath((m_dir / strName).string()); }

    ::Test::CTempDir m_dir;
    // The application's own stack, which records the platform's last error.
    Sdk::Win32::CErrorStack m_errors;
};

TEST_F(FileOperationsTest, QueriesAnswerWithoutRecordsForMissingPaths)
{
    m_dir.WriteFile("f.txt", "12345");
    EXPECT_TRUE(Sdk::Exists(At("f.txt")));
    EXPECT_FALSE(Sdk::Exists(At("missing")));
    EXPECT_FALSE(Sdk::IsDirectory(At("missing")));
    // A path that leads through a plain file is treated like a missing one: false, and no record.
    EXPECT_FALSE(Sdk::IsDirectory(At("f.txt/below")));
    EXPECT_FALSE(Sdk::IsDirectory(At("f.txt")));
    EXPECT_TRUE(Sdk::IsDirectory(CPath(m_dir.Path().string())));
    EXPECT_FALSE(Sdk::Remove(At("missing")));
    EXPECT_EQ(m_errors.GetCount(), 0u);

    EXPECT_EQ(Sdk::FileSize(At("f.txt")), 5u);
    const std::int64_t iNow = std::time(nullptr);
    // The time is in seconds since the epoch. Five seconds of tolerance allow for a slow run
    // between the write and the query.
    EXPECT_NEAR(static_cast<double>(Sdk::LastWriteTime(At("f.txt"))), static_cast<double>(iNow), 5.0);
    EXPECT_EQ(m_errors.GetCount(), 0u);
}

TEST_F(FileOperationsTest, FailuresBecomeFileOperationRecords)
{
    // The result 0 is also the size of an empty file; the record is what tells the failure apart.
    EXPECT_EQ(Sdk::FileSize(At("missing")), 0u);
    ASSERT_EQ(m_errors.GetCount(), 1u);
    EXPECT_EQ(m_errors.Front()->GetMessage(), "File operation");
    EXPECT_EQ(m_errors.Front()->GetCode(), 7); // no such file
    EXPECT_EQ(m_errors.Front()->GetType(), 7);
    EXPECT_FALSE(m_errors.Front()->GetText().empty());
    // Cleared so that the count of 2 below stands for one record each from LastWriteTime and
    // Rename.
    m_errors.PopFront();

    EXPECT_EQ(Sdk::LastWriteTime(At("missing")), 0);
    EXPECT_FALSE(Sdk::Rename(At("missing"), At("other")));
    EXPECT_EQ(m_errors.GetCount(), 2u);
    m_errors.Release();

    m_dir.WriteFile("full/x.txt", "x");
    // Remove does not empty a folder first: one with content stays and leaves a record.
    EXPECT_FALSE(Sdk::Remove(At("full")));
    ASSERT_EQ(m_errors.GetCount(), 1u);
    EXPECT_EQ(m_errors.Front()->GetCode(), 11); // folder not empty
}

TEST_F(FileOperationsTest, FoldersAreCreatedOnce)
{
    EXPECT_TRUE(Sdk::CreateDirectory(At("one")));
    // False here means that nothing was created, not that something failed: the folder is there
    // and no record is made.
    EXPECT_FALSE(Sdk::CreateDirectory(At("one")));
    EXPECT_TRUE(Sdk::CreateDirectories(At("a/b/c")));
    EXPECT_TRUE(Sdk::IsDirectory(At("a/b/c")));
    EXPECT_FALSE(Sdk::CreateDirectories(At("a/b/c")));
    EXPECT_FALSE(Sdk::CreateDirectories(CPath("")));
    EXPECT_EQ(m_errors.GetCount(), 0u);

    m_dir.WriteFile("file", "x");
    // A plain file in the folder's place is a real failure and is recorded, unlike an existing
    // folder.
    EXPECT_FALSE(Sdk::CreateDirectories(At("file")));
    ASSERT_EQ(m_errors.GetCount(), 1u);
    EXPECT_EQ(m_errors.Front()->GetCode(), 10); // already exists
}

// Two copies of the game start at once on one documents folder: each must
// find its folder there, whichever of them made it.
TEST_F(FileOperationsTest, EnsuredFoldersAreThereWhoeverMadeThem)
{
    EXPECT_TRUE(Sdk::EnsureDirectories(At("x/y")));
    // True both times: the result says that the folder exists, where CreateDirectories says
    // whether it made one.
    EXPECT_TRUE(Sdk::EnsureDirectories(At("x/y")));
    for (int iRound = 0; iRound < 20; ++iRound)
    {
        // Each round uses a new path of four missing levels, so the threads can collide at each
        // level and not just at the last.
        const CPath folder = At("race" + std::to_string(iRound) + "/a/b/c");
        std::atomic<int> iReady{0};
        std::atomic<int> iThere{0};
        std::vector<std::thread> makers;
        for (int i = 0; i < 8; ++i)
            makers.emplace_back(
                [&]
                {
                    // Each thread reports in and then waits for the other seven, so the calls
                    // start as close together as possible.
                    ++iReady;
                    while (iReady.load() < 8)
                        std::this_thread::yield();
                    if (Sdk::EnsureDirectories(folder))
                        ++iThere;
                });
        for (std::thread& maker : makers)
            maker.join();
        EXPECT_EQ(iThere.load(), 8) << "round " << iRound;
    }
    // A thread that finds a level already made by another must not leave a record of it.
    EXPECT_EQ(m_errors.GetCount(), 0u);

    m_dir.WriteFile("plain", "x");
    EXPECT_FALSE(Sdk::EnsureDirectories(At("plain")));
    EXPECT_FALSE(Sdk::EnsureDirectories(CPath("")));
}

TEST_F(FileOperationsTest, CopyRefusesOrReplacesAnExistingTarget)
{
    m_dir.WriteFile("from.txt", "new");
    m_dir.WriteFile("to.txt", "old");
    // With true as the last argument an existing target makes the copy fail, and both files keep
    // their content. With false the target is replaced.
    EXPECT_FALSE(Sdk::Copy(At("from.txt"), At("to.txt"), true));
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_dir / "to.txt"), "old");
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_dir / "from.txt"), "new");
    EXPECT_TRUE(Sdk::Copy(At("from.txt"), At("to.txt"), false));
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_dir / "to.txt"), "new");
    EXPECT_TRUE(Sdk::Copy(At("from.txt"), At("fresh.txt"), true));
    // A missing source gives false without a record, as the count at the end shows. Rename does
    // record a missing source.
    EXPECT_FALSE(Sdk::Copy(At("missing.txt"), At("fresh2.txt"), false));
    EXPECT_TRUE(Sdk::Rename(At("fresh.txt"), At("renamed.txt")));
    EXPECT_TRUE(Sdk::Exists(At("renamed.txt")));
    EXPECT_TRUE(Sdk::Remove(At("renamed.txt")));
    EXPECT_EQ(m_errors.GetCount(), 0u);
}

TEST_F(FileOperationsTest, NamesResolveToTheirSpellingOnDisk)
{
    m_dir.WriteFile("Data/Gui/Main.layout", "x");
    const std::string strBase = m_dir.Path().string();
    EXPECT_EQ(Sdk::ResolveNameCase(CPath(strBase + "/DATA/gui/MAIN.LAYOUT")).ToString(),
              strBase + "/Data/Gui/Main.layout");
    // Data is corrected to its spelling on disk. New does not exist, so from there on the path
    // stays as asked, which suits files about to be created.
    EXPECT_EQ(Sdk::ResolveNameCase(CPath(strBase + "/data/New/File.txt")).ToString(), strBase + "/Data/New/File.txt");
    EXPECT_EQ(Sdk::ResolveNameCase(CPath(strBase + "/Data/Gui/Main.layout")).ToString(),
              strBase + "/Data/Gui/Main.layout");
}

// Collects the names from the current entry to the end, which an empty path marks. The iterator is
// taken by reference, so the caller's own one is at the end afterwards.
std::vector<std::string> Walk(Sdk::CDirectoryIterator& it)
{
    std::vector<std::string> names;
    for (; !it.GetPath().IsEmpty(); it.Next())
        names.push_back(it.GetPath().GetLeaf());
    return names;
}

TEST_F(FileOperationsTest, DirectoryEntriesComeInNameOrder)
{
    for (const char* szName : {"b.txt", "A.txt", "c/inner.txt", ".hidden"})
        m_dir.WriteFile(szName, "x");
    Sdk::CDirectoryIterator it(CPath(m_dir.Path().string()));
    EXPECT_EQ(it.GetPath().GetParent().ToString(), m_dir.Path().string());
    // Names starting with a dot are listed, and the folder c appears without its inner.txt, as the
    // iterator does not go down into folders.
    EXPECT_EQ(Walk(it), (std::vector<std::string>{".hidden", "A.txt", "b.txt", "c"}));
    // Stepping on from the end is allowed and stays there.
    it.Next();
    EXPECT_TRUE(it.GetPath().IsEmpty());
}

TEST_F(FileOperationsTest, CopiesOfAnIteratorMoveTogether)
{
    for (const char* szName : {"1", "2", "3"})
        m_dir.WriteFile(szName, "x");
    Sdk::CDirectoryIterator it(CPath(m_dir.Path().string()));
    Sdk::CDirectoryIterator copy = it;
    copy.Next();
    // The step was made on the copy, yet the first iterator has left "1" too: both share one
    // position.
    EXPECT_EQ(it.GetPath().GetLeaf(), "2");
}

TEST_F(FileOperationsTest, AnEmptyFolderEndsAtOnceAndAMissingOneIsRecorded)
{
    std::filesystem::create_directory(m_dir / "empty");
    Sdk::CDirectoryIterator it;
    // True tells that the folder could be read, not that it has an entry; an empty path shows
    // there is none.
    EXPECT_TRUE(it.First(At("empty")));
    EXPECT_TRUE(it.GetPath().IsEmpty());
    EXPECT_EQ(m_errors.GetCount(), 0u);

    // The empty path fails without a record, so the one counted below belongs to the missing
    // folder.
    EXPECT_FALSE(it.First(CPath("")));
    EXPECT_FALSE(it.First(At("missing")));
    EXPECT_TRUE(it.GetPath().IsEmpty());
    ASSERT_EQ(m_errors.GetCount(), 1u);
    EXPECT_EQ(m_errors.Front()->GetMessage(), "Could not find first file in " + At("missing").ToString());
    EXPECT_NE(m_errors.FindActive(), nullptr);
    // The record carries the platform's code and text, and the stack took the
    // last-error value over.
    EXPECT_EQ(m_errors.Front()->GetCode(), 3);
    EXPECT_EQ(m_errors.Front()->GetText(), "The system cannot find the path specified.");
    EXPECT_EQ(Platform::Win32::GetLastError(), 0u);
}
} // namespace

// Whole-file reads stop at their bound whatever the file claims: a link to a
// device that never ends, a file one byte too large; the warning names it.
TEST(ReadWholeFile, ReadsToTheEndWithinTheBoundAndRefusesMore)
{
    ::Test::CTempDir dir;
    dir.WriteFile("fits.txt", std::string(100, 'a'));
    dir.WriteFile("over.txt", std::string(101, 'a'));
    std::filesystem::create_symlink("/dev/zero", dir / "zero.lua");
    // A folder with a file's name exists but cannot be read as a file, so unlike the missing one
    // it gives a warning.
    std::filesystem::create_directories(dir / "folder.xml");
    struct SCase
    {
        const char* szName;
        bool bRead;
        // Null means that no message at all may appear.
        const char* szWarning;
    };
    const SCase cases[] = {
        {"fits.txt", true, nullptr},
        {"over.txt", false, "larger than the 100 bytes allowed"},
        {"zero.lua", false, "larger than the 100 bytes allowed"},
        {"missing.txt", false, nullptr},
        {"folder.xml", false, "Could not read"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        ::Test::COutputCapture output;
        // Filled beforehand to show that a failed read empties the string and does not leave the
        // old text to be taken for content.
        std::string strContents = "stale";
        // The bound is inclusive: 100 bytes pass and 101 are refused.
        EXPECT_EQ(Sdk::ReadWholeFile(CPath((dir / c.szName).string()), strContents, 100), c.bRead);
        EXPECT_EQ(strContents, c.bRead ? std::string(100, 'a') : std::string());
        EXPECT_EQ(output.Messages().size(), c.szWarning ? 1u : 0u);
        if (c.szWarning)
        {
            EXPECT_TRUE(output.Contains(c.szWarning)) << ::testing::PrintToString(output.Texts());
        }
    }
}
