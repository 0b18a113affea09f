#include "GameTestSupport.h"

#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Net/NetManager.h"

#include <gtest/gtest.h>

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
              (std::vector<std::string>{
                  "[Turn     0] GetRandSync (CCharacter::GetDamage-1) - Min : -1.000000 Max : 1.000000 - Value :0.5\n",
                  "[Turn     0] \n"}));
    // A new session starts its own log.
    pNet->Init(nullptr);
    EXPECT_TRUE(pNet->GetTurnLog().empty());
    game.Release();
}
} // namespace
