/*
 * Implements the small vector helpers: lengths, rescaling, component-wise copies and constant
 * vectors. The length functions share one sum of squares, and both rescaling functions and the
 * radius test build on them. Functions that take a destination write it and return it, so calls
 * can be chained.
 */
#include "Sdk/Math/Vector.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace Sdk
{
namespace Math
{
namespace
{
constexpr std::uint32_t kThresholdBits = 0x358637BDu;

// Each partial sum is rounded to float, as the lengths are specified.
float SumOfSquares(std::initializer_list<float> components)
{
    float fSum = 0.0f;
    for (float f : components)
    {
        const float fSquare = f * f;
        fSum = fSum + fSquare;
    }
    return fSum;
}
} // namespace

float LengthThreshold()
{
    float fThreshold;
    // Copying the bits fixes the exact float without relying on how a decimal literal is rounded,
    // and avoids an aliasing cast.
    std::memcpy(&fThreshold, &kThresholdBits, sizeof(fThreshold));
    return fThreshold;
}

float Length2(const CVector2& v)
{
    return std::sqrt(SumOfSquares({v.x, v.y}));
}

float Length3(const CVector3& v)
{
    return std::sqrt(SumOfSquares({v.x, v.y, v.z}));
}

void SetLength2(CVector2& v, float fLength)
{
    const float fCurrent = Length2(v);
    // Also keeps the division below away from zero. A length equal to the threshold is still
    // scaled.
    if (fCurrent < LengthThreshold())
    {
        v = CVector2{};
        return;
    }
    // Taking (3, 4) to length 10 gives a factor of 2 and so (6, 8); a negative fLength reverses
    // the direction.
    const float fFactor = fLength / fCurrent;
    v.x *= fFactor;
    v.y *= fFactor;
}

void SetLength3(CVector3& v, float fLength)
{
    const float fCurrent = Length3(v);
    if (fCurrent < LengthThreshold())
    {
        v = CVector3{};
        return;
    }
    const float fFactor = fLength / fCurrent;
    v.x *= fFactor;
    v.y *= fFactor;
    v.z *= fFactor;
}

CVector2& Copy2(CVector2& dst, const CVector2& src)
{
    dst.x = src.x;
    dst.y = src.y;
    return dst;
}

CVector3& To3D(CVector3& dst, const CVector2& src)
{
    dst.x = src.x;
    dst.y = src.y;
    dst.z = 0.0f;
    return dst;
}

CVector3& Scale3(CVector3& dst, float fScale, const CVector3& v)
{
    dst.x = fScale * v.x;
    dst.y = fScale * v.y;
    dst.z = fScale * v.z;
    return dst;
}

CVector3& Flatten3(CVector3& dst, const CVector3& src)
{
    // Components are written one at a time from their own source, so dst and src may be the same
    // vector.
    dst.x = src.x;
    dst.y = src.y;
    dst.z = 0.0f;
    return dst;
}

CVector3 MultiplyRows3(const float (&afRows)[3][3], const CVector3& v)
{
    // Each result component is the dot product of one row with v, which makes v a column vector.
    const auto Row = [&](const float(&afRow)[3]) { return afRow[0] * v.x + afRow[1] * v.y + afRow[2] * v.z; };
    return CVector3{Row(afRows[0]), Row(afRows[1]), Row(afRows[2])};
}

CVector3 UnitAxis3(int iAxis)
{
    return CVector3{iAxis == 0 ? 1.0f : 0.0f, iAxis == 1 ? 1.0f : 0.0f, iAxis == 2 ? 1.0f : 0.0f};
}

CVector2 UnitAxis2(int iAxis)
{
    return CVector2{iAxis == 0 ? 1.0f : 0.0f, iAxis == 1 ? 1.0f : 0.0f};
}

const CVector2& ZeroVector2()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const CVector2 s_zero;
    return s_zero;
}

const CVector3& ZeroVector3()
{
    static const CVector3 s_zero;
    return s_zero;
}

bool IsWithinRadius2(const CVector2& a, const CVector2& b, float fRadius)
{
    const float fDistance = Length2(CVector2{a.x - b.x, a.y - b.y});
    // The edge counts as inside: (0, 0) and (3, 4) are within radius 5.
    return fDistance <= fRadius;
}
} // namespace Math
} // namespace Sdk
