#pragma once

#include "Platform/Gamebryo/FXEffectFramework.h"
#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include <map>
#include <memory>
#include <string>

class NiDX9Renderer;

namespace Gfx
{
// The textures materials fetch from the shader texture folder
// ("<shader folder>/Data/Textures"), loaded once and kept.
class VolumeTextureManager
{
public:
    VolumeTextureManager();
    virtual ~VolumeTextureManager() = default;
    VolumeTextureManager(const VolumeTextureManager&) = delete;
    VolumeTextureManager& operator=(const VolumeTextureManager&) = delete;

    // The texture of a file, from the texture folder when bPrefix is set;
    // null when there is no such file or it cannot be made.
    NiTexture* GetTexture(const char* pcName, bool bPrefix);
    // Makes a texture's device object again after a device loss.
    bool RestoreTexture(NiTexture* pkTexture);
    const std::string& GetTextureFolder() const { return m_strTextureFolder; }

private:
    std::map<std::string, NiPointer<NiTexture>> m_kCache;
    std::string m_strTextureFolder;
};

// What the library hands every material it creates by class name.
class ThalkShaderToolkit : public CFXShaderToolkit
{
public:
    ThalkShaderToolkit() : m_pVolumeTextureManager(std::make_unique<VolumeTextureManager>()) {}
    VolumeTextureManager* GetVolumeTextureManager() const { return m_pVolumeTextureManager.get(); }

private:
    std::unique_ptr<VolumeTextureManager> m_pVolumeTextureManager;
};

// The one effect-shader library of the process, made from every ".fx" file
// of the folders (any letter case; sub-folders when bRecurse). Null without
// a renderer or when no file loads; a second call returns the first library.
NiD3DXEffectShaderLibrary* CreateEffectShaderLibrary(NiDX9Renderer* pkRenderer, int iCount,
                                                     const char* const* ppcFolders, bool bRecurse);
bool LoadEffectShaderLibrary(NiDX9Renderer* pkRenderer, int iCount, const char* const* ppcFolders, bool bRecurse,
                             NiD3DXEffectShaderLibrary*& pkLibrary);
// Forgets the library without deleting it: the shader factory owns it.
void ForgetEffectShaderLibrary();
NiD3DXEffectShaderLibrary* GetEffectShaderLibrary();
// The first folder the library was made from; empty before.
const std::string& GetShaderFolder();

// The toolkit, the game's material classes and the six global flags.
void RegisterMaterials(NiD3DXEffectShaderLibrary& kLibrary);
void UnregisterMaterials(NiD3DXEffectShaderLibrary& kLibrary);
} // namespace Gfx
