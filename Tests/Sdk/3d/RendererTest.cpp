/*
 * Tests the renderer wrapper from its settings and gamma arithmetic up to a created device. The
 * settings and gamma tests call static functions and need no device. The others share a fixture
 * that selects the "null" device through the environment, supplies a small windowed mode and is
 * skipped where no video system exists. Those tests call Init and then read the creation
 * parameters back from the engine renderer to see what reached it.
 */
#include "Sdk/3d/Gb/3DRenderer.h"

#include "Platform/Gamebryo/NiDX9SystemDesc.h"
#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Hands the parsed tree to the caller as owner. The init record takes only a raw pointer, so the
// owner must outlive the use of that record.
std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

class KitRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but GoogleTest still calls TearDown.
        // Release must therefore accept a renderer that was never initialised.
        if (NiDX9SystemDesc::GetSystemDesc() == nullptr)
            GTEST_SKIP() << "no video system here";
        // Windowed, 64 by 32 pixels, 32 bits, 60 Hz, adapter 0.
        m_kMode.Init(Sdk::C3DVideoModeInit(nullptr, 0, 64, 32, 32, 60, 0));
    }
    void TearDown() override { m_kRenderer.Release(); }

    bool Init(const char* pcXml = "<Gb/>")
    {
        // Kept in a member so that the tree remains alive after this function returns.
        m_pSettings = Settings(pcXml);
        Sdk::Gb::C3DRendererInit kInit(&m_kMode, nullptr, nullptr, 0, m_pSettings.get());
        return m_kRenderer.Init(kInit);
    }

    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "null"};
    // Members are destroyed in reverse order: the renderer goes first, then the settings and the
    // mode whose addresses it was given, and the environment setting last.
    Sdk::C3DVideoMode m_kMode;
    std::unique_ptr<Sdk::CDataTree> m_pSettings;
    Sdk::Gb::C3DRenderer m_kRenderer;
};
} // namespace

TEST(KitRendererSettings, MultiSamplingAndBackBuffersAreBounded)
{
    struct CCase
    {
        const char* m_pcXml;
        unsigned int m_uiMode;
        unsigned int m_uiBackBuffers;
    };
    // Values are brought into range, not rejected. One sample means no multisampling and gives 0,
    // and 24 comes down to 16. Back buffers stay between 1 and 3, so 0 becomes 1 and 5 becomes 3;
    // missing keys give 0 and 1.
    const CCase aCases[] = {
        {"<Gb><MultiSampling>nonmaskable</MultiSampling></Gb>", 0x80000000u, 1},
        {"<Gb><MultiSampling>1</MultiSampling><NbBackBuffers>0</NbBackBuffers></Gb>", 0, 1},
        {"<Gb><MultiSampling>4</MultiSampling><NbBackBuffers>2</NbBackBuffers></Gb>", 4, 2},
        {"<Gb><MultiSampling>24</MultiSampling><NbBackBuffers>5</NbBackBuffers></Gb>", 16, 3},
        {"<Gb/>", 0, 1},
    };
    for (const CCase& kCase : aCases)
    {
        std::unique_ptr<Sdk::CDataTree> pSettings = Settings(kCase.m_pcXml);
        ASSERT_NE(pSettings, nullptr);
        EXPECT_EQ(Sdk::Gb::C3DRenderer::ReadFrameBufferMode(pSettings.get()), kCase.m_uiMode) << kCase.m_pcXml;
        EXPECT_EQ(Sdk::Gb::C3DRenderer::ReadBackBufferCount(pSettings.get()), kCase.m_uiBackBuffers) << kCase.m_pcXml;
    }
    // Without a settings tree the results are the same as for an empty one.
    EXPECT_EQ(Sdk::Gb::C3DRenderer::ReadFrameBufferMode(nullptr), 0u);
    EXPECT_EQ(Sdk::Gb::C3DRenderer::ReadBackBufferCount(nullptr), 1u);
}

