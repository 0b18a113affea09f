#pragma once

#include "Platform/FmodEx/FmodEx.h"

#include <memory>

class CSoundSystem;
class CSoundChannel;

// Extended creation parameters for CSoundSystem::CreateSound: one zeroed
// block whose size field is set; the setters write single fields.
class CSoundCreateInfo
{
public:
    CSoundCreateInfo();
    ~CSoundCreateInfo();
    CSoundCreateInfo(const CSoundCreateInfo&) = delete;
    CSoundCreateInfo& operator=(const CSoundCreateInfo&) = delete;

    void SetLength(unsigned int uiLength) { m_pInfo->length = uiLength; }
    void SetNumChannels(int iChannels) { m_pInfo->numchannels = iChannels; }
    void SetDefaultFrequency(int iFrequency) { m_pInfo->defaultfrequency = iFrequency; }
    void SetFormat(FMOD_SOUND_FORMAT eFormat) { m_pInfo->format = eFormat; }
    // Not among the kit's setters: the fields a user sound needs.
    void SetPcmReadCallback(FMOD_SOUND_PCMREADCALLBACK pfnRead) { m_pInfo->pcmreadcallback = pfnRead; }

    FMOD_CREATESOUNDEXINFO* Get() const { return m_pInfo.get(); }

private:
    std::unique_ptr<FMOD_CREATESOUNDEXINFO> m_pInfo;
};

// A loaded sound. It finds its sound system through the library (the system
// object's user data) and reports every result there. It must be destroyed
// before its sound system is released.
class CSound
{
public:
    explicit CSound(FMOD::Sound* pSound) : m_pSound(pSound) {}
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;
    virtual ~CSound();

    bool IsValid() const;
    CSoundSystem* GetSystem() const;
    bool CheckResult(FMOD_RESULT eResult) const;
    bool GetLength(unsigned int& uiLength, FMOD_TIMEUNIT uiUnit);
    void SetUserData(void* pUserData);
    std::unique_ptr<CSoundChannel> Play(bool bPaused, FMOD_CHANNELINDEX iChannel);

    FMOD::Sound* GetHandle() const { return m_pSound; }

private:
    FMOD::Sound* m_pSound;
};

class CSoundChannelGroup;

// One play of a sound. Once the play has ended, every operation answers
// false (0 or 0.0 for queries) and reports nothing.
class CSoundChannel
{
public:
    CSoundChannel() = default;
    explicit CSoundChannel(FMOD::Channel* pChannel) : m_pChannel(pChannel) {}
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;
    virtual ~CSoundChannel();

    bool Stop();
    bool SetPaused(bool bPaused);
    bool SetVolume(float fVolume);
    float GetVolume();
    bool SetFrequency(float fFrequency);
    float GetFrequency();
    bool SetPriority(int iPriority);
    bool Set3DAttributes(const FMOD_VECTOR& vPosition, const FMOD_VECTOR& vVelocity);
    bool Set3DMinMaxDistance(float fMinimum, float fMaximum);
    FMOD_MODE GetMode();
    bool SetUserData(void* pUserData);
    bool SetChannelGroup(CSoundChannelGroup* pGroup);
    CSound* GetSound() const;
    bool CheckResult(FMOD_RESULT eResult) const;

    FMOD::Channel* GetHandle() const { return m_pChannel; }

private:
    FMOD::Channel* m_pChannel = nullptr;
};

// A mixing group. The sound system makes one only for a library group it got.
class CSoundChannelGroup
{
public:
    explicit CSoundChannelGroup(FMOD::ChannelGroup* pGroup) : m_pGroup(pGroup) {}
    CSoundChannelGroup(const CSoundChannelGroup&) = delete;
    CSoundChannelGroup& operator=(const CSoundChannelGroup&) = delete;
    virtual ~CSoundChannelGroup();

    CSoundSystem* GetSystem() const;
    bool SetUserData(void* pUserData);
    bool SetVolume(float fVolume);
    float GetVolume();
    bool AddGroup(CSoundChannelGroup* pChild);

    FMOD::ChannelGroup* GetHandle() const { return m_pGroup; }

private:
    FMOD::ChannelGroup* m_pGroup;
};
