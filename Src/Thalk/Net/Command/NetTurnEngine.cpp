/*
 * Drives the lockstep: a turn's commands run once every player's part of that turn is in the
 * store, and until then the clocks stand still. In the classic mode each peer sends its own
 * numbered turns; in the host-pulsed mode peers send commands to the host, which answers with one
 * batch per turn. Local and remote messages alike enter through ReceiveMessage and end in the
 * store, from which RunTurn executes them. RunLockstepFrame calls the update for each step and
 * advances the simulation.
 */
#include "Thalk/Net/Command/NetTurnEngine.h"

#include "Sdk/Common/Log.h"

#include <algorithm>

namespace Thalk
{
// The receiver is an abstract class held by reference, so it must outlive the engine.
CNetTurnEngine::CNetTurnEngine(INetTurnLink& kLink, INetCommandReceiver& kReceiver, Sdk::CLog* pLog)
    : m_kLink(kLink), m_kReceiver(kReceiver), m_pLog(pLog)
{
}

const std::vector<std::uint8_t>& CNetTurnEngine::GetPlayers() const
{
    return m_kSettings.m_bSolo ? m_vuiSoloPlayers : m_kLink.GetTurnPlayers();
}

// Switching on and switching off both go back to turn 0 with nothing stored or pending. The hold
// count, the host's late time and the two host-pulse flags are left alone here; Reset clears them.
void CNetTurnEngine::ChangeSync(bool bOn)
{
    m_bSyncOn = bOn;
    if (Traces(3))
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): [m_vecPendingTurnMessagesReceive.clear]", m_uiTurn);
    m_kStore.Clear();
    m_vkLocal.clear();
    // Only the lists are emptied. The entries stay, because AddSoloPlayerCommand finds a player by
    // its entry.
    for (auto& kSolo : m_vkSoloLocal)
        kSolo.second.clear();
    m_dqStored.clear();
    m_uiStoredStart = 0;
    m_vkReceivedPlayerTurns.clear();
    m_vuiReadyPlayers.clear();
    m_uiTurn = 0;
    m_uiSimMs = 0;
    m_uiTurnMs = 0;
    m_uiResendMs = 0;
    m_uiReadySyncMs = 0;
    m_bLocalTurnSent = false;
    m_bSyncSucceeded = false;
}

void CNetTurnEngine::Reset()
{
    ChangeSync(false);
    // An empty list still leaves player 0, which SetSoloPlayers adds itself.
    SetSoloPlayers({});
    m_uiHostLateMs = 0;
    m_uiHoldCount = 0;
    m_bHostBatchSent = false;
    m_bPulsesStarted = false;
}

// Player 0 is always included and uses m_vkLocal, so it gets no list of its own: {3, 1, 3} becomes
// players 0, 1 and 3, with lists for 1 and 3. Commands still waiting in the old lists are dropped.
void CNetTurnEngine::SetSoloPlayers(const std::vector<std::uint8_t>& vuiPlayers)
{
    m_vuiSoloPlayers = vuiPlayers;
    m_vuiSoloPlayers.push_back(0);
    std::sort(m_vuiSoloPlayers.begin(), m_vuiSoloPlayers.end());
    // unique removes only neighbouring duplicates, so the sort has to come first.
    m_vuiSoloPlayers.erase(std::unique(m_vuiSoloPlayers.begin(), m_vuiSoloPlayers.end()), m_vuiSoloPlayers.end());
    m_vkSoloLocal.clear();
    for (const std::uint8_t uiPlayer : m_vuiSoloPlayers)
    {
        if (uiPlayer != 0)
            m_vkSoloLocal.emplace_back(uiPlayer, CNetCommandList());
    }
}

// The command waits in its player's list until StoreSoloPlayerTurns takes it. False means that the
// mode is not solo or that the player was not given to SetSoloPlayers.
bool CNetTurnEngine::AddSoloPlayerCommand(std::uint8_t uiPlayer, const CNetCommand& kCommand)
{
    if (!m_kSettings.m_bSolo)
        return false;
    if (uiPlayer == 0)
    {
        m_vkLocal.push_back(kCommand);
        return true;
    }
    for (auto& kSolo : m_vkSoloLocal)
    {
        if (kSolo.first == uiPlayer)
        {
            kSolo.second.push_back(kCommand);
            return true;
        }
    }
    return false;
}

// The classic path leaves bLate as the caller set it, so catching up with extra steps exists only
// in the host-pulsed mode.
bool CNetTurnEngine::UpdateLockstep(std::uint32_t uiStepMs, bool& bPlayable, bool& bLate)
{
    if (m_kSettings.m_bHostPulsed)
        return UpdateHostPulsed(uiStepMs, bPlayable, bLate);
    return UpdateClassic(uiStepMs, bPlayable);
}

