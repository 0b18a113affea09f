#pragma once

#include "Sdk/Net/IPv4Address.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CLog;

// One host's answer to a LAN enumeration: where it came from and the
// advertise data it carried.
struct CHostAnswer
{
    CGameUrl url;
    std::vector<uint8_t> vData;
};

// Header size, message size, maximum message count and signature of the
// fixed-size message batches the game sends its turns in.
struct NetBatchConfig
{
    uint32_t uiHeaderSize = 0;
    uint32_t uiMessageSize = 0;
    uint32_t uiMaxMessages = 0;
    uint32_t uiSignature = 0;
};

// The kit's network manager for a peer-to-peer match session: the local
// player's identity, the session players, the host flag, message batches and
// the notifications the game overrides. Everything runs on the game thread,
// notifications from inside Update or the call that caused them.
class CNetManager
{
public:
    static constexpr uint32_t BATCH_MAGIC = 0x42544348; // "HCTB"
    static const std::string UNKNOWN_PLAYER_NAME;

    struct CSessionPlayer
    {
        std::string strName;
        uint32_t uiIndex;
    };

    CNetManager();
    CNetManager(const CNetManager&) = delete;
    CNetManager& operator=(const CNetManager&) = delete;
    virtual ~CNetManager();

    virtual bool Init(CLog* pLog, bool bIsHost, const CIPv4Address& address, const std::string& strLogin,
                      const NetBatchConfig* pBatch, int* piPort, int* piFlags, int iMaxPlayers);
    virtual void Release();
    virtual void SetHostName(const std::string& strName) { m_strHostName = strName; }
    virtual void SetJoinUrl(const std::string& strUrl) { m_strJoinUrl = strUrl; }
    virtual bool Update(unsigned int uiFrameTimeMs) = 0;
    // 0 hosting failed, 1 joining failed, 2 host enumeration failed, 3 disconnected.
    virtual void OnError(int iType, const std::string& strMessage);
    virtual bool Connect();
    virtual void Restart();
    virtual CIPv4Address GetUrl() = 0;
    virtual std::string GetName() { return m_strLogin; }
    virtual bool IsLAN() { return m_bLAN; }
    virtual void SetLAN(bool bLAN) { m_bLAN = bLAN; }
    virtual bool IsHost() { return m_bHost; }
    virtual uint16_t GetHostPlayerId() { return 1; }
    virtual bool GetUserFlag() { return m_bUserFlag; }
    virtual void SetUserFlag(bool bFlag) { m_bUserFlag = bFlag; }
    virtual bool Deprecated() = 0;
    virtual bool SetAdvertiseData(const void* pData, uint32_t uiSize);
    virtual void GetAdvertiseData(const void*& pData, uint32_t& uiSize);
    virtual bool SetPlayerData(const void* pData, uint32_t uiSize);
    virtual void GetPlayerData(const void*& pData, uint32_t& uiSize);
    virtual const std::string& GetPlayerName(uint32_t uiIndex);
    virtual int GetPing(uint32_t uiIndex);
    virtual int GetAveragePing(uint32_t uiIndex);
    virtual std::string GetPeerStatistics(uint32_t uiIndex);
    virtual int Reserved() = 0;
    virtual int GetFacilitatorPort() { return -1; }
    virtual std::string GetFacilitatorAddress() { return ""; }
    virtual void SetFacilitatorPort(int) {}
    virtual void SetFacilitatorAddress(const std::string&) {}
    virtual void MakeLag(int) {}
    virtual void ApplyNetworkSim(double, int, int) {}
    virtual bool StopWaiting() { return true; }
    virtual bool Host() = 0;
    virtual bool Join() = 0;
    virtual bool SendToAll(const void* pData, uint32_t uiSize);
    // uiIndex -1: every player.
    virtual bool SendBuffer(const void* pData, uint32_t uiSize, uint32_t uiIndex, uint32_t uiFlags) = 0;
    virtual bool ReceiveBuffer(const void* pData, uint32_t uiSize, uint32_t uiSender);
    // pResponse is valid during the call only.
    virtual void OnHostResponse(const CHostAnswer* /*pResponse*/, int /*iWord*/) {}
    virtual void OnHostQuery() {}
    virtual void OnHostChanged(uint32_t uiOldIndex, uint32_t uiNewIndex);
    virtual void OnHostDisconnected(uint32_t uiIndex) = 0;
    virtual void OnConnectComplete(bool) {}
    virtual void OnCreatePlayer(uint32_t uiIndex, const std::string& strName, const void* pData, uint32_t uiSize);
    virtual void OnDestroyPlayer(uint32_t uiIndex, const std::string& strName);
    virtual void OnReserved() {}
    virtual bool OnBatchHeader(uint32_t, uint32_t, const void*) { return true; }
    virtual bool OnBatchMessage(uint32_t, uint32_t, const void*) { return true; }
    virtual bool ReceiveTurn(uint32_t, uint32_t, const void*, const std::vector<const void*>&) { return true; }
    // The manager owns the record from then on.
    virtual void AddInfoRecord(CGameUrl* pUrl);
    virtual void ResetInfoRecords();
    virtual void SetPeerOption(int iTimeoutMs) { m_iTimeoutMs = iTimeoutMs; }
    virtual int GetPeerOption() { return m_iTimeoutMs; }

