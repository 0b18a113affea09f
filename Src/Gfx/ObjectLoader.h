#pragma once

#include "Platform/Gamebryo/NiActorManager.h"
#include "Platform/Gamebryo/NiCloningProcess.h"
#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiSearchPath.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Platform/Gamebryo/NiTArray.h"
#include "Sdk/File/Path.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Gfx
{
// NiKFMTool under its own class name.
class CObjectKFMTool : public NiKFMTool
{
public:
    const char* GetClassName() const override { return "CObjectKFMTool"; }
};
NiSmartPointer(CObjectKFMTool);

// Texture candidates for a model being read: the stored name, the name
// beside the model, then beside each extra folder; first all with ".dds",
// then all with the stored extension.
class CObjectTextureNiSearchPath : public NiSearchPath
{
public:
    CObjectTextureNiSearchPath(const Sdk::CPath& modelFile, std::vector<Sdk::CPath> vFolders);
    void Reset() override;
    bool GetNextSearchPath(char* pcPath, size_t uiPathSize) override;

private:
    Sdk::CPath m_modelFile;
    std::vector<Sdk::CPath> m_vFolders;
    unsigned int m_uiCandidates;
    unsigned int m_uiIndex = 0;
    bool m_bSecondPass = false;
};

// Reads every model and animation description once, keeps it under the
// checksum of its file name, and hands out clones. Nodes of a model that
// name other ".nif" files in their user properties receive them at load.
class CObjectLoader
{
public:
    explicit CObjectLoader(NiCloningProcess::ECopyType eCopyType);
    virtual ~CObjectLoader();
    CObjectLoader(const CObjectLoader&) = delete;
    CObjectLoader& operator=(const CObjectLoader&) = delete;

    NiNodePtr LoadNif(const std::string& strFile);
    // Caches the file without handing out a clone (preloading).
    bool LoadFile(const std::string& strFile);
    NiActorManagerPtr LoadActor(const std::string& strFile, NiKFMTool* pkTool, bool bCumulative, bool bLoadFromDisk);
    void AddSearchPath(const Sdk::CPath& folder) { m_vTemporaryFolders.push_back(folder); }
    void ClearSearchPaths() { m_vTemporaryFolders.clear(); }
    const std::vector<Sdk::CPath>& GetSearchPaths() const { return m_vTemporaryFolders; }

    // How many distinct files were read (each read fills one cache entry).
    size_t GetCachedModelCount() const { return m_kModelCache.GetCount(); }
    size_t GetCachedActorCount() const { return m_kActorCache.GetCount(); }

private:
    NiNode* LoadCachedRoot(const std::string& strFile);
    void IncludePass(NiNode* pkRoot);

    NiStream m_kStream;
    NiCloningProcess m_kCloning;
    static constexpr unsigned int CACHE_BUCKETS = 37;
    NiTMap<uint32_t, NiNodePtr> m_kModelCache{CACHE_BUCKETS};
    NiTMap<uint32_t, NiActorManagerPtr> m_kActorCache{CACHE_BUCKETS};
    std::vector<Sdk::CPath> m_vTemporaryFolders;
};

// Loads a ".kfm": sequence files reduced to their file names, the model
// path made the KFM's own name with ".nif". Null on any KFM error.
CObjectKFMToolPtr LoadKFMTool(const Sdk::CPath& path);

// The user-property element "<section>...</section>" of the node's
// "UserPropBuffer" text, or empty.
std::string GetUserProp(NiAVObject* pkNode, const std::string& strSection);
// The text of one key inside that element, read as a data tree, or empty.
std::string GetXmlUserProp(NiAVObject* pkNode, const std::string& strSection, const std::string& strKey);
} // namespace Gfx
