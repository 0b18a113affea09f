/*
 * Records matches to replay files, plays them back and keeps the XML list of replays. A recording
 * runs from StartRecording through RecordOrder and the two round calls to StopRecording, which
 * saves the file and lists it. Playback runs from ReadReplay through StartPlayback to FeedOrders,
 * which hands out the orders that are due. Both directions share m_kHeader and m_kSummary, so
 * loading a replay replaces the settings a recording would use. CReplayRecordFile holds the
 * growing record in memory and writes it to disk once, at the end.
 */
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/DataTreeNodes.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace Thalk
{
namespace
{
// In std::tm the month counts from 0 and the year from 1900, so the callers add 1 and 1900.
// localtime_r fills the caller's struct instead of a shared one.
std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm kNow{};
    localtime_r(&now, &kNow);
    return kNow;
}

// The summary document's nodes, in their order, below its root.
void AddSummaryNodes(Sdk::CDataTree& kRoot, const CReplayHeader& kHeader, const CReplaySummary& kSummary,
                     const std::string& strDate, const std::string& strVersion, std::uint32_t uiFinalStep)
{
    Sdk::AddChildText(kRoot, "Date", strDate);
    Sdk::AddChildText(kRoot, "Level", kHeader.m_strLevelName);
    Sdk::AddChildText(kRoot, "Version", strVersion);
    Sdk::AddChildValue(kRoot, "RandomSeed", static_cast<int>(kHeader.m_iRandomSeed));
    Sdk::AddChildValue(kRoot, "FirstTeamRespawnTime", kHeader.m_fFirstTeamRespawnTime);
    Sdk::AddChildValue(kRoot, "SecondTeamRespawnTime", kHeader.m_fSecondTeamRespawnTime);
    Sdk::AddChildValue(kRoot, "HeroesCanRest", kHeader.m_bHeroesCanRest);
    Sdk::AddChildValue(kRoot, "RoundNumber", static_cast<int>(kHeader.m_iRoundNumber));
    Sdk::AddChildText(kRoot, "MonsterLevel", kHeader.m_strMonsterLevel);
    Sdk::AddChildValue(kRoot, "RandomEventEnable", kHeader.m_bRandomEventsEnabled);
    Sdk::AddChildText(kRoot, "GameMode", ReplayFormat::GetGameModeName(kHeader.m_iGameMode));
    Sdk::AddChildValue(kRoot, "BriefingTime", kHeader.m_fBriefingTime);
    for (const CReplayPlayer& kPlayer : kHeader.m_vkPlayers)
    {
        Sdk::CDataTree& kNode = Sdk::AddChildNode(kRoot, "Player");
        Sdk::AddChildValue(kNode, "ID", static_cast<int>(kPlayer.m_iId));
        Sdk::AddChildValue(kNode, "Team", static_cast<int>(kPlayer.m_iTeam));
        Sdk::AddChildText(kNode, "PlayerName", kPlayer.m_strPlayerName);
        Sdk::AddChildText(kNode, "CharacterName", kPlayer.m_strCharacterName);
        Sdk::AddChildText(kNode, "HeroType", kPlayer.m_strHeroType);
        Sdk::AddChildText(kNode, "Custom", kPlayer.m_strCustom);
    }
    // RoundsPlayed follows the random indexes alone, so it can exceed the number of Round nodes:
    // with 3 indexes but 2 times, steps and order ids, it says 3 and two nodes follow. A summary
    // read from a record file has no steps and gets no Round node.
    const std::size_t uiPlayed = kSummary.m_viRoundRandomIndexes.size();
    Sdk::AddChildValue(kRoot, "RoundsPlayed", static_cast<int>(uiPlayed));
    // Only the rounds whose four values are all known.
    const std::size_t uiRounds = std::min(
        {uiPlayed, kSummary.m_vuiRoundSteps.size(), kSummary.m_viRoundOrderIds.size(), kSummary.m_vfRoundTimes.size()});
    for (std::size_t i = 0; i < uiRounds; ++i)
    {
        Sdk::CDataTree& kRound = Sdk::AddChildNode(kRoot, "Round");
        Sdk::AddChildValue(kRound, "Step", static_cast<unsigned>(kSummary.m_vuiRoundSteps[i]));
        Sdk::AddChildValue(kRound, "RandomIndex", static_cast<int>(kSummary.m_viRoundRandomIndexes[i]));
        Sdk::AddChildValue(kRound, "OrderId", static_cast<int>(kSummary.m_viRoundOrderIds[i]));
        Sdk::AddChildValue(kRound, "NiTime", kSummary.m_vfRoundTimes[i]);
    }
    Sdk::AddChildValue(kRoot, "FinalStep", static_cast<unsigned>(uiFinalStep));
}
} // namespace

