// What the mixer does to the sound: resampling without images or aliases,
// gains that glide instead of stepping, fades instead of clicks, and a master
// bus that never leaves full scale, measured on the memory output.

#include "Platform/FmodEx/MixerFixture.h"
#include "Platform/FmodEx/ToneAnalysis.h"
#include "Support/SoundFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace
{
using ::Test::CSpectrum;
using ::Test::kRate;
using ::Test::MixerTest;

// At 48000 Hz this window spans about 0.68 s with bins about 1.5 Hz apart. A test that uses it
// must mix at least the skipped start plus 32768 frames.
constexpr std::size_t kFftSize = 32768;

double Db(double dPower)
{
    return CSpectrum::Db(dPower);
}
} // namespace

TEST_F(MixerTest, UpsampledToneHasNoImagesAndLowDistortion)
{
    ASSERT_TRUE(::Test::WriteTone(m_dir / "tone.wav", 1000.0f, 2.0f, 22050, 1, ::Test::ESoundFileType::WAV, 0.9f));
    Play(Load("tone.wav"));
    const std::vector<float> vfOut = Mix(1.5f);
    // The window starts a quarter of a second in, so the onset of the voice is not counted as
    // distortion.
    const CSpectrum spectrum(vfOut, 0, kRate / 4, kFftSize, kRate);
    const double dThdN = spectrum.NoiseAndDistortionDb(1000.0);
    // A 22050 Hz file holds nothing above 11025 Hz, so power found there was made by the
    // resampler. The first image of 1 kHz would lie at 22050 - 1000 = 21050 Hz, inside the
    // measured band.
    const double dImages = Db(spectrum.Power(11025.0, kRate / 2.0));
    RecordProperty("thd_n_db", std::to_string(dThdN));
    RecordProperty("images_dbfs", std::to_string(dImages));
    std::printf("22050 -> 48000, 1 kHz: THD+N %.1f dB, images above 11.025 kHz %.1f dBFS\n", dThdN, dImages);
    EXPECT_LE(dThdN, -80.0);
    EXPECT_LE(dImages, -90.0);
    // Powers are squared amplitudes: the tone is written at 0.9, and 0.9 * 0.9 = 0.81.
    EXPECT_NEAR(Db(spectrum.TonePower(1000.0)), Db(0.81), 0.1); // the tone keeps its level
}

TEST_F(MixerTest, ToneRaisedAboveTheOutputsHalfRateLeavesNoAlias)
{
    // 15 kHz played at twice its rate is 30 kHz: above 24 kHz, so it must
    // vanish rather than fold back to 18 kHz.
    ASSERT_TRUE(::Test::WriteTone(m_dir / "high.wav", 15000.0f, 2.0f, kRate, 1, ::Test::ESoundFileType::WAV, 0.9f));
    FMOD::Channel* pChannel = Play(Load("high.wav"));
    ASSERT_EQ(pChannel->setFrequency(2.0f * kRate), FMOD_OK);
    // At twice its rate the 2 s file lasts only 1 s, so the mix stops before its end. The window
    // needs 4800 + 32768 = 37568 of the 43200 frames.
    const std::vector<float> vfOut = Mix(0.9f);
    const CSpectrum spectrum(vfOut, 0, kRate / 10, kFftSize, kRate);
    // Dividing by the source tone's power makes the result relative to the tone instead of to full
    // scale.
    const double dAlias = Db(spectrum.TonePower(18000.0) / 0.81);
    std::printf("15 kHz at pitch 2.0: alias at 18 kHz %.1f dB below the tone\n", -dAlias);
    EXPECT_LE(dAlias, -60.0);
}

TEST_F(MixerTest, StoppedPausedAndStolenTonesFadeWithoutAClick)
{
    ASSERT_TRUE(::Test::WriteTone(m_dir / "a.wav", 440.0f, 1.0f, kRate, 1, ::Test::ESoundFileType::WAV, 0.9f));
    // The stealing sound is silent, so whatever is heard after the steal comes from the stolen
    // tone.
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "silence.wav", 0.0f, 1.0f));
    FMOD::Sound* pTone = Load("a.wav");
    FMOD::Sound* pSilence = Load("silence.wav");
    struct CCase
    {
        const char* m_pcName;
        // The lambdas capture nothing, so they convert to this plain pointer. Only the steal uses
        // the system and the second sound.
        FMOD_RESULT (*m_pfnEnd)(FMOD::System* pSystem, FMOD::Sound* pSilence, FMOD::Channel* pChannel);
    };
    const CCase aCases[] = {
        {"stop", [](FMOD::System*, FMOD::Sound*, FMOD::Channel* pChannel) { return pChannel->stop(); }},
        {"pause", [](FMOD::System*, FMOD::Sound*, FMOD::Channel* pChannel) { return pChannel->setPaused(true); }},
        {"steal", [](FMOD::System* pSystem, FMOD::Sound* pOther, FMOD::Channel* pChannel)
         { return pSystem->playSound(FMOD_CHANNEL_REUSE, pOther, false, &pChannel); }},
    };
    for (const CCase& c : aCases)
    {
        FMOD::Channel* pChannel = Play(pTone);
        std::vector<float> vfOut = Mix(0.1f);
        ASSERT_EQ(c.m_pfnEnd(m_pSystem, pSilence, pChannel), FMOD_OK) << c.m_pcName;
        const std::vector<float> vfAfter = Mix(0.1f);
        vfOut.insert(vfOut.end(), vfAfter.begin(), vfAfter.end());
        // The 1024 frames around the end: 10 ms of the tone, then 10 ms after it.
        const CSpectrum spectrum(vfOut, 0, kRate / 10 - 512, 1024, kRate);
        // A 440 Hz sine has next to no energy above 5 kHz, while an abrupt cut spreads energy over
        // the whole band.
        const double dClick = Db(spectrum.Power(5000.0, kRate / 2.0));
        std::printf("energy above 5 kHz around a %s: %.1f dBFS\n", c.m_pcName, dClick);
        EXPECT_LE(dClick, -80.0) << c.m_pcName;
        EXPECT_EQ(::Test::Peak(vfAfter, 0, kRate / 100), 0.0f) << c.m_pcName; // silent after the fade
        // The paused channel still holds its tone and must be ended before the next case. The
        // result is ignored, since the other cases have already ended theirs, and the short mix
        // lets a remaining fade run out.
        pChannel->stop();
        Mix(0.05f);
    }
}

