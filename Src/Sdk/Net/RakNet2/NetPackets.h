#pragma once

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakNetTypes.h"
#include "Sdk/Common/Assert.h"

#include <cstdint>
#include <string>
#include <vector>

// The kit's session packets: one type byte, then fields in a bit stream.
// Readers check every size against what is left before reading or
// allocating; a packet that fails is refused whole (false).
namespace Sdk::Win32::RakNet2
{
namespace EPacketType
{
enum : unsigned char
{
    PEER_INFOS = RakNet::ID_USER_PACKET_ENUM,
    CREATE_PLAYERS = 84,
    DISCONNED_PEER = 85,
    DATA = 86,
    ADVERTISE_REQUEST = 87,
    ADVERTISE_RESPONSE = 88,
    ADVERTISE_NAT = 89,
    NEW_HOST = 90,
    NAT_HOST_STARTHOSTING = 91,
    NAT_CLIENT_TRYJOIN = 92,
    NAT_FACILITATOR_INFOHOST = 93,
    FORWARDEDDATA = 94,
    RELAYDATA = 95,
    NAT_CLIENT_CONNECTBACK = 96,
};
} // namespace EPacketType

// Strings the kit reads land in buffers of this size (longer ones are cut).
constexpr int KIT_STRING_BUFFER = 256;
// Strings the facilitator exchange carries whole, within a packet.
constexpr int NAT_STRING_BUFFER = 4096;
constexpr uint32_t MAX_PAYLOAD = 65535;

struct CPeerInfosPacket
{
    uint16_t usIndex = 0;
    bool bNoInfos = false;
    std::string strLogin;
    std::vector<uint8_t> vData;
    RakNet::SystemAddress address;
};

struct CCreatePlayersEntry
{
    uint16_t usIndex = 0;
    bool bIsReceiver = false;
    std::string strName;
    std::vector<uint8_t> vData;
    RakNet::SystemAddress address;
};

// DATA, FORWARDEDDATA and RELAYDATA; the index is the sender (FORWARDEDDATA)
// or the destination (RELAYDATA). The payload is not copied: it points into
// the caller's bytes when writing and into the packet when read.
struct CDataPacket
{
    unsigned char ucType = EPacketType::DATA;
    uint8_t ucIndex = 0;
    const uint8_t* pPayload = nullptr;
    uint32_t uiSize = 0;
};

struct CInfoHostPacket
{
    RakNet::SystemAddress publicAddress;
    RakNet::SystemAddress privateAddress;
};

// An address field: the four bytes a, b, c, d, then a 16-bit port.
void WriteAddress(RakNet::BitStream& stream, const RakNet::SystemAddress& address);
bool ReadAddress(RakNet::BitStream& stream, RakNet::SystemAddress& address);
void WriteString(RakNet::BitStream& stream, const std::string& strText);
bool ReadString(RakNet::BitStream& stream, std::string& strText, int iBufferSize = KIT_STRING_BUFFER);
// A 32-bit size, then that many bytes.
bool ReadSizedBlock(RakNet::BitStream& stream, std::vector<uint8_t>& vBlock);

void WritePeerInfos(RakNet::BitStream& stream, const CPeerInfosPacket& packet);
bool ReadPeerInfos(const RakNet::Packet& packet, CPeerInfosPacket& out);
void WriteCreatePlayers(RakNet::BitStream& stream, const std::vector<CCreatePlayersEntry>& vEntries);
bool ReadCreatePlayers(const RakNet::Packet& packet, std::vector<CCreatePlayersEntry>& vEntries);
void WriteDisconnedPeer(RakNet::BitStream& stream, uint16_t usIndex);
bool ReadDisconnedPeer(const RakNet::Packet& packet, uint16_t& usIndex);
// Payloads above 65535 bytes cannot travel: false, nothing written.
bool WriteData(RakNet::BitStream& stream, const CDataPacket& packet);
// The fields of a data packet before its payload: type, index (all but
// DATA), 16-bit size. Answers their length; 0 when the payload cannot travel.
constexpr unsigned int MAX_DATA_HEADER = 4;
// Inline: every message of a match goes through these two.
inline unsigned int DataHeaderLength(unsigned char ucType)
{
    return ucType == EPacketType::DATA ? 3u : 4u;
}
inline unsigned int WriteDataHeader(const CDataPacket& packet, uint8_t (&abHeader)[MAX_DATA_HEADER])
{
    if (packet.uiSize > MAX_PAYLOAD || (packet.pPayload == nullptr && packet.uiSize > 0))
    {
        return 0;
    }
    const unsigned int uiLength = DataHeaderLength(packet.ucType);
    abHeader[0] = packet.ucType;
    abHeader[1] = packet.ucIndex;
    // The bit stream's 16-bit field: low byte first.
    abHeader[uiLength - 2] = static_cast<uint8_t>(packet.uiSize);
    abHeader[uiLength - 1] = static_cast<uint8_t>(packet.uiSize >> 8);
    return uiLength;
}
// Reads the packet of out.ucType's kind (DATA, FORWARDEDDATA or RELAYDATA).
inline bool ReadData(const RakNet::Packet& packet, CDataPacket& out)
{
    SDK_ASSERT_TEXT(packet.length > 0 && packet.data[0] == out.ucType, "Packet.data[0] == EPacketType",
                    out.ucType == EPacketType::DATA ? "CNetManagerRakNet2::UnpackDataPacket >> Incoherent call"
                    : out.ucType == EPacketType::FORWARDEDDATA ? "CNetManagerRakNet2::UnpackForwardedDataPacket >> "
                                                                 "Incoherent call"
                                                               : "CNetManagerRakNet2::UnpackRelayDataPacket >> "
                                                                 "Incoherent call");
    // Every field is whole bytes, read where WriteDataHeader puts them.
    const unsigned int uiHeader = DataHeaderLength(out.ucType);
    if (packet.length < uiHeader)
    {
        return false;
    }
    if (out.ucType != EPacketType::DATA)
    {
        out.ucIndex = packet.data[1];
    }
    const uint32_t uiSize = uint32_t(packet.data[uiHeader - 2]) | uint32_t(packet.data[uiHeader - 1]) << 8;
    if (uiSize > packet.length - uiHeader)
    {
        return false;
    }
    out.pPayload = packet.data + uiHeader;
    out.uiSize = uiSize;
    return true;
}
void WriteNewHost(RakNet::BitStream& stream, const std::vector<RakNet::SystemAddress>& vAddresses);
bool ReadNewHost(const RakNet::Packet& packet, std::vector<RakNet::SystemAddress>& vAddresses);
// The largest advertise data a LAN enumeration takes in an answer; its
// requests are padded so that such an answer is never larger than them.
constexpr uint32_t MAX_ADVERTISE_DATA = 1024;
constexpr uint32_t ADVERTISE_REQUEST_BYTES = 1 + 4 + MAX_ADVERTISE_DATA;
void WriteAdvertiseResponse(RakNet::BitStream& stream, const void* pData, uint32_t uiSize);
// The data of an ID_ADVERTISE_SYSTEM answer: its announced size must be what
// follows it, and at most MAX_ADVERTISE_DATA.
bool ReadAdvertiseResponse(const RakNet::Packet& packet, std::vector<uint8_t>& vData);
// Whether the payload of an ID_ADVERTISE_SYSTEM packet is an advertise request.
bool IsAdvertiseRequest(const RakNet::Packet& packet);
bool ReadInfoHost(const RakNet::Packet& packet, CInfoHostPacket& out);
} // namespace Sdk::Win32::RakNet2
