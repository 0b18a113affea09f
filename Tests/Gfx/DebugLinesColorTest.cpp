/*
 * Exercises three groups of graphics helpers: the batching of debug lines into shared vertex
 * buffers, the storing of colours as named extra data on geometry, and the preparation of scene
 * trees before they are drawn. The line tests watch the capacity and use of the batches as
 * segments are added and cleared. The colour and scene tests build small trees from generated
 * boxes and floors, run one helper over them and read the result back from the nodes.
 */
#include "Gfx/ColorHelpers.h"
#include "Gfx/DebugLines.h"
#include "Gfx/SceneHelpers.h"
#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiLight.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
const NiColorA RED(1.0f, 0.0f, 0.0f, 1.0f);

// Gives -1 in all four channels when the entry is missing or is not a colour entry, a value none
// of the tests uses as a colour.
NiColorA ColorOf(NiObjectNET* pkObject, const char* pcName)
{
    auto* pkColor = NiDynamicCast<NiColorExtraData>(pkObject->GetExtraData(pcName));
    return pkColor ? pkColor->GetValue() : NiColorA(-1.0f, -1.0f, -1.0f, -1.0f);
}

NiTriShape* FirstShape(NiNode* pkRoot)
{
    // The generated boxes keep their shape as child 0; the result is null if that child is of
    // another kind.
    return NiDynamicCast<NiTriShape>(pkRoot->GetAt(0));
}

void AddCustomizer(NiAVObject* pkShape)
{
    // Shader map 3 is what marks geometry as customisable here: the box without it gets no
    // palette. The shape must already have a texturing property, since the pointer is used
    // straight away.
    auto* pkTexturing = static_cast<NiTexturingProperty*>(pkShape->GetProperty(NiProperty::TEXTURING));
    pkTexturing->SetShaderMap(3, new NiTexturingProperty::ShaderMap(NiSourceTexture::Create("c.dds"), 3,
                                                                    NiTexturingProperty::WRAP_S_WRAP_T,
                                                                    NiTexturingProperty::FILTER_BILERP, 0));
}
} // namespace

TEST(CDebugLines, BatchesGrowByDoublingAndKeepTheirSegments)
{
    Gfx::CDebugLines kLines;
    EXPECT_TRUE(kLines.GetDrawableBatches().empty());
    for (int i = 0; i < 4; ++i)
        kLines.AddLine({static_cast<float>(i), 0.0f, 0.0f}, {static_cast<float>(i), 1.0f, 0.0f}, RED);
    // Four lines take two vertices each and fill the capacity of 8 exactly, so nothing has grown
    // beyond that yet.
    ASSERT_EQ(kLines.GetBatches().size(), 1u);
    EXPECT_EQ(kLines.GetBatches()[0]->m_usCapacity, 8u);
    // The fifth line needs 10 vertices, so the capacity doubles from 8 to 16. The checks below
    // make sure that the first four segments survived the move to the larger buffer.
    kLines.AddLine({4.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 0.0f}, RED);
    const Gfx::CDebugLines::CBatch& kBatch = *kLines.GetBatches()[0];
    EXPECT_EQ(kBatch.m_usCapacity, 16u);
    EXPECT_EQ(kBatch.m_usUsed, 10u);
    NiLinesData* pkData = kBatch.m_spGeometry->GetLinesData();
    for (int i = 0; i < 5; ++i)
    {
        // Segment i owns vertices 2i and 2i + 1; segment 3, for example, starts at vertex 6.
        EXPECT_EQ(pkData->GetVertices()[2 * i], NiPoint3(static_cast<float>(i), 0.0f, 0.0f));
        // Each segment draws from its first vertex only: no line joins two segments.
        EXPECT_EQ(pkData->GetFlags()[2 * i], 1u);
        EXPECT_EQ(pkData->GetFlags()[2 * i + 1], 0u);
    }
    EXPECT_EQ(pkData->GetActiveVertexCount(), 10u);
    ASSERT_NE(kBatch.m_spGeometry->GetProperty(NiProperty::ZBUFFER), nullptr);
    EXPECT_FALSE(
        static_cast<NiZBufferProperty*>(kBatch.m_spGeometry->GetProperty(NiProperty::ZBUFFER))->GetZBufferWrite());
    EXPECT_EQ(kLines.GetDrawableBatches().size(), 1u);
}

