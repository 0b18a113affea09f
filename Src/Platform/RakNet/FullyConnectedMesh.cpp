#include "Platform/RakNet/FullyConnectedMesh.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/NatPunchthrough.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Platform/RakNet/SystemList.h"

#include <algorithm>
#include <string>

namespace RakNet
{
void FullyConnectedMesh::Startup(const char*, int) {}

void FullyConnectedMesh::ConnectWithPunchthrough(NatPunchthrough* pPunchthrough, SystemAddress facilitator)
{
    m_pPunchthrough = pPunchthrough;
    m_facilitator = facilitator;
}

void FullyConnectedMesh::AddTrustedSystem(const SystemAddress& system)
{
    if (system != m_facilitator && std::find(m_vTrusted.begin(), m_vTrusted.end(), system) == m_vTrusted.end())
    {
        m_vTrusted.push_back(system);
    }
}

void FullyConnectedMesh::OnDetach(RakPeerInterface*)
{
    m_vTrusted.clear();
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
    case ID_CONNECTION_REQUEST_ACCEPTED:
        AddTrustedSystem(source);
        [[fallthrough]];
    case ID_NEW_INCOMING_CONNECTION:
        // Both sides tell: the side that was connected to may be a host that connected back.
        if (source != m_facilitator)
        {
            SendGroup(pPeer, source);
        }
        return RR_CONTINUE_PROCESSING;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        m_vTrusted.erase(std::remove(m_vTrusted.begin(), m_vTrusted.end(), source), m_vTrusted.end());
        return RR_CONTINUE_PROCESSING;
    case ID_MESH_GROUP:
        JoinGroup(pPeer, *pPacket);
        return RR_STOP_PROCESSING_AND_DEALLOCATE;
    default:
        return RR_CONTINUE_PROCESSING;
    }
}

bool FullyConnectedMesh::ReceivesMessage(MessageID ucMessage) const
{
    switch (ucMessage)
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_NEW_INCOMING_CONNECTION:
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
    case ID_MESH_GROUP:
        return true;
    default:
        return false;
    }
}

void FullyConnectedMesh::SendGroup(RakPeerInterface* pPeer, const SystemAddress& newcomer) const
{
    std::vector<SystemAddress> vConnected = GetConnectedSystems(*pPeer);
    vConnected.erase(std::remove_if(vConnected.begin(), vConnected.end(),
                                    [&](const SystemAddress& address)
                                    { return address == newcomer || address == m_facilitator; }),
                     vConnected.end());
    BitStream stream;
    stream.Write(static_cast<unsigned char>(ID_MESH_GROUP));
    WriteSystemList(stream, vConnected);
    pPeer->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, newcomer, false);
}

void FullyConnectedMesh::JoinGroup(RakPeerInterface* pPeer, const Packet& packet)
{
    if (std::find(m_vTrusted.begin(), m_vTrusted.end(), packet.systemAddress) == m_vTrusted.end())
    {
        return;
    }
    BitStream stream(packet.data, packet.length, false);
    std::vector<SystemAddress> vMembers;
    if (!stream.IgnoreBytes(1) || !ReadSystemList(stream, pPeer->GetMaximumNumberOfPeers(), vMembers))
    {
        return;
    }
    const SystemAddress self = pPeer->GetExternalID(packet.systemAddress);
    for (const SystemAddress& member : vMembers)
    {
        if (member.binaryAddress == UNASSIGNED_SYSTEM_ADDRESS.binaryAddress || member.binaryAddress == 0 ||
            member.port == 0 || member == self || member == pPeer->GetInternalID() || member == m_facilitator ||
            member == packet.systemAddress || pPeer->IsConnected(member))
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
