#pragma once

#include "Platform/RakNet/RakNetTypes.h"
#include "Sdk/Net/IPv4Address.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RakNet
{
class BitStream;
class ConnectionGraph;
class FullyConnectedMesh;
class RakPeerInterface;
class Router;
} // namespace RakNet

namespace Sdk
{
class CDataTree;
}

namespace Sdk::Win32::RakNet2
{
class CNetManager;
class CMangerRaknetPluginPlayersManagement;
struct CDataPacket;
class NatHostPlugin;
class NatClientPlugin;

// The session of a kit network manager: the transport peer and its plug-ins.
// It collects the peer's packets once per frame on the game thread and turns
// them into calls on its manager. Data from other peers is checked before it
// is acted on: a packet that fails is dropped with a warning.
class CNetManagerRakNet2
{
public:
    explicit CNetManagerRakNet2(CNetManager* pThis);
    virtual ~CNetManagerRakNet2();
    CNetManagerRakNet2(const CNetManagerRakNet2&) = delete;
    CNetManagerRakNet2& operator=(const CNetManagerRakNet2&) = delete;

    virtual CIPv4Address GetUrl();
    virtual void ApplyTimeout();
    virtual void ApplyNetworkSim(double dMaxSendBPS, int iMinExtraPingMs, int iExtraPingVarianceMs);

    bool Init(int iPort, int iMaxPlayers, bool bIsHost, const CDataTree* pSettings);
    void Shutdown();
    void Update(unsigned int uiFrameTimeMs);

    bool Join(const std::string& strJoinUrl);
    bool StartToWaitConnections(const std::string& strHostName);
    bool StopWaiting();

    bool SendBuffer(const void* pData, uint32_t uiSize, uint32_t uiIndex);
    void Send(const RakNet::BitStream& stream, const RakNet::SystemAddress& address);
    void SendToList(const RakNet::BitStream& stream, const std::vector<RakNet::SystemAddress>& vAddresses);
    void SendToHost(const void* pData, uint32_t uiSize);
    void BroadcastToClients(const RakNet::SystemAddress& sender, const void* pData, uint32_t uiSize);
    void SendPeerInfos(const RakNet::Packet& packet);

    RakNet::SystemAddress GetHostAddress() const;
    uint16_t GetPeerIndexBySystemAddress(const RakNet::SystemAddress& address) const;
    RakNet::SystemAddress GetPeerSystemAddressByIndex(uint16_t usIndex) const;

    void PostOnCreatePlayer(bool bSelf, uint16_t usIndex, const std::string& strName, const void* pData,
                            uint32_t uiSize, const RakNet::SystemAddress& address);
    void PostOnDestroyPlayer(uint16_t usIndex, const std::string& strName);
    void ChangeHost(uint16_t usNewIndex);
    void UnpackCreatePlayersPacket(const RakNet::Packet& packet);
    void UnpackNewHostPacket(const RakNet::Packet& packet);

    std::string GetPeerStatistics(uint32_t uiIndex);
    int GetPing(uint32_t uiIndex) const;
    int GetAveragePing(uint32_t uiIndex) const;

    // Acts on one packet that the plug-ins let through.
    void HandlePacket(const RakNet::Packet& packet);

    // Whether the address is the facilitator's, address and port both.
    bool IsFacilitator(const RakNet::SystemAddress& address) const;

    CNetManager* GetManager() const { return m_pThis; }
    RakNet::RakPeerInterface* GetPeer() const { return m_pPeer; }
    CMangerRaknetPluginPlayersManagement* GetPlayersPlugin() const { return m_pRakSessionPeersManagementPlugin.get(); }
    NatClientPlugin* GetNatClientPlugin() const { return m_pNatClientPlugin.get(); }
    NatHostPlugin* GetNatHostPlugin() const { return m_pNatHostPlugin.get(); }
    RakNet::FullyConnectedMesh* GetFullyConnectedMesh() const { return m_pFullyConnectedMesh.get(); }
    RakNet::ConnectionGraph* GetConnectionGraph() const { return m_pConnectionGraph.get(); }
    RakNet::Router* GetRouter() const { return m_pRouter.get(); }
    bool IsFullyConnected() const { return m_bFullyConnected; }
    bool UsesRouterPlugin() const { return m_bUseRouterPlugin; }
    bool UsesHostAsHub() const { return m_bUseHostAsHub; }
    bool IsStarted() const;

    // LAN discovery (see CNetManager::EnumerateHosts): the requests go out
    // now and from Update, answers are taken until the enumeration ends.
    bool StartHostsEnum(const CIPv4Address& address, uint16_t usFirstPort, uint16_t usPortCount, int iCount,
                        int iRetryIntervalMs, int iTimeoutMs);
    bool IsEnumeratingHosts() const { return m_hostsEnum.iRoundsLeft > 0 || m_hostsEnum.iTimeLeftMs > 0; }
    int GetSecondPort() const { return m_iSecondPort; }

    std::string m_strFacilitatorAddress;
    int m_iFacilitatorPort = -1;

private:
    void HandleData(const RakNet::Packet& packet);
    void HandleForwardedData(const RakNet::Packet& packet);
    void HandleRelayData(const RakNet::Packet& packet);
    void AnswerAdvertise(const RakNet::Packet& packet);
    void ReadHostAnswer(const RakNet::Packet& packet);
    void SendHostsEnumRound();
    void UpdateHostsEnum(unsigned int uiFrameTimeMs);
    bool IsHostAddress(const RakNet::SystemAddress& address) const;
    void Deliver(const CDataPacket& data, uint32_t uiSender);
    // BroadcastToClients once this peer is known to host.
    void PassOnToClients(const RakNet::SystemAddress& sender, const void* pData, uint32_t uiSize);
    // Sends without the host as hub: one packet to every other peer of the session.
    void SendToEveryPeer(const void* pData, uint32_t uiSize);
    void SendData(unsigned char ucType, uint8_t ucIndex, const void* pData, uint32_t uiSize,
                  const RakNet::SystemAddress& to);

    CNetManager* m_pThis;
    RakNet::RakPeerInterface* m_pPeer;
    std::unique_ptr<CMangerRaknetPluginPlayersManagement> m_pRakSessionPeersManagementPlugin;
    std::unique_ptr<RakNet::Router> m_pRouter;
    std::unique_ptr<RakNet::FullyConnectedMesh> m_pFullyConnectedMesh;
    std::unique_ptr<RakNet::ConnectionGraph> m_pConnectionGraph;
    std::unique_ptr<NatHostPlugin> m_pNatHostPlugin;
    std::unique_ptr<NatClientPlugin> m_pNatClientPlugin;
    int m_iSecondPort = -1;
    bool m_bFullyConnected = false;
    bool m_bUseRouterPlugin = false;
    bool m_bUseHostAsHub = true;
    bool m_bIsHostSession = false;

    struct CHostsEnum
    {
        RakNet::SystemAddress target;
        uint16_t usPortCount = 0;
        int iRoundsLeft = 0;
        int iRetryIntervalMs = 0;
        int iSinceRoundMs = 0;
        // Counted down once the last round is out.
        int iTimeLeftMs = 0;
        int iTimeoutMs = 0;
    } m_hostsEnum;
};
} // namespace Sdk::Win32::RakNet2
