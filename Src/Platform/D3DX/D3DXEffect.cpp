/*
 * Holds a compiled effect and lets a caller choose a technique, step through its passes and set
 * parameter values. The handles given out are plain pointers into the stored source, so they last
 * only as long as the effect and its lists stay unchanged. Values and textures lie in two lists
 * parallel to the parameters, and IndexOf turns a handle into the index for both while rejecting
 * foreign ones. The order of use is SetTechnique, Begin, BeginPass, EndPass, End; a call out of
 * turn returns false and changes no state.
 */
#include "Platform/D3DX/D3DXEffect.h"

#include <algorithm>
#include <cctype>

namespace
{

// Whether the name stands in the text as a whole identifier.
bool ContainsIdentifier(const std::string& strText, const std::string& strName)
{
    // The cast matters: isalnum is undefined for negative values, which a plain char can have.
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // Looking for "g_fGlow" in "g_fGlowStrength*g_fGlow", the hit at 0 is followed by 'S' and
    // rejected. The search moves on by one character and accepts the hit at 16, which ends with
    // the text.
    for (size_t uiPos = strText.find(strName); uiPos != std::string::npos; uiPos = strText.find(strName, uiPos + 1))
    {
        bool bStart = uiPos == 0 || !isWord(strText[uiPos - 1]);
        size_t uiEnd = uiPos + strName.size();
        bool bEnd = uiEnd >= strText.size() || !isWord(strText[uiEnd]);
        if (bStart && bEnd)
            return true;
    }
    return false;
}

} // namespace

// Returns null when compiling fails, with kError as CompileFile left it.
std::unique_ptr<CD3DXEffect> CD3DXEffect::CreateFromFile(const std::string& strPath, const D3DXEffect::CMacros& kMacros,
                                                         D3DXEffect::CError& kError)
{
    D3DXEffect::CSource kSource;
    if (!D3DXEffect::CompileFile(strPath, kMacros, kSource, kError))
        return nullptr;
    return CreateFromSource(std::move(kSource));
}

std::unique_ptr<CD3DXEffect> CD3DXEffect::CreateFromSource(D3DXEffect::CSource kSource)
{
    std::unique_ptr<CD3DXEffect> pkEffect(new CD3DXEffect);
    pkEffect->m_kSource = std::move(kSource);
    for (const CParameter& kParameter : pkEffect->m_kSource.m_kParameters)
    {
        std::vector<float> kValues = kParameter.m_kDefault;
        // Brings the default to the exact size of its type: one value of 1 for a type of four
        // becomes 1, 0, 0, 0, and surplus values are cut. A type without numbers gets an empty
        // list, which SetFloats and GetFloats take as their sign to refuse.
        kValues.resize(D3DXEffect::ValueCount(kParameter.m_eType), 0.0f);
        pkEffect->m_kValues.push_back(std::move(kValues));
    }
    pkEffect->m_kTextures.assign(pkEffect->m_kSource.m_kParameters.size(), 0);
    // Taken only after the source has been moved in, since it points into it. An effect without
    // techniques gets null here, and Begin then fails.
    pkEffect->m_pkCurrent = pkEffect->GetTechnique(0);
    return pkEffect;
}

const CD3DXEffect::CTechnique* CD3DXEffect::GetTechnique(unsigned int uiIndex) const
{
    return uiIndex < m_kSource.m_kTechniques.size() ? &m_kSource.m_kTechniques[uiIndex] : nullptr;
}

const CD3DXEffect::CTechnique* CD3DXEffect::GetTechniqueByName(const std::string& strName) const
{
    for (const CTechnique& kTechnique : m_kSource.m_kTechniques)
        if (kTechnique.m_strName == strName)
            return &kTechnique;
    return nullptr;
}

// Compares addresses, not names, so null or a technique of another effect gives -1. Other methods
// use this as their test that a handle belongs here.
int CD3DXEffect::GetTechniqueIndex(const CTechnique* pkTechnique) const
{
    for (size_t i = 0; i < m_kSource.m_kTechniques.size(); ++i)
        if (&m_kSource.m_kTechniques[i] == pkTechnique)
            return static_cast<int>(i);
    return -1;
}

const CD3DXEffect::CParameter* CD3DXEffect::GetParameter(unsigned int uiIndex) const
{
    return uiIndex < m_kSource.m_kParameters.size() ? &m_kSource.m_kParameters[uiIndex] : nullptr;
}

const CD3DXEffect::CParameter* CD3DXEffect::GetParameterByName(const std::string& strName) const
{
    for (const CParameter& kParameter : m_kSource.m_kParameters)
        if (kParameter.m_strName == strName)
            return &kParameter;
    return nullptr;
}

const CD3DXEffect::CParameter* CD3DXEffect::GetParameterBySemantic(const std::string& strSemantic) const
{
    for (const CParameter& kParameter : m_kSource.m_kParameters)
        if (!strSemantic.empty() && kParameter.m_strSemantic == strSemantic)
            return &kParameter;
    return nullptr;
}

