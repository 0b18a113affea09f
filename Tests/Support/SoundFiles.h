#pragma once

// Sound files and output measurements for the sound tests. Test programs
// that include this link libsndfile.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Test
{
enum class ESoundFileType
{
    WAV,
    OGG,
};

// A sine tone of full amplitude (peak 1.0, or fAmplitude), in every channel.
inline bool WriteTone(const std::filesystem::path& path, float fHz, float fSeconds, int iRate = 48000,
                      int iChannels = 1, ESoundFileType eType = ESoundFileType::WAV, float fAmplitude = 1.0f)
{
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = iRate;
    info.channels = iChannels;
    info.format = eType == ESoundFileType::WAV ? (SF_FORMAT_WAV | SF_FORMAT_FLOAT) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* pFile = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!pFile)
        return false;
    const auto iFrames = static_cast<std::size_t>(fSeconds * float(iRate));
    std::vector<float> vfData(iFrames * std::size_t(iChannels));
    for (std::size_t i = 0; i < iFrames; ++i)
    {
        // In double: a float phase would add noise far above what the mixer is held to.
        const auto fValue = static_cast<float>(
            fAmplitude * std::sin(2.0 * 3.14159265358979323846 * double(fHz) * double(i) / double(iRate)));
        for (int c = 0; c < iChannels; ++c)
            vfData[i * std::size_t(iChannels) + std::size_t(c)] = fValue;
    }
    const sf_count_t iWritten = sf_writef_float(pFile, vfData.data(), sf_count_t(iFrames));
    sf_close(pFile);
    return iWritten == sf_count_t(iFrames);
}

// Constant samples: a level the mixer's output can be compared with exactly.
inline bool WriteConstant(const std::filesystem::path& path, float fValue, float fSeconds, int iRate = 48000)
{
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = iRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* pFile = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!pFile)
        return false;
    std::vector<float> vfData(static_cast<std::size_t>(fSeconds * float(iRate)), fValue);
    const sf_count_t iWritten = sf_writef_float(pFile, vfData.data(), sf_count_t(vfData.size()));
    sf_close(pFile);
    return iWritten == sf_count_t(vfData.size());
}

// Peak of one channel (0 left, 1 right) of interleaved stereo frames.
inline float Peak(const std::vector<float>& vfStereo, int iChannel, std::size_t uiFirst = 0,
                  std::size_t uiLast = std::size_t(-1))
{
    float fPeak = 0.0f;
    const std::size_t uiFrames = std::min(vfStereo.size() / 2, uiLast);
    for (std::size_t i = uiFirst; i < uiFrames; ++i)
        fPeak = std::max(fPeak, std::fabs(vfStereo[2 * i + std::size_t(iChannel)]));
    return fPeak;
}

// Rising zero crossings of one channel per second.
inline float Frequency(const std::vector<float>& vfStereo, int iRate, int iChannel = 0)
{
    int iCrossings = 0;
    const std::size_t uiFrames = vfStereo.size() / 2;
    for (std::size_t i = 1; i < uiFrames; ++i)
    {
        if (vfStereo[2 * (i - 1) + std::size_t(iChannel)] < 0.0f && vfStereo[2 * i + std::size_t(iChannel)] >= 0.0f)
            ++iCrossings;
    }
    return float(iCrossings) * float(iRate) / float(uiFrames);
}
} // namespace Test
