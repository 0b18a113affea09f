// A replay played back on a level given at start is the recorded match:
// its respawn delays, briefings, rounds and game mode become the game's
// (the level's own rule of no delay and no briefing gives way to them) until
// the playback ends, and a level given at start records the delays and
// briefing its rounds have.
#include "GameTestSupport.h"

#include "Thalk/App/CmdLine.h"
#include "Thalk/App/MatchReplays.h"
#include "Thalk/App/MatchTestRun.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;
using Thalk::CReplayManager;

constexpr const char* NAME = "Fight";

Thalk::CReplayHeader MakeHeader(const std::string& strMonsterLevel)
{
    Thalk::CReplayHeader kHeader;
    kHeader.m_strDate = "28/12/2026";
    kHeader.m_strLevelName = "Demo_Tokyo";
    kHeader.m_strVersion = "1.0.0.0";
    kHeader.m_iRandomSeed = 1234;
    kHeader.m_fFirstTeamRespawnTime = 15.0f;
    kHeader.m_fSecondTeamRespawnTime = 12.5f;
    kHeader.m_bHeroesCanRest = false;
    kHeader.m_iRoundNumber = 3;
    kHeader.m_strMonsterLevel = strMonsterLevel;
    kHeader.m_bRandomEventsEnabled = false;
    kHeader.m_iGameMode = 1;
    kHeader.m_fBriefingTime = 7.5f;
    for (int i = 1; i <= 2; ++i)
    {
        Thalk::CReplayPlayer kPlayer;
        kPlayer.m_iId = i;
        kPlayer.m_iTeam = i;
        kPlayer.m_strPlayerName = i == 1 ? "Ann" : "Bob";
        kPlayer.m_strCharacterName = "Thief";
        kPlayer.m_strHeroType = "Thief";
        kHeader.m_vkPlayers.push_back(kPlayer);
    }
    return kHeader;
}

struct CMonsterLevelCase
{
    const char* m_szName;
    const char* m_szRecorded;
    const char* m_szPlayed;
};

class ReplaySettings : public testing::TestWithParam<CMonsterLevelCase>
{
};

TEST_P(ReplaySettings, APlaybackOnALevelGivenAtStartTakesTheRecordedMatchsSettings)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game(std::string("-level_name Demo_Tokyo -match_replay ") + NAME);
    ASSERT_TRUE(game.Init());
    const std::filesystem::path pathReplays = folder.UserFolder() / "Replay";
    std::filesystem::create_directories(pathReplays);
    const Thalk::CReplayHeader kHeader = MakeHeader(GetParam().m_szRecorded);
    ASSERT_TRUE(Thalk::CReplayRecordFile((pathReplays / (std::string(NAME) + ".skv")).string(), kHeader)
                    .Finish(Thalk::CReplaySummary()));
    Thalk::CGameActorsHost* pHost = Thalk::GetGameActorsHost();
    ASSERT_NE(pHost, nullptr);
    // The level given at start brings its heroes back at once.
    EXPECT_EQ(pHost->GetRespawnTime(1), 0.0f);
    EXPECT_EQ(pHost->GetRespawnTime(2), 0.0f);

    ASSERT_NE(game.GetScriptedNet(), nullptr);
    const Thalk::CGamePlayParameters::CSettings& kSettings = game.GetGamePlayParameters()->GetCurrent();
    const Thalk::CGamePlayParameters::CSettings kBefore = kSettings;
    // The next case finds no playback, whatever fails here.
    struct CEndPlayback
    {
        CTestGame& m_kGame;
        ~CEndPlayback()
        {
            CReplayManager::GetInstance().Reset();
            Thalk::CMatchReplays::EndPlayback(m_kGame);
        }
    } kEndAfter{game};
    ASSERT_TRUE(Thalk::CMatchTestRun::PrepareReplay(game, *game.GetGameCmdLine(), *game.GetScriptedNet()));
    CReplayManager& kReplays = CReplayManager::GetInstance();
    EXPECT_TRUE(kReplays.IsPlaying());
    EXPECT_EQ(kSettings.m_fFirstTeamRespawnTime, 15.0f);
    EXPECT_EQ(kSettings.m_fSecondRespawnTime, 12.5f);
    EXPECT_FALSE(kSettings.m_bHeroesCanRest);
    EXPECT_EQ(kSettings.m_strMonsterLevel, GetParam().m_szPlayed);
    // The match reads them as its rules and its heroes' delays.
    const Thalk::CMatchRules kRules = pHost->GetMatchRules();
    EXPECT_EQ(kRules.m_iRoundsNumber, 3);
    EXPECT_EQ(kRules.m_fBriefingTime, 7.5f);
    EXPECT_EQ(kRules.m_iGameMode, 1);
    EXPECT_FALSE(kRules.m_bRandomEventEnable);
    EXPECT_EQ(pHost->GetRespawnTime(1), 15.0f);
    EXPECT_EQ(pHost->GetRespawnTime(2), 12.5f);

    // Once the playback is over the level's rule and the game's own
    // settings are back.
    kReplays.Reset();
    Thalk::CMatchReplays::EndPlayback(game);
    EXPECT_EQ(pHost->GetRespawnTime(1), 0.0f);
    EXPECT_EQ(kSettings.m_fFirstTeamRespawnTime, kBefore.m_fFirstTeamRespawnTime);
    EXPECT_EQ(kSettings.m_fSecondRespawnTime, kBefore.m_fSecondRespawnTime);
    EXPECT_EQ(kSettings.m_iRoundsNumber, kBefore.m_iRoundsNumber);
    EXPECT_EQ(kSettings.m_fBriefingTime, kBefore.m_fBriefingTime);
    EXPECT_EQ(kSettings.m_iGameMode, kBefore.m_iGameMode);
    EXPECT_EQ(kSettings.m_bHeroesCanRest, kBefore.m_bHeroesCanRest);
    EXPECT_EQ(kSettings.m_bRandomEventEnable, kBefore.m_bRandomEventEnable);
    EXPECT_EQ(kSettings.m_strMonsterLevel, kBefore.m_strMonsterLevel);
    game.Release();
}

