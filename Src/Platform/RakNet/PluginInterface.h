#pragma once

#include "Platform/RakNet/RakNetTypes.h"

namespace RakNet
{
class RakPeerInterface;

// A plug-in sees what its peer does, on the thread that calls the peer's
// Receive: each received packet before the application (in attachment
// order; a plug-in may keep it from the later ones and from the
// application), each service round, raw datagrams, and connections that close.
class PluginInterface
{
public:
    virtual ~PluginInterface() = default;

    virtual void OnAttach(RakPeerInterface* /*pPeer*/) {}
    virtual void OnDetach(RakPeerInterface* /*pPeer*/) {}
    virtual void OnStartup(RakPeerInterface* /*pPeer*/) {}
    virtual void Update(RakPeerInterface* /*pPeer*/) {}
    virtual PluginReceiveResult OnReceive(RakPeerInterface* /*pPeer*/, Packet* /*pPacket*/)
    {
        return RR_CONTINUE_PROCESSING;
    }
    // Whether OnReceive may act on packets whose first byte is ucMessage, or
    // keep them from anyone; asked for every value when the plug-in is
    // attached, so the answer must never change. A packet that no attached
    // plug-in acts on skips the plug-ins: most packets are application
    // messages that every plug-in would only let through.
    virtual bool ReceivesMessage(MessageID /*ucMessage*/) const { return true; }
    virtual void OnShutdown(RakPeerInterface* /*pPeer*/) {}
    virtual void OnCloseConnection(RakPeerInterface* /*pPeer*/, SystemAddress /*systemAddress*/) {}
    // A datagram outside any connection, sent or received on the peer's socket.
    virtual void OnDirectSocketSend(const char* /*pData*/, unsigned int /*uiBitsUsed*/, SystemAddress /*remote*/) {}
    virtual void OnDirectSocketReceive(const char* /*pData*/, unsigned int /*uiBitsUsed*/, SystemAddress /*remote*/) {}
};
} // namespace RakNet
