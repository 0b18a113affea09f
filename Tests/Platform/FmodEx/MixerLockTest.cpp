// The device's callback must never wait for the game thread or a decoder:
// loading, playing and releasing a large sample, opening streams and
// decoding them happen while a thread pulls the output every 5 ms, as the
// audio device would.

#include "Platform/FmodEx/FmodEx.h"

#include "Support/SoundFiles.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/resource.h>

namespace
{
using CClock = std::chrono::steady_clock;

// A started system of 32 voices on the memory output.
struct CPulledSystem
{
    explicit CPulledSystem(FMOD_INITFLAGS uiFlags = FMOD_INIT_NORMAL)
    {
        FMOD::System::SetMemoryOutput(true);
        EXPECT_EQ(FMOD_System_Create(&m_pSystem), FMOD_OK);
        EXPECT_EQ(m_pSystem->init(32, uiFlags, nullptr), FMOD_OK);
    }
    ~CPulledSystem()
    {
        m_pSystem->release();
        FMOD::System::SetMemoryOutput(false);
    }
    FMOD::Sound* Load(const std::filesystem::path& path, FMOD_MODE uiMode)
    {
        FMOD::Sound* pSound = nullptr;
        EXPECT_EQ(m_pSystem->createSound(path.string().c_str(), uiMode, nullptr, &pSound), FMOD_OK);
        return pSound;
    }
    FMOD::System* m_pSystem = nullptr;
};

// Pulls uiFrames every 5 ms on its own thread, as the device does, keeping
// what it pulled and how long the longest pull took, until it is stopped.
class CPuller
{
public:
    CPuller(FMOD::System* pSystem, unsigned int uiFrames)
        : m_thread(
              [this, pSystem, uiFrames]
              {
                  std::vector<float> vfBuffer(2 * std::size_t(uiFrames));
                  auto next = CClock::now();
                  while (!m_bDone)
                  {
                      next += std::chrono::milliseconds(5);
                      std::this_thread::sleep_until(next);
                      const long lPreempted = InvoluntarySwitches();
                      const auto start = CClock::now();
                      pSystem->mixOutput(vfBuffer.data(), uiFrames);
                      const long long iUs =
                          std::chrono::duration_cast<std::chrono::microseconds>(CClock::now() - start).count();
                      // A pull the scheduler took the processor from (a loaded
                      // machine) measures the machine, not a wait on a lock.
                      if (InvoluntarySwitches() == lPreempted)
                      {
                          m_iLongestWaitUs = std::max(m_iLongestWaitUs, iUs);
                          ++m_uiMeasured;
                      }
                      m_vfPulled.insert(m_vfPulled.end(), vfBuffer.begin(), vfBuffer.end());
                  }
              })
    {
    }
    // What it pulled (interleaved stereo) and its longest pull, once stopped.
    void Stop()
    {
        m_bDone = true;
        m_thread.join();
        std::printf("%zu pulls, %zu measured, the longest took %lld us\n", Pulls(), m_uiMeasured, m_iLongestWaitUs);
    }
    std::size_t Pulls() const { return m_vfPulled.size() / 2 / 240; }
    static long InvoluntarySwitches()
    {
        rusage kUsage{};
        getrusage(RUSAGE_THREAD, &kUsage);
        return kUsage.ru_nivcsw;
    }

    std::atomic<bool> m_bDone{false};
    long long m_iLongestWaitUs = 0;
    std::size_t m_uiMeasured = 0;
    std::vector<float> m_vfPulled;
    std::thread m_thread;
};
} // namespace

// The longest pull allowed: a pull that waited for a load or a decoder would
// take tens of milliseconds; the sanitizers make every pull a few times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int LONGEST_PULL_US = 15000;
#else
constexpr int LONGEST_PULL_US = 5000;
#endif

