// Throughput of game-center packets (envelope, zlib compression, framing, the
// polled TLS transport) over loopback, next to blocking raw TLS writes of the
// very same frame bytes on a second connection. The counter "overhead_ratio"
// is protocol time over raw time for the same bytes.
#include "GC2Client/Compression.h"
#include "GC2Client/ProtobufProtocol.h"

#include "Support/GameCenter/GameCenterTestServer.h"
#include "Support/GameCenter/TestCertificates.h"

#include "tests.pb.h"

#include <benchmark/benchmark.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr int BATCH = 256;
constexpr unsigned int COMPRESSION_THRESHOLD = 100;

// Certificates made once per run in a temporary folder.
struct CBenchCertificates
{
    CBenchCertificates()
        : folder(MakeFolder()), authority(folder, "BenchCA"), server(authority.Issue("localhost", {"DNS:localhost"}))
    {
    }
    ~CBenchCertificates()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::filesystem::path MakeFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "gc2bench-XXXXXX").string();
        if (!mkdtemp(strTemplate.data()))
        {
            throw std::runtime_error("cannot make a temporary folder");
        }
        return strTemplate;
    }

    std::filesystem::path folder;
    Test::CTestCertificateAuthority authority;
    Test::CTestServerCertificate server;
};

CBenchCertificates& Certificates()
{
    static CBenchCertificates s_certificates;
    return s_certificates;
}

Test::CTestServerStep SinkEveryFrame()
{
    return [](Test::CGameCenterTestConnection& connection)
    {
        while (!connection.IsStopping() && connection.DiscardFrame())
        {
        }
    };
}

// Text that compresses about as well as chat lines and hero records do.
::Echo MakeMessage(std::size_t uiSize)
{
    static const char* s_aWords[] = {"hero ", "treasure ", "wizard ", "chest ", "trap ", "42 ", "guild ", "mana "};
    std::string strText;
    unsigned int uiState = 12345;
    while (strText.size() < uiSize)
    {
        uiState = uiState * 1103515245u + 12345u;
        strText += s_aWords[(uiState >> 16) % 8];
        strText += static_cast<char>('a' + (uiState >> 8) % 26);
    }
    strText.resize(uiSize);
    ::Echo echo;
    echo.set_message(strText);
    return echo;
}

// The frame the protocol writes for the message (compressed above the threshold).
std::string FrameOf(const ::Echo& message, std::uint32_t uiToken)
{
    GC::Core::Packet packet;
    packet.set_token(uiToken);
    packet.set_type(message.GetDescriptor()->name());
    const std::string strPayload = message.SerializeAsString();
    std::string strCompressed;
    GC2Client::Compress(strPayload, strCompressed);
    packet.set_message(strCompressed);
    packet.set_sizebeforecompression(static_cast<std::uint32_t>(strPayload.size()));
    return Test::CGameCenterTestConnection::Frame(packet.SerializeAsString());
}

class CSilentLog final : public GC2Client::LogSink
{
public:
    void Write(const std::string&) override {}
};

class CBenchClient final : public GC2Client::ProtobufProtocol
{
public:
    void OnConnected() override
    {
        ProtobufProtocol::OnConnected();
        m_bConnected = true;
    }
    void OnConnectionError(const GC2Client::Error& error) override { m_strError = error.message; }
    void OnError(const GC2Client::Error& error) override { m_strError = error.message; }
    void OnRequestFailed(std::uint32_t, const std::string& strType) override { m_strError = strType + " not sent"; }
    void OnSent() override { ++m_uiSent; }

    bool m_bConnected = false;
    std::size_t m_uiSent = 0;
    std::string m_strError;
};

class CRawTlsClient
{
public:
    CRawTlsClient(const std::string& strPort)
        : m_context(boost::asio::ssl::context::tls_client), m_stream(m_io, m_context)
    {
        m_context.load_verify_file(Certificates().authority.CertFile().string());
        m_stream.set_verify_mode(boost::asio::ssl::verify_peer);
        m_stream.set_verify_callback(boost::asio::ssl::host_name_verification("localhost"));
        boost::asio::ip::tcp::resolver resolver(m_io);
        boost::asio::connect(m_stream.lowest_layer(), resolver.resolve("127.0.0.1", strPort));
        m_stream.handshake(boost::asio::ssl::stream_base::client);
    }

    void Write(const std::string& strBytes) { boost::asio::write(m_stream, boost::asio::buffer(strBytes)); }

private:
    boost::asio::io_context m_io;
    boost::asio::ssl::context m_context;
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket> m_stream;
};

void BM_FramedCompressedPacketsVsRawTls(benchmark::State& state)
{
    const ::Echo message = MakeMessage(static_cast<std::size_t>(state.range(0)));
    Test::CGameCenterTestServer protocolServer({SinkEveryFrame()}, &Certificates().server);
    Test::CGameCenterTestServer rawServer({SinkEveryFrame()}, &Certificates().server);

    CSilentLog silentLog;
    CBenchClient client;
    client.SetLogSink(&silentLog);
    client.Init(GC2Client::TRANSPORT_TLS, true, COMPRESSION_THRESHOLD,
                GC2Client::TlsSettings{Certificates().authority.CertFile().string(), "localhost"});
    client.Connect("127.0.0.1", protocolServer.Port());
    while (!client.m_bConnected && client.m_strError.empty())
    {
        client.Update();
    }
    if (!client.m_strError.empty())
    {
        state.SkipWithError(client.m_strError.c_str());
        return;
    }
    CRawTlsClient rawClient(rawServer.Port());

    std::vector<std::string> vFrames;
    for (int i = 0; i < BATCH; ++i)
    {
        vFrames.push_back(FrameOf(message, static_cast<std::uint32_t>(i)));
    }
    std::size_t uiFrameBytes = 0;
    for (const std::string& strFrame : vFrames)
    {
        uiFrameBytes += strFrame.size();
    }

    double dProtocolSeconds = 0.0;
    double dRawSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t uiTarget = client.m_uiSent + BATCH;
        for (int i = 0; i < BATCH; ++i)
        {
            client.Send(message);
        }
        while (client.m_uiSent < uiTarget && client.m_strError.empty())
        {
            client.Update();
        }
        const auto middle = std::chrono::steady_clock::now();
        for (const std::string& strFrame : vFrames)
        {
            rawClient.Write(strFrame);
        }
        const auto end = std::chrono::steady_clock::now();

        const double dProtocol = std::chrono::duration<double>(middle - start).count();
        dProtocolSeconds += dProtocol;
        dRawSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(dProtocol);
    }
    const double dBytes = static_cast<double>(uiFrameBytes) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * BATCH);
    state.counters["frame_bytes"] = static_cast<double>(vFrames.front().size());
    state.counters["protocol_MBps"] = dBytes / dProtocolSeconds / 1e6;
    state.counters["raw_tls_MBps"] = dBytes / dRawSeconds / 1e6;
    state.counters["overhead_ratio"] = dProtocolSeconds / dRawSeconds;
}
BENCHMARK(BM_FramedCompressedPacketsVsRawTls)
    ->Arg(512)
    ->Arg(4096)
    ->Arg(65536)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
