#include "GameCenterTestHelpers.h"

#include "GC2Client/SizePrefixedProtocol.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <thread>

namespace
{
using namespace Test;
namespace Script = Test::GameCenterScript;
using Connection = CGameCenterTestConnection;

class TransportTest : public CTransportFixture
{
};

TEST_P(TransportTest, EmptyFrameIsSkippedAndTwoFramesInOneWriteArriveInOrder)
{
    auto pServer = StartServer(
        {Script::SendRaw(Connection::Frame("") + Connection::Frame("first") + Connection::Frame("second"))});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_vReceived.size() >= 2; }));
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(50));
    EXPECT_EQ(m_listener.m_vReceived, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

// A peer streaming frames cannot stretch one Update: each reads at most
// MAX_FRAMES_PER_UPDATE frames, empty ones included, and leaves the rest for
// the next.
TEST_P(TransportTest, AnUpdateReadsAtMostItsBoundOfFrames)
{
    const unsigned uiBound = GC2Client::MAX_FRAMES_PER_UPDATE;
    std::string strStream;
    for (unsigned i = 0; i < uiBound; ++i)
    {
        strStream += Connection::Frame("");
    }
    for (unsigned i = 0; i < 2 * uiBound; ++i)
    {
        strStream += Connection::Frame("f" + std::to_string(i));
    }
    auto pServer = StartServer({Script::SendRaw(strStream)});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    // Everything is in the socket before the first Update.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::size_t> vPerUpdate;
    for (int i = 0; i < 4; ++i)
    {
        const std::size_t uiBefore = m_listener.m_vReceived.size();
        pTransport->Update();
        vPerUpdate.push_back(m_listener.m_vReceived.size() - uiBefore);
    }
    EXPECT_EQ(vPerUpdate, (std::vector<std::size_t>{0, uiBound, uiBound, 0}));
    ASSERT_EQ(m_listener.m_vReceived.size(), 2u * uiBound);
    EXPECT_EQ(m_listener.m_vReceived.back(), "f" + std::to_string(2 * uiBound - 1));
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

TEST_P(TransportTest, FrameSplitAtAnyOffsetIsDeliveredOnceWhole)
{
    const std::string strPayload = "split-frame-payload";
    const std::string strFrame = Connection::Frame(strPayload);
    std::vector<CTestServerStep> vScript;
    for (std::size_t uiCut = 1; uiCut < strFrame.size(); ++uiCut)
    {
        vScript.push_back(Script::SendSplit(strFrame, {uiCut}, std::chrono::milliseconds(2)));
    }
    std::vector<std::size_t> vEveryByte;
    for (std::size_t uiCut = 1; uiCut < strFrame.size(); ++uiCut)
    {
        vEveryByte.push_back(uiCut);
    }
    vScript.push_back(Script::SendSplit(strFrame, vEveryByte, std::chrono::milliseconds(1)));
    const std::size_t uiExpected = vScript.size();

    auto pServer = StartServer(vScript);
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_vReceived.size() >= uiExpected; }));
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(50));
    EXPECT_EQ(m_listener.m_vReceived, std::vector<std::string>(uiExpected, strPayload));
}

// The server reads the header on its own: a wrong byte order would announce
// 0x2C010000 bytes for the first frame.
TEST_P(TransportTest, LengthIsWrittenBigEndianAndQueuedPayloadsLeaveInOneUpdateInOrder)
{
    auto pServer = StartServer({Script::ReadFrames(3)});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);

    const std::vector<std::string> vPayloads{std::string(300, 'a'), "b", "c"};
    for (const std::string& strPayload : vPayloads)
    {
        pTransport->Send(strPayload);
    }
    pTransport->Update();
    ASSERT_TRUE(PollUntil([] {}, [&] { return pServer->ReceivedFrames().size() == 3; }))
        << "one Update wrote " << pServer->ReceivedFrames().size() << " of 3 frames";
    EXPECT_EQ(pServer->ReceivedFrames(), vPayloads);
    pTransport->Update();
    EXPECT_EQ(m_listener.m_iSent, 3);
}

