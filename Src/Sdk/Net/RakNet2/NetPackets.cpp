/*
 * Turns session messages into bit streams and back again. Writers put a type byte first and then
 * the fields; the matching reader takes the fields in the same order and width, so the two must
 * change together. Sizes and counts that come from a packet are compared with the bits still
 * unread before memory is reserved for them. Readers report malformed input by returning false,
 * and their output may then be partly filled, so callers should use it only after true.
 */
#include "Sdk/Net/RakNet2/NetPackets.h"

#include <cstring>

#include "Platform/RakNet/StringCompressor.h"
#include "Sdk/Common/Assert.h"

namespace Sdk::Win32::RakNet2
{
namespace
{
// The smallest CREATE_PLAYERS entry: an index and the is-receiver flag.
constexpr uint64_t MIN_ENTRY_BITS = 17;
// An address field: four bytes and a port.
constexpr uint64_t ADDRESS_BITS = 48;

// The size comes from the sender, so it is checked before the resize; otherwise a few bytes could
// demand a huge allocation. The product is taken in 64 bits: a size of 0x20000000 times 8 would
// wrap to 0 in 32 bits and pass.
bool ReadBlock(RakNet::BitStream& stream, uint32_t uiSize, std::vector<uint8_t>& vBlock)
{
    if (uint64_t(uiSize) * 8u > stream.GetNumberOfUnreadBits())
    {
        return false;
    }
    vBlock.resize(uiSize);
    return stream.Read(vBlock.data(), uiSize);
}
} // namespace

// Takes six bytes, four for the IP and two for the port, which is the width ADDRESS_BITS counts
// on.
void WriteAddress(RakNet::BitStream& stream, const RakNet::SystemAddress& address)
{
    unsigned char abBytes[4];
    address.GetBytes(abBytes);
    stream.Write(abBytes, 4);
    stream.Write(address.port);
}

// Decodes into locals first, so the caller's address keeps its old value when the stream runs
// short.
bool ReadAddress(RakNet::BitStream& stream, RakNet::SystemAddress& address)
{
    unsigned char abBytes[4];
    uint16_t usPort = 0;
    if (!stream.Read(abBytes, 4) || !stream.Read(usPort))
    {
        return false;
    }
    address = RakNet::SystemAddress::FromBytes(abBytes, usPort);
    return true;
}

void WriteString(RakNet::BitStream& stream, const std::string& strText)
{
    // The limit passed to the compressor includes the terminator, hence the extra one: "abc"
    // passes 4, and passing 3 would lose the "c".
    RakNet::StringCompressor::Instance()->EncodeString(strText.c_str(), int(strText.size()) + 1, &stream);
}

// iBufferSize must be positive and includes the terminator, so it bounds the text to one character
// less. On failure strText is left unchanged.
bool ReadString(RakNet::BitStream& stream, std::string& strText, int iBufferSize)
{
    std::vector<char> vBuffer(size_t(iBufferSize), '\0');
    if (!RakNet::StringCompressor::Instance()->DecodeString(vBuffer.data(), iBufferSize, &stream))
    {
        return false;
    }
    // Assigned as a C string, so the result ends at the first zero and not at the buffer size.
    strText = vBuffer.data();
    return true;
}

bool ReadSizedBlock(RakNet::BitStream& stream, std::vector<uint8_t>& vBlock)
{
    uint32_t uiSize = 0;
    return stream.Read(uiSize) && ReadBlock(stream, uiSize, vBlock);
}

void WritePeerInfos(RakNet::BitStream& stream, const CPeerInfosPacket& packet)
{
    stream.Write(static_cast<unsigned char>(EPacketType::PEER_INFOS));
    stream.Write(packet.usIndex);
    stream.Write(packet.bNoInfos);
    // With bNoInfos set the packet ends here, and ReadPeerInfos stops at the same point.
    if (packet.bNoInfos)
    {
        return;
    }
    WriteString(stream, packet.strLogin);
    stream.Write(uint32_t(packet.vData.size()));
    stream.Write(packet.vData.data(), unsigned(packet.vData.size()));
    WriteAddress(stream, packet.address);
}

// The caller must already have chosen this reader by the type byte, as the assert states.
bool ReadPeerInfos(const RakNet::Packet& packet, CPeerInfosPacket& out)
{
    SDK_ASSERT_TEXT(packet.length > 0 && packet.data[0] == EPacketType::PEER_INFOS,
                    "Packet.data[0] == EPacketType::PEER_INFOS",
                    "CNetManagerRakNet2::UnpackPeerInfosPacket >> Incoherent call");
    // The false makes the stream read the packet's own memory without copying it, so the packet
    // must outlive the stream.
    RakNet::BitStream stream(packet.data, packet.length, false);
    stream.IgnoreBytes(1);
    // Clears what a reused object held, so a packet without infos doesn't leave an old login or
    // data behind.
    out = CPeerInfosPacket();
    if (!stream.Read(out.usIndex) || !stream.Read(out.bNoInfos))
    {
        return false;
    }
    // The short-circuit order is the wire order: login, sized data, address. A failed field stops
    // the reads after it.
    return out.bNoInfos ||
           (ReadString(stream, out.strLogin) && ReadSizedBlock(stream, out.vData) && ReadAddress(stream, out.address));
}

void WriteCreatePlayers(RakNet::BitStream& stream, const std::vector<CCreatePlayersEntry>& vEntries)
{
    stream.Write(static_cast<unsigned char>(EPacketType::CREATE_PLAYERS));
    stream.Write(uint16_t(vEntries.size()));
    for (const CCreatePlayersEntry& entry : vEntries)
    {
        stream.Write(entry.usIndex);
        stream.Write(entry.bIsReceiver);
        // A receiver entry is just index and flag, 17 bits. The flag takes one bit, so what
        // follows is generally not byte aligned and has to be read through the stream.
        if (entry.bIsReceiver)
        {
            continue;
        }
        WriteString(stream, entry.strName);
        stream.Write(uint32_t(entry.vData.size()));
        stream.Write(entry.vData.data(), unsigned(entry.vData.size()));
        WriteAddress(stream, entry.address);
    }
}

bool ReadCreatePlayers(const RakNet::Packet& packet, std::vector<CCreatePlayersEntry>& vEntries)
{
    SDK_ASSERT_TEXT(packet.length > 0 && packet.data[0] == EPacketType::CREATE_PLAYERS,
                    "Packet.data[0] == EPacketType::CREATE_PLAYERS",
                    "CNetManagerRakNet2::UnpackCreatePlayersPacket >> Incoherent call");
    RakNet::BitStream stream(packet.data, packet.length, false);
    stream.IgnoreBytes(1);
    uint16_t usCount = 0;
    vEntries.clear();
    // Rejects impossible counts before the reserve: a count of 100 needs at least 1700 unread
    // bits. Full entries are longer, so the reads in the loop still need their own checks.
    if (!stream.Read(usCount) || uint64_t(usCount) * MIN_ENTRY_BITS > stream.GetNumberOfUnreadBits())
    {
        return false;
    }
    vEntries.reserve(usCount);
    for (uint16_t i = 0; i < usCount; ++i)
    {
        CCreatePlayersEntry entry;
        if (!stream.Read(entry.usIndex) || !stream.Read(entry.bIsReceiver))
        {
            return false;
        }
        if (!entry.bIsReceiver && (!ReadString(stream, entry.strName) || !ReadSizedBlock(stream, entry.vData) ||
                                   !ReadAddress(stream, entry.address)))
        {
            // Entries read before the bad one stay in vEntries.
            return false;
        }
        vEntries.push_back(std::move(entry));
    }
    return true;
}

void WriteDisconnedPeer(RakNet::BitStream& stream, uint16_t usIndex)
{
    stream.Write(static_cast<unsigned char>(EPacketType::DISCONNED_PEER));
    stream.Write(usIndex);
}

bool ReadDisconnedPeer(const RakNet::Packet& packet, uint16_t& usIndex)
{
    SDK_ASSERT_TEXT(packet.length > 0 && packet.data[0] == EPacketType::DISCONNED_PEER,
                    "Packet.data[0] == EPacketType::DISCONNED_PEER",
                    "CNetManagerRakNet2::UnpackDisconnedPeerPacket >> Incoherent call");
    RakNet::BitStream stream(packet.data, packet.length, false);
    stream.IgnoreBytes(1);
    return stream.Read(usIndex);
}

bool WriteData(RakNet::BitStream& stream, const CDataPacket& packet)
{
    uint8_t abHeader[MAX_DATA_HEADER];
    // The header is built in a local buffer, so a refused packet, reported as size 0, leaves the
    // stream untouched.
    const unsigned int uiHeader = WriteDataHeader(packet, abHeader);
    if (uiHeader == 0)
    {
        return false;
    }
    stream.Write(abHeader, uiHeader);
    stream.Write(packet.pPayload, packet.uiSize);
    return true;
}

void WriteNewHost(RakNet::BitStream& stream, const std::vector<RakNet::SystemAddress>& vAddresses)
{
    stream.Write(static_cast<unsigned char>(EPacketType::NEW_HOST));
    stream.Write(uint16_t(vAddresses.size()));
    for (const RakNet::SystemAddress& address : vAddresses)
    {
        WriteAddress(stream, address);
    }
}

bool ReadNewHost(const RakNet::Packet& packet, std::vector<RakNet::SystemAddress>& vAddresses)
{
    SDK_ASSERT_TEXT(packet.length > 0 && packet.data[0] == EPacketType::NEW_HOST,
                    "Packet.data[0] == EPacketType::NEW_HOST",
                    "CNetManagerRakNet2::UnpackNewHostPacket >> Incoherent call");
    RakNet::BitStream stream(packet.data, packet.length, false);
    stream.IgnoreBytes(1);
    uint16_t usCount = 0;
    vAddresses.clear();
    // Entries have a fixed width, so this one test covers the whole list: 3 addresses need 144
    // bits. That is why the loop below doesn't check each ReadAddress.
    if (!stream.Read(usCount) || uint64_t(usCount) * ADDRESS_BITS > stream.GetNumberOfUnreadBits())
    {
        return false;
    }
    vAddresses.resize(usCount);
    for (RakNet::SystemAddress& address : vAddresses)
    {
        ReadAddress(stream, address);
    }
    return true;
}

// Writes no ID_ADVERTISE_SYSTEM byte; RakNet puts it in front when the data is sent as an
// advertisement, so the reader finds this type at offset 1.
void WriteAdvertiseResponse(RakNet::BitStream& stream, const void* pData, uint32_t uiSize)
{
    stream.Write(static_cast<unsigned char>(EPacketType::ADVERTISE_RESPONSE));
    stream.Write(uiSize);
    stream.Write(static_cast<const char*>(pData), uiSize);
}

bool ReadAdvertiseResponse(const RakNet::Packet& packet, std::vector<uint8_t>& vData)
{
    constexpr uint32_t HEADER = 2 + 4;
    // The length test must come first: it protects the two byte reads and keeps packet.length -
    // HEADER below from wrapping.
    if (packet.length < HEADER || packet.data[0] != RakNet::ID_ADVERTISE_SYSTEM ||
        packet.data[1] != EPacketType::ADVERTISE_RESPONSE)
    {
        return false;
    }
    uint32_t uiSize = 0;
    std::memcpy(&uiSize, packet.data + 2, 4);
    // The stated size must match the rest of the packet exactly: a 26-byte packet has to state 20.
    // Empty answers are refused too.
    if (uiSize == 0 || uiSize > MAX_ADVERTISE_DATA || uiSize != packet.length - HEADER)
    {
        return false;
    }
    vData.assign(packet.data + HEADER, packet.data + HEADER + uiSize);
    return true;
}

bool IsAdvertiseRequest(const RakNet::Packet& packet)
{
    return packet.length >= 2 && packet.data[0] == RakNet::ID_ADVERTISE_SYSTEM &&
           packet.data[1] == EPacketType::ADVERTISE_REQUEST;
}

// Skips the first byte without checking it, so the caller must know the packet's type. If the
// second address is cut short, publicAddress has already been overwritten.
bool ReadInfoHost(const RakNet::Packet& packet, CInfoHostPacket& out)
{
    RakNet::BitStream stream(packet.data, packet.length, false);
    stream.IgnoreBytes(1);
    return ReadAddress(stream, out.publicAddress) && ReadAddress(stream, out.privateAddress);
}
} // namespace Sdk::Win32::RakNet2
