#include "LossyRelay.h"
#include "SessionHarness.h"

#include "Platform/RakNet/MessageIdentifiers.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

using ::Test::CRecordingNetManager;

namespace
{
// A LAN session on 127.0.0.1: a host and joining peers that connect to it directly.
class MeshTest : public testing::Test
{
protected:
    void SetUp() override { m_iHostPort = ::Test::FreeUdpPort(); }

    // A client joins at iPort (a relay's front port) instead of the host's.
    CRecordingNetManager& Add(bool bHost, const std::string& strName, const Sdk::CDataTree* pSettings, int iPort = 0,
                              std::vector<uint8_t> vPlayerData = {})
    {
        auto pManager = std::make_unique<CRecordingNetManager>();
        if (iPort == 0)
            iPort = m_iHostPort;
        m_vvPlayerData.push_back(std::move(vPlayerData));
        if (!m_vvPlayerData.back().empty())
            pManager->SetPlayerData(m_vvPlayerData.back().data(), uint32_t(m_vvPlayerData.back().size()));
        int iFlags = 1;
        EXPECT_TRUE(pManager->Start(pSettings, nullptr, bHost, Sdk::CIPv4Address(127, 0, 0, 1), strName, nullptr,
                                    &iPort, &iFlags, 10));
        EXPECT_TRUE(pManager->Connect());
        m_vpManagers.push_back(std::move(pManager));
        CRecordingNetManager& manager = *m_vpManagers.back();
        if (!bHost)
        {
            EXPECT_TRUE(Pump([&] { return !manager.m_vConnectComplete.empty(); }));
        }
        return manager;
    }

    bool Pump(const std::function<bool()>& condition, int iTimeoutMs = 3000)
    {
        return ::Test::PumpUntil(
            [this]
            {
                for (auto& pRelay : m_vpRelays)
                {
                    pRelay->Update();
                }
                for (auto& pManager : m_vpManagers)
                {
                    pManager->Update(10);
                }
            },
            condition, iTimeoutMs);
    }

    static unsigned short ConnectionCount(CRecordingNetManager& manager)
    {
        unsigned short usCount = 0;
        manager.GetSession()->GetPeer()->GetConnectionList(nullptr, &usCount);
        return usCount;
    }

    static size_t CountReceived(const CRecordingNetManager& manager, const std::string& strPayload, uint32_t uiSender)
    {
        return size_t(std::count_if(manager.m_vReceived.begin(), manager.m_vReceived.end(),
                                    [&](const auto& received)
                                    { return received.strPayload == strPayload && received.uiSender == uiSender; }));
    }