    // Batches: all sizes zero switches them off.
    void ConfigureBatch(const NetBatchConfig& config);
    void SetBatchHeader(const void* pHeader);
    void ResetBatch();
    bool AppendBatchMessage(const void* pMessage);
    bool CloseBatch();
    const uint8_t* GetBatchBuffer() const { return m_vBatch.data(); }
    uint32_t GetBatchBufferSize() const { return uint32_t(m_vBatch.size()); }
    uint32_t GetBatchMessageCount() const { return m_uiBatchCount; }

    const std::vector<CSessionPlayer>& GetSessionPlayers() const { return m_vSessionPlayers; }
    const CGameUrl& GetHostUrl() const { return *m_pHostUrl; }
    const std::vector<CGameUrl*>& GetOtherPeersUrls() const { return m_vpOtherPeersUrls; }
    bool IsConnected() const { return m_bConnected; }
    bool GetSecureConnections() const { return m_bSecureConnections; }
    void SetSecureConnections(bool bSecure) { m_bSecureConnections = bSecure; }
    int GetPortAllocation() const { return m_iPortAllocation; }
    void SetPortAllocation(int iMode) { m_iPortAllocation = iMode; }

protected:
    // Release's part that the base owns.
    void Reset();

    struct CHostContext
    {
        bool m_bLocked = false;
        const void* m_pAdvertiseData = nullptr;
        uint32_t m_uiAdvertiseSize = 0;
    };

    CHostContext m_hostContext;
    const void* m_pPlayerData = nullptr;
    uint32_t m_uiPlayerDataSize = 0;
    bool m_bIsHostGiven = false;
    std::string m_strLogin;
    bool m_bConnected = false;
    std::vector<CSessionPlayer> m_vSessionPlayers;
    CLog* m_pTraceLog = nullptr;
    uint32_t m_uiBatchMagic = 0;
    uint32_t m_uiBatchSignature = 0;
    uint32_t m_uiBatchCount = 0;
    uint32_t m_uiBatchMessageSize = 0;
    uint32_t m_uiBatchHeaderSize = 0;
    std::vector<uint8_t> m_vBatchHeader;
    uint32_t m_uiBatchMaxMessages = 0;
    std::vector<uint8_t> m_vBatch;
    uint32_t m_uiDefaultSendFlags = 0;
    std::unique_ptr<CGameUrl> m_pHostUrl;
    // The first element is the host URL (owned by m_pHostUrl); the others are owned here.
    std::vector<CGameUrl*> m_vpOtherPeersUrls;
    std::string m_strHostName;
    std::string m_strJoinUrl;
    bool m_bHost = false;
    bool m_bSecureConnections = false;
    bool m_bUserFlag = false;
    bool m_bLAN = true;
    int m_iTimeoutMs = 10000;
    int m_iPortAllocation = 0;
};
} // namespace Sdk
