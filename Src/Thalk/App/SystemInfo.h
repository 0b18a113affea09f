#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CLog;
} // namespace Sdk

namespace Thalk
{
// What the processor says of itself, read once (the first report).
struct CCpuInfo
{
    std::string m_strName;
    std::string m_strVendor;
    std::uint32_t m_uiFeatures = 0;
    std::uint32_t m_uiMhz = 0;
    std::uint32_t m_uiPerformanceFrequency = 1;
    float m_fSecondsPerClock = 1.0F;
    std::uint32_t m_uiHighestLeaf = 0;
    std::uint32_t m_uiType = 0;
    std::uint32_t m_uiFamily = 0;
    std::uint32_t m_uiModel = 0;
    std::uint32_t m_uiStepping = 0;
    std::uint32_t m_uiExtendedFamily = 0;
    std::uint32_t m_uiExtendedModel = 0;

    static const CCpuInfo& Get();
    // Fills the record from the processor's leaves; the clock comes apart.
    void ReadIdentity();
};

// Report kinds: 0 the basic report (operating system, system, processor);
// 2 to 11 the sections of the platform's diagnostic report.
enum ESystemReport : std::uint32_t
{
    SYSTEM_REPORT_BASIC = 0,
    SYSTEM_REPORT_NONE = 1,
    SYSTEM_REPORT_DIAGNOSTIC_SYSTEM = 2,
    SYSTEM_REPORT_DIAGNOSTIC_LAST = 11,
};

// Writes the report of one kind into the log; answers false.
bool ReportSystemInfo(Sdk::CLog* pLog, std::uint32_t uiKind);
bool WriteSystemReport(Sdk::CLog* pLog, const std::vector<std::uint32_t>& vuiKinds);

// A measured clock to the usual steps of a hundred: 0, 20, 33, 50, 60, 66,
// 80, 90 (ties go up).
std::uint32_t RoundProcessorMhz(std::uint32_t uiMhz);
std::string IntelProcessorName(std::uint32_t uiFamily, std::uint32_t uiModel, std::uint32_t uiType,
                               std::uint32_t uiExtendedFamily);
// The feature lines of the processor block: name padded with dots, "ON"/"OFF".
std::vector<std::string> ProcessorFeatureLines(std::uint32_t uiFeatures);
} // namespace Thalk
