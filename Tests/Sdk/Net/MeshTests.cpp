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

    CRecordingNetManager& Add(bool bHost, const std::string& strName, const Sdk::CDataTree* pSettings)
    {
        auto pManager = std::make_unique<CRecordingNetManager>();
        int iPort = m_iHostPort;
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
    std::vector<std::unique_ptr<CRecordingNetManager>> m_vpManagers;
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
} // namespace
