#include "Support/GameCenter/GameCenterTestServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <zlib.h>

#include <list>
#include <stdexcept>

namespace Test
{
namespace
{
using boost::asio::ip::tcp;
using SslStream = boost::asio::ssl::stream<tcp::socket>;

// Bounds both the announced frame length and the announced inflated size, each of which is checked
// before memory of that size is allocated.
constexpr std::uint32_t MAX_TEST_FRAME = 64u * 1024u * 1024u;

// Split writes must reach the client as separate segments.
void SetNoDelay(int iDescriptor)
{
    const int iNoDelay = 1;
    setsockopt(iDescriptor, IPPROTO_TCP, TCP_NODELAY, &iNoDelay, sizeof(iNoDelay));
}

// False when the bytes are no zlib stream of exactly uiSize bytes.
bool Inflate(const std::string& strBytes, std::uint32_t uiSize, std::string& strOutput)
{
    if (uiSize > MAX_TEST_FRAME)
    {
        return false;
    }
    strOutput.assign(uiSize, '\0');
    // Capacity on the way in, bytes produced on the way out. A stream that is too long makes
    // uncompress fail; one that is too short passes it, and only the comparison with uiSize
    // catches it.
    uLongf uiProduced = uiSize;
    return uncompress(reinterpret_cast<Bytef*>(strOutput.data()), &uiProduced,
                      reinterpret_cast<const Bytef*>(strBytes.data()), static_cast<uLong>(strBytes.size())) == Z_OK &&
           uiProduced == uiSize;
}
} // namespace

// Puts the payload's length in front as four bytes, highest first, not counting those four: a
// payload of 258 bytes starts with 00 00 01 02. ReadFrameBody decodes the same layout.
std::string CGameCenterTestConnection::Frame(const std::string& strPayload)
{
    const auto uiLength = static_cast<std::uint32_t>(strPayload.size());
    std::string strFrame;
    strFrame += static_cast<char>(uiLength >> 24);
    strFrame += static_cast<char>(uiLength >> 16);
    strFrame += static_cast<char>(uiLength >> 8);
    strFrame += static_cast<char>(uiLength);
    return strFrame + strPayload;
}

std::string CGameCenterTestConnection::Deflate(const std::string& strBytes)
{
    // The bound covers the worst case, so compress cannot run out of room even on data that grows;
    // the string is cut to the real length afterwards.
    uLongf uiLength = compressBound(static_cast<uLong>(strBytes.size()));
    std::string strOutput(uiLength, '\0');
    compress(reinterpret_cast<Bytef*>(strOutput.data()), &uiLength, reinterpret_cast<const Bytef*>(strBytes.data()),
             static_cast<uLong>(strBytes.size()));
    strOutput.resize(uiLength);
    return strOutput;
}

// Serialises a message inside a packet, still without the length prefix that Frame adds. The type
// is the message's short name, without its protobuf package. Partial serialisation lets a test
// send messages whose required fields are not set.
std::string CGameCenterTestConnection::PacketBytes(const google::protobuf::Message& message, std::uint32_t uiToken,
                                                   bool bCompress)
{
    GC::Core::Packet packet;
    packet.set_token(uiToken);
    packet.set_type(message.GetDescriptor()->name());
    const std::string strPayload = message.SerializePartialAsString();
    if (bCompress)
    {
        packet.set_message(Deflate(strPayload));
        // The presence of this field, not its value, is what tells ReadPacket that a payload must
        // be inflated, so it is left unset for plain payloads.
        packet.set_sizebeforecompression(static_cast<std::uint32_t>(strPayload.size()));
    }
    else
    {
        packet.set_message(strPayload);
    }
    return packet.SerializePartialAsString();
}

struct CGameCenterTestServer::CImpl
{
    // Declared before the acceptor, which is constructed from it and must be destroyed before it.
    boost::asio::io_context ioContext;
    tcp::acceptor acceptor{ioContext};
    // Null means plain TCP: Handshake then succeeds without doing anything.
    std::unique_ptr<boost::asio::ssl::context> pSslContext;
};

// A connection's socket and the context its operations run on: the
// server's own, or one of the connection's when connections are served at once.
struct CGameCenterTestServer::CAcceptedSocket
{
    // Null when the server's context is used. It comes before the socket so that the socket is
    // destroyed while its context still exists.
    std::unique_ptr<boost::asio::io_context> m_pOwnContext;
    boost::asio::io_context& m_ioContext;
    tcp::socket m_socket;
};

// Gives script steps blocking calls on top of asynchronous operations: each read or write starts
// one and runs the context until it ends or times out. Everything except Post belongs to the
// serving thread. Posted bytes are queued under a lock and move on only while that thread runs the
// context, which happens inside the other calls.
class CGameCenterTestServer::CConnection final : public CGameCenterTestConnection
{
public:
    CConnection(CGameCenterTestServer& server, boost::asio::io_context& ioContext, tcp::socket socket, int iIndex)
        : m_server(server), m_ioContext(ioContext), m_socket(std::move(socket)), m_iIndex(iIndex)
    {
        SetNoDelay(m_socket.native_handle());
        // Registered before ServeAccepted tests m_bStopping. In the reverse order the server's
        // destructor could miss the socket after the test had already passed.
        m_server.SetActiveDescriptor(m_socket.native_handle(), true);
    }

