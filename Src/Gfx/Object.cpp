/*
 * Loads models and actors into a scene tree, joins further parts onto it and registers the result
 * with the renderer. Init builds m_spRoot from a .kfm or .nif file. To combine parts, CollectNodes
 * maps node names, MergeNif moves a part's nodes under the matching ones, and RebindSkins points
 * skins at the merged skeleton. Texture folders are search paths on the renderer's loader, so they
 * are added before a load and cleared afterwards. When Refresh or AttachModel changes a registered
 * tree, the object is taken off the renderer first and added again.
 */
#include "Gfx/Object.h"

#include "Gfx/Renderer.h"
#include "Gfx/SceneHelpers.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"

#include <cctype>

namespace Gfx
{
namespace
{
std::string LowerExtension(const Sdk::CPath& path)
{
    const std::string& strText = path.ToString();
    // A dot counts only after the last slash: "Hero.NIF" gives ".nif", while "set.v2/Hero" gives
    // an empty string.
    const size_t uiSlash = strText.find_last_of("/\\");
    const size_t uiDot = strText.find_last_of('.');
    if (uiDot == std::string::npos || (uiSlash != std::string::npos && uiDot < uiSlash))
        return std::string();
    std::string strExtension = strText.substr(uiDot);
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension;
}

CObjectLoader* GetLoader(const CObjectInit& init)
{
    return init.m_pRenderer ? init.m_pRenderer->GetObjectLoader() : nullptr;
}

NiNodePtr LoadWithFolders(CObjectLoader& loader, const CObjectInit& init, const Sdk::CPath& path)
{
    for (const Sdk::CPath& folder : init.m_vTextureFolders)
        loader.AddSearchPath(folder);
    NiNodePtr spRoot = loader.LoadNif(path.ToString());
    // Cleared before the result is looked at, so a failed load leaves no folders behind for the
    // next one.
    loader.ClearSearchPaths();
    return spRoot;
}

void FinishUpdate(NiNode* pRoot)
{
    pRoot->Update(0.0f, true);
    pRoot->UpdateProperties();
    pRoot->UpdateEffects();
}

// Moves the children of one part into the model, merging nodes of one name.
void Merge(NiNode* pTarget, NiNode* pSource, std::vector<NiGeometry*>& vpAdded)
{
    if (!pTarget || !pSource || pSource->GetAppCulled())
        return;
    // Hidden and unnamed children are left out, and of several children with one name the first is
    // taken. The smart pointers keep them alive while they change parents.
    std::map<std::string, NiAVObjectPtr> kSourceChildren;
    for (unsigned int i = 0; i < pSource->GetArrayCount(); ++i)
    {
        NiAVObject* pChild = pSource->GetAt(i);
        if (pChild && !pChild->GetAppCulled() && !pChild->GetNameString().empty())
            kSourceChildren.emplace(pChild->GetNameString(), pChild);
    }
    for (unsigned int i = 0; i < pTarget->GetArrayCount(); ++i)
    {
        NiNode* pChild = NiDynamicCast<NiNode>(pTarget->GetAt(i));
        if (!pChild || pChild->GetNameString().empty())
            continue;
        auto it = kSourceChildren.find(pChild->GetNameString());
        if (it == kSourceChildren.end() || !NiIsKindOf<NiNode>(it->second.Get()))
            continue;
        // When both sides have a node "Spine", the contents go into the model's one; the part's
        // own "Spine", with its transform, is not attached. Erasing the entry keeps the loop below
        // from attaching it and a second target of that name from matching.
        Merge(pChild, static_cast<NiNode*>(it->second.Get()), vpAdded);
        kSourceChildren.erase(it);
    }
    // What is left had no matching node, or was not a node itself, and is attached whole. This
    // runs after the matching loop so that the loop does not meet the new children.
    for (auto& kPair : kSourceChildren)
    {
        pTarget->AttachChild(kPair.second);
        std::vector<NiGeometry*> vpGeometries;
        CollectGeometries(kPair.second, vpGeometries);
        for (NiGeometry* pGeometry : vpGeometries)
        {
            if (!pGeometry->GetAppCulled())
                vpAdded.push_back(pGeometry);
        }
    }
}

// Bones are matched by name, first in nameMap and then below the new root parent, which can also
// find bones a part brought along that the map does not list. Their order is kept, because skin
// data refers to bones by index.
void RebindSkins(NiNode* pRoot, CNodeNameMap& nameMap)
{
    std::vector<NiGeometry*> vpGeometries;
    CollectGeometries(pRoot, vpGeometries);
    for (NiGeometry* pGeometry : vpGeometries)
    {
        NiSkinInstance* pSkin = pGeometry->GetSkinInstance();
        if (!pSkin || !pSkin->GetRootParent())
            continue;
        auto itRoot = nameMap.find(pSkin->GetRootParent()->GetNameString());
        if (itRoot == nameMap.end())
            continue;
        std::vector<NiNode*> vpBones;
        bool bAllFound = true;
        for (NiNode* pBone : pSkin->GetBones())
        {
            NiNode* pFound = nullptr;
            if (pBone)
            {
                auto it = nameMap.find(pBone->GetNameString());
                pFound = it != nameMap.end()
                             ? it->second
                             : NiDynamicCast<NiNode>(itRoot->second->GetObjectByName(pBone->GetNameString()));
            }
            if (!pFound)
            {
                bAllFound = false;
                break;
            }
            vpBones.push_back(pFound);
        }
        // A skin keeps its old skeleton unless every bone was found.
        if (!bAllFound)
            continue;
        pSkin->SetRootParent(itRoot->second);
        pSkin->SetBones(std::move(vpBones));
    }
}
} // namespace

CObjectInit::CObjectInit(const Sdk::CPath& file, const NiPoint3& kPosition, CRenderer* pRenderer, int32_t iFurOption)
    : m_kPosition(kPosition), m_file(file), m_pRenderer(pRenderer), m_iFurOption(iFurOption)
{
}

CObject::CObject() = default;

CObject::~CObject() = default;

bool CObject::Init(const CObjectInit& init)
{
    m_spKFMTool = nullptr;
    m_spRoot = nullptr;
    m_spActorManager = nullptr;
    m_pRenderer = nullptr;
    CObjectLoader* pLoader = GetLoader(init);
    if (!pLoader)
        return false;
    const std::string& strFile = init.m_file.ToString();
    const std::string strExtension = LowerExtension(init.m_file);
    // From here on each return has to clear the search paths, or they would affect the next load.
    for (const Sdk::CPath& folder : init.m_vTextureFolders)
        pLoader->AddSearchPath(folder);
    m_pRenderer = init.m_pRenderer;

    if (strExtension == ".kfm")
    {
        m_spKFMTool = LoadKFMTool(init.m_file);
        if (!m_spKFMTool)
            SDK_WARNING("Could not load %s", strFile.c_str());
        if (m_spKFMTool)
        {
            m_spActorManager = pLoader->LoadActor(strFile, m_spKFMTool, false, true);
            if (!m_spActorManager)
                SDK_WARNING("Could not load %s", strFile.c_str());
        }
        if (m_spActorManager)
            m_spRoot = NiDynamicCast<NiNode>(m_spActorManager->GetNIFRoot());
        // A tool or actor that failed to load ends here too, so those cases log two warnings.
        if (!m_spRoot)
        {
            SDK_WARNING("Could not find NIF Root in %s", strFile.c_str());
            pLoader->ClearSearchPaths();
            return false;
        }
        NiKFMTool* pTool = m_spActorManager->GetKFMTool();
        pTool->SetDefaultNonSyncTransType(NiKFMTool::TYPE_CROSSFADE);
        pTool->SetDefaultSyncTransDuration(0.25f);
        pTool->SetDefaultNonSyncTransDuration(0.25f);
    }
    else if (strExtension == ".nif")
    {
        m_spRoot = pLoader->LoadNif(strFile);
        if (!m_spRoot)
        {
            SDK_WARNING("Could not load %s", strFile.c_str());
            pLoader->ClearSearchPaths();
            return false;
        }
    }
    else
    {
        pLoader->ClearSearchPaths();
        return false;
    }

    if (init.m_iFurOption == CObjectInit::FUR_HIDDEN)
        HideFur(m_spRoot);
    // The position is set before the update so that the world transforms include it, and the
    // renderer receives the tree after both.
    m_spRoot->SetTranslate(init.m_kPosition);
    FinishUpdate(m_spRoot);
    m_pRenderer->AddObject(this);
    pLoader->ClearSearchPaths();
    return true;
}

void CObject::Release()
{
    // Unregistering comes first, while the tree is still complete. A second Release finds no
    // renderer and skips it.
    if (m_pRenderer)
        m_pRenderer->RemoveObject(this);
    m_spActorManager = nullptr;
    m_spKFMTool = nullptr;
    // Pending entries refer to their owner, so one left in the shared list would still name an
    // object that has been released.
    GetPendingObjects().remove_if([this](const CPendingObject& kPending) { return kPending.m_pOwner == this; });
    m_spRoot = nullptr;
    m_pRenderer = nullptr;
}

bool CObject::Update(float)
{
    return true;
}

bool CObject::Refresh()
{
    if (!m_pRenderer)
        return false;
    m_pRenderer->RemoveObject(this);
    if (m_spRoot)
        m_spRoot->UpdateProperties();
    m_pRenderer->AddObject(this);
    return true;
}

// The part is hung under pParent as it is: no names are merged, no skins rebound and no transforms
// updated here.
bool CObject::AttachNif(const CObjectInit& init, const Sdk::CPath& path, NiNode* pParent)
{
    CObjectLoader* pLoader = GetLoader(init);
    if (!pParent || !pLoader || LowerExtension(path) != ".nif")
        return false;
    NiNodePtr spPart = LoadWithFolders(*pLoader, init, path);
    if (!spPart)
    {
        SDK_ASSERT_TEXT(false, "false", "Could not load " + path.ToString());
        return false;
    }
    pParent->AttachChild(spPart);
    return true;
}

bool CObject::MergeNif(CObject* pObject, const CObjectInit& init, const Sdk::CPath& path, CNodeNameMap& nameMap,
                       std::vector<NiGeometry*>& vpAdded)
{
    CObjectLoader* pLoader = GetLoader(init);
    if (!pObject || !pLoader || LowerExtension(path) != ".nif")
        return false;
    NiNodePtr spPart = LoadWithFolders(*pLoader, init, path);
    if (!spPart)
    {
        SDK_ASSERT_TEXT(false, "false", "Could not load " + path.ToString());
        return false;
    }
    // A top node of the part named like a node of the model, at whatever
    // depth, brings its children to that node (a hat to the head's bone).
    std::vector<NiNodePtr> vspNamed;
    // The matches are collected first, because detaching a child during the walk could disturb the
    // array being walked.
    for (unsigned int i = 0; i < spPart->GetArrayCount(); ++i)
    {
        NiNode* pChild = NiDynamicCast<NiNode>(spPart->GetAt(i));
        if (pChild && !pChild->GetAppCulled() && nameMap.count(pChild->GetNameString()) != 0)
            vspNamed.emplace_back(pChild);
    }
    for (const NiNodePtr& spNamed : vspNamed)
    {
        spPart->DetachChild(spNamed);
        Merge(nameMap.at(spNamed->GetNameString()), spNamed, vpAdded);
    }
    Merge(pObject->m_spRoot, spPart, vpAdded);
    // Skins are rebound once the nodes are in place, so that a bone which has just been moved can
    // be found by name.
    RebindSkins(pObject->m_spRoot, nameMap);
    return true;
}

// An explicit stack replaces recursion. The last child is popped first and emplace keeps the first
// node met, so of two siblings sharing a new name the later one is mapped. Hidden nodes are mapped
// too, and a null object adds nothing but still gives true.
bool CObject::CollectNodes(CObject* pObject, CNodeNameMap& nameMap)
{
    if (!pObject || !pObject->m_spRoot)
        return true;
    std::vector<NiAVObject*> vpStack{pObject->m_spRoot};
    while (!vpStack.empty())
    {
        NiAVObject* p = vpStack.back();
        vpStack.pop_back();
        NiNode* pNode = NiDynamicCast<NiNode>(p);
        if (!pNode)
            continue;
        if (!pNode->GetNameString().empty())
            nameMap.emplace(pNode->GetNameString(), pNode);
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
        {
            if (NiAVObject* pChild = pNode->GetAt(i))
                vpStack.push_back(pChild);
        }
    }
    return true;
}

// Init hides fur in the file it loads; this does the same over the current tree, including parts
// joined since.
void CObject::ApplyFurOption(CObject* pObject, const CObjectInit& init)
{
    if (pObject && pObject->m_spRoot && init.m_iFurOption == CObjectInit::FUR_HIDDEN)
        HideFur(pObject->m_spRoot);
}

void HideFur(NiAVObject* pObject)
{
    if (!pObject)
        return;
    // The controllers are gathered before removal because RemoveController changes the list that
    // GetNext walks.
    std::vector<NiTimeController*> vpFur;
    for (NiTimeController* p = pObject->GetControllers(); p; p = p->GetNext())
    {
        const std::string strClass = p->GetRTTI()->GetName();
        if (strClass == "NiFurGravityController" || strClass == "NiFurSpringController")
            vpFur.push_back(p);
    }
    for (NiTimeController* p : vpFur)
        pObject->RemoveController(p);
    if (NiGeometry* pGeometry = NiDynamicCast<NiGeometry>(pObject))
    {
        if (EqualsNoCase(pGeometry->GetShaderName(), "FurFinShader") ||
            EqualsNoCase(pGeometry->GetShaderName(), "FurMaterial"))
            pGeometry->SetAppCulled(true);
    }
    if (NiNode* pNode = NiDynamicCast<NiNode>(pObject))
    {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            HideFur(pNode->GetAt(i));
    }
}

void AttachModel(const CObjectInit& init, CObject* pOwner)
{
    CObjectLoader* pLoader = GetLoader(init);
    if (!pLoader || !pOwner || !pOwner->GetRoot())
        return;
    // Loading comes before RemoveObject, so a failed load leaves the owner registered and
    // unchanged.
    NiNodePtr spModel = LoadWithFolders(*pLoader, init, init.m_file);
    if (!spModel)
    {
        SDK_WARNING("Could not load %s", init.m_file.ToString().c_str());
        return;
    }
    init.m_pRenderer->RemoveObject(pOwner);
    pOwner->GetRoot()->AttachChild(spModel);
    // The offset stored on the file's root is dropped, so the model sits at the origin of the
    // owner's root.
    spModel->SetTranslate(NiPoint3::ZERO);
    FinishUpdate(pOwner->GetRoot());
    StartTimeControllers(spModel, spModel, 0.0f);
    init.m_pRenderer->AddObject(pOwner);
    SetSelectiveUpdateFlags(pOwner->GetRoot(), true, true, false, false);
}

// Built on first use and shared by the whole process; Release takes out the entries of its own
// object.
std::list<CPendingObject>& GetPendingObjects()
{
    static std::list<CPendingObject> s_kPending;
    return s_kPending;
}
} // namespace Gfx
