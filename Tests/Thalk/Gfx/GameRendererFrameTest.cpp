#include "Thalk/Gfx/Renderer.h"

#include "Gfx/DrawFixture.h"
#include "Gfx/ScreenshotManager.h"
#include "Gfx/Win32/DX9RenderTarget.h"
#include "Gfx/Win32/HardwareMouse.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKey.h"
#include "Sdk/Main/Win32/Win32BaseApp.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/RendererGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
// The game renderer made as the game makes it, on a 40x20 video mode.
class GameRendererLevel : public ::testing::Test
{
protected:
    // Returns the result of Init, so each test decides whether a device that cannot be made is a
    // failure. The mode and the shader folder are set first because Init reads them.
    bool Open(const char* pcDevice)
    {
        m_pDevice = std::make_unique<::Test::CScopedEnv>("SKARVEL_DEVICE", pcDevice);
        m_kMode.m_uiWidth = 40;
        m_kMode.m_uiHeight = 20;
        m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
        return m_kRenderer.Init(&m_kSettings, nullptr, nullptr, &m_kMode, nullptr, nullptr);
    }
    // Some tests have released the renderer already, so Release has to bear a second call.
    void TearDown() override { m_kRenderer.Release(); }

    // A flat red square under the scene root, registered with the passes.
    NiNode* AddModel()
    {
        NiNode* pkModel = ::Test::MakeFlatRedModel();
        m_kRenderer.GetSceneRoot()->AttachChild(pkModel);
        // Brings the world transforms up to date after attaching, so the square is placed before
        // the first frame.
        m_kRenderer.GetSceneRoot()->Update(0.0f);
        m_kRenderer.AddNode(pkModel);
        return pkModel;
    }
    // The model and the camera leave, so the scene root is the renderer's only.
    void RemoveModel(NiNode* pkModel)
    {
        // Undoes AddModel in reverse: the passes let go of the node while the scene root still
        // holds it. The pointer is not to be used after this.
        m_kRenderer.RemoveNode(pkModel);
        m_kRenderer.GetSceneRoot()->DetachChild(pkModel);
        m_kRenderer.SetCamera(nullptr);
    }

    // Returns four bytes, red, green, blue and alpha, of the last frame drawn. A failed read is
    // recorded and also fails the caller's comparison.
    std::vector<uint8_t> Pixel(unsigned int uiX, unsigned int uiY)
    {
        std::vector<uint8_t> vucPixel;
        EXPECT_TRUE(m_kRenderer.GetNiRenderer()->ReadPixels(uiX, uiY, 1, 1, vucPixel));
        return vucPixel;
    }

    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    // A pointer, since the device name is known only when Open is called. It stands before
    // m_kRenderer so that the variable is destroyed after the renderer.
    std::unique_ptr<::Test::CScopedEnv> m_pDevice;
    ::Test::CTempDir m_kDir;
    Sdk::CDataTree m_kSettings;
    Sdk::C3DVideoMode m_kMode;
    Thalk::CRenderer m_kRenderer;
};

using Rgba = std::vector<uint8_t>;
} // namespace

