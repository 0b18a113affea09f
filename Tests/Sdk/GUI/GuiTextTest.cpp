/*
 * Checks how marked-up game text turns into coloured runs, stripped or escaped text, measured
 * widths and wrapped lines, and how it reaches CEGUI windows. Tables of cases drive it: a loop
 * sends the input through the Sdk functions and compares the result, with the input streamed into
 * the failure message. The parsing, stripping and escaping tests need no GUI, while those on
 * GuiTextTest build a fresh CEGUI system. Outside text has to be stripped or escaped before it is
 * joined to the game's markers, so several tests parse the joined line to see that the game's
 * spans still hold.
 */
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"

#include "Sdk/GUI/GuiTestSystem.h"
#include "Support/OutputCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The runs are listed in the order they appear in the text, as they are compared index by index.
struct CRunCase
{
    const char* szIn;
    std::vector<Sdk::CGuiTextRun> runs;
};

// A plain run carries colour 0, and the tests compare that field too, so the parser has to leave
// it 0 where no colour is set.
Sdk::CGuiTextRun Plain(const char* szText)
{
    return {szText, false, 0};
}
// The flag, not the value, tells coloured from plain: black text is true with 0x000000, as in the
// "#color#GG0000FFx" case.
Sdk::CGuiTextRun Coloured(const char* szText, std::uint32_t uiRgb)
{
    return {szText, true, uiRgb};
}

// An opening marker is "#color#" and eight characters: six for red, green and blue and two that
// are skipped. In "#color#00BB00FF12" the colour is 00BB00, "FF" is dropped and "12" is the text.
// Neighbouring plain pieces are joined and empty runs are left out, so "x#/color#y" gives the
// single run "xy", and a marker with no text after it gives none.
TEST(GuiMarkup, RunsFollowTheMarkers)
{
    // In the nested case the close after "c" ends the colour, so "d" is already plain; the second
    // close changes nothing, and "d" and "e" come out as one run. In the last case, taking out
    // "#user_id#1#" joins "#col" and "or#FF0000FFx" into a working colour marker.
    const CRunCase cases[] = {
        {"", {}},
        {"plain", {Plain("plain")}},
        {"#color#FFFFFFFFWhite#/color#", {Coloured("White", 0xFFFFFF)}},
        {"#color#00BB00FF12#/color# left", {Coloured("12", 0x00BB00), Plain(" left")}},
        {"#color#00ccffFFAll#/color#", {Coloured("All", 0x00CCFF)}},
        // Spans do not nest: a second colour replaces the first, one close ends the span.
        {"a#color#6bbad3ffb#color#DC0A0A80c#/color#d#/color#e",
         {Plain("a"), Coloured("b", 0x6BBAD3), Coloured("c", 0xDC0A0A), Plain("de")}},
        {"#color#FF0000FF#color#0000FFFFx", {Coloured("x", 0x0000FF)}},
        // The alpha pair is not a colour.
        {"#color#FF000000x", {Coloured("x", 0xFF0000)}},
        {"x#/color#y", {Plain("xy")}},
        {"#color#FF0000FFopen", {Coloured("open", 0xFF0000)}},
        {"#color#FF0000FF", {}},
        {"#/color##/color#", {}},
        // Cut short by the end of the text: plain text.
        {"#color#FF00", {Plain("#color#FF00")}},
        {"#color#FF0000F", {Plain("#color#FF0000F")}},
        // A character that is not a hexadecimal digit counts as 0.
        {"#color#GG0000FFx", {Coloured("x", 0x000000)}},
        {"#color#F?8000FFx", {Coloured("x", 0xF08000)}},
        {"#COLOR#FF0000FFx", {Plain("#COLOR#FF0000FFx")}},
        {"#/colo", {Plain("#/colo")}},
        {"##color#000000FFx#", {Plain("#"), Coloured("x#", 0x000000)}},
        // CEGUI's own markup is plain text to this parser.
        {"[colour='FFFF0000']red", {Plain("[colour='FFFF0000']red")}},
        {"#color#FF0000FF[image='x/y']#/color#", {Coloured("[image='x/y']", 0xFF0000)}},
        // User links go, with the id and its "#"; the link's text stays.
        {"hi #user_id#42#Bob#/user_id# !", {Plain("hi Bob !")}},
        {"#color#FFFFFFFF[12:34] *#user_id#42#Bob#/user_id#* : yo#/color#", {Coloured("[12:34] *Bob* : yo", 0xFFFFFF)}},
        // An opening marker with no "#" after its id is plain text.
        {"a#user_id#42", {Plain("a#user_id#42")}},
        {"#color#FF0000FFa#user_id#42 b", {Coloured("a#user_id#42 b", 0xFF0000)}},
        {"#/user_id#", {}},
        // Links go before colours are read.
        {"#col#user_id#1#or#FF0000FFx", {Coloured("x", 0xFF0000)}},
    };
    for (const CRunCase& c : cases)
    {
        std::vector<Sdk::CGuiTextRun> runs = Sdk::ParseGuiMarkup(c.szIn);
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // vectors.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.szIn;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            EXPECT_EQ(runs[i].strText, c.runs[i].strText) << c.szIn;
            EXPECT_EQ(runs[i].bColoured, c.runs[i].bColoured) << c.szIn;
            EXPECT_EQ(runs[i].uiRgb, c.runs[i].uiRgb) << c.szIn;
        }
    }
}

