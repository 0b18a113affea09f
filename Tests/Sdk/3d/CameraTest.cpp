/*
 * Builds small scene graphs in memory and checks the camera wrapper, the node controller and the
 * z-buffer replacer against them. The camera tests hand a wrapped NiCamera to Init and then
 * compare positions, directions and frustum values with ones read or worked out beforehand. World
 * values are derived data: after a local change the tests run Update on the graph or the
 * controller before they read them. Init records carry raw pointers, so scenes and settings trees
 * are declared before the cameras that use them.
 */
#include "Sdk/3d/Gb/3DCamera.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The loader returns a raw pointer and the unique_ptr takes it over, so the tree lives as long as
// the caller's variable. A failed load arrives as null, which callers must test before use.
std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

// Compares each component with a tolerance, because values that pass through rotation matrices
// pick up rounding errors.
void ExpectNear(const NiPoint3& a, const NiPoint3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Chain of root, parent and camera. The parent is only moved, not turned, so the camera's world
// position is (5,0,0) + (1,2,3) = (6,2,3). Neither transform is the identity, so losing either one
// would show in the world values.
struct CScene
{
    CScene()
    {
        spRoot = new NiNode;
        spParent = new NiNode;
        spParent->SetTranslate(5.0f, 0.0f, 0.0f);
        spRoot->AttachChild(spParent);
        spCamera = new NiCamera;
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(0.5f);
        spCamera->SetRotate(kTurn);
        spCamera->SetTranslate(1.0f, 2.0f, 3.0f);
        spParent->AttachChild(spCamera);
        // Computes the world transforms from the local ones; the tests read world values right
        // after construction.
        spRoot->Update(0.0f);
    }
    NiNodePtr spRoot;
    NiNodePtr spParent;
    NiCameraPtr spCamera;
};
} // namespace

TEST(Gb3DCamera, InitKeepsTheCameraWhereItWasAndFramesItInItsNode)
{
    CScene kScene;
    // Copied before Init, which changes the graph around the camera, so the later checks compare
    // with the untouched pose.
    const NiPoint3 kWorld = kScene.spCamera->GetWorldTranslate();
    const NiPoint3 kDirection = kScene.spCamera->GetWorldDirection();
    const NiPoint3 kRight = kScene.spCamera->GetWorldRightVector();
    Sdk::Gb::C3DCamera kCamera;
    // Three records are refused in turn: null, one of the base type, and one whose camera hangs
    // under no node. The same object then accepts a good record, so a refusal must leave it
    // usable.
    EXPECT_FALSE(kCamera.Init(nullptr));
    Sdk::C3DCameraInit kKitOnly;
    EXPECT_FALSE(kCamera.Init(&kKitOnly));
    NiCameraPtr spLoose = new NiCamera;
    Sdk::Gb::C3DCameraInit kLoose(nullptr, spLoose);
    EXPECT_FALSE(kCamera.Init(&kLoose));

    Sdk::Gb::C3DCameraInit kInit(nullptr, kScene.spCamera);
    ASSERT_TRUE(kCamera.Init(&kInit));
    NiNode* pkNode = kCamera.GetParent();
    ASSERT_NE(pkNode, nullptr);
    // Init puts a new node between the old parent and the camera, giving parent, node, camera. The
    // node has to take over the camera's pose, or the world values compared below would shift.
    EXPECT_NE(pkNode, kScene.spParent.Get());
    EXPECT_EQ(pkNode->GetParent(), kScene.spParent.Get());
    ExpectNear(kScene.spCamera->GetWorldTranslate(), kWorld);
    ExpectNear(kScene.spCamera->GetWorldDirection(), kDirection);
    // Defaults: near 0.1, far 1000, 4/3.
    EXPECT_FLOAT_EQ(kCamera.GetNear(), 0.1f);
    EXPECT_FLOAT_EQ(kCamera.GetFar(), 1000.0f);
    EXPECT_NEAR(kCamera.GetAspectRatio(), 4.0f / 3.0f, 1e-6f);

    // One unit along the node's local x is one unit to the camera's right.
    Sdk::Gb::C3DNodeController kController;
    Sdk::Gb::C3DNodeControllerInit kControllerInit(pkNode);
    ASSERT_TRUE(kController.Init(&kControllerInit));
    kController.TranslateLocal({1.0f, 0.0f, 0.0f});
    kScene.spRoot->Update(0.0f);
    // The step is given in the node's own axes, yet the camera moves along its world right vector.
    // That holds only if the new node is aligned with the camera, which is turned by 0.5 radians
    // here.
    ExpectNear(kScene.spCamera->GetWorldTranslate(), kWorld + kRight);
}

