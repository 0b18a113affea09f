// Players join a host on 127.0.0.1 one after the other; the host's waiting
// room gives each a team the moment the kit reports it, and sends the whole
// lobby list at once. Every peer, the joiner and those already there, keeps
// every record: the kit tells them of the new player before the records
// about it arrive.
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The host as the game's waiting room runs it: each player the kit reports
// gets its lobby record, sent to every peer.
class CWaitingRoomHost : public NetTest::CTestNet
{
public:
    void OnCreatePlayer(std::uint32_t uiIndex, const std::string& strName, const void* pData,
                        std::uint32_t uiSize) override
    {
        NetTest::CTestNet::OnCreatePlayer(uiIndex, strName, pData, uiSize);
        InitNewPlayer(uiIndex, strName, 100 + uiIndex, "Thief", strName + "'s hero", "", {}, 0, "");
    }
};

class LobbyArrival : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_facilitator.Start());
        ASSERT_TRUE(m_host.Init(nullptr, true, Sdk::CIPv4Address(127, 0, 0, 1), "Host", ::Test::FreeUdpPort(), 10));
        Prepare(m_host);
        m_host.SetHostName("Session");
        ASSERT_TRUE(m_host.Connect());
        ASSERT_TRUE(Pump([&] { return m_facilitator.GetSessions().count("Session") == 1; }));
    }
    void Prepare(Thalk::CNetManager& kNet)
    {
        kNet.SetFacilitatorAddress("127.0.0.1");
        kNet.SetFacilitatorPort(m_facilitator.GetPort());
    }
    bool Join(const std::string& strName)
    {
        m_vpClients.push_back(std::make_unique<NetTest::CTestNet>());
        NetTest::CTestNet& kClient = *m_vpClients.back();
        if (!kClient.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), strName, 0, 10))
            return false;
        Prepare(kClient);
        kClient.SetPortAllocation(0);
        kClient.SetJoinUrl("Session");
        return kClient.Connect();
    }
    void Update()
    {
        m_facilitator.Update();
        m_host.Update(10);
        for (auto& pClient : m_vpClients)
            pClient->Update(10);
    }
    bool Pump(const std::function<bool()>& fnCondition)
    {
        return ::Test::PumpUntil([this] { Update(); }, fnCondition, 5000);
    }

    ::Test::CScopedEnv m_bindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    ::Test::CLoopbackFacilitator m_facilitator;
    CWaitingRoomHost m_host;
    std::vector<std::unique_ptr<NetTest::CTestNet>> m_vpClients;
};

TEST_F(LobbyArrival, EveryPeerKeepsTheRecordsTheHostSendsAsEachPlayerJoins)
{
    ASSERT_EQ(m_host.GetPlayers().size(), 1u) << "the host's own record";
    for (const char* szName : {"Ana", "Bo"})
    {
        ASSERT_TRUE(Join(szName));
        const std::size_t uiPlayers = 1 + m_vpClients.size();
        ASSERT_TRUE(Pump(
            [&]
            {
                for (auto& pClient : m_vpClients)
                    if (pClient->GetPlayers().size() != uiPlayers)
                        return false;
                return m_host.GetPlayers().size() == uiPlayers;
            }))
            << testing::PrintToString(m_vpClients.back()->Lines());
    }
    // The same list everywhere: ids 1 to 3, teams alternating from team 1.
    for (const NetTest::CTestNet* pNet :
         std::vector<const NetTest::CTestNet*>{&m_host, m_vpClients[0].get(), m_vpClients[1].get()})
    {
        ASSERT_EQ(pNet->GetPlayers().size(), 3u);
        std::uint32_t uiId = 1;
        for (const auto& [uiKey, kInfo] : pNet->GetPlayers())
        {
            EXPECT_EQ(uiKey, uiId);
            EXPECT_EQ(kInfo.m_uiTeam, uiId % 2 == 1 ? 1u : 2u) << uiId;
            ++uiId;
        }
        EXPECT_EQ(pNet->CountLines("refused"), 0u) << testing::PrintToString(pNet->Lines());
    }
}
} // namespace
