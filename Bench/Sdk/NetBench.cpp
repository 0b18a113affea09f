// Reliable ordered messages between two peers on loopback: through the
// transport stand-in, through the kit's network manager, and through ENet
// itself, with the same sizes and the same servicing pattern; and the kit's
// four-peer session, where the host passes on what each client sends. Each
// benchmark runs ten times, the runs interleaved, and the medians are reported
// (the command line may ask otherwise).
#include "BenchMain.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Sdk/Net/RakNet2/NetManager.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int MESSAGES_PER_ROUND = 64;

// ---- Transport stand-in ----

struct CStandInPair
{
    // Both peers run on this one thread, so each wait has to service the two in turn.
    CStandInPair()
    {
        for (RakNet::RakPeerInterface*& pPeer : apPeers)
        {
            pPeer = RakNet::RakNetworkFactory::GetRakPeerInterface();
            // Port 0 lets the system pick a free port, which is why the connect below asks the
            // second peer for its port after Startup.
            RakNet::SocketDescriptor socket(0, "127.0.0.1");
            pPeer->Startup(4, 0, &socket, 1);
            pPeer->SetMaximumIncomingConnections(4);
        }
        apPeers[0]->Connect("127.0.0.1", apPeers[1]->GetInternalID().port, nullptr, 0);
        // The two ends do not learn of the connection at the same moment, so both are asked before
        // any message is sent.
        while (!apPeers[0]->IsConnected(apPeers[1]->GetInternalID()) ||
               !apPeers[1]->IsConnected(apPeers[0]->GetInternalID()))
        {
            Drain(0);
            Drain(1);
        }
    }
    ~CStandInPair()
    {
        for (RakNet::RakPeerInterface* pPeer : apPeers)
        {
            RakNet::RakNetworkFactory::DestroyRakPeerInterface(pPeer);
        }
    }
    // Answers the number of user messages taken.
    int Drain(int iPeer)
    {
        int iCount = 0;
        while (RakNet::Packet* pPacket = apPeers[iPeer]->Receive())
        {
            // The first byte is the message's identifier. Those below ID_USER_PACKET_ENUM are the
            // transport's own notices, such as a new connection, and add 0 to the count.
            iCount += pPacket->data[0] >= RakNet::ID_USER_PACKET_ENUM;
            apPeers[iPeer]->DeallocatePacket(pPacket);
        }
        return iCount;
    }
    void Send(int iFrom, const std::string& strMessage)
    {
        // With two peers, 1 - iFrom is the other one: 0 sends to 1 and 1 sends to 0. The final
        // false means no broadcast.
        apPeers[iFrom]->Send(strMessage.data(), int(strMessage.size()), RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED,
                             0, apPeers[1 - iFrom]->GetInternalID(), false);
    }
    RakNet::RakPeerInterface* apPeers[2] = {};
};

// The size must be at least 1, as the first byte is overwritten with an identifier in the user
// range. Without that, CStandInPair::Drain would not count the message and the waits on it would
// never end.
std::string MakeMessage(size_t uiSize)
{
    std::string strMessage(uiSize, 'x');
    strMessage[0] = static_cast<char>(RakNet::ID_USER_PACKET_ENUM + 20);
    return strMessage;
}

