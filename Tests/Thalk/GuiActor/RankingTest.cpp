#include "StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiRightClickManager.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;

class Ranking : public CStartMenuTest
{
protected:
    void Open()
    {
        Start();
        ASSERT_TRUE(m_pState->GotoRanking());
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::STAT);
    }

    // One answer: rows of (user, hero, value), computed on 27/12 at 23:05:09.
    static void Answer(Thalk::GC::EventHeroStatRanking& kEvent,
                       const std::vector<std::tuple<std::string, std::string, float>>& vRows)
    {
        auto& kData = kEvent.GetData();
        auto* pDate = kData.mutable_datecomputed();
        pDate->set_day(27);
        pDate->set_month(12);
        pDate->set_hour(23);
        pDate->set_minute(5);
        pDate->set_second(9);
        std::uint32_t uiId = 1;
        for (const auto& [strUser, strHero, fValue] : vRows)
        {
            auto* pRow = kData.add_lstrankingdata();
            pRow->set_username(strUser);
            pRow->set_iduser(uiId);
            pRow->set_heroname(strHero);
            pRow->set_idhero(100 + uiId++);
            pRow->set_statname("gamewin");
            pRow->set_statvalue(fValue);
        }
    }

    // The world list's cells, row by row: "rank|hero|user|value".
    std::vector<std::string> WorldRows() const
    {
        std::vector<std::string> vRows;
        auto* pList = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::WORLD_RANKING_LIST));
        if (pList == nullptr)
            return vRows;
        for (std::size_t i = 0; i < pList->getItemCount(); ++i)
        {
            CEGUI::Window* pItem = pList->getItemFromIndex(i);
            std::string strRow;
            for (const char* szCell : {"rank", "Class", "UserName", "Stat1"})
                strRow += (strRow.empty() ? "" : "|") + std::string(pItem->getChild(szCell)->getText().c_str());
            vRows.push_back(strRow);
        }
        return vRows;
    }

    std::string WorldLook(std::size_t uiRow) const
    {
        auto* pList = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::WORLD_RANKING_LIST));
        return pList->getItemFromIndex(uiRow)->getType().c_str();
    }

    // The period list's entry of that ID chosen.
    void ChoosePeriod(unsigned int uiId)
    {
        CEGUI::Window* pEntry = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "ChosenEntry");
        pEntry->setID(uiId);
        CEGUI::WindowEventArgs kArgs(pEntry);
        m_pState->OnRankingPeriodChosen(kArgs);
        CEGUI::WindowManager::getSingleton().destroyWindow(pEntry);
    }
};

// Opening sends one request, {"gamewin", week, now}, lists the 38
// statistics ("gamelose" second) with the first selected, and titles the
// value column "STAT1".
TEST_F(Ranking, OpeningAsksForTheWeeksGameWinsAndListsTheStatistics)
{
    Open();
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroStatRanking"});
    const auto kRequest = m_menuHost.Last<Thalk::GC::Hero::RequestHeroStatRanking>();
    EXPECT_EQ(kRequest.statname(), "gamewin");
    EXPECT_EQ(kRequest.istatperiod(), 1u);
    EXPECT_EQ(kRequest.ihistoryid(), 0u);
    EXPECT_EQ(TextOf("stats/Window/WorldRankTitle/Stat1"), "STAT1");
    EXPECT_EQ(TextOf("stats/Window/PeriodDesc"), "STATRANKING_WEEK_DESC");
    EXPECT_EQ(TextOf("stats/Window/Filter1/CurrentFilter/Text"), "STATRANKING_WEEK_TITLE");
    auto* pStats = dynamic_cast<CEGUI::ItemListbox*>(Cegui(CStateGuiStart::RANKING_STAT_LIST));
    ASSERT_NE(pStats, nullptr);
    ASSERT_EQ(pStats->getItemCount(), 38u);
    EXPECT_EQ(pStats->getItemFromIndex(0)->getChild("ListButton/Item")->getText(), "STATS_gamewin");
    EXPECT_EQ(pStats->getItemFromIndex(1)->getChild("ListButton/Item")->getText(), "STATS_gamelose");
    EXPECT_TRUE(pStats->isItemSelected(0));
    EXPECT_FALSE(IsShown("stats/Window/Filter2"));
    EXPECT_FALSE(IsShown("stats/Window/History"));
}

