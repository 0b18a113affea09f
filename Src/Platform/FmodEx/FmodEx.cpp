#include "Platform/FmodEx/FmodEx.h"

#include <SDL.h>

#include <cstring>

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
    {FMOD_ERR_INITIALIZED, "The system is already started: this setting must come before it starts. "},
    {FMOD_ERR_INVALID_PARAM, "A parameter is out of its range. "},
    {FMOD_ERR_OUTPUT_INIT, "The output device could not be started. "},
    {FMOD_ERR_PLUGIN_MISSING, "No such plug-in is available. "},
    {FMOD_ERR_UNINITIALIZED, "The system has not been started. "},
};

constexpr int kMaxListeners = 4;

void FillSilence(void*, Uint8* pStream, int iLength)
{
    std::memset(pStream, 0, static_cast<std::size_t>(iLength));
}

FMOD_RESULT CopyName(const char* pcSource, char* pcName, int iLength)
{
    if (!pcSource)
        return FMOD_ERR_INVALID_PARAM;
    if (pcName && iLength > 0)
    {
        std::strncpy(pcName, pcSource, static_cast<std::size_t>(iLength) - 1);
        pcName[iLength - 1] = '\0';
    }
    return FMOD_OK;
}

bool StartAudio()
{
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

int CountDevices(bool bCapture)
{
    const int iCount = SDL_GetNumAudioDevices(bCapture ? 1 : 0);
    return iCount > 0 ? iCount : 0;
}
} // namespace

const char* FMOD_ErrorString(FMOD_RESULT eResult)
{
    for (const CErrorText& entry : kErrorTexts)
    {
        if (entry.m_eResult == eResult)
            return entry.m_pcText;
    }
    return "Unknown error.";
}

FMOD_RESULT FMOD_System_Create(FMOD::System** ppSystem)
{
    if (!ppSystem)
        return FMOD_ERR_INVALID_PARAM;
    *ppSystem = new FMOD::System();
    return FMOD_OK;
}

namespace FMOD
{
System::~System()
{
    if (m_uiDevice != 0)
        SDL_CloseAudioDevice(m_uiDevice);
    if (m_bAudioSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE eOutput)
{
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    m_eOutput = eOutput;
    return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* peOutput)
{
    if (!peOutput)
        return FMOD_ERR_INVALID_PARAM;
    *peOutput = m_eOutput;
    return FMOD_OK;
}

FMOD_RESULT System::getNumDrivers(int* piCount)
{
    if (!piCount)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_bAudioSubsystem)
        m_bAudioSubsystem = StartAudio();
    *piCount = m_bAudioSubsystem ? CountDevices(false) : 0;
    return FMOD_OK;
}

FMOD_RESULT System::getDriverName(int iId, char* pcName, int iLength)
{
    if (!m_bAudioSubsystem || iId < 0 || iId >= CountDevices(false))
        return FMOD_ERR_INVALID_PARAM;
    return CopyName(SDL_GetAudioDeviceName(iId, 0), pcName, iLength);
}

FMOD_RESULT System::setDriver(int iDriver)
{
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    int iCount = 0;
    getNumDrivers(&iCount);
    // Driver 0 is the default device, present or not.
    if (iDriver < 0 || (iDriver > 0 && iDriver >= iCount))
        return FMOD_ERR_INVALID_PARAM;
    m_iDriver = iDriver;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareFormat(int iSampleRate, FMOD_SOUND_FORMAT, int iOutputChannels, int iMaxInputChannels,
                                      FMOD_DSP_RESAMPLER)
{
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    if (iSampleRate <= 0 || iOutputChannels < 0 || iMaxInputChannels < 0)
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}

FMOD_RESULT System::setDSPBufferSize(unsigned int uiLength, int iCount)
{
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    return uiLength > 0 && iCount > 0 ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT System::setHardwareChannels(int iMin2D, int iMax2D, int iMin3D, int iMax3D)
{
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    return iMin2D >= 0 && iMax2D >= iMin2D && iMin3D >= 0 && iMax3D >= iMin3D ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT System::setPluginPath(const char* pcPath)
{
    return pcPath ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

// This back end has no plug-ins.
FMOD_RESULT System::loadPlugin(const char*, FMOD_PLUGINTYPE*, int*)
{
    return FMOD_ERR_PLUGIN_MISSING;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE eMode)
{
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    return eMode >= 0 ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT System::getOutputHandle(void** ppHandle)
{
    if (!ppHandle)
        return FMOD_ERR_INVALID_PARAM;
    *ppHandle = nullptr;
    return FMOD_OK;
}

FMOD_RESULT System::init(int, FMOD_INITFLAGS, void*)
{
    if (m_bInitialized)
        return FMOD_ERR_INITIALIZED;
    m_bInitialized = true;
    if (m_eOutput == FMOD_OUTPUTTYPE_NOSOUND)
        return FMOD_OK;
    if (!m_bAudioSubsystem)
        m_bAudioSubsystem = StartAudio();
    if (!m_bAudioSubsystem)
        return FMOD_OK; // no audio here: the system runs without real output

    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &FillSilence;
    const char* pcDevice = m_iDriver > 0 ? SDL_GetAudioDeviceName(m_iDriver, 0) : nullptr;
    m_uiDevice = SDL_OpenAudioDevice(pcDevice, 0, &wanted, nullptr, 0);
    if (m_uiDevice != 0)
        SDL_PauseAudioDevice(m_uiDevice, 0);
    return FMOD_OK;
}

FMOD_RESULT System::close()
{
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    if (m_uiDevice != 0)
    {
        SDL_CloseAudioDevice(m_uiDevice);
        m_uiDevice = 0;
    }
    m_bInitialized = false;
    return FMOD_OK;
}

FMOD_RESULT System::release()
{
    if (m_bInitialized)
        close();
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::update()
{
    return m_bInitialized ? FMOD_OK : FMOD_ERR_UNINITIALIZED;
}

FMOD_RESULT System::set3DSettings(float, float fDistanceFactor, float)
{
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    return fDistanceFactor > 0.0f ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT System::set3DNumListeners(int iCount)
{
    if (iCount < 1 || iCount > kMaxListeners)
        return FMOD_ERR_INVALID_PARAM;
    m_iNumListeners = iCount;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int iListener, const FMOD_VECTOR*, const FMOD_VECTOR*, const FMOD_VECTOR*,
                                            const FMOD_VECTOR*)
{
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    return iListener >= 0 && iListener < m_iNumListeners ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int uiSize, FMOD_TIMEUNIT)
{
    return uiSize > 0 ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT System::getRecordNumDrivers(int* piCount)
{
    if (!piCount)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    *piCount = m_bAudioSubsystem ? CountDevices(true) : 0;
    return FMOD_OK;
}

FMOD_RESULT System::getRecordDriverName(int iId, char* pcName, int iLength)
{
    if (!m_bInitialized)
        return FMOD_ERR_UNINITIALIZED;
    if (!m_bAudioSubsystem || iId < 0 || iId >= CountDevices(true))
        return FMOD_ERR_INVALID_PARAM;
    return CopyName(SDL_GetAudioDeviceName(iId, 1), pcName, iLength);
}

FMOD_RESULT System::setUserData(void* pUserData)
{
    m_pUserData = pUserData;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** ppUserData)
{
    if (!ppUserData)
        return FMOD_ERR_INVALID_PARAM;
    *ppUserData = m_pUserData;
    return FMOD_OK;
}
} // namespace FMOD