// Owns the manager. It is null until the first GetInstance and again after DestroyInstance, which
// leaves references taken earlier dangling.
std::unique_ptr<CReplayManager> CReplayManager::s_pInstance;

// Lays out the header, a zeroed summary block and then room for orders. A 200 byte header with 3
// rounds gets a 56 byte block, so the first order lands at 256. The header is turned into bytes
// here, so later changes to kHeader don't reach the file.
CReplayRecordFile::CReplayRecordFile(std::string strPath, const CReplayHeader& kHeader)
    : m_strPath(std::move(strPath)), m_iRoundNumber(kHeader.m_iRoundNumber)
{
    std::vector<std::uint8_t> vuiHeader;
    ReplayFormat::WriteHeader(kHeader, vuiHeader);
    m_uiHeaderEnd = vuiHeader.size();
    // The true stands for the score words and has to match the one in Finish. Otherwise the block
    // written there would differ in size from the gap left here.
    m_uiUsed = m_uiHeaderEnd + ReplayFormat::GetSummaryBytes(m_iRoundNumber, true);
    // A header with many players and long texts may need more than INITIAL_BYTES by itself.
    Grow(std::max(INITIAL_BYTES, m_uiUsed));
    std::memcpy(m_pBytes.get(), vuiHeader.data(), m_uiHeaderEnd);
    std::memset(m_pBytes.get() + m_uiHeaderEnd, 0, m_uiUsed - m_uiHeaderEnd);
}

// Moves the record to a new block; uiCapacity must be at least m_uiUsed. The old block is released
// only after its bytes are copied.
void CReplayRecordFile::Grow(std::size_t uiCapacity)
{
    // Left unset past the bytes written: each order fills its own.
    std::unique_ptr<std::uint8_t[]> pBytes(new std::uint8_t[uiCapacity]);
    // On the constructor's call m_uiUsed is already set but there is no block to copy from yet.
    if (m_uiUsed > 0 && m_pBytes)
        std::memcpy(pBytes.get(), m_pBytes.get(), m_uiUsed);
    m_pBytes = std::move(pBytes);
    m_uiCapacity = uiCapacity;
}

void CReplayRecordFile::RecordOrder(std::uint32_t uiStep, const CNetCommand& kCommand)
{
    // Each order is written in place, never staged on the stack (the wide
    // reload of a staged order stalls on its narrower stores).
    if (m_uiCapacity - m_uiUsed < ReplayFormat::ORDER_BYTES)
        Grow(2 * m_uiCapacity);
    ReplayFormat::WriteOrder(uiStep, kCommand, m_pBytes.get() + m_uiUsed);
    m_uiUsed += ReplayFormat::ORDER_BYTES;
    ++m_iOrderCount;
}

// Fills the gap left by the constructor, now that the scores and rounds are known, and saves the
// whole record. Until this call nothing of it is on disk.
bool CReplayRecordFile::Finish(const CReplaySummary& kSummary)
{
    // Works on a copy so that the order count can be set from this file's own counter, whatever
    // the caller's summary says.
    CReplaySummary kFinal = kSummary;
    kFinal.m_iOrderCount = m_iOrderCount;
    ReplayFormat::WriteSummary(kFinal, m_iRoundNumber, true, m_pBytes.get() + m_uiHeaderEnd);
    return Sdk::SaveWholeFile(Sdk::CPath(m_strPath), m_pBytes.get(), m_uiUsed);
}

CReplayManager& CReplayManager::GetInstance()
{
    if (!s_pInstance)
        s_pInstance.reset(new CReplayManager());
    return *s_pInstance;
}

void CReplayManager::DestroyInstance()
{
    s_pInstance.reset();
}

// Goes back to recording mode with default settings and drops an unfinished recording without
// saving it. The folder, the speed and the record names are left as they are.
void CReplayManager::Reset()
{
    m_bRecording = true;
    m_bPlaying = false;
    m_bPaused = false;
    m_bFinished = false;
    m_fIdleSeconds = 0.0f;
    m_kHeader = CReplayHeader();
    m_kSummary = CReplaySummary();
    m_vkOrders.clear();
    m_uiNextOrder = 0;
    m_pRecordFile.reset();
}

