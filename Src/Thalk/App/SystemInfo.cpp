/*
 * Writes a description of the machine into the log. WriteSystemReport sorts the requested kinds
 * into the basic report, made of nested operating system, system and processor blocks, and the
 * diagnostic report, made of one container per kind. Both take their processor data from
 * CCpuInfo::Get, which reads the identity and measures the clock on first use and then hands out
 * the same record. The feature lines come from a fixed table matched against the record's feature
 * bits.
 */
#include "Thalk/App/SystemInfo.h"

#include "Platform/Win32/MachineInfo.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace Thalk
{
namespace
{
// Pairs a bit position in the processor's feature word with the name printed for it.
struct SFeature
{
    int iBit;
    const char* szName;
};

// The three groups are all tested against the same feature word, so a bit listed in several groups
// gives several lines, at times with different wording. No name may be longer than NAME_WIDTH,
// because the padding is an unsigned subtraction that would wrap.
const SFeature FEATURES[] = {
    // Group 1.
    {0, "Floating-Point unit on chip"},
    {1, "Virtual Mode Extention"},
    {2, "Debugging Extention"},
    {3, "Page Size Extention"},
    {4, "Time Stamp Counter"},
    {5, "Model Specific Registers"},
    {6, "Physical Address Extention"},
    {7, "Machine Check Exception"},
    {8, "CMPXCHG8 Instruction"},
    {9, "Software-accessible local APIC on Chip"},
    {11, "Fast System Call"},
    {12, "Memory Type Range Registers"},
    {13, "Page Global Enable"},
    {14, "Machine Check Architecture"},
    {15, "Conditional Move Instruction"},
    {16, "Page Attribute Table"},
    {17, "36-bit Page Size Extention"},
    {18, "Processor Serial Number"},
    {19, "CLFSH instruction supported"},
    {21, "Debug Store"},
    {22, "APCI supported"},
    {23, "MMX technology"},
    {24, "Fast Floating Point Save and Restore"},
    {25, "Streaming SIMD Extension"},
    {26, "SSE2"},
    {27, "SS - Self Snoop"},
    {29, "TM - Thermal Monitor Support"},
    {30, "64bit Intel Architecture"},
    // Group 2.
    {0, "Floating-Point unit on chip"},
    {1, "Virtual Mode Extention"},
    {2, "Debugging Extention"},
    {3, "Page Size Extention"},
    {4, "Time Stamp Counter"},
    {5, "Model Specific Registers"},
    {6, "Page Address Extension"},
    {7, "Machine Check Exception"},
    {8, "CMPXCHG8 Instruction"},
    {9, "On-chip APIC"},
    {12, "Memory Type Range Registers"},
    {13, "Page Global Enable"},
    {14, "Machine Check Architecture"},
    {15, "Integer Conditional Move Instruction"},
    {16, "Page Attribute Table"},
    {17, "36-bit Page Size Extension"},
    {23, "MMX technology"},
    {24, "Fast floating point save and restore"},
    // Group 3.
    {0, "Floating-Point unit on chip"},
    {1, "Virtual Mode Extention"},
    {2, "Debugging Extention"},
    {3, "Page Size Extention"},
    {4, "Time Stamp Counter"},
    {5, "Model Specific Registers"},
    {6, "Page Address Extension"},
    {7, "Machine Check Exception"},
    {8, "CMPXCHG8 Instruction"},
    {9, "On-chip APIC"},
    {11, "Fast System Call"},
    {12, "Memory Type Range Registers"},
    {13, "Page Global Enable"},
    {14, "Machine Check Architecture"},
    {15, "Integer Conditional Move Instruction"},
    {16, "Page Attribute Table"},
    {17, "36-bit Page Size Extension"},
    {22, "AMD Multimedia Instructions Extensions"},
    {23, "MMX technology"},
    {24, "Fast floating point save and restore"},
    {30, "AMD 3DNOW! Extensions"},
    {31, "AMD 3DNOW! Technology"},
};
// The longest names in the table have exactly 38 characters and get no dots. An 18 character label
// needs 38 - 18 = 20 dots for its colon to line up with theirs.
constexpr std::size_t NAME_WIDTH = 38;
// The labels of the first processor lines are 18 characters wide.
const std::string LABEL_DOTS(NAME_WIDTH - 18, '.');

// Indexed by report kind minus SYSTEM_REPORT_DIAGNOSTIC_SYSTEM, so the ten names must keep the
// order of kinds 2 to 11: kind 4 takes entry 2, "DxDiag_DirectSound".
const char* const DIAGNOSTIC_CONTAINERS[] = {
    "DxDiag_SystemInfo",        "DxDiag_DisplayDevices", "DxDiag_DirectSound",   "DxDiag_DirectMusic",
    "DxDiag_DirectInput",       "DxDiag_DirectPlay",     "DxDiag_SystemDevices", "DxDiag_DirectXFiles",
    "DxDiag_DirectShowFilters", "DxDiag_LogicalDisks",
};

// Takes the four bytes in memory order, which on a little-endian processor puts the lowest first:
// 0x756E6547 gives "Genu". The explicit length keeps zero bytes in the text.
std::string RegisterText(std::uint32_t uiValue)
{
    return std::string(reinterpret_cast<const char*>(&uiValue), 4);
}

// The clock: the time-stamp counter over a short wait, or the kernel's
// figure where there is no counter.
std::uint32_t MeasureMhz()
{
    const std::uint64_t uiStart = Platform::Win32::ReadTimeStampCounter();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint64_t uiEnd = Platform::Win32::ReadTimeStampCounter();
    // The elapsed time is measured rather than taken as 50 ms, since a sleep may last longer than
    // asked.
    const auto uiMicroseconds = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    // A start of 0 counts as no counter. The other two tests keep the subtraction from wrapping
    // and the division from having a zero divisor.
    if (uiStart == 0 || uiEnd <= uiStart || uiMicroseconds == 0)
        return Platform::Win32::GetProcessorMhzHint();
    // Ticks per microsecond are megahertz: 150,000,000 ticks in 50,000 microseconds give 3000.
    return static_cast<std::uint32_t>((uiEnd - uiStart) / uiMicroseconds);
}

// The block object lives until the function returns, so it still exists when the line is printed;
// the other block writers rely on the same scoping.
void WriteOsBlock(Sdk::CLog* pLog)
{
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "OS");
    Sdk::CLog::Printf(pLog, "OS Name...: %s", Platform::Win32::GetOsDescription().c_str());
}

void WriteSystemBlock(Sdk::CLog* pLog)
{
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "System");
    // The identifier is a constant 0; nothing is asked of the platform for it.
    Sdk::CLog::Printf(pLog, "OEM ID........................: %u", 0U);
    Sdk::CLog::Printf(pLog, "Number of processors..........: %u", Platform::Win32::GetProcessorCount());
    Sdk::CLog::Printf(pLog, "Page size.....................: %u", Platform::Win32::GetPageSize());
    Sdk::CLog::Printf(pLog, "Processor type................: %s", Platform::Win32::GetMachineName().c_str());
    // Shifting by 20 divides by 1,048,576 and drops the rest: 8,589,934,592 bytes print as 8192
    // MB.
    Sdk::CLog::Printf(pLog, "Physical memory...............: %llu MB",
                      static_cast<unsigned long long>(Platform::Win32::GetPhysicalMemoryBytes() >> 20));
    Sdk::CLog::Printf(pLog, "Minimum application address...: %llx",
                      static_cast<unsigned long long>(Platform::Win32::GetMinimumApplicationAddress()));
    Sdk::CLog::Printf(pLog, "Maximum application address...: %llx",
                      static_cast<unsigned long long>(Platform::Win32::GetMaximumApplicationAddress()));
    Sdk::CLog::Printf(pLog, "Active processor mask.........: %u", Platform::Win32::GetActiveProcessorMask());
}

