#pragma once

#include "Platform/Gamebryo/NiSourceTexture.h"

#include <string>

namespace Sdk
{
class CFileSystem;
} // namespace Sdk

namespace Gfx
{
// Reads the texture file through the game's file system (the disk, then the
// archives) and decodes it with the kit's image services into 8-bit RGBA, top
// row first; a DXT1/3/5 DDS file also keeps its top level's blocks. False when
// the file is missing, too large or not an image.
bool LoadTexturePixels(Sdk::CFileSystem& fileSystem, const std::string& strFile, NiSourceTexture::CPixels& kPixels);

// While it lives, the engine's textures read their pixels with
// LoadTexturePixels from the given file system.
class CTexturePixelLoader
{
public:
    explicit CTexturePixelLoader(Sdk::CFileSystem& fileSystem);
    ~CTexturePixelLoader();
    CTexturePixelLoader(const CTexturePixelLoader&) = delete;
    CTexturePixelLoader& operator=(const CTexturePixelLoader&) = delete;
};
} // namespace Gfx
