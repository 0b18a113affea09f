/*
 * Recolours the pixels of one rasterised glyph, in place, into the outline, halo or shadow its
 * font definition names. GuiFontEffectFromName turns the name into an effect, and
 * ApplyGuiFontEffect widens the glyph's bitmap by a margin and runs that effect's filters over the
 * region. A filter first takes a CRegionCopy and decides from the copy alone, while it writes to
 * the live buffer; pixels already written therefore never influence later ones within a pass.
 * Between passes they do, which is how Border builds its second ring on the first.
 */
#include "Sdk/GUI/GuiFontEffects.h"

#include <vector>

namespace Sdk
{
namespace
{
// These thresholds are compared with the alpha a pixel had before the pass. Both ring alphas, 186
// and 96, are at least kStrong, so a later pass takes a drawn ring for part of the glyph.
constexpr std::uint8_t kStrong = 50;
constexpr std::uint8_t kVeryStrong = 150;
constexpr std::uint8_t kFaintMax = 124;
constexpr std::uint8_t kFringeGrey = 204;
constexpr std::uint8_t kBorderAlpha = 186;
constexpr std::uint8_t kOuterBorderAlpha = 96;
constexpr unsigned int kShadowShift = 2;

// The region as it was, row after row, four bytes a pixel.
class CRegionCopy
{
public:
    // Keeps a reference to the region, so the region must outlive the copy. The rows are packed
    // without the stride's gap, which is why Alpha multiplies by the width and PixelAt by the
    // stride.
    explicit CRegionCopy(const CGuiGlyphRegion& region) : m_region(region)
    {
        m_vPixels.resize(size_t(region.uiWidth) * region.uiHeight * 4);
        for (unsigned int y = 0; y < region.uiHeight; ++y)
        {
            const std::uint8_t* pRow = region.pTopLeft + size_t(y) * region.uiStride * 4;
            std::copy(pRow, pRow + size_t(region.uiWidth) * 4, m_vPixels.begin() + size_t(y) * region.uiWidth * 4);
        }
    }

    std::uint8_t Alpha(unsigned int x, unsigned int y) const
    {
        return m_vPixels[(size_t(y) * m_region.uiWidth + x) * 4 + 3];
    }

    // Whether a pixel of the 3 x 3 neighbourhood (clipped) has at least that alpha.
    bool Touches(unsigned int x, unsigned int y, std::uint8_t uiAlpha) const
    {
        // The pixel itself is part of the neighbourhood, so a pixel that already has the alpha
        // touches itself. Callers that want a neighbour test their own pixel's alpha first.
        bool bFound = false;
        ForNeighbours(x, y,
                      [&](unsigned int nx, unsigned int ny, unsigned int) { bFound |= Alpha(nx, ny) >= uiAlpha; });
        return bFound;
    }

    // Calls f(x, y, weight) for each pixel of the clipped 3 x 3 neighbourhood;
    // the weight is 6 for the pixel, 4 beside it and 1 on the diagonals.
    template <typename F> void ForNeighbours(unsigned int x, unsigned int y, F&& f) const
    {
        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                // Signed arithmetic lets the neighbour left of column 0 become -1 and be skipped;
                // unsigned it would wrap to a huge index.
                const long nx = long(x) + dx;
                const long ny = long(y) + dy;
                if (nx < 0 || ny < 0 || nx >= long(m_region.uiWidth) || ny >= long(m_region.uiHeight))
                {
                    continue;
                }
                // The weights add up to 26 inside the region, 20 on an edge (6 + 3 * 4 + 2 * 1)
                // and 15 in a corner (6 + 2 * 4 + 1), for regions at least two pixels wide and
                // high.
                const unsigned int uiWeight = (dx == 0 && dy == 0) ? 6 : (dx == 0 || dy == 0) ? 4 : 1;
                f(static_cast<unsigned int>(nx), static_cast<unsigned int>(ny), uiWeight);
            }
        }
    }

private:
    const CGuiGlyphRegion& m_region;
    std::vector<std::uint8_t> m_vPixels;
};

std::uint8_t* PixelAt(const CGuiGlyphRegion& region, unsigned int x, unsigned int y)
{
    return region.pTopLeft + (size_t(y) * region.uiStride + x) * 4;
}

void Set(std::uint8_t* pPixel, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    pPixel[0] = r;
    pPixel[1] = g;
    pPixel[2] = b;
    pPixel[3] = a;
}

