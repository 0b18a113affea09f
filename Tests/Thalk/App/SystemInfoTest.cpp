/*
 * Checks the helpers that round a clock speed, name a processor and list its features by calling
 * them with fixed numbers, then starts a game with "-dxdiag" and searches the log it leaves. The
 * log is read after Release, from the work folder made before the game.
 */
#include "GameTestSupport.h"

#include "Thalk/App/SystemInfo.h"

#include <gtest/gtest.h>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

TEST(SystemInfo, AMeasuredClockGoesToTheNearestUsualStep)
{
    // 2394 and 2395 lie on either side of the change from 2390 to 2400. 1809 goes down to 1800 and
    // 1812 up to 1820, so the steps are not simply tens. 2166 is a step itself, and 0 stays 0.
    const std::pair<std::uint32_t, std::uint32_t> CASES[] = {
        {2395, 2400}, {2394, 2390}, {1785, 1790}, {1812, 1820}, {1809, 1800}, {2161, 2160}, {2166, 2166}, {0, 0},
    };
    for (const auto& [uiMeasured, uiRounded] : CASES)
        EXPECT_EQ(Thalk::RoundProcessorMhz(uiMeasured), uiRounded) << uiMeasured;
}

TEST(SystemInfo, IntelProcessorsAreNamedByFamilyModelAndType)
{
    EXPECT_EQ(Thalk::IntelProcessorName(15, 0, 0, 0), "Pentium(R) 4 processor");
    EXPECT_EQ(Thalk::IntelProcessorName(15, 1, 0, 0), "Unknown processor");
    // Family 15 and model 1 have a name here only through the last argument.
    EXPECT_EQ(Thalk::IntelProcessorName(15, 1, 0, 1), "Itanium(R) II");
    EXPECT_EQ(Thalk::IntelProcessorName(5, 2, 1, 0), "Pentium(R) OverDrive(R) processor");
    EXPECT_EQ(Thalk::IntelProcessorName(6, 8, 0, 0), "Pentium(R) III processor");
    EXPECT_EQ(Thalk::IntelProcessorName(6, 15, 0, 0), "Unknown processor");
}

TEST(SystemInfo, EveryFeatureRowIsPaddedAndReadFromItsBit)
{
    const std::vector<std::string> vstrOff = Thalk::ProcessorFeatureLines(0);
    ASSERT_EQ(vstrOff.size(), 68u);
    for (const std::string& strLine : vstrOff)
    {
        // 38 characters of padded name, 2 for ": " and 3 for "OFF".
        EXPECT_EQ(strLine.size(), 38u + 2u + 3u) << strLine;
        EXPECT_EQ(strLine.substr(38), ": OFF");
    }
    // Bit 31 belongs to the last row; the first row reads another bit and stays off.
    const std::vector<std::string> vstrOn = Thalk::ProcessorFeatureLines(1U << 31);
    EXPECT_EQ(vstrOn.back(), "AMD 3DNOW! Technology.................: ON");
    EXPECT_EQ(vstrOn.front().substr(38), ": OFF");
}

TEST(SystemInfo, TheGameLogShowsTheMachineAndOnRequestTheDiagnosticReport)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game("-dxdiag");
    ASSERT_TRUE(game.Init());
    game.Release();
    const std::string strLog = folder.ReadLog();
    for (const char* szPart :
         {"System informations", "OS Name...: ", "Number of processors..........: ", "Vendor string.....",
          "Floating-Point unit on chip", "DxDiag_SystemInfo", "dwNumberOfProcessors"})
        EXPECT_NE(strLog.find(szPart), std::string::npos) << szPart;
    EXPECT_LT(strLog.find("Game version : "), strLog.find("System informations"));
}
