// Cost of game-center packets, as separate figures: the framing and TLS cost
// (envelope, framing, the polled TLS transport over loopback, next to blocking
// raw TLS writes of the very same frame bytes on a second connection), the
// compression cost alone (realistic protobuf payloads and random bytes), and
// both together. The raw side writes the frames gathered as the client
// gathers them, and one frame per write apart.
#include "GC2Client/Compression.h"
#include "GC2Client/ProtobufProtocol.h"
#include "GC2Client/Transport.h"

#include "Support/GameCenter/GameCenterTestServer.h"
#include "Support/GameCenter/TestCertificates.h"

#include "AccountManagementDialect.pb.h"
#include "tests.pb.h"

#include <benchmark/benchmark.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <google/protobuf/io/coded_stream.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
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

// A realistic compressible payload: a page of user search results, as the
// server answers a search (ids, names, statuses, guilds, heroes).
std::string SearchResultsPayload(std::size_t uiSize)
{
    static const char* s_aStatus[] = {"online", "in game", "away", "offline"};
    static const char* s_aGuild[] = {"Iron Wolves", "Dragon Keepers", "Night Owls", ""};
    static const char* s_aSyllable[] = {"dra", "kor", "vel", "mi", "sha", "tor", "lyn", "bre"};
    Thalk::GC::AccountManagement::ResponseSearchUsers response;
    response.set_totalresults(1000);
    response.set_returnedoffset(0);
    unsigned int uiState = 12345;
    const auto next = [&uiState]
    {
        uiState = uiState * 1103515245u + 12345u;
        return uiState >> 16;
    };
    while (response.ByteSizeLong() < uiSize)
    {
        auto* pUser = response.add_lstusers();
        pUser->set_id(100000 + next() % 50000);
        std::string strName;
        for (int i = 0; i < 3; ++i)
        {
            strName += s_aSyllable[next() % 8];
        }
        pUser->set_name(strName + std::to_string(next() % 100));
        pUser->set_status(s_aStatus[next() % 4]);
        if (const char* szGuild = s_aGuild[next() % 4]; *szGuild)
        {
            pUser->set_guildname(szGuild);
        }
        pUser->set_heroclass(static_cast<Thalk::GC::Hero::HeroClass>(next() % 4));
        pUser->set_heroname("Sir " + strName);
        pUser->set_idhero(next() % 9000);
    }
    std::string strPayload = response.SerializeAsString();
    strPayload.resize(uiSize);
    return strPayload;
}

std::string RandomPayload(std::size_t uiSize)
{
    std::string strPayload(uiSize, '\0');
    std::uint64_t uiState = 0x9E3779B97F4A7C15ull;
    for (char& c : strPayload)
    {
        uiState ^= uiState << 13;
        uiState ^= uiState >> 7;
        uiState ^= uiState << 17;
        c = static_cast<char>(uiState >> 32);
    }
    return strPayload;
}

enum EPayloadKind : int
{
    PAYLOAD_SEARCH_RESULTS = 0,
    PAYLOAD_RANDOM = 1,
};

std::string Payload(int iKind, std::size_t uiSize)
{
    return iKind == PAYLOAD_RANDOM ? RandomPayload(uiSize) : SearchResultsPayload(uiSize);
}

// A message whose serialized size is exactly uiSize (at least 3), carrying
// the given bytes: tag, length varint, bytes.
::Echo MessageOfSize(int iKind, std::size_t uiSize)
{
    std::size_t uiText = uiSize - 2;
    while (uiText > 0 &&
           1 + google::protobuf::io::CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(uiText)) + uiText >
               uiSize)
    {
        --uiText;
    }
    ::Echo echo;
    echo.set_message(Payload(iKind, uiText));
    return echo;
}

// The frame the protocol writes for the message.
std::string FrameOf(const ::Echo& message, std::uint32_t uiToken, bool bCompressed)
{
    GC::Core::Packet packet;
    packet.set_token(uiToken);
    packet.set_type(message.GetDescriptor()->name());
    const std::string strPayload = message.SerializeAsString();
    if (bCompressed)
    {
        std::string strCompressed;
        GC2Client::Compress(strPayload, strCompressed);
        packet.set_message(strCompressed);
        packet.set_sizebeforecompression(static_cast<std::uint32_t>(strPayload.size()));
    }
    else
    {
        packet.set_message(strPayload);
    }
    return Test::CGameCenterTestConnection::Frame(packet.SerializeAsString());
}

