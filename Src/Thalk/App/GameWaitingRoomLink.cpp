/*
 * Forwards calls made through the CWaitingRoomHost interface to a CGame. Lobby and session calls
 * go to its network manager; the others use the game's own marks, script, parameters and input
 * contexts. One link is kept in a file-level pointer, published as the host on install and
 * withdrawn on removal. It holds the game by reference, so it has to be removed before that game
 * is destroyed.
 */
#include "Thalk/App/GameWaitingRoomLink.h"

#include "Sdk/Utility/Any.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Net/NetCommandManager.h"

#include <algorithm>
#include <memory>

namespace Thalk
{
namespace
{
std::unique_ptr<CGameWaitingRoomLink> g_pLink;
} // namespace

void InstallWaitingRoomLink(CGame& game)
{
    // Installing again replaces the link: the new one is built before the old one is destroyed,
    // and the host is then pointed at the new one.
    g_pLink = std::make_unique<CGameWaitingRoomLink>(game);
    SetWaitingRoomHost(g_pLink.get());
}

void RemoveWaitingRoomLink()
{
    // Clears the host only while it is still this link, so a host set by other code stays in
    // place. This has to come before the reset, or the host would keep pointing at a destroyed
    // object.
    if (GetWaitingRoomHost() == g_pLink.get())
        SetWaitingRoomHost(nullptr);
    g_pLink.reset();
}

CNetCommandManager* CGameWaitingRoomLink::Net() const
{
    // The cast gives null both when the game has no manager and when the manager is of another
    // type, so callers need only one test.
    return dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
}

bool CGameWaitingRoomLink::IsSessionHost() const
{
    const CNetCommandManager* pNet = Net();
    return pNet != nullptr && pNet->IsHost();
}

NetPlayerMap CGameWaitingRoomLink::GetLobbyPlayers() const
{
    const CNetCommandManager* pNet = Net();
    // Without a manager the lobby reads as empty, which also makes both player counts below 0.
    return pNet ? pNet->GetPlayers() : NetPlayerMap();
}

void CGameWaitingRoomLink::SendAveragePings()
{
    // Unlike the other sends here, this one checks the role first: on a client it does nothing.
    if (CNetCommandManager* pNet = Net(); pNet != nullptr && pNet->IsHost())
        pNet->SendAvgPingWithHost();
}

void CGameWaitingRoomLink::SendAllReadyStates()
{
    if (CNetCommandManager* pNet = Net())
        pNet->SendAllReadyStates();
}

void CGameWaitingRoomLink::SendReadyState(bool bReady)
{
    if (CNetCommandManager* pNet = Net())
        pNet->SendReadyState(bReady);
}

void CGameWaitingRoomLink::ChooseTeam(std::uint32_t uiTeam)
{
    if (CNetCommandManager* pNet = Net())
        pNet->LocalPlayerChooseTeam(uiTeam);
}

void CGameWaitingRoomLink::DestroyPlayer(std::uint32_t uiPlayer, const std::string& strName)
{
    if (CNetCommandManager* pNet = Net())
        pNet->DestroyPlayer(uiPlayer, strName);
}

bool CGameWaitingRoomLink::IsLoadingGame() const
{
    const CNetCommandManager* pNet = Net();
    return pNet != nullptr && pNet->IsLoadingGame();
}

void CGameWaitingRoomLink::SendHostDisconnectToAll()
{
    if (CNetCommandManager* pNet = Net())
        pNet->SendHostDiscconnectMessageToAll();
}

void CGameWaitingRoomLink::SendStartCountdown()
{
    if (CNetCommandManager* pNet = Net())
        pNet->SendStartCountdown();
}

void CGameWaitingRoomLink::SendGotoLoading()
{
    if (CNetCommandManager* pNet = Net())
        pNet->SendGotoLoading();
}

void CGameWaitingRoomLink::SetLocalPlayerInfoValue(std::int32_t iValue)
{
    if (CNetCommandManager* pNet = Net())
        pNet->SetLocalPlayerInfoValue(iValue);
}

std::size_t CGameWaitingRoomLink::GetTeamAssignmentCount() const
{
    const NetPlayerMap mapPlayers = GetLobbyPlayers();
    // Counts only players on team 1 or 2. With players on teams 0, 1, 2 and 2 this gives 3, while
    // GetSessionPlayerCount gives 4.
    return static_cast<std::size_t>(
        std::count_if(mapPlayers.begin(), mapPlayers.end(),
                      [](const auto& kEntry) { return kEntry.second.m_uiTeam == 1 || kEntry.second.m_uiTeam == 2; }));
}

std::size_t CGameWaitingRoomLink::GetSessionPlayerCount() const
{
    return GetLobbyPlayers().size();
}

void CGameWaitingRoomLink::StopWaiting()
{
    if (CNetCommandManager* pNet = Net())
        pNet->StopWaiting();
}

bool CGameWaitingRoomLink::IsGameStarting() const
{
    return m_game.IsGameStarting();
}

void CGameWaitingRoomLink::SetGameStarting(bool bStarting)
{
    m_game.SetGameStarting(bStarting);
}

void CGameWaitingRoomLink::RequestNetReset()
{
    // Request and cancel write the same mark, so the later call wins.
    m_game.SetNetResetRequest(true);
}

void CGameWaitingRoomLink::CancelNetReset()
{
    m_game.SetNetResetRequest(false);
}

bool CGameWaitingRoomLink::IsNetResetRequested() const
{
    return m_game.IsNetResetRequested();
}

void CGameWaitingRoomLink::SetLevelVariable(const std::string& strLevel)
{
    if (CGameScript* pScript = m_game.GetGameScript())
    {
        // The script takes a CAny, so the text is converted first. Without a script the level is
        // dropped and the caller is not told.
        Sdk::CAny level;
        level.SetFromString(strLevel);
        pScript->SetVariable("Level", level);
    }
}

std::string CGameWaitingRoomLink::GetLevelVariable() const
{
    const CGameScript* pScript = m_game.GetGameScript();
    return pScript ? pScript->GetVariableString("Level", std::string()) : std::string();
}

CWaitingRoomHost::SGameOptions CGameWaitingRoomLink::GetGameOptions() const
{
    SGameOptions kOptions;
    // Without parameters the options keep the values SGameOptions starts with. Otherwise they are
    // copied, so later changes to the settings don't reach a result already returned.
    if (const CGamePlayParameters* pParameters = m_game.GetGamePlayParameters())
    {
        const CGamePlayParameters::CSettings& kCurrent = pParameters->GetCurrent();
        kOptions.m_iPlayers = kCurrent.m_iPlayersNumberMax;
        kOptions.m_iRounds = kCurrent.m_iRoundsNumber;
        kOptions.m_fRoundDuration = kCurrent.m_fRoundsMaxDuration;
        kOptions.m_iGameType = kCurrent.m_iCreateGameType;
    }
    return kOptions;
}

bool CGameWaitingRoomLink::ActivateChatInput(bool bActive)
{
    // The result comes from whichever of the two calls was run, so it reports on that call and not
    // on whether chat is now active.
    return bActive ? m_game.ActivateInputContext("Chat") : m_game.DeactivateInputContext("Chat");
}
} // namespace Thalk
