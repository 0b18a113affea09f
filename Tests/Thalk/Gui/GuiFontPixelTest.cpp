/*
 * Draws short texts through the GUI and judges the fonts by the pixels that come out: a border's
 * dark ring, a cast shadow, inline colour spans and the text colour of edit boxes. A pixel test
 * starts GL, puts its windows at fixed pixel positions, sets their texts and draws one frame. Only
 * after that frame does it read the windows' areas back and sort the pixels by colour limits. The
 * font loading test needs no picture, so it runs on the null renderer and asks the font manager
 * instead.
 */
#include "GameGuiFixture.h"
#include "Sdk/GUI/GuiEffectFont.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"

#include <array>
#include <cmath>

namespace
{
// The fixture starts no renderer of its own: a test calls InitNull or InitGl before it uses the
// helpers, and Read has something to judge only after DrawFrame.
class GuiFontPixelTest : public ::Test::CGameGuiTest
{
protected:
    // A text window of the game's look with no frame or background, its text white at the top left.
    CEGUI::Window* TextWindow(const char* szName, const char* szFont, float fTop)
    {
        CEGUI::Window* pWindow = CreateWindow("ThalkLook/StaticText", szName);
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void
        // and this one returns the window.
        EXPECT_TRUE(Sdk::GuiGuard("placing a text",
                                  [&]
                                  {
                                      // The scales are 0, so the offsets are plain pixels, and the
                                      // rectangle takes edges, not sizes: fTop 40 gives a window
                                      // 280 wide from row 40 to row 80. Callers keep their tops at
                                      // least 40 apart so that no window draws into another's
                                      // area.
                                      pWindow->setArea(CEGUI::URect(CEGUI::UDim(0, 20), CEGUI::UDim(0, fTop),
                                                                    CEGUI::UDim(0, 300), CEGUI::UDim(0, fTop + 40)));
                                      pWindow->setFont(szFont);
                                      // With a frame or background drawn, their pixels would be
                                      // counted along with the glyphs'.
                                      pWindow->setProperty("FrameEnabled", "false");
                                      pWindow->setProperty("BackgroundEnabled", "false");
                                      pWindow->setProperty("HorzFormatting", "LeftAligned");
                                      pWindow->setProperty("VertFormatting", "TopAligned");
                                      pWindow->setProperty("TextColours",
                                                           "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF");
                                  }));
        return pWindow;
    }

    // The pixels of a window's area, rows from the top.
    struct CArea
    {
        unsigned int uiWidth = 0;
        unsigned int uiHeight = 0;
        Rgba vPixels;
        // Four bytes a pixel, row after row: in an area 280 wide, At(3, 2) starts at byte (2 * 280
        // + 3) * 4 = 2252. There is no range check, so x and y must lie inside the area.
        const uint8_t* At(unsigned int x, unsigned int y) const { return &vPixels[(size_t(y) * uiWidth + x) * 4]; }
        // The coordinates returned count from the area's own top left corner, not the screen's.
        template <typename F> std::vector<std::pair<unsigned int, unsigned int>> Where(F&& f) const
        {
            std::vector<std::pair<unsigned int, unsigned int>> v;
            for (unsigned int y = 0; y < uiHeight; ++y)
                for (unsigned int x = 0; x < uiWidth; ++x)
                    if (f(At(x, y)))
                        v.emplace_back(x, y);
            return v;
        }
    };
    CArea Read(const CEGUI::Window& window)
    {
        // The clipped rectangle in screen pixels, so a window cut off by its parent gives only the
        // part that shows.
        const CEGUI::Rectf rect = window.getOuterRectClipper();
        CArea area;
        area.uiWidth = static_cast<unsigned int>(rect.getWidth());
        area.uiHeight = static_cast<unsigned int>(rect.getHeight());
        EXPECT_TRUE(m_spEngine->ReadPixels(static_cast<unsigned int>(rect.left()),
                                           static_cast<unsigned int>(rect.top()), area.uiWidth, area.uiHeight,
                                           area.vPixels));
        return area;
    }

