#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/ReplayManager/ReplayFile.h"
#include "Thalk/Gui/Match/GuiDamage.h"
#include "Thalk/Gui/Match/GuiEffectIcons.h"
#include "Thalk/Gui/Match/GuiLifeBar.h"
#include "Thalk/Gui/Match/GuiMessageList.h"
#include "Thalk/Gui/Match/GuiValueBar.h"
#include "Thalk/Gui/Match/GuiVisibilityListener.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/Event.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class String;
class Window;
} // namespace CEGUI

namespace Sdk
{
class CInputCommandContext;
class CInputKey;
class CLog;
} // namespace Sdk

namespace Thalk
{
class CCharacter;
class CHero;
class CGuiChat;
class CGuiChatHost;
class CGuiHintToolTip;
class CGuiSortToolTip;
class CGuiManagerButtonImpl;
class CGuiMiniMap;
class CGuiSoundButton;
class CGuiStatHero;
class CGuiMatchTitlePopUp;
class CGuiMatchChestGauge;
class CPathFind;
class CStateCameraInputs;

// The match HUD: one per match, created by the match actor's Init and
// deleted by its Release. The constructor looks nothing up; Init loads the
// fonts and the match layout and builds the widgets; the destructor releases
// them. Every call from the step only shows: none changes the simulation.
class CGuiMatch : public CVisibilityListener, public CStateGuiEventsReceiver<CGuiMatch>
{
public:
    static constexpr const char* LAYOUT = "Gui/Layouts/Match/Match.layout";
    static constexpr const char* ROOT = "Match";
    // The user string that marks the windows of the HUD.
    static constexpr const char* HUD_MARK = "HudWindow";
    static constexpr const char* FONT_FOLDER = "Fonts/Hud/";
    static constexpr std::size_t FONT_COUNT = 15;
    static const std::array<const char*, FONT_COUNT>& GetFontNames();
    // The HUD's faces not loaded yet, from FONT_FOLDER.
    static void LoadFonts();
    // The team colours of the HUD's texts (markup, alpha last).
    static constexpr const char* TEAM1_COLOUR = "#color#3366FFFF";
    static constexpr const char* TEAM2_COLOUR = "#color#FF0000FF";
    static constexpr const char* BOSS_COLOUR = "#color#FF9900FF";
    static constexpr const char* END_COLOUR = "#/color#";
    static constexpr std::uint32_t ALERT_FADE_MS = 2000;
    static constexpr std::size_t MAX_DAMAGE_MARKERS = 64;
    static constexpr float MIN_MARKER_FRAME_RATE = 20.0f;
    static constexpr float MARKER_FRUSTUM_RADIUS = 3.0f;

    // What the HUD reads of the game-play parameters.
    struct CSettings
    {
        std::int32_t m_iRoundsNumber = 1;
        // 0 "OneChestForAll", 1 "CaptureTheTreasure", 2 "TimeTrial".
        std::int32_t m_iGameMode = 0;
        float m_fMaxStockableLove = 0.0f;
        float m_fLowLifeIndicator = 100.0f;
        // A match played over the network: the chat takes its keys.
        bool m_bLiveMatch = false;
    };

    // A world point to relative screen coordinates (x right, y down, 0 to 1);
    // false when the point is not in front of the camera.
    using CProjector = std::function<bool(const NiPoint3& kWorld, float& fX, float& fY)>;
    // Whether a world sphere touches the view.
    using CFrustumTest = std::function<bool(const NiPoint3& kWorld, float fRadius)>;

    CGuiMatch();
    ~CGuiMatch() override;

    void Init(const CSettings& kSettings);
    // The per-frame update of the "Gui" system step.
    bool Update(std::uint32_t uiElapsedMs);

    // The projection the markers and life bars use; the match camera's by default.
    void SetProjector(CProjector fnProjector, CFrustumTest fnFrustum);
    // The hero whose panel the HUD shows; the match actor's local hero by default.
    void SetViewedHeroGetter(std::function<CCharacter*()> fnGetter) { m_fnViewedHero = std::move(fnGetter); }

