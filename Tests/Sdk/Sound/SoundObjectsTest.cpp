#include "Sdk/File/System.h"
#include "Sdk/Sound/DataFile.h"
#include "Sdk/Sound/SoundSystem.h"

#include "Support/SoundFiles.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kRate = 48000;

// A started kit sound system on the memory output.
class SoundObjectsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FMOD::System::SetMemoryOutput(true);
        ASSERT_TRUE(m_system.Init(CSoundSystemInit()));
        ASSERT_TRUE(::Test::WriteConstant(m_dir / "c.wav", 0.5f, 0.1f));
    }
    void TearDown() override
    {
        m_system.Release();
        FMOD::System::SetMemoryOutput(false);
    }
    std::string PathOf(const std::string& strName) const { return (m_dir / strName).string(); }
    void Mix(float fSeconds)
    {
        std::vector<float> vfOut(2 * static_cast<std::size_t>(fSeconds * kRate));
        m_system.GetSystem()->mixOutput(vfOut.data(), unsigned(vfOut.size() / 2));
    }

    ::Test::CTempDir m_dir;
    CSoundSystem m_system;
};
} // namespace

TEST_F(SoundObjectsTest, WrappersPointBackAtThemselvesThroughTheLibrary)
{
    std::unique_ptr<CSound> pSound = m_system.CreateSound(PathOf("c.wav"), FMOD_DEFAULT, nullptr);
    ASSERT_NE(pSound, nullptr);
    EXPECT_TRUE(pSound->IsValid());
    EXPECT_EQ(pSound->GetSystem(), &m_system);
    unsigned int uiLength = 0;
    ASSERT_TRUE(pSound->GetLength(uiLength, FMOD_TIMEUNIT_MS));
    EXPECT_EQ(uiLength, 100u);

    std::unique_ptr<CSoundChannel> pChannel = pSound->Play(true, FMOD_CHANNEL_FREE);
    ASSERT_NE(pChannel, nullptr);
    EXPECT_EQ(pChannel->GetSound(), pSound.get());
    EXPECT_FLOAT_EQ(pChannel->GetFrequency(), float(kRate));
    EXPECT_FLOAT_EQ(pChannel->GetVolume(), 1.0f);
    EXPECT_TRUE(pChannel->SetVolume(0.5f));
    EXPECT_TRUE(pChannel->SetPaused(false));
}

TEST_F(SoundObjectsTest, EndedChannelAnswersZeroAndLeavesTheLastErrorAlone)
{
    std::unique_ptr<CSound> pSound = m_system.CreateSound(PathOf("c.wav"), FMOD_DEFAULT, nullptr);
    std::unique_ptr<CSoundChannel> pChannel = pSound->Play(false, FMOD_CHANNEL_FREE);
    ASSERT_NE(pChannel, nullptr);
    Mix(0.2f);
    m_system.CheckResult(FMOD_ERR_FORMAT);
    EXPECT_EQ(pChannel->GetSound(), nullptr);
    EXPECT_EQ(pChannel->GetVolume(), 0.0f);
    EXPECT_EQ(pChannel->GetMode(), 0u);
    EXPECT_FALSE(pChannel->SetVolume(1.0f));
    EXPECT_FALSE(pChannel->Stop());
    EXPECT_EQ(m_system.GetLastError(), FMOD_ErrorString(FMOD_ERR_FORMAT));
}

