#pragma once

#include "Sdk/App/Actor.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Game/Actors/Gui/BoundedTextList.h"
#include "Thalk/Game/Actors/Gui/Core/InventoryRack.h"
#include "Thalk/Game/Actors/Gui/Core/KeyBindings.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Heroes/CustomHeroRules.h"
#include "Thalk/Game/Actors/Gui/Lobby/EndGameStats.h"
#include "Thalk/Game/Actors/Gui/Lobby/ReplayScreenHost.h"
#include "Thalk/Game/Actors/Gui/Social/FileBrowser.h"
#include "Thalk/Game/Actors/Gui/Social/SocialRows.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiCustomViewer.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

class CGuiPicto;

namespace CEGUI
{
class EventArgs;
class Image;
class String;
class Window;
} // namespace CEGUI

namespace google::protobuf
{
class Message;
}

namespace Sdk
{
class CDataTree;
class CGuiSystem;
class CGuiWindow;
} // namespace Sdk

namespace Thalk::GC::PlayersGroupManagement
{
class GroupPlayerData;
}

namespace Thalk::GC::Matchmaking
{
class DelvornGameData;
}

namespace Thalk::GC::Hero
{
class Hero;
}

namespace Thalk
{
class CActorGuiInputs;
class CGuiActorHost;
class CGuiCustomScene;
class CGuiManager;
class CGuiRightClickManager;
class CPreGameAnimation;
class MarrakBlueList;
struct SGuiCardSpell;

// The GUI actor. Its state machine receives every game-center event right
// after the game-center actor's, with the kit's SendMessage unchanged and no
// message hook; while the start menus are shown its current state is the
// start-menu state.
//
// With a GUI host (the running game) it also opens and closes the screens'
// layouts, owns the GUI input actor that feeds CEGUI and plays the interface
// sounds, and owns the debug console. Without one it only carries the states.
class CActorGui : public Sdk::CActor, public CStateGuiEventsReceiver<CActorGui>
{
    SDK_CLASS_DESC(CActorGui, Sdk::CActor)

public:
    static constexpr const char* CONSOLE_LAYOUT = "Gui/Layouts/Console.layout";
    static constexpr const char* LOADING_LAYOUT = "Gui/Layouts/MainMenu/Loading.layout";
    static constexpr const char* CONSOLE_WINDOW = "Console";
    static constexpr const char* CONSOLE_EDITBOX = "Console/Editbox";
    static constexpr const char* CONSOLE_SUBMIT = "Console/Submit";
    static constexpr const char* CONSOLE_HISTORY = "Console/History";
    static constexpr std::uint32_t CONSOLE_OUTPUT_LINES = 16;
    static constexpr std::uint32_t CONSOLE_HISTORY_LINES = 20;
    static constexpr std::uint32_t TITLE_PERIOD_MS = 111;

    CActorGui();
    ~CActorGui() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;
    bool Update(const unsigned& uiDt) override;

    // Layouts by file path; a layout loaded before shows its windows again.
    bool LoadLayout(const std::string& strPath, bool bTransition);
    void UnloadLayout(const std::string& strPath, bool bTransition);
    void UnregisterLayoutWindows(Sdk::CGuiWindow* pWindow);
    bool RegisterWindow(const std::string& strName);
    // The roll-over sound of a window a screen made; nothing for null or
    // without the GUI input actor.
    bool RegisterRollOverSound(Sdk::CGuiWindow* pWindow);
    void RegisterWindowInputs(Sdk::CGuiWindow* pWindow);
    void LocalizeWindowText(Sdk::CGuiWindow* pWindow);
    void CloseLoadingScreen();
    void ConnectDeviceInputs(bool bConnect);

    // The debug console.
    void ShowConsole(bool bShow);
    void ToggleConsole();
    void Print(const std::string& strText);
    void SetConsoleText(const std::string& strText);
    void ShowConsoleLines(const std::vector<std::string>& lLines);
    // The console's own output again in its history window.
    void ShowConsoleOutput();
    void SubmitConsoleLine();
    void ExecuteConsoleLine(const std::string& strLine);
    void HistoryPrevious();
    void HistoryNext();
    void SetEditboxText(const std::string& strText);
    void RefreshTitleInfo(unsigned uiFrameMs);
    std::string FormatTitleInfo() const;
    // The console windows' handlers, delivered by the GUI input actor.
    void OnConsoleSubmitClicked();
    // True when the key was the console's (Return, up, down) or the console is off.
    bool OnConsoleKeyDown(int iScanCode);

    bool IsConsoleToggled() const { return m_bConsoleToggle; }
    bool IsConsoleShown() const { return m_bConsoleShown; }
    // While false the GUI input actor plays no interface sound.
    bool IsSoundEnabled() const { return m_bSoundEnabled; }
    const CBoundedTextList* GetConsoleOutput() const { return m_pConsoleOutput.get(); }
    const CBoundedTextList& GetCommandHistory() const { return m_commandHistory; }
    std::uint32_t GetHistoryCursor() const { return m_uiHistoryCursor; }
    CActorGuiInputs* GetGuiInputs() const { return m_pGuiInputs.get(); }
    const CEGUI::Image* GetBrushImage() const { return m_pBrushImage; }
    // The address of the game's web redirect service ("WebPageBase" of the
    // actor's settings); empty when there is none.
    std::string GetWebPageBase() const;
    // The product site's address for its support page ("SupportPageBase").
    std::string GetSupportPageBase() const;
    Sdk::CGuiSystem* GetGuiSystem() const;
    Sdk::CGuiWindow* GetWindow(const std::string& strName) const override;

    // The waiting room's heroes: one preview per slot of each team's five,
    // index (team - 1) x 5 + (slot - 1), drawn into the windows the pattern
    // names with the team and the slot; made where there is none yet, kept
    // until released.
    static constexpr int TEAM_VIEWERS = 16;
    static constexpr int TEAM_VIEWER_WIDTH = 256;
    static constexpr int TEAM_VIEWER_HEIGHT = 512;
    void CreateTeamViewers(const std::string& strPattern);
    void ReleaseTeamViewers();
    Gui::GuiCustomViewer* GetTeamViewer(int iTeam, int iSlot) const;
    // A slot's hero drawn once in its team's colour; a slot without class (a
    // free place) hides its preview.
    void ShowSlotHero(int iTeam, int iSlot, const std::string& strClass, const std::string& strLook);

private:
    struct CTitleTimer
    {
        std::uint32_t m_uiElapsedMs = 0;
        std::uint32_t m_uiPeriodMs = TITLE_PERIOD_MS;
    };

    void SetSoundEnabled(bool bEnabled);
    void OpenConsole(Sdk::CGuiWindow* pConsole, Sdk::CGuiWindow* pEditbox);
    void CloseConsole(Sdk::CGuiWindow* pConsole, Sdk::CGuiWindow* pEditbox);
    void SwitchGameContexts(bool bActivate);
    // The history window, only while the console is shown and the window visible.
    Sdk::CGuiWindow* GetShownHistoryWindow() const;
    void ShowInHistory(Sdk::CGuiWindow* pHistory, const std::string& strText);
    void PutHistoryEntry();

    CGuiActorHost* m_pHost = nullptr;
    const Sdk::CDataTree* m_pSettings = nullptr;
    const CEGUI::Image* m_pBrushImage = nullptr;
    std::unique_ptr<CBoundedTextList> m_pConsoleOutput;
    CBoundedTextList m_commandHistory{0};
    std::uint32_t m_uiHistoryCursor = 0;
    std::unique_ptr<CTitleTimer> m_pTitleTimer;
    bool m_bConsoleToggle = false;
    bool m_bConsoleShown = false;
    std::unique_ptr<CActorGuiInputs> m_pGuiInputs;
    bool m_bSoundEnabled = false;
    std::array<std::unique_ptr<Gui::GuiCustomViewer>, TEAM_VIEWERS> m_apTeamViewers;
};
} // namespace Thalk

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CActorGuiInit : public Sdk::CActorInit
{
    SDK_CLASS_DESC(CActorGuiInit, Sdk::CActorInit)

public:
    explicit CActorGuiInit(const Sdk::CDataTree* pSettings = nullptr) : m_pSettings(pSettings) {}

    const Sdk::CDataTree* m_pSettings;
};

// The start-menu state, pushed on the GUI actor by the menus; its screens
// come with the start menus and bind their windows' events to its handlers
// through the receiver it is.
class CStateGuiStart : public Sdk::CActorState, public CStateGuiEventsReceiver<CStateGuiStart>, public CDialBoxOwner
{
    SDK_CLASS_DESC(CStateGuiStart, Sdk::CActorState)

public:
    static constexpr const char* CONNECTION_STATUS_WINDOW = "Login/LoginBox/Deco/ConnectionStatus";

    // The start menus' screens change with the circle transitions: their
    // kinds join the GUI manager's transitions as the state starts. With the
    // game's GUI the pop-up manager comes up with the state, and goes with it.
    bool Init() override;
    void Release() override;
    // The chat's flood window runs on the state's steps.
    bool Step(const unsigned& uiDt) override;
    // Each frame the pop-ups and the chat are updated.
    bool Update(const unsigned& uiDt) override;
    // Every message goes through the start menus' dispatch table (OnEvent).
    void OnMessage(Sdk::CStateMsg* pMessage) override;

    // The start-menu chat, made by the chat panel; the state keeps and deletes it.
    void SetGuiChat(std::unique_ptr<CGuiChat> pChat);
    CGuiChat* GetGuiChat() const { return m_pGuiChat.get(); }
    // The send channel, filter, user name and flood window the chat reads.
    CGuiChatMenuState& GetChatState() { return m_kChatState; }
    const std::string& GetUserName() const { return m_kChatState.m_strUserName; }

    // The login box's connection icon: 0 failed, 1 connected, any other
    // value connecting. The same value again changes nothing.
    void SetConnectionStatus(int iStatus);
    // The status's picture in the login box's icon.
    void ShowConnectionIcon() const;
    int GetConnectionStatus() const { return m_iConnectionStatus; }
    // The image the icon shows; empty before any status.
    const char* GetConnectionImage() const { return m_szConnectionImage; }
    // How many times the icon changed.
    int GetConnectionIconChanges() const { return m_iConnectionIconChanges; }

    // The web page buttons: each opens its page of the redirect service.
    bool OnWebsiteClicked(const CEGUI::EventArgs& args);
    bool OnChangePasswordClicked(const CEGUI::EventArgs& args);
    bool OnSubscribeClicked(const CEGUI::EventArgs& args);

    // The replay versions the replay screen plays: "0.7.2.1", "0.7.2.2" and
    // the running game's own version text.
    static bool IsReplayVersionAccepted(const std::string& strVersion, const std::string& strRunningVersion);

    // The loading screen's progress bar: the value of the phase (1 to 100,
    // both a full bar: the bar clamps to 0..1) and the text id that names it,
    // shown under the bar at once.
    void SetLoadingProgress(float fValue, const std::string& strTextId);
    // Per frame on the loading screen: the match's HUD, built behind it, stays behind.
    void RefreshLoadingScreen();
    float GetLoadingProgress() const { return m_fLoadingProgress; }
    const std::string& GetLoadingText() const { return m_strLoadingText; }

    // ---- The start menus: screens, navigation, dispatch, per-frame work ----
    enum EScreen : std::int32_t
    {
        NORMAL = 0,
        CREATEHERO,
        FRIEND,
        CREATEGAME,
        HOST,
        JOIN,
        TEAM,
        CUSTO,
        STORY,
        STAT,
        LOAD,
        HOME,
        MAIL,
        CREATEGUILD,
        ENDSTAT,
        REPLAY,
        OPTION,
        SEARCH,
        MYGUILD,
        LEARNTOPLAY,
        MYGUILDMODIF,
        LOGIN,
        POPUPPERSO,
        POPUPUSER,
        POPUPGUILD,
        PERSO,
        WAITINGROOM,
        UNDEFINED,
    };
    static constexpr int SCREEN_COUNT = UNDEFINED + 1;
    static constexpr const char* LAYOUT_FOLDER = "Gui/Layouts/MainMenu/";
    static constexpr float TAB_SLIDE_SPEED = 1.0f;
    static constexpr std::int32_t CHAT_FLOOD_WINDOW_MS = 20000;
    static constexpr float JOIN_LIST_PERIOD = 8.0f;
    // Information-box ids of the awaited answers.
    enum EWaitBox : int
    {
        BOX_HERO_LIST = 0,
        BOX_HERO_CREATE = 1,
        BOX_HERO_DELETE = 2,
        BOX_HERO_STATS = 3,
        BOX_HERO_REWARDS = 4,
        BOX_INVENTORY = 5,
        BOX_SET_STORY = 6,
        BOX_SET_INVENTORY = 7,
        BOX_FRIENDS = 8,
        BOX_IGNORED = 9,
        BOX_NET_ERROR = 11,
        BOX_HERO_SPEC = 13,
        BOX_BOUGHT_CUSTO = 14,
        BOX_UPDATE_CUSTO = 15,
        BOX_LOGIN = 16,
        BOX_LOGOUT = 17,
        BOX_UPDATE_WEAPON = 18,
    };
    // A player slot of the loading screen.
    struct SLoadingSlot
    {
        std::string m_strUserName;
        std::string m_strTitle;
        std::string m_strHeroName;
        bool m_bMarker = false;
    };

    // The screen type's name ("LOGIN"); "UNDEFINED" out of range.
    static const char* GetScreenName(std::int32_t iScreen);
    // The layout file under LAYOUT_FOLDER and the top-menu tab of a screen;
    // null for a screen without.
    static const char* GetScreenLayout(EScreen eScreen);
    static const char* GetScreenTab(EScreen eScreen);
    // The running start-menu state (set by Init, cleared by Release).
    static CStateGuiStart* GetInstance() { return s_pInstance; }
    // The menu fonts that are not there yet and the menus' images.
    static void LoadMenuResources();

    void Enter(Sdk::CState* pPrevious) override;
    void Exit(Sdk::CState* pNext) override;

    // The first matching row of the dispatch table runs; true when a row ran.
    bool OnEvent(Sdk::CStateMsg* pMessage);
    // The rows (1 to 67) the last dispatched message ran.
    const std::vector<int>& GetLastDispatchRows() const { return m_viLastDispatchRows; }

    EScreen GetCurrentScreen() const { return m_eCurrentScreen; }
    EScreen GetPreviousScreen() const { return m_ePreviousScreen; }
    EScreen GetRequestedScreen() const { return m_eRequestedScreen; }
    bool LeaveCurrentScreen(EScreen eRequested, bool bForce);
    bool GotoPreviousScreen(const CEGUI::EventArgs& args);
    bool GotoRequestedScreen();
    bool OnRequestedScreenConfirmed(const CEGUI::EventArgs& args);
    bool GoBack(const CEGUI::EventArgs& args);
    void ShowSidePanels();
    bool IsScreenHelpSeen(EScreen eScreen) const;
    void ShowScreenHelp(EScreen eScreen);
    bool OnHelpButtonClicked(const CEGUI::EventArgs& args);
    void SwitchScreenType(EScreen eScreen);

