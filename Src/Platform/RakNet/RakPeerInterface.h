#pragma once

#include "Platform/RakNet/RakNetStatistics.h"
#include "Platform/RakNet/RakNetTypes.h"

namespace RakNet
{
class BitStream;
class PluginInterface;

// A peer: one or more UDP sockets, its connections to other peers and its
// plug-ins. The peer has no thread of its own: Receive services the network,
// so everything (plug-in calls included) happens on the caller's thread.
class RakPeerInterface
{
public:
    virtual ~RakPeerInterface() = default;

    // Opens the sockets and allows up to uiMaxConnections connections in all.
    // The thread sleep time is kept for callers only.
    virtual bool Startup(unsigned short usMaxConnections, int iThreadSleepTimer,
                         const SocketDescriptor* pSocketDescriptors, unsigned int uiSocketDescriptorCount) = 0;
    virtual bool IsActive() const = 0;
    // Closes every connection (notifying the remote systems during up to
    // uiBlockDuration milliseconds) and the sockets. Plug-ins stay attached.
    virtual void Shutdown(unsigned int uiBlockDuration, unsigned char ucOrderingChannel = 0) = 0;

    virtual void SetMaximumIncomingConnections(unsigned short usNumberAllowed) = 0;
    virtual unsigned short GetMaximumIncomingConnections() const = 0;
    virtual unsigned short GetMaximumNumberOfPeers() const = 0;

    // Encryption of connections is not available on this transport: both
    // calls are kept so callers read as they would, and change nothing.
    virtual void InitializeSecurity(const char* pubKeyE, const char* pubKeyN, const char* privKeyP,
                                    const char* privKeyQ) = 0;
    virtual void DisableSecurity() = 0;

    // The bytes an unconnected ping of this peer is answered with.
    virtual void SetOfflinePingResponse(const char* pData, unsigned int uiLength) = 0;

    // Starts a connection attempt; its end arrives as a packet
    // (ID_CONNECTION_REQUEST_ACCEPTED or ID_CONNECTION_ATTEMPT_FAILED).
    // False when the attempt cannot start (not started, bad address, no room,
    // already connected or connecting there).
    virtual bool Connect(const char* szHost, unsigned short usRemotePort, const char* pPasswordData,
                         int iPasswordDataLength, unsigned int uiConnectionSocketIndex = 0) = 0;
    virtual void CloseConnection(SystemAddress target, bool bSendDisconnectionNotification,
                                 unsigned char ucOrderingChannel = 0) = 0;
    virtual bool IsConnected(SystemAddress target) const = 0;
    // Fills up to *pusNumberOfSystems addresses of open connections; sets the count.
    virtual bool GetConnectionList(SystemAddress* pRemoteSystems, unsigned short* pusNumberOfSystems) const = 0;

    // Unconnected messages: an ID_PONG comes back from a peer that answers.
    virtual void Ping(const char* szHost, unsigned short usRemotePort, bool bOnlyReplyOnAcceptingConnections,
                      unsigned int uiConnectionSocketIndex = 0) = 0;
    // The target receives ID_ADVERTISE_SYSTEM followed by the data.
    virtual void AdvertiseSystem(const char* szHost, unsigned short usRemotePort, const char* pData, int iDataLength,
                                 unsigned int uiConnectionSocketIndex = 0) = 0;

    // Broadcast sends to every connection but target (target may be unassigned).
    virtual bool Send(const char* pData, int iLength, PacketPriority priority, PacketReliability reliability,
                      char cOrderingChannel, SystemAddress target, bool bBroadcast) = 0;
    virtual bool Send(const BitStream* pBitStream, PacketPriority priority, PacketReliability reliability,
                      char cOrderingChannel, SystemAddress target, bool bBroadcast) = 0;
    // One message made of iParameters pieces laid end to end, each copied
    // once into what travels (a header and a payload need not be gathered first).
    virtual bool SendList(const char* const* ppData, const int* piLengths, int iParameters, PacketPriority priority,
                          PacketReliability reliability, char cOrderingChannel, SystemAddress target,
                          bool bBroadcast) = 0;
    // The next packet that the plug-ins let through, or null.
    virtual Packet* Receive() = 0;
    virtual void DeallocatePacket(Packet* pPacket) = 0;

    // The address of socket 0 on this machine.
    virtual SystemAddress GetInternalID(SystemAddress target = UNASSIGNED_SYSTEM_ADDRESS) const = 0;
    // This peer's address as the target told it it sees it (unassigned when
    // the target has told nothing); with an unassigned target, the first one known.
    virtual SystemAddress GetExternalID(SystemAddress target) const = 0;

    virtual int GetAveragePing(SystemAddress target) const = 0;
    virtual int GetLastPing(SystemAddress target) const = 0;
    virtual int GetLowestPing(SystemAddress target) const = 0;
    // Applies to one connection, or to every connection and every later one
    // when target is unassigned. A connection attempt fails after this time too.
    virtual void SetTimeoutTime(RakNetTime timeMS, SystemAddress target) = 0;
    // Null when there is no such connection. Valid until the next call.
    virtual RakNetStatistics* GetStatistics(SystemAddress target) = 0;
    // Adds delay to what this peer receives and limits what it sends (bits per
    // second; 0 no limit).
    virtual void ApplyNetworkSimulator(double dMaxSendBPS, unsigned short usMinExtraPing,
                                       unsigned short usExtraPingVariance) = 0;
    virtual bool IsNetworkSimulatorActive() const = 0;

    virtual void AttachPlugin(PluginInterface* pPlugin) = 0;
    virtual void DetachPlugin(PluginInterface* pPlugin) = 0;

    // Sends raw bytes through socket 0 outside any connection (punch-through).
    virtual void SendUnconnected(const char* pData, unsigned int uiLength, SystemAddress target) = 0;
};

class RakNetworkFactory
{
public:
    static RakPeerInterface* GetRakPeerInterface();
    static void DestroyRakPeerInterface(RakPeerInterface* pPeer);
};
} // namespace RakNet
