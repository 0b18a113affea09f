/*
 * Holds what the device states share, their signals and enabled flag, and the keyboard's queue of
 * typed input. OnChar, OnKey and OnClick only append to that queue; DeliverTyped later emits it in
 * order, pausing at a click until the mouse's count of seen records reaches it. Signals exist from
 * Init to Release, and outside that span input is dropped.
 */
#include "Sdk/Input/InputStateDevice.h"

namespace Sdk
{
CInputStateDevice::~CInputStateDevice() = default;

bool CInputStateDevice::Init(CInputStates* pStates)
{
    m_pStates = pStates;
    // Signals and flag are set even when the interface is null; only the result reports that, so
    // the caller has to release after a failure.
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
    // Tested again because ReadState is virtual and may have disabled the device.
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
    // The click numbers restart with the queue, as they are compared with a record count that also
    // runs from Init.
    m_iHeldUpdates = 0;
    m_uiClicks = 0;
    m_uiClicksLost = 0;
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
    // Translated on arrival, so a later change of layout does not affect keys already waiting.
    QueueKey(bDown, EInputKey::FromScanCode(m_iLayout, static_cast<int>(uiScanCode)));
}

void CInputStateKeyboard::QueueKey(bool bDown, EInputKey::CType eKey)
{
    // The key-down signal answers for both directions, since Init and Release make and drop the
    // two together.
    if (GetKeyDownSignal() != nullptr)
    {
        m_vTyped.push_back(
            CTyped{bDown ? CTyped::EKind::KeyDown : CTyped::EKind::KeyUp, static_cast<unsigned int>(eKey)});
    }
}

void CInputStateKeyboard::OnClick()
{
    if (GetKeyDownSignal() != nullptr)
    {
        // Numbers start at 1, so a click is seen once the mouse's count reaches its number.
        m_vTyped.push_back(CTyped{CTyped::EKind::Click, ++m_uiClicks});
    }
}

void CInputStateKeyboard::DeliverTyped(std::uint64_t uiClicksSeen, bool bClicksPending)
{
    // A slot may type again (a box that answers a key): that waits for the next delivery.
    std::vector<CTyped> vTyped;
    vTyped.swap(m_vTyped);
    std::size_t uiNext = 0;
    for (; uiNext < vTyped.size(); ++uiNext)
    {
        const CTyped& kTyped = vTyped[uiNext];
        switch (kTyped.m_eKind)
        {
        case CTyped::EKind::Click:
            // Lost clicks are added because their records will never raise the mouse's count.
            if (kTyped.m_uiValue <= uiClicksSeen + m_uiClicksLost)
            {
                m_iHeldUpdates = 0;
                continue;
            }
            if (bClicksPending && m_iHeldUpdates < MAX_HELD_UPDATES)
            {
                ++m_iHeldUpdates;
                // Puts the click and all after it back in front of anything slots queued during
                // this delivery, which keeps the order of typing.
                m_vTyped.insert(m_vTyped.begin(), vTyped.begin() + static_cast<std::ptrdiff_t>(uiNext), vTyped.end());
                return;
            }
            // Gives the click up, at the fifth delivery in a row if it stayed pending. With click
            // 5 and 3 records seen, 2 are lost, so click 6 passes once 4 are seen.
            m_uiClicksLost = kTyped.m_uiValue - uiClicksSeen;
            break;
        case CTyped::EKind::Char:
            if (CSignalChar* pSignal = GetCharSignal())
            {
                (*pSignal)(static_cast<unsigned int>(kTyped.m_uiValue));
            }
            break;
        case CTyped::EKind::KeyDown:
        case CTyped::EKind::KeyUp:
            EmitKey(kTyped.m_eKind == CTyped::EKind::KeyDown, static_cast<EInputKey::CType>(kTyped.m_uiValue));
            break;
        }
    }
    m_iHeldUpdates = 0;
}
} // namespace Sdk
