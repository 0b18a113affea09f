// The replay control panel of a watched replay: pause and play, faster and
// slower with the speed shown, and the replay's players by team; a click on
// a player's line makes that player's hero the viewed one.
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ToggleButton.h>

#include <algorithm>
#include <cstdio>

namespace Thalk
{
namespace
{
// Heights are fractions of the parent window. The pitch exceeds the height by 0.004, so
// neighbouring lines keep a thin gap between them.
constexpr float SLOT_TOP = 0.809f;
constexpr float SLOT_HEIGHT = 0.066f;
constexpr float SLOT_PITCH = 0.07f;
// The colours are written alpha first, one for each corner, so team 1 lights dark blue and team 2
// dark red.
constexpr const char* TEAM1_LIT = "tl:FF0000AA tr:FF0000AA bl:FF0000AA br:FF0000AA";
constexpr const char* TEAM2_LIT = "tl:FFAA0000 tr:FFAA0000 bl:FFAA0000 br:FFAA0000";
constexpr const char* UNLIT = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";
constexpr const char* LIT_BAR_COLOURS = "tl:E0F0E2C0 tr:E0F0E2C0 bl:E0D8C498 br:E0D8C498";

// Puts a window at the height of a line.
void FollowLine(CEGUI::Window* pWindow, const CEGUI::Window& kLine)
{
    // The arrow and the bar can still be null here if building the panel stopped early, so a null
    // window is skipped.
    if (pWindow == nullptr)
        return;
    // Only the top and bottom edges are copied, so the window keeps its own left and right edges.
    // The relative heights carry over because the arrow, the bar and the lines are all children of
    // the same root window.
    const CEGUI::URect kLineArea = kLine.getArea();
    CEGUI::URect kArea = pWindow->getArea();
    kArea.d_min.d_y = kLineArea.d_min.d_y;
    kArea.d_max.d_y = kLineArea.d_max.d_y;
    pWindow->setArea(kArea);
}

void SetSlotArea(CEGUI::Window* pWindow, float fLeft, float fRight, std::size_t uiSlot)
{
    const float fTop = SLOT_TOP - SLOT_PITCH * static_cast<float>(uiSlot);
    pWindow->setArea(CEGUI::URect(CEGUI::UDim(fLeft, 0.0f), CEGUI::UDim(fTop, 0.0f), CEGUI::UDim(fRight, 0.0f),
                                  CEGUI::UDim(fTop + SLOT_HEIGHT, 0.0f)));
}

// Creates a plain text window without frame or background. The caller still has to place it, add
// it to the panel and keep the pointer for its later destruction.
CEGUI::Window* MakeText(const std::string& strName, const char* szFont)
{
    CEGUI::Window* pWindow =
        CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticText", Sdk::GuiUtf8ToCegui(strName));
    // CEGUI throws when a window is given a font that is not defined, so the property is set only
    // for a known one; otherwise the look's default font stays.
    if (CEGUI::FontManager::getSingleton().isDefined(szFont))
        pWindow->setProperty("Font", szFont);
    pWindow->setProperty("FrameEnabled", "false");
    pWindow->setProperty("BackgroundEnabled", "false");
    return pWindow;
}

// A window missing from the layout is passed over silently.
void SetVisible(const char* szName, bool bVisible)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(szName))
        pWindow->setVisible(bVisible);
}
} // namespace

