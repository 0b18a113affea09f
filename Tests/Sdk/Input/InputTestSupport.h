/*
 * Provides the fixture and the signal recorder that the input tests share. Scripted events reach
 * the input states by two routes: the manager reads the devices in its update, and window messages
 * go through WindowProc to the keyboard state. InitManager has to come first, because it creates
 * the states and sets the static pointer that WindowProc uses. A recorder is attached after that
 * and collects what one state's signals send during the following frames.
 */
#pragma once

#include "Platform/DirectInput/InputScript.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/Window.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Input/Win32/InputStateKeyboard.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Test
{
// Inline, so that tests can write Test::CInputTest without naming this namespace.
inline namespace InputSupport
{
// The input manager on the scripted devices and a window of the Win32
// stand-in, with the output and the assertion reports captured. A frame runs
// as the game runs it: the script moves on, the contexts and devices update
// on the readings of the previous frame, then the states read the devices.
class CInputTest : public testing::Test
{
protected:
    static constexpr const char* CLASS_NAME = "INPUT_KIT_TEST_CLASS";
    static constexpr int FRAME_MS = 20;

    void SetUp() override
    {
        Platform::DirectInput::CInputScript::Get().Reset();
        m_pWindow = std::make_unique<CTestWindow>(CLASS_NAME, &WindowProc);
        m_hWindow = m_pWindow->Get();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // window.
        ASSERT_NE(m_hWindow, nullptr);
    }

    void TearDown() override
    {
        // Contexts and devices go before the manager whose readings they work on, and the manager
        // before the window it was started with.
        m_vpContexts.clear();
        m_pMouse.reset();
        m_pPad.reset();
        m_manager.Release();
        m_pWindow.reset();
        Platform::DirectInput::CInputScript::Get().Reset();
        // A static outlives the fixture object, so the next test would otherwise begin with this
        // test's pointer.
        s_pKeyboardForChars = nullptr;
    }

    bool InitManager()
    {
        const bool bResult = m_manager.Init(m_hWindow);
        // Taken after a failed Init as well. The state is then null, and WindowProc passes keys
        // and characters on to the default procedure.
        s_pKeyboardForChars = m_manager.GetKeyboardState();
        return bResult;
    }

    Platform::DirectInput::CInputScript& Script() { return Platform::DirectInput::CInputScript::Get(); }

    void Frame(int iDt = FRAME_MS)
    {
        // Has to come first, so that the events of the new frame are there when the manager reads
        // further down.
        Script().NextFrame();
        for (const auto& pContext : m_vpContexts)
        {
            pContext->Update(iDt);
        }
        if (m_pMouse)
        {
            m_pMouse->Update(iDt);
        }
        if (m_pPad)
        {
            m_pPad->Update(iDt);
        }
        m_manager.Update(static_cast<unsigned int>(iDt));
        // The window procedure hands typed keys and characters to the keyboard state.
        namespace W = Platform::Win32;
        W::MSG kMessage{};
        // Runs until the queue is empty; PM_REMOVE is what lets the loop end. It follows the
        // manager's update, so a character handed over here can be signalled by the next update at
        // the earliest.
        while (W::PeekMessageA(&kMessage, nullptr, 0, 0, W::PM_REMOVE) != W::FALSE)
        {
            W::DispatchMessageA(&kMessage);
        }
    }

    Sdk::CInputContext& AddContext()
    {
        // The contexts are held by pointer, so the returned reference stays valid when a later
        // call makes the vector grow.
        m_vpContexts.push_back(std::make_unique<Sdk::CInputContext>());
        return *m_vpContexts.back();
    }

    // Members are destroyed in reverse order, so the two captures outlive the manager and the
    // window and still catch what those report while going down.
    CCaptureLog m_log;
    COutputCapture m_output;
    ::Test::CScopedEnv m_env{"SKARVEL_DIRECTINPUT", "script"};
    std::unique_ptr<CTestWindow> m_pWindow;
    Platform::Win32::HWND m_hWindow = nullptr;
    Sdk::CInputManager m_manager;
    std::vector<std::unique_ptr<Sdk::CInputContext>> m_vpContexts;
    // This and the pad device stay null until a test creates them, and Frame skips them while they
    // are.
    std::unique_ptr<Sdk::CInputDeviceMouse> m_pMouse;
    std::unique_ptr<Sdk::CInputDevicePad> m_pPad;

private:
    // Static because a window procedure is a plain function without access to the fixture. This
    // allows one live fixture at a time.
    static inline Sdk::CInputStateKeyboard* s_pKeyboardForChars = nullptr;

    static Platform::Win32::LRESULT WindowProc(Platform::Win32::HWND hWindow, Platform::Win32::UINT uiMessage,
                                               Platform::Win32::WPARAM wParam, Platform::Win32::LPARAM lParam)
    {
        namespace W = Platform::Win32;
        if (uiMessage == W::WM_CHAR && s_pKeyboardForChars != nullptr)
        {
            s_pKeyboardForChars->OnChar(static_cast<unsigned int>(wParam));
            return 0;
        }
        // Keys as the application's window procedure hands them on: the scan
        // code of bits 16 to 23, bit 24 an extended key.
        if ((uiMessage == W::WM_KEYDOWN || uiMessage == W::WM_KEYUP) && s_pKeyboardForChars != nullptr)
        {
            // Shifting by 17 moves bit 24 to bit 7, the place where DirectInput codes mark an
            // extended key. For 0x014D0000 the first part gives 0x4D and the second 0x80, together
            // 0xCD.
            const auto uiScanCode = static_cast<unsigned int>(((lParam >> 16) & 0x7F) | ((lParam >> 17) & 0x80));
            s_pKeyboardForChars->OnKey(uiMessage == W::WM_KEYDOWN, uiScanCode);
            return 0;
        }
        if ((uiMessage == W::WM_LBUTTONDOWN || uiMessage == W::WM_LBUTTONUP || uiMessage == W::WM_RBUTTONDOWN ||
             uiMessage == W::WM_RBUTTONUP || uiMessage == W::WM_MBUTTONDOWN || uiMessage == W::WM_MBUTTONUP ||
             uiMessage == W::WM_XBUTTONDOWN || uiMessage == W::WM_XBUTTONUP) &&
            s_pKeyboardForChars != nullptr)
        {
            // Tells the keyboard state only that a button changed, not which one. The call falls
            // between the keys and characters in message order, which marks the click's place
            // among them.
            s_pKeyboardForChars->OnClick();
            return 0;
        }
        return Platform::Win32::DefWindowProcA(hWindow, uiMessage, wParam, lParam);
    }
};

// Records what a key signal carries.
class CKeyRecorder
{
public:
    // Attach needs a state that exists, so it follows InitManager. The slots keep the address of
    // this recorder, which therefore must not be moved or copied while connected.
    void Attach(Sdk::CInputStateDevice& kState)
    {
        m_kDown.SetFunction(Sdk::CFunction<void(const Sdk::EInputKey::CType&)>::Bind<&CKeyRecorder::OnDown>(this));
        m_kUp.SetFunction(Sdk::CFunction<void(const Sdk::EInputKey::CType&)>::Bind<&CKeyRecorder::OnUp>(this));
        m_kChar.SetFunction(Sdk::CFunction<void(unsigned int)>::Bind<&CKeyRecorder::OnChar>(this));
        kState.GetKeyDownSignal()->Connect(&m_kDown, Sdk::CONNECT_KEEP_SLOT);
        kState.GetKeyUpSignal()->Connect(&m_kUp, Sdk::CONNECT_KEEP_SLOT);
        kState.GetCharSignal()->Connect(&m_kChar, Sdk::CONNECT_KEEP_SLOT);
    }

    std::vector<int> m_vDown;
    std::vector<int> m_vUp;
    std::vector<unsigned int> m_vChars;
    // Everything in the order it came: "+<key>", "-<key>", "'<character>".
    std::vector<std::string> m_vAll;

private:
    void OnDown(const Sdk::EInputKey::CType& eKey)
    {
        m_vDown.push_back(eKey);
        m_vAll.push_back("+" + std::to_string(eKey));
    }
    void OnUp(const Sdk::EInputKey::CType& eKey)
    {
        m_vUp.push_back(eKey);
        m_vAll.push_back("-" + std::to_string(eKey));
    }
    void OnChar(unsigned int uiCode)
    {
        m_vChars.push_back(uiCode);
        // Narrowed to one byte for the text form, so a code above 0xFF would lose its upper bits
        // here. m_vChars keeps the full value.
        m_vAll.push_back("'" + std::string(1, static_cast<char>(uiCode)));
    }

    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_kDown;
    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_kUp;
    Sdk::CSlotInputCode m_kChar;
};
} // namespace InputSupport
} // namespace Test
