#pragma once

#include "Sdk/Sound/SoundSystemInit.h"

#include <string>

namespace FMOD
{
class System;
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

    CSoundSystem() = default;
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;
    // Makes no library call: the owner calls Release first.
    virtual ~CSoundSystem() = default;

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

    FMOD::System* GetSystem() const { return m_pSystem; }

private:
    static constexpr int DRIVER_NAME_LENGTH = 2048;
    static constexpr int RECORD_DRIVER_NAME_LENGTH = 1024;

    bool RequireCreated();
    bool RequireStarted();
    void ResetState();

    FMOD::System* m_pSystem = nullptr;
    bool m_bStarted = false;
    std::string m_strLastError = TEXT_WORKING_FINE;
    int m_iListenerCount = 1;
};