// False means that the session update failed. Waiting for a turn is no failure: it answers true
// with bPlayable false.
bool CNetTurnEngine::UpdateClassic(std::uint32_t uiStepMs, bool& bPlayable)
{
    bPlayable = true;
    if (!m_kLink.UpdateTurnSession())
        return false;
    if (!m_bSyncOn)
        return true;
    // Until every player's first turn is there, a lost host's turns never
    // come: the match ends rather than hold on its loading screen for good.
    if (!m_bSyncSucceeded && !m_kSettings.m_bSolo && ReadySyncPeriodEnds(uiStepMs) && m_kLink.IsTurnHostLost())
    {
        bPlayable = false;
        m_kLink.OnTurnHostLost();
        return true;
    }
    m_uiTurnMs += uiStepMs;
    m_uiSimMs += uiStepMs;
    // The turn ends when its time is exceeded, not reached. With 200 ms turns and 50 ms steps the
    // fifth step, at 250, gets through, and RunTurn keeps the 50 left over, so later turns take
    // four steps.
    if (m_uiTurnMs <= m_kSettings.m_uiTurnMs)
        return true;

    const std::uint32_t uiOffset = m_kSettings.m_uiOffset;
    // Counted only in steps that get past the turn's time, and not taken back while a turn is
    // held, so a stalled peer goes on resending.
    m_uiResendMs += uiStepMs;
    if (m_kSettings.m_uiResendMs != 0 && m_uiResendMs >= m_kSettings.m_uiResendMs)
    {
        m_uiResendMs %= m_kSettings.m_uiResendMs;
        // From the first turn on: a lost first turn would otherwise hold
        // every peer for good. Up to the turn this end sent: a peer whose
        // lockstep started after this one's turns 2 and 3 reached it dropped
        // both, and once the turn that slows the resends down to a minute
        // (a reliable session's) has run, nothing would bring its turn 3
        // back. Turns not stored are skipped.
        for (std::uint32_t uiTurn = m_uiTurn == 0 ? 0 : m_uiTurn - 1; uiTurn <= m_uiTurn + uiOffset; ++uiTurn)
        {
            if (SendTurn(uiTurn))
                ++m_uiResentTurns;
        }
    }
    // Commands given now run uiOffset turns later: at turn 5 with an offset of 2 they are stored
    // as turn 7. The flag keeps the repeated steps of a waiting turn from storing it again.
    if (!m_bLocalTurnSent)
    {
        StoreLocalTurn(m_uiTurn + uiOffset);
        SendTurn(m_uiTurn + uiOffset);
        m_bLocalTurnSent = true;
    }
    // More than a question: this call also reports the late players and, the first time, the
    // successful synchronisation.
    const bool bComplete = IsTurnComplete(m_uiTurn + 1, true, true);
    bool bStop = false;
    const bool bCrcReady = m_kLink.CheckTurnCrc(bStop);
    // A stop ends the step without running the turn, yet bPlayable stays true and the clocks keep
    // the step.
    if (bStop)
        return true;
    bool bHold = false;
    // Each attempt to end the turn uses up one hold, so a count of 3 delays a ready turn by three
    // steps. Solo mode and a lost session ignore it.
    if (m_uiHoldCount > 0)
    {
        bHold = true;
        --m_uiHoldCount;
    }
    const bool bHostLate = IsHost() && m_uiTurn > uiOffset;
    // Without a connected session, or in solo mode, there is nobody to wait for and the turn runs
    // even if incomplete.
    if (!m_kLink.IsTurnSessionConnected() || m_kSettings.m_bSolo || (bComplete && bCrcReady && !bHold))
    {
        const std::uint32_t uiRun = m_uiTurn + 1;
        RunTurn();
        // The turn before the one just run stays available, as the resend loop starts there: after
        // turn 6 runs, turns up to 4 go and 5 is kept. The test keeps turn 1 from wrapping the
        // unsigned subtraction.
        if (uiRun >= 2)
            ReleaseStoredTurnsUpTo(uiRun - 2);
        m_bLocalTurnSent = false;
        return true;
    }
    // The step did not happen: taking its time back freezes the simulation time and brings the
    // next step to this same point.
    bPlayable = false;
    m_uiSimMs -= uiStepMs;
    m_uiTurnMs -= uiStepMs;
    if (m_kSettings.m_iDebugLevel >= 3 && bCrcReady)
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In UpdateSim - Turn :%04u not yet received from all", m_uiTurn,
                          m_uiTurn + 1);
    else if (m_kSettings.m_iDebugLevel >= 3)
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In UpdateSim - Crc :%04u not yet received from all", m_uiTurn,
                          m_uiTurn - m_uiTurn % 20);
    // Grows while the host waits, once the first uiOffset turns are past; RunTurn halves it with
    // each turn that runs.
    if (bHostLate)
        m_uiHostLateMs += uiStepMs;
    return true;
}

