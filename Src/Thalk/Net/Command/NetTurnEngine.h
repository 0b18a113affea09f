#pragma once

#include "Thalk/Net/Command/NetCommand.h"
#include "Thalk/Net/Command/NetCommandExecution.h"
#include "Thalk/Net/Command/NetTurnMessages.h"
#include "Thalk/Net/Command/NetTurnStore.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace Sdk
{
class CLog;
}

namespace Thalk
{
// What the turn engine needs of the match session; the game network manager
// implements it on the kit session.
class INetTurnLink
{
public:
    virtual ~INetTurnLink() = default;

    // Sends to one remote peer; never to this one (the engine delivers its
    // own copy itself, before any send).
    virtual void SendTurnData(std::uint8_t uiPlayer, const std::uint8_t* pData, std::size_t uiSize) = 0;
    // Sends to every remote peer.
    virtual void SendTurnDataToOthers(const std::uint8_t* pData, std::size_t uiSize) = 0;
    virtual std::uint8_t GetTurnLocalPlayer() const = 0;
    virtual std::uint8_t GetTurnHost() const = 0;
    // The session's players (this one included) in the order of its table.
    virtual const std::vector<std::uint8_t>& GetTurnPlayers() const = 0;
    virtual bool IsTurnSessionConnected() const = 0;
    // The kit session's update (receives what arrived); false ends the frame.
    virtual bool UpdateTurnSession() { return true; }
    // The first real turn is complete (classic) or message 22 arrived.
    virtual void OnTurnSyncSucceed() {}
    // The player's message for the awaited turn is missing at a turn end.
    virtual void OnTurnPlayerLate(std::uint8_t) {}
    // Classic turn end: the checksum schedule; false while records are
    // awaited (the turn waits), bStop set once it found a desynchronisation.
    virtual bool CheckTurnCrc(bool& bStop)
    {
        bStop = false;
        return true;
    }
    // Host-pulsed turn end: sends the checksum record when one is due.
    virtual void SendTurnCrcIfDue() {}
    // Before the first turn: whether the host was lost, and the end of the
    // match that follows.
    virtual bool IsTurnHostLost() const { return false; }
    virtual void OnTurnHostLost() {}
    // A line of the session's turn log (its turn stamp added there).
    virtual void AppendTurnLogLine(const char*) {}
};

struct CNetTurnSettings
{
    std::uint32_t m_uiTurnMs = 200;
    std::uint32_t m_uiResendMs = 600; // 0: no resend
    std::uint32_t m_uiOffset = 2;
    bool m_bHostPulsed = true;
    bool m_bHostForward = false; // classic mode only
    bool m_bSolo = false;
    // The net debug level: 1 traces the commands, 2 the turns, 3 every
    // message and held step.
    int m_iDebugLevel = 0;
};

// The lockstep: the local commands made during turn n leave as turn
// n + offset; a turn end executes turn n + 1 once every player's message for
// it is there and holds the fixed step otherwise. Classic mode sends every
// peer's turns to every peer and resends the recent ones; host-pulsed mode
// sends them to the host, whose batch paces everybody.
class CNetTurnEngine
{
public:
    // The classic turn batch: tag, signature, count, record size, header size.
    static constexpr std::uint32_t BATCH_TAG = 0x42544348u;
    static constexpr std::uint32_t BATCH_SIGNATURE = 666;
    static constexpr std::size_t BATCH_HEADER_SIZE = 28;
    static constexpr std::uint32_t SIG_PASS_TURN = 14;
    static constexpr std::size_t PASS_TURN_SIZE = 12;
    static constexpr std::uint32_t SIG_READY_SYNC = 21;
    static constexpr std::uint32_t SIG_SYNC_OK = 22;
    static constexpr std::uint32_t READY_SYNC_PERIOD_MS = 2500;

    CNetTurnEngine(INetTurnLink& kLink, INetCommandReceiver& kReceiver, Sdk::CLog* pLog);

