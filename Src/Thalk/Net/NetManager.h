#pragma once

#include "Sdk/Common/Format.h"
#include "Sdk/Net/RakNet2/NetManager.h"

#include "Thalk/Net/Command/NetCommand.h"
#include "Thalk/Net/Command/NetGameData.h"
#include "Thalk/Net/Command/NetTurnEngine.h"
#include "Thalk/Net/NetCommandMakers.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CStateMsg;
} // namespace Sdk

namespace Thalk
{
// Where a session started from the command line goes: hosting on the local
// address, or joining the given one.
struct CNetConnection
{
    std::string m_strAddress = "127.0.0.1";
    bool m_bHost = false;
};

class CGameScript;

// The signature that opens every game message (little-endian u32).
enum ENetMessage : std::uint32_t
{
    NetMessage_Chat = 1,
    NetMessage_StartCountdown = 2,
    NetMessage_GotoLoading = 3,
    NetMessage_CreatePlayer = 4,
    NetMessage_DestroyPlayer = 5,
    NetMessage_HostDisconnect = 6,
    NetMessage_HostDisconnectOK = 7,
    NetMessage_TeamSelect = 8,
    NetMessage_ChooseHero = 9,
    NetMessage_Blaze = 10,
    NetMessage_ChangeSync = 11,
    NetMessage_AvgPingWithHost = 12,
    NetMessage_Pause = 13,
    NetMessage_PassTurn = 14,
    NetMessage_Crc = 15,
    NetMessage_HostBatch = 16,
    NetMessage_HostForwardMode = 17,
    NetMessage_ReadyState = 18,
    NetMessage_AllReadyStates = 19,
    NetMessage_PlayerTurn = 20,
    NetMessage_ReadySync = 21,
    NetMessage_SyncOk = 22,
    NetMessage_HPMode = 23,
};

// The game's side of the match networking, on the kit's session: control
// messages with their checks, the turn settings and the console commands, and
// the kit's notifications turned into network events. It owns the turn
// engine and is its link to the kit session.
class CNetManager : public Sdk::Win32::RakNet2::CNetManager, private INetTurnLink
{
public:
    using Sdk::Win32::RakNet2::CNetManager::Init;
    using Sdk::Win32::RakNet2::CNetManager::Start;

    // The flags every game sender passes.
    static constexpr std::uint32_t SEND_FLAGS = 10;
    // The fixed step of the game loop, which host-pulsed turn durations follow.
    static constexpr std::uint32_t STEP_MS = 50;
    static constexpr std::uint32_t DEFAULT_PORT = 2132;
    static constexpr int DEFAULT_FACILITATOR_PORT = 12227;
    static constexpr const char* DEFAULT_FACILITATOR_HOST = "127.0.0.1";
    static constexpr std::uint32_t MAX_PLAYERS = 10;
    // Bounds on what a settings command or message may set.
    static constexpr std::uint32_t MIN_TURN_DURATION = 50;
    static constexpr std::uint32_t MAX_TURN_DURATION = 2000;
    static constexpr std::uint32_t MIN_RESEND_DURATION = 100;
    static constexpr std::uint32_t MAX_RESEND_DURATION = 60000;
    static constexpr std::uint32_t DYNAMIC_DURATION_PERIOD = 5000;
    static constexpr std::uint32_t READY_SYNC_PERIOD = 2500;
    static constexpr std::uint32_t NET_SETTINGS_COMMAND = 19;
    static constexpr std::uint32_t KEEP = std::uint32_t(-1);
    static constexpr std::uint32_t KEEP_LOSS = 255;

    // The one manager of the process; the console commands reach it here.
    static CNetManager* s_pInstance;

    CNetManager();
    ~CNetManager() override;

