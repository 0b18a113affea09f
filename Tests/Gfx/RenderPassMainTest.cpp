/*
 * Builds small scenes of coloured, textured, fogged and skinned quads, runs the main render pass
 * over them and checks the result. One group of tests compares pixels read back from the frame,
 * the other looks at draw counts, flags and the pass's object list. The fixture holds the
 * renderer, camera, scene, culler and pass that a test shares between its steps. A mesh goes
 * through Add, which attaches, updates and registers it, and then through Frame, which clears,
 * culls, renders and reads back. Expected pixels follow from size over depth, so moving a square
 * or changing the camera changes the numbers.
 */
#include "Gfx/Win32/RenderPassMain.h"
#include "Gfx/Effect/EffectLibrary.h"
#include "Gfx/Private/RendererCuller.h"
#include "Gfx/RenderFrame.h"
#include "Gfx/Win32/DX9RenderTarget.h"

#include "Gfx/DrawFixture.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The frame is square with this side in pixels. The expected columns and rows below are worked out
// for 32, where a slope of 1 from the camera's axis is 32 pixels from the centre.
constexpr unsigned int kSize = ::Test::kDrawSize;

// A mesh of quads given by their corners in world space, one normal each.
NiTriShape* MakeQuads(const std::vector<std::array<NiPoint3, 4>>& kQuads, const std::vector<NiPoint3>& kNormals,
                      const char* pcShader)
{
    // Each quad gets four vertices of its own, so neighbouring faces keep separate normals along a
    // shared edge. kNormals is indexed by quad and must be at least as long as kQuads.
    std::vector<NiPoint3> kVertices;
    std::vector<NiPoint3> kVertexNormals;
    std::vector<NiTriShapeData::Triangle> kTriangles;
    for (size_t i = 0; i < kQuads.size(); ++i)
    {
        // Taken before the insert, so it is the index of this quad's first corner. The second quad
        // starts at 4 and gives the triangles 4,5,6 and 4,6,7, so the corners must be listed in
        // order around the quad.
        const auto usFirst = static_cast<uint16_t>(kVertices.size());
        kVertices.insert(kVertices.end(), kQuads[i].begin(), kQuads[i].end());
        kVertexNormals.insert(kVertexNormals.end(), 4, kNormals[i]);
        kTriangles.push_back({usFirst, static_cast<uint16_t>(usFirst + 1), static_cast<uint16_t>(usFirst + 2)});
        kTriangles.push_back({usFirst, static_cast<uint16_t>(usFirst + 2), static_cast<uint16_t>(usFirst + 3)});
    }
    auto* pkData = new NiTriShapeData;
    // The single texture set holds one default point for each vertex; a test that samples maps
    // replaces it with real coordinates.
    pkData->SetData(kVertices, kVertexNormals, {}, {std::vector<NiPoint2>(kVertices.size())});
    pkData->SetTriangles(kTriangles);
    // The bound is derived from the vertices, so it comes after SetData.
    pkData->ComputeBound();
    auto* pkShape = new NiTriShape(pkData);
    pkShape->SetShaderName(pcShader);
    return pkShape;
}

// A square facing the camera at depth fDepth, half a side fHalf wide.
NiTriShape* MakeSquare(float fDepth, float fHalf, const char* pcShader = "FlatRed")
{
    // On screen the square reaches fHalf / fDepth * 32 pixels from the centre. Half a side of 1 at
    // depth 4 and of 2 at depth 8 both reach 8 pixels, so such a pair covers the same part of the
    // frame.
    return MakeQuads({{NiPoint3(fDepth, -fHalf, -fHalf), NiPoint3(fDepth, -fHalf, fHalf),
                       NiPoint3(fDepth, fHalf, fHalf), NiPoint3(fDepth, fHalf, -fHalf)}},
                     {NiPoint3(-1, 0, 0)}, pcShader);
}

// Blending is a matter of the alpha property alone: without bBlended none is attached, whatever
// alpha kColor carries.
void Tint(NiAVObject* pkObject, const NiColorA& kColor, bool bBlended)
{
    pkObject->AddExtraData("Colour", new NiColorExtraData(kColor));
    if (bBlended)
    {
        auto* pkAlpha = new NiAlphaProperty;
        pkAlpha->SetAlphaBlending(true);
        pkObject->AttachProperty(pkAlpha);
    }
}

