// Separate processes of the game's network manager on 127.0.0.1, joined
// through the loopback facilitator (and, where the case says, through lossy
// relays in front of the host), run a lockstep match of random commands
// drawn from each one's seed: every process writes the same execution log.
#include "Sdk/Net/LoopbackFacilitator.h"
#include "Sdk/Net/LossyRelay.h"
#include "Sdk/Net/SessionHarness.h"
#include "Support/PeerProcess.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/TestDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ::Test::CPeerProcess;

constexpr std::uint32_t TURNS = 600;
// Each process gives up by itself this long before the test's deadline, so
// that the test still tells what it waited for.
constexpr int PROCESS_MARGIN_MS = 5000;
constexpr int END_MS = 10000;
// Through the lossy relays a frame takes this long at least: the held steps
// that time the resends then come at about the game's pace.
const char* const LOSSY_FRAME_MS = "3";

struct CMatchCase
{
    const char* m_szName;
    const char* m_szMode;
    int m_iPeers;
    // Every joiner reaches the host through a relay that loses datagrams,
    // and the turns go with the unreliable send flags, so resends stay on.
    bool m_bLossy;
    // Player 2 sleeps once, servicing nothing, for this long.
    int m_iStallMs;
    // Player 2 alone changes its copy of player 1's hero's life at this turn.
    int m_iDesyncTurn = 0;
    // What the last player does besides playing: its arguments, from "forge" or "liecrc" on.
    std::vector<std::string> m_vstrHostile = {};
};

void PrintTo(const CMatchCase& kCase, std::ostream* pStream)
{
    *pStream << kCase.m_szName;
}

