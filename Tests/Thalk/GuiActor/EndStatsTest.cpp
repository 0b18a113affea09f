#include "Sdk/GUI/GuiText.h"
#include "StartMenuFixture.h"
#include "Support/FullDisk.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/ReplayManager/ReplayFolderLink.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

namespace
{
using Thalk::CReplayManager;
using Thalk::CStateGuiStart;

// The replay folder of the fixture with the levels a test names and the
// launches asked for.
class CTestReplayHost final : public Thalk::CReplayFolderLink
{
public:
    CTestReplayHost() { Thalk::SetReplayScreenHost(this); }
    ~CTestReplayHost() override { Thalk::SetReplayScreenHost(nullptr); }

    bool GetLevelChecksum(const std::string& strLevel, std::uint32_t& uiChecksum) const override
    {
        const auto it = m_mapLevels.find(strLevel);
        if (it == m_mapLevels.end())
            return false;
        uiChecksum = it->second;
        return true;
    }
    bool LaunchReplay(const std::string& strName) override
    {
        m_vstrLaunched.push_back(strName);
        return true;
    }
    bool TakeShowEndGameStats() override { return std::exchange(m_bShowStats, false); }
    bool TakeReturnToReplays() override { return false; }

    std::map<std::string, std::uint32_t> m_mapLevels = {{"Demo_Tokyo", 0x1234u}};
    std::vector<std::string> m_vstrLaunched;
    bool m_bShowStats = false;
};

std::string HeroNode(const std::string& strName, int iTeam, bool bCurrent, const std::string& strValues)
{
    return "<HeroStats><CurrentHero>" + std::string(bCurrent ? "1" : "0") + "</CurrentHero><Name>" + strName +
           "</Name><Team>" + std::to_string(iTeam) + "</Team>" + strValues + "</HeroStats>";
}

std::string StatsDocument(const std::string& strScore1, const std::string& strScore2, const std::string& strHeroes)
{
    return "<MatchStats><PartyStats><MapName>Demo_Tokyo</MapName><ScoreTeam1>" + strScore1 +
           "</ScoreTeam1><ScoreTeam2>" + strScore2 + "</ScoreTeam2></PartyStats>" + strHeroes + "</MatchStats>";
}

std::unique_ptr<Sdk::CDataTree> Parse(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

// Hostile match files: values that are not finite numbers, more than five
// heroes in a team, a local hero past the fifth, defaults of missing nodes.
TEST(EndGameStatsFile, HostileDocumentsGiveFiveHeroesATeamAndFiniteValues)
{
    struct SCase
    {
        const char* szName;
        std::string strXml;
        std::size_t uiTeam1;
        std::size_t uiTeam2;
        float fFirstDistWalk;
        int iLocalTeam;
        int iLocalPosition;
    };
    std::string strNine;
    for (int i = 0; i < 9; ++i)
        strNine += HeroNode("H" + std::to_string(i), 1, i == 7, "<distwalk>" + std::to_string(i) + "</distwalk>");
    const SCase kCases[] = {
        {"NaN", StatsDocument("1", "0", HeroNode("A", 1, true, "<distwalk>nan</distwalk>")), 1, 0, 0.0f, 1, 1},
        {"infinity", StatsDocument("1", "0", HeroNode("A", 2, false, "<distwalk>-inf</distwalk>")), 0, 1, 0.0f, -1, -1},
        {"huge", StatsDocument("1", "0", HeroNode("A", 1, false, "<distwalk>1e999</distwalk>")), 1, 0, 0.0f, -1, -1},
        {"nine heroes", StatsDocument("1", "0", strNine), 5, 0, 0.0f, -1, -1},
        {"missing nodes", StatsDocument("1", "0", "<HeroStats/><HeroStats><Team>1</Team></HeroStats>"), 1, 1, 0.0f, -1,
         -1},
        {"team 0 local", StatsDocument("1", "0", HeroNode("Z", 0, true, "<distwalk>2.5</distwalk>")), 0, 1, 2.5f, 0, 1},
    };
    for (const SCase& kCase : kCases)
    {
        SCOPED_TRACE(kCase.szName);
        const auto pDocument = Parse(kCase.strXml);
        ASSERT_NE(pDocument, nullptr);
        const Thalk::CEndGameStats kStats = Thalk::ReadEndGameStats(pDocument.get());
        EXPECT_TRUE(kStats.m_bRead);
        EXPECT_EQ(kStats.m_akTeams[0].m_vValues.size(), kCase.uiTeam1);
        EXPECT_EQ(kStats.m_akTeams[1].m_vValues.size(), kCase.uiTeam2);
        for (const auto& kTeam : kStats.m_akTeams)
            for (const auto& afValues : kTeam.m_vValues)
                for (const float fValue : afValues)
                    EXPECT_TRUE(std::isfinite(fValue));
        const auto& kFirst = kCase.uiTeam1 > 0 ? kStats.m_akTeams[0] : kStats.m_akTeams[1];
        EXPECT_EQ(kFirst.m_vValues[0][1], kCase.fFirstDistWalk);
        EXPECT_EQ(kStats.m_iLocalTeam, kCase.iLocalTeam);
        EXPECT_EQ(kStats.m_iLocalPosition, kCase.iLocalPosition);
    }
    EXPECT_FALSE(Thalk::ReadEndGameStats(nullptr).m_bRead);
}

TEST(EndGameStatsFile, CellsTakeTwoDecimalsOnlyForDecimalStatisticsAboveZero)
{
    EXPECT_EQ(Thalk::FormatEndGameStat("distwalk", 1234.5f), "1234.50");
    EXPECT_EQ(Thalk::FormatEndGameStat("distwalk", 0.0f), "0");
    EXPECT_EQ(Thalk::FormatEndGameStat("herokilled", 3.0f), "3");
    EXPECT_STREQ(Thalk::GetStatUnitKey("distwalk"), "KM");
    EXPECT_STREQ(Thalk::GetStatUnitKey("herokilled"), "");
}

class EndStatsScreen : public StartMenuTest::CStartMenuTest
{
protected:
    void SetUp() override
    {
        StartMenuTest::CStartMenuTest::SetUp();
        CReplayManager::DestroyInstance();
        m_replays = m_dir.Path() / "Replay";
        std::filesystem::create_directories(m_replays);
        CReplayManager::GetInstance().SetFolder(m_replays.string());
        std::ofstream(m_replays / "ReplayList.xml") << "<ReplayList></ReplayList>\n";
        m_menuHost.m_iMode = 0;
        Thalk::DataInfoManager::GetInstance()->ResetGameEndResults();
    }
    void TearDown() override
    {
        StartMenuTest::CStartMenuTest::TearDown();
        CReplayManager::DestroyInstance();
    }
    void WriteStats(const std::string& strXml) { std::ofstream(m_replays / "MatchStats.xml") << strXml; }
    CEGUI::ItemListBase* List(int iTeam) const
    {
        return dynamic_cast<CEGUI::ItemListBase*>(
            Cegui(iTeam == 1 ? CStateGuiStart::END_STATS_LIST1 : CStateGuiStart::END_STATS_LIST2));
    }
    // The list item of a statistic in a team's list.
    CEGUI::Window* Row(int iTeam, const std::string& strLabel) const
    {
        CEGUI::ItemListBase* pList = List(iTeam);
        for (std::size_t i = 0; pList != nullptr && i < pList->getItemCount(); ++i)
            if (pList->getItemFromIndex(i)->getName() == "List" + strLabel)
                return pList->getItemFromIndex(i);
        return nullptr;
    }
    std::string Cell(int iTeam, const std::string& strLabel, int iSlot) const
    {
        CEGUI::Window* pRow = Row(iTeam, strLabel);
        const std::string strName = "List" + strLabel + "P" + std::to_string(iSlot);
        return pRow != nullptr && pRow->isChild(strName) ? Sdk::GuiToStdString(pRow->getChild(strName)->getText(), 2)
                                                         : "<no cell>";
    }
    bool HasStar(int iTeam, const std::string& strLabel, int iSlot) const
    {
        CEGUI::Window* pRow = Row(iTeam, strLabel);
        return pRow != nullptr && pRow->isChild("List" + strLabel + "P" + std::to_string(iSlot) + "StarImg");
    }
    // A best value stands on the row's ground in a face of the other cells,
    // whole in its window, its star left of its letters and within the row.
    void ExpectStarBesideItsValue(int iTeam, const std::string& strLabel, int iSlot) const
    {
        ASSERT_TRUE(HasStar(iTeam, strLabel, iSlot));
        CEGUI::Window* pRow = Row(iTeam, strLabel);
        const std::string strName = "List" + strLabel + "P" + std::to_string(iSlot);
        const CEGUI::Window* pValue = pRow->getChild(strName);
        const CEGUI::Rectf kStar = pRow->getChild(strName + "StarImg")->getUnclippedOuterRect().get();
        const CEGUI::Rectf kValue = pValue->getUnclippedOuterRect().get();
        const CEGUI::Rectf kItem = pRow->getUnclippedOuterRect().get();
        ASSERT_NE(pValue->getFont(), nullptr);
        EXPECT_EQ(pValue->getProperty("Font").find("Border"), CEGUI::String::npos);
        // The text look keeps its letters 4 pixels inside the cell.
        EXPECT_LE(kStar.right(), kValue.left() + 4.0f) << "the star reaches under the letters";
        EXPECT_GT(kStar.right(), kValue.left()) << "the star stands apart from its value";
        EXPECT_GE(kStar.top(), kItem.top());
        EXPECT_LE(kStar.bottom(), kItem.bottom());
        EXPECT_GE(kStar.getWidth(), 0.5f * kItem.getHeight()) << "a star too small to be seen";
    }

    std::filesystem::path m_replays;
    CTestReplayHost m_replayHost;
};

// Three heroes against two: the names with the local one in gold, the
// winner's star, 24 rows a list with their looks by the statistic's index,
// empty cells where a team has no hero, the best cells' stars beside their
// values, the local column in gold except its best cell.
TEST_F(EndStatsScreen, BothTeamsTablesStarTheBestAndGildTheLocalColumn)
{
    WriteStats(StatsDocument("10", "9",
                             HeroNode("Ann", 1, false, "<herokilled>3</herokilled><distwalk>1234.5</distwalk>") +
                                 HeroNode("Bob", 1, true, "<herokilled>5</herokilled><death>2</death>") +
                                 HeroNode("Cyd", 1, false, "") +
                                 HeroNode("Dan", 2, false, "<herokilled>5</herokilled>") +
                                 HeroNode("E#color#FF0000FFvil", 2, false, "<death>1</death>")));
    Start();
    m_replayHost.m_bShowStats = true;
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(5);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::ENDSTAT);
    EXPECT_EQ(TextOf("EndGameStats/Decor/MapTitle"), "Demo_Tokyo");
    EXPECT_EQ(TextOf("EndGameStats/Decor/Score"), "10 - 9");
    EXPECT_TRUE(IsShown("EndGameStats/Decor/StarDeco")) << "10 beats 9 as integers";
    EXPECT_FLOAT_EQ(Cegui("EndGameStats/Decor/StarDeco")->getXPosition().d_scale,
                    Cegui("EndGameStats/Decor/Team1Deco")->getXPosition().d_scale);
    EXPECT_EQ(TextOf("EndGameStats/Decor/BackList1/Header/P1"), "Ann");
    EXPECT_EQ(TextOf("EndGameStats/Decor/BackList1/Header/P2"), "#color#FFE05AFFBob#/color#");
    EXPECT_EQ(TextOf("EndGameStats/Decor/BackList1/Header/P4"), "");
    // A name's markup does not act; a name wider than its column ends with
    // "..." within it.
    const std::string strEvil = TextOf("EndGameStats/Decor/BackList2/Header/P2");
    const std::string strWhole = Sdk::EscapeGuiMarkup("E#color#FF0000FFvil");
    EXPECT_TRUE(strEvil == strWhole || (strEvil.size() > 3 && strEvil.compare(strEvil.size() - 3, 3, "...") == 0 &&
                                        strWhole.rfind(strEvil.substr(0, strEvil.size() - 3), 0) == 0))
        << strEvil;
    EXPECT_EQ(strEvil.rfind(Sdk::EscapeGuiMarkup("E#"), 0), 0u) << strEvil;
    const CEGUI::Window* pEvil = Cegui("EndGameStats/Decor/BackList2/Header/P2");
    ASSERT_NE(pEvil, nullptr);
    ASSERT_NE(pEvil->getFont(), nullptr);
    EXPECT_LE(pEvil->getFont()->getTextExtent(pEvil->getText()), pEvil->getPixelSize().d_width);
    ASSERT_NE(List(1), nullptr);
    EXPECT_EQ(List(1)->getItemCount(), 24u);
    EXPECT_EQ(List(2)->getItemCount(), 24u);
    EXPECT_EQ(Row(1, "patrolkill")->getType(), "ThalkLook/SmallListboxItemRed10");
    EXPECT_EQ(Row(1, "healgiven")->getType(), "ThalkLook/SmallListboxItemRed10");
    EXPECT_EQ(Row(1, "herokilled")->getType(), "ThalkLook/SmallListboxItemRed10");
    EXPECT_EQ(Row(1, "death")->getType(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(Row(1, "killwthtodie"), nullptr);
    // herokilled: 3, 5, 0 against 5, 0: both fives starred, the local one plain.
    EXPECT_TRUE(HasStar(1, "herokilled", 2));
    EXPECT_TRUE(HasStar(2, "herokilled", 1));
    EXPECT_FALSE(HasStar(1, "herokilled", 1));
    EXPECT_EQ(Cell(1, "herokilled", 2), "5");
    EXPECT_EQ(Cell(1, "herokilled", 1), "3");
    EXPECT_EQ(Cell(1, "herokilled", 4), "");
    EXPECT_EQ(Cell(2, "herokilled", 3), "");
    // A best value stands on the row's ground in a face of the other cells,
    // its star left of its letters and level with them, both within the row.
    EXPECT_EQ(Row(1, "herokilled")->getChild("ListherokilledP2")->getProperty("Font"), "Qlassik_TB-8");
    for (const auto& [iTeam, strLabel, iSlot] : {std::tuple{1, "herokilled", 2}, std::tuple{2, "herokilled", 1},
                                                 std::tuple{1, "death", 2}, std::tuple{1, "distwalk", 1}})
    {
        SCOPED_TRACE(strLabel + std::string(" of team ") + std::to_string(iTeam));
        ExpectStarBesideItsValue(iTeam, strLabel, iSlot);
        const CEGUI::Window* pValue =
            Row(iTeam, strLabel)->getChild("List" + std::string(strLabel) + "P" + std::to_string(iSlot));
        EXPECT_LE(pValue->getFont()->getTextExtent(pValue->getText()), pValue->getPixelSize().d_width - 8.0f)
            << "the value is cut";
    }
    // death: the local hero's 2 is the best; its distwalk 0 is gold.
    EXPECT_TRUE(HasStar(1, "death", 2));
    EXPECT_EQ(Cell(1, "distwalk", 2), "#color#FFE05AFFKM#/color#") << "the unit label as the fixture shows it";
    EXPECT_FALSE(HasStar(1, "sleep", 1)) << "all ten zero: no star";
    EXPECT_EQ(TextOf("EndGameStats/Decor/moneyTeam1"), "WAITINGSERVERINFO") << "outside the game center";
    EXPECT_FALSE(IsShown("EndGameStats/Decor/AwardBut"));
    EXPECT_FALSE(IsShown("EndGameStats/Decor/SaveReplay")) << "no replay was written in this run";
    EXPECT_TRUE(WaitBoxes().empty());

    // Leaving empties both lists and the cache's results.
    Thalk::DataInfoManager::GetInstance()->m_bStatsOk = true;
    EXPECT_TRUE(m_pState->CloseEndGameStats());
    EXPECT_FALSE(Thalk::DataInfoManager::GetInstance()->m_bStatsOk);
    GameFrames(30);
    EXPECT_FALSE(IsShown("EndGameStats"));
    EXPECT_EQ(List(1)->getItemCount(), 0u);
}

// A best value too wide for every face keeps itself and its star within its
// column and the little its neighbours leave free: its end is lost there,
// not written over the next column's value.
TEST_F(EndStatsScreen, ABestValueTooWideForEveryFaceStaysInItsColumn)
{
    WriteStats(StatsDocument("1", "0",
                             HeroNode("Ann", 1, false, "<herokilled>1e30</herokilled>") +
                                 HeroNode("Bob", 1, false, "<herokilled>3</herokilled>") +
                                 HeroNode("Cyd", 1, false, "")));
    Start();
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(3);
    ExpectStarBesideItsValue(1, "herokilled", 1);
    CEGUI::Window* pRow = Row(1, "herokilled");
    const float fSecond = pRow->getChild("ListherokilledP2")->getUnclippedOuterRect().get().left();
    const float fPitch = pRow->getChild("ListherokilledP3")->getUnclippedOuterRect().get().left() - fSecond;
    ASSERT_GT(fPitch, 0.0f);
    // Columns 0.133 wide every 0.134 of the row; 0.08 of a column's width free each side.
    const float fColumn = fPitch * 0.133f / 0.134f;
    const float fLeft = fSecond - fPitch - 0.08f * fColumn - 1.0f;
    const float fRight = fSecond - fPitch + fColumn + 0.08f * fColumn + 1.0f;
    EXPECT_GE(pRow->getChild("ListherokilledP1StarImg")->getUnclippedOuterRect().get().left(), fLeft);
    EXPECT_LE(pRow->getChild("ListherokilledP1")->getUnclippedOuterRect().get().right() - 4.0f, fRight);
}

// Equal scores hide the star; a missing file still gives 24 empty rows.
TEST_F(EndStatsScreen, EqualScoresHideTheStarAndAMissingFileLeavesEmptyCells)
{
    WriteStats(StatsDocument("3", "3", HeroNode("Ann", 1, false, "<death>4</death>")));
    Start();
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(3);
    EXPECT_FALSE(IsShown("EndGameStats/Decor/StarDeco"));
    std::filesystem::remove(m_replays / "MatchStats.xml");
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(3);
    EXPECT_EQ(TextOf("EndGameStats/Decor/MapTitle"), "");
    EXPECT_EQ(List(1)->getItemCount(), 24u);
    EXPECT_EQ(Cell(1, "death", 1), "");
}

// In the game center: the gains when the end succeeded, the reason's box
// when it failed, the waiting box until the notice comes.
TEST_F(EndStatsScreen, TheMoneyPanelFollowsTheGameCentersEndOfGame)
{
    WriteStats(StatsDocument("1", "0", HeroNode("Ann", 1, true, "")));
    m_menuHost.m_iMode = StartMenuTest::CRecordingStartMenuHost::MODE_ONLINE;
    auto* pCache = Thalk::DataInfoManager::GetInstance();
    Start();
    pCache->m_bStatsOk = true;
    pCache->m_uGainTeam1 = 120;
    pCache->m_uGainTeam2 = 45;
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(3);
    EXPECT_EQ(TextOf("EndGameStats/Decor/moneyTeam1"), "120");
    EXPECT_EQ(TextOf("EndGameStats/Decor/MoneyTeam2"), "45");

    // Each close resets the results: the next ones are set after leaving.
    m_pState->GotoLogin();
    pCache->m_bGameEndFailed = true;
    pCache->m_eNoStatsReason = 2;
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(3);
    EXPECT_EQ(OkBox(), "TITLE_SENDSTATFAILED | TEXT_SENDSTATFAILED_NOTENOUGHPLAYERS");
    EXPECT_EQ(TextOf("EndGameStats/Decor/MoneyTeam2"), "TITLE_SENDSTATFAILED");
    HideOkBox();

    // The close reset the results: without statistics sent nothing waits
    // (no verdict would come); with them the next opening waits with box 20.
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(3);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(TextOf("EndGameStats/Decor/MoneyTeam2"), "WAITINGSERVERINFO");
    m_pState->GotoLogin();
    pCache->m_bStatsSent = true;
    ASSERT_TRUE(m_pState->GotoEndGameStats());
    GameFrames(3);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_WAIT_STATS});
    Thalk::GC::EventNoticeGameEndSucceded kSucceeded;
    kSucceeded.GetData().set_virtualmoneygaint1(7);
    kSucceeded.GetData().set_virtualmoneygaint2(9);
    Deliver(kSucceeded);
    GameFrames(3);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(TextOf("EndGameStats/Decor/moneyTeam1"), "7");
    EXPECT_EQ(TextOf("EndGameStats/Decor/MoneyTeam2"), "9");

    pCache->m_eNoStatsReason = 42;
    Thalk::GC::EventNoticeGameEndFailed kFailed;
    Deliver(kFailed);
    GameFrames(3);
    EXPECT_EQ(OkBox(), "TITLE_SENDSTATFAILED | TEXT_SENDSTATFAILED") << "an unknown reason";
}

// The menus entered after a match open its statistics instead of the login.
TEST_F(EndStatsScreen, EnteringAfterAMatchOpensTheStatistics)
{
    WriteStats(StatsDocument("1", "0", HeroNode("Ann", 1, true, "")));
    m_replayHost.m_bShowStats = true;
    Start();
    GameFrames(3);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::ENDSTAT);
    EXPECT_FALSE(m_replayHost.m_bShowStats) << "taken once";
    ClickWindow(Cegui("EndGameStats/BackmenuBut"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN) << "without the game center the menus start again";
}
} // namespace

