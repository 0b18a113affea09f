#pragma once

#include <cmath>
#include <cstdint>

// The engine's math types. Every operation is written out in plain float
// arithmetic so that peers built from the same source compute the same bits
// (the project builds without fused multiply-add and without fast-math).

class NiPoint2
{
public:
    float x = 0.0f;
    float y = 0.0f;

    NiPoint2() = default;
    NiPoint2(float fX, float fY) : x(fX), y(fY) {}
    bool operator==(const NiPoint2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const NiPoint2& o) const { return !(*this == o); }
};

class NiPoint3
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    NiPoint3() = default;
    NiPoint3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    NiPoint3 operator+(const NiPoint3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    NiPoint3 operator-(const NiPoint3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    NiPoint3 operator-() const { return {-x, -y, -z}; }
    NiPoint3 operator*(float f) const { return {x * f, y * f, z * f}; }
    NiPoint3 operator/(float f) const { return {x / f, y / f, z / f}; }
    NiPoint3& operator+=(const NiPoint3& o) { return *this = *this + o; }
    NiPoint3& operator-=(const NiPoint3& o) { return *this = *this - o; }
    bool operator==(const NiPoint3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const NiPoint3& o) const { return !(*this == o); }

    float Dot(const NiPoint3& o) const { return x * o.x + y * o.y + z * o.z; }
    NiPoint3 Cross(const NiPoint3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float SqrLength() const { return Dot(*this); }
    float Length() const { return std::sqrt(SqrLength()); }
    // Scales to length 1 and answers the old length; a vector shorter than
    // 1e-6 becomes (0, 0, 0).
    float Unitize();
    NiPoint3 UnitVector() const
    {
        NiPoint3 kCopy = *this;
        kCopy.Unitize();
        return kCopy;
    }

    static const NiPoint3 ZERO;
    static const NiPoint3 UNIT_X;
    static const NiPoint3 UNIT_Y;
    static const NiPoint3 UNIT_Z;
};

inline NiPoint3 operator*(float f, const NiPoint3& p)
{
    return p * f;
}

// A 3x3 matrix stored by rows; a point is transformed as M * p (column vector).
class NiMatrix3
{
public:
    NiMatrix3() { MakeIdentity(); }
    NiMatrix3(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2) { SetCols(kCol0, kCol1, kCol2); }

    float GetEntry(unsigned int uiRow, unsigned int uiCol) const { return m_afEntry[uiRow][uiCol]; }
    void SetEntry(unsigned int uiRow, unsigned int uiCol, float f) { m_afEntry[uiRow][uiCol] = f; }
    NiPoint3 GetCol(unsigned int uiCol) const
    {
        return {m_afEntry[0][uiCol], m_afEntry[1][uiCol], m_afEntry[2][uiCol]};
    }
    NiPoint3 GetRow(unsigned int uiRow) const
    {
        return {m_afEntry[uiRow][0], m_afEntry[uiRow][1], m_afEntry[uiRow][2]};
    }
    void SetCol(unsigned int uiCol, const NiPoint3& k);
    void SetRow(unsigned int uiRow, const NiPoint3& k);
    void SetCols(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2);

    void MakeIdentity();
    void MakeZero();
    // Rotations by an angle in radians; MakeRotation turns about any unit axis.
    void MakeXRotation(float fAngle);
    void MakeYRotation(float fAngle);
    void MakeZRotation(float fAngle);
    void MakeRotation(float fAngle, const NiPoint3& kAxis);

    NiMatrix3 operator*(const NiMatrix3& o) const;
    // Makes this a * b in place, as operator* does; neither may be this matrix.
    void SetProduct(const NiMatrix3& a, const NiMatrix3& b);
    NiPoint3 operator*(const NiPoint3& p) const;
    NiMatrix3 operator*(float f) const;
    NiMatrix3 Transpose() const;
    // The inverse; false (and the zero matrix) when the matrix is singular.
    bool Inverse(NiMatrix3& kInverse) const;
    bool operator==(const NiMatrix3& o) const;
    bool operator!=(const NiMatrix3& o) const { return !(*this == o); }

    static const NiMatrix3 IDENTITY;

private:
    float m_afEntry[3][3];
};

class NiQuaternion
{
public:
    float m_fW = 1.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;

    NiQuaternion() = default;
    NiQuaternion(float fW, float fX, float fY, float fZ) : m_fW(fW), m_fX(fX), m_fY(fY), m_fZ(fZ) {}
    NiQuaternion(float fAngle, const NiPoint3& kAxis) { FromAngleAxis(fAngle, kAxis); }

    float GetW() const { return m_fW; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetZ() const { return m_fZ; }

    void FromAngleAxis(float fAngle, const NiPoint3& kAxis);
    void FromRotation(const NiMatrix3& kRot);
    void ToRotation(NiMatrix3& kRot) const;
    NiMatrix3 ToRotation() const
    {
        NiMatrix3 k;
        ToRotation(k);
        return k;
    }

    NiQuaternion operator*(const NiQuaternion& o) const;
    NiQuaternion operator+(const NiQuaternion& o) const
    {
        return {m_fW + o.m_fW, m_fX + o.m_fX, m_fY + o.m_fY, m_fZ + o.m_fZ};
    }
    NiQuaternion operator*(float f) const { return {m_fW * f, m_fX * f, m_fY * f, m_fZ * f}; }
    NiQuaternion operator-() const { return {-m_fW, -m_fX, -m_fY, -m_fZ}; }
    bool operator==(const NiQuaternion& o) const
    {
        return m_fW == o.m_fW && m_fX == o.m_fX && m_fY == o.m_fY && m_fZ == o.m_fZ;
    }
    bool operator!=(const NiQuaternion& o) const { return !(*this == o); }

    static float Dot(const NiQuaternion& p, const NiQuaternion& q);
    void Normalize();
    // Spherical interpolation from p (t = 0) to q (t = 1). It follows the arc
    // it is given: callers wanting the shortest one negate p when the dot
    // product is negative, or use SlerpShortest.
    static NiQuaternion Slerp(float fT, const NiQuaternion& p, const NiQuaternion& q);
    static NiQuaternion SlerpShortest(float fT, const NiQuaternion& p, const NiQuaternion& q);

    static const NiQuaternion IDENTITY;
};

// Rotation, translation and uniform scale; applied as R * (s * p) + t.
class NiTransform
{
public:
    NiMatrix3 m_Rotate;
    NiPoint3 m_Translate;
    float m_fScale = 1.0f;

    void MakeIdentity()
    {
        m_Rotate.MakeIdentity();
        m_Translate = NiPoint3::ZERO;
        m_fScale = 1.0f;
    }
    NiTransform operator*(const NiTransform& kChild) const;
    // Makes this kParent * kChild in place; neither may be this transform.
    void SetProduct(const NiTransform& kParent, const NiTransform& kChild);
    NiPoint3 operator*(const NiPoint3& p) const { return m_Rotate * (p * m_fScale) + m_Translate; }
    // False when the rotation is singular or the scale is 0.
    bool Invert(NiTransform& kInverse) const;
    bool operator==(const NiTransform& o) const
    {
        return m_Rotate == o.m_Rotate && m_Translate == o.m_Translate && m_fScale == o.m_fScale;
    }
};

// A bounding sphere. A radius of 0 at the origin is the empty bound that
// merging ignores.
class NiBound
{
public:
    NiBound() = default;
    NiBound(const NiPoint3& kCenter, float fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}

    const NiPoint3& GetCenter() const { return m_kCenter; }
    float GetRadius() const { return m_fRadius; }
    void SetCenter(const NiPoint3& k) { m_kCenter = k; }
    void SetRadius(float f) { m_fRadius = f; }
    void SetCenterAndRadius(const NiPoint3& k, float f)
    {
        m_kCenter = k;
        m_fRadius = f;
    }
    bool IsEmpty() const { return m_fRadius == 0.0f && m_kCenter == NiPoint3::ZERO; }

    // The sphere around the box of the points.
    void ComputeFromData(unsigned int uiCount, const NiPoint3* pkPoints);
    // The smallest sphere holding both.
    void Merge(const NiBound& kOther);
    void Update(const NiBound& kModel, const NiTransform& kWorld);
    bool operator==(const NiBound& o) const { return m_kCenter == o.m_kCenter && m_fRadius == o.m_fRadius; }

private:
    NiPoint3 m_kCenter;
    float m_fRadius = 0.0f;
};

class NiColor
{
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    NiColor() = default;
    NiColor(float fR, float fG, float fB) : r(fR), g(fG), b(fB) {}
    NiColor operator*(float f) const { return {r * f, g * f, b * f}; }
    bool operator==(const NiColor& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const NiColor& o) const { return !(*this == o); }

    static const NiColor BLACK;
    static const NiColor WHITE;
};

class NiColorA
{
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    NiColorA() = default;
    NiColorA(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}
    bool operator==(const NiColorA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const NiColorA& o) const { return !(*this == o); }

    static const NiColorA BLACK;
    static const NiColorA WHITE;
};

// Viewing volume of a camera, in camera space: left/right/top/bottom at unit
// distance, near and far distances along the view direction.
class NiFrustum
{
public:
    float m_fLeft = -0.5f;
    float m_fRight = 0.5f;
    float m_fTop = 0.5f;
    float m_fBottom = -0.5f;
    float m_fNear = 1.0f;
    float m_fFar = 2.0f;
    bool m_bOrtho = false;

    NiFrustum() = default;
    NiFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear, float fFar, bool bOrtho = false)
        : m_fLeft(fLeft), m_fRight(fRight), m_fTop(fTop), m_fBottom(fBottom), m_fNear(fNear), m_fFar(fFar),
          m_bOrtho(bOrtho)
    {
    }
    bool operator==(const NiFrustum& o) const
    {
        return m_fLeft == o.m_fLeft && m_fRight == o.m_fRight && m_fTop == o.m_fTop && m_fBottom == o.m_fBottom &&
               m_fNear == o.m_fNear && m_fFar == o.m_fFar && m_bOrtho == o.m_bOrtho;
    }
};

// The part of the render target a camera draws to, in [0, 1].
class NiRect
{
public:
    float m_left = 0.0f;
    float m_right = 1.0f;
    float m_top = 1.0f;
    float m_bottom = 0.0f;
    bool operator==(const NiRect& o) const
    {
        return m_left == o.m_left && m_right == o.m_right && m_top == o.m_top && m_bottom == o.m_bottom;
    }
};

// A plane n . p = d.
class NiPlane
{
public:
    NiPlane() = default;
    NiPlane(const NiPoint3& kNormal, float fConstant) : m_kNormal(kNormal), m_fConstant(fConstant) {}
    NiPlane(const NiPoint3& kNormal, const NiPoint3& kPoint) : m_kNormal(kNormal), m_fConstant(kNormal.Dot(kPoint)) {}
    float Distance(const NiPoint3& p) const { return m_kNormal.Dot(p) - m_fConstant; }
    const NiPoint3& GetNormal() const { return m_kNormal; }

private:
    NiPoint3 m_kNormal;
    float m_fConstant = 0.0f;
};

// Inline: the scene graph's update and cull run these for every object.
inline void NiMatrix3::MakeZero()
{
    for (auto& afRow : m_afEntry)
        afRow[0] = afRow[1] = afRow[2] = 0.0f;
}

inline void NiMatrix3::MakeIdentity()
{
    MakeZero();
    m_afEntry[0][0] = m_afEntry[1][1] = m_afEntry[2][2] = 1.0f;
}

inline void NiMatrix3::SetProduct(const NiMatrix3& a, const NiMatrix3& b)
{
    // Row by row, the three columns at once: one row of a against all of b.
    const float(&m)[3][3] = b.m_afEntry;
    for (unsigned int r = 0; r < 3; ++r)
    {
        const float a0 = a.m_afEntry[r][0], a1 = a.m_afEntry[r][1], a2 = a.m_afEntry[r][2];
        m_afEntry[r][0] = a0 * m[0][0] + a1 * m[1][0] + a2 * m[2][0];
        m_afEntry[r][1] = a0 * m[0][1] + a1 * m[1][1] + a2 * m[2][1];
        m_afEntry[r][2] = a0 * m[0][2] + a1 * m[1][2] + a2 * m[2][2];
    }
}

inline NiMatrix3 NiMatrix3::operator*(const NiMatrix3& o) const
{
    NiMatrix3 k;
    k.SetProduct(*this, o);
    return k;
}

inline NiPoint3 NiMatrix3::operator*(const NiPoint3& p) const
{
    return {m_afEntry[0][0] * p.x + m_afEntry[0][1] * p.y + m_afEntry[0][2] * p.z,
            m_afEntry[1][0] * p.x + m_afEntry[1][1] * p.y + m_afEntry[1][2] * p.z,
            m_afEntry[2][0] * p.x + m_afEntry[2][1] * p.y + m_afEntry[2][2] * p.z};
}

inline void NiTransform::SetProduct(const NiTransform& kParent, const NiTransform& kChild)
{
    m_Rotate.SetProduct(kParent.m_Rotate, kChild.m_Rotate);
    m_fScale = kParent.m_fScale * kChild.m_fScale;
    m_Translate = kParent.m_Rotate * (kChild.m_Translate * kParent.m_fScale) + kParent.m_Translate;
}

inline NiTransform NiTransform::operator*(const NiTransform& kChild) const
{
    NiTransform k;
    k.SetProduct(*this, kChild);
    return k;
}

inline void NiBound::Merge(const NiBound& kOther)
{
    if (kOther.IsEmpty())
        return;
    if (IsEmpty())
    {
        *this = kOther;
        return;
    }
    const NiPoint3 kDelta = kOther.m_kCenter - m_kCenter;
    const float fDistance = kDelta.Length();
    if (fDistance + kOther.m_fRadius <= m_fRadius)
        return;
    if (fDistance + m_fRadius <= kOther.m_fRadius)
    {
        *this = kOther;
        return;
    }
    const float fRadius = 0.5f * (fDistance + m_fRadius + kOther.m_fRadius);
    m_kCenter = m_kCenter + kDelta * ((fRadius - m_fRadius) / fDistance);
    m_fRadius = fRadius;
}

inline void NiBound::Update(const NiBound& kModel, const NiTransform& kWorld)
{
    m_kCenter = kWorld * kModel.m_kCenter;
    m_fRadius = kModel.m_fRadius * std::fabs(kWorld.m_fScale);
}

// Vertex arrays are read and written in one piece: the types must lie in
// memory exactly as the file stores them.
static_assert(sizeof(NiPoint2) == 8 && sizeof(NiPoint3) == 12 && sizeof(NiColorA) == 16, "packed math types");
