#include "Sdk/Main/Win32Process.h"

#include "Platform/Win32/Process.h"
#include "Sdk/Common/TextLines.h"

#include <gtest/gtest.h>

#include "Support/TempDir.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Sdk::Win32;

namespace
{
std::string OwnProcessName()
{
    std::ifstream comm("/proc/self/comm");
    std::string strName;
    std::getline(comm, strName);
    return strName;
}

// Runs the check in a forked child and answers its exit code, so a priority
// change never outlives the case that made it.
template <typename F> int RunInChild(F check)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(check());
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
} // namespace

TEST(ParentProcess, ChildSeesThisProcessAsItsParent)
{
    const std::uint32_t uiSelf = static_cast<std::uint32_t>(getpid());
    const std::uint32_t uiOwnParent = static_cast<std::uint32_t>(getppid());
    const std::string strName = OwnProcessName();
    const int iResult = RunInChild(
        [&]()
        {
            CParentProcessInfo info;
            if (!GetParentProcessInfo(info))
                return 1;
            if (info.m_uiParentProcessId != uiSelf)
                return 2;
            if (info.m_uiParentParentProcessId != uiOwnParent)
                return 3;
            if (info.m_strParentExeFile != strName)
                return 4;
            // A second call answers the same.
            CParentProcessInfo again;
            if (!GetParentProcessInfo(again) || again.m_uiParentProcessId != uiSelf ||
                again.m_strParentExeFile != strName)
                return 5;
            return 0;
        });
    EXPECT_EQ(iResult, 0);
}