TEST_F(GameRendererLevel, InitMakesTheDeviceOfTheVideoModeAndEverythingThatDrawsOnIt)
{
    ASSERT_TRUE(Open("null"));
    NiDX9Renderer* pkEngine = m_kRenderer.GetNiRenderer();
    ASSERT_NE(pkEngine, nullptr);
    EXPECT_EQ(pkEngine->GetCreationParameters().m_uiWidth, 40u);
    EXPECT_EQ(pkEngine->GetCreationParameters().m_uiHeight, 20u);
    ASSERT_NE(m_kRenderer.GetSceneRoot(), nullptr);
    EXPECT_EQ(m_kRenderer.GetSceneRoot()->GetChildCount(), 0u);
    EXPECT_NE(m_kRenderer.GetGlobalFog(), nullptr);
    EXPECT_NE(m_kRenderer.GetMainRenderTarget(), nullptr);
    // Two passes are the count without glow. A game that wants glow gets a third, as a later test
    // shows.
    EXPECT_EQ(m_kRenderer.GetPassCount(), 2u);
    EXPECT_NE(m_kRenderer.GetHardwareMouse(), nullptr);
    EXPECT_NE(m_kRenderer.GetScreenshotManager(), nullptr);
    ASSERT_NE(m_kRenderer.GetAnimManager(), nullptr);
    EXPECT_TRUE(m_kRenderer.GetAnimManager()->IsInitialized());
    EXPECT_TRUE(m_kRenderer.IsRenderingEnabled());

    int32_t iFrameMs = 16;
    EXPECT_TRUE(m_kRenderer.Step(iFrameMs));
    const Gfx::CRenderContext* pkContext = m_kRenderer.GetRenderContext();
    ASSERT_NE(pkContext, nullptr);
    EXPECT_EQ(pkContext->m_pScene, m_kRenderer.GetSceneRoot());
    EXPECT_EQ(pkContext->m_pRenderer, pkEngine);
    // The context exists without a camera, and the step above succeeded that way too.
    EXPECT_EQ(pkContext->m_pCamera, nullptr);

    m_kRenderer.Release();
    EXPECT_EQ(m_kRenderer.GetNiRenderer(), nullptr);
    EXPECT_EQ(m_kRenderer.GetSceneRoot(), nullptr);
    EXPECT_FALSE(m_kRenderer.IsRenderingEnabled());
    // A released renderer refuses to step instead of using the engine it no longer has.
    EXPECT_FALSE(m_kRenderer.Step(iFrameMs));
}

TEST_F(GameRendererLevel, InitFailsWithoutVideoModeOrEffectsAndReleaseCleansUp)
{
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
    m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
    // No settings are the defaults.
    EXPECT_TRUE(m_kRenderer.Init(nullptr, nullptr, nullptr, &m_kMode, nullptr, nullptr));
    EXPECT_NE(m_kRenderer.GetNiRenderer(), nullptr);
    m_kRenderer.Release();
    EXPECT_FALSE(m_kRenderer.Init(&m_kSettings, nullptr, nullptr, nullptr, nullptr, nullptr));
    // Without a video mode no engine is left behind, even before Release is called.
    EXPECT_EQ(m_kRenderer.GetNiRenderer(), nullptr);
    m_kRenderer.Release();
    // The folder does not exist, so Init has a device and a mode but no effects to load. Release
    // must then clear what was made up to that point.
    m_kRenderer.SetShaderFolder((m_kDir.Path() / "NoShaders").string());
    m_kMode.m_uiWidth = 8;
    m_kMode.m_uiHeight = 8;
    EXPECT_FALSE(m_kRenderer.Init(&m_kSettings, nullptr, nullptr, &m_kMode, nullptr, nullptr));
    m_kRenderer.Release();
    EXPECT_EQ(m_kRenderer.GetNiRenderer(), nullptr);
}