// A backlog larger than one write leaves in writes of at most
// MAX_WRITE_BYTES (a larger frame alone), each payload reported once.
TEST_P(TransportTest, BacklogLeavesInBoundedWritesWithOneReportPerPayload)
{
    const std::size_t uiLarge = GC2Client::MAX_WRITE_BYTES / 2;
    std::vector<std::string> vPayloads;
    for (char c : std::string("abcde"))
    {
        vPayloads.emplace_back(uiLarge, c);
    }
    vPayloads.emplace_back(GC2Client::MAX_WRITE_BYTES + 1, 'f');
    vPayloads.emplace_back("g");
    auto pServer = StartServer({Script::ReadFrames(static_cast<int>(vPayloads.size()))});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    for (const std::string& strPayload : vPayloads)
    {
        pTransport->Send(strPayload);
    }
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iSent == static_cast<int>(vPayloads.size()); }));
    ASSERT_TRUE(WaitForServerFrames(*pTransport, *pServer, vPayloads.size()));
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(50));
    EXPECT_TRUE(pServer->ReceivedFrames() == vPayloads);
    EXPECT_EQ(m_listener.m_iSent, static_cast<int>(vPayloads.size()));
    EXPECT_TRUE(m_listener.m_vFailed.empty());
}

// A frame of megabytes, written or read, leaves no buffer of its size behind:
// the connection idles on at most MAX_KEPT_BUFFER_BYTES per buffer, and
// closing it releases them too.
TEST_P(TransportTest, ALargeFrameLeavesNoLargeBufferBehind)
{
    const std::string strLarge(4u << 20, 'L');
    auto pServer = StartServer({Script::ReadFrames(2), Script::SendRaw(Connection::Frame(strLarge))});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    pTransport->Send(strLarge);
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iSent == 1; }));
    EXPECT_LE(pTransport->GetBufferCapacity(), 2 * GC2Client::MAX_KEPT_BUFFER_BYTES) << "after the write";
    pTransport->Send("small");
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vReceived.empty(); }));
    EXPECT_EQ(m_listener.m_vReceived[0].size(), strLarge.size());
    EXPECT_LE(pTransport->GetBufferCapacity(), 2 * GC2Client::MAX_KEPT_BUFFER_BYTES) << "after the read";
    EXPECT_EQ(pServer->ReceivedFrames(), (std::vector<std::string>{strLarge, "small"}));

    // Closed with a large write under way: nothing large is kept either.
    pTransport->Send(std::string(8u << 20, 'M'));
    pTransport->Update();
    pTransport->Close();
    EXPECT_LE(pTransport->GetBufferCapacity(), 2 * GC2Client::MAX_KEPT_BUFFER_BYTES) << "after the close";
}

