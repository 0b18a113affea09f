/*
 * Owns the library's system object and takes it through creation, start, stop and release, either
 * step by step or in one go with Init. Most calls first pass RequireCreated or RequireStarted and
 * then hand their result to CheckResult, which keeps its text for GetLastError. Settings such as
 * output, driver and speaker mode need only a created object; 3D settings, sounds, plays and
 * groups need a started one. The file callbacks at the top let the library read named sounds from
 * the game's file system, each file loaded whole into memory.
 */
#include "Sdk/Sound/SoundSystem.h"

#include "Sdk/Common/Log.h"
#include "Sdk/File/Path.h"
#include "Sdk/Sound/DataFile.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
// Settings that are passed in one library call are applied together or not at all. With {44100, 2,
// 2, -1, 1} the fourth value is unset, so the result is false and the whole group keeps the
// library's defaults.
bool AllSet(std::initializer_list<int> values)
{
    for (int iValue : values)
    {
        if (iValue == -1)
            return false;
    }
    return true;
}
// File callbacks over the kit's file system; a handle is the file's bytes.
FMOD_RESULT OpenDataFile(const char* pcName, int, unsigned int* puiSize, void** ppHandle, void** ppUserData)
{
    // Expects the pointer that ApplyFileSystem registers along with the callbacks.
    auto* pFileSystem = static_cast<Sdk::CFileSystem*>(*ppUserData);
    // The unique_ptr frees the buffer on the failure path. After a successful load, release()
    // hands it to the library as the file handle, and CloseDataFile deletes it.
    auto pBytes = std::make_unique<std::vector<std::uint8_t>>();
    // A missing file and one above the limit both end as "not found". The limit of 256 * 1024 *
    // 1024 = 268435456 bytes also keeps the size within an unsigned int.
    if (!Sdk::LoadDataFile(*pFileSystem, Sdk::CPath(pcName), CSoundSystem::MAX_SOUND_FILE_BYTES, *pBytes))
        return FMOD_ERR_FILE_NOTFOUND;
    *puiSize = static_cast<unsigned int>(pBytes->size());
    *ppHandle = pBytes.release();
    return FMOD_OK;
}

FMOD_RESULT CloseDataFile(void* pHandle, void*)
{
    // Has to name the same type that OpenDataFile allocated, since the handle arrives as void*.
    delete static_cast<std::vector<std::uint8_t>*>(pHandle);
    return FMOD_OK;
}

FMOD_RESULT ReadDataFile(void* pHandle, void* pBuffer, unsigned int uiSize, unsigned int* puiRead, void*)
{
    const auto* pBytes = static_cast<const std::vector<std::uint8_t>*>(pHandle);
    *puiRead = std::min<unsigned int>(uiSize, static_cast<unsigned int>(pBytes->size()));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (*puiRead > 0)
        std::memcpy(pBuffer, pBytes->data(), *puiRead);
    return FMOD_OK;
}
} // namespace

CSoundSystem::CSoundSystem() = default;

CSoundSystem::~CSoundSystem() = default;

// Leaves m_pFileSystem and the last error alone, so a file system set once also serves a system
// object created after a Release. The listener count goes back to 1, the number a fresh library
// system has.
void CSoundSystem::ResetState()
{
    m_bStarted = false;
    m_iListenerCount = 1;
    m_pMasterGroup.reset();
}

// Works before or after creation: without a system object the pointer is just kept, and Initialize
// or Init applies it later. The file system is not owned and has to outlive its use by the
// library.
void CSoundSystem::SetFileSystem(Sdk::CFileSystem* pFileSystem)
{
    m_pFileSystem = pFileSystem;
    ApplyFileSystem();
}