class LockstepProcesses : public testing::TestWithParam<CMatchCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_kFacilitator.Start()); }

    void Update()
    {
        m_kFacilitator.Update();
        for (auto& pRelay : m_vpRelays)
            pRelay->Update();
        for (auto& pPeer : m_vpPeers)
            pPeer->Read();
    }
    // Waits for what the processes say until the test's deadline.
    bool Pump(const std::function<bool()>& fnCondition)
    {
        return ::Test::PumpUntil([this] { Update(); }, fnCondition, m_kDeadline.RemainingMs());
    }
    bool AllSaid(const std::string& strLine) const
    {
        return std::all_of(m_vpPeers.begin(), m_vpPeers.end(), [&](const auto& p) { return p->Said(strLine); });
    }
    std::string Outputs() const
    {
        std::string strText;
        for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
            strText += "--- peer " + std::to_string(i + 1) + ":\n" + m_vpPeers[i]->Output();
        return strText;
    }
    // Closes every input and waits for the processes to end; false when one did not.
    bool EndPeers()
    {
        for (auto& pPeer : m_vpPeers)
            pPeer->CloseInput();
        // After a wait that reached the deadline, the ends still get the
        // test's margin, so that the processes' logs can tell what happened.
        return ::Test::PumpUntil([this] { Update(); },
                                 [&] {
                                     return std::all_of(m_vpPeers.begin(), m_vpPeers.end(),
                                                        [](const auto& p) { return p->ExitCode() >= 0; });
                                 },
                                 std::max(m_kDeadline.RemainingMs(), END_MS));
    }
    // What went wrong: each process's output and the end of its network log.
    std::string Diagnosis()
    {
        EndPeers();
        std::string strText = Outputs();
        for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
        {
            const std::string strLog = ::Test::CTempDir::ReadFile(LogPath(int(i) + 1) + ".net.txt");
            strText += "--- network log of peer " + std::to_string(i + 1) + " (end):\n" +
                       strLog.substr(strLog.size() > 3000 ? strLog.size() - 3000 : 0);
        }
        return strText;
    }
    std::string LogPath(int iPeer) const { return (m_kDir / ("execution" + std::to_string(iPeer) + ".log")).string(); }

    void RouteJoinsThroughRelays()
    {
        ::Test::CLossyRelay::CSettings kLossy;
        kLossy.dDropRate = 0.05;
        kLossy.dDuplicateRate = 0.05;
        kLossy.iMaxDelayMs = 5;
        m_kFacilitator.SetJoinRoute(
            [this, kLossy](const RakNet::SystemAddress&)
            {
                m_vpRelays.push_back(std::make_unique<::Test::CLossyRelay>(m_usHostPort, kLossy,
                                                                           std::uint32_t(100 + m_vpRelays.size())));
                return RakNet::SystemAddress("127.0.0.1", m_vpRelays.back()->GetFrontPort());
            });
    }

    // Starts the players one after the other, so that their ids follow the order of start.
    bool StartPeers()
    {
        const CMatchCase& kCase = GetParam();
        for (int i = 0; i < kCase.m_iPeers; ++i)
        {
            std::vector<std::string> vstrArguments{SKARVEL_LOCKSTEP_PEER_PROGRAM,
                                                   i == 0 ? "host" : "client",
                                                   std::to_string(m_kFacilitator.GetPort()),
                                                   std::to_string(m_usHostPort),
                                                   "Player" + std::to_string(i + 1),
                                                   std::to_string(kCase.m_iPeers),
                                                   std::to_string(m_kDeadline.RemainingMs(PROCESS_MARGIN_MS)),
                                                   kCase.m_szMode,
                                                   std::to_string(TURNS),
                                                   std::to_string(1000 + 17 * i),
                                                   LogPath(i + 1)};
            if (kCase.m_bLossy)
                vstrArguments.insert(vstrArguments.end(), {"unreliable", "frame", LOSSY_FRAME_MS});
            if (kCase.m_iStallMs > 0 && i == 1)
                vstrArguments.insert(vstrArguments.end(), {"stall", "100", std::to_string(kCase.m_iStallMs)});
            if (kCase.m_iDesyncTurn > 0 && i == 1)
                vstrArguments.insert(vstrArguments.end(), {"desync", std::to_string(kCase.m_iDesyncTurn)});
            if (i + 1 == kCase.m_iPeers)
                vstrArguments.insert(vstrArguments.end(), kCase.m_vstrHostile.begin(), kCase.m_vstrHostile.end());
            m_vpPeers.push_back(std::make_unique<CPeerProcess>(vstrArguments));
            CPeerProcess& kPeer = *m_vpPeers.back();
            if (!Pump([&] { return kPeer.Said("INDEX " + std::to_string(i + 1)); }))
                return false;
            if (i == 0 && !Pump([&] { return m_kFacilitator.GetSessions().count("Session") == 1; }))
                return false;
        }
        return true;
    }

    ::Test::CScopedEnv m_kBindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    ::Test::CLoopbackFacilitator m_kFacilitator;
    ::Test::CTestDeadline m_kDeadline;
    ::Test::CTempDir m_kDir;
    std::uint16_t m_usHostPort = ::Test::FreeUdpPort();
    std::vector<std::unique_ptr<::Test::CLossyRelay>> m_vpRelays;
    std::vector<std::unique_ptr<CPeerProcess>> m_vpPeers;
};

