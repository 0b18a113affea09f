/*
 * Connects the sound layer to the game: CGameSound answers its questions about options, camera,
 * clock and actors, while the CGame methods start, update and release the sound manager. The link
 * is published before the manager starts and withdrawn after the manager is gone, so the manager
 * can use it throughout its life. Sound is optional, and its absence does not stop the run.
 */
#include "Thalk/App/GameSound.h"

#include "Platform/Gamebryo/NiCamera.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Sound/SoundManager.h"
#include "Thalk/UserData/Options.h"
#include "Thalk/UserData/UserData.h"

namespace Thalk
{
CSoundManager* CGameSound::GetSoundManager()
{
    return m_game.GetSoundManager();
}

Sdk::CRandomMT* CGameSound::GetLocalRandom()
{
    return m_game.GetLocalRandom();
}

Sdk::CFileSystem* CGameSound::GetFileSystem()
{
    return m_game.GetFileSystem();
}

bool CGameSound::GetScriptBool(const std::string& strName, bool bDefault)
{
    return m_game.GetGameScript() ? m_game.GetGameScript()->GetBool(strName, bDefault) : bDefault;
}

COptions* CGameSound::GetOptions() const
{
    CUserData* pUserData = m_game.GetUserData();
    return pUserData ? pUserData->GetOptions() : nullptr;
}

bool CGameSound::GetListenerCamera(Sdk::Math::CVector3& vPosition, Sdk::Math::CVector3& vDirection)
{
    const CActorGame* pRoot = GetActorGame();
    const CActorCamera* pCamera = pRoot ? pRoot->GetCamera() : nullptr;
    const NiCamera* pNiCamera = pCamera ? pCamera->GetNiCamera() : nullptr;
    // Both outputs are left untouched on false, which lets the caller keep its previous listener.
    if (!pNiCamera)
        return false;
    const NiPoint3& kLocation = pNiCamera->GetWorldTranslate();
    const NiPoint3 kDirection = pNiCamera->GetWorldDirection();
    vPosition = {kLocation.x, kLocation.y, kLocation.z};
    vDirection = {kDirection.x, kDirection.y, kDirection.z};
    return true;
}

bool CGameSound::GetSoundHardware()
{
    const COptions* pOptions = GetOptions();
    return pOptions != nullptr && pOptions->GetSoundHardware();
}

float CGameSound::GetMusicVolume()
{
    const COptions* pOptions = GetOptions();
    return pOptions ? pOptions->GetMusicVolume() : m_fMusicVolume;
}

void CGameSound::SetMusicVolume(float fVolume)
{
    // The local volume is written only while there are no options, and it is not copied into them
    // when they appear.
    if (COptions* pOptions = GetOptions())
        pOptions->SetMusicVolume(fVolume);
    else
        m_fMusicVolume = fVolume;
}

float CGameSound::GetFxVolume()
{
    const COptions* pOptions = GetOptions();
    return pOptions ? pOptions->GetFxVolume() : m_fFxVolume;
}

void CGameSound::SetFxVolume(float fVolume)
{
    if (COptions* pOptions = GetOptions())
        pOptions->SetFxVolume(fVolume);
    else
        m_fFxVolume = fVolume;
}

float CGameSound::GetClockScale()
{
    return m_game.GetClockScale();
}

bool CGameSound::HasActor(const Sdk::CID& kId)
{
    return m_game.IsValidActorId(kId);
}

// No manager when "nosoundactor" is set; the silent dummy when the real one
// cannot start. The game runs on either way.
bool CGame::InitSound(const Sdk::CDataTree* pSettings)
{
    m_pSoundGame = std::make_unique<CGameSound>(*this);
    SetSoundGame(m_pSoundGame.get());
    // The variable has to be set before the sound system starts, for example by the PreInit
    // script, which runs earlier in the start-up. CGameSound stays published even without a
    // manager.
    if (m_pGameScript && m_pGameScript->GetBool("nosoundactor", false))
        return true;
    auto pManager = std::make_unique<CSoundManager>();
    if (!pManager->Init(pSettings))
    {
        // The manager that failed part way is released before the dummy replaces it.
        pManager->Release();
        pManager = std::make_unique<CSoundManagerDummy>();
    }
    // The member is filled after Init, so m_pSoundManager does not yet hold this manager while it
    // starts.
    m_pSoundManager = std::move(pManager);
    return true;
}

void CGame::ReleaseSound()
{
    // The random events' tickets go back while their manager still exists.
    if (m_pSoundManager)
        RandomEventsManager::GetInstance().ReleaseSounds();
    if (m_pSoundManager)
        m_pSoundManager->Release();
    m_pSoundManager.reset();
    // The global pointer is cleared before the object it points to is destroyed.
    SetSoundGame(nullptr);
    m_pSoundGame.reset();
}

bool CGame::UpdateSound(std::uint32_t uiFrameMs)
{
    // No manager answers true, because a false here would end the run and mark it as failed.
    return m_pSoundManager ? m_pSoundManager->Update(uiFrameMs) : true;
}
} // namespace Thalk
