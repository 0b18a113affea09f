#pragma once

#include "Support/GameCenter/TestCertificates.h"

#include "packet.pb.h"

#include <google/protobuf/message.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Test
{
// The server's side of one accepted connection, handed to each script step.
// Reads and writes wait for the client at most the server's time-out;
// destroying the server wakes them all, so a script never outlives its test.
// What goes wrong (a time-out, bad data from the client) is reported in the
// server's Errors() and the script goes on. A read that times out before its
// first byte leaves the connection usable; one cut inside a frame closes it.
class CGameCenterTestConnection
{
public:
    virtual ~CGameCenterTestConnection() = default;

    // Reads one frame and parses it as a packet (inflating a compressed payload
    // into `message`, without `sizebeforecompression`). False on a closed
    // connection, a time-out or bad data.
    virtual bool ReadPacket(GC::Core::Packet& packet) = 0;
    // Reads one frame's payload; false when the connection ends first or on a time-out.
    virtual bool ReadFrame(std::string& strPayload) = 0;
    // Reads one frame without recording it (for long runs); false as ReadFrame.
    virtual bool DiscardFrame() = 0;
    // Writes the bytes in one write; false when the connection ends first or on a time-out.
    virtual bool WriteRaw(const std::string& strBytes) = 0;
    // May be called from any thread (another connection's, to reach this
    // client): the bytes go out whole and in order on this connection's own
    // thread, while it waits for its client or before its next read.
    virtual void Post(std::string strBytes) = 0;
    // Closes the connection abruptly (no TLS close notification).
    virtual void Close() = 0;

    // The last packet ReadPacket gave.
    virtual const GC::Core::Packet& LastPacket() const = 0;
    // 0 for the first accepted connection, then 1, ...
    virtual int Index() const = 0;
    // The server is being destroyed: steps should return.
    virtual bool IsStopping() const = 0;

    bool WriteFrame(const std::string& strPayload) { return WriteRaw(Frame(strPayload)); }

    // Framing and envelope written independently of the client's code.
    static std::string Frame(const std::string& strPayload);
    static std::string PacketBytes(const google::protobuf::Message& message, std::uint32_t uiToken,
                                   bool bCompress = false);
    static std::string Deflate(const std::string& strBytes);
};

using CTestServerStep = std::function<void(CGameCenterTestConnection&)>;

// Steps that scripts are made of.
namespace GameCenterScript
{
// Reads one request packet (it becomes LastPacket).
CTestServerStep ReadRequest();
// Reads frames (recorded as ReceivedFrames) until the count is reached or the connection ends.
CTestServerStep ReadFrames(int iCount);
// Answers the last request under its token.
CTestServerStep AnswerLast(const google::protobuf::Message& reply, bool bCompress = false);
// Sends a message nobody asked for (token 0).
CTestServerStep Push(const google::protobuf::Message& notification, bool bCompress = false);
// Writes the bytes in one write (two frames together, a crafted header, ...).
CTestServerStep SendRaw(std::string strBytes);
// Writes the bytes in pieces cut at the given offsets, pausing between them.
CTestServerStep SendSplit(std::string strBytes, std::vector<std::size_t> vCuts,
                          std::chrono::milliseconds pause = std::chrono::milliseconds(20));
CTestServerStep CloseConnection();
CTestServerStep Silence(std::chrono::milliseconds duration);
} // namespace GameCenterScript

// A game-center server on 127.0.0.1 (on the port given, else one chosen by the
// system) that runs the same script on every connection it accepts, one
// connection at a time, on a thread of its own. With a certificate it speaks TLS, else plain TCP. After
// the script the connection stays open (reading and discarding) until the
// client closes it or the server goes.
class CGameCenterTestServer
{
public:
    // How long one read, write or handshake waits for the client.
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{10000};

    explicit CGameCenterTestServer(std::vector<CTestServerStep> vScript,
                                   const CTestServerCertificate* pCertificate = nullptr,
                                   std::chrono::milliseconds timeout = DEFAULT_TIMEOUT, std::uint16_t uiPort = 0);
    ~CGameCenterTestServer();
    CGameCenterTestServer(const CGameCenterTestServer&) = delete;
    CGameCenterTestServer& operator=(const CGameCenterTestServer&) = delete;

    std::string Port() const { return std::to_string(m_uiPort); }
    // Packets received by ReadPacket/ReadRequest on every connection, in order.
    std::vector<GC::Core::Packet> ReceivedPackets() const;
    // Payloads of every frame read on every connection, in order.
    std::vector<std::string> ReceivedFrames() const;
    int AcceptedConnections() const { return m_iAccepted; }
    // From now on every accepted connection runs the script on a thread of
    // its own, while the others go on (several players logged in at once).
    void ServeConnectionsAtOnce() { m_bAtOnce = true; }
    // Why the last TLS handshake failed on the server's side; empty if none did.
    std::string HandshakeError() const;
    // Everything that went wrong on the server's side, in order: time-outs,
    // frames or payloads the client got wrong, steps that threw.
    std::vector<std::string> Errors() const;

private:
    class CConnection;
    void Run();
    void Serve(int iIndex);
    struct CAcceptedSocket;
    void ServeAccepted(CAcceptedSocket& accepted, int iIndex);
    void RecordPacket(const GC::Core::Packet& packet);
    void RecordFrame(const std::string& strPayload);
    void RecordHandshakeError(const std::string& strError);
    void RecordError(const std::string& strError);
    void SetActiveDescriptor(int iDescriptor, bool bActive);

    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
    std::vector<CTestServerStep> m_vScript;
    std::chrono::milliseconds m_timeout;
    std::uint16_t m_uiPort = 0;
    std::atomic<bool> m_bStopping{false};
    std::atomic<int> m_iAccepted{0};
    mutable std::mutex m_mutex;
    std::vector<GC::Core::Packet> m_vReceived;
    std::vector<std::string> m_vFrames;
    std::string m_strHandshakeError;
    std::vector<std::string> m_vErrors;
    std::set<int> m_setActiveDescriptors;
    std::atomic<bool> m_bAtOnce{false};
    std::thread m_thread;
    std::vector<std::thread> m_vConnectionThreads;
};
} // namespace Test
