// The device's callback must never wait for the game thread: loading,
// playing and releasing a large sample and opening streams happen while a
// thread pulls the output every 5 ms, as the audio device would.

#include "Platform/FmodEx/FmodEx.h"

#include "Support/SoundFiles.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using CClock = std::chrono::steady_clock;
} // namespace

TEST(MixerLock, OutputPullNeverWaitsWhileSoundsAreLoadedPlayedAndReleased)
{
    ::Test::CTempDir dir;
    // 100 MB once decoded: 12.5 million stereo float frames.
    ASSERT_TRUE(::Test::WriteTone(dir / "big.wav", 440.0f, 12'500'000.0f / 48000.0f, 48000, 2,
                                  ::Test::ESoundFileType::WAV, 0.25f));
    ASSERT_TRUE(::Test::WriteTone(dir / "music.ogg", 330.0f, 1.0f, 44100, 2, ::Test::ESoundFileType::OGG, 0.25f));
    FMOD::System::SetMemoryOutput(true);
    FMOD::System* pSystem = nullptr;
    ASSERT_EQ(FMOD_System_Create(&pSystem), FMOD_OK);
    ASSERT_EQ(pSystem->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);

    std::atomic<bool> bDone{false};
    std::atomic<long long> iLongestWaitUs{0};
    std::atomic<int> iPulls{0};
    std::thread puller(
        [&]
        {
            std::vector<float> vfBuffer(2 * 240);
            auto next = CClock::now();
            while (!bDone)
            {
                next += std::chrono::milliseconds(5);
                std::this_thread::sleep_until(next);
                const auto start = CClock::now();
                pSystem->mixOutput(vfBuffer.data(), 240);
                const long long iUs =
                    std::chrono::duration_cast<std::chrono::microseconds>(CClock::now() - start).count();
                iLongestWaitUs = std::max(iLongestWaitUs.load(), iUs);
                ++iPulls;
            }
        });

    for (int i = 0; i < 10; ++i)
    {
        FMOD::Sound* pBig = nullptr;
        ASSERT_EQ(pSystem->createSound((dir / "big.wav").string().c_str(), FMOD_DEFAULT, nullptr, &pBig), FMOD_OK);
        FMOD::Channel* pChannel = nullptr;
        ASSERT_EQ(pSystem->playSound(FMOD_CHANNEL_FREE, pBig, false, &pChannel), FMOD_OK);
        FMOD::Sound* pStream = nullptr;
        ASSERT_EQ(pSystem->createSound((dir / "music.ogg").string().c_str(), FMOD_CREATESTREAM, nullptr, &pStream),
                  FMOD_OK);
        ASSERT_EQ(pSystem->playSound(FMOD_CHANNEL_FREE, pStream, false, &pChannel), FMOD_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pSystem->update();
        ASSERT_EQ(pBig->release(), FMOD_OK);
        ASSERT_EQ(pStream->release(), FMOD_OK);
    }
    bDone = true;
    puller.join();
    pSystem->release();
    FMOD::System::SetMemoryOutput(false);
    std::printf("%d pulls, the longest took %lld us\n", iPulls.load(), iLongestWaitUs.load());
    EXPECT_GT(iPulls.load(), 10);
    EXPECT_LE(iLongestWaitUs.load(), 5000);
}
