/*
 * Keeps one sound ticket for the menu music and one for the match music, and plays them as the
 * actor's states change. Entering a state creates its ticket and plays it; leaving stops the sound
 * and then gives the ticket back. While a state is active, its message handler plays the ticket
 * again when an event names that ticket. The menu sound files are loaded once in Init, whereas the
 * match files are loaded and unloaded around each match.
 */
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"

#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

namespace Thalk
{
namespace
{
CSoundManager* GetGameSoundManager()
{
    CSoundGame* pGame = GetSoundGame();
    return pGame ? pGame->GetSoundManager() : nullptr;
}

// Looks the list up under "Sound" in the game configuration, and gives null when the host or the
// configuration is absent.
const Sdk::CDataTree* GetSoundFiles(const char* szList)
{
    CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CDataTree* pGame = pHost ? pHost->GetGameConfig() : nullptr;
    return pGame ? pGame->GetChild("Sound", szList) : nullptr;
}

constexpr const char* MENU_FILES = "FilesMenu";
constexpr const char* MATCH_FILES = "FilesMatch";
} // namespace

CActorSoundManager::~CActorSoundManager()
{
    // After Release both pointers are already null, so these calls then do nothing.
    ReleaseTicket(m_pMenuMusic);
    ReleaseTicket(m_pMatchMusic);
}

bool CActorSoundManager::Init(const Sdk::CActorInit* pInit)
{
    if (!CActor::Init(pInit))
        return false;
    const auto* pRecord = Sdk::DynamicCast<const CActorSoundManagerInit>(pInit);
    if (!pRecord || !pRecord->m_pSettings)
        return false;
    CSoundManager* pSound = GetGameSoundManager();
    // Without a sound manager the actor refuses to start, but the later methods still check for
    // one because it is fetched anew at each use.
    if (!pSound)
        return false;
    m_pMenuMusic = nullptr;
    m_pMatchMusic = nullptr;
    pSound->LoadGroups(GetSoundFiles(MENU_FILES));
    return true;
}

void CActorSoundManager::Release()
{
    ReleaseTicket(m_pMenuMusic);
    ReleaseTicket(m_pMatchMusic);
    CActor::Release();
}

void CActorSoundManager::ReleaseTicket(Sdk::CSoundTicket*& pTicket)
{
    if (!pTicket)
        return;
    // The pointer is taken by reference and cleared even when the sound manager is gone, so no
    // stale ticket can be played or released a second time.
    if (CSoundManager* pSound = GetGameSoundManager())
        pSound->ReleaseTicket(pTicket);
    pTicket = nullptr;
}

bool CActorSoundManager::StartMenuMusic()
{
    CSoundManager* pSound = GetGameSoundManager();
    // An existing ticket is kept, so a repeated start neither leaks nor replaces it.
    if (!m_pMenuMusic && pSound)
        m_pMenuMusic = pSound->CreateTicket(MENU_MUSIC);
    return true;
}

void CActorSoundManager::StopMenuMusic()
{
    ReleaseTicket(m_pMenuMusic);
}

const char* CActorSoundManager::GetMatchMusicGroup(int iTheme)
{
    switch (iTheme)
    {
    case 0:
        return "InGameMusicPiratCave";
    case 2:
        return "InGameMusicEgypt";
    // Every theme other than 0 and 2 lands here, including the 1 that StartMatchMusic uses when
    // there is no match actor.
    default:
        return "InGameMusicDracula";
    }
}

bool CActorSoundManager::StartMatchMusic()
{
    CSoundManager* pSound = GetGameSoundManager();
    if (!pSound)
        return true;
    // The match groups are loaded before a ticket is requested from one of them by name.
    pSound->LoadGroups(GetSoundFiles(MATCH_FILES));
    const CActorMatch* pMatch = GetActorMatch();
    // The theme is read at this moment and only matters when a ticket is created; a later change
    // of theme does not switch the music.
    const int iTheme = pMatch ? pMatch->GetLevelTheme() : 1;
    if (!m_pMatchMusic)
        m_pMatchMusic = pSound->CreateTicket(GetMatchMusicGroup(iTheme));
    return true;
}

void CActorSoundManager::StopMatchMusic()
{
    // The ticket is given back before the groups it was created from are unloaded.
    ReleaseTicket(m_pMatchMusic);
    if (CSoundManager* pSound = GetGameSoundManager())
        pSound->UnloadGroups(GetSoundFiles(MATCH_FILES));
}

CActorSoundManager* CStateSoundManager::GetSoundActor() const
{
    return Sdk::DynamicCast<CActorSoundManager>(GetActor());
}

void CStateSoundManager::PlayNextOf(Sdk::CSoundTicket* pTicket, Sdk::CStateMsg* pMessage) const
{
    const auto* pEvent = Sdk::DynamicCast<const CCheckNextMusicEvent>(pMessage);
    CSoundManager* pSound = GetGameSoundManager();
    // The null check on pTicket matters: an event carrying a null ticket would otherwise equal a
    // state that has none. An event for another ticket is ignored.
    if (pEvent && pTicket && pEvent->m_pTicket == pTicket && pSound)
        pSound->Play(pTicket);
}

namespace
{
void PlayTicket(Sdk::CSoundTicket* pTicket)
{
    CSoundManager* pSound = GetGameSoundManager();
    if (pSound && pTicket)
        pSound->Play(pTicket);
}

void StopTicket(Sdk::CSoundTicket* pTicket)
{
    CSoundManager* pSound = GetGameSoundManager();
    if (pSound && pTicket)
        pSound->Stop(pTicket);
}
} // namespace

void CStateSoundManagerMenus::Enter(Sdk::CState* pPrevious)
{
    CStateSoundManager::Enter(pPrevious);
    if (CActorSoundManager* pActor = GetSoundActor())
    {
        pActor->StartMenuMusic();
        // The ticket is fetched after the start because that call creates it; it may still be
        // null, which PlayTicket accepts.
        PlayTicket(pActor->GetMenuMusic());
    }
}

void CStateSoundManagerMenus::Exit(Sdk::CState* pNext)
{
    if (CActorSoundManager* pActor = GetSoundActor())
    {
        // Stopping has to come first, since StopMenuMusic clears the pointer and there would be
        // nothing left to stop.
        StopTicket(pActor->GetMenuMusic());
        pActor->StopMenuMusic();
    }
    CStateSoundManager::Exit(pNext);
}

void CStateSoundManagerMenus::OnMessage(Sdk::CStateMsg* pMessage)
{
    if (CActorSoundManager* pActor = GetSoundActor())
        PlayNextOf(pActor->GetMenuMusic(), pMessage);
}

void CStateSoundManagerMatch::Enter(Sdk::CState* pPrevious)
{
    CStateSoundManager::Enter(pPrevious);
    if (CActorSoundManager* pActor = GetSoundActor())
    {
        // This also loads the match sound files, so their loading happens during the state change.
        pActor->StartMatchMusic();
        PlayTicket(pActor->GetMatchMusic());
    }
}

void CStateSoundManagerMatch::Exit(Sdk::CState* pNext)
{
    if (CActorSoundManager* pActor = GetSoundActor())
    {
        // Stopped while the ticket and its sound groups still exist; the next call drops both.
        StopTicket(pActor->GetMatchMusic());
        pActor->StopMatchMusic();
    }
    CStateSoundManager::Exit(pNext);
}

void CStateSoundManagerMatch::OnMessage(Sdk::CStateMsg* pMessage)
{
    if (CActorSoundManager* pActor = GetSoundActor())
        PlayNextOf(pActor->GetMatchMusic(), pMessage);
}
} // namespace Thalk
