/*
 * Gathers facts about the machine from the processor, uname, sysconf, the scheduler and small text
 * files of the system. The functions keep no state between calls, so they may be called in any
 * order. When a source fails or lacks the fact, the result is a fallback, such as an empty string,
 * zero or a usual value.
 */
#include "Platform/Win32/MachineInfo.h"

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform
{
namespace Win32
{
namespace
{
// The value after "key" and its separator on the first line that starts
// with the key, or "".
std::string FindKeyValue(const char* szFile, const std::string& strKey, char cSeparator)
{
    // A file that cannot be opened gives no lines, so it ends like a missing key.
    std::ifstream file(szFile);
    for (std::string strLine; std::getline(file, strLine);)
    {
        if (strLine.compare(0, strKey.size(), strKey) != 0)
            continue;
        const std::size_t uiSeparator = strLine.find(cSeparator, strKey.size());
        if (uiSeparator == std::string::npos)
            continue;
        std::string strValue = strLine.substr(uiSeparator + 1);
        // Trims blanks and quotes at both ends: the line PRETTY_NAME="Some Linux 12" gives Some
        // Linux 12. A value made of nothing else gives an empty string.
        const std::size_t uiFirst = strValue.find_first_not_of(" \t\"");
        const std::size_t uiLast = strValue.find_last_not_of(" \t\"");
        return uiFirst == std::string::npos ? std::string() : strValue.substr(uiFirst, uiLast - uiFirst + 1);
    }
    return std::string();
}
} // namespace

bool Cpuid(std::uint32_t uiLeaf, SCpuidRegisters& registers)
{
    registers = SCpuidRegisters();
#if defined(__x86_64__) || defined(__i386__)
    // Asks for subleaf 0. A leaf above the highest one the processor supports gives 0, and the
    // registers keep the zeros set above.
    return __get_cpuid_count(uiLeaf, 0, &registers.eax, &registers.ebx, &registers.ecx, &registers.edx) != 0;
#else
    (void)uiLeaf;
    return false;
#endif
}

std::uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

std::string GetOsDescription()
{
    utsname names = {};
    std::string strText;
    if (uname(&names) == 0)
        strText = std::string(names.sysname) + " " + names.release;
    const std::string strDistribution = FindKeyValue("/etc/os-release", "PRETTY_NAME", '=');
    // The comma is added only when the kernel's part is there to be separated from.
    if (!strDistribution.empty())
        strText += (strText.empty() ? "" : ", ") + strDistribution;
    return strText;
}

std::uint64_t GetPhysicalMemoryBytes()
{
    const long lPages = sysconf(_SC_PHYS_PAGES);
    const long lPageSize = sysconf(_SC_PAGESIZE);
    // Both factors are widened before the product, which may not fit a 32-bit long: 2,000,000
    // pages of 4096 bytes are 8,192,000,000 bytes.
    return lPages > 0 && lPageSize > 0 ? static_cast<std::uint64_t>(lPages) * static_cast<std::uint64_t>(lPageSize) : 0;
}

std::uint32_t GetProcessorCount()
{
    const long lCount = sysconf(_SC_NPROCESSORS_ONLN);
    return lCount > 0 ? static_cast<std::uint32_t>(lCount) : 1;
}

std::uint32_t GetPageSize()
{
    const long lPageSize = sysconf(_SC_PAGESIZE);
    return lPageSize > 0 ? static_cast<std::uint32_t>(lPageSize) : 4096;
}

std::uint32_t GetActiveProcessorMask()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process 0 means the caller. On failure the mask names just the first processor.
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    std::uint32_t uiMask = 0;
    for (int i = 0; i < 32; ++i)
    {
        // Processors 0, 1 and 3 give 1 + 2 + 8 = 11.
        if (CPU_ISSET(i, &set))
            uiMask |= 1U << i;
    }
    return uiMask;
}

std::uint64_t GetMinimumApplicationAddress()
{
    std::ifstream file("/proc/sys/vm/mmap_min_addr");
    // A file that cannot be read and a limit of 0 both end as 0 here and take the fallback.
    std::uint64_t uiAddress = 0;
    file >> uiAddress;
    return uiAddress != 0 ? uiAddress : 0x10000;
}

std::uint64_t GetMaximumApplicationAddress()
{
    // Follows from the pointer size of the build; the kernel is not asked.
    return sizeof(void*) == 8 ? 0x7FFFFFFFEFFFULL : 0xBFFFFFFFULL;
}

std::uint32_t GetProcessorMhzHint()
{
    const std::string strMhz = FindKeyValue("/proc/cpuinfo", "cpu MHz", ':');
    // strtod gives 0 for an empty string, and the cast cuts the fraction: 2399.998 becomes 2399.
    return static_cast<std::uint32_t>(std::strtod(strMhz.c_str(), nullptr));
}

std::string GetMachineName()
{
    utsname names = {};
    return uname(&names) == 0 ? std::string(names.machine) : std::string();
}
} // namespace Win32
} // namespace Platform
