// Feeds arbitrary bytes to the framing layer as a peer would send them: a real
// loopback TCP connection, the byte stream cut at random points into separate
// writes, so that headers and bodies arrive split across reads.
//
// Input: the first 4 bytes seed the cut points, the rest is the stream. The
// frames delivered must be exactly those a plain reading of the stream gives,
// in order, up to the end of the stream or up to a refused length, after
// which the connection must be closed with one error.
#include "GC2Client/SizePrefixedProtocol.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// Updates until done() holds or a second passes.
template <class Done> bool UpdateUntil(GC2Client::Transport& transport, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        transport.Update();
    }
    return true;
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

    std::uint16_t uiPort = 0;
    const int iListener = Listener(uiPort);
    CSilentLog log;
    CRecorder recorder;
    GC2Client::SizePrefixedProtocol<GC2Client::TcpTransport> transport;
    transport.Start();
    transport.SetListener(&recorder);
    transport.SetLogSink(&log);
    transport.Connect("127.0.0.1", std::to_string(uiPort));

    pollfd pending{iListener, POLLIN, 0};
    if (!UpdateUntil(transport, [&] { return recorder.m_bConnected || recorder.m_bFailed; }) || recorder.m_bFailed ||
        poll(&pending, 1, 1000) != 1)
    {
        std::abort();
    }
    const int iPeer = accept(iListener, nullptr, nullptr);
    const int iNoDelay = 1;
    setsockopt(iPeer, IPPROTO_TCP, TCP_NODELAY, &iNoDelay, sizeof(iNoDelay));
    transport.BeginReading();

    // Each piece is its own write, read by the transport before the next one.
    std::size_t uiStart = 0;
    for (std::size_t uiCut : vCuts)
    {
        if (uiCut > uiStart)
        {
            send(iPeer, strStream.data() + uiStart, uiCut - uiStart, MSG_NOSIGNAL);
            uiStart = uiCut;
        }
        for (int i = 0; i < 3; ++i)
        {
            transport.Update();
        }
    }
    close(iPeer);
    // The end of the stream (or a refused length) closes the connection once.
    if (!UpdateUntil(transport, [&] { return !recorder.m_vErrors.empty(); }))
    {
        std::abort();
    }
    for (int i = 0; i < 3; ++i)
    {
        transport.Update();
    }

    const CExpected expected = ReadFrames(strStream);
    if (recorder.m_vFrames != expected.vFrames || recorder.m_vErrors.size() != 1 ||
        (recorder.m_vErrors[0].label == GC2Client::ERROR_LABEL_FRAME_TOO_LARGE) != expected.bRefused)
    {
        std::abort();
    }
    transport.Stop();
    return 0;
}