namespace
{
class ReplaysScreen : public EndStatsScreen
{
protected:
    // A recording of this run at the minute, with its level, checksum and
    // version, two players of team 1 and one of team 2; its name.
    std::string Record(int iMinute, const std::string& strLevel = "Demo_Tokyo", std::uint32_t uiChecksum = 0x1234u,
                       const std::string& strVersion = "1.2.3.4")
    {
        CReplayManager& kManager = CReplayManager::GetInstance();
        kManager.Reset();
        Thalk::CReplayHeader& kHeader = kManager.GetHeader();
        kHeader.m_strLevelName = strLevel;
        kHeader.m_uiLevelChecksum = uiChecksum;
        kHeader.m_strVersion = strVersion;
        kHeader.m_iRoundNumber = 1;
        kHeader.m_iGameMode = 0;
        for (const auto& [iTeam, szPlayer, szHero] : {std::tuple<int, const char*, const char*>{1, "Ann", "Wiz"},
                                                      {1, "Bob", "Thi#color#FF0000FFef"},
                                                      {2, "Cyd", "Exe"}})
        {
            Thalk::CReplayPlayer kPlayer;
            kPlayer.m_iId = static_cast<std::int32_t>(kHeader.m_vkPlayers.size()) + 1;
            kPlayer.m_iTeam = iTeam;
            kPlayer.m_strPlayerName = szPlayer;
            kPlayer.m_strCharacterName = szHero;
            kPlayer.m_strHeroType = "Wizard";
            kHeader.m_vkPlayers.push_back(kPlayer);
        }
        EXPECT_TRUE(kManager.StartRecording(27, 12, 2026, 10, iMinute));
        EXPECT_TRUE(kManager.StopRecording(2, 1));
        return kManager.GetRecordName();
    }
    void WriteList(const std::vector<std::string>& vstrNames)
    {
        std::ofstream list(m_replays / "ReplayList.xml");
        list << "<ReplayList>";
        for (const std::string& strName : vstrNames)
            list << "<Replay>" << strName << "</Replay>";
        list << "</ReplayList>\n";
    }
    std::vector<std::string> Listed() const { return CReplayManager::GetInstance().ReadReplayList(); }
    CEGUI::ItemListBase* ReplayList() const
    {
        return dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::REPLAY_LIST_WINDOW));
    }
    std::string RowCell(std::size_t uiRow, const std::string& strCell) const
    {
        CEGUI::Window* pItem = ReplayList()->getItemFromIndex(uiRow);
        const std::string strName = Sdk::GuiToStdString(pItem->getName(), 2) + strCell;
        return pItem->isChild(strName) ? Sdk::GuiToStdString(pItem->getChild(strName)->getText(), 2) : "<no cell>";
    }
};

