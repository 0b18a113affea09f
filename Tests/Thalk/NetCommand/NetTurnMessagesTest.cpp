/*
 * Pins the byte layout and the limits of the two turn messages by packing them, reading single
 * bytes at fixed offsets and unpacking them again. Both start with a 9-byte header that holds a
 * signature in byte 0 and a count in byte 8, and both carry 28-byte command records. The host
 * batch groups its records into one block per player, while a player's own message puts them
 * straight after the header. Altered copies of good buffers then show what Unpack refuses.
 */
#include "Thalk/Net/Command/NetTurnMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Thalk::CHostBatch;
using Thalk::CNetCommand;
using Thalk::CPlayerTurnMessage;

// The tag in m_auiParams[4] tells apart several Stop commands of one actor, so a changed order
// shows up in the comparisons.
CNetCommand Stop(std::int32_t idActor, std::uint32_t uiTag = 0)
{
    CNetCommand k;
    k.m_iCommand = Thalk::NETCMD_STOP;
    k.m_idActor = idActor;
    k.m_auiParams[4] = uiTag;
    return k;
}

TEST(HostBatch, PacksOneBlockPerPlayerInOrderOfFirstAppearance)
{
    CHostBatch kBatch;
    kBatch.m_uiTurn = 0x01020304;
    // Player 3 appears first and again third, so its block has to gather entries that are not
    // neighbours.
    kBatch.m_vkEntries = {{3, Stop(3, 1)}, {1, Stop(1, 2)}, {3, Stop(3, 3)}, {2, Stop(2, 4)}};
    std::vector<std::uint8_t> vuiBytes;
    ASSERT_TRUE(kBatch.Pack(vuiBytes));
    // Header, three block heads of player id and record count, four records: 9 + 6 + 112 = 127
    // bytes.
    ASSERT_EQ(vuiBytes.size(), 9u + 3 * 2 + 4 * 28);
    EXPECT_EQ(vuiBytes.size(), kBatch.GetPackedSize());
    EXPECT_EQ(vuiBytes[0], 16);
    // The turn is stored from byte 4 with its low byte first, so 0x01020304 puts 0x04 here.
    EXPECT_EQ(vuiBytes[4], 0x04);
    EXPECT_EQ(vuiBytes[8], 3) << "three player blocks";
    EXPECT_EQ(vuiBytes[9], 3);
    EXPECT_EQ(vuiBytes[10], 2);
    // Player 3's block starts at 9 and takes 2 + 2 * 28 = 58 bytes, which puts the next block's
    // player id at 67.
    EXPECT_EQ(vuiBytes[9 + 2 + 56], 1);
    CHostBatch kBack;
    ASSERT_TRUE(kBack.Unpack(vuiBytes.data(), vuiBytes.size()));
    EXPECT_EQ(kBack.m_uiTurn, kBatch.m_uiTurn);
    // A round trip keeps the order within each player but not between players: player 3's second
    // command now comes before player 1's.
    const std::vector<CHostBatch::CEntry> vkGrouped = {
        {3, Stop(3, 1)}, {3, Stop(3, 3)}, {1, Stop(1, 2)}, {2, Stop(2, 4)}};
    EXPECT_EQ(kBack.m_vkEntries, vkGrouped);
    // Leaving a player out drops its block.
    ASSERT_TRUE(kBatch.Pack(vuiBytes, 3));
    EXPECT_EQ(vuiBytes.size(), 9u + 2 * 2 + 2 * 28);
    EXPECT_EQ(vuiBytes.size(), kBatch.GetPackedSize(3));
    // A player with no record has no block.
    CHostBatch kEmpty;
    ASSERT_TRUE(kEmpty.Pack(vuiBytes));
    EXPECT_EQ(vuiBytes.size(), 9u);
    // kBack still holds the four entries of the first round trip, so the empty result shows that
    // Unpack replaces what was there.
    ASSERT_TRUE(kBack.Unpack(vuiBytes.data(), vuiBytes.size()));
    EXPECT_TRUE(kBack.m_vkEntries.empty());
}

