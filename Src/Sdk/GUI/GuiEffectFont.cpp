/*
 * Makes CEGUI FreeType fonts whose glyph images carry a pixel effect. CreateGuiFontFromFile reads
 * a definition, builds the font with its effect and hands it to the font manager, or leaves a
 * definition of another type to the manager. Glyphs are made on demand: findFontGlyph widens the
 * advance, while rasterise packs glyphs without an image into textures, with EffectTextureSize
 * choosing the size and RenderGlyph filling a cell. These methods share the base font's face,
 * whose glyph slot holds just the last character loaded, so a glyph must be used before the next
 * FT_Load_Char.
 */
#include "Sdk/GUI/GuiEffectFont.h"

#include <CEGUI/BasicImage.h>
#include <CEGUI/Exceptions.h>
#include <CEGUI/FontManager.h>
#include <CEGUI/Logger.h>
#include <CEGUI/PropertyHelper.h>
#include <CEGUI/Renderer.h>
#include <CEGUI/System.h>
#include <CEGUI/Texture.h>
#include <CEGUI/XMLAttributes.h>
#include <CEGUI/XMLHandler.h>
#include <CEGUI/XMLParser.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Sdk
{
namespace
{
// Free room around each glyph cell, as the library packs it.
constexpr unsigned int kPad = 2;
// What an effect adds: room for the filters on each side of the bitmap.
constexpr unsigned int kEffectMargin = 2;
// 2 + 2 * 2 = 6 pixels more than the bitmap in both directions: a 10 by 12 bitmap takes a cell of
// 16 by 18.
constexpr unsigned int kEffectPad = kPad + 2 * kEffectMargin;
constexpr float kEffectAdvance = 2.0f;
constexpr float kEffectLift = 3.0f;
// FreeType gives glyph metrics in 26.6 fixed point, so 640 units are 10 pixels. Bitmap widths and
// rows are whole pixels already and are not scaled.
constexpr float kFreeTypeUnit = 1.0f / 64.0f;
constexpr unsigned int kFirstTextureSize = 32;

// Reaches the font manager's registry, which CEGUI fills only from its own
// definition reader.
class CFontRegistry : public CEGUI::FontManager
{
public:
    // Takes over pFont. With XREA_RETURN a font already registered under the name wins and the new
    // one is destroyed, so go on with the returned reference, not with pFont.
    static CEGUI::Font& Add(CEGUI::FontManager& manager, CEGUI::Font* pFont)
    {
        // The member is protected in the library. Naming it through the derived class makes the
        // access legal, and the pointer still applies to a plain FontManager, so the manager needs
        // no cast.
        auto pAdd = &CFontRegistry::doExistingObjectAction;
        return (manager.*pAdd)(pFont->getName(), pFont, CEGUI::XREA_RETURN);
    }
};

// Reads the "Font" element of a definition.
class CFontDefinitionReader : public CEGUI::XMLHandler
{
public:
    const CEGUI::String& getDefaultResourceGroup() const override { return CEGUI::Font::getDefaultResourceGroup(); }

    void elementStart(const CEGUI::String& strElement, const CEGUI::XMLAttributes& attributes) override
    {
        // Only the first Font element counts; later ones and elements of other names are passed
        // over.
        if (strElement == "Font" && !m_bFound)
        {
            // Copied, because the values are read after the parse has ended.
            m_attributes = attributes;
            m_bFound = true;
        }
    }
    void elementEnd(const CEGUI::String&) override {}

    bool m_bFound = false;
    CEGUI::XMLAttributes m_attributes;
};
} // namespace

// While the base constructor runs, virtual calls reach the library's own methods and m_eEffect is
// not set yet, so no glyph made there could carry the effect.
CGuiEffectFont::CGuiEffectFont(const CEGUI::String& strName, float fPointSize, bool bAntiAliased,
                               const CEGUI::String& strFile, const CEGUI::String& strResourceGroup,
                               CEGUI::AutoScaledMode eAutoScaled, const CEGUI::Sizef& nativeResolution,
                               float fLineSpacing, const CEGUI::String& strEffect)
    : CEGUI::FreeTypeFont(strName, fPointSize, bAntiAliased, strFile, strResourceGroup, eAutoScaled, nativeResolution,
                          fLineSpacing),
      m_strEffect(strEffect), m_eEffect(GuiFontEffectFromName(strEffect.c_str()))
{
    // The library's constructor builds the glyph map; glyphs are made when first drawn,
    // by this class.
}

const CEGUI::FontGlyph* CGuiEffectFont::findFontGlyph(CEGUI::utf32 uiCodepoint) const
{
    // The state is taken before the base call, which may make the entry valid. Only that first
    // change adds the extra advance: 8 becomes 10 once, and later lookups leave it at 10.
    const auto it = d_cp_map.find(uiCodepoint);
    const bool bNew = it != d_cp_map.end() && !it->second.isValid();
    const CEGUI::FontGlyph* pGlyph = CEGUI::FreeTypeFont::findFontGlyph(uiCodepoint);
    if (bNew && HasGuiFontEffectMetrics(m_eEffect) && it->second.isValid())
    {
        it->second.setAdvance(it->second.getAdvance() + kEffectAdvance);
    }
    return pGlyph;
}

// Tries sizes 32, 64, 128 and so on by laying out the glyphs of the range that have no image yet.
// At the renderer's limit the size is returned even if they do not fit; rasterise then spreads
// them over several textures.
unsigned int CGuiEffectFont::EffectTextureSize(CodepointMap::const_iterator first,
                                               CodepointMap::const_iterator end) const
{
    const unsigned int uiMax = CEGUI::System::getSingleton().getRenderer()->getMaxTextureSize();
    unsigned int uiSize = kFirstTextureSize;
    // Glyphs without an image, also those FreeType fails on: each gets one, an empty one at worst.
    bool bAnyLeft = false;
    while (uiSize < uiMax)
    {
        unsigned int x = kPad;
        unsigned int y = kPad;
        unsigned int uiRowBottom = kPad;
        bool bFits = true;
        for (auto it = first; it != end && bFits; ++it)
        {
            if (it->second.getImage() != nullptr)
            {
                continue;
            }
            bAnyLeft = true;
            if (FT_Load_Char(d_fontFace, it->first, FT_LOAD_DEFAULT | FT_LOAD_FORCE_AUTOHINT) != 0)
            {
                continue;
            }
            // Measured from the metrics without rendering, rounded up: 650 units are 10.2 pixels,
            // so 11 + 6 = 17. The rendered bitmap may differ, which is why rasterise checks the
            // fit again.
            const auto uiWidth =
                static_cast<unsigned int>(std::ceil(d_fontFace->glyph->metrics.width * kFreeTypeUnit)) + kEffectPad;
            const auto uiHeight =
                static_cast<unsigned int>(std::ceil(d_fontFace->glyph->metrics.height * kFreeTypeUnit)) + kEffectPad;
            x += uiWidth;
            if (x > uiSize)
            {
                x = kPad;
                y = uiRowBottom;
            }
            const unsigned int uiBottom = y + uiHeight;
            // The second test catches a cell wider than a whole row: at size 32 a cell of 31 needs
            // 2 + 31 = 33.
            if (uiBottom > uiSize || kPad + uiWidth > uiSize)
            {
                bFits = false;
                break;
            }
            uiRowBottom = std::max(uiRowBottom, uiBottom);
        }
        if (bFits)
        {
            break;
        }
        uiSize *= 2;
    }
    // 0 tells rasterise that nothing is left to draw, so that it creates no empty texture.
    return bAnyLeft ? uiSize : 0;
}

// Expects the glyph to be loaded and rendered in the face's slot already, and its cell to fit at
// uiX, uiY: nothing here checks the bounds of pBuffer.
bool CGuiEffectFont::RenderGlyph(CodepointMap::iterator glyph, CEGUI::Texture& texture, std::uint32_t* pBuffer,
                                 unsigned int uiTextureSize, unsigned int uiX, unsigned int uiY) const
{
    const FT_Glyph_Metrics& metrics = d_fontFace->glyph->metrics;
    const FT_Bitmap& bitmap = d_fontFace->glyph->bitmap;
    std::uint32_t* pCell = pBuffer + size_t(uiY) * uiTextureSize + uiX;
    // The bitmap starts 2 rows down and 2 pixels in. In a texture 64 wide that is 2 * 64 + 2 = 130
    // pixels after the cell's corner.
    drawGlyphToBuffer(pCell + size_t(kEffectMargin) * uiTextureSize + kEffectMargin, uiTextureSize);
    // The effect gets the cell's corner but the bitmap's own size, so the margin around the bitmap
    // is within its reach.
    ApplyGuiFontEffect(m_eEffect, reinterpret_cast<std::uint8_t*>(pCell), uiTextureSize, static_cast<int>(bitmap.width),
                       static_cast<int>(bitmap.rows));
    const unsigned int uiCellWidth = bitmap.width + kEffectPad;
    const unsigned int uiCellHeight = bitmap.rows + kEffectPad;
    // A 10 by 12 bitmap gives an area of 14 by 18: the free room is cut off on the right only.
    const CEGUI::Rectf area(float(uiX), float(uiY), float(uiX + uiCellWidth - kPad), float(uiY + uiCellHeight));
    // Drawn higher by the lift at the library's scale of 1, which is the one
    // rendered strings draw with.
    const CEGUI::Vector2f offset(metrics.horiBearingX * kFreeTypeUnit,
                                 -metrics.horiBearingY * kFreeTypeUnit - kEffectLift);
    auto* pImage = new CEGUI::BasicImage(CEGUI::PropertyHelper<unsigned long>::toString(glyph->first), &texture, area,
                                         offset, CEGUI::ASM_Disabled, d_nativeResolution);
    // The base font's list keeps the image from here on; the glyph just points to it.
    d_glyphImages.push_back(pImage);
    glyph->second.setImage(pImage);
    return true;
}

// Each round of the outer loop fills one texture, starting at the glyph that found no room in the
// one before.
void CGuiEffectFont::rasterise(CEGUI::utf32 uiFirst, CEGUI::utf32 uiLast) const
{
    if (!HasGuiFontEffectMetrics(m_eEffect))
    {
        CEGUI::FreeTypeFont::rasterise(uiFirst, uiLast);
        return;
    }
    auto start = d_cp_map.lower_bound(uiFirst);
    if (start == d_cp_map.end())
    {
        return;
    }
    const auto end = d_cp_map.upper_bound(uiLast);
    const auto origin = start;
    auto it = start;
    while (true)
    {
        const unsigned int uiSize = EffectTextureSize(it, end);
        if (uiSize == 0)
        {
            break;
        }
        CEGUI::Texture& texture = CEGUI::System::getSingleton().getRenderer()->createTexture(
            "SkarvelFont/" + d_name + "/" + CEGUI::PropertyHelper<unsigned long>::toString(d_glyphTextures.size()));
        d_glyphTextures.push_back(&texture);
        // Zeroed, so that pixels no glyph touches stay fully transparent.
        std::vector<std::uint32_t> vBuffer(size_t(uiSize) * uiSize, 0);
        unsigned int x = kPad;
        unsigned int y = kPad;
        unsigned int uiRowBottom = kPad;
        bool bFinished = false;
        bool bForward = true;
        // As the library does: the glyphs asked for, then those after them,
        // then those before, while the texture has room.
        while (it != d_cp_map.end())
        {
            // Past the requested range the glyphs are extras: once this is set, a full texture
            // ends the work instead of starting another.
            bFinished |= it == end;
            if (it->second.getImage() == nullptr)
            {
                // An image without area still counts as an image, so the glyph is not tried again
                // on later calls.
                const auto empty = [&]
                {
                    auto* pEmpty = new CEGUI::BasicImage(CEGUI::PropertyHelper<unsigned long>::toString(it->first),
                                                         &texture, CEGUI::Rectf(0, 0, 0, 0), CEGUI::Vector2f(0, 0),
                                                         CEGUI::ASM_Disabled, d_nativeResolution);
                    d_glyphImages.push_back(pEmpty);
                    it->second.setImage(pEmpty);
                };
                if (FT_Load_Char(d_fontFace, it->first,
                                 FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT |
                                     (d_antiAliased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO)) != 0)
                {
                    empty();
                }
                else
                {
                    const unsigned int uiWidth = d_fontFace->glyph->bitmap.width + kEffectPad;
                    const unsigned int uiHeight = d_fontFace->glyph->bitmap.rows + kEffectPad;
                    // At size 32 with cells 16 wide, the first ends at 18; the second would end at
                    // 34, so it starts a new row below the tallest cell so far.
                    if (x + uiWidth > uiSize)
                    {
                        x = kPad;
                        y = uiRowBottom;
                    }
                    const bool bFits = x + uiWidth <= uiSize && y + uiHeight <= uiSize;
                    // A row bottom above kPad means this texture already holds a glyph. The
                    // iterator stays put, so the next round begins with this same glyph.
                    if (!bFits && uiRowBottom > kPad)
                    {
                        // The next texture, sized for the glyphs left, takes it.
                        break;
                    }
                    if (!bFits)
                    {
                        // Too large for a texture of its own: shown as nothing rather than
                        // written past the texture or tried again for ever.
                        empty();
                    }
                    else
                    {
                        RenderGlyph(it, texture, vBuffer.data(), uiSize, x, y);
                        x += uiWidth;
                        uiRowBottom = std::max(uiRowBottom, y + uiHeight);
                    }
                }
            }
            // At the end of the map the walk turns round at the first requested glyph. That one is
            // done, and the step back below moves off it at once.
            if (bForward && ++it == d_cp_map.end())
            {
                bFinished = true;
                bForward = false;
                it = origin;
            }
            if (!bForward && (it == d_cp_map.begin() || --it == d_cp_map.begin()))
            {
                break;
            }
        }
        // Uploaded once, after the walk: the images made above refer to the texture by area and
        // need no pixels before this.
        texture.loadFromMemory(vBuffer.data(), CEGUI::Sizef(float(uiSize), float(uiSize)), CEGUI::Texture::PF_RGBA);
        if (bFinished)
        {
            break;
        }
    }
}

CEGUI::Font& CreateGuiFontFromFile(const CEGUI::String& strFile, const CEGUI::String& strResourceGroup)
{
    CEGUI::FontManager& manager = CEGUI::FontManager::getSingleton();
    CFontDefinitionReader reader;
    CEGUI::System::getSingleton().getXMLParser()->parseXMLFile(
        reader, strFile, "Font.xsd",
        strResourceGroup.empty() ? CEGUI::Font::getDefaultResourceGroup() : strResourceGroup);
    const CEGUI::XMLAttributes& attributes = reader.m_attributes;
    // Without a Font element the attributes are empty. The manager then reads the file again
    // itself, and its own error handling applies.
    if (!reader.m_bFound || attributes.getValueAsString("type") != "FreeType")
    {
        return manager.createFromFile(strFile, strResourceGroup);
    }
    const CEGUI::String strName = attributes.getValueAsString("name");
    // Checked before building, so a repeated call does not open the font file again.
    if (manager.isDefined(strName))
    {
        return manager.get(strName);
    }
    const CEGUI::AutoScaledMode eAutoScaled =
        CEGUI::PropertyHelper<CEGUI::AutoScaledMode>::fromString(attributes.getValueAsString("autoScaled"));
    const CEGUI::Sizef nativeResolution(attributes.getValueAsFloat("nativeHorzRes", 640.0f),
                                        attributes.getValueAsFloat("nativeVertRes", 480.0f));
    // A missing attribute becomes the named NoEffect, while one that is present but empty is
    // passed on as it stands.
    const CEGUI::String strEffect = attributes.exists(CGuiEffectFont::EFFECT_ATTRIBUTE)
                                        ? attributes.getValueAsString(CGuiEffectFont::EFFECT_ATTRIBUTE)
                                        : CEGUI::String(CGuiEffectFont::NO_EFFECT);
    auto pFont = std::make_unique<CGuiEffectFont>(
        strName, attributes.getValueAsFloat("size", 12.0f), attributes.getValueAsBool("antiAlias", true),
        attributes.getValueAsString("filename"), attributes.getValueAsString("resourceGroup"), eAutoScaled,
        nativeResolution, attributes.getValueAsFloat("lineSpacing", 0.0f), strEffect);
    CEGUI::Logger::getSingleton().logEvent("Font '" + strName + "' with effect '" + strEffect + "' created.");
    // The unique pointer guards the font while the log line is written; release then passes
    // ownership to the manager.
    return CFontRegistry::Add(manager, pFont.release());
}
} // namespace Sdk
