/*
 * Checks the command line from the parser up to a started game. The table of lines runs the parser
 * alone, while the GameCommandLine tests start a game in a work folder of its own and judge it by
 * its log and its net manager. The remaining tests cover helpers for the process priority, the
 * instance count and the session name.
 */
#include "Thalk/App/CmdLine.h"
#include "GameTestSupport.h"
#include "Thalk/App/GameScript.h"

#include <gtest/gtest.h>

#include <algorithm>

using Thalk::CCmdLine;

namespace
{
// One line to parse, the result expected of the parser, and a check run on the parsed object.
struct CParseCase
{
    const char* m_szLine;
    bool m_bParses;
    std::function<void(CCmdLine&)> m_fnCheck;
};

class CmdLineTable : public testing::TestWithParam<CParseCase>
{
};
} // namespace

TEST_P(CmdLineTable, ParsesAsTheOptionTableSays)
{
    const CParseCase& parse = GetParam();
    CCmdLine cmdLine;
    EXPECT_EQ(cmdLine.ParseString(parse.m_szLine, 0, false), parse.m_bParses) << parse.m_szLine;
    // Runs for rejected lines too, so the cases also fix which values a failed parse leaves
    // behind.
    parse.m_fnCheck(cmdLine);
}

// An option may start with a dash or a slash, and skipvideos is found in either case and with or
// without the underscore.
INSTANTIATE_TEST_SUITE_P(
    Lines, CmdLineTable,
    testing::Values(CParseCase{"", true,
                               [](CCmdLine& c)
                               {
                                   // An empty line is valid and leaves the defaults in place.
                                   EXPECT_FALSE(c.m_debug.IsSet());
                                   EXPECT_EQ(c.m_portValue.GetValue(), 2132u);
                                   EXPECT_EQ(c.m_levelNameValue.GetValue(), "Demo_Goa");
                                   EXPECT_EQ(c.m_processPriority.GetValue(), "NORMAL");
                                   EXPECT_FLOAT_EQ(c.m_gamma.GetValue(), 0.0f);
                               }},
                    CParseCase{"-skipvideos", true, [](CCmdLine& c) { EXPECT_TRUE(c.m_skipVideos.IsSet()); }},
                    CParseCase{"/SKIP_VIDEOS", true, [](CCmdLine& c) { EXPECT_TRUE(c.m_skipVideos.IsSet()); }},
                    CParseCase{"-port", true,
                               [](CCmdLine& c)
                               {
                                   // Without a number after it, -port still sets its flag and the
                                   // value stays at the default 2132.
                                   EXPECT_TRUE(c.m_port.IsSet());
                                   EXPECT_EQ(c.m_portValue.GetValue(), 2132u);
                               }},
                    CParseCase{"-debug 2.2", true,
                               [](CCmdLine& c)
                               {
                                   // The number after -debug is stored in m_gamma; there is no
                                   // need for an option of that name.
                                   EXPECT_TRUE(c.m_debug.IsSet());
                                   EXPECT_FLOAT_EQ(c.m_gamma.GetValue(), 2.2f);
                               }},
                    CParseCase{"-screen_mode HIGH", true,
                               [](CCmdLine& c)
                               {
                                   // The word after -screen_mode goes to m_processPriority and is
                                   // matched with its case: HIGH parses, while high in the next
                                   // case is rejected although the value is stored all the same.
                                   EXPECT_TRUE(c.m_screenMode.IsSet());
                                   EXPECT_EQ(c.m_processPriority.GetValue(), "HIGH");
                               }},
                    CParseCase{"-screen_mode high", false,
                               [](CCmdLine& c) { EXPECT_EQ(c.m_processPriority.GetValue(), "high"); }},
                    CParseCase{"-screen_mode UNDEFINED", true,
                               [](CCmdLine& c) { EXPECT_EQ(c.m_processPriority.GetValue(), "UNDEFINED"); }},
                    CParseCase{"-gamma 2.2", false,
                               [](CCmdLine& c)
                               {
                                   // No option is called -gamma, so the line fails and the value
                                   // stays 0; the 2.2 is then taken as a loose word by the heap
                                   // argument.
                                   EXPECT_FLOAT_EQ(c.m_gamma.GetValue(), 0.0f);
                                   EXPECT_EQ(c.GetHeapArg().GetValue(), "2.2");
                                   EXPECT_NE(c.GetWarning().find("Unrecognized argument"), std::string::npos);
                               }},
                    CParseCase{"-join 10.0.0.2 -port 4000", true,
                               [](CCmdLine& c)
                               {
                                   // Flag and value are separate objects, and 4000 replaces the
                                   // default port.
                                   EXPECT_TRUE(c.m_join.IsSet());
                                   EXPECT_EQ(c.m_joinValue.GetValue(), "10.0.0.2");
                                   EXPECT_EQ(c.m_portValue.GetValue(), 4000u);
                               }},
                    CParseCase{"-level_name Level01 -heroe_name Wizard", true,
                               [](CCmdLine& c)
                               {
                                   EXPECT_TRUE(c.m_levelName.IsSet());
                                   EXPECT_EQ(c.m_levelNameValue.GetValue(), "Level01");
                                   EXPECT_EQ(c.m_heroNameValue.GetValue(), "Wizard");
                               }},
                    CParseCase{"/?", false, [](CCmdLine& c) { EXPECT_TRUE(c.GetUsageFlag().IsSet()); }}));

