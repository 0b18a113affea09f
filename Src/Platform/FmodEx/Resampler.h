#pragma once

// The mixer's band-limited resampler: a Kaiser-windowed sinc of 24 taps,
// tabulated at 4096 phases between two source frames. Reading a source at a
// step of at most one frame per output frame (the output rate at or above
// the source's) uses the table as it stands; a larger step stretches the
// kernel by the step (up to MAX_STRETCH), lowering its cutoff to the output's
// half rate, so pitching a sound up never folds it back as an alias. The
// step may change from one call to the next.
//
// Cutoff: -6 dB at the lower of the two half rates, pass band flat to 0.75 of
// it, stop band (about -90 dB) from 1.25 of it.

#include <cstddef>
#include <vector>

namespace FMOD
{
class CResamplerKernel
{
public:
    static constexpr int TAPS = 24;
    static constexpr int HALF = TAPS / 2;
    static constexpr int PHASES = 4096;
    static constexpr int MAX_STRETCH = 8;
    // Source frames the kernel reaches on either side of a position at the
    // largest stretch: a source buffer keeps this many before and after it.
    static constexpr int REACH = HALF * MAX_STRETCH + 2;
    // Source frames read past the reach ahead of a position (by the
    // eight-wide stretched loop, with zero weights).
    static constexpr int OVERREAD = 8;
    static constexpr int PROTOTYPE_SLACK = 8;

    // The one table, made on first use; call it once outside any lock the
    // mixing thread takes.
    static const CResamplerKernel& Get();

    // Output frames of one channel read from pfSource (indexable from
    // -REACH to +REACH around every position), starting at dPosition and
    // advancing by dStep; returns the position after the last one.
    double Run(const float* pfSource, double dPosition, double dStep, float* pfOut, unsigned int uiFrames) const;
    // Two channels at once (same positions).
    double Run2(const float* pfLeft, const float* pfRight, double dPosition, double dStep, float* pfOutLeft,
                float* pfOutRight, unsigned int uiFrames) const;

private:
    CResamplerKernel();
    const float* Row(int iPhase) const { return m_vfTable.data() + std::size_t(iPhase) * TAPS; }
    // One output frame through the kernel stretched by dStretch.
    float Stretched(const float* pfSource, double dPosition, double dStretch) const;

    bool m_bWide = false;             // eight-wide loops (same weights, another summing order)
    std::vector<float> m_vfTable;     // (PHASES + 1) rows of TAPS weights
    std::vector<float> m_vfPrototype; // the kernel at every 1/PHASES frame from -HALF to +HALF
};
} // namespace FMOD
