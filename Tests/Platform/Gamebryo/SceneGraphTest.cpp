/*
 * Builds small scene graphs and checks what the engine derives from them: run-time types, child
 * slots, world transforms and bounds, extra data, properties, effects, camera projection and the
 * slot containers. World transforms, bounds, properties in force and effects in force are cached,
 * so the tests change a tree, run the matching Update call and only then read the new result, or
 * read first to show that the old one still stands. Ownership is checked through reference counts
 * and the global object count. Two tests share the tree made by MakeThreeLevels.
 */
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiTArray.h"

#include <gtest/gtest.h>

TEST(NiRTTI, KindOfFollowsTheBaseChain)
{
    NiCameraPtr spCamera = new NiCamera;
    // The kind test climbs from the object's own type through its bases. A camera therefore counts
    // as a NiAVObject and a NiObject but not as a NiNode, which is a different branch below
    // NiAVObject.
    EXPECT_TRUE(NiIsKindOf<NiAVObject>(spCamera.Get()));
    EXPECT_TRUE(NiIsKindOf<NiObject>(spCamera.Get()));
    EXPECT_FALSE(NiIsKindOf<NiNode>(spCamera.Get()));
    EXPECT_TRUE(NiIsExactKindOf<NiCamera>(spCamera.Get()));
    // A cast to a type outside the chain gives null instead of a wrongly typed pointer, and a null
    // object in the next check is of no kind at all, not even NiObject.
    EXPECT_EQ(NiDynamicCast<NiNode>(static_cast<NiObject*>(spCamera)), nullptr);
    EXPECT_FALSE(NiIsKindOf<NiObject>(static_cast<NiObject*>(nullptr)));
    EXPECT_STREQ(spCamera->GetRTTI()->GetName(), "NiCamera");
}

TEST(NiNode, SlotsHoldCountsAndParentsFollowMoves)
{
    // The count covers the whole process, so it is compared with a value taken beforehand and not
    // with zero.
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    {
        NiNodePtr spA = new NiNode;
        NiNodePtr spB = new NiNode;
        // The camera is kept as a raw pointer, so the count of 1 checked below is the parent's
        // slot alone.
        NiCamera* pkCamera = new NiCamera;
        spA->AttachChild(pkCamera);
        EXPECT_EQ(pkCamera->GetRefCount(), 1u);
        EXPECT_EQ(pkCamera->GetParent(), spA.Get());

        // Index 3 on an empty node grows its array to four slots, of which 0 to 2 stay empty. The
        // old parent's slot was the camera's only reference, so the move must hold the camera
        // while it changes parents, or pkCamera would point at a destroyed object.
        spB->SetAt(3, pkCamera); // moves it
        EXPECT_EQ(spA->GetChildCount(), 0u);
        EXPECT_EQ(spA->GetArrayCount(), 1u); // the emptied slot stays
        EXPECT_EQ(spB->GetArrayCount(), 4u);
        EXPECT_EQ(spB->GetAt(3), pkCamera);
        EXPECT_EQ(pkCamera->GetParent(), spB.Get());
        EXPECT_EQ(pkCamera->GetRefCount(), 1u);

        spA->AttachChild(spB); // reuses the empty slot 0
        EXPECT_EQ(spA->GetAt(0), spB.Get());
        // The returned smart pointer takes over the last reference. Dropping the result here would
        // destroy the camera before its parent is read.
        NiAVObjectPtr spDetached = spB->DetachChild(pkCamera);
        EXPECT_EQ(spDetached->GetParent(), nullptr);
        // Index 7 is past the four slots and reads as an empty one.
        EXPECT_EQ(spB->GetAt(7), nullptr);
    }
    // spB was still a child of spA when the block ended. A parent pointer that counted as a
    // reference would form a cycle and leave both nodes alive here.
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore);
}