    // The whole initialisation: the session (none when iMaxPlayers is 0), then
    // the turn settings from the node and the script variables.
    virtual bool Init(const Sdk::CDataTree* pNode, bool bHost, const Sdk::CIPv4Address& address,
                      const std::string& strName, int iPort, int iMaxPlayers);
    // Not host, 127.0.0.1, no name, the configured port, 10 players.
    virtual bool InitDefault(const Sdk::CDataTree* pNode);
    // Settings only, without a session: what the game uses at start-up.
    virtual bool Init(const Sdk::CDataTree* pSettings);
    // Release, then Init, keeping the turn timings (when no node is given) and the debug level.
    bool Reinit(const Sdk::CDataTree* pNode, bool bHost, const Sdk::CIPv4Address& address, const std::string& strName,
                int iPort, int iMaxPlayers);
    // Keeps the session's parameters; the port is -1 when none was given.
    virtual bool StartDirect(const Sdk::CDataTree* pSettings, const CNetConnection& connection,
                             const std::string& strGameName, int iPort, bool bFlag);
    virtual bool Start();
    virtual void Shutdown();
    void Release() override;
    bool Update(unsigned int uiFrameMs) override;
    // The lobby's broadcasts of the start of a game and of the pause.
    bool SendStartCountdown();
    // The order to load the match, with this manager's mode and turn duration.
    bool SendGotoLoading();
    bool SendPause();
    virtual bool Step(std::uint32_t uiStepMs);

    // The gate of one fixed step: clears bMayStep while the turn is not
    // complete, sets bLate while the simulation is behind the turns; false
    // ends the run.
    virtual bool UpdateSim(std::uint32_t uiStepMs, bool& bMayStep, bool& bLate);

    // Kit operations the game overrides.
    bool Host() override;
    bool Join() override;
    bool SendToAll(const void* pData, std::uint32_t uiSize) override;
    bool SendBuffer(const void* pData, std::uint32_t uiSize, std::uint32_t uiIndex, std::uint32_t uiFlags) override;
    bool ReceiveBuffer(const void* pData, std::uint32_t uiSize, std::uint32_t uiSender) override;
    void OnError(int iType, const std::string& strMessage) override;
    void OnHostResponse(const Sdk::CHostAnswer* pResponse, int iWord) override;
    void OnHostQuery() override;
    void OnHostChanged(std::uint32_t uiOldIndex, std::uint32_t uiNewIndex) override;
    void OnHostDisconnected(std::uint32_t uiIndex) override;
    void OnConnectComplete(bool bSuccess) override;
    void OnCreatePlayer(std::uint32_t uiIndex, const std::string& strName, const void* pData,
                        std::uint32_t uiSize) override;
    void OnDestroyPlayer(std::uint32_t uiIndex, const std::string& strName) override;

    // Delivers a message to the root game actor, forwarded to every child actor.
    virtual void PostEvent(Sdk::CStateMsg& message) = 0;
    // Delivers a message to the GUI actor only.
    virtual void PostGuiMessage(Sdk::CStateMsg& message) = 0;
    virtual Sdk::CLog* GetLog() { return m_pLog; }
    void SetLog(Sdk::CLog* pLog) { m_pLog = pLog; }

    // The local session description (null before Init and after Release);
    // the value sets its state word (open, started, full).
    const CNetGameData* GetLocalPlayerInfo() const { return m_pData.get(); }
    void SetLocalPlayerInfoValue(std::int32_t iState);
    // The session description's host address, stored each time the session
    // reports a player.
    void SetLocalPlayerInfoAddress(const Sdk::CIPv4Address& address);
    const CNetPlayerData* GetLocalPlayerData() const { return m_pPlayerData.get(); }
    // What each session player published when it joined; "<unknown player>"
    // for an id that published nothing.
    const std::string& GetPlayerHeroType(std::uint32_t uiPlayer) const;
    const std::string& GetPlayerHeroCustom(std::uint32_t uiPlayer) const;
    // Whether the next session that hosts or joins a game is a LAN one
    // (direct connections, no facilitator): Init switches the kit's LAN mode
    // off, so the "NetLAN" command also leaves it here for that session.
    void SetLanSession(bool bLAN) { m_bLanSession = bLAN; }
    bool IsLanSession() const { return m_bLanSession; }
    // The script variables the settings read; the console commands are
    // registered with its host.
    void SetGameScript(CGameScript* pScript);

