#pragma once

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Singleton.h"

#include <string>

namespace Sdk
{
class CLog;

// Output levels: larger is graver; each band starts at its constant.
enum : int
{
    OUTPUT_MESSAGE = 0x000F,
    OUTPUT_WARNING = 0x00F0,
    OUTPUT_ASSERT = 0x0F00,
    OUTPUT_ERROR = 0xF000,
};

// The band name of a level: "Error", "Assert", "Warning", "Message", or empty
// below the message band.
const char* GetOutputBandName(int iLevel);

// The process's one output: takes a message with a level and a source
// location and hands it on. It filters nothing; an error (level 0xF000 and
// above) ends the process at End unless a derived output replaces End.
class COutput : public CSingleton<COutput>
{
public:
    COutput() = default;
    ~COutput() override = default;

    virtual COutput& SetLevel(int iLevel);
    // Stores the location of the next message.
    virtual COutput& At(const char* szFile, int iLine);
    virtual void SetEnabled(bool bEnabled);
    virtual void Write(const std::string& strText);
    virtual void End();
    virtual std::string FormatLine(const std::string& strText);
    virtual void Output(const std::string& strLine);
    // True when enabled and the level is an error or a warning-band level.
    virtual bool IsAlert();

    // The log the application's output writes into (not owned).
    CLog* SetLog(CLog* pLog);
    CLog* GetLog() const { return m_pLog; }

    int GetLevel() const { return m_iLevel; }
    const std::string& GetFile() const { return m_strFile; }
    int GetLine() const { return m_iLine; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    int m_iLevel = OUTPUT_MESSAGE;
    std::string m_strFile;
    int m_iLine = 0;
    bool m_bEnabled = true;
    CLog* m_pLog = nullptr;
};

// The application's output: writes "band : text" into its log, keeping the
// caller's location as the log line's location.
class CAppOutput : public COutput
{
public:
    std::string FormatLine(const std::string& strText) override;
    void Output(const std::string& strLine) override;
};
} // namespace Sdk

// The call sequence every message uses: nothing happens while no output exists.
#define SDK_OUTPUT(level, ...)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::Sdk::COutput* pSdkOutput_ = ::Sdk::COutput::GetInstance())                                               \
        {                                                                                                              \
            pSdkOutput_->At(__FILE__, __LINE__);                                                                       \
            pSdkOutput_->SetLevel(level);                                                                              \
            pSdkOutput_->Write(::Sdk::Format(__VA_ARGS__));                                                            \
            pSdkOutput_->End();                                                                                        \
        }                                                                                                              \
    } while (0)

#define SDK_WARNING(...) SDK_OUTPUT(::Sdk::OUTPUT_WARNING, __VA_ARGS__)
#define SDK_ERROR(...) SDK_OUTPUT(::Sdk::OUTPUT_ERROR, __VA_ARGS__)
#define SDK_MESSAGE(...) SDK_OUTPUT(::Sdk::OUTPUT_MESSAGE, __VA_ARGS__)
