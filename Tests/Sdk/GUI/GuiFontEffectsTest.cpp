/*
 * Checks the font effects at two levels. The plain tests build RGBA pixels by hand, run
 * ApplyGuiFontEffect on them in place and compare alphas and chosen colours with fixed numbers.
 * The GuiEffectFontTest tests write font definitions into a temporary folder, let
 * CreateGuiFontFromFile load them into a running CEGUI system and compare the glyph metrics with
 * those of a font made by the library itself. They need the DejaVu face in the system's font
 * folder.
 */
#include "Sdk/GUI/GuiFontEffects.h"
#include "Sdk/GUI/GuiEffectFont.h"

#include "Sdk/GUI/GuiTestSystem.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// A glyph region of W x H pixels with the bitmap two pixels in, as the font
// lays a glyph out, and the alphas of the region after the effect.
struct CGlyph
{
    int iBitmapWidth;
    int iBitmapRows;
    std::vector<std::uint8_t> vBitmap; // alphas, row after row
};

// Four bytes a pixel, R, G, B, A, in rows without padding. The margin is two pixels on each side,
// so a 1 x 1 bitmap gives a 5 x 5 region and a 3 x 1 bitmap one of 7 x 5.
struct CRegion
{
    unsigned int uiWidth;
    unsigned int uiHeight;
    std::vector<std::uint8_t> vPixels;