// The rows keep the server's order and are ranked by place, whatever the
// values; names from outside show as typed; the looks alternate; the date shows.
TEST_F(Ranking, RowsKeepTheServersOrderAndShowNamesAsTyped)
{
    Open();
    Thalk::GC::EventHeroStatRanking kAnswer;
    Answer(kAnswer, {{"a/b", "Zed", 3.0f}, {"ab", "[font='x']Bold", 12.0f}, {"ab1", "#FF0000Red", 2.0f}});
    Deliver(kAnswer);
    EXPECT_EQ(m_pState->GetLastDispatchRows(), std::vector<int>{57});
    const std::vector<std::string> vRows = WorldRows();
    ASSERT_EQ(vRows.size(), 3u);
    EXPECT_EQ(vRows[0], "1|Zed|a/b|3");
    EXPECT_EQ(vRows[1], "2|[font='x']Bold|ab|12");
    // The markup's "#" is followed by an invisible joiner: it draws as typed.
    EXPECT_EQ(vRows[2], std::string("3|#") + Sdk::GUI_MARKUP_ESCAPE + "FF0000Red|ab1|2");
    EXPECT_EQ(WorldLook(0), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(WorldLook(1), "ThalkLook/SmallListboxItemRed10");
    EXPECT_EQ(WorldLook(2), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(TextOf("stats/Window/RankingDateComputing"), "RankingDateComputing");
    EXPECT_EQ(m_pState->GetWorldRankingRows()[2].m_uiHeroId, 103u);
}

// Each row's hero cell opens the right-click menu on that hero, its player's
// cell the menu on that player, also when no screen before made the menu.
TEST_F(Ranking, EachHerosCellIsRightClickableWithoutAnotherScreenBefore)
{
    Thalk::CGuiRightClickManager::DeleteInstance();
    Open();
    Thalk::GC::EventHeroStatRanking kAnswer;
    Answer(kAnswer, {{"a/b", "Zed", 3.0f}, {"ab", "Bold", 12.0f}});
    Deliver(kAnswer);
    Thalk::CGuiRightClickManager* pMenus = Thalk::CGuiRightClickManager::GetExistingInstance();
    ASSERT_NE(pMenus, nullptr);
    EXPECT_EQ(pMenus->GetItemCount(), 4u);
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::WORLD_RANKING_LIST));
    ASSERT_NE(pList, nullptr);
    // The right button on the second row's hero, by the scripted mouse.
    GameFrames(20);
    ClickWindow(pList->getItemFromIndex(1)->getChild("Class"), 1, 1);
    EXPECT_TRUE(IsShown("RightClickLayout"));
    const Thalk::CRightClickContext& kContext = Thalk::CRightClickContext::GetInstance();
    EXPECT_EQ(kContext.m_eKind, Thalk::RIGHTCLICK_HERO);
    EXPECT_EQ(kContext.m_iHeroId, 102);
    EXPECT_EQ(kContext.GetUserName(), "ab");
    pMenus->CloseMenu();
    GameFrames(5);
    ClickWindow(pList->getItemFromIndex(0)->getChild("UserName"), 1, 1);
    EXPECT_TRUE(IsShown("RightClickLayout"));
    EXPECT_EQ(kContext.m_eKind, Thalk::RIGHTCLICK_USER);
    EXPECT_EQ(kContext.GetUserName(), "a/b");
}

// Six hundred rows show as five hundred; an error empties the list.
TEST_F(Ranking, AtMostFiveHundredRowsAndAnErrorEmptiesTheList)
{
    Open();
    std::vector<std::tuple<std::string, std::string, float>> vRows;
    for (int i = 0; i < 600; ++i)
        vRows.emplace_back("user" + std::to_string(i), "hero", static_cast<float>(i));
    Thalk::GC::EventHeroStatRanking kAnswer;
    Answer(kAnswer, vRows);
    Deliver(kAnswer);
    EXPECT_EQ(WorldRows().size(), CStateGuiStart::MAX_RANKING_ROWS);
    EXPECT_EQ(WorldRows().back(), "500|hero|user499|499");

    m_pState->RequestStatRanking(1, 0, 0);
    Thalk::GC::EventHeroStatRanking kFailed;
    kFailed.SetError(Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "X", ""));
    Deliver(kFailed);
    EXPECT_TRUE(WorldRows().empty());
}

