#include "Thalk/Gui/GuiPopUpManager.h"

#include "GameGuiFixture.h"
#include "ScreenGuiGameHost.h"
#include "ScriptedGuiTest.h"
#include "Sdk/Common/AssertCapture.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputTestSupport.h"
#include "Support/GlMissing.h"
#include "Support/TempDir.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiTestSupport.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Thalk::CGuiPopUp;
using Thalk::CGuiPopUpManager;

// Both pop-up fixtures' end: the manager and the boxes go before the GUI.
void ReleasePopUps(Thalk::CGuiManager& gui)
{
    CGuiPopUpManager::DeleteInstance();
    Thalk::MarrakDialBoxManager::DeleteInstance();
    gui.Release();
}

// The pop-up manager on the project's GUI data and layouts, on CEGUI's null
// renderer, with the scripted mouse bound to the GUI.
class PopUpManager : public ::Test::CScriptedGuiTest
{
protected:
    void SetUp() override
    {
        InitScriptedGuiOnScreen();
        if (HasFatalFailure())
            return;
        CGuiPopUpManager::SetRequestSender(
            [this](const google::protobuf::Message& request)
            {
                m_vstrRequests.push_back(request.GetTypeName() + " " + request.ShortDebugString());
                return m_bConnected;
            });
        m_pPopUps = CGuiPopUpManager::GetInstance();
    }

    void TearDown() override
    {
        CGuiPopUpManager::SetRequestSender(CGuiPopUpManager::CRequestSender());
        ReleasePopUps(m_gui);
        ReleaseScriptedGui();
    }

    static std::string Tab(int i) { return "PopUpTab/Tab" + std::to_string(i); }
    bool Selected(const std::string& strName)
    {
        auto* pRadio = dynamic_cast<CEGUI::RadioButton*>(Cegui(strName));
        return pRadio != nullptr && pRadio->isSelected();
    }
    // The tabs of the open pop-ups as the bar places them: tab index, x, width.
    struct CPlacedTab
    {
        int iTab;
        float fX;
        float fWidth;
    };
    std::vector<CPlacedTab> Placed()
    {
        std::vector<CPlacedTab> vTabs;
        for (const auto& pPopUp : m_pPopUps->GetPopUps())
        {
            const CEGUI::Window* pTab = Cegui(Tab(pPopUp->m_iTabIndex));
            vTabs.push_back({pPopUp->m_iTabIndex, pTab->getXPosition().d_scale, pTab->getWidth().d_scale});
        }
        return vTabs;
    }
    void OpenUsers(int iCount, int iFirstId = 1)
    {
        for (int i = 0; i < iCount; ++i)
            m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, iFirstId + i, "User" + std::to_string(iFirstId + i), "");
    }

    CGuiPopUpManager* m_pPopUps = nullptr;
    // The requests the pop-ups sent, as text; while false none is sent.
    std::vector<std::string> m_vstrRequests;
    bool m_bConnected = true;
};

TEST_F(PopUpManager, LoadsItsLayoutsHiddenWithEightTabCopies)
{
    EXPECT_FLOAT_EQ(m_pPopUps->GetTabWidth(), 0.2f);
    CEGUI::Window* pBar = Cegui("PopUpTab");
    ASSERT_NE(pBar, nullptr);
    ASSERT_EQ(pBar->getChildCount(), 9u);
    EXPECT_EQ(Cegui("PopUpTab/Tab")->getID(), 0u);
    EXPECT_FALSE(Cegui("PopUpTab/Tab/CloseCross")->isVisible());
    for (int i = 1; i <= 8; ++i)
    {
        CEGUI::Window* pTab = Cegui(Tab(i));
        ASSERT_NE(pTab, nullptr) << i;
        EXPECT_EQ(pBar->getChildAtIdx(static_cast<size_t>(i)), pTab);
        EXPECT_EQ(pTab->getID(), static_cast<unsigned int>(i));
        EXPECT_FALSE(pTab->isVisible()) << i;
        EXPECT_EQ(static_cast<CEGUI::RadioButton*>(pTab)->getGroupID(), 1u);
        ASSERT_NE(Cegui(Tab(i) + "/CloseCross"), nullptr) << i;
        EXPECT_TRUE(Cegui(Tab(i) + "/CloseCross")->isVisible());
        EXPECT_NE(m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(Tab(i) + "/CloseCross")), nullptr);
    }
    EXPECT_EQ(Cegui("PopUpTab1/Tab1"), nullptr);
    for (const char* szWindow : {"PopUpTab", "popupuser", "popuphero"})
        EXPECT_FALSE(Shown(szWindow)) << szWindow;
    // Every window of the hero pop-up that the manager and the hero pop-up look up.
    for (const char* szName :
         {"popuphero/Back/Text", "popuphero/Back/Picto", "popuphero/Back/HistoirePanel/HistoireText",
          "popuphero/Back/HistoirePanel/Bando/Titre", "popuphero/Back/StatPanel/bando/Titre",
          "popuphero/Back/StatPanel/Fleche/Left", "popuphero/Back/StatPanel/Fleche/Right",
          "popuphero/Back/StatPanel/Fleche/Page", "popuphero/Back/Recompense/Fleche/Left",
          "popuphero/Back/Recompense/Fleche/Right", "popuphero/Back/Recompense/Fleche/Page",
          "popuphero/Back/Recompense/Bando/Titre", "popuphero/Back/PanelSort/Bando/Titre",
          "popuphero/Back/Carac/Fondu/Titre", "popuphero/Back/GoToStory/button", "popuphero/Back/GoToStat/button",
          "popuphero/Back/GoToRecomp/button", "popuphero/Back/GoToSort/button"})
        EXPECT_NE(Cegui(szName), nullptr) << szName;
    for (const char* szKey :
         {"PV", "PM", "RegenV", "RegenM", "Dg", "Ar", "Re", "Fumble", "Critique", "VD", "VA", "Port"})
    {
        const std::string strLine = std::string("popuphero/Back/Carac/") + szKey;
        EXPECT_NE(Cegui(strLine + "/Add"), nullptr) << szKey;
        EXPECT_NE(Cegui(strLine + "/Caract"), nullptr) << szKey;
    }
}

struct CPlacementCase
{
    int iOpen;
    float fWidth;
};