    // Login screen and logout.
    bool GotoLogin();
    // Rebuilds the login screen's news list from the data cache's news.
    void FillNewsList();
    // The script function "News" (title, date text, body): a news of kind 2
    // added through the running state; without a state it does nothing.
    static int ScriptNews(lua_State* pState);
    void AddScriptNews(const std::string& strTitle, const std::string& strDate, const std::string& strBody);
    void CloseLogin();
    bool RequestLogin(const CEGUI::EventArgs& args);
    bool OnLoginKeyDown(const CEGUI::EventArgs& args);
    // Letters a-z, A-Z, digits, "_" and "-" only, in both boxes.
    bool OnLoginTextChanged(const CEGUI::EventArgs& args);
    void RequestLogout();
    // Waits for the home screen's four save answers at most SAVE_WAIT_MS.
    void UpdateDeferredLogout(std::int32_t iDt);
    static constexpr std::int32_t SAVE_WAIT_MS = 60000;
    // The key of a server's error label: [A-Z0-9_]{1,48}, else "UNKNOWN".
    static std::string GetErrorLabelKey(const std::string& strLabel);
    // The standard box of a failed request: "TITLE_" and "TEXT_" of its label.
    void ShowErrorBox(const std::string& strLabel);
    void UpdateConnectionIcon(std::int32_t iDt);
    float GetConnectionIconAngle() const { return m_fConnectionIconAngle; }
    std::int32_t GetVirtualMoney() const { return m_iVirtualMoney; }
    // The logged-in account's name and money, as the menus show them.
    void SetAccount(const std::string& strName, std::int32_t iVirtualMoney);
    const std::string& GetAccountName() const { return m_sUserName; }
    const std::string& GetDefaultGameName() const { return m_sDefaultGameName; }
    bool IsLogoutRequested() const { return m_bLogoutRequested; }
    std::int32_t GetExitState() const { return m_iExitState; }
    // One save answer of the home screen's leave arrived.
    void AddExitState();

    // The home screen and the loading screen. Online the first leave saves
    // the hero and stays (false); the per-frame work leaves after the four
    // save answers.
    bool GotoHome();
    bool LeaveHome(bool bUnload, bool bSave);
    bool GotoLoading();
    void CloseLoading();
    // The players of both teams, as the waiting room gives them.
    void SetLoadingTeams(std::vector<SLoadingSlot> vTeam1, std::vector<SLoadingSlot> vTeam2);
    void SetSelectedMapName(const std::string& strMap) { m_sSelectedMapName = strMap; }
    // Slots "Loading/Team%dBorder/P%d": the used ones filled, the others hidden.
    void FillLoadingTeams();

    // Top menu.
    bool BuildTopMenu();
    void CloseTopMenu();
    void SetLoginTopMenu();
    void UpdateTopMenuTabs();
    // A tab that leads nowhere, while no screen of its own is open.
    bool IsDeadTab(const CEGUI::Window* pWindow) const;
    void SetTabBackground(const std::string& strTab, bool bOpen);
    bool OnHomeTabClicked(const CEGUI::EventArgs& args);
    bool OnOptionsTabClicked(const CEGUI::EventArgs& args);
    bool OnLearnTabClicked(const CEGUI::EventArgs& args);
    bool OnReplaysTabClicked(const CEGUI::EventArgs& args);
    bool OnBackToWaitingRoomClicked(const CEGUI::EventArgs& args);
    bool OnDecoClicked(const CEGUI::EventArgs& args);
    bool OnDecoConfirmed(const CEGUI::EventArgs& args);
    bool OnQuitClicked(const CEGUI::EventArgs& args);
    bool OnQuitConfirmed(const CEGUI::EventArgs& args);
    bool OnTabHoverEnter(const CEGUI::EventArgs& args);
    bool OnTabHoverLeave(const CEGUI::EventArgs& args);

    // Per-frame helpers.
    struct SBouncingWindow
    {
        float m_fPhase = 0.0f;
        float m_fSpeed = 0.0f;
        CEGUI::Window* m_pWindow = nullptr;
    };
    void UpdateBouncingWindows(std::int32_t iDt);
    void AddBouncingWindow(CEGUI::Window* pWindow, float fSpeed);
    const std::vector<SBouncingWindow>& GetBouncingWindows() const { return m_vBouncingWindows; }
    void UpdateTabSlide(std::int32_t iDt);
    bool UpdateJoinList(std::int32_t iDt);
    float GetJoinListTimer() const { return m_fJoinListTimer; }
    int GetJoinListRefreshes() const { return m_iJoinListRefreshes; }
    CEGUI::Window* GetTabSlideIn() const { return m_pTabSlideIn; }
    bool IsTabSlidingIn() const { return m_bTabSlideIn; }
    void SetTabSlideTarget(float fTarget) { m_fTabSlideTarget = fTarget; }

    // The top menu's ways into the options and learn-to-play screens: the
    // current screen is left first (StateGuiStartEntries.cpp).
    bool GotoOptions(const CEGUI::EventArgs& args);
    bool GotoLearnToPlay(const CEGUI::EventArgs& args);

private:
    using FHandler = bool (CStateGuiStart::*)(Sdk::CStateMsg* pMessage);
    struct SRoute;
    static const std::vector<SRoute>& GetRoutes();
    bool OnLoginMessage(Sdk::CStateMsg* pMessage);
    bool OnLogoutMessage(Sdk::CStateMsg* pMessage);
    bool OnServerConnectionLost(Sdk::CStateMsg* pMessage);
    bool OnGetNews(Sdk::CStateMsg* pMessage);
    bool OnNetworkError(Sdk::CStateMsg* pMessage);
    bool OnHostDisconnected(Sdk::CStateMsg* pMessage);
    bool OnNetConnectComplete(Sdk::CStateMsg* pMessage);
    bool OnGotoLoadingGame(Sdk::CStateMsg* pMessage);
    bool OnPopUpHeroStats(Sdk::CStateMsg* pMessage);
    bool OnPopUpHeroRewards(Sdk::CStateMsg* pMessage);
    bool OnPopUpHeroList(Sdk::CStateMsg* pMessage);
    bool OnSelfFriends(Sdk::CStateMsg* pMessage);
    bool OnSelfIgnoredUsers(Sdk::CStateMsg* pMessage);
    bool OnEquipableForClass(Sdk::CStateMsg* pMessage);
    bool OnUserInventory(Sdk::CStateMsg* pMessage);
    bool OnEquipableBought(Sdk::CStateMsg* pMessage);
    bool OnOwnedList(Sdk::CStateMsg* pMessage);
    bool OnConsumed(Sdk::CStateMsg* pMessage);
    // Handlers of screens that come later: each closes its waiting box.
    bool OnLaterAnswer(Sdk::CStateMsg* pMessage);
    void RequestEquipment();
    bool SendGameCenterRequest(const google::protobuf::Message& request);
    bool IsOnline() const;
    // The common frame of a screen opener: false when the screen stays.
    bool OpenScreen(EScreen eScreen, bool bSidePanels = false);
    // The previous screen takes the current one's place; written to the log.
    void SetCurrentScreen(EScreen eScreen);
    void RunCloseFunction(EScreen eScreen, bool bForce, bool bExiting, bool* pbResult);
    void ShowOkBox(const std::string& strTitle, const std::string& strText, bool bBlockInput = true);
    void ShowWaitBox(const std::string& strTitle, const std::string& strText, int iId);
    void CloseWaitBox(int iId);
    void UnloadScreenLayout(const char* szFile);
    // A screen's hover tool tip on a window it names (nothing when the GUI
    // does not know the window); the screen's prefix drops them all.
    void SubscribeByName(const std::string& strPrefix, const std::string& strWindow, const std::string& strTitle,
                         const std::string& strText, bool bLocalise);
    // The same on a window made at run time, through its wrapper; RemoveSubscription drops it
    // before the wrapper goes.
    using CStateGuiEventsReceiver<CStateGuiStart>::Subscribe;
    void Subscribe(const std::string& strPrefix, Sdk::CGuiWindow* pWrapper, const std::string& strTitle,
                   const std::string& strText, bool bLocalise);
    void RemoveSubscription(const Sdk::CGuiWindow* pWrapper);
    void RemoveSubscriptions(const std::string& strPrefix);
    // The texts of the hint recorded for the window; nothing without one.
    void FindSubscription(const std::string& strWindow, const std::string& strTitle, const std::string& strText);
    // A table of {window, hint label}: each label localised, with no second text.
    template <std::size_t N>
    void SubscribeHints(const char* szPrefix, const std::pair<const char*, const char*> (&aHints)[N])
    {
        for (const auto& [szWindow, szLabel] : aHints)
            SubscribeByName(szPrefix, szWindow, szLabel, "", true);
    }
    void SubscribeLoginWindows();
    void SubscribeTopMenuWindows();
    void SubscribeTopMenuHints();
    Sdk::CGuiWindow* Record(const std::string& strName) const;

    static CStateGuiStart* s_pInstance;
    // The "SUPER NEWS" entries (title and body) whose box was shown this run.
    std::set<std::string> m_setSuperNewsShown;
    EScreen m_eRequestedScreen = UNDEFINED;
    EScreen m_eCurrentScreen = UNDEFINED;
    EScreen m_ePreviousScreen = UNDEFINED;
    EScreen m_eScreenBeforeLogout = UNDEFINED;
    std::vector<int> m_viLastDispatchRows;
    std::vector<SBouncingWindow> m_vBouncingWindows;
    CEGUI::Window* m_pTabSlideIn = nullptr;
    CEGUI::Window* m_pTabSlideOut = nullptr;
    bool m_bTabSlideIn = false;
    bool m_bTabSlideOut = false;
    float m_fTabSlideTarget = 0.0f;
    float m_fJoinListTimer = 0.0f;
    float m_fJoinListPeriod = JOIN_LIST_PERIOD;
    int m_iJoinListRefreshes = 0;
    float m_fConnectionIconAngle = 0.0f;
    std::int32_t m_iExitState = 0;
    std::int32_t m_iSaveWaitMs = 0;
    std::int32_t m_iVirtualMoney = 0;
    std::string m_sUserName;
    std::string m_sDefaultGameName;
    std::uint32_t m_uiLastHeroId = 0;
    std::string m_sSelectedMapName;
    bool m_bLogoutRequested = false;
    bool m_bLoggingOut = false;
    bool m_bRequestPending = false;
    bool m_bHomeSaveStarted = false;
    std::int32_t m_iEquipableAnswers = 1;
    std::int32_t m_iSelectedHero = 0;
    std::vector<SLoadingSlot> m_vTeamSlots1;
    std::vector<SLoadingSlot> m_vTeamSlots2;

    CGuiChatMenuState m_kChatState;
    std::unique_ptr<CGuiChat> m_pGuiChat;
    float m_fLoadingProgress = 0.0f;
    std::string m_strLoadingText;
    int m_iConnectionStatus = -1;
    const char* m_szConnectionImage = "";
    int m_iConnectionIconChanges = 0;

public:
    // The left menu (StateGuiStartLeftMenu.cpp): the account, the money and
    // the shop advert; built with the side panels, closed with the top menu.
    bool BuildLeftMenu();
    void CloseLeftMenu();
    void UpdateLeftMenu(std::int32_t iDt);
    // The advert's next item, drawn with the menus' random source.
    void ShowNextShopAdvert();
    bool OnShopClicked(const CEGUI::EventArgs& args);
    // The item key of the advert shown and its kind (1 weapon, 2 part, 3
    // consumable); empty and 0 without one.
    std::string GetShopAdvertKey() const;
    int GetShopAdvertKind() const;

private:
    struct SLeftMenu;
    // Shared only for its deleter: the record is complete in its own file.
    std::shared_ptr<SLeftMenu> m_pLeftMenu;

public:
    // The top menu's ticker (StateGuiStartTicker.cpp): one-line texts that
    // scroll right to left in a box, each resting at the left edge for the
    // pause; a line "label_htmlhref_address" is a link to its address.
    static constexpr const char* LINK_MARKER = "_htmlhref_";
    static constexpr float TICKER_SPEED = 90.0f;
    static constexpr float TICKER_PAUSE = 6.0f;
    struct ScrollingText
    {
        ScrollingText() = default;
        // Makes the text boxes (and link buttons) of the lines in the box
        // window; the first line once more at the strip's end.
        ScrollingText(int iId, const std::string& strBoxName, float fSpeed, float fBoxWidth, float fPause,
                      const std::vector<CEGUI::String>& vLines, const std::string& strFontName);

        int m_iId = 0;
        std::string m_strBoxName;
        float m_fSpeed = 0.0f;
        float m_fPause = 0.0f;
        float m_fPauseTimer = -666.0f;
        float m_fBoxWidth = 0.0f;
        float m_fStripLength = 0.0f;
        float m_fScrolled = 0.0f;
        int m_iCurrentIndex = 0;
        float m_fCurrentOffset = 0.0f;
        CEGUI::Window* m_pBoxWindow = nullptr;
        int m_iLineCount = 0;
        // Line count + 1 entries; empty for a line without a link.
        std::vector<std::string> m_vstrAddresses;
        // The text boxes in strip order (the box window may hold others).
        std::vector<CEGUI::Window*> m_vpTextBoxes;
    };
    // The ticker's three lines: the site, the forum and the support pages.
    void BuildTicker();
    void SubscribeLinkButtons(ScrollingText& kText);
    bool OnLinkClicked(const CEGUI::EventArgs& args);
    bool UpdateScrollingText(ScrollingText& kText, std::int32_t iDt);
    void DestroyScrollingText(ScrollingText& kText);
    ScrollingText& GetTicker() { return m_kTicker; }
    // The line number a link button's name carries: the digits after the
    // first "_" up to the first "."; -1 without.
    static int GetLinkLine(const std::string& strWindowName);

    // The animated background behind every screen (PreGameAnimation.h):
    // built by Init, run from Enter, advanced first in every frame.
    CPreGameAnimation* GetPreGameAnimation() const { return m_pPreGameAnimation.get(); }
    // Made and built once with the GUI host; nothing without one.
    void StartPreGameAnimation();
    // Switches the game's texts to the language and builds the side panels
    // and the current screen again in it (the side panels stay closed on the
    // login screen); false, with nothing changed, when the language does not load.
    bool ReloadLanguage(const std::string& strLanguage);
    // Runs (0) or pauses hidden (2) the background; nothing before it is built.
    void SetPreGameAnimationState(int iState, bool bVisible);

private:
    // Shared only for its deleter: the class is complete in its own file.
    std::shared_ptr<CPreGameAnimation> m_pPreGameAnimation;
    ScrollingText m_kTicker;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vTickerLinks;

