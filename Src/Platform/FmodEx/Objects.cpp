/*
 * Carries out the calls a game makes on systems, sounds, channels and channel groups by changing
 * state that the mixing thread reads. Sounds and groups are owned by lists in CMixer under
 * m_objectsMutex, while voices and group volumes are guarded by m_mutex. Where both locks are
 * held, m_objectsMutex is taken first. createSound builds a CSoundData, playSound gives a voice a
 * reader for it and hands back a channel handle, and the Channel methods turn that handle back
 * into the voice through WithVoice. Slow work such as decoding, opening readers and freeing is
 * kept outside m_mutex, so that mixing is not held up.
 */
#include "Platform/FmodEx/FmodEx.h"

#include "Platform/FmodEx/Mixer.h"
#include "Platform/FmodEx/Stream.h"

#include <algorithm>
#include <cmath>

namespace FMOD
{
namespace
{
using CLock = std::lock_guard<std::mutex>;

// Highest value Channel::setPriority accepts; a new voice starts at 128, the middle of the range.
constexpr int kMaxPriority = 256;
constexpr int kMaxUserChannels = 8;

// Zero marks a format that user sounds cannot have. SetupUserSound must refuse it before it
// divides by the frame size.
int BytesPerSample(FMOD_SOUND_FORMAT eFormat)
{
    switch (eFormat)
    {
    case FMOD_SOUND_FORMAT_PCM16:
        return 2;
    case FMOD_SOUND_FORMAT_PCMFLOAT:
        return 4;
    default:
        return 0;
    }
}

// Fills data from the caller's description and opens nothing. The checks keep the later divisions
// sound: a frame is at least 2 bytes and the rate is above zero, which ToUnit relies on.
FMOD_RESULT SetupUserSound(const FMOD_CREATESOUNDEXINFO* pInfo, CSoundData& data)
{
    if (!pInfo || !pInfo->pcmreadcallback || pInfo->numchannels < 1 || pInfo->numchannels > kMaxUserChannels ||
        pInfo->defaultfrequency <= 0 || BytesPerSample(pInfo->format) == 0)
        return FMOD_ERR_INVALID_PARAM;
    data.m_pfnPcmRead = pInfo->pcmreadcallback;
    data.m_eUserFormat = pInfo->format;
    data.m_iUserSourceChannels = pInfo->numchannels;
    // The callback may deliver up to 8 channels, but readers produce one or two, so both counts
    // are kept: a 6-channel source has 6 in m_iUserSourceChannels and 2 here.
    data.m_iChannels = std::min(pInfo->numchannels, 2);
    data.m_iRate = pInfo->defaultfrequency;
    // length is in bytes, so it is divided by the source's frame size: 88200 bytes of two-channel
    // PCM16 give 88200 / (2 * 2) = 22050 frames. A length of 0 gives 0 frames, which stands for
    // unknown.
    data.m_uiFrames = pInfo->length / unsigned(BytesPerSample(pInfo->format) * pInfo->numchannels);
    return FMOD_OK;
}

// Turns frames into milliseconds, rounding down, or leaves them as frames: 22050 frames at 44100
// Hz are 500 ms. The product needs 64 bits, since in 32 it would overflow after about 97 seconds
// at that rate. iRate must not be zero.
std::uint64_t ToUnit(std::uint64_t uiFrames, int iRate, FMOD_TIMEUNIT uiUnit)
{
    return uiUnit == FMOD_TIMEUNIT_MS ? uiFrames * 1000u / std::uint64_t(iRate) : uiFrames;
}

// Takes an object out of the system's list: no voice refers to it once
// detach has run under the mixer's lock, and the caller frees it outside.
template <typename T, typename FDetach>
std::unique_ptr<T> TakeOwned(CMixer& mixer, std::vector<std::unique_ptr<T>>& vpOwned, const T* pObject, FDetach detach)
{
    // Held until the return, so that finding, detaching and erasing are one step for other threads
    // using the list. The search compares addresses without reading through pObject; an object
    // that is not in the list gives null.
    CLock objects(mixer.m_objectsMutex);
    auto it = std::find_if(vpOwned.begin(), vpOwned.end(),
                           [pObject](const std::unique_ptr<T>& p) { return p.get() == pObject; });
    if (it == vpOwned.end())
        return nullptr;
    {
        // Taken inside m_objectsMutex. Code that takes the two locks in the opposite order could
        // deadlock with this.
        CLock lock(mixer.m_mutex);
        detach();
    }
    // Moved out before the erase, which would otherwise destroy the object here with
    // m_objectsMutex still held.
    std::unique_ptr<T> pTaken = std::move(*it);
    vpOwned.erase(it);
    return pTaken;
}

// Stops one short of 0xFFFFFFFF, because getLength returns that value for an unknown length. A
// very long sound therefore stays distinct from one without a length.
unsigned int Clamp32(std::uint64_t uiValue)
{
    return static_cast<unsigned int>(std::min<std::uint64_t>(uiValue, 0xFFFFFFFEu));
}
} // namespace

// ---- System: objects ----

FMOD_RESULT System::createSound(const char* pcNameOrData, FMOD_MODE uiMode, FMOD_CREATESOUNDEXINFO* pExInfo,
                                Sound** ppSound)
{
    if (!ppSound)
        return FMOD_ERR_INVALID_PARAM;
    *ppSound = nullptr;
    {
        // The lock covers just this check and is released before the file is read and decoded,
        // which may take far longer than a mixing block.
        CLock lock(m_pMixer->m_mutex);
        if (!m_pMixer->m_bInitialized)
            return FMOD_ERR_UNINITIALIZED;
    }
    // Until the push at the end this pointer owns all that is built, so an early return frees it
    // and leaves *ppSound null.
    auto pData = std::make_unique<CSoundData>();
    pData->m_uiMode = uiMode;
    FMOD_RESULT eResult = FMOD_OK;
    // FMOD_OPENUSER is tested first and wins over FMOD_OPENMEMORY and FMOD_CREATESTREAM;
    // pcNameOrData is then ignored.
    if (uiMode & FMOD_OPENUSER)
        eResult = SetupUserSound(pExInfo, *pData);
    else
    {
        auto pBytes = std::make_shared<std::vector<std::uint8_t>>();
        if (uiMode & FMOD_OPENMEMORY)
        {
            if (!pcNameOrData || !pExInfo || pExInfo->length == 0)
                return FMOD_ERR_INVALID_PARAM;
            const auto* pBegin = reinterpret_cast<const std::uint8_t*>(pcNameOrData);
            // The bytes are copied, so the caller's buffer is not needed once createSound returns.
            pBytes->assign(pBegin, pBegin + pExInfo->length);
        }
        else
        {
            // The file is read here, on the caller's thread, never by the mixer.
            eResult = m_pMixer->ReadFile(pcNameOrData, *pBytes);
        }
        if (eResult == FMOD_OK && (uiMode & FMOD_CREATESTREAM))
        {
            eResult = ProbeStream(*pBytes, *pData);
            // A stream keeps its encoded bytes, shared and read-only from here on, for readers to
            // decode as they play. A sample's bytes are dropped at the end of this block, once
            // DecodeSample has run.
            pData->m_pEncoded = std::move(pBytes);
        }
        else if (eResult == FMOD_OK)
            eResult = DecodeSample(*pBytes, *pData);
    }
    if (eResult != FMOD_OK)
        return eResult;

    // The two objects point at each other, but ownership runs one way: CSoundData owns the Sound,
    // and the mixer's list owns the CSoundData. Erasing the list entry would therefore delete
    // both.
    Sound* pSound = new Sound();
    pSound->m_pSystem = this;
    pSound->m_pData = pData.get();
    pData->m_pSound.reset(pSound);
    // From the push on, Sound::release can find the sound; it is the list entry that makes a
    // release succeed.
    CLock lock(m_pMixer->m_objectsMutex);
    m_pMixer->m_vpSounds.push_back(std::move(pData));
    *ppSound = pSound;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX iChannelId, Sound* pSound, bool bPaused, Channel** ppChannel)
{
    if (!pSound || !pSound->m_pData || pSound->m_pSystem != this)
        return FMOD_ERR_INVALID_PARAM;
    // Frees readers that the mixing thread has finished with. It runs before m_mutex is taken,
    // since freeing belongs outside that lock.
    m_pMixer->DrainGarbage();
    // Everything the play needs is made before the lock: the mixing thread
    // never waits for a decoder to open or memory to be found.
    CNewPlay play;
    // play is declared outside the locked block on purpose: StartVoice puts the voice's former
    // contents into it, and they are freed when play is destroyed, after the lock has gone.
    play.m_pReader = pSound->m_pData->MakeReader(*m_pMixer->m_pStreams);
    // Read without the lock, hence atomic. The buffer holds two planar channels of 2048 frames,
    // 4096 floats, whatever the sound's channel count, so that the voice can keep it for later
    // plays.
    if (m_pMixer->m_iUnbufferedVoices > 0)
        play.m_vfBuffer.assign(2 * std::size_t(CVoice::BUFFER_FRAMES), 0.0f);
    {
        CLock lock(m_pMixer->m_mutex);
        if (!m_pMixer->m_bInitialized)
            return FMOD_ERR_UNINITIALIZED;
        // The old handle must be read before *ppChannel is cleared, as the same variable serves as
        // input and output.
        const Channel* pReuse = (iChannelId == FMOD_CHANNEL_REUSE && ppChannel) ? *ppChannel : nullptr;
        if (ppChannel)
            *ppChannel = nullptr;
        // A negative result means no voice. An explicit channel number, 0 or more, is then
        // reported as a bad parameter; a request for a free or reused channel is reported as a
        // failed allocation.
        const int iVoice = m_pMixer->ChooseVoice(iChannelId, pReuse);
        if (iVoice < 0)
            return iChannelId >= 0 ? FMOD_ERR_INVALID_PARAM : FMOD_ERR_CHANNEL_ALLOC;
        // Tested before StopVoice, so a sound that yields no reader does not cut off what the
        // chosen voice is playing.
        if (!play.m_pReader)
            return FMOD_ERR_FORMAT;

        CVoice& voice = m_pMixer->m_vVoices[static_cast<std::size_t>(iVoice)];
        // The play being replaced fades out in a tail, which avoids a click, and frees the voice
        // for the new play at once.
        if (voice.m_bActive)
            m_pMixer->StopVoice(voice, true);
        m_pMixer->StartVoice(voice, *pSound->m_pData, play);
        // Set under the same lock as the start. Were the lock released in between, the mixer could
        // play a block of a sound that was meant to start paused.
        voice.m_bPaused = bPaused;
        // The clock counts plays, not time: a larger stamp means a more recently started voice.
        voice.m_uiLastUse = ++m_pMixer->m_uiUseClock;
        // Taken after StartVoice, because the handle carries the serial number of the play just
        // started.
        if (ppChannel)
            *ppChannel = m_pMixer->HandleOf(iVoice);
    }
    return FMOD_OK;
}

// The name is ignored. A new group starts under the master group until addGroup moves it.
FMOD_RESULT System::createChannelGroup(const char*, ChannelGroup** ppGroup)
{
    if (!ppGroup)
        return FMOD_ERR_INVALID_PARAM;
    std::unique_ptr<ChannelGroup> pGroup(new ChannelGroup());
    {
        CLock lock(m_pMixer->m_mutex);
        if (!m_pMixer->m_bInitialized)
            return FMOD_ERR_UNINITIALIZED;
        pGroup->m_pSystem = this;
        pGroup->m_pParent = m_pMixer->m_pMaster.get();
    }
    *ppGroup = pGroup.get();
    // m_mutex has already been released here. Taking this lock inside it would reverse the order
    // used by TakeOwned and could deadlock with a release on another thread.
    CLock objects(m_pMixer->m_objectsMutex);
    m_pMixer->m_vpGroups.push_back(std::move(pGroup));
    return FMOD_OK;
}

// The group remains the mixer's own; calling release on it succeeds and does nothing.
FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** ppGroup)
{
    if (!ppGroup)
        return FMOD_ERR_INVALID_PARAM;
    CLock lock(m_pMixer->m_mutex);
    if (!m_pMixer->m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    *ppGroup = m_pMixer->m_pMaster.get();
    return FMOD_OK;
}

FMOD_RESULT System::getChannelsPlaying(int* piChannels)
{
    if (!piChannels)
        return FMOD_ERR_INVALID_PARAM;
    // Paused voices count, since pausing leaves m_bActive set. Plays fading out do not, as they
    // live in m_vTails.
    CLock lock(m_pMixer->m_mutex);
    *piChannels = static_cast<int>(std::count_if(m_pMixer->m_vVoices.begin(), m_pMixer->m_vVoices.end(),
                                                 [](const CVoice& voice) { return voice.m_bActive; }));
    return FMOD_OK;
}

// ---- Sound ----

FMOD_RESULT Sound::release()
{
    // Both pointers are copied to locals because this object dies before the function ends: pOwned
    // holds the CSoundData, which in turn owns this Sound.
    CMixer* pMixer = m_pSystem->m_pMixer;
    CSoundData* pData = m_pData;
    std::unique_ptr<CSoundData> pOwned =
        TakeOwned(*pMixer, pMixer->m_vpSounds, pData, [&] { pMixer->DetachSound(pData); });
    if (!pOwned)
        return FMOD_ERR_INVALID_HANDLE;
    // The decoded data goes here, outside every lock the mixer takes; what a
    // fading tail still reads goes when the tail is done.
    pMixer->DrainGarbage();
    pOwned.reset(); // deletes this object
    return FMOD_OK;
}

// An unknown length, stored as 0 frames, is returned as 0xFFFFFFFF in either unit. Units other
// than milliseconds and PCM frames are refused.
FMOD_RESULT Sound::getLength(unsigned int* puiLength, FMOD_TIMEUNIT uiUnit)
{
    if (!puiLength || (uiUnit != FMOD_TIMEUNIT_MS && uiUnit != FMOD_TIMEUNIT_PCM))
        return FMOD_ERR_INVALID_PARAM;
    *puiLength =
        m_pData->m_uiFrames == 0 ? 0xFFFFFFFFu : Clamp32(ToUnit(m_pData->m_uiFrames, m_pData->m_iRate, uiUnit));
    return FMOD_OK;
}

// Either pointer may be null to skip that value. The priority is the same 128 that a voice starts
// with.
FMOD_RESULT Sound::getDefaults(float* pfFrequency, int* piPriority)
{
    if (pfFrequency)
        *pfFrequency = float(m_pData->m_iRate);
    if (piPriority)
        *piPriority = 128;
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* puiMode)
{
    // These are the flags given to createSound. Channel::setMode changes the voice's own copy and
    // leaves these alone.
    if (!puiMode)
        return FMOD_ERR_INVALID_PARAM;
    *puiMode = m_pData->m_uiMode;
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* pUserData)
{
    // Separate from a channel's user data, which is kept in the voice for one play.
    m_pUserData = pUserData;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** ppUserData)
{
    if (!ppUserData)
        return FMOD_ERR_INVALID_PARAM;
    *ppUserData = m_pUserData;
    return FMOD_OK;
}

FMOD_RESULT Sound::getSystemObject(System** ppSystem)
{
    if (!ppSystem)
        return FMOD_ERR_INVALID_PARAM;
    *ppSystem = m_pSystem;
    return FMOD_OK;
}

// ---- Channel ----

FMOD_RESULT Channel::stop()
{
    // Here this is an encoded handle, not an address, so Channel methods must not touch members;
    // they pass it on to be decoded. The mixer is looked up separately because WithVoice hands the
    // operation just the voice. A stale handle leaves pMixer null, but then the operation does not
    // run.
    CChannelHandle handle;
    CMixer* pMixer = MixerOfHandle(this, handle);
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 pMixer->StopVoice(voice, true);
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::setPaused(bool bPaused)
{
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 // Only the flag changes here; the voice keeps its position,
                                 // reader and handle, and the fade is left to the mixer.
                                 voice.m_bPaused = bPaused;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getPaused(bool* pbPaused)
{
    if (!pbPaused)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *pbPaused = voice.m_bPaused;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::setVolume(float fVolume)
{
    // std::clamp would let NaN through, because comparisons with it are false, and it would then
    // reach the mixed output. Infinities need no test: they clamp to 0 or 1.
    if (std::isnan(fVolume))
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 voice.m_fVolume = std::clamp(fVolume, 0.0f, 1.0f);
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getVolume(float* pfVolume)
{
    if (!pfVolume)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *pfVolume = voice.m_fVolume;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::setFrequency(float fFrequency)
{
    if (!std::isfinite(fFrequency))
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 // The range is 0 to 48000 * 16 = 768000 Hz. Negative rates become
                                 // 0, so a voice cannot run backwards. The bound uses the default
                                 // output rate, not the device's actual one.
                                 voice.m_fFrequency = std::clamp(fFrequency, 0.0f, float(CMixer::DEFAULT_RATE) * 16.0f);
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getFrequency(float* pfFrequency)
{
    if (!pfFrequency)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *pfFrequency = voice.m_fFrequency;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::setPan(float fPan)
{
    if (std::isnan(fPan))
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 voice.m_fPan = std::clamp(fPan, -1.0f, 1.0f);
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::setPriority(int iPriority)
{
    // Out-of-range priorities are refused and leave the voice unchanged, unlike volume and pan,
    // which are clamped.
    if (iPriority < 0 || iPriority > kMaxPriority)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 voice.m_iPriority = iPriority;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getPriority(int* piPriority)
{
    if (!piPriority)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *piPriority = voice.m_iPriority;
                                 return FMOD_OK;
                             });
}

// The second vector is ignored. A null position changes nothing and still succeeds on a 3D voice,
// while a 2D voice answers FMOD_ERR_NEEDS3D either way.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* pPos, const FMOD_VECTOR*)
{
    if (pPos && !(std::isfinite(pPos->x) && std::isfinite(pPos->y) && std::isfinite(pPos->z)))
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 if (!(voice.m_uiMode & FMOD_3D))
                                     return FMOD_ERR_NEEDS3D;
                                 if (pPos)
                                     voice.m_vPosition = *pPos;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::set3DMinMaxDistance(float fMinDistance, float fMaxDistance)
{
    // Written as negated comparisons so that NaN fails too: !(NaN >= 0) is true, whereas NaN < 0
    // would be false and let it pass. Equal distances are allowed.
    if (!(fMinDistance >= 0.0f) || !(fMaxDistance >= fMinDistance))
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 if (!(voice.m_uiMode & FMOD_3D))
                                     return FMOD_ERR_NEEDS3D;
                                 voice.m_fMinDistance = fMinDistance;
                                 voice.m_fMaxDistance = fMaxDistance;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getMode(FMOD_MODE* puiMode)
{
    if (!puiMode)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *puiMode = voice.m_uiMode;
                                 return FMOD_OK;
                             });
}

// Only the loop flags of a playing channel can change. A stream decoded
// ahead hears the change from the next end its decoder reaches.
FMOD_RESULT Channel::setMode(FMOD_MODE uiMode)
{
    constexpr FMOD_MODE LOOP_FLAGS = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 // Clears the three loop flags and copies them from uiMode; other
                                 // bits, such as FMOD_3D, keep their value. A uiMode without loop
                                 // flags therefore ends looping.
                                 voice.m_uiMode = (voice.m_uiMode & ~LOOP_FLAGS) | (uiMode & LOOP_FLAGS);
                                 // The reader is used without a null test because playSound starts
                                 // no play without one. LOOP_MODES leaves out FMOD_LOOP_OFF, so
                                 // that flag alone gives false.
                                 voice.m_pReader->SetLooping((voice.m_uiMode & CMixer::LOOP_MODES) != 0);
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::setChannelGroup(ChannelGroup* pGroup)
{
    CChannelHandle handle;
    const CMixer* pMixer = MixerOfHandle(this, handle);
    // A group of another system is guarded by another mixer's lock, so it is refused. A stale
    // handle passes this test and gets its error from WithVoice.
    if (pMixer && pGroup && pGroup->m_pSystem != pMixer->m_pSystem)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 // The voice does not own the group. ChannelGroup::release runs
                                 // DetachGroup under this same lock before the group is freed.
                                 // Null is accepted.
                                 voice.m_pGroup = pGroup;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getCurrentSound(Sound** ppSound)
{
    if (!ppSound)
        return FMOD_ERR_INVALID_PARAM;
    *ppSound = nullptr;
    // The Sound remains owned by its CSoundData; the caller gets a plain pointer that is valid
    // until the sound is released.
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *ppSound = voice.m_pData->m_pSound.get();
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::isPlaying(bool* pbPlaying)
{
    if (!pbPlaying)
        return FMOD_ERR_INVALID_PARAM;
    *pbPlaying = false;
    // A finished play gives false together with FMOD_ERR_INVALID_HANDLE, so callers may look at
    // either. A paused play still counts as playing.
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *pbPlaying = voice.m_bActive;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getPosition(unsigned int* puiPosition, FMOD_TIMEUNIT uiUnit)
{
    if (!puiPosition || (uiUnit != FMOD_TIMEUNIT_MS && uiUnit != FMOD_TIMEUNIT_PCM))
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 // m_dPosition keeps growing across loops, so it is wrapped by the
                                 // length when that is known. With 88200 frames at 44100 Hz,
                                 // position 100000 becomes 11800 frames, or 267 ms. Without a
                                 // length the total since the start is returned.
                                 std::uint64_t uiFrames = static_cast<std::uint64_t>(voice.m_dPosition);
                                 if (voice.m_pData->m_uiFrames > 0)
                                     uiFrames %= voice.m_pData->m_uiFrames;
                                 *puiPosition = Clamp32(ToUnit(uiFrames, voice.m_pData->m_iRate, uiUnit));
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::setUserData(void* pUserData)
{
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 // Belongs to this play, not to the sound, and is reached through
                                 // the play's handle.
                                 voice.m_pUserData = pUserData;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getUserData(void** ppUserData)
{
    if (!ppUserData)
        return FMOD_ERR_INVALID_PARAM;
    return CMixer::WithVoice(this,
                             [&](CVoice& voice) -> FMOD_RESULT
                             {
                                 *ppUserData = voice.m_pUserData;
                                 return FMOD_OK;
                             });
}

FMOD_RESULT Channel::getSystemObject(System** ppSystem)
{
    if (!ppSystem)
        return FMOD_ERR_INVALID_PARAM;
    // Only the system is looked up, not the voice, so the handle of a finished play still gives
    // its system while that system lives.
    CChannelHandle handle;
    const CMixer* pMixer = MixerOfHandle(this, handle);
    if (!pMixer)
        return FMOD_ERR_INVALID_HANDLE;
    *ppSystem = pMixer->m_pSystem;
    return FMOD_OK;
}

// ---- Channel group ----

FMOD_RESULT ChannelGroup::release()
{
    // Copied first because this object is deleted by the return below. TakeOwned gives back a
    // temporary that is tested and then destroyed, after both locks have been released.
    CMixer* pMixer = m_pSystem->m_pMixer;
    if (this == pMixer->m_pMaster.get())
        return FMOD_OK; // the system owns its master group
    // Deletes this object on the way out.
    return TakeOwned(*pMixer, pMixer->m_vpGroups, this, [&] { pMixer->DetachGroup(this); }) ? FMOD_OK
                                                                                            : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT ChannelGroup::setVolume(float fVolume)
{
    if (std::isnan(fVolume))
        return FMOD_ERR_INVALID_PARAM;
    // The mixing thread reads group volumes under this lock, so the write needs it even though no
    // voice is touched.
    CLock lock(m_pSystem->m_pMixer->m_mutex);
    m_fVolume = std::clamp(fVolume, 0.0f, 1.0f);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* pfVolume)
{
    if (!pfVolume)
        return FMOD_ERR_INVALID_PARAM;
    CLock lock(m_pSystem->m_pMixer->m_mutex);
    *pfVolume = m_fVolume;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* pGroup)
{
    if (!pGroup || pGroup->m_pSystem != m_pSystem)
        return FMOD_ERR_INVALID_PARAM;
    CLock lock(m_pSystem->m_pMixer->m_mutex);
    // The master group cannot be moved: new groups are placed under it, and it is the system's
    // own.
    if (pGroup == m_pSystem->m_pMixer->m_pMaster.get())
        return FMOD_ERR_INVALID_PARAM;
    // No group may become its own ancestor.
    for (const ChannelGroup* pAncestor = this; pAncestor; pAncestor = pAncestor->m_pParent)
    {
        // The walk starts at this group itself, so adding a group to itself is refused as well. If
        // B is under A, B.addGroup(A) walks B, then A, and stops. A cycle would make such walks up
        // m_pParent endless.
        if (pAncestor == pGroup)
            return FMOD_ERR_INVALID_PARAM;
    }
    // A group has one parent, so this also takes it out of its former one. No list of children
    // needs updating.
    pGroup->m_pParent = this;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setUserData(void* pUserData)
{
    // Kept for the caller alone and stored without the lock, unlike m_fVolume, which the mixer
    // also uses.
    m_pUserData = pUserData;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getUserData(void** ppUserData)
{
    if (!ppUserData)
        return FMOD_ERR_INVALID_PARAM;
    *ppUserData = m_pUserData;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getSystemObject(System** ppSystem)
{
    if (!ppSystem)
        return FMOD_ERR_INVALID_PARAM;
    *ppSystem = m_pSystem;
    return FMOD_OK;
}
} // namespace FMOD
