// The start menus' screens: their types, layouts and tabs, the common frame
// of every opener, the close of the current screen, the navigation and the
// first-visit help, and the state's entry and exit.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/ReplayScreenHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
// Null until SetStartMenuHost is called, so code that reads it has to check first, as the readers
// below do. The pointer is only stored here, and no function in this file deletes the host.
CStartMenuHost* g_pStartMenuHost = nullptr;

// One row per screen type. A null field has a meaning of its own: without a layout OpenScreen
// refuses the screen, and without a tab it opens but nothing slides in the top menu.
struct SScreenInfo
{
    // Used for more than the log: ShowScreenHelp builds its text keys from it and the host records
    // seen help under it, so renaming a row changes both.
    const char* szName;
    // A file name without its folder; callers put LAYOUT_FOLDER in front of it.
    const char* szLayout;
    const char* szTab;
};

// Indexed by the screen type.
constexpr SScreenInfo SCREENS[CStateGuiStart::SCREEN_COUNT] = {
    {"NORMAL", nullptr, nullptr},
    {"CREATEHERO", "CreateHero.layout", nullptr},
    {"FRIEND", "friends.layout", "TopMenu/Market"},
    {"CREATEGAME", "CreateGame.layout", "TopMenu/Go"},
    {"HOST", "Teams.layout", "TopMenu/backtowaitingroom"},
    {"JOIN", "Join.layout", "TopMenu/SearchButton"},
    {"TEAM", "Teams.layout", "TopMenu/backtowaitingroom"},
    {"CUSTO", "CustomHero.layout", nullptr},
    {"STORY", nullptr, nullptr},
    {"STAT", "stats.layout", "TopMenu/Stats"},
    {"LOAD", "Loading.layout", nullptr},
    {"HOME", "home.layout", "TopMenu/Home"},
    {"MAIL", "mail.layout", "TopMenu/Mail"},
    {"CREATEGUILD", "createguild.layout", "TopMenu/Guild"},
    {"ENDSTAT", "EndGameStats.layout", "TopMenu/Map"},
    {"REPLAY", "ReplayManagement.layout", "TopMenu/Replay"},
    {"OPTION", "PreGameOption.layout", "TopMenu/Options"},
    {"SEARCH", "search.layout", "TopMenu/Search"},
    {"MYGUILD", "myguilde.layout", "TopMenu/Guild"},
    {"LEARNTOPLAY", "LearnToPlay.layout", "TopMenu/Learn"},
    {"MYGUILDMODIF", "PopupChangeguild.layout", nullptr},
    {"LOGIN", "Login.layout", nullptr},
    {"POPUPPERSO", nullptr, nullptr},
    {"POPUPUSER", nullptr, nullptr},
    {"POPUPGUILD", nullptr, nullptr},
    {"PERSO", nullptr, nullptr},
    {"WAITINGROOM", nullptr, nullptr},
    {"UNDEFINED", nullptr, nullptr},
};

// Guards each index into SCREENS. Negative numbers and SCREEN_COUNT itself are rejected, so the
// last valid index is SCREEN_COUNT - 1.
bool IsScreen(std::int32_t iScreen)
{
    return iScreen >= 0 && iScreen < CStateGuiStart::SCREEN_COUNT;
}

// The menu fonts, in the order they load.
constexpr const char* MENU_FONTS[] = {
    "Trebuchet-8",
    "Arial-8",
    "Trebucheti-8",
    "Typo_Blue",
    "Typo_Red",
    "Typo_SC",
    "Qlassik_TB-8",
    "Qlassik_TB-7",
    "Qlassik_TB-6",
    "Qlassik_TB-10",
    "Qlassik_TB-12",
    "Qlassik_TB-14",
    "Qlassik_TB-12-Border",
    "Qlassik_TB-10-Border",
    "Qlassik_TB-8-Border",
    "Qlassik_TB-6-Border",
};
// Joined with a font's name and ".font": "Arial-8" loads from "Fonts/StartMenus/Arial-8.font".
constexpr const char* MENU_FONT_FOLDER = "Fonts/StartMenus/";
constexpr const char* MENU_SCHEME = "Schemes/StartMenus.scheme";
// The name the scheme is looked up by once loaded, while MENU_SCHEME is the path it loads from;
// the two have to refer to the same scheme.
constexpr const char* MENU_SCHEME_NAME = "StartMenus";

} // namespace

CStartMenuHost* GetStartMenuHost()
{
    return g_pStartMenuHost;
}

CGamePlayParameters* GetStartMenuGamePlayParameters()
{
    return g_pStartMenuHost != nullptr ? g_pStartMenuHost->GetGamePlayParameters() : nullptr;
}