TEST(MixerLock, OutputPullNeverWaitsWhileSoundsAreLoadedPlayedAndReleased)
{
    ::Test::CTempDir dir;
    // 100 MB once decoded: 12.5 million stereo float frames.
    ASSERT_TRUE(::Test::WriteTone(dir / "big.wav", 440.0f, 12'500'000.0f / 48000.0f, 48000, 2,
                                  ::Test::ESoundFileType::WAV, 0.25f));
    ASSERT_TRUE(::Test::WriteTone(dir / "music.ogg", 330.0f, 1.0f, 44100, 2, ::Test::ESoundFileType::OGG, 0.25f));
    CPulledSystem system;
    FMOD::System* pSystem = system.m_pSystem;
    CPuller puller(pSystem, 240);
    for (int i = 0; i < 10; ++i)
    {
        FMOD::Sound* pBig = system.Load(dir / "big.wav", FMOD_DEFAULT);
        FMOD::Channel* pChannel = nullptr;
        ASSERT_EQ(pSystem->playSound(FMOD_CHANNEL_FREE, pBig, false, &pChannel), FMOD_OK);
        FMOD::Sound* pStream = system.Load(dir / "music.ogg", FMOD_CREATESTREAM);
        ASSERT_EQ(pSystem->playSound(FMOD_CHANNEL_FREE, pStream, false, &pChannel), FMOD_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pSystem->update();
        ASSERT_EQ(pBig->release(), FMOD_OK);
        ASSERT_EQ(pStream->release(), FMOD_OK);
    }
    puller.Stop();
    EXPECT_GT(puller.Pulls(), 10u);
    EXPECT_GT(puller.m_uiMeasured, 10u);
    EXPECT_LE(puller.m_iLongestWaitUs, LONGEST_PULL_US);
}

// Streams are decoded ahead of the mixer, so a decoder that takes far longer
// than a pull for each read never holds the output up.
TEST(MixerLock, OutputPullNeverWaitsForASlowStreamDecoder)
{
    ::Test::CTempDir dir;
    ASSERT_TRUE(::Test::WriteTone(dir / "music.ogg", 330.0f, 0.5f, 44100, 2, ::Test::ESoundFileType::OGG, 0.25f));
    CPulledSystem system;
    FMOD::Sound* pStream = system.Load(dir / "music.ogg", FMOD_CREATESTREAM | FMOD_LOOP_NORMAL);
    FMOD::System::SetStreamDecodeDelay(20'000);
    CPuller puller(system.m_pSystem, 240);
    for (int i = 0; i < 4; ++i)
    {
        FMOD::Channel* pChannel = nullptr;
        ASSERT_EQ(system.m_pSystem->playSound(FMOD_CHANNEL_FREE, pStream, false, &pChannel), FMOD_OK);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    puller.Stop();
    FMOD::System::SetStreamDecodeDelay(0);
    EXPECT_GT(puller.Pulls(), 40u);
    EXPECT_GT(puller.m_uiMeasured, 10u);
    EXPECT_LE(puller.m_iLongestWaitUs, LONGEST_PULL_US);
}

// When the decoding keeps up, a stream pulled at the device's pace comes out
// as the file's samples, in order, none missing or repeated, across its loops.
TEST(MixerLock, StreamPulledAtTheDevicesPaceIsTheFilesSamples)
{
    ::Test::CTempDir dir;
    ASSERT_TRUE(::Test::WriteTone(dir / "music.ogg", 330.0f, 0.3f, 48000, 1, ::Test::ESoundFileType::OGG, 0.5f));
    SF_INFO info{};
    SNDFILE* pFile = sf_open((dir / "music.ogg").string().c_str(), SFM_READ, &info);
    ASSERT_NE(pFile, nullptr);
    std::vector<float> vfSource(static_cast<std::size_t>(info.frames));
    ASSERT_EQ(sf_readf_float(pFile, vfSource.data(), info.frames), info.frames);
    sf_close(pFile);

    CPulledSystem system;
    FMOD::Sound* pStream = system.Load(dir / "music.ogg", FMOD_CREATESTREAM | FMOD_LOOP_NORMAL);
    FMOD::Channel* pChannel = nullptr;
    // Nothing mixes before the first pull, which hears the first frame.
    ASSERT_EQ(system.m_pSystem->playSound(FMOD_CHANNEL_FREE, pStream, false, &pChannel), FMOD_OK);
    CPuller puller(system.m_pSystem, 240);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // four loops
    puller.Stop();
    const std::vector<float>& vfOut = puller.m_vfPulled;
    ASSERT_GT(vfOut.size() / 2, 3 * vfSource.size());
    for (std::size_t n = 0; n < vfOut.size() / 2; ++n)
    {
        ASSERT_EQ(vfOut[2 * n], vfSource[n % vfSource.size()]) << n;
        ASSERT_EQ(vfOut[2 * n + 1], vfSource[n % vfSource.size()]) << n;
    }
}
