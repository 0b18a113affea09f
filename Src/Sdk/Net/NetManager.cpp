/*
 * Keeps the state of a network session that does not depend on the transport: settings, player
 * list, peer records and the message batch. Init stores the settings, and Connect then runs the
 * derived class's Host or Join. An outgoing batch is set up by ConfigureBatch, filled by
 * AppendBatchMessage and completed by CloseBatch, after which the caller sends the buffer.
 * Incoming bytes go through ReceiveBuffer, which checks the same layout and passes the parts to
 * the overridable notifications.
 */
#include "Sdk/Net/NetManager.h"

#include "Sdk/Common/Assert.h"

#include <algorithm>
#include <cstring>

namespace Sdk
{
const std::string CNetManager::UNKNOWN_PLAYER_NAME = "<unknown player>";

namespace
{
// Five 32-bit words open a batch, in this order: magic, signature, message count, message size and
// header size. CloseBatch writes them and ReceiveBuffer reads them, so both must change together.
constexpr uint32_t BATCH_HEAD_SIZE = 20;

uint32_t ReadWord(const uint8_t* pBytes)
{
    // The lowest byte comes first whatever the processor's own order, and reading byte by byte
    // lets pBytes have any alignment.
    return uint32_t(pBytes[0]) | uint32_t(pBytes[1]) << 8 | uint32_t(pBytes[2]) << 16 | uint32_t(pBytes[3]) << 24;
}

void WriteWord(uint8_t* pBytes, uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
    {
        pBytes[i] = static_cast<uint8_t>(uiValue >> (8 * i));
    }
}
} // namespace

CNetManager::CNetManager() : m_pHostUrl(std::make_unique<CGameUrl>())
{
    // The first entry is a plain pointer to the object m_pHostUrl owns; ResetInfoRecords relies on
    // that to know which entry it must not delete.
    m_vpOtherPeersUrls.push_back(m_pHostUrl.get());
}

CNetManager::~CNetManager()
{
    // Runs while m_pHostUrl still exists, because members are destroyed after this body; the
    // comparison inside needs that pointer.
    ResetInfoRecords();
}

// Stores settings without opening a connection. A null piPort or piFlags counts as 0, while a null
// pBatch leaves the present batch setup as it is.
bool CNetManager::Init(CLog*, bool bIsHost, const CIPv4Address& address, const std::string& strLogin,
                       const NetBatchConfig* pBatch, int* piPort, int* piFlags, int)
{
    m_vSessionPlayers.clear();
    m_bIsHostGiven = bIsHost;
    m_strLogin = strLogin;
    m_bConnected = false;
    m_bHost = false;
    m_pTraceLog = nullptr;
    m_uiDefaultSendFlags = piFlags != nullptr ? uint32_t(*piFlags) : 0;
    m_pHostUrl->m_Address = address;
    m_pHostUrl->m_usPort = piPort != nullptr ? static_cast<uint16_t>(*piPort) : 0;
    if (pBatch != nullptr)
    {
        ConfigureBatch(*pBatch);
    }
    return true;
}

void CNetManager::Release()
{
    Reset();
}

// The host URL is overwritten in place, not replaced by a new object, so the pointer to it in
// m_vpOtherPeersUrls stays valid. Advertise data, player data, host name, join URL and peer
// records are not touched here.
void CNetManager::Reset()
{
    m_vSessionPlayers.clear();
    m_bIsHostGiven = false;
    m_strLogin.clear();
    m_bConnected = false;
    m_uiDefaultSendFlags = 0;
    *m_pHostUrl = CGameUrl();
    m_bHost = false;
    m_pTraceLog = nullptr;
    ConfigureBatch(NetBatchConfig());
}

void CNetManager::OnError(int, const std::string&) {}

bool CNetManager::Connect()
{
    m_bConnected = m_bIsHostGiven ? Host() : Join();
    return m_bConnected;
}

// Everything Init needs is copied to locals first, because Release wipes the members. The session
// is left initialised but not connected, so Connect has to follow.
void CNetManager::Restart()
{
    const bool bIsHost = m_bIsHostGiven;
    const std::string strLogin = m_strLogin;
    NetBatchConfig batch;
    batch.uiHeaderSize = m_uiBatchHeaderSize;
    batch.uiMessageSize = m_uiBatchMessageSize;
    batch.uiMaxMessages = m_uiBatchMaxMessages;
    batch.uiSignature = m_uiBatchSignature;
    int iFlags = int(m_uiDefaultSendFlags);
    const CIPv4Address address = m_pHostUrl->m_Address;
    int iPort = m_pHostUrl->m_usPort;
    CLog* pTraceLog = m_pTraceLog;
    Release();
    Init(pTraceLog, bIsHost, address, strLogin, &batch, &iPort, &iFlags, 0);
}

bool CNetManager::SetAdvertiseData(const void* pData, uint32_t uiSize)
{
    if (m_hostContext.m_bLocked)
    {
        SDK_ASSERT_TEXT(false, "!m_hostContext.m_bLocked", "Host context is being accessed");
        return false;
    }
    // Just the pointer is kept, so the caller's buffer must outlive its use here. SetPlayerData
    // works the same way.
    m_hostContext.m_pAdvertiseData = pData;
    m_hostContext.m_uiAdvertiseSize = uiSize;
    return true;
}

void CNetManager::GetAdvertiseData(const void*& pData, uint32_t& uiSize)
{
    pData = m_hostContext.m_pAdvertiseData;
    uiSize = m_hostContext.m_uiAdvertiseSize;
}

bool CNetManager::SetPlayerData(const void* pData, uint32_t uiSize)
{
    m_pPlayerData = pData;
    m_uiPlayerDataSize = uiSize;
    return true;
}

void CNetManager::GetPlayerData(const void*& pData, uint32_t& uiSize)
{
    pData = m_pPlayerData;
    uiSize = m_uiPlayerDataSize;
}

// Returns a reference into the player list, or to the shared constant if the index is unknown;
// adding or removing players can invalidate it.
const std::string& CNetManager::GetPlayerName(uint32_t uiIndex)
{
    for (const CSessionPlayer& player : m_vSessionPlayers)
    {
        if (player.uiIndex == uiIndex)
        {
            return player.strName;
        }
    }
    return UNKNOWN_PLAYER_NAME;
}

int CNetManager::GetPing(uint32_t)
{
    return -1;
}

int CNetManager::GetAveragePing(uint32_t)
{
    return -1;
}

std::string CNetManager::GetPeerStatistics(uint32_t)
{
    return "";
}

bool CNetManager::SendToAll(const void* pData, uint32_t uiSize)
{
    if (!m_bConnected)
    {
        return false;
    }
    return SendBuffer(pData, uiSize, uint32_t(-1), m_uiDefaultSendFlags);
}

// Returns false for anything that is not a complete batch, and also when a notification rejects
// it. Bytes beyond the needed size are accepted, which the padding added by ConfigureBatch
// requires.
bool CNetManager::ReceiveBuffer(const void* pData, uint32_t uiSize, uint32_t uiSender)
{
    const auto* pBytes = static_cast<const uint8_t*>(pData);
    if (pBytes == nullptr || uiSize < BATCH_HEAD_SIZE || ReadWord(pBytes) != BATCH_MAGIC)
    {
        return false;
    }
    const uint32_t uiSignature = ReadWord(pBytes + 4);
    const uint32_t uiCount = ReadWord(pBytes + 8);
    const uint32_t uiMessageSize = ReadWord(pBytes + 12);
    // The sum below is done in 64 bits because 32 could wrap: 0x10000000 messages of 16 bytes
    // would come to 0 and pass the size check.
    const uint32_t uiHeaderSize = ReadWord(pBytes + 16);
    // Sizes come from the network: the whole batch must fit before anything is called.
    const uint64_t uiNeeded = uint64_t(BATCH_HEAD_SIZE) + uiHeaderSize + uint64_t(uiCount) * uiMessageSize;
    // Empty messages would let any count through.
    if (uiNeeded > uiSize || (uiMessageSize == 0 && uiCount > 0))
    {
        return false;
    }
    const uint8_t* pHeader = pBytes + BATCH_HEAD_SIZE;
    if (!OnBatchHeader(uiSignature, uiSender, pHeader))
    {
        return false;
    }
    std::vector<const void*> vpMessages;
    // By now each message is known to take at least one byte of the buffer, so uiCount cannot
    // exceed uiSize and this reservation stays bounded.
    vpMessages.reserve(uiCount);
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        const uint8_t* pMessage = pHeader + uiHeaderSize + uint64_t(i) * uiMessageSize;
        // The pointers lead into the caller's buffer, so a ReceiveTurn override must copy whatever
        // it wants to keep.
        vpMessages.push_back(pMessage);
        if (!OnBatchMessage(uiSignature, uiSender, pMessage))
        {
            // Messages before the refused one have already been notified; ReceiveTurn is skipped,
            // so it sees complete batches only.
            return false;
        }
    }
    return ReceiveTurn(uiSignature, uiSender, pHeader, vpMessages);
}

