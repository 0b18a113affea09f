#pragma once

#include "Sdk/Common/Assert.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstddef>
#include <functional>
#include <utility>

namespace GC2Client
{
// The one write completion a stream holds back until its owner's next poll
// (see ImmediateWriteSocket). Only one write is outstanding on a stream.
class DeferredWrite
{
public:
    explicit DeferredWrite(boost::asio::io_context& ioService) : m_ioService(ioService) {}
    DeferredWrite(const DeferredWrite&) = delete;
    DeferredWrite& operator=(const DeferredWrite&) = delete;

    boost::asio::io_context& GetIoService() { return m_ioService; }

    template <class Handler> void Hold(Handler handler, const boost::system::error_code& errorCode, std::size_t uiDone)
    {
        // The TLS stream writes to its lower layer one write at a time.
        SDK_ASSERT_TEXT(!m_fnCompletion, "!m_fnCompletion", "a second write completion held back");
        m_fnCompletion = [handler = std::move(handler), errorCode, uiDone]() mutable { handler(errorCode, uiDone); };
    }

    // Runs the held completion; a completion that writes again (the rest of a
    // large frame) is run as well, until a write has to wait for the socket.
    // Each round writes at least one byte, so this ends.
    void Run()
    {
        while (m_fnCompletion)
        {
            std::function<void()> fnCompletion = std::move(m_fnCompletion);
            m_fnCompletion = nullptr;
            fnCompletion();
        }
    }

    // The stream is gone: its held completion will never run.
    void Drop() { m_fnCompletion = nullptr; }

private:
    boost::asio::io_context& m_ioService;
    std::function<void()> m_fnCompletion;
};

// The TCP layer under the TLS stream. A write is first tried at once without
// blocking; when the system takes bytes (or fails) there and then, the
// completion is held for the owner's next poll instead of going through the
// I/O service's queue, which would cost one more system call (the service asks
// for events again after each queued handler) and an operation allocated per
// write. A write the socket cannot take waits for it as usual. Reads are
// plain asynchronous reads.
class ImmediateWriteSocket
{
public:
    using Socket = boost::asio::ip::tcp::socket;
    using lowest_layer_type = Socket::lowest_layer_type;
    using executor_type = Socket::executor_type;

    explicit ImmediateWriteSocket(DeferredWrite& deferredWrite)
        : m_socket(deferredWrite.GetIoService()), m_pDeferredWrite(&deferredWrite)
    {
    }

    lowest_layer_type& lowest_layer() { return m_socket.lowest_layer(); }
    const lowest_layer_type& lowest_layer() const { return m_socket.lowest_layer(); }
    executor_type get_executor() { return m_socket.get_executor(); }

    template <class MutableBuffers, class Handler>
    void async_read_some(const MutableBuffers& buffers, Handler&& handler)
    {
        m_socket.async_read_some(buffers, std::forward<Handler>(handler));
    }

    template <class ConstBuffers, class Handler> void async_write_some(const ConstBuffers& buffers, Handler&& handler)
    {
        boost::system::error_code errorCode;
        if (!m_socket.non_blocking())
        {
            m_socket.non_blocking(true, errorCode);
        }
        std::size_t uiWritten = 0;
        if (!errorCode)
        {
            uiWritten = m_socket.write_some(buffers, errorCode);
        }
        if (errorCode == boost::asio::error::would_block || errorCode == boost::asio::error::try_again)
        {
            m_socket.async_write_some(buffers, std::forward<Handler>(handler));
            return;
        }
        m_pDeferredWrite->Hold(std::forward<Handler>(handler), errorCode, uiWritten);
    }

private:
    Socket m_socket;
    DeferredWrite* m_pDeferredWrite;
};
} // namespace GC2Client
