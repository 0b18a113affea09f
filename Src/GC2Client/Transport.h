#pragma once

#include "GC2Client/Error.h"
#include "GC2Client/LogSink.h"
#include "GC2Client/TransportListener.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace GC2Client
{
// Largest frame payload accepted from the peer. A larger announced length is
// refused before anything is allocated for it, and the connection is closed.
inline constexpr std::uint32_t MAX_FRAME_LENGTH = 16u * 1024u * 1024u;

// Queued frames gathered into one write at most (a larger frame goes alone):
// a backlog leaves in a few updates without holding up the game thread.
inline constexpr std::size_t MAX_WRITE_BYTES = 64u * 1024u;

// The capacity the frame buffers keep between frames: the buffer of a larger
// frame, read or written, is released once that frame is through, so an idle
// connection holds no megabytes.
inline constexpr std::size_t MAX_KEPT_BUFFER_BYTES = MAX_WRITE_BYTES;

// The write blocks a burst of frames leaves are kept for the frames that
// follow, so that each burst does not take its memory from the system again;
// once this many Updates in a row found nothing to write, one is kept.
inline constexpr unsigned IDLE_UPDATES_BEFORE_RELEASE = 64;

// The largest write block kept for the frames that follow while the
// connection is busy: one that held a frame a little past MAX_WRITE_BYTES
// alone serves the next such frame. An idle or closed connection keeps no
// block past MAX_KEPT_BUFFER_BYTES.
inline constexpr std::size_t MAX_BUSY_BLOCK_BYTES = 2 * MAX_WRITE_BYTES;

// Frames read per Update at most (empty ones included); the rest wait in the
// socket for the next Update, so a peer streaming frames cannot stretch one
// Update without end. Enough that a flood of 10,000 small frames a second
// drains at the game's step rate: an answer waits behind a flood only as
// long as the flood lasts.
inline constexpr unsigned MAX_FRAMES_PER_UPDATE = 512;

// How long a connection attempt may take, TCP connect and TLS handshake
// together, unless the transport is told otherwise: past it the attempt fails.
inline constexpr std::chrono::milliseconds DEFAULT_CONNECT_TIMEOUT{10000};

// Completion of one asynchronous read or write.
using IoHandler = std::function<void(const boost::system::error_code&, std::size_t)>;

// One connection to the game center, driven by polling: the transport owns no
// thread, and every completion runs inside Update on the caller's thread.
class Transport
{
public:
    Transport();
    virtual ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    virtual bool Start();
    // Detaches the listener.
    virtual bool Stop();
    virtual void BeginReading() = 0;
    // Queues a copy of the payload; it is framed and written by a later Update
    // if the connection is open by then and stays open until it is written.
    void Send(std::string_view strPayload);
    // Queues a payload of uiSize bytes as Send does, for the caller to write
    // at once where the result points (until the transport is used again): it
    // is framed in place, with no copy of its own. The caller writes every one
    // of the bytes: they are not cleared beforehand.
    virtual std::uint8_t* QueuePayload(std::size_t uiSize) = 0;
    virtual void Connect(const std::string& strHost, const std::string& strPort) = 0;
    virtual void Close() = 0;
    virtual void Update() = 0;
    virtual void StartReading() = 0;
    virtual void StopReading() = 0;
    // The bytes the connection's frame buffers hold reserved now.
    virtual std::size_t GetBufferCapacity() const = 0;

    void SetListener(TransportListener* pListener) { m_pListener = pListener; }
    // Applies from the next Connect on.
    void SetConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    std::chrono::milliseconds GetConnectTimeout() const { return m_connectTimeout; }
    // The sink must outlive the transport; null restores the standard output.
    void SetLogSink(LogSink* pLogSink) { m_pLogSink = pLogSink ? pLogSink : &GetStdOutLogSink(); }

protected:
    boost::asio::io_context& GetIoService() { return *m_pIoService; }
    LogSink& GetLog() { return *m_pLogSink; }

    // Events go to the listener only when one is set.
    void RaiseConnected();
    void RaiseConnectionError(const Error& error);
    void RaiseSent();
    void RaiseReceive(const std::string& strPayload);
    void RaiseError(const Error& error);
    void RaiseSendFailed(const std::string& strPayload);

private:
    std::unique_ptr<boost::asio::io_context> m_pIoService;
    TransportListener* m_pListener = nullptr;
    LogSink* m_pLogSink = &GetStdOutLogSink();
    std::chrono::milliseconds m_connectTimeout = DEFAULT_CONNECT_TIMEOUT;
};
} // namespace GC2Client