    ~CConnection() override
    {
        // Handlers still queued on a context that outlives this object hold a weak_ptr to this
        // flag; once it has expired they return without touching any member.
        m_spAlive.reset();
        m_server.SetActiveDescriptor(m_socket.native_handle(), false);
        Close();
    }

    bool Handshake()
    {
        if (!m_server.m_pImpl->pSslContext)
        {
            return true;
        }
        // The socket moves into the TLS stream, leaving m_socket empty. From here on the live
        // socket must be reached through Socket().
        m_pTls = std::make_unique<SslStream>(std::move(m_socket), *m_server.m_pImpl->pSslContext);
        const boost::system::error_code errorCode =
            Bounded("in the TLS handshake",
                    [this](auto handler)
                    {
                        // A handshake completes with an error only; the inner lambda adds a count
                        // of 0 to fit the handler that Bounded passes.
                        m_pTls->async_handshake(boost::asio::ssl::stream_base::server,
                                                [handler](auto error) mutable { handler(error, 0); });
                    });
        if (errorCode)
        {
            m_server.RecordHandshakeError(errorCode.message());
            Close();
            return false;
        }
        return true;
    }

    // Records the payload as it came, before any parsing, so a frame that is no valid packet still
    // shows up in ReceivedFrames.
    bool ReadFrame(std::string& strPayload) override
    {
        if (!ReadFrameBody(strPayload))
        {
            return false;
        }
        m_server.RecordFrame(strPayload);
        return true;
    }

    // Consumes a whole frame, which keeps the stream aligned for the next read, but records
    // nothing.
    bool DiscardFrame() override { return ReadFrameBody(m_strScratch); }

    bool ReadFrameBody(std::string& strPayload)
    {
        // Unsigned, so that bytes of 0x80 and above are not sign-extended when widened for the
        // shifts.
        unsigned char aHeader[4];
        if (!ReadExactly(aHeader, sizeof(aHeader)))
        {
            return false;
        }
        const std::uint32_t uiLength = (std::uint32_t(aHeader[0]) << 24) | (std::uint32_t(aHeader[1]) << 16) |
                                       (std::uint32_t(aHeader[2]) << 8) | std::uint32_t(aHeader[3]);
        if (uiLength > MAX_TEST_FRAME)
        {
            // The stream cannot be followed past a length we do not read.
            m_server.RecordError("frame of " + std::to_string(uiLength) + " bytes announced: connection closed");
            Close();
            return false;
        }
        strPayload.assign(uiLength, '\0');
        // An empty frame is valid and yields an empty payload without a second read.
        return uiLength == 0 || ReadExactly(strPayload.data(), uiLength);
    }

