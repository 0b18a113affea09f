/*
 * Runs two peers of one session in this process and checks that the waiting room's player list
 * changes by the same rules on both. A test changes the list either through a peer's own calls,
 * which travel through the session and need pumping, or by feeding raw messages straight into one
 * peer's ReceiveBuffer, which acts at once. The list is then flattened to a short string and
 * compared, on one peer or between the two. The team capacity comes from a process-wide singleton,
 * so both peers share it and the fixture has to set and reset it. The last tests need no session:
 * they cover published hero data and the cutting of text to fixed fields.
 */
#include "NetTestSupport.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Net/Command/NetGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using NetTest::CSessionPair;
using NetTest::CTestNet;

// Ids of the pair's two real peers. Higher ids are entered by hand in Arrive and have no peer
// behind them, so nothing ever answers for them.
constexpr std::uint32_t HOST_ID = 1;
constexpr std::uint32_t CLIENT_ID = 2;

// The lobby messages as a peer receives them from the session.
bool TeamSelect(CTestNet& net, std::uint32_t uiPlayer, std::uint32_t uiTeam)
{
    // Three 32-bit words: message number, asking player, wanted team. The asking player is also
    // passed as the sender, whereas a removal below comes from the host. The result is the peer's
    // answer to the session, which the tests use to tell a cancelled wait (false) from the other
    // outcomes (true).
    const std::uint32_t auiMessage[3] = {8, uiPlayer, uiTeam};
    return net.ReceiveBuffer(auiMessage, sizeof(auiMessage), uiPlayer);
}

bool DestroyPlayer(CTestNet& net, std::uint32_t uiPlayer)
{
    const std::uint32_t auiMessage[2] = {5, uiPlayer};
    return net.ReceiveBuffer(auiMessage, sizeof(auiMessage), HOST_ID);
}

// Teams and waiting places of the map, as "id:team[wpos]" words.
std::string Teams(const CTestNet& net)
{
    std::string strTeams;
    for (const auto& [uiId, kInfo] : net.GetPlayers())
    {
        // Players are expected in ascending id, so two peers with the same records give the same
        // string. Player 1 in team 1 waiting first and player 2 in team 2 read "1:1w0 2:2".
        strTeams += (strTeams.empty() ? "" : " ") + std::to_string(uiId) + ":" + std::to_string(kInfo.m_uiTeam);
        if (kInfo.m_bWaitingTeamChange)
            strTeams += "w" + std::to_string(kInfo.m_iWaitingPosition);
    }
    return strTeams;
}

