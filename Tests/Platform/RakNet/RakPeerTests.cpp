#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/PluginInterface.h"
#include "Platform/RakNet/RakPeerInterface.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace RakNet;

// A started peer on 127.0.0.1 that keeps every packet it receives.
struct CTestPeer
{
    explicit CTestPeer(unsigned short usMaxIncoming = 4, unsigned short usMaxConnections = 8)
        : pPeer(RakNetworkFactory::GetRakPeerInterface())
    {
        SocketDescriptor socket(0, "127.0.0.1");
        EXPECT_TRUE(pPeer->Startup(usMaxConnections, 30, &socket, 1));
        pPeer->SetMaximumIncomingConnections(usMaxIncoming);
    }
    ~CTestPeer() { RakNetworkFactory::DestroyRakPeerInterface(pPeer); }

    void Update()
    {
        while (Packet* pPacket = pPeer->Receive())
        {
            vPackets.push_back(
                {pPacket->systemAddress, std::string(reinterpret_cast<char*>(pPacket->data), pPacket->length)});
            pPeer->DeallocatePacket(pPacket);
        }
    }
    size_t Count(unsigned char ucType) const
    {
        size_t uiCount = 0;
        for (const auto& packet : vPackets)
        {
            uiCount += !packet.strBytes.empty() && static_cast<unsigned char>(packet.strBytes[0]) == ucType;
        }
        return uiCount;
    }
    SystemAddress Address() const { return pPeer->GetInternalID(); }
    bool ConnectTo(const CTestPeer& other) { return pPeer->Connect("127.0.0.1", other.Address().port, nullptr, 0); }

    struct CReceived
    {
        SystemAddress source;
        std::string strBytes;
    };
    RakPeerInterface* pPeer;
    std::vector<CReceived> vPackets;
};

bool PumpUntil(std::vector<CTestPeer*> vpPeers, const std::function<bool()>& condition, int iTimeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (CTestPeer* pPeer : vpPeers)
        {
            pPeer->Update();
        }
        if (condition())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

TEST(RakPeer, AConnectionIsAcceptedOnOneSideAndNewOnTheOtherAndEachLearnsHowTheOtherSeesIt)
{
    CTestPeer client;
    CTestPeer server;
    ASSERT_TRUE(client.ConnectTo(server));
    EXPECT_FALSE(client.ConnectTo(server));
    ASSERT_TRUE(PumpUntil({&client, &server},
                          [&] {
                              return client.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1 &&
                                     server.Count(ID_NEW_INCOMING_CONNECTION) == 1;
                          }));
    EXPECT_EQ(client.vPackets[0].source, server.Address());
    EXPECT_EQ(server.vPackets[0].source, client.Address());
    EXPECT_EQ(client.pPeer->GetExternalID(server.Address()), client.Address());
    EXPECT_EQ(server.pPeer->GetExternalID(client.Address()), server.Address());
    SystemAddress aList[4];
    unsigned short usCount = 4;
    ASSERT_TRUE(server.pPeer->GetConnectionList(aList, &usCount));
    ASSERT_EQ(usCount, 1);
    EXPECT_EQ(aList[0], client.Address());
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.pPeer->GetLastPing(server.Address()) >= 0; }));
    EXPECT_GE(client.pPeer->GetAveragePing(server.Address()), 0);
    EXPECT_EQ(client.pPeer->GetLastPing(SystemAddress("127.0.0.1", 1)), -1);
}

TEST(RakPeer, AnAttemptNobodyAnswersFailsAfterTheTimeOut)
{
    CTestPeer client;
    CTestPeer absent;
    const unsigned short usPort = absent.Address().port;
    absent.pPeer->Shutdown(0);
    client.pPeer->SetTimeoutTime(300, UNASSIGNED_SYSTEM_ADDRESS);
    ASSERT_TRUE(client.pPeer->Connect("127.0.0.1", usPort, nullptr, 0));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Count(ID_CONNECTION_ATTEMPT_FAILED) == 1; }));
    EXPECT_EQ(client.vPackets[0].source, SystemAddress("127.0.0.1", usPort));
    EXPECT_EQ(client.Count(ID_CONNECTION_REQUEST_ACCEPTED), 0u);
}