    // ---- The options screen (StateGuiStartOptions.cpp) ----
public:
    static constexpr const char* OPTIONS_LAYOUT = "Gui/Layouts/MainMenu/PreGameOption.layout";
    static constexpr const char* OPTIONS_ROOT = "PreGameOption";
    static constexpr const char* CONTROL_LIST = "PreGameOption/Window/backlist/ControlList";
    static constexpr const char* AUDIO_VIDEO_LIST = "PreGameOption/Window/backlist/AudioVideoList";
    static constexpr const char* OTHER_LIST = "PreGameOption/Window/backlist/OtherList";
    static constexpr const char* USER_INPUTS = "UserInputs.xml";
    static constexpr const char* USER_INPUTS_DEFAULT = "UserInputsDefault.xml";
    static constexpr const char* INPUT_CONTEXTS = "Inputs.xml";

    // The three groups the screen edits.
    enum EOptionGroup
    {
        OPTION_GROUP_KEYS,
        OPTION_GROUP_AUDIO_VIDEO,
        OPTION_GROUP_OTHER,
    };

    // Loads the screen, fills its three lists and shows the controls tab;
    // false when the layout does not load.
    bool GotoOptions();
    // With a modified group and no force, asks whether to save and stays (false).
    bool CloseOptions(bool bForce);
    bool IsOptionsOpen() const { return m_bOptionsOpen; }
    bool ShowControlOptions(const CEGUI::EventArgs& args);
    bool ShowAudioVideoOptions(const CEGUI::EventArgs& args);
    bool ShowOtherOptions(const CEGUI::EventArgs& args);
    // Valider: every modified group is saved, whatever tab shows.
    bool OnOptionsValidate(const CEGUI::EventArgs& args);
    // Annuler: every modified group back to what was saved.
    bool OnOptionsCancel(const CEGUI::EventArgs& args);
    // Default: the default key bindings, written at once.
    bool OnOptionsDefault(const CEGUI::EventArgs& args);
    // The answers of the question "ASKSAVECHANGE_TITLE".
    bool SaveOptionChanges(const CEGUI::EventArgs& args);
    bool RevertOptionChanges(const CEGUI::EventArgs& args);
    bool OnVolumeSliderChanged(const CEGUI::EventArgs& args);
    bool OnTextureQualityChanged(const CEGUI::EventArgs& args);
    bool OnGlowChanged(const CEGUI::EventArgs& args);
    // The full-screen box switches the mode at once and follows a switch made
    // with the keys while the screen is open.
    bool OnFullscreenChanged(const CEGUI::EventArgs& args);
    void FollowFullscreen();
    bool OnOptionChoiceSelected(const CEGUI::EventArgs& args);
    bool OnOptionChoiceOpened(const CEGUI::EventArgs& args);
    // The wheel over a row of the lists scrolls its list.
    bool OnOptionListWheel(const CEGUI::EventArgs& args);
    bool OnRotateMiniMapOption(const CEGUI::EventArgs& args);
    bool OnCinematicsOption(const CEGUI::EventArgs& args);
    bool OnPreGameChatTimeOption(const CEGUI::EventArgs& args);
    bool OnPreGameFriendAlertOption(const CEGUI::EventArgs& args);
    bool OnPreGameGuildAlertOption(const CEGUI::EventArgs& args);
    bool OnInGameFriendAlertOption(const CEGUI::EventArgs& args);
    bool OnInGameGuildAlertOption(const CEGUI::EventArgs& args);
    bool IsOptionGroupModified(EOptionGroup eGroup) const { return m_abOptionsModified[eGroup]; }
    const CBindingEntries& GetBindingEntries() const { return m_vBindingEntries; }
    // The control list drawn from the entries; read from the file when there are none.
    void FillControlList(const std::string& strFile);
    float GetOptionRowHeight() const { return m_fSmallItemHeight; }

    // ---- The key-registration pop-up (StateGuiStartKeys.cpp) ----
    static constexpr const char* KEY_REGISTER_LAYOUT = "Gui/Layouts/MainMenu/KeyRegister.layout";
    // A double-click on a command row: the window ID is the entry's index.
    bool OpenKeyRegister(const CEGUI::EventArgs& args);
    bool OnKeyRegisterKeyDown(const CEGUI::EventArgs& args);
    bool OnKeyRegisterKeyUp(const CEGUI::EventArgs& args);
    bool OnKeyRegisterConfirm(const CEGUI::EventArgs& args);
    bool OnKeyRegisterCancel(const CEGUI::EventArgs& args);
    const CKeyRegister* GetKeyRegister() const { return m_pKeyRegister.get(); }

private:
    struct COptionAnswers;
    struct COptionSnapshot
    {
        float m_fMusicVolume = 0.0f;
        float m_fSoundVolume = 0.0f;
        int m_iTextureQuality = 0;
        bool m_bGlow = false;
        float m_fGamma = 0.0f;
        std::pair<int, int> m_kResolution;
        std::string m_strLanguage;
        bool m_abOther[7] = {};
    };

    void MeasureOptionTemplates();
    void FillAudioVideoList();
    void FillOtherOptionsList();
    CEGUI::Window* AddOptionSpacer(CEGUI::Window* pList);
    CEGUI::Window* AddOptionRow(CEGUI::Window* pList, const std::string& strName);
    CEGUI::Window* AddOptionLabel(CEGUI::Window* pRow, const std::string& strName, const std::string& strLabel,
                                  float fX, float fWidth, bool bRightAligned);
    CEGUI::Window* AddOptionCheckBoxRow(CEGUI::Window* pList, const std::string& strRow, const std::string& strLabel,
                                        const std::string& strCheckBox, bool bSelected, bool bRightAligned,
                                        bool bSpacer);
    CEGUI::Window* AddOptionTitleRow(CEGUI::Window* pList, const std::string& strRow, const std::string& strLabel);
    CEGUI::Window* AddOptionSliderRow(CEGUI::Window* pList, const std::string& strRow, const std::string& strLabel,
                                      const std::string& strBar, float fDocument, float fPage, float fStep,
                                      float fPosition);
    CEGUI::Window* AddOptionChoiceItem(CEGUI::Window* pList, const std::string& strItem, const std::string& strLabel,
                                       const std::string& strCurrent, const std::vector<std::string>& vChoices);
    Sdk::CGuiWindow* AddOptionWindow(CEGUI::Window* pWindow);
    void DestroyOptionWindows();
    void ResetOptionList(const char* szList);
    void SwitchOptionsTab(int iTab);
    bool SaveOptionGroups(bool bAskNothingMore);
    void RevertOptionGroups();
    bool SaveKeyBindings();
    void TakeOptionSnapshot();
    void SetOtherOption(int iOption, const CEGUI::EventArgs& args);
    std::string InputsFile(const char* szName) const;
    void ShowOptionsBox(const std::string& strTitle, const std::string& strText);
    void ApplyKeyRegisterView();
    void CloseKeyRegister();
    void PlaceKeyRegisterQuestion(float fGrowth);

    bool m_bOptionsOpen = false;
    bool m_abOptionsModified[3] = {};
    // Set while undo moves the controls: their handlers change nothing.
    bool m_bOptionHandlersMuted = false;
    bool m_bMouseSwapped = false;
    float m_fSmallItemHeight = 0.0f;
    float m_afOptionItemLayout[23] = {};
    COptionSnapshot m_kOptionSnapshot;
    CEGUI::Window* m_pMusicSlider = nullptr;
    CEGUI::Window* m_pSoundSlider = nullptr;
    CEGUI::Window* m_pTextureSlider = nullptr;
    CEGUI::Window* m_pGlowCheckbox = nullptr;
    CEGUI::Window* m_pFullscreenCheckbox = nullptr;
    CEGUI::Window* m_apOtherCheckboxes[7] = {};
    std::vector<std::pair<int, int>> m_vAudioVideoModes;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vOptionWindows;
    CBindingEntries m_vBindingEntries;
    std::unique_ptr<CKeyRegister> m_pKeyRegister;
    std::shared_ptr<COptionAnswers> m_pOptionAnswers;

    // ---- The game manual (StateGuiStartManual.cpp) ----
public:
    static constexpr const char* LEARN_TO_PLAY_LAYOUT = "Gui/Layouts/MainMenu/LearnToPlay.layout";
    static constexpr const char* MANUAL_FILE = "Manuel/PageList.xml";
    static constexpr const char* MANUAL_INDEX = "LearnToPlay/Window/PanelTuto/ChapitresBase/ListManu";
    // The largest picture side the manual shows, in pixels.
    static constexpr int MANUAL_PICTURE_LIMIT = 2048;

    // Loads the learn-to-play screen and its manual; false when the layout does not load.
    bool GotoLearnToPlay();
    void CloseLearnToPlay();
    // The manual again from its file: the index and one list per page.
    void LoadManual();
    bool OnManualEntryClicked(const CEGUI::EventArgs& args);
    bool OnManualListWheel(const CEGUI::EventArgs& args);
    int GetManualPage() const { return m_iManualPage; }
    int GetManualPageCount() const { return m_iManualPageCount; }
    // A picture path the manual may load: a file of "Manuel" itself.
    static bool IsManualPicturePath(const std::string& strPath);

private:
    struct CManualPicture
    {
        std::string m_strPath;
        int m_iWidth = 0;
        int m_iHeight = 0;
        std::string m_strAlign;
    };
    void AddManualListEntry(CEGUI::Window* pIndex, int iPage, int iRow, int iLevel, const CEGUI::String& strTitle);
    void AddManualTitle(CEGUI::Window* pPage, int iPage, int iRow, int iLevel, const CEGUI::String& strTitle);
    void AddManualText(CEGUI::Window* pPage, int iPage, int iRow, const CEGUI::String& strText, bool bIndented);
    void AddManualImage(CEGUI::Window* pPage, int iPage, int iRow, const CManualPicture& kPicture);
    // One row of a text and a picture side by side, the text on the left when bTextFirst.
    void AddManualTextAndImage(CEGUI::Window* pPage, int iPage, int iRow, const CEGUI::String& strText,
                               const CManualPicture& kPicture, bool bTextFirst);
    static bool ReadManualPicture(const Sdk::CDataTree* pImage, CManualPicture& kPicture);
    int AddManualParagraphs(const Sdk::CDataTree& parent, CEGUI::Window* pPage, int iPage, int iRow, bool bIndented);
    void ShowManualPage(int iPage);
    void DestroyManual();

    bool m_bManualOpen = false;
    int m_iManualPage = 0;
    int m_iManualPageCount = 0;
    std::vector<CEGUI::Window*> m_vpManualPages;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vManualWindows;

    // ---- The home screen's inventory rack (StateGuiStartInventory.cpp) ----
public:
    static constexpr const char* RACK = "home/Window/Inventory/Rack";
    static constexpr const char* RACK_PAGE_LABEL = "home/Window/Inventory/Rack/Fleche/Page";
    static constexpr const char* RACK_LEFT = "home/Window/Inventory/Rack/Fleche/Left";
    static constexpr const char* RACK_RIGHT = "home/Window/Inventory/Rack/Fleche/Right";

    // The items the chosen hero may use; the rack shows them under "All".
    void SetInventoryItems(std::vector<CItemInfo> vItems);
    // The rack's 54 slots, made once in the rack window, and its arrows wired.
    void CreateRackSlots();
    // The filter of a tab (1 to 8): the rack again from its first page.
    bool SelectInventoryFilter(int iTab);
    bool OnFilterAll(const CEGUI::EventArgs& args);
    bool OnFilterCusto(const CEGUI::EventArgs& args);
    bool OnFilterCustoSpe(const CEGUI::EventArgs& args);
    bool OnFilterWeapon(const CEGUI::EventArgs& args);
    bool OnFilterGrigris(const CEGUI::EventArgs& args);
    bool OnFilterPotion(const CEGUI::EventArgs& args);
    bool OnFilterElixir(const CEGUI::EventArgs& args);
    bool OnFilterTrap(const CEGUI::EventArgs& args);
    void SetRackPage(int iPage);
    void ShowRackPage();
    // A page arrow: its window ID is the page it goes to.
    bool OnRackPage(const CEGUI::EventArgs& args);
    const std::vector<CItemInfo>& GetRackItems() const { return m_vRackItems; }
    const std::string& GetInventoryFilter() const { return m_strInventoryFilter; }
    int GetRackPage() const { return m_iRackPage; }

    const std::vector<CItemInfo>& GetInventoryItems() const { return m_vInventoryItems; }

    // A slot's amount label (ID ITEM_AMOUNT_ID, hidden until a stack shows its count).
    static void AddItemAmountLabel(CEGUI::Window* pSlot);

    // The mission, custo and palette areas (StateGuiStartInventorySlots.cpp).
    static constexpr const char* MISSION_PANEL = "home/Window/Mission";
    static constexpr const char* CUSTO_PANEL = "home/Window/Custo";
    static constexpr const char* PALETTE = "home/Window/Palette";
    static constexpr unsigned int ITEM_AMOUNT_ID = 1000;
    static constexpr unsigned int DROP_OVERLAY_ID = 666;
    static constexpr int PALETTE_SLOTS = 100;
    static constexpr int PALETTE_COLUMNS = 5;
    // Kinds of the custo slots, in order: body, special custo, weapon.
    static constexpr std::int32_t CUSTO_SLOT_KINDS[3] = {ITEM_PART_BODY, ITEM_PART_CUSTOSPE, ITEM_PART_WEAPON};

    // Every inventory area of the home screen built again from its lists;
    // the custo records first from the chosen hero's look when bFromHero.
    void BuildInventoryAreas(bool bFromHero = true);
    // A move's rebuild of the areas, run by the frame (never inside the
    // handlers of the windows it destroys).
    void UpdateInventoryAreas();
    bool IsInventoryRebuildPending() const { return m_bInventoryDirty; }
    // The slot windows of the three areas destroyed with their bindings.
    void ReleaseInventoryAreas();
    // A slot's look: its ID, picture, amount and, for a filled record, the
    // drag container with the item picture and the drop overlay.
    void FillItemSlot(CEGUI::Window* pSlot, int iIndex, const CItemInfo& kItem, bool bRack);
    void UpdateMissionSlots();
    void UpdateCustoPanel();
    void SetSlotHint(Sdk::CGuiWindow* pRecord, const CItemInfo& kItem, const char* szHint);
    void DestroyMissionSlots();
    void DestroyCustoSlots();
    void SetMissionSlotsDraggable(bool bBlocked);
    // The custo records of the chosen hero's look: body, special custo, weapon.
    void FillCustoItems();
    // The transfer kind (InventoryRack::ETransfer) of two slots, from their panels.
    static int GetTransferKind(const CEGUI::Window* pSource, const CEGUI::Window* pTarget);
    // Checks and commits one move; false when refused (its box shown, if any).
    bool MoveItem(int iSource, int iTarget, int iKind);
    bool OnItemDragStarted(const CEGUI::EventArgs& args);
    bool OnItemReleased(const CEGUI::EventArgs& args);
    bool DisableToolTip(const CEGUI::EventArgs& args);
    bool EnableDisableToolTip(const CEGUI::EventArgs& args);
    bool OnItemHover(const CEGUI::EventArgs& args);
    bool OnItemLeave(const CEGUI::EventArgs& args);
    bool ItemDropped(const CEGUI::EventArgs& args);
    bool OnItemDoubleClick(const CEGUI::EventArgs& args);
    bool OnDropAreaEvent(const CEGUI::EventArgs& args);
    bool IsToolTipDisabled() const { return m_bToolTipDisabled; }

