#include "Platform/RakNet/ConnectionGraph.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/SystemList.h"

#include <algorithm>

namespace RakNet
{
void ConnectionGraph::OnDetach(RakPeerInterface*)
{
    m_graph.clear();
}

void ConnectionGraph::OnShutdown(RakPeerInterface*)
{
    m_graph.clear();
}

PluginReceiveResult ConnectionGraph::OnReceive(RakPeerInterface* pPeer, Packet* pPacket)
{
    if (pPacket->length == 0)
    {
        return RR_CONTINUE_PROCESSING;
    }
    switch (pPacket->data[0])
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_NEW_INCOMING_CONNECTION:
        // Told before anything the application sends on the new connection.
        TellConnections(pPeer);
        return RR_CONTINUE_PROCESSING;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        m_graph.erase(pPacket->systemAddress);
        return RR_CONTINUE_PROCESSING;
    case ID_CONNECTION_GRAPH_UPDATE:
        ReadUpdate(pPeer, *pPacket);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    default:
        return RR_CONTINUE_PROCESSING;
    }
}

bool ConnectionGraph::ReceivesMessage(MessageID ucMessage) const
{
    switch (ucMessage)
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_NEW_INCOMING_CONNECTION:
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
    case ID_CONNECTION_GRAPH_UPDATE:
        return true;
    default:
        return false;
    }
}

void ConnectionGraph::OnCloseConnection(RakPeerInterface* pPeer, SystemAddress systemAddress)
{
    m_graph.erase(systemAddress);
    TellConnections(pPeer);
}

void ConnectionGraph::TellConnections(RakPeerInterface* pPeer) const
{
    BitStream stream;
    stream.Write(static_cast<unsigned char>(ID_CONNECTION_GRAPH_UPDATE));
    WriteSystemList(stream, GetConnectedSystems(*pPeer));
    pPeer->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, UNASSIGNED_SYSTEM_ADDRESS, true);
}

void ConnectionGraph::ReadUpdate(RakPeerInterface* pPeer, const Packet& packet)
{
    BitStream stream(packet.data, packet.length, false);
    std::vector<SystemAddress> vTold;
    if (!pPeer->IsConnected(packet.systemAddress) || !stream.IgnoreBytes(1) ||
        !ReadSystemList(stream, pPeer->GetMaximumNumberOfPeers(), vTold))
    {
        return;
    }
    std::vector<SystemAddress> vConnections;
    vConnections.reserve(vTold.size());
    for (const SystemAddress& address : vTold)
    {
        if (address != packet.systemAddress &&
            std::find(vConnections.begin(), vConnections.end(), address) == vConnections.end())
        {
            vConnections.push_back(address);
        }
    }
    m_graph[packet.systemAddress] = std::move(vConnections);
}
} // namespace RakNet
