/*
 * Keeps an ordered list of text lines, with AddLine enforcing the maximum for both ways of adding,
 * and joins the lines into one text.
 */
#include "Sdk/Common/TextLines.h"

namespace Sdk
{
CTextLines& CTextLines::AddLine(const std::string& strLine)
{
    m_vstrLines.push_back(strLine);
    // With a maximum of 3, a fourth line erases the first; with a maximum of 0 the new line goes
    // too.
    if (m_vstrLines.size() > m_uiMaxLines)
        m_vstrLines.erase(m_vstrLines.begin(), m_vstrLines.end() - m_uiMaxLines);
    return *this;
}

CTextLines& CTextLines::AddLines(const CTextLines& other)
{
    // Copy first: the other list may be this one.
    const std::vector<std::string> vstrLines = other.m_vstrLines;
    for (const std::string& strLine : vstrLines)
        AddLine(strLine);
    return *this;
}

std::string JoinTextLines(const std::vector<std::string>& vstrLines)
{
    std::string strText;
    for (std::size_t i = 0; i < vstrLines.size(); ++i)
    {
        if (i > 0)
            strText += '\n';
        strText += vstrLines[i];
    }
    return strText;
}

std::string CTextLines::Join() const
{
    return JoinTextLines(m_vstrLines);
}
} // namespace Sdk
