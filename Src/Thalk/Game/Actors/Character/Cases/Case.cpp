/*
 * Reads the crate list into Case objects and looks them up by name. CaseList::Load empties the
 * list, parses the file and lets each "Case" element fill itself through Case::Load; an element
 * that fails is dropped and the others are kept. The one CaseList is created at the first
 * GetInstance and lives until Destroy, and a pointer from Find holds only until the list is next
 * emptied.
 */
#include "Thalk/Game/Actors/Character/Cases/Case.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

namespace Thalk
{
namespace
{
std::unique_ptr<CaseList>& Instance()
{
    static std::unique_ptr<CaseList> s_spInstance;
    return s_spInstance;
}

// The child's text, or null when the child is missing.
const Sdk::CDataTree* Child(const Sdk::CDataTree* pNode, const char* szKey)
{
    return pNode ? pNode->GetChild(szKey) : nullptr;
}
} // namespace

bool Case::Load(const Sdk::CDataTree* pNode)
{
    const Sdk::CDataTree* pFile = Child(pNode, "CaseFile");
    if (!pFile)
    {
        // The name is read after the file, so it is still empty here.
        SDK_ASSERT_TEXT(false, "false", "Missing <CaseFile> markup in " + m_strName + " Case");
        return false;
    }
    m_strCaseFile = pFile->m_Value.ToString();
    const Sdk::CDataTree* pName = Child(pNode, "Name");
    if (!pName)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <Name> markup in Case");
        return false;
    }
    m_strName = pName->m_Value.ToString();
    // OnThrow is optional, but once it is there its FX must be given and known, or the whole crate
    // is refused.
    const Sdk::CDataTree* pOnThrow = Child(pNode, "OnThrow");
    if (!pOnThrow)
        return true;
    const Sdk::CDataTree* pFx = Child(pOnThrow, "FX");
    if (!pFx)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <FX> markup in " + m_strName + " Case");
        return false;
    }
    const std::string strFx = pFx->m_Value.ToString();
    // The crate keeps a plain pointer and doesn't own the FX, so the manager must know the FX
    // before the crate list is loaded.
    m_pOnThrowFx = FXManager::GetInstance().GetFx(strFx);
    if (!m_pOnThrowFx)
    {
        SDK_ASSERT_TEXT(false, "false", "Unable to find the FX named" + strFx);
        return false;
    }
    return true;
}

CaseList& CaseList::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<CaseList>();
    return *Instance();
}

void CaseList::Destroy()
{
    Instance().reset();
}

bool CaseList::Load(Sdk::CFileSystem* pFileSystem, const std::string& strPath)
{
    const std::unique_ptr<Sdk::CDataTree> spDocument(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFileSystem, Sdk::CPath(strPath), false, false));
    // Emptied before the result is checked, so a file that can't be read doesn't leave the old
    // crates behind.
    Clear();
    if (!spDocument)
        return false;
    for (int i = 0; i < spDocument->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = spDocument->GetChildAt(i);
        if (pChild->m_strName != "Case")
            continue;
        auto spCase = std::make_unique<Case>();
        if (spCase->Load(pChild))
            m_vspCases.push_back(std::move(spCase));
    }
    return true;
}

const Case* CaseList::Find(const std::string& strName) const
{
    for (const auto& spCase : m_vspCases)
    {
        if (spCase->m_strName == strName)
            return spCase.get();
    }
    return nullptr;
}
} // namespace Thalk