// A folder set in m_strFolder wins over the one below the host's user folder. The result is empty
// if there is neither, and StartRecording and WriteReplaySummary then refuse to write.
std::string CReplayManager::GetFolder() const
{
    if (!m_strFolder.empty())
        return m_strFolder;
    const CGameActorsHost* pHost = GetGameActorsHost();
    const std::string strUser = pHost ? pHost->GetUserFolder() : std::string();
    return strUser.empty() ? std::string() : (Sdk::CPath(strUser) / Sdk::CPath(ReplayFormat::FOLDER)).ToNativeString();
}

// Joins the name as it is, without a check. Names from outside have to pass IsValidName first, as
// ReadReplayBytes and RemoveReplay make sure.
std::string CReplayManager::GetReplayPath(const std::string& strName) const
{
    return (Sdk::CPath(GetFolder()) / Sdk::CPath(strName + ReplayFormat::EXTENSION)).ToNativeString();
}

// Switching on clears the summary and the players but keeps the other match settings. Switching
// off clears nothing.
void CReplayManager::SetRecording(bool bOn)
{
    m_bRecording = bOn;
    if (bOn)
    {
        m_kSummary = CReplaySummary();
        m_kHeader.m_vkPlayers.clear();
    }
}

// Record names go down to the minute, so two matches begun in the same minute share a base:
// "5_3_2024_9_7" is followed by "5_3_2024_9_7_0" and then "5_3_2024_9_7_1". An empty result means
// all variants are taken.
std::string CReplayManager::ChooseRecordName(const std::string& strBase) const
{
    if (!Sdk::Exists(Sdk::CPath(GetReplayPath(strBase))))
        return strBase;
    for (int i = 0; i < MAX_NAME_VARIANTS; ++i)
    {
        const std::string strName = strBase + "_" + std::to_string(i);
        if (!Sdk::Exists(Sdk::CPath(GetReplayPath(strName))))
            return strName;
    }
    return std::string();
}

bool CReplayManager::StartRecording()
{
    const std::tm kNow = LocalNow();
    return StartRecording(kNow.tm_mday, kNow.tm_mon + 1, kNow.tm_year + 1900, kNow.tm_hour, kNow.tm_min);
}

// The header's level, settings and players have to be in place before this call, as the record
// file copies them at once. An unfinished earlier recording is dropped. On false there is no
// record file, and RecordOrder and StopRecording then do nothing.
bool CReplayManager::StartRecording(int iDay, int iMonth, int iYear, int iHour, int iMinute)
{
    if (!m_bRecording)
        return false;
    m_pRecordFile.reset();
    m_kSummary = CReplaySummary();
    const std::int32_t iRounds = m_kHeader.m_iRoundNumber;
    // These are limits ReplayFormat::Read enforces too: a record outside them could be written but
    // not read back.
    if (GetFolder().empty() || !ReplayFormat::IsValidName(m_kHeader.m_strLevelName) ||
        iRounds < ReplayFormat::MIN_ROUND_NUMBER || iRounds > ReplayFormat::MAX_ROUND_NUMBER)
        return false;
    m_strRecordName = ChooseRecordName(ReplayFormat::MakeRecordName(iDay, iMonth, iYear, iHour, iMinute));
    if (m_strRecordName.empty())
        return false;
    // Has to precede the creation of the record file, whose constructor writes the date into the
    // header bytes.
    m_kHeader.m_strDate = ReplayFormat::MakeDate(iDay, iMonth, iYear);
    m_pRecordFile = std::make_unique<CReplayRecordFile>(GetReplayPath(m_strRecordName), m_kHeader);
    return true;
}

void CReplayManager::RecordOrder(std::uint32_t uiStep, const CNetCommand& kCommand)
{
    if (m_bRecording && m_pRecordFile)
        m_pRecordFile->RecordOrder(uiStep, kCommand);
}

