/*
 * Builds a TGA image in memory: an 18-byte header, then four bytes for each pixel.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Test
{
// An uncompressed 32-bit TGA, rows from the top, of one colour (BGRA bytes).
inline std::string MakeTga(unsigned int uiWidth, unsigned int uiHeight, std::uint32_t uiArgb)
{
    std::string strData(18, '\0');
    strData[2] = 2;
    // Sizes are 16-bit, low byte first: a width of 300 is stored as 44, 1.
    strData[12] = static_cast<char>(uiWidth & 0xFF);
    strData[13] = static_cast<char>(uiWidth >> 8);
    strData[14] = static_cast<char>(uiHeight & 0xFF);
    strData[15] = static_cast<char>(uiHeight >> 8);
    strData[16] = 32;
    // Eight alpha bits (0x08) and a top-left origin (0x20).
    strData[17] = 0x28;
    for (unsigned int i = 0; i < uiWidth * uiHeight; ++i)
    {
        // 0xFF102030 is written as 30 20 10 FF.
        strData.push_back(static_cast<char>(uiArgb & 0xFF));
        strData.push_back(static_cast<char>((uiArgb >> 8) & 0xFF));
        strData.push_back(static_cast<char>((uiArgb >> 16) & 0xFF));
        strData.push_back(static_cast<char>(uiArgb >> 24));
    }
    return strData;
}
} // namespace Test
