#pragma once

#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

namespace Thalk
{
class CGame;
class CNetCommandManager;

// The running game as the waiting room sees it: the lobby of its network
// manager (made again by each net-session reset, so looked up at each call),
// its starting and reset marks, its script and its game options.
class CGameWaitingRoomLink final : public CWaitingRoomHost
{
public:
    explicit CGameWaitingRoomLink(CGame& game) : m_game(game) {}

    bool IsSessionHost() const override;
    NetPlayerMap GetLobbyPlayers() const override;
    void SendAveragePings() override;
    void SendAllReadyStates() override;
    void SendReadyState(bool bReady) override;
    void ChooseTeam(std::uint32_t uiTeam) override;
    void DestroyPlayer(std::uint32_t uiPlayer, const std::string& strName) override;
    bool IsLoadingGame() const override;
    void SendHostDisconnectToAll() override;
    void SendStartCountdown() override;
    void SendGotoLoading() override;
    void SetLocalPlayerInfoValue(std::int32_t iValue) override;
    std::size_t GetTeamAssignmentCount() const override;
    std::size_t GetSessionPlayerCount() const override;
    void StopWaiting() override;
    bool IsGameStarting() const override;
    void SetGameStarting(bool bStarting) override;
    void RequestNetReset() override;
    void CancelNetReset() override;
    bool IsNetResetRequested() const override;
    void SetLevelVariable(const std::string& strLevel) override;
    std::string GetLevelVariable() const override;
    SGameOptions GetGameOptions() const override;
    bool ActivateChatInput(bool bActive) override;

private:
    CNetCommandManager* Net() const;

    CGame& m_game;
};

// The link of the game while its actors live (installed with the game's GUI).
void InstallWaitingRoomLink(CGame& game);
void RemoveWaitingRoomLink();
} // namespace Thalk
