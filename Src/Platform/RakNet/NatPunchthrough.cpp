#include "Platform/RakNet/NatPunchthrough.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"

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
    m_facilitator = facilitator;
    m_pendingTarget = destination;
    SendAddressMessage(m_pNatPeer, ID_NAT_PUNCHTHROUGH_REQUEST, destination, facilitator);
    return true;
}

void NatPunchthrough::OnAttach(RakPeerInterface* pPeer)
{
    m_pNatPeer = pPeer;
}

void NatPunchthrough::OnDetach(RakPeerInterface*)
{
    m_pNatPeer = nullptr;
    m_facilitator = UNASSIGNED_SYSTEM_ADDRESS;
    m_pendingTarget = UNASSIGNED_SYSTEM_ADDRESS;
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
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        if (pPacket->systemAddress == m_facilitator && m_pendingTarget != UNASSIGNED_SYSTEM_ADDRESS)
        {
            // The facilitator went away in the middle: the attempt has failed.
            const SystemAddress target = m_pendingTarget;
            m_pendingTarget = UNASSIGNED_SYSTEM_ADDRESS;
            pPeer->CloseConnection(target, false);
        }
        return RR_CONTINUE_PROCESSING;
    default:
        return RR_CONTINUE_PROCESSING;
    }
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
    if (other != m_pendingTarget)
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    m_pendingTarget = UNASSIGNED_SYSTEM_ADDRESS;
    if (pPeer->Connect(other.ToString(false).c_str(), other.port, nullptr, 0))
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    m_pendingTarget = other;
    return FailPending(pPacket);
}

PluginReceiveResult NatPunchthrough::OnTargetNotConnected(Packet* pPacket)
{
    SystemAddress target;
    if (pPacket->systemAddress != m_facilitator || !ReadAddressMessage(pPacket, target) || target != m_pendingTarget)
    {
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    }
    return FailPending(pPacket);
}

PluginReceiveResult NatPunchthrough::FailPending(Packet* pPacket)
{
    pPacket->data[0] = ID_CONNECTION_ATTEMPT_FAILED;
    pPacket->length = 1;
    pPacket->bitSize = 8;
    pPacket->systemAddress = m_pendingTarget;
    m_pendingTarget = UNASSIGNED_SYSTEM_ADDRESS;
    return RR_CONTINUE_PROCESSING;
}
} // namespace RakNet