// A renderer with the game's shader library in the factory, a camera at
// the origin looking down +x and the main pass over a scene.
class MainPass : public ::testing::Test
{
protected:
    // Sets up everything the other methods use. A null renderer ends it early, with camera and
    // scene still null, so neither Add nor Frame may be called then. An ASSERT that fails here
    // leaves only this method, not the calling test.
    void Open()
    {
        m_spRenderer = ::Test::CreateDrawRenderer();
        if (m_spRenderer == nullptr)
            return;
        const char* apcFolders[] = {SKARVEL_SHADER_DATA};
        NiD3DXEffectShaderLibrary* pkLibrary = nullptr;
        ASSERT_TRUE(Gfx::LoadEffectShaderLibrary(m_spRenderer, 1, apcFolders, true, pkLibrary));
        // The factory takes over the raw pointer that the loader handed out, so nothing here
        // deletes it.
        NiShaderFactory::GetInstance().InsertLibrary(std::unique_ptr<NiShaderLibrary>(pkLibrary));
        m_spCamera = ::Test::CreateForwardCamera();
        m_spScene = new NiNode;
        // The culler keeps this camera for the whole test; Frame passes the same one to the pass,
        // so culling and drawing agree on the view.
        m_kCuller.SetCamera(m_spCamera);
        Gfx::CRenderPassInit kInit;
        ASSERT_TRUE(m_kPass.Init(kInit));
    }
    void TearDown() override
    {
        // The pass lets go first, and the library is forgotten before the factory that owns it
        // drops it. The shader constants are global, so a LightDir set by one test would otherwise
        // still be there for the next.
        m_kPass.Release();
        Gfx::ForgetEffectShaderLibrary();
        NiShaderFactory::GetInstance().RemoveAllLibraries();
        NiShaderConstants::RemoveAll();
    }

    // Takes a raw pointer to a new object; from here on the scene's reference keeps it alive.
    // Children belong under pkObject before the call, since those attached later are not
    // registered with the pass.
    void Add(NiAVObject* pkObject)
    {
        m_spScene->AttachChild(pkObject);
        // Works out world transforms and bounds, which the culler needs to place the object.
        m_spScene->Update(0.0f);
        m_kPass.AddNode(pkObject);
    }

    // Clears to black, draws the pass and reads the frame, rows from the top.
    std::vector<uint8_t> Frame(Gfx::Win32::CDX9RenderTarget* pkMain = nullptr)
    {
        // This short frame only clears. It is closed again before the pass is rendered, so the
        // pass starts outside a frame.
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        m_spRenderer->ClearBuffer();
        EXPECT_TRUE(m_spRenderer->EndFrame());
        // Cull appends to the visible set, so without the reset a second call of Frame would find
        // the geometry of the first one still listed.
        m_kCuller.Reset();
        m_kCuller.Cull(m_spScene);
        Gfx::CRenderPassParams kParams;
        kParams.m_pRenderer = m_spRenderer;
        kParams.m_pCamera = m_spCamera;
        kParams.m_pCuller = &m_kCuller;
        // Null by default; only the test of the copy into a target passes one.
        kParams.m_pMainTarget = pkMain;
        m_kPass.Render(kParams);
        std::vector<uint8_t> vucFrame;
        // Four bytes a pixel, red first. Tests check the size of the result before they index it.
        m_spRenderer->ReadPixels(0, 0, kSize, kSize, vucFrame);
        return vucFrame;
    }

    // Rows are packed without padding: pixel (16, 16) is at byte (16 * 32 + 16) * 4 = 2112. There
    // is no range check, and the pointer is stale once the vector is assigned a new frame, so it
    // has to be fetched again.
    static const uint8_t* At(const std::vector<uint8_t>& vucFrame, unsigned int uiX, unsigned int uiY)
    {
        return vucFrame.data() + (uiY * kSize + uiX) * 4;
    }

    // Members are destroyed from the last to the first, so the pass and the culler go before the
    // scene and the renderer goes last.
    NiDX9RendererPtr m_spRenderer;
    NiCameraPtr m_spCamera;
    NiNodePtr m_spScene;
    Gfx::Private::CRendererCuller m_kCuller;
    Gfx::Win32::CRenderPassMain m_kPass;
};

// For the tests that judge the picture itself.
class GLMainPass : public ::Test::COnGL<MainPass>
{
};
// For the tests that need only draw counts, flags and the object list, not pixels.
class NullMainPass : public ::Test::COnNull<MainPass>
{
};
} // namespace

