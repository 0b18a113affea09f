#pragma once

#include "Gfx/ObjectLoader.h"
#include "Platform/Gamebryo/NiActorManager.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/File/Path.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Gfx
{
class CRenderer;

// What a model is made from: its file (".nif" or ".kfm"), where it stands,
// the renderer that loads and shows it, extra texture folders and the fur option.
class CObjectInit
{
    SDK_CLASS_DESC_ROOT(CObjectInit)

public:
    static constexpr int32_t FUR_HIDDEN = 1;

    CObjectInit(const Sdk::CPath& file, const NiPoint3& kPosition, CRenderer* pRenderer, int32_t iFurOption);
    CObjectInit(const CObjectInit& other) = default;
    CObjectInit& operator=(const CObjectInit& other) = default;
    virtual ~CObjectInit() = default;

    void AddTextureFolder(const Sdk::CPath& folder) { m_vTextureFolders.push_back(folder); }

    NiPoint3 m_kPosition;
    Sdk::CPath m_file;
    std::vector<Sdk::CPath> m_vTextureFolders;
    CRenderer* m_pRenderer;
    int32_t m_iFurOption;
    int32_t m_iSpare = 0;
};

// Node names to nodes, the first node of a name winning.
using CNodeNameMap = std::map<std::string, NiNode*>;

// A renderable model: a clone of a loaded ".nif", or a ".kfm" actor with its
// model; shown through its renderer. Owners call Release before deleting it.
class CObject
{
    SDK_CLASS_DESC_ROOT(CObject)

public:
    CObject();
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual bool Init(const CObjectInit& init);
    virtual void Release();
    virtual bool Update(float fFrameTime);

    bool Refresh();
    bool AttachNif(const CObjectInit& init, const Sdk::CPath& path, NiNode* pParent);
    static bool MergeNif(CObject* pObject, const CObjectInit& init, const Sdk::CPath& path, CNodeNameMap& nameMap,
                         std::vector<NiGeometry*>& vpAdded);
    static bool CollectNodes(CObject* pObject, CNodeNameMap& nameMap);
    static void ApplyFurOption(CObject* pObject, const CObjectInit& init);

    NiNode* GetRoot() const { return m_spRoot; }
    NiActorManager* GetActorManager() const { return m_spActorManager; }
    CObjectKFMTool* GetKFMTool() const { return m_spKFMTool; }
    CRenderer* GetRenderer() const { return m_pRenderer; }

private:
    CObjectKFMToolPtr m_spKFMTool;
    NiNodePtr m_spRoot;
    NiActorManagerPtr m_spActorManager;
    CRenderer* m_pRenderer = nullptr;
};

// Hides fur in the tree: fur controllers go, fur geometry is culled.
void HideFur(NiAVObject* pObject);
// Loads the record's file and hangs it under the owner's root.
void AttachModel(const CObjectInit& init, CObject* pOwner);

struct CPendingObject
{
    CObjectInit m_init;
    CObject* m_pOwner;
};
// Attachments asked for one step later, oldest first; created on first use.
std::list<CPendingObject>& GetPendingObjects();
} // namespace Gfx