// Adds a round's time, step and order id together, while its random index comes through
// PushRoundRandomIndex. Entries belong together by position, so both calls are needed once per
// round.
void CReplayManager::PushRoundStart(std::uint32_t uiStep, float fMatchTime)
{
    // Past 2R - 1 rounds nothing more fits the summary block.
    if (m_kSummary.m_vfRoundTimes.size() >= ReplayFormat::GetRoundSlots(m_kHeader.m_iRoundNumber))
        return;
    m_kSummary.m_vfRoundTimes.push_back(fMatchTime);
    m_kSummary.m_vuiRoundSteps.push_back(uiStep);
    // Nothing counts orders apart from the record file: the restore points' order id stays 0.
    m_kSummary.m_viRoundOrderIds.push_back(0);
    m_kSummary.m_iRoundTimeCount = static_cast<std::int32_t>(m_kSummary.m_vfRoundTimes.size());
}

void CReplayManager::PushRoundRandomIndex(std::int32_t iRandomIndex)
{
    // The same limit as in PushRoundStart, 5 entries for a 3 round match, so the lists stop
    // growing at the same length.
    if (m_kSummary.m_viRoundRandomIndexes.size() >= ReplayFormat::GetRoundSlots(m_kHeader.m_iRoundNumber))
        return;
    m_kSummary.m_viRoundRandomIndexes.push_back(iRandomIndex);
}

// Ends the recording whether or not the save works: the record file is dropped either way, so a
// failed save can't be repeated and a second call returns false.
bool CReplayManager::StopRecording(std::int32_t iScoreTeam1, std::int32_t iScoreTeam2)
{
    if (!m_bRecording || !m_pRecordFile)
        return false;
    m_kSummary.m_iScoreTeam1 = iScoreTeam1;
    m_kSummary.m_iScoreTeam2 = iScoreTeam2;
    const bool bWritten = m_pRecordFile->Finish(m_kSummary);
    m_pRecordFile.reset();
    if (bWritten)
    {
        m_strLastWritten = m_strRecordName;
        // The file is already on disk at this point, so a failure to list it is only asserted and
        // doesn't change the result.
        const bool bListed = AddToReplayList(m_strRecordName);
        SDK_ASSERT_TEXT(bListed, "false", "Couldn't add the replay to the replayList");
    }
    return bWritten;
}

// Checks the name before any path is built from it, then tells a missing file from one that can't
// be read. Files above MAX_FILE_BYTES count as unreadable.
ReplayFormat::EResult CReplayManager::ReadReplayBytes(const std::string& strName, std::string& strBytes) const
{
    if (!ReplayFormat::IsValidName(strName))
        return ReplayFormat::EResult::REFUSED_NAME;
    const Sdk::CPath kPath(GetReplayPath(strName));
    if (!Sdk::Exists(kPath))
        return ReplayFormat::EResult::MISSING;
    if (!Sdk::ReadWholeFile(kPath, strBytes, MAX_FILE_BYTES))
        return ReplayFormat::EResult::UNREADABLE;
    return ReplayFormat::EResult::OK;
}

// Fills only kData, so the screen can browse replays without disturbing a recording or a loaded
// replay. The file is still read whole; only the parsing stops early.
ReplayFormat::EResult CReplayManager::ReadReplayHeader(const std::string& strName, CReplayData& kData) const
{
    std::string strBytes;
    if (const ReplayFormat::EResult eRead = ReadReplayBytes(strName, strBytes); eRead != ReplayFormat::EResult::OK)
        return eRead;
    return ReplayFormat::Read(reinterpret_cast<const std::uint8_t*>(strBytes.data()), strBytes.size(), kData, true);
}

ReplayFormat::EResult CReplayManager::ReadReplay(const std::string& strName)
{
    // Cleared before anything can fail, so a failed load leaves no orders of the previous replay
    // to play. The other header settings and the summary stay until a read succeeds.
    m_vkOrders.clear();
    m_uiNextOrder = 0;
    m_kHeader.m_vkPlayers.clear();
    std::string strBytes;
    if (const ReplayFormat::EResult eRead = ReadReplayBytes(strName, strBytes); eRead != ReplayFormat::EResult::OK)
        return eRead;
    CReplayData kData;
    const ReplayFormat::EResult eResult =
        ReplayFormat::Read(reinterpret_cast<const std::uint8_t*>(strBytes.data()), strBytes.size(), kData, false);
    if (eResult != ReplayFormat::EResult::OK)
        return eResult;
    m_kHeader = std::move(kData.m_kHeader);
    m_kSummary = std::move(kData.m_kSummary);
    m_vkOrders = std::move(kData.m_vkOrders);
    m_strRecordName = strName;
    return eResult;
}

