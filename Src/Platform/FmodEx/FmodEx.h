#pragma once

// The sound library's system, sound, channel and channel-group objects, as
// the kit's sound back end calls them. A software mixer of our own does the
// work: sound files (".wav", ".ogg") are decoded with libsndfile (samples
// once; streams as they play, about half a second ahead of the mixer on a
// thread of the system's (none with FMOD_INIT_STREAM_FROM_UPDATE) and on
// every update(), so the mixer only copies them), resampled to the output rate by a band-limited
// (windowed-sinc) resampler that follows each channel's frequency, and mixed
// with volume, pan, 3D distance attenuation and group volumes. Gain changes
// glide over the block they are heard in; stops, pauses, resumes and stolen
// voices fade over 5 ms; a peak limiter keeps the sum within full scale and
// passes a mix below it unchanged.
//
// Output goes to an SDL audio device whose callback thread pulls the mix;
// every object call from the game thread takes the mixer's lock for a moment,
// and never loads, opens or frees anything while it holds it.
// Without a usable audio device the system still starts and plays on the
// wall clock into nothing. While the memory output is selected (tests, tools)
// no device is opened and the mix runs only when pulled with mixOutput.
//
// Enumeration values are the library's public ones where configuration
// files name them; other values are this back end's own.

#include <cstdint>
#include <string>
#include <vector>

typedef int FMOD_RESULT;
typedef int FMOD_OUTPUTTYPE;
typedef int FMOD_SOUND_FORMAT;
typedef int FMOD_DSP_RESAMPLER;
typedef int FMOD_SPEAKERMODE;
typedef int FMOD_PLUGINTYPE;
typedef int FMOD_CHANNELINDEX;
typedef unsigned int FMOD_INITFLAGS;
typedef unsigned int FMOD_TIMEUNIT;
typedef unsigned int FMOD_MODE;

enum : FMOD_RESULT
{
    FMOD_OK = 0,
    FMOD_ERR_CHANNEL_ALLOC = 4,
    FMOD_ERR_FILE_BAD = 19,
    FMOD_ERR_FILE_NOTFOUND = 23,
    FMOD_ERR_FORMAT = 25,
    FMOD_ERR_INITIALIZED = 33,
    FMOD_ERR_INVALID_HANDLE = 36,
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_MEMORY = 43,
    FMOD_ERR_NEEDS3D = 46,
    FMOD_ERR_OUTPUT_INIT = 54,
    FMOD_ERR_PLUGIN_MISSING = 59,
    FMOD_ERR_UNINITIALIZED = 66,
    FMOD_ERR_UNSUPPORTED = 67,
};

enum : FMOD_OUTPUTTYPE
{
    FMOD_OUTPUTTYPE_AUTODETECT = 0,
    FMOD_OUTPUTTYPE_UNKNOWN = 1,
    FMOD_OUTPUTTYPE_NOSOUND = 2,
    FMOD_OUTPUTTYPE_WAVWRITER = 3,
    FMOD_OUTPUTTYPE_DSOUND = 6,
    FMOD_OUTPUTTYPE_ALSA = 10,
};

enum : FMOD_SOUND_FORMAT
{
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM16 = 2,
    FMOD_SOUND_FORMAT_PCMFLOAT = 5,
};

enum : FMOD_INITFLAGS
{
    FMOD_INIT_NORMAL = 0x0,
    FMOD_INIT_STREAM_FROM_UPDATE = 0x1,
    FMOD_INIT_3D_RIGHTHANDED = 0x2,
    FMOD_INIT_DISABLE_SOFTWARE = 0x4,
    // Every flag the library knows; init refuses any other bit.
    FMOD_INIT_KNOWN_FLAGS = 0x1 | 0x2 | 0x4 | 0x200 | 0x400 | 0x800 | 0x10000 | 0x20000 | 0x40000 | 0x100000,
};

enum : FMOD_TIMEUNIT
{
    FMOD_TIMEUNIT_MS = 0x00000001,
    FMOD_TIMEUNIT_PCM = 0x00000002,
};

enum : FMOD_MODE
{
    FMOD_DEFAULT = 0x0,
    FMOD_LOOP_OFF = 0x1,
    FMOD_LOOP_NORMAL = 0x2,
    FMOD_LOOP_BIDI = 0x4,
    FMOD_2D = 0x8,
    FMOD_3D = 0x10,
    FMOD_HARDWARE = 0x20,
    FMOD_SOFTWARE = 0x40,
    FMOD_CREATESTREAM = 0x80,
    FMOD_CREATESAMPLE = 0x100,
    FMOD_CREATECOMPRESSEDSAMPLE = 0x200,
    FMOD_OPENUSER = 0x400,
    FMOD_OPENMEMORY = 0x800,
    FMOD_3D_LINEARROLLOFF = 0x200000,
};

enum : FMOD_CHANNELINDEX
{
    FMOD_CHANNEL_FREE = -1,
    FMOD_CHANNEL_REUSE = -2,
};

