#pragma once

#include "Platform/Gamebryo/NiSourceTexture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Gfx
{
namespace Win32
{
// Reads the texture files of the game and can drop the largest mip levels
// of compressed DDS textures, for a lower texture quality.
class NiDDSMipMapReader
{
public:
    // What a DDS header says.
    struct CHeader
    {
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
        uint32_t m_uiMipLevels = 1;
        uint32_t m_uiFourCC = 0;
        bool m_bHasMipMaps = false;
    };
    // Where reading starts once levels are dropped.
    struct CSkip
    {
        uint32_t m_uiLevels = 0;
        uint64_t m_uiBytes = 0;
        uint32_t m_uiWidth = 0;
        uint32_t m_uiHeight = 0;
        uint32_t m_uiMipLevels = 0;
    };

    virtual ~NiDDSMipMapReader() = default;

    // False when the bytes do not begin with a DDS header.
    static bool ReadHeader(const uint8_t* pucData, size_t uiSize, CHeader& kHeader);
    // Levels dropped only from DXT1/3/5 images with mip maps, larger than
    // 64 pixels both ways; always at least one level is kept.
    static CSkip ComputeSkip(const CHeader& kHeader, uint32_t uiDrop);

    virtual void SetMipMapSkip(int iSkip);
    uint32_t GetMipMapSkip() const { return m_uiSkip; }

    // The pixels of a texture file's bytes, decoded into 8-bit RGBA, top row
    // first: from the level reading starts at for a DDS file (with that
    // level's blocks for DXT1/3/5), the whole image otherwise. False, with a
    // warning naming the file, for bytes that are no image.
    bool ReadBytes(const uint8_t* pucData, size_t uiSize, const std::string& strName,
                   NiSourceTexture::CPixels& kPixels) const;
    // ReadBytes of a file on disk; false for a missing file.
    bool ReadFile(const std::string& strPath, NiSourceTexture::CPixels& kPixels) const;

private:
    uint32_t m_uiSkip = 0;
};
} // namespace Win32
} // namespace Gfx
