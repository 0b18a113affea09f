#include "Sdk/Common/Output.h"

#include "Platform/Win32/Error.h"
#include "Sdk/Common/Error.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Common/Win32/Win32System.h"

#include <gtest/gtest.h>

namespace
{
struct CBandCase
{
    int m_iLevel;
    const char* m_szBand;
};

class OutputBand : public testing::TestWithParam<CBandCase>
{
};

TEST_P(OutputBand, NamesTheBandOfTheLevel)
{
    Sdk::COutput output;
    output.At("Src/Game/Site.cpp", 42).SetLevel(GetParam().m_iLevel);
    EXPECT_STREQ(Sdk::GetOutputBandName(GetParam().m_iLevel), GetParam().m_szBand);
    const std::string strExpected = std::string("Src/Game/Site.cpp(42) : ") + GetParam().m_szBand + " : text";
    EXPECT_EQ(output.FormatLine("text"), strExpected);
}

INSTANTIATE_TEST_SUITE_P(Levels, OutputBand,
                         testing::Values(CBandCase{0x0000, ""}, CBandCase{0x000E, ""}, CBandCase{0x000F, "Message"},
                                         CBandCase{0x00EF, "Message"}, CBandCase{0x00F0, "Warning"},
                                         CBandCase{0x0EFF, "Warning"}, CBandCase{0x0F00, "Assert"},
                                         CBandCase{0xEFFF, "Assert"}, CBandCase{0xF000, "Error"},
                                         CBandCase{0x7FFFFFFF, "Error"}));

TEST(Output, StartsAtMessageLevelEnabled)
{
    Sdk::COutput output;
    EXPECT_EQ(output.GetLevel(), Sdk::OUTPUT_MESSAGE);
    EXPECT_TRUE(output.IsEnabled());
    EXPECT_EQ(Sdk::COutput::GetInstance(), &output);
}

TEST(Output, AlertForErrorsAndWarningBandOnlyWhileEnabled)
{
    Sdk::COutput output;
    const std::pair<int, bool> aCases[] = {{0x000F, false}, {0x00F0, true},  {0x0EFF, true},
                                           {0x0F00, false}, {0xEFFF, false}, {0xF000, true}};
    for (const auto& testCase : aCases)
    {
        output.SetLevel(testCase.first);
        output.SetEnabled(true);
        EXPECT_EQ(output.IsAlert(), testCase.second) << std::hex << testCase.first;
        output.SetEnabled(false);
        EXPECT_FALSE(output.IsAlert());
    }
}

class OutputErrorStack : public testing::Test
{
protected:
    Sdk::Win32::CErrorStack m_errors;
    Sdk::COutput m_output;
};

TEST_F(OutputErrorStack, ErrorQuotesTheActiveSystemError)
{
    m_errors.Push(std::make_unique<Sdk::Win32::CSystemError>("no code", 0, 0));
    m_output.At("F.cpp", 1).SetLevel(Sdk::OUTPUT_ERROR);
    EXPECT_EQ(m_output.FormatLine("boom"), "F.cpp(1) : Error : boom");

    Platform::Win32::SetLastError(5);
    m_errors.Check();
    EXPECT_EQ(Platform::Win32::GetLastError(), 0u);
    ASSERT_NE(m_errors.FindActive(), nullptr);
    EXPECT_EQ(m_errors.FindActive()->GetMessage(), "System error");
    EXPECT_EQ(m_errors.FindActive()->GetCode(), 5);
    const std::string strSystemText = Platform::Win32::FormatSystemMessage(5);
    EXPECT_FALSE(strSystemText.empty());
    EXPECT_EQ(m_output.FormatLine("boom"), "F.cpp(1) : Error : boom (Last system error : " + strSystemText + ")");

    m_output.SetLevel(Sdk::OUTPUT_WARNING);
    EXPECT_EQ(m_output.FormatLine("boom"), "F.cpp(1) : Warning : boom");
}

TEST_F(OutputErrorStack, CheckWithoutPendingErrorAddsNothing)
{
    Platform::Win32::SetLastError(0);
    m_errors.Check();
    EXPECT_EQ(m_errors.Front(), nullptr);
    EXPECT_FALSE(m_errors.PopFront());
}

TEST_F(OutputErrorStack, RecordsKeepInsertionOrder)
{
    m_errors.Push(std::make_unique<Sdk::Win32::CSystemError>("first", 1, 0));
    m_errors.Push(std::make_unique<Sdk::Win32::CSystemError>("second", 2, 2));
    EXPECT_EQ(m_errors.Front()->GetMessage(), "first");
    EXPECT_EQ(m_errors.FindActive()->GetMessage(), "second");
    EXPECT_TRUE(m_errors.PopFront());
    EXPECT_EQ(m_errors.Front()->GetType(), 2);
    m_errors.Release();
    EXPECT_EQ(m_errors.GetCount(), 0u);
}

TEST(SystemError, UnknownCodeHasEmptyText)
{
    EXPECT_EQ(Sdk::Win32::CSystemError("x", 0, 987654).GetText(), "");
}

TEST(AppOutput, WritesBandAndTextAtTheCallersLocation)
{
    ::Test::CCaptureLog capture;
    Sdk::CAppOutput output;
    output.SetLog(&capture.m_log);
    const int iLine = __LINE__ + 1;
    SDK_WARNING("cannot load %s", "Config.xml");
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Last().m_strText, "Warning : cannot load Config.xml\n");
    EXPECT_EQ(capture.Last().m_strFile, __FILE__);
    EXPECT_EQ(capture.Last().m_iLine, iLine);
    EXPECT_FALSE(capture.m_log.IsPinned());
}

TEST(AppOutput, WithoutLogWritesNothing)
{
    ::Test::CCaptureLog capture;
    Sdk::CAppOutput output;
    SDK_OUTPUT(Sdk::OUTPUT_MESSAGE, "nobody hears %d", 1);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(Output, MacroWithoutOutputDoesNothing)
{
    ASSERT_EQ(Sdk::COutput::GetInstance(), nullptr);
    SDK_OUTPUT(Sdk::OUTPUT_ERROR, "no output, no exit");
    SUCCEED();
}

TEST(OutputDeathTest, ErrorEndsTheProcessWithMinusOne)
{
    EXPECT_EXIT(
        {
            Sdk::COutput output;
            SDK_OUTPUT(Sdk::OUTPUT_ERROR, "fatal %d", 1);
        },
        testing::ExitedWithCode(255), "");
}

TEST(OutputDeathTest, ErrorEndsThroughTheSystemObject)
{
    EXPECT_EXIT(
        {
            Sdk::Win32::CSystem system;
            Sdk::COutput output;
            output.SetLevel(0xF001);
            output.End();
        },
        testing::ExitedWithCode(255), "");
}

TEST(Output, BelowErrorEndDoesNotExit)
{
    Sdk::COutput output;
    output.SetLevel(0xEFFF);
    output.End();
    SUCCEED();
}
} // namespace