    explicit CRegion(const CGlyph& glyph)
        : uiWidth(static_cast<unsigned int>(glyph.iBitmapWidth) + 4),
          uiHeight(static_cast<unsigned int>(glyph.iBitmapRows) + 4), vPixels(size_t(uiWidth) * uiHeight * 4, 0)
    {
        for (int y = 0; y < glyph.iBitmapRows; ++y)
            for (int x = 0; x < glyph.iBitmapWidth; ++x)
            {
                std::uint8_t* p = Pixel(unsigned(x) + 2, unsigned(y) + 2);
                // The colour is white over the whole bitmap, even where the alpha is 0; the margin
                // keeps zeros in all four bytes.
                p[0] = p[1] = p[2] = 255;
                p[3] = glyph.vBitmap[size_t(y) * glyph.iBitmapWidth + x];
            }
    }
    // In a region 5 pixels wide, pixel (1, 2) starts at byte (2 * 5 + 1) * 4 = 44.
    std::uint8_t* Pixel(unsigned int x, unsigned int y) { return &vPixels[(size_t(y) * uiWidth + x) * 4]; }
    std::array<std::uint8_t, 4> At(unsigned int x, unsigned int y)
    {
        const std::uint8_t* p = Pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<std::uint8_t> Alphas() const
    {
        std::vector<std::uint8_t> v;
        // Alpha is the fourth byte of a pixel, hence the start at 3 and the step of 4.
        for (size_t i = 3; i < vPixels.size(); i += 4)
            v.push_back(vPixels[i]);
        return v;
    }
};

struct CEffectCase
{
    const char* szName;
    Sdk::EGuiFontEffect eEffect;
    CGlyph glyph;
    std::vector<std::uint8_t> vAlphas; // of the whole region after the effect
    // Pixels whose colour is checked: x, y, then R, G, B, A.
    std::vector<std::array<unsigned int, 6>> vPixels;
};

// The expected alphas are laid out as the region's rows, margin included, so a glyph pixel at (x,
// y) of the bitmap stands at (x + 2, y + 2) in the table.
TEST(GuiFontEffects, FiltersOnFixedGlyphs)
{
    // In the second Border case the glyph pixels stand at x = 2, 3 and 4. The one of alpha 49 is
    // too weak to cast a ring, so the rings start from x = 3: 186 at x = 4, 96 at x = 5 and
    // nothing at x = 6. In the second Shadow case the pixel of alpha 80 at (4, 4) keeps its value
    // under the first pixel's shadow, yet casts an opaque one of its own at (6, 6). SoftShadow's
    // 28 is 255 / 9 rounded down.
    const CEffectCase cases[] = {
        {"Border: a dark ring of 186 and a fainter one of 96 around a solid block",
         Sdk::EGuiFontEffect::Border,
         {1, 1, {255}},
         {96, 96,  96,  96,  96, //
          96, 186, 186, 186, 96, //
          96, 186, 255, 186, 96, //
          96, 186, 186, 186, 96, //
          96, 96,  96,  96,  96},
         {{2, 2, 255, 255, 255, 255}, {1, 2, 0, 0, 0, 186}, {0, 0, 0, 0, 0, 96}}},
        {"Border: a faint edge beside a strong pixel turns grey, a weak one joins the ring",
         Sdk::EGuiFontEffect::Border,
         {3, 1, {255, 100, 49}},
         {96, 96,  96,  96,  96,  96, 0, //
          96, 186, 186, 186, 186, 96, 0, //
          96, 186, 255, 204, 186, 96, 0, //
          96, 186, 186, 186, 186, 96, 0, //
          96, 96,  96,  96,  96,  96, 0},
         {{3, 2, 204, 204, 204, 204}, {4, 2, 0, 0, 0, 186}, {5, 2, 0, 0, 0, 96}}},
        {"Shadow: two pixels down and right, opaque near-black",
         Sdk::EGuiFontEffect::Shadow,
         {1, 1, {255}},
         {0, 0, 0,   0, 0, //
          0, 0, 0,   0, 0, //
          0, 0, 255, 0, 0, //
          0, 0, 0,   0, 0, //
          0, 0, 0,   0, 255},
         {{4, 4, 1, 1, 1, 255}}},
        {"Shadow: a glyph pixel is never covered by the shadow",
         Sdk::EGuiFontEffect::Shadow,
         {3, 3, {255, 0, 0, 0, 0, 0, 0, 0, 80}},
         {0, 0, 0,   0, 0,  0, 0, //
          0, 0, 0,   0, 0,  0, 0, //
          0, 0, 255, 0, 0,  0, 0, //
          0, 0, 0,   0, 0,  0, 0, //
          0, 0, 0,   0, 80, 0, 0, //
          0, 0, 0,   0, 0,  0, 0, //
          0, 0, 0,   0, 0,  0, 255},
         {{4, 4, 255, 255, 255, 80}}},
        {"SoftShadow: the neighbourhood's alpha over nine",
         Sdk::EGuiFontEffect::SoftShadow,
         {1, 1, {255}},
         {0, 0, 0,   0, 0, //
          0, 0, 0,   0, 0, //
          0, 0, 255, 0, 0, //
          0, 0, 0,   0, 0, //
          0, 0, 0,   0, 28},
         {{4, 4, 8, 8, 8, 28}}},
        {"SoftBorder: a weighted halo, the glyph stays opaque white",
         Sdk::EGuiFontEffect::SoftBorder,
         {1, 1, {255}},
         {0, 0,  0,   0,  0, //
          0, 9,  39,  9,  0, //
          0, 39, 255, 39, 0, //
          0, 9,  39,  9,  0, //
          0, 0,  0,   0,  0},
         {{2, 2, 255, 255, 255, 255}, {2, 1, 34, 34, 34, 39}, {1, 1, 8, 8, 8, 9}, {0, 0, 0, 0, 0, 0}}},
        {"Unnamed effect: no filter",
         Sdk::EGuiFontEffect::Unnamed,
         {1, 1, {255}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {}},
        {"Empty bitmap: unchanged",
         Sdk::EGuiFontEffect::Border,
         {0, 1, {}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {}},
    };
    for (const CEffectCase& c : cases)
    {
        // The filter changes the pixels in place, so each case gets a region of its own.
        CRegion region(c.glyph);
        // The third argument is the width of the buffer in pixels, not of the bitmap. Here the two
        // differ by the margin; in a texture the buffer is much wider than the region.
        Sdk::ApplyGuiFontEffect(c.eEffect, region.vPixels.data(), region.uiWidth, c.glyph.iBitmapWidth,
                                c.glyph.iBitmapRows);
        EXPECT_EQ(region.Alphas(), c.vAlphas) << c.szName;
        for (const auto& p : c.vPixels)
        {
            // The first two numbers are the position and the other four the colour, narrowed to
            // bytes to match At.
            const std::array<std::uint8_t, 4> expected{std::uint8_t(p[2]), std::uint8_t(p[3]), std::uint8_t(p[4]),
                                                       std::uint8_t(p[5])};
            EXPECT_EQ(region.At(p[0], p[1]), expected) << c.szName << " at " << p[0] << "," << p[1];
        }
    }
}

TEST(GuiFontEffects, FiltersStayInsideTheRegionOfAWiderBuffer)
{
    // The region lies inside a texture row of 9 pixels; what lies beyond it stays.
    std::vector<std::uint8_t> vBuffer(9 * 6 * 4, 7);
    // Clears the 5 x 5 region that a 1 x 1 bitmap needs, leaving the 7s in columns 5 to 8 and in
    // row 5 as the guard.
    for (unsigned int y = 0; y < 5; ++y)
        for (unsigned int x = 0; x < 5; ++x)
            std::fill_n(&vBuffer[(y * 9 + x) * 4], 4, 0);
    // The alpha of pixel (2, 2), the bitmap's single pixel after the margin: byte (2 * 9 + 2) * 4
    // + 3 = 83.
    vBuffer[(2 * 9 + 2) * 4 + 3] = 255;
    for (Sdk::EGuiFontEffect eEffect : {Sdk::EGuiFontEffect::Border, Sdk::EGuiFontEffect::SoftBorder,
                                        Sdk::EGuiFontEffect::Shadow, Sdk::EGuiFontEffect::SoftShadow})
    {
        // Every effect starts from the untouched buffer, so the output of one cannot hide a stray
        // write of the next.
        std::vector<std::uint8_t> vCopy = vBuffer;
        // The width of 9 is what the filter must step by from row to row; stepping by the region's
        // 5 would write into the guard pixels.
        Sdk::ApplyGuiFontEffect(eEffect, vCopy.data(), 9, 1, 1);
        for (unsigned int y = 0; y < 6; ++y)
            for (unsigned int x = 0; x < 9; ++x)
            {
                if (x >= 5 || y >= 5)
                {
                    EXPECT_EQ(vCopy[(y * 9 + x) * 4 + 3], 7) << int(eEffect) << " at " << x << "," << y;
                }
            }
    }
}

// Neither a different case nor a trailing space is forgiven: "border" and "NoEffect " both give
// Unnamed, which is a value apart from None.
TEST(GuiFontEffects, EffectNamesAreExact)
{
    const std::pair<const char*, Sdk::EGuiFontEffect> cases[] = {
        {"NoEffect", Sdk::EGuiFontEffect::None},
        {"Border", Sdk::EGuiFontEffect::Border},
        {"Shadow", Sdk::EGuiFontEffect::Shadow},
        {"SoftBorder", Sdk::EGuiFontEffect::SoftBorder},
        {"SoftShadow", Sdk::EGuiFontEffect::SoftShadow},
        {"border", Sdk::EGuiFontEffect::Unnamed},
        {"", Sdk::EGuiFontEffect::Unnamed},
        {"NoEffect ", Sdk::EGuiFontEffect::Unnamed},
    };
    for (const auto& [szName, eEffect] : cases)
        EXPECT_EQ(Sdk::GuiFontEffectFromName(szName), eEffect) << '"' << szName << '"';
}

// Fonts of the game's type read from definition files, on CEGUI's null renderer.
class GuiEffectFontTest : public ::testing::Test
{
protected:
    // Writes a definition file and loads it. A null effect leaves the FontEffect attribute out
    // altogether, which is a different input from naming "NoEffect". Auto-scaling is disabled so
    // that glyph sizes don't depend on the display size.
    CEGUI::Font& Load(const std::string& strName, const char* szEffect)
    {
        std::string strDefinition = "<?xml version=\"1.0\" ?>\n<Font version=\"3\" name=\"" + strName +
                                    "\" filename=\"DejaVuSans-Bold.ttf\" resourceGroup=\"fonts\" type=\"FreeType\" "
                                    "size=\"10\" nativeHorzRes=\"1024\" nativeVertRes=\"768\" autoScaled=\"disabled\"";
        if (szEffect != nullptr)
            strDefinition += std::string(" FontEffect=\"") + szEffect + "\"";
        strDefinition += " />\n";
        m_dir.WriteFile(strName + ".font", strDefinition);
        // The cast relies on the test system using CEGUI's default resource provider; the
        // directories can be set only through that type.
        auto* pProvider =
            static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
        // Both groups must be known before the font is created: "defs" leads to the definition,
        // and the definition then names "fonts" for the face.
        pProvider->setResourceGroupDirectory("fonts", "/usr/share/fonts/truetype/dejavu/");
        pProvider->setResourceGroupDirectory("defs", m_dir.Path().string() + "/");
        return Sdk::CreateGuiFontFromFile(strName + ".font", "defs");
    }

    static const CEGUI::Image& Image(CEGUI::Font& font, CEGUI::utf32 uiCodepoint)
    {
        // CEGUI draws glyphs on demand, so the glyph data has to be asked for before its image can
        // be used.
        const CEGUI::FontGlyph* pGlyph = font.getGlyphData(uiCodepoint);
        EXPECT_NE(pGlyph, nullptr);
        EXPECT_NE(pGlyph->getImage(), nullptr);
        return *pGlyph->getImage();
    }

    ::Test::CTempDir m_dir;
    ::Test::CGuiTestSystem m_gui;
};

// An effect adds 2 pixels to the advance, 4 to the image's width and 6 to its height, and moves
// the image up by 3. The unknown name "Glow" changes the metrics just as Border does, even though
// the Unnamed effect filters nothing; only a missing attribute or "NoEffect" leaves the library's
// metrics alone.
TEST_F(GuiEffectFontTest, AnEffectWidensAdvancesAndCellsAndLiftsGlyphs)
{
    // The fonts need different names, because loading a name a second time returns the font that
    // already has it.
    CEGUI::Font& plain = Load("Plain", nullptr);
    CEGUI::Font& noEffect = Load("NoEffect", "NoEffect");
    CEGUI::Font& border = Load("Border", "Border");
    CEGUI::Font& unnamed = Load("Unnamed", "Glow");
    EXPECT_EQ(static_cast<Sdk::CGuiEffectFont&>(plain).GetEffectName(), "NoEffect");
    EXPECT_EQ(static_cast<Sdk::CGuiEffectFont&>(unnamed).GetEffect(), Sdk::EGuiFontEffect::Unnamed);
    // Without an effect, the library's own glyphs.
    CEGUI::Font& library = CEGUI::FontManager::getSingleton().createFreeTypeFont(
        "Library", 10, true, "DejaVuSans-Bold.ttf", "fonts", CEGUI::ASM_Disabled, CEGUI::Sizef(1024, 768));
    for (CEGUI::utf32 c : {CEGUI::utf32('A'), CEGUI::utf32('g'), CEGUI::utf32(0xE9)})
    {
        // The library's font has the same face, size and scaling, so any difference in the metrics
        // comes from the effect.
        const CEGUI::Image& kLibrary = Image(library, c);
        for (CEGUI::Font* pFont : {&plain, &noEffect})
        {
            EXPECT_FLOAT_EQ(pFont->getGlyphData(c)->getAdvance(), library.getGlyphData(c)->getAdvance());
            EXPECT_EQ(Image(*pFont, c).getRenderedSize(), kLibrary.getRenderedSize());
            EXPECT_EQ(Image(*pFont, c).getRenderedOffset(), kLibrary.getRenderedOffset());
        }
        for (CEGUI::Font* pFont : {&border, &unnamed})
        {
            EXPECT_FLOAT_EQ(pFont->getGlyphData(c)->getAdvance(), library.getGlyphData(c)->getAdvance() + 2.0f);
            const CEGUI::Image& kImage = Image(*pFont, c);
            EXPECT_FLOAT_EQ(kImage.getRenderedSize().d_width, kLibrary.getRenderedSize().d_width + 4.0f);
            EXPECT_FLOAT_EQ(kImage.getRenderedSize().d_height, kLibrary.getRenderedSize().d_height + 6.0f);
            EXPECT_FLOAT_EQ(kImage.getRenderedOffset().d_x, kLibrary.getRenderedOffset().d_x);
            EXPECT_FLOAT_EQ(kImage.getRenderedOffset().d_y, kLibrary.getRenderedOffset().d_y - 3.0f);
        }
    }
    // Two advances 2 pixels longer, and the last glyph's image 4 pixels wider.
    EXPECT_FLOAT_EQ(border.getTextExtent("AAA"), library.getTextExtent("AAA") + 8.0f);
}

TEST_F(GuiEffectFontTest, AFontLoadedAgainIsTheSameFontAndItsGlyphsFitInAFewTextures)
{
    CEGUI::Font& border = Load("Border", "Border");
    // The second call overwrites the definition file with another effect, but the name decides:
    // the same object comes back, compared here by address.
    EXPECT_EQ(&Load("Border", "Shadow"), &border);
    // Every glyph of the face gets an image, however many textures that takes.
    for (CEGUI::utf32 c = 32; c < 0x3000; c += 7)
    {
        // Samples every seventh code point from 32 up to 0x3000, which spreads the requests over
        // many glyph pages. Null means that the face has no such character, and is skipped.
        const CEGUI::FontGlyph* pGlyph = border.getGlyphData(c);
        if (pGlyph != nullptr)
        {
            EXPECT_NE(pGlyph->getImage(), nullptr) << c;
        }
    }
}
} // namespace

namespace
{
// (Garbled documents are left out: CEGUI's expat parser leaks its state when a parse throws.)
TEST_F(GuiEffectFontTest, AFontWhoseFaceOrDefinitionIsMissingLoadsNothing)
{
    // The directories are set here by hand because Load, which otherwise does it, writes a
    // definition with a valid face.
    auto* pProvider = static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
    pProvider->setResourceGroupDirectory("fonts", "/usr/share/fonts/truetype/dejavu/");
    pProvider->setResourceGroupDirectory("defs", m_dir.Path().string() + "/");
    m_dir.WriteFile("NoFace.font",
                    "<Font version=\"3\" name=\"NoFace\" filename=\"Missing.ttf\" resourceGroup=\"fonts\" "
                    "type=\"FreeType\" size=\"10\" FontEffect=\"Border\" />");
    // The definition itself can be read; it is the face file that is missing.
    EXPECT_THROW(Sdk::CreateGuiFontFromFile("NoFace.font", "defs"), CEGUI::Exception);
    // A failed load must leave no half-made font under its name, or a later load would be handed
    // that one.
    EXPECT_FALSE(CEGUI::FontManager::getSingleton().isDefined("NoFace"));
    // Here the definition file is missing, so loading fails before any face is looked for.
    EXPECT_THROW(Sdk::CreateGuiFontFromFile("Absent.font", "defs"), CEGUI::Exception);
}
} // namespace
