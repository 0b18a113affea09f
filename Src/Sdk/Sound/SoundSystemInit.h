#pragma once

#include "Platform/FmodEx/FmodEx.h"

#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

// One plug-in to load before the sound system starts.
struct CSoundPluginInfo
{
    std::string m_strName;
    FMOD_PLUGINTYPE m_eType = -1;
    int m_iIndex = 0;

    bool Load(const Sdk::CDataTree* pNode);
};

// One 3D listener of the sound system.
struct CSoundListenerInfo
{
    FMOD_VECTOR m_vPosition{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR m_vVelocity{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR m_vAt{0.0f, 1.0f, 0.0f};
    FMOD_VECTOR m_vUp{0.0f, 0.0f, 1.0f};

    bool Load(const Sdk::CDataTree* pNode);
};

// The settings the sound system starts from. -1 (-1.0, or the text "-1" for
// the plug-in path) keeps the sound library's own default and skips the step
// that would set it. Enumerations are written in the configuration by the
// library's constant names without their prefix ("DSOUND", "PCM16").
class CSoundSystemInit
{
public:
    CSoundSystemInit();

    void SetDefaults();
    // A null node resets to the defaults (and keeps the plug-in list).
    void Load(const Sdk::CDataTree* pNode);

    // Name tables, for the values written in configurations.
    static int OutputTypeFromName(const std::string& strName);
    static int SoundFormatFromName(const std::string& strName);
    static int SpeakerModeFromName(const std::string& strName);
    static int ResamplerFromName(const std::string& strName);
    static int PluginTypeFromName(const std::string& strName);
    static int InitFlagFromName(const std::string& strName);

    FMOD_OUTPUTTYPE m_eOutputType;
    int m_iSampleRate;
    FMOD_SOUND_FORMAT m_eOutputFormat;
    int m_iOutputChannels;
    int m_iMaxInputChannels;
    FMOD_DSP_RESAMPLER m_eResampler;
    int m_iDriverIndex;
    unsigned int m_uiDSPBufferLength;
    int m_iDSPBufferCount;
    int m_iMinHardwareVoices2D;
    int m_iMaxHardwareVoices2D;
    int m_iMinHardwareVoices3D;
    int m_iMaxHardwareVoices3D;
    std::string m_strPluginPath;
    std::vector<CSoundPluginInfo> m_vPlugins;
    int m_iMaxVirtualChannels;
    FMOD_INITFLAGS m_uiInitFlags;
    void* m_pExtraDriverData;
    FMOD_SPEAKERMODE m_eSpeakerMode;
    float m_fDopplerScale;
    float m_fDistanceFactor;
    float m_fRolloffScale;
    std::vector<CSoundListenerInfo> m_vListeners;
    int m_iStreamBufferSizeMs;
};