    // Frame operations.
    void SetBlazeKeyHeld(bool bHeld) { m_bBlazeKeyHeld = bHeld; }
    bool IsBlazeKeyHeld() const { return m_bBlazeKeyHeld; }
    void ResetRoundFlags();
    void ForgetCharacter(const CCharacter* pCharacter);
    bool OnSoundHeard(CCharacter* pSource, float fDistance, const std::string& strIcon) override;
    float GetDirectionAngle(const CCharacter& kHero, const NiPoint2& kGround) const;
    bool OnMatchMouseUp(const CEGUI::EventArgs& args);

    // Clock and scores.
    void UpdateClock(std::uint32_t uiElapsedMs);
    void SetBriefingTime(float fSeconds);
    std::int32_t GetClockSecondsUnits() const { return m_aiSeconds[0]; }
    std::int32_t GetClockSecondsTens() const { return m_aiSeconds[1]; }
    std::int32_t GetClockMinutesUnits() const { return m_aiMinutes[0]; }
    std::int32_t GetClockMinutesTens() const { return m_aiMinutes[1]; }
    // "mm:ss" or, with the colon's blink off, "mm ss".
    std::string GetClockText() const;
    // "-mm:ss" of the briefing or "mm:ss" of the match for the time window.
    std::string GetElapsedText(bool bBriefing) const;
    void SetTeamScore(std::int32_t iTeam, std::int32_t iScore);
    // The briefing's "TIME_REMAINING" value of a remaining time.
    static std::string FormatBriefingTime(float fSeconds);

    // Message log and kill feed.
    void AddMessage(const std::string& strMarkup);
    void ReportKill(CCharacter* pKiller, CCharacter* pVictim);
    void ReportDoorKill(const void* pDoor, CCharacter* pVictim);
    void ReportTreasureFirstTake(CCharacter* pCarrier);
    CGuiMatchMessageList* GetMessageLog() const { return m_pMessageLog.get(); }
    CGuiMatchMessageList* GetInfoGameList() const { return m_pInfoGame.get(); }
    // The kill-feed key of a kill of an enemy hero by a streak of kills.
    static const char* GetStreakKey(float fKillStreak);
    // The line of a death streak; null below 3 deaths.
    static const char* GetDeathStreakKey(float fDeathStreak);
    // A name from outside inside the team's colour run.
    static std::string TeamName(std::int32_t iTeam, const std::string& strName);
    // Writes a teammate's name into a team box's name window ("<box>/Name")
    // in the team's colour; a name wider than the window is cut as the name
    // plates cut theirs.
    static void SetTeamBoxName(const std::string& strBox, std::int32_t iTeam, const std::string& strName);
    static std::string GetFormattedText(const std::string& strKey, const std::map<std::string, std::string>& kParams);

    // Damage markers.
    void AddDamageMarker(CCharacter* pCharacter, std::int32_t iColourKind, float fValue, std::int32_t iKind,
                         std::int32_t iSource);
    void UpdateDamageMarkers(std::uint32_t uiElapsedMs);
    void DeleteDamageMarkers();
    const std::vector<std::unique_ptr<CGuiDamage>>& GetDamageMarkers() const { return m_vpDamageMarkers; }
    const CGuiDamageWindows& GetDamageWindows() const { return *m_pDamageWindows; }

    // Life bars.
    void RecycleLifeBars();
    void AddLifeBar(CCharacter* pCharacter);
    void PlaceLifeBars();
    // The height over which a character's bar stands: his own top, or the
    // top of what he carries over his head.
    static float GetOverheadTop(const CCharacter& kCharacter, float fFeet);
    void DeleteLifeBars();
    const std::vector<std::unique_ptr<CGuiLifeBar>>& GetActiveLifeBars() const { return m_vpActiveLifeBars; }
    const std::vector<std::unique_ptr<CGuiLifeBar>>& GetFreeLifeBars() const { return m_vpFreeLifeBars; }

    // Alert.
    void ShowAlert(const std::string& strLabel);
    void ShowFormattedAlert(const std::string& strKey, const std::map<std::string, std::string>& kParams);
    // Shows a text as it is (already localised).
    void ShowAlertText(const std::string& strText);
    std::uint32_t GetAlertClock() const { return m_uiAlertClock; }
    void UpdateAlert(std::uint32_t uiElapsedMs);

