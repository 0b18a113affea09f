#pragma once

#include "Sdk/Common/LogCapture.h"

#include <string>
#include <vector>

namespace Test
{
// A capture log that is the current log with assertions on, and counts the
// assertion reports it received by message.
class CAssertCapture : public CCaptureLog
{
public:
    std::vector<std::string> Lines() const { return m_output.Texts(); }
    void Clear() { m_output.m_lEntries.clear(); }

    // How many reports carry this message.
    std::size_t CountMessage(const std::string& strMessage) const
    {
        std::size_t uiCount = 0;
        for (const std::string& strLine : Lines())
        {
            if (strLine.find("message: \"" + strMessage + "\"") != std::string::npos)
            {
                ++uiCount;
            }
        }
        return uiCount;
    }
};
} // namespace Test
