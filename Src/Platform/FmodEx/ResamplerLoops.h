#pragma once

// The resampler's inner loops over rows of its table, for one channel or two
// sharing each row, around a dot product of 24 taps that each build of them
// brings (four-wide everywhere, eight-wide where the processor has it).

#include "Platform/FmodEx/Resampler.h"

#include <cstddef>
#include <cstdint>

namespace FMOD
{
namespace
{
// Positions run in 32.32 fixed point inside a loop: whole frames above,
// the fraction below, whose top bits (rounded) pick the row.
constexpr int PHASE_SHIFT = 20;
static_assert(CResamplerKernel::PHASES == 1 << (32 - PHASE_SHIFT), "the row is the fraction's top bits");

inline std::uint64_t ToFixed(double dValue)
{
    return static_cast<std::uint64_t>(dValue * 4294967296.0 + 0.5);
}

inline const float* RowAt(const float* pfTable, std::uint64_t uiPosition)
{
    const auto uiPhase =
        static_cast<std::size_t>(((uiPosition & 0xFFFFFFFFu) + (1u << (PHASE_SHIFT - 1))) >> PHASE_SHIFT);
    return pfTable + uiPhase * CResamplerKernel::TAPS;
}

inline long FirstTap(std::uint64_t uiPosition)
{
    return static_cast<long>(uiPosition >> 32) - (CResamplerKernel::HALF - 1);
}

template <typename FDot>
inline __attribute__((always_inline)) double RowsOne(const float* pfTable, const float* pfSource, double dPosition,
                                                     double dStep, float* pfOut, unsigned int uiFrames, FDot dot)
{
    std::uint64_t uiPosition = ToFixed(dPosition);
    const std::uint64_t uiStep = ToFixed(dStep);
    for (unsigned int i = 0; i < uiFrames; ++i, uiPosition += uiStep)
    {
        float fUnused = 0.0f;
        dot(RowAt(pfTable, uiPosition), pfSource + FirstTap(uiPosition), nullptr, pfOut[i], fUnused);
    }
    return double(uiPosition) / 4294967296.0;
}

template <typename FDot>
inline __attribute__((always_inline)) double RowsTwo(const float* pfTable, const float* pfLeft, const float* pfRight,
                                                     double dPosition, double dStep, float* pfOutLeft,
                                                     float* pfOutRight, unsigned int uiFrames, FDot dot)
{
    std::uint64_t uiPosition = ToFixed(dPosition);
    const std::uint64_t uiStep = ToFixed(dStep);
    for (unsigned int i = 0; i < uiFrames; ++i, uiPosition += uiStep)
    {
        const long iFirst = FirstTap(uiPosition);
        dot(RowAt(pfTable, uiPosition), pfLeft + iFirst, pfRight + iFirst, pfOutLeft[i], pfOutRight[i]);
    }
    return double(uiPosition) / 4294967296.0;
}
} // namespace

// The eight-wide build (ResamplerWide.cpp, compiled for AVX2 and FMA): call
// it only when HasWideLoops says this processor runs it.
bool HasWideLoops();
double RunOneWide(const float* pfTable, const float* pfSource, double dPosition, double dStep, float* pfOut,
                  unsigned int uiFrames);
double RunTwoWide(const float* pfTable, const float* pfLeft, const float* pfRight, double dPosition, double dStep,
                  float* pfOutLeft, float* pfOutRight, unsigned int uiFrames);
// iCount taps of the stretched kernel from pfSource, the k-th weight at
// prototype entry (uiAt + k * uiStep) >> 8, normalised by the weights' sum.
float StretchedWide(const float* pfPrototype, const float* pfSource, int iCount, std::uint32_t uiAt,
                    std::uint32_t uiStep);
} // namespace FMOD