TEST(RakPeer, APeerWithNoRoomLeftRefusesTheConnection)
{
    CTestPeer server(1);
    CTestPeer first;
    CTestPeer second;
    ASSERT_TRUE(first.ConnectTo(server));
    ASSERT_TRUE(PumpUntil({&first, &server}, [&] { return first.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1; }));
    ASSERT_TRUE(second.ConnectTo(server));
    ASSERT_TRUE(PumpUntil({&first, &second, &server}, [&] { return second.Count(ID_CONNECTION_ATTEMPT_FAILED) == 1; }));
    EXPECT_EQ(second.Count(ID_CONNECTION_REQUEST_ACCEPTED), 0u);
    EXPECT_EQ(server.Count(ID_NEW_INCOMING_CONNECTION), 1u);
}

TEST(RakPeer, AClosedConnectionIsANotificationAndASilentOneIsLost)
{
    for (const bool bNotify : {true, false})
    {
        CTestPeer client;
        CTestPeer server;
        client.pPeer->SetTimeoutTime(300, UNASSIGNED_SYSTEM_ADDRESS);
        ASSERT_TRUE(client.ConnectTo(server));
        ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Count(ID_NEW_INCOMING_CONNECTION) == 1; }));
        server.pPeer->CloseConnection(client.Address(), bNotify);
        const unsigned char ucExpected = bNotify ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST;
        ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.Count(ucExpected) == 1; })) << bNotify;
        EXPECT_FALSE(client.pPeer->IsConnected(server.Address()));
        // The side that closed is not told of its own decision.
        EXPECT_EQ(server.Count(ID_DISCONNECTION_NOTIFICATION) + server.Count(ID_CONNECTION_LOST), 0u);
    }
}

TEST(RakPeer, UnconnectedPingsAndAdvertisementsUseTheSameSocket)
{
    CTestPeer asker;
    CTestPeer host(1);
    host.pPeer->SetOfflinePingResponse("Session", 7);
    asker.pPeer->Ping("127.0.0.1", host.Address().port, false);
    const char acAdvert[3] = {87, 1, 2};
    asker.pPeer->AdvertiseSystem("127.0.0.1", host.Address().port, acAdvert, 3);
    ASSERT_TRUE(
        PumpUntil({&asker, &host}, [&] { return asker.Count(ID_PONG) == 1 && host.Count(ID_ADVERTISE_SYSTEM) == 1; }));
    const std::string& strPong = asker.vPackets[0].strBytes;
    ASSERT_EQ(strPong.size(), 5u + 7u);
    EXPECT_EQ(strPong.substr(5), "Session");
    EXPECT_EQ(asker.vPackets[0].source, host.Address());
    EXPECT_EQ(host.vPackets[0].strBytes, std::string("\x1b\x57\x01\x02", 4));

    // A full host does not answer pings that ask for open connections only.
    CTestPeer occupant;
    ASSERT_TRUE(occupant.ConnectTo(host));
    ASSERT_TRUE(PumpUntil({&occupant, &host}, [&] { return host.Count(ID_NEW_INCOMING_CONNECTION) == 1; }));
    asker.vPackets.clear();
    asker.pPeer->Ping("127.0.0.1", host.Address().port, true);
    PumpUntil(
        {&asker, &host, &occupant}, [] { return false; }, 200);
    EXPECT_EQ(asker.Count(ID_PONG), 0u);
}

