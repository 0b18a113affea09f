#pragma once

#include "Sdk/Common/Output.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Test
{
// The process output for one test: keeps every message with its level instead
// of writing it, and never ends the process, whatever the level.
class COutputCapture : public Sdk::COutput
{
public:
    struct CMessage
    {
        int iLevel;
        std::string strText;
    };

    void Write(const std::string& strText) override { m_messages.push_back({GetLevel(), strText}); }
    void End() override {}

    const std::vector<CMessage>& Messages() const { return m_messages; }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const CMessage& message : m_messages)
        {
            texts.push_back(message.strText);
        }
        return texts;
    }
    size_t Count(const std::string& strText) const
    {
        return static_cast<size_t>(std::count_if(m_messages.begin(), m_messages.end(),
                                                 [&](const CMessage& m) { return m.strText == strText; }));
    }
    bool Contains(const std::string& strPart) const
    {
        return std::any_of(m_messages.begin(), m_messages.end(),
                           [&](const CMessage& m) { return m.strText.find(strPart) != std::string::npos; });
    }
    void Clear() { m_messages.clear(); }

private:
    std::vector<CMessage> m_messages;
};
} // namespace Test