// bLate is both read and written: it comes in as the result of the last turn that ran, and is
// judged anew only when another turn runs or synchronisation is off.
bool CNetTurnEngine::UpdateHostPulsed(std::uint32_t uiStepMs, bool& bPlayable, bool& bLate)
{
    bPlayable = true;
    if (!m_kLink.UpdateTurnSession())
        return false;
    if (!m_bSyncOn)
    {
        bLate = false;
        return true;
    }
    m_uiSimMs += uiStepMs;
    m_uiTurnMs += uiStepMs;
    const bool bConnected = m_kLink.IsTurnSessionConnected() && !m_kSettings.m_bSolo;
    // Repeated each period until turn 1 has run, so a lost signature is made up for by the next
    // one.
    if (m_uiTurn == 0 && !m_kSettings.m_bSolo && ReadySyncPeriodEnds(uiStepMs))
    {
        // A host lost before the first turn never sends the pulses: the
        // match ends rather than wait on its loading screen for good.
        if (m_kLink.IsTurnHostLost())
        {
            bPlayable = false;
            m_kLink.OnTurnHostLost();
            return true;
        }
        if (bConnected)
            SendReadySync();
    }
    // Solo mode has no pulses to wait for: its local turns run at every turn end.
    if (m_uiTurnMs <= m_kSettings.m_uiTurnMs || (!m_bPulsesStarted && bConnected))
        return true;

    bool bHold = false;
    if (m_uiHoldCount > 0)
    {
        bHold = true;
        --m_uiHoldCount;
    }
    // The batch leaves before the host's own commands are handed over below, so those go into the
    // batch of the following turn. A hold keeps back the batch, and with it every peer that waits
    // for it.
    if (bConnected && IsHost() && !m_bHostBatchSent && !bHold)
    {
        SendHostBatch(m_uiTurn + 1);
        m_bHostBatchSent = true;
    }
    // A client that is catching up sends nothing; its commands stay in m_vkLocal until it is level
    // again.
    if (!m_bLocalTurnSent && !bLate)
    {
        if (bConnected)
            SendPlayerTurn();
        else
        {
            // Without a session the local turn goes through the classic store.
            StoreLocalTurn(m_uiTurn + m_kSettings.m_uiOffset);
            SendTurn(m_uiTurn + m_kSettings.m_uiOffset);
        }
        m_bLocalTurnSent = true;
    }
    // Asked without the offset rule, so each player needs an entry for this turn. The
    // synchronisation is not reported from here either; ReceiveSyncOk does that in this mode.
    const bool bReady = IsTurnComplete(m_uiTurn + 1, true, false) && !bHold;
    m_kLink.SendTurnCrcIfDue();
    if (bConnected && !bReady)
    {
        bPlayable = false;
        m_uiSimMs -= uiStepMs;
        m_uiTurnMs -= uiStepMs;
        if (m_kSettings.m_iDebugLevel >= 3)
            Sdk::CLog::Printf(m_pLog, "Net(T %04u): In UpdateHostPulsedSim - Turn :%04u not yet received from all",
                              m_uiTurn, m_uiTurn + 1);
        return true;
    }
    m_kLink.AppendTurnLogLine("***************** Begin netcommand processing for next turn *****************");
    RunTurn();
    m_kLink.AppendTurnLogLine("***************** End netcommand processing for next turn *****************");
    // RunTurn has already raised m_uiTurn, so this releases the same turns as the classic path.
    // Connected peers store no classic turns in this mode and have nothing to release.
    if (!bConnected && m_uiTurn >= 2)
        ReleaseStoredTurnsUpTo(m_uiTurn - 2);
    m_bHostBatchSent = false;
    m_bLocalTurnSent = false;
    // If the next turn is already here this client is behind, and RunLockstepFrame then repeats
    // steps without waiting for the next slot.
    bLate = bConnected && IsTurnComplete(m_uiTurn + 1, false, false);
    return true;
}

// Adds the step on every call and answers true once per period. The remainder is carried over, so
// uneven steps do not stretch the period.
bool CNetTurnEngine::ReadySyncPeriodEnds(std::uint32_t uiStepMs)
{
    m_uiReadySyncMs += uiStepMs;
    if (m_uiReadySyncMs < READY_SYNC_PERIOD_MS)
        return false;
    m_uiReadySyncMs %= READY_SYNC_PERIOD_MS;
    return true;
}

void CNetTurnEngine::SendReadySync()
{
    // On the host this is delivered at once to its own ReceiveReadySync, so the host is already in
    // the ready list when that is compared below.
    SendSignature(SIG_READY_SYNC, true);
    if (!IsHost())
        return;
    const std::vector<std::uint8_t>& vuiPlayers = GetPlayers();
    const bool bAll = std::all_of(
        vuiPlayers.begin(), vuiPlayers.end(),
        [&](std::uint8_t uiPlayer)
        { return std::find(m_vuiReadyPlayers.begin(), m_vuiReadyPlayers.end(), uiPlayer) != m_vuiReadyPlayers.end(); });
    // Sent again in every period while the host is at turn 0; peers that already started ignore
    // the repeats.
    if (bAll)
        SendSignature(SIG_SYNC_OK, false);
}

// Executes the next turn and only then makes it the current one, so traces written meanwhile still
// show the previous turn as T. The callers decide whether the turn may run; nothing is checked
// here.
void CNetTurnEngine::RunTurn()
{
    const std::uint32_t uiTurn = m_uiTurn + 1;
    // In solo mode player 0 counts as the host, so its commands pass the host check in
    // ExecuteNetCommand.
    const std::uint8_t uiHost = m_kSettings.m_bSolo ? 0 : m_kLink.GetTurnHost();
    if (Traces(2))
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Processing Turn %04u", m_uiTurn, uiTurn);
    m_kStore.ProcessTurn(
        uiTurn,
        [&](std::uint8_t uiPlayer, const CNetCommand& kCommand)
        {
            if (Traces(2))
                Sdk::CLog::Printf(m_pLog, "Net: T(%04u) TurnRecv(%04u) CMD(%02d)", m_uiTurn, uiTurn,
                                  kCommand.m_iCommand);
            if (Traces(1))
                Sdk::CLog::Printf(m_pLog, "Net: T(%04u) Cmd.Recv(%04d)", m_uiTurn, kCommand.m_iCommand);
            ExecuteNetCommand(kCommand, uiPlayer, uiHost, m_kReceiver, m_pLog, uiTurn);
        },
        [&](std::uint32_t uiDropped, std::uint8_t uiPlayer)
        {
            if (Traces(3))
                Sdk::CLog::Printf(m_pLog,
                                  "Net(T %04u): [erase from m_vecPendingTurnMessagesReceive] turn "
                                  "%04u from player %04u",
                                  m_uiTurn, uiDropped, static_cast<unsigned>(uiPlayer));
        });
    // Keeps the time beyond the turn's end for the next turn. The test avoids a division by zero
    // when the duration is 0.
    if (m_kSettings.m_uiTurnMs != 0)
        m_uiTurnMs %= m_kSettings.m_uiTurnMs;
    if (m_kSettings.m_uiResendMs != 0)
        m_uiResendMs %= m_kSettings.m_uiResendMs;
    m_uiTurn = uiTurn;
    if (IsHost() && m_uiTurn > m_kSettings.m_uiOffset)
        m_uiHostLateMs /= 2;
}

