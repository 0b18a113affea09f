/*
 * Writes debug text to standard error, tells whether both output streams share a target, and ends
 * the process.
 */
#include "Platform/Win32/System.h"

#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace Win32
{
void OutputDebugStringA(const char* szText)
{
    if (!szText)
        return;
    std::fputs(szText, stderr);
    std::fflush(stderr);
}

bool IsDebugOutputStandardOutput()
{
    struct stat output
    {
    };
    struct stat error
    {
    };
    if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0)
        return false;
    // Device and inode together identify a file; an inode number alone can repeat on another
    // device.
    return output.st_dev == error.st_dev && output.st_ino == error.st_ino;
}

void ExitProcessNow(int iExitCode)
{
    _exit(iExitCode);
}
} // namespace Win32
} // namespace Platform
