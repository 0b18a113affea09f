/*
 * Runs a small NAT facilitator on a loopback peer. Start opens the socket and learns the port, and
 * Update must then be called regularly, because all messages are handled there. Hosts enter a
 * session map by name; joins are answered from that map or wait until the name appears.
 * Connect-back requests are passed on to the host, and punch-through is left to the plugin
 * attached to the same peer.
 */
#include "LoopbackFacilitator.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"
#include "Sdk/Net/RakNet2/NetPackets.h"

namespace Test
{
using namespace Sdk::Win32::RakNet2;

CLoopbackFacilitator::CLoopbackFacilitator() : m_pPeer(RakNet::RakNetworkFactory::GetRakPeerInterface())
{
    m_punchthrough.FacilitateConnections(true);
    m_pPeer->AttachPlugin(&m_punchthrough);
}

CLoopbackFacilitator::~CLoopbackFacilitator()
{
    // The peer is shut down before its plugin is detached, and both happen before the peer is
    // destroyed. The plugin is a member and outlives this body, so the peer never holds a pointer
    // to a dead plugin.
    m_pPeer->Shutdown(0);
    m_pPeer->DetachPlugin(&m_punchthrough);
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_pPeer);
}

bool CLoopbackFacilitator::Start()
{
    // Port 0 lets the system choose a free port, so parallel runs do not clash. The real number is
    // known after Startup and is read back below; until then GetPort gives 0.
    RakNet::SocketDescriptor socket(0, "127.0.0.1");
    if (!m_pPeer->Startup(32, 0, &socket, 1))
    {
        return false;
    }
    m_pPeer->SetMaximumIncomingConnections(32);
    m_usPort = m_pPeer->GetInternalID().port;
    return true;
}

void CLoopbackFacilitator::Stop()
{
    // The 100 ms wait gives the peer time to send its disconnection notices.
    m_pPeer->Shutdown(100);
    m_mapSessions.clear();
}

void CLoopbackFacilitator::Update()
{
    while (RakNet::Packet* pPacket = m_pPeer->Receive())
    {
        // The stream reads the packet's own memory without copying it, so the packet may be
        // released only after the switch is done.
        RakNet::BitStream stream(pPacket->data, pPacket->length, false);
        unsigned char ucType = 0;
        stream.Read(ucType);
        std::string strName;
        uint32_t uiPort = 0;
        RakNet::SystemAddress address;
        switch (ucType)
        {
        case EPacketType::NAT_HOST_STARTHOSTING:
            if (ReadString(stream, strName, NAT_STRING_BUFFER) && ReadAddress(stream, address))
            {
                // The session is stored before the waiting joins are answered, because AnswerJoin
                // looks the addresses up in the map. Registering a name again replaces the earlier
                // entry.
                m_mapSessions[strName] = {pPacket->systemAddress, address};
                const auto range = m_mapWaitingJoins.equal_range(strName);
                for (auto it = range.first; it != range.second; ++it)
                {
                    AnswerJoin(strName, it->second);
                }
                m_mapWaitingJoins.erase(range.first, range.second);
            }
            break;
        case EPacketType::NAT_CLIENT_TRYJOIN:
            if (ReadString(stream, strName, NAT_STRING_BUFFER) && stream.Read(uiPort))
            {
                if (m_mapSessions.count(strName))
                {
                    AnswerJoin(strName, pPacket->systemAddress);
                }
                else if (m_mapWaitingJoins.size() < MAX_WAITING_JOINS)
                {
                    m_mapWaitingJoins.emplace(strName, pPacket->systemAddress);
                }
            }
            break;
        case EPacketType::NAT_CLIENT_CONNECTBACK:
            // Counted before the message is parsed, so requests for unknown names count as well.
            ++m_iConnectBacks;
            if (ReadString(stream, strName, NAT_STRING_BUFFER) && stream.Read(uiPort) && m_mapSessions.count(strName))
            {
                RakNet::BitStream request;
                request.Write(static_cast<unsigned char>(EPacketType::NAT_CLIENT_CONNECTBACK));
                // The host is told the address the request came from, combined with the port named
                // in the message rather than the port it was sent from.
                WriteAddress(request, RakNet::SystemAddress(pPacket->systemAddress.binaryAddress, uint16_t(uiPort)));
                request.Write(uint32_t(0));
                m_pPeer->Send(&request, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, m_mapSessions[strName].host,
                              false);
            }
            break;
        case RakNet::ID_DISCONNECTION_NOTIFICATION:
        case RakNet::ID_CONNECTION_LOST:
            // A lost system may have been a host, a waiting joiner or both, so both maps are
            // searched. Erasing returns the next valid iterator, which keeps the loops going after
            // a removal.
            for (auto it = m_mapSessions.begin(); it != m_mapSessions.end();)
            {
                it = it->second.host == pPacket->systemAddress ? m_mapSessions.erase(it) : std::next(it);
            }
            for (auto it = m_mapWaitingJoins.begin(); it != m_mapWaitingJoins.end();)
            {
                it = it->second == pPacket->systemAddress ? m_mapWaitingJoins.erase(it) : std::next(it);
            }
            break;
        default:
            break;
        }
        m_pPeer->DeallocatePacket(pPacket);
    }
}

// Sends two addresses, the public one first and the private one second. Without a join route the
// name must already be registered, since indexing the map would otherwise insert an empty session;
// both callers ensure this.
void CLoopbackFacilitator::AnswerJoin(const std::string& strName, const RakNet::SystemAddress& joiner)
{
    RakNet::BitStream answer;
    answer.Write(static_cast<unsigned char>(EPacketType::NAT_FACILITATOR_INFOHOST));
    if (m_joinRoute)
    {
        const RakNet::SystemAddress route = m_joinRoute(joiner);
        WriteAddress(answer, route);
        WriteAddress(answer, route);
    }
    else
    {
        WriteAddress(answer, m_mapSessions[strName].host);
        WriteAddress(answer, m_mapSessions[strName].privateAddress);
    }
    m_pPeer->Send(&answer, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, joiner, false);
}
} // namespace Test
