// The loopback server itself: what a client gets wrong, or a client that says
// nothing, is reported by the server, and its script goes on.
#include "GameCenterTestHelpers.h"

#include "tests.pb.h"

#include <gtest/gtest.h>

namespace
{
using namespace Test;
namespace Script = Test::GameCenterScript;
using Connection = CGameCenterTestConnection;

class TestServerTest : public CTransportFixture
{
protected:
    static bool Reported(const CGameCenterTestServer& server, const std::string& strWords)
    {
        for (const std::string& strError : server.Errors())
        {
            if (strError.find(strWords) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
};

TEST_P(TestServerTest, BadCompressedPayloadIsReportedAndTheScriptGoesOn)
{
    ::Echo echo;
    echo.set_message("answer");
    auto pServer = StartServer({Script::ReadRequest(), Script::ReadRequest(), Script::AnswerLast(echo)});
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    GC::Core::Packet bad;
    bad.set_token(7);
    bad.set_type("Echo");
    bad.set_message("not a zlib stream");
    bad.set_sizebeforecompression(50);
    pTransport->Send(bad.SerializeAsString());
    pTransport->Send(Connection::PacketBytes(echo, 8));
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vReceived.empty(); }));
    EXPECT_TRUE(Reported(*pServer, "does not inflate"));
    ASSERT_EQ(pServer->ReceivedPackets().size(), 1u);
    EXPECT_EQ(pServer->ReceivedPackets()[0].token(), 8u);
    GC::Core::Packet answer;
    ASSERT_TRUE(answer.ParseFromString(m_listener.m_vReceived[0]));
    EXPECT_EQ(answer.token(), 8u);
}

// A silent client: the read gives up after the time-out, and since nothing
// of a frame was read the connection goes on with the next step.
TEST_P(TestServerTest, ReadTimesOutAndTheScriptGoesOn)
{
    ::Echo echo;
    echo.set_message("still here");
    auto pServer = StartServer({Script::ReadRequest(), Script::Push(echo)}, std::chrono::milliseconds(200));
    auto pTransport = MakeTransport();
    Open(*pTransport, *pServer);
    ASSERT_TRUE(Poll(*pTransport, [&] { return !m_listener.m_vReceived.empty(); }));
    EXPECT_TRUE(Reported(*pServer, "time-out reading"));
    EXPECT_TRUE(pServer->ReceivedPackets().empty());
    EXPECT_TRUE(m_listener.m_vErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(Transports, TestServerTest,
                         testing::Values(int(GC2Client::TRANSPORT_TCP), int(GC2Client::TRANSPORT_TLS)), TransportName);
} // namespace