TEST(NiAVObject, WorldTransformsAndBoundsThroughThreeLevels)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spMiddle = new NiNode;
    NiTriShapeDataPtr spData = new NiTriShapeData;
    // Only the vertices are given; SetData accepts the other three arrays empty.
    ASSERT_TRUE(spData->SetData({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {}, {}, {}));
    NiTriShapePtr spLeaf = new NiTriShape(spData);
    spRoot->AttachChild(spMiddle);
    spMiddle->AttachChild(spLeaf);

    spRoot->SetTranslate(10.0f, 0.0f, 0.0f);
    spRoot->SetScale(2.0f);
    NiMatrix3 kQuarter;
    kQuarter.MakeZRotation(1.57079633f);
    spMiddle->SetRotate(kQuarter);
    spMiddle->SetTranslate(1.0f, 0.0f, 0.0f);
    spLeaf->SetTranslate(0.0f, 1.0f, 0.0f);
    // One call on the root reaches all three levels. The setters above change only local values,
    // so the world values read below come from this call.
    spRoot->Update(0.0f);

    // Leaf origin: the middle turns (0,1,0) to (-1,0,0), cancelling its own (1,0,0) offset.
    const NiPoint3& kLeaf = spLeaf->GetWorldTranslate();
    // The root scales the cancelled offset by 2, which leaves zero, and adds its own translation,
    // so x is 10.
    EXPECT_NEAR(kLeaf.x, 10.0f, 1e-4f);
    EXPECT_NEAR(kLeaf.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(spLeaf->GetWorldScale(), 2.0f);
    // The model bound (radius ~1.0) is scaled and moved with the leaf, and
    // the nodes' bounds hold it.
    const NiBound& kBound = spLeaf->GetWorldBound();
    EXPECT_NEAR(kBound.GetRadius(), 2.0f * spData->GetBound().GetRadius(), 1e-5f);
    // A node with a single bounded child takes over that child's bound unchanged, which is why
    // exact equality can be asked for at both levels.
    EXPECT_EQ(spMiddle->GetWorldBound(), kBound);
    EXPECT_EQ(spRoot->GetWorldBound(), kBound);

    // Updating only the leaf still moves the ancestors' bounds.
    spLeaf->SetTranslate(0.0f, 5.0f, 0.0f);
    // The leaf's update uses the world transforms its ancestors already have and then passes the
    // new bound upwards. Its origin is now (0,5,0) turned to (-5,0,0), plus (1,0,0), times 2, plus
    // 10, which is x = 2.
    spLeaf->Update(0.0f);
    EXPECT_EQ(spRoot->GetWorldBound().GetCenter(), spLeaf->GetWorldBound().GetCenter());
}

TEST(NiObjectNET, ExtraDataByNameAddAndRemove)
{
    NiNodePtr spNode = new NiNode;
    EXPECT_TRUE(spNode->AddExtraData("UserPropBuffer", new NiStringExtraData("<A>1</A>")));
    EXPECT_TRUE(spNode->AddExtraData("g_vColorR", new NiFloatsExtraData({1.0f, 0.0f, 0.0f, 1.0f})));
    // A name can be held once: the second add is refused and the first value stays, as the read of
    // "<A>1</A>" below shows.
    EXPECT_FALSE(spNode->AddExtraData("UserPropBuffer", new NiStringExtraData("again")));
    EXPECT_FALSE(spNode->AddExtraData(nullptr));
    auto* pkString = NiDynamicCast<NiStringExtraData>(spNode->GetExtraData("UserPropBuffer"));
    ASSERT_NE(pkString, nullptr);
    EXPECT_EQ(pkString->GetValue(), "<A>1</A>");
    // Names are compared with their case.
    EXPECT_EQ(spNode->GetExtraData("userpropbuffer"), nullptr);
    EXPECT_TRUE(spNode->RemoveExtraData("UserPropBuffer"));
    EXPECT_FALSE(spNode->RemoveExtraData("UserPropBuffer"));
    // Only "g_vColorR" is left, since neither the refused adds nor the failed second removal
    // changed the list.
    EXPECT_EQ(spNode->GetExtraDataSize(), 1u);
}

TEST(NiAVObject, OnePropertyPerType)
{
    NiNodePtr spNode = new NiNode;
    NiZBufferPropertyPtr spFirst = new NiZBufferProperty;
    NiZBufferPropertyPtr spSecond = new NiZBufferProperty;
    // Attaching a property replaces one of the same type, so three attachments leave two entries
    // and spSecond is the z-buffer property found. Removal is by type and hands back what was
    // removed.
    spNode->AttachProperty(spFirst);
    spNode->AttachProperty(new NiAlphaProperty);
    spNode->AttachProperty(spSecond);
    EXPECT_EQ(spNode->GetProperties().size(), 2u);
    EXPECT_EQ(spNode->GetProperty(NiProperty::ZBUFFER), spSecond.Get());
    EXPECT_EQ(spNode->RemoveProperty(NiProperty::ZBUFFER), spSecond);
    EXPECT_EQ(spNode->GetProperty(NiProperty::ZBUFFER), nullptr);
}

// root -> (middle -> shape, sibling)
struct SThreeLevels
{
    // The callers unpack this struct by structured binding, which goes by member order. The first
    // three members have the same type, so reordering them would compile and silently swap the
    // nodes in the tests.
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spMiddle = new NiNode;
    NiNodePtr spSibling = new NiNode;
    NiAVObjectPtr spShape = new NiTriShape(new NiTriShapeData);
};
// The smart pointers in the returned struct keep all four objects alive, so a test can still use
// an object after detaching it from the tree.
SThreeLevels MakeThreeLevels()
{
    SThreeLevels kTree;
    kTree.spRoot->AttachChild(kTree.spMiddle);
    kTree.spRoot->AttachChild(kTree.spSibling);
    kTree.spMiddle->AttachChild(kTree.spShape);
    return kTree;
}

// root (material A, alpha) -> middle (material B) -> shape (z-buffer), and a
// sibling of the middle node: each object has in force the nearest property of
// each type, and what is in force changes only when it is recomputed.
TEST(NiAVObject, PropertiesInForceAreTheNearestAboveUntilRecomputed)
{
    auto [spRoot, spMiddle, spSibling, spShape] = MakeThreeLevels();
    NiMaterialPropertyPtr spA = new NiMaterialProperty;
    NiMaterialPropertyPtr spB = new NiMaterialProperty;
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    NiZBufferPropertyPtr spZ = new NiZBufferProperty;
    spRoot->AttachProperty(spA);
    spRoot->AttachProperty(spAlpha);
    spMiddle->AttachProperty(spB);
    spShape->AttachProperty(spZ);
    // Attaching alone puts nothing in force; the shape's state is empty until the first
    // recomputation.
    EXPECT_EQ(spShape->GetPropertyState().GetProperty(NiProperty::MATERIAL), nullptr);

    spRoot->UpdateProperties();
    const NiPropertyState& kShape = spShape->GetPropertyState();
    // Both A and B lie above the shape, and B on the middle node is nearer. Alpha has no nearer
    // rival, so it comes down from the root.
    EXPECT_EQ(kShape.GetProperty(NiProperty::MATERIAL), spB.Get());
    EXPECT_EQ(kShape.GetProperty(NiProperty::ALPHA), spAlpha.Get());
    EXPECT_EQ(kShape.GetProperty(NiProperty::ZBUFFER), spZ.Get());
    EXPECT_EQ(kShape.GetProperty(NiProperty::FOG), nullptr);
    // -1 and MAX_TYPES are the values just outside the valid types on either side, and both must
    // answer null instead of indexing past the state.
    EXPECT_EQ(kShape.GetProperty(-1), nullptr);
    EXPECT_EQ(kShape.GetProperty(NiProperty::MAX_TYPES), nullptr);
    // The sibling is not below the middle node, so it gets A from the root. The shape's z-buffer
    // property reaches neither up nor sideways.
    EXPECT_EQ(spSibling->GetPropertyState().GetProperty(NiProperty::MATERIAL), spA.Get());
    EXPECT_EQ(spSibling->GetPropertyState().GetProperty(NiProperty::ZBUFFER), nullptr);

    // Detached, B stays in force until the subtree is recomputed; recomputing
    // only the middle node still takes the root's properties into account.
    spMiddle->RemoveProperty(NiProperty::MATERIAL);
    EXPECT_EQ(spShape->GetPropertyState().GetProperty(NiProperty::MATERIAL), spB.Get());
    spMiddle->UpdateProperties();
    EXPECT_EQ(spShape->GetPropertyState().GetProperty(NiProperty::MATERIAL), spA.Get());
    EXPECT_EQ(spShape->GetPropertyState().GetProperty(NiProperty::ALPHA), spAlpha.Get());
}

// Lights act on the subtrees of the nodes they affect, while switched on, as
// of the last recomputation; one light reaching a node twice counts once.
TEST(NiAVObject, EffectsInForceAreTheSwitchedOnLightsAbove)
{
    auto [spRoot, spMiddle, spSibling, spShape] = MakeThreeLevels();
    NiAmbientLightPtr spAmbient = new NiAmbientLight;
    NiDirectionalLightPtr spSun = new NiDirectionalLight;
    spAmbient->AttachAffectedNode(spRoot);
    spSun->AttachAffectedNode(spMiddle);
    // The sun now reaches the shape along two paths, through the middle node and through the root,
    // but is expected once in the lists below.
    spSun->AttachAffectedNode(spRoot);

    spRoot->UpdateEffects();
    using Effects = std::vector<NiDynamicEffectPtr>;
    // The order matters in this comparison: the root's lights come first, in the order they were
    // attached to it.
    EXPECT_EQ(spShape->GetEffectState(), (Effects{spAmbient.Get(), spSun.Get()}));
    EXPECT_EQ(spMiddle->GetEffectState(), (Effects{spAmbient.Get(), spSun.Get()}));
    // The sibling loses the sun with this link, while the middle node and the shape keep it
    // through the link of their own.
    spSun->DetachAffectedNode(spRoot);
    spRoot->UpdateEffects();
    EXPECT_EQ(spSibling->GetEffectState(), (Effects{spAmbient.Get()}));
    EXPECT_EQ(spShape->GetEffectState(), (Effects{spAmbient.Get(), spSun.Get()}));

    spSun->SetSwitch(false);
    // Switching a light off leaves the lists as they were until the next recomputation. That one
    // starts at the middle node and still finds the ambient light on the root above.
    EXPECT_EQ(spShape->GetEffectState().size(), 2u);
    spMiddle->UpdateEffects();
    EXPECT_EQ(spShape->GetEffectState(), (Effects{spAmbient.Get()}));
    spAmbient->DetachAllAffectedNodes();
    // The sun is still attached to the middle node but switched off, and the ambient light has no
    // nodes left, so nothing is in force.
    spShape->UpdateEffects();
    EXPECT_TRUE(spShape->GetEffectState().empty());

    // A light placed under the node it lights holds nothing in force (the
    // leak check of the sanitizer build sees a light that holds itself).
    spMiddle->AttachChild(spSun);
    spSun->SetSwitch(true);
    spRoot->UpdateEffects();
    EXPECT_TRUE(spSun->GetEffectState().empty());
    EXPECT_EQ(spShape->GetEffectState(), (Effects{spSun.Get()}));
}

TEST(NiCamera, NearPlaneIsClampedByTheFarRatioAndTheMinimum)
{
    // Both limits are static and shared by all cameras, so the test sets them itself and they stay
    // set after it.
    NiCamera::SetMinNearPlaneDist(0.01f);
    NiCamera::SetMaxFarNearRatio(16384.0f);
    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.001f, 1000.0f));
    // The near distance may not fall below far / ratio: 1000 / 16384 is about 0.061, which is
    // above both the requested 0.001 and the minimum 0.01.
    EXPECT_NEAR(spCamera->GetViewFrustum().m_fNear, 1000.0f / 16384.0f, 1e-6f);
    spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.001f, 10.0f));
    // Here 10 / 16384 is about 0.0006, so the minimum of 0.01 is the larger limit and wins.
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fNear, 0.01f);
    spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 5.0f, 10.0f));
    // A requested distance above both limits is kept as it is.
    EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fNear, 5.0f);
}

