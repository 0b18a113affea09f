/*
 * Draws CEGUI geometry through the NiCegui renderer on an offscreen GL engine and compares pixels
 * read back with colours worked out beforehand. The fixture builds the engine, the renderer on it,
 * then the CEGUI system and a four-colour texture; a typical test takes a quad, changes its state,
 * draws it inside one engine frame and reads pixels after the frame has ended. Teardown goes the
 * other way, system before renderer before engine. The tests without the fixture read no pixels:
 * one checks overlay triangles as plain numbers, the others which engine renderers the GUI
 * renderer accepts.
 */
#include "Sdk/NiCegui/NiCeguiRenderer.h"

#include "Platform/Gamebryo/NiDX9Device.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiDX9SystemDesc.h"
#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/3d/Gb/3DRenderer.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Support/GlMissing.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

namespace
{
using Rgba = std::vector<uint8_t>;

// The engine is square, uiSize pixels a side. The result may be null, so callers check it before
// use.
NiDX9Renderer* CreateEngine(unsigned int uiSize)
{
    return NiDX9Renderer::Create(uiSize, uiSize, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                 NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
}

// The GUI renderer on a GL 3.3 core context made without a display (SDL's
// "offscreen" driver, Mesa's llvmpipe); skipped where none can be made.
class NiCeguiRendererGL : public ::testing::Test
{
protected:
    // Side of the engine's picture in pixels. The tests read fixed points up to (60, 60), which a
    // smaller size would put outside it.
    static constexpr unsigned int SIZE = 64;

    // Each step needs an earlier one: the renderer is made on the engine, CEGUI::System takes the
    // renderer, and the renderer makes the texture. An early end leaves the later members null,
    // which TearDown allows for.
    void SetUp() override
    {
        // Stops CEGUI from printing each exception to stderr. The switch is static, so it stays
        // off for later tests in the same process.
        CEGUI::Exception::setStdErrEnabled(false);
        m_spEngine = CreateEngine(SIZE);
        if (m_spEngine == nullptr)
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        ASSERT_FALSE(m_spEngine->IsNullDevice());
        m_pRenderer = Sdk::NiCeguiRenderer::Create(*m_spEngine);
        ASSERT_NE(m_pRenderer, nullptr);
        // Made before the system, since CEGUI::System creates a default logger of its own when
        // none exists.
        m_pLogger = std::make_unique<::Test::CGuiNullLogger>();
        CEGUI::System::create(*m_pRenderer);
        // Four quadrants of 8 x 8 texels: red, green / blue, yellow.
        const Rgba akColours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        Rgba vPixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // Row of quadrants times two plus column: texel (12, 3) gives 0 * 2 + 1, green,
                // and texel (3, 12) gives 1 * 2 + 0, blue.
                const Rgba& vColour = akColours[(y / 8) * 2 + x / 8];
                vPixels.insert(vPixels.end(), vColour.begin(), vColour.end());
            }
        m_pTexture = &m_pRenderer->createTexture("Quadrants");
        // The size must agree with the bytes pushed above: 16 x 16 texels of 4 bytes, 1024 in all,
        // row by row from the top.
        m_pTexture->loadFromMemory(vPixels.data(), CEGUI::Sizef(16, 16), CEGUI::Texture::PF_RGBA);
    }

    void TearDown() override
    {
        // gtest calls TearDown even when SetUp failed or skipped, so there may be no system to
        // destroy.
        if (CEGUI::System::getSingletonPtr() != nullptr)
            CEGUI::System::destroy();
        // The renderer goes after the system that uses it, and the logger last, because CEGUI
        // still logs while it shuts down.
        m_pRenderer.reset();
        m_pLogger.reset();
    }

    // A quad over (16, 16)-(48, 48) showing the whole texture.
    CEGUI::GeometryBuffer& Quad()
    {
        CEGUI::GeometryBuffer& kBuffer = m_pRenderer->createGeometryBuffer();
        kBuffer.setActiveTexture(m_pTexture);
        // The region starts as the whole picture, so nothing of the quad is cut until a test
        // narrows it.
        kBuffer.setClippingRegion(CEGUI::Rectf(0, 0, SIZE, SIZE));
        auto vertex = [](float x, float y, float u, float v)
        {
            CEGUI::Vertex kVertex;
            kVertex.position = CEGUI::Vector3f(x, y, 0.0f);
            kVertex.tex_coords = CEGUI::Vector2f(u, v);
            kVertex.colour_val = CEGUI::Colour(1, 1, 1, 1);
            return kVertex;
        };
        // Two triangles sharing the edge from (48, 16) to (16, 48), both wound clockwise on
        // screen. The 16 texels are stretched over 32 pixels, so pixel (20, 20), 4 pixels into the
        // quad, shows texel (2, 2), which is red.
        const CEGUI::Vertex akVertices[6] = {vertex(16, 16, 0, 0), vertex(48, 16, 1, 0), vertex(16, 48, 0, 1),
                                             vertex(48, 16, 1, 0), vertex(48, 48, 1, 1), vertex(16, 48, 0, 1)};
        kBuffer.appendGeometry(akVertices, 6);
        return kBuffer;
    }

    // One frame: the background black, then the buffer drawn as CEGUI draws.
    void DrawFrame(const std::function<void()>& draw)
    {
        m_spEngine->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
        // ASSERT_TRUE returns from DrawFrame only: after a failed BeginFrame the calling test goes
        // on, already marked as failed.
        ASSERT_TRUE(m_spEngine->BeginFrame());
        m_spEngine->ClearBuffer();
        // The GUI's begin and end calls nest inside the engine's frame, and the target is active
        // just while the callback draws.
        m_pRenderer->beginRendering();
        m_pRenderer->getDefaultRenderTarget().activate();
        draw();
        m_pRenderer->getDefaultRenderTarget().deactivate();
        m_pRenderer->endRendering();
        m_spEngine->EndFrame();
    }

    // Gives one pixel as the bytes red, green, blue, alpha. A failed read is recorded as a test
    // failure but does not end the test.
    Rgba Pixel(unsigned int uiX, unsigned int uiY)
    {
        Rgba vPixel;
        EXPECT_TRUE(m_spEngine->ReadPixels(uiX, uiY, 1, 1, vPixel));
        return vPixel;
    }

    ::Test::COutputCapture m_output;
    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "gl"};
    // Members are destroyed in reverse order, so the engine is let go after the renderer made on
    // it and while the two environment settings above still hold.
    NiDX9RendererPtr m_spEngine;
    std::unique_ptr<Sdk::NiCeguiRenderer> m_pRenderer;
    std::unique_ptr<::Test::CGuiNullLogger> m_pLogger;
    // Belongs to the renderer, so it must not be used once TearDown has reset that.
    CEGUI::Texture* m_pTexture = nullptr;
};

