/*
 * Checks two operations on scene graphs: cloning, and culling against a camera's frustum. The
 * cloning tests compare a copy with its original to show which parts are shared and which are new,
 * and how names and pointers inside the graph are carried over. The culling test places boxes at
 * chosen spots and compares the names of the visible geometry. World positions are computed by
 * Update, so it has to run after a move and before a cull or a world-space check.
 */
#include "ModelBuilder.h"
#include "SceneDump.h"

#include "Platform/Gamebryo/NiCloningProcess.h"
#include "Platform/Gamebryo/NiCullingProcess.h"

#include <gtest/gtest.h>

TEST(NiCloningProcess, ExactCopyKeepsNamesSharesDataAndIsIndependent)
{
    NiNodePtr spOriginal = ModelGen::MakeCharacter("Hero", "Sword.nif");
    NiCloningProcess kProcess(NiCloningProcess::COPY_EXACT);
    NiNodePtr spClone = static_cast<NiNode*>(spOriginal->Clone(kProcess));
    ASSERT_NE(spClone, nullptr);
    EXPECT_NE(spClone.Get(), spOriginal.Get());
    // The dumps must match in full, so a copied value that differs in any dumped field shows up
    // here without an assertion of its own.
    EXPECT_EQ(SceneDump::Dump(spClone), SceneDump::Dump(spOriginal));

    auto* pkBody = NiDynamicCast<NiGeometry>(spOriginal->GetObjectByName("HeroBody"));
    auto* pkCloneBody = NiDynamicCast<NiGeometry>(spClone->GetObjectByName("HeroBody"));
    ASSERT_NE(pkCloneBody, nullptr);
    EXPECT_NE(pkCloneBody, pkBody);
    // Geometry data, skin data and properties are shared, the skin instance is not.
    EXPECT_EQ(pkCloneBody->GetModelData(), pkBody->GetModelData());
    EXPECT_EQ(pkCloneBody->GetProperty(NiProperty::MATERIAL), pkBody->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkCloneBody->GetSkinInstance(), pkBody->GetSkinInstance());
    EXPECT_EQ(pkCloneBody->GetSkinInstance()->GetSkinData(), pkBody->GetSkinInstance()->GetSkinData());
    // Bones point into the clone's skeleton.
    EXPECT_EQ(pkCloneBody->GetSkinInstance()->GetBones()[1], spClone->GetObjectByName("Bip01 Spine"));
    EXPECT_EQ(pkCloneBody->GetSkinInstance()->GetRootParent(), spClone.Get());
    EXPECT_EQ(pkCloneBody->GetParent(), spClone.Get());

    // Moving the clone leaves the original where it was.
    spClone->GetObjectByName("Bip01")->SetTranslate(5.0f, 0.0f, 0.0f);
    spClone->Update(0.0f);
    spOriginal->Update(0.0f);
    EXPECT_EQ(spOriginal->GetObjectByName("Bip01")->GetWorldTranslate().x, 0.0f);
    // Drops the original while the clone lives on, so the clone may not depend on nodes of the
    // original.
    spOriginal = nullptr;
    EXPECT_EQ(spClone->GetObjectByName("Bip01")->GetWorldTranslate().x, 5.0f);
}

// The character is appended to every name checked here, that of the root and that of its child:
// "Box" becomes "Box$" and "BoxMesh" becomes "BoxMesh$".
TEST(NiCloningProcess, UniqueCopyAppendsTheCharacter)
{
    NiNodePtr spOriginal = ModelGen::MakeBox("Box", 1.0f);
    NiCloningProcess kProcess(NiCloningProcess::COPY_UNIQUE, '$');
    NiNodePtr spClone = static_cast<NiNode*>(spOriginal->Clone(kProcess));
    EXPECT_EQ(spClone->GetNameString(), "Box$");
    EXPECT_EQ(NiDynamicCast<NiAVObject>(spClone->GetAt(0))->GetNameString(), "BoxMesh$");
    // The process remembers which clone belongs to which original until Clear empties that map.
    EXPECT_EQ(kProcess.FindClone(spOriginal), spClone.Get());
    kProcess.Clear();
    EXPECT_EQ(kProcess.GetCloneMapSize(), 0u);
}

TEST(NiCullingProcess, KeepsTheGeometryInsideTheFrustum)
{
    NiNodePtr spScene = new NiNode;
    auto place = [&](const char* pcName, const NiPoint3& kAt)
    {
        NiNodePtr spBox = ModelGen::MakeBox(pcName, 0.5f);
        spBox->SetTranslate(kAt);
        spScene->AttachChild(spBox);
        return spBox;
    };
    place("Ahead", {10.0f, 0.0f, 0.0f});
    place("Behind", {-10.0f, 0.0f, 0.0f});
    place("FarLeft", {10.0f, 0.0f, 50.0f});
    place("TooFar", {2000.0f, 0.0f, 0.0f});
    place("Edge", {10.0f, 0.0f, 5.3f}); // outside the side plane by less than its radius
    NiNodePtr spHidden = place("Hidden", {12.0f, 0.0f, 0.0f});
    spHidden->SetAppCulled(true);

    NiCameraPtr spCamera = new NiCamera;
    // At distance 1 the view reaches 0.5 to each side, so at x = 10 it reaches 5. "Edge" at 5.3 is
    // 0.3 beyond that, or about 0.27 measured square to the slanted plane. "TooFar" at 2000 lies
    // past the far distance of 1000.
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
    spScene->AttachChild(spCamera);
    spScene->Update(0.0f);

    NiCullingProcess kCuller;
    NiVisibleArray kVisible;
    kCuller.Cull(spCamera, spScene, &kVisible);
    std::vector<std::string> vstrSeen;
    for (NiGeometry* pk : kVisible.GetObjects())
        vstrSeen.push_back(pk->GetNameString());
    // The names also fix the order, which is the one in which the boxes were attached.
    EXPECT_EQ(vstrSeen, (std::vector<std::string>{"AheadMesh", "EdgeMesh"}));

    // Turning the camera around sees what was behind.
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(3.14159265f);
    spCamera->SetRotate(kTurn);
    spScene->Update(0.0f);
    // Reuses the array of the first cull. A count of 1 afterwards shows that Cull starts the list
    // anew instead of appending.
    kCuller.Cull(spCamera, spScene, &kVisible);
    ASSERT_EQ(kVisible.GetCount(), 1u);
    EXPECT_EQ(kVisible.GetAt(0)->GetNameString(), "BehindMesh");
}
