/*
 * Holds the parts common to the transports: the I/O service, the copying form of Send and the
 * forwarding of events to an optional listener. Queuing, framing and writing are left to the
 * derived class behind QueuePayload.
 */
#include "GC2Client/Transport.h"

#include <cstring>

namespace GC2Client
{
// The service is only ever used from its owner's thread (see Update): it needs no locking.
Transport::Transport() : m_pIoService(std::make_unique<boost::asio::io_context>(BOOST_ASIO_CONCURRENCY_HINT_UNSAFE)) {}

Transport::~Transport() = default;

void Transport::Send(std::string_view strPayload)
{
    // QueuePayload hands out uninitialized room of exactly this size, so the copy must fill all of
    // it before the transport is used again.
    std::memcpy(QueuePayload(strPayload.size()), strPayload.data(), strPayload.size());
}

bool Transport::Start()
{
    return true;
}

bool Transport::Stop()
{
    // Events raised from here on are dropped until SetListener is called again.
    m_pListener = nullptr;
    return true;
}

void Transport::RaiseConnected()
{
    if (m_pListener)
    {
        m_pListener->OnConnected();
    }
}

void Transport::RaiseConnectionError(const Error& error)
{
    if (m_pListener)
    {
        m_pListener->OnConnectionError(error);
    }
}

void Transport::RaiseSent()
{
    if (m_pListener)
    {
        m_pListener->OnSent();
    }
}

void Transport::RaiseReceive(const std::string& strPayload)
{
    if (m_pListener)
    {
        m_pListener->OnReceive(strPayload);
    }
}

void Transport::RaiseError(const Error& error)
{
    if (m_pListener)
    {
        m_pListener->OnError(error);
    }
}

void Transport::RaiseSendFailed(const std::string& strPayload)
{
    if (m_pListener)
    {
        m_pListener->OnSendFailed(strPayload);
    }
}
} // namespace GC2Client