// The value: two decimals for a decimal statistic, else truncated toward
// zero; what is no number reads 0, what an int cannot hold its limit.
TEST_F(Ranking, ValuesShowTwoDecimalsWhereDecimalElseWhole)
{
    const std::vector<std::tuple<std::string, float, std::string>> kCases = {
        {"distwalk", 12.345f, "12.35"},
        {"ratiowinloose", 0.5f, "0.50"},
        {"gamewin", 12.9f, "12"},
        {"gamewin", -0.5f, "0"},
        {"gamewin", -3.7f, "-3"},
        {"gamewin", std::numeric_limits<float>::quiet_NaN(), "0"},
        {"gamewin", std::numeric_limits<float>::infinity(), "0"},
        {"gamewin", 1e20f, std::to_string(std::numeric_limits<int>::max())},
        {"distwalk", std::numeric_limits<float>::quiet_NaN(), "0.00"},
    };
    for (const auto& [strKey, fValue, strText] : kCases)
        EXPECT_EQ(CStateGuiStart::FormatRankingValue(strKey, fValue), strText) << strKey << " " << fValue;
    EXPECT_EQ(CStateGuiStart::GetRankingStatKey(0), "gamewin");
    EXPECT_EQ(CStateGuiStart::GetRankingStatKey(1), "gamelose");
    EXPECT_EQ(CStateGuiStart::GetRankingStatKey(38), "");
    EXPECT_EQ(CStateGuiStart::GetRankingStatKey(-1), "");
}

// A statistic clicked before the answer came: the first answer is dropped,
// the second shows in the new statistic's format.
TEST_F(Ranking, AnAnswerToAReplacedRequestIsNotShown)
{
    Open();
    CEGUI::Window* pDistance = nullptr;
    auto* pStats = dynamic_cast<CEGUI::ItemListbox*>(Cegui(CStateGuiStart::RANKING_STAT_LIST));
    ASSERT_NE(pStats, nullptr);
    for (int i = 0; i < 38; ++i)
        if (CStateGuiStart::GetRankingStatKey(i) == "distwalk")
            pDistance = pStats->getItemFromIndex(static_cast<std::size_t>(i))->getChild("ListButton");
    ASSERT_NE(pDistance, nullptr);
    ClickWindow(pDistance);
    ASSERT_EQ(m_menuHost.m_vRequests.size(), 2u);
    EXPECT_EQ(m_menuHost.Last<Thalk::GC::Hero::RequestHeroStatRanking>().statname(), "distwalk");
    EXPECT_EQ(TextOf("stats/Window/WorldRankTitle/Stat1"), "STATS_distwalk");
    Thalk::GC::EventHeroStatRanking kStale;
    Answer(kStale, {{"old", "hero", 5.0f}});
    Deliver(kStale);
    EXPECT_TRUE(WorldRows().empty());
    Thalk::GC::EventHeroStatRanking kFresh;
    Answer(kFresh, {{"new", "hero", 1.5f}});
    Deliver(kFresh);
    EXPECT_EQ(WorldRows(), std::vector<std::string>{"1|hero|new|1.50"});
}

// The period list's entries send their position; others change nothing.
TEST_F(Ranking, APeriodSendsItsPositionAndOthersAreIgnored)
{
    Open();
    m_menuHost.m_vRequests.clear();
    ChoosePeriod(3);
    ASSERT_EQ(m_menuHost.m_vRequests.size(), 1u);
    EXPECT_EQ(m_menuHost.Last<Thalk::GC::Hero::RequestHeroStatRanking>().istatperiod(), 2u);
    EXPECT_EQ(TextOf("stats/Window/PeriodDesc"), "STATRANKING_MONTH_DESC");
    for (unsigned int uiId : {0u, 5u, 4000000000u})
        ChoosePeriod(uiId);
    EXPECT_EQ(m_menuHost.m_vRequests.size(), 1u);
    EXPECT_EQ(m_pState->GetRankingPeriod(), 2);
}

// The screen left keeps no binding, row or list of its own.
TEST_F(Ranking, LeavingLeavesNoBindingNorRow)
{
    Start();
    const std::size_t uiBefore = m_pState->GetSubscriptionCount();
    ASSERT_TRUE(m_pState->GotoRanking());
    Thalk::GC::EventHeroStatRanking kAnswer;
    Answer(kAnswer, {{"a", "b", 1.0f}});
    Deliver(kAnswer);
    m_pState->GotoLogin();
    EXPECT_EQ(m_pState->GetSubscriptionCount(), uiBefore);
    EXPECT_TRUE(m_pState->GetWorldRankingRows().empty());
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::WORLD_RANKING_LIST));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->getItemCount(), 0u);
    // A late answer finds the screen gone.
    Deliver(kAnswer);
    EXPECT_EQ(pList->getItemCount(), 0u);
}
} // namespace
