/*
 * Runs a message peer on top of ENet hosts, one for each socket. Receive drives everything: it
 * services the hosts, turns ENet events and datagrams outside connections into queued packets, and
 * hands these through the plug-ins to the caller one at a time. A connection gets its record when
 * ENet starts or reports it, and counts as connected only after a hello and welcome exchange on
 * the system channel. Sending goes straight to ENet, but the datagrams leave when a host is next
 * serviced. The members have no lock, so calls on one peer must not overlap.
 */
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/PluginInterface.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <type_traits>
#include <vector>

namespace RakNet
{
namespace
{
// ENet carries the connections: ordering channels 0..31 are ENet channels
// 0..31, reliable and unreliable messages without order ride one more
// channel, and the peers' own handshake and pings one more.
constexpr enet_uint8 CHANNEL_UNORDERED = NUMBER_OF_ORDERED_STREAMS;
constexpr enet_uint8 CHANNEL_SYSTEM = NUMBER_OF_ORDERED_STREAMS + 1;
// With 32 ordering channels the unordered channel is 32, the system channel 33 and the count 34.
// ENet refuses a send on a channel at or past a connection's count.
constexpr size_t CHANNEL_COUNT = NUMBER_OF_ORDERED_STREAMS + 2;

// Sent with every connection request and handshake, so a stray ENet program
// is not taken for a peer.
constexpr enet_uint32 CONNECT_MAGIC = 0x534B4E31u;
// The reason given when closing: told apart from a time-out on arrival.
constexpr enet_uint32 DISCONNECT_NOTIFY = 1;
// Sent when a handshake is turned down or given up. HandleDisconnect compares the reason only with
// DISCONNECT_NOTIFY, so a side that is still connecting reports a failed attempt whatever number
// arrives.
constexpr enet_uint32 DISCONNECT_REFUSED = 2;

constexpr RakNetTime PING_INTERVAL_MS = 1000;
constexpr size_t PING_SAMPLES = 5;
// ENet slots beyond the allowed connections: a peer started for 8 has 12 slots on each socket.
// Connections that ENet is still opening or closing take up slots too.
constexpr size_t SPARE_ENET_PEERS = 4;
// Bounds what one Pump takes from one socket, so that a steady flood cannot keep Receive from
// returning. What is left over waits for the next Pump.
constexpr size_t EVENTS_PER_PUMP = 4096;
constexpr size_t SPARE_PACKET_BLOCKS = 256;
constexpr unsigned int MAX_UNCONNECTED_PAYLOAD = 1200;
// One for each value of a message's first byte, so data[0] can index the plug-in bit sets without
// a range check.
constexpr size_t MESSAGE_VALUES = 256;
// The largest message a connection carries either way. The largest messages
// of the match are a full data payload (64 KiB) and the list of a session's
// players; ENet's own bound (32 MiB) would let any connected system make this
// peer gather that much for one message.
constexpr size_t MAX_MESSAGE_BYTES = 256 * 1024;
// What one connection may reserve for messages not yet whole. ENet reserves
// a fragmented message's whole size at its first fragment, up to 32 MiB a
// connection by default, so a system that starts many messages with a tiny
// fragment each would make this peer reserve that much. Past this bound ENet
// takes no new message from the connection until one is whole (the sender
// resends); the fragments of messages already started always get through.
constexpr size_t MAX_WAITING_BYTES = MAX_MESSAGE_BYTES;
// ENet doubles a reliable message's resend interval on every loss without
// bound, so on a lossy link one unlucky message soon waits longer than the
// time-out and the live connection is dropped. The interval is held to a
// few round trips, and the time-out to enough such intervals.
constexpr enet_uint32 RESEND_BOUND_ROUND_TRIPS = 2;
constexpr enet_uint32 MIN_RESEND_BOUND_MS = 200;
constexpr enet_uint32 TIMEOUT_RESENDS = 4;
// Messages that arrive before a connection's handshake ends wait for it.
// A system only needs a few there (the other side's first words on the
// channels the handshake does not ride); one that sends more without ending
// the handshake is dropped, never gathered.
constexpr size_t MAX_EARLY_MESSAGES = 256;
// Room for two messages of the largest size, 512 KiB. The count and the byte bound both apply, and
// the one reached first ends the connection.
constexpr size_t MAX_EARLY_BYTES = 2 * MAX_MESSAGE_BYTES;

// Datagrams outside any connection begin with these bytes. Their first two
// would claim ENet compression from a peer id no host hands out, so ENet
// itself never sends them.
constexpr unsigned char UNCONNECTED_MAGIC[8] = {0xFF, 0xEF, 'S', 'k', 'N', 'e', 't', 0x01};

// The first byte of a message on CHANNEL_SYSTEM. Both ends must agree on the values and on the
// field order behind them, since HandleSystem reads the fields in the order they were written.
enum ESystemMessage : unsigned char
{
    SYS_HELLO = 1,   // connecting side: magic, the address it reaches the other side at
    SYS_WELCOME = 2, // accepting side: the address it sees the connecting side at
    SYS_PING = 3,    // time
    SYS_PONG = 4,    // the ping's time
};

// The byte that follows the magic in a datagram outside any connection. These values are part of
// the wire format too, in a numbering separate from ESystemMessage.
enum EUnconnectedMessage : unsigned char
{
    UNCONNECTED_PING = 1,      // time, only-if-accepting flag
    UNCONNECTED_PONG = 2,      // the ping's time, the offline ping response
    UNCONNECTED_ADVERTISE = 3, // data
    UNCONNECTED_PUNCH = 4,     // nothing: opens the path through a NAT
};

// ENet also keeps the host in network order and the port in host order, so the fields carry over
// without swapping bytes. ToENetAddress relies on the same match.
SystemAddress ToSystemAddress(const ENetAddress& address)
{
    return SystemAddress(address.host, address.port);
}

ENetAddress ToENetAddress(const SystemAddress& address)
{
    ENetAddress result{};
    result.host = address.binaryAddress;
    result.port = address.port;
    return result;
}

// A packet and the storage of its bytes, freed together: its own bytes, or
// the ENet packet it arrived in (kept as it is, not copied).
struct CPacketBlock : Packet
{
    // Empty, with no capacity, in a block that only carried an ENet packet. DeallocatePacket tells
    // by this which blocks it may keep for reuse.
    std::vector<unsigned char> vBytes;
    ENetPacket* pENetPacket = nullptr;

    CPacketBlock() = default;
    // A copy would destroy the ENet packet twice and would have data pointing at the other block's
    // bytes.
    CPacketBlock(const CPacketBlock&) = delete;
    CPacketBlock& operator=(const CPacketBlock&) = delete;
    ~CPacketBlock()
    {
        if (pENetPacket != nullptr)
        {
            enet_packet_destroy(pENetPacket);
        }
    }
};

// Copies the bytes into the block and points data at that copy. The result belongs to whoever
// holds it and goes back through DeallocatePacket.
Packet* MakePacket(const SystemAddress& source, const unsigned char* pData, size_t uiLength)
{
    auto* pBlock = new CPacketBlock;
    pBlock->vBytes.assign(pData, pData + uiLength);
    pBlock->systemAddress = source;
    pBlock->length = unsigned(uiLength);
    pBlock->bitSize = unsigned(uiLength * 8u);
    pBlock->data = pBlock->vBytes.data();
    return pBlock;
}

// Builds the packets that the peer makes itself, such as connection notices and pongs: the message
// number, then the payload. pData may be null only when uiLength is 0.
Packet* MakeMessagePacket(const SystemAddress& source, unsigned char ucMessage, const unsigned char* pData = nullptr,
                          size_t uiLength = 0)
{
    std::vector<unsigned char> vBytes(1 + uiLength);
    vBytes[0] = ucMessage;
    if (uiLength > 0)
    {
        std::memcpy(vBytes.data() + 1, pData, uiLength);
    }
    return MakePacket(source, vBytes.data(), vBytes.size());
}

void WriteAddress(BitStream& stream, const SystemAddress& address)
{
    stream.Write(address.binaryAddress);
    stream.Write(address.port);
}

// Reads in the order WriteAddress wrote. On false the address may be half filled, so callers drop
// it.
bool ReadAddress(BitStream& stream, SystemAddress& address)
{
    return stream.Read(address.binaryAddress) && stream.Read(address.port);
}

// The local address to report for a socket bound to every interface: the
// first interface that is not loopback, else loopback.
uint32_t FirstLocalAddress()
{
    // Stays the answer when the interfaces cannot be listed or none has another IPv4 address.
    uint32_t uiAddress = htonl(INADDR_LOOPBACK);
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0)
    {
        return uiAddress;
    }
    for (ifaddrs* pEntry = pList; pEntry != nullptr; pEntry = pEntry->ifa_next)
    {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (pEntry->ifa_addr == nullptr || pEntry->ifa_addr->sa_family != AF_INET)
        {
            continue;
        }
        const uint32_t uiCandidate = reinterpret_cast<const sockaddr_in*>(pEntry->ifa_addr)->sin_addr.s_addr;
        if (uiCandidate != htonl(INADDR_LOOPBACK))
        {
            uiAddress = uiCandidate;
            break;
        }
    }
    freeifaddrs(pList);
    return uiAddress;
}

class RakPeer;
// ENet's intercept callback gets the host but not the RakPeer behind it, so Pump leaves the peer
// here while it services. One value per thread keeps peers serviced on different threads apart.
thread_local RakPeer* t_pServicingPeer = nullptr;
// The index of the socket being serviced, so that a pong leaves through the socket its ping came
// in by.
thread_local size_t t_uiServicingSocket = 0;

// The peer is started exactly while m_vpHosts holds a host. Each CRemote is tied to one ENet peer
// in both directions: pPeer points to ENet's slot and the slot's data points back. Code that ends
// a connection must undo both, which RemoveRemote does.
class RakPeer final : public RakPeerInterface
{
public:
    RakPeer()
    {
        // enet_initialize works for the whole process, so it runs once however many peers are made
        // and on whichever threads.
        static std::once_flag s_enetOnce;
        std::call_once(s_enetOnce, [] { enet_initialize(); });
    }
    ~RakPeer() override
    {
        Shutdown(0);
        // ForEachPlugin walks a copy of the list, so DetachPlugin can erase from the real one
        // meanwhile. OnDetach still gets a live peer, since the members are destroyed only after
        // this body.
        ForEachPlugin([&](PluginInterface* pPlugin) { DetachPlugin(pPlugin); });
    }

