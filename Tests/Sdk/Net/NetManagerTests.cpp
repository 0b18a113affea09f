/*
 * Exercises the kit's net manager and session: batching, player bookkeeping, address parsing,
 * session modes, and the LAN questions and answers by which hosts are found. Some tests call a
 * manager directly without a network; the rest start sessions on loopback and drive both ends from
 * one thread through an update lambda. Subclasses override the kit's callbacks to record or count
 * what it reports. Several tests expect silence, so they pump for a fixed time and then check that
 * nothing was recorded.
 */
#include "LossyRelay.h"
#include "SessionHarness.h"

#include "Platform/RakNet/MessageIdentifiers.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"
#include "Sdk/Net/RakNet2/NetPackets.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

using ::Test::CRecordingNetManager;

namespace
{
// Records the batch notifications of the kit's reader.
class CBatchManager : public CRecordingNetManager
{
public:
    // Returning true from the callbacks accepts what was read; the recorded strings give both the
    // content and the order of the calls.
    bool OnBatchHeader(uint32_t uiSignature, uint32_t, const void*) override
    {
        m_vCalls.push_back("header " + std::to_string(uiSignature));
        return true;
    }
    bool OnBatchMessage(uint32_t, uint32_t, const void* pMessage) override
    {
        // The message carries no terminator, so its length is given: four bytes, the message size
        // the batch test configures.
        m_vCalls.push_back("message " + std::string(static_cast<const char*>(pMessage), 4));
        return true;
    }
    bool ReceiveTurn(uint32_t, uint32_t uiSender, const void*, const std::vector<const void*>& vpMessages) override
    {
        m_vCalls.push_back("turn " + std::to_string(uiSender) + " " + std::to_string(vpMessages.size()));
        return true;
    }
    std::vector<std::string> m_vCalls;
};

// Nothing has been started, so lookups give their fallback values and sending is refused.
TEST(KitNetManager, DefaultsAfterConstruction)
{
    CRecordingNetManager manager;
    EXPECT_TRUE(manager.IsLAN());
    EXPECT_EQ(manager.GetPeerOption(), 10000);
    EXPECT_EQ(manager.GetHostPlayerId(), 0);
    EXPECT_EQ(manager.GetPlayerName(3), "<unknown player>");
    EXPECT_EQ(manager.GetPing(2), -1);
    EXPECT_EQ(manager.GetAveragePing(2), -1);
    EXPECT_EQ(manager.GetPeerStatistics(2), "");
    EXPECT_EQ(manager.GetFacilitatorPort(), -1);
    EXPECT_FALSE(manager.SendToAll("x", 1));
    EXPECT_FALSE(manager.Deprecated4());
}

TEST(KitNetManager, HostingTwiceOrJoiningAsHostIsRefused)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    CRecordingNetManager manager;
    int iPort = 0;
    int iFlags = 1;
    ASSERT_TRUE(manager.Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iPort, &iFlags, 4));
    EXPECT_TRUE(manager.Host());
    // A session that already hosts can neither host again nor join, and the refused calls leave it
    // as the host with index 1.
    EXPECT_FALSE(manager.Host());
    EXPECT_TRUE(manager.IsWaiting());
    EXPECT_FALSE(manager.Join());
    EXPECT_EQ(manager.GetLocalPlayerIndex(), 1u);
    EXPECT_TRUE(manager.StopWaiting());
    EXPECT_FALSE(manager.IsWaiting());
}

TEST(KitNetManager, BatchBufferSizeRoundsUpToTheNextWord)
{
    CRecordingNetManager manager;
    Sdk::NetBatchConfig config;
    config.uiHeaderSize = 8;
    config.uiMessageSize = 28;
    config.uiMaxMessages = 12;
    config.uiSignature = 666;
    manager.ConfigureBatch(config);
    // The fixed part takes 20 bytes, the header 8 and the messages 12 * 28 = 336, together 364.
    // The expected size is 368 although 364 is already a multiple of four.
    EXPECT_EQ(manager.GetBatchBufferSize(), 368u);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_TRUE(manager.AppendBatchMessage(std::string(28, char('a' + i)).data()));
    }
    // The thirteenth message exceeds uiMaxMessages and is refused.
    EXPECT_FALSE(manager.AppendBatchMessage(std::string(28, 'z').data()));
    config.uiHeaderSize = 0;
    config.uiMessageSize = 0;
    config.uiMaxMessages = 0;
    manager.ConfigureBatch(config);
    // With all sizes at zero there is no buffer at all, not even the fixed 20 bytes.
    EXPECT_EQ(manager.GetBatchBufferSize(), 0u);
}

