/*
 * Turns draw state into shader flag bits for the game's materials and prepares geometry for them.
 * DeclareFlags adds a class's table of named bit fields to the effect descriptor, ComputeDrawFlags
 * fills fields from the draw arguments, and the context setups added in constructors clear and set
 * bits for a named render context. The flag overrides call a base class first and build on its
 * result. NDFShader also fetches a texture in Initialize, binds it in SetupGeometry and has it
 * restored before a pass is set up.
 */
#include "Gfx/Effect/Materials.h"

#include "Gfx/Effect/EffectLibrary.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <cstdio>

NiImplementRTTI(ThalkMaterial, NiD3DXEffectShader);
NiImplementRTTI(MkMMaterial, ThalkMaterial);
NiImplementRTTI(PostProcess, ThalkMaterial);
NiImplementRTTI(ShadowedMaterial, ThalkMaterial);
NiImplementRTTI(SHMaterial, ShadowedMaterial);
NiImplementRTTI(GroundMaterial, SHMaterial);
NiImplementRTTI(NDFShader, SHMaterial);
NiImplementRTTI(Mk_Character, NiD3DXEffectShader);

namespace
{
struct CMaterialFlag
{
    uint32_t m_uiIndex;
    const char* m_pcName;
    uint32_t m_uiShift;
    uint64_t m_uiMask;
    // The field's value right after declaring; -1 leaves it as it was.
    int m_iInitial;
};

template <size_t N> void DeclareMaterialFlags(CFXEffectDescriptor& kDescriptor, const CMaterialFlag (&akFlags)[N])
{
    for (const CMaterialFlag& kFlag : akFlags)
    {
        kDescriptor.AddFlag(kFlag.m_uiIndex, kFlag.m_pcName, kFlag.m_uiShift, &kFlag.m_uiMask);
        if (kFlag.m_iInitial >= 0)
            kDescriptor.SetField(kFlag.m_pcName, static_cast<uint64_t>(kFlag.m_iInitial));
    }
}

// Bit 25 is the place of Shadows in the SH, ground and NDF tables. ShadowedMaterial writes it
// straight into the value, so a table that moved the field would no longer match.
constexpr uint64_t SHADOWS_BIT = 0x2000000;
constexpr uint32_t SHADOW_MAP = 7;
constexpr uint32_t NDF_MAP = 3;

const CMaterialFlag kMkMFlags[] = {
    {16, "DummyFlag1", 25, 0x2000000, -1},
    {17, "DummyFlag2", 26, 0x4000000, -1},
};
const CMaterialFlag kPostProcessFlags[] = {
    {16, "BlurMethod", 25, 0x6000000, 0},    {17, "PostFinal", 27, 0x8000000, 0},
    {18, "GlowAssembly", 28, 0x10000000, 0}, {19, "RemoveLowLuminance", 29, 0x20000000, 0},
    {20, "Gutter", 30, 0x40000000, 0},
};
const CMaterialFlag kSHFlags[] = {{16, "Shadows", 25, SHADOWS_BIT, 0}};
const CMaterialFlag kGroundFlags[] = {
    {16, "Shadows", 25, SHADOWS_BIT, 0},
    {17, "NormalMapTexCoord", 26, 0x4000000, 0},
};
const CMaterialFlag kNDFFlags[] = {
    {16, "Shadows", 25, SHADOWS_BIT, 0}, {17, "NDFMethod", 26, 0x4000000, 1}, {18, "Ambient", 27, 0x8000000, 1},
    {19, "Diffuse", 28, 0x10000000, 1},  {20, "Specular", 29, 0x20000000, 1}, {21, "Glow", 30, 0x40000000, 0},
};

struct CContext
{
    const char* m_pcName;
    uint32_t m_uiAndMask;
    uint32_t m_uiOrMask;
};
// The and-mask clears a field and the or-mask sets it: 0xF9FFFFFF drops bits 25 and 26, then
// 0x2000000, 0x4000000 or 0x6000000 makes BlurMethod 1, 2 or 3. The other fields in the low 32
// bits keep their values.
const CContext kPostProcessContexts[] = {
    {"BlurBilinear", 0xF9FFFFFF, 0x2000000},
    {"BlurGaussianX", 0xF9FFFFFF, 0x4000000},
    {"BlurGaussianY", 0xF9FFFFFF, 0x6000000},
    {"PostFinal", 0xF7FFFFFF, 0x8000000},
    {"RemoveLowLuminance", 0xDFFFFFFF, 0x20000000},
    {"GlowAssembly", 0xEFFFFFFF, 0x10000000},
    {"Gutter", 0xBFFFFFFF, 0x40000000},
};

// 0x87FFFFFF clears bits 27 to 30 (Ambient, Diffuse, Specular, Glow) and 0x60000000 sets 29 and 30
// again, so this context leaves Specular and Glow on and the other two off.
const CContext kNDFGlowContext = {"Glow", 0x87FFFFFF, 0x60000000};

// The masks' high words are 0: a setup also clears bits 32 to 63.
CFXContextSetup MakeSetup(const CContext& kContext)
{
    return {GetRenderContextId(kContext.m_pcName), kContext.m_uiAndMask, kContext.m_uiOrMask};
}

const NiTexturingProperty::Map* ShaderMap(const NiD3DXEffectShader::CDrawArguments& kArguments, unsigned int uiIndex)
{
    return kArguments.m_pkTexturing ? kArguments.m_pkTexturing->GetShaderMap(uiIndex) : nullptr;
}
} // namespace

