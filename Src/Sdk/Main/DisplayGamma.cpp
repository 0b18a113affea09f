/*
 * Builds a 256-step ramp, the same for all three colours, and hands it to the display.
 */
#include "Sdk/Main/DisplayGamma.h"

#include "Platform/Win32/Gamma.h"

#include <algorithm>
#include <cmath>

namespace Sdk
{
bool SetDisplayGamma(float fGamma, Platform::Win32::HWND hWindow)
{
    namespace W = Platform::Win32;
    // NaN reads as 0, the identity.
    const double dGamma = fGamma > 0.0f ? std::min(static_cast<double>(fGamma), 1.0) : 0.0;
    W::GAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i)
    {
        const double dLevel = i / 255.0;
        // At gamma 0.5 the exponent is 2: step 51 is level 0.2, becomes 0.04 and is stored as 2621
        // instead of 13107. Zero skips the division.
        const double dValue = dGamma > 0.0 ? std::pow(dLevel, 1.0 / dGamma) : dLevel;
        const W::WORD uiValue = static_cast<W::WORD>(std::lround(std::clamp(dValue, 0.0, 1.0) * 65535.0));
        ramp.red[i] = uiValue;
        ramp.green[i] = uiValue;
        ramp.blue[i] = uiValue;
    }
    W::HDC hDC = W::GetDC(hWindow);
    const bool bOk = W::SetDeviceGammaRamp(hDC, &ramp) != W::FALSE;
    W::ReleaseDC(hWindow, hDC);
    return bOk;
}
} // namespace Sdk