// The same loops measure the stand-in and raw ENet, so their figures compare.
template <class TPair> void RunReliableRounds(benchmark::State& state)
{
    // Connecting happens here, outside the timed loop. TPair needs only a default constructor,
    // Send and a Drain that returns the number of user messages taken.
    TPair pair;
    const std::string strMessage = MakeMessage(size_t(state.range(0)));
    for (auto _ : state)
    {
        for (int i = 0; i < MESSAGES_PER_ROUND; ++i)
        {
            pair.Send(0, strMessage);
        }
        int iReceived = 0;
        // A round ends only when all 64 messages are in, so nothing carries over into the next.
        // The sender is drained too, as it has to be serviced to send its queue and take in
        // acknowledgements.
        while (iReceived < MESSAGES_PER_ROUND)
        {
            pair.Drain(0);
            iReceived += pair.Drain(1);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * MESSAGES_PER_ROUND * state.range(0));
}

// One message is under way at a time, so this measures latency where the rounds above measure
// throughput.
template <class TPair> void RunRoundTrips(benchmark::State& state)
{
    TPair pair;
    const std::string strMessage = MakeMessage(64);
    for (auto _ : state)
    {
        pair.Send(0, strMessage);
        while (pair.Drain(1) == 0)
        {
            // The count can be dropped here, as the other side has not answered yet and no user
            // message can be waiting.
            pair.Drain(0);
        }
        pair.Send(1, strMessage);
        while (pair.Drain(0) == 0)
        {
            pair.Drain(1);
        }
    }
}

void BM_StandInReliableOrdered(benchmark::State& state)
{
    RunReliableRounds<CStandInPair>(state);
}
BENCHMARK(BM_StandInReliableOrdered)->Arg(64)->Arg(1024)->UseRealTime();

void BM_StandInRoundTrip(benchmark::State& state)
{
    RunRoundTrips<CStandInPair>(state);
}
BENCHMARK(BM_StandInRoundTrip)->UseRealTime();

// ---- Kit network manager ----

class CCountingManager : public Sdk::Win32::RakNet2::CNetManager
{
public:
    bool ReceiveBuffer(const void*, uint32_t, uint32_t uiSender) override
    {
        // Messages carrying this player's own index are left out, so the waits below count only
        // what others sent.
        m_iReceived += uiSender != GetLocalPlayerIndex();
        return false;
    }
    void OnHostDisconnected(uint32_t) override {}
    // Stays false after a failed attempt, so a loop waiting on it goes on.
    void OnConnectComplete(bool bSuccess) override { m_bJoined = bSuccess; }
    int m_iReceived = 0;
    bool m_bJoined = false;
};

// A host and its clients, every client joined and knowing the whole session.
template <int CLIENT_COUNT> struct CKitSession
{
    static constexpr int CLIENTS = CLIENT_COUNT;

    CKitSession()
    {
        // Set before the first Start, and the 1 replaces any value already in the environment.
        setenv("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1", 1);
        int iPort = 0;
        int iFlags = 1;
        // The host's port is only known once its socket is open.
        host.Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iPort, &iFlags, 8);
        int iHostPort = host.GetSession()->GetPeer()->GetInternalID().port;
        // The first start only finds a free port. The host is then closed and started again with
        // that number, which the clients are given too.
        host.Release();
        host.Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iHostPort, &iFlags, 8);
        host.Connect();
        // Clients join one after another. Update also runs on those not started yet, so the
        // manager's Update has to accept that state.
        for (CCountingManager& joiner : aClients)
        {
            joiner.Start(nullptr, nullptr, false, Sdk::CIPv4Address(), "Client", nullptr, &iHostPort, &iFlags, 8);
            joiner.Connect();
            while (!joiner.m_bJoined)
            {
                Update();
            }
        }
        // Having joined does not mean knowing the other players. Each client must list CLIENTS + 1
        // of them, which is 4 in the hub, before messages to all are counted on to reach everyone.
        while (std::any_of(std::begin(aClients), std::end(aClients),
                           [](CCountingManager& joiner) { return joiner.GetSessionPlayers().size() < CLIENTS + 1; }))
        {
            Update();
        }
    }
    void Update()
    {
        host.Update(0);
        for (CCountingManager& joiner : aClients)
        {
            joiner.Update(0);
        }
    }
    CCountingManager host;
    // Declared after the host, so the clients are destroyed first, while the host still exists.
    CCountingManager aClients[CLIENTS];
    CCountingManager& client = aClients[0];
};

using CKitPair = CKitSession<1>;
// Every client's messages reach the two others through the host.
using CKitHub = CKitSession<3>;