// The kit's three, the game's forty, then the eight of test matches.
TEST(CmdLine, RegistersTheFortyGameArgumentsAfterTheKitsThree)
{
    CCmdLine cmdLine;
    // The positions are part of the test: the kit's three end at index 2, the game's forty run
    // from 3 to 42, and the last of the 59 is at 58. An argument added in between shifts the later
    // ones and fails here.
    ASSERT_EQ(cmdLine.GetArgs().size(), 59u);
    EXPECT_EQ(cmdLine.GetArgs()[2]->GetName(), "heap");
    EXPECT_EQ(cmdLine.GetArgs()[3]->GetName(), "sqldb");
    EXPECT_EQ(cmdLine.GetArgs()[42]->GetName(), "cript_level_xml");
    EXPECT_EQ(cmdLine.GetArgs()[50]->GetName(), "match_seed");
    // The replay options of a test match follow the seed.
    EXPECT_EQ(cmdLine.GetArgs()[51]->GetName(), "match_record");
    EXPECT_EQ(cmdLine.GetArgs()[57]->GetName(), "match_stats");
    // A test run that stays in the menus after its matches comes last.
    EXPECT_EQ(cmdLine.GetArgs().back()->GetName(), "match_stay_in_menus");
}

namespace
{
// Starts a whole game with the given command line and returns its log. The optional outputs are
// read between Init and Release, and a null pointer skips one. The folder is declared before the
// game, so it is destroyed after it, and the log is read once the game has been released.
std::vector<std::string> StartWith(const std::string& strCommandLine, bool* pbDirect = nullptr, bool* pbNet = nullptr,
                                   int* piPort = nullptr, std::string* pstrName = nullptr)
{
    const std::string strConfig = GameTest::ConfigWith("");
    GameTest::CWorkFolder folder(&strConfig);
    GameTest::CTestGame game(strCommandLine);
    EXPECT_TRUE(game.Init());
    if (pbDirect != nullptr)
        *pbDirect = game.IsDirectLevelLaunch();
    if (pbNet != nullptr)
        *pbNet = game.IsNetCommandLine();
    if (piPort != nullptr)
        *piPort = game.GetNetManager()->GetPort();
    if (pstrName != nullptr)
        *pstrName = game.GetNetManager()->GetGameName();
    game.Release();
    return folder.LogLines();
}

bool Has(const std::vector<std::string>& vstrLines, const std::string& strLine)
{
    // Compares whole lines; a line that merely contains the text does not count.
    return std::find(vstrLines.begin(), vstrLines.end(), strLine) != vstrLines.end();
}
} // namespace

TEST(GameCommandLine, ARejectedLineIsLoggedAndTheGameStarts)
{
    // StartWith itself expects Init to succeed, so the rejected line must not stop the start.
    const std::vector<std::string> vstrLines = StartWith("/?");
    EXPECT_TRUE(Has(vstrLines, "Command line : /?"));
    EXPECT_TRUE(Has(vstrLines, "Invalid command line !"));
    EXPECT_TRUE(Has(vstrLines, "Init Timing : Ok"));
}

TEST(GameCommandLine, TheNetBlockNeverShowsTheKey)
{
    int iPort = 0;
    std::string strName;
    // The key is given in both spellings, as a separate word and after an equals sign, since each
    // has to be masked in the logged line.
    const std::vector<std::string> vstrLines =
        StartWith("-level_name Level01 -join 10.0.0.2 -key s3cr3t /KEY=s3cr3t", nullptr, nullptr, &iPort, &strName);
    EXPECT_TRUE(Has(vstrLines, "Net command-line"));
    EXPECT_TRUE(Has(vstrLines, "Join           : 10.0.0.2"));
    EXPECT_TRUE(Has(vstrLines, "Key            : (set)"));
    EXPECT_TRUE(Has(vstrLines, "Command line : -level_name Level01 -join 10.0.0.2 -key (set) /KEY=(set)"));
    EXPECT_TRUE(Has(vstrLines, "Port           : 0"));
    // Searches the entire log, so the key showing up in any other message fails as well.
    for (const std::string& strLine : vstrLines)
        EXPECT_EQ(strLine.find("s3cr3t"), std::string::npos) << strLine;
    // A join without -port logs port 0, while the net manager answers -1.
    EXPECT_EQ(iPort, -1);
    EXPECT_EQ(strName, "Client");
}

