#pragma once

#include "Gfx/Win32/DDSMipMapReader.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include <string>

namespace Sdk
{
class CFileSystem;
} // namespace Sdk

namespace Gfx
{
// Reads the texture file through the game's file system (the disk, then the
// archives) and decodes it with the kit's image services through the DDS
// reader, which drops the largest mip levels of compressed DDS textures as it
// is told. False when the file is missing, too large or not an image.
bool LoadTexturePixels(Sdk::CFileSystem& fileSystem, const std::string& strFile, NiSourceTexture::CPixels& kPixels,
                       const Win32::NiDDSMipMapReader& kReader = Win32::NiDDSMipMapReader());

// While it lives, the engine's textures read their pixels with
// LoadTexturePixels from the given file system, through its DDS reader, whose
// drop count applies to the next textures read.
class CTexturePixelLoader
{
public:
    explicit CTexturePixelLoader(Sdk::CFileSystem& fileSystem);
    ~CTexturePixelLoader();
    CTexturePixelLoader(const CTexturePixelLoader&) = delete;
    CTexturePixelLoader& operator=(const CTexturePixelLoader&) = delete;

    Win32::NiDDSMipMapReader& GetDDSReader() { return m_kDDSReader; }

private:
    Win32::NiDDSMipMapReader m_kDDSReader;
};
} // namespace Gfx