// The blocks a burst of frames left from serve the next burst: it takes no
// more memory, whether the blocks held several frames or one a little past a
// write alone. Once IDLE_UPDATES_BEFORE_RELEASE Updates in a row found nothing
// to write, one block is kept, and none past MAX_KEPT_BUFFER_BYTES.
TEST_P(TransportTest, ABurstsBlocksServeTheNextBurstAndOneStaysOnceIdle)
{
    struct SCase
    {
        const char* szWhat;
        std::size_t uiPayload;
        int iFramesPerBlock;
        std::size_t uiIdleBound;
    };
    const SCase cases[] = {
        {"three frames to a write", GC2Client::MAX_WRITE_BYTES / 4, 3, 2 * GC2Client::MAX_KEPT_BUFFER_BYTES},
        {"a frame past a write alone", GC2Client::MAX_WRITE_BYTES, 1, GC2Client::MAX_KEPT_BUFFER_BYTES},
    };
    constexpr int BLOCKS = 4;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        // The second burst's frames are a byte shorter, in other bytes: the
        // kept blocks are framed over, and nothing of the first burst shows.
        const std::string astrPayloads[] = {std::string(c.uiPayload, 'a'), std::string(c.uiPayload - 1, 'b')};
        const std::string& strPayload = astrPayloads[0];
        const int iBurst = BLOCKS * c.iFramesPerBlock;
        auto pServer = StartServer({Script::ReadFrames(2 * iBurst)});
        auto pTransport = MakeTransport();
        Open(*pTransport, *pServer);
        m_listener.m_iSent = 0;
        std::vector<std::size_t> vCapacities;
        for (int iRound = 1; iRound <= 2; ++iRound)
        {
            for (int i = 0; i < iBurst; ++i)
            {
                pTransport->Send(astrPayloads[iRound - 1]);
            }
            ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iSent == iRound * iBurst; }));
            vCapacities.push_back(pTransport->GetBufferCapacity());
        }
        EXPECT_GE(vCapacities[0], static_cast<std::size_t>(iBurst) * strPayload.size())
            << "the first burst's blocks are kept";
        EXPECT_EQ(vCapacities[1], vCapacities[0]) << "the second burst is framed into them";

        for (unsigned i = 1; i < GC2Client::IDLE_UPDATES_BEFORE_RELEASE; ++i)
        {
            pTransport->Update();
        }
        EXPECT_EQ(pTransport->GetBufferCapacity(), vCapacities[0]);
        pTransport->Update();
        EXPECT_LE(pTransport->GetBufferCapacity(), c.uiIdleBound);
        ASSERT_TRUE(WaitForServerFrames(*pTransport, *pServer, 2 * iBurst));
        std::vector<std::string> vExpected(iBurst, astrPayloads[0]);
        vExpected.insert(vExpected.end(), iBurst, astrPayloads[1]);
        EXPECT_TRUE(pServer->ReceivedFrames() == vExpected);
    }
}

TEST_P(TransportTest, FramesInFlightTogetherFailOneByOneInOrder)
{
    auto pServer = StartServer({Script::Silence(std::chrono::seconds(2))});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    for (const char* szPayload : {"one", "two", "three"})
    {
        pTransport->Send(szPayload);
    }
    pTransport->Update();
    pTransport->Send("queued");
    pTransport->Close();
    pTransport->Update();
    EXPECT_EQ(m_listener.m_vFailed, (std::vector<std::string>{"one", "two", "three", "queued"}));
    EXPECT_EQ(m_listener.m_iSent, 0);
}

// A frame the socket takes at once is reported by the next Update; one far
// larger than the socket buffers (taken partly at once, the rest as the peer
// drains it) arrives whole and is reported once; a frame whose bytes left but
// whose completion was not yet reported fails with its connection, once.
TEST_P(TransportTest, WrittenFramesAreReportedOnceByALaterUpdate)
{
    auto pServer = StartServer({Script::ReadFrames(3)});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);

    pTransport->Send("small");
    pTransport->Update();
    EXPECT_EQ(m_listener.m_iSent, 0);
    pTransport->Update();
    EXPECT_EQ(m_listener.m_iSent, 1);

    std::string strLarge(6 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < strLarge.size(); ++i)
    {
        strLarge[i] = static_cast<char>((i * 31) ^ (i >> 13));
    }
    pTransport->Send(strLarge);
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iSent == 2; }));
    ASSERT_TRUE(WaitForServerFrames(*pTransport, *pServer, 2));
    EXPECT_TRUE(pServer->ReceivedFrames()[1] == strLarge);

    pTransport->Send("last");
    pTransport->Update();
    pTransport->Close();
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(100));
    EXPECT_EQ(m_listener.m_iSent, 2);
    EXPECT_EQ(m_listener.m_vFailed, std::vector<std::string>{"last"});
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

TEST_P(TransportTest, PayloadSentWhileClosedIsDiscardedAndReportedAsFailed)
{
    auto pServer = StartServer({Script::ReadFrames(1)});
    auto pTransport = MakeTransport();
    pTransport->Send("lost");
    pTransport->Update();
    EXPECT_EQ(m_listener.m_vFailed, std::vector<std::string>{"lost"});
    Open(*pTransport, *pServer);
    pTransport->Send("kept");
    ASSERT_TRUE(WaitForServerFrames(*pTransport, *pServer, 1));
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iSent == 1; }));
    EXPECT_EQ(pServer->ReceivedFrames(), std::vector<std::string>{"kept"});
    EXPECT_EQ(m_listener.m_iSent, 1);
    EXPECT_EQ(m_listener.m_vFailed, std::vector<std::string>{"lost"});
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

