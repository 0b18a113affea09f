/*
 * Mixes the playing voices into interleaved stereo floats and keeps the handles, device and file
 * reading around them. For a block, Mix gives each active voice its gains (ComputeGains) and ramp
 * (SetTarget), MixVoice alternates Resample, which pulls source frames through Refill, with
 * ApplyGains, and Limit finishes the sum. A play cut short moves to a tail and fades there, so its
 * voice is free at once. The chunk buffers are shared by the voices, so mixing and voice changes
 * need the mixer's lock, and Prepare must have sized the buffers. Readers done with under that
 * lock are parked by Discard and destroyed outside it by DrainGarbage.
 */
#include "Platform/FmodEx/Mixer.h"

#include "Platform/FmodEx/Resampler.h"
#include "Platform/FmodEx/Stream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace FMOD
{
namespace
{
// Files larger than this are refused rather than read into memory.
constexpr std::uint64_t MAX_FILE_BYTES = 256u * 1024u * 1024u;
// Bounds GroupVolume's walk up the parents, so even a ring of groups ends; ancestors past the 64th
// do not count.
constexpr int MAX_GROUP_DEPTH = 64;
// The fade table holds one entry more than this, so that both 0 and full level are in it.
constexpr unsigned int RAMP_SHAPE_STEPS = 4096;
constexpr unsigned int USER_READ_FRAMES = 512;
typedef float CFloat4 __attribute__((vector_size(16)));

// Two stereo frames of the mix plus two of a voice.
inline void AddPair(float* pfMix, CFloat4 vAdd)
{
    // The copies in and out let the mix start at any float: a direct 16-byte vector load would
    // assume an alignment that the output buffer need not have.
    CFloat4 vMix;
    std::memcpy(&vMix, pfMix, sizeof(vMix));
    vMix += vAdd;
    std::memcpy(pfMix, &vMix, sizeof(vMix));
}

// A limiter gain this close to 1 is 1.
constexpr float LIMITER_UNITY_DEPTH = 1e-7f;

// Fades follow a raised cosine: no corner where they start or end, so a fade
// adds nothing far from the sound's own frequencies. (Glides between levels
// are straight: they join each other, so only their slope changes.)
const float* RampShape()
{
    // Built on the first call, which Prepare makes, so the mixing thread does not allocate it.
    // Entry 0 is 0, entry 2048 is 0.5 and entry 4096 is 1.
    static const std::vector<float> s_vfShape = []
    {
        std::vector<float> vfShape(RAMP_SHAPE_STEPS + 1);
        for (unsigned int i = 0; i <= RAMP_SHAPE_STEPS; ++i)
            vfShape[i] = static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979323846 * i / RAMP_SHAPE_STEPS));
        return vfShape;
    }();
    return s_vfShape.data();
}

