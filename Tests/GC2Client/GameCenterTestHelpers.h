#pragma once

#include "GC2Client/LogSink.h"
#include "GC2Client/ProtobufProtocol.h"
#include "GC2Client/SizePrefixedProtocol.h"
#include "GC2Client/TransportListener.h"

#include "Support/GameCenter/GameCenterTestServer.h"
#include "Support/GameCenter/TestCertificates.h"
#include "Support/TempDir.h"

#include "packet.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Test
{
inline constexpr std::chrono::milliseconds POLL_TIMEOUT{5000};

// Calls update until done() holds or the time-out passes; answers done().
inline bool PollUntil(const std::function<void()>& update, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = POLL_TIMEOUT)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        update();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Polls for a while without a goal: lets whatever is coming arrive.
inline void PollFor(const std::function<void()>& update, std::chrono::milliseconds duration)
{
    PollUntil(
        update, [] { return false; }, duration);
}

class CRecordingLog final : public GC2Client::LogSink
{
public:
    void Write(const std::string& strText) override { m_strText += strText; }
    const std::string& Text() const { return m_strText; }

private:
    std::string m_strText;
};

// Every event of a transport, in order.
class CRecordingListener final : public GC2Client::TransportListener
{
public:
    void OnConnected() override { ++m_iConnected; }
    void OnConnectionError(const GC2Client::Error& error) override { m_vConnectionErrors.push_back(error); }
    void OnSent() override { ++m_iSent; }
    void OnReceive(const std::string& strPayload) override { m_vReceived.push_back(strPayload); }
    void OnError(const GC2Client::Error& error) override { m_vErrors.push_back(error); }
    void OnSendFailed(const std::string& strPayload) override
    {
        m_vFailed.push_back(strPayload);
        if (m_onSendFailed)
        {
            m_onSendFailed(strPayload);
        }
    }

    // Called after a failure is recorded (to act as a listener might).
    std::function<void(const std::string&)> m_onSendFailed;

    int m_iConnected = 0;
    int m_iSent = 0;
    std::vector<std::string> m_vFailed;
    std::vector<std::string> m_vReceived;
    std::vector<GC2Client::Error> m_vConnectionErrors;
    std::vector<GC2Client::Error> m_vErrors;
};

// A started transport of the kind (GC2Client::TRANSPORT_TCP or _TLS) that
// reports to the listener and logs into the sink.
inline std::unique_ptr<GC2Client::Transport> MakeTestTransport(int iKind, const GC2Client::TlsSettings& tls,
                                                               GC2Client::TransportListener& listener,
                                                               GC2Client::LogSink& log)
{
    std::unique_ptr<GC2Client::Transport> pTransport;
    if (iKind == GC2Client::TRANSPORT_TLS)
    {
        pTransport = std::make_unique<GC2Client::SizePrefixedProtocol<GC2Client::TcpSSLTransport>>(tls);
    }
    else
    {
        pTransport = std::make_unique<GC2Client::SizePrefixedProtocol<GC2Client::TcpTransport>>();
    }
    pTransport->Start();
    pTransport->SetListener(&listener);
    pTransport->SetLogSink(&log);
    return pTransport;
}

// A client of the packet protocol that records what reaches its callbacks.
class CTestProtocolClient final : public GC2Client::ProtobufProtocol
{
public:
    struct CDelivery
    {
        std::string strType;
        std::uint32_t uiToken = 0;
        std::string strBytes; // the message serialised again, for comparisons
    };

    CTestProtocolClient() { SetLogSink(&m_log); }

    // Routes packets of type T to the recorder.
    template <class T> void Accept() { RegisterCallback(this, &CTestProtocolClient::OnMessage<T>); }

    void OnConnected() override
    {
        ProtobufProtocol::OnConnected();
        ++m_iConnected;
    }
    void OnConnectionError(const GC2Client::Error& error) override { m_vConnectionErrors.push_back(error); }
    void OnError(const GC2Client::Error& error) override { m_vErrors.push_back(error); }
    void OnRequestFailed(std::uint32_t uiToken, const std::string& strType) override
    {
        m_vFailed.push_back({strType, uiToken, {}});
    }

    bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = POLL_TIMEOUT)
    {
        return Test::PollUntil([this] { Update(); }, done, timeout);
    }
    void PollFor(std::chrono::milliseconds duration)
    {
        Test::PollFor([this] { Update(); }, duration);
    }

    int m_iConnected = 0;
    std::vector<CDelivery> m_vDelivered;
    // Requests answered as failed by the protocol itself (no bytes).
    std::vector<CDelivery> m_vFailed;
    std::vector<GC2Client::Error> m_vConnectionErrors;
    std::vector<GC2Client::Error> m_vErrors;
    CRecordingLog m_log;

private:
    template <class T> void OnMessage(T* pMessage, std::uint32_t uiToken)
    {
        m_vDelivered.push_back({T::descriptor()->name(), uiToken, pMessage->SerializePartialAsString()});
    }
};