TEST(Gb3DCamera, FrustumNumbersAndTheNearPlaneClamp)
{
    CScene kScene;
    Sdk::Gb::C3DCamera kCamera;
    Sdk::Gb::C3DCameraInit kInit(nullptr, kScene.spCamera);
    ASSERT_TRUE(kCamera.Init(&kInit));
    kCamera.SetAspectRatio(4.0f / 3.0f);
    const NiFrustum& kFrustum = kScene.spCamera->GetViewFrustum();
    // The half height 0.57735 is tan(30 degrees), a vertical view angle of 60 degrees. The half
    // width follows from the ratio: 0.57735 * 4/3 = 0.7698.
    EXPECT_NEAR(kFrustum.m_fLeft, -0.7698f, 1e-4f);
    EXPECT_NEAR(kFrustum.m_fRight, 0.7698f, 1e-4f);
    EXPECT_NEAR(kFrustum.m_fTop, 0.57735f, 1e-5f);
    EXPECT_NEAR(kFrustum.m_fBottom, -0.57735f, 1e-5f);
    EXPECT_NEAR(kCamera.GetAspectRatio(), 4.0f / 3.0f, 1e-6f);
    // The far plane is set first because the lowest near value allowed depends on it. With far at
    // 1000, a request for 0.001 is raised to about 0.061.
    kCamera.SetFar(1000.0f);
    kCamera.SetNear(0.001f);
    EXPECT_NEAR(kCamera.GetNear(), 0.061f, 1e-4f);
    kCamera.SetFar(10.0f);
    kCamera.SetNear(0.001f);
    // With far at 10 the same far-to-near proportion would allow a near plane below 0.001, but the
    // result is 0.01, so a fixed lower limit applies as well.
    EXPECT_FLOAT_EQ(kCamera.GetNear(), 0.01f);
}

TEST(Gb3DCamera, SettingsGiveTheFrustum)
{
    struct CCase
    {
        const char* m_pcXml;
        float m_fNear;
        float m_fFar;
        float m_fRatio;
    };
    // The first case overrides everything, with 16/9 as the ratio. A ratio with a zero second
    // number is dropped in favour of 4/3, and absent keys leave the defaults.
    const CCase aCases[] = {
        {"<Camera3D><Frustum><Near>0.5</Near><Far>500</Far></Frustum><AspectRatio>(16,9)</AspectRatio></Camera3D>",
         0.5f, 500.0f, 16.0f / 9.0f},
        {"<Camera3D><AspectRatio>(16,0)</AspectRatio></Camera3D>", 0.1f, 1000.0f, 4.0f / 3.0f},
        {"<Camera3D/>", 0.1f, 1000.0f, 4.0f / 3.0f},
    };
    for (const CCase& kCase : aCases)
    {
        // Each case needs a fresh scene, since Init inserts a node above the camera.
        CScene kScene;
        std::unique_ptr<Sdk::CDataTree> pSettings = Settings(kCase.m_pcXml);
        ASSERT_NE(pSettings, nullptr) << kCase.m_pcXml;
        Sdk::Gb::C3DCamera kCamera;
        Sdk::Gb::C3DCameraInit kInit(pSettings.get(), kScene.spCamera);
        ASSERT_TRUE(kCamera.Init(&kInit));
        EXPECT_FLOAT_EQ(kCamera.GetNear(), kCase.m_fNear) << kCase.m_pcXml;
        EXPECT_FLOAT_EQ(kCamera.GetFar(), kCase.m_fFar) << kCase.m_pcXml;
        EXPECT_NEAR(kCamera.GetAspectRatio(), kCase.m_fRatio, 1e-4f) << kCase.m_pcXml;
    }
}

