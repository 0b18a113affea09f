// Processes of the whole game on 127.0.0.1 in one LAN match. Two players
// of hostile names (the HUD's own markup, the word the roster uses for a
// leaver, 300 bytes of UTF-8): each process's match HUD tells the same
// deaths, scores and round with every name as it was typed, and both play
// the same match. Pings, spell purchases and the pause driven by the
// scripted mouse and keys of a peer that draws off screen reach the peers
// they are meant for.
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"
#include "Sdk/Net/SessionHarness.h"
#include "Support/PeerProcess.h"
#include "Support/TempDir.h"
#include "Support/TestDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ::Test::CPeerProcess;

constexpr const char* SCRIPT = "Tests/Thalk/HudProcesses/Data/HudNames.txt";
constexpr std::size_t LOBBY_NAME_BYTES = 127;
// A fight's first death comes before this turn.
constexpr int SHORT_END_TURN = 450;

// The lines the HUD writes into the run's log, in order.
std::vector<std::string> HudLines(const std::string& strOutput)
{
    std::vector<std::string> vstrLines;
    std::istringstream kLines(strOutput);
    for (std::string strLine; std::getline(kLines, strLine);)
        for (const char* szMark : {"Match HUD line: ", "Match HUD round: ", "Match HUD result: "})
            if (const std::size_t uiAt = strLine.find(szMark); uiAt != std::string::npos)
                vstrLines.push_back(strLine.substr(uiAt));
    return vstrLines;
}

