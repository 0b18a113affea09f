/*
 * Turns the techniques of loaded effect files into shaders that are asked for by set name. A
 * request goes from the factory through its libraries in turn; the effect library finds the file
 * that holds the set, the file picks a technique, and the technique makes its shader once and
 * keeps it. Files own their effect and techniques, techniques hold a counted reference to their
 * shader, and the library lists handed-out shaders by raw pointer, so a dying technique has to
 * take its shader off that list. Device programs are compiled per file when a technique first
 * makes its shader, and dropped when the library's renderer changes.
 */
#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"

#include <algorithm>
#include <cstdio>

namespace
{

const std::string& AnnotationString(const D3DXEffect::CTechnique& kTechnique, const char* pcName)
{
    // Static because a reference is returned: it must outlive the call. An annotation of another
    // type than string counts as absent.
    static const std::string s_strEmpty;
    const D3DXEffect::CAnnotation* pkAnnotation = CD3DXEffect::GetAnnotationByName(kTechnique.m_kAnnotations, pcName);
    return pkAnnotation != nullptr && pkAnnotation->m_eType == D3DXEffect::EType::String ? pkAnnotation->m_strString
                                                                                         : s_strEmpty;
}

} // namespace

NiD3DXEffectTechnique::NiD3DXEffectTechnique(NiD3DXEffectFile* pkFile, CD3DXEffect* pkEffect, unsigned int uiIndex)
    : m_pkFile(pkFile), m_pkEffect(pkEffect), m_uiIndex(uiIndex)
{
    // Without a technique at this index the names and the parameter list stay empty, and GetShader
    // later returns null.
    const D3DXEffect::CTechnique* pkTechnique = GetD3DXTechnique();
    if (pkTechnique == nullptr)
        return;
    m_strShaderName = AnnotationString(*pkTechnique, "shadername");
    if (m_strShaderName.empty())
        m_strShaderName = pkTechnique->m_strName;
    m_strClassName = AnnotationString(*pkTechnique, "classname");
    // The list borrows pointers from the effect, so the effect has to outlive the technique.
    for (unsigned int i = 0; i < pkEffect->GetParameterCount(); ++i)
        if (pkEffect->IsParameterUsed(pkEffect->GetParameter(i), pkTechnique))
            m_kParameters.push_back(pkEffect->GetParameter(i));
}

// The shader may outlive its technique (a caller holds it): it must not
// reach back into a file that is going away.
NiD3DXEffectTechnique::~NiD3DXEffectTechnique()
{
    // A shader that no longer points back at this technique is left alone.
    if (m_spShader != nullptr && m_spShader->GetFileTechnique() == this)
    {
        if (m_pkFile != nullptr && m_pkFile->GetLibrary() != nullptr)
            m_pkFile->GetLibrary()->RemoveShader(m_spShader);
        // Both calls run while m_spShader still holds its reference; that is released after this
        // body.
        m_spShader->DestroyRendererData();
        m_spShader->SetFileTechnique(nullptr);
    }
}

const std::string& NiD3DXEffectTechnique::GetName() const
{
    static const std::string s_strEmpty;
    const D3DXEffect::CTechnique* pkTechnique = GetD3DXTechnique();
    return pkTechnique ? pkTechnique->m_strName : s_strEmpty;
}

const D3DXEffect::CTechnique* NiD3DXEffectTechnique::GetD3DXTechnique() const
{
    return m_pkEffect != nullptr ? m_pkEffect->GetTechnique(m_uiIndex) : nullptr;
}

bool NiD3DXEffectTechnique::UsesTimeParameter() const
{
    // Looks at the parameters the passes read, so a "TIME" parameter that no pass uses does not
    // count. The match is case-sensitive.
    return std::any_of(m_kParameters.begin(), m_kParameters.end(),
                       [](const D3DXEffect::CParameter* pk) { return pk->m_strSemantic == "TIME"; });
}

