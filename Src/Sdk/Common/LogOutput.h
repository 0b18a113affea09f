#pragma once

#include "Sdk/Common/LogFormat.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sdk
{
// Where a log's lines go. The format is not owned and may be null.
class CLogOutput
{
    SDK_CLASS_DESC_ROOT(CLogOutput)

public:
    virtual ~CLogOutput() = default;

    virtual CLogOutput& SetFormat(CLogFormat* pFormat);
    virtual CLogOutput& SetSource(const char* szFile, int iLine);
    virtual CLogOutput& SetIndent(int iDepth);
    // The formatted line goes to Output; answers what Output answers.
    virtual bool WriteLine(const std::string& strText);
    virtual bool Output(const std::string& strText) = 0;

    CLogFormat* GetFormat() const { return m_pFormat; }

private:
    CLogFormat* m_pFormat = nullptr;
};

// The debugger output (the standard error stream on this platform).
class CLogOutputTrace : public CLogOutput
{
    SDK_CLASS_DESC(CLogOutputTrace, CLogOutput)

public:
    bool Output(const std::string& strText) override;
};

// Numbered files "<base>NNN.log", opened for appending; after the maximum
// count of writes the next write goes to the next number.
class CLogOutputFile : public CLogOutput
{
    SDK_CLASS_DESC(CLogOutputFile, CLogOutput)

public:
    CLogOutputFile();
    ~CLogOutputFile() override;

    // False when the file cannot be opened; the next write tries again.
    bool Output(const std::string& strText) override;

    void SetName(const std::string& strBaseName);
    void SetMaxLines(int iMaxWrites);
    // A run writes at most this many files and bytes to one log: a flood of
    // lines fills no disk. Its last line then says so; the rest is counted.
    static constexpr int DEFAULT_MAX_FILES = 16;
    static constexpr std::uint64_t DEFAULT_MAX_BYTES = 32ull * 1024 * 1024;
    void SetBounds(int iMaxFiles, std::uint64_t uiMaxBytes);
    std::uint64_t GetDroppedLines() const { return m_uiDropped; }
    std::string MakeFileName(int iNumber) const;

    int GetFileNumber() const { return m_iFileNumber; }
    std::string GetCurrentFileName() const { return MakeFileName(m_iFileNumber); }

private:
    void CloseFile();
    void ReportOpenFailure(const std::string& strFileName, int iError);

    std::string m_strBaseName = "report";
    std::FILE* m_pFile = nullptr;
    bool m_bKeepOpen = false;
    int m_iFileNumber = 0;
    int m_iWrites = 0;
    int m_iMaxWrites = 10000;
    bool m_bOpenFailureReported = false;
    int m_iMaxFiles = DEFAULT_MAX_FILES;
    std::uint64_t m_uiMaxBytes = DEFAULT_MAX_BYTES;
    std::uint64_t m_uiBytes = 0;
    std::uint64_t m_uiDropped = 0;
    bool m_bFull = false;
};

// The process's standard output, each line cut to the console width.
class CLogOutputConsole : public CLogOutput
{
    SDK_CLASS_DESC(CLogOutputConsole, CLogOutput)

public:
    bool Output(const std::string& strText) override;
    void SetWidth(int iWidth);
    // At most width - 1 characters; a cut line keeps its last character (its
    // newline).
    std::string Fit(const std::string& strText) const;

private:
    int m_iWidth = 80;
};

// The application log's outputs: console, numbered files and debugger, all
// through one shared format, plus any output added to the list. Where the
// debugger output goes where the console goes, a line goes to the console
// only. Writes are serialised, so that another thread may add a last line.
class CAppLogOutput : public CLogOutput
{
    SDK_CLASS_DESC(CAppLogOutput, CLogOutput)

public:
    CAppLogOutput();
    ~CAppLogOutput() override;

    CLogOutput& SetSource(const char* szFile, int iLine) override;
    CLogOutput& SetIndent(int iDepth) override;
    bool WriteLine(const std::string& strText) override;
    bool Output(const std::string& strText) override;

    // The list does not own the output; it receives the shared format.
    void AddOutput(CLogOutput* pOutput);
    void RemoveOutput(CLogOutput* pOutput);

    // The text, as given, into the files only, from a thread that is not the
    // log's: waits at most the given time for a write in progress and answers
    // false when that write did not end.
    bool AppendToFileFromOtherThread(const std::string& strText, std::chrono::milliseconds wait);

    CAppLogFormat& GetAppFormat() { return *m_pFormat; }
    CLogOutputConsole& GetConsoleOutput() { return *m_pConsole; }
    CLogOutputFile& GetFileOutput() { return *m_pFile; }
    CLogOutputTrace& GetTraceOutput() { return *m_pTrace; }

private:
    bool SkipsOutput(const CLogOutput* pOutput) const;

    std::unique_ptr<CAppLogFormat> m_pFormat;
    std::unique_ptr<CLogOutputConsole> m_pConsole;
    std::unique_ptr<CLogOutputFile> m_pFile;
    std::unique_ptr<CLogOutputTrace> m_pTrace;
    std::vector<CLogOutput*> m_lOutputs;
    // Recursive: an output that reports through the log must not block it.
    std::recursive_timed_mutex m_writing;
};
} // namespace Sdk
