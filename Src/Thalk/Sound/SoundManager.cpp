/*
 * Runs the game's sounds: a ticket names a group and picks a sound, StartPlay turns that into a
 * channel with a pooled record, and Update carries each record through its fades until it is
 * freed. The list of playing records is shared by playing, stopping and updating, and Free is the
 * one way out of it. Update also smooths the listener's position and adapts frequencies to the
 * clock speed. The free functions at the end reach the manager through the installed game and do
 * nothing without one.
 */
#include "Thalk/Sound/SoundManager.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundSystem.h"
#include "Thalk/Sound/SoundGame.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <optional>

namespace Thalk
{
namespace
{
CSoundGame* s_pSoundGame = nullptr;

FMOD_VECTOR ToFmod(const Sdk::Math::CVector3& v)
{
    return FMOD_VECTOR{v.x, v.y, v.z};
}

float Distance(const Sdk::Math::CVector3& a, const Sdk::Math::CVector3& b)
{
    return Sdk::Math::Length3(Sdk::Math::CVector3{a.x - b.x, a.y - b.y, a.z - b.z});
}

// How far a channel's volume is towards its target, in [0, 1].
float VolumeRatio(float fVolume, float fTarget)
{
    // A volume of 0.2 towards 0.8 gives 0.25. A target of zero gives 0, which avoids the division.
    return fTarget > 0.0f ? std::clamp(fVolume / fTarget, 0.0f, 1.0f) : 0.0f;
}

CSoundManager* GameSoundManager()
{
    return s_pSoundGame ? s_pSoundGame->GetSoundManager() : nullptr;
}
} // namespace

CSoundGame* GetSoundGame()
{
    return s_pSoundGame;
}

void SetSoundGame(CSoundGame* pGame)
{
    s_pSoundGame = pGame;
}

bool CSoundOptions::IsHardware() const
{
    return s_pSoundGame ? s_pSoundGame->GetSoundHardware() : false;
}

CPlayingSound* CPlayingSoundPool::Take()
{
    void* pBlock = m_pool.Alloc();
    // The pool hands out raw memory, so the record is constructed in place here, and Give must run
    // the destructor by hand before it returns the block.
    return pBlock ? new (pBlock) CPlayingSound() : nullptr;
}

void CPlayingSoundPool::Give(CPlayingSound* pRecord)
{
    if (!pRecord)
        return;
    pRecord->~CPlayingSound();
    m_pool.Free(pRecord);
}

// Turns the clock speed into a factor for sound frequencies, so that pitch rises more slowly than
// the game. Speeds up to 1 give 1, speed 2 gives 1.25, speed 4 gives 1.75 and anything faster
// gives 2.
float GetSoundFrequencyFactor()
{
    const float fScale = s_pSoundGame ? s_pSoundGame->GetClockScale() : 1.0f;
    if (fScale > 4.0f)
        return 2.0f;
    if (fScale > 1.0f)
        return 0.75f + 0.25f * fScale;
    return 1.0f;
}

CSoundManager::CSoundManager() = default;

// A normal end of run releases no system: the sounds still playing go back
// to their pool here, before the pool goes.
CSoundManager::~CSoundManager()
{
    FreeAllPlaying();
}

Sdk::CRandomMT& CSoundManager::Random()
{
    if (s_pSoundGame)
    {
        // The game's generator is asked for on each call and not stored; the manager's own is made
        // only when the game offers none, and is then kept.
        if (Sdk::CRandomMT* pRandom = s_pSoundGame->GetLocalRandom())
            return *pRandom;
    }
    if (!m_pOwnRandom)
    {
        m_pOwnRandom = std::make_unique<Sdk::CRandomMT>();
        m_pOwnRandom->Randomize();
    }
    return *m_pOwnRandom;
}

bool CSoundManager::Init(const Sdk::CDataTree* pSettings)
{
    // The base must be initialised first, since the steps below work on its sound system.
    if (!pSettings || !Sdk::CSoundManager::Init(pSettings))
        return false;
    const Sdk::CDataTree* pSounds = pSettings->FindChild("Sounds");
    if (!pSounds)
    {
        SDK_WARNING("Invalid sound configuration file !");
        return false;
    }
    CSoundSystem* pSystem = GetSoundSystem();
    if (!pSystem->GetMasterChannelGroup())
    {
        SDK_WARNING("Could not retrieve sounds master channel");
        return false;
    }
    // Sound files come only from the game's folders and archives.
    if (s_pSoundGame && s_pSoundGame->GetFileSystem())
        pSystem->SetFileSystem(s_pSoundGame->GetFileSystem());

    Sdk::CLogBlock block(Sdk::GetAppLog(), "Initialize sound manager");
    m_pOptions = std::make_unique<CSoundOptions>();
    if (!m_pOptions->Init())
        return false;
    m_pPool = std::make_unique<CPlayingSoundPool>();
    m_vSampleSum = Sdk::Math::CVector3();
    m_fClock = 0.0f;
    m_fAppliedFrequencyFactor = 1.0f;
    m_bHardware = m_pOptions->IsHardware();
    m_pDefaultParams.reset();
    if (const Sdk::CDataTree* pExtensions = pSettings->FindChild("AlternativeExtensions"))
        m_vAlternativeExtensions = pExtensions->GetStringList();
    CreateChannelGroups();
    LoadGroups(pSounds);
    return true;
}

void CSoundManager::Release()
{
    // Playing sounds go first: freeing one lowers the count in its group and returns its record to
    // the pool, so both must still exist. The groups go before the sound map because their entries
    // point to sounds in it.
    FreeAllPlaying();
    m_mGroups.clear();
    m_vpChannelGroups.clear();
    m_mSounds.clear();
    if (m_pOptions)
        m_pOptions->Release();
    m_pOptions.reset();
    m_pDefaultParams.reset();
    m_pPool.reset();
    m_bHardware = true;
    m_vListenerPosition = Sdk::Math::CVector3();
    m_vSampleSum = Sdk::Math::CVector3();
    m_fClock = 0.0f;
    m_fAppliedFrequencyFactor = 1.0f;
    Sdk::CSoundManager::Release();
}

bool CSoundManager::CreateChannelGroups()
{
    Sdk::CLogBlock block(Sdk::GetAppLog(), "Load channel groups types");
    m_vpChannelGroups.clear();
    // The group type serves as the index into these two slots. A group that can't be created
    // leaves its slot null, and GetChannelGroup then returns null for it.
    m_vpChannelGroups.resize(2);
    CSoundChannelGroup* pMaster = GetSoundSystem() ? GetSoundSystem()->GetMasterChannelGroup() : nullptr;
    for (int iType : {SOUND_GROUP_FX, SOUND_GROUP_MUSIC})
    {
        std::unique_ptr<CSoundChannelGroup> pGroup = CreateChannelGroup(iType);
        if (!pGroup)
            continue;
        if (pMaster)
            pMaster->AddGroup(pGroup.get());
        m_vpChannelGroups[static_cast<std::size_t>(iType)] = std::move(pGroup);
    }
    SetGroupVolume(SOUND_GROUP_MUSIC, s_pSoundGame ? s_pSoundGame->GetMusicVolume() : 1.0f);
    SetGroupVolume(SOUND_GROUP_FX, s_pSoundGame ? s_pSoundGame->GetFxVolume() : 1.0f);
    return true;
}

std::unique_ptr<CSoundChannelGroup> CSoundManager::CreateChannelGroup(int iType)
{
    if (!GetSoundSystem())
        return nullptr;
    return GetSoundSystem()->CreateChannelGroup(GetGroupTypeName(iType));
}

CSoundChannelGroup* CSoundManager::GetChannelGroup(int iType) const
{
    if (m_vpChannelGroups.empty())
        return nullptr;
    const int iLast = static_cast<int>(m_vpChannelGroups.size()) - 1;
    // A type outside the range falls to the nearest slot: with two slots, 7 gives slot 1 and -1
    // gives slot 0.
    return m_vpChannelGroups[static_cast<std::size_t>(std::clamp(iType, 0, iLast))].get();
}

void CSoundManager::SetGroupVolume(int iType, float fVolume)
{
    if (CSoundChannelGroup* pGroup = GetChannelGroup(iType))
        pGroup->SetVolume(std::clamp(fVolume, 0.0f, 1.0f));
}

float CSoundManager::GetGroupVolume(int iType)
{
    CSoundChannelGroup* pGroup = GetChannelGroup(iType);
    return pGroup ? pGroup->GetVolume() : 0.0f;
}

void CSoundManager::SetListener(const Sdk::Math::CVector3& vPosition, const Sdk::Math::CVector3& vDirection)
{
    m_vListenerPosition = vPosition;
    m_vListenerDirection = vDirection;
    Sdk::Math::SetLength3(m_vListenerDirection, 1.0f);
}

bool CSoundManager::Update(const std::uint32_t& uiFrameMs)
{
    // Whole milliseconds in seconds; the division keeps steps such as 125 ms exact.
    const float fDt = static_cast<float>(uiFrameMs) / 1000.0f;
    Sdk::CSoundManager::Update(uiFrameMs);
    Sdk::Math::CVector3 vPosition;
    Sdk::Math::CVector3 vDirection;
    // Without a camera the listener keeps its last position and direction.
    if (s_pSoundGame && s_pSoundGame->GetListenerCamera(vPosition, vDirection))
        SetListener(vPosition, vDirection);
    const float fFactor = GetSoundFrequencyFactor();
    m_bFading = false;

    // The index moves on only when a sound stays, because Free erases the entry and the next one
    // slides into its place.
    for (std::size_t i = 0; i < m_vpPlaying.size();)
    {
        CPlayingSound& sound = *m_vpPlaying[i];
        if (!AdvanceFade(sound, fDt))
        {
            Free(i);
            continue;
        }
        // A sound whose actor is gone keeps the last position its channel was given, and one
        // started at a fixed point without an actor is never moved here.
        if ((sound.m_params.m_uiMode & FMOD_3D) && sound.m_actorInfo.GetId().IsValid() && s_pSoundGame &&
            s_pSoundGame->HasActor(sound.m_actorInfo.GetId()))
            sound.m_pChannel->Set3DAttributes(ToFmod(sound.m_actorInfo.GetPosition()), FMOD_VECTOR{0.0f, 0.0f, 0.0f});
        // Elapsed time also runs during the start delay, which is why the end time includes that
        // delay.
        sound.m_fElapsed += fDt;
        if (sound.m_fElapsed > sound.m_fEndTime)
        {
            // Only a sound that reaches its end time is reported; one whose stop delay or fade-out
            // finishes first has already been freed above.
            if (sound.m_params.m_bRandomLoop && s_pSoundGame)
                s_pSoundGame->CheckNextMusic(sound.m_pTicket);
            Free(i);
            continue;
        }
        ++i;
    }

    SmoothListener(fDt, fFactor);
    UpdateFrequencies();
    return true;
}

// Moves one sound through its fade states by counting its timer down, and returns false when
// Update must free it. A start delay leads to the fade-in or straight to playing, and a stop delay
// leads to the fade-out or straight to the end. A sound that is simply playing is left alone.
bool CSoundManager::AdvanceFade(CPlayingSound& sound, float fDt)
{
    const CSoundParams& params = sound.m_params;
    CSoundChannel& channel = *sound.m_pChannel;
    switch (sound.m_iState)
    {
    case PLAYING_START_DELAY:
        m_bFading = true;
        sound.m_fTimer -= fDt;
        if (sound.m_fTimer <= 0.0f)
        {
            if (params.m_fFadeIn > 0.0f)
            {
                sound.m_iState = PLAYING_FADE_IN;
                // The timer holds the part of the fade still to come. Init set the volume to 0, so
                // normally this is the whole fade-in; at half the target volume it would be half
                // of it.
                sound.m_fTimer = (1.0f - VolumeRatio(channel.GetVolume(), sound.m_fVolume)) * params.m_fFadeIn;
            }
            else
            {
                sound.m_iState = PLAYING_PLAYING;
                sound.m_fTimer = 0.0f;
                channel.SetVolume(sound.m_fVolume);
            }
            // StartPlay left the channel paused because of the delay, so the sound first runs from
            // here.
            channel.SetPaused(false);
        }
        return true;
    case PLAYING_FADE_IN:
        m_bFading = true;
        sound.m_fTimer -= fDt;
        // The volume rises in a straight line: with a fade-in of 2 s, 0.5 s left and a target of
        // 0.8, it is (1 - 0.25) * 0.8 = 0.6. This state is entered only with a fade-in above zero,
        // so the division holds.
        if (sound.m_fTimer <= 0.0f)
        {
            sound.m_iState = PLAYING_PLAYING;
            sound.m_fTimer = 0.0f;
            channel.SetVolume(sound.m_fVolume);
        }
        else
            channel.SetVolume((1.0f - sound.m_fTimer / params.m_fFadeIn) * sound.m_fVolume);
        return true;
    case PLAYING_STOP_DELAY:
        m_bFading = true;
        sound.m_fTimer -= fDt;
        if (sound.m_fTimer <= 0.0f)
        {
            if (params.m_fFadeOut <= 0.0f)
                return false;
            sound.m_iState = PLAYING_FADE_OUT;
            // Starting from the current volume keeps the fade-out from jumping up to full volume
            // first.
            sound.m_fTimer = VolumeRatio(channel.GetVolume(), sound.m_fVolume) * params.m_fFadeOut;
        }
        return true;
    case PLAYING_FADE_OUT:
        m_bFading = true;
        sound.m_fTimer -= fDt;
        if (sound.m_fTimer <= 0.0f)
            return false;
        // With a fade-out of 2 s, 1 s left and a full volume of 0.8, the channel is set to 0.4.
        // Both ways into this state require a fade-out above zero.
        channel.SetVolume(sound.m_fTimer / params.m_fFadeOut * sound.m_fVolume);
        return true;
    default:
        return true;
    }
}

// Gives the sound system the average of recent listener positions, so that camera jumps are spread
// over time. The sum is kept in step with the queue, each sample being added once and subtracted
// once, so the average needs no loop.
void CSoundManager::SmoothListener(float fDt, float fFactor)
{
    m_fClock += fDt;
    m_listenerSamples.push_back(CListenerSample{m_vListenerPosition, m_fClock});
    m_vSampleSum.x += m_vListenerPosition.x;
    m_vSampleSum.y += m_vListenerPosition.y;
    m_vSampleSum.z += m_vListenerPosition.z;
    // The window is 0.5 s at factor 1 and grows to 1 s at factor 2.
    const float fWindow = fFactor * 0.5f;
    // The newest sample always stays, so the average never divides by zero, and a frame longer
    // than the window uses the current position alone.
    while (m_listenerSamples.size() > 1 && m_listenerSamples.front().m_fTime <= m_fClock - fWindow)
    {
        // This refers into the queue, so the subtraction must come before the pop.
        const Sdk::Math::CVector3& vOld = m_listenerSamples.front().m_vPosition;
        m_vSampleSum.x -= vOld.x;
        m_vSampleSum.y -= vOld.y;
        m_vSampleSum.z -= vOld.z;
        m_listenerSamples.pop_front();
    }
    if (CSoundSystem* pSystem = GetSoundSystem())
    {
        const Sdk::Math::CVector3 vAverage = GetSmoothedListener();
        // The velocity is given as zero, and the last vector makes z the up direction.
        pSystem->Set3DListenerAttributes(0, ToFmod(vAverage), FMOD_VECTOR{0.0f, 0.0f, 0.0f},
                                         ToFmod(m_vListenerDirection), FMOD_VECTOR{0.0f, 0.0f, 1.0f});
    }
}

Sdk::Math::CVector3 CSoundManager::GetSmoothedListener() const
{
    if (m_listenerSamples.empty())
        return m_vListenerPosition;
    const float fCount = static_cast<float>(m_listenerSamples.size());
    return Sdk::Math::CVector3{m_vSampleSum.x / fCount, m_vSampleSum.y / fCount, m_vSampleSum.z / fCount};
}

void CSoundManager::UpdateFrequencies()
{
    const float fFactor = GetSoundFrequencyFactor();
    // Channels are touched only when the factor has changed; sounds started in between get their
    // frequency in StartPlay.
    if (fFactor == m_fAppliedFrequencyFactor)
        return;
    m_fAppliedFrequencyFactor = fFactor;
    // The factor is applied to the stored base frequency and not to the channel's current one, so
    // repeated changes don't build up: 44100 at factor 1.25 gives 55125, and back at factor 1
    // gives 44100 again.
    for (CPlayingSound* pSound : m_vpPlaying)
        pSound->m_pChannel->SetFrequency(fFactor * pSound->m_fBaseFrequency);
}

void CSoundManager::Free(std::size_t uiIndex)
{
    CPlayingSound* pSound = m_vpPlaying[uiIndex];
    // The record leaves the list before it is cleared and returned, so the list never holds a
    // pointer to a freed block. Later entries move down by one, which loops calling Free must
    // allow for.
    m_vpPlaying.erase(m_vpPlaying.begin() + static_cast<std::ptrdiff_t>(uiIndex));
    pSound->Clear();
    if (m_pPool)
        m_pPool->Give(pSound);
}

void CSoundManager::FreeAllPlaying()
{
    // Going from the back means that no remaining entry has to shift.
    for (std::size_t i = m_vpPlaying.size(); i > 0; --i)
        Free(i - 1);
}

// ---- Tickets ----

const CSoundParams* CSoundManager::GetGroupParams(const CSoundGroupInfo* pInfo) const
{
    if (pInfo && pInfo->m_pParams)
        return pInfo->m_pParams.get();
    return m_pDefaultParams.get();
}

const CSoundParams* CSoundManager::GetSoundParams(const CSoundEntry* pEntry) const
{
    // The sound's own parameters win over those of its group, and these over the defaults. The
    // result can still be null, which StartPlay takes as a refusal.
    if (!pEntry)
        return m_pDefaultParams.get();
    if (pEntry->m_pParams)
        return pEntry->m_pParams.get();
    return GetGroupParams(pEntry->m_pGroupInfo);
}

Sdk::CSoundTicket* CSoundManager::CreateTicket(const std::string& strGroup, int)
{
    return CreateTicket(strGroup);
}

Sdk::CSoundTicket* CSoundManager::CreateTicket(const std::string& strGroup)
{
    CSoundGroupInfo* pInfo = FindGroup(strGroup);
    if (!pInfo)
        return nullptr;
    const CSoundParams* pParams = GetGroupParams(pInfo);
    // Random is the choice both without parameters and for any play type not tested below.
    const ESoundPlayType eType = pParams ? pParams->m_ePlayType : SOUND_PLAY_RANDOM;
    CSoundTicket* pTicket = nullptr;
    if (eType == SOUND_PLAY_SEQUENCE)
        pTicket = new CSoundTicketSequence();
    else if (eType == SOUND_PLAY_RANDOM_POOL)
        pTicket = new CSoundTicketRandomPool();
    else
        pTicket = new CSoundTicketRandom();
    // Binding can fail, for example for a random pool on an empty group; the new ticket is then
    // deleted and the caller gets null.
    if (!pTicket->Init(pInfo->m_pGroup.get(), &Random()))
    {
        ReleaseTicket(pTicket);
        return nullptr;
    }
    return pTicket;
}

void CSoundManager::ReleaseTicket(Sdk::CSoundTicket* pTicket)
{
    if (!pTicket)
        return;
    // The ticket's sounds are cut off at once, without a fade, because their records point to the
    // ticket that is about to be deleted.
    StopTicketSounds(pTicket);
    if (auto* pGameTicket = Sdk::DynamicCast<CSoundTicket>(pTicket))
        pGameTicket->Release();
    delete pTicket;
}

bool CSoundManager::Play(Sdk::CSoundTicket* pTicket)
{
    return PlaySound(pTicket, nullptr, nullptr, nullptr);
}

bool CSoundManager::Play(Sdk::CSoundTicket* pTicket, CSoundChannel** ppChannel)
{
    return PlaySound(pTicket, nullptr, nullptr, ppChannel);
}

bool CSoundManager::PlayAttached(Sdk::CSoundTicket* pTicket, const Sdk::CIDObject* pActor, CSoundChannel** ppChannel)
{
    return PlaySound(pTicket, pActor, nullptr, ppChannel);
}

bool CSoundManager::PlayAt(Sdk::CSoundTicket* pTicket, const Sdk::Math::CVector3& vPosition, CSoundChannel** ppChannel)
{
    return PlaySound(pTicket, nullptr, &vPosition, ppChannel);
}

bool CSoundManager::PlaySound(Sdk::CSoundTicket* pTicket, const Sdk::CIDObject* pActor,
                              const Sdk::Math::CVector3* pPosition, CSoundChannel** ppChannel)
{
    if (ppChannel)
        *ppChannel = nullptr;
    auto* pGameTicket = Sdk::DynamicCast<CSoundTicket>(pTicket);
    if (!pGameTicket || !pGameTicket->GetGroup())
        return false;
    CSoundGroup& group = *pGameTicket->GetGroup();
    const int iCount = group.GetNbSounds();
    // The ticket advances before the limits are checked, so a play refused for too many sounds
    // still uses up its turn. The index is checked against the group's present count because the
    // ticket works with the count from its binding.
    const int iIndex = pGameTicket->Next();
    if (iIndex < 0 || iIndex >= iCount || m_vpPlaying.size() >= MAX_PLAYING)
        return false;
    return StartPlay(pGameTicket, group, iIndex, pActor, pPosition, ppChannel);
}

bool CSoundManager::StartPlay(CSoundTicket* pTicket, CSoundGroup& group, int iIndex, const Sdk::CIDObject* pActor,
                              const Sdk::Math::CVector3* pPosition, CSoundChannel** ppChannel)
{
    CSound* pSound = group.GetSound(iIndex);
    const CSoundEntry* pEntry = group.GetEntry(iIndex);
    if (!pSound || !pEntry)
        return false;
    const CSoundParams* pParams = GetSoundParams(pEntry);
    if (!pParams)
        return false;
    // A positioned play beyond the sound's reach starts nothing (the ticket has moved on).
    if (pPosition && pParams->m_fDistanceMax < Distance(*pPosition, m_vListenerPosition))
        return false;
    // The count covers the whole group while the limit comes from the chosen sound: with three
    // sounds of the group playing, one with a limit of 3 is refused.
    if (group.m_uiInstanceCount >= pParams->m_uiNbMaxInstances || !m_pPool)
        return false;
    const bool bHasGroupType = pParams->m_eGroupType == SOUND_GROUP_FX || pParams->m_eGroupType == SOUND_GROUP_MUSIC;
    CSoundChannelGroup* pChannelGroup = bHasGroupType ? GetChannelGroup(pParams->m_eGroupType) : nullptr;
    // The channel starts paused, so that frequency, volume, priority and group are set before
    // anything is heard.
    std::unique_ptr<CSoundChannel> pChannel = pSound->Play(true, FMOD_CHANNEL_FREE);
    if (!pChannel)
        return false;

    float fBaseFrequency = pChannel->GetFrequency();
    // A random frequency needs both bounds above zero; otherwise the channel's own is kept. The
    // base is stored without the clock factor because UpdateFrequencies multiplies it in again.
    if (pParams->m_fFrequenceMin > 0.0f && pParams->m_fFrequenceMax > 0.0f)
        fBaseFrequency = Random().RandomFloat(pParams->m_fFrequenceMin, pParams->m_fFrequenceMax);
    if (pParams->m_eGroupType == SOUND_GROUP_FX)
        pChannel->SetFrequency(GetSoundFrequencyFactor() * fBaseFrequency);
    if (pParams->m_fVolumeMin > 0.0f && pParams->m_fVolumeMax > 0.0f)
        pChannel->SetVolume(Random().RandomFloat(pParams->m_fVolumeMin, pParams->m_fVolumeMax));
    pChannel->SetPriority(pParams->m_iPriority);
    if (pChannelGroup)
        pChannel->SetChannelGroup(pChannelGroup);

    CPlayingSound* pRecord = m_pPool->Take();
    if (!pRecord)
        return false;
    // The volume must be read before Init, which sets the channel to 0 for a delay or fade-in. The
    // raw pointer is also taken now, since Init takes over the ownership.
    const float fVolume = pChannel->GetVolume();
    CSoundChannel* pRaw = pChannel.get();
    pRecord->Init(std::move(pChannel), pTicket, *pParams, pActor ? pActor->GetObjectId() : Sdk::CID(), pPosition,
                  fBaseFrequency, fVolume);
    m_vpPlaying.push_back(pRecord);
    // A delayed sound stays paused until AdvanceFade ends its start delay.
    if (pParams->m_fStartDelay <= 0.0f)
        pRaw->SetPaused(false);
    if (ppChannel)
        *ppChannel = pRaw;
    return true;
}

bool CSoundManager::Stop(Sdk::CSoundTicket* pTicket)
{
    if (!pTicket)
        return false;
    for (std::size_t i = 0; i < m_vpPlaying.size();)
    {
        CPlayingSound& sound = *m_vpPlaying[i];
        // Sounds already stopping are passed over, so a second Stop doesn't restart their timers.
        // The comparison relies on the two stopping states having the highest values in
        // EPlayingState.
        if (sound.m_pTicket != pTicket || sound.m_iState >= PLAYING_STOP_DELAY)
        {
            ++i;
            continue;
        }
        if (sound.m_params.m_fStopDelay > 0.0f)
        {
            sound.m_iState = PLAYING_STOP_DELAY;
            sound.m_fTimer = sound.m_params.m_fStopDelay;
        }
        else if (sound.m_params.m_fFadeOut > 0.0f)
        {
            sound.m_iState = PLAYING_FADE_OUT;
            // A sound at 0.4 of a full 0.8 with a fade-out of 2 s gets 1 s, so it fades on from
            // where it is at the usual rate.
            sound.m_fTimer = VolumeRatio(sound.m_pChannel->GetVolume(), sound.m_fVolume) * sound.m_params.m_fFadeOut;
        }
        else
        {
            Free(i);
            continue;
        }
        ++i;
    }
    return true;
}

void CSoundManager::StopTicketSounds(Sdk::CSoundTicket* pTicket)
{
    for (std::size_t i = m_vpPlaying.size(); i > 0; --i)
    {
        if (m_vpPlaying[i - 1]->m_pTicket == pTicket)
            Free(i - 1);
    }
}

bool CSoundManager::StopNow(Sdk::CSoundTicket* pTicket)
{
    if (!pTicket)
        return false;
    // The ticket itself stays bound and can be played again, unlike after ReleaseTicket.
    StopTicketSounds(pTicket);
    return true;
}

// ---- Game sound functions ----

CSoundTicket* CreateSoundTicket(const std::string& strGroup)
{
    CSoundManager* pManager = GameSoundManager();
    return pManager ? Sdk::DynamicCast<CSoundTicket>(pManager->CreateTicket(strGroup)) : nullptr;
}

void StopSound(CSoundTicket*& pTicket)
{
    CSoundManager* pManager = GameSoundManager();
    if (!pManager || !pTicket)
        return;
    // This deletes the ticket, so the caller's pointer is cleared through the reference. Without a
    // manager both are left as they are.
    pManager->ReleaseTicket(pTicket);
    pTicket = nullptr;
}

bool PlaySound2D(CSoundTicket* pTicket, CSoundChannel** ppChannel)
{
    CSoundManager* pManager = GameSoundManager();
    return pManager && pTicket && pManager->Play(pTicket, ppChannel);
}

bool PlaySound3D(CSoundTicket* pTicket, const Sdk::Math::CVector3& vPosition)
{
    CSoundManager* pManager = GameSoundManager();
    return pManager && pTicket && pManager->PlayAt(pTicket, vPosition, nullptr);
}

void StopSoundNow(CSoundTicket* pTicket)
{
    CSoundManager* pManager = GameSoundManager();
    if (pManager && pTicket)
        pManager->StopNow(pTicket);
}

void SetSoundVolume(int iType, float fVolume)
{
    CSoundManager* pManager = GameSoundManager();
    if (!pManager)
        return;
    // The game pointer needs no check here, since the manager was obtained through it. The game
    // receives the volume as given, while SetGroupVolume limits it to 0 to 1 for the channel
    // group.
    if (iType == SOUND_GROUP_MUSIC)
        s_pSoundGame->SetMusicVolume(fVolume);
    else
        s_pSoundGame->SetFxVolume(fVolume);
    pManager->SetGroupVolume(iType, fVolume);
}

float GetSoundVolume(int iType)
{
    CSoundManager* pManager = GameSoundManager();
    return pManager ? pManager->GetGroupVolume(iType) : 0.0f;
}
} // namespace Thalk
