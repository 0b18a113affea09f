/*
 * Checks which turns the store accepts from players, when a turn counts as complete and in what
 * order its commands run. A turn comes in through ReceiveTurn, as a player would send it, or
 * through AddPlayerTurn, waits in the store, and leaves when ProcessTurn hands its commands to a
 * callback. The store is told the current turn and the execution offset with each call, so the
 * tests play the part of the engine and keep that count themselves. With the offset of 2 used
 * throughout, a player's stream begins at turn 2.
 */
#include "Thalk/Net/Command/NetTurnStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Thalk::CNetCommand;
using Thalk::CNetTurnStore;
using EReceive = CNetTurnStore::EReceive;

// Builds one packed record; the tag in m_auiParams[0] is what the callbacks read back to tell
// which copy of a command ran.
std::vector<std::uint8_t> Bytes(std::int32_t iType, std::int32_t idActor, std::uint32_t uiTag = 0)
{
    CNetCommand k;
    k.m_iCommand = iType;
    k.m_idActor = idActor;
    k.m_auiParams[0] = uiTag;
    std::vector<std::uint8_t> vuiBytes(CNetCommand::SIZE);
    k.Pack(vuiBytes.data());
    return vuiBytes;
}

// Passes each record with its own length, so a 27-byte record reaches the store as 27 bytes and
// can be refused.
std::vector<CNetTurnStore::CRecord> Records(const std::vector<std::vector<std::uint8_t>>& vvuiRecords)
{
    std::vector<CNetTurnStore::CRecord> vkRecords;
    for (const auto& vuiRecord : vvuiRecords)
        vkRecords.emplace_back(vuiRecord.data(), vuiRecord.size());
    return vkRecords;
}

// Player 2 sent its turns 2 to 11, one after the other; turns up to 10 ran.
CNetTurnStore Primed()
{
    CNetTurnStore kStore;
    // The last two arguments are the current turn, 1, and the offset, 2. Empty turns are enough,
    // because a turn without commands still moves the player's stream on.
    for (std::uint32_t uiTurn = 2; uiTurn <= 11; ++uiTurn)
        EXPECT_EQ(kStore.ReceiveTurn(2, 2, uiTurn, {}, 1, 2), EReceive::ACCEPTED) << uiTurn;
    // Stops at 10 so that turn 11 stays waiting, which is the one pending turn the cases start
    // from.
    for (std::uint32_t uiTurn = 2; uiTurn <= 10; ++uiTurn)
        kStore.ProcessTurn(uiTurn, [](std::uint8_t, const CNetCommand&) {});
    return kStore;
}

