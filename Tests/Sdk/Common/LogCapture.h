#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"

#include <string>
#include <vector>

namespace Test
{
// Its own (inline) namespace keeps these classes apart at link time from
// other test helpers of the same names in the same test program.
inline namespace LogCapture
{
// An output that keeps every text it is given, with the source location that
// was current when the text arrived.
class CCaptureOutput : public Sdk::CLogOutput
{
public:
    struct CEntry
    {
        std::string m_strText;
        std::string m_strFile;
        int m_iLine = 0;
        int m_iDepth = 0;
    };

    Sdk::CLogOutput& SetSource(const char* szFile, int iLine) override
    {
        m_strFile = szFile ? szFile : "";
        m_iLine = iLine;
        return Sdk::CLogOutput::SetSource(szFile, iLine);
    }

    Sdk::CLogOutput& SetIndent(int iDepth) override
    {
        m_iDepth = iDepth;
        return Sdk::CLogOutput::SetIndent(iDepth);
    }

    bool Output(const std::string& strText) override
    {
        m_lEntries.push_back({strText, m_strFile, m_iLine, m_iDepth});
        return true;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> lTexts;
        for (const CEntry& entry : m_lEntries)
            lTexts.push_back(entry.m_strText);
        return lTexts;
    }

    std::vector<CEntry> m_lEntries;

private:
    std::string m_strFile;
    int m_iLine = 0;
    int m_iDepth = 0;
};

// A log with a capture output that is the current log, with assertions on
// for the test's duration (the switch is process-wide, so it is restored).
class CCaptureLog
{
public:
    explicit CCaptureLog(bool bAsserts = true) : m_bPreviousAsserts(Sdk::AssertsEnabled())
    {
        m_log.SetOutput(&m_output);
        Sdk::CLog::SetCurrent(&m_log);
        Sdk::SetAssertsEnabled(bAsserts);
    }
    ~CCaptureLog()
    {
        Sdk::SetAssertsEnabled(m_bPreviousAsserts);
        if (Sdk::CLog::GetCurrent() == &m_log)
            Sdk::CLog::SetCurrent(nullptr);
    }

    std::size_t Count() const { return m_output.m_lEntries.size(); }
    const CCaptureOutput::CEntry& Last() const { return m_output.m_lEntries.back(); }

    Sdk::CLog m_log;
    CCaptureOutput m_output;

private:
    bool m_bPreviousAsserts;
};
} // namespace LogCapture
} // namespace Test