    // Opens all the sockets or none. It fails on a peer that is already started, so a restart
    // needs Shutdown first.
    bool Startup(unsigned short usMaxConnections, int, const SocketDescriptor* pSocketDescriptors,
                 unsigned int uiSocketDescriptorCount) override
    {
        if (IsActive() || usMaxConnections == 0 || pSocketDescriptors == nullptr || uiSocketDescriptorCount == 0)
        {
            return false;
        }
        // Must be set before the loop, because CreateHost sizes ENet's peer table from it.
        m_usMaxConnections = usMaxConnections;
        for (unsigned int i = 0; i < uiSocketDescriptorCount; ++i)
        {
            ENetHost* pHost = CreateHost(pSocketDescriptors[i]);
            if (pHost == nullptr)
            {
                DestroyHosts();
                return false;
            }
            m_vpHosts.push_back(pHost);
        }
        ENetAddress bound{};
        // Asks the socket itself, because a descriptor with port 0 gets its port only when it is
        // bound. Only the first socket's address is reported.
        enet_socket_get_address(m_vpHosts[0]->socket, &bound);
        m_internalID = SystemAddress(bound.host != ENET_HOST_ANY ? bound.host : FirstLocalAddress(), bound.port);
        ForEachPlugin([&](PluginInterface* pPlugin) { pPlugin->OnStartup(this); });
        return true;
    }

    bool IsActive() const override { return !m_vpHosts.empty(); }

    // Ends the connections, waits up to uiBlockDuration milliseconds for the goodbyes to be
    // acknowledged, then drops hosts, records and queued packets. On a peer that is not started it
    // does nothing, so calling it twice is harmless and OnShutdown runs once.
    void Shutdown(unsigned int uiBlockDuration, unsigned char = 0) override
    {
        if (!IsActive())
        {
            return;
        }
        for (auto& pRemote : m_vpRemotes)
        {
            if (pRemote->eState == CRemote::CONNECTED)
            {
                enet_peer_disconnect(pRemote->pPeer, DISCONNECT_NOTIFY);
            }
            else if (pRemote->eState != CRemote::CLOSING)
            {
                // A connection still in its handshake is dropped without a notice and without
                // waiting for it.
                enet_peer_reset(pRemote->pPeer);
            }
            pRemote->eState = CRemote::CLOSING;
        }
        const RakNetTime start = GetTime();
        // enet_peer_disconnect only queues its notice; servicing the host sends it. With a
        // duration of 0 this loop is never entered, the queued notices are not sent, and the other
        // sides learn of the end through their time-outs.
        while (HasOpenPeers() && GetTime() - start < uiBlockDuration)
        {
            for (ENetHost* pHost : m_vpHosts)
            {
                ENetEvent event;
                while (enet_host_service(pHost, &event, 1) > 0)
                {
                    // What still arrives is thrown away, but a received ENet packet belongs to
                    // this code and has to be destroyed.
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        enet_packet_destroy(event.packet);
                    }
                }
            }
        }
        DestroyHosts();
        m_vpRemotes.clear();
        for (auto& queued : m_dIncoming)
        {
            DeallocatePacket(queued.pPacket);
        }
        m_dIncoming.clear();
        m_internalID = UNASSIGNED_SYSTEM_ADDRESS;
        // Comes last, so a plug-in sees a peer that is already inactive and has no connections.
        ForEachPlugin([&](PluginInterface* pPlugin) { pPlugin->OnShutdown(this); });
    }

    void SetMaximumIncomingConnections(unsigned short usNumberAllowed) override { m_usMaxIncoming = usNumberAllowed; }
    unsigned short GetMaximumIncomingConnections() const override { return m_usMaxIncoming; }
    unsigned short GetMaximumNumberOfPeers() const override { return m_usMaxConnections; }

    void InitializeSecurity(const char*, const char*, const char*, const char*) override {}
    void DisableSecurity() override {}

    void SetOfflinePingResponse(const char* pData, unsigned int uiLength) override
    {
        uiLength = std::min(uiLength, MAX_UNCONNECTED_PAYLOAD);
        // Null data counts as length 0 and clears the answer. Longer data is cut to 1200 bytes.
        m_vOfflinePingResponse.assign(pData, pData + (pData != nullptr ? uiLength : 0));
    }

    // True means only that an attempt began. The outcome arrives through Receive as
    // ID_CONNECTION_REQUEST_ACCEPTED or ID_CONNECTION_ATTEMPT_FAILED from the target's address.
    bool Connect(const char* szHost, unsigned short usRemotePort, const char*, int,
                 unsigned int uiConnectionSocketIndex) override
    {
        SystemAddress target;
        target.port = usRemotePort;
        // The order of these tests matters: SetBinaryAddress fills in target, and FindRemote then
        // compares it. A host name is resolved here, which can block. Records that are connecting
        // or closing count towards the maximum, and an address still closing cannot be connected
        // to again until its record is gone.
        if (!IsActive() || uiConnectionSocketIndex >= m_vpHosts.size() || !target.SetBinaryAddress(szHost) ||
            usRemotePort == 0 || FindRemote(target) != nullptr || m_vpRemotes.size() >= m_usMaxConnections)
        {
            return false;
        }
        const ENetAddress address = ToENetAddress(target);
        ENetPeer* pPeer = enet_host_connect(m_vpHosts[uiConnectionSocketIndex], &address, CHANNEL_COUNT, CONNECT_MAGIC);
        if (pPeer == nullptr)
        {
            return false;
        }
        // Marks the record as started by this side, which makes HandleEvent send the hello once
        // ENet has connected.
        CRemote& remote = AddRemote(pPeer, uiConnectionSocketIndex, target, true);
        ApplyTimeout(remote, m_timeoutDefault);
        return true;
    }

    // The caller asked for the end, so no message about it is queued; the plug-ins are told if the
    // connection was established. An unknown or already closing address is ignored.
    void CloseConnection(SystemAddress target, bool bSendDisconnectionNotification, unsigned char) override
    {
        CRemote* pRemote = FindRemote(target);
        if (pRemote == nullptr || pRemote->eState == CRemote::CLOSING)
        {
            return;
        }
        const bool bWasConnected = pRemote->eState == CRemote::CONNECTED;
        if (bWasConnected && bSendDisconnectionNotification)
        {
            enet_peer_disconnect(pRemote->pPeer, DISCONNECT_NOTIFY);
            // The record stays until ENet reports the disconnect. Until then HandleEvent drops
            // whatever the other side still sends.
            pRemote->eState = CRemote::CLOSING;
        }
        else
        {
            // A reset sends nothing and raises no event here, so the record has to be removed at
            // once. The ENet slot itself stays in the host's table, which lets RemoveRemote still
            // clear its data pointer.
            enet_peer_reset(pRemote->pPeer);
            RemoveRemote(pRemote);
        }
        if (bWasConnected)
        {
            ForEachPlugin([&](PluginInterface* pPlugin) { pPlugin->OnCloseConnection(this, target); });
        }
    }

    bool IsConnected(SystemAddress target) const override
    {
        const CRemote* pRemote = FindRemote(target);
        return pRemote != nullptr && pRemote->eState == CRemote::CONNECTED;
    }

