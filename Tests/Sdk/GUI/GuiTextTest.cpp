#include "Sdk/GUI/GuiText.h"

#include "Sdk/GUI/GuiTestSystem.h"
#include "Support/OutputCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct CRunCase
{
    const char* szIn;
    std::vector<Sdk::CGuiTextRun> runs;
};

Sdk::CGuiTextRun Plain(const char* szText)
{
    return {szText, false, 0};
}
Sdk::CGuiTextRun Coloured(const char* szText, std::uint32_t uiArgb)
{
    return {szText, true, uiArgb};
}

TEST(GuiColourMarkup, RunsFollowTheMarkers)
{
    const CRunCase cases[] = {
        {"", {}},
        {"plain", {Plain("plain")}},
        {"#color#FFFFFFFFWhite#/color#", {Coloured("White", 0xFFFFFFFF)}},
        {"#color#00BB00FF12#/color# left", {Coloured("12", 0xFF00BB00), Plain(" left")}},
        {"a#color#6bbad3ffb#color#DC0A0A80c#/color#d#/color#e",
         {Plain("a"), Coloured("b", 0xFF6BBAD3), Coloured("c", 0x80DC0A0A), Coloured("d", 0xFF6BBAD3), Plain("e")}},
        // Unbalanced: a stray close is dropped, an open run lasts to the end.
        {"x#/color#y", {Plain("xy")}},
        {"#color#FF0000FFopen", {Coloured("open", 0xFFFF0000)}},
        {"#/color##/color#", {}},
        // Not markers: short or bad digits, other case, cut-off markers.
        {"#color#FF00", {Plain("#color#FF00")}},
        {"#color#GG0000FFx", {Plain("#color#GG0000FFx")}},
        {"#COLOR#FF0000FFx", {Plain("#COLOR#FF0000FFx")}},
        {"#/colo", {Plain("#/colo")}},
        {"##color#000000FFx#", {Plain("#"), Coloured("x#", 0xFF000000)}},
        // CEGUI's own markup is plain text to this parser.
        {"[colour='FFFF0000']red", {Plain("[colour='FFFF0000']red")}},
        {"#color#FF0000FF[image='x/y']#/color#", {Coloured("[image='x/y']", 0xFFFF0000)}},
    };
    for (const CRunCase& c : cases)
    {
        std::vector<Sdk::CGuiTextRun> runs = Sdk::ParseGuiColourMarkup(c.szIn);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.szIn;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            EXPECT_EQ(runs[i].strText, c.runs[i].strText) << c.szIn;
            EXPECT_EQ(runs[i].bColoured, c.runs[i].bColoured) << c.szIn;
            EXPECT_EQ(runs[i].uiArgb, c.runs[i].uiArgb) << c.szIn;
        }
    }
}

TEST(GuiColourMarkup, HugeHostileTextsParseInLinearTime)
{
    std::string strOpens;
    std::string strCloses;
    for (int i = 0; i < 100000; ++i)
    {
        strOpens += "#color#FF0000FF";
        strCloses += "#/color#";
    }
    EXPECT_TRUE(Sdk::ParseGuiColourMarkup(strOpens).empty());
    EXPECT_TRUE(Sdk::ParseGuiColourMarkup(strCloses).empty());
    std::vector<Sdk::CGuiTextRun> runs = Sdk::ParseGuiColourMarkup(strOpens + "x" + strCloses + "y");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].strText, "y");
    EXPECT_FALSE(runs[1].bColoured);
}

struct CStripCase
{
    const char* szIn;
    const char* szOut;
};