// Gives each test a started host and client and a game for ten players. Arrive fills the list from
// the host's side, and Converge waits until the client has caught up.
class LobbyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The capacity is set before the pair starts, so no peer runs without a current game.
        // Tests that need full teams lower it later, before their first arrival.
        SetCapacity(10);
        ASSERT_TRUE(m_pair.Start());
    }
    // The game data outlives the fixture in the singleton; without this reset the next test in the
    // process would inherit this test's capacity.
    void TearDown() override { SetCapacity(0); }

    static void SetCapacity(std::uint32_t uiMaxPlayers)
    {
        // The total is for both teams together: 4 gives two places per team, 6 gives three.
        Thalk::DataInfoManager::GameData kGame;
        kGame.set_maxplayers(uiMaxPlayers);
        Thalk::DataInfoManager::GetInstance()->SetCurrentGame(kGame);
    }
    // The host takes in a session player as the game state does when the
    // session reports it.
    bool Arrive(std::uint32_t uiId, const std::string& strName, const std::string& strClass = "Thief")
    {
        // The real host and client are already in the session. Any further player must be made
        // known to both peers before its record is sent, because a peer drops a record that names
        // a player outside its session.
        if (uiId > CLIENT_ID)
        {
            m_pair.Host().AddSessionPlayer(uiId, strName);
            m_pair.Client().AddSessionPlayer(uiId, strName);
        }
        // The hero id is derived from the player id so that a test can recognise whose record it
        // reads: player 2 gets 102.
        return m_pair.Host().InitNewPlayer(uiId, strName, 100 + uiId, strClass, strName + "'s hero", "<Look/>",
                                           Thalk::NetInventoryInfo(), 0, "Reward");
    }
    // Both peers hold the same list.
    testing::AssertionResult Converge()
    {
        // Equal lists are enough to succeed, including two lists that have not changed yet. After
        // a client's request, first wait for its effect on the host and only then call this;
        // otherwise it may pass on the old state.
        if (m_pair.Pump([&] { return Teams(m_pair.Client()) == Teams(m_pair.Host()); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "host " << Teams(m_pair.Host()) << ", client " << Teams(m_pair.Client());
    }

    CSessionPair m_pair;
};

TEST_F(LobbyTest, ArrivalsAlternateBetweenTheTeamsAndEveryPeerHoldsTheList)
{
    ASSERT_TRUE(Arrive(HOST_ID, "Host"));
    ASSERT_TRUE(Arrive(CLIENT_ID, "Client", "Wizard"));
    ASSERT_TRUE(Arrive(3, "Third", "Executioner"));
    // The host's list is complete as soon as Arrive returns, so it is checked without pumping; the
    // client's list needs the session to run first.
    EXPECT_EQ(Teams(m_pair.Host()), "1:1 2:2 3:1");
    ASSERT_TRUE(Converge());
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Client().GetPlayers().size() == 3; }));
    EXPECT_EQ(Teams(m_pair.Client()), "1:1 2:2 3:1");
    const Thalk::NetPlayerInfo& kClient = m_pair.Client().GetPlayers().at(CLIENT_ID);
    EXPECT_EQ(kClient.m_sHeroType, "Wizard");
    EXPECT_EQ(kClient.m_sCharacterName, "Client's hero");
    EXPECT_EQ(kClient.m_uiHeroId, 102u);
    // No ping has been sent yet, and -1 marks that.
    EXPECT_EQ(kClient.m_iAvgPingWithHost, -1);

    // A client's own team request goes to every peer, which resolve it alike.
    ASSERT_TRUE(m_pair.Client().LocalPlayerChooseTeam(1));
    // Team 1 still has room in a game for ten, so the request moves the player at once instead of
    // queueing it.
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Host().GetPlayers().at(CLIENT_ID).m_uiTeam == 1; }));
    ASSERT_TRUE(Converge());
    EXPECT_EQ(Teams(m_pair.Host()), "1:1 2:1 3:1");

    // A client cannot make players: its message 4 is dropped by the host.
    EXPECT_FALSE(m_pair.Client().InitNewPlayer(CLIENT_ID, "Client", 1, "Thief", "x", "", {}, 0, ""));
}

TEST_F(LobbyTest, TeamRequestsWaitSwapCancelAndFillFreedPlaces)
{
    // Takes effect on the running pair, since the team capacity follows the current game.
    SetCapacity(4);
    ASSERT_EQ(m_pair.Host().GetTeamCapacity(), 2u);
    for (std::uint32_t uiId = 1; uiId <= 4; ++uiId)
        ASSERT_TRUE(Arrive(uiId, "P" + std::to_string(uiId)));
    ASSERT_EQ(Teams(m_pair.Host()), "1:1 2:2 3:1 4:2");
    CTestNet& kHost = m_pair.Host();

    // One request and the whole list expected after it. Each row starts from the list the row
    // before left, so rows cannot be reordered or removed on their own.
    struct CStep
    {
        std::uint32_t m_uiPlayer;
        std::uint32_t m_uiTeam;
        bool m_bResult;
        const char* m_szTeams;
    };
    const std::vector<CStep> vSteps = {
        // Team 2 full, nobody waiting: the askers queue in order.
        {1, 2, true, "1:1w0 2:2 3:1 4:2"},
        {3, 2, true, "1:1w0 2:2 3:1w1 4:2"},
        // A team-2 player asking for team 1 swaps with its first waiting
        // player; the one behind moves up.
        {2, 1, true, "1:2 2:1 3:1w0 4:2"},
        // Asking again for the full team cancels the wait (no refresh).
        {3, 2, false, "1:2 2:1 3:1 4:2"},
        {3, 2, true, "1:2 2:1 3:1w0 4:2"},
    };
    for (const CStep& kStep : vSteps)
    {
        EXPECT_EQ(TeamSelect(kHost, kStep.m_uiPlayer, kStep.m_uiTeam), kStep.m_bResult)
            << kStep.m_uiPlayer << " to " << kStep.m_uiTeam;
        EXPECT_EQ(Teams(kHost), kStep.m_szTeams) << kStep.m_uiPlayer << " to " << kStep.m_uiTeam;
    }
    // A team-2 player leaves: the first waiting team-1 player takes its place.
    EXPECT_TRUE(DestroyPlayer(kHost, 4));
    // Player 3 was first in the queue, so it moves to team 2 and loses its waiting mark. Player 2
    // stays alone in team 1.
    EXPECT_EQ(Teams(kHost), "1:2 2:1 3:2");
    // Requests for unknown players or teams change nothing.
    EXPECT_TRUE(TeamSelect(kHost, 9, 1));
    // Both requests still answer true, so the result does not say whether anything changed; only
    // the list comparison shows that.
    EXPECT_TRUE(TeamSelect(kHost, 2, 7));
    EXPECT_EQ(Teams(kHost), "1:2 2:1 3:2");
}