void WriteCpuBlock(Sdk::CLog* pLog)
{
    // Fetched before the block opens, so on first use the wait for the clock measurement falls
    // ahead of the block's lines.
    const CCpuInfo& cpu = CCpuInfo::Get();
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "CPU");
    const char* szDots = LABEL_DOTS.c_str();
    Sdk::CLog::Printf(pLog, "Vendor string.....%s: %s", szDots, cpu.m_strVendor.c_str());
    Sdk::CLog::Printf(pLog, "Name..............%s: %s", szDots, cpu.m_strName.c_str());
    Sdk::CLog::Printf(pLog, "Features..........%s: 0x%X", szDots, cpu.m_uiFeatures);
    Sdk::CLog::Printf(pLog, "MHZ...............%s: %d", szDots, static_cast<int>(cpu.m_uiMhz));
    Sdk::CLog::Printf(pLog, "Performance.......%s: %e", szDots, static_cast<double>(cpu.m_uiPerformanceFrequency));
    Sdk::CLog::Printf(pLog, "Seconds per clock.%s: %e", szDots, static_cast<double>(cpu.m_fSecondsPerClock));
    Sdk::CLog::Printf(pLog, "Type..............%s: %d", szDots, static_cast<int>(cpu.m_uiType));
    Sdk::CLog::Printf(pLog, "Family............%s: %d", szDots, static_cast<int>(cpu.m_uiFamily));
    Sdk::CLog::Printf(pLog, "Model.............%s: %d", szDots, static_cast<int>(cpu.m_uiModel));
    Sdk::CLog::Printf(pLog, "Stepping..........%s: %d", szDots, static_cast<int>(cpu.m_uiStepping));
    // Each line goes through "%s" so that its text is never read as a format string.
    for (const std::string& strLine : ProcessorFeatureLines(cpu.m_uiFeatures))
        Sdk::CLog::Printf(pLog, "%s", strLine.c_str());
}

