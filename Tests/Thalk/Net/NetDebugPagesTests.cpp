// What the debug pages and the chat's "/ping" read of the game's network
// manager, on a host and a client in one session on 127.0.0.1.
#include "NetTestSupport.h"

#include "Thalk/App/GameDebugLink.h"
#include "Thalk/App/GameGuiActorLink.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Debug/DebugActorHost.h"
#include "Thalk/Game/Actors/Debug/DebugInfos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Thalk::CDebugInfos;
using Thalk::CNetDebugInfo;

constexpr std::uint32_t HOST_ID = 1;
constexpr std::uint32_t CLIENT_ID = 2;

// The number after the label of a page line, -1 without that line.
int NumberAfter(const std::vector<std::string>& vLines, const std::string& strLabel)
{
    for (const std::string& strLine : vLines)
        if (strLine.rfind(strLabel, 0) == 0)
            return std::stoi(strLine.substr(strLabel.size()));
    return -1;
}

bool HasLine(const std::vector<std::string>& vLines, const std::string& strLine)
{
    return std::find(vLines.begin(), vLines.end(), strLine) != vLines.end();
}

// The debug actor's pages on one manager, refreshed at once.
class CPages
{
public:
    explicit CPages(Thalk::CNetManager& kNet)
        : m_pages([]() -> Thalk::CActorGui* { return nullptr; },
                  [&kNet](CNetDebugInfo& kInfo)
                  {
                      Thalk::ReadNetDebugInfo(kNet, kInfo);
                      return true;
                  })
    {
    }

    std::vector<std::string> Page(int iPage)
    {
        m_pages.SetCurrentPage(iPage);
        m_pages.Update(CDebugInfos::PERIOD_MS + 1);
        return m_pages.GetPage(static_cast<std::size_t>(iPage)).GetLines();
    }

private:
    CDebugInfos m_pages;
};

// Each player plays the hero of its own id; the commands go nowhere.
class CIgnoreCommands : public Thalk::INetCommandReceiver
{
public:
    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        iHeroId = uiPlayer;
        return uiPlayer <= CLIENT_ID;
    }
    bool ReceiveCharacterCommand(const Thalk::CNetCommand&) override { return true; }
};

void Step(NetTest::CTestNet& kNet)
{
    bool bMayStep = true;
    bool bLate = false;
    ASSERT_TRUE(kNet.UpdateSim(Thalk::CNetManager::STEP_MS, bMayStep, bLate));
    ASSERT_TRUE(kNet.Step(Thalk::CNetManager::STEP_MS));
}

TEST(NetDebugPages, TheNetworkPageListsBothPlayersAndAPlayerPageItsPings)
{
    NetTest::CSessionPair pair;
    ASSERT_TRUE(pair.Start());
    // The kit pings each peer once a second; the loop's pauses make a round
    // trip of whole milliseconds.
    ASSERT_TRUE(
        pair.Pump([&] { return pair.Host().GetPing(CLIENT_ID) > 0 && pair.Client().GetPing(HOST_ID) > 0; }, 5000));

    for (NetTest::CTestNet* pNet : {&pair.Host(), &pair.Client()})
    {
        CPages pages(*pNet);
        const std::vector<std::string> vNetwork = pages.Page(0);
        ASSERT_GE(vNetwork.size(), 3u);
        EXPECT_EQ(vNetwork[0], "Connected players: ");
        EXPECT_EQ(vNetwork[1], " - (1) Host");
        EXPECT_EQ(vNetwork[2], " - (2) Client");
        EXPECT_TRUE(
            HasLine(vNetwork, pNet == &pair.Host() ? " - IsHost             : True" : " - IsHost             : False"));
        EXPECT_TRUE(HasLine(vNetwork, " - DurationTurn       : 200"));
        EXPECT_TRUE(HasLine(vNetwork, " - DurationResend     : 600"));
        EXPECT_TRUE(HasLine(vNetwork, " - UsePacketReliable  : True"));

        const std::uint32_t uiOther = pNet == &pair.Host() ? CLIENT_ID : HOST_ID;
        const std::vector<std::string> vPlayer = pages.Page(static_cast<int>(uiOther));
        ASSERT_EQ(vPlayer.size(), 7u) << testing::PrintToString(vPlayer);
        EXPECT_EQ(vPlayer[2], uiOther == HOST_ID ? "Login      : Host" : "Login      : Client");
        EXPECT_GT(NumberAfter(vPlayer, "Last ping  : "), 0);
        EXPECT_GT(NumberAfter(vPlayer, "Avg  ping  : "), 0);
        EXPECT_NE(vPlayer[6].find("Messages sent"), std::string::npos) << vPlayer[6];
    }
}