TEST_F(GLMainPass, FlatRedCoversExactlyTheModelsPixels)
{
    // A square of half side 1 at depth 5 spans [-0.2, 0.2] of the frustum's
    // unit slopes: columns and rows 9.6 to 22.4 of 32, so the pixels 10 to 21.
    Add(MakeSquare(5.0f, 1.0f, "NoSuchMaterial"));
    // A pixel is covered when its centre is: 10.5 to 21.5 lie within 9.6 to 22.4, while 9.5 and
    // 22.5 do not.
    const std::vector<uint8_t> vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    unsigned int uiRed = 0;
    for (unsigned int uiY = 0; uiY < kSize; ++uiY)
        for (unsigned int uiX = 0; uiX < kSize; ++uiX)
        {
            const uint8_t* puc = At(vucFrame, uiX, uiY);
            const bool bInside = uiX >= 10 && uiX <= 21 && uiY >= 10 && uiY <= 21;
            // Columns and rows 9 and 22 belong to neither group. The total of 144 below still
            // catches a full red pixel there.
            const bool bOutside = uiX <= 8 || uiX >= 23 || uiY <= 8 || uiY >= 23;
            if (bInside)
            {
                EXPECT_TRUE(puc[0] == 255 && puc[1] == 0 && puc[2] == 0) << uiX << "," << uiY;
            }
            if (bOutside)
            {
                EXPECT_TRUE(puc[0] == 0 && puc[1] == 0 && puc[2] == 0) << uiX << "," << uiY;
            }
            uiRed += puc[0] == 255 ? 1 : 0;
        }
    // Twelve columns by twelve rows, from 10 to 21 each.
    EXPECT_EQ(uiRed, 12u * 12u);
}

TEST_F(GLMainPass, TheLitSideOfABoxIsBrighter)
{
    // The two faces of a box turned 45 degrees that the camera sees; the
    // light shines on the left one.
    const float fR = std::sqrt(2.0f);
    // The edge nearest the camera projects to column 16, the outer edges to about 7 and 25, since
    // 1.414 / 5 * 32 is roughly 9. Larger z is further right on screen.
    const NiPoint3 kFront(5.0f - fR, 0.0f, 0.0f);
    const NiPoint3 kLeft(5.0f, 0.0f, -fR);
    const NiPoint3 kRight(5.0f, 0.0f, fR);
    const NiPoint3 kUp(0.0f, 1.0f, 0.0f);
    NiTriShape* pkBox = MakeQuads({{kLeft - kUp, kFront - kUp, kFront + kUp, kLeft + kUp},
                                   {kFront - kUp, kRight - kUp, kRight + kUp, kFront + kUp}},
                                  {NiPoint3(-1, 0, -1) * (1.0f / fR), NiPoint3(-1, 0, 1) * (1.0f / fR)}, "MkMMaterial");
    // The vector points the way the light travels. Against the left normal it gives a full 1,
    // against the right one 0, so the right face is left with the ambient part alone.
    const float afLight[4] = {1.0f / fR, 0.0f, 1.0f / fR, 0.0f};
    NiShaderConstants::UpdateGlobalShaderConstant("LightDir", sizeof(afLight), afLight);
    Add(pkBox);
    const std::vector<uint8_t> vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    // Columns 11 and 20 lie well inside the left and the right face.
    const uint8_t* pucLit = At(vucFrame, 11, 16);
    const uint8_t* pucUnlit = At(vucFrame, 20, 16);
    EXPECT_GT(pucLit[0], 200);
    // An ambient of 0.3 is about 77 of 255. The wide limits prove that the unlit face is neither
    // black nor lit.
    EXPECT_GT(pucUnlit[0], 40);
    EXPECT_LT(pucUnlit[0], 120);
    EXPECT_GT(pucLit[0], pucUnlit[0] + 100);
}

TEST_F(GLMainPass, BlendedGeometryIsDrawnBackToFront)
{
    // Registered near first: drawn in that order the far square would fail
    // the depth test and leave no blue.
    NiTriShape* pkNear = MakeSquare(4.0f, 1.0f);
    NiTriShape* pkFar = MakeSquare(8.0f, 2.0f);
    Tint(pkNear, NiColorA(0.0f, 1.0f, 0.0f, 0.5f), true);
    Tint(pkFar, NiColorA(0.0f, 0.0f, 1.0f, 0.5f), true);
    Add(pkNear);
    Add(pkFar);
    const std::vector<uint8_t> vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    const uint8_t* puc = At(vucFrame, 16, 16);
    // The far blue goes down first at half strength, 128, and the near green then halves it to 64
    // and adds its own 128.
    EXPECT_NEAR(puc[1], 128, 3);
    EXPECT_NEAR(puc[2], 64, 3);
}

