/*
 * Builds one 256-entry brightness curve, repeats it for three channels laid end to end and reports
 * whether the display accepted it.
 */
#include "Sdk/3d/3DDisplayGamma.h"

#include "Platform/Win32/Display.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Sdk
{
bool SetDisplayGamma(float fGamma)
{
    constexpr int RAMP_SIZE = 256;
    const float fClamped = std::clamp(fGamma, 0.0F, 1.0F);
    // Exponent 2 at the darkest, 1 (the identity) at 0.5, 0.5 at the brightest.
    const double dExponent = fClamped <= 0.0F ? 1.0 : std::pow(2.0, 1.0 - 2.0 * static_cast<double>(fClamped));
    std::array<Platform::Win32::WORD, 3 * RAMP_SIZE> ramp{};
    for (int i = 0; i < RAMP_SIZE; ++i)
    {
        // At fGamma 1 the exponent is 0.5, so entry 64 becomes about 32832 where the identity has
        // 64 * 257 = 16448. Entries 0 and 255 stay at 0 and 65535.
        const double dLevel = std::pow(static_cast<double>(i) / (RAMP_SIZE - 1), dExponent);
        const auto uiValue = static_cast<Platform::Win32::WORD>(std::lround(dLevel * 65535.0));
        for (int c = 0; c < 3; ++c)
            ramp[static_cast<std::size_t>(c * RAMP_SIZE + i)] =
                fClamped <= 0.0F ? static_cast<Platform::Win32::WORD>(i * 257) : uiValue;
    }
    return Platform::Win32::SetDeviceGammaRamp(ramp.data()) != 0;
}
} // namespace Sdk