struct FMOD_VECTOR
{
    float x;
    float y;
    float z;
};

namespace FMOD
{
class System;
class Sound;
class Channel;
class ChannelGroup;
} // namespace FMOD

// Fills a user sound's data: interleaved frames of its format, as many bytes
// as asked. Called on the mixing thread.
typedef FMOD_RESULT (*FMOD_SOUND_PCMREADCALLBACK)(FMOD::Sound* pSound, void* pData, unsigned int uiDataLength);

// File access of a system: every named sound file is read through these when
// they are set (on the thread that creates the sound).
typedef FMOD_RESULT (*FMOD_FILE_OPENCALLBACK)(const char* pcName, int iUnicode, unsigned int* puiFileSize,
                                              void** ppHandle, void** ppUserData);
typedef FMOD_RESULT (*FMOD_FILE_CLOSECALLBACK)(void* pHandle, void* pUserData);
typedef FMOD_RESULT (*FMOD_FILE_READCALLBACK)(void* pHandle, void* pBuffer, unsigned int uiSizeBytes,
                                              unsigned int* puiBytesRead, void* pUserData);
typedef FMOD_RESULT (*FMOD_FILE_SEEKCALLBACK)(void* pHandle, unsigned int uiPosition, void* pUserData);

// Extended creation parameters. A caller zeroes the block and sets cbsize.
struct FMOD_CREATESOUNDEXINFO
{
    int cbsize;
    unsigned int length;
    unsigned int fileoffset;
    int numchannels;
    int defaultfrequency;
    FMOD_SOUND_FORMAT format;
    unsigned int decodebuffersize;
    int initialsubsound;
    int numsubsounds;
    int maxpolyphony;
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;
    void* userdata;
};

// The text of a result code; "Unknown error." for a code outside the table.
const char* FMOD_ErrorString(FMOD_RESULT eResult);

// At most CChannelHandle::MAX_SYSTEMS (256) systems live at once; beyond them
// it answers FMOD_ERR_MEMORY.
FMOD_RESULT FMOD_System_Create(FMOD::System** ppSystem);

namespace FMOD
{
struct CMixer;
struct CSoundData;

class System
{
public:
    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE eOutput);
    FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* peOutput);
    FMOD_RESULT getNumDrivers(int* piCount);
    FMOD_RESULT getDriverName(int iId, char* pcName, int iLength);
    FMOD_RESULT setDriver(int iDriver);
    FMOD_RESULT setSoftwareFormat(int iSampleRate, FMOD_SOUND_FORMAT eFormat, int iOutputChannels,
                                  int iMaxInputChannels, FMOD_DSP_RESAMPLER eResampler);
    FMOD_RESULT getSoftwareFormat(int* piSampleRate, int* piOutputChannels);
    FMOD_RESULT setDSPBufferSize(unsigned int uiLength, int iCount);
    FMOD_RESULT setHardwareChannels(int iMin2D, int iMax2D, int iMin3D, int iMax3D);
    FMOD_RESULT setPluginPath(const char* pcPath);
    FMOD_RESULT loadPlugin(const char* pcFileName, FMOD_PLUGINTYPE* peType, int* piIndex);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE eMode);
    FMOD_RESULT getOutputHandle(void** ppHandle);
    // pUserData goes to every open call (not part of the library's interface).
    FMOD_RESULT setFileSystem(FMOD_FILE_OPENCALLBACK pfnOpen, FMOD_FILE_CLOSECALLBACK pfnClose,
                              FMOD_FILE_READCALLBACK pfnRead, FMOD_FILE_SEEKCALLBACK pfnSeek, void* pUserData);

    // Up to 4096 virtual channels and only known flags; anything else fails.
    FMOD_RESULT init(int iMaxChannels, FMOD_INITFLAGS uiFlags, void* pExtraDriverData);
    FMOD_RESULT close();
    FMOD_RESULT release();
    FMOD_RESULT update();

    FMOD_RESULT set3DSettings(float fDopplerScale, float fDistanceFactor, float fRolloffScale);
    FMOD_RESULT set3DNumListeners(int iCount);
    FMOD_RESULT set3DListenerAttributes(int iListener, const FMOD_VECTOR* pPos, const FMOD_VECTOR* pVel,
                                        const FMOD_VECTOR* pForward, const FMOD_VECTOR* pUp);
    FMOD_RESULT setStreamBufferSize(unsigned int uiSize, FMOD_TIMEUNIT uiUnit);
    FMOD_RESULT getRecordNumDrivers(int* piCount);
    FMOD_RESULT getRecordDriverName(int iId, char* pcName, int iLength);
    FMOD_RESULT setUserData(void* pUserData);
    FMOD_RESULT getUserData(void** ppUserData);

    FMOD_RESULT createSound(const char* pcNameOrData, FMOD_MODE uiMode, FMOD_CREATESOUNDEXINFO* pExInfo,
                            Sound** ppSound);
    FMOD_RESULT playSound(FMOD_CHANNELINDEX iChannelId, Sound* pSound, bool bPaused, Channel** ppChannel);
    FMOD_RESULT createChannelGroup(const char* pcName, ChannelGroup** ppGroup);
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** ppGroup);
    FMOD_RESULT getChannelsPlaying(int* piChannels);

    // ---- Not part of the library's interface ----
    // The device actually opened (false while started without real output).
    bool HasRealOutput() const;
    // Mixes the next frames (interleaved stereo floats) into pfOut. The
    // device's callback thread calls it; with the memory output a test does.
    FMOD_RESULT mixOutput(float* pfOut, unsigned int uiFrames);
    // Process-wide: systems started while it is on open no device and mix
    // only when pulled with mixOutput.
    static void SetMemoryOutput(bool bOn);
    static bool IsMemoryOutput();
    // The system started last and not closed since: the machine's sound
    // output for players that have none of their own (video clips).
    static System* GetDefaultOutput();
    // Process-wide test instrumentation: the names of the system calls made
    // while recording ("System_Create", "setOutput", "init", ...), and calls
    // made to fail with a given result.
    static void RecordCalls(bool bOn);
    static std::vector<std::string> TakeRecordedCalls();
    static void SetFault(const std::string& strCall, FMOD_RESULT eResult);
    static void ClearFaults();
    // Process-wide test instrumentation: every read from a stream's decoder
    // first waits this long (a slow decoder); 0 turns it off.
    static void SetStreamDecodeDelay(unsigned int uiMicroseconds);

