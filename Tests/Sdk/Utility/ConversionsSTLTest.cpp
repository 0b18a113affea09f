/*
 * Checks the readers and writers that turn parenthesised text into lists and pairs. StringToList
 * takes a position, reads one list from there and moves the position past it, so several lists can
 * be read from one string. Bad list syntax warns through the application output and leaves the
 * arguments alone, whereas StringToPair accepts nearly any text without complaint.
 */
#include "Sdk/Utility/ConversionsSTL.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/Common/Output.h"

#include <gtest/gtest.h>

namespace
{
using CStrings = std::vector<std::string>;

struct CListCase
{
    const char* m_szText;
    CStrings m_lExpected;
    // Index just past the ")" that ended the list, or the text length when the outer one is
    // absent.
    std::size_t m_uiEndPos;
};

TEST(StringToList, TableOfTexts)
{
    // An empty element ends the reading but not the scan: "(a,,b)" gives only "a", yet the
    // position is 6, behind the bracket. Spaces inside plain elements are kept, while those
    // between groups are dropped.
    const CListCase aCases[] = {
        {"(a,b,c)", {"a", "b", "c"}, 7},
        {"( a , b )", {" a ", " b "}, 9},
        {"(a,,b)", {"a"}, 6},
        {"(a,)", {"a"}, 4},
        {"(,a)", {}, 4},
        {"x (1,(2,3),4) y", {"1", "(2,3"}, 10}, // the list ends at its first ")"
        {"((1,2),(3,4))", {"(1,2)", "(3,4)"}, 13},
        {"((1,2), (3,4))", {"(1,2)", "(3,4)"}, 14},
        {"((1,2),(3,4)", {"(1,2)", "(3,4)"}, 12}, // no outer ")": reading stops at the end
    };
    for (const CListCase& c : aCases)
    {
        // The old entry shows that a successful read replaces the list, even when the result is
        // empty as for "(,a)".
        CStrings lList = {"old"};
        std::size_t uiPos = 0;
        Sdk::StringToList(c.m_szText, uiPos, lList);
        EXPECT_EQ(lList, c.m_lExpected) << c.m_szText;
        EXPECT_EQ(uiPos, c.m_uiEndPos) << c.m_szText;
    }
}

TEST(StringToList, StartsAtThePositionAndReadsSeveralLists)
{
    const std::string strText = "(1,2)(30,-4)";
    std::size_t uiPos = 0;
    std::vector<int> lFirst, lSecond;
    Sdk::StringToList(strText, uiPos, lFirst);
    // Continues at 5, where the first list ended, and finishes at 12, the length of the text.
    Sdk::StringToList(strText, uiPos, lSecond);
    EXPECT_EQ(lFirst, (std::vector<int>{1, 2}));
    EXPECT_EQ(lSecond, (std::vector<int>{30, -4}));
    EXPECT_EQ(uiPos, strText.size());

    // An element that is no number, such as x, becomes 0 and keeps its place in the list.
    std::vector<float> lFloats;
    Sdk::FromString("(1.5,x,-2)", lFloats);
    EXPECT_EQ(lFloats, (std::vector<float>{1.5f, 0.0f, -2.0f}));

    std::vector<std::vector<int>> lLists;
    Sdk::FromString("((1,2),(3))", lLists);
    EXPECT_EQ(lLists, (std::vector<std::vector<int>>{{1, 2}, {3}}));
}

TEST(StringToList, BadSyntaxWarnsAndChangesNothing)
{
    ::Test::CCaptureLog capture;
    Sdk::CAppOutput output;
    output.SetLog(&capture.m_log);
    // Five texts but four warnings: "()" also leaves list and position unchanged, only silently.
    for (const char* szText : {"a,b", "(a,b", "a,b)", ")(", "()"})
    {
        CStrings lList = {"kept"};
        std::size_t uiPos = 0;
        Sdk::StringToList(std::string(szText), uiPos, lList);
        EXPECT_EQ(lList, CStrings{"kept"}) << szText;
        EXPECT_EQ(uiPos, 0u) << szText;
    }
    // "()" is no syntax error.
    ASSERT_EQ(capture.Count(), 4u);
    EXPECT_EQ(capture.Last().m_strText, "Warning : Container conversion syntax error\n");
    EXPECT_EQ(capture.Last().m_strFile, "Vantrel/Src/Sdk/Utility/ConversionsSTL");
}

// No CAppOutput exists here, so the warning has nowhere to go and the call must simply return.
TEST(StringToList, WithoutOutputStaysQuiet)
{
    CStrings lList;
    std::size_t uiPos = 0;
    Sdk::StringToList(std::string("no list"), uiPos, lList);
    EXPECT_TRUE(lList.empty());
}

TEST(ListToString, JoinsWithoutSpaces)
{
    std::string strOut = "old";
    // The string is replaced, not extended. An empty list does not survive the way back into a
    // filled list, because reading "()" leaves the target as it was.
    Sdk::ListToString({}, strOut);
    EXPECT_EQ(strOut, "()");
    Sdk::ListToString({"a", "b"}, strOut);
    EXPECT_EQ(strOut, "(a,b)");
}

// The third argument is an exclusive end: in "a,b" with end 1 the comma at index 1 is not seen. An
// end beyond the text is tolerated, and a group that is never closed hides its commas.
TEST(FindListSeparator, SkipsGroups)
{
    EXPECT_EQ(Sdk::FindListSeparator("(1,2),3", 0, 7), 5u);
    EXPECT_EQ(Sdk::FindListSeparator("a,b", 0, 1), std::string::npos);
    EXPECT_EQ(Sdk::FindListSeparator("(1,2", 0, 4), std::string::npos);
    EXPECT_EQ(Sdk::FindListSeparator("ab", 0, 99), std::string::npos);
}

TEST(StringToPair, ReadsWithoutSyntaxCheck)
{
    const struct
    {
        const char* m_szText;
        float m_fFirst;
        float m_fSecond;
    } aCases[] = {
        {"(1.5,-2)", 1.5f, -2.0f}, {"1.5,-2", 1.5f, -2.0f}, {"5", 5.0f, 5.0f},           {"(5)", 5.0f, 0.0f},
        {"", 0.0f, 0.0f},          {"(,)", 0.0f, 0.0f},     {" ( 3 , 4 ) ", 3.0f, 4.0f},
    };
    for (const auto& c : aCases)
    {
        // Starting at -1 makes an expected 0 prove that the function wrote the value.
        float fFirst = -1, fSecond = -1;
        Sdk::StringToPair(c.m_szText, "(", ",", ")", fFirst, fSecond);
        EXPECT_EQ(fFirst, c.m_fFirst) << c.m_szText;
        EXPECT_EQ(fSecond, c.m_fSecond) << c.m_szText;
    }
    std::pair<float, float> pair;
    Sdk::FromString("(7,8)", pair);
    EXPECT_EQ(pair, std::make_pair(7.0f, 8.0f));
}
} // namespace
