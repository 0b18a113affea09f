#include "StartMenuFixture.h"

#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;

class StartMenuHints : public CStartMenuTest
{
protected:
    const Thalk::CGuiPopUpManager::SHint* Hint(const std::string& strWindow) const
    {
        const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
        return pPopUps != nullptr ? pPopUps->FindHint(strWindow) : nullptr;
    }
    // The top menu built; the pop-up manager and its hint tool tip.
    void StartTopMenu()
    {
        Start();
        ASSERT_TRUE(m_pState->BuildTopMenu());
        m_pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
        ASSERT_NE(m_pPopUps, nullptr);
        m_pTip = m_pPopUps->GetHintToolTip();
        ASSERT_NE(m_pTip, nullptr);
    }
    // Frames past the tool tip's delay.
    void RestPointer()
    {
        for (int i = 0; i < 25; ++i)
            m_pPopUps->Update(16);
    }

    Thalk::CGuiPopUpManager* m_pPopUps = nullptr;
    Thalk::CGuiHintToolTip* m_pTip = nullptr;
};

// The side menus and the options, create-game, join, replays and ranking
// screens carry their tool tips (localised labels, no second text, under
// the menu's or screen's name) while they are shown, and leave none behind.
TEST_F(StartMenuHints, EachMenuAndScreenCarriesItsToolTipsWhileShownAndDropsThemWhenLeft)
{
    struct SScreen
    {
        const char* szOwner;
        std::function<bool(CStateGuiStart&)> fnOpen;
        std::function<void(CStateGuiStart&)> fnClose;
        std::vector<std::pair<const char*, const char*>> vHints;
    };
    const std::vector<SScreen> vScreens = {
        {"TopMenu",
         [](CStateGuiStart& kState) { return kState.BuildTopMenu(); },
         [](CStateGuiStart& kState) { kState.CloseTopMenu(); },
         {{"TopMenu/Home", "HOME"},
          {"TopMenu/Home/button", "HOME"},
          {"TopMenu/Mail", "MAIL"},
          {"TopMenu/Mail/button", "MAIL"},
          {"TopMenu/Market", "FRIEND"},
          {"TopMenu/Market/button", "FRIEND"},
          {"TopMenu/Guild/button", "GUILD"},
          {"TopMenu/Stats/button", "STAT"},
          {"TopMenu/Options/button", "OPTIONS"},
          {"TopMenu/Replay/button", "REPLAY"},
          {"TopMenu/Search/button", "SEARCH"},
          {"TopMenu/Map", "MAP"},
          {"TopMenu/Map/button", "MAP"},
          {"TopMenu/Learn", "LEARN"},
          {"TopMenu/Learn/button", "LEARN"},
          {"TopMenu/backtowaitingroom", "BACK_TO_WAITING_ROOM"},
          {"TopMenu/SearchButton", "FINDGAME"},
          {"TopMenu/Go", "CREATEGAME"},
          {"TopMenu/Save/Close", "QUIT"},
          {"TopMenu/Save/Deco", "DECONECT"},
          {"TopMenu/Save/HelpImg/HelpBut", "HELP"}}},
        {"LeftFixMenu",
         [](CStateGuiStart& kState) { return kState.BuildLeftMenu(); },
         [](CStateGuiStart& kState) { kState.CloseLeftMenu(); },
         {{"LeftFixMenu/Pub/ShopButt", "GOTOSHOP"}}},
        {"PreGameOption",
         [](CStateGuiStart& kState) { return kState.GotoOptions(CEGUI::EventArgs()); },
         [](CStateGuiStart& kState) { kState.CloseOptions(true); },
         {{"PreGameOption/Window/backlist/ControlHeader/ShortCutHead", "SHORTCUT"},
          {"PreGameOption/Window/ControlBut", "OPTION_COMMAND"},
          {"PreGameOption/Window/ControlBut/button", "OPTION_COMMAND"},
          {"PreGameOption/Window/AudioVideoBut", "OPTION_VIDEO"},
          {"PreGameOption/Window/AudioVideoBut/button", "OPTION_VIDEO"},
          {"PreGameOption/Window/OtherBut", "OPTION_DIVERS"},
          {"PreGameOption/Window/OtherBut/button", "OPTION_DIVERS"}}},
        {"CreateGame",
         [](CStateGuiStart& kState) { return kState.GotoCreateGame(CEGUI::EventArgs()); },
         [](CStateGuiStart& kState) { kState.CloseCreateGame(); },
         {{"CreateGame/Window/MapListBG/MapListH/MapName", "MAPNAME"},
          {"CreateGame/Window/MapListBG/MapListH/MapMode", "MAPMODE"},
          {"CreateGame/Window/MapListBG/MapListH/MapType", "MAPTYPE"},
          {"CreateGame/Window/MapListBG/MapListH/MapSkin", "MAPSKIN"},
          {"CreateGame/Window/MapListBG/MapListH/MapAdvise", "MAPADVISE"},
          {"CreateGame/Window/MapListBG/MapListH/MapDifficulty", "MAPDIFFICULTY"}}},
        {"Join",
         [](CStateGuiStart& kState) { return kState.GotoJoin(); },
         [](CStateGuiStart& kState) { kState.CloseJoin(); },
         {{"Join/Window/listtitle/Name", "MAPUSERNAME"},
          {"Join/Window/listtitle/carte", "MAPNAME"},
          {"Join/Window/listtitle/mode", "MAPMODE"},
          {"Join/Window/listtitle/skin", "MAPSKIN"},
          {"Join/Window/listtitle/type", "MAPTYPE"},
          {"Join/Window/listtitle/Full", "MAPFULL"},
          {"Join/Window/listtitle/Private", "MAPROUNDS"},
          {"Join/Window/listtitle/Difficulty", "MAPDIFFICULTY"},
          {"Join/Window/listtitle/Advise", "MAPADVISE"}}},
        {"ReplayManagement",
         [](CStateGuiStart& kState) { return kState.GotoReplays(); },
         [](CStateGuiStart& kState) { kState.CloseReplays(); },
         {{"ReplayManagement/Window/ListHeader/Name", "REPLAYNAME_TOOLTIP"},
          {"ReplayManagement/Window/ListHeader/Map", "MAP"},
          {"ReplayManagement/Window/ListHeader/Date", "DATE"},
          {"ReplayManagement/Window/ListHeader/Supp", "DELETE"}}},
        {"stats",
         [](CStateGuiStart& kState) { return kState.GotoRanking(); },
         [](CStateGuiStart& kState) { kState.CloseRanking(); },
         {{"stats/Window/WorldRankTitle/Rank", "RANK"},
          {"stats/Window/WorldRankTitle/Hero", "CHARAC"},
          {"stats/Window/WorldRankTitle/UserName", "USERNAME"},
          {"stats/Window/WorldRankTitle/Stat1", "STAT1"},
          {"stats/Window/OwnRankTitle/Rank", "RANK"},
          {"stats/Window/OwnRankTitle/Hero", "CHARAC"},
          {"stats/Window/OwnRankTitle/UserName", "USERNAME"},
          {"stats/Window/OwnRankTitle/Stat1", "STAT1"}}},
    };
    Start();
    ASSERT_NE(Thalk::CGuiPopUpManager::GetExistingInstance(), nullptr);
    for (const SScreen& kScreen : vScreens)
    {
        ASSERT_TRUE(kScreen.fnOpen(*m_pState)) << kScreen.szOwner;
        for (const auto& [szWindow, szKey] : kScreen.vHints)
        {
            const Thalk::CGuiPopUpManager::SHint* pHint = Hint(szWindow);
            ASSERT_NE(pHint, nullptr) << szWindow;
            EXPECT_EQ(pHint->m_strTitle, szKey) << szWindow;
            EXPECT_EQ(pHint->m_strText, "") << szWindow;
            EXPECT_EQ(pHint->m_strOwner, kScreen.szOwner) << szWindow;
            EXPECT_TRUE(pHint->m_bLocalise) << szWindow;
        }
        kScreen.fnClose(*m_pState);
        for (const auto& [szWindow, szKey] : kScreen.vHints)
            EXPECT_EQ(Hint(szWindow), nullptr) << szWindow << " keeps " << szKey;
    }
}

