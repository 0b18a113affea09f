/*
 * Checks the fixed-size block pool and the hash table. The pool hands out blocks from chunks that
 * grow with demand and keeps freed blocks in a linked list threaded through the blocks themselves,
 * which explains the minimum size and the reuse order tested here. The table chains its nodes in
 * buckets, with the newest node for a key found first.
 */
#include "Sdk/Memory/Pool.h"
#include "Sdk/Common/HashTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Sdk::CHashTable;
using Sdk::Pool::CPool;

TEST(Pool, TinyBlockSizesAreRaisedToHoldTheLink)
{
    // A free block stores the link to the next one, so smaller sizes are raised to the minimum. 12
    // is large enough and stays as it is.
    for (unsigned uiSize : {1u, 2u, 3u, 4u})
        EXPECT_EQ(CPool<>(uiSize).GetBlockSize(), CPool<>::MIN_BLOCK_SIZE) << uiSize;
    EXPECT_EQ(CPool<>(12).GetBlockSize(), 12u);
}

TEST(Pool, GrowsByDoublingFromAnEmptyStart)
{
    CPool<> pool(16);
    EXPECT_EQ(pool.GetNbChunks(), 0u);
    std::vector<void*> vBlocks;
    // Chunks of 1, 1, 2, 4 blocks: totals 1, 2, 4, 8.
    const unsigned auiTotals[] = {1, 2, 4, 4, 8, 8, 8, 8};
    for (unsigned uiExpected : auiTotals)
    {
        vBlocks.push_back(pool.Alloc());
        ASSERT_NE(vBlocks.back(), nullptr);
        EXPECT_EQ(pool.GetTotalBlocks(), uiExpected);
    }
    EXPECT_EQ(pool.GetNbChunks(), 4u);
    // A set drops duplicates, so equal sizes prove that no block was handed out twice.
    EXPECT_EQ(std::set<void*>(vBlocks.begin(), vBlocks.end()).size(), vBlocks.size());
    for (void* pBlock : vBlocks)
        pool.Free(pBlock);
    EXPECT_EQ(pool.GetNbBlocksUsed(), 0u);
}

TEST(Pool, FreedBlocksComeBackLastInFirstOut)
{
    CPool<Sdk::Pool::CAllocatorNew> pool(12, 1);
    EXPECT_EQ(pool.GetTotalBlocks(), 1u);
    void* pA = pool.Alloc();
    void* pB = pool.Alloc();
    pool.Free(pA);
    pool.Free(pB);
    // pB was freed last, so it heads the free list and comes back first.
    EXPECT_EQ(pool.Alloc(), pB);
    EXPECT_EQ(pool.Alloc(), pA);
    pool.Free(pA);
    pool.Free(pB);
}

TEST(Pool, ExtraFreesAreIgnoredAndReleaseWaitsForBlocks)
{
    CPool<Sdk::Pool::CAllocatorAligned> pool(32);
    void* pA = pool.Alloc();
    void* pB = pool.Alloc();
    pool.Free(pA);
    EXPECT_FALSE(pool.ReleaseAll());
    EXPECT_EQ(pool.GetNbBlocksUsed(), 1u);
    // pA is the one free block of the two, so this call returns it again. That is why the unnamed
    // result is given back below as pA.
    EXPECT_NE(pool.Alloc(), nullptr); // still usable after the refused release
    pool.Free(pB);
    pool.Free(pA);
    // The count of used blocks is already 0. Ignoring the call keeps the count from wrapping below
    // zero and the block from entering the free list twice.
    pool.Free(pA); // nothing is in use any more: ignored
    EXPECT_EQ(pool.GetNbBlocksUsed(), 0u);
    EXPECT_TRUE(pool.ReleaseAll());
    EXPECT_EQ(pool.GetTotalBlocks(), 0u);
    EXPECT_FALSE(pool.HasFreeBlock());
}

TEST(HashTable, NewestEqualKeyShadowsUntilRemoved)
{
    CHashTable table;
    table.Insert(42, 1);
    table.Insert(42, 2);
    ASSERT_NE(table.Find(42), nullptr);
    EXPECT_EQ(*table.Find(42), 2u);
    EXPECT_TRUE(table.Erase(42));
    // Erasing removes just the newest entry, so the older value 1 becomes visible again.
    EXPECT_EQ(*table.Find(42), 1u);
    EXPECT_TRUE(table.Erase(42));
    EXPECT_EQ(table.Find(42), nullptr);
    EXPECT_FALSE(table.Erase(42));
}

TEST(HashTable, KeysDifferingInLowBitsShareABucketAndStayApart)
{
    // The low 4 bits do not affect the bucket, so 0x1230 to 0x123F form one chain of 16 nodes, and
    // 0x1240 starts the next bucket.
    EXPECT_EQ(CHashTable::BucketOf(0x1230), CHashTable::BucketOf(0x123F));
    EXPECT_NE(CHashTable::BucketOf(0x1230), CHashTable::BucketOf(0x1240));
    CHashTable table;
    for (CHashTable::Key key = 0x1230; key <= 0x123F; ++key)
        table.Insert(key, key * 10);
    for (CHashTable::Key key = 0x1230; key <= 0x123F; ++key)
        EXPECT_EQ(*table.Find(key), key * 10);
    // Removing from the middle of a chain keeps the rest linked.
    EXPECT_TRUE(table.Erase(0x1238));
    EXPECT_EQ(table.Find(0x1238), nullptr);
    EXPECT_EQ(*table.Find(0x1237), 0x1237u * 10);
    EXPECT_EQ(*table.Find(0x1239), 0x1239u * 10);
    EXPECT_EQ(table.GetNbNodes(), 15u);
}

TEST(HashTable, FullAddressesAreKeysAndClearEmptiesEverything)
{
    CHashTable table;
    int aiObjects[3];
    for (int& i : aiObjects)
        table.Insert(reinterpret_cast<CHashTable::Key>(&i), 7);
    // Two keys that share their low 32 bits must not collide.
    const CHashTable::Key high = (CHashTable::Key{1} << 40) | 0x50;
    // The high key goes in first. If keys were cut to 32 bits, the later insert of 0x50 would
    // shadow it and the lookup would give 2 instead of 1.
    table.Insert(high, 1);
    table.Insert(0x50, 2);
    EXPECT_EQ(*table.Find(high), 1u);
    EXPECT_EQ(*table.Find(0x50), 2u);
    unsigned uiVisited = 0;
    table.ForEach([&](CHashTable::Key, CHashTable::Value) { ++uiVisited; });
    // Three object addresses plus the two keys that share their low bits make 5 nodes.
    EXPECT_EQ(uiVisited, 5u);
    table.Clear();
    EXPECT_EQ(table.GetNbNodes(), 0u);
    EXPECT_EQ(table.Find(0x50), nullptr);
}
