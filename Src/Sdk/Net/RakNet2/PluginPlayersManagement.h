#pragma once

#include "Platform/RakNet/PluginInterface.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Sdk::Win32::RakNet2
{
class CNetManagerRakNet2;

// The session's table of peers: which transport address holds which session
// index. The host hands the indices out (1 is itself, then 2, 3, ... never
// reused) and tells everybody who is in the session; a joining peer learns
// the session from the host and takes session news from the host only,
// except the announcement of a peer of the session that it hosts from now on.
class CMangerRaknetPluginPlayersManagement : public RakNet::PluginInterface
{
public:
    explicit CMangerRaknetPluginPlayersManagement(CNetManagerRakNet2* pSession) : m_pSession(pSession) {}

    void OnAttach(RakNet::RakPeerInterface* pPeer) override;
    void OnDetach(RakNet::RakPeerInterface* pPeer) override;
    RakNet::PluginReceiveResult OnReceive(RakNet::RakPeerInterface* pPeer, RakNet::Packet* pPacket) override;
    bool ReceivesMessage(RakNet::MessageID ucMessage) const override;

    virtual void UpdateFrame(unsigned int) {}
    virtual void PostOnCreatePlayer(uint16_t usIndex, const RakNet::SystemAddress& address);
    virtual void PostOnDestroyPlayer(uint16_t usIndex);
    virtual void SetHostIndex(uint16_t usIndex);
    virtual bool IsDetachRequested() const { return m_bDetachRequested; }
    virtual void RequestDetach(bool bRequest) { m_bDetachRequested = bRequest; }

    void UpdateHostAddress(const RakNet::SystemAddress& address);
    // 0 when unknown.
    uint16_t GetIndex(const RakNet::SystemAddress& address) const;
    // Unassigned when unknown.
    RakNet::SystemAddress GetAddress(uint16_t usIndex) const;
    bool HasIndex(uint16_t usIndex) const { return GetAddress(usIndex) != RakNet::UNASSIGNED_SYSTEM_ADDRESS; }
    std::vector<RakNet::SystemAddress> GetAddressList() const { return m_PeersSystemAddressList; }
    const std::vector<RakNet::SystemAddress>& GetAddresses() const { return m_PeersSystemAddressList; }
    const std::map<RakNet::SystemAddress, uint16_t>& GetPlayers() const { return m_mapPlayers; }
    uint16_t GetNextIndex() const { return m_usNextIndex; }

private:
    void OnConnectionEnd(const RakNet::Packet& packet);
    void OnPeerInfosAtHost(const RakNet::Packet& packet);
    void OnPeerInfosAtPeer(const RakNet::Packet& packet);
    void OnDisconnedPeer(const RakNet::Packet& packet);
    void RemoveFromList(const RakNet::SystemAddress& address);
    void CheckCoherence(const char* szMessage) const;

    CNetManagerRakNet2* m_pSession;
    RakNet::RakPeerInterface* m_pPeer = nullptr;
    bool m_bDetachRequested = false;
    std::map<RakNet::SystemAddress, uint16_t> m_mapPlayers;
    uint16_t m_usNextIndex = 2;
    std::vector<RakNet::SystemAddress> m_PeersSystemAddressList;
};
} // namespace Sdk::Win32::RakNet2