// Rewinds to the first order, so a loaded replay can be played again without another ReadReplay.
// Turning recording off makes RecordOrder ignore the commands that playback executes.
void CReplayManager::StartPlayback()
{
    m_bRecording = false;
    m_bPlaying = true;
    m_bFinished = false;
    m_fIdleSeconds = 0.0f;
    m_uiNextOrder = 0;
}

// Runs the orders whose step has been reached, including those of steps that were skipped. With
// orders at steps 10, 10 and 12, a call with step 11 runs the first two and leaves the third. The
// steps must not decrease along the list, because the loop stops at the first order that lies
// ahead.
void CReplayManager::FeedOrders(std::uint32_t uiStep, std::uint32_t uiDtMs,
                                const std::function<void(const CNetCommand&)>& fnExecute)
{
    if (!m_bPlaying)
        return;
    if (m_uiNextOrder >= m_vkOrders.size())
    {
        // Once the orders have run out, playback goes on until the idle time reaches
        // IDLE_END_SECONDS; a call with 16 ms adds 0.016. The call that reaches the limit only
        // adds, and the next one sets m_bFinished.
        if (m_fIdleSeconds >= IDLE_END_SECONDS)
            m_bFinished = true;
        else
            m_fIdleSeconds += static_cast<float>(uiDtMs) * 0.001f;
        return;
    }
    while (m_uiNextOrder < m_vkOrders.size() && m_vkOrders[m_uiNextOrder].m_uiStep <= uiStep)
        fnExecute(m_vkOrders[m_uiNextOrder++].m_kCommand);
}

// Gives 0 past the end. A replay read from a file has an entry for each slot, so 0 there can also
// mean a round that was not played.
float CReplayManager::GetRoundTime(std::size_t uiRound) const
{
    return uiRound < m_kSummary.m_vfRoundTimes.size() ? m_kSummary.m_vfRoundTimes[uiRound] : 0.0f;
}

std::int32_t CReplayManager::GetRoundRandomIndex(std::size_t uiRound) const
{
    return uiRound < m_kSummary.m_viRoundRandomIndexes.size() ? m_kSummary.m_viRoundRandomIndexes[uiRound] : 0;
}

// Without a host the speed is only remembered in m_fSpeed.
void CReplayManager::ApplySpeed() const
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetTimeScale(m_fSpeed, SPEED_CHANNEL);
}

void CReplayManager::SpeedUp()
{
    // A step that would pass MAX_SPEED is refused, not cut down to it, so the speed stays a
    // doubling of its former value. SlowDown does clamp, to MIN_SPEED.
    if (2.0f * m_fSpeed > MAX_SPEED)
        return;
    m_fSpeed *= 2.0f;
    ApplySpeed();
}

void CReplayManager::SlowDown()
{
    m_fSpeed = std::max(MIN_SPEED, 0.5f * m_fSpeed);
    ApplySpeed();
}

// Leaves m_fSpeed alone, so the chosen speed is still there after a pause.
void CReplayManager::TogglePause()
{
    m_bPaused = !m_bPaused;
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetTimeChannelPaused(m_bPaused, 0);
}

// Returns the names in the order of the list file. A list that can't be loaded gives an empty
// result, and children with another node name are skipped. The names are not checked here; reading
// or removing a replay does that.
std::vector<std::string> CReplayManager::ReadReplayList() const
{
    std::vector<std::string> vstrNames;
    const Sdk::CPath path = Sdk::CPath(GetFolder()) / Sdk::CPath(std::string(REPLAY_LIST) + ".xml");
    std::unique_ptr<Sdk::CDataTree> pList(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, path, false, false));
    if (!pList)
        return vstrNames;
    for (int i = 0; i < pList->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pList->GetChildAt(i);
        if (pChild && Sdk::DataTreeNamesEqual(pChild->m_strName, "Replay"))
            vstrNames.push_back(pChild->GetString());
    }
    return vstrNames;
}

// Adding a name that is already listed returns true without writing. The list file has to exist:
// if it can't be loaded, the answer is false and none is created.
bool CReplayManager::AddToReplayList(const std::string& strName) const
{
    const Sdk::CPath path = Sdk::CPath(GetFolder()) / Sdk::CPath(std::string(REPLAY_LIST) + ".xml");
    std::unique_ptr<Sdk::CDataTree> pList(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, path, false, false));
    if (!pList)
        return false;
    for (int i = 0; i < pList->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pList->GetChildAt(i);
        if (pChild && Sdk::DataTreeNamesEqual(pChild->m_strName, "Replay") && pChild->GetString() == strName)
            return true;
    }
    auto pEntry = std::make_unique<Sdk::CDataTree>("Replay");
    pEntry->m_Value.SetFromString(strName);
    pList->AddChild(std::move(pEntry));
    return Sdk::CDataTreeFile::GetInstance().Save(pList.get(), REPLAY_LIST, nullptr, path, -1, false);
}

