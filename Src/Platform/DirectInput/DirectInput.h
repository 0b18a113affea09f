#pragma once

// The input library's interface, device objects and records as the kit's
// input states call them: the system keyboard and the system mouse, their
// standard data formats, cooperative levels, event notification, the buffer
// size property, acquisition, the immediate state and buffered data.
//
// The back end is SDL's keyboard and mouse (events of the program's windows).
// With SKARVEL_DIRECTINPUT=script in the environment, devices read a script
// that the program's tests fill instead (Platform/DirectInput/InputScript.h).
//
// Result codes and DIK scan codes keep their public values: key bindings and
// saved options name the keys by them.

#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/WinTypes.h"

#include <cstdint>

using HRESULT = std::int32_t;
using HANDLE = void*;

constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

constexpr HRESULT MakeResult(std::uint32_t uiCode)
{
    return static_cast<HRESULT>(uiCode);
}

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;
constexpr HRESULT DI_BUFFEROVERFLOW = 1;
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = MakeResult(0x8007047E);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = MakeResult(0x80070481);
constexpr HRESULT DIERR_GENERIC = MakeResult(0x80004005);
constexpr HRESULT DIERR_UNSUPPORTED = MakeResult(0x80004001);
constexpr HRESULT DIERR_NOINTERFACE = MakeResult(0x80004002);
constexpr HRESULT DIERR_OUTOFMEMORY = MakeResult(0x8007000E);
constexpr HRESULT DIERR_DEVICENOTREG = MakeResult(0x80040154);
constexpr HRESULT DIERR_INVALIDPARAM = MakeResult(0x80070057);
constexpr HRESULT DIERR_NOTINITIALIZED = MakeResult(0x80070015);
constexpr HRESULT DIERR_NOTACQUIRED = MakeResult(0x8007000C);
constexpr HRESULT DIERR_INPUTLOST = MakeResult(0x8007001E);
constexpr HRESULT DIERR_ACQUIRED = MakeResult(0x800700AA);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = MakeResult(0x80070005);
constexpr HRESULT DIERR_NOTBUFFERED = MakeResult(0x80040207);

constexpr Platform::Win32::DWORD DIRECTINPUT_VERSION = 0x0800;

// Identities of the interface, the system devices and the properties. They
// are compared by address inside the program only.
struct GUID
{
    Platform::Win32::DWORD Data1;
    Platform::Win32::WORD Data2;
    Platform::Win32::WORD Data3;
    Platform::Win32::BYTE Data4[8];
};
using REFGUID = const GUID&;
using REFIID = const GUID&;

extern const GUID IID_IDirectInput8A;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID DIPROP_BUFFERSIZE;

// Cooperative levels.
constexpr Platform::Win32::DWORD DISCL_EXCLUSIVE = 0x01;
constexpr Platform::Win32::DWORD DISCL_NONEXCLUSIVE = 0x02;
constexpr Platform::Win32::DWORD DISCL_FOREGROUND = 0x04;
constexpr Platform::Win32::DWORD DISCL_BACKGROUND = 0x08;
constexpr Platform::Win32::DWORD DISCL_NOWINKEY = 0x10;

// Property headers.
constexpr Platform::Win32::DWORD DIPH_DEVICE = 0;

struct DIPROPHEADER
{
    Platform::Win32::DWORD dwSize;
    Platform::Win32::DWORD dwHeaderSize;
    Platform::Win32::DWORD dwObj;
    Platform::Win32::DWORD dwHow;
};

struct DIPROPDWORD
{
    DIPROPHEADER diph;
    Platform::Win32::DWORD dwData;
};

// The two standard data formats; a device accepts only its own kind's.
struct DIDATAFORMAT
{
    Platform::Win32::DWORD dwSize;
    Platform::Win32::DWORD dwObjSize;
    Platform::Win32::DWORD dwFlags;
    Platform::Win32::DWORD dwDataSize;
    Platform::Win32::DWORD dwNumObjs;
    const void* rgodf;
};

extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;

// The immediate mouse reading: relative axes since the previous reading and
// four buttons, bit 7 set while down.
struct DIMOUSESTATE
{
    Platform::Win32::LONG lX;
    Platform::Win32::LONG lY;
    Platform::Win32::LONG lZ;
    Platform::Win32::BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16, "the standard mouse record is 16 bytes");

// Offsets of the mouse record's fields, as buffered records name them.
constexpr Platform::Win32::DWORD DIMOFS_X = 0;
constexpr Platform::Win32::DWORD DIMOFS_Y = 4;
constexpr Platform::Win32::DWORD DIMOFS_Z = 8;
constexpr Platform::Win32::DWORD DIMOFS_BUTTON0 = 12;
constexpr Platform::Win32::DWORD DIMOFS_BUTTON1 = 13;
constexpr Platform::Win32::DWORD DIMOFS_BUTTON2 = 14;
constexpr Platform::Win32::DWORD DIMOFS_BUTTON3 = 15;

