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

static_assert(CResamplerKernel::TAPS == 24, "the dot products below are unrolled for 24 taps");

inline __attribute__((always_inline)) float Dot24(const float* pfWeights, const float* pfSource)
{
    CFloat4 a = Load4(pfWeights) * Load4(pfSource);
    CFloat4 b = Load4(pfWeights + 4) * Load4(pfSource + 4);
    a += Load4(pfWeights + 8) * Load4(pfSource + 8);
    b += Load4(pfWeights + 12) * Load4(pfSource + 12);
    a += Load4(pfWeights + 16) * Load4(pfSource + 16);
    b += Load4(pfWeights + 20) * Load4(pfSource + 20);
    return Sum4(a + b);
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
} // namespace

CResamplerKernel::CResamplerKernel()
    : m_vfTable(std::size_t(PHASES + 1) * TAPS), m_vfPrototype(std::size_t(TAPS + PROTOTYPE_SLACK) * PHASES + 1)
{
    for (int p = 0; p <= PHASES; ++p)
    {
        double adWeights[TAPS];
        double dSum = 0.0;
        for (int k = 0; k < TAPS; ++k)
        {
            adWeights[k] = Kernel(double(k - (HALF - 1)) - double(p) / PHASES);
            dSum += adWeights[k];
        }
        // Unit gain at every phase: a constant stays exactly constant.
        for (int k = 0; k < TAPS; ++k)
            m_vfTable[std::size_t(p) * TAPS + std::size_t(k)] = static_cast<float>(adWeights[k] / dSum);
    }
    // Zeros after the kernel's end: the eight-wide loop reads up to 7 taps past it.
    for (std::size_t m = 0; m <= std::size_t(TAPS) * PHASES; ++m)
        m_vfPrototype[m] = static_cast<float>(Kernel(double(m) / PHASES - HALF));
    m_bWide = HasWideLoops();
}

const CResamplerKernel& CResamplerKernel::Get()
{
    static const CResamplerKernel s_kernel;
    return s_kernel;
}

float CResamplerKernel::Stretched(const float* pfSource, double dPosition, double dStretch) const
{
    // The taps step through the finely sampled kernel by PHASES / stretch
    // entries, in 24.8 fixed point; the weights are normalised by their sum.
    const double dReach = HALF * dStretch;
    const auto iFirst = static_cast<long>(std::floor(dPosition - dReach)) + 1;
    const auto iLast = static_cast<long>(std::ceil(dPosition + dReach)) - 1;
    const double dScale = PHASES / dStretch;
    const auto uiAt = static_cast<std::uint32_t>(((double(iFirst) - dPosition) * dScale + HALF * PHASES) * 256.0 + 0.5);
    const auto uiStep = static_cast<std::uint32_t>(dScale * 256.0 + 0.5);
    const int iCount = static_cast<int>(iLast - iFirst + 1);
    if (m_bWide)
        return StretchedWide(m_vfPrototype.data(), pfSource + iFirst, iCount, uiAt, uiStep);
    float fSum = 0.0f;
    float fWeights = 0.0f;
    for (int k = 0; k < iCount; ++k)
    {
        const float fWeight = m_vfPrototype[(uiAt + std::uint32_t(k) * uiStep) >> 8];
        fSum += fWeight * pfSource[iFirst + k];
        fWeights += fWeight;
    }
    return fWeights != 0.0f ? fSum / fWeights : 0.0f;
}

namespace
{
// Portable four-wide dot products.
struct CDot4
{
    inline __attribute__((always_inline)) void operator()(const float* pfWeights, const float* pfLeft,
                                                          const float* pfRight, float& fLeft, float& fRight) const
    {
        fLeft = Dot24(pfWeights, pfLeft);
        if (pfRight)
            fRight = Dot24(pfWeights, pfRight);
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
    if (dStep <= 1.0)
    {
        return m_bWide ? RunOneWide(m_vfTable.data(), pfSource, dPosition, dStep, pfOut, uiFrames)
                       : RowsOne(m_vfTable.data(), pfSource, dPosition, dStep, pfOut, uiFrames, CDot4());
    }
    const double dStretch = std::min<double>(dStep, MAX_STRETCH);
    for (unsigned int i = 0; i < uiFrames; ++i, dPosition += dStep)
        pfOut[i] = Stretched(pfSource, dPosition, dStretch);
    return dPosition;
}

double CResamplerKernel::Run2(const float* pfLeft, const float* pfRight, double dPosition, double dStep,
                              float* pfOutLeft, float* pfOutRight, unsigned int uiFrames) const
{
    if (dStep > 1.0 || (dStep == 1.0 && dPosition == std::floor(dPosition)))
    {
        Run(pfLeft, dPosition, dStep, pfOutLeft, uiFrames);
        return Run(pfRight, dPosition, dStep, pfOutRight, uiFrames);
    }
    return m_bWide
               ? RunTwoWide(m_vfTable.data(), pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames)
               : RowsTwo(m_vfTable.data(), pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames, CDot4());
}
} // namespace FMOD
