#include "Platform/RakNet/NatPunchthrough.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <algorithm>

namespace RakNet
{
namespace
{
// Datagrams each side sends towards the other before the connection attempt.
constexpr int PUNCH_DATAGRAMS = 2;

void SendAddressMessage(RakPeerInterface* pPeer, unsigned char ucMessage, const SystemAddress& named,
                        const SystemAddress& to)
{
    BitStream stream;
    stream.Write(ucMessage);
    stream.Write(named.binaryAddress);
    stream.Write(named.port);
    pPeer->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
}

bool ReadAddressMessage(const Packet* pPacket, SystemAddress& address)
{
    BitStream stream(pPacket->data, pPacket->length, false);
    return stream.IgnoreBytes(1) && stream.Read(address.binaryAddress) && stream.Read(address.port);
}
} // namespace

bool NatPunchthrough::Connect(const char* szDestination, unsigned short usRemotePort, const char*, int,
                              SystemAddress facilitator)
{
    SystemAddress destination;
    destination.port = usRemotePort;
    if (m_pNatPeer == nullptr || !destination.SetBinaryAddress(szDestination) || usRemotePort == 0 ||
        !m_pNatPeer->IsConnected(facilitator) || m_pNatPeer->IsConnected(destination))
    {
        return false;
    }
    if (m_facilitator != facilitator)
    {
        // Exchanges begun through another facilitator will not be answered any more.
        m_vPendingTargets.clear();
    }
    m_facilitator = facilitator;
    if (!IsWaitingForFacilitator(destination))
    {
        m_vPendingTargets.push_back(destination);
    }
    SendAddressMessage(m_pNatPeer, ID_NAT_PUNCHTHROUGH_REQUEST, destination, facilitator);
    return true;
}

bool NatPunchthrough::IsWaitingForFacilitator(const SystemAddress& destination) const
{
    return std::find(m_vPendingTargets.begin(), m_vPendingTargets.end(), destination) != m_vPendingTargets.end();
}

void NatPunchthrough::CancelConnect(const SystemAddress& destination)
{
    m_vPendingTargets.erase(std::remove(m_vPendingTargets.begin(), m_vPendingTargets.end(), destination),
                            m_vPendingTargets.end());
}

void NatPunchthrough::OnAttach(RakPeerInterface* pPeer)
{
    m_pNatPeer = pPeer;
}

void NatPunchthrough::OnDetach(RakPeerInterface*)
{
    m_pNatPeer = nullptr;
    m_facilitator = UNASSIGNED_SYSTEM_ADDRESS;
    m_vPendingTargets.clear();
}

PluginReceiveResult NatPunchthrough::OnReceive(RakPeerInterface* pPeer, Packet* pPacket)
{
    if (pPacket->length == 0)
    {
        return RR_CONTINUE_PROCESSING;
    }
    switch (pPacket->data[0])
    {
    case ID_NAT_PUNCHTHROUGH_REQUEST:
        return OnPunchRequest(pPeer, pPacket);
    case ID_NAT_CONNECT_AT:
        return OnConnectAt(pPeer, pPacket);
    case ID_NAT_TARGET_NOT_CONNECTED:
        return OnTargetNotConnected(pPacket);
    default:
        return RR_CONTINUE_PROCESSING;
    }
}

bool NatPunchthrough::ReceivesMessage(MessageID ucMessage) const
{
    return ucMessage == ID_NAT_PUNCHTHROUGH_REQUEST || ucMessage == ID_NAT_CONNECT_AT ||
           ucMessage == ID_NAT_TARGET_NOT_CONNECTED;
}

PluginReceiveResult NatPunchthrough::OnPunchRequest(RakPeerInterface* pPeer, Packet* pPacket)
{
    SystemAddress target;
    if (!m_bFacilitate || !ReadAddressMessage(pPacket, target))
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    if (target == pPacket->systemAddress || !pPeer->IsConnected(target))
    {
        SendAddressMessage(pPeer, ID_NAT_TARGET_NOT_CONNECTED, target, pPacket->systemAddress);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    SendAddressMessage(pPeer, ID_NAT_CONNECT_AT, pPacket->systemAddress, target);
    SendAddressMessage(pPeer, ID_NAT_CONNECT_AT, target, pPacket->systemAddress);
    return RR_STOP_PROCESSING_AND_DEALLOCATE;
}

PluginReceiveResult NatPunchthrough::OnConnectAt(RakPeerInterface* pPeer, Packet* pPacket)
{
    SystemAddress other;
    if (m_facilitator == UNASSIGNED_SYSTEM_ADDRESS || pPacket->systemAddress != m_facilitator ||
        !ReadAddressMessage(pPacket, other))
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    for (int i = 0; i < PUNCH_DATAGRAMS; ++i)
    {
        pPeer->SendUnconnected(nullptr, 0, other);
    }
    if (!IsWaitingForFacilitator(other))
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    if (pPeer->Connect(other.ToString(false).c_str(), other.port, nullptr, 0))
    {
        CancelConnect(other);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    return FailPending(pPacket, other);
}

PluginReceiveResult NatPunchthrough::OnTargetNotConnected(Packet* pPacket)
{
    SystemAddress target;
    if (pPacket->systemAddress != m_facilitator || !ReadAddressMessage(pPacket, target) ||
        !IsWaitingForFacilitator(target))
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    return FailPending(pPacket, target);
}

PluginReceiveResult NatPunchthrough::FailPending(Packet* pPacket, const SystemAddress& destination)
{
    CancelConnect(destination);
    pPacket->data[0] = ID_CONNECTION_ATTEMPT_FAILED;
    pPacket->length = 1;
    pPacket->bitSize = 8;
    pPacket->systemAddress = destination;
    return RR_CONTINUE_PROCESSING;
}
} // namespace RakNet