// A process that ends between the open of its /proc file and the read makes
// the read fail (ESRCH): that is an unreadable file, never an exception (the
// C++ streams threw there, which ended a starting game whose snapshot met a
// process on its way out).
TEST(ParentProcess, AProcFileOfAProcessThatEndedReadsAsUnreadable)
{
    const pid_t child = fork();
    if (child == 0)
    {
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    const std::string strStat = "/proc/" + std::to_string(child) + "/stat";
    const int iFd = open(strStat.c_str(), O_RDONLY | O_CLOEXEC);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_GE(iFd, 0);
    std::string strContents = "left over";
    EXPECT_FALSE(Platform::Win32::ReadDescriptor(iFd, strContents, 4096));
    close(iFd);

    const int iSelf = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(iSelf, 0);
    strContents.clear();
    EXPECT_TRUE(Platform::Win32::ReadDescriptor(iSelf, strContents, 4096));
    close(iSelf);
    EXPECT_EQ(strContents.substr(0, std::to_string(getpid()).size() + 1), std::to_string(getpid()) + " ");
}

TEST(ParentProcess, SnapshotListsThisProcessOnce)
{
    std::vector<Platform::Win32::CProcessEntry> vList;
    ASSERT_TRUE(Platform::Win32::SnapshotProcesses(vList));
    int iFound = 0;
    for (const auto& entry : vList)
    {
        if (entry.m_uiProcessId == static_cast<std::uint32_t>(getpid()))
        {
            ++iFound;
            EXPECT_EQ(entry.m_uiParentProcessId, static_cast<std::uint32_t>(getppid()));
        }
    }
    EXPECT_EQ(iFound, 1);
}

TEST(ProcessPriority, UnknownValueIsRefusedAndChangesNothing)
{
    const EProcessPriority eBefore = GetProcessPriority();
    EXPECT_FALSE(SetProcessPriority(static_cast<EProcessPriority>(4)));
    EXPECT_EQ(GetProcessPriority(), eBefore);
}

TEST(ProcessPriority, IdleReadsBackAndInBetweenClassesReadAsNormal)
{
    EXPECT_EQ(RunInChild([]() { return SetProcessPriority(PROCESS_PRIORITY_IDLE) ? 0 : 1; }), 0);
    EXPECT_EQ(RunInChild(
                  []()
                  {
                      if (!SetProcessPriority(PROCESS_PRIORITY_IDLE))
                          return 1;
                      return GetProcessPriority() == PROCESS_PRIORITY_IDLE ? 0 : 2;
                  }),
              0);
    EXPECT_EQ(RunInChild(
                  []()
                  {
                      if (!Platform::Win32::SetPriorityClass(Platform::Win32::BELOW_NORMAL_PRIORITY_CLASS))
                          return 1;
                      return GetProcessPriority() == PROCESS_PRIORITY_NORMAL ? 0 : 2;
                  }),
              0);
}

TEST(ProcessPriority, HelpReplacesTheListWithThePriorityLines)
{
    Sdk::CTextLines lines;
    lines.AddLine("old").AddLine("older");
    GetProcessPriorityHelp(PROCESS_PRIORITY_NORMAL, &lines);
    ASSERT_EQ(lines.GetCount(), 1u);
    EXPECT_EQ(lines[0], "No special scheduling needs.");

    GetProcessPriorityHelp(PROCESS_PRIORITY_IDLE, &lines);
    ASSERT_EQ(lines.GetCount(), 4u);
    EXPECT_EQ(lines[3], "The idle-priority class is inherited by child processes.");

    GetProcessPriorityHelp(PROCESS_PRIORITY_HIGH, &lines);
    EXPECT_EQ(lines.GetCount(), 4u);
    GetProcessPriorityHelp(PROCESS_PRIORITY_REALTIME, &lines);
    EXPECT_EQ(lines[0], "Highest possible priority.");

    GetProcessPriorityHelp(static_cast<EProcessPriority>(7), &lines);
    EXPECT_EQ(lines.GetCount(), 0u);
    GetProcessPriorityHelp(PROCESS_PRIORITY_NORMAL, nullptr);
}

TEST(TextLines, MaximumDropsTheOldestLines)
{
    Sdk::CTextLines lines(2);
    lines.AddLine("a").AddLine("b").AddLine("c");
    ASSERT_EQ(lines.GetCount(), 2u);
    EXPECT_EQ(lines.Join(), "b\nc");
    lines.AddLines(lines);
    EXPECT_EQ(lines.Join(), "b\nc");
    Sdk::CTextLines all;
    all.AddLine("x").AddLines(lines);
    EXPECT_EQ(all.Join(), "x\nb\nc");
}

namespace
{
// The process list names a process by its executable, whole, not by the
// kernel's name cut at 15 characters.
TEST(ProcessList, LongExecutableNamesAreWhole)
{
    ::Test::CTempDir dir;
    const std::string strName = "skarvel-process-with-a-long-name";
    const std::filesystem::path exe = dir / strName;
    std::filesystem::copy_file("/bin/sleep", exe);
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        execl(exe.c_str(), strName.c_str(), "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string strSeen;
    for (int iTry = 0; iTry < 200 && strSeen != strName; ++iTry)
    {
        std::vector<Platform::Win32::CProcessEntry> vList;
        ASSERT_TRUE(Platform::Win32::SnapshotProcesses(vList));
        for (const auto& entry : vList)
        {
            if (entry.m_uiProcessId == static_cast<std::uint32_t>(iChild))
                strSeen = entry.m_strExeFile;
        }
        if (strSeen != strName)
            usleep(5000);
    }
    kill(iChild, SIGKILL);
    waitpid(iChild, nullptr, 0);
    EXPECT_EQ(strSeen, strName);
}

// A priority class reaches every thread of the process, not only the caller.
TEST(ProcessPriority, EveryThreadOfTheProcessGetsTheClass)
{
    const int iResult = RunInChild(
        []()
        {
            std::atomic<pid_t> iOther{0};
            std::atomic<bool> bDone{false};
            std::thread kOther(
                [&]
                {
                    iOther = static_cast<pid_t>(syscall(SYS_gettid));
                    while (!bDone)
                        usleep(1000);
                });
            while (iOther == 0)
                usleep(1000);
            const bool bSet = SetProcessPriority(PROCESS_PRIORITY_IDLE);
            errno = 0;
            const int iNice = getpriority(PRIO_PROCESS, static_cast<id_t>(iOther.load()));
            bDone = true;
            kOther.join();
            if (!bSet)
                return 1;
            return iNice == 19 ? 0 : 2;
        });
    EXPECT_EQ(iResult, 0);
}
} // namespace