class HudProcesses : public testing::Test
{
protected:
    void SetUp() override
    {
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
    // Waits for what the peers say until the test's deadline.
    bool Pump(const std::function<bool()>& fnCondition)
    {
        return ::Test::PumpUntil(
            [this]
            {
                for (auto& pPeer : m_vpPeers)
                    pPeer->Read();
            },
            fnCondition, m_kDeadline.RemainingMs());
    }
    std::string Outputs() const
    {
        std::string strText;
        for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
        {
            strText += "--- peer " + std::to_string(i + 1) + ":\n";
            std::istringstream kLines(m_vpPeers[i]->Output());
            for (std::string strLine; std::getline(kLines, strLine);)
                if (strLine.rfind("LANPEER", 0) == 0 || strLine.find("Match HUD") != std::string::npos)
                    strText += strLine + "\n";
        }
        return strText;
    }
    // The environment of a peer that draws off screen (at 1024 x 768) and
    // takes the player's keys and mouse from its match script's input lines.
    static std::vector<std::string> DrawingPeer()
    {
        return {"SDL_VIDEODRIVER=offscreen", "SKARVEL_DIRECTINPUT=script"};
    }
    // The match script's input lines of a player's click at a turn: the
    // cursor moved there, the left button pressed and let go, in frames from
    // the frame after the turn.
    static std::string Click(int iTurn, int iPlayer, int iX, int iY, int iFrame = 1)
    {
        const std::string strHead = std::to_string(iTurn) + " " + std::to_string(iPlayer) + " input ";
        return strHead + std::to_string(iFrame) + " CursorTo " + std::to_string(iX) + " " + std::to_string(iY) + "\n" +
               strHead + std::to_string(iFrame + 2) + " MouseButton 0 1\n" + strHead + std::to_string(iFrame + 4) +
               " MouseButton 0 0\n";
    }
    static std::string Key(int iTurn, int iPlayer, const char* szCode, bool bDown, int iFrame)
    {
        return std::to_string(iTurn) + " " + std::to_string(iPlayer) + " input " + std::to_string(iFrame) +
               (bDown ? " KeyDown " : " KeyUp ") + szCode + "\n";
    }
    // The host, then the client once the host listens; a peer given an
    // environment runs with it.
    bool StartPeers(const std::vector<std::string>& vstrNames, const std::string& strScript = SCRIPT,
                    const std::vector<std::vector<std::string>>& vvstrEnvironments = {})
    {
        const std::uint16_t usPort = ::Test::FreeUdpPort();
        const char* const aszClasses[] = {"Thief", "Executioner"};
        for (int i = 1; i <= int(vstrNames.size()); ++i)
        {
            const std::filesystem::path folder = m_kDir.Path() / ("p" + std::to_string(i));
            std::filesystem::create_directories(folder);
            std::vector<std::string> vstrArguments;
            if (std::size_t(i - 1) < vvstrEnvironments.size() && !vvstrEnvironments[std::size_t(i - 1)].empty())
            {
                vstrArguments.push_back("/usr/bin/env");
                for (const std::string& strVariable : vvstrEnvironments[std::size_t(i - 1)])
                    vstrArguments.push_back(strVariable);
            }
            for (const std::string& strArgument :
                 {std::string(SKARVEL_LAN_PEER_PROGRAM), std::string(i == 1 ? "host" : "client"),
                  std::to_string(i == 1 ? usPort : usPort - 1), std::string("4"), std::to_string(vstrNames.size()),
                  vstrNames[std::size_t(i - 1)], std::string(aszClasses[(i - 1) % 2]), std::string("pulsed"),
                  folder.string(), std::string("-match_script"), strScript, std::string("-match_checksums"),
                  File(i, "sum"), std::string("-match_stats"), File(i, "stats")})
                vstrArguments.push_back(strArgument);
            m_vpPeers.push_back(std::make_unique<CPeerProcess>(vstrArguments));
            CPeerProcess& kPeer = *m_vpPeers.back();
            if (!Pump([&] { return kPeer.Said("LANPEER JOINED " + std::to_string(i)); }))
                return false;
        }
        return true;
    }

    bool AllEnded()
    {
        return Pump(
            [&]
            {
                return std::all_of(m_vpPeers.begin(), m_vpPeers.end(),
                                   [](const std::unique_ptr<CPeerProcess>& pPeer) { return pPeer->ExitCode() >= 0; });
            });
    }
    // The host's replay of the match just played, played back by the game
    // alone in a third process until it ends; false when there is none.
    bool PlayBackTheHostsRecording(int iEndTurn)
    {
        const std::filesystem::path pathReplays = m_kDir.Path() / "p1" / "Skarvel" / "Replay";
        const std::string strList = ::Test::CTempDir::ReadFile(pathReplays / "ReplayList.xml");
        std::smatch kName;
        if (!std::regex_search(strList, kName, std::regex("<Replay>([0-9_]+)</Replay>")))
            return false;
        const std::string strName = kName[1].str();
        const std::filesystem::path pathPlayback = m_kDir.Path() / "p3" / "Skarvel" / "Replay";
        std::filesystem::create_directories(pathPlayback);
        std::filesystem::copy_file(pathReplays / (strName + ".skv"), pathPlayback / (strName + ".skv"));
        // The playback's script only ends the match where the live one did.
        const std::string strEnd = File(3, "end.txt");
        std::ofstream(std::filesystem::path(SKARVEL_PROJECT_DIR) / strEnd) << iEndTurn << " end\n";
        m_vpPeers.push_back(std::make_unique<CPeerProcess>(
            std::vector<std::string>{"/usr/bin/env", "XDG_DOCUMENTS_DIR=" + (m_kDir.Path() / "p3").string(),
                                     SKARVEL_GAME_PROGRAM, "-skip_videos", "-level_name", "Demo_Tokyo", "-match_script",
                                     strEnd, "-match_replay", strName, "-match_checksums", File(3, "sum")}));
        CPeerProcess& kPlayback = *m_vpPeers.back();
        return Pump([&] { return kPlayback.ExitCode() >= 0; });
    }
    // Both peers' step checksums, line by line up to the turn (the first step apart, when not).
    void ExpectSameSteps(int iPeer, int iReference, int iTurns) const
    {
        std::istringstream kReference(ReadFile(iReference, "sum"));
        std::istringstream kPeer(ReadFile(iPeer, "sum"));
        std::string strReference;
        std::string strPeer;
        int iSteps = 0;
        while (std::getline(kReference, strReference))
        {
            ++iSteps;
            ASSERT_TRUE(std::getline(kPeer, strPeer)) << "peer " << iPeer << " stops before step " << strReference;
            ASSERT_EQ(strPeer, strReference) << "peer " << iPeer;
        }
        EXPECT_GE(iSteps, iTurns - 1);
    }
    // How many of a peer's lines hold the text.
    std::size_t Count(std::size_t uiPeer, const std::string& strText) const
    {
        const std::string& strOutput = m_vpPeers[uiPeer]->Output();
        std::size_t uiCount = 0;
        for (std::size_t uiAt = strOutput.find(strText); uiAt != std::string::npos;
             uiAt = strOutput.find(strText, uiAt + 1))
            ++uiCount;
        return uiCount;
    }

    // The map times of a peer's lines that hold the text, in order.
    std::vector<unsigned long long> MapTimes(std::size_t uiPeer, const std::string& strText) const
    {
        std::vector<unsigned long long> vuiTimes;
        std::istringstream kLines(m_vpPeers[uiPeer]->Output());
        const std::regex kTime("map time ([0-9]+) ms");
        for (std::string strLine; std::getline(kLines, strLine);)
            if (std::smatch kMatch;
                strLine.find(strText) != std::string::npos && std::regex_search(strLine, kMatch, kTime))
                vuiTimes.push_back(std::stoull(kMatch[1].str()));
        return vuiTimes;
    }

    // The counts of the pings a peer's map dropped (bad, too soon), from its
    // line at the end; empty without one.
    std::vector<unsigned long long> DroppedPings(std::size_t uiPeer) const
    {
        std::istringstream kLines(m_vpPeers[uiPeer]->Output());
        const std::regex kCounts("Mini-map: pings dropped: ([0-9]+) bad, ([0-9]+) too soon");
        for (std::string strLine; std::getline(kLines, strLine);)
            if (std::smatch kMatch; std::regex_search(strLine, kMatch, kCounts))
                return {std::stoull(kMatch[1].str()), std::stoull(kMatch[2].str())};
        return {};
    }

    // The pictures a peer's match script took, in the order taken.
    std::vector<std::filesystem::path> Screenshots(int iPeer) const
    {
        std::vector<std::filesystem::path> vpathShots;
        const std::filesystem::path folder = m_kDir.Path() / ("p" + std::to_string(iPeer)) / "Skarvel";
        if (std::filesystem::is_directory(folder))
            for (const auto& kEntry : std::filesystem::directory_iterator(folder))
                if (kEntry.path().extension() == ".png")
                    vpathShots.push_back(kEntry.path());
        std::sort(vpathShots.begin(), vpathShots.end());
        return vpathShots;
    }
    // How many of a peer's "Screenshot at step" lines come before the text
    // (all of them when it is not there).
    std::size_t ShotsBefore(std::size_t uiPeer, const std::string& strText) const
    {
        const std::string& strOutput = m_vpPeers[uiPeer]->Output();
        const std::size_t uiAt = strOutput.find(strText);
        std::size_t uiShots = 0;
        for (std::size_t uiShot = strOutput.find("Screenshot at step "); uiShot < uiAt;
             uiShot = strOutput.find("Screenshot at step ", uiShot + 1))
            ++uiShots;
        return uiShots;
    }

    std::filesystem::path m_pathPrevious;
    ::Test::CTestDeadline m_kDeadline;
    ::Test::CTempDir m_kDir;
    std::vector<std::unique_ptr<CPeerProcess>> m_vpPeers;
};

// The pixels of a box of a picture whose green stands out (the go ping's
// marker), counted; -1 when the picture cannot be read.
// The pixels of a screenshot's box whose red, green and blue the test takes;
// -1 when the picture cannot be read.
long CountPixels(const std::filesystem::path& pathShot, int iX, int iY, int iWidth, int iHeight,
                 const std::function<bool(int, int, int)>& fnTaken)
{
    Sdk::CImage kImage;
    std::vector<std::uint8_t> vuiRGBA;
    if (!kImage.Init() || !kImage.Load(Sdk::CPath(pathShot.string())) ||
        !kImage.CopyPixels(Sdk::CImage::FORMAT_RGBA, vuiRGBA))
        return -1;
    const int iPictureWidth = int(kImage.GetWidth());
    const int iPictureHeight = int(kImage.GetHeight());
    long lTaken = 0;
    for (int y = std::max(iY, 0); y < std::min(iY + iHeight, iPictureHeight); ++y)
        for (int x = std::max(iX, 0); x < std::min(iX + iWidth, iPictureWidth); ++x)
        {
            const std::uint8_t* puiPixel = &vuiRGBA[(std::size_t(y) * std::size_t(iPictureWidth) + std::size_t(x)) * 4];
            lTaken += fnTaken(puiPixel[0], puiPixel[1], puiPixel[2]) ? 1 : 0;
        }
    return lTaken;
}

long GreenPixels(const std::filesystem::path& pathShot, int iX, int iY, int iWidth, int iHeight)
{
    return CountPixels(pathShot, iX, iY, iWidth, iHeight,
                       [](int iRed, int iGreen, int iBlue) { return iGreen > iRed + 50 && iGreen > iBlue + 30; });
}

// The alert's golden letters in the middle of the screen (at 1024 x 768).
long AlertPixels(const std::filesystem::path& pathShot)
{
    return CountPixels(pathShot, 440, 240, 150, 26,
                       [](int iRed, int iGreen, int iBlue)
                       { return std::abs(iRed - 200) < 40 && std::abs(iGreen - 160) < 40 && iBlue < 90; });
}

TEST_F(HudProcesses, HostileNamesShowAsTypedAndBothHudsTellTheSameMatch)
{
    // The host's name: the HUD's own colour markup, then 300 bytes in all of
    // two-byte characters; the client's: the roster's word for a leaver.
    std::string strHostile = "[b]#color#FF00FF00Eve#/color#";
    while (strHostile.size() < 300)
        strHostile += "\xC3\xBC";
    const std::vector<std::string> vstrNames = {strHostile, "DISCONNECTED"};
    // The lobby's name field keeps the first 127 bytes (here whole characters).
    const std::string strAnnounced = strHostile.substr(0, LOBBY_NAME_BYTES);
    ASSERT_TRUE(StartPeers(vstrNames)) << Outputs();
    ASSERT_TRUE(Pump(
        [&]
        {
            return std::all_of(m_vpPeers.begin(), m_vpPeers.end(),
                               [](const std::unique_ptr<CPeerProcess>& pPeer) { return pPeer->ExitCode() >= 0; });
        }))
        << Outputs();
    const std::vector<std::string> vstrFirst = HudLines(m_vpPeers[0]->Output());
    ASSERT_FALSE(vstrFirst.empty()) << Outputs();
    // Each kill line between the heroes names the killer and the victim as
    // typed, markup and all. How the fight goes follows the machine's pace:
    // a hero may also die with no killer told, or, brought back by a respawn
    // wave, fall to a monster; those lines name the victim alone.
    std::size_t uiKills = 0;
    std::size_t uiDeaths = 0;
    for (const std::string& strLine : vstrFirst)
    {
        const bool bOwnHand = strLine.find(" died by their own hand") != std::string::npos;
        if (strLine.find(" killed ") == std::string::npos && !bOwnHand)
            continue;
        ++uiDeaths;
        const bool bAlone = bOwnHand || strLine.find("Match HUD line: A monster killed ") == 0;
        uiKills += bAlone ? 0u : 1u;
        const bool bAnnounced = strLine.find(strAnnounced) != std::string::npos;
        const bool bLeaver = strLine.find("DISCONNECTED") != std::string::npos;
        EXPECT_TRUE(bAlone ? bAnnounced != bLeaver : bAnnounced && bLeaver) << strLine;
    }
    EXPECT_GT(uiDeaths, 0u) << Outputs();
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
    {
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
        EXPECT_EQ(HudLines(m_vpPeers[i]->Output()), vstrFirst) << "peer " << i + 1;
        EXPECT_EQ(m_vpPeers[i]->Output().find("Sync Failure"), std::string::npos) << i + 1;
    }
    // The same match on both: every step's checksum and the end statistics.
    EXPECT_FALSE(ReadFile(1, "sum").empty());
    EXPECT_EQ(ReadFile(2, "sum"), ReadFile(1, "sum"));
    // (but for which hero is the process's own).
    const auto Shared = [this](int iPeer)
    { return std::regex_replace(ReadFile(iPeer, "stats"), std::regex("<CurrentHero>[01]</CurrentHero>"), ""); };
    if (uiKills > 0)
    {
        EXPECT_TRUE(std::regex_search(ReadFile(1, "stats"), std::regex("<herokilled>[1-9][0-9]*</herokilled>")))
            << ReadFile(1, "stats");
    }
    EXPECT_EQ(Shared(2), Shared(1));
}

// Three processes, players 1 and 3 in team 1 and player 2 in team 2: a ping
// from player 1's map shows on his own map and on player 3's, never on
// player 2's; player 2's only on his own; a forged ping (not a number, off
// the map, an unknown kind) shows nowhere; a flood of a thousand pings in a
// second shows at most one every 250 ms of a receiver's map.
TEST_F(HudProcesses, PingsShowOnTheSendersTeamOnlyAndForgedOrFloodedOnesAreDropped)
{
    constexpr int FLOOD_TURN = 100;
    constexpr int FLOOD_TURNS = 20;
    constexpr int FLOOD_PER_TURN = 50;
    const std::string strScript = File(0, "pings.txt");
    {
        std::ofstream kScript(std::filesystem::path(SKARVEL_PROJECT_DIR) / strScript);
        kScript << "40 1 ping 0.25 0.75 1\n"
                   "50 2 ping 0.5 0.5 0\n"
                   "60 3 ping nan 0.5 1\n"
                   "66 3 ping 0.5 2 1\n"
                   "72 3 ping 0.5 0.5 7\n";
        for (int iTurn = FLOOD_TURN; iTurn < FLOOD_TURN + FLOOD_TURNS; ++iTurn)
            for (int i = 0; i < FLOOD_PER_TURN; ++i)
                kScript << iTurn << " 3 ping 0.6 0.4 0\n";
        kScript << "200 end\n";
    }
    ASSERT_TRUE(StartPeers({"P1", "P2", "P3"}, strScript)) << Outputs();
    ASSERT_TRUE(AllEnded()) << Outputs();
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
    const std::string strGo = "Mini-map: ping of player 1 shown at (0.25, 0.75), kind 1";
    const std::string strOther = "Mini-map: ping of player 2 shown at (0.5, 0.5), kind 0";
    EXPECT_EQ(Count(0, strGo), 1u) << "the sender's own map";
    EXPECT_EQ(Count(2, strGo), 1u) << "the team mate's";
    EXPECT_EQ(Count(1, strGo), 0u) << "never the other team's";
    EXPECT_EQ(Count(1, strOther), 1u);
    EXPECT_EQ(Count(0, strOther) + Count(2, strOther), 0u);
    for (std::size_t i : {std::size_t(0), std::size_t(2)})
    {
        SCOPED_TRACE(i + 1);
        // The forged pings reach the team but no map.
        EXPECT_EQ(Count(i, "Mini-map: ping of player 3 shown at (nan"), 0u);
        EXPECT_EQ(Count(i, "Mini-map: ping of player 3 shown at (0.5, 2)"), 0u);
        EXPECT_EQ(Count(i, "Mini-map: ping of player 3 shown at (0.5, 0.5), kind 7"), 0u);
        // The flood: 1,000 pings in 1 s of turns, at most one shown every
        // 250 ms of the receiver's map (its own clock: a loaded machine
        // stretches the turns over more time, so more may show).
        const std::vector<unsigned long long> vuiShownAt =
            MapTimes(i, "Mini-map: ping of player 3 shown at (0.6, 0.4)");
        EXPECT_GE(vuiShownAt.size(), 1u);
        for (std::size_t uiShown = 1; uiShown < vuiShownAt.size(); ++uiShown)
            EXPECT_GE(vuiShownAt[uiShown] - vuiShownAt[uiShown - 1], 250u) << Outputs();
        // The dropped ones: the first too soon is logged, the others counted
        // and told in one line at the end (the forged ones never reach the
        // map: the network drops them).
        EXPECT_EQ(Count(i, "Mini-map: ping of player 3 dropped: too soon"), 1u);
        const std::vector<unsigned long long> vuiDropped = DroppedPings(i);
        ASSERT_EQ(vuiDropped.size(), 2u) << Outputs();
        EXPECT_EQ(vuiDropped[0], 0u) << "bad";
        EXPECT_GT(vuiDropped[1], static_cast<unsigned long long>(FLOOD_TURNS * FLOOD_PER_TURN / 2)) << "too soon";
    }
    // The other team never hears of them.
    EXPECT_EQ(Count(1, "Mini-map: ping of player 3"), 0u);
    EXPECT_EQ(Count(1, "Mini-map: ping of player 1"), 0u);
}

// Three processes, players 1 and 3 in team 1 and player 2 in team 2; the
// first and the third draw off screen. Player 1 holds the send key (left
// Ctrl) and clicks his corner map with the left button: the go ping shows
// on his map and on player 3's at the clicked place of the map (the pictures
// player 3 takes before and after it), never on player 2's.
TEST_F(HudProcesses, APingClickedOnTheMapShowsWhereItWasClickedOnTheTeamMatesMap)
{
    // At 1024 x 768 the corner map's data window spans 726 to 1015 across
    // and 37 to 254 down; the click lands at a quarter across, half way down.
    constexpr int CLICK_X = 798;
    constexpr int CLICK_Y = 145;
    constexpr float MAP_X = (CLICK_X - 716.8f - 0.03f * 307.2f) / (0.94f * 307.2f);
    constexpr float MAP_Y = (CLICK_Y - 30.0f - 0.03f * 230.4f) / (0.94f * 230.4f);
    constexpr int END_TURN = 300;
    const std::string strScript = File(0, "shots.txt");
    {
        std::ofstream kScript(std::filesystem::path(SKARVEL_PROJECT_DIR) / strScript);
        for (int iTurn = 3; iTurn < END_TURN; iTurn += 15)
            kScript << iTurn << " screenshot\n";
        // DIK 0x1D is the left Ctrl, held over the click, each event frames
        // apart as a hand's are (a late simulation reads a few at once).
        kScript << Key(60, 1, "0x1D", true, 1) << Click(60, 1, CLICK_X, CLICK_Y, 20) << Key(60, 1, "0x1D", false, 40);
        kScript << END_TURN << " end\n";
    }
    ASSERT_TRUE(StartPeers({"P1", "P2", "P3"}, strScript, {DrawingPeer(), {}, DrawingPeer()})) << Outputs();
    ASSERT_TRUE(AllEnded()) << Outputs();
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
    EXPECT_NE(m_vpPeers[0]->Output().find("Match script: input events of step 60 from frame"), std::string::npos);
    const std::regex kShown("Mini-map: ping of player 1 shown at \\(([-0-9.e]+), ([-0-9.e]+)\\), kind 1");
    std::string strShown;
    for (std::size_t i : {std::size_t(0), std::size_t(2)})
    {
        SCOPED_TRACE(i + 1);
        std::smatch kMatch;
        ASSERT_TRUE(std::regex_search(m_vpPeers[i]->Output(), kMatch, kShown)) << Outputs();
        EXPECT_NEAR(std::stof(kMatch[1].str()), MAP_X, 0.01f);
        EXPECT_NEAR(std::stof(kMatch[2].str()), MAP_Y, 0.01f);
        EXPECT_EQ(Count(i, "Mini-map: ping of player 1 shown"), 1u);
        if (i == 2)
            strShown = kMatch.str();
    }
    EXPECT_EQ(Count(1, "Mini-map: ping of player 1"), 0u) << "the other team's map";
    // Player 3's last picture before the ping and the two after it (a
    // picture is of the frame drawn last, which may not show the ping yet):
    // the marker's green comes at the clicked place (a box of two spots).
    const std::vector<std::filesystem::path> vpathShots = Screenshots(3);
    const std::size_t uiBefore = ShotsBefore(2, strShown);
    ASSERT_GT(uiBefore, 0u) << Outputs();
    ASSERT_LT(uiBefore + 1, vpathShots.size()) << Outputs();
    const auto Green = [&](std::size_t uiShot)
    { return GreenPixels(vpathShots[uiShot], CLICK_X - 15, CLICK_Y - 15, 30, 30); };
    const long lBefore = Green(uiBefore - 1);
    const long lAfter = std::max(Green(uiBefore), Green(uiBefore + 1));
    EXPECT_GE(lBefore, 0);
    EXPECT_GE(lAfter, lBefore + 8) << vpathShots[uiBefore];
}

// Two processes; the host's player (the Thief of team 1) draws off screen
// and uses the mouse and keys: a click on his first free spell slot opens
// the spell shop and a click on its first entry learns it, the purchase
// running as the BuySpell order on both peers at one step; then Escape opens
// the in-game menu, whose pause button pauses the match of both peers and,
// clicked again, resumes it. Both peers play the same match to its end.
TEST_F(HudProcesses, ASpellBoughtAndAPauseClickedInTheHudReachBothPeers)
{
    constexpr int END_TURN = 300;
    // At 1024 x 768: the first spell slot at 430 x 730, the shop's first
    // entry at 358 x 267, the menu's pause button at 512 x 297; DIK 0x01 is
    // Escape. The second click on the pause button comes in frames: the
    // paused match reaches no turn.
    const std::string strScript = File(0, "hud.txt");
    std::ofstream(std::filesystem::path(SKARVEL_PROJECT_DIR) / strScript)
        << Click(20, 1, 430, 730) << Click(50, 1, 358, 267) << Key(80, 1, "0x01", true, 1)
        << Key(80, 1, "0x01", false, 3) << Click(110, 1, 512, 297) << Click(110, 1, 512, 297, 60)
        << Key(160, 1, "0x01", true, 1) << Key(160, 1, "0x01", false, 3) << END_TURN << " end\n";
    ASSERT_TRUE(StartPeers({"Ann", "Bob"}, strScript, {DrawingPeer()})) << Outputs();
    ASSERT_TRUE(AllEnded()) << Outputs();
    // The host's purchase.
    const std::regex kBought("BuySlot Thief \\([0-9]+\\) : ([A-Za-z]+) in slot 0, 0 points left");
    std::smatch kHost;
    const std::string strHost = m_vpPeers[0]->Output();
    ASSERT_TRUE(std::regex_search(strHost, kHost, kBought)) << Outputs();
    EXPECT_NE(strHost.find("Spell shop: " + kHost[1].str() + " bought for slot 0"), std::string::npos);
    const std::regex kPause("Net: player 1 (pauses|resumes) the match at step ([0-9]+)");
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
        const std::string& strOutput = m_vpPeers[i]->Output();
        // The one purchase, the same on both.
        EXPECT_EQ(Count(i, kHost.str()), 1u) << Outputs();
        // Paused once and resumed once; no step ran in between.
        std::vector<std::string> vstrPauses;
        std::vector<unsigned long> vuiSteps;
        for (std::sregex_iterator it(strOutput.begin(), strOutput.end(), kPause), end; it != end; ++it)
        {
            vstrPauses.push_back((*it)[1].str());
            vuiSteps.push_back(std::stoul((*it)[2].str()));
        }
        ASSERT_EQ(vstrPauses, (std::vector<std::string>{"pauses", "resumes"})) << Outputs();
        EXPECT_EQ(vuiSteps[0], vuiSteps[1]) << "the match stepped while paused";
        EXPECT_GT(vuiSteps[0], 0u);
        EXPECT_LT(vuiSteps[0], unsigned(END_TURN));
        EXPECT_EQ(strOutput.find("Sync Failure"), std::string::npos);
    }
    // The same match on both, every step of it.
    EXPECT_EQ(ReadFile(2, "sum"), ReadFile(1, "sum"));
    const std::string strSums = ReadFile(1, "sum");
    EXPECT_GE(std::count(strSums.begin(), strSums.end(), '\n'), END_TURN - 1);
}

