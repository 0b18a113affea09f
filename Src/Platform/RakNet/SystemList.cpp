/*
 * Gets the list of connected systems from a peer and moves such lists in and out of bit streams.
 */
#include "Platform/RakNet/SystemList.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/RakPeerInterface.h"

namespace RakNet
{
namespace
{
// One entry on the wire: 32 address bits and 16 port bits.
constexpr uint64_t ADDRESS_BITS = 48;
} // namespace

std::vector<SystemAddress> GetConnectedSystems(const RakPeerInterface& peer)
{
    std::vector<SystemAddress> vConnected(peer.GetMaximumNumberOfPeers());
    // The count goes in as the room in the vector and comes back as the number of addresses filled
    // in, to which the vector is then cut.
    unsigned short usCount = static_cast<unsigned short>(vConnected.size());
    peer.GetConnectionList(vConnected.data(), &usCount);
    vConnected.resize(usCount);
    return vConnected;
}

void WriteSystemList(BitStream& stream, const std::vector<SystemAddress>& vSystems)
{
    stream.Write(static_cast<uint16_t>(vSystems.size()));
    for (const SystemAddress& address : vSystems)
    {
        stream.Write(address.binaryAddress);
        stream.Write(address.port);
    }
}

bool ReadSystemList(BitStream& stream, unsigned short usMaxCount, std::vector<SystemAddress>& vSystems)
{
    vSystems.clear();
    uint16_t usCount = 0;
    // A count of 3 needs 144 unread bits. Testing this before the resize means the reads below
    // cannot run short.
    if (!stream.Read(usCount) || usCount > usMaxCount ||
        uint64_t(usCount) * ADDRESS_BITS > uint64_t(stream.GetNumberOfUnreadBits()))
    {
        return false;
    }
    vSystems.resize(usCount);
    for (SystemAddress& address : vSystems)
    {
        stream.Read(address.binaryAddress);
        stream.Read(address.port);
    }
    return true;
}
} // namespace RakNet