    // pusNumberOfSystems is the array's capacity on entry and the number written on return. With a
    // null array it is only set to the number of connected systems. With three connected, a
    // capacity of 2 gives 2 addresses, and a null array gives 3.
    bool GetConnectionList(SystemAddress* pRemoteSystems, unsigned short* pusNumberOfSystems) const override
    {
        if (pusNumberOfSystems == nullptr)
        {
            return false;
        }
        unsigned short usCount = 0;
        for (const auto& pRemote : m_vpRemotes)
        {
            if (pRemote->eState != CRemote::CONNECTED)
            {
                continue;
            }
            if (pRemoteSystems != nullptr)
            {
                if (usCount >= *pusNumberOfSystems)
                {
                    break;
                }
                pRemoteSystems[usCount] = pRemote->address;
            }
            ++usCount;
        }
        *pusNumberOfSystems = usCount;
        return true;
    }

    void Ping(const char* szHost, unsigned short usRemotePort, bool bOnlyReplyOnAcceptingConnections,
              unsigned int uiConnectionSocketIndex) override
    {
        SystemAddress target;
        target.port = usRemotePort;
        if (!target.SetBinaryAddress(szHost))
        {
            return;
        }
        BitStream stream;
        stream.Write(GetTime());
        stream.Write(static_cast<unsigned char>(bOnlyReplyOnAcceptingConnections ? 1 : 0));
        // Room for the longest answer: a pong is never larger than its ping.
        const std::vector<unsigned char> vPadding(MAX_UNCONNECTED_PAYLOAD - 1, 0);
        // Four bytes of time, one flag byte and 1199 of padding make 1204. The longest pong, four
        // bytes of time and 1200 of response, is just as long and so passes the size test in
        // HandleUnconnected.
        stream.Write(reinterpret_cast<const char*>(vPadding.data()), unsigned(vPadding.size()));
        SendUnconnectedMessage(uiConnectionSocketIndex, target, UNCONNECTED_PING, stream.GetData(),
                               stream.GetNumberOfBytesUsed());
    }

    void AdvertiseSystem(const char* szHost, unsigned short usRemotePort, const char* pData, int iDataLength,
                         unsigned int uiConnectionSocketIndex) override
    {
        SystemAddress target;
        target.port = usRemotePort;
        if (!target.SetBinaryAddress(szHost) || iDataLength < 0 || unsigned(iDataLength) > MAX_UNCONNECTED_PAYLOAD)
        {
            return;
        }
        SendUnconnectedMessage(uiConnectionSocketIndex, target, UNCONNECTED_ADVERTISE,
                               reinterpret_cast<const unsigned char*>(pData), unsigned(iDataLength));
    }

    // The caller's bytes are not sent. A bare punch datagram leaves from the first socket, since
    // opening the path needs no content.
    void SendUnconnected(const char*, unsigned int, SystemAddress target) override
    {
        SendUnconnectedMessage(0, target, UNCONNECTED_PUNCH, nullptr, 0);
    }

    bool Send(const char* pData, int iLength, PacketPriority priority, PacketReliability reliability,
              char cOrderingChannel, SystemAddress target, bool bBroadcast) override
    {
        return SendList(&pData, &iLength, 1, priority, reliability, cOrderingChannel, target, bBroadcast);
    }

    // Joins the pieces into one message. The priority has no effect, because ENet sends in its own
    // order. True means that ENet took the message, not that it arrived.
    bool SendList(const char* const* ppData, const int* piLengths, int iParameters, PacketPriority,
                  PacketReliability reliability, char cOrderingChannel, SystemAddress target, bool bBroadcast) override
    {
        size_t uiLength = 0;
        for (int i = 0; i < iParameters; ++i)
        {
            // One bad piece refuses the whole message before anything is allocated. A null piece
            // is allowed when its length is 0.
            if (piLengths[i] < 0 || (ppData[i] == nullptr && piLengths[i] > 0))
            {
                return false;
            }
            uiLength += size_t(piLengths[i]);
        }
        // An empty message is refused because its first byte has to be the message number.
        // HandleData drops empty ones on arrival for the same reason.
        if (!IsActive() || iParameters <= 0 || uiLength == 0 || uiLength > MAX_MESSAGE_BYTES)
        {
            return false;
        }
        enet_uint8 ucChannel = CHANNEL_UNORDERED;
        enet_uint32 uiFlags = 0;
        switch (reliability)
        {
        case UNRELIABLE:
            // Unsequenced messages are delivered as they come, so a late one is not dropped for a
            // newer one on the same channel.
            uiFlags = ENET_PACKET_FLAG_UNSEQUENCED;
            break;
        case UNRELIABLE_SEQUENCED:
            // Without a flag ENet sends unreliably but in sequence, so a message that arrives
            // after a newer one on its channel is dropped.
            ucChannel = OrderingChannel(cOrderingChannel);
            break;
        case RELIABLE:
            // ENet keeps reliable messages in order within a channel, so a lost one also delays
            // the later RELIABLE ones. Their own channel keeps that delay away from the ordered
            // streams.
            uiFlags = ENET_PACKET_FLAG_RELIABLE;
            break;
        case RELIABLE_ORDERED:
        case RELIABLE_SEQUENCED:
            // ENet has no sequenced reliable kind: every message is kept, in order.
            uiFlags = ENET_PACKET_FLAG_RELIABLE;
            ucChannel = OrderingChannel(cOrderingChannel);
            break;
        }
        if (!bBroadcast)
        {
            // One system: the common case, without walking the connections twice.
            CRemote* pRemote = FindRemote(target);
            if (pRemote == nullptr || pRemote->eState != CRemote::CONNECTED)
            {
                return false;
            }
            ENetPacket* pPacket = CreatePacket(ppData, piLengths, iParameters, uiLength, uiFlags);
            if (pPacket == nullptr)
            {
                return false;
            }
            if (enet_peer_send(pRemote->pPeer, ucChannel, pPacket) != 0)
            {
                // ENet takes the packet over only when the send succeeds; after a failure it is
                // still ours to free.
                enet_packet_destroy(pPacket);
                return false;
            }
            ++pRemote->statistics.messagesSent;
            pRemote->statistics.bytesSent += uiLength;
            return true;
        }
        return Broadcast(ppData, piLengths, iParameters, uiLength, uiFlags, ucChannel, target);
    }

    bool Send(const BitStream* pBitStream, PacketPriority priority, PacketReliability reliability,
              char cOrderingChannel, SystemAddress target, bool bBroadcast) override
    {
        return Send(reinterpret_cast<const char*>(pBitStream->GetData()), int(pBitStream->GetNumberOfBytesUsed()),
                    priority, reliability, cOrderingChannel, target, bBroadcast);
    }

    // Services the network at most once a call and returns null once between batches, so a
    // caller's loop ends. If one service brings three packets, calls one to three return them,
    // call four returns null without servicing, and call five services again.
    Packet* Receive() override
    {
        if (!HasReleasablePacket())
        {
            if (m_bDelivering)
            {
                // The caller's loop has taken what the last service brought:
                // it ends here, and its next call services the network again.
                m_bDelivering = false;
                return nullptr;
            }
            Pump();
        }
        while (HasReleasablePacket())
        {
            Packet* pPacket = m_dIncoming.front().pPacket;
            // Taken off the queue before the plug-ins see it, because a hook may call Shutdown,
            // which frees everything still queued.
            m_dIncoming.pop_front();
            // False means that a plug-in kept or freed the packet, so it must not be touched again
            // and the loop tries the next one.
            if (PassThroughPlugins(pPacket))
            {
                m_bDelivering = true;
                return pPacket;
            }
        }
        m_bDelivering = false;
        return nullptr;
    }

    void DeallocatePacket(Packet* pPacket) override
    {
        // Packet has no virtual destructor, so the block must be deleted as the type it was made
        // as. Only packets made by this code may come here. Null is accepted.
        auto* pBlock = static_cast<CPacketBlock*>(pPacket);
        if (pBlock == nullptr)
        {
            return;
        }
        // Blocks that only held an ENet packet serve the next ones: most
        // packets are messages, and this spares an allocation for each.
        if (pBlock->vBytes.capacity() == 0 && m_uiSpareBlocks < SPARE_PACKET_BLOCKS)
        {
            // The message is released now and not at the next reuse, so a spare block holds no
            // ENet memory.
            if (pBlock->pENetPacket != nullptr)
            {
                enet_packet_destroy(pBlock->pENetPacket);
                pBlock->pENetPacket = nullptr;
            }
            m_apSpareBlocks[m_uiSpareBlocks++].reset(pBlock);
            return;
        }
        delete pBlock;
    }

    SystemAddress GetInternalID(SystemAddress) const override { return m_internalID; }

    // How this peer looks from the other side, learned in the handshake. An unassigned target
    // takes the first connection that knows it. Systems behind different routes may see different
    // addresses.
    SystemAddress GetExternalID(SystemAddress target) const override
    {
        for (const auto& pRemote : m_vpRemotes)
        {
            if ((target == UNASSIGNED_SYSTEM_ADDRESS || pRemote->address == target) &&
                pRemote->externalID != UNASSIGNED_SYSTEM_ADDRESS)
            {
                return pRemote->externalID;
            }
        }
        return UNASSIGNED_SYSTEM_ADDRESS;
    }

