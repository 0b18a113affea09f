// The sound mixer's cost: one second of 48 kHz stereo mixed from 64 playing
// channels (half of them 3D), and the decode cost of an Ogg stream played
// through the mixer beside libsndfile's plain decode of the same file.

#include "Platform/FmodEx/FmodEx.h"

#include "Support/SoundFiles.h"
#include "Support/TempDir.h"

#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <vector>

namespace
{
constexpr int kRate = 48000;

struct CBenchSystem
{
    CBenchSystem()
    {
        FMOD::System::SetMemoryOutput(true);
        FMOD_System_Create(&m_pSystem);
        m_pSystem->init(256, FMOD_INIT_NORMAL, nullptr);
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

void BM_Mix64Channels(benchmark::State& state)
{
    Test::CTempDir dir;
    Test::WriteTone(dir / "mono.wav", 440.0f, 2.0f, 44100, 1);
    Test::WriteTone(dir / "stereo.wav", 330.0f, 2.0f, 22050, 2);
    CBenchSystem system;
    FMOD::Sound* pFlat = system.Load(dir / "stereo.wav", FMOD_LOOP_NORMAL);
    FMOD::Sound* p3D = system.Load(dir / "mono.wav", FMOD_LOOP_NORMAL | FMOD_3D);
    for (int i = 0; i < 64; ++i)
    {
        FMOD::Channel* pChannel = nullptr;
        const bool b3D = i % 2 == 0;
        system.m_pSystem->playSound(FMOD_CHANNEL_FREE, b3D ? p3D : pFlat, true, &pChannel);
        pChannel->setVolume(0.1f);
        pChannel->setFrequency(float(b3D ? 44100 : 22050) * (0.9f + 0.003f * float(i)));
        if (b3D)
        {
            const FMOD_VECTOR vPosition{float(i) - 32.0f, 0.0f, 10.0f}, vZero{0, 0, 0};
            pChannel->set3DMinMaxDistance(2.0f, 100.0f);
            pChannel->set3DAttributes(&vPosition, &vZero);
        }
        pChannel->setPaused(false);
    }
    std::vector<float> vfOut(2 * kRate);
    for (auto _ : state)
    {
        system.m_pSystem->mixOutput(vfOut.data(), kRate); // one second of audio
        benchmark::DoNotOptimize(vfOut.data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix64Channels)->Unit(benchmark::kMillisecond);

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

// Ten seconds of the stream, decoded and resampled by the mixer.
void BM_OggStreamThroughTheMixer(benchmark::State& state)
{
    CBenchSystem system;
    FMOD::Sound* pStream = system.Load(OggFile(), FMOD_CREATESTREAM);
    std::vector<float> vfOut(2 * kRate);
    for (auto _ : state)
    {
        FMOD::Channel* pChannel = nullptr;
        system.m_pSystem->playSound(FMOD_CHANNEL_FREE, pStream, false, &pChannel);
        for (int s = 0; s < 10; ++s)
            system.m_pSystem->mixOutput(vfOut.data(), kRate);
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

BENCHMARK_MAIN();