FMOD_VECTOR Sub(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return FMOD_VECTOR{a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Swapping the arguments flips the result's sign, which is how ComputeGains chooses the
// handedness: up (0,1,0) x forward (0,0,1) gives right (1,0,0).
FMOD_VECTOR Cross(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return FMOD_VECTOR{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Full level up to the minimum distance, inverse (or linear) roll-off up to
// the maximum, and silence beyond it.
float Attenuation(float fDistance, float fMin, float fMax, float fRolloff, bool bLinear)
{
    // Tested before the minimum, so a maximum set below the minimum still silences what lies
    // beyond it.
    if (fDistance > fMax)
        return 0.0f;
    if (fDistance <= fMin)
        return 1.0f;
    // With minimum 2 and maximum 10, a distance of 6 gives 4 / 8 = 0.5. The guard avoids dividing
    // by zero when both limits are equal.
    if (bLinear)
        return fMax > fMin ? (fMax - fDistance) / (fMax - fMin) : 0.0f;
    // With minimum 2 and roll-off 1, a distance of 6 gives 2 / (2 + 4), a third. This curve does
    // not reach 0 at the maximum; the step to silence there is smoothed by the voice's gain ramp.
    return fMin / (fMin + fRolloff * (fDistance - fMin));
}

// Runs on SDL's audio thread and holds the lock for the whole block, so whatever else holds that
// lock delays the sound. The length is in bytes, 8 to a stereo frame: 8192 bytes are 1024 frames.
void AudioCallback(void* pUser, Uint8* pStream, int iLength)
{
    auto* pMixer = static_cast<CMixer*>(pUser);
    std::lock_guard<std::mutex> lock(pMixer->m_mutex);
    pMixer->Mix(reinterpret_cast<float*>(pStream), static_cast<unsigned int>(iLength) / (2 * sizeof(float)));
}

// Handle bits: 0-2 zero, 3-14 the voice, 15-46 the play's serial, 47-54 the
// system's slot, 55-61 the slot's generation, 62 zero and 63 one (never a
// canonical address, so a handle used as a pointer faults at once).
constexpr int VOICE_SHIFT = 3;
constexpr int SERIAL_SHIFT = 15;
constexpr int SLOT_SHIFT = 47;
constexpr int SLOT_GENERATION_SHIFT = 55;
constexpr std::uint64_t SLOT_GENERATIONS = 128;
constexpr std::uint64_t HANDLE_MARK = std::uint64_t(1) << 63;
// The bits that are alike in all handles. Decode expects only bit 63 set among them, so null and
// misaligned values are refused.
constexpr std::uint64_t HANDLE_FIXED_MASK = (std::uint64_t(3) << 62) | 7u;
// The voice has 15 - 3 = 12 bits, enough for 4096 voices; raising MAX_CHANNELS past that needs a
// new bit layout.
static_assert(CMixer::MAX_CHANNELS <= 1 << (SERIAL_SHIFT - VOICE_SHIFT), "the voice fits its bits");
static_assert(CChannelHandle::MAX_SYSTEMS <= 1 << (SLOT_GENERATION_SHIFT - SLOT_SHIFT), "the slot fits its bits");

// One counter serves all systems, and they do not share a lock, hence the atomic. After 2^32 - 1
// plays it wraps, and the loop steps over 0.
std::uint32_t NextSerial()
{
    static std::atomic<std::uint32_t> s_uiSerial{0};
    std::uint32_t uiSerial = 0;
    while (uiSerial == 0) // 0 is no play's
        uiSerial = ++s_uiSerial;
    return uiSerial;
}

// Maps a handle's slot number to the live mixer, under its own mutex. A slot's generation stays
// when its mixer goes, so handles of a released system do not match the next one in that slot.
struct CSystemSlots
{
    std::mutex m_mutex;
    CMixer* m_apMixers[CChannelHandle::MAX_SYSTEMS] = {};
    std::uint32_t m_auiGenerations[CChannelHandle::MAX_SYSTEMS] = {};
};

// A local static exists from its first use, whatever the order in which other files' statics are
// built.
CSystemSlots& Slots()
{
    static CSystemSlots s_slots;
    return s_slots;
}
} // namespace

// Packs the fields without masking them, so each must already fit its bits and the slot must be a
// registered one: a negative slot would spill over the other fields. Voice 2 with serial 5
// contributes (5 << 15) + (2 << 3) = 163856 to the low bits.
Channel* CChannelHandle::Encode() const
{
    const std::uint64_t uiValue = HANDLE_MARK | (std::uint64_t(m_uiSlotGeneration) << SLOT_GENERATION_SHIFT) |
                                  (std::uint64_t(m_iSlot) << SLOT_SHIFT) | (std::uint64_t(m_uiSerial) << SERIAL_SHIFT) |
                                  (std::uint64_t(m_iVoice) << VOICE_SHIFT);
    return reinterpret_cast<Channel*>(static_cast<std::uintptr_t>(uiValue));
}

// Checks only the form of a handle. Whether its system still lives is MixerOfHandle's question,
// and whether its play does is FindVoice's.
bool CChannelHandle::Decode(const Channel* pHandle, CChannelHandle& handle)
{
    const auto uiValue = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pHandle));
    if ((uiValue & HANDLE_FIXED_MASK) != HANDLE_MARK)
        return false;
    handle.m_iVoice = int((uiValue >> VOICE_SHIFT) & ((1u << (SERIAL_SHIFT - VOICE_SHIFT)) - 1));
    // The cast keeps 32 bits, exactly 15 to 46, so the slot and generation above them fall away
    // without a mask.
    handle.m_uiSerial = std::uint32_t(uiValue >> SERIAL_SHIFT);
    handle.m_iSlot = int((uiValue >> SLOT_SHIFT) & ((1u << (SLOT_GENERATION_SHIFT - SLOT_SHIFT)) - 1));
    handle.m_uiSlotGeneration = std::uint32_t((uiValue >> SLOT_GENERATION_SHIFT) & (SLOT_GENERATIONS - 1));
    return handle.m_uiSerial != 0;
}

// Takes the lowest free slot and must succeed before handles are made, since HandleOf copies the
// slot and generation from the mixer. With all slots taken it returns false and leaves the mixer
// untouched.
bool RegisterSystem(CMixer& mixer)
{
    CSystemSlots& slots = Slots();
    std::lock_guard<std::mutex> lock(slots.m_mutex);
    for (int i = 0; i < CChannelHandle::MAX_SYSTEMS; ++i)
    {
        if (slots.m_apMixers[i])
            continue;
        slots.m_apMixers[i] = &mixer;
        // The remainder keeps the generation within its 7 bits: after 127 comes 0.
        slots.m_auiGenerations[i] = std::uint32_t((slots.m_auiGenerations[i] + 1) % SLOT_GENERATIONS);
        mixer.m_iSlot = i;
        mixer.m_uiSlotGeneration = slots.m_auiGenerations[i];
        return true;
    }
    return false;
}

void UnregisterSystem(const CMixer& mixer)
{
    CSystemSlots& slots = Slots();
    std::lock_guard<std::mutex> lock(slots.m_mutex);
    // The identity test lets a mixer that holds no slot pass through without clearing another's
    // entry.
    if (mixer.m_iSlot >= 0 && slots.m_apMixers[mixer.m_iSlot] == &mixer)
        slots.m_apMixers[mixer.m_iSlot] = nullptr;
}

namespace
{
// A run that ends without releasing its sound systems leaves their devices'
// callbacks mixing while the process's static objects (the resampling
// kernel among them) are destroyed: every open device closes first.
void CloseDevicesAtExit()
{
    // The pointers are copied out first because closing waits for a running callback. If that
    // callback resolved a handle through MixerOfHandle while this thread held the slot lock, each
    // would wait for the other.
    std::vector<CMixer*> vpMixers;
    {
        CSystemSlots& slots = Slots();
        std::lock_guard<std::mutex> lock(slots.m_mutex);
        for (CMixer* pMixer : slots.m_apMixers)
        {
            if (pMixer)
                vpMixers.push_back(pMixer);
        }
    }
    for (CMixer* pMixer : vpMixers)
        pMixer->CloseDevice();
}

// Registered after what the callbacks use is made, so it runs before that goes.
void CloseDevicesBeforeTheStaticsGo()
{
    // Exit handlers and static destructors run in the reverse order of registration and
    // construction. Making the slots and the kernel first therefore puts the closing of devices
    // ahead of their destruction. The static makes the registration happen once per process.
    static const bool s_bRegistered = []
    {
        Slots();
        CResamplerKernel::Get();
        return std::atexit(&CloseDevicesAtExit) == 0;
    }();
    (void)s_bRegistered;
}
} // namespace

// Returns the mixer of a live system, or null for a malformed or outdated handle. The slot lock is
// gone on return and the mixer's own lock is not taken, so the caller must keep the system from
// being released while it uses the pointer, and lock before FindVoice.
CMixer* MixerOfHandle(const Channel* pHandle, CChannelHandle& handle)
{
    if (!CChannelHandle::Decode(pHandle, handle))
        return nullptr;
    CSystemSlots& slots = Slots();
    std::lock_guard<std::mutex> lock(slots.m_mutex);
    CMixer* pMixer = slots.m_apMixers[handle.m_iSlot];
    // If a slot was generation 1 when the handle was made and has since been registered again as
    // 2, the old handle gets null, not the new system.
    return pMixer && slots.m_auiGenerations[handle.m_iSlot] == handle.m_uiSlotGeneration ? pMixer : nullptr;
}

CMixer::CMixer(System* pSystem) : m_pSystem(pSystem), m_pStreams(std::make_unique<CStreamFiller>()) {}

CMixer::~CMixer() = default;

// Multiplies the volumes from the group up through its parents; null stands for the master group.
// A group at 0.5 under a master at 0.8 gives 0.4. Mix asks anew for every block, so a group change
// needs no visit to the voices.
float CMixer::GroupVolume(const ChannelGroup* pGroup) const
{
    if (!pGroup)
        pGroup = m_pMaster.get();
    float fVolume = 1.0f;
    for (int i = 0; pGroup && i < MAX_GROUP_DEPTH; ++i, pGroup = pGroup->m_pParent)
        fVolume *= pGroup->m_fVolume;
    return fVolume;
}

// Turns volume, group, distance and pan into one gain per ear. A 3D voice ignores its set pan and
// takes it from its direction to the listener.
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
            // Strictly nearer, so of two listeners at the same distance the lower-numbered one
            // hears the channel.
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
        // A sound on top of the listener has no direction, and parallel or zero forward and up
        // vectors give no right side; both stay centred instead of dividing by almost zero.
        if (fNearest > 1e-6f && fRightLength > 1e-6f)
        {
            const FMOD_VECTOR vDelta = Sub(voice.m_vPosition, listener.m_vPosition);
            // The share of the distance that lies to the right: a source 3 to the right and 4
            // ahead is 5 away and gets pan 0.6. Dividing by the length of the right vector means
            // the listener's vectors need not be unit length; the clamp takes care of rounding.
            fPan = std::clamp(Dot(vDelta, vRight) / (fNearest * fRightLength), -1.0f, 1.0f);
        }
    }
    // Panning only lowers the far side and never boosts the near one: pan 0.6 gives left 0.4 and
    // right 1.
    fLeft = fGain * std::min(1.0f, 1.0f - fPan);
    fRight = fGain * std::min(1.0f, 1.0f + fPan);
}