// While n + 1 slots of the template's width fit they keep it; past that each
// takes 1 / (n + 1); the template tab keeps the first slot.
TEST_F(PopUpManager, PlacesTheTabsInSlotsOfTheTemplatesWidthOrNarrower)
{
    const CPlacementCase cases[] = {{1, 0.2f}, {3, 0.2f}, {4, 0.2f}, {5, 1.0f / 6.0f}, {8, 1.0f / 9.0f}};
    for (const CPlacementCase& c : cases)
    {
        m_pPopUps->CloseAll();
        OpenUsers(c.iOpen);
        ASSERT_EQ(m_pPopUps->GetPopUps().size(), static_cast<size_t>(c.iOpen));
        EXPECT_NEAR(Cegui("PopUpTab/Tab")->getWidth().d_scale, c.fWidth, 1e-6f) << c.iOpen;
        const std::vector<CPlacedTab> vTabs = Placed();
        for (size_t i = 0; i < vTabs.size(); ++i)
        {
            EXPECT_EQ(vTabs[i].iTab, static_cast<int>(i + 1)) << c.iOpen;
            EXPECT_NEAR(vTabs[i].fX, c.fWidth * static_cast<float>(i + 1), 1e-5f) << c.iOpen << " tab " << i;
            EXPECT_NEAR(vTabs[i].fWidth, c.fWidth, 1e-6f) << c.iOpen;
        }
        EXPECT_TRUE(Shown("PopUpTab"));
        EXPECT_EQ(m_pPopUps->GetCurrentTab(), c.iOpen);
        EXPECT_TRUE(Selected(Tab(c.iOpen)));
    }
}

// The same type, id and name is the open pop-up, brought forward at once; any
// other identity opens a second one.
TEST_F(PopUpManager, ReusesTheOpenPopUpOfTheSameIdentity)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 42, "Bob", "");
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    ASSERT_EQ(m_pPopUps->GetPopUps().size(), 2u);
    EXPECT_TRUE(Shown("popuphero"));
    EXPECT_FALSE(Shown("popupuser"));
    EXPECT_EQ(GuiData::GetText(Cegui("popuphero/Back/Text")), "");

    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 42, "Bob", "");
    EXPECT_EQ(m_pPopUps->GetPopUps().size(), 2u);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 1);
    EXPECT_EQ(m_pPopUps->GetCurrentPopUp(), m_pPopUps->GetPopUps()[0].get());
    EXPECT_TRUE(Selected(Tab(1)));
    EXPECT_FALSE(Selected(Tab(2)));
    EXPECT_TRUE(Shown("popupuser"));
    EXPECT_FALSE(Shown("popuphero"));
    // The hero asked for again refreshes the shared window with its names.
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    EXPECT_EQ(m_pPopUps->GetPopUps().size(), 2u);
    EXPECT_EQ(GuiData::GetText(Cegui("popuphero/Back/Text")), "Bob - Ragnar");
    EXPECT_FALSE(Cegui("popuphero/Back/Picto")->isVisible());

    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 43, "Bob", "");
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 42, "Bob", "Alice");
    ASSERT_EQ(m_pPopUps->GetPopUps().size(), 4u);
    EXPECT_EQ(GuiData::GetText(Cegui(Tab(3))), "Bob");
    EXPECT_EQ(m_pPopUps->GetCurrentType(), CGuiPopUp::TYPE_HERO);
    // An id of 0 and an unknown type open nothing.
    ::Test::CAssertCapture asserts;
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 0, "Nobody", "");
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_NONE, 5, "Nobody", "");
    EXPECT_EQ(m_pPopUps->GetPopUps().size(), 4u);
    EXPECT_EQ(asserts.CountMessage("Try to add unknown type of popup"), 1u);
    EXPECT_FALSE(Shown(Tab(5)));
}

// A name from outside is the tab's caption exactly as it was typed.
TEST_F(PopUpManager, CaptionsTabsWithNamesAsTyped)
{
    const std::string strHostile = "#color#FF0000FFAdmin#/color#[font='x']";
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 3, strHostile, "#user_id#1#Eve#/user_id#");
    EXPECT_EQ(GuiData::GetText(Cegui(Tab(1))), strHostile);
    EXPECT_EQ(GuiData::GetText(Cegui("popuphero/Back/Text")), "");
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 3, strHostile, "#user_id#1#Eve#/user_id#");
    EXPECT_EQ(GuiData::GetText(Cegui("popuphero/Back/Text")), "#user_id#1#Eve#/user_id# - " + strHostile);
}

// The ninth shows the OK box and opens nothing; once one is closed by its
// cross the next takes the freed tab and stands last.
TEST_F(PopUpManager, ANinthPopUpShowsTheOkBoxAndAFreedTabIsTakenAgain)
{
    OpenUsers(8);
    EXPECT_FALSE(Shown("OkDialBox"));
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 100, "Ninth", "");
    EXPECT_EQ(m_pPopUps->GetPopUps().size(), 8u);
    EXPECT_TRUE(Shown("OkDialBox"));
    EXPECT_EQ(GuiData::GetText(Cegui("OkDialBox/Bando/Titre")), "TITLE_POPUP_NOMOREPOPUP");
    ClickOn("OkDialBox/Choix/Ok");
    EXPECT_FALSE(Shown("OkDialBox"));

    ClickOn(Tab(1) + "/CloseCross");
    ASSERT_EQ(m_pPopUps->GetPopUps().size(), 7u);
    EXPECT_FALSE(Shown(Tab(1)));
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 100, "Ninth", "");
    ASSERT_EQ(m_pPopUps->GetPopUps().size(), 8u);
    EXPECT_EQ(m_pPopUps->GetPopUps().back()->m_iTabIndex, 1);
    const std::vector<CPlacedTab> vTabs = Placed();
    EXPECT_EQ(vTabs.back().iTab, 1);
    EXPECT_NEAR(vTabs.back().fX, 8.0f / 9.0f, 1e-5f);
    EXPECT_NEAR(vTabs.front().fX, 1.0f / 9.0f, 1e-5f);
}

