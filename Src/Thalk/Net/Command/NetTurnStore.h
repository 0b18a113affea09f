#pragma once

#include "Thalk/Net/Command/NetCommand.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Thalk
{
// The players' turns that arrived and are not executed yet, shared by the
// classic and the host-pulsed engines: one message per player and turn,
// executed players in increasing id order and each player's commands in the
// order they were made.
//
// A peer's own turns (classic mode) are taken in the order of its stream
// alone, never by this peer's progress: a turn at most one past the newest
// one taken from that peer, not yet executed, and not there already. Every
// peer gets one sender's stream in the same order, so every peer takes the
// same turns of it, whatever their numbers and whenever they come.
class CNetTurnStore
{
public:
    // How many turns past n + offset a host batch of host forward mode, or a
    // solo player's turn, may come ahead.
    static constexpr std::uint32_t TURNS_AHEAD = 8;
    // How many of one peer's turns wait here at most: a minute of the
    // shortest turns, far beyond what a peer that waits for the others sends.
    // A peer past it is cut off for the rest of the lockstep: what a peer
    // took of its stream is then what the others took, up to where it was cut.
    static constexpr std::size_t MAX_WAITING_TURNS = 1200;
    // How many a host-pulsed client queues of the host's batches: the turns
    // of the shortest duration (50 ms) that fit in the match's connection
    // time-out (60000 ms). The batches are never sent again, so a client that
    // dropped one for being behind would hold for good.
    static constexpr std::uint32_t HOST_BATCH_TURNS_AHEAD = 1200;

    enum class EReceive
    {
        ACCEPTED,
        WRONG_PLAYER, // the header names another player than the sending peer
        PAST,         // below the current turn
        TOO_FAR,      // beyond n + offset + 8 (a host batch's or a solo player's turn)
        OUT_OF_ORDER, // more than one past the newest turn taken from that peer
        CUT_OFF,      // the peer sent more turns ahead than are kept, or did before
        DUPLICATE,    // that player's message for that turn is already there
        BAD_RECORD,   // a record of another size than 28 or a type above 22
        TOO_MANY,     // more records than a player's turn carries (255)
    };

    // A record as the batch holds it.
    using CRecord = std::pair<const std::uint8_t*, std::size_t>;

    // A turn batch or pass turn (no record) from uiSender; the low byte of
    // uiPlayerWord must be the sender. Nothing is kept unless ACCEPTED.
    EReceive ReceiveTurn(std::uint8_t uiSender, std::uint32_t uiPlayerWord, std::uint32_t uiTurn,
                         const std::vector<CRecord>& vkRecords, std::uint32_t uiCurrentTurn, std::uint32_t uiOffset);
    // One player's turn from already checked records (a host batch's block),
    // under the same duplicate rule, up to uiTurnsAhead past n + offset.
    EReceive AddPlayerTurn(std::uint8_t uiPlayer, std::uint32_t uiTurn, const CNetCommandList& vkCommands,
                           std::uint32_t uiCurrentTurn, std::uint32_t uiOffset,
                           std::uint32_t uiTurnsAhead = TURNS_AHEAD);

    // Turns below the offset are complete by rule; another is complete when
    // every session player has its message for it.
    bool IsTurnComplete(std::uint32_t uiTurn, std::uint32_t uiOffset,
                        const std::vector<std::uint8_t>& vuiPlayers) const;
    // Runs every command of turn uiTurn through fnExecute (player, record) in
    // order, then drops the messages of that turn and earlier ones, each told
    // to fnDropped (turn, player) when given; answers how many messages ran.
    std::size_t ProcessTurn(std::uint32_t uiTurn,
                            const std::function<void(std::uint8_t, const CNetCommand&)>& fnExecute,
                            const std::function<void(std::uint32_t, std::uint8_t)>& fnDropped = {});
    // Appends every (player, record) of turn uiTurn in the stored order.
    void CollectTurn(std::uint32_t uiTurn, std::vector<std::pair<std::uint8_t, CNetCommand>>& vkOut) const;
    void Clear();
    std::size_t GetPendingCount() const { return m_vkPending.size(); }

    static const char* GetReceiveName(EReceive eReceive);

private:
    struct CTurnMessage
    {
        std::uint8_t m_uiPlayer = 0;
        std::uint32_t m_uiTurn = 0;
        CNetCommandList m_vkCommands;
    };

    EReceive CheckBounds(std::uint8_t uiPlayer, std::uint32_t uiTurn, std::uint32_t uiCurrentTurn,
                         std::uint32_t uiOffset, std::uint32_t uiTurnsAhead) const;

    // The newest turn taken from each player id (0: none yet).
    void NoteTaken(std::uint8_t uiPlayer, std::uint32_t uiTurn);

    std::vector<CTurnMessage> m_vkPending;
    std::array<std::uint32_t, 256> m_auiNewest{};
    std::array<bool, 256> m_abCutOff{};
};
} // namespace Thalk
