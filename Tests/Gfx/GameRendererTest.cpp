#include "Gfx/Renderer.h"
#include "Gfx/Win32/DX9RenderTarget.h"
#include "Gfx/Win32/RenderPassMain.h"
#include "Gfx/Win32/RenderPassPost.h"

#include "Gfx/DrawFixture.h"
#include "Gfx/Effect/EffectLibrary.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr unsigned int kSize = ::Test::kDrawSize;

class GameRenderer : public ::testing::Test
{
protected:
    void Open()
    {
        m_spRenderer = ::Test::CreateDrawRenderer();
        if (m_spRenderer == nullptr)
            return;
        m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
        ASSERT_TRUE(m_kRenderer.InitDefaults(&Sdk::CDataTree::GetEmpty()));
        m_spCamera = ::Test::CreateForwardCamera();
        m_spScene = new NiNode;
        m_kContext.m_pScene = m_spScene;
        m_kContext.m_pCamera = m_spCamera;
        m_kContext.m_pRenderer = m_spRenderer;
    }
    void TearDown() override
    {
        m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
        // The frame's shader globals (light, glow) stay with this test.
        NiShaderConstants::RemoveAll();
        EXPECT_EQ(Gfx::GetEffectShaderLibrary(), nullptr);
        EXPECT_EQ(NiShaderFactory::GetInstance().GetLibraryCount(), 0u);
    }

    void AddModel()
    {
        NiNode* pkModel = ::Test::MakeFlatRedModel();
        m_spScene->AttachChild(pkModel);
        m_spScene->Update(0.0f);
        m_kRenderer.AddNode(pkModel);
    }

    // Draws one frame into an output target, so it is not presented, and
    // reads that target, rows as the back buffer reads. The back buffer is
    // left as it was (but by a device reset).
    std::vector<uint8_t> Frame()
    {
        Gfx::Win32::CDX9RenderTarget* pkOutput = m_kRenderer.GetRenderTargetMgr()->CreateRenderTarget(
            kSize, kSize, NiDX9Renderer::D3DFMT_A8R8G8B8, NiDX9Renderer::D3DFMT_UNKNOWN, false, false);
        std::vector<uint8_t> vucBefore;
        m_spRenderer->ReadPixels(0, 0, kSize, kSize, vucBefore);
        const auto uiResets = m_spRenderer->GetResetCounter();
        m_kContext.m_pOutputTarget = pkOutput;
        EXPECT_TRUE(m_kRenderer.RenderFrame(&m_kContext));
        m_kContext.m_pOutputTarget = nullptr;
        std::vector<uint8_t> vucFrame;
        EXPECT_TRUE(m_spRenderer->ReadTexture(pkOutput->GetRenderTarget()->GetTextureHandle(), vucFrame));
        pkOutput->Release();
        delete pkOutput;
        std::vector<uint8_t> vucAfter;
        m_spRenderer->ReadPixels(0, 0, kSize, kSize, vucAfter);
        // A device reset makes the back buffer again.
        if (m_spRenderer->GetResetCounter() == uiResets)
        {
            EXPECT_EQ(vucAfter, vucBefore) << "an off-screen frame drew into the back buffer";
        }
        return vucFrame;
    }

    Gfx::CRenderer m_kRenderer;
    NiDX9RendererPtr m_spRenderer;
    NiCameraPtr m_spCamera;
    NiNodePtr m_spScene;
    Gfx::CRenderContext m_kContext;
};

class GLGameRenderer : public ::Test::COnGL<GameRenderer>
{
};
class NullGameRenderer : public ::Test::COnNull<GameRenderer>
{
};

using Rgba = std::vector<uint8_t>;

Rgba At(const std::vector<uint8_t>& vucFrame, unsigned int uiX, unsigned int uiY)
{
    const uint8_t* puc = vucFrame.data() + (uiY * kSize + uiX) * 4;
    return Rgba(puc, puc + 4);
}
} // namespace

