#include "Platform/DirectInput/Device.h"
#include "Platform/Win32/ScanCodes.h"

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

// 0 for a position without a DIK scan code.
BYTE DikFromSdl(SDL_Scancode eScanCode)
{
    return Platform::Win32::ScanCodeFromSdl(eScanCode);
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

    // The events come when the window's messages are pumped, as a system
    // keyboard's and mouse's do: a record never comes before the messages of
    // the keys typed ahead of it, which the window hears of in the same pump.
    void Poll() override {}

private:
    static bool IsForeground(const CDevice& kDevice) { return (kDevice.GetCooperativeLevel() & DISCL_FOREGROUND) != 0; }

    static void Seed(CDevice& kDevice)
    {
        if (kDevice.GetKind() == EDevice::Keyboard)
        {
            int iCount = 0;
            const Uint8* pKeys = SDL_GetKeyboardState(&iCount);
            Platform::Win32::ForEachScanCode(
                [&](SDL_Scancode eSdl, BYTE uiDik)
                {
                    if (eSdl < iCount && pKeys[eSdl] != 0)
                    {
                        kDevice.Seed(uiDik, 0x80);
                    }
                });
            return;
        }
        const Uint32 uiButtons = SDL_GetMouseState(nullptr, nullptr);
        for (Uint8 uiButton : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1})
        {
            if ((uiButtons & SDL_BUTTON(uiButton)) != 0)
            {
                kDevice.Seed(DIMOFS_BUTTON0 + static_cast<DWORD>(Platform::Win32::MouseButtonFromSdl(uiButton)), 0x80);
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
            const int iButton = Platform::Win32::MouseButtonFromSdl(kEvent.button.button);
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
