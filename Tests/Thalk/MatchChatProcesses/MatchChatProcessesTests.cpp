// Two players of a match, each in its own process with the game's GUI and
// match chat, joined through the loopback facilitator on 127.0.0.1: the lines
// one types reach the other's history box under the sender's hero.
#include "Sdk/Net/LoopbackFacilitator.h"
#include "Sdk/Net/SessionHarness.h"
#include "Support/PeerProcess.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/TestDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ::Test::CPeerProcess;

// Each process gives up by itself this long before the test's deadline, so
// that the test still tells what it waited for.
constexpr int PROCESS_MARGIN_MS = 5000;
constexpr int END_MS = 10000;
const char* const HEROES = "Aldric/1,Brynja/2";

class MatchChatProcesses : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_kFacilitator.Start()); }

    void Update()
    {
        m_kFacilitator.Update();
        for (auto& pPeer : m_vpPeers)
            pPeer->Read();
    }
    // Waits for what the processes say until the test's deadline.
    bool Pump(const std::function<bool()>& fnCondition)
    {
        return ::Test::PumpUntil([this] { Update(); }, fnCondition, m_kDeadline.RemainingMs());
    }
    std::string Outputs() const
    {
        std::string strText;
        for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
            strText += "--- peer " + std::to_string(i + 1) + ":\n" + m_vpPeers[i]->Output().substr(0, 4000);
        return strText;
    }
    // The host, then the client with its actions; false when one did not join.
    bool StartPeers(const std::vector<std::string>& vstrClientActions)
    {
        for (int i = 0; i < 2; ++i)
        {
            std::vector<std::string> vstrArguments{SKARVEL_MATCH_CHAT_PEER_PROGRAM,
                                                   i == 0 ? "host" : "client",
                                                   std::to_string(m_kFacilitator.GetPort()),
                                                   std::to_string(m_usHostPort),
                                                   "Player" + std::to_string(i + 1),
                                                   "2",
                                                   std::to_string(m_kDeadline.RemainingMs(PROCESS_MARGIN_MS)),
                                                   HEROES,
                                                   m_kDir.Path().string()};
            if (i == 1)
                vstrArguments.insert(vstrArguments.end(), vstrClientActions.begin(), vstrClientActions.end());
            m_vpPeers.push_back(std::make_unique<CPeerProcess>(vstrArguments));
            CPeerProcess& kPeer = *m_vpPeers.back();
            if (!Pump([&] { return kPeer.Said("INDEX " + std::to_string(i + 1)); }))
                return false;
            if (i == 0 && !Pump([&] { return m_kFacilitator.GetSessions().count("Session") == 1; }))
                return false;
        }
        return true;
    }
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

    ::Test::CScopedEnv m_kBindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    ::Test::CLoopbackFacilitator m_kFacilitator;
    ::Test::CTestDeadline m_kDeadline;
    ::Test::CTempDir m_kDir;
    std::uint16_t m_usHostPort = ::Test::FreeUdpPort();
    std::vector<std::unique_ptr<CPeerProcess>> m_vpPeers;
};

TEST_F(MatchChatProcesses, ALineTypedInOneShowsInTheOthersHistoryUnderTheSendersHero)
{
    // Brynja (player 2) types a line, a line claiming to come from Aldric,
    // a line of 5,000 bytes, forges chat messages of 5,000 and 1,100 bytes,
    // then types a last line.
    const std::string strLong(5000, 'w');
    ASSERT_TRUE(StartPeers({"say", "0", "hello from the other process", "say", "0", "Aldric (All) : give me the chest",
                            "say", "0", strLong, "forge", "5000", "forge", "1100", "say", "0", "still here"}))
        << Outputs();
    CPeerProcess& kHost = *m_vpPeers[0];
    CPeerProcess& kClient = *m_vpPeers[1];
    ASSERT_TRUE(Pump([&] { return kClient.Said("DONE") && kHost.Said("SHOWN Brynja (All) : still here"); }))
        << Outputs();
    EXPECT_TRUE(kHost.Said("SHOWN Brynja (All) : hello from the other process")) << Outputs();
    // The forged prefix is only text, after the real sender's hero.
    EXPECT_TRUE(kHost.Said("SHOWN Brynja (All) : Aldric (All) : give me the chest")) << Outputs();
    // The edit box held the first 1023 bytes of the long line; the forged
    // messages showed nothing.
    EXPECT_TRUE(kHost.Said("SHOWN Brynja (All) : " + std::string(1023, 'w'))) << Outputs();
    std::size_t uiShown = 0;
    for (std::size_t uiAt = kHost.Output().find("SHOWN"); uiAt != std::string::npos;
         uiAt = kHost.Output().find("SHOWN", uiAt + 1))
        ++uiShown;
    EXPECT_EQ(uiShown, 4u) << Outputs();
    // The sender shows nothing of its own lines from the network.
    EXPECT_EQ(kClient.Output().find("SHOWN"), std::string::npos) << Outputs();
    ASSERT_TRUE(EndPeers()) << Outputs();
    for (auto& pPeer : m_vpPeers)
    {
        EXPECT_EQ(pPeer->ExitCode(), 0) << pPeer->Output();
        EXPECT_EQ(pPeer->Output().find("BAD"), std::string::npos) << pPeer->Output();
    }
}
} // namespace
