/*
 * Implements the DirectInput keyboard and mouse calls over a back end, either SDL's or the test
 * script's, which DirectInput8Create picks and hands on to the interface and its devices. Back
 * ends push events in through Feed, which updates the immediate state and, when a buffer size is
 * set, queues a record and signals the device's event. GetDeviceState and GetDeviceData first poll
 * the back end, then read those two stores. Format, level, event and buffer size can change only
 * while the device is not acquired, and Acquire needs a format. Sequence numbers and the table of
 * button cursors are shared by all devices.
 */
#include "Platform/DirectInput/DirectInput.h"

#include "Platform/DirectInput/Device.h"
#include "Platform/Win32/Cursor.h"
#include "Platform/Win32/System.h"
#include "Platform/Win32/TickCount.h"
#include "Platform/Win32/Window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Platform::Win32::BOOL;
using Platform::Win32::BYTE;
using Platform::Win32::DWORD;
using Platform::Win32::FALSE;
using Platform::Win32::HWND;
using Platform::Win32::LONG;
using Platform::Win32::TRUE;

const GUID IID_IDirectInput8A = {0x53524B01, 0x0800, 0x0001, {'i', 'n', 'p', 'u', 't', 0, 0, 1}};
const GUID GUID_SysKeyboard = {0x53524B02, 0x0800, 0x0002, {'k', 'e', 'y', 's', 0, 0, 0, 2}};
const GUID GUID_SysMouse = {0x53524B03, 0x0800, 0x0003, {'m', 'o', 'u', 's', 'e', 0, 0, 3}};
const GUID DIPROP_BUFFERSIZE = {0x53524B04, 0x0800, 0x0004, {'b', 'u', 'f', 'f', 'e', 'r', 0, 4}};

// The device reads only dwDataSize from these: 256 and 16 are the exact byte counts GetDeviceState
// demands. The object table stays null because SetDataFormat recognises a format by its address.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIMOUSESTATE), 0, nullptr};

namespace
{
// The object behind a HANDLE. It is a plain flag that TakeEvent tests; no call here blocks on it.
struct CEvent
{
    bool m_bManualReset;
    bool m_bSignalled;
};

// Registry of the events created and not yet closed, which lets a handle be checked without
// dereferencing it.
std::set<CEvent*>& LiveEvents()
{
    static std::set<CEvent*> s_events;
    return s_events;
}

// Looks the pointer up before anyone reads through it, so null or an already closed handle gives
// nullptr and the callers return FALSE.
CEvent* FindEvent(HANDLE hEvent)
{
    auto* pEvent = static_cast<CEvent*>(hEvent);
    return LiveEvents().count(pEvent) != 0 ? pEvent : nullptr;
}

// Sequence numbers of buffered records, shared by every device.
DWORD& Sequence()
{
    static DWORD s_dwSequence = 0;
    return s_dwSequence;
}

// The cursor at the latest mouse button records, by sequence number: as
// many as the largest buffer holds.
struct SRecordCursor
{
    DWORD dwSequence = 0;
    Platform::Win32::POINT kPoint{0, 0};
};
// A ring indexed by sequence number modulo its 4096 slots: record 5000 goes to slot 904 and
// replaces what record 904 left there. Keyboard and axis records use up sequence numbers too but
// write no slot.
std::vector<SRecordCursor>& RecordCursors()
{
    static std::vector<SRecordCursor> s_vCursors(Platform::DirectInput::Detail::CDevice::MAX_BUFFER_SIZE);
    return s_vCursors;
}
} // namespace

Platform::Win32::BOOL GetRecordCursorPos(DWORD dwSequence, Platform::Win32::POINT* pPoint)
{
    const SRecordCursor& kCursor = RecordCursors()[dwSequence % RecordCursors().size()];
    // Unused slots hold sequence 0, so 0 has to be refused or it would match an empty one.
    // Comparing the stored number rejects records that were overwritten or were not mouse buttons.
    if (pPoint == nullptr || dwSequence == 0 || kCursor.dwSequence != dwSequence)
    {
        return FALSE;
    }
    *pPoint = kCursor.kPoint;
    return TRUE;
}