// A window pixel's ray and back: the point the ray reaches is drawn at that
// pixel, for a perspective and an orthographic camera in a part viewport;
// a point behind the perspective camera has no pixel.
TEST(NiCamera, AWorldPointIsDrawnAtThePixelWhoseRayReachesIt)
{
    for (const bool bOrtho : {false, true})
    {
        NiCameraPtr spCamera = new NiCamera;
        // The frustum is off centre on both axes, so a mixed-up side or sign would show up as a
        // shifted pixel.
        spCamera->SetViewFrustum(NiFrustum(-0.8f, 0.6f, 0.5f, -0.4f, 0.5f, 500.0f, bOrtho));
        NiRect kPort;
        // On a window 1024 wide this port spans x from about 102 to 922. The pixels at x = 100 and
        // x = 1000 below lie outside it, and the conversion must work for them too.
        kPort.m_left = 0.1f;
        kPort.m_right = 0.9f;
        kPort.m_top = 0.95f;
        kPort.m_bottom = 0.15f;
        spCamera->SetViewPort(kPort);
        spCamera->SetTranslate(NiPoint3(4.0f, -8.0f, 15.0f));
        spCamera->SetRotate(NiQuaternion(0.6f, NiPoint3(0.3f, 0.4f, 0.866f)));
        // The conversions work from the camera's world transform, which holds the position and
        // rotation above only after this update.
        spCamera->Update(0.0f);
        for (const auto& kPixel : {std::pair<long, long>{512, 384}, {100, 700}, {1000, 90}})
        {
            NiPoint3 kOrigin;
            NiPoint3 kDirection;
            ASSERT_TRUE(spCamera->WindowPointToRay(kPixel.first, kPixel.second, kOrigin, kDirection, 1024, 768));
            float fX = -1.0f;
            float fY = -1.0f;
            // The distance of 12 is arbitrary, since points along one ray share a pixel. The start
            // values of -1 match no tested pixel, so a call that wrote nothing would fail.
            ASSERT_TRUE(spCamera->WorldPointToWindow(kOrigin + kDirection * 12.0f, fX, fY, 1024, 768));
            EXPECT_NEAR(fX, static_cast<float>(kPixel.first), 0.01f) << bOrtho;
            EXPECT_NEAR(fY, static_cast<float>(kPixel.second), 0.01f) << bOrtho;
        }
        float fX = 0.0f;
        float fY = 0.0f;
        // A window without width has no pixels to answer with, so the call is refused.
        EXPECT_FALSE(spCamera->WorldPointToWindow(NiPoint3(1.0f, 1.0f, 1.0f), fX, fY, 0, 768));
        // The point lies one step behind the camera. The perspective camera refuses it; the
        // orthographic one does not divide by depth and still finds a pixel, so the expected
        // answer equals bOrtho.
        EXPECT_EQ(spCamera->WorldPointToWindow(spCamera->GetWorldTranslate() - spCamera->GetWorldDirection(), fX, fY,
                                               1024, 768),
                  bOrtho);
    }
}

