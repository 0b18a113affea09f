#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace Thalk
{
std::unique_ptr<CReplayManager> CReplayManager::s_pInstance;

CReplayRecordFile::CReplayRecordFile(std::string strPath, const CReplayHeader& kHeader)
    : m_strPath(std::move(strPath)), m_iRoundNumber(kHeader.m_iRoundNumber)
{
    std::vector<std::uint8_t> vuiHeader;
    ReplayFormat::WriteHeader(kHeader, vuiHeader);
    m_uiHeaderEnd = vuiHeader.size();
    m_uiUsed = m_uiHeaderEnd + ReplayFormat::GetSummaryBytes(m_iRoundNumber, true);
    Grow(std::max(INITIAL_BYTES, m_uiUsed));
    std::memcpy(m_pBytes.get(), vuiHeader.data(), m_uiHeaderEnd);
    std::memset(m_pBytes.get() + m_uiHeaderEnd, 0, m_uiUsed - m_uiHeaderEnd);
}

void CReplayRecordFile::Grow(std::size_t uiCapacity)
{
    // Left unset past the bytes written: each order fills its own.
    std::unique_ptr<std::uint8_t[]> pBytes(new std::uint8_t[uiCapacity]);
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

bool CReplayRecordFile::Finish(const CReplaySummary& kSummary)
{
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

std::string CReplayManager::GetFolder() const
{
    if (!m_strFolder.empty())
        return m_strFolder;
    const CGameActorsHost* pHost = GetGameActorsHost();
    const std::string strUser = pHost ? pHost->GetUserFolder() : std::string();
    return strUser.empty() ? std::string() : (Sdk::CPath(strUser) / Sdk::CPath(ReplayFormat::FOLDER)).ToNativeString();
}

std::string CReplayManager::GetReplayPath(const std::string& strName) const
{
    return (Sdk::CPath(GetFolder()) / Sdk::CPath(strName + ReplayFormat::EXTENSION)).ToNativeString();
}

void CReplayManager::SetRecording(bool bOn)
{
    m_bRecording = bOn;
    if (bOn)
    {
        m_kSummary = CReplaySummary();
        m_kHeader.m_vkPlayers.clear();
    }
}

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
    const std::time_t now = std::time(nullptr);
    std::tm kNow{};
    localtime_r(&now, &kNow);
    return StartRecording(kNow.tm_mday, kNow.tm_mon + 1, kNow.tm_year + 1900, kNow.tm_hour, kNow.tm_min);
}

bool CReplayManager::StartRecording(int iDay, int iMonth, int iYear, int iHour, int iMinute)
{
    if (!m_bRecording)
        return false;
    m_pRecordFile.reset();
    m_kSummary = CReplaySummary();
    const std::int32_t iRounds = m_kHeader.m_iRoundNumber;
    if (GetFolder().empty() || !ReplayFormat::IsValidName(m_kHeader.m_strLevelName) ||
        iRounds < ReplayFormat::MIN_ROUND_NUMBER || iRounds > ReplayFormat::MAX_ROUND_NUMBER)
        return false;
    m_strRecordName = ChooseRecordName(ReplayFormat::MakeRecordName(iDay, iMonth, iYear, iHour, iMinute));
    if (m_strRecordName.empty())
        return false;
    m_kHeader.m_strDate = ReplayFormat::MakeDate(iDay, iMonth, iYear);
    m_pRecordFile = std::make_unique<CReplayRecordFile>(GetReplayPath(m_strRecordName), m_kHeader);
    return true;
}

void CReplayManager::RecordOrder(std::uint32_t uiStep, const CNetCommand& kCommand)
{
    if (m_bRecording && m_pRecordFile)
        m_pRecordFile->RecordOrder(uiStep, kCommand);
}

void CReplayManager::PushRoundStart(std::uint32_t, float fMatchTime, std::int32_t iRandomIndex)
{
    // Past 2R - 1 rounds nothing more fits the summary block.
    if (m_kSummary.m_vfRoundTimes.size() >= ReplayFormat::GetRoundSlots(m_kHeader.m_iRoundNumber))
        return;
    m_kSummary.m_vfRoundTimes.push_back(fMatchTime);
    m_kSummary.m_viRoundRandomIndexes.push_back(iRandomIndex);
    m_kSummary.m_iRoundTimeCount = static_cast<std::int32_t>(m_kSummary.m_vfRoundTimes.size());
}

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
        AddToReplayList(m_strRecordName);
    }
    return bWritten;
}