HANDLE CreateEventA(void*, BOOL bManualReset, BOOL bInitialState, const char*)
{
    auto* pEvent = new CEvent{bManualReset != FALSE, bInitialState != FALSE};
    LiveEvents().insert(pEvent);
    return pEvent;
}

BOOL SetEvent(HANDLE hEvent)
{
    CEvent* pEvent = FindEvent(hEvent);
    if (pEvent == nullptr)
    {
        return FALSE;
    }
    pEvent->m_bSignalled = true;
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent)
{
    CEvent* pEvent = FindEvent(hEvent);
    if (pEvent == nullptr)
    {
        return FALSE;
    }
    pEvent->m_bSignalled = false;
    return TRUE;
}

// Tests and consumes in one step: an auto-reset event answers TRUE once per signal, a manual-reset
// one until ResetEvent.
BOOL TakeEvent(HANDLE hEvent)
{
    CEvent* pEvent = FindEvent(hEvent);
    if (pEvent == nullptr || !pEvent->m_bSignalled)
    {
        return FALSE;
    }
    if (!pEvent->m_bManualReset)
    {
        pEvent->m_bSignalled = false;
    }
    return TRUE;
}

// A device may still hold the closed handle; its later SetEvent then finds nothing in the registry
// and does nothing.
BOOL CloseHandle(HANDLE hEvent)
{
    CEvent* pEvent = FindEvent(hEvent);
    if (pEvent == nullptr)
    {
        return FALSE;
    }
    LiveEvents().erase(pEvent);
    delete pEvent;
    return TRUE;
}

namespace Platform
{
namespace DirectInput
{
namespace Detail
{
CBackEnd& GetSdlBackEnd();
CBackEnd& GetScriptBackEnd();

namespace
{
bool IsMouseAxis(DWORD dwOffset)
{
    return dwOffset == DIMOFS_X || dwOffset == DIMOFS_Y || dwOffset == DIMOFS_Z;
}

bool IsMouseButton(DWORD dwOffset)
{
    return dwOffset >= DIMOFS_BUTTON0 && dwOffset <= DIMOFS_BUTTON3;
}

// One of each pair, and nothing else.
bool IsValidLevel(DWORD dwFlags)
{
    // DISCL_NOWINKEY is optional. Exclusive with foreground (0x05) passes; 0x07 fails for naming
    // both accesses, 0x01 for naming no scope, and 0x25 for the unknown bit 0x20.
    constexpr DWORD KNOWN = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
    const bool bOneAccess = ((dwFlags & DISCL_EXCLUSIVE) != 0) != ((dwFlags & DISCL_NONEXCLUSIVE) != 0);
    const bool bOneScope = ((dwFlags & DISCL_FOREGROUND) != 0) != ((dwFlags & DISCL_BACKGROUND) != 0);
    return (dwFlags & ~KNOWN) == 0 && bOneAccess && bOneScope;
}

// The object DirectInput8Create returns. It passes the back end to its devices by reference and
// keeps no list of them, so releasing it leaves them working.
class CInterface final : public IDirectInput8A
{
public:
    explicit CInterface(CBackEnd& kBackEnd) : m_kBackEnd(kBackEnd) {}

    DWORD AddRef() override { return ++m_dwRefCount; }

    DWORD Release() override
    {
        // The count is copied because the member is gone after delete.
        const DWORD dwCount = --m_dwRefCount;
        if (dwCount == 0)
        {
            delete this;
        }
        return dwCount;
    }