    // Control messages.
    bool SendChatMessage(const std::string& strText, bool bTeamOnly);
    bool SendChatMessageTo(std::uint32_t uiPlayer, const std::string& strText);
    // A line typed in the match chat: message 1 with the channel in one byte
    // after its text area; the team channel (1) goes to the local hero's team.
    bool SendMatchChat(std::int32_t iChannel, const std::string& strText);
    bool SendBlaze(float fX, float fY, std::uint8_t uiKind);
    std::uint32_t GetLocalPlayerId() const;

    // Switches the lockstep on (match play) or off.
    virtual void ChangeSync(bool bOn);
    // The session's connection time-out while a match plays: a host-pulsed
    // match waits longer for a silent peer.
    static constexpr int HP_MATCH_TIMEOUT_MS = 60000;
    static constexpr int CLASSIC_MATCH_TIMEOUT_MS = 10000;
    void SetMatchTimeout() { SetPeerOption(m_bHPMode ? HP_MATCH_TIMEOUT_MS : CLASSIC_MATCH_TIMEOUT_MS); }
    // The state checksum schedules the turn engine runs at each turn end; the
    // game's network manager has them. True: nothing to wait for.
    virtual bool CheckCrc(bool& bDesync)
    {
        bDesync = false;
        return true;
    }
    virtual bool SendCrcIfDue() { return true; }
    void SetDebugLevel(int iLevel);
    int GetDebugLevel() const { return m_iDebugLevel; }
    // Command 19 on every peer at the same turn; a value outside its bounds is ignored with a log line.
    void ApplyNetSettings(std::uint32_t uiTurnDuration, std::uint32_t uiResendDuration, std::uint32_t uiLoss,
                          std::uint32_t uiSendFlags);
    // Message 23: the turn mode and a turn duration, bounded as command 19.
    void SetHPModeAndTurnDuration(bool bHPMode, std::uint32_t uiTurnDuration);
    // Message 17 and command 22.
    virtual void SetForwardMode(bool bOn);
    // Sends message 17 to every peer, this one included; false when it could not go.
    virtual bool SetHostForwardMode(bool bOn);
    void RoundTurnDurationToStep();
    // Makes command 19 (the dynamic turn duration and "NetSettings" use it).
    virtual void MakeNetSettings(std::uint32_t uiTurnDuration, std::uint32_t uiResendDuration, std::uint32_t uiLoss,
                                 std::uint32_t uiSendFlags);

    using Sdk::Win32::RakNet2::CNetManager::IsHost;
    bool IsHost() const { return m_bHost; }
    bool IsSoloMode() const { return m_bSoloMode; }
    void SetSoloMode(bool bSolo)
    {
        m_bSoloMode = bSolo;
        PushTurnSettings();
    }
    bool IsHPMode() const { return m_bHPMode; }
    bool IsHostForwardMode() const { return m_bHostForwardMode; }
    std::uint32_t GetTurnDuration() const { return m_uiTurnDuration; }
    std::uint32_t GetResendDuration() const { return m_uiResendDuration; }
    std::uint32_t GetTurnExecutionOffset() const { return m_uiTurnExecutionOffset; }
    float GetLossProbability() const { return m_fLossProbability; }
    // The session's send options word (50 or 18 after Init; command 19 may replace it).
    std::uint32_t GetSendFlags() const { return m_uiDefaultSendFlags; }
    std::uint32_t GetHostLateTime() const { return m_kTurnEngine.GetHostLateMs(); }
    std::uint32_t GetHoldCounter() const { return m_kTurnEngine.GetHoldCount(); }
    // "MakeLag": the next uiCount turn ends hold once each.
    void SetHoldCounter(std::uint32_t uiCount) { m_kTurnEngine.SetHoldCount(uiCount); }
    bool AreHostPulsesStarted() const { return m_kTurnEngine.ArePulsesStarted(); }
    // The turns at whose end the player's message was missing, since the
    // last network synchronisation.
    std::uint32_t GetPlayerLateCount(std::uint32_t uiPlayer) const;
    // Those counts by player, for the debug pages.
    const std::map<std::uint8_t, std::uint32_t>& GetPlayerLateCounts() const { return m_mapLateCounts; }
    // Where the current turn is (ms) and whether its local list has left.
    std::uint32_t GetTurnTime() const { return m_kTurnEngine.GetTurnTimeMs(); }
    bool IsLocalTurnSent() const { return m_kTurnEngine.IsLocalTurnSent(); }
    std::uint32_t GetResentTurnCount() const { return m_kTurnEngine.GetResentTurnCount(); }
    // The commands made during the last whole second of steps.
    static constexpr std::uint32_t STATISTICS_PERIOD = 1000;
    std::uint32_t GetCommandsLastSecond() const { return m_uiCommandsLastSecond; }