// The platform's diagnostic report: its system container holds what this
// machine tells of itself; the other containers have nothing to say here.
void WriteDiagnosticReport(Sdk::CLog* pLog, const std::vector<std::uint32_t>& vuiKinds)
{
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "Report");
    // Walks the kinds in numeric order rather than in the order of the list, so a kind listed
    // twice still gives one container.
    for (std::uint32_t uiKind = SYSTEM_REPORT_DIAGNOSTIC_SYSTEM; uiKind <= SYSTEM_REPORT_DIAGNOSTIC_LAST; ++uiKind)
    {
        if (std::find(vuiKinds.begin(), vuiKinds.end(), uiKind) == vuiKinds.end())
            continue;
        std::optional<Sdk::CLogBlock> container;
        Sdk::LogBlockF(pLog, container, "%s", DIAGNOSTIC_CONTAINERS[uiKind - SYSTEM_REPORT_DIAGNOSTIC_SYSTEM]);
        // The containers of kinds 3 to 11 are opened and left without lines.
        if (uiKind != SYSTEM_REPORT_DIAGNOSTIC_SYSTEM)
            continue;
        const CCpuInfo& cpu = CCpuInfo::Get();
        // The vendor stands in when no name was found. That does not happen for Intel, whose
        // lookup answers "Unknown processor" at worst, but does for vendors other than Intel and
        // AMD.
        const std::pair<std::string, std::string> PROPERTIES[] = {
            {"szOSEx", Platform::Win32::GetOsDescription()},
            {"szProcessorEnglish", cpu.m_strName.empty() ? cpu.m_strVendor : cpu.m_strName},
            {"dwPhysicalMemory",
             Sdk::ToString(static_cast<unsigned long long>(Platform::Win32::GetPhysicalMemoryBytes()))},
            {"dwNumberOfProcessors", Sdk::ToString(Platform::Win32::GetProcessorCount())},
        };
        // The names are padded to the longest one so that the equals signs line up:
        // "dwNumberOfProcessors" has 20 characters, so "szOSEx" gets 14 blanks.
        std::size_t uiWidth = 0;
        for (const auto& property : PROPERTIES)
            uiWidth = std::max(uiWidth, property.first.size());
        for (const auto& [strName, strValue] : PROPERTIES)
            Sdk::CLog::Printf(pLog, "%s%s = %s", strName.c_str(), std::string(uiWidth - strName.size(), ' ').c_str(),
                              strValue.c_str());
    }
}
} // namespace

// Only the last two digits are rounded; the hundreds are kept and carry over when the rest goes up
// to 100.
std::uint32_t RoundProcessorMhz(std::uint32_t uiMhz)
{
    // The closing 100 is above any remainder, which is 99 at most, so the loop finds an upper step
    // for every input.
    static const std::uint32_t STEPS[] = {0, 20, 33, 50, 60, 66, 80, 90, 100};
    const std::uint32_t uiRest = uiMhz % 100;
    for (std::size_t i = 1; i < std::size(STEPS); ++i)
    {
        if (STEPS[i] <= uiRest)
            continue;
        const std::uint32_t uiBelow = STEPS[i - 1];
        // For 2992 the rest is 92, between 90 and 100; 2 is less than 8, so the result is 2990.
        // For 2995 both distances are 5, the comparison fails and the result is 3000.
        return uiRest - uiBelow < STEPS[i] - uiRest ? uiMhz - uiRest + uiBelow : uiMhz - uiRest + STEPS[i];
    }
    return uiMhz;
}