void CNetManager::OnHostChanged(uint32_t uiOldIndex, uint32_t uiNewIndex)
{
    for (CSessionPlayer& player : m_vSessionPlayers)
    {
        if (player.uiIndex == uiOldIndex)
        {
            player.uiIndex = uiNewIndex;
            return;
        }
    }
}

void CNetManager::OnCreatePlayer(uint32_t uiIndex, const std::string& strName, const void*, uint32_t)
{
    m_vSessionPlayers.push_back({strName, uiIndex});
    // Keeps the list ordered by index; the stable sort leaves players with equal indices in the
    // order they arrived.
    std::stable_sort(m_vSessionPlayers.begin(), m_vSessionPlayers.end(),
                     [](const CSessionPlayer& a, const CSessionPlayer& b) { return a.uiIndex < b.uiIndex; });
}

void CNetManager::OnDestroyPlayer(uint32_t uiIndex, const std::string&)
{
    auto it = std::find_if(m_vSessionPlayers.begin(), m_vSessionPlayers.end(),
                           [&](const CSessionPlayer& player) { return player.uiIndex == uiIndex; });
    if (it != m_vSessionPlayers.end())
    {
        m_vSessionPlayers.erase(it);
    }
}

// The record must come from new and be added once, since ResetInfoRecords calls delete on each
// entry other than the host URL.
void CNetManager::AddInfoRecord(CGameUrl* pUrl)
{
    if (pUrl != nullptr)
    {
        m_vpOtherPeersUrls.push_back(pUrl);
    }
}

