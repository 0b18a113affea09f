/*
 * Drives a recording protocol client against a scripted server and compares what each side saw,
 * once over plain TCP and once over TLS. A test builds the server's script first, because Open
 * needs the port, then sends or waits for pushes. The waits call the client's Update until a
 * recorded count is reached, and the checks then read the recorded packets, deliveries, errors and
 * log. Tokens belong to the client and start at 0 in each test, so many checks name them outright.
 * The tests at the end need no server: they cover misuse of a client without a transport, and
 * compression by itself.
 */
#include "GameCenterTestHelpers.h"
#include "MessageFiller.h"
#include "SchemaFiles.h"

#include "GC2Client/Compression.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>

namespace
{
using namespace Test;
namespace Script = Test::GameCenterScript;
using Connection = CGameCenterTestConnection;
namespace Account = Thalk::GC::AccountManagement;

// The largest payload that still travels as it is; one byte more and the client compresses it.
constexpr unsigned int THRESHOLD = 100;

// An Echo whose serialised size is exactly the given count (one tag byte, the
// length as a varint, the text).
::Echo EchoOfSize(std::size_t uiSize)
{
    // Starts from the smallest overhead, a tag byte and one length byte, so the size must be at
    // least 2. For 101 bytes, 99 letters fit at once. For 5000, 4998 letters need a two-byte
    // length and make 5001, so the loop steps down to 4997.
    std::size_t uiText = uiSize - 2;
    while (uiText > 0 &&
           1 + google::protobuf::io::CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(uiText)) + uiText >
               uiSize)
    {
        --uiText;
    }
    ::Echo echo;
    // Sets the field even when the text is empty, which differs from a plain Echo, where the
    // required field is missing.
    echo.set_message(std::string(uiText, 'e'));
    return echo;
}

class ProtocolTest : public CGameCenterFixture
{
protected:
    void SetUp() override
    {
        // Callbacks are registered before Init and once per test; a packet whose type is not
        // accepted here or in the test is dropped as unknown.
        m_client.Accept<::Echo>();
        m_client.Accept<::TestNotification>();
        m_client.Accept<GC::Core::ServerException>();
        m_client.Accept<Account::LoginResponse>();
    }

    // Initialises the client and waits for the first connection. It returns void because the
    // ASSERT macros need that. The wait looks for a count above zero, which already holds after an
    // earlier connection, so a test that connects again must wait for the next count itself.
    void Open(const CGameCenterTestServer& server, bool bCompress = true)
    {
        ASSERT_TRUE(m_client.Init(GetParam(), bCompress, THRESHOLD, ClientTls()));
        m_client.Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(m_client.PollUntil([&] { return m_client.m_iConnected > 0; }));
    }

    // The envelopes as they travelled, before the server's own inflating.
    static std::vector<GC::Core::Packet> RawPackets(const CGameCenterTestServer& server)
    {
        std::vector<GC::Core::Packet> vPackets;
        for (const std::string& strFrame : server.ReceivedFrames())
        {
            // A frame that does not parse still takes its place, so index i here is the server's
            // frame i.
            vPackets.emplace_back();
            EXPECT_TRUE(vPackets.back().ParseFromString(strFrame));
        }
        return vPackets;
    }

    // Keeps the client running while it waits, and gives up after POLL_TIMEOUT. It returns as soon
    // as there are enough packets, so a test that must rule out extra ones polls a little longer
    // and checks the exact count.
    bool WaitForServerPackets(const CGameCenterTestServer& server, std::size_t uiCount)
    {
        return m_client.PollUntil([&] { return server.ReceivedPackets().size() >= uiCount; });
    }

    // Counts only messages that reached an accepted callback; dropped packets and failed requests
    // do not add to it.
    bool WaitForDeliveries(std::size_t uiCount)
    {
        return m_client.PollUntil([&] { return m_client.m_vDelivered.size() >= uiCount; });
    }

    CTestProtocolClient m_client;
};