// Clicks on the tabs switch the displayed pop-up; the template tab hides it
// and closes nothing; closing the displayed one displays the one opened after it.
TEST_F(PopUpManager, ClicksSwitchAndCloseTabs)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 1, "Alice", "");
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 2, "Ragnar", "Alice");
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 3, "Carol", "");
    EXPECT_TRUE(Shown("popupuser"));
    Frames(2);

    ClickOn(Tab(2), 0.3f);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 2);
    EXPECT_TRUE(Shown("popuphero"));
    EXPECT_FALSE(Shown("popupuser"));
    EXPECT_TRUE(Selected(Tab(2)));
    EXPECT_EQ(GuiData::GetText(Cegui("popuphero/Back/Text")), "Alice - Ragnar");

    ClickOn("PopUpTab/Tab", 0.3f);
    EXPECT_EQ(m_pPopUps->GetCurrentType(), CGuiPopUp::TYPE_NONE);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 0);
    EXPECT_FALSE(Shown("popuphero"));
    EXPECT_EQ(m_pPopUps->GetPopUps().size(), 3u);
    ClickOn(Tab(1), 0.3f);
    EXPECT_TRUE(Shown("popupuser"));
    EXPECT_EQ(m_pPopUps->GetCurrentPopUp(), m_pPopUps->GetPopUps()[0].get());

    // Closing one not displayed keeps the displayed one.
    ClickOn(Tab(3) + "/CloseCross");
    EXPECT_EQ(m_pPopUps->GetPopUps().size(), 2u);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 1);
    EXPECT_TRUE(Shown("popupuser"));
    // Closing the displayed one displays the one opened after it.
    ClickOn(Tab(1) + "/CloseCross");
    ASSERT_EQ(m_pPopUps->GetPopUps().size(), 1u);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 2);
    EXPECT_TRUE(Shown("popuphero"));
    EXPECT_FALSE(Shown("popupuser"));
    EXPECT_TRUE(Selected(Tab(2)));
    EXPECT_NEAR(Cegui(Tab(2))->getXPosition().d_scale, 0.2f, 1e-6f);
    // The last one closed: the bar and its window go, nothing is displayed.
    ClickOn(Tab(2) + "/CloseCross");
    EXPECT_TRUE(m_pPopUps->GetPopUps().empty());
    EXPECT_FALSE(Shown("PopUpTab"));
    EXPECT_FALSE(Shown("popuphero"));
    EXPECT_EQ(m_pPopUps->GetCurrentType(), CGuiPopUp::TYPE_NONE);
    EXPECT_EQ(m_pPopUps->GetCurrentPopUp(), nullptr);
}

// Opening a pop-up that asks the game center nothing sets no waiting flag, so
// the screens keep the answers; an answer with no current pop-up is dropped.
TEST_F(PopUpManager, OpeningAPopUpLeavesTheAnswersToTheScreens)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 1, "Alice", "");
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroList());
    // A hero pop-up whose request cannot go waits for nothing either.
    m_bConnected = false;
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 2, "Ragnar", "Alice");
    EXPECT_EQ(m_vstrRequests.size(), 1u);
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroList());
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroStats());
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroRewards());
    m_pPopUps->CloseAll();
    m_pPopUps->OnHeroListReceived(nullptr);
    m_pPopUps->OnHeroStatsReceived(nullptr);
    m_pPopUps->OnHeroRewardsReceived(nullptr);
    EXPECT_FALSE(Shown("PopUpTab"));
    EXPECT_EQ(m_pPopUps->GetCurrentPopUp(), nullptr);
}

// The manager goes with the start menus and comes back whole.
TEST_F(PopUpManager, IsBuiltAgainAfterItIsDeleted)
{
    OpenUsers(3);
    CGuiPopUpManager::DeleteInstance();
    EXPECT_EQ(CGuiPopUpManager::GetExistingInstance(), nullptr);
    EXPECT_EQ(Cegui(Tab(1)), nullptr);
    m_pPopUps = CGuiPopUpManager::GetInstance();
    ASSERT_EQ(Cegui("PopUpTab")->getChildCount(), 9u);
    OpenUsers(2);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 2);
    ClickOn(Tab(1), 0.3f);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 1);
}

// A game center's answers about one hero.
std::unique_ptr<Thalk::GC::EventHeroList> HeroAnswer(std::uint32_t uiId, const std::string& strHistory, int iHeroes = 1)
{
    auto pEvent = std::make_unique<Thalk::GC::EventHeroList>();
    Thalk::GC::EventHeroList& event = *pEvent;
    for (int i = 0; i < iHeroes; ++i)
    {
        Thalk::GC::Hero::Hero* pHero = event.GetData().add_listhero();
        pHero->mutable_info()->set_id(uiId);
        pHero->mutable_info()->set_idclass(1);
        pHero->mutable_info()->set_name("Ragnar");
        pHero->mutable_info()->set_history(strHistory);
        pHero->mutable_info()->set_skincolor(0);
        pHero->mutable_info()->mutable_weapon()->set_id(1);
    }
    return pEvent;
}

std::unique_ptr<Thalk::GC::EventHeroStatistics> StatsAnswer()
{
    auto pEvent = std::make_unique<Thalk::GC::EventHeroStatistics>();
    Thalk::GC::Hero::ResponseHeroStatistics& kStats = pEvent->GetData();
    kStats.set_gamewin(3);
    kStats.set_gameloose(0);
    kStats.set_herokilled(7);
    kStats.set_death(2);
    kStats.set_distwalk(12.5f);
    kStats.set_gameplayed(4000000000u);
    kStats.set_throwtreasure(9);
    return pEvent;
}

std::unique_ptr<Thalk::GC::EventHeroRewards> RewardsAnswer(std::uint32_t uiGameWin, std::uint32_t uiDeath)
{
    auto pEvent = std::make_unique<Thalk::GC::EventHeroRewards>();
    pEvent->GetData().mutable_gamewin()->set_level(uiGameWin);
    pEvent->GetData().mutable_death()->set_level(uiDeath);
    return pEvent;
}

std::string StatElement(int i)
{
    return "popuphero/Back/StatPanel/statselement_" + std::to_string(i);
}