    // A new command of the local list, to be filled; it leaves with the next turn end.
    virtual CNetCommand& MakeCommand(std::uint32_t uiType);
    // A command of a player this process plays: the local player's list,
    // or in solo mode one of the solo players' (SetSoloPlayers); false for
    // any other player.
    bool MakePlayerCommand(std::uint8_t uiPlayer, const CNetCommand& kCommand);
    // Solo mode: the players of the launch that this process plays besides
    // the local player 0.
    void SetSoloPlayers(const std::vector<std::uint8_t>& vuiPlayers) { m_kTurnEngine.SetSoloPlayers(vuiPlayers); }
    const std::vector<CNetCommand>& GetPendingCommands() const { return m_kTurnEngine.GetLocalCommands(); }
    void ClearPendingCommands() { m_kTurnEngine.GetLocalCommands().clear(); }
    // Where the executed commands go instead of the running match (null: the match's).
    void SetCommandReceiver(INetCommandReceiver* pReceiver) { m_pCommandReceiver = pReceiver; }
    CNetCommandMakers& GetCommandMakers() { return m_kCommandMakers; }
    // Appends "[Turn %5u] <text>" to the turn log of this session, which Init,
    // every change of synchronisation and every checksum sent empty. At most
    // TURN_LOG_KEPT_BYTES stay in memory: the oldest lines go first, and one
    // marker line says so; the sink gets every line.
    static constexpr std::size_t TURN_LOG_KEPT_BYTES = 4u * 1024u * 1024u;
    static constexpr const char* TURN_LOG_DROPPED_MARKER = "[Turn log: older lines dropped]\n";
    void AppendTurnLog(const std::string& strText);
    // A session with peers reports its turn log on a desynchronisation, and
    // a test run may take every line: otherwise nothing reads the log.
    bool IsTurnLogWanted() const { return !m_bSoloMode || static_cast<bool>(m_fnTurnLogSink); }
    const std::deque<std::string>& GetTurnLog() const { return m_kTurnLog; }
    std::string GetTurnLogText() const;
    void ClearTurnLog();
    // Receives each line as it is appended; an empty function removes it.
    void SetTurnLogSink(std::function<void(const std::string&)> fnSink) { m_fnTurnLogSink = std::move(fnSink); }

    bool IsLockstepRunning() const { return m_kTurnEngine.IsSyncOn(); }
    // Set once the players' turn checksums were found to differ.
    bool IsDesynchronized() const { return m_bDesynchronized; }
    void SetDesynchronized(bool bDesynchronized) { m_bDesynchronized = bDesynchronized; }
    // The last executed turn.
    std::uint32_t GetTurn() const { return m_kTurnEngine.GetCurrentTurn(); }
    bool IsDirectLaunch() const { return m_bDirectLaunch; }
    // A level launched directly plays without a session: solo mode.
    void SetDirectLaunch(bool bDirect);
    std::size_t GetNbPlayers() const { return m_uiNbPlayers; }
    bool IsStarted() const { return m_bStarted; }
    const CNetConnection& GetConnection() const { return m_connection; }
    const std::string& GetGameName() const { return m_strGameName; }
    int GetPort() const { return m_iPort; }

protected:
    // Handlers of the game messages; each gets a buffer whose size and sender
    // the dispatch has checked.
    virtual bool ReceiveChat(std::uint32_t uiSender, const std::string& strText);
    bool ReceiveMatchChat(std::uint32_t uiSender, const std::string& strText, std::int32_t iChannel);
    // A ping of the sender's player: shown only from this client's own
    // player or from a player whose hero is in the local hero's team.
    virtual bool ReceiveBlaze(std::uint32_t uiSender, float fX, float fY, std::uint8_t uiKind);
    virtual bool ReceiveStartCountdown() = 0;
    virtual bool ReceiveGotoLoading(bool bHPMode, std::uint32_t uiTurnDuration) = 0;
    virtual bool ReceiveCreatePlayer(const std::uint8_t* pData, std::uint32_t uiSize) = 0;
    virtual bool ReceiveDestroyPlayer(std::uint32_t uiPlayer) = 0;
    virtual bool ReceiveHostDisconnect(std::uint32_t uiHost) = 0;
    virtual bool ReceiveHostDisconnectOK(std::uint32_t uiPlayer) = 0;
    virtual bool ReceiveTeamSelect(std::uint32_t uiPlayer, std::uint32_t uiTeam) = 0;
    virtual bool ReceiveChooseHero(const std::uint8_t* pData, std::uint32_t uiSize) = 0;
    virtual bool ReceiveAveragePings(const std::uint8_t* pData, std::uint32_t uiSize) = 0;
    virtual bool ReceivePause(const std::uint8_t* pData, std::uint32_t uiSize) = 0;
    virtual bool ReceiveReadyState(std::uint32_t uiPlayer, bool bReady) = 0;
    virtual bool ReceiveAllReadyStates(const std::uint8_t* pData, std::uint32_t uiSize) = 0;
    // Message 15; true when the record was stored.
    virtual bool ReceiveCrc(const std::uint8_t*, std::uint32_t) { return false; }
    // Message 22 or the first complete classic turn.
    virtual void OnNetworkSyncSucceed();

