/*
 * Exercises the assertion macros, the report they write to the current log, and the choices that
 * can silence one site or all of them. The helper sites fail on demand, and a capture log local to
 * each test collects the text, file and line of what they report. Two flags decide whether a site
 * speaks: the global switch and a flag owned by the site itself.
 */
#include "Sdk/Common/Assert.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Line of the macro in FailingSite, refreshed on each call, so the tests need no hard-coded line
// number.
int s_iFailingSiteLine = 0;

void FailingSite(bool bCondition)
{
    // The assertion must stay on the very next line: anything put between the two makes the
    // recorded line wrong.
    s_iFailingSiteLine = __LINE__ + 1;
    SDK_ASSERT(bCondition, "site message");
}

void FormattedSite(int iValue)
{
    SDK_ASSERTF(iValue < 3, "value %d is too large", iValue);
}

// The macro turns its condition into text, so renaming the parameter bCondition changes this
// expected line.
const std::string kFailingSiteLine = "ASSERT | expression: \"bCondition\". message: \"site message\"\n";

TEST(Assert, SwitchOffAtStartAndSilent)
{
    ::Test::CCaptureLog capture(false);
    FailingSite(false);
    FormattedSite(9);
    EXPECT_EQ(capture.Count(), 0u);
}

// A passing condition writes nothing. The two failures of one site give two identical entries, so
// a site is not silenced by having reported once.
TEST(Assert, ReportsOneLinePerFailureWhileOn)
{
    ::Test::CCaptureLog capture;
    FailingSite(true);
    EXPECT_EQ(capture.Count(), 0u);
    FailingSite(false);
    FailingSite(false);
    ASSERT_EQ(capture.Count(), 2u);
    for (const auto& entry : capture.m_output.m_lEntries)
    {
        EXPECT_EQ(entry.m_strText, kFailingSiteLine);
        EXPECT_EQ(entry.m_strFile, __FILE__);
        EXPECT_EQ(entry.m_iLine, s_iFailingSiteLine);
    }
    // The compiler spells the path relative to the project.
    EXPECT_EQ(capture.Last().m_strFile.rfind("Tests/Sdk/Common/AssertTest.cpp", 0), 0u);
}

TEST(Assert, FormattedMessage)
{
    ::Test::CCaptureLog capture;
    FormattedSite(7);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Last().m_strText, "ASSERT | expression: \"iValue < 3\". message: \"value 7 is too large\"\n");
}

TEST(Assert, ConditionIsEvaluatedOnceWhateverTheSwitch)
{
    for (bool bSwitch : {false, true})
    {
        ::Test::CCaptureLog capture(bSwitch);
        int iCalls = 0;
        // The increment makes the condition 1 == 0, which fails. The side effect must happen with
        // the switch off too, or code that relies on it would change its behaviour with the
        // switch.
        SDK_ASSERT(++iCalls == 0, "counted");
        EXPECT_EQ(iCalls, 1);
        EXPECT_EQ(capture.Count(), bSwitch ? 1u : 0u);
    }
}

TEST(Assert, PinnedLocationIsUsedAndConsumed)
{
    ::Test::CCaptureLog capture;
    // A pinned location replaces the file and line of the next report only. The second failure
    // below is back at the macro's own line.
    capture.m_log.Pin("Caller/Site.cpp", 12);
    FailingSite(false);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Last().m_strFile, "Caller/Site.cpp");
    EXPECT_EQ(capture.Last().m_iLine, 12);
    EXPECT_FALSE(capture.m_log.IsPinned());
    FailingSite(false);
    EXPECT_EQ(capture.Last().m_iLine, s_iFailingSiteLine);
}

TEST(Assert, DestroyedCurrentLogMakesReportsSilent)
{
    ::Test::CCaptureLog capture;
    {
        ::Test::CCaptureOutput output;
        // Declared after its output, so the log is destroyed first and never holds a pointer to a
        // dead output. Its first WriteLine takes over as current log from the capture.
        Sdk::CLog log;
        log.SetOutput(&output);
        log.WriteLine("makes me current");
        EXPECT_EQ(Sdk::CLog::GetCurrent(), &log);
    }
    // Destroying the current log leaves none; the earlier one does not come back by itself. The
    // capture has to write a line before it receives reports again.
    EXPECT_EQ(Sdk::CLog::GetCurrent(), nullptr);
    FailingSite(false); // must not touch the destroyed log
    capture.m_log.WriteLine("current again");
    EXPECT_EQ(Sdk::CLog::GetCurrent(), &capture.m_log);
    FailingSite(false);
    EXPECT_EQ(capture.Last().m_strText, kFailingSiteLine);
}

