#include "TurnLoopback.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
using Test::CTurnLoopback;
using Thalk::CNetCommand;
using Thalk::CNetTurnEngine;
using Thalk::CNetTurnSettings;

CNetTurnSettings Classic()
{
    CNetTurnSettings kSettings;
    kSettings.m_bHostPulsed = false;
    return kSettings;
}

CNetTurnSettings HostPulsed()
{
    return CNetTurnSettings{};
}

CNetTurnSettings HostForward()
{
    CNetTurnSettings kSettings = Classic();
    kSettings.m_bHostForward = true;
    return kSettings;
}

std::vector<std::uint8_t> PassTurn(std::uint8_t uiPlayer, std::uint32_t uiTurn)
{
    std::vector<std::uint8_t> vuiOut;
    Thalk::PutNetWord(vuiOut, CNetTurnEngine::SIG_PASS_TURN);
    Thalk::PutNetWord(vuiOut, uiPlayer);
    Thalk::PutNetWord(vuiOut, uiTurn);
    return vuiOut;
}

CNetCommand Stop(std::int32_t idActor, std::uint32_t uiTag)
{
    CNetCommand kCommand;
    kCommand.m_iCommand = Thalk::NETCMD_STOP;
    kCommand.m_idActor = idActor;
    kCommand.m_auiParams[0] = uiTag;
    return kCommand;
}

// Runs frames until every peer has passed uiTurn or the frames run out.
bool RunUntil(CTurnLoopback& kNet, std::uint32_t uiTurn, int iFrames, std::mt19937* pRandom = nullptr)
{
    for (int i = 0; i < iFrames && kNet.MinTurn() < uiTurn; ++i)
        kNet.Frame(pRandom);
    return kNet.MinTurn() >= uiTurn;
}

// Every peer ran the same commands at the same turns, in the same order.
void ExpectSameLogs(CTurnLoopback& kNet, std::uint32_t uiTurn)
{
    const std::vector<std::string> vstrFirst = kNet.LogUpTo(0, uiTurn);
    for (std::size_t i = 1; i < kNet.Count(); ++i)
        EXPECT_EQ(kNet.LogUpTo(i, uiTurn), vstrFirst) << "peer " << i;
}

struct CModeCase
{
    const char* m_szName;
    CNetTurnSettings m_kSettings;
    std::size_t m_uiPeers;
};

class NetTurnEngineModes : public ::testing::TestWithParam<CModeCase>
{
};