TEST(GuiColourMarkup, StrippedOutsideTextHoldsNoMarker)
{
    const CStripCase cases[] = {
        {"Player", "Player"},
        {"#color#FF0000FFAdmin#/color#", "Admin"},
        {"#/color#", ""},
        // Removing one marker would form another.
        {"#co#/color#lor#FF0000FFfake", "fake"},
        {"#/co#/color#lor#", ""},
        {"#color#FF#color#00000000FF00FF", ""},
        {"#color#", "#color#"},
        {"50# off", "50# off"},
    };
    for (const CStripCase& c : cases)
    {
        std::string strOut = Sdk::StripGuiColourMarkup(c.szIn);
        EXPECT_EQ(strOut, c.szOut) << c.szIn;
        for (const Sdk::CGuiTextRun& run : Sdk::ParseGuiColourMarkup("#color#FFFFFFFF" + strOut + "#/color#tail"))
        {
            EXPECT_EQ(run.bColoured, run.strText != "tail") << c.szIn;
        }
    }
}

class GuiTextTest : public ::testing::Test
{
protected:
    ::Test::COutputCapture m_output;
    ::Test::CGuiTestSystem m_gui;

    CEGUI::Font& Font()
    {
        auto* pProvider =
            static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
        pProvider->setResourceGroupDirectory("fonts", "/usr/share/fonts/truetype/dejavu/");
        return CEGUI::FontManager::getSingleton().createFreeTypeFont("Sans-12", 12, true, "DejaVuSans.ttf", "fonts");
    }
};

TEST_F(GuiTextTest, ParserBreaksLinesAndKeepsColours)
{
    Sdk::CGuiColourMarkupParser parser;
    CEGUI::RenderedString rendered = parser.parse("#color#6BBAD3FFa\nb\n#/color#\n----- VS----\n\nc", nullptr, nullptr);
    EXPECT_EQ(rendered.getLineCount(), 6u);
    EXPECT_EQ(rendered.getComponentCount(), 4u);
}

TEST_F(GuiTextTest, OutsideTextIsShownVerbatim)
{
    CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Chat");
    m_gui.Root()->addChild(pWindow);
    const char szText[] = "[colour='FFFF0000']#color#FF0000FFhi\xC3\xA9";
    ASSERT_TRUE(Sdk::SetGuiOutsideText(*pWindow, szText));
    EXPECT_FALSE(pWindow->isTextParsingEnabled());
    EXPECT_EQ(std::string(pWindow->getText().c_str()), szText);
    EXPECT_EQ(pWindow->getRenderedString().getComponentCount(), 1u);
}

struct CLineCase
{
    const char* szText;
    float fWidth;
    Sdk::EGuiWrap eWrap;
    size_t uiLines;
};

TEST_F(GuiTextTest, WordWrappedLineCount)
{
    CEGUI::Font& font = Font();
    const float fWord = font.getTextExtent("three");
    const float fLine = font.getTextExtent("one two three");
    const CLineCase cases[] = {
        {"", 500.0f, Sdk::EGuiWrap::LeftAligned, 0},
        {"one two three", fLine + 1.0f, Sdk::EGuiWrap::LeftAligned, 1},
        {"one two three", fLine + 1.0f, Sdk::EGuiWrap::Centred, 1},
        {"one two three", fWord + 1.0f, Sdk::EGuiWrap::LeftAligned, 3},
        {"one two three", fWord + 1.0f, Sdk::EGuiWrap::Centred, 3},
        {"a\nb\nc", 500.0f, Sdk::EGuiWrap::LeftAligned, 3},
        {"one two three\n\none", fWord + 1.0f, Sdk::EGuiWrap::LeftAligned, 5},
        {"\n", 500.0f, Sdk::EGuiWrap::Centred, 2},
        // The markup takes no room.
        {"#color#FF0000FFone#/color# two #color#00FF00FFthree#/color#", fLine + 1.0f, Sdk::EGuiWrap::LeftAligned, 1},
    };
    for (const CLineCase& c : cases)
    {
        EXPECT_EQ(Sdk::GetGuiFormattedLineCount(font, c.szText, c.fWidth, c.eWrap), c.uiLines)
            << c.szText << " in " << c.fWidth;
    }
    EXPECT_TRUE(m_output.Messages().empty());
}
} // namespace
