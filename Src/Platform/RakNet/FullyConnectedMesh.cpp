#include "Platform/RakNet/FullyConnectedMesh.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/NatPunchthrough.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <algorithm>
#include <string>

namespace RakNet
{
namespace
{
// An address on the wire: 32-bit address and 16-bit port.
constexpr uint64_t ADDRESS_BITS = 48;
} // namespace

void FullyConnectedMesh::Startup(const char*, int) {}

void FullyConnectedMesh::ConnectWithPunchthrough(NatPunchthrough* pPunchthrough, SystemAddress facilitator)
{
    m_pPunchthrough = pPunchthrough;
    m_facilitator = facilitator;
}

void FullyConnectedMesh::OnAttach(RakPeerInterface* pPeer)
{
    m_pMeshPeer = pPeer;
}

void FullyConnectedMesh::OnDetach(RakPeerInterface*)
{
    m_pMeshPeer = nullptr;
    m_vReached.clear();
}

PluginReceiveResult FullyConnectedMesh::OnReceive(RakPeerInterface* pPeer, Packet* pPacket)
{
    if (pPacket->length == 0)
    {
        return RR_CONTINUE_PROCESSING;
    }
    const SystemAddress& source = pPacket->systemAddress;
    switch (pPacket->data[0])
    {
    case ID_NEW_INCOMING_CONNECTION:
        if (source != m_facilitator)
        {
            SendGroup(pPeer, source);
        }
        return RR_CONTINUE_PROCESSING;
    case ID_CONNECTION_REQUEST_ACCEPTED:
        if (source != m_facilitator && std::find(m_vReached.begin(), m_vReached.end(), source) == m_vReached.end())
        {
            m_vReached.push_back(source);
        }
        return RR_CONTINUE_PROCESSING;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        m_vReached.erase(std::remove(m_vReached.begin(), m_vReached.end(), source), m_vReached.end());
        return RR_CONTINUE_PROCESSING;
    case ID_MESH_GROUP:
        JoinGroup(pPeer, *pPacket);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    default:
        return RR_CONTINUE_PROCESSING;
    }
}

void FullyConnectedMesh::SendGroup(RakPeerInterface* pPeer, const SystemAddress& newcomer) const
{
    std::vector<SystemAddress> vConnected(pPeer->GetMaximumNumberOfPeers());
    unsigned short usCount = static_cast<unsigned short>(vConnected.size());
    pPeer->GetConnectionList(vConnected.data(), &usCount);
    vConnected.resize(usCount);
    vConnected.erase(std::remove_if(vConnected.begin(), vConnected.end(),
                                    [&](const SystemAddress& address)
                                    { return address == newcomer || address == m_facilitator; }),
                     vConnected.end());
    BitStream stream;
    stream.Write(static_cast<unsigned char>(ID_MESH_GROUP));
    stream.Write(static_cast<uint16_t>(vConnected.size()));
    for (const SystemAddress& address : vConnected)
    {
        stream.Write(address.binaryAddress);
        stream.Write(address.port);
    }
    pPeer->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, newcomer, false);
}

void FullyConnectedMesh::JoinGroup(RakPeerInterface* pPeer, const Packet& packet)
{
    if (std::find(m_vReached.begin(), m_vReached.end(), packet.systemAddress) == m_vReached.end())
    {
        return;
    }
    BitStream stream(packet.data, packet.length, false);
    uint16_t usCount = 0;
    if (!stream.IgnoreBytes(1) || !stream.Read(usCount) || usCount > pPeer->GetMaximumNumberOfPeers() ||
        uint64_t(usCount) * ADDRESS_BITS > uint64_t(stream.GetNumberOfUnreadBits()))
    {
        return;
    }
    const SystemAddress self = pPeer->GetExternalID(packet.systemAddress);
    for (uint16_t i = 0; i < usCount; ++i)
    {
        SystemAddress member;
        stream.Read(member.binaryAddress);
        stream.Read(member.port);
        if (member.binaryAddress == UNASSIGNED_SYSTEM_ADDRESS.binaryAddress || member.port == 0 || member == self ||
            member == m_facilitator || member == packet.systemAddress || pPeer->IsConnected(member))
        {
            continue;
        }
        const std::string strHost = member.ToString(false);
        if (m_pPunchthrough == nullptr ||
            !m_pPunchthrough->Connect(strHost.c_str(), member.port, nullptr, 0, m_facilitator))
        {
            pPeer->Connect(strHost.c_str(), member.port, nullptr, 0);
        }
    }
}
} // namespace RakNet