// Three players wait for the full team 2; the first cancels: the two behind
// it keep their order and move up, so the next swap takes the new first.
TEST_F(LobbyTest, ACancelledWaitMovesThePlayersBehindItUpInTheirOrder)
{
    // Three places per team: six arrivals fill both, and all of team 1 can then queue for team 2.
    SetCapacity(6);
    for (std::uint32_t uiId = 1; uiId <= 6; ++uiId)
        ASSERT_TRUE(Arrive(uiId, "P" + std::to_string(uiId)));
    CTestNet& kHost = m_pair.Host();
    ASSERT_EQ(Teams(kHost), "1:1 2:2 3:1 4:2 5:1 6:2");
    for (std::uint32_t uiId : {1u, 3u, 5u})
        ASSERT_TRUE(TeamSelect(kHost, uiId, 2));
    ASSERT_EQ(Teams(kHost), "1:1w0 2:2 3:1w1 4:2 5:1w2 6:2");
    // Asking again while team 2 is full withdraws player 1. Player 3 goes from place 1 to 0 and
    // player 5 from 2 to 1, so the places stay gapless from 0.
    EXPECT_FALSE(TeamSelect(kHost, 1, 2));
    EXPECT_EQ(Teams(kHost), "1:1 2:2 3:1w0 4:2 5:1w1 6:2");
    EXPECT_TRUE(TeamSelect(kHost, 2, 1));
    // Player 2 swapped with player 3, the new first, and not with player 5, which moves up to
    // place 0.
    EXPECT_EQ(Teams(kHost), "1:1 2:1 3:2 4:2 5:1w0 6:2");
}

TEST_F(LobbyTest, AskingForTheTeamOneIsInChangesNothing)
{
    SetCapacity(4);
    for (std::uint32_t uiId = 1; uiId <= 4; ++uiId)
        ASSERT_TRUE(Arrive(uiId, "P" + std::to_string(uiId)));
    CTestNet& kHost = m_pair.Host();
    // Player 1 leaves: team 2 stays full, team 1 has a free place.
    ASSERT_TRUE(DestroyPlayer(kHost, 1));
    ASSERT_EQ(Teams(kHost), "2:2 3:1 4:2");
    // Neither the full team's player nor the other one is queued, and no
    // waiting place ever goes below the first.
    EXPECT_TRUE(TeamSelect(kHost, 2, 2));
    // Team 2 is full with players 2 and 4. A rule that looked only at fullness would queue player
    // 2 for the team it already has.
    EXPECT_EQ(Teams(kHost), "2:2 3:1 4:2");
    EXPECT_TRUE(TeamSelect(kHost, 3, 1));
    EXPECT_EQ(Teams(kHost), "2:2 3:1 4:2");
    // A real request still moves the player.
    EXPECT_TRUE(TeamSelect(kHost, 4, 1));
    // Player 3 was alone in team 1, which holds two, so player 4 moves without waiting.
    EXPECT_EQ(Teams(kHost), "2:2 3:1 4:1");
}