TEST_P(NetTurnEngineModes, EveryPeerRunsTheSameCommandsAtTheSameTurn)
{
    CTurnLoopback kNet(GetParam().m_uiPeers, GetParam().m_kSettings);
    std::mt19937 kRandom(7);
    ASSERT_TRUE(RunUntil(kNet, 60, 4000, &kRandom));
    ExpectSameLogs(kNet, 60);
    const std::vector<std::string> vstrLog = kNet.LogUpTo(0, 60);
    EXPECT_GT(vstrLog.size(), 100u);
    // Every peer's commands arrived, and within a turn the players run in id order.
    for (std::size_t i = 0; i < kNet.Count(); ++i)
    {
        const std::string strActor = " a" + std::to_string(101 + i) + " ";
        EXPECT_TRUE(std::any_of(vstrLog.begin(), vstrLog.end(),
                                [&](const std::string& s) { return s.find(strActor) != std::string::npos; }));
    }
    for (std::size_t i = 1; i < vstrLog.size(); ++i)
    {
        const std::uint32_t uiTurnA = std::stoul(vstrLog[i - 1].substr(1));
        const std::uint32_t uiTurnB = std::stoul(vstrLog[i].substr(1));
        ASSERT_LE(uiTurnA, uiTurnB);
        if (uiTurnA == uiTurnB)
        {
            EXPECT_LE(std::stoi(vstrLog[i - 1].substr(vstrLog[i - 1].find(" a") + 2)),
                      std::stoi(vstrLog[i].substr(vstrLog[i].find(" a") + 2)));
        }
    }
    for (std::size_t i = 0; i < kNet.Count(); ++i)
        EXPECT_EQ(kNet.Peer(i).m_iSyncSucceeded, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, NetTurnEngineModes,
                         ::testing::Values(CModeCase{"Classic2", Classic(), 2}, CModeCase{"Classic4", Classic(), 4},
                                           CModeCase{"HostPulsed2", HostPulsed(), 2},
                                           CModeCase{"HostPulsed4", HostPulsed(), 4},
                                           CModeCase{"HostForward4", HostForward(), 4}),
                         [](const ::testing::TestParamInfo<CModeCase>& kInfo) { return kInfo.param.m_szName; });

TEST(NetTurnEngine, ClassicCommandsMadeAfterTurnFourRunAtTurnSixLowerIdFirst)
{
    CTurnLoopback kNet(2, Classic());
    ASSERT_TRUE(RunUntil(kNet, 4, 200));
    // Both at n = 4: what they make now leaves as turn 4 + offset.
    ASSERT_EQ(kNet.Peer(0).m_kEngine.GetCurrentTurn(), 4u);
    kNet.Peer(1).m_kEngine.AddLocalCommand(Stop(102, 2));
    kNet.Peer(0).m_kEngine.AddLocalCommand(Stop(101, 1));
    ASSERT_TRUE(RunUntil(kNet, 7, 200));
    const std::vector<std::string> vstrExpected{"T6 a101 c17 p1", "T6 a102 c17 p2"};
    EXPECT_EQ(kNet.LogUpTo(0, 7), vstrExpected);
    EXPECT_EQ(kNet.LogUpTo(1, 7), vstrExpected);
}

TEST(NetTurnEngine, ClassicHoldsWhileATurnIsMissingAndResendsFillTheGap)
{
    CTurnLoopback kNet(2, Classic());
    std::mt19937 kRandom(3);
    ASSERT_TRUE(RunUntil(kNet, 10, 400, &kRandom));
    // Peer 2's packets stop: peer 1 holds at the next turns it lacks.
    kNet.m_fnDrop = [](const CTurnLoopback::CPacket& kPacket) { return kPacket.m_uiFrom == 2; };
    for (int i = 0; i < 200; ++i)
        kNet.Frame(&kRandom);
    const std::uint32_t uiHeld = kNet.Peer(0).m_kEngine.GetCurrentTurn();
    EXPECT_LE(uiHeld, 10u + 2u);
    EXPECT_GT(kNet.Peer(0).m_kEngine.GetHostLateMs(), 0u);
    for (int i = 0; i < 50; ++i)
        kNet.Frame(&kRandom);
    EXPECT_EQ(kNet.Peer(0).m_kEngine.GetCurrentTurn(), uiHeld);
    // The packets flow again: only resends can bring the lost turns back.
    kNet.m_fnDrop = nullptr;
    ASSERT_TRUE(RunUntil(kNet, uiHeld + 20, 2000, &kRandom));
    ExpectSameLogs(kNet, uiHeld + 20);
}

TEST(NetTurnEngine, ClassicThroughRandomLossStaysInStep)
{
    CTurnLoopback kNet(4, Classic());
    std::mt19937 kRandom(11);
    std::mt19937 kLoss(5);
    kNet.m_fnDrop = [&](const CTurnLoopback::CPacket&) { return kLoss() % 100 < 20; };
    // Lost first turns too: the resend starts with the first turn.
    ASSERT_TRUE(RunUntil(kNet, 40, 40000, &kRandom));
    EXPECT_GT(kNet.m_iDropped, 50);
    ExpectSameLogs(kNet, 40);
}

// A peer whose lockstep starts late (its match loaded last) drops, with the
// start, the first turns the others already sent it; the others hold at
// turn 1 for its turn 2 and resend their recent turns meanwhile. From turn 4
// on the resends slow down to one a minute, as on a reliable session after
// the synchronisation: whatever the late peer lost must come back before,
// however long the others held before it started.
TEST(NetTurnEngine, ClassicPeersRecoverTheFirstTurnsALateStartingPeerDropped)
{
    for (int iAlone = 6; iAlone < 40; ++iAlone)
    {
        CTurnLoopback kNet(2, Classic());
        CTurnLoopback::CPeer& kLate = kNet.Peer(1);
        // Peer 1 alone runs to its hold at turn 1: turns 2 and 3 are out.
        for (int i = 0; i < iAlone; ++i)
            Thalk::RunLockstepFrame(kNet.Peer(0).m_kEngine, 1, 50, [] {});
        ASSERT_EQ(kNet.Peer(0).m_kEngine.GetCurrentTurn(), 1u);
        // The late peer receives them, then starts its lockstep.
        kLate.UpdateTurnSession();
        kLate.m_kEngine.ChangeSync(true);
        std::mt19937 kRandom(4);
        for (int i = 0; i < 600 && kNet.MinTurn() < 20; ++i)
        {
            kNet.Frame(&kRandom);
            for (std::size_t j = 0; j < kNet.Count(); ++j)
            {
                if (kNet.Peer(j).m_kEngine.GetCurrentTurn() >= 4)
                    kNet.Peer(j).m_kEngine.SetResendDuration(60000);
            }
        }
        EXPECT_GE(kNet.MinTurn(), 20u) << "after " << iAlone << " steps alone: peer 1 at turn "
                                       << kNet.Peer(0).m_kEngine.GetCurrentTurn() << ", the late peer at turn "
                                       << kLate.m_kEngine.GetCurrentTurn();
        ExpectSameLogs(kNet, 20);
    }
}

TEST(NetTurnEngine, ResendOffMeansALostTurnHoldsForever)
{
    CNetTurnSettings kSettings = Classic();
    kSettings.m_uiResendMs = 0;
    CTurnLoopback kNet(2, kSettings);
    ASSERT_TRUE(RunUntil(kNet, 5, 200));
    int iDrops = 1;
    kNet.m_fnDrop = [&](const CTurnLoopback::CPacket& kPacket) { return kPacket.m_uiFrom == 2 && iDrops-- > 0; };
    EXPECT_FALSE(RunUntil(kNet, 12, 400));
}

TEST(NetTurnEngine, HostPulsedClientCatchesUpTurnsElevenAndTwelveInOneFrame)
{
    CTurnLoopback kNet(2, HostPulsed());
    CTurnLoopback::CPeer& kHost = kNet.Peer(0);
    CTurnLoopback::CPeer& kClient = kNet.Peer(1);
    ASSERT_TRUE(RunUntil(kNet, 10, 4000));
    // Let the host alone run on until the batches of 11 and 12 are out.
    while (kHost.m_kEngine.GetCurrentTurn() < 12)
        Thalk::RunLockstepFrame(kHost.m_kEngine, 1, 50, [] {});
    kClient.m_kEngine.AddLocalCommand(Stop(102, 9));
    // The client, still at 10, stops holding at its turn end.
    while (kClient.m_kEngine.GetCurrentTurn() == 10 && kClient.m_kEngine.GetSimTimeMs() % 200 != 0)
        Thalk::RunLockstepFrame(kClient.m_kEngine, 1, 50, [] {});
    ASSERT_EQ(kClient.m_kEngine.GetCurrentTurn(), 10u);
    int iSteps = 0;
    ASSERT_TRUE(Thalk::RunLockstepFrame(kClient.m_kEngine, 1, 50, [&] { ++iSteps; }));
    EXPECT_EQ(kClient.m_kEngine.GetCurrentTurn(), 12u);
    EXPECT_GE(iSteps, 2);
    ExpectSameLogs(kNet, 12);
}

// The host does not wait for its clients: one that fell far behind (its
// frames stalled) queues every batch it missed and runs them at its next turn end.
TEST(NetTurnEngine, HostPulsedClientFarBehindTheHostCatchesUpAtItsNextTurnEnd)
{
    CTurnLoopback kNet(2, HostPulsed());
    CTurnLoopback::CPeer& kHost = kNet.Peer(0);
    CTurnLoopback::CPeer& kClient = kNet.Peer(1);
    std::mt19937 kRandom(9);
    ASSERT_TRUE(RunUntil(kNet, 10, 4000, &kRandom));
    const std::uint32_t uiAhead = kClient.m_kEngine.GetCurrentTurn() + 100;
    while (kHost.m_kEngine.GetCurrentTurn() < uiAhead)
    {
        kHost.m_kEngine.AddLocalCommand(Stop(101, kRandom()));
        Thalk::RunLockstepFrame(kHost.m_kEngine, 1, 50, [] {});
    }
    // Its next turn end runs every queued turn, one step after the other.
    const std::uint32_t uiBehind = kClient.m_kEngine.GetCurrentTurn();
    for (int i = 0; i < 5 && kClient.m_kEngine.GetCurrentTurn() == uiBehind; ++i)
        ASSERT_TRUE(Thalk::RunLockstepFrame(kClient.m_kEngine, 1, 50, [] {}));
    EXPECT_EQ(kClient.m_kEngine.GetCurrentTurn(), uiAhead);
    EXPECT_GT(kNet.LogUpTo(1, uiAhead).size(), 100u);
    ExpectSameLogs(kNet, uiAhead);
}

struct CSplitCase
{
    const char* m_szName;
    CNetTurnSettings m_kSettings;
};

class NetTurnEngineSplit : public ::testing::TestWithParam<CSplitCase>
{
};

TEST_P(NetTurnEngineSplit, ThreeHundredCommandsInOneTurnLeaveOverTwoTurnsInOrder)
{
    CTurnLoopback kNet(2, GetParam().m_kSettings);
    ASSERT_TRUE(RunUntil(kNet, 4, 4000));
    for (std::uint32_t i = 0; i < 300; ++i)
        kNet.Peer(1).m_kEngine.AddLocalCommand(Stop(102, i));
    ASSERT_TRUE(RunUntil(kNet, 12, 4000));
    ExpectSameLogs(kNet, 12);
    const std::vector<std::string> vstrLog = kNet.LogUpTo(0, 12);
    ASSERT_EQ(vstrLog.size(), 300u);
    const std::uint32_t uiFirst = std::stoul(vstrLog.front().substr(1));
    for (std::size_t i = 0; i < vstrLog.size(); ++i)
    {
        EXPECT_EQ(vstrLog[i], "T" + std::to_string(uiFirst + (i < 255 ? 0 : 1)) + " a102 c17 p" + std::to_string(i));
    }
}

const std::vector<CSplitCase> kBothModes{{"Classic", Classic()}, {"HostPulsed", HostPulsed()}};

std::string CaseName(const ::testing::TestParamInfo<CSplitCase>& kInfo)
{
    return kInfo.param.m_szName;
}

INSTANTIATE_TEST_SUITE_P(Modes, NetTurnEngineSplit, ::testing::ValuesIn(kBothModes), CaseName);

TEST(NetTurnEngine, HostTakesOnePlayerTurnPerPlayerAndCarriesTheSecondToTheNextBatch)
{
    CTurnLoopback kNet(2, HostPulsed());
    ASSERT_TRUE(RunUntil(kNet, 4, 4000));
    CTurnLoopback::CPeer& kHost = kNet.Peer(0);
    // A third waiting one is dropped: the list stays bounded.
    for (std::uint32_t uiTag : {1u, 2u, 3u})
    {
        Thalk::CPlayerTurnMessage kMessage;
        kMessage.m_vkCommands.push_back(Stop(102, uiTag));
        std::vector<std::uint8_t> vuiData;
        ASSERT_TRUE(kMessage.Pack(vuiData));
        ASSERT_TRUE(kHost.m_kEngine.ReceiveMessage(2, vuiData.data(), vuiData.size()));
    }
    ASSERT_TRUE(RunUntil(kNet, 9, 4000));
    const std::vector<std::string> vstrLog = kNet.LogUpTo(0, 9);
    ASSERT_EQ(vstrLog.size(), 2u);
    EXPECT_EQ(std::stoul(vstrLog[1].substr(1)), std::stoul(vstrLog[0].substr(1)) + 1);
    EXPECT_NE(vstrLog[0].find(" p1"), std::string::npos);
    ExpectSameLogs(kNet, 9);
}

TEST(NetTurnEngine, ForgedTurnsAreDropped)
{
    CTurnLoopback kNet(3, Classic());
    ASSERT_TRUE(RunUntil(kNet, 5, 400));
    CNetTurnEngine& kEngine = kNet.Peer(0).m_kEngine;
    const std::uint32_t uiTurn = kEngine.GetCurrentTurn();
    // The turn that follows those player 2 sent is the one kept of it.
    std::size_t uiExpected = kEngine.GetPendingCount();
    std::uint32_t uiNext = uiTurn + 1;
    for (; uiNext <= uiTurn + 4; ++uiNext)
    {
        const std::vector<std::uint8_t> vuiProbe = PassTurn(2, uiNext);
        kEngine.ReceiveMessage(2, vuiProbe.data(), vuiProbe.size());
        if (kEngine.GetPendingCount() != uiExpected)
            break;
    }
    ASSERT_EQ(kEngine.GetPendingCount(), ++uiExpected) << "no next turn of player 2 kept";
    struct CForged
    {
        const char* m_szWhat;
        std::uint8_t m_uiSender;
        std::vector<std::uint8_t> m_vuiBytes;
        bool m_bKept;
    };
    std::vector<std::uint8_t> vuiShort = PassTurn(2, uiNext + 1);
    vuiShort.pop_back();
    const std::vector<CForged> vkCases{
        {"a pass turn for another player", 2, PassTurn(3, uiNext + 1), false},
        {"a turn far in the future", 2, PassTurn(2, uiNext + 9), false},
        {"the turn after the next", 2, PassTurn(2, uiNext + 2), false},
        {"turn 2^31", 2, PassTurn(2, 0x80000000u), false},
        {"a pass turn of the wrong size", 2, vuiShort, false},
        {"a host batch from a client", 2, {16, 0, 0, 0, 9, 0, 0, 0, 0}, false},
        {"the same turn twice", 2, PassTurn(2, uiNext), false},
        {"a turn run already", 2, PassTurn(2, uiTurn), false},
        {"the next turn", 2, PassTurn(2, uiNext + 1), true},
    };
    for (const CForged& kCase : vkCases)
    {
        EXPECT_TRUE(kEngine.ReceiveMessage(kCase.m_uiSender, kCase.m_vuiBytes.data(), kCase.m_vuiBytes.size()));
        uiExpected += kCase.m_bKept ? 1 : 0;
        EXPECT_EQ(kEngine.GetPendingCount(), uiExpected) << kCase.m_szWhat;
    }
    // A turn batch naming another player in its header, and one with a 27-byte tail.
    std::vector<std::uint8_t> vuiBatch;
    for (std::uint32_t uiWord :
         {CNetTurnEngine::BATCH_TAG, CNetTurnEngine::BATCH_SIGNATURE, 1u, 28u, 8u, 3u, uiNext + 2})
        Thalk::PutNetWord(vuiBatch, uiWord);
    std::vector<std::uint8_t> vuiRecord(CNetCommand::SIZE);
    Stop(102, 0).Pack(vuiRecord.data());
    vuiBatch.insert(vuiBatch.end(), vuiRecord.begin(), vuiRecord.end());
    Thalk::PutNetWord(vuiBatch, 0);
    EXPECT_TRUE(kEngine.ReceiveMessage(2, vuiBatch.data(), vuiBatch.size()));
    EXPECT_EQ(kEngine.GetPendingCount(), uiExpected);
    vuiBatch[20] = 2;
    std::vector<std::uint8_t> vuiCut(vuiBatch.begin(), vuiBatch.end() - 5);
    EXPECT_TRUE(kEngine.ReceiveMessage(2, vuiCut.data(), vuiCut.size()));
    EXPECT_EQ(kEngine.GetPendingCount(), uiExpected);
    EXPECT_TRUE(kEngine.ReceiveMessage(2, vuiBatch.data(), vuiBatch.size()));
    EXPECT_EQ(kEngine.GetPendingCount(), uiExpected + 1);
    // Other game buffers are not the engine's.
    const std::vector<std::uint8_t> vuiChat{1, 0, 0, 0, 'h', 'i', 0};
    EXPECT_FALSE(kEngine.ReceiveMessage(2, vuiChat.data(), vuiChat.size()));
}

// In host-pulsed mode a player's turn reaches the others only inside the
// host's batch: a classic turn batch or pass turn of its own, for a turn
// still to come, is dropped by the host and by the other clients alike.
TEST(NetTurnEngine, HostPulsedPeersTakeNoClassicTurnOfAClient)
{
    CTurnLoopback kNet(3, HostPulsed());
    ASSERT_TRUE(RunUntil(kNet, 5, 4000));
    for (const std::size_t uiReceiver : {std::size_t(0), std::size_t(2)})
    {
        CNetTurnEngine& kEngine = kNet.Peer(uiReceiver).m_kEngine;
        const std::uint32_t uiTurn = kEngine.GetCurrentTurn() + 4;
        std::vector<std::uint8_t> vuiBatch;
        for (std::uint32_t uiWord :
             {CNetTurnEngine::BATCH_TAG, CNetTurnEngine::BATCH_SIGNATURE, 1u, 28u, 8u, 2u, uiTurn})
            Thalk::PutNetWord(vuiBatch, uiWord);
        std::vector<std::uint8_t> vuiRecord(CNetCommand::SIZE);
        Stop(102, 987654321).Pack(vuiRecord.data());
        vuiBatch.insert(vuiBatch.end(), vuiRecord.begin(), vuiRecord.end());
        Thalk::PutNetWord(vuiBatch, 0);
        const std::size_t uiPending = kEngine.GetPendingCount();
        EXPECT_TRUE(kEngine.ReceiveMessage(2, vuiBatch.data(), vuiBatch.size()));
        const std::vector<std::uint8_t> vuiPass = PassTurn(2, uiTurn + 1);
        EXPECT_TRUE(kEngine.ReceiveMessage(2, vuiPass.data(), vuiPass.size()));
        EXPECT_EQ(kEngine.GetPendingCount(), uiPending) << "peer " << uiReceiver + 1;
    }
    ASSERT_TRUE(RunUntil(kNet, 20, 8000));
    ExpectSameLogs(kNet, 20);
    for (const std::string& strLine : kNet.LogUpTo(0, 20))
        EXPECT_EQ(strLine.find(" p987654321"), std::string::npos) << strLine;
}

TEST(NetTurnEngine, HostPulsedClientIgnoresSyncOkFromAClient)
{
    CTurnLoopback kNet(3, HostPulsed());
    const std::vector<std::uint8_t> vuiSyncOk{22, 0, 0, 0};
    kNet.Peer(2).m_kEngine.ReceiveMessage(2, vuiSyncOk.data(), vuiSyncOk.size());
    EXPECT_FALSE(kNet.Peer(2).m_kEngine.ArePulsesStarted());
    kNet.Peer(2).m_kEngine.ReceiveMessage(1, vuiSyncOk.data(), vuiSyncOk.size());
    EXPECT_TRUE(kNet.Peer(2).m_kEngine.ArePulsesStarted());
}

TEST(NetTurnEngine, HostPulsedWaitsForEveryPlayersReadySync)
{
    CTurnLoopback kNet(3, HostPulsed());
    // Player 3 never reaches the host: no message 22, no turn ends anywhere.
    kNet.m_fnDrop = [](const CTurnLoopback::CPacket& kPacket) { return kPacket.m_uiFrom == 3; };
    for (int i = 0; i < 300; ++i)
        kNet.Frame();
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kNet.Peer(i).m_kEngine.GetCurrentTurn(), 0u);
        EXPECT_FALSE(kNet.Peer(i).m_kEngine.ArePulsesStarted());
    }
    kNet.m_fnDrop = nullptr;
    EXPECT_TRUE(RunUntil(kNet, 3, 400));
}

