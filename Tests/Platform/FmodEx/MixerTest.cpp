/*
 * Plays short files and callback-fed sounds through the sound system and compares what comes out,
 * as interleaved stereo floats, with values worked out by hand. Nothing here pulls output on its
 * own thread: playback moves only when a test calls mixOutput, directly or through the fixture's
 * Mix helpers, so positions and endings can be checked to the frame. A usual test writes a file
 * into m_dir, loads it, plays it, sets the channel up and then pulls. Tests that need fewer voices
 * release the fixture's system and put another in m_pSystem, which TearDown then releases.
 */
#include "Platform/FmodEx/FmodEx.h"

#include "Platform/FmodEx/MixerFixture.h"
#include "Support/SoundFiles.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SKARVEL_TEST_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check for __has_feature sits in its own nested #if because a compiler that lacks it could
// not parse the call inside the #elif.
#define SKARVEL_TEST_ASAN_HEAP 1
#endif
#endif

#if defined(SKARVEL_TEST_ASAN_HEAP)
// The sanitizer's runtime has it (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
using ::Test::kRate;
using ::Test::MixerTest;

FMOD_VECTOR V(float x, float y, float z)
{
    return FMOD_VECTOR{x, y, z};
}

// Bytes the program holds from the heap (the sanitizer's allocator when it
// has replaced the C library's).
std::size_t HeapInUse()
{
#if defined(SKARVEL_TEST_ASAN_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts bytes in allocated blocks, not the size of the heap, so memory malloc keeps
    // for reuse does not look like growth.
    return mallinfo2().uordblks;
#endif
}
} // namespace

// A plain TEST, not the fixture: these checks need a system that is created but not yet
// initialised.
TEST(FmodExSystem, InvalidInitArgumentsFail)
{
    // The setting is static, shared by the whole process, so it is made before the system is
    // created and undone at the end for the tests that follow.
    FMOD::System::SetMemoryOutput(true);
    FMOD::System* pSystem = nullptr;
    ASSERT_EQ(FMOD_System_Create(&pSystem), FMOD_OK);
    EXPECT_EQ(pSystem->init(-1, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->init(0, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->init(32, 0xFFFFFFFFu, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->setSoftwareFormat(1, 0, 2, 2, 0), FMOD_ERR_INVALID_PARAM);
    FMOD::Sound* pSound = nullptr;
    // No x.wav exists, yet the answer is "uninitialized" and not "file not found": the state of
    // the system is checked before the file.
    EXPECT_EQ(pSystem->createSound("x.wav", FMOD_DEFAULT, nullptr, &pSound), FMOD_ERR_UNINITIALIZED);
    // The refused calls above must leave the system fit to start; only after this success does
    // another init count as a second one.
    EXPECT_EQ(pSystem->init(32, FMOD_INIT_STREAM_FROM_UPDATE | FMOD_INIT_3D_RIGHTHANDED, nullptr), FMOD_OK);
    EXPECT_EQ(pSystem->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);
    pSystem->release();
    FMOD::System::SetMemoryOutput(false);
}

TEST_F(MixerTest, ToneAtHalfVolumeComesOutAtHalfAmplitude)
{
    ASSERT_TRUE(::Test::WriteTone(m_dir / "tone.wav", 440.0f, 1.0f));
    FMOD::Channel* pChannel = Play(Load("tone.wav"));
    // Set before anything is pulled, so the first mixed frame already has it; a glide down from
    // full volume would lift the peak above the 0.51 allowed.
    ASSERT_EQ(pChannel->setVolume(0.5f), FMOD_OK);
    const std::vector<float> vfOut = Mix(0.5f);
    EXPECT_NEAR(::Test::Peak(vfOut, 0), 0.5f, 0.01f);
    EXPECT_NEAR(::Test::Peak(vfOut, 1), 0.5f, 0.01f);
    EXPECT_NEAR(::Test::Frequency(vfOut, kRate), 440.0f, 5.0f);
}

TEST_F(MixerTest, NewChannelsHaveTheSoundsFrequencyAndFullVolume)
{
    ASSERT_TRUE(::Test::WriteTone(m_dir / "low.wav", 220.0f, 1.0f, 22050));
    // Started paused so that the settings are read before any frame is mixed.
    FMOD::Channel* pChannel = Play(Load("low.wav"), true);
    float fFrequency = 0.0f;
    float fVolume = 0.0f;
    ASSERT_EQ(pChannel->getFrequency(&fFrequency), FMOD_OK);
    ASSERT_EQ(pChannel->getVolume(&fVolume), FMOD_OK);
    EXPECT_EQ(fFrequency, 22050.0f);
    EXPECT_EQ(fVolume, 1.0f);
    // Resampled to the output rate, the pitch stays; doubling the frequency doubles it.
    pChannel->setPaused(false);
    EXPECT_NEAR(::Test::Frequency(Mix(0.25f), kRate), 220.0f, 5.0f);
    // The file lasts through both pulls: a quarter second at 22050 uses about 5512 of its 22050
    // frames, and a quarter second at 44100 another 11025.
    pChannel->setFrequency(44100.0f);
    EXPECT_NEAR(::Test::Frequency(Mix(0.25f), kRate), 440.0f, 8.0f);
}

TEST_F(MixerTest, TwoChannelsAdd)
{
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "a.wav", 0.25f, 0.5f));
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "b.wav", 0.125f, 0.5f));
    Play(Load("a.wav"));
    Play(Load("b.wav"));
    const std::vector<float> vfOut = Mix(0.1f);
    // Index 200 is the left sample of frame 100 and 201 the right one; 0.25 + 0.125 = 0.375 on
    // both sides.
    EXPECT_FLOAT_EQ(vfOut[200], 0.375f);
    EXPECT_FLOAT_EQ(vfOut[201], 0.375f);
}