TEST_F(LobbyTest, APlayerRecordMustNameASessionPlayerATeamAndAHeroClass)
{
    ASSERT_TRUE(Arrive(HOST_ID, "Host"));
    ASSERT_TRUE(Arrive(CLIENT_ID, "Client"));
    CTestNet& kClient = m_pair.Client();
    ASSERT_TRUE(m_pair.Pump([&] { return kClient.GetPlayers().size() == 2; }));
    // The host's own message 4 for the client, then the same bytes altered.
    std::vector<std::uint8_t> vMessage(1124, 0);
    // The buffer starts as zeros, so every field the test does not write stays 0. The offsets used
    // are 0 for the message number, 4 for the player, 12 for the team, 20 for the waiting place,
    // 24 for the name and 280 for the hero class.
    auto Set32 = [&](std::size_t uiOffset, std::uint32_t uiValue) { std::memcpy(&vMessage[uiOffset], &uiValue, 4); };
    auto SetText = [&](std::size_t uiOffset, const std::string& strText)
    {
        // The whole field is cleared first, so a short text leaves no tail of a longer one:
        // "Thief" written over "Dragon" would otherwise read "Thiefn". The text must be shorter
        // than 128 bytes to stay closed.
        std::memset(&vMessage[uiOffset], 0, 128);
        std::memcpy(&vMessage[uiOffset], strText.data(), strText.size());
    };
    struct CCase
    {
        const char* m_szName;
        std::uint32_t m_uiPlayer;
        std::uint32_t m_uiTeam;
        const char* m_szClass;
        std::int32_t m_iWaiting;
    };
    // Each row spoils one value and keeps the others acceptable, so a refusal can be traced to
    // that value.
    for (const CCase& kCase : {CCase{"not in the session", 7, 1, "Thief", 0}, CCase{"team 0", 5, 0, "Thief", 0},
                               CCase{"team 3", 5, 3, "Thief", 0}, CCase{"no hero class", 5, 1, "Dragon", 0},
                               CCase{"waiting place below 0", 5, 1, "Thief", -1},
                               CCase{"waiting place past the session", 5, 1, "Thief", 40}})
    {
        // Player 5 has to be in the session, or the later rows would be refused for that reason
        // and prove nothing about team, class or waiting place.
        m_pair.Client().AddSessionPlayer(5, "Five");
        Set32(0, 4);
        Set32(4, kCase.m_uiPlayer);
        Set32(12, kCase.m_uiTeam);
        Set32(20, std::uint32_t(kCase.m_iWaiting));
        SetText(24, "Five");
        SetText(280, kCase.m_szClass);
        EXPECT_TRUE(kClient.ReceiveBuffer(vMessage.data(), std::uint32_t(vMessage.size()), HOST_ID));
        // A refused record is still answered with true, so the unchanged count of two is what
        // shows the refusal.
        EXPECT_EQ(kClient.GetPlayers().size(), 2u) << kCase.m_szName;
    }
    // Message 4 about a present player changes nothing.
    Set32(4, CLIENT_ID);
    Set32(12, 1);
    Set32(20, 0);
    SetText(280, "Executioner");
    EXPECT_TRUE(kClient.ReceiveBuffer(vMessage.data(), std::uint32_t(vMessage.size()), HOST_ID));
    // This record would be acceptable for a newcomer; it is ignored because player 2 already has
    // one. Class and team both differ from the stored values, so an overwrite would show in either
    // check.
    EXPECT_EQ(kClient.GetPlayers().at(CLIENT_ID).m_sHeroType, "Thief");
    EXPECT_EQ(kClient.GetPlayers().at(CLIENT_ID).m_uiTeam, 2u);
}

TEST_F(LobbyTest, ARemovalWhileTheLockstepRunsIsAGameCommandForEveryPeer)
{
    ASSERT_TRUE(Arrive(HOST_ID, "Host"));
    ASSERT_TRUE(Arrive(CLIENT_ID, "Client"));
    // From here a removal may not touch the list directly: it is queued as command 21 so that the
    // peers carry it out at the same point of the lockstep.
    m_pair.Host().ChangeSync(true);
    EXPECT_TRUE(m_pair.Host().DestroyPlayer(CLIENT_ID, "Client"));
    const auto vCommands = m_pair.Host().PendingOfType(21);
    ASSERT_EQ(vCommands.size(), 1u);
    EXPECT_EQ(vCommands[0][0], CLIENT_ID);
    EXPECT_EQ(m_pair.Host().GetPlayers().size(), 2u) << "removed when the command runs";
    EXPECT_FALSE(m_pair.Client().DestroyPlayer(HOST_ID, "Host")) << "only the host removes players";
}