TEST_F(GameRendererLevel, AStepDrawsTheSceneRootFromTheCameraOverTheBackground)
{
    if (!Open("gl"))
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    // Guards the pixel checks, which would mean nothing on a device that draws nothing.
    ASSERT_FALSE(m_kRenderer.GetNiRenderer()->IsNullDevice());
    NiNode* pkModel = AddModel();
    NiCameraPtr spCamera = ::Test::CreateForwardCamera();
    m_kRenderer.SetBackgroundColor(NiColorA(0.0f, 0.0f, 1.0f, 1.0f));

    // Without a camera only the background.
    int32_t iFrameMs = 16;
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    EXPECT_EQ(Pixel(20, 10), (Rgba{0, 0, 255, 255}));

    m_kRenderer.SetCamera(spCamera);
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    // The middle of the 40x20 frame lies on the square. The pixel at 2, 2 lies outside it and
    // keeps the background blue.
    EXPECT_EQ(Pixel(20, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(2, 2), (Rgba{0, 0, 255, 255}));
    // The camera given to SetCamera counts as current only while a frame is drawn, so it is null
    // again after the step.
    EXPECT_EQ(m_kRenderer.GetCurrentCamera(), nullptr);

    RemoveModel(pkModel);
}

TEST_F(GameRendererLevel, ALostDeviceIsResetBeforeTheNextFrameWhichDrawsTheSame)
{
    if (!Open("gl"))
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    NiNode* pkModel = AddModel();
    NiCameraPtr spCamera = ::Test::CreateForwardCamera();
    m_kRenderer.SetCamera(spCamera);
    int32_t iFrameMs = 16;
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    std::vector<uint8_t> vucBefore;
    NiDX9Renderer* pkEngine = m_kRenderer.GetNiRenderer();
    // Reads the whole frame, 40 * 20 pixels of 4 bytes or 3200 bytes, so a difference anywhere is
    // noticed.
    ASSERT_TRUE(pkEngine->ReadPixels(0, 0, 40, 20, vucBefore));
    Gfx::Win32::CDX9RenderTarget* pkMain = m_kRenderer.GetMainRenderTarget();

    pkEngine->SimulateDeviceLoss();
    // One call both resets the lost device and draws the frame. The counter below confirms a
    // single reset.
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    std::vector<uint8_t> vucAfter;
    ASSERT_TRUE(pkEngine->ReadPixels(0, 0, 40, 20, vucAfter));
    EXPECT_EQ(pkEngine->GetResetCounter(), 1u);
    // The main target is the same object after the reset, so a pointer to it taken earlier still
    // matches.
    EXPECT_EQ(m_kRenderer.GetMainRenderTarget(), pkMain);
    EXPECT_EQ(vucAfter, vucBefore);

    RemoveModel(pkModel);
}

TEST_F(GameRendererLevel, DebugCommandsSwitchTheRendererUntilItIsReleased)
{
    // Set up before Open and released after the renderer, because the renderer listens to its
    // signals in between.
    Sdk::CInputCommandManager kCommands;
    ASSERT_TRUE(kCommands.Init());
    ASSERT_TRUE(Open("null"));
    // The signal is called without a check for null, so a command the renderer or manager does not
    // know would crash the test rather than fail it.
    auto Fire = [&](const char* pcCommand) { (*kCommands.FindSignal(pcCommand))(nullptr); };
    NiNode* pkModel = AddModel();
    NiCameraPtr spCamera = ::Test::CreateForwardCamera();
    m_kRenderer.SetCamera(spCamera);
    NiDX9Renderer* pkEngine = m_kRenderer.GetNiRenderer();
    int32_t iFrameMs = 16;

    Fire("ToggleShadowComputation");
    Fire("ToggleLightPOV");
    Fire("ToggleGrassRendering");
    // Each was toggled once, so shadows start switched on while the light's view and grass start
    // switched off.
    EXPECT_FALSE(m_kRenderer.m_bShadowComputation);
    EXPECT_TRUE(m_kRenderer.m_bLightPOV);
    EXPECT_TRUE(m_kRenderer.m_bGrassRendering);
    // Switched back, so that the frames below are drawn from the camera's view.
    Fire("ToggleLightPOV");

    // Without primitives the frame prepares its geometry and draws none.
    Fire("ToggleDrawPrimitive");
    EXPECT_FALSE(pkEngine->GetDrawPrimitives());
    // Kept for both comparisons: the count must stand still with primitives off and rise once they
    // are on again.
    unsigned int uiDraws = pkEngine->GetDrawCount();
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    EXPECT_EQ(pkEngine->GetDrawCount(), uiDraws);
    Fire("ToggleDrawPrimitive");
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    EXPECT_GT(pkEngine->GetDrawCount(), uiDraws);

    // Without scene rendering the frame still clears and presents.
    Fire("ToggleRendering");
    EXPECT_FALSE(m_kRenderer.m_bSceneRendering);
    uiDraws = pkEngine->GetDrawCount();
    const unsigned int uiFrames = pkEngine->GetFrameCount();
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    EXPECT_EQ(pkEngine->GetDrawCount(), uiDraws);
    // The frame counter rises by one while the draw counter stands still, so the frame ran without
    // the scene.
    EXPECT_EQ(pkEngine->GetFrameCount(), uiFrames + 1);
    Fire("ToggleRendering");
    EXPECT_TRUE(m_kRenderer.m_bSceneRendering);
    Fire("ReloadShaders");

    // Has to come before Release, after which the renderer has no scene root to detach from.
    RemoveModel(pkModel);
    m_kRenderer.Release();
    Fire("ToggleRendering");
    // The command no longer reaches the renderer, otherwise this toggle would have turned the flag
    // off.
    EXPECT_TRUE(m_kRenderer.m_bSceneRendering);
    kCommands.Release();
}

namespace
{
// The game as the renderer sees it, wanting glow or not.
class CGlowGame : public Thalk::CRendererGame
{
public:
    // Registers itself as the current game for its lifetime, and the destructor clears the
    // registration.
    explicit CGlowGame(bool bGlow) : m_bGlow(bGlow) { Thalk::SetRendererGame(this); }
    ~CGlowGame() override { Thalk::SetRendererGame(nullptr); }
    // Not copied, because the registration is by address and a copy's destructor would clear it
    // while the first object still lives.
    CGlowGame(const CGlowGame&) = delete;
    CGlowGame& operator=(const CGlowGame&) = delete;
    Thalk::CRenderer* GetRenderer() override { return nullptr; }
    Sdk::C3DVideoMode* Get3DVideoMode() override { return nullptr; }
    Sdk::CInputCommandManager* GetCommandManager() override { return nullptr; }
    std::string GetProductName() override { return {}; }
    bool IsGlowWanted() override { return m_bGlow; }
    void ResizeWindow(int, int) override {}

private:
    bool m_bGlow;
};
} // namespace

TEST_F(GameRendererLevel, GlowIsMadeOnlyWhenTheGameWantsIt)
{
    for (const bool bGlow : {true, false})
    {
        // Made before Open, since Init asks the game whether it wants glow. The renderer is
        // released at the end of the round, before this object goes.
        CGlowGame kGame(bGlow);
        ASSERT_TRUE(Open("null"));
        EXPECT_EQ(m_kRenderer.m_bGlowEnabled, bGlow);
        EXPECT_EQ(m_kRenderer.GetPassCount(), bGlow ? 3u : 2u);
        EXPECT_EQ(m_kRenderer.GetGlowRenderTarget() != nullptr, bGlow);
        m_kRenderer.Release();
    }
}

namespace
{
// A GUI that paints the whole frame green, and says whether the engine had a
// frame open for it.
class CPaintingGui : public Sdk::CGuiSystem
{
public:
    explicit CPaintingGui(NiDX9Renderer* pkEngine) : m_pkEngine(pkEngine) {}
    bool Render() override
    {
        ++m_iCalls;
        m_bInFrame = m_pkEngine->IsInFrame();
        // Clearing with green covers every pixel, so any pixel tells whether the GUI came last.
        m_pkEngine->SetBackgroundColor(NiColorA(0.0f, 1.0f, 0.0f, 1.0f));
        m_pkEngine->ClearBuffer();
        return true;
    }

    NiDX9Renderer* m_pkEngine;
    int m_iCalls = 0;
    bool m_bInFrame = false;
};
} // namespace

TEST_F(GameRendererLevel, TheGuiIsDrawnOverThePresentedFrameOnlyAndInAnEngineFrame)
{
    if (!Open("gl"))
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    NiNode* pkModel = AddModel();
    NiCameraPtr spCamera = ::Test::CreateForwardCamera();
    m_kRenderer.SetCamera(spCamera);
    CPaintingGui kGui(m_kRenderer.GetNiRenderer());
    m_kRenderer.SetGuiSystem(&kGui);

    // Drawn after the scene, before the present: the presented frame is the GUI's.
    int32_t iFrameMs = 16;
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    EXPECT_EQ(kGui.m_iCalls, 1);
    EXPECT_TRUE(kGui.m_bInFrame);
    EXPECT_EQ(Pixel(20, 10), (Rgba{0, 255, 0, 255}));

    // A frame drawn into a target of its own is not presented and gets no GUI.
    Gfx::CRenderContext kOffscreen = *m_kRenderer.GetRenderContext();
    kOffscreen.m_pOutputTarget = m_kRenderer.GetMainRenderTarget();
    ASSERT_TRUE(m_kRenderer.RenderFrame(&kOffscreen));
    EXPECT_EQ(kGui.m_iCalls, 1);

    // With GUI drawing switched off the scene is what is presented.
    m_kRenderer.m_bGuiDrawing = false;
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    EXPECT_EQ(kGui.m_iCalls, 1);
    EXPECT_EQ(Pixel(20, 10), (Rgba{255, 0, 0, 255}));

    // The GUI is a local object and goes before the fixture releases the renderer, so the pointer
    // is taken back here.
    m_kRenderer.SetGuiSystem(nullptr);
    RemoveModel(pkModel);
}

namespace
{
// Records the lines the debug helpers ask for.
class CLineRecorder : public Thalk::CRenderer
{
public:
    // The debug shapes end in this virtual call. Overriding it catches their lines without Init or
    // a device, and checks that the colour is passed on unchanged.
    bool DrawDebugLine(const NiPoint3& kStart, const NiPoint3& kEnd, const NiColorA& kColor) override
    {
        m_vLines.push_back({kStart, kEnd});
        EXPECT_EQ(kColor, NiColorA(0.25f, 0.5f, 0.75f, 1.0f));
        return true;
    }
    std::vector<std::pair<NiPoint3, NiPoint3>> m_vLines;
};

// Allows a small difference, since the circle's points come from rounded trigonometry.
void ExpectPoint(const NiPoint3& kActual, float fX, float fY, float fZ)
{
    EXPECT_NEAR(kActual.x, fX, 1e-5f);
    EXPECT_NEAR(kActual.y, fY, 1e-5f);
    EXPECT_NEAR(kActual.z, fZ, 1e-5f);
}

// A bare application, so the renderer has a window-message signal to join.
class CWindowlessApp : public Sdk::Win32::CBaseApp
{
public:
    CWindowlessApp() { SetArgs(false, nullptr, nullptr, "", 0, 0); }
};
} // namespace

TEST(GameRendererDebugShapes, LinesSquaresAndCirclesLieOnThePlaneAtTheirHeight)
{
    const NiColorA kColor(0.25f, 0.5f, 0.75f, 1.0f);
    CLineRecorder kRenderer;
    // The height is given in hundredths: 150 puts the line at 1.5, and -50 below puts the square
    // at -0.5.
    kRenderer.DrawDebugLine2D(NiPoint2(1, 2), NiPoint2(3, -4), kColor, 150);
    ASSERT_EQ(kRenderer.m_vLines.size(), 1u);
    ExpectPoint(kRenderer.m_vLines[0].first, 1, 2, 1.5f);
    ExpectPoint(kRenderer.m_vLines[0].second, 3, -4, 1.5f);

    // Clockwise from the top left corner, and closed.
    kRenderer.m_vLines.clear();
    kRenderer.DrawDebugSquare(NiPoint2(10, 20), 4.0f, kColor, -50);
    ASSERT_EQ(kRenderer.m_vLines.size(), 4u);
    // A side of 4 around 10, 20 reaches 2 each way, so x runs from 8 to 12 and y from 18 to 22.
    // The first corner is repeated at the end, which lets line i end at entry i + 1.
    const float afCorners[5][2] = {{8, 22}, {12, 22}, {12, 18}, {8, 18}, {8, 22}};
    for (unsigned int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        ExpectPoint(kRenderer.m_vLines[i].first, afCorners[i][0], afCorners[i][1], -0.5f);
        ExpectPoint(kRenderer.m_vLines[i].second, afCorners[i + 1][0], afCorners[i + 1][1], -0.5f);
    }

    // 36 joined segments every 10 degrees, from angle 0 back to it.
    kRenderer.m_vLines.clear();
    const float fX = 1.0f, fY = -1.0f, fZ = 3.0f, fRadius = 2.0f;
    kRenderer.DrawDebugCircle(fX, fY, fZ, fRadius, kColor);
    ASSERT_EQ(kRenderer.m_vLines.size(), 36u);
    // Angle 0 lies at centre x plus radius, 1 + 2 = 3. Segment 9 starts at 90 degrees, where y is
    // -1 + 2 = 1. The z value is used as given, not in hundredths.
    ExpectPoint(kRenderer.m_vLines[0].first, 3, -1, 3);
    ExpectPoint(kRenderer.m_vLines[9].first, 1, 1, 3);
    ExpectPoint(kRenderer.m_vLines[35].second, 3, -1, 3);
    // Compared exactly, without the tolerance used above, so that neighbouring segments leave no
    // gap.
    for (unsigned int i = 1; i < 36; ++i)
        EXPECT_EQ(kRenderer.m_vLines[i].first, kRenderer.m_vLines[i - 1].second);

    // A circle of radius 0 is 36 lines of no length at its centre.
    kRenderer.m_vLines.clear();
    const float fNoRadius = 0.0f;
    kRenderer.DrawDebugCircle(fX, fY, fZ, fNoRadius, kColor);
    ASSERT_EQ(kRenderer.m_vLines.size(), 36u);
    for (const auto& kLine : kRenderer.m_vLines)
    {
        ExpectPoint(kLine.first, 1, -1, 3);
        ExpectPoint(kLine.second, 1, -1, 3);
    }
}

TEST_F(GameRendererLevel, TheCursorMessageOfTheApplicationReachesTheRendererWhileItLives)
{
    constexpr unsigned int kSetCursor = 0x20;
    CWindowlessApp kApp;
    // With nobody connected the signal returns false, which is how the test tells whether a
    // renderer answers.
    EXPECT_FALSE(kApp.m_sigWindowMessage(nullptr, kSetCursor)) << "not connected before Init";
    ASSERT_TRUE(Open("null"));
    EXPECT_TRUE(kApp.m_sigWindowMessage(nullptr, kSetCursor));
    // Another message number goes unanswered, so the renderer claims the cursor message and not
    // everything sent to it.
    EXPECT_FALSE(kApp.m_sigWindowMessage(nullptr, 0x200));
    // Released and started again, it answers again.
    m_kRenderer.Release();
    ASSERT_TRUE(Open("null"));
    EXPECT_TRUE(kApp.m_sigWindowMessage(nullptr, kSetCursor));
    m_kRenderer.Release();
    EXPECT_FALSE(kApp.m_sigWindowMessage(nullptr, kSetCursor)) << "no hardware mouse after Release";
    {
        // The fixture's renderer is released by now, so the answer below comes from this one. It
        // leaves the block without a call to Release, and its destructor alone must disconnect it,
        // or the signal would call a destroyed object.
        Thalk::CRenderer kOther;
        m_kMode.m_uiWidth = 40;
        m_kMode.m_uiHeight = 20;
        kOther.SetShaderFolder(SKARVEL_SHADER_DATA);
        ASSERT_TRUE(kOther.Init(&m_kSettings, nullptr, nullptr, &m_kMode, nullptr, nullptr));
        EXPECT_TRUE(kApp.m_sigWindowMessage(nullptr, kSetCursor));
    }
    // The renderer that went took its slot with it.
    EXPECT_FALSE(kApp.m_sigWindowMessage(nullptr, kSetCursor));
}
