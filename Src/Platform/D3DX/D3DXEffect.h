#pragma once

#include "Platform/D3DX/EffectSource.h"

#include <memory>
#include <string>
#include <vector>

// A compiled effect: one file of the effect dialect with its techniques,
// parameters and the values set on them. Parameters and techniques are named
// by pointers into the effect (null for none), which stay valid as long as
// the effect does.
class CD3DXEffect
{
public:
    using CParameter = D3DXEffect::CParameter;
    using CTechnique = D3DXEffect::CTechnique;
    using CAnnotation = D3DXEffect::CAnnotation;

    // Reads, preprocesses with the macros and checks the file; null with
    // the file and line of the fault in kError. Needs no device.
    static std::unique_ptr<CD3DXEffect> CreateFromFile(const std::string& strPath, const D3DXEffect::CMacros& kMacros,
                                                       D3DXEffect::CError& kError);
    static std::unique_ptr<CD3DXEffect> CreateFromSource(D3DXEffect::CSource kSource);

    const D3DXEffect::CSource& GetSource() const { return m_kSource; }
    const std::string& GetFile() const { return m_kSource.m_strFile; }

    unsigned int GetTechniqueCount() const { return static_cast<unsigned int>(m_kSource.m_kTechniques.size()); }
    const CTechnique* GetTechnique(unsigned int uiIndex) const;
    const CTechnique* GetTechniqueByName(const std::string& strName) const;
    // The index of a technique of this effect in its file, or -1.
    int GetTechniqueIndex(const CTechnique* pkTechnique) const;
    unsigned int GetParameterCount() const { return static_cast<unsigned int>(m_kSource.m_kParameters.size()); }
    const CParameter* GetParameter(unsigned int uiIndex) const;
    const CParameter* GetParameterByName(const std::string& strName) const;
    const CParameter* GetParameterBySemantic(const std::string& strSemantic) const;
    static const CAnnotation* GetAnnotationByName(const std::vector<CAnnotation>& kAnnotations,
                                                  const std::string& strName);

    // Whether a shader of one of the technique's passes reads the parameter.
    bool IsParameterUsed(const CParameter* pkParameter, const CTechnique* pkTechnique) const;

    bool SetTechnique(const CTechnique* pkTechnique);
    const CTechnique* GetCurrentTechnique() const { return m_pkCurrent; }
    // Starts drawing with the current technique; gives its pass count.
    bool Begin(unsigned int& uiPasses);
    bool BeginPass(unsigned int uiPass);
    bool EndPass();
    bool End();
    // The pass between BeginPass and EndPass, or null.
    const D3DXEffect::CPass* GetActivePass() const;

    // Values of numeric parameters, as many floats as the type holds
    // (fewer leave the rest as they were); textures take a device handle.
    bool SetFloats(const CParameter* pkParameter, const float* pfValues, unsigned int uiCount);
    bool GetFloats(const CParameter* pkParameter, std::vector<float>& kValues) const;
    bool SetTexture(const CParameter* pkParameter, uint32_t uiTexture);
    uint32_t GetTexture(const CParameter* pkParameter) const;

    // Device-loss notifications; the effect keeps nothing in the default pool.
    void OnLostDevice() { m_bLost = true; }
    void OnResetDevice() { m_bLost = false; }
    bool IsLost() const { return m_bLost; }

private:
    CD3DXEffect() = default;
    int IndexOf(const CParameter* pkParameter) const;

    D3DXEffect::CSource m_kSource;
    std::vector<std::vector<float>> m_kValues;
    std::vector<uint32_t> m_kTextures;
    const CTechnique* m_pkCurrent = nullptr;
    bool m_bBegun = false;
    int m_iActivePass = -1;
    bool m_bLost = false;
};