void SetStartMenuHost(CStartMenuHost* pHost)
{
    g_pStartMenuHost = pHost;
}

CStateGuiStart* CStateGuiStart::s_pInstance = nullptr;

// Takes a plain integer and falls back to the UNDEFINED row when it is out of range, so the result
// is never null and can go straight into a log line or a std::string.
const char* CStateGuiStart::GetScreenName(std::int32_t iScreen)
{
    return IsScreen(iScreen) ? SCREENS[iScreen].szName : SCREENS[UNDEFINED].szName;
}

// Null has two causes, a type outside the table or a row without a layout, and callers treat both
// as nothing to load or unload.
const char* CStateGuiStart::GetScreenLayout(EScreen eScreen)
{
    return IsScreen(eScreen) ? SCREENS[eScreen].szLayout : nullptr;
}

const char* CStateGuiStart::GetScreenTab(EScreen eScreen)
{
    return IsScreen(eScreen) ? SCREENS[eScreen].szTab : nullptr;
}

Sdk::CGuiWindow* CStateGuiStart::Record(const std::string& strName) const
{
    return GuiData::GetWindowRecord(strName);
}

// Without a host the menus count as offline.
bool CStateGuiStart::IsOnline() const
{
    const CStartMenuHost* pHost = GetStartMenuHost();
    return pHost != nullptr && pHost->GetGameCenterMode() == CStartMenuHost::MODE_ONLINE;
}

// False when there is no host, otherwise the host's own answer.
bool CStateGuiStart::SendGameCenterRequest(const google::protobuf::Message& request)
{
    CStartMenuHost* pHost = GetStartMenuHost();
    return pHost != nullptr && pHost->SendRequest(request);
}

void CStateGuiStart::ShowOkBox(const std::string& strTitle, const std::string& strText, bool bBlockInput)
{
    // The title's key, not its text: a refusal can be told apart in the log.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Start menus: box %.64s", strTitle.c_str());
    MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(nullptr, nullptr, strTitle, strText, bBlockInput,
                                                                       true, nullptr);
}

// Both strings are keys and are translated here, whereas ShowOkBox hands its keys on as they are.
// The same iId has to be given to CloseWaitBox to take the box down.
void CStateGuiStart::ShowWaitBox(const std::string& strTitle, const std::string& strText, int iId)
{
    MarrakDialBoxManager::GetInstance()->ShowDialBox(GuiData::ToStdString(GuiData::GetLocalizedText(strTitle)),
                                                     GuiData::ToStdString(GuiData::GetLocalizedText(strText)), iId);
}

void CStateGuiStart::CloseWaitBox(int iId)
{
    if (MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetExistingInstance())
        pBoxes->CloseDialBox(iId);
}

void CStateGuiStart::UnloadScreenLayout(const char* szFile)
{
    // Rows such as NORMAL or STORY have no layout, and the default case of RunCloseFunction passes
    // their null on to here.
    if (szFile == nullptr)
        return;
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(std::string(LAYOUT_FOLDER) + szFile, false);
}

// The history is one step deep. Going from HOME to MAIL to OPTION leaves MAIL as the previous
// screen, and HOME is forgotten.
void CStateGuiStart::SetCurrentScreen(EScreen eScreen)
{
    m_ePreviousScreen = m_eCurrentScreen;
    m_eCurrentScreen = eScreen;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Start menus: screen %s after %s", GetScreenName(eScreen),
                      GetScreenName(m_ePreviousScreen));
}

// Leaves the old screen first, as its close function may refuse; then nothing has been loaded and
// the caller gets false. The new type is recorded after its layout has loaded, so a failed load
// doesn't reach SetCurrentScreen.
bool CStateGuiStart::OpenScreen(EScreen eScreen, bool bSidePanels)
{
    if (!LeaveCurrentScreen(eScreen, false))
        return false;
    SetNormalCursor();
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    const char* szLayout = GetScreenLayout(eScreen);
    // The null test on szLayout has to stand before the concatenation, since adding a null char
    // pointer to a std::string is undefined.
    if (pGui == nullptr || szLayout == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + szLayout, true))
        return false;
    SetCurrentScreen(eScreen);
    if (!IsScreenHelpSeen(eScreen))
        ShowScreenHelp(eScreen);
    // Built before the tab moves: the tab is the new bar's.
    if (bSidePanels)
        ShowSidePanels();
    if (const char* szTab = GetScreenTab(eScreen))
    {
        // The tab may not exist, for instance when no top menu is built. The screen still opens,
        // and the slide members keep their old values.
        if (CEGUI::Window* pTab = GuiData::GetWindow(szTab))
        {
            m_pTabSlideIn = pTab;
            m_bTabSlideIn = true;
        }
        UpdateTopMenuTabs();
    }
    return true;
}

