/*
 * Implements the system object of the FMOD interface on top of a mixer that holds its settings,
 * listeners, streams and output device. Output settings come before init, which builds the voices
 * and master group, marks the system started, starts the streams and opens the device; close takes
 * this down again. Sound leaves through the device, through mixOutput, or, with neither a device
 * nor memory output, through update, which mixes by the clock and discards the result. Most calls
 * first pass a process-wide trace that can record them or make them fail, and the mixer's mutex
 * guards the state used while mixing.
 */
#include "Platform/FmodEx/FmodEx.h"

#include "Platform/FmodEx/Mixer.h"
#include "Platform/FmodEx/Stream.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
struct CErrorText
{
    FMOD_RESULT m_eResult;
    const char* m_pcText;
};

// Texts for the codes this back end produces, each ending in a blank as the
// library's own texts do.
constexpr CErrorText kErrorTexts[] = {
    {FMOD_OK, "No errors. "},
    {FMOD_ERR_CHANNEL_ALLOC, "Every channel is in use by a more important sound. "},
    {FMOD_ERR_FILE_BAD, "Error loading file. "},
    {FMOD_ERR_FILE_NOTFOUND, "File not found. "},
    {FMOD_ERR_FORMAT, "Unsupported file or audio format. "},
    {FMOD_ERR_INITIALIZED, "The system is already started: this setting must come before it starts. "},
    {FMOD_ERR_INVALID_HANDLE, "An invalid object handle was used. "},
    {FMOD_ERR_INVALID_PARAM, "A parameter is out of its range. "},
    {FMOD_ERR_MEMORY, "Not enough memory or resources. "},
    {FMOD_ERR_NEEDS3D, "This call needs a 3D sound. "},
    {FMOD_ERR_OUTPUT_INIT, "The output device could not be started. "},
    {FMOD_ERR_PLUGIN_MISSING, "No such plug-in is available. "},
    {FMOD_ERR_UNINITIALIZED, "The system has not been started. "},
    {FMOD_ERR_UNSUPPORTED, "This back end does not support that operation. "},
};

// Both ends are accepted by setSoftwareFormat.
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// Wall-clock playing without a device catches up at most this much at once.
constexpr double kMaxCatchUpSeconds = 1.0;

// Copied into the mixer by init, so a change affects only systems started afterwards.
std::atomic<bool> s_bMemoryOutput{false};
// The system started last; close clears it only if it still names the system being closed.
std::atomic<FMOD::System*> s_pDefaultOutput{nullptr};

// Shared by all systems in the process. A fault stays set, and hits every call of that name, until
// it is replaced or cleared.
struct CCallTrace
{
    std::mutex m_mutex;
    bool m_bRecording = false;
    std::vector<std::string> m_vCalls;
    std::map<std::string, FMOD_RESULT> m_faults;
};

CCallTrace& Trace()
{
    static CCallTrace s_trace;
    return s_trace;
}

// Records the call and answers the fault set for it (FMOD_OK when none).
FMOD_RESULT Traced(const char* pcCall)
{
    CCallTrace& trace = Trace();
    std::lock_guard<std::mutex> lock(trace.m_mutex);
    if (trace.m_bRecording)
        trace.m_vCalls.emplace_back(pcCall);
    // Faults apply whether or not recording is on.
    auto it = trace.m_faults.find(pcCall);
    return it == trace.m_faults.end() ? FMOD_OK : it->second;
}

// Returns from the enclosing function when a fault is set, so it stands first, before any lock or
// change. Calls later refused for bad arguments are therefore recorded too.
#define SKARVEL_TRACED(name)                                                                                           \
    if (const FMOD_RESULT eFault_ = Traced(name))                                                                      \
    return eFault_

// A null source is an error, which covers SDL finding no name for a device. A null or empty
// destination is not: nothing is copied and the result is FMOD_OK.
FMOD_RESULT CopyName(const char* pcSource, char* pcName, int iLength)
{
    if (!pcSource)
        return FMOD_ERR_INVALID_PARAM;
    if (pcName && iLength > 0)
    {
        // strncpy adds no terminator when the text fills its limit, so the last byte is set by
        // hand. With iLength 4, "Audio" becomes "Aud".
        std::strncpy(pcName, pcSource, static_cast<std::size_t>(iLength) - 1);
        pcName[iLength - 1] = '\0';
    }
    return FMOD_OK;
}

// SDL answers -1 when it cannot list the devices; that counts as none here.
int CountDevices(bool bCapture)
{
    const int iCount = SDL_GetNumAudioDevices(bCapture ? 1 : 0);
    return iCount > 0 ? iCount : 0;
}

