#pragma once

#include "GC2Client/ImmediateWriteSocket.h"
#include "GC2Client/Transport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace GC2Client
{
// What the TCP and the TLS transports share: the stream object of the current
// connection and the rule that ties each completion to the stream that
// started it.
//
// Every connection gets a fresh stream. A completion of an operation started
// on a stream that has since been closed or replaced (by Close or by a new
// Connect) is swallowed: our own close never shows up as a second "connection
// lost", and a stale completion never touches the state of a newer
// connection. Each pending operation keeps its stream alive until it
// completes, so no completion runs against a destroyed stream.
template <class TStream> class StreamTransport : public Transport
{
public:
    StreamTransport() : m_deferredWrite(GetIoService()), m_connectTimer(GetIoService()) {}

    ~StreamTransport() override
    {
        DropStream();
        // Let the aborted operations of retired streams finish (silently) while
        // the I/O service and this object still exist.
        GetIoService().restart();
        GetIoService().poll();
    }

protected:
    using Stream = TStream;

    // A stream exists: connecting, handshaking or open.
    bool HasSocket() const { return m_pStream != nullptr; }
    // Connected (and, over TLS, authenticated): frames may be written and read.
    bool IsOpen() const { return m_pStream != nullptr && m_bOpen; }

    void AsyncReadExactly(boost::asio::mutable_buffer buffer, IoHandler handler)
    {
        boost::asio::async_read(*m_pStream, buffer, Guard(std::move(handler)));
    }

    void AsyncWriteAll(boost::asio::const_buffer buffer, IoHandler handler)
    {
        boost::asio::async_write(*m_pStream, buffer, Guard(std::move(handler)));
    }

    // Runs the write completion the stream's lowest layer held back, if any
    // (see ImmediateWriteSocket): part of each poll.
    void RunDeferredWrite() { m_deferredWrite.Run(); }

    // Where a stream built on ImmediateWriteSocket holds its write completion.
    DeferredWrite& GetDeferredWrite() { return m_deferredWrite; }

    // Closes and forgets the current stream, ignoring errors.
    void DropStream()
    {
        ++m_uiStreamGeneration;
        m_bOpen = false;
        m_connectTimer.cancel();
        m_deferredWrite.Drop();
        if (m_pStream)
        {
            boost::system::error_code ignored;
            m_pStream->lowest_layer().close(ignored);
            m_pStream.reset();
        }
    }

    void SetStream(std::shared_ptr<Stream> pStream) { m_pStream = std::move(pStream); }
    Stream& GetStream() { return *m_pStream; }
    void SetOpen()
    {
        m_bOpen = true;
        m_connectTimer.cancel();
    }

    // Starts the clock of the current stream's attempt: unless the stream is
    // open within the connect time-out, fnFail gets the one failure of the
    // attempt (and is to drop the stream).
    void StartConnectTimer(std::function<void(Error)> fnFail)
    {
        const std::chrono::milliseconds timeout = GetConnectTimeout();
        m_connectTimer.expires_after(timeout);
        m_connectTimer.async_wait(Guard(
            [this, timeout, fnFail = std::move(fnFail)](const boost::system::error_code& errorCode)
            {
                if (!errorCode && !m_bOpen)
                {
                    fnFail(Error{0, 0, ERROR_LABEL_CONNECTION_TIMED_OUT,
                                 "no connection within " + std::to_string(timeout.count()) + " ms"});
                }
            }));
    }

    // Synchronous name resolution; only the first endpoint is used. Throws on failure.
    boost::asio::ip::tcp::endpoint ResolveFirst(const std::string& strHost, const std::string& strPort)
    {
        boost::asio::ip::tcp::resolver resolver(GetIoService());
        const auto results = resolver.resolve(strHost, strPort);
        if (results.empty())
        {
            throw boost::system::system_error(boost::asio::error::host_not_found);
        }
        return results.begin()->endpoint();
    }

    // Wraps a completion handler of the current stream (see above).
    template <class Handler> auto Guard(Handler handler)
    {
        return [this, pStream = m_pStream, uiGeneration = m_uiStreamGeneration,
                handler = std::move(handler)](auto&&... args) mutable
        {
            if (uiGeneration == m_uiStreamGeneration)
            {
                handler(std::forward<decltype(args)>(args)...);
            }
        };
    }

private:
    DeferredWrite m_deferredWrite;
    boost::asio::steady_timer m_connectTimer;
    std::shared_ptr<Stream> m_pStream;
    unsigned m_uiStreamGeneration = 0;
    bool m_bOpen = false;
};
} // namespace GC2Client
