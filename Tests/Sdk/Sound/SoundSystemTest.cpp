#include "Sdk/Sound/SoundSystem.h"

#include "Sdk/Data/DataTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
void SetText(Sdk::CDataTree& root, const std::string& strPath, const std::string& strValue)
{
    root.GetOrCreateChild(strPath)->m_Value.SetFromString(strValue);
}
} // namespace

TEST(SoundSystem, LifecycleRefusalsLeaveTheirMessages)
{
    CSoundSystem system;
    EXPECT_EQ(system.GetLastError(), "Sound system is working fine");
    EXPECT_EQ(system.GetOutput(), -1);
    EXPECT_EQ(system.GetLastError(), "Sound system has not been initialized");
    EXPECT_EQ(system.GetNumDrivers(), 0);
    EXPECT_EQ(system.GetDriverName(0), "");
    EXPECT_FALSE(system.Start(32, 0, nullptr));
    EXPECT_EQ(system.GetLastError(), "Sound system has not been initialized");
    EXPECT_FALSE(system.Release());
    EXPECT_EQ(system.GetLastError(), "Sound system is already released");

    ASSERT_TRUE(system.Initialize());
    EXPECT_FALSE(system.Initialize());
    EXPECT_EQ(system.GetLastError(), "Sound system is already initialized");
    EXPECT_FALSE(system.Update());
    EXPECT_EQ(system.GetLastError(), "Sound system has not been started");
    EXPECT_FALSE(system.Stop());
    EXPECT_EQ(system.GetLastError(), "Sound system is already stopped");
    EXPECT_EQ(system.GetRecordNumDrivers(), 0);

    ASSERT_TRUE(system.Start(32, 0, nullptr));
    EXPECT_FALSE(system.Start(32, 0, nullptr));
    EXPECT_EQ(system.GetLastError(), "Sound system is already started");
    EXPECT_TRUE(system.Update());
    EXPECT_EQ(system.GetLastError(), "Sound system is working fine");

    // Release stops a started system first; the last error is then empty.
    EXPECT_TRUE(system.Release());
    EXPECT_FALSE(system.IsStarted());
    EXPECT_EQ(system.GetLastError(), "");
    EXPECT_FALSE(system.Release());
}

TEST(SoundSystem, CheckResultNamesUnknownCodes)
{
    CSoundSystem system;
    EXPECT_FALSE(system.CheckResult(1000));
    EXPECT_EQ(system.GetLastError(), "Unknown error.");
    EXPECT_TRUE(system.CheckResult(FMOD_OK));
    EXPECT_EQ(system.GetLastError(), "Sound system is working fine");
    EXPECT_FALSE(system.CheckResult(FMOD_ERR_INVALID_PARAM));
    EXPECT_EQ(system.GetLastError().back(), ' ');
}

