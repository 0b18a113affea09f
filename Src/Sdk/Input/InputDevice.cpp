/*
 * Turns the raw states of a mouse and a pad into values that hold for one frame: cursor position,
 * movement, touched edges, wheel and stick vectors. The manager joins the caller's record with the
 * matching state, runs the device's Init and returns the device, or null if Init refuses. Update
 * goes through DoUpdate, which reads the state and overwrites the stored values, and the getters
 * then return those until the next update. States are borrowed and not deleted here. SetStates has
 * to come before the Create calls, because a device keeps the state pointer it was created with.
 */
#include "Sdk/Input/InputDevice.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputStateDevice.h"

#include <algorithm>
#include <cmath>

namespace Sdk
{
// ---- CInputDevice ----

CInputDevice::~CInputDevice() = default;

void CInputDevice::Update(int iDt)
{
    DoUpdate(iDt);
}

void CInputDevice::Step(int) {}

bool CInputDevice::SetForce(float)
{
    return false;
}

// The null test comes first, so a device whose Init has not succeeded answers false instead of
// reaching through the pointer.
bool CInputDevice::IsAvailable()
{
    return m_pStateDevice != nullptr && m_pStateDevice->IsAvailable();
}

// ---- CInputDeviceMouse ----

bool CInputDeviceMouse::Init(const CInputDeviceInitMouseEx* pInit)
{
    // The chain stops at the first failure, so the kind is known before the mouse record's members
    // are read. Nothing is written until it passes, and a refused call leaves the device as it
    // was. The settings node is required here, unlike for the pad.
    if (!IsKindOf<CInputDeviceInitMouseEx>(pInit) || pInit->m_pNode == nullptr ||
        !IsKindOf<CInputStateMouse>(pInit->m_pState))
    {
        return false;
    }
    m_pStateDevice = pInit->m_pState;
    const CDataTree& kNode = *pInit->m_pNode;
    // Without a Filtering node smoothing stays off. With one, Enable falls back to true, so the
    // node's mere presence turns smoothing on.
    float fSmooth = 1.0f;
    int iSize = DEFAULT_FILTER_SIZE;
    bool bEnable = false;
    if (const CDataTree* pFiltering = kNode.GetChild("Filtering"))
    {
        fSmooth = pFiltering->GetChildFloat("Smooth", 1.0f);
        iSize = pFiltering->GetChildInt("Size", DEFAULT_FILTER_SIZE);
        bEnable = pFiltering->GetChildBool("Enable", true);
    }
    if (iSize < 0)
    {
        // A sample count below zero would let the sample list grow for ever.
        SDK_WARNING("Mouse filtering size %d is negative, %d is used", iSize, DEFAULT_FILTER_SIZE);
        iSize = DEFAULT_FILTER_SIZE;
    }
    if (iSize > MAX_FILTER_SIZE)
    {
        SDK_WARNING("Mouse filtering size %d is too large, %d is used", iSize, MAX_FILTER_SIZE);
        iSize = MAX_FILTER_SIZE;
    }
    // A NaN factor would pass into the weights and from there into each filtered position.
    if (!std::isfinite(fSmooth))
    {
        SDK_WARNING("Mouse filtering smooth %f is not finite, 1 is used", static_cast<double>(fSmooth));
        fSmooth = 1.0f;
    }
    m_fScrollSensibility = kNode.GetChildFloat("ScrollSensibility", 1.0f);
    m_fSensibility = kNode.GetChildFloat("Sensibility", 1.0f);
    m_iWidth = pInit->m_iWidth;
    m_iHeight = pInit->m_iHeight;
    m_fWheel = 0.0f;
    m_iEdgeMargin = 1;
    m_bLeft = m_bRight = m_bTop = m_bBottom = false;
    m_vMovement = Math::CVector2{};
    m_vNormalizedMovement = Math::CVector2{};
    m_vNormalizedPosition = Math::CVector2{};
    // Until the first update the cursor counts as centred: a 1920 by 1080 screen gives (960, 540).
    m_vPosition = Math::CVector2{static_cast<float>(m_iWidth) * 0.5f, static_cast<float>(m_iHeight) * 0.5f};
    m_bFiltering = bEnable;
    m_qSamples.clear();
    // Factor and size keep their former values when smoothing is off; DoUpdate does not call
    // FilteredPosition then.
    if (m_bFiltering)
    {
        m_fFilterFactor = fSmooth;
        m_uiFilterSize = static_cast<std::size_t>(iSize);
    }
    return true;
}

// ReadPosition uses the new size at once, while the edges and normalised values follow at the next
// update.
void CInputDeviceMouse::SetScreenSize(int iWidth, int iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

const Math::CVector2& CInputDeviceMouse::GetVector(unsigned int)
{
    return m_vNormalizedMovement;
}

// Each sample weighs the factor times the one before it. The weights are
// counted from the end whose weight is the largest, so that they stay between
// 0 and 1 whatever the factor and the count: a large power would overflow.
Math::CVector2 CInputDeviceMouse::FilteredPosition(const Math::CVector2& vSample)
{
    m_qSamples.push_back(vSample);
    // The new sample is already in the list and counts towards the size, so a size of 1 keeps just
    // the current position and smooths nothing.
    while (m_qSamples.size() > m_uiFilterSize)
    {
        m_qSamples.pop_front();
    }
    // A factor of 0.5 over three samples weighs them 1, 0.5 and 0.25 from the oldest on. A factor
    // of 2 walks from the newest with a step of 0.5, which keeps the same proportions as 1, 2 and
    // 4. A factor of 1 gives the plain average.
    const bool bNewestFirst = std::fabs(m_fFilterFactor) > 1.0f;
    const float fStep = bNewestFirst ? 1.0f / m_fFilterFactor : m_fFilterFactor;
    Math::CVector2 vSum;
    float fWeight = 1.0f;
    float fTotal = 0.0f;
    const auto addSample = [&](const Math::CVector2& vEach)
    {
        vSum.x += vEach.x * fWeight;
        vSum.y += vEach.y * fWeight;
        fTotal += fWeight;
        fWeight *= fStep;
    };
    if (bNewestFirst)
        std::for_each(m_qSamples.rbegin(), m_qSamples.rend(), addSample);
    else
        std::for_each(m_qSamples.begin(), m_qSamples.end(), addSample);
    // A size of 0 empties the list, and a factor of -1 over two samples makes the weights 1 and -1
    // cancel; both would otherwise divide by zero.
    if (m_qSamples.empty() || fTotal == 0.0f)
    {
        return Math::CVector2{};
    }
    return Math::CVector2{vSum.x / fTotal, vSum.y / fTotal};
}

Math::CVector2 CInputDeviceMouse::ReadPosition() const
{
    auto* pState = DynamicCast<CInputStateMouse>(m_pStateDevice);
    // Without a mouse state the position of the last update is the best answer left.
    if (pState == nullptr)
    {
        return m_vPosition;
    }
    const Platform::Win32::POINT kCursor = pState->GetCursorPosition();
    // std::clamp needs its low bound not above the high one, hence the floor of 0 for a negative
    // size. On a width of 1920 a cursor at 2500 gives 1920.
    return Math::CVector2{std::clamp(static_cast<float>(kCursor.x), 0.0f, static_cast<float>(std::max(m_iWidth, 0))),
                          std::clamp(static_cast<float>(kCursor.y), 0.0f, static_cast<float>(std::max(m_iHeight, 0)))};
}

void CInputDeviceMouse::DoUpdate(int)
{
    auto* pState = DynamicCast<CInputStateMouse>(m_pStateDevice);
    SDK_ASSERT_TEXT(pState != nullptr, "m_pStateDevice", "Input states not initialized");
    // The stored values stay those of the last successful update.
    if (pState == nullptr)
    {
        return;
    }
    m_fWheel = pState->GetWheel() * m_fScrollSensibility;
    const Platform::Win32::POINT kCursor = pState->GetCursorPosition();
    m_vPosition = Math::CVector2{static_cast<float>(kCursor.x), static_cast<float>(kCursor.y)};
    // The raw cursor is compared with last frame's clamped position. A cursor held at x = -5
    // therefore still reports a movement of -5 each frame after the position has settled at 0.
    m_vMovement = Math::CVector2{m_vPosition.x - m_vPreviousPosition.x, m_vPosition.y - m_vPreviousPosition.y};
    const float fWidth = static_cast<float>(m_iWidth);
    const float fHeight = static_cast<float>(m_iHeight);
    m_vNormalizedMovement = Math::CVector2{m_vMovement.x / fWidth, m_vMovement.y / fHeight};

    const float fMargin = static_cast<float>(m_iEdgeMargin);
    m_bLeft = m_bRight = m_bTop = m_bBottom = false;
    // With a margin of 1 and a width of 1920, x up to 1 touches the left edge and x from 1919 the
    // right. The else keeps the two flags from being set together. Clamping changes only positions
    // outside the screen.
    if (m_vPosition.x <= fMargin)
    {
        m_vPosition.x = std::max(m_vPosition.x, 0.0f);
        m_bLeft = true;
    }
    else if (m_vPosition.x >= fWidth - fMargin)
    {
        m_vPosition.x = std::min(m_vPosition.x, fWidth);
        m_bRight = true;
    }
    if (m_vPosition.y <= fMargin)
    {
        m_vPosition.y = std::max(m_vPosition.y, 0.0f);
        m_bTop = true;
    }
    else if (m_vPosition.y >= fHeight - fMargin)
    {
        m_vPosition.y = std::min(m_vPosition.y, fHeight);
        m_bBottom = true;
    }
    m_vPreviousPosition = m_vPosition;

    // Maps the screen to -1..1 with y pointing up: (480, 270) on 1920 by 1080 becomes (-0.5, 0.5).
    const Math::CVector2 vNormalized{m_vPosition.x / fWidth * 2.0f - 1.0f, -(m_vPosition.y / fHeight * 2.0f - 1.0f)};
    m_vNormalizedPosition = m_bFiltering ? FilteredPosition(vNormalized) : vNormalized;
}

// ---- CInputDevicePad ----

bool CInputDevicePad::Init(const CInputDeviceInitPadEx* pInit)
{
    // The settings node is not looked at, so a pad can be created without one.
    if (!IsKindOf<CInputDeviceInitPadEx>(pInit) || !IsKindOf<CInputStatePad>(pInit->m_pState))
    {
        return false;
    }
    m_pStateDevice = pInit->m_pState;
    for (Math::CVector2& vStick : m_avSticks)
    {
        vStick = Math::CVector2{};
    }
    return true;
}

void CInputDevicePad::Release() {}

bool CInputDevicePad::SetForce(float fForce)
{
    return m_pStateDevice != nullptr && m_pStateDevice->SetForce(fForce);
}

const Math::CVector2& CInputDevicePad::GetVector(unsigned int uiIndex)
{
    SDK_ASSERT_TEXT(uiIndex < NB_STICK_ON_PAD, "uiDelta<NB_STICK_ON_PAD", "No stick define for this value");
    return uiIndex < NB_STICK_ON_PAD ? m_avSticks[uiIndex] : Math::ZeroVector2();
}

void CInputDevicePad::DoUpdate(int iDt)
{
    SDK_ASSERT_TEXT(m_pStateDevice != nullptr, "m_pStateDevice", "Input states not initialized");
    if (m_pStateDevice == nullptr)
    {
        return;
    }
    // The vectors already carry the frame time: a direction value of 1 over a 16 ms frame gives
    // 0.016.
    const float fSeconds = static_cast<float>(iDt) * 0.001f;
    const auto value = [&](EInputKey::CType eKey) { return m_pStateDevice->GetValue(eKey); };
    // Opposite directions are separate keys and cancel each other; right and up are positive.
    m_avSticks[0] = Math::CVector2{(value(EInputKey::PAD_LSTICK_RIGHT) - value(EInputKey::PAD_LSTICK_LEFT)) * fSeconds,
                                   (value(EInputKey::PAD_LSTICK_UP) - value(EInputKey::PAD_LSTICK_DOWN)) * fSeconds};
    m_avSticks[1] = Math::CVector2{(value(EInputKey::PAD_RSTICK_RIGHT) - value(EInputKey::PAD_RSTICK_LEFT)) * fSeconds,
                                   (value(EInputKey::PAD_RSTICK_UP) - value(EInputKey::PAD_RSTICK_DOWN)) * fSeconds};
}

// ---- CInputDeviceManager ----

void CInputDeviceManager::SetStates(CInputStateDevice* pKeyboard, CInputStateDevice* pMouse, CInputStateDevice* pPad)
{
    m_pKeyboard = pKeyboard;
    m_pMouse = pMouse;
    m_pPad = pPad;
}

CInputDeviceMouse* CInputDeviceManager::CreateMouse(const CInputDeviceInit* pInit)
{
    const auto* pMouseInit = DynamicCast<CInputDeviceInitMouse>(pInit);
    if (pMouseInit == nullptr)
    {
        return nullptr;
    }
    auto* pDevice = new CInputDeviceMouse();
    // The record may live on the stack, since Init copies the numbers and keeps no pointer but the
    // state.
    const CInputDeviceInitMouseEx kInit(m_pMouse, pMouseInit->m_pNode, pMouseInit->m_iWidth, pMouseInit->m_iHeight);
    // A refused device is deleted here, so the caller has something to own only on success.
    if (!pDevice->Init(&kInit))
    {
        delete pDevice;
        return nullptr;
    }
    return pDevice;
}

CInputDevicePad* CInputDeviceManager::CreatePad(const CInputDeviceInit* pInit)
{
    const auto* pPadInit = DynamicCast<CInputDeviceInitPad>(pInit);
    if (pPadInit == nullptr)
    {
        return nullptr;
    }
    auto* pDevice = new CInputDevicePad();
    const CInputDeviceInitPadEx kInit(m_pPad, pPadInit->m_pNode);
    if (!pDevice->Init(&kInit))
    {
        pDevice->Release();
        delete pDevice;
        return nullptr;
    }
    return pDevice;
}
} // namespace Sdk
