#pragma once

#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Net/Command/NetCommandFilter.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"
#include "Thalk/Net/NetCrc.h"
#include "Thalk/Net/NetManager.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Sdk
{
class CActor;
}

namespace Thalk
{
class CNetEventHostResponse;
class CCharacter;
class CNetEventNetworkSyncFailure;

// The network manager the game makes: the lobby's side of the control
// messages and the delivery of network events to the game actors.
class CNetCommandManager : public CNetManager, public CDialBoxOwner
{
public:
    static constexpr std::uint32_t CRC_CHECK_INTERVAL = 2500;
    // Every this many turns each peer sends its state checksum.
    static constexpr std::uint32_t CRC_PERIOD = 20;
    // Classic mode compares the records of turn T from turn T + 3 on.
    static constexpr std::uint32_t CRC_CHECK_DELAY = 3;
    // Records of turns older than this many periods are dropped.
    static constexpr std::uint32_t CRC_KEPT_PERIODS = 3;
    // Failure reports written per run of the program.
    static constexpr std::uint32_t MAX_SYNC_FAILURE_REPORTS = 64;
    // The largest failure report file (and event text).
    static constexpr std::size_t MAX_SYNC_FAILURE_REPORT_BYTES = 256u * 1024u;

    CNetCommandManager();
    ~CNetCommandManager() override;

    using CNetManager::Init;
    bool Init(const Sdk::CDataTree* pNode, bool bHost, const Sdk::CIPv4Address& address, const std::string& strName,
              int iPort, int iMaxPlayers) override;
    bool InitDefault(const Sdk::CDataTree* pNode) override;
    void Release() override;
    bool Step(std::uint32_t uiStepMs) override;

    // The root game actor's machine, forwarded to every child actor.
    void PostEvent(Sdk::CStateMsg& message) override;
    // The GUI actor's machine, not forwarded.
    void PostGuiMessage(Sdk::CStateMsg& message) override;
    // The actor events go to instead of the game's root actor (null: the game's).
    void SetEventRoot(Sdk::CActor* pRoot, Sdk::CActor* pGui)
    {
        m_pEventRoot = pRoot;
        m_pEventGui = pGui;
    }

    // Hosts a game (the create-game screen, a direct level start, a replay):
    // a fresh session on the "Net" settings, its description and the local
    // player data published, then the kit hosts.
    void InitDataHost(const std::string& strPlayerName, const std::string& strCharacterName, std::uint32_t uiHeroId,
                      const std::string& strHeroType, const std::string& strHeroCustom,
                      const NetInventoryInfo& kInventory, const std::string& strSessionKey,
                      const std::string& strPartyName, const std::string& strLevelName, std::int32_t iLevelId,
                      const std::string& strHeroReward);
    // Joins the game at the host address (and port: -1 takes the settings').
    void InitDataClient(const std::string& strPlayerName, const std::string& strCharacterName, std::uint32_t uiHeroId,
                        const std::string& strHeroType, const std::string& strHeroCustom,
                        const NetInventoryInfo& kInventory, const Sdk::CIPv4Address& kHost,
                        const std::string& strLevelName, const std::string& strHeroReward, int iHostPort = -1);

    // The rounds of the hosted game, which the LAN answers tell from now on.
    void SetAdvertisedRounds(std::int32_t iRounds);
    // The LAN list: one entry per answering host, in ascending address order.
    static constexpr std::size_t MAX_LAN_HOSTS = 64;
    void AlertHostResponse(const CNetGameData* pAnswer, const Sdk::CGameUrl& kFrom);
    // The same from the kit's answer event; an answer that is no record of
    // this game is dropped (false).
    bool AlertHostResponse(const CNetEventHostResponse& kAnswer);
    const std::vector<NetHostInfo>& GetPlayersInfo() const { return m_vecLanHosts; }
    void ClearPlayersInfo() { m_vecLanHosts.clear(); }
    // Whether the LAN list's entry may be joined with this session key.
    static bool CanJoinLanHost(const NetHostInfo& kHost, const std::string& strSessionKey);
    // Asks the LAN (or the address given) for the games it hosts on the
    // ports from the settings' port on; answers come as host-response events.
    bool EnumerateLanHosts(const Sdk::CIPv4Address& kAddress, int iFirstPort, int iPortCount);
    // The join screen's question: the session becomes a LAN one (a client
    // session of its own on any port when none asks yet, or when this peer
    // hosts or is in a game), then the address of the "Net" settings'
    // "LanSearch" (127.0.0.1 without; the shipped settings name the local
    // network's broadcast address) is asked on "Ports" ports (8 without)
    // from the game port on, answers awaited "Timeout" ms (2000 without).
    // True while a question is under way.
    bool AskLanForHosts();

