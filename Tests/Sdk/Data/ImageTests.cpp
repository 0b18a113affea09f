/*
 * Exercises the image class over DevIL: creating, filling, converting, saving and loading
 * pictures, and refusing bad or oversized ones. Most tests start from a small gradient held by the
 * fixture, save it into a temporary directory, and read the file back through DevIL directly, so
 * that a save is not judged by the class's own loader. DevIL keeps its bound image, settings and
 * error queue globally, so the helpers clean up after themselves and some tests read that state on
 * purpose. Pictures made in memory have their bottom row first, while pixels copied from loaded
 * files come top row first, hence the flips.
 */
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include "Support/FullDisk.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <IL/il.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Width and height differ, so a mix-up of the two shows in the results.
constexpr uint32_t WIDTH = 4;
constexpr uint32_t HEIGHT = 3;

// A smooth RGBA gradient, opaque, rows from the image's first row on.
std::vector<uint8_t> Gradient()
{
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < HEIGHT; ++y)
    {
        for (uint32_t x = 0; x < WIDTH; ++x)
        {
            // No channel wraps: red runs from 40 to 160, green from 60 to 160 and blue from 200
            // down to 110. Red and blue change along a row and green from row to row, so swapped
            // channels or flipped rows give other bytes.
            pixels.push_back(static_cast<uint8_t>(40 + x * 40));
            pixels.push_back(static_cast<uint8_t>(60 + y * 50));
            pixels.push_back(static_cast<uint8_t>(200 - x * 30));
            // Full alpha lets formats that store none still compare equal once their pixels are
            // expanded to RGBA.
            pixels.push_back(255);
        }
    }
    return pixels;
}

// The pixels of a saved file as DevIL reads it, as RGBA rows in the order of
// an image made in memory; empty when DevIL cannot read the file.
std::vector<uint8_t> ReadBack(const fs::path& path)
{
    ILuint uiName = 0;
    ilGenImages(1, &uiName);
    ilBindImage(uiName);
    std::vector<uint8_t> pixels;
    // A picture of another size also counts as unreadable, which keeps the copy below within the
    // buffer sized from WIDTH and HEIGHT.
    if (ilLoadImage(path.c_str()) && ilGetInteger(IL_IMAGE_WIDTH) == static_cast<ILint>(WIDTH) &&
        ilGetInteger(IL_IMAGE_HEIGHT) == static_cast<ILint>(HEIGHT))
    {
        pixels.resize(WIDTH * HEIGHT * 4);
        ilCopyPixels(0, 0, 0, WIDTH, HEIGHT, 1, IL_RGBA, IL_UNSIGNED_BYTE, pixels.data());
        // Files stored top row first are turned over to match the in-memory order. With three
        // rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_UPPER_LEFT)
        {
            std::vector<uint8_t> flipped(pixels.size());
            for (uint32_t y = 0; y < HEIGHT; ++y)
            {
                std::copy_n(pixels.begin() + y * WIDTH * 4, WIDTH * 4, flipped.begin() + (HEIGHT - 1 - y) * WIDTH * 4);
            }
            pixels.swap(flipped);
        }
    }
    ilDeleteImages(1, &uiName);
    // ilGetError takes one error off the queue per call, so it is drained to the end; otherwise a
    // failed read here could be reported by a later operation.
    while (ilGetError() != IL_NO_ERROR)
    {
    }
    return pixels;
}

// The largest difference of a single channel byte. Only the common length is compared and an empty
// input gives 0, so callers check the sizes first.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int iMax = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        iMax = std::max(iMax, std::abs(a[i] - b[i]));
    }
    return iMax;
}

std::string PngChunk(const char* szType, const std::string& strData)
{
    std::string strChunk;
    // Appends a number high byte first, as PNG stores them: 258 becomes 00 00 01 02.
    const auto Be32 = [&](uint32_t ui)
    {
        for (int iShift = 24; iShift >= 0; iShift -= 8)
            strChunk += static_cast<char>((ui >> iShift) & 0xFF);
    };
    // The length counts the data alone, while the checksum below covers the type and the data.
    Be32(static_cast<uint32_t>(strData.size()));
    const std::string strTyped = szType + strData;
    strChunk += strTyped;
    Be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(strTyped.data()), uInt(strTyped.size()))));
    return strChunk;
}

