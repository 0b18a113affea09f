/*
 * Draws geometry with an effect file's technique, choosing a variant of it from a 64-bit word of
 * flags that describes the geometry and its textures. Initialize must succeed first: it binds the
 * configurator and declares the flags. SetupGeometry then tests whether a geometry can supply the
 * vertex inputs the shader reads, and SetupTransformations runs for each draw, computing flags,
 * choosing the variant and filling its parameters. Both share m_kFlags and the current technique
 * and effect, which ChooseVariant sets and the declaration code reads.
 */
#include "Platform/Gamebryo/NiD3DXEffectShader.h"

#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

NiImplementRTTI(NiShader, NiObject);
NiImplementRTTI(NiD3DShader, NiShader);
NiImplementRTTI(NiDX9ShaderDeclaration, NiObject);
NiImplementRTTI(NiD3DXEffectShader, NiD3DShader);

namespace
{

// One named field of the flag word. The mask is already in place, not relative to the shift:
// NbBonesPerVertex has shift 6 and mask 0x1C0, which is 7 << 6, so it holds 0 to 7.
struct CBaseFlag
{
    const char* m_pcName;
    uint32_t m_uiShift;
    uint64_t m_uiMask;
};

// DeclareFlags uses an entry's position here as its flag index, and the fields must not overlap.
const CBaseFlag kBaseFlags[NiD3DXEffectShader::BASE_FLAG_COUNT] = {
    {"NbBones", 0, 0x3F},
    {"NbBonesPerVertex", 6, 0x1C0},
    {"NbUVSets", 9, 0xE00},
    {"IsOutlined", 12, 0x1000},
    {"HasVertexColor", 13, 0x2000},
    {"HasModulateColor", 14, 0x4000},
    {"HasBaseMap", 15, 0x8000},
    {"HasGlowMap", 16, 0x10000},
    {"HasGlossMap", 17, 0x20000},
    {"HasShaderMap0", 18, 0x40000},
    {"HasShaderMap1", 19, 0x80000},
    {"HasShaderMap2", 20, 0x100000},
    {"HasShaderMap3", 21, 0x200000},
    {"HasShaderMap4", 22, 0x400000},
    {"HasShaderMap5", 23, 0x800000},
    {"HasBaseMapTransform", 24, 0x1000000},
};

// The usages a declaration entry can carry; others are skipped.
const char* const kUsages[] = {"POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "TEXCOORD",
                               "TANGENT",  "BINORMAL",    "COLOR",        "PSIZE"};

// "TEXCOORD1" is usage "TEXCOORD", index 1; false for an unknown usage.
bool SplitSemantic(const std::string& strSemantic, std::string& strUsage, unsigned int& uiIndex)
{
    // Digits are counted off from the end, so "TEXCOORD12" splits into "TEXCOORD" and 12, and
    // "NORMAL" without digits gets index 0.
    size_t uiDigits = strSemantic.size();
    while (uiDigits > 0 && std::isdigit(static_cast<unsigned char>(strSemantic[uiDigits - 1])))
        --uiDigits;
    // More than two digits are refused, which also keeps the number well within what stoul can
    // convert.
    if (strSemantic.size() - uiDigits > 2)
        return false;
    strUsage = strSemantic.substr(0, uiDigits);
    // Usages are compared in upper case, so "texcoord1" is accepted as well.
    std::transform(strUsage.begin(), strUsage.end(), strUsage.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    uiIndex = uiDigits < strSemantic.size() ? static_cast<unsigned int>(std::stoul(strSemantic.substr(uiDigits))) : 0;
    return std::any_of(std::begin(kUsages), std::end(kUsages), [&](const char* pc) { return strUsage == pc; });
}

// A map can be present without a texture; for the flags that counts as having no map.
bool MapHasTexture(const NiTexturingProperty::Map* pkMap)
{
    return pkMap != nullptr && pkMap->GetTexture() != nullptr;
}

} // namespace

bool NiShader::Initialize(NiDX9Renderer* pkRenderer)
{
    m_pkRenderer = pkRenderer;
    m_bInitialized = pkRenderer != nullptr;
    return m_bInitialized;
}

bool NiShader::SetupGeometry(NiGeometry* pkGeometry)
{
    return pkGeometry != nullptr;
}

void NiDX9ShaderDeclaration::AddEntry(const std::string& strUsage, unsigned int uiUsageIndex)
{
    // The size before the push becomes the entry's number, so entries count from 0 in the order
    // they are added.
    m_kEntries.push_back({strUsage, uiUsageIndex, static_cast<unsigned int>(m_kEntries.size())});
}

NiD3DXEffectShader::NiD3DXEffectShader() = default;

NiD3DXEffectShader::~NiD3DXEffectShader()
{
    // Any link of this chain may be null, so each is tested before the shader is taken out of its
    // library.
    if (m_pkFileTechnique != nullptr && m_pkFileTechnique->GetFile() != nullptr &&
        m_pkFileTechnique->GetFile()->GetLibrary() != nullptr)
        m_pkFileTechnique->GetFile()->GetLibrary()->RemoveShader(this);
    DestroyRendererData();
    // The map holds plain pointers to records owned by m_kContextSetupRecords, so it is emptied
    // while they still exist.
    m_kContextSetups.RemoveAll();
    m_kFlags.DeleteFlags();
}

bool NiD3DXEffectShader::Initialize(NiDX9Renderer* pkRenderer)
{
    // Repeated calls do nothing until DestroyRendererData clears the flag.
    if (m_bInitialized)
        return true;
    if (pkRenderer == nullptr || m_strName.empty() || m_pkFileTechnique == nullptr)
        return false;
    NiD3DXEffectFile* pkFile = m_pkFileTechnique->GetFile();
    if (pkFile == nullptr || !pkFile->PrepareOnDevice(pkRenderer))
        return false;
    m_pkRenderer = pkRenderer;
    m_pkCurrentTechnique = m_pkFileTechnique;
    m_pkCurrentEffect = m_pkFileTechnique->GetEffect();
    m_pkDeclarationEffect = m_pkCurrentEffect;
    // A failure here leaves m_bInitialized false, so SetupTransformations refuses to draw and a
    // later call starts again.
    if (m_pkCurrentEffect == nullptr || m_pkFileTechnique->GetD3DXTechnique() == nullptr)
        return false;
    m_kConfigurator.Bind(pkRenderer, m_pkFileTechnique, pkFile->GetLibrary());
    // DestroyRendererData keeps the flags, so they are dropped before being declared again on a
    // second initialization.
    m_kFlags.DeleteFlags();
    DeclareFlags(m_kFlags);
    m_bInitialized = true;
    return true;
}

void NiD3DXEffectShader::DeclareFlags(CFXEffectDescriptor& kDescriptor)
{
    for (uint32_t i = 0; i < BASE_FLAG_COUNT; ++i)
        kDescriptor.AddFlag(i, kBaseFlags[i].m_pcName, kBaseFlags[i].m_uiShift, &kBaseFlags[i].m_uiMask);
}

void NiD3DXEffectShader::SetCountFlag(CFXEffectDescriptor& kDescriptor, const char* pcName, uint64_t uiCount)
{
    if (kDescriptor.FindFlag(pcName) == nullptr)
    {
        // A descriptor without the base flags: nothing of the field exists.
        return;
    }
    // A count can exceed its field, such as 70 bones in the six bits of NbBones, which end at 63.
    // That is reported but does not stop the draw.
    if (!kDescriptor.SetField(pcName, uiCount))
        std::fprintf(stderr, "Warning: shader '%s': %s %llu does not fit its flag; clamped\n", m_strName.c_str(),
                     pcName, static_cast<unsigned long long>(uiCount));
}

void NiD3DXEffectShader::ComputeGeometryFlags(CFXEffectDescriptor& kDescriptor, NiGeometry* pkGeometry)
{
    NiSkinInstance* pkSkin = pkGeometry ? pkGeometry->GetSkinInstance() : nullptr;
    NiSkinPartition* pkPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    uint64_t uiBonesPerVertex = 0;
    // The first partition stands for the whole skin; without partitions the count is 0.
    if (pkPartition != nullptr && !pkPartition->GetPartitions().empty())
        uiBonesPerVertex = pkPartition->GetPartitions().front().m_usBonesPerVertex;
    SetCountFlag(kDescriptor, "NbBonesPerVertex", uiBonesPerVertex);
    // A skinned geometry reports at least 4 bones: 2 become 4, 30 stay 30, and only a geometry
    // without a skin gives 0.
    SetCountFlag(kDescriptor, "NbBones", pkSkin ? std::max<uint64_t>(pkSkin->GetBoneCount(), 4) : 0);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    SetCountFlag(kDescriptor, "NbUVSets", pkData ? pkData->GetTextureSets() : 0);
    uint64_t& uiValue = kDescriptor.Value();
    // The descriptor is reused from one geometry to the next, so the bit is cleared before it may
    // be set.
    uiValue &= ~uint64_t(FLAG_HASVERTEXCOLOR);
    if (pkData != nullptr && !pkData->GetColors().empty())
        uiValue |= FLAG_HASVERTEXCOLOR;
}

void NiD3DXEffectShader::ComputeDrawFlags(CFXEffectDescriptor& kDescriptor, const CDrawArguments& kArguments)
{
    ComputeGeometryFlags(kDescriptor, kArguments.m_pkGeometry);
    uint64_t& uiValue = kDescriptor.Value();
    // The term 0xF << 18 covers the four bits of HasShaderMap0 to HasShaderMap3, the shader maps
    // computed below.
    const uint64_t uiDrawBits = FLAG_ISOUTLINED | FLAG_HASMODULATECOLOR | FLAG_HASBASEMAP | FLAG_HASGLOWMAP |
                                FLAG_HASGLOSSMAP | (uint64_t(0xF) << 18) | FLAG_HASBASEMAPTRANSFORM;
    // Clearing comes before the early return, so a draw without a texturing property keeps no
    // texture bits from the one before.
    uiValue &= ~uiDrawBits;
    if (kArguments.m_pkGeometry != nullptr)
    {
        // The mere presence of the extra data sets the flag; its value reaches the effect later,
        // in SetParameters.
        if (kArguments.m_pkGeometry->GetExtraData("g_vOutlineColor") != nullptr)
            uiValue |= FLAG_ISOUTLINED;
        if (kArguments.m_pkGeometry->GetExtraData("g_vModulateColor") != nullptr)
            uiValue |= FLAG_HASMODULATECOLOR;
    }
    const NiTexturingProperty* pkTexturing = kArguments.m_pkTexturing;
    if (pkTexturing == nullptr)
        return;
    if (MapHasTexture(pkTexturing->GetBaseMap()))
        uiValue |= FLAG_HASBASEMAP;
    if (MapHasTexture(pkTexturing->GetGlowMap()))
        uiValue |= FLAG_HASGLOWMAP;
    if (MapHasTexture(pkTexturing->GetGlossMap()))
        uiValue |= FLAG_HASGLOSSMAP;
    // The shader map bits are adjacent, so shifting the first by the index finds the others: index
    // 2 gives 0x40000 << 2 = 0x100000, the mask of HasShaderMap2.
    for (unsigned int i = 0; i < 4; ++i)
        if (MapHasTexture(pkTexturing->GetShaderMap(i)))
            uiValue |= uint64_t(FLAG_HASSHADERMAP0) << i;
    if (pkTexturing->GetBaseMap() != nullptr && pkTexturing->GetBaseMap()->m_bHasTransform)
        uiValue |= FLAG_HASBASEMAPTRANSFORM;
}

void NiD3DXEffectShader::AddContextSetup(const CFXContextSetup& kSetup)
{
    // Each record has its own allocation, so the pointer stored in the map stays valid when the
    // vector grows.
    m_kContextSetupRecords.push_back(std::make_unique<CFXContextSetup>(kSetup));
    m_kContextSetups.Insert(kSetup.m_uiContextId, m_kContextSetupRecords.back().get());
}

void NiD3DXEffectShader::ApplyContextSetup(uint32_t uiLow, uint32_t uiHigh)
{
    if (m_pkRenderer == nullptr)
        return;
    const CFXContextSetup* pkSetup = m_kContextSetups.Find(m_pkRenderer->GetRenderContextId());
    if (pkSetup == nullptr)
        return;
    const uint64_t uiValue = (uint64_t(uiHigh) << 32) | uiLow;
    // The OR comes last, so a bit cleared by the first mask can still be set by the second. A
    // value of 0x5 with an AND mask that drops bit 0 and an OR mask of 0x8000 gives 0x8004.
    m_kFlags.SetValue((uiValue & pkSetup->m_uiAndMask) | pkSetup->m_uiOrMask);
}

// Makes the variant matching m_kFlags current, or the file's own technique when the configurator
// has none. The flags must be complete before the call, and the declaration and Begin must come
// after it.
void NiD3DXEffectShader::ChooseVariant()
{
    if (CFXRenderableEffect* pkVariant = m_kConfigurator.GetRenderableEffect(m_kFlags))
    {
        m_pkCurrentTechnique = pkVariant->GetTechnique();
        m_pkCurrentEffect = pkVariant->GetEffect();
    }
    else
    {
        m_pkCurrentTechnique = m_pkFileTechnique;
        m_pkCurrentEffect = m_pkFileTechnique ? m_pkFileTechnique->GetEffect() : nullptr;
    }
    if (m_pkCurrentEffect != nullptr && m_pkCurrentTechnique != nullptr)
        m_pkCurrentEffect->SetTechnique(m_pkCurrentTechnique->GetD3DXTechnique());
    // CreateShaderDeclaration looks up vertex shaders in this effect's source, so it has to match
    // the technique just chosen.
    m_pkDeclarationEffect = m_pkCurrentEffect;
}

bool NiD3DXEffectShader::SetupGeometry(NiGeometry* pkGeometry)
{
    if (pkGeometry == nullptr)
        return false;
    // These flags stay in m_kFlags after the call, unlike those of a single draw, which
    // SetupTransformations takes back.
    ComputeGeometryFlags(m_kFlags, pkGeometry);
    // The compatibility test may build a declaration from the current technique, so the variant is
    // chosen first.
    ChooseVariant();
    if (IsGeometryCompatible(pkGeometry))
    {
        // With a time parameter, the geometry and all its ancestors up to the root are marked for
        // selective update.
        if (m_pkFileTechnique != nullptr && m_pkFileTechnique->UsesTimeParameter())
            for (NiAVObject* pkObject = pkGeometry; pkObject != nullptr; pkObject = pkObject->GetParent())
                pkObject->SetSelectiveUpdate(true);
        return true;
    }

    // Geometry the shader cannot draw shows flat red.
    auto* pkMaterial = static_cast<NiMaterialProperty*>(pkGeometry->GetProperty(NiProperty::MATERIAL));
    // A missing property is created and attached, but an existing one is changed in place, so
    // whatever else shares it changes too.
    if (pkMaterial == nullptr)
    {
        pkMaterial = new NiMaterialProperty;
        pkGeometry->AttachProperty(pkMaterial);
    }
    pkMaterial->m_kEmissive = NiColor(1.0f, 0.0f, 0.0f);
    auto* pkVertexColor = static_cast<NiVertexColorProperty*>(pkGeometry->GetProperty(NiProperty::VERTEX_COLOR));
    if (pkVertexColor == nullptr)
    {
        pkVertexColor = new NiVertexColorProperty;
        pkGeometry->AttachProperty(pkVertexColor);
    }
    // Vertex colors and the other lighting terms are switched off so that they do not mix with the
    // emissive red.
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    return false;
}

bool NiD3DXEffectShader::SetupTransformations(const CDrawArguments& kArguments, unsigned int& uiPasses)
{
    uiPasses = 0;
    if (!m_bInitialized || kArguments.m_pkGeometry == nullptr)
        return false;
    // A context override and the draw's flags last for this draw only.
    const uint64_t uiKept = m_kFlags.GetValue();
    // The override goes in before the draw's flags, so for any bit that ComputeDrawFlags works
    // out, the draw has the last word.
    ApplyContextSetup(static_cast<uint32_t>(uiKept), static_cast<uint32_t>(uiKept >> 32));
    ComputeDrawFlags(m_kFlags, kArguments);
    m_uiLastDrawFlags = m_kFlags.GetValue();
    ChooseVariant();
    // The variant is already chosen, so the kept flags can return now, ahead of the early exit
    // below. m_uiLastDrawFlags still tells what the draw used.
    m_kFlags.SetValue(uiKept);

    m_spShaderDeclaration = GetShaderDeclaration(kArguments.m_pkGeometry);
    if (m_pkCurrentEffect == nullptr || !m_pkCurrentEffect->Begin(uiPasses))
        return false;
    SetParameters(kArguments);
    // The caller draws the passes; the effect is ended here so the next
    // draw can begin it again.
    m_pkCurrentEffect->End();
    return true;
}

// Fills the parameters of the current technique by name. One found in neither source is not set
// here and keeps the value it has.
void NiD3DXEffectShader::SetParameters(const CDrawArguments& kArguments)
{
    if (m_pkCurrentTechnique == nullptr)
        return;
    for (const D3DXEffect::CParameter* pkParameter : m_pkCurrentTechnique->GetParameters())
    {
        const unsigned int uiCount = D3DXEffect::ValueCount(pkParameter->m_eType);
        if (uiCount == 0)
            continue;
        // An attribute of the geometry first, then the frame's global value.
        NiExtraData* pkExtra = kArguments.m_pkGeometry->GetExtraData(pkParameter->m_strName);
        if (auto* pkColor = NiDynamicCast<NiColorExtraData>(pkExtra))
        {
            const NiColorA& k = pkColor->GetValue();
            const float af[4] = {k.r, k.g, k.b, k.a};
            // A parameter of three floats takes r, g and b; a larger one gets only its first four
            // values from the color.
            m_pkCurrentEffect->SetFloats(pkParameter, af, std::min(uiCount, 4u));
            continue;
        }
        if (auto* pkFloats = NiDynamicCast<NiFloatsExtraData>(pkExtra))
        {
            // The shorter side sets the length, so two floats given to a parameter of four set its
            // first two and nothing is read past the array.
            m_pkCurrentEffect->SetFloats(pkParameter, pkFloats->GetArray().data(),
                                         std::min(uiCount, pkFloats->GetCount()));
            continue;
        }
        std::vector<uint8_t> kBytes = NiShaderConstants::GetGlobalShaderConstant(pkParameter->m_strName);
        // Only whole floats count: 14 bytes supply 3, and an unknown or empty constant supplies
        // none.
        const size_t uiFloats = std::min<size_t>(uiCount, kBytes.size() / sizeof(float));
        if (uiFloats == 0)
            continue;
        std::vector<float> kValues(uiFloats);
        std::memcpy(kValues.data(), kBytes.data(), uiFloats * sizeof(float));
        m_pkCurrentEffect->SetFloats(pkParameter, kValues.data(), static_cast<unsigned int>(uiFloats));
    }
}

unsigned int NiD3DXEffectShader::SetupRenderingPass(unsigned int)
{
    return 0;
}

// Undoes Initialize but keeps the file technique and the flags, so the shader can be initialized
// again. The current technique and effect may be a variant from the configurator, so they are
// dropped together with it.
void NiD3DXEffectShader::DestroyRendererData()
{
    m_kConfigurator.Clear();
    m_spShaderDeclaration = nullptr;
    m_pkCurrentTechnique = nullptr;
    m_pkCurrentEffect = nullptr;
    m_pkDeclarationEffect = nullptr;
    m_bInitialized = false;
}

void NiD3DXEffectShader::HandleLostDevice()
{
    // Without a file or a renderer, only the configurator is told.
    if (m_pkFileTechnique != nullptr && m_pkFileTechnique->GetFile() != nullptr && m_pkRenderer != nullptr)
        m_pkFileTechnique->GetFile()->HandleLostDevice(m_pkRenderer->GetResetCounter());
    m_kConfigurator.OnLostDevice();
}

void NiD3DXEffectShader::HandleResetDevice()
{
    if (m_pkFileTechnique != nullptr && m_pkFileTechnique->GetFile() != nullptr && m_pkRenderer != nullptr)
        m_pkFileTechnique->GetFile()->HandleResetDevice(m_pkRenderer->GetResetCounter());
    m_kConfigurator.OnResetDevice();
}

// Gathers the vertex inputs of all passes into one declaration, in the order first met. If one
// pass reads POSITION and TEXCOORD0 and the next POSITION0 and NORMAL, the result has three
// entries, because a missing index equals 0. The geometry plays no part.
NiDX9ShaderDeclaration* NiD3DXEffectShader::CreateShaderDeclaration(NiGeometry*)
{
    if (m_pkDeclarationEffect == nullptr || m_pkCurrentTechnique == nullptr ||
        m_pkCurrentTechnique->GetD3DXTechnique() == nullptr)
        return nullptr;
    const D3DXEffect::CSource& kSource = m_pkDeclarationEffect->GetSource();
    std::vector<std::pair<std::string, unsigned int>> kSemantics;
    for (const D3DXEffect::CPass& kPass : m_pkCurrentTechnique->GetD3DXTechnique()->m_kPasses)
    {
        const D3DXEffect::CShader* pkShader = kSource.FindShader(kPass.m_strVertexShader);
        if (pkShader == nullptr)
            continue;
        for (const D3DXEffect::CVertexInput& kInput : pkShader->m_kInputs)
        {
            std::pair<std::string, unsigned int> kSemantic;
            if (!SplitSemantic(kInput.m_strSemantic, kSemantic.first, kSemantic.second))
                continue;
            if (std::find(kSemantics.begin(), kSemantics.end(), kSemantic) == kSemantics.end())
                kSemantics.push_back(kSemantic);
        }
    }
    // Without any known input there is no declaration, and IsGeometryCompatible then answers
    // false.
    if (kSemantics.empty())
        return nullptr;
    auto* pkDeclaration = new NiDX9ShaderDeclaration;
    for (const auto& kSemantic : kSemantics)
        pkDeclaration->AddEntry(kSemantic.first, kSemantic.second);
    return pkDeclaration;
}

NiDX9ShaderDeclaration* NiD3DXEffectShader::GetShaderDeclaration(NiGeometry* pkGeometry)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (pkData == nullptr)
        return nullptr;
    // The declaration is kept on the geometry data, so geometries sharing that data also share it
    // and it is not built for each draw.
    if (auto* pkDeclaration = NiDynamicCast<NiDX9ShaderDeclaration>(pkData->GetShaderDeclaration()))
        return pkDeclaration;
    NiDX9ShaderDeclaration* pkDeclaration = CreateShaderDeclaration(pkGeometry);
    pkData->SetShaderDeclaration(pkDeclaration);
    return pkDeclaration;
}