TEST_F(GLGameRenderer, AFrameClearsToTheBackgroundAndDrawsTheRegisteredModels)
{
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    ASSERT_NE(m_kRenderer.GetMainRenderTarget(), nullptr);
    m_kRenderer.SetBackgroundColor(NiColorA(0.0f, 0.0f, 1.0f, 1.0f));
    AddModel();
    const std::vector<uint8_t> vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    EXPECT_EQ(At(vucFrame, 16, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(vucFrame, 2, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(m_kRenderer.GetCurrentCamera(), nullptr);

    // The main target holds a copy of the scene for the later passes.
    std::vector<uint8_t> vucMain;
    ASSERT_TRUE(
        m_spRenderer->ReadTexture(m_kRenderer.GetMainRenderTarget()->GetRenderTarget()->GetTextureHandle(), vucMain));
    EXPECT_EQ(vucMain, vucFrame);

    // A lost device is reset by the next frame, which draws the same.
    m_spRenderer->SimulateDeviceLoss();
    EXPECT_EQ(Frame(), vucFrame);
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
}

TEST_F(GLGameRenderer, APreviewKeepsItsClearGroundWhereTheScreenIsOpaque)
{
    // A preview drawn into a window over a transparent ground shows the
    // window under it where the scene has nothing; the screen's own frame
    // has no window under it and stays opaque.
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    m_kRenderer.SetBackgroundColor(NiColorA(0.0f, 0.0f, 1.0f, 0.0f));
    AddModel();
    const std::vector<uint8_t> vucPreview = Frame();
    ASSERT_EQ(vucPreview.size(), kSize * kSize * 4);
    EXPECT_EQ(At(vucPreview, 16, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(vucPreview, 2, 2), (Rgba{0, 0, 255, 0}));

    ASSERT_TRUE(m_kRenderer.RenderFrame(&m_kContext));
    std::vector<uint8_t> vucScreen;
    m_spRenderer->ReadPixels(0, 0, kSize, kSize, vucScreen);
    ASSERT_EQ(vucScreen.size(), kSize * kSize * 4);
    EXPECT_EQ(At(vucScreen, 16, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(vucScreen, 2, 2), (Rgba{0, 0, 255, 255}));
}

TEST_F(GLGameRenderer, GlowAddsLightAroundWhatIsAboveTheThresholdAndNowhereElse)
{
    // A flat red square (red 1, above the threshold 0.75) and, on its own,
    // a grey one at 0.6 (below it), over black.
    m_kRenderer.m_bGlowEnabled = true;
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    ASSERT_EQ(m_kRenderer.GetPassCount(), 3u);
    auto FinalImage = [&]()
    {
        Gfx::Win32::CDX9RenderTarget* pkOutput = m_kRenderer.GetRenderTargetMgr()->CreateRenderTarget(
            kSize, kSize, NiDX9Renderer::D3DFMT_A8R8G8B8, NiDX9Renderer::D3DFMT_UNKNOWN, false, false);
        m_kContext.m_pOutputTarget = pkOutput;
        EXPECT_TRUE(m_kRenderer.RenderFrame(&m_kContext));
        m_kContext.m_pOutputTarget = nullptr;
        std::vector<uint8_t> vucImage;
        EXPECT_TRUE(m_spRenderer->ReadTexture(pkOutput->GetRenderTarget()->GetTextureHandle(), vucImage));
        pkOutput->Release();
        delete pkOutput;
        return vucImage;
    };
    AddModel();
    const std::vector<uint8_t> vucRed = FinalImage();
    ASSERT_EQ(vucRed.size(), kSize * kSize * 4);
    EXPECT_EQ(At(vucRed, 16, 16), (Rgba{255, 0, 0, 255}));
    // Just outside the square: red light and no other.
    const Rgba kHalo = At(vucRed, 16, 7);
    EXPECT_GT(kHalo[0], 0);
    EXPECT_EQ(kHalo[1], 0);
    EXPECT_EQ(kHalo[2], 0);

    NiNodePtr spModel = NiDynamicCast<NiNode>(m_spScene->GetAt(0));
    NiAVObject* pkSquare = spModel->GetAt(0);
    auto* pkGeometry = NiDynamicCast<NiGeometry>(pkSquare);
    pkGeometry->SetShaderName("MkMMaterial");
    // The square has no normals: the ambient 0.3 alone, doubled.
    pkGeometry->AddExtraData("g_vModulateColor", new NiColorExtraData(NiColorA(2.0f, 2.0f, 2.0f, 1.0f)));
    const std::vector<uint8_t> vucGrey = FinalImage();
    const Rgba kGrey = At(vucGrey, 16, 16);
    EXPECT_NEAR(kGrey[0], 153, 2);
    EXPECT_EQ(kGrey[1], kGrey[0]);
    EXPECT_EQ(At(vucGrey, 16, 7), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(vucGrey, 1, 1), (Rgba{0, 0, 0, 255}));
}

TEST_F(GLGameRenderer, WithoutACameraOnlyTheBackgroundIsDrawn)
{
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    m_kRenderer.SetBackgroundColor(NiColorA(0.0f, 1.0f, 0.0f, 1.0f));
    AddModel();
    m_kContext.m_pCamera = nullptr;
    const std::vector<uint8_t> vucFrame = Frame();
    ASSERT_EQ(vucFrame.size(), kSize * kSize * 4);
    EXPECT_EQ(At(vucFrame, 16, 16), (Rgba{0, 255, 0, 255}));
}

TEST_F(NullGameRenderer, DeviceObjectsAreMadeAndReleased)
{
    EXPECT_TRUE(m_kRenderer.GetClassDesc()->IsKindOf<Gfx::Win32::CRenderer>());
    EXPECT_EQ(m_kRenderer.GetClassDesc()->GetName(), "CRenderer");
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    EXPECT_EQ(m_kRenderer.GetEngineRenderer(), m_spRenderer);
    // Without glow: the main pass and the post pass.
    ASSERT_EQ(m_kRenderer.GetPassCount(), 2u);
    EXPECT_TRUE(Sdk::IsKindOf<Gfx::Win32::CRenderPassMain>(m_kRenderer.GetPass(0)));
    EXPECT_TRUE(Sdk::IsKindOf<Gfx::Win32::CRenderPassPost>(m_kRenderer.GetPass(1)));
    EXPECT_EQ(m_kRenderer.GetGlowRenderTarget(), nullptr);
    EXPECT_NE(m_kRenderer.GetCuller(), nullptr);
    EXPECT_NE(m_kRenderer.GetHardwareMouse(), nullptr);
    EXPECT_NE(Gfx::GetEffectShaderLibrary(), nullptr);

    AddModel();
    EXPECT_EQ(m_kRenderer.GetPass(0)->GetObjects().size(), 1u);
    const unsigned int uiDraws = m_spRenderer->GetDrawCount();
    // The model, then the final image's triangle.
    EXPECT_TRUE(m_kRenderer.RenderFrame(&m_kContext));
    EXPECT_EQ(m_spRenderer->GetDrawCount(), uiDraws + 2);
    EXPECT_EQ(m_spRenderer->GetGeometryBufferCount(), 2u);

    // A removed model leaves the passes and its vertex buffers go.
    NiNodePtr spModel = NiDynamicCast<NiNode>(m_spScene->GetAt(0));
    m_kRenderer.RemoveNode(spModel);
    EXPECT_TRUE(m_kRenderer.GetPass(0)->GetObjects().empty());
    EXPECT_EQ(m_spRenderer->GetGeometryBufferCount(), 1u);
    m_kRenderer.AddNode(spModel);

    // Switched off, a frame draws nothing and still succeeds.
    m_kRenderer.SetRenderingEnabled(false);
    EXPECT_TRUE(m_kRenderer.RenderFrame(&m_kContext));
    EXPECT_EQ(m_spRenderer->GetDrawCount(), uiDraws + 2);
    EXPECT_FALSE(m_kRenderer.RenderFrame(nullptr));

    m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
    EXPECT_EQ(m_kRenderer.GetPassCount(), 0u);
    EXPECT_EQ(m_kRenderer.GetRenderTargetMgr(), nullptr);
    EXPECT_EQ(m_spRenderer->GetGeometryBufferCount(), 0u);
}

TEST_F(NullGameRenderer, GlowAddsItsPassAndTargetBetweenTheMainAndThePostPass)
{
    m_kRenderer.m_bGlowEnabled = true;
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    ASSERT_EQ(m_kRenderer.GetPassCount(), 3u);
    EXPECT_TRUE(Sdk::IsKindOf<Gfx::Win32::CRenderPassGlowGlobal>(m_kRenderer.GetPass(1)));
    EXPECT_TRUE(Sdk::IsKindOf<Gfx::Win32::CRenderPassPost>(m_kRenderer.GetPass(2)));
    ASSERT_NE(m_kRenderer.GetGlowRenderTarget(), nullptr);
    // The glow target and the three pairs of the blur.
    EXPECT_EQ(m_kRenderer.GetRenderTargetMgr()->GetTargets().size(), 2u + 6u);
    m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
    EXPECT_EQ(m_kRenderer.GetGlowRenderTarget(), nullptr);
}

TEST_F(NullGameRenderer, CreationFailsWithoutARendererOrShaders)
{
    EXPECT_FALSE(m_kRenderer.CreateDeviceObjects(nullptr, nullptr));
    ::Test::CTempDir kEmpty;
    m_kRenderer.SetShaderFolder(kEmpty.Path().string());
    EXPECT_FALSE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    EXPECT_EQ(m_kRenderer.GetPassCount(), 0u);
}

namespace
{
bool IsGreen(const Rgba& k)
{
    return k[0] == 0 && k[1] == 255 && k[2] == 0;
}

// The rows that hold green pixels, and how many green pixels there are.
std::pair<std::vector<unsigned int>, unsigned int> GreenRows(const std::vector<uint8_t>& vucFrame)
{
    std::vector<unsigned int> vuiRows;
    unsigned int uiCount = 0;
    for (unsigned int uiY = 0; uiY < kSize; ++uiY)
        for (unsigned int uiX = 0; uiX < kSize; ++uiX)
            if (IsGreen(At(vucFrame, uiX, uiY)))
            {
                ++uiCount;
                if (vuiRows.empty() || vuiRows.back() != uiY)
                    vuiRows.push_back(uiY);
            }
    return {vuiRows, uiCount};
}
} // namespace

TEST_F(GLGameRenderer, DebugLinesAreDrawnOverTheSceneForOneFrame)
{
    EXPECT_FALSE(m_kRenderer.DrawDebugLine(NiPoint3(4, 0.05f, -2), NiPoint3(4, 0.05f, 2), NiColorA(0, 1, 0, 1)))
        << "no debug lines before the device objects";
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    ASSERT_NE(m_kRenderer.GetDebugLines(), nullptr);
    AddModel();

    // Across the middle of the frame, in front of the red square: a fifth of
    // the frame's width is red, the line runs over four fifths of it.
    const NiPoint3 kStart(4.0f, 0.05f, -1.6f);
    const NiPoint3 kEnd(4.0f, 0.05f, 1.6f);
    ASSERT_TRUE(m_kRenderer.DrawDebugLine(kStart, kEnd, NiColorA(0.0f, 1.0f, 0.0f, 1.0f)));
    const std::vector<uint8_t> vucLined = Frame();
    ASSERT_EQ(vucLined.size(), kSize * kSize * 4);
    const auto kGreen = GreenRows(vucLined);
    ASSERT_EQ(kGreen.first.size(), 1u) << "one row of green";
    EXPECT_GE(kGreen.first[0], 14u);
    EXPECT_LE(kGreen.first[0], 17u);
    EXPECT_GE(kGreen.second, 22u);
    EXPECT_LE(kGreen.second, 28u);
    EXPECT_TRUE(IsGreen(At(vucLined, 16, kGreen.first[0]))) << "over the red square";
    EXPECT_EQ(At(vucLined, 16, kGreen.first[0] + 3), (Rgba{255, 0, 0, 255}));

    // The lines went with the frame: the next one draws the scene alone.
    EXPECT_EQ(m_kRenderer.GetDebugLines()->GetBatches()[0]->m_usUsed, 0u);
    EXPECT_EQ(GreenRows(Frame()).second, 0u);

    // After a reset the lines draw the same.
    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_kRenderer.DrawDebugLine(kStart, kEnd, NiColorA(0.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Frame(), vucLined);

    // Without a camera they are dropped undrawn; switched off, none is taken.
    ASSERT_TRUE(m_kRenderer.DrawDebugLine(kStart, kEnd, NiColorA(0.0f, 1.0f, 0.0f, 1.0f)));
    m_kContext.m_pCamera = nullptr;
    EXPECT_EQ(GreenRows(Frame()).second, 0u);
    m_kContext.m_pCamera = m_spCamera;
    EXPECT_EQ(GreenRows(Frame()).second, 0u);
    m_kRenderer.m_bDebugLinesDrawing = false;
    EXPECT_FALSE(m_kRenderer.DrawDebugLine(kStart, kEnd, NiColorA(0.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(m_kRenderer.GetDebugLines()->GetDrawableBatches().empty());
}

TEST_F(NullGameRenderer, DebugLinesAreOneDrawOfTheirBatchAndGoWithTheDeviceObjects)
{
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    EXPECT_TRUE(m_kRenderer.RenderFrame(&m_kContext));
    const unsigned int uiDraws = m_spRenderer->GetDrawCount();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(
            m_kRenderer.DrawDebugLine(NiPoint3(4, 0, float(i)), NiPoint3(4, 1, float(i)), NiColorA(1, 1, 1, 1)));
    EXPECT_TRUE(m_kRenderer.RenderFrame(&m_kContext));
    // The final image's triangle, then the one batch of lines.
    EXPECT_EQ(m_spRenderer->GetDrawCount(), uiDraws + 2);
    EXPECT_FALSE(m_spRenderer->IsInFrame());

    m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
    EXPECT_EQ(m_kRenderer.GetDebugLines(), nullptr);
    EXPECT_EQ(m_kRenderer.GetObjectLoader(), nullptr);
    EXPECT_EQ(m_kRenderer.GetGlobalFog(), nullptr);
    EXPECT_FALSE(m_kRenderer.DrawDebugLine(NiPoint3(), NiPoint3(), NiColorA(1, 1, 1, 1)));
    // The next start makes the loader again.
    ASSERT_TRUE(m_kRenderer.InitDefaults(&Sdk::CDataTree::GetEmpty()));
    EXPECT_NE(m_kRenderer.GetObjectLoader(), nullptr);
}

TEST_F(NullGameRenderer, TheCursorMessageShowsTheHardwareCursorWhileThereIsOne)
{
    constexpr unsigned int kSetCursor = 0x20;
    EXPECT_FALSE(m_kRenderer.OnWindowMessage(nullptr, kSetCursor)) << "no hardware mouse yet";
    ASSERT_TRUE(m_kRenderer.CreateDeviceObjects(nullptr, m_spRenderer));
    EXPECT_TRUE(m_kRenderer.OnWindowMessage(nullptr, kSetCursor));
    EXPECT_FALSE(m_kRenderer.OnWindowMessage(nullptr, 0x200)) << "other messages are not handled";
    m_kRenderer.ReleaseDeviceObjects(m_spRenderer);
    EXPECT_FALSE(m_kRenderer.OnWindowMessage(nullptr, kSetCursor));
}
