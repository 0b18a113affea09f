#pragma once

#include "Platform/RakNet/PluginInterface.h"

#include <map>
#include <vector>

namespace RakNet
{
// Learns who is connected to whom: every system tells the systems it is
// connected to its own connections whenever they change, and keeps what each
// of them told. A system vouches only for its own connections, so the graph
// reaches two steps from this peer: enough to find any system of a session
// whose systems all reach one hub or one another.
class ConnectionGraph : public PluginInterface
{
public:
    // For each connected system that told, the systems it is connected to.
    using Graph = std::map<SystemAddress, std::vector<SystemAddress>>;

    const Graph* GetGraph() const { return &m_graph; }

    void OnDetach(RakPeerInterface* pPeer) override;
    void OnShutdown(RakPeerInterface* pPeer) override;
    PluginReceiveResult OnReceive(RakPeerInterface* pPeer, Packet* pPacket) override;
    bool ReceivesMessage(MessageID ucMessage) const override;
    void OnCloseConnection(RakPeerInterface* pPeer, SystemAddress systemAddress) override;

private:
    void TellConnections(RakPeerInterface* pPeer) const;
    void ReadUpdate(RakPeerInterface* pPeer, const Packet& packet);

    Graph m_graph;
};
} // namespace RakNet
