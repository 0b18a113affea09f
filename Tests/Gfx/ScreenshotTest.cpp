/*
 * Checks how screenshots are numbered and named, and that a frame drawn on the GL device reaches
 * the file the right way up. The naming tests put dummy files into a temporary folder and ask the
 * manager for the next free name. The frame test draws two colours, takes a shot in mid-frame and
 * reads the file back through DevIL. The shared fixture points the manager at a subfolder of a
 * temporary directory before each test.
 */
#include "Gfx/ScreenshotManager.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Image.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
class Screenshots : public ::testing::Test
{
protected:
    void SetUp() override { m_kManager.SetFolder(Sdk::CPath((m_kDir.Path() / "Shots").string())); }
    // Gives only the file name, so expectations do not depend on the temporary path; an empty
    // string stands for a refusal.
    std::string Next(int iFormat, const std::string& strBase = "Screenshot")
    {
        Sdk::CPath path;
        if (!m_kManager.GetNextFileName(iFormat, strBase, path))
            return "";
        return std::filesystem::path(path.ToString()).filename().string();
    }
    void Touch(const std::string& strName) { m_kDir.WriteFile("Shots/" + strName, "x"); }

    ::Test::CTempDir m_kDir;
    Gfx::CScreenshotManager m_kManager;
};
} // namespace

TEST_F(Screenshots, NumbersAreSharedByEveryFormat)
{
    EXPECT_EQ(Next(0), "Screenshot_001.png");
    EXPECT_TRUE(std::filesystem::is_directory(m_kDir.Path() / "Shots"));
    // A jpg holds 001 and a png holds 002, so the next png is 003: a number is taken if a file of
    // another format has it. Another base name starts again at 001.
    Touch("Screenshot_001.jpg");
    Touch("Screenshot_002.png");
    EXPECT_EQ(Next(0), "Screenshot_003.png");
    EXPECT_EQ(Next(4, "Skarvel"), "Skarvel_001.dds");
    // 5 is no known format, so no name is given.
    EXPECT_EQ(Next(5), "");
}

TEST_F(Screenshots, TheThousandthNumberIsTheLast)
{
    // Fills 001 to 999, padded to three digits as the manager does. Number 1000 is then still
    // free, but once a dds takes it a tga is refused too.
    for (int i = 1; i < 1000; ++i)
        Touch("Screenshot_" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + ".bmp");
    EXPECT_EQ(Next(1), "Screenshot_1000.tga");
    Touch("Screenshot_1000.dds");
    EXPECT_EQ(Next(1), "");
}

TEST_F(Screenshots, FolderComesFromTheSettingsOrIsTheCurrentOne)
{
    Gfx::CScreenshotManager kManager;
    ASSERT_TRUE(kManager.Init(nullptr, nullptr));
    EXPECT_EQ(kManager.GetFolder().ToString(), ".");
}

TEST_F(Screenshots, FrameIsWrittenTopRowFirstOnTheGLDevice)
{
    ::Test::CScopedEnv kDriver("SDL_VIDEODRIVER", "offscreen");
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "gl");
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(32, 16, 0, nullptr, nullptr);
    if (spRenderer == nullptr)
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    ASSERT_EQ(NiDX9Renderer::GetRenderer(), spRenderer);
    ASSERT_TRUE(spRenderer->BeginFrame());
    // Red fills the whole frame, then the small green target is stretched over rows 8 to 15. The
    // halves differ, so an upside-down file would be noticed.
    spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    spRenderer->ClearBuffer();
    NiDX9TextureRenderTargetPtr spGreen = spRenderer->CreateRenderTarget(4, 4);
    ASSERT_TRUE(spRenderer->SetRenderTarget(spGreen));
    spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
    spRenderer->ClearBuffer();
    // Null selects the frame's own buffer again, which must be the target before the green is
    // copied into it.
    ASSERT_TRUE(spRenderer->SetRenderTarget(nullptr));
    const NiDX9Device::CRect kBottom{0, 8, 32, 16};
    ASSERT_TRUE(spRenderer->StretchRect(spGreen, nullptr, nullptr, &kBottom));

    // 7 is no known format. The argument is passed by reference and comes back as 0, the format
    // really written, hence the png below.
    int iFormat = 7;
    m_kManager.TakeScreenshot(iFormat);
    EXPECT_EQ(iFormat, 0);
    EXPECT_TRUE(spRenderer->EndFrame());
    const std::string strFile = (m_kDir.Path() / "Shots" / "Screenshot_001.png").string();
    ASSERT_TRUE(std::filesystem::exists(strFile));

    Sdk::CImage kInit;
    ASSERT_TRUE(kInit.Init());
    ILuint uiImage = 0;
    ilGenImages(1, &uiImage);
    ilBindImage(uiImage);
    // Must be set before loading: DevIL then turns the image so that row 0 is the top one,
    // whatever order the file stores.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ASSERT_TRUE(ilLoadImage(strFile.c_str()));
    ASSERT_TRUE(ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE));
    EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), 32);
    EXPECT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), 16);
    std::vector<uint8_t> vucTop(4);
    std::vector<uint8_t> vucBottom(4);
    ilCopyPixels(0, 0, 0, 1, 1, 1, IL_RGBA, IL_UNSIGNED_BYTE, vucTop.data());
    ilCopyPixels(0, 15, 0, 1, 1, 1, IL_RGBA, IL_UNSIGNED_BYTE, vucBottom.data());
    ilDeleteImages(1, &uiImage);
    // This is global DevIL state, so it is switched off again for the tests that follow.
    ilDisable(IL_ORIGIN_SET);
    EXPECT_EQ(vucTop, (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(vucBottom, (std::vector<uint8_t>{0, 255, 0, 255}));

    // The next one takes the next number; the null device writes nothing.
    iFormat = 1;
    m_kManager.TakeScreenshot(iFormat, "Screenshot");
    EXPECT_TRUE(std::filesystem::exists(m_kDir.Path() / "Shots" / "Screenshot_002.tga"));
}

TEST_F(Screenshots, NothingIsWrittenWithoutPixels)
{
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(32, 16, 0, nullptr, nullptr);
    ASSERT_NE(spRenderer, nullptr);
    int iFormat = 0;
    // The null device can be created but has no pixels to give, so no file may appear.
    m_kManager.TakeScreenshot(iFormat);
    EXPECT_FALSE(std::filesystem::exists(m_kDir.Path() / "Shots" / "Screenshot_001.png"));
}