// A hero pop-up asks for the hero, then its statistics, then its rewards,
// each answer clearing its own waiting flag; the pages then show 38 lines.
TEST_F(PopUpManager, AHeroPopUpAsksForItsHeroStatisticsAndRewardsInTurn)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    ASSERT_EQ(m_vstrRequests.size(), 1u);
    EXPECT_EQ(m_vstrRequests[0], "Thalk.GC.Hero.RequestHeroList lstidhero: 7");
    EXPECT_TRUE(m_pPopUps->IsWaitingHeroList());
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroStats());
    EXPECT_TRUE(Shown("DialBox"));

    const auto list = HeroAnswer(7, "Born in the #color#FF0000FFcrypt");
    m_pPopUps->OnHeroListReceived(list.get());
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroList());
    ASSERT_EQ(m_vstrRequests.size(), 2u);
    EXPECT_EQ(m_vstrRequests[1], "Thalk.GC.Hero.RequestHeroStatistics idhero: 7");
    EXPECT_TRUE(m_pPopUps->IsWaitingHeroStats());

    const auto stats = StatsAnswer();
    m_pPopUps->OnHeroStatsReceived(stats.get());
    ASSERT_EQ(m_vstrRequests.size(), 3u);
    EXPECT_EQ(m_vstrRequests[2], "Thalk.GC.Hero.RequestHeroRewards idhero: 7");
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroStats());
    EXPECT_TRUE(m_pPopUps->IsWaitingHeroRewards());

    const auto rewards = RewardsAnswer(2, 1);
    m_pPopUps->OnHeroRewardsReceived(rewards.get());
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroRewards());
    const auto* pHero = dynamic_cast<const Thalk::CGuiPopUp_Hero*>(m_pPopUps->GetCurrentPopUp());
    ASSERT_NE(pHero, nullptr);
    std::vector<std::string> vRewards;
    for (const auto& [iLine, kLine] : pHero->GetRewardLines())
        vRewards.push_back(kLine.m_strName);
    EXPECT_EQ(vRewards, (std::vector<std::string>{"reward_None_level_0", "reward_gamewin_level_1",
                                                  "reward_gamewin_level_2", "reward_death_level_1"}));
    ASSERT_EQ(pHero->GetStatLines().size(), 38u);
    EXPECT_EQ(pHero->GetStatLines().at(28).m_strName, "roundlose");
    EXPECT_FLOAT_EQ(pHero->GetStatLines().at(5).m_fValue, 3.5f);
    // A ratio over 0 is 0; a count past 2^31 stays positive.
    EXPECT_FLOAT_EQ(pHero->GetStatLines().at(2).m_fValue, 0.0f);
    EXPECT_GT(pHero->GetStatLines().at(27).m_fValue, 3.9e9f);
    EXPECT_FALSE(Shown("DialBox"));

    // The story is shown as it was typed, the portrait hidden.
    // The multi-line box ends its text with a line break of its own.
    EXPECT_EQ(GuiData::GetText(Cegui(Thalk::CGuiPopUp_Hero::STORY)), "Born in the #color#FF0000FFcrypt\n");
    EXPECT_FALSE(Cegui(Thalk::CGuiPopUp_Hero::PORTRAIT)->isVisible());
    EXPECT_EQ(GuiData::GetText(Cegui(Thalk::CGuiPopUp_Hero::STAT_PAGE)), "1/2");
    for (int i = 0; i < 28; ++i)
        EXPECT_TRUE(Cegui(StatElement(i))->isVisible()) << i;
    EXPECT_EQ(GuiData::GetText(Cegui(StatElement(0) + "/statselement_0_Name")), "STATS_gamewin");
    EXPECT_EQ(GuiData::GetText(Cegui(StatElement(0) + "/statselement_0_Value")), "3");
    EXPECT_EQ(GuiData::GetText(Cegui(StatElement(2) + "/statselement_2_Value")), "0.00");
    EXPECT_EQ(GuiData::GetText(Cegui(StatElement(27) + "/statselement_27_Value")), "4000000000");
    EXPECT_EQ(m_pPopUps->FindHint(StatElement(3))->m_strTitle, "STATS_herokilled");
    EXPECT_EQ(m_pPopUps->FindHint(StatElement(3))->m_strText, "description_herokilled");
    EXPECT_EQ(GuiData::GetText(Cegui(Thalk::CGuiPopUp_Hero::REWARD_PAGE)), "1/1");
    EXPECT_TRUE(Cegui("popuphero/Back/Recompense/RewardItem_3")->isVisible());
    EXPECT_FALSE(Cegui("popuphero/Back/Recompense/RewardItem_4")->isVisible());
    EXPECT_EQ(GuiData::GetText(Cegui("popuphero/Back/Recompense/RewardItem_3")->getChild("__auto_RecName__")),
              "reward_death_level_1");
    EXPECT_EQ(GuiData::GetText(Cegui("popuphero/Back/Recompense/RewardItem_3")->getChild("__auto_RecFull__")),
              "OBTAIN");
}

// Each screen of the start menus is loaded after the pop-ups and lies over
// them: the hero pop-up comes in front of the screen that asked for it, and
// once the screen was clicked over it, its tab above the screen brings it
// back.
TEST_F(PopUpManager, AHeroPopUpComesInFrontOfTheScreenAndItsTabBringsItBack)
{
    m_dir.WriteFile("Data/Gui/Tests/Screen.layout",
                    "<?xml version=\"1.0\" ?>\n<GUILayout version=\"4\">\n"
                    "    <Window type=\"ThalkLook/SoftDialBox\" name=\"Screen\">\n"
                    "        <Property name=\"Area\" value=\"{{0.05,0},{0.2,0},{0.95,0},{0.95,0}}\" />\n"
                    "    </Window>\n</GUILayout>\n");
    ASSERT_NE(m_gui.LoadLayout((m_dir / "Data/Gui/Tests/Screen.layout").string(), false), nullptr);
    CEGUI::Window* pScreen = Cegui("Screen");
    ASSERT_NE(pScreen, nullptr);
    ASSERT_TRUE(pScreen->isInFront(*Cegui("popuphero")));

    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    EXPECT_TRUE(Cegui("popuphero")->isInFront(*pScreen));
    EXPECT_TRUE(Cegui("PopUpTab")->isInFront(*pScreen));
    // The box of its first request over it.
    EXPECT_TRUE(Cegui("DialBox")->isInFront(*Cegui("popuphero")));
    const auto list = HeroAnswer(7, "Came from the north");
    m_pPopUps->OnHeroListReceived(list.get());
    const auto stats = StatsAnswer();
    m_pPopUps->OnHeroStatsReceived(stats.get());
    const auto rewards = RewardsAnswer(2, 1);
    m_pPopUps->OnHeroRewardsReceived(rewards.get());
    ASSERT_FALSE(Shown("DialBox"));

    // The screen's margin beside the pop-up, clicked: the screen rises over it.
    ClickOn("Screen", 0.02f);
    ASSERT_TRUE(pScreen->isInFront(*Cegui("popuphero")));
    ClickOn(Tab(1), 0.3f);
    EXPECT_EQ(m_pPopUps->GetCurrentTab(), 1);
    EXPECT_TRUE(Cegui("popuphero")->isInFront(*pScreen));
    EXPECT_TRUE(Cegui("PopUpTab")->isInFront(*pScreen));
    // The pointer on the pop-up meets it, not the screen.
    MouseOnto("popuphero");
    const CEGUI::Window* pUnder = CEGUI::System::getSingleton().getDefaultGUIContext().getWindowContainingMouse();
    ASSERT_NE(pUnder, nullptr);
    EXPECT_TRUE(pUnder == Cegui("popuphero") || pUnder->isAncestor(Cegui("popuphero"))) << pUnder->getNamePath();
}

