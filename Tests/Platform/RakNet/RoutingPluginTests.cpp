/*
 * Runs real RakNet peers over the loopback address and checks routing through a hub, the dropping
 * of unwanted routed messages, and NAT punch-through. Each CRoutingPeer couples one peer with its
 * plugins and stores what Receive hands out; PumpUntil updates the peers in turn on the calling
 * thread until a condition on stored packets, graphs or connections holds. RoutingTest connects
 * two peers to the hub and waits until both know its links, because a route can only be found
 * after that. WriteRouted builds routed messages by hand, so a test can choose fields such as the
 * source and the bit length itself.
 */
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/ConnectionGraph.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/NatPunchthrough.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/Router.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace RakNet;

// A started peer on 127.0.0.1 with a connection graph and a router, keeping what reaches the application.
struct CRoutingPeer
{
    // The router works on the graph that the ConnectionGraph member keeps, so it gets that pointer
    // before the plugins are attached. Port 0 lets the system pick a free port, which allows
    // several peers in one process.
    CRoutingPeer() : pPeer(RakNetworkFactory::GetRakPeerInterface())
    {
        router.SetConnectionGraph(graph.GetGraph());
        pPeer->AttachPlugin(&punchthrough);
        pPeer->AttachPlugin(&graph);
        pPeer->AttachPlugin(&router);
        SocketDescriptor socket(0, "127.0.0.1");
        // EXPECT and not ASSERT: the ASSERT macros return from the function, which a constructor
        // does not permit.
        EXPECT_TRUE(pPeer->Startup(8, 30, &socket, 1));
        pPeer->SetMaximumIncomingConnections(8);
    }
    // The peer refers to the attached plugin members. This body runs before members are destroyed,
    // so the peer is gone while they still exist.
    ~CRoutingPeer()
    {
        pPeer->Shutdown(0);
        RakNetworkFactory::DestroyRakPeerInterface(pPeer);
    }

    // Empties the receive queue without blocking, as Receive gives null when nothing waits. The
    // bytes are copied by length, so zero bytes inside survive, and before DeallocatePacket, after
    // which the packet must not be read.
    void Update()
    {
        while (Packet* pPacket = pPeer->Receive())
        {
            vPackets.push_back(
                {pPacket->systemAddress, std::string(reinterpret_cast<char*>(pPacket->data), pPacket->length)});
            pPeer->DeallocatePacket(pPacket);
        }
    }
    // Compares the whole payload, id byte included, and the sender. The same bytes from another
    // address do not count, which is how a test tells the real source from the relay.
    size_t Count(const std::string& strBytes, const SystemAddress& source) const
    {
        size_t uiCount = 0;
        for (const auto& packet : vPackets)
        {
            uiCount += packet.strBytes == strBytes && packet.source == source;
        }
        return uiCount;
    }
    // Looks only at the first byte, whoever sent the packet.
    size_t CountType(unsigned char ucType) const
    {
        size_t uiCount = 0;
        for (const auto& packet : vPackets)
        {
            // The empty check must come first, as there is no id byte to read otherwise. Without
            // the cast, an id above 127 would be negative where char is signed and would not
            // match.
            uiCount += !packet.strBytes.empty() && static_cast<unsigned char>(packet.strBytes[0]) == ucType;
        }
        return uiCount;
    }
    SystemAddress Address() const { return pPeer->GetInternalID(); }
    // True means only that the attempt has begun. Callers must pump before they rely on the
    // connection.
    bool ConnectTo(const CRoutingPeer& other) { return pPeer->Connect("127.0.0.1", other.Address().port, nullptr, 0); }

    struct CReceived
    {
        SystemAddress source;
        std::string strBytes;
    };
    RakPeerInterface* pPeer;
    NatPunchthrough punchthrough;
    ConnectionGraph graph;
    Router router;
    // Not cleared between pumps, so counts cover everything since the peer was made.
    std::vector<CReceived> vPackets;
};

// Updates every listed peer before each look at the condition, so a message that needs several
// hops advances round by round. Returns as soon as the condition holds; with a timeout of 0 it
// only evaluates the condition once.
bool PumpUntil(const std::vector<CRoutingPeer*>& vpPeers, const std::function<bool()>& condition, int iTimeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (CRoutingPeer* pPeer : vpPeers)
        {
            pPeer->Update();
        }
        if (condition())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Catches a change during the last sleep.
    return condition();
}