bool IsEmpty(const CGuiGlyphRegion& region)
{
    return region.pTopLeft == nullptr || region.uiWidth == 0 || region.uiHeight == 0;
}

// The source pixels of a shadow: all but the last two rows and columns, so
// that the shadow two pixels further stays inside the region.
template <typename F> void ForShadowSources(const CGuiGlyphRegion& region, const CRegionCopy& before, F&& f)
{
    // Without this test the unsigned subtractions below would wrap for a region narrower or lower
    // than the shift, and the loops would run far outside it.
    if (region.uiWidth <= kShadowShift || region.uiHeight <= kShadowShift)
    {
        return;
    }
    for (unsigned int y = 0; y < region.uiHeight - kShadowShift; ++y)
    {
        for (unsigned int x = 0; x < region.uiWidth - kShadowShift; ++x)
        {
            // The shadow falls only on pixels that were fully transparent, so it never covers the
            // glyph, not even its faint edge. Both alphas come from the copy: a shadow pixel just
            // written cannot cast a shadow of its own.
            if (before.Alpha(x, y) != 0 && before.Alpha(x + kShadowShift, y + kShadowShift) == 0)
            {
                f(x, y, PixelAt(region, x + kShadowShift, y + kShadowShift));
            }
        }
    }
}
} // namespace

EGuiFontEffect GuiFontEffectFromName(const std::string& strName)
{
    static const struct
    {
        const char* szName;
        EGuiFontEffect eEffect;
    } kNames[] = {
        {"NoEffect", EGuiFontEffect::None},         {"Border", EGuiFontEffect::Border},
        {"Shadow", EGuiFontEffect::Shadow},         {"SoftBorder", EGuiFontEffect::SoftBorder},
        {"SoftShadow", EGuiFontEffect::SoftShadow},
    };
    for (const auto& name : kNames)
    {
        if (strName == name.szName)
        {
            return name.eEffect;
        }
    }
    // The comparison found no match, so an empty or misspelt name ends here too, not at None.
    return EGuiFontEffect::Unnamed;
}

void GrowGlyphOutline(const CGuiGlyphRegion& region, std::uint8_t uiAlpha)
{
    if (IsEmpty(region))
    {
        return;
    }
    const CRegionCopy before(region);
    for (unsigned int y = 0; y < region.uiHeight; ++y)
    {
        for (unsigned int x = 0; x < region.uiWidth; ++x)
        {
            // The pixel's own alpha is below the threshold, so a hit in Touches must come from a
            // neighbour. Each call thus grows the shape by exactly one pixel, diagonals included,
            // and replaces faint edge pixels of alpha 1 to 49 as well.
            if (before.Alpha(x, y) < kStrong && before.Touches(x, y, kStrong))
            {
                Set(PixelAt(region, x, y), 0, 0, 0, uiAlpha);
            }
        }
    }
}

void CleanGlyphOutlineFringe(const CGuiGlyphRegion& region)
{
    if (IsEmpty(region))
    {
        return;
    }
    const CRegionCopy before(region);
    for (unsigned int y = 0; y < region.uiHeight; ++y)
    {
        for (unsigned int x = 0; x < region.uiWidth; ++x)
        {
            const std::uint8_t uiAlpha = before.Alpha(x, y);
            // An empty pixel may still carry a colour under its zero alpha; beside the glyph it is
            // reset to transparent black.
            if (uiAlpha == 0 && before.Touches(x, y, kStrong))
            {
                Set(PixelAt(region, x, y), 0, 0, 0, 0);
            }
            else if (uiAlpha >= 1 && uiAlpha <= kFaintMax && before.Touches(x, y, kVeryStrong))
            {
                // Colour and alpha are both raised to 204: an edge pixel of alpha 100 beside a
                // ring pixel of 186 becomes a light grey of alpha 204.
                Set(PixelAt(region, x, y), kFringeGrey, kFringeGrey, kFringeGrey, kFringeGrey);
            }
        }
    }
}

void DrawGlyphHardShadow(const CGuiGlyphRegion& region)
{
    if (IsEmpty(region))
    {
        return;
    }
    const CRegionCopy before(region);
    ForShadowSources(region, before,
                     [](unsigned int, unsigned int, std::uint8_t* pTarget) { Set(pTarget, 1, 1, 1, 255); });
}

