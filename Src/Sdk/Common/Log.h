#pragma once

#include "Sdk/Common/Format.h"
#include "Sdk/Common/LogOutput.h"

#include <memory>
#include <optional>
#include <string>

namespace Sdk
{
// A log writes lines through its output (and the output's format), keeps an
// optional indentation depth for nested blocks and knows the source location
// of the line being written. Output and indent are not owned.
//
// The process-wide current log is the last log that wrote a line; assertion
// reports go there. It starts on a silent log and becomes null when the
// current log is destroyed.
class CLog
{
    SDK_CLASS_DESC_ROOT(CLog)

public:
    CLog() = default;
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;
    virtual ~CLog();

    virtual CLogIndent* GetIndent() { return m_pIndent; }
    virtual CLogOutput* GetOutput() { return m_pOutput; }
    virtual CLog& SetOutput(CLogOutput* pOutput);
    virtual CLog& SetIndent(CLogIndent* pIndent);
    // Sets the location of the next line, unless a pinned location is
    // waiting: then the pin is consumed and nothing else changes.
    virtual CLog& At(const char* szFile, int iLine);
    // Sets the location and keeps it through the next At.
    virtual CLog& Pin(const char* szFile, int iLine);

    // A formatted line (the output's format adds its columns; "\n" is added).
    CLog& WriteLine(const std::string& strText);
    // Raw text: no format, no newline.
    CLog& Write(const std::string& strText);
    CLog& BeginBlock(const std::string& strName);
    CLog& EndBlock(const std::string& strName);
    // Underscore rules around the title and the local date and time.
    CLog& WriteHeader(const std::string& strTitle);

    CLog& Printf(const char* szFormat, ...) SDK_PRINTF_FORMAT(2, 3);
    // The same, on a log that may be null (then nothing happens).
    static CLog* Printf(CLog* pLog, const char* szFormat, ...) SDK_PRINTF_FORMAT(2, 3);

    bool IsPinned() const { return m_bPinned; }

    static CLog*& GetCurrent();
    static void SetCurrent(CLog* pLog);

private:
    bool Prepare();

    CLogOutput* m_pOutput = nullptr;
    CLogIndent* m_pIndent = nullptr;
    bool m_bPinned = false;
};

// Writes a block's opening line when made and its closing line when it goes.
class CLogBlock
{
    SDK_CLASS_DESC_ROOT(CLogBlock)

public:
    CLogBlock(CLog* pLog, std::string strName);
    virtual ~CLogBlock();
    CLogBlock(const CLogBlock&) = delete;
    CLogBlock& operator=(const CLogBlock&) = delete;

private:
    CLog* m_pLog = nullptr;
    std::string m_strName;
};

// The application log: console, numbered files and debugger through one
// format. Every application log shares one indentation that starts at depth 1.
class CAppLog : public CLog
{
    SDK_CLASS_DESC(CAppLog, CLog)

public:
    CAppLog();
    ~CAppLog() override;

    CLogIndent* GetIndent() override;

    void SetShowDate(bool bShow);
    void SetShowSourceFileLine(bool bShow);
    void SetShowTime(bool bShow);

    CAppLogOutput& GetAppOutput() { return *m_pAppOutput; }

private:
    std::unique_ptr<CAppLogOutput> m_pAppOutput;
};

// printf-style forms on a log that may be null.
CLog* LogWriteF(CLog* pLog, const char* szFormat, ...) SDK_PRINTF_FORMAT(2, 3);
CLog* LogBeginBlockF(CLog* pLog, const char* szFormat, ...) SDK_PRINTF_FORMAT(2, 3);
CLog* LogEndBlockF(CLog* pLog, const char* szFormat, ...) SDK_PRINTF_FORMAT(2, 3);
CLog* LogHeaderF(CLog* pLog, const char* szFormat, ...) SDK_PRINTF_FORMAT(2, 3);
// Opens the block in the caller's holder; it closes when the holder goes.
void LogBlockF(CLog* pLog, std::optional<CLogBlock>& block, const char* szFormat, ...) SDK_PRINTF_FORMAT(3, 4);

// The application's log, or null without an application. The application
// installs the function that answers it (the log layer cannot see the
// application class).
CLog* GetAppLog();
void SetAppLogAccessor(CLog* (*pfnGetAppLog)());
// The application's log, else the current one: for the lines of the run's own log. The current
// log alone is whichever log wrote last, the network's files-only log among them, and a line
// written there never reaches the run's output.
CLog* GetAppLogOrCurrent();

// 246 underscores and two newlines to the debugger output.
void OutputDebugSeparator();
} // namespace Sdk
