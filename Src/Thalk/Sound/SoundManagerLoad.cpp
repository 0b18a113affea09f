// Loading of sound groups from configuration nodes.

#include "Thalk/Sound/SoundManager.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Sdk/Sound/DataFile.h"
#include "Sdk/Sound/SoundSystem.h"
#include "Thalk/Sound/SoundGame.h"

namespace Thalk
{
namespace
{
// Each row gives a flag and the text MakeSoundKey appends when it is set or clear. FMOD_3D has a
// text for both cases, so a key names its 2D or 3D form explicitly.
struct CKeySuffix
{
    FMOD_MODE m_uiFlag;
    const char* m_pcSet;
    const char* m_pcUnset;
};

// The mode flags that make two loads of one file different sounds.
constexpr CKeySuffix kKeySuffixes[] = {
    {FMOD_SOFTWARE, "Soft", ""},    {FMOD_CREATESTREAM, "Stream", ""}, {FMOD_3D, "3D", "2D"},
    {FMOD_LOOP_NORMAL, "Loop", ""}, {0x4000000, "CustomRolloff", ""},
};

// A-Z only; every other byte stays.
std::string UpperCase(std::string strText)
{
    for (char& c : strText)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return strText;
}

// Null while there is no game object; ResolveSoundPath and FileExists then work on the plain path
// instead.
Sdk::CFileSystem* GameFileSystem()
{
    CSoundGame* pGame = GetSoundGame();
    return pGame ? pGame->GetFileSystem() : nullptr;
}
} // namespace

std::string CSoundManager::MakeSoundKey(const std::string& strPath, FMOD_MODE uiMode)
{
    // The suffixes follow the order of the table: "a.ogg" with FMOD_3D and FMOD_LOOP_NORMAL gives
    // "a.ogg3DLoop", and mode 0 gives "a.ogg2D". Flags that have no row leave the key unchanged,
    // so modes that differ only in those share one sound.
    std::string strKey = strPath;
    for (const CKeySuffix& suffix : kKeySuffixes)
        strKey += (uiMode & suffix.m_uiFlag) ? suffix.m_pcSet : suffix.m_pcUnset;
    return strKey;
}

CSoundGroupInfo* CSoundManager::FindGroup(const std::string& strName) const
{
    // NewGroup stores its keys in upper case, so "Steps" and "STEPS" find the same group.
    auto it = m_mGroups.find(UpperCase(strName));
    return it == m_mGroups.end() ? nullptr : it->second.get();
}

bool CSoundManager::LoadGroups(const Sdk::CDataTree* pNode)
{
    if (!pNode)
        return false;
    CSoundGame* pGame = GetSoundGame();
    // Disabled sound counts as a successful load, although no group is added.
    if (pGame && pGame->GetScriptBool("SoundDisable", false))
        return true;
    LoadSoundGroups(pNode->GetChild("Groups"));
    return true;
}

bool CSoundManager::UnloadGroups(const Sdk::CDataTree* pNode)
{
    return pNode != nullptr;
}

bool CSoundManager::LoadSoundGroups(const Sdk::CDataTree* pGroups)
{
    Sdk::CLogBlock block(Sdk::GetAppLog(), "Groups");
    if (!pGroups)
        return false;
    const Sdk::CDataTree* pParams = pGroups->GetChild("Params");
    const Sdk::CDataTree* pList = pGroups->GetChild("List");
    Sdk::CLog::Printf(Sdk::GetAppLog(), "Default sound params");
    // A later load updates the existing object in place: keys missing from the new node keep their
    // earlier values. Groups already loaded hold their own copy and do not follow the change.
    if (m_pDefaultParams)
        LoadParams(m_pDefaultParams.get(), pParams, nullptr);
    else
        m_pDefaultParams = NewParams(pParams, nullptr);
    if (!m_pDefaultParams)
    {
        SDK_WARNING("Could not find sounds parameters default configuration !");
        return false;
    }
    if (!pList)
        return true;

    Sdk::CLogBlock listBlock(Sdk::GetAppLog(), "Load sound groups");
    for (int i = 0; i < pList->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pGroupNode = pList->GetChildAt(i);
        if (FindGroup(pGroupNode->m_strName))
            continue; // the group loaded first stays as it is
        // The limit counts the groups of earlier loads too. Names already loaded are skipped
        // before this test, so they neither use up room nor end the loop.
        if (m_mGroups.size() >= MAX_GROUPS)
        {
            SDK_WARNING("Too many sound groups: \"%s\" and the ones after it are not loaded",
                        pGroupNode->m_strName.c_str());
            break;
        }
        CSoundGroupInfo* pInfo = NewGroup(pGroupNode);
        const Sdk::CDataTree* pSounds = pGroupNode->GetChild("List");
        // The group stays registered without sounds, and FindGroup still returns it.
        if (!pSounds)
            continue;
        for (int e = 0; e < pSounds->GetNbChildren(); ++e)
        {
            const Sdk::CDataTree* pEntry = pSounds->GetChildAt(e);
            // Variant 0 is the name itself, variants 1, 2, ... are "_01", "_02", ...;
            // a missing name does not stop the numbered ones, a missing number does.
            for (int v = 0; v < MAX_VARIANTS; ++v)
            {
                CSound* pSound = nullptr;
                std::unique_ptr<CSoundParams> pSoundParams;
                if (LoadSoundFile(pEntry, pSound, pSoundParams, pInfo, v))
                {
                    // A refused sound ends the variants of this entry only; the next entry starts
                    // again at variant 0. The CSound stays in m_mSounds, which owns it, while the
                    // group gets a plain pointer.
                    if (!pInfo->m_pGroup->AddSound(pSound, pInfo, std::move(pSoundParams)))
                        break;
                }
                else if (v >= 1)
                    break;
            }
        }
    }
    return true;
}

CSoundGroupInfo* CSoundManager::NewGroup(const Sdk::CDataTree* pGroupNode)
{
    if (!pGroupNode)
        return nullptr;
    auto pInfo = std::make_unique<CSoundGroupInfo>();
    // The group is given the address of its info. Moving the unique_ptr into the map does not move
    // the object, so that address and the returned pRaw stay valid.
    pInfo->m_pGroup = std::make_unique<CSoundGroup>(pGroupNode->m_strName, pInfo.get());
    pInfo->m_pParams = NewParams(pGroupNode->GetChild("Params"), m_pDefaultParams.get());
    CSoundGroupInfo* pRaw = pInfo.get();
    // Assigning over an existing key would destroy the old info and its group, so the caller
    // checks FindGroup first.
    m_mGroups[UpperCase(pGroupNode->m_strName)] = std::move(pInfo);
    return pRaw;
}

std::unique_ptr<CSoundParams> CSoundManager::NewParams(const Sdk::CDataTree* pNode, const CSoundParams* pBase) const
{
    auto pParams = std::make_unique<CSoundParams>();
    LoadParams(pParams.get(), pNode, pBase);
    return pParams;
}

void CSoundManager::LoadParams(CSoundParams* pHolder, const Sdk::CDataTree* pNode, const CSoundParams* pBase) const
{
    if (!pHolder)
        return;
    // The whole parent level is copied before Load overwrites the keys that are present; the other
    // order would lose the node's values. Without a base the holder keeps what it already has.
    if (pBase)
        *pHolder = *pBase;
    pHolder->Load(pNode);
}

bool CSoundManager::FileExists(const Sdk::CPath& path) const
{
    if (Sdk::CFileSystem* pFiles = GameFileSystem())
        return pFiles->Exists(path);
    return Sdk::Exists(path);
}

bool CSoundManager::ResolveSoundPath(const std::string& strName, int iVariant, Sdk::CPath& path) const
{
    Sdk::CFileSystem* pFiles = GameFileSystem();
    path = pFiles ? pFiles->GetFullPath(Sdk::CPath(strName)) : Sdk::CPath(strName);
    if (!path.IsValid())
        return false;
    // "fx/step.ogg" with variant 3 becomes "fx/step_03.ogg". The number is padded to two digits
    // but not cut, so variant 100 gives "_100".
    if (iVariant > 0)
        path = path.GetParent() / Sdk::CPath(path.GetStem() + Sdk::Format("_%02d", iVariant) + path.GetExtension());
    if (FileExists(path))
        return true;
    const std::string strExtension = path.GetExtension();
    // The alternatives are tried in list order and the first existing file wins. They are joined
    // straight to the stem, so each must bring its own dot. The variant number is already part of
    // the stem here.
    for (const std::string& strAlternative : m_vAlternativeExtensions)
    {
        if (strAlternative == strExtension)
            continue;
        const Sdk::CPath candidate = path.GetParent() / Sdk::CPath(path.GetStem() + strAlternative);
        if (FileExists(candidate))
        {
            path = candidate;
            return true;
        }
    }
    return false;
}

bool CSoundManager::LoadSoundFile(const Sdk::CDataTree* pEntry, CSound*& pSound, std::unique_ptr<CSoundParams>& pParams,
                                  CSoundGroupInfo* pInfo, int iVariant)
{
    // Both outputs are cleared first, so every failing return leaves them null.
    pSound = nullptr;
    pParams.reset();
    if (!pEntry)
        return false;
    std::string strName = pEntry->GetChildString("Filename", "");
    Sdk::TrimLeft(&strName, " \r\n");
    if (strName.empty())
    {
        SDK_MESSAGE("Could not read sound filename");
        return false;
    }
    // Names come from data: they stay inside the game's folders.
    if (!Sdk::IsSafeDataName(strName))
    {
        // After a failed variant 0 the caller still asks for variant 1; warning only once avoids a
        // second message for the same name.
        if (iVariant == 0)
            SDK_WARNING("Sound file \"%s\" is outside the data folders and is not loaded", strName.c_str());
        return false;
    }
    Sdk::CPath path;
    if (!ResolveSoundPath(strName, iVariant, path))
        return false;
    // The parameters must exist before the sound, because their mode decides how the file is
    // opened. GetSound takes that mode by reference and may change it in the entry's own
    // parameters.
    pParams = NewParams(pEntry->GetChild("Params"), GetGroupParams(pInfo));
    pSound = GetSound(path.ToString(), pParams->m_uiMode);
    if (!pSound)
    {
        pParams.reset();
        return false;
    }
    return true;
}

CSound* CSoundManager::GetSound(const std::string& strPath, FMOD_MODE& uiMode)
{
    // Non-looping software sounds move to hardware, while looping ones keep software. This has to
    // happen before the key is built, so that the key describes the mode really used.
    if (m_bHardware && (uiMode & FMOD_SOFTWARE) && !(uiMode & FMOD_LOOP_NORMAL))
        uiMode = (uiMode & ~FMOD_SOFTWARE) | FMOD_HARDWARE;
    const std::string strKey = UpperCase(MakeSoundKey(strPath, uiMode));
    auto it = m_mSounds.find(strKey);
    if (it != m_mSounds.end())
        return it->second.get();
    if (!GetSoundSystem())
        return nullptr;
    std::unique_ptr<CSound> pSound = GetSoundSystem()->CreateSound(strPath, uiMode, nullptr);
    if (!pSound)
    {
        // A failure is not remembered: the next request for the same key tries to create the sound
        // again.
        Sdk::CLog::Printf(Sdk::GetAppLog(), "%s: %s", strPath.c_str(), GetSoundSystem()->GetLastError().c_str());
        return nullptr;
    }
    CSound* pRaw = pSound.get();
    m_mSounds[strKey] = std::move(pSound);
    return pRaw;
}
} // namespace Thalk
