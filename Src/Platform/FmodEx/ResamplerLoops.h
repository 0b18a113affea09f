#pragma once

// The resampler's inner loops over rows of a kernel table, for one channel or
// two sharing each row, around a dot product that each build of them brings
// (four-wide everywhere, eight-wide where the processor has it).

#include "Platform/FmodEx/Resampler.h"

#include <cstddef>
#include <cstdint>

namespace FMOD
{
namespace
{
// Positions run in 32.32 fixed point inside a loop: whole frames above,
// the fraction below, whose top bits (rounded) pick the row.
inline std::uint64_t ToFixed(double dValue)
{
    return static_cast<std::uint64_t>(dValue * 4294967296.0 + 0.5);
}

inline const float* RowAt(const CKernelRows& rows, std::uint64_t uiPosition)
{
    const auto uiPhase =
        static_cast<std::size_t>(((uiPosition & 0xFFFFFFFFu) + (1u << (rows.m_iPhaseShift - 1))) >> rows.m_iPhaseShift);
    return rows.m_pfTable + uiPhase * std::size_t(rows.m_iTaps);
}

inline long FirstTap(const CKernelRows& rows, std::uint64_t uiPosition)
{
    return static_cast<long>(uiPosition >> 32) - (rows.m_iHalf - 1);
}

template <typename FDot>
inline __attribute__((always_inline)) double RowsOne(const CKernelRows& rows, const float* pfSource, double dPosition,
                                                     double dStep, float* pfOut, unsigned int uiFrames, FDot dot)
{
    std::uint64_t uiPosition = ToFixed(dPosition);
    const std::uint64_t uiStep = ToFixed(dStep);
    for (unsigned int i = 0; i < uiFrames; ++i, uiPosition += uiStep)
    {
        float fUnused = 0.0f;
        dot(RowAt(rows, uiPosition), pfSource + FirstTap(rows, uiPosition), nullptr, pfOut[i], fUnused);
    }
    return double(uiPosition) / 4294967296.0;
}

template <typename FDot>
inline __attribute__((always_inline)) double RowsTwo(const CKernelRows& rows, const float* pfLeft, const float* pfRight,
                                                     double dPosition, double dStep, float* pfOutLeft,
                                                     float* pfOutRight, unsigned int uiFrames, FDot dot)
{
    std::uint64_t uiPosition = ToFixed(dPosition);
    const std::uint64_t uiStep = ToFixed(dStep);
    for (unsigned int i = 0; i < uiFrames; ++i, uiPosition += uiStep)
    {
        const long iFirst = FirstTap(rows, uiPosition);
        dot(RowAt(rows, uiPosition), pfLeft + iFirst, pfRight + iFirst, pfOutLeft[i], pfOutRight[i]);
    }
    return double(uiPosition) / 4294967296.0;
}
} // namespace

// The eight-wide build (ResamplerWide.cpp, compiled for AVX2 and FMA): call
// it only when HasWideLoops says this processor runs it.
bool HasWideLoops();
double RunOneWide(const CKernelRows& rows, const float* pfSource, double dPosition, double dStep, float* pfOut,
                  unsigned int uiFrames);
double RunTwoWide(const CKernelRows& rows, const float* pfLeft, const float* pfRight, double dPosition, double dStep,
                  float* pfOutLeft, float* pfOutRight, unsigned int uiFrames);
} // namespace FMOD
