// The top menu: the tab bar over every start-menu screen, the find-game and
// create-game buttons, the disconnect, quit and help buttons of its corner.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <cstring>
#include <utility>

namespace Thalk
{
namespace
{
constexpr const char* TOP_MENU = "TopMenu";
constexpr const char* TOP_MENU_LAYOUT = "TopMenu.layout";
constexpr const char* OPEN_TAB_IMAGE = "TEXTURE_GUI/BackGroundOnglet";
constexpr const char* CLOSED_TAB_IMAGE = "TEXTURE_GUI/NBackGroundOnglet";
// The tabs the bar resets before it selects the current screen's.
constexpr const char* RESET_TABS[] = {"Perso", "Home",    "Stats",  "Mail",   "Market",
                                      "Guild", "Options", "Replay", "Search", "Learn"};
// The tabs' backgrounds as the bar is built: Mail, Guild and Map open; the
// tab refresh that follows resets every tab but Map, which stays disabled.
constexpr std::pair<const char*, bool> INITIAL_TABS[] = {
    {"Home", false},    {"Mail", true}, {"Market", false}, {"Guild", true},   {"Stats", false},
    {"Options", false}, {"Map", true},  {"Search", false}, {"Replay", false}, {"Learn", false},
};
// The tabs hidden on the login screen, the heroes' one too: before the
// login there is no hero to show.
constexpr const char* LOGIN_HIDDEN_TABS[] = {"Perso", "Home",  "Mail",   "Market", "Stats", "Options",
                                             "Map",   "Guild", "Search", "Replay", "Learn"};
// The tabs whose buttons lead nowhere: the game center speaks neither mail
// nor guilds. They show dimmed, with their buttons disabled, unless one of
// their screens is open.
constexpr const char* DEAD_TABS[] = {"TopMenu/Mail", "TopMenu/Guild"};
constexpr float DEAD_TAB_ALPHA = 0.4f;
// The tabs' hover hints, each on the tab and on its button.
constexpr std::pair<const char*, const char*> TAB_HINTS[] = {
    {"Home", "HOME"},       {"Mail", "MAIL"},     {"Market", "FRIEND"}, {"Guild", "GUILD"}, {"Stats", "STAT"},
    {"Options", "OPTIONS"}, {"Replay", "REPLAY"}, {"Search", "SEARCH"}, {"Map", "MAP"},     {"Learn", "LEARN"},
};
// The bar's buttons drawn as tabs, each on the window and on its button.
constexpr std::pair<const char*, const char*> BUTTON_TAB_HINTS[] = {
    {"backtowaitingroom", "BACK_TO_WAITING_ROOM"}, {"SearchButton", "FINDGAME"}, {"Go", "CREATEGAME"}};
// The corner's buttons.
constexpr std::pair<const char*, const char*> CORNER_HINTS[] = {
    {"TopMenu/Save/Close", "QUIT"}, {"TopMenu/Save/Deco", "DECONECT"}, {"TopMenu/Save/HelpImg/HelpBut", "HELP"}};

void SetImageIfDefined(CEGUI::Window* pWindow, const char* szImage)
{
    // A tab drawn as a plain button (the way back to the waiting room) has no image.
    // The search and create buttons are tabs of their screens but draw no image.
    if (pWindow != nullptr && pWindow->isPropertyPresent("Image") &&
        CEGUI::ImageManager::getSingleton().isDefined(szImage))
        pWindow->setProperty("Image", szImage);
}

} // namespace

bool CStateGuiStart::BuildTopMenu()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + TOP_MENU_LAYOUT, false))
        return false;
    CEGUI::Window* pTop = GuiData::GetWindow(TOP_MENU);
    if (pTop != nullptr)
        pTop->setAlwaysOnTop(true);
    for (const char* szTab : RESET_TABS)
        SetVisibleIfPresent(std::string(TOP_MENU) + "/" + szTab, true);
    for (const char* szWindow : {"TopMenu/SearchButton", "TopMenu/Go", "TopMenu/Save/Deco", "TopMenu/ScrollingText"})
        SetVisibleIfPresent(szWindow, true);
    // The open tab slides out from the bar's top to where the layout puts it.
    if (CEGUI::Window* pHome = GuiData::GetWindow("TopMenu/Home"))
    {
        m_fTabSlideTarget = pHome->getPosition().d_y.d_scale;
        pHome->setYPosition(CEGUI::UDim(0.0f, 0.0f));
    }
    m_bTabSlideIn = true;
    m_bTabSlideOut = true;
    m_pTabSlideIn = nullptr;
    m_pTabSlideOut = nullptr;
    for (const auto& kTab : INITIAL_TABS)
        SetTabBackground(std::string(TOP_MENU) + "/" + kTab.first, kTab.second);
    SetVisibleIfPresent("TopMenu/Stats/button/Beta", false);
    SetVisibleIfPresent("TopMenu/Replay/button/Beta", false);
    const CStartMenuHost* pHost = GetStartMenuHost();
    GuiData::SetTextByName("TopMenu/Version", GuiData::ToStdString(GuiData::GetLocalizedText("BETA_VERSION")) +
                                                  (pHost ? pHost->GetGameVersion() : std::string()));
    SetVisibleIfPresent("TopMenu/backtowaitingroom", false);
    for (const char* szWindow :
         {"TopMenu/myguildebut", "TopMenu/popupguild", "TopMenu/Popupuser", "TopMenu/GotoPopupPerso"})
        SetVisibleIfPresent(szWindow, false);
    UpdateTopMenuTabs();
    UnsubscribeByName(TOP_MENU);
    SubscribeTopMenuWindows();
    BuildTicker();
    return true;
}