// Whatever was queued for a connection (the frame in flight included) never
// reaches the next one: it fails, in order, and the next connection carries
// only what was sent once it was open.
// A listener that sends again on each failure while closed hears of the next
// failure in the next Update: Update always returns.
TEST_P(TransportTest, SendingAgainOnEachFailureWaitsForTheNextUpdate)
{
    auto pTransport = MakeTransport();
    m_listener.m_onSendFailed = [&](const std::string& strPayload) { pTransport->Send(strPayload + "!"); };
    pTransport->Send("retry");
    for (int i = 0; i < 3; ++i)
    {
        pTransport->Update();
    }
    EXPECT_EQ(m_listener.m_vFailed, (std::vector<std::string>{"retry", "retry!", "retry!!"}));
}

TEST_P(TransportTest, QueueOfAClosedConnectionFailsAndNeverReachesTheNextOne)
{
    // Only the second connection's frames are recorded; the first is drained.
    const CTestServerStep readOnReconnection = [](Connection& connection)
    {
        std::string strFrame;
        if (connection.Index() > 0)
        {
            connection.ReadFrame(strFrame);
        }
    };
    auto pServer = StartServer({readOnReconnection});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    pTransport->Send("in flight");
    pTransport->Update();
    // Its completion would only run in the next Update.
    pTransport->Send("queued");
    pTransport->Close();
    Open(*pTransport, *pServer);
    pTransport->Send("after");
    ASSERT_TRUE(WaitForServerFrames(*pTransport, *pServer, 1));
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iSent == 1; }));
    EXPECT_EQ(pServer->ReceivedFrames(), std::vector<std::string>{"after"});
    EXPECT_EQ(m_listener.m_vFailed, (std::vector<std::string>{"in flight", "queued"}));
}

// Sent after the peer went, or while connecting again: it would reach the new
// connection ahead of its login.
TEST_P(TransportTest, PayloadsOfALostConnectionFailWhenConnectingAgain)
{
    auto pServer = StartServer({Script::ReadFrames(1), Script::CloseConnection()});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    pTransport->Send("first");
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vErrors.empty(); }));
    pTransport->Send("late");
    pTransport->Connect("127.0.0.1", pServer->Port());
    pTransport->Send("early");
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iConnected == 2; }));
    pTransport->BeginReading();
    pTransport->Send("after");
    ASSERT_TRUE(WaitForServerFrames(*pTransport, *pServer, 2));
    EXPECT_EQ(pServer->ReceivedFrames(), (std::vector<std::string>{"first", "after"}));
    EXPECT_EQ(m_listener.m_vFailed, (std::vector<std::string>{"late", "early"}));
}

TEST_P(TransportTest, LengthAtTheLimitIsReadAndAboveItClosesWithAnError)
{
    const std::string strLargest(GC2Client::MAX_FRAME_LENGTH, 'x');
    const std::string strTooLarge("\x01\x00\x00\x01", 4);
    auto pServer = StartServer({Script::SendRaw(Connection::Frame(strLargest) + strTooLarge)});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vErrors.empty(); }));
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(50));

    ASSERT_EQ(m_listener.m_vReceived.size(), 1u);
    EXPECT_EQ(m_listener.m_vReceived[0].size(), strLargest.size());
    ASSERT_EQ(m_listener.m_vErrors.size(), 1u);
    EXPECT_EQ(m_listener.m_vErrors[0].label, GC2Client::ERROR_LABEL_FRAME_TOO_LARGE);
    EXPECT_NE(m_log.Text().find("16777217"), std::string::npos);

    // The connection is closed: what is sent now is dropped.
    pTransport->Send("after");
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(50));
    EXPECT_EQ(m_listener.m_iSent, 0);
}