// The frames gathered as the client gathers its queue: in order, each write
// up to MAX_WRITE_BYTES unless its first frame alone is larger.
std::vector<std::string> GatherFrames(const std::vector<std::string>& vFrames)
{
    std::vector<std::string> vWrites;
    for (const std::string& strFrame : vFrames)
    {
        if (vWrites.empty() || vWrites.back().size() + strFrame.size() > GC2Client::MAX_WRITE_BYTES)
            vWrites.emplace_back();
        vWrites.back() += strFrame;
    }
    return vWrites;
}

// The processor time of the calling thread so far: what it ran, without the
// time the system gave to other threads (the servers', other programs').
double ThreadCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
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

// Connects the client over TLS and waits for the handshake; false (the
// benchmark skipped) when that fails.
bool ConnectClient(benchmark::State& state, CBenchClient& client, const Test::CGameCenterTestServer& server,
                   bool bCompress)
{
    static CSilentLog s_silentLog;
    client.SetLogSink(&s_silentLog);
    client.Init(GC2Client::TRANSPORT_TLS, bCompress, COMPRESSION_THRESHOLD,
                GC2Client::TlsSettings{Certificates().authority.CertFile().string(), "localhost"});
    client.Connect("127.0.0.1", server.Port());
    while (!client.m_bConnected && client.m_strError.empty())
    {
        client.Update();
    }
    if (!client.m_strError.empty())
    {
        state.SkipWithError(client.m_strError.c_str());
        return false;
    }
    return true;
}

// Sends BATCH messages through the protocol (envelope, compression above the
// threshold when on, framing, polled TLS, the queue gathered into writes of up
// to MAX_WRITE_BYTES) and writes the very same frame bytes with blocking raw
// TLS writes on a second connection, gathered alike; once that is timed, as
// many times one frame per write. Counters: protocol and raw throughput, and
// raw gathered time over protocol time ("throughput_vs_raw_tls", 1.0 means as
// fast as raw TLS); the same of the thread's processor time
// ("cpu_vs_raw_tls"), which leaves out the time the system gave to other
// threads meanwhile (on a busy machine the wall times mostly tell that); the
// raw writes of one frame each apart ("raw_tls_frame_writes_MBps").
void RunAgainstRawTls(benchmark::State& state, const ::Echo& message, bool bCompress)
{
    // Without a script the servers only drain what arrives, in large reads, so
    // that neither side is slowed down by the server.
    Test::CGameCenterTestServer protocolServer({}, &Certificates().server);
    Test::CGameCenterTestServer rawServer({}, &Certificates().server);

    CBenchClient client;
    if (!ConnectClient(state, client, protocolServer, bCompress))
    {
        return;
    }
    CRawTlsClient rawClient(rawServer.Port());

    const bool bCompressed = bCompress && message.ByteSizeLong() > COMPRESSION_THRESHOLD;
    std::vector<std::string> vFrames;
    std::size_t uiFrameBytes = 0;
    for (int i = 0; i < BATCH; ++i)
    {
        vFrames.push_back(FrameOf(message, static_cast<std::uint32_t>(i), bCompressed));
        uiFrameBytes += vFrames.back().size();
    }
    const std::vector<std::string> vWrites = GatherFrames(vFrames);

    double dProtocolSeconds = 0.0;
    double dRawSeconds = 0.0;
    double dProtocolCpuSeconds = 0.0;
    double dRawCpuSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const double dStartCpu = ThreadCpuSeconds();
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
        const double dMiddleCpu = ThreadCpuSeconds();
        for (const std::string& strWrite : vWrites)
        {
            rawClient.Write(strWrite);
        }
        const auto end = std::chrono::steady_clock::now();
        dProtocolCpuSeconds += dMiddleCpu - dStartCpu;
        dRawCpuSeconds += ThreadCpuSeconds() - dMiddleCpu;

        const double dProtocol = std::chrono::duration<double>(middle - start).count();
        dProtocolSeconds += dProtocol;
        dRawSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(dProtocol);
    }
    if (!client.m_strError.empty())
    {
        state.SkipWithError(client.m_strError.c_str());
        return;
    }
    // Apart, after the two compared: timed between them, just before the
    // protocol's turn, these small records slowed the protocol by about 4% at
    // 4 KiB and left the raw gathered writes as they were.
    const auto framesStart = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i)
    {
        for (const std::string& strFrame : vFrames)
        {
            rawClient.Write(strFrame);
        }
    }
    const double dRawFrameSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - framesStart).count();
    const double dBytes = static_cast<double>(uiFrameBytes) * static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * BATCH);
    state.counters["frame_bytes"] = static_cast<double>(vFrames.front().size());
    state.counters["raw_writes"] = static_cast<double>(vWrites.size());
    state.counters["protocol_MBps"] = dBytes / dProtocolSeconds / 1e6;
    state.counters["raw_tls_MBps"] = dBytes / dRawSeconds / 1e6;
    state.counters["raw_tls_frame_writes_MBps"] = dBytes / dRawFrameSeconds / 1e6;
    state.counters["throughput_vs_raw_tls"] = dRawSeconds / dProtocolSeconds;
    state.counters["cpu_vs_raw_tls"] = dRawCpuSeconds / dProtocolCpuSeconds;
}

