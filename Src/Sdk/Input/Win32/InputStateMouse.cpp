/*
 * Reads the system mouse through the shared DirectInput steps and adds the wheel, the cursor and a
 * notification event. ReadEvents plays the buffered records, emits the left and right buttons and
 * remembers where the cursor was at the last button record. GetCursorPosition answers that place
 * until the next ReadEvents, SetCursorPosition or Release, and the live pointer otherwise.
 */
#include "Sdk/Input/Win32/InputStateMouse.h"

#include "Platform/Win32/Cursor.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Input/Win32/InputStates.h"

#include <cstring>

namespace Sdk
{
namespace Win32
{
namespace
{
constexpr const char* CREATE_FAILED = "Failed to create direct input 8 mouse device";
// The mouse takes the mouse codes at their record offsets.
constexpr int MOUSE_LAYOUT = EInputKey::LAYOUT_IDENTITY;
} // namespace

CInputStateMouse::~CInputStateMouse()
{
    // The device goes before the event handle it signals; left to the base destructor, it would
    // outlive the handle.
    CloseDevice();
    if (m_hEvent != nullptr)
    {
        CloseHandle(m_hEvent);
    }
}

bool CInputStateMouse::Init(Sdk::CInputStates* pStates)
{
    Sdk::CInputStateMouse::Init(pStates);
    const auto* pWin32States = DynamicCast<Win32::CInputStates>(pStates);
    if (pWin32States == nullptr || pWin32States->GetInterface() == nullptr || pWin32States->GetWindow() == nullptr)
    {
        return false;
    }
    // The size of the record that c_dfDIMouse describes.
    AllocateReadings(sizeof(DIMOUSESTATE));
    if (!CreateDevice(*pWin32States, GUID_SysMouse) || !SetFormat(c_dfDIMouse) ||
        !SetCooperativeLevel(pWin32States->GetWindow()))
    {
        SDK_ASSERT_TEXT(false, "0", CREATE_FAILED);
        return false;
    }
    if (m_hEvent == nullptr)
    {
        // An auto-reset event that starts unsignalled. One left from an earlier Init is used
        // again.
        m_hEvent = CreateEventA(nullptr, Platform::Win32::FALSE, Platform::Win32::FALSE, nullptr);
    }
    // The event has to be set before the device is acquired, as DirectInput refuses it afterwards.
    if (m_hEvent == nullptr || FAILED(m_pDevice->SetEventNotification(m_hEvent)))
    {
        SDK_ASSERT_TEXT(false, "0", CREATE_FAILED);
        return false;
    }
    if (!SetBufferSize())
    {
        SDK_ERROR("Cannot initialize mouse (Could not set input device properties)");
        return false;
    }
    // The answer is not needed: ReadReading acquires the device when it finds it not acquired.
    AcquireDevice();
    return true;
}

void CInputStateMouse::Release()
{
    m_bRecordCursor = false;
    ReleaseDevice();
    if (m_hEvent != nullptr)
    {
        CloseHandle(m_hEvent);
        m_hEvent = nullptr;
    }
}

bool CInputStateMouse::ReadEvents()
{
    std::vector<DIDEVICEOBJECTDATA> vPlayed;
    // A device acquired again holds nothing yet: the next update reads it.
    const bool bResult = PlayRecords(0, false, vPlayed);
    m_bRecordCursor = false;
    for (const DIDEVICEOBJECTDATA& kRecord : vPlayed)
    {
        if (IsButtonOffset(kRecord.dwOfs))
        {
            // Each button record overwrites the last, so the latest one wins. The position is set
            // before EmitKey, so code run by that call reads the place of its own record. When the
            // lookup fails, GetCursorPosition falls back to the live pointer.
            m_bRecordCursor = GetRecordCursorPos(kRecord.dwSequence, &m_kRecordCursor) != Platform::Win32::FALSE;
        }
        if (kRecord.dwOfs == DIMOFS_BUTTON0 || kRecord.dwOfs == DIMOFS_BUTTON1)
        {
            EmitKey((kRecord.dwData & 0x80) != 0, EInputKey::FromMouseOffset(static_cast<int>(kRecord.dwOfs)));
        }
    }
    return bResult;
}

float CInputStateMouse::WheelOf(const std::vector<Platform::Win32::BYTE>& vReading)
{
    Platform::Win32::LONG lWheel = 0;
    // Readings are empty before Init and after Release; the wheel is then 0.
    if (vReading.size() >= sizeof(DIMOUSESTATE))
    {
        // Copied bytewise, since a byte buffer must not be read through a LONG pointer.
        std::memcpy(&lWheel, vReading.data() + DIMOFS_Z, sizeof(lWheel));
    }
    return static_cast<float>(lWheel);
}

float CInputStateMouse::GetWheel()
{
    return WheelOf(m_vCurrent);
}

float CInputStateMouse::GetWheelDelta()
{
    return WheelOf(m_vCurrent) - WheelOf(m_vPrevious);
}

Platform::Win32::POINT CInputStateMouse::GetCursorPosition()
{
    if (m_bRecordCursor)
    {
        return m_kRecordCursor;
    }
    Platform::Win32::POINT kPoint{0, 0};
    if (Platform::Win32::GetCursorPos(&kPoint) == Platform::Win32::FALSE)
    {
        SDK_ASSERT_TEXT(false, "false", "Cannot retreive cursor position");
        return Platform::Win32::POINT{0, 0};
    }
    return kPoint;
}

void CInputStateMouse::SetCursorPosition(const Platform::Win32::POINT& kPoint)
{
    // Otherwise GetCursorPosition would go on answering the old click's place after the move.
    m_bRecordCursor = false;
    Platform::Win32::SetCursorPos(kPoint.x, kPoint.y);
}

int CInputStateMouse::GetDeviceIndex(EInputKey::CType eKey) const
{
    // Keyboard and other foreign codes get -1, which reads as not down.
    if (eKey < EInputKey::FIRST_MOUSE || eKey > EInputKey::LAST_MOUSE)
    {
        return -1;
    }
    // MOUSE_4 to MOUSE_7 map past the record's four buttons: the readings
    // have no byte there, so they are never down.
    return EInputKey::ToDeviceIndex(MOUSE_LAYOUT, eKey);
}
} // namespace Win32
} // namespace Sdk
