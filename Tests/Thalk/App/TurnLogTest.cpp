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

// A long match keeps only the last lines in memory, while the sink (the
// turn-log file of a test run) gets every one of them in order.
TEST(TurnLog, MemoryKeepsTheLastLinesAndTheSinkGetsThemAll)
{
    Thalk::CNetCommandManager kNet;
    ASSERT_TRUE(kNet.Init(nullptr));
    std::size_t uiSunk = 0;
    bool bInOrder = true;
    kNet.SetTurnLogSink(
        [&](const std::string& strLine)
        {
            bInOrder = bInOrder && strLine == "[Turn     0] " + std::to_string(uiSunk) + "\n";
            ++uiSunk;
        });
    const std::size_t uiLines = Thalk::CNetManager::TURN_LOG_KEPT_LINES + 10;
    for (std::size_t i = 0; i < uiLines; ++i)
        kNet.AppendTurnLog(std::to_string(i));
    EXPECT_EQ(uiSunk, uiLines);
    EXPECT_TRUE(bInOrder);
    ASSERT_EQ(kNet.GetTurnLog().size(), Thalk::CNetManager::TURN_LOG_KEPT_LINES);
    EXPECT_EQ(kNet.GetTurnLog().front(), "[Turn     0] 10\n");
    EXPECT_EQ(kNet.GetTurnLog().back(), "[Turn     0] " + std::to_string(uiLines - 1) + "\n");
    kNet.SetTurnLogSink({});
    kNet.AppendTurnLog("after");
    EXPECT_EQ(uiSunk, uiLines);
}
} // namespace