TEST_P(ProtocolTest, PayloadsAboveTheThresholdTravelCompressed)
{
    auto pServer = StartServer({Script::ReadRequest(), Script::ReadRequest(), Script::ReadRequest()});
    Open(*pServer);
    // The two sizes sit on either side of the limit: 100 bytes must stay plain, 101 must be
    // compressed.
    const ::Echo atThreshold = EchoOfSize(THRESHOLD);
    const ::Echo aboveThreshold = EchoOfSize(THRESHOLD + 1);
    ASSERT_EQ(atThreshold.ByteSizeLong(), THRESHOLD);
    m_client.Send(atThreshold);
    m_client.Send(aboveThreshold);
    // A message without content still has to carry a message field, present but empty, which the
    // last checks look for.
    m_client.Send(Account::LogoutRequest());
    ASSERT_TRUE(WaitForServerPackets(*pServer, 3));

    const auto vRaw = RawPackets(*pServer);
    ASSERT_EQ(vRaw.size(), 3u);
    EXPECT_FALSE(vRaw[0].has_sizebeforecompression());
    EXPECT_EQ(vRaw[0].message(), atThreshold.SerializePartialAsString());
    EXPECT_TRUE(vRaw[1].has_sizebeforecompression());
    EXPECT_EQ(vRaw[1].sizebeforecompression(), THRESHOLD + 1);
    // Holds because the text is one letter repeated, which deflates well even at this size.
    EXPECT_LT(vRaw[1].message().size(), THRESHOLD + 1u);
    // The server inflates with zlib on its own.
    EXPECT_EQ(pServer->ReceivedPackets()[1].message(), aboveThreshold.SerializePartialAsString());
    // The envelope names the type without its package.
    EXPECT_EQ(vRaw[2].type(), "LogoutRequest");
    EXPECT_TRUE(vRaw[2].has_message());
    EXPECT_TRUE(vRaw[2].message().empty());
    EXPECT_FALSE(vRaw[2].has_sizebeforecompression());
}

// The envelope is written without the generated class: every frame must be
// byte for byte what that class makes of the same fields, across the varint
// boundaries of the token and of the lengths, compressed or not.
TEST_P(ProtocolTest, EnvelopesAreEncodedAsTheGeneratedClassEncodesThem)
{
    // 100 and 101 straddle the compression limit. The uncompressed size needs one varint byte at
    // 127, two at 128 and three at 20000.
    const std::vector<std::size_t> vSizes = {0, 1, 100, 101, 127, 128, 5000, 20000};
    // A varint byte holds seven bits, so token 127 is the last to fit in one byte. The 130 small
    // requests take tokens 0 to 129 and cross that boundary; the eight sized ones follow as 130 to
    // 137.
    constexpr int TOKENS_PAST_ONE_BYTE = 130;
    const int iCount = TOKENS_PAST_ONE_BYTE + static_cast<int>(vSizes.size());
    auto pServer = StartServer({Script::ReadFrames(iCount)});
    Open(*pServer);
    for (int i = 0; i < TOKENS_PAST_ONE_BYTE; ++i)
    {
        m_client.Send(Account::LogoutRequest());
    }
    for (std::size_t uiSize : vSizes)
    {
        // Size 0 stands for an Echo with nothing set. Size 1 is raised to 3, a single letter,
        // since EchoOfSize cannot work below 2.
        m_client.Send(uiSize == 0 ? ::Echo() : EchoOfSize(std::max<std::size_t>(uiSize, 3)));
    }
    ASSERT_TRUE(m_client.PollUntil([&] { return pServer->ReceivedFrames().size() >= std::size_t(iCount); }));

    const auto vFrames = pServer->ReceivedFrames();
    bool bSawCompressed = false;
    for (std::size_t i = 0; i < vFrames.size(); ++i)
    {
        GC::Core::Packet packet;
        ASSERT_TRUE(packet.ParseFromString(vFrames[i])) << "frame " << i;
        EXPECT_EQ(packet.token(), i);
        // Parsing and serialising again with the generated class must give the same bytes, so
        // field order, lengths and presence all have to match.
        EXPECT_EQ(packet.SerializeAsString(), vFrames[i]) << "frame " << i;
        bSawCompressed = bSawCompressed || packet.has_sizebeforecompression();
    }
    // Keeps the test from passing without one compressed envelope among the frames.
    EXPECT_TRUE(bSawCompressed);
}

