#pragma once

#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
class CCmdLine;
class CGame;

// The orders script of a test match, one order a line:
//   <turn> <player> goto <x> <y>
//   <turn> <player> stop
//   <turn> <player> order <type> [<word>...]   (up to five words; "f:1.5" a float word)
//   <turn> quit          (the run ends in the step of that turn)
//   <turn> end           (the match ends in the step of that turn)
//   matches <count>      (the level is played that many times, from the
//                         menus after each match's end, 1 to 10)
// with blank lines and lines starting with "#" skipped. Turns are match
// steps; a player (0 to 255) orders the hero registered under its id.
struct CMatchScript
{
    static constexpr std::size_t MAX_BYTES = 1u << 20;
    static constexpr std::uint32_t MAX_TURN = 10000000u;

    // False, with the line at fault in strError, for a line that is not an order.
    bool Parse(const std::string& strText, std::string& strError);
    // False for a file that cannot be read or is larger than MAX_BYTES.
    bool Load(const std::string& strPath, std::string& strError);

    std::vector<CActorMatch::CScriptedOrder> m_vkOrders;
    static constexpr std::uint32_t MAX_MATCHES = 10;

    // 0 when the script never ends the run.
    std::uint32_t m_uiQuitTurn = 0;
    // 0 when the script never ends a match.
    std::uint32_t m_uiEndTurn = 0;
    std::uint32_t m_uiMatches = 1;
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

    // False when an option's file cannot be read or written. The files of
    // the options are opened for the first match and written on through the
    // later ones.
    bool Attach(CActorMatch& kMatch, const CCmdLine& kCmdLine);
    // Whether the script ended a match, and whether it asks for another one.
    bool HasEndedAMatch() const { return m_uiMatchesEnded > 0; }
    bool WantsAnotherMatch() const { return m_uiMatchesEnded < m_uiMatches; }

private:
    void OnStep(CActorMatch& kMatch);
    bool OpenOutputs(const CCmdLine& kCmdLine);

    CGame& m_kGame;
    bool m_bOutputsOpen = false;
    std::uint32_t m_uiQuitTurn = 0;
    std::uint32_t m_uiEndTurn = 0;
    std::uint32_t m_uiMatches = 1;
    std::uint32_t m_uiMatchesEnded = 0;
    std::unique_ptr<std::ofstream> m_pChecksums;
    // Shared with the network manager's turn-log sink, which writes every
    // line as it comes, whichever of the two goes first.
    std::shared_ptr<std::ofstream> m_pTurnLog;
};
} // namespace Thalk
