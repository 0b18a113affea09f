#pragma once

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/RakNetTypes.h"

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
unsigned int WriteDataHeader(const CDataPacket& packet, uint8_t (&abHeader)[MAX_DATA_HEADER]);
bool ReadData(const RakNet::Packet& packet, CDataPacket& out);
void WriteNewHost(RakNet::BitStream& stream, const std::vector<RakNet::SystemAddress>& vAddresses);
bool ReadNewHost(const RakNet::Packet& packet, std::vector<RakNet::SystemAddress>& vAddresses);
void WriteAdvertiseResponse(RakNet::BitStream& stream, const void* pData, uint32_t uiSize);
// Whether the payload of an ID_ADVERTISE_SYSTEM packet is an advertise request.
bool IsAdvertiseRequest(const RakNet::Packet& packet);
bool ReadInfoHost(const RakNet::Packet& packet, CInfoHostPacket& out);
} // namespace Sdk::Win32::RakNet2