// Current turn 10, execution offset 2, player 2's newest turn 11: its turn
// 12 is the one that may come.
TEST(NetTurnStore, AcceptsOneMessagePerPlayerAndTurnNextInItsStream)
{
    const auto vuiStop = Bytes(Thalk::NETCMD_STOP, 2);
    const auto vuiShort = std::vector<std::uint8_t>(vuiStop.begin(), vuiStop.end() - 1);
    const auto vuiType23 = Bytes(23, 2);
    const auto vuiType13 = Bytes(13, 2);
    struct CCase
    {
        const char* m_szName;
        std::uint8_t m_uiSender;
        // Matched with the sender by its low byte: 0x102 gives 2 and passes for sender 2, while 1
        // and 3 do not.
        std::uint32_t m_uiPlayerWord;
        std::uint32_t m_uiTurn;
        // Kept as raw bytes rather than commands, so that a case can hold a record of the wrong
        // length or of a refused type.
        std::vector<std::vector<std::uint8_t>> m_vvuiRecords;
        EReceive m_eExpected;
    };
    const std::vector<CCase> vkCases = {
        {"a turn of its own", 2, 2, 12, {vuiStop}, EReceive::ACCEPTED},
        {"a pass turn", 2, 2, 12, {}, EReceive::ACCEPTED},
        {"the turn that waits again", 2, 2, 11, {}, EReceive::DUPLICATE},
        {"the current turn, executed", 2, 2, 10, {}, EReceive::PAST},
        {"an executed turn", 2, 2, 9, {}, EReceive::PAST},
        {"the turn after the next", 2, 2, 13, {}, EReceive::OUT_OF_ORDER},
        {"twenty turns past the newest", 2, 2, 31, {vuiStop}, EReceive::OUT_OF_ORDER},
        {"turn 2^31", 2, 2, 0x80000000u, {}, EReceive::OUT_OF_ORDER},
        {"the largest turn", 2, 2, 0xFFFFFFFFu, {}, EReceive::OUT_OF_ORDER},
        {"another player's turn past its first", 3, 3, 12, {}, EReceive::OUT_OF_ORDER},
        {"a turn for another player", 2, 3, 12, {vuiStop}, EReceive::WRONG_PLAYER},
        {"a pass turn for another player", 2, 1, 12, {}, EReceive::WRONG_PLAYER},
        {"high bytes of the player word", 2, 0x102, 12, {}, EReceive::ACCEPTED},
        {"a 27-byte record", 2, 2, 12, {vuiStop, vuiShort}, EReceive::BAD_RECORD},
        {"type 23", 2, 2, 12, {vuiType23}, EReceive::BAD_RECORD},
        {"type 13 passes to be skipped", 2, 2, 12, {vuiType13}, EReceive::ACCEPTED},
        {"the 255 records a turn carries", 2, 2, 12, std::vector<std::vector<std::uint8_t>>(255, vuiStop),
         EReceive::ACCEPTED},
        {"256 records", 2, 2, 12, std::vector<std::vector<std::uint8_t>>(256, vuiStop), EReceive::TOO_MANY},
        {"2000 records", 2, 2, 12, std::vector<std::vector<std::uint8_t>>(2000, vuiStop), EReceive::TOO_MANY},
    };
    for (const CCase& kCase : vkCases)
    {
        // Each case needs its own store, since an accepted turn 12 would make 13 the next one for
        // the case after it.
        CNetTurnStore kStore = Primed();
        ASSERT_EQ(kStore.GetPendingCount(), 1u);
        EXPECT_EQ(kStore.ReceiveTurn(kCase.m_uiSender, kCase.m_uiPlayerWord, kCase.m_uiTurn,
                                     Records(kCase.m_vvuiRecords), 10, 2),
                  kCase.m_eExpected)
            << kCase.m_szName;
        // A refusal must leave the store as it was, with only turn 11 waiting; one bad record
        // drops the whole turn, the good record before it included.
        const bool bKept = kCase.m_eExpected == EReceive::ACCEPTED;
        EXPECT_EQ(kStore.GetPendingCount(), bKept ? 2u : 1u) << kCase.m_szName;
        if (bKept)
        {
            // The first copy of a turn wins whichever way the second one comes in, even when the
            // second is empty.
            EXPECT_EQ(kStore.ReceiveTurn(kCase.m_uiSender, kCase.m_uiPlayerWord, kCase.m_uiTurn, {}, 10, 2),
                      EReceive::DUPLICATE)
                << kCase.m_szName;
            EXPECT_EQ(kStore.AddPlayerTurn(kCase.m_uiSender, kCase.m_uiTurn, {}, 10, 2), EReceive::DUPLICATE);
            EXPECT_EQ(kStore.GetPendingCount(), 2u) << kCase.m_szName;
        }
    }
}

