#pragma once

#include "Thalk/Game/PathFind/PathFind.h"

#include <algorithm>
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

// The cells of ring r that lie inside a grid of the given size, in the order
// of ForEachRingCell; the scan costs what the grid holds of the ring, however
// far outside the centre lies.
template <class F>
void ForEachRingCellWithin(const CPathCell& kCentre, int32_t r, int32_t iWidth, int32_t iHeight, F&& fnCell)
{
    const int64_t iLeft = int64_t(kCentre.x) - r;
    const int64_t iRight = int64_t(kCentre.x) + r;
    const int64_t iBottom = int64_t(kCentre.y) - r;
    const int64_t iTop = int64_t(kCentre.y) + r;
    const int64_t iFromY = std::max<int64_t>(iBottom, 0);
    const int64_t iToY = std::min<int64_t>(iTop, int64_t(iHeight) - 1);
    for (int64_t x = std::max<int64_t>(iLeft, 0); x <= std::min<int64_t>(iRight, int64_t(iWidth) - 1); ++x)
    {
        const int32_t i = static_cast<int32_t>(x);
        if (x == iLeft || x == iRight)
        {
            for (int64_t y = iFromY; y <= iToY; ++y)
                fnCell(CPathCell{i, static_cast<int32_t>(y)});
            continue;
        }
        if (iBottom >= 0 && iBottom < iHeight)
            fnCell(CPathCell{i, static_cast<int32_t>(iBottom)});
        if (iTop >= 0 && iTop < iHeight)
            fnCell(CPathCell{i, static_cast<int32_t>(iTop)});
    }
}
} // namespace Thalk
