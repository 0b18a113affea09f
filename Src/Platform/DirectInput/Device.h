#pragma once

// Inside the input stand-in only: the device object behind
// IDirectInputDevice8A and the back ends that feed it.

#include "Platform/DirectInput/InputScript.h"

#include <deque>

namespace Platform
{
namespace DirectInput
{
namespace Detail
{
class CDevice;

// Where events come from. The device does the checks every back end shares;
// the back end decides what the system allows and delivers events to the
// devices it has acquired.
class CBackEnd
{
public:
    virtual ~CBackEnd() = default;

    // A result that replaces the call's own (a scripted failure), else DI_OK.
    virtual HRESULT Intercept(EDevice, ECall) { return DI_OK; }
    virtual void Record(EDevice, ECall, Platform::Win32::DWORD, HRESULT) {}
    virtual HRESULT CheckCooperativeLevel(EDevice eDevice, Platform::Win32::HWND hWindow,
                                          Platform::Win32::DWORD dwFlags) = 0;
    // Starts delivering to the device and gives it what is held right now.
    virtual HRESULT Acquire(CDevice& kDevice) = 0;
    virtual void Unacquire(CDevice& kDevice) = 0;
    // Delivers the events that are waiting.
    virtual void Poll() = 0;
};

class CDevice final : public IDirectInputDevice8A
{
public:
    CDevice(CBackEnd& kBackEnd, EDevice eDevice);

    Platform::Win32::DWORD AddRef() override;
    Platform::Win32::DWORD Release() override;
    HRESULT SetDataFormat(const DIDATAFORMAT* pFormat) override;
    HRESULT SetCooperativeLevel(Platform::Win32::HWND hWindow, Platform::Win32::DWORD dwFlags) override;
    HRESULT SetEventNotification(HANDLE hEvent) override;
    HRESULT SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(Platform::Win32::DWORD cbData, void* pData) override;
    HRESULT GetDeviceData(Platform::Win32::DWORD cbObjectData, DIDEVICEOBJECTDATA* rgdod,
                          Platform::Win32::DWORD* pdwInOut, Platform::Win32::DWORD dwFlags) override;

    // For the back ends.
    EDevice GetKind() const { return m_eDevice; }
    Platform::Win32::HWND GetWindow() const { return m_hWindow; }
    Platform::Win32::DWORD GetCooperativeLevel() const { return m_dwLevel; }
    bool IsAcquired() const { return m_bAcquired; }
    // A key byte or button byte at its offset, or an axis motion (signed).
    void Feed(Platform::Win32::DWORD dwOffset, Platform::Win32::DWORD dwData);
    // The state held at acquisition, without buffering anything.
    void Seed(Platform::Win32::DWORD dwOffset, Platform::Win32::BYTE uiData);
    // The system took the device away (focus lost with a foreground level).
    void Lose();

    // The largest buffer a device accepts; a larger request is refused.
    static constexpr Platform::Win32::DWORD MAX_BUFFER_SIZE = 4096;

private:
    ~CDevice() override;
    HRESULT Finish(ECall eCall, Platform::Win32::DWORD dwArgument, HRESULT hResult);
    HRESULT CheckReadable();

    CBackEnd& m_kBackEnd;
    EDevice m_eDevice;
    Platform::Win32::DWORD m_dwRefCount = 1;
    const DIDATAFORMAT* m_pFormat = nullptr;
    Platform::Win32::HWND m_hWindow = nullptr;
    Platform::Win32::DWORD m_dwLevel = 0;
    HANDLE m_hEvent = nullptr;
    Platform::Win32::DWORD m_dwBufferSize = 0;
    bool m_bAcquired = false;
    bool m_bLost = false;
    bool m_bOverflow = false;
    std::deque<DIDEVICEOBJECTDATA> m_qRecords;
    // Keyboard: one byte per scan code. Mouse: the DIMOUSESTATE bytes.
    Platform::Win32::BYTE m_aState[256] = {};
};
} // namespace Detail
} // namespace DirectInput
} // namespace Platform