// Only the replays this game can play are rows: a name out of the folder,
// a reserved name, an unreadable file, an old version, an unknown level and
// another checksum are skipped; the names keep the list's index, the IDs
// the row's.
TEST_F(ReplaysScreen, OnlyPlayableReplaysAreListedWithTheirTeamsScoreLevelAndDate)
{
    const std::string strFirst = Record(1);
    const std::string strOld = Record(2, "Demo_Tokyo", 0x1234u, "0.6.0.0");
    const std::string strUnknown = Record(3, "Nowhere");
    const std::string strOther = Record(4, "Demo_Tokyo", 0x9999u);
    const std::string strLast = Record(5);
    WriteList({strFirst, "../x", "ReplayList", "missing", strOld, strUnknown, strOther, strLast});
    Start();
    ASSERT_TRUE(m_pState->GotoReplays());
    GameFrames(5);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::REPLAY);
    ASSERT_NE(ReplayList(), nullptr);
    ASSERT_EQ(m_pState->GetListedReplays().size(), 2u);
    ASSERT_EQ(ReplayList()->getItemCount(), 2u);
    EXPECT_EQ(ReplayList()->getItemFromIndex(0)->getName(), "ReplayItem0");
    EXPECT_EQ(ReplayList()->getItemFromIndex(1)->getName(), "ReplayItem7");
    EXPECT_EQ(ReplayList()->getItemFromIndex(1)->getID(), 1u);
    EXPECT_EQ(ReplayList()->getItemFromIndex(1)->getType(), "ThalkLook/SmallListboxItemRed10");
    EXPECT_EQ(RowCell(0, "Name"), strFirst);
    EXPECT_EQ(RowCell(0, "VS"), "2V1");
    EXPECT_EQ(RowCell(0, "Score"), "2 - 1");
    EXPECT_EQ(RowCell(0, "Map"), "Demo_Tokyo");
    EXPECT_EQ(RowCell(0, "Date"), "12/27/26");
    const std::string strDescription = m_pState->GetListedReplays()[0].GetDescription();
    EXPECT_EQ(strDescription, "#color#6BBAD3FFAnn (Wiz)\nBob (" + Sdk::EscapeGuiMarkup("Thi#color#FF0000FFef") +
                                  ")\n#/color#\n----- VS----\n\n#color#DC0A0AFFCyd (Exe)\n#/color#");

    // Launching the selected row plays that replay.
    ClickWindow(ReplayList()->getItemFromIndex(1));
    ClickWindow(Cegui("ReplayManagement/LaunchReplay"));
    EXPECT_EQ(m_replayHost.m_vstrLaunched, std::vector<std::string>{strLast});
}

