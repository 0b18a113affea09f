#pragma once

#include <cstdint>
#include <string>

// Facts of the machine the program runs on, for the system report: what
// the Windows version, system-information and CPUID calls told the game,
// read here from the processor and the kernel.
namespace Platform
{
namespace Win32
{
struct SCpuidRegisters
{
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

// False (all zeros) where the processor has no CPUID instruction.
bool Cpuid(std::uint32_t uiLeaf, SCpuidRegisters& registers);
// The time-stamp counter, 0 where there is none.
std::uint64_t ReadTimeStampCounter();
// The kernel's name and release with the distribution's name:
// "Linux 6.1.0-18-amd64, Debian GNU/Linux 12 (bookworm)".
std::string GetOsDescription();
std::uint64_t GetPhysicalMemoryBytes();
std::uint32_t GetProcessorCount();
std::uint32_t GetPageSize();
// The processors this process may run on, one bit each (the first 32).
std::uint32_t GetActiveProcessorMask();
std::uint64_t GetMinimumApplicationAddress();
std::uint64_t GetMaximumApplicationAddress();
// The kernel's idea of the first processor's clock, 0 when it has none.
std::uint32_t GetProcessorMhzHint();
// "x86_64" and the like.
std::string GetMachineName();
} // namespace Win32
} // namespace Platform