// The texts hold 100000 markers or more, from 0.8 million bytes up. A parser that rescanned or
// moved the rest of the text for each marker would need time growing with the square of the
// length. No time limit is checked; such a parser would show as a test that takes very long.
TEST(GuiMarkup, HugeHostileTextsParseInLinearTime)
{
    std::string strOpens;
    std::string strCloses;
    std::string strLinks;
    for (int i = 0; i < 100000; ++i)
    {
        strOpens += "#color#FF0000FF";
        strCloses += "#/color#";
        strLinks += "#user_id#1#";
    }
    EXPECT_TRUE(Sdk::ParseGuiMarkup(strOpens).empty());
    EXPECT_TRUE(Sdk::ParseGuiMarkup(strCloses).empty());
    EXPECT_TRUE(Sdk::ParseGuiMarkup(strLinks).empty());
    EXPECT_TRUE(Sdk::StripGuiMarkup(strOpens + strCloses).empty());
    // Parsing drops a link's id but stripping keeps it: "#user_id#1#" loses only "#user_id#", so
    // two bytes, "1#", stay from each of the 100000 markers.
    EXPECT_EQ(Sdk::StripGuiMarkup(strLinks).size(), 200000u);
    // The repeated opens make one span, which the first close ends; the other closes do nothing,
    // so "x" and "y" are the only runs.
    std::vector<Sdk::CGuiTextRun> runs = Sdk::ParseGuiMarkup(strOpens + "x" + strCloses + "y");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].strText, "y");
    EXPECT_FALSE(runs[1].bColoured);
}

struct CStripCase
{
    const char* szIn;
    const char* szOut;
};

// Stripped text may not even end in the beginning of a marker, because the game's own marker can
// follow directly. If "x#color#ab" were kept, a following "#/color#" would be eaten: "ab#/colo"
// would be read as the eight colour characters, "r#" would show and the span would stay open.
TEST(GuiMarkup, StrippedOutsideTextHoldsNoMarker)
{
    // In "#co#/color#lor#FF0000FFfake" the inner close goes first, which joins the rest into
    // "#color#FF0000FF", and that has to go too, leaving "fake". A lone "#" at the end may stay,
    // since "Bob#" followed by "#/color#" still reads as "Bob#" and a close.
    const CStripCase cases[] = {
        {"Player", "Player"},
        {"#color#FF0000FFAdmin#/color#", "Admin"},
        {"#color#GG0000FFx", "x"},
        {"#/color#", ""},
        {"#user_id#42#Fake#/user_id#", "42#Fake"},
        // Removing one marker would form another.
        {"#co#/color#lor#FF0000FFfake", "fake"},
        {"#/co#/color#lor#", ""},
        {"#us#/color#er_id#1#x", "1#x"},
        // A colour marker cut short, or the start of a marker, at the end.
        {"#color#", ""},
        {"x#color#ab", "x"},
        {"Bob#colo", "Bob"},
        {"Bob#/color", "Bob"},
        {"Bob#/user_id", "Bob"},
        {"Bob#", "Bob#"},
        {"50# off", "50# off"},
    };
    // Set inside the game's colour span or user link, the text stays whole and the game's markup works.
    const std::pair<std::string, std::string> wrappers[] = {{"#color#FFFFFFFF", "#/color#"},
                                                            {"#user_id#1#", "#/user_id#"}};
    for (const CStripCase& c : cases)
    {
        const std::string strOut = Sdk::StripGuiMarkup(c.szIn);
        EXPECT_EQ(strOut, c.szOut) << c.szIn;
        for (const auto& [strBefore, strAfter] : wrappers)
        {
            // The "tail" behind the closing marker shows that the marker was still recognised;
            // otherwise "tail" would be changed or still coloured. It also makes sure there is a
            // last run for back() below.
            std::string strShown;
            for (const Sdk::CGuiTextRun& run : Sdk::ParseGuiMarkup(strBefore + strOut + strAfter + "tail"))
            {
                strShown += run.strText;
            }
            EXPECT_EQ(strShown, strOut + "tail") << c.szIn << " in " << strBefore;
            EXPECT_FALSE(Sdk::ParseGuiMarkup(strBefore + strOut + strAfter + "tail").back().bColoured) << c.szIn;
        }
    }
}

