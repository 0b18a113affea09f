#pragma once

#include <cstddef>
#include <cstdint>

namespace Sdk
{
// What an image file's header claims, read before anything is decoded, so
// that an image too large is refused before DevIL allocates for it.
struct SImageHeader
{
    // The DevIL type constant of the format.
    uint32_t uiType = 0;
    uint64_t uiWidth = 0;
    uint64_t uiHeight = 0;
    // Slices of a volume, faces of a cube map; 1 for a flat image.
    uint64_t uiLayers = 1;
};

// False for bytes of no format the kit reads (PNG, JPEG, BMP, DDS, SGI, PNM,
// TGA) or whose header is cut. TGA has no mark of its own: it is taken when
// no other format's mark is there and the header reads as a TGA one.
bool ReadImageHeader(const uint8_t* pData, std::size_t uiSize, SImageHeader& header);
} // namespace Sdk