    // A trace line of the given debug level (0: always).
    void Trace(int iLevel, const char* szFormat, ...) SDK_PRINTF_FORMAT(3, 4);
    int GetScriptInt(const std::string& strName, int iDefault) const;
    bool GetScriptBool(const std::string& strName, bool bDefault) const;
    std::string GetScriptString(const std::string& strName, const std::string& strDefault) const;
    void SetScriptVariable(const std::string& strName, int iValue);
    void SetScriptVariable(const std::string& strName, const std::string& strValue);
    CGameScript* GetGameScript() const { return m_pScript; }

    CNetTurnEngine& GetTurnEngine() { return m_kTurnEngine; }
    void SetNbPlayers(std::size_t uiCount) { m_uiNbPlayers = uiCount; }
    // A positions repair command runs in the turn being executed.
    virtual void RunPositionsRepair(bool, bool) {}

private:
    // What the executed commands reach: the settings here, the rest the receiver given or the match's.
    class CTurnReceiver : public INetCommandReceiver
    {
    public:
        explicit CTurnReceiver(CNetManager& kNet) : m_kNet(kNet) {}
        void RecordCommand(const CNetCommand& kCommand) override;
        bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override;
        bool ReceiveCharacterCommand(const CNetCommand& kCommand) override;
        bool ReceiveRandSync(std::uint32_t uiSeed) override;
        bool ReceiveNetSettings(std::int32_t iTurnMs, std::int32_t iResendMs, std::uint8_t uiLoss,
                                std::int32_t iFlags) override;
        bool ReceiveRepairPositions(bool bHeroes, bool bMonsters) override;
        bool ReceiveDestroyPlayer(std::uint8_t uiPlayer) override;
        bool ReceiveHostForwardMode(std::uint8_t uiMode) override;

    private:
        INetCommandReceiver* GetTarget() const;
        CNetManager& m_kNet;
    };

    // The turn engine's link: the kit session's players, by their one-byte ids.
    void SendTurnData(std::uint8_t uiPlayer, const std::uint8_t* pData, std::size_t uiSize) override;
    void SendTurnDataToOthers(const std::uint8_t* pData, std::size_t uiSize) override;
    std::uint8_t GetTurnLocalPlayer() const override;
    std::uint8_t GetTurnHost() const override;
    const std::vector<std::uint8_t>& GetTurnPlayers() const override { return m_vuiTurnPlayers; }
    bool IsTurnSessionConnected() const override;
    bool UpdateTurnSession() override;
    void OnTurnSyncSucceed() override { OnNetworkSyncSucceed(); }
    void AppendTurnLogLine(const char* szText) override { AppendTurnLog(szText); }
    void OnTurnPlayerLate(std::uint8_t uiPlayer) override { ++m_mapLateCounts[uiPlayer]; }
    // Neither checksum schedule runs for a level launched directly.
    bool CheckTurnCrc(bool& bStop) override
    {
        bStop = false;
        return m_bDirectLaunch || CheckCrc(bStop);
    }
    void SendTurnCrcIfDue() override
    {
        if (!m_bDirectLaunch)
            SendCrcIfDue();
    }
    // The engine's id of a sender; false for an id no session player has.
    bool GetTurnSender(std::uint32_t uiSender, std::uint8_t& uiPlayer) const;
    void RefreshTurnPlayers();
    // The manager's settings, as the engine runs them.
    void PushTurnSettings();

