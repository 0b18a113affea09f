/*
 * Turns the two turn messages into bytes and back: one player's commands for the host, and the
 * host's batch of several players' commands. Packing checks the count limits first and touches the
 * output buffer only once they hold. The batch is regrouped into one block per player; its size
 * and its bytes come from the same grouping, so they agree. Unpacking checks the sizes before it
 * changes the message, so refused input leaves the old turn and commands in place.
 */
#include "Thalk/Net/Command/NetTurnMessages.h"

#include <algorithm>
#include <array>

namespace Thalk
{
namespace
{
void PutRecord(std::vector<std::uint8_t>& vuiOut, const CNetCommand& kCommand)
{
    // The offset is taken before the resize and the pointer after it, as growing the vector may
    // move its storage.
    const std::size_t uiAt = vuiOut.size();
    vuiOut.resize(uiAt + CNetCommand::SIZE);
    kCommand.Pack(vuiOut.data() + uiAt);
}

// The players of the batch in the order of first appearance, with their
// record counts (player ids are bytes: 256 slots).
struct CBlocks
{
    std::vector<std::uint8_t> m_vuiOrder;
    std::array<std::size_t, 256> m_auiCounts{};
};

CBlocks CountBlocks(const std::vector<CHostBatch::CEntry>& vkEntries, std::uint8_t uiLeftOut)
{
    CBlocks kBlocks;
    for (const CHostBatch::CEntry& kEntry : vkEntries)
    {
        // Player 0 can't be left out, as 0 stands for nobody. Entries of players 3, 1, 3 give the
        // order 3, 1 with counts 2 and 1.
        if (uiLeftOut != 0 && kEntry.first == uiLeftOut)
            continue;
        if (kBlocks.m_auiCounts[kEntry.first]++ == 0)
            kBlocks.m_vuiOrder.push_back(kEntry.first);
    }
    return kBlocks;
}
} // namespace

void CPlayerTurnMessage::TakeCommands(CNetCommandList& vkLocal)
{
    // 300 waiting records give 255 to this message and leave 45. The copy has to come before the
    // erase, which destroys the source records.
    const auto itEnd = vkLocal.begin() + static_cast<std::ptrdiff_t>(std::min(vkLocal.size(), MAX_RECORDS));
    m_vkCommands.assign(vkLocal.begin(), itEnd);
    vkLocal.erase(vkLocal.begin(), itEnd);
}

bool CPlayerTurnMessage::Pack(std::vector<std::uint8_t>& vuiOut) const
{
    if (m_vkCommands.size() > MAX_RECORDS)
        return false;
    vuiOut.clear();
    vuiOut.reserve(GetPackedSize());
    PutNetWord(vuiOut, SIGNATURE);
    PutNetWord(vuiOut, m_uiTurn);
    vuiOut.push_back(static_cast<std::uint8_t>(m_vkCommands.size()));
    for (const CNetCommand& kCommand : m_vkCommands)
        PutRecord(vuiOut, kCommand);
    return true;
}

bool CPlayerTurnMessage::Unpack(const std::uint8_t* pIn, std::size_t uiSize)
{
    if (!pIn || uiSize < HEADER_SIZE || ReadNetWord(pIn) != SIGNATURE)
        return false;
    const std::size_t uiCount = pIn[8];
    // Two records need exactly 9 + 28 x 2 = 65 bytes; the exact match also keeps the loop below
    // inside the input.
    if (uiSize != HEADER_SIZE + CNetCommand::SIZE * uiCount)
        return false;
    m_uiTurn = ReadNetWord(pIn + 4);
    m_vkCommands.resize(uiCount);
    for (std::size_t i = 0; i < uiCount; ++i)
        m_vkCommands[i].Unpack(pIn + HEADER_SIZE + CNetCommand::SIZE * i, CNetCommand::SIZE);
    return true;
}

std::size_t CHostBatch::GetPackedSize(std::uint8_t uiLeftOut) const
{
    const CBlocks kBlocks = CountBlocks(m_vkEntries, uiLeftOut);
    std::size_t uiSize = HEADER_SIZE;
    // Entries of players 3, 1, 3 give 9 + (2 + 56) + (2 + 28) = 97.
    for (const std::uint8_t uiPlayer : kBlocks.m_vuiOrder)
        uiSize += 2 + CNetCommand::SIZE * kBlocks.m_auiCounts[uiPlayer];
    return uiSize;
}

bool CHostBatch::Pack(std::vector<std::uint8_t>& vuiOut, std::uint8_t uiLeftOut) const
{
    const CBlocks kBlocks = CountBlocks(m_vkEntries, uiLeftOut);
    // All 256 ids at once would wrap the one-byte block count to 0.
    if (kBlocks.m_vuiOrder.size() > 255)
        return false;
    for (const std::uint8_t uiPlayer : kBlocks.m_vuiOrder)
    {
        if (kBlocks.m_auiCounts[uiPlayer] > MAX_RECORDS)
            return false;
    }
    vuiOut.clear();
    vuiOut.reserve(GetPackedSize(uiLeftOut));
    PutNetWord(vuiOut, SIGNATURE);
    PutNetWord(vuiOut, m_uiTurn);
    vuiOut.push_back(static_cast<std::uint8_t>(kBlocks.m_vuiOrder.size()));
    for (const std::uint8_t uiPlayer : kBlocks.m_vuiOrder)
    {
        vuiOut.push_back(uiPlayer);
        vuiOut.push_back(static_cast<std::uint8_t>(kBlocks.m_auiCounts[uiPlayer]));
        // Scanning all entries again for each block keeps a player's records in the order
        // received, even when other players' entries lie between them.
        for (const CEntry& kEntry : m_vkEntries)
        {
            if (kEntry.first == uiPlayer)
                PutRecord(vuiOut, kEntry.second);
        }
    }
    return true;
}

bool CHostBatch::Unpack(const std::uint8_t* pIn, std::size_t uiSize)
{
    if (!pIn || uiSize < HEADER_SIZE || ReadNetWord(pIn) != SIGNATURE)
        return false;
    const std::size_t uiBlocks = pIn[8];
    // Every count is checked against the bytes left before anything is kept.
    std::array<bool, 256> abSeen{};
    std::size_t uiAt = HEADER_SIZE;
    for (std::size_t b = 0; b < uiBlocks; ++b)
    {
        // uiAt never passes uiSize, so the unsigned subtraction can't wrap.
        if (uiSize - uiAt < 2)
            return false;
        const std::uint8_t uiPlayer = pIn[uiAt];
        const std::size_t uiCount = pIn[uiAt + 1];
        uiAt += 2;
        // The host writes a block only for a player with records.
        if (uiCount == 0 || abSeen[uiPlayer] || (uiSize - uiAt) / CNetCommand::SIZE < uiCount)
            return false;
        abSeen[uiPlayer] = true;
        uiAt += CNetCommand::SIZE * uiCount;
    }
    if (uiAt != uiSize)
        return false;
    m_uiTurn = ReadNetWord(pIn + 4);
    // The second walk needs no checks, as it follows counts already proved. The entries come back
    // grouped by player, not interleaved as the host received them.
    m_vkEntries.clear();
    uiAt = HEADER_SIZE;
    for (std::size_t b = 0; b < uiBlocks; ++b)
    {
        const std::uint8_t uiPlayer = pIn[uiAt];
        const std::size_t uiCount = pIn[uiAt + 1];
        uiAt += 2;
        for (std::size_t i = 0; i < uiCount; ++i, uiAt += CNetCommand::SIZE)
        {
            m_vkEntries.emplace_back(uiPlayer, CNetCommand());
            m_vkEntries.back().second.Unpack(pIn + uiAt, CNetCommand::SIZE);
        }
    }
    return true;
}
} // namespace Thalk