// A host lost while the clients wait for its message 22, or in classic mode
// for its first turn: the client's next ready-sync period ends its match
// instead of waiting on the lost host.
TEST(NetTurnEngine, AHostLostInTheReadySyncEndsTheMatchAtTheNextPeriod)
{
    for (const bool bPulsed : {true, false})
    {
        const char* szMode = bPulsed ? "host-pulsed" : "classic";
        CTurnLoopback kNet(2, bPulsed ? HostPulsed() : Classic());
        // The host never answers.
        kNet.m_fnDrop = [](const CTurnLoopback::CPacket& kPacket) { return kPacket.m_uiFrom == 1; };
        CTurnLoopback::CPeer& kClient = kNet.Peer(1);
        for (int i = 0; i < 60; ++i)
            Thalk::RunLockstepFrame(kClient.m_kEngine, 1, 50, [] {});
        EXPECT_EQ(kClient.m_iHostLostEnds, 0) << szMode;
        kClient.m_bHostLost = true;
        int iSteps = 0;
        while (kClient.m_iHostLostEnds == 0 && iSteps < 100)
        {
            Thalk::RunLockstepFrame(kClient.m_kEngine, 1, 50, [] {});
            ++iSteps;
        }
        EXPECT_EQ(kClient.m_iHostLostEnds, 1) << szMode;
        // Within one period of 2500 ms of 50 ms steps.
        EXPECT_LE(iSteps, 50) << szMode;
        EXPECT_FALSE(kClient.m_kEngine.IsSyncOn()) << szMode;
        // No turn of the host's ran: classic mode runs its turn 1 by rule.
        EXPECT_LE(kClient.m_kEngine.GetCurrentTurn(), bPulsed ? 0u : 1u) << szMode;
    }
}

