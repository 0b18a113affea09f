/*
 * Builds the columns that stand in front of a log line. A one-column format puts its prefix and
 * separator before the text it is given, so columns nest: the last one applied stands leftmost.
 * CAppLogFormat chains up to four columns this way. Source and depth must be set before Format
 * uses them, while date and time are read from the clock during Format.
 */
#include "Sdk/Common/LogFormat.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"

namespace Sdk
{
namespace
{
constexpr const char* kIndentColumn = " | ";

// Cuts after the last slash of either kind: "Src/Sdk/Log.cpp" gives "Log.cpp", and a path without
// a slash comes back whole.
std::string BaseName(const std::string& strPath)
{
    const std::size_t uiSlash = strPath.find_last_of("\\/");
    return uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
}
} // namespace

void CLogIndent::Undent()
{
    SDK_ASSERT(m_uiDepth > 0, "Logger indent / undent mismatch !");
    // The depth is unsigned, so a decrement at 0 would wrap to a huge value; this check holds it
    // there when execution continues past the assertion.
    if (m_uiDepth > 0)
        --m_uiDepth;
}

CLogFormat& CLogFormat::SetSource(const char*, int)
{
    return *this;
}

CLogFormat& CLogFormat::SetIndent(int)
{
    return *this;
}

std::string CLogFormat::Format(const std::string& strText)
{
    return strText;
}

std::string CLogFormatPrefix::Format(const std::string& strText)
{
    return Prefix() + Separator() + strText;
}

CLogFormatTime::CLogFormatTime() : m_pSystemTime(std::make_unique<Win32::CSystemTime>()) {}

CLogFormatTime::~CLogFormatTime() = default;

std::string CLogFormatTime::Prefix()
{
    int iHour = 0, iMinute = 0, iSecond = 0;
    m_pSystemTime->GetLocalTime(nullptr, nullptr, nullptr, &iHour, &iMinute, &iSecond);
    return Sdk::Format("%02d:%02d:%02d", iHour, iMinute, iSecond);
}

std::string CLogFormatDate::Prefix()
{
    int iMonth = 0, iDay = 0;
    GetSystemTime().GetLocalTime(nullptr, &iMonth, &iDay, nullptr, nullptr, nullptr);
    return Sdk::Format("%02d/%02d", iMonth, iDay);
}

CLogFormat& CLogFormatIndent::SetIndent(int iDepth)
{
    m_iDepth = iDepth;
    return *this;
}

std::string CLogFormatIndent::Prefix()
{
    std::string strPrefix;
    for (int i = 0; i < m_iDepth; ++i)
        strPrefix += kIndentColumn;
    return strPrefix;
}

CLogFormat& CLogFormatSourceFileLine::SetSource(const char* szFile, int iLine)
{
    m_strFile = szFile ? szFile : "";
    m_iLine = iLine;
    return *this;
}

std::string CLogFormatSourceFileLine::Prefix()
{
    const std::string strName = m_bShortName ? BaseName(m_strFile) : m_strFile;
    const char* szFormat = m_bUnpadded ? "%s(%04d)" : (m_bShortName ? "%32.32s(%04d)" : "%64.64s(%04d)");
    return Sdk::Format(szFormat, strName.c_str(), m_iLine);
}

CAppLogFormat::CAppLogFormat()
    : m_pIndent(std::make_unique<CLogFormatIndent>()), m_pDate(std::make_unique<CLogFormatDate>()),
      m_pTime(std::make_unique<CLogFormatTime>()), m_pSource(std::make_unique<CLogFormatSourceFileLine>())
{
}

CAppLogFormat::~CAppLogFormat() = default;

CLogFormat& CAppLogFormat::SetSource(const char* szFile, int iLine)
{
    if (m_bShowDate || m_bShowSource)
        m_pSource->SetSource(szFile, iLine);
    return *this;
}

CLogFormat& CAppLogFormat::SetIndent(int iDepth)
{
    m_pIndent->SetIndent(iDepth);
    return *this;
}

std::string CAppLogFormat::Format(const std::string& strText)
{
    std::string strLine = m_pIndent->Format(strText);
    // The date brings source and time with it, whatever their switches say. Without the date, the
    // time appears only beside the source.
    if (m_bShowDate)
        return m_pSource->Format(m_pDate->Format(m_pTime->Format(strLine)));
    if (m_bShowSource)
    {
        if (m_bShowTime)
            strLine = m_pTime->Format(strLine);
        return m_pSource->Format(strLine);
    }
    return strLine;
}
} // namespace Sdk