TEST(KitRendererGamma, RampIsStraightAtZeroAndWhiteAtOneWithLevelsClamped)
{
    uint16_t ausRamp[256];
    uint16_t ausOther[256];
    // At level 0 entry i is (i + 1) * 65535 / 256, rounded. Entry 0 is thus 256 and not black,
    // entry 127 is 32767.5 rounded up to 32768, and entry 255 is 65535.
    Sdk::Gb::C3DRenderer::ComputeGammaRamp(0.0f, ausRamp);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(ausRamp[i], static_cast<uint16_t>(std::lround((i + 1) * 65535.0 / 256.0))) << i;
    // Levels outside 0 to 1 are clamped: -1 gives the ramp of level 0, and 2 gives that of level
    // 1, where every entry is 65535.
    Sdk::Gb::C3DRenderer::ComputeGammaRamp(-1.0f, ausOther);
    EXPECT_TRUE(std::equal(ausRamp, ausRamp + 256, ausOther));
    Sdk::Gb::C3DRenderer::ComputeGammaRamp(2.0f, ausOther);
    for (uint16_t us : ausOther)
        EXPECT_EQ(us, 65535);
    Sdk::Gb::C3DRenderer::ComputeGammaRamp(0.5f, ausOther);
    // A level in between must brighten the middle tones; the straight ramp has 16640 at entry 64.
    EXPECT_GT(ausOther[64], ausRamp[64]);
}

TEST_F(KitRenderer, CreatesTheDeviceWithTheModeAndTheSettings)
{
    ASSERT_TRUE(Init("<Gb><MultiSampling>4</MultiSampling><NbBackBuffers>2</NbBackBuffers></Gb>"));
    Sdk::Gb::CDX9Renderer* pRenderer = m_kRenderer.GetNiRenderer();
    ASSERT_NE(pRenderer, nullptr);
    // One reference means the wrapper is the sole owner. GetNiRenderer adds none, so this pointer
    // must not be used after Release.
    EXPECT_EQ(pRenderer->GetRefCount(), 1u);
    const NiDX9Renderer::CCreationParameters& kParams = pRenderer->GetCreationParameters();
    EXPECT_EQ(kParams.m_uiWidth, 64u);
    EXPECT_EQ(kParams.m_uiHeight, 32u);
    // Size and refresh rate come from the mode, sample and back buffer counts from the settings. A
    // windowed mode sets no fullscreen flag and gets the frame buffer format with alpha.
    EXPECT_EQ(kParams.m_uiUseFlags, unsigned(NiDX9Renderer::USE_MULTITHREADED));
    EXPECT_EQ(kParams.m_uiFrameBufferFormat, unsigned(NiDX9Renderer::FBFMT_A8R8G8B8));
    EXPECT_EQ(kParams.m_uiDepthStencilFormat, unsigned(NiDX9Renderer::DSFMT_D24X8));
    EXPECT_EQ(kParams.m_uiFrameBufferMode, 4u);
    EXPECT_EQ(kParams.m_uiBackBufferCount, 2u);
    EXPECT_EQ(kParams.m_uiRefreshRate, 60u);
    // The addresses are compared: the renderer refers to the caller's mode and makes no copy, so
    // the mode has to outlive that use.
    EXPECT_EQ(m_kRenderer.GetVideoMode(), &m_kMode);
    // The ramp reaches the device in use, which decides whether it takes it.
    uint16_t ausRamp[256];
    Sdk::Gb::C3DRenderer::ComputeGammaRamp(0.25f, ausRamp);
    // Compares two results instead of expecting true, so the check holds whether or not the device
    // accepts a ramp.
    EXPECT_EQ(Sdk::Gb::C3DRenderer::SetGamma(0.25f, nullptr), pRenderer->SetGammaRamp(ausRamp));
}