void MkMMaterial::DeclareFlags(CFXEffectDescriptor& kDescriptor)
{
    ThalkMaterial::DeclareFlags(kDescriptor);
    DeclareMaterialFlags(kDescriptor, kMkMFlags);
}

void MkMMaterial::ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments)
{
    ThalkMaterial::ComputeDrawFlags(kDescriptor, kArguments);
    kDescriptor.SetField("DummyFlag1", 1);
    kDescriptor.SetField("DummyFlag2", 0);
}

PostProcess::PostProcess()
{
    for (const CContext& kContext : kPostProcessContexts)
        AddContextSetup(MakeSetup(kContext));
}

void PostProcess::DeclareFlags(CFXEffectDescriptor& kDescriptor)
{
    ThalkMaterial::DeclareFlags(kDescriptor);
    DeclareMaterialFlags(kDescriptor, kPostProcessFlags);
}

void ShadowedMaterial::ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments)
{
    ThalkMaterial::ComputeDrawFlags(kDescriptor, kArguments);
    const NiTexturingProperty::Map* pkShadowMap = ShaderMap(kArguments, SHADOW_MAP);
    uint64_t& uiValue = kDescriptor.Value();
    // Cleared first so that a bit left from an earlier computation does not survive; a map without
    // a texture counts as no shadow map.
    uiValue &= ~SHADOWS_BIT;
    if (pkShadowMap != nullptr && pkShadowMap->GetTexture() != nullptr)
        uiValue |= SHADOWS_BIT;
}

void SHMaterial::DeclareFlags(CFXEffectDescriptor& kDescriptor)
{
    ShadowedMaterial::DeclareFlags(kDescriptor);
    DeclareMaterialFlags(kDescriptor, kSHFlags);
}

bool SHMaterial::SetupGeometry(NiGeometry* pkGeometry)
{
    if (!ShadowedMaterial::SetupGeometry(pkGeometry))
        return false;
    // One SH controller is enough: without this search, a repeated setup of the same geometry
    // would add another.
    for (NiTimeController* pkController = pkGeometry->GetControllers(); pkController != nullptr;
         pkController = pkController->GetNext())
        if (NiIsKindOf<NiDX9SHController>(pkController))
            return true;
    NiDX9SHController* pkSH = new NiDX9SHController;
    pkSH->SetTarget(pkGeometry);
    return true;
}

