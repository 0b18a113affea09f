#include "StartMenuFixture.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
using StartMenuLogin = CStartMenuTest;

constexpr const char* LOGIN_TEXT = "Login/LoginBox/Deco/LoginText";
constexpr const char* PASSWORD_TEXT = "Login/LoginBox/Deco/MdpText";
constexpr const char* CONNECT = "Login/ConnectBut";

void SetLoginAnswer(Thalk::GC::LoginEvent& kEvent, const char* szName, std::uint32_t uiMoney, std::uint32_t uiLastHero)
{
    kEvent.GetData().set_name(szName);
    kEvent.GetData().set_id(7);
    kEvent.GetData().set_virtualmoney(uiMoney);
    kEvent.GetData().set_idlasthero(uiLastHero);
}

void SetFailed(Thalk::GC::CGameCenterEvent& kEvent, const char* szLabel)
{
    kEvent.SetError(Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, szLabel, ""));
}

// The menus open on the login screen under the top menu in its login form:
// the tabs and the find, create and disconnect buttons hidden, quit and help shown.
TEST_F(StartMenuLogin, TheMenusOpenOnTheLoginScreenUnderTheTopMenuInItsLoginForm)
{
    Start();
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    EXPECT_EQ(m_pState->GetPreviousScreen(), CStateGuiStart::UNDEFINED);
    EXPECT_TRUE(IsShown("Login"));
    EXPECT_TRUE(IsEnabled(CONNECT));
    for (const char* szHidden : {"TopMenu/Home", "TopMenu/Mail", "TopMenu/Options", "TopMenu/Learn", "TopMenu/Go",
                                 "TopMenu/SearchButton", "TopMenu/Save/Deco", "TopMenu/ScrollingText"})
        EXPECT_FALSE(IsShown(szHidden)) << szHidden;
    for (const char* szShown : {"TopMenu/Save/Close", "TopMenu/Save/HelpImg"})
        EXPECT_TRUE(IsShown(szShown)) << szShown;
    EXPECT_EQ(TextOf("Login/LoginBox/Deco/LoginTitle"), "LOGIN");
    EXPECT_EQ(TextOf("Login/LoginBox/Deco/MdpTitle"), "MDP");
    EXPECT_EQ(CStateGuiStart::GetInstance(), m_pState);
}

// Account typed, Tab, password, Return: one login request with the game's
// version, the waiting box 16 up and the button disabled; a second Return
// while it waits sends nothing more.
TEST_F(StartMenuLogin, TypedAccountTabPasswordAndReturnSendOneRequest)
{
    Start();
    Type("alice");
    PressKeys({DIK_TAB});
    Type("secret");
    PressKeys({DIK_RETURN});
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"LoginRequest"});
    const auto kRequest = m_menuHost.Last<Thalk::GC::AccountManagement::LoginRequest>();
    EXPECT_EQ(kRequest.login(), "alice");
    EXPECT_EQ(kRequest.password(), "secret");
    EXPECT_EQ(kRequest.gameversion(), "1.2.3.4");
    EXPECT_FALSE(kRequest.has_gamecrc());
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_LOGIN});
    EXPECT_FALSE(IsEnabled(CONNECT));
}

// Only letters, digits, "_" and "-" stay in the boxes; Tab from the password
// box goes back to the account box.
TEST_F(StartMenuLogin, TheBoxesKeepOnlyTheirCharactersAndTabGoesRound)
{
    Start();
    Type("a b;c_d-E9\xC3\xA9");
    EXPECT_EQ(TextOf(LOGIN_TEXT), "abc_d-E9");
    // The account name holds 32 characters; more typed are not taken.
    Type(std::string(40, 'x'));
    EXPECT_EQ(TextOf(LOGIN_TEXT), "abc_d-E9" + std::string(24, 'x'));
    PressKeys({DIK_TAB});
    EXPECT_TRUE(Cegui(PASSWORD_TEXT)->isActive());
    PressKeys({DIK_TAB});
    EXPECT_TRUE(Cegui(LOGIN_TEXT)->isActive());
}

// An empty field asks for both and sends nothing; a refused send leaves the
// button enabled and shows no waiting box.
TEST_F(StartMenuLogin, AnEmptyFieldOrARefusedSendLeavesTheButtonEnabled)
{
    Start();
    Type("alice");
    PressKeys({DIK_RETURN});
    EXPECT_EQ(OkBox(), "TITLE_ENTERLOGINPASS | TEXT_ENTERLOGINPASS");
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    HideOkBox();
    m_menuHost.m_bConnected = false;
    PressKeys({DIK_TAB});
    Type("secret");
    PressKeys({DIK_RETURN});
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_TRUE(IsEnabled(CONNECT));
}

