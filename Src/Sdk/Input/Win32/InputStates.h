#pragma once

#include "Platform/DirectInput/DirectInput.h"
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
} // namespace Win32
} // namespace Sdk