    HRESULT CreateDevice(REFGUID rguid, IDirectInputDevice8A** ppDevice, void* pOuter) override
    {
        if (ppDevice == nullptr)
        {
            return DIERR_INVALIDPARAM;
        }
        *ppDevice = nullptr;
        EDevice eDevice = EDevice::Keyboard;
        // Identity is the address of the global, so a copy of the GUID with equal contents is
        // refused. An unknown GUID returns before Intercept and Record, as there is no device kind
        // to report.
        if (&rguid == &GUID_SysMouse)
        {
            eDevice = EDevice::Mouse;
        }
        else if (&rguid != &GUID_SysKeyboard)
        {
            return DIERR_DEVICENOTREG;
        }
        HRESULT hResult = m_kBackEnd.Intercept(eDevice, ECall::CreateDevice);
        if (hResult == DI_OK && pOuter != nullptr)
        {
            hResult = DIERR_NOINTERFACE;
        }
        if (hResult == DI_OK)
        {
            *ppDevice = new CDevice(m_kBackEnd, eDevice);
        }
        m_kBackEnd.Record(eDevice, ECall::CreateDevice, 0, hResult);
        return hResult;
    }

private:
    ~CInterface() override = default;

    CBackEnd& m_kBackEnd;
    DWORD m_dwRefCount = 1;
};
} // namespace

CDevice::CDevice(CBackEnd& kBackEnd, EDevice eDevice) : m_kBackEnd(kBackEnd), m_eDevice(eDevice) {}

CDevice::~CDevice() = default;

DWORD CDevice::AddRef()
{
    return ++m_dwRefCount;
}

DWORD CDevice::Release()
{
    const DWORD dwCount = --m_dwRefCount;
    if (dwCount == 0)
    {
        // The back end delivers to the devices it has acquired, so it must let go of this one
        // before the memory is freed.
        if (m_bAcquired)
        {
            m_kBackEnd.Unacquire(*this);
        }
        delete this;
    }
    return dwCount;
}

// Records the outcome and passes it through, so a method can log and return in one statement.
// Unacquire does not use it and goes unrecorded.
HRESULT CDevice::Finish(ECall eCall, DWORD dwArgument, HRESULT hResult)
{
    m_kBackEnd.Record(m_eDevice, eCall, dwArgument, hResult);
    return hResult;
}

HRESULT CDevice::SetDataFormat(const DIDATAFORMAT* pFormat)
{
    const HRESULT hForced = m_kBackEnd.Intercept(m_eDevice, ECall::SetDataFormat);
    if (hForced != DI_OK)
    {
        return Finish(ECall::SetDataFormat, 0, hForced);
    }
    if (m_bAcquired)
    {
        return Finish(ECall::SetDataFormat, 0, DIERR_ACQUIRED);
    }
    // Compared by address, which also rejects null. The stored pointer therefore refers to one of
    // the two global formats and stays valid for the device's life.
    const DIDATAFORMAT* pOwnFormat = m_eDevice == EDevice::Keyboard ? &c_dfDIKeyboard : &c_dfDIMouse;
    if (pFormat != pOwnFormat)
    {
        return Finish(ECall::SetDataFormat, 0, DIERR_INVALIDPARAM);
    }
    m_pFormat = pFormat;
    return Finish(ECall::SetDataFormat, pFormat->dwDataSize, DI_OK);
}

// The first failure wins, and later checks are skipped. Window and level are stored together only
// after the back end agrees, so a refused call keeps the previous pair.
HRESULT CDevice::SetCooperativeLevel(HWND hWindow, DWORD dwFlags)
{
    HRESULT hResult = m_kBackEnd.Intercept(m_eDevice, ECall::SetCooperativeLevel);
    if (hResult == DI_OK && m_bAcquired)
    {
        hResult = DIERR_ACQUIRED;
    }
    if (hResult == DI_OK && (!IsValidLevel(dwFlags) || Platform::Win32::IsWindow(hWindow) == FALSE))
    {
        hResult = DIERR_INVALIDPARAM;
    }
    if (hResult == DI_OK)
    {
        hResult = m_kBackEnd.CheckCooperativeLevel(m_eDevice, hWindow, dwFlags);
    }
    if (hResult == DI_OK)
    {
        m_hWindow = hWindow;
        m_dwLevel = dwFlags;
    }
    return Finish(ECall::SetCooperativeLevel, dwFlags, hResult);
}

HRESULT CDevice::SetEventNotification(HANDLE hEvent)
{
    HRESULT hResult = m_kBackEnd.Intercept(m_eDevice, ECall::SetEventNotification);
    if (hResult == DI_OK && m_bAcquired)
    {
        hResult = DIERR_ACQUIRED;
    }
    // Null is accepted and removes the notification; any other handle must belong to a live event.
    if (hResult == DI_OK && hEvent != nullptr && FindEvent(hEvent) == nullptr)
    {
        hResult = DIERR_INVALIDPARAM;
    }
    if (hResult == DI_OK)
    {
        m_hEvent = hEvent;
    }
    return Finish(ECall::SetEventNotification, 0, hResult);
}

HRESULT CDevice::SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader)
{
    const HRESULT hForced = m_kBackEnd.Intercept(m_eDevice, ECall::SetProperty);
    if (hForced != DI_OK)
    {
        return Finish(ECall::SetProperty, 0, hForced);
    }
    if (m_bAcquired)
    {
        return Finish(ECall::SetProperty, 0, DIERR_ACQUIRED);
    }
    if (&rguidProp != &DIPROP_BUFFERSIZE)
    {
        return Finish(ECall::SetProperty, 0, DIERR_UNSUPPORTED);
    }
    // Both sizes are checked before the cast below, which relies on the header being the first
    // member of a DIPROPDWORD.
    if (pHeader == nullptr || pHeader->dwSize != sizeof(DIPROPDWORD) || pHeader->dwHeaderSize != sizeof(DIPROPHEADER) ||
        pHeader->dwHow != DIPH_DEVICE || pHeader->dwObj != 0)
    {
        return Finish(ECall::SetProperty, 0, DIERR_INVALIDPARAM);
    }
    const DWORD dwSize = reinterpret_cast<const DIPROPDWORD*>(pHeader)->dwData;
    if (dwSize > MAX_BUFFER_SIZE)
    {
        return Finish(ECall::SetProperty, dwSize, DIERR_INVALIDPARAM);
    }
    // Zero turns buffering off: Feed then queues nothing and GetDeviceData answers
    // DIERR_NOTBUFFERED.
    m_dwBufferSize = dwSize;
    return Finish(ECall::SetProperty, dwSize, DI_OK);
}

HRESULT CDevice::Acquire()
{
    HRESULT hResult = m_kBackEnd.Intercept(m_eDevice, ECall::Acquire);
    if (hResult == DI_OK && m_pFormat == nullptr)
    {
        hResult = DIERR_INVALIDPARAM;
    }
    if (hResult == DI_OK && m_bAcquired)
    {
        hResult = DI_NOEFFECT;
    }
    if (hResult == DI_OK)
    {
        // Cleared before the back end runs, because its Acquire may call Seed to mark what is
        // already held; clearing afterwards would wipe that.
        std::memset(m_aState, 0, sizeof(m_aState));
        hResult = m_kBackEnd.Acquire(*this);
        if (hResult == DI_OK)
        {
            // Set only after the back end succeeds, so anything fed during its Acquire is dropped
            // by Feed. A failed attempt leaves m_bLost as it was.
            m_bAcquired = true;
            m_bLost = false;
            m_bOverflow = false;
            m_qRecords.clear();
        }
    }
    return Finish(ECall::Acquire, 0, hResult);
}

HRESULT CDevice::Unacquire()
{
    if (!m_bAcquired)
    {
        return DI_NOEFFECT;
    }
    m_kBackEnd.Unacquire(*this);
    m_bAcquired = false;
    m_qRecords.clear();
    return DI_OK;
}

// Differs from Unacquire by setting m_bLost, which makes reads answer DIERR_INPUTLOST until an
// Acquire succeeds.
void CDevice::Lose()
{
    if (!m_bAcquired)
    {
        return;
    }
    m_kBackEnd.Unacquire(*this);
    m_bAcquired = false;
    m_bLost = true;
    m_qRecords.clear();
}

HRESULT CDevice::CheckReadable()
{
    // Polling comes first because it can feed new events or take the device away; the flags are
    // read afterwards to reflect that.
    m_kBackEnd.Poll();
    if (m_bLost)
    {
        return DIERR_INPUTLOST;
    }
    return m_bAcquired ? DI_OK : DIERR_NOTACQUIRED;
}

HRESULT CDevice::GetDeviceState(DWORD cbData, void* pData)
{
    HRESULT hResult = m_kBackEnd.Intercept(m_eDevice, ECall::GetDeviceState);
    // The size must match exactly, 256 for the keyboard or 16 for the mouse, and is checked before
    // polling.
    if (hResult == DI_OK && (m_pFormat == nullptr || pData == nullptr || cbData != m_pFormat->dwDataSize))
    {
        hResult = DIERR_INVALIDPARAM;
    }
    if (hResult == DI_OK)
    {
        hResult = CheckReadable();
    }
    if (hResult == DI_OK)
    {
        std::memcpy(pData, m_aState, cbData);
        if (m_eDevice == EDevice::Mouse)
        {
            // Axes report the motion since the previous reading.
            std::memset(m_aState, 0, DIMOFS_BUTTON0);
        }
    }
    return Finish(ECall::GetDeviceState, cbData, hResult);
}

HRESULT CDevice::GetDeviceData(DWORD cbObjectData, DIDEVICEOBJECTDATA* rgdod, DWORD* pdwInOut, DWORD dwFlags)
{
    HRESULT hResult = m_kBackEnd.Intercept(m_eDevice, ECall::GetDeviceData);
    if (hResult == DI_OK && (cbObjectData != sizeof(DIDEVICEOBJECTDATA) || pdwInOut == nullptr))
    {
        hResult = DIERR_INVALIDPARAM;
    }
    if (hResult == DI_OK && m_pFormat == nullptr)
    {
        hResult = DIERR_NOTINITIALIZED;
    }
    if (hResult == DI_OK && m_dwBufferSize == 0)
    {
        hResult = DIERR_NOTBUFFERED;
    }
    if (hResult == DI_OK)
    {
        hResult = CheckReadable();
    }
    // A failed call reports zero records, so a caller that ignores the result does not read stale
    // entries.
    if (hResult != DI_OK)
    {
        if (pdwInOut != nullptr)
        {
            *pdwInOut = 0;
        }
        return Finish(ECall::GetDeviceData, 0, hResult);
    }
    // With room for 10 and 3 records waiting, 3 are given; with room for 2, the oldest 2 go and
    // one stays.
    const DWORD dwCount = std::min<DWORD>(*pdwInOut, static_cast<DWORD>(m_qRecords.size()));
    if (rgdod != nullptr)
    {
        std::copy_n(m_qRecords.begin(), dwCount, rgdod);
    }
    *pdwInOut = dwCount;
    // DI_BUFFEROVERFLOW is 1, which SUCCEEDED accepts: the records copied are still valid, but
    // later ones were dropped.
    hResult = m_bOverflow ? DI_BUFFEROVERFLOW : DI_OK;
    if ((dwFlags & DIGDD_PEEK) == 0)
    {
        // A null rgdod still reaches this, which is how records are discarded. With DIGDD_PEEK
        // both the records and the overflow mark remain for the next call.
        m_qRecords.erase(m_qRecords.begin(), m_qRecords.begin() + dwCount);
        m_bOverflow = false;
    }
    return Finish(ECall::GetDeviceData, dwCount, hResult);
}

// Does not test m_bAcquired, since it is meant to run inside Acquire before that flag is set.
// Mouse axes are ignored: they are motion, not something held.
void CDevice::Seed(DWORD dwOffset, BYTE uiData)
{
    if (dwOffset < sizeof(m_aState) && (m_eDevice == EDevice::Keyboard || IsMouseButton(dwOffset)))
    {
        m_aState[dwOffset] = uiData & 0x80;
    }
}

// Updates the immediate state first, then the buffer, so a full or disabled buffer does not stop
// GetDeviceState from seeing the event.
void CDevice::Feed(DWORD dwOffset, DWORD dwData)
{
    if (!m_bAcquired)
    {
        return;
    }
    if (m_eDevice == EDevice::Mouse && IsMouseAxis(dwOffset))
    {
        LONG lValue = 0;
        // Motion adds up between readings: 5 followed by 0xFFFFFFFE, which is -2 when signed,
        // leaves 3. The copies avoid reading the byte array through a LONG pointer.
        std::memcpy(&lValue, m_aState + dwOffset, sizeof(lValue));
        lValue += static_cast<LONG>(dwData);
        std::memcpy(m_aState + dwOffset, &lValue, sizeof(lValue));
    }
    else if ((m_eDevice == EDevice::Keyboard && dwOffset < 256) || IsMouseButton(dwOffset))
    {
        // The state keeps only the down bit, while the buffered record below carries dwData
        // unmasked.
        m_aState[dwOffset] = dwData & 0x80;
    }
    else
    {
        return;
    }
    if (m_dwBufferSize == 0)
    {
        return;
    }
    // When full, the new record is dropped and the older ones stay. It takes no sequence number
    // and does not signal the event.
    if (m_qRecords.size() >= m_dwBufferSize)
    {
        m_bOverflow = true;
        return;
    }
    // The increment comes before use, so the first record is number 1 and 0 stays free to mean no
    // record.
    m_qRecords.push_back(DIDEVICEOBJECTDATA{dwOffset, dwData, Platform::Win32::GetTickCount(), ++Sequence(), 0});
    if (m_eDevice == EDevice::Mouse && IsMouseButton(dwOffset))
    {
        // Fed as the window system hands the event over: its cursor is the
        // press's own, before the pointer's later motion is known.
        SRecordCursor& kCursor = RecordCursors()[Sequence() % RecordCursors().size()];
        kCursor.dwSequence = Sequence();
        if (Platform::Win32::GetCursorPos(&kCursor.kPoint) == FALSE)
        {
            // Without a position the slot is marked empty, so GetRecordCursorPos returns FALSE
            // rather than an unrelated point.
            kCursor.dwSequence = 0;
        }
    }
    // With no event set the handle is null and SetEvent simply returns FALSE.
    SetEvent(m_hEvent);
}
} // namespace Detail
} // namespace DirectInput
} // namespace Platform