TEST(HostBatch, RefusesCountsThatDoNotFitTheirByteOrTheBytesLeft)
{
    CHostBatch kBatch;
    kBatch.m_vkEntries.assign(256, {2, Stop(2)});
    std::vector<std::uint8_t> vuiBytes = {9, 9};
    EXPECT_FALSE(kBatch.Pack(vuiBytes)) << "256 records of one player";
    EXPECT_EQ(vuiBytes, (std::vector<std::uint8_t>{9, 9})) << "nothing written";
    kBatch.m_vkEntries.resize(255);
    ASSERT_TRUE(kBatch.Pack(vuiBytes));

    // The 69 good bytes that the cases below alter: block count at 8, player 1's block at 9 with
    // its record count at 10, player 2's block at 9 + 2 + 28 = 39.
    CHostBatch kGood;
    kGood.m_uiTurn = 5;
    kGood.m_vkEntries = {{1, Stop(1)}, {2, Stop(2)}};
    std::vector<std::uint8_t> vuiGood;
    ASSERT_TRUE(kGood.Pack(vuiGood));
    struct CCase
    {
        const char* m_szName;
        std::vector<std::uint8_t> m_vuiBytes;
    };
    std::vector<CCase> vkCases;
    vkCases.push_back({"short header", {16, 0, 0, 0, 5, 0, 0, 0}});
    vkCases.push_back({"one byte short", std::vector<std::uint8_t>(vuiGood.begin(), vuiGood.end() - 1)});
    std::vector<std::uint8_t> vuiLonger = vuiGood;
    vuiLonger.push_back(0);
    vkCases.push_back({"a byte left over", vuiLonger});
    std::vector<std::uint8_t> vuiSignature = vuiGood;
    vuiSignature[0] = 20;
    vkCases.push_back({"another signature", vuiSignature});
    std::vector<std::uint8_t> vuiBlocks = vuiGood;
    vuiBlocks[8] = 3;
    vkCases.push_back({"more blocks than bytes", vuiBlocks});
    std::vector<std::uint8_t> vuiCount = vuiGood;
    vuiCount[10] = 200;
    vkCases.push_back({"a count past the end", vuiCount});
    std::vector<std::uint8_t> vuiTwice = vuiGood;
    vuiTwice[9 + 2 + 28] = 1;
    vkCases.push_back({"a player's second block", vuiTwice});
    std::vector<std::uint8_t> vuiEmptyBlock = vuiGood;
    // The block count is raised along with the two added bytes, so the lengths agree and the zero
    // record count is what gets refused.
    vuiEmptyBlock[8] = 3;
    vuiEmptyBlock.insert(vuiEmptyBlock.end(), {3, 0});
    vkCases.push_back({"an empty block", vuiEmptyBlock});
    for (const CCase& kCase : vkCases)
    {
        CHostBatch kBack;
        // A value no case carries, so a turn written before the refusal would be noticed.
        kBack.m_uiTurn = 77;
        EXPECT_FALSE(kBack.Unpack(kCase.m_vuiBytes.data(), kCase.m_vuiBytes.size())) << kCase.m_szName;
        EXPECT_EQ(kBack.m_uiTurn, 77u) << kCase.m_szName << ": nothing kept";
        EXPECT_TRUE(kBack.m_vkEntries.empty()) << kCase.m_szName;
    }
}

TEST(PlayerTurnMessage, CarriesAtMost255RecordsAndExactlyItsCount)
{
    CPlayerTurnMessage kMessage;
    kMessage.m_vkCommands = {Stop(4, 1), Stop(4, 2)};
    std::vector<std::uint8_t> vuiBytes;
    ASSERT_TRUE(kMessage.Pack(vuiBytes));
    ASSERT_EQ(vuiBytes.size(), 9u + 56);
    EXPECT_EQ(vuiBytes[0], 20);
    EXPECT_EQ(vuiBytes[8], 2);
    CPlayerTurnMessage kBack;
    ASSERT_TRUE(kBack.Unpack(vuiBytes.data(), vuiBytes.size()));
    EXPECT_EQ(kBack.m_vkCommands, kMessage.m_vkCommands);
    // A 27-byte last record, a byte too many, another signature.
    EXPECT_FALSE(kBack.Unpack(vuiBytes.data(), vuiBytes.size() - 1));
    vuiBytes.push_back(0);
    EXPECT_FALSE(kBack.Unpack(vuiBytes.data(), vuiBytes.size()));
    // Takes the extra byte off again, so that the length is right and the signature alone is wrong
    // in the next check.
    vuiBytes.pop_back();
    vuiBytes[0] = 16;
    EXPECT_FALSE(kBack.Unpack(vuiBytes.data(), vuiBytes.size()));
    EXPECT_FALSE(kBack.Unpack(vuiBytes.data(), 8));
    kMessage.m_vkCommands.assign(256, Stop(4));
    EXPECT_FALSE(kMessage.Pack(vuiBytes));
    kMessage.m_vkCommands.resize(255);
    ASSERT_TRUE(kMessage.Pack(vuiBytes));
    ASSERT_TRUE(kBack.Unpack(vuiBytes.data(), vuiBytes.size()));
    EXPECT_EQ(kBack.m_vkCommands.size(), 255u);
}
TEST(PlayerTurnMessage, ThreeHundredCommandsOfOneTurnLeaveOverTwoTurnsInOrder)
{
    // TakeCommands moves commands from the front of the list until the message holds 255: tags 0
    // to 254 go first, and the 45 left, 255 to 299, wait for the next message.
    Thalk::CNetCommandList vkLocal;
    for (std::uint32_t i = 0; i < 300; ++i)
        vkLocal.push_back(Stop(1, i));
    CPlayerTurnMessage kFirst;
    kFirst.TakeCommands(vkLocal);
    ASSERT_EQ(kFirst.m_vkCommands.size(), 255u);
    ASSERT_EQ(vkLocal.size(), 45u);
    EXPECT_EQ(kFirst.m_vkCommands.back().m_auiParams[4], 254u);
    EXPECT_EQ(vkLocal.front().m_auiParams[4], 255u);
    std::vector<std::uint8_t> vuiBytes;
    EXPECT_TRUE(kFirst.Pack(vuiBytes));
    CPlayerTurnMessage kSecond;
    kSecond.TakeCommands(vkLocal);
    ASSERT_EQ(kSecond.m_vkCommands.size(), 45u);
    EXPECT_EQ(kSecond.m_vkCommands.back().m_auiParams[4], 299u);
    EXPECT_TRUE(vkLocal.empty());
}
} // namespace
