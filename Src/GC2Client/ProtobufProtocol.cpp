/*
 * Carries protobuf messages over a transport inside packet envelopes. Send takes a token, chooses
 * between plain and compressed payload, and has SendPacket write the envelope straight into memory
 * the transport hands out. In the other direction the transport raises events on the listener,
 * which forwards them here; OnPacket parses the envelope, inflates the payload if needed and
 * invokes the callback found under the type name. Init must have made a transport before anything
 * is sent, and Update has to be called regularly, since it drives the transport.
 */
#include "GC2Client/ProtobufProtocol.h"

#include "GC2Client/Compression.h"
#include "GC2Client/SizePrefixedProtocol.h"

#include "Sdk/Common/Assert.h"

#include "packet.pb.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace GC2Client
{
namespace
{
// A type name as the peer sent it, made safe to write into a log line.
std::string PrintableTypeName(const std::string& strType)
{
    constexpr std::size_t MAX_SHOWN = 64;
    std::string strShown;
    for (char c : strType.substr(0, MAX_SHOWN))
    {
        // The cast matters: a plain char may be negative, which std::isalnum does not accept. A
        // name such as "a\nb" is shown as "a?b", so it cannot start a new log line.
        strShown += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') ? c : '?';
    }
    return strType.size() > MAX_SHOWN ? strShown + "..." : strShown;
}

using google::protobuf::io::CodedOutputStream;

constexpr std::uint32_t WIRE_VARINT = 0;
constexpr std::uint32_t WIRE_LENGTH_DELIMITED = 2;

constexpr std::uint32_t Tag(int iFieldNumber, std::uint32_t uiWireType)
{
    // The low three bits hold the wire type and the field number sits above them: field 2,
    // length-delimited, gives (2 << 3) | 2 = 18.
    return (static_cast<std::uint32_t>(iFieldNumber) << 3) | uiWireType;
}

constexpr std::uint32_t TAG_TOKEN = Tag(GC::Core::Packet::kTokenFieldNumber, WIRE_VARINT);
constexpr std::uint32_t TAG_TYPE = Tag(GC::Core::Packet::kTypeFieldNumber, WIRE_LENGTH_DELIMITED);
constexpr std::uint32_t TAG_MESSAGE = Tag(GC::Core::Packet::kMessageFieldNumber, WIRE_LENGTH_DELIMITED);
constexpr std::uint32_t TAG_SIZE_BEFORE_COMPRESSION =
    Tag(GC::Core::Packet::kSizebeforecompressionFieldNumber, WIRE_VARINT);
// Every tag fits one byte.
static_assert(TAG_TOKEN < 0x80 && TAG_TYPE < 0x80 && TAG_MESSAGE < 0x80 && TAG_SIZE_BEFORE_COMPRESSION < 0x80);

// The envelope bytes exactly as the generated class serializes them (fields in
// number order), written straight into the transport's queue: the message's
// bytes go to their place in the frame, without a temporary string.
template <class WriteMessage>
void SendPacket(Transport& transport, std::uint32_t uiToken, const std::string& strType, std::size_t uiMessageSize,
                const std::uint32_t* pSizeBeforeCompression, WriteMessage writeMessage)
{
    const auto uiTypeSize = static_cast<std::uint32_t>(strType.size());
    const auto uiMessageSize32 = static_cast<std::uint32_t>(uiMessageSize);
    // Each 1 stands for a tag byte. Token 5, a 4-character type and a 300-byte message take 1+1 +
    // 1+1+4 + 1+2+300 = 311 bytes. The transport needs this total up front, because it writes the
    // frame's length before the payload exists.
    std::size_t uiTotal = 1 + CodedOutputStream::VarintSize32(uiToken) + 1 +
                          CodedOutputStream::VarintSize32(uiTypeSize) + uiTypeSize + 1 +
                          CodedOutputStream::VarintSize32(uiMessageSize32) + uiMessageSize;
    if (pSizeBeforeCompression)
    {
        uiTotal += 1 + CodedOutputStream::VarintSize32(*pSizeBeforeCompression);
    }
    // The memory belongs to the transport, and queuing another payload may move it, so the whole
    // envelope is written before anything else is queued. With no open connection the bytes land
    // in the list of failed payloads and come back through OnSendFailed.
    std::uint8_t* const pStart = transport.QueuePayload(uiTotal);
    std::uint8_t* pTarget = CodedOutputStream::WriteTagToArray(TAG_TOKEN, pStart);
    pTarget = CodedOutputStream::WriteVarint32ToArray(uiToken, pTarget);
    pTarget = CodedOutputStream::WriteTagToArray(TAG_TYPE, pTarget);
    pTarget = CodedOutputStream::WriteVarint32ToArray(uiTypeSize, pTarget);
    pTarget = CodedOutputStream::WriteRawToArray(strType.data(), static_cast<int>(uiTypeSize), pTarget);
    pTarget = CodedOutputStream::WriteTagToArray(TAG_MESSAGE, pTarget);
    pTarget = CodedOutputStream::WriteVarint32ToArray(uiMessageSize32, pTarget);
    // The writer must produce exactly uiMessageSize bytes and return the position just after them.
    pTarget = writeMessage(pTarget);
    if (pSizeBeforeCompression)
    {
        pTarget = CodedOutputStream::WriteTagToArray(TAG_SIZE_BEFORE_COMPRESSION, pTarget);
        pTarget = CodedOutputStream::WriteVarint32ToArray(*pSizeBeforeCompression, pTarget);
    }
    SDK_ASSERT_TEXT(pTarget == pStart + uiTotal, "pTarget", "the envelope's size was miscounted");
    // The frame's bytes are not cleared beforehand: whatever a short count
    // left goes out as zeros, never as what the memory held before.
    if (pTarget < pStart + uiTotal)
    {
        std::fill(pTarget, pStart + uiTotal, std::uint8_t{0});
    }
}

// A scratch buffer keeps its capacity for the next packet, unless one rare
// large packet made it big.
void ShrinkScratch(std::string& strScratch)
{
    constexpr std::size_t KEPT_CAPACITY = 64u * 1024u;
    if (strScratch.capacity() > KEPT_CAPACITY)
    {
        // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
        std::string().swap(strScratch);
    }
}

std::unique_ptr<Transport> CreateTransport(int iTransportKind, const TlsSettings& tlsSettings)
{
    switch (iTransportKind)
    {
    case TRANSPORT_TCP:
        return std::make_unique<SizePrefixedProtocol<TcpTransport>>();
    case TRANSPORT_TLS:
        return std::make_unique<SizePrefixedProtocol<TcpSSLTransport>>(tlsSettings);
    default:
        return nullptr;
    }
}
} // namespace

// The pointer is not owned. The protocol owns this listener, so it stays valid for as long as the
// listener exists.
TransportListenerImpl::TransportListenerImpl(ProtobufProtocol* pThis) : m_pThis(pThis)
{
    SDK_ASSERT_TEXT(m_pThis, "m_pThis", "no protocol to forward the transport's events to");
}

void TransportListenerImpl::OnConnected()
{
    m_pThis->OnConnected();
}

void TransportListenerImpl::OnConnectionError(const Error& error)
{
    m_pThis->OnConnectionError(error);
}

void TransportListenerImpl::OnSent()
{
    m_pThis->OnSent();
}

void TransportListenerImpl::OnReceive(const std::string& strPayload)
{
    m_pThis->OnPacket(strPayload);
}

void TransportListenerImpl::OnError(const Error& error)
{
    m_pThis->OnError(error);
}

void TransportListenerImpl::OnSendFailed(const std::string& strPayload)
{
    m_pThis->OnSendFailed(strPayload);
}

ProtobufProtocol::ProtobufProtocol() = default;

ProtobufProtocol::~ProtobufProtocol()
{
    // By now the derived part is gone, so an override of Release in a derived class does not run
    // here.
    ProtobufProtocol::Release();
}

bool ProtobufProtocol::Init(int iTransportKind, bool bCompress, unsigned int uiCompressionThreshold,
                            const TlsSettings& tlsSettings)
{
    // A repeated Init drops the previous transport first. The qualified call skips any override of
    // Release.
    ProtobufProtocol::Release();
    m_pDataTransport = CreateTransport(iTransportKind, tlsSettings);
    if (!m_pDataTransport)
    {
        return false;
    }
    m_pDataTransport->Start();
    // Passes on a sink that was set before Init, when there was no transport to give it to.
    m_pDataTransport->SetLogSink(m_pLogSink);
    m_pListener = std::make_unique<TransportListenerImpl>(this);
    m_pDataTransport->SetListener(m_pListener.get());
    m_bCompression = bCompress;
    m_uiCompressionThreshold = uiCompressionThreshold;
    return true;
}

bool ProtobufProtocol::Release()
{
    // Tested directly rather than through HasTransport: Init and the destructor also come here
    // when there is no transport, which is no misuse to assert on.
    if (m_pDataTransport)
    {
        m_pDataTransport->Stop();
    }
    // The transport holds a bare pointer to the listener, so it has to go first.
    m_pDataTransport.reset();
    m_pListener.reset();
    return true;
}

void ProtobufProtocol::Update()
{
    if (HasTransport())
    {
        m_pDataTransport->Update();
    }
    // Without this a summary would wait for the next dropped packet, which may not come. The test
    // saves reading the clock on Updates with nothing left out.
    if (m_droppedLines.HasLeftOut())
    {
        SumUpDroppedLines(DroppedLines::Clock::now());
    }
}

void ProtobufProtocol::Connect(const std::string& strHost, const std::string& strPort)
{
    if (HasTransport())
    {
        m_pDataTransport->Connect(strHost, strPort);
    }
}

void ProtobufProtocol::Close()
{
    if (HasTransport())
    {
        m_pDataTransport->Close();
    }
}

void ProtobufProtocol::OnConnected()
{
    if (HasTransport())
    {
        m_pDataTransport->BeginReading();
    }
}

bool ProtobufProtocol::HasTransport() const
{
    SDK_ASSERT_TEXT(m_pDataTransport, "m_pDataTransport", "the game-center protocol is used before Init");
    return m_pDataTransport != nullptr;
}

void ProtobufProtocol::OnSent() {}

void ProtobufProtocol::OnSendFailed(const std::string& strBytes)
{
    // Our own envelope: only the token and the type are needed.
    GC::Core::Packet packet;
    packet.ParsePartialFromString(strBytes);
    // The token is the one Send returned for this message, so the caller can match the failure to
    // its request.
    OnRequestFailed(packet.token(), packet.type());
}

void ProtobufProtocol::OnPacket(const std::string& strBytes)
{
    GC::Core::Packet packet;
    if (!packet.ParseFromString(strBytes))
    {
        LogDropped("Dropped a frame of " + std::to_string(strBytes.size()) + " bytes: not a packet\n");
        return;
    }
    // Points at whichever buffer holds the plain payload, which avoids a copy. strInflated is
    // declared outside the branch so that it still exists when the callback is invoked.
    const std::string* pPayload = &packet.message();
    std::string strInflated;
    // The field's presence decides, not its value: an announced size of 0 still goes through
    // Uncompress.
    if (packet.has_sizebeforecompression())
    {
        // Checked before anything is inflated. An announcement of exactly 16777216 bytes passes,
        // 16777217 is refused.
        if (packet.sizebeforecompression() > MAX_UNCOMPRESSED_SIZE)
        {
            RefuseOversizedPayload(packet.sizebeforecompression());
            return;
        }
        if (!Uncompress(packet.message(), packet.sizebeforecompression(), strInflated))
        {
            LogDropped("Dropped a packet of type " + PrintableTypeName(packet.type()) +
                       ": its payload does not inflate to the announced " +
                       std::to_string(packet.sizebeforecompression()) + " bytes\n");
            return;
        }
        pPayload = &strInflated;
    }
    // find leaves the map as it is; operator[] would add an empty entry for every unknown name a
    // peer sends.
    const auto it = m_mapCallbacks.find(packet.type());
    if (it == m_mapCallbacks.end())
    {
        LogDropped("Dropped a packet of unknown type " + PrintableTypeName(packet.type()) + "\n");
        return;
    }
    if (!it->second->Invoke(*pPayload, packet.token()))
    {
        LogDropped("Dropped a packet of type " + PrintableTypeName(packet.type()) + ": its payload does not parse\n");
    }
}

void ProtobufProtocol::LogDropped(const std::string& strLine)
{
    const auto now = DroppedLines::Clock::now();
    // The count of earlier lines is written ahead of the new one, and both steps judge the same
    // moment.
    SumUpDroppedLines(now);
    if (m_droppedLines.Admit(now))
    {
        GetLog().Write(strLine);
    }
}

void ProtobufProtocol::SumUpDroppedLines(DroppedLines::Clock::time_point now)
{
    const std::string strSummary = m_droppedLines.TakeSummary(now, "packets");
    if (!strSummary.empty())
    {
        GetLog().Write(strSummary + "\n");
    }
}

void ProtobufProtocol::RefuseOversizedPayload(std::uint32_t uiAnnouncedSize)
{
    const std::string strMessage = "payload of " + std::to_string(uiAnnouncedSize) +
                                   " uncompressed bytes announced, more than the limit of " +
                                   std::to_string(MAX_UNCOMPRESSED_SIZE);
    // Written directly, not through LogDropped, so this line is never among those left out.
    GetLog().Write("Error: " + strMessage + "\n");
    // Closing comes before OnError so that the handler may connect again at once; nothing here
    // closes the connection after it.
    Close();
    OnError(Error{0, 0, ERROR_LABEL_UNCOMPRESSED_SIZE_TOO_LARGE, strMessage});
}

int ProtobufProtocol::Send(const google::protobuf::Message& message)
{
    if (!HasTransport())
    {
        return 0;
    }
    // A token is used up even when the connection is closed. The failure is then reported under it
    // from a later transport Update, not from inside Send, so the caller can note the returned
    // token first.
    const std::uint32_t uiToken = m_uiTokenCounter++;
    // The short name has no package, so types of the same name in different packages would share
    // one callback entry.
    const std::string& strType = message.GetDescriptor()->name();
    // Also caches the sizes the in-place serialization below relies on.
    const std::size_t uiSize = message.ByteSizeLong();

    // The threshold itself is still sent plain: with 1024, a payload of 1024 bytes goes out
    // uncompressed and one of 1025 is compressed.
    if (uiSize <= static_cast<std::size_t>(INT_MAX) && !(m_bCompression && uiSize > m_uiCompressionThreshold))
    {
        // Partial: a message missing a required field goes out as it is (its
        // parse fails on the other side); the protobuf runtime would refuse it.
        SendPacket(*m_pDataTransport, uiToken, strType, uiSize, nullptr,
                   [&message](std::uint8_t* pTarget) { return message.SerializeWithCachedSizesToArray(pTarget); });
    }
    else
    {
        // Kept from packet to packet, so compressing allocates nothing.
        m_strSerialized.clear();
        message.SerializePartialToString(&m_strSerialized);
        const std::uint32_t uiSerialized = static_cast<std::uint32_t>(m_strSerialized.size());
        m_strCompressed.clear();
        // Should compression fail (zlib out of memory), the payload goes out as it is.
        const bool bCompressed = m_bCompression && m_strSerialized.size() > m_uiCompressionThreshold &&
                                 m_deflater.Compress(m_strSerialized, m_strCompressed);
        const std::string& strMessage = bCompressed ? m_strCompressed : m_strSerialized;
        // The uncompressed size is sent only with a compressed payload, because its presence is
        // what makes the receiver inflate.
        SendPacket(*m_pDataTransport, uiToken, strType, strMessage.size(), bCompressed ? &uiSerialized : nullptr,
                   [&strMessage](std::uint8_t* pTarget)
                   {
                       return google::protobuf::io::CodedOutputStream::WriteRawToArray(
                           strMessage.data(), static_cast<int>(strMessage.size()), pTarget);
                   });
        // Must follow SendPacket: strMessage is a reference to one of these two buffers, not a
        // copy.
        ShrinkScratch(m_strSerialized);
        ShrinkScratch(m_strCompressed);
    }
    // Tokens above 2147483647 come back as negative numbers; converting back to std::uint32_t
    // gives the value the callbacks receive.
    return static_cast<int>(uiToken);
}

void ProtobufProtocol::SetLogSink(LogSink* pLogSink)
{
    // The pointer is never null, which lets GetLog dereference it unchecked.
    m_pLogSink = pLogSink ? pLogSink : &GetStdOutLogSink();
    if (m_pDataTransport)
    {
        // The transport keeps its own sink setting, so a running one has to be told of the change.
        m_pDataTransport->SetLogSink(m_pLogSink);
    }
}
} // namespace GC2Client