// An escaped text inside the game's own markup shows exactly as it was typed
// (but for the invisible joiners) and ends no span of the game's own.
TEST(GuiMarkupEscape, TextFromOutsideShowsAsTypedInsideTheGamesMarkup)
{
    const char* cases[] = {
        "#color#FF0000FFred#/color#",
        "#/color#",
        "#user_id#7#Mallory#/user_id#",
        "##color##",
        "a#",
        "#",
        "plain",
        "#colo",
        "r#FF0000FF",
    };
    for (const char* szText : cases)
    {
        const std::string strEscaped = Sdk::EscapeGuiMarkup(szText);
        std::string strShown;
        // The text stands twice in the line, as the link's name and as the message, so it must
        // leave both the link's end and the colour's end working.
        for (const Sdk::CGuiTextRun& run : Sdk::ParseGuiMarkup("#color#76F52BFF#user_id#42#" + strEscaped +
                                                               "#/user_id# : " + strEscaped + "#/color#"))
        {
            EXPECT_TRUE(run.bColoured) << szText;
            EXPECT_EQ(run.uiRgb, 0x76F52Bu) << szText;
            strShown += run.strText;
        }
        const std::string strTyped = Sdk::UnescapeGuiMarkup(strEscaped) + " : " + Sdk::UnescapeGuiMarkup(strEscaped);
        // The runs still hold the escapes, so both sides are compared without them.
        EXPECT_EQ(Sdk::UnescapeGuiMarkup(strShown), strTyped) << szText;
        EXPECT_EQ(Sdk::UnescapeGuiMarkup(strEscaped), szText);
    }
    // The escape goes right behind the "#". "#color#" thus becomes "#", escape, "color#", escape,
    // which no longer matches a marker.
    EXPECT_EQ(Sdk::EscapeGuiMarkup("a#b"), std::string("a#") + Sdk::GUI_MARKUP_ESCAPE + "b");
}

// Gives each test its own CEGUI system. m_output is declared before m_gui, so it exists while the
// system is built and outlives its destruction.
class GuiTextTest : public ::testing::Test
{
protected:
    ::Test::COutputCapture m_output;
    ::Test::CGuiTestSystem m_gui;

    // Loads a real font from the machine, so tests that call this need DejaVuSans.ttf in that
    // directory. It also needs the running CEGUI system of m_gui.
    CEGUI::Font& Font()
    {
        auto* pProvider =
            static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
        // Has to come before the font is created, because CEGUI finds the file through the
        // directory of the group "fonts".
        pProvider->setResourceGroupDirectory("fonts", "/usr/share/fonts/truetype/dejavu/");
        return CEGUI::FontManager::getSingleton().createFreeTypeFont("Sans-12", 12, true, "DejaVuSans.ttf", "fonts");
    }
};

TEST_F(GuiTextTest, ParserBreaksLinesAndKeepsColours)
{
    Sdk::CGuiMarkupParser parser;
    CEGUI::RenderedString rendered = parser.parse("#color#6BBAD3FFa\nb\n#/color#\n----- VS----\n\nc", nullptr, nullptr);
    // The lines are "a", "b", an empty one that held only the close, "----- VS----", another empty
    // one and "c". The empty ones count as lines but add no component, which leaves four.
    EXPECT_EQ(rendered.getLineCount(), 6u);
    EXPECT_EQ(rendered.getComponentCount(), 4u);
}

