/*
 * Feeds chat lines to the parser and checks the status, command number and arguments it keeps for
 * its getters. Parse may rewrite the line it is given, so the tests pass a string of their own. In
 * the cases below, 1 is a complete command, 2 ordinary chat, 3 an unknown or misused command and 4
 * missing or unfit arguments.
 */
#include "Thalk/DataInfo/ChatCommandParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Thalk::CChatCommandParser;

struct CCase
{
    std::string strLine;
    int iStatus;
    int iCommand;
    std::string strTarget;
    std::string strText;
};

TEST(ChatCommandParser, ParsesEachLineToItsStatusCommandAndArguments)
{
    // Command names ignore case, targets keep theirs. A second space after /tell makes the target
    // empty, and "bob hi" stays as text despite status 4. /unban takes the whole rest as its
    // target, while /invite refuses two words.
    const CCase aCases[] = {
        {"hello", 2, 0, "", ""},
        {"", 2, 0, "", ""},
        {"/", 2, 0, "", ""},
        {"/ hello", 3, 0, "", ""},
        {"/HELP", 1, 1, "", ""},
        {"/help me", 3, 1, "", ""},
        {"/ping", 1, 5, "", ""},
        {"/ping now", 3, 5, "", ""},
        {"/tell", 4, 0, "", ""},
        {"/tell bob", 4, 2, "", ""},
        {"/tell bob hi there", 1, 2, "bob", "hi there"},
        {"/T Bob Hi", 1, 2, "Bob", "Hi"},
        {"/tell  bob hi", 4, 2, "", "bob hi"},
        {"/unban bob smith", 1, 4, "bob smith", ""},
        {"/unban ", 4, 4, "", ""},
        {"/invite bob", 1, 7, "bob", ""},
        {"/invite bob smith", 4, 7, "", ""},
        {"/kick bob", 3, 0, "", ""},
        {"/kick", 3, 0, "", ""},
        {"/ban bob", 4, 3, "", ""},
    };
    for (const CCase& testCase : aCases)
    {
        SCOPED_TRACE(testCase.strLine);
        CChatCommandParser parser;
        std::string strLine = testCase.strLine;
        EXPECT_EQ(parser.Parse(strLine), testCase.iStatus);
        EXPECT_EQ(parser.GetStatus(), testCase.iStatus);
        EXPECT_EQ(parser.GetCommand(), testCase.iCommand);
        EXPECT_EQ(parser.GetTarget(), testCase.strTarget);
        EXPECT_EQ(parser.GetText(), testCase.strText);
    }
}

TEST(ChatCommandParser, WhisperShortcutsRewriteTheCallersLine)
{
    // The space after the @ is optional; both forms become the same /tell line.
    for (const char* szLine : {"@bob hi", "@ bob hi"})
    {
        CChatCommandParser parser;
        std::string strLine = szLine;
        EXPECT_EQ(parser.Parse(strLine), 1) << szLine;
        EXPECT_EQ(strLine, "/tell bob hi");
        EXPECT_EQ(parser.GetTarget(), "bob");
        EXPECT_EQ(parser.GetText(), "hi");
    }
}

TEST(ChatCommandParser, NumbersOfBanAndServerOp)
{
    // One parser serves all the lines, so values left from an earlier line stay visible.
    CChatCommandParser parser;
    std::string strLine = "/ban bob 30";
    EXPECT_EQ(parser.Parse(strLine), 1);
    EXPECT_EQ(parser.GetNumber1(), 30);
    strLine = "/ban bob x";
    EXPECT_EQ(parser.Parse(strLine), 1);
    // A word that is no number is accepted as 0 and replaces the 30.
    EXPECT_EQ(parser.GetNumber1(), 0);
    strLine = "/ban bob 99999999999999999999";
    EXPECT_EQ(parser.Parse(strLine), 1);
    EXPECT_EQ(parser.GetNumber1(), 2147483647) << "a huge number is clamped, never undefined";
    strLine = "/serverop 5 10";
    EXPECT_EQ(parser.Parse(strLine), 1);
    EXPECT_EQ(parser.GetNumber2(), 5);
    EXPECT_EQ(parser.GetNumber3(), 10);
    strLine = "/serverop 5";
    EXPECT_EQ(parser.Parse(strLine), 4);
    EXPECT_EQ(parser.GetNumber2(), 5) << "numbers keep their earlier values";
}

TEST(ChatCommandParser, CommandNamesAreTheFirstWordInAlphabeticalOrder)
{
    const CChatCommandParser parser;
    // Command 2 answers to both "t" and "tell", and "t" sorts first.
    EXPECT_EQ(parser.GetCommandName(2), "t");
    EXPECT_EQ(parser.GetCommandName(3), "ban");
    EXPECT_EQ(parser.GetCommandName(7), "invite");
    // Numbers outside 1 to 7 give an empty name.
    EXPECT_EQ(parser.GetCommandName(0), "");
    EXPECT_EQ(parser.GetCommandName(8), "");
}
} // namespace
