#pragma once

#include "Platform/D3DX/D3DXEffect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The material-flag framework the effect shaders carry: named bit fields of
// one 64-bit value that each effect variant is compiled with as macros, and
// the cache of compiled variants per shader.

class NiDX9Renderer;
class NiD3DXEffectTechnique;
class NiD3DXEffectShaderLibrary;

// The id of a render context name: a CRC-32 (reflected 0x04C11DB7 table)
// whose register starts at 0; 0 for a null name.
uint32_t GetRenderContextId(const char* pcName);

// One named bit field of the value of the descriptor that holds it.
class CFXFlag
{
public:
    CFXFlag(std::string strName, const uint64_t* puiOwnerValue, uint32_t uiShift, uint64_t uiMask)
        : m_strName(std::move(strName)), m_puiOwnerValue(puiOwnerValue), m_uiShift(uiShift), m_uiMask(uiMask)
    {
    }
    virtual ~CFXFlag() = default;

    const std::string& GetName() const { return m_strName; }
    uint32_t GetShift() const { return m_uiShift; }
    uint64_t GetMask() const { return m_uiMask; }
    // The field shifted down; its low 32 bits are what effects see.
    uint64_t GetValue() const;
    // The largest value the field holds.
    uint64_t GetMaxValue() const;

private:
    std::string m_strName;
    const uint64_t* m_puiOwnerValue;
    uint32_t m_uiShift;
    uint64_t m_uiMask;
};

// A table of flags over one value; the descriptor owns its flags.
class CFXEffectDescriptor
{
public:
    CFXEffectDescriptor() = default;
    virtual ~CFXEffectDescriptor() = default;
    CFXEffectDescriptor(const CFXEffectDescriptor&) = delete;
    CFXEffectDescriptor& operator=(const CFXEffectDescriptor&) = delete;

    static constexpr uint32_t MAX_FLAGS = 64;
    // Replaces an entry already at the index; an index from MAX_FLAGS on
    // is refused.
    void AddFlag(uint32_t uiIndex, const char* pcName, uint32_t uiShift, const uint64_t* puiMask);
    void DeleteFlags() { m_kFlags.clear(); }
    unsigned int GetSize() const { return static_cast<unsigned int>(m_kFlags.size()); }
    // Null for an empty entry or one beyond the table.
    const CFXFlag* GetFlag(unsigned int uiIndex) const;
    const CFXFlag* FindFlag(const std::string& strName) const;

    uint64_t GetValue() const { return m_uiValue; }
    void SetValue(uint64_t uiValue) { m_uiValue = uiValue; }
    uint64_t& Value() { return m_uiValue; }

    // Writes a count into the named field. A count the field cannot hold
    // would reach the bits of the next field: it is clamped to the field's
    // largest value and false is returned so the caller can warn.
    bool SetField(const std::string& strName, uint64_t uiCount);

private:
    std::vector<std::unique_ptr<CFXFlag>> m_kFlags;
    uint64_t m_uiValue = 0;
};

// A sorted array of {key, value pointer}; the values belong to its owner.
template <class TKey, class TValue> class CFXSortedArray
{
public:
    virtual ~CFXSortedArray() = default;

    // Binary search.
    TValue* Find(const TKey& kKey) const
    {
        size_t uiLow = 0;
        size_t uiHigh = m_kEntries.size();
        while (uiLow < uiHigh)
        {
            size_t uiMiddle = (uiLow + uiHigh) / 2;
            if (kKey < m_kEntries[uiMiddle].first)
                uiHigh = uiMiddle;
            else if (m_kEntries[uiMiddle].first < kKey)
                uiLow = uiMiddle + 1;
            else
                return m_kEntries[uiMiddle].second;
        }
        return nullptr;
    }
    // Equal keys already present stay in front of the new one.
    void Insert(const TKey& kKey, TValue* pkValue)
    {
        size_t uiAt = 0;
        while (uiAt < m_kEntries.size() && !(kKey < m_kEntries[uiAt].first))
            ++uiAt;
        m_kEntries.insert(m_kEntries.begin() + static_cast<std::ptrdiff_t>(uiAt), {kKey, pkValue});
    }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_kEntries.size()); }
    const std::pair<TKey, TValue*>& GetAt(unsigned int uiIndex) const { return m_kEntries[uiIndex]; }
    void RemoveAll() { m_kEntries.clear(); }

