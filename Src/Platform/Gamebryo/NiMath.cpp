/*
 * Builds rotations from angles and axes, converts them between matrices and quaternions, inverts
 * matrices and transforms, and fits bounding spheres to points. The axis rotations go through
 * MakeRotation, and NiTransform::Invert rests on NiMatrix3::Inverse. Matrices act on column
 * vectors and quaternions follow the same handedness, so a rotation keeps its sense when converted
 * either way. Inputs that would lead to a division by about zero are caught by small thresholds
 * and get a fixed result or a false return. Unit length of axes and quaternions is left to the
 * caller, since the conversions do not normalise.
 */
#include "Platform/Gamebryo/NiMath.h"

#include <algorithm>

const NiPoint3 NiPoint3::ZERO(0.0f, 0.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_X(1.0f, 0.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_Y(0.0f, 1.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_Z(0.0f, 0.0f, 1.0f);
// The default constructor already makes the identity, so no entries are given here.
const NiMatrix3 NiMatrix3::IDENTITY;
const NiQuaternion NiQuaternion::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
const NiColor NiColor::BLACK(0.0f, 0.0f, 0.0f);
const NiColor NiColor::WHITE(1.0f, 1.0f, 1.0f);
const NiColorA NiColorA::BLACK(0.0f, 0.0f, 0.0f, 1.0f);
const NiColorA NiColorA::WHITE(1.0f, 1.0f, 1.0f, 1.0f);

// The returned length is the one before scaling, even when the vector is zeroed, so a caller can
// tell a tiny vector from an exact zero.
float NiPoint3::Unitize()
{
    const float fLength = Length();
    if (fLength < 1e-6f)
    {
        x = y = z = 0.0f;
        return fLength;
    }
    const float fInverse = 1.0f / fLength;
    x *= fInverse;
    y *= fInverse;
    z *= fInverse;
    return fLength;
}

void NiMatrix3::SetCol(unsigned int uiCol, const NiPoint3& k)
{
    m_afEntry[0][uiCol] = k.x;
    m_afEntry[1][uiCol] = k.y;
    m_afEntry[2][uiCol] = k.z;
}

void NiMatrix3::SetRow(unsigned int uiRow, const NiPoint3& k)
{
    m_afEntry[uiRow][0] = k.x;
    m_afEntry[uiRow][1] = k.y;
    m_afEntry[uiRow][2] = k.z;
}

// The columns are the images of the x, y and z axes, so this builds the rotation that takes those
// axes to the three given vectors.
void NiMatrix3::SetCols(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2)
{
    SetCol(0, kCol0);
    SetCol(1, kCol1);
    SetCol(2, kCol2);
}

void NiMatrix3::MakeXRotation(float fAngle)
{
    MakeRotation(fAngle, NiPoint3::UNIT_X);
}

void NiMatrix3::MakeYRotation(float fAngle)
{
    MakeRotation(fAngle, NiPoint3::UNIT_Y);
}

void NiMatrix3::MakeZRotation(float fAngle)
{
    MakeRotation(fAngle, NiPoint3::UNIT_Z);
}

// Rodrigues' formula; an axis that is not of unit length gives a matrix that is no rotation. A
// quarter turn about z has c = 0, s = 1, t = 1, which sets entry (0, 1) to -1 and (1, 0) to 1: the
// x axis goes to the y axis.
void NiMatrix3::MakeRotation(float fAngle, const NiPoint3& kAxis)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    const float t = 1.0f - c;
    const float x = kAxis.x, y = kAxis.y, z = kAxis.z;
    m_afEntry[0][0] = t * x * x + c;
    m_afEntry[0][1] = t * x * y - s * z;
    m_afEntry[0][2] = t * x * z + s * y;
    m_afEntry[1][0] = t * x * y + s * z;
    m_afEntry[1][1] = t * y * y + c;
    m_afEntry[1][2] = t * y * z - s * x;
    m_afEntry[2][0] = t * x * z - s * y;
    m_afEntry[2][1] = t * y * z + s * x;
    m_afEntry[2][2] = t * z * z + c;
}

NiMatrix3 NiMatrix3::operator*(float f) const
{
    NiMatrix3 k = *this;
    for (auto& afRow : k.m_afEntry)
    {
        for (float& fEntry : afRow)
            fEntry *= f;
    }
    return k;
}

NiMatrix3 NiMatrix3::Transpose() const
{
    NiMatrix3 k;
    for (unsigned int r = 0; r < 3; ++r)
    {
        for (unsigned int c = 0; c < 3; ++c)
            k.m_afEntry[r][c] = m_afEntry[c][r];
    }
    return k;
}

// Divides the adjugate (the transposed cofactors) by the determinant, so scaled or sheared
// matrices work too, not only rotations. The result is built in a local, so kInverse may be this
// same matrix.
bool NiMatrix3::Inverse(NiMatrix3& kInverse) const
{
    const auto& m = m_afEntry;
    NiMatrix3 k;
    k.m_afEntry[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    k.m_afEntry[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    k.m_afEntry[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    k.m_afEntry[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    k.m_afEntry[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    k.m_afEntry[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    k.m_afEntry[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    k.m_afEntry[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    k.m_afEntry[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // The first row times the adjugate's first column is the determinant, which saves computing
    // the cofactors again.
    const float fDet = m[0][0] * k.m_afEntry[0][0] + m[0][1] * k.m_afEntry[1][0] + m[0][2] * k.m_afEntry[2][0];
    // The limit is absolute, not relative to the entries: a diagonal of 1e-5 has determinant 1e-15
    // and counts as singular.
    if (std::fabs(fDet) < 1e-12f)
    {
        kInverse.MakeZero();
        return false;
    }
    kInverse = k * (1.0f / fDet);
    return true;
}

// Exact comparison without tolerance: 0 equals -0, a NaN entry makes a matrix unequal even to
// itself, and rotations that differ by rounding are different.
bool NiMatrix3::operator==(const NiMatrix3& o) const
{
    for (unsigned int r = 0; r < 3; ++r)
    {
        for (unsigned int c = 0; c < 3; ++c)
        {
            if (m_afEntry[r][c] != o.m_afEntry[r][c])
                return false;
        }
    }
    return true;
}

// The half angle is needed because a quaternion acts twice on a point, once from each side; kAxis
// must have unit length.
void NiQuaternion::FromAngleAxis(float fAngle, const NiPoint3& kAxis)
{
    const float fHalf = 0.5f * fAngle;
    const float s = std::sin(fHalf);
    m_fW = std::cos(fHalf);
    m_fX = s * kAxis.x;
    m_fY = s * kAxis.y;
    m_fZ = s * kAxis.z;
}

// Expects a pure rotation without scale. The trace equals 4w² - 1, so a positive one means w is
// large enough to divide by. The identity has trace 3, fRoot 2 and w = 1.
void NiQuaternion::FromRotation(const NiMatrix3& k)
{
    const float fTrace = k.GetEntry(0, 0) + k.GetEntry(1, 1) + k.GetEntry(2, 2);
    if (fTrace > 0.0f)
    {
        float fRoot = std::sqrt(fTrace + 1.0f);
        m_fW = 0.5f * fRoot;
        fRoot = 0.5f / fRoot;
        m_fX = (k.GetEntry(2, 1) - k.GetEntry(1, 2)) * fRoot;
        m_fY = (k.GetEntry(0, 2) - k.GetEntry(2, 0)) * fRoot;
        m_fZ = (k.GetEntry(1, 0) - k.GetEntry(0, 1)) * fRoot;
        return;
    }
    // With w small, the largest diagonal entry picks the largest of x, y and z as the divisor. A
    // half turn about x has diagonal (1, -1, -1): i = 0, fRoot = 2, x = 1 and w = 0. The successor
    // table keeps i, j, l in cyclic order, on which the sign of w depends.
    static const unsigned int s_auiNext[3] = {1, 2, 0};
    unsigned int i = 0;
    if (k.GetEntry(1, 1) > k.GetEntry(0, 0))
        i = 1;
    if (k.GetEntry(2, 2) > k.GetEntry(i, i))
        i = 2;
    const unsigned int j = s_auiNext[i];
    const unsigned int l = s_auiNext[j];
    float fRoot = std::sqrt(k.GetEntry(i, i) - k.GetEntry(j, j) - k.GetEntry(l, l) + 1.0f);
    float* apfQuat[3] = {&m_fX, &m_fY, &m_fZ};
    *apfQuat[i] = 0.5f * fRoot;
    fRoot = 0.5f / fRoot;
    m_fW = (k.GetEntry(l, j) - k.GetEntry(j, l)) * fRoot;
    *apfQuat[j] = (k.GetEntry(j, i) + k.GetEntry(i, j)) * fRoot;
    *apfQuat[l] = (k.GetEntry(l, i) + k.GetEntry(i, l)) * fRoot;
}

// Holds for unit quaternions only; q and -q give the same matrix because each term is a product of
// two components.
void NiQuaternion::ToRotation(NiMatrix3& k) const
{
    const float tx = 2.0f * m_fX, ty = 2.0f * m_fY, tz = 2.0f * m_fZ;
    const float twx = tx * m_fW, twy = ty * m_fW, twz = tz * m_fW;
    const float txx = tx * m_fX, txy = ty * m_fX, txz = tz * m_fX;
    const float tyy = ty * m_fY, tyz = tz * m_fY, tzz = tz * m_fZ;
    k.SetEntry(0, 0, 1.0f - (tyy + tzz));
    k.SetEntry(0, 1, txy - twz);
    k.SetEntry(0, 2, txz + twy);
    k.SetEntry(1, 0, txy + twz);
    k.SetEntry(1, 1, 1.0f - (txx + tzz));
    k.SetEntry(1, 2, tyz - twx);
    k.SetEntry(2, 0, txz - twy);
    k.SetEntry(2, 1, tyz + twx);
    k.SetEntry(2, 2, 1.0f - (txx + tyy));
}

// The Hamilton product, which does not commute: as with matrices, the right operand's rotation is
// applied first.
NiQuaternion NiQuaternion::operator*(const NiQuaternion& o) const
{
    return {m_fW * o.m_fW - m_fX * o.m_fX - m_fY * o.m_fY - m_fZ * o.m_fZ,
            m_fW * o.m_fX + m_fX * o.m_fW + m_fY * o.m_fZ - m_fZ * o.m_fY,
            m_fW * o.m_fY + m_fY * o.m_fW + m_fZ * o.m_fX - m_fX * o.m_fZ,
            m_fW * o.m_fZ + m_fZ * o.m_fW + m_fX * o.m_fY - m_fY * o.m_fX};
}

float NiQuaternion::Dot(const NiQuaternion& p, const NiQuaternion& q)
{
    return p.m_fW * q.m_fW + p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ;
}

void NiQuaternion::Normalize()
{
    const float fLength = std::sqrt(Dot(*this, *this));
    // Too short to have a direction, so it becomes the identity instead of being divided by about
    // zero.
    if (fLength < 1e-12f)
    {
        *this = IDENTITY;
        return;
    }
    *this = *this * (1.0f / fLength);
}

NiQuaternion NiQuaternion::Slerp(float fT, const NiQuaternion& p, const NiQuaternion& q)
{
    // Rounding can push the dot product of two unit quaternions just past 1, where acos would
    // return NaN.
    const float fCos = std::clamp(Dot(p, q), -1.0f, 1.0f);
    const float fAngle = std::acos(fCos);
    const float fSin = std::sin(fAngle);
    if (std::fabs(fSin) < 1e-4f)
    {
        // Nearly the same orientation: a normalised linear blend is exact enough.
        NiQuaternion kResult = p * (1.0f - fT) + q * fT;
        kResult.Normalize();
        return kResult;
    }
    const float fInverse = 1.0f / fSin;
    // The weights are sines of the partial arcs, so the result turns at constant speed and keeps
    // unit length for unit inputs. With a right angle between p and q and fT = 0.5, both weights
    // are about 0.7071.
    const float fP = std::sin((1.0f - fT) * fAngle) * fInverse;
    const float fQ = std::sin(fT * fAngle) * fInverse;
    return p * fP + q * fQ;
}

// Since -p is the same rotation as p, flipping it changes only the arc taken; at fT = 0 the result
// may then be -p, so its components can differ from those of p.
NiQuaternion NiQuaternion::SlerpShortest(float fT, const NiQuaternion& p, const NiQuaternion& q)
{
    return Slerp(fT, Dot(p, q) < 0.0f ? -p : p, q);
}

bool NiTransform::Invert(NiTransform& kInverse) const
{
    if (m_fScale == 0.0f)
        return false;
    // The inverse rotation goes to a local first, so a false return leaves kInverse as it was,
    // unlike NiMatrix3::Inverse, which zeroes its output.
    NiMatrix3 kRot;
    if (!m_Rotate.Inverse(kRot))
        return false;
    kInverse.m_Rotate = kRot;
    kInverse.m_fScale = 1.0f / m_fScale;
    // Solves q = R * (s * p) + t for p. With no rotation, scale 2 and translation (4, 0, 0), the
    // inverse has scale 0.5 and translation (-2, 0, 0). The new scale must be set before this line
    // reads it.
    kInverse.m_Translate = (kRot * -m_Translate) * kInverse.m_fScale;
    return true;
}

// Two passes: the first finds the box and its centre, the second the farthest point from that
// centre. The sphere holds the points up to rounding but need not be the smallest. No points give
// the empty bound, and so does a single point at the origin.
void NiBound::ComputeFromData(unsigned int uiCount, const NiPoint3* pkPoints)
{
    if (uiCount == 0 || !pkPoints)
    {
        m_kCenter = NiPoint3::ZERO;
        m_fRadius = 0.0f;
        return;
    }
    NiPoint3 kMin = pkPoints[0];
    NiPoint3 kMax = pkPoints[0];
    for (unsigned int i = 1; i < uiCount; ++i)
    {
        kMin = {std::min(kMin.x, pkPoints[i].x), std::min(kMin.y, pkPoints[i].y), std::min(kMin.z, pkPoints[i].z)};
        kMax = {std::max(kMax.x, pkPoints[i].x), std::max(kMax.y, pkPoints[i].y), std::max(kMax.z, pkPoints[i].z)};
    }
    m_kCenter = (kMin + kMax) * 0.5f;
    // Squared distances are compared so that a single square root at the end is enough.
    float fMaxSqr = 0.0f;
    for (unsigned int i = 0; i < uiCount; ++i)
        fMaxSqr = std::max(fMaxSqr, (pkPoints[i] - m_kCenter).SqrLength());
    m_fRadius = std::sqrt(fMaxSqr);
}