// A forging player sends, between its own turns, turns 1 to 20 past its
// newest one, executed turns, turn 2^31 and other copies of its turns. Two
// honest peers receive that stream alike but run their turns at their own
// pace, one three messages behind the other: both run the same commands at
// every turn, whoever was ahead when a forged turn came.
TEST(NetTurnStore, PeersAtAnotherTurnTakeTheSameTurnsOfAForgedStream)
{
    struct CSent
    {
        std::uint32_t m_uiTurn;
        std::uint32_t m_uiTag;
    };
    std::vector<CSent> vkStream;
    for (std::uint32_t uiOwn = 2; uiOwn <= 60; ++uiOwn)
    {
        // Five messages for each own turn: the turn itself, one ahead, one behind, turn 2^31 and a
        // second copy. The thousands in the tag tell which kind a command came from.
        vkStream.push_back({uiOwn, uiOwn});
        // Runs from 1 to 20. Own turn 2 gives 3, so turn 5 is sent too early; own turn 20 gives 1,
        // so the forged turn 21 is next in the stream, is taken, and the player's own turn 21
        // comes too late. That is allowed as long as both peers decide alike.
        const std::uint32_t uiAhead = 1 + uiOwn % 20;
        vkStream.push_back({uiOwn + uiAhead, 1000 + uiOwn});
        vkStream.push_back({uiOwn > 4 ? uiOwn - 3 : 2, 2000 + uiOwn});
        vkStream.push_back({0x80000000u, 3000 + uiOwn});
        vkStream.push_back({uiOwn, 4000 + uiOwn});
    }
    const std::vector<std::uint8_t> vuiPlayers = {2};
    struct CPeer
    {
        CNetTurnStore m_kStore;
        // One below the first turn of the stream, because the loop below asks for m_uiTurn + 1.
        std::uint32_t m_uiTurn = 1;
        std::vector<std::string> m_vstrRan;
        void RunWhatIsComplete(const std::vector<std::uint8_t>& vuiPlayers)
        {
            // Catches up over as many turns as are waiting and stops at the first one the player
            // has not sent yet.
            while (m_kStore.IsTurnComplete(m_uiTurn + 1, 2, vuiPlayers))
            {
                ++m_uiTurn;
                m_kStore.ProcessTurn(
                    m_uiTurn, [&](std::uint8_t, const CNetCommand& k)
                    { m_vstrRan.push_back(std::to_string(m_uiTurn) + ":" + std::to_string(k.m_auiParams[0])); });
            }
        }
    };
    CPeer kAhead, kBehind;
    for (std::size_t i = 0; i < vkStream.size(); ++i)
    {
        const auto vuiRecord = Bytes(Thalk::NETCMD_STOP, 2, vkStream[i].m_uiTag);
        // Each peer passes its own current turn, so the two stores judge the same message from
        // different positions.
        for (CPeer* pPeer : {&kAhead, &kBehind})
            pPeer->m_kStore.ReceiveTurn(2, 2, vkStream[i].m_uiTurn, Records({vuiRecord}), pPeer->m_uiTurn, 2);
        kAhead.RunWhatIsComplete(vuiPlayers);
        // The slower peer runs after every third message, so up to two messages wait before it
        // looks again.
        if (i % 3 == 2)
            kBehind.RunWhatIsComplete(vuiPlayers);
    }
    // The stream has 59 * 5 = 295 messages, one more than a multiple of three, so the last one
    // still has to be run here.
    kBehind.RunWhatIsComplete(vuiPlayers);
    // Two empty logs would be equal as well, so this makes sure that commands really ran.
    ASSERT_GT(kAhead.m_vstrRan.size(), 50u);
    EXPECT_EQ(kAhead.m_vstrRan, kBehind.m_vstrRan);
    EXPECT_EQ(kAhead.m_uiTurn, kBehind.m_uiTurn);
}

// A player that sends more turns ahead than are kept is cut off for the rest
// of the lockstep, its next turn included; a change of lockstep lets it in.
TEST(NetTurnStore, APlayerFarAheadIsCutOffUntilTheLockstepChanges)
{
    CNetTurnStore kStore;
    std::uint32_t uiTurn = 2;
    // Leaves uiTurn at the next turn of player 2's stream, which would be accepted if the store
    // were not full for that player.
    for (; kStore.GetPendingCount() < CNetTurnStore::MAX_WAITING_TURNS; ++uiTurn)
        ASSERT_EQ(kStore.ReceiveTurn(2, 2, uiTurn, {}, 1, 2), EReceive::ACCEPTED) << uiTurn;
    EXPECT_EQ(kStore.ReceiveTurn(2, 2, uiTurn, {}, 1, 2), EReceive::CUT_OFF);
    EXPECT_EQ(kStore.ReceiveTurn(3, 3, 2, {}, 1, 2), EReceive::ACCEPTED) << "another player is not";
    // Running turns does not lift the cut-off: the same turn is refused again after the newest
    // waiting one was processed.
    kStore.ProcessTurn(uiTurn - 1, [](std::uint8_t, const CNetCommand&) {});
    EXPECT_EQ(kStore.ReceiveTurn(2, 2, uiTurn, {}, uiTurn - 1, 2), EReceive::CUT_OFF);
    // Clear forgets the cut-off and the place in the stream, so the player starts over at turn 2.
    kStore.Clear();
    EXPECT_EQ(kStore.ReceiveTurn(2, 2, 2, {}, 1, 2), EReceive::ACCEPTED);
}