    // The mean of the last five samples at most, rounded down: 30, 31 and 33 ms give 94 / 3 = 31.
    // The result is -1 when the target is not connected or no pong has come back yet.
    int GetAveragePing(SystemAddress target) const override
    {
        const CRemote* pRemote = FindConnected(target);
        if (pRemote == nullptr || pRemote->dPings.empty())
        {
            return -1;
        }
        int iSum = 0;
        for (int iPing : pRemote->dPings)
        {
            iSum += iPing;
        }
        return iSum / int(pRemote->dPings.size());
    }

    int GetLastPing(SystemAddress target) const override
    {
        const CRemote* pRemote = FindConnected(target);
        return pRemote == nullptr || pRemote->dPings.empty() ? -1 : pRemote->dPings.back();
    }

    int GetLowestPing(SystemAddress target) const override
    {
        const CRemote* pRemote = FindConnected(target);
        // The lowest of the whole connection, not only of the samples still kept.
        return pRemote == nullptr || pRemote->dPings.empty() ? -1 : pRemote->iLowestPing;
    }

    // With an unassigned target the value becomes the default for later connections and is applied
    // to all present ones. Otherwise it changes that one connection, or nothing when the address
    // is unknown.
    void SetTimeoutTime(RakNetTime timeMS, SystemAddress target) override
    {
        if (target == UNASSIGNED_SYSTEM_ADDRESS)
        {
            m_timeoutDefault = timeMS;
        }
        for (auto& pRemote : m_vpRemotes)
        {
            if (target == UNASSIGNED_SYSTEM_ADDRESS || pRemote->address == target)
            {
                ApplyTimeout(*pRemote, timeMS);
            }
        }
    }

    // The result points at one buffer that the peer owns. The next successful call overwrites it,
    // for whichever connection, so copy what must last.
    RakNetStatistics* GetStatistics(SystemAddress target) override
    {
        const CRemote* pRemote = FindConnected(target);
        if (pRemote == nullptr)
        {
            return nullptr;
        }
        m_statistics = pRemote->statistics;
        // ENet keeps these counters itself, so they are read at each call and laid over the copied
        // message counts.
        m_statistics.packetsSent = pRemote->pPeer->packetsSent;
        m_statistics.packetsLost = pRemote->pPeer->packetsLost;
        m_statistics.roundTripTime = pRemote->pPeer->roundTripTime;
        m_statistics.roundTripTimeVariance = pRemote->pPeer->roundTripTimeVariance;
        // In the record connectionTime is the moment the connection was established; here it
        // becomes the milliseconds since then.
        m_statistics.connectionTime = GetTime() - pRemote->connectionTime;
        return &m_statistics;
    }

    void ApplyNetworkSimulator(double dMaxSendBPS, unsigned short usMinExtraPing,
                               unsigned short usExtraPingVariance) override
    {
        m_usMinExtraPing = usMinExtraPing;
        m_usExtraPingVariance = usExtraPingVariance;
        // Converts bits to bytes a second: 64,000 gives 8,000. The cap keeps the result within 32
        // bits. 0 is ENet's value for no limit and also stands for a rate of zero or below.
        m_uiOutgoingBandwidth = dMaxSendBPS > 0.0 ? enet_uint32(std::min(dMaxSendBPS / 8.0, 4.0e9)) : 0;
        for (ENetHost* pHost : m_vpHosts)
        {
            enet_host_bandwidth_limit(pHost, 0, m_uiOutgoingBandwidth);
        }
    }

    bool IsNetworkSimulatorActive() const override
    {
        return m_usMinExtraPing > 0 || m_usExtraPingVariance > 0 || m_uiOutgoingBandwidth > 0;
    }

    // Asks the plug-in once about each of the 256 message numbers and keeps the answers at the
    // same index as the plug-in. Null, or a plug-in already attached, changes nothing.
    void AttachPlugin(PluginInterface* pPlugin) override
    {
        if (pPlugin == nullptr || std::find(m_vpPlugins.begin(), m_vpPlugins.end(), pPlugin) != m_vpPlugins.end())
        {
            return;
        }
        std::bitset<MESSAGE_VALUES> receives;
        for (size_t i = 0; i < MESSAGE_VALUES; ++i)
        {
            receives[i] = pPlugin->ReceivesMessage(static_cast<MessageID>(i));
        }
        m_vpPlugins.push_back(pPlugin);
        m_vPluginReceives.push_back(receives);
        m_anyPluginReceives |= receives;
        pPlugin->OnAttach(this);
    }

    void DetachPlugin(PluginInterface* pPlugin) override
    {
        auto it = std::find(m_vpPlugins.begin(), m_vpPlugins.end(), pPlugin);
        if (it == m_vpPlugins.end())
        {
            return;
        }
        // Has to come before the plug-in itself is erased: the index is worked out from the
        // iterator, which that erase invalidates.
        m_vPluginReceives.erase(m_vPluginReceives.begin() + (it - m_vpPlugins.begin()));
        m_vpPlugins.erase(it);
        // Rebuilt from the remaining plug-ins, because clearing the leaving one's bits would also
        // clear those that another one shares.
        m_anyPluginReceives.reset();
        for (const std::bitset<MESSAGE_VALUES>& receives : m_vPluginReceives)
        {
            m_anyPluginReceives |= receives;
        }
        pPlugin->OnDetach(this);
    }

    // Called by ENet for every datagram a socket of this peer receives.
    static int ENET_CALLBACK Intercept(ENetHost* pHost, ENetEvent*)
    {
        RakPeer* pPeer = t_pServicingPeer;
        // The datagram must hold the eight magic bytes and at least one more, since
        // HandleUnconnected reads a type byte without testing. Returning 0 leaves the datagram to
        // ENet; 1 tells ENet that it has been dealt with.
        if (pPeer == nullptr || pHost->receivedDataLength < sizeof(UNCONNECTED_MAGIC) + 1 ||
            std::memcmp(pHost->receivedData, UNCONNECTED_MAGIC, sizeof(UNCONNECTED_MAGIC)) != 0)
        {
            return 0;
        }
        pPeer->HandleUnconnected(ToSystemAddress(pHost->receivedAddress),
                                 pHost->receivedData + sizeof(UNCONNECTED_MAGIC),
                                 pHost->receivedDataLength - sizeof(UNCONNECTED_MAGIC));
        return 1;
    }

private:
    // What the peer knows of one connection beyond ENet's own state. ENet's slot keeps a raw
    // pointer to it, so it lives on the heap and does not move when m_vpRemotes grows.
    struct CRemote
    {
        enum EState
        {
            CONNECTING, // ENet connecting, or connected and the handshake not done
            CONNECTED,
            // This side has ended the connection and waits for ENet's disconnect event; its
            // arriving messages are dropped.
            CLOSING,
        };
        ENetPeer* pPeer = nullptr;
        size_t uiSocket = 0;
        SystemAddress address;
        // True when this side called Connect. It settles who sends hello and who answers welcome,
        // and whether a failed handshake is reported to the application.
        bool bInitiated = false;
        EState eState = CONNECTING;
        SystemAddress externalID;
        // The start of the attempt while connecting, by which stalled handshakes are found, and
        // from Establish on the start of the connection.
        RakNetTime connectionTime = 0;
        RakNetTime lastPingSent = 0;
        std::deque<int> dPings;
        int iLowestPing = 0;
        RakNetStatistics statistics;
        // Messages that arrived before the handshake ended, delivered after it.
        std::vector<Packet*> vpEarly;
        size_t uiEarlyBytes = 0;
        // The time-out asked for; the one applied may be longer (BoundTimers).
        enet_uint32 timeout = 10000;
        // ENet's loss counter at the last look. BoundTimers goes through the messages again only
        // when the counter has changed.
        enet_uint32 uiLossesSeen = 0;
    };

    // A releaseAt of 0 means that the packet may be handed out at once.
    struct CQueued
    {
        RakNetTime releaseAt;
        Packet* pPacket;
    };

    ENetHost* CreateHost(const SocketDescriptor& descriptor)
    {
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        address.port = descriptor.port;
        // Headless runs (tests) keep every socket on the address the environment names.
        const char* szBind =
            descriptor.hostAddress[0] != '\0' ? descriptor.hostAddress : std::getenv("SKARVEL_NET_BIND_ADDRESS");
        if (szBind != nullptr && *szBind != '\0')
        {
            SystemAddress bind;
            // A bind address that does not resolve makes start-up fail, where an absent or empty
            // one leaves the socket on every interface.
            if (!bind.SetBinaryAddress(szBind))
            {
                return nullptr;
            }
            address.host = bind.binaryAddress;
        }
        ENetHost* pHost =
            enet_host_create(&address, size_t(m_usMaxConnections) + SPARE_ENET_PEERS, CHANNEL_COUNT, 0, 0);
        if (pHost != nullptr)
        {
            pHost->maximumPacketSize = MAX_MESSAGE_BYTES;
            pHost->maximumWaitingData = MAX_WAITING_BYTES;
            pHost->intercept = &RakPeer::Intercept;
            // LAN discovery asks a broadcast address.
            enet_socket_set_option(pHost->socket, ENET_SOCKOPT_BROADCAST, 1);
            if (m_uiOutgoingBandwidth > 0)
            {
                enet_host_bandwidth_limit(pHost, 0, m_uiOutgoingBandwidth);
            }
        }
        return pHost;
    }

