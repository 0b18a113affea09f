#pragma once

#include "GC2Client/Compression.h"
#include "GC2Client/DroppedLines.h"
#include "GC2Client/Error.h"
#include "GC2Client/LogSink.h"
#include "GC2Client/TcpSSLTransport.h"
#include "GC2Client/Transport.h"
#include "GC2Client/TransportListener.h"

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace GC2Client
{
// Largest uncompressed payload a peer may announce; a larger announcement
// closes the connection before any buffer is reserved for it.
inline constexpr std::uint32_t MAX_UNCOMPRESSED_SIZE = 16u * 1024u * 1024u;

// Transport kinds given to ProtobufProtocol::Init.
enum TransportKind : int
{
    TRANSPORT_TCP = 0,
    TRANSPORT_TLS = 1,
};

// Receives the payload of one packet type.
class Callback
{
public:
    virtual ~Callback() = default;
    // False when the payload does not parse as the callback's message type; the
    // handler is not called then.
    virtual bool Invoke(const std::string& strPayload, std::uint32_t uiToken) = 0;
};

// Parses payloads of message type T into one object kept in the callback and
// calls a member function of A with it. The handler copies what it keeps: the
// object is overwritten by the next packet of its type.
template <class A, class T> class ProtoBufCallback final : public Callback
{
public:
    using Handler = void (A::*)(T*, std::uint32_t);

    ProtoBufCallback(Handler pHandler, A* pOwner) : m_pHandler(pHandler), m_pOwner(pOwner) {}

    bool Invoke(const std::string& strPayload, std::uint32_t uiToken) override
    {
        if (!m_message.ParseFromString(strPayload))
        {
            return false;
        }
        (m_pOwner->*m_pHandler)(&m_message, uiToken);
        return true;
    }

private:
    Handler m_pHandler;
    A* m_pOwner;
    T m_message;
};

class ProtobufProtocol;

// Forwards the events of the transport to the protocol that owns it.
class TransportListenerImpl final : public TransportListener
{
public:
    explicit TransportListenerImpl(ProtobufProtocol* pThis);

    void OnConnected() override;
    void OnConnectionError(const Error& error) override;
    void OnSent() override;
    void OnReceive(const std::string& strPayload) override;
    void OnError(const Error& error) override;
    void OnSendFailed(const std::string& strPayload) override;

private:
    ProtobufProtocol* m_pThis;
};

// Protobuf messages in and out of the game-center connection. Each message
// travels in a GC.Core.Packet envelope {token, short type name, payload,
// uncompressed size when compressed}; what arrives is handed to the callback
// registered under its type name. The game's client derives from it, supplies
// the two failure handlers and registers its callbacks.
class ProtobufProtocol
{
public:
    ProtobufProtocol(const ProtobufProtocol&) = delete;
    ProtobufProtocol& operator=(const ProtobufProtocol&) = delete;

    // Creates the transport (kind TRANSPORT_TCP or TRANSPORT_TLS); the TLS
    // settings name the trust store and the server name to verify. False for an
    // unknown kind, which leaves no transport.
    virtual bool Init(int iTransportKind, bool bCompress, unsigned int uiCompressionThreshold,
                      const TlsSettings& tlsSettings = TlsSettings());
    // Stops and destroys the transport; the callbacks stay registered.
    virtual bool Release();
    virtual void Update();
    virtual void Connect(const std::string& strHost, const std::string& strPort);
    virtual void Close();
    // Starts reading; an override calls this first.
    virtual void OnConnected();
    virtual void OnConnectionError(const Error& error) = 0;
    virtual void OnError(const Error& error) = 0;
    virtual void OnSent();
    virtual void OnPacket(const std::string& strBytes);
    // A sent message will never reach the server (its connection was lost or
    // closed, or there was none): its caller must treat the request as failed,
    // since no answer can come under its token.
    virtual void OnRequestFailed(std::uint32_t uiToken, const std::string& strType) = 0;
    // Serialized packet the transport could not write; reported through OnRequestFailed.
    void OnSendFailed(const std::string& strBytes);

    // Sends the message and returns the token it carries. Tokens count up from
    // 0 for the life of the object (a new connection does not reset them).
    int Send(const google::protobuf::Message& message);

    // The sink must outlive the protocol; null restores the standard output.
    void SetLogSink(LogSink* pLogSink);

protected:
    ProtobufProtocol();
    // Not virtual: the protocol is never destroyed through a base pointer.
    ~ProtobufProtocol();

    // Routes packets of type T (by its short name) to pHandler on pOwner,
    // replacing any callback registered for that type.
    template <class A, class T> void RegisterCallback(A* pOwner, void (A::*pHandler)(T*, std::uint32_t))
    {
        m_mapCallbacks[T::descriptor()->name()] = std::make_unique<ProtoBufCallback<A, T>>(pHandler, pOwner);
    }

    LogSink& GetLog() { return *m_pLogSink; }

private:
    // False (after a kit assertion) when Init has not made a transport.
    bool HasTransport() const;
    void RefuseOversizedPayload(std::uint32_t uiAnnouncedSize);
    void LogDropped(const std::string& strLine);
    // Writes the count of the lines left out, once their window is over.
    void SumUpDroppedLines(DroppedLines::Clock::time_point now);

    std::unique_ptr<Transport> m_pDataTransport;
    std::unique_ptr<TransportListenerImpl> m_pListener;
    std::map<std::string, std::unique_ptr<Callback>> m_mapCallbacks;
    std::uint32_t m_uiTokenCounter = 0;
    bool m_bCompression = false;
    std::uint32_t m_uiCompressionThreshold = 0;
    Deflater m_deflater;
    // Scratch buffers of the compressed path, kept from packet to packet.
    std::string m_strSerialized;
    std::string m_strCompressed;
    LogSink* m_pLogSink = &GetStdOutLogSink();
    DroppedLines m_droppedLines;
};
} // namespace GC2Client