// Two spell zones on one ground, which write no depth: the second is mixed
// over the first, not cut away by it; a plain wall in front still hides
// them both.
TEST_F(GLMainPass, ZonesThatWriteNoDepthAreBothSeenOnOneGroundAndAWallInFrontHidesThem)
{
    // Both zones are centred at depth 6, so distance gives no order between them. Either order
    // passes: plain mixing at one half leaves 128 of the later colour and 64 of the earlier, both
    // above the limit of 50.
    NiTriShape* pkFirst = MakeSquare(6.0f, 1.0f, "FxMaterial");
    NiTriShape* pkSecond = MakeSquare(6.0f, 2.0f, "FxMaterial");
    for (NiTriShape* pkZone : {pkFirst, pkSecond})
    {
        Tint(pkZone, NiColorA(1.0f, 1.0f, 1.0f, 1.0f), true);
        auto* pkDepth = new NiZBufferProperty;
        // With depth writing on, the zone drawn first could cut the other one away at equal depth.
        pkDepth->SetZBufferWrite(false);
        pkZone->AttachProperty(pkDepth);
    }
    pkFirst->AddExtraData("g_vModulateColor", new NiColorExtraData(NiColorA(1.0f, 0.0f, 0.0f, 0.5f)));
    pkSecond->AddExtraData("g_vModulateColor", new NiColorExtraData(NiColorA(0.0f, 0.0f, 1.0f, 0.5f)));
    Add(pkFirst);
    Add(pkSecond);
    std::vector<uint8_t> vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    const uint8_t* puc = At(vucFrame, 16, 16);
    EXPECT_GE(puc[0], 50) << "the first zone's red";
    EXPECT_GE(puc[2], 50) << "the second zone's blue";

    // Half a side of 1 at depth 3 covers the same pixels as the larger zone, 2 at depth 6. The
    // wall is registered last, so pure green shows that the zones are tested against its depth and
    // that registration order does not decide.
    NiTriShape* pkWall = MakeSquare(3.0f, 1.0f);
    Tint(pkWall, NiColorA(0.0f, 1.0f, 0.0f, 1.0f), false);
    Add(pkWall);
    vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    puc = At(vucFrame, 16, 16);
    EXPECT_EQ(puc[0], 0);
    EXPECT_EQ(puc[1], 255);
    EXPECT_EQ(puc[2], 0);
}