void DrawGlyphSoftShadow(const CGuiGlyphRegion& region)
{
    if (IsEmpty(region))
    {
        return;
    }
    const CRegionCopy before(region);
    ForShadowSources(region, before,
                     [&](unsigned int x, unsigned int y, std::uint8_t* pTarget)
                     {
                         // Nine neighbours of 255 give 2295 / 9 = 255, so the result always fits a
                         // byte. A lone opaque pixel gives 255 / 9 = 28, and one in a corner of
                         // four opaque pixels 1020 / 9 = 113.
                         unsigned int uiSum = 0;
                         before.ForNeighbours(x, y,
                                              [&](unsigned int nx, unsigned int ny, unsigned int)
                                              { uiSum += before.Alpha(nx, ny); });
                         // Divided by 9 also where the neighbourhood is clipped.
                         Set(pTarget, 8, 8, 8, static_cast<std::uint8_t>(uiSum / 9));
                     });
}

void DrawGlyphSoftBorder(const CGuiGlyphRegion& region)
{
    if (IsEmpty(region))
    {
        return;
    }
    const CRegionCopy before(region);
    for (unsigned int y = 0; y < region.uiHeight; ++y)
    {
        for (unsigned int x = 0; x < region.uiWidth; ++x)
        {
            std::uint32_t uiWeighted = 0;
            std::uint32_t uiWeights = 0;
            before.ForNeighbours(x, y,
                                 [&](unsigned int nx, unsigned int ny, unsigned int uiWeight)
                                 {
                                     uiWeighted += uiWeight * before.Alpha(nx, ny);
                                     uiWeights += uiWeight;
                                 });
            // The pixel itself always counts with weight 6, so the divisor is never zero. Dividing
            // by the weights actually visited keeps the halo from fading at the region's border.
            const std::uint32_t uiAverage = uiWeighted / uiWeights;
            const std::uint32_t uiOwn = before.Alpha(x, y);
            // Grey and alpha move from the pixel's own alpha towards 255 and cannot pass it. An
            // empty inner pixel beside a single opaque one has the average 4 * 255 / 26 = 39, and
            // gets grey 34 and alpha 39. An opaque pixel turns white and stays opaque; one with
            // nothing around it becomes all zero.
            const auto uiGrey = static_cast<std::uint8_t>(uiOwn + (255 - uiOwn) * uiAverage * 230 / 65535);
            const auto uiAlpha = static_cast<std::uint8_t>(uiOwn + (255 - uiOwn) * uiAverage / 255);
            Set(PixelAt(region, x, y), uiGrey, uiGrey, uiGrey, uiAlpha);
        }
    }
}

void ApplyGuiFontEffect(EGuiFontEffect eEffect, std::uint8_t* pCellTopLeft, unsigned int uiStride, int iBitmapWidth,
                        int iBitmapRows)
{
    // The signs must be tested before the casts below, where a negative size would become a huge
    // unsigned one.
    if (iBitmapWidth <= 0 || iBitmapRows < 0)
    {
        return;
    }
    // Two pixels of margin on each side: a bitmap of 10 x 12 gives a region of 14 x 16. The
    // caller's buffer must hold that margin, since the filters write into it.
    const CGuiGlyphRegion region{pCellTopLeft, uiStride, static_cast<unsigned int>(iBitmapWidth) + 4,
                                 static_cast<unsigned int>(iBitmapRows) + 4};
    switch (eEffect)
    {
    case EGuiFontEffect::Border:
        // The order matters. On a row of alphas 0 0 0 255 the first pass gives 0 0 186 255, the
        // cleaning leaves those alphas, and the last pass takes the 186 as its edge and gives 0 96
        // 186 255. The two rings fill the two pixels of margin.
        GrowGlyphOutline(region, kBorderAlpha);
        CleanGlyphOutlineFringe(region);
        GrowGlyphOutline(region, kOuterBorderAlpha);
        break;
    case EGuiFontEffect::Shadow:
        DrawGlyphHardShadow(region);
        break;
    case EGuiFontEffect::SoftBorder:
        DrawGlyphSoftBorder(region);
        break;
    case EGuiFontEffect::SoftShadow:
        DrawGlyphSoftShadow(region);
        break;
    case EGuiFontEffect::None:
    case EGuiFontEffect::Unnamed:
        break;
    }
}
} // namespace Sdk
