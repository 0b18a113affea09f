/*
 * Checks how many mip levels of a DDS file are skipped to save detail, and that the pixels and
 * blocks delivered belong to the level where reading starts. The first tests work on headers
 * alone: ReadHeader parses bytes made in memory and ComputeSkip turns the result into levels,
 * bytes and a remaining size. The later ones write small files and run ReadFile with different
 * skip settings, including on a file that is not DDS.
 */
#include "Gfx/Win32/DDSMipMapReader.h"

#include "Support/DdsFiles.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Gfx::Win32::NiDDSMipMapReader;

namespace
{
using ::Test::MakeDXT1;
using ::Test::PutU32;

// Starts from a valid DXT1 file and overwrites the four-character code at byte 84 before parsing,
// so one builder serves each format in the table.
NiDDSMipMapReader::CHeader Header(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiLevels, const char* pcFourCC)
{
    std::string str = MakeDXT1(uiWidth, uiHeight, uiLevels, {0});
    str.replace(84, 4, pcFourCC, 4);
    NiDDSMipMapReader::CHeader kHeader;
    EXPECT_TRUE(NiDDSMipMapReader::ReadHeader(reinterpret_cast<const uint8_t*>(str.data()), str.size(), kHeader));
    return kHeader;
}
} // namespace

TEST(DDSMipMapReader, DropsLevelsOnlyOfLargeCompressedMipMappedImages)
{
    struct CCase
    {
        uint32_t m_uiWidth, m_uiHeight, m_uiLevels;
        const char* m_pcFourCC;
        uint32_t m_uiDrop;
        uint32_t m_uiDropped;
        uint64_t m_uiBytes;
        uint32_t m_uiReadWidth, m_uiReadLevels;
    };
    // Bytes skipped are the sizes of the dropped levels. DXT1 takes 8 bytes per 4x4 block: 256x256
    // is 64 * 64 * 8 = 32768 and 128x128 is 8192, so reading starts at 64 with 7 levels left. DXT3
    // and DXT5 take 16 bytes per block. Asking for 20 of 5 levels drops 4, as one must remain: 512
    // halved four times is 32.
    const CCase aCases[] = {
        {256, 256, 9, "DXT1", 2, 2, 32768 + 8192, 64, 7},
        {256, 256, 9, "DXT5", 1, 1, 65536, 128, 8},
        {64, 256, 7, "DXT1", 2, 0, 0, 64, 7},
        {256, 256, 9, "RGBA", 2, 0, 0, 256, 9},
        {256, 256, 1, "DXT1", 2, 0, 0, 256, 1},
        {512, 512, 5, "DXT3", 20, 4, 262144 + 65536 + 16384 + 4096, 32, 1},
        {256, 256, 9, "DXT1", 0, 0, 0, 256, 9},
    };
    for (const CCase& k : aCases)
    {
        const NiDDSMipMapReader::CSkip kSkip =
            NiDDSMipMapReader::ComputeSkip(Header(k.m_uiWidth, k.m_uiHeight, k.m_uiLevels, k.m_pcFourCC), k.m_uiDrop);
        EXPECT_EQ(kSkip.m_uiLevels, k.m_uiDropped) << k.m_uiWidth << " " << k.m_pcFourCC;
        EXPECT_EQ(kSkip.m_uiBytes, k.m_uiBytes) << k.m_uiWidth << " " << k.m_pcFourCC;
        EXPECT_EQ(kSkip.m_uiWidth, k.m_uiReadWidth) << k.m_uiWidth << " " << k.m_pcFourCC;
        EXPECT_EQ(kSkip.m_uiMipLevels, k.m_uiReadLevels) << k.m_uiWidth << " " << k.m_pcFourCC;
    }
    // A level count no image has is cut to the halvings of its size.
    NiDDSMipMapReader::CHeader kLying = Header(256, 256, 9, "DXT1");
    // Built with a single level, then patched to claim mip maps and a count of 0xFFFFFFFF at byte
    // 28.
    std::string strLying = MakeDXT1(256, 256, 1, {0});
    PutU32(strLying, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000);
    PutU32(strLying, 28, 0xFFFFFFFFu);
    PutU32(strLying, 108, 0x401008);
    ASSERT_TRUE(
        NiDDSMipMapReader::ReadHeader(reinterpret_cast<const uint8_t*>(strLying.data()), strLying.size(), kLying));
    // From 256 down to 1 there are 9 sizes, so the count is cut to 9 and at most 8 can be dropped.
    EXPECT_EQ(kLying.m_uiMipLevels, 9u);
    EXPECT_EQ(NiDDSMipMapReader::ComputeSkip(kLying, 0x7FFFFFFF).m_uiLevels, 8u);

    NiDDSMipMapReader::CHeader kHeader;
    // The magic is right, but 16 bytes cannot hold a header.
    const uint8_t aucShort[16] = {'D', 'D', 'S', ' '};
    EXPECT_FALSE(NiDDSMipMapReader::ReadHeader(aucShort, sizeof(aucShort), kHeader));
    EXPECT_FALSE(NiDDSMipMapReader::ReadHeader(nullptr, 128, kHeader));
}

