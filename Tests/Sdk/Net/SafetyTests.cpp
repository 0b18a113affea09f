/*
 * Runs a real session manager against bare transport peers that send forged, truncated or
 * misplaced packets, and checks that the session state and the delivered data stay right. A test
 * first calls StartHost or StartClientOfRawHost, which fill in the manager and the address that
 * later sends need. It then sends packets from m_raw or m_other and pumps all participants until
 * an expected effect shows. Where nothing should happen, it lets a fixed time pass and then checks
 * what was recorded.
 */
#include "SessionHarness.h"

#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Net/RakNet2/NetPackets.h"
#include "Sdk/Net/RakNet2/PluginPlayersManagement.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Sdk::Win32::RakNet2;
using ::Test::CRawPeer;
using ::Test::CRecordingNetManager;

namespace
{
// A LAN session in which a bare peer plays the host or a joining peer, and
// sends what a real one never would.
class ForgedPacketTest : public testing::Test
{
protected:
    // Services all participants from the test's own thread, so nothing here is handled unless a
    // test pumps. The manager is null until one of the start helpers has run.
    void Update()
    {
        if (m_pManager)
        {
            m_pManager->Update(10);
        }
        m_raw.Update();
        m_other.Update();
    }
    bool Pump(const std::function<bool()>& condition, int iTimeoutMs = 2000)
    {
        return ::Test::PumpUntil([this] { Update(); }, condition, iTimeoutMs);
    }
    // The condition is never true, so this pumps for the whole time. It gives an unwanted effect
    // the chance to appear before a test asserts its absence.
    void Settle(int iMs = 150)
    {
        Pump([] { return false; }, iMs);
    }

    // A real LAN host on a free port that the bare peer connects to.
    void StartHost()
    {
        m_pManager = std::make_unique<CRecordingNetManager>();
        int iPort = ::Test::FreeUdpPort();
        int iFlags = 1;
        // ASSERT macros return from the enclosing function only, and they need it to return void,
        // so the start helpers must keep that return type.
        ASSERT_TRUE(m_pManager->Start(nullptr, nullptr, true, Sdk::CIPv4Address(127, 0, 0, 1), "Host", nullptr, &iPort,
                                      &iFlags, 10));
        ASSERT_TRUE(m_pManager->Connect());
        m_hostAddress = RakNet::SystemAddress("127.0.0.1", uint16_t(iPort));
        ASSERT_TRUE(m_raw->Connect("127.0.0.1", uint16_t(iPort), nullptr, 0));
        // This waits for the transport connection only. The bare peer gets its session index
        // later, when a test announces it with AnnounceTo.
        ASSERT_TRUE(Pump([&] { return m_raw.Received(RakNet::ID_CONNECTION_REQUEST_ACCEPTED); }));
    }

    // A real LAN client whose host is the bare peer; the bare peer answers its
    // announcement with a session list of two (host 1, the client 2).
    void StartClientOfRawHost()
    {
        m_pManager = std::make_unique<CRecordingNetManager>();
        const RakNet::SystemAddress raw = m_raw.Address();
        int iPort = raw.port;
        int iFlags = 1;
        ASSERT_TRUE(m_pManager->Start(nullptr, nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "Client", nullptr,
                                      &iPort, &iFlags, 10));
        ASSERT_TRUE(m_pManager->Connect());
        ASSERT_TRUE(Pump([&] { return m_raw.Received(EPacketType::PEER_INFOS); }));
        // The client is the only one talking to m_raw so far, so the source of the last packet is
        // the client's address.
        m_clientAddress = m_raw.m_vPackets.back().source;
        std::vector<CCreatePlayersEntry> vEntries(2);
        vEntries[0].usIndex = 1;
        vEntries[0].strName = "RawHost";
        vEntries[0].address = raw;
        vEntries[1].usIndex = 2;
        // The receiver flag tells the client which entry is its own. The check of the local player
        // index below depends on it.
        vEntries[1].bIsReceiver = true;
        RakNet::BitStream stream;
        WriteCreatePlayers(stream, vEntries);
        m_raw.SendTo(stream, m_clientAddress);
        ASSERT_TRUE(Pump([&] { return !m_pManager->m_vConnectComplete.empty(); }));
        ASSERT_EQ(m_pManager->GetLocalPlayerIndex(), 2u);
    }

