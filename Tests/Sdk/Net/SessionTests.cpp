/*
 * Runs net managers, a facilitator and bare RakNet peers in one process over loopback to check how
 * a session is joined, used and left. The fixture holds the managers and drives everything by
 * polling: a call such as Connect or SendToAll begins work, and the tests then pump updates until
 * the outcome shows on the managers or the facilitator. Most tests start the host first, because
 * clients find it at the facilitator under the name Session. The connection tests at the end set
 * the frame time to zero and push the client's clock forward by hand, so that each timeout is
 * reached at a chosen step.
 */
#include "SessionHarness.h"

#include "Platform/RakNet/ConnectionGraph.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/Router.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Net/RakNet2/NatPlugins.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Net/RakNet2/NetPackets.h"
#include "Sdk/Net/RakNet2/PluginPlayersManagement.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Sdk::Win32::RakNet2;
using ::Test::CRecordingNetManager;

namespace
{
// Member order matters: the bind address variable is set before the facilitator is built, and the
// managers are destroyed before the facilitator they talk to. Managers are made in the test
// bodies, so they also start with the variable in place.
class SessionTest : public testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so tests can rely on the
    // facilitator's port. The host port is picked once per test because some tests dial the host
    // directly.
    void SetUp() override
    {
        ASSERT_TRUE(m_facilitator.Start());
        m_iHostPort = ::Test::FreeUdpPort();
    }

    // One turn for every party, on the calling thread. A manager or raw peer outside the two lists
    // gets no turn here, so a test has to add it before waiting for anything it should do.
    void Update()
    {
        m_facilitator.Update();
        for (auto& pManager : m_vpManagers)
        {
            // This is the time the manager is told has passed, not the time that did pass. With 0
            // the network still runs, but timeouts counted from this value stand still.
            pManager->Update(m_uiFrameMs);
        }
        for (::Test::CRawPeer* pRaw : m_vpRaws)
        {
            pRaw->Update();
        }
    }

    // Gives false when the time limit runs out first, so callers wrap it in ASSERT_TRUE or
    // EXPECT_TRUE.
    bool Pump(const std::function<bool()>& condition, int iTimeoutMs = 3000)
    {
        return ::Test::PumpUntil([this] { Update(); }, condition, iTimeoutMs);
    }

    // The condition never holds, so updates run for the whole of iMs. Used before checking that
    // something did not happen, to give a stray or repeated message time to arrive.
    void Settle(int iMs)
    {
        Pump([] { return false; }, iMs);
    }

    // The returned reference stays valid when more managers are added: the vector may move its
    // unique_ptrs, but the managers they own stay where they are.
    CRecordingNetManager& StartHost()
    {
        auto pHost = std::make_unique<CRecordingNetManager>();
        pHost->SetLAN(false);
        pHost->SetFacilitatorAddress("127.0.0.1");
        pHost->SetFacilitatorPort(m_facilitator.GetPort());
        pHost->SetHostName("Session");
        int iPort = m_iHostPort;
        int iFlags = 1;
        EXPECT_TRUE(pHost->Start(m_pSettings, nullptr, true, Sdk::CIPv4Address(127, 0, 0, 1), "Host", nullptr, &iPort,
                                 &iFlags, 10));
        EXPECT_TRUE(pHost->Connect());
        // The host must be in the list before the wait below, since Update reaches only listed
        // managers and the registration would otherwise get no turns. The local pointer is empty
        // after the move, hence the reference taken from the list.
        m_vpManagers.push_back(std::move(pHost));
        CRecordingNetManager& host = *m_vpManagers.back();
        // Waiting for the registration here means a client started next finds the session at once
        // instead of waiting at the facilitator.
        EXPECT_TRUE(Pump([&] { return m_facilitator.GetSessions().count("Session") == 1; }));
        return host;
    }

