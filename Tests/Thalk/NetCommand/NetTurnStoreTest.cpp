#include "Thalk/Net/Command/NetTurnStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Thalk::CNetCommand;
using Thalk::CNetTurnStore;
using EReceive = CNetTurnStore::EReceive;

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

std::vector<CNetTurnStore::CRecord> Records(const std::vector<std::vector<std::uint8_t>>& vvuiRecords)
{
    std::vector<CNetTurnStore::CRecord> vkRecords;
    for (const auto& vuiRecord : vvuiRecords)
        vkRecords.emplace_back(vuiRecord.data(), vuiRecord.size());
    return vkRecords;
}

// Current turn 10, execution offset 2: turns 10 to 20 are accepted.
TEST(NetTurnStore, AcceptsOneMessagePerPlayerAndTurnWithinItsBounds)
{
    const auto vuiStop = Bytes(Thalk::NETCMD_STOP, 2);
    const auto vuiShort = std::vector<std::uint8_t>(vuiStop.begin(), vuiStop.end() - 1);
    const auto vuiType23 = Bytes(23, 2);
    const auto vuiType13 = Bytes(13, 2);
    struct CCase
    {
        const char* m_szName;
        std::uint8_t m_uiSender;
        std::uint32_t m_uiPlayerWord;
        std::uint32_t m_uiTurn;
        std::vector<std::vector<std::uint8_t>> m_vvuiRecords;
        EReceive m_eExpected;
    };
    const std::vector<CCase> vkCases = {
        {"a turn of its own", 2, 2, 12, {vuiStop}, EReceive::ACCEPTED},
        {"a pass turn", 2, 2, 12, {}, EReceive::ACCEPTED},
        {"the current turn", 2, 2, 10, {}, EReceive::ACCEPTED},
        {"the last turn ahead", 2, 2, 20, {}, EReceive::ACCEPTED},
        {"a turn far in the future", 2, 2, 21, {}, EReceive::TOO_FAR},
        {"the largest turn", 2, 2, 0xFFFFFFFFu, {}, EReceive::TOO_FAR},
        {"an executed turn", 2, 2, 9, {}, EReceive::PAST},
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
        CNetTurnStore kStore;
        EXPECT_EQ(kStore.ReceiveTurn(kCase.m_uiSender, kCase.m_uiPlayerWord, kCase.m_uiTurn,
                                     Records(kCase.m_vvuiRecords), 10, 2),
                  kCase.m_eExpected)
            << kCase.m_szName;
        const bool bKept = kCase.m_eExpected == EReceive::ACCEPTED;
        EXPECT_EQ(kStore.GetPendingCount(), bKept ? 1u : 0u) << kCase.m_szName;
        if (bKept)
        {
            EXPECT_EQ(kStore.ReceiveTurn(kCase.m_uiSender, kCase.m_uiPlayerWord, kCase.m_uiTurn, {}, 10, 2),
                      EReceive::DUPLICATE)
                << kCase.m_szName;
            EXPECT_EQ(kStore.AddPlayerTurn(kCase.m_uiSender, kCase.m_uiTurn, {}, 10, 2), EReceive::DUPLICATE);
            EXPECT_EQ(kStore.GetPendingCount(), 1u) << kCase.m_szName;
        }
    }
}

// A host-pulsed client queues the host's batches much further ahead than a
// peer may send its own turns.
TEST(NetTurnStore, HostBatchTurnsMayReachFurtherAheadWhenAsked)
{
    const std::uint32_t uiLast = 10 + 2 + CNetTurnStore::HOST_BATCH_TURNS_AHEAD;
    CNetTurnStore kStore;
    EXPECT_EQ(kStore.AddPlayerTurn(2, 21, {}, 10, 2), EReceive::TOO_FAR);
    EXPECT_EQ(kStore.AddPlayerTurn(2, 21, {}, 10, 2, CNetTurnStore::HOST_BATCH_TURNS_AHEAD), EReceive::ACCEPTED);
    EXPECT_EQ(kStore.AddPlayerTurn(2, uiLast, {}, 10, 2, CNetTurnStore::HOST_BATCH_TURNS_AHEAD), EReceive::ACCEPTED);
    EXPECT_EQ(kStore.AddPlayerTurn(2, uiLast + 1, {}, 10, 2, CNetTurnStore::HOST_BATCH_TURNS_AHEAD), EReceive::TOO_FAR);
    EXPECT_EQ(kStore.GetPendingCount(), 2u);
}

TEST(NetTurnStore, RunsATurnPlayersInIdOrderAndCommandsInTheOrderMade)
{
    CNetTurnStore kStore;
    const std::vector<std::uint8_t> vuiPlayers = {1, 2, 3};
    EXPECT_TRUE(kStore.IsTurnComplete(1, 2, vuiPlayers)) << "below the offset";
    const auto vuiA = Bytes(Thalk::NETCMD_STOP, 3, 1);
    const auto vuiB = Bytes(Thalk::NETCMD_STOP, 3, 2);
    const auto vuiC = Bytes(Thalk::NETCMD_STOP, 1, 3);
    ASSERT_EQ(kStore.ReceiveTurn(3, 3, 5, Records({vuiA, vuiB}), 4, 2), EReceive::ACCEPTED);
    ASSERT_EQ(kStore.ReceiveTurn(1, 1, 5, Records({vuiC}), 4, 2), EReceive::ACCEPTED);
    ASSERT_EQ(kStore.ReceiveTurn(1, 1, 6, Records({vuiC}), 4, 2), EReceive::ACCEPTED);
    EXPECT_FALSE(kStore.IsTurnComplete(5, 2, vuiPlayers)) << "player 2 is missing";
    ASSERT_EQ(kStore.AddPlayerTurn(2, 5, {}, 4, 2), EReceive::ACCEPTED);
    EXPECT_TRUE(kStore.IsTurnComplete(5, 2, vuiPlayers));
    std::vector<std::string> vstrRan;
    const std::size_t uiRan =
        kStore.ProcessTurn(5, [&](std::uint8_t uiPlayer, const CNetCommand& k)
                           { vstrRan.push_back(std::to_string(uiPlayer) + ":" + std::to_string(k.m_auiParams[0])); });
    EXPECT_EQ(uiRan, 3u);
    EXPECT_EQ(vstrRan, (std::vector<std::string>{"1:3", "3:1", "3:2"}));
    EXPECT_EQ(kStore.GetPendingCount(), 1u) << "turn 6 stays";
    EXPECT_EQ(kStore.ProcessTurn(5, [&](std::uint8_t, const CNetCommand&) { FAIL() << "executed twice"; }), 0u);
    kStore.Clear();
    EXPECT_EQ(kStore.GetPendingCount(), 0u);
}
} // namespace
