#pragma once

#include "Thalk/Net/Command/NetCommand.h"
#include "Thalk/Net/NetCommandMakers.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// Where a session started from the command line goes: hosting on the local
// address, or joining the given one.
struct CNetConnection
{
    std::string m_strAddress = "127.0.0.1";
    bool m_bHost = false;
};

// The game's side of the match networking: the lockstep gate of each fixed
// step and the turn counter it runs on. No session is opened yet: the
// lockstep stays stopped and every step may run.
class CNetManager
{
public:
    CNetManager() = default;
    CNetManager(const CNetManager&) = delete;
    CNetManager& operator=(const CNetManager&) = delete;
    virtual ~CNetManager() = default;

    virtual bool Init(const Sdk::CDataTree* pSettings);
    // Keeps the session's parameters; the port is -1 when none was given.
    virtual bool StartDirect(const Sdk::CDataTree* pSettings, const CNetConnection& connection,
                             const std::string& strGameName, int iPort, bool bFlag);
    virtual bool Start();
    virtual void Shutdown();
    virtual void Release();
    virtual bool Update(std::uint32_t uiFrameMs);
    virtual bool Step(std::uint32_t uiStepMs);

    // The gate of one fixed step: clears bMayStep while the turn is not
    // complete, sets bLate while the simulation is behind the turns; false
    // ends the run.
    virtual bool UpdateSim(std::uint32_t uiStepMs, bool& bMayStep, bool& bLate);

    // Switches the lockstep on (match play) or off.
    virtual void ChangeSync(bool bOn) { m_bLockstepRunning = bOn; }
    bool IsHost() const { return m_connection.m_bHost; }
    // A new command of the current turn, to be filled and sent with the turn.
    virtual CNetCommand& MakeCommand(std::uint32_t uiType);
    const std::vector<CNetCommand>& GetPendingCommands() const { return m_vPendingCommands; }
    CNetCommandMakers& GetCommandMakers() { return m_kCommandMakers; }
    // Appends "[Turn %5u] <text>" to the turn log of this session, which Init
    // empties. Only the last TURN_LOG_KEPT_LINES lines stay in memory (enough
    // to find where two peers drifted apart); the sink gets every line.
    static constexpr std::size_t TURN_LOG_KEPT_LINES = 8192;
    void AppendTurnLog(const std::string& strText);
    const std::deque<std::string>& GetTurnLog() const { return m_kTurnLog; }
    // Receives each line as it is appended; an empty function removes it.
    void SetTurnLogSink(std::function<void(const std::string&)> fnSink) { m_fnTurnLogSink = std::move(fnSink); }

    bool IsLockstepRunning() const { return m_bLockstepRunning; }
    // Set once the players' turn checksums were found to differ.
    bool IsDesynchronized() const { return m_bDesynchronized; }
    void SetDesynchronized(bool bDesynchronized) { m_bDesynchronized = bDesynchronized; }
    std::uint32_t GetTurn() const { return m_uiTurn; }
    bool IsDirectLaunch() const { return m_bDirectLaunch; }
    void SetDirectLaunch(bool bDirect) { m_bDirectLaunch = bDirect; }
    std::size_t GetNbPlayers() const { return m_uiNbPlayers; }
    bool IsStarted() const { return m_bStarted; }
    const CNetConnection& GetConnection() const { return m_connection; }
    const std::string& GetGameName() const { return m_strGameName; }
    int GetPort() const { return m_iPort; }

protected:
    void SetLockstepRunning(bool bRunning) { m_bLockstepRunning = bRunning; }
    void SetTurn(std::uint32_t uiTurn) { m_uiTurn = uiTurn; }
    void SetNbPlayers(std::size_t uiCount) { m_uiNbPlayers = uiCount; }

private:
    bool m_bLockstepRunning = false;
    bool m_bDesynchronized = false;
    std::uint32_t m_uiTurn = 0;
    bool m_bDirectLaunch = false;
    bool m_bStarted = false;
    std::size_t m_uiNbPlayers = 0;
    CNetConnection m_connection;
    std::string m_strGameName;
    int m_iPort = -1;
    std::vector<CNetCommand> m_vPendingCommands;
    std::deque<std::string> m_kTurnLog;
    std::function<void(const std::string&)> m_fnTurnLogSink;
    CNetCommandMakers m_kCommandMakers{*this};
};
} // namespace Thalk