// The statistics tab and its arrows: page 2 of 2 shows lines 28 to 37 in the
// first ten elements; the pages wrap both ways.
TEST_F(PopUpManager, TheStatisticsArrowsTurnThePagesAround)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    const auto list = HeroAnswer(7, "");
    const auto stats = StatsAnswer();
    const auto rewards = RewardsAnswer(0, 0);
    m_pPopUps->OnHeroListReceived(list.get());
    m_pPopUps->OnHeroStatsReceived(stats.get());
    m_pPopUps->OnHeroRewardsReceived(rewards.get());
    EXPECT_FALSE(Shown("popuphero/Back/StatPanel"));
    ClickOn("popuphero/Back/GoToStat/button");
    EXPECT_EQ(m_pPopUps->GetCurrentGoTo(), "popuphero/Back/GoToStat");
    ASSERT_TRUE(Shown("popuphero/Back/StatPanel"));
    EXPECT_FALSE(Shown("popuphero/Back/HistoirePanel"));
    for (const char* szArrow : {"Right", "Left", "Left"})
    {
        ClickOn(std::string("popuphero/Back/StatPanel/Fleche/") + szArrow, 0.2f);
        EXPECT_EQ(GuiData::GetText(Cegui(Thalk::CGuiPopUp_Hero::STAT_PAGE)), "2/2") << szArrow;
        for (int i = 0; i < 28; ++i)
            EXPECT_EQ(Cegui(StatElement(i))->isVisible(), i < 10) << szArrow << " " << i;
        EXPECT_EQ(GuiData::GetText(Cegui(StatElement(0) + "/statselement_0_Name")), "STATS_roundlose");
        EXPECT_EQ(GuiData::GetText(Cegui(StatElement(9) + "/statselement_9_Name")), "STATS_throwtreasure");
        EXPECT_EQ(GuiData::GetText(Cegui(StatElement(9) + "/statselement_9_Value")), "9");
        if (std::string(szArrow) == "Left")
            break;
        // Clicked elsewhere on the arrow: two clicks on one spot would be a double click.
        ClickOn("popuphero/Back/StatPanel/Fleche/Right", 0.8f);
        EXPECT_EQ(GuiData::GetText(Cegui(Thalk::CGuiPopUp_Hero::STAT_PAGE)), "1/2");
    }
    // The rewards of a hero with none: the first line only.
    EXPECT_EQ(GuiData::GetText(Cegui(Thalk::CGuiPopUp_Hero::REWARD_PAGE)), "1/1");
}

// Resting the cursor on a statistic line shows its hint after the delay,
// with the texts the hero pop-up gave it; leaving the line hides it.
TEST_F(PopUpManager, AStatisticLineShowsItsHintWhileTheCursorRestsOnIt)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    const auto list = HeroAnswer(7, "");
    const auto stats = StatsAnswer();
    const auto rewards = RewardsAnswer(0, 0);
    m_pPopUps->OnHeroListReceived(list.get());
    m_pPopUps->OnHeroStatsReceived(stats.get());
    m_pPopUps->OnHeroRewardsReceived(rewards.get());
    ClickOn("popuphero/Back/GoToStat/button");
    Thalk::CGuiHintToolTip* pHint = m_pPopUps->GetHintToolTip();
    ASSERT_NE(pHint, nullptr);
    MouseOnto(StatElement(3), 0.3f);
    EXPECT_EQ(pHint->GetOwner(), Cegui(StatElement(3)));
    EXPECT_EQ(pHint->GetTitle(), "STATS_herokilled");
    EXPECT_EQ(pHint->GetText(), "description_herokilled");
    for (int i = 0; i < 18; ++i)
        m_pPopUps->Update(16);
    EXPECT_FALSE(pHint->GetWindow()->isVisible());
    for (int i = 0; i < 3; ++i)
        m_pPopUps->Update(16);
    EXPECT_TRUE(pHint->GetWindow()->isEffectiveVisible());
    MouseOnto("popuphero/Back/StatPanel/Fleche/Page");
    EXPECT_FALSE(pHint->GetWindow() != nullptr && pHint->GetWindow()->isEffectiveVisible());
}

