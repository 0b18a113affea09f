// Turn engines driven against each other over the kit session: real UDP on
// 127.0.0.1, the peers joined through the loopback facilitator.
#include "Sdk/Net/SessionHarness.h"
#include "Support/ScopedEnv.h"
#include "Thalk/NetCommand/TurnLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace
{
// The kit session as the engine's link: what arrives goes to the engine.
class CKitTurnPeer : public ::Test::CRecordingNetManager, public Thalk::INetTurnLink
{
public:
    CKitTurnPeer() : m_kEngine(*this, m_kReceiver, nullptr)
    {
        // Commands are logged under the turn after the engine's current one, the same way on every
        // peer, so that the logs can be compared.
        m_kReceiver.m_fnTurn = [this] { return m_kEngine.GetCurrentTurn() + 1; };
    }

    bool ReceiveBuffer(const void* pData, uint32_t uiSize, uint32_t uiSender) override
    {
        // Player ids are one byte in the turn code, so the session's wider sender index is
        // narrowed here.
        m_kEngine.ReceiveMessage(static_cast<std::uint8_t>(uiSender), static_cast<const std::uint8_t*>(pData), uiSize);
        return true;
    }
    void SendTurnData(std::uint8_t uiPlayer, const std::uint8_t* pData, std::size_t uiSize) override
    {
        SendBuffer(pData, static_cast<uint32_t>(uiSize), uiPlayer, 10);
    }
    void SendTurnDataToOthers(const std::uint8_t* pData, std::size_t uiSize) override
    {
        // One send per player, leaving out the local one; it uses the list from TakePlayers and
        // reaches nobody before that was called.
        for (const std::uint8_t uiPlayer : m_vuiPlayers)
        {
            if (uiPlayer != GetTurnLocalPlayer())
                SendTurnData(uiPlayer, pData, uiSize);
        }
    }
    std::uint8_t GetTurnLocalPlayer() const override { return static_cast<std::uint8_t>(GetLocalPlayerIndex()); }
    // Fixed, so the peer that hosts the session has to be player 1; the test starts it before any
    // client.
    std::uint8_t GetTurnHost() const override { return 1; }
    const std::vector<std::uint8_t>& GetTurnPlayers() const override { return m_vuiPlayers; }
    bool IsTurnSessionConnected() const override { return true; }
    // The session's update runs once per frame outside the gate.
    bool UpdateTurnSession() override { return true; }

    // Takes a copy of the session's players, so it must run after everyone has joined and before
    // the engine starts to sync.
    void TakePlayers()
    {
        m_vuiPlayers.clear();
        for (const CSessionPlayer& kPlayer : GetSessionPlayers())
            m_vuiPlayers.push_back(static_cast<std::uint8_t>(kPlayer.uiIndex));
        // Sorted so that all peers give their engines the same list, whatever order their sessions
        // hold the players in.
        std::sort(m_vuiPlayers.begin(), m_vuiPlayers.end());
    }

    Test::CRecordingCommandReceiver m_kReceiver;
    // Comes after m_kReceiver, which it is handed on construction.
    Thalk::CNetTurnEngine m_kEngine;
    std::vector<std::uint8_t> m_vuiPlayers;
};

struct CUdpCase
{
    const char* m_szName;
    bool m_bHostPulsed;
    // Includes the host, so 4 means one host and three clients.
    std::size_t m_uiPeers;
};

class NetTurnUdp : public ::testing::TestWithParam<CUdpCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kFacilitator.Start());
        m_iHostPort = ::Test::FreeUdpPort();
    }

    CKitTurnPeer& Start(bool bHost, const std::string& strName)
    {
        auto pPeer = std::make_unique<CKitTurnPeer>();
        pPeer->SetLAN(false);
        pPeer->SetFacilitatorAddress("127.0.0.1");
        pPeer->SetFacilitatorPort(m_kFacilitator.GetPort());
        if (bHost)
            pPeer->SetHostName("Session");
        else
            pPeer->SetJoinUrl("Session");
        int iPort = bHost ? m_iHostPort : 0;
        int iFlags = 1;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(pPeer->Start(nullptr, nullptr, bHost, Sdk::CIPv4Address(127, 0, 0, 1), strName, nullptr, &iPort,
                                 &iFlags, 10));
        EXPECT_TRUE(pPeer->Connect());
        m_vpPeers.push_back(std::move(pPeer));
        // The reference stays good when more peers are added: the vector may move its pointers,
        // but not the peers they point to.
        return *m_vpPeers.back();
    }

    void Update()
    {
        m_kFacilitator.Update();
        for (auto& pPeer : m_vpPeers)
            pPeer->Update(10);
    }

    ::Test::CScopedEnv m_kBindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    ::Test::CLoopbackFacilitator m_kFacilitator;
    // Declared after the facilitator and the bind address setting, so the peers are destroyed
    // first, while both still exist.
    std::vector<std::unique_ptr<CKitTurnPeer>> m_vpPeers;
    int m_iHostPort = 0;
};