    // A client asking the facilitator for a session; it joins on later updates.
    CRecordingNetManager& StartClient(const std::string& strName, const std::string& strSession, int iSecondPort = 0)
    {
        auto pClient = std::make_unique<CRecordingNetManager>();
        pClient->SetLAN(false);
        // A given second port switches the port allocation to 1 and is passed to Start below.
        // Without one both stay 0.
        pClient->SetPortAllocation(iSecondPort > 0 ? 1 : 0);
        pClient->SetFacilitatorAddress("127.0.0.1");
        pClient->SetFacilitatorPort(m_facilitator.GetPort());
        pClient->SetJoinUrl(strSession);
        int iPort = iSecondPort;
        int iFlags = 1;
        EXPECT_TRUE(pClient->Start(m_pSettings, nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), strName, nullptr,
                                   &iPort, &iFlags, 10));
        EXPECT_TRUE(pClient->Connect());
        m_vpManagers.push_back(std::move(pClient));
        return *m_vpManagers.back();
    }

    // Needs the session registered, so StartHost comes first. Returning only after the join is
    // complete makes indices predictable: after the host as 1, successive calls yield 2, 3 and 4.
    CRecordingNetManager& JoinClient(const std::string& strName)
    {
        CRecordingNetManager& client = StartClient(strName, "Session");
        EXPECT_TRUE(Pump([&] { return !client.m_vConnectComplete.empty(); }));
        // Comparing the whole vector checks that completion was reported exactly once, and as a
        // success.
        EXPECT_EQ(client.m_vConnectComplete, std::vector<bool>{true});
        return client;
    }

    // A bare peer registers a session at the facilitator under a private address of the test's choice.
    void RegisterSession(::Test::CRawPeer& host, const std::string& strName, uint16_t usPrivatePort)
    {
        // The raw peer must already be in m_vpRaws, or the waits below would never give it a turn.
        const RakNet::SystemAddress facilitator("127.0.0.1", m_facilitator.GetPort());
        // A peer that registers again keeps its connection, as in the test that registers Dead
        // twice with different ports.
        if (!host->IsConnected(facilitator))
        {
            ASSERT_TRUE(host->Connect("127.0.0.1", m_facilitator.GetPort(), nullptr, 0));
            ASSERT_TRUE(Pump([&] { return host->IsConnected(facilitator); }));
        }
        RakNet::BitStream hosting;
        hosting.Write(static_cast<unsigned char>(EPacketType::NAT_HOST_STARTHOSTING));
        WriteString(hosting, strName);
        WriteAddress(hosting, RakNet::SystemAddress("127.0.0.1", usPrivatePort));
        host.SendTo(hosting, facilitator);
        // The name alone is not enough to wait for: when it is registered a second time the old
        // entry already matches, and only the new port shows that the facilitator has taken the
        // update.
        ASSERT_TRUE(Pump(
            [&]
            {
                return m_facilitator.GetSessions().count(strName) == 1 &&
                       m_facilitator.GetSessions().at(strName).privateAddress.port == usPrivatePort;
            }));
    }

    // Payload and sender must both match. A message the host sent on under its own index would
    // count for sender 1 and not for the player who wrote it, which lets tests tell the two apart.
    static size_t CountReceived(const CRecordingNetManager& manager, const std::string& strPayload, uint32_t uiSender)
    {
        return size_t(std::count_if(manager.m_vReceived.begin(), manager.m_vReceived.end(),
                                    [&](const auto& received)
                                    { return received.strPayload == strPayload && received.uiSender == uiSender; }));
    }

    // The facilitator counts as a connection too: a host with three clients has 4, while a client
    // that has dropped the facilitator has 1, the host.
    static unsigned short ConnectionCount(CRecordingNetManager& manager)
    {
        unsigned short usCount = 0;
        // Passing no list asks RakNet for the number of connections only.
        manager.GetSession()->GetPeer()->GetConnectionList(nullptr, &usCount);
        return usCount;
    }

    ::Test::CScopedEnv m_bindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    ::Test::CLoopbackFacilitator m_facilitator;
    // In order of starting, which some tests use to reach a manager by position or through front
    // and back.
    std::vector<std::unique_ptr<CRecordingNetManager>> m_vpManagers;
    // Not owned. These point at peers local to a test body, so each test clears the list before
    // its peers go out of scope.
    std::vector<::Test::CRawPeer*> m_vpRaws;
    int m_iHostPort = 0;
    // Milliseconds reported to each manager per update. Tests of timeouts set it to 0 and call
    // Update on the client themselves.
    unsigned int m_uiFrameMs = 10;
    // The session modes every manager of the test starts with (none: hub mode).
    void UseMode(const char* szMode)
    {
        // Call this before StartHost or StartClient, because the settings pointer is handed over
        // in Start.
        m_settings.GetOrCreateChild(szMode)->SetBool(true);
        m_pSettings = &m_settings;
    }
    Sdk::CDataTree m_settings{"Net"};
    // Stays null until UseMode is called, and null is what the managers then get.
    const Sdk::CDataTree* m_pSettings = nullptr;
};

TEST_F(SessionTest, PeersJoinThroughTheFacilitatorAndGetIndicesInOrderOfAnnouncement)
{
    CRecordingNetManager& host = StartHost();
    EXPECT_EQ(host.GetLocalPlayerIndex(), 1u);
    CRecordingNetManager& second = JoinClient("Second");
    CRecordingNetManager& third = JoinClient("Third");
    CRecordingNetManager& fourth = JoinClient("Fourth");
    EXPECT_EQ(second.GetLocalPlayerIndex(), 2u);
    EXPECT_EQ(third.GetLocalPlayerIndex(), 3u);
    EXPECT_EQ(fourth.GetLocalPlayerIndex(), 4u);

    const std::vector<uint32_t> vAll{1, 2, 3, 4};
    // A join completes for the newcomer before the earlier clients need have heard of it, so all
    // four lists are awaited before names are read.
    ASSERT_TRUE(Pump(
        [&]
        {
            return host.SessionIndices() == vAll && second.SessionIndices() == vAll && third.SessionIndices() == vAll &&
                   fourth.SessionIndices() == vAll;
        }));
    EXPECT_EQ(second.GetPlayerName(4), "Fourth");
    EXPECT_EQ(fourth.GetPlayerName(1), "Host");
    EXPECT_EQ(fourth.GetHostPlayerId(), 1u);

    // The clients dropped the facilitator once they reached the host.
    ASSERT_TRUE(Pump(
        [&] { return ConnectionCount(host) == 4 && ConnectionCount(second) == 1 && ConnectionCount(fourth) == 1; }));
    ASSERT_TRUE(Pump([&] { return second.GetPing(1) >= 0 && host.GetPing(3) >= 0; }));
    EXPECT_LT(second.GetPing(1), 1000);
    EXPECT_GE(host.GetAveragePing(3), 0);
    // No player has index 9; -1 keeps an unknown player apart from a real ping of 0.
    EXPECT_EQ(second.GetPing(9), -1);
    EXPECT_NE(host.GetPeerStatistics(2).find("Messages sent"), std::string::npos);
}