// Each row's hint names the replay and its level and lists both teams' players;
// the rows made again after a deletion keep one hint each, and leaving the
// screen drops them.
TEST_F(ReplaysScreen, EachRowsHintNamesTheReplayAndListsItsTeams)
{
    const std::string strFirst = Record(1);
    const std::string strSecond = Record(2, "Demo_Tokyo");
    Start();
    ASSERT_TRUE(m_pState->GotoReplays());
    GameFrames(5);
    ASSERT_EQ(ReplayList()->getItemCount(), 2u);
    EXPECT_EQ(RunTimeHintsOf("ReplayManagement"), 2u);
    HoverWindow(ReplayList()->getItemFromIndex(1), true);
    ASSERT_NE(ShownHint(), nullptr);
    EXPECT_EQ(ShownHint()->GetOwner(), ReplayList()->getItemFromIndex(1));
    EXPECT_EQ(ShownHint()->GetTitle(), strSecond + " (Demo_Tokyo)");
    EXPECT_EQ(ShownHint()->GetText(), m_pState->GetListedReplays()[1].GetDescription());
    HoverWindow(ReplayList()->getItemFromIndex(1), false);

    ClickWindow(ReplayList()->getItemFromIndex(0)->getChild("ReplayItem0Supp"));
    ClickWindow(Cegui("YesNoDialBox/Choix/Yes"));
    GameFrames(3);
    ASSERT_EQ(ReplayList()->getItemCount(), 1u);
    EXPECT_EQ(RunTimeHintsOf("ReplayManagement"), 1u);
    HoverWindow(ReplayList()->getItemFromIndex(0), true);
    EXPECT_EQ(ShownHint()->GetTitle(), strSecond + " (Demo_Tokyo)");
    HoverWindow(ReplayList()->getItemFromIndex(0), false);
    m_pState->CloseReplays();
    EXPECT_EQ(RunTimeHintsOf("ReplayManagement"), 0u);
}