private:
    std::vector<std::pair<TKey, TValue*>> m_kEntries;
};

// Under its render context a material's flags become
// (flags AND and-mask) OR or-mask.
struct CFXContextSetup
{
    uint32_t m_uiContextId = 0;
    uint64_t m_uiAndMask = ~uint64_t(0);
    uint64_t m_uiOrMask = 0;
};

// The macros a variant compiles with: every flag of the material, then every
// global flag, each defined as its decimal value, then "CFXLIBRARY_COMPILE".
D3DXEffect::CMacros BuildEffectMacros(const CFXEffectDescriptor& kMaterial, const CFXEffectDescriptor* pkGlobal);

// One compiled variant: its effect and the technique made from it.
class CFXRenderableEffect
{
public:
    CFXRenderableEffect(std::unique_ptr<CD3DXEffect> pkEffect, std::unique_ptr<NiD3DXEffectTechnique> pkTechnique);
    virtual ~CFXRenderableEffect();
    CD3DXEffect* GetEffect() const { return m_pkEffect.get(); }
    NiD3DXEffectTechnique* GetTechnique() const { return m_pkTechnique.get(); }

private:
    std::unique_ptr<CD3DXEffect> m_pkEffect;
    std::unique_ptr<NiD3DXEffectTechnique> m_pkTechnique;
};

// The variants of one shader, compiled on first use of each flag pair.
class CFXEffectConfigurator
{
public:
    struct CFXRenderableEffectKey
    {
        uint64_t m_uiGlobal = 0;
        uint64_t m_uiMaterial = 0;
        bool operator<(const CFXRenderableEffectKey& k) const
        {
            return m_uiGlobal != k.m_uiGlobal ? m_uiGlobal < k.m_uiGlobal : m_uiMaterial < k.m_uiMaterial;
        }
        bool operator==(const CFXRenderableEffectKey& k) const
        {
            return m_uiGlobal == k.m_uiGlobal && m_uiMaterial == k.m_uiMaterial;
        }
    };
    struct CFXEffectCompiled
    {
        std::unique_ptr<CFXRenderableEffect> m_pkEffect;
        bool m_bCompiled = false;
    };

    CFXEffectConfigurator() = default;
    virtual ~CFXEffectConfigurator() { Clear(); }
    CFXEffectConfigurator(const CFXEffectConfigurator&) = delete;
    CFXEffectConfigurator& operator=(const CFXEffectConfigurator&) = delete;

    void Bind(NiDX9Renderer* pkRenderer, NiD3DXEffectTechnique* pkTechnique, NiD3DXEffectShaderLibrary* pkLibrary)
    {
        m_pkRenderer = pkRenderer;
        m_pkTechnique = pkTechnique;
        m_pkLibrary = pkLibrary;
    }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    // The variant for the renderer's global flags and the material's flags;
    // null when unbound or when that variant failed to compile (a failure
    // is kept and not compiled again until Clear).
    CFXRenderableEffect* GetRenderableEffect(const CFXEffectDescriptor& kMaterial);
    void Clear();
    void OnLostDevice();
    void OnResetDevice();

    unsigned int GetVariantCount() const { return m_kVariants.GetCount(); }
    // How many compiles were run, successful or not.
    unsigned int GetCompileCount() const { return m_uiCompiles; }
    // The macros of the last compile, for the log.
    const D3DXEffect::CMacros& GetLastMacros() const { return m_kLastMacros; }

private:
    std::unique_ptr<CFXRenderableEffect> Compile(const D3DXEffect::CMacros& kMacros);

    CFXSortedArray<CFXRenderableEffectKey, CFXEffectCompiled> m_kVariants;
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiD3DXEffectTechnique* m_pkTechnique = nullptr;
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    unsigned int m_uiCompiles = 0;
    D3DXEffect::CMacros m_kLastMacros;
};

// What the shader library hands to every material it creates by class name.
class CFXShaderToolkit
{
public:
    virtual ~CFXShaderToolkit() = default;
};