// The four coloured points lie one in each quadrant, far enough from the colour borders at 32 that
// texture filtering cannot mix two colours. (8, 8) and (56, 56) lie outside the quad and keep the
// background.
TEST_F(NiCeguiRendererGL, TexturedQuadLandsWhereItIsPut)
{
    CEGUI::GeometryBuffer& kQuad = Quad();
    DrawFrame([&] { kQuad.draw(); });
    EXPECT_EQ(Pixel(20, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(44, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(20, 44), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(44, 44), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(8, 8), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(56, 56), (Rgba{0, 0, 0, 255}));
}

TEST_F(NiCeguiRendererGL, ARotatedQuadIsTurnedAboutItsPivot)
{
    CEGUI::GeometryBuffer& kQuad = Quad();
    // The pivot is the quad's centre, so the turned quad covers the same square and only the
    // colours move. An offset (dx, dy) from it becomes (-dy, dx): red at (20, 20) has (-12, -12),
    // which turns into (12, -12), the point (44, 20).
    kQuad.setPivot(CEGUI::Vector3f(32, 32, 0));
    kQuad.setRotation(CEGUI::Quaternion::eulerAnglesDegrees(0, 0, 90));
    DrawFrame([&] { kQuad.draw(); });
    // A quarter turn clockwise on screen: the top-left quadrant goes to the top right.
    EXPECT_EQ(Pixel(44, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(44, 44), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(20, 44), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(20, 20), (Rgba{0, 0, 255, 255}));
}

TEST_F(NiCeguiRendererGL, ClippingAndBlendingFollowCegui)
{
    CEGUI::GeometryBuffer& kQuad = Quad();
    // Cuts the quad, which spans x 16 to 48, at x 32: (20, 20) is still drawn, while (40, 20)
    // stays black although it is inside the quad.
    kQuad.setClippingRegion(CEGUI::Rectf(0, 0, 32, SIZE));
    DrawFrame([&] { kQuad.draw(); });
    EXPECT_EQ(Pixel(20, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(40, 20), (Rgba{0, 0, 0, 255}));
    // The narrow region would cut the next shape too, so clipping is switched off before the
    // quad's vertices are dropped and a triangle takes their place.
    kQuad.setClippingActive(false);
    kQuad.reset();
    // Half-transparent white over black.
    CEGUI::Vertex akVertices[3];
    for (CEGUI::Vertex& kVertex : akVertices)
        kVertex.colour_val = CEGUI::Colour(1, 1, 1, 0.5f);
    akVertices[0].position = CEGUI::Vector3f(0, 0, 0);
    akVertices[1].position = CEGUI::Vector3f(64, 0, 0);
    akVertices[2].position = CEGUI::Vector3f(0, 64, 0);
    kQuad.appendGeometry(akVertices, 3);
    DrawFrame([&] { kQuad.draw(); });
    // (8, 8) is inside the triangle, as 8 + 8 is below 64. White at alpha 0.5 over black gives 255
    // * 0.5 = 127.5, hence 128 within 2. (60, 60) adds up to 120 and lies beyond the slanted edge.
    const Rgba vGrey = Pixel(8, 8);
    EXPECT_NEAR(vGrey[0], 128, 2);
    EXPECT_EQ(Pixel(60, 60), (Rgba{0, 0, 0, 255}));
}

TEST_F(NiCeguiRendererGL, TheEnginesDepthAndBlendStatesComeBackAfterAGuiFrame)
{
    CEGUI::GeometryBuffer& kQuad = Quad();
    NiDX9Device& kDevice = m_pRenderer->GetDevice();
    // With all four combinations, a frame that left some fixed state behind instead of the one it
    // found would fail in at least one of them.
    for (const bool bDepth : {false, true})
        for (const bool bBlend : {false, true})
        {
            kDevice.SetDepthTestState(bDepth);
            kDevice.SetAlphaBlend(bBlend);
            DrawFrame([&] { kQuad.draw(); });
            // Each setter answers the state it found.
            EXPECT_EQ(kDevice.SetDepthTestState(bDepth), bDepth) << bDepth << bBlend;
            EXPECT_EQ(kDevice.SetAlphaBlend(bBlend), bBlend) << bDepth << bBlend;
            EXPECT_EQ(m_spEngine->GetRenderTarget(), nullptr);
        }
    // The GUI's own drawing was blended whatever the engine had.
    EXPECT_EQ(Pixel(20, 20), (Rgba{255, 0, 0, 255}));
}

TEST_F(NiCeguiRendererGL, TexturesSurviveADeviceResetAndGeometryIsRebuilt)
{
    CEGUI::GeometryBuffer& kQuad = Quad();
    DrawFrame([&] { kQuad.draw(); });
    // The test neither loads the texture again nor refills the quad, so the second picture has to
    // come from what the renderer and the engine restore by themselves.
    m_spEngine->SimulateDeviceLoss();
    DrawFrame([&] { kQuad.draw(); });
    EXPECT_EQ(m_spEngine->GetResetCounter(), 1u);
    EXPECT_EQ(Pixel(20, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(44, 44), (Rgba{255, 255, 0, 255}));
}

TEST_F(NiCeguiRendererGL, ACooldownOverlayAtAQuarterCoversAQuarterTurn)
{
    CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Button");
    // The window covers the whole 64 x 64 picture, so the overlay's centre is (32, 32) and each
    // quarter of it is one 32 x 32 corner.
    pWindow->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, 64), CEGUI::UDim(0, 64)));
    CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(pWindow);
    ASSERT_EQ(m_pRenderer->AddCooldownOverlay(pWindow, 1.0f, 1.0f, 1.0f, 1.0f), 0);
    m_pRenderer->SetCooldownOverlayRatio(0, 0.25f);
    // Index 0 is the one overlay there is, so 1 and -1 must be ignored. Were either ratio of 1
    // applied to it, the three black points below would turn white.
    m_pRenderer->SetCooldownOverlayRatio(1, 1.0f);
    m_pRenderer->SetCooldownOverlayRatio(-1, 1.0f);
    DrawFrame([&] { m_pRenderer->DrawCooldownOverlays(); });
    // The quarter that ends at the top centre, clockwise: the top-left quarter.
    EXPECT_EQ(Pixel(16, 16), (Rgba{255, 255, 255, 255}));
    // Close to the top centre, where the covered quarter ends, but still left of x 32.
    EXPECT_EQ(Pixel(28, 4), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(48, 16), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(16, 48), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(48, 48), (Rgba{0, 0, 0, 255}));
    m_pRenderer->ClearCooldownOverlays();
    EXPECT_EQ(m_pRenderer->AddCooldownOverlay(nullptr, 0, 0, 0, 1), -1);
}

// A buffer made later at the freed buffer's address must not pass for the marker.
TEST_F(NiCeguiRendererGL, TheMarkerIsForgottenWithItsWindow)
{
    CEGUI::WindowManager& manager = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* pMarker = manager.createWindow("DefaultWindow", "Marker");
    // Kept as a number because the buffer is gone when the address is tested again.
    // IsOverlayMarker may therefore compare the pointer but not read through it.
    const auto uiBuffer = reinterpret_cast<std::uintptr_t>(&pMarker->getGeometryBuffer());
    const auto isMarker = [&]
    { return m_pRenderer->IsOverlayMarker(reinterpret_cast<const Sdk::NiCeguiGeometryBuffer*>(uiBuffer)); };
    m_pRenderer->SetOverlayMarker(pMarker);
    ASSERT_TRUE(isMarker());
    manager.destroyWindow(pMarker);
    // destroyWindow only moves the window to CEGUI's dead pool; the window and its geometry buffer
    // are freed here.
    manager.cleanDeadPool();
    EXPECT_FALSE(isMarker());
}

TEST_F(NiCeguiRendererGL, TimeSharesAreKeptOnlyWhileTimingIsOnAndStayWithinTheFrame)
{
    CEGUI::GeometryBuffer& kQuad = Quad();
    // Being a reference, it shows the renderer's current figures at each check below without being
    // fetched again.
    const Sdk::NiCeguiRenderer::CTimeShares& kShares = m_pRenderer->GetTimeShares();
    DrawFrame([&] { kQuad.draw(); });
    EXPECT_EQ(kShares.m_dRendererSeconds, 0.0);
    EXPECT_EQ(kShares.m_dDeviceSeconds, 0.0);

    m_pRenderer->SetTiming(true);
    // The clock is read around the whole frame, so the wall time bounds the renderer's share,
    // which in turn contains the device's.
    const auto kStart = std::chrono::steady_clock::now();
    DrawFrame(
        [&]
        {
            // Drawn through the target, then directly.
            m_pRenderer->getDefaultRenderTarget().draw(kQuad);
            // Covers the first draw exactly, and the texture is opaque, so the pixel has the same
            // colour as after a single draw.
            kQuad.draw();
        });
    const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    EXPECT_GT(kShares.m_dDeviceSeconds, 0.0);
    EXPECT_LE(kShares.m_dDeviceSeconds, kShares.m_dRendererSeconds);
    EXPECT_LE(kShares.m_dRendererSeconds, dWall);
    EXPECT_EQ(Pixel(20, 20), (Rgba{255, 0, 0, 255}));

    m_pRenderer->ResetCounters();
    EXPECT_EQ(kShares.m_dRendererSeconds, 0.0);
    EXPECT_EQ(m_pRenderer->GetDrawCount(), 0u);
}

TEST(NiCeguiOverlayTest, RatiosCoverTheirTurn)
{
    // Adds up the triangles, each six floats x, y for three corners, as half the absolute cross
    // product of two edges. For (0.5, 0.5), (0, 0), (0.5, 0) that is |(-0.5) * (-0.5) - 0 *
    // (-0.5)| / 2 = 0.125.
    auto area = [](float fRatio)
    {
        const std::vector<float> v = Sdk::NiCeguiRenderer::OverlayTriangles(0, 0, 1, 1, fRatio);
        double dArea = 0.0;
        for (size_t i = 0; i + 5 < v.size(); i += 6)
            dArea +=
                std::fabs((v[i + 2] - v[i]) * (v[i + 5] - v[i + 1]) - (v[i + 4] - v[i]) * (v[i + 3] - v[i + 1])) / 2;
        return dArea;
    };
    EXPECT_NEAR(area(1.0f), 1.0, 1e-6);
    // A ratio above 1 counts as 1; at 0 or below there are no triangles at all.
    EXPECT_NEAR(area(2.0f), 1.0, 1e-6);
    EXPECT_NEAR(area(0.5f), 0.5, 1e-6);
    EXPECT_NEAR(area(0.25f), 0.25, 1e-6);
    EXPECT_NEAR(area(0.125f), 0.125, 1e-6);
    EXPECT_TRUE(Sdk::NiCeguiRenderer::OverlayTriangles(0, 0, 1, 1, 0.0f).empty());
    EXPECT_TRUE(Sdk::NiCeguiRenderer::OverlayTriangles(0, 0, 1, 1, -1.0f).empty());
    // 0.125: exactly {centre, (0, 0), (0.5, 0)}.
    EXPECT_EQ(Sdk::NiCeguiRenderer::OverlayTriangles(0, 0, 1, 1, 0.125f),
              (std::vector<float>{0.5f, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f}));
    // 0.9375: the first segment's moving point sits at (0.75, 0).
    const std::vector<float> v = Sdk::NiCeguiRenderer::OverlayTriangles(0, 0, 1, 1, 0.9375f);
    // The full overlay starts at the top centre, and its start moves clockwise as the ratio falls.
    // Each of the eight half edges is worth 0.125, so 0.9375 leaves out half of one, and the start
    // lies midway between (0.5, 0) and (1, 0). It moves evenly along the edge, not by angle, which
    // keeps the area equal to the ratio.
    ASSERT_GE(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[2], 0.75f);
    EXPECT_FLOAT_EQ(v[3], 0.0f);
}

TEST(GuiRendererNiCeguiTest, InitNeedsAnEngineRenderer)
{
    ::Test::COutputCapture output;
    Sdk::CGuiRendererNiCegui renderer;
    // The cast picks the overload for engine renderers; Init also has one for Sdk::C3DRenderer
    // pointers.
    EXPECT_FALSE(renderer.Init(static_cast<NiDX9Renderer*>(nullptr)));
    EXPECT_EQ(renderer.GetCeguiRenderer(), nullptr);
    EXPECT_TRUE(output.Contains("Trying to initialize NetImmerse CEGUI renderer with NULL DX9 NetImmerse renderer"));
    EXPECT_FALSE(renderer.PreRender());

    ::Test::CScopedEnv device{"SKARVEL_DEVICE", "null"};
    NiDX9RendererPtr spEngine = CreateEngine(32);
    ASSERT_NE(spEngine, nullptr);
    EXPECT_TRUE(renderer.Init(spEngine));
    ASSERT_NE(renderer.GetCeguiRenderer(), nullptr);
    EXPECT_EQ(renderer.GetCeguiRenderer()->getDisplaySize(), CEGUI::Sizef(32, 32));
    EXPECT_EQ(renderer.GetCeguiRenderer()->getDisplayDPI(), CEGUI::Vector2f(96, 96));
    // Outside the engine's frame nothing is drawn.
    EXPECT_FALSE(renderer.PreRender());
    ASSERT_TRUE(spEngine->BeginFrame());
    EXPECT_TRUE(renderer.PreRender());
    spEngine->EndFrame();
    // Released by hand while the engine is alive: spEngine is declared after renderer, so at the
    // end of the scope it would go first.
    renderer.Release();
    EXPECT_EQ(renderer.GetCeguiRenderer(), nullptr);
}

// A kit 3D renderer that is not on the engine.
class COther3DRenderer : public Sdk::C3DRenderer
{
    SDK_CLASS_DESC(COther3DRenderer, Sdk::C3DRenderer)

public:
    // Both succeed without doing anything, and neither brings an engine renderer with it.
    bool Update(float) override { return true; }
    bool Step(float) override { return true; }
};

TEST(GuiRendererNiCeguiTest, TheKitRendererMustHoldAnEngineRenderer)
{
    if (NiDX9SystemDesc::GetSystemDesc() == nullptr)
        GTEST_SKIP() << "no video system here";
    ::Test::COutputCapture output;
    ::Test::CScopedEnv device{"SKARVEL_DEVICE", "null"};
    // The three refusals below, for null, for a foreign type and for a kit renderer without an
    // engine, share this one text, hence the count of 3.
    const char kWarning[] = "Trying to initialize NetImmerse CEGUI renderer with NULL DX9 NetImmerse renderer";
    Sdk::CGuiRendererNiCegui renderer;
    EXPECT_FALSE(renderer.Init(static_cast<Sdk::C3DRenderer*>(nullptr)));
    COther3DRenderer other;
    EXPECT_FALSE(renderer.Init(&other));
    // Before its Init the kit renderer has no engine renderer.
    Sdk::Gb::C3DRenderer kitRenderer;
    EXPECT_FALSE(renderer.Init(&kitRenderer));
    EXPECT_EQ(output.Count(kWarning), 3u);
    EXPECT_EQ(renderer.GetCeguiRenderer(), nullptr);

    Sdk::C3DVideoMode mode;
    // 48 wide and 40 high: with unequal sides, a swap would show in the display size checked
    // below.
    mode.Init(Sdk::C3DVideoModeInit(nullptr, 0, 48, 40, 32, 60, 0));
    auto pSettings = std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, "<Gb/>", Sdk::FORMAT_XML, false, false));
    ASSERT_TRUE(kitRenderer.Init(Sdk::Gb::C3DRendererInit(&mode, nullptr, nullptr, 0, pSettings.get())));
    // The same object that refused three times must accept now, so a failed Init may not leave it
    // unusable.
    EXPECT_TRUE(renderer.Init(&kitRenderer));
    ASSERT_NE(renderer.GetCeguiRenderer(), nullptr);
    EXPECT_EQ(renderer.GetCeguiRenderer()->getDisplaySize(), CEGUI::Sizef(48, 40));
    // The GUI renderer goes first, as it was set up on the engine renderer that the kit renderer
    // holds.
    renderer.Release();
    kitRenderer.Release();
}
} // namespace
