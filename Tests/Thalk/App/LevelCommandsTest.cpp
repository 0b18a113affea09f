/*
 * Runs level commands, given as lists of words, on an initialised game and reads their effect back
 * from the game's inactive state and from the GameEventsManager singleton. The steps build on each
 * other: the flags and data are set after TUTORIAL 1, and the last TUTORIAL command clears the
 * flags.
 */
#include "GameTestSupport.h"

#include "Thalk/Game/Actors/Match/GameEventsManager.h"

#include <gtest/gtest.h>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;
using Thalk::GameEventsManager;

TEST(LevelCommands, PauseTutorialFlagsDataAndRespawnFollowTheirWords)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    game.RunLevelCommand({"pause", "1"});
    EXPECT_FALSE(game.IsInactive()) << "words compare with their case";
    game.RunLevelCommand({"PAUSE", "2"});
    EXPECT_TRUE(game.IsInactive());
    game.RunLevelCommand({"PAUSE", "0"});
    EXPECT_FALSE(game.IsInactive());
    // A command without its value, an empty list and a lone WIN only have to return without
    // throwing.
    game.RunLevelCommand({"PAUSE"});
    game.RunLevelCommand({});
    game.RunLevelCommand({"WIN"});

    GameEventsManager& events = GameEventsManager::GetInstance();
    game.RunLevelCommand({"TUTORIAL", "1"});
    EXPECT_TRUE(events.IsGameEventsLevel());
    // Only the first word sets its flag: "yes" does not count as true, an unknown name is passed
    // over, and a word without "=" leaves its flag clear.
    game.RunLevelCommand({"SETFLAGS", "HideBottomUI=true", "LockXPBar=yes", "NoSuchFlag=1", "DisableXPBar"});
    EXPECT_TRUE(events.GetFlag(Thalk::GAME_EVENT_HIDE_BOTTOM_UI));
    EXPECT_FALSE(events.GetFlag(Thalk::GAME_EVENT_LOCK_XP_BAR));
    EXPECT_FALSE(events.GetFlag(Thalk::GAME_EVENT_DISABLE_XP_BAR));
    // Gold reads as -12 because the space before the number is skipped and reading stops at the
    // first letter; NoEqual does not stop Keys=3 after it from being read.
    game.RunLevelCommand({"SETDATA", "Gold= -12abc", "NoEqual", "Keys=3"});
    EXPECT_EQ(events.GetData("Gold"), -12);
    EXPECT_EQ(events.GetData("Keys"), 3);
    game.RunLevelCommand({"RESPAWN", "25"});
    EXPECT_TRUE(events.GetFlag(Thalk::GAME_EVENT_MODIFY_RESPAWN_TIME));
    EXPECT_EQ(events.GetData("RESPAWN"), 25);
    game.RunLevelCommand({"TUTORIAL", "true"});
    EXPECT_FALSE(events.IsGameEventsLevel()) << "only \"1\" turns it on";
    EXPECT_FALSE(events.GetFlag(Thalk::GAME_EVENT_HIDE_BOTTOM_UI)) << "and leaving it clears the flags";
    game.Release();
}