TEST_F(KitRenderer, RefusesOtherRecordsAMissingModeAndAFailedDevice)
{
    Sdk::C3DInit kPlain;
    EXPECT_FALSE(m_kRenderer.Init(kPlain));
    Sdk::Gb::C3DRendererInit kNoMode(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_FALSE(m_kRenderer.Init(kNoMode));
    // A width of zero passes the record checks but makes device creation fail. Init must then
    // leave no engine renderer behind.
    m_kMode.m_uiWidth = 0;
    EXPECT_FALSE(Init());
    EXPECT_EQ(m_kRenderer.GetNiRenderer(), nullptr);
    // TearDown releases once more, so a repeated Release has to be harmless. With no renderer in
    // place the static SetGamma reports false.
    m_kRenderer.Release();
    EXPECT_FALSE(Sdk::Gb::C3DRenderer::SetGamma(0.0f, nullptr));
}

TEST_F(KitRenderer, VideoModeIsStoredAndAppliedOnlyWhenAsked)
{
    ASSERT_TRUE(Init());
    EXPECT_FALSE(m_kRenderer.SetVideoMode(nullptr, true));
    Sdk::C3DVideoMode kBigger;
    kBigger.Init(Sdk::C3DVideoModeInit(nullptr, 1, 128, 64, 32, 75, 0));
    // With false the mode is only stored and the device keeps its width of 64. The same call with
    // true brings the device to 128.
    ASSERT_TRUE(m_kRenderer.SetVideoMode(&kBigger, false));
    EXPECT_EQ(m_kRenderer.GetNiRenderer()->GetCreationParameters().m_uiWidth, 64u);
    ASSERT_TRUE(m_kRenderer.SetVideoMode(&kBigger, true));
    // Fetched again after the change, so the values belong to the device now in use. Fullscreen
    // adds its flag and switches to the format without alpha.
    const NiDX9Renderer::CCreationParameters& kParams = m_kRenderer.GetNiRenderer()->GetCreationParameters();
    EXPECT_EQ(kParams.m_uiWidth, 128u);
    EXPECT_EQ(kParams.m_uiUseFlags, unsigned(NiDX9Renderer::USE_MULTITHREADED | NiDX9Renderer::USE_FULLSCREEN));
    EXPECT_EQ(kParams.m_uiFrameBufferFormat, unsigned(NiDX9Renderer::FBFMT_X8R8G8B8));
    EXPECT_EQ(kParams.m_uiRefreshRate, 75u);
    // kBigger ends with this test, before TearDown runs. Pointing the renderer back at the
    // fixture's mode keeps it from holding a dead address; false leaves the device alone.
    m_kRenderer.SetVideoMode(&m_kMode, false);
}

TEST_F(KitRenderer, LostDeviceIsRecreatedThroughTheNotificationList)
{
    ASSERT_TRUE(Init());
    NiDX9Renderer* pRenderer = m_kRenderer.GetNiRenderer();
    pRenderer->SimulateDeviceLoss(true);
    // BeginFrame is where the loss is noticed and repaired: it must succeed and clear the lost
    // state within the same call. EndFrame then closes the frame it opened.
    EXPECT_TRUE(pRenderer->BeginFrame());
    EXPECT_FALSE(pRenderer->IsDeviceLost());
    EXPECT_TRUE(pRenderer->EndFrame());
}

TEST_F(KitRenderer, HintsMarkTexturesWhoseNameHoldsThemWhateverTheCase)
{
    ASSERT_TRUE(Init("<Gb><RendererHint>(gui,fx/glow)</RendererHint></Gb>"));
    ASSERT_EQ(m_kRenderer.GetNiRenderer()->GetHints().size(), 2u);
    struct CCase
    {
        const char* m_pcFile;
        bool m_bMarked;
    };
    // A hint may sit anywhere in the name: "gui" is found in "DATA/GUI/BUTTON.TGA" and "fx/glow"
    // in "Data/Fx/Glow.tga". An empty name holds neither.
    const CCase aCases[] = {
        {"DATA/GUI/BUTTON.TGA", true}, {"Data/Fx/Glow.tga", true}, {"Data/Level/Floor.tga", false}, {"", false}};
    for (const CCase& kCase : aCases)
    {
        NiSourceTexturePtr spTexture = NiSourceTexture::Create(kCase.m_pcFile);
        // Cleared first, so a set flag can only come from the hint match during the next call.
        // That call's result is ignored, as only the mark matters here.
        spTexture->SetLoadDirectToRendererHint(false);
        m_kRenderer.GetNiRenderer()->CreateSourceTextureRendererData(spTexture);
        EXPECT_EQ(spTexture->GetLoadDirectToRendererHint(), kCase.m_bMarked) << kCase.m_pcFile;
    }
    EXPECT_FALSE(m_kRenderer.GetNiRenderer()->CreateSourceTextureRendererData(nullptr));

    // A texture that cannot be read fails every time it is asked for, even
    // though a replacement is drawn in its place.
    NiSourceTexturePtr spMissing = NiSourceTexture::Create("Data/Level/Missing.tga");
    EXPECT_FALSE(m_kRenderer.GetNiRenderer()->CreateSourceTextureRendererData(spMissing));
    // The replacement supplies a usable handle, but its presence must not make the second request
    // below count as a success.
    EXPECT_NE(m_kRenderer.GetNiRenderer()->GetTextureHandle(spMissing), 0u);
    EXPECT_FALSE(m_kRenderer.GetNiRenderer()->CreateSourceTextureRendererData(spMissing));
}