TEST_P(TransportTest, PeerClosingMidFrameIsOneConnectionLossAndNoFrame)
{
    const std::string strHalfFrame = Connection::Frame("0123456789").substr(0, 8);
    auto pServer = StartServer({Script::SendRaw(strHalfFrame), Script::CloseConnection()});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vErrors.empty(); }));
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(100));
    EXPECT_TRUE(m_listener.m_vReceived.empty());
    EXPECT_EQ(m_listener.m_vErrors.size(), 1u);
    EXPECT_NE(m_listener.m_vErrors[0].code, 0);
}

TEST_P(TransportTest, OwnCloseWithPendingReadAndWriteRaisesNoError)
{
    auto pServer = StartServer({Script::Silence(std::chrono::seconds(2))});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    // A write large enough to stay in flight, and the pending header read.
    pTransport->Send(std::string(8 * 1024 * 1024, 'w'));
    pTransport->Update();
    pTransport->Close();
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(200));
    EXPECT_TRUE(m_listener.m_vErrors.empty());
    EXPECT_TRUE(m_listener.m_vConnectionErrors.empty());
}

TEST_P(TransportTest, ReconnectUsesAFreshStream)
{
    auto pServer = StartServer({Script::ReadFrames(1), Script::SendRaw(Connection::Frame("welcome"))});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    pTransport->Close();
    Open(*pTransport, *pServer);
    pTransport->Send("hello again");
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vReceived.empty(); }));
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(50));
    EXPECT_EQ(m_listener.m_iConnected, 2);
    EXPECT_EQ(pServer->AcceptedConnections(), 2);
    EXPECT_EQ(pServer->ReceivedFrames(), std::vector<std::string>{"hello again"});
    EXPECT_EQ(m_listener.m_vReceived, std::vector<std::string>{"welcome"});
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

TEST_P(TransportTest, ConnectingAgainWhileConnectingDropsTheFirstAttempt)
{
    auto pServer = StartServer({});
    auto pTransport = MakeTransport();
    pTransport->Connect("127.0.0.1", pServer->Port());
    pTransport->Connect("127.0.0.1", pServer->Port());
    ASSERT_TRUE(Poll(*pTransport, [&] { return m_listener.m_iConnected > 0; }));
    PollFor([&] { pTransport->Update(); }, std::chrono::milliseconds(100));
    EXPECT_EQ(m_listener.m_iConnected, 1);
    EXPECT_TRUE(m_listener.m_vConnectionErrors.empty());
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

TEST_P(TransportTest, UnresolvableServiceFailsWithExceptionOnConnection)
{
    auto pTransport = MakeTransport();
    pTransport->Connect("127.0.0.1", "no-such-service-name");
    ASSERT_EQ(m_listener.m_vConnectionErrors.size(), 1u);
    EXPECT_EQ(m_listener.m_vConnectionErrors[0].label, GC2Client::ERROR_LABEL_EXCEPTION_ON_CONNECTION);
    EXPECT_EQ(m_listener.m_vConnectionErrors[0].code, 0);
    EXPECT_FALSE(m_listener.m_vConnectionErrors[0].message.empty());
}

TEST_P(TransportTest, RefusedConnectionReportsTheSystemError)
{
    std::string strPort;
    {
        boost::asio::io_context ioContext;
        boost::asio::ip::tcp::acceptor acceptor(
            ioContext, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
        strPort = std::to_string(acceptor.local_endpoint().port());
    }
    auto pTransport = MakeTransport();
    pTransport->Connect("127.0.0.1", strPort);
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vConnectionErrors.empty(); }));
    EXPECT_EQ(m_listener.m_vConnectionErrors[0].code, ECONNREFUSED);
    EXPECT_EQ(m_listener.m_vConnectionErrors[0].category, 0);
    EXPECT_TRUE(m_listener.m_vConnectionErrors[0].label.empty());
    EXPECT_EQ(m_listener.m_iConnected, 0);
}

