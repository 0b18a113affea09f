/*
 * Decodes the bytes of a texture into RGBA pixels and, for DXT-compressed DDS files, can start at
 * a smaller mip level and hand over that level's raw blocks as well. ReadFile loads a file and
 * passes its bytes to ReadBytes, which parses the header, turns the stored drop count into a skip,
 * decodes the image and then copies the blocks. The drop count is the one setting kept between
 * reads, so SetMipMapSkip has to come before the read it should affect.
 */
#include "Gfx/Win32/DDSMipMapReader.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <cstdlib>

namespace Gfx
{
namespace Win32
{
namespace
{
constexpr size_t DDS_HEADER_SIZE = 128;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
// The limit is exclusive and tested on the top level only: a 64-pixel side blocks dropping, while
// a 128x128 image with 8 levels and a drop of 3 still goes down to 16x16.
constexpr uint32_t MIN_SIZE_TO_DROP = 64;

// The first character lands in the lowest byte, matching how ReadU32 assembles file bytes; "DXT1"
// gives 0x31545844. The uint8_t casts keep a negative char from spreading its sign over the higher
// bytes.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}
constexpr uint32_t FOURCC_DXT1 = FourCC('D', 'X', 'T', '1');
constexpr uint32_t FOURCC_DXT3 = FourCC('D', 'X', 'T', '3');
constexpr uint32_t FOURCC_DXT5 = FourCC('D', 'X', 'T', '5');

// Works byte by byte, so the pointer needs no alignment and the host's byte order does not matter.
// The caller guarantees four readable bytes.
uint32_t ReadU32(const uint8_t* puc)
{
    return uint32_t(puc[0]) | (uint32_t(puc[1]) << 8) | (uint32_t(puc[2]) << 16) | (uint32_t(puc[3]) << 24);
}

uint32_t CompressionOf(uint32_t uiFourCC)
{
    switch (uiFourCC)
    {
    case FOURCC_DXT1:
        return NiSourceTexture::COMPRESSION_DXT1;
    case FOURCC_DXT3:
        return NiSourceTexture::COMPRESSION_DXT3;
    case FOURCC_DXT5:
        return NiSourceTexture::COMPRESSION_DXT5;
    default:
        return NiSourceTexture::COMPRESSION_NONE;
    }
}

// A DXT file's blocks of the level reading starts at, as they stand, beside
// its decoded pixels; the levels before it lie one after another behind the
// header.
void ReadCompressedBlocks(const uint8_t* pucData, size_t uiSize, const NiDDSMipMapReader::CHeader* pkHeader,
                          const NiDDSMipMapReader::CSkip& kSkip, NiSourceTexture::CPixels& kPixels)
{
    // Reset first, so that an early return cannot leave blocks from a previous read beside the new
    // pixels.
    kPixels.m_uiCompression = NiSourceTexture::COMPRESSION_NONE;
    kPixels.m_vucBlocks.clear();
    const uint32_t uiCompression = pkHeader ? CompressionOf(pkHeader->m_uiFourCC) : NiSourceTexture::COMPRESSION_NONE;
    // Blocks of another size than the decoded image's would draw another picture.
    if (uiCompression == NiSourceTexture::COMPRESSION_NONE || kSkip.m_uiWidth != kPixels.m_uiWidth ||
        kSkip.m_uiHeight != kPixels.m_uiHeight)
        return;
    // Skipped levels are summed in 64 bits. On long images the shorter side shifts down to 0
    // before the longer one does, hence the floor of 1: 64 >> 7 is 0 but counts as one pixel.
    uint64_t uiStart = DDS_HEADER_SIZE;
    for (uint32_t i = 0; i < kSkip.m_uiLevels; ++i)
        uiStart += NiSourceTexture::GetCompressedSize(uiCompression, std::max(1u, pkHeader->m_uiWidth >> i),
                                                      std::max(1u, pkHeader->m_uiHeight >> i));
    const uint64_t uiBytes = NiSourceTexture::GetCompressedSize(uiCompression, kSkip.m_uiWidth, kSkip.m_uiHeight);
    // The start is tested before the subtraction, which would otherwise wrap for a truncated file.
    // Such a file keeps its decoded pixels and just gets no blocks.
    if (uiBytes == 0 || uiStart > uiSize || uiBytes > uiSize - uiStart)
        return;
    kPixels.m_vucBlocks.assign(pucData + uiStart, pucData + uiStart + uiBytes);
    kPixels.m_uiCompression = uiCompression;
}
} // namespace

bool NiDDSMipMapReader::ReadHeader(const uint8_t* pucData, size_t uiSize, CHeader& kHeader)
{
    // The size test guards every fixed offset read below. On failure kHeader is not touched, so
    // ReadBytes goes on with the default values.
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
    // A 256x128 image halves eight times down to 1, so uiMost is 9 and a claimed count of 20 is
    // cut to 9.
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
    // Keeps the smallest level at least: a drop of 5 on 3 levels becomes 2.
    while (uiLevels > 0 && uiLevels >= kHeader.m_uiMipLevels)
        --uiLevels;
    // DXT1 stores 4 bits a pixel, DXT3 and DXT5 store 8. Dropping 2 levels of a 256x256 DXT1 image
    // with 9 levels skips 32768 + 8192 = 40960 bytes and leaves 64x64 with 7 levels.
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

// The sign is ignored, so -2 drops as many levels as 2. The value is stored unclamped; ComputeSkip
// limits it for each image.
void NiDDSMipMapReader::SetMipMapSkip(int iSkip)
{
    // |INT_MIN| does not fit an int; it is the most there is to drop anyway.
    m_uiSkip = iSkip < 0 ? uint32_t(-(int64_t(iSkip))) : uint32_t(iSkip);
}

bool NiDDSMipMapReader::ReadBytes(const uint8_t* pucData, size_t uiSize, const std::string& strName,
                                  NiSourceTexture::CPixels& kPixels) const
{
    Sdk::CImage kImage;
    CHeader kHeader;
    const bool bDds = ReadHeader(pucData, uiSize, kHeader);
    // Files that are not DDS get a drop of 0, which makes the decoder start at level 0.
    CSkip kSkip = ComputeSkip(kHeader, bDds ? m_uiSkip : 0);
    bool bRead = kImage.Load(pucData, uiSize, strName);
    // A file whose levels DevIL did not keep is read whole.
    if (bRead && kSkip.m_uiLevels > kImage.GetMipmapCount())
        kSkip = ComputeSkip(kHeader, 0);
    bRead = bRead && kImage.GetPixelsRGBA(kSkip.m_uiLevels, kPixels.m_uiWidth, kPixels.m_uiHeight, kPixels.m_vucRGBA);
    if (!bRead)
    {
        SDK_WARNING("Could not read texture %s: %s", strName.c_str(), Sdk::CImage::GetLastError().c_str());
        return false;
    }
    // Runs after decoding because it compares the skip's size with the decoded one. A null header
    // means no DDS file and yields no blocks.
    ReadCompressedBlocks(pucData, uiSize, bDds ? &kHeader : nullptr, kSkip, kPixels);
    return true;
}

bool NiDDSMipMapReader::ReadFile(const std::string& strPath, NiSourceTexture::CPixels& kPixels) const
{
    std::string strBytes;
    if (!Sdk::ReadWholeFile(Sdk::CPath(strPath), strBytes, Sdk::DEFAULT_MAX_ARCHIVE_ENTRY_SIZE))
        return false;
    return ReadBytes(reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size(), strPath, kPixels);
}
} // namespace Win32
} // namespace Gfx