TEST(DDSMipMapReader, SkipIsTheMagnitudeOfTheSetting)
{
    NiDDSMipMapReader kReader;
    kReader.SetMipMapSkip(-1);
    EXPECT_EQ(kReader.GetMipMapSkip(), 1u);
    // The smallest int, written as a difference because 2147483648 does not fit an int literal.
    // Its magnitude fits only the unsigned type, so negating it as an int would overflow.
    kReader.SetMipMapSkip(-2147483647 - 1);
    EXPECT_EQ(kReader.GetMipMapSkip(), 2147483648u);
}

TEST(DDSMipMapReader, ReadsTheLevelReadingStartsAtDecoded)
{
    ::Test::CTempDir kDir;
    // Red, green, blue, white, then black for the small levels.
    const std::string strPath =
        kDir.WriteFile("Floor.dds", MakeDXT1(128, 128, 8, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0})).string();
    NiDDSMipMapReader kReader;
    NiSourceTexture::CPixels kPixels;
    ASSERT_TRUE(kReader.ReadFile(strPath, kPixels));
    EXPECT_EQ(kPixels.m_uiWidth, 128u);
    ASSERT_GE(kPixels.m_vucRGBA.size(), 4u);
    // Red has 5 bits in the file, so the check leaves room for how a decoder widens it to 8.
    EXPECT_GE(kPixels.m_vucRGBA[0], 240);
    EXPECT_EQ(kPixels.m_vucRGBA[1], 0);

    // Two levels down, 128 becomes 32, and the third colour given to MakeDXT1 is blue. The same
    // kPixels is used again, so the size check also shows that the larger image was replaced.
    kReader.SetMipMapSkip(2);
    ASSERT_TRUE(kReader.ReadFile(strPath, kPixels));
    EXPECT_EQ(kPixels.m_uiWidth, 32u);
    EXPECT_EQ(kPixels.m_uiHeight, 32u);
    ASSERT_EQ(kPixels.m_vucRGBA.size(), 32u * 32u * 4u);
    EXPECT_EQ(kPixels.m_vucRGBA[0], 0);
    EXPECT_GE(kPixels.m_vucRGBA[2], 240);
    // The blocks kept beside the pixels are those of the same level.
    EXPECT_EQ(kPixels.m_uiCompression, NiSourceTexture::COMPRESSION_DXT1);
    // 32x32 texels make 8x8 blocks of 8 bytes. The first colour, 0x001F, is stored low byte first.
    ASSERT_EQ(kPixels.m_vucBlocks.size(), 8u * 8u * 8u);
    EXPECT_EQ(kPixels.m_vucBlocks[0], 0x1F);
    EXPECT_EQ(kPixels.m_vucBlocks[1], 0x00);

    EXPECT_FALSE(kReader.ReadFile((kDir.Path() / "Missing.dds").string(), kPixels));
    // Starts with the DDS magic, then ends long before a full header.
    const std::string strBroken = kDir.WriteFile("Broken.dds", "DDS nothing more").string();
    EXPECT_FALSE(kReader.ReadFile(strBroken, kPixels));
}

TEST(DDSMipMapReader, OtherFilesAreReadWholeRowsFromTheTop)
{
    ::Test::CTempDir kDir;
    // A 1x2 true-colour TGA stored bottom row first: bottom blue, top red.
    std::string strTga(18, '\0');
    // Byte 2 set to 2 means uncompressed true colour, 12 and 14 are the low bytes of width and
    // height, and 16 is the bits per pixel. Byte 17 stays zero, which puts the origin at the
    // bottom left.
    strTga[2] = 2;
    strTga[12] = 1;
    strTga[14] = 2;
    strTga[16] = 24;
    // TGA stores blue, green, red. The explicit length is needed because the zero bytes would
    // otherwise end the string early.
    strTga += std::string("\xFF\x00\x00", 3);
    strTga += std::string("\x00\x00\xFF", 3);
    const std::string strPath = kDir.WriteFile("Two.tga", strTga).string();
    NiDDSMipMapReader kReader;
    // The skip has no effect here: the image still comes out with both rows.
    kReader.SetMipMapSkip(3);
    NiSourceTexture::CPixels kPixels;
    ASSERT_TRUE(kReader.ReadFile(strPath, kPixels));
    ASSERT_EQ(kPixels.m_uiHeight, 2u);
    EXPECT_EQ(std::vector<uint8_t>(kPixels.m_vucRGBA.begin(), kPixels.m_vucRGBA.begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(kPixels.m_vucRGBA.begin() + 4, kPixels.m_vucRGBA.end()),
              (std::vector<uint8_t>{0, 0, 255, 255}));
}
