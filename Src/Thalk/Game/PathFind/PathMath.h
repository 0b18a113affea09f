#pragma once

#include "Thalk/Game/PathFind/PathFind.h"

#include <cmath>
#include <cstdint>

namespace Thalk
{
// Truncation toward zero of a cell coordinate. Values no grid can hold (and
// NaN) become a coordinate far outside every grid, which reads as blocked,
// instead of an undefined conversion.
inline int32_t TruncToCell(float fV)
{
    constexpr float LIMIT = 1073741824.0f; // 2^30
    if (!(fV > -LIMIT && fV < LIMIT))
        return -(int32_t(1) << 30);
    return static_cast<int32_t>(fV);
}

inline int64_t CellDistance2(const CPathCell& kA, const CPathCell& kB)
{
    const int64_t iDx = int64_t(kA.x) - kB.x;
    const int64_t iDy = int64_t(kA.y) - kB.y;
    return iDx * iDx + iDy * iDy;
}

inline float CellDistance(const CPathCell& kA, const CPathCell& kB)
{
    return std::sqrt(static_cast<float>(CellDistance2(kA, kB)));
}

// The cells of ring r around the centre (the border of the square of side
// 2r + 1) in the order a scan of the whole square meets them: dx outer, dy
// inner, both ascending. The inner cells were the earlier rings.
template <class F> void ForEachRingCell(const CPathCell& kCentre, int32_t r, F&& fnCell)
{
    for (int32_t iDx = -r; iDx <= r; ++iDx)
    {
        const bool bSide = iDx == -r || iDx == r;
        for (int32_t iDy = -r; iDy <= r; iDy = (bSide || iDy == r) ? iDy + 1 : r)
            fnCell(CPathCell{kCentre.x + iDx, kCentre.y + iDy});
    }
}
} // namespace Thalk