// Null passes because it means "leave unchanged" to set3DListenerAttributes. NaN and infinity are
// refused before they can reach the listener's state.
bool ValidVector(const FMOD_VECTOR* pVector)
{
    return !pVector || (std::isfinite(pVector->x) && std::isfinite(pVector->y) && std::isfinite(pVector->z));
}
} // namespace

// The text is a string literal, so the caller must not free it.
const char* FMOD_ErrorString(FMOD_RESULT eResult)
{
    for (const CErrorText& entry : kErrorTexts)
    {
        if (entry.m_eResult == eResult)
            return entry.m_pcText;
    }
    return "Unknown error.";
}

// A traced fault leaves *ppSystem untouched, whereas a refused registration leaves it null. On
// success the caller owns the system and ends it with release().
FMOD_RESULT FMOD_System_Create(FMOD::System** ppSystem)
{
    SKARVEL_TRACED("System_Create");
    if (!ppSystem)
        return FMOD_ERR_INVALID_PARAM;
    *ppSystem = nullptr;
    auto* pSystem = new FMOD::System();
    if (!FMOD::RegisterSystem(*pSystem->m_pMixer))
    {
        delete pSystem;
        return FMOD_ERR_MEMORY;
    }
    *ppSystem = pSystem;
    return FMOD_OK;
}

