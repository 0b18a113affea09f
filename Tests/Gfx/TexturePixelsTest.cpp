#include "Gfx/TexturePixels.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Support/GlMissing.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

namespace
{
void PutU32(std::string& str, uint32_t ui)
{
    for (int i = 0; i < 4; ++i)
        str.push_back(static_cast<char>((ui >> (8 * i)) & 0xFF));
}

// A DDS file of one level holding the given blocks as they stand.
std::string MakeDds(const char* pcFourCC, uint32_t uiWidth, uint32_t uiHeight, const std::vector<uint8_t>& vucBlocks)
{
    std::string str = "DDS ";
    PutU32(str, 124);
    PutU32(str, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000); // caps, height, width, pixel format, linear size
    PutU32(str, uiHeight);
    PutU32(str, uiWidth);
    PutU32(str, static_cast<uint32_t>(vucBlocks.size()));
    PutU32(str, 0);
    PutU32(str, 1);
    str.append(44, '\0');
    PutU32(str, 32);
    PutU32(str, 0x4); // four-character code
    str.append(pcFourCC, 4);
    str.append(20, '\0');
    PutU32(str, 0x1000); // texture
    str.append(16, '\0');
    str.append(vucBlocks.begin(), vucBlocks.end());
    return str;
}

// Colour blocks of an 8x4 image: red to blue in four-colour mode, then green
// to white in three-colour mode, whose last index is a transparent texel.
const std::vector<uint8_t> COLOUR_BLOCKS = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x1B, 0x6C, 0x39,
                                            0xE0, 0x07, 0xFF, 0xFF, 0xC6, 0x39, 0x1B, 0xE4};

struct CDxtCase
{
    const char* m_pcFourCC;
    uint32_t m_uiCompression;
    std::vector<uint8_t> m_vucAlpha; // per block, before its colour block
};

std::vector<uint8_t> BlocksOf(const CDxtCase& kCase)
{
    std::vector<uint8_t> vuc;
    for (size_t i = 0; i < 2; ++i)
    {
        vuc.insert(vuc.end(), kCase.m_vucAlpha.begin(), kCase.m_vucAlpha.end());
        vuc.insert(vuc.end(), COLOUR_BLOCKS.begin() + 8 * i, COLOUR_BLOCKS.begin() + 8 * (i + 1));
    }
    return vuc;
}