    void SetSettings(const CNetTurnSettings& kSettings) { m_kSettings = kSettings; }
    void SetLog(Sdk::CLog* pLog) { m_pLog = pLog; }
    const CNetTurnSettings& GetSettings() const { return m_kSettings; }
    // The dynamic turn duration and NetSettings change these at a turn.
    void SetTurnDuration(std::uint32_t uiTurnMs) { m_kSettings.m_uiTurnMs = uiTurnMs; }
    void SetResendDuration(std::uint32_t uiResendMs) { m_kSettings.m_uiResendMs = uiResendMs; }
    void SetForwardMode(bool bOn) { m_kSettings.m_bHostForward = bOn; }
    // "MakeLag": the next uiCount turn ends hold once each.
    void SetHoldCount(std::uint32_t uiCount) { m_uiHoldCount = uiCount; }
    std::uint32_t GetHoldCount() const { return m_uiHoldCount; }
    // Thins the local list before it leaves (the GotoPos filter).
    void SetLocalFilter(std::function<void(CNetCommandList&)> fnFilter) { m_fnFilter = std::move(fnFilter); }

    // Switches the lockstep on or off; either way every turn, message and
    // local command is dropped and the counters restart at 0.
    void ChangeSync(bool bOn);
    bool IsSyncOn() const { return m_bSyncOn; }
    // Back to a new session's state: the lockstep off, the pulses not
    // started, no late time and no hold (the manager's Release).
    void Reset();

    void AddLocalCommand(const CNetCommand& kCommand) { m_vkLocal.push_back(kCommand); }
    // Solo mode: the launch's players, the local player 0 among them, whose
    // turns this process makes (a level given at start plays its test
    // players here). Their lists stay across a change of synchronisation.
    void SetSoloPlayers(const std::vector<std::uint8_t>& vuiPlayers);
    const std::vector<std::uint8_t>& GetSoloPlayers() const { return m_vuiSoloPlayers; }
    // A command of a solo player's turn, which leaves with the local turn;
    // false outside solo mode or for a player that is none of them.
    bool AddSoloPlayerCommand(std::uint8_t uiPlayer, const CNetCommand& kCommand);
    CNetCommandList& GetLocalCommands() { return m_vkLocal; }
    const CNetCommandList& GetLocalCommands() const { return m_vkLocal; }

    // The gate the fixed-step loop calls before each step: bPlayable 0 holds
    // the step, bLate 1 (host-pulsed) asks for another step at once.
    bool UpdateLockstep(std::uint32_t uiStepMs, bool& bPlayable, bool& bLate);

    // A game buffer from uiSender; false when it is none of the engine's
    // (turn batch, 14, 16, 20, 21, 22). A wrong one is logged and dropped.
    bool ReceiveMessage(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize);

    std::uint32_t GetCurrentTurn() const { return m_uiTurn; }
    std::uint32_t GetSimTimeMs() const { return m_uiSimMs; }
    std::uint32_t GetHostLateMs() const { return m_uiHostLateMs; }
    // Where the current turn is, in ms, and whether its local list has left.
    std::uint32_t GetTurnTimeMs() const { return m_uiTurnMs; }
    bool IsLocalTurnSent() const { return m_bLocalTurnSent; }
    // Stored turns sent again (classic resends), for the engine's whole life.
    std::uint32_t GetResentTurnCount() const { return m_uiResentTurns; }
    bool ArePulsesStarted() const { return m_bPulsesStarted; }
    std::size_t GetPendingCount() const { return m_kStore.GetPendingCount(); }
    std::size_t GetStoredTurnCount() const { return m_dqStored.size(); }

private:
    struct CStoredTurn
    {
        bool m_bStored = false;
        std::uint32_t m_uiTurn = 0;
        CNetCommandList m_vkCommands;
    };
    struct CReceivedPlayerTurn
    {
        std::uint8_t m_uiPlayer = 0;
        CNetCommandList m_vkCommands;
    };

    bool UpdateClassic(std::uint32_t uiStepMs, bool& bPlayable);
    bool UpdateHostPulsed(std::uint32_t uiStepMs, bool& bPlayable, bool& bLate);
    void RunTurn();
    // Counts the step into the ready-sync timer; true each time a period ends.
    bool ReadySyncPeriodEnds(std::uint32_t uiStepMs);
    // Message 21 to the host; the host's message 22 once every player sent it.
    void SendReadySync();