// Loads the layout, then builds in code what depends on the player list: the arrow, the lit bar,
// one line per player and a header per team present. Returns false if the panel already exists, or
// if the layout or its root window can't be had; m_pReplayRoot is what marks the panel as
// existing.
bool CGuiMatch::CreateReplayControl(const std::vector<CReplayPlayer>& vkPlayers, std::int32_t iViewedPlayerId)
{
    // The test for an existing panel comes first, so a second call returns before it loads the
    // layout again.
    if (m_pReplayRoot != nullptr || !LoadLayout(REPLAY_LAYOUT))
        return false;
    m_pReplayRoot = GuiData::GetWindow("ReplayControl");
    if (m_pReplayRoot == nullptr)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The replay layout lacks \"ReplayControl\"");
        return false;
    }
    SetVisible("Match/PtSort", false);
    // The list is copied because the click handler later looks players up by their place in it.
    // The entry numbers held as window IDs stay right only while this copy keeps its order.
    m_vkReplayPlayers = vkPlayers;
    m_iSelectedReplayEntry = 1;
    Sdk::GuiGuard("building the replay panel",
                  [&]
                  {
                      m_pReplayArrow = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage",
                                                                                         "ReplayArrowWindow");
                      m_pReplayArrow->setProperty("FrameEnabled", "false");
                      m_pReplayArrow->setProperty("BackgroundEnabled", "false");
                      HudWindows::SetImage(m_pReplayArrow, "ItemListBoxIcon/Scroll_right");
                      // Slot 0 is a starting place for the arrow and the bar; they move in the
                      // loop below when the viewed player's line is made, and remain here if no
                      // player has that id.
                      SetSlotArea(m_pReplayArrow, 0.0f, 0.05f, 0);
                      m_pReplayRoot->addChild(m_pReplayArrow);
                      // Added before the lines: drawn under them.
                      m_pReplayLitBar =
                          CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", "ReplayLitBar");
                      m_pReplayLitBar->setProperty("FrameEnabled", "false");
                      m_pReplayLitBar->setProperty("BackgroundEnabled", "false");
                      m_pReplayLitBar->setProperty("Image", "ThalkLook/White");
                      m_pReplayLitBar->setProperty("ImageColours", LIT_BAR_COLOURS);
                      // The bar is decoration, so mouse events go through it to whatever lies
                      // beneath.
                      m_pReplayLitBar->setMousePassThroughEnabled(true);
                      SetSlotArea(m_pReplayLitBar, 0.045f, 0.755f, 0);
                      m_pReplayRoot->addChild(m_pReplayLitBar);
                      // Runs on across both teams. With two players in each, team 2's lines take
                      // slots 0 and 1 and its header slot 2, then team 1's lines take slots 3 and
                      // 4 and its header slot 5.
                      std::size_t uiSlot = 0;
                      // From the bottom up: team 2's lines and header, then team 1's.
                      for (const std::int32_t iTeam : {2, 1})
                      {
                          bool bAny = false;
                          for (std::size_t i = 0; i < m_vkReplayPlayers.size(); ++i)
                          {
                              const CReplayPlayer& kPlayer = m_vkReplayPlayers[i];
                              // Compares "is team 1" on both sides rather than the numbers, so a
                              // player whose team is neither 1 nor 2 is listed with team 2 instead
                              // of being dropped.
                              if ((kPlayer.m_iTeam == 1) != (iTeam == 1))
                                  continue;
                              bAny = true;
                              // Entries count from 1 because a CEGUI window's ID is 0 unless set:
                              // the headers keep 0 and so can't be taken for a player. The number
                              // follows the place in the list, not the slot on screen.
                              const std::uint32_t uiEntry = static_cast<std::uint32_t>(i + 1);
                              CEGUI::Window* pLine = MakeText("ReplayLine" + std::to_string(uiEntry), "Qlassik_TB-8");
                              SetSlotArea(pLine, 0.048f, 0.75f, uiSlot);
                              // A player's name is free text, so its markup is escaped and shows
                              // as typed instead of changing the way the line is drawn.
                              pLine->setText(Sdk::GuiUtf8ToCegui(Sdk::EscapeGuiMarkup(kPlayer.m_strPlayerName)));
                              pLine->setID(uiEntry);
                              if (kPlayer.m_iId == iViewedPlayerId)
                              {
                                  pLine->setProperty("TextColours", iTeam == 1 ? TEAM1_LIT : TEAM2_LIT);
                                  SetSlotArea(m_pReplayArrow, 0.0f, 0.05f, uiSlot);
                                  SetSlotArea(m_pReplayLitBar, 0.045f, 0.755f, uiSlot);
                                  m_iSelectedReplayEntry = static_cast<std::int32_t>(uiEntry);
                              }
                              m_pReplayRoot->addChild(pLine);
                              // Lines and headers go into the same list, which serves both the
                              // relighting of lines and the destruction on release.
                              m_vpReplayWindows.push_back(pLine);
                              // A run-time window has no kit record: CEGUI's own binding,
                              // which goes with the window.
                              pLine->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                    CEGUI::Event::Subscriber(&CGuiMatch::OnReplayPlayerClicked, this));
                              ++uiSlot;
                          }
                          // A team without players gets no header and uses up no slot.
                          if (!bAny)
                              continue;
                          CEGUI::Window* pHead =
                              MakeText(iTeam == 1 ? "HeadReplayTeam1" : "HeadReplayTeam2", "Qlassik_TB-12");
                          SetSlotArea(pHead, 0.041f, 0.687f, uiSlot);
                          // The game's own coloured text: drawn through its markup, not shown as typed.
                          GuiData::SetText(pHead, std::string(iTeam == 1 ? "#color#0000FFFFLoosers#/color#"
                                                                         : "#color#FF0000FFLeavers#/color#"));
                          m_pReplayRoot->addChild(pHead);
                          m_vpReplayWindows.push_back(pHead);
                          // Team 2's header needs a slot of its own so that team 1's lines start
                          // above it. Team 1's header is the last window placed, so the count
                          // stays on its slot and the background below can start there.
                          if (iTeam == 2)
                              ++uiSlot;
                      }
                      // The background's top is level with the slot reached: at slot 5 it is 0.809
                      // - 5 * 0.07 = 0.459. From slot 12 on the result would be negative, so it is
                      // held at 0. The window keeps a full parent's height and is shifted down by
                      // that amount.
                      const float fTop = std::max(SLOT_TOP - SLOT_PITCH * static_cast<float>(uiSlot), 0.0f);
                      if (CEGUI::Window* pBack = GuiData::GetWindow("ReplayControl/fond"))
                          pBack->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(fTop, 0.0f),
                                                      CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f + fTop, 0.0f)));
                  });
    // The buttons and the speed text are read from the replay manager, as the playback may already
    // be paused or at another speed when the panel is built.
    SetReplayPausedButtons(CReplayManager::GetInstance().IsPaused());
    UpdateReplaySpeedText();
    GuiData::SetTextByName("ReplayControl/HeroFollow_Text", GuiData::GetLocalizedText("HERO_FOLLOW_SWITCH"));
    GuiData::SetTextByName("ReplayControl/FreeCam_Text", GuiData::GetLocalizedText("FREE_CAM_SWITCH"));
    Subscribe<&CGuiMatch::OnReplaySpeedUpClicked>(GetWindow("ReplayControl/Plus"), "Clicked");
    Subscribe<&CGuiMatch::OnReplaySlowDownClicked>(GetWindow("ReplayControl/Min"), "Clicked");
    Subscribe<&CGuiMatch::OnReplayPauseClicked>(GetWindow("ReplayControl/Pause"), "Clicked");
    Subscribe<&CGuiMatch::OnReplayPlayClicked>(GetWindow("ReplayControl/Play"), "Clicked");
    std::string strNames;
    for (const CReplayPlayer& kPlayer : m_vkReplayPlayers)
        strNames += " [" + std::to_string(kPlayer.m_iTeam) + "] " + kPlayer.m_strPlayerName;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Replay controls: %zu players, entry %d lit:%s",
                      m_vkReplayPlayers.size(), m_iSelectedReplayEntry, strNames.c_str());
    // The camera boxes listen for the mouse click and not for a change of their tick, so
    // UpdateReplayCameraChecks can tick them from code without setting off these handlers.
    Subscribe<&CGuiMatch::OnReplayFreeCamClicked>(GetWindow("ReplayControl/FreeCam"), "MouseClick");
    Subscribe<&CGuiMatch::OnReplayHeroFollowClicked>(GetWindow("ReplayControl/HeroFollow"), "MouseClick");
    return true;
}

