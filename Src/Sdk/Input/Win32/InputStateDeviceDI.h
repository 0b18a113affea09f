#pragma once

#include "Platform/DirectInput/DirectInput.h"
#include "Sdk/Common/ClassDesc.h"

#include <cstdint>
#include <deque>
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
    // The buffer-size property the devices are given (events). A slow frame
    // with a moving mouse or quick typing must not overflow it: a record lost
    // there is a click or a key the bindings never see.
    static constexpr Platform::Win32::DWORD BUFFER_SIZE = 256;
    // A bound on the records one read takes: a device never holds more than
    // its buffer, so reaching it means the device keeps inventing records.
    static constexpr int MAX_RECORDS_PER_READ = 4096;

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

    // Moves the current reading to the previous one and reads the device's
    // immediate state (zeroed when that fails); the bytes that are no button
    // or key (motion) take it at once. False only when the device is missing
    // or lost and cannot be acquired again.
    bool ReadReading();
    // One buffered record.
    ERecord ReadRecord(DIDEVICEOBJECTDATA& kRecord);
    // Takes every buffered record (ending the read after iMaxReacquisitions
    // re-acquisitions) and plays them onto the current reading in order, as
    // long as no button or key changes twice: the rest waits for the next
    // reading, so a press and a release between two readings are both seen.
    // The records played are in vPlayed. Once nothing waits, the bytes no
    // record changed take the immediate state, which mends records lost.
    // False when the device cannot be read buffered or acquired again.
    bool PlayRecords(int iMaxReacquisitions, bool bReadAfterReacquiring, std::vector<DIDEVICEOBJECTDATA>& vPlayed);
    // The offsets whose records are button or key bytes of the reading.
    virtual bool IsButtonOffset(Platform::Win32::DWORD) const { return true; }
    // Records wait, or the latest reading changed a button or key.
    bool HasUnseenButtons() const;
    // The button or key records played into the readings before the latest.
    std::uint64_t GetSeenButtonRecords() const { return m_uiButtonRecordsSeen; }

    // Bit 7 of a reading's byte; an index outside the reading is never down.
    bool IsCurrentDown(int iIndex) const { return IsByteDown(m_vCurrent, iIndex); }
    bool IsPreviousDown(int iIndex) const { return IsByteDown(m_vPrevious, iIndex); }

    IDirectInputDevice8A* m_pDevice = nullptr;
    std::vector<Platform::Win32::BYTE> m_vCurrent;
    std::vector<Platform::Win32::BYTE> m_vPrevious;

private:
    // The immediate state of the latest reading.
    std::vector<Platform::Win32::BYTE> m_vImmediate;
    // Records taken from the device and not played yet.
    std::deque<DIDEVICEOBJECTDATA> m_qWaiting;
    std::uint64_t m_uiButtonRecordsPlayed = 0;
    std::uint64_t m_uiButtonRecordsSeen = 0;

    static bool IsByteDown(const std::vector<Platform::Win32::BYTE>& vReading, int iIndex);
    bool NeedsAcquisition(HRESULT hResult) const;
};
} // namespace Sdk
