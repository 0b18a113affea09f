// The state checksum of the game's network manager: the record of a turn,
// its two schedules (classic and host-pulsed), the checks and the handling
// of a desynchronisation.
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Math/Random.h"
#include "Thalk/App/Game.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateGame.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"

#include "Platform/Win32/FileReplace.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <cstdio>

namespace Thalk
{
namespace
{
// Failure reports written by this run of the program, over every match.
std::uint32_t s_uiSyncFailureReports = 0;
// Report files are numbered from 000; the first free number is taken.
constexpr int MAX_REPORT_FILES = 1000;
// A named object, because SyncFailure builds its list of lines from the addresses of strings.
const std::string EMPTY_LINE;

// The game's main log; null without a game.
Sdk::CLog* GetGameLog()
{
    CGame* pGame = GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

// Also false while there is no game actor, or while it has no state; ComputeCrc then leaves the
// record as it got it.
bool IsInMatchPlay()
{
    const CActorGame* pGame = GetActorGame();
    const Sdk::CState* pState = pGame ? pGame->GetState() : nullptr;
    return pState != nullptr && Sdk::IsKindOf<CStateGameMatchPlay>(pState);
}
} // namespace

// After this no check is pending: "not sent" and "checked" together make CheckCrc return early
// until the next due turn, which is one full period after turn 0. The count of reports written is
// not reset here, since it covers the whole run of the program.
void CNetCommandManager::ResetCrc()
{
    m_mapCrc.clear();
    m_mapCrcLogs.clear();
    m_vecCrcOfDueTurn.clear();
    m_strCrcLog.clear();
    m_uiLastCrcTurn = 0;
    m_bCrcSent = false;
    m_bCrcChecked = true;
    ResetMismatches();
}

// Turn 0 stands for "none" in both repair fields: IsBeforeRepair reads a zero check turn as no
// repair asked for, and a zero run turn as a repair that has not run yet.
void CNetCommandManager::ResetMismatches()
{
    m_uiCrcMismatchCount = 0;
    m_bMismatchReported = false;
    m_uiRepairCrcTurn = 0;
    m_uiRepairRunTurn = 0;
}

// The list belongs to the match and is null without one; ComputeCrc replaces a null list with an
// empty one, which gives a group of zeros.
const std::list<CCharacter*>* CNetCommandManager::GetCrcHeroes() const
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? &pMatch->GetHeroes() : nullptr;
}

const std::list<CCharacter*>* CNetCommandManager::GetCrcMonsters() const
{
    CActorMatch* pMatch = GetActorMatch();
    return pMatch ? &pMatch->GetMonsters() : nullptr;
}

void CNetCommandManager::RepairPositions(bool, bool)
{
    // The match snaps its characters through its command receiver, as a replay does.
}

// Fills the sums of the record but not its player or turn, which SendCrc sets beforehand. Returns
// false outside match play, with the record unchanged.
bool CNetCommandManager::ComputeCrc(CNetCrc& kCrc)
{
    if (!IsInMatchPlay())
        return false;
    const CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    // Seed and index are added, so two generators with the same seed that stand at different
    // indices give different words.
    kCrc.m_uiRandom = pRandom ? pRandom->GetSeed() + pRandom->GetIndex() : 0u;
    static const std::list<CCharacter*> s_kNone;
    const std::list<CCharacter*>* pHeroes = GetCrcHeroes();
    const std::list<CCharacter*>* pMonsters = GetCrcMonsters();
    ComputeCharacterCrc(pHeroes ? *pHeroes : s_kNone, pMonsters ? *pMonsters : s_kNone, kCrc);
    CActorMatch* pMatch = GetActorMatch();
    CMecanismManager* pMecanisms = CMecanismManager::GetExisting();
    // The manager found may belong to another match; its sum is then left out and the word keeps
    // its previous value.
    if (pMatch && pMecanisms && pMecanisms->GetMatch() == pMatch)
    {
        pMecanisms->ComputeCrc();
        kCrc.m_uiMecanisms = static_cast<std::uint32_t>(QuantizeValue(pMecanisms->GetCrc()));
    }
    RandomEventsManager& kEvents = RandomEventsManager::GetInstance();
    kEvents.ComputeCrc();
    kCrc.m_uiRandomEvents = static_cast<std::uint32_t>(kEvents.GetCrc());
    return true;
}

// The debug level affects the trace alone; the verdict comes from AreCrcsEqual, which accepts the
// early turns without looking at the sums.
bool CNetCommandManager::CompareCrc(const CNetCrc& kMine, const CNetCrc& kOther)
{
    if (kMine.m_uiTurn > CNetCrc::LAST_UNCHECKED_TURN && GetDebugLevel() > 1)
        Sdk::CLog::Printf(GetLog(), "Net - Checking Crc. Player :%u Turn: %u / Player:%u Turn:%u",
                          unsigned(kMine.m_uiPlayer), kMine.m_uiTurn, unsigned(kOther.m_uiPlayer), kOther.m_uiTurn);
    return AreCrcsEqual(kMine, kOther);
}

// Sends the record without storing it. Both checks look for the local player's record among the
// received ones, so it has to come back through ReceiveCrc like the others. With neither solo mode
// nor a connection, nothing is sent.
void CNetCommandManager::SendCrc()
{
    CNetCrc kCrc;
    // The record holds the player in one byte, while FindMine compares it with the full local id,
    // so ids must stay within 0 to 255.
    kCrc.m_uiPlayer = static_cast<std::uint8_t>(GetLocalPlayerId());
    kCrc.m_uiTurn = GetTurn();
    // Outside match play the record leaves with its header only.
    ComputeCrc(kCrc);
    std::uint8_t auiBytes[CNetCrc::SIZE];
    kCrc.Pack(auiBytes);
    if (IsSoloMode())
        SendBuffer(auiBytes, CNetCrc::SIZE, GetLocalPlayerId(), SEND_FLAGS);
    else if (IsConnected())
        SendBuffer(auiBytes, CNetCrc::SIZE, std::uint32_t(-1), SEND_FLAGS);
}

// Sorts a received record into the store of the active schedule: the vector of the one due turn in
// classic mode, the map by turn in host-pulsed mode. In classic mode a valid record of another
// turn is dropped but still answered with true; in host-pulsed mode false also means that the
// record was not kept.
bool CNetCommandManager::ReceiveCrc(const std::uint8_t* pData, std::uint32_t uiSize)
{
    CNetCrc kCrc;
    if (!kCrc.Unpack(pData, uiSize))
        return false;
    if (!IsHPMode())
    {
        // The due turn moves on when CheckCrc has passed the current one, so the vector holds
        // records of a single turn.
        if (kCrc.m_uiTurn == m_uiLastCrcTurn + m_uiCrcPeriod)
            m_vecCrcOfDueTurn.push_back(kCrc);
        return true;
    }
    Trace(3, "Net(T %04u): In ReceiveCrc - Receive Crc for Turn : %04u", GetTurn(), kCrc.m_uiTurn);
    // The period must not be zero, as it is the divisor here. Records are taken on multiples of
    // the period, so a turn between two multiples is refused.
    if (kCrc.m_uiTurn % m_uiCrcPeriod != 0)
        return false;
    // Only the last periods are kept: an old or far-ahead record would never be checked.
    const std::uint32_t uiTurn = GetTurn();
    const std::uint32_t uiKept = CRC_KEPT_PERIODS * m_uiCrcPeriod;
    // Both tests add instead of subtracting, so the unsigned values cannot fall below zero in the
    // first turns. With a period of 10 and three kept periods, turn 100 would refuse a record of
    // turn 70 (70 + 30 <= 100), take those of 80 to 110, and refuse 120.
    if (kCrc.m_uiTurn + uiKept <= uiTurn || kCrc.m_uiTurn > uiTurn + m_uiCrcPeriod)
    {
        Sdk::CLog::Printf(GetLog(), "Net(T %04u): Crc of player %u for turn %04u dropped: outside the kept periods",
                          uiTurn, unsigned(kCrc.m_uiPlayer), kCrc.m_uiTurn);
        return false;
    }
    Trace(3, "Net(T %04u): In ReceiveCrc - Crc turn accepted", uiTurn);
    std::vector<CNetCrc>& vkRecords = m_mapCrc[kCrc.m_uiTurn];
    // One record per player and turn, and the first one stays. CheckPendingCrcs judges
    // completeness by the number of records, so a duplicate would stand in for a player whose
    // record has not arrived.
    const bool bKnown = std::any_of(vkRecords.begin(), vkRecords.end(),
                                    [&](const CNetCrc& kStored) { return kStored.m_uiPlayer == kCrc.m_uiPlayer; });
    if (bKnown)
        return false;
    vkRecords.push_back(kCrc);
    // At most the last periods stay stored.
    while (!m_mapCrc.empty() && m_mapCrc.begin()->first + uiKept <= uiTurn)
        m_mapCrc.erase(m_mapCrc.begin());
    return true;
}

// Returns a pointer into the given vector, or null if the local player has no record there. It
// ends with the vector's next change, which is why the callers copy the record.
const CNetCrc* CNetCommandManager::FindMine(const std::vector<CNetCrc>& vkRecords) const
{
    const std::uint32_t uiLocal = GetLocalPlayerId();
    const CNetCrc* pMine = nullptr;
    for (const CNetCrc& kCrc : vkRecords)
        if (kCrc.m_uiPlayer == uiLocal)
            pMine = &kCrc;
    return pMine;
}

// Returns the names of the players whose record differs from the local one; an empty result means
// agreement. pFirst is set exactly when the result is not empty, so callers may dereference it
// after that test. It points into vkRecords.
std::vector<std::string> CNetCommandManager::FindMismatches(const CNetCrc& kMine, const std::vector<CNetCrc>& vkRecords,
                                                            bool bSkipDisconnected, const CNetCrc*& pFirst)
{
    std::vector<std::string> vstrPlayers;
    pFirst = nullptr;
    for (const CNetCrc& kCrc : vkRecords)
    {
        if (kCrc.m_uiPlayer == kMine.m_uiPlayer || (bSkipDisconnected && IsPlayerDisconnected(kCrc.m_uiPlayer)))
            continue;
        if (CompareCrc(kMine, kCrc))
            continue;
        // The name may be empty for a player missing from the session list; the entry is added all
        // the same, because the callers test whether the vector is empty.
        vstrPlayers.push_back(GetSessionPlayerName(kCrc.m_uiPlayer));
        if (!pFirst)
            pFirst = &kCrc;
    }
    return vstrPlayers;
}

// The classic schedule handles one turn at a time: send at the due turn, wait for the delay,
// compare, then move on to the next period. With a period of 10 and a delay of 2, the record
// leaves at turn 10 and is compared from turn 12. False means that the comparison cannot be made
// yet or has failed; bDesync is true for a mismatch alone. The due turn is tested for equality, so
// a call must fall on it.
bool CNetCommandManager::CheckCrc(bool& bDesync)
{
    bDesync = false;
    const std::uint32_t uiTurn = GetTurn();
    const std::uint32_t uiDue = m_uiLastCrcTurn + m_uiCrcPeriod;
    // m_bCrcSent keeps a repeated call within the same turn from sending a second record.
    if (uiTurn == uiDue && !m_bCrcSent)
    {
        m_bCrcChecked = false;
        m_strCrcLog = BuildCrcStateText();
        SendCrc();
        m_bCrcSent = true;
        ClearTurnLog();
    }
    if (m_bCrcChecked || uiTurn < uiDue + CRC_CHECK_DELAY)
        return true;
    const std::size_t uiPlayers = GetSessionPlayers().size();
    // The check waits until there are as many records as session players. An empty session list
    // skips the wait.
    if (uiPlayers > 0 && m_vecCrcOfDueTurn.size() < uiPlayers)
        return false;
    const CNetCrc* pMine = FindMine(m_vecCrcOfDueTurn);
    if (!pMine)
    {
        SDK_ASSERT_TEXT(false, "false", "My CRC was not found");
        return false;
    }
    const CNetCrc kMine = *pMine;
    const CNetCrc* pFirst = nullptr;
    const std::vector<std::string> vstrPlayers = FindMismatches(kMine, m_vecCrcOfDueTurn, false, pFirst);
    if (vstrPlayers.empty())
    {
        // Moving the last turn forward makes ReceiveCrc accept the records of the next period, so
        // the vector has to be emptied along with it.
        m_uiLastCrcTurn = kMine.m_uiTurn;
        m_vecCrcOfDueTurn.clear();
        m_bCrcChecked = true;
        m_bCrcSent = false;
        return true;
    }
    const CNetCrc kOther = *pFirst;
    SyncFailure(kMine, kOther);
    bDesync = true;
    DeclareDesync(vstrPlayers);
    return false;
}

// The host-pulsed schedule moves on as soon as the record is sent, without waiting for the
// comparison, so several turns can be pending at once. It must be called on each due turn: the
// test is an equality, and a turn passed over would leave no later one due.
bool CNetCommandManager::SendCrcIfDue()
{
    const std::uint32_t uiTurn = GetTurn();
    if (uiTurn == m_uiLastCrcTurn + m_uiCrcPeriod)
    {
        // The state text is kept by turn, because the comparison of this turn may come after later
        // records have been sent.
        m_mapCrcLogs[uiTurn] = BuildCrcStateText();
        SendCrc();
        m_uiLastCrcTurn = uiTurn;
        ClearTurnLog();
    }
    return true;
}

// Compares the complete turns in rising order. A turn without mismatch sets the count back to 0.
// The first mismatch sets it to 1, with a repair if positions alone can mend it and a report
// otherwise. A further one, unless it predates the repair, sets it to 2 and declares the
// desynchronisation. With a period of 10, a mending mismatch at turn 10 and no repair run, turn 20
// is tolerated and a mismatch at turn 30 is declared.
void CNetCommandManager::CheckPendingCrcs()
{
    Trace(3, "Checking Pending CRCs");
    const std::size_t uiPlayers = GetSessionPlayers().size();
    for (auto it = m_mapCrc.begin(); it != m_mapCrc.end();)
    {
        const std::uint32_t uiTurn = it->first;
        Trace(3, "Checking CRC for Turn %u", uiTurn);
        // An incomplete turn is passed over and stays stored, so it does not hold up later turns
        // that are complete.
        if (uiPlayers > 0 && it->second.size() < uiPlayers)
        {
            Trace(4, "Not all Crcs for Turn received yet: %u", uiTurn);
            ++it;
            continue;
        }
        const CNetCrc* pMine = FindMine(it->second);
        if (!pMine)
        {
            SDK_ASSERT_TEXT(false, "false", "My CRC was not found");
            return;
        }
        const CNetCrc kMine = *pMine;
        const CNetCrc* pFirst = nullptr;
        // Unlike the classic check, this one ignores disconnected players.
        const std::vector<std::string> vstrPlayers = FindMismatches(kMine, it->second, true, pFirst);
        if (vstrPlayers.empty())
        {
            m_uiCrcMismatchCount = 0;
            m_bMismatchReported = false;
            m_uiRepairCrcTurn = 0;
        }
        else
        {
            const CNetCrc kOther = *pFirst;
            const bool bRecoverable = IsRecoverableCrcMismatch(kMine, kOther);
            if (bRecoverable && m_uiCrcMismatchCount == 0)
            {
                // The host's repair command snaps the positions at one turn on
                // every peer; this peer waits for the records taken after it.
                m_uiRepairCrcTurn = uiTurn;
                // Clears the run turn of an earlier repair, which IsBeforeRepair would otherwise
                // use to judge the new mismatch.
                m_uiRepairRunTurn = 0;
                if (IsHost())
                {
                    // Each peer notes the mismatch, but the host alone issues the command, so the
                    // repair is not ordered once per peer.
                    const CNetCrcRepair kRepair = FindCrcRepair(kMine, kOther);
                    GetCommandMakers().MakeRepairPositions(kRepair.m_bHeroPositions, kRepair.m_bMonsterPositions,
                                                           uiTurn);
                }
            }
            else if (bRecoverable && IsBeforeRepair(uiTurn))
                Trace(3, "Net(T %04u): Crc of turn %04u predates the positions repair", GetTurn(), uiTurn);
            else
            {
                // Every declared desynchronisation carries its report.
                if (!m_bMismatchReported)
                    SyncFailure(kMine, kOther);
                // Keeps a second mismatch in a row from writing another report; a matching turn
                // clears the flag.
                m_bMismatchReported = true;
                if (m_uiCrcMismatchCount == 0)
                    m_uiCrcMismatchCount = 1;
                else
                {
                    m_uiCrcMismatchCount = 2;
                    DeclareDesync(vstrPlayers);
                    return;
                }
            }
            if (m_uiCrcMismatchCount == 0)
                m_uiCrcMismatchCount = 1;
        }
        // Drops the texts of earlier turns and keeps that of this turn: with texts for 10, 20 and
        // 30, handling turn 20 erases the one for 10.
        m_mapCrcLogs.erase(m_mapCrcLogs.begin(), m_mapCrcLogs.lower_bound(uiTurn));
        Trace(4, "Processed Crc for turn: %u", uiTurn);
        it = m_mapCrc.erase(it);
    }
}

bool CNetCommandManager::IsRecoverableCrcMismatch(const CNetCrc& kMine, const CNetCrc& kOther)
{
    return FindCrcRepair(kMine, kOther).m_bRecoverable;
}

// Tells whether a record was taken too early to show the effect of the repair. Once the repair has
// run, a record of the run turn itself already counts as taken after it.
bool CNetCommandManager::IsBeforeRepair(std::uint32_t uiCrcTurn) const
{
    if (m_uiRepairCrcTurn == 0)
        return false;
    if (m_uiRepairRunTurn != 0)
        return uiCrcTurn < m_uiRepairRunTurn;
    // No repair came (the host saw no mismatch): two periods on, the
    // mismatch counts again.
    return uiCrcTurn < m_uiRepairCrcTurn + 2 * m_uiCrcPeriod;
}

// Noting the run turn ends the fixed tolerance of two periods in IsBeforeRepair: from then on,
// records from that turn onwards are judged.
void CNetCommandManager::RunPositionsRepair(bool bHeroes, bool bMonsters)
{
    // The command runs in the turn after the last executed one.
    m_uiRepairRunTurn = GetTurn() + 1;
    Sdk::CLog::Printf(GetLog(), "Net(T %04u): Positions repaired at turn %04u", GetTurn(), m_uiRepairRunTurn);
    RepairPositions(bHeroes, bMonsters);
}

// Builds the report and hands it to the network log, the game log and a file. It must run before
// DeclareDesync, which posts the text stored by WriteSyncFailureFile.
void CNetCommandManager::SyncFailure(const CNetCrc& kMine, const CNetCrc& kOther)
{
    // The limit covers the whole run, over every match; beyond it nothing is built, logged or
    // written.
    if (s_uiSyncFailureReports >= MAX_SYNC_FAILURE_REPORTS)
        return;
    ++s_uiSyncFailureReports;
    const std::string strHead = Sdk::Format("Net: Sync Failure. Turn(%u)", kMine.m_uiTurn);
    const std::string strMine = FormatCrcLine(kMine);
    const std::string strOther = FormatCrcLine(kOther);
    const std::string strDump = BuildStateDump();
    if (Sdk::CLog* pNetLog = GetLog())
    {
        // The text goes through "%s", so that a percent sign in it is not read as a format.
        for (const std::string* pLine : {&strHead, &EMPTY_LINE, &strMine, &strOther, &EMPTY_LINE, &strDump})
            Sdk::CLog::Printf(pNetLog, "%s", pLine->c_str());
    }
    const std::string strSendReceive = BuildSendReceiveLog(kMine.m_uiTurn);
    std::string strReport;
    for (const std::string* pLine :
         {&strHead, &EMPTY_LINE, &strMine, &strOther, &strSendReceive, &EMPTY_LINE, &strDump})
    {
        strReport += *pLine;
        strReport += '\n';
    }
    Sdk::CLog* pGameLog = GetGameLog();
    // When both logs are the same object, the report would appear in it twice.
    if (pGameLog && pGameLog != GetLog())
        Sdk::CLog::Printf(pGameLog, "%s", strReport.c_str());
    WriteSyncFailureFile(strReport);
    // Comes last, so the file is already written if the assertion stops the program.
    SDK_ASSERT_TEXT(false, "false", "Sync Failure");
}

void CNetCommandManager::WriteSyncFailureFile(const std::string& strReport)
{
    std::string strText = strReport;
    if (strText.size() > MAX_SYNC_FAILURE_REPORT_BYTES)
    {
        static const std::string s_strCut = "\n[report cut at 256 KiB]\n";
        // Leaves room for the 25 bytes of the notice, so the cut text has exactly the maximum
        // size.
        strText.resize(MAX_SYNC_FAILURE_REPORT_BYTES - s_strCut.size());
        strText += s_strCut;
    }
    // Stored before any folder or file is tried, so DeclareDesync can post the report even when no
    // file is written.
    m_strLastSyncFailureReport = strText;
    // A folder set on the manager comes first, then the host's user folder; with neither, no file
    // is written.
    std::string strFolder = m_strSyncFailureFolder;
    if (strFolder.empty())
    {
        const CGameActorsHost* pHost = GetGameActorsHost();
        strFolder = pHost ? pHost->GetUserFolder() : std::string();
    }
    if (strFolder.empty())
        return;
    for (int i = 0; i < MAX_REPORT_FILES; ++i)
    {
        const Sdk::CPath path = Sdk::CPath(strFolder) / Sdk::CPath(Sdk::Format("SyncFailure_%03d.log", i));
        // The name is taken by creating the file, so that two games sharing the folder never write the same one.
        std::FILE* pReserved = std::fopen(path.ToNativeString().c_str(), "wx");
        if (!pReserved)
        {
            // A file that exists means the number is taken, so the next one is tried. Any other
            // failure concerns the folder itself, and further numbers would not help.
            if (Sdk::Exists(path))
                continue;
            Sdk::CLog::Printf(GetLog(), "Net: the sync failure report cannot be created in %s", strFolder.c_str());
            return;
        }
        std::fclose(pReserved);
        // The path is recorded after a successful write, so it does not name a file whose writing
        // failed.
        std::string strError;
        if (Platform::Win32::ReplaceFileContents(path.ToNativeString(), strText.data(), strText.size(), &strError))
            m_strSyncFailureReportPath = path.ToNativeString();
        else
            Sdk::CLog::Printf(GetLog(), "Net: the sync failure report could not be written: %s", strError.c_str());
        return;
    }
    Sdk::CLog::Printf(GetLog(), "Net: no free name for the sync failure report in %s", strFolder.c_str());
}

// Pauses the game's time channel; OnDesyncOk resumes it and ends the match when the player
// confirms the box.
void CNetCommandManager::DeclareDesync(const std::vector<std::string>& vstrPlayers)
{
    SetDesynchronized(true);
    ChangeSync(false);
    ShowDesyncBox();
    if (CGame* pGame = GetGame())
        pGame->SetTimeChannelPaused(true, 0);
    CNetEventNetworkSyncFailure event;
    event.m_strReport = m_strLastSyncFailureReport;
    event.m_vstrDesyncPlayers = vstrPlayers;
    event.m_bFatal = true;
    PostSyncFailure(event);
}

// Without a game actor or a game centre the event is dropped.
void CNetCommandManager::PostSyncFailure(CNetEventNetworkSyncFailure& event)
{
    CActorGame* pGame = GetActorGame();
    if (CActorGameCenter* pCenter = pGame ? pGame->GetGameCenter() : nullptr)
        pCenter->SendMessage(&event, false);
}

void CNetCommandManager::ShowDesyncBox()
{
    // The existing instance is tested first, so GetInstance is reached when there already is one.
    if (!GetGame() || !MarrakDialBoxManager::GetExistingInstance())
        return;
    MarrakDialBoxManager::GetInstance()->ShowOkDialBox(this, &CNetCommandManager::OnDesyncOk, "TITLE_ERROR_DESYNCRO",
                                                       "ERROR_DESYNCRO", true, true, nullptr);
}

// Time resumes before the match is ended. Returning true tells CEGUI that the event was handled.
bool CNetCommandManager::OnDesyncOk(const CEGUI::EventArgs&)
{
    if (CGame* pGame = GetGame())
        pGame->SetTimeChannelPaused(false, 0);
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->OnMatchEnd();
    return true;
}

std::string CNetCommandManager::GetSessionPlayerName(std::uint32_t uiPlayer) const
{
    for (const CSessionPlayer& player : GetSessionPlayers())
        if (player.uiIndex == uiPlayer)
            return player.strName;
    return std::string();
}

// Uses the player index as the character id of the hero. A player without a hero counts as
// connected, so a mismatch of his is still taken into account.
bool CNetCommandManager::IsPlayerDisconnected(std::uint32_t uiPlayer) const
{
    const CActorMatch* pMatch = GetActorMatch();
    const CCharacter* pHero = pMatch ? pMatch->FindCharacterById(static_cast<std::int32_t>(uiPlayer)) : nullptr;
    return pHero != nullptr && pHero->IsDisconnected();
}
} // namespace Thalk
