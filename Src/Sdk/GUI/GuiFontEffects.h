#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
// The glyph effects a font definition chooses with its attribute "FontEffect",
// baked into the glyph images when the font rasterises them.
enum class EGuiFontEffect
{
    None,       // "NoEffect" or no attribute: the library's own glyphs
    Border,     // a dark ring around each glyph and a fainter one around it
    Shadow,     // a hard shadow two pixels down and right
    SoftBorder, // a soft grey halo
    SoftShadow, // a soft shadow two pixels down and right
    Unnamed,    // any other value: the metrics of an effect, no filter
};

// Names are compared exactly, case included.
EGuiFontEffect GuiFontEffectFromName(const std::string& strName);
inline bool HasGuiFontEffectMetrics(EGuiFontEffect eEffect)
{
    return eEffect != EGuiFontEffect::None;
}

// Glyph pixels are four bytes R, G, B, A in memory order. A region is the
// rectangle a filter works on: its top-left pixel, the width of a buffer row
// in pixels, and its size. Each filter reads the region as it was before the
// filter; neighbourhoods are clipped to the region.
struct CGuiGlyphRegion
{
    std::uint8_t* pTopLeft = nullptr;
    unsigned int uiStride = 0;
    unsigned int uiWidth = 0;
    unsigned int uiHeight = 0;
};

// Every pixel of alpha below 50 beside one of 50 or more becomes black with the alpha.
void GrowGlyphOutline(const CGuiGlyphRegion& region, std::uint8_t uiAlpha);
// Clears empty pixels beside the glyph and greys faint ones beside strong ones.
void CleanGlyphOutlineFringe(const CGuiGlyphRegion& region);
void DrawGlyphHardShadow(const CGuiGlyphRegion& region);
void DrawGlyphSoftShadow(const CGuiGlyphRegion& region);
void DrawGlyphSoftBorder(const CGuiGlyphRegion& region);

// The filters of the effect, in their order, on the region of one glyph: its
// bitmap lies two pixels in from the region's top-left corner, and the region
// is the bitmap grown by two pixels on each side. Nothing for an empty bitmap.
void ApplyGuiFontEffect(EGuiFontEffect eEffect, std::uint8_t* pCellTopLeft, unsigned int uiStride, int iBitmapWidth,
                        int iBitmapRows);
} // namespace Sdk