// Undoes CreateReplayControl, and does nothing if there is no panel. Handlers go first, then the
// windows made in code, and the layout last, while the windows they refer to still exist.
void CGuiMatch::ReleaseReplayControl()
{
    if (m_pReplayRoot == nullptr)
        return;
    for (const char* szName : {"ReplayControl/Plus", "ReplayControl/Min", "ReplayControl/Pause", "ReplayControl/Play",
                               "ReplayControl/FreeCam", "ReplayControl/HeroFollow"})
        UnsubscribeByName(szName);
    // Player lines take their click bindings with them, so they need no unsubscribing of their
    // own.
    for (CEGUI::Window* pWindow : m_vpReplayWindows)
        GuiData::DestroyWindow(pWindow);
    m_vpReplayWindows.clear();
    // Goes through the addresses of the members so that each pointer is also set to null;
    // FollowLine relies on that to skip a window that is gone.
    for (CEGUI::Window** ppWindow : {&m_pReplayArrow, &m_pReplayLitBar})
    {
        if (*ppWindow != nullptr)
            GuiData::DestroyWindow(*ppWindow);
        *ppWindow = nullptr;
    }
    // A null root lets CreateReplayControl build the panel again.
    m_pReplayRoot = nullptr;
    UnloadLayout(REPLAY_LAYOUT, false);
}