private:
    friend FMOD_RESULT(::FMOD_System_Create)(FMOD::System**);
    friend class Sound;
    friend class Channel;
    friend class ChannelGroup;
    System();
    ~System();

    CMixer* m_pMixer;
};

class Sound
{
public:
    FMOD_RESULT release();
    FMOD_RESULT getLength(unsigned int* puiLength, FMOD_TIMEUNIT uiUnit);
    FMOD_RESULT getDefaults(float* pfFrequency, int* piPriority);
    FMOD_RESULT getMode(FMOD_MODE* puiMode);
    FMOD_RESULT setUserData(void* pUserData);
    FMOD_RESULT getUserData(void** ppUserData);
    FMOD_RESULT getSystemObject(System** ppSystem);

private:
    friend struct CMixer;
    friend class System;
    Sound() = default;

public:
    ~Sound() = default;

private:
    System* m_pSystem = nullptr;
    void* m_pUserData = nullptr;
    struct CSoundData* m_pData = nullptr;
};

// A channel handle names one play of a sound. When the play ends (or its
// voice is taken by another play, or its system is released) the handle goes
// stale: every call then answers FMOD_ERR_INVALID_HANDLE. A handle is a value,
// not an object: nothing is kept for it, however many sounds are played.
class Channel
{
public:
    FMOD_RESULT stop();
    FMOD_RESULT setPaused(bool bPaused);
    FMOD_RESULT getPaused(bool* pbPaused);
    FMOD_RESULT setVolume(float fVolume);
    FMOD_RESULT getVolume(float* pfVolume);
    FMOD_RESULT setFrequency(float fFrequency);
    FMOD_RESULT getFrequency(float* pfFrequency);
    FMOD_RESULT setPan(float fPan);
    FMOD_RESULT setPriority(int iPriority);
    FMOD_RESULT getPriority(int* piPriority);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pPos, const FMOD_VECTOR* pVel);
    FMOD_RESULT set3DMinMaxDistance(float fMinDistance, float fMaxDistance);
    FMOD_RESULT getMode(FMOD_MODE* puiMode);
    FMOD_RESULT setMode(FMOD_MODE uiMode);
    FMOD_RESULT setChannelGroup(ChannelGroup* pGroup);
    FMOD_RESULT getCurrentSound(Sound** ppSound);
    FMOD_RESULT isPlaying(bool* pbPlaying);
    FMOD_RESULT getPosition(unsigned int* puiPosition, FMOD_TIMEUNIT uiUnit);
    FMOD_RESULT setUserData(void* pUserData);
    FMOD_RESULT getUserData(void** ppUserData);
    FMOD_RESULT getSystemObject(System** ppSystem);

private:
    Channel() = delete;
    ~Channel() = delete;
};

class ChannelGroup
{
public:
    FMOD_RESULT release();
    FMOD_RESULT setVolume(float fVolume);
    FMOD_RESULT getVolume(float* pfVolume);
    FMOD_RESULT addGroup(ChannelGroup* pGroup);
    FMOD_RESULT setUserData(void* pUserData);
    FMOD_RESULT getUserData(void** ppUserData);
    FMOD_RESULT getSystemObject(System** ppSystem);

private:
    friend struct CMixer;
    friend class System;
    friend class Channel;
    ChannelGroup() = default;

public:
    ~ChannelGroup() = default;

private:
    System* m_pSystem = nullptr;
    ChannelGroup* m_pParent = nullptr;
    float m_fVolume = 1.0f;
    void* m_pUserData = nullptr;
};
} // namespace FMOD