// The delete cross asks; Yes drops the entry and the file, the row goes.
TEST_F(ReplaysScreen, DeletesYesRemovesTheEntryAndTheFile)
{
    const std::string strFirst = Record(1);
    const std::string strSecond = Record(2);
    Start();
    ASSERT_TRUE(m_pState->GotoReplays());
    GameFrames(5);
    ASSERT_EQ(ReplayList()->getItemCount(), 2u);
    CEGUI::Window* pItem = ReplayList()->getItemFromIndex(0);
    ClickWindow(pItem->getChild("ReplayItem0Supp"));
    EXPECT_EQ(TextOf("YesNoDialBox/Bando/Titre"), "TITLE_CONFIRM_DELETE_REPLAY");
    ClickWindow(Cegui("YesNoDialBox/Choix/Yes"));
    GameFrames(3);
    EXPECT_EQ(Listed(), std::vector<std::string>{strSecond});
    EXPECT_FALSE(std::filesystem::exists(m_replays / (strFirst + ".skv")));
    EXPECT_TRUE(std::filesystem::exists(m_replays / (strSecond + ".skv")));
    ASSERT_EQ(ReplayList()->getItemCount(), 1u);
    EXPECT_EQ(RowCell(0, "Name"), strSecond);
}

// The save's names: the replay naming rule, the three file names of the
// folder refused in any case, an existing name only when asked to replace.
TEST_F(ReplaysScreen, SavingTheLastReplayChecksTheNameAndListsOnlyAWholeCopy)
{
    const std::string strLast = Record(1);
    Start();
    struct SCase
    {
        std::string strName;
        bool bReplace;
        CStateGuiStart::ESaveReplay eResult;
    };
    const SCase kCases[] = {
        {"", false, CStateGuiStart::SAVE_REPLAY_BAD_NAME},
        {"../x", false, CStateGuiStart::SAVE_REPLAY_BAD_NAME},
        {"a.b", false, CStateGuiStart::SAVE_REPLAY_BAD_NAME},
        {std::string(33, 'a'), false, CStateGuiStart::SAVE_REPLAY_BAD_NAME},
        {"ReplayList", false, CStateGuiStart::SAVE_REPLAY_RESERVED_NAME},
        {"matchstats", false, CStateGuiStart::SAVE_REPLAY_RESERVED_NAME},
        {"LASTREPLAY", false, CStateGuiStart::SAVE_REPLAY_RESERVED_NAME},
        {"Keep_1", false, CStateGuiStart::SAVE_REPLAY_DONE},
        {"Keep_1", false, CStateGuiStart::SAVE_REPLAY_EXISTS},
        {"Keep_1", true, CStateGuiStart::SAVE_REPLAY_DONE},
    };
    for (const SCase& kCase : kCases)
        EXPECT_EQ(m_pState->SaveLastReplayAs(kCase.strName, kCase.bReplace), kCase.eResult) << kCase.strName;
    EXPECT_EQ(Listed(), (std::vector<std::string>{strLast, "Keep_1"}));
    std::string strCopy;
    std::string strSource;
    ASSERT_TRUE(Sdk::ReadWholeFile(Sdk::CPath((m_replays / "Keep_1.skv").string()), strCopy));
    ASSERT_TRUE(Sdk::ReadWholeFile(Sdk::CPath((m_replays / (strLast + ".skv")).string()), strSource));
    EXPECT_EQ(strCopy, strSource);
    for (const char* szName : {"ReplayList.skv", "MatchStats.skv", "LastReplay.xml", "x.skv"})
        EXPECT_FALSE(std::filesystem::exists(m_replays / szName)) << szName;

    // The pop-up: a typed name saved, the pop-up gone; a reserved one refused with a box.
    ASSERT_TRUE(m_pState->OpenSaveReplayPopUp(CEGUI::EventArgs()));
    GameFrames(3);
    Cegui(CStateGuiStart::SAVE_REPLAY_BOX)->setText("Keep_2");
    ClickWindow(Cegui("PopUpSaveReplay/Back/Validbutton"));
    EXPECT_FALSE(IsShown("PopUpSaveReplay"));
    EXPECT_EQ(Listed().back(), "Keep_2");
    ASSERT_TRUE(m_pState->OpenSaveReplayPopUp(CEGUI::EventArgs()));
    GameFrames(3);
    Cegui(CStateGuiStart::SAVE_REPLAY_BOX)->setText("MatchStats");
    ClickWindow(Cegui("PopUpSaveReplay/Back/Validbutton"));
    EXPECT_EQ(OkBox(), "TITLE_REPLAYNAME_RESERVED | TEXT_REPLAYNAME_RESERVED");
    EXPECT_TRUE(IsShown("PopUpSaveReplay"));
}