// A whole, valid grey PNG of side x side black pixels: its rows compress to
// almost nothing.
std::string HugeGreyPng(uint32_t uiSide)
{
    std::string strHeader;
    for (const uint32_t ui : {uiSide, uiSide})
        for (int iShift = 24; iShift >= 0; iShift -= 8)
            strHeader += static_cast<char>((ui >> iShift) & 0xFF);
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    strHeader += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey, no interlace
    z_stream stream = {};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // Each PNG row starts with a filter byte, here 0 for none, followed by one byte per pixel. The
    // same row is fed for the whole picture.
    std::vector<Bytef> row(uiSide + 1, 0);
    std::string strCompressed;
    std::vector<Bytef> out(1 << 16);
    // Runs one pass more than there are rows: the last has no input and only tells deflate to
    // finish and flush what it still holds.
    for (uint32_t y = 0; y <= uiSide; ++y)
    {
        const bool bLast = y == uiSide;
        stream.next_in = row.data();
        stream.avail_in = bLast ? 0 : uInt(row.size());
        // A completely filled output buffer means deflate may have more to give, so it is called
        // again until some room is left over.
        do
        {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, bLast ? Z_FINISH : Z_NO_FLUSH);
            strCompressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", strHeader) + PngChunk("IDAT", strCompressed) + PngChunk("IEND", "");
}

// A true-colour run-length TGA of side x side pixels, 128 alike per packet.
std::string HugeRunLengthTga(uint32_t uiSide)
{
    std::string strTga(18, '\0');
    // The header's type byte: 10 marks run-length true colour. Everything not set here stays zero.
    strTga[2] = 10;
    // Width and height are two bytes each, low byte first, so the side must stay below 65536. A
    // side of 20000 is 0x4E20 and is stored as 20 4E.
    strTga[12] = static_cast<char>(uiSide & 0xFF);
    strTga[13] = static_cast<char>(uiSide >> 8);
    strTga[14] = strTga[12];
    strTga[15] = strTga[13];
    strTga[16] = 24;
    // A side of 20000 has 400000000 pixels, which makes 3125000 packets of four bytes. The
    // division is exact only when the pixel count is a multiple of 128.
    const uint64_t uiPackets = uint64_t{uiSide} * uiSide / 128;
    strTga.reserve(strTga.size() + uiPackets * 4);
    // In the packet's first byte the high bit marks a run and the low seven bits hold the count
    // less one, so 0xFF repeats the following three-byte pixel 128 times.
    for (uint64_t i = 0; i < uiPackets; ++i)
        strTga.append("\xFF\x10\x20\x30", 4);
    return strTga;
}

// Gives each test a valid 4 x 3 RGBA image filled with the gradient and an own temporary directory
// to save into.
class ImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Valid straight after construction; Init is needed only after a Release.
        ASSERT_TRUE(m_image.IsValid());
        ASSERT_TRUE(m_image.Create(WIDTH, HEIGHT, Sdk::CImage::FORMAT_RGBA));
        ASSERT_TRUE(m_image.SetPixels(m_pixels.data(), Sdk::CImage::FORMAT_RGBA));
    }

    Sdk::CPath PathOf(const std::string& strName) const { return Sdk::CPath((m_temp / strName).string()); }

    ::Test::CTempDir m_temp;
    const std::vector<uint8_t> m_pixels = Gradient();
    Sdk::CImage m_image;
};

