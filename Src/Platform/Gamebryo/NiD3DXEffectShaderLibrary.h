#pragma once

#include "Platform/D3DX/D3DXEffect.h"
#include "Platform/Gamebryo/FXEffectFramework.h"
#include "Platform/Gamebryo/NiD3DXEffectShader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class NiDX9Renderer;
class NiD3DXEffectFile;
class NiD3DXEffectShaderLibrary;

// One technique of an effect (of the file, or of a compiled variant): its
// annotations, the parameters its passes read, and the shader made from it.
class NiD3DXEffectTechnique
{
public:
    NiD3DXEffectTechnique(NiD3DXEffectFile* pkFile, CD3DXEffect* pkEffect, unsigned int uiIndex);
    ~NiD3DXEffectTechnique();
    NiD3DXEffectTechnique(const NiD3DXEffectTechnique&) = delete;
    NiD3DXEffectTechnique& operator=(const NiD3DXEffectTechnique&) = delete;

    // The technique set it belongs to: its "shadername", else its name.
    const std::string& GetShaderName() const { return m_strShaderName; }
    const std::string& GetName() const;
    // Its "classname" annotation; empty when it has none.
    const std::string& GetClassName() const { return m_strClassName; }
    unsigned int GetIndex() const { return m_uiIndex; }
    unsigned int GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(unsigned int ui) { m_uiImplementation = ui; }
    NiD3DXEffectFile* GetFile() const { return m_pkFile; }
    CD3DXEffect* GetEffect() const { return m_pkEffect; }
    const D3DXEffect::CTechnique* GetD3DXTechnique() const;
    // The parameters some pass of the technique reads, in file order.
    const std::vector<const D3DXEffect::CParameter*>& GetParameters() const { return m_kParameters; }
    // Whether a parameter driven by time ("TIME" semantic) is read.
    bool UsesTimeParameter() const;

    // The technique's shader, made on first use: of the class its
    // "classname" names in the library, else a plain effect shader.
    NiD3DXEffectShader* GetShader(NiDX9Renderer* pkRenderer);
    NiD3DXEffectShader* GetExistingShader() const { return m_spShader; }

private:
    NiD3DXEffectFile* m_pkFile;
    CD3DXEffect* m_pkEffect;
    unsigned int m_uiIndex;
    unsigned int m_uiImplementation = 0;
    std::string m_strShaderName;
    std::string m_strClassName;
    std::vector<const D3DXEffect::CParameter*> m_kParameters;
    NiD3DXEffectShaderPtr m_spShader;
};

// One loaded ".fx" file: its effect and its techniques by set name.
class NiD3DXEffectFile
{
public:
    // Null (with the fault's file and line) when the file fails to load.
    static std::unique_ptr<NiD3DXEffectFile> Load(const std::string& strPath, D3DXEffect::CError& kError);
    ~NiD3DXEffectFile();

    const std::string& GetPath() const { return m_strPath; }
    CD3DXEffect* GetEffect() const { return m_pkEffect.get(); }
    NiD3DXEffectShaderLibrary* GetLibrary() const { return m_pkLibrary; }
    void SetLibrary(NiD3DXEffectShaderLibrary* pkLibrary) { m_pkLibrary = pkLibrary; }
    unsigned int GetTechniqueCount() const { return static_cast<unsigned int>(m_kTechniques.size()); }
    NiD3DXEffectTechnique* GetTechnique(unsigned int uiIndex) const;
    // Technique-set names in file order.
    std::vector<std::string> GetTechniqueSetNames() const;

    // The technique at that implementation of the set, else the first of
    // the set that yields a shader (remembered for later requests).
    NiD3DXEffectShader* GetShader(NiDX9Renderer* pkRenderer, const std::string& strName, unsigned int uiImplementation);

    // Makes the device programs of the file's effect; true on the null
    // device too. Device events reach the effect once per reset.
    bool PrepareOnDevice(NiDX9Renderer* pkRenderer);
    void DestroyRendererData();
    void HandleLostDevice(unsigned int uiResetCounter);
    void HandleResetDevice(unsigned int uiResetCounter);

private:
    NiD3DXEffectFile() = default;

