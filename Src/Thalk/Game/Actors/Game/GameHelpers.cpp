/*
 * Small numeric helpers that give degenerate input, such as reversed bounds or a zero divisor, a
 * defined result.
 */
#include "Thalk/Game/Actors/Game/GameHelpers.h"

#include "Sdk/Math/Random.h"

#include <utility>

namespace Thalk
{
int RandomRange(Sdk::CRandomMT& random, int iMinimum, int iMaximum)
{
    if (iMaximum < iMinimum)
        std::swap(iMinimum, iMaximum);
    std::uint32_t uiRaw = 0;
    // Equal bounds still consume a draw.
    random.NextUInt(uiRaw);
    // Unsigned arithmetic avoids signed overflow: for -2 to 3 the span is 6, and a raw 10 gives
    // offset 4, hence 2.
    const std::uint32_t uiSpan = static_cast<std::uint32_t>(iMaximum) - static_cast<std::uint32_t>(iMinimum) + 1u;
    // A span of the whole 32-bit range wraps to 0: every raw value fits.
    const std::uint32_t uiOffset = uiSpan == 0 ? uiRaw : uiRaw % uiSpan;
    return static_cast<int>(static_cast<std::uint32_t>(iMinimum) + uiOffset);
}

float ClampValue(const float& fValue, const float& fLow, const float& fHigh)
{
    // The low bound is tested first, so it wins for a value below both when the bounds are
    // reversed.
    if (fValue < fLow)
        return fLow;
    if (fValue > fHigh)
        return fHigh;
    return fValue;
}

float InverseLerp(float fA, float fB, float fX)
{
    if (fB == fA)
        return 0.0f;
    // Not clamped: 25 between 10 and 20 gives 1.5.
    return (fX - fA) / (fB - fA);
}

float RatioOfCounts(std::uint32_t uiCount, std::uint32_t uiTotal)
{
    return uiTotal == 0 ? 0.0f : static_cast<float>(uiCount) / static_cast<float>(uiTotal);
}

float RatioOfValues(float fX, float fY)
{
    return fY == 0.0f ? 0.0f : fX / fY;
}

int CompareValues(float fReference, float fValue)
{
    if (fValue < fReference)
        return 1;
    if (fValue > fReference)
        return 0;
    // A NaN fails both tests and also ends here.
    return 2;
}

int TextByteSum(const std::string& strText)
{
    int iSum = 0;
    // The cast fixes the sign whatever plain char is: byte 0xE9 adds -23.
    for (char c : strText)
        iSum += static_cast<signed char>(c);
    return iSum;
}
} // namespace Thalk
