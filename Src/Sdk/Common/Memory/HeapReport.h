#pragma once

#include <string>

namespace Sdk
{
class CLog;

namespace Mem
{
// Source locations the memory reports show, fixed so logs read the same
// from build to build.
constexpr const char* REPORT_FACADE_FILE = "Vantrel/Src/Sdk/Common/Memory/MemFacade";
constexpr int REPORT_HEAPS_BEGIN_LINE = 301;
constexpr int REPORT_HEAPS_END_LINE = 312;
constexpr int REPORT_MANAGERS_BEGIN_LINE = 266;
constexpr int REPORT_MANAGERS_END_LINE = 277;

// A titled block of a memory report: opened at one line, closed at another.
// Without a log nothing is written.
class CReportBlock
{
public:
    CReportBlock(CLog* pLog, std::string strTitle, int iBeginLine, int iEndLine,
                 const char* pszFile = REPORT_FACADE_FILE);
    ~CReportBlock();
    CReportBlock(const CReportBlock&) = delete;
    CReportBlock& operator=(const CReportBlock&) = delete;

private:
    CLog* m_pLog;
    std::string m_strTitle;
    int m_iEndLine;
    const char* m_pszFile;
};
} // namespace Mem
} // namespace Sdk