// 5 ms at 48000 Hz are 240 frames. The minimum of 1 matters because a ramp of length 0 would never
// run and so never reach its target.
unsigned int CMixer::FadeFrames() const
{
    return std::max(1u, static_cast<unsigned int>(FADE_SECONDS * m_iRate + 0.5));
}

// Allocates what mixing needs, so that the mix itself need not. It replaces the voices and uses
// the output rate, so the rate must be set and nothing may be mixing.
void CMixer::Prepare(int iVoices)
{
    CResamplerKernel::Get();
    RampShape();
    // Built aside and swapped in, so an allocation that throws here leaves the present voices as
    // they were.
    std::vector<CVoice> vVoices(static_cast<std::size_t>(iVoices));
    std::vector<CVoice> vTails(TAILS);
    // Tails get their buffers now because StopVoice swaps a whole voice with a tail: the voice
    // must receive a usable buffer in return. Plain voices get theirs with their first play, in
    // StartVoice.
    for (CVoice& tail : vTails)
        tail.m_vfBuffer.assign(2 * std::size_t(CVoice::BUFFER_FRAMES), 0.0f);
    m_vVoices.swap(vVoices);
    m_vTails.swap(vTails);
    m_iUnbufferedVoices = iVoices;
    // Every voice and tail holds at most one reader, and each play drains
    // first: the garbage never outgrows this.
    const std::size_t uiGarbage = std::size_t(iVoices) + TAILS + 1;
    m_vpGarbage.clear();
    m_vpGarbage.reserve(uiGarbage);
    m_vpDrained.clear();
    // DrainGarbage swaps the two lists, so both need the full capacity.
    m_vpDrained.reserve(uiGarbage);
    m_vfInterleaved.assign(2 * std::size_t(CVoice::BUFFER_FRAMES), 0.0f);
    m_vfChunk.assign(2 * std::size_t(CHUNK_FRAMES), 0.0f);
    m_vfScratch.assign(2 * std::size_t(CHUNK_FRAMES), 0.0f);
    m_fLimiterDepth = 0.0f;
    // The factor by which the limiter's depth shrinks per frame: after LIMITER_RELEASE_SECONDS
    // about 37 % (1/e) of it is left.
    m_fLimiterRelease = static_cast<float>(std::exp(-1.0 / (LIMITER_RELEASE_SECONDS * m_iRate)));
}

// Takes the reader and leaves the pointer null. Destroying a reader can free memory, which must
// not happen under the mixer's lock; a push within the reserved capacity allocates nothing.
void CMixer::Discard(std::unique_ptr<CFrameReader>& pReader)
{
    if (!pReader)
        return;
    if (m_vpGarbage.size() < m_vpGarbage.capacity())
        m_vpGarbage.push_back(std::move(pReader));
    else
        pReader.reset(); // cannot happen while every play drains first
}

// Must be called without the mixer's lock, which it takes itself. The drain mutex comes first and
// keeps a second caller off the drained list while its readers are being destroyed.
void CMixer::DrainGarbage()
{
    std::lock_guard<std::mutex> drain(m_drainMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Constant time under the lock: the mixer gets back an empty list that still has its
        // capacity, as clearing does not give it up.
        m_vpGarbage.swap(m_vpDrained);
    }
    m_vpDrained.clear(); // the readers and the data only they still held go here
}

