#pragma once

#include "GC2Client/ImmediateWriteSocket.h"
#include "GC2Client/StreamTransport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>

#include <string>

namespace GC2Client
{
// How the TLS client authenticates the game-center server.
struct TlsSettings
{
    // PEM file of the trusted certificate authorities; empty: the system's trust store.
    std::string strCaFile;
    // Name the server's certificate must carry (DNS name or IP address); empty:
    // the host given to Connect.
    std::string strServerName;
};

// TLS (1.2 at least) over TCP. The server's certificate chain is verified
// against the configured trust store and must name the expected host; any
// failure fails the connection, there is no unverified fallback.
class TcpSSLTransport : public StreamTransport<boost::asio::ssl::stream<ImmediateWriteSocket>>
{
public:
    explicit TcpSSLTransport(TlsSettings settings = TlsSettings());

    void Connect(const std::string& strHost, const std::string& strPort) override;
    void Close() override;

private:
    void LoadTrustStore();
    static void SetExpectedName(Stream& stream, const std::string& strName);
    void OnConnect(const boost::system::error_code& errorCode);
    void OnHandshake(const boost::system::error_code& errorCode);
    void FailConnecting(Error error);

    TlsSettings m_settings;
    boost::asio::ssl::context m_context;
    // Why the trust store could not be loaded; empty when it was.
    std::string m_strTrustStoreError;
};
} // namespace GC2Client
