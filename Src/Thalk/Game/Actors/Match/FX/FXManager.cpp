/*
 * Loads the FX definitions listed in an XML file, either from a file system or from the files
 * embedded in the program, and serves them by name and by index. LoadList notes the source first,
 * because OpenDocument, HasDocument and GetFxFilePath all read it, then creates and registers each
 * FX, resolves the data texts and computes the checksum. The name map owns the definitions, and
 * the index vector holds plain pointers into it. A new load or Destroy therefore ends the life of
 * every definition handed out earlier. Faults in single entries are logged and skipped, so a load
 * can succeed with fewer definitions than its list names.
 */
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

#include <strings.h>

namespace Thalk
{
namespace
{
constexpr const char* FX_LIST_FILE = "FX.xml";
constexpr const char* OWN_CLASSES_FILE = "FXClasses.xml";

// The holder is a local static, so it is built on first use. Keeping a unique_ptr lets Destroy
// drop the manager and a later GetInstance start a new, empty one.
std::unique_ptr<FXManager>& Instance()
{
    static std::unique_ptr<FXManager> s_pInstance;
    return s_pInstance;
}

std::unique_ptr<Sdk::CDataTree> LoadDocument(Sdk::CFileSystem* pFileSystem, const std::string& strPath)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFileSystem, Sdk::CPath(strPath), false, false));
}

// Without a file system the test goes to the global Sdk::Exists.
bool Exists(Sdk::CFileSystem* pFileSystem, const std::string& strPath)
{
    return pFileSystem ? pFileSystem->Exists(Sdk::CPath(strPath)) : Sdk::Exists(Sdk::CPath(strPath));
}

// Compares plain ASCII ranges, so the locale has no effect and accented letters are refused.
bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
} // namespace

Sdk::CLog* GetFxLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

void LogFxLoadFault(const std::string& strText)
{
    Sdk::CLog::Printf(GetFxLog(), "FX load: %s", strText.c_str());
}

const char* GetFxFolder()
{
    return "Data/FX/";
}

const char* GetFxReservoirFolder()
{
    return "Reservoir_FX/";
}

const char* GetChestLoveFxName()
{
    return "ChestLove";
}

const char* GetFxWeaponNodeName()
{
    return "FX_Weapon";
}

// With neither "." nor "/" allowed, a name cannot step out of the FX folder when it becomes part
// of a path: "Fire_2" passes, "../Fire" does not.
bool IsPlainFxName(const std::string& strName)
{
    if (strName.empty())
        return false;
    for (const char c : strName)
    {
        if (!IsLetterOrDigit(c) && c != '_')
            return false;
    }
    return true;
}

