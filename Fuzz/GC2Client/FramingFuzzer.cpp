// Feeds arbitrary bytes to the framing layer as a peer would send them: a real
// loopback TCP connection, the byte stream cut at random points into separate
// writes, so that headers and bodies arrive split across reads.
//
// Input: the first 4 bytes seed the cut points, the rest is the stream. The
// frames delivered must be exactly those a plain reading of the stream gives,
// in order, up to the end of the stream or up to a refused length, after
// which the connection must be closed with one error.
//
// Nothing waits on a clock, so a loaded machine cannot fail an input: each
// write waits until the client's system has received its bytes (as the
// client's socket reports), after which the transport must take them within
// a number of Updates that only depends on the frames they hold
// (MAX_FRAMES_PER_UPDATE per Update). A run that hangs is libFuzzer's
// -timeout to report.
#include "GC2Client/SizePrefixedProtocol.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
class CSilentLog final : public GC2Client::LogSink
{
public:
    void Write(const std::string&) override {}
};

class CRecorder final : public GC2Client::TransportListener
{
public:
    void OnConnected() override { m_bConnected = true; }
    void OnConnectionError(const GC2Client::Error&) override { m_bFailed = true; }
    void OnSent() override {}
    void OnReceive(const std::string& strPayload) override { m_vFrames.push_back(strPayload); }
    void OnError(const GC2Client::Error& error) override { m_vErrors.push_back(error); }
    void OnSendFailed(const std::string&) override {}

    bool m_bConnected = false;
    bool m_bFailed = false;
    std::vector<std::string> m_vFrames;
    std::vector<GC2Client::Error> m_vErrors;
};

// What the stream holds, read the simple way. bRefused: it ends with a length
// above the limit (the rest is never read).
struct CExpected
{
    std::vector<std::string> vFrames;
    bool bRefused = false;
    // Headers read, empty frames and a refused one included.
    std::size_t uiHeaders = 0;
};

CExpected ReadFrames(const std::string& strStream)
{
    CExpected expected;
    std::size_t uiAt = 0;
    while (strStream.size() - uiAt >= 4)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(strStream.data() + uiAt);
        const std::uint32_t uiLength =
            (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        ++expected.uiHeaders;
        if (uiLength > GC2Client::MAX_FRAME_LENGTH)
        {
            expected.bRefused = true;
            break;
        }
        if (strStream.size() - uiAt - 4 < uiLength)
        {
            break;
        }
        if (uiLength > 0)
        {
            expected.vFrames.push_back(strStream.substr(uiAt + 4, uiLength));
        }
        uiAt += 4 + uiLength;
    }
    return expected;
}

