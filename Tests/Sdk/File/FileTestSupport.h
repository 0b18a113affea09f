#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileBase.h"

#include <memory>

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

// The process's output for one test: keeps every message it is given.
class CCaptureOutput : public Sdk::COutput
{
public:
    void Output(const std::string& strLine) override { m_lLines.push_back(strLine); }

    const std::vector<std::string>& Lines() const { return m_lLines; }
    bool Contains(const std::string& strPart) const
    {
        for (const std::string& strLine : m_lLines)
        {
            if (strLine.find(strPart) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::vector<std::string> m_lLines;
};

const std::string FILE_TEST_DATA = SKARVEL_FILE_TEST_DATA;

// The bytes a file holds in its buffer; "<null>" for no file.
inline std::string Content(const std::unique_ptr<Sdk::CFileBase>& pFile)
{
    if (!pFile)
        return "<null>";
    if (!pFile->GetBuffer())
        return "";
    return std::string(reinterpret_cast<const char*>(pFile->GetBuffer()), pFile->GetDataSize());
}

// Writes a zip archive with the given entries (deflated), in order.
void WriteZip(const std::string& strPath, const std::vector<std::pair<std::string, std::string>>& entries);
} // namespace Test
