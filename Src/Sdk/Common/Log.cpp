#include "Sdk/Common/Log.h"

#include "Platform/Win32/System.h"
#include "Sdk/Common/Win32/Win32SystemTime.h"

#include <cstdarg>

namespace Sdk
{
namespace
{
constexpr std::size_t kRuleLength = 246;
constexpr unsigned int kAppLogFirstDepth = 1;

// Plain pointer, constant-initialised and never destroyed, so that logs
// destroyed at exit can still compare themselves with it.
CLog* s_pCurrentLog = nullptr;
CLog* (*s_pfnGetAppLog)() = nullptr;

void EnsureCurrentLogHolder()
{
    static CLog s_silentLog;
    static const bool s_bStarted = (s_pCurrentLog = &s_silentLog, true);
    (void)s_bStarted;
}

std::string Rule()
{
    return std::string(kRuleLength, '_');
}

std::string FormatArgs(const char* szFormat, va_list args)
{
    std::string strText;
    FormatV(&strText, szFormat, args);
    return strText;
}
} // namespace

CLog::~CLog()
{
    if (s_pCurrentLog == this)
        s_pCurrentLog = nullptr;
}

CLog& CLog::SetOutput(CLogOutput* pOutput)
{
    m_pOutput = pOutput;
    return *this;
}

CLog& CLog::SetIndent(CLogIndent* pIndent)
{
    m_pIndent = pIndent;
    return *this;
}

CLog& CLog::At(const char* szFile, int iLine)
{
    if (m_bPinned)
    {
        m_bPinned = false;
        return *this;
    }
    if (CLogOutput* pOutput = GetOutput())
        pOutput->SetSource(szFile, iLine);
    return *this;
}

CLog& CLog::Pin(const char* szFile, int iLine)
{
    if (CLogOutput* pOutput = GetOutput())
        pOutput->SetSource(szFile, iLine);
    m_bPinned = true;
    return *this;
}

// Steps shared by both writes: without an output nothing happens; otherwise
// the depth goes to the output and this log becomes the current one.
bool CLog::Prepare()
{
    CLogOutput* pOutput = GetOutput();
    if (!pOutput)
        return false;
    if (CLogIndent* pIndent = GetIndent())
        pOutput->SetIndent(static_cast<int>(pIndent->GetDepth()));
    SetCurrent(this);
    return true;
}

CLog& CLog::WriteLine(const std::string& strText)
{
    if (Prepare())
        GetOutput()->WriteLine(strText + "\n");
    return *this;
}

CLog& CLog::Write(const std::string& strText)
{
    if (Prepare())
        GetOutput()->Output(strText);
    return *this;
}

CLog& CLog::BeginBlock(const std::string& strName)
{
    WriteLine(std::string());
    if (CLogIndent* pIndent = GetIndent())
    {
        WriteLine(" +- " + strName);
        pIndent->Indent();
    }
    else
    {
        WriteLine("Begin " + strName);
    }
    WriteLine(std::string());
    return *this;
}

CLog& CLog::EndBlock(const std::string& strName)
{
    WriteLine(std::string());
    if (CLogIndent* pIndent = GetIndent())
    {
        pIndent->Undent();
        WriteLine(" +- " + strName);
    }
    else
    {
        WriteLine("End " + strName);
    }
    WriteLine(std::string());
    return *this;
}

CLog& CLog::WriteHeader(const std::string& strTitle)
{
    int iYear = 0, iMonth = 0, iDay = 0, iHour = 0, iMinute = 0, iSecond = 0;
    Win32::CSystemTime().GetLocalTime(&iYear, &iMonth, &iDay, &iHour, &iMinute, &iSecond);
    const std::string strDate = Format("%04d/%02d/%02d %02d:%02d:%02d", iYear, iMonth, iDay, iHour, iMinute, iSecond);
    const std::string strRule = Rule() + "\n\n";
    Write(strRule);
    Write(strTitle + " - " + strDate + "\n");
    Write(strRule);
    return *this;
}

CLog& CLog::Printf(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string strText = FormatArgs(szFormat, args);
    va_end(args);
    return WriteLine(strText);
}

CLog* CLog::Printf(CLog* pLog, const char* szFormat, ...)
{
    if (!pLog)
        return nullptr;
    va_list args;
    va_start(args, szFormat);
    const std::string strText = FormatArgs(szFormat, args);
    va_end(args);
    pLog->WriteLine(strText);
    return pLog;
}

CLog*& CLog::GetCurrent()
{
    EnsureCurrentLogHolder();
    return s_pCurrentLog;
}

void CLog::SetCurrent(CLog* pLog)
{
    EnsureCurrentLogHolder();
    s_pCurrentLog = pLog;
}

CLogBlock::CLogBlock(CLog* pLog, std::string strName) : m_pLog(pLog), m_strName(std::move(strName))
{
    if (m_pLog)
        m_pLog->BeginBlock(m_strName);
}

CLogBlock::~CLogBlock()
{
    if (!m_pLog)
        return;
    m_pLog->At("", 0);
    m_pLog->EndBlock(m_strName);
}

CAppLog::CAppLog() : m_pAppOutput(std::make_unique<CAppLogOutput>())
{
    SetOutput(m_pAppOutput.get());
}

CAppLog::~CAppLog()
{
    SetOutput(nullptr);
}

CLogIndent* CAppLog::GetIndent()
{
    static CLogIndent s_sharedIndent(kAppLogFirstDepth);
    return &s_sharedIndent;
}

void CAppLog::SetShowDate(bool bShow)
{
    m_pAppOutput->GetAppFormat().SetShowDate(bShow);
}

void CAppLog::SetShowSourceFileLine(bool bShow)
{
    m_pAppOutput->GetAppFormat().SetShowSourceFileLine(bShow);
}

void CAppLog::SetShowTime(bool bShow)
{
    m_pAppOutput->GetAppFormat().SetShowTime(bShow);
}

#define SDK_LOG_FORWARD_F(name, call)                                                                                  \
    CLog* name(CLog* pLog, const char* szFormat, ...)                                                                  \
    {                                                                                                                  \
        if (!pLog)                                                                                                     \
            return nullptr;                                                                                            \
        va_list args;                                                                                                  \
        va_start(args, szFormat);                                                                                      \
        const std::string strText = FormatArgs(szFormat, args);                                                        \
        va_end(args);                                                                                                  \
        pLog->call(strText);                                                                                           \
        return pLog;                                                                                                   \
    }

SDK_LOG_FORWARD_F(LogWriteF, Write)
SDK_LOG_FORWARD_F(LogBeginBlockF, BeginBlock)
SDK_LOG_FORWARD_F(LogEndBlockF, EndBlock)
SDK_LOG_FORWARD_F(LogHeaderF, WriteHeader)
#undef SDK_LOG_FORWARD_F

void LogBlockF(CLog* pLog, std::optional<CLogBlock>& block, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string strText = FormatArgs(szFormat, args);
    va_end(args);
    block.reset();
    block.emplace(pLog, strText);
}

CLog* GetAppLog()
{
    return s_pfnGetAppLog ? s_pfnGetAppLog() : nullptr;
}

void SetAppLogAccessor(CLog* (*pfnGetAppLog)())
{
    s_pfnGetAppLog = pfnGetAppLog;
}

CLog* GetAppLogOrCurrent()
{
    CLog* pLog = GetAppLog();
    return pLog ? pLog : CLog::GetCurrent();
}

void OutputDebugSeparator()
{
    Platform::Win32::OutputDebugStringA((Rule() + "\n\n").c_str());
}
} // namespace Sdk