// Resting the mouse on a top-menu tab shows its label in the hint tool tip
// after the delay; leaving it hides the tool tip.
TEST_F(StartMenuHints, ATopMenuTabShowsItsHintWhileTheMouseRestsOnIt)
{
    StartTopMenu();
    Hover("TopMenu/Options/button", true);
    EXPECT_EQ(m_pTip->GetOwner(), GuiData::GetWindow("TopMenu/Options/button"));
    EXPECT_EQ(m_pTip->GetTitle(), "OPTIONS");
    RestPointer();
    ASSERT_NE(m_pTip->GetWindow(), nullptr);
    EXPECT_TRUE(m_pTip->GetWindow()->isEffectiveVisible());
    Hover("TopMenu/Options/button", false);
    EXPECT_FALSE(m_pTip->GetWindow()->isEffectiveVisible());
}

// The log-out button hidden under the resting pointer (its screen left):
// no MouseLeave comes, and its hint goes with it all the same.
TEST_F(StartMenuHints, AHintGoesWithItsWindowHiddenUnderThePointer)
{
    StartTopMenu();
    Hover("TopMenu/Save/Deco", true);
    RestPointer();
    ASSERT_NE(m_pTip->GetWindow(), nullptr);
    ASSERT_TRUE(m_pTip->GetWindow()->isEffectiveVisible());
    GuiData::SetVisibleByName("TopMenu/Save/Deco", false);
    RestPointer();
    EXPECT_FALSE(m_pTip->IsArmed());
    EXPECT_FALSE(m_pTip->GetWindow()->isEffectiveVisible());
    // Shown again, it shows its hint again when the pointer comes back.
    GuiData::SetVisibleByName("TopMenu/Save/Deco", true);
    Hover("TopMenu/Save/Deco", true);
    RestPointer();
    EXPECT_TRUE(m_pTip->GetWindow()->isEffectiveVisible());
    Hover("TopMenu/Save/Deco", false);
}

