#include "Sdk/Common/Log.h"

#include "Sdk/Common/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

#include <fcntl.h>
#include <unistd.h>

namespace
{
const std::string kRule(246, '_');

TEST(Log, WithoutOutputWritesNothingAndStaysNotCurrent)
{
    ::Test::CCaptureLog capture;
    Sdk::CLog silent;
    silent.WriteLine("lost").Write("lost");
    EXPECT_EQ(Sdk::CLog::GetCurrent(), &capture.m_log);
}

TEST(Log, WriteLineAddsNewlineAndWriteIsRaw)
{
    ::Test::CCaptureOutput output;
    Sdk::CLog log;
    log.SetOutput(&output);
    log.WriteLine("line");
    log.Write("raw");
    Sdk::CLog::Printf(&log, "%d-%s", 7, "x");
    EXPECT_EQ(Sdk::CLog::Printf(nullptr, "ignored"), nullptr);
    EXPECT_EQ(output.Texts(), (std::vector<std::string>{"line\n", "raw", "7-x\n"}));
    EXPECT_EQ(Sdk::CLog::GetCurrent(), &log);
}

TEST(Log, AtOnPinnedLogOnlyClearsThePin)
{
    ::Test::CCaptureLog capture;
    capture.m_log.Pin("Pinned.cpp", 1);
    capture.m_log.At("Other.cpp", 2);
    capture.m_log.WriteLine("a");
    EXPECT_EQ(capture.Last().m_strFile, "Pinned.cpp");
    capture.m_log.At("Other.cpp", 2);
    capture.m_log.WriteLine("b");
    EXPECT_EQ(capture.Last().m_strFile, "Other.cpp");
    EXPECT_EQ(capture.Last().m_iLine, 2);
}

TEST(Log, HeaderHasRulesTitleAndDateWithoutColumns)
{
    ::Test::CCaptureOutput output;
    Sdk::CLogFormatIndent indentFormat;
    output.SetFormat(&indentFormat);
    Sdk::CLogIndent indent(3);
    Sdk::CLog log;
    log.SetOutput(&output).SetIndent(&indent);
    Sdk::LogHeaderF(&log, "Session %d", 4);

    std::string strAll;
    for (const std::string& strText : output.Texts())
        strAll += strText;
    const std::regex header(kRule + "\n\nSession 4 - \\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\n" + kRule + "\n\n");
    EXPECT_TRUE(std::regex_match(strAll, header)) << strAll;
}

TEST(Log, BlockWithoutIndent)
{
    ::Test::CCaptureOutput output;
    Sdk::CLog log;
    log.SetOutput(&output);
    {
        Sdk::CLogBlock block(&log, "Load");
        log.WriteLine("inside");
    }
    EXPECT_EQ(output.Texts(),
              (std::vector<std::string>{"\n", "Begin Load\n", "\n", "inside\n", "\n", "End Load\n", "\n"}));
}

TEST(Log, BlockWithIndentNestsTheInnerLines)
{
    ::Test::CCaptureOutput output;
    Sdk::CLogFormatIndent format;
    output.SetFormat(&format);
    Sdk::CLogIndent indent;
    Sdk::CLog log;
    log.SetOutput(&output).SetIndent(&indent);
    {
        std::optional<Sdk::CLogBlock> block;
        Sdk::LogBlockF(&log, block, "Level %d", 1);
        log.WriteLine("inside");
    }
    EXPECT_EQ(output.Texts(), (std::vector<std::string>{"\n", " +- Level 1\n", " | \n", " | inside\n", " | \n",
                                                        " +- Level 1\n", "\n"}));
    EXPECT_EQ(indent.GetDepth(), 0u);
}

TEST(Log, EndBlockBelowDepthZeroReportsAndStaysAtZero)
{
    ::Test::CCaptureLog capture;
    Sdk::CLogIndent indent;
    capture.m_log.SetIndent(&indent);
    Sdk::LogEndBlockF(&capture.m_log, "%s", "extra");
    EXPECT_EQ(indent.GetDepth(), 0u);
    std::size_t uiReports = 0;
    for (const std::string& strText : capture.m_output.Texts())
    {
        if (strText == "ASSERT | expression: \"m_uiDepth > 0\". message: \"Logger indent / undent mismatch !\"\n")
            ++uiReports;
    }
    EXPECT_EQ(uiReports, 1u);
}

TEST(LogFormat, IndentRepeatsTheColumn)
{
    Sdk::CLogFormatIndent format;
    EXPECT_EQ(format.Format("x"), "x");
    format.SetIndent(2);
    EXPECT_EQ(format.Format("x"), " |  | x");
}

TEST(LogFormat, SourceFileLineShowsTheBaseNameRightAligned)
{
    const std::pair<const char*, std::string> aCases[] = {
        {"Src/Sdk/Common/Log.cpp", std::string(25, ' ') + "Log.cpp(0080): x"},
        {"C:\\Game\\Win.cpp", std::string(25, ' ') + "Win.cpp(0080): x"},
        {"Plain.cpp", std::string(23, ' ') + "Plain.cpp(0080): x"},
        {"A_very_long_file_name_beyond_thirty_two.cpp", "A_very_long_file_name_beyond_thi(0080): x"},
    };
    for (const auto& testCase : aCases)
    {
        Sdk::CLogFormatSourceFileLine format;
        format.SetSource(testCase.first, 80);
        EXPECT_EQ(format.Format("x"), testCase.second);
    }
}

TEST(LogFormat, AppFormatColumnsFollowTheSwitches)
{
    Sdk::CAppLogFormat format;
    format.SetSource("Src/Game.cpp", 7);
    format.SetIndent(1);
    EXPECT_EQ(format.Format("t"), " | t"); // time alone adds nothing

    format.SetShowSourceFileLine(true);
    format.SetSource("Src/Game.cpp", 7);
    format.SetShowTime(false);
    EXPECT_EQ(format.Format("t"), std::string(24, ' ') + "Game.cpp(0007):  | t");
    format.SetShowTime(true);
    EXPECT_TRUE(
        std::regex_match(format.Format("t"), std::regex(" {24}Game\\.cpp\\(0007\\): \\d{2}:\\d{2}:\\d{2}  \\| t")));

    format.SetShowSourceFileLine(false);
    format.SetShowDate(true);
    EXPECT_TRUE(std::regex_match(format.Format("t"),
                                 std::regex(" {24}Game\\.cpp\\(0007\\): \\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}  \\| t")));
}

TEST(LogOutputConsole, FitKeepsTheNewline)
{
    Sdk::CLogOutputConsole console;
    const std::string strLong = std::string(99, 'a') + "\n";
    EXPECT_EQ(console.Fit(strLong), std::string(79, 'a') + "\n");
    EXPECT_EQ(console.Fit(std::string(79, 'b')), std::string(79, 'b'));
    console.SetWidth(3);
    EXPECT_EQ(console.Fit("xyz"), "yz");
    console.SetWidth(0);
    EXPECT_EQ(console.Fit("ab"), "");
}

class LogOutputFileTest : public testing::Test
{
protected:
    void SetUp() override { m_file.SetName((m_dir.Path() / "run").string()); }
    std::string Read(int iNumber) { return ::Test::CTempDir::ReadFile(m_file.MakeFileName(iNumber)); }

