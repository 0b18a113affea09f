/*
 * Turns named bit fields of 64-bit flag values into shader macros and keeps one compiled effect
 * for each pair of global and material values. GetRenderableEffect copies the renderer's global
 * flags into the library's descriptor, looks the pair up and, on a miss, builds the macros,
 * compiles and stores the outcome, failures included. Bind must have supplied renderer, technique
 * and library first. The cached records are owned through raw pointers that Clear deletes.
 */
#include "Platform/Gamebryo/FXEffectFramework.h"

#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"

#include <array>

namespace
{

// Each entry is the remainder for one byte, worked out a bit at a time from the low end. For 128,
// seven shifts bring the set bit down to 1 and the eighth leaves just the constant, so entry 128
// is 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> kTable{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t uiValue = i;
        for (int iBit = 0; iBit < 8; ++iBit)
            uiValue = (uiValue & 1) ? (uiValue >> 1) ^ 0xEDB88320u : uiValue >> 1;
        kTable[i] = uiValue;
    }
    return kTable;
}

} // namespace

uint32_t GetRenderContextId(const char* pcName)
{
    if (pcName == nullptr)
        return 0;
    static const std::array<uint32_t, 256> s_kTable = MakeCrcTable();
    // Usual CRC-32 routines start from all ones, so their results do not match these ids. The
    // final inversion remains, so an empty name gives 0xFFFFFFFF while a null one gives 0.
    uint32_t uiRegister = 0;
    for (const unsigned char* puc = reinterpret_cast<const unsigned char*>(pcName); *puc != 0; ++puc)
        uiRegister = (uiRegister >> 8) ^ s_kTable[(uiRegister ^ *puc) & 0xFF];
    return ~uiRegister;
}

uint64_t CFXFlag::GetValue() const
{
    // Shifting a 64-bit value by 64 or more is undefined in C++, so such a field reads as 0.
    if (m_puiOwnerValue == nullptr || m_uiShift >= 64)
        return 0;
    // With mask 0x30 and shift 4, an owner value of 0x2A gives 0x20 >> 4 = 2.
    return (*m_puiOwnerValue & m_uiMask) >> m_uiShift;
}

uint64_t CFXFlag::GetMaxValue() const
{
    return m_uiShift >= 64 ? 0 : m_uiMask >> m_uiShift;
}

void CFXEffectDescriptor::AddFlag(uint32_t uiIndex, const char* pcName, uint32_t uiShift, const uint64_t* puiMask)
{
    // One 64-bit value holds no more than 64 fields.
    if (pcName == nullptr || puiMask == nullptr || uiIndex >= MAX_FLAGS)
        return;
    // Indexes skipped by the growth stay null, which is why the loops over the table test each
    // entry.
    if (uiIndex >= m_kFlags.size())
        m_kFlags.resize(size_t(uiIndex) + 1);
    // The flag keeps a pointer to this descriptor's value, so later changes show through it at
    // once; it must not outlive the descriptor. The mask is copied.
    m_kFlags[uiIndex] = std::make_unique<CFXFlag>(pcName, &m_uiValue, uiShift, *puiMask);
}

const CFXFlag* CFXEffectDescriptor::GetFlag(unsigned int uiIndex) const
{
    return uiIndex < m_kFlags.size() ? m_kFlags[uiIndex].get() : nullptr;
}

// Linear search; if two entries share a name, the lower index wins.
const CFXFlag* CFXEffectDescriptor::FindFlag(const std::string& strName) const
{
    for (const auto& pkFlag : m_kFlags)
        if (pkFlag && pkFlag->GetName() == strName)
            return pkFlag.get();
    return nullptr;
}

bool CFXEffectDescriptor::SetField(const std::string& strName, uint64_t uiCount)
{
    const CFXFlag* pkFlag = FindFlag(strName);
    // False also stands for an unknown name or an unusable shift, and then nothing is written.
    if (pkFlag == nullptr || pkFlag->GetShift() >= 64)
        return false;
    const bool bFits = uiCount <= pkFlag->GetMaxValue();
    const uint64_t uiStored = bFits ? uiCount : pkFlag->GetMaxValue();
    // Clears the field and puts the new bits in, leaving the others alone. For mask 0x30 and shift
    // 4, a count of 5 is clamped to 3 and stored as 0x30, and false is returned.
    m_uiValue = (m_uiValue & ~pkFlag->GetMask()) | ((uiStored << pkFlag->GetShift()) & pkFlag->GetMask());
    return bFits;
}

