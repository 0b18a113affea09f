#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

NiDX9Renderer* CreateSmall(unsigned int uiWidth = 32, unsigned int uiHeight = 16)
{
    return NiDX9Renderer::Create(uiWidth, uiHeight, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                 NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
}

// What the notification lists were called with, in order.
struct CNotifications
{
    std::vector<std::string> m_kCalls;
    NiDX9Renderer* m_pkRenderer = nullptr;
    bool m_bRecreateOnLoss = false;

    static bool OnLost(void* pvData)
    {
        auto* pkThis = static_cast<CNotifications*>(pvData);
        pkThis->m_kCalls.push_back("lost");
        if (!pkThis->m_bRecreateOnLoss)
            return false;
        const auto& kParams = pkThis->m_pkRenderer->GetCreationParameters();
        return pkThis->m_pkRenderer->Recreate(kParams.m_uiWidth, kParams.m_uiHeight, kParams.m_uiUseFlags, nullptr,
                                              NiDX9Renderer::FBFMT_X8R8G8B8, NiDX9Renderer::DSFMT_UNKNOWN, 0, 0,
                                              kParams.m_uiFrameBufferMode, kParams.m_uiBackBufferCount, 0);
    }
    static bool OnReset(bool bBefore, void* pvData)
    {
        static_cast<CNotifications*>(pvData)->m_kCalls.push_back(bBefore ? "before" : "after");
        return true;
    }
    void Attach(NiDX9Renderer* pkRenderer)
    {
        m_pkRenderer = pkRenderer;
        pkRenderer->AddLostDeviceNotificationFunc(&OnLost, this);
        pkRenderer->AddResetNotificationFunc(&OnReset, this);
    }
};

class NullDevice : public ::testing::Test
{
protected:
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "null"};
};

} // namespace

TEST_F(NullDevice, CreatesWithItsParametersAndRefusesAnEmptyFrameBuffer)
{
    NiDX9RendererPtr spRenderer = CreateSmall(64, 48);
    ASSERT_NE(spRenderer, nullptr);
    EXPECT_TRUE(spRenderer->IsNullDevice());
    EXPECT_EQ(spRenderer->GetCreationParameters().m_uiWidth, 64u);
    EXPECT_EQ(spRenderer->GetCreationParameters().m_uiFrameBufferFormat, 2u);
    EXPECT_EQ(spRenderer->GetCreationParameters().m_uiDepthStencilFormat, 77u);
    std::vector<uint8_t> vucPixels;
    EXPECT_FALSE(spRenderer->ReadPixels(0, 0, 1, 1, vucPixels));

    EXPECT_EQ(CreateSmall(0, 10), nullptr);
    EXPECT_NE(std::string(NiDX9Renderer::GetLastErrorString()).find("Creation failed"), std::string::npos);
}

TEST_F(NullDevice, FramesNestOnlyOnceAndPresentOnlyOutside)
{
    NiDX9RendererPtr spRenderer = CreateSmall();
    ASSERT_NE(spRenderer, nullptr);
    EXPECT_FALSE(spRenderer->EndFrame());
    EXPECT_TRUE(spRenderer->BeginFrame());
    EXPECT_FALSE(spRenderer->BeginFrame());
    EXPECT_FALSE(spRenderer->DisplayFrame());
    EXPECT_FALSE(spRenderer->Recreate(32, 16, 0, nullptr, 3, 0, 0, 0, 0, 1, 0));
    EXPECT_TRUE(spRenderer->EndFrame());
    EXPECT_TRUE(spRenderer->DisplayFrame());
    EXPECT_EQ(spRenderer->GetFrameCount(), 1u);
}

