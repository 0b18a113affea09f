/*
 * Runs a TLS client against a scripted loopback server and checks which certificates it accepts
 * and how it reports a refusal. A test issues a certificate from an authority kept in a temporary
 * directory, starts the server with it, and lets ConnectClient poll until the attempt succeeds or
 * fails. The client records connections, errors, deliveries and log text, and the tests judge the
 * outcome from those records. The trust settings name the authority's own certificate file, so a
 * case can spoil one property at a time.
 */
#include "GameCenterTestHelpers.h"

#include "AccountManagementDialect.pb.h"
#include "tests.pb.h"

#include <gtest/gtest.h>

namespace
{
using namespace Test;
namespace Script = Test::GameCenterScript;
namespace Account = Thalk::GC::AccountManagement;

class TlsTest : public testing::Test
{
protected:
    TlsTest() : m_authority(m_tempDir.Path(), "GameCenterTestCA") {}

    // Connects a TLS client and polls until it is connected or has failed.
    void ConnectClient(CTestProtocolClient& client, const CGameCenterTestServer& server,
                       const GC2Client::TlsSettings& settings)
    {
        // A failed ASSERT leaves only this helper, and the calling test runs on, so callers check
        // the outcome themselves.
        ASSERT_TRUE(client.Init(GC2Client::TRANSPORT_TLS, true, 100, settings));
        client.Connect("127.0.0.1", server.Port());
        // Waiting for either outcome lets a refused connection end the wait at once.
        ASSERT_TRUE(client.PollUntil([&] { return client.m_iConnected > 0 || !client.m_vConnectionErrors.empty(); }));
    }

    // With an empty server name the certificate must match the address connected to, 127.0.0.1.
    GC2Client::TlsSettings TrustTestAuthority(const std::string& strServerName = "localhost") const
    {
        return GC2Client::TlsSettings{m_authority.CertFile().string(), strServerName};
    }

