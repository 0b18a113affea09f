#pragma once

#include "Platform/DirectInput/DirectInput.h"
#include "Sdk/Common/ClassDesc.h"

#include <vector>

namespace Sdk
{
namespace Win32
{
class CInputStates;
}

// The DirectInput side of a device state: the device, its current and
// previous readings, and the steps of opening and reading it that the
// keyboard and the mouse share.
class CInputStateDeviceDI
{
    SDK_CLASS_DESC_ROOT(CInputStateDeviceDI)

public:
    virtual ~CInputStateDeviceDI();

    // A read stops for this frame after this many re-acquisitions, so a device
    // that is lost again at once never holds the frame.
    static constexpr int MAX_REACQUISITIONS = 2;
    // The buffer-size property the devices are given (events).
    static constexpr Platform::Win32::DWORD BUFFER_SIZE = 16;

    enum class ERecord
    {
        Record,         // a record was read
        Empty,          // nothing buffered
        Stop,           // a failure that ends this frame's read
        Fatal,          // the device cannot be read buffered at all
        Reacquired,     // the device was lost and is acquired again
        ReacquireFailed // the device was lost and cannot be acquired
    };

protected:
    CInputStateDeviceDI() = default;

    // The steps of Init, each true on success; the caller reports failures.
    bool AllocateReadings(std::size_t uiSize);
    bool CreateDevice(const Win32::CInputStates& kStates, REFGUID rguid);
    bool SetFormat(const DIDATAFORMAT& kFormat);
    // Tries the levels the program accepts, most friendly to other programs first.
    bool SetCooperativeLevel(Platform::Win32::HWND hWindow);
    bool SetBufferSize();
    bool AcquireDevice();
    void CloseDevice();

    // Moves the current reading to the previous one and reads the device into
    // the current one (zeroed when that fails); false only when the device is
    // missing or lost and cannot be acquired again.
    bool ReadReading();
    // One buffered record.
    ERecord ReadRecord(DIDEVICEOBJECTDATA& kRecord);

    // Bit 7 of a reading's byte; an index outside the reading is never down.
    bool IsCurrentDown(int iIndex) const { return IsByteDown(m_vCurrent, iIndex); }
    bool IsPreviousDown(int iIndex) const { return IsByteDown(m_vPrevious, iIndex); }

    IDirectInputDevice8A* m_pDevice = nullptr;
    std::vector<Platform::Win32::BYTE> m_vCurrent;
    std::vector<Platform::Win32::BYTE> m_vPrevious;

private:
    static bool IsByteDown(const std::vector<Platform::Win32::BYTE>& vReading, int iIndex);
    bool NeedsAcquisition(HRESULT hResult) const;
};
} // namespace Sdk