    void DestroyHosts()
    {
        for (ENetHost* pHost : m_vpHosts)
        {
            enet_host_destroy(pHost);
        }
        m_vpHosts.clear();
    }

    bool HasOpenPeers() const
    {
        for (ENetHost* pHost : m_vpHosts)
        {
            for (size_t i = 0; i < pHost->peerCount; ++i)
            {
                if (pHost->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
                {
                    return true;
                }
            }
        }
        return false;
    }

    static enet_uint8 OrderingChannel(char cChannel)
    {
        // Made unsigned first, as char may be signed: -1 becomes 255, which is out of range and
        // falls back to channel 0 instead of indexing below it.
        const unsigned char ucChannel = static_cast<unsigned char>(cChannel);
        return ucChannel < NUMBER_OF_ORDERED_STREAMS ? ucChannel : 0;
    }

    void ApplyTimeout(CRemote& remote, RakNetTime timeMS)
    {
        // Never under 100 ms. The value asked for is kept apart from the one applied, so
        // BoundTimers can work the time-out out afresh as the round trip changes.
        remote.timeout = std::max<enet_uint32>(timeMS, 100u);
        BoundTimers(remote);
    }

    // The longest wait before a reliable message is sent again, from the
    // measured round trip (ENet's first wait is roundTripTime + 4 variances).
    static enet_uint32 ResendBound(const ENetPeer& peer)
    {
        // A round trip of 50 ms with variance 5 gives 2 * (50 + 20) = 140, raised to 200. With 100
        // and 25 it is 2 * 200 = 400.
        return std::max(RESEND_BOUND_ROUND_TRIPS * (peer.roundTripTime + 4 * peer.roundTripTimeVariance),
                        MIN_RESEND_BOUND_MS);
    }

    // Holds the resend intervals ENet has doubled since the last look (it
    // counts every such resend as a loss) to the bound, and the time-out to
    // at least TIMEOUT_RESENDS bounded intervals: a connection is dropped
    // only when nothing at all came back for the time-out.
    void BoundTimers(CRemote& remote) { BoundTimers(*remote.pPeer, remote.timeout, remote.uiLossesSeen); }

    static void BoundTimers(ENetPeer& peer, enet_uint32 uiAskedTimeout, enet_uint32& uiLossesSeen)
    {
        const enet_uint32 uiBound = ResendBound(peer);
        // With a bound of 400 ms, four resends take 1600 and an asked time-out of 10,000 stands.
        // With a round trip of 1000 and variance 300 the bound is 4400, and the time-out grows to
        // 17,600.
        const enet_uint32 uiTimeout = std::max(uiAskedTimeout, TIMEOUT_RESENDS * uiBound);
        peer.timeoutLimit = ENET_PEER_TIMEOUT_LIMIT;
        // ENet drops a peer at the minimum after enough failed resends and at the maximum in any
        // case. Equal values make the time alone decide.
        peer.timeoutMinimum = uiTimeout;
        peer.timeoutMaximum = uiTimeout;
        // ENet doubles an interval only when it also counts a loss, so with an unchanged counter
        // there is nothing to cut and the lists need no walk.
        if (peer.packetsLost == uiLossesSeen)
        {
            return;
        }
        uiLossesSeen = peer.packetsLost;
        // Both lists are needed, because a message due for a resend moves from the sent ones back
        // to the outgoing ones and keeps its doubled interval there.
        for (ENetList* pList : {&peer.sentReliableCommands, &peer.outgoingCommands})
        {
            for (ENetListIterator it = enet_list_begin(pList); it != enet_list_end(pList); it = enet_list_next(it))
            {
                // The list node is the first member of ENet's command, so a node's address is also
                // the command's address.
                auto* pCommand = reinterpret_cast<ENetOutgoingCommand*>(it);
                pCommand->roundTripTimeout = std::min(pCommand->roundTripTimeout, uiBound);
            }
        }
        // ENet looks at its sent messages again only at nextTimeout.
        if (!enet_list_empty(&peer.sentReliableCommands))
        {
            const auto* pFirst =
                reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&peer.sentReliableCommands));
            const enet_uint32 uiDue = pFirst->sentTime + pFirst->roundTripTimeout;
            // Without this a shortened interval would take effect only at the old moment. A
            // message sent at 5000 and cut from 1600 to 400 ms is due at 5400, so a nextTimeout of
            // 6600 moves forward to 5400.
            if (ENET_TIME_LESS(uiDue, peer.nextTimeout))
            {
                peer.nextTimeout = uiDue;
            }
        }
    }

    // ENet refuses a connection's new messages while all it holds for it
    // reaches maximumWaitingData, one host-wide value. Whole messages that wait
    // for an earlier one were really sent and leave room: only what the
    // unfinished ones reserve counts against MAX_WAITING_BYTES. (Were whole
    // ones counted, a lossy burst could fill the bound and the earlier message
    // that the others wait for would be refused for ever.)
    static void BoundWaitingData(ENetHost& host)
    {
        // The largest amount of any one connection, not their sum, because the host's bound is
        // compared with each connection separately.
        size_t uiMostWhole = 0;
        for (size_t i = 0; i < host.peerCount; ++i)
        {
            const ENetPeer& peer = host.peers[i];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.totalWaitingData == 0)
            {
                continue;
            }
            size_t uiUnfinished = 0;
            for (size_t c = 0; c < peer.channelCount; ++c)
            {
                ENetChannel& channel = peer.channels[c];
                for (ENetList* pList : {&channel.incomingReliableCommands, &channel.incomingUnreliableCommands})
                {
                    for (ENetListIterator it = enet_list_begin(pList); it != enet_list_end(pList);
                         it = enet_list_next(it))
                    {
                        const auto* pCommand = reinterpret_cast<const ENetIncomingCommand*>(it);
                        if (pCommand->fragmentsRemaining > 0 && pCommand->packet != nullptr)
                        {
                            // Counts the full size of the message even if a single fragment has
                            // arrived, as that is what ENet has reserved.
                            uiUnfinished += pCommand->packet->dataLength;
                        }
                    }
                }
            }
            // The inner min keeps the unsigned subtraction from going below zero. A connection
            // that holds 100 KiB, 40 of them unfinished, has 60 KiB of whole messages, which sets
            // the host's bound to 256 + 60 = 316 KiB.
            uiMostWhole = std::max(uiMostWhole, peer.totalWaitingData - std::min(uiUnfinished, peer.totalWaitingData));
        }
        // Whole messages are held to ENet's own bound. The value is one for
        // all connections: one whose whole messages wait gives the others that
        // much room for unfinished ones as well, never more than what it really sent.
        host.maximumWaitingData =
            MAX_WAITING_BYTES + std::min<size_t>(uiMostWhole, ENET_HOST_DEFAULT_MAXIMUM_WAITING_DATA);
    }

    // Every ENet peer in use, those that ENet is still connecting on its own
    // (an incoming connection before it is acknowledged) included.
    void BoundAllTimers()
    {
        for (ENetHost* pHost : m_vpHosts)
        {
            for (size_t i = 0; i < pHost->peerCount; ++i)
            {
                ENetPeer& peer = pHost->peers[i];
                if (peer.state == ENET_PEER_STATE_DISCONNECTED)
                {
                    continue;
                }
                // A slot has a record from AddRemote until RemoveRemote; between ENet's first
                // contact and its connect event an incoming peer has none.
                if (auto* pRemote = static_cast<CRemote*>(peer.data))
                {
                    BoundTimers(*pRemote);
                }
                else
                {
                    // Few messages wait on such a peer: they are looked at every time.
                    enet_uint32 uiUnseen = peer.packetsLost + 1;
                    // uiUnseen differs from the loss counter, so BoundTimers does not return
                    // early. What it writes back is thrown away.
                    BoundTimers(peer, m_timeoutDefault, uiUnseen);
                }
            }
        }
    }

    // The returned reference stays valid while other records come and go, and ends with
    // RemoveRemote for this one.
    CRemote& AddRemote(ENetPeer* pPeer, size_t uiSocket, const SystemAddress& address, bool bInitiated)
    {
        auto pRemote = std::make_unique<CRemote>();
        pRemote->pPeer = pPeer;
        pRemote->uiSocket = uiSocket;
        pRemote->address = address;
        pRemote->bInitiated = bInitiated;
        pRemote->connectionTime = GetTime();
        pPeer->data = pRemote.get();
        m_vpRemotes.push_back(std::move(pRemote));
        return *m_vpRemotes.back();
    }

    // Destroys the record, so the caller must copy what it still needs beforehand and must not use
    // any reference to it afterwards.
    void RemoveRemote(CRemote* pRemote)
    {
        for (Packet* pPacket : pRemote->vpEarly)
        {
            DeallocatePacket(pPacket);
        }
        // ENet reuses its slots and leaves data alone, so a pointer kept here would pass for the
        // record of the next connection.
        pRemote->pPeer->data = nullptr;
        m_vpRemotes.erase(std::find_if(m_vpRemotes.begin(), m_vpRemotes.end(),
                                       [&](const std::unique_ptr<CRemote>& p) { return p.get() == pRemote; }));
    }

    CRemote* FindRemote(const SystemAddress& address) const
    {
        for (const auto& pRemote : m_vpRemotes)
        {
            if (pRemote->address == address)
            {
                return pRemote.get();
            }
        }
        return nullptr;
    }

    const CRemote* FindConnected(const SystemAddress& address) const
    {
        const CRemote* pRemote = FindRemote(address);
        return pRemote != nullptr && pRemote->eState == CRemote::CONNECTED ? pRemote : nullptr;
    }

    // Only established incoming connections count. Those still in their handshake do not, so the
    // limit is tested when a hello arrives.
    size_t CountIncoming() const
    {
        return size_t(std::count_if(m_vpRemotes.begin(), m_vpRemotes.end(),
                                    [](const std::unique_ptr<CRemote>& p)
                                    { return !p->bInitiated && p->eState == CRemote::CONNECTED; }));
    }

    // The pieces go straight into the ENet packet, each copied once.
    static ENetPacket* CreatePacket(const char* const* ppData, const int* piLengths, int iParameters, size_t uiLength,
                                    enet_uint32 uiFlags)
    {
        // With null data ENet allocates the room without filling it, so the pieces must add up to
        // exactly uiLength. Pieces of 1, 0 and 12 bytes land at offset 0, nowhere, and offset 1 of
        // a 13-byte packet.
        ENetPacket* pPacket = enet_packet_create(nullptr, uiLength, uiFlags);
        if (pPacket != nullptr)
        {
            unsigned char* pOut = pPacket->data;
            for (int i = 0; i < iParameters; ++i)
            {
                if (piLengths[i] > 0)
                {
                    std::memcpy(pOut, ppData[i], size_t(piLengths[i]));
                    pOut += piLengths[i];
                }
            }
        }
        return pPacket;
    }

    // Sends to every connection but target's (target may be unassigned).
    bool Broadcast(const char* const* ppData, const int* piLengths, int iParameters, size_t uiLength,
                   enet_uint32 uiFlags, enet_uint8 ucChannel, const SystemAddress& target)
    {
        auto isAddressed = [&](const CRemote& remote)
        { return remote.address != target && remote.eState == CRemote::CONNECTED; };
        // With nobody to send to, the broadcast succeeds without building a packet.
        if (std::none_of(m_vpRemotes.begin(), m_vpRemotes.end(),
                         [&](const std::unique_ptr<CRemote>& pRemote) { return isAddressed(*pRemote); }))
        {
            return true;
        }
        ENetPacket* pPacket = CreatePacket(ppData, piLengths, iParameters, uiLength, uiFlags);
        if (pPacket == nullptr)
        {
            return false;
        }
        for (auto& pRemote : m_vpRemotes)
        {
            // All receivers share one packet. ENet counts a reference for each queued send and
            // frees the packet when the last is done.
            if (isAddressed(*pRemote) && enet_peer_send(pRemote->pPeer, ucChannel, pPacket) == 0)
            {
                ++pRemote->statistics.messagesSent;
                pRemote->statistics.bytesSent += uiLength;
            }
        }
        // No send took the packet, so ENet will not free it.
        if (pPacket->referenceCount == 0)
        {
            enet_packet_destroy(pPacket);
        }
        return true;
    }

    void Queue(Packet* pPacket)
    {
        RakNetTime releaseAt = 0;
        if (m_usMinExtraPing > 0 || m_usExtraPingVariance > 0)
        {
            // With a minimum of 50 and a variance of 20 the delay is between 50 and 70 ms. It is
            // applied to arriving packets, the peer's own notices included.
            releaseAt = GetTime() + m_usMinExtraPing +
                        (m_usExtraPingVariance > 0 ? RakNetTime(m_random() % (m_usExtraPingVariance + 1u)) : 0);
        }
        // Delayed packets keep their arrival order.
        if (!m_dIncoming.empty())
        {
            // If the last packet waits until 1070 and this one drew 1055, it waits until 1070 too.
            // A packet queued after the delays are switched off still stays behind the delayed
            // ones.
            releaseAt = std::max(releaseAt, m_dIncoming.back().releaseAt);
        }
        m_dIncoming.push_back({releaseAt, pPacket});
    }

    bool HasReleasablePacket() const
    {
        // The signed difference holds across the clock's wrap: at time 5, a release time 5 ms
        // before the wrap gives 10, which is due.
        return !m_dIncoming.empty() &&
               (m_dIncoming.front().releaseAt == 0 || int32_t(GetTime() - m_dIncoming.front().releaseAt) >= 0);
    }

    // Calls f on each plug-in attached when the call began, so a plug-in may
    // attach or detach plug-ins from inside its hooks. An f that answers bool
    // stops the walk with false, which is then the result.
    template <class F> bool ForEachPlugin(F f)
    {
        // Up to 16 plug-ins are copied to the stack, which spares an allocation on a path that
        // runs for many packets. A plug-in detached during the walk is still called from the copy,
        // so it must outlive the walk.
        constexpr size_t LOCAL_PLUGINS = 16;
        PluginInterface* apLocal[LOCAL_PLUGINS];
        std::vector<PluginInterface*> vpMany;
        PluginInterface** ppPlugins = apLocal;
        const size_t uiCount = m_vpPlugins.size();
        if (uiCount > LOCAL_PLUGINS)
        {
            vpMany = m_vpPlugins;
            ppPlugins = vpMany.data();
        }
        else
        {
            std::copy(m_vpPlugins.begin(), m_vpPlugins.end(), apLocal);
        }
        for (size_t i = 0; i < uiCount; ++i)
        {
            // Chosen at compile time from what f returns, so a callback that returns nothing needs
            // no dummy result.
            if constexpr (std::is_same_v<decltype(f(ppPlugins[i])), bool>)
            {
                if (!f(ppPlugins[i]))
                {
                    return false;
                }
            }
            else
            {
                f(ppPlugins[i]);
            }
        }
        return true;
    }

    // True when the packet goes on to the application. On false it has been freed or belongs to a
    // plug-in.
    bool PassThroughPlugins(Packet* pPacket)
    {
        if (pPacket->length > 0 && !m_anyPluginReceives[pPacket->data[0]])
        {
            return true;
        }
        return ForEachPlugin(
            [&](PluginInterface* pPlugin)
            {
                switch (pPlugin->OnReceive(this, pPacket))
                {
                case RR_STOP_PROCESSING_AND_DEALLOCATE:
                    // The three results differ in ownership: here the peer frees the packet, with
                    // RR_STOP_PROCESSING the plug-in has taken it and must deallocate it later,
                    // and otherwise the next plug-in sees it.
                    DeallocatePacket(pPacket);
                    return false;
                case RR_STOP_PROCESSING:
                    return false;
                case RR_CONTINUE_PROCESSING:
                    break;
                }
                return true;
            });
    }

    void Pump()
    {
        if (!IsActive())
        {
            return;
        }
        // Restored afterwards, because a hook may service another peer on this same thread.
        RakPeer* pPrevious = t_pServicingPeer;
        t_pServicingPeer = this;
        // The host count is read again at every step, here and in the event loop, because a hook
        // may shut the peer down and empty the list.
        for (size_t i = 0; i < m_vpHosts.size(); ++i)
        {
            t_uiServicingSocket = i;
            // Done before servicing, so that ENet judges new messages by what is waiting now and
            // not by the bound of an earlier round.
            BoundWaitingData(*m_vpHosts[i]);
            ENetEvent event;
            for (size_t uiEvents = 0;
                 uiEvents < EVENTS_PER_PUMP && i < m_vpHosts.size() && enet_host_service(m_vpHosts[i], &event, 0) > 0;
                 ++uiEvents)
            {
                HandleEvent(i, event);
            }
        }
        t_pServicingPeer = pPrevious;
        // Follows the events, so the bounds use the round trips and losses just measured. Pings
        // come after stalled handshakes are gone, and plug-ins update last, on settled
        // connections.
        BoundAllTimers();
        AbandonStalledHandshakes();
        SendPings();
        ForEachPlugin([&](PluginInterface* pPlugin) { pPlugin->Update(this); });
    }

    void HandleEvent(size_t uiSocket, const ENetEvent& event)
    {
        auto* pRemote = static_cast<CRemote*>(event.peer->data);
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            if (pRemote == nullptr)
            {
                // An incoming connection: the handshake decides whether it stays.
                if (event.data != CONNECT_MAGIC)
                {
                    // Reset without a notice. No record was made, so nothing else needs undoing.
                    enet_peer_reset(event.peer);
                    return;
                }
                // The record starts as connecting, and the application hears nothing until a valid
                // hello arrives.
                AddRemote(event.peer, uiSocket, ToSystemAddress(event.peer->address), false);
                ApplyTimeout(*m_vpRemotes.back(), m_timeoutDefault);
                return;
            }
            if (pRemote->bInitiated)
            {
                BitStream hello;
                hello.Write(static_cast<unsigned char>(SYS_HELLO));
                hello.Write(CONNECT_MAGIC);
                // The address at which this side reaches the other one. The receiver keeps it as
                // its external address.
                WriteAddress(hello, pRemote->address);
                SendSystem(*pRemote, hello, ENET_PACKET_FLAG_RELIABLE);
            }
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            if (pRemote != nullptr && pRemote->eState != CRemote::CLOSING)
            {
                if (event.channelID == CHANNEL_SYSTEM)
                {
                    HandleSystem(*pRemote, event.packet->data, event.packet->dataLength);
                }
                else
                {
                    HandleData(*pRemote, event.packet);
                    // HandleData now owns the ENet packet, so the destroy below must not run for
                    // it.
                    return;
                }
            }
            enet_packet_destroy(event.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            // There may be no record, as when ENet gives up a peer that never got one.
            if (pRemote != nullptr)
            {
                HandleDisconnect(pRemote, event.data);
            }
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
        }
    }

    // A packet that keeps the ENet packet it arrived in (its bytes are not copied).
    Packet* AdoptPacket(const SystemAddress& source, ENetPacket* pENetPacket)
    {
        std::unique_ptr<CPacketBlock> pBlock;
        if (m_uiSpareBlocks > 0)
        {
            // Every field a former use left behind is overwritten below, and vBytes is empty, as
            // only such blocks are kept.
            pBlock = std::move(m_apSpareBlocks[--m_uiSpareBlocks]);
        }
        else
        {
            pBlock = std::make_unique<CPacketBlock>();
        }
        pBlock->pENetPacket = pENetPacket;
        pBlock->systemAddress = source;
        pBlock->length = unsigned(pENetPacket->dataLength);
        pBlock->bitSize = unsigned(pENetPacket->dataLength * 8u);
        pBlock->data = pENetPacket->data;
        return pBlock.release();
    }

    // Takes the ENet packet over.
    void HandleData(CRemote& remote, ENetPacket* pENetPacket)
    {
        // Without a first byte there is no message number, and later code reads data[0].
        if (pENetPacket->dataLength == 0)
        {
            enet_packet_destroy(pENetPacket);
            return;
        }
        ++remote.statistics.messagesReceived;
        remote.statistics.bytesReceived += pENetPacket->dataLength;
        Packet* pPacket = AdoptPacket(remote.address, pENetPacket);
        if (remote.eState == CRemote::CONNECTED)
        {
            Queue(pPacket);
        }
        else if (remote.vpEarly.size() < MAX_EARLY_MESSAGES &&
                 remote.uiEarlyBytes + pENetPacket->dataLength <= MAX_EARLY_BYTES)
        {
            remote.vpEarly.push_back(pPacket);
            remote.uiEarlyBytes += pENetPacket->dataLength;
        }
        else
        {
            // Freed before Abandon, which destroys remote. Nothing here may use remote afterwards.
            DeallocatePacket(pPacket);
            Abandon(&remote);
        }
    }

    // Drops a connection whose handshake has not ended; the side that asked
    // for it learns that its attempt failed.
    void Abandon(CRemote* pRemote)
    {
        // This call tells the other side at once and raises no disconnect event here, so
        // HandleDisconnect has to be called directly.
        enet_peer_disconnect_now(pRemote->pPeer, DISCONNECT_REFUSED);
        HandleDisconnect(pRemote, 0);
    }

    // A handshake takes one exchange: a connection still without it after the
    // time-out would only hold a place of this peer.
    void AbandonStalledHandshakes()
    {
        const RakNetTime now = GetTime();
        // Goes backwards because Abandon erases the current entry, which shifts only those already
        // visited.
        for (size_t i = m_vpRemotes.size(); i > 0; --i)
        {
            CRemote* pRemote = m_vpRemotes[i - 1].get();
            // Covers both directions: an own attempt that gets no welcome ends here as a failed
            // attempt, an incoming one without a hello just disappears.
            if (pRemote->eState == CRemote::CONNECTING &&
                now - pRemote->connectionTime > std::max<RakNetTime>(m_timeoutDefault, 100u))
            {
                Abandon(pRemote);
            }
        }
    }

    void HandleSystem(CRemote& remote, const unsigned char* pData, size_t uiLength)
    {
        BitStream stream(pData, unsigned(uiLength), false);
        unsigned char ucType = 0;
        if (!stream.Read(ucType))
        {
            return;
        }
        switch (ucType)
        {
        case SYS_HELLO:
        {
            uint32_t uiMagic = 0;
            SystemAddress seen;
            // A hello counts once, and only on the accepting side. A repeated, misdirected or
            // incomplete one is ignored and leaves the state as it is.
            if (remote.bInitiated || remote.eState != CRemote::CONNECTING || !stream.Read(uiMagic) ||
                uiMagic != CONNECT_MAGIC || !ReadAddress(stream, seen))
            {
                return;
            }
            if (CountIncoming() >= m_usMaxIncoming)
            {
                // The other side is still connecting, so it reports this as a failed attempt. Here
                // nothing is reported, as the application never heard of the connection.
                enet_peer_disconnect(remote.pPeer, DISCONNECT_REFUSED);
                remote.eState = CRemote::CLOSING;
                return;
            }
            remote.externalID = seen;
            BitStream welcome;
            welcome.Write(static_cast<unsigned char>(SYS_WELCOME));
            WriteAddress(welcome, remote.address);
            // Must go before Establish, which sends a ping on the same channel. Both are reliable
            // and so arrive in order; a ping that came before the welcome would be ignored, as the
            // other side would not be connected yet.
            SendSystem(remote, welcome, ENET_PACKET_FLAG_RELIABLE);
            Establish(remote, ID_NEW_INCOMING_CONNECTION);
            return;
        }
        case SYS_WELCOME:
        {
            SystemAddress seen;
            if (!remote.bInitiated || remote.eState != CRemote::CONNECTING || !ReadAddress(stream, seen))
            {
                return;
            }
            remote.externalID = seen;
            Establish(remote, ID_CONNECTION_REQUEST_ACCEPTED);
            return;
        }
        case SYS_PING:
        {
            RakNetTime time = 0;
            if (remote.eState == CRemote::CONNECTED && stream.Read(time))
            {
                BitStream pong;
                pong.Write(static_cast<unsigned char>(SYS_PONG));
                pong.Write(time);
                // Unreliable on purpose of timing: a resent pong would measure the resend wait
                // too. A lost one only costs a sample.
                SendSystem(remote, pong, ENET_PACKET_FLAG_UNSEQUENCED);
            }
            return;
        }
        case SYS_PONG:
        {
            RakNetTime time = 0;
            // Only an answer to the latest ping counts. The time is this side's own value echoed
            // back, so the two clocks need not agree.
            if (remote.eState == CRemote::CONNECTED && stream.Read(time) && time == remote.lastPingSent)
            {
                const int iPing = int(GetTime() - time);
                // The first sample sets the lowest value, since the initial 0 would otherwise win
                // for good.
                remote.iLowestPing = remote.dPings.empty() ? iPing : std::min(remote.iLowestPing, iPing);
                remote.dPings.push_back(iPing);
                if (remote.dPings.size() > PING_SAMPLES)
                {
                    remote.dPings.pop_front();
                }
            }
            return;
        }
        default:
            return;
        }
    }

    void Establish(CRemote& remote, unsigned char ucMessage)
    {
        remote.eState = CRemote::CONNECTED;
        remote.connectionTime = GetTime();
        // Queued ahead of the early messages, so the application learns of the connection before
        // it reads the first words from it.
        Queue(MakeMessagePacket(remote.address, ucMessage));
        for (Packet* pPacket : remote.vpEarly)
        {
            Queue(pPacket);
        }
        // The queue owns these packets now; left in the list, they would be freed again by
        // RemoveRemote.
        remote.vpEarly.clear();
        SendPing(remote);
    }

    // Decides what the application hears. An established connection ends as a notification or as a
    // loss, by the reason given; an own unfinished attempt ends as failed. A closing connection
    // and an unfinished incoming one end silently.
    void HandleDisconnect(CRemote* pRemote, enet_uint32 uiReason)
    {
        const SystemAddress address = pRemote->address;
        const CRemote::EState eState = pRemote->eState;
        const bool bInitiated = pRemote->bInitiated;
        // Removed after the copies above are taken and before the hooks run, so a plug-in already
        // finds the address unconnected and may connect to it again.
        RemoveRemote(pRemote);
        if (eState == CRemote::CONNECTED)
        {
            Queue(MakeMessagePacket(address, uiReason == DISCONNECT_NOTIFY ? ID_DISCONNECTION_NOTIFICATION
                                                                           : ID_CONNECTION_LOST));
            ForEachPlugin([&](PluginInterface* pPlugin) { pPlugin->OnCloseConnection(this, address); });
        }
        else if (eState == CRemote::CONNECTING && bInitiated)
        {
            Queue(MakeMessagePacket(address, ID_CONNECTION_ATTEMPT_FAILED));
        }
    }

    void SendSystem(CRemote& remote, const BitStream& stream, enet_uint32 uiFlags)
    {
        ENetPacket* pPacket = enet_packet_create(stream.GetData(), stream.GetNumberOfBytesUsed(), uiFlags);
        if (pPacket != nullptr && enet_peer_send(remote.pPeer, CHANNEL_SYSTEM, pPacket) != 0)
        {
            enet_packet_destroy(pPacket);
        }
    }

    void SendPing(CRemote& remote)
    {
        // Kept both for matching the pong and for spacing the pings. Establish sends the first at
        // once, so a sample does not have to wait for the interval.
        remote.lastPingSent = GetTime();
        BitStream ping;
        ping.Write(static_cast<unsigned char>(SYS_PING));
        ping.Write(remote.lastPingSent);
        SendSystem(remote, ping, ENET_PACKET_FLAG_RELIABLE);
    }

    void SendPings()
    {
        const RakNetTime now = GetTime();
        for (auto& pRemote : m_vpRemotes)
        {
            if (pRemote->eState == CRemote::CONNECTED && now - pRemote->lastPingSent >= PING_INTERVAL_MS)
            {
                SendPing(*pRemote);
            }
        }
    }

    void SendUnconnectedMessage(size_t uiSocket, const SystemAddress& target, unsigned char ucType,
                                const unsigned char* pData, size_t uiLength)
    {
        // Also covers a peer that is not started, as it has no sockets. The message is dropped
        // without a sign to the caller.
        if (uiSocket >= m_vpHosts.size() || target.binaryAddress == UNASSIGNED_SYSTEM_ADDRESS.binaryAddress ||
            target.port == 0)
        {
            return;
        }
        // The layout is eight magic bytes, the type byte, then the payload: 20 bytes of
        // advertisement make a datagram of 29.
        std::vector<unsigned char> vDatagram(UNCONNECTED_MAGIC, UNCONNECTED_MAGIC + sizeof(UNCONNECTED_MAGIC));
        vDatagram.push_back(ucType);
        if (uiLength > 0)
        {
            vDatagram.insert(vDatagram.end(), pData, pData + uiLength);
        }
        const ENetAddress address = ToENetAddress(target);
        ENetBuffer buffer;
        buffer.data = vDatagram.data();
        buffer.dataLength = vDatagram.size();
        // Written to the socket directly, so it leaves at once and is not resent. It uses the same
        // port as the connections, which is what lets a punch open the path they will take.
        enet_socket_send(m_vpHosts[uiSocket]->socket, &address, &buffer, 1);
        ForEachPlugin(
            [&](PluginInterface* pPlugin)
            {
                // This hook gets the whole datagram with the magic, while OnDirectSocketReceive
                // gets it from the type byte on.
                pPlugin->OnDirectSocketSend(reinterpret_cast<const char*>(vDatagram.data()),
                                            unsigned(vDatagram.size() * 8u), target);
            });
    }

    // Runs inside enet_host_service, by way of Intercept, so the serviced host has to survive the
    // hooks called here. Intercept has made sure that there is a type byte.
    void HandleUnconnected(const SystemAddress& source, const unsigned char* pData, size_t uiLength)
    {
        ForEachPlugin(
            [&](PluginInterface* pPlugin)
            { pPlugin->OnDirectSocketReceive(reinterpret_cast<const char*>(pData), unsigned(uiLength * 8u), source); });
        const unsigned char ucType = pData[0];
        BitStream stream(pData + 1, unsigned(uiLength - 1), false);
        switch (ucType)
        {
        case UNCONNECTED_PING:
        {
            RakNetTime time = 0;
            unsigned char ucOnlyIfAccepting = 0;
            // A flagged ping gets no answer while the incoming places are full, which also holds
            // as long as the limit is still 0.
            if (!stream.Read(time) || !stream.Read(ucOnlyIfAccepting) ||
                (ucOnlyIfAccepting != 0 && CountIncoming() >= m_usMaxIncoming))
            {
                return;
            }
            BitStream pong;
            pong.Write(time);
            pong.Write(m_vOfflinePingResponse.data(), unsigned(m_vOfflinePingResponse.size()));
            // The ping's source is unverified: never answer with more than it sent.
            if (pong.GetNumberOfBytesUsed() > uiLength - 1)
            {
                return;
            }
            SendUnconnectedMessage(t_uiServicingSocket, source, UNCONNECTED_PONG, pong.GetData(),
                                   pong.GetNumberOfBytesUsed());
            return;
        }
        case UNCONNECTED_PONG:
            if (uiLength >= 1 + sizeof(RakNetTime))
            {
                // The application sees ID_PONG, then the four bytes of time from its own ping,
                // then the response. Subtracting that time from the clock gives the round trip.
                Queue(MakeMessagePacket(source, ID_PONG, pData + 1, uiLength - 1));
            }
            return;
        case UNCONNECTED_ADVERTISE:
            Queue(MakeMessagePacket(source, ID_ADVERTISE_SYSTEM, pData + 1, uiLength - 1));
            return;
        // A punch ends here: its work was done by being sent.
        default:
            return;
        }
    }

    // One for each socket descriptor, at the same index, which is the socket index that Connect
    // and Ping take.
    std::vector<ENetHost*> m_vpHosts;
    std::vector<std::unique_ptr<CRemote>> m_vpRemotes;
    std::vector<PluginInterface*> m_vpPlugins;
    // What each plug-in acts on (ReceivesMessage), and what any of them does.
    std::vector<std::bitset<MESSAGE_VALUES>> m_vPluginReceives;
    std::bitset<MESSAGE_VALUES> m_anyPluginReceives;
    // Packets ready for Receive, which the peer owns until they are handed out. Queue keeps the
    // release times in order, so only the front has to be tested.
    std::deque<CQueued> m_dIncoming;
    std::vector<char> m_vOfflinePingResponse;
    SystemAddress m_internalID;
    RakNetStatistics m_statistics;
    RakNetTime m_timeoutDefault = 10000;
    unsigned short m_usMaxConnections = 0;
    // Starts at 0, so each incoming handshake is refused until SetMaximumIncomingConnections
    // raises it.
    unsigned short m_usMaxIncoming = 0;
    unsigned short m_usMinExtraPing = 0;
    unsigned short m_usExtraPingVariance = 0;
    enet_uint32 m_uiOutgoingBandwidth = 0;
    // A fixed seed, so the simulated delays follow the same sequence in every run.
    std::minstd_rand m_random{20260101u};
    // A packet was handed out since the network was last serviced.
    bool m_bDelivering = false;
    // Room for every spare block from the start: keeping one never allocates.
    std::array<std::unique_ptr<CPacketBlock>, SPARE_PACKET_BLOCKS> m_apSpareBlocks;
    // The spare blocks fill the indexes below this count; DeallocatePacket adds at the end and
    // AdoptPacket takes from there.
    size_t m_uiSpareBlocks = 0;
};
} // namespace