    // Reads a frame, parses it and inflates its payload if needed. It answers false both when no
    // frame came and when the frame was malformed; in the second case an error is recorded and the
    // connection stays open.
    bool ReadPacket(GC::Core::Packet& packet) override
    {
        std::string strPayload;
        if (!ReadFrame(strPayload))
        {
            return false;
        }
        if (!packet.ParseFromString(strPayload))
        {
            m_server.RecordError("frame of " + std::to_string(strPayload.size()) + " bytes is not a packet");
            return false;
        }
        if (packet.has_sizebeforecompression())
        {
            std::string strInflated;
            if (!Inflate(packet.message(), packet.sizebeforecompression(), strInflated))
            {
                m_server.RecordError("payload of a " + packet.type() + " packet does not inflate to " +
                                     std::to_string(packet.sizebeforecompression()) + " bytes");
                return false;
            }
            packet.set_message(std::move(strInflated));
            // Cleared along with the inflation, so recorded packets look the same whether or not
            // the client compressed them, and nobody inflates them twice.
            packet.clear_sizebeforecompression();
        }
        // Replaced only after full success: after a failed read LastPacket still gives the packet
        // before, or an empty one if there was none.
        m_lastPacket = packet;
        m_server.RecordPacket(packet);
        return true;
    }

    bool WriteRaw(const std::string& strBytes) override
    {
        if (!Socket().is_open())
        {
            return false;
        }
        // A posted write still under way (its client slow to read) ends
        // first: two writes at once would mix their bytes.
        m_ioContext.restart();
        // The completion of one posted write starts the next, so this normally empties the whole
        // outbox before the new bytes go out. The time-out applies to each handler waited for, not
        // to the loop as a whole.
        while (m_bPostedWriting && m_ioContext.run_one_for(m_server.m_timeout) > 0)
        {
        }
        // Posted handlers may run while Bounded drives this write; the flag makes FlushOutbox
        // leave their bytes queued. They go out with the next ReadExactly or Post that reaches
        // FlushOutbox.
        m_bOwnWriting = true;
        std::size_t uiWritten = 0;
        // Capturing strBytes by reference is enough because Bounded does not return before the
        // write's handler has run.
        const auto write = [this, &strBytes](auto handler)
        {
            if (m_pTls)
            {
                boost::asio::async_write(*m_pTls, boost::asio::buffer(strBytes), handler);
            }
            else
            {
                boost::asio::async_write(m_socket, boost::asio::buffer(strBytes), handler);
            }
        };
        const boost::system::error_code errorCode =
            Bounded("writing " + std::to_string(strBytes.size()) + " bytes", write, &uiWritten);
        m_bOwnWriting = false;
        if (errorCode)
        {
            // After a partial write the client would take whatever is sent next for the rest of
            // the cut bytes. If nothing went out, the stream is still aligned and stays open.
            if (uiWritten > 0)
            {
                Close();
            }
            return false;
        }
        return true;
    }

    // May be called from a thread other than the serving one: it touches only the locked outbox
    // and the context's queue. It does not wait for the bytes to be sent and reports no result; a
    // failed write appears in Errors.
    void Post(std::string strBytes) override
    {
        {
            std::lock_guard<std::mutex> lock(m_outboxMutex);
            m_lstOutbox.push_back(std::move(strBytes));
        }
        // The context may serve a later connection once this one is gone
        // (connections one at a time): the handler checks that it still lives.
        boost::asio::post(m_ioContext,
                          [this, wpAlive = std::weak_ptr<bool>(m_spAlive)]
                          {
                              if (wpAlive.lock())
                                  FlushOutbox();
                          });
    }

    void Close() override
    {
        // Errors are dropped, so closing twice does no harm. Under TLS this closes the TCP socket
        // directly, without a TLS shutdown message.
        boost::system::error_code ignored;
        Socket().close(ignored);
    }

