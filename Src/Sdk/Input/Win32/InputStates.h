#pragma once

#include "Platform/DirectInput/DirectInput.h"
#include "Sdk/Common/LogOutput.h"
#include "Sdk/Input/InputStates.h"

namespace Sdk
{
namespace Win32
{
// The DirectInput 8 interface and the window the devices cooperate with.
class CInputStates : public Sdk::CInputStates
{
    SDK_CLASS_DESC(CInputStates, Sdk::CInputStates)

public:
    ~CInputStates() override;
    bool Init(Platform::Win32::HWND hWindow) override;
    void Release() override;
    // A script that a test of the program wrote moves one frame.
    void BeginUpdate() override;

    Platform::Win32::HWND GetWindow() const { return m_hWindow; }
    IDirectInput8A* GetInterface() const { return m_pDirectInput; }

private:
    Platform::Win32::HWND m_hWindow = nullptr;
    IDirectInput8A* m_pDirectInput = nullptr;
};

// While it lives, the lines of the application log reach the scripted input,
// whose awaits wait for them.
class CInputScriptLogOutput : public CLogOutput
{
    SDK_CLASS_DESC(CInputScriptLogOutput, CLogOutput)

public:
    explicit CInputScriptLogOutput(CAppLogOutput& kLog);
    ~CInputScriptLogOutput() override;
    CInputScriptLogOutput(const CInputScriptLogOutput&) = delete;
    CInputScriptLogOutput& operator=(const CInputScriptLogOutput&) = delete;

    bool Output(const std::string& strText) override;

private:
    CAppLogOutput& m_kLog;
};
} // namespace Win32
} // namespace Sdk
