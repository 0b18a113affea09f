/*
 * Tests the DirectX 9 style renderer on two back ends, chosen through the SKARVEL_DEVICE
 * environment variable. The null device serves the rules that need no picture: frame nesting,
 * device loss, reset notifications and the lifetime of targets. The GL fixtures draw for real and
 * read pixels back to check clears, stretches, textures, effects and presenting into a window. Two
 * ways back from a loss run through the tests: a reset at the next BeginFrame, which keeps device
 * objects, and Recreate, which makes a new device. Pixel loaders and failure hooks are static to
 * their classes, so fixtures and helpers put them back.
 */
#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/Gamebryo/NiDX9Device.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Win32/WindowSystem.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/TestWindow.h"

// Must stand before the GL headers: glext.h declares functions such as glBindFramebuffer only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Makes a renderer without a window, by default 32x16. The result is a bare pointer, null on
// failure, which the tests put into a NiDX9RendererPtr at once.
NiDX9Renderer* CreateSmall(unsigned int uiWidth = 32, unsigned int uiHeight = 16)
{
    return NiDX9Renderer::Create(uiWidth, uiHeight, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                 NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
}

// Every texture file reads as these 2x2 texels.
void LoadEveryFileAs2x2(const std::vector<uint8_t>& vucTexels)
{
    // The loader is static and outlives this call, so the lambda keeps its own copy of the texels.
    // They must be 2 * 2 * 4 = 16 bytes of RGBA to match the size it reports.
    NiSourceTexture::SetPixelLoader(
        [vucTexels](const std::string&, NiSourceTexture::CPixels& kPixels)
        {
            kPixels.m_uiWidth = 2;
            kPixels.m_uiHeight = 2;
            kPixels.m_vucRGBA = vucTexels;
            return true;
        });
}

// What the notification lists were called with, in order.
struct CNotifications
{
    std::vector<std::string> m_kCalls;
    NiDX9Renderer* m_pkRenderer = nullptr;
    // Chooses how OnLost answers: false leaves the device lost, true makes it recreate the
    // renderer from inside the callback.
    bool m_bRecreateOnLoss = false;

    // The callbacks are static functions, so the object comes back through the data pointer given
    // at registration. The return value tells the renderer whether the device was restored.
    static bool OnLost(void* pvData)
    {
        auto* pkThis = static_cast<CNotifications*>(pvData);
        pkThis->m_kCalls.push_back("lost");
        if (!pkThis->m_bRecreateOnLoss)
            return false;
        // Repeats the renderer's present size, flags and buffer settings but asks for X8R8G8B8
        // instead of the A8R8G8B8 that CreateSmall uses. The changed format is how a test can tell
        // that this call took effect.
        const auto& kParams = pkThis->m_pkRenderer->GetCreationParameters();
        return pkThis->m_pkRenderer->Recreate(kParams.m_uiWidth, kParams.m_uiHeight, kParams.m_uiUseFlags, nullptr,
                                              NiDX9Renderer::FBFMT_X8R8G8B8, NiDX9Renderer::DSFMT_UNKNOWN, 0, 0,
                                              kParams.m_uiFrameBufferMode, kParams.m_uiBackBufferCount, 0);
    }
    // Called on both sides of a reset; the flag says which, and the recorded word keeps the order.
    static bool OnReset(bool bBefore, void* pvData)
    {
        static_cast<CNotifications*>(pvData)->m_kCalls.push_back(bBefore ? "before" : "after");
        return true;
    }
    // Hands the renderer this object's address, so the object must stay where it is for as long as
    // the renderer may call it.
    void Attach(NiDX9Renderer* pkRenderer)
    {
        m_pkRenderer = pkRenderer;
        pkRenderer->AddLostDeviceNotificationFunc(&OnLost, this);
        pkRenderer->AddResetNotificationFunc(&OnReset, this);
    }
};

// Selects the null device through the environment. The variable is set as the fixture is
// constructed, before the test body creates its renderer.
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
    // 2 and 77 are the numbers behind the two formats CreateSmall passes, so this also pins the
    // enumerators to those values.
    EXPECT_EQ(spRenderer->GetCreationParameters().m_uiFrameBufferFormat, 2u);
    EXPECT_EQ(spRenderer->GetCreationParameters().m_uiDepthStencilFormat, 77u);
    std::vector<uint8_t> vucPixels;
    // The null device has no pixels, so a read fails even for a rectangle inside the frame.
    EXPECT_FALSE(spRenderer->ReadPixels(0, 0, 1, 1, vucPixels));

    EXPECT_EQ(CreateSmall(0, 10), nullptr);
    // The error text is the static one of the class, as a failed creation leaves no renderer to
    // ask.
    EXPECT_NE(std::string(NiDX9Renderer::GetLastErrorString()).find("Creation failed"), std::string::npos);
}

// BeginFrame and EndFrame must alternate. DisplayFrame and Recreate are refused while a frame is
// open, and a refused call leaves the frame as it was, so the later EndFrame still succeeds.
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
    // One frame was finished and shown; the refused calls were not counted.
    EXPECT_EQ(spRenderer->GetFrameCount(), 1u);
}

