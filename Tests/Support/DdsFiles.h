/*
 * Builds DDS texture files in memory: a 128-byte header written field by field at fixed offsets,
 * then the blocks of each mip level, largest first. Numbers go in little-endian, as the format
 * demands.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Test
{
// Overwrites four existing bytes, lowest first, so the string must already reach uiAt + 4.
inline void PutU32(std::string& str, std::size_t uiAt, std::uint32_t ui)
{
    for (int i = 0; i < 4; ++i)
        str[uiAt + i] = static_cast<char>((ui >> (8 * i)) & 0xFF);
}

// A DXT1 file whose level n is one solid colour of the table (RGB 565).
inline std::string MakeDXT1(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiLevels,
                            const std::vector<std::uint16_t>& kColours)
{
    std::string str(128, '\0');
    str.replace(0, 4, "DDS ");
    PutU32(str, 4, 124);
    PutU32(str, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (uiLevels > 1 ? 0x20000 : 0));
    PutU32(str, 12, uiHeight);
    PutU32(str, 16, uiWidth);
    PutU32(str, 28, uiLevels);
    PutU32(str, 76, 32);
    PutU32(str, 80, 0x4);
    str.replace(84, 4, "DXT1");
    PutU32(str, 108, 0x1000 | (uiLevels > 1 ? 0x400008 : 0));
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; ++uiLevel)
    {
        const std::uint32_t uiBlocks = std::max(1u, uiWidth >> uiLevel) / 4 * std::max(1u, uiHeight >> uiLevel) / 4;
        // The table repeats when there are more levels than colours; it must not be empty, since
        // its size is the divisor.
        const std::uint16_t usColour = kColours[uiLevel % kColours.size()];
        for (std::uint32_t i = 0; i < std::max(uiBlocks, 1u); ++i)
        {
            // Both end colours are equal and all indices are 0, so every texel decodes to
            // usColour.
            const char acBlock[8] = {
                char(usColour & 0xFF), char(usColour >> 8), char(usColour & 0xFF), char(usColour >> 8), 0, 0, 0, 0};
            str.append(acBlock, 8);
        }
    }
    return str;
}
} // namespace Test