// Slides the voice's window of source frames forward to iKeepFrom and fills the space behind it;
// true means frames were added. With 50 frames held from 100 on, keeping from 130 drops 30, moves
// 20 to the front and makes the start 130. Frame numbers run on across loops, so the resampler
// sees a loop's end and its beginning as neighbours.
bool CMixer::Refill(CVoice& voice, std::int64_t iKeepFrom)
{
    const std::int64_t iEnd = voice.m_iBufferStart + voice.m_uiBufferFrames;
    iKeepFrom = std::clamp(iKeepFrom, voice.m_iBufferStart, iEnd);
    const auto uiShift = static_cast<unsigned int>(iKeepFrom - voice.m_iBufferStart);
    const unsigned int uiKeep = voice.m_uiBufferFrames - uiShift;
    // The channels lie one after the other, not interleaved: the second plane begins BUFFER_FRAMES
    // into the buffer. A mono voice uses only the first.
    float* apfPlanes[2] = {voice.m_vfBuffer.data(), voice.m_vfBuffer.data() + CVoice::BUFFER_FRAMES};
    for (float* pfPlane : apfPlanes)
        std::memmove(pfPlane, pfPlane + uiShift, uiKeep * sizeof(float));
    voice.m_iBufferStart = iKeepFrom;
    unsigned int uiHave = uiKeep;

    const bool bLoop = (voice.m_uiMode & LOOP_MODES) != 0;
    const bool bStereo = voice.m_iChannels == 2;
    bool bRewoundEmpty = false;
    while (uiHave < CVoice::BUFFER_FRAMES && !voice.m_bSourceEnded)
    {
        // A user sound's callback is asked for little at a time: what it
        // hands over is heard soon after (a video's clock counts it).
        const bool bUser = voice.m_pData && voice.m_pData->m_pfnPcmRead;
        const unsigned int uiWant = std::min(CVoice::BUFFER_FRAMES - uiHave, bUser ? USER_READ_FRAMES : ~0u);
        // Mono goes straight into its plane; stereo arrives interleaved and needs the shared
        // buffer to be split.
        float* pfInto = bStereo ? m_vfInterleaved.data() : apfPlanes[0] + uiHave;
        const unsigned int uiRead = voice.m_pReader ? voice.m_pReader->Read(pfInto, uiWant) : 0;
        if (uiRead > 0)
        {
            for (unsigned int i = 0; bStereo && i < uiRead; ++i)
            {
                apfPlanes[0][uiHave + i] = pfInto[2 * i];
                apfPlanes[1][uiHave + i] = pfInto[2 * i + 1];
            }
            uiHave += uiRead;
            bRewoundEmpty = false;
            if (bUser)
                break;
            continue;
        }
        // Tested before the end-of-source case: a late decoder also returns 0 frames, and without
        // this the play would be ended or rewound in mid-stream.
        if (voice.m_pReader && voice.m_pReader->Starved())
            break; // the decoder is behind: more next time
        // A rewind that yields nothing again means there is nothing to loop.
        if (!bLoop || bRewoundEmpty || !voice.m_pReader || !voice.m_pReader->Rewind())
        {
            voice.m_bSourceEnded = true;
            // The end is kept as a running frame number, which Resample compares with the play
            // position to find out when the sound is over.
            voice.m_iSourceEnd = voice.m_iBufferStart + uiHave;
            break;
        }
        bRewoundEmpty = true;
    }
    // Runs on later calls too, once the source has ended, so Resample keeps getting frames until
    // its position passes the end.
    if (voice.m_bSourceEnded && uiHave < CVoice::BUFFER_FRAMES)
    {
        // Silence after the end, for the kernel's reach.
        for (float* pfPlane : apfPlanes)
            std::fill(pfPlane + uiHave, pfPlane + CVoice::BUFFER_FRAMES, 0.0f);
        uiHave = CVoice::BUFFER_FRAMES;
    }
    voice.m_uiBufferFrames = uiHave;
    return uiHave > uiKeep;
}

// Writes up to uiFrames (at most CHUNK_FRAMES) output frames to the shared chunk, left plane first
// and right plane CHUNK_FRAMES later, and moves the play position on. A result below uiFrames
// means the source is finished; a starved stream still returns the full count.
unsigned int CMixer::Resample(CVoice& voice, unsigned int uiFrames)
{
    float* pfLeft = m_vfChunk.data();
    float* pfRight = pfLeft + CHUNK_FRAMES;
    // Source frames per output frame: 44100 Hz into 48000 Hz steps by 0.91875. Negative
    // frequencies count as 0.
    const double dStep = std::max(0.0f, voice.m_fFrequency) / double(m_iRate);
    // At frequency 0 the play stands still in silence but stays alive, since the full count is
    // returned.
    if (dStep <= 0.0)
    {
        std::fill(pfLeft, pfLeft + 2 * CHUNK_FRAMES, 0.0f);
        return uiFrames;
    }
    const CResamplerKernel& kernel = CResamplerKernel::Get();
    const int iReach = kernel.ReachAfter(dStep);
    const bool bStereo = voice.m_iChannels == 2;
    unsigned int uiMade = 0;
    while (uiMade < uiFrames)
    {
        if (voice.m_bSourceEnded && voice.m_dPosition >= double(voice.m_iSourceEnd))
            break;
        const double dRelative = voice.m_dPosition - double(voice.m_iBufferStart);
        // How far the position may still move before the kernel would read past the frames held.
        const double dRoom = double(std::int64_t(voice.m_uiBufferFrames) - iReach) - dRelative;
        if (dRoom <= 0.0)
        {
            const auto iFrame = static_cast<std::int64_t>(std::floor(voice.m_dPosition));
            // Frames up to REACH before the current one stay, because the kernel also looks back.
            if (Refill(voice, iFrame - CResamplerKernel::REACH))
                continue;
            // A stream's decoder is behind: silence, and the play waits
            // where it is.
            std::fill(pfLeft + uiMade, pfLeft + uiFrames, 0.0f);
            std::fill(pfRight + uiMade, pfRight + uiFrames, 0.0f);
            return uiFrames;
        }
        // Rounded up, since each frame is made before the step after it: room 10 with step 4
        // allows 3 frames, at 0, 4 and 8.
        double dRun = std::ceil(dRoom / dStep);
        if (voice.m_bSourceEnded)
            dRun = std::min(dRun, std::ceil((double(voice.m_iSourceEnd) - voice.m_dPosition) / dStep));
        // At least 1, so the loop always advances. The minimum is taken in double because a tiny
        // step can make dRun too large for an unsigned int.
        const auto uiRun = static_cast<unsigned int>(std::min<double>(uiFrames - uiMade, std::max(1.0, dRun)));
        const float* pfSource = voice.m_vfBuffer.data();
        double dAfter = 0.0;
        if (bStereo)
            dAfter = kernel.Run2(pfSource, pfSource + CVoice::BUFFER_FRAMES, dRelative, dStep, pfLeft + uiMade,
                                 pfRight + uiMade, uiRun);
        else
            dAfter = kernel.Run(pfSource, dRelative, dStep, pfLeft + uiMade, uiRun);
        // The kernel works relative to the buffer and the position is absolute, so that the next
        // Refill can move the buffer without disturbing it.
        voice.m_dPosition = dAfter + double(voice.m_iBufferStart);
        uiMade += uiRun;
    }
    return uiMade;
}