void CStateGuiStart::SubscribeTopMenuWindows()
{
    Subscribe<&CStateGuiStart::OnHomeTabClicked>(Record("TopMenu/Home/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnOptionsTabClicked>(Record("TopMenu/Options/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnLearnTabClicked>(Record("TopMenu/Learn/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnReplaysTabClicked>(Record("TopMenu/Replay/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnBackToWaitingRoomClicked>(Record("TopMenu/backtowaitingroom"),
                                                           Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFriendsTabClicked>(Record("TopMenu/Market/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSearchTabClicked>(Record("TopMenu/Search/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::GotoRankingTab>(Record("TopMenu/Stats/button"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnDecoClicked>(Record("TopMenu/Save/Deco"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnQuitClicked>(Record("TopMenu/Save/Close"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnHelpButtonClicked>(Record("TopMenu/Save/HelpImg/HelpBut"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSearchGameTabClicked>(Record("TopMenu/SearchButton"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnCreateGameTabClicked>(Record("TopMenu/Go"), Sdk::GuiEvent::Clicked());
    for (const char* szTab : RESET_TABS)
    {
        Sdk::CGuiWindow* pTab = Record(std::string(TOP_MENU) + "/" + szTab);
        Subscribe<&CStateGuiStart::OnTabHoverEnter>(pTab, Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnTabHoverLeave>(pTab, Sdk::GuiEvent::MouseLeave());
    }
    SubscribeTopMenuHints();
}

void CStateGuiStart::SubscribeTopMenuHints()
{
    const std::string strTop = std::string(TOP_MENU) + "/";
    const auto hint = [&](const std::string& strWindow, const char* szKey)
    { SubscribeByName(TOP_MENU, strWindow, szKey, "", true); };
    for (const auto& [szTab, szKey] : TAB_HINTS)
        hint(strTop + szTab, szKey);
    for (const auto& [szTab, szKey] : TAB_HINTS)
        hint(strTop + szTab + "/button", szKey);
    for (const auto& [szTab, szKey] : BUTTON_TAB_HINTS)
        hint(strTop + szTab, szKey);
    for (const auto& [szTab, szKey] : BUTTON_TAB_HINTS)
        hint(strTop + szTab + "/button", szKey);
    SubscribeHints(TOP_MENU, CORNER_HINTS);
}

void CStateGuiStart::CloseTopMenu()
{
    DestroyScrollingText(m_kTicker);
    UnsubscribeByName(TOP_MENU);
    RemoveSubscriptions(TOP_MENU);
    UnloadScreenLayout(TOP_MENU_LAYOUT);
    m_pTabSlideIn = nullptr;
    m_pTabSlideOut = nullptr;
    m_bTabSlideIn = false;
    m_bTabSlideOut = false;
}

void CStateGuiStart::SetLoginTopMenu()
{
    CEGUI::Window* pTop = GuiData::GetWindow(TOP_MENU);
    if (pTop == nullptr || !pTop->isVisible())
        return;
    for (const char* szTab : LOGIN_HIDDEN_TABS)
        SetVisibleIfPresent(std::string(TOP_MENU) + "/" + szTab, false);
    for (const char* szWindow : {"TopMenu/SearchButton", "TopMenu/Go", "TopMenu/Save/Deco", "TopMenu/ScrollingText"})
        SetVisibleIfPresent(szWindow, false);
    SetVisibleIfPresent("TopMenu/Save/Close", true);
    SetVisibleIfPresent("TopMenu/Save/HelpImg", true);
    // Already always on top: raising it again would take the keys from a
    // box shown before it.
}

void CStateGuiStart::SetTabBackground(const std::string& strTab, bool bOpen)
{
    CEGUI::Window* pTab = GuiData::GetWindow(strTab);
    if (pTab == nullptr)
        return;
    SetImageIfDefined(pTab, bOpen ? OPEN_TAB_IMAGE : CLOSED_TAB_IMAGE);
    if (CEGUI::Window* pButton = GuiData::GetWindow(strTab + "/button"))
        pButton->setEnabled(!bOpen);
}

void CStateGuiStart::UpdateTopMenuTabs()
{
    if (GuiData::GetWindow(TOP_MENU) == nullptr)
        return;
    for (const char* szTab : RESET_TABS)
        SetTabBackground(std::string(TOP_MENU) + "/" + szTab, false);
    const char* szOpenTab = GetScreenTab(m_eCurrentScreen);
    for (const char* szTab : DEAD_TABS)
    {
        const bool bOpen = szOpenTab != nullptr && std::strcmp(szOpenTab, szTab) == 0;
        if (CEGUI::Window* pTab = GuiData::GetWindow(szTab))
            pTab->setAlpha(bOpen ? 1.0f : DEAD_TAB_ALPHA);
        if (CEGUI::Window* pButton = GuiData::GetWindow(std::string(szTab) + "/button"))
            pButton->setEnabled(false);
    }
    if (szOpenTab != nullptr)
        SetTabBackground(szOpenTab, true);
}

bool CStateGuiStart::IsDeadTab(const CEGUI::Window* pWindow) const
{
    const char* szOpenTab = GetScreenTab(m_eCurrentScreen);
    for (const char* szTab : DEAD_TABS)
        if (GuiData::GetWindow(szTab) == pWindow)
            return szOpenTab == nullptr || std::strcmp(szOpenTab, szTab) != 0;
    return false;
}

bool CStateGuiStart::OnHomeTabClicked(const CEGUI::EventArgs& args)
{
    const EScreen ePrevious = m_ePreviousScreen;
    m_ePreviousScreen = HOME;
    GotoPreviousScreen(args);
    m_ePreviousScreen = ePrevious;
    return true;
}

bool CStateGuiStart::OnOptionsTabClicked(const CEGUI::EventArgs& args)
{
    GotoOptions(args);
    return true;
}

bool CStateGuiStart::OnLearnTabClicked(const CEGUI::EventArgs& args)
{
    GotoLearnToPlay(args);
    return true;
}

bool CStateGuiStart::OnReplaysTabClicked(const CEGUI::EventArgs&)
{
    GotoReplays();
    return true;
}

bool CStateGuiStart::OnBackToWaitingRoomClicked(const CEGUI::EventArgs& args)
{
    GotoWaitingRoom(args);
    return true;
}

bool CStateGuiStart::OnDecoClicked(const CEGUI::EventArgs&)
{
    MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
        this, &CStateGuiStart::OnDecoConfirmed, nullptr, "DECO_CONFIRM_TITLE", "DECO_CONFIRM", true);
    return true;
}

bool CStateGuiStart::OnDecoConfirmed(const CEGUI::EventArgs&)
{
    m_bLogoutRequested = true;
    m_bLoggingOut = true;
    m_iSaveWaitMs = 0;
    m_eScreenBeforeLogout = m_eCurrentScreen;
    GotoLogin();
    return true;
}

bool CStateGuiStart::OnQuitClicked(const CEGUI::EventArgs&)
{
    MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
        this, &CStateGuiStart::OnQuitConfirmed, nullptr, "QUIT_CONFIRM_TITLE", "QUIT_CONFIRM", true);
    return true;
}

bool CStateGuiStart::OnQuitConfirmed(const CEGUI::EventArgs&)
{
    // The game is left first; the next frame quits.
    RequestQuit();
    return true;
}

bool CStateGuiStart::OnTabHoverEnter(const CEGUI::EventArgs& args)
{
    const auto& kWindow = static_cast<const CEGUI::WindowEventArgs&>(args);
    if (IsDeadTab(kWindow.window))
        return true;
    SetImageIfDefined(kWindow.window, OPEN_TAB_IMAGE);
    return true;
}

bool CStateGuiStart::OnTabHoverLeave(const CEGUI::EventArgs& args)
{
    const auto& kWindow = static_cast<const CEGUI::WindowEventArgs&>(args);
    // The open tab keeps its image.
    if (const char* szTab = GetScreenTab(m_eCurrentScreen))
        if (GuiData::GetWindow(szTab) == kWindow.window)
            return true;
    SetImageIfDefined(kWindow.window, CLOSED_TAB_IMAGE);
    return true;
}
} // namespace Thalk
