#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NiNode;

namespace Sdk
{
class CRandomMT;
}

namespace Thalk
{
// What the network page shows of the match networking, one snapshot a refresh.
struct CNetDebugInfo
{
    struct CPlayer
    {
        int iId = 0;
        std::string strName;
        int iLastPing = 0;
        int iAveragePing = 0;
        std::string strStatistics;
    };

    std::vector<CPlayer> vPlayers;
    bool bHost = false;
    bool bSync = false;
    std::uint32_t uiTurnDuration = 0;
    std::uint32_t uiResendDuration = 0;
    std::uint32_t uiLostPacketsRate = 0;
    bool bPacketReliable = false;
    std::uint32_t uiTurn = 0;
    std::uint32_t uiTurnSent = 0;
    std::uint32_t uiTurnTime = 0;
    std::uint32_t uiTurnLag = 0;
    std::uint32_t uiMessagesPerSecond = 0;
    std::uint32_t uiResendCounter = 0;
    // Player key -> how often it lagged, in table order.
    std::vector<std::pair<std::string, int>> vLagging;
};

// What the debug actor needs of the running game: the time scales, the
// renderer's scene and debug lines, the user folder, the synchronised
// generator and the network's state. The game installs it while its actors
// live; without one the debug actor's keys and functions change nothing.
class CDebugActorHost
{
public:
    virtual ~CDebugActorHost() = default;

    virtual bool ActivateInputContext(const std::string& strName) = 0;
    virtual bool DeactivateInputContext(const std::string& strName) = 0;
    virtual float GetTimeScale(std::size_t uiChannel) const = 0;
    virtual void SetTimeScale(float fScale, std::size_t uiChannel) = 0;
    virtual bool GetScriptBool(const std::string& strName, bool bDefault) const = 0;
    virtual void ToggleDebugLines() = 0;
    // Null without a renderer.
    virtual NiNode* GetSceneRoot() const = 0;
    // The player's own folder, where the scene dump goes; empty without one.
    virtual std::string GetUserFolder() const = 0;
    virtual Sdk::CRandomMT* GetSyncRandom() const = 0;
    // False without a network manager.
    virtual bool GetNetDebugInfo(CNetDebugInfo& kInfo) const = 0;
    // The network manager's simulated extra ping, in milliseconds; nothing
    // without a network manager.
    virtual void SetMinPing(int iMilliseconds) = 0;
};

CDebugActorHost* GetDebugActorHost();
void SetDebugActorHost(CDebugActorHost* pHost);
} // namespace Thalk