TEST_F(MixerTest, PausedChannelIsSilentAndResumesWhereItWas)
{
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "c.wav", 0.5f, 1.0f));
    FMOD::Channel* pChannel = Play(Load("c.wav"));
    Mix(0.25f);
    unsigned int uiBefore = 0;
    ASSERT_EQ(pChannel->getPosition(&uiBefore, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(uiBefore, 250u);
    // A pause fades out over 5 ms, then holds the channel where it is.
    pChannel->setPaused(true);
    // The peak is taken from frame 240 (48000 / 200) on, which skips the 5 ms fade.
    EXPECT_EQ(::Test::Peak(Mix(0.25f), 0, kRate / 200), 0.0f);
    unsigned int uiPaused = 0;
    pChannel->getPosition(&uiPaused, FMOD_TIMEUNIT_MS);
    EXPECT_GE(uiPaused, uiBefore);
    // The channel still advances while it fades, so its position may move by up to those 5 ms.
    EXPECT_LE(uiPaused, uiBefore + 5);
    Mix(0.25f);
    unsigned int uiStill = 0;
    pChannel->getPosition(&uiStill, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(uiStill, uiPaused);
    pChannel->setPaused(false);
    EXPECT_FLOAT_EQ(::Test::Peak(Mix(0.25f), 0), 0.5f);
    // Half a second of it is left (less the fade): it sounds that long, then ends.
    const std::vector<float> vfRest = Mix(0.75f);
    EXPECT_FLOAT_EQ(::Test::Peak(vfRest, 0, 0, kRate / 2 - kRate / 200 - 1), 0.5f);
    // The file has 48000 frames: 12000 went before the pause, up to 240 in the fade and 12000
    // after it. At most 24000 are left, so from frame 24001 on there must be silence however many
    // the fade used.
    EXPECT_EQ(::Test::Peak(vfRest, 0, kRate / 2 + 1), 0.0f);
}

TEST_F(MixerTest, EndedChannelHasNoCurrentSoundAndRefusesEveryCall)
{
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "short.wav", 0.5f, 0.1f));
    FMOD::Sound* pSound = Load("short.wav");
    FMOD::Channel* pChannel = Play(pSound);
    FMOD::Sound* pCurrent = nullptr;
    ASSERT_EQ(pChannel->getCurrentSound(&pCurrent), FMOD_OK);
    EXPECT_EQ(pCurrent, pSound);
    Mix(0.2f);
    EXPECT_EQ(pChannel->getCurrentSound(&pCurrent), FMOD_ERR_INVALID_HANDLE);
    // The failed call also clears the pointer, which held pSound until now, so a caller that
    // ignores the result does not keep an ended sound.
    EXPECT_EQ(pCurrent, nullptr);
    float fVolume = 1.0f;
    EXPECT_EQ(pChannel->getVolume(&fVolume), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(pChannel->setPaused(false), FMOD_ERR_INVALID_HANDLE);
    // Starts as true so that the false below must have been written by the failing call.
    bool bPlaying = true;
    EXPECT_EQ(pChannel->isPlaying(&bPlaying), FMOD_ERR_INVALID_HANDLE);
    EXPECT_FALSE(bPlaying);
}

TEST_F(MixerTest, LoopingChannelNeverEnds)
{
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "loop.wav", 0.5f, 0.1f));
    FMOD::Channel* pChannel = Play(Load("loop.wav", FMOD_LOOP_NORMAL));
    // One second is ten passes of the 0.1 second file.
    const std::vector<float> vfOut = Mix(1.0f);
    bool bPlaying = false;
    ASSERT_EQ(pChannel->isPlaying(&bPlaying), FMOD_OK);
    EXPECT_TRUE(bPlaying);
    EXPECT_FLOAT_EQ(vfOut[2 * (kRate - 1)], 0.5f);
    unsigned int uiPosition = 0;
    pChannel->getPosition(&uiPosition, FMOD_TIMEUNIT_MS);
    // The position is counted within the file and starts again at each loop; a running total would
    // read 1000 ms here.
    EXPECT_LT(uiPosition, 100u);
}

