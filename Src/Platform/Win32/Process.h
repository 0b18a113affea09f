#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Process list and priority classes, read from /proc and set with setpriority.
namespace Platform
{
namespace Win32
{
struct CProcessEntry
{
    std::uint32_t m_uiProcessId = 0;
    std::uint32_t m_uiParentProcessId = 0;
    std::string m_strExeFile; // the bare executable name, as the process list reports it
};

// Fills the list with every process visible now, in ascending process ID.
// False when the process list cannot be read at all.
bool SnapshotProcesses(std::vector<CProcessEntry>& vEntries);

std::uint32_t GetCurrentProcessId();

// The running program's full path; empty when it cannot be read.
std::string GetExecutablePath();

// The file name of a process's executable, from /proc/<pid>/exe (the process
// list's name is cut to 15 characters); the list's short name when the link
// cannot be read, empty for a process that is gone.
std::string GetProcessExecutableName(std::uint32_t uiProcessId);

// Priority classes keep their Win32 values; each maps to a nice level.
enum : std::uint32_t
{
    NORMAL_PRIORITY_CLASS = 0x00000020,
    IDLE_PRIORITY_CLASS = 0x00000040,
    HIGH_PRIORITY_CLASS = 0x00000080,
    REALTIME_PRIORITY_CLASS = 0x00000100,
    BELOW_NORMAL_PRIORITY_CLASS = 0x00004000,
    ABOVE_NORMAL_PRIORITY_CLASS = 0x00008000,
};

// False for an unknown class or when the system refuses (raising priority
// needs privileges here, as it does on the original platform for realtime).
bool SetPriorityClass(std::uint32_t uiClass);
std::uint32_t GetPriorityClass();

// The C library's system(), without its taking over SIGINT and SIGQUIT while
// the command runs: a quit signal still reaches the program. Answers the
// command's wait status (127 as the exit code when no shell starts, -1 when
// no process could be made); without a command, whether a shell exists.
int RunShellCommand(const char* szCommand);

// Starts a program found on the PATH with exactly these arguments (the first
// is the program's name), through no shell, and does not wait for it; its end
// is collected in the background. False when it could not be started.
bool StartProgram(const std::vector<std::string>& vArguments);
} // namespace Win32
} // namespace Platform