TEST_F(ImageTest, SavedInTheFormatOfEachExtensionAndReadBack)
{
    enum ECheck
    {
        SAME_PIXELS,  // lossless
        CLOSE_PIXELS, // lossy compression
        WRITTEN_ONLY, // no reader for it
        REFUSED,      // DevIL writes it only to a file of its own opening
    };
    const std::pair<const char*, ECheck> cases[] = {
        {"bmp", SAME_PIXELS},   {"h", REFUSED},        {"dds", CLOSE_PIXELS}, {"jpg", CLOSE_PIXELS},
        {"jpeg", CLOSE_PIXELS}, {"jpe", CLOSE_PIXELS}, {"pcx", REFUSED},      {"png", SAME_PIXELS},
        {"pbm", SAME_PIXELS},   {"pgm", SAME_PIXELS},  {"ppm", SAME_PIXELS},  {"psd", WRITTEN_ONLY},
        {"raw", WRITTEN_ONLY},  {"sgi", SAME_PIXELS},  {"bw", SAME_PIXELS},   {"rgb", SAME_PIXELS},
        {"rgba", SAME_PIXELS},  {"tga", SAME_PIXELS},  {"tif", SAME_PIXELS},  {"tiff", SAME_PIXELS},
    };
    for (const auto& [pszExtension, eCheck] : cases)
    {
        SCOPED_TRACE(pszExtension);
        const std::string strName = std::string("image.") + pszExtension;
        if (eCheck == REFUSED)
        {
            // A refused save must also leave no empty file behind.
            EXPECT_FALSE(m_image.Save(PathOf(strName)));
            EXPECT_FALSE(fs::exists(m_temp / strName));
            continue;
        }
        ASSERT_TRUE(m_image.Save(PathOf(strName))) << Sdk::CImage::GetLastError();
        ASSERT_TRUE(fs::exists(m_temp / strName));
        EXPECT_GT(fs::file_size(m_temp / strName), 0u);
        const std::vector<uint8_t> back = eCheck == WRITTEN_ONLY ? std::vector<uint8_t>() : ReadBack(m_temp / strName);
        switch (eCheck)
        {
        case SAME_PIXELS:
            // ReadBack answers an unreadable file with an empty vector. The size is asserted
            // before the contents because MaxDifference of an empty vector is 0 and would pass the
            // lossy case.
            ASSERT_EQ(back.size(), m_pixels.size());
            EXPECT_EQ(back, m_pixels);
            break;
        case CLOSE_PIXELS:
            // Block compression of a gradient this small may be off by a quarter.
            ASSERT_EQ(back.size(), m_pixels.size());
            EXPECT_LE(MaxDifference(back, m_pixels), 72);
            break;
        case WRITTEN_ONLY:
        case REFUSED:
            break;
        }
    }
    // The image is still the one it was: saving changed nothing of it.
    EXPECT_EQ(m_image.GetFormat(), Sdk::CImage::FORMAT_RGBA);
}

// The rows of an image made in memory, top row first: DevIL keeps such an
// image bottom row first.
std::vector<uint8_t> TopRowFirst(const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> flipped(pixels.size());
    for (uint32_t y = 0; y < HEIGHT; ++y)
    {
        std::copy_n(pixels.begin() + y * WIDTH * 4, WIDTH * 4, flipped.begin() + (HEIGHT - 1 - y) * WIDTH * 4);
    }
    // Turning the rows over twice gives the first order again, so the same step converts in either
    // direction.
    return flipped;
}

// Files of every format the textures come in, whatever the origin each format
// stores, read from memory give the same RGBA rows, top row first.
TEST_F(ImageTest, FilesLoadedFromMemoryGiveTheirPixelsTopRowFirst)
{
    for (const char* pszExtension : {"tga", "png", "dds"})
    {
        SCOPED_TRACE(pszExtension);
        const std::string strName = std::string("loaded.") + pszExtension;
        ASSERT_TRUE(m_image.Save(PathOf(strName))) << Sdk::CImage::GetLastError();
        // The file's bytes are held in a string and passed on with their size, since image data
        // may contain zeros.
        const std::string strBytes = ::Test::CTempDir::ReadFile(m_temp / strName);
        Sdk::CImage loaded;
        ASSERT_TRUE(loaded.Load(strBytes.data(), strBytes.size())) << Sdk::CImage::GetLastError();
        EXPECT_EQ(loaded.GetWidth(), WIDTH);
        EXPECT_EQ(loaded.GetHeight(), HEIGHT);
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(loaded.CopyPixels(Sdk::CImage::FORMAT_RGBA, pixels));
        ASSERT_EQ(pixels.size(), m_pixels.size());
        // DDS is block-compressed and gets the same tolerance as in the save test; the other two
        // are lossless and must match exactly.
        if (std::string(pszExtension) == "dds")
            EXPECT_LE(MaxDifference(pixels, TopRowFirst(m_pixels)), 72);
        else
            EXPECT_EQ(pixels, TopRowFirst(m_pixels));
    }
    std::vector<uint8_t> rgb;
    // Copying converts on the way out: 4 x 3 pixels of three bytes give 36, though the image
    // itself is RGBA.
    ASSERT_TRUE(m_image.CopyPixels(Sdk::CImage::FORMAT_RGB, rgb));
    EXPECT_EQ(rgb.size(), size_t{WIDTH} * HEIGHT * 3);
    // A compressed format cannot be copied out. The failure also empties the vector, which held 36
    // bytes from the call before.
    EXPECT_FALSE(m_image.CopyPixels(Sdk::CImage::FORMAT_DXT1, rgb));
    EXPECT_TRUE(rgb.empty());
}

