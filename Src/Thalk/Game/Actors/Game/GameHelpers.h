#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
class CRandomMT;
}

namespace Thalk
{
// minimum + raw mod (maximum - minimum + 1) on unsigned values; the bounds
// are swapped when given the wrong way round.
int RandomRange(Sdk::CRandomMT& random, int iMinimum, int iMaximum);
float ClampValue(const float& fValue, const float& fLow, const float& fHigh);
// Where x lies between a and b; 0 when a equals b.
float InverseLerp(float fA, float fB, float fX);
float RatioOfCounts(std::uint32_t uiCount, std::uint32_t uiTotal);
float RatioOfValues(float fX, float fY);
// 1 when x < v, 0 when x > v, 2 when equal.
int CompareValues(float fReference, float fValue);
// The sum of the text's bytes, each read as a signed byte.
int TextByteSum(const std::string& strText);
} // namespace Thalk