// One buffered event: the scan code or mouse offset, the key or button byte
// (bit 7 set for down) or the axis motion, the time in milliseconds and a
// sequence number that grows across every device of the program.
struct DIDEVICEOBJECTDATA
{
    Platform::Win32::DWORD dwOfs;
    Platform::Win32::DWORD dwData;
    Platform::Win32::DWORD dwTimeStamp;
    Platform::Win32::DWORD dwSequence;
    Platform::Win32::DWORD uAppData;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20, "a buffered record is 20 bytes");

// GetDeviceData flag: leave the records in the buffer.
constexpr Platform::Win32::DWORD DIGDD_PEEK = 0x01;

class IDirectInputDevice8A
{
public:
    virtual Platform::Win32::DWORD AddRef() = 0;
    virtual Platform::Win32::DWORD Release() = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* pFormat) = 0;
    virtual HRESULT SetCooperativeLevel(Platform::Win32::HWND hWindow, Platform::Win32::DWORD dwFlags) = 0;
    virtual HRESULT SetEventNotification(HANDLE hEvent) = 0;
    virtual HRESULT SetProperty(REFGUID rguidProp, const DIPROPHEADER* pHeader) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(Platform::Win32::DWORD cbData, void* pData) = 0;
    // On entry *pdwInOut is the room in rgdod (a null rgdod discards that many
    // records); on return the number of records given.
    virtual HRESULT GetDeviceData(Platform::Win32::DWORD cbObjectData, DIDEVICEOBJECTDATA* rgdod,
                                  Platform::Win32::DWORD* pdwInOut, Platform::Win32::DWORD dwFlags) = 0;

protected:
    virtual ~IDirectInputDevice8A() = default;
};

class IDirectInput8A
{
public:
    virtual Platform::Win32::DWORD AddRef() = 0;
    virtual Platform::Win32::DWORD Release() = 0;
    // Devices outlive the interface that made them until they are released.
    virtual HRESULT CreateDevice(REFGUID rguid, IDirectInputDevice8A** ppDevice, void* pOuter) = 0;

protected:
    virtual ~IDirectInput8A() = default;
};

using LPDIRECTINPUT8A = IDirectInput8A*;
using LPDIRECTINPUTDEVICE8A = IDirectInputDevice8A*;

HRESULT DirectInput8Create(Platform::Win32::HINSTANCE hInstance, Platform::Win32::DWORD dwVersion, REFIID riid,
                           void** ppOut, void* pOuter);

// The notification events handed to SetEventNotification: auto-reset or
// manual-reset flags, signalled when a device buffers a record.
HANDLE CreateEventA(void* pAttributes, Platform::Win32::BOOL bManualReset, Platform::Win32::BOOL bInitialState,
                    const char* szName);
Platform::Win32::BOOL SetEvent(HANDLE hEvent);
Platform::Win32::BOOL ResetEvent(HANDLE hEvent);
// Non-zero when the event was signalled; an auto-reset event is reset by it.
Platform::Win32::BOOL TakeEvent(HANDLE hEvent);
Platform::Win32::BOOL CloseHandle(HANDLE hEvent);

// Where the system's cursor was (as GetCursorPos gives it) when the mouse
// button record of that sequence number was buffered, for the latest
// records; FALSE for another record or one too old. A record read a frame
// or more after its press still acts where the button was pressed.
Platform::Win32::BOOL GetRecordCursorPos(Platform::Win32::DWORD dwSequence, Platform::Win32::POINT* pPoint);

