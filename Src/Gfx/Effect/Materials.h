#pragma once

#include "Platform/Gamebryo/NiD3DXEffectShader.h"

namespace Gfx
{
class VolumeTextureManager;
}

// The game's materials. Each declares the flags its effect files test,
// after the sixteen base flags, in bits 25 and up.
class ThalkMaterial : public NiD3DXEffectShader
{
    NiDeclareRTTI;
};

class MkMMaterial : public ThalkMaterial
{
    NiDeclareRTTI;

public:
    static NiD3DXEffectShader* Create() { return new MkMMaterial; }
    void DeclareFlags(CFXEffectDescriptor& kDescriptor) override;
    void ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments) override;
};

// Its fields come from the render contexts of the post-process passes.
class PostProcess : public ThalkMaterial
{
    NiDeclareRTTI;

public:
    static NiD3DXEffectShader* Create() { return new PostProcess; }
    PostProcess();
    void DeclareFlags(CFXEffectDescriptor& kDescriptor) override;
};

// "Shadows" is set when shader map 7 holds the shadow map.
class ShadowedMaterial : public ThalkMaterial
{
    NiDeclareRTTI;

public:
    void ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments) override;
};

// Lit by spherical harmonics: its geometry gets an SH controller.
class SHMaterial : public ShadowedMaterial
{
    NiDeclareRTTI;

public:
    static NiD3DXEffectShader* Create() { return new SHMaterial; }
    void DeclareFlags(CFXEffectDescriptor& kDescriptor) override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
};

class GroundMaterial : public SHMaterial
{
    NiDeclareRTTI;

public:
    static NiD3DXEffectShader* Create() { return new GroundMaterial; }
    void DeclareFlags(CFXEffectDescriptor& kDescriptor) override;
    void ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments) override;
};

// Reads its NDF lookup texture as shader map 3.
class NDFShader : public SHMaterial
{
    NiDeclareRTTI;

public:
    static constexpr const char* NDF_TEXTURE = "KethmoorNDF.dds";
    static NiD3DXEffectShader* Create() { return new NDFShader; }
    NDFShader();
    bool Initialize(NiDX9Renderer* pkRenderer) override;
    void DeclareFlags(CFXEffectDescriptor& kDescriptor) override;
    void ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments) override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
    unsigned int SetupRenderingPass(unsigned int uiPass) override;
    NiTexture* GetNDFTexture() const { return m_spNDFTexture; }

private:
    Gfx::VolumeTextureManager* m_pVolumeTextureManager = nullptr;
    NiPointer<NiTexture> m_spNDFTexture;
};

class Mk_Character : public NiD3DXEffectShader
{
    NiDeclareRTTI;

public:
    static NiD3DXEffectShader* Create() { return new Mk_Character; }
};