TEST_F(GLMainPass, AFadedCharacterIsMixedOverWhatIsBehindItAndAPlainOneCoversIt)
{
    // The character square, lit full on, is registered before the red one
    // behind it: faded, it is drawn after it and mixed over it at its alpha.
    const float afLight[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    NiShaderConstants::UpdateGlobalShaderConstant("LightDir", sizeof(afLight), afLight);
    NiTriShape* pkCharacter = MakeSquare(4.0f, 1.0f, "Mk_Character");
    NiTriShape* pkBehind = MakeSquare(8.0f, 2.0f);
    Tint(pkBehind, NiColorA(1.0f, 0.0f, 0.0f, 1.0f), false);
    Add(pkCharacter);
    Add(pkBehind);
    std::vector<uint8_t> vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    // Green is the telling channel: the square behind is pure red, so 255 in green can come only
    // from the white character.
    EXPECT_TRUE(At(vucFrame, 16, 16)[0] == 255 && At(vucFrame, 16, 16)[1] == 255) << int(At(vucFrame, 16, 16)[1]);

    // Added after registration and after a frame was drawn, so the pass has to notice the fade at
    // the next frame, not just when the node is added.
    pkCharacter->AddExtraData("g_vModulateColor", new NiColorExtraData(NiColorA(1.0f, 1.0f, 1.0f, 0.45f)));
    vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    const uint8_t* puc = At(vucFrame, 16, 16);
    EXPECT_EQ(puc[0], 255);
    // White at 0.45 over red gives 0.45 * 255 = 115 in green and blue, while red stays 255 from
    // both layers.
    EXPECT_NEAR(puc[1], 115, 3);
    EXPECT_NEAR(puc[2], 115, 3);
}

TEST_F(GLMainPass, FogDarkensWithDistance)
{
    // Two white squares of one size on screen: a near one on the left
    // at depth 10 and a far one on the right at depth 50, in a black fog over
    // the camera's range 1 to 100. A fog of depth d covers the last fraction
    // d of that range.
    struct CCase
    {
        // Fog depth, then the expected brightness of the near and the far square.
        float m_fDepth;
        int m_iNear;
        int m_iFar;
    };
    // Fog starts at 100 - d * 99. For d = 1 the near square is 9/99 fogged, leaving 232, and the
    // far one 49/99, leaving 129. For 0.5 the start is 50.5, just behind the far square. For 0.8
    // it is 20.8, so the far square is 29.2/79.2 fogged and keeps 161.
    const CCase akCases[] = {{0.0f, 255, 255}, {1.0f, 232, 129}, {0.5f, 255, 255}, {0.8f, 255, 161}};
    // Lit at 0.7 over an ambient 0.3: full white before the fog.
    const float afLight[4] = {0.7f, std::sqrt(1.0f - 0.49f), 0.0f, 0.0f};
    // The second component only brings the vector to unit length; it is at right angles to the
    // squares' normals and adds no light.
    NiShaderConstants::UpdateGlobalShaderConstant("LightDir", sizeof(afLight), afLight);
    // Slopes of -0.4 to -0.2 put it in columns 3.2 to 9.6, around the sampled column 6.
    NiTriShape* pkNear =
        MakeQuads({{NiPoint3(10, -1, -4), NiPoint3(10, -1, -2), NiPoint3(10, 1, -2), NiPoint3(10, 1, -4)}},
                  {NiPoint3(-1, 0, 0)}, "MkMMaterial");
    // Five times as far and five times as large, in columns 22.4 to 28.8, around the sampled
    // column 25.
    NiTriShape* pkFar =
        MakeQuads({{NiPoint3(50, -5, 10), NiPoint3(50, -5, 20), NiPoint3(50, 5, 20), NiPoint3(50, 5, 10)}},
                  {NiPoint3(-1, 0, 0)}, "MkMMaterial");
    auto* pkFog = new NiFogProperty;
    // Attached to the root, one fog property serves both squares, and the loop changes it through
    // pkFog while the scene keeps it alive.
    m_spScene->AttachProperty(pkFog);
    Add(pkNear);
    Add(pkFar);
    for (const CCase& kCase : akCases)
    {
        pkFog->SetDepth(kCase.m_fDepth);
        const std::vector<uint8_t> vucFrame = Frame();
        ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
        const uint8_t* pucNear = At(vucFrame, 6, 16);
        const uint8_t* pucFar = At(vucFrame, 25, 16);
        EXPECT_NEAR(pucNear[0], kCase.m_iNear, 3) << kCase.m_fDepth;
        EXPECT_NEAR(pucFar[0], kCase.m_iFar, 3) << kCase.m_fDepth;
        // Black fog must dim all channels alike, so white turns to grey.
        EXPECT_EQ(pucFar[1], pucFar[0]) << kCase.m_fDepth;
    }
}

TEST_F(GLMainPass, BaseAndGlowMapsAreSampledAndTheGlowAddsLightOnlyWhereItIs)
{
    // Eight texels across: the base map red then green, the glow map black
    // then blue, each half four texels wide.
    auto Halves = [](const std::array<uint8_t, 4>& kLeft, const std::array<uint8_t, 4>& kRight)
    {
        std::vector<uint8_t> vuc;
        // Both conditionals pick the same array by reference, so begin and end belong to one
        // range.
        for (int i = 0; i < 8; ++i)
            vuc.insert(vuc.end(), (i < 4 ? kLeft : kRight).begin(), (i < 4 ? kLeft : kRight).end());
        return vuc;
    };
    const std::vector<uint8_t> vucBase = Halves({255, 0, 0, 255}, {0, 255, 0, 255});
    const std::vector<uint8_t> vucGlow = Halves({0, 0, 0, 255}, {0, 0, 255, 255});
    // The loader is global and refers to this test's local arrays, so it must be taken out before
    // they go away.
    NiSourceTexture::SetPixelLoader(
        [&](const std::string& strFile, NiSourceTexture::CPixels& kPixels)
        {
            if (strFile != "Base.tga" && strFile != "Glow.tga")
                return false;
            kPixels.m_uiWidth = 8;
            kPixels.m_uiHeight = 1;
            kPixels.m_vucRGBA = strFile == "Base.tga" ? vucBase : vucGlow;
            return true;
        });
    // Lit at 0.7 over an ambient 0.3: the base map as it is.
    const float afLight[4] = {0.7f, std::sqrt(1.0f - 0.49f), 0.0f, 0.0f};
    NiShaderConstants::UpdateGlobalShaderConstant("LightDir", sizeof(afLight), afLight);

    auto MakeTextured = [](float fRight, bool bGlow)
    {
        NiTriShape* pkSquare = MakeSquare(5.0f, 1.0f, "MkMMaterial");
        // The corners are built around the camera's axis, so the translation alone moves the
        // square sideways: 1.4 at depth 5 is about 9 pixels.
        pkSquare->SetTranslate(NiPoint3(0.0f, 0.0f, fRight));
        auto* pkData = NiDynamicCast<NiTriShapeData>(pkSquare->GetModelData());
        // Only the texture coordinates change. The first runs from 0 at the left edge to 1 at the
        // right, which lays the texels out from left to right. Each square has mesh data of its
        // own, so the other one is not touched.
        pkData->SetData(pkData->GetVertices(), pkData->GetNormals(), {},
                        {{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1)}});
        auto* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::Create("Base.tga"), 0));
        if (bGlow)
            pkTexturing->SetGlowMap(new NiTexturingProperty::Map(NiSourceTexture::Create("Glow.tga"), 0));
        pkSquare->AttachProperty(pkTexturing);
        return pkSquare;
    };
    // Without a glow map on the left of the frame, with one on the right.
    Add(MakeTextured(-1.4f, false));
    Add(MakeTextured(1.4f, true));
    const std::vector<uint8_t> vucFrame = Frame();
    // Removed before the next ASSERT, which could leave the test early with the loader still in
    // place.
    NiSourceTexture::SetPixelLoader(nullptr);
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    using Rgb = std::vector<int>;
    // Row 16 crosses both squares near their middle, so the column alone picks the texel.
    auto Colour = [&](unsigned int uiX)
    {
        const uint8_t* puc = At(vucFrame, uiX, 16);
        return Rgb{puc[0], puc[1], puc[2]};
    };
    // The left square spans columns 1 to 13, the right one 19 to 31.
    EXPECT_EQ(Colour(2), (Rgb{255, 0, 0}));
    EXPECT_EQ(Colour(12), (Rgb{0, 255, 0}));
    // The glow map is black on this half, so the base red must come through unchanged.
    EXPECT_EQ(Colour(20), (Rgb{255, 0, 0}));
    // Green from the base plus blue from the glow: the glow is added, it does not replace the
    // base.
    EXPECT_EQ(Colour(30), (Rgb{0, 255, 255}));
    // The gap between the two squares keeps the clear colour.
    EXPECT_EQ(Colour(16), (Rgb{0, 0, 0}));
}

