#pragma once

#include "Sdk/Net/NetManager.h"

#include <memory>

namespace Sdk
{
class CDataTree;
}

namespace Sdk::Win32::RakNet2
{
class CNetManagerRakNet2;

// The kit's network manager on the match transport: it owns the session
// object, which owns the transport peer and its plug-ins.
class CNetManager : public Sdk::CNetManager
{
public:
    CNetManager();
    ~CNetManager() override;

    void Release() override;
    bool Update(unsigned int uiFrameTimeMs) override;
    CIPv4Address GetUrl() override;
    uint16_t GetHostPlayerId() override;
    bool Deprecated() override;
    const std::string& GetPlayerName(uint32_t uiIndex) override { return Sdk::CNetManager::GetPlayerName(uiIndex); }
    int GetPing(uint32_t uiIndex) override;
    int GetAveragePing(uint32_t uiIndex) override;
    std::string GetPeerStatistics(uint32_t uiIndex) override;
    int Reserved() override { return 0; }
    int GetFacilitatorPort() override;
    std::string GetFacilitatorAddress() override;
    void SetFacilitatorPort(int iPort) override;
    void SetFacilitatorAddress(const std::string& strAddress) override;
    void MakeLag(int iExtraPingMs) override;
    void ApplyNetworkSim(double dMaxSendBPS, int iMinExtraPingMs, int iExtraPingVarianceMs) override;
    bool StopWaiting() override;
    bool Host() override;
    bool Join() override;
    bool SendBuffer(const void* pData, uint32_t uiSize, uint32_t uiIndex, uint32_t uiFlags) override;
    void SetPeerOption(int iTimeoutMs) override;

    virtual bool Start(const CDataTree* pSettings, CLog* pLog, bool bIsHost, const CIPv4Address& address,
                       const std::string& strLogin, const NetBatchConfig* pBatch, int* piPort, int* piFlags,
                       int iMaxPlayers);
    virtual bool Deprecated2(int, int) { return Deprecated(); }
    virtual bool Deprecated3(int, int) { return Deprecated(); }
    virtual bool Deprecated4() { return Deprecated(); }
    virtual void SetHostsEnumCount(int iCount) { m_iHostsEnumCount = iCount; }
    virtual void SetHostsEnumRetryInterval(int iMs) { m_iHostsEnumRetryInterval = iMs; }
    virtual void SetHostsEnumTimeout(int iMs) { m_iHostsEnumTimeout = iMs; }
    int GetHostsEnumCount() const { return m_iHostsEnumCount; }
    int GetHostsEnumRetryInterval() const { return m_iHostsEnumRetryInterval; }
    int GetHostsEnumTimeout() const { return m_iHostsEnumTimeout; }
    // LAN discovery: asks every port of [usFirstPort, usFirstPort + usPortCount)
    // at the address (a broadcast address reaches the whole segment) for its
    // advertise data, as many times as the enumeration count says, and reports
    // each answer through OnHostResponse until the time-out after the last
    // request. False when the session is not started or the range is empty
    // or wider than MAX_ENUM_PORTS.
    static constexpr uint16_t MAX_ENUM_PORTS = 64;
    bool EnumerateHosts(const CIPv4Address& address, uint16_t usFirstPort, uint16_t usPortCount);
    bool IsEnumeratingHosts() const;

    uint32_t GetLocalPlayerIndex() const { return m_uiPlayerID; }
    bool IsWaiting() const { return m_bWaiting; }
    CNetManagerRakNet2* GetSession() const { return m_pSession.get(); }

protected:
    friend class CNetManagerRakNet2;

    std::unique_ptr<CNetManagerRakNet2> m_pSession;
    CLog* m_pAppLog = nullptr;
    uint32_t m_uiPlayerID = uint32_t(-1);
    int m_iMaxPlayers = 0;
    static constexpr int DEFAULT_HOSTS_ENUM_COUNT = 3;
    static constexpr int DEFAULT_HOSTS_ENUM_RETRY_INTERVAL = 1;
    // Answers are awaited this long after the last request: a host a few
    // hundred ms away (a loaded machine, a wireless link) still answers in time.
    static constexpr int DEFAULT_HOSTS_ENUM_TIMEOUT = 1000;
    int m_iHostsEnumCount = DEFAULT_HOSTS_ENUM_COUNT;
    int m_iHostsEnumRetryInterval = DEFAULT_HOSTS_ENUM_RETRY_INTERVAL;
    int m_iHostsEnumTimeout = DEFAULT_HOSTS_ENUM_TIMEOUT;
    bool m_bWaiting = false;
};
} // namespace Sdk::Win32::RakNet2
