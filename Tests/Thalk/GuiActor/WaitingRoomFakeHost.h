/*
 * Lets tests drive the waiting room without a network. A test fills the player map and sets the
 * public flags, which the room reads through the const getters; the room's calls back land in
 * counters, lists or those same flags for the test to check. Nothing here notifies the room of a
 * change, so a test that alters the lobby must also deliver an event or step the state.
 */
#pragma once

#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

#include <string>
#include <vector>

namespace WaitingRoomTest
{
// The network session's lobby held in memory; every message the room sends
// is counted.
class CFakeRoomHost : public Thalk::CWaitingRoomHost
{
public:
    bool IsSessionHost() const override { return m_bHost; }
    Thalk::NetPlayerMap GetLobbyPlayers() const override { return m_mapPlayers; }
    void SendAveragePings() override { ++m_iPingSends; }
    void SendAllReadyStates() override { ++m_iReadySends; }
    void SendReadyState(bool bReady) override { m_vbReadySent.push_back(bReady); }
    void ChooseTeam(std::uint32_t uiTeam) override { m_vuiTeamsChosen.push_back(uiTeam); }
    // The id is recorded even when no such player exists, as erasing a missing key does nothing;
    // the text argument is ignored.
    void DestroyPlayer(std::uint32_t uiPlayer, const std::string&) override
    {
        m_vuiDestroyed.push_back(uiPlayer);
        m_mapPlayers.erase(uiPlayer);
    }
    bool IsLoadingGame() const override { return m_bLoading; }
    void SendHostDisconnectToAll() override { ++m_iHostDisconnects; }
    void SendStartCountdown() override { ++m_iCountdownSends; }
    void SendGotoLoading() override { ++m_iGotoLoadingSends; }
    void SetLocalPlayerInfoValue(std::int32_t iValue) override { m_iLocalValue = iValue; }
    // Both counts are the map's size, so they are equal whatever team each player holds.
    std::size_t GetTeamAssignmentCount() const override { return m_mapPlayers.size(); }
    std::size_t GetSessionPlayerCount() const override { return m_mapPlayers.size(); }
    void StopWaiting() override { ++m_iStopWaiting; }
    bool IsGameStarting() const override { return m_bStarting; }
    void SetGameStarting(bool bStarting) override { m_bStarting = bStarting; }
    // A flag, not a count: repeated requests look like one, and a cancel leaves no trace of them.
    void RequestNetReset() override { m_bNetReset = true; }
    void CancelNetReset() override { m_bNetReset = false; }
    bool IsNetResetRequested() const override { return m_bNetReset; }
    void SetLevelVariable(const std::string& strLevel) override { m_strLevel = strLevel; }
    std::string GetLevelVariable() const override { return m_strLevel; }
    SGameOptions GetGameOptions() const override { return m_kOptions; }
    bool ActivateChatInput(bool bActive) override
    {
        m_vbChatInput.push_back(bActive);
        return true;
    }

    // Adding an id again replaces the whole record, so omitted arguments fall back to their
    // defaults: a waiting player re-added without bWaiting no longer waits.
    void AddPlayer(std::uint32_t uiId, const std::string& strName, std::uint32_t uiTeam, bool bReady = false,
                   std::int32_t iPing = 40, bool bWaiting = false)
    {
        Thalk::NetPlayerInfo kPlayer;
        kPlayer.m_uiId = uiId;
        kPlayer.m_uiTeam = uiTeam;
        // Keeps hero ids apart from player ids: player 2 gets hero 102, so a request carrying the
        // wrong one shows.
        kPlayer.m_uiHeroId = 100 + uiId;
        kPlayer.m_bReady = bReady ? 1 : 0;
        kPlayer.m_sPlayerName = strName;
        kPlayer.m_sCharacterName = strName + "_hero";
        kPlayer.m_sHeroType = "Wizard";
        kPlayer.m_sHeroReward = "REWARD_" + strName;
        kPlayer.m_iAvgPingWithHost = iPing;
        kPlayer.m_bWaitingTeamChange = bWaiting ? 1 : 0;
        m_mapPlayers[uiId] = kPlayer;
    }

    bool m_bHost = false;
    bool m_bLoading = false;
    bool m_bStarting = false;
    bool m_bNetReset = false;
    Thalk::NetPlayerMap m_mapPlayers;
    SGameOptions m_kOptions{4, 3, 0.0f, 2};
    std::string m_strLevel;
    int m_iPingSends = 0;
    int m_iReadySends = 0;
    int m_iHostDisconnects = 0;
    int m_iCountdownSends = 0;
    int m_iGotoLoadingSends = 0;
    int m_iStopWaiting = 0;
    std::int32_t m_iLocalValue = 0;
    std::vector<bool> m_vbReadySent;
    std::vector<std::uint32_t> m_vuiTeamsChosen;
    std::vector<std::uint32_t> m_vuiDestroyed;
    std::vector<bool> m_vbChatInput;
};

// The fake installed as the game's waiting-room host for its lifetime.
class CInstalledRoomHost final : public CFakeRoomHost
{
public:
    CInstalledRoomHost() { Thalk::SetWaitingRoomHost(this); }
    // Installs null rather than the earlier host, so two instances must not overlap.
    ~CInstalledRoomHost() override { Thalk::SetWaitingRoomHost(nullptr); }
};
} // namespace WaitingRoomTest