TEST_F(GLMainPass, ADrawnSceneSurvivesALossAndReset)
{
    Add(MakeSquare(5.0f, 1.0f));
    const std::vector<uint8_t> vucBefore = Frame();
    const unsigned int uiBuffers = m_spRenderer->GetGeometryBufferCount();
    EXPECT_EQ(uiBuffers, 1u);
    m_spRenderer->SimulateDeviceLoss();
    // Held by a smart pointer because no scene takes this square.
    NiTriShapePtr spOutside = MakeSquare(5.0f, 1.0f);
    EXPECT_FALSE(m_spRenderer->RenderImmediate(spOutside));
    // The device has to come back within this call, as Frame expects BeginFrame to succeed.
    const std::vector<uint8_t> vucAfter = Frame();
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
    EXPECT_EQ(vucAfter, vucBefore);
    // The mesh's buffer is in place once, not twice, and the refused square has left none behind.
    EXPECT_EQ(m_spRenderer->GetGeometryBufferCount(), uiBuffers);
}

TEST_F(GLMainPass, TheImageIsCopiedIntoTheMainTarget)
{
    Gfx::Win32::CDX9RenderTargetMgr kManager(m_spRenderer);
    // The target has the frame's size, so the two byte arrays can be compared whole.
    Gfx::Win32::CDX9RenderTarget* pkMain = kManager.CreateRenderTarget(kSize, kSize, NiDX9Renderer::D3DFMT_A8R8G8B8,
                                                                       NiDX9Renderer::D3DFMT_UNKNOWN, false, false);
    ASSERT_NE(pkMain, nullptr);
    Add(MakeSquare(5.0f, 1.0f));
    const std::vector<uint8_t> vucFrame = Frame(pkMain);
    std::vector<uint8_t> vucTarget;
    // Read before ReleaseAll, after which pkMain must not be used.
    ASSERT_TRUE(m_spRenderer->ReadTexture(pkMain->GetRenderTarget()->GetTextureHandle(), vucTarget));
    EXPECT_EQ(vucTarget, vucFrame);
    kManager.ReleaseAll();
}