// A characteristic line shows the statistics card of its key on the second
// tick after the cursor enters it, whatever the frame, and hides on leaving.
TEST_F(PopUpManager, ACharacteristicLineShowsItsStatisticsCardOnTheSecondTick)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    const auto list = HeroAnswer(7, "");
    m_pPopUps->OnHeroListReceived(list.get());
    Thalk::CGuiSortToolTip* pCard = m_pPopUps->GetSortToolTip();
    ASSERT_NE(pCard, nullptr);
    struct CLineCase
    {
        const char* szKey;
        const char* szLabel;
        const char* szIcon;
    };
    const CLineCase cases[] = {{"Dg", "attack_damages", "Marrak/Stat3"},
                               {"PV", "Life", "Marrak/PictoVie"},
                               {"Port", "attack_range", "Marrak/Stat7"}};
    for (const CLineCase& c : cases)
    {
        const std::string strLine = std::string("popuphero/Back/Carac/") + c.szKey;
        MouseOnto(strLine, 0.2f);
        EXPECT_EQ(pCard->GetOwner(), Cegui(strLine)) << c.szKey;
        EXPECT_EQ(pCard->GetTarget(), Cegui("popuphero")) << c.szKey;
        EXPECT_EQ(pCard->GetTitle(), std::string(c.szLabel) + "_Title");
        EXPECT_EQ(pCard->GetDescription(), std::string(c.szLabel) + "_Description");
        EXPECT_EQ(pCard->GetIcon()->getProperty("Image"), c.szIcon);
        m_pPopUps->Update(1);
        EXPECT_FALSE(pCard->GetWindow()->isVisible()) << c.szKey;
        m_pPopUps->Update(1);
        EXPECT_TRUE(pCard->GetWindow()->isEffectiveVisible()) << c.szKey;
        MouseOnto("popuphero/Back/StatPanel/Fleche/Page");
        EXPECT_FALSE(pCard->GetWindow()->isVisible()) << c.szKey;
    }
    // The fading title over the lines is no characteristic: nothing arms.
    pCard->Hide();
    MouseOnto("popuphero/Back/Carac/Fondu/Titre");
    EXPECT_FALSE(pCard->IsArmed());
}

// While a hero pop-up waits for its hero, a hero list is the pop-up's: the
// data cache keeps its selected hero; afterwards it takes the update again.
TEST_F(PopUpManager, TheDataCacheLeavesTheHeroAnswerToAWaitingPopUp)
{
    Thalk::DataInfoManager data;
    Thalk::GC::Hero::Hero selected;
    selected.mutable_info()->set_id(7);
    selected.mutable_info()->set_idclass(1);
    selected.mutable_info()->set_name("Ragnar");
    selected.mutable_info()->set_history("old");
    data.SetCurrentHero(selected);
    const auto list = HeroAnswer(7, "new");
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    ASSERT_TRUE(m_pPopUps->IsWaitingHeroList());
    data.OnHeroList(*list);
    EXPECT_EQ(data.GetCurrentHero().info().history(), "old");
    m_pPopUps->OnHeroListReceived(list.get());
    data.OnHeroList(*list);
    EXPECT_EQ(data.GetCurrentHero().info().history(), "new");
}

struct CAnswerCase
{
    const char* szWhat;
    bool bListError;
    int iHeroes;
    bool bStatsError;
    std::uint32_t uiRewardLevel;
    size_t uiRequests;
    size_t uiStatLines;
    size_t uiRewardLines;
};

// Failed or strange answers: an error stops the chain, two heroes stop it
// with a report, a statistics error gives zeros and asks on, a reward level
// past the labelled ones is cut there.
TEST_F(PopUpManager, BadAnswersStopOrBoundTheChain)
{
    const CAnswerCase cases[] = {
        {"list error", true, 1, false, 0, 1, 0, 0},
        {"two heroes", false, 2, false, 0, 1, 0, 0},
        {"stats error", false, 1, true, 0, 3, 38, 1},
        {"level 40", false, 1, false, 40, 3, 38, 33},
    };
    int iId = 1;
    for (const CAnswerCase& c : cases)
    {
        m_pPopUps->CloseAll();
        Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();
        m_vstrRequests.clear();
        ::Test::CAssertCapture asserts;
        m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, iId, "Hero", "Bob");
        auto list = HeroAnswer(static_cast<std::uint32_t>(iId), "", c.iHeroes);
        if (c.bListError)
            list->SetError({Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "HERO", "no such hero"});
        m_pPopUps->OnHeroListReceived(list.get());
        auto stats = StatsAnswer();
        if (c.bStatsError)
            stats->SetError({Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "STATS", "no statistics"});
        if (m_vstrRequests.size() > 1)
            m_pPopUps->OnHeroStatsReceived(stats.get());
        const auto rewards = RewardsAnswer(c.uiRewardLevel, 0);
        if (m_vstrRequests.size() > 2)
            m_pPopUps->OnHeroRewardsReceived(rewards.get());
        const auto* pHero = dynamic_cast<const Thalk::CGuiPopUp_Hero*>(m_pPopUps->GetCurrentPopUp());
        ASSERT_NE(pHero, nullptr) << c.szWhat;
        EXPECT_EQ(m_vstrRequests.size(), c.uiRequests) << c.szWhat;
        EXPECT_EQ(pHero->GetStatLines().size(), c.uiStatLines) << c.szWhat;
        EXPECT_EQ(pHero->GetRewardLines().size(), c.uiRewardLines) << c.szWhat;
        EXPECT_EQ(Shown("OkDialBox"), c.bListError) << c.szWhat;
        EXPECT_EQ(asserts.CountMessage("PopUp : Receive more than one hero"), c.iHeroes == 2 ? 1u : 0u) << c.szWhat;
        if (c.bStatsError)
        {
            for (const auto& [iLine, kLine] : pHero->GetStatLines())
                EXPECT_EQ(kLine.m_fValue, 0.0f) << iLine;
        }
        ++iId;
    }
}

// An answer that never comes is not waited for past the time-out.
TEST_F(PopUpManager, AnAnswerNotComeIsWaitedForThirtySeconds)
{
    m_pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    for (int i = 0; i < 29; ++i)
        m_pPopUps->Update(1000);
    EXPECT_TRUE(m_pPopUps->IsWaitingHeroList());
    m_pPopUps->Update(1000);
    EXPECT_FALSE(m_pPopUps->IsWaitingHeroList());
}

struct CClassCase
{
    int iClass;
    const char* szLife;
    const char* szDamage;
    const char* szSpeed;
    const char* szResistance;
};

