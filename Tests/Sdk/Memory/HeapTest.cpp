/*
 * Exercises the heap and manager registries, the factory, the size-checking, pool and LFH heaps,
 * and the text report. Registering a heap makes it current and links it in front of the earlier
 * ones, so the registry tests use a fixture that removes leftovers. The heap tests build their
 * heap on the stack instead and follow one order: Init, allocate, free the blocks, Release.
 * Expected memory figures are derived from block sizes and bookkeeping costs, so a change to the
 * pool's accounting shows up here.
 */
#include "Sdk/Common/Memory/Heap.h"
#include "Sdk/Common/Memory/MemFacade.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace Sdk::Mem;

namespace
{
// Each case leaves the registries as it found them.
class MemFacadeTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Heaps are picked by the name prefix "Test", so a heap registered under another name must
        // be unregistered by its own test. The heap that was current at the start is kept even if
        // its name matches.
        for (CHeap* pHeap : GetHeaps())
        {
            if (pHeap != m_pInitialHeap && std::strncmp(pHeap->GetName(), "Test", 4) == 0)
                UnregisterHeap(pHeap);
        }
    }

    // Read while the fixture is constructed, before the test body registers anything.
    CHeap* m_pInitialHeap = GetCurrentHeap();
};
} // namespace

TEST_F(MemFacadeTest, CurrentHeapFollowsRegistrationOrder)
{
    CHeap* pA = RegisterHeap(std::make_unique<CHeapDefault>(), "TestA", 0);
    CHeap* pB = RegisterHeap(std::make_unique<CHeapDefault>(), "TestB", 0);
    ASSERT_TRUE(pA && pB);
    EXPECT_EQ(GetCurrentHeap(), pB);
    // The newest heap heads the list and points to the one registered before it. That link is
    // where the current heap falls back to once pB is gone.
    EXPECT_EQ(pB->GetNext(), pA);
    UnregisterHeap(pB);
    EXPECT_EQ(GetCurrentHeap(), pA);

    CHeap* pC = RegisterHeap(std::make_unique<CHeapDefault>(), "TestC", 0);
    UnregisterHeap(pA); // not current: the current heap stays
    EXPECT_EQ(GetCurrentHeap(), pC);
    EXPECT_EQ(FindHeap("TestA"), nullptr);
    EXPECT_EQ(FindHeap("TestC"), pC);
}

TEST_F(MemFacadeTest, PushAndPopRestoreTheCurrentPair)
{
    CHeap* pA = RegisterHeap(std::make_unique<CHeapDefault>(), "TestA", 0);
    // Saves the current heap and manager together. Registering TestB then changes the current
    // heap, and the pop brings TestA back although TestB is still registered.
    PushCurrent();
    RegisterHeap(std::make_unique<CHeapDefault>(), "TestB", 0);
    PopCurrent();
    EXPECT_EQ(GetCurrentHeap(), pA);

    // Popping an empty stack clears both current pointers instead of leaving them alone. TestA and
    // TestB stay registered, and TearDown finds them through the heap list.
    PopCurrent(); // nothing pushed
    EXPECT_EQ(GetCurrentHeap(), nullptr);
    EXPECT_EQ(GetCurrentManager(), nullptr);
}

TEST_F(MemFacadeTest, FactoryKnowsTheFourKindsInOrder)
{
    // The order of the names is part of the contract, so a new kind of heap has to update both the
    // count and the positions here.
    const auto& names = CHeapFactory::GetInstance().GetNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "heap_default");
    EXPECT_EQ(names[1], "heap_size_check");
    EXPECT_EQ(names[2], "heap_pool");
    EXPECT_EQ(names[3], "heap_LFH");
    for (const auto& strName : names)
        EXPECT_NE(CHeapFactory::GetInstance().Create(strName), nullptr) << strName;
    EXPECT_EQ(CHeapFactory::GetInstance().Create("heap_magic"), nullptr);
}

