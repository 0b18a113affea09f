#pragma once

// The transport's own message numbers, as peers send and expect them; the
// kit's messages start at ID_USER_PACKET_ENUM.
namespace RakNet
{
enum DefaultMessageIDTypes : unsigned char
{
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_PONG = 26,
    ID_ADVERTISE_SYSTEM = 27,
    // Punch-through between a peer, its facilitator and the peer it wants to reach.
    ID_NAT_PUNCHTHROUGH_REQUEST = 70,
    ID_NAT_CONNECT_AT = 71,
    ID_NAT_TARGET_NOT_CONNECTED = 72,
    // A fully connected group: the systems a newcomer should also connect to.
    ID_MESH_GROUP = 73,
    // The systems the sender is connected to, replacing what it told before.
    ID_CONNECTION_GRAPH_UPDATE = 74,
    // A message on its way through other systems to one that is not connected to the sender.
    ID_ROUTED_MESSAGE = 75,
    ID_USER_PACKET_ENUM = 83
};
} // namespace RakNet