    // The palette of 100 colour slots serving one colour button at a time.
    void InitCustoColors(bool bPicksEnabled);
    void EnableCustoColorButton(int iColor, bool bPaletteOpen);
    void FillPalette(CEGUI::Window* pPalette, int iColor);
    bool OnCustoColorButtonClicked(const CEGUI::EventArgs& args);
    bool OnPaletteColorPicked(const CEGUI::EventArgs& args);
    bool OnPaletteClosed(const CEGUI::EventArgs& args);
    const std::array<std::array<float, 4>, 3>& GetCustoColors() const { return m_aCustoColors; }
    bool IsHeroLookChanged() const { return m_bHeroLookChanged; }

private:
    Sdk::CGuiWindow* AddInventoryWindow(CEGUI::Window* pWindow);
    // The bindings of a window and its children dropped; then the window destroyed.
    void ForgetInventoryWindows(const CEGUI::Window* pRoot);
    void ForgetAllInventoryWindows();
    void DestroyInventoryWindow(CEGUI::Window* pWindow);
    void DestroyPanelSlots(const char* szPanel, std::size_t uiCount);
    void ClearRackContainers();
    void DressHeroWith(const CItemInfo& kItem);
    void KeepInventoryInStep(const CItemInfo& kMoved, int iKind, int iMoved, const CItemInfo& kReturned);
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vInventoryWindows;
    std::vector<CEGUI::Window*> m_vpPaletteSlots;
    std::array<std::array<float, 4>, 3> m_aCustoColors = {};
    bool m_bToolTipDisabled = false;
    bool m_bHeroLookChanged = false;
    bool m_bInventoryDirty = false;
    std::int32_t m_iCustoPart = 0;

private:
    std::vector<CItemInfo> m_vInventoryItems;
    // The equipables the answers named, by id, for the purchase notifications.
    std::map<std::uint32_t, std::shared_ptr<const GC::Hero::Equipable>> m_mapKnownEquipables;
    std::uint32_t m_uiSelectedHeroClass = 0;
    // One error box for the failed equipment answers of a login.
    bool m_bEquipmentErrorShown = false;
    void RememberEquipable(const GC::Hero::Equipable& kEquipable);
    std::vector<CItemInfo> m_vRackItems;
    std::string m_strInventoryFilter = "All";
    int m_iRackPage = 0;
    int m_iRackPrevPage = 0;
    int m_iRackFirst = 0;
    int m_iRackEnd = 54;

    // ---- Home screen, hero roster, characteristics and hero statistics ----
public:
    static constexpr const char* HOME_LAYOUT = "Gui/Layouts/MainMenu/home.layout";
    static constexpr const char* HOME_CHAR_LIST = "home/Window/CharSelect/CharList";
    static constexpr const char* CHARACTERS_LIST = "characters/Window/CharListBack/CharList";
    static constexpr const char* HOME_CARAC = "home/Window/Carac";
    static constexpr const char* HOME_STORY_TEXT = "home/Window/HistoirePanel/HistoireText";
    static constexpr const char* HOME_VISU3D = "home/Window/Visu3D";
    static constexpr int HOME_ROWS = 6;
    static constexpr int MISSION_SLOTS = 6;

    // The home screen's save step ran and its answers are counted.
    bool IsHomeSaveStarted() const { return m_bHomeSaveStarted; }
    // The hero ids of the rows, ascending, and the index of the chosen one.
    const std::vector<std::uint32_t>& GetHeroIds() const { return m_vHeroIds; }
    std::int32_t GetSelectedHero() const { return m_iSelectedHero; }
    const std::string& GetHomePanel() const { return m_sHomePanel; }
    const std::string& GetHeroTitle() const { return m_sHeroTitle; }
    const std::string& GetHeroClass() const { return m_sHeroClass; }
    bool IsTutorialProposed() const { return m_bProposeTutorial; }
    const std::vector<InventoryRack::CInventoryChange>& GetInventoryChanges() const { return m_vInventoryChanges; }
    std::vector<CItemInfo>& GetMissionItems() { return m_vMissionItems; }
    std::vector<CItemInfo>& GetCustoItems() { return m_vCustoItems; }

    bool OnTopMenuHome(const CEGUI::EventArgs& args);
    // The six panels, one shown at a time; the tab of the shown one disabled.
    bool ShowCharSelectPanel(const CEGUI::EventArgs& args);
    bool ShowInventoryPanel(const CEGUI::EventArgs& args);
    bool ShowStoryPanel(const CEGUI::EventArgs& args);
    bool ShowStatsPanel(const CEGUI::EventArgs& args);
    bool ShowRewardsPanel(const CEGUI::EventArgs& args);
    static constexpr const char* HOME_STAT_PANEL = "home/Window/StatPanel";
    static constexpr int STAT_ROWS = 28;
    // The statistics rows of a panel for m_iStatPage; false without the panel.
    bool FillStatisticsList(const std::string& strPanel);
    bool OnStatPageNext(const CEGUI::EventArgs& args);
    bool OnStatPagePrevious(const CEGUI::EventArgs& args);
    bool OnHeroStatistics(Sdk::CStateMsg* pMessage);
    std::int32_t GetStatPage() const { return m_iStatPage; }
    bool ShowSpellsPanel(const CEGUI::EventArgs& args);
    // The two overlays that keep the hero while the user is in a game.
    void BlockHeroChange(bool bBlock);
    // The turning hero of a window (the home screen's "home/Window/Visu3D"):
    // the scene of its class from the scene cache in its look; a hero of no
    // class or without scene hides the window.
    void InitHeroViewer(const std::string& strWindow, std::uint32_t uiHeroId);
    // The same for a hero told by its class and look (an empty look: the
    // class's own), from the scene cache under the key on the full stage or
    // the small one.
    void InitHeroViewerFromCustom(const std::string& strWindow, const std::string& strClass,
                                  const std::string& strCustomXml, bool bFullStage, const std::string& strKey);
    void ReleaseHeroViewer();
    // The hero drawn once into the left menu's picture.
    void UpdateHeroThumbnailById(std::uint32_t uiHeroId);
    CGuiCustomScene* GetHeroScene() const { return m_pHeroScene; }
    bool HasHeroViewer() const { return m_pHeroViewer != nullptr; }
    // The preview's mouse: a button held on it turns the hero with the
    // pointer until it is released or the pointer leaves; the wheel zooms.
    bool OnViewerRotateStart(const CEGUI::EventArgs& args);
    bool OnViewerRotateStop(const CEGUI::EventArgs& args);
    bool OnViewerMouseMove(const CEGUI::EventArgs& args);
    bool OnViewerMouseWheel(const CEGUI::EventArgs& args);
    // The panel tabs' slides, each frame of the home screen.
    void UpdateHomeTabs(std::int32_t iDt);
    bool IsPanelTabSliding() const { return m_bPanelTabIn || m_bPanelTabOut; }
    bool OnHomeKeyDown(const CEGUI::EventArgs& args);
    bool OnHomeKeyUp(const CEGUI::EventArgs& args);

    // The character list: a row per hero, new-hero slots up to six rows.
    void FillCharList();
    void AddNewHeroSlot(int iIndex);
    bool OnHeroChosen(const CEGUI::EventArgs& args);
    bool OnDeleteCrossClicked(const CEGUI::EventArgs& args);
    bool OnDeleteHeroConfirmed(const CEGUI::EventArgs& args);
    bool OnDeleteHeroCancelled(const CEGUI::EventArgs& args);
    bool OnNewHeroClicked(const CEGUI::EventArgs& args);
    // The characters screen's list: a row per owned hero added at the next
    // free position of the list being filled, and a double click selects it.
    void AddCharListItem(int iIndex, const GC::Hero::Hero& kHero);
    bool OnCharListDoubleClick(const CEGUI::EventArgs& args);

    // The story and the save of the hero.
    void FillStoryText();
    void SaveStoryAndInventory();

    // The characteristics panel under a window prefix ("home/Window/Carac").
    void WireCharacteristics(const std::string& strPrefix);
    void GetCurrentHeroStats(std::int32_t iHero, const std::string& strPrefix);
    void ShowGrigrisBonuses(const std::string& strPrefix);
    void ShowStatBonuses(const std::string& strPrefix, const ItemStatistics& afTotals);
    static void SetStatBonus(CEGUI::Window* pWindow, float fValue);
    static void SetStatValue(CEGUI::Window* pWindow, float fValue);
    bool OnStatPictoEnter(const CEGUI::EventArgs& args);
    bool OnStatPictoLeave(const CEGUI::EventArgs& args);
    // Commits an inventory move of a kind (InventoryRack::ETransfer); a bad
    // index changes nothing.
    void UpdateCharacteristics(std::int32_t iSource, std::int32_t iTarget, std::int32_t iKind, std::int32_t iRemaining,
                               std::int32_t iTotal, std::int32_t iMoved);
    void RecordInventoryChange(bool bAdd, const std::string& strKeyName, std::int32_t iQuantity, std::int32_t iSlot);
    // The equipable id of an item key name; -1 when unknown.
    std::int32_t FindEquipableId(const std::string& strKeyName) const;

    // The roster answers (dispatch rows 16, 19 and 20).
    bool OnEventDelete(Sdk::CStateMsg* pMessage);
    bool OnEventUpdateHistory(Sdk::CStateMsg* pMessage);
    bool OnHeroUpdateInventory(Sdk::CStateMsg* pMessage);
    void RequestHeroSpecs();

private:
    void WireHome();
    // The hints of the filter tabs, panel tabs and rack arrows, owned by "home".
    void RegisterHomeHints();
    void PlaceHomeTabs();
    void RestoreHomeTabs();
    void ShowHomePanel(const char* szPanel);
    void ReleaseHomePanelTab();
    void SelectCharListRow(std::int32_t iRow);
    // The row's button record (its MouseClick chooses the hero); null when
    // the row could not be built.
    Sdk::CGuiWindow* AddHeroRow(CEGUI::Window* pList, int iIndex, const GC::Hero::Hero& kHero, bool bSelected);
    void RebuildCharactersList();
    Sdk::CGuiWindow* AddCharListWindow(CEGUI::Window* pWindow);
    void ReleaseCharListWindows();
    void RebuildHeroIds();
    bool IsHeroIndex(std::int32_t iIndex) const;
    void ChooseHero(std::int32_t iIndex, bool bSendSelection);
    void ShowChosenHeroTexts();
    void UpdateHomeHeroTexts();
    void SendInventoryChanges(std::uint32_t uiHero);
    void UpdateHeroPanels();
    void FillMissionItems();
    bool TurnStatPage(int iStep);
    void UpdateHeroViewer(std::int32_t iDt);
    void ReleaseHeroPreview();
    // The turning hero: the scene drawn into the window, the viewer kept when
    // it draws there already; without a scene the window is hidden.
    void ShowHeroPreview(const std::string& strWindow, CGuiCustomScene* pScene);
    bool IsViewerEvent(const CEGUI::EventArgs& args) const;

    std::vector<std::uint32_t> m_vHeroIds;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vpCharListWindows;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vpHomeListWindows;
    std::vector<InventoryRack::CInventoryChange> m_vInventoryChanges;
    std::vector<CItemInfo> m_vMissionItems = std::vector<CItemInfo>(MISSION_SLOTS);
    std::vector<CItemInfo> m_vCustoItems = std::vector<CItemInfo>(3);
    CEGUI::Window* m_pCharList = nullptr;
    CEGUI::Window* m_pPanelTabIn = nullptr;
    CEGUI::Window* m_pPanelTabOut = nullptr;
    bool m_bPanelTabIn = false;
    bool m_bPanelTabOut = false;
    float m_fPanelTabUpY = 0.0f;
    float m_fPanelTabRestY = 0.0f;
    std::string m_sHomePanel = "Inventory";
    std::string m_sHeroName;
    std::string m_sHeroClass;
    std::string m_sPreviewClass;
    std::string m_sHeroStory;
    std::string m_sHeroTitle;
    std::uint32_t m_uSavedHeroId = 0;
    // The row whose deletion is asked, and the hero id the request named.
    std::int32_t m_iDeleteRow = -1;
    std::uint32_t m_uDeletingHeroId = 0;
    bool m_bDeleteWaiting = false;
    std::unique_ptr<Gui::GuiCustomViewer> m_pHeroViewer;
    std::unique_ptr<Gui::GuiCustomViewer> m_pThumbnailViewer;
    // The cache's scene the viewer shows; never freed here.
    CGuiCustomScene* m_pHeroScene = nullptr;
    static constexpr std::int32_t HERO_VIEWER_PERIOD_MS = 500;
    // Where a preview built for a hero puts its camera.
    static constexpr float HERO_VIEWER_DISTANCE = 2.0f;
    bool m_bHeroViewerDirty = false;
    bool m_bViewerRotating = false;
    std::int32_t m_iHeroViewerWaitMs = 0;
    // The statistics request waiting for its answer, and its hero.
    bool m_bStatsWaiting = false;
    std::uint32_t m_uStatsHeroId = 0;
    bool m_bProposeTutorial = false;
    bool m_bControlDown = false;
    bool m_bCharacteristicsDirty = false;
    std::int32_t m_iStatPage = 1;
    std::int32_t m_iRewardPage = 1;

public:
    // The hand cursor and the tab backgrounds under the mouse on home.
    void WireHomeHover();
    bool OnHomeTabHoverEnter(const CEGUI::EventArgs& args);
    bool OnHomeTabHoverLeave(const CEGUI::EventArgs& args);
    // The custom-hero item slots' tool tip: the slot window's ID (0 to 2)
    // chooses the record, shown over "CustomHero".
    bool OnCustoSlotEnter(const CEGUI::EventArgs& args);
    void SetCustoSlotItem(std::size_t uiSlot, const CItemInfo& kItem);
    // The item's card in the sort tool tip over the target, for the owner.
    static void ShowItemCard(CEGUI::Window* pTarget, CEGUI::Window* pOwner, const CItemInfo& kItem);

private:
    std::vector<CItemInfo> m_vCustoSlotItems = std::vector<CItemInfo>(3);

    // ---- end ----