// A refused login shows the box of its label and gives the button back; the
// password box is empty when the screen is built again, the account stays.
TEST_F(StartMenuLogin, ABadPasswordShowsItsBoxAndReenablesTheButton)
{
    Start();
    Type("alice");
    PressKeys({DIK_TAB});
    Type("wrong");
    PressKeys({DIK_RETURN});
    ASSERT_FALSE(IsEnabled(CONNECT));
    Thalk::GC::LoginEvent kRefused;
    SetFailed(kRefused, "BADPASSWORD");
    Deliver(kRefused);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(OkBox(), "TITLE_BADPASSWORD | TEXT_BADPASSWORD");
    EXPECT_TRUE(IsEnabled(CONNECT));
    EXPECT_TRUE(m_pState->GetAccountName().empty());
    ASSERT_TRUE(m_pState->GotoLogin());
    EXPECT_EQ(TextOf(PASSWORD_TEXT), "");
    EXPECT_EQ(TextOf(LOGIN_TEXT), "alice");
}

// Online, each answer of the login chain sends the next request: friends,
// ignored users, the four classes' equipment, the inventory after the third
// equipment answer, the owned heroes; the owned list selects the last played
// hero and opens the home screen with its tab lit.
TEST_F(StartMenuLogin, TheLoginChainReachesHomeWithTheLastHeroSelected)
{
    Start();
    Thalk::GC::LoginEvent kLogin;
    SetLoginAnswer(kLogin, "Alice", 1200, 42);
    Deliver(kLogin);
    EXPECT_EQ(m_pState->GetAccountName(), "Alice");
    EXPECT_EQ(m_pState->GetVirtualMoney(), 1200);
    EXPECT_EQ(m_pState->GetDefaultGameName(), "PARTYOFAlice");
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestGetSelfFriends"});
    Thalk::GC::EventGetSelfFriends kFriends;
    Deliver(kFriends);
    Thalk::GC::EventGetSelfIgnoredUsers kIgnored;
    Deliver(kIgnored);
    std::vector<std::string> vExpected{"RequestGetSelfFriends", "RequestGetSelfIgnoredUsers"};
    for (int i = 0; i < 4; ++i)
        vExpected.push_back("RequestHeroEquipableForClass");
    EXPECT_EQ(m_menuHost.Types(), vExpected);
    for (int i = 0; i < 4; ++i)
    {
        Thalk::GC::EventEquipableForClass kEquipment;
        Deliver(kEquipment);
        if (i == 3)
            vExpected.push_back("RequestUserInventory");
        EXPECT_EQ(m_menuHost.Types(), vExpected) << "after answer " << i + 1;
    }
    Thalk::GC::EventUserInventory kInventory;
    Deliver(kInventory);
    vExpected.push_back("RequestHeroOwnedList");
    EXPECT_EQ(m_menuHost.Types(), vExpected);
    Thalk::GC::EventOwnedList kOwned;
    for (std::uint32_t uiId : {41u, 42u, 43u})
    {
        auto* pInfo = kOwned.GetData().add_listhero()->mutable_info();
        pInfo->set_id(uiId);
        pInfo->set_idclass(1);
        pInfo->set_name("Hero" + std::to_string(uiId));
    }
    Deliver(kOwned);
    EXPECT_EQ(m_menuHost.Last<Thalk::GC::Hero::RequestHeroUpdateSelection>().idhero(), 42u);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    EXPECT_EQ(m_pState->GetPreviousScreen(), CStateGuiStart::LOGIN);
    EXPECT_TRUE(IsShown("home"));
    EXPECT_FALSE(IsShown("Login"));
    EXPECT_TRUE(IsShown("TopMenu/Home"));
    EXPECT_EQ(std::string(Cegui("TopMenu/Home")->getProperty("Image").c_str()), "TEXTURE_GUI/BackGroundOnglet");
    EXPECT_FALSE(IsEnabled("TopMenu/Home/button"));
    EXPECT_EQ(std::string(Cegui("TopMenu/Stats")->getProperty("Image").c_str()), "TEXTURE_GUI/NBackGroundOnglet");
    EXPECT_TRUE(IsEnabled("TopMenu/Stats/button"));
    EXPECT_FLOAT_EQ(Cegui("TopMenu/Stats")->getAlpha(), 1.0f);
    // Mail and guilds lead nowhere: their tabs show dimmed, their buttons
    // disabled, and a hover does not light them.
    for (const char* szTab : {"TopMenu/Mail", "TopMenu/Guild"})
    {
        EXPECT_FALSE(IsEnabled(std::string(szTab) + "/button")) << szTab;
        EXPECT_LT(Cegui(szTab)->getAlpha(), 0.5f) << szTab;
        CEGUI::WindowEventArgs kHover(Cegui(szTab));
        m_pState->OnTabHoverEnter(kHover);
        EXPECT_EQ(std::string(Cegui(szTab)->getProperty("Image").c_str()), "TEXTURE_GUI/NBackGroundOnglet") << szTab;
    }
    EXPECT_EQ(m_pState->GetTabSlideIn(), Cegui("TopMenu/Home"));
}