TEST_F(NullMainPass, DrawsTheVisibleGeometryAndMarksItBetweenFrames)
{
    NiTriShape* pkShown = MakeSquare(5.0f, 1.0f);
    NiTriShape* pkCulled = MakeSquare(6.0f, 1.0f);
    // Registered like the others, but the culler leaves it out, so it counts as an object and not
    // as a draw.
    pkCulled->SetAppCulled(true);
    Add(pkShown);
    Add(pkCulled);
    // Attached under a registered node after it was registered: drawn only
    // while its own mark is clear.
    auto* pkLate = new NiNode;
    Add(pkLate);
    NiTriShape* pkChild = MakeSquare(7.0f, 1.0f);
    pkLate->AttachChild(pkChild);
    // The child did not go through Add, so its world position has to be updated here.
    m_spScene->Update(0.0f);

    const unsigned int uiBefore = m_spRenderer->GetDrawCount();
    Frame();
    // The counter runs on across frames, hence the difference. The two draws are the shown square
    // and the late child.
    EXPECT_EQ(m_spRenderer->GetDrawCount() - uiBefore, 2u);
    // The shown and the culled square. The late node had no geometry when it was registered, and
    // its child was never added.
    EXPECT_EQ(m_kPass.GetObjects().size(), 2u);
    EXPECT_NE(pkShown->GetFlags() & Gfx::Win32::CRenderPassMain::REGISTERED_FLAG, 0);
    EXPECT_EQ(pkChild->GetFlags() & Gfx::Win32::CRenderPassMain::REGISTERED_FLAG, 0);

    m_kPass.RemoveNode(pkShown);
    NiTriShapePtr spNeverAdded = MakeSquare(1.0f, 1.0f);
    // Removing a shape that was never registered changes nothing; only the culled square remains
    // in the list.
    m_kPass.RemoveNode(spNeverAdded);
    EXPECT_EQ(m_kPass.GetObjects().size(), 1u);
}

TEST_F(NullMainPass, GrassHiddenNodesAreWalkedButNotStored)
{
    auto* pkGrass = new NiNode;
    // The mark affects geometry directly under the marked node: the blade is left out, while the
    // square one plain node deeper is stored.
    pkGrass->AddExtraData("UserPropBuffer", new NiStringExtraData("Type=Deco GrassHide"));
    NiTriShape* pkBlade = MakeSquare(5.0f, 1.0f);
    auto* pkTuft = new NiNode;
    NiTriShape* pkDeep = MakeSquare(5.0f, 1.0f);
    pkTuft->AttachChild(pkDeep);
    pkGrass->AttachChild(pkBlade);
    pkGrass->AttachChild(pkTuft);
    Add(pkGrass);
    ASSERT_EQ(m_kPass.GetObjects().size(), 1u);
    EXPECT_EQ(m_kPass.GetObjects()[0], pkDeep);
}

TEST_F(NullMainPass, NothingIsDrawnWithoutACuller)
{
    Add(MakeSquare(5.0f, 1.0f));
    // Neither culler nor camera is set. The square is registered, yet the pass draws nothing and
    // leaves no frame open.
    Gfx::CRenderPassParams kParams;
    kParams.m_pRenderer = m_spRenderer;
    const unsigned int uiBefore = m_spRenderer->GetDrawCount();
    m_kPass.Render(kParams);
    EXPECT_EQ(m_spRenderer->GetDrawCount(), uiBefore);
    EXPECT_FALSE(m_spRenderer->IsInFrame());
}