    // ---- Hero creation, customisation, competences, rewards and ranking ----
public:
    // The look and weapon saves of the hero left on home: each answer counts
    // towards the leave, the look's answer sends the weapon's save.
    bool OnEventUpdateCustom(Sdk::CStateMsg* pMessage);
    bool OnEventUpdateWeapon(Sdk::CStateMsg* pMessage);

public:
    static constexpr const char* CREATE_HERO_ROOT = "CreateHero";
    static constexpr const char* CREATE_HERO_LAYOUT = "Gui/Layouts/MainMenu/CreateHero.layout";
    static constexpr const char* CUSTOM_HERO_LAYOUT = "Gui/Layouts/MainMenu/CustomHero.layout";
    // The local class list of the hero data folder, read without the game center.
    static constexpr const char* HERO_LIST_FILE = "HeroList.xml";
    // The class the list gives past its end: one with data files.
    static constexpr const char* DEFAULT_HERO_CLASS = "Wizard";
    static constexpr int HERO_CLASS_COUNT = 4;
    // Indexed by class id; the menus offer 1 to 3.
    static const char* const HERO_CLASS_NAMES[HERO_CLASS_COUNT];
    static constexpr const char* COMPETENCE_IMAGESET = "Competence_01";
    static constexpr const char* COMPETENCE_FALLBACK_IMAGE = "Marrak/Action_Manipulate";
    static constexpr const char* ULTIMATE_IMAGE = "ThalkLook/ultime";
    static constexpr int MAX_SCHOOL_COMPETENCES = 32;
    // The windows of one competence: its slot and button belong to the
    // layout, the extra pictures (the ultimate mark) to the slot.
    struct SCompetenceWidget
    {
        CEGUI::Window* m_pButton = nullptr;
        CEGUI::Window* m_pSlot = nullptr;
        // The button's kit window, which carries the tool tip's bindings.
        Sdk::CGuiWindow* m_pButtonRecord = nullptr;
        std::vector<std::shared_ptr<::CGuiPicto>> m_vpPictos;
    };
    struct SCompetenceSlot
    {
        // The spell of the competence's name; null when no FX has it.
        std::shared_ptr<const SGuiCardSpell> m_pFx;
        std::string m_strName;
        std::string m_strImage;
        bool m_bUltimate = false;
        std::int32_t m_iKind = 1;
        std::int32_t m_iSchool = 0;
        std::shared_ptr<SCompetenceWidget> m_pWidget;
    };
    using CCompetenceSlots = std::vector<SCompetenceSlot>;

    // Refused (false) in a game's waiting room, in a players group or
    // invited to one; else the screen is built.
    bool GotoCreateHero(const CEGUI::EventArgs& args);
    bool BuildCreateHero();
    bool CloseCreateHero();
    void LoadHeroList();
    std::string GetHeroListClass(int iIndex);
    void RefreshClassTexts();
    bool OnPreviousClass(const CEGUI::EventArgs& args);
    bool OnNextClass(const CEGUI::EventArgs& args);
    bool OnClassChosen(const CEGUI::EventArgs& args);
    // Next of the custom-hero screen: true when the creation request went.
    bool SendHeroCreate(const CEGUI::EventArgs& args);
    int GetPreviewClass() const { return m_iPreviewClass; }
    const std::string& GetPreviewClassName() const { return m_sPreviewClass; }
    const std::vector<std::string>& GetHeroClassNames() const { return m_lHeroClassNames; }

    // The competences of a class bound to a screen's slot windows.
    void ShowClassCompetences(const std::string& strRoot, CCompetenceSlots& vSlots, const std::string& strClass,
                              const std::string& strFormat, const std::string& strSuffix);
    void ShowCreateHeroCompetences(const std::string& strRoot);
    void ShowHomeCompetences(const std::string& strRoot);
    void ClearCompetenceSlots(CCompetenceSlots& vSlots);
    bool OnCompetenceMouseEnter(const CEGUI::EventArgs& args);
    bool OnCompetenceMouseLeave(const CEGUI::EventArgs& args);
    const CCompetenceSlots& GetCompetenceSlots() const { return m_vCompetenceSlots; }

    // The custom-hero screen: name, story and the check of the chosen items.
    bool GotoCustomHero(const CEGUI::EventArgs& args);
    bool CloseCustomHero();
    bool CheckChosenItemsFree();
    void SetChosenItemsFree(bool bBody, bool bCustoSpe, bool bWeapon)
    {
        m_bBodyFree = bBody;
        m_bCustoSpeFree = bCustoSpe;
        m_bWeaponFree = bWeapon;
    }

private:
    bool OnEventHeroCreate(Sdk::CStateMsg* pMessage);
    void SubscribeCreateHero();
    void SubscribeCustomHeroWindows();
    bool OnHeroNameChanged(const CEGUI::EventArgs& args);
    void ChangePreviewClass(int iIndex);
    bool OnHeroScreenHoverEnter(const CEGUI::EventArgs& args);
    bool OnHeroScreenHoverLeave(const CEGUI::EventArgs& args);
    // The button's frame grows under the mouse and shrinks back.
    bool OnHeroScreenButtonGrow(const CEGUI::EventArgs& args);
    bool OnHeroScreenButtonShrink(const CEGUI::EventArgs& args);
    void ShowCompetenceTip(const SCompetenceSlot& kSlot);

    int m_iPreviewClass = 0;
    std::vector<std::string> m_lHeroClassNames;
    std::string m_sHeroCustomXml;
    CEGUI::Window* m_pHeroNameText = nullptr;
    CEGUI::Window* m_apStrengthTexts[3] = {};
    CEGUI::Window* m_apWeaknessTexts[3] = {};
    CEGUI::Window* m_apSchoolTitles[3] = {};
    CEGUI::Window* m_apSchoolDescTexts[3] = {};
    CEGUI::Window* m_pCreateHeroDescText = nullptr;
    CEGUI::Window* m_pNameEdit = nullptr;
    CEGUI::Window* m_pStoryText = nullptr;
    std::vector<std::shared_ptr<MarrakBlueList>> m_vpBlueLists;
    CCompetenceSlots m_vCompetenceSlots;
    bool m_bBodyFree = true;
    bool m_bCustoSpeFree = true;
    bool m_bWeaponFree = true;
    // The skin colour of the look being edited, packed as the game center keeps it.
    std::uint32_t m_uEditedSkinColor = 0;

    // The custom-hero screen's choices, prices, invoice and colours.
public:
    // The per-frame work while the screen is shown.
    bool UpdateCustomHero(std::int32_t iDt);
    bool OnCostumeLeft(const CEGUI::EventArgs& args);
    bool OnCostumeRight(const CEGUI::EventArgs& args);
    bool OnCustoLeft(const CEGUI::EventArgs& args);
    bool OnCustoRight(const CEGUI::EventArgs& args);
    bool OnWeaponLeft(const CEGUI::EventArgs& args);
    bool OnWeaponRight(const CEGUI::EventArgs& args);
    bool OnCostumeListSelected(const CEGUI::EventArgs& args);
    bool OnCustoListSelected(const CEGUI::EventArgs& args);
    bool OnWeaponListSelected(const CEGUI::EventArgs& args);
    bool OnGoToStore(const CEGUI::EventArgs& args);
    bool OnColourButtonClicked(const CEGUI::EventArgs& args);
    bool OnPaletteSlotClicked(const CEGUI::EventArgs& args);
    bool OnPaletteClose(const CEGUI::EventArgs& args);
    // The invoice's lines and total from the stored prices.
    void UpdateInvoice();
    // A purchase notice on this screen: balance, free flags, prices, invoice.
    void RefreshCustomHeroAfterPurchase();
    std::int32_t GetCustoWeapon() const { return m_iCustoWeapon; }
    const CustomHeroRules::CPaletteAnimation& GetPaletteAnimation() const { return m_kPaletteAnim; }
    std::size_t GetPaletteSlotCount() const { return m_vCustoColours.size(); }
    bool IsWeaponFree() const { return m_bWeaponFree; }
    bool IsBodyFree() const { return m_bBodyFree; }

private:
    // The class the screen shows: the scene's, else the preview's.
    std::string CustomHeroClassName() const;
    std::uint32_t CustomHeroClassNumber() const;
    void BuildCustomHeroChoices();
    void RefreshPartFreeFlag(std::int32_t iPart);
    void UpdatePartPrice(std::int32_t iPart, const std::string& strReal, const std::string& strVirtual);
    void UpdateWeaponPrice(std::int32_t iWeapon);
    void UpdatePartPicto(const std::string& strWindow, std::int32_t iPart);
    void UpdateWeaponPicto(const std::string& strWindow, const std::string& strKey);
    void ShowWeapon(bool bCaption);
    void AfterPartChange(std::int32_t iPart, bool bArrow);
    void StepPart(std::int32_t iPart, std::int32_t iDirection);
    void StepWeapon(std::int32_t iDirection);
    // The colours.
    void BuildCustomPalette();
    void FillCustomPalette(std::int32_t iSlotId);
    void ShowPalette(bool bVisible);
    void ApplyPaletteRect();
    void RefreshColourButtons(const std::string& strPick, const std::string& strPick2, std::int32_t iPart);
    void SetColourButtonEnabled(std::int32_t iSlotId, bool bDisable);
    void DestroyCreatedWindows(bool bDestroy);
    void ClosePaletteFor(std::int32_t iPart);

    float m_fBodyRealPrice = 0.0f;
    float m_fCustoSpeRealPrice = 0.0f;
    float m_fWeaponRealPrice = 0.0f;
    std::uint32_t m_iBodyVirtualPrice = 0;
    std::uint32_t m_iCustoSpeVirtualPrice = 0;
    std::uint32_t m_iWeaponVirtualPrice = 0;
    std::int32_t m_iCustoWeapon = 0;
    std::string m_sViewerCustomXml;
    CEGUI::Window* m_pCustoPalette = nullptr;
    CustomHeroRules::CPaletteAnimation m_kPaletteAnim;
    // The palette's slots, made by the screen and destroyed when it closes.
    std::vector<CEGUI::Window*> m_vCustoColours;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vCustoColorSlots;

    // The home screen's rewards panel.
public:
    void RequestRewards();
    // Page 1 of the lines, or the request when there are none.
    void OpenRewardsPage();
    bool BuildRewardItems(const std::string& strPanel, const std::string& strScreen);
    bool OnRewardPageNext(const CEGUI::EventArgs& args);
    bool OnRewardPagePrevious(const CEGUI::EventArgs& args);
    bool OnRewardEntryActivated(const CEGUI::EventArgs& args);
    void ShowNewRewardNotice();
    std::int32_t GetRewardPage() const { return m_iRewardPage; }
    const std::vector<CEGUI::Window*>& GetRewardEntries() const { return m_vRewardEntries; }

private:
    bool OnEventHeroRewards(Sdk::CStateMsg* pMessage);
    bool TurnRewardPage(int iStep);
    void ClearRewardEntries();
    std::vector<CEGUI::Window*> m_vRewardEntries;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vpRewardWindows;

    // The ranking screen.
public:
    static constexpr const char* RANKING_LAYOUT = "Gui/Layouts/MainMenu/stats.layout";
    static constexpr const char* RANKING_ROOT = "stats";
    static constexpr const char* WORLD_RANKING_LIST = "stats/Window/BG1/List";
    static constexpr const char* OWN_RANKING_LIST = "stats/Window/backOwn/OwnList";
    static constexpr const char* RANKING_STAT_LIST = "stats/Window/statList/List";
    static constexpr int RANKING_STATS = 38;
    static constexpr int RANKING_PERIODS = 4;
    static constexpr std::size_t MAX_RANKING_ROWS = 500;
    struct SRankingRow
    {
        std::string m_strList;
        std::string m_strHeroName;
        std::string m_strUserName;
        std::int32_t m_iPosition = 0;
        float m_fValue = 0.0f;
        std::uint32_t m_uiUserId = 0;
        std::uint32_t m_uiHeroId = 0;
    };
    // The statistic key of the ranking table; empty out of range.
    static std::string GetRankingStatKey(int iStat);
    // A row's value as the list shows it.
    static std::string FormatRankingValue(const std::string& strStatKey, float fValue);
    bool GotoRanking();
    bool GotoRankingTab(const CEGUI::EventArgs& args);
    bool CloseRanking();
    bool RequestStatRanking(int iPeriod, int iStat, int iHistory);
    bool OnRankingStatClicked(const CEGUI::EventArgs& args);
    bool OnRankingPeriodChosen(const CEGUI::EventArgs& args);
    bool OnRankingHistoryChosen(const CEGUI::EventArgs& args);
    int GetRankingPeriod() const { return m_iRankingPeriod; }
    int GetRankingStat() const { return m_iRankingStat; }
    const std::vector<SRankingRow>& GetWorldRankingRows() const { return m_vWorldRankingRows; }

private:
    bool OnEventHeroStatRanking(Sdk::CStateMsg* pMessage);
    bool OnEventGetStatHistoryList(Sdk::CStateMsg* pMessage);
    void FillRankingStatList();
    void SubscribeRankingTitles();
    void FillRankingList(const std::vector<SRankingRow>& vRows, const std::string& strList);
    void ReleaseRankingStatButtons();

    int m_iRankingPeriod = 1;
    int m_iRankingStat = 0;
    int m_iRankingHistory = 0;
    // Requests sent whose answers have not come: only the last one's shows.
    int m_iRankingAnswersAwaited = 0;
    std::vector<SRankingRow> m_vWorldRankingRows;
    std::vector<SRankingRow> m_vOwnRankingRows;
    float m_afRankingItemLayout[10] = {};
    // The statistic buttons' kit windows, made and owned here.
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vpStatListWindows;

    // ---- end ----

    // ---- Join and create-game screens, level information, launching and joining ----

public:
    static constexpr const char* JOIN_LAYOUT = "Gui/Layouts/MainMenu/Join.layout";
    static constexpr const char* JOIN_LIST = "Join/Window/backlist/list";
    static constexpr const char* JOIN_LAUNCH = "Join/LaunchButton/Button";
    static constexpr const char* LEVEL_DATA_FOLDER = "Data/3d/Level/";
    static constexpr int THUMBNAIL_WIDTH = 800;
    static constexpr int THUMBNAIL_HEIGHT = 600;
    static constexpr int BOX_CREATE_GAME = 10;
    static constexpr int BOX_JOIN_GAME = 11;
    static constexpr int BOX_START_GAME = 19;
    // The join screen's nine columns, in the template row's order.
    static constexpr int JOIN_COLUMNS = 9;

    // A level's game mode (0 to 3) and skin name read from its level file
    // at every call: mode 0 and "No-Infos" when the name is not a plain level
    // name, the file is missing or has no "LevelInfo".
    static int GetLevelGameMode(const std::string& strLevel);
    static std::string GetLevelSkin(const std::string& strLevel);
    // The level's 800 x 600 32-bit thumbnail as image "<set>/full_image" in
    // the window, shown; false (window unchanged) without a usable picture.
    bool ShowLevelThumbnail(CEGUI::Window* pWindow, const std::string& strImageSet, const std::string& strLevel);
    // An official level's localised "<level>_MapDescription", else its comment
    // shown as plain text; empty for a level the cache does not know.
    void ShowLevelDescription(const std::string& strLevel, const std::string& strWindow);

