#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace
{
using namespace RakNet;

// A sender that speaks the transport's handshake over ENet but not its
// limits: what a modified peer could send.
class CRawENetSender
{
public:
    // Without the hello the handshake never ends.
    explicit CRawENetSender(const SystemAddress& target, bool bSendHello = true)
        : m_target(target), m_bSendHello(bSendHello)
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
            if (event.type == ENET_EVENT_TYPE_CONNECT && m_bSendHello)
            {
                SendHello();
            }
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
            {
                m_bDropped = true;
            }
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                enet_packet_destroy(event.packet);
            }
        }
    }
    bool IsConnected() const { return m_pPeer->state == ENET_PEER_STATE_CONNECTED; }
    bool WasDropped() const { return m_bDropped; }
    void Send(const std::string& strMessage)
    {
        enet_peer_send(m_pPeer, 0, enet_packet_create(strMessage.data(), strMessage.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    // Datagrams of one byte each, every one the first fragment of another
    // message of uiTotalLength bytes. Their numbers leave gaps, so none of
    // those messages is ever next in order and all of them wait.
    void SendFragmentStarts(int iCount, enet_uint32 uiTotalLength)
    {
        for (int i = 0; i < iCount; ++i)
        {
            const enet_uint16 usSequence = enet_uint16(2 + 2 * i);
            struct
            {
                enet_uint16 usPeerID;
                enet_uint16 usSentTime;
                ENetProtocolSendFragment fragment;
                enet_uint8 ucByte;
            } ENET_PACKED datagram{};
            datagram.usPeerID = ENET_HOST_TO_NET_16(enet_uint16(
                m_pPeer->outgoingPeerID | (m_pPeer->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT) |
                ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
            datagram.usSentTime = ENET_HOST_TO_NET_16(enet_uint16(enet_time_get()));
            datagram.fragment.header.command =
                ENET_PROTOCOL_COMMAND_SEND_FRAGMENT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
            datagram.fragment.header.channelID = 0;
            datagram.fragment.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(usSequence);
            datagram.fragment.startSequenceNumber = ENET_HOST_TO_NET_16(usSequence);
            datagram.fragment.dataLength = ENET_HOST_TO_NET_16(1);
            datagram.fragment.fragmentCount = ENET_HOST_TO_NET_32(64);
            datagram.fragment.fragmentNumber = 0;
            datagram.fragment.totalLength = ENET_HOST_TO_NET_32(uiTotalLength);
            datagram.fragment.fragmentOffset = 0;
            ENetBuffer buffer;
            buffer.data = &datagram;
            buffer.dataLength = sizeof(datagram);
            enet_socket_send(m_pHost->socket, &m_pPeer->address, &buffer, 1);
        }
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
    bool m_bSendHello = true;
    bool m_bDropped = false;
    ENetHost* m_pHost = nullptr;
    ENetPeer* m_pPeer = nullptr;
};

// A started peer on 127.0.0.1 and the packets it hands to the application.
class RawSenderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SocketDescriptor socket(0, "127.0.0.1");
        ASSERT_TRUE(m_pPeer->Startup(4, 0, &socket, 1));
        m_pPeer->SetMaximumIncomingConnections(4);
    }
    void TearDown() override { RakNetworkFactory::DestroyRakPeerInterface(m_pPeer); }

    bool Pump(CRawENetSender& sender, const std::function<bool()>& condition, int iTimeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline && !condition())
        {
            sender.Service();
            while (Packet* pPacket = m_pPeer->Receive())
            {
                m_vReceived.emplace_back(reinterpret_cast<const char*>(pPacket->data), pPacket->length);
                m_pPeer->DeallocatePacket(pPacket);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    bool Received(unsigned char ucType) const
    {
        for (const std::string& strPacket : m_vReceived)
        {
            if (!strPacket.empty() && static_cast<unsigned char>(strPacket[0]) == ucType)
            {
                return true;
            }
        }
        return false;
    }
    unsigned short ConnectionCount() const
    {
        unsigned short usCount = 0;
        m_pPeer->GetConnectionList(nullptr, &usCount);
        return usCount;
    }

    RakPeerInterface* m_pPeer = RakNetworkFactory::GetRakPeerInterface();
    std::vector<std::string> m_vReceived;
};

// A connected system cannot make this peer gather a message larger than any of the match.
TEST_F(RawSenderTest, AMessageLargerThanAnyOfTheMatchIsNeverGathered)
{
    CRawENetSender sender(m_pPeer->GetInternalID());
    ASSERT_TRUE(Pump(
        sender, [&] { return Received(ID_NEW_INCOMING_CONNECTION); }, 3000));

    // The largest message of a match arrives whole; one beyond the bound never does.
    std::string strFull(65535 + 4, 'f');
    strFull[0] = char(ID_USER_PACKET_ENUM + 1);
    sender.Send(strFull);
    ASSERT_TRUE(Pump(
        sender, [&] { return Received(ID_USER_PACKET_ENUM + 1); }, 3000));
    EXPECT_EQ(m_vReceived.back(), strFull);
    std::string strHuge(256 * 1024 + 1, 'h');
    strHuge[0] = char(ID_USER_PACKET_ENUM + 2);
    sender.Send(strHuge);
    Pump(
        sender, [&] { return Received(ID_USER_PACKET_ENUM + 2); }, 1000);
    EXPECT_FALSE(Received(ID_USER_PACKET_ENUM + 2));
}

// What ENet holds allocated, counted through its allocation hooks.
class CENetAllocations
{
public:
    static void Install()
    {
        ENetCallbacks callbacks{};
        callbacks.malloc = &Allocate;
        callbacks.free = &Free;
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
    }
    static size_t Live()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_uiLive;
    }

private:
    static void* ENET_CALLBACK Allocate(size_t uiSize)
    {
        void* pBlock = std::malloc(uiSize);
        std::lock_guard<std::mutex> lock(s_mutex);
        s_mapSizes[pBlock] = uiSize;
        s_uiLive += uiSize;
        return pBlock;
    }
    // Blocks from before the hooks were installed are not counted.
    static void ENET_CALLBACK Free(void* pBlock)
    {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            auto it = s_mapSizes.find(pBlock);
            if (it != s_mapSizes.end())
            {
                s_uiLive -= it->second;
                s_mapSizes.erase(it);
            }
        }
        std::free(pBlock);
    }

    static inline std::mutex s_mutex;
    static inline std::unordered_map<void*, size_t> s_mapSizes;
    static inline size_t s_uiLive = 0;
};

// A connected system that starts many large messages with one tiny fragment
// each cannot make this peer reserve their whole sizes.
TEST_F(RawSenderTest, StartedFragmentsReserveNoMoreThanTheLargestMessageNeeds)
{
    CENetAllocations::Install();
    CRawENetSender sender(m_pPeer->GetInternalID());
    ASSERT_TRUE(Pump(
        sender, [&] { return Received(ID_NEW_INCOMING_CONNECTION); }, 3000));
    Pump(
        sender, [] { return false; }, 100);
    const size_t uiBefore = CENetAllocations::Live();
    sender.SendFragmentStarts(200, 256 * 1024);
    Pump(
        sender, [] { return false; }, 300);
    EXPECT_LT(CENetAllocations::Live() - uiBefore, size_t(1024 * 1024));
    EXPECT_EQ(ConnectionCount(), 1u);
}

// A system that never ends the handshake but keeps sending is dropped once
// it has sent more than a handshake ever needs; nothing it sent is delivered.
TEST_F(RawSenderTest, MessagesWithoutAHandshakeAreNeverGathered)
{
    CRawENetSender sender(m_pPeer->GetInternalID(), false);
    ASSERT_TRUE(Pump(
        sender, [&] { return sender.IsConnected(); }, 3000));
    const std::string strMessage(4000, char(ID_USER_PACKET_ENUM + 3));
    for (int i = 0; i < 200; ++i)
    {
        sender.Send(strMessage);
    }
    EXPECT_TRUE(Pump(
        sender, [&] { return sender.WasDropped(); }, 3000));
    EXPECT_FALSE(Received(ID_USER_PACKET_ENUM + 3));
    EXPECT_FALSE(Received(ID_NEW_INCOMING_CONNECTION));
    EXPECT_EQ(ConnectionCount(), 0u);
}

// A system that connects and stays silent gives its place back after the time-out.
TEST_F(RawSenderTest, AHandshakeThatNeverEndsRunsOutWithTheTimeOut)
{
    m_pPeer->SetTimeoutTime(300, UNASSIGNED_SYSTEM_ADDRESS);
    CRawENetSender sender(m_pPeer->GetInternalID(), false);
    ASSERT_TRUE(Pump(
        sender, [&] { return sender.IsConnected(); }, 3000));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Pump(
        sender, [&] { return sender.WasDropped(); }, 3000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(Received(ID_NEW_INCOMING_CONNECTION));
}
} // namespace