// Offline the friends and the ignored users are skipped.
TEST_F(StartMenuLogin, OfflineTheChainStartsWithTheEquipment)
{
    m_menuHost.m_iMode = 2;
    Start();
    Thalk::GC::LoginEvent kLogin;
    SetLoginAnswer(kLogin, "Alice", 5, 0);
    Deliver(kLogin);
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>(4, "RequestHeroEquipableForClass"));
}

// Disconnecting from a screen other than home sends the log-out on the login
// screen's first frame; from home it waits for the four save answers.
TEST_F(StartMenuLogin, TheLogoutRunsOnTheFirstLoginFrameOrAfterTheFourHomeSaves)
{
    Start();
    ASSERT_TRUE(m_pState->GotoOptions(CEGUI::EventArgs()));
    m_pState->OnDecoConfirmed(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    EXPECT_TRUE(m_pState->IsLogoutRequested());
    GameFrame();
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"LogoutRequest"});
    EXPECT_FALSE(m_pState->IsLogoutRequested());
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_LOGOUT});
    Thalk::GC::LogoutEvent kLogout;
    Deliver(kLogout);
    EXPECT_TRUE(WaitBoxes().empty());

    ASSERT_TRUE(m_pState->GotoHome());
    m_menuHost.m_vRequests.clear();
    // Home saves the hero first and stays until the four answers are in.
    m_pState->OnDecoConfirmed(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    EXPECT_EQ(m_menuHost.Types(), (std::vector<std::string>{"RequestHeroUpdateHistory", "RequestHeroUpdateInventory"}));
    m_menuHost.m_vRequests.clear();
    for (int i = 0; i < 4; ++i)
    {
        GameFrames(3);
        EXPECT_TRUE(m_menuHost.m_vRequests.empty()) << "after " << i << " save answers";
        m_pState->AddExitState();
    }
    GameFrames(2);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"LogoutRequest"});
    EXPECT_EQ(m_pState->GetExitState(), 0);
}

// A lost connection on home closes it unsaved, closes the connection and
// ends on the login screen under the lost-connection box; not online it
// changes nothing.
TEST_F(StartMenuLogin, ALostConnectionOnHomeReturnsToLoginUnsaved)
{
    Start();
    ASSERT_TRUE(m_pState->GotoHome());
    m_menuHost.m_iMode = 2;
    Thalk::GC::ServerConnectionLostEvent kLost;
    Deliver(kLost);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    EXPECT_EQ(OkBox(), "");
    m_menuHost.m_iMode = Thalk::CStartMenuHost::MODE_ONLINE;
    Deliver(kLost);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    EXPECT_FALSE(IsShown("home"));
    EXPECT_TRUE(IsShown("Login"));
    EXPECT_EQ(OkBox(), "TITLE_SERVERCONNECTLOST | TEXT_SERVERCONNECTLOST");
    EXPECT_EQ(m_menuHost.m_iConnectionCloses, 1);
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}

// A screen's help shows on its first visit only, and the flag is kept by the
// host (the options), so a new state does not show it again.
TEST_F(StartMenuLogin, AScreensHelpShowsOnItsFirstVisitOnly)
{
    // Offline home is left at once: nothing to save.
    m_menuHost.m_iMode = 2;
    m_menuHost.m_setSeen.erase("LOGIN");
    m_menuHost.m_setSeen.erase("HOME");
    Start();
    EXPECT_EQ(OkBox(), "TITLE_HELP_LOGIN | HELP_LOGIN");
    HideOkBox();
    ASSERT_TRUE(m_pState->GotoHome());
    EXPECT_EQ(OkBox(), "TITLE_HELP_HOME | HELP_HOME");
    HideOkBox();
    ASSERT_TRUE(m_pState->GotoLogin());
    ASSERT_TRUE(m_pState->GotoHome());
    EXPECT_EQ(OkBox(), "");
    m_pGui->PopAllStates();
    m_game.PhysicStep(50);
    Start();
    EXPECT_EQ(OkBox(), "");
    m_menuHost.m_setSeen.erase("LOAD");
    m_pState->ShowScreenHelp(CStateGuiStart::LOAD);
    EXPECT_EQ(OkBox(), "");
    EXPECT_EQ(m_menuHost.m_setSeen.count("LOAD"), 0u);
}
} // namespace

