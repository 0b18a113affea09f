/*
 * Exercises the list and pair conversions with a fixture that counts syntax warnings. Every
 * fixture test gets its own output and log, so its count starts at zero. Lists are read from text
 * at a position, converted to the element type of the target, and written back by joining; pairs
 * and separators are checked without the fixture because no warning is expected from them.
 */
#include "Sdk/Utility/ConversionsSTL.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/Common/Output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CStrings = std::vector<std::string>;

// The output singleton writing into a capture log, to see the syntax warning.
class CListTest : public testing::Test
{
protected:
    // The capture is declared before the output, so it exists when its log is attached here and is
    // still there when the output is destroyed.
    CListTest() { m_kOutput.SetLog(&m_kCapture.m_log); }

    // Counts the whole log since the fixture was built, so callers must compare with a running
    // total. Only lines equal to the syntax warning count; other messages are ignored.
    std::size_t Warnings() const
    {
        std::size_t uiCount = 0;
        for (const std::string& strText : m_kCapture.m_output.Texts())
        {
            uiCount += strText == "Warning : Container conversion syntax error\n" ? 1 : 0;
        }
        return uiCount;
    }

    ::Test::CCaptureLog m_kCapture;
    Sdk::CAppOutput m_kOutput;
};

TEST_F(CListTest, ListsOfStringsReadAsTheyStand)
{
    struct CCase
    {
        const char* m_szText;
        CStrings m_vExpected;
        std::size_t m_uiPositionAfter;
    };
    // Text before the first "(" is skipped, and reading stops right after the closing one: in
    // "x(1,2)y" the position is 6, on the y. For "(a,(b,c),d)" it is 8, leaving ",d)" unread. Only
    // text that starts with "((" is read as a list of groups, and there the space before the comma
    // is dropped.
    const CCase akCases[] = {
        {"(a,b,c)", {"a", "b", "c"}, 7},
        {"( a , b )", {" a ", " b "}, 9},
        {"(a,,b)", {"a"}, 6},
        {"(a,)", {"a"}, 4},
        {"(,a)", {}, 4},
        {"x(1,2)y", {"1", "2"}, 6},
        // The list ends at the first ")": groups do not nest.
        {"(a,(b,c),d)", {"a", "(b,c"}, 8},
        {"((1,2),(3,4))", {"(1,2)", "(3,4)"}, 13},
        {"((1, 2) ,(3,4))", {"(1, 2)", "(3,4)"}, 15},
    };
    for (const CCase& kCase : akCases)
    {
        CStrings vList{"old"};
        std::size_t uiPosition = 0;
        Sdk::StringToList(kCase.m_szText, uiPosition, vList);
        EXPECT_EQ(vList, kCase.m_vExpected) << kCase.m_szText;
        EXPECT_EQ(uiPosition, kCase.m_uiPositionAfter) << kCase.m_szText;
    }
    // Empty elements cut a list short without counting as bad syntax, so the whole table stays
    // free of warnings.
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(CListTest, MalformedOrEmptyListChangesNothing)
{
    struct CCase
    {
        const char* m_szText;
        std::size_t m_uiWarnings;
    };
    // ")a(" has both brackets but in the wrong order. "()" changes nothing either, yet is valid
    // and gives no warning.
    const CCase akCases[] = {{"()", 0}, {"a,b", 1}, {"(a,b", 1}, {"a,b)", 1}, {")a(", 1}, {"5", 1}, {"", 1}};
    std::size_t uiWarnings = 0;
    for (const CCase& kCase : akCases)
    {
        CStrings vList{"kept"};
        std::size_t uiPosition = 0;
        Sdk::StringToList(kCase.m_szText, uiPosition, vList);
        EXPECT_EQ(vList, CStrings{"kept"}) << kCase.m_szText;
        EXPECT_EQ(uiPosition, 0u) << kCase.m_szText;
        // Adds up the expected warnings because the log is not emptied between rows; after "a,b"
        // and "(a,b" the total is 2.
        uiWarnings += kCase.m_uiWarnings;
        EXPECT_EQ(Warnings(), uiWarnings) << kCase.m_szText;
    }
}

TEST_F(CListTest, ListsReadOneAfterAnotherFromTheirPosition)
{
    const std::string strText = "(1,2) (3)";
    std::size_t uiPosition = 0;
    std::vector<int> viFirst;
    Sdk::StringToList(strText, uiPosition, viFirst);
    std::vector<int> viSecond;
    // The first list ends at 5, on the space. The second call skips it to find "(" and ends at 9,
    // the end of the text.
    Sdk::StringToList(strText, uiPosition, viSecond);
    EXPECT_EQ(viFirst, (std::vector<int>{1, 2}));
    EXPECT_EQ(viSecond, std::vector<int>{3});
    EXPECT_EQ(uiPosition, strText.size());
}

TEST_F(CListTest, ElementsConvertToTheListsType)
{
    std::vector<float> vfValues;
    // This form takes no position, for callers that want a single list. The x reads as 0 and is
    // not left out.
    Sdk::StringToList("(1.5,-2,x)", vfValues);
    EXPECT_EQ(vfValues, (std::vector<float>{1.5f, -2.0f, 0.0f}));

    std::vector<std::vector<std::string>> vLists;
    // Each group is converted by the list reader again, so "(c)" becomes a list with one element.
    Sdk::StringToList("((a,b),(c))", vLists);
    EXPECT_EQ(vLists, (std::vector<CStrings>{{"a", "b"}, {"c"}}));
}

TEST(ListToString, JoinsWithCommasInParentheses)
{
    std::string strText = "junk";
    Sdk::ListToString({}, strText);
    EXPECT_EQ(strText, "()");
    Sdk::ListToString({"a", "b"}, strText);
    EXPECT_EQ(strText, "(a,b)");
    // Spaces are written as they are, and the reader keeps them too, so " x " survives both
    // directions.
    Sdk::ListToString({" x "}, strText);
    EXPECT_EQ(strText, "( x )");
}

TEST(FindListSeparator, SkipsParenthesisedGroups)
{
    const std::string strText = "(a,(b,c),d)";
    // The search starts at 1, inside the outer bracket; from 0 the whole list would count as one
    // group. From 3 it passes over "(b,c)" and finds the comma at 8. From 9 only "d" is left
    // before the end.
    EXPECT_EQ(Sdk::FindListSeparator(strText, 1, 10), 2u);
    EXPECT_EQ(Sdk::FindListSeparator(strText, 3, 10), 8u);
    EXPECT_EQ(Sdk::FindListSeparator(strText, 9, 10), std::string::npos);
    // Neither bracket is closed, so the search ends with npos and does not run past the end.
    EXPECT_EQ(Sdk::FindListSeparator("(a(b", 0, 4), std::string::npos);
}

TEST(StringToPair, ReadsTwoFloatsWithoutSyntaxCheck)
{
    struct CCase
    {
        const char* m_szText;
        float m_fFirst;
        float m_fSecond;
    };
    const CCase akCases[] = {
        {"(1.5,-2)", 1.5f, -2.0f}, {"1.5,-2", 1.5f, -2.0f}, {"5", 5.0f, 5.0f},
        {"(5)", 5.0f, 0.0f},       {"", 0.0f, 0.0f},        {"( 3 , 4 )", 3.0f, 4.0f},
    };
    for (const CCase& kCase : akCases)
    {
        float fFirst = -99.0f;
        // -99 occurs in no expected result, so an output that was not written would show up.
        float fSecond = -99.0f;
        // The delimiters are passed as characters here; the function also accepts them as strings.
        Sdk::StringToPair(kCase.m_szText, '(', ',', ')', fFirst, fSecond);
        EXPECT_EQ(fFirst, kCase.m_fFirst) << kCase.m_szText;
        EXPECT_EQ(fSecond, kCase.m_fSecond) << kCase.m_szText;
    }
}
} // namespace
