#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundSystem.h"

#include "Support/OutputCapture.h"

#include "Support/SoundCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

void SetText(Sdk::CDataTree& root, const std::string& strPath, const std::string& strValue)
{
    root.GetOrCreateChild(strPath)->m_Value.SetFromString(strValue);
}

// Every setting given, two listeners and one plug-in.
void FillSettings(Sdk::CDataTree& root)
{
    SetText(root, "Output/Type", "(NOSOUND)");
    SetText(root, "SoftwareFormat/SoundcardOutputFormatSampleRate", "48000");
    SetText(root, "SoftwareFormat/SoundcardOutputFormat", "(PCM16)");
    SetText(root, "SoftwareFormat/SoundcardNbOutputChannels", "2");
    SetText(root, "SoftwareFormat/SoundcardNbMaxInputChannels", "2");
    SetText(root, "SoftwareFormat/DSPResampler", "LINEAR");
    SetText(root, "Driver/Index", "0");
    SetText(root, "DSPBufferSize/Length", "1024");
    SetText(root, "DSPBufferSize/Count", "4");
    SetText(root, "MinMaxHWChannels/NbMinHardwareVoices2D", "0");
    SetText(root, "MinMaxHWChannels/NbMaxHardwareVoices2D", "8");
    SetText(root, "MinMaxHWChannels/NbMinHardwareVoices3D", "0");
    SetText(root, "MinMaxHWChannels/NbMaxHardwareVoices3D", "8");
    SetText(root, "Plugins/Path", "plugins");
    SetText(*root.GetOrCreateChild("Plugins/List")->GetOrCreateChild("Plugin"), "name", "codec.so");
    SetText(root, "System/NbMaxVirtualChannels", "64");
    SetText(root, "System/Init", "(NORMAL)");
    SetText(root, "Speaker/Mode", "(STEREO)");
    SetText(root, "Settings3D/DopplerScale", "1");
    SetText(root, "Settings3D/DistanceFactor", "1");
    SetText(root, "Settings3D/RolloffScale", "1");
    Sdk::CDataTree* pListeners = root.GetOrCreateChild("Listeners");
    pListeners->AddChild(std::make_unique<Sdk::CDataTree>("A"));
    pListeners->AddChild(std::make_unique<Sdk::CDataTree>("B"));
    SetText(root, "StreamFileBufferSize/Ms", "200");
}

class BringUpTest : public ::Test::CRecordedSoundCalls
{
};

} // namespace

TEST_F(BringUpTest, InitCallsTheLibraryInItsFixedOrder)
{
    Sdk::CDataTree root("System");
    FillSettings(root);
    CSoundSystemInit settings;
    settings.Load(&root);
    CSoundSystem system;
    ASSERT_TRUE(system.Init(settings)) << system.GetLastError();
    const CCalls expected = {"System_Create",
                             "setOutput",
                             "setSoftwareFormat",
                             "setDriver",
                             "setDSPBufferSize",
                             "setHardwareChannels",
                             "setPluginPath",
                             "setSpeakerMode",
                             "loadPlugin",
                             "init",
                             "setUserData",
                             "set3DSettings",
                             "set3DNumListeners",
                             "set3DListenerAttributes",
                             "set3DListenerAttributes",
                             "setStreamBufferSize"};
    EXPECT_EQ(FMOD::System::TakeRecordedCalls(), expected);
    EXPECT_EQ(system.GetListenerCount(), 2);
    EXPECT_TRUE(system.Release());
}

TEST_F(BringUpTest, DefaultSettingsStartWithTheDocumentedDefaults)
{
    // All -1 (the plug-in path is "."): no other optional step runs, and the start asks for the defaults
    // instead of -1 channels with every flag bit, which the library refuses.
    CSoundSystem system;
    ASSERT_TRUE(system.Init(CSoundSystemInit())) << system.GetLastError();
    const CCalls expected = {"System_Create", "setPluginPath",     "init",
                             "setUserData",   "set3DNumListeners", "set3DListenerAttributes"};
    EXPECT_EQ(FMOD::System::TakeRecordedCalls(), expected);
    EXPECT_TRUE(system.Release());

    FMOD::System* pRaw = nullptr;
    ASSERT_EQ(FMOD_System_Create(&pRaw), FMOD_OK);
    EXPECT_EQ(pRaw->init(-1, 0xFFFFFFFFu, nullptr), FMOD_ERR_INVALID_PARAM);
    pRaw->release();
}

TEST_F(BringUpTest, OnlyCreateAndInitFailuresFailTheBringUp)
{
    Sdk::CDataTree root("System");
    FillSettings(root);
    CSoundSystemInit settings;
    settings.Load(&root);
    struct CCase
    {
        const char* m_pcCall;
        bool m_bStarts;
    };
    const CCase aCases[] = {
        {"System_Create", false},
        {"setOutput", true},
        {"setSoftwareFormat", true},
        {"setDriver", true},
        {"setDSPBufferSize", true},
        {"setHardwareChannels", true},
        {"setPluginPath", true},
        {"setSpeakerMode", true},
        {"init", false},
        {"setUserData", true},
        {"set3DSettings", true},
        {"set3DNumListeners", true},
        {"set3DListenerAttributes", true},
        {"setStreamBufferSize", true},
    };
    for (const CCase& c : aCases)
    {
        FMOD::System::SetFault(c.m_pcCall, FMOD_ERR_MEMORY);
        CSoundSystem system;
        EXPECT_EQ(system.Init(settings), c.m_bStarts) << c.m_pcCall;
        EXPECT_EQ(system.IsStarted(), c.m_bStarts) << c.m_pcCall;
        if (!c.m_bStarts)
        {
            EXPECT_EQ(system.GetLastError(), FMOD_ErrorString(FMOD_ERR_MEMORY)) << c.m_pcCall;
        }
        FMOD::System::ClearFaults();
        // A failed start leaves the system created: Release clears it.
        EXPECT_EQ(system.Release(), c.m_pcCall != std::string("System_Create")) << c.m_pcCall;
    }
}

TEST(SoundSystemInitNames, UnknownNamesAreRefusedWithAWarning)
{
    ::Test::COutputCapture output;
    Sdk::CDataTree root("System");
    SetText(root, "System/Init", "(NORMAL,NO_SUCH_FLAG)");
    SetText(root, "SoftwareFormat/DSPResampler", "BEST");
    CSoundSystemInit settings;
    settings.Load(&root);
    EXPECT_EQ(settings.m_uiInitFlags, 0xFFFFFFFFu); // the default stays, and the start uses NORMAL
    EXPECT_EQ(settings.m_eResampler, -1);
    EXPECT_TRUE(output.Contains("NO_SUCH_FLAG"));
    EXPECT_TRUE(output.Contains("BEST"));
    for (const ::Test::COutputCapture::CMessage& message : output.Messages())
    {
        EXPECT_EQ(message.iLevel, Sdk::OUTPUT_WARNING);
    }
}
