#include "Platform/Win32/System.h"

#include <cstdio>
#include <cstring>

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

void ExitProcessNow(int iExitCode)
{
    _exit(iExitCode);
}
} // namespace Win32
} // namespace Platform