// A routed message as a system on the way passes it on.
void WriteRouted(BitStream& stream, const SystemAddress& destination, const SystemAddress& source,
                 const std::string& strPayload, uint32_t uiBits)
{
    // Order and width of these writes form the layout the receiving router reads. The enum values
    // are cast to one byte because Write stores as many bytes as its argument's type has.
    stream.Write(static_cast<unsigned char>(ID_ROUTED_MESSAGE));
    stream.Write(destination.binaryAddress);
    stream.Write(destination.port);
    stream.Write(source.binaryAddress);
    stream.Write(source.port);
    stream.Write(static_cast<unsigned char>(1));
    stream.Write(static_cast<unsigned char>(HIGH_PRIORITY));
    stream.Write(static_cast<unsigned char>(RELIABLE_ORDERED));
    stream.Write(static_cast<unsigned char>(0));
    // Written as given, with no comparison to strPayload, so a caller can make the two disagree.
    stream.Write(uiBits);
    stream.Write(strPayload.data(), unsigned(strPayload.size()));
}

// Two peers around a hub, and a third that is connected only to the second.
class RoutingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_first.ConnectTo(m_hub));
        ASSERT_TRUE(m_second.ConnectTo(m_hub));
        m_first.router.AddTrustedRelay(m_hub.Address());
        m_second.router.AddTrustedRelay(m_hub.Address());
        // Being connected is not enough: the way from first to second exists for the router only
        // when the hub's entry lists both neighbours. The count test precedes at(), which throws
        // for an absent key.
        ASSERT_TRUE(Pump(
            [&]
            {
                const auto* pGraph = m_first.graph.GetGraph();
                return pGraph->count(m_hub.Address()) == 1 && pGraph->at(m_hub.Address()).size() == 2 &&
                       m_second.graph.GetGraph()->count(m_hub.Address()) == 1 &&
                       m_second.graph.GetGraph()->at(m_hub.Address()).size() == 2;
            }));
    }

    bool Pump(const std::function<bool()>& condition, int iTimeoutMs = 3000)
    {
        return PumpUntil({&m_hub, &m_first, &m_second, &m_outsider}, condition, iTimeoutMs);
    }

    CRoutingPeer m_hub;
    CRoutingPeer m_first;
    CRoutingPeer m_second;
    CRoutingPeer m_outsider;
};

TEST_F(RoutingTest, AMessageReachesASystemThroughTheHubAsFromItsRealSource)
{
    // With no direct link, delivery has to go through the hub.
    ASSERT_FALSE(m_first.pPeer->IsConnected(m_second.Address()));
    const std::string strMessage = "\x56routed";
    // Lengths are in bits: the 7 bytes of strMessage give 56.
    ASSERT_TRUE(m_first.router.Send(strMessage.data(), unsigned(strMessage.size() * 8), HIGH_PRIORITY, RELIABLE_ORDERED,
                                    0, m_second.Address()));
    ASSERT_TRUE(m_second.router.Send(strMessage.data(), unsigned(strMessage.size() * 8), HIGH_PRIORITY,
                                     RELIABLE_ORDERED, 0, m_hub.Address()));
    ASSERT_TRUE(Pump(
        [&] {
            return m_second.Count(strMessage, m_first.Address()) == 1 &&
                   m_hub.Count(strMessage, m_second.Address()) == 1;
        }));
    // Nobody else saw it, and a system nobody reaches has no way.
    EXPECT_EQ(m_hub.Count(strMessage, m_first.Address()), 0u);
    EXPECT_FALSE(m_first.router.Send(strMessage.data(), 8, HIGH_PRIORITY, RELIABLE, 0, m_outsider.Address()));
    EXPECT_FALSE(m_first.router.Send(strMessage.data(), 8, HIGH_PRIORITY, RELIABLE, 0, m_first.Address()));
}

