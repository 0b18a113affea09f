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
        SetStream(std::make_shared<Stream>(GetIoService()));
        GetStream().async_connect(endpoint,
                                  Guard([this](const boost::system::error_code& errorCode) { OnConnect(errorCode); }));
    }
    catch (const std::exception& exception)
    {
        DropStream();
        RaiseConnectionError(Error{0, 0, ERROR_LABEL_EXCEPTION_ON_CONNECTION, exception.what()});
    }
}

void TcpTransport::Close()
{
    DropStream();
}

void TcpTransport::OnConnect(const boost::system::error_code& errorCode)
{
    if (errorCode)
    {
        // A stream that never connected is of no further use.
        DropStream();
        Error error;
        FillError(errorCode, &error);
        RaiseConnectionError(error);
        return;
    }
    SetOpen();
    RaiseConnected();
}
} // namespace GC2Client
