/*
 * Checks how a scene node is moved smoothly between physics steps. A pose set as next becomes the
 * current one at PhysicStep while the old current one becomes the previous, and Update writes to
 * the node the blend of those two at the ratio the subclass reports, 0 being the previous pose.
 * Init has to bind a node first, and Teleport sets a pose that is shown at once, with no blend
 * from an older one. The node keeps its own height throughout.
 */
#include "Thalk/Gfx/InterpolatedObject.h"

#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The physics ratio is the application's; tests set it directly.
class CTestObject : public Thalk::CInterpolatedObject
{
public:
    float m_fRatio = 0.0f;

protected:
    float GetPhysicsRatio() const override { return m_fRatio; }
};

// The character's angle that the node shows: clockwise seen from above.
float Angle(const NiAVObject& kNode)
{
    // A counter-clockwise rotation by t has cos t at (0, 0) and -sin t at (0, 1), so this atan2
    // gives -t, the clockwise angle, between -pi and pi.
    const NiMatrix3& k = kNode.GetRotate();
    return std::atan2(k.GetEntry(0, 1), k.GetEntry(0, 0));
}
} // namespace

TEST(CInterpolatedObject, FirstUpdateShowsTheTeleportedPoseWhateverTheRatio)
{
    NiNodePtr spNode = new NiNode;
    spNode->SetTranslate(0.0f, 0.0f, 7.0f);
    CTestObject kObject;
    EXPECT_FALSE(kObject.Init(nullptr));
    ASSERT_TRUE(kObject.Init(spNode));
    kObject.Teleport(3.0f, 4.0f, 1.0f, 0.0f);
    kObject.m_fRatio = 0.7f;
    int32_t iFrame = 16;
    kObject.Update(iFrame);
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(3.0f, 4.0f, 7.0f));
    // Direction (1, 0): atan2(-1, -0), a quarter turn to the left.
    EXPECT_NEAR(Angle(*spNode), -1.5707963f, 1e-5f);
    EXPECT_NEAR(kObject.GetElapsed(), 0.016f, 1e-6f);
}

TEST(CInterpolatedObject, RatioRunsFromThePreviousToTheCurrentPose)
{
    NiNodePtr spNode = new NiNode;
    spNode->SetTranslate(0.0f, 0.0f, 2.5f);
    CTestObject kObject;
    ASSERT_TRUE(kObject.Init(spNode));
    // Direction (0, -1) is angle 0, so the turn to angle 1 below can be read straight off the
    // ratio.
    kObject.Teleport(0.0f, 0.0f, 0.0f, -1.0f);
    int32_t iFrame = 10;
    kObject.Update(iFrame);
    kObject.SetNextPosition(10.0f, -4.0f);
    kObject.SetNextAngle(1.0f);
    kObject.PhysicStep(0.05f);
    for (float fRatio : {0.0f, 0.25f, 1.0f})
    {
        kObject.m_fRatio = fRatio;
        kObject.Update(iFrame);
        EXPECT_NEAR(spNode->GetTranslate().x, 10.0f * fRatio, 1e-5f);
        EXPECT_NEAR(spNode->GetTranslate().y, -4.0f * fRatio, 1e-5f);
        EXPECT_EQ(spNode->GetTranslate().z, 2.5f);
        EXPECT_NEAR(Angle(*spNode), 1.0f * fRatio, 1e-4f);
    }
    // Two steps without a new pose: the node stops.
    kObject.PhysicStep(0.05f);
    kObject.PhysicStep(0.05f);
    kObject.m_fRatio = 0.5f;
    kObject.Update(iFrame);
    EXPECT_NEAR(spNode->GetTranslate().x, 10.0f, 1e-5f);
}

TEST(CInterpolatedObject, OppositeSignsOfOneOrientationDoNotSpin)
{
    NiNodePtr spNode = new NiNode;
    CTestObject kObject;
    ASSERT_TRUE(kObject.Init(spNode));
    kObject.SetNextAngle(0.5f);
    kObject.PhysicStep(0.05f);
    kObject.PhysicStep(0.05f);
    // Same orientation stored with the other sign.
    const_cast<NiQuaternion&>(kObject.GetCurrentPose().m_kRotation) = -kObject.GetCurrentPose().m_kRotation;
    int32_t iFrame = 10;
    // q and -q have a dot product of -1: an interpolation that took the signs as they stand would
    // see two far ends and swing through other orientations, so the ratios between 0 and 1 are the
    // telling ones.
    for (float fRatio : {0.0f, 0.3f, 0.6f, 1.0f})
    {
        kObject.m_fRatio = fRatio;
        kObject.Update(iFrame);
        EXPECT_NEAR(Angle(*spNode), 0.5f, 1e-4f) << fRatio;
    }
}

TEST(CInterpolatedObject, DirectionDownTheYAxisIsTheIdentityAndReleaseUnbinds)
{
    NiNodePtr spNode = new NiNode;
    CTestObject kObject;
    ASSERT_TRUE(kObject.Init(spNode));
    kObject.SetNextDirection(0.0f, -1.0f);
    const NiQuaternion& q = kObject.GetNextPose().m_kRotation;
    // A w of 1 and a w of -1 are both the identity, hence the absolute value.
    EXPECT_NEAR(std::fabs(q.GetW()), 1.0f, 1e-6f);
    kObject.Release();
    // Release leaves an all-zero quaternion, not the identity, so a pose has to be set again
    // before it serves as a rotation.
    EXPECT_EQ(kObject.GetNextPose().m_kRotation, NiQuaternion(0.0f, 0.0f, 0.0f, 0.0f));
    spNode->SetTranslate(9.0f, 9.0f, 9.0f);
    int32_t iFrame = 10;
    // With no node bound Update still returns true and moves nothing.
    EXPECT_TRUE(kObject.Update(iFrame));
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(9.0f, 9.0f, 9.0f));
}

TEST(CInterpolatedObject, TheModelsFrontTurnsToWhereItGoes)
{
    // The models face -y at rest; whatever the direction given, the node
    // turns that front along it, never away from it or mirrored.
    const std::pair<float, float> akDirections[] = {{0.0f, -1.0f}, {1.0f, 0.0f},  {0.0f, 1.0f}, {-1.0f, 0.0f},
                                                    {0.6f, 0.8f},  {-0.8f, 0.6f}, {0.6f, -0.8f}};
    for (const auto& [fDx, fDy] : akDirections)
    {
        NiNodePtr spNode = new NiNode;
        CTestObject kObject;
        ASSERT_TRUE(kObject.Init(spNode));
        kObject.Teleport(0.0f, 0.0f, fDx, fDy);
        int32_t iFrame = 10;
        kObject.Update(iFrame);
        const NiPoint3 kFront = spNode->GetRotate() * NiPoint3(0.0f, -1.0f, 0.0f);
        EXPECT_NEAR(kFront.x, fDx, 1e-5f) << fDx << ", " << fDy;
        EXPECT_NEAR(kFront.y, fDy, 1e-5f) << fDx << ", " << fDy;
        EXPECT_NEAR(kFront.z, 0.0f, 1e-5f);
    }
}