TEST_F(NullDevice, SimulatedLossResetsAtTheNextFrameWithNotificationsAroundIt)
{
    NiDX9RendererPtr spRenderer = CreateSmall();
    ASSERT_NE(spRenderer, nullptr);
    CNotifications kNotes;
    kNotes.Attach(spRenderer);
    NiDX9TextureRenderTargetPtr spTarget = spRenderer->CreateRenderTarget(8, 8);
    ASSERT_NE(spTarget, nullptr);

    spRenderer->SimulateDeviceLoss();
    EXPECT_TRUE(spRenderer->IsDeviceLost());
    EXPECT_FALSE(spRenderer->DisplayFrame());
    EXPECT_TRUE(spRenderer->BeginFrame());
    EXPECT_FALSE(spRenderer->IsDeviceLost());
    EXPECT_EQ(kNotes.m_kCalls, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(spRenderer->GetResetCounter(), 1u);
    EXPECT_NE(spTarget->GetTextureHandle(), 0u);
    EXPECT_TRUE(spRenderer->EndFrame());
}

TEST_F(NullDevice, RefusedResetCallsTheLostListWhichMayRecreate)
{
    NiDX9RendererPtr spRenderer = CreateSmall();
    ASSERT_NE(spRenderer, nullptr);
    CNotifications kNotes;
    kNotes.Attach(spRenderer);

    spRenderer->SimulateDeviceLoss(true);
    EXPECT_FALSE(spRenderer->BeginFrame());
    EXPECT_TRUE(spRenderer->IsDeviceLost());
    EXPECT_EQ(kNotes.m_kCalls, (std::vector<std::string>{"lost"}));

    kNotes.m_kCalls.clear();
    kNotes.m_bRecreateOnLoss = true;
    EXPECT_TRUE(spRenderer->BeginFrame());
    EXPECT_FALSE(spRenderer->IsDeviceLost());
    EXPECT_EQ(kNotes.m_kCalls, (std::vector<std::string>{"lost", "before", "after"}));
    EXPECT_EQ(spRenderer->GetCreationParameters().m_uiFrameBufferFormat, 3u);
    EXPECT_TRUE(spRenderer->EndFrame());

    // Removed functions are called no more.
    spRenderer->RemoveLostDeviceNotificationFunc(&CNotifications::OnLost, &kNotes);
    spRenderer->RemoveResetNotificationFunc(&CNotifications::OnReset, &kNotes);
    kNotes.m_kCalls.clear();
    spRenderer->SimulateDeviceLoss();
    EXPECT_TRUE(spRenderer->BeginFrame());
    EXPECT_TRUE(kNotes.m_kCalls.empty());
    EXPECT_TRUE(spRenderer->EndFrame());
}

TEST_F(NullDevice, TargetOutlivingItsRendererIsHarmless)
{
    NiDX9TextureRenderTargetPtr spTarget;
    {
        NiDX9RendererPtr spRenderer = CreateSmall();
        ASSERT_NE(spRenderer, nullptr);
        spTarget = spRenderer->CreateRenderTarget(4, 4);
        ASSERT_NE(spTarget, nullptr);
        EXPECT_TRUE(spRenderer->SetRenderTarget(spTarget));
        EXPECT_EQ(spRenderer->CreateRenderTarget(0, 4), nullptr);
    }
    EXPECT_EQ(spTarget->GetTextureHandle(), 0u);
}

// Real drawing on a GL 3.3 core context made without a display (SDL's
// "offscreen" driver, Mesa's llvmpipe); skipped where none can be made.
class GLDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = CreateSmall();
        if (m_spRenderer == nullptr)
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        ASSERT_FALSE(m_spRenderer->IsNullDevice());
    }
    void TearDown() override { NiSourceTexture::SetPixelLoader(nullptr); }

    std::vector<uint8_t> Pixel(unsigned int uiX, unsigned int uiY)
    {
        std::vector<uint8_t> vucPixel;
        EXPECT_TRUE(m_spRenderer->ReadPixels(uiX, uiY, 1, 1, vucPixel));
        return vucPixel;
    }

    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "gl"};
    NiDX9RendererPtr m_spRenderer;
};

TEST_F(GLDevice, ClearsTheFrameBufferAndTargetsApart)
{
    using Rgba = std::vector<uint8_t>;
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->ClearBuffer();
    EXPECT_EQ(Pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(31, 15), (Rgba{255, 0, 0, 255}));
    std::vector<uint8_t> vucIgnored;
    EXPECT_FALSE(m_spRenderer->ReadPixels(31, 15, 2, 1, vucIgnored));

    NiDX9TextureRenderTargetPtr spTarget = m_spRenderer->CreateRenderTarget(8, 8);
    ASSERT_NE(spTarget, nullptr);
    ASSERT_TRUE(m_spRenderer->SetRenderTarget(spTarget));
    m_spRenderer->SetBackgroundColor(NiColorA(0.0f, 1.0f, 0.0f, 1.0f));
    m_spRenderer->ClearBuffer();
    EXPECT_EQ(Pixel(7, 7), (Rgba{0, 255, 0, 255}));
    std::vector<uint8_t> vucTarget;
    ASSERT_TRUE(m_spRenderer->ReadTexture(spTarget->GetTextureHandle(), vucTarget));
    EXPECT_EQ(vucTarget.size(), 8u * 8u * 4u);
    EXPECT_EQ(vucTarget[1], 255);

    ASSERT_TRUE(m_spRenderer->SetRenderTarget(nullptr));
    EXPECT_EQ(Pixel(3, 3), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(GLDevice, TexturesKeepTheirObjectsAndPixelsThroughLossResetAndRecreation)
{
    // A 2x2 texture with one colour per texel, as the image services give it.
    const std::vector<uint8_t> vucTexels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    NiSourceTexture::SetPixelLoader(
        [&](const std::string& strFile, NiSourceTexture::CPixels& kPixels)
        {
            if (strFile != "Grid.tga")
                return false;
            kPixels.m_uiWidth = 2;
            kPixels.m_uiHeight = 2;
            kPixels.m_vucRGBA = vucTexels;
            return true;
        });
    NiSourceTexturePtr spTexture = NiSourceTexture::Create("Grid.tga");
    NiSourceTexturePtr spMissing = NiSourceTexture::Create("Missing.tga");
    ASSERT_TRUE(m_spRenderer->CreateSourceTextureRendererData(spTexture));
    EXPECT_FALSE(m_spRenderer->CreateSourceTextureRendererData(spMissing));
    EXPECT_FALSE(m_spRenderer->CreateSourceTextureRendererData(nullptr));
    uint32_t uiHandle = m_spRenderer->GetTextureHandle(spTexture);
    ASSERT_NE(uiHandle, 0u);
    std::vector<uint8_t> vucRead;
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiHandle, vucRead));
    EXPECT_EQ(vucRead, vucTexels);

    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_EQ(m_spRenderer->GetTextureHandle(spTexture), uiHandle);
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiHandle, vucRead));
    EXPECT_EQ(vucRead, vucTexels);
    EXPECT_TRUE(m_spRenderer->EndFrame());

    ASSERT_TRUE(m_spRenderer->Recreate(16, 16, 0, nullptr, NiDX9Renderer::FBFMT_X8R8G8B8, 0, 0, 0, 0, 1, 0));
    EXPECT_FALSE(m_spRenderer->IsNullDevice());
    uint32_t uiNewHandle = m_spRenderer->GetTextureHandle(spTexture);
    ASSERT_NE(uiNewHandle, 0u);
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiNewHandle, vucRead));
    EXPECT_EQ(vucRead, vucTexels);
    EXPECT_EQ(m_spRenderer->GetTextureCount(), 1u);
}