TEST(CDebugLines, AFullBatchStartsAnotherAndClearReusesThem)
{
    Gfx::CDebugLines kLines;
    // 32766 lines make 65532 vertices in one batch. The next line opens a second batch instead of
    // taking the first to 65534.
    for (int i = 0; i < 32766; ++i)
        kLines.AddLine({}, {1.0f, 0.0f, 0.0f}, RED);
    ASSERT_EQ(kLines.GetBatches().size(), 1u);
    EXPECT_EQ(kLines.GetBatches()[0]->m_usUsed, 65532u);
    kLines.AddLine({}, {2.0f, 0.0f, 0.0f}, RED);
    ASSERT_EQ(kLines.GetBatches().size(), 2u);
    EXPECT_EQ(kLines.GetCurrentBatch(), 1u);
    EXPECT_EQ(kLines.GetBatches()[1]->m_usUsed, 2u);
    // Clearing resets the use of the batches and goes back to batch 0, but keeps the batches
    // themselves for the next lines.
    kLines.Clear();
    EXPECT_TRUE(kLines.GetDrawableBatches().empty());
    EXPECT_EQ(kLines.GetCurrentBatch(), 0u);
    kLines.AddLine({}, {3.0f, 0.0f, 0.0f}, RED);
    EXPECT_EQ(kLines.GetBatches()[0]->m_usUsed, 2u);
    // Frame after frame the same load needs no more batches.
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        kLines.Clear();
        // One line more than a batch holds, so each round fills the first batch and puts 2
        // vertices into the second.
        for (int i = 0; i < 32767; ++i)
            kLines.AddLine({}, {1.0f, 0.0f, 0.0f}, RED);
        EXPECT_EQ(kLines.GetBatches().size(), 2u);
    }
    Gfx::CDebugLines kEmpty;
    kEmpty.Clear();
    EXPECT_EQ(kEmpty.GetCurrentBatch(), 0u);
}

TEST(ColorHelpers, PaletteGoesToCustomisableGeometryWithPerObjectOverrides)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spPlain = ModelGen::MakeBox("Plain", 1.0f);
    NiNodePtr spCustom = ModelGen::MakeBox("Custom", 1.0f);
    NiNodePtr spHidden = ModelGen::MakeBox("Hidden", 1.0f);
    spRoot->AttachChild(spPlain);
    spRoot->AttachChild(spCustom);
    spRoot->AttachChild(spHidden);
    AddCustomizer(FirstShape(spCustom));
    AddCustomizer(FirstShape(spHidden));
    spHidden->SetAppCulled(true);
    // One entry a line, name and value split by a bar. The six hex digits of ColorR replace the
    // palette's red. The ColorB line has a third field and is not taken, so blue still comes from
    // kB.
    FirstShape(spCustom)->AddExtraData(
        "Props", new NiStringExtraData("ColorR|FF8000\nColorG|12345\nColorB|00ff00|x\nColorX|ffffff"));
    FirstShape(spCustom)->AddExtraData("g_vColorB", new NiFloatsExtraData({0.0f, 0.0f, 0.0f, 0.0f}));
    FirstShape(spCustom)->AddExtraData("g_vColorG", new NiIntegerExtraData(5));

    const NiColorA kG(0.0f, 1.0f, 0.0f, 0.5f);
    const NiColorA kB(0.0f, 0.0f, 1.0f, 0.25f);
    Gfx::SetCustomColors(spRoot, RED, kG, kB);
    const NiColorA kOrange = ColorOf(FirstShape(spCustom), "g_vColorR");
    EXPECT_FLOAT_EQ(kOrange.r, 1.0f);
    // Hex 80 is 128, and 128 / 255 = 0.50196.
    EXPECT_NEAR(kOrange.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(kOrange.b, 0.0f);
    EXPECT_FLOAT_EQ(kOrange.a, 1.0f);
    // An existing floats entry gets the colour with its alpha.
    auto* pkFloats = NiDynamicCast<NiFloatsExtraData>(FirstShape(spCustom)->GetExtraData("g_vColorB"));
    EXPECT_EQ(pkFloats->GetArray(), (std::vector<float>{0.0f, 0.0f, 1.0f, 0.25f}));
    // An entry of another kind is left alone.
    EXPECT_EQ(NiDynamicCast<NiIntegerExtraData>(FirstShape(spCustom)->GetExtraData("g_vColorG"))->GetValue(), 5);
    EXPECT_EQ(FirstShape(spPlain)->GetExtraData("g_vColorR"), nullptr);
    // This box has shader map 3 as well; it is passed over because its node is culled.
    EXPECT_EQ(FirstShape(spHidden)->GetExtraData("g_vColorR"), nullptr);

    // The list variant does not ask for shader map 3, so the plain box is coloured too. A newly
    // made colour entry gets alpha 1 although kG has 0.5.
    Gfx::SetCustomColorsOnList({FirstShape(spPlain)}, RED, kG, kB);
    EXPECT_EQ(ColorOf(FirstShape(spPlain), "g_vColorG"), NiColorA(0.0f, 1.0f, 0.0f, 1.0f));

    // The last argument allows a missing entry to be created. Without it the call fails until the
    // entry exists, and afterwards it overwrites the value, alpha included.
    EXPECT_FALSE(Gfx::SetColorExtraData(spRoot, "Outline", RED, false));
    EXPECT_TRUE(Gfx::SetColorExtraData(spRoot, "Outline", RED, true));
    EXPECT_TRUE(Gfx::SetColorExtraData(spRoot, "Outline", kG, false));
    EXPECT_EQ(ColorOf(spRoot, "Outline"), kG);
    Gfx::RemoveExtraDataRecursive(spRoot, "g_vColorG");
    EXPECT_EQ(FirstShape(spPlain)->GetExtraData("g_vColorG"), nullptr);
    // A null root is accepted and does nothing.
    Gfx::RemoveExtraDataRecursive(nullptr, "g_vColorG");
}

