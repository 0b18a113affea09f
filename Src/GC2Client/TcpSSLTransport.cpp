/*
 * Opens a TLS connection in steps driven by the I/O service: Connect resolves the host and starts
 * the TCP connect, OnConnect starts the handshake, and OnHandshake marks the stream open and tells
 * the listener. Failures of an attempt end in FailConnecting, which drops the stream before
 * reporting. The trust store is loaded once, at construction, and shared by the streams of later
 * attempts through the context.
 */
#include "GC2Client/TcpSSLTransport.h"

#include <boost/asio/ip/address.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace GC2Client
{
TcpSSLTransport::TcpSSLTransport(TlsSettings settings)
    : m_settings(std::move(settings)), m_context(boost::asio::ssl::context::tls_client)
{
    SSL_CTX_set_min_proto_version(m_context.native_handle(), TLS1_2_VERSION);
    m_context.set_verify_mode(boost::asio::ssl::verify_peer);
    // A load failure does not throw: its text is kept, and Connect reports it once a listener can
    // be set.
    LoadTrustStore();
}

void TcpSSLTransport::LoadTrustStore()
{
    boost::system::error_code errorCode;
    if (m_settings.strCaFile.empty())
    {
        m_context.set_default_verify_paths(errorCode);
    }
    else
    {
        m_context.load_verify_file(m_settings.strCaFile, errorCode);
    }
    if (errorCode)
    {
        const std::string strSource =
            m_settings.strCaFile.empty() ? std::string("the system") : "'" + m_settings.strCaFile + "'";
        m_strTrustStoreError =
            "cannot load the trusted certificate authorities from " + strSource + ": " + errorCode.message();
    }
}

// Must run before the handshake, because the name is checked while the peer's chain is verified.
// The settings belong to this one stream, not to the shared context.
void TcpSSLTransport::SetExpectedName(Stream& stream, const std::string& strName)
{
    if (strName.empty())
    {
        throw std::runtime_error("no server name to verify the certificate against");
    }
    SSL* pSsl = stream.native_handle();
    X509_VERIFY_PARAM* pParam = SSL_get0_param(pSsl);
    boost::system::error_code notAnAddress;
    // Parsing serves only as a test: an error means the name is a DNS name, no error means an IP
    // address.
    boost::asio::ip::make_address(strName, notAnAddress);
    bool bSet = false;
    if (!notAnAddress)
    {
        bSet = X509_VERIFY_PARAM_set1_ip_asc(pParam, strName.c_str()) == 1;
    }
    else
    {
        // A certificate for "*.example.com" still matches "a.example.com", but one for
        // "a*.example.com" matches nothing. The DNS name is also sent as SNI, which does not carry
        // IP addresses.
        X509_VERIFY_PARAM_set_hostflags(pParam, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        bSet = SSL_set1_host(pSsl, strName.c_str()) == 1 && SSL_set_tlsext_host_name(pSsl, strName.c_str()) == 1;
    }
    if (!bSet)
    {
        throw std::runtime_error("cannot verify the certificate against the name '" + strName + "'");
    }
}

void TcpSSLTransport::Connect(const std::string& strHost, const std::string& strPort)
{
    DropStream();
    if (!m_strTrustStoreError.empty())
    {
        FailConnecting(Error{0, 0, ERROR_LABEL_TRUST_STORE_UNAVAILABLE, m_strTrustStoreError});
        return;
    }
    try
    {
        const auto endpoint = ResolveFirst(strHost, strPort);
        auto pStream = std::make_shared<Stream>(GetDeferredWrite(), m_context);
        // Done while the stream is still local: if it throws, the stream is freed without ever
        // becoming the current one.
        SetExpectedName(*pStream, m_settings.strServerName.empty() ? strHost : m_settings.strServerName);
        // Must come before Guard, which captures the current stream and its generation.
        SetStream(std::move(pStream));
        GetStream().lowest_layer().async_connect(
            endpoint, Guard([this](const boost::system::error_code& errorCode) { OnConnect(errorCode); }));
        // Stopped by SetOpen or DropStream, so one time-out covers both the TCP connect and the
        // handshake.
        StartConnectTimer([this](Error error) { FailConnecting(std::move(error)); });
    }
    catch (const std::exception& exception)
    {
        FailConnecting(Error{0, 0, ERROR_LABEL_EXCEPTION_ON_CONNECTION, exception.what()});
    }
}

void TcpSSLTransport::Close()
{
    // Completions still ready in the current polling pass wait for the next Update.
    GetIoService().stop();
    DropStream();
}

void TcpSSLTransport::OnConnect(const boost::system::error_code& errorCode)
{
    if (errorCode)
    {
        Error error;
        FillError(errorCode, &error);
        FailConnecting(std::move(error));
        return;
    }
    GetStream().async_handshake(
        boost::asio::ssl::stream_base::client,
        Guard([this](const boost::system::error_code& handshakeError) { OnHandshake(handshakeError); }));
}

void TcpSSLTransport::OnHandshake(const boost::system::error_code& errorCode)
{
    if (errorCode)
    {
        Error error;
        FillError(errorCode, &error);
        // Say why the certificate was refused (expired, unknown authority, wrong name).
        const long lVerifyResult = SSL_get_verify_result(GetStream().native_handle());
        // Read before FailConnecting destroys the stream. X509_V_OK means the handshake failed for
        // a reason other than the certificate, so nothing is added.
        if (lVerifyResult != X509_V_OK)
        {
            error.message += std::string(" (") + X509_verify_cert_error_string(lVerifyResult) + ")";
        }
        FailConnecting(std::move(error));
        return;
    }
    // Set first, so that a listener called below already finds the transport open.
    SetOpen();
    GetLog().Write("Handshake successfull");
    RaiseConnected();
}

void TcpSSLTransport::FailConnecting(Error error)
{
    // A stream that failed to connect or to authenticate is never reused.
    DropStream();
    GetLog().Write("Error: " + error.message + "\n");
    // Raised last: a listener that calls Connect from here starts a new stream that nothing
    // afterwards drops.
    RaiseConnectionError(error);
}
} // namespace GC2Client