// Writes the current header and summary as a tree document and then resets the manager, on failure
// too. It therefore belongs after StopRecording, since an unfinished recording would be lost. An
// empty strName gives a name made of today's date.
bool CReplayManager::WriteReplaySummary(const std::string& strName, std::uint32_t uiFinalStep)
{
    const std::tm kNow = LocalNow();
    const std::string strSummary =
        strName.empty() ? ReplayFormat::MakeSummaryName(kNow.tm_mday, kNow.tm_mon + 1, kNow.tm_year + 1900) : strName;
    const std::string strFolder = GetFolder();
    if (!ReplayFormat::IsValidName(strSummary) || strFolder.empty())
    {
        Reset();
        return false;
    }
    const Sdk::CPath path = Sdk::CPath(strFolder) / Sdk::CPath(strSummary + ReplayFormat::SUMMARY_EXTENSION);
    const Sdk::CDataTreeFile& kFiles = Sdk::CDataTreeFile::GetInstance();
    std::unique_ptr<Sdk::CDataTree> pDocument(kFiles.LoadByExtension(nullptr, path, false, false));
    // Starts an empty document only if there is no file. One that exists but can't be loaded
    // leaves pDocument null and is not overwritten.
    if (!pDocument && !Sdk::Exists(path))
    {
        const Sdk::CDataTree kEmpty(strSummary);
        if (kFiles.Save(&kEmpty, strSummary, nullptr, path, -1, false))
            pDocument.reset(kFiles.LoadByExtension(nullptr, path, false, false));
    }
    bool bSaved = false;
    if (pDocument)
    {
        // A document of the same name is replaced, not extended: with the default name, the second
        // summary of a day takes the place of the first.
        pDocument->DeleteChildren();
        const CGameActorsHost* pHost = GetGameActorsHost();
        const std::string strVersion = pHost ? pHost->GetVersionText() : std::string();
        AddSummaryNodes(*pDocument, m_kHeader, m_kSummary,
                        ReplayFormat::MakeDate(kNow.tm_mday, kNow.tm_mon + 1, kNow.tm_year + 1900),
                        strVersion.empty() ? m_kHeader.m_strVersion : strVersion, uiFinalStep);
        // The writer replaces the file whole or leaves it as it was.
        bSaved = kFiles.Save(pDocument.get(), strSummary, nullptr, path, -1, false);
    }
    SDK_ASSERT_TEXT(bSaved, "false", "Can not Save Replay " + path.ToString());
    if (bSaved)
        AddToReplayList(strSummary);
    // Has to stay behind AddSummaryNodes, which reads the header and the summary that this clears.
    Reset();
    return bSaved;
}

bool CReplayManager::RemoveReplay(const std::string& strName) const
{
    if (!ReplayFormat::IsValidName(strName))
        return false;
    const Sdk::CPath path = Sdk::CPath(GetFolder()) / Sdk::CPath(std::string(REPLAY_LIST) + ".xml");
    std::unique_ptr<Sdk::CDataTree> pList(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, path, false, false));
    if (!pList)
        return false;
    bool bListed = false;
    // Goes from the back so that removing a child doesn't shift the ones still to be looked at.
    // Duplicates of the name are removed as well.
    for (int i = pList->GetNbChildren() - 1; i >= 0; --i)
    {
        const Sdk::CDataTree* pChild = pList->GetChildAt(i);
        if (pChild && Sdk::DataTreeNamesEqual(pChild->m_strName, "Replay") && pChild->GetString() == strName)
            bListed = pList->RemoveChild(pChild) || bListed;
    }
    // The entry goes first: a listed name never points at a missing file.
    if (bListed && !Sdk::CDataTreeFile::GetInstance().Save(pList.get(), REPLAY_LIST, nullptr, path, -1, false))
        return false;
    const Sdk::CPath file(GetReplayPath(strName));
    // A file that is already gone counts as success.
    return !Sdk::Exists(file) || Sdk::Remove(file);
}
} // namespace Thalk