// A hint that shows while a box came up since (the mouse left resting on a
// tab that opened a screen and its help box) leaves the box in front and
// active, so its keys still reach it.
TEST_F(StartMenuHints, AHintShownUnderABoxLeavesTheBoxActive)
{
    StartTopMenu();
    CEGUI::Window* pTopMenu = GuiData::GetWindow("TopMenu");
    ASSERT_NE(pTopMenu, nullptr);
    ASSERT_NE(pTopMenu->getParent(), nullptr);
    Hover("TopMenu/Options/button", true);
    CEGUI::Window* pBox = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "TestHelpBox");
    pTopMenu->getParent()->addChild(pBox);
    pBox->activate();
    ASSERT_TRUE(pBox->isActive());
    RestPointer();
    ASSERT_NE(m_pTip->GetWindow(), nullptr);
    EXPECT_TRUE(m_pTip->GetWindow()->isEffectiveVisible());
    EXPECT_TRUE(pBox->isActive());
    EXPECT_FALSE(pTopMenu->isActive());
    Hover("TopMenu/Options/button", false);
    CEGUI::WindowManager::getSingleton().destroyWindow(pBox);
}

// The ranking's value column names the statistic shown: its hint follows
// the statistic asked for.
TEST_F(StartMenuHints, TheRankingValueHeadsHintFollowsTheStatisticShown)
{
    Start();
    ASSERT_TRUE(m_pState->GotoRanking());
    ASSERT_NE(Hint("stats/Window/WorldRankTitle/Stat1"), nullptr);
    EXPECT_EQ(Hint("stats/Window/WorldRankTitle/Stat1")->m_strTitle, "STAT1");
    ASSERT_TRUE(m_pState->RequestStatRanking(1, 3, 0));
    const Thalk::CGuiPopUpManager::SHint* pHint = Hint("stats/Window/WorldRankTitle/Stat1");
    ASSERT_NE(pHint, nullptr);
    EXPECT_EQ(pHint->m_strTitle, "STATS_" + CStateGuiStart::GetRankingStatKey(3));
    EXPECT_EQ(pHint->m_strText, "");
    // The own ranking's value head keeps its own.
    EXPECT_EQ(Hint("stats/Window/OwnRankTitle/Stat1")->m_strTitle, "STAT1");
}
// Each statistic button of the ranking, made at run time, shows the
// statistic's name and description; a refill of the list leaves one hint a
// button, and leaving the screen none.
TEST_F(StartMenuHints, TheRankingsStatisticButtonsShowTheirNameAndDescription)
{
    Start();
    ASSERT_TRUE(m_pState->GotoRanking());
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow("stats/Window/statList/List"));
    ASSERT_NE(pList, nullptr);
    ASSERT_GT(pList->getItemCount(), 3u);
    const auto Button = [&](std::size_t uiStat) { return pList->getItemFromIndex(uiStat)->getChild("ListButton"); };
    const std::string strKey = CStateGuiStart::GetRankingStatKey(3);
    HoverWindow(Button(3), true);
    ASSERT_NE(ShownHint(), nullptr);
    EXPECT_EQ(ShownHint()->GetOwner(), Button(3));
    EXPECT_EQ(ShownHint()->GetTitle(), GuiData::ToStdString(GuiData::GetLocalizedText("STATS_" + strKey)));
    EXPECT_EQ(ShownHint()->GetText(), GuiData::ToStdString(GuiData::GetLocalizedText("description_" + strKey)));
    HoverWindow(Button(3), false);

    const std::size_t uiHints = HintsOf("stats").size();
    EXPECT_GE(uiHints, pList->getItemCount());
    // Opened again, the screen makes its buttons again.
    ASSERT_TRUE(m_pState->GotoRanking());
    EXPECT_EQ(HintsOf("stats").size(), uiHints) << "the old buttons' hints went with them";
    HoverWindow(Button(5), true);
    EXPECT_EQ(ShownHint()->GetOwner(), Button(5));
    EXPECT_EQ(ShownHint()->GetTitle(),
              GuiData::ToStdString(GuiData::GetLocalizedText("STATS_" + CStateGuiStart::GetRankingStatKey(5))));
    HoverWindow(Button(5), false);
    m_pState->CloseRanking();
    EXPECT_TRUE(HintsOf("stats").empty());
}
} // namespace