// The setter is a function pointer, so one loop drives both setters and can tell by comparing it
// whether parsing must be on.
struct CSetterCase
{
    bool (*setText)(CEGUI::Window&, const std::string&);
    const char* szText;
    const char* szShown;
};

TEST_F(GuiTextTest, TheGamesTextsDrawItsMarkupAndOutsideTextsAreShownVerbatim)
{
    CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Chat");
    m_gui.Root()->addChild(pWindow);
    CEGUI::Font& font = Font();
    pWindow->setFont(&font);
    const char szMarked[] = "#color#FF0000FFred#/color# [colour='FF00FF00']x\xC3\xA9";
    const CSetterCase cases[] = {
        {Sdk::SetGuiText, szMarked, "red [colour='FF00FF00']x\xC3\xA9"},
        {Sdk::SetGuiOutsideText, szMarked, szMarked},
        {Sdk::SetGuiText, "#user_id#7#Bob#/user_id#", "Bob"},
        {Sdk::SetGuiOutsideText, "#user_id#7#Bob#/user_id#", "#user_id#7#Bob#/user_id#"},
    };
    for (const CSetterCase& c : cases)
    {
        ASSERT_TRUE(c.setText(*pWindow, c.szText));
        // The window keeps the text as given, markers included, under both setters; only the
        // parsing switch and the rendering differ.
        EXPECT_EQ(std::string(pWindow->getText().c_str()), c.szText);
        EXPECT_EQ(pWindow->isTextParsingEnabled(), c.setText == Sdk::SetGuiText) << c.szText;
        const CEGUI::RenderedString& rendered = pWindow->getRenderedString();
        ASSERT_EQ(rendered.getLineCount(), 1u);
        // What is drawn is checked by its width. The cast to utf8 matters: from a plain char
        // pointer CEGUI would make one character of each byte, and "\xC3\xA9" would measure as
        // two.
        EXPECT_FLOAT_EQ(rendered.getPixelSize(pWindow, 0).d_width,
                        font.getTextExtent(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(c.szShown))))
            << c.szText;
    }
}

// Uses std::string because a case holds a NUL, at which a C string would end.
struct CHostileBytesCase
{
    std::string strBytes;
    std::string strShown;
};

// Bytes from outside reach CEGUI as valid UTF-8 through every setter: a bad
// byte shows as U+FFFD and takes no letter after it with it, a NUL hides
// nothing after it, and an overlong '#' starts no marker of the game's.
TEST_F(GuiTextTest, HostileBytesShowAsReplacementsAndNeverAsMarkup)
{
    CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Hostile");
    m_gui.Root()->addChild(pWindow);
    const std::string strBad = "\xEF\xBF\xBD";
    // "\xC0\xA3" is "#" (0x23) spelt in two bytes, and gives two replacements. "\xE2\x82" is a
    // good start of a three-byte character cut short and gives one, while 0x80 cannot follow 0xE0,
    // so "\xE0\x80\xA3" gives three. Literals are split where a letter such as "c" would be read
    // as part of the hexadecimal escape.
    const CHostileBytesCase cases[] = {
        {std::string("a\0b", 3), "a" + strBad + "b"},
        {"\xC0\xA3"
         "color#FF0000FFAdmin",
         strBad + strBad + "color#FF0000FFAdmin"},
        {"\xC0\xA3/color#\xC0\xA3"
         "color#FF8000FFSystem",
         strBad + strBad + "/color#" + strBad + strBad + "color#FF8000FFSystem"},
        {"\xF8"
         "abcd",
         strBad + "abcd"},
        {"\xFE\xFF"
         "ab",
         strBad + strBad + "ab"},
        {"\xE2\x82"
         "x",
         strBad + "x"},
        {"\xE0\x80\xA3", strBad + strBad + strBad},
        {"J\xC3\xA9r\xC3\xB4me \xE2\x82\xAC", "J\xC3\xA9r\xC3\xB4me \xE2\x82\xAC"},
    };
    for (const CHostileBytesCase& c : cases)
    {
        ASSERT_TRUE(Sdk::SetGuiOutsideText(*pWindow, c.strBytes));
        EXPECT_EQ(std::string(pWindow->getText().c_str()), c.strShown);
        ASSERT_TRUE(Sdk::SetGuiText(*pWindow, "#color#FFFFFFFF" + Sdk::EscapeGuiMarkup(c.strBytes) + "#/color#"));
        // Read back through c_str(), so a NUL left in the window's text would cut the run short
        // here.
        const std::vector<Sdk::CGuiTextRun> runs = Sdk::ParseGuiMarkup(pWindow->getText().c_str());
        ASSERT_EQ(runs.size(), 1u) << c.strShown;
        EXPECT_EQ(runs[0].uiRgb, 0xFFFFFFu) << c.strShown;
        EXPECT_EQ(Sdk::UnescapeGuiMarkup(runs[0].strText), c.strShown);
        // Must hold for the escaped string by itself, before a setter has handled it.
        EXPECT_EQ(Sdk::EscapeGuiMarkup(c.strBytes).find('\0'), std::string::npos);
    }
}