// A format without a mark of its own (TGA, here a single pixel) is told by
// the name's extension; bytes under a wrong extension are read by content.
TEST_F(ImageTest, TheNameHintTellsFormatsTheContentCannot)
{
    Sdk::CImage tiny;
    // With a single pixel the row order does not matter, so the bytes can be compared without a
    // flip.
    const uint8_t aucPixel[] = {10, 20, 30, 255};
    ASSERT_TRUE(tiny.Create(1, 1, Sdk::CImage::FORMAT_RGBA));
    ASSERT_TRUE(tiny.SetPixels(aucPixel, Sdk::CImage::FORMAT_RGBA));
    ASSERT_TRUE(tiny.Save(PathOf("dot.tga")));
    ASSERT_TRUE(m_image.Save(PathOf("real.png")));
    const std::string strTga = ::Test::CTempDir::ReadFile(m_temp / "dot.tga");
    const std::string strPng = ::Test::CTempDir::ReadFile(m_temp / "real.png");

    Sdk::CImage loaded;
    std::vector<uint8_t> pixels;
    // The name is only a hint and no such file exists. Its extension counts in upper case too.
    ASSERT_TRUE(loaded.Load(strTga.data(), strTga.size(), "Textures/Dot.TGA")) << Sdk::CImage::GetLastError();
    ASSERT_TRUE(loaded.CopyPixels(Sdk::CImage::FORMAT_RGBA, pixels));
    EXPECT_EQ(pixels, std::vector<uint8_t>(aucPixel, aucPixel + 4));
    // The hint is wrong here, yet the PNG is read as what it is.
    ASSERT_TRUE(loaded.Load(strPng.data(), strPng.size(), "misnamed.tga")) << Sdk::CImage::GetLastError();
    EXPECT_EQ(loaded.GetWidth(), WIDTH);
}

// Bytes that are no image, or only part of one, fail the load and leave an
// empty image, never the previous picture.
TEST_F(ImageTest, BytesThatAreNoImageFailTheLoad)
{
    ASSERT_TRUE(m_image.Save(PathOf("whole.png")));
    const std::string strPng = ::Test::CTempDir::ReadFile(m_temp / "whole.png");
    // The third case stops after the eight-byte PNG signature and the four bytes of the first
    // chunk's length, so the data looks like a PNG but has no header to read.
    const std::string cases[] = {
        std::string(),
        std::string("not an image at all, just some text"),
        strPng.substr(0, 12),
        std::string(64, '\0'),
    };
    for (const std::string& strBytes : cases)
    {
        // The cases differ in length, which makes the size enough to tell them apart in a failure
        // message.
        SCOPED_TRACE(strBytes.size());
        EXPECT_FALSE(m_image.Load(strBytes.data(), strBytes.size()));
        // rfind with position 0 tests for a prefix: it returns 0 only if the message starts with
        // these words.
        EXPECT_EQ(Sdk::CImage::GetLastError().rfind("Error while loading image", 0), 0u) << Sdk::CImage::GetLastError();
        EXPECT_NE(m_image.GetWidth(), WIDTH);
        // The failed load emptied the image, so the picture is put back. Without it the width
        // check of the next case would pass whatever Load did.
        ASSERT_TRUE(m_image.Create(WIDTH, HEIGHT, Sdk::CImage::FORMAT_RGBA));
        ASSERT_TRUE(m_image.SetPixels(m_pixels.data(), Sdk::CImage::FORMAT_RGBA));
    }
    EXPECT_FALSE(m_image.Load(nullptr, 10));
}

TEST_F(ImageTest, AnExistingFileIsNotReplaced)
{
    m_temp.WriteFile("taken.png", "keep me");
    EXPECT_FALSE(m_image.Save(PathOf("taken.png")));
    // The reason is given as DevIL's constant name in parentheses.
    EXPECT_EQ(Sdk::CImage::GetLastError(), "Error while saving image to file (IL_FILE_ALREADY_EXISTS)");
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_temp / "taken.png"), "keep me");
    // The failure does not linger into the next operation.
    EXPECT_TRUE(m_image.Save(PathOf("free.png")));
}