TEST(Assert, ReportLeavesTheSiteFlag)
{
    ::Test::CCaptureLog capture;
    bool bSiteFlag = false;
    auto pAssert = Sdk::CAssert::Create("a == b", "text");
    EXPECT_EQ(pAssert->GetExpression(), "a == b");
    EXPECT_EQ(pAssert->GetMessage(), "text");
    // Reporting alone counts as handled and leaves the site flag as it was; only a choice can set
    // it.
    EXPECT_TRUE(pAssert->Report("File.cpp", 3, &bSiteFlag));
    EXPECT_FALSE(bSiteFlag);
    EXPECT_EQ(capture.Last().m_strText, "ASSERT | expression: \"a == b\". message: \"text\"\n");
    // The kit has no dialog: its answer matches no choice.
    EXPECT_FALSE(pAssert->HandleChoice(pAssert->Ask(), &bSiteFlag));
}

TEST(Assert, ChoicesContinueIgnoreSiteIgnoreAll)
{
    ::Test::CCaptureLog capture;
    bool bSiteFlag = false;
    auto pAssert = Sdk::CAssert::Create("x", "y");
    EXPECT_TRUE(pAssert->HandleChoice(Sdk::CAssert::CHOICE_CONTINUE, &bSiteFlag));
    EXPECT_FALSE(bSiteFlag);
    EXPECT_TRUE(Sdk::AssertsEnabled());

    // Ignoring the site touches just the flag passed in, while ignoring all, further down, turns
    // off the global switch and leaves FailingSite silent.
    EXPECT_TRUE(pAssert->HandleChoice(Sdk::CAssert::CHOICE_IGNORE_SITE, &bSiteFlag));
    EXPECT_TRUE(bSiteFlag);
    EXPECT_TRUE(Sdk::AssertsEnabled());

    EXPECT_FALSE(pAssert->HandleChoice(-1, &bSiteFlag));
    EXPECT_FALSE(pAssert->HandleChoice(5, &bSiteFlag));

    EXPECT_TRUE(pAssert->HandleChoice(Sdk::CAssert::CHOICE_IGNORE_ALL, &bSiteFlag));
    EXPECT_FALSE(Sdk::AssertsEnabled());
    FailingSite(false);
    EXPECT_EQ(capture.Count(), 0u);
}

// A site silenced by the "ignore this site" choice stays silent.
TEST(Assert, IgnoredSiteStaysSilent)
{
    ::Test::CCaptureLog capture;
    static bool s_bSiteFlag = false;
    // The check is written out by hand because the test needs the address of the site's flag.
    auto site = [&]()
    {
        if (!s_bSiteFlag && Sdk::AssertsEnabled())
            Sdk::Detail::ReportAssert("false", "ignored site", __FILE__, __LINE__, &s_bSiteFlag);
    };
    site();
    EXPECT_EQ(capture.Count(), 1u);
    // A separate CAssert object makes the choice: what ties it to the site is the flag's address,
    // not the expression or message.
    Sdk::CAssert::Create("false", "ignored site")->HandleChoice(Sdk::CAssert::CHOICE_IGNORE_SITE, &s_bSiteFlag);
    site();
    site();
    EXPECT_EQ(capture.Count(), 1u);
}

TEST(AssertDeathTest, ExitChoiceEndsTheProcessWithMinusOne)
{
    // The statement runs in a child process, so the exit does not end the test run. An exit status
    // keeps its low 8 bits, which turns -1 into 255.
    EXPECT_EXIT(
        {
            bool bSiteFlag = false;
            Sdk::CAssert::Create("x", "y")->HandleChoice(Sdk::CAssert::CHOICE_EXIT, &bSiteFlag);
        },
        testing::ExitedWithCode(255), "");
}
} // namespace