// Starts a ramp when a voice's wanted gains or audibility change. Mix calls it once per block for
// each active voice, and StopVoice calls it once for a new tail, whose cleared active flag makes
// the target silence.
void CMixer::SetTarget(CVoice& voice, float fLeft, float fRight, unsigned int uiBlockFrames)
{
    const bool bAudible = voice.m_bActive && !voice.m_bPaused;
    if (!bAudible)
        fLeft = fRight = 0.0f;
    if (!voice.m_bSounded)
    {
        // A play starts at its level: its first sound is the sound's own.
        if (!bAudible)
            return;
        voice.m_bSounded = voice.m_bAudible = true;
        voice.m_afGain[0] = voice.m_afFrom[0] = voice.m_afTo[0] = fLeft;
        voice.m_afGain[1] = voice.m_afFrom[1] = voice.m_afTo[1] = fRight;
        voice.m_uiRampPosition = voice.m_uiRampLength = 0;
        return;
    }
    const bool bFade = bAudible != voice.m_bAudible;
    // An unchanged target leaves a running ramp alone; restarting it with every block would keep
    // it from finishing.
    if (!bFade && fLeft == voice.m_afTo[0] && fRight == voice.m_afTo[1])
        return;
    voice.m_bAudible = bAudible;
    // Starts from the gain reached so far, not from the old target, so a change in the middle of a
    // ramp does not jump.
    voice.m_afFrom[0] = voice.m_afGain[0];
    voice.m_afFrom[1] = voice.m_afGain[1];
    voice.m_afTo[0] = fLeft;
    voice.m_afTo[1] = fRight;
    voice.m_uiRampPosition = 0;
    voice.m_uiRampLength = bFade ? FadeFrames() : std::max(uiBlockFrames, MIN_RAMP_FRAMES);
    voice.m_bCurvedRamp = bFade;
}