    // A hero that the HUD shows: its casting bars are the ones drawn.
    bool IsViewedHero(const CCharacter* pCharacter) const;

    // Casting bars of the viewed hero.
    void StartIncantationBar(CCharacter* pCharacter, const std::string& strFxName);
    void StartConcentrationBar(CCharacter* pCharacter, const std::string& strFxName);
    void SetIncantationProgress(float fProgress);
    void SetConcentrationProgress(float fProgress);
    void HideIncantationBar();
    void HideConcentrationBar();

    // Rounds.
    void ShowRoundScore(std::int32_t iTeam1Score, std::int32_t iTeam2Score, std::int32_t iWinner);
    void ShowMatchResult(bool bWon);
    CGuiMatchTitlePopUp* GetTitlePopUp() const { return m_pTitlePopUp.get(); }
    CGuiMatchChestGauge* GetChestGauge() const { return m_pChestGauge.get(); }

    // The inventory buttons: each round the shortcut labels of the filled
    // slots show once; during the briefing only elixirs are not greyed, and
    // once it is over every grey overlay goes until the next round.
    void UpdateInventory(const CCharacter* pViewed, bool bBriefing);
    // The viewed hero's experience bar, level text and spell-points picture;
    // the level and the picture are written only when their value changed.
    void RefreshHeroProgress(const CHero& kHero);
    bool AreShortcutsShown() const { return m_bShortcutsShown; }
    bool AreOverlaysHidden() const { return m_bOverlaysHidden; }

    // Game statistics panel (GuiGameStats.cpp): a row for each player of the
    // match in its team's column (team 1 left, any other right) with a state
    // icon, the name (the local player's in green), kills, deaths and the
    // time spent carrying a treasure. The roster is the rows' player names,
    // never changed once the rows exist: a player whose name no longer comes
    // in the player list's order has left, and his row turns grey.
    static constexpr const char* STATS_PANEL = "Match/GameStats";
    static constexpr const char* STATS_COLUMN_A = "Match/GameStats/GameStatsTeamA";
    static constexpr const char* STATS_COLUMN_B = "Match/GameStats/GameStatsTeamB";
    static constexpr const char* STATS_BACKGROUND_A = "Match/GameStats/GameStatsTeamABackground";
    static constexpr const char* STATS_BACKGROUND_B = "Match/GameStats/GameStatsTeamBBackground";
    static constexpr float STATS_ROW_HEIGHT = 23.0f;
    static constexpr const char* LOCAL_NAME_COLOUR = "#color#22845EFF";
    static constexpr const char* LEAVER_TEXT_COLOURS = "tl:FF777777 tr:FF777777 bl:FF777777 br:FF777777";
    void InitGameStatsPanel();
    // Once, from the match's player list, at the first refresh: the match
    // load gives a level launched at start its players after the HUD's init.
    void CreateGameStatsRows();
    void UpdateGameStats();
    // "m:ss" of the whole seconds: 187.9 gives "3:07".
    static std::string FormatCarryingTime(float fSeconds);
    const std::vector<std::string>& GetRoster() const { return m_vstrRoster; }
    // The match's heroes in list order; the match actor's hero list by default.
    void SetHeroesGetter(std::function<std::vector<CCharacter*>()> fnGetter) { m_fnHeroes = std::move(fnGetter); }

    // Background menu.
    bool OnStatsButtonClicked(const CEGUI::EventArgs& args);
    bool OnMenuButtonClicked(const CEGUI::EventArgs& args);
    bool OnTeamButtonClicked(const CEGUI::EventArgs& args);
    void SubscribeBackgroundMenu(bool bSubscribe);
    // The team boxes' spell icons: the spell's card, always anchored at the
    // first icon of the first box.
    bool OnTeamBoxSpellEnter(const CEGUI::EventArgs& args);
    bool OnTeamBoxSpellLeave(const CEGUI::EventArgs& args);
    CGuiSortToolTip* GetSpellToolTip() const { return m_pSpellToolTip.get(); }
    static constexpr const char* SPELL_TOOL_TIP_ANCHOR = "Match/TeamBox/Player1/Sort1";
    static constexpr const char* SPELL_TOOL_TIP_PARENT = "Match";