// Runs a test over plain TCP (GC2Client::TRANSPORT_TCP) and over TLS
// (GC2Client::TRANSPORT_TLS), with a fresh certificate authority and a
// "localhost" server certificate for the TLS runs.
class CGameCenterFixture : public testing::TestWithParam<int>
{
protected:
    bool IsTls() const { return GetParam() == GC2Client::TRANSPORT_TLS; }

    const CTestCertificateAuthority& Authority()
    {
        if (!m_pAuthority)
        {
            m_pAuthority = std::make_unique<CTestCertificateAuthority>(m_tempDir.Path(), "GameCenterTestCA");
        }
        return *m_pAuthority;
    }

    const CTestServerCertificate& ServerCertificate()
    {
        if (!m_serverCertificate)
        {
            m_serverCertificate = Authority().Issue("localhost", {"DNS:localhost"});
        }
        return *m_serverCertificate;
    }

    // The client's side: trust the test authority, expect "localhost".
    GC2Client::TlsSettings ClientTls() { return IsTls() ? ClientTls("localhost") : GC2Client::TlsSettings(); }
    GC2Client::TlsSettings ClientTls(const std::string& strServerName)
    {
        return GC2Client::TlsSettings{Authority().CertFile().string(), strServerName};
    }

    std::unique_ptr<CGameCenterTestServer> StartServer(
        std::vector<CTestServerStep> vScript,
        std::chrono::milliseconds timeout = CGameCenterTestServer::DEFAULT_TIMEOUT)
    {
        return std::make_unique<CGameCenterTestServer>(std::move(vScript), IsTls() ? &ServerCertificate() : nullptr,
                                                       timeout);
    }

    CTempDir m_tempDir;

private:
    std::unique_ptr<CTestCertificateAuthority> m_pAuthority;
    std::optional<CTestServerCertificate> m_serverCertificate;
};

// A fixture for tests of a bare transport, recording its events.
class CTransportFixture : public CGameCenterFixture
{
protected:
    std::unique_ptr<GC2Client::Transport> MakeTransport()
    {
        return MakeTestTransport(GetParam(), ClientTls(), m_listener, m_log);
    }

    // Connects and starts reading, as the packet layer does on OnConnected.
    void Open(GC2Client::Transport& transport, const CGameCenterTestServer& server)
    {
        const int iConnectedBefore = m_listener.m_iConnected;
        transport.Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(Poll(transport, [&] { return m_listener.m_iConnected > iConnectedBefore; }));
        transport.BeginReading();
    }

    bool Poll(GC2Client::Transport& transport, const std::function<bool()>& done)
    {
        return PollUntil([&] { transport.Update(); }, done);
    }

    bool WaitForServerFrames(GC2Client::Transport& transport, const CGameCenterTestServer& server, std::size_t uiCount)
    {
        return Poll(transport, [&] { return server.ReceivedFrames().size() >= uiCount; });
    }

    CRecordingListener m_listener;
    CRecordingLog m_log;
};

inline std::string TransportName(const testing::TestParamInfo<int>& info)
{
    return info.param == GC2Client::TRANSPORT_TLS ? "Tls" : "Tcp";
}
} // namespace Test
