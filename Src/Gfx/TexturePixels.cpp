#include "Gfx/TexturePixels.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/Path.h"
#include "Sdk/Sound/DataFile.h"

#include <cstdint>
#include <vector>

namespace Gfx
{
bool LoadTexturePixels(Sdk::CFileSystem& fileSystem, const std::string& strFile, NiSourceTexture::CPixels& kPixels)
{
    std::vector<std::uint8_t> vucBytes;
    if (!Sdk::LoadDataFile(fileSystem, Sdk::CPath(strFile),
                           static_cast<std::uint32_t>(Sdk::DEFAULT_MAX_ARCHIVE_ENTRY_SIZE), vucBytes))
    {
        return false;
    }
    Sdk::CImage kImage;
    if (!kImage.Load(vucBytes.data(), vucBytes.size(), strFile) ||
        !kImage.CopyPixels(Sdk::CImage::FORMAT_RGBA, kPixels.m_vucRGBA))
    {
        SDK_WARNING("Could not read texture %s: %s", strFile.c_str(), Sdk::CImage::GetLastError().c_str());
        return false;
    }
    kPixels.m_uiWidth = kImage.GetWidth();
    kPixels.m_uiHeight = kImage.GetHeight();
    return true;
}

CTexturePixelLoader::CTexturePixelLoader(Sdk::CFileSystem& fileSystem)
{
    NiSourceTexture::SetPixelLoader([&fileSystem](const std::string& strFile, NiSourceTexture::CPixels& kPixels)
                                    { return LoadTexturePixels(fileSystem, strFile, kPixels); });
}

CTexturePixelLoader::~CTexturePixelLoader()
{
    NiSourceTexture::SetPixelLoader(nullptr);
}
} // namespace Gfx
