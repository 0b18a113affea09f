#include "Sdk/Input/Win32/InputStateDeviceDI.h"

#include "Sdk/Input/Win32/InputStates.h"

#include <algorithm>

namespace Sdk
{
namespace
{
// Non-exclusive first, so that other programs keep the devices too; the
// Windows key is held back while the levels allow it.
constexpr Platform::Win32::DWORD COOPERATIVE_LEVELS[] = {
    DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | DISCL_NOWINKEY,
    DISCL_NONEXCLUSIVE | DISCL_BACKGROUND,
    DISCL_EXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY,
    DISCL_EXCLUSIVE | DISCL_FOREGROUND,
};
} // namespace

CInputStateDeviceDI::~CInputStateDeviceDI()
{
    CloseDevice();
}

bool CInputStateDeviceDI::AllocateReadings(std::size_t uiSize)
{
    m_vCurrent.assign(uiSize, 0);
    m_vPrevious.assign(uiSize, 0);
    return true;
}

bool CInputStateDeviceDI::CreateDevice(const Win32::CInputStates& kStates, REFGUID rguid)
{
    CloseDevice();
    return kStates.GetInterface() != nullptr &&
           SUCCEEDED(kStates.GetInterface()->CreateDevice(rguid, &m_pDevice, nullptr));
}

bool CInputStateDeviceDI::SetFormat(const DIDATAFORMAT& kFormat)
{
    return m_pDevice != nullptr && SUCCEEDED(m_pDevice->SetDataFormat(&kFormat));
}

bool CInputStateDeviceDI::SetCooperativeLevel(Platform::Win32::HWND hWindow)
{
    if (m_pDevice == nullptr)
    {
        return false;
    }
    return std::any_of(std::begin(COOPERATIVE_LEVELS), std::end(COOPERATIVE_LEVELS),
                       [&](Platform::Win32::DWORD dwLevel)
                       { return SUCCEEDED(m_pDevice->SetCooperativeLevel(hWindow, dwLevel)); });
}

bool CInputStateDeviceDI::SetBufferSize()
{
    if (m_pDevice == nullptr)
    {
        return false;
    }
    DIPROPDWORD kProperty{};
    kProperty.diph.dwSize = sizeof(DIPROPDWORD);
    kProperty.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    kProperty.diph.dwObj = 0;
    kProperty.diph.dwHow = DIPH_DEVICE;
    kProperty.dwData = BUFFER_SIZE;
    return SUCCEEDED(m_pDevice->SetProperty(DIPROP_BUFFERSIZE, &kProperty.diph));
}

bool CInputStateDeviceDI::AcquireDevice()
{
    return m_pDevice != nullptr && SUCCEEDED(m_pDevice->Acquire());
}

void CInputStateDeviceDI::CloseDevice()
{
    if (m_pDevice != nullptr)
    {
        m_pDevice->Unacquire();
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
}

bool CInputStateDeviceDI::NeedsAcquisition(HRESULT hResult) const
{
    return hResult == DIERR_NOTACQUIRED || hResult == DIERR_INPUTLOST;
}

bool CInputStateDeviceDI::ReadReading()
{
    if (m_pDevice == nullptr)
    {
        return false;
    }
    m_vPrevious = m_vCurrent;
    std::fill(m_vCurrent.begin(), m_vCurrent.end(), 0);
    const HRESULT hResult =
        m_pDevice->GetDeviceState(static_cast<Platform::Win32::DWORD>(m_vCurrent.size()), m_vCurrent.data());
    if (SUCCEEDED(hResult))
    {
        return true;
    }
    std::fill(m_vCurrent.begin(), m_vCurrent.end(), 0);
    if (NeedsAcquisition(hResult))
    {
        return AcquireDevice();
    }
    return true;
}

CInputStateDeviceDI::ERecord CInputStateDeviceDI::ReadRecord(DIDEVICEOBJECTDATA& kRecord)
{
    if (m_pDevice == nullptr)
    {
        return ERecord::Fatal;
    }
    Platform::Win32::DWORD dwCount = 1;
    const HRESULT hResult = m_pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), &kRecord, &dwCount, 0);
    if (SUCCEEDED(hResult))
    {
        return dwCount == 0 ? ERecord::Empty : ERecord::Record;
    }
    if (hResult == DIERR_INVALIDPARAM || hResult == DIERR_NOTBUFFERED || hResult == DIERR_NOTINITIALIZED)
    {
        return ERecord::Fatal;
    }
    if (NeedsAcquisition(hResult))
    {
        return AcquireDevice() ? ERecord::Reacquired : ERecord::ReacquireFailed;
    }
    return ERecord::Stop;
}

bool CInputStateDeviceDI::IsByteDown(const std::vector<Platform::Win32::BYTE>& vReading, int iIndex)
{
    return iIndex >= 0 && static_cast<std::size_t>(iIndex) < vReading.size() && (vReading[iIndex] & 0x80) != 0;
}
} // namespace Sdk
