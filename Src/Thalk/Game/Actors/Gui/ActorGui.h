#pragma once

#include "Sdk/App/Actor.h"
#include "Thalk/Game/Actors/Gui/BoundedTextList.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Game/Actors/Gui/KeyBindings.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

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

namespace Thalk
{
class CActorGuiInputs;
class CGuiActorHost;
class CGuiManager;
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
    Sdk::CGuiSystem* GetGuiSystem() const;
    Sdk::CGuiWindow* GetWindow(const std::string& strName) const override;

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

    // The loading screen's progress bar: the value of the phase (1 to 100)
    // and the text id that names it.
    void SetLoadingProgress(float fValue, const std::string& strTextId)
    {
        m_fLoadingProgress = fValue;
        m_strLoadingText = strTextId;
    }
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
    const std::string& GetAccountName() const { return m_sUserName; }
    const std::string& GetDefaultGameName() const { return m_sDefaultGameName; }
    bool IsLogoutRequested() const { return m_bLogoutRequested; }
    std::int32_t GetExitState() const { return m_iExitState; }
    // One save answer of the home screen's leave arrived.
    void AddExitState();

    // The home screen (its panels come later) and the loading screen.
    bool GotoHome();
    bool LeaveHome(bool bForce, bool bSave);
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
    void SetTabBackground(const std::string& strTab, bool bOpen);
    bool OnHomeTabClicked(const CEGUI::EventArgs& args);
    bool OnOptionsTabClicked(const CEGUI::EventArgs& args);
    bool OnLearnTabClicked(const CEGUI::EventArgs& args);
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
    void SubscribeLoginWindows();
    void SubscribeTopMenuWindows();
    void SubscribeHomeWindows();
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
    bool OnOptionChoiceSelected(const CEGUI::EventArgs& args);
    bool OnOptionChoiceOpened(const CEGUI::EventArgs& args);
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

private:
    std::vector<CItemInfo> m_vInventoryItems;
    // The equipables the answers named, by id, for the purchase notifications.
    std::map<std::uint32_t, std::shared_ptr<const GC::Hero::Equipable>> m_mapKnownEquipables;
    std::uint32_t m_uiSelectedHeroClass = 0;
    void RememberEquipable(const GC::Hero::Equipable& kEquipable);
    std::vector<CItemInfo> m_vRackItems;
    std::string m_strInventoryFilter = "All";
    int m_iRackPage = 0;
    int m_iRackPrevPage = 0;
    int m_iRackFirst = 0;
    int m_iRackEnd = 54;

    // ---- Home screen, hero roster, characteristics and hero statistics ----

    // ---- end ----

    // ---- Hero creation, customisation, competences, rewards and ranking ----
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
    std::string m_sPreviewClass;
    std::vector<std::string> m_lHeroClassNames;
    std::string m_sHeroCustomXml;
    std::string m_sHeroStory;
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

    // ---- end ----

    // ---- Waiting room, team slots, countdown and leaving a game ----

    // ---- end ----

    // ---- End-of-game statistics, replays screen and learn to play ----

    // ---- end ----

    // ---- Chat panel, chat filters and channels, players group and invitations ----

    // ---- end ----

    // ---- Friends and ignored users, player search, mail, guilds and file browser ----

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
