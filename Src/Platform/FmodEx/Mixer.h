#pragma once

// The software mixer behind the sound library's objects. The voices are
// guarded by CMixer::m_mutex: the game thread takes it for each object call,
// the device's callback thread for each buffer it mixes.

#include "Platform/FmodEx/FmodEx.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace FMOD
{
// Produces a sound's frames in order, as interleaved floats of one or two
// channels. Each play has its own reader.
class CFrameReader
{
public:
    virtual ~CFrameReader() = default;
    // Frames written (fewer than asked only at the end of the data, or
    // while Starved).
    virtual unsigned int Read(float* pfOut, unsigned int uiFrames) = 0;
    virtual bool Rewind() = 0;
    // Nothing to read now, but the data goes on (a stream decoded ahead).
    virtual bool Starved() const { return false; }
    // Whether the play loops (a stream's decoder starts over by itself).
    virtual void SetLooping(bool) {}
};

class CStreamFiller;

struct CSoundData
{
    FMOD_MODE m_uiMode = 0;
    int m_iChannels = 1; // channels the readers produce: 1 or 2
    int m_iRate = 44100;
    std::uint64_t m_uiFrames = 0;                                // 0 when unknown (user sounds without a length)
    std::shared_ptr<const std::vector<float>> m_pSamples;        // decoded once
    std::shared_ptr<const std::vector<std::uint8_t>> m_pEncoded; // decoded as it plays
    FMOD_SOUND_PCMREADCALLBACK m_pfnPcmRead = nullptr;
    FMOD_SOUND_FORMAT m_eUserFormat = FMOD_SOUND_FORMAT_NONE;
    int m_iUserSourceChannels = 1;
    std::unique_ptr<Sound> m_pSound;

    // Streams are filled by the filler (their first ring full at once).
    std::unique_ptr<CFrameReader> MakeReader(CStreamFiller& streams) const;
};

struct CVoice
{
    // Source frames held per channel; refills keep CResamplerKernel::REACH
    // frames behind the position for the kernel.
    static constexpr unsigned int BUFFER_FRAMES = 2048;

    bool m_bActive = false;
    bool m_bPaused = false;
    std::uint32_t m_uiSerial = 0; // the play's, which its channel handle carries
    std::uint64_t m_uiLastUse = 0;
    CSoundData* m_pData = nullptr; // a fading tail keeps it only to be found when its sound goes
    void* m_pUserData = nullptr;   // the channel's, for this play
    FMOD_MODE m_uiMode = 0;
    float m_fVolume = 1.0f;
    float m_fFrequency = 44100.0f;
    float m_fPan = 0.0f;
    int m_iPriority = 128;
    ChannelGroup* m_pGroup = nullptr;
    FMOD_VECTOR m_vPosition{0.0f, 0.0f, 0.0f};
    float m_fMinDistance = 1.0f;
    float m_fMaxDistance = 10000.0f;

    // Reading state: m_vfBuffer holds, per channel (planar), source frames
    // m_iBufferStart ... + m_uiBufferFrames (zeros before the start and after
    // the end); m_dPosition counts source frames since the play began.
    std::unique_ptr<CFrameReader> m_pReader;
    int m_iChannels = 1;
    std::vector<float> m_vfBuffer;
    std::int64_t m_iBufferStart = 0;
    unsigned int m_uiBufferFrames = 0;
    bool m_bSourceEnded = false;
    std::int64_t m_iSourceEnd = 0;
    double m_dPosition = 0.0;

    // Gains as heard: each change glides from m_afFrom to m_afTo over
    // m_uiRampLength output frames, straight or (fades) on a raised cosine.
    bool m_bSounded = false;
    bool m_bAudible = false;
    float m_afGain[2] = {0.0f, 0.0f};
    float m_afFrom[2] = {0.0f, 0.0f};
    float m_afTo[2] = {0.0f, 0.0f};
    unsigned int m_uiRampPosition = 0;
    unsigned int m_uiRampLength = 0;
    bool m_bCurvedRamp = false;
};

struct CListener
{
    FMOD_VECTOR m_vPosition{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR m_vForward{0.0f, 0.0f, 1.0f};
    FMOD_VECTOR m_vUp{0.0f, 1.0f, 0.0f};
};

struct CFileAccess
{
    FMOD_FILE_OPENCALLBACK m_pfnOpen = nullptr;
    FMOD_FILE_CLOSECALLBACK m_pfnClose = nullptr;
    FMOD_FILE_READCALLBACK m_pfnRead = nullptr;
    FMOD_FILE_SEEKCALLBACK m_pfnSeek = nullptr;
    void* m_pUserData = nullptr;
};

// What playSound prepares before it takes the lock.
struct CNewPlay
{
    std::unique_ptr<CFrameReader> m_pReader;
    std::vector<float> m_vfBuffer; // only while some voice has none yet
};

// A channel handle is a value, not an object: it carries its system's slot,
// the voice and the play's serial number (unique in the process until it
// wraps after 2^32 plays), so nothing is kept per play, and a handle of a
// finished play, or of a released system, never reaches a later one. Its
// value is never a usable address.
struct CChannelHandle
{
    static constexpr int MAX_SYSTEMS = 256;

    int m_iSlot = 0;
    std::uint32_t m_uiSlotGeneration = 0;
    int m_iVoice = 0;
    std::uint32_t m_uiSerial = 0;

    Channel* Encode() const;
    // False for a value no handle has.
    static bool Decode(const Channel* pHandle, CChannelHandle& handle);
};

// The started systems' slots, which channel handles name.
bool RegisterSystem(CMixer& mixer);
void UnregisterSystem(const CMixer& mixer);
// The mixer of the system a handle names, while that system lives.
CMixer* MixerOfHandle(const Channel* pHandle, CChannelHandle& handle);

// The mixing thread never allocates, frees or opens anything while it holds
// m_mutex: buffers are made by the game thread before it takes the lock,
// readers that are done go to m_vpGarbage, which the game thread empties
// (DrainGarbage) outside the lock, and the objects' own lists are guarded by
// m_objectsMutex, which the mixing thread never takes.
struct CMixer
{
    static constexpr int MAX_LISTENERS = 4;
    static constexpr int MAX_CHANNELS = 4096;
    static constexpr int DEFAULT_RATE = 48000;
    // Stopped, stolen and released plays fade out in these.
    static constexpr int TAILS = 32;
    // Output frames mixed per pass through the voices.
    static constexpr unsigned int CHUNK_FRAMES = 256;
    // Stops, pauses, resumes and steals fade over this long.
    static constexpr double FADE_SECONDS = 0.005;
    // Any other gain change glides over the block it is heard in, and never
    // over fewer frames than this.
    static constexpr unsigned int MIN_RAMP_FRAMES = 64;
    static constexpr FMOD_MODE LOOP_MODES = FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    // The master limiter's recovery time constant.
    static constexpr double LIMITER_RELEASE_SECONDS = 0.05;

    explicit CMixer(System* pSystem);
    ~CMixer();

    // Sizes everything the mixing thread uses for a system of this many
    // voices (on the game thread, without the lock).
    void Prepare(int iVoices);

    // ---- Under the lock ----
    void Mix(float* pfOut, unsigned int uiFrames);
    void ComputeGains(const CVoice& voice, float& fLeft, float& fRight) const;
    float GroupVolume(const ChannelGroup* pGroup) const;
    CVoice* FindVoice(const CChannelHandle& handle);
    // Runs an operation on a channel's voice under the lock; a stale handle
    // answers FMOD_ERR_INVALID_HANDLE.
    template <typename FOperation> static FMOD_RESULT WithVoice(const Channel* pHandle, FOperation op)
    {
        CChannelHandle handle;
        CMixer* pMixer = MixerOfHandle(pHandle, handle);
        if (!pMixer)
            return FMOD_ERR_INVALID_HANDLE;
        std::lock_guard<std::mutex> lock(pMixer->m_mutex);
        CVoice* pVoice = pMixer->FindVoice(handle);
        return pVoice ? op(*pVoice) : FMOD_ERR_INVALID_HANDLE;
    }
    int ChooseVoice(FMOD_CHANNELINDEX iChannelId, const Channel* pReuse);
    // A handle for the play just started on a voice.
    Channel* HandleOf(int iVoice) const;
    // Starts a play on a voice; what the voice held before comes back in play.
    void StartVoice(CVoice& voice, CSoundData& data, CNewPlay& play);
    // The play ends for its handle at once; with bFade it is still heard
    // fading out in a tail.
    void StopVoice(CVoice& voice, bool bFade);
    void StopAll();
    // Ends every play of the sound (user sounds at once: their callback goes
    // with them).
    void DetachSound(const CSoundData* pData);
    void DetachGroup(const ChannelGroup* pGroup);

    // ---- On the game thread, without the lock ----
    void DrainGarbage();
    FMOD_RESULT OpenDevice();
    void CloseDevice();
    // Reads a named file (through the file access when set) into memory.
    FMOD_RESULT ReadFile(const char* pcName, std::vector<std::uint8_t>& vBytes);

    std::mutex m_mutex;
    System* m_pSystem;
    int m_iSlot = -1;
    std::uint32_t m_uiSlotGeneration = 0;
    // Voices that have no source buffer yet (they get one on their first
    // play); once none is left, plays allocate none.
    std::atomic<int> m_iUnbufferedVoices{0};
    bool m_bInitialized = false;
    FMOD_OUTPUTTYPE m_eOutput = FMOD_OUTPUTTYPE_AUTODETECT;
    int m_iDriver = 0;
    int m_iRate = DEFAULT_RATE;
    FMOD_INITFLAGS m_uiInitFlags = 0;
    void* m_pUserData = nullptr;
    unsigned int m_uiDevice = 0;
    bool m_bAudioSubsystem = false;
    bool m_bMemoryOutput = false;
    std::chrono::steady_clock::time_point m_lastUpdate;

    float m_fRolloffScale = 1.0f;
    int m_iNumListeners = 1;
    CListener m_aListeners[MAX_LISTENERS];
    CFileAccess m_files;

    std::vector<CVoice> m_vVoices;
    std::vector<CVoice> m_vTails;
    std::uint64_t m_uiUseClock = 0;
    float m_fLimiterDepth = 0.0f; // 1 - the limiter's gain
    float m_fLimiterRelease = 1.0f;

    std::mutex m_objectsMutex;
    std::vector<std::unique_ptr<CSoundData>> m_vpSounds;
    std::unique_ptr<ChannelGroup> m_pMaster;
    std::vector<std::unique_ptr<ChannelGroup>> m_vpGroups;

    std::unique_ptr<CStreamFiller> m_pStreams;

    std::mutex m_drainMutex;
    std::vector<std::unique_ptr<CFrameReader>> m_vpGarbage;
    std::vector<std::unique_ptr<CFrameReader>> m_vpDrained;

    // Scratch of the mixing thread.
    std::vector<float> m_vfInterleaved;
    std::vector<float> m_vfChunk; // two channels of CHUNK_FRAMES
    std::vector<float> m_vfScratch;

private:
    bool MixVoice(CVoice& voice, float* pfOut, unsigned int uiFrames);
    void SetTarget(CVoice& voice, float fLeft, float fRight, unsigned int uiBlockFrames);
    unsigned int Resample(CVoice& voice, unsigned int uiFrames);
    bool Refill(CVoice& voice, std::int64_t iKeepFrom);
    void ApplyGains(CVoice& voice, float* pfOut, unsigned int uiFrames);
    void Limit(float* pfOut, unsigned int uiFrames);
    void Discard(std::unique_ptr<CFrameReader>& pReader);
    void ClearPlay(CVoice& voice);
    // Not yet heard: the next audible block starts at its level.
    static void Silence(CVoice& voice);
    unsigned int FadeFrames() const;
};

// Decodes a whole ".wav"/".ogg" file held in memory; false for data libsndfile
// does not read.
FMOD_RESULT DecodeSample(const std::vector<std::uint8_t>& vBytes, CSoundData& data);
// Reads the format of an encoded file for streaming.
FMOD_RESULT ProbeStream(const std::vector<std::uint8_t>& vBytes, CSoundData& data);
} // namespace FMOD
