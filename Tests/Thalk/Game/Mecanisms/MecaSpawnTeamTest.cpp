/*
 * Checks the team spawn point: how team names are parsed, what Init keeps and reports, which
 * states it accepts, and what its checksum, actions and dump contain. Most tests build the point
 * on the stack with a null node and feed it settings parsed from a short XML string. The SetState
 * test goes through the CMecanismManager singleton instead, so it destroys that instance before
 * and after its work to keep its mechanism out of other tests.
 */
#include "Sdk/Common/AssertCapture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Game/Mecanisms/MecaSpawnTeam.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace Thalk;

// The added root keeps an empty fragment a document: "" becomes <Meca></Meca>, settings without a
// "Team" tag. The caller owns the tree; a temporary passed as Settings(...).get() lives until the
// Init call has returned.
std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, "<Meca>" + strXml + "</Meca>", false, false));
}

TEST(MecaSpawnTeam, TeamNamesAreReadIgnoringCaseAndAnyOtherIsUnknown)
{
    for (const auto& [strName, iTeam] : std::vector<std::pair<std::string, int32_t>>{
             {"Neutral", 0}, {"team1", 1}, {"TEAM2", 2}, {"Unknown", 3}, {"Blue", 3}, {"", 3}, {"Team12", 3}})
        EXPECT_EQ(ParseTeamName(strName), iTeam) << strName;
}

// "team2" is team 2; "Blue" is team 3 with a report; no "Team" keeps 0.
TEST(MecaSpawnTeam, InitReadsTheTeamAndReportsAnUnknownOne)
{
    ::Test::CAssertCapture kLog;
    const std::string strReport = "Invalid Team For MecaSpawnTeam; Valid Team: Neutral,Team1,Team2";
    // The log spans the whole loop, so these are running totals: each entry has to be compared
    // with the one before it, not with zero.
    std::vector<std::size_t> vuiReports;
    for (const auto& [strXml, iTeam] : std::vector<std::pair<std::string, int32_t>>{
             {"<Team>team2</Team>", 2}, {"<Team>Blue</Team>", 3}, {"", 0}, {"<Team>Blue</Team>", 3}})
    {
        // A new point for each case, so that the settings without a team show the default 0 and
        // not the 3 left by "Blue".
        MecaSpawnTeam kPoint(nullptr, "SpawnTeam");
        EXPECT_EQ(kPoint.GetType(), MECA_SPAWN_TEAM);
        // An unknown team is reported but does not fail the load; only null settings do, as
        // checked at the end.
        EXPECT_TRUE(kPoint.Init(Settings(strXml).get(), ""));
        EXPECT_EQ(kPoint.GetSpawnTeam(), iTeam) << strXml;
        vuiReports.push_back(kLog.CountMessage(strReport));
    }
    EXPECT_EQ(vuiReports[0], 0u);
    EXPECT_GT(vuiReports[1], 0u);
    EXPECT_EQ(vuiReports[2], vuiReports[1]) << "no team, no report";
    MecaSpawnTeam kPoint(nullptr, "SpawnTeam");
    EXPECT_FALSE(kPoint.Init(nullptr, ""));
}

TEST(MecaSpawnTeam, OnlyTheSpawnStatesAreValidAndTheChecksumAddsTheTeam)
{
    MecaSpawnTeam kPoint(nullptr, "SpawnTeam");
    for (int32_t iState = 0; iState < MECA_STATE_COUNT; ++iState)
        EXPECT_EQ(kPoint.IsValidState(iState),
                  iState == MECA_SPAWN_ZONE_ACTIVE || iState == MECA_SPAWN_ZONE_SPAWN || iState == MECA_STATE_UNKNOWN)
            << iState;
    kPoint.UpdateCrc();
    // Taken with the default team 0, so the other terms of the sum cancel out and the difference
    // of 2 below is the team alone.
    const float fNeutral = kPoint.GetCrc();
    ASSERT_TRUE(kPoint.Init(Settings("<Team>Team2</Team>").get(), ""));
    kPoint.UpdateCrc();
    EXPECT_EQ(kPoint.GetCrc(), fNeutral + 2.0f);
}

// "SetState" is asked through the manager only while the point spawns; it
// names no hero (one log line), and without a parameter it fails.
TEST(MecaSpawnTeam, SetStateActsOnlyInTheSpawnState)
{
    CMecanismManager::DestroyInstance();
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    NiNodePtr spNode = new NiNode();
    // The cast holds because 8 is the type number of MecaSpawnTeam, the one its dump prints. The
    // pointer is good until DestroyInstance.
    auto* pPoint = static_cast<MecaSpawnTeam*>(kManager.AddMecanism(kManager.CreateMecanism(spNode, "Spawn", 8)));
    ASSERT_NE(pPoint, nullptr);
    ::Test::CCaptureLog kLog;
    EXPECT_TRUE(pPoint->ExecuteAction("SetState", {"SpawnZone_Spawn"}, nullptr));
    EXPECT_EQ(pPoint->GetState(), MECA_STATE_UNKNOWN) << "not spawning: nothing";
    ASSERT_TRUE(pPoint->SetState(MECA_SPAWN_ZONE_SPAWN, nullptr));
    EXPECT_FALSE(pPoint->ExecuteAction("SetState", {}, nullptr));
    EXPECT_TRUE(pPoint->ExecuteAction("Open", {"SpawnZone_Active"}, nullptr));
    EXPECT_EQ(pPoint->GetState(), MECA_SPAWN_ZONE_SPAWN);
    EXPECT_TRUE(pPoint->ExecuteAction("SetState", {"SpawnZone_Active"}, nullptr));
    EXPECT_EQ(pPoint->GetState(), MECA_SPAWN_ZONE_ACTIVE);
    // Of the four actions above only the last one, a valid "SetState" while spawning, may write
    // this line.
    int iLines = 0;
    for (const std::string& strLine : kLog.m_output.Texts())
        iLines += strLine.find("MecaSpawnTeam Spawn : no hero") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iLines, 1);
    CMecanismManager::DestroyInstance();
}

TEST(MecaSpawnTeam, TheDumpNamesTheTeamBetweenItsBanners)
{
    MecaSpawnTeam kPoint(nullptr, "SpawnTeam");
    ASSERT_TRUE(kPoint.Init(Settings("<Team>Team1</Team>").get(), ""));
    ::Test::CCaptureLog kLog;
    kPoint.DumpInfo(&kLog.m_log);
    const std::vector<std::string> v = kLog.m_output.Texts();
    // The exact count also catches an extra line between the banners.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NE(v[0].find("********** MecaSpawnTeam General Infos ***********"), std::string::npos);
    EXPECT_NE(v[1].find("Mecanism infos ->Type=(8)"), std::string::npos);
    EXPECT_NE(v[2].find("MecaSpawnTeam infos ->m_eTeamId=(1) "), std::string::npos);
    EXPECT_NE(v[3].find("********** MecaSpawnTeam FIN Infos ***********"), std::string::npos);
}
} // namespace