// Looks the name up by family and then by model. Type 1 changes the answer only for the models
// that have an OverDrive wording, and a pair not listed leaves the switch for the common fallback,
// so the name is never empty.
std::string IntelProcessorName(std::uint32_t uiFamily, std::uint32_t uiModel, std::uint32_t uiType,
                               std::uint32_t uiExtendedFamily)
{
    const bool bOverDrive = uiType == 1;
    switch (uiFamily)
    {
    case 4:
        if (uiModel == 4)
            return "486(TM) SL processor";
        if (uiModel == 7)
            return "Write-Back Enhanced DX2(TM) processor";
        if (uiModel == 8)
            return bOverDrive ? "DX4(TM) OverDrive(R) processor" : "DX4(TM) processor";
        break;
    case 5:
        if (uiModel >= 1 && uiModel <= 4)
            return bOverDrive ? "Pentium(R) OverDrive(R) processor" : "Pentium(R) processor";
        break;
    case 6:
        if (uiModel == 1)
            return "Pentium(R) Pro processor";
        if (uiModel == 3)
            return bOverDrive ? "Pentium(R) II OverDrive(R) processor" : "Pentium(R) II processor";
        if (uiModel == 5)
            return "Pentium(R) II processor";
        if (uiModel == 6)
            return "Celeron(TM) processor";
        if (uiModel == 7 || uiModel == 8)
            return "Pentium(R) III processor";
        if (uiModel == 10)
            return "Pentium(R) III Xeon processor";
        break;
    case 15:
        // Tested before the model: any extended family other than 0 gives this name, even with
        // model 0.
        if (uiExtendedFamily != 0)
            return "Itanium(R) II";
        if (uiModel == 0)
            return "Pentium(R) 4 processor";
        break;
    default:
        break;
    }
    return "Unknown processor";
}

// Gives one line per table entry in table order, whether the bit is set or not, so the number of
// lines does not depend on the processor.
std::vector<std::string> ProcessorFeatureLines(std::uint32_t uiFeatures)
{
    std::vector<std::string> vstrLines;
    for (const SFeature& feature : FEATURES)
    {
        const std::string strName = feature.szName;
        // The unsigned 1 keeps the shift well defined for bit 31, which the table uses.
        const bool bOn = (uiFeatures & (1U << feature.iBit)) != 0;
        // "SSE2" is followed by 38 - 4 = 34 dots, then a colon and its state.
        vstrLines.push_back(strName + std::string(NAME_WIDTH - strName.size(), '.') + ": " + (bOn ? "ON" : "OFF"));
    }
    return vstrLines;
}