int Listener(std::uint16_t& uiPort)
{
    static int s_iListener = -1;
    static std::uint16_t s_uiPort = 0;
    if (s_iListener < 0)
    {
        s_iListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t uiSize = sizeof(address);
        if (bind(s_iListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(s_iListener, 4) != 0 ||
            getsockname(s_iListener, reinterpret_cast<sockaddr*>(&address), &uiSize) != 0)
        {
            std::abort();
        }
        s_uiPort = ntohs(address.sin_port);
    }
    uiPort = s_uiPort;
    return s_iListener;
}

// Updates until done() holds, at most the given number of times.
template <class Done> bool UpdateUntil(GC2Client::Transport& transport, std::size_t uiUpdates, Done done)
{
    for (; !done(); --uiUpdates)
    {
        if (uiUpdates == 0)
        {
            return false;
        }
        transport.Update();
    }
    return true;
}

// The transport's own socket, found by its ends: the peer's the other way round.
int FindSocketFacing(int iPeer)
{
    sockaddr_in peerLocal{};
    sockaddr_in peerRemote{};
    socklen_t uiSize = sizeof(peerLocal);
    if (getsockname(iPeer, reinterpret_cast<sockaddr*>(&peerLocal), &uiSize) != 0 ||
        getpeername(iPeer, reinterpret_cast<sockaddr*>(&peerRemote), &(uiSize = sizeof(peerRemote))) != 0)
    {
        return -1;
    }
    for (int iSocket = 0; iSocket < 1024; ++iSocket)
    {
        sockaddr_in local{};
        sockaddr_in remote{};
        if (iSocket != iPeer &&
            getsockname(iSocket, reinterpret_cast<sockaddr*>(&local), &(uiSize = sizeof(local))) == 0 &&
            getpeername(iSocket, reinterpret_cast<sockaddr*>(&remote), &(uiSize = sizeof(remote))) == 0 &&
            local.sin_family == AF_INET && local.sin_port == peerRemote.sin_port &&
            remote.sin_port == peerLocal.sin_port && local.sin_addr.s_addr == peerRemote.sin_addr.s_addr)
        {
            return iSocket;
        }
    }
    return -1;
}

// Linux's tcp_info as far as the count of bytes received (<linux/tcp.h>,
// which clashes with <netinet/tcp.h>, has it; the C library's stops earlier).
struct CTcpInfo
{
    tcp_info base;
    std::uint64_t uiPacingRate;
    std::uint64_t uiMaxPacingRate;
    std::uint64_t uiBytesAcked;
    std::uint64_t uiBytesReceived;
};
static_assert(sizeof(tcp_info) == 104, "the fields after the C library's tcp_info start at byte 104");

// Waits until the client's system has received that many bytes in order (and,
// with bEnd, the end of the stream), or the client's side is closing. What it
// received is ready for the client's next poll by then: the system signals
// readiness before it answers the query (both under the socket's lock).
void WaitUntilReceived(int iClient, std::uint64_t uiBytes, bool bEnd)
{
    for (;;)
    {
        CTcpInfo info{};
        socklen_t uiSize = sizeof(info);
        if (getsockopt(iClient, IPPROTO_TCP, TCP_INFO, &info, &uiSize) != 0 || uiSize < sizeof(info))
        {
            std::abort();
        }
        const bool bOpen = info.base.tcpi_state == TCP_ESTABLISHED;
        if ((info.uiBytesReceived >= uiBytes && (!bEnd || !bOpen)) || (!bOpen && !bEnd))
        {
            return;
        }
        sched_yield();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    if (uiSize < 4)
    {
        return 0;
    }
    std::minstd_rand random((std::uint32_t(pData[0]) << 24) | (std::uint32_t(pData[1]) << 16) |
                            (std::uint32_t(pData[2]) << 8) | pData[3]);
    const std::string strStream(reinterpret_cast<const char*>(pData + 4), uiSize - 4);
    std::vector<std::size_t> vCuts;
    for (std::size_t i = random() % 9; i > 0 && !strStream.empty(); --i)
    {
        vCuts.push_back(random() % strStream.size());
    }
    std::sort(vCuts.begin(), vCuts.end());
    vCuts.push_back(strStream.size());

    const CExpected expected = ReadFrames(strStream);
    // Enough for the transport to take every frame the stream holds, once its
    // bytes have arrived: one Update per bound of frames, and a few to spare.
    const std::size_t uiUpdates = expected.uiHeaders / GC2Client::MAX_FRAMES_PER_UPDATE + 4;

    std::uint16_t uiPort = 0;
    const int iListener = Listener(uiPort);
    CSilentLog log;
    CRecorder recorder;
    GC2Client::SizePrefixedProtocol<GC2Client::TcpTransport> transport;
    transport.Start();
    transport.SetListener(&recorder);
    transport.SetLogSink(&log);
    transport.Connect("127.0.0.1", std::to_string(uiPort));

    // Once the server's side is accepted, the client's side is connected.
    const int iPeer = accept(iListener, nullptr, nullptr);
    if (iPeer < 0 || !UpdateUntil(transport, 4, [&] { return recorder.m_bConnected || recorder.m_bFailed; }) ||
        recorder.m_bFailed)
    {
        std::abort();
    }
    const int iNoDelay = 1;
    setsockopt(iPeer, IPPROTO_TCP, TCP_NODELAY, &iNoDelay, sizeof(iNoDelay));
    const int iClient = FindSocketFacing(iPeer);
    if (iClient < 0)
    {
        std::abort();
    }
    transport.BeginReading();

    // Each piece is its own write, read by the transport before the next
    // one; after a refused length the client is gone and nothing more is sent.
    std::size_t uiStart = 0;
    for (std::size_t uiCut : vCuts)
    {
        if (uiCut > uiStart && recorder.m_vErrors.empty())
        {
            send(iPeer, strStream.data() + uiStart, uiCut - uiStart, MSG_NOSIGNAL);
            WaitUntilReceived(iClient, uiCut, false);
            uiStart = uiCut;
        }
        for (std::size_t i = 0; i < uiUpdates; ++i)
        {
            transport.Update();
        }
    }
    shutdown(iPeer, SHUT_WR);
    if (recorder.m_vErrors.empty())
    {
        WaitUntilReceived(iClient, strStream.size(), true);
    }
    // The end of the stream (or a refused length) closes the connection once.
    if (!UpdateUntil(transport, uiUpdates, [&] { return !recorder.m_vErrors.empty(); }))
    {
        std::abort();
    }
    for (int i = 0; i < 3; ++i)
    {
        transport.Update();
    }
    close(iPeer);

    if (recorder.m_vFrames != expected.vFrames || recorder.m_vErrors.size() != 1 ||
        (recorder.m_vErrors[0].label == GC2Client::ERROR_LABEL_FRAME_TOO_LARGE) != expected.bRefused)
    {
        std::abort();
    }
    transport.Stop();
    return 0;
}