// A disk that fills up while a screenshot is written: the save answers false
// and leaves neither part of the picture nor a temporary behind.
TEST_F(ImageTest, ASaveThatDoesNotFitLeavesNoFile)
{
    Sdk::CImage large;
    ASSERT_TRUE(large.Create(256, 256, Sdk::CImage::FORMAT_RGBA));
    std::vector<uint8_t> noise(256 * 256 * 4);
    // Multiplying by a large odd number scatters the bytes, so that the PNG, too, compresses badly
    // and outgrows the limit. A flat picture could fit into it.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    ASSERT_TRUE(large.SetPixels(noise.data(), Sdk::CImage::FORMAT_RGBA));
    for (const char* szName : {"shot.png", "shot.bmp", "shot.tga"})
    {
        SCOPED_TRACE(szName);
        // The raw pixels take 262144 bytes, 64 times the limit of 4096, so the write breaks off
        // with most of the picture still to come.
        EXPECT_EQ(::Test::SaveUnderFileSizeLimit([&] { return large.Save(PathOf(szName)); }, 4096), 0);
        // The whole directory is listed, not just the target name, to catch a leftover under
        // another name.
        EXPECT_TRUE(::Test::NamesIn(m_temp.Path()).empty());
    }
}

// A PNG and a run-length TGA of 20000 x 20000 pixels in a few megabytes: their
// headers refuse them before anything is decoded, in a moment and without
// the gigabytes the pixels would take.
TEST_F(ImageTest, HugeImagesAreRefusedBeforeTheyAreDecoded)
{
    constexpr uint32_t SIDE = 20000;
    const std::pair<const char*, std::string> cases[] = {
        {"huge.png", HugeGreyPng(SIDE)},
        {"huge.tga", HugeRunLengthTga(SIDE)},
    };
    for (const auto& [szName, strBytes] : cases)
    {
        SCOPED_TRACE(szName);
        m_temp.WriteFile(szName, strBytes);
        const Sdk::CPath path = PathOf(szName);
        // Each load runs in a child process, so that wait4 reports the peak memory of this one
        // load and not that of earlier tests.
        const pid_t iPid = fork();
        if (iPid == 0)
        {
            const auto start = std::chrono::steady_clock::now();
            Sdk::CImage image;
            const bool bLoaded = image.Load(path);
            const bool bSlow = std::chrono::steady_clock::now() - start > std::chrono::seconds(1);
            // The outcome travels in the exit code: bit 0 for a load that succeeded, bit 1 for one
            // that took over a second, so 0 is the wanted result. _exit ends the child without
            // running destructors, which would otherwise clear up the temporary directory the
            // parent still uses.
            _exit((bLoaded ? 1 : 0) | (bSlow ? 2 : 0));
        }
        int iStatus = 0;
        rusage usage = {};
        ASSERT_EQ(wait4(iPid, &iStatus, 0, &usage), iPid);
        // A child killed by a signal, for example when out of memory, fails here instead of having
        // its exit code misread.
        ASSERT_TRUE(WIFEXITED(iStatus));
        EXPECT_EQ(WEXITSTATUS(iStatus) & 1, 0) << "refused";
        EXPECT_EQ(WEXITSTATUS(iStatus) & 2, 0) << "in under a second";
        // Linux counts ru_maxrss in kilobytes, so the bound is 307200. The grey picture alone
        // would need 400000000 bytes decoded, about 390625 kilobytes, and the TGA three times
        // that, so decoding either breaks the bound.
        EXPECT_LT(usage.ru_maxrss, 300L * 1024) << "kilobytes at most";
    }
}

TEST_F(ImageTest, JpegQualityIsSetOnlyForJpgPaths)
{
    // The quality is a global DevIL setting. 50 is neither the 99 a save sets by default nor the
    // 20 asked for below, so each change can be told apart.
    ilSetInteger(IL_JPG_QUALITY, 50);
    ASSERT_TRUE(m_image.Save(PathOf("a.png")));
    EXPECT_EQ(ilGetInteger(IL_JPG_QUALITY), 50);
    // The extension is matched in any case, and without a quality argument 99 is set.
    ASSERT_TRUE(m_image.Save(PathOf("b.JPG")));
    EXPECT_EQ(ilGetInteger(IL_JPG_QUALITY), 99);
    // FORMAT_NONE keeps the image's format and is passed only to reach the quality argument after
    // it.
    ASSERT_TRUE(m_image.Save(PathOf("c.jpg"), Sdk::CImage::FORMAT_NONE, 20));
    EXPECT_EQ(ilGetInteger(IL_JPG_QUALITY), 20);
    EXPECT_LT(fs::file_size(m_temp / "c.jpg"), fs::file_size(m_temp / "b.JPG"));
}

