/*
 * Carries messages to systems this peer has no connection to, wrapped in ID_ROUTED_MESSAGE and
 * handed to a neighbour on the way there. Send starts a message; OnReceive passes an arriving one
 * to OnRouted, which either unwraps it for this peer or sends it on. Both use Forward, which asks
 * NextHop for the neighbour and writes the header that OnRouted reads back, so the two must agree
 * field by field. Sending works only between OnAttach and OnDetach, and indirect ways also need a
 * connection graph.
 */
#include "Platform/RakNet/Router.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/SystemList.h"

#include <algorithm>
#include <deque>
#include <map>

namespace RakNet
{
namespace
{
// Type, destination, source, hops, priority, reliability, channel, bit length.
constexpr unsigned int HEADER_BYTES = 1 + 6 + 6 + 1 + 1 + 1 + 1 + 4;
// More steps than any session needs: a message caught in a loop dies.
constexpr unsigned char MAX_HOPS = 8;
} // namespace

bool Router::Send(const char* pData, unsigned int uiBitLength, PacketPriority priority, PacketReliability reliability,
                  char cOrderingChannel, SystemAddress destination)
{
    // The null test must come first, since IsSelf calls through the peer. A message to this peer
    // itself is refused, not looped back.
    if (m_pRouterPeer == nullptr || pData == nullptr || uiBitLength == 0 || IsSelf(m_pRouterPeer, destination))
    {
        return false;
    }
    if (m_pRouterPeer->IsConnected(destination))
    {
        // Bits are rounded up to whole bytes, so 12 bits go out as 2 bytes. A direct message
        // carries no routing header.
        return m_pRouterPeer->Send(pData, int((uiBitLength + 7u) / 8u), priority, reliability, cOrderingChannel,
                                   destination, false);
    }
    // The source is left unassigned because this peer may not know how others see it; the first
    // system on the way fills it in.
    return Forward(m_pRouterPeer, destination, UNASSIGNED_SYSTEM_ADDRESS, 0, priority, reliability, cOrderingChannel,
                   reinterpret_cast<const unsigned char*>(pData), uiBitLength);
}

void Router::AddTrustedRelay(const SystemAddress& relay)
{
    if (std::find(m_vTrustedRelays.begin(), m_vTrustedRelays.end(), relay) == m_vTrustedRelays.end())
    {
        m_vTrustedRelays.push_back(relay);
    }
}

// The graph pointer is kept, so a later attach can route again at once, but relays have to be
// added anew.
void Router::OnDetach(RakPeerInterface*)
{
    m_pRouterPeer = nullptr;
    m_vTrustedRelays.clear();
}

// A relay that reconnects is not on the list any more and must be added again.
void Router::OnCloseConnection(RakPeerInterface*, SystemAddress systemAddress)
{
    m_vTrustedRelays.erase(std::remove(m_vTrustedRelays.begin(), m_vTrustedRelays.end(), systemAddress),
                           m_vTrustedRelays.end());
}

// A peer can be known by several addresses: its own on socket 0 and the one each connected system
// reports seeing, which may differ behind address translation. Matching any of them counts as this
// peer.
bool Router::IsSelf(RakPeerInterface* pPeer, const SystemAddress& address) const
{
    if (address == pPeer->GetInternalID())
    {
        return true;
    }
    const std::vector<SystemAddress> vConnected = GetConnectedSystems(*pPeer);
    return std::any_of(vConnected.begin(), vConnected.end(),
                       [&](const SystemAddress& remote) { return pPeer->GetExternalID(remote) == address; });
}

// Suppose this peer is connected to B and C, and the graph lists D under B and F under D. For F
// the search takes B, C, then D, which inherited B as its first step, so B is returned.
SystemAddress Router::NextHop(RakPeerInterface* pPeer, const SystemAddress& destination) const
{
    if (pPeer->IsConnected(destination))
    {
        return destination;
    }
    if (m_pGraph == nullptr)
    {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    // Breadth first from this peer's own connections, keeping the first step of each way.
    std::map<SystemAddress, SystemAddress> mapFirstHop;
    std::deque<SystemAddress> dFrontier;
    for (const SystemAddress& connected : GetConnectedSystems(*pPeer))
    {
        mapFirstHop.emplace(connected, connected);
        dFrontier.push_back(connected);
    }
    while (!dFrontier.empty())
    {
        const SystemAddress node = dFrontier.front();
        dFrontier.pop_front();
        const auto it = m_pGraph->find(node);
        // A system without an entry in the graph is a dead end, though it can still be the
        // destination, which is matched below before being looked up.
        if (it == m_pGraph->end())
        {
            continue;
        }
        const SystemAddress first = mapFirstHop.at(node);
        for (const SystemAddress& next : it->second)
        {
            if (next == destination)
            {
                return first;
            }
            // The first way found to a system is a shortest one, so later ways are ignored. This
            // also keeps cycles in the graph from running forever.
            if (mapFirstHop.emplace(next, first).second)
            {
                dFrontier.push_back(next);
            }
        }
    }
    return UNASSIGNED_SYSTEM_ADDRESS;
}

bool Router::Forward(RakPeerInterface* pPeer, const SystemAddress& destination, const SystemAddress& source,
                     unsigned char ucHops, PacketPriority priority, PacketReliability reliability,
                     char cOrderingChannel, const unsigned char* pData, unsigned int uiBitLength)
{
    const SystemAddress next = NextHop(pPeer, destination);
    // A hop count of 7 is still sent on and leaves as 8; the system that gets 8 may deliver the
    // message but not forward it.
    if (next == UNASSIGNED_SYSTEM_ADDRESS || ucHops >= MAX_HOPS)
    {
        return false;
    }
    BitStream stream;
    // The fields written before the payload must add up to HEADER_BYTES, 21 bytes, because
    // OnRouted finds the payload by that offset.
    stream.Write(static_cast<unsigned char>(ID_ROUTED_MESSAGE));
    stream.Write(destination.binaryAddress);
    stream.Write(destination.port);
    stream.Write(source.binaryAddress);
    stream.Write(source.port);
    stream.Write(static_cast<unsigned char>(ucHops + 1));
    stream.Write(static_cast<unsigned char>(priority));
    stream.Write(static_cast<unsigned char>(reliability));
    stream.Write(cOrderingChannel);
    stream.Write(uiBitLength);
    stream.Write(pData, (uiBitLength + 7u) / 8u);
    // Each step is an ordinary send to the neighbour, so reliability and ordering apply per step,
    // and true says nothing about arrival at the destination.
    return pPeer->Send(&stream, priority, reliability, cOrderingChannel, next, false);
}

PluginReceiveResult Router::OnReceive(RakPeerInterface* pPeer, Packet* pPacket)
{
    if (pPacket->length == 0 || pPacket->data[0] != ID_ROUTED_MESSAGE)
    {
        return RR_CONTINUE_PROCESSING;
    }
    return OnRouted(pPeer, pPacket);
}

PluginReceiveResult Router::OnRouted(RakPeerInterface* pPeer, Packet* pPacket)
{
    const SystemAddress from = pPacket->systemAddress;
    BitStream stream(pPacket->data, pPacket->length, false);
    SystemAddress destination;
    SystemAddress source;
    unsigned char ucHops = 0;
    unsigned char ucPriority = 0;
    unsigned char ucReliability = 0;
    char cChannel = 0;
    uint32_t uiBitLength = 0;
    // The order matters: the reads prove that the packet holds the whole header before
    // HEADER_BYTES is subtracted from its unsigned length. The payload must fit exactly, so 12
    // bits need a packet of 23 bytes, and the 64-bit sum keeps a huge bit count from wrapping. The
    // priority and reliability are checked before they are cast to their enums.
    if (!stream.IgnoreBytes(1) || !stream.Read(destination.binaryAddress) || !stream.Read(destination.port) ||
        !stream.Read(source.binaryAddress) || !stream.Read(source.port) || !stream.Read(ucHops) ||
        !stream.Read(ucPriority) || !stream.Read(ucReliability) || !stream.Read(cChannel) ||
        !stream.Read(uiBitLength) || uiBitLength == 0 ||
        (uint64_t(uiBitLength) + 7u) / 8u != uint64_t(pPacket->length - HEADER_BYTES) ||
        ucPriority >= NUMBER_OF_PRIORITIES || ucReliability > RELIABLE_SEQUENCED)
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    if (source == UNASSIGNED_SYSTEM_ADDRESS)
    {
        // The first step: the sender is the system the message came from.
        source = from;
    }
    else
    {
        // A later step: the system it came from must be trusted to relay and
        // connected to the source it names, and a source connected to this
        // peer sends directly.
        const auto it = m_pGraph != nullptr ? m_pGraph->find(from) : ConnectionGraph::Graph::const_iterator();
        // The null graph test comes first, so the placeholder iterator is never compared or
        // followed.
        if (m_pGraph == nullptr || it == m_pGraph->end() ||
            std::find(m_vTrustedRelays.begin(), m_vTrustedRelays.end(), from) == m_vTrustedRelays.end() ||
            std::find(it->second.begin(), it->second.end(), source) == it->second.end() || pPeer->IsConnected(source) ||
            IsSelf(pPeer, source))
        {
            return RR_STOP_PROCESSING_AND_DEALLOCATE;
        }
    }
    unsigned char* pPayload = pPacket->data + HEADER_BYTES;
    if (!IsSelf(pPeer, destination))
    {
        // The result is not used: without a way onward the message is dropped and its sender is
        // not told. The received hop count is passed on as it is, since Forward adds the step.
        Forward(pPeer, destination, source, ucHops, PacketPriority(ucPriority), PacketReliability(ucReliability),
                cChannel, pPayload, uiBitLength);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    // The bit length is not zero, so the first byte exists. Only the destination makes this test;
    // systems on the way pass the payload on unread.
    if (pPayload[0] < ID_USER_PACKET_ENUM)
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    // Arrives as the source's own message; its bytes stay where they are.
    pPacket->systemAddress = source;
    pPacket->data = pPayload;
    pPacket->length -= HEADER_BYTES;
    // The exact bit count comes from the header, as the length only tells whole bytes.
    pPacket->bitSize = uiBitLength;
    return RR_CONTINUE_PROCESSING;
}
} // namespace RakNet
