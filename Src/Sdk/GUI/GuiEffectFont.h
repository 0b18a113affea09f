#pragma once

#include "Sdk/GUI/GuiFontEffects.h"

#include <CEGUI/FreeTypeFont.h>

namespace Sdk
{
// A FreeType font whose definition may choose a glyph effect ("FontEffect").
// With an effect, each glyph advances 2 pixels more, takes a cell 4 pixels
// wider and higher with its bitmap 2 pixels in, carries the effect in its
// image, and is drawn 3 pixels higher. Without one it is the library's font.
class CGuiEffectFont : public CEGUI::FreeTypeFont
{
public:
    static constexpr const char* EFFECT_ATTRIBUTE = "FontEffect";
    static constexpr const char* NO_EFFECT = "NoEffect";

    CGuiEffectFont(const CEGUI::String& strName, float fPointSize, bool bAntiAliased, const CEGUI::String& strFile,
                   const CEGUI::String& strResourceGroup, CEGUI::AutoScaledMode eAutoScaled,
                   const CEGUI::Sizef& nativeResolution, float fLineSpacing, const CEGUI::String& strEffect);

    const CEGUI::String& GetEffectName() const { return m_strEffect; }
    EGuiFontEffect GetEffect() const { return m_eEffect; }

protected:
    void rasterise(CEGUI::utf32 uiFirst, CEGUI::utf32 uiLast) const override;
    const CEGUI::FontGlyph* findFontGlyph(CEGUI::utf32 uiCodepoint) const override;

private:
    unsigned int EffectTextureSize(CodepointMap::const_iterator first, CodepointMap::const_iterator end) const;
    // Renders the glyph into the texture buffer at the cell's corner; false when FreeType cannot load it.
    bool RenderGlyph(CodepointMap::iterator glyph, CEGUI::Texture& texture, std::uint32_t* pBuffer,
                     unsigned int uiTextureSize, unsigned int uiX, unsigned int uiY) const;

    CEGUI::String m_strEffect;
    EGuiFontEffect m_eEffect;
};

// Creates the font of a ".font" definition, as CEGUI's font manager would,
// and adds it to the manager; a FreeType font is a CGuiEffectFont. A font of
// that name already loaded is returned as it is. Throws CEGUI's exceptions.
CEGUI::Font& CreateGuiFontFromFile(const CEGUI::String& strFile, const CEGUI::String& strResourceGroup = "");
} // namespace Sdk
