/*
 * Owns the parts of the input system, wires them together and drives them once per update. Init
 * runs Build and undoes a partial result through Release, which also serves the destructor and a
 * repeated Init. The key and device managers hold plain pointers to the three device states, so
 * Release detaches them before it destroys anything. Update refreshes the platform interface, then
 * the devices, and last hands out what was typed.
 */
#include "Sdk/Input/InputManager.h"

#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputKeyManager.h"
#include "Sdk/Input/Win32/InputStateKeyboard.h"
#include "Sdk/Input/Win32/InputStateMouse.h"
#include "Sdk/Input/Win32/InputStatePad.h"
#include "Sdk/Input/Win32/InputStates.h"

namespace Sdk
{
CInputManager::CInputManager() = default;

CInputManager::~CInputManager()
{
    Release();
}

bool CInputManager::Init(Platform::Win32::HWND hWindow)
{
    if (Build(hWindow))
    {
        return true;
    }
    Release();
    return false;
}

bool CInputManager::Build(Platform::Win32::HWND hWindow)
{
    // Makes a second Init start from nothing instead of replacing parts that others still point
    // to.
    Release();
    m_pStates = std::make_unique<Win32::CInputStates>();
    m_pKeyboard = std::make_unique<Win32::CInputStateKeyboard>();
    m_pMouse = std::make_unique<Win32::CInputStateMouse>();
    m_pPad = std::make_unique<Win32::CInputStatePad>();
    m_pKeyManager = std::make_unique<CInputKeyVirtualManager>();
    m_pDeviceManager = std::make_unique<CInputDeviceManager>();
    m_pCommandManager = std::make_unique<CInputCommandManager>();
    // The interface comes first because every device is started on it; the first failure skips the
    // rest, and Init then releases all.
    if (!m_pStates->Init(hWindow) || !m_pKeyboard->Init(m_pStates.get()) || !m_pMouse->Init(m_pStates.get()) ||
        !m_pPad->Init(m_pStates.get()))
    {
        return false;
    }
    // The result can be ignored: this Init only stores the pointers and answers true.
    m_pKeyManager->Init(m_pKeyboard.get(), m_pMouse.get(), m_pPad.get());
    m_pDeviceManager->SetStates(m_pKeyboard.get(), m_pMouse.get(), m_pPad.get());
    return m_pCommandManager->Init();
}

std::array<CInputStateDevice*, 3> CInputManager::GetDeviceStates() const
{
    return {m_pKeyboard.get(), m_pMouse.get(), m_pPad.get()};
}

// Every part is tested for null, so this can run before Init, after a failed one, or twice.
void CInputManager::Release()
{
    if (m_pCommandManager)
    {
        m_pCommandManager->Release();
    }
    // The devices go before the interface that made them.
    for (CInputStateDevice* pState : GetDeviceStates())
    {
        if (pState != nullptr)
        {
            pState->Release();
        }
    }
    if (m_pStates)
    {
        m_pStates->Release();
    }
    if (m_pKeyManager)
    {
        m_pKeyManager->Release();
    }
    if (m_pDeviceManager)
    {
        m_pDeviceManager->SetStates(nullptr, nullptr, nullptr);
    }
    // Destruction waits until all parts are released and no manager points to a state any more.
    m_pCommandManager.reset();
    m_pKeyboard.reset();
    m_pMouse.reset();
    m_pPad.reset();
    m_pStates.reset();
    m_pKeyManager.reset();
    m_pDeviceManager.reset();
}

bool CInputManager::Update(unsigned int uiDt)
{
    if (m_pStates)
    {
        m_pStates->BeginUpdate();
    }
    for (CInputStateDevice* pState : GetDeviceStates())
    {
        if (pState != nullptr)
        {
            pState->Update(uiDt);
        }
    }
    // Runs after the devices, so that the mouse's count already covers this update's reading. A
    // missing or disabled mouse reports nothing pending, since no record would come to end the
    // wait.
    if (CInputStateKeyboard* pKeyboard = GetKeyboardState())
    {
        const CInputStateDevice* pMouse = GetMouseState();
        pKeyboard->DeliverTyped(pMouse != nullptr ? pMouse->GetSeenRecordCount() : 0,
                                pMouse != nullptr && pMouse->IsEnabled() && pMouse->HasUnseenChanges());
    }
    return true;
}

bool CInputManager::Step(unsigned int uiDt)
{
    for (CInputStateDevice* pState : GetDeviceStates())
    {
        if (pState != nullptr)
        {
            pState->Step(uiDt);
        }
    }
    return true;
}

bool CInputManager::SetEnabled(bool bEnabled)
{
    return DoSetEnabled(bEnabled);
}

bool CInputManager::DoSetEnabled(bool bEnabled)
{
    bool bResult = true;
    for (CInputStateDevice* pState : GetDeviceStates())
    {
        // A refusal is noted but does not stop the loop, so the remaining states are still
        // switched.
        if (pState != nullptr && !pState->SetEnabled(bEnabled))
        {
            bResult = false;
        }
    }
    return bResult;
}
} // namespace Sdk