    // The limits leave a gap: a half blended edge pixel near 128 is neither red nor white, and no
    // pixel can be both, as green must be below 60 for one and above 200 for the other.
    static bool IsRed(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
    static bool IsWhite(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
};

TEST_F(GuiFontPixelTest, TheGamesFontsLoadWithTheirEffectsAndTheEngOnlyOneIsFound)
{
    ASSERT_TRUE(InitNull());
    const std::pair<const char*, Sdk::EGuiFontEffect> fonts[] = {
        {"Qlassik_TB-10", Sdk::EGuiFontEffect::Border},
        {"Qlassik_TB-8", Sdk::EGuiFontEffect::Shadow},
        {"Qlassik_TB-6", Sdk::EGuiFontEffect::None},
        {"Qlassik_TB-4", Sdk::EGuiFontEffect::None},
    };
    for (const auto& [szName, eEffect] : fonts)
    {
        // Checked first because get throws for a name that is not defined.
        ASSERT_TRUE(CEGUI::FontManager::getSingleton().isDefined(szName)) << szName;
        auto* pFont = dynamic_cast<Sdk::CGuiEffectFont*>(&CEGUI::FontManager::getSingleton().get(szName));
        ASSERT_NE(pFont, nullptr) << szName;
        EXPECT_EQ(pFont->GetEffect(), eEffect) << szName;
    }
    // Together with the loop above, this shows that Qlassik_TB-4 is defined without a font file at
    // this path.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Data/Gui/Fonts/Qlassik_TB-4.font"));
}

TEST_F(GuiFontPixelTest, ABorderGlyphHasADarkRingAndAPlainOneNone)
{
    if (!InitGl())
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    CEGUI::Window* pBorder = TextWindow("Border", "Qlassik_TB-10", 40);
    CEGUI::Window* pPlain = TextWindow("Plain", "Qlassik_TB-6", 120);
    ASSERT_TRUE(Sdk::SetGuiText(*pBorder, "HIH"));
    ASSERT_TRUE(Sdk::SetGuiText(*pPlain, "HIH"));
    // On grey, the glyphs' white and the ring's black both show.
    DrawFrame(NiColorA(0.5f, 0.5f, 0.5f, 1.0f));
    SaveScreenshot("BorderGlyph");
    // The grey background comes out near 128, so it counts neither as dark here nor as white.
    const auto isDark = [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };
    const CArea border = Read(*pBorder);
    const auto vDark = border.Where(isDark);
    const auto vWhite = border.Where(&IsWhite);
    EXPECT_GT(vWhite.size(), 20u);
    EXPECT_GT(vDark.size(), 20u);
    // The ring lies around the glyph: every dark pixel is within two pixels of a lit one,
    // and no glyph pixel is dark.
    for (const auto& [x, y] : vDark)
    {
        // Searches the 5 by 5 block around the dark pixel. Red above 160 counts as lit: that
        // leaves out the grey near 128 but lets in blended glyph edges that IsWhite would refuse.
        bool bBesideGlyph = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                // Signed, since x = 0 with dx = -2 must give -2 for the range check to drop;
                // unsigned it would wrap to a huge column.
                const long nx = long(x) + dx, ny = long(y) + dy;
                if (nx >= 0 && ny >= 0 && nx < long(border.uiWidth) && ny < long(border.uiHeight))
                    bBesideGlyph |= border.At(unsigned(nx), unsigned(ny))[0] > 160;
            }
        EXPECT_TRUE(bBesideGlyph) << x << "," << y;
    }
    const CArea plain = Read(*pPlain);
    EXPECT_GT(plain.Where(&IsWhite).size(), 5u);
    EXPECT_EQ(plain.Where(isDark).size(), 0u);
}

TEST_F(GuiFontPixelTest, AShadowGlyphCastsItsShadowTwoPixelsDownAndRight)
{
    if (!InitGl())
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    CEGUI::Window* pShadow = TextWindow("Shadow", "Qlassik_TB-8", 40);
    ASSERT_TRUE(Sdk::SetGuiText(*pShadow, "I"));
    DrawFrame(NiColorA(0.5f, 0.5f, 0.5f, 1.0f));
    // The hard shadow is opaque near-black.
    const auto isShadow = [](const uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; };
    const CArea shadow = Read(*pShadow);
    const auto vShadow = shadow.Where(isShadow);
    const auto vWhite = shadow.Where(&IsWhite);
    // Both lists must hold pixels before box runs, as an empty one would return its start values.
    ASSERT_GT(vWhite.size(), 5u);
    ASSERT_GT(vShadow.size(), 5u);
    // The shadow's box is the glyph's moved two pixels down and right.
    const auto box = [](const std::vector<std::pair<unsigned int, unsigned int>>& v)
    {
        // Left, top, right, bottom. The minima start at the largest value and the maxima at 0, so
        // the first pixel sets all four: (5, 3) and (6, 9) give {5, 3, 6, 9}.
        std::array<unsigned int, 4> a{~0u, ~0u, 0u, 0u};
        for (const auto& [x, y] : v)
            a = {std::min(a[0], x), std::min(a[1], y), std::max(a[2], x), std::max(a[3], y)};
        return a;
    };
    const std::array<unsigned int, 4> glyph = box(vWhite);
    const std::array<unsigned int, 4> cast = box(vShadow);
    // Only the right and bottom edges are compared, because the glyph can cover the upper left
    // part of its shadow.
    EXPECT_EQ(cast[2], glyph[2] + 2);
    EXPECT_EQ(cast[3], glyph[3] + 2);
}

TEST_F(GuiFontPixelTest, AColourSpanIsRedTheRestWhiteAndItColoursNoOtherWindow)
{
    if (!InitGl())
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    CEGUI::Window* pSpan = TextWindow("Span", "Qlassik_TB-8", 40);
    CEGUI::Window* pOpen = TextWindow("Open", "Qlassik_TB-8", 120);
    CEGUI::Window* pNext = TextWindow("Next", "Qlassik_TB-8", 200);
    // The span's digits run red, green, blue, alpha; in the alpha-first order of TextColours the
    // same digits would be blue.
    ASSERT_TRUE(Sdk::SetGuiText(*pSpan, "#color#FF0000FFRED#/color#WHITE"));
    // A span the text leaves open, then another window drawn in the same font.
    ASSERT_TRUE(Sdk::SetGuiText(*pOpen, "#color#FF0000FFRED"));
    // Colour left behind in the shared font by the open span would turn this word red.
    ASSERT_TRUE(Sdk::SetGuiText(*pNext, "WHITE"));
    DrawFrame();
    SaveScreenshot("ColourSpan");
    const CEGUI::Font& font = *pSpan->getFont();
    const CArea span = Read(*pSpan);
    const auto vRed = span.Where(&IsRed);
    const auto vWhite = span.Where(&IsWhite);
    ASSERT_GT(vRed.size(), 20u);
    ASSERT_GT(vWhite.size(), 20u);
    unsigned int uiRedLeft = span.uiWidth;
    unsigned int uiRedRight = 0;
    unsigned int uiWhiteLeft = span.uiWidth;
    for (const auto& p : vRed)
    {
        uiRedLeft = std::min(uiRedLeft, p.first);
        uiRedRight = std::max(uiRedRight, p.first);
    }
    for (const auto& p : vWhite)
        uiWhiteLeft = std::min(uiWhiteLeft, p.first);
    // The red word comes first and the white one after it, where the markers take no room.
    EXPECT_LT(uiRedRight, uiWhiteLeft);
    // From the left edge of one word to the left edge of the next is the width of "RED": with red
    // starting at column 2 and an extent of 30, white must start between 28 and 36. Markers that
    // took room would push it further.
    EXPECT_NEAR(float(uiWhiteLeft - uiRedLeft), font.getTextExtent("RED"), 4.0f);
    EXPECT_GT(Read(*pOpen).Where(&IsRed).size(), 20u);
    const CArea next = Read(*pNext);
    EXPECT_EQ(next.Where(&IsRed).size(), 0u);
    EXPECT_GT(next.Where(&IsWhite).size(), 20u);
}
} // namespace

namespace
{
// The edit boxes of the game's look (the console's line and history, the
// boxes' bodies) draw their text in the look's parchment text colour.
TEST_F(GuiFontPixelTest, TheEditBoxesDrawTheirTextInTheLooksTextColour)
{
    if (!InitGl())
        GL_MISSING() << "no OpenGL 3.3 context here";
    CEGUI::Window* apBoxes[] = {CreateWindow("ThalkLook/Editbox", "Line"),
                                CreateWindow("ThalkLook/MultiLineEditbox", "History")};
    float fTop = 20.0f;
    for (CEGUI::Window* pBox : apBoxes)
    {
        ASSERT_TRUE(Sdk::GuiGuard("placing an edit box",
                                  [&]
                                  {
                                      pBox->setArea(CEGUI::URect(CEGUI::UDim(0, 20), CEGUI::UDim(0, fTop),
                                                                 CEGUI::UDim(0, 300), CEGUI::UDim(0, fTop + 60)));
                                      pBox->setFont("DejaVuSans-10");
                                      pBox->setText("typed text");
                                  }));
        fTop += 100.0f;
    }
    DrawFrame();
    SaveScreenshot("EditBoxes");
    for (CEGUI::Window* pBox : apBoxes)
    {
        // Red must exceed blue by more than 30, which keeps out white and grey: (220, 200, 160)
        // passes, (220, 220, 220) does not.
        const auto vText = Read(*pBox).Where([](const uint8_t* p)
                                             { return p[0] > 150 && p[1] > 140 && p[2] > 100 && p[0] > p[2] + 30; });
        EXPECT_GT(vText.size(), 30u) << pBox->getType();
    }
}
} // namespace
