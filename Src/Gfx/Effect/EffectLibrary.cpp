/*
 * Builds the process-wide effect shader library from folders of .fx files and serves the textures
 * its materials look up by file name. CreateEffectShaderLibrary records the first folder, loads
 * the files, registers the material classes and publishes the result in s_pkLibrary, which later
 * calls return. The order matters: registering makes a ThalkShaderToolkit, whose
 * VolumeTextureManager copies the recorded folder in its constructor. After that, GetTexture fills
 * a cache keyed by path, and RestoreTexture uses the same key to load a volume again.
 */
#include "Gfx/Effect/EffectLibrary.h"

#include "Gfx/Effect/Materials.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Gfx
{
namespace
{
// Not an owning pointer: it is set once a library is complete and dropped without a delete.
NiD3DXEffectShaderLibrary* s_pkLibrary = nullptr;

std::string& ShaderFolder()
{
    static std::string s_strFolder;
    return s_strFolder;
}

bool IsEffectFile(const std::filesystem::path& kPath)
{
    std::string strExtension = kPath.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may become.
    std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strExtension == ".fx";
}

// Depth first, entries of a folder in name order.
void CollectEffectFiles(const std::filesystem::path& kFolder, bool bRecurse, std::vector<std::string>& kFiles)
{
    // The error_code overloads report a missing or unreadable folder here instead of throwing, so
    // it adds no files.
    std::error_code kError;
    std::vector<std::filesystem::directory_entry> kEntries;
    for (std::filesystem::directory_iterator it(kFolder, kError), itEnd; !kError && it != itEnd; it.increment(kError))
        kEntries.push_back(*it);
    // Directory iteration has no specified order; sorting by name makes the load order repeatable.
    std::sort(kEntries.begin(), kEntries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& kEntry : kEntries)
    {
        if (kEntry.is_directory(kError))
        {
            // Linked folders are not entered, since a link back to a parent would make the
            // recursion go round in circles.
            if (bRecurse && !kEntry.is_symlink(kError))
                CollectEffectFiles(kEntry.path(), bRecurse, kFiles);
        }
        else if (kEntry.is_regular_file(kError) && IsEffectFile(kEntry.path()))
            kFiles.push_back(kEntry.path().string());
    }
}

// "DDS ", then the header: caps2 at byte 112 holds the volume bit.
bool IsVolumeTextureFile(const std::string& strPath)
{
    std::ifstream kFile(strPath, std::ios::binary);
    unsigned char aucHeader[128] = {};
    if (!kFile.read(reinterpret_cast<char*>(aucHeader), sizeof(aucHeader)) || std::memcmp(aucHeader, "DDS ", 4) != 0)
        return false;
    // The four bytes are put together low byte first, whatever the host's byte order. A 0x20 in
    // byte 114 becomes 0x20 << 16 = 0x200000, the bit tested below.
    const uint32_t uiCaps2 = uint32_t(aucHeader[112]) | (uint32_t(aucHeader[113]) << 8) |
                             (uint32_t(aucHeader[114]) << 16) | (uint32_t(aucHeader[115]) << 24);
    return (uiCaps2 & 0x200000u) != 0;
}
} // namespace

// The texels of a volume file made the texture's device texture on the
// current renderer.
static bool LoadVolume(const std::string& strPath, NiDX9Direct3DTexture* pkTexture)
{
    NiDX9Renderer* pkRenderer = NiDX9Renderer::GetRenderer();
    Sdk::CImage kImage;
    uint32_t auiSize[3] = {};
    std::vector<uint8_t> vucTexels;
    if (pkRenderer == nullptr || !kImage.Load(Sdk::CPath(strPath)) ||
        !kImage.GetVolumeRGBA(auiSize[0], auiSize[1], auiSize[2], vucTexels))
    {
        std::fprintf(stderr, "Warning: %s: volume texture not made\n", strPath.c_str());
        return false;
    }
    return pkRenderer->CreateVolumeTextureRendererData(pkTexture, auiSize[0], auiSize[1], auiSize[2], vucTexels.data());
}

VolumeTextureManager::VolumeTextureManager() : m_strTextureFolder(ShaderFolder() + "/Data/Textures") {}

NiTexture* VolumeTextureManager::GetTexture(const char* pcName, bool bPrefix)
{
    if (pcName == nullptr)
        return nullptr;
    // The whole path: a long name is never cut into another file's name.
    const std::string strPath = bPrefix ? m_strTextureFolder + "/" + pcName : std::string(pcName);
    // The key is the joined path, so a name with bPrefix and the same path given in full share one
    // entry.
    auto it = m_kCache.find(strPath);
    if (it != m_kCache.end())
        return it->second;
    std::error_code kError;
    if (!std::filesystem::is_regular_file(strPath, kError))
        return nullptr;
    if (IsVolumeTextureFile(strPath))
    {
        // The smart pointer frees the texture if loading fails. Nothing is cached then, so a later
        // call tries the file again.
        NiDX9Direct3DTexturePtr spVolume = new NiDX9Direct3DTexture;
        if (!LoadVolume(strPath, spVolume))
            return nullptr;
        // RestoreTexture finds the file through this name, so it must equal the cache key.
        spVolume->SetName(strPath);
        m_kCache.emplace(strPath, spVolume);
        return spVolume;
    }
    NiSourceTexture* pkTexture = NiSourceTexture::Create(strPath);
    if (pkTexture == nullptr)
        return nullptr;
    pkTexture->SetName(strPath);
    m_kCache.emplace(strPath, pkTexture);
    return pkTexture;
}

bool VolumeTextureManager::RestoreTexture(NiTexture* pkTexture)
{
    if (pkTexture == nullptr)
        return false;
    // An exact NiSourceTexture is reported as restored with no work done here; the code below
    // rebuilds volumes from their file.
    if (NiIsExactKindOf<NiSourceTexture>(pkTexture))
        return true;
    auto it = m_kCache.find(pkTexture->GetNameString());
    auto* pkVolume = NiDynamicCast<NiDX9Direct3DTexture>(pkTexture);
    if (it == m_kCache.end() || pkVolume == nullptr || !IsVolumeTextureFile(it->first))
        return false;
    return LoadVolume(it->first, pkVolume);
}

void RegisterMaterials(NiD3DXEffectShaderLibrary& kLibrary)
{
    kLibrary.SetShaderToolkit(std::make_unique<ThalkShaderToolkit>());
    kLibrary.RegisterClass("NDFShader", &NDFShader::Create);
    kLibrary.RegisterClass("MkMMaterial", &MkMMaterial::Create);
    kLibrary.RegisterClass("GroundMaterial", &GroundMaterial::Create);
    kLibrary.RegisterClass("PostProcess", &PostProcess::Create);
    kLibrary.RegisterClass("SHMaterial", &SHMaterial::Create);
    kLibrary.RegisterClass("Mk_Character", &Mk_Character::Create);

    struct CGlobalFlag
    {
        const char* m_pcName;
        uint32_t m_uiShift;
        uint64_t m_uiMask;
    };
    // A mask covers its field's bits from the shift up: NbSMSplits at shift 2 with 0x1C takes bits
    // 2 to 4 and holds 0 to 7, while Anisotropy takes bits 5 and 6 and holds 0 to 3. EndPublic has
    // no bits. The loop's 6 must follow the number of rows.
    static const CGlobalFlag s_akFlags[] = {
        {"DepthWrite", 0, 0x1},  {"DepthRead", 1, 0x2},    {"NbSMSplits", 2, 0x1C},
        {"Anisotropy", 5, 0x60}, {"NotInViewer", 7, 0x80}, {"EndPublic", 8, 0},
    };
    for (uint32_t i = 0; i < 6; ++i)
        kLibrary.GetGlobalFlags().AddFlag(i, s_akFlags[i].m_pcName, s_akFlags[i].m_uiShift, &s_akFlags[i].m_uiMask);
}

void UnregisterMaterials(NiD3DXEffectShaderLibrary& kLibrary)
{
    kLibrary.UnregisterMaterials();
}

NiD3DXEffectShaderLibrary* CreateEffectShaderLibrary(NiDX9Renderer* pkRenderer, int iCount,
                                                     const char* const* ppcFolders, bool bRecurse)
{
    if (pkRenderer == nullptr)
        return nullptr;
    // A second call ignores its own renderer, folders and bRecurse.
    if (s_pkLibrary != nullptr)
        return s_pkLibrary;
    if (iCount > 0 && ppcFolders != nullptr && ppcFolders[0] != nullptr)
        ShaderFolder() = ppcFolders[0];
    auto pkLibrary = std::make_unique<NiD3DXEffectShaderLibrary>("NiD3DXEffectShaderLib");
    pkLibrary->SetRenderer(pkRenderer);
    for (int i = 0; ppcFolders != nullptr && i < iCount; ++i)
    {
        if (ppcFolders[i] == nullptr)
            continue;
        std::vector<std::string> kFiles;
        CollectEffectFiles(ppcFolders[i], bRecurse, kFiles);
        for (const std::string& strFile : kFiles)
        {
            // A file that does not load is left out; the others still serve.
            D3DXEffect::CError kError;
            if (std::unique_ptr<NiD3DXEffectFile> pkFile = NiD3DXEffectFile::Load(strFile, kError))
                pkLibrary->InsertEffectFile(std::move(pkFile));
            else
                std::fprintf(stderr, "Warning: %s\n", kError.Format().c_str());
        }
    }
    // With no file loaded the unique_ptr deletes the library on return, and s_pkLibrary stays null
    // so that a later call can try again.
    if (pkLibrary->GetEffectFileCount() == 0)
        return nullptr;
    RegisterMaterials(*pkLibrary);
    s_pkLibrary = pkLibrary.release();
    return s_pkLibrary;
}

bool LoadEffectShaderLibrary(NiDX9Renderer* pkRenderer, int iCount, const char* const* ppcFolders, bool bRecurse,
                             NiD3DXEffectShaderLibrary*& pkLibrary)
{
    // pkLibrary is overwritten on failure too, with null; true also covers a library made by an
    // earlier call.
    pkLibrary = CreateEffectShaderLibrary(pkRenderer, iCount, ppcFolders, bRecurse);
    return pkLibrary != nullptr;
}

void ForgetEffectShaderLibrary()
{
    s_pkLibrary = nullptr;
}

NiD3DXEffectShaderLibrary* GetEffectShaderLibrary()
{
    return s_pkLibrary;
}

const std::string& GetShaderFolder()
{
    return ShaderFolder();
}
} // namespace Gfx