// bMarkup is true unless a case says otherwise; false counts the markers as visible text.
struct CLineCase
{
    const char* szText;
    float fWidth;
    Sdk::EGuiWrap eWrap;
    size_t uiLines;
    bool bMarkup = true;
};

TEST_F(GuiTextTest, WordWrappedLineCount)
{
    CEGUI::Font& font = Font();
    // Widths are measured with the font instead of written as numbers, and the cases add one pixel
    // so rounding cannot break a line that just fits. At the width of "three" each word gets its
    // own line, so "one two three\n\none" makes 3 + 1 + 1 = 5. At fClose, "#/color#one two" is one
    // line when the marker is hidden, but "two" wraps when it is shown.
    const float fWord = font.getTextExtent("three");
    const float fLine = font.getTextExtent("one two three");
    const float fClose = font.getTextExtent("#/color#one");
    const float fLink = font.getTextExtent("#user_id#7#a#/user_id#");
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
        {"#user_id#42#one#/user_id# two three", fLine + 1.0f, Sdk::EGuiWrap::LeftAligned, 1},
        // Read as it is shown from outside, the markup is text that takes room.
        {"#/color#one two", fClose + 1.0f, Sdk::EGuiWrap::LeftAligned, 1},
        {"#/color#one two", fClose + 1.0f, Sdk::EGuiWrap::LeftAligned, 2, false},
        {"#user_id#7#a#/user_id# b", fLink + 1.0f, Sdk::EGuiWrap::Centred, 1},
        {"#user_id#7#a#/user_id# b", fLink + 1.0f, Sdk::EGuiWrap::Centred, 2, false},
        {"one two three\n\none", fWord + 1.0f, Sdk::EGuiWrap::LeftAligned, 5, false},
        {"", 500.0f, Sdk::EGuiWrap::LeftAligned, 0, false},
    };
    for (const CLineCase& c : cases)
    {
        EXPECT_EQ(Sdk::GetGuiFormattedLineCount(font, c.szText, c.fWidth, c.eWrap, c.bMarkup), c.uiLines)
            << c.szText << " in " << c.fWidth << (c.bMarkup ? "" : " as it is");
    }
    // Covers the whole test so far, loading the font included.
    EXPECT_TRUE(m_output.Messages().empty());
}
} // namespace

namespace
{
struct CExtentCase
{
    const char* szMarked;
    const char* szShown;
};

// The shown text and the measured width must agree on what a marker is: "#color#FF00" is too short
// to be one, so it stays in the text and takes room.
TEST_F(GuiTextTest, TextIsMeasuredWithoutItsMarkers)
{
    CEGUI::Font& font = Font();
    const CExtentCase cases[] = {
        {"#color#FF0000FFabc#/color#def", "abcdef"},
        {"#color#FF0000FF", ""},
        {"#color#FF0000FF#color#00FF00FFx", "x"},
        {"#color#00ccffFFAll#/color#", "All"},
        {"hi #user_id#42#Bob#/user_id#", "hi Bob"},
        {"a#user_id#42", "a#user_id#42"},
        {"#color#FF00", "#color#FF00"},
        {"x#/color#", "x"},
    };
    for (const CExtentCase& c : cases)
    {
        EXPECT_EQ(Sdk::GetGuiShownText(c.szMarked), c.szShown) << c.szMarked;
        EXPECT_FLOAT_EQ(Sdk::GetGuiTextExtent(font, c.szMarked),
                        font.getTextExtent(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(c.szShown))))
            << c.szMarked;
    }
}