// Writes *pbResult for HOME, OPTION, CREATEHERO, CUSTO and STAT alone, so a caller must set it to
// true beforehand. A false there means the screen did not agree to close. bForce reaches HOME and
// OPTION, and bExiting turns it into false for both.
void CStateGuiStart::RunCloseFunction(EScreen eScreen, bool bForce, bool bExiting, bool* pbResult)
{
    switch (eScreen)
    {
    case LOGIN:
        CloseLogin();
        break;
    // A false result matters to both callers: LeaveCurrentScreen reports it as a refusal, while
    // Exit answers it with a second LeaveHome call that has other arguments.
    case HOME:
        *pbResult = LeaveHome(bExiting ? false : bForce, true);
        break;
    case OPTION:
        *pbResult = CloseOptions(bExiting ? false : bForce);
        break;
    case LEARNTOPLAY:
        CloseLearnToPlay();
        break;
    case JOIN:
        CloseJoin();
        break;
    case CREATEGAME:
        CloseCreateGame();
        break;
    case LOAD:
        CloseLoading();
        break;
    case ENDSTAT:
        CloseEndGameStats();
        break;
    case REPLAY:
        CloseReplays();
        break;
    case HOST:
        CloseHostWaitingRoom();
        break;
    case TEAM:
        CloseTeamWaitingRoom();
        break;
    case FRIEND:
        CloseFriends();
        break;
    case SEARCH:
        CloseSearch();
        break;
    case MAIL:
        CloseMail();
        break;
    case CREATEGUILD:
        CloseCreateGuild();
        break;
    case MYGUILD:
        CloseMyGuild();
        break;
    case MYGUILDMODIF:
        CloseChangeGuild();
        break;
    case CREATEHERO:
        *pbResult = CloseCreateHero();
        break;
    case CUSTO:
        *pbResult = CloseCustomHero();
        break;
    case STAT:
        *pbResult = CloseRanking();
        break;
    // With the rows as they stand, each type that gets here has a null layout, so the unload
    // returns at once. A new screen with a layout but no case of its own would simply have it
    // unloaded.
    default:
        // The screens of the lobby, social and hero shares close their layout.
        UnloadScreenLayout(GetScreenLayout(eScreen));
        break;
    }
}

bool CStateGuiStart::LeaveCurrentScreen(EScreen eRequested, bool bForce)
{
    // Stored before the close runs, so that a refused change is not lost: once the player
    // confirms, GotoRequestedScreen reads the target from here.
    m_eRequestedScreen = eRequested;
    bool bResult = true;
    RunCloseFunction(m_eCurrentScreen, bForce, false, &bResult);
    return bResult;
}

// Dispatches on the previous screen to its own opener. GotoRequestedScreen borrows this switch by
// placing its target in m_ePreviousScreen, so a screen that can be requested needs a case here or
// it ends in the default.
bool CStateGuiStart::GotoPreviousScreen(const CEGUI::EventArgs& args)
{
    const EScreen eTarget = m_ePreviousScreen;
    switch (eTarget)
    {
    case LOGIN:
        return GotoLogin();
    case OPTION:
        return GotoOptions(args);
    case LEARNTOPLAY:
        return GotoLearnToPlay(args);
    case ENDSTAT:
        return GotoEndGameStats();
    case REPLAY:
        return GotoReplays();
    // Both waiting rooms share one opener, which is not told here which of the two was left.
    case HOST:
    case TEAM:
        return GotoWaitingRoom(args);
    case CREATEHERO:
        return BuildCreateHero();
    case STAT:
        return GotoRanking();
    case FRIEND:
        return GotoFriends();
    case SEARCH:
        return GotoSearch();
    case JOIN:
        return GotoJoin();
    case CREATEGAME:
        return GotoCreateGame(args);
    case MAIL:
        return GotoMail(args);
    case CREATEGUILD:
        return GotoCreateGuild();
    case MYGUILD:
        return GotoMyGuild();
    case MYGUILDMODIF:
        return GotoChangeGuild();
    // HOME lands here, and so do CUSTO, LOAD and the types without a layout. The result of the
    // send is not looked at, so true means that the list was asked for, not that a screen has
    // opened.
    default:
        // The home screen is rebuilt from fresh data: its answer opens it.
        SendGameCenterRequest(GC::Hero::RequestHeroOwnedList());
        ShowWaitBox("HERO_LIST", "GET_HERO_LIST", BOX_HERO_LIST);
        return true;
    }
}