// Framing, envelope and the polled TLS transport alone: payloads the game
// sends uncompressed (at or under its threshold of 100 bytes), then larger
// ones with compression switched off.
void BM_FramingVsRawTls(benchmark::State& state)
{
    const auto uiSize = static_cast<std::size_t>(state.range(0));
    RunAgainstRawTls(state, MessageOfSize(PAYLOAD_SEARCH_RESULTS, uiSize), uiSize <= COMPRESSION_THRESHOLD);
}
BENCHMARK(BM_FramingVsRawTls)
    ->Arg(16)
    ->Arg(64)
    ->Arg(100)
    ->Arg(512)
    ->Arg(4096)
    ->Arg(65536)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The fixed cost of one Update on an open, idle connection (one poll of the
// I/O service, which asks the system for events each time). An Update writes
// the queued frames together (up to MAX_WRITE_BYTES), so this cost is shared
// by every small frame of a backlog.
void BM_IdleUpdate(benchmark::State& state)
{
    Test::CGameCenterTestServer server({}, &Certificates().server);
    CBenchClient client;
    if (!ConnectClient(state, client, server, true))
    {
        return;
    }
    for (auto _ : state)
    {
        client.Update();
    }
}
BENCHMARK(BM_IdleUpdate)->Unit(benchmark::kMicrosecond);

// The cost of compressing one payload on the game thread, apart from any
// network: the protocol's reused fast deflate state, next to a fresh
// compress() at zlib's default level. Arguments: payload kind (0 search
// results, 1 random bytes), size, and 1 for the fresh default-level call.
void BM_Compression(benchmark::State& state)
{
    const std::string strPayload = Payload(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const bool bFreshDefault = state.range(2) != 0;
    GC2Client::Deflater deflater;
    std::string strCompressed;
    for (auto _ : state)
    {
        strCompressed.clear();
        if (bFreshDefault)
        {
            uLongf uiLength = compressBound(static_cast<uLong>(strPayload.size()));
            strCompressed.resize(uiLength);
            compress(reinterpret_cast<Bytef*>(strCompressed.data()), &uiLength,
                     reinterpret_cast<const Bytef*>(strPayload.data()), static_cast<uLong>(strPayload.size()));
            strCompressed.resize(uiLength);
        }
        else
        {
            deflater.Compress(strPayload, strCompressed);
        }
        benchmark::DoNotOptimize(strCompressed.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(strPayload.size()));
    state.counters["compressed_ratio"] =
        static_cast<double>(strCompressed.size()) / static_cast<double>(strPayload.size());
}
BENCHMARK(BM_Compression)
    ->ArgsProduct({{PAYLOAD_SEARCH_RESULTS, PAYLOAD_RANDOM}, {512, 4096, 65536}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Everything together, as the game sends large answers: compressed frames
// over TLS, next to raw TLS writes of the same (compressed) bytes.
void BM_CompressedPacketsVsRawTls(benchmark::State& state)
{
    RunAgainstRawTls(state, MessageOfSize(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1))),
                     true);
}
BENCHMARK(BM_CompressedPacketsVsRawTls)
    ->ArgsProduct({{PAYLOAD_SEARCH_RESULTS, PAYLOAD_RANDOM}, {512, 4096, 65536}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
