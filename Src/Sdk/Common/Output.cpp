#include "Sdk/Common/Output.h"

#include "Sdk/Common/Error.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/System.h"

namespace Sdk
{
namespace
{
struct CBand
{
    int m_iFirstLevel;
    const char* m_szName;
};

// Gravest first: a level belongs to the first band whose start it reaches.
constexpr CBand kBands[] = {
    {OUTPUT_ERROR, "Error"},
    {OUTPUT_ASSERT, "Assert"},
    {OUTPUT_WARNING, "Warning"},
    {OUTPUT_MESSAGE, "Message"},
};

// Where the application's output says its lines come from; the pin set just
// before keeps the caller's location instead.
constexpr const char* kAppLogSourceFile = "Vantrel/Src/Sdk/App/AppLog";
constexpr int kAppLogSourceLine = 273;

bool IsErrorLevel(int iLevel)
{
    return iLevel >= OUTPUT_ERROR;
}

bool IsWarningLevel(int iLevel)
{
    return iLevel >= OUTPUT_WARNING && iLevel < OUTPUT_ASSERT;
}
} // namespace

const char* GetOutputBandName(int iLevel)
{
    for (const CBand& band : kBands)
    {
        if (iLevel >= band.m_iFirstLevel)
            return band.m_szName;
    }
    return "";
}

COutput& COutput::SetLevel(int iLevel)
{
    m_iLevel = iLevel;
    return *this;
}

COutput& COutput::At(const char* szFile, int iLine)
{
    m_strFile = szFile ? szFile : "";
    m_iLine = iLine;
    return *this;
}

void COutput::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
}

void COutput::Write(const std::string& strText)
{
    Output(FormatLine(strText));
}

void COutput::End()
{
    if (IsErrorLevel(m_iLevel))
        ExitThroughSystem();
}

std::string COutput::FormatLine(const std::string& strText)
{
    std::string strLine =
        Format("%s(%d) : %s : %s", m_strFile.c_str(), m_iLine, GetOutputBandName(m_iLevel), strText.c_str());
    if (!IsErrorLevel(m_iLevel))
        return strLine;
    const CErrorStack* pErrors = CErrorStack::GetInstance();
    const CError* pActive = pErrors ? pErrors->FindActive() : nullptr;
    if (pActive)
        strLine += " (Last system error : " + pActive->GetText() + ")";
    return strLine;
}

void COutput::Output(const std::string&) {}

bool COutput::IsAlert()
{
    return m_bEnabled && (IsErrorLevel(m_iLevel) || IsWarningLevel(m_iLevel));
}

CLog* COutput::SetLog(CLog* pLog)
{
    m_pLog = pLog;
    return m_pLog;
}

std::string CAppOutput::FormatLine(const std::string& strText)
{
    return std::string(GetOutputBandName(GetLevel())) + " : " + strText;
}

void CAppOutput::Output(const std::string& strLine)
{
    CLog* pLog = GetLog();
    if (!pLog)
        return;
    pLog->Pin(GetFile().c_str(), GetLine());
    pLog->At(kAppLogSourceFile, kAppLogSourceLine);
    pLog->WriteLine(strLine);
}
} // namespace Sdk