bool IsPlainFileName(const std::string& strName)
{
    // Refusing a leading dot rules out "." and "..", while dots further on stay allowed for
    // extensions: "rock-1.nif" passes, "..", "a/b" and the empty name fail.
    if (strName.empty() || strName.front() == '.')
        return false;
    for (const char c : strName)
    {
        if (!IsLetterOrDigit(c) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// Looks at the game's file system or the disk, never at the embedded files, even when the
// definitions themselves were loaded from those.
bool FxPathExists(const std::string& strPath)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return Exists(pGame ? pGame->GetFileSystem() : nullptr, strPath);
}

FXManager& FXManager::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<FXManager>();
    return *Instance();
}

// References from GetInstance and pointers to its definitions dangle after this, so callers must
// fetch them again.
void FXManager::Destroy()
{
    Instance().reset();
}

void FXManager::LoadFxSounds()
{
    CSoundGame* pGame = GetSoundGame();
    CSoundManager* pSound = pGame ? pGame->GetSoundManager() : nullptr;
    CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CDataTree* pConfig = pHost ? pHost->GetGameConfig() : nullptr;
    // Sounds are optional: without a sound manager or a game configuration the FX load goes on
    // without them.
    if (!pSound || !pConfig)
        return;
    for (const char* szList : {"FX", "Voices"})
        pSound->LoadGroups(pConfig->GetChild("Sound", szList));
}

bool FXManager::Load(Sdk::CFileSystem* pFileSystem, const std::string& strFolder)
{
    return LoadList(pFileSystem, strFolder, false);
}

bool FXManager::LoadCompiledIn()
{
    return LoadList(nullptr, GetFxFolder(), true);
}

// The source chosen by the last LoadList decides here, and m_pFileSystem is ignored in compiled-in
// mode. The caller owns the document; null means it could not be opened.
std::unique_ptr<Sdk::CDataTree> FXManager::OpenDocument(const std::string& strPath) const
{
    if (m_bCompiledIn)
        return std::unique_ptr<Sdk::CDataTree>(Sdk::OpenEmbeddedFile(strPath));
    return LoadDocument(m_pFileSystem, strPath);
}

bool FXManager::HasDocument(const std::string& strPath) const
{
    return m_bCompiledIn ? Sdk::HasEmbeddedFile(strPath) : Exists(m_pFileSystem, strPath);
}

bool FXManager::LoadList(Sdk::CFileSystem* pFileSystem, const std::string& strFolder, bool bCompiledIn)
{
    LoadFxSounds();
    // These three members must be set before the first OpenDocument call. The file system is not
    // owned and is used again by any later CreateFx, so it has to outlive those calls.
    m_pFileSystem = pFileSystem;
    m_strFolder = strFolder;
    m_bCompiledIn = bCompiledIn;
    const std::unique_ptr<Sdk::CDataTree> pList = OpenDocument(strFolder + FX_LIST_FILE);
    // The old definitions go even when the new list could not be opened: a false result leaves the
    // manager empty, with checksum 0. The vector is cleared along with the map because its
    // pointers would otherwise dangle.
    m_vFXVector.clear();
    m_kFxMap.clear();
    m_vkOwnClasses.clear();
    m_uiChecksum = 0;
    if (!pList)
        return false;
    // This document is optional, so its absence does not fail the load; an entry lacking Name or
    // Class is passed over.
    if (const std::unique_ptr<Sdk::CDataTree> pClasses = OpenDocument(strFolder + OWN_CLASSES_FILE))
    {
        for (int i = 0; i < pClasses->GetNbChildren(); ++i)
        {
            const Sdk::CDataTree* pEntry = pClasses->GetChildAt(i);
            const Sdk::CDataTree* pName = pEntry->GetChild("Name");
            const Sdk::CDataTree* pClass = pEntry->GetChild("Class");
            if (pName && pClass)
                m_vkOwnClasses.emplace_back(pName->m_Value.ToString(), pClass->m_Value.ToString());
        }
    }
    for (int i = 0; i < pList->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pList->GetChildAt(i);
        // The tag is compared without regard to case, so "fx" and "Fx" entries count too, and
        // children with other names are ignored.
        if (strcasecmp(pChild->m_strName.c_str(), "FX") != 0)
            continue;
        const std::string strName = pChild->m_Value.ToString();
        // On a duplicate the first definition stays, and the repeated entry uses up no index.
        if (m_kFxMap.count(strName) != 0)
        {
            SDK_ASSERT_TEXT(false, "false", strName + " : Already loaded!");
            LogFxLoadFault(strName + " : Already loaded!");
            continue;
        }
        std::unique_ptr<FX> pFx = CreateFx(strName);
        if (!pFx)
        {
            SDK_ASSERT_TEXT(false, "false", strName + " : Problem in initialisation");
            LogFxLoadFault(strName + " : Problem in initialisation");
            continue;
        }
        // The map's size before insertion equals the vector's size, so indexes stay dense and
        // match vector positions. For a list A, B, C where B fails to load, A gets 0 and C gets 1.
        const std::int32_t iIndex = static_cast<std::int32_t>(m_kFxMap.size());
        pFx->SetIndex(iIndex);
        // The raw pointer is taken before pFx is moved away. It stays valid afterwards, since
        // moving a unique_ptr leaves the FX at the same address.
        m_vFXVector.push_back(pFx.get());
        const bool bInsertOk = m_kFxMap.emplace(strName, std::move(pFx)).second;
        SDK_ASSERT_TEXT(m_vFXVector[static_cast<std::size_t>(iIndex)]->GetIndex() == iIndex,
                        "m_vFXVector[iIndex]->GetIndex()==iIndex", "index de chiotte!");
        SDK_ASSERT_TEXT(bInsertOk, "bInsertOk", "insertion failed!");
    }
    ResolveDataTexts();
    // Runs last, so the checksum covers the definitions as they stand after their texts are
    // resolved.
    ComputeChecksum();
    return true;
}

void FXManager::ResolveDataTexts()
{
    for (const auto& [strName, pFx] : m_kFxMap)
    {
        pFx->ResolveDataShowFx();
        pFx->ResolveSubFxData();
    }
}

void FXManager::ComputeChecksum()
{
    // One running checksum passes through all definitions in the map's name order, not in list
    // order.
    CSyncChecksum kChecksum(0xFFFFFFFFu);
    for (const auto& [strName, pFx] : m_kFxMap)
        pFx->UpdateCrc(kChecksum);
    m_uiChecksum = kChecksum.GetValue();
}

// The second path is returned without being tested, so a missing file shows up only when CreateFx
// fails to open it. For "Fire" in "Data/FX/" the candidates are "Data/FX/Fire.xml", then
// "Data/FX/Fire/Fire.xml".
std::string FXManager::GetFxFilePath(const std::string& strName) const
{
    const std::string strFlat = m_strFolder + strName + ".xml";
    return HasDocument(strFlat) ? strFlat : m_strFolder + strName + "/" + strName + ".xml";
}

// The result belongs to the caller and is neither registered nor given an index; LoadList does
// both.
std::unique_ptr<FX> FXManager::CreateFx(const std::string& strName) const
{
    // The name builds the file's path: only letters, digits and "_".
    if (!IsPlainFxName(strName))
    {
        SDK_ASSERT_TEXT(false, "false", "FX name refused: " + strName);
        LogFxLoadFault("FX name refused: " + strName);
        return nullptr;
    }
    const std::string strPath = GetFxFilePath(strName);
    const std::unique_ptr<Sdk::CDataTree> pDocument = OpenDocument(strPath);
    if (!pDocument)
    {
        LogFxLoadFault("no definition file " + strPath + " for " + strName);
        return nullptr;
    }
    auto pFx = std::make_unique<FX>(strName);
    // The FX outlives pDocument, which is freed on return, so nothing that Load keeps may point
    // into the document.
    if (pFx->Load(pDocument.get()))
        return pFx;
    SDK_ASSERT_TEXT(false, "false", "Problem in " + strName + " FX initialisation");
    LogFxLoadFault("Problem in " + strName + " FX initialisation");
    return nullptr;
}

// The manager keeps ownership; the pointer holds until the next load or Destroy.
const FX* FXManager::GetFx(const std::string& strName) const
{
    const auto it = m_kFxMap.find(strName);
    return it == m_kFxMap.end() ? nullptr : it->second.get();
}

FX* FXManager::GetMutableFx(const std::string& strName)
{
    const auto it = m_kFxMap.find(strName);
    return it == m_kFxMap.end() ? nullptr : it->second.get();
}

const FX* FXManager::GetFxByIndex(std::int32_t iIndex) const
{
    // Valid indexes run from 0 to GetCount() - 1; the negative test comes first because the cast
    // would turn -1 into a huge unsigned value.
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_vFXVector.size())
        return nullptr;
    return m_vFXVector[static_cast<std::size_t>(iIndex)];
}
} // namespace Thalk
