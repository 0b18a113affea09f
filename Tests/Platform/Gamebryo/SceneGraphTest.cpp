#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

TEST(NiRTTI, KindOfFollowsTheBaseChain)
{
    NiCameraPtr spCamera = new NiCamera;
    EXPECT_TRUE(NiIsKindOf<NiAVObject>(spCamera.Get()));
    EXPECT_TRUE(NiIsKindOf<NiObject>(spCamera.Get()));
    EXPECT_FALSE(NiIsKindOf<NiNode>(spCamera.Get()));
    EXPECT_TRUE(NiIsExactKindOf<NiCamera>(spCamera.Get()));
    EXPECT_EQ(NiDynamicCast<NiNode>(static_cast<NiObject*>(spCamera)), nullptr);
    EXPECT_FALSE(NiIsKindOf<NiObject>(static_cast<NiObject*>(nullptr)));
    EXPECT_STREQ(spCamera->GetRTTI()->GetName(), "NiCamera");
}

TEST(NiNode, SlotsHoldCountsAndParentsFollowMoves)
{
    const unsigned int uiBefore = NiRefObject::GetTotalObjectCount();
    {
        NiNodePtr spA = new NiNode;
        NiNodePtr spB = new NiNode;
        NiCamera* pkCamera = new NiCamera;
        spA->AttachChild(pkCamera);
        EXPECT_EQ(pkCamera->GetRefCount(), 1u);
        EXPECT_EQ(pkCamera->GetParent(), spA.Get());

        spB->SetAt(3, pkCamera); // moves it
        EXPECT_EQ(spA->GetChildCount(), 0u);
        EXPECT_EQ(spA->GetArrayCount(), 1u); // the emptied slot stays
        EXPECT_EQ(spB->GetArrayCount(), 4u);
        EXPECT_EQ(spB->GetAt(3), pkCamera);
        EXPECT_EQ(pkCamera->GetParent(), spB.Get());
        EXPECT_EQ(pkCamera->GetRefCount(), 1u);

        spA->AttachChild(spB); // reuses the empty slot 0
        EXPECT_EQ(spA->GetAt(0), spB.Get());
        NiAVObjectPtr spDetached = spB->DetachChild(pkCamera);
        EXPECT_EQ(spDetached->GetParent(), nullptr);
        EXPECT_EQ(spB->GetAt(7), nullptr);
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), uiBefore);
}