// Each peer's address as the others know it: its own entry in its session table.
RakNet::SystemAddress OwnAddress(CRecordingNetManager& manager)
{
    return manager.GetSession()->GetPeerSystemAddressByIndex(uint16_t(manager.GetLocalPlayerIndex()));
}

TEST_F(SessionTest, FullyConnectedPeersReachEachOtherThroughTheFacilitatorAndSendDirectly)
{
    UseMode("FullyConnected");
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    CRecordingNetManager& third = JoinClient("Third");
    CRecordingNetManager& fourth = JoinClient("Fourth");
    // The rest of the test means something only without the hub, where a message could reach the
    // others by way of the host.
    ASSERT_FALSE(fourth.GetSession()->UsesHostAsHub());
    std::vector<CRecordingNetManager*> vpClients{&second, &third, &fourth};
    // Every client reaches every other one; the punch-through for each goes through the facilitator at once.
    ASSERT_TRUE(Pump(
        [&]
        {
            for (CRecordingNetManager* pFrom : vpClients)
            {
                for (CRecordingNetManager* pTo : vpClients)
                {
                    // Checks each ordered pair of different clients, 3 times 2 or 6 in all, so a
                    // link must be seen from both of its ends. Links to the host are already
                    // proved by JoinClient.
                    if (pFrom != pTo && !pFrom->GetSession()->GetPeer()->IsConnected(OwnAddress(*pTo)))
                    {
                        return false;
                    }
                }
            }
            return fourth.SessionIndices().size() == 4 && second.SessionIndices().size() == 4;
        }));
    EXPECT_EQ(fourth.GetLocalPlayerIndex(), 4u);

    ASSERT_TRUE(third.SendToAll("mesh", 4));
    ASSERT_TRUE(Pump(
        [&]
        {
            return CountReceived(host, "mesh", 3) == 1 && CountReceived(second, "mesh", 3) == 1 &&
                   CountReceived(fourth, "mesh", 3) == 1;
        }));
    Settle(100);
    // Nothing came twice, nothing went through the host.
    EXPECT_EQ(CountReceived(second, "mesh", 3), 1u);
    EXPECT_EQ(CountReceived(second, "mesh", 1), 0u);
}

TEST_F(SessionTest, WithTheRouterPeersThatAreNotConnectedReachEachOtherThroughTheHost)
{
    UseMode("UseRouterPlugin");
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    CRecordingNetManager& third = JoinClient("Third");
    ASSERT_FALSE(third.GetSession()->UsesHostAsHub());
    ASSERT_TRUE(Pump([&] { return second.SessionIndices().size() == 3 && third.SessionIndices().size() == 3; }));
    // Second and third must have no direct link, otherwise the delivery below would say nothing
    // about routing.
    ASSERT_FALSE(second.GetSession()->GetPeer()->IsConnected(OwnAddress(third)));

    // The second argument is the payload length without the closing zero: 6 for routed, 4 for
    // back.
    ASSERT_TRUE(second.SendToAll("routed", 6));
    ASSERT_TRUE(third.SendToAll("back", 4));
    ASSERT_TRUE(host.SendToAll("direct", 6));
    ASSERT_TRUE(Pump(
        [&]
        {
            return CountReceived(host, "routed", 2) == 1 && CountReceived(third, "routed", 2) == 1 &&
                   CountReceived(second, "back", 3) == 1 && CountReceived(host, "back", 3) == 1 &&
                   CountReceived(second, "direct", 1) == 1 && CountReceived(third, "direct", 1) == 1;
        }));
    // Time for a second copy to arrive, since the wait above ends as soon as the counts reach 1.
    Settle(100);
    EXPECT_EQ(CountReceived(third, "routed", 2), 1u);
    EXPECT_EQ(CountReceived(host, "routed", 2), 1u);
    // The host passed the payload on, it did not receive it as its own to forward.
    EXPECT_EQ(CountReceived(third, "routed", 1), 0u);

    // A peer that leaves is gone from the graph: nothing is routed to it any more.
    const RakNet::SystemAddress thirdAddress = OwnAddress(third);
    // Held by reference, so later calls of hostReaches see the graph as it is then. It is second's
    // own view, the one its router sends by.
    const RakNet::ConnectionGraph::Graph& graph = *second.GetSession()->GetConnectionGraph()->GetGraph();
    const RakNet::SystemAddress hostAddress = OwnAddress(host);
    // The count on the host guards the lookup, because at throws for a missing key. The neighbour
    // must be listed exactly once.
    auto hostReaches = [&](const RakNet::SystemAddress& address)
    {
        return graph.count(hostAddress) == 1 &&
               std::count(graph.at(hostAddress).begin(), graph.at(hostAddress).end(), address) == 1;
    };
    EXPECT_TRUE(hostReaches(thirdAddress));
    EXPECT_TRUE(hostReaches(OwnAddress(second)));
    // The address was copied above because OwnAddress reads it from the session that is shut down
    // here.
    third.GetSession()->Shutdown();
    ASSERT_TRUE(Pump([&] { return host.SessionIndices().size() == 2 && !hostReaches(thirdAddress); }));
    // The length is in bits, so 8 stands for the single byte x. With third gone from the graph
    // there is no path to its address, and Send reports that by returning false.
    EXPECT_FALSE(
        second.GetSession()->GetRouter()->Send("x", 8, RakNet::HIGH_PRIORITY, RakNet::RELIABLE, 0, thirdAddress));
}

