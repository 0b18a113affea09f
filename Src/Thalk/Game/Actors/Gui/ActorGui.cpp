/*
 * Runs the GUI actor, which loads and hides CEGUI layouts, registers their windows for input and
 * operates the script console, and sets up and tears down the start and match-play GUI states.
 * Init picks up the host given to SetGuiActorHost, and Release lets it go; without a host the
 * window lookups give null and the methods built on them do nothing. A console line travels from
 * the edit box through the script host, and its echo and result come back through Print into a
 * bounded list shown in the history window. One flag gates console input, another gates printing.
 */
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Script/Script.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/ActorGuiInputs.h"
#include "Thalk/Game/Actors/Gui/Core/WebPages.h"
#include "Thalk/Game/Actors/Gui/GuiActorHost.h"
#include "Thalk/Gui/GuiCircleTransition.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiRightClickManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/ImageManager.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/Editbox.h>
#include <CEGUI/widgets/MultiLineEditbox.h>

namespace Thalk
{
namespace
{
// Not owned here. Init copies the pointer into the actor, so the host must be set before Init, and
// a later change does not reach an actor already initialised.
CGuiActorHost* s_pGuiActorHost = nullptr;

// Keyboard scan codes, not characters. The arrows are the extended keys: 0x48 + 0x80 = 200 and
// 0x50 + 0x80 = 208.
constexpr int SCAN_RETURN = 28;
constexpr int SCAN_UP = 200;
constexpr int SCAN_DOWN = 208;
constexpr const char* GAME_CONTEXTS[] = {"CameraMatchDefault", "MarrakKey", "CameraFree"};
// "CameraMatchDefault" stands in both lists, so a replay switches it twice on opening the console
// and twice on closing it, the same number each way.
constexpr const char* REPLAY_CONTEXTS[] = {"CameraMatchDefault", "ReplayWatching"};
constexpr int REPLAY_LAUNCH_MODE = 2;
// The name CEGUI gives to the title bar it creates inside a frame window.
constexpr const char* TITLE_BAR = "__auto_titlebar__";

// An index equal to the text length puts the caret behind the last character. In a multi-line box
// this also scrolls the caret into view, which is how the console history shows its newest line.
// Other window types are left alone.
void MoveCaretToEnd(CEGUI::Window& window)
{
    const size_t uiLength = window.getText().length();
    if (auto* pEditbox = dynamic_cast<CEGUI::Editbox*>(&window))
    {
        pEditbox->setCaretIndex(uiLength);
    }
    else if (auto* pMultiLine = dynamic_cast<CEGUI::MultiLineEditbox*>(&window))
    {
        pMultiLine->setCaretIndex(uiLength);
    }
}

// The text cut at line feeds: every piece a line feed ends, empty ones too,
// then what follows the last line feed unless it is empty.
template <class TAdd> void ForEachPrintedLine(const std::string& strText, TAdd&& add)
{
    // "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a"; an empty text gives nothing.
    size_t uiStart = 0;
    for (size_t uiFeed = strText.find('\n'); uiFeed != std::string::npos; uiFeed = strText.find('\n', uiStart))
    {
        add(strText.substr(uiStart, uiFeed - uiStart));
        uiStart = uiFeed + 1;
    }
    if (uiStart < strText.size())
    {
        add(strText.substr(uiStart));
    }
}
} // namespace

CGuiActorHost* GetGuiActorHost()
{
    return s_pGuiActorHost;
}

void SetGuiActorHost(CGuiActorHost* pHost)
{
    s_pGuiActorHost = pHost;
}

CActorGui::CActorGui() = default;

CActorGui::~CActorGui()
{
    // The inputs object was built with a pointer to this actor, so it is destroyed here, before
    // the other members go.
    m_pGuiInputs.reset();
}

// Null without a host, thus also before Init and after Release. A non-null result proves that the
// host and its GUI manager exist, which LoadLayout and UnloadLayout rely on.
Sdk::CGuiSystem* CActorGui::GetGuiSystem() const
{
    CGuiManager* pManager = m_pHost ? m_pHost->GetGuiManager() : nullptr;
    return pManager ? pManager->GetGuiSystem() : nullptr;
}

Sdk::CGuiWindow* CActorGui::GetWindow(const std::string& strName) const
{
    Sdk::CGuiSystem* pSystem = GetGuiSystem();
    return pSystem ? pSystem->GetWindow(Sdk::CPath(strName)) : nullptr;
}

// Succeeds without a host, leaving an actor that shows nothing. With a host, the init record, its
// settings and a GUI manager become mandatory.
bool CActorGui::Init(const Sdk::CActorInit* pInit)
{
    if (!Sdk::CActor::Init(pInit))
    {
        return false;
    }
    m_pHost = GetGuiActorHost();
    if (m_pHost == nullptr)
    {
        return true;
    }
    const auto* pRecord = Sdk::DynamicCast<const CActorGuiInit>(pInit);
    if (pRecord == nullptr || pRecord->m_pSettings == nullptr || m_pHost->GetGuiManager() == nullptr)
    {
        // Forgetting the host makes a later Release skip the GUI part, none of which has been set
        // up yet.
        m_pHost = nullptr;
        return false;
    }
    // Only the pointer is kept, so the settings must live until Release.
    m_pSettings = pRecord->m_pSettings;
    m_bSoundEnabled = false;
    m_bConsoleToggle = false;
    m_bConsoleShown = false;
    // Shown at once and hidden: a fade-in would show it again on its first frame.
    LoadLayout(CONSOLE_LAYOUT, false);
    // The layout may have failed to load; the rest of Init goes on without a console window.
    if (Sdk::CGuiWindow* pConsole = GetWindow(CONSOLE_WINDOW))
    {
        pConsole->SetVisible(false);
        pConsole->Disable();
    }
    m_pTitleTimer = std::make_unique<CTitleTimer>();
    m_pConsoleOutput = std::make_unique<CBoundedTextList>(CONSOLE_OUTPUT_LINES);
    m_commandHistory.SetCapacity(CONSOLE_HISTORY_LINES);
    m_uiHistoryCursor = 0;

    // Made after the console layout is loaded, so LoadLayout's own registration found no inputs
    // object and skipped these windows. SubscribeConsoleEvents connects the console instead.
    m_pGuiInputs = std::make_unique<CActorGuiInputs>(this);
    m_pGuiInputs->SubscribeConsoleEvents();
    m_pGuiInputs->RegisterCommands();
    ConnectDeviceInputs(true);
    m_pHost->ActivateInputContext("Gui");
    // LoadLayout switches sound on only when it succeeds; this makes it hold after a failed
    // console layout too.
    m_bSoundEnabled = true;

    // CEGUI raises its unknown-object error for a missing imageset or image.
    Sdk::GuiGuard("looking up the brush image",
                  [&] { m_pBrushImage = &CEGUI::ImageManager::getSingleton().get("ThalkLook/GenericBrush"); });
    // A brush image that cannot be found does not fail Init.
    return true;
}

// Takes back what Init set up. The GUI part is tied to the host pointer, which is cleared at its
// end, so a second call skips it.
void CActorGui::Release()
{
    ReleaseTeamViewers();
    if (m_pHost != nullptr)
    {
        // Must come while the host and the inputs object still exist: the layout is found through
        // the first, and its windows are unregistered through the second.
        UnloadLayout(CONSOLE_LAYOUT, true);
        m_pConsoleOutput.reset();
        m_bConsoleToggle = false;
        m_bConsoleShown = false;
        m_pHost->DeactivateInputContext("Gui");
        if (m_pGuiInputs)
        {
            // Commands and subscriptions lead back to the inputs object, so they are removed
            // before it is destroyed.
            m_pGuiInputs->RemoveCommands();
            m_pGuiInputs->UnsubscribeAll();
            m_pGuiInputs.reset();
        }
        // UnloadLayout above ended by switching sound on, hence the reset here and not earlier.
        m_bSoundEnabled = false;
        m_pTitleTimer.reset();
        m_pHost = nullptr;
        m_pSettings = nullptr;
    }
    Sdk::CActor::Release();
}

bool CActorGui::Update(const unsigned& uiDt)
{
    if (!Sdk::CActor::Update(uiDt))
    {
        return false;
    }
    RefreshTitleInfo(uiDt);
    return true;
}

// A plain flag, not a counter: the last call wins. UnloadLayout and a successful LoadLayout leave
// it on, even if it was off before.
void CActorGui::SetSoundEnabled(bool bEnabled)
{
    m_bSoundEnabled = bEnabled;
}

// Returns false when there is no GUI system, no file system or no loaded root, and in these cases
// the sound flag is untouched. Calling it again for a layout hidden by UnloadLayout registers its
// windows anew, since hiding unregistered them.
bool CActorGui::LoadLayout(const std::string& strPath, bool bTransition)
{
    CGuiManager* pManager = m_pHost ? m_pHost->GetGuiManager() : nullptr;
    Sdk::CGuiSystem* pSystem = GetGuiSystem();
    if (pSystem == nullptr || pSystem->GetFileSystem() == nullptr)
    {
        return false;
    }
    // Loaded once and processed whole by the GUI manager (texts localised
    // before any frame shows them), then shown: faded in or at once.
    const Sdk::CPath file = pSystem->GetFileSystem()->GetFullPath(Sdk::CPath(strPath));
    Sdk::CGuiWindow* pRoot = pManager->LoadLayout(file.ToString(), bTransition);
    if (pRoot == nullptr)
    {
        return false;
    }
    // Sound stays off while the windows are being registered.
    SetSoundEnabled(false);
    Sdk::CGuiSystem::WindowList vpWindows;
    pSystem->ListTree(pRoot, &vpWindows);
    for (Sdk::CGuiWindow* pWindow : vpWindows)
    {
        // Only the windows below the root get inputs; UnregisterLayoutWindows takes the root as
        // well.
        if (pWindow != pRoot)
        {
            RegisterWindowInputs(pWindow);
        }
    }
    SetSoundEnabled(true);
    return true;
}

void CActorGui::UnloadLayout(const std::string& strPath, bool bTransition)
{
    SetSoundEnabled(false);
    CGuiManager* pManager = m_pHost ? m_pHost->GetGuiManager() : nullptr;
    Sdk::CGuiSystem* pSystem = GetGuiSystem();
    Sdk::CGuiWindow* pRoot = nullptr;
    if (pSystem != nullptr && pSystem->GetFileSystem() != nullptr)
    {
        pRoot = pSystem->FindLayoutByFile(pSystem->GetFileSystem()->GetFullPath(Sdk::CPath(strPath)));
    }
    if (pRoot != nullptr)
    {
        // Input goes first, so a layout that is still fading out no longer reacts.
        UnregisterLayoutWindows(pRoot);
        // The windows stay: a later LoadLayout shows them again.
        pManager->HideWindow(pRoot, bTransition);
    }
    SetSoundEnabled(true);
}

void CActorGui::UnregisterLayoutWindows(Sdk::CGuiWindow* pWindow)
{
    Sdk::CGuiSystem* pSystem = GetGuiSystem();
    if (pWindow == nullptr || pSystem == nullptr || !m_pGuiInputs)
    {
        return;
    }
    Sdk::CGuiSystem::WindowList vpWindows;
    pSystem->ListTree(pWindow, &vpWindows);
    // The root is handled by itself and skipped in the loop, so it is unregistered exactly once
    // whether or not the list contains it.
    m_pGuiInputs->UnregisterWindow(pWindow);
    for (Sdk::CGuiWindow* pChild : vpWindows)
    {
        if (pChild != pWindow)
        {
            m_pGuiInputs->UnregisterWindow(pChild);
        }
    }
}

// Returns true even when nothing was registered; RegisterWindow, which looks the window up by
// name, reports that case as false.
bool CActorGui::RegisterRollOverSound(Sdk::CGuiWindow* pWindow)
{
    if (pWindow != nullptr && m_pGuiInputs)
        m_pGuiInputs->RegisterMouseEnter(pWindow);
    return true;
}

bool CActorGui::RegisterWindow(const std::string& strName)
{
    Sdk::CGuiWindow* pWindow = GetWindow(strName);
    if (pWindow == nullptr || !m_pGuiInputs)
    {
        return false;
    }
    m_pGuiInputs->RegisterMouseEnter(pWindow);
    return true;
}

void CActorGui::RegisterWindowInputs(Sdk::CGuiWindow* pWindow)
{
    if (m_pGuiInputs)
    {
        m_pGuiInputs->RegisterWindow(pWindow);
    }
}

void CActorGui::LocalizeWindowText(Sdk::CGuiWindow* pWindow)
{
    CEGUI::Window* pCegui = pWindow ? pWindow->GetCeguiWindow() : nullptr;
    if (pCegui == nullptr || m_pHost == nullptr || pCegui->getText().empty())
    {
        return;
    }
    std::string strText;
    // The window's present text serves as the lookup key. If the lookup fails the text stays as it
    // is.
    if (m_pHost->GetLocalizedText(Sdk::GuiToStdString(pCegui->getText(), 2), strText))
    {
        Sdk::SetGuiText(*pCegui, strText);
    }
}

void CActorGui::CloseLoadingScreen()
{
    UnloadLayout(LOADING_LAYOUT, true);
    // The menus' hero previews are no part of the match.
    CGuiCustomScene::DestroyAllScenes();
}

void CActorGui::ConnectDeviceInputs(bool bConnect)
{
    if (m_pGuiInputs)
    {
        m_pGuiInputs->ConnectDevice(bConnect);
    }
}

// This flag is what the key, click and history handlers test. ShowConsole does not change it, so a
// direct call to ShowConsole leaves those handlers as they were.
void CActorGui::ToggleConsole()
{
    m_bConsoleToggle = !m_bConsoleToggle;
    ShowConsole(m_bConsoleToggle);
}

void CActorGui::ShowConsole(bool bShow)
{
    Sdk::CGuiWindow* pConsole = GetWindow(CONSOLE_WINDOW);
    if (pConsole != nullptr)
    {
        Sdk::CGuiWindow* pEditbox = GetWindow(CONSOLE_EDITBOX);
        if (bShow)
        {
            OpenConsole(pConsole, pEditbox);
        }
        else
        {
            CloseConsole(pConsole, pEditbox);
        }
    }
    // Follows the request even when the console window is missing. On closing it turns false while
    // the window may still be fading, so text printed during the fade is dropped.
    m_bConsoleShown = bShow;
}

void CActorGui::OpenConsole(Sdk::CGuiWindow* pConsole, Sdk::CGuiWindow* pEditbox)
{
    CGuiManager* pManager = m_pHost ? m_pHost->GetGuiManager() : nullptr;
    Sdk::CGuiWindowTransitionManager* pTransitions = pManager ? pManager->GetTransitionManager() : nullptr;
    // The fade is preferred; if there is no transition manager or it will not start, the window is
    // enabled and shown at once.
    if (pTransitions == nullptr || !pTransitions->StartTransition(pConsole, "CrossAlphaFadeIn"))
    {
        pConsole->Enable();
        pConsole->SetVisible(true);
    }
    if (CEGUI::Window* pCegui = pConsole->GetCeguiWindow())
    {
        Sdk::GuiGuard("raising the console",
                      [&]
                      {
                          // moveToFront orders a window only among those with the same
                          // always-on-top setting, so the setting is made first.
                          pCegui->setAlwaysOnTop(true);
                          pCegui->moveToFront();
                      });
    }
    if (pEditbox != nullptr)
    {
        pEditbox->SetVisible(true);
        pEditbox->Activate();
        pEditbox->Enable();
    }
    // Opening takes the game's input contexts away, and CloseConsole gives the same ones back
    // through the same function.
    SwitchGameContexts(false);
}

void CActorGui::CloseConsole(Sdk::CGuiWindow* pConsole, Sdk::CGuiWindow* pEditbox)
{
    SwitchGameContexts(true);
    if (pEditbox != nullptr)
    {
        // The edit box is shut at once instead of with the fade, so keys pressed meanwhile are not
        // typed into it.
        pEditbox->Disable();
        pEditbox->SetVisible(false);
    }
    CGuiManager* pManager = m_pHost ? m_pHost->GetGuiManager() : nullptr;
    Sdk::CGuiWindowTransitionManager* pTransitions = pManager ? pManager->GetTransitionManager() : nullptr;
    if (pTransitions == nullptr || !pTransitions->StartTransition(pConsole, "CrossAlphaFadeOut"))
    {
        pConsole->Disable();
        pConsole->SetVisible(false);
    }
}

// Typing in the console must not move the camera or act in the match; a
// replay's own camera contexts are switched too.
void CActorGui::SwitchGameContexts(bool bActivate)
{
    if (m_pHost == nullptr)
    {
        return;
    }
    // One lambda serves both directions, so opening and closing go through identical lists of
    // contexts.
    auto switchContext = [&](const char* szName)
    { bActivate ? m_pHost->ActivateInputContext(szName) : m_pHost->DeactivateInputContext(szName); };
    for (const char* szName : GAME_CONTEXTS)
    {
        switchContext(szName);
    }
    if (m_pHost->GetMatchLaunchMode() == REPLAY_LAUNCH_MODE)
    {
        for (const char* szName : REPLAY_CONTEXTS)
        {
            switchContext(szName);
        }
    }
}

// Null unless the console is open and its history window is visible. Print and ShowConsoleLines
// both depend on this test.
Sdk::CGuiWindow* CActorGui::GetShownHistoryWindow() const
{
    if (!m_bConsoleShown)
    {
        return nullptr;
    }
    Sdk::CGuiWindow* pHistory = GetWindow(CONSOLE_HISTORY);
    return pHistory != nullptr && pHistory->IsVisible() ? pHistory : nullptr;
}

void CActorGui::ShowInHistory(Sdk::CGuiWindow* pHistory, const std::string& strText)
{
    CEGUI::Window* pCegui = pHistory ? pHistory->GetCeguiWindow() : nullptr;
    if (pCegui == nullptr)
    {
        return;
    }
    // What is printed comes from anywhere (names, script errors): never markup.
    Sdk::SetGuiOutsideText(*pCegui, strText);
    // The caret is moved after the text is set, because the end position is taken from the new
    // text.
    Sdk::GuiGuard("scrolling the console", [&] { MoveCaretToEnd(*pCegui); });
}

// Output that arrives while the console is closed is discarded, not stored for later. Otherwise
// the text is split into lines, added to the bounded list, and the whole list is written to the
// window again.
void CActorGui::Print(const std::string& strText)
{
    if (!m_pConsoleOutput || !m_bConsoleShown)
    {
        return;
    }
    Sdk::CGuiWindow* pHistory = GetShownHistoryWindow();
    if (pHistory == nullptr)
    {
        return;
    }
    ForEachPrintedLine(strText, [&](const std::string& strLine) { m_pConsoleOutput->AddLine(strLine); });
    ShowInHistory(pHistory, m_pConsoleOutput->Join());
}

void CActorGui::SetConsoleText(const std::string& strText)
{
    // A temporary list, so the printed output is not touched: the next Print or ShowConsoleOutput
    // brings it back in place of this text.
    CBoundedTextList lines;
    ForEachPrintedLine(strText, [&](const std::string& strLine) { lines.AddLine(strLine); });
    ShowConsoleLines(lines.GetLines());
}

void CActorGui::ShowConsoleLines(const std::vector<std::string>& lLines)
{
    if (Sdk::CGuiWindow* pHistory = GetShownHistoryWindow())
    {
        std::string strText;
        for (size_t ui = 0; ui < lLines.size(); ++ui)
        {
            // Line feeds go between lines only: "a" and "b" give "a\nb", with none at the end.
            strText += (ui > 0 ? "\n" : "") + lLines[ui];
        }
        ShowInHistory(pHistory, strText);
    }
}

void CActorGui::ShowConsoleOutput()
{
    if (m_pConsoleOutput)
    {
        ShowConsoleLines(m_pConsoleOutput->GetLines());
    }
}

// Echoes the line, runs it and empties the edit box. The order puts the command above its result
// in the history.
void CActorGui::SubmitConsoleLine()
{
    Sdk::CGuiWindow* pEditbox = GetWindow(CONSOLE_EDITBOX);
    CEGUI::Window* pCegui = pEditbox ? pEditbox->GetCeguiWindow() : nullptr;
    if (pCegui == nullptr)
    {
        return;
    }
    // Copied out before the script runs, so what the script does to the edit box cannot change the
    // line being executed.
    const std::string strLine = Sdk::GuiToStdString(pCegui->getText(), 2);
    Print(strLine);
    ExecuteConsoleLine(strLine);
    // Done directly because SetEditboxText ignores an empty text. It happens after a failed
    // command too.
    Sdk::SetGuiOutsideText(*pCegui, std::string());
}

void CActorGui::ExecuteConsoleLine(const std::string& strLine)
{
    // Recorded before it runs, so a command that fails can also be recalled and corrected.
    m_commandHistory.AddLine(strLine);
    m_uiHistoryCursor = 0;
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (pScript != nullptr && pScript->RunString(strLine))
    {
        Print("Done.");
    }
    else
    {
        // A script failure prints the host's own error; the fixed text appears only when no script
        // host exists.
        Print(pScript ? pScript->GetLastError() : std::string("No script host"));
    }
}

void CActorGui::HistoryPrevious()
{
    if (!m_bConsoleToggle || m_commandHistory.IsEmpty())
    {
        return;
    }
    const auto uiCount = static_cast<std::uint32_t>(m_commandHistory.GetSize());
    // Steps back and wraps at the start. With three entries and the cursor at 0 after a submit,
    // the first press gives 2, the next ones 1 and 0, then 2 again. A cursor beyond the count also
    // goes to the last entry.
    m_uiHistoryCursor = (m_uiHistoryCursor == 0 || m_uiHistoryCursor > uiCount) ? uiCount - 1 : m_uiHistoryCursor - 1;
    PutHistoryEntry();
}

void CActorGui::HistoryNext()
{
    if (!m_bConsoleToggle || m_commandHistory.IsEmpty())
    {
        return;
    }
    const auto uiCount = static_cast<std::uint32_t>(m_commandHistory.GetSize());
    // Steps forward and wraps: with three entries, 2 gives (2 + 1) % 3 = 0. The emptiness test
    // above also prevents a division by zero here.
    m_uiHistoryCursor = (m_uiHistoryCursor + 1) % uiCount;
    PutHistoryEntry();
}

void CActorGui::PutHistoryEntry()
{
    // Requires a filled history and a cursor below its size; both callers see to that just before.
    SetEditboxText(m_commandHistory.GetLines()[m_uiHistoryCursor]);
}

void CActorGui::SetEditboxText(const std::string& strText)
{
    Sdk::CGuiWindow* pEditbox = GetWindow(CONSOLE_EDITBOX);
    CEGUI::Window* pCegui = pEditbox ? pEditbox->GetCeguiWindow() : nullptr;
    // An empty history entry leaves what is being typed in place.
    if (strText.empty() || pCegui == nullptr)
    {
        return;
    }
    Sdk::SetGuiOutsideText(*pCegui, strText);
    if (pEditbox->IsVisible())
    {
        Sdk::GuiGuard("moving the console caret", [&] { MoveCaretToEnd(*pCegui); });
    }
}

void CActorGui::OnConsoleSubmitClicked()
{
    if (m_bConsoleToggle)
    {
        SubmitConsoleLine();
        // ExecuteConsoleLine resets the cursor as well, but SubmitConsoleLine returns before
        // reaching it when the edit box is missing.
        m_uiHistoryCursor = 0;
    }
}

// Return submits and the arrows walk the history. False comes back only while the console is open,
// for a key it has no use for; a closed console returns true without acting.
bool CActorGui::OnConsoleKeyDown(int iScanCode)
{
    if (!m_bConsoleToggle)
    {
        return true;
    }
    switch (iScanCode)
    {
    case SCAN_RETURN:
        SubmitConsoleLine();
        return true;
    case SCAN_UP:
        HistoryPrevious();
        return true;
    case SCAN_DOWN:
        HistoryNext();
        return true;
    default:
        return false;
    }
}

// Rewrites the console title at a fixed period instead of on each frame. The timer runs while the
// console is closed too, so no backlog builds up before it opens.
void CActorGui::RefreshTitleInfo(unsigned uiFrameMs)
{
    if (!m_pTitleTimer)
    {
        return;
    }
    m_pTitleTimer->m_uiElapsedMs += uiFrameMs;
    if (m_pTitleTimer->m_uiElapsedMs <= m_pTitleTimer->m_uiPeriodMs)
    {
        return;
    }
    // Subtracting the period keeps the remainder, so the rate does not drift: if the period were
    // 500, an elapsed 510 would leave 10 for the next round.
    m_pTitleTimer->m_uiElapsedMs -= m_pTitleTimer->m_uiPeriodMs;
    if (!m_bConsoleToggle)
    {
        return;
    }
    Sdk::CGuiWindow* pConsole = GetWindow(CONSOLE_WINDOW);
    if (pConsole == nullptr || !pConsole->IsVisible())
    {
        return;
    }
    // CEGUI's own title bar child, which the kit never hands out as a window.
    CEGUI::Window* pFrame = pConsole->GetCeguiWindow();
    // Asked first because CEGUI's getChild raises an error for a name it does not know.
    if (pFrame != nullptr && pFrame->isChild(TITLE_BAR))
    {
        Sdk::SetGuiOutsideText(*pFrame->getChild(TITLE_BAR), FormatTitleInfo());
    }
}

std::string CActorGui::FormatTitleInfo() const
{
    Sdk::CGame* pGame = Sdk::GetGame();
    const int iFps = pGame ? static_cast<int>(pGame->GetFrameRate()) : 0;
    float fX = 0.0f;
    float fY = 0.0f;
    Sdk::CGuiSystem* pSystem = GetGuiSystem();
    Sdk::CGuiInputs* pInputs = pSystem ? pSystem->GetInputs() : nullptr;
    if (Sdk::CInputDeviceMouse* pMouse = pInputs ? pInputs->GetMouse() : nullptr)
    {
        const Sdk::Math::CVector2& vPosition = pMouse->GetPosition();
        fX = vPosition.x;
        fY = vPosition.y;
    }
    // Maps mouse coordinates from -1..1 to 0..1: -1 gives 0.00, 0 gives 0.50 and 1 gives 1.00.
    // Without a mouse both show 0.50. The frame rate was cut to a whole number, so 59.9 prints as
    // 059.
    return Sdk::Format("FPS=%03d MousePos(%.2f/%.2f)", iFps, (fX + 1.0f) * 0.5f, (fY + 1.0f) * 0.5f);
}

// Empty without settings, thus before Init and after Release.
std::string CActorGui::GetWebPageBase() const
{
    return m_pSettings ? m_pSettings->GetChildString(WebPages::BASE_SETTING, "") : std::string();
}

std::string CActorGui::GetSupportPageBase() const
{
    return m_pSettings ? m_pSettings->GetChildString(WebPages::SUPPORT_SETTING, "") : std::string();
}

// Prepares what the start menus share: screen transitions, the pop-up manager and the script's
// "News" function. The transition and pop-up steps are skipped without a GUI manager, and the
// function without a script host; none of these makes Init fail.
bool CStateGuiStart::Init()
{
    if (!Sdk::CActorState::Init())
    {
        return false;
    }
    CGuiActorHost* pHost = GetGuiActorHost();
    CGuiManager* pManager = pHost ? pHost->GetGuiManager() : nullptr;
    if (Sdk::CGuiWindowTransitionManager* pTransitions = pManager ? pManager->GetTransitionManager() : nullptr)
    {
        int iScreenWidth = 0;
        int iScreenHeight = 0;
        // The circle transitions are registered with the screen size read here, once per Init.
        GetGuiScreenSize(iScreenWidth, iScreenHeight);
        RegisterCircleTransitions(*pTransitions, *pManager, iScreenWidth, iScreenHeight);
    }
    CGuiGameHost* pGameHost = GetGuiGameHost();
    if (pGameHost != nullptr && pGameHost->GetGuiManager() != nullptr)
    {
        // Called for its effect only, since the result is not used. Release deletes the instance.
        CGuiPopUpManager::GetInstance();
    }
    m_kChatState.ResetFlood();
    s_pInstance = this;
    if (Sdk::CScript* pScript = Sdk::CScript::GetInstance())
        pScript->RegisterFunction("News", &CStateGuiStart::ScriptNews);
    LoadMenuResources();
    StartPreGameAnimation();
    return true;
}

void CStateGuiStart::Release()
{
    // The screens' own windows and subscriptions go before the state.
    CloseLearnToPlay();
    CloseOptions(true);
    DestroyScrollingText(m_kTicker);
    m_pPreGameAnimation.reset();
    // Another start state may have taken over the instance pointer by now; its pointer and its
    // "News" function must then stay.
    if (s_pInstance == this)
    {
        s_pInstance = nullptr;
        if (Sdk::CScript* pScript = Sdk::CScript::GetInstance())
            pScript->UnregisterFunction("News");
    }
    m_pGuiChat.reset();
    CGuiPopUpManager::DeleteInstance();
    CGuiRightClickManager::DeleteInstance();
    CGuiCustomScene::DestroyAllScenes();
    Sdk::CActorState::Release();
}

void CStateGuiStart::SetGuiChat(std::unique_ptr<CGuiChat> pChat)
{
    // Takes ownership and destroys any chat held before; passing null just drops it.
    m_pGuiChat = std::move(pChat);
}

void CStateGuiStart::SetConnectionStatus(int iStatus)
{
    // The game-center states send their status on each frame, so without this test the image would
    // be set again and the change counter would grow each time.
    if (iStatus == m_iConnectionStatus)
    {
        return;
    }
    m_iConnectionStatus = iStatus;
    switch (iStatus)
    {
    case 0:
        m_szConnectionImage = "Connection_Failed";
        break;
    case 1:
        m_szConnectionImage = "Connection_Success";
        break;
    default:
        m_szConnectionImage = "Connection_Loading";
        break;
    }
    // Counts real changes only, because repeated values returned above.
    ++m_iConnectionIconChanges;
    ShowConnectionIcon();
}

// Applies the stored picture to the icon if that window exists. The status lives in the members,
// so it is kept while the window is absent, and this can be called again where SetConnectionStatus
// would return early.
void CStateGuiStart::ShowConnectionIcon() const
{
    CEGUI::Window* pIcon = GuiData::GetWindow(CONNECTION_STATUS_WINDOW);
    // Builds a name such as "TEXTURE_GUI/Connection_Failed"; it is set only if CEGUI has that
    // image defined.
    const std::string strImage = std::string("TEXTURE_GUI/") + m_szConnectionImage;
    // Before any status the layout's own picture stays.
    if (pIcon != nullptr && *m_szConnectionImage != '\0' && CEGUI::ImageManager::getSingleton().isDefined(strImage))
        pIcon->setProperty("Image", strImage);
}

namespace
{
bool OpenWebPage(const Sdk::CActorState& state, WebPages::EPage ePage)
{
    const auto* pGui = Sdk::DynamicCast<const CActorGui>(state.GetActor());
    // An actor of another class gives an empty base address, and Open is still called.
    WebPages::Open(pGui ? pGui->GetWebPageBase() : std::string(), ePage);
    // Tells CEGUI that the click was handled, whatever came of opening the page.
    return true;
}
} // namespace

bool CStateGuiStart::OnWebsiteClicked(const CEGUI::EventArgs&)
{
    return OpenWebPage(*this, WebPages::EPage::Website);
}

bool CStateGuiStart::OnChangePasswordClicked(const CEGUI::EventArgs&)
{
    return OpenWebPage(*this, WebPages::EPage::ChangePassword);
}

bool CStateGuiStart::OnSubscribeClicked(const CEGUI::EventArgs&)
{
    return OpenWebPage(*this, WebPages::EPage::Subscribe);
}

bool CStateGuiStart::IsReplayVersionAccepted(const std::string& strVersion, const std::string& strRunningVersion)
{
    return strVersion == "0.7.2.1" || strVersion == "0.7.2.2" || strVersion == strRunningVersion;
}

bool CStateGuiMatchPlay::Init()
{
    if (!Sdk::CActorState::Init())
    {
        return false;
    }
    // Built after the base Init has succeeded, so a failed Init leaves no receiver behind. It is
    // given this state's pointer.
    m_pReceiver = std::make_unique<CStateGuiMatchPlayEventsReceiver>(this);
    return true;
}

void CStateGuiMatchPlay::Release()
{
    // The receiver refers to this state, so it goes before the base class releases the state.
    m_pReceiver.reset();
    Sdk::CActorState::Release();
}
} // namespace Thalk
