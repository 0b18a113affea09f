/*
 * Carries log lines to the debugger output, numbered files and standard output. The base WriteLine
 * formats the text, if a format is set, and hands the result to the virtual Output, which does the
 * writing. CAppLogOutput spreads one call over a list of outputs that share its format, so a
 * source or depth set once counts for them all. Its writing calls hold one mutex, which also
 * guards the file output's counters when a second thread appends.
 */
#include "Sdk/Common/LogOutput.h"

#include "Platform/Win32/System.h"
#include "Sdk/Common/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Sdk
{
namespace
{
constexpr const char* kAppLogFileBaseName = "report";
constexpr int kAppLogMaxWritesPerFile = 500000;
} // namespace

CLogOutput& CLogOutput::SetFormat(CLogFormat* pFormat)
{
    m_pFormat = pFormat;
    return *this;
}

CLogOutput& CLogOutput::SetSource(const char* szFile, int iLine)
{
    if (m_pFormat)
        m_pFormat->SetSource(szFile, iLine);
    return *this;
}

CLogOutput& CLogOutput::SetIndent(int iDepth)
{
    if (m_pFormat)
        m_pFormat->SetIndent(iDepth);
    return *this;
}

bool CLogOutput::WriteLine(const std::string& strText)
{
    return Output(m_pFormat ? m_pFormat->Format(strText) : strText);
}

bool CLogOutputTrace::Output(const std::string& strText)
{
    Platform::Win32::OutputDebugStringA(strText.c_str());
    return true;
}

CLogOutputFile::CLogOutputFile() = default;

CLogOutputFile::~CLogOutputFile()
{
    CloseFile();
}

bool CLogOutputFile::Output(const std::string& strText)
{
    // A dropped line answers true, so callers do not take a reached bound for a failed write.
    if (m_bFull)
    {
        ++m_uiDropped;
        return true;
    }
    // With a maximum of 3, writes 1 to 3 go to number 0 and the fourth opens number 1. A write is
    // one call, however many newlines its text holds.
    if (++m_iWrites > m_iMaxWrites)
    {
        ++m_iFileNumber;
        m_iWrites = 0;
    }
    std::string strLast;
    // Checked after the number may have advanced, so with 16 files the step to number 16 trips the
    // bound and the notice goes to number 15. The text that trips it is not written and counts as
    // the first dropped line.
    if (m_iFileNumber >= m_iMaxFiles || m_uiBytes + strText.size() > m_uiMaxBytes)
    {
        // The notice ends the last file the bound lets the log have.
        m_iFileNumber = std::min(m_iFileNumber, std::max(m_iMaxFiles - 1, 0));
        m_bFull = true;
        ++m_uiDropped;
        strLast = Format("Log: this run's log reached its bound (%d files, %llu bytes): its further lines are not "
                         "written\n",
                         m_iMaxFiles, static_cast<unsigned long long>(m_uiMaxBytes));
    }
    const std::string& strWritten = m_bFull ? strLast : strText;
    if (!m_pFile)
    {
        const std::string strFileName = MakeFileName(m_iFileNumber);
        // Append mode keeps what an earlier run left in the file; those older bytes do not count
        // towards this run's bound.
        m_pFile = std::fopen(strFileName.c_str(), "a");
        if (!m_pFile)
        {
            ReportOpenFailure(strFileName, errno);
            return false;
        }
        m_bOpenFailureReported = false;
    }
    std::fwrite(strWritten.data(), 1, strWritten.size(), m_pFile);
    m_uiBytes += strWritten.size();
    if (!m_bKeepOpen)
        CloseFile();
    return true;
}

void CLogOutputFile::SetName(const std::string& strBaseName)
{
    // Closing makes the next write open a file under the new name. The file number, write count
    // and byte count carry on.
    CloseFile();
    m_strBaseName = strBaseName;
}

void CLogOutputFile::SetMaxLines(int iMaxWrites)
{
    m_iMaxWrites = iMaxWrites;
}

void CLogOutputFile::SetBounds(int iMaxFiles, std::uint64_t uiMaxBytes)
{
    m_iMaxFiles = iMaxFiles;
    m_uiMaxBytes = uiMaxBytes;
}

std::string CLogOutputFile::MakeFileName(int iNumber) const
{
    return Format("%s%03d.log", m_strBaseName.c_str(), iNumber);
}

void CLogOutputFile::CloseFile()
{
    if (m_pFile)
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

// Said once on the debugger output until the file opens again: the log
// itself cannot carry the news, and a failing write must not flood it.
void CLogOutputFile::ReportOpenFailure(const std::string& strFileName, int iError)
{
    if (m_bOpenFailureReported)
        return;
    m_bOpenFailureReported = true;
    const std::string strReport =
        Format("Log file \"%s\" cannot be opened for appending (%s); its lines are lost until it can\n",
               strFileName.c_str(), std::strerror(iError));
    Platform::Win32::OutputDebugStringA(strReport.c_str());
}

bool CLogOutputConsole::Output(const std::string& strText)
{
    const std::string strLine = Fit(strText);
    std::fwrite(strLine.data(), 1, strLine.size(), stdout);
    // Standard output may be buffered, so the flush brings each line out before a later crash
    // could lose it.
    std::fflush(stdout);
    return true;
}

void CLogOutputConsole::SetWidth(int iWidth)
{
    m_iWidth = iWidth;
}

// At width 80, a 100-character line keeps its first 79 characters plus its last one. A text of 3
// characters or fewer that does not fit keeps its tail instead: at width 3, "abc" becomes "bc". A
// width of 0 or less keeps nothing but that last character of a longer text.
std::string CLogOutputConsole::Fit(const std::string& strText) const
{
    const std::size_t uiKeep = static_cast<std::size_t>(std::max(m_iWidth - 1, 0));
    if (strText.size() <= uiKeep)
        return strText;
    if (strText.size() > 3)
        return strText.substr(0, uiKeep) + strText.back();
    return strText.substr(strText.size() - uiKeep);
}

CAppLogOutput::CAppLogOutput()
    : m_pFormat(std::make_unique<CAppLogFormat>()), m_pConsole(std::make_unique<CLogOutputConsole>()),
      m_pFile(std::make_unique<CLogOutputFile>()), m_pTrace(std::make_unique<CLogOutputTrace>())
{
    m_pFile->SetName(kAppLogFileBaseName);
    m_pFile->SetMaxLines(kAppLogMaxWritesPerFile);
    SetFormat(m_pFormat.get());
    AddOutput(m_pConsole.get());
    AddOutput(m_pFile.get());
    AddOutput(m_pTrace.get());
}

CAppLogOutput::~CAppLogOutput()
{
    // The list holds borrowed pointers, so clearing it destroys no output; the built-in ones
    // belong to the unique_ptr members.
    m_lOutputs.clear();
}

CLogOutput& CAppLogOutput::SetSource(const char* szFile, int iLine)
{
    m_pFormat->SetSource(szFile, iLine);
    return *this;
}

CLogOutput& CAppLogOutput::SetIndent(int iDepth)
{
    m_pFormat->SetIndent(iDepth);
    return *this;
}

// Only the trace output can be skipped, and only while the console is in the list. Once the
// console is removed, the trace output receives the lines again, so they are not lost.
bool CAppLogOutput::SkipsOutput(const CLogOutput* pOutput) const
{
    if (pOutput != m_pTrace.get())
        return false;
    const bool bConsole = std::find(m_lOutputs.begin(), m_lOutputs.end(), m_pConsole.get()) != m_lOutputs.end();
    return bConsole && Platform::Win32::IsDebugOutputStandardOutput();
}

// Each output formats the text itself through the shared format, which is why the lock covers the
// whole loop. The answer is true even when an output fails.
bool CAppLogOutput::WriteLine(const std::string& strText)
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_writing);
    for (CLogOutput* pOutput : m_lOutputs)
    {
        if (!SkipsOutput(pOutput))
            pOutput->WriteLine(strText);
    }
    return true;
}

