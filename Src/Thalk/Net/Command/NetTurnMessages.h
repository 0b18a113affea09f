#pragma once

#include "Thalk/Net/Command/NetCommand.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Thalk
{
// Message 20: one player's commands of a turn, sent to the host (9 + 28 x n
// bytes: signature, turn, one-byte count, the records in the order made).
// The sending player is the session's, never read from the message.
struct CPlayerTurnMessage
{
    static constexpr std::uint32_t SIGNATURE = 20;
    static constexpr std::size_t HEADER_SIZE = 9;
    static constexpr std::size_t MAX_RECORDS = 255;

    std::uint32_t m_uiTurn = 0;
    CNetCommandList m_vkCommands;

    std::size_t GetPackedSize() const { return HEADER_SIZE + CNetCommand::SIZE * m_vkCommands.size(); }
    // Moves the first 255 records of the local list (all when fewer) into
    // the message; the rest stay in the local list, in order, for the next turn.
    void TakeCommands(CNetCommandList& vkLocal);
    // False, writing nothing, for more than 255 records.
    bool Pack(std::vector<std::uint8_t>& vuiOut) const;
    // False for another signature or a size that is not exactly the count's.
    bool Unpack(const std::uint8_t* pIn, std::size_t uiSize);
};

// Message 16: every player's commands of one turn, packed by the host
// (9 + the sum of 2 + 28 x k bytes: signature, turn, one-byte block count,
// then per player its id, its one-byte count and its records).
struct CHostBatch
{
    static constexpr std::uint32_t SIGNATURE = 16;
    static constexpr std::size_t HEADER_SIZE = 9;
    static constexpr std::size_t MAX_RECORDS = 255;

    using CEntry = std::pair<std::uint8_t, CNetCommand>;

    std::uint32_t m_uiTurn = 0;
    // (player, record) in the order the host received them.
    std::vector<CEntry> m_vkEntries;

    // The size of the packed batch without the player uiLeftOut's block (0
    // leaves out nobody).
    std::size_t GetPackedSize(std::uint8_t uiLeftOut = 0) const;
    // One block per player in the order of first appearance; false, writing
    // nothing, when a count would not fit its byte.
    bool Pack(std::vector<std::uint8_t>& vuiOut, std::uint8_t uiLeftOut = 0) const;
    // False for another signature, a count past the bytes left, bytes left
    // over, an empty block or a player's second block.
    bool Unpack(const std::uint8_t* pIn, std::size_t uiSize);
};
} // namespace Thalk