TEST_F(MixerTest, MovingSourceGlidesWithoutStepsBetweenBlocks)
{
    // With a constant source the output is the gain itself, so the ratio of neighbouring samples
    // is the gain step.
    ASSERT_TRUE(::Test::WriteConstant(m_dir / "c.wav", 0.5f, 2.0f));
    const FMOD_VECTOR vZero{0, 0, 0}, vForward{0, 0, 1}, vUp{0, 1, 0};
    ASSERT_EQ(m_pSystem->set3DListenerAttributes(0, &vZero, &vZero, &vForward, &vUp), FMOD_OK);
    // The channel starts paused so that its first audible frame already has the first position;
    // the loop resumes it once that is set.
    FMOD::Channel* pChannel = Play(Load("c.wav", FMOD_3D), true);
    ASSERT_EQ(pChannel->set3DMinMaxDistance(1.0f, 100.0f), FMOD_OK);
    // Past the listener from left to right, one step per 1024-frame block.
    constexpr unsigned int kBlock = 1024;
    constexpr int kBlocks = 60;
    std::vector<float> vfOut(2 * kBlock * kBlocks);
    for (int i = 0; i < kBlocks; ++i)
    {
        // The source moves 24 / 59, about 0.41 units, per block. Staying at z = 1 keeps it from
        // ever coinciding with the listener.
        const FMOD_VECTOR vPosition{-12.0f + 24.0f * float(i) / float(kBlocks - 1), 0.0f, 1.0f};
        ASSERT_EQ(pChannel->set3DAttributes(&vPosition, &vZero), FMOD_OK);
        if (i == 0)
            pChannel->setPaused(false);
        m_pSystem->mixOutput(vfOut.data() + 2 * kBlock * std::size_t(i), kBlock);
    }
    double dLargestStep = 0.0;
    for (std::size_t n = 1; n < vfOut.size() / 2; ++n)
    {
        for (std::size_t c = 0; c < 2; ++c)
        {
            const float fBefore = vfOut[2 * (n - 1) + c];
            const float fNow = vfOut[2 * n + c];
            // The logarithm below needs positive samples, so neither side may fall silent during
            // the pass.
            ASSERT_GT(fNow, 0.0f);
            dLargestStep = std::max(dLargestStep, std::fabs(20.0 * std::log10(double(fNow) / double(fBefore))));
        }
    }
    std::printf("largest gain step of a moving source: %.4f dB\n", dLargestStep);
    EXPECT_LE(dLargestStep, 0.1);
}

TEST_F(MixerTest, MasterBusStaysInFullScaleAndPassesAQuietMixUntouched)
{
    ASSERT_TRUE(::Test::WriteTone(m_dir / "loud.wav", 440.0f, 0.5f, kRate, 1, ::Test::ESoundFileType::WAV, 0.9f));
    FMOD::Sound* pLoud = Load("loud.wav");
    // No mix runs between the starts, so the voices are in phase and their peaks add up: 64 * 0.9
    // = 57.6 before any gain, far over full scale.
    for (int i = 0; i < 64; ++i)
        Play(pLoud);
    const std::vector<float> vfLoud = Mix(0.5f);
    EXPECT_LE(::Test::Peak(vfLoud, 0), 1.0f);
    EXPECT_LE(::Test::Peak(vfLoud, 1), 1.0f);
    EXPECT_GT(::Test::Peak(vfLoud, 0), 0.9f); // limited, not silenced
    pLoud->release();
    Mix(1.0f); // the limiter recovers to unity within a second

    ASSERT_TRUE(::Test::WriteTone(m_dir / "half.wav", 440.0f, 0.5f, kRate, 1, ::Test::ESoundFileType::WAV, 0.5f));
    // libsndfile wants the format field zeroed before opening a file for reading.
    SF_INFO info{};
    SNDFILE* pFile = sf_open((m_dir / "half.wav").string().c_str(), SFM_READ, &info);
    ASSERT_NE(pFile, nullptr);
    std::vector<float> vfSource(static_cast<std::size_t>(info.frames));
    sf_readf_float(pFile, vfSource.data(), info.frames);
    sf_close(pFile);
    Play(Load("half.wav"));
    const std::vector<float> vfOut = Mix(0.25f);
    // The comparison is exact: the file has the output's rate, so any interpolation, fade-in,
    // delay or leftover limiter gain would fail it. Both sides must carry the mono source at full
    // level.
    for (std::size_t n = 0; n < vfOut.size() / 2; ++n)
    {
        ASSERT_EQ(vfOut[2 * n], vfSource[n]) << n;
        ASSERT_EQ(vfOut[2 * n + 1], vfSource[n]) << n;
    }
}
