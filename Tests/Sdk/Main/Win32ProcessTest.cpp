/*
 * Checks the parent lookup, the process list, the priority classes and the list of text lines
 * against what Linux itself reports. Checks that change a priority or need a known parent run in a
 * forked child, whose exit code is the only thing that comes back: 0 is success and other numbers
 * tell the failures apart. The last test steers a race on purpose by tracing the process that
 * takes the list and ending another one at a chosen system call.
 */
#include "Sdk/Main/Win32Process.h"

#include "Platform/Win32/Process.h"
#include "Sdk/Common/TextLines.h"

#include <gtest/gtest.h>

#include "Support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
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
    // Leaves with _exit so that the child neither runs the parent's exit handlers nor flushes its
    // copied output buffers a second time.
    if (pid == 0)
        _exit(check());
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    // -1 stands for a child ended by a signal, so a crash never passes as 0.
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
} // namespace

TEST(ParentProcess, ChildSeesThisProcessAsItsParent)
{
    // Read before the fork, because in the child the same calls would give the child's own
    // numbers.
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
    // Each check gets its own child: an unprivileged process may raise its nice value but usually
    // not lower it again.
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
                      // Sets a class that lies between idle and normal directly through the
                      // platform layer; reading it back must fold it into normal.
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
    // The list appended to itself would be b, c, b, c; cut to the last two lines it reads b, c
    // again. Reading and growing the same list must not disturb each other.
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
    // Until execl has run, the child is listed under the name of this test program, so the list is
    // taken again, up to 200 times with 5 ms between tries. The sleep of 5 seconds outlasts that
    // wait of about one second.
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
            // The second thread must be running before the class is set, since a thread started
            // later would inherit the new nice value and prove nothing.
            while (iOther == 0)
                usleep(1000);
            const bool bSet = SetProcessPriority(PROCESS_PRIORITY_IDLE);
            errno = 0;
            // Linux keeps a nice value per thread, and a thread id here reads that one thread; 19
            // is the lowest priority.
            const int iNice = getpriority(PRIO_PROCESS, static_cast<id_t>(iOther.load()));
            bDone = true;
            // Joined before the results are judged: leaving the lambda with a joinable thread
            // would terminate the child.
            kOther.join();
            if (!bSet)
                return 1;
            return iNice == 19 ? 0 : 2;
        });
    EXPECT_EQ(iResult, 0);
}

// A C string of a traced process (at most 4 KiB of it).
std::string TraceeString(pid_t iTracee, std::uint64_t uiAddress)
{
    std::string strText;
    while (strText.size() < 4096)
    {
        errno = 0;
        // The word is the return value, so -1 may be plain data and only errno, cleared
        // beforehand, tells a failure. With 8-byte words the 14 characters of "/proc/123/stat"
        // take two reads: 8 characters, then 6 and the terminator.
        const long lWord = ptrace(PTRACE_PEEKDATA, iTracee, uiAddress + strText.size(), nullptr);
        if (errno != 0)
            break;
        char acBytes[sizeof lWord];
        std::memcpy(acBytes, &lWord, sizeof lWord);
        const char* pEnd = std::find(acBytes, acBytes + sizeof lWord, '\0');
        strText.append(acBytes, static_cast<std::size_t>(pEnd - acBytes));
        if (pEnd != acBytes + sizeof lWord)
            break;
    }
    return strText;
}

struct CEndedDuringRead
{
    bool m_bEndedAfterOpen = false;
    int m_iReaderExit = -1; // 128 + the signal's number when a signal ended it
};

// A process that ends while the process list is read, between the open of
// its stat file and the read (which then fails with ESRCH), as the other
// copies of a program do that quit while one of them starts: the list is
// taken in a traced child, and a second child is ended and reaped the moment
// the first has opened its stat file. The reader's exit code is 0 when the
// list was read and leaves the ended process out, 2 when the read threw, 3
// when it cannot be traced.
CEndedDuringRead EndAProcessDuringTheRead()
{
    const pid_t iVictim = fork();
    if (iVictim == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        pause();
        _exit(0);
    }
    const pid_t iReader = fork();
    if (iReader == 0)
    {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(3);
        // Stops here until the parent has set its trace options, so no later system call slips by
        // unseen.
        raise(SIGSTOP);
        // An exception must not reach the test runner's copy in this process.
        try
        {
            std::vector<Platform::Win32::CProcessEntry> vList;
            const bool bRead = Platform::Win32::SnapshotProcesses(vList);
            const bool bListed = std::any_of(vList.begin(), vList.end(),
                                             [&](const auto& entry)
                                             { return entry.m_uiProcessId == static_cast<std::uint32_t>(iVictim); });
            // 1 covers both a refused read and a list that still names the ended process.
            _exit(bRead && !bListed ? 0 : 1);
        }
        catch (...)
        {
            _exit(2);
        }
    }
    const std::string strVictimStat = "/proc/" + std::to_string(iVictim) + "/stat";
    CEndedDuringRead result;
    int iStatus = 0;
    waitpid(iReader, &iStatus, 0);
    // TRACESYSGOOD marks system call stops with 0x80, which tells them from a genuine SIGTRAP;
    // EXITKILL keeps the reader from outliving the tracer.
    ptrace(PTRACE_SETOPTIONS, iReader, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool bOpeningVictim = false;
    int iPassOn = 0;
    while (ptrace(PTRACE_SYSCALL, iReader, nullptr, iPassOn) == 0 && waitpid(iReader, &iStatus, 0) == iReader &&
           WIFSTOPPED(iStatus))
    {
        // A system call stop is resumed without a signal, every other stop with the signal that
        // caused it, so the reader still gets its signals. The first SIGSTOP is swallowed by the
        // starting value 0.
        iPassOn = WSTOPSIG(iStatus) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(iStatus);
        __ptrace_syscall_info info{};
        if (iPassOn != 0 || ptrace(PTRACE_GET_SYSCALL_INFO, iReader, sizeof info, &info) <= 0)
            continue;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY)
        {
            // The path is the second argument of openat. Each entry sets the flag anew, so the
            // exit that follows belongs to this very call.
            bOpeningVictim = !result.m_bEndedAfterOpen && info.entry.nr == SYS_openat &&
                             TraceeString(iReader, info.entry.args[1]) == strVictimStat;
        }
        else if (info.op == PTRACE_SYSCALL_INFO_EXIT && bOpeningVictim && info.exit.rval >= 0)
        {
            // The reader is stopped with the file open. Killing alone would leave a zombie whose
            // stat file can still be read; reaping it is what makes the coming read fail.
            kill(iVictim, SIGKILL);
            waitpid(iVictim, nullptr, 0);
            result.m_bEndedAfterOpen = true;
            bOpeningVictim = false;
        }
    }
    if (!result.m_bEndedAfterOpen)
    {
        kill(iVictim, SIGKILL);
        waitpid(iVictim, nullptr, 0);
    }
    // The loop ends with the reader's final status in iStatus; ended by SIGKILL (9), it gives 137.
    result.m_iReaderExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
    return result;
}

TEST(ProcessList, AProcessEndingDuringTheReadIsLeftOut)
{
    const CEndedDuringRead result = EndAProcessDuringTheRead();
    // Asked first, because an untraceable reader also leaves m_bEndedAfterOpen false.
    ASSERT_NE(result.m_iReaderExit, 3) << "the reader cannot be traced here";
    ASSERT_TRUE(result.m_bEndedAfterOpen) << "the list never opened the stat file of the process";
    EXPECT_EQ(result.m_iReaderExit, 0);
}
} // namespace