NiD3DXEffectShader* NiD3DXEffectTechnique::GetShader(NiDX9Renderer* pkRenderer)
{
    // Once made, the same shader is returned whatever renderer is passed.
    if (m_spShader != nullptr)
        return m_spShader;
    // Programs are prepared before a shader exists, so a failure here caches nothing and a later
    // call tries again. The null checks come first because PrepareOnDevice is called through
    // m_pkFile.
    if (pkRenderer == nullptr || GetD3DXTechnique() == nullptr || m_pkFile == nullptr ||
        !m_pkFile->PrepareOnDevice(pkRenderer))
        return nullptr;

    NiD3DXEffectShader* pkShader = nullptr;
    NiD3DXEffectShaderLibrary* pkLibrary = m_pkFile->GetLibrary();
    if (pkLibrary != nullptr && !m_strClassName.empty())
        if (NiD3DXEffectShaderLibrary::CreateFunction pfnCreate = pkLibrary->FindClass(m_strClassName))
            if ((pkShader = pfnCreate()) != nullptr)
                pkShader->SetShaderToolkit(pkLibrary->GetShaderToolkit());
    // Reached when the file has no library, the technique names no class, the class is not
    // registered, or its function returned null. A shader made here is not given the library's
    // toolkit.
    if (pkShader == nullptr)
        pkShader = new NiD3DXEffectShader;
    pkShader->SetName(m_strShaderName);
    pkShader->SetImplementation(m_uiImplementation);
    pkShader->SetFileTechnique(this);
    m_spShader = pkShader;
    return m_spShader;
}

std::unique_ptr<NiD3DXEffectFile> NiD3DXEffectFile::Load(const std::string& strPath, D3DXEffect::CError& kError)
{
    std::unique_ptr<CD3DXEffect> pkEffect = CD3DXEffect::CreateFromFile(strPath, {}, kError);
    if (!pkEffect)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<NiD3DXEffectFile> pkFile(new NiD3DXEffectFile);
    pkFile->m_strPath = strPath;
    pkFile->m_pkEffect = std::move(pkEffect);
    std::map<std::string, unsigned int> kImplementations;
    for (unsigned int i = 0; i < pkFile->m_pkEffect->GetTechniqueCount(); ++i)
    {
        auto pkTechnique = std::make_unique<NiD3DXEffectTechnique>(pkFile.get(), pkFile->m_pkEffect.get(), i);
        // A new map entry starts at 0, so techniques are numbered within their set in file order:
        // sets A, B, A get implementations 0, 0, 1.
        pkTechnique->SetImplementation(kImplementations[pkTechnique->GetShaderName()]++);
        pkFile->m_kTechniques.push_back(std::move(pkTechnique));
    }
    return pkFile;
}