    std::string m_strPath;
    std::unique_ptr<CD3DXEffect> m_pkEffect;
    std::vector<std::unique_ptr<NiD3DXEffectTechnique>> m_kTechniques;
    std::map<std::string, NiD3DXEffectTechnique*> m_kChosen;
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    NiDX9Renderer* m_pkPreparedFor = nullptr;
    unsigned int m_uiPreparedGeneration = 0;
    unsigned int m_uiLostCounter = ~0u;
    unsigned int m_uiResetCounter = ~0u;
};

// A named source of shaders the shader factory asks.
class NiShaderLibrary
{
public:
    explicit NiShaderLibrary(std::string strName) : m_strName(std::move(strName)) {}
    virtual ~NiShaderLibrary() = default;
    const std::string& GetName() const { return m_strName; }
    virtual NiShader* GetShader(NiDX9Renderer* pkRenderer, const std::string& strName,
                                unsigned int uiImplementation) = 0;
    virtual void ReloadAllShaders() {}

private:
    std::string m_strName;
};

// The effect-shader library: every loaded effect file, its technique sets
// by name, the material classes by class name, the global material flags
// every variant compiles with, and the shaders it handed out.
class NiD3DXEffectShaderLibrary : public NiShaderLibrary
{
public:
    using CreateFunction = NiD3DXEffectShader* (*)();

    explicit NiD3DXEffectShaderLibrary(std::string strName = "NiD3DXEffectShaderLib");
    ~NiD3DXEffectShaderLibrary() override;

    // When the renderer changes, every file drops its renderer data.
    void SetRenderer(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    void InsertEffectFile(std::unique_ptr<NiD3DXEffectFile> pkFile);
    unsigned int GetEffectFileCount() const { return static_cast<unsigned int>(m_kFiles.size()); }
    // The file holding a technique set; null when none does.
    NiD3DXEffectFile* FindEffectFile(const std::string& strShaderName) const;

    void RegisterClass(const std::string& strClassName, CreateFunction pfnCreate);
    void UnregisterClass(const std::string& strClassName);
    // Null for a class name nothing registered.
    CreateFunction FindClass(const std::string& strClassName) const;
    // Drops the toolkit and every registered class.
    void UnregisterMaterials();

    CFXShaderToolkit* GetShaderToolkit() const { return m_pkToolkit.get(); }
    void SetShaderToolkit(std::unique_ptr<CFXShaderToolkit> pkToolkit) { m_pkToolkit = std::move(pkToolkit); }
    CFXEffectDescriptor& GetGlobalFlags() { return m_kGlobalFlags; }

    NiShader* GetShader(NiDX9Renderer* pkRenderer, const std::string& strName, unsigned int uiImplementation) override;
    // Rebuilds every handed-out shader on the renderer it was made with.
    void ReloadAllShaders() override;
    void RemoveShader(NiD3DXEffectShader* pkShader);
    // Each shader appears once, however often it was returned.
    const std::vector<NiD3DXEffectShader*>& GetHandedOutShaders() const { return m_kShaders; }

    // Device events for every file, once per value of the reset counter.
    void HandleLostDevice();
    void HandleResetDevice();

private:
    NiDX9Renderer* m_pkRenderer = nullptr;
    std::vector<std::unique_ptr<NiD3DXEffectFile>> m_kFiles;
    std::map<std::string, NiD3DXEffectFile*> m_kSets;
    std::map<std::string, CreateFunction> m_kClasses;
    std::unique_ptr<CFXShaderToolkit> m_pkToolkit;
    CFXEffectDescriptor m_kGlobalFlags;
    std::vector<NiD3DXEffectShader*> m_kShaders;
};

// The process-wide list of shader libraries that shaders are asked from by
// name; it owns the libraries given to it.
class NiShaderFactory
{
public:
    static NiShaderFactory& GetInstance();

    void InsertLibrary(std::unique_ptr<NiShaderLibrary> pkLibrary);
    // Destroys every library.
    void RemoveAllLibraries();
    unsigned int GetLibraryCount() const { return static_cast<unsigned int>(m_kLibraries.size()); }
    // The first library's shader of that name; null when none has it.
    NiShader* RetrieveShader(NiDX9Renderer* pkRenderer, const std::string& strName, unsigned int uiImplementation = 0);
    void ReloadShaders();

private:
    std::vector<std::unique_ptr<NiShaderLibrary>> m_kLibraries;
};
