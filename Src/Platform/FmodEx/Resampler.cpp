#include "Platform/FmodEx/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FMOD
{
namespace
{
constexpr double PI = 3.14159265358979323846;
// About 90 dB of stop band for the kernel's length.
constexpr double KAISER_BETA = 8.96;

typedef float CFloat4 __attribute__((vector_size(16)));

CFloat4 Load4(const float* pf)
{
    CFloat4 v;
    std::memcpy(&v, pf, sizeof(v));
    return v;
}

float Sum4(CFloat4 v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

static_assert(CResamplerKernel::TAPS == 24, "the dot products below are unrolled for 24 taps");

float Dot24(const float* pfWeights, const float* pfSource)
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

CResamplerKernel::CResamplerKernel() : m_vfTable(std::size_t(PHASES + 1) * TAPS)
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
}

const CResamplerKernel& CResamplerKernel::Get()
{
    static const CResamplerKernel s_kernel;
    return s_kernel;
}

long CResamplerKernel::StretchedWeights(double dPosition, double dStretch, float* pfWeights, int& iCount) const
{
    const double dReach = HALF * dStretch;
    const auto iFirst = static_cast<long>(std::floor(dPosition - dReach)) + 1;
    const auto iLast = static_cast<long>(std::ceil(dPosition + dReach)) - 1;
    float fSum = 0.0f;
    iCount = 0;
    for (long i = iFirst; i <= iLast; ++i, ++iCount)
    {
        // Where the table holds the kernel at u = (i - position) / stretch.
        const double dV = (double(i) - dPosition) / dStretch + double(HALF - 1);
        float fWeight = 0.0f;
        if (dV > -1.0 && dV < double(TAPS - 1))
        {
            const auto iTap = static_cast<int>(std::ceil(dV));
            const auto iPhase = static_cast<int>((double(iTap) - dV) * PHASES + 0.5);
            fWeight = Row(iPhase)[iTap];
        }
        pfWeights[iCount] = fWeight;
        fSum += fWeight;
    }
    const float fScale = fSum != 0.0f ? 1.0f / fSum : 0.0f;
    for (int k = 0; k < iCount; ++k)
        pfWeights[k] *= fScale;
    return iFirst;
}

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
        for (unsigned int i = 0; i < uiFrames; ++i, dPosition += dStep)
        {
            const auto iFrame = static_cast<long>(dPosition);
            const auto iPhase = static_cast<int>((dPosition - double(iFrame)) * PHASES + 0.5);
            pfOut[i] = Dot24(Row(iPhase), pfSource + iFrame - (HALF - 1));
        }
        return dPosition;
    }
    const double dStretch = std::min<double>(dStep, MAX_STRETCH);
    float afWeights[2 * REACH];
    for (unsigned int i = 0; i < uiFrames; ++i, dPosition += dStep)
    {
        int iCount = 0;
        const float* pfFrom = pfSource + StretchedWeights(dPosition, dStretch, afWeights, iCount);
        float fSum = 0.0f;
        for (int k = 0; k < iCount; ++k)
            fSum += afWeights[k] * pfFrom[k];
        pfOut[i] = fSum;
    }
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
    for (unsigned int i = 0; i < uiFrames; ++i, dPosition += dStep)
    {
        const auto iFrame = static_cast<long>(dPosition);
        const float* pfWeights = Row(static_cast<int>((dPosition - double(iFrame)) * PHASES + 0.5));
        const long iFirst = iFrame - (HALF - 1);
        pfOutLeft[i] = Dot24(pfWeights, pfLeft + iFirst);
        pfOutRight[i] = Dot24(pfWeights, pfRight + iFirst);
    }
    return dPosition;
}
} // namespace FMOD