// bByRule hands the store the turn offset and allows the report of success; otherwise the offset
// is 0. bCountLate names the missing players to the link, so it stays off where the caller merely
// looks ahead.
bool CNetTurnEngine::IsTurnComplete(std::uint32_t uiTurn, bool bCountLate, bool bByRule)
{
    const std::vector<std::uint8_t>& vuiPlayers = GetPlayers();
    const bool bComplete = m_kStore.IsTurnComplete(uiTurn, bByRule ? m_kSettings.m_uiOffset : 0, vuiPlayers);
    // With an offset of 2 this fires when turn 2 is complete, and the flag limits it to once until
    // ChangeSync.
    if (bComplete && bByRule && uiTurn == m_kSettings.m_uiOffset && !m_bSyncSucceeded)
    {
        m_bSyncSucceeded = true;
        m_kLink.OnTurnSyncSucceed();
    }
    if (!bComplete && bCountLate)
    {
        for (const std::uint8_t uiPlayer : vuiPlayers)
        {
            // The store answers for a whole list, so each player is asked about alone to find out
            // who is missing.
            if (!m_kStore.IsTurnComplete(uiTurn, 0, {uiPlayer}))
                m_kLink.OnTurnPlayerLate(uiPlayer);
        }
    }
    return bComplete;
}

// The sender receives its own message first, through the same path as a peer's. That also works
// without a session, which is how solo turns reach the store.
void CNetTurnEngine::SendToAll(const std::vector<std::uint8_t>& vuiData)
{
    ReceiveMessage(GetLocalId(), vuiData.data(), vuiData.size());
    if (m_kLink.IsTurnSessionConnected() && !m_kSettings.m_bSolo)
        m_kLink.SendTurnDataToOthers(vuiData.data(), vuiData.size());
}

// On the host the message is delivered directly. On a client without a connected session it is
// dropped silently.
void CNetTurnEngine::SendToHost(const std::vector<std::uint8_t>& vuiData)
{
    if (IsHost())
        ReceiveMessage(GetLocalId(), vuiData.data(), vuiData.size());
    else if (m_kLink.IsTurnSessionConnected())
        m_kLink.SendTurnData(m_kLink.GetTurnHost(), vuiData.data(), vuiData.size());
}

void CNetTurnEngine::SendSignature(std::uint32_t uiSignature, bool bToHost)
{
    std::vector<std::uint8_t> vuiData;
    PutNetWord(vuiData, uiSignature);
    if (bToHost)
        SendToHost(vuiData);
    else
        SendToAll(vuiData);
}

// Moves pending commands into the backlog under a turn number, from where SendTurn can send them
// as often as needed. The backlog is a queue without gaps: entry i belongs to turn m_uiStoredStart
// + i.
void CNetTurnEngine::StoreLocalTurn(std::uint32_t uiTurn)
{
    // Runs before the commands are taken, so what it removes is neither sent nor executed here.
    if (m_fnFilter)
        m_fnFilter(m_vkLocal);
    if (m_dqStored.empty())
        m_uiStoredStart = uiTurn;
    if (uiTurn < m_uiStoredStart)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Invalid turn index %04u to store", m_uiTurn, uiTurn);
        return;
    }
    const std::size_t uiIndex = uiTurn - m_uiStoredStart;
    // Skipped turns get empty entries that are not marked as stored, which SendTurn passes over.
    while (m_dqStored.size() <= uiIndex)
        m_dqStored.emplace_back();
    CStoredTurn& kStored = m_dqStored[uiIndex];
    // A stored turn is final: peers may already have it, and a changed copy would make them run
    // different commands. The pending commands stay for a later turn.
    if (kStored.m_bStored)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Turn backup already done for %04u", m_uiTurn, uiTurn);
        return;
    }
    kStored.m_bStored = true;
    kStored.m_uiTurn = uiTurn;
    // A turn carries at most 255 records of a player; the rest leave, in
    // order, with the next turn.
    const std::size_t uiTake = std::min(m_vkLocal.size(), CPlayerTurnMessage::MAX_RECORDS);
    // With 300 pending commands, 255 leave now and 45 stay at the front for the next turn.
    kStored.m_vkCommands.assign(m_vkLocal.begin(), m_vkLocal.begin() + static_cast<std::ptrdiff_t>(uiTake));
    m_vkLocal.erase(m_vkLocal.begin(), m_vkLocal.begin() + static_cast<std::ptrdiff_t>(uiTake));
    if (m_kSettings.m_bSolo)
        StoreSoloPlayerTurns(uiTurn);
}