TEST_F(MemFacadeTest, ManagerRoutesToTheHeapAndDestroyUnregisters)
{
    CManager* pManager = RegisterManager(std::make_unique<CManagerDefault>(), "Test manager");
    ASSERT_EQ(GetCurrentManager(), pManager);
    // The heap is initialised directly and never registered: the manager works on whatever heap it
    // is handed.
    CHeapSizeCheck heap;
    heap.Init("TestHeap", 100);
    void* pBlock = pManager->Allocate(&heap, 40, 0, nullptr);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(heap.GetBytesInUse(), 40u);
    // A reallocation replaces the old size instead of adding to it, so the count goes from 40 to
    // 60, not to 100.
    pBlock = pManager->Allocate(&heap, 60, CManager::OPERATION_REALLOC, pBlock);
    EXPECT_EQ(heap.GetBytesInUse(), 60u);
    EXPECT_TRUE(pManager->Deallocate(&heap, pBlock));
    EXPECT_EQ(heap.GetBytesInUse(), 0u);
    EXPECT_EQ(pManager->Allocate(nullptr, 10, 0, nullptr), nullptr);
    heap.Release();
    // Destroy takes the manager out of the registry. Afterwards pManager serves just as a value to
    // compare and must not be dereferenced.
    pManager->Destroy();
    EXPECT_NE(GetCurrentManager(), pManager);
}

TEST(HeapSizeCheck, LimitRefusesAndFreeingMakesRoom)
{
    CHeapSizeCheck heap;
    ASSERT_TRUE(heap.Init("Test", 100));
    void* pFirst = heap.Malloc(60);
    ASSERT_NE(pFirst, nullptr);
    // 60 + 60 = 120 would pass the limit of 100, so the request is refused. A refused request does
    // not count towards the peak, which is why the peak is still 60 at the end.
    EXPECT_EQ(heap.Malloc(60), nullptr);
    heap.Free(pFirst);
    void* pAgain = heap.Malloc(60);
    ASSERT_NE(pAgain, nullptr);
    int iForeign = 0;
    heap.Free(&iForeign); // never given out: nothing changes
    EXPECT_EQ(heap.GetBytesInUse(), 60u);
    EXPECT_EQ(heap.GetPeakBytesInUse(), 60u);
    heap.Free(pAgain);
    heap.Release();
}

TEST(HeapSizeCheck, RefusedReallocHasAlreadyDroppedTheOldRecord)
{
    CHeapSizeCheck heap;
    ASSERT_TRUE(heap.Init("Test", 100));
    void* pBlock = heap.Malloc(50);
    ASSERT_NE(pBlock, nullptr);
    // The record of the 50 bytes is removed before the new size is checked against the limit.
    // After the refusal the heap counts 0 bytes, while the block itself remains allocated and
    // belongs to the caller.
    EXPECT_EQ(heap.Realloc(pBlock, 200), nullptr);
    EXPECT_EQ(heap.GetBytesInUse(), 0u);
    heap.Free(pBlock); // no longer the heap's: left alone
    EXPECT_EQ(heap.GetBytesInUse(), 0u);
    std::free(pBlock); // still allocated, so it is ours to free
    heap.Release();
}

TEST(HeapPool, SizesShareTheirRoundedClass)
{
    CHeapPool heap;
    ASSERT_TRUE(heap.Init("Test", 1 << 20));
    // An initialised pool already counts memory of its own, so the checks below measure
    // differences from this base.
    const int iBase = heap.GetUsedMemory();
    void* p5 = heap.Malloc(5);
    ASSERT_NE(p5, nullptr);
    const int iAfterFirst = heap.GetUsedMemory();
    // One class of 8 bytes: 1 block + 48, plus a node in each table.
    EXPECT_EQ(iAfterFirst - iBase, 8 + 48 + 2 * 16);
    // The class grows by 1 block for p8 and by 2 for p7, which is where the 3 * 8 comes from. One
    // of those blocks stays free.
    void* p8 = heap.Malloc(8);
    void* p7 = heap.Malloc(7);
    ASSERT_TRUE(p8 && p7);
    // Same class: only growth and block-table nodes were added.
    EXPECT_EQ(heap.GetUsedMemory() - iAfterFirst, 3 * 8 + 2 * 16);
    std::memset(p7, 0xAB, 7);
    // Going from the 8-byte class to the 64-byte class moves the block, so the last of the 7
    // written bytes is checked to prove the contents came along.
    void* pGrown = heap.Realloc(p7, 64);
    ASSERT_NE(pGrown, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(pGrown)[6], 0xAB);
    heap.Free(p5);
    heap.Free(p8);
    heap.Free(pGrown);
    EXPECT_TRUE(heap.Compact());
    heap.Release();
}

