#pragma once

// The mixer's band-limited resampler: a Kaiser-windowed sinc of 24 taps,
// tabulated at 4096 phases between two source frames. Reading a source at a
// step of at most one frame per output frame (the output rate at or above
// the source's) uses the table as it stands; a larger step uses the kernel
// stretched to lower its cutoff to the output's half rate, so pitching a
// sound up never folds it back as an alias. Stretched kernels are tabulated
// too, one per stretch class: eight classes an octave up to MAX_STRETCH, a
// step using the class at or above it (its cutoff at most 9% below the
// output's half rate, never above it). The step may change from one call to
// the next.
//
// Cutoff: -6 dB at the lower of the two half rates (stretched: at the
// class's), pass band flat to 0.75 of it, stop band (about -90 dB) from 1.25
// of it.

#include <cstddef>
#include <vector>

namespace FMOD
{
// A tabulated kernel: m_iTaps weights (a multiple of eight) in a row for each
// of 2^(32 - m_iPhaseShift) + 1 phases between two source frames; the first
// weight applies to the frame m_iHalf - 1 before the position's.
struct CKernelRows
{
    const float* m_pfTable = nullptr;
    int m_iTaps = 0;
    int m_iHalf = 0;
    int m_iPhaseShift = 0;
};

class CResamplerKernel
{
public:
    static constexpr int TAPS = 24;
    static constexpr int HALF = TAPS / 2;
    static constexpr int PHASES = 4096;
    static constexpr int MAX_STRETCH = 8;
    static constexpr int CLASSES_PER_OCTAVE = 8;
    static constexpr int STRETCH_CLASSES = 3 * CLASSES_PER_OCTAVE; // up to 2^3 = MAX_STRETCH
    // Source frames the kernel reaches on either side of a position at the
    // largest stretch: a source buffer keeps this many before and after it.
    static constexpr int REACH = HALF * MAX_STRETCH + 2;

    // The tables, made on first use; call it once outside any lock the
    // mixing thread takes.
    static const CResamplerKernel& Get();

    // Output frames of one channel read from pfSource (indexable from
    // -REACH to +REACH around every position), starting at dPosition and
    // advancing by dStep; returns the position after the last one.
    double Run(const float* pfSource, double dPosition, double dStep, float* pfOut, unsigned int uiFrames) const;
    // Two channels at once (same positions).
    double Run2(const float* pfLeft, const float* pfRight, double dPosition, double dStep, float* pfOutLeft,
                float* pfOutRight, unsigned int uiFrames) const;
    // Source frames read after a position's own at this step (one more for
    // safety).
    int ReachAfter(double dStep) const;

private:
    CResamplerKernel();
    const CKernelRows& RowsFor(double dStep) const;

    bool m_bWide = false; // eight-wide loops (same weights, another summing order)
    std::vector<float> m_vfTable;
    CKernelRows m_rows;
    std::vector<std::vector<float>> m_vvfStretched;
    CKernelRows m_aStretched[STRETCH_CLASSES];
};
} // namespace FMOD
