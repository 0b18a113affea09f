/*
 * Checks the command line parser: how a line is cut into tokens, how tokens are matched to flags
 * and values, and which texts it reports. Arguments are objects registered by address, so after
 * ParseString the results are read from those objects. An error makes the parse fail, while an
 * unknown token only leaves a warning. The last tests compare the usage and help texts that the
 * same argument definitions produce.
 */
#include "Sdk/App/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Sdk;

namespace
{
// A parser declared the way the game declares its options: each value
// follows the flag that announces it.
class CTestCmdLine : public CAppCmdLine
{
public:
    // The order of the AddArg calls matters: a value goes to the first open value argument after
    // the one matched last, so each value is registered right behind its flag. The arguments are
    // members, already constructed when this body takes their addresses.
    CTestCmdLine()
    {
        AddArg(&m_debug, "debug", "Debug mode");
        AddArg(&m_levelFlag, "level_name", "Start a level");
        AddArg(&m_level, "level", "Level to start");
        // The values must be optional, or a line that leaves them out would fail with "Expected
        // argument".
        m_level.SetOptional(true);
        AddArg(&m_gammaFlag, "gamma", "Set the gamma");
        AddArg(&m_gamma, "gamma_value", "Gamma");
        m_gamma.SetOptional(true);
        AddArg(&m_priorityFlag, "priority", "Set the process priority");
        AddArg(&m_priority, "process_priority", "Process priority");
        m_priority.SetOptional(true);
        // Both the default and the present value are set, and the text is one of the choices added
        // below, so the argument passes the final check when the line does not mention it.
        m_priority.SetDefaultValue("NORMAL");
        m_priority.SetValue("NORMAL");
        for (const char* pszValue : {"UNDEFINED", "REALTIME", "HIGH", "NORMAL", "IDLE"})
            m_priority.AddValue(pszValue, "");
    }

    CCmdLineArgFlag m_debug;
    CCmdLineArgFlag m_levelFlag;
    CCmdLineArgValue<std::string> m_level;
    CCmdLineArgFlag m_gammaFlag;
    CCmdLineArgValue<float> m_gamma;
    CCmdLineArgFlag m_priorityFlag;
    CCmdLineArgValueRestricted<std::string> m_priority;
};

// One row of the table: a command line with the result and the exact error and warning texts it
// must give. An empty text means that nothing may be reported.
struct CParseCase
{
    const char* m_pszCommandLine;
    bool m_bResult;
    const char* m_pszError;
    const char* m_pszWarning;
};

class CommandLineParse : public testing::TestWithParam<CParseCase>
{
};
} // namespace

TEST_P(CommandLineParse, ResultAndTexts)
{
    const CParseCase& c = GetParam();
    CTestCmdLine cmdLine;
    EXPECT_EQ(cmdLine.ParseString(c.m_pszCommandLine, 0, false), c.m_bResult) << c.m_pszCommandLine;
    EXPECT_EQ(cmdLine.GetError(), c.m_pszError) << c.m_pszCommandLine;
    EXPECT_EQ(cmdLine.GetWarning(), c.m_pszWarning) << c.m_pszCommandLine;
}

// In the row with "extra", heap_LFH goes to the heap argument, "a" to the level, "2" to the gamma
// and "HIGH" to the priority, all without their flags. No value argument is left for "extra",
// which gives a warning but does not fail the line. Flag names match in any case and after either
// "/" or "-".
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    testing::Values(
        CParseCase{"", true, "", ""}, CParseCase{"/debug", true, "", ""}, CParseCase{"-DEBUG", true, "", ""},
        // The usage flag makes the line invalid without an error text.
        CParseCase{"/?", false, "", ""}, CParseCase{"-HELP", false, "", ""}, CParseCase{"/h", false, "", ""},
        CParseCase{"/unknown", true, "", "Unrecognized argument '/unknown'."},
        CParseCase{"/priority HIGH", true, "", ""},
        // A text outside the restricted set is taken, then fails the final check.
        CParseCase{"/priority FAST", false, "Expected argument 'process_priority'.", ""},
        CParseCase{"heap_pool", true, "", ""}, CParseCase{"heap_magic", false, "Expected argument 'heap'.", ""},
        // Values fill in circular order after the argument matched last.
        CParseCase{"heap_LFH a 2 HIGH extra", true, "", "Unrecognized argument 'extra'."},
        CParseCase{"@args.txt /debug", true, "", ""}));