    // Reads and discards until the client goes or the server stops.
    void Drain()
    {
        // These reads block directly instead of going through Bounded, so no time-out ends them or
        // gets recorded: a client may stay idle here as long as it likes. The shutdown in the
        // server's destructor is what wakes them.
        std::vector<char> vBuffer(64 * 1024);
        while (!IsStopping() && Socket().is_open())
        {
            boost::system::error_code errorCode;
            if (m_pTls)
            {
                m_pTls->read_some(boost::asio::buffer(vBuffer), errorCode);
            }
            else
            {
                m_socket.read_some(boost::asio::buffer(vBuffer), errorCode);
            }
            if (errorCode)
            {
                return;
            }
        }
    }

    const GC::Core::Packet& LastPacket() const override { return m_lastPacket; }
    int Index() const override { return m_iIndex; }
    bool IsStopping() const override { return m_server.m_bStopping; }

private:
    tcp::socket& Socket() { return m_pTls ? m_pTls->next_layer() : m_socket; }

    // Starts writing the oldest posted bytes unless a write is under way; runs
    // on the connection's thread only, while its context runs.
    void FlushOutbox()
    {
        // Returning here loses nothing: the bytes stay in the outbox. A posted write under way
        // calls this method again when it completes.
        if (m_bPostedWriting || m_bOwnWriting || !Socket().is_open())
        {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_outboxMutex);
            if (m_lstOutbox.empty())
            {
                return;
            }
            // Kept in a member because the buffer must outlive this call until the write
            // completes. One string is enough, since only one posted write runs at a time.
            m_strPosted = std::move(m_lstOutbox.front());
            m_lstOutbox.pop_front();
        }
        m_bPostedWriting = true;
        const auto done =
            [this, wpAlive = std::weak_ptr<bool>(m_spAlive)](const boost::system::error_code& errorCode, std::size_t)
        {
            // Must come before any use of a member: the handler can be delivered after the
            // connection is gone.
            if (!wpAlive.lock())
            {
                return;
            }
            m_bPostedWriting = false;
            if (errorCode)
            {
                // Part of a frame may be out: the stream cannot be followed.
                m_server.RecordError("posted write failed: " + errorCode.message());
                Close();
                return;
            }
            // Goes on with the next entry, so posted blocks leave in the order they were queued.
            FlushOutbox();
        };
        if (m_pTls)
        {
            boost::asio::async_write(*m_pTls, boost::asio::buffer(m_strPosted), done);
        }
        else
        {
            boost::asio::async_write(m_socket, boost::asio::buffer(m_strPosted), done);
        }
    }

    bool ReadExactly(void* pBuffer, std::size_t uiSize)
    {
        if (!Socket().is_open())
        {
            return false;
        }
        // What other threads posted meanwhile goes out while this read waits.
        FlushOutbox();
        // Stays 0 when nothing arrived. The socket is then left open, so after a mere time-out a
        // later read can still succeed.
        std::size_t uiRead = 0;
        const auto read = [this, pBuffer, uiSize](auto handler)
        {
            if (m_pTls)
            {
                boost::asio::async_read(*m_pTls, boost::asio::buffer(pBuffer, uiSize), handler);
            }
            else
            {
                boost::asio::async_read(m_socket, boost::asio::buffer(pBuffer, uiSize), handler);
            }
        };
        if (Bounded("reading " + std::to_string(uiSize) + " bytes", read, &uiRead))
        {
            // Cut inside what was asked for: the stream cannot be followed.
            if (uiRead > 0)
            {
                Close();
            }
            return false;
        }
        return true;
    }

