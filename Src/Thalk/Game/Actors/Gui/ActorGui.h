#pragma once

#include "Sdk/App/Actor.h"
#include "Thalk/Game/Actors/Gui/BoundedTextList.h"
#include "Thalk/Game/Actors/Gui/KeyBindings.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Image;
class String;
class Window;
} // namespace CEGUI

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
class CStateGuiStart : public Sdk::CActorState, public CStateGuiEventsReceiver<CStateGuiStart>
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
    // The hero answers the pop-up manager waits for go to it first, and no further.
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

private:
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

private:
    std::vector<CItemInfo> m_vInventoryItems;
    std::vector<CItemInfo> m_vRackItems;
    std::string m_strInventoryFilter = "All";
    int m_iRackPage = 0;
    int m_iRackPrevPage = 0;
    int m_iRackFirst = 0;
    int m_iRackEnd = 54;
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
