#include "ModelBuilder.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

namespace
{
std::string ExtraText(NiAVObject* pkObject, const char* szName)
{
    const auto* pkText = pkObject ? NiDynamicCast<NiStringExtraData>(pkObject->GetExtraData(szName)) : nullptr;
    return pkText ? pkText->GetValue() : std::string("(none)");
}

// The beam's settings sit on its shape, a trail's on the node above what it follows.
TEST(FxModels, LinkTextsGoOnTheShapeAndTrailTextsOnTheRoot)
{
    NiNodePtr spBeam = ModelGen::MakeFxModel("Beam", 0.1f, 0.5f, "Beam.tga", "link", "<Link><ratio>0</ratio></Link>");
    EXPECT_EQ(ExtraText(spBeam->GetObjectByName("BeamMesh"), "link"), "<Link><ratio>0</ratio></Link>");
    EXPECT_EQ(ExtraText(spBeam, "link"), "(none)");

    NiNodePtr spBolt =
        ModelGen::MakeFxModel("Bolt", 0.1f, 0.5f, "Bolt.tga", "trail", "<Trail><steps>12</steps></Trail>");
    EXPECT_EQ(ExtraText(spBolt, "trail"), "<Trail><steps>12</steps></Trail>");
    EXPECT_EQ(ExtraText(spBolt->GetObjectByName("BoltMesh"), "trail"), "(none)");

    NiNodePtr spPlain = ModelGen::MakeFxModel("Plain", 0.1f, 0.0f, "Plain.tga", "", "");
    EXPECT_EQ(ExtraText(spPlain, "trail"), "(none)");
    EXPECT_EQ(ExtraText(spPlain->GetObjectByName("PlainMesh"), "link"), "(none)");
}
} // namespace
