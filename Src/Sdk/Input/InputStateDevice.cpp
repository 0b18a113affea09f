#include "Sdk/Input/InputStateDevice.h"

namespace Sdk
{
CInputStateDevice::~CInputStateDevice() = default;

bool CInputStateDevice::Init(CInputStates* pStates)
{
    m_pStates = pStates;
    m_pSigChar = std::make_unique<CSignalChar>();
    m_pSigKeyDown = std::make_unique<CSignalKey>();
    m_pSigKeyUp = std::make_unique<CSignalKey>();
    m_bEnabled = true;
    return pStates != nullptr;
}

void CInputStateDevice::Release()
{
    m_pSigChar.reset();
    m_pSigKeyDown.reset();
    m_pSigKeyUp.reset();
    m_pStates = nullptr;
    m_bEnabled = false;
}

bool CInputStateDevice::Update(unsigned int)
{
    if (m_bEnabled)
    {
        ReadState();
    }
    if (m_bEnabled)
    {
        ReadEvents();
    }
    return true;
}

bool CInputStateDevice::Step(unsigned int)
{
    return true;
}

bool CInputStateDevice::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    return true;
}

bool CInputStateDevice::IsPressed(EInputKey::CType)
{
    return false;
}

bool CInputStateDevice::IsReleased(EInputKey::CType)
{
    return true;
}

bool CInputStateDevice::IsDown(EInputKey::CType)
{
    return false;
}

float CInputStateDevice::GetValue(EInputKey::CType)
{
    return 0.0f;
}

bool CInputStateDevice::IsAvailable()
{
    return false;
}

bool CInputStateDevice::SetForce(float)
{
    return false;
}

void CInputStateDevice::EmitKey(bool bDown, EInputKey::CType eKey)
{
    CSignalKey* pSignal = bDown ? m_pSigKeyDown.get() : m_pSigKeyUp.get();
    if (pSignal != nullptr)
    {
        (*pSignal)(eKey);
    }
}

void CInputStateKeyboard::OnChar(unsigned int uiCode)
{
    if (CSignalChar* pSignal = GetCharSignal())
    {
        (*pSignal)(uiCode);
    }
}
} // namespace Sdk