// The other solo players have no peer to send for them, so their turns go straight into the store
// without being packed. Every player gets an entry, an empty one too, and commands whose turn is
// refused are not put back.
void CNetTurnEngine::StoreSoloPlayerTurns(std::uint32_t uiTurn)
{
    CNetCommandList vkTurn;
    for (auto& [uiPlayer, vkList] : m_vkSoloLocal)
    {
        // As the local turn: at most 255 records, the rest with the next turn.
        const std::size_t uiTake = std::min(vkList.size(), CPlayerTurnMessage::MAX_RECORDS);
        vkTurn.assign(vkList.begin(), vkList.begin() + static_cast<std::ptrdiff_t>(uiTake));
        vkList.erase(vkList.begin(), vkList.begin() + static_cast<std::ptrdiff_t>(uiTake));
        const CNetTurnStore::EReceive eReceive =
            m_kStore.AddPlayerTurn(uiPlayer, uiTurn, vkTurn, m_uiTurn, m_kSettings.m_uiOffset);
        if (eReceive != CNetTurnStore::EReceive::ACCEPTED)
            Sdk::CLog::Printf(m_pLog, "Net(T %04u): Solo turn %04u of player %u dropped: %s", m_uiTurn, uiTurn,
                              static_cast<unsigned>(uiPlayer), CNetTurnStore::GetReceiveName(eReceive));
    }
}

// Sends a turn from the backlog, for the first time or again, and answers whether there was
// anything to send.
bool CNetTurnEngine::SendTurn(std::uint32_t uiTurn)
{
    // The first test protects the second: for a turn before the start the unsigned difference
    // would wrap to a huge number.
    if (uiTurn < m_uiStoredStart || uiTurn - m_uiStoredStart >= m_dqStored.size())
        return false;
    if (Traces(2))
        Sdk::CLog::Printf(m_pLog,
                          uiTurn == m_uiTurn + m_kSettings.m_uiOffset ? "Net(T %04u): Send turn %04u"
                                                                      : "Net(T %04u): Re-Send turn %04u",
                          m_uiTurn, uiTurn);
    const CStoredTurn& kStored = m_dqStored[uiTurn - m_uiStoredStart];
    if (!kStored.m_bStored)
        return false;
    const std::uint8_t uiLocal = GetLocalId();
    std::vector<std::uint8_t>& vuiData = m_vuiSendBuffer;
    vuiData.clear();
    if (Traces(3))
        Sdk::CLog::Printf(m_pLog, "%s", kStored.m_vkCommands.empty() ? "Using PassTurn" : "Using Classic Batch Send");
    // An empty turn must be announced too, or the others could not tell it from a lost one and
    // would wait. Three words are enough for that.
    if (kStored.m_vkCommands.empty())
    {
        PutNetWord(vuiData, SIG_PASS_TURN);
        PutNetWord(vuiData, uiLocal);
        PutNetWord(vuiData, uiTurn);
    }
    else
    {
        // ReceiveTurnBatch reads these words back at fixed offsets (count at 8, record size at 12,
        // player at 20, turn at 24) and expects one word after the records, so both ends must
        // change together.
        PutNetWord(vuiData, BATCH_TAG);
        PutNetWord(vuiData, BATCH_SIGNATURE);
        PutNetWord(vuiData, static_cast<std::uint32_t>(kStored.m_vkCommands.size()));
        PutNetWord(vuiData, CNetCommand::SIZE);
        PutNetWord(vuiData, 8);
        PutNetWord(vuiData, uiLocal);
        PutNetWord(vuiData, uiTurn);
        for (const CNetCommand& kCommand : kStored.m_vkCommands)
        {
            const std::size_t uiAt = vuiData.size();
            vuiData.resize(uiAt + CNetCommand::SIZE);
            kCommand.Pack(vuiData.data() + uiAt);
        }
        PutNetWord(vuiData, 0);
    }
    // A copy: the local delivery may send again (host forwarding) and reuse the buffer.
    const std::vector<std::uint8_t> vuiSent = vuiData;
    // Until the current turn reaches the offset, turns go to everyone directly. After that they go
    // to the host alone, and HostForwarding passes each complete turn on.
    if (m_kSettings.m_bHostForward && m_uiTurn >= m_kSettings.m_uiOffset)
        SendToHost(vuiSent);
    else
        SendToAll(vuiSent);
    // SendToHost delivers locally only on the host, so a client has to put its own turn into its
    // store here.
    if (m_kSettings.m_bHostForward && m_uiTurn >= m_kSettings.m_uiOffset && !IsHost())
        ReceiveMessage(uiLocal, vuiSent.data(), vuiSent.size());
    return true;
}

// Start and queue move together, so an entry's place still gives its turn: with turns 3 to 6
// stored, releasing up to 4 leaves 5 and 6 and a start of 5.
void CNetTurnEngine::ReleaseStoredTurnsUpTo(std::uint32_t uiTurn)
{
    while (!m_dqStored.empty() && m_uiStoredStart <= uiTurn)
    {
        m_dqStored.pop_front();
        ++m_uiStoredStart;
    }
}

void CNetTurnEngine::SendPlayerTurn()
{
    if (m_fnFilter)
        m_fnFilter(m_vkLocal);
    // Nothing needs to be sent for an empty list: ReceiveHostBatch gives every player without
    // entries an empty turn.
    if (m_vkLocal.empty())
        return;
    if (Traces(3))
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In SendHostPulseStoredCommandList - Start Packing Send Cmd List",
                          m_uiTurn);
    CPlayerTurnMessage kMessage;
    kMessage.TakeCommands(m_vkLocal);
    std::vector<std::uint8_t> vuiData;
    kMessage.Pack(vuiData);
    SendToHost(vuiData);
    if (Traces(3))
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In SendHostPulseStoredCommandList - End Packing Send Cmd List",
                          m_uiTurn);
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In SendHostPulseStoredCommandList - Send Pending list cleared",
                          m_uiTurn);
    }
}