// The match chat typed with the keys: Ann (team 1) opens her team's channel
// with Return and sends "hi", Bob (team 2) opens All with right Shift and
// Return and sends "gg". Each line shows under its sender's player in the
// HUD of its channel's readers: Ann's on her own HUD only, Bob's on both.
// The Return that sends closes the panel: a letter typed after it is no line.
TEST_F(HudProcesses, MatchChatLinesTypedInTheHudReachTheirChannelsReaders)
{
    constexpr int END_TURN = 250;
    // DIK 0x1C Return, 0x36 right Shift; the letters come as typed characters.
    const auto Char = [](int iTurn, int iPlayer, char cLetter, int iFrame)
    {
        return std::to_string(iTurn) + " " + std::to_string(iPlayer) + " input " + std::to_string(iFrame) + " Char " +
               std::to_string(int(cLetter)) + "\n";
    };
    const std::string strScript = File(0, "chat.txt");
    std::ofstream(std::filesystem::path(SKARVEL_PROJECT_DIR) / strScript)
        << Key(60, 1, "0x1C", true, 1) << Key(60, 1, "0x1C", false, 3) << Char(60, 1, 'h', 6) << Char(60, 1, 'i', 8)
        << Key(60, 1, "0x1C", true, 11) << Key(60, 1, "0x1C", false, 13) << Char(90, 1, 'z', 1)
        << Key(90, 1, "0x1C", true, 3) << Key(90, 1, "0x1C", false, 5) << Key(120, 2, "0x36", true, 1)
        << Key(120, 2, "0x1C", true, 3) << Key(120, 2, "0x1C", false, 5) << Key(120, 2, "0x36", false, 6)
        << Char(120, 2, 'g', 9) << Char(120, 2, 'g', 11) << Key(120, 2, "0x1C", true, 14)
        << Key(120, 2, "0x1C", false, 16) << END_TURN << " end\n";
    ASSERT_TRUE(StartPeers({"Ann", "Bob"}, strScript, {DrawingPeer(), DrawingPeer()})) << Outputs();
    ASSERT_TRUE(AllEnded()) << Outputs();
    const std::vector<std::string> vstrAnn = HudLines(m_vpPeers[0]->Output());
    const std::vector<std::string> vstrBob = HudLines(m_vpPeers[1]->Output());
    const std::string strTeamLine = "Match HUD line: Ann (Team) : hi";
    const std::string strAllLine = "Match HUD line: Bob (All) : gg";
    EXPECT_EQ(std::count(vstrAnn.begin(), vstrAnn.end(), strTeamLine), 1) << Outputs();
    EXPECT_EQ(std::count(vstrAnn.begin(), vstrAnn.end(), strAllLine), 1) << Outputs();
    EXPECT_EQ(std::count(vstrBob.begin(), vstrBob.end(), strTeamLine), 0) << Outputs();
    EXPECT_EQ(std::count(vstrBob.begin(), vstrBob.end(), strAllLine), 1) << Outputs();
    EXPECT_EQ(m_vpPeers[0]->Output().find(" : z"), std::string::npos) << Outputs();
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
    {
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
        EXPECT_EQ(m_vpPeers[i]->Output().find("Sync Failure"), std::string::npos) << i + 1;
    }
}