    // The lobby (the host gives arriving players a team and broadcasts the
    // player list; every peer resolves team requests with the same rules).
    static constexpr std::uint32_t MAX_TEAM_PLAYERS = 5;
    bool InitNewPlayer(std::uint32_t uiPlayer, const std::string& strPlayerName, std::uint32_t uiHeroId,
                       const std::string& strHeroType, const std::string& strCharacterName,
                       const std::string& strHeroCustom, const NetInventoryInfo& kInventory, std::uint32_t uiLevelCrc,
                       const std::string& strHeroReward);
    bool SendCreatePlayerMessageToAll(std::uint32_t uiPlayer, std::uint32_t uiTeam, const std::string& strPlayerName,
                                      std::uint32_t uiHeroId, const std::string& strHeroType,
                                      const std::string& strCharacterName, const std::string& strHeroCustom,
                                      const NetInventoryInfo& kInventory, std::uint32_t uiLevelCrc, bool bWaiting,
                                      std::int32_t iWaitingPosition, const std::string& strHeroReward);
    bool DestroyPlayer(std::uint32_t uiPlayer, const std::string& strName);
    bool SendDestroyPlayerMessageToAll(std::uint32_t uiPlayer);
    bool LocalPlayerChooseTeam(std::uint32_t uiTeam);
    bool SendTeamMessageToAll(std::uint32_t uiPlayer, std::uint32_t uiTeam);
    void FlushDeferredPlayerDestructions();
    const std::vector<std::uint32_t>& GetDeferredDestroyedPlayers() const { return m_vecDeferredDestroyedPlayers; }
    // Half the current game's player count, at most five; five without a
    // game-center game (a LAN or direct game).
    std::uint32_t GetTeamCapacity() const;

    // The lobby flow: ready states, the host's pings, and the planned
    // departure of the host.
    bool SendReadyState(bool bReady);
    // "LaunchSolo": a match loaded without a lobby, from the menus only (a
    // running match is not left this way); false when none can start.
    bool LaunchSolo();
    // While the lockstep runs, command 22 changes the mode at one turn on
    // every peer; before, message 17.
    bool SetHostForwardMode(bool bOn) override;
    void SendAllReadyStates();
    bool SendAvgPingWithHost();
    // The host leaves: every player is told, and the manager waits for their
    // acknowledgements while the frames go on (Update advances the wait).
    static constexpr std::uint32_t HOST_DEPARTURE_WAIT_MS = 10000;
    bool SendHostDiscconnectMessageToAll();
    bool IsHostDepartureWaiting() const { return m_bHostDepartureWaiting; }
    // Whether the last departure ended with every acknowledgement.
    bool IsHostDepartureAcknowledged() const { return m_bHostDepartureAcknowledged; }
    bool HostMigrate(std::uint32_t uiOldId, std::uint32_t uiNewId);
    bool Update(unsigned int uiFrameMs) override;

    // The lobby players by id; a level launched directly sets its own.
    const NetPlayerMap& GetPlayers() const { return m_mapPlayers; }
    void SetPlayers(const NetPlayerMap& mapPlayers) { m_mapPlayers = mapPlayers; }

    bool IsLoadingGame() const { return m_bLoadingGame; }
    bool IsPaused() const { return m_bPaused; }
    std::uint32_t GetCrcCheckInterval() const { return m_uiCrcCheckInterval; }