    // Team titles and the teams' objectives (0 search, 1 take back, 2 exit,
    // 3 gain love); the instruction and the panel arrow follow at once.
    void SetTeamTitle(std::int32_t iTeam, const std::string& strTitle);
    void SetObjective(std::int32_t iTeam, std::int32_t iValue);
    std::int32_t GetObjective(std::int32_t iTeam) const;
    // The team carrying the treasure brings it to its exit (or, with one chest
    // for all, gains its love); without a carrier every team searches.
    void SetCarrierTeam(std::int32_t iTeam);
    // The last part of the marker step: the screen arrow toward the viewed
    // hero's exit when it lies off screen.
    void UpdateObjectiveArrow(const CCharacter& kViewed, std::uint32_t uiElapsedMs);
    CEGUI::Window* GetScreenArrow() const { return m_pScreenArrow; }
    // The exit of a team (first finish zone of the team or of none) on the ground; false without one.
    using CExitFinder = std::function<bool(std::int32_t iTeam, NiPoint3& kExit)>;
    void SetExitFinder(CExitFinder fnFinder) { m_fnExitFinder = std::move(fnFinder); }
    // The camera's ground position; the match camera's by default.
    void SetCameraGroundGetter(std::function<NiPoint2()> fnGetter) { m_fnCameraGround = std::move(fnGetter); }
    // 1 + 0.025 cos(8 t), t in seconds.
    static float GetPulseScale(float fSeconds);
    // The screen arrow's relative centre and rotation (radians) for a direction.
    static void GetArrowPlacement(float fAngle, float fPulse, float& fX, float& fY, float& fRotation);
    // The width of a sound's event marker: 0.075 at 10 or nearer down to the
    // base (0.05 for a treasure, else 0.005) at 50 or further.
    static float GetSoundMarkerSize(std::int32_t iKind, float fDistance);

    std::uint32_t NextWindowNumber() { return ++m_uiWindowCounter; }
    CEGUI::Window* GetRoot() const { return m_pRoot; }
    // What the HUD shows of the scene stands in two layers under every
    // panel: the life bars with their plates, and over them the damage,
    // event and objective markers.
    CEGUI::Window* GetPlatesLayer() const { return m_pPlatesLayer != nullptr ? m_pPlatesLayer : m_pRoot; }
    CEGUI::Window* GetMarksLayer() const { return m_pMarksLayer != nullptr ? m_pMarksLayer : m_pRoot; }
    // True when the window is shown where the mini-map draws or under the
    // replay panel: their grounds let the scene through, so a plate or
    // marker under them would read as drawn on them; such a window is
    // hidden for the frame.
    bool IsUnderSeeThroughPanel(const CEGUI::Window* pWindow) const;
    bool IsInitialised() const { return m_bInitialised; }
    const CSettings& GetSettings() const { return m_kSettings; }
    CGuiChat* GetChat() const { return m_pChat.get(); }
    CGuiMiniMap* GetMiniMap() const { return m_pMiniMap.get(); }
    CGuiManagerButtonImpl* GetButtonManager() const { return m_pButtons.get(); }
    CGuiStatHero* GetStatHero() const { return m_pStatHero.get(); }
    bool GetProjection(const NiPoint3& kWorld, float& fX, float& fY) const;

    // Shortcut key labels of the spell and item buttons (GuiShortcutLabels.cpp).
    static constexpr std::size_t SHORTCUT_LABEL_COUNT = 11;
    // The label of a kit key code; empty for mouse, pad and unknown codes.
    static std::string GetKeyLabel(std::int32_t iCode);
    void SetShortcutLabel(const char* szWindow, const char* szAction, CEGUI::Window*& pSlot);
    void WriteShortcutLabels();
    const std::array<CEGUI::Window*, SHORTCUT_LABEL_COUNT>& GetShortcutLabels() const { return m_apShortcutLabels; }