// Like the other state messages, message 18 answers false to the session.
void ReadyState(CTestNet& net, std::uint32_t uiPlayer, bool bReady)
{
    // The first four bytes are the message number as a little-endian 32-bit word, the fifth is the
    // ready flag, and the rest is zero padding.
    std::uint8_t abMessage[8] = {18, 0, 0, 0, std::uint8_t(bReady ? 1 : 0)};
    net.ReceiveBuffer(abMessage, sizeof(abMessage), uiPlayer);
}

TEST_F(LobbyTest, AWaitingPlayerWhoGetsReadyAsksAgainForItsTeamFirst)
{
    SetCapacity(4);
    for (std::uint32_t uiId = 1; uiId <= 4; ++uiId)
        ASSERT_TRUE(Arrive(uiId, "P" + std::to_string(uiId)));
    ASSERT_TRUE(Converge());
    ASSERT_TRUE(m_pair.Client().LocalPlayerChooseTeam(1));
    // Team 1 is full with players 1 and 3, so the client is queued. Waiting for the mark on the
    // host makes sure the request has arrived before the ready state is sent.
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Host().GetPlayers().at(CLIENT_ID).m_bWaitingTeamChange == 1; }));
    ASSERT_TRUE(Converge());
    // Team 1 still full: getting ready leaves the waiting list.
    ASSERT_TRUE(m_pair.Client().SendReadyState(true));
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Host().GetPlayers().at(CLIENT_ID).m_bReady == 1; }));
    ASSERT_TRUE(Converge());
    // The repeated request met a full team and so cancelled the wait: no "w0" is left and the
    // client is still in team 2.
    EXPECT_EQ(Teams(m_pair.Host()), "1:1 2:2 3:1 4:2");

    // Waiting again, and a place opens (a larger game): ready moves it at once.
    ASSERT_TRUE(m_pair.Client().LocalPlayerChooseTeam(1));
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Host().GetPlayers().at(CLIENT_ID).m_bWaitingTeamChange == 1; }));
    ASSERT_TRUE(Converge());
    SetCapacity(6);
    // Sending "not ready" repeats the team request just as "ready" does. Team 1 now holds three,
    // so this time the request succeeds.
    ASSERT_TRUE(m_pair.Client().SendReadyState(false));
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Host().GetPlayers().at(CLIENT_ID).m_uiTeam == 1; }));
    ASSERT_TRUE(Converge());
    EXPECT_EQ(Teams(m_pair.Host()), "1:1 2:1 3:1 4:2");
    EXPECT_EQ(m_pair.Host().GetPlayers().at(CLIENT_ID).m_bReady, 0);
}

TEST_F(LobbyTest, TheHostsSummaryCarriesTheReadyStatesOfTheFirstTenPlayersAndThePings)
{
    // One more than the game's ten places: the capacity does not stop an arrival, which makes it
    // possible to test what lies past the tenth player.
    for (std::uint32_t uiId = 1; uiId <= 11; ++uiId)
        ASSERT_TRUE(Arrive(uiId, "P" + std::to_string(uiId)));
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Client().GetPlayers().size() == 11; }));
    // Fed to the host only, so that the client's flags can be traced to the summary sent next.
    for (std::uint32_t uiId = 1; uiId <= 11; ++uiId)
        ReadyState(m_pair.Host(), uiId, true);
    m_pair.Host().SendAllReadyStates();
    // Player 10 is the last one the summary covers, so its flag is the one to wait for.
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Client().GetPlayers().at(10).m_bReady == 1; }));
    for (std::uint32_t uiId = 1; uiId <= 10; ++uiId)
        EXPECT_EQ(m_pair.Client().GetPlayers().at(uiId).m_bReady, 1) << uiId;
    EXPECT_EQ(m_pair.Client().GetPlayers().at(11).m_bReady, 0) << "past the tenth player";

    EXPECT_FALSE(m_pair.Client().SendAvgPingWithHost()) << "only the host knows the pings";
    // A fixed value replaces measured pings, which makes the received number predictable.
    m_pair.Host().m_iFixedPing = 42;
    ASSERT_TRUE(m_pair.Host().SendAvgPingWithHost());
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Client().GetPlayers().at(CLIENT_ID).m_iAvgPingWithHost == 42; }));
    EXPECT_EQ(m_pair.Client().GetPlayers().at(10).m_iAvgPingWithHost, 42);
    EXPECT_EQ(m_pair.Client().GetPlayers().at(11).m_iAvgPingWithHost, -1) << "the message stops at id 10";
    // The host has no ping with itself, so its record keeps the -1 it started with.
    EXPECT_EQ(m_pair.Client().GetPlayers().at(HOST_ID).m_iAvgPingWithHost, -1);
}