    // The state checksum (its record, both schedules and the checks).
    // Fills every field after the turn; false, the record untouched, outside match play.
    virtual bool ComputeCrc(CNetCrc& kCrc);
    virtual bool CompareCrc(const CNetCrc& kMine, const CNetCrc& kOther);
    // The classic schedule: false while a due record is missing (the step
    // waits); bDesync set when the records differed.
    bool CheckCrc(bool& bDesync) override;
    // The host-pulsed schedule: sends the record when due; always true.
    bool SendCrcIfDue() override;
    void SendCrc();
    // Message 15, checked by the dispatch; true when the record was stored.
    bool ReceiveCrc(const std::uint8_t* pData, std::uint32_t uiSize) override;
    const std::string& GetLastSyncFailureReport() const { return m_strLastSyncFailureReport; }
    void CheckPendingCrcs();
    // Whether only the Positions and Orientation words differ; the host then
    // makes the repair command, which every peer runs at the same turn.
    bool IsRecoverableCrcMismatch(const CNetCrc& kMine, const CNetCrc& kOther);
    void RunPositionsRepair(bool bHeroes, bool bMonsters) override;
    // The turn at which the last positions repair ran here; 0 before any.
    std::uint32_t GetPositionsRepairTurn() const { return m_uiRepairRunTurn; }
    // The failure report: the network log, the game log and its own file.
    void SyncFailure(const CNetCrc& kMine, const CNetCrc& kOther);
    bool OnDesyncOk(const CEGUI::EventArgs& args);
    std::uint32_t GetCrcMismatchCount() const { return m_uiCrcMismatchCount; }
    std::size_t GetStoredCrcTurnCount() const { return m_mapCrc.size(); }
    // The file of the last failure report written; empty before any.
    const std::string& GetSyncFailureReportPath() const { return m_strSyncFailureReportPath; }
    // Where the failure reports go; the game's user folder when empty.
    void SetSyncFailureFolder(const std::string& strFolder) { m_strSyncFailureFolder = strFolder; }

    // The diagnostic texts.
    std::string FormatCrcLine(const CNetCrc& kCrc) const;
    std::string BuildStateDump() const;
    std::string BuildCrcStateText();
    std::string BuildSendReceiveLog(std::uint32_t uiTurn) const;

    // Thins the local list before the turn engine stores or sends it: the
    // GotoPos filter, on the lockstep's simulation time and the turn
    // duration, switched by the script variable "CheckGotopos".
    virtual void FilterLocalCommands(CNetCommandList& vkCommands);

protected:
    // The base's commands, then "LaunchSolo", "HFM" and "SendReadyState".
    void RegisterConsoleCommands() override;
    // The lobby's handlers; the dispatch checked size and sender first.
    bool ReceiveStartCountdown() override;
    bool ReceiveGotoLoading(bool bHPMode, std::uint32_t uiTurnDuration) override;
    bool ReceiveCreatePlayer(const std::uint8_t* pData, std::uint32_t uiSize) override;
    bool ReceiveDestroyPlayer(std::uint32_t uiPlayer) override;
    bool ReceiveHostDisconnect(std::uint32_t uiHost) override;
    bool ReceiveHostDisconnectOK(std::uint32_t uiPlayer) override;
    bool ReceiveTeamSelect(std::uint32_t uiPlayer, std::uint32_t uiTeam) override;
    bool ReceiveChooseHero(const std::uint8_t* pData, std::uint32_t uiSize) override;
    bool ReceiveAveragePings(const std::uint8_t* pData, std::uint32_t uiSize) override;
    bool ReceivePause(const std::uint8_t* pData, std::uint32_t uiSize) override;
    bool ReceiveReadyState(std::uint32_t uiPlayer, bool bReady) override;
    bool ReceiveAllReadyStates(const std::uint8_t* pData, std::uint32_t uiSize) override;

    // The desynchronisation box; nothing without the game's interface.
    virtual void ShowDesyncBox();
    // The game-center actor's machine, not forwarded.
    virtual void PostSyncFailure(CNetEventNetworkSyncFailure& event);
    // The match's lists the checksum walks; null without a match.
    virtual const std::list<CCharacter*>* GetCrcHeroes() const;
    virtual const std::list<CCharacter*>* GetCrcMonsters() const;
    // What a positions repair changes besides the match's characters.
    virtual void RepairPositions(bool bHeroes, bool bMonsters);

private:
    // The turn engine's ready sync reads the data cache's host-lost flag and
    // ends the match through the game.
    bool IsTurnHostLost() const override;
    void OnTurnHostLost() override;