// A lost device can't present, but the next BeginFrame resets it and opens the frame in the same
// call. The lost list stays silent, because that reset succeeds.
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
    // The render target is usable again after the reset without the test recreating it.
    EXPECT_NE(spTarget->GetTextureHandle(), 0u);
    EXPECT_TRUE(spRenderer->EndFrame());
}

TEST_F(NullDevice, RefusedResetCallsTheLostListWhichMayRecreate)
{
    NiDX9RendererPtr spRenderer = CreateSmall();
    ASSERT_NE(spRenderer, nullptr);
    CNotifications kNotes;
    kNotes.Attach(spRenderer);

    // With true the reset is refused as well. The lost list is then called, and as OnLost answers
    // false here, BeginFrame fails, the device stays lost and no reset notification goes out.
    spRenderer->SimulateDeviceLoss(true);
    EXPECT_FALSE(spRenderer->BeginFrame());
    EXPECT_TRUE(spRenderer->IsDeviceLost());
    EXPECT_EQ(kNotes.m_kCalls, (std::vector<std::string>{"lost"}));

    kNotes.m_kCalls.clear();
    // The device is still lost from above. This time OnLost recreates the renderer, which sends
    // "before" and "after" from within the callback, hence the order "lost", "before", "after".
    kNotes.m_bRecreateOnLoss = true;
    EXPECT_TRUE(spRenderer->BeginFrame());
    EXPECT_FALSE(spRenderer->IsDeviceLost());
    EXPECT_EQ(kNotes.m_kCalls, (std::vector<std::string>{"lost", "before", "after"}));
    // 3 is X8R8G8B8, the format OnLost asks for, in place of the 2 the renderer began with.
    EXPECT_EQ(spRenderer->GetCreationParameters().m_uiFrameBufferFormat, 3u);
    EXPECT_TRUE(spRenderer->EndFrame());

    // Removed functions are called no more.
    spRenderer->RemoveLostDeviceNotificationFunc(&CNotifications::OnLost, &kNotes);
    // Removal names both the function and the data it was registered with.
    spRenderer->RemoveResetNotificationFunc(&CNotifications::OnReset, &kNotes);
    kNotes.m_kCalls.clear();
    spRenderer->SimulateDeviceLoss();
    EXPECT_TRUE(spRenderer->BeginFrame());
    EXPECT_TRUE(kNotes.m_kCalls.empty());
    EXPECT_TRUE(spRenderer->EndFrame());
}

// The target is still bound when the inner block drops the renderer. Afterwards it must answer
// handle 0 and not the name of a texture that went with the device.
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
        // The environment members below are already in place here, since a fixture's members are
        // constructed before SetUp runs. Creation would otherwise read the wrong device and video
        // driver.
        m_spRenderer = CreateSmall();
        if (m_spRenderer == nullptr)
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        ASSERT_FALSE(m_spRenderer->IsNullDevice());
    }
    // The loader is static and would carry over into the next test, so it is taken out here.
    void TearDown() override { NiSourceTexture::SetPixelLoader(nullptr); }

    // Reads one pixel as four RGBA bytes from whichever target is set at the moment, the frame
    // buffer when there is none. Rows count from the top.
    std::vector<uint8_t> Pixel(unsigned int uiX, unsigned int uiY)
    {
        std::vector<uint8_t> vucPixel;
        EXPECT_TRUE(m_spRenderer->ReadPixels(uiX, uiY, 1, 1, vucPixel));
        return vucPixel;
    }

    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "gl"};
    // Declared after the environment members, so it is destroyed before they put the old values
    // back.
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
    // Column 31 is the last of 32, so a rectangle two pixels wide runs over the edge. It is
    // refused as a whole and not trimmed.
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
    // Byte 1 is the green channel of the first texel.
    EXPECT_EQ(vucTarget[1], 255);

    ASSERT_TRUE(m_spRenderer->SetRenderTarget(nullptr));
    // The frame buffer is still red, so clearing the target to green touched the target alone.
    EXPECT_EQ(Pixel(3, 3), (Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

// The same, presenting its frames into a window of the game's.
class GLDeviceWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(m_kWindow.Get(), nullptr);
        // Unlike CreateSmall this passes a window, which is where DisplayFrame then puts the
        // picture.
        m_spRenderer = NiDX9Renderer::Create(32, 16, 0, m_kWindow.Get(), m_kWindow.Get(), 0, 0,
                                             NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        if (m_spRenderer == nullptr)
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        ASSERT_FALSE(m_spRenderer->IsNullDevice());
    }
    void TearDown() override { NiSourceTexture::SetPixelLoader(nullptr); }

    ::Test::CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "gl"};
    ::Test::CTestWindow m_kWindow{"PresentWindow"};
    // Declared after the window, so the renderer is destroyed while its window still exists.
    NiDX9RendererPtr m_spRenderer;
};

