#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace RakNet;

// A sender that speaks the transport's handshake over ENet but not its
// limits: what a modified peer could send.
class CRawENetSender
{
public:
    explicit CRawENetSender(const SystemAddress& target) : m_target(target)
    {
        enet_initialize();
        ENetAddress local{};
        enet_address_set_host(&local, "127.0.0.1");
        m_pHost = enet_host_create(&local, 1, CHANNELS, 0, 0);
        ENetAddress remote{};
        remote.host = target.binaryAddress;
        remote.port = target.port;
        m_pPeer = enet_host_connect(m_pHost, &remote, CHANNELS, CONNECT_MAGIC);
    }
    ~CRawENetSender()
    {
        enet_peer_reset(m_pPeer);
        enet_host_destroy(m_pHost);
    }

    void Service()
    {
        ENetEvent event;
        while (enet_host_service(m_pHost, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
            {
                SendHello();
            }
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                enet_packet_destroy(event.packet);
            }
        }
    }
    void Send(const std::string& strMessage)
    {
        enet_peer_send(m_pPeer, 0, enet_packet_create(strMessage.data(), strMessage.size(), ENET_PACKET_FLAG_RELIABLE));
    }

private:
    // The transport's own values: 32 ordering channels and two of its own; the handshake on the last.
    static constexpr size_t CHANNELS = 34;
    static constexpr enet_uint32 CONNECT_MAGIC = 0x534B4E31u;

    void SendHello()
    {
        unsigned char acHello[1 + 4 + 4 + 2] = {1};
        std::memcpy(acHello + 1, &CONNECT_MAGIC, 4);
        std::memcpy(acHello + 5, &m_target.binaryAddress, 4);
        std::memcpy(acHello + 9, &m_target.port, 2);
        enet_peer_send(m_pPeer, CHANNELS - 1, enet_packet_create(acHello, sizeof(acHello), ENET_PACKET_FLAG_RELIABLE));
    }

    SystemAddress m_target;
    ENetHost* m_pHost = nullptr;
    ENetPeer* m_pPeer = nullptr;
};

// A connected system cannot make this peer gather a message larger than any of the match.
TEST(RakPeer, AMessageLargerThanAnyOfTheMatchIsNeverGathered)
{
    RakPeerInterface* pPeer = RakNetworkFactory::GetRakPeerInterface();
    SocketDescriptor socket(0, "127.0.0.1");
    ASSERT_TRUE(pPeer->Startup(4, 0, &socket, 1));
    pPeer->SetMaximumIncomingConnections(4);
    CRawENetSender sender(pPeer->GetInternalID());
    std::vector<std::string> vReceived;
    auto pump = [&](const std::function<bool()>& condition, int iTimeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline && !condition())
        {
            sender.Service();
            while (Packet* pPacket = pPeer->Receive())
            {
                vReceived.emplace_back(reinterpret_cast<const char*>(pPacket->data), pPacket->length);
                pPeer->DeallocatePacket(pPacket);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    };
    auto received = [&](unsigned char ucType)
    {
        for (const std::string& strPacket : vReceived)
        {
            if (!strPacket.empty() && static_cast<unsigned char>(strPacket[0]) == ucType)
            {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(pump([&] { return received(ID_NEW_INCOMING_CONNECTION); }, 3000));

    // The largest message of a match arrives whole; one beyond the bound never does.
    std::string strFull(65535 + 4, 'f');
    strFull[0] = char(ID_USER_PACKET_ENUM + 1);
    sender.Send(strFull);
    ASSERT_TRUE(pump([&] { return received(ID_USER_PACKET_ENUM + 1); }, 3000));
    EXPECT_EQ(vReceived.back(), strFull);
    std::string strHuge(256 * 1024 + 1, 'h');
    strHuge[0] = char(ID_USER_PACKET_ENUM + 2);
    sender.Send(strHuge);
    pump([&] { return received(ID_USER_PACKET_ENUM + 2); }, 1000);
    EXPECT_FALSE(received(ID_USER_PACKET_ENUM + 2));
    RakNetworkFactory::DestroyRakPeerInterface(pPeer);
}
} // namespace