TEST_F(LobbyTest, TwoPausesResumeAndTheLoadOrderCarriesTheHostsTurnSettings)
{
    // Each pause message toggles the state, so one from each peer ends in running again. The
    // client must have seen both before its state is checked, and the host may get there later, so
    // it is pumped separately.
    ASSERT_TRUE(m_pair.Host().SendPause());
    ASSERT_TRUE(m_pair.Client().SendPause());
    ASSERT_TRUE(m_pair.Pump(
        [&]
        {
            return std::count(m_pair.Client().m_vstrEvents.begin(), m_pair.Client().m_vstrEvents.end(),
                              "CNetEventChat : PAUSE") == 2;
        }));
    EXPECT_FALSE(m_pair.Client().IsPaused());
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().IsPaused(); }));

    // Set on purpose, to show below that the order to load clears it.
    m_pair.Client().SetDesynchronized(true);
    // 230 is not a multiple of the 50 used below (4 x 50 leaves 30), so the client is compared
    // with the duration the host really holds, not with 230.
    m_pair.Host().SetHPModeAndTurnDuration(true, 230);
    ASSERT_TRUE(m_pair.Host().SendGotoLoading());
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Client().IsLoadingGame(); }));
    EXPECT_TRUE(m_pair.Client().IsHPMode());
    EXPECT_EQ(m_pair.Client().GetTurnDuration(), m_pair.Host().GetTurnDuration());
    EXPECT_EQ(m_pair.Client().GetTurnDuration() % 50, 0u) << "a whole number of steps";
    EXPECT_FALSE(m_pair.Client().IsDesynchronized());
    // Counted, not just looked for: the order must reach the interface exactly once.
    EXPECT_EQ(std::count(m_pair.Client().m_vstrGuiMessages.begin(), m_pair.Client().m_vstrGuiMessages.end(),
                         "CStateMsgGuiGotoLoadingGame"),
              1);
}

TEST_F(LobbyTest, TheLeavingHostWaitsForEveryAcknowledgementWithoutHoldingTheFrames)
{
    ASSERT_TRUE(Arrive(HOST_ID, "Host"));
    // Alone: its own acknowledgement comes with the send.
    ASSERT_TRUE(m_pair.Host().SendHostDiscconnectMessageToAll());
    // The client is connected but has no player record yet, so the host does not wait for it; the
    // wait follows the player list, not the connections.
    EXPECT_TRUE(m_pair.Host().IsHostDepartureAcknowledged());
    EXPECT_FALSE(m_pair.Host().IsHostDepartureWaiting());

    ASSERT_TRUE(Arrive(CLIENT_ID, "Client"));
    ASSERT_TRUE(m_pair.Host().SendHostDiscconnectMessageToAll());
    // A new send starts a new wait, even though the previous one ended acknowledged.
    EXPECT_TRUE(m_pair.Host().IsHostDepartureWaiting());
    ASSERT_TRUE(m_pair.Pump([&] { return !m_pair.Host().IsHostDepartureWaiting(); }));
    EXPECT_TRUE(m_pair.Host().IsHostDepartureAcknowledged());

    // A player that never answers: the wait ends after ten seconds of frames.
    ASSERT_TRUE(Arrive(3, "Silent"));
    ASSERT_TRUE(m_pair.Host().SendHostDiscconnectMessageToAll());
    // 6000 + 4000 ms reaches the ten-second limit exactly. The time is passed in as frame time, so
    // the test itself does not wait.
    m_pair.Host().Update(6000);
    EXPECT_TRUE(m_pair.Host().IsHostDepartureWaiting());
    m_pair.Host().Update(4000);
    EXPECT_FALSE(m_pair.Host().IsHostDepartureWaiting());
    // Running out of time ends the wait without counting as acknowledged, so a caller must ask
    // both questions to know how it ended.
    EXPECT_FALSE(m_pair.Host().IsHostDepartureAcknowledged());
}