TEST(KitNetManager, ReceivedBatchesAreReadWholeOrNotAtAll)
{
    CBatchManager manager;
    Sdk::NetBatchConfig config;
    config.uiHeaderSize = 4;
    config.uiMessageSize = 4;
    config.uiMaxMessages = 3;
    config.uiSignature = 666;
    manager.ConfigureBatch(config);
    manager.SetBatchHeader("head");
    manager.AppendBatchMessage("msg1");
    manager.AppendBatchMessage("msg2");
    // The bytes really filled: the fixed part, the header and two messages, 32 in all. The third
    // slot stays empty, so the buffer is larger than this.
    const uint32_t uiUsed = 20 + 4 + 2 * 4;
    manager.CloseBatch();
    // A copy, so that each bad case below can alter its own bytes.
    std::vector<uint8_t> vBatch(manager.GetBatchBuffer(), manager.GetBatchBuffer() + manager.GetBatchBufferSize());

    // The qualified name calls the kit's own reader directly, past any override of ReceiveBuffer
    // in the recording classes.
    EXPECT_TRUE(manager.Sdk::Win32::RakNet2::CNetManager::ReceiveBuffer(vBatch.data(), uiUsed, 3));
    // The turn is reported last, with sender 3 and both messages together.
    EXPECT_EQ(manager.m_vCalls, (std::vector<std::string>{"header 666", "message msg1", "message msg2", "turn 3 2"}));

    struct CCase
    {
        const char* szName;
        std::vector<uint8_t> vBytes;
    };
    // One byte less than used, 31 of 32, so the last message is incomplete.
    std::vector<uint8_t> vShortMessages(vBatch.begin(), vBatch.begin() + uiUsed - 1);
    std::vector<uint8_t> vHugeCount = vBatch;
    // Multiplied in 32 bits these two wrap around to 1, which would seem to fit the buffer; a
    // reader has to compute the product in a wider type or bound the factors.
    const uint32_t auiHuge[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    std::memcpy(vHugeCount.data() + 8, auiHuge, 8);
    std::vector<uint8_t> vEmptyMessages = vBatch;
    const uint32_t auiEmpty[2] = {0x2C040000u, 0u};
    std::memcpy(vEmptyMessages.data() + 8, auiEmpty, 8);
    std::vector<uint8_t> vWrongMagic = vBatch;
    vWrongMagic[0] = 'X';
    for (const CCase& test :
         {CCase{"three bytes", {0x48, 0x43, 0x54}}, CCase{"wrong magic", vWrongMagic},
          CCase{"messages cut short", vShortMessages}, CCase{"count times size past 32 bits", vHugeCount}})
    {
        // Cleared for each case, so the check for emptiness also proves that no header or message
        // was reported before the refusal.
        manager.m_vCalls.clear();
        EXPECT_FALSE(manager.Sdk::Win32::RakNet2::CNetManager::ReceiveBuffer(test.vBytes.data(),
                                                                             uint32_t(test.vBytes.size()), 3))
            << test.szName;
        EXPECT_TRUE(manager.m_vCalls.empty()) << test.szName;
    }
}

TEST(KitNetManager, SessionPlayersAreKeptInIndexOrder)
{
    CRecordingNetManager manager;
    // Added out of order on purpose: the list has to be sorted by the manager, not by the arrival
    // of players.
    manager.OnCreatePlayer(3, "c", nullptr, 0);
    manager.OnCreatePlayer(1, "a", nullptr, 0);
    manager.OnCreatePlayer(2, "b", nullptr, 0);
    EXPECT_EQ(manager.SessionIndices(), (std::vector<uint32_t>{1, 2, 3}));
    // The player with index 2 is renumbered to 7 and keeps its name.
    manager.OnHostChanged(2, 7);
    EXPECT_EQ(manager.GetPlayerName(7), "b");
    manager.OnDestroyPlayer(1, "a");
    // The renumbered player also keeps its place, so 7 stands before 3: the list is not sorted
    // again.
    EXPECT_EQ(manager.SessionIndices(), (std::vector<uint32_t>{7, 3}));
}

TEST(IPv4Address, TextsParseLikeTheirDottedForm)
{
    struct CCase
    {
        const char* szText;
        Sdk::CIPv4Address expected;
    };
    // Spaces, parentheses and commas are accepted; text that holds no address gives 127.0.0.1.
    for (const CCase& test : {CCase{"192.168.1.20", {192, 168, 1, 20}}, CCase{"  (10,0,0,7)  ", {10, 0, 0, 7}},
                              CCase{"(1.2.3.4)", {1, 2, 3, 4}}, CCase{"", {127, 0, 0, 1}}, CCase{"x", {127, 0, 0, 1}}})
    {
        EXPECT_EQ(Sdk::CIPv4Address::Parse(test.szText), test.expected) << test.szText;
    }
    EXPECT_EQ(Sdk::CIPv4Address(10, 1, 2, 3).ToString(), "(10.1.2.3)");
    // The earlier octets decide: 2 is below 3 in the third place, although the last octets, 3 and
    // 0, would say the opposite.
    EXPECT_LT(Sdk::CIPv4Address(10, 1, 2, 3), Sdk::CIPv4Address(10, 1, 3, 0));
}

TEST(KitSession, ModesFollowTheSettings)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    struct CCase
    {
        bool bWithSettings;
        bool bFullyConnected;
        bool bUseRouter;
        bool bUseHub;
        bool bExpectedHub;
    };
    // The host is the hub without settings and with all of them off. The router alone turns that
    // off, while UseHostAsHub keeps it on even when fully connected.
    for (const CCase& test : {CCase{false, false, false, false, true}, CCase{true, false, false, false, true},
                              CCase{true, false, true, false, false}, CCase{true, true, false, true, true}})
    {
        Sdk::CDataTree settings("Net");
        settings.GetOrCreateChild("FullyConnected")->SetBool(test.bFullyConnected);
        settings.GetOrCreateChild("UseRouterPlugin")->SetBool(test.bUseRouter);
        settings.GetOrCreateChild("UseHostAsHub")->SetBool(test.bUseHub);
        CRecordingNetManager manager;
        int iPort = 0;
        int iFlags = 1;
        // The first case passes null, so its tree is built but not used.
        ASSERT_TRUE(manager.Start(test.bWithSettings ? &settings : nullptr, nullptr, true, Sdk::CIPv4Address(), "Host",
                                  nullptr, &iPort, &iFlags, 4));
        EXPECT_EQ(manager.GetSession()->UsesHostAsHub(), test.bExpectedHub);
        EXPECT_EQ(manager.GetSession()->UsesRouterPlugin(), test.bWithSettings && test.bUseRouter);
    }
}