TEST(NiDynamicEffect, NodesHoldTheirLightsAndLightsForgetNodesThatGo)
{
    NiNodePtr spNode = new NiNode;
    {
        NiDirectionalLightPtr spLight = new NiDirectionalLight;
        spLight->AttachAffectedNode(spNode);
        EXPECT_EQ(spNode->GetEffectList().size(), 1u);
        // The link already exists in both directions, so attaching it again from the node's side
        // must not add a second entry.
        spNode->AttachEffect(spLight);
        EXPECT_EQ(spLight->GetAffectedNodeList().size(), 1u);
    }
    // The node's list holds the light.
    ASSERT_EQ(spNode->GetEffectList().size(), 1u);
    NiDynamicEffect* pkHeld = spNode->GetEffectList()[0];
    EXPECT_EQ(pkHeld->GetRefCount(), 1u);
    // Counted while the light is alive; the node's list holds its last reference, so detaching
    // destroys it and the count drops by one. pkHeld must not be used after that.
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    spNode->DetachEffect(pkHeld);
    EXPECT_TRUE(spNode->GetEffectList().empty());
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore - 1);
    NiAmbientLightPtr spAmbient = new NiAmbientLight;
    {
        NiNodePtr spOther = new NiNode;
        spAmbient->AttachAffectedNode(spOther);
    }
    // A light does not keep its nodes alive. The dying node takes itself off the light's list,
    // which would otherwise hold a dangling pointer.
    EXPECT_TRUE(spAmbient->GetAffectedNodeList().empty());
}

