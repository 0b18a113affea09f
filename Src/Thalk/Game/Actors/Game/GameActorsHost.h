#pragma once

#include "Sdk/Common/Format.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NiDirectionalLight;

namespace Sdk
{
class CDataTree;
class CGameUrl;
class CRandomMT;
} // namespace Sdk

namespace Thalk
{
class CActorMatch;
class CGuiChatHost;
struct CLaunchSession;
struct CNetCommand;
struct CNetGameData;
class CNetEventCreatePlayer;
class CNetEventChat;

// A player of the match as the match's seed counts it.
struct CMatchSeedPlayer
{
    std::string m_strName;
    std::int32_t m_iTeam = 0;
    std::string m_strHeroType;
    std::string m_strCustomisation;
};
struct CPickRay;

// The game settings a match plays by; without a game, one round of
// "OneChestForAll" with no briefing and no love to stock.
struct CMatchRules
{
    std::int32_t m_iRoundsNumber = 1;
    float m_fBriefingTime = 0.0f;
    // 0 "OneChestForAll", 1 "CaptureTheTreasure", 2 "TimeTrial".
    std::int32_t m_iGameMode = 0;
    float m_fMaxStockableLove = 0.0f;
    // How much faster a carrier pulls the love gauge back from the other side.
    float m_fLoveCoeffGain = 1.0f;
    // Off: the round draws no random events.
    bool m_bRandomEventEnable = true;
    // Off: a removed crate clears its spawn element's flag.
    bool m_bCaseRespawn = true;
    // The life at and below which the HUD's life bars turn to their low-life colours.
    float m_fLowLifeIndicator = 0.0f;
    // What a treasure carrier loses of its move speed.
    float m_fTreasureSpeedReduction = 0.0f;
};

// What the game's actors and states need of the running game beyond the
// kit's application: its configuration and variables, the exit request, the
// lockstep and the network commands, the time scales, the display and the
// video input. The game object provides it; without one the actors run on
// defaults (no configuration, no network, nothing to draw).
class CGameActorsHost
{
public:
    virtual ~CGameActorsHost() = default;

    // The "Game" node of the configuration; null when none is loaded.
    virtual const Sdk::CDataTree* GetGameConfig() const = 0;
    virtual bool GetScriptBool(const std::string& strName, bool bDefault) const = 0;

    virtual bool IsExitRequested() const = 0;
    virtual void ClearExitRequest() = 0;
    // Ends the run at the end of this frame, through the game's release.
    virtual void EndRun() = 0;
    // The same, with the run reported as failed (a non-zero exit).
    virtual void EndRunOnFailure() { EndRun(); }

    virtual void ChangeSync(bool bOn) = 0;
    virtual bool IsHost() const = 0;
    // Issues a network command of the current turn with its first word.
    virtual void SendNetCommand(std::uint32_t uiType, std::uint32_t uiFirstWord) = 0;
    // Issues a character command of the current turn, its actor and words as given.
    virtual void SendCharacterCommand(const CNetCommand& kCommand) = 0;
    virtual Sdk::CRandomMT* GetSyncRandom() const = 0;
    // One line of the network turn log (the peers' logs are compared line by
    // line to find where they drifted apart).
    virtual void AppendTurnLog(const std::string& strText) = 0;
    // Whether the turn log is read at all; its lines are not made when not.
    virtual bool IsTurnLogWanted() const { return true; }

    virtual void SetTimeScale(float fScale, std::size_t uiChannel) = 0;
    // Stops (or restarts) a time channel's clock; nothing without a game.
    virtual void SetTimeChannelPaused(bool /*bPaused*/, std::size_t /*uiChannel*/) {}
    virtual void ResetTimeSources() = 0;