void GroundMaterial::DeclareFlags(CFXEffectDescriptor& kDescriptor)
{
    // SHMaterial's version is bypassed: it would declare index 16, Shadows, which this class's own
    // table already contains.
    ShadowedMaterial::DeclareFlags(kDescriptor);
    DeclareMaterialFlags(kDescriptor, kGroundFlags);
}

void GroundMaterial::ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments)
{
    ShadowedMaterial::ComputeDrawFlags(kDescriptor, kArguments);
    const NiTexturingProperty::Map* pkNormalMap = ShaderMap(kArguments, 0);
    // Without a normal map, set 0 is taken. Sets 0 and 1 fit the field; 2 would give 2 << 26 =
    // 0x8000000, which is bit 27.
    const uint32_t uiSet = pkNormalMap ? pkNormalMap->GetTextureIndex() : 0;
    // A set beyond the one-bit field would turn on the bits above it.
    if (!kDescriptor.SetField("NormalMapTexCoord", uiSet))
        std::fprintf(stderr, "Warning: shader '%s': normal map on texture set %u; set 1 is used\n", m_strName.c_str(),
                     uiSet);
}

NDFShader::NDFShader()
{
    AddContextSetup(MakeSetup(kNDFGlowContext));
}

bool NDFShader::Initialize(NiDX9Renderer* pkRenderer)
{
    if (m_bInitialized)
        return true;
    if (!SHMaterial::Initialize(pkRenderer))
        return false;
    // The toolkit owns the manager and this class borrows the pointer. With another kind of
    // toolkit, or when the file is not found, the texture stays null and initialisation still
    // succeeds.
    if (auto* pkToolkit = dynamic_cast<Gfx::ThalkShaderToolkit*>(GetShaderToolkit()))
    {
        m_pVolumeTextureManager = pkToolkit->GetVolumeTextureManager();
        m_spNDFTexture = m_pVolumeTextureManager->GetTexture(NDF_TEXTURE, true);
    }
    return true;
}

void NDFShader::DeclareFlags(CFXEffectDescriptor& kDescriptor)
{
    ShadowedMaterial::DeclareFlags(kDescriptor);
    DeclareMaterialFlags(kDescriptor, kNDFFlags);
}

void NDFShader::ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments)
{
    ShadowedMaterial::ComputeDrawFlags(kDescriptor, kArguments);
    kDescriptor.SetField("NDFMethod", 1);
}

bool NDFShader::SetupGeometry(NiGeometry* pkGeometry)
{
    const bool bResult = SHMaterial::SetupGeometry(pkGeometry);
    auto* pkTexturing =
        pkGeometry ? static_cast<NiTexturingProperty*>(pkGeometry->GetProperty(NiProperty::TEXTURING)) : nullptr;
    if (pkTexturing == nullptr)
        return bResult;
    // An existing map 3 keeps its filter and wrap settings and has its texture replaced; a missing
    // one is created empty so that there is a map to put the texture on.
    if (pkTexturing->GetShaderMap(NDF_MAP) == nullptr)
        pkTexturing->SetShaderMap(NDF_MAP,
                                  new NiTexturingProperty::ShaderMap(nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                     NiTexturingProperty::FILTER_TRILERP, NDF_MAP));
    pkTexturing->GetShaderMap(NDF_MAP)->SetTexture(m_spNDFTexture);
    return bResult;
}

unsigned int NDFShader::SetupRenderingPass(unsigned int uiPass)
{
    // The texture is restored before the base class sets up the pass. A failed restore is not
    // reported and the pass goes on.
    if (m_spNDFTexture != nullptr && m_pVolumeTextureManager != nullptr)
        m_pVolumeTextureManager->RestoreTexture(m_spNDFTexture);
    return SHMaterial::SetupRenderingPass(uiPass);
}