bool CAppLogOutput::Output(const std::string& strText)
{
    std::lock_guard<std::recursive_timed_mutex> lock(m_writing);
    for (CLogOutput* pOutput : m_lOutputs)
    {
        if (!SkipsOutput(pOutput))
            pOutput->Output(strText);
    }
    return true;
}

// Goes straight to the file output, without format and whether or not that output is still in the
// list. It also answers false when the file cannot be opened.
bool CAppLogOutput::AppendToFileFromOtherThread(const std::string& strText, std::chrono::milliseconds wait)
{
    std::unique_lock<std::recursive_timed_mutex> lock(m_writing, wait);
    if (!lock.owns_lock())
        return false;
    return m_pFile->Output(strText);
}

void CAppLogOutput::AddOutput(CLogOutput* pOutput)
{
    if (!pOutput)
        return;
    m_lOutputs.push_back(pOutput);
    pOutput->SetFormat(m_pFormat.get());
}

void CAppLogOutput::RemoveOutput(CLogOutput* pOutput)
{
    // Takes out every occurrence, since AddOutput accepts the same output twice and would then
    // write each line to it twice.
    m_lOutputs.erase(std::remove(m_lOutputs.begin(), m_lOutputs.end(), pOutput), m_lOutputs.end());
}
} // namespace Sdk