TEST(NiTArray, SlotsFillFirstEmptyAndCompact)
{
    NiTArray<int> kArray(4, 2);
    EXPECT_EQ(kArray.Add(5), 0u);
    EXPECT_EQ(kArray.Add(6), 1u);
    // Index 4 is past the initial four slots and leaves 2 and 3 empty. The size is the last used
    // index plus one (5), while the effective size counts filled slots (3).
    kArray.SetAt(4, 7);
    EXPECT_EQ(kArray.GetSize(), 5u);
    EXPECT_EQ(kArray.GetEffectiveSize(), 3u);
    EXPECT_EQ(kArray.AddFirstEmpty(8), 2u);
    // Removal by value answers the slot index, or -1 if the value is absent, and leaves a hole
    // that reads as 0. An index past the end reads as 0 too.
    EXPECT_EQ(kArray.Remove(6), 1);
    EXPECT_EQ(kArray.Remove(42), -1);
    EXPECT_EQ(kArray.GetAt(1), 0);
    EXPECT_EQ(kArray.GetAt(99), 0);
    EXPECT_EQ(kArray.RemoveAt(4), 7);
    kArray.Compact();
    // 5 and 8 remain in slots 0 and 2. Compacting cuts the empty tail but does not close the hole
    // at slot 1, so the size is 3 and not 2.
    EXPECT_EQ(kArray.GetSize(), 3u);

    NiTMap<unsigned int, int> kMap;
    kMap.SetAt(3, 30);
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt(3, iValue));
    EXPECT_EQ(iValue, 30);
    // The result tells whether the key exists; the value comes back through the reference.
    EXPECT_FALSE(kMap.GetAt(4, iValue));
    EXPECT_TRUE(kMap.RemoveAt(3));
    EXPECT_TRUE(kMap.IsEmpty());
}