TEST(CommandLine, ValuesGoToTheFirstValueAfterTheLastMatchedFlag)
{
    CTestCmdLine cmdLine;
    // The quotes keep the level name together as one value; the gamma flag then moves the matching
    // point on, so 1.5 goes to the gamma.
    ASSERT_TRUE(cmdLine.ParseString("/level_name \"Dungeon of Doom\" /gamma 1.5", 0, false)) << cmdLine.GetError();
    EXPECT_TRUE(cmdLine.m_levelFlag.IsSet());
    EXPECT_EQ(cmdLine.m_level.GetValue(), "Dungeon of Doom");
    EXPECT_FLOAT_EQ(cmdLine.m_gamma.GetValue(), 1.5f);
    EXPECT_FALSE(cmdLine.m_debug.IsSet());
    cmdLine.Release();
    // Release also resets the registered arguments, not just the parser.
    EXPECT_FALSE(cmdLine.m_levelFlag.IsSet());
}

// A flag's value may be an absolute path: right after its flag, a "/" token
// that names no flag is the value; anywhere else it stays unrecognised.
TEST(CommandLine, AnAbsolutePathRightAfterItsFlagIsItsValue)
{
    CTestCmdLine cmdLine;
    // "/debug" also starts with a slash, but it names a flag and is therefore matched as one.
    ASSERT_TRUE(cmdLine.ParseString("-level_name /tmp/levels/Dungeon.xml /debug", 0, false)) << cmdLine.GetError();
    EXPECT_EQ(cmdLine.m_level.GetValue(), "/tmp/levels/Dungeon.xml");
    EXPECT_TRUE(cmdLine.m_debug.IsSet());
    EXPECT_EQ(cmdLine.GetWarning(), "");
    CTestCmdLine after;
    // "Dungeon" has already filled the level, so "/tmp/x" no longer stands right after the flag
    // and is reported.
    ASSERT_TRUE(after.ParseString("-level_name Dungeon /tmp/x", 0, false)) << after.GetError();
    EXPECT_EQ(after.m_level.GetValue(), "Dungeon");
    EXPECT_EQ(after.GetWarning(), "Unrecognized argument '/tmp/x'.");
}

TEST(CommandLine, LenientNumbersAndSecondValueError)
{
    CTestCmdLine cmdLine;
    // A text that is no number is accepted and read as 0; IsGiven tells this from a value that was
    // left out.
    ASSERT_TRUE(cmdLine.ParseString("/gamma abc", 0, false));
    EXPECT_TRUE(cmdLine.m_gamma.IsGiven());
    EXPECT_EQ(cmdLine.m_gamma.GetValue(), 0.0f);

    CCmdLine plain;
    CCmdLineArgValue<std::uint32_t> count;
    plain.AddArg(&count, "count", "Count");
    // The only value argument is filled by 12, so 13 is left over. That is a warning, and the
    // first value is kept.
    EXPECT_TRUE(plain.ParseString("12 13", 0, false));
    EXPECT_EQ(plain.GetError(), "");
    EXPECT_EQ(plain.GetWarning(), "Unrecognized argument '13'.");
    EXPECT_EQ(count.GetValue(), 12u);

    CCmdLine required;
    CCmdLineArgValue<std::uint32_t> needed;
    required.AddArg(&needed, "needed", "Needed");
    // A value argument is required unless SetOptional says otherwise, so an empty line fails.
    EXPECT_FALSE(required.ParseString("", 0, false));
    EXPECT_EQ(required.GetError(), "Expected argument 'needed'.");
    // "-7" names no flag: a warning, and the value still waits.
    EXPECT_FALSE(required.ParseString("-7", 0, false));
    EXPECT_EQ(required.GetWarning(), "Unrecognized argument '-7'.");

    CCmdLine flagsOnly;
    CCmdLineArgFlag debug;
    flagsOnly.AddArg(&debug, "debug", "Debug");
    // The blank separates the slash from the name, and a bare word is not matched against flags.
    // With no value argument to take it, "debug" is reported.
    EXPECT_TRUE(flagsOnly.ParseString("/ debug", 0, false));
    EXPECT_EQ(flagsOnly.GetWarning(), "Unrecognized argument 'debug'.");
    EXPECT_FALSE(debug.IsSet());
}

TEST(CommandLine, TokenizerQuotesAndSkipFirst)
{
    using V = std::vector<std::string>;
    // Quotes are removed and may begin inside a token; the blank between them does not split it.
    EXPECT_EQ(CCmdLine::Tokenize("a\"b c\"d", false), V{"ab cd"});
    // The switch drops the program name. Tabs and line ends separate tokens like blanks do, and an
    // empty pair of quotes yields no token.
    EXPECT_EQ(CCmdLine::Tokenize("prog.exe  /x\t\"\"  y\r\n", true), (V{"/x", "y"}));
    EXPECT_EQ(CCmdLine::Tokenize("\"\"", false), V{});
    // An open quote runs to the end of the line, so its token never closes.
    EXPECT_EQ(CCmdLine::Tokenize("a \"unterminated text", false), V{"a"});
}