// Sizes without a 32-bit class are refused outright, without marking the heap full.
TEST(HeapPool, SizesBeyondTheClassRangeAreRefused)
{
    CHeapPool heap;
    ASSERT_TRUE(heap.Init("Test", 1 << 20));
    // The sizes cover different ways to go wrong: 2^32 + 8 would become 8 if cut to 32 bits, the
    // values near the maximum wrap round when rounded up to a multiple of 4, and 0xFFFFFFFD rounds
    // up to exactly 2^32, one past the 32-bit range.
    const std::size_t auiSizes[] = {(std::size_t{1} << 32) + 8, std::numeric_limits<std::size_t>::max(),
                                    std::numeric_limits<std::size_t>::max() - 2, 0xFFFFFFFDu};
    for (const std::size_t uiSize : auiSizes)
    {
        EXPECT_EQ(heap.Malloc(uiSize), nullptr) << uiSize;
        EXPECT_FALSE(heap.IsFull());
    }
    void* pSmall = heap.Malloc(24);
    ASSERT_NE(pSmall, nullptr);
    // A refused reallocation leaves the old block with the heap, so pSmall is still freed through
    // it. The size-checking heap behaves differently.
    EXPECT_EQ(heap.Realloc(pSmall, (std::size_t{1} << 32) + 8), nullptr);
    heap.Free(pSmall);
    heap.Release();
}

TEST(HeapPool, FullHeapServesOnlyClassesWithFreeBlocks)
{
    CHeapPool heap;
    ASSERT_TRUE(heap.Init("Test", 8290 + 400));
    void* pSmall = heap.Malloc(16);
    void* pSmall2 = heap.Malloc(16);
    ASSERT_TRUE(pSmall && pSmall2);
    heap.Free(pSmall2); // leaves a free block in the 16-byte class
    // This failure is what marks the heap full, so it has to come before the two requests below.
    // From then on 40 bytes fail because their class does not exist yet, while 16 bytes succeed by
    // reusing the block pSmall2 gave back.
    EXPECT_EQ(heap.Malloc(300), nullptr);
    EXPECT_TRUE(heap.IsFull());
    EXPECT_EQ(heap.Malloc(40), nullptr); // a new class
    void* pReuse = heap.Malloc(16);
    EXPECT_NE(pReuse, nullptr);
    heap.Free(pSmall);
    heap.Free(pReuse);
    // Compacting after all blocks are back returns memory and lifts the full mark.
    EXPECT_TRUE(heap.Compact());
    EXPECT_FALSE(heap.IsFull());
    heap.Release();
}

TEST(HeapPool, WastedRatioCountsRoundingOverTheProcess)
{
    // The counters are process-wide: measure in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process hands the ratio back as its exit code. 5 bytes occupy an 8-byte block, so
    // 3 of 8 are wasted: 37.5 percent, cut to 37.
    EXPECT_EXIT(
        {
            CHeapPool heap;
            heap.Init("Test", 1 << 20);
            void* pBlock = heap.Malloc(5);
            const int iRatio = CHeapPool::GetWastedMemoryRatio();
            heap.Free(pBlock);
            heap.Release();
            std::exit(iRatio);
        },
        testing::ExitedWithCode(37), "");
}

TEST(HeapLFH, CountsUsableSizes)
{
    CHeapLFH heap;
    ASSERT_TRUE(heap.Init("Test", 0));
    void* pBlock = heap.Malloc(100);
    ASSERT_NE(pBlock, nullptr);
    // Usable sizes are counted, and the allocator may round a request up, so these are lower
    // bounds. The zero after the free shows that the same size is subtracted as was added.
    EXPECT_GE(heap.GetUsedMemory(), 100);
    pBlock = heap.Realloc(pBlock, 1000);
    EXPECT_GE(heap.GetUsedMemory(), 1000);
    heap.Free(pBlock);
    EXPECT_EQ(heap.GetUsedMemory(), 0);
    EXPECT_TRUE(heap.Compact());
    heap.Release();
}

