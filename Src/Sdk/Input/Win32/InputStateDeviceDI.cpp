/*
 * Keeps a DirectInput device open and turns its state and buffered records into two byte readings,
 * from whose difference presses and releases are told. ReadReading shifts the current reading to
 * the previous one and fetches the immediate state; PlayRecords then moves the button bytes record
 * by record. PlayRecords relies on ReadReading having run first, since it settles the button bytes
 * against that immediate state. Records that cannot be played yet stay in a queue shared by both.
 */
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
    // The size must be that of the data format set later, because ReadReading hands it to
    // GetDeviceState as the buffer size.
    m_vCurrent.assign(uiSize, 0);
    m_vPrevious.assign(uiSize, 0);
    m_vImmediate.assign(uiSize, 0);
    m_qWaiting.clear();
    return true;
}

bool CInputStateDeviceDI::CreateDevice(const Win32::CInputStates& kStates, REFGUID rguid)
{
    // A repeated Init gives up the device of the earlier one here, so its reference is not leaked.
    CloseDevice();
    return kStates.GetInterface() != nullptr &&
           SUCCEEDED(kStates.GetInterface()->CreateDevice(rguid, &m_pDevice, nullptr));
}

bool CInputStateDeviceDI::SetFormat(const DIDATAFORMAT& kFormat)
{
    // DirectInput refuses a new format, cooperative level or buffer size while the device is
    // acquired, so these steps come before AcquireDevice.
    return m_pDevice != nullptr && SUCCEEDED(m_pDevice->SetDataFormat(&kFormat));
}

