// Sends arbitrary bytes, as anyone on the network could, to a started
// transport peer on loopback. The first byte picks the way: even, the rest is
// one datagram to the peer's socket (ENet's own datagrams and the messages
// outside any connection: pings, pongs, advertisements, punches); odd, the
// rest is a message of a connected ENet program on the channel the second byte
// names (the handshake and pings of the transport ride one of them). The peer
// then services its socket and hands what it made of them to the application.
#include "Platform/RakNet/NatPunchthrough.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// What the transport asks of a connecting program, and the channels it opens.
constexpr enet_uint32 CONNECT_DATA = 0x534B4E31u;
constexpr size_t CHANNELS = 34;

struct CTarget
{
    CTarget()
    {
        pPeer = RakNet::RakNetworkFactory::GetRakPeerInterface();
        pPeer->AttachPlugin(&punchthrough);
        RakNet::SocketDescriptor socket(0, "127.0.0.1");
        if (!pPeer->Startup(4, 0, &socket, 1))
        {
            std::abort();
        }
        pPeer->SetMaximumIncomingConnections(4);
        const char szResponse[] = "Session";
        pPeer->SetOfflinePingResponse(szResponse, sizeof(szResponse) - 1);

        iSender = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (iSender < 0 || bind(iSender, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
        {
            std::abort();
        }
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        target.sin_port = htons(pPeer->GetInternalID().port);
        pClient = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
        if (pClient == nullptr)
        {
            std::abort();
        }
    }

    // The connected program's link to the peer; null when it could not connect.
    ENetPeer* Connected()
    {
        if (pLink != nullptr && pLink->state == ENET_PEER_STATE_CONNECTED)
        {
            return pLink;
        }
        if (pLink == nullptr || pLink->state == ENET_PEER_STATE_DISCONNECTED)
        {
            ENetAddress address{};
            address.host = target.sin_addr.s_addr;
            address.port = ntohs(target.sin_port);
            pLink = enet_host_connect(pClient, &address, CHANNELS, CONNECT_DATA);
        }
        for (int i = 0; i < 8 && pLink != nullptr && pLink->state != ENET_PEER_STATE_CONNECTED; ++i)
        {
            ServiceClient();
            Drain();
        }
        return pLink != nullptr && pLink->state == ENET_PEER_STATE_CONNECTED ? pLink : nullptr;
    }

    void ServiceClient()
    {
        ENetEvent event;
        while (enet_host_service(pClient, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                enet_packet_destroy(event.packet);
            }
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
            {
                pLink = nullptr;
            }
        }
    }

    void Drain()
    {
        while (RakNet::Packet* pPacket = pPeer->Receive())
        {
            pPeer->DeallocatePacket(pPacket);
        }
        // Answers the peer sent back (pongs, ENet replies) are not kept.
        unsigned char abAnswer[2048];
        while (recv(iSender, abAnswer, sizeof(abAnswer), 0) > 0)
        {
        }
    }

    RakNet::RakPeerInterface* pPeer = nullptr;
    ENetHost* pClient = nullptr;
    ENetPeer* pLink = nullptr;
    RakNet::NatPunchthrough punchthrough;
    int iSender = -1;
    sockaddr_in target{};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    static CTarget* s_pTarget = new CTarget;
    if (uiSize < 2 || uiSize > 1400)
    {
        return 0;
    }
    if ((pData[0] & 1) == 0)
    {
        // A datagram sent on loopback is in the peer's socket when sendto returns.
        sendto(s_pTarget->iSender, pData + 1, uiSize - 1, 0, reinterpret_cast<const sockaddr*>(&s_pTarget->target),
               sizeof(s_pTarget->target));
        s_pTarget->Drain();
        return 0;
    }
    ENetPeer* pLink = s_pTarget->Connected();
    if (pLink == nullptr || uiSize < 3)
    {
        return 0;
    }
    ENetPacket* pPacket = enet_packet_create(pData + 2, uiSize - 2, ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(pLink, enet_uint8(pData[1] % CHANNELS), pPacket) != 0)
    {
        enet_packet_destroy(pPacket);
        return 0;
    }
    s_pTarget->ServiceClient();
    s_pTarget->Drain();
    s_pTarget->ServiceClient();
    return 0;
}