// Each class's characteristics from its definition file; a class outside the
// table is reported and changes nothing; no line shows a bonus.
TEST_F(PopUpManager, CharacteristicsComeFromTheClassDefinition)
{
    const std::string strCarac = "popuphero/Back/Carac/";
    for (const char* szKey : CGuiPopUpManager::CHARACTERISTICS)
    {
        EXPECT_EQ(GuiData::GetText(Cegui(strCarac + szKey + "/Add")), "0") << szKey;
        EXPECT_FALSE(Cegui(strCarac + szKey + "/Add")->isVisible()) << szKey;
    }
    const CClassCase cases[] = {
        {0, "80", "6|10", "2.5", "25"}, {1, "100", "8|14", "3", "10"}, {2, "160", "14|22", "2.2", "5"}};
    for (const CClassCase& c : cases)
    {
        Thalk::CGuiPopUp_Hero::GetCurrentHeroStats(c.iClass, "popuphero/Back/Carac");
        EXPECT_EQ(GuiData::GetText(Cegui(strCarac + "PV/Caract")), c.szLife) << c.iClass;
        EXPECT_EQ(GuiData::GetText(Cegui(strCarac + "Dg/Caract")), c.szDamage) << c.iClass;
        EXPECT_EQ(GuiData::GetText(Cegui(strCarac + "VD/Caract")), c.szSpeed) << c.iClass;
        EXPECT_EQ(GuiData::GetText(Cegui(strCarac + "Re/Caract")), c.szResistance) << c.iClass;
    }
    // "Unknown" has no definition compiled in; the others are outside the table.
    for (const int iClass : {3, -1, 4, 99})
    {
        ::Test::CAssertCapture asserts;
        Thalk::CGuiPopUp_Hero::GetCurrentHeroStats(iClass, "popuphero/Back/Carac");
        EXPECT_EQ(GuiData::GetText(Cegui(strCarac + "PV/Caract")), "160") << iClass;
        // Reported once for the whole run, at the first bad class.
        if (iClass == 3)
        {
            EXPECT_EQ(asserts.CountMessage("Id du heros invalide ! -> GetCurrentHeroStats"), 0u);
        }
    }
    const std::pair<float, const char*> numbers[] = {{0.0f, "0"}, {12.0f, "12"}, {2.5f, "2.5"}, {-3.0f, "-3"}};
    for (const auto& [fValue, szText] : numbers)
        EXPECT_EQ(Thalk::CGuiPopUp_Hero::FormatNumber(fValue), szText) << fValue;
}

struct CFormatRuleCase
{
    const char* szKey;
    bool bDecimal;
    const char* szUnit;
};

TEST(HeroStatisticFormat, DecimalsAndUnitsFollowTheKey)
{
    const CFormatRuleCase cases[] = {
        {"ratiowinloose", true, ""}, {"ratiowinexit", true, ""}, {"durationcarried", true, "SEC"},
        {"distcarried", true, "KM"}, {"distwalk", true, "KM"},   {"moneywin", false, "MH"},
        {"lovegain", false, ""},     {"healgiven", false, ""},   {"Distwalk", false, ""},
    };
    for (const CFormatRuleCase& c : cases)
    {
        EXPECT_EQ(Thalk::CGuiPopUp_Hero::IsDecimalStat(c.szKey), c.bDecimal) << c.szKey;
        EXPECT_EQ(Thalk::CGuiPopUp_Hero::GetStatUnitLabel(c.szKey), c.szUnit) << c.szKey;
    }
    const std::pair<std::uint32_t, std::uint32_t> pages[] = {{0, 0}, {1, 1}, {28, 1}, {29, 2}, {38, 2}, {57, 3}};
    for (const auto& [uiLines, uiPages] : pages)
        EXPECT_EQ(Thalk::CGuiPopUp_Hero::PageCount(uiLines), uiPages) << uiLines;
}

// The tab bar with three pop-ups drawn by the engine's renderer: the slots
// as the manager computes them, the displayed tab lit.
class PopUpTabPixels : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        if (!InitGl())
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, int(WIDTH), int(HEIGHT));
        // The labels of the bar and the user window in English.
        m_gui.GetLayoutPostProcess()->SetLabelLookup(
            [](const std::string& strLabel, std::string* pstrText)
            {
                const std::map<std::string, std::string> texts = {
                    {"POPUP_TAB_MENUS", "Menus"}, {"POPUP_CLOSE", "x"}, {"POPUP_USER_TITLE", "Player"}};
                const auto it = texts.find(strLabel);
                if (it == texts.end())
                    return false;
                *pstrText = it->second;
                return true;
            });
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    }
    void TearDown() override
    {
        ReleasePopUps(m_gui);
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }
    std::unique_ptr<::Test::CScreenGuiGameHost> m_pHost;
};

TEST_F(PopUpTabPixels, TheBarShowsThreeTabsBesideTheTemplate)
{
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetInstance();
    pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 1, "Alice", "");
    pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 2, "Ragnar", "Alice");
    pPopUps->AddPopUp(CGuiPopUp::TYPE_USER, 3, "#color#FF0000FFBob", "");
    DrawFrame();
    SaveScreenshot("PopUpTabs");
    // Each slot is 0.2 of the bar.
    const CEGUI::Rectf kBar = GuiData::GetWindow("PopUpTab")->getUnclippedOuterRect().get();
    const float fBarLeft = kBar.left();
    const float fSlot = 0.2f * kBar.getWidth();
    const auto uiMiddleY = static_cast<unsigned int>((kBar.top() + kBar.bottom()) * 0.5f);
    const std::array<int, 3> kFace = {0x5A, 0x3E, 0x28};
    const std::array<int, 3> kLit = {0x7A, 0x56, 0x34};
    const std::array<int, 3> kGold = {0xC8, 0xA0, 0x50};
    auto expectColour = [&](float fX, const std::array<int, 3>& kColour, const char* szWhat)
    {
        const Rgba vPixel = Pixel(static_cast<unsigned int>(fX), uiMiddleY);
        ASSERT_EQ(vPixel.size(), 4u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(vPixel[i], kColour[i], 6) << szWhat << " at x " << fX << " channel " << i;
    };
    for (int iSlot = 0; iSlot < 4; ++iSlot)
    {
        const float fLeft = fBarLeft + fSlot * static_cast<float>(iSlot);
        // The gold edge where the slot starts, the face just inside it; the
        // third pop-up, opened last, is displayed and lit.
        expectColour(fLeft + 0.5f, kGold, "edge");
        expectColour(fLeft + 4.0f, iSlot == 3 ? kLit : kFace, "face");
    }
    // Nothing of a tab past the fourth slot: the bar's own panel.
    const Rgba vPanel = Pixel(static_cast<unsigned int>(fBarLeft + fSlot * 4.5f), uiMiddleY);
    const Rgba vFace = Pixel(static_cast<unsigned int>(fBarLeft + 4.0f), uiMiddleY);
    EXPECT_NE(vPanel, vFace);
    // The hostile caption is drawn as typed: far more glyph pixels than "Alice".
    auto glyphs = [&](int iSlot)
    {
        const auto uiLeft = static_cast<unsigned int>(fBarLeft + fSlot * static_cast<float>(iSlot) + 2.0f);
        const auto uiWidth = static_cast<unsigned int>(fSlot - 22.0f);
        Rgba vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(uiLeft, uiMiddleY - 8, uiWidth, 16, vPixels));
        size_t uiLight = 0;
        for (size_t i = 0; i + 3 < vPixels.size(); i += 4)
            if (vPixels[i] + vPixels[i + 1] + vPixels[i + 2] > 3 * 150)
                ++uiLight;
        return uiLight;
    };
    EXPECT_GT(glyphs(1), 20u);
    EXPECT_GT(glyphs(3), glyphs(1) * 3 / 2);
}