    // Whether a trace of that level is written; checked before any formatting.
    bool Traces(int iLevel) const { return m_kSettings.m_iDebugLevel >= iLevel && m_pLog != nullptr; }
    std::uint8_t GetLocalId() const { return m_kSettings.m_bSolo ? 0 : m_kLink.GetTurnLocalPlayer(); }
    bool IsHost() const { return m_kSettings.m_bSolo || m_kLink.GetTurnLocalPlayer() == m_kLink.GetTurnHost(); }
    const std::vector<std::uint8_t>& GetPlayers() const;
    // Local delivery first, then every remote peer.
    void SendToAll(const std::vector<std::uint8_t>& vuiData);
    void SendToHost(const std::vector<std::uint8_t>& vuiData);
    void SendSignature(std::uint32_t uiSignature, bool bToHost);
    bool IsTurnComplete(std::uint32_t uiTurn, bool bCountLate, bool bByRule);

    void StoreLocalTurn(std::uint32_t uiTurn);
    // The other solo players' turns of uiTurn, straight into the store.
    void StoreSoloPlayerTurns(std::uint32_t uiTurn);
    // False when the turn is not stored, so nothing left.
    bool SendTurn(std::uint32_t uiTurn);
    void ReleaseStoredTurnsUpTo(std::uint32_t uiTurn);
    void SendPlayerTurn();
    void SendHostBatch(std::uint32_t uiTurn);
    void HostForwarding(std::uint32_t uiTurn);

    // True (logged) when a classic turn message reaches a host-pulsed engine.
    bool RefuseClassicTurn(const char* szKind, std::uint8_t uiSender, std::size_t uiSize) const;
    void ReceiveTurnBatch(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize);
    void ReceivePassTurn(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize);
    void ReceivePlayerTurn(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize);
    void ReceiveHostBatch(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize);
    void ReceiveReadySync(std::uint8_t uiSender, std::size_t uiSize);
    void ReceiveSyncOk(std::uint8_t uiSender, std::size_t uiSize);
    void AfterAccepted(CNetTurnStore::EReceive eReceive, std::uint8_t uiSender, std::uint32_t uiTurn,
                       std::size_t uiCommands);

    INetTurnLink& m_kLink;
    INetCommandReceiver& m_kReceiver;
    Sdk::CLog* m_pLog;
    CNetTurnSettings m_kSettings;
    std::function<void(CNetCommandList&)> m_fnFilter;

    CNetTurnStore m_kStore;
    CNetCommandList m_vkLocal;
    std::deque<CStoredTurn> m_dqStored;
    std::uint32_t m_uiStoredStart = 0;
    std::vector<CReceivedPlayerTurn> m_vkReceivedPlayerTurns; // host-pulsed host
    std::vector<std::uint8_t> m_vuiReadyPlayers;              // host-pulsed host
    std::vector<std::uint8_t> m_vuiSoloPlayers{0};
    // The solo players' lists but the local one, by player.
    std::vector<std::pair<std::uint8_t, CNetCommandList>> m_vkSoloLocal;
    std::vector<std::uint8_t> m_vuiSendBuffer;

    bool m_bSyncOn = false;
    std::uint32_t m_uiTurn = 0;
    std::uint32_t m_uiSimMs = 0;
    std::uint32_t m_uiTurnMs = 0;
    std::uint32_t m_uiResendMs = 0;
    std::uint32_t m_uiHostLateMs = 0;
    std::uint32_t m_uiHoldCount = 0;
    std::uint32_t m_uiReadySyncMs = 0;
    std::uint32_t m_uiResentTurns = 0;
    bool m_bLocalTurnSent = false;
    bool m_bHostBatchSent = false;
    bool m_bPulsesStarted = false;
    bool m_bSyncSucceeded = false;
};

// The game's fixed-step loop over uiSlots step slots: the gate before each
// step, a held step ends the frame's steps, a late flag runs the gate and a
// step again for the same slot. The systems step only while the lockstep is
// off or past turn 3. False when the gate failed.
bool RunLockstepFrame(CNetTurnEngine& kEngine, std::uint32_t uiSlots, std::uint32_t uiStepMs,
                      const std::function<void()>& fnStep);
} // namespace Thalk