// A stranger that connects to a peer and claims to pass on another peer's data is not believed.
TEST_F(SessionTest, WithTheRouterDataPassedOnByAnyoneButTheHostIsRefused)
{
    UseMode("UseRouterPlugin");
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    CRecordingNetManager& third = JoinClient("Third");
    ASSERT_TRUE(Pump([&] { return third.SessionIndices().size() == 3; }));
    ::Test::CRawPeer stranger;
    // Listed so that Pump gives the stranger its turns; otherwise its connection and its messages
    // would not progress.
    m_vpRaws = {&stranger};
    const RakNet::SystemAddress thirdAddress = OwnAddress(third);
    ASSERT_TRUE(stranger->Connect("127.0.0.1", thirdAddress.port, nullptr, 0));
    ASSERT_TRUE(Pump([&] { return stranger->IsConnected(thirdAddress); }));
    RakNet::BitStream claim;
    claim.Write(static_cast<unsigned char>(RakNet::ID_CONNECTION_GRAPH_UPDATE));
    claim.Write(uint16_t(1));
    claim.Write(OwnAddress(second).binaryAddress);
    claim.Write(OwnAddress(second).port);
    stranger.SendTo(claim, thirdAddress);
    // A data packet laid out by hand: the type byte, the length 6 in two bytes with the low one
    // first, then six characters, 9 bytes together.
    const char acData[] = {char(EPacketType::DATA), 6, 0, 'f', 'o', 'r', 'g', 'e', 'd'};
    RakNet::BitStream routed;
    // The routed header is written field by field: third's address, second's address, a byte of 1,
    // priority, reliability, channel 0, the length in bits and then the data. Here the length is 9
    // times 8, or 72.
    routed.Write(static_cast<unsigned char>(RakNet::ID_ROUTED_MESSAGE));
    routed.Write(thirdAddress.binaryAddress);
    routed.Write(thirdAddress.port);
    routed.Write(OwnAddress(second).binaryAddress);
    routed.Write(OwnAddress(second).port);
    routed.Write(static_cast<unsigned char>(1));
    routed.Write(static_cast<unsigned char>(RakNet::HIGH_PRIORITY));
    routed.Write(static_cast<unsigned char>(RakNet::RELIABLE_ORDERED));
    routed.Write(static_cast<unsigned char>(0));
    routed.Write(uint32_t(sizeof(acData) * 8));
    routed.Write(acData, unsigned(sizeof(acData)));
    stranger.SendTo(routed, thirdAddress);
    // A real message sent after the forged one. Its arrival shows that routing from second to
    // third still works and that third has been handling traffic meanwhile.
    ASSERT_TRUE(second.SendToAll("honest", 6));
    ASSERT_TRUE(Pump([&] { return CountReceived(third, "honest", 2) == 1; }));
    Settle(100);
    EXPECT_EQ(CountReceived(third, "forged", 2), 0u);
    // The host is checked as well, in case the data was sent on instead of being dropped.
    EXPECT_EQ(CountReceived(host, "forged", 2), 0u);
    m_vpRaws.clear();
}

TEST_F(SessionTest, DataReachesEveryPlayerOnceOrOnlyTheOneAddressed)
{
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    CRecordingNetManager& third = JoinClient("Third");
    CRecordingNetManager& fourth = JoinClient("Fourth");
    std::vector<CRecordingNetManager*> vpAll{&host, &second, &third, &fourth};
    ASSERT_TRUE(Pump([&] { return fourth.SessionIndices().size() == 4 && second.SessionIndices().size() == 4; }));
    for (CRecordingNetManager* pManager : vpAll)
    {
        // Starts the counts from zero for every player, so only the messages below are measured.
        pManager->m_vReceived.clear();
    }

    EXPECT_TRUE(third.SendToAll("from three", 10));
    EXPECT_TRUE(host.SendToAll("from host", 9));
    // The third argument is the index of the one player addressed. No mode is set, so second is
    // linked to the host alone and the message travels through it, yet fourth must still see
    // sender 2.
    EXPECT_TRUE(second.SendBuffer("two to four", 11, 4, 0));
    EXPECT_TRUE(host.SendBuffer("host to three", 13, 3, 0));
    EXPECT_TRUE(fourth.SendBuffer("four to host", 12, 1, 0));
    ASSERT_TRUE(Pump(
        [&]
        {
            // SendToAll includes the sender, so third must hold its own message and the host its
            // own as well.
            return std::all_of(vpAll.begin(), vpAll.end(),
                               [](CRecordingNetManager* p) {
                                   return CountReceived(*p, "from three", 3) == 1 &&
                                          CountReceived(*p, "from host", 1) == 1;
                               }) &&
                   CountReceived(fourth, "two to four", 2) == 1 && CountReceived(third, "host to three", 1) == 1 &&
                   CountReceived(host, "four to host", 4) == 1;
        }));
    Settle(100);
    for (CRecordingNetManager* pManager : vpAll)
    {
        EXPECT_EQ(CountReceived(*pManager, "from three", 3), 1u);
    }
    // The sum is 0 only if neither bystander got the message, the host included, although it
    // passed it on.
    EXPECT_EQ(CountReceived(host, "two to four", 2) + CountReceived(third, "two to four", 2), 0u);
    EXPECT_EQ(CountReceived(second, "host to three", 1) + CountReceived(fourth, "host to three", 1), 0u);
}