TEST(KitSession, AJoiningPeerInSecondPortModeAlsoListensOnTheConfiguredPort)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    CRecordingNetManager manager;
    // Selects the mode in which a joining peer opens a port of its own and the configured one
    // beside it.
    manager.SetPortAllocation(1);
    int iPort = ::Test::FreeUdpPort();
    int iFlags = 1;
    ASSERT_TRUE(manager.Start(nullptr, nullptr, false, Sdk::CIPv4Address(), "Client", nullptr, &iPort, &iFlags, 4));
    EXPECT_EQ(manager.GetSession()->GetSecondPort(), iPort);
    // The peer's main port has to differ, which shows that the configured one is an additional
    // port.
    EXPECT_NE(manager.GetSession()->GetPeer()->GetInternalID().port, iPort);
    // The configured port is taken.
    const int iSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(iPort));
    // A plain socket cannot bind the port, so the session really holds it open and does not merely
    // report it.
    EXPECT_NE(bind(iSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(iSocket);
}

TEST(KitSession, ALanJoinStopsAtTheFirstRefusedAddress)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    CRecordingNetManager manager;
    int iPort = 0; // the host URL's port: no attempt can start there
    int iFlags = 1;
    ASSERT_TRUE(manager.Start(nullptr, nullptr, false, Sdk::CIPv4Address(), "Client", nullptr, &iPort, &iFlags, 4));
    // A second candidate with a usable port. The join has to give up at the first address, so this
    // one must remain untried.
    manager.AddInfoRecord(new Sdk::CGameUrl(Sdk::CIPv4Address(), 40000));
    EXPECT_FALSE(manager.Connect());
    unsigned short usCount = 0;
    // A null list asks RakNet for the number of connections only.
    manager.GetSession()->GetPeer()->GetConnectionList(nullptr, &usCount);
    EXPECT_EQ(usCount, 0);
    EXPECT_FALSE(manager.GetSession()->GetPeer()->IsConnected(RakNet::SystemAddress("127.0.0.1", 40000)));
}

