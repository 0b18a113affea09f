#pragma once

#include "ScreenGuiGameHost.h"

#include <map>
#include <string>

namespace Test
{
// The game's texts as a table; a label it lacks is "_" + label. Wide texts
// carry one character per UTF-8 byte, as the localisation gives them.
class CLabelGuiHost : public CScreenGuiGameHost
{
public:
    using CScreenGuiGameHost::CScreenGuiGameHost;

    std::wstring GetText(const std::string& strLabel) const override
    {
        const auto it = m_texts.find(strLabel);
        const std::string strBytes = it != m_texts.end() ? it->second : "_" + strLabel;
        std::wstring wstrText;
        for (unsigned char c : strBytes)
            wstrText += static_cast<wchar_t>(c);
        return it != m_texts.end() && it->second == "\x01" ? m_wstrWide : wstrText;
    }
    std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const override
    {
        std::wstring wstrText = GetText(strLabel);
        for (const auto& [strName, strValue] : parameters)
            wstrText += L" " + std::wstring(strName.begin(), strName.end()) + L"=" +
                        std::wstring(strValue.begin(), strValue.end());
        return wstrText;
    }

    std::map<std::string, std::string> m_texts;
    std::wstring m_wstrWide;
};

} // namespace Test
