/*
 * Checks the generated FX models by building them in memory and walking the resulting scene graph.
 * A model is a root node with a mesh named after it plus "Mesh", and the tests look at where extra
 * texts are attached, which blending and depth properties the mesh carries, and how far its
 * vertices reach. The last test drives the same generator through its text description and checks
 * which lines are refused.
 */
#include "ModelBuilder.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"

#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Reads a named text from a node or shape. A null object, a missing entry and an entry that is not
// a string all give "(none)", so a test can compare the result without checking pointers first.
std::string ExtraText(NiAVObject* pkObject, const char* szName)
{
    const auto* pkText = pkObject ? NiDynamicCast<NiStringExtraData>(pkObject->GetExtraData(szName)) : nullptr;
    return pkText ? pkText->GetValue() : std::string("(none)");
}

// The beam's settings sit on its shape, a trail's on the node above what it follows.
TEST(FxModels, LinkTextsGoOnTheShapeAndTrailTextsOnTheRoot)
{
    NiNodePtr spBeam = ModelGen::MakeFxModel("Beam", ModelGen::EFxKind::Beam, 0.1f, 0.5f, "Beam.tga", "link",
                                             "<Link><ratio>0</ratio></Link>");
    // The text is looked for in both places, since the point is that it sits on one object and is
    // absent from the other.
    EXPECT_EQ(ExtraText(spBeam->GetObjectByName("BeamMesh"), "link"), "<Link><ratio>0</ratio></Link>");
    EXPECT_EQ(ExtraText(spBeam, "link"), "(none)");

    NiNodePtr spBolt = ModelGen::MakeFxModel("Bolt", ModelGen::EFxKind::Projectile, 0.1f, 0.5f, "Bolt.tga", "trail",
                                             "<Trail><steps>12</steps></Trail>");
    EXPECT_EQ(ExtraText(spBolt, "trail"), "<Trail><steps>12</steps></Trail>");
    EXPECT_EQ(ExtraText(spBolt->GetObjectByName("BoltMesh"), "trail"), "(none)");

    // An empty text name must add no entry at all, neither on the root nor on the mesh.
    NiNodePtr spPlain = ModelGen::MakeFxModel("Plain", ModelGen::EFxKind::Zone, 0.1f, 0.0f, "Plain.tga", "", "");
    EXPECT_EQ(ExtraText(spPlain, "trail"), "(none)");
    EXPECT_EQ(ExtraText(spPlain->GetObjectByName("PlainMesh"), "link"), "(none)");
}

// Each kind draws with the effects' material; the bursts add themselves to
// the scene, the others mix by their alpha; a zone lies on the ground, at
// its radius, and a ball is as wide as its size.
TEST(FxModels, EachKindHasItsShapeSizeAndBlending)
{
    // One row per kind: the expected destination blend, then the lowest and highest vertex and the
    // largest distance from the vertical axis.
    struct CCase
    {
        ModelGen::EFxKind m_eKind;
        NiAlphaProperty::AlphaFunction m_eDest;
        float m_fMinZ, m_fMaxZ, m_fRadius;
    };
    // The models are built with size 0.2 and height 0.5. A ball is centred on the height, so it
    // spans 0.5 - 0.2 = 0.3 to 0.5 + 0.2 = 0.7. The zone is flat, so its lowest and highest values
    // are equal, and the aura runs from the ground up to 1.0.
    const CCase akCases[] = {
        {ModelGen::EFxKind::Projectile, NiAlphaProperty::ALPHA_INVSRCALPHA, 0.3f, 0.7f, 0.2f},
        {ModelGen::EFxKind::Burst, NiAlphaProperty::ALPHA_ONE, 0.3f, 0.7f, 0.2f},
        {ModelGen::EFxKind::Zone, NiAlphaProperty::ALPHA_INVSRCALPHA, 0.53f, 0.53f, 0.2f},
        {ModelGen::EFxKind::Aura, NiAlphaProperty::ALPHA_INVSRCALPHA, 0.0f, 1.0f, 0.2f},
    };
    for (const CCase& kCase : akCases)
    {
        NiNodePtr spModel = ModelGen::MakeFxModel("Fx", kCase.m_eKind, 0.2f, 0.5f, "Fx.tga", "", "");
        auto* pkShape = NiDynamicCast<NiTriShape>(spModel->GetObjectByName("FxMesh"));
        ASSERT_NE(pkShape, nullptr);
        EXPECT_EQ(pkShape->GetShaderName(), "FxMaterial");
        const auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkShape->GetProperty(NiProperty::ALPHA));
        ASSERT_NE(pkAlpha, nullptr);
        EXPECT_TRUE(pkAlpha->GetAlphaBlending());
        EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
        EXPECT_EQ(pkAlpha->GetDestBlendMode(), kCase.m_eDest);
        // Only the zones, all at one height, keep out of the depth buffer.
        const auto* pkDepth = NiDynamicCast<NiZBufferProperty>(pkShape->GetProperty(NiProperty::ZBUFFER));
        // A shape without a depth property counts as writing depth, so this equality also fails if
        // another kind stops writing or if a zone starts to.
        EXPECT_EQ(pkDepth != nullptr && !pkDepth->GetZBufferWrite(), kCase.m_eKind == ModelGen::EFxKind::Zone);
        EXPECT_TRUE(pkDepth == nullptr || pkDepth->GetZBufferTest());
        // The limits start far outside the model so that the first vertex replaces them. If the
        // mesh had no vertices they would stay there and fail the comparisons below.
        float fMinZ = 1e9f, fMaxZ = -1e9f, fRadius = 0.0f;
        const auto* pkData = NiDynamicCast<NiTriShapeData>(pkShape->GetModelData());
        ASSERT_NE(pkData, nullptr);
        for (const NiPoint3& kPoint : pkData->GetVertices())
        {
            fMinZ = std::min(fMinZ, kPoint.z);
            fMaxZ = std::max(fMaxZ, kPoint.z);
            // Distance from the Z axis in the ground plane; the height of the point plays no part.
            fRadius = std::max(fRadius, std::sqrt(kPoint.x * kPoint.x + kPoint.y * kPoint.y));
        }
        EXPECT_NEAR(fMinZ, kCase.m_fMinZ, 1e-4f);
        EXPECT_NEAR(fMaxZ, kCase.m_fMaxZ, 1e-4f);
        EXPECT_NEAR(fRadius, kCase.m_fRadius, 1e-4f);
    }
}

// A description line of an unknown kind or without size is refused.
TEST(FxModels, TheDescriptionRefusesAnFxLineOfNoKnownKind)
{
    const std::string strOut = testing::TempDir() + "FxDescription/";
    std::string strError;
    // The kind "cloud" is unknown. The error must name the line, because a description can hold
    // many of them.
    EXPECT_FALSE(ModelGen::RunDescription("fx FX/A.nif cloud 0.2 0.5 A.tga\n", strOut, strError));
    EXPECT_NE(strError.find("line 1"), std::string::npos);
    EXPECT_FALSE(ModelGen::RunDescription("fx FX/A.nif zone 0 0.5 A.tga\n", strOut, strError));
    // The same zone line with a size of 1 passes even though its height is 0: only the size has to
    // be more than zero.
    EXPECT_TRUE(ModelGen::RunDescription("fx FX/A.nif zone 1 0 A.tga\n", strOut, strError)) << strError;
}
} // namespace
