#include "Sdk/Net/LoopbackFacilitator.h"
#include "Sdk/Net/LossyRelay.h"
#include "Sdk/Net/SessionHarness.h"

#include "Support/PeerProcess.h"
#include "Support/ScopedEnv.h"
#include "Support/TestDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <string>
#include <vector>

namespace
{
using ::Test::CPeerProcess;

// Four peer processes on loopback, started one after the other so that
// their indices follow the order of start, and the facilitator they meet at.
class MultiProcessSession : public testing::Test
{
protected:
    static constexpr int PEERS = 4;
    // Each process gives up by itself this long before the test's deadline.
    static constexpr int PROCESS_MARGIN_MS = 5000;

    void SetUp() override { ASSERT_TRUE(m_facilitator.Start()); }

    void Update()
    {
        m_facilitator.Update();
        for (auto& pRelay : m_vpRelays)
        {
            pRelay->Update();
        }
        for (auto& pPeer : m_vpPeers)
        {
            pPeer->Read();
        }
    }
    // Waits for what the peers say until the test's deadline.
    bool Pump(const std::function<bool()>& condition)
    {
        return ::Test::PumpUntil([this] { Update(); }, condition, m_deadline.RemainingMs());
    }
    // A wait whose bound is the behaviour checked.
    bool PumpFor(const std::function<bool()>& condition, int iTimeoutMs)
    {
        return ::Test::PumpUntil([this] { Update(); }, condition, iTimeoutMs);
    }
    bool AllSaid(const std::vector<int>& viPeers, const std::string& strLine)
    {
        return std::all_of(viPeers.begin(), viPeers.end(), [&](int i) { return m_vpPeers[size_t(i)]->Said(strLine); });
    }

    // Every joiner reaches the host through its own relay of these settings.
    void RouteJoinsThroughRelays(const ::Test::CLossyRelay::CSettings& settings)
    {
        m_facilitator.SetJoinRoute(
            [this, settings](const RakNet::SystemAddress&)
            {
                m_vpRelays.push_back(
                    std::make_unique<::Test::CLossyRelay>(m_usHostPort, settings, uint32_t(100 + m_vpRelays.size())));
                return RakNet::SystemAddress("127.0.0.1", m_vpRelays.back()->GetFrontPort());
            });
    }

    // Starts the peers with these further arguments; false when one did not get its index.
    bool StartPeers(const std::vector<std::string>& vExtra)
    {
        const char* const aszNames[] = {"Host", "Second", "Third", "Fourth"};
        for (int i = 0; i < PEERS; ++i)
        {
            std::vector<std::string> vArguments{SKARVEL_NET_PEER_PROGRAM,
                                                i == 0 ? "host" : "client",
                                                std::to_string(m_facilitator.GetPort()),
                                                std::to_string(m_usHostPort),
                                                aszNames[i],
                                                std::to_string(PEERS),
                                                std::to_string(m_deadline.RemainingMs(PROCESS_MARGIN_MS))};
            vArguments.insert(vArguments.end(), vExtra.begin(), vExtra.end());
            m_vpPeers.push_back(std::make_unique<CPeerProcess>(vArguments));
            CPeerProcess& peer = *m_vpPeers.back();
            if (!Pump([&] { return peer.Said("INDEX " + std::to_string(i + 1)); }))
            {
                ADD_FAILURE() << peer.Output();
                return false;
            }
            if (i == 0 && !Pump([&] { return m_facilitator.GetSessions().count("Session") == 1; }))
            {
                return false;
            }
        }
        return true;
    }

    // Closes every input; the given peers must end well.
    void EndPeers(const std::vector<int>& viWell)
    {
        for (auto& pPeer : m_vpPeers)
        {
            pPeer->CloseInput();
        }
        ASSERT_TRUE(Pump(
            [&] { return std::all_of(viWell.begin(), viWell.end(), [&](int i) { return Peer(i).ExitCode() >= 0; }); }));
        for (int i : viWell)
        {
            EXPECT_EQ(Peer(i).ExitCode(), 0) << Peer(i).Output();
        }
        for (auto& pPeer : m_vpPeers)
        {
            EXPECT_EQ(pPeer->Output().find("BAD"), std::string::npos) << pPeer->Output();
        }
    }

    CPeerProcess& Peer(int i) { return *m_vpPeers[size_t(i)]; }

    ::Test::CScopedEnv m_bindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    ::Test::CLoopbackFacilitator m_facilitator;
    ::Test::CTestDeadline m_deadline;
    uint16_t m_usHostPort = ::Test::FreeUdpPort();
    std::vector<std::unique_ptr<::Test::CLossyRelay>> m_vpRelays;
    std::vector<std::unique_ptr<CPeerProcess>> m_vpPeers;
};

TEST_F(MultiProcessSession, FourProcessesJoinExchangeGreetingsAndSeeAPeerLeave)
{
    ASSERT_TRUE(StartPeers({}));
    ASSERT_TRUE(Pump([&] { return AllSaid({0, 1, 2, 3}, "DONE"); }));

    Peer(3).CloseInput();
    ASSERT_TRUE(Pump([&] { return AllSaid({0, 1, 2}, "LEFT 4"); }));
    EndPeers({0, 1, 2, 3});
}

// A joiner and then the host end without a word (kill -9): the others learn
// of each within the time-out and three seconds, and the streams of those
// left complete, in order and once each.
TEST_F(MultiProcessSession, KilledPeersAreReportedWithinTheTimeOutAndTheOthersStreamsComplete)
{
    constexpr int TIMEOUT_MS = 2000;
    constexpr int REPORT_MS = TIMEOUT_MS + 3000;
    ASSERT_TRUE(StartPeers({"stream", "400", "10", "timeout", std::to_string(TIMEOUT_MS)}));
    ASSERT_TRUE(Pump([&] { return AllSaid({0, 1, 2, 3}, "DONE"); }));

    Peer(3).Kill();
    EXPECT_TRUE(PumpFor([&] { return AllSaid({0, 1, 2}, "LEFT 4"); }, REPORT_MS));
    EXPECT_TRUE(Pump([&] { return AllSaid({0, 1, 2}, "STREAMS"); }));

    Peer(0).Kill();
    EXPECT_TRUE(PumpFor([&] { return AllSaid({1, 2}, "LEFT 1"); }, REPORT_MS));
    EndPeers({1, 2});
}

// Four processes through relays that lose a fifth of the datagrams, repeat a
// twentieth and delay each by up to 200 ms, at a game's rate for a minute,
// with the usual time-out (the joins through the relays may take up to 30 s
// on a loaded machine): nobody is dropped, and every message arrives once
// and in order.
TEST_F(MultiProcessSession, ALossyMinuteAtGameRatesDropsNobody)
{
    ::Test::CLossyRelay::CSettings lossy;
    lossy.dDropRate = 0.20;
    lossy.dDuplicateRate = 0.05;
    lossy.iMaxDelayMs = 200;
    RouteJoinsThroughRelays(lossy);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartPeers({"stream", "1100", "50"}));
    ASSERT_TRUE(Pump([&] { return AllSaid({0, 1, 2, 3}, "DONE"); }));
    EXPECT_TRUE(Pump([&] { return AllSaid({0, 1, 2, 3}, "STREAMS"); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(55));
    for (auto& pPeer : m_vpPeers)
    {
        EXPECT_EQ(pPeer->Output().find("LEFT"), std::string::npos) << pPeer->Output();
    }
    EndPeers({0, 1, 2, 3});
}
} // namespace
