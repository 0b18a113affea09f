#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/Gfx/Renderer.h"

#include <gtest/gtest.h>

namespace
{
// From its start to its release the game's renderer has textures read their
// pixels through the game's file system.
TEST(GameRenderer, TexturesReadThroughTheGameFilesFromInitToRelease)
{
    ::Test::CTempDir kDir;
    Sdk::CFileSystem kFiles;
    ASSERT_TRUE(kFiles.Init());
    kFiles.GetConfig()->SetCurrentDirectory(kDir.Path().string());
    kFiles.GetConfig()->SetDataDirectory("Data");
    std::filesystem::create_directories(kDir.Path() / "Data");
    Sdk::CImage kImage;
    ASSERT_TRUE(kImage.Create(3, 1, Sdk::CImage::FORMAT_RGB));
    ASSERT_TRUE(kImage.Save(Sdk::CPath((kDir.Path() / "Data/dot.tga").string())));

    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
    Sdk::C3DVideoMode kMode;
    Thalk::CRenderer kRenderer;
    kRenderer.SetShaderFolder(SKARVEL_SHADER_DATA);
    ASSERT_TRUE(kRenderer.Init(&Sdk::CDataTree::GetEmpty(), &kFiles, nullptr, &kMode, nullptr, nullptr));
    NiSourceTexturePtr spTexture = NiSourceTexture::Create("dot.tga");
    ASSERT_TRUE(spTexture->LoadPixels());
    EXPECT_EQ(spTexture->GetPixels()->m_uiWidth, 3u);
    EXPECT_EQ(spTexture->GetPixels()->m_vucRGBA.size(), 12u);

    kRenderer.Release();
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("dot.tga"))->LoadPixels());
}
} // namespace
