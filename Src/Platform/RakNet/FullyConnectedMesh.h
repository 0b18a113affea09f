#pragma once

#include "Platform/RakNet/PluginInterface.h"

#include <vector>

namespace RakNet
{
class NatPunchthrough;

// Keeps every system of a group connected to every other: two systems that
// connect tell each other the other systems they are connected to, and each
// connects to those it does not know yet. A list is taken only from a system
// this peer connected to itself or that its application trusts (a host that
// connected back), never from any system that connected to it, and names at
// most as many systems as this peer can hold.
class FullyConnectedMesh : public PluginInterface
{
public:
    // The transport has no connection passwords; kept so callers read as they would.
    void Startup(const char* pPassword, int iPasswordLength);
    // Reaches the systems of the group through punch-through with that
    // facilitator (which is never counted as one of the group) instead of directly.
    void ConnectWithPunchthrough(NatPunchthrough* pPunchthrough, SystemAddress facilitator);
    // Takes lists from that system too while it stays connected.
    void AddTrustedSystem(const SystemAddress& system);

    void OnDetach(RakPeerInterface* pPeer) override;
    PluginReceiveResult OnReceive(RakPeerInterface* pPeer, Packet* pPacket) override;
    bool ReceivesMessage(MessageID ucMessage) const override;

private:
    void SendGroup(RakPeerInterface* pPeer, const SystemAddress& newcomer) const;
    void JoinGroup(RakPeerInterface* pPeer, const Packet& packet);

    NatPunchthrough* m_pPunchthrough = nullptr;
    SystemAddress m_facilitator;
    // The systems this peer connected to itself or was told to trust: the
    // only ones it takes a list from.
    std::vector<SystemAddress> m_vTrusted;
};
} // namespace RakNet