TEST_F(LobbyTest, ANewHostTakesIdOneAndThePreviousHostsRecordIsGone)
{
    for (std::uint32_t uiId = 1; uiId <= 3; ++uiId)
        ASSERT_TRUE(Arrive(uiId, "P" + std::to_string(uiId)));
    ASSERT_TRUE(m_pair.Pump([&] { return m_pair.Client().GetPlayers().size() == 3; }));
    CTestNet& kClient = m_pair.Client();
    // The first argument is the new host's present id, the second the id it takes over. Record 3
    // replaces record 1, leaving ids 1 and 2.
    EXPECT_TRUE(kClient.HostMigrate(3, 1));
    ASSERT_EQ(kClient.GetPlayers().size(), 2u);
    EXPECT_EQ(kClient.GetPlayers().count(3), 0u);
    EXPECT_EQ(kClient.GetPlayers().at(1).m_sPlayerName, "P3");
    // The id inside the record has to change together with its key in the map, or the two would
    // disagree.
    EXPECT_EQ(kClient.GetPlayers().at(1).m_uiId, 1u);
    EXPECT_TRUE(kClient.HostMigrate(7, 8)) << "unknown ids change nothing";
    EXPECT_EQ(kClient.GetPlayers().size(), 2u);
}

TEST(LobbyPublishedData, APlayerThatPublishedNothingIsUnknown)
{
    CTestNet net;
    EXPECT_EQ(net.GetPlayerHeroType(3), "<unknown player>");
    Thalk::CNetPlayerData kData;
    Thalk::FillTextField(kData.m_szHeroType, Thalk::CNetPlayerData::NAME_FIELD, "Wizard");
    Thalk::FillTextField(kData.m_szHeroCustom, Thalk::CNetPlayerData::LOOK_FIELD, "<Look Hat=\"1\"/>");
    // The published data arrives as a raw block with its size, and the hero type and look are read
    // back from it by player id.
    net.OnCreatePlayer(3, "Three", &kData, sizeof(kData));
    net.OnCreatePlayer(4, "Four", nullptr, 0);
    EXPECT_EQ(net.GetPlayerHeroType(3), "Wizard");
    EXPECT_EQ(net.GetPlayerHeroCustom(3), "<Look Hat=\"1\"/>");
    // A player that arrived without data gives an empty text, while an id that was never reported
    // gives the placeholder.
    EXPECT_EQ(net.GetPlayerHeroType(4), "");
    EXPECT_EQ(net.GetPlayerHeroType(5), "<unknown player>");
}
} // namespace

// A name longer than its field is cut at a character boundary, so the peers
// never show half a character; the field always stays closed.
TEST(LobbyTextField, ALongNameIsCutToWholeCharactersAndTheFieldClosed)
{
    struct Case
    {
        std::string strText;
        std::size_t uiField;
        std::string strRead;
    };
    const std::string strU = "\xC3\xBC";        // two bytes
    const std::string strEuro = "\xE2\x82\xAC"; // three bytes
    // A field of 8 holds 7 bytes of text and the closing zero. "abcdef" plus the two-byte
    // character is 8 bytes; cutting at 7 would split it, so 6 remain. Three three-byte characters
    // are 9 bytes, and only two of them, 6 bytes, fit.
    const std::vector<Case> vCases = {
        {"abc", 8, "abc"},
        {"abcdefgh", 8, "abcdefg"},
        {"abcdef" + strU, 8, "abcdef"},      // the limit falls inside the last character
        {"abcde" + strU, 8, "abcde" + strU}, // whole, exactly the room
        {"ab" + strEuro + strEuro, 8, "ab" + strEuro},
        {strEuro + strEuro + strEuro, 8, strEuro + strEuro},
        {"", 8, ""},
    };
    for (const Case& kCase : vCases)
    {
        // Four extra bytes behind the field reveal a write past its end. Filling everything with
        // 'x' also shows that the closing zero is written by the function and was not there
        // before.
        std::vector<char> vcField(kCase.uiField + 4, 'x');
        Thalk::FillTextField(vcField.data(), kCase.uiField, kCase.strText);
        EXPECT_EQ(vcField[kCase.uiField - 1], '\0') << kCase.strText;
        EXPECT_EQ(vcField[kCase.uiField], 'x') << "wrote past the field for " << kCase.strText;
        // The length passed is the room for text, one less than the field, because the last byte
        // belongs to the closing zero.
        EXPECT_EQ(Thalk::ReadTextField(vcField.data(), kCase.uiField - 1), kCase.strRead) << kCase.strText;
    }
}
