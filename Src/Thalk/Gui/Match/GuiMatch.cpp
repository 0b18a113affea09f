/*
 * Runs the HUD of a match: it loads the layout, binds its windows to members and turns game events
 * and per-frame calls into texts, bars, markers and pop-ups. Init does the set-up, and the
 * destructor takes it down with children before the layers that hold them. Life bars follow a
 * cycle of three calls: RecycleLifeBars empties the active list, AddLifeBar fills it again and
 * PlaceLifeBars positions the result. World points reach the screen through GetProjection, which
 * an installed projector can take over from the camera. Kill reports and chat lines meet in
 * AddMessage, while alerts share one window and one fade clock.
 */
#include "Thalk/Gui/Match/GuiMatch.h"

#include "Platform/Gamebryo/NiCamera.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/Match/GuiChestGauge.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Gui/Match/GuiNewSortShop.h"
#include "Thalk/Gui/Match/GuiSoundButton.h"
#include "Thalk/Gui/Match/GuiStatHero.h"
#include "Thalk/Gui/Match/GuiTitlePopUp.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{

// Callers treat null as a window the layout does not have and go on without it.
CEGUI::Window* Find(const char* szName)
{
    return GuiData::GetWindow(szName);
}

// Takes the result of Find directly: a null window is ignored, so one missing from the layout
// costs only its own display.
void SetVisibleIfFound(CEGUI::Window* pWindow, bool bVisible)
{
    if (pWindow != nullptr)
        Sdk::GuiGuard("showing a HUD window", [&] { pWindow->setVisible(bVisible); });
}

// CEGUI throws when a window is given a font name it does not know, hence the isDefined test. A
// font that failed to load leaves the window with the font it had.
void SetFontIfDefined(CEGUI::Window* pWindow, const char* szFont)
{
    if (pWindow != nullptr && CEGUI::FontManager::getSingleton().isDefined(szFont))
        Sdk::GuiGuard("setting a HUD font", [&] { pWindow->setProperty("Font", szFont); });
}
} // namespace

// Each name serves twice in LoadFonts: as the CEGUI font name tested for being defined, and as the
// file name once the folder and ".font" are added. The two must therefore agree for every entry.
const std::array<const char*, CGuiMatch::FONT_COUNT>& CGuiMatch::GetFontNames()
{
    // FONT_COUNT has to match the number of names: a larger count would fill the end of the array
    // with null pointers, which LoadFonts would then pass on as names.
    static const std::array<const char*, FONT_COUNT> s_aszFonts = {
        "Trebuchet-8",   "Trebucheti-8",  "Time",         "Cooldown-14",         "Typo_1",
        "Typo_SC",       "Qlassik_TB-8",  "Qlassik_TB-7", "Qlassik_TB-6",        "Qlassik_TB-10",
        "Qlassik_TB-12", "Qlassik_TB-14", "Arial-10",     "Qlassik_TB-8-Border", "Qlassik_TB-12-Border"};
    return s_aszFonts;
}

CGuiMatch::CGuiMatch() = default;

// Also runs for a HUD whose Init was never called, so the members are tested or reset in ways that
// accept null, and the layout is touched only when m_bInitialised is set.
CGuiMatch::~CGuiMatch()
{
    // The HUD's windows, thousands in a crowded match, go at once.
    GuiData::CWindowTeardown kTeardown;
    // The menu and the options layout close first, while the windows and members of the HUD are
    // still there.
    if (m_bMenuOpen)
        CloseMenu();
    if (m_bOptionsOpen)
        CloseOptionsLayout();
    if (m_pMenuCommands)
    {
        m_pMenuCommands->RemoveAll();
        m_pMenuCommands->Release();
        m_pMenuCommands.reset();
    }
    // The texts come before the bars because each text is a child of its bar. Destroying a bar
    // takes its children with it, which would leave the text member pointing at a dead window. The
    // loop walks the addresses of the members so that it can null them too.
    for (CEGUI::Window** ppWindow : {&m_pIncantText, &m_pConcentText, &m_pIncantBar, &m_pConcentBar})
    {
        if (*ppWindow != nullptr)
            GuiData::DestroyWindow(*ppWindow);
        *ppWindow = nullptr;
    }
    DestroyGameStatsRows();
    // The chat holds a plain pointer to the host, so it has to go before the host does.
    m_pChat.reset();
    m_pChatHost.reset();
    m_pMessageLog.reset();
    m_pStatHero.reset();
    m_pChestGauge.reset();
    m_pInfoGame.reset();
    m_pLifeBar.reset();
    m_pManaBar.reset();
    m_pExperienceBar.reset();
    // An open shop is closed through the button manager, which owns it, before that manager is
    // destroyed.
    if (m_pButtons && m_pButtons->IsShopOpen())
        m_pButtons->CloseShop();
    m_pButtons.reset();
    // The chat's write panel belongs to the layout and not to a member here, so it is emptied and
    // hidden by name. Without Init no lookup is made.
    if (CEGUI::Window* pWrite = m_bInitialised ? Find(CGuiChat::MATCH_PANEL) : nullptr)
    {
        GuiData::SetText(pWrite, "");
        SetVisibleIfFound(pWrite, false);
    }
    m_pHintToolTip.reset();
    m_pSpellToolTip.reset();
    m_pTitlePopUp.reset();
    ReleaseHud2();
    m_pMiniMap.reset();
    UnsubscribeAll();
    // Moves the active bars to the free list, the only list that DeleteLifeBars clears. Both calls
    // are needed to destroy all the bars, and both must come before the layer that holds their
    // windows goes.
    RecycleLifeBars();
    m_vpEventMarkers.clear();
    DeleteLifeBars();
    DeleteDamageMarkers();
    // Comes after the life bars and damage markers, whose windows stand in these layers.
    DestroySceneLayers();
    // A HUD that was never initialised has loaded no layout, so there is none to unload.
    if (!m_bInitialised)
        return;
    // The leftovers are logged while the layout's tree still exists; after UnloadLayout there
    // would be nothing to list.
    LogWindowsLeftBehind();
    LogTreeWindows("at the release");
    UnloadLayout();
}

// Loads the fonts that CEGUI does not know yet, so a second match does not load them again.
// Without a GUI manager, GUI system or font manager it does nothing.
void CGuiMatch::LoadFonts()
{
    CGuiManager* pManager = CGuiManager::GetCurrent();
    CEGUI::FontManager* pFonts = CEGUI::FontManager::getSingletonPtr();
    if (pManager == nullptr || pManager->GetGuiSystem() == nullptr || pFonts == nullptr)
        return;
    // A font that does not load is one warning: the windows keep the default font.
    for (const char* szFont : GetFontNames())
        if (!pFonts->isDefined(szFont))
            pManager->GetGuiSystem()->LoadFont(std::string(FONT_FOLDER) + szFont + ".font");
}

// Goes through the game's GUI actor when that has a GUI system, and otherwise straight to the
// current GUI manager, which is given the full path instead of the layout's short name. Returns
// false when neither way is available.
bool CGuiMatch::LoadLayout(const char* szLayout)
{
    CActorGame* pGame = GetActorGame();
    if (CActorGui* pGui = pGame ? pGame->GetGui() : nullptr; pGui != nullptr && pGui->GetGuiSystem() != nullptr)
        return pGui->LoadLayout(szLayout, false);
    CGuiManager* pManager = CGuiManager::GetCurrent();
    Sdk::CGuiSystem* pSystem = pManager ? pManager->GetGuiSystem() : nullptr;
    if (pSystem == nullptr || pSystem->GetFileSystem() == nullptr)
        return false;
    return pManager->LoadLayout(pSystem->GetFileSystem()->GetFullPath(Sdk::CPath(szLayout)).ToString(), false) !=
           nullptr;
}

