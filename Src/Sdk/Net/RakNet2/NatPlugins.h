#pragma once

#include "Platform/RakNet/NatPunchthrough.h"

#include <cstdint>
#include <string>

namespace Sdk::Win32::RakNet2
{
class CNetManagerRakNet2;

// On a host: registers the session under its name at the facilitator and
// connects back to joining peers that the facilitator names.
class NatHostPlugin : public RakNet::NatPunchthrough
{
public:
    explicit NatHostPlugin(CNetManagerRakNet2* pSession) : m_pSession(pSession) {}

    void OnAttach(RakNet::RakPeerInterface* pPeer) override;
    void OnDetach(RakNet::RakPeerInterface* pPeer) override;
    RakNet::PluginReceiveResult OnReceive(RakNet::RakPeerInterface* pPeer, RakNet::Packet* pPacket) override;
    bool ReceivesMessage(RakNet::MessageID ucMessage) const override;

    void SetSessionName(const std::string& strName);
    bool ConnectFacilitator(RakNet::RakPeerInterface* pPeer, const std::string& strHost, uint16_t usPort);
    bool CloseFacilitatorConnection(RakNet::RakPeerInterface* pPeer);

    const std::string& GetSessionName() const { return m_strSessionName; }
    const std::string& GetFacilitatorHost() const { return m_strFacilitatorHost; }
    uint16_t GetFacilitatorPort() const { return m_usFacilitatorPort; }

private:
    bool IsFromFacilitator(const RakNet::Packet& packet) const;

    CNetManagerRakNet2* m_pSession;
    RakNet::RakPeerInterface* m_pPeer = nullptr;
    std::string m_strSessionName;
    std::string m_strFacilitatorHost;
    uint16_t m_usFacilitatorPort = 0;
    RakNet::SystemAddress m_facilitator;
};

// On a joining peer: asks the facilitator for the host of a session name,
// tries the host directly (pinging it again and again for a second), then punch-through, then asks the host to connect
// back, and gives up after fixed times.
class NatClientPlugin : public RakNet::NatPunchthrough
{
public:
    enum EState
    {
        STATE_IDLE = 0,
        STATE_PINGING = 1,
        STATE_PUNCHING = 2,
        STATE_WAITING_CONNECTBACK = 3,
    };

    explicit NatClientPlugin(CNetManagerRakNet2* pSession) : m_pSession(pSession) {}

    void OnAttach(RakNet::RakPeerInterface* pPeer) override;
    void OnDetach(RakNet::RakPeerInterface* pPeer) override;
    RakNet::PluginReceiveResult OnReceive(RakNet::RakPeerInterface* pPeer, RakNet::Packet* pPacket) override;
    bool ReceivesMessage(RakNet::MessageID ucMessage) const override;

    bool StartJoin(RakNet::RakPeerInterface* pPeer, const std::string& strHost, uint16_t usPort,
                   const std::string& strSessionName);
    void UpdateTimers(unsigned int uiFrameTimeMs);
    void CloseFacilitator();
    // Whether the facilitator named this address as the host's.
    bool IsVouchedHost(const RakNet::SystemAddress& address) const;

    int GetState() const { return m_eState; }
    int GetRetryCount() const { return m_iRetryCount; }
    const std::string& GetSessionName() const { return m_strSessionName; }
    const std::string& GetFacilitatorHost() const { return m_strFacilitatorHost; }

private:
    void Reset();
    void RequestConnectBack();
    void SendPings();
    void Fail();
    bool IsFromFacilitator(const RakNet::Packet& packet) const;
    RakNet::PluginReceiveResult OnPong(const RakNet::Packet& packet);
    void OnInfoHost(const RakNet::Packet& packet);

    CNetManagerRakNet2* m_pSession;
    RakNet::RakPeerInterface* m_pPeer = nullptr;
    std::string m_strSessionName;
    RakNet::SystemAddress m_hostPublic;
    RakNet::SystemAddress m_hostPrivate;
    std::string m_strFacilitatorHost;
    uint16_t m_usFacilitatorPort = 0;
    RakNet::SystemAddress m_facilitator;
    EState m_eState = STATE_IDLE;
    float m_fTimer = 0.0f;
    float m_fNextPing = 0.0f;
    int m_iRetryCount = 0;
};
} // namespace Sdk::Win32::RakNet2