class NetTurnEngineSolo : public ::testing::TestWithParam<CSplitCase>
{
};

TEST_P(NetTurnEngineSolo, LocalTurnsRunAtEveryTurnEnd)
{
    CTurnLoopback kNet(1, GetParam().m_kSettings);
    kNet.m_bConnected = false;
    CNetTurnSettings kSettings = GetParam().m_kSettings;
    kSettings.m_bSolo = true;
    CTurnLoopback::CPeer& kPeer = kNet.Peer(0);
    kPeer.m_kEngine.SetSettings(kSettings);
    kPeer.m_kEngine.AddLocalCommand(Stop(100, 5));
    for (int i = 0; i < 40; ++i)
        Thalk::RunLockstepFrame(kPeer.m_kEngine, 1, 50, [] {});
    EXPECT_EQ(kPeer.m_kEngine.GetCurrentTurn(), 9u);
    EXPECT_EQ(kPeer.m_kReceiver.m_vstrLog, std::vector<std::string>{"T2 a100 c17 p5"});
    EXPECT_LE(kPeer.m_kEngine.GetStoredTurnCount(), 4u);
}

// A level given at start plays its test players in this process: each one's
// commands form that player's turn, which runs beside the local one in
// increasing id order and under the same sender rule as a peer's.
TEST_P(NetTurnEngineSolo, TheLaunchsOtherPlayersTurnsRunBesideTheLocalOne)
{
    struct CRunReceiver : ::Test::CRecordingCommandReceiver
    {
        std::vector<std::int32_t> m_viRun;
        bool ReceiveCharacterCommand(const CNetCommand& kCommand) override
        {
            m_viRun.push_back(kCommand.m_idActor);
            return true;
        }
    };
    CRunReceiver kReceiver;
    CTurnLoopback kNet(1, GetParam().m_kSettings);
    kNet.m_bConnected = false;
    CTurnLoopback::CPeer& kLink = kNet.Peer(0);
    CNetTurnEngine kEngine(kLink, kReceiver, nullptr);
    CNetTurnSettings kSettings = GetParam().m_kSettings;
    EXPECT_FALSE(kEngine.AddSoloPlayerCommand(0, Stop(100, 1))) << "outside solo mode";
    kSettings.m_bSolo = true;
    kEngine.SetSettings(kSettings);
    kEngine.SetSoloPlayers({2, 1});
    EXPECT_EQ(kEngine.GetSoloPlayers(), (std::vector<std::uint8_t>{0, 1, 2}));
    kEngine.ChangeSync(true);
    ASSERT_TRUE(kEngine.AddSoloPlayerCommand(2, Stop(102, 7)));
    ASSERT_TRUE(kEngine.AddSoloPlayerCommand(0, Stop(100, 5)));
    ASSERT_TRUE(kEngine.AddSoloPlayerCommand(1, Stop(101, 6)));
    // Another player's hero: refused at execution, as from a peer.
    ASSERT_TRUE(kEngine.AddSoloPlayerCommand(1, Stop(102, 9)));
    EXPECT_FALSE(kEngine.AddSoloPlayerCommand(3, Stop(103, 8))) << "no player of the launch";
    for (int i = 0; i < 40; ++i)
        Thalk::RunLockstepFrame(kEngine, 1, 50, [] {});
    EXPECT_EQ(kReceiver.m_viRun, (std::vector<std::int32_t>{100, 101, 102}));
    EXPECT_EQ(kReceiver.m_vstrLog.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Modes, NetTurnEngineSolo, ::testing::ValuesIn(kBothModes), CaseName);

TEST(NetTurnEngine, MakeLagHoldsCompleteTurns)
{
    CTurnLoopback kNet(2, Classic());
    ASSERT_TRUE(RunUntil(kNet, 5, 400));
    kNet.Peer(0).m_kEngine.SetHoldCount(5);
    const std::uint32_t uiBefore = kNet.Peer(0).m_kEngine.GetCurrentTurn();
    for (int i = 0; i < 8; ++i)
        kNet.Frame();
    EXPECT_LT(kNet.Peer(0).m_kEngine.GetCurrentTurn(), uiBefore + 2);
    EXPECT_TRUE(RunUntil(kNet, uiBefore + 6, 400));
}
} // namespace

