#include "HudTestHost.h"

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Thalk::CGuiMatch;
using Strings = std::vector<std::string>;

// The HUD on the game's GUI with the generated layouts, no match: the menu's
// states, texts and the buttons' subscriptions, clicked through CEGUI.
class GuiInGameMenu : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        m_pHud = std::make_unique<CGuiMatch>();
        m_pHud->Init(CGuiMatch::CSettings());
        m_kHost.m_vstrContexts.clear();
    }
    void TearDown() override
    {
        m_pHud.reset();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        ::Test::CGameGuiTest::TearDown();
    }
    static CEGUI::Window* Window(const char* szName) { return GuiData::GetWindow(szName); }
    static std::string Text(const char* szName) { return GuiData::GetText(Window(szName)); }
    static bool Shown(const char* szName)
    {
        const CEGUI::Window* pWindow = Window(szName);
        return pWindow != nullptr && pWindow->isEffectiveVisible();
    }
    // A click as CEGUI delivers it to the button's subscribers.
    void Click(const char* szName)
    {
        CEGUI::Window* pButton = Window(szName);
        ASSERT_NE(pButton, nullptr) << szName;
        CEGUI::WindowEventArgs kArgs(pButton);
        pButton->fireEvent(CEGUI::PushButton::EventClicked, kArgs, CEGUI::PushButton::EventNamespace);
    }
    Strings TakeContexts()
    {
        Strings v;
        v.swap(m_kHost.m_vstrContexts);
        return v;
    }

    GuiMatchTest::CHudHost m_kHost;
    std::unique_ptr<CGuiMatch> m_pHud;
};

TEST_F(GuiInGameMenu, EscapeTwiceOpensAndClosesTheMenuWithItsTexts)
{
    ASSERT_FALSE(m_pHud->IsMenuOpen());
    EXPECT_TRUE(m_pHud->SwitchMenu());
    ASSERT_TRUE(m_pHud->IsMenuOpen());
    EXPECT_TRUE(Shown("InGameMenu/Back"));
    EXPECT_TRUE(Window("InGameMenu")->isAlwaysOnTop());
    // Without the game's tables a label shows as "_" + label.
    const std::pair<const char*, const char*> akTexts[] = {
        {"InGameMenu/Back/DecoTitle/Title", "_MENU"},    {"InGameMenu/Back/Pause", "_PAUSE"},
        {"InGameMenu/Back/Option", "_OPTIONS"},          {"InGameMenu/Back/CloseMenu", "_BACKGAME"},
        {"InGameMenu/Back/Quit", "_QUITGAME"},           {"InGameMenu/Back/TeamLeave", "_TEAMLEAVE"},
        {"InGameMenu/Back/PlayerLeave", "_PLAYERLEAVE"}, {"InGameMenu/Back/Versions", "_BETA_VERSION1.0.0.0"}};
    for (const auto& [szWindow, szText] : akTexts)
        EXPECT_EQ(Text(szWindow), szText) << szWindow;
    EXPECT_TRUE(Shown("InGameMenu/Back/Pause"));
    EXPECT_FALSE(m_pHud->OpenMenu()) << "one menu at a time";

    EXPECT_TRUE(m_pHud->SwitchMenu());
    EXPECT_FALSE(m_pHud->IsMenuOpen());
    EXPECT_FALSE(Shown("InGameMenu"));
    EXPECT_EQ(TakeContexts(), Strings{"+MarrakMouse"});
    // A click on a closed menu's button reaches nothing.
    Click("InGameMenu/Back/Option");
    m_pHud->Update(0);
    EXPECT_FALSE(m_pHud->AreOptionsOpen());
}

TEST_F(GuiInGameMenu, TheButtonsThatCloseTheirWindowActAtTheNextFrame)
{
    m_pHud->OpenMenu();
    Click("InGameMenu/Back/CloseMenu");
    EXPECT_TRUE(m_pHud->IsMenuOpen()) << "the click's own window stays while CEGUI dispatches";
    m_pHud->Update(0);
    EXPECT_FALSE(m_pHud->IsMenuOpen());

    m_pHud->OpenMenu();
    TakeContexts();
    Click("InGameMenu/Back/Option");
    m_pHud->Update(0);
    EXPECT_FALSE(m_pHud->IsMenuOpen());
    ASSERT_TRUE(m_pHud->AreOptionsOpen());
    EXPECT_TRUE(Shown("InGameOption/Back/Back"));
    EXPECT_EQ(Text("InGameOption/Back/DecoTitle/Title"), "_OPTIONS");
    EXPECT_EQ(Text("InGameOption/Back/Back"), "_MENU_BACK");
    EXPECT_EQ(TakeContexts(), (Strings{"+MarrakMouse", "-MarrakMenuKey", "+MarrakOptionMenuKey"}));

    // Escape in the options goes back to the menu, not to the game.
    m_pHud->OnCloseMenuKey(nullptr);
    EXPECT_FALSE(m_pHud->AreOptionsOpen());
    EXPECT_TRUE(m_pHud->IsMenuOpen());
    EXPECT_FALSE(Shown("InGameOption"));
    EXPECT_EQ(TakeContexts(), (Strings{"-MarrakOptionMenuKey", "+MarrakMenuKey"}));

    Click("InGameMenu/Back/Option");
    m_pHud->Update(0);
    Click("InGameOption/Back/Back");
    m_pHud->Update(0);
    EXPECT_TRUE(m_pHud->IsMenuOpen()) << "the back button returns to the menu";
    EXPECT_FALSE(m_pHud->AreOptionsOpen());
    m_pHud->SwitchMenu();
    EXPECT_FALSE(m_pHud->IsMenuOpen());
}

