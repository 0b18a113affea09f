// Separate processes of the whole game, headless, on 127.0.0.1: one hosts a
// LAN game, the others find it through LAN discovery on a port range and
// join it; the lobby gives them alternating teams, each chooses its hero and
// says it is ready; the host counts down and orders the load; every process
// loads Demo_Tokyo from the lobby's players and plays the committed match
// script in lockstep to its end. Every process writes the same checksum of
// every step and the same state checksum lines (but for the line's own
// player), and the peers' checksum messages never differ. A client killed
// mid-match is removed at one turn on every other peer, which finish; a
// killed host ends the match for every client, which return to the menus
// and end with exit code 0.
#include "Sdk/Net/LossyRelay.h"
#include "Sdk/Net/SessionHarness.h"
#include "Support/PeerProcess.h"
#include "Support/TempDir.h"
#include "Support/TestDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ::Test::CPeerProcess;

constexpr const char* SCRIPT = "Tests/Thalk/LanProcesses/Data/LanMatch.txt";
// The script's last step.
constexpr std::size_t MATCH_STEPS = 400;
const char* const CLASSES[] = {"Thief", "Executioner", "Wizard", "Thief"};
// The killed peer goes once it has played this many steps of the match.
constexpr std::size_t KILL_AT_STEP = 60;

class LanProcesses : public testing::Test
{
protected:
    void SetUp() override
    {
        // The peers work in the project folder, where the game's data is.
        m_pathPrevious = std::filesystem::current_path();
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
    }
    void TearDown() override
    {
        for (auto& pPeer : m_vpPeers)
            pPeer->Kill();
        m_vpPeers.clear();
        std::filesystem::current_path(m_pathPrevious);
    }

    // The game reads '/' at the start of a command-line word as an option
    // mark: its files are named from the project folder.
    std::string File(int iPeer, const std::string& strName) const
    {
        return std::filesystem::relative(m_kDir.Path() / ("p" + std::to_string(iPeer) + "." + strName),
                                         SKARVEL_PROJECT_DIR)
            .string();
    }
    std::string ReadFile(int iPeer, const std::string& strName) const
    {
        return ::Test::CTempDir::ReadFile(std::filesystem::path(SKARVEL_PROJECT_DIR) / File(iPeer, strName));
    }
    std::filesystem::path UserFolder(int iPeer) const
    {
        return m_kDir.Path() / ("p" + std::to_string(iPeer)) / "Documents" / "Skarvel";
    }

    void Update()
    {
        for (auto& pRelay : m_vpRelays)
            pRelay->Update();
        for (auto& pPeer : m_vpPeers)
            pPeer->Read();
    }
    // Waits for what the peers say until the test's deadline.
    bool Pump(const std::function<bool()>& fnCondition)
    {
        return ::Test::PumpUntil([this] { Update(); }, fnCondition, m_kDeadline.RemainingMs());
    }
    // A wait whose bound is the behaviour checked.
    bool PumpFor(const std::function<bool()>& fnCondition, int iTimeoutMs)
    {
        return ::Test::PumpUntil([this] { Update(); }, fnCondition, iTimeoutMs);
    }
    bool AllSaid(const std::string& strLine, int iExcept = 0) const
    {
        for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
            if (int(i) + 1 != iExcept && !m_vpPeers[i]->Said("LANPEER " + strLine))
                return false;
        return true;
    }
    bool AllEnded(int iExcept = 0)
    {
        for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
            if (int(i) + 1 != iExcept && m_vpPeers[i]->ExitCode() < 0)
                return false;
        return true;
    }
    // The match's steps a peer has played: a checksum line each.
    std::size_t Steps(int iPeer) const
    {
        const std::string strSums = ReadFile(iPeer, "sum");
        return std::size_t(std::count(strSums.begin(), strSums.end(), '\n'));
    }
    // The lines of each process that tell the test where it is.
    std::string Outputs() const
    {
        std::string strText;
        for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
        {
            strText += "--- peer " + std::to_string(i + 1) + " (" + std::to_string(Steps(int(i) + 1)) + " steps):\n";
            std::istringstream kLines(m_vpPeers[i]->Output());
            for (std::string strLine; std::getline(kLines, strLine);)
                if (strLine.rfind("LANPEER", 0) == 0 || strLine.find("Net:") != std::string::npos)
                    strText += strLine + "\n";
        }
        return strText;
    }

    // Player iPlayer of a match of iPeers in its own folder iPeer; a client
    // asks the LAN on iScanPorts ports from usScan on.
    std::vector<std::string> PeerArguments(int iPeer, int iPlayer, std::uint16_t usScan, int iScanPorts, int iPeers,
                                           const char* szMode) const
    {
        std::filesystem::create_directories(UserFolder(iPeer).parent_path());
        return {SKARVEL_LAN_PEER_PROGRAM,
                iPlayer == 1 ? "host" : "client",
                std::to_string(usScan),
                std::to_string(iScanPorts),
                std::to_string(iPeers),
                "P" + std::to_string(iPlayer),
                CLASSES[iPlayer - 1],
                szMode,
                UserFolder(iPeer).parent_path().string(),
                "-match_script",
                SCRIPT,
                "-match_checksums",
                File(iPeer, "sum"),
                "-match_crc_lines",
                File(iPeer, "crc"),
                "-match_stats",
                File(iPeer, "stats")};
    }