// The statistics screen answers its buttons again once the save pop-up is
// gone: Back leaves it (for the menus' start again, without the game center).
TEST_F(ReplaysScreen, TheStatisticsButtonsAnswerAfterTheSavePopUp)
{
    Record(1);
    WriteStats(StatsDocument("1", "0", HeroNode("Ann", 1, true, "")));
    m_replayHost.m_bShowStats = true;
    Start();
    GameFrames(3);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::ENDSTAT);
    ClickWindow(Cegui("EndGameStats/Decor/SaveReplay"));
    ASSERT_TRUE(IsShown("PopUpSaveReplay"));
    Cegui(CStateGuiStart::SAVE_REPLAY_BOX)->setText("Keep_3");
    ClickWindow(Cegui("PopUpSaveReplay/Back/Validbutton"));
    EXPECT_EQ(Listed().back(), "Keep_3");
    GameFrames(60);
    EXPECT_FALSE(IsShown("PopUpSaveReplay"));
    ClickWindow(Cegui("EndGameStats/BackmenuBut"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
}

// The top menu's Replays tab opens the replays screen from the statistics,
// the replay of the match listed.
TEST_F(ReplaysScreen, TheReplaysTabOpensTheReplaysScreen)
{
    const std::string strLast = Record(2);
    WriteList({strLast});
    WriteStats(StatsDocument("1", "0", HeroNode("Ann", 1, true, "")));
    m_replayHost.m_bShowStats = true;
    Start();
    GameFrames(3);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::ENDSTAT);
    ClickWindow(Cegui("TopMenu/Replay/button"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::REPLAY);
    ASSERT_NE(ReplayList(), nullptr);
    EXPECT_EQ(ReplayList()->getItemCount(), 1u);
}

// A disk that fills up during the copy: nothing listed, no file, no temporary.
TEST_F(ReplaysScreen, AFullDiskDuringTheSaveListsNothingAndLeavesNoFile)
{
    const std::string strLast = Record(1);
    Start();
    const std::uintmax_t uiSize = std::filesystem::file_size(m_replays / (strLast + ".skv"));
    ASSERT_GT(uiSize, 64u);
    const int iSaved = ::Test::SaveUnderFileSizeLimit(
        [&] { return m_pState->SaveLastReplayAs("Keep", false) == CStateGuiStart::SAVE_REPLAY_DONE; },
        static_cast<rlim_t>(uiSize / 2));
    EXPECT_EQ(iSaved, 0);
    EXPECT_EQ(Listed(), std::vector<std::string>{strLast});
    EXPECT_EQ(::Test::NamesIn(m_replays), (std::vector<std::string>{strLast + ".skv", "ReplayList.xml"}));
}
} // namespace

