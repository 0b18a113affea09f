/*
 * Checks how a CVersion is filled from text or from four numbers and how it prints itself, with
 * failed parses observed through a capture log.
 */
#include "Sdk/App/Version.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

using Sdk::CVersion;

TEST(Version, FreshRecordIsOneZeroZeroZero)
{
    EXPECT_EQ(CVersion().ToString(), "1.0.0.0");
}

TEST(Version, AcceptedSpellingsGiveTheSameNumbers)
{
    // Separators and brackets make no difference, and a fifth number is ignored.
    for (const char* pszText : {"1.2.3.4", "1,2,3,4", "[1.2.3.4]", "(1,2,3,4)", "[(1.2.3.4)]", "1.2.3.4.5"})
    {
        CVersion version;
        version.FromString(pszText);
        EXPECT_EQ(version.ToString(), "1.2.3.4") << pszText;
    }
}

TEST(Version, TooFewNumbersReportAndLeaveZero)
{
    ::Test::CCaptureLog capture;
    CVersion version;
    version.FromString("1.2.3");
    EXPECT_EQ(version.ToString(), "0.0.0.0");
    EXPECT_TRUE(version.IsZero());
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_NE(capture.Last().m_strText.find("Invalid version format"), std::string::npos);
    EXPECT_NE(capture.Last().m_strText.find("uiNbNumbers >=4"), std::string::npos);
}

TEST(Version, NonNumbersReadAsZeroAndValuesKeepLowBits)
{
    CVersion version;
    // Numbers keep their low 16 bits: 65537 - 65536 = 1 here, 70000 - 65536 = 4464 below.
    version.FromString("2.x.65537.7");
    EXPECT_EQ(version.ToString(), "2.0.1.7");
    CVersion copy = version;
    EXPECT_EQ(copy.ToString(), "2.0.1.7");
    version.Set(70000, 1, 2, 3);
    EXPECT_EQ(version.ToString(), "4464.1.2.3");
}