// Packs the commands waiting on the host into the batch of one turn, which ends up in every peer's
// store.
void CNetTurnEngine::SendHostBatch(std::uint32_t uiTurn)
{
    if (Traces(3))
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In SendHostTurnMessage - For turn %04u", m_uiTurn, uiTurn);
    CHostBatch kBatch;
    kBatch.m_uiTurn = uiTurn;
    // One message 20 per player and batch; a player's second one waits for
    // the next batch, so no block passes 255 records.
    std::vector<std::uint8_t> vuiTaken;
    std::vector<CReceivedPlayerTurn> vkKept;
    for (CReceivedPlayerTurn& kReceived : m_vkReceivedPlayerTurns)
    {
        // If messages wait in the order player 1, player 2, player 1, the first two go into this
        // batch and the last is kept. Kept messages hold their order, so a player's commands are
        // not swapped.
        if (std::find(vuiTaken.begin(), vuiTaken.end(), kReceived.m_uiPlayer) != vuiTaken.end())
        {
            vkKept.push_back(std::move(kReceived));
            continue;
        }
        vuiTaken.push_back(kReceived.m_uiPlayer);
        for (const CNetCommand& kCommand : kReceived.m_vkCommands)
            kBatch.m_vkEntries.emplace_back(kReceived.m_uiPlayer, kCommand);
    }
    m_vkReceivedPlayerTurns = std::move(vkKept);
    if (Traces(3))
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In SendHostPulseStoredCommandList - Start Packing Send Host Turn",
                          m_uiTurn);
    std::vector<std::uint8_t> vuiData;
    // The local delivery inside SendToAll fills the host's own store, so the host runs the same
    // batch as its clients.
    if (kBatch.Pack(vuiData))
        SendToAll(vuiData);
    if (Traces(3))
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In SendHostPulseStoredCommandList - End Packing Send Host Turn",
                          m_uiTurn);
        Sdk::CLog::Printf(
            m_pLog, "Net(T %04u): In SendHostPulseStoredCommandList - Message waiting for forward cleared", m_uiTurn);
    }
}

// Called for each accepted turn, but gets past the test only when the last missing player's part
// has arrived, so clients are sent whole turns.
void CNetTurnEngine::HostForwarding(std::uint32_t uiTurn)
{
    if (IsHost() && Traces(3))
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): In HostForwarding - For turn : %04u", m_uiTurn, uiTurn);
    if (!IsHost() || uiTurn < m_kSettings.m_uiOffset || !m_kStore.IsTurnComplete(uiTurn, 0, GetPlayers()))
        return;
    CHostBatch kBatch;
    kBatch.m_uiTurn = uiTurn;
    m_kStore.CollectTurn(uiTurn, kBatch.m_vkEntries);
    std::vector<std::uint8_t> vuiData;
    for (const std::uint8_t uiPlayer : GetPlayers())
    {
        // The batch is packed anew for each recipient. The host is skipped because the turn was
        // just collected from its own store.
        if (uiPlayer != GetLocalId() && kBatch.Pack(vuiData, uiPlayer))
            m_kLink.SendTurnData(uiPlayer, vuiData.data(), vuiData.size());
    }
}

// Picks the handler by the first word. True says that the signature was known, not that the
// content was accepted: the handlers log and drop bad messages themselves. False leaves the
// message to the caller.
bool CNetTurnEngine::ReceiveMessage(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize)
{
    // Four bytes are needed to read the signature; each handler checks the rest of its length.
    if (pData == nullptr || uiSize < 4)
        return false;
    switch (ReadNetWord(pData))
    {
    case BATCH_TAG:
        ReceiveTurnBatch(uiSender, pData, uiSize);
        return true;
    case SIG_PASS_TURN:
        ReceivePassTurn(uiSender, pData, uiSize);
        return true;
    case CHostBatch::SIGNATURE:
        ReceiveHostBatch(uiSender, pData, uiSize);
        return true;
    case CPlayerTurnMessage::SIGNATURE:
        ReceivePlayerTurn(uiSender, pData, uiSize);
        return true;
    case SIG_READY_SYNC:
        ReceiveReadySync(uiSender, uiSize);
        return true;
    case SIG_SYNC_OK:
        ReceiveSyncOk(uiSender, uiSize);
        return true;
    default:
        return false;
    }
}

// Handles both results despite its name: a refused turn is logged with the store's reason, an
// accepted one may complete the turn and start the forwarding.
void CNetTurnEngine::AfterAccepted(CNetTurnStore::EReceive eReceive, std::uint8_t uiSender, std::uint32_t uiTurn,
                                   std::size_t uiCommands)
{
    if (eReceive != CNetTurnStore::EReceive::ACCEPTED)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Turn %04u from player %u dropped: %s", m_uiTurn, uiTurn,
                          static_cast<unsigned>(uiSender), CNetTurnStore::GetReceiveName(eReceive));
        return;
    }
    if (Traces(3))
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Recv turn %04u From player %04u (NbCmd: %04zu)", m_uiTurn, uiTurn,
                          static_cast<unsigned>(uiSender), uiCommands);
    if (m_kSettings.m_bHostForward && !m_kSettings.m_bHostPulsed)
        HostForwarding(uiTurn);
}

