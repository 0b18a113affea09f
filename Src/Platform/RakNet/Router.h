#pragma once

#include "Platform/RakNet/ConnectionGraph.h"
#include "Platform/RakNet/MessageIdentifiers.h"

#include <vector>

namespace RakNet
{
// Sends to systems this peer is not connected to, through the systems that a
// connection graph shows on the shortest way there. The first system on the
// way names the one it got the message from, so the destination receives it
// as a packet from its real source. A message passed on by another system is
// believed only from a system trusted to relay (a session's host) that has
// told it is connected to that source. Only application messages travel this
// way: nobody can make a connection event arrive as if from another system.
class Router : public PluginInterface
{
public:
    void SetConnectionGraph(const ConnectionGraph::Graph* pGraph) { m_pGraph = pGraph; }
    // Believes the sources that system names while it stays connected.
    void AddTrustedRelay(const SystemAddress& relay);

    // Sends directly when connected to the destination, else through the
    // graph. False when neither way exists.
    bool Send(const char* pData, unsigned int uiBitLength, PacketPriority priority, PacketReliability reliability,
              char cOrderingChannel, SystemAddress destination);

    void OnAttach(RakPeerInterface* pPeer) override { m_pRouterPeer = pPeer; }
    void OnDetach(RakPeerInterface*) override;
    PluginReceiveResult OnReceive(RakPeerInterface* pPeer, Packet* pPacket) override;
    bool ReceivesMessage(MessageID ucMessage) const override { return ucMessage == ID_ROUTED_MESSAGE; }
    void OnCloseConnection(RakPeerInterface* pPeer, SystemAddress systemAddress) override;

private:
    // The connected system to hand a message for destination to; unassigned when none.
    SystemAddress NextHop(RakPeerInterface* pPeer, const SystemAddress& destination) const;
    bool IsSelf(RakPeerInterface* pPeer, const SystemAddress& address) const;
    bool Forward(RakPeerInterface* pPeer, const SystemAddress& destination, const SystemAddress& source,
                 unsigned char ucHops, PacketPriority priority, PacketReliability reliability, char cOrderingChannel,
                 const unsigned char* pData, unsigned int uiBitLength);
    PluginReceiveResult OnRouted(RakPeerInterface* pPeer, Packet* pPacket);

    RakPeerInterface* m_pRouterPeer = nullptr;
    const ConnectionGraph::Graph* m_pGraph = nullptr;
    std::vector<SystemAddress> m_vTrustedRelays;
};
} // namespace RakNet
