#pragma once

#include "Sdk/App/Actor.h"
#include "Thalk/Game/Actors/Gui/BoundedTextList.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Image;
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