namespace
{
// What the replay's viewer did, with the step the playback had reached and the
// game's own clock (milliseconds, before the replay's speed), which tell
// together the playback's pace whatever the machine's load.
void LogReplayControl(const std::string& strWhat)
{
    // Without a match or a host the line is still logged, with step 0 or clock 0.
    const CActorMatch* pMatch = GetActorMatch();
    const CGuiGameHost* pHost = GetGuiGameHost();
    const long long iClockMs = pHost != nullptr ? static_cast<long long>(pHost->GetClockMs()) : 0;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Replay controls: %s at step %u (clock %lld ms)", strWhat.c_str(),
                      pMatch != nullptr ? unsigned(pMatch->GetStepCount()) : 0u, iClockMs);
}
} // namespace

// Toggles, then asks the manager for the state reached, so that the buttons and the log show what
// the playback really does.
bool CGuiMatch::OnReplayPauseClicked(const CEGUI::EventArgs&)
{
    CReplayManager::GetInstance().TogglePause();
    SetReplayPausedButtons(CReplayManager::GetInstance().IsPaused());
    LogReplayControl(CReplayManager::GetInstance().IsPaused() ? "paused" : "playing");
    return true;
}

bool CGuiMatch::OnReplayPlayClicked(const CEGUI::EventArgs& args)
{
    // Play and Pause are one toggle. SetReplayPausedButtons shows just one of the two at a time,
    // so the visible button names the change a click makes.
    return OnReplayPauseClicked(args);
}

bool CGuiMatch::OnReplaySpeedUpClicked(const CEGUI::EventArgs&)
{
    CReplayManager::GetInstance().SpeedUp();
    UpdateReplaySpeedText();
    LogReplayControl("speed " + GetReplaySpeedText());
    return true;
}

// At the lowest speed a click changes and logs nothing, but still counts as handled.
bool CGuiMatch::OnReplaySlowDownClicked(const CEGUI::EventArgs&)
{
    if (CReplayManager::GetInstance().GetSpeed() > CReplayManager::MIN_SPEED)
    {
        CReplayManager::GetInstance().SlowDown();
        UpdateReplaySpeedText();
        LogReplayControl("speed " + GetReplaySpeedText());
    }
    return true;
}

// Shows the button for the opposite state: while paused Play is visible and Pause hidden.
void CGuiMatch::SetReplayPausedButtons(bool bPaused)
{
    SetVisible("ReplayControl/Play", bPaused);
    SetVisible("ReplayControl/Pause", !bPaused);
}

std::string CGuiMatch::GetReplaySpeedText()
{
    char szText[32];
    // Two decimals are kept at every speed: 1.5 gives "x1.50" and 2 gives "x2.00".
    std::snprintf(szText, sizeof szText, "x%.2f", static_cast<double>(CReplayManager::GetInstance().GetSpeed()));
    return szText;
}

void CGuiMatch::UpdateReplaySpeedText()
{
    GuiData::SetTextByName("ReplayControl/Speed", GetReplaySpeedText());
}

// A camera getter set on the HUD takes precedence over the game's current camera. Either may give
// null, so callers test the result.
CStateCameraInputs* CGuiMatch::GetReplayCamera() const
{
    return m_fnReplayCamera ? m_fnReplayCamera() : GetCurrentCameraInputs();
}