RakPeerInterface* RakNetworkFactory::GetRakPeerInterface()
{
    return new RakPeer;
}

void RakNetworkFactory::DestroyRakPeerInterface(RakPeerInterface* pPeer)
{
    // Runs the peer's destructor, which shuts down without waiting and detaches the plug-ins. To
    // let goodbyes go out, call Shutdown with a duration first.
    delete pPeer;
}

void StatisticsToString(const RakNetStatistics* pStatistics, char* szBuffer, unsigned int uiBufferSize,
                        int iVerbosityLevel)
{
    if (szBuffer == nullptr || uiBufferSize == 0)
    {
        return;
    }
    if (pStatistics == nullptr)
    {
        // Without statistics the buffer becomes an empty string, so a caller can print it either
        // way.
        szBuffer[0] = '\0';
        return;
    }
    const RakNetStatistics& s = *pStatistics;
    if (iVerbosityLevel <= 0)
    {
        std::snprintf(szBuffer, uiBufferSize, "Messages sent: %u Received: %u Ping: %u ms\n", s.messagesSent,
                      s.messagesReceived, s.roundTripTime);
        return;
    }
    // snprintf ends the text within uiBufferSize even when it cuts it. Connection time is given in
    // whole seconds: 61,500 ms prints as 61.
    std::snprintf(szBuffer, uiBufferSize,
                  "Messages sent: %u\n"
                  "Messages received: %u\n"
                  "Bytes sent: %llu\n"
                  "Bytes received: %llu\n"
                  "Datagrams sent: %u\n"
                  "Datagrams lost: %u\n"
                  "Round trip time: %u ms (variance %u ms)\n"
                  "Connection time: %u s\n",
                  s.messagesSent, s.messagesReceived, static_cast<unsigned long long>(s.bytesSent),
                  static_cast<unsigned long long>(s.bytesReceived), s.packetsSent, s.packetsLost, s.roundTripTime,
                  s.roundTripTimeVariance, s.connectionTime / 1000u);
}
} // namespace RakNet