HRESULT DirectInput8Create(Platform::Win32::HINSTANCE, DWORD dwVersion, REFIID riid, void** ppOut, void* pOuter)
{
    namespace D = Platform::DirectInput;
    if (ppOut == nullptr)
    {
        return DIERR_INVALIDPARAM;
    }
    *ppOut = nullptr;
    // Only the exact version passes: lower and higher values each get their own error code.
    if (dwVersion < DIRECTINPUT_VERSION)
    {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (dwVersion > DIRECTINPUT_VERSION)
    {
        return DIERR_BETADIRECTINPUTVERSION;
    }
    if (&riid != &IID_IDirectInput8A || pOuter != nullptr)
    {
        return DIERR_NOINTERFACE;
    }
    const bool bScript = D::CInputScript::IsSelected();
    // A scripted interface failure is returned before the script is loaded, so no load error can
    // replace it.
    if (bScript && D::CInputScript::Get().GetInterfaceResult() != DI_OK)
    {
        return D::CInputScript::Get().GetInterfaceResult();
    }
    std::string strError;
    if (bScript && !D::CInputScript::Get().LoadFromEnvironment(strError))
    {
        Platform::Win32::OutputDebugStringA((strError + "\n").c_str());
        return DIERR_INVALIDPARAM;
    }
    D::Detail::CBackEnd& kBackEnd = bScript ? D::Detail::GetScriptBackEnd() : D::Detail::GetSdlBackEnd();
    *ppOut = static_cast<IDirectInput8A*>(new D::Detail::CInterface(kBackEnd));
    return DI_OK;
}