TEST_F(SessionTest, APeerThatLeavesIsReportedToTheOthers)
{
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    CRecordingNetManager& third = JoinClient("Third");
    // Second must know of third before third leaves. Otherwise its list could still be 1 and 2
    // from before, and the wait below would pass without any departure being seen.
    ASSERT_TRUE(Pump([&] { return second.SessionIndices().size() == 3; }));
    third.Release();
    ASSERT_TRUE(Pump(
        [&]
        {
            return host.SessionIndices() == std::vector<uint32_t>{1, 2} &&
                   second.SessionIndices() == std::vector<uint32_t>{1, 2};
        }));
    EXPECT_TRUE(host.m_vErrors.empty());

    // The last one leaving after the host stopped waiting ends the session.
    host.StopWaiting();
    second.Release();
    ASSERT_TRUE(Pump([&] { return !host.m_vErrors.empty(); }));
    // The whole vector is compared, so the error must be reported once and nothing else with it.
    EXPECT_EQ(host.m_vErrors, std::vector<std::string>{"3 NO_MORE_PLAYERS"});
}

TEST_F(SessionTest, IndicesAreNeverGivenTwice)
{
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    // The returned reference is not kept; this client is reached later as m_vpManagers[2], after
    // the host at 0 and Second at 1.
    JoinClient("Third");
    second.Release();
    ASSERT_TRUE(Pump([&] { return host.SessionIndices() == std::vector<uint32_t>{1, 3}; }));
    CRecordingNetManager& fourth = JoinClient("Fourth");
    // Index 2 is free by now, yet the newcomer gets 4: numbering goes on from the highest index
    // given out.
    EXPECT_EQ(fourth.GetLocalPlayerIndex(), 4u);
    // The host is still waiting for players: losing all of them is no error yet.
    m_vpManagers[2]->Release();
    fourth.Release();
    ASSERT_TRUE(Pump([&] { return host.SessionIndices() == std::vector<uint32_t>{1}; }));
    Settle(100);
    EXPECT_TRUE(host.m_vErrors.empty());
}

TEST_F(SessionTest, SendingToAllDeliversLocallyFirstAndSendsOneDataPacketToTheHost)
{
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    RakNet::RakPeerInterface* pHostPeer = host.GetSession()->GetPeer();
    const RakNet::SystemAddress secondAddress = host.GetSession()->GetPeerSystemAddressByIndex(2);
    // Lets the traffic of the join die down before the counters are read, so the differences below
    // belong to the one message sent.
    Settle(50);
    const uint64_t uiBytesBefore = pHostPeer->GetStatistics(secondAddress)->bytesReceived;
    const uint32_t uiMessagesBefore = pHostPeer->GetStatistics(secondAddress)->messagesReceived;
    host.m_vReceived.clear();

    ASSERT_TRUE(second.SendToAll("0123456789", 10));
    // Delivered to itself at once, before any update sends anything.
    ASSERT_EQ(second.m_vReceived.size(), 1u);
    EXPECT_EQ(second.m_vReceived[0].strPayload, "0123456789");
    EXPECT_EQ(second.m_vReceived[0].uiSender, 2u);
    ASSERT_TRUE(Pump([&] { return !host.m_vReceived.empty(); }));
    // Gives further packets time to be counted, so the exact differences also rule out a second
    // message.
    Settle(50);
    EXPECT_EQ(host.m_vReceived.size(), 1u);
    EXPECT_EQ(pHostPeer->GetStatistics(secondAddress)->messagesReceived - uiMessagesBefore, 1u);
    // One type byte, two length bytes and ten characters of payload, 13 bytes in all.
    EXPECT_EQ(pHostPeer->GetStatistics(secondAddress)->bytesReceived - uiBytesBefore, 1u + 2u + 10u);
}

TEST_F(SessionTest, TheHostLeavingIsReportedAsTheHostsLoss)
{
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    host.Release();
    ASSERT_TRUE(Pump([&] { return !second.m_vHostLost.empty(); }));
    EXPECT_EQ(second.m_vHostLost, std::vector<uint32_t>{1});
    // The client keeps its own index 2 after the loss and does not move up to the free index 1.
    EXPECT_EQ(second.SessionIndices(), std::vector<uint32_t>{2});
}