bool NiD3DXEffectShader::IsGeometryCompatible(NiGeometry* pkGeometry)
{
    NiDX9ShaderDeclaration* pkDeclaration = GetShaderDeclaration(pkGeometry);
    // This also covers a null geometry or one without model data, for which no declaration is
    // returned, so both can be used below.
    if (pkDeclaration == nullptr)
        return false;
    const NiGeometryData* pkData = pkGeometry->GetModelData();
    const NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    // A skin alone is not enough: blend weights and indices count as supplied only when there is
    // at least one partition.
    const bool bSkinned = pkSkin != nullptr && pkSkin->GetSkinPartition() != nullptr &&
                          !pkSkin->GetSkinPartition()->GetPartitions().empty();
    const bool bNormals = !pkData->GetNormals().empty();
    for (const NiDX9ShaderDeclaration::CEntry& kEntry : pkDeclaration->GetEntries())
    {
        const std::string& strUsage = kEntry.m_strUsage;
        const unsigned int uiIndex = kEntry.m_uiUsageIndex;
        bool bSupplied = false;
        // With two texture sets, TEXCOORD0 and TEXCOORD1 are supplied and TEXCOORD2 is not. The
        // other usages exist only at index 0, so COLOR1 fails.
        if (strUsage == "TEXCOORD")
            bSupplied = uiIndex < pkData->GetTextureSets();
        else if (uiIndex == 0)
        {
            if (strUsage == "POSITION")
                bSupplied = true;
            else if (strUsage == "BLENDWEIGHT" || strUsage == "BLENDINDICES")
                bSupplied = bSkinned;
            else if (strUsage == "NORMAL")
                bSupplied = bNormals;
            else if (strUsage == "COLOR")
                bSupplied = !pkData->GetColors().empty();
            else if (strUsage == "BINORMAL" || strUsage == "TANGENT")
                bSupplied = bNormals && pkData->HasTangents();
        }
        // One missing input rejects the geometry. PSIZE has no case above, so a shader that reads
        // it is refused too.
        if (!bSupplied)
            return false;
    }
    return true;
}