namespace FMOD
{
using CLock = std::lock_guard<std::mutex>;

System::System() : m_pMixer(new CMixer(this)) {}

// Unregistered first, then the device is closed before SDL audio goes down. The mixer goes last
// because every earlier step uses it.
System::~System()
{
    UnregisterSystem(*m_pMixer);
    m_pMixer->CloseDevice();
    // Gives back the subsystem only if it was started; SDL counts these starts, so other users of
    // SDL audio keep theirs.
    if (m_pMixer->m_bAudioSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete m_pMixer;
}

void System::SetMemoryOutput(bool bOn)
{
    s_bMemoryOutput = bOn;
}

bool System::IsMemoryOutput()
{
    return s_bMemoryOutput;
}

System* System::GetDefaultOutput()
{
    return s_pDefaultOutput;
}

// Clears the list when turned off as well as on, so take the calls before stopping.
void System::RecordCalls(bool bOn)
{
    std::lock_guard<std::mutex> lock(Trace().m_mutex);
    Trace().m_bRecording = bOn;
    Trace().m_vCalls.clear();
}

// The list is moved into the result while the lock is still held. Recording stays as it was.
std::vector<std::string> System::TakeRecordedCalls()
{
    std::lock_guard<std::mutex> lock(Trace().m_mutex);
    return std::move(Trace().m_vCalls);
}

// The name must match the text given to SKARVEL_TRACED, such as "setOutput" or "System_Create".
// Setting FMOD_OK lets the call through again.
void System::SetFault(const std::string& strCall, FMOD_RESULT eResult)
{
    std::lock_guard<std::mutex> lock(Trace().m_mutex);
    Trace().m_faults[strCall] = eResult;
}

void System::ClearFaults()
{
    std::lock_guard<std::mutex> lock(Trace().m_mutex);
    Trace().m_faults.clear();
}

// SDL numbers opened devices from 1 upward, so 0 means none is open.
bool System::HasRealOutput() const
{
    return m_pMixer->m_uiDevice != 0;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE eOutput)
{
    SKARVEL_TRACED("setOutput");
    CLock lock(m_pMixer->m_mutex);
    if (m_pMixer->m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    m_pMixer->m_eOutput = eOutput;
    return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* peOutput)
{
    SKARVEL_TRACED("getOutput");
    if (!peOutput)
        return FMOD_ERR_INVALID_PARAM;
    CLock lock(m_pMixer->m_mutex);
    *peOutput = m_pMixer->m_eOutput;
    return FMOD_OK;
}

// SDL can list devices only once its audio subsystem runs, so the first call starts it. If that
// fails the answer is 0 devices with FMOD_OK, and the next call tries again.
FMOD_RESULT System::getNumDrivers(int* piCount)
{
    SKARVEL_TRACED("getNumDrivers");
    if (!piCount)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_pMixer->m_bAudioSubsystem)
        m_pMixer->m_bAudioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    *piCount = m_pMixer->m_bAudioSubsystem ? CountDevices(false) : 0;
    return FMOD_OK;
}

// Does not start SDL audio itself: without an earlier start, as by getNumDrivers, every id is
// refused.
FMOD_RESULT System::getDriverName(int iId, char* pcName, int iLength)
{
    SKARVEL_TRACED("getDriverName");
    if (!m_pMixer->m_bAudioSubsystem || iId < 0 || iId >= CountDevices(false))
        return FMOD_ERR_INVALID_PARAM;
    return CopyName(SDL_GetAudioDeviceName(iId, 0), pcName, iLength);
}

FMOD_RESULT System::setDriver(int iDriver)
{
    SKARVEL_TRACED("setDriver");
    if (m_pMixer->m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    if (!m_pMixer->m_bAudioSubsystem)
        m_pMixer->m_bAudioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // With three devices, 0 to 2 are accepted; with none, only 0.
    const int iCount = m_pMixer->m_bAudioSubsystem ? CountDevices(false) : 0;
    // Driver 0 is the default device, present or not.
    if (iDriver < 0 || (iDriver > 0 && iDriver >= iCount))
        return FMOD_ERR_INVALID_PARAM;
    m_pMixer->m_iDriver = iDriver;
    return FMOD_OK;
}

// Only the sample rate is kept. The channel counts are merely checked for being negative, and the
// output stays stereo, as getSoftwareFormat reports.
FMOD_RESULT System::setSoftwareFormat(int iSampleRate, FMOD_SOUND_FORMAT, int iOutputChannels, int iMaxInputChannels,
                                      FMOD_DSP_RESAMPLER)
{
    SKARVEL_TRACED("setSoftwareFormat");
    CLock lock(m_pMixer->m_mutex);
    if (m_pMixer->m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    if (iSampleRate < kMinRate || iSampleRate > kMaxRate || iOutputChannels < 0 || iMaxInputChannels < 0)
        return FMOD_ERR_INVALID_PARAM;
    m_pMixer->m_iRate = iSampleRate;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* piSampleRate, int* piOutputChannels)
{
    CLock lock(m_pMixer->m_mutex);
    if (piSampleRate)
        *piSampleRate = m_pMixer->m_iRate;
    if (piOutputChannels)
        *piOutputChannels = 2;
    return FMOD_OK;
}

// Checks its arguments but stores nothing, so a successful call changes no buffer.
FMOD_RESULT System::setDSPBufferSize(unsigned int uiLength, int iCount)
{
    SKARVEL_TRACED("setDSPBufferSize");
    if (m_pMixer->m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    return uiLength > 0 && iCount > 0 ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

// Another check without effect: each maximum must reach its minimum, so 0, 0, 0, 0 passes and a
// minimum of 4 with a maximum of 2 does not.
FMOD_RESULT System::setHardwareChannels(int iMin2D, int iMax2D, int iMin3D, int iMax3D)
{
    SKARVEL_TRACED("setHardwareChannels");
    if (m_pMixer->m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    return iMin2D >= 0 && iMax2D >= iMin2D && iMin3D >= 0 && iMax3D >= iMin3D ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT System::setPluginPath(const char* pcPath)
{
    SKARVEL_TRACED("setPluginPath");
    return pcPath ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

// This back end has no plug-ins.
FMOD_RESULT System::loadPlugin(const char*, FMOD_PLUGINTYPE*, int*)
{
    SKARVEL_TRACED("loadPlugin");
    return FMOD_ERR_PLUGIN_MISSING;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE eMode)
{
    SKARVEL_TRACED("setSpeakerMode");
    if (m_pMixer->m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    return eMode >= 0 ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

// There is no native handle to give: success comes with a null pointer, which callers must expect.
FMOD_RESULT System::getOutputHandle(void** ppHandle)
{
    SKARVEL_TRACED("getOutputHandle");
    if (!ppHandle)
        return FMOD_ERR_INVALID_PARAM;
    *ppHandle = nullptr;
    return FMOD_OK;
}

FMOD_RESULT System::setFileSystem(FMOD_FILE_OPENCALLBACK pfnOpen, FMOD_FILE_CLOSECALLBACK pfnClose,
                                  FMOD_FILE_READCALLBACK pfnRead, FMOD_FILE_SEEKCALLBACK pfnSeek, void* pUserData)
{
    SKARVEL_TRACED("setFileSystem");
    // Open and read come as a pair: both set, or both null to store no callbacks for them. Close
    // and seek may be null either way.
    if ((pfnOpen == nullptr) != (pfnRead == nullptr))
        return FMOD_ERR_INVALID_PARAM;
    CLock lock(m_pMixer->m_mutex);
    m_pMixer->m_files = CFileAccess{pfnOpen, pfnClose, pfnRead, pfnSeek, pUserData};
    return FMOD_OK;
}

// The mutex is taken in short steps and is not held while voices are made or the device opens. The
// started flag is set only once the voices and master group exist, because update and mixOutput
// test it before mixing. OpenDevice comes last and its error is returned as is; the system then
// counts as started and needs close before another init.
FMOD_RESULT System::init(int iMaxChannels, FMOD_INITFLAGS uiFlags, void*)
{
    SKARVEL_TRACED("init");
    {
        CLock lock(m_pMixer->m_mutex);
        if (m_pMixer->m_bInitialized)
            return FMOD_ERR_INITIALIZED;
        // One unknown flag bit refuses the whole call.
        if (iMaxChannels < 1 || iMaxChannels > CMixer::MAX_CHANNELS || (uiFlags & ~FMOD_INIT_KNOWN_FLAGS) != 0)
            return FMOD_ERR_INVALID_PARAM;
    }
    // Not started yet: nothing mixes while the voices are made.
    m_pMixer->Prepare(iMaxChannels);
    auto pMaster = std::unique_ptr<ChannelGroup>(new ChannelGroup());
    pMaster->m_pSystem = this;
    {
        CLock objects(m_pMixer->m_objectsMutex);
        m_pMixer->m_pMaster = std::move(pMaster);
    }
    {
        CLock lock(m_pMixer->m_mutex);
        m_pMixer->m_bInitialized = true;
        m_pMixer->m_uiInitFlags = uiFlags;
        m_pMixer->m_bMemoryOutput = s_bMemoryOutput;
    }
    // The argument is false when the flag leaves stream filling to update, which calls FillAll in
    // both cases.
    m_pMixer->m_pStreams->Start((uiFlags & FMOD_INIT_STREAM_FROM_UPDATE) == 0);
    s_pDefaultOutput = this;
    return m_pMixer->OpenDevice();
}

FMOD_RESULT System::close()
{
    SKARVEL_TRACED("close");
    {
        CLock lock(m_pMixer->m_mutex);
        if (!m_pMixer->m_bInitialized)
            return FMOD_ERR_UNINITIALIZED;
    }
    // A separate variable, since a failed exchange overwrites it. If A and then B were started,
    // closing A finds B in the slot and leaves it there.
    System* pSelf = this;
    s_pDefaultOutput.compare_exchange_strong(pSelf, nullptr);
    // Done without the mixer lock: closing an SDL device waits for its callback to finish, which
    // would hang if the callback were waiting for a lock held here.
    m_pMixer->CloseDevice();
    {
        CLock lock(m_pMixer->m_mutex);
        m_pMixer->StopAll();
        m_pMixer->m_bInitialized = false;
    }
    m_pMixer->DrainGarbage();
    m_pMixer->m_pStreams->Stop();
    return FMOD_OK;
}

// The object deletes itself, so it must come from new and the pointer is dead after FMOD_OK. A
// started system also records "close" after "release". The result of close is ignored, and the
// destructor closes the device in any case.
FMOD_RESULT System::release()
{
    SKARVEL_TRACED("release");
    if (m_pMixer->m_bInitialized)
        close();
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::update()
{
    SKARVEL_TRACED("update");
    m_pMixer->DrainGarbage();
    // Besides the stream thread: an output pulled faster than real time
    // between updates (the memory output) still hears every frame.
    m_pMixer->m_pStreams->FillAll();
    CLock lock(m_pMixer->m_mutex);
    if (!m_pMixer->m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    // These outputs pull their own frames; mixing here as well would move the channels on twice.
    if (m_pMixer->m_uiDevice != 0 || m_pMixer->m_bMemoryOutput)
        return FMOD_OK;
    // No device: the channels still play, on the wall clock, into nothing.
    const auto now = std::chrono::steady_clock::now();
    double dSeconds = std::chrono::duration<double>(now - m_pMixer->m_lastUpdate).count();
    // Set before the cap, so time beyond it is dropped and not made up later. After a 3 second
    // pause at 48000 Hz, 48000 frames are mixed and the other 2 seconds are lost.
    m_pMixer->m_lastUpdate = now;
    dSeconds = std::min(dSeconds, kMaxCatchUpSeconds);
    // Rounds down: 0.0105 seconds at 44100 Hz is 463.05, so 463 frames.
    auto uiFrames = static_cast<unsigned int>(dSeconds * m_pMixer->m_iRate);
    while (uiFrames > 0)
    {
        // The scratch buffer is reused for each chunk. If CHUNK_FRAMES were 1024, 2500 frames
        // would go as 1024, 1024 and 452.
        const unsigned int uiChunk = std::min(uiFrames, CMixer::CHUNK_FRAMES);
        m_pMixer->Mix(m_pMixer->m_vfScratch.data(), uiChunk);
        uiFrames -= uiChunk;
    }
    return FMOD_OK;
}

// Mixes on the caller's thread with the lock held, so other locked calls wait until it is done. It
// is not traced and therefore cannot be given a fault.
FMOD_RESULT System::mixOutput(float* pfOut, unsigned int uiFrames)
{
    if (!pfOut)
        return FMOD_ERR_INVALID_PARAM;
    CLock lock(m_pMixer->m_mutex);
    if (!m_pMixer->m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    m_pMixer->Mix(pfOut, uiFrames);
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float, float fDistanceFactor, float fRolloffScale)
{
    SKARVEL_TRACED("set3DSettings");
    CLock lock(m_pMixer->m_mutex);
    if (!m_pMixer->m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too. Of
    // the three settings only the rolloff scale is kept.
    if (!(fDistanceFactor > 0.0f) || !(fRolloffScale >= 0.0f))
        return FMOD_ERR_INVALID_PARAM;
    m_pMixer->m_fRolloffScale = fRolloffScale;
    return FMOD_OK;
}

// Allowed before init. The count also sets which indices set3DListenerAttributes accepts: with 2,
// only 0 and 1.
FMOD_RESULT System::set3DNumListeners(int iCount)
{
    SKARVEL_TRACED("set3DNumListeners");
    CLock lock(m_pMixer->m_mutex);
    if (iCount < 1 || iCount > CMixer::MAX_LISTENERS)
        return FMOD_ERR_INVALID_PARAM;
    m_pMixer->m_iNumListeners = iCount;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int iListener, const FMOD_VECTOR* pPos, const FMOD_VECTOR*,
                                            const FMOD_VECTOR* pForward, const FMOD_VECTOR* pUp)
{
    SKARVEL_TRACED("set3DListenerAttributes");
    CLock lock(m_pMixer->m_mutex);
    if (!m_pMixer->m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    // All vectors are checked before one is stored, so a refused call leaves the listener as it
    // was. The velocity is ignored.
    if (iListener < 0 || iListener >= m_pMixer->m_iNumListeners || !ValidVector(pPos) || !ValidVector(pForward) ||
        !ValidVector(pUp))
        return FMOD_ERR_INVALID_PARAM;
    CListener& listener = m_pMixer->m_aListeners[iListener];
    if (pPos)
        listener.m_vPosition = *pPos;
    if (pForward)
        listener.m_vForward = *pForward;
    if (pUp)
        listener.m_vUp = *pUp;
    return FMOD_OK;
}

// The size must not be zero but is otherwise unused.
FMOD_RESULT System::setStreamBufferSize(unsigned int uiSize, FMOD_TIMEUNIT)
{
    SKARVEL_TRACED("setStreamBufferSize");
    return uiSize > 0 ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

// Unlike getNumDrivers, this needs a started system and does not start SDL audio; without the
// subsystem it reports 0.
FMOD_RESULT System::getRecordNumDrivers(int* piCount)
{
    SKARVEL_TRACED("getRecordNumDrivers");
    if (!piCount)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_pMixer->m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    *piCount = m_pMixer->m_bAudioSubsystem ? CountDevices(true) : 0;
    return FMOD_OK;
}

FMOD_RESULT System::getRecordDriverName(int iId, char* pcName, int iLength)
{
    SKARVEL_TRACED("getRecordDriverName");
    if (!m_pMixer->m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    if (!m_pMixer->m_bAudioSubsystem || iId < 0 || iId >= CountDevices(true))
        return FMOD_ERR_INVALID_PARAM;
    // The 1 selects SDL's capture devices, matching the CountDevices(true) range check above.
    return CopyName(SDL_GetAudioDeviceName(iId, 1), pcName, iLength);
}

// The pointer is kept as given and never freed here; getUserData hands the same one back.
FMOD_RESULT System::setUserData(void* pUserData)
{
    SKARVEL_TRACED("setUserData");
    m_pMixer->m_pUserData = pUserData;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** ppUserData)
{
    if (!ppUserData)
        return FMOD_ERR_INVALID_PARAM;
    *ppUserData = m_pMixer->m_pUserData;
    return FMOD_OK;
}
} // namespace FMOD
