#include "Gfx/TexturePixels.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Two rows of two texels, top row first: red, green / blue, half-white.
const std::vector<uint8_t> TEXELS = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

// DevIL keeps images made in memory bottom row first.
void WriteImage(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    const std::vector<uint8_t> vucBottomFirst(TEXELS.begin() + 8, TEXELS.end());
    std::vector<uint8_t> vucRows = vucBottomFirst;
    vucRows.insert(vucRows.end(), TEXELS.begin(), TEXELS.begin() + 8);
    Sdk::CImage kImage;
    ASSERT_TRUE(kImage.Create(2, 2, Sdk::CImage::FORMAT_RGBA));
    ASSERT_TRUE(kImage.SetPixels(vucRows.data(), Sdk::CImage::FORMAT_RGBA));
    ASSERT_TRUE(kImage.Save(Sdk::CPath(path.string()))) << Sdk::CImage::GetLastError();
}

NiSourceTexture* FindBaseTexture(NiAVObject* pkObject)
{
    if (!pkObject)
        return nullptr;
    if (auto* pkTexturing = static_cast<NiTexturingProperty*>(pkObject->GetProperty(NiProperty::TEXTURING)))
    {
        if (pkTexturing->GetBaseMap())
            return NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseMap()->GetTexture());
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        {
            if (NiSourceTexture* pkTexture = FindBaseTexture(pkNode->GetAt(i)))
                return pkTexture;
        }
    }
    return nullptr;
}

class TexturePixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kFiles.Init());
        m_kFiles.GetConfig()->SetCurrentDirectory(m_kDir.Path().string());
        m_kFiles.GetConfig()->SetDataDirectory("Data");
    }
    void TearDown() override { NiSourceTexture::SetPixelLoader(nullptr); }

    ::Test::CTempDir m_kDir;
    Sdk::CFileSystem m_kFiles;
    ::Test::COutputCapture m_kOutput;
};

// A model names its texture; the loader finds the file beside the model and
// the pixels come through the game's file system and image services, while
// the loader is installed and only then.
TEST_F(TexturePixels, AModelsTextureReadsItsPixelsWhileTheLoaderIsInstalled)
{
    const fs::path modelPath = m_kDir.Path() / "Data/3d/Box.nif";
    fs::create_directories(modelPath.parent_path());
    ASSERT_TRUE(ModelGen::WriteNif(modelPath.string(), {ModelGen::MakeBox("Box", 0.5f, "crate.tga").Get()}));
    WriteImage(m_kDir.Path() / "Data/3d/crate.tga");

    Gfx::CRenderer kRenderer;
    NiNodePtr spModel = kRenderer.GetObjectLoader()->LoadNif(modelPath.string());
    ASSERT_TRUE(spModel);
    NiSourceTexturePtr spTexture = FindBaseTexture(spModel);
    ASSERT_TRUE(spTexture);
    NiSourceTexturePtr spSame = NiSourceTexture::Create(spTexture->GetPlatformFilename());
    EXPECT_FALSE(spSame->LoadPixels()) << "no loader installed yet";
    {
        Gfx::CTexturePixelLoader kLoader(m_kFiles);
        ASSERT_TRUE(spTexture->LoadPixels());
        const NiSourceTexture::CPixels* pkPixels = spTexture->GetPixels();
        ASSERT_NE(pkPixels, nullptr);
        EXPECT_EQ(pkPixels->m_uiWidth, 2u);
        EXPECT_EQ(pkPixels->m_uiHeight, 2u);
        EXPECT_EQ(pkPixels->m_vucRGBA, TEXELS);
    }
    EXPECT_FALSE(spSame->LoadPixels());
}

// Names are looked up as the file system does: under the data folder, in the
// archive that stands for a folder; missing files and files that are no image
// give no pixels, the latter with a warning.
TEST_F(TexturePixels, TexturesComeFromTheDataFolderAndItsArchives)
{
    if (std::system("command -v zip > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "zip is not installed (scripts/setup installs it)";
    // As in the game's archives, entries are named from the archive's folder.
    WriteImage(m_kDir.Path() / "Pack/stone.png");
    fs::create_directories(m_kDir.Path() / "Data");
    const std::string strZip = (m_kDir.Path() / "Data/Pack.zip").string();
    ASSERT_EQ(std::system(("cd '" + m_kDir.Path().string() + "' && zip -q '" + strZip + "' Pack/stone.png").c_str()),
              0);
    fs::remove_all(m_kDir.Path() / "Pack");
    ASSERT_TRUE(m_kFiles.AddArchive(m_kFiles.GetFullPath(Sdk::CPath("Pack.zip"))));
    m_kDir.WriteFile("Data/notes.tga", "these bytes are no picture");

    Gfx::CTexturePixelLoader kLoader(m_kFiles);
    NiSourceTexture::CPixels kPixels;
    ASSERT_TRUE(Gfx::LoadTexturePixels(m_kFiles, "Pack/stone.png", kPixels));
    EXPECT_EQ(kPixels.m_vucRGBA, TEXELS);
    NiSourceTexturePtr spArchived = NiSourceTexture::Create("Pack/stone.png");
    EXPECT_TRUE(spArchived->LoadPixels());

    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("Pack/missing.png"))->LoadPixels());
    EXPECT_FALSE(m_kOutput.Contains("Could not read texture"));
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("notes.tga"))->LoadPixels());
    EXPECT_TRUE(m_kOutput.Contains("Could not read texture notes.tga"));
}
} // namespace
