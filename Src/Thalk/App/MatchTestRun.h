#pragma once

#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
class CCmdLine;
class CGame;
class CNetCommandManager;

// The orders script of a test match, one order a line:
//   <turn> <player> goto <x> <y>
//   <turn> <player> stop
//   <turn> <player> order <type> [<word>...]   (up to five words; "f:1.5" a float word)
//   <turn> level <word>...                      (a level command run at the end of that step)
//   <turn> quit          (the run ends in the step of that turn, or once
//                         the match is over when it ends before)
//   <turn> end           (the match ends in the step of that turn)
//   matches <count>      (the level is played that many times, from the
//                         menus after each match's end, 1 to 10; then
//                         the run ends)
//   <turn> screenshot                          (a PNG picture of the frame that shows the
//                                                step, drawn before the next step)
//   <turn> <player> ping <x> <y> <kind>        (sent by that player's process; any floats)
//   <turn> <player> input <frame> <event> <numbers>
//                                               (that player's keys or mouse, see CInput)
//   player <id> <class> <team> [<part>=<index>...] [weapon=<index>] [name=<text>]
//                                               (a player of the launch in its look, named
//                                                "Player" + id or by the word's text)
// with blank lines and lines starting with "#" skipped. Turns are match
// steps; a player (0 to 255) orders the hero registered under its id. An
// order is made into its player's turn at the end of its step and runs at
// the turn end that executes that turn.
struct CMatchScript
{
    // A lobby player of the directly launched level; the launch checks the
    // class and reads any team but 1 as team 2.
    struct CTestPlayer
    {
        std::uint8_t m_uiId;
        std::string m_strClass;
        std::uint32_t m_uiTeam;
        // The customisation text of the line's look; empty without one.
        std::string m_strLook;
        // The player's name; empty for "Player" + id.
        std::string m_strName;
    };
    static constexpr std::size_t MAX_BYTES = 1u << 20;
    static constexpr std::size_t MAX_NAME_BYTES = 200;
    static constexpr std::uint32_t MAX_TURN = 10000000u;

    // False, with the line at fault in strError, for a line that is not an order.
    bool Parse(const std::string& strText, std::string& strError);
    // False for a file that cannot be read or is larger than MAX_BYTES.
    bool Load(const std::string& strPath, std::string& strError);

    struct CLevelCommand
    {
        std::uint32_t m_uiTurn;
        std::vector<std::string> m_vstrWords;
    };

    // A monster the match creates at that turn: "<turn> monster <name> <x> <y>";
    // turn 0 places it at the match's load, as a spawn zone would, before the
    // first step (and so before the round's random events are drawn).
    struct CMonsterPlacement
    {
        std::uint32_t m_uiTurn;
        std::string m_strName;
        float m_fX;
        float m_fY;
    };
    // Places the monsters from uiNext whose turn is at most uiTurn; answers
    // the index of the first one left. A refused name is reported in the log.
    static std::size_t PlaceMonsters(CActorMatch& kMatch, const std::vector<CMonsterPlacement>& vkMonsters,
                                     std::size_t uiNext, std::uint32_t uiTurn, Sdk::CLog* pLog);

    std::vector<CActorMatch::CScriptedOrder> m_vkOrders;
    // In turn order.
    std::vector<CLevelCommand> m_vkLevelCommands;
    // In turn order.
    std::vector<CMonsterPlacement> m_vkMonsters;
    // In file order; a later line for the same id replaces the earlier one.
    std::vector<CTestPlayer> m_vkPlayers;
    static constexpr std::uint32_t MAX_MATCHES = 10;

    // In turn order.
    std::vector<std::uint32_t> m_vuiScreenshotTurns;
    // A mini-map ping the player's own process sends at that turn, as a
    // click on its map would, with any values a peer could put in it:
    // "<turn> <player> ping <x> <y> <kind>".
    struct CPing
    {
        std::uint32_t m_uiTurn;
        std::uint8_t m_uiPlayer;
        float m_fX;
        float m_fY;
        std::uint8_t m_uiKind;
    };
    // In turn order.
    std::vector<CPing> m_vkPings;
    // A key or mouse event of the player's own process, given to its
    // scripted input devices (SKARVEL_DIRECTINPUT=script) when the match
    // reaches the turn: "<turn> <player> input <frame> <event> <numbers>",
    // the event as the devices' script file writes it, its frame counted
    // from the input update that follows the turn. A paused match reaches
    // no turn: what ends the pause is given frames after the pausing click.
    struct CInput
    {
        std::uint32_t m_uiTurn;
        std::uint8_t m_uiPlayer;
        std::string m_strEvent;
    };
    // In turn order.
    std::vector<CInput> m_vkInputs;
    // 0 when the script never ends the run.
    std::uint32_t m_uiQuitTurn = 0;
    // 0 when the script never ends a match.
    std::uint32_t m_uiEndTurn = 0;
    std::uint32_t m_uiMatches = 1;
    // Whether a "matches" line was given.
    bool m_bMatchesGiven = false;
};