TEST_P(ProtocolTest, CompressionSwitchedOffSendsEverythingAsItIs)
{
    auto pServer = StartServer({Script::ReadRequest()});
    Open(*pServer, false);
    // Fifty times the limit, so only the switch given to Open can keep it plain.
    const ::Echo large = EchoOfSize(5000);
    ASSERT_EQ(large.ByteSizeLong(), 5000u);
    m_client.Send(large);
    ASSERT_TRUE(WaitForServerPackets(*pServer, 1));
    const auto vRaw = RawPackets(*pServer);
    EXPECT_FALSE(vRaw[0].has_sizebeforecompression());
    EXPECT_EQ(vRaw[0].message().size(), 5000u);
}

TEST_P(ProtocolTest, TokensCountUpAndAnswersComeBackUnderTheirRequestsTokens)
{
    // Three requests answered last first, each by its own token.
    const auto answerInReverse = [](Connection& connection)
    {
        // Reads all three before answering any, since the reversed order depends on having them
        // together.
        std::vector<GC::Core::Packet> vRequests(3);
        for (auto& request : vRequests)
        {
            connection.ReadPacket(request);
        }
        for (auto it = vRequests.rbegin(); it != vRequests.rend(); ++it)
        {
            ::Echo request;
            request.ParseFromString(it->message());
            connection.WriteFrame(Connection::PacketBytes(request, it->token()));
        }
    };
    auto pServer = StartServer({answerInReverse});
    Open(*pServer);
    std::vector<int> vTokens;
    for (const char* szText : {"zero", "one", "two"})
    {
        ::Echo echo;
        echo.set_message(szText);
        vTokens.push_back(m_client.Send(echo));
    }
    EXPECT_EQ(vTokens, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(WaitForDeliveries(3));
    // Keyed by token, so the comparison shows which answer belongs to which request, whatever the
    // order of arrival.
    std::map<std::uint32_t, std::string> mapAnswers;
    for (const auto& delivery : m_client.m_vDelivered)
    {
        ::Echo echo;
        echo.ParseFromString(delivery.strBytes);
        mapAnswers[delivery.uiToken] = echo.message();
    }
    EXPECT_EQ(mapAnswers, (std::map<std::uint32_t, std::string>{{0, "zero"}, {1, "one"}, {2, "two"}}));
    // The last request's answer arrives first, which shows that the answers really came in
    // reverse.
    EXPECT_EQ(m_client.m_vDelivered.front().uiToken, 2u);

    // A new connection does not restart the count.
    m_client.Close();
    m_client.Connect("127.0.0.1", pServer->Port());
    // A token is given out even before the new connection is open, so there is no need to wait for
    // it; after 0, 1 and 2 comes 3.
    EXPECT_EQ(m_client.Send(::Echo()), 3);
}

// A request that never left is answered as failed under its token; the next
// connection carries only what is sent once it is open.
TEST_P(ProtocolTest, RequestsOfAClosedConnectionAreAnsweredAsFailedAndNeverResent)
{
    auto pServer = StartServer({Script::ReadRequest()});
    Open(*pServer);
    ::Echo echo;
    echo.set_message("never sent");
    // No Update may run between these sends and Close, or the requests could leave and would no
    // longer count as unsent.
    EXPECT_EQ(m_client.Send(echo), 0);
    EXPECT_EQ(m_client.Send(::TestNotification()), 1);
    m_client.Close();
    m_client.Update();
    ASSERT_EQ(m_client.m_vFailed.size(), 2u);
    EXPECT_EQ(m_client.m_vFailed[0].strType, "Echo");
    EXPECT_EQ(m_client.m_vFailed[0].uiToken, 0u);
    EXPECT_EQ(m_client.m_vFailed[1].strType, "TestNotification");
    EXPECT_EQ(m_client.m_vFailed[1].uiToken, 1u);

    m_client.Connect("127.0.0.1", pServer->Port());
    // The count runs on from the first connection, so the second one is reached at exactly 2.
    ASSERT_TRUE(m_client.PollUntil([&] { return m_client.m_iConnected == 2; }));
    EXPECT_EQ(m_client.Send(echo), 2);
    ASSERT_TRUE(WaitForServerPackets(*pServer, 1));
    // Gives a wrongly resent request time to show up before the exact count is checked.
    m_client.PollFor(std::chrono::milliseconds(50));
    ASSERT_EQ(pServer->ReceivedPackets().size(), 1u);
    EXPECT_EQ(pServer->ReceivedPackets()[0].token(), 2u);
    EXPECT_EQ(m_client.m_vFailed.size(), 2u);
}

TEST_P(ProtocolTest, PushedMessagesReachTheCallbackOfTheirType)
{
    ::TestNotification notification;
    notification.set_message("pushed");
    ::Echo echo;
    echo.set_message(std::string(3000, 'c'));
    // The script pushes in this order, so the checks can go by index.
    auto pServer = StartServer({Script::Push(notification), Script::Push(echo, true)});
    Open(*pServer);
    ASSERT_TRUE(WaitForDeliveries(2));
    EXPECT_EQ(m_client.m_vDelivered[0].strType, "TestNotification");
    EXPECT_EQ(m_client.m_vDelivered[0].strBytes, notification.SerializePartialAsString());
    EXPECT_EQ(m_client.m_vDelivered[1].strType, "Echo");
    EXPECT_EQ(m_client.m_vDelivered[1].strBytes, echo.SerializePartialAsString());
}

// Each bad frame is dropped with a log line, and the good one after it still arrives.
TEST_P(ProtocolTest, BadPacketsAreDroppedAndTheConnectionGoesOn)
{
    ::Echo good;
    good.set_message("still here");
    // Token 9 marks the good packet, while the envelopes built below carry token 1, so a delivery
    // shows which of the two got through.
    const std::string strGood = Connection::PacketBytes(good, 9);
    const std::string strPayload = good.SerializePartialAsString();

    // Builds an envelope by hand so that its parts can contradict each other. A negative size
    // leaves the uncompressed size unset, which marks the payload as plain.
    const auto envelope = [](const std::string& strType, const std::string& strMessage, std::int64_t iSize)
    {
        GC::Core::Packet packet;
        packet.set_token(1);
        packet.set_type(strType);
        packet.set_message(strMessage);
        if (iSize >= 0)
        {
            packet.set_sizebeforecompression(static_cast<std::uint32_t>(iSize));
        }
        return packet.SerializePartialAsString();
    };
    const std::string strDeflated = Connection::Deflate(strPayload);
    // The announced size has to match exactly, hence one case a byte too high and one a byte too
    // low. The other cases each fail at a different stage: envelope, inflating, type lookup or
    // payload.
    const std::vector<std::pair<std::string, std::string>> vCases{
        {"not a packet", "\xff\xff\xff\xff"},
        {"packet cut short", strGood.substr(0, strGood.size() - 3)},
        {"damaged zlib data", envelope("Echo", "not zlib at all", 40)},
        {"inflates to less than announced", envelope("Echo", strDeflated, strPayload.size() + 1)},
        {"inflates to more than announced", envelope("Echo", strDeflated, strPayload.size() - 1)},
        {"unknown type", envelope("BroadcastPacket", strPayload, -1)},
        {"payload not of its type", envelope("Echo", "\x0a\x09short", -1)},
        {"payload missing a required field", envelope("Echo", "", -1)},
    };
    std::vector<CTestServerStep> vScript;
    for (const auto& badCase : vCases)
    {
        // Each step sends a bad frame with a good one right behind it, so the number of deliveries
        // must equal the number of cases.
        vScript.push_back(Script::SendRaw(Connection::Frame(badCase.second) + Connection::Frame(strGood)));
    }
    auto pServer = StartServer(vScript);
    Open(*pServer);
    ASSERT_TRUE(WaitForDeliveries(vCases.size()));
    // Leaves time for a surplus delivery, which the exact count below would reveal.
    m_client.PollFor(std::chrono::milliseconds(50));

    EXPECT_EQ(m_client.m_vDelivered.size(), vCases.size());
    for (const auto& delivery : m_client.m_vDelivered)
    {
        EXPECT_EQ(delivery.strBytes, strPayload);
        EXPECT_EQ(delivery.uiToken, 9u);
    }
    // An error here would mean that a bad packet was treated as a failure of the connection and
    // not just dropped.
    EXPECT_TRUE(m_client.m_vErrors.empty());
    const std::string& strLog = m_client.m_log.Text();
    // One line for each of the eight cases. Lines are limited per window, so a longer list of
    // cases could break this count.
    EXPECT_EQ(static_cast<std::size_t>(std::count(strLog.begin(), strLog.end(), '\n')), vCases.size()) << strLog;
    EXPECT_NE(strLog.find("unknown type BroadcastPacket"), std::string::npos);
}

// A peer sending garbage without end cannot flood the log: a few lines per
// window, then one line with the count of the others.
TEST_P(ProtocolTest, DroppedPacketLinesAreRateLimited)
{
    // Must be larger than the limit of lines per window, or there would be no summary to look for.
    constexpr int BAD_FRAMES = 1000;
    ::Echo good;
    good.set_message("after the garbage");
    std::string strStream;
    for (int i = 0; i < BAD_FRAMES; ++i)
    {
        strStream += Connection::Frame("\xff\xff\xff\xff");
    }
    auto pServer = StartServer({Script::SendRaw(strStream + Connection::Frame(Connection::PacketBytes(good, 1)))});
    Open(*pServer);
    // The good packet comes last in the stream, so once it is delivered all the bad frames have
    // been handled.
    ASSERT_TRUE(WaitForDeliveries(1));
    const auto countLines = [this](const std::string& strText)
    {
        std::size_t uiCount = 0;
        const std::string& strLog = m_client.m_log.Text();
        // Counts occurrences, which equals lines as long as the text appears once in each.
        for (std::size_t uiAt = strLog.find(strText); uiAt != std::string::npos; uiAt = strLog.find(strText, uiAt + 1))
        {
            ++uiCount;
        }
        return uiCount;
    };
    EXPECT_EQ(countLines("Dropped a frame of 4 bytes: not a packet"), GC2Client::MAX_DROPPED_LINES_PER_WINDOW);
    // The summary counts only the lines held back, not all the dropped frames.
    const std::string strSummary =
        "Dropped " + std::to_string(BAD_FRAMES - GC2Client::MAX_DROPPED_LINES_PER_WINDOW) + " more packets";
    // The summary is due when the window ends, so the wait covers a whole window and two seconds
    // more.
    ASSERT_TRUE(m_client.PollUntil([&] { return countLines(strSummary) == 1; },
                                   GC2Client::DROPPED_LINES_WINDOW + std::chrono::seconds(2)))
        << m_client.m_log.Text().substr(0, 2000);
    m_client.PollFor(std::chrono::milliseconds(50));
    // The summary starts with the same word, which accounts for the one extra.
    EXPECT_EQ(countLines("Dropped"), GC2Client::MAX_DROPPED_LINES_PER_WINDOW + 1);
}

TEST_P(ProtocolTest, UncompressedSizeAtTheLimitIsAcceptedAndAboveItClosesWithAnError)
{
    const ::Echo largest = EchoOfSize(GC2Client::MAX_UNCOMPRESSED_SIZE);
    // Both outcomes hang on a single byte, so the size is confirmed before it is used.
    ASSERT_EQ(largest.ByteSizeLong(), GC2Client::MAX_UNCOMPRESSED_SIZE);
    GC::Core::Packet oversized;
    oversized.set_token(2);
    oversized.set_type("Echo");
    oversized.set_message(Connection::Deflate("tiny"));
    // The data itself is tiny and only the announced size is over the limit, so the refusal has to
    // come from the number in the envelope.
    oversized.set_sizebeforecompression(GC2Client::MAX_UNCOMPRESSED_SIZE + 1);
    auto pServer = StartServer(
        {Script::Push(largest, true), Script::SendRaw(Connection::Frame(oversized.SerializePartialAsString()) +
                                                      Connection::PacketBytes(EchoOfSize(10), 3))});
    Open(*pServer);
    ASSERT_TRUE(m_client.PollUntil([&] { return !m_client.m_vErrors.empty(); }));
    m_client.PollFor(std::chrono::milliseconds(50));

    // The packet at the limit was pushed first and is the only one delivered; nothing after the
    // oversized one may arrive.
    ASSERT_EQ(m_client.m_vDelivered.size(), 1u);
    EXPECT_EQ(m_client.m_vDelivered[0].strBytes.size(), GC2Client::MAX_UNCOMPRESSED_SIZE);
    ASSERT_EQ(m_client.m_vErrors.size(), 1u);
    EXPECT_EQ(m_client.m_vErrors[0].label, GC2Client::ERROR_LABEL_UNCOMPRESSED_SIZE_TOO_LARGE);
}

TEST_P(ProtocolTest, IncompleteMessagesGoOutUnchanged)
{
    auto pServer = StartServer({Script::ReadRequest()});
    Open(*pServer);
    Account::LoginRequest incomplete;
    incomplete.set_login("only-the-login");
    m_client.Send(incomplete);
    ASSERT_TRUE(WaitForServerPackets(*pServer, 1));
    // SerializePartialAsString does not check required fields, so these are the bytes of just the
    // field that was set.
    EXPECT_EQ(pServer->ReceivedPackets()[0].message(), incomplete.SerializePartialAsString());
}

TEST_P(ProtocolTest, LogNeverShowsPasswordsOrPayloads)
{
    const std::string strSecret = "s3cret-Passw0rd";
    Account::LoginRequest login;
    login.set_login("player");
    // 215 characters take the payload over the limit, so the login goes through the compressing
    // path as well.
    login.set_password(strSecret + std::string(200, 'p'));
    Account::LoginResponse response;
    response.set_name(strSecret);
    response.set_id(1);
    response.set_virtualmoney(2);
    response.set_idlasthero(3);
    // No callback accepts this type, so the password reaches the client in a packet dropped as
    // unknown.
    Account::RequestChangePassword change;
    change.set_password(strSecret);
    // Announces 100 bytes but holds no zlib data, so the password is in the input of a failed
    // inflate. The bare frame sent after it covers the path where not even the envelope parses.
    GC::Core::Packet badInflate;
    badInflate.set_token(0);
    badInflate.set_type("LoginResponse");
    badInflate.set_message(strSecret);
    badInflate.set_sizebeforecompression(100);
    auto pServer = StartServer({Script::ReadRequest(), Script::AnswerLast(response, true), Script::Push(change),
                                Script::SendRaw(Connection::Frame(badInflate.SerializePartialAsString())),
                                Script::SendRaw(Connection::Frame(strSecret)), Script::CloseConnection()});
    Open(*pServer);
    m_client.Send(login);
    // The server closes at the end of its script, and the error from that tells the test that
    // everything before it was handled.
    ASSERT_TRUE(m_client.PollUntil([&] { return !m_client.m_vErrors.empty(); }));
    ASSERT_EQ(m_client.m_vDelivered.size(), 1u);
    EXPECT_EQ(m_client.m_vDelivered[0].strType, "LoginResponse");
    // Searches for the start of the password only, so a shortened copy in the log is found too.
    EXPECT_EQ(m_client.m_log.Text().find("s3cret"), std::string::npos) << m_client.m_log.Text();
    EXPECT_EQ(m_client.m_log.Text().find("player"), std::string::npos) << m_client.m_log.Text();
}

TEST_P(ProtocolTest, CallbacksSurviveReleaseAndInitAgain)
{
    ::TestNotification notification;
    notification.set_message("after re-init");
    auto pServer = StartServer({Script::Push(notification)});
    // This first Init is undone at once, and Open runs the second. Nothing registers the callbacks
    // again, so the ones from SetUp must still be there.
    ASSERT_TRUE(m_client.Init(GetParam(), true, THRESHOLD, ClientTls()));
    m_client.Release();
    Open(*pServer);
    ASSERT_TRUE(WaitForDeliveries(1));
    EXPECT_EQ(m_client.m_vDelivered[0].strType, "TestNotification");
}

// One fully set message of every schema file: serialise, frame, send, echo
// back, receive, parse.
TEST_P(ProtocolTest, OneMessageOfEverySchemaFileMakesTheRoundTrip)
{
    const auto vTypes = OneMessageOfEverySchemaFile();
    const auto echoEverything = [iCount = vTypes.size()](Connection& connection)
    {
        for (std::size_t i = 0; i < iCount; ++i)
        {
            GC::Core::Packet packet;
            // Ends the script early when a read fails; the client then misses deliveries and its
            // own wait fails.
            if (!connection.ReadPacket(packet))
            {
                return;
            }
            // Every second answer goes back deflated, whatever its size, so both receiving paths
            // are used.
            if (i % 2 == 1)
            {
                // The size must be taken before the next line replaces the message, or it would
                // announce the deflated length.
                packet.set_sizebeforecompression(static_cast<std::uint32_t>(packet.message().size()));
                packet.set_message(Connection::Deflate(packet.message()));
            }
            connection.WriteFrame(packet.SerializePartialAsString());
        }
    };
    // Each type that OneMessageOfEverySchemaFile returns needs its Accept, here or in SetUp;
    // without it the echo is dropped and the wait below times out.
    m_client.Accept<GC::Core::ServerException>();
    m_client.Accept<Thalk::GC::COMMON::StrKeyStrValue>();
    m_client.Accept<Account::UserSearchData>();
    m_client.Accept<Account::LoginRequest>();
    m_client.Accept<Thalk::GC::Admin::CallStats>();
    m_client.Accept<Thalk::GC::Admin::RequestSetSecurityOptions>();
    m_client.Accept<Thalk::GC::FriendsManagement::RelationshipData>();
    m_client.Accept<Thalk::GC::FriendsManagement::NotificationRelationshipUserHeroChanged>();
    m_client.Accept<Thalk::GC::Hero::Hero>();
    m_client.Accept<Thalk::GC::Hero::ResponseHeroStatistics>();
    m_client.Accept<Thalk::GC::Matchmaking::GameStatisticsHero>();
    m_client.Accept<Thalk::GC::Matchmaking::RequestGameSetStatistics>();
    m_client.Accept<Thalk::GC::Messaging::News>();
    m_client.Accept<Thalk::GC::Messaging::NotificationChatMessage>();
    m_client.Accept<Thalk::GC::PlayersGroupManagement::PlayersGroupData>();
    m_client.Accept<Thalk::GC::PlayersGroupManagement::NotificationGroupGameCreation>();

    auto pServer = StartServer({echoEverything});
    Open(*pServer);
    std::vector<std::string> vSent;
    for (const auto* pType : vTypes)
    {
        // The factory's prototype belongs to the factory; New makes a separate message, which the
        // pointer owns.
        std::unique_ptr<google::protobuf::Message> pMessage(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(pType)->New());
        FillEveryField(*pMessage);
        vSent.push_back(pMessage->SerializePartialAsString());
        m_client.Send(*pMessage);
    }
    ASSERT_TRUE(WaitForDeliveries(vTypes.size()));
    for (std::size_t i = 0; i < vTypes.size(); ++i)
    {
        // The server echoes in order and the tokens start at 0, so delivery i, token i and type i
        // go together.
        EXPECT_EQ(m_client.m_vDelivered[i].strType, vTypes[i]->name());
        EXPECT_EQ(m_client.m_vDelivered[i].uiToken, i);
        EXPECT_EQ(m_client.m_vDelivered[i].strBytes, vSent[i]) << vTypes[i]->name();
    }
}

// Runs each ProtocolTest once per transport, with Tcp or Tls as the last part of its name.
INSTANTIATE_TEST_SUITE_P(Transports, ProtocolTest,
                         testing::Values(int(GC2Client::TRANSPORT_TCP), int(GC2Client::TRANSPORT_TLS)), TransportName);

TEST(GameCenterProtocol, UnknownTransportKindLeavesNoTransport)
{
    CTestProtocolClient client;
    EXPECT_FALSE(client.Init(2, false, THRESHOLD));
}

// The kit's assertion reports the misuse in every build; the call then does nothing.
TEST(GameCenterProtocol, MisuseIsReportedByTheKitAssertionAndDoesNothing)
{
    struct CCase
    {
        const char* szName;
        const char* szExpression;
        std::function<void(CTestProtocolClient&)> call;
    };
    // None of these clients has been through Init, so there is no transport to work with. The
    // FillError case ignores its client and passes a null error.
    const std::vector<CCase> vCases{
        {"Send", "m_pDataTransport", [](CTestProtocolClient& client) { EXPECT_EQ(client.Send(::Echo()), 0); }},
        {"Update", "m_pDataTransport", [](CTestProtocolClient& client) { client.Update(); }},
        {"Connect", "m_pDataTransport", [](CTestProtocolClient& client) { client.Connect("127.0.0.1", "1"); }},
        {"Close", "m_pDataTransport", [](CTestProtocolClient& client) { client.Close(); }},
        {"OnConnected", "m_pDataTransport", [](CTestProtocolClient& client) { client.OnConnected(); }},
        {"FillError", "pError", [](CTestProtocolClient&) { GC2Client::FillError({}, nullptr); }},
    };
    for (const CCase& test : vCases)
    {
        SCOPED_TRACE(test.szName);
        // Capturing starts before the call, since the report is written while the call runs.
        CCaptureLog capture;
        CTestProtocolClient client;
        test.call(client);
        const std::string strExpected = std::string("ASSERT | expression: \"") + test.szExpression + "\"";
        bool bReported = false;
        for (const std::string& strText : capture.m_output.Texts())
        {
            bReported = bReported || strText.find(strExpected) != std::string::npos;
        }
        EXPECT_TRUE(bReported);
        // A refused Send must not also be reported as a failed request.
        EXPECT_TRUE(client.m_vFailed.empty());
    }
}

TEST(GameCenterCompression, RoundTripAndExactSize)
{
    const std::string strInput = std::string(1000, 'a') + "tail";
    std::string strCompressed;
    ASSERT_TRUE(GC2Client::Compress(strInput, strCompressed));
    EXPECT_LT(strCompressed.size(), strInput.size());
    EXPECT_EQ(static_cast<unsigned char>(strCompressed[0]), 0x78); // zlib header
    // Uncompress appends to its output, so the text already there has to survive.
    std::string strOutput = "kept:";
    ASSERT_TRUE(GC2Client::Uncompress(strCompressed, static_cast<std::uint32_t>(strInput.size()), strOutput));
    EXPECT_EQ(strOutput, "kept:" + strInput);

    std::string strIgnored;
    // The stream is sound but the stated size is one off, first too high and then too low; both
    // must fail.
    EXPECT_FALSE(GC2Client::Uncompress(strCompressed, static_cast<std::uint32_t>(strInput.size() + 1), strIgnored));
    EXPECT_FALSE(GC2Client::Uncompress(strCompressed, static_cast<std::uint32_t>(strInput.size() - 1), strIgnored));
    EXPECT_FALSE(GC2Client::Uncompress("garbage", 10, strIgnored));

    std::string strIncompressible;
    for (int i = 0; i < 5000; ++i)
    {
        // Scattered byte values that give zlib little to work with. Only success is checked
        // afterwards, not the size of the result.
        strIncompressible += static_cast<char>((i * 7919 + i / 3) & 0xFF);
    }
    std::string strBig;
    ASSERT_TRUE(GC2Client::Compress(strIncompressible, strBig));
}
// One deflate state serves payload after payload: each output is a zlib
// stream of its own, at the fast level, that plain zlib inflates.
TEST(GameCenterCompression, ReusedDeflaterWritesIndependentFastStreams)
{
    GC2Client::Deflater deflater;
    // The short text comes between two long runs, so anything left over from one payload would
    // show in the next.
    const std::vector<std::string> vInputs{std::string(5000, 'a'), "hero wizard hero wizard hero wizard hero",
                                           std::string(70000, 'z') + "end"};
    for (const std::string& strInput : vInputs)
    {
        std::string strCompressed;
        ASSERT_TRUE(deflater.Compress(strInput, strCompressed));
        ASSERT_GE(strCompressed.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(strCompressed[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(strCompressed[1]), 0x01); // fastest level
        std::string strFresh;
        ASSERT_TRUE(GC2Client::Compress(strInput, strFresh));
        // The same bytes as a one-off compression, so the reused state carries nothing over.
        EXPECT_EQ(strCompressed, strFresh);
        // Filled with zero bytes, which the inputs do not contain, so output that stops short
        // shows up in the last comparison.
        std::string strInflated(strInput.size(), '\0');
        uLongf uiSize = static_cast<uLongf>(strInflated.size());
        // Calls zlib directly, so the check does not depend on the client's own Uncompress. The
        // size goes in as the room available and comes back as the bytes written.
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(strInflated.data()), &uiSize,
                             reinterpret_cast<const Bytef*>(strCompressed.data()),
                             static_cast<uLong>(strCompressed.size())),
                  Z_OK);
        EXPECT_EQ(strInflated, strInput);
    }
}
} // namespace