// A peer of the session announces that it hosts it now: while the host is
// there the claim changes nothing; once the host is gone the receiver knows
// the announcer as player 1, by name and by the index its messages arrive with.
TEST_F(SessionTest, APeerOfTheSessionAnnouncingItselfAsHostOnceTheHostIsGoneBecomesPlayerOne)
{
    CRecordingNetManager& host = StartHost();
    CRecordingNetManager& second = JoinClient("Second");
    CRecordingNetManager& third = JoinClient("Third");
    ASSERT_TRUE(Pump([&] { return second.SessionIndices() == std::vector<uint32_t>{1, 2, 3}; }));
    const RakNet::SystemAddress secondAddress = second.GetSession()->GetPeer()->GetInternalID();
    RakNet::BitStream announcement;
    WriteNewHost(announcement, {});

    // The host has nothing to announce: its own announcement changes nothing.
    host.GetSession()->Send(announcement, secondAddress);
    Settle(200);
    EXPECT_EQ(second.SessionIndices(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(second.m_vDestroyed.empty());
    EXPECT_TRUE(second.m_vHostChanges.empty());

    // In hub mode third has no link to second, so it has to connect before it can send the
    // announcement itself.
    RakNet::RakPeerInterface* pThirdPeer = third.GetSession()->GetPeer();
    ASSERT_TRUE(pThirdPeer->Connect("127.0.0.1", secondAddress.port, nullptr, 0));
    ASSERT_TRUE(Pump([&] { return pThirdPeer->IsConnected(secondAddress); }));
    third.GetSession()->Send(announcement, secondAddress);
    Settle(200);
    EXPECT_EQ(second.SessionIndices(), (std::vector<uint32_t>{1, 2, 3})) << "the host is still there";
    EXPECT_TRUE(second.m_vHostChanges.empty());

    host.Release();
    // The loss must have reached second first; until then the same announcement is ignored, as the
    // step above shows.
    ASSERT_TRUE(Pump([&] { return !second.m_vHostLost.empty(); }));
    third.GetSession()->Send(announcement, secondAddress);
    ASSERT_TRUE(Pump([&] { return !second.m_vHostChanges.empty(); }));
    EXPECT_EQ(second.m_vDestroyed, std::vector<uint32_t>{1});
    // Each pair holds the old index and the new one: player 3 is now player 1. The former player 1
    // was reported as destroyed.
    EXPECT_EQ(second.m_vHostChanges, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 1}}));
    // The kit renames the player where it stands in its list.
    EXPECT_EQ(second.SessionIndices(), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(second.GetPlayerName(1), "Third");
    EXPECT_EQ(second.GetHostPlayerId(), 1u);

    const std::string strPayload = "from the new host";
    CDataPacket data;
    // The packet only points at the text, so strPayload has to live until WriteData has copied it
    // into the stream.
    data.pPayload = reinterpret_cast<const uint8_t*>(strPayload.data());
    data.uiSize = uint32_t(strPayload.size());
    RakNet::BitStream stream;
    ASSERT_TRUE(WriteData(stream, data));
    third.GetSession()->Send(stream, secondAddress);
    ASSERT_TRUE(Pump([&] { return CountReceived(second, strPayload, 1) == 1; }));
}

TEST_F(SessionTest, AnUnknownSessionNameGetsNoHost)
{
    StartHost();
    StartClient("Lost", "Other");
    // There is no event to wait for, as the join neither completes nor has to fail in this time.
    Settle(300);
    EXPECT_TRUE(m_vpManagers.back()->m_vConnectComplete.empty());
    EXPECT_EQ(m_vpManagers.front()->SessionIndices(), std::vector<uint32_t>{1});
}
// A group's members are told of the leader's game while his session still
// registers: their joins wait at the facilitator for its host.
TEST_F(SessionTest, AJoinAskedBeforeTheHostRegistersJoinsOnceItHas)
{
    CRecordingNetManager& client = StartClient("Early", "Session");
    // Proves that the join reached the facilitator before any host existed; starting the host
    // earlier would turn this into an ordinary join.
    ASSERT_TRUE(Pump([&] { return m_facilitator.GetWaitingJoinCount() == 1; }));
    EXPECT_TRUE(client.m_vConnectComplete.empty());
    CRecordingNetManager& host = StartHost();
    ASSERT_TRUE(Pump([&] { return !client.m_vConnectComplete.empty(); }));
    EXPECT_EQ(client.m_vConnectComplete, std::vector<bool>{true});
    EXPECT_TRUE(Pump([&] { return host.SessionIndices().size() == 2; }));
    // The waiting entry is used up once it has been answered, so it cannot lead to a second join.
    EXPECT_EQ(m_facilitator.GetWaitingJoinCount(), 0u);
}
TEST_F(SessionTest, AConnectBackFromAnyoneButTheFacilitatorIsRefused)
{
    StartHost();
    ::Test::CRawPeer liar;
    ::Test::CRawPeer victim;
    m_vpRaws = {&liar, &victim};
    // The liar needs a working connection to the host, so that its request arrives and is turned
    // down for its sender and not for want of a link.
    ASSERT_TRUE(liar->Connect("127.0.0.1", uint16_t(m_iHostPort), nullptr, 0));
    ASSERT_TRUE(Pump([&] { return liar.Received(RakNet::ID_CONNECTION_REQUEST_ACCEPTED); }));
    RakNet::BitStream request;
    request.Write(static_cast<unsigned char>(EPacketType::NAT_CLIENT_CONNECTBACK));
    WriteAddress(request, victim.Address());
    request.Write(uint32_t(0));
    liar.SendTo(request, RakNet::SystemAddress("127.0.0.1", uint16_t(m_iHostPort)));
    Settle(300);
    // Had the host obeyed, it would have connected to the victim, which would then have reported
    // an incoming connection.
    EXPECT_FALSE(victim.Received(RakNet::ID_NEW_INCOMING_CONNECTION));
    m_vpRaws.clear();
}