// Picks its way by the same test as LoadLayout, so that a layout leaves through the side that
// loaded it. bTransition counts only on the GUI actor's way; the manager's way passes false.
void CGuiMatch::UnloadLayout(const char* szLayout, bool bTransition)
{
    CActorGame* pGame = GetActorGame();
    if (CActorGui* pGui = pGame ? pGame->GetGui() : nullptr; pGui != nullptr && pGui->GetGuiSystem() != nullptr)
    {
        pGui->UnloadLayout(szLayout, bTransition);
        return;
    }
    CGuiManager* pManager = CGuiManager::GetCurrent();
    Sdk::CGuiSystem* pSystem = pManager ? pManager->GetGuiSystem() : nullptr;
    if (pSystem != nullptr && pSystem->GetFileSystem() != nullptr)
        pManager->HideLayout(pSystem->GetFileSystem()->GetFullPath(Sdk::CPath(szLayout)).ToString(), false);
}

// A name the layout lacks gives a log line and nothing more, so Init can run through its list of
// names without testing each one.
void CGuiMatch::MarkHudWindow(const char* szName)
{
    // The mark is a user string of the window: the GUI layer reads it.
    if (CEGUI::Window* pWindow = Find(szName))
        Sdk::GuiGuard("marking a HUD window", [&] { pWindow->setUserString(HUD_MARK, "true"); });
    else
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The match layout lacks the window \"%s\"", szName);
}

// The order matters: fonts before the layout that uses them, the layout before any Find, and the
// scene layers before the parts that are handed one of them.
void CGuiMatch::Init(const CSettings& kSettings)
{
    m_kSettings = kSettings;
    // Set before the layout is loaded, so that the destructor unloads it even when the root window
    // turns out to be missing.
    m_bInitialised = true;
    // Made here rather than at construction: a HUD without GUI makes no window.
    m_pHintToolTip = std::make_unique<CGuiHintToolTip>();
    m_pSpellToolTip = std::make_unique<CGuiSortToolTip>();
    LoadFonts();
    LoadLayout();
    // The root may stay null. The code that adds windows to it tests for that, and Init still
    // completes with those windows left out.
    m_pRoot = Find(ROOT);
    if (m_pRoot == nullptr)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The match layout lacks the window \"%s\"", ROOT);
    // Taken before the layers, casting bars and other windows below are created, so the list tells
    // the layout's windows from those added later.
    m_vstrLoadedWindows = ListTreeWindows();
    LogTreeWindows("at the load");
    Subscribe<&CGuiMatch::OnMatchMouseUp>(GetWindow(ROOT), "MouseButtonUp");
    m_bBlazeKeyHeld = false;
    // Must precede the damage windows and the arrow: CGuiDamageWindows receives the pointer
    // m_pMarksLayer by value and would get null if it were made earlier.
    CreateSceneLayers();
    m_pDamageWindows = std::make_unique<CGuiDamageWindows>(m_pMarksLayer);
    m_pTitlePopUp = std::make_unique<CGuiMatchTitlePopUp>(m_pRoot, NextWindowNumber());
    m_pMiniMap = std::make_unique<CGuiMiniMap>();
    InitHud2();
    if (m_pRoot != nullptr)
        Sdk::GuiGuard("creating the objective arrow",
                      [&]
                      {
                          // The member is set as soon as the window exists, before it has a
                          // parent, so DestroySceneLayers can still destroy it if a later step of
                          // this block fails.
                          m_pScreenArrow = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage",
                                                                                             "ObjectiveArrow");
                          m_pScreenArrow->setSize(CEGUI::USize(CEGUI::UDim(0.03f, 0), CEGUI::UDim(0.03f, 0)));
                          // Sizes and positions here are fractions of the parent. The marks layer
                          // covers the whole root, so 0.125 puts the arrow's corner at pixel 240
                          // on a root 1920 pixels wide.
                          m_pScreenArrow->setPosition(CEGUI::UVector2(CEGUI::UDim(0.125f, 0), CEGUI::UDim(0.125f, 0)));
                          m_pScreenArrow->setProperty("FrameEnabled", "false");
                          m_pScreenArrow->setProperty("BackgroundEnabled", "false");
                          m_pScreenArrow->setProperty("Image", "Marrak/ArrowObjective");
                          m_pScreenArrow->setVisible(false);
                          GetMarksLayer()->addChild(m_pScreenArrow);
                      });
    // The titles name the teams by their colours in the player's language.
    SetTeamTitle(1, GuiData::GetLocalizedText("BlueTeam").c_str());
    SetTeamTitle(2, GuiData::GetLocalizedText("RedTeam").c_str());
    m_pTeamBoxes = Find("Match/TeamBox");
    SetVisibleIfFound(m_pTeamBoxes, true);
    // Index 0 holds the units and index 1 the tens, for seconds and minutes alike.
    m_aiSeconds = {0, 0};
    m_aiMinutes = {0, 0};
    m_uiClockMs = 0;
    m_uiPanelTimer = 0;
    // The chat's lines go into the message log, the HUD's chat history.
    if (CGameActorsHost* pHost = GetGameActorsHost())
        m_pChatHost = pHost->MakeMatchChatHost([this](const std::string& strMarkup) { AddMessage(strMarkup); },
                                               kSettings.m_bLiveMatch);
    // Made after the host, whose pointer it takes. Without a game actors host that pointer is
    // null, and the chat is still created.
    m_pChat = std::make_unique<CGuiChat>(true, nullptr, m_pChatHost.get());
    if (CEGUI::Window* pConsign = Find("Match/Objective/Consign"))
        SetFontIfDefined(pConsign, "Trebuchet-8");
    // The kill feed ends left of the hero panel (from 0.3 of the width): a
    // longer line wraps instead of running under the panel.
    m_pMessageLog = std::make_unique<CGuiMatchMessageList>("HistoChat", 0.56f, 1.0f);
    m_pStatHero = std::make_unique<CGuiStatHero>();
    m_pChestGauge = std::make_unique<CGuiMatchChestGauge>(kSettings.m_fMaxStockableLove);
    m_pInfoGame = std::make_unique<CGuiMatchMessageList>("InfoGame", 0.47f, 0.58f);
    m_pClock = Find("Match/Horloge");
    SetFontIfDefined(m_pClock, "Time");
    // The clock starts hidden. UpdateClock keeps counting meanwhile and writes the text only once
    // the window is really visible.
    SetVisibleIfFound(m_pClock, false);
    if (CEGUI::Window* pMenu = Find("Match/BackgroundMenu"))
    {
        MarkHudWindow("Match/BackgroundMenu");
        SetVisibleIfFound(pMenu, true);
    }
    m_pTeam1Score = Find("Match/BackgroundMenu/Team1_Score");
    m_pTeam2Score = Find("Match/BackgroundMenu/Team2_Score");
    if (CEGUI::Window* pRounds = Find("Match/BackgroundMenu/RoundCount"))
        GuiData::SetText(pRounds, "/" + std::to_string(kSettings.m_iRoundsNumber));
    m_uiAlertClock = 0;
    m_pAlert = Find("Match/Alert");
    // ShowAlertText shows the alert again when there is something to tell; UpdateAlert hides it
    // once the fade is over.
    SetVisibleIfFound(m_pAlert, false);
    if (CEGUI::Window* pMessage = Find("Match/Alert/Message"))
    {
        Sdk::GuiGuard("colouring the alert",
                      [&] { pMessage->setProperty("TextColours", "tl:FFffcc00 tr:FFffcc00 bl:FFffcc00 br:FFffcc00"); });
        SetFontIfDefined(pMessage, "Qlassik_TB-12-Border");
    }
    m_pLifeBar = std::make_unique<CGuiValueBar>(false, "Match/Vie", "Match/ValueVie");
    m_pManaBar = std::make_unique<CGuiValueBar>(false, "Match/Mana", "Match/ValueMana");
    m_pExperienceBar = std::make_unique<CGuiValueBar>(false, "Match/Level");
    m_pButtons = std::make_unique<CGuiManagerButtonImpl>();
    WriteShortcutLabels();
    BindMenuKeys();
    // The target panel stays hidden.
    SetVisibleIfFound(Find("Match/Target"), false);
    if (CEGUI::Window* pTitle = Find("Match/Objective/Title"))
    {
        SetFontIfDefined(pTitle, "Qlassik_TB-12");
        GuiData::SetText(pTitle, GuiData::GetLocalizedText("OBJECTIF"));
    }
    GuiData::SetTextByName("Match/BackgroundMenu/Respawn_Text", GuiData::GetLocalizedText("RESPAWN"));
    // The statistics rows come at the first frame: a level launched at start
    // or a replay gives its players only after this init.
    InitGameStatsPanel();
    // Connects the three menu buttons and the spell icons of the team boxes, which have to exist
    // in the loaded layout by now.
    SubscribeBackgroundMenu(true);
    SubscribeStateIcons();
    for (const char* szName :
         {"Match/Objective", "Match/NameHero", "Match/HabBarLife", "Match/Vie", "Match/Mana", "Match/CornerBarLife",
          "Match/CornerBarMana", "Match/ValueVie", "Match/ValueMana", "Match/NumLevel", "Match/ChestData", "Match/Shop",
          "Match/BackgroundMenu/mapButton", "Match/BackgroundMenu/menuButton", "Match/BackgroundMenu/TeamButton",
          "Match/BackgroundMenu/StatsButton"})
        MarkHudWindow(szName);
    // Game mode 1 is the single mode in which the chest data stays hidden.
    SetVisibleIfFound(Find("Match/ChestData"), kSettings.m_iGameMode != 1);
    // Both bars take their place from the life bar of the layout, so the call needs the layout
    // loaded. They stay hidden until a cast of the viewed hero starts.
    CreateCastingBar("ThalkLook/IncantationProgress", "IncantBar", "IncantText", m_pIncantBar, m_pIncantText);
    CreateCastingBar("ThalkLook/ConcentrationProgress", "ConcentBar", "ConcentText", m_pConcentBar, m_pConcentText);
    m_uiPulseMs = 0;
    SetObjective(1, 0);
    SetObjective(2, 0);
    LogTreeWindows("after the init");
}

