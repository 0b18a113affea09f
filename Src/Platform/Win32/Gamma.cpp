/*
 * Keeps one gamma ramp for the whole program and passes it to the windows through SDL. A device
 * context is only a pointer in disguise: the address of a private token for the screen, or the
 * window handle itself. Nothing is allocated for a context, so releasing one frees nothing. The
 * ramp is stored before a window gets it, and reading it back gives the stored copy, whichever
 * context is asked.
 */
#include "Platform/Win32/Gamma.h"

#include "Platform/Win32/WindowSystem.h"

#include <cstring>

namespace Platform
{
namespace Win32
{
namespace
{
// The screen's context; a window's context is its handle.
char s_screenToken;

GAMMARAMP IdentityRamp()
{
    GAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i)
    {
        // The factor 257 spreads 0 to 255 evenly over 16 bits: 0 gives 0, 128 gives 32896 and 255
        // gives 65535.
        const WORD uiValue = static_cast<WORD>(i * 257);
        ramp.red[i] = uiValue;
        ramp.green[i] = uiValue;
        ramp.blue[i] = uiValue;
    }
    return ramp;
}

GAMMARAMP& LastRamp()
{
    // Built on first use, so a read before any set finds the identity.
    static GAMMARAMP s_ramp = IdentityRamp();
    return s_ramp;
}

void ApplyToWindow(const Detail::CWindowRecord& record, const GAMMARAMP& ramp)
{
    if (record.m_pSdlWindow != nullptr)
    {
        SDL_SetWindowGammaRamp(record.m_pSdlWindow, ramp.red, ramp.green, ramp.blue);
    }
}
} // namespace

HDC GetDC(HWND window)
{
    if (window == nullptr)
    {
        return reinterpret_cast<HDC>(&s_screenToken);
    }
    return Detail::FindWindowRecord(window) != nullptr ? reinterpret_cast<HDC>(window) : nullptr;
}

int ReleaseDC(HWND, HDC dc)
{
    return dc != nullptr ? 1 : 0;
}

BOOL SetDeviceGammaRamp(HDC dc, const void* ramp)
{
    if (dc == nullptr || ramp == nullptr)
    {
        return FALSE;
    }
    std::memcpy(&LastRamp(), ramp, sizeof(GAMMARAMP));
    if (reinterpret_cast<char*>(dc) == &s_screenToken)
    {
        Detail::ForEachWindowRecord([](const Detail::CWindowRecord& record) { ApplyToWindow(record, LastRamp()); });
    }
    else if (const Detail::CWindowRecord* pRecord = Detail::FindWindowRecord(reinterpret_cast<HWND>(dc)))
    {
        ApplyToWindow(*pRecord, LastRamp());
    }
    return TRUE;
}

BOOL GetDeviceGammaRamp(HDC dc, void* ramp)
{
    if (dc == nullptr || ramp == nullptr)
    {
        return FALSE;
    }
    std::memcpy(ramp, &LastRamp(), sizeof(GAMMARAMP));
    return TRUE;
}
} // namespace Win32
} // namespace Platform
