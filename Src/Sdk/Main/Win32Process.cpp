/*
 * Finds out who started the program, and sets, reads and explains its scheduling priority. The
 * parent lookup takes one snapshot of the process list and searches it twice, first for the
 * current process and then for the parent id found there. Setting and reading the priority share
 * one table that pairs enum values with Win32 priority classes, searched by enum value in one
 * direction and by class in the other. The help texts are picked by the enum's number instead, so
 * their order is tied to it.
 */
#include "Sdk/Main/Win32Process.h"

#include "Platform/Win32/Process.h"
#include "Sdk/Common/TextLines.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Sdk
{
namespace Win32
{
namespace
{
using ProcessList = std::vector<Platform::Win32::CProcessEntry>;

// Returns a pointer into vList, valid only while that vector lives unchanged; null means no entry
// has the id.
const Platform::Win32::CProcessEntry* FindProcess(const ProcessList& vList, std::uint32_t uiProcessId)
{
    const auto it = std::find_if(vList.begin(), vList.end(),
                                 [uiProcessId](const auto& entry) { return entry.m_uiProcessId == uiProcessId; });
    return it == vList.end() ? nullptr : &*it;
}

struct CPriorityClass
{
    EProcessPriority m_ePriority;
    std::uint32_t m_uiClass;
};

// One row for each EProcessPriority value; a value without a row could be neither set nor
// reported.
constexpr CPriorityClass kPriorityClasses[] = {
    {PROCESS_PRIORITY_REALTIME, Platform::Win32::REALTIME_PRIORITY_CLASS},
    {PROCESS_PRIORITY_HIGH, Platform::Win32::HIGH_PRIORITY_CLASS},
    {PROCESS_PRIORITY_NORMAL, Platform::Win32::NORMAL_PRIORITY_CLASS},
    {PROCESS_PRIORITY_IDLE, Platform::Win32::IDLE_PRIORITY_CLASS},
};

const std::initializer_list<const char*> kHelpRealtime = {
    "Highest possible priority.",
    "The threads of the process preempt the threads of all other processes, including operating system processes "
    "performing important tasks.",
    "For example, a real-time process that executes for more than a very brief interval can cause disk caches not "
    "to flush or cause the mouse to be unresponsive.",
};
const std::initializer_list<const char*> kHelpHigh = {
    "Time-critical tasks that must be executed immediately.",
    "The threads of the process preempt the threads of normal or idle priority class processes.",
    "An example is the Task List, which must respond quickly when called by the user, regardless of the load on the "
    "operating system.",
    "Use extreme care when using the high-priority class, because a high-priority class application can use nearly "
    "all available CPU time.",
};
const std::initializer_list<const char*> kHelpNormal = {
    "No special scheduling needs.",
};
const std::initializer_list<const char*> kHelpIdle = {
    "Run only when the system is idle.",
    "The threads of the process are preempted by the threads of any process running in a higher priority class.",
    "An example is a screen saver.",
    "The idle-priority class is inherited by child processes.",
};
} // namespace

bool GetParentProcessInfo(CParentProcessInfo& info)
{
    ProcessList vList;
    if (!Platform::Win32::SnapshotProcesses(vList))
        return false;
    const auto* pSelf = FindProcess(vList, Platform::Win32::GetCurrentProcessId());
    if (!pSelf)
        return false;
    info.m_uiParentProcessId = pSelf->m_uiParentProcessId;
    // Searched in the same snapshot as the current process. If the parent is not listed, its id is
    // still filled in from our own entry and the call succeeds.
    if (const auto* pParent = FindProcess(vList, info.m_uiParentProcessId))
    {
        info.m_uiParentParentProcessId = pParent->m_uiParentProcessId;
        info.m_strParentExeFile = pParent->m_strExeFile;
    }
    return true;
}

bool SetProcessPriority(EProcessPriority ePriority)
{
    for (const CPriorityClass& priority : kPriorityClasses)
    {
        if (priority.m_ePriority == ePriority)
            return Platform::Win32::SetPriorityClass(priority.m_uiClass);
    }
    // Reached only by a value without a table row; the process's priority is then left alone.
    return false;
}

EProcessPriority GetProcessPriority()
{
    const std::uint32_t uiClass = Platform::Win32::GetPriorityClass();
    for (const CPriorityClass& priority : kPriorityClasses)
    {
        if (priority.m_uiClass == uiClass)
            return priority.m_ePriority;
    }
    // A class missing from the table, such as Win32's above-normal one, is reported as normal.
    return PROCESS_PRIORITY_NORMAL;
}

void GetProcessPriorityHelp(const EProcessPriority& ePriority, CTextLines* pLines)
{
    if (!pLines)
        return;
    pLines->Clear();
    // Indexed by the enum's value, so the order must stay realtime, high, normal, idle: 2 picks
    // kHelpNormal.
    static const std::initializer_list<const char*>* const s_apHelp[] = {&kHelpRealtime, &kHelpHigh, &kHelpNormal,
                                                                         &kHelpIdle};
    const int iIndex = static_cast<int>(ePriority);
    // The lines were cleared above, so a value outside 0 to 3 leaves them without any help text.
    if (iIndex < 0 || iIndex > PROCESS_PRIORITY_IDLE)
        return;
    for (const char* pszLine : *s_apHelp[iIndex])
        pLines->AddLine(pszLine);
}
} // namespace Win32
} // namespace Sdk