    // Starts the host, then each client once the previous one joined, so
    // that the players' ids follow the order of start. A client asks the LAN
    // on four ports around the host's, or, through a lossy relay, on the
    // relay's front port alone: the answer comes from there, and the client
    // joins there. With m_viClientDelaysMs, client i is behind a relay that
    // only delays each datagram by the (i - 1)th of them, each way.
    bool StartPeers(int iPeers, const char* szMode, bool bLossy = false,
                    const std::vector<std::string>& vstrClientOptions = {})
    {
        const std::uint16_t usPort = ::Test::FreeUdpPort();
        for (int i = 1; i <= iPeers; ++i)
        {
            std::uint16_t usScan = i == 1 ? usPort : std::uint16_t(usPort - 1);
            int iScanPorts = 4;
            const bool bDelayed = i > 1 && std::size_t(i - 2) < m_viClientDelaysMs.size();
            if ((bLossy || bDelayed) && i > 1)
            {
                ::Test::CLossyRelay::CSettings kLossy;
                kLossy.dDropRate = bLossy ? 0.05 : 0.0;
                kLossy.dDuplicateRate = bLossy ? 0.05 : 0.0;
                kLossy.iMaxDelayMs = bLossy ? 5 : 0;
                if (bDelayed)
                    kLossy.iMinDelayMs = m_viClientDelaysMs[std::size_t(i - 2)];
                m_vpRelays.push_back(std::make_unique<::Test::CLossyRelay>(usPort, kLossy, std::uint32_t(100 + i)));
                usScan = m_vpRelays.back()->GetFrontPort();
                iScanPorts = 1;
            }
            std::vector<std::string> vstrArguments = PeerArguments(i, i, usScan, iScanPorts, iPeers, szMode);
            if (i > 1)
                vstrArguments.insert(vstrArguments.end(), vstrClientOptions.begin(), vstrClientOptions.end());
            m_vpPeers.push_back(std::make_unique<CPeerProcess>(vstrArguments));
            CPeerProcess& kPeer = *m_vpPeers.back();
            if (!Pump([&] { return kPeer.Said("LANPEER JOINED " + std::to_string(i)); }))
                return false;
        }
        return true;
    }

    // The state checksum lines without the player each line names.
    std::string CrcLines(int iPeer) const
    {
        return std::regex_replace(ReadFile(iPeer, "crc"), std::regex("Player +\\([0-9]+\\) +P[0-9]+ CRC"), "CRC");
    }

    // What every peer that played to the end shows the same.
    void ExpectSameMatch(const std::vector<int>& viPeers, std::size_t uiSteps)
    {
        const std::string strSums = ReadFile(viPeers[0], "sum");
        const std::string strCrc = CrcLines(viPeers[0]);
        EXPECT_EQ(std::size_t(std::count(strSums.begin(), strSums.end(), '\n')), uiSteps);
        EXPECT_EQ(std::size_t(std::count(strCrc.begin(), strCrc.end(), '\n')), uiSteps / 20);
        for (int iPeer : viPeers)
        {
            EXPECT_TRUE(ReadFile(iPeer, "sum") == strSums) << "the step checksums of peer " << iPeer << " differ";
            EXPECT_TRUE(CrcLines(iPeer) == strCrc) << "the checksum lines of peer " << iPeer << " differ";
            const std::string& strOutput = m_vpPeers[std::size_t(iPeer - 1)]->Output();
            EXPECT_NE(strOutput.find("LANPEER SYNC\n"), std::string::npos) << iPeer;
            EXPECT_EQ(strOutput.find("Sync Failure"), std::string::npos) << iPeer;
            for (const auto& entry : std::filesystem::directory_iterator(UserFolder(iPeer)))
                EXPECT_NE(entry.path().filename().string().rfind("SyncFailure_", 0), 0u) << entry.path();
        }
    }

    std::string RecordAMatch(int iPlayback);
    void ExpectTheRecordedMatch(int iPlayback, const std::string& strName);

    ::Test::CTestDeadline m_kDeadline;
    std::filesystem::path m_pathPrevious;
    ::Test::CTempDir m_kDir;
    std::vector<std::unique_ptr<::Test::CLossyRelay>> m_vpRelays;
    std::vector<std::unique_ptr<CPeerProcess>> m_vpPeers;
    std::vector<int> m_viClientDelaysMs;
};

struct CSizeCase
{
    int m_iPeers;
    const char* m_szMode;
    const char* m_szLobby;
    // Every client reaches the host through a relay that drops, duplicates
    // and delays datagrams.
    bool m_bLossy = false;
};

void PrintTo(const CSizeCase& kCase, std::ostream* pStream)
{
    *pStream << kCase.m_iPeers << " processes, " << kCase.m_szMode << (kCase.m_bLossy ? ", lossy" : "");
}

class LanMatches : public LanProcesses, public testing::WithParamInterface<CSizeCase>
{
};