namespace
{
using LearnToPlayLaunch = StartMenuTest::CStartMenuTest;

// The launch asks first; Yes sends the one-player tutorial game whatever
// the level says; in a game the launch is refused and nothing is sent.
TEST_F(LearnToPlayLaunch, YesSendsTheOnePlayerTutorialGameAndAGameInProgressRefuses)
{
    Start();
    ASSERT_TRUE(m_pState->GotoLearnToPlay(CEGUI::EventArgs()));
    GameFrames(20);
    EXPECT_EQ(TextOf("LearnToPlay/Window/Bando/Titre"), "LEARNTOPLAY");
    ClickWindow(Cegui("LearnToPlay/Launch/Button"));
    EXPECT_EQ(TextOf("YesNoDialBox/Bando/Titre"), "ASKSLAUNCHTUTO_TITLE");
    ClickWindow(Cegui("YesNoDialBox/Choix/Yes"));
    ASSERT_FALSE(m_menuHost.Types().empty());
    EXPECT_EQ(m_menuHost.Types().back(), "CreateGameRequest");
    const auto kRequest = m_menuHost.Last<Thalk::GC::Matchmaking::CreateGameRequest>();
    EXPECT_EQ(kRequest.minplayers(), 1u);
    EXPECT_EQ(kRequest.maxplayers(), 1u);
    EXPECT_EQ(kRequest.gametype(), Thalk::GC::Matchmaking::Free);
    EXPECT_EQ(kRequest.gamemode(), Thalk::GC::Matchmaking::OneChestForAll);
    EXPECT_TRUE(kRequest.restricted());
    EXPECT_FALSE(kRequest.has_password());
    EXPECT_EQ(kRequest.gamename(), "Marrak-test");
    EXPECT_EQ(kRequest.levelname(), "L2P_Solo");
    EXPECT_EQ(kRequest.nbrounds(), 1u);
    EXPECT_EQ(kRequest.roundlength(), 5u);

    const std::size_t uiSent = m_menuHost.m_vRequests.size();
    Thalk::DataInfoManager::GameData kGame;
    kGame.set_id(77);
    Thalk::DataInfoManager::GetInstance()->SetCurrentGame(kGame);
    ClickWindow(Cegui("LearnToPlay/Launch/Button"));
    EXPECT_EQ(OkBox(), "CANTLAUNCHTUTO_INWAITING_TITLE | CANTLAUNCHTUTO_INWAITING_TEXT");
    EXPECT_EQ(m_menuHost.m_vRequests.size(), uiSent);
    Thalk::DataInfoManager::GetInstance()->SetCurrentGame(Thalk::DataInfoManager::GameData());
}
} // namespace