TEST(Gb3DNodeController, TurnsMovesAimsAndRefusesCameras)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spNode = new NiNode;
    spRoot->AttachChild(spNode);
    spRoot->Update(0.0f);
    Sdk::Gb::C3DNodeController kController;
    NiCameraPtr spCamera = new NiCamera;
    // A camera is refused as the controlled object, and so is a base type record; only a record
    // holding a plain node passes.
    Sdk::Gb::C3DNodeControllerInit kCameraInit(spCamera);
    EXPECT_FALSE(kController.Init(&kCameraInit));
    Sdk::C3DNodeControllerInit kKitOnly;
    EXPECT_FALSE(kController.Init(&kKitOnly));
    Sdk::Gb::C3DNodeControllerInit kInit(spNode);
    ASSERT_TRUE(kController.Init(&kInit));

    // 7 radians turn by 7 - 2 pi; exactly -2 pi leaves the orientation.
    kController.RotateWorld(7.0f, 2u);
    int32_t iTime = 0;
    kController.Update(iTime);
    NiMatrix3 kExpected;
    kExpected.MakeZRotation(7.0f - 6.2831855f);
    for (unsigned int r = 0; r < 3; ++r)
    {
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_NEAR(spNode->GetRotate().GetEntry(r, c), kExpected.GetEntry(r, c), 1e-5f);
    }
    // Taken by value, since the next call works on the node's own rotation.
    const NiMatrix3 kBefore = spNode->GetRotate();
    kController.RotateWorld(-6.2831855f, 2u);
    for (unsigned int r = 0; r < 3; ++r)
    {
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_NEAR(spNode->GetRotate().GetEntry(r, c), kBefore.GetEntry(r, c), 1e-5f);
    }

    kController.SetPosition({3.0f, 0.0f, 0.0f});
    kController.Update(iTime);
    ExpectNear(spNode->GetWorldTranslate(), {3.0f, 0.0f, 0.0f});
    // Aiming at the node's own position gives a direction of zero length, which cannot be
    // normalised. The exact comparison requires the rotation to stay untouched.
    const NiMatrix3 kAimed = spNode->GetRotate();
    kController.LookAt({3.0f, 0.0f, 0.0f}); // its own position: nothing
    EXPECT_EQ(spNode->GetRotate(), kAimed);
    kController.LookAt({3.0f, 10.0f, 0.0f});
    kController.Update(iTime);
    // The y axis (forward) now points at the target.
    ExpectNear(spNode->GetWorldRotate().GetCol(1), {0.0f, 1.0f, 0.0f});
    // The sign is dropped: -2 is stored as 2. The scale stays in place for the move below.
    kController.SetScale(-2.0f);
    EXPECT_FLOAT_EQ(spNode->GetScale(), 2.0f);
    // Forward is world +y after LookAt, so one unit back leads from (3,0,0) to (3,-1,0). If the
    // scale of 2 counted, y would be -2.
    kController.MoveBackAxis1(1.0f);
    kController.Update(iTime);
    // Local moves turn with the node but ignore its scale.
    ExpectNear(spNode->GetWorldTranslate(), {3.0f, -1.0f, 0.0f});
    kController.Release();
    EXPECT_EQ(kController.GetNode(), nullptr);
}

TEST(CReplaceZBufferProperty, EveryGeometryGetsTheOneProperty)
{
    NiTriShapePtr spShape = new NiTriShape;
    // The shape starts with a property of its own, so the single entry found later proves
    // replacement and not addition.
    spShape->AttachProperty(new NiZBufferProperty);
    NiZBufferPropertyPtr spShared = new NiZBufferProperty;
    Sdk::Gb::CReplaceZBufferProperty kReplace(spShared);
    NiNodePtr spNode = new NiNode;
    EXPECT_TRUE(kReplace(spShape));
    EXPECT_TRUE(kReplace(spNode));
    EXPECT_EQ(spShape->GetProperty(NiProperty::ZBUFFER), spShared.Get());
    EXPECT_EQ(spShape->GetProperties().size(), 1u);
    // A plain node is accepted with true as well, but receives no property.
    EXPECT_EQ(spNode->GetProperty(NiProperty::ZBUFFER), nullptr);
}