    // Construction and release.
    void ResetCommon();
    // The size rule and the sender rule of a game message; false drops it.
    bool CheckMessage(std::uint32_t uiSignature, const std::uint8_t* pData, std::uint32_t uiSize,
                      std::uint32_t uiSender);
    bool IsFromHost(std::uint32_t uiSender);
    bool DispatchMessage(std::uint32_t uiSignature, const std::uint8_t* pData, std::uint32_t uiSize,
                         std::uint32_t uiSender);
    // Sends one message to every session player whose hero is in the local hero's team.
    bool SendToTeam(const void* pData, std::uint32_t uiSize);
    void ReadNodeSettings(const Sdk::CDataTree* pNode);
    void StepDynamicTurnDuration(std::uint32_t uiStepMs);
    bool IsTurnDurationAllowed(std::uint32_t uiDuration) const;

protected:
    // The console commands, registered with the game script's host.
    virtual void RegisterConsoleCommands();

private:
    Sdk::CLog* m_pLog = nullptr;
    // A dropped ping is logged the first time of each kind (a bad one, one
    // of a player outside the team): a flood of them is not a flood of lines.
    bool m_bBadPingLogged = false;
    bool m_bForeignPingLogged = false;
    CGameScript* m_pScript = nullptr;
    int m_iDebugLevel = 0;
    bool m_bHPMode = true;
    bool m_bSoloMode = true;
    bool m_bHostForwardMode = false;
    std::uint32_t m_uiTurnExecutionOffset = 0;
    std::uint32_t m_uiTurnDuration = 0;
    std::uint32_t m_uiResendDuration = 0;
    float m_fLossProbability = 0.0f;
    std::uint32_t m_uiDynamicDurationElapsed = 0;
    std::uint32_t m_uiReadySyncElapsed = 0;
    std::uint32_t m_uiStatisticsElapsed = 0;
    std::uint32_t m_uiCommandsSent = 0;
    std::uint32_t m_uiCommandsLastSecond = 0;
    bool m_bUnmanagedErrorReported = false;

    bool m_bDesynchronized = false;
    bool m_bDirectLaunch = false;
    bool m_bStarted = false;
    std::size_t m_uiNbPlayers = 0;
    CNetConnection m_connection;
    std::string m_strGameName;
    int m_iPort = -1;
    std::deque<std::string> m_kTurnLog;
    std::size_t m_uiTurnLogBytes = 0;
    bool m_bTurnLogDropped = false;
    std::function<void(const std::string&)> m_fnTurnLogSink;
    CNetCommandMakers m_kCommandMakers{*this};
    INetCommandReceiver* m_pCommandReceiver = nullptr;
    CTurnReceiver m_kTurnReceiver{*this};
    std::vector<std::uint8_t> m_vuiTurnPlayers;
    std::map<std::uint8_t, std::uint32_t> m_mapLateCounts;
    CNetTurnEngine m_kTurnEngine{*this, m_kTurnReceiver, nullptr};

protected:
    // Made fresh by every Init, so a re-initialisation never keeps a former
    // session's description; the kit keeps only pointers to them.
    std::unique_ptr<CNetGameData> m_pData;
    std::unique_ptr<CNetPlayerData> m_pPlayerData;
    bool m_bLanSession = false;
    std::vector<std::pair<std::uint32_t, std::string>> m_vecPublishedHeroTypes;
    std::vector<std::pair<std::uint32_t, std::string>> m_vecPublishedHeroCustoms;
};
} // namespace Thalk