TEST(SoundSystem, ListenerIndexRaisesTheCountEvenWhenRefused)
{
    CSoundSystem system;
    ASSERT_TRUE(system.Initialize());
    ASSERT_TRUE(system.Start(32, 0, nullptr));
    const FMOD_VECTOR v{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(system.GetListenerCount(), 1);
    EXPECT_FALSE(system.Set3DListenerAttributes(3, v, v, v, v));
    EXPECT_EQ(system.GetListenerCount(), 4);
    EXPECT_TRUE(system.Release());
    EXPECT_EQ(system.GetListenerCount(), 1);
}

TEST(SoundSystem, InitFromDefaultsStartsAndSettingFailuresDoNotFailIt)
{
    CSoundSystem system;
    CSoundSystemInit settings;
    settings.m_vPlugins.push_back(CSoundPluginInfo{"missing", 0, 0}); // cannot load: only its text stays
    ASSERT_TRUE(system.Init(settings));
    EXPECT_TRUE(system.IsStarted());
    EXPECT_EQ(system.GetListenerCount(), 1);
    EXPECT_FALSE(system.Init(settings));
    EXPECT_EQ(system.GetLastError(), "Sound system is already initialized");
    EXPECT_TRUE(system.Release());
}

TEST(SoundSystem, NoSoundOutputStillStarts)
{
    CSoundSystem system;
    CSoundSystemInit settings;
    settings.m_eOutputType = FMOD_OUTPUTTYPE_NOSOUND;
    ASSERT_TRUE(system.Init(settings));
    ASSERT_NE(system.GetSystem(), nullptr);
    EXPECT_FALSE(system.GetSystem()->HasRealOutput());
    EXPECT_EQ(system.GetOutput(), FMOD_OUTPUTTYPE_NOSOUND);
    EXPECT_TRUE(system.Release());
}

TEST(SoundSystem, WithoutAnyAudioDriverTheSystemStartsSilent)
{
    // SDL's audio state is process-wide: try it in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            CSoundSystem system;
            const bool bStarted = system.Init(CSoundSystemInit());
            const bool bSilent = system.GetSystem() && !system.GetSystem()->HasRealOutput();
            const int iDrivers = system.GetNumDrivers();
            system.Release();
            std::exit(bStarted && bSilent && iDrivers == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SoundSystemInit, AbsentKeysGiveTheDefaults)
{
    Sdk::CDataTree empty("System");
    CSoundSystemInit settings;
    settings.Load(&empty);
    EXPECT_EQ(settings.m_eOutputType, -1);
    EXPECT_EQ(settings.m_iSampleRate, -1);
    EXPECT_EQ(settings.m_uiDSPBufferLength, 0xFFFFFFFFu);
    EXPECT_EQ(settings.m_uiInitFlags, 0xFFFFFFFFu);
    EXPECT_EQ(settings.m_fDopplerScale, -1.0f);
    EXPECT_EQ(settings.m_strPluginPath, ".");
    EXPECT_TRUE(settings.m_vPlugins.empty());
    ASSERT_EQ(settings.m_vListeners.size(), 1u);
    EXPECT_EQ(settings.m_vListeners[0].m_vAt.y, 1.0f);
    EXPECT_EQ(settings.m_vListeners[0].m_vUp.z, 1.0f);
}

TEST(SoundSystemInit, NameListsAreOredAndCaseSensitive)
{
    struct CCase
    {
        const char* m_pcPath;
        const char* m_pcValue;
        int m_iExpected;
    };
    const CCase aCases[] = {
        {"System/Init", "(STREAM_FROM_UPDATE,RIGHT_HANDED_3D)", 3},
        {"System/Init", "(stream_from_update,RIGHT_HANDED_3D)", -1},
        {"Output/Type", "()", 0},
        {"Output/Type", "(DSOUND)", 6},
        {"Speaker/Mode", "(POINT_5_1)", 5},
        {"SoftwareFormat/SoundcardOutputFormat", "(PCM16)", 2},
    };
    for (const CCase& c : aCases)
    {
        Sdk::CDataTree root("System");
        SetText(root, c.m_pcPath, c.m_pcValue);
        CSoundSystemInit settings;
        settings.Load(&root);
        int iValue = 0;
        const std::string strPath = c.m_pcPath;
        if (strPath == "System/Init")
            iValue = static_cast<int>(settings.m_uiInitFlags);
        else if (strPath == "Output/Type")
            iValue = settings.m_eOutputType;
        else if (strPath == "Speaker/Mode")
            iValue = settings.m_eSpeakerMode;
        else
            iValue = settings.m_eOutputFormat;
        EXPECT_EQ(iValue, c.m_iExpected) << c.m_pcPath << " = " << c.m_pcValue;
    }
    EXPECT_EQ(CSoundSystemInit::ResamplerFromName("SPLINE"), 3);
    EXPECT_EQ(CSoundSystemInit::PluginTypeFromName("codec"), -1);
}

TEST(SoundSystemInit, PluginsListenersAndNullNode)
{
    Sdk::CDataTree root("System");
    Sdk::CDataTree* pList = root.GetOrCreateChild("Plugins/List");
    Sdk::CDataTree* pPlugin = pList->GetOrCreateChild("Plugin");
    SetText(*pPlugin, "name", "reverb.so");
    Sdk::CDataTree* pListeners = root.GetOrCreateChild("Listeners");
    Sdk::CDataTree* pListener = pListeners->GetOrCreateChild("Listener");
    SetText(*pListener, "Position", "(1,2,3)");
    SetText(root, "Settings3D/DistanceFactor", "2.5");

    CSoundSystemInit settings;
    settings.Load(&root);
    ASSERT_EQ(settings.m_vPlugins.size(), 1u);
    EXPECT_EQ(settings.m_vPlugins[0].m_strName, "reverb.so");
    EXPECT_EQ(settings.m_vPlugins[0].m_eType, -1);
    EXPECT_EQ(settings.m_vPlugins[0].m_iIndex, 0);
    ASSERT_EQ(settings.m_vListeners.size(), 1u);
    EXPECT_EQ(settings.m_vListeners[0].m_vPosition.z, 3.0f);
    EXPECT_EQ(settings.m_fDistanceFactor, 2.5f);

    settings.Load(nullptr); // defaults; the plug-ins stay
    EXPECT_EQ(settings.m_fDistanceFactor, -1.0f);
    EXPECT_EQ(settings.m_vPlugins.size(), 1u);

    Sdk::CDataTree noListeners("System");
    noListeners.GetOrCreateChild("Listeners");
    settings.Load(&noListeners);
    EXPECT_TRUE(settings.m_vListeners.empty());
}