// A ping's source cannot be verified, so a host never answers one with more
// bytes than it sent; the peer's own pings leave room for the longest answer.
TEST(RakPeer, APingShorterThanItsAnswerIsNotAnswered)
{
    CTestPeer host(1);
    const std::string strResponse(600, 'n');
    host.pPeer->SetOfflinePingResponse(strResponse.data(), unsigned(strResponse.size()));

    const int iSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(iSocket, 0);
    timeval timeout{0, 1000};
    ::setsockopt(iSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(host.Address().port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The unconnected head, a ping, its time and the only-if-accepting flag.
    const unsigned char acPing[] = {0xFF, 0xEF, 'S', 'k', 'N', 'e', 't', 0x01, 1, 0, 0, 0, 0, 0};
    ASSERT_EQ(::sendto(iSocket, acPing, sizeof(acPing), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)),
              ssize_t(sizeof(acPing)));
    unsigned char acAnswer[2048];
    ssize_t iReceived = -1;
    PumpUntil(
        {&host},
        [&]
        {
            iReceived = ::recv(iSocket, acAnswer, sizeof(acAnswer), 0);
            return iReceived >= 0;
        },
        300);
    ::close(iSocket);
    EXPECT_LT(iReceived, 0);

    CTestPeer asker;
    asker.pPeer->Ping("127.0.0.1", host.Address().port, false);
    ASSERT_TRUE(PumpUntil({&asker, &host}, [&] { return asker.Count(ID_PONG) == 1; }));
    EXPECT_EQ(asker.vPackets[0].strBytes.substr(5), strResponse);
}

TEST(RakPeer, AMessageLargerThanAnyOfTheMatchIsRefused)
{
    CTestPeer host;
    CTestPeer client;
    ASSERT_TRUE(client.ConnectTo(host));
    ASSERT_TRUE(PumpUntil({&client, &host}, [&] { return client.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1; }));
    const std::string strLarge(256 * 1024 + 1, 'x');
    EXPECT_FALSE(client.pPeer->Send(strLarge.data(), int(strLarge.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                    host.Address(), false));
    const std::string strFull(65535 + 4, 'y');
    EXPECT_TRUE(client.pPeer->Send(strFull.data(), int(strFull.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                   host.Address(), false));
    ASSERT_TRUE(PumpUntil({&client, &host}, [&] { return host.Count('y') == 1; }));
    EXPECT_EQ(host.vPackets.back().strBytes, strFull);
}

// The pieces of a message travel laid end to end, as one message; the bound
// holds for them together, and a piece that is no piece refuses the message.
TEST(RakPeer, AMessageSentInPiecesArrivesWhole)
{
    CTestPeer host;
    CTestPeer client;
    ASSERT_TRUE(client.ConnectTo(host));
    ASSERT_TRUE(PumpUntil({&client, &host}, [&] { return client.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1; }));
    auto sendPieces = [&](std::vector<std::string> vstrPieces, std::vector<int> viLengths = {})
    {
        std::vector<const char*> vpPieces;
        for (const std::string& strPiece : vstrPieces)
        {
            vpPieces.push_back(strPiece.data());
            if (viLengths.size() < vpPieces.size())
            {
                viLengths.push_back(int(strPiece.size()));
            }
        }
        return client.pPeer->SendList(vpPieces.data(), viLengths.data(), int(vpPieces.size()), HIGH_PRIORITY,
                                      RELIABLE_ORDERED, 0, host.Address(), false);
    };
    EXPECT_TRUE(sendPieces({"zhe", "", "ader", std::string(3000, 'p')}));
    EXPECT_FALSE(sendPieces({"z", std::string(256 * 1024, 'p')}));
    EXPECT_FALSE(sendPieces({"z", "negative"}, {1, -1}));
    EXPECT_TRUE(sendPieces({"zlast"}));
    ASSERT_TRUE(PumpUntil({&client, &host}, [&] { return host.Count('z') == 2; }));
    EXPECT_EQ(host.vPackets[host.vPackets.size() - 2].strBytes, "zheader" + std::string(3000, 'p'));
    EXPECT_EQ(host.vPackets.back().strBytes, "zlast");
}

// Connects client to server and waits until the client is told so.
bool ConnectAndWait(CTestPeer& client, CTestPeer& server)
{
    return client.ConnectTo(server) &&
           PumpUntil({&client, &server}, [&] { return client.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 1; });
}

// Holds back every packet of one message number from the application.
class CSwallowPlugin : public PluginInterface
{
public:
    explicit CSwallowPlugin(unsigned char ucType) : m_ucType(ucType) {}
    PluginReceiveResult OnReceive(RakPeerInterface*, Packet* pPacket) override
    {
        ++m_iSeen;
        return pPacket->data[0] == m_ucType ? RR_STOP_PROCESSING_AND_DEALLOCATE : RR_CONTINUE_PROCESSING;
    }
    void Update(RakPeerInterface*) override { ++m_iUpdates; }
    void OnCloseConnection(RakPeerInterface*, SystemAddress) override { ++m_iClosed; }
    int m_iSeen = 0;
    int m_iUpdates = 0;
    int m_iClosed = 0;

private:
    unsigned char m_ucType;
};

TEST(RakPeer, PluginsSeePacketsFirstAndMayKeepThemFromTheApplication)
{
    CTestPeer client;
    CTestPeer server;
    CSwallowPlugin swallow(ID_USER_PACKET_ENUM + 1);
    server.pPeer->AttachPlugin(&swallow);
    ASSERT_TRUE(ConnectAndWait(client, server));
    for (unsigned char ucType : {ID_USER_PACKET_ENUM + 1, ID_USER_PACKET_ENUM + 2})
    {
        const char acMessage[2] = {static_cast<char>(ucType), 'x'};
        EXPECT_TRUE(client.pPeer->Send(acMessage, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    }
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Count(ID_USER_PACKET_ENUM + 2) == 1; }));
    EXPECT_EQ(server.Count(ID_USER_PACKET_ENUM + 1), 0u);
    EXPECT_EQ(swallow.m_iSeen, 3);
    EXPECT_GT(swallow.m_iUpdates, 0);
    client.pPeer->CloseConnection(server.Address(), true);
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return swallow.m_iClosed == 1; }));
    server.pPeer->DetachPlugin(&swallow);
}