TEST(KitSession, AHostAnswersAdvertiseRequestsOnlyWithAdvertiseData)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    struct CQueryCounter : CRecordingNetManager
    {
        // Counts the questions the host lets through, to tell one it ignored from one whose answer
        // was lost.
        void OnHostQuery() override { ++m_iQueries; }
        int m_iQueries = 0;
    } host;
    int iPort = ::Test::FreeUdpPort();
    int iFlags = 1;
    ASSERT_TRUE(host.Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iPort, &iFlags, 4));
    ASSERT_TRUE(host.Connect());
    ::Test::CRawPeer asker;
    auto update = [&]
    {
        host.Update(10);
        asker.Update();
    };
    const char acRequest[1] = {char(Sdk::Win32::RakNet2::EPacketType::ADVERTISE_REQUEST)};
    // The right request, but the host has no advertise data yet, so it must stay silent.
    asker->AdvertiseSystem("127.0.0.1", uint16_t(iPort), acRequest, 1);
    ::Test::PumpUntil(
        update, [] { return false; }, 200);
    EXPECT_EQ(host.m_iQueries, 0);
    EXPECT_FALSE(asker.Received(RakNet::ID_ADVERTISE_SYSTEM));

    // Five bytes of data make an answer of 1 + 4 + 5 = 10 bytes: type, size word and data.
    const char acGame[5] = {'g', 'a', 'm', 'e', '!'};
    ASSERT_TRUE(host.SetAdvertiseData(acGame, 5));
    // The first byte is not the request type, so this is ignored even though there is now data to
    // send.
    asker->AdvertiseSystem("127.0.0.1", uint16_t(iPort), "\x01", 1);
    // A request shorter than its answer could come from a forged source: unanswered.
    asker->AdvertiseSystem("127.0.0.1", uint16_t(iPort), acRequest, 1);
    ::Test::PumpUntil(
        update, [] { return false; }, 200);
    EXPECT_EQ(host.m_iQueries, 0);
    EXPECT_FALSE(asker.Received(RakNet::ID_ADVERTISE_SYSTEM));
    const char acPadded[10] = {char(Sdk::Win32::RakNet2::EPacketType::ADVERTISE_REQUEST)};
    // Ten bytes, as long as the answer, which is just enough to be answered.
    asker->AdvertiseSystem("127.0.0.1", uint16_t(iPort), acPadded, 10);
    ASSERT_TRUE(::Test::PumpUntil(update, [&] { return asker.Received(RakNet::ID_ADVERTISE_SYSTEM); }));
    EXPECT_EQ(host.m_iQueries, 1);
    const std::vector<unsigned char>& vAnswer = asker.m_vPackets.back().vBytes;
    // The message id comes before the ten bytes of the answer, and the size word is little-endian.
    // The length 11 is given because the text contains zero bytes, at which the string would
    // otherwise end.
    EXPECT_EQ(std::string(vAnswer.begin(), vAnswer.end()), std::string("\x1b\x58\x05\x00\x00\x00game!", 11));
}

// A host session on the port that answers LAN questions with strGame.
bool StartAdvertisingHost(CRecordingNetManager& host, int& iHostPort, const std::string& strGame)
{
    int iFlags = 1;
    // Stops at the first step that fails, and sets the data only once the host is connected.
    return host.Start(nullptr, nullptr, true, Sdk::CIPv4Address(), "Host", nullptr, &iHostPort, &iFlags, 4) &&
           host.Connect() && host.SetAdvertiseData(strGame.data(), uint32_t(strGame.size()));
}