// Reads the vendor first, since it decides how the rest is read. Each early return leaves the
// fields not yet reached at their defaults, so callers must expect an empty name, zero features
// or, without the instruction, an empty vendor.
void CCpuInfo::ReadIdentity()
{
    Platform::Win32::SCpuidRegisters registers;
    if (!Platform::Win32::Cpuid(0, registers))
        return;
    m_uiHighestLeaf = registers.eax;
    // Leaf 0 spreads the vendor text over EBX, EDX and ECX in that order: "Genu", "ineI", "ntel".
    // Taking the registers alphabetically would scramble it and fail both comparisons below.
    m_strVendor = RegisterText(registers.ebx) + RegisterText(registers.edx) + RegisterText(registers.ecx);
    const bool bIntel = m_strVendor == "GenuineIntel";
    const bool bAmd = m_strVendor == "AuthenticAMD";
    if (!bIntel && !bAmd)
        return;
    Platform::Win32::Cpuid(1, registers);
    const std::uint32_t uiSignature = registers.eax;
    m_uiFeatures = registers.edx;
    // A signature of 0x683 splits into type 0, family 6, model 8 and stepping 3, which the Intel
    // lookup names "Pentium(R) III processor".
    m_uiType = (uiSignature >> 12) & 0x3;
    m_uiFamily = (uiSignature >> 8) & 0xF;
    m_uiModel = (uiSignature >> 4) & 0xF;
    m_uiStepping = uiSignature & 0xF;
    if (bIntel)
    {
        // The extended fields are stored apart and not merged into family and model. Signature
        // 0x906EA gives family 6, model 14 and extended model 9, and the lookup, which sees only
        // model 14, answers "Unknown processor".
        m_uiExtendedFamily = (uiSignature >> 20) & 0xFF;
        m_uiExtendedModel = (uiSignature >> 16) & 0xF;
        m_strName = IntelProcessorName(m_uiFamily, m_uiModel, m_uiType, m_uiExtendedFamily);
        return;
    }
    // This leaf reports the highest extended leaf. A 0 means there are none, so the features of
    // leaf 1 stay and the name remains empty.
    Platform::Win32::Cpuid(0x80000000U, registers);
    if (registers.eax == 0)
        return;
    Platform::Win32::Cpuid(0x80000001U, registers);
    // On AMD the extended feature word replaces the one from leaf 1, so the feature lines show
    // these bits.
    m_uiFeatures = registers.edx;
    std::string strBrand;
    // Three leaves of four registers with four bytes each make up the brand text of 48 bytes.
    for (std::uint32_t uiLeaf = 0x80000002U; uiLeaf <= 0x80000004U; ++uiLeaf)
    {
        Platform::Win32::Cpuid(uiLeaf, registers);
        for (std::uint32_t uiValue : {registers.eax, registers.ebx, registers.ecx, registers.edx})
            strBrand += RegisterText(uiValue);
    }
    // Cuts the text at its first zero byte. A brand that fills all 48 bytes is kept whole, because
    // c_str adds a terminator of its own.
    m_strName = strBrand.substr(0, std::strlen(strBrand.c_str()));
}

// Read at the first report rather than at program load, so that no start
// of the program waits for the clock to be measured.
const CCpuInfo& CCpuInfo::Get()
{
    // The language runs this initialiser once, even with several threads calling, so later calls
    // return without another measurement.
    static const CCpuInfo s_cpu = []
    {
        CCpuInfo cpu;
        cpu.ReadIdentity();
        cpu.m_uiMhz = RoundProcessorMhz(MeasureMhz());
        cpu.m_uiPerformanceFrequency = 1000000000U;
        // 3000 MHz gives 1 / 3,000,000,000, about 3.3e-10 seconds. A clock under 10 MHz rounds to
        // 0, and 1.0 then avoids the division by zero.
        cpu.m_fSecondsPerClock = cpu.m_uiMhz != 0 ? 1.0F / (static_cast<float>(cpu.m_uiMhz) * 1000000.0F) : 1.0F;
        return cpu;
    }();
    return s_cpu;
}

// A list may mix both sorts of kind: {0, 2} writes the basic report and then the diagnostic one.
// An empty list writes nothing.
bool WriteSystemReport(Sdk::CLog* pLog, const std::vector<std::uint32_t>& vuiKinds)
{
    const bool bDiagnostic =
        std::any_of(vuiKinds.begin(), vuiKinds.end(),
                    [](std::uint32_t uiKind)
                    { return uiKind >= SYSTEM_REPORT_DIAGNOSTIC_SYSTEM && uiKind <= SYSTEM_REPORT_DIAGNOSTIC_LAST; });
    const bool bOutside =
        std::any_of(vuiKinds.begin(), vuiKinds.end(),
                    [](std::uint32_t uiKind)
                    { return uiKind < SYSTEM_REPORT_DIAGNOSTIC_SYSTEM || uiKind > SYSTEM_REPORT_DIAGNOSTIC_LAST; });
    if (bOutside)
    {
        // Every 0 in the list writes a full basic report, so a repeated 0 repeats it. Kind 1 and
        // kinds above 11 reach this loop too but write nothing.
        for (std::uint32_t uiKind : vuiKinds)
        {
            if (uiKind != SYSTEM_REPORT_BASIC)
                continue;
            // The outer block outlives the three calls below, which open their own blocks while it
            // exists.
            std::optional<Sdk::CLogBlock> block;
            Sdk::LogBlockF(pLog, block, "System informations");
            WriteOsBlock(pLog);
            WriteSystemBlock(pLog);
            WriteCpuBlock(pLog);
        }
    }
    if (bDiagnostic)
        WriteDiagnosticReport(pLog, vuiKinds);
    return false;
}

bool ReportSystemInfo(Sdk::CLog* pLog, std::uint32_t uiKind)
{
    return WriteSystemReport(pLog, {uiKind});
}
} // namespace Thalk
