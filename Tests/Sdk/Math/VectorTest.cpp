/*
 * Pins down the exact results of the vector helpers with small hand-checkable inputs. The tests
 * share no state, so they can run in any order. Results that go through a square root and a
 * division are compared with float tolerance, while copies, zeroes and sums of small integers or
 * halves are compared exactly because floats hold them without rounding.
 */
#include "Sdk/Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Sdk::Math;

TEST(VectorHelpers, SetLengthScalesOrZeroesShortVectors)
{
    // A 3-4-5 triangle: the length is 5, so asking for 10 multiplies both components by 2 and
    // gives 6 and 8.
    CVector2 v{3.0f, 4.0f};
    SetLength2(v, 10.0f);
    EXPECT_FLOAT_EQ(v.x, 6.0f);
    EXPECT_FLOAT_EQ(v.y, 8.0f);

    CVector2 zero{0.0f, 0.0f};
    SetLength2(zero, 10.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);

    // At 1e-7 the length is below the 1e-6 threshold, so the result is the zero vector rather than
    // a huge scale factor applied to noise.
    CVector2 tiny{1e-7f, 0.0f};
    SetLength2(tiny, 10.0f);
    EXPECT_EQ(tiny.x, 0.0f);

    // Exactly at the threshold the vector is scaled, not zeroed.
    CVector2 atThreshold{LengthThreshold(), 0.0f};
    SetLength2(atThreshold, 1.0f);
    EXPECT_FLOAT_EQ(atThreshold.x, 1.0f);
}

TEST(VectorHelpers, SetLength3NegativeLengthReversesDirection)
{
    CVector3 v{0.0f, 2.0f, 0.0f};
    SetLength3(v, -4.0f);
    EXPECT_FLOAT_EQ(v.y, -4.0f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);

    // The length is about 1.41e-7, still under the threshold although two components contribute.
    CVector3 tiny{1e-7f, 1e-7f, 0.0f};
    SetLength3(tiny, 3.0f);
    EXPECT_EQ(Length3(tiny), 0.0f);
}

TEST(VectorHelpers, ThresholdIsTheFloatNearestOneMillionth)
{
    EXPECT_EQ(LengthThreshold(), 1e-6f);
}

TEST(VectorHelpers, WithinRadiusIsInclusiveAndFalseForNaN)
{
    const CVector2 a{0.0f, 0.0f};
    const CVector2 b{3.0f, 4.0f};
    EXPECT_TRUE(IsWithinRadius2(a, b, 5.0f));
    // The distance is exactly 5, so 5.0 passes as the inclusive edge and 4.99 fails.
    EXPECT_FALSE(IsWithinRadius2(a, b, 4.99f));
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a NaN coordinate or radius has to come out as "not
    // within".
    EXPECT_FALSE(IsWithinRadius2(a, CVector2{fNaN, 0.0f}, 100.0f));
    EXPECT_FALSE(IsWithinRadius2(a, b, fNaN));
}

TEST(VectorHelpers, CopiesWidensAndScales)
{
    CVector3 wide;
    To3D(wide, CVector2{1.0f, 2.0f});
    EXPECT_EQ(wide.x, 1.0f);
    EXPECT_EQ(wide.y, 2.0f);
    EXPECT_EQ(wide.z, 0.0f);

    CVector3 scaled;
    Scale3(scaled, 2.0f, CVector3{1.0f, -2.0f, 3.0f});
    EXPECT_EQ(scaled.y, -4.0f);
    EXPECT_EQ(scaled.z, 6.0f);

    CVector2 copy;
    EXPECT_EQ(&Copy2(copy, CVector2{5.0f, 6.0f}), &copy);
    EXPECT_EQ(copy.y, 6.0f);

    EXPECT_EQ(&ZeroVector3(), &ZeroVector3());
    EXPECT_EQ(Length3(ZeroVector3()), 0.0f);
    EXPECT_EQ(Length2(ZeroVector2()), 0.0f);
}

TEST(VectorHelpers, UnitAxesAndZeroForAnyOtherAxis)
{
    const struct
    {
        int m_iAxis;
        CVector3 m_k3;
        CVector2 m_k2;
    } akCases[] = {
        {0, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f}},  {1, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f}},
        {2, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}},  {3, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}},
        {-1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const auto& kCase : akCases)
    {
        const CVector3 k3 = UnitAxis3(kCase.m_iAxis);
        const CVector2 k2 = UnitAxis2(kCase.m_iAxis);
        EXPECT_EQ(k3.x, kCase.m_k3.x) << kCase.m_iAxis;
        EXPECT_EQ(k3.y, kCase.m_k3.y) << kCase.m_iAxis;
        EXPECT_EQ(k3.z, kCase.m_k3.z) << kCase.m_iAxis;
        EXPECT_EQ(k2.x, kCase.m_k2.x) << kCase.m_iAxis;
        EXPECT_EQ(k2.y, kCase.m_k2.y) << kCase.m_iAxis;
    }
}

TEST(VectorHelpers, FlattensAndMultipliesByRows)
{
    CVector3 flat{9.0f, 9.0f, 9.0f};
    EXPECT_EQ(&Flatten3(flat, CVector3{1.5f, -2.0f, 7.0f}), &flat);
    EXPECT_EQ(flat.x, 1.5f);
    EXPECT_EQ(flat.y, -2.0f);
    EXPECT_EQ(flat.z, 0.0f);

    const float afRows[3][3] = {{1.0f, 2.0f, 3.0f}, {0.0f, -1.0f, 0.5f}, {4.0f, 0.0f, -2.0f}};
    // Each component is one row dotted with the vector: 1 + 20 + 300 = 321, then -10 + 50 = 40,
    // then 4 - 200 = -196. Multiplying by columns would give other numbers.
    const CVector3 product = MultiplyRows3(afRows, CVector3{1.0f, 10.0f, 100.0f});
    EXPECT_EQ(product.x, 321.0f);
    EXPECT_EQ(product.y, 40.0f);
    EXPECT_EQ(product.z, -196.0f);
}
