/*
 * Wraps the library's sounds, channels and channel groups in objects that report their results to
 * one CSoundSystem. No wrapper stores a pointer to that system: sounds and groups ask the library
 * for its system object and read the user data there, while a channel first goes through the sound
 * it is playing. CSoundSystem sets these links in Init and when it creates a wrapper. Wrappers
 * must be destroyed while the system object still exists, because their destructors follow the
 * same links.
 */
#include "Sdk/Sound/Sound.h"

#include "Sdk/Sound/SoundSystem.h"

namespace
{
// The sound system of a library object: its system object's user data.
template <typename TObject> CSoundSystem* FindSystem(TObject* pObject)
{
    // A null handle ends here, so a caller that gets a system back also knows that its own handle
    // is not null.
    if (!pObject)
        return nullptr;
    FMOD::System* pSystem = nullptr;
    if (pObject->getSystemObject(&pSystem) != FMOD_OK || !pSystem)
        return nullptr;
    void* pUserData = nullptr;
    if (pSystem->getUserData(&pUserData) != FMOD_OK)
        return nullptr;
    // Null until CSoundSystem::Init has stored itself. The cast is unchecked, so nothing but a
    // CSoundSystem may be stored there.
    return static_cast<CSoundSystem*>(pUserData);
}
} // namespace

CSoundCreateInfo::CSoundCreateInfo() : m_pInfo(std::make_unique<FMOD_CREATESOUNDEXINFO>())
{
    *m_pInfo = FMOD_CREATESOUNDEXINFO{};
    // The library reads this size to learn which structure layout it was given. It has to follow
    // the zeroing, which would wipe it.
    m_pInfo->cbsize = static_cast<int>(sizeof(FMOD_CREATESOUNDEXINFO));
}

CSoundCreateInfo::~CSoundCreateInfo() = default;

// ---- CSound ----

CSound::~CSound()
{
    if (IsValid())
        m_pSound->release();
}

bool CSound::IsValid() const
{
    CSoundSystem* pSystem = GetSystem();
    // Both halves count: the sound must lead to a CSoundSystem, and that one must still hold its
    // system object, which its Release sets to null.
    return pSystem && pSystem->GetSystem();
}

CSoundSystem* CSound::GetSystem() const
{
    return FindSystem(m_pSound);
}

bool CSound::CheckResult(FMOD_RESULT eResult) const
{
    CSoundSystem* pSystem = GetSystem();
    // Without a system there is nowhere to record the result, so even FMOD_OK comes back as false.
    return pSystem ? pSystem->CheckResult(eResult) : false;
}

bool CSound::GetLength(unsigned int& uiLength, FMOD_TIMEUNIT uiUnit)
{
    return IsValid() && CheckResult(m_pSound->getLength(&uiLength, uiUnit));
}

void CSound::SetUserData(void* pUserData)
{
    if (IsValid())
        CheckResult(m_pSound->setUserData(pUserData));
}

std::unique_ptr<CSoundChannel> CSound::Play(bool bPaused, FMOD_CHANNELINDEX iChannel)
{
    if (!IsValid())
        return nullptr;
    return GetSystem()->PlaySound(this, bPaused, iChannel);
}

// ---- CSoundChannel ----

CSoundChannel::~CSoundChannel()
{
    // The library channel can outlive this wrapper and go on playing, so its pointer to the
    // wrapper is cleared.
    if (m_pChannel)
        CheckResult(m_pChannel->setUserData(nullptr));
}

CSound* CSoundChannel::GetSound() const
{
    if (!m_pChannel)
        return nullptr;
    FMOD::Sound* pSound = nullptr;
    if (m_pChannel->getCurrentSound(&pSound) != FMOD_OK || !pSound)
        return nullptr;
    void* pUserData = nullptr;
    if (pSound->getUserData(&pUserData) != FMOD_OK)
        return nullptr;
    // This is the wrapper that CSoundSystem::CreateSound stored as the sound's user data, not a
    // new object; the caller must not delete it.
    return static_cast<CSound*>(pUserData);
}

bool CSoundChannel::CheckResult(FMOD_RESULT eResult) const
{
    // An ended play has no current sound: its results are dropped.
    CSound* pSound = GetSound();
    return pSound ? pSound->CheckResult(eResult) : false;
}