TEST(SceneHelpers, SelectiveFlagsStatsAndLevelPreparation)
{
    NiNodePtr spLevel = ModelGen::MakeFloor("Level", 10.0f, 4, "");
    Gfx::SetSelectiveUpdateFlags(spLevel, true, true, false, true);
    NiAVObject* pkMesh = spLevel->GetObjectByName("LevelGroundMesh");
    ASSERT_NE(pkMesh, nullptr);
    // The mask covers the four flag bits. The third argument was false, so 0x8 stays clear and
    // 0x16 remains.
    EXPECT_EQ(pkMesh->GetFlags() & 0x1E, 0x2 | 0x4 | 0x10);
    const Gfx::CGeometryStats kStats = Gfx::CountGeometry(spLevel);
    EXPECT_EQ(kStats.m_uiObjects, 1u);
    // Four cells a side give 5 * 5 = 25 vertices and 4 * 4 * 2 = 32 triangles.
    EXPECT_EQ(kStats.m_uiVertices, 25u);
    EXPECT_EQ(kStats.m_uiTriangles, 32u);

    NiNodePtr spStaticPart = new NiNode;
    spStaticPart->SetName("StaticRoot");
    spStaticPart->SetTranslate(1.0f, 2.0f, 3.0f);
    NiNodePtr spNotStatic = new NiNode;
    // Differs by one trailing letter, to show that the name has to match in full.
    spNotStatic->SetName("StaticRootX");
    NiNodePtr spHolder = new NiNode;
    spHolder->SetTranslate(10.0f, 0.0f, 0.0f);
    spHolder->AttachChild(spStaticPart);
    spLevel->AttachChild(spHolder);
    spLevel->AttachChild(spNotStatic);
    NiDirectionalLightPtr spFirst = new NiDirectionalLight;
    NiDirectionalLightPtr spSecond = new NiDirectionalLight;
    spLevel->AttachChild(spSecond);
    spLevel->Update(0.0f);
    NiNodePtr spStatic = new NiNode;
    NiNodePtr spMoving = new NiNode;
    spStatic->AttachChild(spFirst);
    Gfx::PrepareLevelScene(nullptr, spLevel, spStatic, spMoving);
    EXPECT_EQ(spStaticPart->GetParent(), spStatic.Get());
    // The part leaves a holder at x = 10 for a root at the origin, so its own translation becomes
    // 10 + 1 = 11 and it stays where it was in the world.
    EXPECT_EQ(spStaticPart->GetTranslate(), NiPoint3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(spNotStatic->GetParent(), spLevel.Get());
    // The light met first (static world first) lights all three trees.
    EXPECT_EQ(spFirst->GetAffectedNodeList().size(), 3u);
    EXPECT_TRUE(spSecond->GetAffectedNodeList().empty());
}

TEST(SceneHelpers, CustomizerTexturesAreFoundBesideTheBaseTextureOnce)
{
    ::Test::CTempDir kDir;
    // One letter is no image: the map is expected from the file's presence and name alone. Nothing
    // is written for the wood box, which must stay without a map.
    kDir.WriteFile("rock_customizer.dds", "x");
    NiNodePtr spRock = ModelGen::MakeBox("Rock", 1.0f, "rock.dds");
    NiNodePtr spWood = ModelGen::MakeBox("Wood", 1.0f, "wood.dds");
    NiNodePtr spRoot = new NiNode;
    spRoot->AttachChild(spRock);
    spRoot->AttachChild(spWood);
    const std::string strFolder = kDir.Path().string() + "/";
    Gfx::ApplyCustomizerTextures(spRoot, strFolder);
    auto texturing = [](NiNode* pkBox)
    { return static_cast<NiTexturingProperty*>(FirstShape(pkBox)->GetProperty(NiProperty::TEXTURING)); };
    NiTexturingProperty::ShaderMap* pkMap = texturing(spRock)->GetShaderMap(3);
    ASSERT_NE(pkMap, nullptr);
    EXPECT_EQ(static_cast<NiSourceTexture*>(pkMap->GetTexture())->GetFilename(), strFolder + "rock_customizer.dds");
    EXPECT_EQ(pkMap->GetTextureIndex(), 3u);
    EXPECT_EQ(texturing(spWood)->GetShaderMap(3), nullptr);
    // A second run must keep the same map object. The array has 4 places because index 3 is the
    // highest in use.
    Gfx::ApplyCustomizerTextures(spRoot, strFolder);
    EXPECT_EQ(texturing(spRock)->GetShaderMap(3), pkMap);
    EXPECT_EQ(texturing(spRock)->GetShaderArrayCount(), 4u);
}
