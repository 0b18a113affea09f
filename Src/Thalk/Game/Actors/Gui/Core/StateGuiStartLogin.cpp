// The login screen, the chain of requests from the login answer to the home
// screen, the log-out and the connection icon.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "FriendsManagementDialect.pb.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// Takes the player from the typed name and password through a chain in which each answer's handler
// closes its wait box and sends the next request: login, friends, ignored users, equipment,
// inventory. Offline, the login answer goes straight to the equipment. The equipment step sends
// several requests at once and counts their answers in m_iEquipableAnswers, which must be reset
// before each round. Logging out may be put off: UpdateDeferredLogout holds the request back until
// AddExitState has been called often enough or the time is up.
constexpr const char* LOGIN_ROOT = "Login";
constexpr const char* LOGIN_TEXT = "Login/LoginBox/Deco/LoginText";
constexpr const char* PASSWORD_TEXT = "Login/LoginBox/Deco/MdpText";
constexpr const char* CONNECT_BUTTON = "Login/ConnectBut";
// The class ids whose equipment the login chain asks for.
constexpr std::uint32_t EQUIPMENT_CLASSES = 4;
// The equipment answer after which the inventory is asked for.
constexpr float CONNECTION_ICON_STEP = 0.1f;

// The account box takes the keys unless a box or the console shown before
// the screen holds them.
void Activate(const char* szWindow)
{
    CEGUI::Window* pWindow = GuiData::GetWindow(szWindow);
    // The login screen's own two layouts are named so that they do not count as another one
    // holding the keys.
    if (pWindow != nullptr && !IsGameMessageBoxShown() && GetOtherActiveLayout({LOGIN_ROOT, "TopMenu"}) == nullptr)
        pWindow->activate();
}

// The boxes' "[a-zA-Z0-9_-]*", kept by filtering the text as it changes:
// CEGUI's validation strings need a matcher the library is built without.
bool IsLoginCharacter(std::uint32_t c)
{
    // Only ASCII passes: an accented letter such as 233 falls in none of the ranges and is
    // dropped.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

void SetLocalizedText(const char* szWindow, const char* szLabel)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(szWindow))
        pWindow->setText(GuiData::GetLocalizedText(szLabel));
}

} // namespace

// Returns false either when the current screen may not be left, before this method has changed
// anything, or when the layout does not load, after the menus are closed and the login state is
// reset.
bool CStateGuiStart::GotoLogin()
{
    if (!LeaveCurrentScreen(LOGIN, false))
        return false;
    CloseTopMenu();
    CloseLeftMenu();
    CloseSocialPanels();
    m_bRequestPending = false;
    // The counter holds the number of the answer awaited next, not of those received, so it starts
    // at 1.
    m_iEquipableAnswers = 1;
    m_bEquipmentErrorShown = false;
    m_iSelectedHero = 0;
    if (m_pGuiChat)
    {
        m_pGuiChat->ClearEditBox();
        m_pGuiChat->ClearLogs();
    }
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + GetScreenLayout(LOGIN), true))
        return false;
    SetCurrentScreen(LOGIN);
    ShowConnectionIcon();
    if (!IsScreenHelpSeen(LOGIN))
        ShowScreenHelp(LOGIN);
    Activate(LOGIN_TEXT);
    // Only the password is emptied here; the account name is not touched.
    if (CEGUI::Window* pPassword = GuiData::GetWindow(PASSWORD_TEXT))
        pPassword->setText("");
    SetLocalizedText("Login/LoginBox/Deco/LoginTitle", "LOGIN");
    SetLocalizedText("Login/LoginBox/Deco/MdpTitle", "MDP");
    SetLocalizedText("Login/LoginBox/CreateAccount", "CREATEACCOUNT");
    SetLocalizedText("Login/LoginBox/Deco/forgetbut", "FORGET");
    GuiData::TrySetEnabledByName(CONNECT_BUTTON, true);
    SubscribeLoginWindows();
    FillNewsList();
    BuildTopMenu();
    SetLoginTopMenu();
    // Asked again because the top menu was built since the first call: the account box should end
    // up with the keys.
    Activate(LOGIN_TEXT);
    return true;
}