TEST(KitSession, ALanEnumerationReportsEachAnsweringHostWithTheAddressItAnsweredFrom)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    struct CAsker : CRecordingNetManager
    {
        void OnHostResponse(const Sdk::CHostAnswer* pAnswer, int) override
        {
            // A failed assertion returns from the callback, so a null answer is not dereferenced
            // below.
            ASSERT_NE(pAnswer, nullptr);
            // Copied, so the checks after the enumeration do not depend on the kit's pointer.
            m_vAnswers.push_back(*pAnswer);
        }
        std::vector<Sdk::CHostAnswer> m_vAnswers;
    };
    CRecordingNetManager host;
    int iHostPort = ::Test::FreeUdpPort();
    int iFlags = 1;
    const std::string strGame(156, 'g');
    ASSERT_TRUE(StartAdvertisingHost(host, iHostPort, strGame));

    CAsker asker;
    int iPort = 0;
    ASSERT_TRUE(asker.Start(nullptr, nullptr, false, Sdk::CIPv4Address(), "Asker", nullptr, &iPort, &iFlags, 4));
    // Every round reaches the host: three rounds, three answers.
    asker.SetHostsEnumCount(3);
    // Three rounds at 20 take a small part of the 200 allowed, which leaves the last answer time
    // to arrive.
    asker.SetHostsEnumRetryInterval(20);
    asker.SetHostsEnumTimeout(200);
    // The last argument is checked first: 0 and 65 are refused and must not start an enumeration,
    // then 1 is accepted.
    EXPECT_FALSE(asker.EnumerateHosts(Sdk::CIPv4Address(127, 0, 0, 1), uint16_t(iHostPort), 0));
    EXPECT_FALSE(asker.EnumerateHosts(Sdk::CIPv4Address(127, 0, 0, 1), uint16_t(iHostPort), 65));
    ASSERT_TRUE(asker.EnumerateHosts(Sdk::CIPv4Address(127, 0, 0, 1), uint16_t(iHostPort), 1));
    auto update = [&]
    {
        host.Update(10);
        asker.Update(10);
    };
    ASSERT_TRUE(::Test::PumpUntil(update, [&] { return !asker.IsEnumeratingHosts(); }));
    ASSERT_EQ(asker.m_vAnswers.size(), 3u);
    for (const Sdk::CHostAnswer& answer : asker.m_vAnswers)
    {
        // Address and port come from where the answer was sent, so the result can be used to join
        // that host.
        EXPECT_EQ(answer.url.m_Address, Sdk::CIPv4Address(127, 0, 0, 1));
        EXPECT_EQ(answer.url.m_usPort, iHostPort);
        EXPECT_EQ(std::string(answer.vData.begin(), answer.vData.end()), strGame);
    }

    // Once the enumeration is over, answers (solicited by anyone) are dropped.
    const char acPadded[1100] = {char(Sdk::Win32::RakNet2::EPacketType::ADVERTISE_REQUEST)};
    // The request is padded well past the answer of 1 + 4 + 156 = 161 bytes, so its size gives the
    // host no reason to stay silent.
    asker.GetSession()->GetPeer()->AdvertiseSystem("127.0.0.1", uint16_t(iHostPort), acPadded, sizeof(acPadded));
    ::Test::PumpUntil(
        update, [] { return false; }, 150);
    EXPECT_EQ(asker.m_vAnswers.size(), 3u);
}

