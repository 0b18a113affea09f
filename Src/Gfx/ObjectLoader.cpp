/*
 * Reads models and actors through one shared stream, caches the originals under a checksum of
 * their name and hands out clones. A model request runs from LoadNif to LoadCachedRoot, which on a
 * miss reads the file, caches the root and lets IncludePass attach the models its nodes name.
 * IncludePass calls LoadNif in turn, so loading is recursive. The stream, its search path and the
 * cloning state are shared members, so a load must be done with them before that recursion starts.
 */
#include "Gfx/ObjectLoader.h"

#include "Gfx/Effect/RenderContext.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <memory>

namespace Gfx
{
namespace
{
// Adds a slash only where the folder lacks one: "tex" and "a.dds" give "tex/a.dds". An empty
// folder yields the bare name, not a path that starts at the root.
std::string JoinPath(const std::string& strFolder, const std::string& strName)
{
    if (strFolder.empty())
        return strName;
    const char cLast = strFolder.back();
    return (cLast == '/' || cLast == '\\') ? strFolder + strName : strFolder + "/" + strName;
}

std::string WithExtension(const std::string& strName, const std::string& strExtension)
{
    const size_t uiSlash = strName.find_last_of("/\\");
    const size_t uiDot = strName.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/skin" has its dot at 2 and its slash
    // at 4, so it becomes "v1.2/skin.dds", while "skin.tga" is cut at 4 and becomes "skin.dds".
    if (uiDot == std::string::npos || (uiSlash != std::string::npos && uiDot < uiSlash))
        return strName + strExtension;
    return strName.substr(0, uiDot) + strExtension;
}

std::string LastComponent(const std::string& strPath)
{
    const size_t uiSlash = strPath.find_last_of("/\\");
    return uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
}
} // namespace

// Texture candidates --------------------------------------------------------

CObjectTextureNiSearchPath::CObjectTextureNiSearchPath(const Sdk::CPath& modelFile, std::vector<Sdk::CPath> vFolders)
    : m_modelFile(modelFile), m_vFolders(std::move(vFolders)),
      m_uiCandidates(static_cast<unsigned int>(m_vFolders.size()) + 2)
{
}

void CObjectTextureNiSearchPath::Reset()
{
    NiSearchPath::Reset();
    m_uiIndex = 0;
    m_bSecondPass = false;
}

bool CObjectTextureNiSearchPath::GetNextSearchPath(char* pcPath, size_t uiPathSize)
{
    // With one extra folder there are 3 candidates: calls 1 to 3 give the ".dds" names, call 4
    // wraps to index 0 with the stored extension, and call 7 returns false. The index then stays
    // at the end, so later calls fail too until Reset.
    if (m_uiIndex >= m_uiCandidates)
    {
        if (m_bSecondPass)
            return false;
        m_bSecondPass = true;
        m_uiIndex = 0;
    }
    const std::string strName = m_bSecondPass ? m_strFilePath : WithExtension(m_strFilePath, ".dds");
    std::string strCandidate;
    if (m_uiIndex == 0)
        strCandidate = strName;
    else if (m_uiIndex == 1)
        strCandidate = JoinPath(NiSearchPath::GetFolder(m_modelFile.ToString()), strName);
    else
        strCandidate = JoinPath(m_vFolders[m_uiIndex - 2].ToString(), strName);
    ++m_uiIndex;
    CopyPath(strCandidate, pcPath, uiPathSize);
    return true;
}

// Loader -------------------------------------------------------------------

CObjectLoader::CObjectLoader(NiCloningProcess::ECopyType eCopyType) : m_kCloning(eCopyType) {}

CObjectLoader::~CObjectLoader() = default;

// Returns a plain pointer to the cached original, which the cache's own reference keeps alive.
// Failures are not cached, so a file that could not be read is tried again at the next request.
NiNode* CObjectLoader::LoadCachedRoot(const std::string& strFile)
{
    if (strFile.empty())
        return nullptr;
    m_kCloning.Clear();
    const uint32_t uiChecksum = GetRenderContextId(strFile.c_str());
    NiNodePtr spCached;
    if (m_kModelCache.GetAt(uiChecksum, spCached))
        return spCached;

    m_kStream.SetSearchPath(std::make_unique<CObjectTextureNiSearchPath>(Sdk::CPath(strFile), m_vTemporaryFolders));
    if (!m_kStream.Load(strFile.c_str()))
    {
        SDK_ASSERT_TEXT(false, "false", Sdk::Format("Could not load file %s", strFile.c_str()));
        m_kStream.SetSearchPath(nullptr);
        return nullptr;
    }
    // The smart pointer keeps the root alive once RemoveAllObjects drops the stream's references.
    NiNodePtr spRoot = NiDynamicCast<NiNode>(m_kStream.GetObjectAt(0));
    m_kStream.RemoveAllObjects();
    m_kStream.SetSearchPath(nullptr);
    if (!spRoot)
        return nullptr;
    // Cached before its includes are attached: a model that names itself then finds this entry and
    // gets a clone of it, instead of being read again without end.
    m_kModelCache.SetAt(uiChecksum, spRoot);
    IncludePass(spRoot);
    return spRoot;
}

NiNodePtr CObjectLoader::LoadNif(const std::string& strFile)
{
    NiNode* pkRoot = LoadCachedRoot(strFile);
    if (!pkRoot)
        return nullptr;
    // LoadCachedRoot may have cloned included models with the same m_kCloning, so it is cleared
    // here to start this clone without leftovers.
    m_kCloning.Clear();
    NiNodePtr spClone = static_cast<NiNode*>(pkRoot->Clone(m_kCloning));
    m_kCloning.Clear();
    return spClone;
}

bool CObjectLoader::LoadFile(const std::string& strFile)
{
    return LoadCachedRoot(strFile) != nullptr;
}

void CObjectLoader::IncludePass(NiNode* pkRoot)
{
    // Pre-order, children from the last slot to the first, with an explicit
    // stack; included models are attached below the node they name.
    std::vector<NiNodePtr> vspStack{pkRoot};
    while (!vspStack.empty())
    {
        NiNodePtr spNode = vspStack.back();
        vspStack.pop_back();
        bool bVisitChildren = true;
        // The children as they were: an included model had its own includes
        // composed when it was read, and visiting it again would let a model
        // that names itself grow without end.
        std::vector<NiNodePtr> vspChildren;
        for (unsigned int i = 0; i < spNode->GetArrayCount(); ++i)
        {
            // Only nodes are walked, since only they can take an attached model.
            if (NiNode* pkChild = NiDynamicCast<NiNode>(spNode->GetAt(i)))
                vspChildren.emplace_back(pkChild);
        }
        const std::string strInclude = GetXmlUserProp(spNode, "Fx_Weapon", "Include_Nif");
        if (!strInclude.empty())
        {
            if (NiNodePtr spIncluded = LoadNif(strInclude))
            {
                spIncluded->SetName(strInclude + "_ROOT");
                spNode->AttachChild(spIncluded);
            }
        }
        else
        {
            const std::string strReference = GetXmlUserProp(spNode, "PlaceHolder", "NifRef");
            if (!strReference.empty())
            {
                // The placeholder's own children are skipped even when the named model cannot be
                // loaded.
                bVisitChildren = false;
                NiNodePtr spPlaced = LoadNif(strReference);
                if (spPlaced)
                {
                    spPlaced->SetName(strReference + "_ROOT");
                    // The placed model becomes a sibling of the placeholder and takes its position
                    // and rotation; the placeholder stays in the tree but is culled. A root has no
                    // parent to hang the model under, so there the clone is dropped.
                    if (NiNode* pkParent = spNode->GetParent())
                    {
                        spPlaced->SetTranslate(spNode->GetTranslate());
                        spPlaced->SetRotate(spNode->GetRotate());
                        pkParent->AttachChild(spPlaced);
                        spNode->SetAppCulled(true);
                    }
                }
            }
        }
        if (bVisitChildren)
            vspStack.insert(vspStack.end(), vspChildren.begin(), vspChildren.end());
    }
}

NiActorManagerPtr CObjectLoader::LoadActor(const std::string& strFile, NiKFMTool* pkTool, bool bCumulative,
                                           bool bLoadFromDisk)
{
    if (strFile.empty())
        return nullptr;
    const uint32_t uiChecksum = GetRenderContextId(strFile.c_str());
    NiActorManagerPtr spCached;
    // The name alone is the key: on a hit, pkTool and both flags play no part.
    if (m_kActorCache.GetAt(uiChecksum, spCached))
        return spCached->Clone();

    m_kStream.SetSearchPath(std::make_unique<CObjectTextureNiSearchPath>(Sdk::CPath(strFile), m_vTemporaryFolders));
    // A given tool is used in place of reading strFile, which then serves only as the cache key
    // and as the base for the texture search.
    NiActorManagerPtr spManager = pkTool
                                      ? NiActorManager::Create(pkTool, bCumulative, bLoadFromDisk, m_kStream)
                                      : NiActorManager::Create(strFile.c_str(), bCumulative, bLoadFromDisk, m_kStream);
    // The stream is emptied before IncludePass, which reads included models through it.
    m_kStream.RemoveAllObjects();
    m_kStream.SetSearchPath(nullptr);
    if (!spManager)
        return nullptr;
    if (NiNode* pkRoot = NiDynamicCast<NiNode>(spManager->GetNIFRoot()))
        IncludePass(pkRoot);
    m_kActorCache.SetAt(uiChecksum, spManager);
    return spManager->Clone();
}

CObjectKFMToolPtr LoadKFMTool(const Sdk::CPath& path)
{
    CObjectKFMToolPtr spTool = new CObjectKFMTool;
    if (spTool->LoadFile(path.ToString().c_str()) != NiKFMTool::KFM_SUCCESS)
        return nullptr;
    for (NiKFMTool::SequenceID uiID : spTool->GetSequenceIDs())
    {
        NiKFMTool::Sequence* pkSequence = spTool->GetSequence(uiID);
        // "..\anim\walk.kf" becomes "walk.kf", so folders stored in the description are ignored.
        pkSequence->m_strFilename = LastComponent(pkSequence->m_strFilename);
    }
    // "models/hero.kfm" gives "hero.nif", replacing whatever model path the file held.
    spTool->SetModelPath(WithExtension(LastComponent(path.ToString()), ".nif"));
    return spTool;
}

std::string GetUserProp(NiAVObject* pkNode, const std::string& strSection)
{
    if (!pkNode)
        return std::string();
    auto* pkProps = NiDynamicCast<NiStringExtraData>(pkNode->GetExtraData("UserPropBuffer"));
    if (!pkProps)
        return std::string();
    const std::string& strText = pkProps->GetValue();
    const size_t uiOpen = strText.find("<" + strSection);
    const std::string strClose = strSection + ">";
    const size_t uiClose = strText.rfind(strClose);
    // The element runs from the first opening tag to the end of the last closing one. A closing
    // tag that ends before the opening one counts as no element.
    if (uiOpen == std::string::npos || uiClose == std::string::npos || uiClose + strClose.size() <= uiOpen)
        return std::string();
    return strText.substr(uiOpen, uiClose + strClose.size() - uiOpen);
}

std::string GetXmlUserProp(NiAVObject* pkNode, const std::string& strSection, const std::string& strKey)
{
    const std::string strElement = GetUserProp(pkNode, strSection);
    if (strElement.empty())
        return std::string();
    std::unique_ptr<Sdk::CDataTree> pTree(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strElement, Sdk::FORMAT_XML, false, false));
    if (!pTree)
        return std::string();
    // The text is returned as a string of its own, because the tree is freed on return.
    const Sdk::CDataTree* pChild = pTree->GetChild(strKey);
    return pChild ? pChild->GetString() : std::string();
}
} // namespace Gfx
