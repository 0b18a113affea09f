#pragma once

#include "GC2Client/StreamTransport.h"

#include <boost/asio/ip/tcp.hpp>

namespace GC2Client
{
// Plain TCP connection (no encryption); used by tests and local servers.
class TcpTransport : public StreamTransport<boost::asio::ip::tcp::socket>
{
public:
    void Connect(const std::string& strHost, const std::string& strPort) override;
    void Close() override;

private:
    void OnConnect(const boost::system::error_code& errorCode);
    void FailConnecting(const Error& error);
};
} // namespace GC2Client