void BM_KitManagerToHost(benchmark::State& state)
{
    CKitPair pair;
    const std::string strMessage(size_t(state.range(0)), 'k');
    for (auto _ : state)
    {
        // Clearing the count loses nothing, as the previous round waited for all its messages.
        pair.host.m_iReceived = 0;
        for (int i = 0; i < MESSAGES_PER_ROUND; ++i)
        {
            pair.client.SendToAll(strMessage.data(), uint32_t(strMessage.size()));
        }
        while (pair.host.m_iReceived < MESSAGES_PER_ROUND)
        {
            pair.client.Update(0);
            pair.host.Update(0);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * MESSAGES_PER_ROUND * state.range(0));
}
BENCHMARK(BM_KitManagerToHost)->Arg(64)->Arg(1024)->UseRealTime();

void BM_KitManagerHubOfFour(benchmark::State& state)
{
    CKitHub hub;
    const std::string strMessage(size_t(state.range(0)), 'k');
    // With three clients and 64 messages each, the host must count 3 * 64 = 192 and every client 2
    // * 64 = 128, its own being left out.
    auto received = [&]
    {
        return hub.host.m_iReceived >= CKitHub::CLIENTS * MESSAGES_PER_ROUND &&
               std::all_of(std::begin(hub.aClients), std::end(hub.aClients),
                           [](const CCountingManager& client)
                           { return client.m_iReceived >= (CKitHub::CLIENTS - 1) * MESSAGES_PER_ROUND; });
    };
    for (auto _ : state)
    {
        hub.host.m_iReceived = 0;
        for (CCountingManager& client : hub.aClients)
        {
            client.m_iReceived = 0;
        }
        for (int i = 0; i < MESSAGES_PER_ROUND; ++i)
        {
            // The clients take turns message by message, so the host gets their streams mixed and
            // not one after another.
            for (CCountingManager& client : hub.aClients)
            {
                client.SendToAll(strMessage.data(), uint32_t(strMessage.size()));
            }
        }
        while (!received())
        {
            hub.Update();
        }
    }
    // What the clients hand over; the host passes each message on twice.
    state.SetBytesProcessed(int64_t(state.iterations()) * CKitHub::CLIENTS * MESSAGES_PER_ROUND * state.range(0));
}
BENCHMARK(BM_KitManagerHubOfFour)->Arg(64)->Arg(1024)->UseRealTime();

void BM_KitManagerRoundTrip(benchmark::State& state)
{
    CKitPair pair;
    const std::string strMessage(64, 'k');
    for (auto _ : state)
    {
        // Both counts are cleared before the first send, so each wait below ends on a message of
        // this trip.
        pair.client.m_iReceived = 0;
        pair.host.m_iReceived = 0;
        pair.client.SendBuffer(strMessage.data(), 64, 1, 0);
        while (pair.host.m_iReceived == 0)
        {
            pair.client.Update(0);
            pair.host.Update(0);
        }
        pair.host.SendBuffer(strMessage.data(), 64, 2, 0);
        while (pair.client.m_iReceived == 0)
        {
            // The host is updated first here, as it now holds the message to send.
            pair.host.Update(0);
            pair.client.Update(0);
        }
    }
}
BENCHMARK(BM_KitManagerRoundTrip)->UseRealTime();

// ---- ENet itself ----

struct CENetPair
{
    CENetPair()
    {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        for (ENetHost*& pHost : apHosts)
        {
            address.port = 0;
            // Room for 4 peers and 34 channels, with 0 for no bandwidth limit either way.
            pHost = enet_host_create(&address, 4, 34, 0, 0);
        }
        ENetAddress server{};
        // The hosts were bound to port 0, so the real port has to be read from the socket.
        enet_socket_get_address(apHosts[1]->socket, &server);
        apPeers[0] = enet_host_connect(apHosts[0], &server, 34, 0);
        // The connecting side has its peer at once and waits for its state to change. The
        // accepting side has none until Drain(1) stores the one from the connect event.
        while (apPeers[1] == nullptr || apPeers[0]->state != ENET_PEER_STATE_CONNECTED)
        {
            Drain(0);
            Drain(1);
        }
    }
    ~CENetPair()
    {
        for (ENetHost* pHost : apHosts)
        {
            // Destroying a host frees its peers too, so apPeers needs no release of its own.
            enet_host_destroy(pHost);
        }
    }
    int Drain(int iHost)
    {
        int iCount = 0;
        ENetEvent event;
        // A timeout of 0 returns at once when nothing is waiting. This call also sends what
        // enet_peer_send has queued.
        while (enet_host_service(apHosts[iHost], &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT && iHost == 1)
            {
                apPeers[1] = event.peer;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                ++iCount;
                // A received packet belongs to the receiver, which must destroy it.
                enet_packet_destroy(event.packet);
            }
        }
        return iCount;
    }
    void Send(int iFrom, const std::string& strMessage)
    {
        enet_peer_send(apPeers[iFrom], 0,
                       enet_packet_create(strMessage.data(), strMessage.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    ENetHost* apHosts[2] = {};
    // The null start matters: the constructor's wait reads a null second peer as not yet
    // connected.
    ENetPeer* apPeers[2] = {};
};

void BM_ENetReliable(benchmark::State& state)
{
    RunReliableRounds<CENetPair>(state);
}
BENCHMARK(BM_ENetReliable)->Arg(64)->Arg(1024)->UseRealTime();

void BM_ENetRoundTrip(benchmark::State& state)
{
    RunRoundTrips<CENetPair>(state);
}
BENCHMARK(BM_ENetRoundTrip)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // Runs of one benchmark far apart in time meet the same load on a shared
    // machine as the others: the defaults come first, so the command line wins.
    std::vector<char*> vArguments{argv[0]};
    // Kept as strings because argv needs writable characters. They must live until RunBenchmarks
    // returns, since vArguments only points into them.
    std::string astrDefaults[] = {"--benchmark_repetitions=10", "--benchmark_enable_random_interleaving=true",
                                  "--benchmark_report_aggregates_only=true"};
    for (std::string& strDefault : astrDefaults)
    {
        vArguments.push_back(strDefault.data());
    }
    // For a flag given twice the later one holds, so --benchmark_repetitions=3 on the command line
    // beats the 10 above.
    vArguments.insert(vArguments.end(), argv + 1, argv + argc);
    // An argument array ends in a null that the count leaves out: with no arguments given there
    // are 5 entries and the count is 4.
    vArguments.push_back(nullptr);
    return Bench::RunBenchmarks(int(vArguments.size()) - 1, vArguments.data());
}
