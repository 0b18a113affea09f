// The HUD's pause menu over the match, its options window, and leaving the
// match. Both layouts are loaded when shown and unloaded when closed.
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/StateGameCenter.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
using HudWindows::SetContext;

namespace
{
// Switched off while the mouse is over the menu or the options, and on again when it leaves or the
// menu closes.
constexpr const char* MOUSE_CONTEXT = "MarrakMouse";
// On while the menu can be opened by key. The options window swaps it for the context below, so
// the two are not meant to be on together.
constexpr const char* MENU_CONTEXT = "MarrakMenuKey";
constexpr const char* OPTION_MENU_CONTEXT = "MarrakOptionMenuKey";

// Serves both the hover subscriptions and the clean-up in CloseMenu: a menu window that gets a
// handler in SubscribeMenu has to be listed here, or CloseMenu will not unsubscribe it.
constexpr const char* MENU_WINDOWS[] = {"InGameMenu/Back/DecoTitle/Title",
                                        "InGameMenu/Back/CloseMenu",
                                        "InGameMenu/Back/Pause",
                                        "InGameMenu/Back/TeamLeave",
                                        "InGameMenu/Back/PlayerLeave",
                                        "InGameMenu/Back/Option",
                                        "InGameMenu/Back/Quit",
                                        "InGameMenu/Back"};
// The same double use for the options window, in OpenOptions and CloseOptionsLayout.
constexpr const char* OPTION_WINDOWS[] = {"InGameOption/Back/Back", "InGameOption/Back/DecoTitle/Title",
                                          "InGameOption/Back"};

void SetLabel(const char* szWindow, const char* szLabel)
{
    GuiData::SetTextByName(szWindow, GuiData::GetLocalizedText(szLabel));
}

void SetVisible(const char* szWindow, bool bVisible)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(szWindow))
        Sdk::GuiGuard("showing a menu button", [&] { pWindow->setVisible(bVisible); });
}

void SetOnTop(const char* szWindow)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(szWindow))
        Sdk::GuiGuard("raising a menu", [&] { pWindow->setAlwaysOnTop(true); });
}
} // namespace

bool CGuiMatch::IsReplayWatched() const
{
    // A function set from outside takes precedence over the replay manager.
    if (m_fnReplayWatched)
        return m_fnReplayWatched();
    // The replay manager's playback: a live LAN match has the match kind of
    // a playback too (no match takes the recorded kind).
    return CReplayManager::GetInstance().IsPlaying();
}

void CGuiMatch::BindMenuKeys()
{
    // Earlier commands are removed and released first, so the binding can be done again without a
    // key being answered twice.
    if (m_pMenuCommands)
    {
        m_pMenuCommands->RemoveAll();
        m_pMenuCommands->Release();
        m_pMenuCommands.reset();
    }
    auto pContext = std::make_unique<Sdk::CInputCommandContext>();
    if (!pContext->Init(Sdk::CInputCommandManager::GetInstance()))
        return;
    // Kept only once Init has succeeded; after a failure the member stays null and the menu
    // context is not switched on.
    m_pMenuCommands = std::move(pContext);
    m_pMenuCommands->AddCommand<&CGuiMatch::OnSwitchMenu>("SwitchMenu", this);
    m_pMenuCommands->AddCommand<&CGuiMatch::OnCloseMenuKey>("CloseMenu", this);
    SetContext(MENU_CONTEXT, true);
}

void CGuiMatch::OnSwitchMenu(Sdk::CInputKey*)
{
    SwitchMenu();
}

void CGuiMatch::OnCloseMenuKey(Sdk::CInputKey*)
{
    // Despite the command's name, this key closes the options and brings the menu back. With no
    // options open it does nothing.
    CloseOptions();
}

bool CGuiMatch::SwitchMenu()
{
    if (m_bMenuOpen)
        CloseMenu();
    else
        OpenMenu();
    return true;
}

bool CGuiMatch::OpenMenu()
{
    // The open flag is tested first, so an open menu does not have its layout loaded a second
    // time.
    if (m_bMenuOpen || !LoadLayout(MENU_LAYOUT) || GuiData::GetWindow("InGameMenu") == nullptr)
        return false;
    SetOnTop("InGameMenu");
    m_bMenuOpen = true;
    // Undone by the call with true in CloseMenu; the two have to stay paired.
    SubscribeBackgroundMenu(false);
    const bool bReplay = IsReplayWatched();
    // A replay reuses the two leave buttons, one to go back to the replay and the other to quit,
    // and hides pause and options. SubscribeMenu gets the same flag, so captions and actions
    // agree.
    if (bReplay)
    {
        SetLabel("InGameMenu/Back/TeamLeave", "BACKREPLAY");
        SetLabel("InGameMenu/Back/PlayerLeave", "QUITGAME");
        SetVisible("InGameMenu/Back/Pause", false);
        SetVisible("InGameMenu/Back/Option", false);
    }
    else
    {
        SetLabel("InGameMenu/Back/DecoTitle/Title", "MENU");
        SetLabel("InGameMenu/Back/Pause", "PAUSE");
        SetLabel("InGameMenu/Back/Option", "OPTIONS");
        SetLabel("InGameMenu/Back/CloseMenu", "BACKGAME");
        SetLabel("InGameMenu/Back/Quit", "QUITGAME");
        SetLabel("InGameMenu/Back/TeamLeave", "TEAMLEAVE");
        SetLabel("InGameMenu/Back/PlayerLeave", "PLAYERLEAVE");
        SetVisible("InGameMenu/Back/Pause", true);
        SetVisible("InGameMenu/Back/Option", true);
        const CGameActorsHost* pHost = GetGameActorsHost();
        // The localized caption followed directly by the host's version text, or alone when there
        // is no host.
        GuiData::SetTextByName("InGameMenu/Back/Versions",
                               GuiData::ToStdString(GuiData::GetLocalizedText("BETA_VERSION")) +
                                   (pHost ? pHost->GetVersionText() : std::string()));
    }
    SubscribeMenu(bReplay);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD: menu open");
    return true;
}