TEST_F(ImageTest, SetFormatConvertsThePixels)
{
    ::Test::CCaptureLog log;
    // FORMAT_NONE asks for no conversion; it succeeds and leaves the format alone.
    EXPECT_TRUE(m_image.SetFormat(Sdk::CImage::FORMAT_NONE));
    EXPECT_EQ(m_image.GetFormat(), Sdk::CImage::FORMAT_RGBA);
    EXPECT_TRUE(m_image.SetFormat(Sdk::CImage::FORMAT_BGR));
    EXPECT_EQ(m_image.GetFormat(), Sdk::CImage::FORMAT_BGR);
    EXPECT_TRUE(m_image.SetFormat(Sdk::CImage::FORMAT_RGBA));
    EXPECT_EQ(m_image.GetFormat(), Sdk::CImage::FORMAT_RGBA);

    // A compressed format only chooses how DDS files are written.
    EXPECT_TRUE(m_image.SetFormat(Sdk::CImage::FORMAT_DXT5));
    EXPECT_EQ(ilGetInteger(IL_DXTC_FORMAT), IL_DXT5);
    EXPECT_EQ(m_image.GetFormat(), Sdk::CImage::FORMAT_RGBA);
    EXPECT_EQ(log.Count(), 0u);

    // A format given to Save converts the image itself, not a copy, so the image is still grey
    // afterwards.
    ASSERT_TRUE(m_image.Save(PathOf("grey.png"), Sdk::CImage::FORMAT_LUMINANCE, 99));
    EXPECT_EQ(m_image.GetFormat(), Sdk::CImage::FORMAT_LUMINANCE);
    const std::vector<uint8_t> back = ReadBack(m_temp / "grey.png");
    ASSERT_EQ(back.size(), m_pixels.size());
    // A grey pixel expanded to RGBA has equal red, green and blue, where the gradient's first
    // pixel had 40, 60 and 200.
    EXPECT_EQ(back[0], back[1]);
    EXPECT_EQ(back[1], back[2]);
}

TEST_F(ImageTest, PixelBlocksLandAtTheirPlace)
{
    const uint8_t red[] = {255, 0, 0};
    // Writes a block of one by one pixel at column 2, row 1. The source is RGB and gets converted
    // to the image's RGBA.
    ASSERT_TRUE(m_image.SetPixels(red, 2, 1, 1, 1, 1, Sdk::CImage::FORMAT_RGB));
    ASSERT_TRUE(m_image.Save(PathOf("dot.png")));
    std::vector<uint8_t> expected = m_pixels;
    // Four bytes per pixel in rows of four: (1 * 4 + 2) * 4 = 24. Byte 27, the alpha, was 255
    // already and stays so.
    const size_t uiAt = (1 * WIDTH + 2) * 4;
    expected[uiAt] = 255;
    expected[uiAt + 1] = 0;
    expected[uiAt + 2] = 0;
    EXPECT_EQ(ReadBack(m_temp / "dot.png"), expected);
}

TEST_F(ImageTest, ImagesKeepTheirOwnPixels)
{
    // DevIL works on one bound image at a time. The second image is made and filled last, so a
    // save of the first that did not bind its own image would write the black one.
    Sdk::CImage other;
    ASSERT_TRUE(other.Create(WIDTH, HEIGHT, Sdk::CImage::FORMAT_LUMINANCE));
    const std::vector<uint8_t> black(WIDTH * HEIGHT, 0);
    ASSERT_TRUE(other.SetPixels(black.data(), Sdk::CImage::FORMAT_LUMINANCE));
    EXPECT_EQ(other.GetFormat(), Sdk::CImage::FORMAT_LUMINANCE);
    ASSERT_TRUE(m_image.Save(PathOf("first.png")));
    ASSERT_TRUE(other.Save(PathOf("second.png")));
    EXPECT_EQ(ReadBack(m_temp / "first.png"), m_pixels);
    EXPECT_EQ(ReadBack(m_temp / "second.png")[0], 0);
}