// Adds the chunk to the mix with the voice's gains: first what remains of the ramp, then the
// constant level. Mono feeds the same plane to both ears. The chunk may be overwritten, so
// Resample must fill it anew before each call.
void CMixer::ApplyGains(CVoice& voice, float* pfOut, unsigned int uiFrames)
{
    float* pfLeft = m_vfChunk.data();
    const float* pfRight = pfLeft;
    if (voice.m_iChannels == 2)
    {
        pfRight = pfLeft + CHUNK_FRAMES;
        if (voice.m_uiMode & FMOD_3D)
        {
            // A 3D sound is a point: its two channels are heard as one.
            for (unsigned int i = 0; i < uiFrames; ++i)
                pfLeft[i] = 0.5f * (pfLeft[i] + pfRight[i]);
            pfRight = pfLeft;
        }
    }
    // Locals throughout: the output may alias nothing here, but the compiler
    // cannot know that of the voice's members.
    float* __restrict pfMix = pfOut;
    const float* __restrict pfL = pfLeft;
    const float* __restrict pfR = pfRight;
    unsigned int i = 0;
    if (voice.m_uiRampPosition < voice.m_uiRampLength)
    {
        const unsigned int uiLength = voice.m_uiRampLength;
        unsigned int uiPosition = voice.m_uiRampPosition;
        const unsigned int uiRun = std::min(uiFrames, uiLength - uiPosition);
        // The ramp's last frame is exactly at the new level.
        const bool bEnds = uiRun == uiLength - uiPosition;
        const unsigned int uiGlide = bEnds ? uiRun - 1 : uiRun;
        const float afFrom[2] = {voice.m_afFrom[0], voice.m_afFrom[1]};
        const float afSpan[2] = {voice.m_afTo[0] - afFrom[0], voice.m_afTo[1] - afFrom[1]};
        const float* pfShape = RampShape();
        // A 16.16 fixed-point step through the table. For 240 frames it is 1118481, so frame 120
        // reads entry 2047, about half. Rounding down keeps the index within the table.
        const std::uint64_t uiShapeStep = (std::uint64_t(RAMP_SHAPE_STEPS) << 16) / uiLength;
        const float fLinearStep = 1.0f / float(uiLength);
        const auto Shape = [&](unsigned int uiAt)
        { return voice.m_bCurvedRamp ? pfShape[(uiAt * uiShapeStep) >> 16] : float(uiAt) * fLinearStep; };
        if (voice.m_bCurvedRamp)
        {
            for (; i < uiGlide; ++i)
            {
                const float fShape = pfShape[(++uiPosition * uiShapeStep) >> 16];
                pfMix[2 * i] += pfL[i] * (afFrom[0] + afSpan[0] * fShape);
                pfMix[2 * i + 1] += pfR[i] * (afFrom[1] + afSpan[1] * fShape);
            }
        }
        else
        {
            // Two frames at a time, each as the single-frame loop computes it.
            const CFloat4 vFrom = {afFrom[0], afFrom[1], afFrom[0], afFrom[1]};
            const CFloat4 vSpan = {afSpan[0], afSpan[1], afSpan[0], afSpan[1]};
            const CFloat4 vLinear = {fLinearStep, fLinearStep, fLinearStep, fLinearStep};
            const auto fNext = float(uiPosition + 1);
            // Positions count from 1: the first frame of a ramp has already left the old level.
            CFloat4 vAt = {fNext, fNext, fNext + 1.0f, fNext + 1.0f};
            const CFloat4 vTwo = {2.0f, 2.0f, 2.0f, 2.0f};
            for (; i + 2 <= uiGlide; i += 2, uiPosition += 2, vAt += vTwo)
                AddPair(pfMix + 2 * i,
                        CFloat4{pfL[i], pfR[i], pfL[i + 1], pfR[i + 1]} * (vFrom + vSpan * (vAt * vLinear)));
            for (; i < uiGlide; ++i)
            {
                const float fShape = float(++uiPosition) * fLinearStep;
                pfMix[2 * i] += pfL[i] * (afFrom[0] + afSpan[0] * fShape);
                pfMix[2 * i + 1] += pfR[i] * (afFrom[1] + afSpan[1] * fShape);
            }
        }
        if (bEnds)
        {
            voice.m_afGain[0] = voice.m_afTo[0];
            voice.m_afGain[1] = voice.m_afTo[1];
            pfMix[2 * i] += pfL[i] * voice.m_afGain[0];
            pfMix[2 * i + 1] += pfR[i] * voice.m_afGain[1];
            ++i;
            ++uiPosition;
        }
        else
        {
            // The ramp goes on in the next chunk. The gain of the last frame made is stored
            // because SetTarget starts from it if the target changes meanwhile.
            voice.m_afGain[0] = afFrom[0] + afSpan[0] * Shape(uiPosition);
            voice.m_afGain[1] = afFrom[1] + afSpan[1] * Shape(uiPosition);
        }
        voice.m_uiRampPosition = uiPosition;
    }
    const float fLeft = voice.m_afGain[0];
    const float fRight = voice.m_afGain[1];
    // Only the adding is skipped. Resample has already advanced the position, so a voice at volume
    // 0 keeps its place in time.
    if (fLeft == 0.0f && fRight == 0.0f)
        return;
    const CFloat4 vGain = {fLeft, fRight, fLeft, fRight};
    for (; i + 2 <= uiFrames; i += 2)
        AddPair(pfMix + 2 * i, CFloat4{pfL[i], pfR[i], pfL[i + 1], pfR[i + 1]} * vGain);
    for (; i < uiFrames; ++i)
    {
        pfMix[2 * i] += pfL[i] * fLeft;
        pfMix[2 * i + 1] += pfR[i] * fRight;
    }
}

// Mixes one voice in pieces no longer than the shared chunk. False means the source ran out, and
// the caller must then clear the play; a paused voice returns true and keeps it.
bool CMixer::MixVoice(CVoice& voice, float* pfOut, unsigned int uiFrames)
{
    unsigned int uiDone = 0;
    while (uiDone < uiFrames)
    {
        const bool bRamping = voice.m_uiRampPosition < voice.m_uiRampLength;
        if (!voice.m_bAudible && !bRamping)
            return true; // faded out: paused where it stands
        unsigned int uiFrames1 = std::min(uiFrames - uiDone, CHUNK_FRAMES);
        // Cut at the end of the fade, so the position stops with the last frame heard and a resume
        // continues from there.
        if (!voice.m_bAudible)
            uiFrames1 = std::min(uiFrames1, voice.m_uiRampLength - voice.m_uiRampPosition);
        const unsigned int uiMade = Resample(voice, uiFrames1);
        ApplyGains(voice, pfOut + 2 * std::size_t(uiDone), uiMade);
        uiDone += uiMade;
        if (uiMade < uiFrames1)
            return false; // the sound is over
    }
    return true;
}

// Master bus policy: a peak limiter at full scale. Below it the mix passes
// bit for bit; a sample that would exceed it sets the gain that brings it to
// exactly full scale (no look-ahead, so nothing is delayed), and the gain
// recovers with a time constant of LIMITER_RELEASE_SECONDS. A final clamp
// keeps rounding inside +-1, and a value that is not finite goes out as 0.
void CMixer::Limit(float* pfOut, unsigned int uiFrames)
{
    // The state is how far below unity the gain is, so its recovery never
    // stalls on float's steps just under 1.
    float fDepth = m_fLimiterDepth;
    // Both channels share one gain, so limiting does not shift the stereo image.
    for (unsigned int i = 0; i < 2 * uiFrames; i += 2)
    {
        float fLeft = std::isfinite(pfOut[i]) ? pfOut[i] : 0.0f;
        float fRight = std::isfinite(pfOut[i + 1]) ? pfOut[i + 1] : 0.0f;
        const float fPeak = std::max(std::fabs(fLeft), std::fabs(fRight));
        // From depth 0, a peak of 2 sets the depth to 0.5, and the gain of 0.5 brings it to 1. The
        // test uses the present gain, so a peak that is already held down does not raise the
        // depth.
        if (fPeak * (1.0f - fDepth) > 1.0f)
            fDepth = 1.0f - 1.0f / fPeak;
        if (fDepth > 0.0f)
        {
            const float fGain = 1.0f - fDepth;
            fLeft = std::clamp(fLeft * fGain, -1.0f, 1.0f);
            fRight = std::clamp(fRight * fGain, -1.0f, 1.0f);
            fDepth *= m_fLimiterRelease;
            if (fDepth < LIMITER_UNITY_DEPTH)
                fDepth = 0.0f; // back to passing bit for bit
        }
        pfOut[i] = fLeft;
        pfOut[i + 1] = fRight;
    }
    m_fLimiterDepth = fDepth;
}