    // Runs one asynchronous operation to its end or for the server's time-out
    // at most; a timed-out operation is cancelled and reported. Answers the
    // operation's error (timed_out after a time-out); pDone receives its count.
    template <class Start>
    boost::system::error_code Bounded(const std::string& strWhat, Start start, std::size_t* pDone = nullptr)
    {
        boost::asio::io_context& ioContext = m_ioContext;
        bool bDone = false;
        boost::system::error_code result;
        std::size_t uiDone = 0;
        start(
            [&](const boost::system::error_code& errorCode, std::size_t uiCount)
            {
                bDone = true;
                result = errorCode;
                uiDone = uiCount;
            });
        // A context that has run out of work stays stopped, and run_for would return at once
        // without this.
        ioContext.restart();
        // Returns early once the context has no work left. A posted write still under way counts
        // as work, so it too is waited for, within the same limit.
        ioContext.run_for(m_server.m_timeout);
        if (!bDone)
        {
            boost::system::error_code ignored;
            // Cancels everything pending on the socket, including a posted write, whose handler
            // then records its failure and closes the connection.
            Socket().cancel(ignored);
            ioContext.restart();
            // The operation's handler refers to local variables of this call, so it has to run
            // before the method returns. It also delivers the count of bytes moved before the
            // cancellation, which callers use to detect a partial transfer.
            ioContext.run();
            // Replaces the cancellation error that the handler stored.
            result = boost::asio::error::timed_out;
            m_server.RecordError("time-out " + strWhat + " (" + std::to_string(m_server.m_timeout.count()) + " ms)");
        }
        if (pDone)
        {
            *pDone = uiDone;
        }
        return result;
    }

    CGameCenterTestServer& m_server;
    boost::asio::io_context& m_ioContext;
    tcp::socket m_socket;
    std::unique_ptr<SslStream> m_pTls;
    int m_iIndex;
    GC::Core::Packet m_lastPacket;
    std::string m_strScratch;
    // Bytes posted by other threads, and the state of their writing (the
    // connection's thread only).
    std::mutex m_outboxMutex;
    std::list<std::string> m_lstOutbox;
    std::string m_strPosted;
    bool m_bPostedWriting = false;
    bool m_bOwnWriting = false;
    // Its value is never read; it exists so that the weak pointers held by handlers expire with
    // the connection.
    std::shared_ptr<bool> m_spAlive = std::make_shared<bool>(true);
};

CGameCenterTestServer::CGameCenterTestServer(std::vector<CTestServerStep> vScript,
                                             const CTestServerCertificate* pCertificate,
                                             std::chrono::milliseconds timeout, std::uint16_t uiPort)
    : m_pImpl(std::make_unique<CImpl>()), m_vScript(std::move(vScript)), m_timeout(timeout)
{
    if (pCertificate)
    {
        // The certificate and key files are loaded here, so a bad path throws in the constructor,
        // before a thread exists.
        m_pImpl->pSslContext = std::make_unique<boost::asio::ssl::context>(boost::asio::ssl::context::tls_server);
        m_pImpl->pSslContext->use_certificate_chain_file(pCertificate->certFile.string());
        m_pImpl->pSslContext->use_private_key_file(pCertificate->keyFile.string(), boost::asio::ssl::context::pem);
    }
    tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), uiPort);
    m_pImpl->acceptor.open(endpoint.protocol());
    // A server started again on the port of one before it, whose connections
    // are still winding down: the option must be on both, the old ones'
    // accepted sockets take it from their acceptor.
    m_pImpl->acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_pImpl->acceptor.bind(endpoint);
    m_pImpl->acceptor.listen();
    // Read back from the socket because with uiPort 0 the system picks the port.
    m_uiPort = m_pImpl->acceptor.local_endpoint().port();
    // Started last, since Run uses the members set above. The socket is already listening, so a
    // client may connect as soon as the constructor returns.
    m_thread = std::thread([this] { Run(); });
}