    // In-game menu, in-game options and leaving the match (GuiInGameMenu.cpp).
    static constexpr const char* MENU_LAYOUT = "Gui/Layouts/Match/InGameMenu.layout";
    static constexpr const char* OPTION_LAYOUT = "Gui/Layouts/Match/InGameOption.layout";
    // The commands "SwitchMenu" and "CloseMenu" (Escape by default).
    void BindMenuKeys();
    void OnSwitchMenu(Sdk::CInputKey* pKey);
    void OnCloseMenuKey(Sdk::CInputKey* pKey);
    bool SwitchMenu();
    // False when the layout cannot be loaded; nothing changes then.
    bool OpenMenu();
    void CloseMenu();
    bool OpenOptions();
    bool CloseOptions();
    // Tells the game center the player leaves a live match, then ends it.
    void LeaveMatch();
    // The buttons that close their own window act at the next frame, out of
    // the GUI's dispatch of the click.
    bool OnCloseMenuClicked(const CEGUI::EventArgs& args);
    bool OnPauseClicked(const CEGUI::EventArgs& args);
    bool OnOptionClicked(const CEGUI::EventArgs& args);
    bool OnQuitClicked(const CEGUI::EventArgs& args);
    bool OnOptionsBackClicked(const CEGUI::EventArgs& args);
    bool OnMenuMouseEnter(const CEGUI::EventArgs& args);
    bool OnMenuMouseLeave(const CEGUI::EventArgs& args);
    bool IsMenuOpen() const { return m_bMenuOpen; }
    bool AreOptionsOpen() const { return m_bOptionsOpen; }
    // Whether a replay is watched; the match actor's kind by default.
    void SetReplayWatchedGetter(std::function<bool()> fnGetter) { m_fnReplayWatched = std::move(fnGetter); }
    bool IsReplayWatched() const;

    // ---- HUD I ----
    // The hero panel's state icons "Match/StateCadreHero/State1" to "State10".
    // The effect icons name the effect each slot shows (empty for a free
    // slot); hovering an icon shows that effect's title and description.
    static constexpr std::size_t STATE_ICON_COUNT = 10;
    static constexpr const char* STATE_ICON_PREFIX = "Match/StateCadreHero/State";
    void SetStateIconEffect(std::size_t uiSlot, const std::string& strEffect);
    const std::string& GetStateIconEffect(std::size_t uiSlot) const;
    bool OnStateIconEnter(const CEGUI::EventArgs& args);
    bool OnStateIconLeave(const CEGUI::EventArgs& args);
    CGuiHintToolTip* GetHintToolTip() const { return m_pHintToolTip.get(); }
    // The windows of the HUD's tree ("Match" and every window under it), by
    // path below the GUI's root, in tree order; empty without the layout.
    std::vector<std::string> ListTreeWindows() const;
    // What a screenshot shows of the HUD, for the test run's log: the alert
    // when shown, each progress bar shown with its place, progress and fill
    // colour, which character each life bar over the scene follows, and
    // where each damage marker shown stands.
    void WriteShownWindows(Sdk::CLog* pLog) const;
    // ---- end HUD I ----