// The host's recording of the match, played back alone by the game in a
// third process: its HUD lists the replay's players on the replay panel,
// the viewed (recording) player's line lit, and tells the fight's first
// kill as the live HUDs did.
TEST_F(HudProcesses, TheRecordedMatchPlaysBackWithTheReplayPanelListingItsPlayers)
{
    // The fight up to its first death.
    const std::string strScript = File(0, "fight.txt");
    std::ofstream(std::filesystem::path(SKARVEL_PROJECT_DIR) / strScript)
        << "2 1 order 11 7\n200 1 order 3 2 0\n200 2 order 3 1 0\n400 1 order 3 2 0\n400 2 order 3 1 0\n"
        << SHORT_END_TURN << " end\n";
    ASSERT_TRUE(StartPeers({"Ann", "Bob"}, strScript)) << Outputs();
    ASSERT_TRUE(AllEnded()) << Outputs();
    ASSERT_TRUE(PlayBackTheHostsRecording(SHORT_END_TURN)) << Outputs();
    CPeerProcess& kPlayback = *m_vpPeers.back();
    EXPECT_EQ(kPlayback.ExitCode(), 0) << kPlayback.Output();
    EXPECT_NE(kPlayback.Output().find("Replay controls: 2 players, entry 1 lit: [1] Ann [2] Bob"), std::string::npos)
        << kPlayback.Output();
    const std::vector<std::string> vstrLive = HudLines(m_vpPeers[0]->Output());
    ASSERT_FALSE(vstrLive.empty()) << Outputs();
    // The first death is Ann's: by Bob, or with no killer told ("by their own
    // hand"); what ends her follows the fight's turns, which follow the
    // machine's pace.
    EXPECT_TRUE(vstrLive.front().find("Bob killed Ann") != std::string::npos ||
                vstrLive.front().find("Ann died by their own hand") != std::string::npos)
        << vstrLive.front();
    EXPECT_EQ(HudLines(kPlayback.Output()), vstrLive);
    ExpectSameSteps(3, 1, SHORT_END_TURN);
}