    // The join screen: the game center's games, or the LAN's hosts.
    bool GotoJoin();
    bool CloseJoin();
    bool RequestGameSearch();
    void FillJoinList();
    void LogJoinRows();
    // The LAN host list's rows: kept rows keep their window, gone hosts lose theirs.
    void UpdateLanJoinList(const std::vector<CStartMenuLanHost>& vHosts);
    // Empties the host list and asks the LAN again: a host that stopped
    // answering loses its row, answering ones come back as refreshes.
    void AskLanJoinList();
    bool OnJoinModeSelected(const CEGUI::EventArgs& args);
    bool OnJoinTypeSelected(const CEGUI::EventArgs& args);
    bool OnJoinPlayersSelected(const CEGUI::EventArgs& args);
    bool OnJoinSkinSelected(const CEGUI::EventArgs& args);
    bool OnJoinFullChanged(const CEGUI::EventArgs& args);
    bool OnJoinPrivateChanged(const CEGUI::EventArgs& args);
    bool OnJoinRowClick(const CEGUI::EventArgs& args);
    bool OnJoinRowDoubleClick(const CEGUI::EventArgs& args);
    bool OnJoinLaunchClicked(const CEGUI::EventArgs& args);
    // The search box keeps letters, "_" and "-".
    bool OnJoinSearchTextChanged(const CEGUI::EventArgs& args);
    // Joining: the online game of the selected row, or the LAN host.
    bool JoinSelectedGame(const CEGUI::EventArgs& args);
    bool JoinSelectedLanGame(const CEGUI::EventArgs& args);
    // The top menu's search button.
    bool OnSearchGameTabClicked(const CEGUI::EventArgs& args);
    int GetJoinRowCount() const;
    // The whole text a join row's cell (by its name's suffix, "Mode") was
    // given, which it shows ended with "..." where its column is too narrow;
    // empty for a row or cell that is not there.
    std::string GetJoinCellText(int iRow, const std::string& strSuffix) const;
    const std::vector<std::pair<CStartMenuLanHost, CEGUI::Window*>>& GetLanRows() const { return m_vLanRows; }
    // The local player as the match network publishes it: online the
    // selected hero's record (class name, look, first six items), on the LAN
    // the hero chosen here with its index as id.
    CStartMenuNetPlayer MakeLocalNetPlayer() const;
    // Opens the network session of the current game on the level as its host.
    bool OpenHostedGameSession(const std::string& strLevel);
    // The session could not open: the game created for it is cancelled and
    // the player told why.
    void CancelUnhostedGame();
    const std::string& GetCurrentLevelName() const { return m_strCurrentLevelName; }

    // The create-game screen: a filtered map list, the map's facts and
    // thumbnail, the game's options and the creation request.
    static constexpr const char* CREATE_GAME_LIST = "CreateGame/Window/MapListBG/List";
    static constexpr int MAP_COLUMNS = 6;
    struct SMapFilter
    {
        int m_eSkin = 3;
        int m_eMode = 3;
        int m_eGameType = 4;
    };
    bool GotoCreateGame(const CEGUI::EventArgs& args);
    bool CloseCreateGame();
    void ResetCreateGameFilters();
    void FillMapList();
    void ShowMapInfo(std::int32_t iLevelKey);
    void ClearMapInfo();
    bool OnMapListClick(const CEGUI::EventArgs& args);
    bool OnMapListDoubleClick(const CEGUI::EventArgs& args);
    bool AskMustSelectMap(const CEGUI::EventArgs& args);
    bool OnMapModeFilterChosen(const CEGUI::EventArgs& args);
    bool OnMapSkinFilterChosen(const CEGUI::EventArgs& args);
    bool OnMaxPlayersChosen(const CEGUI::EventArgs& args);
    bool OnGameTypeChosen(const CEGUI::EventArgs& args);
    bool OnRoundDurationChosen(const CEGUI::EventArgs& args);
    bool OnRoundCountChosen(const CEGUI::EventArgs& args);
    bool OnCreateGameTabClicked(const CEGUI::EventArgs& args);
    // Online: the creation request with box 10; otherwise the host's waiting room at once.
    bool SendCreateGameRequest(const CEGUI::EventArgs& args);
    const std::string& GetSelectedMapName() const { return m_sSelectedMapName; }
    std::int32_t GetSelectedMapId() const { return m_iSelectedMapId; }
    int GetMapRowCount() const;
    bool IsHostOfGame() const { return m_bGameHost; }

private:
    struct SJoinColumn
    {
        float m_fX = 0.0f;
        float m_fWidth = 0.0f;
    };
    bool OnSearchGameEvent(Sdk::CStateMsg* pMessage);
    bool OnGameParticipationEvent(Sdk::CStateMsg* pMessage);
    // The player as a client of the game: its level, the end results
    // cleared, the connection to its host started; the joined room opened
    // when asked.
    void PrepareGameClient(const GC::Matchmaking::DelvornGameData& kGame, bool bOpenRoom);
    bool OnLanGameRefresh(Sdk::CStateMsg* pMessage);
    void ReadJoinColumns();
    void BuildJoinFilters();
    void SubscribeJoinWindows();
    // A join list row as made: its button's record and its cells, with the
    // text each cell was last given, so that a refill writes only what changed.
    struct SJoinCellWindow
    {
        CEGUI::Window* m_pWindow = nullptr;
        std::string m_strText;
        bool m_bWritten = false;
        bool m_bOutside = false;
    };
    enum class EJoinPadlock
    {
        NONE,
        OPEN,
        CLOSED
    };
    struct SJoinRow
    {
        CEGUI::Window* m_pRow = nullptr;
        std::shared_ptr<Sdk::CGuiWindow> m_pButton;
        SJoinCellWindow m_akCells[JOIN_COLUMNS];
        EJoinPadlock m_ePadlock = EJoinPadlock::NONE;
    };
    CEGUI::Window* CreateJoinListRow();
    SJoinRow* FindJoinRow(const CEGUI::Window* pRow);
    // Outside text (server, files) shows exactly as it is; the game's own draws its markup.
    void SetJoinCell(SJoinRow& kRow, int iColumn, const std::string& strText, bool bOutside = false);
    void SetJoinPadlock(SJoinRow& kRow, EJoinPadlock ePadlock);
    // The rows' names and buttons' IDs follow their place in the list once
    // a row left the middle of it.
    void NumberJoinRows();
    void ReleaseJoinRows();
    // Removes one row of the list with its button's record and subscriptions.
    void DropJoinRow(CEGUI::Window* pRow);
    // Fills the rows already there first, makes only the missing ones and
    // drops those a shorter answer leaves.
    void FillJoinRows();
    // The selected row's item index; -1 when none.
    int GetSelectedJoinRow() const;

    int m_iJoinModeFilter = 3;
    int m_iJoinTypeFilter = 4;
    std::uint32_t m_uiJoinMaxPlayers = 10;
    int m_iJoinSkinFilter = 3;
    bool m_bJoinRestricted = false;
    bool m_bJoinShowFull = true;
    std::string m_strJoinSearchText;
    SJoinColumn m_aJoinColumns[JOIN_COLUMNS];
    std::vector<std::shared_ptr<MarrakBlueList>> m_vpJoinFilters;
    // In the list's order.
    std::vector<SJoinRow> m_vkJoinRows;
    std::vector<std::pair<CStartMenuLanHost, CEGUI::Window*>> m_vLanRows;
    // The join list's row count last told in the log, -1 before any.
    int m_iJoinRowsLogged = -1;
    bool OnGameCreateEvent(Sdk::CStateMsg* pMessage);
    void ReadMapColumns();
    void BuildCreateGameLists();
    void ReleaseMapRows();
    CEGUI::Window* CreateMapListRow(int iRow, std::int32_t iKey, const LevelRecord& kLevel);

    SMapFilter m_mapFilter;
    LevelMap m_mapListLevels;
    std::int32_t m_iSelectedMapId = -1;
    SJoinColumn m_aMapColumns[MAP_COLUMNS];
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vpMapListRows;
    std::vector<std::shared_ptr<MarrakBlueList>> m_vpCreateGameLists;
    bool m_bTutorialStarting = false;
    float m_fJoinRowHeight = 0.0f;
    std::string m_strCurrentLevelName;
    std::string m_strGameTitle;

    // ---- end ----

    // ---- Waiting room, team slots, countdown and leaving a game ----
public:
    static constexpr const char* TEAMS_LAYOUT = "Gui/Layouts/MainMenu/Teams.layout";
    static constexpr int TEAM_SLOTS = 5;
    static constexpr std::uint32_t ROOM_REFRESH_MS = 5000;
    static constexpr float LAUNCH_DELAY_S = 2.0f;
    static constexpr float JOIN_CONNECT_TIMEOUT_S = 15.0f;
    static constexpr std::int32_t COUNTDOWN_MS = 5000;
    static constexpr std::int32_t QUIT_SAVE_WAIT_MS = 10000;
    static constexpr int BOX_GAME_START = 19;
    static constexpr const char* OPENED_SLOT = "Opened Slot";
    // The game-center reasons of a participation's end.
    enum ECancelReason : int
    {
        CANCEL_USER_ASKED = 0,
        CANCEL_CANNOT_JOIN_HOST = 1,
        CANCEL_GAME_NAMES_DIFFER = 2,
    };
    enum ESlotState : int
    {
        SLOT_OPEN = 0,
        SLOT_CLOSED = 1,
        SLOT_TAKEN = 2,
    };
    struct TeamSlot
    {
        std::string m_strPlayerName;
        std::string m_strClassName;
        std::string m_strHeroName;
        std::string m_strLook;
        std::string m_strTitleKey;
        bool m_bOccupied = false;
        bool m_bIsHost = false;
        bool m_bWaitingForTeam = false;
        bool m_bReady = false;
        std::int32_t m_iPing = -1;
        std::uint32_t m_uiHeroId = 0;
        std::int32_t m_iPlayerId = 0;
        std::int32_t m_iQueuePosition = 0;
        NetInventoryInfo m_kEquipment;
    };

    bool OpenHostWaitingRoom();
    bool OpenJoinedWaitingRoom();
    bool GotoWaitingRoom(const CEGUI::EventArgs& args);
    void SubscribeWaitingRoom();
    void SubscribeHostWaitingRoom();
    void FillWaitingRoomOptions();
    void RelocalizeWaitingRoom();
    bool CloseHostWaitingRoom();
    bool CloseTeamWaitingRoom();
    // The whole room and its countdown pop-up go, in a game or not (the match loads).
    void ReleaseWaitingRoom();
    bool UpdateHostWaitingRoom(std::int32_t iDt);
    bool UpdateTeamWaitingRoom(std::int32_t iDt);
    bool StepHostWaitingRoom(std::int32_t iDt);
    bool StepTeamWaitingRoom(std::int32_t iDt);

    void RebuildTeamSlots();
    void RefreshTeamList();
    int CountOpenSlotsInOtherTeam(int iTeam) const;
    void SetWindowVisibleChecked(const std::string& strName, bool bVisible);
    bool RemoveBobbingWindow(const std::string& strName);
    bool OnChangeTeamClicked(const CEGUI::EventArgs& args);
    bool OnReadyClicked(const CEGUI::EventArgs& args);
    bool OnKickClicked(const CEGUI::EventArgs& args);
    bool OnGameKickParticipantEvent(Sdk::CStateMsg* pMessage);
    bool OnNotificationGameKicked(Sdk::CStateMsg* pMessage);
    bool OnPlayerReadyStateChanged(Sdk::CStateMsg* pMessage);
    bool OnRefreshTeam(Sdk::CStateMsg* pMessage);
    bool OnKickedBoxConfirmed(const CEGUI::EventArgs& args);

    // The host's launch and its answer.
    bool LaunchGame(const CEGUI::EventArgs& args);
    bool OnUpdateGameStatusEvent(Sdk::CStateMsg* pMessage);

    bool OnStartGameCountdown(Sdk::CStateMsg* pMessage);
    void UpdateGameCountdown(std::int32_t iDt);
    // The tick runs while the player is in a game (on the local network: while
    // counting) and no match is loading.
    void UpdateGameCountdownIfInGame(std::int32_t iDt);

    void LeaveGame(ECancelReason eReason);
    bool OnLeaveGameClicked(const CEGUI::EventArgs& args);
    // The program's quit once the game is left: on the home screen after its
    // saves (or QUIT_SAVE_WAIT_MS).
    void RequestQuit();
    void RunPendingQuit(std::int32_t iDt);
    bool OnCancelGameEvent(Sdk::CStateMsg* pMessage);
    bool OnGameCancelParticipationEvent(Sdk::CStateMsg* pMessage);
    bool OnCancelGameNotificationEvent(Sdk::CStateMsg* pMessage);

    const std::vector<TeamSlot>& GetTeamSlots(int iTeam) const { return iTeam == 1 ? m_vTeam1Slots : m_vTeam2Slots; }
    const int* GetSlotStates(int iTeam) const { return iTeam == 1 ? m_aiTeam1States : m_aiTeam2States; }
    bool IsHostRoom() const { return m_bHostRoom; }
    bool IsGameHost() const { return m_bGameHost; }
    int GetLocalTeam() const { return m_iLocalTeam; }
    std::int32_t GetCountdown() const { return m_iCountdown; }
    bool IsQuitPending() const { return m_bQuitPending; }
    bool IsJoinConnectPending() const { return m_bJoinConnectPending; }
    void SetJoinConnectPending(bool bPending)
    {
        m_bJoinConnectPending = bPending;
        m_fJoinConnectTimer = 0.0f;
    }
    void SetGroupGamePending(bool bPending) { m_bGroupGamePending = bPending; }
    void SetLevelName(const std::string& strLevel) { m_strCurrentLevelName = strLevel; }
    const std::string& GetLevelName() const { return m_strCurrentLevelName; }

private:
    void HideWaitingRoomAfterLeaving();
    // The top menu's Go and Search buttons, as the players group allows them.
    void ShowGoAndSearchForGroup();
    void EndGameOnScreen();
    bool NamesHeldGame(std::uint32_t uiGame) const;
    void TearDownWaitingRoom(bool bHostForm);
    void DrawTeamSlot(int iTeam, int iSlot, const TeamSlot& kSlot, bool& bAllReady);

    std::vector<TeamSlot> m_vTeam1Slots;
    std::vector<TeamSlot> m_vTeam2Slots;
    int m_aiTeam1States[TEAM_SLOTS] = {};
    int m_aiTeam2States[TEAM_SLOTS] = {};
    std::int32_t m_iKickedPlayerId = 0;
    std::string m_strKickedPlayerName;
    bool m_bHostRoom = false;
    bool m_bGameHost = false;
    int m_iLocalTeam = 0;
    std::uint32_t m_uiRoomRefreshMs = 0;
    float m_fLaunchDelay = 0.0f;
    bool m_bLaunchShown = false;
    bool m_bPingWarningPending = true;
    bool m_bGroupGamePending = false;
    bool m_bJoinConnectPending = false;
    float m_fJoinConnectTimer = 0.0f;
    std::int32_t m_iCountdown = 0;
    bool m_bQuitPending = false;
    bool m_bQuitRequested = false;
    std::int32_t m_iQuitWaitMs = 0;
    // The game the room was built for, and the game whose leaving awaits its answer.
    std::uint32_t m_uiHeldGameId = 0;
    std::uint32_t m_uiLeavingGameId = 0;
    // ---- end ----