ReplayFormat::EResult CReplayManager::ReadReplayHeader(const std::string& strName, CReplayData& kData) const
{
    if (!ReplayFormat::IsValidName(strName))
        return ReplayFormat::EResult::CORRUPTED;
    std::string strBytes;
    if (!Sdk::ReadWholeFile(Sdk::CPath(GetReplayPath(strName)), strBytes, MAX_FILE_BYTES))
        return ReplayFormat::EResult::TRUNCATED;
    return ReplayFormat::Read(reinterpret_cast<const std::uint8_t*>(strBytes.data()), strBytes.size(), kData, true);
}

ReplayFormat::EResult CReplayManager::ReadReplay(const std::string& strName)
{
    m_vkOrders.clear();
    m_uiNextOrder = 0;
    m_kHeader.m_vkPlayers.clear();
    if (!ReplayFormat::IsValidName(strName))
        return ReplayFormat::EResult::CORRUPTED;
    std::string strBytes;
    if (!Sdk::ReadWholeFile(Sdk::CPath(GetReplayPath(strName)), strBytes, MAX_FILE_BYTES))
        return ReplayFormat::EResult::TRUNCATED;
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

void CReplayManager::StartPlayback()
{
    m_bRecording = false;
    m_bPlaying = true;
    m_bFinished = false;
    m_fIdleSeconds = 0.0f;
    m_uiNextOrder = 0;
}

void CReplayManager::FeedOrders(std::uint32_t uiStep, std::uint32_t uiDtMs,
                                const std::function<void(const CNetCommand&)>& fnExecute)
{
    if (!m_bPlaying)
        return;
    if (m_uiNextOrder >= m_vkOrders.size())
    {
        if (m_fIdleSeconds >= IDLE_END_SECONDS)
            m_bFinished = true;
        else
            m_fIdleSeconds += static_cast<float>(uiDtMs) * 0.001f;
        return;
    }
    while (m_uiNextOrder < m_vkOrders.size() && m_vkOrders[m_uiNextOrder].m_uiStep <= uiStep)
        fnExecute(m_vkOrders[m_uiNextOrder++].m_kCommand);
}

float CReplayManager::GetRoundTime(std::size_t uiRound) const
{
    return uiRound < m_kSummary.m_vfRoundTimes.size() ? m_kSummary.m_vfRoundTimes[uiRound] : 0.0f;
}

std::int32_t CReplayManager::GetRoundRandomIndex(std::size_t uiRound) const
{
    return uiRound < m_kSummary.m_viRoundRandomIndexes.size() ? m_kSummary.m_viRoundRandomIndexes[uiRound] : 0;
}

void CReplayManager::ApplySpeed() const
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetTimeScale(m_fSpeed, SPEED_CHANNEL);
}

void CReplayManager::SpeedUp()
{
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

void CReplayManager::TogglePause()
{
    m_bPaused = !m_bPaused;
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetTimeChannelPaused(m_bPaused, 0);
}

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

bool CReplayManager::AddToReplayList(const std::string& strName) const
{
    const Sdk::CPath path = Sdk::CPath(GetFolder()) / Sdk::CPath(std::string(REPLAY_LIST) + ".xml");
    std::unique_ptr<Sdk::CDataTree> pList(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, path, false, false));
    if (!pList)
    {
        SDK_ASSERT_TEXT(false, "false", "Couldn't add the replay to the replayList");
        return false;
    }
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
    return !Sdk::Exists(file) || Sdk::Remove(file);
}
} // namespace Thalk
