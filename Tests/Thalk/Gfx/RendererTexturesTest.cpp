#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Support/DdsFiles.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/Gfx/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The game's renderer on the null device over a data folder of its own.
class GameRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kFiles.Init());
        m_kFiles.GetConfig()->SetCurrentDirectory(m_kDir.Path().string());
        m_kFiles.GetConfig()->SetDataDirectory("Data");
        std::filesystem::create_directories(m_kDir.Path() / "Data");
        m_kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
    }

    ::Test::CTempDir m_kDir;
    Sdk::CFileSystem m_kFiles;
    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "null"};
    Sdk::C3DVideoMode m_kMode;
    Thalk::CRenderer m_kRenderer;
};

// From its start to its release the game's renderer has textures read their
// pixels through the game's file system.
TEST_F(GameRenderer, TexturesReadThroughTheGameFilesFromInitToRelease)
{
    Sdk::CImage kImage;
    ASSERT_TRUE(kImage.Create(3, 1, Sdk::CImage::FORMAT_RGB));
    ASSERT_TRUE(kImage.Save(Sdk::CPath((m_kDir.Path() / "Data/dot.tga").string())));

    ASSERT_TRUE(m_kRenderer.Init(&Sdk::CDataTree::GetEmpty(), &m_kFiles, nullptr, &m_kMode, nullptr, nullptr));
    NiSourceTexturePtr spTexture = NiSourceTexture::Create("dot.tga");
    ASSERT_TRUE(spTexture->LoadPixels());
    EXPECT_EQ(spTexture->GetPixels()->m_uiWidth, 3u);
    EXPECT_EQ(spTexture->GetPixels()->m_vucRGBA.size(), 12u);

    m_kRenderer.Release();
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("dot.tga"))->LoadPixels());
}

// The texture quality reaches the renderer as the setting "MipMap" (0, -1 or
// -2): that many of the largest mip levels of a compressed texture larger
// than 64 texels both ways are not read, one level always stays.
TEST_F(GameRenderer, TheMipMapSettingDropsTheLargestLevelsOfLargeCompressedTextures)
{
    m_kDir.WriteFile("Data/Floor.dds", ::Test::MakeDXT1(256, 256, 9, {0xF800}));
    m_kDir.WriteFile("Data/Small.dds", ::Test::MakeDXT1(64, 64, 7, {0xF800}));
    m_kDir.WriteFile("Data/Two.dds", ::Test::MakeDXT1(256, 128, 2, {0xF800}));
    struct SCase
    {
        const char* szSettings;
        uint32_t uiFloor, uiSmall, uiTwo;
    };
    const SCase cases[] = {
        {"<Renderer/>", 256, 64, 256},
        {"<Renderer><MipMap>0</MipMap></Renderer>", 256, 64, 256},
        {"<Renderer><MipMap>-1</MipMap></Renderer>", 128, 64, 128},
        {"<Renderer><MipMap>-2</MipMap></Renderer>", 64, 64, 128},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szSettings);
        const std::unique_ptr<Sdk::CDataTree> pSettings(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, c.szSettings, Sdk::FORMAT_XML, false, false));
        ASSERT_NE(pSettings, nullptr);
        ASSERT_TRUE(m_kRenderer.Init(pSettings.get(), &m_kFiles, nullptr, &m_kMode, nullptr, nullptr));
        for (const auto& [szName, uiWidth] :
             {std::pair{"Floor.dds", c.uiFloor}, std::pair{"Small.dds", c.uiSmall}, std::pair{"Two.dds", c.uiTwo}})
        {
            NiSourceTexturePtr spTexture = NiSourceTexture::Create(szName);
            ASSERT_TRUE(spTexture->LoadPixels()) << szName;
            EXPECT_EQ(spTexture->GetPixels()->m_uiWidth, uiWidth) << szName;
            EXPECT_EQ(spTexture->GetPixels()->m_vucBlocks.size(),
                      NiSourceTexture::GetCompressedSize(NiSourceTexture::COMPRESSION_DXT1, uiWidth,
                                                         spTexture->GetPixels()->m_uiHeight))
                << szName;
        }
        m_kRenderer.Release();
    }
}

// While the game's renderer lives, a texture the engine cannot load is
// logged once by its name and drawn as the engine's replacement; after its
// release the engine's own handler replaces it without a word.
TEST_F(GameRenderer, TextureLoadingFailuresAreLoggedWhileItLives)
{
    ASSERT_TRUE(m_kRenderer.Init(&Sdk::CDataTree::GetEmpty(), &m_kFiles, nullptr, &m_kMode, nullptr, nullptr));
    NiDX9Renderer* pkRenderer = m_kRenderer.GetNiRenderer();
    ASSERT_NE(pkRenderer, nullptr);
    {
        ::Test::COutputCapture kOutput;
        NiSourceTexturePtr spMissing = NiSourceTexture::Create("missing.tga");
        EXPECT_FALSE(pkRenderer->CreateSourceTextureRendererData(spMissing));
        EXPECT_NE(pkRenderer->GetDeviceTexture(spMissing), 0u) << "the replacement is drawn";
        EXPECT_NE(pkRenderer->GetDeviceTexture(spMissing), 0u);
        EXPECT_EQ(kOutput.Count("Texture loading failure : missing.tga"), 1u);
        NiSourceTexturePtr spNameless = NiSourceTexture::Create("");
        EXPECT_FALSE(pkRenderer->CreateSourceTextureRendererData(spNameless));
        EXPECT_TRUE(kOutput.Contains("Texture loading failure !"));
    }
    m_kRenderer.Release();
    EXPECT_NE(NiDX9Renderer::GetTextureFailureFunc(), nullptr);
    ::Test::COutputCapture kOutput;
    EXPECT_EQ(NiDX9Renderer::GetTextureFailureFunc()(nullptr, NiDX9Renderer::TEXTURE_FAILURE_FILE),
              NiDX9Renderer::DefaultTextureFailureFunc(nullptr, NiDX9Renderer::TEXTURE_FAILURE_FILE));
    EXPECT_FALSE(kOutput.Contains("Texture loading failure"));
}
} // namespace