    void ResetCrc();
    // No mismatch in a row, no repair awaited.
    void ResetMismatches();
    bool IsBeforeRepair(std::uint32_t uiCrcTurn) const;
    void DeclareDesync(const std::vector<std::string>& vstrPlayers);
    std::string GetSessionPlayerName(std::uint32_t uiPlayer) const;
    bool IsPlayerDisconnected(std::uint32_t uiPlayer) const;
    // The records of this turn's players but mine that differ from mine; the first in pFirst.
    std::vector<std::string> FindMismatches(const CNetCrc& kMine, const std::vector<CNetCrc>& vkRecords,
                                            bool bSkipDisconnected, const CNetCrc*& pFirst);
    const CNetCrc* FindMine(const std::vector<CNetCrc>& vkRecords) const;
    void WriteSyncFailureFile(const std::string& strReport);
    using CCommandTexts = std::map<std::uint32_t, std::vector<std::string>>;
    // The local hero's made lists, then every received list, each under its title.
    void AppendCommandLists(std::string& strText, const CCommandTexts& kMade, const CCommandTexts& kReceived,
                            const char* szMadeTitle, const char* szReceivedTitle, const char* szTitleEnd) const;
    void ResetLobby();
    void RemoveLobbyPlayer(std::uint32_t uiPlayer, bool bInMatch);
    void RefreshTeams();
    bool AllAcknowledgedHostDeparture() const;
    // Outside a match: the game's root actor exists and holds no match.
    static bool IsOutsideMatch();
    // InitDataHost and InitDataClient's common part: the re-initialisation and
    // the player data block.
    bool ReinitForSession(bool bHost, const Sdk::CIPv4Address& kAddress, const std::string& strPlayerName, int iPort);
    void FillPlayerData(const std::string& strCharacterName, std::uint32_t uiHeroId, const std::string& strHeroType,
                        const std::string& strHeroCustom, const NetInventoryInfo& kInventory,
                        const std::string& strLevelName, const std::string& strHeroReward);
    void PublishAndConnect(bool bHost);

    Sdk::CActor* m_pEventRoot = nullptr;
    Sdk::CActor* m_pEventGui = nullptr;
    bool m_bLoadingGame = false;
    bool m_bPaused = false;
    std::uint32_t m_uiCrcCheckElapsed = 0;
    std::uint32_t m_uiCrcCheckInterval = 0;
    std::uint32_t m_uiCrcPeriod = CRC_PERIOD;
    std::uint32_t m_uiLastCrcTurn = 0;
    bool m_bCrcSent = false;
    bool m_bCrcChecked = true;
    std::vector<CNetCrc> m_vecCrcOfDueTurn;
    std::map<std::uint32_t, std::vector<CNetCrc>> m_mapCrc;
    std::string m_strCrcLog;
    std::map<std::uint32_t, std::string> m_mapCrcLogs;
    std::uint32_t m_uiCrcMismatchCount = 0;
    // The mismatches in a row were reported (a repairable one is not).
    bool m_bMismatchReported = false;
    // The checksum turn whose mismatch asked for a repair, and the turn the
    // repair ran at; a record taken in between predates the repair.
    std::uint32_t m_uiRepairCrcTurn = 0;
    std::uint32_t m_uiRepairRunTurn = 0;
    std::string m_strSyncFailureFolder;
    std::string m_strSyncFailureReportPath;
    std::string m_strLastSyncFailureReport;
    NetPlayerMap m_mapPlayers;
    std::map<std::uint32_t, std::string> m_mapPlayerNames;
    bool m_bHostDepartureWaiting = false;
    bool m_bHostDepartureAcknowledged = false;
    std::uint32_t m_uiHostDepartureElapsed = 0;
    std::vector<NetHostInfo> m_vecLanHosts;
    std::map<std::uint32_t, std::vector<std::string>> m_mapCommandsReceived;
    std::map<std::uint32_t, std::vector<std::string>> m_mapCommandsMade;
    std::map<std::uint32_t, std::vector<std::string>> m_mapBuySpellMade;
    std::map<std::uint32_t, std::vector<std::string>> m_mapBuySpellReceived;
    std::vector<std::uint32_t> m_vecDeferredDestroyedPlayers;
    // Its time stamp outlives a change of synchronisation.
    CGotoPosFilter m_kGotoPosFilter;
};
} // namespace Thalk