TEST_F(GLDeviceWindow, FramesArePresentedScaledIntoTheGamesWindow)
{
    // The top half of the frame blue, the bottom half green.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
    m_spRenderer->ClearBuffer();
    NiDX9TextureRenderTargetPtr spBlue = m_spRenderer->CreateRenderTarget(4, 4);
    ASSERT_NE(spBlue, nullptr);
    ASSERT_TRUE(m_spRenderer->SetRenderTarget(spBlue));
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
    m_spRenderer->ClearBuffer();
    // Left, top, right and bottom, the last two exclusive: rows 0 to 7 of 16. The null destination
    // in the call below stands for the frame buffer.
    const NiDX9Device::CRect kTop{0, 0, 32, 8};
    ASSERT_TRUE(m_spRenderer->StretchRect(spBlue, nullptr, nullptr, &kTop, NiDX9Renderer::TEXF_POINT));
    ASSERT_TRUE(m_spRenderer->SetRenderTarget(nullptr));
    // A window the player sees; its frames go through GL alone, never read
    // back to the processor.
    Platform::Win32::ShowWindow(m_kWindow.Get(), Platform::Win32::SW_SHOW);
    NiDX9Device* pkDevice = m_spRenderer->GetDevice();
    ASSERT_NE(pkDevice, nullptr);
    // Taken after the setup, so later checks compare against this value and don't depend on what
    // ran before.
    const uint64_t uiReadbacks = pkDevice->GetReadbackCount();
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    // Further frames without drawing show that repeated presents cause no read-back either.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    EXPECT_EQ(pkDevice->GetReadbackCount(), uiReadbacks);

    // The window's own drawable holds the frame, scaled to its 800 x 600
    // (the off-screen driver's drawable keeps what the last frame drew).
    const auto* pkRecord = Platform::Win32::Detail::FindWindowRecord(m_kWindow.Get());
    ASSERT_NE(pkRecord, nullptr);
    // The raw GL calls below act on the current context and its window, so they are meaningful
    // only if that is the game's window.
    ASSERT_EQ(SDL_GL_GetCurrentWindow(), pkRecord->m_pSdlWindow);
    int iWidth = 0;
    int iHeight = 0;
    SDL_GL_GetDrawableSize(pkRecord->m_pSdlWindow, &iWidth, &iHeight);
    ASSERT_EQ(iWidth, 800);
    ASSERT_EQ(iHeight, 600);
    // Framebuffer 0 is the window's own, as opposed to the objects the device draws into.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    auto Colour = [](int iX, int iY)
    {
        // GL's rows from the bottom.
        uint8_t aucPixel[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Flips the row: iY = 10 from the top is row 599 - 10 = 589 from the bottom.
        glReadPixels(iX, 599 - iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aucPixel);
        return std::vector<int>{aucPixel[0], aucPixel[1], aucPixel[2]};
    };
    // Eight of sixteen rows become 300 of 600, so the colours meet at row 300. The samples at 280
    // and 320 keep 20 rows away from that seam.
    EXPECT_EQ(Colour(10, 10), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(Colour(790, 280), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(Colour(10, 320), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(Colour(790, 590), (std::vector<int>{0, 255, 0}));

    // A picture taken is a read-back, counted.
    std::vector<uint8_t> vucPixel;
    ASSERT_TRUE(m_spRenderer->ReadPixels(0, 0, 1, 1, vucPixel));
    EXPECT_EQ(pkDevice->GetReadbackCount(), uiReadbacks + 1);
    // The off-screen driver shows nothing: its swaps never stand for the wait.
    EXPECT_FALSE(pkDevice->IsPresentPaced());
}

TEST_F(GLDeviceWindow, TexturesAndFramesAreMadeAfterAnotherWindowTookItsGLContextAlong)
{
    // Remembered so that the test can show below that this context is no longer the current one.
    const SDL_GLContext pkDeviceContext = SDL_GL_GetCurrentContext();
    ASSERT_NE(pkDeviceContext, nullptr);
    {
        // A window whose picture SDL shows through a GL context of its own
        // (which the program's windows leave off), closed: SDL deletes that
        // context and leaves none current.
        ::Test::CTestWindow kOther("OtherWindow");
        const auto* pkRecord = Platform::Win32::Detail::FindWindowRecord(kOther.Get());
        ASSERT_NE(pkRecord, nullptr);
        // SDL reads the hint when it creates a renderer, so it has to be set before the next call.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_Renderer* pkOtherRenderer = SDL_CreateRenderer(pkRecord->m_pSdlWindow, -1, SDL_RENDERER_ACCELERATED);
        ASSERT_NE(pkOtherRenderer, nullptr);
        ASSERT_EQ(SDL_RenderClear(pkOtherRenderer), 0);
        SDL_RenderPresent(pkOtherRenderer);
    }
    // Without this precondition the rest would prove nothing: the device's context must really
    // have lost its place as the current one.
    ASSERT_NE(SDL_GL_GetCurrentContext(), pkDeviceContext);

    const std::vector<uint8_t> vucTexels(2 * 2 * 4, 90);
    LoadEveryFileAs2x2(vucTexels);
    NiSourceTexturePtr spTexture = NiSourceTexture::Create("Flat.tga");
    // Succeeds only if the device makes its own context current before it uploads; the read-back
    // below then proves that the texels arrived there.
    ASSERT_TRUE(m_spRenderer->CreateSourceTextureRendererData(spTexture));
    std::vector<uint8_t> vucRead;
    ASSERT_TRUE(m_spRenderer->ReadTexture(m_spRenderer->GetTextureHandle(spTexture), vucRead));
    EXPECT_EQ(vucRead, vucTexels);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
    m_spRenderer->ClearBuffer();
    std::vector<uint8_t> vucPixel;
    ASSERT_TRUE(m_spRenderer->ReadPixels(5, 5, 1, 1, vucPixel));
    EXPECT_EQ(vucPixel, (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_TRUE(m_spRenderer->EndFrame());
}

TEST_F(GLDevice, StretchRectScalesARectangleIntoAnotherTarget)
{
    using Rgba = std::vector<uint8_t>;
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    NiDX9TextureRenderTargetPtr spSource = m_spRenderer->CreateRenderTarget(4, 4);
    NiDX9TextureRenderTargetPtr spDest = m_spRenderer->CreateRenderTarget(8, 8);
    ASSERT_NE(spSource, nullptr);
    ASSERT_NE(spDest, nullptr);
    // The destination is filled with blue first, so pixels the stretch leaves alone can be told
    // from those it writes.
    ASSERT_TRUE(m_spRenderer->SetRenderTarget(spDest));
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
    m_spRenderer->ClearBuffer();
    ASSERT_TRUE(m_spRenderer->SetRenderTarget(spSource));
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
    m_spRenderer->ClearBuffer();

    // The whole green source into the top-left quarter of the blue target.
    const NiDX9Device::CRect kQuarter{0, 0, 4, 4};
    ASSERT_TRUE(m_spRenderer->StretchRect(spSource, nullptr, spDest, &kQuarter, NiDX9Renderer::TEXF_POINT));
    ASSERT_TRUE(m_spRenderer->SetRenderTarget(spDest));
    EXPECT_EQ(Pixel(0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(3, 3), (Rgba{0, 255, 0, 255}));
    // Column 4 is the first outside the quarter, as the right edge of the rectangle is exclusive.
    // Row 7 checks the part below it.
    EXPECT_EQ(Pixel(4, 3), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(3, 7), (Rgba{0, 0, 255, 255}));

    // The target stretched over the whole frame buffer.
    ASSERT_TRUE(m_spRenderer->StretchRect(spDest, nullptr, nullptr, nullptr));
    ASSERT_TRUE(m_spRenderer->SetRenderTarget(nullptr));
    // 8x8 onto 32x16 enlarges by 4 across and 2 down. Pixel (2,2) comes from texel (0,1) in the
    // green quarter, and (30,14) from texel (7,7) in the blue part.
    EXPECT_EQ(Pixel(2, 2), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(30, 14), (Rgba{0, 0, 255, 255}));

    // The source is 4x4. The first rectangle ends at column 5, past the edge; the second has no
    // width, as left and right are both 2; the third starts at a negative column.
    const NiDX9Device::CRect aBad[] = {{0, 0, 5, 4}, {2, 2, 2, 4}, {-1, 0, 2, 2}};
    for (const NiDX9Device::CRect& kBad : aBad)
        EXPECT_FALSE(m_spRenderer->StretchRect(spSource, &kBad, spDest, nullptr));
    // 7 is not accepted as a filter, whereas TEXF_NONE is.
    EXPECT_FALSE(m_spRenderer->StretchRect(spSource, nullptr, spDest, nullptr, 7));
    EXPECT_TRUE(m_spRenderer->StretchRect(spSource, nullptr, spDest, nullptr, NiDX9Renderer::TEXF_NONE));
    EXPECT_TRUE(m_spRenderer->EndFrame());
}

// A video picture fills the frame buffer's height between black bars, its
// rows from the top, over whatever the frame held.
TEST_F(GLDevice, APictureIsShownWithItsShapeBetweenBlackBars)
{
    using Rgba = std::vector<uint8_t>;
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->ClearBuffer();
    ASSERT_TRUE(m_spRenderer->EndFrame());
    std::vector<uint8_t> vucPicture(4 * 4 * 4, 255);
    for (size_t i = 0; i < vucPicture.size(); i += 4)
    {
        // The first half of the bytes, two of the four rows, is red and the rest green. A picture
        // shown upside down would therefore fail the checks below.
        const bool bTop = i < vucPicture.size() / 2;
        vucPicture[i] = bTop ? 255 : 0;
        vucPicture[i + 1] = bTop ? 0 : 255;
        vucPicture[i + 2] = 0;
    }
    NiDX9Device* pDevice = m_spRenderer->GetDevice();
    // An empty size and a missing picture are both refused.
    EXPECT_FALSE(pDevice->ShowPicture(0, 4, vucPicture.data()));
    EXPECT_FALSE(pDevice->ShowPicture(4, 4, nullptr));
    ASSERT_TRUE(pDevice->ShowPicture(4, 4, vucPicture.data()));
    // The 4x4 picture grows by 4 to fill the height of 16, so it is 16 wide and leaves bars of (32
    // - 16) / 2 = 8 columns on each side. It covers columns 8 to 23; red takes rows 0 to 7 and
    // green the rows from 8 on.
    EXPECT_EQ(Pixel(16, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(16, 13), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(9, 2), (Rgba{255, 0, 0, 255}));
    // Two columns from each bar. Black here means that the bars were painted over the blue left by
    // the frame.
    for (unsigned int x : {0u, 6u, 25u, 31u})
        EXPECT_EQ(Pixel(x, 8), (Rgba{0, 0, 0, 255})) << x;
}

TEST_F(GLDevice, CursorImagesMustHoldTheirHotSpotAndTheirPixels)
{
    NiSourceTexture::CPixels kPixels;
    kPixels.m_uiWidth = 2;
    kPixels.m_uiHeight = 2;
    kPixels.m_vucRGBA.assign(16, 255);
    // (1,1) is the last pixel of a 2x2 image, so the hot spot still lies inside; column 2 below
    // does not.
    EXPECT_TRUE(m_spRenderer->SetCursorProperties(1, 1, kPixels));
    EXPECT_FALSE(m_spRenderer->SetCursorProperties(2, 0, kPixels));
    // 12 bytes are too few for 2 * 2 pixels of 4 bytes, although the size fields still claim them.
    kPixels.m_vucRGBA.resize(12);
    EXPECT_FALSE(m_spRenderer->SetCursorProperties(0, 0, kPixels));
    // Of the three images one was accepted, and the refused ones did not count as a change.
    EXPECT_EQ(m_spRenderer->GetCursorChangeCount(), 1u);
    EXPECT_TRUE(m_spRenderer->ShowCursor(true));
}

TEST_F(GLDevice, VolumeTexturesSurviveResetsAndAreLostWithTheDevice)
{
    const std::vector<uint8_t> vucTexels(2 * 2 * 3 * 4, 200);
    NiDX9Direct3DTexturePtr spVolume = new NiDX9Direct3DTexture;
    ASSERT_TRUE(m_spRenderer->CreateVolumeTextureRendererData(spVolume, 2, 2, 3, vucTexels.data()));
    const uint32_t uiHandle = spVolume->GetHandle();
    EXPECT_NE(uiHandle, 0u);
    // A depth of zero is refused, and the texture keeps the handle it already had, as the check
    // after the reset shows.
    EXPECT_FALSE(m_spRenderer->CreateVolumeTextureRendererData(spVolume, 2, 2, 0, vucTexels.data()));
    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    // A simulated loss followed by BeginFrame is only a reset, so the very same device texture is
    // still there.
    EXPECT_EQ(spVolume->GetHandle(), uiHandle);
    const auto& kParams = m_spRenderer->GetCreationParameters();
    ASSERT_TRUE(m_spRenderer->Recreate(kParams.m_uiWidth, kParams.m_uiHeight, 0, nullptr, NiDX9Renderer::FBFMT_X8R8G8B8,
                                       0, 0, 0, 0, 1, 0));
    // A new device doesn't bring volume textures back. The handle drops to 0, and the owner must
    // create the data again, as the lines below do.
    EXPECT_EQ(spVolume->GetHandle(), 0u);
    // A texture that outlives its renderer lets go of it.
    ASSERT_TRUE(m_spRenderer->CreateVolumeTextureRendererData(spVolume, 2, 2, 3, vucTexels.data()));
    m_spRenderer = nullptr;
    EXPECT_EQ(spVolume->GetHandle(), 0u);
}

TEST_F(GLDevice, AnErrorLeftByAnEarlierCallDoesNotDropTheNextTexture)
{
    const std::vector<uint8_t> vucTexels(2 * 2 * 4, 90);
    LoadEveryFileAs2x2(vucTexels);
    for (const char* szFile : {"Flat.tga", "Other.tga"})
    {
        // Left pending by a call of someone else's.
        glEnable(GL_INVALID_ENUM);
        NiSourceTexturePtr spTexture = NiSourceTexture::Create(szFile);
        ASSERT_TRUE(m_spRenderer->CreateSourceTextureRendererData(spTexture)) << szFile;
        std::vector<uint8_t> vucRead;
        ASSERT_TRUE(m_spRenderer->ReadTexture(m_spRenderer->GetTextureHandle(spTexture), vucRead)) << szFile;
        EXPECT_EQ(vucRead, vucTexels) << szFile;
    }
    const std::vector<uint8_t> vucVolume(2 * 2 * 2 * 4, 90);
    // GL_INVALID_ENUM is not something that can be enabled, so this call raises a GL error. GL
    // keeps it until someone asks for it, and the upload below must not take it for its own.
    glEnable(GL_INVALID_ENUM);
    NiDX9Direct3DTexturePtr spVolume = new NiDX9Direct3DTexture;
    EXPECT_TRUE(m_spRenderer->CreateVolumeTextureRendererData(spVolume, 2, 2, 2, vucVolume.data()));
}

TEST_F(GLDevice, TexturesKeepTheirObjectsAndPixelsThroughLossResetAndRecreation)
{
    // A 2x2 texture with one colour per texel, as the image services give it.
    const std::vector<uint8_t> vucTexels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    NiSourceTexture::SetPixelLoader(
        [&](const std::string& strFile, NiSourceTexture::CPixels& kPixels)
        {
            // Refusing other names is what makes "Missing.tga" a file that can't be read.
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
    // False reports that the file itself failed; the texture still gets a replacement, which the
    // end of the test counts.
    EXPECT_FALSE(m_spRenderer->CreateSourceTextureRendererData(spMissing));
    EXPECT_FALSE(m_spRenderer->CreateSourceTextureRendererData(nullptr));
    uint32_t uiHandle = m_spRenderer->GetTextureHandle(spTexture);
    ASSERT_NE(uiHandle, 0u);
    std::vector<uint8_t> vucRead;
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiHandle, vucRead));
    EXPECT_EQ(vucRead, vucTexels);

    m_spRenderer->SimulateDeviceLoss();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // After a mere reset both the handle and the texels are unchanged, with no new upload asked
    // for by the test.
    EXPECT_EQ(m_spRenderer->GetTextureHandle(spTexture), uiHandle);
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiHandle, vucRead));
    EXPECT_EQ(vucRead, vucTexels);
    EXPECT_TRUE(m_spRenderer->EndFrame());

    // Recreate builds a new device here at another size. Texture handles belong to the device, so
    // the old one may no longer be used.
    ASSERT_TRUE(m_spRenderer->Recreate(16, 16, 0, nullptr, NiDX9Renderer::FBFMT_X8R8G8B8, 0, 0, 0, 0, 1, 0));
    EXPECT_FALSE(m_spRenderer->IsNullDevice());
    uint32_t uiNewHandle = m_spRenderer->GetTextureHandle(spTexture);
    // Compared with zero and not with the old handle, because a new device may give out the same
    // number again. The texels read back below show that it holds the right picture.
    ASSERT_NE(uiNewHandle, 0u);
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiNewHandle, vucRead));
    EXPECT_EQ(vucRead, vucTexels);
    // The grid and the replacement drawn for the missing one.
    EXPECT_EQ(m_spRenderer->GetTextureCount(), 2u);
    EXPECT_NE(m_spRenderer->GetTextureHandle(spMissing), 0u);
}

namespace
{

const char* const kFlatColour = R"(float4 Colour = {1, 0, 0, 1};

vertexshader FlatVS(vec2 aPosition : POSITION)
{
    void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
}

pixelshader FlatPS
{
    out vec4 oColour;
    void main() { oColour = Colour; }
}

technique Flat < string classname = "FlatRed"; >
{
    pass P0 { ZEnable = false; VertexShader = FlatVS; PixelShader = FlatPS; }
}
)";

// The lower-left half of the frame buffer.
const float kTriangle[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};

} // namespace

// Adds effects to the GL fixture: Load turns text into an effect by way of a temporary file, and
// Draw renders one whole frame with it. Between the two the test must call CompilePrograms, and
// again after the device is recreated.
class GLEffect : public GLDevice
{
protected:
    // Clears to blue, draws the triangle with the effect and reads the frame.
    std::vector<uint8_t> Draw(CD3DXEffect& kEffect)
    {
        std::vector<uint8_t> vucFrame;
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        m_spRenderer->ClearBuffer();
        NiDX9Device* pkDevice = m_spRenderer->GetDevice();
        // Six floats, which are three corners of two coordinates each. The buffer is made anew for
        // each draw, so none has to survive a reset or a new device.
        uint32_t uiBuffer = pkDevice->CreateVertexBuffer(kTriangle, 6);
        unsigned int uiPasses = 0;
        EXPECT_TRUE(kEffect.Begin(uiPasses));
        for (unsigned int uiPass = 0; uiPass < uiPasses; ++uiPass)
        {
            EXPECT_TRUE(kEffect.BeginPass(uiPass));
            // Has to come after BeginPass and before the draw. It fails when the programs belong
            // to a former device.
            EXPECT_TRUE(kEffect.CommitChanges());
            // One attribute of two floats per vertex, three vertices in all, matching the vec2
            // input of the vertex shader.
            EXPECT_TRUE(pkDevice->DrawTriangles(uiBuffer, {2}, 3));
            kEffect.EndPass();
        }
        kEffect.End();
        // The frame is read while it is still open, before EndFrame.
        EXPECT_TRUE(m_spRenderer->ReadPixels(0, 0, 32, 16, vucFrame));
        EXPECT_TRUE(m_spRenderer->EndFrame());
        pkDevice->DestroyVertexBuffer(uiBuffer);
        return vucFrame;
    }

    // Covers reading the effect file only. Shader code is compiled later by CompilePrograms, so an
    // effect with a broken shader body still loads here.
    std::unique_ptr<CD3DXEffect> Load(const std::string& strText)
    {
        D3DXEffect::CError kError;
        auto pkEffect = CD3DXEffect::CreateFromFile(m_kDir.WriteFile("Flat.fx", strText).string(), {}, kError);
        EXPECT_NE(pkEffect, nullptr) << kError.Format();
        return pkEffect;
    }

    ::Test::CTempDir m_kDir;
};

TEST_F(GLEffect, FlatColourCoversExactlyTheTrianglesPixelsAndSurvivesLossAndRecreation)
{
    auto pkEffect = Load(kFlatColour);
    ASSERT_NE(pkEffect, nullptr);
    D3DXEffect::CError kError;
    ASSERT_TRUE(pkEffect->CompilePrograms(m_spRenderer->GetProgramDevice(), kError)) << kError.Format();
    std::vector<uint8_t> vucFrame = Draw(*pkEffect);
    ASSERT_EQ(vucFrame.size(), 32u * 16u * 4u);
    for (unsigned int y = 0; y < 16; ++y)
        for (unsigned int x = 0; x < 32; ++x)
        {
            // Pixel centres in device coordinates; the diagonal never passes through one.
            float fX = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            float fY = 1.0f - (static_cast<float>(y) + 0.5f) / 8.0f;
            // fX is an odd number of 32nds and fY an even one, so their sum can't be 0. Pixel
            // (0,0) gives -31/32 + 30/32 = -1/32 and is inside; pixel (1,0) gives -29/32 + 30/32 =
            // 1/32 and is outside.
            bool bInside = fX + fY < 0.0f;
            const uint8_t* pucPixel = &vucFrame[(y * 32 + x) * 4];
            EXPECT_EQ(pucPixel[0], bInside ? 255 : 0) << x << "," << y;
            EXPECT_EQ(pucPixel[2], bInside ? 0 : 255) << x << "," << y;
        }

    m_spRenderer->SimulateDeviceLoss();
    // BeginFrame inside Draw performs the reset. The programs must come through it, as nothing is
    // compiled again before the comparison.
    EXPECT_EQ(Draw(*pkEffect), vucFrame);

    // A new device refuses the old programs; compiled again, they draw the same.
    ASSERT_TRUE(m_spRenderer->Recreate(32, 16, 0, nullptr, NiDX9Renderer::FBFMT_X8R8G8B8, 0, 0, 0, 0, 1, 0));
    unsigned int uiPasses = 0;
    // Begin and BeginPass still succeed with the old programs; the refusal comes from
    // CommitChanges. The pass and the effect are closed all the same, so that the next Draw can
    // begin them again.
    ASSERT_TRUE(pkEffect->Begin(uiPasses));
    ASSERT_TRUE(pkEffect->BeginPass(0));
    EXPECT_FALSE(pkEffect->CommitChanges());
    pkEffect->EndPass();
    pkEffect->End();
    ASSERT_TRUE(pkEffect->CompilePrograms(m_spRenderer->GetProgramDevice(), kError)) << kError.Format();
    EXPECT_EQ(Draw(*pkEffect), vucFrame);

    // The colour parameter reaches the shader.
    const float afGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    ASSERT_TRUE(pkEffect->SetFloats(pkEffect->GetParameterByName("Colour"), afGreen, 4));
    std::vector<uint8_t> vucGreen = Draw(*pkEffect);
    // Pixel (0,15) is the lower left corner, well inside the triangle. Offset 1 is its green byte
    // and offset 0 its red one.
    EXPECT_EQ(vucGreen[(15 * 32 + 0) * 4 + 1], 255);
    EXPECT_EQ(vucGreen[(15 * 32 + 0) * 4 + 0], 0);
}

TEST_F(GLEffect, ShaderThatFailsToCompileIsRefusedWithFileAndLine)
{
    std::string strBroken = kFlatColour;
    // 17 is the length of the text being replaced. The new text has no line break, so the line
    // numbers of the file stay as they were.
    strBroken.replace(strBroken.find("oColour = Colour;"), 17, "oColour = Colour * undeclared;");
    auto pkEffect = Load(strBroken);
    ASSERT_NE(pkEffect, nullptr); // the dialect itself is sound
    D3DXEffect::CError kError;
    EXPECT_FALSE(pkEffect->CompilePrograms(m_spRenderer->GetProgramDevice(), kError));
    // The line is counted in the effect file, not within the shader body, so that the message
    // leads to the right place in "Flat.fx".
    EXPECT_EQ(kError.m_uiLine, 11u) << kError.Format();
    EXPECT_NE(kError.m_strFile.find("Flat.fx"), std::string::npos);
    EXPECT_NE(kError.m_strText.find("does not compile"), std::string::npos);
    EXPECT_FALSE(pkEffect->HasPrograms());
}

namespace
{
// Records what the renderer reports through its texture failure hook. The hook is a plain function
// without a data pointer, so the record is static; creating an object clears it, and destroying
// the object takes the hook out again.
struct CFailureHook
{
    static std::vector<std::pair<NiTexture*, unsigned int>>& Calls()
    {
        static std::vector<std::pair<NiTexture*, unsigned int>> s_kCalls;
        return s_kCalls;
    }
    // Notes the call, then answers with the engine's own replacement, so the behaviour stays as it
    // is without a hook.
    static NiTexture* Replace(NiTexture* pkTexture, unsigned int uiFailure)
    {
        Calls().emplace_back(pkTexture, uiFailure);
        return NiDX9Renderer::DefaultTextureFailureFunc(pkTexture, uiFailure);
    }
    // Notes the call and answers null, which leaves the texture without a device object.
    static NiTexture* Refuse(NiTexture* pkTexture, unsigned int uiFailure)
    {
        Calls().emplace_back(pkTexture, uiFailure);
        return nullptr;
    }
    CFailureHook() { Calls().clear(); }
    // The hook is static to the renderer class and would otherwise stay in place for later tests.
    ~CFailureHook() { NiDX9Renderer::SetTextureFailureFunc(nullptr); }
};
} // namespace

// A texture that cannot be read is told to the hook once and drawn as the
// replacement the hook answers, through resets and re-creations; a hook that
// answers none leaves it without a device texture, asked again next time.
TEST_F(GLDevice, TextureThatFailsToLoadIsReportedOnceAndReplaced)
{
    CFailureHook kHook;
    NiDX9Renderer::SetTextureFailureFunc(&CFailureHook::Replace);
    NiSourceTexturePtr spMissing = NiSourceTexture::Create("Missing.tga");
    // The result is false although a replacement was made: it speaks of the file. GetDeviceTexture
    // below returns the replacement's handle.
    EXPECT_FALSE(m_spRenderer->CreateSourceTextureRendererData(spMissing));
    ASSERT_EQ(CFailureHook::Calls().size(), 1u);
    EXPECT_EQ(CFailureHook::Calls()[0].first, spMissing);
    EXPECT_EQ(CFailureHook::Calls()[0].second, NiDX9Renderer::TEXTURE_FAILURE_FILE);
    const uint32_t uiHandle = m_spRenderer->GetDeviceTexture(spMissing);
    ASSERT_NE(uiHandle, 0u);
    EXPECT_FALSE(m_spRenderer->CreateSourceTextureRendererData(spMissing));
    // Still one call: the texture already has its replacement, so the second attempt fails without
    // asking the hook.
    EXPECT_EQ(CFailureHook::Calls().size(), 1u);

    // The engine's replacement: an 8x8 checker, magenta in its corner.
    std::vector<uint8_t> vucRead;
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiHandle, vucRead));
    ASSERT_EQ(vucRead.size(), 8u * 8 * 4);
    EXPECT_EQ(std::vector<uint8_t>(vucRead.begin(), vucRead.begin() + 4), (std::vector<uint8_t>{255, 0, 255, 255}));
    // Bytes 8 to 11 are the third texel of the first row, where the grey square has already begun.
    EXPECT_EQ(std::vector<uint8_t>(vucRead.begin() + 8, vucRead.begin() + 12),
              (std::vector<uint8_t>{128, 128, 128, 255}));

    ASSERT_TRUE(m_spRenderer->Recreate(16, 16, 0, nullptr, NiDX9Renderer::FBFMT_X8R8G8B8, 0, 0, 0, 0, 1, 0));
    const uint32_t uiAgain = m_spRenderer->GetDeviceTexture(spMissing);
    ASSERT_NE(uiAgain, 0u);
    std::vector<uint8_t> vucAgain;
    ASSERT_TRUE(m_spRenderer->ReadTexture(uiAgain, vucAgain));
    EXPECT_EQ(vucAgain, vucRead);
    // The new device got its replacement without another report.
    EXPECT_EQ(CFailureHook::Calls().size(), 1u);

    NiDX9Renderer::SetTextureFailureFunc(&CFailureHook::Refuse);
    NiSourceTexturePtr spOther = NiSourceTexture::Create("Other.tga");
    EXPECT_EQ(m_spRenderer->GetDeviceTexture(spOther), 0u);
    EXPECT_EQ(m_spRenderer->GetDeviceTexture(spOther), 0u);
    // One call from the first texture and one for each of the two requests just made. A refusal is
    // not remembered, so the hook is asked again every time.
    EXPECT_EQ(CFailureHook::Calls().size(), 3u);
    // Purging removes the replacement as well, so the texture is left without a handle.
    m_spRenderer->PurgeTexture(spMissing);
    EXPECT_EQ(m_spRenderer->GetTextureHandle(spMissing), 0u);
}
