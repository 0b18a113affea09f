#include "Platform/FmodEx/ResamplerLoops.h"

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>
#endif

namespace FMOD
{
#if defined(__AVX2__) && defined(__FMA__)
namespace
{
inline __attribute__((always_inline)) float Sum8(__m256 v)
{
    // Folds lane i onto i + 4, then i onto i + 2, then the last two: (v0+v4 + v2+v6) + (v1+v5 +
    // v3+v7).
    __m128 h = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    h = _mm_add_ps(h, _mm_movehl_ps(h, h));
    return _mm_cvtss_f32(_mm_add_ss(h, _mm_shuffle_ps(h, h, 1)));
}

// A row of any multiple of eight taps (the 24 of the base table unrolled
// where the count is known), each channel summed in one chain of products.
struct CDot8
{
    int m_iTaps;

    // Needs at least eight taps, as the first eight are multiplied before the loop. Loads are
    // unaligned because the first tap can fall on any frame. With a null pfRight, fRight is left
    // unwritten.
    inline __attribute__((always_inline)) void operator()(const float* pfWeights, const float* pfLeft,
                                                          const float* pfRight, float& fLeft, float& fRight) const
    {
        __m256 w = _mm256_loadu_ps(pfWeights);
        __m256 a = _mm256_mul_ps(w, _mm256_loadu_ps(pfLeft));
        if (pfRight)
        {
            __m256 b = _mm256_mul_ps(w, _mm256_loadu_ps(pfRight));
            for (int k = 8; k < m_iTaps; k += 8)
            {
                w = _mm256_loadu_ps(pfWeights + k);
                a = _mm256_fmadd_ps(w, _mm256_loadu_ps(pfLeft + k), a);
                b = _mm256_fmadd_ps(w, _mm256_loadu_ps(pfRight + k), b);
            }
            // Both sums at once: [a b] pairs, halves added, pairs added.
            const __m256 vPairs = _mm256_hadd_ps(a, b);
            // vPairs holds a0+a1, a2+a3, b0+b1, b2+b3 in its low half and the same for lanes 4 to
            // 7 above. This order differs from Sum8's, so one channel's last bits may depend on
            // whether it ran alone or paired.
            const __m128 vHalves = _mm_add_ps(_mm256_castps256_ps128(vPairs), _mm256_extractf128_ps(vPairs, 1));
            const __m128 vSums = _mm_hadd_ps(vHalves, vHalves);
            fLeft = _mm_cvtss_f32(vSums);
            fRight = _mm_cvtss_f32(_mm_shuffle_ps(vSums, vSums, 1));
            return;
        }
        for (int k = 8; k < m_iTaps; k += 8)
            a = _mm256_fmadd_ps(_mm256_loadu_ps(pfWeights + k), _mm256_loadu_ps(pfLeft + k), a);
        fLeft = Sum8(a);
    }
};
} // namespace

bool HasWideLoops()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

double RunOneWide(const CKernelRows& rows, const float* pfSource, double dPosition, double dStep, float* pfOut,
                  unsigned int uiFrames)
{
    // Passing the constant lets the inlined loop have a fixed count: for 24 taps, k = 8 and 16.
    if (rows.m_iTaps == CResamplerKernel::TAPS)
        return RowsOne(rows, pfSource, dPosition, dStep, pfOut, uiFrames, CDot8{CResamplerKernel::TAPS});
    return RowsOne(rows, pfSource, dPosition, dStep, pfOut, uiFrames, CDot8{rows.m_iTaps});
}

double RunTwoWide(const CKernelRows& rows, const float* pfLeft, const float* pfRight, double dPosition, double dStep,
                  float* pfOutLeft, float* pfOutRight, unsigned int uiFrames)
{
    if (rows.m_iTaps == CResamplerKernel::TAPS)
        return RowsTwo(rows, pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames,
                       CDot8{CResamplerKernel::TAPS});
    return RowsTwo(rows, pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames, CDot8{rows.m_iTaps});
}
#else
// Built without the eight-wide instructions: never chosen.
bool HasWideLoops()
{
    return false;
}

// Writes no output and does not advance the position.
double RunOneWide(const CKernelRows&, const float*, double dPosition, double, float*, unsigned int)
{
    return dPosition;
}

double RunTwoWide(const CKernelRows&, const float*, const float*, double dPosition, double, float*, float*,
                  unsigned int)
{
    return dPosition;
}
#endif
} // namespace FMOD
