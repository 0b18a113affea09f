/*
 * Lets engine textures load their pixels through the given file system, for as long as a
 * CTexturePixelLoader exists.
 */
#include "Gfx/TexturePixels.h"
#include "Gfx/Win32/DDSMipMapReader.h"

#include "Sdk/File/FileBase.h"
#include "Sdk/File/Path.h"
#include "Sdk/Sound/DataFile.h"

#include <cstdint>
#include <vector>

namespace Gfx
{
bool LoadTexturePixels(Sdk::CFileSystem& fileSystem, const std::string& strFile, NiSourceTexture::CPixels& kPixels,
                       const Win32::NiDDSMipMapReader& kReader)
{
    std::vector<std::uint8_t> vucBytes;
    if (!Sdk::LoadDataFile(fileSystem, Sdk::CPath(strFile),
                           static_cast<std::uint32_t>(Sdk::DEFAULT_MAX_ARCHIVE_ENTRY_SIZE), vucBytes))
    {
        return false;
    }
    return kReader.ReadBytes(vucBytes.data(), vucBytes.size(), strFile, kPixels);
}

CTexturePixelLoader::CTexturePixelLoader(Sdk::CFileSystem& fileSystem)
{
    // The hook keeps this object's address and a reference to the file system, so the file system
    // must outlive the loader.
    NiSourceTexture::SetPixelLoader([this, &fileSystem](const std::string& strFile, NiSourceTexture::CPixels& kPixels)
                                    { return LoadTexturePixels(fileSystem, strFile, kPixels, m_kDDSReader); });
}

CTexturePixelLoader::~CTexturePixelLoader()
{
    // Clears the one hook all source textures share, before the DDS reader it uses is destroyed.
    NiSourceTexture::SetPixelLoader(nullptr);
}
} // namespace Gfx
