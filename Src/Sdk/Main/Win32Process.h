#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
class CTextLines;

namespace Win32
{
// Who started the program, as the process list names it.
struct CParentProcessInfo
{
    std::uint32_t m_uiParentProcessId = 0;
    std::uint32_t m_uiParentParentProcessId = 0;
    std::string m_strParentExeFile;
};

enum EProcessPriority : int
{
    PROCESS_PRIORITY_REALTIME = 0,
    PROCESS_PRIORITY_HIGH = 1,
    PROCESS_PRIORITY_NORMAL = 2,
    PROCESS_PRIORITY_IDLE = 3,
};

// True once the current process was found in the process list, also when its
// parent has gone (the parent's own fields then stay as they were).
bool GetParentProcessInfo(CParentProcessInfo& info);

bool SetProcessPriority(EProcessPriority ePriority);
EProcessPriority GetProcessPriority();

// Replaces the lines with the help text of the priority; null is ignored.
void GetProcessPriorityHelp(const EProcessPriority& ePriority, CTextLines* pLines);
} // namespace Win32
} // namespace Sdk
