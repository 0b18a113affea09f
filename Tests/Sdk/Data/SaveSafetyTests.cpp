#include "Sdk/Data/DataTreeFile.h"

#include "DataTestSupport.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/System.h"
#include "Support/KillMidSave.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
namespace fs = std::filesystem;
using Sdk::CDataTree;

const Sdk::CDataTreeFile& Loader()
{
    return Sdk::CDataTreeFile::GetInstance();
}

// A document of about uiValues * 40 bytes whose values all carry the mark.
std::unique_ptr<CDataTree> Document(const std::string& strMark, int iValues)
{
    auto pTree = std::make_unique<CDataTree>();
    for (int i = 0; i < iValues; ++i)
        ::Test::AddNode(*pTree, "Entry" + std::to_string(i), strMark + std::to_string(i));
    return pTree;
}

// Runs fnChild in a child process and answers its exit code (-1 when it died
// of a signal). The child never returns into the test.
int RunInChild(const std::function<int()>& fnChild)
{
    const pid_t iPid = fork();
    if (iPid == 0)
        _exit(fnChild());
    int iStatus = 0;
    waitpid(iPid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

constexpr int CHILD_SAVED = 10;
constexpr int CHILD_REFUSED = 11;
constexpr int CHILD_CANNOT_TEST = 77;

class SaveSafety : public testing::Test, protected ::Test::CDataFolder
{
protected:
    bool Save(const CDataTree& tree, const Sdk::CPath& path)
    {
        return Loader().Save(&tree, "Game", &m_fileSystem, path, -1, false);
    }

    // An old document on disk, and its bytes.
    std::string SaveOld(const Sdk::CPath& path)
    {
        EXPECT_TRUE(Save(*Document("old", 20), path));
        return ::Test::CTempDir::ReadFile(path.ToString());
    }

    ::Test::CWarningCapture m_output;
};

// A device that is always full takes nothing: the save answers false with a
// warning naming the file, and the link to the device stays a link.
TEST_F(SaveSafety, SaveToAFullDeviceFailsAndSaysSo)
{
    const fs::path link = m_dir / "data/Full.xml";
    fs::create_symlink("/dev/full", link);
    EXPECT_FALSE(Save(*Document("new", 5), Sdk::CPath(link.string())));
    EXPECT_TRUE(m_output.Contains("Could not save")) << ::testing::PrintToString(m_output.m_vstrLines);
    EXPECT_TRUE(m_output.Contains("Full.xml"));
    EXPECT_TRUE(fs::is_symlink(link));

    // The disk file reports the failure at its flush and at its close.
    for (const bool bClose : {false, true})
    {
        Sdk::Win32::CFileDisk file;
        ASSERT_TRUE(file.Open(Sdk::CPath(link.string()), Sdk::FILE_WRITE, 64));
        const std::string strText = "some bytes";
        file.Write(reinterpret_cast<const std::uint8_t*>(strText.data()), std::uint32_t(strText.size()));
        EXPECT_FALSE(bClose ? file.Close() : file.Flush()) << bClose;
        EXPECT_FALSE(file.IsGood());
    }
}

// A save through a link to a regular file replaces that file and keeps the link.
TEST_F(SaveSafety, SaveThroughALinkReplacesTheFileItPointsAt)
{
    const Sdk::CPath real = DataPath("Real.xml");
    SaveOld(real);
    const fs::path link = m_dir / "data/Link.xml";
    fs::create_symlink(real.ToString(), link);
    ASSERT_TRUE(Save(*Document("new", 3), Sdk::CPath(link.string())));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(::Test::CTempDir::ReadFile(real.ToString()).find("new2"), std::string::npos);
}

// A disk that fills up during the save (a file-size limit in a child, and,
// where the machine lets a test mount one, a small tmpfs) leaves the old file
// byte for byte and answers false.
TEST_F(SaveSafety, SaveOnAFullDiskKeepsTheOldFile)
{
    const Sdk::CPath path = DataPath("Progress.xml");
    const std::string strOld = SaveOld(path);
    const int iResult = RunInChild(
        [&]
        {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            return Save(*Document("new", 2000), path) ? CHILD_SAVED : CHILD_REFUSED;
        });
    EXPECT_EQ(iResult, CHILD_REFUSED);
    EXPECT_EQ(::Test::CTempDir::ReadFile(path.ToString()), strOld);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "data"), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(SaveSafety, SaveOnAFullFileSystemKeepsTheOldFile)
{
    const fs::path small = m_dir / "small";
    fs::create_directories(small);
    const std::string strMount = small.string();
    const int iResult = RunInChild(
        [&]
        {
            // A mount of this process's own, gone with it.
            if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return CHILD_CANNOT_TEST;
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", strMount.c_str(), "tmpfs", 0, "size=64k") != 0)
                return CHILD_CANNOT_TEST;
            const Sdk::CPath path(strMount + "/Progress.xml");
            if (!Save(*Document("old", 20), path))
                return CHILD_CANNOT_TEST;
            const std::string strOld = ::Test::CTempDir::ReadFile(path.ToString());
            // The old file and the new one do not both fit.
            const bool bSaved = Save(*Document("new", 4000), path);
            const bool bKept = ::Test::CTempDir::ReadFile(path.ToString()) == strOld;
            return bSaved ? CHILD_SAVED : (bKept ? CHILD_REFUSED : 1);
        });
    if (iResult == CHILD_CANNOT_TEST)
        GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(iResult, CHILD_REFUSED);
}

// A child saves two documents by turns, as fast as it can, and is killed at
// random moments: the file always holds one whole document, never neither.
TEST_F(SaveSafety, KilledInTheMiddleOfSavesTheFileIsOldOrNew)
{
    const Sdk::CPath path = DataPath("Kill.xml");
    const std::unique_ptr<CDataTree> apDocuments[] = {Document("first", 400), Document("second", 400)};
    std::string astrTexts[2];
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(Save(*apDocuments[i], path));
        astrTexts[i] = ::Test::CTempDir::ReadFile(path.ToString());
    }
    const std::array<int, 2> aiSeen = ::Test::KillMidSaves(
        [&](int i) { Save(*apDocuments[i], path); },
        [&]
        {
            const std::string strNow = ::Test::CTempDir::ReadFile(path.ToString());
            return strNow == astrTexts[0] ? 0 : (strNow == astrTexts[1] ? 1 : -1);
        });
    EXPECT_GT(aiSeen[0], 0);
}
} // namespace
