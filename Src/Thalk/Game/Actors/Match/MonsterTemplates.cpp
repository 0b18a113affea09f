#include "Thalk/Game/Actors/Match/MonsterTemplates.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/File/FileOperations.h"
#include "Thalk/Game/Actors/Character/Character.h"

#include <vector>

namespace Thalk
{
namespace
{
std::unique_ptr<CMonsterTemplates> s_spInstance;

// Every file below the folder, each folder listed when it is met; an explicit
// stack keeps a deep tree off the C stack.
std::vector<Sdk::CPath> ListFiles(const Sdk::CPath& kRoot)
{
    std::vector<Sdk::CPath> vkFiles;
    std::vector<Sdk::CPath> vkFolders{kRoot};
    while (!vkFolders.empty())
    {
        const Sdk::CPath kFolder = vkFolders.back();
        vkFolders.pop_back();
        Sdk::CDirectoryIterator it;
        if (!it.First(kFolder))
            continue;
        std::vector<Sdk::CPath> vkSubFolders;
        for (; !it.GetPath().IsEmpty(); it.Next())
        {
            if (Sdk::IsDirectory(it.GetPath()))
                vkSubFolders.push_back(it.GetPath());
            else
                vkFiles.push_back(it.GetPath());
        }
        vkFolders.insert(vkFolders.end(), vkSubFolders.rbegin(), vkSubFolders.rend());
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
        m_mapFolders.emplace(spList->GetChild("Monster", i)->GetString(), NO_FILE);
    const Sdk::CPath kRoot = Sdk::ResolveNameCase(Sdk::CPath(MODEL_FOLDER));
    for (const Sdk::CPath& kFile : ListFiles(kRoot))
    {
        const std::string strLeaf = kFile.GetLeaf();
        const std::string::size_type uiDot = strLeaf.rfind('.');
        if (uiDot == std::string::npos || strLeaf.compare(uiDot, std::string::npos, ".kfm") != 0)
            continue;
        const auto it = m_mapFolders.find(strLeaf.substr(0, uiDot));
        if (it != m_mapFolders.end())
            it->second = kFile.GetParent().ToString();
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