// True means that the message was logged and must be dropped. Both classic handlers ask this
// before they look at the content.
bool CNetTurnEngine::RefuseClassicTurn(const char* szKind, std::uint8_t uiSender, std::size_t uiSize) const
{
    // Solo mode, or no session, stores and delivers its own turns in either mode.
    if (!m_kSettings.m_bHostPulsed || m_kSettings.m_bSolo || !m_kLink.IsTurnSessionConnected())
        return false;
    // Host-pulsed turns come only in the host's batches: a peer's own turn
    // taken here would stand in for the host's block of that player.
    Sdk::CLog::Printf(m_pLog,
                      "Net(T %04u): %s of %zu bytes from player %u dropped: host-pulsed turns come from the host",
                      m_uiTurn, szKind, uiSize, static_cast<unsigned>(uiSender));
    return true;
}

void CNetTurnEngine::ReceiveTurnBatch(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize)
{
    if (RefuseClassicTurn("Turn batch", uiSender, uiSize))
        return;
    // The header plus the closing word is the least a batch can have. The reads below and the
    // subtraction from uiSize both depend on this test.
    if (uiSize < BATCH_HEADER_SIZE + 4)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Turn batch of %zu bytes from player %u dropped", m_uiTurn, uiSize,
                          static_cast<unsigned>(uiSender));
        return;
    }
    const std::uint32_t uiCount = ReadNetWord(pData + 8);
    // The count is bounded by division before it is multiplied, so a huge count cannot overflow
    // into a matching size. The last test then demands the exact length, without spare bytes.
    if (ReadNetWord(pData + 4) != BATCH_SIGNATURE || ReadNetWord(pData + 12) != CNetCommand::SIZE ||
        ReadNetWord(pData + 16) != 8 || uiCount > (uiSize - BATCH_HEADER_SIZE - 4) / CNetCommand::SIZE ||
        uiSize != BATCH_HEADER_SIZE + 4 + static_cast<std::size_t>(uiCount) * CNetCommand::SIZE)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Malformed turn batch of %zu bytes from player %u dropped", m_uiTurn,
                          uiSize, static_cast<unsigned>(uiSender));
        return;
    }
    const std::uint32_t uiTurn = ReadNetWord(pData + 24);
    std::vector<CNetTurnStore::CRecord> vkRecords;
    vkRecords.reserve(uiCount);
    for (std::uint32_t i = 0; i < uiCount; ++i)
        vkRecords.emplace_back(pData + BATCH_HEADER_SIZE + i * CNetCommand::SIZE, CNetCommand::SIZE);
    // The store gets the actual sender as well as the player number written in the message, and
    // its verdict goes on to AfterAccepted.
    AfterAccepted(
        m_kStore.ReceiveTurn(uiSender, ReadNetWord(pData + 20), uiTurn, vkRecords, m_uiTurn, m_kSettings.m_uiOffset),
        uiSender, uiTurn, vkRecords.size());
}

// Enters the store as a turn with no records, which lets the turn complete just as a batch would.
void CNetTurnEngine::ReceivePassTurn(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize)
{
    if (RefuseClassicTurn("Pass turn", uiSender, uiSize))
        return;
    if (uiSize != PASS_TURN_SIZE)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Pass turn of %zu bytes from player %u dropped", m_uiTurn, uiSize,
                          static_cast<unsigned>(uiSender));
        return;
    }
    const std::uint32_t uiTurn = ReadNetWord(pData + 8);
    AfterAccepted(m_kStore.ReceiveTurn(uiSender, pData[4], uiTurn, {}, m_uiTurn, m_kSettings.m_uiOffset), uiSender,
                  uiTurn, 0);
}

void CNetTurnEngine::ReceivePlayerTurn(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize)
{
    CReceivedPlayerTurn kReceived;
    CPlayerTurnMessage kMessage;
    // Only the host in the host-pulsed mode collects these, and Unpack is tried only after both
    // conditions hold.
    if (!m_kSettings.m_bHostPulsed || !IsHost() || !kMessage.Unpack(pData, uiSize))
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Player turn of %zu bytes from player %u dropped", m_uiTurn, uiSize,
                          static_cast<unsigned>(uiSender));
        return;
    }
    // One for the next batch and one carried to the batch after: a player
    // that sends faster than the turns cannot grow the host's list.
    const auto iHeld = std::count_if(m_vkReceivedPlayerTurns.begin(), m_vkReceivedPlayerTurns.end(),
                                     [&](const CReceivedPlayerTurn& k) { return k.m_uiPlayer == uiSender; });
    if (iHeld >= 2)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Third waiting player turn from player %u dropped", m_uiTurn,
                          static_cast<unsigned>(uiSender));
        return;
    }
    // The commands are booked to the player the message came from; their turn is decided later by
    // the batch they go into.
    kReceived.m_uiPlayer = uiSender;
    kReceived.m_vkCommands = std::move(kMessage.m_vkCommands);
    m_vkReceivedPlayerTurns.push_back(std::move(kReceived));
}