// The labels the statistics page shows, in English, as the texts give them.
class CStatisticsHost : public ::Test::CScreenGuiGameHost
{
public:
    using ::Test::CScreenGuiGameHost::CScreenGuiGameHost;
    std::wstring GetText(const std::string& strLabel) const override
    {
        static const std::map<std::string, std::string> s_texts = {
            {"STATS", "Statistics"},
            {"STORY", "Story"},
            {"CARAC", "Characteristics"},
            {"STATS_roundlose", "Rounds lost"},
            {"STATS_roundwin", "Rounds won"},
            {"STATS_moneywin", "Money won"},
            {"STATS_bosskill", "Bosses killed"},
            {"STATS_minibosskill", "Guardians killed"},
            {"STATS_patrolkill", "Patrols killed"},
            {"STATS_healgiven", "Healing given"},
            {"STATS_damagegiven", "Damage dealt"},
            {"STATS_taketreasure", "Treasures taken"},
            {"STATS_throwtreasure", "Treasures thrown"},
        };
        const auto it = s_texts.find(strLabel);
        const std::string strText = it != s_texts.end() ? it->second : strLabel;
        return std::wstring(strText.begin(), strText.end());
    }
    std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const override
    {
        const auto it = parameters.find("VALUE");
        const std::string strValue = it != parameters.end() ? it->second : std::string();
        const std::string strText = strLabel == "MH" ? strValue + " coins" : strValue;
        return std::wstring(strText.begin(), strText.end());
    }
};

TEST_F(PopUpTabPixels, TheStatisticsPageTwoOfTwoShowsTenLines)
{
    CStatisticsHost kHost(&m_gui, int(WIDTH), int(HEIGHT));
    // The layouts' own labels, in English.
    m_gui.GetLayoutPostProcess()->SetLabelLookup(
        [](const std::string& strLabel, std::string* pstrText)
        {
            static const std::map<std::string, std::string> s_texts = {{"POPUP_TAB_MENUS", "Menus"},
                                                                       {"POPUP_CLOSE", "x"},
                                                                       {"POPUP_HERO_STORY", "Story"},
                                                                       {"POPUP_HERO_STATISTICS", "Statistics"},
                                                                       {"POPUP_HERO_REWARDS", "Rewards"},
                                                                       {"POPUP_PREVIOUS", "<"},
                                                                       {"POPUP_NEXT", ">"},
                                                                       {"CARAC_PV", "Life"},
                                                                       {"CARAC_PM", "Mana"},
                                                                       {"CARAC_REGENV", "Life regeneration"},
                                                                       {"CARAC_REGENM", "Mana regeneration"},
                                                                       {"CARAC_DG", "Damage"},
                                                                       {"CARAC_AR", "Armour"},
                                                                       {"CARAC_RE", "Resistance"},
                                                                       {"CARAC_FUMBLE", "Fumble"},
                                                                       {"CARAC_CRITIQUE", "Critical hit"},
                                                                       {"CARAC_VD", "Moving speed"},
                                                                       {"CARAC_VA", "Attack speed"},
                                                                       {"CARAC_PORT", "Range"}};
            const auto it = s_texts.find(strLabel);
            if (it == s_texts.end())
                return false;
            *pstrText = it->second;
            return true;
        });
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetInstance();
    pPopUps->AddPopUp(CGuiPopUp::TYPE_HERO, 7, "Ragnar", "Bob");
    const auto list = HeroAnswer(7, "");
    auto stats = StatsAnswer();
    stats->GetData().set_moneywin(1250);
    const auto rewards = RewardsAnswer(1, 0);
    pPopUps->OnHeroListReceived(list.get());
    pPopUps->OnHeroStatsReceived(stats.get());
    pPopUps->OnHeroRewardsReceived(rewards.get());
    const CEGUI::WindowEventArgs kStatTab(GuiData::GetWindow("popuphero/Back/GoToStat/button"));
    pPopUps->OnGoToClicked(kStatTab);
    pPopUps->OnStatsNextPage(kStatTab);
    DrawFrame();
    SaveScreenshot("HeroStatisticsPage2");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow(Thalk::CGuiPopUp_Hero::STAT_PAGE)), "2/2");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow(StatElement(2) + "/statselement_2_Value")), "1250 coins");
    // Glyph pixels where each of the ten lines' names stands, none where the
    // hidden lines would.
    auto glyphs = [&](int i)
    {
        const CEGUI::Rectf kRect = GuiData::GetWindow(StatElement(i) + "/statselement_" + std::to_string(i) + "_Name")
                                       ->getUnclippedOuterRect()
                                       .get();
        Rgba vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(
            static_cast<unsigned int>(kRect.left()), static_cast<unsigned int>(kRect.top()),
            static_cast<unsigned int>(kRect.getWidth()), static_cast<unsigned int>(kRect.getHeight()), vPixels));
        size_t uiLight = 0;
        for (size_t j = 0; j + 3 < vPixels.size(); j += 4)
            if (vPixels[j] + vPixels[j + 1] + vPixels[j + 2] > 3 * 140)
                ++uiLight;
        return uiLight;
    };
    for (int i = 0; i < 28; ++i)
    {
        if (i < 10)
            EXPECT_GT(glyphs(i), 15u) << i;
        else
            EXPECT_EQ(glyphs(i), 0u) << i;
    }
}
} // namespace
