/*
 * Holds the turns received from the players until the lockstep runs them. A turn enters either
 * from a peer's own stream, with checks on sender, order and records, or as already checked
 * commands, with a bound on how far ahead it may be. The caller asks whether a turn has every
 * player's message and then processes it, which also removes it and anything older. All of this
 * works on one pending list, while the newest-turn and cut-off tables per player id outlive the
 * messages until the store is cleared.
 */
#include "Thalk/Net/Command/NetTurnStore.h"

#include "Thalk/Net/Command/NetTurnMessages.h"

#include <algorithm>

namespace Thalk
{
CNetTurnStore::EReceive CNetTurnStore::CheckBounds(std::uint8_t uiPlayer, std::uint32_t uiTurn,
                                                   std::uint32_t uiCurrentTurn, std::uint32_t uiOffset,
                                                   std::uint32_t uiTurnsAhead) const
{
    // The current turn itself passes here, while ReceiveTurn refuses it once it is above 0.
    if (uiTurn < uiCurrentTurn)
        return EReceive::PAST;
    // The sum is taken in 64 bits so that it can't wrap. At current turn 10 with offset 2 and 8
    // ahead, turn 20 passes and 21 is too far.
    if (static_cast<std::uint64_t>(uiTurn) >
        static_cast<std::uint64_t>(uiCurrentTurn) + static_cast<std::uint64_t>(uiOffset) + uiTurnsAhead)
        return EReceive::TOO_FAR;
    for (const CTurnMessage& kMessage : m_vkPending)
    {
        if (kMessage.m_uiTurn == uiTurn && kMessage.m_uiPlayer == uiPlayer)
            return EReceive::DUPLICATE;
    }
    return EReceive::ACCEPTED;
}

CNetTurnStore::EReceive CNetTurnStore::ReceiveTurn(std::uint8_t uiSender, std::uint32_t uiPlayerWord,
                                                   std::uint32_t uiTurn, const std::vector<CRecord>& vkRecords,
                                                   std::uint32_t uiCurrentTurn, std::uint32_t uiOffset)
{
    // Only the low byte counts: the word 0x103 from sender 3 passes.
    if ((uiPlayerWord & 0xFFu) != uiSender)
        return EReceive::WRONG_PLAYER;
    // The sender's side never puts more in one turn: a longer one is forged.
    if (vkRecords.size() > CPlayerTurnMessage::MAX_RECORDS)
        return EReceive::TOO_MANY;
    if (m_abCutOff[uiSender])
        return EReceive::CUT_OFF;
    // Turn n has run too: a copy of it is as late as an older one.
    if (uiTurn < uiCurrentTurn || (uiCurrentTurn > 0 && uiTurn == uiCurrentTurn))
        return EReceive::PAST;
    // The first turn a peer sends is the offset's; each later one the next.
    const std::uint64_t uiNext =
        static_cast<std::uint64_t>(std::max(m_auiNewest[uiSender], uiOffset > 0 ? uiOffset - 1 : 0)) + 1;
    // With offset 2 and nothing taken yet, uiNext is max(0, 1) + 1 = 2; once turn 5 is taken it is
    // 6. Lower turns go on to the duplicate check.
    if (uiTurn > uiNext)
        return EReceive::OUT_OF_ORDER;
    for (const CTurnMessage& kMessage : m_vkPending)
    {
        if (kMessage.m_uiTurn == uiTurn && kMessage.m_uiPlayer == uiSender)
            return EReceive::DUPLICATE;
    }
    // The message is built aside, so a bad record halfway leaves the store as it was. Without
    // records it is still stored: an empty turn counts as that player's message.
    CTurnMessage kMessage;
    kMessage.m_uiPlayer = uiSender;
    kMessage.m_uiTurn = uiTurn;
    kMessage.m_vkCommands.resize(vkRecords.size());
    for (std::size_t i = 0; i < vkRecords.size(); ++i)
    {
        CNetCommand& kCommand = kMessage.m_vkCommands[i];
        // Types 0, 13 and 20 pass here and are skipped at execution, the
        // same way on every peer.
        if (!kCommand.Unpack(vkRecords[i].first, vkRecords[i].second) || kCommand.m_iCommand < 0 ||
            kCommand.m_iCommand > NETCMD_HOST_FORWARD_MODE)
            return EReceive::BAD_RECORD;
    }
    const auto iWaiting = std::count_if(m_vkPending.begin(), m_vkPending.end(),
                                        [&](const CTurnMessage& k) { return k.m_uiPlayer == uiSender; });
    // The 1200 waiting turns stay; the next one is refused and sets the flag, which only Clear
    // takes back.
    if (static_cast<std::size_t>(iWaiting) >= MAX_WAITING_TURNS)
    {
        m_abCutOff[uiSender] = true;
        return EReceive::CUT_OFF;
    }
    m_vkPending.push_back(std::move(kMessage));
    NoteTaken(uiSender, uiTurn);
    return EReceive::ACCEPTED;
}

void CNetTurnStore::NoteTaken(std::uint8_t uiPlayer, std::uint32_t uiTurn)
{
    // The maximum keeps an older turn that is taken late from lowering the mark ReceiveTurn orders
    // by.
    m_auiNewest[uiPlayer] = std::max(m_auiNewest[uiPlayer], uiTurn);
}

void CNetTurnStore::Clear()
{
    // All three go together: a leftover newest turn of 500 would let a fresh stream start anywhere
    // up to 501, and a leftover cut-off would shut the id out.
    m_vkPending.clear();
    m_auiNewest.fill(0);
    m_abCutOff.fill(false);
}

CNetTurnStore::EReceive CNetTurnStore::AddPlayerTurn(std::uint8_t uiPlayer, std::uint32_t uiTurn,
                                                     const CNetCommandList& vkCommands, std::uint32_t uiCurrentTurn,
                                                     std::uint32_t uiOffset, std::uint32_t uiTurnsAhead)
{
    // The cut-off flag and the waiting limit belong to ReceiveTurn and play no part here.
    const EReceive eBounds = CheckBounds(uiPlayer, uiTurn, uiCurrentTurn, uiOffset, uiTurnsAhead);
    if (eBounds == EReceive::ACCEPTED)
    {
        m_vkPending.push_back({uiPlayer, uiTurn, vkCommands});
        // Should the host forward mode end, that player's own turns follow on.
        NoteTaken(uiPlayer, uiTurn);
    }
    return eBounds;
}

bool CNetTurnStore::IsTurnComplete(std::uint32_t uiTurn, std::uint32_t uiOffset,
                                   const std::vector<std::uint8_t>& vuiPlayers) const
{
    // With offset 2, turns 0 and 1 need no messages. From the offset on, an empty player list also
    // makes a turn complete.
    if (uiTurn < uiOffset)
        return true;
    for (const std::uint8_t uiPlayer : vuiPlayers)
    {
        const bool bThere = std::any_of(m_vkPending.begin(), m_vkPending.end(),
                                        [&](const CTurnMessage& kMessage)
                                        { return kMessage.m_uiTurn == uiTurn && kMessage.m_uiPlayer == uiPlayer; });
        if (!bThere)
            return false;
    }
    return true;
}

std::size_t CNetTurnStore::ProcessTurn(std::uint32_t uiTurn,
                                       const std::function<void(std::uint8_t, const CNetCommand&)>& fnExecute,
                                       const std::function<void(std::uint32_t, std::uint8_t)>& fnDropped)
{
    // One message per player and turn, so the order is the same everywhere.
    std::stable_sort(m_vkPending.begin(), m_vkPending.end(),
                     [](const CTurnMessage& a, const CTurnMessage& b) { return a.m_uiPlayer < b.m_uiPlayer; });
    std::size_t uiRan = 0;
    // fnExecute runs while the pending list is being walked, so it must not add to or clear this
    // store.
    for (const CTurnMessage& kMessage : m_vkPending)
    {
        if (kMessage.m_uiTurn != uiTurn)
            continue;
        ++uiRan;
        for (const CNetCommand& kCommand : kMessage.m_vkCommands)
            fnExecute(kMessage.m_uiPlayer, kCommand);
    }
    // Processing turn 7 with messages for 6, 7, 7 and 8 answers 2, drops three and keeps the 8.
    m_vkPending.erase(std::remove_if(m_vkPending.begin(), m_vkPending.end(),
                                     [&](const CTurnMessage& kMessage)
                                     {
                                         if (kMessage.m_uiTurn > uiTurn)
                                             return false;
                                         if (fnDropped)
                                             fnDropped(kMessage.m_uiTurn, kMessage.m_uiPlayer);
                                         return true;
                                     }),
                      m_vkPending.end());
    return uiRan;
}

void CNetTurnStore::CollectTurn(std::uint32_t uiTurn, std::vector<std::pair<std::uint8_t, CNetCommand>>& vkOut) const
{
    // The stored order is that of arrival until ProcessTurn sorts the list. A turn without
    // commands adds nothing, and vkOut keeps what it held.
    for (const CTurnMessage& kMessage : m_vkPending)
    {
        if (kMessage.m_uiTurn != uiTurn)
            continue;
        for (const CNetCommand& kCommand : kMessage.m_vkCommands)
            vkOut.emplace_back(kMessage.m_uiPlayer, kCommand);
    }
}

const char* CNetTurnStore::GetReceiveName(EReceive eReceive)
{
    switch (eReceive)
    {
    case EReceive::ACCEPTED:
        return "accepted";
    case EReceive::WRONG_PLAYER:
        return "names another player";
    case EReceive::PAST:
        return "already executed";
    case EReceive::TOO_FAR:
        return "too far ahead";
    case EReceive::OUT_OF_ORDER:
        return "past the next turn of that player";
    case EReceive::CUT_OFF:
        return "from a player cut off for sending too far ahead";
    case EReceive::DUPLICATE:
        return "a duplicate";
    case EReceive::BAD_RECORD:
        return "a bad record";
    case EReceive::TOO_MANY:
        return "more records than a turn carries";
    }
    // Reached only by a value outside the enumerators; without a default case a compiler can warn
    // when a new one has no text.
    return "unknown";
}
} // namespace Thalk