TEST_F(MixerTest, StolenVoiceLeavesTheOldHandleStale)
{
    // With a single voice, the second play can only succeed by taking the first one's. The
    // fixture's system has too many voices to force that.
    m_pSystem->release();
    ASSERT_EQ(FMOD_System_Create(&m_pSystem), FMOD_OK);
    ASSERT_EQ(m_pSystem->init(1, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "c.wav", 0.5f, 1.0f));
    FMOD::Sound* pSound = Load("c.wav");
    FMOD::Channel* pFirst = Play(pSound);
    FMOD::Channel* pSecond = Play(pSound);
    // Both plays used the same voice, so the handle must identify the play and not just the voice.
    ASSERT_NE(pFirst, pSecond);
    EXPECT_EQ(pFirst->stop(), FMOD_ERR_INVALID_HANDLE);
    bool bPlaying = false;
    EXPECT_EQ(pSecond->isPlaying(&bPlaying), FMOD_OK);
    EXPECT_TRUE(bPlaying);
    // A more important sound keeps its voice.
    pSecond->setPriority(0);
    // In FMOD, priority 0 is the most important. The second play could take the voice from a
    // channel of equal priority; the third meets a more important one and fails instead of
    // stealing.
    FMOD::Channel* pThird = nullptr;
    EXPECT_EQ(m_pSystem->playSound(FMOD_CHANNEL_FREE, pSound, false, &pThird), FMOD_ERR_CHANNEL_ALLOC);
}

