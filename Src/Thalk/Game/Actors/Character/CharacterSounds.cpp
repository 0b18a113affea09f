/*
 * Connects characters to the game's sound manager: a registry created on first use hands it the
 * sound groups, then each character fills its slots with tickets, plays them at its own position
 * and gives them back. The manager is looked up again on each call and may be absent; loading,
 * filling and playing then do nothing, while a release still empties the slots.
 */
#include "Thalk/Game/Actors/Character/CharacterSounds.h"

#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

namespace Thalk
{
namespace
{
// Indexed by ECharacterSound, so both orders must change together.
constexpr const char* const SOUND_NAMES[SOUND_NAMED_COUNT] = {"Fumble", "Hit",   "HurtNormal", "HurtCritic",
                                                              "Death",  "Snore", "Wait",       "Spotted"};

std::unique_ptr<CCharacterSoundRegistry>& Instance()
{
    static std::unique_ptr<CCharacterSoundRegistry> s_pInstance;
    return s_pInstance;
}

CSoundManager* GameSoundManager()
{
    CSoundGame* pGame = GetSoundGame();
    return pGame ? pGame->GetSoundManager() : nullptr;
}
} // namespace

const char* GetCharacterSoundName(std::int32_t iSlot)
{
    return iSlot >= 0 && iSlot < SOUND_NAMED_COUNT ? SOUND_NAMES[iSlot] : nullptr;
}

CCharacterSoundRegistry& CCharacterSoundRegistry::GetInstance()
{
    // After Destroy the next call builds a new registry, whose IsLoaded is false until Load
    // succeeds again.
    if (!Instance())
        Instance() = std::make_unique<CCharacterSoundRegistry>();
    return *Instance();
}

void CCharacterSoundRegistry::Destroy()
{
    Instance().reset();
}

bool CCharacterSoundRegistry::Load()
{
    CSoundManager* pManager = GameSoundManager();
    const CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CDataTree* pConfig = pHost ? pHost->GetGameConfig() : nullptr;
    const Sdk::CDataTree* pNode = pConfig ? pConfig->GetChild("Sound", "Persos") : nullptr;
    if (!pManager || !pNode)
        return false;
    m_bLoaded = pManager->LoadGroups(pNode);
    return m_bLoaded;
}

void CCharacter::LoadSoundSlots(const std::string& strPrefix)
{
    CSoundManager* pManager = GameSoundManager();
    if (!pManager)
        return;
    for (std::int32_t i = 0; i < SOUND_NAMED_COUNT; ++i)
    {
        // A filled slot keeps its ticket, since overwriting it would lose one that
        // ReleaseSoundSlots has to give back; a second call only tries the empty slots.
        if (!m_apSounds[i])
            m_apSounds[i] = pManager->CreateTicket(strPrefix + SOUND_NAMES[i]);
    }
}

Sdk::CSoundTicket* CCharacter::GetSoundSlot(std::int32_t iSlot) const
{
    // The bound is the full slot count, so slot 8 can be read here although it has no name.
    return iSlot >= 0 && iSlot < SOUND_SLOT_COUNT ? m_apSounds[iSlot] : nullptr;
}

void CCharacter::PlaySoundSlot(std::int32_t iSlot) const
{
    CSoundManager* pManager = GameSoundManager();
    Sdk::CSoundTicket* pTicket = GetSoundSlot(iSlot);
    if (!pManager || !pTicket)
        return;
    const NiPoint3 kPosition = GetPosition();
    pManager->PlayAt(pTicket, Sdk::Math::CVector3{kPosition.x, kPosition.y, kPosition.z}, nullptr);
}

void CCharacter::ReleaseSoundSlots()
{
    CSoundManager* pManager = GameSoundManager();
    for (Sdk::CSoundTicket*& pTicket : m_apSounds)
    {
        if (pTicket && pManager)
        {
            pManager->Stop(pTicket);
            pManager->ReleaseTicket(pTicket);
        }
        pTicket = nullptr;
    }
}
} // namespace Thalk