// A classic lockstep: the commands the host makes, its resent turns and the
// turns the client misses while it stands still.
TEST(NetDebugPages, TheNetworkPageCountsTheHostsCommandsResendsAndLateTurns)
{
    NetTest::CSessionPair pair;
    ASSERT_TRUE(pair.Start());
    CIgnoreCommands kIgnore;
    Thalk::CHero kHero;
    kHero.SetPlayerId(HOST_ID);
    for (NetTest::CTestNet* pNet : {&pair.Host(), &pair.Client()})
    {
        pNet->SetHPModeAndTurnDuration(false, 200);
        // Unreliable sends: a reliable session slows its resends to a minute.
        pNet->ApplyNetSettings(Thalk::CNetManager::KEEP, Thalk::CNetManager::KEEP, Thalk::CNetManager::KEEP_LOSS, 18);
        pNet->SetCommandReceiver(&kIgnore);
        pNet->ChangeSync(true);
    }
    CPages pages(pair.Host());
    std::vector<std::string> vPage = pages.Page(0);
    EXPECT_TRUE(HasLine(vPage, " - Net msg per sec    : 0"));
    EXPECT_TRUE(HasLine(vPage, " - Resend counter     : 0"));
    EXPECT_TRUE(HasLine(vPage, " - UsePacketReliable  : False"));

    // Past a resend (every twelfth turn end), one command a step.
    ASSERT_TRUE(pair.Pump(
        [&]
        {
            pair.Host().GetCommandMakers().MakeStop(&kHero);
            Step(pair.Host());
            Step(pair.Client());
            return std::min(pair.Host().GetTurn(), pair.Client().GetTurn()) >= 16;
        },
        15000));
    vPage = pages.Page(0);
    EXPECT_TRUE(HasLine(vPage, " - IsSync             : True"));
    EXPECT_EQ(NumberAfter(vPage, " - Turn number        : "), static_cast<int>(pair.Host().GetTurn()));
    // A command every 50 ms step, and maybe the host's own turn setting.
    EXPECT_GE(NumberAfter(vPage, " - Net msg per sec    : "), 20);
    EXPECT_LE(NumberAfter(vPage, " - Net msg per sec    : "), 21);
    EXPECT_GT(NumberAfter(vPage, " - Resend counter     : "), 0) << testing::PrintToString(vPage);

    // The client stops stepping: the host's turn ends find its turn missing.
    for (int i = 0; i < 40; ++i)
    {
        pair.Update();
        Step(pair.Host());
    }
    vPage = pages.Page(0);
    const auto itLagging = std::find(vPage.begin(), vPage.end(), "Lagging counter: ");
    ASSERT_NE(itLagging, vPage.end()) << testing::PrintToString(vPage);
    ASSERT_NE(itLagging + 1, vPage.end());
    const std::string strPrefix = " - Player (1) Client -> ";
    ASSERT_EQ(itLagging[1].rfind(strPrefix, 0), 0u) << itLagging[1];
    EXPECT_GT(std::stoi(itLagging[1].substr(strPrefix.size())), 0);
}

// "/ping" lists the other lobby players with the ping the host sent them,
// and nobody once the session is gone.
TEST(NetDebugPages, PingListsTheOtherPlayersOfTheSession)
{
    NetTest::CSessionPair pair;
    ASSERT_TRUE(pair.Start());
    NetTest::CTestNet& kHost = pair.Host();
    NetTest::CTestNet& kClient = pair.Client();
    ASSERT_TRUE(kHost.InitNewPlayer(HOST_ID, "Host", 101, "Thief", "Host's hero", "", {}, 0, ""));
    ASSERT_TRUE(kHost.InitNewPlayer(CLIENT_ID, "Client", 102, "Thief", "Client's hero", "", {}, 0, ""));
    ASSERT_TRUE(
        pair.Pump([&] { return kClient.GetPlayers().size() == 2 && kHost.GetAveragePing(CLIENT_ID) > 0; }, 5000));
    ASSERT_TRUE(kHost.SendAvgPingWithHost());
    const auto clientPing = [](const NetTest::CTestNet& kNet)
    { return kNet.GetPlayers().count(CLIENT_ID) ? kNet.GetPlayers().at(CLIENT_ID).m_iAvgPingWithHost : -1; };
    ASSERT_TRUE(pair.Pump([&] { return clientPing(kHost) > 0 && clientPing(kClient) > 0; }));

    using CPings = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Thalk::ListPeerPings(kHost), (CPings{{"Client", std::to_string(clientPing(kHost))}}));
    // The host's own record has no ping to the host.
    EXPECT_EQ(Thalk::ListPeerPings(kClient), (CPings{{"Host", "-1"}}));

    kHost.Release();
    EXPECT_FALSE(kHost.GetPlayers().empty());
    EXPECT_TRUE(Thalk::ListPeerPings(kHost).empty());
}
} // namespace
