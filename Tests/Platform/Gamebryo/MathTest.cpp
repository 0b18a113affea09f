/*
 * Checks the vector, quaternion, matrix, transform and bound types against results worked out by
 * hand or reached by a second route. Calculated floats are mostly compared within a tolerance.
 * Orientations are compared by the angle between them, because a quaternion and its negative turn
 * a vector alike.
 */
#include "Platform/Gamebryo/NiMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float PI = 3.14159265f;

void ExpectNear(const NiPoint3& a, const NiPoint3& b, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

float AngleBetween(const NiQuaternion& p, const NiQuaternion& q)
{
    // The absolute value makes q and -q equal, and the cap at 1 keeps rounding from giving acos a
    // value outside its range. Near 1 acos magnifies errors: a dot product short by 6e-8 already
    // reads as about 7e-4 radians, hence the 1e-3 tolerances.
    return 2.0f * std::acos(std::min(1.0f, std::fabs(NiQuaternion::Dot(p, q))));
}
} // namespace

TEST(NiQuaternion, SlerpShortestTakesTheShortArcWhateverTheSign)
{
    const NiQuaternion p(0.0f, NiPoint3::UNIT_Z);
    const NiQuaternion q(PI / 2.0f, NiPoint3::UNIT_Z);
    for (float fSign : {1.0f, -1.0f})
    {
        const NiQuaternion kEnd = q * fSign;
        const NiQuaternion kMid = NiQuaternion::SlerpShortest(0.5f, p, kEnd);
        // Halfway along the 90-degree arc, never along the 270-degree one.
        EXPECT_NEAR(AngleBetween(kMid, NiQuaternion(PI / 4.0f, NiPoint3::UNIT_Z)), 0.0f, 1e-3f) << fSign;
    }
    // The plain slerp follows the arc it is given.
    const NiQuaternion kLong = NiQuaternion::Slerp(0.5f, p, -q);
    // Towards -q the plain slerp ends its first half at -135 degrees, which is 180 degrees from
    // the 45 of the short arc.
    EXPECT_NEAR(AngleBetween(kLong, NiQuaternion(PI / 4.0f, NiPoint3::UNIT_Z)), PI, 1e-3f);
}

TEST(NiQuaternion, SlerpEndsAndSameOrientation)
{
    const NiQuaternion p(0.3f, NiPoint3(0.0f, 0.6f, 0.8f));
    const NiQuaternion q(1.2f, NiPoint3::UNIT_X);
    EXPECT_NEAR(AngleBetween(NiQuaternion::SlerpShortest(0.0f, p, q), p), 0.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(NiQuaternion::SlerpShortest(1.0f, p, q), q), 0.0f, 1e-3f);
    // q and -q are one orientation: no spin for any ratio.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_NEAR(AngleBetween(NiQuaternion::SlerpShortest(t, -p, p), p), 0.0f, 1e-3f) << t;
}

TEST(NiQuaternion, MatrixRoundTrip)
{
    const NiPoint3 kAxis = NiPoint3(1.0f, 2.0f, 3.0f).UnitVector();
    // At 3.1, close to half a turn, the matrix trace is negative and the quaternion's w almost
    // zero, a harder case for FromRotation.
    for (float fAngle : {0.0f, 0.5f, 2.0f, 3.1f, -1.0f})
    {
        NiMatrix3 kRot;
        kRot.MakeRotation(fAngle, kAxis);
        NiQuaternion q;
        q.FromRotation(kRot);
        const NiMatrix3 kBack = q.ToRotation();
        for (unsigned int r = 0; r < 3; ++r)
        {
            for (unsigned int c = 0; c < 3; ++c)
                EXPECT_NEAR(kBack.GetEntry(r, c), kRot.GetEntry(r, c), 1e-5f) << fAngle;
        }
        ExpectNear(q.ToRotation() * NiPoint3::UNIT_X, NiQuaternion(fAngle, kAxis).ToRotation() * NiPoint3::UNIT_X);
    }
}

TEST(NiTransform, ComposeAndInvert)
{
    NiTransform kParent;
    kParent.m_Rotate.MakeZRotation(PI / 2.0f);
    kParent.m_Translate = {1.0f, 0.0f, 0.0f};
    kParent.m_fScale = 2.0f;
    NiTransform kChild;
    kChild.m_Translate = {1.0f, 0.0f, 0.0f};
    // (1,0,0) doubled is (2,0,0), turned is (0,2,0), and moved by the parent is (1,2,0).
    const NiTransform kWorld = kParent * kChild;
    // The child's offset is scaled by 2 and turned to +y.
    ExpectNear(kWorld.m_Translate, {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(kWorld.m_fScale, 2.0f);
    NiTransform kInverse;
    ASSERT_TRUE(kWorld.Invert(kInverse));
    ExpectNear(kInverse * (kWorld * NiPoint3(3.0f, -1.0f, 5.0f)), {3.0f, -1.0f, 5.0f}, 1e-4f);
    NiTransform kFlat;
    // A scale of zero flattens all points into one, so no inverse exists.
    kFlat.m_fScale = 0.0f;
    EXPECT_FALSE(kFlat.Invert(kInverse));
}

TEST(NiBound, ComputeAndMerge)
{
    const NiPoint3 akPoints[] = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}};
    NiBound kBound;
    kBound.ComputeFromData(3, akPoints);
    // The centre is the middle of the extents, y = (0 + 0.5) / 2, not the mean of the points,
    // which would be 0.167.
    ExpectNear(kBound.GetCenter(), {0.0f, 0.25f, 0.0f});
    EXPECT_NEAR(kBound.GetRadius(), std::sqrt(1.0f + 0.0625f), 1e-5f);

    NiBound a({0.0f, 0.0f, 0.0f}, 1.0f);
    a.Merge(NiBound({4.0f, 0.0f, 0.0f}, 1.0f));
    // The spheres span x from -1 to 5 together: centre 2, radius 3.
    ExpectNear(a.GetCenter(), {2.0f, 0.0f, 0.0f});
    EXPECT_NEAR(a.GetRadius(), 3.0f, 1e-5f);
    NiBound kInside({2.5f, 0.0f, 0.0f}, 0.1f);
    a.Merge(kInside);
    EXPECT_NEAR(a.GetRadius(), 3.0f, 1e-5f);
    NiBound kEmpty;
    // An empty bound takes over the other one unchanged, without stretching to the origin.
    kEmpty.Merge(kInside);
    EXPECT_EQ(kEmpty, kInside);
}

TEST(NiPoint3, UnitizeLeavesTinyVectorsAtZero)
{
    NiPoint3 k(1e-8f, 0.0f, 0.0f);
    k.Unitize();
    EXPECT_EQ(k, NiPoint3::ZERO);
    NiPoint3 kLong(3.0f, 0.0f, 4.0f);
    // Unitize returns the length from before the scaling.
    EXPECT_FLOAT_EQ(kLong.Unitize(), 5.0f);
    ExpectNear(kLong, {0.6f, 0.0f, 0.8f});
}
