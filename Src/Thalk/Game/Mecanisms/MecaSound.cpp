/*
 * Owns at most one sound ticket: Load takes it, PlayAt uses it, and Release gives it back, also on
 * destruction. The sound manager is looked up on each call and never stored.
 */
#include "Thalk/Game/Mecanisms/MecaSound.h"

#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

namespace Thalk
{
namespace
{
CSoundManager* SoundManager()
{
    CSoundGame* pSoundGame = GetSoundGame();
    return pSoundGame ? pSoundGame->GetSoundManager() : nullptr;
}
} // namespace

CMecaSound::~CMecaSound()
{
    Release();
}

void CMecaSound::Release()
{
    CSoundManager* pManager = SoundManager();
    if (pManager && m_pTicket)
        pManager->ReleaseTicket(m_pTicket);
    // Cleared even without a manager, so IsSet turns false and a second Release does nothing.
    m_pTicket = nullptr;
}

void CMecaSound::Load(const std::string& strName)
{
    // The old ticket goes first, so loading an empty name just unloads the sound.
    Release();
    if (CSoundManager* pManager = SoundManager(); pManager && !strName.empty())
        m_pTicket = pManager->CreateTicket(strName);
}

void CMecaSound::PlayAt(const NiPoint3& kPosition) const
{
    if (CSoundManager* pManager = SoundManager(); pManager && m_pTicket)
        pManager->PlayAt(m_pTicket, Sdk::Math::CVector3{kPosition.x, kPosition.y, kPosition.z}, nullptr);
}
} // namespace Thalk
