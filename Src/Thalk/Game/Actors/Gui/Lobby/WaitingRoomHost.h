#pragma once

#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// What the waiting room, the game-start countdown and the leaving of a game
// need of the running game: its network session's lobby (players, teams,
// ready states, the lobby messages), the game's own marks (starting, the
// net-session reset) and the options of the game to play.
// The game installs it; without one the room shows an empty lobby and sends
// nothing to the network.
class CWaitingRoomHost
{
public:
    // The options panel's values of the game to play.
    struct SGameOptions
    {
        std::int32_t m_iPlayers = 0;
        std::int32_t m_iRounds = 0;
        float m_fRoundDuration = 0.0f;
        std::int32_t m_iGameType = 0;
    };

    virtual ~CWaitingRoomHost() = default;

    // The lobby of the network session.
    virtual bool IsSessionHost() const = 0;
    virtual NetPlayerMap GetLobbyPlayers() const = 0;
    virtual void SendAveragePings() = 0;
    virtual void SendAllReadyStates() = 0;
    virtual void SendReadyState(bool bReady) = 0;
    virtual void ChooseTeam(std::uint32_t uiTeam) = 0;
    virtual void DestroyPlayer(std::uint32_t uiPlayer, const std::string& strName) = 0;
    virtual bool IsLoadingGame() const = 0;
    // The host tells every player it leaves and waits for their answers.
    virtual void SendHostDisconnectToAll() = 0;
    virtual void SendStartCountdown() = 0;
    virtual void SendGotoLoading() = 0;
    virtual void SetLocalPlayerInfoValue(std::int32_t iValue) = 0;
    // Players who chose a team, and players of the network session.
    virtual std::size_t GetTeamAssignmentCount() const = 0;
    virtual std::size_t GetSessionPlayerCount() const = 0;
    virtual void StopWaiting() = 0;

    // The game.
    virtual bool IsGameStarting() const = 0;
    virtual void SetGameStarting(bool bStarting) = 0;
    // The next frame replaces the network manager by a fresh one.
    virtual void RequestNetReset() = 0;
    virtual void CancelNetReset() = 0;
    virtual bool IsNetResetRequested() const = 0;
    virtual void SetLevelVariable(const std::string& strLevel) = 0;
    virtual std::string GetLevelVariable() const = 0;
    virtual SGameOptions GetGameOptions() const = 0;
    virtual bool ActivateChatInput(bool bActive) = 0;
};

CWaitingRoomHost* GetWaitingRoomHost();
void SetWaitingRoomHost(CWaitingRoomHost* pHost);
} // namespace Thalk