// Resumes the change that LeaveCurrentScreen noted, by posing the requested screen as the previous
// one. From OPTION with HOME before it and MAIL requested, the previous screen becomes MAIL and
// GotoMail runs; on success SetCurrentScreen has made OPTION the previous one.
bool CStateGuiStart::GotoRequestedScreen()
{
    const EScreen ePrevious = m_ePreviousScreen;
    m_ePreviousScreen = m_eRequestedScreen;
    const bool bResult = GotoPreviousScreen(CEGUI::EventArgs());
    // Still holding the requested type while another screen is current means no switch took place:
    // the opener failed, or the home screen still waits for its answer. The old value, HOME in the
    // example above, is then put back so that going back still works.
    if (m_ePreviousScreen == m_eRequestedScreen && m_eCurrentScreen != m_eRequestedScreen)
        m_ePreviousScreen = ePrevious;
    return bResult;
}

bool CStateGuiStart::OnRequestedScreenConfirmed(const CEGUI::EventArgs&)
{
    return GotoRequestedScreen();
}

bool CStateGuiStart::GoBack(const CEGUI::EventArgs& args)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart::GoBack...");
    // A host going back leaves its session: its peers hear it, and the game
    // makes a new network manager at its next update.
    if (CWaitingRoomHost* pNet = GetWaitingRoomHost())
    {
        // The message goes out before the reset is requested, while the session it travels on is
        // still there. The reset itself is requested for a guest as well as for a host.
        if (pNet->IsSessionHost())
            pNet->SendHostDisconnectToAll();
        pNet->RequestNetReset();
    }
    GotoPreviousScreen(args);
    // The event counts as handled whether or not the previous screen could be opened.
    return true;
}

// Can be called again at any time: a menu is built when its window is absent or disabled, and
// otherwise kept.
void CStateGuiStart::ShowSidePanels()
{
    CEGUI::Window* pTop = GuiData::GetWindow("TopMenu");
    if (pTop == nullptr || pTop->isDisabled())
        BuildTopMenu();
    // Looked up again, because BuildTopMenu may just have created the window and pTop would still
    // be null.
    if (CEGUI::Window* pTopMenu = GuiData::GetWindow("TopMenu"))
        pTopMenu->setVisible(true);
    UpdateTopMenuTabs();
    CEGUI::Window* pLeft = GuiData::GetWindow("LeftFixMenu");
    if (pLeft == nullptr || pLeft->isDisabled())
        BuildLeftMenu();
    OpenSocialPanels();
}

// Without a host nothing counts as seen, and ShowScreenHelp has nowhere to record it, so the help
// is offered at each opening.
bool CStateGuiStart::IsScreenHelpSeen(EScreen eScreen) const
{
    const CStartMenuHost* pHost = GetStartMenuHost();
    return pHost != nullptr && pHost->IsScreenHelpSeen(GetScreenName(eScreen));
}

// The early return does not mark the help as seen, which is what lets it come back later. The
// layouts in the list are the ones that may be active without holding it back.
void CStateGuiStart::ShowScreenHelp(EScreen eScreen)
{
    // A box or the console that holds the keys keeps them: the help comes
    // at the next visit.
    if (eScreen == LOAD || IsGameMessageBoxShown() ||
        GetOtherActiveLayout({"Login", "home", "TopMenu", "LeftFixMenu", "Chat", "Anim"}) != nullptr)
        return;
    // MAIL gives the keys "TITLE_HELP_MAIL" and "HELP_MAIL".
    const std::string strName = GetScreenName(eScreen);
    // Information only: the game's own keys (the console, its boxes) go on.
    ShowOkBox("TITLE_HELP_" + strName, "HELP_" + strName, false);
    if (CStartMenuHost* pHost = GetStartMenuHost())
        pHost->SetScreenHelpSeen(strName);
}

bool CStateGuiStart::OnHelpButtonClicked(const CEGUI::EventArgs&)
{
    // Skips the seen check, so the help can be read again, but the blocking conditions in
    // ShowScreenHelp still apply.
    ShowScreenHelp(m_eCurrentScreen);
    return true;
}

// Changes the type without closing or loading anything, so the windows on screen must already suit
// the new type. HOST and TEAM, for example, share Teams.layout.
void CStateGuiStart::SwitchScreenType(EScreen eScreen)
{
    SetCurrentScreen(eScreen);
    if (!IsScreenHelpSeen(eScreen))
        ShowScreenHelp(eScreen);
}

