/*
 * Gives the debug tools access to the running game: input contexts, time scales, the scene, the
 * user folder and the network. Most methods forward to CGame or to one of its parts and give a
 * neutral answer or do nothing when that part is absent. For the network, GetNetDebugInfo() finds
 * the manager and ReadNetDebugInfo() copies its state into a plain snapshot.
 */
#include "Thalk/App/GameDebugLink.h"

#include "Thalk/App/Game.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Net/NetManager.h"
#include "Thalk/UserData/UserData.h"

#include <cmath>
#include <utility>

namespace Thalk
{
bool CGameDebugLink::ActivateInputContext(const std::string& strName)
{
    return m_game.ActivateInputContext(strName);
}

bool CGameDebugLink::DeactivateInputContext(const std::string& strName)
{
    return m_game.DeactivateInputContext(strName);
}

float CGameDebugLink::GetTimeScale(std::size_t uiChannel) const
{
    return m_game.GetTimeScale(uiChannel);
}

void CGameDebugLink::SetTimeScale(float fScale, std::size_t uiChannel)
{
    m_game.SetTimeScale(fScale, uiChannel);
}

bool CGameDebugLink::GetScriptBool(const std::string& strName, bool bDefault) const
{
    const CGameScript* pScript = m_game.GetGameScript();
    return pScript ? pScript->GetBool(strName, bDefault) : bDefault;
}

void CGameDebugLink::ToggleDebugLines()
{
    if (CRenderer* pRenderer = m_game.GetRenderer())
    {
        pRenderer->m_bDebugLinesDrawing = !pRenderer->m_bDebugLinesDrawing;
    }
}

NiNode* CGameDebugLink::GetSceneRoot() const
{
    const CRenderer* pRenderer = m_game.GetRenderer();
    return pRenderer ? pRenderer->GetSceneRoot() : nullptr;
}

std::string CGameDebugLink::GetUserFolder() const
{
    const CUserData* pUserData = m_game.GetUserData();
    // Without user data the result is an empty string, so test it before appending a file name.
    return pUserData ? pUserData->GetUserFolder().ToNativeString() : std::string();
}

Sdk::CRandomMT* CGameDebugLink::GetSyncRandom() const
{
    return m_game.GetSyncRandom();
}

void CGameDebugLink::SetMinPing(int iMilliseconds)
{
    // Without a net manager the request is dropped, not kept for a later session.
    if (CNetManager* pNet = m_game.GetNetManager())
        pNet->MakeLag(iMilliseconds);
}

// Fills the snapshot by polling the manager, so the values are those of the moment of the call and
// do not update themselves. The loss share is rounded, not cut off: 0.125 gives 12.5 and is shown
// as 13.
void ReadNetDebugInfo(CNetManager& kNet, CNetDebugInfo& kInfo)
{
    // Clears what an earlier call left. The player and lagging lists are only appended to below,
    // so a reused kInfo would otherwise grow with each call.
    kInfo = CNetDebugInfo();
    for (const Sdk::CNetManager::CSessionPlayer& kPlayer : kNet.GetSessionPlayers())
    {
        CNetDebugInfo::CPlayer kEntry;
        kEntry.iId = static_cast<int>(kPlayer.uiIndex);
        kEntry.strName = kPlayer.strName;
        kEntry.iLastPing = kNet.GetPing(kPlayer.uiIndex);
        kEntry.iAveragePing = kNet.GetAveragePing(kPlayer.uiIndex);
        kEntry.strStatistics = kNet.GetPeerStatistics(kPlayer.uiIndex);
        kInfo.vPlayers.push_back(std::move(kEntry));
    }
    kInfo.bHost = kNet.IsHost();
    // A lockstep that still runs but has desynchronised does not count as in sync.
    kInfo.bSync = kNet.IsLockstepRunning() && !kNet.IsDesynchronized();
    kInfo.uiTurnDuration = kNet.GetTurnDuration();
    kInfo.uiResendDuration = kNet.GetResendDuration();
    // The loss share (0 to 1) as the percentage "NetSettings" takes.
    kInfo.uiLostPacketsRate = static_cast<std::uint32_t>(std::lround(kNet.GetLossProbability() * 100.0f));
    // The bit in which the reliable word (50) differs from the other (18).
    kInfo.bPacketReliable = (kNet.GetSendFlags() & 0x20u) != 0;
    kInfo.uiTurn = kNet.GetTurn();
    kInfo.uiTurnSent = kNet.IsLocalTurnSent() ? 1u : 0u;
    kInfo.uiTurnTime = kNet.GetTurnTime();
    kInfo.uiTurnLag = kNet.GetHostLateTime();
    kInfo.uiMessagesPerSecond = kNet.GetCommandsLastSecond();
    kInfo.uiResendCounter = kNet.GetResentTurnCount();
    // The late counts are kept by player id; the name is looked up here so that the display needs
    // no access to the manager.
    for (const auto& [uiPlayer, uiCount] : kNet.GetPlayerLateCounts())
        kInfo.vLagging.emplace_back(kNet.GetPlayerName(uiPlayer), static_cast<int>(uiCount));
}

bool CGameDebugLink::GetNetDebugInfo(CNetDebugInfo& kInfo) const
{
    CNetManager* pNet = m_game.GetNetManager();
    // Returning false leaves kInfo untouched, so a caller that reuses it still holds the previous
    // values and must check the result.
    if (pNet == nullptr)
    {
        return false;
    }
    ReadNetDebugInfo(*pNet, kInfo);
    return true;
}
} // namespace Thalk
