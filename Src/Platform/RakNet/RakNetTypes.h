#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// The match transport's basic types: addresses, packets, priorities and
// reliabilities, as the kit's session speaks them.
namespace RakNet
{
using MessageID = unsigned char;
using RakNetTime = uint32_t;

// An IPv4 address and port. The address is kept as the four bytes a.b.c.d in
// memory order (network order when read as one word), the port in host order.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;

    SystemAddress() = default;
    SystemAddress(uint32_t uiBinaryAddress, uint16_t usPort) : binaryAddress(uiBinaryAddress), port(usPort) {}
    SystemAddress(const char* szDotted, uint16_t usPort);

    // "a.b.c.d", with ":port" when asked.
    std::string ToString(bool bWritePort = true) const;
    // A dotted address, or a host name resolved through DNS; false (address
    // unassigned) when neither works.
    bool SetBinaryAddress(const char* szHost);
    // The four bytes a, b, c, d.
    void GetBytes(unsigned char abBytes[4]) const;
    static SystemAddress FromBytes(const unsigned char abBytes[4], uint16_t usPort)
    {
        SystemAddress address;
        std::memcpy(&address.binaryAddress, abBytes, 4);
        address.port = usPort;
        return address;
    }

    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    // The 32-bit address value, then the port.
    bool operator<(const SystemAddress& other) const
    {
        return binaryAddress < other.binaryAddress || (binaryAddress == other.binaryAddress && port < other.port);
    }
    bool operator>(const SystemAddress& other) const { return other < *this; }
};

extern const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;

// One received message. data[0] is its message number; the peer owns it until
// DeallocatePacket.
struct Packet
{
    SystemAddress systemAddress;
    unsigned int length = 0;
    unsigned int bitSize = 0;
    unsigned char* data = nullptr;
};

// A socket the peer opens at start-up: a port (0: any free port) and an
// optional local address to bind (empty: every interface).
struct SocketDescriptor
{
    SocketDescriptor() = default;
    SocketDescriptor(unsigned short usPort, const char* szHostAddress);

    unsigned short port = 0;
    char hostAddress[32] = {};
};

enum PacketPriority
{
    SYSTEM_PRIORITY,
    HIGH_PRIORITY,
    MEDIUM_PRIORITY,
    LOW_PRIORITY,
    NUMBER_OF_PRIORITIES
};

// How a message travels. Sequenced kinds drop late arrivals; ordered kinds
// hold later messages back until earlier ones arrive, per ordering channel.
enum PacketReliability
{
    UNRELIABLE,
    UNRELIABLE_SEQUENCED,
    RELIABLE,
    RELIABLE_ORDERED,
    RELIABLE_SEQUENCED
};

constexpr int NUMBER_OF_ORDERED_STREAMS = 32;

// What a plug-in tells the peer to do with a packet it has seen.
enum PluginReceiveResult
{
    RR_STOP_PROCESSING_AND_DEALLOCATE = 0,
    RR_CONTINUE_PROCESSING,
    RR_STOP_PROCESSING
};

// Milliseconds of a monotonic clock.
RakNetTime GetTime();
} // namespace RakNet