TEST_P(NetTurnUdp, EveryPeerRunsTheSameCommandsAtTheSameTurn)
{
    const std::size_t uiPeers = GetParam().m_uiPeers;
    Start(true, "Host");
    // Clients join by the session's name, so it has to be registered with the facilitator before
    // the first one starts.
    ASSERT_TRUE(
        ::Test::PumpUntil([&] { Update(); }, [&] { return m_kFacilitator.GetSessions().count("Session") == 1; }));
    for (std::size_t i = 1; i < uiPeers; ++i)
    {
        CKitTurnPeer& kClient = Start(false, "Peer" + std::to_string(i));
        // Clients join one at a time, each finishing its connection before the next one starts.
        ASSERT_TRUE(::Test::PumpUntil([&] { Update(); }, [&] { return !kClient.m_vConnectComplete.empty(); }));
    }
    // A finished connection is not enough: an earlier client may not have heard of a later one
    // yet, and TakePlayers would then copy too short a list.
    ASSERT_TRUE(::Test::PumpUntil([&] { Update(); },
                                  [&]
                                  {
                                      return std::all_of(m_vpPeers.begin(), m_vpPeers.end(),
                                                         [&](const auto& p)
                                                         { return p->GetSessionPlayers().size() == uiPeers; });
                                  }));
    Thalk::CNetTurnSettings kSettings;
    kSettings.m_bHostPulsed = GetParam().m_bHostPulsed;
    for (auto& pPeer : m_vpPeers)
    {
        pPeer->TakePlayers();
        pPeer->m_kEngine.SetSettings(kSettings);
        pPeer->m_kEngine.ChangeSync(true);
    }
    // The seed fixes the draws, but the number of rounds depends on how fast packets arrive, so a
    // command's turn can differ between runs. The test therefore compares the peers with each
    // other and not with a fixed log.
    std::mt19937 kRandom(21);
    const auto fnMinTurn = [&]
    {
        std::uint32_t uiMin = UINT32_MAX;
        for (auto& pPeer : m_vpPeers)
            uiMin = std::min(uiMin, pPeer->m_kEngine.GetCurrentTurn());
        return uiMin;
    };
    ASSERT_TRUE(::Test::PumpUntil(
        [&]
        {
            // Moves the network first, since UpdateTurnSession does nothing here; without this
            // call no engine would receive anything.
            Update();
            for (auto& pPeer : m_vpPeers)
            {
                if (kRandom() % 3 == 0)
                {
                    Thalk::CNetCommand kCommand;
                    kCommand.m_iCommand = Thalk::NETCMD_STOP;
                    kCommand.m_idActor = 100 + pPeer->GetTurnLocalPlayer();
                    kCommand.m_auiParams[0] = kRandom();
                    pPeer->m_kEngine.AddLocalCommand(kCommand);
                }
                Thalk::RunLockstepFrame(pPeer->m_kEngine, 1, 50, [] {});
            }
        },
        [&] { return fnMinTurn() >= 40; }, 20000));
    // Peers do not stop at the same turn. Once the slowest is at 40, another may be at 43, so
    // lines past turn 40 are left out before comparing.
    const auto fnLog = [&](std::size_t i)
    {
        std::vector<std::string> vstrOut;
        for (const std::string& strLine : m_vpPeers[i]->m_kReceiver.m_vstrLog)
        {
            if (std::stoul(strLine.substr(1)) <= 40)
                vstrOut.push_back(strLine);
        }
        return vstrOut;
    };
    const std::vector<std::string> vstrFirst = fnLog(0);
    // Keeps the comparison from passing on logs that are empty or nearly so.
    EXPECT_GT(vstrFirst.size(), 20u);
    for (std::size_t i = 1; i < m_vpPeers.size(); ++i)
        EXPECT_EQ(fnLog(i), vstrFirst) << "peer " << i;
}

// Both ways of running turns, each with two and four peers. The case name ends the test's name, so
// it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Session, NetTurnUdp,
                         ::testing::Values(CUdpCase{"Classic2", false, 2}, CUdpCase{"Classic4", false, 4},
                                           CUdpCase{"HostPulsed2", true, 2}, CUdpCase{"HostPulsed4", true, 4}),
                         [](const ::testing::TestParamInfo<CUdpCase>& kInfo) { return kInfo.param.m_szName; });
} // namespace