// Two squares share one mesh, each skinned to a bone of its own; each frame
// draws each where its bone is then, whatever was drawn before.
TEST_F(GLMainPass, SkinnedMeshesSharingDataAreDrawnWhereTheirBonesAreEachFrame)
{
    NiTriShape* pkFirst = MakeSquare(5.0f, 1.0f, "NoSuchMaterial");
    // The same data object, not a copy, so anything cached for the mesh alone would be shared by
    // two different poses.
    NiTriShapePtr spSecond = new NiTriShape(pkFirst->GetTriShapeData());
    spSecond->SetShaderName("NoSuchMaterial");
    NiSkinDataPtr spSkinData = new NiSkinData;
    spSkinData->GetBoneData().resize(1);
    // With an identity here and a single bone of weight 1, each vertex simply follows its bone's
    // translation.
    spSkinData->GetBoneData()[0].m_kSkinToBone.MakeIdentity();
    for (uint16_t v = 0; v < 4; ++v)
        spSkinData->GetBoneData()[0].m_vVertData.push_back({v, 1.0f});
    std::vector<NiNodePtr> vspBones;
    for (NiTriShape* pkShape : {pkFirst, spSecond.Get()})
    {
        vspBones.push_back(new NiNode);
        // Bones hang in the scene so that its Update gives them their world transforms.
        m_spScene->AttachChild(vspBones.back());
        NiSkinInstancePtr spSkin = new NiSkinInstance;
        spSkin->SetSkinData(spSkinData);
        // The skin data is shared by both shapes; the bone list is what sets them apart.
        spSkin->SetBones({vspBones.back()});
        pkShape->SetSkinInstance(spSkin);
        Add(pkShape);
    }
    // The red pixels' count and the mean of their columns and rows.
    auto measure = [&](float fFirst, float fSecond, unsigned int& uiRed, float& fX, float& fY)
    {
        // Moves the bones only. The shapes' own transforms and the mesh data stay as they are.
        vspBones[0]->SetTranslate(0.0f, fFirst, 0.0f);
        vspBones[1]->SetTranslate(0.0f, fSecond, 0.0f);
        m_spScene->Update(0.0f);
        const std::vector<uint8_t> vucFrame = Frame();
        ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
        uiRed = 0;
        fX = fY = 0.0f;
        for (unsigned int uiY = 0; uiY < kSize; ++uiY)
            for (unsigned int uiX = 0; uiX < kSize; ++uiX)
                if (At(vucFrame, uiX, uiY)[0] == 255)
                {
                    ++uiRed;
                    fX += static_cast<float>(uiX);
                    fY += static_cast<float>(uiY);
                }
        // With no red pixel at all the means become 0 and no division by zero takes place.
        fX /= static_cast<float>(std::max(1u, uiRed));
        fY /= static_cast<float>(std::max(1u, uiRed));
    };
    // One unit at depth 5 is 6.4 pixels, the camera's up is +y; the squares
    // are 12 pixels wide.
    unsigned int uiRed = 0;
    float fX = 0.0f, fY = 0.0f;
    measure(0.0f, 0.0f, uiRed, fX, fY);
    // Both squares lie on each other, so the count is that of one, and the mean of rows 10 to 21
    // is 15.5.
    EXPECT_EQ(uiRed, 12u * 12u);
    EXPECT_NEAR(fY, 15.5f, 0.01f);
    // 1.25 units are exactly 8 pixels, so the squares fill rows 2 to 13 and 18 to 29 without
    // touching. If both were drawn with one pose, only 144 pixels would be red.
    measure(-1.25f, 1.25f, uiRed, fX, fY);
    EXPECT_EQ(uiRed, 2u * 12u * 12u);
    EXPECT_NEAR(fX, 15.5f, 0.01f);
    EXPECT_NEAR(fY, 15.5f, 0.01f);
    // Only the first bone moves from the frame before; a pose left over from then would show as a
    // second square.
    measure(1.25f, 1.25f, uiRed, fX, fY);
    EXPECT_EQ(uiRed, 12u * 12u);
    const float fMoved = fY;
    EXPECT_NEAR(std::fabs(fMoved - 15.5f), 8.0f, 0.01f);
    measure(-1.25f, -1.25f, uiRed, fX, fY);
    EXPECT_EQ(uiRed, 12u * 12u);
    // The opposite move mirrors the mean about 15.5, for instance 7.5 to 23.5.
    EXPECT_NEAR(fY, 31.0f - fMoved, 0.01f);
}
