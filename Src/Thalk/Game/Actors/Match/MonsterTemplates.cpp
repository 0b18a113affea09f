#include "Thalk/Game/Actors/Match/MonsterTemplates.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/File/FileOperations.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"

#include <algorithm>
#include <vector>

namespace Thalk
{
namespace
{
std::unique_ptr<CMonsterTemplates> s_spInstance;

// The entries of one folder, sorted by full path, so every machine lists them alike.
std::vector<Sdk::CPath> SortedEntries(const Sdk::CPath& kFolder)
{
    std::vector<Sdk::CPath> vkEntries;
    Sdk::CDirectoryIterator it;
    if (!it.First(kFolder))
        return vkEntries;
    for (; !it.GetPath().IsEmpty(); it.Next())
        vkEntries.push_back(it.GetPath());
    std::sort(vkEntries.begin(), vkEntries.end(),
              [](const Sdk::CPath& kA, const Sdk::CPath& kB) { return kA.ToString() < kB.ToString(); });
    return vkEntries;
}

// Every file below the folder, depth first, each folder listed when it is
// met in the sorted order; an explicit stack keeps a deep tree off the C stack.
std::vector<Sdk::CPath> ListFiles(const Sdk::CPath& kRoot)
{
    struct CFrame
    {
        std::vector<Sdk::CPath> m_vkEntries;
        std::size_t m_uiNext = 0;
    };
    std::vector<Sdk::CPath> vkFiles;
    std::vector<CFrame> vkStack;
    vkStack.push_back({SortedEntries(kRoot), 0});
    while (!vkStack.empty())
    {
        CFrame& kTop = vkStack.back();
        if (kTop.m_uiNext == kTop.m_vkEntries.size())
        {
            vkStack.pop_back();
            continue;
        }
        const Sdk::CPath kEntry = kTop.m_vkEntries[kTop.m_uiNext++];
        if (Sdk::IsDirectory(kEntry))
            vkStack.push_back({SortedEntries(kEntry), 0});
        else
            vkFiles.push_back(kEntry);
    }
    return vkFiles;
}
} // namespace

CMonsterTemplates& CMonsterTemplates::GetInstance()
{
    if (!s_spInstance)
        s_spInstance = std::make_unique<CMonsterTemplates>();
    return *s_spInstance;
}

void CMonsterTemplates::Destroy()
{
    s_spInstance.reset();
}

bool CMonsterTemplates::Load()
{
    const std::unique_ptr<Sdk::CDataTree> spList(Sdk::OpenEmbeddedFile(LIST_FILE));
    if (!spList)
        return false;
    m_mapFolders.clear();
    const int iCount = spList->CountChildren("Monster");
    for (int i = 0; i < iCount; ++i)
    {
        // A name builds a model path: only plain names are kept.
        const std::string strName = spList->GetChild("Monster", i)->GetString();
        if (CMatchLoad::IsPlainName(strName))
            m_mapFolders.emplace(strName, NO_FILE);
    }
    const Sdk::CPath kRoot = Sdk::ResolveNameCase(Sdk::CPath(MODEL_FOLDER));
    for (const Sdk::CPath& kFile : ListFiles(kRoot))
    {
        const std::string strLeaf = kFile.GetLeaf();
        const std::string::size_type uiDot = strLeaf.rfind('.');
        if (uiDot == std::string::npos || strLeaf.compare(uiDot, std::string::npos, ".kfm") != 0)
            continue;
        const auto it = m_mapFolders.find(strLeaf.substr(0, uiDot));
        if (it == m_mapFolders.end())
            continue;
        const std::string strFolder = kFile.GetParent().ToString();
        if (it->second != NO_FILE)
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(),
                              "Warning : the monster %s is found twice, in %s and in %s; %s is used", it->first.c_str(),
                              it->second.c_str(), strFolder.c_str(), strFolder.c_str());
        it->second = strFolder;
    }
    return true;
}

const std::string* CMonsterTemplates::FindFolder(const std::string& strName) const
{
    const auto it = m_mapFolders.find(strName);
    return it == m_mapFolders.end() ? nullptr : &it->second;
}

std::unique_ptr<CCharacterInit> CMonsterTemplates::MakeCharacterInit(const std::string& strName,
                                                                     const NiPoint3& kPosition,
                                                                     Sdk::CActor* pParent) const
{
    const std::string* pstrFolder = FindFolder(strName);
    const std::string strFolder = pstrFolder ? *pstrFolder : std::string();
    return std::make_unique<CCharacterInit>(pParent, kPosition, Sdk::CPath(strFolder + "/"),
                                            Sdk::CPath(strFolder + "/" + strName + ".kfm"));
}
} // namespace Thalk