// The DIK scan codes of the keys the keyboard reports.
enum : Platform::Win32::BYTE
{
    DIK_ESCAPE = 0x01,
    DIK_1 = 0x02,
    DIK_2 = 0x03,
    DIK_3 = 0x04,
    DIK_4 = 0x05,
    DIK_5 = 0x06,
    DIK_6 = 0x07,
    DIK_7 = 0x08,
    DIK_8 = 0x09,
    DIK_9 = 0x0A,
    DIK_0 = 0x0B,
    DIK_MINUS = 0x0C,
    DIK_EQUALS = 0x0D,
    DIK_BACK = 0x0E,
    DIK_TAB = 0x0F,
    DIK_Q = 0x10,
    DIK_W = 0x11,
    DIK_E = 0x12,
    DIK_R = 0x13,
    DIK_T = 0x14,
    DIK_Y = 0x15,
    DIK_U = 0x16,
    DIK_I = 0x17,
    DIK_O = 0x18,
    DIK_P = 0x19,
    DIK_LBRACKET = 0x1A,
    DIK_RBRACKET = 0x1B,
    DIK_RETURN = 0x1C,
    DIK_LCONTROL = 0x1D,
    DIK_A = 0x1E,
    DIK_S = 0x1F,
    DIK_D = 0x20,
    DIK_F = 0x21,
    DIK_G = 0x22,
    DIK_H = 0x23,
    DIK_J = 0x24,
    DIK_K = 0x25,
    DIK_L = 0x26,
    DIK_SEMICOLON = 0x27,
    DIK_APOSTROPHE = 0x28,
    DIK_GRAVE = 0x29,
    DIK_LSHIFT = 0x2A,
    DIK_BACKSLASH = 0x2B,
    DIK_Z = 0x2C,
    DIK_X = 0x2D,
    DIK_C = 0x2E,
    DIK_V = 0x2F,
    DIK_B = 0x30,
    DIK_N = 0x31,
    DIK_M = 0x32,
    DIK_COMMA = 0x33,
    DIK_PERIOD = 0x34,
    DIK_SLASH = 0x35,
    DIK_RSHIFT = 0x36,
    DIK_MULTIPLY = 0x37,
    DIK_LMENU = 0x38,
    DIK_SPACE = 0x39,
    DIK_CAPITAL = 0x3A,
    DIK_F1 = 0x3B,
    DIK_F2 = 0x3C,
    DIK_F3 = 0x3D,
    DIK_F4 = 0x3E,
    DIK_F5 = 0x3F,
    DIK_F6 = 0x40,
    DIK_F7 = 0x41,
    DIK_F8 = 0x42,
    DIK_F9 = 0x43,
    DIK_F10 = 0x44,
    DIK_NUMLOCK = 0x45,
    DIK_SCROLL = 0x46,
    DIK_NUMPAD7 = 0x47,
    DIK_NUMPAD8 = 0x48,
    DIK_NUMPAD9 = 0x49,
    DIK_SUBTRACT = 0x4A,
    DIK_NUMPAD4 = 0x4B,
    DIK_NUMPAD5 = 0x4C,
    DIK_NUMPAD6 = 0x4D,
    DIK_ADD = 0x4E,
    DIK_NUMPAD1 = 0x4F,
    DIK_NUMPAD2 = 0x50,
    DIK_NUMPAD3 = 0x51,
    DIK_NUMPAD0 = 0x52,
    DIK_DECIMAL = 0x53,
    DIK_OEM_102 = 0x56,
    DIK_F11 = 0x57,
    DIK_F12 = 0x58,
    DIK_F13 = 0x64,
    DIK_F14 = 0x65,
    DIK_F15 = 0x66,
    DIK_KANA = 0x70,
    DIK_ABNT_C1 = 0x73,
    DIK_CONVERT = 0x79,
    DIK_NOCONVERT = 0x7B,
    DIK_YEN = 0x7D,
    DIK_ABNT_C2 = 0x7E,
    DIK_NUMPADEQUALS = 0x8D,
    DIK_PREVTRACK = 0x90,
    DIK_AT = 0x91,
    DIK_COLON = 0x92,
    DIK_UNDERLINE = 0x93,
    DIK_KANJI = 0x94,
    DIK_STOP = 0x95,
    DIK_AX = 0x96,
    DIK_UNLABELED = 0x97,
    DIK_NEXTTRACK = 0x99,
    DIK_NUMPADENTER = 0x9C,
    DIK_RCONTROL = 0x9D,
    DIK_MUTE = 0xA0,
    DIK_CALCULATOR = 0xA1,
    DIK_PLAYPAUSE = 0xA2,
    DIK_MEDIASTOP = 0xA4,
    DIK_VOLUMEDOWN = 0xAE,
    DIK_VOLUMEUP = 0xB0,
    DIK_WEBHOME = 0xB2,
    DIK_NUMPADCOMMA = 0xB3,
    DIK_DIVIDE = 0xB5,
    DIK_SYSRQ = 0xB7,
    DIK_RMENU = 0xB8,
    DIK_PAUSE = 0xC5,
    DIK_HOME = 0xC7,
    DIK_UP = 0xC8,
    DIK_PRIOR = 0xC9,
    DIK_LEFT = 0xCB,
    DIK_RIGHT = 0xCD,
    DIK_END = 0xCF,
    DIK_DOWN = 0xD0,
    DIK_NEXT = 0xD1,
    DIK_INSERT = 0xD2,
    DIK_DELETE = 0xD3,
    DIK_LWIN = 0xDB,
    DIK_RWIN = 0xDC,
    DIK_APPS = 0xDD,
    DIK_POWER = 0xDE,
    DIK_SLEEP = 0xDF,
    DIK_WAKE = 0xE3,
    DIK_WEBSEARCH = 0xE5,
    DIK_WEBFAVORITES = 0xE6,
    DIK_WEBREFRESH = 0xE7,
    DIK_WEBSTOP = 0xE8,
    DIK_WEBFORWARD = 0xE9,
    DIK_WEBBACK = 0xEA,
    DIK_MYCOMPUTER = 0xEB,
    DIK_MAIL = 0xEC,
    DIK_MEDIASELECT = 0xED,
};