// Builds a small tree under the root: "Scene" holds "Plates" and then "Marks". Without a root it
// makes nothing, and the three layer pointers stay as they were.
void CGuiMatch::CreateSceneLayers()
{
    if (m_pRoot == nullptr)
        return;
    Sdk::GuiGuard("creating the scene's layers",
                  [&]
                  {
                      CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
                      // Each layer fills its parent, so a fraction of a layer is the same fraction
                      // of the root. PlaceLifeBars counts on this when it mixes positions with
                      // sizes divided by the root's.
                      auto layer = [&](const char* szName, CEGUI::Window& kParent)
                      {
                          CEGUI::Window* pLayer = kWindows.createWindow("DefaultWindow", szName);
                          pLayer->setArea(
                              CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
                          // A layer covers the whole screen; if it did not let the mouse through,
                          // it would take the clicks meant for what lies beneath it.
                          pLayer->setMousePassThroughEnabled(true);
                          // Windows that stand partly outside the parent are not cut off at its
                          // edge.
                          pLayer->setClippedByParent(false);
                          kParent.addChild(pLayer);
                          return pLayer;
                      };
                      m_pSceneLayer = layer("Scene", *m_pRoot);
                      // The markers over the plates; neither moves when a child is raised.
                      m_pPlatesLayer = layer("Plates", *m_pSceneLayer);
                      m_pMarksLayer = layer("Marks", *m_pSceneLayer);
                      m_pPlatesLayer->setZOrderingEnabled(false);
                      m_pMarksLayer->setZOrderingEnabled(false);
                  });
    // The connection is kept so that DestroySceneLayers can cut it before the window it watches is
    // destroyed.
    m_kSceneKeeper = HudWindows::KeepAtBack(m_pSceneLayer);
    // The HUD's root under the mini-map, the replay panel and the other
    // layouts shown over the match, whatever raised it (a click on the
    // scene, a timer brought to the front).
    m_kRootKeeper = HudWindows::KeepAtBack(m_pRoot);
}

// May run when no layer was ever made: each connection and pointer is tested first and cleared
// afterwards, so a second call does nothing.
void CGuiMatch::DestroySceneLayers()
{
    // The keepers are disconnected before any window goes, so that none of them reacts to the
    // destruction. Each connection is then replaced by an empty one, which isValid reports as
    // unset.
    for (CEGUI::Event::Connection* pKeeper : {&m_kSceneKeeper, &m_kRootKeeper})
        if (pKeeper->isValid())
        {
            (*pKeeper)->disconnect();
            *pKeeper = CEGUI::Event::Connection();
        }
    // The arrow is a child of the marks layer. It is destroyed first, because the scene layer
    // takes its children along and m_pScreenArrow would then point at a dead window.
    if (m_pScreenArrow != nullptr)
        GuiData::DestroyWindow(m_pScreenArrow);
    m_pScreenArrow = nullptr;
    if (m_pSceneLayer != nullptr)
        GuiData::DestroyWindow(m_pSceneLayer);
    // Plates and marks went with their parent, the scene layer, so their pointers are only cleared
    // and not destroyed again.
    m_pSceneLayer = m_pPlatesLayer = m_pMarksLayer = nullptr;
}

// Tells whether a window overlaps the shown mini-map or the ground of the replay panel. A null or
// invisible window is under nothing. The damage markers and life bars use it to hide what would
// otherwise show through these panels.
bool CGuiMatch::IsUnderSeeThroughPanel(const CEGUI::Window* pWindow) const
{
    if (pWindow == nullptr || !pWindow->isEffectiveVisible())
        return false;
    // The unclipped rectangle is used so that a window partly cut off is still judged by its full
    // extent.
    const CEGUI::Rectf kWindow = pWindow->getUnclippedOuterRect().get();
    const auto meets = [&kWindow](const CEGUI::Rectf& kPanel)
    {
        // The comparisons are strict, so windows that merely touch do not meet: one ending at 200
        // and a panel starting at 200 give false. An area without width, as for a panel that is
        // not shown, meets nothing.
        return kPanel.getWidth() > 0.0f && kWindow.left() < kPanel.right() && kWindow.right() > kPanel.left() &&
               kWindow.top() < kPanel.bottom() && kWindow.bottom() > kPanel.top();
    };
    if (m_pMiniMap && meets(m_pMiniMap->GetShownArea()))
        return true;
    // The replay panel's ground, as dark as it is, still lets an edge marker read.
    const CEGUI::Window* pBack =
        m_pReplayRoot != nullptr && m_pReplayRoot->isChild("fond") ? m_pReplayRoot->getChild("fond") : nullptr;
    // The ground was looked up with isChild before getChild because getChild throws for a name it
    // does not find. No replay root or no such child gives null, and so false here.
    return pBack != nullptr && pBack->isEffectiveVisible() && meets(pBack->getUnclippedOuterRect().get());
}

// Creates a bar with its text inside and stores both in the caller's members through the
// references. Without the root or the life bar of the layout they keep the value they had, and the
// other casting methods accept a null bar.
void CGuiMatch::CreateCastingBar(const char* szLook, const char* szBar, const char* szText, CEGUI::Window*& pBar,
                                 CEGUI::Window*& pText)
{
    CEGUI::Window* pLife = Find("Match/Vie");
    if (m_pRoot == nullptr || pLife == nullptr)
        return;
    Sdk::GuiGuard("creating a casting bar",
                  [&]
                  {
                      CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
                      pBar = windows.createWindow(szLook, szBar);
                      const CEGUI::UVector2 kAt = pLife->getPosition();
                      const CEGUI::UDim kHeight = pLife->getHeight();
                      // Places the bar one and a half bar heights above the life bar's top, which
                      // leaves half a height free between them. With the life bar at 0.90 and a
                      // height of 0.02, the new bar starts at 0.87 and ends at 0.89.
                      pBar->setPosition(CEGUI::UVector2(
                          kAt.d_x, CEGUI::UDim(kAt.d_y.d_scale - 1.5f * kHeight.d_scale, kAt.d_y.d_offset)));
                      pBar->setSize(CEGUI::USize(CEGUI::UDim(0.12916667f, 0), kHeight));
                      pBar->setVisible(false);
                      m_pRoot->addChild(pBar);
                      pText = windows.createWindow("ThalkLook/StaticText", szText);
                      // The text fills the bar, so its size follows the bar's and needs no values
                      // of its own.
                      pText->setSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
                      pText->setProperty("FrameEnabled", "false");
                      pText->setProperty("BackgroundEnabled", "false");
                      pText->setProperty("VerticalAlignment", "Centre");
                      pText->setProperty("TextColours", "tl:FF000000 tr:FF000000 bl:FF000000 br:FF000000");
                      // Asking first matters: setting an undefined font would throw, and the text
                      // would be neither hidden nor attached to the bar.
                      if (CEGUI::FontManager::getSingleton().isDefined("Qlassik_TB-6"))
                          pText->setProperty("Font", "Qlassik_TB-6");
                      pText->setVisible(false);
                      // As a child of the bar the text is hidden together with it, which
                      // HideIncantationBar and HideConcentrationBar rely on.
                      pBar->addChild(pText);
                  });
}

// Returning true tells CEGUI that the event was handled; nothing else happens on a mouse release
// over the root.
bool CGuiMatch::OnMatchMouseUp(const CEGUI::EventArgs&)
{
    return true;
}

// Connects or disconnects the same set of windows, depending on bSubscribe. An event added to one
// branch needs its counterpart in the other.
void CGuiMatch::SubscribeBackgroundMenu(bool bSubscribe)
{
    Sdk::CGuiWindow* pStats = GetWindow("Match/BackgroundMenu/StatsButton");
    Sdk::CGuiWindow* pTeam = GetWindow("Match/BackgroundMenu/TeamButton");
    Sdk::CGuiWindow* pMenu = GetWindow("Match/BackgroundMenu/menuButton");
    if (bSubscribe)
    {
        Subscribe<&CGuiMatch::OnMenuButtonClicked>(pMenu, "Clicked");
        Subscribe<&CGuiMatch::OnStatsButtonClicked>(pStats, "Clicked");
        Subscribe<&CGuiMatch::OnTeamButtonClicked>(pTeam, "Clicked");
    }
    else
    {
        UnsubscribeEvent(pMenu, "Clicked");
        UnsubscribeEvent(pStats, "Clicked");
        UnsubscribeEvent(pTeam, "Clicked");
    }
    // Covers four boxes of five icons, with names from "Match/TeamBox/Player1/Sort1" to
    // "Match/TeamBox/Player4/Sort5".
    for (int iBox = 1; iBox <= 4; ++iBox)
        for (int iSpell = 1; iSpell <= 5; ++iSpell)
        {
            Sdk::CGuiWindow* pIcon =
                GetWindow("Match/TeamBox/Player" + std::to_string(iBox) + "/Sort" + std::to_string(iSpell));
            // A layout with fewer boxes or icons is accepted: the missing ones are passed over
            // without a log line.
            if (pIcon == nullptr)
                continue;
            if (bSubscribe)
            {
                Subscribe<&CGuiMatch::OnTeamBoxSpellEnter>(pIcon, "MouseEnter");
                Subscribe<&CGuiMatch::OnTeamBoxSpellLeave>(pIcon, "MouseLeave");
            }
            else
            {
                UnsubscribeEvent(pIcon, "MouseEnter");
                UnsubscribeEvent(pIcon, "MouseLeave");
            }
        }
}

// Shows the card of the spell under the mouse, with the key taken from the icon's picture. No
// spell object is needed, so the card can only be as right as the image set on the icon.
bool CGuiMatch::OnTeamBoxSpellEnter(const CEGUI::EventArgs& args)
{
    // The cast holds because this handler is connected to MouseEnter alone, whose arguments derive
    // from WindowEventArgs.
    CEGUI::Window* pIcon = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (pIcon == nullptr || !m_pSpellToolTip)
        return true;
    // getProperty throws for a property the window does not have, so its presence is tested first;
    // an icon without an image gives an empty key.
    const std::string strImage =
        pIcon->isPropertyPresent("Image") ? std::string(pIcon->getProperty("Image").c_str()) : std::string();
    // The spell's key is the image's own name, after its set.
    const std::size_t uiCut = strImage.find_last_of(":/");
    // Both ways of writing an image are covered: "set:ThalkLook image:ultime" gives "ultime", and
    // "Objet/win" gives "win". A name without ':' or '/' is used whole.
    const std::string strKey = uiCut == std::string::npos ? strImage : strImage.substr(uiCut + 1);
    // The card goes under the HUD's root, as the buttons' cards do: under the
    // small icon it took the box's alpha, and it never showed while the first
    // box's first icon was hidden. Whichever icon was entered, the card is
    // owned by that first icon.
    m_pSpellToolTip->ShowForWindow(SPELL_TOOL_TIP_PARENT, Find(SPELL_TOOL_TIP_ANCHOR), strKey, strImage,
                                   CGuiSortToolTip::KIND_SPELL);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD card: %s", strKey.c_str());
    return true;
}

// Hides the card only while it belongs to the anchor icon that OnTeamBoxSpellEnter names as owner.
// A card that has since been shown for another window stays up.
bool CGuiMatch::OnTeamBoxSpellLeave(const CEGUI::EventArgs&)
{
    const CEGUI::Window* pAnchor = Find(SPELL_TOOL_TIP_ANCHOR);
    if (m_pSpellToolTip && pAnchor != nullptr && m_pSpellToolTip->GetOwner() == pAnchor)
        m_pSpellToolTip->Hide();
    return true;
}

// Toggles the statistics panel by its own visible flag; without a panel the click is still
// reported as handled.
bool CGuiMatch::OnStatsButtonClicked(const CEGUI::EventArgs&)
{
    if (m_pGameStats != nullptr)
        SetVisibleIfFound(m_pGameStats, !m_pGameStats->isVisible());
    return true;
}

// Toggles the window that holds all the team boxes, so the boxes themselves keep their own state.
bool CGuiMatch::OnTeamButtonClicked(const CEGUI::EventArgs&)
{
    if (m_pTeamBoxes != nullptr)
        SetVisibleIfFound(m_pTeamBoxes, !m_pTeamBoxes->isVisible());
    return true;
}

// Replaces the camera for both the projection and the view test. Empty functions give the work
// back to the camera. An installed projector also lifts the frame rate limit in AddDamageMarker.
void CGuiMatch::SetProjector(CProjector fnProjector, CFrustumTest fnFrustum)
{
    m_fnProjector = std::move(fnProjector);
    m_fnFrustum = std::move(fnFrustum);
}

// Turns a world point into fractions of the root window, from 0 at the left or top to 1 at the
// right or bottom. Pixel 960, 540 on a root of 1920 by 1080 gives 0.5, 0.5. The result is false
// for a point off the screen, although fX and fY are then already written; only a true result
// makes them usable.
bool CGuiMatch::GetProjection(const NiPoint3& kWorld, float& fX, float& fY) const
{
    // The projector's answer is passed on as it is, without the range test made below for the
    // camera.
    if (m_fnProjector)
        return m_fnProjector(kWorld, fX, fY);
    if (m_pRoot == nullptr)
        return false;
    const CEGUI::Sizef kSize = m_pRoot->getPixelSize();
    // A root without size would lead to a division by zero further down.
    if (kSize.d_width <= 0.0f || kSize.d_height <= 0.0f)
        return false;
    float fPixelX = 0.0f;
    float fPixelY = 0.0f;
    if (!GetCameraWindowPoint(kWorld, static_cast<int>(kSize.d_width), static_cast<int>(kSize.d_height), fPixelX,
                              fPixelY))
        return false;
    fX = fPixelX / kSize.d_width;
    fY = fPixelY / kSize.d_height;
    return fX >= 0.0f && fX <= 1.0f && fY >= 0.0f && fY <= 1.0f;
}

// An installed source of the viewed hero, when there is one, goes before the local hero of the
// match. Null means that there is no match or no such hero, and callers have to allow for it.
CCharacter* CGuiMatch::GetViewedHero() const
{
    if (m_fnViewedHero)
        return m_fnViewedHero();
    CActorMatch* pMatch = GetActorMatch();
    return pMatch ? pMatch->GetLocalHero() : nullptr;
}

// Returns a new vector of plain pointers: the caller may change the list freely, but the
// characters are not its own to delete.
std::vector<CCharacter*> CGuiMatch::GetHeroes() const
{
    if (m_fnHeroes)
        return m_fnHeroes();
    CActorMatch* pMatch = GetActorMatch();
    return pMatch ? std::vector<CCharacter*>(pMatch->GetHeroes().begin(), pMatch->GetHeroes().end())
                  : std::vector<CCharacter*>();
}

// The null test comes first for a reason: with no viewed hero, a null character would otherwise
// compare equal to it and pass.
bool CGuiMatch::IsViewedHero(const CCharacter* pCharacter) const
{
    return pCharacter != nullptr && Sdk::DynamicCast<const CHero>(pCharacter) != nullptr &&
           pCharacter == GetViewedHero();
}

// Returns the HUD to its state at the start of a round. The two flags are reset even when the
// buttons do not exist yet.
void CGuiMatch::ResetRoundFlags()
{
    m_bShortcutsShown = false;
    m_bOverlaysHidden = false;
    if (!m_pButtons)
        return;
    m_pButtons->ResetSpellButtons();
    // The shop is made separately from the buttons and may still be null here.
    if (CGuiNewSortShop* pShop = m_pButtons->GetSpellShop())
        pShop->MakeAllAvailable();
}

// Has to be called before a character is destroyed, because the markers keep a plain pointer to
// it. The markers themselves stay in the list and run on to their own end.
void CGuiMatch::ForgetCharacter(const CCharacter* pCharacter)
{
    for (const auto& pMarker : m_vpDamageMarkers)
        if (pMarker->GetCharacter() == pCharacter)
            pMarker->ForgetCharacter();
}

// ---- Clock and scores ----

void CGuiMatch::UpdateClock(std::uint32_t uiElapsedMs)
{
    m_uiClockMs += uiElapsedMs;
    if (m_uiClockMs >= 1000)
    {
        // Flips on each tick, so GetClockText shows the colon in one second and a blank in the
        // next.
        m_bClockBlink = !m_bClockBlink;
        m_uiClockMs = 0;
        bool bCarry = true;
        // Works like an odometer, from the units of the seconds upwards, and stops at the first
        // digit that does not overflow. 09:59 becomes 10:00 by resetting three digits and raising
        // the fourth; 59:59 wraps to 00:00.
        const std::int32_t aiLimits[4] = {9, 5, 9, 5};
        std::int32_t* apiDigits[4] = {&m_aiSeconds[0], &m_aiSeconds[1], &m_aiMinutes[0], &m_aiMinutes[1]};
        for (std::size_t i = 0; i < 4 && bCarry; ++i)
        {
            // Tests with >= rather than ==, because SetBriefingTime can store a tens digit above
            // its limit. For 100 minutes the tens hold 10, and the next carry that reaches them
            // resets them to 0.
            bCarry = *apiDigits[i] >= aiLimits[i];
            *apiDigits[i] = bCarry ? 0 : *apiDigits[i] + 1;
        }
    }
    // The text is written only while the clock and all its parents are visible; the digits have
    // advanced either way.
    if (m_pClock != nullptr && m_pClock->isEffectiveVisible())
        GuiData::SetText(m_pClock, GetClockText());
}

// Reads the digits from the tens down, the reverse of their order in the arrays. Minutes {7, 0}
// and seconds {5, 3} give "07:35", or "07 35" in the blank half of the blink.
std::string CGuiMatch::GetClockText() const
{
    return std::to_string(m_aiMinutes[1]) + std::to_string(m_aiMinutes[0]) + (m_bClockBlink ? ":" : " ") +
           std::to_string(m_aiSeconds[1]) + std::to_string(m_aiSeconds[0]);
}

// Uses the same digits as the clock, but with a steady colon. A briefing puts a minus in front, as
// in "-07:35", for time that runs before the start.
std::string CGuiMatch::GetElapsedText(bool bBriefing) const
{
    return std::string(bBriefing ? "-" : "") + std::to_string(m_aiMinutes[1]) + std::to_string(m_aiMinutes[0]) + ":" +
           std::to_string(m_aiSeconds[1]) + std::to_string(m_aiSeconds[0]);
}

// Cuts the fraction off and writes at least two digits each for minutes and seconds: 125.9 gives
// "02:05". The minutes are not wrapped into hours, so 6000 gives "100:00".
std::string CGuiMatch::FormatBriefingTime(float fSeconds)
{
    // The range is limited before the cast because converting a float that does not fit the
    // integer type is undefined. NaN and infinity are tested apart and count as 0.
    const float fClamped = std::isfinite(fSeconds) ? std::clamp(fSeconds, 0.0f, 2.0e9f) : 0.0f;
    const long long iWhole = static_cast<long long>(fClamped);
    const long long iMinutes = iWhole / 60;
    const long long iSeconds = iWhole % 60;
    return std::to_string(iMinutes / 10) + std::to_string(iMinutes % 10) + ":" + std::to_string(iSeconds / 10) +
           std::to_string(iSeconds % 10);
}

// Sets the digits of the HUD clock and shows the same time as an alert. UpdateClock goes on
// counting from the digits left here.
void CGuiMatch::SetBriefingTime(float fSeconds)
{
    const float fClamped = std::isfinite(fSeconds) ? std::clamp(fSeconds, 0.0f, 2.0e9f) : 0.0f;
    const long long iWhole = static_cast<long long>(fClamped);
    const long long iMinutes = std::min<long long>(iWhole / 60, 999999);
    const long long iSeconds = iWhole % 60;
    // Stored units first, as UpdateClock expects: 125.9 seconds give seconds {5, 0} and minutes
    // {2, 0}.
    m_aiSeconds = {static_cast<std::int32_t>(iSeconds % 10), static_cast<std::int32_t>(iSeconds / 10)};
    m_aiMinutes = {static_cast<std::int32_t>(iMinutes % 10), static_cast<std::int32_t>(iMinutes / 10)};
    // Each call restarts the fade through ShowAlertText, so the alert stays opaque while the
    // briefing keeps calling and fades after the last call.
    ShowFormattedAlert("BRIEFING_TIME", {{"TIME_REMAINING", FormatBriefingTime(fSeconds)}});
}

// Needs both score windows even though it writes one. A team other than 1 writes the second score.
void CGuiMatch::SetTeamScore(std::int32_t iTeam, std::int32_t iScore)
{
    if (m_pTeam1Score == nullptr || m_pTeam2Score == nullptr)
        return;
    GuiData::SetText(iTeam == 1 ? m_pTeam1Score : m_pTeam2Score,
                     "#color#ffFFFFFF" + std::to_string(iScore) + "#/color#");
}

// ---- Message log and kill feed ----

void CGuiMatch::AddMessage(const std::string& strMarkup)
{
    // Before Init, or with an empty text, the line is dropped and not logged either. A key whose
    // formatted text comes out empty therefore leaves no blank row in the feed.
    if (!m_pMessageLog || strMarkup.empty())
        return;
    m_pMessageLog->AddLine(strMarkup);
    // The line as it shows, for the run's log: peers compare their feeds.
    // The HUD's own markers go first; the escapes of the names after them.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD line: %s",
                      Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strMarkup)).c_str());
}

