#pragma once

#include "Platform/Gamebryo/FXEffectFramework.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiObject.h"

#include <cstdint>
#include <string>
#include <vector>

class NiDX9Renderer;
class NiD3DXEffectTechnique;
class NiTexturingProperty;

NiSmartPointer(NiShader);
NiSmartPointer(NiD3DXEffectShader);
NiSmartPointer(NiDX9ShaderDeclaration);

// What a geometry is drawn with: a named shader bound to a renderer.
class NiShader : public NiObject
{
    NiDeclareRTTI;

public:
    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& strName) { m_strName = strName; }
    unsigned int GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(unsigned int ui) { m_uiImplementation = ui; }
    bool IsInitialized() const { return m_bInitialized; }

    virtual bool Initialize(NiDX9Renderer* pkRenderer);
    // Called once when the shader is attached to a geometry.
    virtual bool SetupGeometry(NiGeometry* pkGeometry);

protected:
    std::string m_strName;
    unsigned int m_uiImplementation = 0;
    NiDX9Renderer* m_pkRenderer = nullptr;
    bool m_bInitialized = false;
};

class NiD3DShader : public NiShader
{
    NiDeclareRTTI;
};

// The vertex inputs a shader reads, one stream, entry n in register n.
class NiDX9ShaderDeclaration : public NiObject
{
    NiDeclareRTTI;

public:
    struct CEntry
    {
        std::string m_strUsage;
        unsigned int m_uiUsageIndex = 0;
        unsigned int m_uiRegister = 0;
    };
    const std::vector<CEntry>& GetEntries() const { return m_kEntries; }
    void AddEntry(const std::string& strUsage, unsigned int uiUsageIndex);
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    void SetSoftwareVertexProcessing(bool b) { m_bSoftwareVertexProcessing = b; }

private:
    std::vector<CEntry> m_kEntries;
    bool m_bSoftwareVertexProcessing = false;
};

// The engine's shader for effects, with material flags: the shader computes
// its flags from each draw and draws with the effect variant compiled for
// them; render contexts may override the flags for a draw.
class NiD3DXEffectShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    // What a draw hands the shader.
    struct CDrawArguments
    {
        NiGeometry* m_pkGeometry = nullptr;
        NiSkinInstance* m_pkSkinInstance = nullptr;
        // The texturing of the draw's property state; null when none.
        const NiTexturingProperty* m_pkTexturing = nullptr;
    };

    // The base flags' bits.
    enum : uint64_t
    {
        FLAG_NBBONES = 0x3F,
        FLAG_NBBONESPERVERTEX = 0x1C0,
        FLAG_NBUVSETS = 0xE00,
        FLAG_ISOUTLINED = 0x1000,
        FLAG_HASVERTEXCOLOR = 0x2000,
        FLAG_HASMODULATECOLOR = 0x4000,
        FLAG_HASBASEMAP = 0x8000,
        FLAG_HASGLOWMAP = 0x10000,
        FLAG_HASGLOSSMAP = 0x20000,
        FLAG_HASSHADERMAP0 = 0x40000,
        FLAG_HASBASEMAPTRANSFORM = 0x1000000,
    };
    static constexpr unsigned int BASE_FLAG_COUNT = 16;

    NiD3DXEffectShader();
    ~NiD3DXEffectShader() override;

    // The technique of the effect file the shader is made from; set once
    // by the technique that creates it.
    void SetFileTechnique(NiD3DXEffectTechnique* pkTechnique) { m_pkFileTechnique = pkTechnique; }
    NiD3DXEffectTechnique* GetFileTechnique() const { return m_pkFileTechnique; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    bool Initialize(NiDX9Renderer* pkRenderer) override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
    // Chooses the variant of the draw, begins its effect and sets the
    // parameters of its technique; false when there is nothing to draw with.
    virtual bool SetupTransformations(const CDrawArguments& kArguments, unsigned int& uiPasses);
    // Called before each pass; 0 as the engine's operation gives.
    virtual unsigned int SetupRenderingPass(unsigned int uiPass);
    virtual void DestroyRendererData();
    virtual void HandleLostDevice();
    virtual void HandleResetDevice();

    void AddContextSetup(const CFXContextSetup& kSetup);
    void ApplyContextSetup(uint32_t uiLow, uint32_t uiHigh);
    virtual void DeclareFlags(CFXEffectDescriptor& kDescriptor);
    virtual void ComputeGeometryFlags(CFXEffectDescriptor& kDescriptor, NiGeometry* pkGeometry);
    virtual void ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments);
    virtual NiDX9ShaderDeclaration* CreateShaderDeclaration(NiGeometry* pkGeometry);
    // The declaration cached on the geometry's data, made on first use.
    NiDX9ShaderDeclaration* GetShaderDeclaration(NiGeometry* pkGeometry);
    bool IsGeometryCompatible(NiGeometry* pkGeometry);

    CFXEffectDescriptor& GetFlags() { return m_kFlags; }
    CFXEffectConfigurator& GetConfigurator() { return m_kConfigurator; }
    CFXShaderToolkit* GetShaderToolkit() const { return m_pkToolkit; }
    void SetShaderToolkit(CFXShaderToolkit* pkToolkit) { m_pkToolkit = pkToolkit; }
    unsigned int GetContextSetupCount() const { return m_kContextSetups.GetCount(); }

    // What the next draw uses: the variant's, or the file's.
    NiD3DXEffectTechnique* GetCurrentTechnique() const { return m_pkCurrentTechnique; }
    CD3DXEffect* GetCurrentEffect() const { return m_pkCurrentEffect; }
    // The flags the last draw was set up with (after its context override).
    uint64_t GetLastDrawFlags() const { return m_uiLastDrawFlags; }

protected:
    void ChooseVariant();
    void SetParameters(const CDrawArguments& kArguments);
    // Writes a count into a base flag, warning when it does not fit.
    void SetCountFlag(CFXEffectDescriptor& kDescriptor, const char* pcName, uint64_t uiCount);

    NiD3DXEffectTechnique* m_pkFileTechnique = nullptr;
    NiD3DXEffectTechnique* m_pkCurrentTechnique = nullptr;
    CD3DXEffect* m_pkCurrentEffect = nullptr;
    CD3DXEffect* m_pkDeclarationEffect = nullptr;
    NiDX9ShaderDeclarationPtr m_spShaderDeclaration;
    CFXEffectConfigurator m_kConfigurator;
    CFXEffectDescriptor m_kFlags;
    CFXShaderToolkit* m_pkToolkit = nullptr;
    CFXSortedArray<uint32_t, CFXContextSetup> m_kContextSetups;
    std::vector<std::unique_ptr<CFXContextSetup>> m_kContextSetupRecords;
    uint64_t m_uiLastDrawFlags = 0;
    unsigned int m_uiLostCounter = 0;
};