// A host-pulsed client queues the host's batches much further ahead than a
// peer may send its own turns.
TEST(NetTurnStore, HostBatchTurnsMayReachFurtherAheadWhenAsked)
{
    // Counted from the current turn plus the offset, 10 + 2; this is the last turn allowed and the
    // one after it is refused.
    const std::uint32_t uiLast = 10 + 2 + CNetTurnStore::HOST_BATCH_TURNS_AHEAD;
    CNetTurnStore kStore;
    EXPECT_EQ(kStore.AddPlayerTurn(2, 21, {}, 10, 2), EReceive::TOO_FAR);
    EXPECT_EQ(kStore.AddPlayerTurn(2, 21, {}, 10, 2, CNetTurnStore::HOST_BATCH_TURNS_AHEAD), EReceive::ACCEPTED);
    // AddPlayerTurn lets a player jump from turn 21 to uiLast, whereas ReceiveTurn takes nothing
    // but the next turn.
    EXPECT_EQ(kStore.AddPlayerTurn(2, uiLast, {}, 10, 2, CNetTurnStore::HOST_BATCH_TURNS_AHEAD), EReceive::ACCEPTED);
    EXPECT_EQ(kStore.AddPlayerTurn(2, uiLast + 1, {}, 10, 2, CNetTurnStore::HOST_BATCH_TURNS_AHEAD), EReceive::TOO_FAR);
    EXPECT_EQ(kStore.GetPendingCount(), 2u);
}

TEST(NetTurnStore, RunsATurnPlayersInIdOrderAndCommandsInTheOrderMade)
{
    CNetTurnStore kStore;
    const std::vector<std::uint8_t> vuiPlayers = {1, 2, 3};
    // Turns before the offset can have no messages, so they are complete without any; otherwise
    // the first turns would wait forever.
    EXPECT_TRUE(kStore.IsTurnComplete(1, 2, vuiPlayers)) << "below the offset";
    const auto vuiA = Bytes(Thalk::NETCMD_STOP, 3, 1);
    const auto vuiB = Bytes(Thalk::NETCMD_STOP, 3, 2);
    const auto vuiC = Bytes(Thalk::NETCMD_STOP, 1, 3);
    // Player 3 arrives before player 1 on purpose: the order of arrival may differ between peers
    // and must not decide the order of execution.
    ASSERT_EQ(kStore.ReceiveTurn(3, 3, 2, Records({vuiA, vuiB}), 1, 2), EReceive::ACCEPTED);
    ASSERT_EQ(kStore.ReceiveTurn(1, 1, 2, Records({vuiC}), 1, 2), EReceive::ACCEPTED);
    ASSERT_EQ(kStore.ReceiveTurn(1, 1, 3, Records({vuiC}), 1, 2), EReceive::ACCEPTED);
    EXPECT_FALSE(kStore.IsTurnComplete(2, 2, vuiPlayers)) << "player 2 is missing";
    // An empty turn is still a turn sent; it completes turn 2 without adding a command.
    ASSERT_EQ(kStore.AddPlayerTurn(2, 2, {}, 1, 2), EReceive::ACCEPTED);
    EXPECT_TRUE(kStore.IsTurnComplete(2, 2, vuiPlayers));
    std::vector<std::string> vstrRan;
    const std::size_t uiRan =
        kStore.ProcessTurn(2, [&](std::uint8_t uiPlayer, const CNetCommand& k)
                           { vstrRan.push_back(std::to_string(uiPlayer) + ":" + std::to_string(k.m_auiParams[0])); });
    // ProcessTurn returns the number of commands it ran: one of player 1 and two of player 3.
    EXPECT_EQ(uiRan, 3u);
    EXPECT_EQ(vstrRan, (std::vector<std::string>{"1:3", "3:1", "3:2"}));
    EXPECT_EQ(kStore.GetPendingCount(), 1u) << "turn 3 stays";
    // A processed turn is gone from the store, so running it again calls nothing and returns 0.
    EXPECT_EQ(kStore.ProcessTurn(2, [&](std::uint8_t, const CNetCommand&) { FAIL() << "executed twice"; }), 0u);
    kStore.Clear();
    EXPECT_EQ(kStore.GetPendingCount(), 0u);
}
} // namespace