std::string CGuiMatch::GetFormattedText(const std::string& strKey, const std::map<std::string, std::string>& kParams)
{
    return CGuiToolTip::GetFormattedLocalizedText(strKey, kParams);
}

// The login is escaped before the colour tags are added around it, so characters in it that look
// like markup show as text and cannot change the rest of the line.
std::string CGuiMatch::TeamName(std::int32_t iTeam, const std::string& strName)
{
    return std::string(iTeam == 1 ? TEAM1_COLOUR : TEAM2_COLOUR) + Sdk::EscapeGuiMarkup(strName) + END_COLOUR;
}

// Tests the highest step first, after cutting off the fraction: 2.9 counts as 2 and gives
// "DoubleKill", and 5 or more gives "MegaKill". Anything below 2, and a value that is not finite,
// ends at "OneKill".
const char* CGuiMatch::GetStreakKey(float fKillStreak)
{
    const float fWhole = std::isfinite(fKillStreak) ? std::trunc(fKillStreak) : 0.0f;
    if (fWhole >= 5.0f)
        return "MegaKill";
    if (fWhole >= 4.0f)
        return "QuadKill";
    if (fWhole >= 3.0f)
        return "TripleKill";
    if (fWhole >= 2.0f)
        return "DoubleKill";
    return "OneKill";
}