TEST_F(RoutingTest, ARelayNotTrustedOrAMalformedOrSystemMessageIsDropped)
{
    // The outsider connects to the second peer, claims to be connected to the
    // first and to pass on a message of the first.
    ASSERT_TRUE(m_outsider.ConnectTo(m_second));
    ASSERT_TRUE(Pump([&] { return m_second.pPeer->IsConnected(m_outsider.Address()); }));
    // A graph update with one neighbour, the first peer. It makes the outsider look like a system
    // on the way from first to second.
    BitStream claim;
    claim.Write(static_cast<unsigned char>(ID_CONNECTION_GRAPH_UPDATE));
    claim.Write(uint16_t(1));
    claim.Write(m_first.Address().binaryAddress);
    claim.Write(m_first.Address().port);
    m_outsider.pPeer->Send(&claim, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_second.Address(), false);
    // The claim has to be in the graph before the forged message is sent, so that the missing
    // trust, and not an unknown link, is what is tested.
    ASSERT_TRUE(Pump(
        [&]
        {
            const auto* pGraph = m_second.graph.GetGraph();
            return pGraph->count(m_outsider.Address()) == 1 &&
                   pGraph->at(m_outsider.Address()) == std::vector<SystemAddress>{m_first.Address()};
        }));
    BitStream forged;
    // The bit count is right, 7 bytes times 8. The literal is split because 'f' is a hex digit and
    // would join the \x escape.
    WriteRouted(forged, m_second.Address(), m_first.Address(),
                "\x56"
                "forged",
                7 * 8);
    m_outsider.pPeer->Send(&forged, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_second.Address(), false);
    // The hub may pass things on, but never a connection event as if from another system.
    const std::string strLost(1, char(ID_DISCONNECTION_NOTIFICATION));
    // Send accepts this message, so the check is that it does not show up at the second peer.
    ASSERT_TRUE(m_first.router.Send(strLost.data(), 8, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_second.Address()));
    // A bit length that does not match the bytes.
    BitStream cut;
    // Four bytes are 32 bits, but 64 are announced. It comes from the trusted hub, so trust cannot
    // be the reason for the drop.
    WriteRouted(cut, m_second.Address(), UNASSIGNED_SYSTEM_ADDRESS,
                "\x56"
                "cut",
                64);
    m_hub.pPeer->Send(&cut, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_second.Address(), false);
    const std::string strAfter = "\x56"
                                 "after";
    // A valid message sent after strLost on the same route and ordered channel. Its arrival also
    // shows that the second peer still accepts routed messages.
    ASSERT_TRUE(m_first.router.Send(strAfter.data(), unsigned(strAfter.size() * 8), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                    m_second.Address()));
    ASSERT_TRUE(Pump([&] { return m_second.Count(strAfter, m_first.Address()) == 1; }));
    EXPECT_EQ(m_second.CountType(ID_DISCONNECTION_NOTIFICATION), 0u);
    EXPECT_EQ(m_second.Count("\x56"
                             "forged",
                             m_first.Address()),
              0u);
    // An accepted forgery could be credited to the claimed source or to the actual sender, so both
    // are counted.
    EXPECT_EQ(m_second.Count("\x56"
                             "forged",
                             m_outsider.Address()),
              0u);
    EXPECT_EQ(m_second.Count("\x56"
                             "cut",
                             m_hub.Address()),
              0u);
}

// A facilitator answers for several destinations at once.
TEST_F(RoutingTest, PunchThroughReachesTwoSystemsAtOnce)
{
    m_hub.punchthrough.FacilitateConnections(true);
    m_outsider.pPeer->SetMaximumIncomingConnections(8);
    ASSERT_TRUE(m_outsider.ConnectTo(m_hub));
    ASSERT_TRUE(Pump([&] { return m_hub.pPeer->IsConnected(m_outsider.Address()); }));
    m_first.punchthrough.SetFacilitator(m_hub.Address());
    m_second.punchthrough.SetFacilitator(m_hub.Address());
    const std::string strFirst = m_first.Address().ToString(false);
    // All peers share one IP address, so strFirst serves both targets and only the port differs.
    ASSERT_TRUE(m_outsider.punchthrough.Connect(strFirst.c_str(), m_first.Address().port, nullptr, 0, m_hub.Address()));
    ASSERT_TRUE(
        m_outsider.punchthrough.Connect(strFirst.c_str(), m_second.Address().port, nullptr, 0, m_hub.Address()));
    // Read before any pumping, while both requests are open: the second must not replace the
    // first.
    EXPECT_TRUE(m_outsider.punchthrough.IsWaitingForFacilitator(m_first.Address()));
    EXPECT_TRUE(m_outsider.punchthrough.IsWaitingForFacilitator(m_second.Address()));
    ASSERT_TRUE(Pump(
        [&] {
            return m_outsider.pPeer->IsConnected(m_first.Address()) &&
                   m_outsider.pPeer->IsConnected(m_second.Address());
        }));
    EXPECT_FALSE(m_outsider.punchthrough.IsWaitingForFacilitator(m_first.Address()));
    EXPECT_FALSE(m_outsider.punchthrough.IsWaitingForFacilitator(m_second.Address()));
}
} // namespace
