#pragma once

#include "Platform/Win32/WinTypes.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Singleton.h"

#include <array>
#include <memory>

namespace Sdk
{
class CInputCommandManager;
class CInputStateDevice;
class CInputDeviceManager;
class CInputKeyVirtualManager;
namespace Win32
{
class CInputStates;
class CInputStateKeyboard;
class CInputStateMouse;
class CInputStatePad;
} // namespace Win32

// The kit's entry to keyboard, mouse and pad: the platform interface, one
// state per device kind, the key manager that parses bindings, the device
// manager and the command manager. One at a time; game thread only.
class CInputManager : public CSingleton<CInputManager>
{
    SDK_CLASS_DESC_ROOT(CInputManager)

public:
    CInputManager();
    ~CInputManager() override;

    // Builds and starts everything; on any failure releases it all and answers false.
    virtual bool Init(Platform::Win32::HWND hWindow);
    virtual void Release();
    // Reads the keyboard, mouse and pad states (dt in whole milliseconds).
    virtual bool Update(unsigned int uiDt);
    virtual bool Step(unsigned int uiDt);
    // True unless a state refused; states that do not exist are skipped.
    virtual bool SetEnabled(bool bEnabled);

    Win32::CInputStates* GetStates() const { return m_pStates.get(); }
    Win32::CInputStateKeyboard* GetKeyboardState() const { return m_pKeyboard.get(); }
    Win32::CInputStateMouse* GetMouseState() const { return m_pMouse.get(); }
    Win32::CInputStatePad* GetPadState() const { return m_pPad.get(); }
    CInputKeyVirtualManager* GetKeyManager() const { return m_pKeyManager.get(); }
    CInputDeviceManager* GetDeviceManager() const { return m_pDeviceManager.get(); }
    CInputCommandManager* GetCommandManager() const { return m_pCommandManager.get(); }

protected:
    virtual bool DoSetEnabled(bool bEnabled);

private:
    bool Build(Platform::Win32::HWND hWindow);
    // Keyboard, mouse and pad, each null when missing.
    std::array<CInputStateDevice*, 3> GetDeviceStates() const;

    std::unique_ptr<Win32::CInputStates> m_pStates;
    std::unique_ptr<Win32::CInputStateKeyboard> m_pKeyboard;
    std::unique_ptr<Win32::CInputStateMouse> m_pMouse;
    std::unique_ptr<Win32::CInputStatePad> m_pPad;
    std::unique_ptr<CInputKeyVirtualManager> m_pKeyManager;
    std::unique_ptr<CInputDeviceManager> m_pDeviceManager;
    std::unique_ptr<CInputCommandManager> m_pCommandManager;
};
} // namespace Sdk