void CStateGuiStart::SubscribeLoginWindows()
{
    Subscribe<&CStateGuiStart::RequestLogin>(Record(CONNECT_BUTTON), Sdk::GuiEvent::Clicked());
    // The root listens as well as the two boxes, so Tab and Return also work when neither box is
    // active.
    Subscribe<&CStateGuiStart::OnLoginKeyDown>(Record(LOGIN_ROOT), Sdk::GuiEvent::KeyDown());
    Subscribe<&CStateGuiStart::OnLoginKeyDown>(Record(LOGIN_TEXT), Sdk::GuiEvent::KeyDown());
    Subscribe<&CStateGuiStart::OnLoginKeyDown>(Record(PASSWORD_TEXT), Sdk::GuiEvent::KeyDown());
    Subscribe<&CStateGuiStart::OnLoginTextChanged>(Record(LOGIN_TEXT), CEGUI::Window::EventTextChanged.c_str());
    Subscribe<&CStateGuiStart::OnLoginTextChanged>(Record(PASSWORD_TEXT), CEGUI::Window::EventTextChanged.c_str());
    Subscribe<&CStateGuiStart::OnWebsiteClicked>(Record("Login/News/Back/BackBlack/WebSite"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnChangePasswordClicked>(Record("Login/LoginBox/Deco/forgetbut"),
                                                        Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSubscribeClicked>(Record("Login/LoginBox/CreateAccount"), Sdk::GuiEvent::Clicked());
}

// The top menu goes with the screen: its login form is the login screen's.
void CStateGuiStart::CloseLogin()
{
    CloseTopMenu();
    // The subscriptions are dropped while their windows still exist, before the layout goes.
    UnsubscribeByName(LOGIN_ROOT);
    UnloadScreenLayout(GetScreenLayout(LOGIN));
}

bool CStateGuiStart::OnLoginTextChanged(const CEGUI::EventArgs& args)
{
    // One handler serves both boxes: the event's window is the one whose text changed.
    KeepGuiCharacters(static_cast<const CEGUI::WindowEventArgs&>(args).window, &IsLoginCharacter);
    return true;
}

// Returning true marks the key as handled, so a Return taken by an edit box does not go on to the
// root's subscription and ask for a second login.
bool CStateGuiStart::OnLoginKeyDown(const CEGUI::EventArgs& args)
{
    const auto& kKey = static_cast<const CEGUI::KeyEventArgs&>(args);
    switch (kKey.scancode)
    {
    case CEGUI::Key::Tab:
    {
        CEGUI::Window* pLogin = GuiData::GetWindow(LOGIN_TEXT);
        // Tab swaps the two boxes; from anywhere else it goes to the account box. Activate may
        // still refuse while a message box is shown.
        Activate(pLogin != nullptr && pLogin->isActive() ? PASSWORD_TEXT : LOGIN_TEXT);
        break;
    }
    case CEGUI::Key::Return:
    case CEGUI::Key::NumpadEnter:
        RequestLogin(args);
        break;
    default:
        // Left unhandled, so the edit box still takes its editing keys
        // (backspace, delete, the arrows), which it skips once handled.
        return false;
    }
    return true;
}

// Serves both the button's click and the Return key, and so ignores the event. An empty field
// shows a box and nothing is sent.
bool CStateGuiStart::RequestLogin(const CEGUI::EventArgs&)
{
    const std::string strLogin = GuiData::GetText(GuiData::GetWindow(LOGIN_TEXT));
    const std::string strPassword = GuiData::GetText(GuiData::GetWindow(PASSWORD_TEXT));
    if (strLogin.empty() || strPassword.empty())
    {
        ShowOkBox("TITLE_ENTERLOGINPASS", "TEXT_ENTERLOGINPASS");
        return true;
    }
    GC::AccountManagement::LoginRequest kRequest;
    kRequest.set_login(strLogin);
    kRequest.set_password(strPassword);
    const CStartMenuHost* pHost = GetStartMenuHost();
    kRequest.set_gameversion(pHost ? pHost->GetGameVersion() : std::string());
    // The box and the disabled button wait for OnLoginMessage, which closes the one and, on an
    // error, enables the other. If the sending failed no answer would come to undo them, so they
    // are left alone.
    if (SendGameCenterRequest(kRequest))
    {
        ShowWaitBox("WAITING_LOGIN", "WAITING_LOGIN_DESC", BOX_LOGIN);
        GuiData::TrySetEnabledByName(CONNECT_BUTTON, false);
    }
    if (m_pGuiChat)
    {
        m_pGuiChat->ClearEditBox();
        m_pGuiChat->ClearLogs();
    }
    m_bLoggingOut = false;
    return true;
}

// Sets the name together with what is derived from it, the chat's copy and the default game name,
// so they cannot drift apart. The left menu reads the name and the money when it is built, and the
// loading screen finds the local player's row by the name.
void CStateGuiStart::SetAccount(const std::string& strName, std::int32_t iVirtualMoney)
{
    m_iVirtualMoney = iVirtualMoney;
    m_sUserName = strName;
    m_kChatState.m_strUserName = m_sUserName;
    m_sDefaultGameName = GuiData::ToStdString(GuiData::GetLocalizedText("PARTYOF")) + m_sUserName;
}

bool CStateGuiStart::OnLoginMessage(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::LoginEvent*>(pMessage);
    CloseWaitBox(BOX_LOGIN);
    // An error ends the chain here, before any account data is stored, and the button works again
    // for another try.
    if (kEvent.HasError())
    {
        ShowErrorBox(kEvent.GetError().label);
        GuiData::TrySetEnabledByName(CONNECT_BUTTON, true);
        return true;
    }
    const auto& kData = kEvent.GetData();
    SetAccount(kData.name(), static_cast<std::int32_t>(kData.virtualmoney()));
    m_uiLastHeroId = kData.idlasthero();
    // The friend lists are only asked for online. Both branches meet in RequestEquipment, online
    // by way of the two friend handlers.
    if (IsOnline())
    {
        SendGameCenterRequest(GC::FriendsManagement::RequestGetSelfFriends());
        ShowWaitBox("TITLE_GET_FRIEND_LIST", "GET_FRIEND_LIST", BOX_FRIENDS);
    }
    else
    {
        RequestEquipment();
    }
    return true;
}

// The answer itself is not looked at: the chain goes on to the ignored users whatever it holds.
bool CStateGuiStart::OnSelfFriends(Sdk::CStateMsg*)
{
    CloseWaitBox(BOX_FRIENDS);
    SendGameCenterRequest(GC::FriendsManagement::RequestGetSelfIgnoredUsers());
    ShowWaitBox("TITLE_GET_BLACKLIST", "GET_BLACKLIST", BOX_IGNORED);
    return true;
}

bool CStateGuiStart::OnSelfIgnoredUsers(Sdk::CStateMsg*)
{
    CloseWaitBox(BOX_IGNORED);
    RequestEquipment();
    return true;
}

// Sends the requests for class ids 0 to 3 without waiting in between. They share one wait box,
// which the last answer closes.
void CStateGuiStart::RequestEquipment()
{
    // A finished round leaves the counter at 5. Without this reset OnEquipableForClass would
    // ignore every answer of the next round, and the inventory would never be asked for.
    m_iEquipableAnswers = 1;
    m_bEquipmentErrorShown = false;
    for (std::uint32_t uiClass = 0; uiClass < EQUIPMENT_CLASSES; ++uiClass)
    {
        GC::Hero::RequestHeroEquipableForClass kRequest;
        kRequest.set_idclass(uiClass);
        SendGameCenterRequest(kRequest);
    }
    ShowWaitBox("TITLE_HERO_SPEC", "HERO_SPEC", BOX_HERO_SPEC);
}

// Counts answers by arrival, not by class. The first three find the counter at 1, 2 and 3 and only
// raise it; the fourth finds 4, asks for the inventory and leaves 5, so that a fifth returns at
// once.
bool CStateGuiStart::OnEquipableForClass(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventEquipableForClass*>(pMessage);
    // Answers past the four asked are ignored.
    if (m_iEquipableAnswers > static_cast<std::int32_t>(EQUIPMENT_CLASSES))
        return true;
    if (!kEvent.HasError())
    {
        for (const GC::Hero::Equipable& kEquipable : kEvent.GetData().listequipable())
            RememberEquipable(kEquipable);
        // The class's weapons and look parts for the hero screens, filed once
        // (a second login answers the same catalogue).
        DataInfoManager* pData = DataInfoManager::GetInstance();
        const auto& vEquipables = kEvent.GetData().listequipable();
        // One unknown item is enough for the whole answer to be filed. An empty list files
        // nothing, since all_of is true for it.
        if (pData != nullptr && !std::all_of(vEquipables.begin(), vEquipables.end(),
                                             [pData](const GC::Hero::Equipable& kEquipable)
                                             { return pData->FindEquipable(kEquipable.id()) != nullptr; }))
            pData->AddEquipablesForClass(kEvent.GetData());
    }
    else if (!m_bEquipmentErrorShown)
    {
        // One box per round: further errors are counted without a message.
        m_bEquipmentErrorShown = true;
        ShowErrorBox(kEvent.GetError().label);
    }
    // Every answer counts whatever its outcome: the inventory follows the last.
    if (m_iEquipableAnswers == static_cast<std::int32_t>(EQUIPMENT_CLASSES))
    {
        CloseWaitBox(BOX_HERO_SPEC);
        SendGameCenterRequest(GC::Hero::RequestUserInventory());
        ShowWaitBox("TITLE_GET_INVENTORY", "TEXT_GET_INVENTORY", BOX_INVENTORY);
    }
    ++m_iEquipableAnswers;
    return true;
}

void CStateGuiStart::RequestLogout()
{
    if (!IsOnline())
        return;
    ShowWaitBox("LOGINOUT", "LOGINOUT_DESC", BOX_LOGOUT);
    SendGameCenterRequest(GC::AccountManagement::LogoutRequest());
}

// Does nothing until a log-out is requested, then runs on each call until it is sent. iDt is in
// milliseconds.
void CStateGuiStart::UpdateDeferredLogout(std::int32_t iDt)
{
    if (!m_bLogoutRequested)
        return;
    // The quick way needs both screens to be other than HOME; if either is HOME, the saves are
    // waited for.
    if (m_eScreenBeforeLogout != HOME && m_ePreviousScreen != HOME)
    {
        RequestLogout();
        m_bLogoutRequested = false;
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Delog");
        return;
    }
    // A save answer that never comes ends the wait: the log-out goes anyway.
    m_iSaveWaitMs += iDt;
    // With an exit state of 3 the wait goes on until m_iSaveWaitMs reaches SAVE_WAIT_MS; a fourth
    // AddExitState ends it at the next call.
    if (m_iExitState < 4 && m_iSaveWaitMs < SAVE_WAIT_MS)
        return;
    if (m_iExitState < 4)
        SDK_WARNING("The home screen's saves did not all answer within %d s: logging out", SAVE_WAIT_MS / 1000);
    RequestLogout();
    // Both counts return to zero for the next log-out: a state left at 4 would skip its wait, and
    // an old time would shorten it.
    m_iExitState = 0;
    m_iSaveWaitMs = 0;
    m_bLogoutRequested = false;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Delog From Home");
}

void CStateGuiStart::ShowErrorBox(const std::string& strLabel)
{
    const std::string strKey = GetErrorLabelKey(strLabel);
    ShowOkBox("TITLE_" + strKey, "TEXT_" + strKey);
}

// Makes sure that a label from an answer can serve as part of a text key: 1 to 48 capitals, digits
// or underscores. "NO_ROOM" is kept and gives TITLE_NO_ROOM and TEXT_NO_ROOM, while "No room" has
// small letters and a space and becomes UNKNOWN. Only the form is checked, not whether a text
// exists.
std::string CStateGuiStart::GetErrorLabelKey(const std::string& strLabel)
{
    constexpr std::size_t MAX_LABEL = 48;
    const bool bKey = !strLabel.empty() && strLabel.size() <= MAX_LABEL &&
                      std::all_of(strLabel.begin(), strLabel.end(),
                                  [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
    return bKey ? strLabel : "UNKNOWN";
}

void CStateGuiStart::AddExitState()
{
    ++m_iExitState;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "ExitState -> %d", m_iExitState);
}

void CStateGuiStart::UpdateConnectionIcon(std::int32_t)
{
    if (m_eCurrentScreen != LOGIN || m_iConnectionStatus == 0 || m_iConnectionStatus == 1)
        return;
    // The step is per call, not per elapsed time, so ten calls add 1.0 however long they took.
    // Statuses 0 and 1 leave the icon still.
    m_fConnectionIconAngle += CONNECTION_ICON_STEP;
    if (CEGUI::Window* pIcon = GuiData::GetWindow(CONNECTION_STATUS_WINDOW))
        GuiData::SetRotation(pIcon, m_fConnectionIconAngle);
}

} // namespace Thalk