TEST_F(ImageTest, ReleasedImageRefusesEverything)
{
    // After a Release the calls answer false and the format reads -1; nothing is written to disk.
    // A second Release is allowed, and Init makes the object usable again.
    m_image.Release();
    EXPECT_FALSE(m_image.IsValid());
    EXPECT_FALSE(m_image.Create(WIDTH, HEIGHT, Sdk::CImage::FORMAT_RGB));
    EXPECT_FALSE(m_image.SetPixels(m_pixels.data(), Sdk::CImage::FORMAT_RGBA));
    EXPECT_FALSE(m_image.SetFormat(Sdk::CImage::FORMAT_RGB));
    EXPECT_FALSE(m_image.Save(PathOf("none.png")));
    EXPECT_EQ(m_image.GetFormat(), -1);
    EXPECT_FALSE(fs::exists(m_temp / "none.png"));
    m_image.Release();

    EXPECT_TRUE(m_image.Init());
    EXPECT_TRUE(m_image.Create(WIDTH, HEIGHT, Sdk::CImage::FORMAT_RGB));
    EXPECT_EQ(m_image.GetFormat(), Sdk::CImage::FORMAT_RGB);
}

TEST(ImageErrorTest, ErrorCodesReadAsTheirConstantNames)
{
    // The names are looked up from the code alone, with no image needed. Codes without an entry,
    // DevIL's own IL_LIB_JP2_ERROR among them, share one fallback text.
    const std::pair<uint32_t, const char*> cases[] = {
        {IL_NO_ERROR, "IL_NO_ERROR"},
        {IL_INVALID_ENUM, "IL_INVALID_ENUM"},
        {IL_FILE_ALREADY_EXISTS, "IL_FILE_ALREADY_EXISTS"},
        {0x0512, "IL_FILE_WRITE_ERROR"},
        {IL_LIB_MNG_ERROR, "IL_LIB_MNG_ERROR"},
        {IL_UNKNOWN_ERROR, "IL_UNKNOWN_ERROR"},
        {IL_LIB_JP2_ERROR, "Unknown IL error"},
        {0x1234, "Unknown IL error"},
    };
    for (const auto& [uiCode, pszName] : cases)
    {
        EXPECT_STREQ(Sdk::CImage::GetErrorName(uiCode), pszName) << uiCode;
    }
}

TEST(ImageErrorTest, BadPixelBlockIsReported)
{
    Sdk::CImage image;
    ASSERT_TRUE(image.Create(2, 2, Sdk::CImage::FORMAT_RGB));
    // A null source for a 2 x 2 block fails. Only the start of the message is checked, up to the
    // parenthesis before the error name.
    EXPECT_FALSE(image.SetPixels(nullptr, 0, 0, 2, 2, 1, Sdk::CImage::FORMAT_RGB));
    EXPECT_EQ(Sdk::CImage::GetLastError().rfind("Error setting pixels (", 0), 0u) << Sdk::CImage::GetLastError();
}

// Sizes past DevIL's 32-bit byte count, or past any image the game makes, are
// refused before DevIL sees them; the image keeps what it had.
TEST(ImageErrorTest, ImagesTooLargeAreRefused)
{
    ::Test::COutputCapture kOutput;
    Sdk::CImage image;
    ASSERT_TRUE(image.Create(2, 2, Sdk::CImage::FORMAT_RGB));
    // At four bytes per pixel each size passes the 32-bit limit of 4294967295. 65536 x 65536 needs
    // 2^34 bytes and the last one exactly 2^32, and both would wrap to 0; 40000 x 40000 needs
    // 6400000000.
    const uint32_t auiSizes[][2] = {{65536, 65536}, {40000, 40000}, {0xFFFFFFFFu, 2}, {1u << 20, 1u << 10}};
    for (const auto& auiSize : auiSizes)
    {
        EXPECT_FALSE(image.Create(auiSize[0], auiSize[1], Sdk::CImage::FORMAT_RGBA)) << auiSize[0];
        EXPECT_NE(Sdk::CImage::GetLastError().find("too large"), std::string::npos);
    }
    // One message for each of the four refusals.
    EXPECT_EQ(kOutput.Messages().size(), 4u);
    // Asked of DevIL directly: the bound image still has the width from before the refused calls.
    EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), 2);
    // 67108864 bytes are within the bound, so a large but usable size still works after the
    // refusals.
    EXPECT_TRUE(image.Create(4096, 4096, Sdk::CImage::FORMAT_RGBA));
}
} // namespace
