#include "Platform/FmodEx/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace FMOD
{
namespace
{
// Files larger than this are refused rather than read into memory.
constexpr std::uint64_t MAX_FILE_BYTES = 256u * 1024u * 1024u;
constexpr int MAX_GROUP_DEPTH = 64;

FMOD_VECTOR Sub(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return FMOD_VECTOR{a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

FMOD_VECTOR Cross(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return FMOD_VECTOR{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Full level up to the minimum distance, inverse (or linear) roll-off up to
// the maximum, and silence beyond it.
float Attenuation(float fDistance, float fMin, float fMax, float fRolloff, bool bLinear)
{
    if (fDistance > fMax)
        return 0.0f;
    if (fDistance <= fMin)
        return 1.0f;
    if (bLinear)
        return fMax > fMin ? (fMax - fDistance) / (fMax - fMin) : 0.0f;
    return fMin / (fMin + fRolloff * (fDistance - fMin));
}

void AudioCallback(void* pUser, Uint8* pStream, int iLength)
{
    auto* pMixer = static_cast<CMixer*>(pUser);
    std::lock_guard<std::mutex> lock(pMixer->m_mutex);
    pMixer->Mix(reinterpret_cast<float*>(pStream), static_cast<unsigned int>(iLength) / (2 * sizeof(float)));
}
} // namespace

CMixer::CMixer(System* pSystem) : m_pSystem(pSystem) {}

CMixer::~CMixer() = default;

float CMixer::GroupVolume(const ChannelGroup* pGroup) const
{
    if (!pGroup)
        pGroup = m_pMaster.get();
    float fVolume = 1.0f;
    for (int i = 0; pGroup && i < MAX_GROUP_DEPTH; ++i, pGroup = pGroup->m_pParent)
        fVolume *= pGroup->m_fVolume;
    return fVolume;
}

void CMixer::ComputeGains(const CVoice& voice, float& fLeft, float& fRight) const
{
    float fGain = voice.m_fVolume * GroupVolume(voice.m_pGroup);
    float fPan = voice.m_fPan;
    if (voice.m_uiMode & FMOD_3D)
    {
        // The nearest listener hears the channel.
        int iNearest = 0;
        float fNearest = std::numeric_limits<float>::max();
        for (int i = 0; i < m_iNumListeners; ++i)
        {
            const FMOD_VECTOR vDelta = Sub(voice.m_vPosition, m_aListeners[i].m_vPosition);
            const float fDistance = std::sqrt(Dot(vDelta, vDelta));
            if (fDistance < fNearest)
            {
                fNearest = fDistance;
                iNearest = i;
            }
        }
        const CListener& listener = m_aListeners[iNearest];
        fGain *= Attenuation(fNearest, voice.m_fMinDistance, voice.m_fMaxDistance, m_fRolloffScale,
                             (voice.m_uiMode & FMOD_3D_LINEARROLLOFF) != 0);
        // Left-handed by default: right = up x forward.
        FMOD_VECTOR vRight = (m_uiInitFlags & FMOD_INIT_3D_RIGHTHANDED) ? Cross(listener.m_vForward, listener.m_vUp)
                                                                        : Cross(listener.m_vUp, listener.m_vForward);
        const float fRightLength = std::sqrt(Dot(vRight, vRight));
        fPan = 0.0f;
        if (fNearest > 1e-6f && fRightLength > 1e-6f)
        {
            const FMOD_VECTOR vDelta = Sub(voice.m_vPosition, listener.m_vPosition);
            fPan = std::clamp(Dot(vDelta, vRight) / (fNearest * fRightLength), -1.0f, 1.0f);
        }
    }
    fLeft = fGain * std::min(1.0f, 1.0f - fPan);
    fRight = fGain * std::min(1.0f, 1.0f + fPan);
}

bool CMixer::Refill(CVoice& voice)
{
    const unsigned int uiChannels = static_cast<unsigned int>(voice.m_pData->m_iChannels);
    voice.m_vfBuffer.resize(CVoice::BUFFER_FRAMES * uiChannels);
    unsigned int uiKeep = 0;
    if (voice.m_uiBufferFrames > 0)
    {
        // The last frame stays for the interpolation across the refill.
        std::memmove(voice.m_vfBuffer.data(), voice.m_vfBuffer.data() + (voice.m_uiBufferFrames - 1) * uiChannels,
                     uiChannels * sizeof(float));
        voice.m_uiBufferStart += voice.m_uiBufferFrames - 1;
        uiKeep = 1;
    }
    const bool bLoop = (voice.m_uiMode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) != 0;
    unsigned int uiHave = uiKeep;
    bool bRewoundEmpty = false;
    while (uiHave < CVoice::BUFFER_FRAMES && voice.m_pReader)
    {
        const unsigned int uiRead =
            voice.m_pReader->Read(voice.m_vfBuffer.data() + uiHave * uiChannels, CVoice::BUFFER_FRAMES - uiHave);
        if (uiRead > 0)
        {
            uiHave += uiRead;
            bRewoundEmpty = false;
            continue;
        }
        // A rewind that yields nothing again means there is nothing to loop.
        if (!bLoop || bRewoundEmpty || !voice.m_pReader->Rewind())
        {
            voice.m_bSourceEnded = true;
            break;
        }
        bRewoundEmpty = true;
    }
    voice.m_uiBufferFrames = uiHave;
    return uiHave > uiKeep;
}

void CMixer::MixVoice(CVoice& voice, float* pfOut, unsigned int uiFrames)
{
    float fLeft = 0.0f;
    float fRight = 0.0f;
    ComputeGains(voice, fLeft, fRight);
    const double dStep = std::max(0.0f, voice.m_fFrequency) / double(m_iRate);
    if (dStep <= 0.0)
        return;
    const bool bStereo = voice.m_pData->m_iChannels == 2;
    const bool bDownmix = bStereo && (voice.m_uiMode & FMOD_3D);

    unsigned int i = 0;
    while (i < uiFrames)
    {
        const std::uint64_t uiEnd = voice.m_uiBufferStart + voice.m_uiBufferFrames;
        const auto uiIndex = static_cast<std::uint64_t>(voice.m_dPosition);
        if (uiIndex + 1 >= uiEnd)
        {
            if (!voice.m_bSourceEnded && Refill(voice))
                continue;
            if (uiIndex >= uiEnd)
            {
                StopVoice(voice);
                return;
            }
            // The very last frame of the data: nothing after it to blend with.
            const float* pfFrame = voice.m_vfBuffer.data() + (uiIndex - voice.m_uiBufferStart) * (bStereo ? 2 : 1);
            const float fL = bStereo ? (bDownmix ? 0.5f * (pfFrame[0] + pfFrame[1]) : pfFrame[0]) : pfFrame[0];
            const float fR = bStereo ? (bDownmix ? fL : pfFrame[1]) : pfFrame[0];
            pfOut[2 * i] += fL * fLeft;
            pfOut[2 * i + 1] += fR * fRight;
            voice.m_dPosition += dStep;
            ++i;
            continue;
        }

        // Frames that can be made before the next one runs past the buffer.
        const double dRoom = double(uiEnd - 1) - voice.m_dPosition;
        const auto uiRun = static_cast<unsigned int>(std::min<double>(uiFrames - i, std::ceil(dRoom / dStep)));
        const float* pfBuffer = voice.m_vfBuffer.data();
        double dPos = voice.m_dPosition - double(voice.m_uiBufferStart);
        float* pfDst = pfOut + 2 * i;
        if (!bStereo)
        {
            for (unsigned int k = 0; k < uiRun; ++k)
            {
                const auto j = static_cast<std::size_t>(dPos);
                const auto fFrac = static_cast<float>(dPos - double(j));
                const float fSample = pfBuffer[j] + (pfBuffer[j + 1] - pfBuffer[j]) * fFrac;
                pfDst[2 * k] += fSample * fLeft;
                pfDst[2 * k + 1] += fSample * fRight;
                dPos += dStep;
            }
        }
        else
        {
            for (unsigned int k = 0; k < uiRun; ++k)
            {
                const auto j = static_cast<std::size_t>(dPos);
                const auto fFrac = static_cast<float>(dPos - double(j));
                float fL = pfBuffer[2 * j] + (pfBuffer[2 * j + 2] - pfBuffer[2 * j]) * fFrac;
                float fR = pfBuffer[2 * j + 1] + (pfBuffer[2 * j + 3] - pfBuffer[2 * j + 1]) * fFrac;
                if (bDownmix)
                    fL = fR = 0.5f * (fL + fR);
                pfDst[2 * k] += fL * fLeft;
                pfDst[2 * k + 1] += fR * fRight;
                dPos += dStep;
            }
        }
        voice.m_dPosition = dPos + double(voice.m_uiBufferStart);
        i += uiRun;
    }
}

void CMixer::Mix(float* pfOut, unsigned int uiFrames)
{
    std::fill(pfOut, pfOut + 2 * static_cast<std::size_t>(uiFrames), 0.0f);
    for (CVoice& voice : m_vVoices)
    {
        if (voice.m_bActive && !voice.m_bPaused)
            MixVoice(voice, pfOut, uiFrames);
    }
}

CVoice* CMixer::FindVoice(const Channel* pHandle)
{
    if (!pHandle || pHandle->m_iVoice < 0 || pHandle->m_iVoice >= int(m_vVoices.size()))
        return nullptr;
    CVoice& voice = m_vVoices[static_cast<std::size_t>(pHandle->m_iVoice)];
    if (!voice.m_bActive || voice.m_uiGeneration != pHandle->m_uiGeneration)
        return nullptr;
    return &voice;
}

int CMixer::ChooseVoice(FMOD_CHANNELINDEX iChannelId, Channel* pReuse)
{
    const int iCount = int(m_vVoices.size());
    if (iChannelId >= 0)
        return iChannelId < iCount ? iChannelId : -1;
    if (iChannelId == FMOD_CHANNEL_REUSE && pReuse && pReuse->m_iVoice >= 0 && pReuse->m_iVoice < iCount)
        return pReuse->m_iVoice;

    // The voice idle the longest; otherwise the least important one playing,
    // provided it matters no more than a new channel does.
    int iBest = -1;
    for (int i = 0; i < iCount; ++i)
    {
        const CVoice& voice = m_vVoices[std::size_t(i)];
        if (!voice.m_bActive && (iBest < 0 || voice.m_uiLastUse < m_vVoices[std::size_t(iBest)].m_uiLastUse))
            iBest = i;
    }
    if (iBest >= 0)
        return iBest;
    for (int i = 0; i < iCount; ++i)
    {
        const CVoice& voice = m_vVoices[std::size_t(i)];
        if (voice.m_iPriority < 128)
            continue;
        if (iBest < 0)
        {
            iBest = i;
            continue;
        }
        const CVoice& best = m_vVoices[std::size_t(iBest)];
        if (voice.m_iPriority > best.m_iPriority ||
            (voice.m_iPriority == best.m_iPriority && voice.m_uiLastUse < best.m_uiLastUse))
            iBest = i;
    }
    return iBest;
}

void CMixer::StopVoice(CVoice& voice)
{
    voice.m_bActive = false;
    voice.m_pReader.reset();
    voice.m_pData = nullptr;
    voice.m_pGroup = nullptr;
    voice.m_uiBufferFrames = 0;
    voice.m_uiBufferStart = 0;
}

void CMixer::StopAll()
{
    for (CVoice& voice : m_vVoices)
    {
        if (voice.m_bActive)
            StopVoice(voice);
    }
}

void CMixer::DestroySound(CSoundData* pData)
{
    for (CVoice& voice : m_vVoices)
    {
        if (voice.m_bActive && voice.m_pData == pData)
            StopVoice(voice);
    }
    auto it = std::find_if(m_vpSounds.begin(), m_vpSounds.end(),
                           [pData](const std::unique_ptr<CSoundData>& p) { return p.get() == pData; });
    if (it != m_vpSounds.end())
        m_vpSounds.erase(it);
}

void CMixer::DestroyGroup(ChannelGroup* pGroup)
{
    for (CVoice& voice : m_vVoices)
    {
        if (voice.m_pGroup == pGroup)
            voice.m_pGroup = nullptr;
    }
    for (const std::unique_ptr<ChannelGroup>& pOther : m_vpGroups)
    {
        if (pOther->m_pParent == pGroup)
            pOther->m_pParent = m_pMaster.get();
    }
    auto it = std::find_if(m_vpGroups.begin(), m_vpGroups.end(),
                           [pGroup](const std::unique_ptr<ChannelGroup>& p) { return p.get() == pGroup; });
    if (it != m_vpGroups.end())
        m_vpGroups.erase(it);
}

FMOD_RESULT CMixer::OpenDevice()
{
    m_lastUpdate = std::chrono::steady_clock::now();
    if (m_bMemoryOutput || m_eOutput == FMOD_OUTPUTTYPE_NOSOUND)
        return FMOD_OK;
    if (!m_bAudioSubsystem)
        m_bAudioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!m_bAudioSubsystem)
        return FMOD_OK; // no audio here: the system plays into nothing

    SDL_AudioSpec wanted{};
    wanted.freq = m_iRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioCallback;
    wanted.userdata = this;
    const char* pcDevice = m_iDriver > 0 ? SDL_GetAudioDeviceName(m_iDriver, 0) : nullptr;
    m_uiDevice = SDL_OpenAudioDevice(pcDevice, 0, &wanted, nullptr, 0);
    if (m_uiDevice != 0)
        SDL_PauseAudioDevice(m_uiDevice, 0);
    return FMOD_OK;
}

// Called without the lock: closing waits for a running callback.
void CMixer::CloseDevice()
{
    if (m_uiDevice != 0)
    {
        SDL_CloseAudioDevice(m_uiDevice);
        m_uiDevice = 0;
    }
}

FMOD_RESULT CMixer::ReadFile(const char* pcName, std::vector<std::uint8_t>& vBytes)
{
    if (!pcName || !*pcName)
        return FMOD_ERR_INVALID_PARAM;
    if (m_files.m_pfnOpen && m_files.m_pfnRead)
    {
        unsigned int uiSize = 0;
        void* pHandle = nullptr;
        void* pUserData = m_files.m_pUserData;
        const FMOD_RESULT eOpen = m_files.m_pfnOpen(pcName, 0, &uiSize, &pHandle, &pUserData);
        if (eOpen != FMOD_OK)
            return eOpen;
        FMOD_RESULT eResult = FMOD_OK;
        if (uiSize > MAX_FILE_BYTES)
            eResult = FMOD_ERR_FILE_BAD;
        else
        {
            vBytes.resize(uiSize);
            unsigned int uiRead = 0;
            if (uiSize > 0)
                eResult = m_files.m_pfnRead(pHandle, vBytes.data(), uiSize, &uiRead, pUserData);
            if (eResult == FMOD_OK && uiRead != uiSize)
                eResult = FMOD_ERR_FILE_BAD;
        }
        if (m_files.m_pfnClose)
            m_files.m_pfnClose(pHandle, pUserData);
        return eResult;
    }
    std::ifstream file(pcName, std::ios::binary | std::ios::ate);
    if (!file)
        return FMOD_ERR_FILE_NOTFOUND;
    const std::streamoff iSize = file.tellg();
    if (iSize < 0 || std::uint64_t(iSize) > MAX_FILE_BYTES)
        return FMOD_ERR_FILE_BAD;
    vBytes.resize(static_cast<std::size_t>(iSize));
    file.seekg(0);
    if (iSize > 0 && !file.read(reinterpret_cast<char*>(vBytes.data()), iSize))
        return FMOD_ERR_FILE_BAD;
    return FMOD_OK;
}
} // namespace FMOD