    ::Test::CTempDir m_dir;
    Sdk::CLogOutputFile m_file;
};

TEST_F(LogOutputFileTest, NumberedNamesAndRollover)
{
    EXPECT_EQ(m_file.MakeFileName(7), (m_dir.Path() / "run007.log").string());
    m_file.SetMaxLines(2);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(m_file.Output(std::to_string(i) + ";"));
    EXPECT_EQ(Read(0), "1;2;");
    EXPECT_EQ(Read(1), "3;4;5;");
    EXPECT_EQ(Read(2), "6;7;8;");
}

// A flood fills at most the files and bytes of the bounds: the last file
// ends with the line that says so, and the rest is counted, not written.
TEST_F(LogOutputFileTest, FloodsStopAtTheBoundsWithALine)
{
    const std::string strNotice = "Log: this run's log reached its bound";
    m_file.SetMaxLines(2);
    m_file.SetBounds(3, 1000);
    for (int i = 1; i <= 100; ++i)
        EXPECT_TRUE(m_file.Output(std::to_string(i) + ";"));
    EXPECT_EQ(Read(0), "1;2;");
    EXPECT_EQ(Read(1), "3;4;5;");
    EXPECT_EQ(Read(2).rfind("6;7;8;" + strNotice + " (3 files, 1000 bytes)", 0), 0u) << Read(2);
    EXPECT_FALSE(std::filesystem::exists(m_file.MakeFileName(3)));
    EXPECT_EQ(m_file.GetDroppedLines(), 92u);

    Sdk::CLogOutputFile bytes;
    bytes.SetName((m_dir.Path() / "bytes").string());
    bytes.SetBounds(16, 10);
    for (const char* pcLine : {"1234;", "5678;", "9;"})
        bytes.Output(pcLine);
    EXPECT_EQ(::Test::CTempDir::ReadFile(bytes.MakeFileName(0)).rfind("1234;5678;" + strNotice, 0), 0u);
    EXPECT_EQ(bytes.GetDroppedLines(), 1u);
}

TEST_F(LogOutputFileTest, AppendsToAnExistingFile)
{
    m_dir.WriteFile("run000.log", "earlier\n");
    m_file.Output("later\n");
    EXPECT_EQ(Read(0), "earlier\nlater\n");
}

TEST(LogOutputFile, UnwritableFolderAnswersFalseAndRetries)
{
    ::Test::CTempDir dir;
    Sdk::CLogOutputFile file;
    file.SetName((dir.Path() / "missing" / "log").string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Output("a"));
    EXPECT_FALSE(file.Output("b"));
    const std::string strReport = testing::internal::GetCapturedStderr();
    // Said once, not once per write.
    EXPECT_NE(strReport.find("cannot be opened"), std::string::npos);
    EXPECT_EQ(strReport.find("cannot be opened"), strReport.rfind("cannot be opened"));
    std::filesystem::create_directories(dir.Path() / "missing");
    EXPECT_TRUE(file.Output("c"));
    EXPECT_EQ(::Test::CTempDir::ReadFile(file.GetCurrentFileName()), "c");
}

TEST(AppLog, SharedIndentStartsAtOneAndFansOut)
{
    ::Test::CTempDir dir;
    ::Test::CCaptureOutput extra;
    Sdk::CAppLog log;
    log.GetAppOutput().GetFileOutput().SetName((dir.Path() / "report").string());
    log.GetAppOutput().AddOutput(&extra);
    Sdk::CAppLog other;
    EXPECT_EQ(log.GetIndent(), other.GetIndent());
    EXPECT_EQ(log.GetIndent()->GetDepth(), 1u);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    log.WriteLine("hello");
    const std::string strConsole = testing::internal::GetCapturedStdout();
    const std::string strTrace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(strConsole, " | hello\n");
    EXPECT_EQ(strTrace, " | hello\n");
    EXPECT_EQ(::Test::CTempDir::ReadFile(dir.Path() / "report000.log"), " | hello\n");
    EXPECT_EQ(extra.Texts(), (std::vector<std::string>{" | hello\n"}));
    log.GetAppOutput().RemoveOutput(&extra);
}

// On a terminal both streams show: where the debugger output goes where the
// console goes, a line is written there once.
TEST(AppLog, ALineShowsOnceWhereBothStreamsGoToOnePlace)
{
    ::Test::CTempDir dir;
    Sdk::CAppLog log;
    log.GetAppOutput().GetFileOutput().SetName((dir.Path() / "report").string());
    const std::string strShared = (dir.Path() / "terminal").string();
    std::fflush(stdout);
    std::fflush(stderr);
    const int iOutput = dup(STDOUT_FILENO);
    const int iError = dup(STDERR_FILENO);
    const int iShared = open(strShared.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(iShared, 0);
    dup2(iShared, STDOUT_FILENO);
    dup2(iShared, STDERR_FILENO);
    close(iShared);
    log.WriteLine("hello");
    std::fflush(stdout);
    dup2(iOutput, STDOUT_FILENO);
    dup2(iError, STDERR_FILENO);
    close(iOutput);
    close(iError);
    EXPECT_EQ(::Test::CTempDir::ReadFile(strShared), " | hello\n");
    EXPECT_EQ(::Test::CTempDir::ReadFile(dir.Path() / "report000.log"), " | hello\n");
}

TEST(AppLog, DefaultOutputsShareOneFormat)
{
    Sdk::CAppLogOutput output;
    EXPECT_EQ(output.GetFileOutput().MakeFileName(0), "report000.log");
    EXPECT_EQ(output.GetConsoleOutput().GetFormat(), &output.GetAppFormat());
    EXPECT_EQ(output.GetTraceOutput().GetFormat(), &output.GetAppFormat());
}
} // namespace

namespace
{
Sdk::CLog* s_pInstalledLog = nullptr;

TEST(AppLogAccessor, AnswersTheInstalledLogOrNull)
{
    EXPECT_EQ(Sdk::GetAppLog(), nullptr);
    Sdk::CLog log;
    s_pInstalledLog = &log;
    Sdk::SetAppLogAccessor([] { return s_pInstalledLog; });
    EXPECT_EQ(Sdk::GetAppLog(), &log);
    Sdk::SetAppLogAccessor(nullptr);
    EXPECT_EQ(Sdk::GetAppLog(), nullptr);
}

TEST(DebugSeparator, IsARuleAndTwoNewlinesOnTheDebuggerOutput)
{
    testing::internal::CaptureStderr();
    Sdk::OutputDebugSeparator();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kRule + "\n\n");
}

TEST(LogClassDesc, NamesAndAncestry)
{
    Sdk::CAppLog appLog;
    const Sdk::CLog& log = appLog;
    EXPECT_EQ(log.GetClassDesc()->GetName(), "CAppLog");
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CLog>(&log));
    EXPECT_EQ(Sdk::CLogBlock::GetStaticClassDesc()->GetName(), "CLogBlock");
    EXPECT_EQ(Sdk::CLogFormatDate::GetStaticClassDesc()->ToString(),
              "CLogFormatDate->CLogFormatTime->CLogFormatPrefix->CLogFormat");
    Sdk::CLogOutputFile file;
    const Sdk::CLogOutput* pOutput = &file;
    EXPECT_NE(Sdk::DynamicCast<Sdk::CLogOutputFile>(pOutput), nullptr);
    EXPECT_EQ(Sdk::DynamicCast<Sdk::CLogOutputConsole>(pOutput), nullptr);
}
} // namespace
