/*
 * Connects over plain TCP: Connect resolves the host and starts the attempt, and OnConnect opens
 * the stream with no further handshake. Resolution errors, connect errors and the time-out all
 * pass through FailConnecting, which drops the stream and then informs the listener.
 */
#include "GC2Client/TcpTransport.h"

#include <exception>

namespace GC2Client
{
void TcpTransport::Connect(const std::string& strHost, const std::string& strPort)
{
    DropStream();
    try
    {
        const auto endpoint = ResolveFirst(strHost, strPort);
        // Set before Guard runs below, since Guard ties the completion to the stream that is
        // current at that moment.
        SetStream(std::make_shared<Stream>(GetIoService()));
        GetStream().async_connect(endpoint,
                                  Guard([this](const boost::system::error_code& errorCode) { OnConnect(errorCode); }));
        StartConnectTimer([this](const Error& error) { FailConnecting(error); });
    }
    catch (const std::exception& exception)
    {
        FailConnecting(Error{0, 0, ERROR_LABEL_EXCEPTION_ON_CONNECTION, exception.what()});
    }
}

void TcpTransport::FailConnecting(const Error& error)
{
    // A stream that never connected is of no further use.
    DropStream();
    RaiseConnectionError(error);
}

void TcpTransport::Close()
{
    DropStream();
}

void TcpTransport::OnConnect(const boost::system::error_code& errorCode)
{
    if (errorCode)
    {
        Error error;
        FillError(errorCode, &error);
        FailConnecting(error);
        return;
    }
    SetOpen();
    RaiseConnected();
}
} // namespace GC2Client