TEST_P(LockstepProcesses, EveryProcessExecutesTheSameCommandsAtTheSameTurns)
{
    const CMatchCase& kCase = GetParam();
    if (kCase.m_bLossy)
        RouteJoinsThroughRelays();
    ASSERT_TRUE(StartPeers()) << Outputs();
    ASSERT_TRUE(Pump([&] { return AllSaid("DONE"); })) << Diagnosis();
    // Nobody left before every player was done (they all leave afterwards).
    for (auto& pPeer : m_vpPeers)
    {
        pPeer->Read();
        EXPECT_EQ(pPeer->Output().find("LEFT"), std::string::npos) << pPeer->Output();
        EXPECT_TRUE(pPeer->Said("SYNC")) << pPeer->Output();
    }
    ASSERT_TRUE(EndPeers()) << Outputs();
    for (auto& pPeer : m_vpPeers)
    {
        EXPECT_EQ(pPeer->ExitCode(), 0) << pPeer->Output();
        EXPECT_EQ(pPeer->Output().find("BAD"), std::string::npos) << pPeer->Output();
    }

    const std::string strFirst = ::Test::CTempDir::ReadFile(LogPath(1));
    for (int i = 2; i <= kCase.m_iPeers; ++i)
        EXPECT_TRUE(::Test::CTempDir::ReadFile(LogPath(i)) == strFirst) << "the log of player " << i << " differs";
    // Every player's commands ran, and the host's seed once; the log reaches the last turn.
    for (int i = 1; i <= kCase.m_iPeers; ++i)
    {
        const std::string strPlayer = " " + std::to_string(i) + " ";
        EXPECT_GT(std::count_if(strFirst.begin(), strFirst.end(), [](char c) { return c == '\n'; }),
                  kCase.m_iPeers * 100);
        EXPECT_NE(strFirst.find(strPlayer), std::string::npos) << "player " << i;
    }
    const std::string strSeed = " 1 0100000000000000";
    EXPECT_NE(strFirst.find(strSeed), std::string::npos) << "the seed command";
    EXPECT_EQ(strFirst.find(strSeed), strFirst.rfind(strSeed));
    ASSERT_GT(strFirst.size(), 2u);
    EXPECT_GE(std::stoul(strFirst.substr(strFirst.rfind('\n', strFirst.size() - 2) + 1)), TURNS - 10);
    // The relays lost datagrams, and the resent turns came too (the session's
    // delivery is reliable, so they come as duplicates).
    if (kCase.m_bLossy)
    {
        int iDropped = 0;
        for (const auto& pRelay : m_vpRelays)
            iDropped += pRelay->GetDropped();
        EXPECT_GT(iDropped, 100);
        EXPECT_TRUE(std::any_of(m_vpPeers.begin(), m_vpPeers.end(),
                                [](const auto& p) { return p->Output().find("DUPLICATES 0\n") == std::string::npos; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Matches, LockstepProcesses,
                         testing::Values(CMatchCase{"HostPulsed2", "pulsed", 2, false, 0, 0},
                                         CMatchCase{"HostPulsed4", "pulsed", 4, false, 0, 0},
                                         CMatchCase{"Classic2", "classic", 2, false, 0, 0},
                                         CMatchCase{"Classic4", "classic", 4, false, 0, 0},
                                         CMatchCase{"HostForward2", "forward", 2, false, 0, 0},
                                         CMatchCase{"HostForward4", "forward", 4, false, 0, 0},
                                         CMatchCase{"ClassicLossy4", "classic", 4, true, 0, 0},
                                         CMatchCase{"HostPulsedStalledClient3", "pulsed", 3, false, 800, 0}),
                         [](const testing::TestParamInfo<CMatchCase>& kInfo) { return kInfo.param.m_szName; });

// One hero's life differs on player 2 from turn 30: every process declares
// the desynchronisation (classic at the first differing checksum, turn 40;
// host-pulsed at the second in a row, turn 60), writes its failure report
// beside its log, keeps its network log whole and ends cleanly.
class LockstepDesync : public LockstepProcesses
{
};

TEST_P(LockstepDesync, EveryProcessDeclaresTheDesynchronisationAndWritesItsReport)
{
    const CMatchCase& kCase = GetParam();
    const bool bHostPulsed = std::string(kCase.m_szMode) == "pulsed";
    ASSERT_TRUE(StartPeers()) << Outputs();
    ASSERT_TRUE(Pump([&] { return AllSaid(bHostPulsed ? "DESYNC 2 1" : "DESYNC 0 1"); })) << Diagnosis();
    for (auto& pPeer : m_vpPeers)
        EXPECT_FALSE(pPeer->Said("DONE")) << pPeer->Output();
    ASSERT_TRUE(EndPeers()) << Outputs();
    std::vector<std::string> vstrReports;
    for (const auto& entry : std::filesystem::directory_iterator(m_kDir.Path()))
        if (entry.path().filename().string().rfind("SyncFailure_", 0) == 0)
            vstrReports.push_back(::Test::CTempDir::ReadFile(entry.path()));
    // Each process reported once: the first differing turn, both records, the state of the heroes.
    ASSERT_EQ(vstrReports.size(), 2u);
    for (const std::string& strReport : vstrReports)
    {
        EXPECT_EQ(strReport.rfind("Net: Sync Failure. Turn(40)\n", 0), 0u) << strReport.substr(0, 300);
        EXPECT_NE(strReport.find("Heros LifeStatus=75000 "), std::string::npos);
        EXPECT_NE(strReport.find("Heros LifeStatus=10000 "), std::string::npos);
        EXPECT_NE(strReport.find("Life= 500.000/ 500.000"), std::string::npos);
        EXPECT_LE(strReport.size(), 256u * 1024u);
    }
    // Only player 2's own state shows the changed life.
    EXPECT_EQ(std::count_if(vstrReports.begin(), vstrReports.end(),
                            [](const std::string& strReport)
                            { return strReport.find("Life= 250.000/ 500.000") != std::string::npos; }),
              1);
    for (int i = 1; i <= kCase.m_iPeers; ++i)
    {
        EXPECT_EQ(m_vpPeers[std::size_t(i - 1)]->ExitCode(), 0);
        // The network log is whole: it still begins with the start of the session.
        const std::string strLog = ::Test::CTempDir::ReadFile(LogPath(i) + ".net.txt");
        EXPECT_NE(strLog.find("Changing sync to 1"), std::string::npos) << "player " << i;
        EXPECT_NE(strLog.find("Net: Sync Failure. Turn(40)"), std::string::npos) << "player " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Matches, LockstepDesync,
                         testing::Values(CMatchCase{"Classic2", "classic", 2, false, 0, 30},
                                         CMatchCase{"HostPulsed2", "pulsed", 2, false, 0, 30}),
                         [](const testing::TestParamInfo<CMatchCase>& kInfo) { return kInfo.param.m_szName; });
// The last of three players is hostile: it sends player 1 (or 2) a forged
// classic turn of its own hero, or both players forged turns at every turn
// whatever their numbers, or lies once in its checksum record about
// the positions. The honest players execute the same commands at the same
// turns and keep the same positions after every turn.
class LockstepHostilePeer : public LockstepProcesses
{
};

TEST_P(LockstepHostilePeer, TheHonestPlayersStayTheSame)
{
    const CMatchCase& kCase = GetParam();
    ASSERT_TRUE(StartPeers()) << Outputs();
    ASSERT_TRUE(Pump([&] { return AllSaid("DONE"); })) << Diagnosis();
    const bool bLies = kCase.m_vstrHostile.front() == "liecrc";
    if (!bLies)
    {
        EXPECT_TRUE(m_vpPeers.back()->Said("FORGED")) << m_vpPeers.back()->Output();
    }
    ASSERT_TRUE(EndPeers()) << Outputs();
    for (auto& pPeer : m_vpPeers)
    {
        EXPECT_EQ(pPeer->ExitCode(), 0) << pPeer->Output();
        EXPECT_EQ(pPeer->Output().find("DESYNC"), std::string::npos) << pPeer->Output();
    }
    const std::string strFirst = ::Test::CTempDir::ReadFile(LogPath(1));
    EXPECT_TRUE(::Test::CTempDir::ReadFile(LogPath(2)) == strFirst) << "the honest players' logs differ";
    EXPECT_NE(strFirst.find(" state "), std::string::npos);
    // None of the forged commands ran (a Stop of hero 3 whose first word is 4242).
    EXPECT_EQ(strFirst.find(" 3 110000000300000092100000"), std::string::npos);
    for (int i = 1; i <= 2; ++i)
    {
        const std::string strLog = ::Test::CTempDir::ReadFile(LogPath(i) + ".net.txt");
        if (bLies)
        {
            EXPECT_NE(strLog.find("Positions repaired at turn"), std::string::npos) << "player " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Matches, LockstepHostilePeer,
    testing::Values(CMatchCase{"ForgedClassicTurnInHostPulsed3", "pulsed", 3, false, 0, 0, {"forge", "100", "1", "1"}},
                    CMatchCase{
                        "ForgedTurnOf2000CommandsInClassic3", "classic", 3, false, 0, 0, {"forge", "100", "2", "2000"}},
                    CMatchCase{"LyingChecksumInHostPulsed3", "pulsed", 3, false, 0, 0, {"liecrc", "40"}},
                    // Every turn, to both: turns ahead of its stream, turns run, turn 2^31.
                    CMatchCase{"TurnsForgedAtEveryTurnInClassic3", "classic", 3, false, 0, 0, {"forgeall", "10"}}),
    [](const testing::TestParamInfo<CMatchCase>& kInfo) { return kInfo.param.m_szName; });
} // namespace