// Returns null when there is nothing to tell, which is the case below 3. A count of 3 and of 4
// each has its own key, and from 5 on the key stays "SuxxorMaster".
const char* CGuiMatch::GetDeathStreakKey(float fDeathStreak)
{
    if (fDeathStreak == 3.0f)
        return "Suxxor3";
    if (fDeathStreak == 4.0f)
        return "Suxxor4";
    if (fDeathStreak > 4.0f)
        return "SuxxorMaster";
    return nullptr;
}

// Does two things for a hero: it puts his name under "Target", which the caller's own line needs
// afterwards, and it adds a line if his run of deaths deserves one. The name is set even without
// such a line. For other characters kParams is left alone.
void CGuiMatch::AppendStreakLine(const CCharacter& kVictim, std::map<std::string, std::string>& kParams)
{
    const CHero* pHero = Sdk::DynamicCast<const CHero>(&kVictim);
    if (pHero == nullptr)
        return;
    kParams["Target"] = TeamName(pHero->GetTeam(), pHero->GetLogin());
    if (const char* szKey = GetDeathStreakKey(pHero->GetStatistic(STAT_DEATHS_WITHOUT_KILL)))
        AddMessage(GetFormattedText(szKey, kParams));
}

// Picks one text key from the kinds of killer and victim and fills the placeholders for it on the
// way. The line about the victim's run of deaths comes before the kill line, since
// AppendStreakLine adds it at once.
void CGuiMatch::ReportKill(CCharacter* pKiller, CCharacter* pVictim)
{
    if (pVictim == nullptr)
        return;
    CHero* pKillerHero = Sdk::DynamicCast<CHero>(pKiller);
    CHero* pVictimHero = Sdk::DynamicCast<CHero>(pVictim);
    std::map<std::string, std::string> kParams;
    // A hero who killed himself is told before anything else and returns, so he gets no line about
    // his run of deaths. The null test keeps two characters who are not heroes from counting as
    // the same hero.
    if (pKillerHero != nullptr && pKillerHero == pVictimHero)
    {
        kParams["Target"] = TeamName(pKillerHero->GetTeam(), pKillerHero->GetLogin());
        AddMessage(GetFormattedText("FumbleKill", kParams));
        return;
    }
    AppendStreakLine(*pVictim, kParams);
    const bool bBoss = pVictimHero == nullptr && pVictim->IsBoss();
    // The boss's name is a key for the localized text; the translation is escaped after the
    // lookup, because escaping the key could make the lookup miss.
    if (bBoss)
        kParams["Boss"] = std::string(BOSS_COLOUR) +
                          Sdk::EscapeGuiMarkup(CGuiToolTip::GetLocalizedText(pVictim->GetName())) + END_COLOUR;
    const char* szKey = nullptr;
    // With no killer, only a hero's death is told. His name is already in "Target" from
    // AppendStreakLine.
    if (pKiller == nullptr)
        szKey = pVictimHero != nullptr ? "FumbleKill" : nullptr;
    else if (pKillerHero != nullptr)
    {
        if (pVictimHero != nullptr)
        {
            kParams["Killer"] = TeamName(pKillerHero->GetTeam(), pKillerHero->GetLogin());
            // A kill within one's own team gets its own key whatever the streak; only a kill on
            // the other team is graded by the killer's streak.
            szKey = pKillerHero->GetTeam() == pVictimHero->GetTeam()
                        ? "TeamKill"
                        : GetStreakKey(pKillerHero->GetStatistic(STAT_KILL_WITHOUT_DYING));
        }
        else if (bBoss)
        {
            // A boss kill is credited to the whole team, so the line carries the team's localized
            // name and not the hero's login.
            kParams["Team"] = std::string(pKillerHero->GetTeam() == 1 ? TEAM1_COLOUR : TEAM2_COLOUR) +
                              CGuiToolTip::GetLocalizedText(pKillerHero->GetTeam() == 1 ? "BlueTeam" : "RedTeam") +
                              END_COLOUR;
            szKey = "BossKill";
        }
    }
    else
    {
        // The line names the hero or the boss: the other placeholder shows nothing.
        kParams.emplace("Target", "");
        // emplace leaves a key alone that already has a value. With a hero as victim "Target"
        // keeps his name and only "Boss" becomes empty; with a boss it is the other way round.
        kParams.emplace("Boss", "");
        szKey = "MonsterKill";
    }
    // A boss with no killer, or a kind the feed does not tell, gives no line.
    if (szKey != nullptr)
        AddMessage(GetFormattedText(szKey, kParams));
}

