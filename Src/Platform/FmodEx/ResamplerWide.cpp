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
    __m128 h = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    h = _mm_add_ps(h, _mm_movehl_ps(h, h));
    return _mm_cvtss_f32(_mm_add_ss(h, _mm_shuffle_ps(h, h, 1)));
}

struct CDot8
{
    inline __attribute__((always_inline)) void operator()(const float* pfWeights, const float* pfLeft,
                                                          const float* pfRight, float& fLeft, float& fRight) const
    {
        const __m256 w0 = _mm256_loadu_ps(pfWeights);
        const __m256 w1 = _mm256_loadu_ps(pfWeights + 8);
        const __m256 w2 = _mm256_loadu_ps(pfWeights + 16);
        __m256 a = _mm256_mul_ps(w0, _mm256_loadu_ps(pfLeft));
        a = _mm256_fmadd_ps(w1, _mm256_loadu_ps(pfLeft + 8), a);
        if (pfRight)
        {
            __m256 b = _mm256_mul_ps(w0, _mm256_loadu_ps(pfRight));
            b = _mm256_fmadd_ps(w1, _mm256_loadu_ps(pfRight + 8), b);
            b = _mm256_fmadd_ps(w2, _mm256_loadu_ps(pfRight + 16), b);
            a = _mm256_fmadd_ps(w2, _mm256_loadu_ps(pfLeft + 16), a);
            // Both sums at once: [a b] pairs, halves added, pairs added.
            const __m256 vPairs = _mm256_hadd_ps(a, b);
            const __m128 vHalves = _mm_add_ps(_mm256_castps256_ps128(vPairs), _mm256_extractf128_ps(vPairs, 1));
            const __m128 vSums = _mm_hadd_ps(vHalves, vHalves);
            fLeft = _mm_cvtss_f32(vSums);
            fRight = _mm_cvtss_f32(_mm_shuffle_ps(vSums, vSums, 1));
            return;
        }
        fLeft = Sum8(_mm256_fmadd_ps(w2, _mm256_loadu_ps(pfLeft + 16), a));
    }
};
} // namespace

bool HasWideLoops()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

double RunOneWide(const float* pfTable, const float* pfSource, double dPosition, double dStep, float* pfOut,
                  unsigned int uiFrames)
{
    return RowsOne(pfTable, pfSource, dPosition, dStep, pfOut, uiFrames, CDot8());
}

double RunTwoWide(const float* pfTable, const float* pfLeft, const float* pfRight, double dPosition, double dStep,
                  float* pfOutLeft, float* pfOutRight, unsigned int uiFrames)
{
    return RowsTwo(pfTable, pfLeft, pfRight, dPosition, dStep, pfOutLeft, pfOutRight, uiFrames, CDot8());
}
float StretchedWide(const float* pfPrototype, const float* pfSource, int iCount, std::uint32_t uiAt,
                    std::uint32_t uiStep)
{
    const __m256i vLanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i vAt =
        _mm256_add_epi32(_mm256_set1_epi32(int(uiAt)), _mm256_mullo_epi32(vLanes, _mm256_set1_epi32(int(uiStep))));
    const __m256i vStride = _mm256_set1_epi32(int(uiStep * 8u));
    __m256 vSum = _mm256_setzero_ps();
    __m256 vWeights = _mm256_setzero_ps();
    for (int k = 0; k < iCount; k += 8)
    {
        // Lanes past the count read frames the caller keeps, at zero weight.
        const __m256i vKeep = _mm256_cmpgt_epi32(_mm256_set1_epi32(iCount - k), vLanes);
        const __m256 vWeight =
            _mm256_and_ps(_mm256_i32gather_ps(pfPrototype, _mm256_srli_epi32(vAt, 8), 4), _mm256_castsi256_ps(vKeep));
        vSum = _mm256_fmadd_ps(vWeight, _mm256_loadu_ps(pfSource + k), vSum);
        vWeights = _mm256_add_ps(vWeights, vWeight);
        vAt = _mm256_add_epi32(vAt, vStride);
    }
    const float fWeights = Sum8(vWeights);
    return fWeights != 0.0f ? Sum8(vSum) / fWeights : 0.0f;
}
#else
// Built without the eight-wide instructions: never chosen.
bool HasWideLoops()
{
    return false;
}

double RunOneWide(const float*, const float*, double dPosition, double, float*, unsigned int)
{
    return dPosition;
}

double RunTwoWide(const float*, const float*, const float*, double dPosition, double, float*, float*, unsigned int)
{
    return dPosition;
}

float StretchedWide(const float*, const float*, int, std::uint32_t, std::uint32_t)
{
    return 0.0f;
}
#endif
} // namespace FMOD
