/*
 * Checks that skinned vertices follow their bones, first on a hand-made skin of three vertices and
 * then on a generated character. The path is the same in each test: bones are given local
 * transforms, the skeleton's root is updated to bring their world transforms up to date, and
 * Deform writes the blended positions into a vector. The small fixture keeps its expected results
 * easy to work out by hand. Deform must also refuse bones and weights that do not fit the data.
 */
#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Compares each component with a small tolerance, because the blended results carry rounding
// errors.
void ExpectNear(const NiPoint3& a, const NiPoint3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Two bones over three vertices: the first follows bone 0, the second is
// shared half and half, the third no bone weighs.
struct CSkin
{
    CSkin()
    {
        spRoot = new NiNode;
        for (NiNodePtr* pspBone : {&spUp, &spDown})
        {
            *pspBone = new NiNode;
            spRoot->AttachChild(*pspBone);
        }
        spData = new NiTriShapeData;
        spData->SetData({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, {});
        spSkinData = new NiSkinData;
        spSkinData->GetBoneData().resize(2);
        // With identity transforms the vertices count as already being in each bone's space, so a
        // bone's world transform acts on them directly.
        for (auto& kBone : spSkinData->GetBoneData())
            kBone.m_kSkinToBone.MakeIdentity();
        // Each entry is a vertex index and a weight. Vertex 1 appears under both bones with 0.5,
        // and vertex 2 appears under neither.
        spSkinData->GetBoneData()[0].m_vVertData = {{0, 1.0f}, {1, 0.5f}};
        spSkinData->GetBoneData()[1].m_vVertData = {{1, 0.5f}};
        spSkin = new NiSkinInstance;
        spSkin->SetSkinData(spSkinData);
        // The bones pair up by index with the bone data above, so their order decides who moves
        // which vertices.
        spSkin->SetBones({spUp, spDown});
    }
    NiNodePtr spRoot;
    NiNodePtr spUp;
    NiNodePtr spDown;
    NiTriShapeDataPtr spData;
    NiSkinDataPtr spSkinData;
    NiPointer<NiSkinInstance> spSkin;
};
} // namespace

TEST(Skinning, VerticesFollowTheirBonesByWeight)
{
    CSkin kSkin;
    kSkin.spUp->SetTranslate(NiPoint3(0, 0, 4));
    kSkin.spDown->SetTranslate(NiPoint3(0, 0, -2));
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(3.14159265f / 2.0f);
    kSkin.spUp->SetRotate(kTurn);
    // Deform is given the bones' new pose by this call; the setters above changed only their local
    // transforms.
    kSkin.spRoot->Update(0.0f);
    std::vector<NiPoint3> kPositions;
    std::vector<NiPoint3> kNormals;
    ASSERT_TRUE(kSkin.spSkin->Deform(*kSkin.spData, kPositions, &kNormals));
    ASSERT_EQ(kPositions.size(), 3u);
    // The quarter turn takes (1,0,0) to (0,1,0), and the bone's offset lifts it to (0,1,4).
    ExpectNear(kPositions[0], kTurn * NiPoint3(1, 0, 0) + NiPoint3(0, 0, 4));
    // Half of (-1,0,4) from the first bone and half of (0,1,-2) from the second give (-0.5,0.5,1).
    ExpectNear(kPositions[1], (kTurn * NiPoint3(0, 1, 0) + NiPoint3(0, 0, 4)) * 0.5f + NiPoint3(0, 1, -2) * 0.5f);
    // A vertex without weights keeps its stored place instead of collapsing to the origin.
    ExpectNear(kPositions[2], NiPoint3(0, 0, 1));
    // Normals take the bone's rotation but not its translation.
    ExpectNear(kNormals[0], kTurn * NiPoint3(1, 0, 0));
    // The halves blend to (0.5,0.5,0), about 0.71 long, so Deform must bring the normal back to
    // unit length.
    EXPECT_NEAR(kNormals[1].Length(), 1.0f, 1e-5f);
}

TEST(Skinning, MissingBonesAndWeightsOutsideTheDataAreRefused)
{
    CSkin kSkin;
    kSkin.spRoot->Update(0.0f);
    std::vector<NiPoint3> kPositions;
    // The data has three vertices, so index 7 would write past the output.
    kSkin.spSkinData->GetBoneData()[1].m_vVertData.push_back({7, 1.0f});
    EXPECT_FALSE(kSkin.spSkin->Deform(*kSkin.spData, kPositions));
    // The bad weight is taken out again so that the next refusal can only come from the missing
    // bone.
    kSkin.spSkinData->GetBoneData()[1].m_vVertData.pop_back();
    kSkin.spSkin->SetBones({kSkin.spUp, nullptr});
    EXPECT_FALSE(kSkin.spSkin->Deform(*kSkin.spData, kPositions));
    // One bone now stands against two entries of bone data.
    kSkin.spSkin->SetBones({kSkin.spUp});
    EXPECT_FALSE(kSkin.spSkin->Deform(*kSkin.spData, kPositions));
}

// The benchmarks' character: its skin is bound in the pose the skeleton
// stands in, every vertex weighs 1 in all, and it bends with its bones.
TEST(Skinning, DetailedCharacterRestsOnItsSkeletonAndBendsWithIt)
{
    NiNodePtr spRoot = ModelGen::MakeDetailedCharacter("Hero", "Sword.nif");
    spRoot->Update(0.0f);
    auto* pkBody = NiDynamicCast<NiTriShape>(spRoot->GetObjectByName("HeroBody"));
    ASSERT_NE(pkBody, nullptr);
    const NiGeometryData& kData = *pkBody->GetModelData();
    EXPECT_GE(kData.GetVertexCount(), 1500u);
    NiSkinInstance* pkSkin = pkBody->GetSkinInstance();
    ASSERT_NE(pkSkin, nullptr);
    EXPECT_EQ(pkSkin->GetBoneCount(), 22u);
    for (const char* pcBone : {"Bip01", "Bip01 Spine", "Bip01 Head", "Bip01 R Hand"})
        EXPECT_NE(NiDynamicCast<NiNode>(spRoot->GetObjectByName(pcBone)), nullptr) << pcBone;
    auto* pkWeapon =
        NiDynamicCast<NiStringExtraData>(spRoot->GetObjectByName("Bip01 R Hand")->GetExtraData("UserPropBuffer"));
    ASSERT_NE(pkWeapon, nullptr);
    EXPECT_NE(pkWeapon->GetValue().find("<Include_Nif>Sword.nif</Include_Nif>"), std::string::npos);

    // Weights are stored by bone, so they are summed into one total for each vertex before being
    // compared with 1.
    std::vector<float> vfWeights(kData.GetVertexCount(), 0.0f);
    for (const NiSkinData::CBoneData& kBone : pkSkin->GetSkinData()->GetBoneData())
        for (const NiSkinData::CBoneVertData& kWeight : kBone.m_vVertData)
            vfWeights[kWeight.m_usVert] += kWeight.m_fWeight;
    for (float fWeight : vfWeights)
        ASSERT_NEAR(fWeight, 1.0f, 1e-6f);

    std::vector<NiPoint3> kRest;
    // In the binding pose each bone's skin-to-bone transform cancels its world transform, so the
    // deformed vertices must fall on the stored ones.
    ASSERT_TRUE(pkSkin->Deform(kData, kRest));
    for (unsigned int i = 0; i < kData.GetVertexCount(); ++i)
        ExpectNear(kRest[i], kData.GetVertices()[i]);

    // Turning the spine moves the head and leaves the legs.
    NiMatrix3 kTurn;
    kTurn.MakeYRotation(0.3f);
    spRoot->GetObjectByName("Bip01 Spine")->SetRotate(kTurn);
    spRoot->Update(0.0f);
    std::vector<NiPoint3> kBent;
    ASSERT_TRUE(pkSkin->Deform(kData, kBent));
    // The counters make sure both height bands hold vertices; with an empty band the loop would
    // check nothing and still pass.
    unsigned int uiLegs = 0, uiHead = 0;
    for (unsigned int i = 0; i < kData.GetVertexCount(); ++i)
    {
        // Bands are chosen by the stored height, not the bent one. Vertices between 0.9 and 1.8
        // are left unchecked.
        const float fZ = kData.GetVertices()[i].z;
        if (fZ < 0.9f)
        {
            ExpectNear(kBent[i], kRest[i]);
            ++uiLegs;
        }
        else if (fZ > 1.8f)
        {
            EXPECT_GT((kBent[i] - kRest[i]).Length(), 0.1f);
            ++uiHead;
        }
    }
    EXPECT_GT(uiLegs, 100u);
    EXPECT_GT(uiHead, 50u);
}