TEST(GameCommandLine, ALevelWithoutHostOrJoinIsADirectLaunch)
{
    // Both flags start as the opposite of what is expected, so an output that was never written
    // fails. The second start reuses them and again expects each to flip.
    bool bDirect = false;
    bool bNet = true;
    StartWith("-level_name Level01", &bDirect, &bNet);
    EXPECT_TRUE(bDirect);
    EXPECT_FALSE(bNet);
    int iPort = 0;
    std::string strName;
    StartWith("-host -port 4000", &bDirect, &bNet, &iPort, &strName);
    EXPECT_FALSE(bDirect);
    EXPECT_TRUE(bNet);
    EXPECT_EQ(iPort, 4000);
    EXPECT_EQ(strName, "Host");
}

TEST(ProcessPriority, NamesCompareWithoutCase)
{
    // Case is ignored here, unlike in the option table: high and HIGH both give 1. Unknown names,
    // LOW and UNDEFINED among them, give -1.
    const std::pair<const char*, int> CASES[] = {{"high", 1}, {"High", 1}, {"HIGH", 1}, {"REALTIME", 0},  {"normal", 2},
                                                 {"Idle", 3}, {"LOW", -1}, {"", -1},    {"UNDEFINED", -1}};
    for (const auto& [szName, iValue] : CASES)
        EXPECT_EQ(Thalk::ParseProcessPriority(szName), iValue) << szName;
}

TEST(InstanceIndex, CountsTheGamesExecutablesOnly)
{
    using V = std::vector<std::string>;
    // The answer is the number of matching names less one: two matches give 1, none gives -1.
    // Skarvel-debug and Skarvel_net match; SkarvelTests and the lower-case skarvel do not.
    EXPECT_EQ(Thalk::CountInstances(V{"bash", "Skarvel"}), 0);
    EXPECT_EQ(Thalk::CountInstances(V{"Skarvel", "Skarvel-debug", "bash"}), 1);
    EXPECT_EQ(Thalk::CountInstances(V{"Skarvel_net", "Skarvel", "Skarvel"}), 2);
    EXPECT_EQ(Thalk::CountInstances(V{"SkarvelTests", "skarvel", "ThalkAppTests"}), -1);
}

TEST(GameServices, TheSessionNameEndsInTheLow32BitsOfTheChecksumSum)
{
    const std::string strConfig = GameTest::ConfigWith("");
    GameTest::CWorkFolder folder(&strConfig);
    GameTest::CTestGame game;
    // The sum is 0x100000010; its low 32 bits are written as eight hexadecimal digits, 00000010.
    game.SetDataChecksums(0xFFFFFFFFu, 0x11u);
    EXPECT_EQ(game.MakeSessionName(), "Marrak2009051311115200000010");
    game.SetDataChecksums(0x1234u, 0);
    EXPECT_EQ(game.MakeSessionName(), "Marrak2009051311115200001234");
}

TEST(GameCommandLine, ADirectLaunchSetsTheLevelAndHeroVariables)
{
    const std::string strConfig = GameTest::ConfigWith("");
    GameTest::CWorkFolder folder(&strConfig);
    GameTest::CTestGame game("-level_name Level01 -heroe_name Wizard");
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.GetGameScript(), nullptr);
    // The option values arrive in the script as the variables "Level" and "heroe", spelled exactly
    // so.
    EXPECT_EQ(game.GetGameScript()->GetVariableString("Level", ""), "Level01");
    EXPECT_EQ(game.GetGameScript()->GetVariableString("heroe", ""), "Wizard");
    EXPECT_TRUE(game.GetNetManager()->IsDirectLaunch());
    game.Release();
}

TEST(GameProcess, TheConfigurationsPriorityWinsAndTheClassIsDescribed)
{
    // The configuration and the command line disagree on purpose, normal against IDLE, so the
    // logged description shows which of them was used.
    const std::string strConfig = GameTest::ConfigWith("<Process><PRIORITY>normal</PRIORITY></Process>");
    GameTest::CWorkFolder folder(&strConfig);
    GameTest::CTestGame game("-screen_mode IDLE");
    ASSERT_TRUE(game.Init());
    game.Release();
    EXPECT_TRUE(Has(folder.LogLines(), "No special scheduling needs."));
}
