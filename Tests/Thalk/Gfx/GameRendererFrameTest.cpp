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
    bool Open(const char* pcDevice)
    {
        m_pDevice = std::make_unique<::Test::CScopedEnv>("SKARVEL_DEVICE", pcDevice);
        m_kMode.m_uiWidth = 40;
        m_kMode.m_uiHeight = 20;
        m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
        return m_kRenderer.Init(&m_kSettings, nullptr, nullptr, &m_kMode, nullptr, nullptr);
    }
    void TearDown() override { m_kRenderer.Release(); }

    // A flat red square under the scene root, registered with the passes.
    NiNode* AddModel()
    {
        NiNode* pkModel = ::Test::MakeFlatRedModel();
        m_kRenderer.GetSceneRoot()->AttachChild(pkModel);
        m_kRenderer.GetSceneRoot()->Update(0.0f);
        m_kRenderer.AddNode(pkModel);
        return pkModel;
    }
    // The model and the camera leave, so the scene root is the renderer's only.
    void RemoveModel(NiNode* pkModel)
    {
        m_kRenderer.RemoveNode(pkModel);
        m_kRenderer.GetSceneRoot()->DetachChild(pkModel);
        m_kRenderer.SetCamera(nullptr);
    }

    std::vector<uint8_t> Pixel(unsigned int uiX, unsigned int uiY)
    {
        std::vector<uint8_t> vucPixel;
        EXPECT_TRUE(m_kRenderer.GetNiRenderer()->ReadPixels(uiX, uiY, 1, 1, vucPixel));
        return vucPixel;
    }

    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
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
    EXPECT_EQ(pkContext->m_pCamera, nullptr);

    m_kRenderer.Release();
    EXPECT_EQ(m_kRenderer.GetNiRenderer(), nullptr);
    EXPECT_EQ(m_kRenderer.GetSceneRoot(), nullptr);
    EXPECT_FALSE(m_kRenderer.IsRenderingEnabled());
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
    EXPECT_EQ(m_kRenderer.GetNiRenderer(), nullptr);
    m_kRenderer.Release();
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
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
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
    EXPECT_EQ(Pixel(20, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(2, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(m_kRenderer.GetCurrentCamera(), nullptr);

    RemoveModel(pkModel);
}

TEST_F(GameRendererLevel, ALostDeviceIsResetBeforeTheNextFrameWhichDrawsTheSame)
{
    if (!Open("gl"))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    NiNode* pkModel = AddModel();
    NiCameraPtr spCamera = ::Test::CreateForwardCamera();
    m_kRenderer.SetCamera(spCamera);
    int32_t iFrameMs = 16;
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    std::vector<uint8_t> vucBefore;
    NiDX9Renderer* pkEngine = m_kRenderer.GetNiRenderer();
    ASSERT_TRUE(pkEngine->ReadPixels(0, 0, 40, 20, vucBefore));
    Gfx::Win32::CDX9RenderTarget* pkMain = m_kRenderer.GetMainRenderTarget();

    pkEngine->SimulateDeviceLoss();
    ASSERT_TRUE(m_kRenderer.Step(iFrameMs));
    std::vector<uint8_t> vucAfter;
    ASSERT_TRUE(pkEngine->ReadPixels(0, 0, 40, 20, vucAfter));
    EXPECT_EQ(pkEngine->GetResetCounter(), 1u);
    EXPECT_EQ(m_kRenderer.GetMainRenderTarget(), pkMain);
    EXPECT_EQ(vucAfter, vucBefore);

    RemoveModel(pkModel);
}

TEST_F(GameRendererLevel, DebugCommandsSwitchTheRendererUntilItIsReleased)
{
    Sdk::CInputCommandManager kCommands;
    ASSERT_TRUE(kCommands.Init());
    ASSERT_TRUE(Open("null"));
    auto Fire = [&](const char* pcCommand) { (*kCommands.FindSignal(pcCommand))(nullptr); };
    NiNode* pkModel = AddModel();
    NiCameraPtr spCamera = ::Test::CreateForwardCamera();
    m_kRenderer.SetCamera(spCamera);
    NiDX9Renderer* pkEngine = m_kRenderer.GetNiRenderer();
    int32_t iFrameMs = 16;

    Fire("ToggleShadowComputation");
    Fire("ToggleLightPOV");
    Fire("ToggleGrassRendering");
    EXPECT_FALSE(m_kRenderer.m_bShadowComputation);
    EXPECT_TRUE(m_kRenderer.m_bLightPOV);
    EXPECT_TRUE(m_kRenderer.m_bGrassRendering);
    Fire("ToggleLightPOV");

    // Without primitives the frame prepares its geometry and draws none.
    Fire("ToggleDrawPrimitive");
    EXPECT_FALSE(pkEngine->GetDrawPrimitives());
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
    EXPECT_EQ(pkEngine->GetFrameCount(), uiFrames + 1);
    Fire("ToggleRendering");
    EXPECT_TRUE(m_kRenderer.m_bSceneRendering);
    Fire("ReloadShaders");

    RemoveModel(pkModel);
    m_kRenderer.Release();
    Fire("ToggleRendering");
    EXPECT_TRUE(m_kRenderer.m_bSceneRendering);
    kCommands.Release();
}

namespace
{
// The game as the renderer sees it, wanting glow or not.
class CGlowGame : public Thalk::CRendererGame
{
public:
    explicit CGlowGame(bool bGlow) : m_bGlow(bGlow) { Thalk::SetRendererGame(this); }
    ~CGlowGame() override { Thalk::SetRendererGame(nullptr); }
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
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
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

    m_kRenderer.SetGuiSystem(nullptr);
    RemoveModel(pkModel);
}