NiD3DXEffectFile::~NiD3DXEffectFile()
{
    // Done while the file's members are all still alive, since each technique's destructor asks
    // the file for its library.
    m_kTechniques.clear();
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetTechnique(unsigned int uiIndex) const
{
    return uiIndex < m_kTechniques.size() ? m_kTechniques[uiIndex].get() : nullptr;
}

std::vector<std::string> NiD3DXEffectFile::GetTechniqueSetNames() const
{
    std::vector<std::string> kNames;
    for (const auto& pkTechnique : m_kTechniques)
        if (std::find(kNames.begin(), kNames.end(), pkTechnique->GetShaderName()) == kNames.end())
            kNames.push_back(pkTechnique->GetShaderName());
    return kNames;
}

NiD3DXEffectShader* NiD3DXEffectFile::GetShader(NiDX9Renderer* pkRenderer, const std::string& strName,
                                                unsigned int uiImplementation)
{
    // An exact match settles the request, even when its technique yields null; the fallback below
    // serves implementations the set does not have. For a set with 0 and 1, a request for 5 gets
    // the first technique that yields a shader.
    for (const auto& pkTechnique : m_kTechniques)
        if (pkTechnique->GetShaderName() == strName && pkTechnique->GetImplementation() == uiImplementation)
            return pkTechnique->GetShader(pkRenderer);
    auto itChosen = m_kChosen.find(strName);
    if (itChosen != m_kChosen.end())
        return itChosen->second->GetShader(pkRenderer);
    for (const auto& pkTechnique : m_kTechniques)
        if (pkTechnique->GetShaderName() == strName)
            if (NiD3DXEffectShader* pkShader = pkTechnique->GetShader(pkRenderer))
            {
                // Remembered by set name alone, so later requests for other missing
                // implementations get the same technique. Failures are not remembered.
                m_kChosen[strName] = pkTechnique.get();
                return pkShader;
            }
    return nullptr;
}

bool NiD3DXEffectFile::PrepareOnDevice(NiDX9Renderer* pkRenderer)
{
    if (pkRenderer == nullptr)
        return false;
    // Programs are reused only for the same renderer and device generation, and only while the
    // effect still has them.
    if (m_pkPreparedFor == pkRenderer && m_uiPreparedGeneration == pkRenderer->GetDeviceGeneration() &&
        m_pkEffect->HasPrograms())
        return true;
    D3DXEffect::CError kError;
    if (!m_pkEffect->CompilePrograms(pkRenderer->GetProgramDevice(), kError))
    {
        // The fields below keep their old values on failure, so they describe the last compile
        // that succeeded.
        std::fprintf(stderr, "Warning: %s\n", kError.Format().c_str());
        return false;
    }
    m_pkPreparedFor = pkRenderer;
    m_uiPreparedGeneration = pkRenderer->GetDeviceGeneration();
    return true;
}

void NiD3DXEffectFile::DestroyRendererData()
{
    m_pkEffect->ReleasePrograms();
    m_pkPreparedFor = nullptr;
}

void NiD3DXEffectFile::HandleLostDevice(unsigned int uiResetCounter)
{
    // Calls repeating a counter value are dropped, so the effect hears of each loss once. Resets
    // keep their own counter, which lets a loss and a reset with the same value both through.
    if (m_uiLostCounter == uiResetCounter)
        return;
    m_uiLostCounter = uiResetCounter;
    m_pkEffect->OnLostDevice();
}

void NiD3DXEffectFile::HandleResetDevice(unsigned int uiResetCounter)
{
    if (m_uiResetCounter == uiResetCounter)
        return;
    m_uiResetCounter = uiResetCounter;
    m_pkEffect->OnResetDevice();
}

NiD3DXEffectShaderLibrary::NiD3DXEffectShaderLibrary(std::string strName) : NiShaderLibrary(std::move(strName)) {}

NiD3DXEffectShaderLibrary::~NiD3DXEffectShaderLibrary()
{
    // Shaders leave the handed-out list as their techniques go.
    m_kFiles.clear();
    m_kSets.clear();
    // Shaders of registered classes were given a raw pointer to the toolkit, so it goes after the
    // files and their techniques.
    UnregisterMaterials();
    m_kGlobalFlags.DeleteFlags();
    m_kShaders.clear();
}

void NiD3DXEffectShaderLibrary::SetRenderer(NiDX9Renderer* pkRenderer)
{
    // A null renderer counts as a change too, and makes the files drop their programs.
    if (pkRenderer == m_pkRenderer)
        return;
    for (const auto& pkFile : m_kFiles)
        pkFile->DestroyRendererData();
    m_pkRenderer = pkRenderer;
}

void NiD3DXEffectShaderLibrary::InsertEffectFile(std::unique_ptr<NiD3DXEffectFile> pkFile)
{
    if (!pkFile)
        return;
    // Techniques reach registered classes and the toolkit through this pointer, so it is set
    // before the file can be asked for a shader.
    pkFile->SetLibrary(this);
    // A set name a file already holds stays with that file.
    for (const std::string& strName : pkFile->GetTechniqueSetNames())
        m_kSets.emplace(strName, pkFile.get());
    // Moving the owner does not move the file, so the pointers just stored in m_kSets remain
    // valid.
    m_kFiles.push_back(std::move(pkFile));
}

NiD3DXEffectFile* NiD3DXEffectShaderLibrary::FindEffectFile(const std::string& strShaderName) const
{
    auto it = m_kSets.find(strShaderName);
    return it != m_kSets.end() ? it->second : nullptr;
}

void NiD3DXEffectShaderLibrary::RegisterClass(const std::string& strClassName, CreateFunction pfnCreate)
{
    // A later registration replaces an earlier one of the same name, unlike set names, where the
    // first file wins.
    if (pfnCreate != nullptr)
        m_kClasses[strClassName] = pfnCreate;
}

void NiD3DXEffectShaderLibrary::UnregisterClass(const std::string& strClassName)
{
    m_kClasses.erase(strClassName);
}

NiD3DXEffectShaderLibrary::CreateFunction NiD3DXEffectShaderLibrary::FindClass(const std::string& strClassName) const
{
    auto it = m_kClasses.find(strClassName);
    return it != m_kClasses.end() ? it->second : nullptr;
}

void NiD3DXEffectShaderLibrary::UnregisterMaterials()
{
    m_pkToolkit.reset();
    m_kClasses.clear();
}

NiShader* NiD3DXEffectShaderLibrary::GetShader(NiDX9Renderer* pkRenderer, const std::string& strName,
                                               unsigned int uiImplementation)
{
    // Comes before the lookup so that programs of the previous renderer are gone before the file
    // prepares for this one.
    SetRenderer(pkRenderer);
    NiD3DXEffectFile* pkFile = FindEffectFile(strName);
    if (pkFile == nullptr)
        return nullptr;
    NiD3DXEffectShader* pkShader = pkFile->GetShader(pkRenderer, strName, uiImplementation);
    if (pkShader == nullptr)
        return nullptr;
    // The one instance is handed out however often it is asked for.
    if (std::find(m_kShaders.begin(), m_kShaders.end(), pkShader) == m_kShaders.end())
        m_kShaders.push_back(pkShader);
    return pkShader;
}

void NiD3DXEffectShaderLibrary::ReloadAllShaders()
{
    // A copy: a shader that fails to come back may leave the list.
    std::vector<NiD3DXEffectShader*> kShaders = m_kShaders;
    for (NiD3DXEffectShader* pkShader : kShaders)
    {
        if (pkShader == nullptr)
            continue;
        // Read before the teardown, so the rebuild does not depend on what DestroyRendererData
        // leaves in the shader. One without a renderer is torn down and not initialized again.
        NiDX9Renderer* pkRenderer = pkShader->GetRenderer();
        pkShader->DestroyRendererData();
        if (pkRenderer != nullptr)
            pkShader->Initialize(pkRenderer);
    }
}

void NiD3DXEffectShaderLibrary::RemoveShader(NiD3DXEffectShader* pkShader)
{
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B. A
    // shader that was never handed out is not found and nothing happens.
    auto it = std::find(m_kShaders.begin(), m_kShaders.end(), pkShader);
    if (it == m_kShaders.end())
        return;
    *it = m_kShaders.back();
    m_kShaders.pop_back();
}

void NiD3DXEffectShaderLibrary::HandleLostDevice()
{
    for (NiD3DXEffectShader* pkShader : m_kShaders)
        pkShader->HandleLostDevice();
}

void NiD3DXEffectShaderLibrary::HandleResetDevice()
{
    for (NiD3DXEffectShader* pkShader : m_kShaders)
        pkShader->HandleResetDevice();
}

NiShaderFactory& NiShaderFactory::GetInstance()
{
    // Constructed on first use; libraries still in it at program exit are destroyed with it.
    static NiShaderFactory s_kFactory;
    return s_kFactory;
}

void NiShaderFactory::InsertLibrary(std::unique_ptr<NiShaderLibrary> pkLibrary)
{
    if (pkLibrary)
        m_kLibraries.push_back(std::move(pkLibrary));
}

void NiShaderFactory::RemoveAllLibraries()
{
    m_kLibraries.clear();
}

NiShader* NiShaderFactory::RetrieveShader(NiDX9Renderer* pkRenderer, const std::string& strName,
                                          unsigned int uiImplementation)
{
    // Insertion order decides which library wins when several know the name.
    for (const auto& pkLibrary : m_kLibraries)
        if (NiShader* pkShader = pkLibrary->GetShader(pkRenderer, strName, uiImplementation))
            return pkShader;
    return nullptr;
}

void NiShaderFactory::ReloadShaders()
{
    for (const auto& pkLibrary : m_kLibraries)
        pkLibrary->ReloadAllShaders();
}