// A chat line as the game writes it: the time and the sender's name in a
// coloured link, then the message. Names and messages come from outside.
std::string ChatLine(const std::string& strName, const std::string& strMessage)
{
    // The name and the message are stripped one by one before joining; stripping the finished line
    // would take out the game's markers as well.
    return "#color#FFD700FF[12:34] #user_id#42#" + Sdk::StripGuiMarkup(strName) +
           "#/user_id##/color# : " + Sdk::StripGuiMarkup(strMessage);
}

// The first two fields go into the line, the last two are what must be left of them after
// stripping.
struct CHostileCase
{
    const char* szName;
    const char* szMessage;
    const char* szShownName;
    const char* szShownMessage;
};

TEST_F(GuiTextTest, HostileNamesAndMessagesNeitherColourNorLinkNorHideTheLine)
{
    CEGUI::Font& font = Font();
    const CHostileCase cases[] = {
        {"Bob", "hello", "Bob", "hello"},
        {"#/color#Evil", "#color#FF0000FFred", "Evil", "red"},
        {"#color#00FF00FFGreen", "#/color#", "Green", ""},
        {"#user_id#1#Admin#/user_id#", "#user_id#7#x", "1#Admin", "7#x"},
        {"#co#/color#lor#00FF00FFx", "#/co#/color#lor#", "x", ""},
        {"Bob#user_id#", "50# off", "Bob", "50# off"},
        {"Bob#", "#", "Bob#", "#"},
        {"[colour='FFFF0000']x", "[image='set/x']", "[colour='FFFF0000']x", "[image='set/x']"},
        {"J\xC3\xA9r\xC3\xB4me", "\xE2\x82\xAC 5", "J\xC3\xA9r\xC3\xB4me", "\xE2\x82\xAC 5"},
        {"#color#", "#color#FF00", "", ""},
    };
    for (const CHostileCase& c : cases)
    {
        const std::string strLine = ChatLine(c.szName, c.szMessage);
        const std::vector<Sdk::CGuiTextRun> runs = Sdk::ParseGuiMarkup(strLine);
        const std::string strSender = std::string("[12:34] ") + c.szShownName;
        const std::string strRest = std::string(" : ") + c.szShownMessage;
        // There are two runs even for an empty message, because " : " is always left as plain
        // text.
        ASSERT_EQ(runs.size(), 2u) << strLine;
        // The sender's span is the game's colour and ends where the game ends it.
        EXPECT_EQ(runs[0].strText, strSender) << strLine;
        EXPECT_TRUE(runs[0].bColoured) << strLine;
        EXPECT_EQ(runs[0].uiRgb, 0xFFD700u) << strLine;
        EXPECT_EQ(runs[1].strText, strRest) << strLine;
        EXPECT_FALSE(runs[1].bColoured) << strLine;
        EXPECT_FLOAT_EQ(
            Sdk::GetGuiTextExtent(font, strLine),
            font.getTextExtent(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>((strSender + strRest).c_str()))))
            << strLine;
    }
}
} // namespace

// A text cut to a number of bytes never ends inside a character.
TEST(GuiUtf8Cut, NeverEndsInsideACharacter)
{
    struct SCase
    {
        const char* szText;
        std::size_t uiMax;
        const char* szCut;
    };
    // A limit inside a character drops that whole character: with 5 bytes for two three-byte
    // characters only the first fits, and 3 bytes for a four-byte one give an empty text. A limit
    // beyond the end keeps the text whole.
    const SCase vCases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a\xC3\xA9", 2, "a"}, // é is two bytes
        {"a\xC3\xA9", 3, "a\xC3\xA9"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"}, // € is three
        {"\xF0\x9F\x98\x80", 3, ""},                     // four bytes
        {"", 0, ""},
    };
    for (const SCase& kCase : vCases)
        EXPECT_EQ(Sdk::CutUtf8(kCase.szText, kCase.uiMax), kCase.szCut) << kCase.szText << " " << kCase.uiMax;
}
