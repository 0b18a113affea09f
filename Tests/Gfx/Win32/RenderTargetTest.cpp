/*
 * Checks how CDX9RenderTargetMgr hands out render targets, carries them through device resets,
 * pairs them and copies into them. The fixture builds a 32x16 renderer and a manager, and
 * registers a callback that passes the renderer's reset notices on to the manager. A test brings
 * on a reset by calling SimulateDeviceLoss and then BeginFrame. The manager then rebuilds its
 * device targets behind texture objects that callers may still hold.
 */
#include "Gfx/Win32/DX9RenderTarget.h"

#include "Support/GlMissing.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <vector>

using Gfx::Win32::CDX9RenderTarget;
using Gfx::Win32::CDX9RenderTargetMgr;

namespace
{
// The manager on the null device, or on the offscreen GL device.
class RenderTargetManager : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // Both environment variables are already set at this point, because the fixture's members
        // are constructed before SetUp runs.
        m_spRenderer = NiDX9Renderer::Create(32, 16, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr);
        if (m_spRenderer == nullptr)
            GL_MISSING() << "no device here: " << NiDX9Renderer::GetLastErrorString();
        m_pManager = std::make_unique<CDX9RenderTargetMgr>(m_spRenderer);
        // The renderer is given a raw pointer, so the manager must stay alive for as long as a
        // frame can bring on a reset.
        m_spRenderer->AddResetNotificationFunc(&OnReset, m_pManager.get());
    }
    void TearDown() override
    {
        // The manager is still null if SetUp ended before making it. A test may have called
        // ReleaseAll itself, so a second call has to do no harm.
        if (m_pManager)
            m_pManager->ReleaseAll();
    }
    // Static, since the renderer calls it through a plain function pointer; the manager comes back
    // as the void pointer given at registration.
    static bool OnReset(bool bBefore, void* pvManager)
    {
        static_cast<CDX9RenderTargetMgr*>(pvManager)->OnDeviceReset(bBefore);
        return true;
    }
    CDX9RenderTarget* Create(uint32_t uiWidth = 8, uint32_t uiHeight = 4)
    {
        return m_pManager->CreateRenderTarget(uiWidth, uiHeight, NiDX9Renderer::D3DFMT_A8R8G8B8,
                                              NiDX9Renderer::D3DFMT_UNKNOWN, false, false);
    }

    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", GetParam()};
    // Declared after the environment settings and before the manager, so destruction runs in the
    // order manager, renderer, environment.
    NiDX9RendererPtr m_spRenderer;
    std::unique_ptr<CDX9RenderTargetMgr> m_pManager;
};
} // namespace

// A depth format or a zero width must give null and leave no entry behind, which is why the list
// is checked before the valid target is made.
TEST_P(RenderTargetManager, FormatThatCannotBeRenderedToGivesNoTarget)
{
    EXPECT_EQ(m_pManager->CreateRenderTarget(8, 8, NiDX9Renderer::D3DFMT_D24X8, 0, false, false), nullptr);
    EXPECT_EQ(m_pManager->CreateRenderTarget(0, 8, NiDX9Renderer::D3DFMT_A8R8G8B8, 0, false, false), nullptr);
    EXPECT_TRUE(m_pManager->GetTargets().empty());
    CDX9RenderTarget* pTarget = Create();
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(m_pManager->GetTargets().size(), 1u);
    ASSERT_NE(pTarget->GetTexture(), nullptr);
    EXPECT_EQ(pTarget->GetTexture()->GetHandle(), pTarget->GetRenderTarget()->GetTextureHandle());
}

TEST_P(RenderTargetManager, ResetKeepsEveryTextureObjectAndPointsItAtTheNewTexture)
{
    CDX9RenderTarget* pFirst = Create();
    CDX9RenderTarget* pSecond = Create(4, 4);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // Holding references keeps the old texture objects alive, so an equal pointer after the reset
    // means the same object and not a new one at a reused address.
    NiDX9Direct3DTexturePtr spFirstTexture = pFirst->GetTexture();
    NiDX9Direct3DTexturePtr spSecondTexture = pSecond->GetTexture();
    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // One loss gives one reset, however many targets have to be rebuilt.
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
    EXPECT_EQ(pFirst->GetTexture(), spFirstTexture);
    EXPECT_EQ(pSecond->GetTexture(), spSecondTexture);
    ASSERT_NE(pFirst->GetRenderTarget(), nullptr);
    EXPECT_NE(spFirstTexture->GetHandle(), 0u);
    EXPECT_EQ(spFirstTexture->GetHandle(), pFirst->GetRenderTarget()->GetTextureHandle());
    EXPECT_TRUE(m_spRenderer->EndFrame());
}