TEST_P(LanMatches, PeersFindTheHostFillTheLobbyAndPlayTheSameMatchToItsEnd)
{
    const CSizeCase& kCase = GetParam();
    ASSERT_TRUE(StartPeers(kCase.m_iPeers, kCase.m_szMode, kCase.m_bLossy)) << Outputs();
    ASSERT_TRUE(Pump([&] { return AllEnded(); })) << Outputs();
    std::string strRound;
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
    {
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
        const std::string& strOutput = m_vpPeers[i]->Output();
        // Found through the LAN, at the port that answered.
        if (i > 0)
        {
            EXPECT_TRUE(std::regex_search(strOutput, std::regex("LANPEER FOUND [0-9]+\n"))) << strOutput;
        }
        for (const char* szStep : {"COUNTDOWN", "LOADING", "SYNC"})
            EXPECT_TRUE(m_vpPeers[i]->Said(std::string("LANPEER ") + szStep)) << i + 1 << " " << szStep;
        // The scripted round: team 1's Thief carries the treasure home, at
        // the same time on every peer (the modes run the orders at other turns).
        std::smatch kRound;
        EXPECT_TRUE(
            std::regex_search(strOutput, kRound, std::regex("EndRound : team 1 wins round 1 at [0-9.]+, scores 1 - 0")))
            << i + 1;
        if (strRound.empty())
            strRound = kRound.str();
        EXPECT_EQ(kRound.str(), strRound) << i + 1;
        EXPECT_EQ(strOutput.find("LANPEER REMOVED"), std::string::npos) << i + 1;
    }
    // Teams alternate from team 1; the clients chose their classes in the lobby.
    EXPECT_TRUE(m_vpPeers[0]->Said(std::string("LANPEER LOBBY ") + kCase.m_szLobby)) << Outputs();
    std::vector<int> viPeers;
    for (int i = 1; i <= kCase.m_iPeers; ++i)
        viPeers.push_back(i);
    ExpectSameMatch(viPeers, MATCH_STEPS);
    // Each relay carried its client's match and lost some of it.
    for (const auto& pRelay : m_vpRelays)
    {
        EXPECT_GT(pRelay->GetForwarded(), 200);
        EXPECT_GT(pRelay->GetDropped(), 0);
        EXPECT_GT(pRelay->GetDuplicated(), 0);
    }
}