void CNetTurnEngine::ReceiveHostBatch(std::uint8_t uiSender, const std::uint8_t* pData, std::size_t uiSize)
{
    CHostBatch kBatch;
    // Only the modes that pace turns by the host's batches take them.
    const bool bTaken = m_kSettings.m_bHostPulsed || m_kSettings.m_bHostForward;
    if (!bTaken || uiSender != m_kLink.GetTurnHost() || !kBatch.Unpack(pData, uiSize))
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Host batch of %zu bytes from player %u dropped", m_uiTurn, uiSize,
                          static_cast<unsigned>(uiSender));
        return;
    }
    const std::vector<std::uint8_t>& vuiPlayers = GetPlayers();
    // All entries are checked before any is stored, so a batch with an unknown player is dropped
    // whole instead of leaving half a turn behind.
    for (const CHostBatch::CEntry& kEntry : kBatch.m_vkEntries)
    {
        if (std::find(vuiPlayers.begin(), vuiPlayers.end(), kEntry.first) == vuiPlayers.end())
        {
            Sdk::CLog::Printf(m_pLog, "Net(T %04u): Host batch for turn %04u names player %u outside the session",
                              m_uiTurn, kBatch.m_uiTurn, static_cast<unsigned>(kEntry.first));
            return;
        }
    }
    // The host does not wait for its clients: a client behind it queues
    // every batch and catches up with the late flag. Forwarded turns stay
    // within the classic bounds.
    const std::uint32_t uiTurnsAhead =
        m_kSettings.m_bHostPulsed ? CNetTurnStore::HOST_BATCH_TURNS_AHEAD : CNetTurnStore::TURNS_AHEAD;
    CNetCommandList vkCommands;
    // Goes by the session's players, not by the entries: a player without commands gets an empty
    // turn, as the turn would otherwise never count as complete.
    for (const std::uint8_t uiPlayer : vuiPlayers)
    {
        vkCommands.clear();
        for (const CHostBatch::CEntry& kEntry : kBatch.m_vkEntries)
        {
            // Entries are taken in batch order, so each player's commands keep the order in which
            // the host packed them.
            if (kEntry.first == uiPlayer)
                vkCommands.push_back(kEntry.second);
        }
        const CNetTurnStore::EReceive eReceive = m_kStore.AddPlayerTurn(uiPlayer, kBatch.m_uiTurn, vkCommands, m_uiTurn,
                                                                        m_kSettings.m_uiOffset, uiTurnsAhead);
        if (eReceive == CNetTurnStore::EReceive::ACCEPTED && Traces(3))
            Sdk::CLog::Printf(m_pLog, "Net(T %04u): In ProcessPlayerTurn - Turn %04u From player %04u (NbCmd: %04zu)",
                              m_uiTurn, kBatch.m_uiTurn, static_cast<unsigned>(uiPlayer), vkCommands.size());
        // In host forward mode this peer's own turn is already there.
        if (eReceive != CNetTurnStore::EReceive::ACCEPTED &&
            !(eReceive == CNetTurnStore::EReceive::DUPLICATE && m_kSettings.m_bHostForward))
            Sdk::CLog::Printf(m_pLog, "Net(T %04u): Host batch turn %04u of player %u dropped: %s", m_uiTurn,
                              kBatch.m_uiTurn, static_cast<unsigned>(uiPlayer),
                              CNetTurnStore::GetReceiveName(eReceive));
    }
}

void CNetTurnEngine::ReceiveReadySync(std::uint8_t uiSender, std::size_t uiSize)
{
    if (!IsHost() || uiSize != 4)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Ready sync of %zu bytes from player %u dropped", m_uiTurn, uiSize,
                          static_cast<unsigned>(uiSender));
        return;
    }
    // Peers repeat the signal each period, so a player is listed only once.
    if (std::find(m_vuiReadyPlayers.begin(), m_vuiReadyPlayers.end(), uiSender) == m_vuiReadyPlayers.end())
    {
        Sdk::CLog::Printf(m_pLog, "Sync received from player %u", static_cast<unsigned>(uiSender));
        m_vuiReadyPlayers.push_back(uiSender);
    }
}

void CNetTurnEngine::ReceiveSyncOk(std::uint8_t uiSender, std::size_t uiSize)
{
    if (uiSender != m_kLink.GetTurnHost() || uiSize != 4)
    {
        Sdk::CLog::Printf(m_pLog, "Net(T %04u): Sync ok of %zu bytes from player %u dropped", m_uiTurn, uiSize,
                          static_cast<unsigned>(uiSender));
        return;
    }
    // The host repeats this signal, but the pulses start and the link is told only the first time.
    // Reset clears the flag, ChangeSync does not.
    if (m_bPulsesStarted)
        return;
    m_bPulsesStarted = true;
    m_kLink.OnTurnSyncSucceed();
}

// Runs the steps of one frame. False comes only from a failed session update; a frame cut short by
// a missing turn still answers true.
bool RunLockstepFrame(CNetTurnEngine& kEngine, std::uint32_t uiSlots, std::uint32_t uiStepMs,
                      const std::function<void()>& fnStep)
{
    bool bPlayable = true;
    bool bLate = false;
    for (std::uint32_t uiSlot = 0; uiSlot < uiSlots; ++uiSlot)
    {
        do
        {
            if (!kEngine.UpdateLockstep(uiStepMs, bPlayable, bLate))
                return false;
            // The remaining slots are given up as well, since they would wait for the same turn.
            if (!bPlayable)
                return true;
            // While synchronised, turns 1 to 3 execute their commands without a simulation step;
            // steps begin once turn 4 has run.
            if (!kEngine.IsSyncOn() || kEngine.GetCurrentTurn() > 3)
                fnStep();
        } while (bLate);
    }
    return true;
}
} // namespace Thalk