bool CInputStateDeviceDI::SetCooperativeLevel(Platform::Win32::HWND hWindow)
{
    if (m_pDevice == nullptr)
    {
        return false;
    }
    // any_of stops at the first level the device accepts, so the order of the array is the order
    // of preference.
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
    // Waiting records belong to the device being closed and must not be played onto the readings
    // of the next one.
    m_qWaiting.clear();
    if (m_pDevice != nullptr)
    {
        m_pDevice->Unacquire();
        m_pDevice->Release();
        // The null pointer lets a second call, such as the one from the destructor after a
        // Release, pass without touching the device.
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
    // Copied before anything changes the current reading, also when the read below fails.
    m_vPrevious = m_vCurrent;
    m_vImmediate.resize(m_vCurrent.size());
    std::fill(m_vImmediate.begin(), m_vImmediate.end(), 0);
    const HRESULT hResult =
        m_pDevice->GetDeviceState(static_cast<Platform::Win32::DWORD>(m_vImmediate.size()), m_vImmediate.data());
    bool bResult = true;
    if (FAILED(hResult))
    {
        std::fill(m_vImmediate.begin(), m_vImmediate.end(), 0);
        // Held keys come up when the device fails: a byte at 0x80 becomes 0 while its previous
        // value stays 0x80, which reads as a release.
        std::fill(m_vCurrent.begin(), m_vCurrent.end(), 0);
        // A lost device lost its records too.
        m_qWaiting.clear();
        if (NeedsAcquisition(hResult))
        {
            bResult = AcquireDevice();
        }
    }
    for (std::size_t i = 0; i < m_vCurrent.size(); ++i)
    {
        // Button bytes are left to PlayRecords. Taking them here would jump ahead of records that
        // still wait.
        if (!IsButtonOffset(static_cast<Platform::Win32::DWORD>(i)))
        {
            m_vCurrent[i] = m_vImmediate[i];
        }
    }
    return bResult;
}

bool CInputStateDeviceDI::PlayRecords(int iMaxReacquisitions, bool bReadAfterReacquiring,
                                      std::vector<DIDEVICEOBJECTDATA>& vPlayed)
{
    vPlayed.clear();
    // The bindings read the latest reading before this one is made.
    m_uiButtonRecordsSeen = m_uiButtonRecordsPlayed;
    if (m_pDevice == nullptr)
    {
        return false;
    }
    bool bResult = true;
    int iReacquisitions = 0;
    for (int iRead = 0; iRead < MAX_RECORDS_PER_READ; ++iRead)
    {
        DIDEVICEOBJECTDATA kRecord{};
        const ERecord eRecord = ReadRecord(kRecord);
        if (eRecord == ERecord::Record)
        {
            m_qWaiting.push_back(kRecord);
            continue;
        }
        // With a maximum of 2, the first two re-acquisitions read on and the third ends the loop
        // with false. Without bReadAfterReacquiring the first one ends it with true.
        if (eRecord == ERecord::Reacquired && bReadAfterReacquiring && ++iReacquisitions <= iMaxReacquisitions)
        {
            continue;
        }
        // A failure only sets the answer; the records already queued are still played below.
        bResult = eRecord == ERecord::Empty || eRecord == ERecord::Stop ||
                  (eRecord == ERecord::Reacquired && !bReadAfterReacquiring);
        break;
    }
    std::vector<bool> vChanged(m_vCurrent.size(), false);
    while (!m_qWaiting.empty())
    {
        const DIDEVICEOBJECTDATA& kRecord = m_qWaiting.front();
        if (IsButtonOffset(kRecord.dwOfs) && kRecord.dwOfs < m_vCurrent.size())
        {
            // A press and a release of one button in the same call: the press is played and marks
            // the byte, the release stops the loop and stays at the front for the next call.
            // Records behind it wait too, which keeps the order across all buttons.
            if (vChanged[kRecord.dwOfs])
            {
                break;
            }
            const auto uiByte = static_cast<Platform::Win32::BYTE>(kRecord.dwData & 0x80);
            // A record that repeats the byte's present state does not mark it, so it never holds
            // up the queue.
            if (m_vCurrent[kRecord.dwOfs] != uiByte)
            {
                m_vCurrent[kRecord.dwOfs] = uiByte;
                vChanged[kRecord.dwOfs] = true;
            }
            ++m_uiButtonRecordsPlayed;
        }
        // Copied before pop_front, which ends the life of the element kRecord refers to.
        vPlayed.push_back(kRecord);
        m_qWaiting.pop_front();
    }
    if (m_qWaiting.empty())
    {
        for (std::size_t i = 0; i < m_vCurrent.size() && i < m_vImmediate.size(); ++i)
        {
            // If a press was lost, its byte is still 0 while the immediate state holds 0x80, so
            // the press is taken from there. A byte changed in this call keeps its recorded value,
            // so that change is seen for one reading.
            if (IsButtonOffset(static_cast<Platform::Win32::DWORD>(i)) && !vChanged[i])
            {
                m_vCurrent[i] = m_vImmediate[i];
            }
        }
    }
    return bResult;
}

CInputStateDeviceDI::ERecord CInputStateDeviceDI::ReadRecord(DIDEVICEOBJECTDATA& kRecord)
{
    if (m_pDevice == nullptr)
    {
        return ERecord::Fatal;
    }
    Platform::Win32::DWORD dwCount = 1;
    // dwCount goes in as the room for one record and comes back as the number read; the flags of 0
    // remove that record from the device's buffer.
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

bool CInputStateDeviceDI::HasUnseenButtons() const
{
    if (!m_qWaiting.empty())
    {
        return true;
    }
    for (std::size_t i = 0; i < m_vCurrent.size() && i < m_vPrevious.size(); ++i)
    {
        // Motion bytes are passed over, so moving the mouse alone does not count as unseen.
        if (IsButtonOffset(static_cast<Platform::Win32::DWORD>(i)) && m_vCurrent[i] != m_vPrevious[i])
        {
            return true;
        }
    }
    return false;
}

bool CInputStateDeviceDI::IsByteDown(const std::vector<Platform::Win32::BYTE>& vReading, int iIndex)
{
    return iIndex >= 0 && static_cast<std::size_t>(iIndex) < vReading.size() && (vReading[iIndex] & 0x80) != 0;
}
} // namespace Sdk
