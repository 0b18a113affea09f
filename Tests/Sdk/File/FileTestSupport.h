#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"

#include <string>
#include <vector>

namespace Test
{
// A log whose lines are kept for the test to read.
class CCaptureLog : public Sdk::CLog
{
public:
    CCaptureLog() { SetOutput(&m_output); }
    ~CCaptureLog() override { SetOutput(nullptr); }

    const std::vector<std::string>& Lines() const { return m_output.m_lLines; }
    bool Contains(const std::string& strPart) const
    {
        for (const std::string& strLine : Lines())
        {
            if (strLine.find(strPart) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    struct COutput : Sdk::CLogOutput
    {
        bool Output(const std::string& strText) override
        {
            m_lLines.push_back(strText);
            return true;
        }
        std::vector<std::string> m_lLines;
    };
    COutput m_output;
};

// Switches assertion reports on for a test and makes a capture log current,
// so that the test can read the reports.
class CAssertCapture
{
public:
    CAssertCapture()
    {
        Sdk::SetAssertsEnabled(true);
        m_log.WriteLine("capture");
    }
    ~CAssertCapture() { Sdk::SetAssertsEnabled(false); }

    bool Reported(const std::string& strMessage) const { return m_log.Contains("\"" + strMessage + "\""); }
    std::size_t Count() const { return m_log.Lines().size() - 1; }

private:
    CCaptureLog m_log;
};
} // namespace Test