void CNetManager::ResetInfoRecords()
{
    for (CGameUrl* pUrl : m_vpOtherPeersUrls)
    {
        if (pUrl != m_pHostUrl.get())
        {
            delete pUrl;
        }
    }
    m_vpOtherPeersUrls.assign(1, m_pHostUrl.get());
}

// Drops any batch in progress. The signature plays no part in switching batches off: three zero
// sizes are enough.
void CNetManager::ConfigureBatch(const NetBatchConfig& config)
{
    m_vBatchHeader.clear();
    m_vBatch.clear();
    m_uiBatchCount = 0;
    if (config.uiHeaderSize == 0 && config.uiMessageSize == 0 && config.uiMaxMessages == 0)
    {
        m_uiBatchMagic = 0;
        m_uiBatchHeaderSize = m_uiBatchMessageSize = m_uiBatchMaxMessages = m_uiBatchSignature = 0;
        return;
    }
    m_uiBatchMagic = BATCH_MAGIC;
    m_uiBatchSignature = config.uiSignature;
    m_uiBatchMessageSize = config.uiMessageSize;
    m_uiBatchHeaderSize = config.uiHeaderSize;
    m_uiBatchMaxMessages = config.uiMaxMessages;
    m_vBatchHeader.assign(config.uiHeaderSize, 0);
    const uint64_t uiSize =
        uint64_t(BATCH_HEAD_SIZE) + config.uiHeaderSize + uint64_t(config.uiMaxMessages) * config.uiMessageSize;
    // Pads to a multiple of four and always adds one to four bytes. A header of 8 and two messages
    // of 16 need 20 + 8 + 32 = 60 bytes, giving a buffer of 64.
    m_vBatch.assign(size_t(uiSize + (4 - uiSize % 4)), 0);
}

// Reads as many bytes as the configured header size, so pHeader must provide them. They reach the
// batch itself in CloseBatch.
void CNetManager::SetBatchHeader(const void* pHeader)
{
    if (pHeader != nullptr && !m_vBatchHeader.empty())
    {
        std::memcpy(m_vBatchHeader.data(), pHeader, m_vBatchHeader.size());
    }
}

void CNetManager::ResetBatch()
{
    // CloseBatch resets just the count, so without this the bytes of earlier messages would remain
    // behind a shorter batch.
    std::fill(m_vBatch.begin(), m_vBatch.end(), 0);
    m_uiBatchCount = 0;
}

bool CNetManager::AppendBatchMessage(const void* pMessage)
{
    if (m_uiBatchCount >= m_uiBatchMaxMessages || pMessage == nullptr)
    {
        return false;
    }
    // Messages are packed straight after the header: with a header of 8 and messages of 16, the
    // second one starts at 20 + 8 + 16 = 44. With batches off the maximum is 0, so the check above
    // has already returned.
    const size_t uiOffset = BATCH_HEAD_SIZE + m_uiBatchHeaderSize + size_t(m_uiBatchCount) * m_uiBatchMessageSize;
    if (uiOffset < m_vBatch.size())
    {
        std::memcpy(m_vBatch.data() + uiOffset, pMessage,
                    std::min<size_t>(m_uiBatchMessageSize, m_vBatch.size() - uiOffset));
    }
    ++m_uiBatchCount;
    return true;
}

bool CNetManager::CloseBatch()
{
    if (m_vBatch.size() >= BATCH_HEAD_SIZE)
    {
        WriteWord(m_vBatch.data(), m_uiBatchMagic);
        WriteWord(m_vBatch.data() + 4, m_uiBatchSignature);
        WriteWord(m_vBatch.data() + 8, m_uiBatchCount);
        WriteWord(m_vBatch.data() + 12, m_uiBatchMessageSize);
        WriteWord(m_vBatch.data() + 16, m_uiBatchHeaderSize);
        std::memcpy(m_vBatch.data() + BATCH_HEAD_SIZE, m_vBatchHeader.data(),
                    std::min(m_vBatchHeader.size(), m_vBatch.size() - BATCH_HEAD_SIZE));
    }
    // The count is already written into the buffer, so it can restart for the next batch. The
    // buffer stays readable until the next AppendBatchMessage overwrites its first message.
    m_uiBatchCount = 0;
    return true;
}
} // namespace Sdk