    // The video mode of the player's options; false when there is none.
    virtual bool GetVideoMode(int& iWidth, int& iHeight) const = 0;
    virtual void GetScreenSize(int& iWidth, int& iHeight) const = 0;
    virtual void ChangeResolution(int iWidth, int iHeight) = 0;
    // Whole-frame drawing of the renderer (off while a video plays).
    virtual void SetRendererDrawing(bool bOn) = 0;
    // The scene's drawing; the GUI is drawn either way (a match load).
    virtual void SetSceneDrawing(bool bOn) = 0;
    // A video clip's frame (RGBA rows from the top) shown in the window.
    virtual void ShowVideoFrame(int /*iWidth*/, int /*iHeight*/, const std::uint8_t* /*pucRGBA*/) {}
    // The "Video" input context and its "ExitVideo" command; an empty
    // handler removes the command.
    virtual void SetVideoInput(bool bActive, std::function<void()> fnExitVideo) = 0;
    virtual bool IsGuiTransitionRunning() const = 0;
    // Whether the level was given at start (command line or script), and its name.
    virtual bool IsDirectLevelLaunch() const { return false; }
    virtual std::string GetDirectLevel() const { return std::string(); }
    // The match of a level given at start has been loaded; false fails the load.
    virtual bool OnMatchLoaded(CActorMatch&) { return true; }
    // Called when a match load seeds the simulation, before any character is
    // made: a test run seeds the synchronised generator here, so the
    // characters' creation draws follow the seed too.
    virtual void OnMatchLoading() {}
    // The players of a live match in ascending id; empty while the session
    // keeps no player table (then the match keeps the generators' seeds).
    virtual std::vector<CMatchSeedPlayer> GetMatchPlayers() const { return {}; }
    // Both synchronised generators of the game get the match's seed.
    virtual void SeedGenerators(std::uint32_t /*uiSeed*/) {}
    // A match load failed: a level given at start says so and, once the
    // unload is over, ends the run as failed (EndsRunAfterUnload).
    virtual void OnMatchLoadFailed(const std::string& /*strLevel*/) {}
    virtual bool EndsRunAfterUnload() const { return false; }
    // The menus were entered again after a match; a test run may start its
    // next match or end the run here.
    virtual void OnMenusEntered() {}
    // Every peer of the match is synchronised: the players lost during the
    // load are removed now, and the session's time-out is the match's.
    virtual void OnMatchSynchronised() {}
    // Whether the lockstep found the peers apart; a desynchronised match
    // unloads without waiting for the screen's transition.
    virtual bool IsDesynchronized() const { return false; }
    // The game's memory heaps compact (a match load starts with it).
    virtual void CompactMemory() {}
    // One more Update of every game system with the last frame's duration,
    // so a loading screen is redrawn in the middle of a step.
    virtual void RunExtraUpdate() {}
    // The kit profiler's report under the title, in the game log.
    virtual void WriteProfileReport(const std::string& /*strTitle*/) {}
    // Shows the localised text of the label in the in-match alert window;
    // nothing without the in-match interface.
    virtual void ShowMatchAlert(const std::string& /*strLabel*/) {}
    // The match's pause message to every player (the local player too).
    virtual bool SendPause() { return false; }
    // The player's option "Game/RotateMiniMap": the mini-map turns with the camera.
    virtual bool IsMiniMapRotating() const { return false; }
    // A mini-map ping (game message 10) to the player's team; false without a network.
    virtual bool SendPing(float /*fX*/, float /*fY*/, std::uint8_t /*uiKind*/) { return false; }
    // The program's version, "1.2.3.4"; empty when unknown.
    virtual std::string GetVersionText() const { return std::string(); }
    // The kit key code bound alone to a shortcut action (0 "OpenMap" to 17
    // "ManipulateAction"); -1 when it has none.
    virtual std::int32_t GetShortcutKey(std::int32_t /*iAction*/) const { return -1; }
    // A box with an OK button, its title and text given as text keys.
    virtual void ShowOkDialBox(const std::string& /*strTitleKey*/, const std::string& /*strTextKey*/) {}
    // A level's command to the game (a "GAMEACTION" aimed at "GAME").
    virtual void RunLevelCommand(const std::vector<std::string>& /*vstrWords*/) {}
    // The ray of the game camera through the mouse position; false while the
    // game has no input source or no camera to cast it from.
    virtual bool GetMousePickRay(CPickRay&) const { return false; }
    // The renderer's main light of the level; null without one.
    virtual const NiDirectionalLight* GetMainLight() const { return nullptr; }
    // The angle of the camera's controller, while the camera's state has one.
    virtual bool GetCameraControllerAngle(float&) const { return false; }
    // The input contexts of the player's bindings; false without inputs.
    virtual bool ActivateInputContext(const std::string&) { return false; }
    virtual bool DeactivateInputContext(const std::string&) { return false; }
    // The game's averaged frame duration in whole milliseconds.
    virtual std::uint32_t GetFrameDurationMs() const { return 0; }
    // The mouse's movement in the frame and its wheel; false without a mouse.
    virtual bool GetMouse(float& /*fX*/, float& /*fY*/, float& /*fWheel*/) const { return false; }
    // The player's own folder; empty without one.
    virtual std::string GetUserFolder() const { return std::string(); }
    // The attack log's file ("LogAttack.txt" in the game's log folder) while
    // the attack-log switch is on; empty while it is off.
    virtual std::string GetAttackLogPath() const { return std::string(); }
    // Whether the match runs over a network session with other peers (not
    // solo, not a level launched directly).
    virtual bool HasNetworkSession() const { return false; }
    // A LAN host answered: its session description goes to the LAN list.
    virtual void AlertHostResponse(const CNetGameData& /*kAnswer*/, const Sdk::CGameUrl& /*kFrom*/) {}
    // A peer's chat line: in a match with its interface, the match chat under
    // the sender's hero; else the start menus' chat when it is up; else dropped.
    virtual void ShowNetChat(const CNetEventChat& /*kEvent*/) {}
    // The match chat's part of the game: typed lines go out on the match
    // network, received ones into the HUD's history through the sink. A live
    // match takes the chat's keys. Null without a network.
    virtual std::unique_ptr<CGuiChatHost> MakeMatchChatHost(std::function<void(const std::string&)> fnHistory,
                                                            bool bLive);
    // The session reported a player: a host's description takes the machine's
    // own address, and closes as full at the tenth player.
    virtual void OnSessionPlayerCreated(const CNetEventCreatePlayer& /*kEvent*/) {}
    // The session lost a player: the host removes it from the lobby.
    virtual void OnSessionPlayerDestroyed(std::uint32_t /*uiPlayer*/, const std::string& /*strName*/) {}
    // The start countdown of a game is shown (a removal then waits for the load).
    virtual bool IsGameStarting() const { return false; }
    // The session renumbered a new host: the lobby moves its record.
    virtual void OnHostMigrate(std::uint32_t /*uiOldId*/, std::uint32_t /*uiNewId*/) {}
    // Whether the turn engine runs: the orders then leave with the local turn.
    virtual bool IsLockstepRunning() const { return false; }
    // Seconds a dead hero of the team waits for the match's respawn; 0 lets
    // it come back as soon as its body is removed.
    virtual float GetRespawnTime(std::int32_t /*iTeam*/) const { return 0.0f; }
    // The current game settings the match reads at its start.
    virtual CMatchRules GetMatchRules() const { return CMatchRules(); }
    // Whether the start menus open the end-of-game statistics screen on their next entry.
    virtual void SetShowEndGameStats(bool /*bShow*/) {}
    // Whether they open the learn-to-play screen instead (a tutorial's end).
    virtual void SetReturnToLearnToPlay(bool /*bReturn*/) {}
    // Adds the label's text, each "$" + name replaced by its value and the
    // colour tag (empty for none) before it, to the match's message log;
    // nothing without one. The values are shown as markup: names in them
    // come escaped.
    virtual void AddMatchMessage(const std::string& /*strLabel*/,
                                 const std::map<std::string, std::string>& /*mapParameters*/,
                                 const std::string& /*strColour*/)
    {
    }
    // The players the match launch gives heroes; nothing without a network manager.
    virtual void GetLaunchSession(CLaunchSession& /*kSession*/) const {}
};

CGameActorsHost* GetGameActorsHost();
void SetGameActorsHost(CGameActorsHost* pHost);
// Appends to the turn log of the host; nothing without one.
void AppendTurnLog(const std::string& strText);
// Whether the host's turn log is read: a match alone reports no
// desynchronisation, and the simulation's many lines cost it nothing.
bool IsTurnLogWanted();
// The line formatted as printf does, only when the turn log is wanted.
void AppendTurnLogF(const char* szFormat, ...) SDK_PRINTF_FORMAT(1, 2);
// The line the callable makes, made only when the turn log is wanted.
template <typename TMakeLine> void AppendTurnLogWith(TMakeLine&& fnMakeLine)
{
    if (IsTurnLogWanted())
        AppendTurnLog(fnMakeLine());
}
// A draw in [min, max] from the host's synchronised generator, with its turn
// log line "GetRandSync (<caller>) - Min : ... Max : ... - Value :..."; the
// minimum, still logged, without a generator.
float GetRandSync(const char* szCaller, float fMin, float fMax);
// The same for a whole number in [min, max], both included (one raw draw).
int GetRandSyncInt(const char* szCaller, int iMin, int iMax);
} // namespace Thalk