    // ---- HUD II ----
    // The mini-map and the event markers (GuiMatchHud2.cpp): made by Init,
    // stepped by Update, released by the destructor.
    static constexpr const char* MARKER_PREFIX = "SoundButton";
    void InitHud2();
    void UpdateHud2(std::uint32_t uiElapsedMs, CCharacter* pViewed);
    void ReleaseHud2();
    // The level picture of the mini-map, once the level's grid exists.
    void BuildMiniMap(const CPathFind& kGrid, const std::string& strLevel);
    // A ping the network delivered (a team mate's or the player's own).
    bool ShowPing(float fX, float fY, std::uint32_t uiKind, std::uint32_t uiSender);
    // The layouts of the HUD's widgets, through the GUI actor when there is one.
    static bool LoadHudLayout(const char* szLayout) { return LoadLayout(szLayout); }
    static void UnloadHudLayout(const char* szLayout) { UnloadLayout(szLayout, false); }
    // The event markers: taken from the free pool (or made), all freed each frame.
    CGuiSoundButton* GetEventMarker();
    void RecycleEventMarkers();
    bool ShowEventMarker(CCharacter& kSource, float fDistance, const std::string& strIcon, bool bOnScreen);
    const std::vector<std::unique_ptr<CGuiSoundButton>>& GetUsedEventMarkers() const { return m_vpUsedEventMarkers; }
    const std::vector<std::unique_ptr<CGuiSoundButton>>& GetFreeEventMarkers() const { return m_vpEventMarkers; }
    // The hero panel's row of effect icons ("Match/StateCadreHero/State1".."State10").
    static constexpr const char* EFFECT_PREFIX = "Etats/State_";
    void UpdateEffectIcons(const CCharacter& kCharacter);
    const EffectIcons::CSlots& GetHeroEffectSlots() const { return m_akHeroEffects; }
    // The replay control panel of a watched replay (GuiReplayControl.cpp): the
    // players' lines are named by entry number ("ReplayLine<k>", window ID k);
    // the viewed player's line is lit at creation.
    static constexpr const char* REPLAY_LAYOUT = "Gui/Layouts/Match/ReplayControl.layout";
    bool CreateReplayControl(const std::vector<CReplayPlayer>& vkPlayers, std::int32_t iViewedPlayerId);
    void ReleaseReplayControl();
    bool OnReplayPauseClicked(const CEGUI::EventArgs& args);
    bool OnReplayPlayClicked(const CEGUI::EventArgs& args);
    bool OnReplaySpeedUpClicked(const CEGUI::EventArgs& args);
    bool OnReplaySlowDownClicked(const CEGUI::EventArgs& args);
    bool OnReplayPlayerClicked(const CEGUI::EventArgs& args);
    void SetReplayPausedButtons(bool bPaused);
    void UpdateReplaySpeedText();
    // "x%.2f" of the replay's speed.
    static std::string GetReplaySpeedText();
    void RefreshReplayPlayers(std::uint32_t uiEntry);
    std::int32_t GetSelectedReplayEntry() const { return m_iSelectedReplayEntry; }
    // Who becomes the viewed player on a line's click; the match's local player by default.
    void SetReplayPlayerPicker(std::function<void(std::int32_t)> fnPicker)
    {
        m_fnReplayPlayerPicked = std::move(fnPicker);
    }
    // The teammate pick of the hero's teleport: only while the match is
    // recorded (a live match) or the level has game events; on opens the
    // mini-map, whose pick mode it sets either way.
    void SetTeammatePickMode(bool bOn);
    bool IsTeammatePickMode() const;
    // The replay camera's check boxes "ReplayControl/HeroFollow" and
    // "ReplayControl/FreeCam": a click turns the camera's hero following or
    // its free camera on or off; while nothing is recorded each frame sets
    // the boxes from the two flags.
    bool OnReplayFreeCamClicked(const CEGUI::EventArgs& args);
    bool OnReplayHeroFollowClicked(const CEGUI::EventArgs& args);
    void UpdateReplayCameraChecks();
    // The camera the boxes drive; the camera actor's current state's by default.
    void SetReplayCameraGetter(std::function<CStateCameraInputs*()> fnGetter)
    {
        m_fnReplayCamera = std::move(fnGetter);
    }
    // Whether the mini-map turns with the camera; the option "Game/RotateMiniMap" by default.
    void SetRotateMiniMapGetter(std::function<bool()> fnGetter) { m_fnRotateMiniMap = std::move(fnGetter); }
    // ---- end HUD II ----

private:
    enum class EMenuAction
    {
        NONE,
        SWITCH,
        CLOSE,
        OPTIONS,
        BACK,
        QUIT,
    };
    void RunMenuAction();
    void SubscribeMenu(bool bReplay);
    void UnsubscribeWindows(const char* const* aszNames, std::size_t uiCount);
    void CloseOptionsLayout();
    static bool LoadLayout(const char* szLayout = LAYOUT);
    static void UnloadLayout(const char* szLayout = LAYOUT, bool bTransition = true);
    void CreateSceneLayers();
    void DestroySceneLayers();
    void CreateCastingBar(const char* szLook, const char* szBar, const char* szText, CEGUI::Window*& pBar,
                          CEGUI::Window*& pText);
    void SetCastingBar(CEGUI::Window* pBar, CEGUI::Window* pText, float fProgress, const std::string& strFxName);
    void AppendStreakLine(const CCharacter& kVictim, std::map<std::string, std::string>& kParams);
    CCharacter* GetViewedHero() const;
    void MarkHudWindow(const char* szName);
    void ShowOrHide(const char* szName, bool bToggle);
    void ShowObjective();
    std::vector<CCharacter*> GetHeroes() const;
    // A window of a statistics row by its name's prefix ("GameStatsOnePlayer"
    // for the row itself); null when it is missing.
    CEGUI::Window* GetGameStatsWindow(std::size_t uiRow, const char* szPrefix) const;
    void GreyGameStatsRow(std::size_t uiRow);
    void DestroyGameStatsRows();
    // The player name of a row as its name window shows it, cut to fit.
    const std::string& FitGameStatsName(std::size_t uiRow, const std::string& strName);
    bool FindExit(std::int32_t iTeam, NiPoint3& kExit) const;
    NiPoint2 GetCameraGround() const;