    // The announcement goes from peer to the host, so StartHost must have run. The claimed address
    // is only what the packet says and may differ from the address it is really sent from.
    void AnnounceTo(CRawPeer& peer, const RakNet::SystemAddress& claimed, const std::string& strLogin,
                    uint16_t usIndex = 0)
    {
        CPeerInfosPacket infos;
        infos.usIndex = usIndex;
        infos.strLogin = strLogin;
        infos.address = claimed;
        RakNet::BitStream stream;
        WritePeerInfos(stream, infos);
        peer.SendTo(stream, m_hostAddress);
    }

    // The index depends on the type: the recipient for RELAYDATA, the original sender for
    // FORWARDEDDATA, and 0 in the tests that send plain DATA.
    static void WriteDataPacket(RakNet::BitStream& stream, unsigned char ucType, uint8_t ucIndex,
                                const std::string& strPayload)
    {
        CDataPacket data;
        data.ucType = ucType;
        data.ucIndex = ucIndex;
        data.pPayload = reinterpret_cast<const uint8_t*>(strPayload.data());
        data.uiSize = uint32_t(strPayload.size());
        WriteData(stream, data);
    }

    ::Test::CScopedEnv m_bindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    // Members are destroyed in reverse order, so the manager goes first, then the bare peers, and
    // the environment override last.
    CRawPeer m_raw;
    CRawPeer m_other;
    std::unique_ptr<CRecordingNetManager> m_pManager;
    // Set by StartHost only, just as the client address below is set by StartClientOfRawHost only.
    RakNet::SystemAddress m_hostAddress;
    RakNet::SystemAddress m_clientAddress;
};

TEST_F(ForgedPacketTest, AnAnnouncementNamingAnotherAddressUsesNoIndex)
{
    StartHost();
    AnnounceTo(m_raw, RakNet::SystemAddress("127.0.0.1", 1), "Liar");
    // The address is true this time, so the empty login is the only thing left to refuse.
    AnnounceTo(m_raw, m_raw.Address(), "");
    Settle();
    EXPECT_EQ(m_pManager->SessionIndices(), std::vector<uint32_t>{1});
    // The next index is still 2, so the two refused announcements used none up. The honest one
    // below can then get index 2.
    EXPECT_EQ(m_pManager->GetSession()->GetPlayersPlugin()->GetNextIndex(), 2);
    EXPECT_FALSE(m_raw.Received(EPacketType::CREATE_PLAYERS));

    // The honest announcement is then served, once.
    AnnounceTo(m_raw, m_raw.Address(), "Honest");
    // If this second announcement were served as well, the final list would hold a third index.
    AnnounceTo(m_raw, m_raw.Address(), "Again");
    ASSERT_TRUE(Pump([&] { return m_raw.Received(EPacketType::CREATE_PLAYERS); }));
    Settle();
    EXPECT_EQ(m_pManager->SessionIndices(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(ForgedPacketTest, SizesBeyondThePacketAreDroppedAndTheConnectionStays)
{
    StartHost();
    AnnounceTo(m_raw, m_raw.Address(), "Peer");
    ASSERT_TRUE(Pump([&] { return m_pManager->SessionIndices().size() == 2; }));

    RakNet::BitStream shortData;
    shortData.Write(static_cast<unsigned char>(EPacketType::DATA));
    // The size field claims 500 bytes, but only 3 follow.
    shortData.Write(uint16_t(500));
    shortData.Write("abc", 3);
    m_raw.SendTo(shortData, m_hostAddress);
    RakNet::BitStream shortRelay;
    shortRelay.Write(static_cast<unsigned char>(EPacketType::RELAYDATA));
    // A relay carries the recipient's index before the size. Here the size claims 65535 bytes and
    // the packet ends right after it.
    shortRelay.Write(uint8_t(1));
    shortRelay.Write(uint16_t(0xFFFF));
    m_raw.SendTo(shortRelay, m_hostAddress);
    // A batch whose count times size overflows 32 bits.
    std::string strBatch(20, '\0');
    // Five 32-bit values fill the 20 bytes exactly. 0x10000 times 0x10000 is 2^32, which wraps to
    // 0 in 32 bits.
    const uint32_t auiHead[5] = {0x42544348, 666, 0x10000, 0x10000, 0};
    std::memcpy(&strBatch[0], auiHead, sizeof(auiHead));
    RakNet::BitStream batch;
    WriteDataPacket(batch, EPacketType::DATA, 0, strBatch);
    m_raw.SendTo(batch, m_hostAddress);
    // Sent last on the same ordered channel, so once it arrives the three packets before it have
    // been dealt with.
    RakNet::BitStream good;
    WriteDataPacket(good, EPacketType::DATA, 0, "good");
    m_raw.SendTo(good, m_hostAddress);

    ASSERT_TRUE(
        Pump([&] { return !m_pManager->m_vReceived.empty() && m_pManager->m_vReceived.back().strPayload == "good"; }));
    // The two short packets leave no record. The batch does, because its outer data packet is well
    // formed and the recording manager stores a payload before passing it on.
    ASSERT_EQ(m_pManager->m_vReceived.size(), 2u);
    EXPECT_EQ(m_pManager->m_vReceived[0].strPayload, strBatch);
    EXPECT_EQ(m_pManager->m_vReceived[1].uiSender, 2u);
    EXPECT_TRUE(m_pManager->GetSession()->GetPeer()->IsConnected(m_raw.Address()));
}

TEST_F(ForgedPacketTest, DataFromOutsideTheSessionIsNeitherDeliveredNorRelayed)
{
    StartHost();
    AnnounceTo(m_raw, m_raw.Address(), "Member");
    ASSERT_TRUE(Pump([&] { return m_pManager->SessionIndices().size() == 2; }));
    // The second peer connects but never announces itself, so it has a transport connection and no
    // index in the session.
    ASSERT_TRUE(m_other->Connect("127.0.0.1", m_hostAddress.port, nullptr, 0));
    ASSERT_TRUE(Pump([&] { return m_other.Received(RakNet::ID_CONNECTION_REQUEST_ACCEPTED); }));

    RakNet::BitStream data;
    WriteDataPacket(data, EPacketType::DATA, 0, "stranger");
    m_other.SendTo(data, m_hostAddress);
    RakNet::BitStream relay;
    // Index 2 is m_raw, so a relay that got through would reach it as FORWARDEDDATA, which is
    // checked below.
    WriteDataPacket(relay, EPacketType::RELAYDATA, 2, "stranger relay");
    m_other.SendTo(relay, m_hostAddress);
    Settle(300);
    EXPECT_TRUE(m_pManager->m_vReceived.empty());
    EXPECT_FALSE(m_raw.Received(EPacketType::FORWARDEDDATA));

    // A member relaying to an index nobody holds reaches nobody.
    RakNet::BitStream lostRelay;
    WriteDataPacket(lostRelay, EPacketType::RELAYDATA, 9, "nobody");
    m_raw.SendTo(lostRelay, m_hostAddress);
    RakNet::BitStream ownRelay;
    // Index 1 is the host itself, so this relay ends in the host's own ReceiveBuffer, with the
    // relaying member, index 2, as its sender.
    WriteDataPacket(ownRelay, EPacketType::RELAYDATA, 1, "to host");
    m_raw.SendTo(ownRelay, m_hostAddress);
    ASSERT_TRUE(Pump([&] { return !m_pManager->m_vReceived.empty(); }));
    // Leaves time for a wrongly delivered second packet to show up before the count is checked.
    Settle();
    ASSERT_EQ(m_pManager->m_vReceived.size(), 1u);
    EXPECT_EQ(m_pManager->m_vReceived[0].strPayload, "to host");
    EXPECT_EQ(m_pManager->m_vReceived[0].uiSender, 2u);
    EXPECT_FALSE(m_other.Received(EPacketType::FORWARDEDDATA));
}

TEST_F(ForgedPacketTest, SessionNewsOnlyCountsFromTheHost)
{
    StartClientOfRawHost();
    // A stranger connects to the client and claims to be the host.
    ASSERT_TRUE(m_other->Connect("127.0.0.1", m_clientAddress.port, nullptr, 0));
    ASSERT_TRUE(Pump([&] { return m_other.Received(RakNet::ID_CONNECTION_REQUEST_ACCEPTED); }));
    std::vector<CCreatePlayersEntry> vEntries(3);
    vEntries[0].usIndex = 1;
    vEntries[0].strName = "Fake";
    // Index 7 would show up in the session list and the name "Fake" would replace "RawHost", so
    // either effect of this list can be seen below.
    vEntries[1].usIndex = 7;
    vEntries[1].strName = "Ghost";
    vEntries[2].usIndex = 2;
    vEntries[2].bIsReceiver = true;
    RakNet::BitStream create;
    WriteCreatePlayers(create, vEntries);
    m_other.SendTo(create, m_clientAddress);
    RakNet::BitStream disconnected;
    // Names the real host as gone. If the client believed it, index 1 would vanish from its
    // session.
    WriteDisconnedPeer(disconnected, 1);
    m_other.SendTo(disconnected, m_clientAddress);
    RakNet::BitStream forwarded;
    WriteDataPacket(forwarded, EPacketType::FORWARDEDDATA, 1, "fake host");
    m_other.SendTo(forwarded, m_clientAddress);
    RakNet::BitStream newHost;
    WriteNewHost(newHost, {});
    m_other.SendTo(newHost, m_clientAddress);
    Settle(300);

    EXPECT_EQ(m_pManager->SessionIndices(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(m_pManager->GetPlayerName(1), "RawHost");
    EXPECT_TRUE(m_pManager->m_vReceived.empty());
    // PEER_INFOS is how a client announces itself to its host, so receiving none means the client
    // did not turn to the stranger.
    EXPECT_FALSE(m_other.Received(EPacketType::PEER_INFOS));
}

TEST_F(ForgedPacketTest, ForwardedDataMustNameAPeerOfTheSession)
{
    StartClientOfRawHost();
    // Nobody holds 9 or 0, and 2 is the client itself, so none of them can be the sender of
    // forwarded data.
    for (uint8_t ucIndex : {uint8_t(9), uint8_t(0), uint8_t(2)})
    {
        RakNet::BitStream forwarded;
        WriteDataPacket(forwarded, EPacketType::FORWARDEDDATA, ucIndex, "forged sender");
        m_raw.SendTo(forwarded, m_clientAddress);
    }
    RakNet::BitStream truncated;
    truncated.Write(static_cast<unsigned char>(EPacketType::CREATE_PLAYERS));
    // The 16-bit field after the type holds its largest value and the packet ends there, with no
    // entries behind it.
    truncated.Write(uint16_t(0xFFFF));
    m_raw.SendTo(truncated, m_clientAddress);
    RakNet::BitStream honest;
    // Sent after the forged packets on the same ordered channel, so its arrival also shows that
    // the client still handles packets after them.
    WriteDataPacket(honest, EPacketType::FORWARDEDDATA, 1, "from host");
    m_raw.SendTo(honest, m_clientAddress);
    ASSERT_TRUE(Pump([&] { return !m_pManager->m_vReceived.empty(); }));
    Settle();
    ASSERT_EQ(m_pManager->m_vReceived.size(), 1u);
    EXPECT_EQ(m_pManager->m_vReceived[0].strPayload, "from host");
    EXPECT_EQ(m_pManager->m_vReceived[0].uiSender, 1u);
    EXPECT_EQ(m_pManager->SessionIndices(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(ForgedPacketTest, AHostRemovingAPeerNamesOneOfTheSession)
{
    StartClientOfRawHost();
    RakNet::BitStream unknown;
    // The session holds only 1 and 2, so index 5 must remove nobody.
    WriteDisconnedPeer(unknown, 5);
    m_raw.SendTo(unknown, m_clientAddress);
    Settle();
    EXPECT_TRUE(m_pManager->m_vDestroyed.empty());
    // The receiver's own index makes it drop everybody else, the host included.
    RakNet::BitStream own;
    WriteDisconnedPeer(own, 2);
    m_raw.SendTo(own, m_clientAddress);
    ASSERT_TRUE(Pump([&] { return !m_pManager->m_vDestroyed.empty(); }));
    // Only the host is reported as destroyed; the client's own index 2 is not.
    EXPECT_EQ(m_pManager->m_vDestroyed, std::vector<uint32_t>{1});
}
} // namespace