// A long session plays sounds without end: the system keeps nothing per
// play, and an old handle stays stale though its voice plays again.
TEST_F(MixerTest, AMillionShortPlaysKeepMemoryBoundedAndOldHandlesStale)
{
    m_pSystem->release();
    ASSERT_EQ(FMOD_System_Create(&m_pSystem), FMOD_OK);
    ASSERT_EQ(m_pSystem->init(4, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    // 16 frames long, while each pull below takes 32, so a play ends within its own pull and gives
    // its voice back.
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "blip.wav", 0.5f, 16.0f / kRate));
    FMOD::Sound* pSound = Load("blip.wav");
    std::vector<float> vfOut(2 * 32);
    FMOD::Channel* pFirst = Play(pSound);
    m_pSystem->mixOutput(vfOut.data(), 32);
    // Warms up before the first measurement. Nothing is mixed here, so once the four voices are
    // taken each further play steals one, and whatever the system allocates for that is already
    // counted in uiBefore.
    for (int i = 0; i < 1000; ++i)
        Play(pSound);
    const std::size_t uiBefore = HeapInUse();
    FMOD::Channel* pLast = nullptr;
    for (int i = 0; i < 1'000'000; ++i)
    {
        ASSERT_EQ(m_pSystem->playSound(FMOD_CHANNEL_FREE, pSound, false, &pLast), FMOD_OK);
        m_pSystem->mixOutput(vfOut.data(), 32);
    }
    const std::size_t uiAfter = HeapInUse();
    // The allowance is 65536 bytes for a million plays, so keeping even one byte per play would
    // fail.
    EXPECT_LT(uiAfter, uiBefore + 64 * 1024) << "grew from " << uiBefore << " to " << uiAfter << " bytes";

    // Started paused so that the stale setPaused(false) below would show: had it reached this
    // voice, getPaused would answer false.
    ASSERT_EQ(m_pSystem->playSound(FMOD_CHANNEL_FREE, pSound, true, &pLast), FMOD_OK);
    ASSERT_NE(pFirst, pLast);
    bool bPlaying = true;
    EXPECT_EQ(pFirst->isPlaying(&bPlaying), FMOD_ERR_INVALID_HANDLE);
    EXPECT_FALSE(bPlaying);
    EXPECT_EQ(pFirst->setPaused(false), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(pLast->isPlaying(&bPlaying), FMOD_OK);
    EXPECT_TRUE(bPlaying);
    // bPlaying is reused here to receive the paused state.
    EXPECT_EQ(pLast->getPaused(&bPlaying), FMOD_OK);
    EXPECT_TRUE(bPlaying); // the first handle's call never reached this play

    // A handle outlives its system as a value that answers as stale.
    m_pSystem->release();
    EXPECT_EQ(pLast->isPlaying(&bPlaying), FMOD_ERR_INVALID_HANDLE);
    FMOD::System* pOwner = nullptr;
    EXPECT_EQ(pLast->getSystemObject(&pOwner), FMOD_ERR_INVALID_HANDLE);
    // m_pSystem needs a live system again before the test ends, because TearDown releases it. The
    // new one also shows that an old handle does not match a voice of a later system.
    ASSERT_EQ(FMOD_System_Create(&m_pSystem), FMOD_OK);
    ASSERT_EQ(m_pSystem->init(4, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(pLast->stop(), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(MixerTest, ThreeDimensionalAttenuationAndPan)
{
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "c.wav", 0.5f, 1.0f));
    FMOD::Sound* pSound = Load("c.wav", FMOD_3D);
    const FMOD_VECTOR vZero = V(0, 0, 0);
    const FMOD_VECTOR vForward = V(0, 0, 1);
    const FMOD_VECTOR vUp = V(0, 1, 0);
    // The listener is at the origin, looks along +z with +y up, and has +x on its right.
    ASSERT_EQ(m_pSystem->set3DListenerAttributes(0, &vZero, &vZero, &vForward, &vUp), FMOD_OK);

    struct CCase
    {
        // A position and the sample expected on each side for a source of constant 0.5. At
        // distance 4 the gain is 2 / 4, giving 0.25; straight ahead both sides get that in full,
        // and at the side one gets it all. At 10.5 the roll-off alone would still leave about
        // 0.095, so the zero comes from the maximum distance.
        FMOD_VECTOR m_vPosition;
        float m_fLeft;
        float m_fRight;
    };
    // Minimum distance 2, maximum 10: inverse roll-off between them.
    const CCase aCases[] = {
        {V(0, 0, 1), 0.5f, 0.5f},     // inside the minimum distance, ahead
        {V(0, 0, 4), 0.25f, 0.25f},   // 2 / (2 + 2)
        {V(4, 0, 0), 0.0f, 0.25f},    // to the right
        {V(-4, 0, 0), 0.25f, 0.0f},   // to the left
        {V(0, 0, 10.5f), 0.0f, 0.0f}, // beyond the maximum: silent
    };
    for (const CCase& c : aCases)
    {
        // Paused until its distances and position are set, so no frame is mixed with the defaults.
        FMOD::Channel* pChannel = Play(pSound, true);
        ASSERT_EQ(pChannel->set3DMinMaxDistance(2.0f, 10.0f), FMOD_OK);
        ASSERT_EQ(pChannel->set3DAttributes(&c.m_vPosition, &vZero), FMOD_OK);
        pChannel->setPaused(false);
        // Read after the 5 ms in which the case before fades out.
        const std::vector<float> vfOut = Mix(0.01f);
        // Index 600 is the left sample of frame 300, 6.25 ms into the 10 ms block and so past the
        // 240 frames of the fade.
        EXPECT_NEAR(vfOut[600], c.m_fLeft, 1e-5f) << c.m_vPosition.x << "," << c.m_vPosition.z;
        EXPECT_NEAR(vfOut[601], c.m_fRight, 1e-5f) << c.m_vPosition.x << "," << c.m_vPosition.z;
        pChannel->stop();
    }
    FMOD::Sound* pFlat = Load("c.wav");
    FMOD::Channel* pFlatChannel = Play(pFlat);
    // A sound loaded without FMOD_3D gives channels that refuse a position.
    EXPECT_EQ(pFlatChannel->set3DAttributes(&vZero, &vZero), FMOD_ERR_NEEDS3D);
}

TEST_F(MixerTest, ChannelGroupVolumesMultiplyDownToTheMaster)
{
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "c.wav", 0.5f, 1.0f));
    FMOD::ChannelGroup* pMaster = nullptr;
    FMOD::ChannelGroup* pMusic = nullptr;
    FMOD::ChannelGroup* pInner = nullptr;
    ASSERT_EQ(m_pSystem->getMasterChannelGroup(&pMaster), FMOD_OK);
    ASSERT_EQ(m_pSystem->createChannelGroup("Music", &pMusic), FMOD_OK);
    ASSERT_EQ(m_pSystem->createChannelGroup("Inner", &pInner), FMOD_OK);
    ASSERT_EQ(pMaster->addGroup(pMusic), FMOD_OK);
    ASSERT_EQ(pMusic->addGroup(pInner), FMOD_OK);
    EXPECT_EQ(pInner->addGroup(pMusic), FMOD_ERR_INVALID_PARAM); // no cycles
    pMaster->setVolume(0.5f);
    pMusic->setVolume(0.5f);
    FMOD::Channel* pChannel = Play(Load("c.wav"));
    ASSERT_EQ(pChannel->setChannelGroup(pInner), FMOD_OK);
    // Sample 0.5 times master 0.5 times Music 0.5; Inner is left at full volume.
    EXPECT_FLOAT_EQ(Mix(0.01f)[10], 0.125f);
    // A released group hands its channels back to the master; the level
    // glides to its new value by the end of the block.
    ASSERT_EQ(pMusic->release(), FMOD_OK);
    // Without Music, Inner hangs from the master and the level rises from 0.125 to 0.5 * 0.5 =
    // 0.25. Only the last sample is read, since earlier ones may still be on the way.
    EXPECT_FLOAT_EQ(Mix(0.01f).back(), 0.25f);
    ASSERT_EQ(pInner->release(), FMOD_OK);
    // Inner was at full volume, so releasing it changes no level and an early sample can be read.
    EXPECT_FLOAT_EQ(Mix(0.01f)[10], 0.25f);
}

TEST_F(MixerTest, OggStreamDecodesAsItPlaysAndLoops)
{
    ASSERT_TRUE(::Test::WriteTone(m_dir / "music.ogg", 330.0f, 0.5f, 44100, 2, ::Test::ESoundFileType::OGG, 0.5f));
    FMOD::Sound* pSound = Load("music.ogg", FMOD_CREATESTREAM | FMOD_LOOP_NORMAL);
    unsigned int uiLength = 0;
    ASSERT_EQ(pSound->getLength(&uiLength, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(uiLength, 500u);
    FMOD::Channel* pChannel = Play(pSound);
    // Pulled in small blocks with an update before each, because the stream is decoded ahead of
    // the mixer; one pull of 1.5 seconds could outrun the decoding.
    const std::vector<float> vfOut = MixAsTheDevice(1.5f);
    EXPECT_NEAR(::Test::Peak(vfOut, 0), 0.5f, 0.05f);
    EXPECT_NEAR(::Test::Frequency(vfOut, kRate), 330.0f, 6.0f);
    // A cycle of 330 Hz is about 145 frames, so the last 100 hold more than half a cycle, and with
    // it a crest or a trough.
    EXPECT_GT(::Test::Peak(vfOut, 1, kRate * 3 / 2 - 100), 0.3f); // still sounding after three loops
    bool bPlaying = false;
    pChannel->isPlaying(&bPlaying);
    EXPECT_TRUE(bPlaying);
}

TEST_F(MixerTest, BadAndMissingFilesAreRefused)
{
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // createSound opens it. It begins like a WAV file, so the first four bytes alone must not be
    // enough to accept it.
    std::ofstream(m_dir / "bad.wav") << "RIFF not really a sound";
    FMOD::Sound* pSound = nullptr;
    EXPECT_EQ(m_pSystem->createSound((m_dir / "bad.wav").string().c_str(), FMOD_DEFAULT, nullptr, &pSound),
              FMOD_ERR_FORMAT);
    // A stream is refused when it is opened too, not later when it is first decoded.
    EXPECT_EQ(m_pSystem->createSound((m_dir / "bad.wav").string().c_str(), FMOD_CREATESTREAM, nullptr, &pSound),
              FMOD_ERR_FORMAT);
    EXPECT_EQ(m_pSystem->createSound((m_dir / "none.wav").string().c_str(), FMOD_DEFAULT, nullptr, &pSound),
              FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(pSound, nullptr);
    EXPECT_EQ(m_pSystem->playSound(FMOD_CHANNEL_FREE, nullptr, false, nullptr), FMOD_ERR_INVALID_PARAM);
}

namespace
{
// A file system that serves names from a map and counts its opens.
struct CFakeFiles
{
    // Handles point at the strings in here. A std::map does not move its elements, so a handle
    // stays valid as long as its entry does.
    std::map<std::string, std::string> m_files;
    int m_iOpens = 0;
    std::string m_strOpenName;
};

// Finds its CFakeFiles through *ppUserData, the pointer that was given to setFileSystem, and hands
// out the address of the file's contents as the handle.
FMOD_RESULT FakeOpen(const char* pcName, int, unsigned int* puiSize, void** ppHandle, void** ppUserData)
{
    auto* pFiles = static_cast<CFakeFiles*>(*ppUserData);
    // Counted before the lookup, so opens that fail count as well.
    ++pFiles->m_iOpens;
    auto it = pFiles->m_files.find(pcName);
    if (it == pFiles->m_files.end())
        return FMOD_ERR_FILE_NOTFOUND;
    *puiSize = unsigned(it->second.size());
    *ppHandle = &it->second;
    return FMOD_OK;
}

// Nothing to free: the map owns what the handle points at.
FMOD_RESULT FakeClose(void*, void*)
{
    return FMOD_OK;
}

// Copies from the start of the contents on every call and keeps no position, so it suits a caller
// that asks for the whole file in one read. A larger request gets what there is, with the true
// count in *puiRead.
FMOD_RESULT FakeRead(void* pHandle, void* pBuffer, unsigned int uiSize, unsigned int* puiRead, void*)
{
    const auto* pText = static_cast<const std::string*>(pHandle);
    *puiRead = std::min<unsigned int>(uiSize, unsigned(pText->size()));
    std::copy(pText->begin(), pText->begin() + *puiRead, static_cast<char*>(pBuffer));
    return FMOD_OK;
}
} // namespace

TEST_F(MixerTest, NamedFilesAreReadThroughTheFileCallbacks)
{
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "c.wav", 0.5f, 0.1f));
    CFakeFiles files;
    // The real file's bytes under a name that is not on disk, so a successful load can only come
    // from the callbacks.
    files.m_files["virtual/c.wav"] = ::Test::CTempDir::ReadFile(m_dir / "c.wav");
    ASSERT_EQ(m_pSystem->setFileSystem(&FakeOpen, &FakeClose, &FakeRead, nullptr, &files), FMOD_OK);
    FMOD::Sound* pSound = nullptr;
    ASSERT_EQ(m_pSystem->createSound("virtual/c.wav", FMOD_DEFAULT, nullptr, &pSound), FMOD_OK);
    EXPECT_EQ(m_pSystem->createSound((m_dir / "c.wav").string().c_str(), FMOD_DEFAULT, nullptr, &pSound),
              FMOD_ERR_FILE_NOTFOUND); // not served by the callbacks, so not read from disk either
    // One open that succeeded and one that was refused: each createSound asked once.
    EXPECT_EQ(files.m_iOpens, 2);
}

namespace
{
// uiLength is in bytes, hence the division; both channels get the same value because every float
// in the buffer is filled.
FMOD_RESULT FillQuarter(FMOD::Sound*, void* pData, unsigned int uiLength)
{
    auto* pfSamples = static_cast<float*>(pData);
    std::fill(pfSamples, pfSamples + uiLength / sizeof(float), 0.25f);
    return FMOD_OK;
}
} // namespace

TEST_F(MixerTest, UserSoundIsFilledByItsCallback)
{
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.numchannels = 2;
    info.defaultfrequency = kRate;
    // Must match FillQuarter, which writes floats.
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    info.pcmreadcallback = &FillQuarter;
    FMOD::Sound* pSound = nullptr;
    ASSERT_EQ(m_pSystem->createSound(nullptr, FMOD_OPENUSER | FMOD_CREATESTREAM, &info, &pSound), FMOD_OK);
    Play(pSound);
    const std::vector<float> vfOut = Mix(0.5f);
    // The left sample of the last frame pulled, so the callback has to supply the whole half
    // second and not just the beginning.
    EXPECT_FLOAT_EQ(vfOut[2 * (kRate / 2 - 1)], 0.25f);
    // Without a callback a user sound has no source of samples, so it is refused at creation.
    info.pcmreadcallback = nullptr;
    EXPECT_EQ(m_pSystem->createSound(nullptr, FMOD_OPENUSER, &info, &pSound), FMOD_ERR_INVALID_PARAM);
}
