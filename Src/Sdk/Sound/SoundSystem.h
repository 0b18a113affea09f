#pragma once

#include "Sdk/Sound/Sound.h"
#include "Sdk/Sound/SoundSystemInit.h"

#include <memory>
#include <string>

namespace Sdk
{
class CFileSystem;
}

// The kit's sound back end: owns the one sound-library system object, guards
// every call by the object's lifecycle and keeps the text of the last result.
// Nothing here logs or throws; the owner writes the last error after a
// failed bring-up.
class CSoundSystem
{
public:
    static constexpr const char* TEXT_WORKING_FINE = "Sound system is working fine";
    static constexpr const char* TEXT_ALREADY_INITIALIZED = "Sound system is already initialized";
    static constexpr const char* TEXT_NOT_INITIALIZED = "Sound system has not been initialized";
    static constexpr const char* TEXT_ALREADY_STARTED = "Sound system is already started";
    static constexpr const char* TEXT_NOT_STARTED = "Sound system has not been started";
    static constexpr const char* TEXT_ALREADY_STOPPED = "Sound system is already stopped";
    static constexpr const char* TEXT_NOT_STOPPED = "Sound system has not been stopped";
    static constexpr const char* TEXT_ALREADY_RELEASED = "Sound system is already released";

    // What a start with the settings' defaults (-1) asks for: the library's
    // documented defaults, not -1 channels and every flag bit.
    static constexpr int DEFAULT_VIRTUAL_CHANNELS = 256;
    static constexpr FMOD_INITFLAGS DEFAULT_INIT_FLAGS = FMOD_INIT_NORMAL;
    // Sound files read through the file system are refused above this size.
    static constexpr std::uint32_t MAX_SOUND_FILE_BYTES = 256u * 1024u * 1024u;

    CSoundSystem();
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;
    // Makes no library call: the owner calls Release first.
    virtual ~CSoundSystem();

    bool Initialize();
    bool Start(int iMaxChannels, FMOD_INITFLAGS uiFlags, void* pExtraDriverData);
    bool Stop();
    bool Release();
    bool Update();
    // The full bring-up from a settings record.
    bool Init(const CSoundSystemInit& settings);
    bool CheckResult(FMOD_RESULT eResult);
    const std::string& GetLastError() const { return m_strLastError; }
    bool IsStarted() const { return m_bStarted; }
    bool IsCreated() const { return m_pSystem != nullptr; }
    int GetListenerCount() const { return m_iListenerCount; }

    bool SetOutput(FMOD_OUTPUTTYPE eOutput);
    int GetOutput();
    bool SetSoftwareFormat(int iSampleRate, FMOD_SOUND_FORMAT eFormat, int iOutputChannels, int iMaxInputChannels,
                           FMOD_DSP_RESAMPLER eResampler);
    int GetNumDrivers();
    std::string GetDriverName(int iIndex);
    bool SetDriver(int iIndex);
    bool SetDSPBufferSize(unsigned int uiLength, int iCount);
    bool SetHardwareChannels(int iMin2D, int iMax2D, int iMin3D, int iMax3D);
    bool SetPluginPath(const std::string& strPath);
    bool LoadPlugin(const CSoundPluginInfo& plugin);
    bool SetSpeakerMode(FMOD_SPEAKERMODE eMode);
    void* GetOutputHandle();

    bool Set3DSettings(float fDopplerScale, float fDistanceFactor, float fRolloffScale);
    bool Set3DListenerAttributes(int iIndex, const FMOD_VECTOR& vPosition, const FMOD_VECTOR& vVelocity,
                                 const FMOD_VECTOR& vForward, const FMOD_VECTOR& vUp);
    bool AddListener(const CSoundListenerInfo& listener);
    int GetRecordNumDrivers();
    std::string GetRecordDriverName(int iIndex);

    // Creation; the caller owns what it gets (null on failure, the reason in
    // the last error). Every object must go before Release.
    std::unique_ptr<CSound> CreateSound(const std::string& strName, FMOD_MODE uiMode, CSoundCreateInfo* pInfo);
    std::unique_ptr<CSoundChannel> PlaySound(CSound* pSound, bool bPaused, FMOD_CHANNELINDEX iChannel);
    std::unique_ptr<CSoundChannelGroup> CreateChannelGroup(const std::string& strName);
    // Owned by the system: the same object until Release.
    CSoundChannelGroup* GetMasterChannelGroup();

    // Named sound files are read through this file system (not owned), so
    // they come from the game's folders and archives; null reads the disk.
    void SetFileSystem(Sdk::CFileSystem* pFileSystem);
    Sdk::CFileSystem* GetFileSystem() const { return m_pFileSystem; }

    FMOD::System* GetSystem() const { return m_pSystem; }

private:
    static constexpr int DRIVER_NAME_LENGTH = 2048;
    static constexpr int RECORD_DRIVER_NAME_LENGTH = 1024;

    bool RequireCreated();
    bool RequireStarted();
    void ResetState();
    void ApplyFileSystem();

    FMOD::System* m_pSystem = nullptr;
    bool m_bStarted = false;
    std::string m_strLastError = TEXT_WORKING_FINE;
    int m_iListenerCount = 1;
    std::unique_ptr<CSoundChannelGroup> m_pMasterGroup;
    Sdk::CFileSystem* m_pFileSystem = nullptr;
};
