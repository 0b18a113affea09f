#include "Gfx/TexturePixels.h"
#include "Gfx/Win32/DDSMipMapReader.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/Path.h"
#include "Sdk/Sound/DataFile.h"

#include <cstdint>
#include <vector>

namespace Gfx
{
namespace
{
constexpr size_t DDS_HEADER_SIZE = 128;

uint32_t CompressionOf(uint32_t uiFourCC)
{
    switch (uiFourCC)
    {
    case 0x31545844: // "DXT1"
        return NiSourceTexture::COMPRESSION_DXT1;
    case 0x33545844: // "DXT3"
        return NiSourceTexture::COMPRESSION_DXT3;
    case 0x35545844: // "DXT5"
        return NiSourceTexture::COMPRESSION_DXT5;
    default:
        return NiSourceTexture::COMPRESSION_NONE;
    }
}

// A DXT file's top level kept as it stands, beside its decoded pixels.
void ReadCompressedBlocks(const std::uint8_t* pucData, size_t uiSize, NiSourceTexture::CPixels& kPixels)
{
    kPixels.m_uiCompression = NiSourceTexture::COMPRESSION_NONE;
    kPixels.m_vucBlocks.clear();
    Win32::NiDDSMipMapReader::CHeader kHeader;
    if (!Win32::NiDDSMipMapReader::ReadHeader(pucData, uiSize, kHeader))
        return;
    const uint32_t uiCompression = CompressionOf(kHeader.m_uiFourCC);
    // Blocks of another size than the decoded image's would draw another picture.
    if (uiCompression == NiSourceTexture::COMPRESSION_NONE || kHeader.m_uiWidth != kPixels.m_uiWidth ||
        kHeader.m_uiHeight != kPixels.m_uiHeight)
        return;
    const uint64_t uiBytes = NiSourceTexture::GetCompressedSize(uiCompression, kHeader.m_uiWidth, kHeader.m_uiHeight);
    if (uiBytes == 0 || uiBytes > uiSize - DDS_HEADER_SIZE)
        return;
    kPixels.m_vucBlocks.assign(pucData + DDS_HEADER_SIZE, pucData + DDS_HEADER_SIZE + uiBytes);
    kPixels.m_uiCompression = uiCompression;
}
} // namespace

bool LoadTexturePixels(Sdk::CFileSystem& fileSystem, const std::string& strFile, NiSourceTexture::CPixels& kPixels)
{
    std::vector<std::uint8_t> vucBytes;
    if (!Sdk::LoadDataFile(fileSystem, Sdk::CPath(strFile),
                           static_cast<std::uint32_t>(Sdk::DEFAULT_MAX_ARCHIVE_ENTRY_SIZE), vucBytes))
    {
        return false;
    }
    Sdk::CImage kImage;
    if (!kImage.Load(vucBytes.data(), vucBytes.size(), strFile) ||
        !kImage.CopyPixels(Sdk::CImage::FORMAT_RGBA, kPixels.m_vucRGBA))
    {
        SDK_WARNING("Could not read texture %s: %s", strFile.c_str(), Sdk::CImage::GetLastError().c_str());
        return false;
    }
    kPixels.m_uiWidth = kImage.GetWidth();
    kPixels.m_uiHeight = kImage.GetHeight();
    ReadCompressedBlocks(vucBytes.data(), vucBytes.size(), kPixels);
    return true;
}

CTexturePixelLoader::CTexturePixelLoader(Sdk::CFileSystem& fileSystem)
{
    NiSourceTexture::SetPixelLoader([&fileSystem](const std::string& strFile, NiSourceTexture::CPixels& kPixels)
                                    { return LoadTexturePixels(fileSystem, strFile, kPixels); });
}

CTexturePixelLoader::~CTexturePixelLoader()
{
    NiSourceTexture::SetPixelLoader(nullptr);
}
} // namespace Gfx