std::string SizeCaseName(const testing::TestParamInfo<CSizeCase>& kInfo)
{
    return std::to_string(kInfo.param.m_iPeers) + "Processes_" + kInfo.param.m_szMode +
           (kInfo.param.m_bLossy ? "_Lossy" : "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LanMatches,
                         testing::Values(CSizeCase{2, "pulsed", "1:1:Thief 2:2:Executioner"},
                                         CSizeCase{4, "pulsed", "1:1:Thief 2:2:Executioner 3:1:Wizard 4:2:Thief"}),
                         SizeCaseName);
// Every client behind a link that loses, duplicates and delays datagrams:
// the lobby's records of a player still reach every client after the news of
// that player, so each loads the match with every hero.
INSTANTIATE_TEST_SUITE_P(LossySizes, LanMatches,
                         testing::Values(CSizeCase{4, "pulsed", "1:1:Thief 2:2:Executioner 3:1:Wizard 4:2:Thief",
                                                   true}),
                         SizeCaseName);

// Every match is recorded: the host's replay of the LAN match plays back
// alone in a third process, the game itself on the level given at start,
// which writes the same state checksum lines at the same steps, ends the
// round and the match with the same scores and writes the same statistics,
// the local hero included: the playback views the replay's first player,
// the recording host's own.
// The host's replay of a two-player match, copied alone into the user
// folder of the process that plays it back; its name.
std::string LanProcesses::RecordAMatch(int iPlayback)
{
    EXPECT_TRUE(StartPeers(2, "pulsed")) << Outputs();
    EXPECT_TRUE(Pump([&] { return AllEnded(); })) << Outputs();
    EXPECT_EQ(m_vpPeers[0]->ExitCode(), 0) << Outputs();
    const std::filesystem::path pathReplays = UserFolder(1) / "Replay";
    std::smatch kName;
    const std::string strList = ::Test::CTempDir::ReadFile(pathReplays / "ReplayList.xml");
    if (!std::regex_search(strList, kName, std::regex("<Replay>([0-9_]+)</Replay>")))
    {
        ADD_FAILURE() << strList;
        return std::string();
    }
    const std::string strName = kName[1].str();
    EXPECT_NE(::Test::CTempDir::ReadFile(UserFolder(1) / "NetSkarvel0000.log").find("Replay " + strName + " written"),
              std::string::npos);
    const std::filesystem::path pathPlayback = UserFolder(iPlayback) / "Replay";
    std::filesystem::create_directories(pathPlayback);
    std::filesystem::copy_file(pathReplays / (strName + ".skv"), pathPlayback / (strName + ".skv"));
    std::ofstream(m_kDir.Path() / "end.txt") << MATCH_STEPS << " end\n";
    return strName;
}

// The playback's steps, state checksum lines, round, match end and
// statistics are the host's; it views the first recorded player's hero.
void LanProcesses::ExpectTheRecordedMatch(int iPlayback, const std::string& strName)
{
    CPeerProcess& kPlayback = *m_vpPeers.back();
    ASSERT_TRUE(Pump([&] { return kPlayback.ExitCode() >= 0; })) << kPlayback.Output();
    EXPECT_EQ(kPlayback.ExitCode(), 0) << kPlayback.Output();
    EXPECT_NE(kPlayback.Output().find("Replay " + strName + " plays back: 2 players"), std::string::npos)
        << kPlayback.Output();

    const std::string strSums = ReadFile(iPlayback, "sum");
    EXPECT_EQ(std::size_t(std::count(strSums.begin(), strSums.end(), '\n')), MATCH_STEPS);
    EXPECT_EQ(CrcLines(1), std::regex_replace(ReadFile(iPlayback, "crc"),
                                              std::regex("Player +\\([0-9]+\\) +(P[0-9]+ )?CRC"), "CRC"));
    for (const std::string& strOutput : {m_vpPeers[0]->Output(), kPlayback.Output()})
    {
        EXPECT_TRUE(
            std::regex_search(strOutput, std::regex("EndRound : team 1 wins round 1 at [0-9.]+, scores 1 - 0")));
        EXPECT_TRUE(std::regex_search(strOutput, std::regex("OnMatchEnd : kind [0-9] at [0-9.]+, scores 1 - 0")));
    }
    const std::string strStats = ReadFile(1, "stats");
    EXPECT_NE(strStats.find("<HeroStats>"), std::string::npos) << strStats;
    EXPECT_EQ(strStats, ::Test::CTempDir::ReadFile(UserFolder(1) / "Replay" / "MatchStats.xml"));
    const std::string strPlayback = ReadFile(iPlayback, "stats");
    EXPECT_EQ(strStats, strPlayback);
    std::smatch kLocal;
    ASSERT_TRUE(
        std::regex_search(strPlayback, kLocal, std::regex("<CurrentHero>1</CurrentHero>\\s*<Name>(P[0-9])</Name>")))
        << strPlayback;
    EXPECT_EQ(kLocal[1].str(), "P1");
    EXPECT_EQ(strPlayback.find("<CurrentHero>1</CurrentHero>", std::size_t(kLocal.position() + 1)), std::string::npos);
}

// A LAN whose links are slow: each client asks for games with the kit's own
// enumeration settings through a link of 15, 50 or 200 ms each way (the
// other tests' clients reach the host directly, at no delay). Each finds the
// host where the relay answered, joins it, and all play the same match to
// its end.
TEST_F(LanProcesses, ClientsFindTheHostAndPlayTheSameMatchAtOneWayDelaysUpTo200Ms)
{
    m_viClientDelaysMs = {15, 50, 200};
    ASSERT_TRUE(StartPeers(4, "pulsed")) << Outputs();
    ASSERT_TRUE(Pump([&] { return AllEnded(); })) << Outputs();
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
    {
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
        if (i > 0)
        {
            EXPECT_TRUE(m_vpPeers[i]->Said("LANPEER FOUND " + std::to_string(m_vpRelays[i - 1]->GetFrontPort())))
                << i + 1;
        }
    }
    ExpectSameMatch({1, 2, 3, 4}, MATCH_STEPS);
    for (const auto& pRelay : m_vpRelays)
        EXPECT_GT(pRelay->GetForwarded(), 200);
}

TEST_F(LanProcesses, TheHostsRecordingPlaysBackAloneInAnotherProcess)
{
    constexpr int PLAYBACK = 3;
    const std::string strName = RecordAMatch(PLAYBACK);
    ASSERT_FALSE(strName.empty());
    m_vpPeers.push_back(std::make_unique<CPeerProcess>(
        std::vector<std::string>{"/usr/bin/env", "XDG_DOCUMENTS_DIR=" + UserFolder(PLAYBACK).parent_path().string(),
                                 SKARVEL_GAME_PROGRAM, "-skip_videos", "-level_name", "Demo_Tokyo", "-match_script",
                                 std::filesystem::relative(m_kDir.Path() / "end.txt", SKARVEL_PROJECT_DIR).string(),
                                 "-match_replay", strName, "-match_checksums", File(PLAYBACK, "sum"),
                                 "-match_crc_lines", File(PLAYBACK, "crc"), "-match_stats", File(PLAYBACK, "stats")}));
    ExpectTheRecordedMatch(PLAYBACK, strName);
}

// The same replay launched from the menus as the replays screen launches
// it: a session of its own with the recorded players, stepped alone.
TEST_F(LanProcesses, TheHostsRecordingLaunchedFromTheReplaysScreenPlaysBackAlone)
{
    constexpr int PLAYBACK = 3;
    const std::string strName = RecordAMatch(PLAYBACK);
    ASSERT_FALSE(strName.empty());
    m_vpPeers.push_back(std::make_unique<CPeerProcess>(std::vector<std::string>{
        SKARVEL_LAN_PEER_PROGRAM, "replay", std::to_string(::Test::FreeUdpPort()), "1", "2", strName, "Thief", "pulsed",
        UserFolder(PLAYBACK).parent_path().string(), "-match_script",
        std::filesystem::relative(m_kDir.Path() / "end.txt", SKARVEL_PROJECT_DIR).string(), "-match_checksums",
        File(PLAYBACK, "sum"), "-match_crc_lines", File(PLAYBACK, "crc"), "-match_stats", File(PLAYBACK, "stats")}));
    ExpectTheRecordedMatch(PLAYBACK, strName);
    EXPECT_TRUE(m_vpPeers.back()->Said("LANPEER LAUNCHED")) << m_vpPeers.back()->Output();
    EXPECT_TRUE(m_vpPeers.back()->Said("LANPEER LOADING")) << m_vpPeers.back()->Output();
}

// A replay that cannot be read launches nothing: the menus stay.
TEST_F(LanProcesses, AReplayTheReplaysScreenCannotReadLaunchesNothing)
{
    std::filesystem::create_directories(UserFolder(1) / "Replay");
    std::ofstream(UserFolder(1) / "Replay" / "cut.skv") << "SKV";
    m_vpPeers.push_back(std::make_unique<CPeerProcess>(
        std::vector<std::string>{SKARVEL_LAN_PEER_PROGRAM, "replay", std::to_string(::Test::FreeUdpPort()), "1", "2",
                                 "cut", "Thief", "pulsed", UserFolder(1).parent_path().string()}));
    CPeerProcess& kPeer = *m_vpPeers.back();
    ASSERT_TRUE(Pump([&] { return kPeer.Said("LANPEER REFUSED") || kPeer.Said("LANPEER LAUNCHED"); }))
        << kPeer.Output();
    EXPECT_TRUE(kPeer.Said("LANPEER REFUSED")) << kPeer.Output();
    EXPECT_FALSE(kPeer.Said("LANPEER LOADING")) << kPeer.Output();
    kPeer.Kill();
}

// The kill comes early in the match, at the killed client's 60th step:
// the others hold for the lost client until the session drops it, and the
// slowest may start its lockstep only after the others' first turns reached it.
TEST_F(LanProcesses, AKilledClientIsRemovedAtOneTurnOnEveryPeerAndTheOthersFinish)
{
    constexpr int KILLED = 3;
    ASSERT_TRUE(StartPeers(4, "classic")) << Outputs();
    ASSERT_TRUE(Pump([&] { return AllSaid("SYNC") && Steps(KILLED) >= KILL_AT_STEP; })) << Outputs();
    m_vpPeers[KILLED - 1]->Kill();
    ASSERT_TRUE(Pump([&] { return AllEnded(KILLED); })) << Outputs();
    std::string strRemoved;
    for (int i : {1, 2, 4})
    {
        CPeerProcess& kPeer = *m_vpPeers[std::size_t(i - 1)];
        EXPECT_EQ(kPeer.ExitCode(), 0) << Outputs();
        EXPECT_TRUE(kPeer.Said("LANPEER LEFT 3")) << i;
        std::smatch kMatch;
        ASSERT_TRUE(std::regex_search(kPeer.Output(), kMatch, std::regex("LANPEER REMOVED 3 AT TURN [0-9]+")))
            << Outputs();
        if (strRemoved.empty())
            strRemoved = kMatch.str();
        EXPECT_EQ(kMatch.str(), strRemoved) << "peer " << i << " removed the hero at another turn";
    }
    ExpectSameMatch({1, 2, 4}, MATCH_STEPS);
}

// A client lost while the match loads cannot be removed from a match that
// has not started: the host keeps its removal until every remaining peer has
// loaded, then removes it through the lockstep, at one turn on every peer.
TEST_F(LanProcesses, AClientLostWhileLoadingIsRemovedOnceTheMatchSynchronises)
{
    constexpr int KILLED = 3;
    ASSERT_TRUE(StartPeers(3, "pulsed")) << Outputs();
    ASSERT_TRUE(Pump([&] { return m_vpPeers[KILLED - 1]->Said("LANPEER LOADING"); })) << Outputs();
    m_vpPeers[KILLED - 1]->Kill();
    ASSERT_TRUE(Pump([&] { return AllEnded(KILLED); })) << Outputs();
    std::string strRemoved;
    for (int i : {1, 2})
    {
        CPeerProcess& kPeer = *m_vpPeers[std::size_t(i - 1)];
        EXPECT_EQ(kPeer.ExitCode(), 0) << Outputs();
        const std::string& strOutput = kPeer.Output();
        std::smatch kMatch;
        ASSERT_TRUE(std::regex_search(strOutput, kMatch, std::regex("LANPEER REMOVED 3 AT TURN [0-9]+"))) << Outputs();
        // Lost before the match synchronised, removed after.
        EXPECT_LT(strOutput.find("LANPEER SYNC\n"), std::size_t(kMatch.position())) << i;
        if (strRemoved.empty())
            strRemoved = kMatch.str();
        EXPECT_EQ(kMatch.str(), strRemoved) << "peer " << i << " removed the hero at another turn";
    }
    const std::string& strHost = m_vpPeers[0]->Output();
    EXPECT_LT(strHost.find("LANPEER LEFT 3\n"), strHost.find("LANPEER SYNC\n")) << Outputs();
    ExpectSameMatch({1, 2}, MATCH_STEPS);
}

TEST_F(LanProcesses, AKilledHostEndsTheMatchOfEveryClientWhichQuitsCleanly)
{
    // The clients stay in the menus after the match until they are told to quit.
    ASSERT_TRUE(StartPeers(4, "classic", false, {"-match_stay_in_menus"})) << Outputs();
    ASSERT_TRUE(Pump([&] { return AllSaid("SYNC") && Steps(1) >= KILL_AT_STEP; })) << Outputs();
    const auto killed = std::chrono::steady_clock::now();
    m_vpPeers[0]->Kill();
    ASSERT_TRUE(Pump([&] { return AllSaid("HOSTLOST", 1); })) << Outputs();
    const auto told = std::chrono::steady_clock::now();
    // The match unloads and the menus come back (entered at start and after the match).
    const auto BackInMenus = [this](std::size_t i)
    {
        const std::string& strOutput = m_vpPeers[i]->Output();
        return strOutput.find("Init CStateGameMenus") != strOutput.rfind("Init CStateGameMenus");
    };
    ASSERT_TRUE(Pump(
        [&]
        {
            for (std::size_t i = 1; i < m_vpPeers.size(); ++i)
                if (!BackInMenus(i))
                    return false;
            return true;
        }))
        << Outputs();
    // Still there a while later; then asked to quit, each quits cleanly.
    PumpFor([] { return false; }, 1000);
    for (std::size_t i = 1; i < m_vpPeers.size(); ++i)
    {
        ASSERT_LT(m_vpPeers[i]->ExitCode(), 0) << "client " << i + 1 << " left the menus by itself";
        m_vpPeers[i]->Terminate();
    }
    ASSERT_TRUE(Pump([&] { return AllEnded(1); })) << Outputs();
    EXPECT_LT(told - killed, std::chrono::seconds(15));
    for (int i = 2; i <= 4; ++i)
    {
        CPeerProcess& kPeer = *m_vpPeers[std::size_t(i - 1)];
        const std::string& strOutput = kPeer.Output();
        EXPECT_EQ(kPeer.ExitCode(), 0) << Outputs();
        EXPECT_NE(strOutput.find("The host left: the match ends"), std::string::npos) << i;
        EXPECT_NE(strOutput.find("OkDialBox TITLE_HOSTDISCONNECTED_ERROR / HOSTDISCONNECTED_ERROR"), std::string::npos)
            << i;
        EXPECT_NE(strOutput.find("Init CStateGameMatchUnload"), std::string::npos)
            << i << strOutput.substr(strOutput.find("LANPEER HOSTLOST"), 6000);
        // The match ended well before the script's end.
        const std::string strSums = ReadFile(i, "sum");
        EXPECT_LT(std::size_t(std::count(strSums.begin(), strSums.end(), '\n')), MATCH_STEPS) << i;
        // The log is whole: the game's last line reached the file.
        const std::string strLog = ::Test::CTempDir::ReadFile(UserFolder(i) / "Skarvel0000.log");
        EXPECT_TRUE(strLog.size() > 8 && strLog.compare(strLog.size() - 8, 8, " | Exit\n") == 0) << i;
        EXPECT_NE(strLog.find("The host left: the match ends"), std::string::npos) << i;
    }
}
// The host lost at a chosen moment of a two-player match: the moment is a
// line of the host's or the client's output, in the match's turn mode.
struct CHostKill
{
    const char* m_szMoment;
    const char* m_szMode;
    // 1 the host, 2 the client: a part of one of its output lines.
    int m_iWatched;
    const char* m_szLine;
    // The host quits as the player's Alt+F4 asks (SIGTERM), rather than dying.
    bool m_bQuits = false;
    // The match had ended on the host: the client may have played it whole.
    bool m_bAtEnd = false;
    // The host goes this long after the line (a second of the match's time
    // is a quarter of one at the test run's pace).
    int m_iDelayMs = 0;
    // The host stays in its menus after the match, on its end statistics,
    // and goes there: its second entry into the menus is the moment.
    bool m_bHostStays = false;
    // One round decides the match: the script's round decides it, and a
    // host lost after that ends it to its statistics, with no box.
    bool m_bDecided = false;
};

// While the client loads, while it waits in the ready sync (its first
// message to the host leaves a while after it entered the match's play), at
// the first turn, in mid-match, at the round's end and at the match's last
// step, 1 s into the round-over (of a round that decides the match or not)
// and during the end statistics, in both turn modes, killed or quitting.
// A test plays four rows at once: the host-pulsed kills, whose clients wait
// out the minute, come first and together.
const CHostKill HOST_KILLS[] = {
    {"the client told to load", "pulsed", 2, "LANPEER LOADING"},
    {"the host creating its match", "pulsed", 1, "Create match"},
    {"the host loading the level", "pulsed", 1, "Loading progress 1.0 MapLoading"},
    {"the host placing the mechanisms", "pulsed", 1, "Loading progress 1.0 MecaInitialisation"},
    {"the host in the ready sync", "pulsed", 1, "Enter CStateGameMatchPlay"},
    {"the client in the ready sync", "pulsed", 2, "Enter CStateGameMatchPlay"},
    // The treasure out's message, one of five texts drawn in step.
    {"the treasure out", "pulsed", 1, "Match message : "},
    {"the round's end", "pulsed", 1, "EndRound : team 1 wins round 1"},
    // The match's last step, where the host ends it: a client whose match has
    // ended too still waits in the lockstep for the turn that unloads it.
    {"the match's last step", "pulsed", 1, " | OnMatchEnd : kind ", false, true},
    // The host's player quits: its clients learn it at once.
    {"the match's last step", "pulsed", 1, " | OnMatchEnd : kind ", true, true},
    // Back in the menus, where no box shows: the client stays in its own.
    {"the end statistics", "pulsed", 1, "", false, true, 250, true},
    {"the end statistics", "pulsed", 1, "", true, true, 250, true},
    {"1 s into the deciding round's round-over", "pulsed", 1, "EndRound : the match is decided", false, false, 250,
     false, true},
    {"1 s into the deciding round's round-over", "pulsed", 1, "EndRound : the match is decided", true, false, 250,
     false, true},
    // Until its own synchronisation, a client waits on the session's longer
    // time-out.
    {"the client told to load", "classic", 2, "LANPEER LOADING"},
    {"the client in the ready sync", "classic", 2, "Enter CStateGameMatchPlay"},
    {"the first turn", "classic", 2, "LANPEER SYNC"},
    {"the treasure taken", "classic", 1, "Match HUD line: Blue team takes the treasure first!"},
    {"the round's end", "classic", 1, "EndRound : team 1 wins round 1"},
    {"the match's last step", "classic", 1, " | OnMatchEnd : kind ", false, true},
    // The round-over after the script's one round, which the script's end
    // follows: the match is not decided, the box shows.
    {"1 s into the round-over", "classic", 1, "EndRound : team 1 wins round 1", false, false, 250},
    {"1 s into the round-over", "classic", 1, "EndRound : team 1 wins round 1", true, false, 250},
    {"the end statistics", "classic", 1, "", false, true, 250, true},
    {"the end statistics", "classic", 1, "", true, true, 250, true},
    {"the round's end", "classic", 1, "EndRound : team 1 wins round 1", true},
    {"the client told to load", "pulsed", 2, "LANPEER LOADING", true},
    {"the client in the ready sync", "classic", 2, "Enter CStateGameMatchPlay", true},
    {"1 s into the deciding round's round-over", "classic", 1, "EndRound : the match is decided", false, false, 250,
     false, true},
    {"1 s into the deciding round's round-over", "classic", 1, "EndRound : the match is decided", true, false, 250,
     false, true},
};

std::string MomentName(const CHostKill& kKill)
{
    return std::string(kKill.m_szMoment) + " (" + kKill.m_szMode + (kKill.m_bQuits ? ", the host quits)" : ")");
}

// The rows a test plays at once, a match each: as many as a loaded machine
// still runs at the game's pace, and whose sanitized games (most of a
// gigabyte each) leave room for the tests beside them.
constexpr std::size_t KILLS_AT_ONCE = 4;
constexpr std::size_t MOMENTS = std::size(HOST_KILLS);

// The test's first row.
class LanHostKills : public LanProcesses, public testing::WithParamInterface<std::size_t>
{
};

// Every moment plays a match of its own, four at once: each client shows the
// host-lost box within the time-out of its mode and 5 s (none for a decided
// match), its match ends and unloads, its menus come back, and it quits
// cleanly when asked.
TEST_P(LanHostKills, AHostKilledAtAnyMomentEndsTheClientsMatchWithTheBox)
{
    using CClock = std::chrono::steady_clock;
    const std::size_t uiFirst = GetParam();
    const std::size_t uiEnd = std::min(MOMENTS, uiFirst + KILLS_AT_ONCE);
    const std::string BOX = "OkDialBox TITLE_HOSTDISCONNECTED_ERROR / HOSTDISCONNECTED_ERROR";
    // Each match's own port, none another match's, taken when its host
    // starts: a port chosen earlier may have become a running client's own
    // (a client asks the LAN from a port the system gives), and the host of
    // that match would not be found.
    std::vector<std::uint16_t> vusPorts(MOMENTS, 0);
    std::vector<std::size_t> viHosts(MOMENTS), viClients(MOMENTS);
    std::size_t uiStarted = uiFirst;
    const auto StartPeer = [&](std::size_t i, int iPlayer)
    {
        if (iPlayer == 1)
        {
            std::uint16_t usPort = ::Test::FreeUdpPort();
            while (std::find(vusPorts.begin(), vusPorts.end(), usPort) != vusPorts.end())
                usPort = ::Test::FreeUdpPort();
            vusPorts[i] = usPort;
        }
        std::vector<std::string> vstrArguments =
            PeerArguments(int(2 * i) + iPlayer, iPlayer, vusPorts[i], 1, 2, HOST_KILLS[i].m_szMode);
        // The client stays in its menus after the match until it is told to quit.
        if (iPlayer == 2 || HOST_KILLS[i].m_bHostStays)
            vstrArguments.push_back("-match_stay_in_menus");
        if (HOST_KILLS[i].m_bDecided)
            vstrArguments.insert(vstrArguments.begin(), {"/usr/bin/env", "LANPEER_ROUNDS=1"});
        (iPlayer == 1 ? viHosts : viClients)[i] = m_vpPeers.size();
        m_vpPeers.push_back(std::make_unique<CPeerProcess>(vstrArguments));
    };
    const auto Host = [&](std::size_t i) -> CPeerProcess& { return *m_vpPeers[viHosts[i]]; };
    const auto Client = [&](std::size_t i) -> CPeerProcess& { return *m_vpPeers[viClients[i]]; };
    const auto Shows = [](CPeerProcess& kPeer, const std::string& strText)
    { return kPeer.Output().find(strText) != std::string::npos; };
    // The menus entered at start and again after the match.
    const auto BackInMenus = [](CPeerProcess& kPeer)
    {
        const std::string& strOutput = kPeer.Output();
        return strOutput.find("Init CStateGameMenus") != strOutput.rfind("Init CStateGameMenus");
    };
    std::vector<CClock::time_point> vReached(MOMENTS), vKilled(MOMENTS), vBoxed(MOMENTS);
    std::vector<bool> vbReached(MOMENTS, false);
    std::vector<bool> vbKilled(MOMENTS, false), vbBoxed(MOMENTS, false), vbSynced(MOMENTS, false);
    // Where a peer is: the last of its lines that tell it.
    const auto Where = [](CPeerProcess& kPeer)
    {
        std::string strLast;
        std::istringstream kLines(kPeer.Output());
        for (std::string strLine; std::getline(kLines, strLine);)
            if (strLine.rfind("LANPEER", 0) == 0 || (strLine.find("Init CStateGame") != std::string::npos &&
                                                     strLine.find("Init CStateGameCenter") == std::string::npos))
                strLast = strLine;
        return strLast;
    };
    const auto Moments = [&]
    {
        std::string strText;
        for (std::size_t i = uiFirst; i < uiStarted; ++i)
            strText += MomentName(HOST_KILLS[i]) + (vbKilled[i] ? ": lost" : ": not reached") +
                       (vbBoxed[i] ? ", the box shown" : ", no box") +
                       (BackInMenus(Client(i)) ? ", back in the menus" : "") + " (host: " + Where(Host(i)) +
                       "; client: " + Where(Client(i)) + ")\n";
        return strText;
    };
    // Every host holds its port before a client asks the LAN.
    for (std::size_t i = uiFirst; i < uiEnd; ++i)
        StartPeer(i, 1);
    ASSERT_TRUE(Pump(
        [&]
        {
            for (std::size_t i = uiFirst; i < uiEnd; ++i)
                if (Host(i).Output().find("LANPEER HOSTING ") == std::string::npos)
                    return false;
            return true;
        }))
        << Outputs();
    for (std::size_t i = uiFirst; i < uiEnd; ++i)
        StartPeer(i, 2);
    uiStarted = uiEnd;
    // The pulsed matches' host is lost a minute after its last message.
    const bool bDone = Pump(
        [&]
        {
            bool bAll = true;
            for (std::size_t i = uiFirst; i < uiEnd; ++i)
            {
                const CHostKill& kKill = HOST_KILLS[i];
                if (!vbReached[i] &&
                    (kKill.m_bHostStays ? BackInMenus(Host(i))
                                        : Shows(kKill.m_iWatched == 1 ? Host(i) : Client(i), kKill.m_szLine)))
                {
                    vReached[i] = CClock::now();
                    vbReached[i] = true;
                }
                if (vbReached[i] && !vbKilled[i] &&
                    CClock::now() - vReached[i] >= std::chrono::milliseconds(kKill.m_iDelayMs))
                {
                    if (kKill.m_bQuits)
                        Host(i).Terminate();
                    else
                        Host(i).Kill();
                    vKilled[i] = CClock::now();
                    vbKilled[i] = true;
                    vbSynced[i] = Client(i).Said("LANPEER SYNC");
                }
                // A client whose ended match unloaded before the loss
                // was told in its menus, where no box shows, as one
                // whose match was decided.
                const bool bTold =
                    Shows(Client(i), BOX) || ((kKill.m_bAtEnd || kKill.m_bDecided) &&
                                              Shows(Client(i), "LANPEER HOSTLOST") && BackInMenus(Client(i)));
                if (vbKilled[i] && !vbBoxed[i] && bTold)
                {
                    vBoxed[i] = CClock::now();
                    vbBoxed[i] = true;
                }
                bAll = bAll && vbBoxed[i] && BackInMenus(Client(i));
            }
            return bAll;
        });
    ASSERT_TRUE(bDone) << Moments();
    // The clients still there a while later; then asked to quit, each
    // quits cleanly.
    PumpFor([] { return false; }, 1000);
    for (std::size_t i = uiFirst; i < uiEnd; ++i)
    {
        ASSERT_LT(Client(i).ExitCode(), 0) << MomentName(HOST_KILLS[i]) << ": the client left its menus by itself";
        Client(i).Terminate();
    }
    ASSERT_TRUE(Pump(
        [&]
        {
            for (std::size_t i = uiFirst; i < uiEnd; ++i)
                if (Client(i).ExitCode() < 0)
                    return false;
            return true;
        }))
        << Moments();
    for (std::size_t i = uiFirst; i < uiEnd; ++i)
    {
        const CHostKill& kKill = HOST_KILLS[i];
        CPeerProcess& kClient = Client(i);
        const std::string& strOutput = kClient.Output();
        const std::string strMoment = MomentName(kKill);
        // The match's time-out of its mode from the client's synchronisation
        // on, the session's own (30 s) before it.
        const auto timeout = std::chrono::seconds(!vbSynced[i]                                 ? 30
                                                  : std::strcmp(kKill.m_szMode, "pulsed") == 0 ? 60
                                                                                               : 10);
        EXPECT_LE(vBoxed[i] - vKilled[i], timeout + std::chrono::seconds(5)) << strMoment;
        // A host that quits tells its clients before it goes: no time-out
        // runs, only the client's load and its next ready-sync check.
        if (kKill.m_bQuits)
        {
            EXPECT_LE(vBoxed[i] - vKilled[i], std::chrono::seconds(15)) << strMoment;
        }
        EXPECT_EQ(kClient.ExitCode(), 0) << strMoment;
        EXPECT_TRUE(kClient.Said("LANPEER HOSTLOST")) << strMoment;
        // The box, then the match's unload (and its end, unless it had
        // ended); a decided match ends and unloads with no box.
        const std::size_t uiBox = strOutput.find(BOX);
        const std::size_t uiLost = kKill.m_bDecided ? strOutput.find("LANPEER HOSTLOST") : uiBox;
        if (kKill.m_bDecided)
        {
            EXPECT_EQ(uiBox, std::string::npos) << strMoment;
            EXPECT_LT(strOutput.find("EndRound : the match is decided"), uiLost) << strMoment;
        }
        if (!kKill.m_bAtEnd || uiBox != std::string::npos)
        {
            EXPECT_NE(strOutput.find("The host left: the "), std::string::npos) << strMoment;
            EXPECT_LT(uiLost, strOutput.find("Init CStateGameMatchUnload", uiLost)) << strMoment;
        }
        if (!kKill.m_bAtEnd)
        {
            EXPECT_LT(uiLost, strOutput.find(" | OnMatchEnd : kind ", uiLost)) << strMoment;
        }
        // The match ended well before the script's end.
        const std::string strSums = ReadFile(int(2 * i) + 2, "sum");
        if (!kKill.m_bAtEnd)
        {
            EXPECT_LT(std::size_t(std::count(strSums.begin(), strSums.end(), '\n')), MATCH_STEPS) << strMoment;
        }
        // The log is whole: the game's last line reached the file.
        const std::string strLog = ::Test::CTempDir::ReadFile(UserFolder(int(2 * i) + 2) / "Skarvel0000.log");
        EXPECT_TRUE(strLog.size() > 8 && strLog.compare(strLog.size() - 8, 8, " | Exit\n") == 0) << strMoment;
    }
}
INSTANTIATE_TEST_SUITE_P(Moments, LanHostKills, testing::Range<std::size_t>(0, MOMENTS, KILLS_AT_ONCE),
                         [](const testing::TestParamInfo<std::size_t>& kInfo)
                         {
                             const std::size_t uiLast = std::min(MOMENTS, kInfo.param + KILLS_AT_ONCE) - 1;
                             return "Rows" + std::to_string(kInfo.param) + "To" + std::to_string(uiLast);
                         });
} // namespace
