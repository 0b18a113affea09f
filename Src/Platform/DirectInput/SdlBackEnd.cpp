#include "Platform/DirectInput/Device.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace Platform
{
namespace DirectInput
{
namespace Detail
{
namespace
{
using Platform::Win32::BYTE;
using Platform::Win32::DWORD;
using Platform::Win32::HWND;

struct CScanCode
{
    SDL_Scancode m_eSdl;
    BYTE m_uiDik;
};

// SDL scancodes name key positions, as DIK scan codes do, so one table serves
// every layout (the kit turns positions into the keys a French keyboard
// prints on them). The ISO keys are here: "<>" beside the left shift is
// DIK_OEM_102 and the key left of Return DIK_BACKSLASH.
constexpr CScanCode SCAN_CODES[] = {
    {SDL_SCANCODE_A, DIK_A},
    {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_F, DIK_F},
    {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_J, DIK_J},
    {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_Q, DIK_Q},
    {SDL_SCANCODE_R, DIK_R},
    {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_U, DIK_U},
    {SDL_SCANCODE_V, DIK_V},
    {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_Z, DIK_Z},
    {SDL_SCANCODE_1, DIK_1},
    {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3},
    {SDL_SCANCODE_4, DIK_4},
    {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6},
    {SDL_SCANCODE_7, DIK_7},
    {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9},
    {SDL_SCANCODE_0, DIK_0},
    {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1},
    {SDL_SCANCODE_F2, DIK_F2},
    {SDL_SCANCODE_F3, DIK_F3},
    {SDL_SCANCODE_F4, DIK_F4},
    {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6},
    {SDL_SCANCODE_F7, DIK_F7},
    {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9},
    {SDL_SCANCODE_F10, DIK_F10},
    {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_F13, DIK_F13},
    {SDL_SCANCODE_F14, DIK_F14},
    {SDL_SCANCODE_F15, DIK_F15},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_HOME, DIK_HOME},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_DELETE, DIK_DELETE},
    {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT},
    {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
    {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_APPLICATION, DIK_APPS},
    {SDL_SCANCODE_POWER, DIK_POWER},
    {SDL_SCANCODE_SLEEP, DIK_SLEEP},
    {SDL_SCANCODE_STOP, DIK_STOP},
    {SDL_SCANCODE_MUTE, DIK_MUTE},
    {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
    {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
    {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
    {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
    {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
    {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_LGUI, DIK_LWIN},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_RGUI, DIK_RWIN},
    {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK},
    {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK},
    {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP},
    {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
    {SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT},
    {SDL_SCANCODE_MAIL, DIK_MAIL},
    {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR},
    {SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER},
    {SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH},
    {SDL_SCANCODE_AC_HOME, DIK_WEBHOME},
    {SDL_SCANCODE_AC_BACK, DIK_WEBBACK},
    {SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD},
    {SDL_SCANCODE_AC_STOP, DIK_WEBSTOP},
    {SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH},
    {SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES},
};

// 0 for a position without a DIK scan code.
BYTE DikFromSdl(SDL_Scancode eScanCode)
{
    for (const CScanCode& kEntry : SCAN_CODES)
    {
        if (kEntry.m_eSdl == eScanCode)
        {
            return kEntry.m_uiDik;
        }
    }
    return 0;
}

// SDL button numbers to DIMOUSESTATE buttons: left, right, middle, first side button.
int ButtonFromSdl(Uint8 uiButton)
{
    switch (uiButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

// A wheel notch, in the units the mouse's Z axis counts.
constexpr int WHEEL_DELTA = 120;

// Events reach the devices through an event watch, so they are seen even
// though the window's message pump takes them off SDL's queue. SDL calls the
// watch on the thread that pumps events: the game thread.
class CSdlBackEnd final : public CBackEnd
{
public:
    HRESULT CheckCooperativeLevel(EDevice, HWND, DWORD dwFlags) override
    {
        // No program may have the keyboard or mouse to itself while in the background.
        if ((dwFlags & DISCL_EXCLUSIVE) != 0 && (dwFlags & DISCL_BACKGROUND) != 0)
        {
            return DIERR_UNSUPPORTED;
        }
        return DI_OK;
    }

    HRESULT Acquire(CDevice& kDevice) override
    {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        {
            return DIERR_NOTINITIALIZED;
        }
        if (IsForeground(kDevice) && SDL_GetKeyboardFocus() == nullptr)
        {
            return DIERR_OTHERAPPHASPRIO;
        }
        SDL_DelEventWatch(&CSdlBackEnd::OnEvent, this);
        SDL_AddEventWatch(&CSdlBackEnd::OnEvent, this);
        Seed(kDevice);
        m_vpDevices.push_back(&kDevice);
        return DI_OK;
    }

    void Unacquire(CDevice& kDevice) override
    {
        m_vpDevices.erase(std::remove(m_vpDevices.begin(), m_vpDevices.end(), &kDevice), m_vpDevices.end());
    }

    void Poll() override
    {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        {
            SDL_PumpEvents();
        }
    }

private:
    static bool IsForeground(const CDevice& kDevice) { return (kDevice.GetCooperativeLevel() & DISCL_FOREGROUND) != 0; }

    static void Seed(CDevice& kDevice)
    {
        if (kDevice.GetKind() == EDevice::Keyboard)
        {
            int iCount = 0;
            const Uint8* pKeys = SDL_GetKeyboardState(&iCount);
            for (const CScanCode& kEntry : SCAN_CODES)
            {
                if (kEntry.m_eSdl < iCount && pKeys[kEntry.m_eSdl] != 0)
                {
                    kDevice.Seed(kEntry.m_uiDik, 0x80);
                }
            }
            return;
        }
        const Uint32 uiButtons = SDL_GetMouseState(nullptr, nullptr);
        for (Uint8 uiButton : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1})
        {
            if ((uiButtons & SDL_BUTTON(uiButton)) != 0)
            {
                kDevice.Seed(DIMOFS_BUTTON0 + static_cast<DWORD>(ButtonFromSdl(uiButton)), 0x80);
            }
        }
    }

    static int OnEvent(void* pUserData, SDL_Event* pEvent)
    {
        static_cast<CSdlBackEnd*>(pUserData)->Deliver(*pEvent);
        return 0;
    }

    void Feed(EDevice eDevice, DWORD dwOffset, DWORD dwData)
    {
        const std::vector<CDevice*> vpDevices = m_vpDevices;
        for (CDevice* pDevice : vpDevices)
        {
            if (pDevice->GetKind() == eDevice)
            {
                pDevice->Feed(dwOffset, dwData);
            }
        }
    }

    void Deliver(const SDL_Event& kEvent)
    {
        switch (kEvent.type)
        {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            const BYTE uiDik = DikFromSdl(kEvent.key.keysym.scancode);
            if (uiDik != 0 && kEvent.key.repeat == 0)
            {
                Feed(EDevice::Keyboard, uiDik, kEvent.type == SDL_KEYDOWN ? 0x80 : 0x00);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (kEvent.motion.xrel != 0)
            {
                Feed(EDevice::Mouse, DIMOFS_X, static_cast<DWORD>(kEvent.motion.xrel));
            }
            if (kEvent.motion.yrel != 0)
            {
                Feed(EDevice::Mouse, DIMOFS_Y, static_cast<DWORD>(kEvent.motion.yrel));
            }
            break;
        case SDL_MOUSEWHEEL:
        {
            const int iSign = kEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            if (kEvent.wheel.y != 0)
            {
                Feed(EDevice::Mouse, DIMOFS_Z, static_cast<DWORD>(iSign * kEvent.wheel.y * WHEEL_DELTA));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            const int iButton = ButtonFromSdl(kEvent.button.button);
            if (iButton >= 0)
            {
                Feed(EDevice::Mouse, DIMOFS_BUTTON0 + static_cast<DWORD>(iButton),
                     kEvent.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0x00);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (kEvent.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                LoseForeground();
            }
            break;
        default:
            break;
        }
    }

    // Foreground devices go when the program's window loses the focus.
    void LoseForeground()
    {
        const std::vector<CDevice*> vpDevices = m_vpDevices;
        for (CDevice* pDevice : vpDevices)
        {
            if (IsForeground(*pDevice))
            {
                pDevice->Lose();
            }
        }
    }

    std::vector<CDevice*> m_vpDevices;
};
} // namespace

CBackEnd& GetSdlBackEnd()
{
    static CSdlBackEnd s_backEnd;
    return s_backEnd;
}
} // namespace Detail
} // namespace DirectInput
} // namespace Platform