    CSettings m_kSettings;
    bool m_bInitialised = false;
    bool m_bBlazeKeyHeld = false;
    bool m_bShortcutsShown = false;
    bool m_bOverlaysHidden = false;
    CEGUI::Window* m_pRoot = nullptr;
    CEGUI::Window* m_pSceneLayer = nullptr;
    CEGUI::Window* m_pPlatesLayer = nullptr;
    CEGUI::Window* m_pMarksLayer = nullptr;
    // Keep the scene's layer under the panels and the HUD under the other layouts.
    CEGUI::Event::Connection m_kSceneKeeper;
    CEGUI::Event::Connection m_kRootKeeper;
    CEGUI::Window* m_pScreenArrow = nullptr;
    CEGUI::Window* m_pTeamBoxes = nullptr;
    CEGUI::Window* m_pClock = nullptr;
    CEGUI::Window* m_pTeam1Score = nullptr;
    CEGUI::Window* m_pTeam2Score = nullptr;
    CEGUI::Window* m_pAlert = nullptr;
    CEGUI::Window* m_pGameStats = nullptr;
    CEGUI::Window* m_pIncantBar = nullptr;
    CEGUI::Window* m_pIncantText = nullptr;
    CEGUI::Window* m_pConcentBar = nullptr;
    CEGUI::Window* m_pConcentText = nullptr;
    std::uint32_t m_uiAlertClock = 0;
    std::uint32_t m_uiClockMs = 0;
    std::array<std::int32_t, 2> m_aiSeconds{};
    std::array<std::int32_t, 2> m_aiMinutes{};
    bool m_bClockBlink = false;
    std::uint32_t m_uiWindowCounter = 0;
    std::unique_ptr<CGuiHintToolTip> m_pHintToolTip;
    std::unique_ptr<CGuiSortToolTip> m_pSpellToolTip;
    // The chat's game side; it outlives the chat.
    std::unique_ptr<CGuiChatHost> m_pChatHost;
    std::unique_ptr<CGuiChat> m_pChat;
    std::unique_ptr<CGuiMatchMessageList> m_pMessageLog;
    std::unique_ptr<CGuiMatchMessageList> m_pInfoGame;
    std::unique_ptr<CGuiMatchTitlePopUp> m_pTitlePopUp;
    std::unique_ptr<CGuiMatchChestGauge> m_pChestGauge;
    std::unique_ptr<CGuiMiniMap> m_pMiniMap;
    std::unique_ptr<CGuiManagerButtonImpl> m_pButtons;
    std::unique_ptr<CGuiStatHero> m_pStatHero;
    std::unique_ptr<CGuiValueBar> m_pLifeBar;
    std::unique_ptr<CGuiValueBar> m_pManaBar;
    std::unique_ptr<CGuiValueBar> m_pExperienceBar;
    // Declared before the markers, which give their windows back to it.
    std::unique_ptr<CGuiDamageWindows> m_pDamageWindows = std::make_unique<CGuiDamageWindows>(nullptr);
    std::vector<std::unique_ptr<CGuiDamage>> m_vpDamageMarkers;
    std::vector<std::unique_ptr<CGuiLifeBar>> m_vpActiveLifeBars;
    std::vector<std::unique_ptr<CGuiLifeBar>> m_vpFreeLifeBars;
    std::vector<std::unique_ptr<CGuiSoundButton>> m_vpEventMarkers;
    CProjector m_fnProjector;
    CFrustumTest m_fnFrustum;
    std::function<CCharacter*()> m_fnViewedHero;
    // The hero whose learnt spells the spell buttons show; compared only.
    const CCharacter* m_pSpellsShownFor = nullptr;
    std::uint32_t m_uiPanelTimer = 0;
    std::int32_t m_iLastSpellPoints = -1;
    std::int32_t m_iLastLevel = -1;
    std::array<CEGUI::Window*, SHORTCUT_LABEL_COUNT> m_apShortcutLabels{};
    std::array<std::int32_t, 2> m_aiObjectives{};
    std::uint32_t m_uiPulseMs = 0;
    CExitFinder m_fnExitFinder;
    std::function<NiPoint2()> m_fnCameraGround;
    std::unique_ptr<Sdk::CInputCommandContext> m_pMenuCommands;
    bool m_bMenuOpen = false;
    bool m_bOptionsOpen = false;
    EMenuAction m_eMenuAction = EMenuAction::NONE;
    std::function<bool()> m_fnReplayWatched;
    std::function<std::vector<CCharacter*>()> m_fnHeroes;
    // One player name a statistics row, index = row number.
    std::vector<std::string> m_vstrRoster;
    // The player id of each row: rows follow their players by id, as two
    // players may have one name.
    std::vector<std::uint32_t> m_vuiRosterIds;
    // The rows of the players who left: they stay greyed.
    std::vector<bool> m_vbRosterLeft;
    // Each row's name as cut to its window ("..."), with the name and the
    // width it was cut from: measured again only when either changes.
    struct CFittedName
    {
        std::string m_strName;
        float m_fWidth = -1.0f;
        std::string m_strShown;
    };
    std::vector<CFittedName> m_vkRosterShown;
    // The column of each row.
    std::vector<const char*> m_vszStatsColumns;