    // ---- End-of-game statistics, replays screen and learn to play ----
public:
    static constexpr const char* END_STATS_LAYOUT = "Gui/Layouts/MainMenu/EndGameStats.layout";
    static constexpr const char* END_STATS_LIST1 = "EndGameStats/Decor/BackList1/List";
    static constexpr const char* END_STATS_LIST2 = "EndGameStats/Decor/BackList2/List";
    static constexpr const char* REPLAYS_LAYOUT = "Gui/Layouts/MainMenu/ReplayManagement.layout";
    static constexpr const char* REPLAY_LIST_WINDOW = "ReplayManagement/Window/BackList/ReplayList";
    static constexpr const char* SAVE_REPLAY_LAYOUT = "Gui/Layouts/MainMenu/PopUpSaveReplay.layout";
    static constexpr const char* SAVE_REPLAY_BOX = "PopUpSaveReplay/Back/Deco/TextBox";
    static constexpr const char* TUTORIAL_LEVEL = "L2P_Solo";
    static constexpr int BOX_WAIT_STATS = 20;
    // The gold of the local player's cells and names.
    static constexpr const char* GOLD_OPEN = "#color#FFE05AFF";
    static constexpr const char* COLOUR_CLOSE = "#/color#";

    // The end-of-game statistics screen (StateGuiStartEndStats.cpp).
    bool GotoEndGameStats();
    bool CloseEndGameStats();
    bool QuitEndStats(const CEGUI::EventArgs& args);
    bool OnGroupCreateGame(const CEGUI::EventArgs& args);
    void ShowSendStatFailed();
    bool OnNoticeGameEndFailedEvent(Sdk::CStateMsg* pMessage);
    bool OnNoticeGameEndSuccededEvent(Sdk::CStateMsg* pMessage);

    // The replays screen and the save pop-up (StateGuiStartReplays.cpp).
    bool GotoReplays();
    bool BuildReplays();
    bool CloseReplays();
    void FillReplayList();
    bool LaunchSelectedReplay(const CEGUI::EventArgs& args);
    bool OnDeleteReplayClicked(const CEGUI::EventArgs& args);
    bool OnDeleteReplayConfirmed(const CEGUI::EventArgs& args);
    bool OnDeleteReplayDeclined(const CEGUI::EventArgs& args);
    bool OpenSaveReplayPopUp(const CEGUI::EventArgs& args);
    bool ValidateSaveReplay(const CEGUI::EventArgs& args);
    bool CloseSaveReplayPopUp(const CEGUI::EventArgs& args);
    bool OnOverwriteReplayConfirmed(const CEGUI::EventArgs& args);
    bool OnOverwriteReplayDeclined(const CEGUI::EventArgs& args);
    // The outcome of a save under a typed name.
    enum ESaveReplay
    {
        SAVE_REPLAY_DONE,
        SAVE_REPLAY_BAD_NAME,
        SAVE_REPLAY_RESERVED_NAME,
        SAVE_REPLAY_NO_LAST,
        SAVE_REPLAY_EXISTS,
        SAVE_REPLAY_FAILED,
    };
    // Copies the last match's replay safely as "<folder>/<name>.skv" and only
    // then lists it; an existing file is replaced only with bReplace.
    ESaveReplay SaveLastReplayAs(const std::string& strName, bool bReplace);
    static bool IsReservedReplayName(const std::string& strName);
    // The header of a listed replay, or false when the screen would not list it.
    static bool ReadListedReplay(const std::string& strName, CReplayInfo& kReplay);
    const std::vector<CReplayInfo>& GetListedReplays() const { return m_vListedReplays; }

    // The learn-to-play screen's launch of the solo tutorial (StateGuiStartLearnToPlay.cpp).
    void SubscribeLearnToPlay();
    bool AskLaunchTutorial(const CEGUI::EventArgs& args);
    bool LaunchSoloTutorial(const CEGUI::EventArgs& args);

private:
    void FillEndGameStats();
    void SetEndGameMoney();
    void ClearEndGameStatsHeaders();
    void FillEndGameStatsHeaders(const std::vector<std::string>& vstrTeam1, const std::vector<std::string>& vstrTeam2,
                                 const std::string& strLocal);
    void AddEndGameStatRow(const CEndGameStatRow& kRow, int iStatistic);
    void SubscribeEndGameStats();
    void ClearReplayWindows();
    void AddReplayRow(const CReplayInfo& kReplay, int iIndex, int iRow);
    float GetListRowHeight() const;
    // The list again after a delete, at the frame after its answer.
    void RefreshStaleReplayList();

    std::vector<CReplayInfo> m_vListedReplays;
    // Column x and width of Name, VS, Score, Map, Date, Supp.
    float m_afReplayColumns[6][2] = {{0.0f, 0.3f}, {0.3f, 0.1f}, {0.4f, 0.1f},
                                     {0.5f, 0.2f}, {0.7f, 0.2f}, {0.92f, 0.06f}};
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vReplayWindows;
    int m_iReplayToDelete = -1;
    bool m_bReplayListStale = false;
    std::string m_strReplayToSave;
    // ---- end ----

    // ---- Chat panel, chat filters and channels, players group and invitations ----
public:
    static constexpr const char* CHAT_LAYOUT = "Gui/Layouts/MainMenu/Chat.layout";
    static constexpr const char* PLAYERS_GROUP_LAYOUT = "Gui/Layouts/MainMenu/PlayersGroup.layout";
    static constexpr const char* LEFT_MENU_LAYOUT = "Gui/Layouts/MainMenu/LeftFixMenu.layout";
    static constexpr const char* PLAYERS_LIST = "PlayersGroup/blackdecor/PlayersList";
    static constexpr const char* INVITATIONS_CONTAINER = "PlayersGroup/blackdecor/InvitationsContainer";
    static constexpr float CHAT_TAB_SLIDE_SPEED = 0.3f;
    // Rows of the invitation area; a further invitation is declined at once.
    static constexpr std::size_t MAX_INVITATION_ROWS = 8;
    enum EInvitationKind : std::int32_t
    {
        INVITATION_GROUP_JOIN = 1,
    };

    // The window records made for one row of the group panel; the row's
    // subscriptions go with them.
    class GroupItemWindows
    {
    public:
        // The root window goes with the records when they are released.
        GroupItemWindows(CStateGuiStart* pOwner, std::unique_ptr<Sdk::CGuiWindow> pMain, CEGUI::Window* pRoot);
        GroupItemWindows(const GroupItemWindows&) = delete;
        GroupItemWindows& operator=(const GroupItemWindows&) = delete;
        ~GroupItemWindows();
        void Add(std::unique_ptr<Sdk::CGuiWindow> pRecord);
        void Release();
        Sdk::CGuiWindow* GetMain() const { return m_pMain.get(); }
        CEGUI::Window* GetRoot() const { return m_pRoot; }

    private:
        CStateGuiStart* m_pOwner;
        CEGUI::Window* m_pRoot;
        std::unique_ptr<Sdk::CGuiWindow> m_pMain;
        std::vector<std::unique_ptr<Sdk::CGuiWindow>> m_vpOthers;
    };

    // The side panels beside the screens: the left menu, the players group and the chat.
    void OpenSocialPanels();
    void CloseSocialPanels();
    bool OpenChat();
    void SubscribeChat();
    bool CloseChat();
    bool UpdateGuiAnimations(std::int32_t iDt);
    bool OnSendChatToPrivateByNameEvent(Sdk::CStateMsg* pMessage);
    bool OnNotificationChatMessageEvent(Sdk::CStateMsg* pMessage);
    bool OnChatDecorMouseMove(const CEGUI::EventArgs& args);
    bool OnChatDecorMouseLeave(const CEGUI::EventArgs& args);
    bool OnChatHelpClicked(const CEGUI::EventArgs& args);
    bool OnChatTabMouseEnter(const CEGUI::EventArgs& args);
    bool OnChatTabMouseLeave(const CEGUI::EventArgs& args);
    bool OnSocialHoverEnterCursor(const CEGUI::EventArgs& args);
    bool OnSocialHoverLeaveCursor(const CEGUI::EventArgs& args);
    void SelectChatTab(std::int32_t iTab);
    void RaiseChatTab();
    void ShowChatChannel(std::int32_t iFilter, std::int32_t iChannel);
    bool OnChatFilterWorld(const CEGUI::EventArgs& args);
    bool OnChatFilterGroupSearch(const CEGUI::EventArgs& args);
    bool OnChatFilterGroup(const CEGUI::EventArgs& args);
    bool OnChatFilterPerso(const CEGUI::EventArgs& args);
    bool OnChatWorldChannelWorld(const CEGUI::EventArgs& args);
    bool OnChatWorldChannelGroup(const CEGUI::EventArgs& args);
    bool OnChatWorldChannelFriends(const CEGUI::EventArgs& args);
    bool OnChatWorldChannelGuild(const CEGUI::EventArgs& args);
    bool OnChatGroupSearchChannelGroupSearch(const CEGUI::EventArgs& args);
    bool OnChatGroupSearchChannelGroup(const CEGUI::EventArgs& args);
    bool OnChatGroupSearchChannelFriends(const CEGUI::EventArgs& args);
    bool OnChatGroupSearchChannelGuild(const CEGUI::EventArgs& args);
    bool OnChatGroupChannelGroup(const CEGUI::EventArgs& args);
    bool OnChatPersoChannelGroup(const CEGUI::EventArgs& args);
    bool OnChatPersoChannelFriends(const CEGUI::EventArgs& args);
    bool OnChatPersoChannelGuild(const CEGUI::EventArgs& args);
    // The chat window switches to the first channel of the filter's row when
    // the filter does not offer the send channel.
    void CheckChatChannel();
    void PlaceChat();
    void ResizeChat(float fHeight);
    std::int32_t GetChatSelectedTab() const { return m_iChatSelectedTab; }
    float GetChatTabSelectedY() const { return m_fChatTabSelectedY; }
    float GetChatTabUnselectedY() const { return m_fChatTabUnselectedY; }
    bool IsChatTabSliding() const { return m_bChatTabDown || m_bChatTabUp; }

    // The players-group panel.
    bool OpenPlayersGroup();
    void ClosePlayersGroup();
    void SubscribePlayersGroup();
    void ResizePlayersGroup(bool bExpanded);
    bool OnPlayersGroupUp(const CEGUI::EventArgs& args);
    bool OnPlayersGroupDown(const CEGUI::EventArgs& args);
    void EnableLeaveGroupButton(bool bEnabled);
    void EnableCreateGameButton(bool bEnabled);
    void UpdateCreateGameButton();
    void ShowGroupInvitations(bool bShow);
    void ShowGroupPlayersList(bool bShow);
    void AddGroupPlayer(const GC::PlayersGroupManagement::GroupPlayerData& data, bool bIsLeader, bool bLocalIsLeader,
                        bool bInvited);
    void FillGroupPlayers();
    void ClearGroupPlayers();
    void RemoveGroupPlayer(std::uint32_t uiUserId);
    void UpdateGroupPlayerHero(const GC::PlayersGroupManagement::GroupPlayerData& data);
    void ReleaseRemovedPlayerWindows();
    void ReleaseRemovedInvitationWindows();
    bool OnDesignateNewGroupLeader(const CEGUI::EventArgs& args);
    bool OnExpelGroupPlayer(const CEGUI::EventArgs& args);
    // "---" for no class, 0 or a class id the names do not hold.
    static std::string GetGroupClassLabel(const GC::PlayersGroupManagement::GroupPlayerData& data);
    static bool IsPlayersGroupExpanded();
    // The inviter's name in the invitation's text: in its colour, shown as typed.
    static std::string MakeInvitationSenderText(const std::string& strSenderName);
    const std::map<std::uint32_t, std::unique_ptr<GroupItemWindows>>& GetGroupPlayerWindows() const
    {
        return m_mapGroupPlayerWindows;
    }

    // Invitations.
    bool OnGroupInvitationNotification(Sdk::CStateMsg* pMessage);
    void AddGroupInvitation(std::int32_t iKind, const std::string& strSenderName, const std::string& strGroupLabel);
    bool OnAcceptGroupInvitation(const CEGUI::EventArgs& args);
    bool OnDeclineGroupInvitation(const CEGUI::EventArgs& args);
    void AnswerInvitation(std::uint32_t uiId, std::int32_t iKind, bool bDecline);
    void RemoveGroupInvitation(std::uint32_t uiId);
    bool OnGroupInvitationsExpired(Sdk::CStateMsg* pMessage);
    void DeclineAllGroupInvitations();
    const std::map<std::uint32_t, std::string>& GetGroupInvitations() const { return m_mapGroupInvitationsIdentifiers; }

    // Group notices and leaving.
    bool OnGroupDataEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupEndedEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupInvitationAnswerEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupPlayerInvitedEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupNewPlayerJoinedEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupPlayerLeftEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupExpelledPlayerEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupNewLeaderEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupHeroChangedEvent(Sdk::CStateMsg* pMessage);
    bool OnGroupGameCreationEvent(Sdk::CStateMsg* pMessage);
    // A member follows the leader into the game the cache made current: a
    // client of it without its room, which the top menu's tab opens, and
    // the box that tells it.
    void OnGroupGameCreated();
    // The end of the home screen's save of the hero: the leader's game
    // announced meanwhile is followed now.
    void RunDeferredGroupGame();
    bool OnLeaveGroup(const CEGUI::EventArgs& args);
    bool IsGroupGameDeferred() const { return m_bGroupGameDeferred; }
    bool IsGroupGamePending() const { return m_bGroupGamePending; }

private:
    bool SelectChatFilter(std::int32_t iFilter);
    bool SelectChatChannel(std::size_t uiButton);
    void SubscribeSocialHoverCursor(const std::string& strName);
    bool IsLayoutShown(const char* szLayout) const;
    void UpdateSocialPanels(std::int32_t iDt);
    void GoBackHomeAfterGroup();
    void RebuildGroupPlayers();
    // The row leaves the list now; its windows go on the next update.
    void RemoveGroupRow(std::uint32_t uiUserId);
    // Every row and invitation released at once, their windows destroyed.
    void DropGroupWindows();

    std::unique_ptr<CGuiChatHost> m_pChatHost;
    std::int32_t m_iChatSelectedTab = 0;
    CEGUI::Window* m_pChatTabDown = nullptr;
    CEGUI::Window* m_pChatTabUp = nullptr;
    bool m_bChatTabDown = false;
    bool m_bChatTabUp = false;
    float m_fChatTabSelectedY = 0.0f;
    float m_fChatTabUnselectedY = 0.0f;
    float m_fChatTabOffset = 0.0f;
    float m_fGroupItemHeight = 0.0f;
    float m_afGroupColumns[5][2] = {};
    std::map<std::uint32_t, std::unique_ptr<GroupItemWindows>> m_mapGroupPlayerWindows;
    std::vector<std::unique_ptr<GroupItemWindows>> m_vpRemovedGroupPlayerWindows;
    std::map<std::uint32_t, std::string> m_mapGroupInvitationsIdentifiers;
    std::map<std::uint32_t, std::unique_ptr<GroupItemWindows>> m_mapGroupInvitationWindows;
    std::vector<std::unique_ptr<GroupItemWindows>> m_vpRemovedInvitationWindows;
    bool m_bGroupGameDeferred = false;
    bool m_bChatPanelOpen = false;
    bool m_bGroupPanelOpen = false;

    // ---- end ----

