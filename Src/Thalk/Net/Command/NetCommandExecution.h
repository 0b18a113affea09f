#pragma once

#include "Thalk/Net/Command/NetCommand.h"

#include <cstdint>

namespace Sdk
{
class CLog;
}

namespace Thalk
{
// What the execution of a turn reaches: the replay, the match's heroes and
// the network settings. A receiver that does not exist yet answers false and
// the command is logged and skipped.
class INetCommandReceiver
{
public:
    virtual ~INetCommandReceiver() = default;

    // Every record that reaches execution, in execution order (the replay's hook).
    virtual void RecordCommand(const CNetCommand&) {}
    // The id of the hero that the player plays; false when it plays none.
    virtual bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const = 0;
    // A character command of the player's own hero (2 to 18 but 13).
    virtual bool ReceiveCharacterCommand(const CNetCommand& kCommand) = 0;
    virtual bool ReceiveRandSync(std::uint32_t) { return false; }
    // Words of -1 (a loss byte of 255) keep their setting.
    virtual bool ReceiveNetSettings(std::int32_t, std::int32_t, std::uint8_t, std::int32_t) { return false; }
    // Snap the heroes' and (or) the monsters' positions.
    virtual bool ReceiveRepairPositions(bool, bool) { return false; }
    virtual bool ReceiveDestroyPlayer(std::uint8_t) { return false; }
    virtual bool ReceiveHostForwardMode(std::uint8_t) { return false; }
};

enum class ENetCommandOutcome
{
    EXECUTED,
    NO_HANDLER,       // 0, 13, 23 and above
    NOT_FROM_HOST,    // a seed, settings, departure or mode outside the host's turn
    NOT_SENDERS_HERO, // a character command for a character the sender does not play
    NOT_FINITE,       // a point word that is NaN or infinite
    NO_RECEIVER,      // passed, but nothing receives that type yet
};

// Runs one command of the turn of uiSender, where uiHost is the player
// whose turn carries the host's commands (player 0 in solo mode). Every
// refusal depends only on the record and the replicated player-to-hero
// binding, so it happens the same way on every peer; each is logged with
// the turn. Answers what happened.
ENetCommandOutcome ExecuteNetCommand(const CNetCommand& kCommand, std::uint8_t uiSender, std::uint8_t uiHost,
                                     INetCommandReceiver& kReceiver, Sdk::CLog* pLog, std::uint32_t uiTurn);
const char* GetNetCommandOutcomeName(ENetCommandOutcome eOutcome);
} // namespace Thalk