TEST_F(SoundObjectsTest, CreationRefusalsAndTheMasterGroup)
{
    const std::string strBefore = m_system.GetLastError();
    EXPECT_EQ(m_system.PlaySound(nullptr, false, FMOD_CHANNEL_FREE), nullptr);
    EXPECT_EQ(m_system.GetLastError(), strBefore);

    EXPECT_EQ(m_system.CreateSound(PathOf("missing.wav"), FMOD_DEFAULT, nullptr), nullptr);
    EXPECT_EQ(m_system.GetLastError(), "File not found. ");

    CSoundChannelGroup* pMaster = m_system.GetMasterChannelGroup();
    ASSERT_NE(pMaster, nullptr);
    EXPECT_EQ(m_system.GetMasterChannelGroup(), pMaster);
    std::unique_ptr<CSoundChannelGroup> pFx = m_system.CreateChannelGroup("FX");
    ASSERT_NE(pFx, nullptr);
    EXPECT_TRUE(pMaster->AddGroup(pFx.get()));
    EXPECT_TRUE(pFx->SetVolume(0.25f));
    EXPECT_FLOAT_EQ(pFx->GetVolume(), 0.25f);

    CSoundChannel noChannel;
    EXPECT_FALSE(noChannel.SetChannelGroup(pFx.get()));
    std::unique_ptr<CSound> pSound = m_system.CreateSound(PathOf("c.wav"), FMOD_DEFAULT, nullptr);
    std::unique_ptr<CSoundChannel> pChannel = pSound->Play(true, FMOD_CHANNEL_FREE);
    EXPECT_FALSE(pChannel->SetChannelGroup(nullptr));
    EXPECT_TRUE(pChannel->SetChannelGroup(pFx.get()));
    pChannel.reset();
    pSound.reset();
    pFx.reset();

    ASSERT_TRUE(m_system.Release());
    EXPECT_EQ(m_system.CreateSound(PathOf("c.wav"), FMOD_DEFAULT, nullptr), nullptr);
    EXPECT_EQ(m_system.GetLastError(), "Sound system has not been started");
    ASSERT_TRUE(m_system.Init(CSoundSystemInit()));
    EXPECT_NE(m_system.GetMasterChannelGroup(), nullptr);
}

TEST(SoundCreateInfo, BlockIsZeroedWithItsSize)
{
    CSoundCreateInfo info;
    const FMOD_CREATESOUNDEXINFO* pBlock = info.Get();
    EXPECT_EQ(pBlock->cbsize, int(sizeof(FMOD_CREATESOUNDEXINFO)));
    EXPECT_EQ(pBlock->length, 0u);
    EXPECT_EQ(pBlock->numchannels, 0);
    EXPECT_EQ(pBlock->pcmreadcallback, nullptr);
    info.SetLength(10);
    info.SetNumChannels(2);
    info.SetDefaultFrequency(22050);
    info.SetFormat(FMOD_SOUND_FORMAT_PCM16);
    EXPECT_EQ(pBlock->length, 10u);
    EXPECT_EQ(pBlock->numchannels, 2);
    EXPECT_EQ(pBlock->defaultfrequency, 22050);
    EXPECT_EQ(pBlock->format, FMOD_SOUND_FORMAT_PCM16);
}

TEST_F(SoundObjectsTest, SoundFilesComeThroughTheFileSystem)
{
    Sdk::CFileSystem files;
    ASSERT_TRUE(files.Init());
    files.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
    files.GetConfig()->SetDataDirectory("Data");
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "Data/Sounds/in.wav", 0.5f, 0.1f));
    m_system.SetFileSystem(&files);
    const std::string strPath = files.GetFullPath(Sdk::CPath("Sounds/in.wav")).ToString();
    EXPECT_NE(m_system.CreateSound(strPath, FMOD_DEFAULT, nullptr), nullptr) << m_system.GetLastError();
    EXPECT_NE(m_system.CreateSound(strPath, FMOD_CREATESTREAM, nullptr), nullptr) << m_system.GetLastError();
    m_system.SetFileSystem(nullptr);
}

TEST(DataFileName, OnlyNamesInsideTheDataFoldersAreSafe)
{
    struct CCase
    {
        const char* m_pcName;
        bool m_bSafe;
    };
    const CCase aCases[] = {
        {"Sounds/Hit.wav", true},
        {"Sounds\\Music\\Menu.ogg", true},
        {"a..b.wav", true},
        {"", false},
        {"/etc/passwd", false},
        {"\\\\server\\share\\x.wav", false},
        {"C:/x.wav", false},
        {"../x.wav", false},
        {"Sounds/../../x.wav", false},
        {"Sounds\\..\\x.wav", false},
        {"http://host/x.wav", false},
        {"Sounds/..", false},
        {"Sounds/a\nb.wav", false},
    };
    for (const CCase& c : aCases)
        EXPECT_EQ(Sdk::IsSafeDataName(c.m_pcName), c.m_bSafe) << c.m_pcName;
}
