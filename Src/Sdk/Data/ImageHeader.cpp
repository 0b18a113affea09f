/*
 * Finds an image's file type, width, height and layer count from its leading bytes, so that the
 * size can be judged before anything is decoded. ReadImageHeader compares the start of the data
 * with a table of marks and calls the reader of the matching row, or ReadTga when none matches.
 * The readers fetch values through the bounds-checked CBytes and fill the header through Found, on
 * success only.
 */
#include "Sdk/Data/ImageHeader.h"

#include <IL/il.h>

#include <cctype>
#include <cstring>

namespace Sdk
{
namespace
{
// The bytes of a file, each read answering 0 past the end: the callers check
// the size they need first.
class CBytes
{
public:
    CBytes(const uint8_t* pData, std::size_t uiSize) : m_pData(pData), m_uiSize(uiSize) {}

    std::size_t Size() const { return m_uiSize; }
    // The order of the tests matters: uiAt is known to lie within the size before it is
    // subtracted, so the subtraction cannot wrap.
    bool Has(std::size_t uiAt, std::size_t uiCount) const { return uiAt <= m_uiSize && uiCount <= m_uiSize - uiAt; }
    bool StartsWith(const char* szMark, std::size_t uiLength) const
    {
        return Has(0, uiLength) && std::memcmp(m_pData, szMark, uiLength) == 0;
    }
    uint8_t At(std::size_t uiAt) const { return uiAt < m_uiSize ? m_pData[uiAt] : 0; }
    uint32_t Le16(std::size_t uiAt) const { return At(uiAt) | (uint32_t{At(uiAt + 1)} << 8); }
    uint32_t Le32(std::size_t uiAt) const { return Le16(uiAt) | (Le16(uiAt + 2) << 16); }
    uint32_t Be16(std::size_t uiAt) const { return (uint32_t{At(uiAt)} << 8) | At(uiAt + 1); }
    uint32_t Be32(std::size_t uiAt) const { return (Be16(uiAt) << 16) | Be16(uiAt + 2); }

private:
    const uint8_t* m_pData;
    std::size_t m_uiSize;
};

bool Found(SImageHeader& header, ILenum eType, uint64_t uiWidth, uint64_t uiHeight, uint64_t uiLayers = 1)
{
    header.uiType = eType;
    header.uiWidth = uiWidth;
    header.uiHeight = uiHeight;
    header.uiLayers = uiLayers;
    return true;
}

bool ReadPng(const CBytes& bytes, SImageHeader& header)
{
    // The first chunk is IHDR: width and height, big-endian.
    if (!bytes.Has(0, 24) || bytes.Be32(12) != 0x49484452u)
        return false;
    // Eight signature bytes, then the chunk's length and type of four bytes each, put the width at
    // 16 and the height at 20.
    return Found(header, IL_PNG, bytes.Be32(16), bytes.Be32(20));
}

bool IsStartOfFrame(uint8_t ucMarker)
{
    return ucMarker >= 0xC0 && ucMarker <= 0xCF && ucMarker != 0xC4 && ucMarker != 0xC8 && ucMarker != 0xCC;
}

// The segments up to the first start of frame, which holds the size.
bool ReadJpeg(const CBytes& bytes, SImageHeader& header)
{
    // Starts behind the two-byte start marker. Each turn moves on by at least one byte, so the
    // loop ends with the data at the latest.
    std::size_t uiAt = 2;
    while (bytes.Has(uiAt, 4))
    {
        if (bytes.At(uiAt) != 0xFF)
            return false;
        const uint8_t ucMarker = bytes.At(uiAt + 1);
        if (ucMarker == 0xFF)
        {
            ++uiAt;
            continue;
        }
        if (ucMarker == 0x01 || (ucMarker >= 0xD0 && ucMarker <= 0xD7))
        {
            uiAt += 2;
            continue;
        }
        if (ucMarker == 0xD9 || ucMarker == 0xDA)
            return false; // image data before any frame header
        // After the marker come a two-byte length and one byte of precision, then the height at
        // +5, before the width at +7.
        if (IsStartOfFrame(ucMarker))
            return bytes.Has(uiAt, 9) && Found(header, IL_JPG, bytes.Be16(uiAt + 7), bytes.Be16(uiAt + 5));
        // The length counts its own two bytes but not the marker: a length of 16 moves 18 bytes
        // on.
        uiAt += 2 + bytes.Be16(uiAt + 2);
    }
    return false;
}

bool ReadBmp(const CBytes& bytes, SImageHeader& header)
{
    if (!bytes.Has(0, 26))
        return false;
    // The OS/2 header holds 16-bit sizes; the Windows ones signed 32-bit
    // sizes, a negative height meaning the top row comes first.
    if (bytes.Le32(14) == 12)
        return Found(header, IL_BMP, bytes.Le16(18), bytes.Le16(20));
    const auto iWidth = static_cast<int32_t>(bytes.Le32(18));
    const auto iHeight = static_cast<int32_t>(bytes.Le32(22));
    // Widening before negating covers the lowest value too: -2147483648 becomes 2147483648, which
    // an int32_t cannot hold.
    const auto Magnitude = [](int32_t i)
    { return i < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{i}) : uint64_t(i); };
    return Found(header, IL_BMP, Magnitude(iWidth), Magnitude(iHeight));
}

bool ReadDds(const CBytes& bytes, SImageHeader& header)
{
    constexpr uint32_t HAS_DEPTH = 0x800000u;
    constexpr uint32_t CUBE_MAP = 0x200u;
    constexpr uint32_t VOLUME = 0x200000u;
    if (!bytes.Has(0, 128))
        return false;
    const uint32_t uiFlags = bytes.Le32(8);
    const uint32_t uiCaps2 = bytes.Le32(112);
    uint64_t uiLayers = 1;
    // A depth counts only when both volume flags are set and it is above 1. A cube map counts as
    // six layers, whichever faces the file holds.
    if ((uiFlags & HAS_DEPTH) && (uiCaps2 & VOLUME) && bytes.Le32(24) > 1)
        uiLayers = bytes.Le32(24);
    if (uiCaps2 & CUBE_MAP)
        uiLayers *= 6;
    return Found(header, IL_DDS, bytes.Le32(16), bytes.Le32(12), uiLayers);
}

bool ReadSgi(const CBytes& bytes, SImageHeader& header)
{
    return bytes.Has(0, 12) && Found(header, IL_SGI, bytes.Be16(6), bytes.Be16(8));
}

// "P1" to "P6", then width and height in decimal, blanks and "#" comments
// between them.
bool ReadPnm(const CBytes& bytes, SImageHeader& header)
{
    constexpr std::size_t MAX_HEADER = 4096;
    uint64_t auiSize[2] = {};
    std::size_t uiAt = 2;
    for (uint64_t& uiValue : auiSize)
    {
        while (uiAt < MAX_HEADER && bytes.Has(uiAt, 1) && (std::isspace(bytes.At(uiAt)) || bytes.At(uiAt) == '#'))
        {
            if (bytes.At(uiAt) == '#')
                while (uiAt < MAX_HEADER && bytes.Has(uiAt, 1) && bytes.At(uiAt) != '\n')
                    ++uiAt;
            ++uiAt;
        }
        const std::size_t uiStart = uiAt;
        // "640" builds up as 6, 64, 640. No digit is added once the value has reached 2^40, so a
        // long run of digits cannot wrap round to a small size.
        while (uiAt < MAX_HEADER && bytes.Has(uiAt, 1) && std::isdigit(bytes.At(uiAt)) && uiValue < (uint64_t{1} << 40))
            uiValue = uiValue * 10 + (bytes.At(uiAt++) - '0');
        if (uiAt == uiStart)
            return false;
    }
    return Found(header, IL_PNM, auiSize[0], auiSize[1]);
}

// TGA has no mark at its start, so the colour map and kind bytes must hold allowed values instead:
// kinds 1 to 3, or their run-length coded forms 9 to 11.
bool ReadTga(const CBytes& bytes, SImageHeader& header)
{
    const uint8_t ucColourMap = bytes.At(1);
    const uint8_t ucKind = bytes.At(2);
    const bool bKnownKind = (ucKind >= 1 && ucKind <= 3) || (ucKind >= 9 && ucKind <= 11);
    return bytes.Has(0, 18) && ucColourMap <= 1 && bKnownKind && Found(header, IL_TGA, bytes.Le16(12), bytes.Le16(14));
}

struct CMarkedFormat
{
    const char* szMark;
    std::size_t uiLength;
    bool (*pRead)(const CBytes& bytes, SImageHeader& header);
};

// No mark is the beginning of another, so the order of the rows is free. The second byte of each
// is above 1, a value ReadTga refuses, so no header it accepts is caught here.
const CMarkedFormat MARKED_FORMATS[] = {
    {"\x89PNG\r\n\x1a\n", 8, &ReadPng},
    {"\xFF\xD8\xFF", 3, &ReadJpeg},
    {"BM", 2, &ReadBmp},
    {"DDS ", 4, &ReadDds},
    {"\x01\xDA", 2, &ReadSgi},
    {"P1", 2, &ReadPnm},
    {"P2", 2, &ReadPnm},
    {"P3", 2, &ReadPnm},
    {"P4", 2, &ReadPnm},
    {"P5", 2, &ReadPnm},
    {"P6", 2, &ReadPnm},
};
} // namespace

bool ReadImageHeader(const uint8_t* pData, std::size_t uiSize, SImageHeader& header)
{
    const CBytes bytes(pData, pData ? uiSize : 0);
    for (const CMarkedFormat& format : MARKED_FORMATS)
    {
        if (bytes.StartsWith(format.szMark, format.uiLength))
            return format.pRead(bytes, header);
    }
    return ReadTga(bytes, header);
}
} // namespace Sdk
