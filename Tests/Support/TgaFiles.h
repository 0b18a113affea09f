#pragma once

#include <cstdint>
#include <string>

namespace Test
{
// An uncompressed 32-bit TGA of one colour; ucDescriptor gives its alpha
// bits and row order (0x08: rows from the bottom, 0x28: from the top).
inline std::string MakeSolidTga(std::uint16_t uiWidth, std::uint16_t uiHeight, std::uint8_t ucRed, std::uint8_t ucGreen,
                                std::uint8_t ucBlue, std::uint8_t ucDescriptor = 0x08)
{
    std::string str(18, '\0');
    str[2] = 2;
    str[12] = static_cast<char>(uiWidth & 0xFF);
    str[13] = static_cast<char>(uiWidth >> 8);
    str[14] = static_cast<char>(uiHeight & 0xFF);
    str[15] = static_cast<char>(uiHeight >> 8);
    str[16] = 32;
    str[17] = static_cast<char>(ucDescriptor);
    const std::string strPixel{static_cast<char>(ucBlue), static_cast<char>(ucGreen), static_cast<char>(ucRed), '\xFF'};
    for (std::uint32_t i = 0; i < std::uint32_t{uiWidth} * uiHeight; ++i)
        str += strPixel;
    return str;
}
} // namespace Test
