#pragma once

#include "Platform/RakNet/RakNetTypes.h"

#include <vector>

namespace RakNet
{
class BitStream;
class RakPeerInterface;

// The systems the peer has an open connection to.
std::vector<SystemAddress> GetConnectedSystems(const RakPeerInterface& peer);

// A list of systems as the plug-ins send it: a 16-bit count, then each 32-bit address and 16-bit port.
void WriteSystemList(BitStream& stream, const std::vector<SystemAddress>& vSystems);
// False, with nothing kept, when the count is above usMaxCount or more than the bits left.
bool ReadSystemList(BitStream& stream, unsigned short usMaxCount, std::vector<SystemAddress>& vSystems);
} // namespace RakNet