// A target the device cannot make again after a reset is warned about and
// left without device objects (copies into it do nothing) while its texture
// object stays; a later reset brings it back.
TEST_P(RenderTargetManager, TargetThatDoesNotComeBackAfterAResetIsWarnedAboutAndSkipped)
{
    CDX9RenderTarget* pTarget = Create();
    ASSERT_NE(pTarget, nullptr);
    NiDX9Direct3DTexturePtr spTexture = pTarget->GetTexture();
    ::Test::COutputCapture kOutput;
    // The shortage lasts until it is switched off, so it is in force when the reset tries to
    // rebuild the 8x4 target.
    m_spRenderer->SimulateOutOfVideoMemory(true);
    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_EQ(pTarget->GetRenderTarget(), nullptr);
    EXPECT_EQ(pTarget->GetTexture(), spTexture);
    EXPECT_EQ(spTexture->GetHandle(), 0u);
    EXPECT_TRUE(kOutput.Contains("A render target of 8x4 could not be made again after the device reset"));
    EXPECT_FALSE(m_pManager->CopyIntoTarget(pTarget, nullptr, 0));
    EXPECT_TRUE(m_spRenderer->EndFrame());

    // The second loss forces another reset with memory available again. The manager must have kept
    // the target listed through the failure to be able to rebuild it here.
    m_spRenderer->SimulateOutOfVideoMemory(false);
    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_NE(pTarget->GetRenderTarget(), nullptr);
    EXPECT_EQ(pTarget->GetTexture(), spTexture);
    EXPECT_NE(spTexture->GetHandle(), 0u);
    EXPECT_EQ(spTexture->GetHandle(), pTarget->GetRenderTarget()->GetTextureHandle());
    EXPECT_TRUE(m_pManager->CopyIntoTarget(pTarget, nullptr, 0));
    EXPECT_TRUE(m_spRenderer->EndFrame());
}

TEST_P(RenderTargetManager, ReleasedTargetIsNoLongerTouched)
{
    CDX9RenderTarget* pKept = Create();
    CDX9RenderTarget* pReleased = Create();
    ASSERT_NE(pReleased, nullptr);
    // Release takes the target off the manager's list and has to come before delete; otherwise the
    // reset below would go through a dangling pointer.
    pReleased->Release();
    delete pReleased;
    ASSERT_EQ(m_pManager->GetTargets(), std::vector<CDX9RenderTarget*>{pKept});
    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    m_pManager->ReleaseAll();
    EXPECT_TRUE(m_pManager->GetTargets().empty());
    EXPECT_EQ(m_pManager->GetRenderer(), nullptr);
}

TEST_P(RenderTargetManager, PairsAreAFractionOfTheSourceAndHalfTexelsFollowTheSize)
{
    CDX9RenderTarget* pMain = Create(32, 16);
    ASSERT_NE(pMain, nullptr);
    // A divisor of 4 on the 32x16 source gives two targets of 32/4 = 8 by 16/4 = 4.
    Gfx::Win32::CDX9RenderTargetPair kPair = m_pManager->CreatePair(4, pMain->GetRenderTarget());
    ASSERT_NE(kPair.m_pFirst, nullptr);
    ASSERT_NE(kPair.m_pSecond, nullptr);
    EXPECT_EQ(kPair.m_pFirst->GetWidth(), 8u);
    EXPECT_EQ(kPair.m_pSecond->GetHeight(), 4u);
    float fU = -1.0f;
    float fV = -1.0f;
    CDX9RenderTargetMgr::GetHalfTexelOffset(kPair.m_pFirst, fU, fV);
    EXPECT_FLOAT_EQ(fU, 0.5f / 8.0f);
    EXPECT_FLOAT_EQ(fV, 0.5f / 4.0f);
    // With no target the outputs keep their former values, here 0.0625 from the call before.
    CDX9RenderTargetMgr::GetHalfTexelOffset(nullptr, fU, fV);
    EXPECT_FLOAT_EQ(fU, 0.5f / 8.0f);
    // The pair's own pointers are cleared, and pMain alone stays in the manager's list.
    CDX9RenderTargetMgr::ReleasePair(kPair);
    EXPECT_EQ(kPair.m_pFirst, nullptr);
    EXPECT_EQ(m_pManager->GetTargets().size(), 1u);
}

TEST_P(RenderTargetManager, CopyWithoutSourceTakesTheTargetDrawnInto)
{
    CDX9RenderTarget* pCopy = Create(32, 16);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    m_spRenderer->ClearBuffer();
    EXPECT_TRUE(m_pManager->CopyIntoTarget(pCopy, nullptr, NiDX9Renderer::TEXF_NONE));
    EXPECT_FALSE(m_pManager->CopyIntoTarget(nullptr, nullptr, NiDX9Renderer::TEXF_NONE));
    // Pixels are read back on the GL device alone. The first four bytes are one texel in the order
    // red, green, blue, alpha; the clear colour names no alpha, yet 255 is expected.
    if (!m_spRenderer->IsNullDevice())
    {
        std::vector<uint8_t> vucPixels;
        ASSERT_TRUE(m_spRenderer->ReadTexture(pCopy->GetTexture()->GetHandle(), vucPixels));
        EXPECT_EQ(std::vector<uint8_t>(vucPixels.begin(), vucPixels.begin() + 4),
                  (std::vector<uint8_t>{255, 0, 0, 255}));
    }
    EXPECT_TRUE(m_spRenderer->EndFrame());
}

// GetParam puts the name into SKARVEL_DEVICE, so all six tests run once for each device.
INSTANTIATE_TEST_SUITE_P(Devices, RenderTargetManager, ::testing::Values("null", "gl"));
