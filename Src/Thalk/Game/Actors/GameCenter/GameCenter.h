#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// The component of the "GameCenter" game system: the server parameters of the
// build's server type, read from the "GameCenter" section of the game
// configuration, and the trust store that the server's certificate is
// verified against. Its existence is what the game-center actor checks.
class CGameCenter
{
public:
    static constexpr std::uint32_t DEFAULT_SERVER_TIMEOUT = 20;

    CGameCenter() = default;
    virtual ~CGameCenter() = default;
    CGameCenter(const CGameCenter&) = delete;
    CGameCenter& operator=(const CGameCenter&) = delete;

    // Always true; the string and the pointer are kept and not used.
    virtual bool Init(const Sdk::CDataTree* pSettings, const std::string& strExtra = std::string(),
                      void* pExtra = nullptr);
    virtual void Release() {}
    virtual bool Update() { return true; }
    virtual bool Step() { return true; }
    virtual bool IsReady() const { return false; }

    const Sdk::CDataTree* GetSettings() const { return m_pSettings; }
    const std::string& GetServerName() const { return m_strServerName; }
    std::uint32_t GetServerPort() const { return m_uiServerPort; }
    const std::string& GetServerKey() const { return m_strServerKey; }
    std::uint32_t GetServerTimeout() const { return m_uiServerTimeout; }
    // PEM file of the trusted authorities ("TrustStore"); empty: the system's store.
    const std::string& GetTrustStore() const { return m_strTrustStore; }

private:
    const Sdk::CDataTree* m_pSettings = nullptr;
    std::string m_strServerName;
    std::uint32_t m_uiServerPort = 0;
    std::string m_strServerKey;
    std::uint32_t m_uiServerTimeout = DEFAULT_SERVER_TIMEOUT;
    std::string m_strTrustStore;
    std::string m_strExtra;
    void* m_pExtra = nullptr;
};
} // namespace Thalk