TEST_F(SessionTest, AClientWhoseHostCannotBeReachedAsksTwiceForAConnectBackThenGivesUp)
{
    // A host registers a private address nobody answers on, then leaves the facilitator.
    ::Test::CRawPeer deadHost;
    m_vpRaws = {&deadHost};
    RegisterSession(deadHost, "Dead", ::Test::FreeUdpPort());

    // From here the client's timers move only through the explicit Update calls below, however
    // long the pumping takes.
    m_uiFrameMs = 0;
    CRecordingNetManager& client = StartClient("Client", "Dead", ::Test::FreeUdpPort());
    NatClientPlugin* pNat = client.GetSession()->GetNatClientPlugin();
    // The client must have learned the host's address before the session goes away, or it would
    // just wait at the facilitator.
    ASSERT_TRUE(Pump([&] { return pNat->GetState() == NatClientPlugin::STATE_PINGING; }));
    deadHost->CloseConnection(RakNet::SystemAddress("127.0.0.1", m_facilitator.GetPort()), true);
    ASSERT_TRUE(Pump([&] { return m_facilitator.GetSessions().empty(); }));

    // No answer to the pings within a second: punch-through, which the facilitator cannot serve.
    client.Update(1100);
    ASSERT_TRUE(Pump([&] { return m_facilitator.GetConnectBackCount() == 1; }));
    EXPECT_EQ(pNat->GetState(), NatClientPlugin::STATE_WAITING_CONNECTBACK);
    // Each step of 5001 ms outlasts one wait for the connect back: the first leads to a second
    // request, the next one to the failure.
    client.Update(5001);
    ASSERT_TRUE(Pump([&] { return m_facilitator.GetConnectBackCount() == 2; }));
    EXPECT_TRUE(client.m_vErrors.empty());
    client.Update(5001);
    EXPECT_EQ(client.m_vErrors, std::vector<std::string>{"1 PunchthroughClientFailure"});
    // Giving up does not send a third request.
    EXPECT_EQ(m_facilitator.GetConnectBackCount(), 2);
    m_vpRaws.clear();
}

TEST_F(SessionTest, APunchThroughTheFacilitatorNeverAnswersTimesOutIntoAConnectBack)
{
    ::Test::CRawPeer silentHost;
    m_vpRaws = {&silentHost};
    RegisterSession(silentHost, "Silent", ::Test::FreeUdpPort());
    // The facilitator stays connected and keeps the session but leaves punch-through requests
    // unanswered, so only the client's own timeout can move it on.
    m_facilitator.ServePunchthrough(false);

    m_uiFrameMs = 0;
    CRecordingNetManager& client = StartClient("Client", "Silent", ::Test::FreeUdpPort());
    NatClientPlugin* pNat = client.GetSession()->GetNatClientPlugin();
    ASSERT_TRUE(Pump([&] { return pNat->GetState() == NatClientPlugin::STATE_PINGING; }));
    client.Update(1100);
    EXPECT_EQ(pNat->GetState(), NatClientPlugin::STATE_PUNCHING);
    // After 4000 ms the client is still punching; another 1100 make 5100 and end the wait. Settle
    // in between adds nothing to the client's clock, as the frame time is 0.
    client.Update(4000);
    Settle(200);
    EXPECT_EQ(pNat->GetState(), NatClientPlugin::STATE_PUNCHING);
    EXPECT_EQ(m_facilitator.GetConnectBackCount(), 0);
    client.Update(1100);
    EXPECT_EQ(pNat->GetState(), NatClientPlugin::STATE_WAITING_CONNECTBACK);
    ASSERT_TRUE(Pump([&] { return m_facilitator.GetConnectBackCount() == 1; }));
    EXPECT_TRUE(client.m_vErrors.empty());
    m_vpRaws.clear();
}

// Instructions that can no longer come still end the wait: the join ends in failure, never hangs.
TEST_F(SessionTest, APunchThroughWhoseFacilitatorGoesAwayStillTimesOutAndFails)
{
    ::Test::CRawPeer silentHost;
    m_vpRaws = {&silentHost};
    RegisterSession(silentHost, "Silent", ::Test::FreeUdpPort());
    m_facilitator.ServePunchthrough(false);

    m_uiFrameMs = 0;
    CRecordingNetManager& client = StartClient("Client", "Silent");
    NatClientPlugin* pNat = client.GetSession()->GetNatClientPlugin();
    ASSERT_TRUE(Pump([&] { return pNat->GetState() == NatClientPlugin::STATE_PINGING; }));
    client.Update(1100);
    ASSERT_EQ(pNat->GetState(), NatClientPlugin::STATE_PUNCHING);
    const RakNet::SystemAddress facilitator("127.0.0.1", m_facilitator.GetPort());
    // Stopped while the client is punching, so neither instructions nor a connect back can come
    // from it any more.
    m_facilitator.Stop();
    ASSERT_TRUE(Pump([&] { return !client.GetSession()->GetPeer()->IsConnected(facilitator); }));
    // Three waits follow one another, each outlasted by 5100 ms: the punch-through, then the two
    // for a connect back. The error may appear only after the third.
    client.Update(5100);
    EXPECT_EQ(pNat->GetState(), NatClientPlugin::STATE_WAITING_CONNECTBACK);
    client.Update(5100);
    EXPECT_TRUE(client.m_vErrors.empty());
    client.Update(5100);
    EXPECT_EQ(client.m_vErrors, std::vector<std::string>{"1 PunchthroughClientFailure"});
    m_vpRaws.clear();
}

