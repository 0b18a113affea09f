#pragma once

#include "Platform/RakNet/PluginInterface.h"

#include <vector>

namespace RakNet
{
// Punch-through: a peer asks a facilitator it is connected to for a system
// the facilitator is also connected to; the facilitator tells both of them
// the other's address as it sees it, both send a datagram there (opening
// their NATs) and the asking peer then connects. Instructions are taken only
// from the facilitator this peer chose, for the address that facilitator names.
class NatPunchthrough : public PluginInterface
{
public:
    // Serve as a facilitator for the systems connected to this peer.
    void FacilitateConnections(bool bFacilitate) { m_bFacilitate = bFacilitate; }

    // Starts the exchange through facilitator (a connected system). Its end
    // arrives as ID_CONNECTION_REQUEST_ACCEPTED or ID_CONNECTION_ATTEMPT_FAILED
    // from the destination. False when it cannot start.
    bool Connect(const char* szDestination, unsigned short usRemotePort, const char* pPasswordData,
                 int iPasswordDataLength, SystemAddress facilitator);
    // The facilitator whose instructions this peer follows when another
    // peer wants to reach it; unassigned forgets it.
    void SetFacilitator(SystemAddress facilitator) { m_facilitator = facilitator; }
    // Whether an exchange started by Connect for that destination still waits
    // for the facilitator's instructions (a lost facilitator never sends them);
    // once they arrive the connection attempt has its own time-out.
    bool IsWaitingForFacilitator(const SystemAddress& destination) const;
    // Gives the exchange up: later instructions for it are ignored.
    void CancelConnect(const SystemAddress& destination);
    SystemAddress GetFacilitator() const { return m_facilitator; }

    void OnAttach(RakPeerInterface* pPeer) override;
    void OnDetach(RakPeerInterface* pPeer) override;
    PluginReceiveResult OnReceive(RakPeerInterface* pPeer, Packet* pPacket) override;
    bool ReceivesMessage(MessageID ucMessage) const override;

private:
    PluginReceiveResult OnPunchRequest(RakPeerInterface* pPeer, Packet* pPacket);
    PluginReceiveResult OnConnectAt(RakPeerInterface* pPeer, Packet* pPacket);
    PluginReceiveResult OnTargetNotConnected(Packet* pPacket);
    // Turns the packet into the failure of the attempt to reach that pending destination.
    PluginReceiveResult FailPending(Packet* pPacket, const SystemAddress& destination);

    RakPeerInterface* m_pNatPeer = nullptr;
    bool m_bFacilitate = false;
    SystemAddress m_facilitator;
    // Exchanges under way: several systems may be reached at once (a mesh).
    std::vector<SystemAddress> m_vPendingTargets;
};
} // namespace RakNet
