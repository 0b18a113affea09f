#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <strings.h>

namespace Thalk
{
namespace
{
constexpr const char* FX_LIST_FILE = "FX.xml";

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

} // namespace

const char* GetFxFolder()
{
    return "Data/FX/";
}

FXManager& FXManager::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<FXManager>();
    return *Instance();
}

void FXManager::Destroy()
{
    Instance().reset();
}

bool FXManager::Load(Sdk::CFileSystem* pFileSystem, const std::string& strFolder)
{
    m_pFileSystem = pFileSystem;
    m_strFolder = strFolder;
    const std::unique_ptr<Sdk::CDataTree> pList = LoadDocument(pFileSystem, strFolder + FX_LIST_FILE);
    m_vFXVector.clear();
    m_kFxMap.clear();
    m_uiChecksum = 0;
    if (!pList)
        return false;
    for (int i = 0; i < pList->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pList->GetChildAt(i);
        if (strcasecmp(pChild->m_strName.c_str(), "FX") != 0)
            continue;
        const std::string strName = pChild->m_Value.ToString();
        if (m_kFxMap.count(strName) != 0)
        {
            SDK_ASSERT_TEXT(false, "false", strName + " : Already loaded!");
            continue;
        }
        std::unique_ptr<FX> pFx = CreateFx(strName);
        if (!pFx)
        {
            SDK_ASSERT_TEXT(false, "false", strName + " : Problem in initialisation");
            continue;
        }
        pFx->SetIndex(static_cast<std::int32_t>(m_kFxMap.size()));
        m_vFXVector.push_back(pFx.get());
        m_kFxMap.emplace(strName, std::move(pFx));
    }
    CSyncChecksum kChecksum(0xFFFFFFFFu);
    for (const auto& [strName, pFx] : m_kFxMap)
        pFx->UpdateCrc(kChecksum);
    m_uiChecksum = kChecksum.GetValue();
    return true;
}

std::unique_ptr<FX> FXManager::CreateFx(const std::string& strName) const
{
    // The list names files: a name that would leave the folder is refused.
    if (!CMatchLoad::IsPlainName(strName))
        return nullptr;
    std::unique_ptr<Sdk::CDataTree> pDocument = LoadDocument(m_pFileSystem, m_strFolder + strName + ".xml");
    if (!pDocument)
        pDocument = LoadDocument(m_pFileSystem, m_strFolder + strName + "/" + strName + ".xml");
    if (!pDocument)
        return nullptr;
    auto pFx = std::make_unique<FX>(strName);
    if (pFx->Load(pDocument.get()))
        return pFx;
    SDK_ASSERT_TEXT(false, "false", "Problem in " + strName + " FX initialisation");
    return nullptr;
}

const FX* FXManager::GetFx(const std::string& strName) const
{
    const auto it = m_kFxMap.find(strName);
    return it == m_kFxMap.end() ? nullptr : it->second.get();
}

const FX* FXManager::GetFxByIndex(std::int32_t iIndex) const
{
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_vFXVector.size())
        return nullptr;
    return m_vFXVector[static_cast<std::size_t>(iIndex)];
}
} // namespace Thalk

namespace Thalk
{
bool FXManager::Launch(const CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, const CCharacter* pTarget)
{
    RecordLaunch(&kLauncher, kFx, iPhase, pTarget ? pTarget->GetName() : std::string(), kLauncher.GetPosition(),
                 NiPoint2(0.0f, 0.0f));
    return true;
}

bool FXManager::Launch(const CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, const CMecanism& kMecanism)
{
    RecordLaunch(&kLauncher, kFx, iPhase, kMecanism.GetNameRef(), kLauncher.GetPosition(), NiPoint2(0.0f, 0.0f));
    return true;
}

bool FXManager::LaunchOnCharacter(std::int32_t iPhase, const CCharacter* pLauncher, const FX* pFx,
                                  const NiPoint3& kPosition, const CCharacter* pTarget)
{
    if (!pFx || !pTarget)
        return false;
    RecordLaunch(pLauncher, *pFx, iPhase, pTarget->GetName(), kPosition, NiPoint2(0.0f, 0.0f));
    return true;
}

bool FXManager::LaunchOnArea(std::int32_t iPhase, const CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                             const NiPoint3& kDirection, float /*fValue*/, const CCharacter* pSource)
{
    if (!pFx)
        return false;
    RecordLaunch(pLauncher, *pFx, iPhase, pSource ? pSource->GetName() : std::string(), kPosition,
                 NiPoint2(kDirection.x, kDirection.y));
    return true;
}

void FXManager::LaunchProjectile(std::int32_t iPhase, const CCharacter* pLauncher, const FX* pFx,
                                 const NiPoint3& kPosition, const NiPoint2& kDirection, float /*fDamageMin*/,
                                 float /*fDamageMax*/, std::int32_t /*iDamageType*/, bool /*bPiercing*/,
                                 float /*fSpeed*/, float /*fRadius*/)
{
    if (pFx)
        RecordLaunch(pLauncher, *pFx, iPhase, std::string(), kPosition, kDirection);
}

bool FXManager::LaunchOnCharacterByName(const CCharacter* pLauncher, const std::string& strFx,
                                        const NiPoint3& kPosition, const CCharacter* pTarget)
{
    return LaunchOnCharacter(1, pLauncher, GetFx(strFx), kPosition, pTarget);
}

void FXManager::RecordLaunch(const CCharacter* pLauncher, const FX& kFx, std::int32_t iPhase,
                             const std::string& strTarget, const NiPoint3& kPosition, const NiPoint2& kDirection)
{
    m_kLastLaunch.m_strLauncher = pLauncher ? pLauncher->GetName() : std::string();
    m_kLastLaunch.m_strFx = kFx.GetName();
    m_kLastLaunch.m_iPhase = iPhase;
    m_kLastLaunch.m_strTarget = strTarget;
    m_kLastLaunch.m_kPosition = kPosition;
    m_kLastLaunch.m_kDirection = kDirection;
    ++(iPhase == 0 ? m_uiIncantations : m_uiLaunches);
}
} // namespace Thalk