void CSoundSystem::ApplyFileSystem()
{
    if (!m_pSystem)
        return;
    if (m_pFileSystem)
        m_pSystem->setFileSystem(&OpenDataFile, &CloseDataFile, &ReadDataFile, nullptr, m_pFileSystem);
    else
        m_pSystem->setFileSystem(nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Stands first in an && chain, so that a failed check also keeps m_pSystem from being dereferenced
// while null.
bool CSoundSystem::RequireCreated()
{
    if (m_pSystem)
        return true;
    m_strLastError = TEXT_NOT_INITIALIZED;
    return false;
}

// Testing the flag is enough to use m_pSystem: Start sets it only on an existing object, and
// Release drops the object only once the flag is false.
bool CSoundSystem::RequireStarted()
{
    if (m_bStarted)
        return true;
    m_strLastError = TEXT_NOT_STARTED;
    return false;
}

// Success overwrites the text as well, so the reason for a failure has to be read before the next
// checked call.
bool CSoundSystem::CheckResult(FMOD_RESULT eResult)
{
    if (eResult == FMOD_OK)
    {
        m_strLastError = TEXT_WORKING_FINE;
        return true;
    }
    m_strLastError = FMOD_ErrorString(eResult);
    return false;
}

// Only creates the object. Settings that must precede the start go between this call and Start;
// Init does all of it from one record.
bool CSoundSystem::Initialize()
{
    if (m_pSystem)
    {
        m_strLastError = TEXT_ALREADY_INITIALIZED;
        return false;
    }
    ResetState();
    if (!CheckResult(FMOD_System_Create(&m_pSystem)))
    {
        // Keeps the state at "not created" after a failure, so a later attempt is not refused as
        // already initialized.
        m_pSystem = nullptr;
        return false;
    }
    if (m_pFileSystem)
        ApplyFileSystem();
    return true;
}

bool CSoundSystem::Start(int iMaxChannels, FMOD_INITFLAGS uiFlags, void* pExtraDriverData)
{
    if (!RequireCreated())
        return false;
    if (m_bStarted)
    {
        m_strLastError = TEXT_ALREADY_STARTED;
        return false;
    }
    if (!CheckResult(m_pSystem->init(iMaxChannels, uiFlags, pExtraDriverData)))
        return false;
    // Set only after init succeeded. A failed start leaves the object created, so Start can be
    // tried again or Release can free it.
    m_bStarted = true;
    return true;
}

bool CSoundSystem::Stop()
{
    if (!m_bStarted)
    {
        m_strLastError = TEXT_ALREADY_STOPPED;
        return false;
    }
    Sdk::OutputDebugSeparator();
    // Closing ends the started state but keeps the object, so Start may follow again. If it fails,
    // m_bStarted stays true and Stop can be repeated.
    if (!CheckResult(m_pSystem->close()))
        return false;
    Sdk::OutputDebugSeparator();
    m_bStarted = false;
    return true;
}

// Undoes the bring-up in reverse: master group, then stop, then the object itself. An object that
// was created but not started skips the stop. On failure m_pSystem is kept, so Release can be
// called again.
bool CSoundSystem::Release()
{
    if (m_pMasterGroup)
    {
        // The wrapper goes while the system object exists, since its destructor looks the system
        // up through the group. Its user data is cleared first, so the library's group does not
        // keep a pointer to a deleted wrapper.
        m_pMasterGroup->SetUserData(nullptr);
        m_pMasterGroup.reset();
    }
    if (m_bStarted)
    {
        if (!Stop())
            return false;
        if (m_bStarted)
        {
            m_strLastError = TEXT_NOT_STOPPED;
            return false;
        }
    }
    if (!m_pSystem)
    {
        m_strLastError = TEXT_ALREADY_RELEASED;
        return false;
    }
    if (!CheckResult(m_pSystem->release()))
        return false;
    m_pSystem = nullptr;
    ResetState();
    // After a successful release the text is empty rather than TEXT_WORKING_FINE.
    m_strLastError.clear();
    return true;
}

bool CSoundSystem::Update()
{
    return RequireStarted() && CheckResult(m_pSystem->update());
}

// Create, apply the settings, start, then apply what needs a running system. Only a failed
// creation or start gives false. After a failed start the object still exists, so Release has to
// come before another Init.
bool CSoundSystem::Init(const CSoundSystemInit& settings)
{
    if (m_pSystem)
    {
        m_strLastError = TEXT_ALREADY_INITIALIZED;
        return false;
    }
    ResetState();
    Sdk::OutputDebugSeparator();
    if (!CheckResult(FMOD_System_Create(&m_pSystem)))
    {
        m_pSystem = nullptr;
        Sdk::OutputDebugSeparator();
        return false;
    }
    if (m_pFileSystem)
        ApplyFileSystem();

    // Failures of the optional settings only leave their text behind.
    if (settings.m_eOutputType != -1)
        SetOutput(settings.m_eOutputType);
    // The library accepts the software format, like the other settings up to Start, only before
    // its init call, so this block cannot move below Start.
    if (AllSet({settings.m_iSampleRate, settings.m_eOutputFormat, settings.m_iOutputChannels,
                settings.m_iMaxInputChannels, settings.m_eResampler}))
        SetSoftwareFormat(settings.m_iSampleRate, settings.m_eOutputFormat, settings.m_iOutputChannels,
                          settings.m_iMaxInputChannels, settings.m_eResampler);
    if (settings.m_iDriverIndex != -1)
        SetDriver(settings.m_iDriverIndex);
    // The unset length 0xFFFFFFFF becomes -1 when cast to int, which is what AllSet looks for.
    if (AllSet({static_cast<int>(settings.m_uiDSPBufferLength), settings.m_iDSPBufferCount}))
        SetDSPBufferSize(settings.m_uiDSPBufferLength, settings.m_iDSPBufferCount);
    if (AllSet({settings.m_iMinHardwareVoices2D, settings.m_iMaxHardwareVoices2D, settings.m_iMinHardwareVoices3D,
                settings.m_iMaxHardwareVoices3D}))
        SetHardwareChannels(settings.m_iMinHardwareVoices2D, settings.m_iMaxHardwareVoices2D,
                            settings.m_iMinHardwareVoices3D, settings.m_iMaxHardwareVoices3D);
    // Settings without a path hold ".", not "-1", so by default this call is made with the current
    // directory.
    if (settings.m_strPluginPath != "-1")
        SetPluginPath(settings.m_strPluginPath);
    if (settings.m_eSpeakerMode != -1)
        SetSpeakerMode(settings.m_eSpeakerMode);
    // Comes after the plugin path, which the library uses to find the plugins by name. One that
    // fails to load does not stop the others.
    for (const CSoundPluginInfo& plugin : settings.m_vPlugins)
        LoadPlugin(plugin);

    // -1 asks for the library's defaults here as everywhere else.
    const int iChannels =
        settings.m_iMaxVirtualChannels == -1 ? DEFAULT_VIRTUAL_CHANNELS : settings.m_iMaxVirtualChannels;
    // The unset value is 0xFFFFFFFF. Passed on as it is, it would switch on every flag bit.
    const FMOD_INITFLAGS uiFlags =
        settings.m_uiInitFlags == static_cast<FMOD_INITFLAGS>(-1) ? DEFAULT_INIT_FLAGS : settings.m_uiInitFlags;
    if (!Start(iChannels, uiFlags, settings.m_pExtraDriverData))
    {
        Sdk::OutputDebugSeparator();
        return false;
    }
    // Every wrapper finds this object through the pointer stored here. Without it CSound::IsValid
    // is false, which makes PlaySound return null, so it has to be set before the first sound is
    // created.
    CheckResult(m_pSystem->setUserData(this));
    // The exact comparison works because -1.0f is stored without rounding. All three values must
    // be set, as they travel in one call.
    if (settings.m_fDopplerScale != -1.0f && settings.m_fDistanceFactor != -1.0f && settings.m_fRolloffScale != -1.0f)
        Set3DSettings(settings.m_fDopplerScale, settings.m_fDistanceFactor, settings.m_fRolloffScale);
    CheckResult(m_pSystem->set3DNumListeners(static_cast<int>(settings.m_vListeners.size())));
    // The configured entries take the listener indexes 0 to n - 1.
    m_iListenerCount = 0;
    // AddListener takes the count as its index and then raises it. Two entries get indexes 0 and 1
    // and leave the count at 2; starting from ResetState's 1, they would get 1 and 2.
    for (const CSoundListenerInfo& listener : settings.m_vListeners)
        AddListener(listener);
    // Affects streams opened after this call, so it is done before Init returns and sounds can be
    // created.
    if (settings.m_iStreamBufferSizeMs != -1)
        CheckResult(m_pSystem->setStreamBufferSize(static_cast<unsigned int>(settings.m_iStreamBufferSizeMs),
                                                   FMOD_TIMEUNIT_MS));
    Sdk::OutputDebugSeparator();
    return true;
}

bool CSoundSystem::SetOutput(FMOD_OUTPUTTYPE eOutput)
{
    return RequireCreated() && CheckResult(m_pSystem->setOutput(eOutput));
}

int CSoundSystem::GetOutput()
{
    FMOD_OUTPUTTYPE eOutput = -1;
    // A failure gives -1, which is no output type; the reason is in the last error.
    if (!RequireCreated() || !CheckResult(m_pSystem->getOutput(&eOutput)))
        return -1;
    return eOutput;
}

bool CSoundSystem::SetSoftwareFormat(int iSampleRate, FMOD_SOUND_FORMAT eFormat, int iOutputChannels,
                                     int iMaxInputChannels, FMOD_DSP_RESAMPLER eResampler)
{
    return RequireCreated() && CheckResult(m_pSystem->setSoftwareFormat(iSampleRate, eFormat, iOutputChannels,
                                                                        iMaxInputChannels, eResampler));
}

int CSoundSystem::GetNumDrivers()
{
    int iCount = 0;
    // 0 stands for both "no drivers" and a failed query; the last error tells them apart.
    if (!RequireCreated() || !CheckResult(m_pSystem->getNumDrivers(&iCount)))
        return 0;
    return iCount;
}

std::string CSoundSystem::GetDriverName(int iIndex)
{
    // The buffer is zeroed and its size goes to the library as the limit. The returned string ends
    // at the first zero character, so unused space is not part of the name.
    std::vector<char> vcName(DRIVER_NAME_LENGTH, '\0');
    if (!RequireCreated() || !CheckResult(m_pSystem->getDriverName(iIndex, vcName.data(), DRIVER_NAME_LENGTH)))
        return std::string();
    return std::string(vcName.data());
}

bool CSoundSystem::SetDriver(int iIndex)
{
    return RequireCreated() && CheckResult(m_pSystem->setDriver(iIndex));
}

bool CSoundSystem::SetDSPBufferSize(unsigned int uiLength, int iCount)
{
    return RequireCreated() && CheckResult(m_pSystem->setDSPBufferSize(uiLength, iCount));
}

bool CSoundSystem::SetHardwareChannels(int iMin2D, int iMax2D, int iMin3D, int iMax3D)
{
    return RequireCreated() && CheckResult(m_pSystem->setHardwareChannels(iMin2D, iMax2D, iMin3D, iMax3D));
}

bool CSoundSystem::SetPluginPath(const std::string& strPath)
{
    return RequireCreated() && CheckResult(m_pSystem->setPluginPath(strPath.c_str()));
}

bool CSoundSystem::LoadPlugin(const CSoundPluginInfo& plugin)
{
    if (!RequireCreated())
        return false;
    // What the library writes back into the copies is dropped.
    FMOD_PLUGINTYPE eType = plugin.m_eType;
    int iIndex = plugin.m_iIndex;
    return CheckResult(m_pSystem->loadPlugin(plugin.m_strName.c_str(), &eType, &iIndex));
}

bool CSoundSystem::SetSpeakerMode(FMOD_SPEAKERMODE eMode)
{
    return RequireCreated() && CheckResult(m_pSystem->setSpeakerMode(eMode));
}

void* CSoundSystem::GetOutputHandle()
{
    void* pHandle = nullptr;
    if (!RequireCreated() || !CheckResult(m_pSystem->getOutputHandle(&pHandle)))
        return nullptr;
    return pHandle;
}

bool CSoundSystem::Set3DSettings(float fDopplerScale, float fDistanceFactor, float fRolloffScale)
{
    return RequireStarted() && CheckResult(m_pSystem->set3DSettings(fDopplerScale, fDistanceFactor, fRolloffScale));
}

bool CSoundSystem::Set3DListenerAttributes(int iIndex, const FMOD_VECTOR& vPosition, const FMOD_VECTOR& vVelocity,
                                           const FMOD_VECTOR& vForward, const FMOD_VECTOR& vUp)
{
    if (!RequireStarted())
        return false;
    // Keeps the count one above the highest index used: with a count of 1, index 2 makes it 3,
    // while index 0 leaves it at 1.
    if (iIndex >= m_iListenerCount)
        m_iListenerCount = iIndex + 1;
    return CheckResult(m_pSystem->set3DListenerAttributes(iIndex, &vPosition, &vVelocity, &vForward, &vUp));
}

// After Initialize and Start the count is 1, so the first added listener gets index 1 and index 0
// remains the library's initial listener.
bool CSoundSystem::AddListener(const CSoundListenerInfo& listener)
{
    const int iIndex = m_iListenerCount++;
    return Set3DListenerAttributes(iIndex, listener.m_vPosition, listener.m_vVelocity, listener.m_vAt, listener.m_vUp);
}

int CSoundSystem::GetRecordNumDrivers()
{
    int iCount = 0;
    // Unlike the playback drivers, recording drivers are queried only on a started system.
    if (!RequireStarted() || !CheckResult(m_pSystem->getRecordNumDrivers(&iCount)))
        return 0;
    return iCount;
}

std::string CSoundSystem::GetRecordDriverName(int iIndex)
{
    std::vector<char> vcName(RECORD_DRIVER_NAME_LENGTH, '\0');
    if (!RequireStarted() ||
        !CheckResult(m_pSystem->getRecordDriverName(iIndex, vcName.data(), RECORD_DRIVER_NAME_LENGTH)))
        return std::string();
    return std::string(vcName.data());
}

std::unique_ptr<CSound> CSoundSystem::CreateSound(const std::string& strName, FMOD_MODE uiMode, CSoundCreateInfo* pInfo)
{
    if (!RequireStarted())
        return nullptr;
    FMOD::Sound* pSound = nullptr;
    // Without creation parameters the library gets null and works out the format from the file.
    if (!CheckResult(m_pSystem->createSound(strName.c_str(), uiMode, pInfo ? pInfo->Get() : nullptr, &pSound)) ||
        !pSound)
        return nullptr;
    auto pWrapper = std::make_unique<CSound>(pSound);
    // Lets CSoundChannel::GetSound get from a playing channel back to this wrapper. Moving the
    // unique_ptr does not change the object's address, so the stored pointer stays valid until the
    // wrapper is destroyed.
    pWrapper->SetUserData(pWrapper.get());
    return pWrapper;
}

// CSound::Play ends up here. Starting with bPaused true lets the caller set volume, position or
// group before anything is heard, and then call SetPaused(false).
std::unique_ptr<CSoundChannel> CSoundSystem::PlaySound(CSound* pSound, bool bPaused, FMOD_CHANNELINDEX iChannel)
{
    if (!RequireStarted())
        return nullptr;
    if (!pSound || !pSound->IsValid())
        return nullptr;
    FMOD::Channel* pChannel = nullptr;
    if (!CheckResult(m_pSystem->playSound(iChannel, pSound->GetHandle(), bPaused, &pChannel)) || !pChannel)
        return nullptr;
    auto pWrapper = std::make_unique<CSoundChannel>(pChannel);
    // The channel checks this result through GetSound, so it depends on the user data that
    // CreateSound stored on the sound.
    pWrapper->SetUserData(pWrapper.get());
    return pWrapper;
}

std::unique_ptr<CSoundChannelGroup> CSoundSystem::CreateChannelGroup(const std::string& strName)
{
    if (!RequireStarted())
        return nullptr;
    FMOD::ChannelGroup* pGroup = nullptr;
    if (!CheckResult(m_pSystem->createChannelGroup(strName.c_str(), &pGroup)) || !pGroup)
        return nullptr;
    auto pWrapper = std::make_unique<CSoundChannelGroup>(pGroup);
    pWrapper->SetUserData(pWrapper.get());
    return pWrapper;
}

CSoundChannelGroup* CSoundSystem::GetMasterChannelGroup()
{
    if (!RequireStarted())
        return nullptr;
    // The wrapper is made on first request and then reused. The started check comes first, so a
    // stopped system answers null even if the wrapper exists. Callers must drop the pointer before
    // Release, which deletes it.
    if (m_pMasterGroup)
        return m_pMasterGroup.get();
    FMOD::ChannelGroup* pGroup = nullptr;
    if (!CheckResult(m_pSystem->getMasterChannelGroup(&pGroup)) || !pGroup)
        return nullptr;
    m_pMasterGroup = std::make_unique<CSoundChannelGroup>(pGroup);
    m_pMasterGroup->SetUserData(m_pMasterGroup.get());
    return m_pMasterGroup.get();
}