const CD3DXEffect::CAnnotation* CD3DXEffect::GetAnnotationByName(const std::vector<CAnnotation>& kAnnotations,
                                                                 const std::string& strName)
{
    for (const CAnnotation& kAnnotation : kAnnotations)
        if (kAnnotation.m_strName == strName)
            return &kAnnotation;
    return nullptr;
}

// The parameters lie in one contiguous block, so the distance from the first is the index: the
// third gives 2. The empty test comes before front and back, which need at least one element.
int CD3DXEffect::IndexOf(const CParameter* pkParameter) const
{
    if (pkParameter == nullptr || m_kSource.m_kParameters.empty() || pkParameter < &m_kSource.m_kParameters.front() ||
        pkParameter > &m_kSource.m_kParameters.back())
        return -1;
    return static_cast<int>(pkParameter - &m_kSource.m_kParameters.front());
}

// Decides by searching the shader text of each pass for the name, so a mere mention counts as use.
// A shader that is not found is passed over.
bool CD3DXEffect::IsParameterUsed(const CParameter* pkParameter, const CTechnique* pkTechnique) const
{
    if (IndexOf(pkParameter) < 0 || GetTechniqueIndex(pkTechnique) < 0)
        return false;
    for (const D3DXEffect::CPass& kPass : pkTechnique->m_kPasses)
        for (const std::string* pstrShader : {&kPass.m_strVertexShader, &kPass.m_strPixelShader})
        {
            const D3DXEffect::CShader* pkShader = m_kSource.FindShader(*pstrShader);
            if (pkShader != nullptr && ContainsIdentifier(pkShader->m_strBody, pkParameter->m_strName))
                return true;
        }
    return false;
}

bool CD3DXEffect::SetTechnique(const CTechnique* pkTechnique)
{
    // Refused between Begin and End, because the active pass is an index into the current
    // technique.
    if (m_bBegun || GetTechniqueIndex(pkTechnique) < 0)
        return false;
    m_pkCurrent = pkTechnique;
    return true;
}

bool CD3DXEffect::Begin(unsigned int& uiPasses)
{
    if (m_bBegun || m_pkCurrent == nullptr)
        return false;
    m_bBegun = true;
    uiPasses = static_cast<unsigned int>(m_pkCurrent->m_kPasses.size());
    return true;
}

// One pass can be open at a time, and a technique with two passes accepts 0 and 1. Testing
// m_bBegun first also guarantees that m_pkCurrent is not null.
bool CD3DXEffect::BeginPass(unsigned int uiPass)
{
    if (!m_bBegun || m_iActivePass >= 0 || uiPass >= m_pkCurrent->m_kPasses.size())
        return false;
    m_iActivePass = static_cast<int>(uiPass);
    return true;
}

bool CD3DXEffect::EndPass()
{
    if (m_iActivePass < 0)
        return false;
    m_iActivePass = -1;
    return true;
}

bool CD3DXEffect::End()
{
    if (!m_bBegun)
        return false;
    m_bBegun = false;
    // Closes a pass that is still open, so a missing EndPass does not block the next Begin.
    m_iActivePass = -1;
    return true;
}

const D3DXEffect::CPass* CD3DXEffect::GetActivePass() const
{
    return m_iActivePass < 0 ? nullptr : &m_pkCurrent->m_kPasses[static_cast<size_t>(m_iActivePass)];
}

// Fewer values than the parameter holds are allowed and change only the front: three written to a
// parameter of four keep its fourth. Too many are refused as a whole.
bool CD3DXEffect::SetFloats(const CParameter* pkParameter, const float* pfValues, unsigned int uiCount)
{
    int iIndex = IndexOf(pkParameter);
    if (iIndex < 0 || pfValues == nullptr)
        return false;
    std::vector<float>& kValues = m_kValues[static_cast<size_t>(iIndex)];
    if (kValues.empty() || uiCount > kValues.size())
        return false;
    std::copy(pfValues, pfValues + uiCount, kValues.begin());
    return true;
}

bool CD3DXEffect::GetFloats(const CParameter* pkParameter, std::vector<float>& kValues) const
{
    int iIndex = IndexOf(pkParameter);
    if (iIndex < 0)
        return false;
    // Copied even when empty, so for a parameter without numbers the caller's list is cleared and
    // the result is false.
    kValues = m_kValues[static_cast<size_t>(iIndex)];
    return !kValues.empty();
}

bool CD3DXEffect::SetTexture(const CParameter* pkParameter, uint32_t uiTexture)
{
    int iIndex = IndexOf(pkParameter);
    // Only parameters without numbers take a texture, and strings are ruled out separately.
    if (iIndex < 0 || D3DXEffect::ValueCount(pkParameter->m_eType) != 0 ||
        pkParameter->m_eType == D3DXEffect::EType::String)
        return false;
    m_kTextures[static_cast<size_t>(iIndex)] = uiTexture;
    return true;
}

// Returns 0 both for a foreign handle and for a parameter whose texture was never set.
uint32_t CD3DXEffect::GetTexture(const CParameter* pkParameter) const
{
    int iIndex = IndexOf(pkParameter);
    return iIndex < 0 ? 0 : m_kTextures[static_cast<size_t>(iIndex)];
}