// What the test options of the command line add to a match of a level given
// at start: the generator's seed, the script's orders, and after every step
// the checksum line and the new turn log lines written to their files.
class CMatchTestRun
{
public:
    explicit CMatchTestRun(CGame& kGame) : m_kGame(kGame) {}

    // Seeds the synchronised generator from the seed option, before the
    // match load creates its characters.
    static void SeedMatch(CGame& kGame, const CCmdLine& kCmdLine);
    // The replay options of a level given at start, once its players are
    // set: "-match_record" fills the replay manager's header and enables
    // the recording (the lockstep's start then opens the record file);
    // "-match_replay" reads the replay, seeds the generator and sets the
    // players from it, and plays it back: the live turns execute nothing.
    // False when the replay cannot be read.
    static bool PrepareReplay(CGame& kGame, const CCmdLine& kCmdLine, CNetCommandManager& kNet);
    // The lobby players of a level given at start: the local player (player
    // 0: a Wizard of team 1 unless the script's players say otherwise) and
    // the script's test players, each with the default inventory.
    static NetPlayerMap MakeDirectLaunchPlayers(const std::vector<CMatchScript::CTestPlayer>& vkPlayers);
    // Those of the command line's script; the local player alone without
    // one, or when it is refused (the attach then reports it).
    static NetPlayerMap MakeDirectLaunchPlayers(const CCmdLine& kCmdLine);

    // Whether the command line makes its matches test matches: a level
    // given at start, or any of the test options.
    static bool IsAsked(const CGame& kGame, const CCmdLine& kCmdLine);

    // False when an option's file cannot be read or written. The files of
    // the options are opened for the first match and written on through the
    // later ones.
    bool Attach(CActorMatch& kMatch, const CCmdLine& kCmdLine);
    // Whether the script ended a match, and whether it asks for another one.
    // Counts the match attached last as ended, once: by the script's end
    // line, or when the menus come back after a match that ended otherwise.
    void NoteMatchEnded();
    bool HasEndedAMatch() const { return m_uiMatchesEnded > 0; }
    bool WantsAnotherMatch() const { return m_uiMatchesEnded < m_uiMatches; }
    // Whether the run ends once its matches are over: a level given at
    // start, a replay played back, a script that quits or counts its
    // matches. Any other match brings the player back to the menus.
    bool EndsAfterItsMatches() const { return m_bEndsAfterMatches; }
    // Once the frame's update has shown its last step: the picture that
    // step asked for.
    void OnFrameUpdated();

private:
    void OnStep(CActorMatch& kMatch);
    // Every CRC_LINE_PERIOD steps, the step and the state checksum line.
    static constexpr std::uint32_t CRC_LINE_PERIOD = 20;
    void WriteCrcLine(std::uint32_t uiStep);
    void WriteStatsOnce(const CActorMatch& kMatch);
    bool OpenOutputs(const CCmdLine& kCmdLine);
    // A frame drawn as the match stands, its PNG picture, and where the
    // camera puts each hero in it, so that a test can find the heroes in the
    // picture.
    void TakeScreenshot(const CActorMatch& kMatch);

    // The orders of the step, made into their players' turns.
    void MakeOrders(std::uint32_t uiStep);

    CGame& m_kGame;
    std::vector<CActorMatch::CScriptedOrder> m_vkOrders;
    std::size_t m_uiNextOrder = 0;
    bool m_bOutputsOpen = false;
    std::uint32_t m_uiQuitTurn = 0;
    // Set at the quit turn: a slow frame may still run steps before the exit,
    // and the run's outputs must end at that turn.
    bool m_bQuitReached = false;
    std::vector<CMatchScript::CLevelCommand> m_vkLevelCommands;
    std::size_t m_uiNextLevelCommand = 0;
    std::vector<CMatchScript::CMonsterPlacement> m_vkMonsters;
    std::size_t m_uiNextMonster = 0;
    std::uint32_t m_uiEndTurn = 0;
    std::uint32_t m_uiMatches = 1;
    std::uint32_t m_uiMatchesEnded = 0;
    bool m_bEndsAfterMatches = false;
    bool m_bPlaying = false;
    std::vector<std::uint32_t> m_vuiScreenshotTurns;
    std::vector<CMatchScript::CPing> m_vkPings;
    std::size_t m_uiNextPing = 0;
    void SendPings(std::uint32_t uiStep);
    std::vector<CMatchScript::CInput> m_vkInputs;
    std::size_t m_uiNextInput = 0;
    void FeedInputs(std::uint32_t uiStep);
    std::size_t m_uiNextScreenshot = 0;
    // The match whose step asked for a picture in this frame; null for none.
    const CActorMatch* m_pPictureMatch = nullptr;
    std::unique_ptr<std::ofstream> m_pChecksums;
    // The state checksum line of every CRC_LINE_PERIOD-th step.
    std::unique_ptr<std::ofstream> m_pCrcLines;
    // Where the statistics of the match's end go; empty for nowhere.
    std::string m_strStatsPath;
    bool m_bStatsWritten = false;
    // Shared with the network manager's turn-log sink, which writes every
    // line as it comes, whichever of the two goes first.
    std::shared_ptr<std::ofstream> m_pTurnLog;
};
} // namespace Thalk