CGameCenterTestServer::~CGameCenterTestServer()
{
    // Set before the descriptors are walked: a connection that registers after the walk then sees
    // the flag in ServeAccepted and ends by itself.
    m_bStopping = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Wakes a blocking read or write of the serving threads.
        for (const int iDescriptor : m_setActiveDescriptors)
            ::shutdown(iDescriptor, SHUT_RDWR);
    }
    // Run is the only place that adds to m_vConnectionThreads, so it must have ended before that
    // vector is walked.
    m_thread.join();
    for (std::thread& thread : m_vConnectionThreads)
        thread.join();
}

void CGameCenterTestServer::Run()
{
    int iIndex = 0;
    while (!m_bStopping)
    {
        pollfd descriptor{m_pImpl->acceptor.native_handle(), POLLIN, 0};
        // Waits at most 50 ms, so the stop flag is noticed soon even when no client comes.
        if (::poll(&descriptor, 1, 50) > 0)
        {
            if (m_bAtOnce)
            {
                // Accepted here, so that no thread waits in accept past the server's end.
                auto pContext = std::make_unique<boost::asio::io_context>();
                // Taken before the unique_ptr moves into the struct; the move changes the owner,
                // not the context's address, so the reference stays valid.
                boost::asio::io_context& ioContext = *pContext;
                auto pAccepted = std::make_shared<CAcceptedSocket>(
                    CAcceptedSocket{std::move(pContext), ioContext, tcp::socket(ioContext)});
                boost::system::error_code errorCode;
                m_pImpl->acceptor.accept(pAccepted->m_socket, errorCode);
                if (!errorCode)
                    m_vConnectionThreads.emplace_back([this, pAccepted, iConnection = iIndex++]
                                                      { ServeAccepted(*pAccepted, iConnection); });
            }
            else
            {
                // Blocks until this client has been served. Others wait in the listen queue
                // meanwhile.
                Serve(iIndex++);
            }
        }
    }
}

void CGameCenterTestServer::Serve(int iIndex)
{
    boost::system::error_code errorCode;
    tcp::socket socket(m_pImpl->ioContext);
    m_pImpl->acceptor.accept(socket, errorCode);
    if (errorCode)
    {
        return;
    }
    // No context of its own: connections served one after another share the server's, so handlers
    // left by one can run during the next.
    CAcceptedSocket accepted{nullptr, m_pImpl->ioContext, std::move(socket)};
    ServeAccepted(accepted, iIndex);
}

void CGameCenterTestServer::ServeAccepted(CAcceptedSocket& accepted, int iIndex)
{
    // Counted before the handshake, so clients that fail it are included.
    ++m_iAccepted;
    CConnection connection(*this, accepted.m_ioContext, std::move(accepted.m_socket), iIndex);
    // The destructor either saw this connection's descriptor (and shut it down,
    // waking every blocking call on it) or had already set the flag.
    if (m_bStopping || !connection.Handshake())
    {
        return;
    }
    // Connections served at once call the same step objects from several threads, so a step that
    // changes captured state has to synchronise it.
    for (const CTestServerStep& step : m_vScript)
    {
        if (m_bStopping)
        {
            return;
        }
        try
        {
            step(connection);
        }
        catch (const std::exception& exception)
        {
            // A step that cannot go on ends its connection, not the test program.
            RecordError(std::string("script step failed: ") + exception.what());
            return;
        }
    }
    // Keeps the connection open after the last step, so the client does not see it close just
    // because the script has ended.
    connection.Drain();
}

// Returns a copy made under the lock, so a test may call this while connections are still adding
// packets.
std::vector<GC::Core::Packet> CGameCenterTestServer::ReceivedPackets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vReceived;
}

std::vector<std::string> CGameCenterTestServer::ReceivedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vFrames;
}

void CGameCenterTestServer::RecordFrame(const std::string& strPayload)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vFrames.push_back(strPayload);
}

// Holds only the latest failure, and is empty as long as no handshake has failed.
std::string CGameCenterTestServer::HandshakeError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strHandshakeError;
}

std::vector<std::string> CGameCenterTestServer::Errors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vErrors;
}

void CGameCenterTestServer::RecordError(const std::string& strError)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vErrors.push_back(strError);
}