TEST_P(TransportTest, EventsWithoutListenerAreDropped)
{
    auto pServer = StartServer({Script::SendRaw(Connection::Frame("nobody listens")), Script::CloseConnection()});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    pTransport->Stop();
    PollFor(
        [&]
        {
            pTransport->BeginReading();
            pTransport->Update();
        },
        std::chrono::milliseconds(100));
    EXPECT_TRUE(m_listener.m_vReceived.empty());
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

// A loopback listener that never answers: the kernel takes each connection
// into the listening socket's queue and nobody reads from it, so a TLS
// handshake waits for ever. With its queue full it drops new connection
// requests, so a TCP connect waits for ever too.
class CSilentListener
{
public:
    explicit CSilentListener(bool bQueueFull)
    {
        m_iListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t uiSize = sizeof(address);
        EXPECT_EQ(bind(m_iListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(m_iListener, bQueueFull ? 0 : 16), 0);
        EXPECT_EQ(getsockname(m_iListener, reinterpret_cast<sockaddr*>(&address), &uiSize), 0);
        m_uiPort = ntohs(address.sin_port);
        if (bQueueFull)
        {
            // A queue of length 0 holds one connection.
            m_iFiller = socket(AF_INET, SOCK_STREAM, 0);
            EXPECT_EQ(connect(m_iFiller, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        }
    }
    ~CSilentListener()
    {
        close(m_iListener);
        if (m_iFiller >= 0)
        {
            close(m_iFiller);
        }
    }
    std::string Port() const { return std::to_string(m_uiPort); }

private:
    int m_iListener = -1;
    int m_iFiller = -1;
    unsigned m_uiPort = 0;
};

std::size_t OpenDescriptors()
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// A TCP connect or a TLS handshake that never completes ends as one failed
// attempt once the transport's connect time-out has passed, and its socket is
// closed.
TEST(TransportConnectTimeout, AnAttemptThatNeverCompletesFailsOnceAfterTheTimeOut)
{
    struct SCase
    {
        const char* szWhat;
        int iKind;
        bool bQueueFull;
    };
    const SCase cases[] = {
        {"TCP connect over TCP", GC2Client::TRANSPORT_TCP, true},
        {"TCP connect over TLS", GC2Client::TRANSPORT_TLS, true},
        {"TLS handshake", GC2Client::TRANSPORT_TLS, false},
    };
    constexpr std::chrono::milliseconds TIMEOUT{300};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CSilentListener silent(c.bQueueFull);
        CRecordingListener listener;
        CRecordingLog log;
        auto pTransport = MakeTestTransport(c.iKind, GC2Client::TlsSettings(), listener, log);
        EXPECT_EQ(pTransport->GetConnectTimeout(), GC2Client::DEFAULT_CONNECT_TIMEOUT);
        pTransport->SetConnectTimeout(TIMEOUT);
        const std::size_t uiDescriptors = OpenDescriptors();
        const auto start = std::chrono::steady_clock::now();
        pTransport->Connect("127.0.0.1", silent.Port());
        ASSERT_TRUE(PollUntil([&] { pTransport->Update(); }, [&] { return !listener.m_vConnectionErrors.empty(); }));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed, TIMEOUT);
        EXPECT_LT(elapsed, TIMEOUT + std::chrono::seconds(2));
        PollFor([&] { pTransport->Update(); }, TIMEOUT + std::chrono::milliseconds(100));
        ASSERT_EQ(listener.m_vConnectionErrors.size(), 1u);
        EXPECT_EQ(listener.m_vConnectionErrors[0].label, GC2Client::ERROR_LABEL_CONNECTION_TIMED_OUT);
        EXPECT_EQ(listener.m_iConnected, 0);
        EXPECT_TRUE(listener.m_vErrors.empty());
        EXPECT_EQ(OpenDescriptors(), uiDescriptors) << "the attempt's socket is closed";
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, TransportTest,
                         testing::Values(int(GC2Client::TRANSPORT_TCP), int(GC2Client::TRANSPORT_TLS)), TransportName);
} // namespace
