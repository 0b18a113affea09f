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

    uint32_t GetLocalPlayerIndex() const { return m_uiPlayerID; }
    bool IsWaiting() const { return m_bWaiting; }
    CNetManagerRakNet2* GetSession() const { return m_pSession.get(); }

protected:
    friend class CNetManagerRakNet2;

    std::unique_ptr<CNetManagerRakNet2> m_pSession;
    CLog* m_pAppLog = nullptr;
    uint32_t m_uiPlayerID = uint32_t(-1);
    int m_iMaxPlayers = 0;
    int m_iHostsEnumCount = 3;
    int m_iHostsEnumRetryInterval = 1;
    int m_iHostsEnumTimeout = 10;
    bool m_bWaiting = false;
};
} // namespace Sdk::Win32::RakNet2