// Produces one block; the caller holds the lock. Paused voices are still active and pass through
// here, which is what runs their fade.
void CMixer::Mix(float* pfOut, unsigned int uiFrames)
{
    std::fill(pfOut, pfOut + 2 * static_cast<std::size_t>(uiFrames), 0.0f);
    for (CVoice& voice : m_vVoices)
    {
        if (!voice.m_bActive)
            continue;
        float fLeft = 0.0f;
        float fRight = 0.0f;
        ComputeGains(voice, fLeft, fRight);
        SetTarget(voice, fLeft, fRight, uiFrames);
        if (!MixVoice(voice, pfOut, uiFrames))
            ClearPlay(voice);
    }
    for (CVoice& tail : m_vTails)
    {
        // A tail is in use while it has a reader, and ends with its fade or with its source,
        // whichever comes first.
        if (tail.m_pReader && (!MixVoice(tail, pfOut, uiFrames) || tail.m_uiRampPosition >= tail.m_uiRampLength))
            ClearPlay(tail);
    }
    Limit(pfOut, uiFrames);
}

// Needs the lock, and a handle whose slot and generation were already matched to this mixer. If
// serial 10 played on voice 3 and serial 11 has taken it since, the older handle gets null.
CVoice* CMixer::FindVoice(const CChannelHandle& handle)
{
    if (handle.m_iVoice >= int(m_vVoices.size()))
        return nullptr;
    CVoice& voice = m_vVoices[static_cast<std::size_t>(handle.m_iVoice)];
    if (!voice.m_bActive || voice.m_uiSerial != handle.m_uiSerial)
        return nullptr;
    return &voice;
}

Channel* CMixer::HandleOf(int iVoice) const
{
    CChannelHandle handle;
    handle.m_iSlot = m_iSlot;
    handle.m_uiSlotGeneration = m_uiSlotGeneration;
    handle.m_iVoice = iVoice;
    handle.m_uiSerial = m_vVoices[std::size_t(iVoice)].m_uiSerial;
    return handle.Encode();
}

// Returns the voice for a new play, or -1 if there is none. It only chooses: the voice may still
// be playing and must be stopped before StartVoice. An explicit channel number is taken whatever
// it is playing.
int CMixer::ChooseVoice(FMOD_CHANNELINDEX iChannelId, const Channel* pReuse)
{
    const int iCount = int(m_vVoices.size());
    if (iChannelId >= 0)
        return iChannelId < iCount ? iChannelId : -1;
    CChannelHandle reuse;
    // The serial is not compared, so a handle whose play has ended still names its voice for
    // reuse. A handle of another system falls through to the free choice below.
    if (iChannelId == FMOD_CHANNEL_REUSE && CChannelHandle::Decode(pReuse, reuse) && reuse.m_iSlot == m_iSlot &&
        reuse.m_uiSlotGeneration == m_uiSlotGeneration && reuse.m_iVoice < iCount)
        return reuse.m_iVoice;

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
        // A larger number matters less, and new plays start at 128 in StartVoice, so voices below
        // that are not taken. Among 100, 128, 200 and 200, the 200 used longest ago goes.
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

// With m_bSounded off, SetTarget starts the next play directly at its level, without a fade-in.
void CMixer::Silence(CVoice& voice)
{
    voice.m_bSounded = voice.m_bAudible = false;
    voice.m_afGain[0] = voice.m_afGain[1] = 0.0f;
    voice.m_uiRampPosition = voice.m_uiRampLength = 0;
}

// Ends a play at once, without a fade. Clearing the active flag makes its handle stale; the sample
// buffer stays for the voice's next play.
void CMixer::ClearPlay(CVoice& voice)
{
    Discard(voice.m_pReader);
    voice.m_bActive = false;
    voice.m_pData = nullptr;
    voice.m_pGroup = nullptr;
    voice.m_pUserData = nullptr;
    voice.m_uiBufferFrames = 0;
    voice.m_iBufferStart = 0;
    Silence(voice);
}

void CMixer::StopVoice(CVoice& voice, bool bFade)
{
    // A play that has not sounded yet, or is at zero gain, can be dropped without a click and
    // needs no tail.
    const bool bHeard = voice.m_bSounded && (voice.m_afGain[0] != 0.0f || voice.m_afGain[1] != 0.0f);
    if (!bFade || !bHeard || !voice.m_pReader || m_vTails.empty())
    {
        ClearPlay(voice);
        return;
    }
    // The free tail, or else the one nearest its end.
    CVoice* pTail = &m_vTails.front();
    for (CVoice& tail : m_vTails)
    {
        if (!tail.m_pReader)
        {
            pTail = &tail;
            break;
        }
        if (tail.m_uiRampLength - tail.m_uiRampPosition < pTail->m_uiRampLength - pTail->m_uiRampPosition)
            pTail = &tail;
    }
    // If all tails are busy, this cuts the one with the fewest frames left. It also leaves the
    // tail empty, so after the swap the voice is idle and has a buffer.
    ClearPlay(*pTail);
    // The time of last use belongs to the voice and not to the play, so it stays behind for
    // ChooseVoice's ordering.
    const std::uint64_t uiLastUse = voice.m_uiLastUse;
    std::swap(voice, *pTail);
    voice.m_uiLastUse = uiLastUse;

    CVoice& tail = *pTail;
    tail.m_bActive = false;
    // The group may be released while the tail fades; its volume is already part of the gain the
    // fade starts from. The sound's pointer stays, as DetachSound finds tails by it.
    tail.m_pGroup = nullptr;
    tail.m_pUserData = nullptr;
    // If a pause was already fading the voice out, its ramp simply carries on.
    SetTarget(tail, 0.0f, 0.0f, 0);
}

// Begins a play with default settings on a voice that was cleared before. The reader must not be
// null; it and the first buffer were made outside the lock and are only swapped in here.
void CMixer::StartVoice(CVoice& voice, CSoundData& data, CNewPlay& play)
{
    voice.m_pReader.swap(play.m_pReader);
    voice.m_pReader->SetLooping((data.m_uiMode & LOOP_MODES) != 0);
    if (voice.m_vfBuffer.size() < 2 * std::size_t(CVoice::BUFFER_FRAMES))
    {
        voice.m_vfBuffer.swap(play.m_vfBuffer);
        m_iUnbufferedVoices.fetch_sub(1);
    }
    voice.m_bActive = true;
    // Makes handles to the voice's earlier plays stale.
    voice.m_uiSerial = NextSerial();
    voice.m_pUserData = nullptr;
    voice.m_pData = &data;
    voice.m_uiMode = data.m_uiMode;
    voice.m_iChannels = data.m_iChannels;
    voice.m_fFrequency = float(data.m_iRate);
    voice.m_fVolume = 1.0f;
    voice.m_fPan = 0.0f;
    voice.m_iPriority = 128;
    voice.m_pGroup = nullptr;
    voice.m_vPosition = FMOD_VECTOR{0.0f, 0.0f, 0.0f};
    voice.m_fMinDistance = 1.0f;
    voice.m_fMaxDistance = 10000.0f;
    // Silence before the start, for the kernel's reach.
    std::fill(voice.m_vfBuffer.begin(), voice.m_vfBuffer.begin() + CResamplerKernel::REACH, 0.0f);
    std::fill(voice.m_vfBuffer.begin() + CVoice::BUFFER_FRAMES,
              voice.m_vfBuffer.begin() + CVoice::BUFFER_FRAMES + CResamplerKernel::REACH, 0.0f);
    // The buffer begins REACH frames before the sound, so position 0 is the first real frame with
    // a full stretch of silence behind it.
    voice.m_iBufferStart = -CResamplerKernel::REACH;
    voice.m_uiBufferFrames = CResamplerKernel::REACH;
    voice.m_bSourceEnded = false;
    voice.m_iSourceEnd = 0;
    voice.m_dPosition = 0.0;
    Silence(voice);
}

// Cuts everything without fades. The readers land in the garbage and are destroyed by the next
// DrainGarbage.
void CMixer::StopAll()
{
    for (CVoice& voice : m_vVoices)
        ClearPlay(voice);
    for (CVoice& tail : m_vTails)
        ClearPlay(tail);
}

// Removes every pointer to a sound's data before it goes. File sounds may fade out, as their
// readers hold the data they need; user sounds are cut, since a fade would go on calling their
// callback. The voices come first because StopVoice can turn them into tails that the second loop
// must still reach.
void CMixer::DetachSound(const CSoundData* pData)
{
    const bool bUser = pData->m_pfnPcmRead != nullptr;
    for (CVoice& voice : m_vVoices)
    {
        if (voice.m_bActive && voice.m_pData == pData)
            StopVoice(voice, !bUser);
    }
    for (CVoice& tail : m_vTails)
    {
        if (tail.m_pData != pData)
            continue;
        if (bUser)
            ClearPlay(tail);
        tail.m_pData = nullptr;
    }
}

// Plays of the group fall back to null, which counts as the master, and its child groups move
// under the master. Tails hold no group, so they need no visit.
void CMixer::DetachGroup(const ChannelGroup* pGroup)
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
}

