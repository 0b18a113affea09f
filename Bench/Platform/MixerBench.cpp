// The sound mixer's cost: one second of 48 kHz stereo mixed from 64 playing
// channels (half of them moving 3D sources, every one changing pitch) beside
// the same channels played at the output rate with fixed gains, and the
// decode cost of an Ogg stream played through the mixer (decoded ahead on
// update()) beside libsndfile's plain decode of the same file.

#include "Platform/FmodEx/FmodEx.h"

#include "Support/SoundFiles.h"
#include "Support/TempDir.h"

#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kRate = 48000;

struct CBenchSystem
{
    explicit CBenchSystem(FMOD_INITFLAGS uiFlags = FMOD_INIT_NORMAL)
    {
        FMOD::System::SetMemoryOutput(true);
        FMOD_System_Create(&m_pSystem);
        m_pSystem->init(256, uiFlags, nullptr);
        const FMOD_VECTOR vZero{0, 0, 0}, vForward{0, 0, 1}, vUp{0, 1, 0};
        m_pSystem->set3DListenerAttributes(0, &vZero, &vZero, &vForward, &vUp);
    }
    ~CBenchSystem()
    {
        m_pSystem->release();
        FMOD::System::SetMemoryOutput(false);
    }
    FMOD::Sound* Load(const std::filesystem::path& path, FMOD_MODE uiMode)
    {
        FMOD::Sound* pSound = nullptr;
        m_pSystem->createSound(path.string().c_str(), uiMode, nullptr, &pSound);
        return pSound;
    }

    FMOD::System* m_pSystem = nullptr;
};

// 64 looping channels into 48 kHz stereo, pulled in device-sized blocks of
// 1024 frames. With bMoving, half are 3D sources that move every block and
// every channel changes pitch every block, so each one is resampled through
// the windowed-sinc kernel and every gain glides; without it, every channel
// plays at the output rate with fixed gains (reading and summing only).
void Mix64Channels(benchmark::State& state, bool bMoving)
{
    Test::CTempDir dir;
    Test::WriteTone(dir / "mono.wav", 440.0f, 2.0f, bMoving ? 44100 : kRate, 1);
    Test::WriteTone(dir / "stereo.wav", 330.0f, 2.0f, bMoving ? 22050 : kRate, 2);
    CBenchSystem system;
    FMOD::Sound* pFlat = system.Load(dir / "stereo.wav", FMOD_LOOP_NORMAL);
    FMOD::Sound* p3D = system.Load(dir / "mono.wav", FMOD_LOOP_NORMAL | (bMoving ? FMOD_MODE(FMOD_3D) : FMOD_MODE(0)));
    std::vector<FMOD::Channel*> vpChannels;
    for (int i = 0; i < 64; ++i)
    {
        FMOD::Channel* pChannel = nullptr;
        system.m_pSystem->playSound(FMOD_CHANNEL_FREE, i % 2 == 0 ? p3D : pFlat, false, &pChannel);
        pChannel->setVolume(0.1f);
        if (bMoving && i % 2 == 0)
            pChannel->set3DMinMaxDistance(2.0f, 100.0f);
        vpChannels.push_back(pChannel);
    }
    constexpr unsigned int kBlock = 1024;
    std::vector<float> vfOut(2 * kBlock);
    std::uint64_t uiBlock = 0;
    for (auto _ : state)
    {
        // One second of audio.
        for (unsigned int uiDone = 0; uiDone < unsigned(kRate); uiDone += kBlock, ++uiBlock)
        {
            for (int i = 0; bMoving && i < 64; ++i)
            {
                const float fSwing = std::sin(0.01f * float(uiBlock) + 0.1f * float(i));
                const bool b3D = i % 2 == 0;
                vpChannels[std::size_t(i)]->setFrequency(float(b3D ? 44100 : 22050) * (1.0f + 0.09f * fSwing));
                if (b3D)
                {
                    const FMOD_VECTOR vPosition{20.0f * fSwing, 0.0f, 3.0f + float(i) * 0.1f}, vZero{0, 0, 0};
                    vpChannels[std::size_t(i)]->set3DAttributes(&vPosition, &vZero);
                }
            }
            system.m_pSystem->mixOutput(vfOut.data(), kBlock);
            benchmark::DoNotOptimize(vfOut.data());
        }
    }
    // Share of one core: seconds of work per second of audio.
    state.counters["core_share"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Mix64ChannelsMovingAndPitched(benchmark::State& state)
{
    Mix64Channels(state, true);
}
BENCHMARK(BM_Mix64ChannelsMovingAndPitched)->Unit(benchmark::kMillisecond);

void BM_Mix64ChannelsAtTheOutputRate(benchmark::State& state)
{
    Mix64Channels(state, false);
}
BENCHMARK(BM_Mix64ChannelsAtTheOutputRate)->Unit(benchmark::kMillisecond);

const std::filesystem::path& OggFile()
{
    static Test::CTempDir s_dir;
    static const std::filesystem::path s_path = []
    {
        const std::filesystem::path path = s_dir / "music.ogg";
        Test::WriteTone(path, 330.0f, 10.0f, 44100, 2, Test::ESoundFileType::OGG, 0.5f);
        return path;
    }();
    return s_path;
}

// Ten seconds of the stream, decoded ahead on update() and resampled by the
// mixer, on one thread.
void BM_OggStreamThroughTheMixer(benchmark::State& state)
{
    CBenchSystem system(FMOD_INIT_STREAM_FROM_UPDATE);
    FMOD::Sound* pStream = system.Load(OggFile(), FMOD_CREATESTREAM);
    constexpr unsigned int kBlock = 1024;
    std::vector<float> vfOut(2 * kBlock);
    for (auto _ : state)
    {
        FMOD::Channel* pChannel = nullptr;
        system.m_pSystem->playSound(FMOD_CHANNEL_FREE, pStream, false, &pChannel);
        for (unsigned int uiDone = 0; uiDone < 10u * kRate; uiDone += kBlock)
        {
            system.m_pSystem->update();
            system.m_pSystem->mixOutput(vfOut.data(), kBlock);
        }
        benchmark::DoNotOptimize(vfOut.data());
        pChannel->stop();
    }
}
BENCHMARK(BM_OggStreamThroughTheMixer)->Unit(benchmark::kMillisecond);

// The same ten seconds with libsndfile alone.
void BM_OggPlainDecode(benchmark::State& state)
{
    std::vector<float> vfBuffer(2 * 4096);
    for (auto _ : state)
    {
        SF_INFO info{};
        SNDFILE* pFile = sf_open(OggFile().string().c_str(), SFM_READ, &info);
        while (sf_readf_float(pFile, vfBuffer.data(), 4096) > 0)
            benchmark::DoNotOptimize(vfBuffer.data());
        sf_close(pFile);
    }
}
BENCHMARK(BM_OggPlainDecode)->Unit(benchmark::kMillisecond);
} // namespace