TEST_F(GuiInGameMenu, PauseStaysInTheMenuAndTheLeaveButtonsDoNothingInAMatch)
{
    m_pHud->OpenMenu();
    Click("InGameMenu/Back/Pause");
    EXPECT_EQ(m_kHost.m_iPauses, 1);
    for (const char* szButton : {"InGameMenu/Back/TeamLeave", "InGameMenu/Back/PlayerLeave"})
        Click(szButton);
    m_pHud->Update(0);
    EXPECT_TRUE(m_pHud->IsMenuOpen());
    // Quitting needs a match to leave: without one the menu stays.
    Click("InGameMenu/Back/Quit");
    m_pHud->Update(0);
    EXPECT_TRUE(m_pHud->IsMenuOpen());
    EXPECT_TRUE(m_kHost.m_vbTimePaused.empty());
    // Hovering the menu keeps the level's clicks away, leaving gives them back.
    TakeContexts();
    CEGUI::WindowEventArgs kArgs(Window("InGameMenu/Back"));
    Window("InGameMenu/Back")->fireEvent(CEGUI::Window::EventMouseEntersSurface, kArgs, CEGUI::Window::EventNamespace);
    Window("InGameMenu/Back")->fireEvent(CEGUI::Window::EventMouseLeavesSurface, kArgs, CEGUI::Window::EventNamespace);
    EXPECT_EQ(TakeContexts(), (Strings{"-MarrakMouse", "+MarrakMouse"}));
}

TEST_F(GuiInGameMenu, AReplayMenuHasNoPauseNorOptionsAndItsLeaveButtonsWork)
{
    m_pHud->SetReplayWatchedGetter([] { return true; });
    ASSERT_TRUE(m_pHud->OpenMenu());
    EXPECT_FALSE(Shown("InGameMenu/Back/Pause"));
    EXPECT_FALSE(Shown("InGameMenu/Back/Option"));
    EXPECT_EQ(Text("InGameMenu/Back/TeamLeave"), "_BACKREPLAY");
    EXPECT_EQ(Text("InGameMenu/Back/PlayerLeave"), "_QUITGAME");
    Click("InGameMenu/Back/Pause");
    EXPECT_EQ(m_kHost.m_iPauses, 0);
    Click("InGameMenu/Back/TeamLeave");
    m_pHud->Update(0);
    EXPECT_FALSE(m_pHud->IsMenuOpen()) << "back to the replay";

    // A menu opened again in a match shows its buttons again: every open
    // loads the layout anew.
    m_pHud->SetReplayWatchedGetter([] { return false; });
    m_pHud->OpenMenu();
    EXPECT_TRUE(Shown("InGameMenu/Back/Pause"));
    EXPECT_TRUE(Shown("InGameMenu/Back/Option"));
}

TEST_F(GuiInGameMenu, TheHudClosesAnOpenMenuWhenItGoes)
{
    m_pHud->OpenMenu();
    Click("InGameMenu/Back/Option");
    m_pHud->Update(0);
    ASSERT_TRUE(m_pHud->AreOptionsOpen());
    m_pHud.reset();
    EXPECT_FALSE(Shown("InGameOption"));
    EXPECT_FALSE(Shown("InGameMenu"));
}
} // namespace

namespace
{
// A replay is watched exactly while the replay manager plays one back: a
// live LAN match has the match kind of a playback too, and its menu, spell
// buttons and leaving are a live match's.
TEST_F(GuiInGameMenu, AReplayIsWatchedOnlyWhileTheReplayManagerPlaysOneBack)
{
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    kReplays.Reset();
    EXPECT_FALSE(m_pHud->IsReplayWatched());
    ASSERT_TRUE(m_pHud->OpenMenu());
    EXPECT_TRUE(Shown("InGameMenu/Back/Pause"));
    m_pHud->CloseMenu();
    kReplays.StartPlayback();
    EXPECT_TRUE(m_pHud->IsReplayWatched());
    ASSERT_TRUE(m_pHud->OpenMenu());
    EXPECT_FALSE(Shown("InGameMenu/Back/Pause"));
    EXPECT_EQ(Text("InGameMenu/Back/TeamLeave"), "_BACKREPLAY");
    m_pHud->CloseMenu();
    kReplays.Reset();
}
} // namespace