bool CGuiMatch::OnReplayFreeCamClicked(const CEGUI::EventArgs&)
{
    // Off again, the camera comes back to the follow view on its high-mid preset.
    if (CStateCameraInputs* pCamera = GetReplayCamera())
        pCamera->ToggleDebug();
    return true;
}

bool CGuiMatch::OnReplayHeroFollowClicked(const CEGUI::EventArgs&)
{
    if (CStateCameraInputs* pCamera = GetReplayCamera())
        pCamera->OnCameraFollowHero(nullptr);
    return true;
}

// Copies the camera's state into the two boxes. The click handlers don't touch the ticks
// themselves, so a change of camera made elsewhere shows here as well.
void CGuiMatch::UpdateReplayCameraChecks()
{
    const CStateCameraInputs* pCamera = GetReplayCamera();
    if (pCamera == nullptr)
        return;
    const std::pair<const char*, bool> akBoxes[] = {{"ReplayControl/HeroFollow", pCamera->IsFollowingHero()},
                                                    {"ReplayControl/FreeCam", pCamera->IsDebug()}};
    for (const auto& kBox : akBoxes)
        if (auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(GuiData::GetWindow(kBox.first)))
            Sdk::GuiGuard("ticking a replay camera box", [&] { pBox->setSelected(kBox.second); });
}

// Finds the player through the clicked window's ID, changes the viewed hero, then moves the
// highlight. Every path returns true, so the click counts as handled even when it names no player.
bool CGuiMatch::OnReplayPlayerClicked(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (pArgs == nullptr || pArgs->window == nullptr)
        return true;
    const std::uint32_t uiEntry = pArgs->window->getID();
    // ID 0 belongs to windows without an entry, and the upper bound protects the list access
    // below: entry 3 reads index 2, which needs at least three players.
    if (uiEntry == 0 || uiEntry > m_vkReplayPlayers.size())
        return true;
    const std::int32_t iId = m_vkReplayPlayers[uiEntry - 1].m_iId;
    // A callback, when set, replaces the change of view on the match; the highlight below moves in
    // both cases.
    if (m_fnReplayPlayerPicked)
        m_fnReplayPlayerPicked(iId);
    else if (CActorMatch* pMatch = GetActorMatch())
        pMatch->ViewPlayerHero(iId);
    RefreshReplayPlayers(uiEntry);
    LogReplayControl("entry " + std::to_string(uiEntry) + " viewed (player " + std::to_string(iId) + ")");
    return true;
}

// Moves the highlight from the entry in m_iSelectedReplayEntry to the given one, counted from 1.
// An entry out of range, or a panel that isn't there, leaves everything as it was.
void CGuiMatch::RefreshReplayPlayers(std::uint32_t uiEntry)
{
    if (m_pReplayRoot == nullptr || uiEntry == 0 || uiEntry > m_vkReplayPlayers.size())
        return;
    Sdk::GuiGuard("lighting a replay line",
                  [&]
                  {
                      // Unlighting comes before lighting: if the same line is clicked again it is
                      // cleared and then lit, whereas the other order would leave it dark.
                      for (CEGUI::Window* pLine : m_vpReplayWindows)
                      {
                          if (static_cast<std::int32_t>(pLine->getID()) == m_iSelectedReplayEntry &&
                              pLine->getID() != 0)
                              pLine->setProperty("TextColours", UNLIT);
                      }
                      for (CEGUI::Window* pLine : m_vpReplayWindows)
                          if (pLine->getID() == uiEntry)
                          {
                              pLine->setProperty("TextColours",
                                                 m_vkReplayPlayers[uiEntry - 1].m_iTeam == 1 ? TEAM1_LIT : TEAM2_LIT);
                              FollowLine(m_pReplayArrow, *pLine);
                              FollowLine(m_pReplayLitBar, *pLine);
                          }
                  });
    // Stored last, because the first loop above still needs the previous entry.
    m_iSelectedReplayEntry = static_cast<std::int32_t>(uiEntry);
}
} // namespace Thalk
