#pragma once

// Small float vectors shared by the kit's back ends and the game. The engine's
// point type and the GUI's vector keep their own operations; these only cover
// what both sides need in plain x/y(/z) form.

namespace Sdk
{
namespace Math
{
struct CVector2
{
    float x = 0.0f;
    float y = 0.0f;
};

struct CVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Below this length a vector has no usable direction (the float nearest 1e-6).
float LengthThreshold();

float Length2(const CVector2& v);
float Length3(const CVector3& v);

// Scales the vector to the given length; a vector shorter than the threshold
// becomes zero, since it has no direction to keep.
void SetLength2(CVector2& v, float fLength);
void SetLength3(CVector3& v, float fLength);

CVector2& Copy2(CVector2& dst, const CVector2& src);
CVector3& To3D(CVector3& dst, const CVector2& src);
CVector3& Scale3(CVector3& dst, float fScale, const CVector3& v);

// x and y of the vector, at height 0.
CVector3& Flatten3(CVector3& dst, const CVector3& src);
// The product of a 3 x 3 matrix, given by its rows, and the vector.
CVector3 MultiplyRows3(const float (&afRows)[3][3], const CVector3& v);

// The unit vector along axis 0 (x), 1 (y) or 2 (z); zero for any other axis.
CVector3 UnitAxis3(int iAxis);
// The unit vector along axis 0 (x) or 1 (y); zero for any other axis.
CVector2 UnitAxis2(int iAxis);

const CVector2& ZeroVector2();
const CVector3& ZeroVector3();

// False for any NaN involved: the comparison itself fails.
bool IsWithinRadius2(const CVector2& a, const CVector2& b, float fRadius);
} // namespace Math
} // namespace Sdk
