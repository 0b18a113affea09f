// The players a live match's seed is made from: the session's lobby in
// ascending id, with each one's name, team, hero type and customisation;
// none when the match is not recorded or a replay plays back (it brings its
// recorded seed).
#include "GameTestSupport.h"

#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Net/NetCommandManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

// The character name is built from the player name, so it differs from every field the seed is
// expected to use. Callers repeat the id as the key of the lobby map.
Thalk::NetPlayerInfo Player(std::uint32_t uiId, std::uint32_t uiTeam, const std::string& strName,
                            const std::string& strHeroType, const std::string& strCustom)
{
    Thalk::NetPlayerInfo kInfo;
    kInfo.m_uiId = uiId;
    kInfo.m_uiTeam = uiTeam;
    kInfo.m_sPlayerName = strName;
    kInfo.m_sCharacterName = strName + "'s hero";
    kInfo.m_sHeroType = strHeroType;
    kInfo.m_sHeroCustom = strCustom;
    return kInfo;
}

// Joins the compared fields with slashes, so one vector comparison checks both order and content.
// An empty customisation leaves a trailing slash: Zed of team 2 gives "Zed/2/Thief/".
std::vector<std::string> Described(const std::vector<Thalk::CMatchSeedPlayer>& vkPlayers)
{
    std::vector<std::string> vstr;
    for (const Thalk::CMatchSeedPlayer& kPlayer : vkPlayers)
        vstr.push_back(kPlayer.m_strName + "/" + std::to_string(kPlayer.m_iTeam) + "/" + kPlayer.m_strHeroType + "/" +
                       kPlayer.m_strCustomisation);
    return vstr;
}

TEST(MatchSeedPlayers, ARecordedLiveMatchSeedsFromItsLobbyAndAReplayOrAnUnrecordedOneDoesNot)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    auto* pNet = dynamic_cast<Thalk::CNetCommandManager*>(game.GetNetManager());
    ASSERT_NE(pNet, nullptr);
    const Thalk::CGameActorsHost* pHost = Thalk::GetGameActorsHost();
    ASSERT_NE(pHost, nullptr);
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    // The replay manager is a singleton that outlives a single test, so its recording and playback
    // state is cleared before the test relies on it.
    kReplays.Reset();

    // Filled out of order: the seed takes them by id.
    pNet->SetPlayers({{7, Player(7, 2, "Zed", "Thief", "")},
                      {2, Player(2, 1, "Ann", "Wizard", "body_Wizard_01")},
                      {4, Player(4, 1, "Bob", "Executioner", "x")}});
    kReplays.SetRecording(true);
    const std::vector<Thalk::CMatchSeedPlayer> vkPlayers = pHost->GetMatchPlayers();
    EXPECT_EQ(Described(vkPlayers),
              (std::vector<std::string>{"Ann/1/Wizard/body_Wizard_01", "Bob/1/Executioner/x", "Zed/2/Thief/"}));
    // The lobby's hero names are not part of it: renaming a hero keeps the seed.
    pNet->SetPlayers({{2, Player(2, 1, "Ann", "Wizard", "body_Wizard_01")}});
    // The reference seed. The lobby set next has the same id, team, name, hero type and
    // customisation and differs in m_sCharacterName alone, so a changed seed could only come from
    // that field.
    const std::uint32_t uiSeed = Thalk::CMatchLoad::ComputeSeed(pHost->GetMatchPlayers());
    Thalk::NetPlayerInfo kRenamed = Player(2, 1, "Ann", "Wizard", "body_Wizard_01");
    kRenamed.m_sCharacterName = "Other";
    pNet->SetPlayers({{2, kRenamed}});
    EXPECT_EQ(Thalk::CMatchLoad::ComputeSeed(pHost->GetMatchPlayers()), uiSeed);

    // The lobby still holds Ann, so the empty list comes from the recording flag and not from a
    // lack of players.
    kReplays.SetRecording(false);
    EXPECT_TRUE(pHost->GetMatchPlayers().empty()) << "an unrecorded match keeps the generators' seeds";
    kReplays.StartPlayback();
    // Recording is switched on again after the playback starts. Otherwise the list could be empty
    // for the reason just checked, and the playback would prove nothing.
    kReplays.SetRecording(true);
    EXPECT_TRUE(pHost->GetMatchPlayers().empty()) << "a replay takes its header's seed";
    kReplays.Reset();
    game.Release();
}

TEST(MatchSeedPlayers, ALevelGivenAtStartHasNoLobbyToSeedFrom)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game("-level_name Demo_Tokyo");
    ASSERT_TRUE(game.Init());
    auto* pNet = dynamic_cast<Thalk::CNetCommandManager*>(game.GetNetManager());
    ASSERT_NE(pNet, nullptr);
    // A filled lobby and an active recording are what gave players in the test above. With both
    // present here, the level named on the command line is what leaves the list empty.
    pNet->SetPlayers({{1, Player(1, 1, "Ann", "Wizard", "")}});
    Thalk::CReplayManager::GetInstance().Reset();
    Thalk::CReplayManager::GetInstance().SetRecording(true);
    EXPECT_TRUE(Thalk::GetGameActorsHost()->GetMatchPlayers().empty());
    game.Release();
}
} // namespace