// A hero's line takes his name from AppendStreakLine, which therefore has to run first. A boss has
// a line of its own, and any other victim gives none.
void CGuiMatch::ReportDoorKill(const void*, CCharacter* pVictim)
{
    if (pVictim == nullptr)
        return;
    std::map<std::string, std::string> kParams;
    if (Sdk::DynamicCast<CHero>(pVictim) != nullptr)
    {
        AppendStreakLine(*pVictim, kParams);
        AddMessage(GetFormattedText("DoorKill", kParams));
    }
    else if (pVictim->IsBoss())
    {
        kParams["Boss"] = std::string(BOSS_COLOUR) +
                          Sdk::EscapeGuiMarkup(CGuiToolTip::GetLocalizedText(pVictim->GetName())) + END_COLOUR;
        AddMessage(GetFormattedText("DoorBossKill", kParams));
    }
}

// The line tells the team of the carrier, not the carrier himself; a null carrier gives no line.
void CGuiMatch::ReportTreasureFirstTake(CCharacter* pCarrier)
{
    if (pCarrier == nullptr)
        return;
    const bool bBlue = pCarrier->GetTeam() == 1;
    AddMessage(
        GetFormattedText("TreasureFirstTime",
                         {{"Team", std::string(bBlue ? TEAM1_COLOUR : TEAM2_COLOUR) +
                                       CGuiToolTip::GetLocalizedText(bBlue ? "BlueTeam" : "RedTeam") + END_COLOUR}}));
}

// ---- Damage markers ----

void CGuiMatch::AddDamageMarker(CCharacter* pCharacter, std::int32_t iColourKind, float fValue, std::int32_t iKind,
                                std::int32_t iSource)
{
    // A value that is not finite is refused here, before it can be shown as a number.
    if (pCharacter == nullptr || !std::isfinite(fValue))
        return;
    // New markers are left out while the game runs below the minimum frame rate, so that a slow
    // scene is not burdened further. With an installed projector the rate is not looked at.
    if (Sdk::CGame* pGame = Sdk::GetGame(); pGame != nullptr && !m_fnProjector)
        if (static_cast<int>(pGame->GetFrameRate()) < static_cast<int>(MIN_MARKER_FRAME_RATE))
            return;
    NiPoint3 kPosition;
    pCharacter->GetScenePosition(kPosition);
    // The view test uses the point on the ground, at height 0, below the character. The radius
    // given with it leaves room, so a character near the edge of the view still counts.
    const NiPoint3 kGround(kPosition.x, kPosition.y, 0.0f);
    const bool bInView =
        m_fnFrustum ? m_fnFrustum(kGround, MARKER_FRUSTUM_RADIUS) : IsInCameraFrustum(kGround, MARKER_FRUSTUM_RADIUS);
    if (!bInView)
        return;
    // The oldest marker ends when one more would pass the bound.
    if (m_vpDamageMarkers.size() >= MAX_DAMAGE_MARKERS)
        m_vpDamageMarkers.erase(m_vpDamageMarkers.begin());
    // A marker over one still shown on the character takes the lowest free row.
    const auto taken = [&](std::int32_t iRow)
    {
        // A row counts as taken only by a marker of the same character; markers over others may
        // use the same row.
        return std::any_of(m_vpDamageMarkers.begin(), m_vpDamageMarkers.end(),
                           [&](const auto& pMarker)
                           { return pMarker->GetCharacter() == pCharacter && pMarker->GetRow() == iRow; });
    };
    // Looks for the first gap: with rows 0 and 2 taken the new marker gets row 1. The search ends
    // because the list is bounded. It runs after the oldest marker was removed, so that marker's
    // row can be used again.
    std::int32_t iRow = 0;
    while (taken(iRow))
        ++iRow;
    m_vpDamageMarkers.push_back(std::make_unique<CGuiDamage>(NextWindowNumber(), pCharacter, iColourKind, fValue, iKind,
                                                             iSource, m_pDamageWindows.get()));
    // Set right after creation, so the marker has its row before UpdateDamageMarkers first handles
    // it.
    m_vpDamageMarkers.back()->SetRow(iRow);
}

