#pragma once

// The sound library's system object, as the kit's sound back end calls it.
// Output goes to SDL audio; with no usable audio device the system still
// starts, with no real output. Enumeration values are the library's public
// ones: configuration files name them.

typedef int FMOD_RESULT;
typedef int FMOD_OUTPUTTYPE;
typedef int FMOD_SOUND_FORMAT;
typedef int FMOD_DSP_RESAMPLER;
typedef int FMOD_SPEAKERMODE;
typedef int FMOD_PLUGINTYPE;
typedef unsigned int FMOD_INITFLAGS;
typedef unsigned int FMOD_TIMEUNIT;

enum : FMOD_RESULT
{
    FMOD_OK = 0,
    FMOD_ERR_INITIALIZED = 33,
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_OUTPUT_INIT = 54,
    FMOD_ERR_PLUGIN_MISSING = 59,
    FMOD_ERR_UNINITIALIZED = 66,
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

enum : FMOD_TIMEUNIT
{
    FMOD_TIMEUNIT_MS = 0x00000001,
};

struct FMOD_VECTOR
{
    float x;
    float y;
    float z;
};

// The text of a result code; "Unknown error." for a code outside the table.
const char* FMOD_ErrorString(FMOD_RESULT eResult);

namespace FMOD
{
class System;
}

FMOD_RESULT FMOD_System_Create(FMOD::System** ppSystem);

namespace FMOD
{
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
    FMOD_RESULT setDSPBufferSize(unsigned int uiLength, int iCount);
    FMOD_RESULT setHardwareChannels(int iMin2D, int iMax2D, int iMin3D, int iMax3D);
    FMOD_RESULT setPluginPath(const char* pcPath);
    FMOD_RESULT loadPlugin(const char* pcFileName, FMOD_PLUGINTYPE* peType, int* piIndex);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE eMode);
    FMOD_RESULT getOutputHandle(void** ppHandle);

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

    // Not part of the library's interface: the device actually opened, for
    // tests and diagnostics (false while started without real output).
    bool HasRealOutput() const { return m_uiDevice != 0; }

private:
    friend FMOD_RESULT(::FMOD_System_Create)(FMOD::System**);
    System() = default;
    ~System();

    bool m_bInitialized = false;
    FMOD_OUTPUTTYPE m_eOutput = FMOD_OUTPUTTYPE_AUTODETECT;
    int m_iDriver = 0;
    int m_iNumListeners = 1;
    void* m_pUserData = nullptr;
    unsigned int m_uiDevice = 0;
    bool m_bAudioSubsystem = false;
};
} // namespace FMOD
