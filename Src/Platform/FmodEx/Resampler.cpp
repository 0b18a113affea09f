#include "Platform/FmodEx/Resampler.h"

#include "Platform/FmodEx/ResamplerLoops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace FMOD
{
namespace
{
constexpr double PI = 3.14159265358979323846;
// About 90 dB of stop band for the kernel's length.
constexpr double KAISER_BETA = 8.96;

typedef float CFloat4 __attribute__((vector_size(16)));

inline __attribute__((always_inline)) CFloat4 Load4(const float* pf)
{
    CFloat4 v;
    std::memcpy(&v, pf, sizeof(v));
    return v;
}

inline __attribute__((always_inline)) float Sum4(CFloat4 v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// Zeroth-order modified Bessel function of the first kind, by its series.
double BesselI0(double dX)
{
    double dSum = 1.0;
    double dTerm = 1.0;
    for (int k = 1; k < 64 && dTerm > 1e-20 * dSum; ++k)
    {
        const double dHalf = dX / (2.0 * k);
        dTerm *= dHalf * dHalf;
        dSum += dTerm;
    }
    return dSum;
}

// The windowed sinc at u source frames from the centre; exactly zero at
// every other whole frame, so a whole-frame position copies its frame.
double Kernel(double dU)
{
    const double dHalf = CResamplerKernel::HALF;
    if (std::fabs(dU) >= dHalf)
        return 0.0;
    const double dRounded = std::round(dU);
    double dSinc = 1.0;
    if (dU != 0.0)
        dSinc = dU == dRounded ? 0.0 : std::sin(PI * dU) / (PI * dU);
    const double dRatio = dU / dHalf;
    return dSinc * BesselI0(KAISER_BETA * std::sqrt(1.0 - dRatio * dRatio)) / BesselI0(KAISER_BETA);
}
// The kernel at every 1/PHASES frame from -HALF to +HALF, in which the
// stretched kernels are looked up (linearly between entries).
std::vector<double> Prototype()
{
    constexpr int HALF = CResamplerKernel::HALF;
    constexpr int PHASES = CResamplerKernel::PHASES;
    std::vector<double> vdPrototype(std::size_t(2 * HALF) * PHASES + 2, 0.0);
    for (std::size_t m = 0; m <= std::size_t(2 * HALF) * PHASES; ++m)
        vdPrototype[m] = Kernel(double(m) / PHASES - HALF);
    return vdPrototype;
}

double Lookup(const std::vector<double>& vdPrototype, double dU)
{
    constexpr int HALF = CResamplerKernel::HALF;
    if (std::fabs(dU) >= HALF)
        return 0.0;
    const double dAt = (dU + HALF) * CResamplerKernel::PHASES;
    const auto uiAt = static_cast<std::size_t>(dAt);
    const double dFraction = dAt - double(uiAt);
    return vdPrototype[uiAt] + dFraction * (vdPrototype[uiAt + 1] - vdPrototype[uiAt]);
}

// Rows of a kernel: the weight of tap k at phase p is fnWeight of its
// distance from the position, k - (iHalf - 1) - p / phases, and every row
// is normalised to unit gain (a constant stays exactly constant).
template <typename FWeight>
void FillRows(std::vector<float>& vfTable, CKernelRows& rows, int iTaps, int iHalf, int iPhaseShift, FWeight fnWeight)
{
    const int iPhases = 1 << (32 - iPhaseShift);
    vfTable.assign(std::size_t(iPhases + 1) * std::size_t(iTaps), 0.0f);
    std::vector<double> vdWeights(static_cast<std::size_t>(iTaps));
    for (int p = 0; p <= iPhases; ++p)
    {
        double dSum = 0.0;
        for (int k = 0; k < iTaps; ++k)
        {
            vdWeights[std::size_t(k)] = fnWeight(double(k - (iHalf - 1)) - double(p) / iPhases);
            dSum += vdWeights[std::size_t(k)];
        }
        for (int k = 0; k < iTaps; ++k)
            vfTable[std::size_t(p) * std::size_t(iTaps) + std::size_t(k)] =
                static_cast<float>(vdWeights[std::size_t(k)] / dSum);
    }
    rows = CKernelRows{vfTable.data(), iTaps, iHalf, iPhaseShift};
}
} // namespace

CResamplerKernel::CResamplerKernel() : m_vvfStretched(STRETCH_CLASSES)
{
    static_assert(PHASES == 1 << 12, "the base table's row is the fraction's top 12 bits");
    FillRows(m_vfTable, m_rows, TAPS, HALF, 20, [](double dU) { return Kernel(dU); });
    // A stretched class's rows are as fine, measured on the kernel, as the
    // base table's: the wider the kernel, the fewer phases between frames.
    const std::vector<double> vdPrototype = Prototype();
    for (int c = 0; c < STRETCH_CLASSES; ++c)
    {
        const double dStretch = std::exp2(double(c + 1) / CLASSES_PER_OCTAVE);
        const int iHalf = static_cast<int>(std::ceil(HALF * dStretch - 1e-9));
        const int iTaps = (2 * iHalf + 7) / 8 * 8;
        const int iOctave = c / CLASSES_PER_OCTAVE + 1;
        FillRows(m_vvfStretched[std::size_t(c)], m_aStretched[c], iTaps, iHalf, 20 + iOctave,
                 [&](double dU) { return Lookup(vdPrototype, dU / dStretch); });
    }
    m_bWide = HasWideLoops();
}

const CResamplerKernel& CResamplerKernel::Get()
{
    static const CResamplerKernel s_kernel;
    return s_kernel;
}

const CKernelRows& CResamplerKernel::RowsFor(double dStep) const
{
    if (dStep <= 1.0)
        return m_rows;
    // The class at or above the step: its cutoff is never above the output's half rate.
    const double dClass = std::ceil(std::log2(std::min<double>(dStep, MAX_STRETCH)) * CLASSES_PER_OCTAVE - 1e-9);
    const int iClass = std::clamp(static_cast<int>(dClass), 1, STRETCH_CLASSES);
    return m_aStretched[iClass - 1];
}

int CResamplerKernel::ReachAfter(double dStep) const
{
    const CKernelRows& rows = RowsFor(dStep);
    return rows.m_iTaps - rows.m_iHalf + 1;
}

namespace
{
// Portable four-wide dot products over a row of any multiple of eight taps
// (the 24 of the base table unrolled where the count is known).
struct CDot4
{
    int m_iTaps;

    inline __attribute__((always_inline)) float Dot(const float* pfWeights, const float* pfSource) const
    {
        CFloat4 a = Load4(pfWeights) * Load4(pfSource);
        CFloat4 b = Load4(pfWeights + 4) * Load4(pfSource + 4);
        for (int k = 8; k < m_iTaps; k += 8)
        {
            a += Load4(pfWeights + k) * Load4(pfSource + k);
            b += Load4(pfWeights + k + 4) * Load4(pfSource + k + 4);
        }
        return Sum4(a + b);
    }
    inline __attribute__((always_inline)) void operator()(const float* pfWeights, const float* pfLeft,
                                                          const float* pfRight, float& fLeft, float& fRight) const
    {
        fLeft = Dot(pfWeights, pfLeft);
        if (pfRight)
            fRight = Dot(pfWeights, pfRight);
    }
};
} // namespace

double CResamplerKernel::Run(const float* pfSource, double dPosition, double dStep, float* pfOut,
                             unsigned int uiFrames) const
{
    if (dStep == 1.0 && dPosition == std::floor(dPosition))
    {
        const auto iFirst = static_cast<long>(dPosition);
        std::memcpy(pfOut, pfSource + iFirst, uiFrames * sizeof(float));
        return dPosition + uiFrames;
    }
    const CKernelRows& rows = RowsFor(dStep);
    if (m_bWide)
        return RunOneWide(rows, pfSource, dPosition, dStep, pfOut, uiFrames);
    if (rows.m_iTaps == TAPS)
        return RowsOne(rows, pfSource, dPosition, dStep, pfOut, uiFrames, CDot4{TAPS});
    return RowsOne(rows, pfSource, dPosition, dStep, pfOut, uiFrames, CDot4{rows.m_iTaps});
}

double CResamplerKernel::Run2(const float* pfLeft, const float* pfRight, double dPosition, double dStep,
                              float* pfOutLeft, float* pfOutRight, unsigned int uiFrames) const
{
    if (dStep == 1.0 && dPosition == std::floor(dPosition))
    {
        Run(pfLeft, dPosition, dStep, pfOutLeft, uiFrames);
        return Run(pfRight, dPosition, dStep, pfOutRight, uiFrames);
    }
    const CKernelRows& rows = RowsFor(dStep);
    if (m_bWide)
        return RunTwoWide(rows, pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames);
    if (rows.m_iTaps == TAPS)
        return RowsTwo(rows, pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames, CDot4{TAPS});
    return RowsTwo(rows, pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames, CDot4{rows.m_iTaps});
}
} // namespace FMOD