void CGuiMatch::UpdateDamageMarkers(std::uint32_t uiElapsedMs)
{
    // Hands the markers the HUD's own projection, so they follow an installed projector as well as
    // the camera.
    const CGuiDamage::CProjector fnProject = [this](const NiPoint3& kWorld, float& fX, float& fY)
    { return GetProjection(kWorld, fX, fY); };
    // The index moves on only when the marker stays. After an erase the next marker has moved into
    // position i and would be skipped by an increment.
    for (std::size_t i = 0; i < m_vpDamageMarkers.size();)
    {
        CGuiDamage& kMarker = *m_vpDamageMarkers[i];
        // A true result means that the marker has run its time and can be removed.
        if (kMarker.Update(fnProject, uiElapsedMs))
        {
            m_vpDamageMarkers.erase(m_vpDamageMarkers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // One window under a panel is enough to hide both, so that no half of a marker is left
        // beside the panel. The test follows Update, so it judges this frame's state.
        if (IsUnderSeeThroughPanel(kMarker.GetMainWindow()) || IsUnderSeeThroughPanel(kMarker.GetSecondWindow()))
            for (CEGUI::Window* pWindow : {kMarker.GetMainWindow(), kMarker.GetSecondWindow()})
                if (pWindow != nullptr)
                    Sdk::GuiGuard("hiding a damage marker", [&] { pWindow->setVisible(false); });
        ++i;
    }
}

// The markers go before m_pDamageWindows is replaced, because each was given a plain pointer to
// the old object.
void CGuiMatch::DeleteDamageMarkers()
{
    m_vpDamageMarkers.clear();
    // The markers' windows go with the HUD: the layout outlives it.
    m_pDamageWindows = std::make_unique<CGuiDamageWindows>(m_pMarksLayer);
}

// ---- Life bars ----

void CGuiMatch::RecycleLifeBars()
{
    // Moving from the back turns the order round, and AddLifeBar takes from the back again. Active
    // bars A, B, C are freed as C, B, A, so the first character added gets A. Characters added in
    // the same order each frame therefore keep the same bars.
    while (!m_vpActiveLifeBars.empty())
    {
        std::unique_ptr<CGuiLifeBar> pBar = std::move(m_vpActiveLifeBars.back());
        m_vpActiveLifeBars.pop_back();
        // Hidden by the placement unless taken again this frame: a bar shown
        // frame after frame is never hidden and shown in between.
        pBar->SetCharacter(nullptr);
        m_vpFreeLifeBars.push_back(std::move(pBar));
    }
}

// Takes a free bar before making a new one, so the number of bars grows only to the largest number
// shown at once. The bar points at the character but does not own it.
void CGuiMatch::AddLifeBar(CCharacter* pCharacter)
{
    std::unique_ptr<CGuiLifeBar> pBar;
    if (!m_vpFreeLifeBars.empty())
    {
        pBar = std::move(m_vpFreeLifeBars.back());
        m_vpFreeLifeBars.pop_back();
    }
    else
        pBar = std::make_unique<CGuiLifeBar>(GetPlatesLayer(), NextWindowNumber());
    pBar->SetCharacter(pCharacter);
    m_vpActiveLifeBars.push_back(std::move(pBar));
}

// Works in two passes, since no bar can be placed until the boxes of all heroes are known. The
// first finds the places and fills the plates; the second applies the stacking and hides what lies
// under a panel.
void CGuiMatch::PlaceLifeBars()
{
    // Where each bar stands (its top-left corner over the head) and, for the
    // heroes, the box of bar and plate, stacked so that no two names cover
    // each other; the monsters' bars keep their place over their heads.
    struct CPlaced
    {
        CGuiLifeBar* m_pBar = nullptr;
        CCharacter* m_pCharacter = nullptr;
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        // Position of the bar's box in vBoxes, or -1 for a bar that takes no part in the stacking.
        int m_iBox = -1;
    };
    std::vector<CPlaced> vPlaced;
    std::vector<CGuiLifeBar::CPlateBox> vBoxes;
    const CEGUI::Sizef kScreen = m_pRoot != nullptr ? m_pRoot->getPixelSize() : CEGUI::Sizef(0.0f, 0.0f);
    for (const auto& pBar : m_vpActiveLifeBars)
    {
        CCharacter* pCharacter = pBar->GetCharacter();
        float fX = 0.0f;
        float fY = 0.0f;
        NiPoint3 kPosition;
        if (pCharacter != nullptr)
            pCharacter->GetScenePosition(kPosition);
        // The tests run in this order so that a null character is never used. A dead character and
        // a head off the screen hide the bar too, which then stays out of the second pass.
        if (pCharacter == nullptr || pCharacter->HasNoLife() ||
            !GetProjection(NiPoint3(kPosition.x, kPosition.y, GetOverheadTop(*pCharacter, kPosition.z)), fX, fY))
        {
            pBar->Hide();
            continue;
        }
        // Shifts from the point over the head to the bar's top-left corner and stops at the
        // screen's edge: a head at 0.5, 0.3 gives 0.451, 0.26.
        CPlaced kPlaced{pBar.get(), pCharacter, std::max(0.0f, fX - 0.049f), std::max(0.0f, fY - 0.04f), -1};
        CGuiNameIndicator* pPlate = pBar->GetPlate();
        if (pPlate != nullptr)
            pPlate->Fill(*pCharacter);
        // The frame is read after Fill, because its visibility, size and position are measured
        // below and have to belong to this character's text.
        CEGUI::Window* pFrame = pPlate != nullptr ? pPlate->GetFrame() : nullptr;
        if (pFrame != nullptr && pFrame->isVisible() && kScreen.d_width > 0.0f && kScreen.d_height > 0.0f &&
            Sdk::DynamicCast<const CHero>(pCharacter) != nullptr)
        {
            const float fPlateWidth = pFrame->getPixelSize().d_width / kScreen.d_width;
            // The frame stands above the bar with a negative pixel offset, so the sign is turned:
            // -27 on a screen 1080 high gives 0.025. The screen size was tested above to keep
            // these divisions valid.
            const float fAbove = -pFrame->getPosition().d_y.d_offset / kScreen.d_height;
            const float fWidth = std::max(CGuiLifeBar::WIDTH, fPlateWidth);
            // Taken before push_back, so the size is the index the new box is about to get.
            kPlaced.m_iBox = static_cast<int>(vBoxes.size());
            // The box is centred on the bar. A plate wider than the bar by 0.04 moves the left
            // edge 0.02 to the left, and the height covers the plate and the bar together.
            vBoxes.push_back({kPlaced.m_fX + (CGuiLifeBar::WIDTH - fWidth) * 0.5f, kPlaced.m_fY - fAbove, fWidth,
                              fAbove + CGuiLifeBar::HEIGHT});
        }
        vPlaced.push_back(kPlaced);
    }
    // The stacking works on a copy, so the original boxes remain to measure how far each one was
    // moved. The indices in m_iBox must stay valid for both vectors, so StackPlates may not
    // reorder them.
    std::vector<CGuiLifeBar::CPlateBox> vStacked = vBoxes;
    CGuiLifeBar::StackPlates(vStacked);
    for (const CPlaced& kPlaced : vPlaced)
    {
        float fY = kPlaced.m_fY;
        // Only the vertical difference is applied to the bar; a bar without a box keeps its
        // height.
        if (kPlaced.m_iBox >= 0)
            fY += vStacked[kPlaced.m_iBox].m_fY - vBoxes[kPlaced.m_iBox].m_fY;
        kPlaced.m_pBar->Update(kPlaced.m_pCharacter->GetMaxLife(), kPlaced.m_pCharacter->GetLifeRatio(), kPlaced.m_fX,
                               std::max(0.0f, fY), m_kSettings.m_fLowLifeIndicator);
        // Under the map or the replay panel a bar goes, or only its plate when the bar stands clear.
        CGuiNameIndicator* pPlate = kPlaced.m_pBar->GetPlate();
        // Tested after Update, when the container stands at its new place; before it, last frame's
        // position would decide.
        if (IsUnderSeeThroughPanel(kPlaced.m_pBar->GetContainer()))
            kPlaced.m_pBar->Hide();
        else if (pPlate != nullptr && IsUnderSeeThroughPanel(pPlate->GetFrame()))
            pPlate->SetVisible(false);
    }
    // Bars that no character took this frame are hidden here at last, which is what lets
    // RecycleLifeBars leave them visible.
    for (const auto& pBar : m_vpFreeLifeBars)
        pBar->Hide();
}

// Gives the height over which bar and plate stand: the character's own top, or the top of what he
// carries if that is higher.
float CGuiMatch::GetOverheadTop(const CCharacter& kCharacter, float fFeet)
{
    float fTop = fFeet + kCharacter.GetHeight();
    // What a carrier holds hangs over his head: his bar and plate stand over
    // it, so that the player sees the treasure or the bomb he carries.
    const CCharacter* pCarried = kCharacter.GetCarriedObject();
    const NiNode* pRoot = pCarried != nullptr && pCarried->GetObject() ? pCarried->GetObject()->GetRoot() : nullptr;
    // A carried object that is culled or has an empty bound does not count. Otherwise its top is
    // the bounding sphere's: feet at 0, height 2 and a sphere centred at 2.5 with radius 0.5 give
    // 3.
    if (pRoot != nullptr && !pRoot->GetAppCulled() && pRoot->GetWorldBound().GetRadius() > 0.0f)
        fTop = std::max(fTop, pRoot->GetWorldBound().GetCenter().z + pRoot->GetWorldBound().GetRadius());
    return fTop;
}

// Clears the free list only, so RecycleLifeBars has to be called first for the active bars to go
// too.
void CGuiMatch::DeleteLifeBars()
{
    m_vpFreeLifeBars.clear();
}

// ---- Alert and casting bars ----

void CGuiMatch::ShowAlertText(const std::string& strText)
{
    if (m_pAlert == nullptr)
        return;
    // Told once as it comes: the briefing writes its alert every frame.
    if (!m_pAlert->isVisible() || m_strAlertText != strText)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD alert: %s",
                          Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strText)).c_str());
    // Stored only after the comparison above, which needs the previous text to tell a new alert
    // from a repeated one.
    m_strAlertText = strText;
    // Restarts the fade. The alpha is set back to full as well, because an alert replaced in
    // mid-fade would otherwise stay half transparent until the next update.
    m_uiAlertClock = 0;
    Sdk::GuiGuard("showing the alert",
                  [&]
                  {
                      m_pAlert->setAlpha(1.0f);
                      m_pAlert->setVisible(true);
                  });
    GuiData::SetTextByName("Match/Alert/Message", strText);
}