void CGuiMatch::SubscribeMenu(bool bReplay)
{
    using CSelf = CGuiMatch;
    Subscribe<&CSelf::OnCloseMenuClicked>(GetWindow("InGameMenu/Back/CloseMenu"), "Clicked");
    Subscribe<&CSelf::OnOptionClicked>(GetWindow("InGameMenu/Back/Option"), "Clicked");
    Subscribe<&CSelf::OnQuitClicked>(GetWindow("InGameMenu/Back/Quit"), "Clicked");
    // The return keeps the replay's menu without the pause and hover handlers, so hovering over it
    // leaves the mouse context alone.
    if (bReplay)
    {
        Subscribe<&CSelf::OnCloseMenuClicked>(GetWindow("InGameMenu/Back/TeamLeave"), "Clicked");
        Subscribe<&CSelf::OnQuitClicked>(GetWindow("InGameMenu/Back/PlayerLeave"), "Clicked");
        return;
    }
    Subscribe<&CSelf::OnPauseClicked>(GetWindow("InGameMenu/Back/Pause"), "Clicked");
    // Each button needs its own MouseEnter: passing from the back onto a button sends MouseLeave
    // to the back, which switches the level's mouse on, and the button's event switches it off
    // again.
    for (const char* szWindow : MENU_WINDOWS)
        Subscribe<&CSelf::OnMenuMouseEnter>(GetWindow(szWindow), "MouseEnter");
    Subscribe<&CSelf::OnMenuMouseLeave>(GetWindow("InGameMenu/Back"), "MouseLeave");
}

void CGuiMatch::UnsubscribeWindows(const char* const* aszNames, std::size_t uiCount)
{
    for (std::size_t i = 0; i < uiCount; ++i)
        UnsubscribeByName(aszNames[i]);
}

void CGuiMatch::CloseMenu()
{
    if (!m_bMenuOpen)
        return;
    // The handlers go while the layout is still loaded; the unloading comes last.
    UnsubscribeWindows(MENU_WINDOWS, std::size(MENU_WINDOWS));
    // The menu may close with the mouse over it and the context off. MouseLeave has just been
    // unsubscribed, so it can no longer switch the context back on.
    SetContext(MOUSE_CONTEXT, true);
    SubscribeBackgroundMenu(true);
    m_bMenuOpen = false;
    UnloadLayout(MENU_LAYOUT, false);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD: menu closed");
}

bool CGuiMatch::OpenOptions()
{
    // The options layout is loaded before the menu is closed, so a failure leaves the player with
    // the menu still open.
    if (m_bOptionsOpen || !LoadLayout(OPTION_LAYOUT) || GuiData::GetWindow("InGameOption") == nullptr)
        return false;
    CloseMenu();
    SetOnTop("InGameOption");
    // The layout's own captions are English: the player's language, as the menu's.
    SetLabel("InGameOption/Back/DecoTitle/Title", "OPTIONS");
    SetLabel("InGameOption/Back/Back", "MENU_BACK");
    m_bOptionsOpen = true;
    // With the menu's context off, its key cannot open the menu over the options.
    SetContext(MENU_CONTEXT, false);
    // While the player types in the chat, Escape belongs to the chat.
    const CEGUI::Window* pChatInput = GuiData::GetWindow(CGuiChat::MATCH_PANEL);
    if (pChatInput == nullptr || !pChatInput->isVisible())
        SetContext(OPTION_MENU_CONTEXT, true);
    using CSelf = CGuiMatch;
    Subscribe<&CSelf::OnOptionsBackClicked>(GetWindow("InGameOption/Back/Back"), "Clicked");
    for (const char* szWindow : OPTION_WINDOWS)
        Subscribe<&CSelf::OnMenuMouseEnter>(GetWindow(szWindow), "MouseEnter");
    Subscribe<&CSelf::OnMenuMouseLeave>(GetWindow("InGameOption/Back"), "MouseLeave");
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD: options open");
    return true;
}

// Takes back what OpenOptions set up: contexts, flag, handlers and layout. It does not reopen the
// menu; CloseOptions does that.
void CGuiMatch::CloseOptionsLayout()
{
    SetContext(OPTION_MENU_CONTEXT, false);
    SetContext(MENU_CONTEXT, true);
    m_bOptionsOpen = false;
    UnsubscribeWindows(OPTION_WINDOWS, std::size(OPTION_WINDOWS));
    UnloadLayout(OPTION_LAYOUT, false);
}