TEST(CommandLine, ArgumentFilesOnlyWithTheSwitch)
{
    // With the switch off, a leading "@" has no special meaning and the token is taken as an
    // ordinary value.
    CCmdLine noFiles(false);
    CCmdLineArgValue<std::string> value;
    noFiles.AddArg(&value, "file", "File");
    ASSERT_TRUE(noFiles.ParseString("@list.txt", 0, false));
    EXPECT_EQ(value.GetValue(), "@list.txt");
}

// The standard parser already has "help", and names are compared without regard to case, so "HELP"
// is a duplicate. A null argument is refused as well.
TEST(CommandLine, DuplicateFlagNamesAreRefused)
{
    CCmdLineStd cmdLine;
    CCmdLineArgFlag other;
    EXPECT_FALSE(cmdLine.AddArg(&other, "HELP", "Again"));
    EXPECT_FALSE(cmdLine.AddArg(nullptr));
    CCmdLineArgFlag fresh;
    EXPECT_TRUE(cmdLine.AddArg(&fresh, "fresh", "New"));
}

TEST(CommandLine, UsageAndHelpTexts)
{
    CTestCmdLine cmdLine;
    const CTextLines lines = cmdLine.Usage("Skarvel");
    ASSERT_GE(lines.GetCount(), 6u);
    EXPECT_EQ(lines[0], "Skarvel");
    EXPECT_EQ(lines[1], "");
    const std::string& strUsage = lines[2];
    EXPECT_EQ(strUsage.rfind("Usage : ", 0), 0u);
    // Alternative names of one flag are joined by a bar, and square brackets mark what may be left
    // out.
    EXPECT_NE(strUsage.find(" [@argfile] [/?|h|help] [/v|version] [heap]"), std::string::npos) << strUsage;
    EXPECT_NE(strUsage.find(" [/debug] [/level_name] [level] [/gamma] [gamma_value]"), std::string::npos) << strUsage;
    EXPECT_NE(strUsage.find(" [/priority] [process_priority]"), std::string::npos) << strUsage;
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "@argfile : Read arguments from a file");
    EXPECT_EQ(lines[5], "/? : Show usage");
    EXPECT_EQ(lines[6], "/v : Show version");
    EXPECT_EQ(lines[7], "heap : Select memory system heap");
    EXPECT_EQ(lines[8], "Value : ");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], " - heap_default  ");
    EXPECT_EQ(lines[11], " - heap_size_check ");

    // With no header, the error text heads the usage.
    cmdLine.ParseString("/priority FAST", 0, false);
    EXPECT_EQ(cmdLine.Usage("")[0], "Expected argument 'process_priority'.");
}

TEST(CommandLine, ArgumentFormats)
{
    CCmdLineArgValue<std::string> required;
    required.Define("name", "The name");
    // Angle brackets mark a required value and square brackets an optional one. With a prefix, the
    // argument is shown as a named option followed by its parameter.
    EXPECT_EQ(required.GetUsage(""), "<name>");
    EXPECT_EQ(required.GetUsage("/"), "/name <value>");
    required.SetOptional(true);
    EXPECT_EQ(required.GetUsage(""), "[name]");
    EXPECT_EQ(required.GetHelp("/")[0], "/name <value> : The name");
    EXPECT_EQ(required.GetHelp("")[0], "name : The name");

    // A restricted value shows its choices where the parameter is shown.
    CCmdLineArgValueRestricted<std::string> choice;
    choice.Define("mode", "Mode");
    choice.AddValue("fast", "1").AddValue("slow", "2");
    EXPECT_EQ(choice.GetUsage("/"), "/mode fast|slow");
    EXPECT_EQ(choice.GetUsage(""), "<mode>");
    // A restricted value counts as satisfied only when its text is one of the added choices;
    // before SetValue it holds none of them.
    EXPECT_FALSE(choice.IsSatisfied());
    choice.SetValue("slow");
    EXPECT_TRUE(choice.IsSatisfied());

    CCmdLineArgFlag silent;
    silent.Define("quiet", "");
    // An argument without a description is left out of the help altogether.
    EXPECT_EQ(silent.GetHelp("/").GetCount(), 0u);
    EXPECT_TRUE(silent.AddName("q"));
    // "Q" equals "q" until the argument is made case sensitive; after that it is a name of its
    // own, and the usage lists both.
    EXPECT_FALSE(silent.AddName("Q"));
    silent.SetCaseSensitive(true);
    EXPECT_TRUE(silent.AddName("Q"));
    EXPECT_EQ(silent.GetUsage("/"), "[/quiet|q|Q]");
    // A flag takes no text, so it refuses one and never asks for more.
    EXPECT_FALSE(silent.SetFromText("x"));
    EXPECT_FALSE(silent.CanAcceptMore());
}