    ::Test::CScopedEnv m_bindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    std::vector<std::unique_ptr<::Test::CLossyRelay>> m_vpRelays;
    std::vector<std::unique_ptr<CRecordingNetManager>> m_vpManagers;
    // The player data each manager was given (the kit keeps a pointer to it).
    std::vector<std::vector<uint8_t>> m_vvPlayerData;
    int m_iHostPort = 0;
};

TEST_F(MeshTest, OnTheLanEveryPeerConnectsToEveryOther)
{
    CRecordingNetManager& host = Add(true, "Host", nullptr);
    CRecordingNetManager& first = Add(false, "First", nullptr);
    CRecordingNetManager& second = Add(false, "Second", nullptr);
    CRecordingNetManager& third = Add(false, "Third", nullptr);
    ASSERT_TRUE(Pump(
        [&]
        {
            return ConnectionCount(host) == 3 && ConnectionCount(first) == 3 && ConnectionCount(second) == 3 &&
                   ConnectionCount(third) == 3;
        }));
    // The connections between joining peers announce nobody twice.
    EXPECT_EQ(first.SessionIndices(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(third.SessionIndices(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(host.SessionIndices(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(second.GetLocalPlayerIndex(), 3u);
}

TEST_F(MeshTest, FullyConnectedPeersSendToEachOtherDirectly)
{
    Sdk::CDataTree settings("Net");
    settings.GetOrCreateChild("FullyConnected")->SetBool(true);
    CRecordingNetManager& host = Add(true, "Host", &settings);
    CRecordingNetManager& first = Add(false, "First", &settings);
    CRecordingNetManager& second = Add(false, "Second", &settings);
    ASSERT_FALSE(second.GetSession()->UsesHostAsHub());
    ASSERT_TRUE(Pump([&] { return ConnectionCount(first) == 2 && ConnectionCount(second) == 2; }));

    ASSERT_TRUE(second.SendToAll("mesh", 4));
    ASSERT_TRUE(Pump([&] { return CountReceived(host, "mesh", 3) == 1 && CountReceived(first, "mesh", 3) == 1; }));
    ASSERT_TRUE(first.SendBuffer("one", 3, 3, 0));
    ASSERT_TRUE(Pump([&] { return CountReceived(second, "one", 2) == 1; }));
    EXPECT_EQ(CountReceived(host, "one", 2), 0u);
}

// A mesh list counts only from a system this peer connected to itself.
TEST_F(MeshTest, AGroupListFromAnyoneElseIsIgnored)
{
    CRecordingNetManager& host = Add(true, "Host", nullptr);
    ::Test::CRawPeer liar;
    ::Test::CRawPeer victim;
    ASSERT_TRUE(liar->Connect("127.0.0.1", uint16_t(m_iHostPort), nullptr, 0));
    ASSERT_TRUE(Pump(
        [&]
        {
            liar.Update();
            return liar.Received(RakNet::ID_CONNECTION_REQUEST_ACCEPTED);
        }));
    RakNet::BitStream group;
    group.Write(static_cast<unsigned char>(RakNet::ID_MESH_GROUP));
    group.Write(uint16_t(1));
    group.Write(victim.Address().binaryAddress);
    group.Write(victim.Address().port);
    liar.SendTo(group, RakNet::SystemAddress("127.0.0.1", uint16_t(m_iHostPort)));
    // A count beyond the bytes sent.
    RakNet::BitStream cut;
    cut.Write(static_cast<unsigned char>(RakNet::ID_MESH_GROUP));
    cut.Write(uint16_t(9));
    liar.SendTo(cut, RakNet::SystemAddress("127.0.0.1", uint16_t(m_iHostPort)));
    Pump(
        [&]
        {
            liar.Update();
            victim.Update();
            return false;
        },
        300);
    EXPECT_FALSE(victim.Received(RakNet::ID_NEW_INCOMING_CONNECTION));
    EXPECT_EQ(ConnectionCount(host), 1);
}

// What a peer learns, in the order it learns it: players announced by the
// session ("+<index>") and data ("<sender>:<payload>").
class COrderedManager : public CRecordingNetManager
{
public:
    bool ReceiveBuffer(const void* pData, uint32_t uiSize, uint32_t uiSender) override
    {
        m_vstrLearnt.push_back(std::to_string(uiSender) + ":" + std::string(static_cast<const char*>(pData), uiSize));
        return CRecordingNetManager::ReceiveBuffer(pData, uiSize, uiSender);
    }
    void OnCreatePlayer(uint32_t uiIndex, const std::string& strName, const void* pData, uint32_t uiSize) override
    {
        m_vstrLearnt.push_back("+" + std::to_string(uiIndex));
        CRecordingNetManager::OnCreatePlayer(uiIndex, strName, pData, uiSize);
    }
    bool Knows(const std::string& strWhat) const
    {
        return std::find(m_vstrLearnt.begin(), m_vstrLearnt.end(), strWhat) != m_vstrLearnt.end();
    }
    std::vector<std::string> m_vstrLearnt;
};

// The host tells the other peers of a new player, then sends them data about
// it (the lobby's player record does). The news travelling to a peer behind
// a lossy link is lost once and resent; the data, sent after it in a
// datagram of its own, must still reach that peer after it, never about a
// player the peer does not know yet.
TEST_F(MeshTest, DataTheHostSendsAfterAnnouncingAPlayerArrivesAfterTheAnnouncementDespiteALoss)
{
    ::Test::CLossyRelay::CSettings kClean;
    kClean.dDropRate = 0;
    kClean.dDuplicateRate = 0;
    kClean.iMaxDelayMs = 0;
    m_vpRelays.push_back(std::make_unique<::Test::CLossyRelay>(uint16_t(m_iHostPort), kClean));
    ::Test::CLossyRelay& relay = *m_vpRelays.back();
    const auto Start = [&](bool bHost, const std::string& strName, int iPort) -> COrderedManager&
    {
        auto pManager = std::make_unique<COrderedManager>();
        int iFlags = 1;
        EXPECT_TRUE(pManager->Start(nullptr, nullptr, bHost, Sdk::CIPv4Address(127, 0, 0, 1), strName, nullptr, &iPort,
                                    &iFlags, 10));
        EXPECT_TRUE(pManager->Connect());
        m_vpManagers.push_back(std::move(pManager));
        return static_cast<COrderedManager&>(*m_vpManagers.back());
    };
    COrderedManager& host = Start(true, "Host", m_iHostPort);
    COrderedManager& first = Start(false, "First", relay.GetFrontPort());
    ASSERT_TRUE(Pump([&] { return first.SessionIndices().size() == 2; }));

    // The news of the third player is the only large datagram towards the
    // first one: the third's player data makes it so.
    relay.DropNextTowardsPeer(300);
    const std::vector<uint8_t> vData(400, 0x5A);
    auto pThird = std::make_unique<COrderedManager>();
    pThird->SetPlayerData(vData.data(), uint32_t(vData.size()));
    int iPort = m_iHostPort;
    int iFlags = 1;
    ASSERT_TRUE(
        pThird->Start(nullptr, nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "Third", nullptr, &iPort, &iFlags, 10));
    ASSERT_TRUE(pThird->Connect());
    m_vpManagers.push_back(std::move(pThird));
    bool bSent = false;
    ASSERT_TRUE(Pump(
        [&]
        {
            if (!bSent && host.Knows("+3"))
            {
                // The news leaves now; the data at the next update.
                host.Update(0);
                bSent = host.SendToAll("record of 3", 11);
            }
            return first.Knows("1:record of 3") && first.Knows("+3");
        }));
    EXPECT_EQ(relay.GetDropped(), 1);
    const auto Position = [&](const std::string& strWhat)
    { return std::find(first.m_vstrLearnt.begin(), first.m_vstrLearnt.end(), strWhat) - first.m_vstrLearnt.begin(); };
    EXPECT_LT(Position("+3"), Position("1:record of 3")) << "the record of player 3 came before the news of player 3";
}

// The host passes a client's broadcast on to every other client, however
// few are left: a session of three, whether it had three players from the
// start or four before one left.
TEST_F(MeshTest, AClientsBroadcastReachesEveryOtherClientAlsoOnceAPlayerLeft)
{
    CRecordingNetManager& host = Add(true, "Host", nullptr);
    CRecordingNetManager& first = Add(false, "First", nullptr);
    CRecordingNetManager& second = Add(false, "Second", nullptr);
    ASSERT_TRUE(Pump([&] { return first.SessionIndices().size() == 3 && second.SessionIndices().size() == 3; }));
    ASSERT_TRUE(first.SendToAll("of three", 8));
    EXPECT_TRUE(
        Pump([&] { return CountReceived(second, "of three", 2) == 1 && CountReceived(host, "of three", 2) == 1; }))
        << "a client's broadcast did not reach the other client of a session of three";

    CRecordingNetManager& third = Add(false, "Third", nullptr);
    ASSERT_TRUE(Pump([&] { return second.SessionIndices().size() == 4; }));
    third.Release();
    ASSERT_TRUE(Pump([&] { return host.SessionIndices().size() == 3 && second.SessionIndices().size() == 3; }));
    ASSERT_TRUE(second.SendToAll("after", 5));
    EXPECT_TRUE(Pump([&] { return CountReceived(first, "after", 3) == 1 && CountReceived(host, "after", 3) == 1; }))
        << "a client's broadcast did not reach the other client once a player left";
}
} // namespace
