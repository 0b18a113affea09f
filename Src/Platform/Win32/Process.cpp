#include "Platform/Win32/Process.h"

#include "Platform/Win32/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{
namespace Win32
{
namespace
{
struct CPriorityLevel
{
    std::uint32_t m_uiClass;
    int m_iNice;
};

// Ordered from the most favoured; a nice level maps back to the class whose
// level is the nearest at or below it.
constexpr CPriorityLevel kPriorityLevels[] = {
    {REALTIME_PRIORITY_CLASS, -20}, {HIGH_PRIORITY_CLASS, -10},       {ABOVE_NORMAL_PRIORITY_CLASS, -5},
    {NORMAL_PRIORITY_CLASS, 0},     {BELOW_NORMAL_PRIORITY_CLASS, 5}, {IDLE_PRIORITY_CLASS, 19},
};

// A stat file holds a few hundred bytes.
constexpr std::size_t MAX_STAT_BYTES = 4096;

// /proc/<pid>/stat is "pid (comm) state ppid ...": the name may hold blanks
// and parentheses, so it ends at the last ')'. A process that ends after the
// open makes the read fail (ESRCH): it is gone, like one that cannot be opened.
bool ReadStat(const std::filesystem::path& statPath, CProcessEntry& entry)
{
    std::string strStat;
    if (ReadFileContents(statPath.string(), MAX_STAT_BYTES, strStat) != EFileRead::Read)
        return false;
    const std::size_t uiOpen = strStat.find('(');
    const std::size_t uiClose = strStat.rfind(')');
    if (uiOpen == std::string::npos || uiClose == std::string::npos || uiClose < uiOpen)
        return false;
    entry.m_strExeFile = strStat.substr(uiOpen + 1, uiClose - uiOpen - 1);
    std::istringstream rest(strStat.substr(uiClose + 1));
    char cState = 0;
    unsigned long ulParent = 0;
    if (!(rest >> cState >> ulParent))
        return false;
    entry.m_uiParentProcessId = static_cast<std::uint32_t>(ulParent);
    return true;
}

std::string LeafName(const std::string& strPath)
{
    const std::size_t uiSlash = strPath.rfind('/');
    return uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
}

// The executable's own name: the kernel's "comm" is cut at 15 characters, so
// the link to the executable comes first, then the first word of the command
// line (the link of another user's process cannot be read); comm stays when
// neither is there (kernel threads).
std::string ReadExecutableName(const std::filesystem::path& processFolder)
{
    std::error_code ec;
    std::string strExe = std::filesystem::read_symlink(processFolder / "exe", ec).string();
    const std::string strDeleted = " (deleted)";
    if (!ec && strExe.size() > strDeleted.size() &&
        strExe.compare(strExe.size() - strDeleted.size(), strDeleted.size(), strDeleted) == 0)
        strExe.resize(strExe.size() - strDeleted.size());
    if (!ec && !strExe.empty())
        return LeafName(strExe);
    std::ifstream cmdline(processFolder / "cmdline", std::ios::binary);
    std::string strFirst;
    std::getline(cmdline, strFirst, '\0');
    return LeafName(strFirst);
}

// Thread IDs of this process; the calling thread alone when they cannot be listed.
std::vector<pid_t> OwnThreads()
{
    std::vector<pid_t> vThreads;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        vThreads.push_back(static_cast<pid_t>(std::strtol(it->path().filename().c_str(), nullptr, 10)));
    if (vThreads.empty())
        vThreads.push_back(0);
    return vThreads;
}
} // namespace

bool SnapshotProcesses(std::vector<CProcessEntry>& vEntries)
{
    vEntries.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it("/proc", ec);
    if (ec)
        return false;
    // Processes come and go while the folder is read: step with error codes
    // so a vanished entry never throws.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec))
    {
        if (ec)
            break;
        const std::string strName = it->path().filename().string();
        if (strName.empty() || !std::all_of(strName.begin(), strName.end(), ::isdigit))
            continue;
        CProcessEntry entry;
        entry.m_uiProcessId = static_cast<std::uint32_t>(std::strtoul(strName.c_str(), nullptr, 10));
        // A process may end between the listing and the read: it is simply not in the list.
        if (!ReadStat(it->path() / "stat", entry))
            continue;
        const std::string strExe = ReadExecutableName(it->path());
        if (!strExe.empty())
            entry.m_strExeFile = strExe;
        vEntries.push_back(std::move(entry));
    }
    std::sort(vEntries.begin(), vEntries.end(),
              [](const CProcessEntry& a, const CProcessEntry& b) { return a.m_uiProcessId < b.m_uiProcessId; });
    return true;
}

std::uint32_t GetCurrentProcessId()
{
    return static_cast<std::uint32_t>(getpid());
}

std::string GetExecutablePath()
{
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string GetProcessExecutableName(std::uint32_t uiProcessId)
{
    const std::filesystem::path folder = std::filesystem::path("/proc") / std::to_string(uiProcessId);
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(folder / "exe", ec);
    if (!ec && !target.empty())
        return target.filename().string();
    CProcessEntry entry;
    return ReadStat(folder / "stat", entry) ? entry.m_strExeFile : std::string();
}

namespace
{
// The nice level of the process before it first changed its own.
int GivenNice()
{
    static const int s_iGiven = []
    {
        errno = 0;
        const int iNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
        return iNice == -1 && errno != 0 ? 0 : iNice;
    }();
    return s_iGiven;
}
} // namespace

bool SetPriorityClass(std::uint32_t uiClass)
{
    for (const CPriorityLevel& level : kPriorityLevels)
    {
        if (level.m_uiClass != uiClass)
            continue;
        // A nice level belongs to one thread here: every thread of the
        // process gets it, as the class does on the original platform. The
        // level the process was started with is the player's (nice): a class
        // never runs the process above it.
        const int iNice = std::max(level.m_iNice, GivenNice());
        bool bAll = true;
        for (const pid_t iThread : OwnThreads())
        {
            if (setpriority(PRIO_PROCESS, static_cast<id_t>(iThread), iNice) != 0 && errno != ESRCH)
                bAll = false;
        }
        return bAll;
    }
    return false;
}

std::uint32_t GetPriorityClass()
{
    errno = 0;
    const int iNice = getpriority(PRIO_PROCESS, 0);
    if (iNice == -1 && errno != 0)
        return NORMAL_PRIORITY_CLASS;
    std::uint32_t uiClass = REALTIME_PRIORITY_CLASS;
    for (const CPriorityLevel& level : kPriorityLevels)
    {
        if (iNice >= level.m_iNice)
            uiClass = level.m_uiClass;
    }
    return uiClass;
}
int RunShellCommand(const char* szCommand)
{
    constexpr const char* SHELL = "/bin/sh";
    if (szCommand == nullptr)
        return access(SHELL, X_OK) == 0 ? 1 : 0;
    char szName[] = "sh";
    char szOption[] = "-c";
    char* apArguments[] = {szName, szOption, const_cast<char*>(szCommand), nullptr};
    pid_t child = 0;
    const int iError = posix_spawn(&child, SHELL, nullptr, nullptr, apArguments, environ);
    if (iError == ENOENT || iError == EACCES)
        return 127 << 8;
    if (iError != 0)
        return -1;
    int iStatus = 0;
    while (waitpid(child, &iStatus, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    return iStatus;
}

bool StartProgram(const std::vector<std::string>& vArguments)
{
    if (vArguments.empty() || vArguments[0].empty())
        return false;
    std::vector<char*> vpArguments;
    for (const std::string& strArgument : vArguments)
        vpArguments.push_back(const_cast<char*>(strArgument.c_str()));
    vpArguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, vpArguments[0], nullptr, nullptr, vpArguments.data(), environ) != 0)
        return false;
    // Collected away from the caller, which must not wait for a browser.
    std::thread(
        [child]
        {
            int iStatus = 0;
            while (waitpid(child, &iStatus, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}
} // namespace Win32
} // namespace Platform