// A LAN of slow links: with the kit's own enumeration settings (none set),
// a host whose datagrams take 0 to 200 ms each way still answers in time.
TEST(KitSession, ALanEnumerationWithTheDefaultSettingsFindsAHostUpTo200MsAway)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    struct CAsker : CRecordingNetManager
    {
        void OnHostResponse(const Sdk::CHostAnswer*, int) override { ++m_iAnswers; }
        int m_iAnswers = 0;
    };
    CRecordingNetManager host;
    int iHostPort = ::Test::FreeUdpPort();
    int iFlags = 1;
    const std::string strGame(156, 'g');
    ASSERT_TRUE(StartAdvertisingHost(host, iHostPort, strGame));
    // The delay applies each way, so the last case has a round trip of at least 400 ms.
    for (const int iDelayMs : {0, 15, 50, 200})
    {
        ::Test::CLossyRelay::CSettings kLink;
        kLink.dDropRate = 0.0;
        kLink.dDuplicateRate = 0.0;
        kLink.iMaxDelayMs = 0;
        // A minimum above the maximum of 0 makes the relay delay every datagram by exactly this;
        // for 0 both bounds are equal.
        kLink.iMinDelayMs = iDelayMs;
        ::Test::CLossyRelay relay(uint16_t(iHostPort), kLink);
        // A new asker for each delay starts from the default settings and a count of zero; the
        // host is shared by all four cases.
        CAsker asker;
        int iPort = 0;
        ASSERT_TRUE(asker.Start(nullptr, nullptr, false, Sdk::CIPv4Address(), "Asker", nullptr, &iPort, &iFlags, 4));
        // The question goes to the relay, so both it and the answer are delayed.
        ASSERT_TRUE(asker.EnumerateHosts(Sdk::CIPv4Address(127, 0, 0, 1), relay.GetFrontPort(), 1));
        // The kit counts the window in the frame times it is given: here, the real ones.
        auto last = std::chrono::steady_clock::now();
        auto update = [&]
        {
            const auto now = std::chrono::steady_clock::now();
            const auto uiMs = unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
            // Advances by the whole milliseconds handed on, not to now, so fractions add up: after
            // 1.7 ms the kit gets 1 and the remaining 0.7 counts next time.
            last += std::chrono::milliseconds(uiMs);
            relay.Update();
            host.Update(uiMs);
            asker.Update(uiMs);
        };
        EXPECT_TRUE(::Test::PumpUntil(
            update, [&] { return !asker.IsEnumeratingHosts(); }, 10000))
            << iDelayMs;
        // Several rounds may be answered, so one answer is the minimum and more are allowed.
        EXPECT_GE(asker.m_iAnswers, 1) << iDelayMs << " ms each way";
    }
}

TEST(KitSession, ALanEnumerationDropsAnswersWhoseSizeWordLies)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    struct CAsker : CRecordingNetManager
    {
        void OnHostResponse(const Sdk::CHostAnswer* pAnswer, int) override { m_vAnswers.push_back(pAnswer->vData); }
        std::vector<std::vector<uint8_t>> m_vAnswers;
    } asker;
    int iPort = ::Test::FreeUdpPort();
    int iFlags = 1;
    ASSERT_TRUE(asker.Start(nullptr, nullptr, false, Sdk::CIPv4Address(), "Asker", nullptr, &iPort, &iFlags, 4));
    asker.SetHostsEnumTimeout(300);
    ::Test::CRawPeer liar;
    // Answers count only while an enumeration runs, so one is started towards the liar before it
    // sends anything.
    ASSERT_TRUE(asker.EnumerateHosts(Sdk::CIPv4Address(127, 0, 0, 1), liar.Address().port, 1));
    // The liar does not wait for the question, so it needs the port the asker's peer really uses.
    const uint16_t usAskerPort = asker.GetSession()->GetPeer()->GetInternalID().port;
    // Builds an answer whose size word and real length are chosen separately: a type byte, four
    // bytes of size, then uiBytes times 'x'.
    auto answer = [&](uint32_t uiSizeWord, std::size_t uiBytes)
    {
        std::vector<char> vAnswer(1 + 4 + uiBytes, 'x');
        vAnswer[0] = char(Sdk::Win32::RakNet2::EPacketType::ADVERTISE_RESPONSE);
        std::memcpy(vAnswer.data() + 1, &uiSizeWord, 4);
        liar->AdvertiseSystem("127.0.0.1", usAskerPort, vAnswer.data(), int(vAnswer.size()));
    };
    answer(200, 10);    // announces more than it carries
    answer(4, 10);      // carries more than it announces
    answer(0, 0);       // empty
    // Size word and length agree here, so only an upper limit on the size can reject it.
    answer(1100, 1100); // larger than any game's description
    answer(12, 12);     // well formed
    auto update = [&]
    {
        // Counts 1 per update, so the enumeration window of 300 lasts for many updates while the
        // answers arrive.
        asker.Update(1);
        liar.Update();
    };
    ASSERT_TRUE(::Test::PumpUntil(update, [&] { return !asker.m_vAnswers.empty(); }));
    ::Test::PumpUntil(
        update, [] { return false; }, 100);
    // The good answer was sent last, and the further 100 ms give any wrongly accepted one time to
    // show up.
    ASSERT_EQ(asker.m_vAnswers.size(), 1u);
    EXPECT_EQ(asker.m_vAnswers[0], std::vector<uint8_t>(12, 'x'));
}
} // namespace