D3DXEffect::CMacros BuildEffectMacros(const CFXEffectDescriptor& kMaterial, const CFXEffectDescriptor* pkGlobal)
{
    D3DXEffect::CMacros kMacros;
    auto add = [&](const CFXEffectDescriptor& kDescriptor)
    {
        for (unsigned int i = 0; i < kDescriptor.GetSize(); ++i)
            if (const CFXFlag* pkFlag = kDescriptor.GetFlag(i))
            {
                // The low 32 bits as a signed number, written in full.
                const int32_t iValue = static_cast<int32_t>(static_cast<uint32_t>(pkFlag->GetValue()));
                // A field holding 0xFFFFFFFF is written as "-1"; bits above the low 32 are lost.
                kMacros.emplace_back(pkFlag->GetName(), std::to_string(iValue));
            }
    };
    add(kMaterial);
    if (pkGlobal != nullptr)
        add(*pkGlobal);
    kMacros.emplace_back("CFXLIBRARY_COMPILE", "1");
    return kMacros;
}

CFXRenderableEffect::CFXRenderableEffect(std::unique_ptr<CD3DXEffect> pkEffect,
                                         std::unique_ptr<NiD3DXEffectTechnique> pkTechnique)
    : m_pkEffect(std::move(pkEffect)), m_pkTechnique(std::move(pkTechnique))
{
}

// The technique goes first: it reads the effect it came from.
CFXRenderableEffect::~CFXRenderableEffect()
{
    m_pkTechnique.reset();
}

CFXRenderableEffect* CFXEffectConfigurator::GetRenderableEffect(const CFXEffectDescriptor& kMaterial)
{
    if (m_pkTechnique == nullptr || m_pkRenderer == nullptr || m_pkLibrary == nullptr)
        return nullptr;
    const uint32_t uiGlobal = m_pkRenderer->GetGlobalMaterialFlags();
    // Done before the macros are built, so that they describe the same global value as the key.
    m_pkLibrary->GetGlobalFlags().SetValue(uiGlobal);
    const CFXRenderableEffectKey kKey{uiGlobal, kMaterial.GetValue()};
    // A record of a failed compile is found too, and its null effect is returned without another
    // attempt.
    if (CFXEffectCompiled* pkCompiled = m_kVariants.Find(kKey))
        return pkCompiled->m_pkEffect.get();

    auto pkRecord = std::make_unique<CFXEffectCompiled>();
    pkRecord->m_pkEffect = Compile(BuildEffectMacros(kMaterial, &m_pkLibrary->GetGlobalFlags()));
    pkRecord->m_bCompiled = pkRecord->m_pkEffect != nullptr;
    CFXRenderableEffect* pkEffect = pkRecord->m_pkEffect.get();
    // The array stores only the pointer, so ownership passes to this class until Clear.
    m_kVariants.Insert(kKey, pkRecord.release());
    return pkEffect;
}

std::unique_ptr<CFXRenderableEffect> CFXEffectConfigurator::Compile(const D3DXEffect::CMacros& kMacros)
{
    // Counted before the checks, so an attempt without a file or device counts as well.
    ++m_uiCompiles;
    m_kLastMacros = kMacros;
    NiD3DXEffectFile* pkFile = m_pkTechnique->GetFile();
    if (pkFile == nullptr || m_pkRenderer->GetDevice() == nullptr)
        return nullptr;
    // A failed variant falls back to the file's effect; its text is not kept.
    D3DXEffect::CError kError;
    std::unique_ptr<CD3DXEffect> pkEffect = CD3DXEffect::CreateFromFile(pkFile->GetPath(), kMacros, kError);
    // The variant must contain a technique at the bound technique's index, since that index
    // selects it below.
    if (!pkEffect || m_pkTechnique->GetIndex() >= pkEffect->GetTechniqueCount() ||
        !pkEffect->CompilePrograms(m_pkRenderer->GetProgramDevice(), kError))
        return nullptr;
    // The technique gets a raw pointer to the effect. Moving the unique_ptr afterwards does not
    // move the effect itself, so the pointer stays good.
    auto pkTechnique = std::make_unique<NiD3DXEffectTechnique>(pkFile, pkEffect.get(), m_pkTechnique->GetIndex());
    pkEffect->SetTechnique(pkTechnique->GetD3DXTechnique());
    return std::make_unique<CFXRenderableEffect>(std::move(pkEffect), std::move(pkTechnique));
}

void CFXEffectConfigurator::Clear()
{
    // RemoveAll drops only the pairs, so the records are deleted first. Effects handed out earlier
    // by GetRenderableEffect dangle after this.
    for (unsigned int i = 0; i < m_kVariants.GetCount(); ++i)
        delete m_kVariants.GetAt(i).second;
    m_kVariants.RemoveAll();
}

void CFXEffectConfigurator::OnLostDevice()
{
    for (unsigned int i = 0; i < m_kVariants.GetCount(); ++i)
        if (CFXRenderableEffect* pkEffect = m_kVariants.GetAt(i).second->m_pkEffect.get())
            pkEffect->GetEffect()->OnLostDevice();
}

void CFXEffectConfigurator::OnResetDevice()
{
    for (unsigned int i = 0; i < m_kVariants.GetCount(); ++i)
        if (CFXRenderableEffect* pkEffect = m_kVariants.GetAt(i).second->m_pkEffect.get())
            pkEffect->GetEffect()->OnResetDevice();
}
