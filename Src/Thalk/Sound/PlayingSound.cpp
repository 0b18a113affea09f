/*
 * Keeps the record of one started sound. Init takes over the channel, counts the sound in its
 * group, chooses the first fade state and works out the end time; the manager's Update then moves
 * the timers on. Clear undoes all this and may run more than once.
 */
#include "Thalk/Sound/PlayingSound.h"

#include "Sdk/Sound/Sound.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundGroup.h"

namespace Thalk
{
namespace
{
FMOD_VECTOR ToFmod(const Sdk::Math::CVector3& v)
{
    return FMOD_VECTOR{v.x, v.y, v.z};
}
} // namespace

bool CSoundActorInfo::Init(const Sdk::CID& kId)
{
    m_kId = kId;
    return kId.IsValid();
}

Sdk::Math::CVector3 CSoundActorInfo::GetPosition() const
{
    Sdk::Math::CVector3 vPosition;
    if (CSoundGame* pGame = GetSoundGame(); pGame && m_kId.IsValid())
    {
        // The position is set back to the origin on failure, in case the call wrote to it before
        // returning false.
        if (!pGame->GetActorPosition(m_kId, vPosition))
            vPosition = Sdk::Math::CVector3();
    }
    return vPosition;
}

CPlayingSound::CPlayingSound() = default;

CPlayingSound::~CPlayingSound()
{
    Clear();
}

void CPlayingSound::Init(std::unique_ptr<CSoundChannel> pChannel, CSoundTicket* pTicket, const CSoundParams& params,
                         const Sdk::CID& kActor, const Sdk::Math::CVector3* pPosition, float fBaseFrequency,
                         float fVolume)
{
    m_pChannel = std::move(pChannel);
    m_pTicket = pTicket;
    m_params = params;
    m_fVolume = fVolume;
    m_fBaseFrequency = fBaseFrequency;
    m_pGroup = pTicket ? pTicket->GetGroup() : nullptr;
    // StartPlay checks this count against the instance limit, so each Init needs one matching
    // Clear.
    if (m_pGroup)
        ++m_pGroup->m_uiInstanceCount;
    m_actorInfo.Init(kActor);

    if (m_params.m_fStartDelay > 0.0f)
    {
        // The channel stays silent during the delay; AdvanceFade counts the timer down and chooses
        // the next state.
        m_iState = PLAYING_START_DELAY;
        m_fTimer = m_params.m_fStartDelay;
        m_pChannel->SetVolume(0.0f);
    }
    else if (m_params.m_fFadeIn > 0.0f)
    {
        m_iState = PLAYING_FADE_IN;
        m_fTimer = m_params.m_fFadeIn;
        m_pChannel->SetVolume(0.0f);
    }
    else
    {
        m_iState = PLAYING_PLAYING;
        m_fTimer = 0.0f;
        m_pChannel->SetVolume(m_fVolume);
    }

    if (m_params.m_uiMode & FMOD_3D)
    {
        m_pChannel->Set3DMinMaxDistance(m_params.m_fDistanceMin, m_params.m_fDistanceMax);
        const Sdk::Math::CVector3 vPosition = pPosition ? *pPosition : m_actorInfo.GetPosition();
        m_pChannel->Set3DAttributes(ToFmod(vPosition), FMOD_VECTOR{0.0f, 0.0f, 0.0f});
    }

    unsigned int uiLength = 0;
    CSound* pSound = m_pChannel->GetSound();
    // The end time is in seconds and includes the start delay: 0.5 s and a length of 2000 ms give
    // 2.5. A looping sound, or one whose length can't be read, gets NEVER.
    if ((m_pChannel->GetMode() & FMOD_LOOP_NORMAL) || !pSound || !pSound->GetLength(uiLength, FMOD_TIMEUNIT_MS))
        m_fEndTime = NEVER;
    else
        m_fEndTime = m_params.m_fStartDelay + static_cast<float>(uiLength) * 0.001f;
    m_fElapsed = 0.0f;
}

void CPlayingSound::Clear()
{
    // The destructor clears again after the manager's Free has done so; the null group then keeps
    // the count from dropping twice.
    if (m_pGroup && m_pGroup->m_uiInstanceCount > 0)
        --m_pGroup->m_uiInstanceCount;
    m_pGroup = nullptr;
    if (m_pChannel)
    {
        m_pChannel->Stop();
        m_pChannel.reset();
    }
    m_params = CSoundParams();
    m_pTicket = nullptr;
    m_iState = PLAYING_CLEARED;
    m_fTimer = 0.0f;
    m_fVolume = 1.0f;
    m_fBaseFrequency = 44100.0f;
    m_actorInfo.Reset();
    m_fEndTime = 0.0f;
    m_fElapsed = 0.0f;
}
} // namespace Thalk