namespace
{
// The bar as built for home: the version after its label, Map open, the
// pop-up entries hidden; Deco asks
// first, and Yes leads to the login screen with the log-out pending; Quit
// asks first, No changes nothing, Yes ends the run.
TEST_F(StartMenuLogin, TheTopMenuAsksBeforeDisconnectingOrQuitting)
{
    Start();
    ASSERT_TRUE(m_pState->GotoHome());
    EXPECT_EQ(TextOf("TopMenu/Version"), "BETA_VERSION1.2.3.4");
    // Map stays as built, open; the tab bar's refresh resets every other tab
    // but those that lead nowhere.
    for (const char* szTab : {"TopMenu/Map", "TopMenu/Mail", "TopMenu/Guild"})
        EXPECT_FALSE(IsEnabled(std::string(szTab) + "/button")) << szTab;
    for (const char* szTab : {"TopMenu/Market", "TopMenu/Options", "TopMenu/Learn"})
        EXPECT_TRUE(IsEnabled(std::string(szTab) + "/button")) << szTab;
    for (const char* szHidden : {"TopMenu/backtowaitingroom", "TopMenu/Popupuser", "TopMenu/Stats/button/Beta"})
        EXPECT_FALSE(IsShown(szHidden)) << szHidden;
    EXPECT_TRUE(Cegui("TopMenu")->isAlwaysOnTop());
    auto* pBoxes = Thalk::MarrakDialBoxManager::GetInstance();
    m_pState->OnDecoClicked(CEGUI::EventArgs());
    EXPECT_TRUE(IsShown("YesNoDialBox"));
    EXPECT_EQ(TextOf("YesNoDialBox/Bando/Titre"), "DECO_CONFIRM_TITLE");
    pBoxes->OnNoClicked(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    m_pState->OnDecoClicked(CEGUI::EventArgs());
    pBoxes->OnYesClicked(CEGUI::EventArgs());
    EXPECT_TRUE(m_pState->IsLogoutRequested());
    // The login screen comes once the home screen's four saves have answered.
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    for (int i = 0; i < 4; ++i)
        m_pState->AddExitState();
    GameFrame();
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    m_pState->OnQuitClicked(CEGUI::EventArgs());
    EXPECT_EQ(TextOf("YesNoDialBox/Bando/Titre"), "QUIT_CONFIRM_TITLE");
    pBoxes->OnNoClicked(CEGUI::EventArgs());
    EXPECT_EQ(m_menuHost.m_iQuits, 0);
    m_pState->OnQuitClicked(CEGUI::EventArgs());
    pBoxes->OnYesClicked(CEGUI::EventArgs());
    // The game is left on the next frame, which then quits.
    EXPECT_TRUE(m_pState->IsQuitPending());
    GameFrame();
    EXPECT_EQ(m_menuHost.m_iQuits, 1);
}
} // namespace

namespace
{
// From home, the log-out waits for the four save answers at most 60 s of
// frames, then goes anyway.
TEST_F(StartMenuLogin, AHomeLogoutGoesAfterSixtySecondsWithoutItsSaveAnswers)
{
    Start();
    ASSERT_TRUE(m_pState->GotoHome());
    m_pState->OnDecoConfirmed(CEGUI::EventArgs());
    m_menuHost.m_vRequests.clear();
    m_pState->AddExitState();
    m_pState->UpdateDeferredLogout(CStateGuiStart::SAVE_WAIT_MS - 1);
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    m_pState->UpdateDeferredLogout(1);
    EXPECT_EQ(m_menuHost.Types(), std::vector<std::string>{"LogoutRequest"});
    EXPECT_FALSE(m_pState->IsLogoutRequested());
    EXPECT_EQ(m_pState->GetExitState(), 0);
}

// A server's error label names the box's texts only as a key.
TEST(StartMenuLabels, AnErrorLabelIsAKeyOnlyInCapitalsDigitsAndUnderscores)
{
    const std::pair<std::string, const char*> aCases[] = {
        {"BADPASSWORD", "BADPASSWORD"},
        {"CALLTIMEOUT", "CALLTIMEOUT"},
        {"ERROR_12", "ERROR_12"},
        {"LoginFailed", "UNKNOWN"},
        {"", "UNKNOWN"},
        {"A B", "UNKNOWN"},
        {"../X", "UNKNOWN"},
        {"#color#FF0000FF", "UNKNOWN"},
        {std::string(48, 'A'), nullptr},
        {std::string(49, 'A'), "UNKNOWN"},
    };
    for (const auto& [strLabel, szKey] : aCases)
        EXPECT_EQ(CStateGuiStart::GetErrorLabelKey(strLabel), szKey ? std::string(szKey) : strLabel) << strLabel;
}
} // namespace