// Takes a key of the localized texts and not the text itself; ShowFormattedAlert is the way for a
// text with placeholders.
void CGuiMatch::ShowAlert(const std::string& strLabel)
{
    ShowAlertText(GuiData::ToStdString(GuiData::GetLocalizedText(strLabel)));
}

void CGuiMatch::ShowFormattedAlert(const std::string& strKey, const std::map<std::string, std::string>& kParams)
{
    ShowAlertText(GetFormattedText(strKey, kParams));
}

void CGuiMatch::UpdateAlert(std::uint32_t uiElapsedMs)
{
    if (m_pAlert == nullptr || !m_pAlert->isVisible())
        return;
    // The elapsed time is limited before the addition, so that a very long frame cannot wrap the
    // unsigned sum back to a small value and revive the alert.
    m_uiAlertClock =
        std::min<std::uint32_t>(m_uiAlertClock + std::min<std::uint32_t>(uiElapsedMs, ALERT_FADE_MS), ALERT_FADE_MS);
    Sdk::GuiGuard("fading the alert",
                  [&]
                  {
                      // At the end of the fade the window is hidden, which also makes the test at
                      // the top end later calls early until a new alert is shown.
                      if (m_uiAlertClock >= ALERT_FADE_MS)
                      {
                          m_pAlert->setVisible(false);
                          Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD alert faded");
                      }
                      else
                          m_pAlert->setAlpha(1.0f - 0.0005f * static_cast<float>(m_uiAlertClock));
                  });
}

// Shared start of both casting bars; the caller's fProgress decides whether the bar begins empty
// or full. The caption is the localized text under the effect's name with "_Title" added.
void CGuiMatch::SetCastingBar(CEGUI::Window* pBar, CEGUI::Window* pText, float fProgress, const std::string& strFxName)
{
    if (pBar == nullptr)
        return;
    Sdk::GuiGuard("starting a casting bar",
                  [&]
                  {
                      pBar->setVisible(true);
                      // A window that is not a progress bar is still shown, only without a
                      // progress value.
                      if (auto* pProgress = dynamic_cast<CEGUI::ProgressBar*>(pBar))
                          pProgress->setProgress(fProgress);
                      if (pText != nullptr)
                          pText->setVisible(true);
                  });
    if (pText != nullptr)
        GuiData::SetText(pText, GetFormattedText(strFxName + "_Title", {}));
}

// Only the viewed hero's cast is shown; calls for other characters are ignored. The incantation
// starts at 0, an empty bar.
void CGuiMatch::StartIncantationBar(CCharacter* pCharacter, const std::string& strFxName)
{
    if (IsViewedHero(pCharacter))
        SetCastingBar(m_pIncantBar, m_pIncantText, 0.0f, strFxName);
}

// Starts at 1, a full bar, the opposite of the incantation.
void CGuiMatch::StartConcentrationBar(CCharacter* pCharacter, const std::string& strFxName)
{
    if (IsViewedHero(pCharacter))
        SetCastingBar(m_pConcentBar, m_pConcentText, 1.0f, strFxName);
}

// Takes no character, so the caller has to make sure that the value belongs to the viewed hero's
// cast. A missing bar or a value that is not finite changes nothing.
void CGuiMatch::SetIncantationProgress(float fProgress)
{
    if (auto* pBar = dynamic_cast<CEGUI::ProgressBar*>(m_pIncantBar); pBar && std::isfinite(fProgress))
        pBar->setProgress(fProgress);
}

void CGuiMatch::SetConcentrationProgress(float fProgress)
{
    if (auto* pBar = dynamic_cast<CEGUI::ProgressBar*>(m_pConcentBar); pBar && std::isfinite(fProgress))
        pBar->setProgress(fProgress);
}

// Hiding the bar is enough, since its text is a child and disappears with it.
void CGuiMatch::HideIncantationBar()
{
    SetVisibleIfFound(m_pIncantBar, false);
}

void CGuiMatch::HideConcentrationBar()
{
    SetVisibleIfFound(m_pConcentBar, false);
}

// ---- Rounds ----

void CGuiMatch::ShowRoundScore(std::int32_t iTeam1Score, std::int32_t iTeam2Score, std::int32_t iWinner)
{
    // The pop-up is made in Init, so before that the round's score is neither shown nor logged.
    if (!m_pTitlePopUp)
        return;
    // The pop-up is told only whether team 1 won; any other winner counts as the second side. Its
    // content is set before Start shows it.
    m_pTitlePopUp->SetScores(iWinner == 1, iTeam1Score, iTeam2Score, 0.45f, 0.12f, 0.5f, 0.5f);
    m_pTitlePopUp->Start();
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD round: %d - %d, won by team %d", iTeam1Score, iTeam2Score,
                      iWinner);
}

void CGuiMatch::ShowMatchResult(bool bWon)
{
    if (!m_pTitlePopUp)
        return;
    // Picture, caption and the first of the four numbers depend on the result; the other three are
    // the same for a win and a defeat.
    m_pTitlePopUp->SetImage(bWon ? "Objet/win" : "Objet/loose",
                            GuiData::GetLocalizedText(bWon ? "MATCH_WON" : "MATCH_LOST"), bWon ? 0.45f : 0.5f, 0.12f,
                            0.5f, 0.5f);
    m_pTitlePopUp->Start();
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD result: %s", bWon ? "won" : "lost");
}
} // namespace Thalk
