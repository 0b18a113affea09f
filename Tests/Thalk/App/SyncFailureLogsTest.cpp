// The failure reports a desynchronised match leaves in the user folder are
// old logs at the next start: the first copy of the game removes them with
// the others, and keeps the log it starts.
#include "GameTestSupport.h"

#include "Sdk/File/FileTestSupport.h"
#include "Thalk/Net/NetCrc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

namespace
{
// Two different records of one turn, as two peers would send them.
void ReportOneFailure(Thalk::CNetCommandManager& kNet)
{
    Thalk::CNetCrc kMine;
    kMine.m_uiTurn = 40;
    kMine.m_uiPlayer = 1;
    Thalk::CNetCrc kOther = kMine;
    kOther.m_uiPlayer = 2;
    kOther.m_uiRandom = 7;
    kNet.SyncFailure(kMine, kOther);
}
} // namespace

TEST(GameLogs, TheNextStartRemovesTheSyncFailureReportsOfTheLastRun)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    std::filesystem::path pathFirst;
    {
        CTestGame game;
        ASSERT_TRUE(game.Init());
        ASSERT_NE(game.GetScriptedNet(), nullptr);
        // The game's own manager picks the folder: the user folder.
        ReportOneFailure(*game.GetScriptedNet());
        pathFirst = game.GetScriptedNet()->GetSyncFailureReportPath();
        ReportOneFailure(*game.GetScriptedNet());
        game.Release();
    }
    ASSERT_FALSE(pathFirst.empty());
    EXPECT_TRUE(std::filesystem::equivalent(pathFirst.parent_path(), folder.UserFolder())) << pathFirst;
    EXPECT_EQ(pathFirst.filename(), "SyncFailure_000.log");
    ASSERT_TRUE(std::filesystem::exists(folder.UserFolder() / "SyncFailure_000.log"));
    ASSERT_TRUE(std::filesystem::exists(folder.UserFolder() / "SyncFailure_001.log"));
    // A report of a second copy that ran at once, named by it.
    std::ofstream(folder.UserFolder() / "SyncFailure_002.log") << "Net: Sync Failure. Turn(60)\n";

    CTestGame second;
    ASSERT_TRUE(second.Init());
    second.Release();
    for (const char* szName : {"SyncFailure_000.log", "SyncFailure_001.log", "SyncFailure_002.log"})
        EXPECT_FALSE(std::filesystem::exists(folder.UserFolder() / szName)) << szName;
    const std::vector<std::string> vstrLines = folder.LogLines();
    for (const char* szName : {"SyncFailure_000.log", "SyncFailure_001.log", "SyncFailure_002.log"})
    {
        // The line names the file by the user folder's full path of ".".
        const std::string strLine = "Removing log " + (folder.UserFolder() / "." / szName).string();
        EXPECT_NE(std::find(vstrLines.begin(), vstrLines.end(), strLine), vstrLines.end()) << strLine;
    }
    // The log of the run that removed them is whole.
    EXPECT_NE(std::find(vstrLines.begin(), vstrLines.end(), "Removing logs"), vstrLines.end());
    EXPECT_TRUE(std::filesystem::exists(folder.UserFolder() / "Skarvel0000.log"));
}