namespace
{
TEST(NetTurnEngine, HostMessagesAreTakenOnlyInTheModesThatUseThem)
{
    CTurnLoopback kNet(2, Classic());
    ASSERT_TRUE(RunUntil(kNet, 4, 400));
    CNetTurnEngine& kClient = kNet.Peer(1).m_kEngine;
    Thalk::CHostBatch kBatch;
    kBatch.m_uiTurn = kClient.GetCurrentTurn() + 3;
    kBatch.m_vkEntries.emplace_back(1, Stop(101, 1));
    std::vector<std::uint8_t> vuiData;
    ASSERT_TRUE(kBatch.Pack(vuiData));
    const std::size_t uiPending = kClient.GetPendingCount();
    // Classic turns never come as a host batch, even from the host.
    EXPECT_TRUE(kClient.ReceiveMessage(1, vuiData.data(), vuiData.size()));
    EXPECT_EQ(kClient.GetPendingCount(), uiPending);
    Thalk::CPlayerTurnMessage kTurn;
    kTurn.m_vkCommands.push_back(Stop(102, 1));
    ASSERT_TRUE(kTurn.Pack(vuiData));
    EXPECT_TRUE(kNet.Peer(0).m_kEngine.ReceiveMessage(2, vuiData.data(), vuiData.size()));
    ASSERT_TRUE(RunUntil(kNet, 12, 400));
    EXPECT_TRUE(kNet.Peer(0).m_kReceiver.m_vstrLog.empty());
    ExpectSameLogs(kNet, 12);
}

TEST(NetTurnEngine, ResetStartsTheNextMatchWithTheReadySyncAgain)
{
    CTurnLoopback kNet(2, HostPulsed());
    ASSERT_TRUE(RunUntil(kNet, 3, 4000));
    for (std::size_t i = 0; i < 2; ++i)
    {
        kNet.Peer(i).m_kEngine.Reset();
        EXPECT_FALSE(kNet.Peer(i).m_kEngine.ArePulsesStarted());
        kNet.Peer(i).m_kEngine.ChangeSync(true);
    }
    EXPECT_TRUE(RunUntil(kNet, 3, 4000));
    EXPECT_EQ(kNet.Peer(1).m_iSyncSucceeded, 2);
}
} // namespace