// Reports success even without a device: m_uiDevice then stays 0. The time stored first is where
// the wall clock starts.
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
    // With no obtained spec asked for below, SDL converts as needed, so the callback can rely on
    // stereo floats at this rate.
    wanted.freq = m_iRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioCallback;
    wanted.userdata = this;
    // Driver 0 passes null, which is SDL's default device.
    const char* pcDevice = m_iDriver > 0 ? SDL_GetAudioDeviceName(m_iDriver, 0) : nullptr;
    CloseDevicesBeforeTheStaticsGo();
    m_uiDevice = SDL_OpenAudioDevice(pcDevice, 0, &wanted, nullptr, 0);
    // SDL opens a device paused, so the callback does not run before this call.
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
        // Makes a second close, such as the one at exit, do nothing.
        m_uiDevice = 0;
    }
}

// Reads a whole file, through the system's callbacks if both open and read are set, otherwise from
// disk. A failed callback does not fall back to the disk. After an error the contents of vBytes
// must not be used.
FMOD_RESULT CMixer::ReadFile(const char* pcName, std::vector<std::uint8_t>& vBytes)
{
    if (!pcName || !*pcName)
        return FMOD_ERR_INVALID_PARAM;
    if (m_files.m_pfnOpen && m_files.m_pfnRead)
    {
        unsigned int uiSize = 0;
        void* pHandle = nullptr;
        // A copy for this file alone: the open callback may replace it, and read and close then
        // get the new value.
        void* pUserData = m_files.m_pUserData;
        const FMOD_RESULT eOpen = m_files.m_pfnOpen(pcName, 0, &uiSize, &pHandle, &pUserData);
        if (eOpen != FMOD_OK)
            return eOpen;
        // From here on the file is open, so errors are collected and not returned, and the close
        // callback runs in each case.
        FMOD_RESULT eResult = FMOD_OK;
        if (uiSize > MAX_FILE_BYTES)
            eResult = FMOD_ERR_FILE_BAD;
        else
        {
            vBytes.resize(uiSize);
            unsigned int uiRead = 0;
            if (uiSize > 0)
                eResult = m_files.m_pfnRead(pHandle, vBytes.data(), uiSize, &uiRead, pUserData);
            // A short read counts as a bad file. An empty file skips the read and succeeds with no
            // bytes.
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
    // The stream was opened at its end, so the position is the size; -1 means it could not be
    // told.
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