// A level the game offers is taken; any other text of the file is not.
INSTANTIATE_TEST_SUITE_P(
    MonsterLevels, ReplaySettings,
    testing::Values(CMonsterLevelCase{"Offered", "Hard", "Hard"}, CMonsterLevelCase{"TheDefault", "Normal", "Normal"},
                    CMonsterLevelCase{"AClimbingText", "../Hard", "Normal"}, CMonsterLevelCase{"None", "", "Normal"}),
    [](const testing::TestParamInfo<CMonsterLevelCase>& kInfo) { return std::string(kInfo.param.m_szName); });

TEST(ReplayRecording, ALevelGivenAtStartRecordsNoRespawnDelayAndNoBriefing)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game("-level_name Demo_Tokyo -match_record");
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.GetScriptedNet(), nullptr);
    const Thalk::CGamePlayParameters::CSettings& kSettings = game.GetGamePlayParameters()->GetCurrent();
    ASSERT_GT(kSettings.m_fBriefingTime, 0.0f);
    ASSERT_GT(kSettings.m_fFirstTeamRespawnTime, 0.0f);
    ASSERT_TRUE(Thalk::CMatchTestRun::PrepareReplay(game, *game.GetGameCmdLine(), *game.GetScriptedNet()));
    CReplayManager& kReplays = CReplayManager::GetInstance();
    EXPECT_TRUE(kReplays.IsRecording());
    const Thalk::CReplayHeader& kHeader = kReplays.GetHeader();
    EXPECT_EQ(kHeader.m_fFirstTeamRespawnTime, 0.0f);
    EXPECT_EQ(kHeader.m_fSecondTeamRespawnTime, 0.0f);
    EXPECT_EQ(kHeader.m_fBriefingTime, 0.0f);
    EXPECT_EQ(kHeader.m_iRoundNumber, kSettings.m_iRoundsNumber);
    kReplays.Reset();
    game.Release();
}
// A recording carries its level's checksum, the one the replays screen
// compares with the level it finds: the CRC of the level's file as the file
// system reads it.
TEST(ReplayRecording, ARecordingCarriesItsLevelsChecksum)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    std::filesystem::create_directory_symlink(SKARVEL_PROJECT_DIR "/Data/3d/Level", "Data/3d/Level");
    CTestGame game("-level_name Demo_Tokyo -match_record");
    ASSERT_TRUE(game.Init());
    ASSERT_TRUE(Thalk::CMatchTestRun::PrepareReplay(game, *game.GetGameCmdLine(), *game.GetScriptedNet()));
    std::ostringstream kBytes;
    kBytes << std::ifstream(SKARVEL_PROJECT_DIR "/Data/3d/Level/Demo_Tokyo/Demo_Tokyo.xmd", std::ios::binary).rdbuf();
    const std::uint32_t uiExpected = Thalk::LevelChecksum(kBytes.str());
    ASSERT_NE(uiExpected, 0u);
    EXPECT_EQ(Thalk::ComputeLevelChecksum(game, "Demo_Tokyo"), uiExpected);
    EXPECT_EQ(CReplayManager::GetInstance().GetHeader().m_uiLevelChecksum, uiExpected);
    EXPECT_EQ(Thalk::ComputeLevelChecksum(game, "../Demo_Tokyo"), 0u) << "a name that is no level's";
    CReplayManager::GetInstance().Reset();
    game.Release();
}
} // namespace