bool CGuiMatch::CloseOptions()
{
    // False tells the caller that there was nothing to close, and then the menu is not opened
    // either.
    if (!m_bOptionsOpen)
        return false;
    CloseOptionsLayout();
    OpenMenu();
    return true;
}

// Carries out the action a click has stored. The click handlers only note it, because closing or
// swapping a layout unloads the very button whose event is still being handled. There is room for
// one action, so a later click before this runs replaces the earlier one.
void CGuiMatch::RunMenuAction()
{
    const EMenuAction eAction = m_eMenuAction;
    // Reset before the action runs, so it runs once, and an action stored meanwhile is not wiped
    // out.
    m_eMenuAction = EMenuAction::NONE;
    switch (eAction)
    {
    case EMenuAction::SWITCH:
        SwitchMenu();
        break;
    case EMenuAction::CLOSE:
        CloseMenu();
        break;
    case EMenuAction::OPTIONS:
        OpenOptions();
        break;
    case EMenuAction::BACK:
        CloseOptions();
        break;
    case EMenuAction::QUIT:
        // Without a match there is nothing to leave, and the menu stays as it is.
        if (GetActorMatch() == nullptr)
            break;
        // The quit button belongs to the open menu, so the switch closes it before the match ends.
        SwitchMenu();
        LeaveMatch();
        break;
    case EMenuAction::NONE:
        break;
    }
}

// The HUD's MENU button: the menu opens after the click's handlers ran, as
// its own buttons' actions do.
bool CGuiMatch::OnMenuButtonClicked(const CEGUI::EventArgs&)
{
    m_eMenuAction = EMenuAction::SWITCH;
    return true;
}

bool CGuiMatch::OnCloseMenuClicked(const CEGUI::EventArgs&)
{
    m_eMenuAction = EMenuAction::CLOSE;
    return true;
}

bool CGuiMatch::OnOptionClicked(const CEGUI::EventArgs&)
{
    m_eMenuAction = EMenuAction::OPTIONS;
    return true;
}

bool CGuiMatch::OnOptionsBackClicked(const CEGUI::EventArgs&)
{
    m_eMenuAction = EMenuAction::BACK;
    return true;
}

bool CGuiMatch::OnQuitClicked(const CEGUI::EventArgs&)
{
    m_eMenuAction = EMenuAction::QUIT;
    return true;
}

bool CGuiMatch::OnPauseClicked(const CEGUI::EventArgs&)
{
    // Every player's match toggles its pause; the menu stays open.
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SendPause();
    return true;
}

bool CGuiMatch::OnMenuMouseEnter(const CEGUI::EventArgs&)
{
    // Clicks on the menu must not reach the level under it.
    SetContext(MOUSE_CONTEXT, false);
    return true;
}

bool CGuiMatch::OnMenuMouseLeave(const CEGUI::EventArgs&)
{
    SetContext(MOUSE_CONTEXT, true);
    return true;
}

void CGuiMatch::LeaveMatch()
{
    CActorMatch* pMatch = GetActorMatch();
    // Read once at the start: the whole method then goes by the same answer, whatever the steps
    // below change.
    const bool bReplay = IsReplayWatched();
    CGameActorsHost* pHost = GetGameActorsHost();
    if (bReplay && pHost != nullptr)
        pHost->SetTimeChannelPaused(false, 0);
    // Only a live match of the game center has a participation to cancel,
    // and a request sent while not connected would raise the cannot-contact box.
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // 0 stands for no game, also when there is no data manager, and then no request is sent.
    const std::uint32_t uiGame = pData ? pData->GetCurrentGame().id() : 0;
    const bool bLive = pMatch != nullptr && pMatch->GetMatchKind() == CActorMatch::MATCH_RECORDED;
    CActorGame* pGame = GetActorGame();
    CActorGameCenter* pGameCenter = pGame ? pGame->GetGameCenter() : nullptr;
    // A non-zero game id implies that pData is not null, which the use of pData inside the block
    // relies on.
    if (!bReplay && bLive && uiGame != 0 && pGameCenter != nullptr &&
        Sdk::IsKindOf<CStateGameCenterConnected>(pGameCenter->GetState()))
    {
        GC::Matchmaking::GameCancelParticipationRequest kRequest;
        kRequest.set_idgame(uiGame);
        if (pData->m_bSyncFailure)
            kRequest.set_syncfailure(true);
        pGameCenter->SendRequest(kRequest);
    }
    // Leaving before the match is decided is leaving early.
    if (!bReplay && bLive && pData != nullptr && !pMatch->IsMatchDecided())
        pData->m_bLeftGame = true;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD: the player leaves the match (game %u%s)", uiGame,
                      bReplay ? ", a replay" : "");
    // Ending the match comes last, because the steps above still read the match's kind and whether
    // it is decided.
    if (pMatch != nullptr)
        pMatch->OnMatchEnd();
}
} // namespace Thalk
