/*
 * Hands the generator's writer two callbacks, one painting a picture from its index and one
 * computing a sample from its number. Neither keeps state, so equal specs describe equal content.
 */
#pragma once

// Small test clips: moving bars and a 440 Hz tone (stereo or mono, silent
// until its start time), written by the video generator's clip writer.

#include "VideoGen/ClipWriter.h"

#include <cmath>
#include <filesystem>

namespace Test
{
struct CClipSpec : ClipGen::CClipFormat
{
    float m_fToneStart = 0.0f;
};

class CClipWriter
{
public:
    bool Write(const std::filesystem::path& path, const CClipSpec& spec)
    {
        // Seconds to samples at 48 kHz: a start of 0.5 gives 24000.
        const int iToneStart = static_cast<int>(spec.m_fToneStart * 48000.0f);
        return m_writer.Write(
            path, spec,
            [](int iIndex, ClipGen::CPicture& picture)
            {
                for (int y = 0; y < picture.m_iHeight; ++y)
                {
                    // Brightness climbs by 3 a pixel and wraps at 256, so x = 86 in picture 0
                    // gives 258, stored as 2. The pattern moves 8 pixels left with each picture.
                    for (int x = 0; x < picture.m_iWidth; ++x)
                        picture.m_apPlane[0][y * picture.m_aiStride[0] + x] =
                            static_cast<std::uint8_t>((x + iIndex * 8) * 3);
                }
                // The two colour planes have half the width and height; 128 is neutral, so the
                // picture is grey.
                for (int p = 1; p < 3; ++p)
                {
                    for (int y = 0; y < picture.m_iHeight / 2; ++y)
                        std::fill_n(picture.m_apPlane[p] + y * picture.m_aiStride[p], picture.m_iWidth / 2,
                                    std::uint8_t(128));
                }
            },
            [iToneStart](int iSample, int)
            {
                return iSample < iToneStart
                           ? 0.0
                           : 16000.0 / 32767.0 * std::sin(2.0 * 3.14159265 * 440.0 * double(iSample) / 48000.0);
            });
    }

private:
    ClipGen::CClipWriter m_writer;
};
} // namespace Test