void CGameCenterTestServer::RecordPacket(const GC::Core::Packet& packet)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vReceived.push_back(packet);
}

void CGameCenterTestServer::RecordHandshakeError(const std::string& strError)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strHandshakeError = strError;
}

void CGameCenterTestServer::SetActiveDescriptor(int iDescriptor, bool bActive)
{
    // The same mutex that the destructor holds while it walks the set.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (bActive)
        m_setActiveDescriptors.insert(iDescriptor);
    else
        m_setActiveDescriptors.erase(iDescriptor);
}

namespace GameCenterScript
{
CTestServerStep ReadRequest()
{
    return [](CGameCenterTestConnection& connection)
    {
        GC::Core::Packet packet;
        // The result is ignored: if no packet comes, the script still goes on to its next step.
        connection.ReadPacket(packet);
    };
}

CTestServerStep ReadFrames(int iCount)
{
    return [iCount](CGameCenterTestConnection& connection)
    {
        std::string strPayload;
        // Stops at the first failed read. Frames are not parsed, so LastPacket does not change.
        for (int i = 0; i < iCount && connection.ReadFrame(strPayload); ++i)
        {
        }
    };
}

CTestServerStep AnswerLast(const google::protobuf::Message& reply, bool bCompress)
{
    // New creates an object of the message's actual type, which is known only at run time. The
    // step owns this copy, so the caller's message need not live until it runs.
    std::shared_ptr<google::protobuf::Message> pReply(reply.New());
    pReply->CopyFrom(reply);
    return [pReply, bCompress](CGameCenterTestConnection& connection) {
        // The token is looked up when the step runs, so the answer matches the packet read last on
        // that connection.
        connection.WriteFrame(
            CGameCenterTestConnection::PacketBytes(*pReply, connection.LastPacket().token(), bCompress));
    };
}

CTestServerStep Push(const google::protobuf::Message& notification, bool bCompress)
{
    // Serialised once, with token 0 instead of one taken from a request, so every run of the step
    // sends identical bytes.
    const std::string strBytes = CGameCenterTestConnection::PacketBytes(notification, 0, bCompress);
    return [strBytes](CGameCenterTestConnection& connection) { connection.WriteFrame(strBytes); };
}

CTestServerStep SendRaw(std::string strBytes)
{
    // No length prefix is added, which lets a test send broken or incomplete frames.
    return [strBytes = std::move(strBytes)](CGameCenterTestConnection& connection) { connection.WriteRaw(strBytes); };
}

// vCuts are offsets into strBytes, in ascending order and no greater than its size. Ten bytes with
// cuts 2 and 6 go out as pieces of 2, 4 and 4 bytes, with a pause after each cut.
CTestServerStep SendSplit(std::string strBytes, std::vector<std::size_t> vCuts, std::chrono::milliseconds pause)
{
    return [strBytes = std::move(strBytes), vCuts = std::move(vCuts), pause](CGameCenterTestConnection& connection)
    {
        std::size_t uiStart = 0;
        for (std::size_t uiCut : vCuts)
        {
            connection.WriteRaw(strBytes.substr(uiStart, uiCut - uiStart));
            uiStart = uiCut;
            std::this_thread::sleep_for(pause);
        }
        // Throws if the last cut lies beyond the end; ServeAccepted records that and ends the
        // connection.
        connection.WriteRaw(strBytes.substr(uiStart));
    };
}

CTestServerStep CloseConnection()
{
    // Later reads and writes of the script then fail at once, and Drain returns immediately.
    return [](CGameCenterTestConnection& connection) { connection.Close(); };
}

CTestServerStep Silence(std::chrono::milliseconds duration)
{
    return [duration](CGameCenterTestConnection& connection)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        // Sleeps in short slices so that a long silence does not hold up the server's destructor.
        // The context is not run here, so posted bytes wait as well.
        while (!connection.IsStopping() && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
}
} // namespace GameCenterScript
} // namespace Test
