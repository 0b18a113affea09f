/*
 * Carries out the kit's network interface by handing the transport work to one session object, and
 * keeps the settings and flags that decide whether a call may go ahead. Start comes first: it
 * resets the player index and the waiting flag and brings the session up. Host or Join follows,
 * and StopWaiting ends what Host began. Update has to be called regularly, because received
 * packets are read and timers advance only there.
 */
#include "Sdk/Net/RakNet2/NetManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Net/RakNet2/NetManagerRakNet2.h"

namespace Sdk::Win32::RakNet2
{
CNetManager::CNetManager() : m_pSession(std::make_unique<CNetManagerRakNet2>(this))
{
    m_uiDefaultSendFlags = 19;
}

CNetManager::~CNetManager()
{
    // The session calls back into this object, so it is stopped while the members and the base
    // class still exist. Its own destructor calls Shutdown once more, which then finds no plug-ins
    // left.
    m_pSession->Shutdown();
    m_pSession.reset();
}

void CNetManager::Release()
{
    // The session object itself stays, so a later Start can bring it up again.
    m_pSession->Shutdown();
    m_pAppLog = nullptr;
    m_iMaxPlayers = 0;
    Sdk::CNetManager::Release();
}

bool CNetManager::Update(unsigned int uiFrameTimeMs)
{
    m_pSession->Update(uiFrameTimeMs);
    return true;
}

CIPv4Address CNetManager::GetUrl()
{
    return m_pSession->GetUrl();
}

uint16_t CNetManager::GetHostPlayerId()
{
    if (!m_pSession->IsStarted())
    {
        // 0 is no player: the session's lookups give the same value for an address they do not
        // know.
        return 0;
    }
    return m_pSession->GetPeerIndexBySystemAddress(m_pSession->GetHostAddress());
}

bool CNetManager::EnumerateHosts(const CIPv4Address& address, uint16_t usFirstPort, uint16_t usPortCount)
{
    // A setting of 0 stands for the kit's default.
    return m_pSession->StartHostsEnum(
        address, usFirstPort, usPortCount, m_iHostsEnumCount > 0 ? m_iHostsEnumCount : DEFAULT_HOSTS_ENUM_COUNT,
        m_iHostsEnumRetryInterval > 0 ? m_iHostsEnumRetryInterval : DEFAULT_HOSTS_ENUM_RETRY_INTERVAL,
        m_iHostsEnumTimeout > 0 ? m_iHostsEnumTimeout : DEFAULT_HOSTS_ENUM_TIMEOUT);
}

bool CNetManager::IsEnumeratingHosts() const
{
    return m_pSession->IsEnumeratingHosts();
}

bool CNetManager::Deprecated()
{
    SDK_ASSERT_TEXT(false, "false", "DEPRECATED");
    return false;
}

int CNetManager::GetPing(uint32_t uiIndex)
{
    return m_pSession->GetPing(uiIndex);
}

int CNetManager::GetAveragePing(uint32_t uiIndex)
{
    return m_pSession->GetAveragePing(uiIndex);
}

std::string CNetManager::GetPeerStatistics(uint32_t uiIndex)
{
    return m_pSession->GetPeerStatistics(uiIndex);
}

int CNetManager::GetFacilitatorPort()
{
    return m_pSession->m_iFacilitatorPort;
}

std::string CNetManager::GetFacilitatorAddress()
{
    return m_pSession->m_strFacilitatorAddress;
}

void CNetManager::SetFacilitatorPort(int iPort)
{
    m_pSession->m_iFacilitatorPort = iPort;
}

void CNetManager::SetFacilitatorAddress(const std::string& strAddress)
{
    m_pSession->m_strFacilitatorAddress = strAddress;
}

void CNetManager::MakeLag(int iExtraPingMs)
{
    m_pSession->ApplyNetworkSim(0.0, iExtraPingMs, 0);
}

void CNetManager::ApplyNetworkSim(double dMaxSendBPS, int iMinExtraPingMs, int iExtraPingVarianceMs)
{
    m_pSession->ApplyNetworkSim(dMaxSendBPS, iMinExtraPingMs, iExtraPingVarianceMs);
}

bool CNetManager::StopWaiting()
{
    SDK_ASSERT_TEXT(m_bWaiting, "m_bWaiting", "Stop waiting without start waiting ?!?!");
    m_bWaiting = false;
    return m_pSession->StopWaiting();
}

bool CNetManager::Host()
{
    if (m_bWaiting)
    {
        SDK_ASSERT_TEXT(false, "!m_bWaiting", "Can't wait 2 time !!!");
        return false;
    }
    m_bWaiting = true;
    // Set before the session is called, because StartToWaitConnections asserts host mode.
    m_bHost = true;
    return m_pSession->StartToWaitConnections(m_strHostName);
}

bool CNetManager::Join()
{
    if (m_bHost)
    {
        SDK_ASSERT_TEXT(false, "!m_bHost", "Can't join and be host !!!");
        return false;
    }
    if (m_bWaiting)
    {
        SDK_ASSERT_TEXT(false, "!m_bWaiting", "Can't wait 2 time !!!");
        return false;
    }
    return m_pSession->Join(m_strJoinUrl);
}

bool CNetManager::SendBuffer(const void* pData, uint32_t uiSize, uint32_t uiIndex, uint32_t)
{
    return m_pSession->SendBuffer(pData, uiSize, uiIndex);
}

void CNetManager::SetPeerOption(int iTimeoutMs)
{
    // The base class takes the value first, since ApplyTimeout reads it back through
    // GetPeerOption.
    Sdk::CNetManager::SetPeerOption(iTimeoutMs);
    m_pSession->ApplyTimeout();
}

bool CNetManager::Start(const CDataTree* pSettings, CLog* pLog, bool bIsHost, const CIPv4Address& address,
                        const std::string& strLogin, const NetBatchConfig* pBatch, int* piPort, int* piFlags,
                        int iMaxPlayers)
{
    if (!Init(pLog, bIsHost, address, strLogin, pBatch, piPort, piFlags, iMaxPlayers))
    {
        return false;
    }
    m_pAppLog = pLog;
    // This value means "no index yet": the peer introduces itself to a host and accepts a player
    // list only while it stands.
    m_uiPlayerID = uint32_t(-1);
    m_iMaxPlayers = iMaxPlayers;
    m_bWaiting = false;
    // With 0 players no socket is opened here and Start still succeeds. A null piPort gives port
    // 0, which lets the system choose one.
    if (iMaxPlayers != 0)
    {
        return m_pSession->Init(piPort != nullptr ? *piPort : 0, iMaxPlayers, bIsHost, pSettings);
    }
    return true;
}
} // namespace Sdk::Win32::RakNet2
