#pragma once

#include "Sdk/Input/Win32/InputStateDI.h"

namespace Sdk
{
namespace Win32
{
// The system mouse: the 16-byte standard record per reading (x, y and wheel
// motion, then four buttons).
class CInputStateMouse : public CInputStateDI<Sdk::CInputStateMouse>
{
    SDK_CLASS_DESC(CInputStateMouse, Sdk::CInputStateMouse, CInputStateDeviceDI)

public:
    ~CInputStateMouse() override;
    bool Init(Sdk::CInputStates* pStates) override;
    void Release() override;
    // Plays the buffered records onto the reading; left and right button
    // events are emitted, every other record is consumed. The cursor is the
    // one of the reading's last button record while it lasts.
    bool ReadEvents() override;

    float GetWheel() override;
    float GetWheelDelta() override;
    Platform::Win32::POINT GetCursorPosition() override;
    void SetCursorPosition(const Platform::Win32::POINT& kPoint) override;

    HANDLE GetNotificationEvent() const { return m_hEvent; }

protected:
    int GetDeviceIndex(EInputKey::CType eKey) const override;
    bool IsButtonOffset(Platform::Win32::DWORD dwOffset) const override
    {
        return dwOffset >= DIMOFS_BUTTON0 && dwOffset <= DIMOFS_BUTTON3;
    }

private:
    static float WheelOf(const std::vector<Platform::Win32::BYTE>& vReading);

    HANDLE m_hEvent = nullptr;
    // The cursor at the latest reading's button record: a click read late
    // acts where it was made, whatever the pointer did since.
    bool m_bRecordCursor = false;
    Platform::Win32::POINT m_kRecordCursor{0, 0};
};
} // namespace Win32
} // namespace Sdk
