#include "Gfx/Win32/DDSMipMapReader.h"

#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace Gfx
{
namespace Win32
{
namespace
{
constexpr size_t DDS_HEADER_SIZE = 128;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t MIN_SIZE_TO_DROP = 64;

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}
constexpr uint32_t FOURCC_DXT1 = FourCC('D', 'X', 'T', '1');
constexpr uint32_t FOURCC_DXT3 = FourCC('D', 'X', 'T', '3');
constexpr uint32_t FOURCC_DXT5 = FourCC('D', 'X', 'T', '5');

uint32_t ReadU32(const uint8_t* puc)
{
    return uint32_t(puc[0]) | (uint32_t(puc[1]) << 8) | (uint32_t(puc[2]) << 16) | (uint32_t(puc[3]) << 24);
}
} // namespace

bool NiDDSMipMapReader::ReadHeader(const uint8_t* pucData, size_t uiSize, CHeader& kHeader)
{
    if (pucData == nullptr || uiSize < DDS_HEADER_SIZE || ReadU32(pucData) != FourCC('D', 'D', 'S', ' ') ||
        ReadU32(pucData + 4) != 124)
        return false;
    const uint32_t uiFlags = ReadU32(pucData + 8);
    kHeader.m_uiHeight = ReadU32(pucData + 12);
    kHeader.m_uiWidth = ReadU32(pucData + 16);
    const uint32_t uiLevels = ReadU32(pucData + 28);
    kHeader.m_uiFourCC = ReadU32(pucData + 84);
    const uint32_t uiCaps = ReadU32(pucData + 108);
    kHeader.m_bHasMipMaps = (uiFlags & DDSD_MIPMAPCOUNT) != 0 && (uiCaps & DDSCAPS_MIPMAP) != 0 && uiLevels > 1;
    // A level count beyond the halvings of the larger side is no image's.
    uint32_t uiMost = 1;
    for (uint32_t uiSide = std::max(kHeader.m_uiWidth, kHeader.m_uiHeight); uiSide > 1; uiSide /= 2)
        ++uiMost;
    kHeader.m_uiMipLevels = kHeader.m_bHasMipMaps ? std::min(uiLevels, uiMost) : 1;
    return true;
}

NiDDSMipMapReader::CSkip NiDDSMipMapReader::ComputeSkip(const CHeader& kHeader, uint32_t uiDrop)
{
    CSkip kSkip{0, 0, kHeader.m_uiWidth, kHeader.m_uiHeight, kHeader.m_uiMipLevels};
    const bool bCompressed =
        kHeader.m_uiFourCC == FOURCC_DXT1 || kHeader.m_uiFourCC == FOURCC_DXT3 || kHeader.m_uiFourCC == FOURCC_DXT5;
    if (!kHeader.m_bHasMipMaps || kHeader.m_uiWidth <= MIN_SIZE_TO_DROP || kHeader.m_uiHeight <= MIN_SIZE_TO_DROP ||
        uiDrop == 0 || !bCompressed)
        return kSkip;
    uint32_t uiLevels = uiDrop;
    while (uiLevels > 0 && uiLevels >= kHeader.m_uiMipLevels)
        --uiLevels;
    const uint64_t uiBits = kHeader.m_uiFourCC == FOURCC_DXT1 ? 4 : 8;
    for (uint32_t i = 0; i < uiLevels; ++i)
    {
        kSkip.m_uiBytes += uint64_t{kSkip.m_uiWidth} * kSkip.m_uiHeight * uiBits / 8;
        --kSkip.m_uiMipLevels;
        kSkip.m_uiWidth /= 2;
        kSkip.m_uiHeight /= 2;
    }
    kSkip.m_uiLevels = uiLevels;
    return kSkip;
}

void NiDDSMipMapReader::SetMipMapSkip(int iSkip)
{
    // |INT_MIN| does not fit an int; it is the most there is to drop anyway.
    m_uiSkip = iSkip < 0 ? uint32_t(-(int64_t(iSkip))) : uint32_t(iSkip);
}

bool NiDDSMipMapReader::ReadFile(const std::string& strPath, NiSourceTexture::CPixels& kPixels) const
{
    uint32_t uiLevel = 0;
    {
        std::ifstream kFile(strPath, std::ios::binary);
        uint8_t aucHeader[DDS_HEADER_SIZE] = {};
        CHeader kHeader;
        if (kFile.read(reinterpret_cast<char*>(aucHeader), DDS_HEADER_SIZE) &&
            ReadHeader(aucHeader, DDS_HEADER_SIZE, kHeader))
            uiLevel = ComputeSkip(kHeader, m_uiSkip).m_uiLevels;
    }
    Sdk::CImage kImage;
    if (!kImage.Load(Sdk::CPath(strPath)))
        return false;
    // A file whose levels DevIL did not keep is read whole.
    if (uiLevel > kImage.GetMipmapCount())
        uiLevel = 0;
    return kImage.GetPixelsRGBA(uiLevel, kPixels.m_uiWidth, kPixels.m_uiHeight, kPixels.m_vucRGBA);
}
} // namespace Win32
} // namespace Gfx
