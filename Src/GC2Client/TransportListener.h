#pragma once

#include "GC2Client/Error.h"

#include <string>

namespace GC2Client
{
// Receives the events of one transport; every call comes from inside the
// transport's Update (or Connect, for a failure to start connecting).
class TransportListener
{
public:
    virtual ~TransportListener() = default;
    // The connection (and, over TLS, the handshake) is established.
    virtual void OnConnected() = 0;
    // Connecting failed.
    virtual void OnConnectionError(const Error& error) = 0;
    // One payload's frame was written completely (once per payload, in order).
    virtual void OnSent() = 0;
    // One frame's payload (at least one byte, without its length header).
    virtual void OnReceive(const std::string& strPayload) = 0;
    // An established connection failed; the transport has already closed it.
    virtual void OnError(const Error& error) = 0;
    // A payload given to Send will never be written: the connection it was
    // queued for was lost or closed (or there was none). Each payload is
    // either sent or reported here exactly once, in the order given to Send.
    virtual void OnSendFailed(const std::string& strPayload) = 0;
};
} // namespace GC2Client