bool CSoundChannel::Stop()
{
    return m_pChannel && CheckResult(m_pChannel->stop());
}

bool CSoundChannel::SetPaused(bool bPaused)
{
    return m_pChannel && CheckResult(m_pChannel->setPaused(bPaused));
}

bool CSoundChannel::SetVolume(float fVolume)
{
    return m_pChannel && CheckResult(m_pChannel->setVolume(fVolume));
}

float CSoundChannel::GetVolume()
{
    float fVolume = 0.0f;
    // The condition groups as (handle && result) ? value : 0, so 0.0 can mean either silence or a
    // failed query.
    return m_pChannel && CheckResult(m_pChannel->getVolume(&fVolume)) ? fVolume : 0.0f;
}

bool CSoundChannel::SetFrequency(float fFrequency)
{
    return m_pChannel && CheckResult(m_pChannel->setFrequency(fFrequency));
}

float CSoundChannel::GetFrequency()
{
    float fFrequency = 0.0f;
    return m_pChannel && CheckResult(m_pChannel->getFrequency(&fFrequency)) ? fFrequency : 0.0f;
}

bool CSoundChannel::SetPriority(int iPriority)
{
    return m_pChannel && CheckResult(m_pChannel->setPriority(iPriority));
}

bool CSoundChannel::Set3DAttributes(const FMOD_VECTOR& vPosition, const FMOD_VECTOR& vVelocity)
{
    return m_pChannel && CheckResult(m_pChannel->set3DAttributes(&vPosition, &vVelocity));
}

bool CSoundChannel::Set3DMinMaxDistance(float fMinimum, float fMaximum)
{
    return m_pChannel && CheckResult(m_pChannel->set3DMinMaxDistance(fMinimum, fMaximum));
}

FMOD_MODE CSoundChannel::GetMode()
{
    FMOD_MODE uiMode = 0;
    return m_pChannel && CheckResult(m_pChannel->getMode(&uiMode)) ? uiMode : 0;
}

bool CSoundChannel::SetUserData(void* pUserData)
{
    return m_pChannel && CheckResult(m_pChannel->setUserData(pUserData));
}

bool CSoundChannel::SetChannelGroup(CSoundChannelGroup* pGroup)
{
    if (!m_pChannel || !pGroup || !pGroup->GetHandle())
        return false;
    // Compared directly instead of through CheckResult, so the last error text does not change
    // here.
    return m_pChannel->setChannelGroup(pGroup->GetHandle()) == FMOD_OK;
}

// ---- CSoundChannelGroup ----

CSoundChannelGroup::~CSoundChannelGroup()
{
    if (!m_pGroup)
        return;
    // Fetched before the release, because the lookup goes through the group handle, which is no
    // longer usable afterwards.
    CSoundSystem* pSystem = GetSystem();
    const FMOD_RESULT eResult = m_pGroup->release();
    if (pSystem)
        pSystem->CheckResult(eResult);
}

CSoundSystem* CSoundChannelGroup::GetSystem() const
{
    return FindSystem(m_pGroup);
}

bool CSoundChannelGroup::SetUserData(void* pUserData)
{
    CSoundSystem* pSystem = GetSystem();
    return m_pGroup && pSystem && pSystem->CheckResult(m_pGroup->setUserData(pUserData));
}

bool CSoundChannelGroup::SetVolume(float fVolume)
{
    CSoundSystem* pSystem = GetSystem();
    // A system was found only if m_pGroup is not null, so the handle needs no check of its own.
    return pSystem && pSystem->CheckResult(m_pGroup->setVolume(fVolume));
}

float CSoundChannelGroup::GetVolume()
{
    CSoundSystem* pSystem = GetSystem();
    float fVolume = 0.0f;
    return pSystem && pSystem->CheckResult(m_pGroup->getVolume(&fVolume)) ? fVolume : 0.0f;
}

bool CSoundChannelGroup::AddGroup(CSoundChannelGroup* pChild)
{
    CSoundSystem* pSystem = GetSystem();
    if (!pSystem || !pChild || !pChild->GetHandle())
        return false;
    return pSystem->CheckResult(m_pGroup->addGroup(pChild->GetHandle()));
}