    // ---- Friends and ignored users, player search, mail, guilds and file browser ----
public:
    static constexpr const char* FRIENDS_LIST = "friends/Window/backList/List";
    static constexpr const char* IGNORED_LIST = "friends/Window/backList/IgnoredList";
    static constexpr const char* FRIENDS_TAB = "friends/Window/GoodFriend/Button";
    static constexpr const char* IGNORED_TAB = "friends/Window/BadFriend/Button";
    // The pages of a list longer than a page: back, "page / pages", on.
    static constexpr const char* FRIENDS_PAGE_BACK = "friends/Window/PageBack";
    static constexpr const char* FRIENDS_PAGE = "friends/Window/Page";
    static constexpr const char* FRIENDS_PAGE_ON = "friends/Window/PageOn";
    static constexpr const char* ADD_USER_BOX = "friends/FrameAddUser/EditAddUser";
    static constexpr const char* CHAT_INPUT = "Chat/CanalFond/MessageBox";
    static constexpr const char* SEARCH_LIST = "search/Window/backList/searchlsit";
    static constexpr int BOX_SEARCH = 12;
    // The cells of a relationship row, by their window ID.
    enum ERelationshipCell : unsigned
    {
        CELL_ROW_BUTTON = 42,
        CELL_USER_NAME = 100,
        CELL_HERO_NAME = 101,
        CELL_CLASS = 102,
        CELL_STATUS = 103,
    };
    enum ESearchKind : std::int32_t
    {
        SEARCH_NONE = 0,
        SEARCH_HEROES = 1,
        SEARCH_USERS = 2,
    };

    // The friends screen: both lists from the cache, the friends tab shown.
    bool GotoFriends();
    bool CloseFriends();
    bool OnGoodFriendClicked(const CEGUI::EventArgs& args);
    bool OnBadFriendClicked(const CEGUI::EventArgs& args);
    void UpdateRelationshipCount();
    bool OnFriendsSpeak(const CEGUI::EventArgs& args);
    // A row per user id, named "friends_<list>_<user id>"; a second add for
    // a shown id updates that row.
    void AddRelationshipToList(const GC::FriendsManagement::RelationshipData* pData, int iRelationship);
    void UpdateRelationshipInList(const GC::FriendsManagement::RelationshipData* pData, int iRelationship);
    void RemoveRelationshipFromList(std::uint32_t uiUserId, int iRelationship);
    bool OnRelationshipRowClicked(const CEGUI::EventArgs& args);
    void SortRelationshipList(unsigned uiColumn, bool bAscending);
    void ClearFriendsList();
    void ClearIgnoredList();
    // The rows of the list's current page (SocialRows::RELATIONSHIP_PAGE_ROWS
    // of the cache's records, in the list's order), laid out once.
    void FillFriendsList();
    void FillIgnoredList();
    // The page a list shows, from 0, and the turn to another one (kept
    // within the pages the cache's records fill).
    std::size_t GetRelationshipPage(int iRelationship) const;
    void ShowRelationshipPage(int iRelationship, std::size_t uiPage);
    bool OnRelationshipPageBack(const CEGUI::EventArgs& args);
    bool OnRelationshipPageOn(const CEGUI::EventArgs& args);
    // The row window of a user in a list; null when none.
    static std::string GetRelationshipRowName(int iRelationship, std::uint32_t uiUserId);
    // Requests and their answers.
    void AddUserRelationship();
    bool OnAddUserKeyUp(const CEGUI::EventArgs& args);
    bool OnAddClicked(const CEGUI::EventArgs& args);
    // A row's cross asks first; the answer removes the user it named.
    bool OnRemoveCrossClicked(const CEGUI::EventArgs& args);
    bool OnConfirmRemoveFriend(const CEGUI::EventArgs& args);
    bool OnConfirmRemoveIgnored(const CEGUI::EventArgs& args);
    bool OnInviterPersoClicked(const CEGUI::EventArgs& args);
    bool OnUpdateRelationshipEvent(Sdk::CStateMsg* pMessage);
    bool OnRelationshipUserStatusChangedEvent(Sdk::CStateMsg* pMessage);
    bool OnRelationshipUserHeroChangedEvent(Sdk::CStateMsg* pMessage);
    bool IsRightClickEnabled() const { return m_bRightClickEnabled; }
    void SetRightClickEnabled(bool bEnabled) { m_bRightClickEnabled = bEnabled; }
    float GetListItemHeight() const { return m_fListItemHeight; }

    // The search screen.
    bool GotoSearch();
    bool CloseSearch();
    void SetSearchHeroMode();
    void SetSearchUserMode();
    bool OnSearchFilterOpen(const CEGUI::EventArgs& args);
    bool OnSearchKindChosen(const CEGUI::EventArgs& args);
    bool OnSearchClassChosen(const CEGUI::EventArgs& args);
    bool OnSearchGo(const CEGUI::EventArgs& args);
    bool OnUserSearchEvent(Sdk::CStateMsg* pMessage);
    bool OnHeroSearchEvent(Sdk::CStateMsg* pMessage);
    bool OnSearchSpeak(const CEGUI::EventArgs& args);
    ESearchKind GetSearchKind() const { return m_eSearchKind; }
    std::int32_t GetSearchClassFilter() const { return m_iSearchClassFilter; }
    bool IsSearchCountReceived() const { return m_bSearchCountReceived; }
    // The shown results, in answer order.
    const std::vector<SocialRows::SSearchResultRow>& GetSearchRows() const { return m_vSearchRows; }

    // The guild logo's file browser, over the create-guild screen.
    static constexpr const char* FILE_BROWSER_LIST = "FileBrowser/FileList";
    static constexpr const char* GUILD_LOGO_IMAGE = "GUILDLOGO/LOGO";
    bool OpenFileBrowser(const CEGUI::EventArgs& args);
    bool CloseFileBrowser();
    void FillFileBrowser();
    bool OnFileBrowserRowClicked(const CEGUI::EventArgs& args);
    bool OnFileBrowserRowDoubleClicked(const CEGUI::EventArgs& args);
    bool OnFileBrowserOk(const CEGUI::EventArgs& args);
    bool OnFileBrowserCancel(const CEGUI::EventArgs& args);
    const CFileBrowser* GetFileBrowser() const { return m_pFileBrowser.get(); }
    // The picture of a listed image becomes the image GUILD_LOGO_IMAGE; an
    // unreadable one keeps the previous logo, with a warning.
    bool ApplyGuildLogo(const std::string& strName);

    // A sort button: its column (0 to 3) and direction.
    template <unsigned Column, bool Ascending> bool OnSortClicked(const CEGUI::EventArgs& args);
    bool OnSocialHoverEnter(const CEGUI::EventArgs& args);
    bool OnSocialHoverLeave(const CEGUI::EventArgs& args);
    bool OnFriendsTabClicked(const CEGUI::EventArgs& args);
    bool OnSearchTabClicked(const CEGUI::EventArgs& args);

    // The mail screen: a mock-up that shows the same three sample mails and
    // exchanges nothing with the game center.
    static constexpr const char* MAIL_LIST = "mail/fond/BGListMail/ListMail";
    static constexpr const char* MAIL_CONTENT = "mail/fond/MailBG/MailContent";
    static constexpr const char* WRITE_MAIL_LAYOUT = "WriteMail.layout";
    static constexpr int SAMPLE_MAIL_COUNT = 3;
    // One row of the mail list.
    struct MailEntry
    {
        MailEntry(std::int32_t iNumber, std::string strSubject, std::string strSender, std::string strDate);
        std::int32_t m_iNumber;
        std::string m_strSubject;
        std::string m_strSender;
        std::string m_strDate;
    };
    bool GotoMail(const CEGUI::EventArgs& args);
    bool CloseMail();
    bool FillSampleMails();
    void AddMailRow(const MailEntry& kEntry);
    bool SubscribeMailRows();
    bool OnMailRowClicked(const CEGUI::EventArgs& args);
    bool OnMailDeleteClicked(const CEGUI::EventArgs& args);
    bool OpenWriteMail(const CEGUI::EventArgs& args);
    bool OnWriteMailSend(const CEGUI::EventArgs& args);
    bool OnWriteMailClose(const CEGUI::EventArgs& args);
    bool OnMailFieldActivated(const CEGUI::EventArgs& args);
    bool OnMailFieldDeactivated(const CEGUI::EventArgs& args);
    bool OnMailButtonWithoutEffect(const CEGUI::EventArgs& args);
    bool IsWriteMailOpen() const { return m_bWriteMailOpen; }
    // The list is refilled in the frame after a delete cross's click, so the
    // cross is not destroyed inside its own handler.
    void RefillMailsIfAsked();

    // The guild screens: creation, my guild with two sample members and its
    // settings pop-up; no game-center message serves them and nothing is kept.
    static constexpr const char* GUILD_MEMBER_LIST = "myguilde/back/backGuildList/List";
    // One member row of the my-guild list.
    struct GuildMemberRow
    {
        std::string m_strUserName;
        std::string m_strClass;
        std::string m_strGuild;
        std::int32_t m_iStatus = 0;
        std::int32_t m_iButtonId = 0;
    };
    // The colour text of a member's status (0 offline to 3 waiting).
    static std::string GetGuildStatusMarkup(std::int32_t iStatus);
    bool GotoCreateGuild();
    bool CloseCreateGuild();
    bool GotoMyGuild();
    bool CloseMyGuild();
    bool GotoChangeGuild();
    bool CloseChangeGuild();
    void FillSampleGuildMembers();
    void AddGuildMemberRow(const GuildMemberRow& kRow);
    // Blank, unselectable rows of the look fill the rest of the list (at most
    // uiMax of them; 0 for no bound).
    void FillList(const std::string& strList, const char* szLook, float fRowHeight, std::uint32_t uiMax);
    bool OnGotoChangeGuild(const CEGUI::EventArgs& args);
    bool OnChangeGuildValidate(const CEGUI::EventArgs& args);
    bool OnChangeGuildCancel(const CEGUI::EventArgs& args);

private:
    void SubscribeCreateGuild();
    void SubscribeMyGuild();
    void SubscribeChangeGuild();
    void SubscribeMail();
    void CloseWriteMail();
    float m_afMailColumns[8] = {};
    bool m_bWriteMailOpen = false;
    bool m_bMailRefillAsked = false;

    void SubscribeHandCursor(Sdk::CGuiWindow* pWindow);
    void SubscribeFriends();
    void ShowRelationshipTab(bool bFriends);
    // A list's page and order rule: the rule of the last sort button, none
    // (user id order) before one.
    struct SRelationshipView
    {
        std::size_t m_uiPage = 0;
        int m_iSortColumn = -1;
        bool m_bAscending = true;
    };
    SRelationshipView& RelationshipView(int iRelationship);
    const SRelationshipView& RelationshipView(int iRelationship) const;
    std::size_t CountRelationships(int iRelationship) const;
    // The cache's records of a list in its order.
    std::vector<const GC::FriendsManagement::RelationshipData*> OrderRelationships(int iRelationship) const;
    // The rows of a list show the page's records in its order: rows listed
    // already are given their new record, missing ones made, extra ones go.
    void FillRelationshipList(int iRelationship);
    void RefillRelationshipList(int iRelationship);
    void UpdateRelationshipPager();
    // A row made and listed, without a layout of the list when it is inside
    // a batch; the caller checked that the user has none.
    void AddRelationshipRow(CEGUI::ItemListbox* pList, const GC::FriendsManagement::RelationshipData& kData,
                            int iRelationship);
    void ShowRecordOnRow(CEGUI::ItemEntry* pRow, const GC::FriendsManagement::RelationshipData& kData,
                         CGuiRightClickManager* pMenu);
    void ReleaseRelationshipRows(CEGUI::Window* pRowOrList);
    void EmptyRelationshipList(CEGUI::Window* pList);
    // A left screen's rows and slots leave their parents at once and are
    // destroyed a few a frame, the oldest first; all at once when the state goes.
    void SetRelationshipRowsAside(CEGUI::Window* pList);
    // The windows in the order they were made.
    void SetWindowsAside(const std::vector<CEGUI::Window*>& vpWindows);
    void DestroyWindowsSetAside(std::size_t uiWindows);
    void SubscribeSearch();
    bool IsFriendsTabShown(bool* pbConsistent) const;
    void ReleaseListItemWindows(const CEGUI::Window* pAncestor);
    Sdk::CGuiWindow* AddListItemWindow(CEGUI::Window* pWindow);
    void SpeakTo(const std::string& strUserName);
    void SendRelationshipRequest(int iRelationship, std::uint32_t uiUserId, const std::string& strUserName);
    void AddRelationshipFromResponse(const GC::FriendsManagement::RelationshipData& kData, int iRelationship);
    void ClearSearchResults();
    void AddSearchResultRow(const SocialRows::SSearchResultRow& kRow, CEGUI::Window* pList, int iIndex, bool bUsers);
    void SetSearchHeads(const char* const* pszKeys);
    const SocialRows::SSearchResultRow* GetSelectedSearchRow() const;
    void MeasureListItemHeight();

    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vpListItemWindows;
    // The newest last, the oldest at the back.
    std::vector<CEGUI::Window*> m_vpWindowsSetAside;
    float m_afRelationshipColumns[10] = {};
    SRelationshipView m_aRelationshipViews[2];
    float m_afSearchColumns[10] = {};
    float m_fListItemHeight = 0.0f;
    bool m_bRightClickEnabled = true;
    std::uint32_t m_uiPendingRemoval = 0;
    ESearchKind m_eSearchKind = SEARCH_NONE;
    std::int32_t m_iSearchClassFilter = 3;
    bool m_bSearchCountReceived = false;
    std::vector<SocialRows::SSearchResultRow> m_vSearchRows;
    std::unique_ptr<CFileBrowser> m_pFileBrowser;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> m_vpFileBrowserWindows;
    bool OpenFileBrowserEntry(int iRow);
    void LeaveFileBrowser();

    // ---- end ----
};

class CStateGuiMatchPlay;

// The in-match GUI state's receiver of window events: the match interface
// binds its handlers through it; it subscribes nothing itself.
class CStateGuiMatchPlayEventsReceiver : public CStateGuiEventsReceiver<CStateGuiMatchPlayEventsReceiver>
{
public:
    explicit CStateGuiMatchPlayEventsReceiver(CStateGuiMatchPlay* pState) : m_pState(pState) {}
    CStateGuiMatchPlay* GetState() const { return m_pState; }

private:
    CStateGuiMatchPlay* m_pState;
};

// The GUI actor's state during real-time match play, set by the match.
class CStateGuiMatchPlay : public Sdk::CActorState
{
    SDK_CLASS_DESC(CStateGuiMatchPlay, Sdk::CActorState)

public:
    bool Init() override;
    void Release() override;
    bool Update(const unsigned&) override { return true; }
    bool Step(const unsigned&) override { return true; }
    void OnMessage(Sdk::CStateMsg*) override {}

    CStateGuiMatchPlayEventsReceiver* GetEventsReceiver() const { return m_pReceiver.get(); }

private:
    std::unique_ptr<CStateGuiMatchPlayEventsReceiver> m_pReceiver;
};
} // namespace Thalk
