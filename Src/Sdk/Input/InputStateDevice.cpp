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

void CInputStateKeyboard::Release()
{
    m_vTyped.clear();
    m_iHeldUpdates = 0;
    CInputStateDevice::Release();
}

void CInputStateKeyboard::OnChar(unsigned int uiCode)
{
    if (GetCharSignal() != nullptr)
    {
        m_vTyped.push_back(CTyped{CTyped::EKind::Char, uiCode});
    }
}

void CInputStateKeyboard::OnKey(bool bDown, unsigned int uiScanCode)
{
    QueueKey(bDown, EInputKey::FromScanCode(m_iLayout, static_cast<int>(uiScanCode)));
}

void CInputStateKeyboard::QueueKey(bool bDown, EInputKey::CType eKey)
{
    if (GetKeyDownSignal() != nullptr)
    {
        m_vTyped.push_back(
            CTyped{bDown ? CTyped::EKind::KeyDown : CTyped::EKind::KeyUp, static_cast<unsigned int>(eKey)});
    }
}

void CInputStateKeyboard::DeliverTyped(bool bHold)
{
    if (bHold && !m_vTyped.empty() && m_iHeldUpdates < MAX_HELD_UPDATES)
    {
        ++m_iHeldUpdates;
        return;
    }
    m_iHeldUpdates = 0;
    // A slot may type again (a box that answers a key): that waits for the next delivery.
    std::vector<CTyped> vTyped;
    vTyped.swap(m_vTyped);
    for (const CTyped& kTyped : vTyped)
    {
        if (kTyped.m_eKind == CTyped::EKind::Char)
        {
            if (CSignalChar* pSignal = GetCharSignal())
            {
                (*pSignal)(kTyped.m_uiValue);
            }
            continue;
        }
        EmitKey(kTyped.m_eKind == CTyped::EKind::KeyDown, static_cast<EInputKey::CType>(kTyped.m_uiValue));
    }
}
} // namespace Sdk