    // Declared before the authority, whose constructor uses its path: members are built in this
    // order and destroyed in reverse.
    CTempDir m_tempDir;
    CTestCertificateAuthority m_authority;
};

TEST_F(TlsTest, ClientGetsItsAnswerByTokenAndAPushedNotificationByType)
{
    const auto certificate = m_authority.Issue("localhost", {"DNS:localhost"});
    Account::LoginResponse response;
    response.set_name("Player");
    response.set_id(42);
    response.set_virtualmoney(100);
    response.set_idlasthero(7);
    ::TestNotification notification;
    notification.set_message("server restarts soon");
    // Both requests are read before anything is written, and the push precedes the answer, which
    // fixes the delivery order checked below.
    CGameCenterTestServer server(
        {Script::ReadRequest(), Script::ReadRequest(), Script::Push(notification), Script::AnswerLast(response)},
        &certificate);

    CTestProtocolClient client;
    client.Accept<Account::LoginResponse>();
    client.Accept<::TestNotification>();
    ConnectClient(client, server, TrustTestAuthority());
    ASSERT_EQ(client.m_iConnected, 1);
    EXPECT_EQ(client.m_log.Text(), "Handshake successfull");

    // Tokens count from 0, so this takes 0 and the login 1. An answer with token 1 therefore
    // belongs to the login, not to the oldest open request.
    EXPECT_EQ(client.Send(::Echo()), 0); // never answered
    Account::LoginRequest login;
    login.set_login("player");
    login.set_password("secret");
    const int iToken = client.Send(login);
    EXPECT_EQ(iToken, 1);
    ASSERT_TRUE(client.PollUntil([&] { return client.m_vDelivered.size() >= 2; }));
    EXPECT_EQ(client.m_vDelivered[0].strType, "TestNotification");
    EXPECT_EQ(client.m_vDelivered[1].strType, "LoginResponse");
    EXPECT_EQ(client.m_vDelivered[1].uiToken, 1u);
    EXPECT_EQ(client.m_vDelivered[1].strBytes, response.SerializePartialAsString());
    EXPECT_TRUE(client.m_vErrors.empty());
}

TEST_F(TlsTest, CertificateForTheAddressVerifiesWithoutAServerName)
{
    const auto certificate = m_authority.Issue("address", {"IP:127.0.0.1"});
    CGameCenterTestServer server({}, &certificate);
    CTestProtocolClient client;
    ConnectClient(client, server, TrustTestAuthority(""));
    EXPECT_EQ(client.m_iConnected, 1);
    EXPECT_TRUE(client.m_vConnectionErrors.empty());
}

struct CRefusalCase
{
    // Selects the branch in ServerIsRefused and also ends the test's name, so it must be unique
    // and hold only characters valid there. A name without a branch would leave the certificate
    // empty.
    const char* szName;
    const char* szReason; // what the error message must say
};

class TlsRefusalTest : public TlsTest, public testing::WithParamInterface<CRefusalCase>
{
};

// Every refusal fails the connection with its reason; nothing falls back to an
// unverified connection.
TEST_P(TlsRefusalTest, ServerIsRefused)
{
    // As a std::string, == compares the characters, not the pointers.
    const std::string strCase = GetParam().szName;
    CTestCertificateAuthority otherAuthority(m_tempDir.Path(), "OtherCA");
    CTestServerCertificate certificate;
    GC2Client::TlsSettings settings = TrustTestAuthority();
    if (strCase == "UnknownAuthority")
    {
        // The name is right; only the issuer is absent from the client's trust file.
        certificate = otherAuthority.Issue("localhost", {"DNS:localhost"});
    }
    else if (strCase == "Expired")
    {
        certificate = m_authority.Issue("localhost", {"DNS:localhost"}, true);
    }
    else if (strCase == "WrongName")
    {
        certificate = m_authority.Issue("localhost", {"DNS:localhost"});
        settings.strServerName = "gamecenter.example";
    }
    else if (strCase == "WrongAddress")
    {
        certificate = m_authority.Issue("localhost", {"DNS:localhost", "IP:127.0.0.2"});
        settings.strServerName = "";
    }
    else if (strCase == "PartialWildcard")
    {
        // Would match only if the star could stand for "center" inside a label.
        certificate = m_authority.Issue("wildcard", {"DNS:game*.skarvel.example"});
        settings.strServerName = "gamecenter.skarvel.example";
    }
    // The pushed Echo, accepted by the client, would show up in m_vDelivered if a refused
    // connection still carried data.
    CGameCenterTestServer server({Script::Push(::Echo())}, &certificate);

    CTestProtocolClient client;
    client.Accept<::Echo>();
    ConnectClient(client, server, settings);
    // Gives a late connection or a second error time to appear before the counts are checked.
    client.PollFor(std::chrono::milliseconds(50));
    EXPECT_EQ(client.m_iConnected, 0);
    EXPECT_TRUE(client.m_vDelivered.empty());
    ASSERT_EQ(client.m_vConnectionErrors.size(), 1u);
    EXPECT_NE(client.m_vConnectionErrors[0].message.find(GetParam().szReason), std::string::npos)
        << client.m_vConnectionErrors[0].message;
    EXPECT_NE(client.m_log.Text().find("Error: "), std::string::npos);
}

// Each reason is searched for within the message, so surrounding text may vary but this wording
// may not.
INSTANTIATE_TEST_SUITE_P(Certificates, TlsRefusalTest,
                         testing::Values(CRefusalCase{"UnknownAuthority", "unable to get local issuer certificate"},
                                         CRefusalCase{"Expired", "certificate has expired"},
                                         CRefusalCase{"WrongName", "hostname mismatch"},
                                         CRefusalCase{"WrongAddress", "IP address mismatch"},
                                         CRefusalCase{"PartialWildcard", "hostname mismatch"}),
                         [](const testing::TestParamInfo<CRefusalCase>& info) { return info.param.szName; });

TEST_F(TlsTest, UnreadableTrustStoreFailsEveryConnection)
{
    const auto certificate = m_authority.Issue("localhost", {"DNS:localhost"});
    CGameCenterTestServer server({}, &certificate);
    // The directory exists but this file is never written; the server's certificate is otherwise
    // good.
    GC2Client::TlsSettings settings{(m_tempDir / "missing-ca.pem").string(), "localhost"};
    CTestProtocolClient client;
    ConnectClient(client, server, settings);
    ASSERT_EQ(client.m_vConnectionErrors.size(), 1u);
    EXPECT_EQ(client.m_vConnectionErrors[0].label, GC2Client::ERROR_LABEL_TRUST_STORE_UNAVAILABLE);
    EXPECT_NE(client.m_vConnectionErrors[0].message.find("missing-ca.pem"), std::string::npos);
    // The attempt failed before any connection reached the server.
    EXPECT_EQ(server.AcceptedConnections(), 0);
}

TEST_F(TlsTest, PlainServerFailsTheHandshake)
{
    // Without a certificate the server speaks plain TCP, so these bytes arrive where the client
    // expects a handshake reply.
    CGameCenterTestServer server({Script::SendRaw(CGameCenterTestConnection::Frame("plain text frame"))});
    CTestProtocolClient client;
    ConnectClient(client, server, TrustTestAuthority());
    EXPECT_EQ(client.m_iConnected, 0);
    ASSERT_EQ(client.m_vConnectionErrors.size(), 1u);
    EXPECT_NE(client.m_vConnectionErrors[0].code, 0);
}
} // namespace