// Each DXT kind uploads compressed where the GL takes it, and as decoded
// pixels where the blocks are not offered; the GL reads back the same image
// either way, within what the decoders round differently.
TEST_F(TexturePixels, DxtTexturesUploadCompressedAndMatchTheirDecodedPixels)
{
    const std::vector<CDxtCase> kCases = {
        {"DXT1", NiSourceTexture::COMPRESSION_DXT1, {}},
        {"DXT3", NiSourceTexture::COMPRESSION_DXT3, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}},
        {"DXT5", NiSourceTexture::COMPRESSION_DXT5, {0xF0, 0x10, 0x88, 0xC6, 0xFA, 0x05, 0x39, 0x77}},
    };
    fs::create_directories(m_kDir.Path() / "Data");
    ::Test::CScopedEnv kDriver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv kDevice{"SKARVEL_DEVICE", "gl"};
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr, 0, 0,
                                                        NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
    if (spRenderer == nullptr)
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    ASSERT_FALSE(spRenderer->IsNullDevice());

    for (const CDxtCase& kCase : kCases)
    {
        SCOPED_TRACE(kCase.m_pcFourCC);
        const std::vector<uint8_t> vucBlocks = BlocksOf(kCase);
        const std::string strName = std::string("Tex") + kCase.m_pcFourCC + ".dds";
        {
            std::ofstream kFile(m_kDir.Path() / "Data" / strName, std::ios::binary);
            const std::string strBytes = MakeDds(kCase.m_pcFourCC, 8, 4, vucBlocks);
            kFile.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
        }
        NiSourceTexture::CPixels kPixels;
        ASSERT_TRUE(Gfx::LoadTexturePixels(m_kFiles, strName, kPixels));
        ASSERT_EQ(kPixels.m_uiWidth, 8u);
        ASSERT_EQ(kPixels.m_uiHeight, 4u);
        EXPECT_EQ(kPixels.m_uiCompression, kCase.m_uiCompression);
        EXPECT_EQ(kPixels.m_vucBlocks, vucBlocks);
        // The top-left texel is the first block's first colour: red.
        ASSERT_EQ(kPixels.m_vucRGBA.size(), 8u * 4 * 4);
        EXPECT_GT(kPixels.m_vucRGBA[0], 240);
        EXPECT_LT(kPixels.m_vucRGBA[2], 16);

        NiSourceTexture::CPixels kDecoded = kPixels;
        kDecoded.m_uiCompression = NiSourceTexture::COMPRESSION_NONE;
        kDecoded.m_vucBlocks.clear();
        NiSourceTexture::SetPixelLoader(
            [&](const std::string& strFile, NiSourceTexture::CPixels& kOut)
            {
                kOut = strFile == "compressed" ? kPixels : kDecoded;
                return true;
            });
        NiSourceTexturePtr spCompressed = NiSourceTexture::Create("compressed");
        NiSourceTexturePtr spPlain = NiSourceTexture::Create("decoded");
        ASSERT_TRUE(spRenderer->CreateSourceTextureRendererData(spCompressed));
        ASSERT_TRUE(spRenderer->CreateSourceTextureRendererData(spPlain));
        const uint32_t uiCompressed = spRenderer->GetTextureHandle(spCompressed);
        const uint32_t uiPlain = spRenderer->GetTextureHandle(spPlain);
        EXPECT_TRUE(spRenderer->IsCompressedTexture(uiCompressed)) << "llvmpipe offers S3TC";
        EXPECT_FALSE(spRenderer->IsCompressedTexture(uiPlain));

        std::vector<uint8_t> vucFromBlocks;
        std::vector<uint8_t> vucFromPixels;
        ASSERT_TRUE(spRenderer->ReadTexture(uiCompressed, vucFromBlocks));
        ASSERT_TRUE(spRenderer->ReadTexture(uiPlain, vucFromPixels));
        ASSERT_EQ(vucFromBlocks.size(), vucFromPixels.size());
        EXPECT_EQ(vucFromPixels, kPixels.m_vucRGBA);
        size_t uiTransparent = 0;
        for (size_t i = 0; i < vucFromBlocks.size(); i += 4)
        {
            SCOPED_TRACE("texel " + std::to_string(i / 4));
            // Interpolated colours of 5 and 6 bits round apart by a few units.
            EXPECT_NEAR(vucFromBlocks[i + 3], vucFromPixels[i + 3], 8);
            if (vucFromPixels[i + 3] == 0 && kCase.m_uiCompression == NiSourceTexture::COMPRESSION_DXT1)
            {
                ++uiTransparent;
                continue;
            }
            for (size_t c = 0; c < 3; ++c)
                EXPECT_NEAR(vucFromBlocks[i + c], vucFromPixels[i + c], 8);
        }
        if (kCase.m_uiCompression == NiSourceTexture::COMPRESSION_DXT1)
        {
            EXPECT_GT(uiTransparent, 0u);
        }
        spRenderer->PurgeTexture(spCompressed);
        spRenderer->PurgeTexture(spPlain);
        NiSourceTexture::SetPixelLoader(nullptr);
    }

    // Blocks cut short, or of another size than the image, are not offered.
    const std::vector<uint8_t> vucShort(COLOUR_BLOCKS.begin(), COLOUR_BLOCKS.begin() + 8);
    std::string strShort = MakeDds("DXT1", 8, 4, vucShort);
    NiSourceTexture::CPixels kShort;
    {
        std::ofstream kFile(m_kDir.Path() / "Data/Short.dds", std::ios::binary);
        kFile.write(strShort.data(), static_cast<std::streamsize>(strShort.size()));
    }
    if (Gfx::LoadTexturePixels(m_kFiles, "Short.dds", kShort))
    {
        EXPECT_EQ(kShort.m_uiCompression, NiSourceTexture::COMPRESSION_NONE);
        EXPECT_TRUE(kShort.m_vucBlocks.empty());
    }
}
} // namespace
