/*
 * Creates and releases the DirectInput 8 interface that the keyboard and mouse open their devices
 * from, and feeds the scripted input. BeginUpdate moves a selected script on by one frame, while
 * CInputScriptLogOutput passes it the lines of the application log.
 */
#include "Sdk/Input/Win32/InputStates.h"

#include "Platform/DirectInput/InputScript.h"
#include "Platform/Win32/Window.h"
#include "Sdk/Common/Log.h"

namespace Sdk
{
namespace Win32
{
CInputStates::~CInputStates()
{
    // In a destructor the call resolves to this class's own Release, which does nothing when
    // already released.
    Release();
}

bool CInputStates::Init(Platform::Win32::HWND hWindow)
{
    m_hWindow = hWindow;
    OutputDebugSeparator();
    void* pInterface = nullptr;
    const HRESULT hResult = DirectInput8Create(Platform::Win32::GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                               IID_IDirectInput8A, &pInterface, nullptr);
    OutputDebugSeparator();
    if (FAILED(hResult))
    {
        SDK_ASSERT_TEXT(false, "0", "Failed to create direct input 8 interface");
        return false;
    }
    // Stored only on success, so a failed Init leaves the member untouched.
    m_pDirectInput = static_cast<IDirectInput8A*>(pInterface);
    return true;
}

void CInputStates::Release()
{
    if (m_pDirectInput != nullptr)
    {
        m_pDirectInput->Release();
        m_pDirectInput = nullptr;
    }
    m_hWindow = nullptr;
}

void CInputStates::BeginUpdate()
{
    if (m_pDirectInput != nullptr && Platform::DirectInput::CInputScript::IsSelected())
    {
        Platform::DirectInput::CInputScript::Get().NextProgramFrame();
    }
}

CInputScriptLogOutput::CInputScriptLogOutput(CAppLogOutput& kLog) : m_kLog(kLog)
{
    // The log holds a pointer to this object until the destructor removes it, so the log must
    // outlive it.
    m_kLog.AddOutput(this);
}

CInputScriptLogOutput::~CInputScriptLogOutput()
{
    m_kLog.RemoveOutput(this);
}

bool CInputScriptLogOutput::Output(const std::string& strText)
{
    Platform::DirectInput::CInputScript::Get().OnLogLine(strText);
    return true;
}
} // namespace Win32
} // namespace Sdk