// Says it acts on one message number only; counts what it is shown.
class CNarrowPlugin : public PluginInterface
{
public:
    explicit CNarrowPlugin(unsigned char ucType) : m_ucType(ucType) {}
    bool ReceivesMessage(MessageID ucMessage) const override { return ucMessage == m_ucType; }
    PluginReceiveResult OnReceive(RakPeerInterface*, Packet* pPacket) override
    {
        vSeen.push_back(pPacket->data[0]);
        return RR_CONTINUE_PROCESSING;
    }
    const unsigned char m_ucType;
    std::vector<unsigned char> vSeen;
};

TEST(RakPeer, APacketNoPluginActsOnSkipsThePluginsWhileOneThatActsOnItIsShownToAll)
{
    CTestPeer client;
    CTestPeer server;
    ASSERT_TRUE(ConnectAndWait(client, server));
    CNarrowPlugin narrow(ID_USER_PACKET_ENUM + 3);
    server.pPeer->AttachPlugin(&narrow);
    auto sendAll = [&](size_t uiExpected)
    {
        for (unsigned char ucType : {ID_USER_PACKET_ENUM + 1, ID_USER_PACKET_ENUM + 2, ID_USER_PACKET_ENUM + 3})
        {
            const char acMessage[2] = {static_cast<char>(ucType), 'x'};
            EXPECT_TRUE(client.pPeer->Send(acMessage, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
        }
        return PumpUntil({&client, &server}, [&] { return server.Count(ID_USER_PACKET_ENUM + 3) == uiExpected; });
    };
    using CSeen = std::vector<unsigned char>;
    ASSERT_TRUE(sendAll(1));
    EXPECT_EQ(narrow.vSeen, CSeen{ID_USER_PACKET_ENUM + 3});
    // A plug-in that acts on everything: every plug-in is shown every packet, in attachment order.
    CSwallowPlugin swallow(ID_USER_PACKET_ENUM + 1);
    server.pPeer->AttachPlugin(&swallow);
    narrow.vSeen.clear();
    ASSERT_TRUE(sendAll(2));
    EXPECT_EQ(narrow.vSeen, (CSeen{ID_USER_PACKET_ENUM + 1, ID_USER_PACKET_ENUM + 2, ID_USER_PACKET_ENUM + 3}));
    EXPECT_EQ(swallow.m_iSeen, 3);
    server.pPeer->DetachPlugin(&swallow);
    narrow.vSeen.clear();
    ASSERT_TRUE(sendAll(3));
    EXPECT_EQ(narrow.vSeen, CSeen{ID_USER_PACKET_ENUM + 3});
    // The application got everything the swallowing plug-in did not keep.
    EXPECT_EQ(server.Count(ID_USER_PACKET_ENUM + 1), 2u);
    EXPECT_EQ(server.Count(ID_USER_PACKET_ENUM + 2), 3u);
    server.pPeer->DetachPlugin(&narrow);
}

TEST(RakPeer, SendingNeedsAConnection)
{
    CTestPeer lonely;
    EXPECT_FALSE(lonely.pPeer->Send("\x53x", 2, HIGH_PRIORITY, RELIABLE, 0, SystemAddress("127.0.0.1", 9), false));
    EXPECT_EQ(lonely.pPeer->GetStatistics(SystemAddress("127.0.0.1", 9)), nullptr);
}

TEST(SystemAddress, TextAndOrderFollowTheAddressBytesThenThePort)
{
    const SystemAddress address("10.1.2.3", 2132);
    EXPECT_EQ(address.ToString(), "10.1.2.3:2132");
    EXPECT_EQ(address.ToString(false), "10.1.2.3");
    EXPECT_LT(SystemAddress("10.1.2.3", 1), SystemAddress("10.1.2.3", 2));
    EXPECT_FALSE(SystemAddress().SetBinaryAddress(""));
}
} // namespace
