#include "GameTestSupport.h"

#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Net/NetCommandManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace
{
using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

TEST(TurnLog, TheActorsLinesReachTheNetworkManagerWithTheirTurn)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Thalk::CNetManager* pNet = game.GetNetManager();
    ASSERT_NE(pNet, nullptr);
    ASSERT_NE(Thalk::GetGameActorsHost(), nullptr);
    Thalk::AppendTurnLog("GetRandSync (CCharacter::GetDamage-1) - Min : -1.000000 Max : 1.000000 - Value :0.5");
    Thalk::AppendTurnLog("");
    EXPECT_EQ(pNet->GetTurnLog(),
              (std::deque<std::string>{
                  "[Turn     0] GetRandSync (CCharacter::GetDamage-1) - Min : -1.000000 Max : 1.000000 - Value :0.5\n",
                  "[Turn     0] \n"}));
    // A new session starts its own log.
    pNet->Init(nullptr);
    EXPECT_TRUE(pNet->GetTurnLog().empty());
    game.Release();
}

// A long match keeps only the last lines in memory, with a marker that
// older ones went, while the sink (the turn-log file of a test run) gets
// every one of them in order; a change of synchronisation empties it.
TEST(TurnLog, MemoryKeepsTheLastLinesAndTheSinkGetsThemAll)
{
    Thalk::CNetCommandManager kNet;
    ASSERT_TRUE(kNet.Init(nullptr));
    std::size_t uiSunk = 0;
    bool bInOrder = true;
    const std::string strPadding(1000, 'x');
    kNet.SetTurnLogSink(
        [&](const std::string& strLine)
        {
            bInOrder = bInOrder && strLine == "[Turn     0] " + std::to_string(uiSunk) + strPadding + "\n";
            ++uiSunk;
        });
    const std::size_t uiLines = Thalk::CNetManager::TURN_LOG_KEPT_BYTES / 1000 + 100;
    for (std::size_t i = 0; i < uiLines; ++i)
        kNet.AppendTurnLog(std::to_string(i) + strPadding);
    EXPECT_EQ(uiSunk, uiLines);
    EXPECT_TRUE(bInOrder);
    std::size_t uiBytes = 0;
    for (const std::string& strLine : kNet.GetTurnLog())
        uiBytes += strLine.size();
    EXPECT_LE(uiBytes, Thalk::CNetManager::TURN_LOG_KEPT_BYTES);
    EXPECT_GT(uiBytes, Thalk::CNetManager::TURN_LOG_KEPT_BYTES - 2000);
    EXPECT_EQ(kNet.GetTurnLog().back(), "[Turn     0] " + std::to_string(uiLines - 1) + strPadding + "\n");
    EXPECT_EQ(kNet.GetTurnLogText().rfind(Thalk::CNetManager::TURN_LOG_DROPPED_MARKER, 0), 0u);
    kNet.SetTurnLogSink({});
    kNet.AppendTurnLog("after");
    EXPECT_EQ(uiSunk, uiLines);
    kNet.ChangeSync(true);
    EXPECT_TRUE(kNet.GetTurnLog().empty());
    EXPECT_EQ(kNet.GetTurnLogText(), "");
    kNet.ChangeSync(false);
}
// Alone, nothing reads the turn log: the simulation's lines are neither
// made nor kept; a session with peers or a test run's file takes them.
TEST(TurnLog, AMatchAloneMakesNoLinesAndASessionOrASinkKeepsThem)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Thalk::CNetManager* pNet = game.GetNetManager();
    ASSERT_NE(pNet, nullptr);
    int iMade = 0;
    auto append = [&](const char* szWhat)
    {
        Thalk::AppendTurnLogWith(
            [&]
            {
                ++iMade;
                return std::string(szWhat);
            });
        Thalk::AppendTurnLogF("%s %d", szWhat, 2);
    };
    pNet->SetSoloMode(true);
    append("alone");
    EXPECT_FALSE(Thalk::IsTurnLogWanted());
    EXPECT_EQ(iMade, 0);
    EXPECT_TRUE(pNet->GetTurnLog().empty());
    pNet->SetSoloMode(false);
    append("peers");
    pNet->SetSoloMode(true);
    pNet->SetTurnLogSink([](const std::string&) {});
    append("file");
    pNet->SetTurnLogSink({});
    EXPECT_EQ(iMade, 2);
    EXPECT_EQ(pNet->GetTurnLog(), (std::deque<std::string>{"[Turn     0] peers\n", "[Turn     0] peers 2\n",
                                                           "[Turn     0] file\n", "[Turn     0] file 2\n"}));
    game.Release();
}
} // namespace
