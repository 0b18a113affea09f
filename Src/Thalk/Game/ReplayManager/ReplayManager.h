#pragma once

#include "Thalk/Game/ReplayManager/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
// The replay record file being written: the header, the summary block kept
// as zeros until the recording stops, then one record per executed command.
// It is kept in memory and written whole through the kit's safe writer when
// it is finished, so a replay on disk is never half written.
class CReplayRecordFile
{
public:
    // About 30000 orders before the buffer first grows.
    static constexpr std::size_t INITIAL_BYTES = 1u << 20;

    CReplayRecordFile(std::string strPath, const CReplayHeader& kHeader);

    void RecordOrder(std::uint32_t uiStep, const CNetCommand& kCommand);
    std::int32_t GetOrderCount() const { return m_iOrderCount; }
    std::size_t GetHeaderEnd() const { return m_uiHeaderEnd; }
    // The file's bytes so far: the header, the summary block, the orders.
    std::size_t GetSize() const { return m_uiUsed; }
    // Fills the summary block in place and writes the file; false when it
    // did not reach the disk whole.
    bool Finish(const CReplaySummary& kSummary);

private:
    std::string m_strPath;
    std::int32_t m_iRoundNumber;
    // A new buffer of uiCapacity bytes holding the bytes written.
    void Grow(std::size_t uiCapacity);

    // m_uiCapacity bytes, of which the first m_uiUsed are the file's.
    std::unique_ptr<std::uint8_t[]> m_pBytes;
    std::size_t m_uiCapacity = 0;
    std::size_t m_uiUsed = 0;
    std::size_t m_uiHeaderEnd = 0;
    std::int32_t m_iOrderCount = 0;
};

// Records the matches played with recording enabled and plays a recorded
// match back on this machine. One for the process; everything runs on the
// game thread, inside the frame and the simulation steps.
class CReplayManager
{
public:
    static constexpr const char* REPLAY_LIST = "ReplayList";
    static constexpr float MAX_SPEED = 8.0f;
    static constexpr float MIN_SPEED = 0.5f;
    // A playback ends this long after its last command, once every hero idles as long.
    static constexpr float IDLE_END_SECONDS = 10.0f;
    // The largest replay file read.
    static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u * 1024u;
    // The time-scale slot of the playback speed.
    static constexpr std::size_t SPEED_CHANNEL = 3;
    // A record name's "_N" variants tried when it is taken.
    static constexpr int MAX_NAME_VARIANTS = 100;

    static CReplayManager& GetInstance();
    static void DestroyInstance();

    // Recording enabled, no playback, no players, the default settings.
    void Reset();
    // The replays' folder ("Replay" of the user folder when empty).
    void SetFolder(const std::string& strFolder) { m_strFolder = strFolder; }
    std::string GetFolder() const;

    bool IsRecording() const { return m_bRecording; }
    void SetRecording(bool bOn);
    bool IsPlaying() const { return m_bPlaying; }

    // What the match load knows of the match: level, seed, settings, players.
    CReplayHeader& GetHeader() { return m_kHeader; }
    const CReplayHeader& GetHeader() const { return m_kHeader; }

    // Recording. The name is the date and time of the start ("_N" added when
    // that file exists); nothing is written while recording is disabled.
    bool StartRecording(int iDay, int iMonth, int iYear, int iHour, int iMinute);
    bool StartRecording();
    void RecordOrder(std::uint32_t uiStep, const CNetCommand& kCommand);
    // A round's restore point: its start (step, match time) and, once the
    // round's objects are cleared, the synchronised generator's state index.
    void PushRoundStart(std::uint32_t uiStep, float fMatchTime);
    void PushRoundRandomIndex(std::int32_t iRandomIndex);
    // Finishes and writes the record file and lists it; false when nothing
    // was recorded or the file could not be written.
    bool StopRecording(std::int32_t iScoreTeam1, std::int32_t iScoreTeam2);
    bool HasRecordFile() const { return m_pRecordFile != nullptr; }
    // The name of the last record file written or being written.
    const std::string& GetRecordName() const { return m_strRecordName; }
    // The last record this process wrote whole; empty before the first.
    const std::string& GetLastWrittenName() const { return m_strLastWritten; }

    // Reads a whole replay into the manager (header into GetHeader, orders
    // pending); a name that is not a plain name is refused.
    ReplayFormat::EResult ReadReplay(const std::string& strName);
    // Only the header and the scores, for the replays screen.
    ReplayFormat::EResult ReadReplayHeader(const std::string& strName, CReplayData& kData) const;
    const CReplaySummary& GetSummary() const { return m_kSummary; }
    std::size_t GetPendingOrderCount() const { return m_vkOrders.size() - m_uiNextOrder; }

    // Playback: the replay read plays; the recording stays off.
    void StartPlayback();
    // Runs the pending orders whose step is at most uiStep, in file order;
    // once none is left, counts the idle time.
    void FeedOrders(std::uint32_t uiStep, std::uint32_t uiDtMs,
                    const std::function<void(const CNetCommand&)>& fnExecute);
    bool IsFinished() const { return m_bFinished; }
    float GetRoundTime(std::size_t uiRound) const;
    // A replay recorded before restore points were kept has none.
    bool HasRoundTime(std::size_t uiRound) const { return uiRound < m_kSummary.m_vfRoundTimes.size(); }
    bool HasRoundRandomIndex(std::size_t uiRound) const { return uiRound < m_kSummary.m_viRoundRandomIndexes.size(); }
    std::int32_t GetRoundRandomIndex(std::size_t uiRound) const;

    // The playback controls (time-scale slot 3 and time channel 0).
    float GetSpeed() const { return m_fSpeed; }
    void SpeedUp();
    void SlowDown();
    void TogglePause();
    bool IsPaused() const { return m_bPaused; }

    // Adds the name to "ReplayList.xml" unless it is there; false when the
    // list cannot be read (nothing is written then) or written.
    bool AddToReplayList(const std::string& strName) const;
    // After a failed simulation step: the header, the players and the round
    // starts so far go to the data-tree document "<name>.skre" (today's
    // "d_m_yyyy" for an empty name), whose name is listed; then Reset, so the
    // match's record file is dropped unwritten. False when nothing was saved.
    bool WriteReplaySummary(const std::string& strName, std::uint32_t uiFinalStep);
    std::vector<std::string> ReadReplayList() const;
    // Drops the name's entries from the list, then its record file; false
    // for a name that is not a plain name or when either stays.
    bool RemoveReplay(const std::string& strName) const;

private:
    CReplayManager() { Reset(); }
    std::string GetReplayPath(const std::string& strName) const;
    // The whole file of a replay of that name; OK, or why it cannot be had.
    ReplayFormat::EResult ReadReplayBytes(const std::string& strName, std::string& strBytes) const;
    std::string ChooseRecordName(const std::string& strBase) const;
    void ApplySpeed() const;

    std::string m_strFolder;
    bool m_bRecording = true;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bFinished = false;
    float m_fIdleSeconds = 0.0f;
    float m_fSpeed = 1.0f;
    CReplayHeader m_kHeader;
    CReplaySummary m_kSummary;
    std::vector<CReplayOrder> m_vkOrders;
    std::size_t m_uiNextOrder = 0;
    std::string m_strRecordName;
    std::string m_strLastWritten;
    std::unique_ptr<CReplayRecordFile> m_pRecordFile;

    static std::unique_ptr<CReplayManager> s_pInstance;
};
} // namespace Thalk