// A LAN match opens on its briefing (three seconds here): each peer's HUD
// counts it down in the alert, each second once and in order, then the match
// runs ("TIME_TO_GO") and the alert fades; both peers step the same match.
// The host's screenshots: a second into the briefing the alert shows the
// time left over the clock counting it down ("-00:02"); eight seconds into
// the match the clock counts up and the alert is gone. The fade runs on the
// frame clock, which drops frames longer than half a second, so on a loaded
// machine it ends later than the steps say; the second picture leaves it
// six seconds for its two.
TEST_F(HudProcesses, EachPeerCountsTheFirstRoundsBriefingDownBeforeTheMatchRuns)
{
    const std::string strScript = File(0, "briefing.txt");
    std::ofstream(std::filesystem::path(SKARVEL_PROJECT_DIR) / strScript) << "20 screenshot\n220 screenshot\n300 end\n";
    std::vector<std::string> vHost = DrawingPeer();
    vHost.push_back("LANPEER_BRIEFING=3");
    ASSERT_TRUE(StartPeers({"Ann", "Bob"}, strScript, {vHost, {"LANPEER_BRIEFING=3"}})) << Outputs();
    ASSERT_TRUE(AllEnded()) << Outputs();
    const std::string strAlert = "Match HUD alert: Briefing: the round starts in 00:0";
    for (std::size_t i = 0; i < m_vpPeers.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        const std::string& strOutput = m_vpPeers[i]->Output();
        EXPECT_EQ(m_vpPeers[i]->ExitCode(), 0) << Outputs();
        EXPECT_LE(Count(i, strAlert + "3"), 1u) << "the first frame may come before the first step";
        std::size_t uiLast = 0;
        for (const char* szSecond : {"2", "1", "0"})
        {
            EXPECT_EQ(Count(i, strAlert + szSecond), 1u) << "told once, however many frames it was written";
            const std::size_t uiAt = strOutput.find(strAlert + szSecond);
            ASSERT_NE(uiAt, std::string::npos) << Outputs();
            EXPECT_GT(uiAt, uiLast) << "counted down";
            uiLast = uiAt;
        }
        const std::size_t uiGo = strOutput.find("TIME_TO_GO");
        const std::size_t uiFaded = strOutput.find("Match HUD alert faded");
        ASSERT_NE(uiGo, std::string::npos) << Outputs();
        EXPECT_LT(uiLast, uiGo) << "the alert shows before the match runs";
        ASSERT_NE(uiFaded, std::string::npos) << Outputs();
        EXPECT_GT(uiFaded, uiLast);
    }
    ExpectSameSteps(2, 1, 300);

    const std::string& strHost = m_vpPeers[0]->Output();
    const std::size_t uiSecondShot = strHost.find("Screenshot at step 220,");
    ASSERT_NE(uiSecondShot, std::string::npos) << Outputs();
    const std::string strDuring = strHost.substr(0, uiSecondShot);
    const std::string strAfter = strHost.substr(uiSecondShot);
    EXPECT_TRUE(std::regex_search(strDuring, std::regex("Screenshot window Match/Alert at [^\\n]* alpha 1\\.000 text "
                                                        "[^\\n]*the round starts in [^\\n]*00:02")))
        << strDuring.substr(strDuring.rfind("Screenshot at step"));
    EXPECT_NE(strDuring.find("Screenshot window Match/BackgroundMenu/TimeElapsed at 476.0 0.0 72.0 31.0 alpha 1.000 "
                             "text -00:02"),
              std::string::npos);
    EXPECT_TRUE(std::regex_search(strAfter, std::regex("Screenshot window Match/BackgroundMenu/TimeElapsed at [^\\n]* "
                                                       "text 00[: ](0[1-9]|1[0-2])")));
    EXPECT_EQ(strAfter.find("Screenshot window Match/Alert"), std::string::npos);
    const std::vector<std::filesystem::path> vpathShots = Screenshots(1);
    ASSERT_EQ(vpathShots.size(), 2u) << Outputs();
    EXPECT_GT(AlertPixels(vpathShots[0]), 100) << "the briefing's alert in the picture";
    EXPECT_EQ(AlertPixels(vpathShots[1]), 0) << "no alert eight seconds into the match";
}

// The whole fight played back: the same kill feed and every step's checksum,
// past the first death (the killed hero waits for the recorded match's
// respawn delay, not the level-given-at-start's none).
TEST_F(HudProcesses, TheRecordedFightPlaysBackWithTheSameKillFeedAndChecksums)
{
    ASSERT_TRUE(StartPeers({"Ann", "Bob"})) << Outputs();
    ASSERT_TRUE(AllEnded()) << Outputs();
    ASSERT_TRUE(PlayBackTheHostsRecording(800)) << Outputs();
    EXPECT_EQ(HudLines(m_vpPeers.back()->Output()), HudLines(m_vpPeers[0]->Output()));
    ExpectSameSteps(3, 1, 800);
}
} // namespace