    // ---- HUD I ----
    void SubscribeStateIcons();
    std::array<std::string, STATE_ICON_COUNT> m_astrStateIconEffects;
    // The layout's windows as the load gave them: a second match reuses the
    // same tree, so whatever else is in it at the release was left behind.
    std::vector<std::string> m_vstrLoadedWindows;
    void LogTreeWindows(const char* szWhen) const;
    void LogWindowsLeftBehind() const;
    // The alert's last text as it was given.
    std::string m_strAlertText;
    // ---- end HUD I ----

    // ---- HUD II ----
    std::vector<std::unique_ptr<CGuiSoundButton>> m_vpUsedEventMarkers;
    std::uint32_t m_uiMarkerCounter = 0;
    std::uint32_t m_uiLastElapsedMs = 0;
    static constexpr std::uint32_t STAT_PERIOD_MS = 200;
    std::uint32_t m_uiStatClockMs = 0;
    EffectIcons::CSlots m_akHeroEffects;
    CEGUI::Window* m_pReplayRoot = nullptr;
    CEGUI::Window* m_pReplayArrow = nullptr;
    // The parchment bar under the lit player line: the team's dark blue or
    // red reads on it, not on the panel's dark brown.
    CEGUI::Window* m_pReplayLitBar = nullptr;
    std::vector<CEGUI::Window*> m_vpReplayWindows;
    std::vector<CReplayPlayer> m_vkReplayPlayers;
    std::int32_t m_iSelectedReplayEntry = 1;
    std::function<void(std::int32_t)> m_fnReplayPlayerPicked;
    std::function<bool()> m_fnRotateMiniMap;
    std::function<CStateCameraInputs*()> m_fnReplayCamera;
    CStateCameraInputs* GetReplayCamera() const;
    // The replay panel, once, at the init or at the first frame a replay is watched.
    void EnsureReplayControl();
    bool m_bReplayControlMade = false;
    // ---- end HUD II ----
};
} // namespace Thalk