TEST_F(SessionTest, OnlyAPongWithTheWantedSessionNameLeadsToTheHost)
{
    ::Test::CRawPeer deadHost;
    m_vpRaws = {&deadHost};
    // With the clock held still, pinging does not time out into punch-through, so the round with
    // the wrong name can expect the client to be pinging still.
    m_uiFrameMs = 0;
    for (const std::string strAnswer : {"Other", "Dead"})
    {
        // The registered private address answers pings with this name.
        const uint16_t usPrivatePort = ::Test::FreeUdpPort();
        // A plain RakNet peer stands in for the host. It accepts connections, so an attempt to
        // join it shows up as an incoming connection.
        RakNet::RakPeerInterface* pAnswerer = RakNet::RakNetworkFactory::GetRakPeerInterface();
        RakNet::SocketDescriptor socket(usPrivatePort, "127.0.0.1");
        ASSERT_TRUE(pAnswerer->Startup(4, 0, &socket, 1));
        pAnswerer->SetMaximumIncomingConnections(4);
        pAnswerer->SetOfflinePingResponse(strAnswer.data(), unsigned(strAnswer.size()));
        RegisterSession(deadHost, "Dead", usPrivatePort);
        CRecordingNetManager& client = StartClient("Client", "Dead");
        NatClientPlugin* pNat = client.GetSession()->GetNatClientPlugin();
        int iIncoming = 0;
        // The answerer is not in m_vpRaws, so its packets are fetched here, after the usual turn.
        // Each packet goes back to the peer that supplied it.
        auto serveAnswerer = [&]
        {
            Update();
            while (RakNet::Packet* pPacket = pAnswerer->Receive())
            {
                // The comparison adds 1 for an incoming connection and 0 for any other packet.
                iIncoming += pPacket->data[0] == RakNet::ID_NEW_INCOMING_CONNECTION;
                pAnswerer->DeallocatePacket(pPacket);
            }
        };
        ASSERT_TRUE(::Test::PumpUntil(serveAnswerer, [&] { return pNat->GetState() != NatClientPlugin::STATE_IDLE; }));
        if (strAnswer == "Dead")
        {
            EXPECT_TRUE(::Test::PumpUntil(serveAnswerer, [&] { return iIncoming == 1; }));
            // Idle is also the state before the pinging began, so it is checked only after the
            // connection has been seen to arrive.
            EXPECT_EQ(pNat->GetState(), NatClientPlugin::STATE_IDLE);
        }
        else
        {
            ::Test::PumpUntil(
                serveAnswerer, [] { return false; }, 300);
            EXPECT_EQ(iIncoming, 0);
            EXPECT_EQ(pNat->GetState(), NatClientPlugin::STATE_PINGING);
        }
        // Removes this round's client while the answerer still exists, leaving the next round a
        // client of its own.
        m_vpManagers.pop_back();
        RakNet::RakNetworkFactory::DestroyRakPeerInterface(pAnswerer);
    }
    m_vpRaws.clear();
}

TEST_F(SessionTest, TheWholeSessionNameIsRegisteredHoweverLong)
{
    // The sessions are looked up by their full name, so a name cut short anywhere on the way would
    // not be found.
    const std::string strLongName(1000, 'n');
    auto pHost = std::make_unique<CRecordingNetManager>();
    pHost->SetLAN(false);
    pHost->SetFacilitatorAddress("127.0.0.1");
    pHost->SetFacilitatorPort(m_facilitator.GetPort());
    pHost->SetHostName(strLongName);
    int iPort = m_iHostPort;
    int iFlags = 1;
    ASSERT_TRUE(pHost->Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iPort, &iFlags, 10));
    ASSERT_TRUE(pHost->Connect());
    m_vpManagers.push_back(std::move(pHost));
    ASSERT_TRUE(Pump([&] { return m_facilitator.GetSessions().count(strLongName) == 1; }));
}

TEST_F(SessionTest, AHostNeedsASessionNameToRegister)
{
    // A local manager is enough here: only the results of the calls are checked, and nothing is
    // pumped.
    CRecordingNetManager manager;
    manager.SetLAN(false);
    int iPort = m_iHostPort;
    int iFlags = 1;
    ASSERT_TRUE(manager.Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iPort, &iFlags, 4));
    NatHostPlugin* pNat = manager.GetSession()->GetNatHostPlugin();
    EXPECT_FALSE(pNat->ConnectFacilitator(manager.GetSession()->GetPeer(), "127.0.0.1", m_facilitator.GetPort()));
    pNat->SetSessionName("Named");
    EXPECT_TRUE(pNat->ConnectFacilitator(manager.GetSession()->GetPeer(), "127.0.0.1", m_facilitator.GetPort()));
    // The name is still set, so this refusal comes from the attempt already under way.
    EXPECT_FALSE(pNat->ConnectFacilitator(manager.GetSession()->GetPeer(), "127.0.0.1", m_facilitator.GetPort()));
}

TEST_F(SessionTest, AnUnreachableFacilitatorFailsTheHost)
{
    auto pHost = std::make_unique<CRecordingNetManager>();
    pHost->SetLAN(false);
    pHost->SetFacilitatorAddress("127.0.0.1");
    pHost->SetFacilitatorPort(::Test::FreeUdpPort());
    pHost->SetHostName("Session");
    int iPort = m_iHostPort;
    int iFlags = 1;
    ASSERT_TRUE(pHost->Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iPort, &iFlags, 10));
    pHost->SetPeerOption(300);
    // Connect succeeds although nothing listens on that port; the failure arrives as an error in a
    // later update.
    ASSERT_TRUE(pHost->Connect());
    m_vpManagers.push_back(std::move(pHost));
    ASSERT_TRUE(Pump([&] { return !m_vpManagers.back()->m_vErrors.empty(); }));
    EXPECT_EQ(m_vpManagers.back()->m_vErrors, std::vector<std::string>{"0 PunchthroughHostFailure"});
}
} // namespace