TEST_F(MemFacadeTest, ReportListsHeapsInBlocksAndPoolClassesBySize)
{
    ::Test::CCaptureLog capture(false);
    auto pPool = std::make_unique<CHeapPool>();
    CHeapPool* pHeap = static_cast<CHeapPool*>(RegisterHeap(std::move(pPool), "TestPool", 1 << 20));
    ASSERT_NE(pHeap, nullptr);
    // The larger block is allocated first on purpose: the report must sort by size, not by
    // creation. 30 rounds up to the 32-byte class and 3 to the 4-byte class.
    void* pBig = pHeap->Malloc(30);
    void* pSmall = pHeap->Malloc(3);
    const std::size_t uiHeapsBefore = GetHeaps().size();

    ASSERT_TRUE(Report(&capture.m_log));
    // The report's scratch heap is gone again.
    EXPECT_EQ(GetHeaps().size(), uiHeapsBefore);

    std::vector<std::string> vstrLines;
    // Each text is cut at its first line break so that whole lines can be compared.
    for (const std::string& strText : capture.m_output.Texts())
        vstrLines.push_back(strText.substr(0, strText.find('\n')));
    const auto Has = [&](const std::string& strLine)
    { return std::find(vstrLines.begin(), vstrLines.end(), strLine) != vstrLines.end(); };
    EXPECT_TRUE(Has("Begin Heaps"));
    EXPECT_TRUE(Has("End Heaps"));
    EXPECT_TRUE(Has("Begin TestPool"));
    EXPECT_TRUE(Has("Begin Free lists sizes"));
    const auto itSmall = std::find(vstrLines.begin(), vstrLines.end(), "000000004 bytes : 000001");
    const auto itBig = std::find(vstrLines.begin(), vstrLines.end(), "000000032 bytes : 000001");
    ASSERT_NE(itSmall, vstrLines.end());
    ASSERT_NE(itBig, vstrLines.end());
    EXPECT_LT(itSmall, itBig);
    // A managers block is demanded only when a manager is current, since this test registers none
    // itself.
    EXPECT_TRUE(Has("Begin Managers") || GetCurrentManager() == nullptr);

    pHeap->Free(pBig);
    pHeap->Free(pSmall);
    UnregisterHeap(pHeap);
}

// A report leaves the current heap as it found it, also when that heap is not
// the first one registered.
TEST_F(MemFacadeTest, ReportKeepsTheCurrentHeap)
{
    ::Test::CCaptureLog capture(false);
    CHeap* pPool = RegisterHeap(std::make_unique<CHeapPool>(), "TestPool", 1 << 20);
    ASSERT_NE(pPool, nullptr);
    // Pushing here and popping after the second registration makes the older heap current while a
    // newer one is registered. Falling back to the newest heap after the report would then give
    // the wrong answer.
    PushCurrent();
    CHeap* pOther = RegisterHeap(std::make_unique<CHeapDefault>(), "Other", 0);
    PopCurrent();
    ASSERT_EQ(GetCurrentHeap(), pPool);
    ASSERT_TRUE(Report(&capture.m_log));
    EXPECT_EQ(GetCurrentHeap(), pPool);
    // The name "Other" lacks the prefix TearDown looks for, so this heap must be removed here.
    UnregisterHeap(pOther);
    UnregisterHeap(pPool);
}

TEST_F(MemFacadeTest, ReportWithoutAnyLogUsesTheProvider)
{
    ::Test::CCaptureLog capture(false);
    RegisterHeap(std::make_unique<CHeapDefault>(), "TestQuiet", 0);
    // The provider gets the object pointer passed along with it and turns it into a log when a
    // report has none of its own.
    SetReportLogProvider([](void* pObject) { return static_cast<Sdk::CLog*>(pObject); }, &capture.m_log);
    ASSERT_TRUE(Report(nullptr));
    EXPECT_GT(capture.Count(), 0u);
    // Clearing the log also stops the provider from being used: the next report still succeeds but
    // writes nothing. It also keeps later reports away from the capture, which ends with this
    // test.
    SetReportLog(nullptr);
    const std::size_t uiCount = capture.Count();
    ASSERT_TRUE(Report(nullptr));
    EXPECT_EQ(capture.Count(), uiCount);
}