// Can be repeated: a scheme or font already defined is skipped, so a later call loads just what is
// missing. It does nothing until the GUI system, its file system and CEGUI all exist.
void CStateGuiStart::LoadMenuResources()
{
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    if (pSystem == nullptr || pSystem->GetFileSystem() == nullptr || !CEGUI::System::getSingletonPtr())
        return;
    Sdk::GuiGuard("loading the start menus' images",
                  [&]
                  {
                      if (!CEGUI::SchemeManager::getSingleton().isDefined(MENU_SCHEME_NAME))
                          CEGUI::SchemeManager::getSingleton().createFromFile(MENU_SCHEME);
                  });
    // Fonts load through the game's own GUI system; if the cast fails they are skipped, though the
    // scheme has been handled already.
    auto* pGameSystem = dynamic_cast<CGuiSystem*>(pSystem);
    for (const char* szFont : MENU_FONTS)
        if (pGameSystem != nullptr && !CEGUI::FontManager::getSingleton().isDefined(szFont))
            pGameSystem->LoadFont(std::string(MENU_FONT_FOLDER) + szFont + ".font");
}

void CStateGuiStart::Enter(Sdk::CState* pPrevious)
{
    Sdk::CActorState::Enter(pPrevious);
    m_kChatState.ResetFlood();
    SetNormalCursor();
    // The last game is over: nothing of it stays in the cache or the level's flags.
    DataInfoManager* pData = DataInfoManager::GetInstance();
    pData->ClearCurrentGame();
    pData->ClearHeroStatistics();
    pData->ClearRewardLines();
    // A state made again after a match keeps the logged-in account's name
    // and money, as the side panels show them.
    if (pData->GetAccount().id() != 0)
        SetAccount(pData->GetAccount().name(), static_cast<std::int32_t>(pData->GetVirtualMoney()));
    SetPreGameAnimationState(0, true);
    // The first screen from the game's four flags, in this order; a lost
    // game-center connection wins over the others, which then stay unread.
    CStartMenuHost* pHost = GetStartMenuHost();
    if (pHost != nullptr)
        pHost->ClearLevelEvents();
    // The first screen from the game's four flags, in this order; a lost
    // game-center connection wins over the others, which then stay unread.
    CReplayScreenHost* pReplays = GetReplayScreenHost();
    // The order of the else-if chain matters, since a Take call is made only if the ones before it
    // gave false.
    if (pHost != nullptr && pHost->TakeReturnToLogin())
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(),
                          "Enter in StateGuiStart : back to the login after a lost connection");
    else if (pReplays != nullptr && pReplays->TakeShowEndGameStats())
    {
        ShowSidePanels();
        // A failed opener does not return, so control falls through to the login below instead of
        // leaving the player with side panels and no screen. The next two branches work the same
        // way.
        if (GotoEndGameStats())
            return;
    }
    else if (pReplays != nullptr && pReplays->TakeReturnToReplays())
    {
        ShowSidePanels();
        if (BuildReplays())
            return;
    }
    else if (pHost != nullptr && pHost->TakeReturnToLearnToPlay())
    {
        ShowSidePanels();
        if (GotoLearnToPlay(CEGUI::EventArgs()))
            return;
    }
    else
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Enter in StateGuiStart : Ok");
    // Reached after a lost connection, when no flag was set, and when the chosen screen could not
    // be opened.
    GotoLogin();
}

// Unlike LeaveCurrentScreen, this cannot be stopped by a refusal: the result is read for HOME
// alone, and there it leads to a second, final close.
void CStateGuiStart::Exit(Sdk::CState* pNext)
{
    SetNormalCursor();
    // Nothing of the menus' scene stays over what comes next.
    SetPreGameAnimationState(2, false);
    Sdk::CActorState::Exit(pNext);
    bool bResult = true;
    RunCloseFunction(m_eCurrentScreen, false, true, &bResult);
    // The home screen's saves are sent: the state goes, so its windows go too.
    if (m_eCurrentScreen == HOME && !bResult)
        LeaveHome(true, false);
    // The tab is looked up before CloseTopMenu, while the top menu is still in place.
    if (m_eCurrentScreen == HOME)
        m_pTabSlideOut = GuiData::GetWindow("TopMenu/Home");
    else if (const char* szTab = GetScreenTab(m_eCurrentScreen))
        m_pTabSlideOut = GuiData::GetWindow(szTab);
    CloseTopMenu();
    CloseLeftMenu();
    // Passing the full size clears the whole list of windows set aside.
    DestroyWindowsSetAside(m_vpWindowsSetAside.size());
    // Comes last because the close function and the tab lookup above still need the old type. From
    // here on a close finds UNDEFINED, which has no layout and does nothing.
    m_eCurrentScreen = UNDEFINED;
}
} // namespace Thalk
