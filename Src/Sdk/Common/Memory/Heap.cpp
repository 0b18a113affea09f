/*
 * Implements heaps that differ in how they account for memory. The default heap passes requests to
 * the C library; the size-check heap adds a byte limit and a table of block sizes; the pool heap
 * rounds requests to size classes and serves each from its own block pool; the LFH heap counts
 * usable bytes around malloc. The size-check and pool heaps need Init before they hand out memory,
 * because it creates their tables. Pool heaps also share process-wide byte totals, from which the
 * wasted-memory ratio comes.
 */
#include "Sdk/Common/Memory/Heap.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Memory/HeapReport.h"
#include "Sdk/Common/Memory/MemFacade.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <malloc.h>

namespace Sdk
{
namespace Mem
{
namespace
{
// Fixed costs the heaps count for their own bookkeeping.
constexpr int kTableNodeCost = 16;
constexpr int kSizeCheckOverhead = 4241;
constexpr int kPoolOverhead = 8290;
constexpr std::size_t kClassPoolOverhead = 48;

// Shared by every pool heap of the process; they only grow.
std::uint64_t s_uiPoolRequestedBytes = 0;
std::uint64_t s_uiPoolRoundedBytes = 0;

// Size classes are 32-bit block sizes: a larger request, or one whose
// rounding would wrap, has no class.
constexpr std::size_t kMaxClassSize = std::numeric_limits<unsigned>::max() & ~3u;

// Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8. Malloc checks the size against
// kMaxClassSize first, so the addition cannot wrap there.
std::size_t RoundToClass(std::size_t uiSize)
{
    return (uiSize + 3) & ~static_cast<std::size_t>(3);
}
} // namespace

CHeap::CHeap()
{
    SetName("Heap");
}

// strncpy writes no terminator when the name fills the space, so the last byte is set by hand. The
// capacity must be at least 1, as capacity - 1 would wrap at 0. A null name is stored as an empty
// one.
void CopyRecordName(char* pszRecord, std::size_t uiCapacity, const char* pszName)
{
    std::strncpy(pszRecord, pszName ? pszName : "", uiCapacity - 1);
    pszRecord[uiCapacity - 1] = '\0';
}

void CHeap::SetName(const char* pszName)
{
    CopyRecordName(m_szName, NAME_CAPACITY, pszName);
}

bool CHeap::Init(const char* pszName, int)
{
    SetName(pszName);
    return true;
}

// Frees no memory itself; the derived heaps call it as one part of their own Release.
void CHeap::Release()
{
    m_pNext = nullptr;
}

// --- default -----------------------------------------------------------------

void* CHeapDefault::Malloc(std::size_t uiSize)
{
    return std::malloc(uiSize);
}

void* CHeapDefault::Realloc(void* pBlock, std::size_t uiSize)
{
    return std::realloc(pBlock, uiSize);
}

void CHeapDefault::Free(void* pBlock)
{
    if (pBlock)
        std::free(pBlock);
}

// --- size check ----------------------------------------------------------------

bool CHeapSizeCheck::Init(const char* pszName, int iSize)
{
    // A size of 0 or less gives a limit of 0, which refuses every request for one byte or more.
    m_uiLimit = iSize > 0 ? static_cast<std::size_t>(iSize) : 0;
    m_pBlocks = std::make_unique<CHashTable>();
    return CHeap::Init(pszName, iSize);
}

// Drops the size records, not the blocks: those still held stay allocated, and Free ignores them
// from here on.
void CHeapSizeCheck::Release()
{
    CHeap::Release();
    m_pBlocks.reset();
}

void* CHeapSizeCheck::Malloc(std::size_t uiSize)
{
    // The limit counts the bytes asked for, and reaching it exactly is allowed: with a limit of
    // 100 and 60 in use, 40 more succeed and 41 are refused.
    if (!m_pBlocks || m_uiBytesInUse + uiSize > m_uiLimit)
        return nullptr;
    void* pBlock = std::malloc(uiSize);
    if (!pBlock)
        return nullptr;
    m_uiBytesInUse += uiSize;
    m_uiPeakBytesInUse = std::max(m_uiPeakBytesInUse, m_uiBytesInUse);
    m_pBlocks->Insert(reinterpret_cast<CHashTable::Key>(pBlock), uiSize);
    return pBlock;
}

void* CHeapSizeCheck::Realloc(void* pBlock, std::size_t uiSize)
{
    if (!m_pBlocks)
        return nullptr;
    const auto key = reinterpret_cast<CHashTable::Key>(pBlock);
    // The old size comes off before the limit is tested, so a block can be resized within its own
    // share: with a limit of 100, a lone block of 80 can grow to 90. A null block has no record
    // and goes on to std::realloc, which then allocates.
    if (const CHashTable::Value* pOldSize = m_pBlocks->Find(key))
    {
        if (*pOldSize > m_uiBytesInUse)
            return nullptr;
        m_uiBytesInUse -= *pOldSize;
        m_pBlocks->Erase(key);
    }
    // The old record is gone from here on, even when the limit refuses.
    if (m_uiBytesInUse + uiSize > m_uiLimit)
        return nullptr;
    void* pNew = std::realloc(pBlock, uiSize);
    if (!pNew)
        return nullptr;
    m_uiBytesInUse += uiSize;
    m_uiPeakBytesInUse = std::max(m_uiPeakBytesInUse, m_uiBytesInUse);
    m_pBlocks->Insert(reinterpret_cast<CHashTable::Key>(pNew), uiSize);
    return pNew;
}

void CHeapSizeCheck::Free(void* pBlock)
{
    if (!m_pBlocks)
        return;
    const auto key = reinterpret_cast<CHashTable::Key>(pBlock);
    const CHashTable::Value* pSize = m_pBlocks->Find(key);
    if (!pSize)
        return; // not one of ours: left alone
    // The size is read before Erase removes the record it lives in. The minimum keeps the unsigned
    // count from wrapping below 0.
    m_uiBytesInUse -= std::min<std::size_t>(*pSize, m_uiBytesInUse);
    m_pBlocks->Erase(key);
    std::free(pBlock);
}

// Two blocks of 100 bytes report 2 * 16 + 200 + 4241 = 4473. The peak plays no part.
int CHeapSizeCheck::GetUsedMemory() const
{
    const int iNodes = m_pBlocks ? static_cast<int>(m_pBlocks->GetNbNodes()) : 0;
    return iNodes * kTableNodeCost + static_cast<int>(m_uiBytesInUse) + kSizeCheckOverhead;
}

// --- pool --------------------------------------------------------------------------

CHeapPool::~CHeapPool()
{
    // Release resets the tables, so a heap already released is not released a second time here.
    if (m_pTables)
        Release();
}

bool CHeapPool::Init(const char* pszName, int iSize)
{
    CHeap::Init(pszName, iSize);
    m_uiLimit = iSize > 0 ? static_cast<std::size_t>(iSize) : 0;
    m_pTables = std::make_unique<CTables>();
    return m_pTables != nullptr;
}

void CHeapPool::Release()
{
    // The classes must go first: their pools are reachable only through the table that the next
    // line destroys.
    DestroyClasses(nullptr);
    m_pTables.reset();
    CHeap::Release();
}

// The table stores each pool's address as an integer value. The caller must have checked
// m_pTables.
CHeapPool::CClassPool* CHeapPool::FindClass(std::size_t uiClass)
{
    const CHashTable::Value* pValue = m_pTables->m_classes.Find(uiClass);
    return pValue ? reinterpret_cast<CClassPool*>(*pValue) : nullptr;
}

std::size_t CHeapPool::ClassMemory(const CClassPool& pool, std::size_t uiClass) const
{
    return pool.GetTotalBlocks() * uiClass + kClassPoolOverhead;
}

// Finds or creates the pool of the rounded size, takes a block from it and records the block's
// class for Free and Realloc. When the heap first passes its limit it becomes full: from then on
// it creates no class and serves a request only from a class that has a free block. Compact is
// what lifts that state.
void* CHeapPool::Malloc(std::size_t uiSize)
{
    // The bound also makes the cast of the class to unsigned below lossless.
    if (!m_pTables || uiSize > kMaxClassSize)
        return nullptr;
    const std::size_t uiClass = RoundToClass(uiSize);
    // Counted before the request can be refused, so the totals describe what was asked of the
    // pools, not what was handed out.
    s_uiPoolRequestedBytes += uiSize;
    s_uiPoolRoundedBytes += uiClass;

    CClassPool* pPool = FindClass(uiClass);
    if (!pPool)
    {
        if (m_bFull)
            return nullptr;
        pPool = new CClassPool(static_cast<unsigned>(uiClass), 1);
        m_pTables->m_classes.Insert(uiClass, reinterpret_cast<CHashTable::Value>(pPool));
        // The new pool's blocks and its fixed cost are counted here; later growth is counted after
        // Alloc. Ten blocks of 8 bytes make 10 * 8 + 48 = 128.
        m_uiPoolMemory += ClassMemory(*pPool, uiClass);
    }
    if (m_bFull && !pPool->HasFreeBlock())
        return nullptr;

    const unsigned uiTotalBefore = pPool->GetTotalBlocks();
    void* pBlock = pPool->Alloc();
    // Only growth is added: a block taken from those the pool already has leaves the total
    // unchanged and costs nothing here.
    m_uiPoolMemory += (pPool->GetTotalBlocks() - uiTotalBefore) * uiClass;
    if (!pBlock)
        return nullptr;
    m_pTables->m_blocks.Insert(reinterpret_cast<CHashTable::Key>(pBlock), uiClass);

    // Tested after the allocation, because only then are the pool's growth and the new table nodes
    // known. A full heap skips the test, since its pools no longer need to grow.
    if (!m_bFull && static_cast<std::size_t>(GetUsedMemory()) > m_uiLimit)
    {
        // The block goes back to its pool, but the growth stays counted in m_uiPoolMemory because
        // the pool keeps its memory.
        Free(pBlock);
        m_bFull = true;
        return nullptr;
    }
    return pBlock;
}

// The block's address leads to its class and the class to its pool. A block this heap has not
// recorded is ignored, and the pool memory count does not fall.
void CHeapPool::Free(void* pBlock)
{
    if (!pBlock || !m_pTables)
        return;
    const auto key = reinterpret_cast<CHashTable::Key>(pBlock);
    const CHashTable::Value* pClass = m_pTables->m_blocks.Find(key);
    if (!pClass)
        return;
    if (CClassPool* pPool = FindClass(*pClass))
        pPool->Free(pBlock);
    m_pTables->m_blocks.Erase(key);
}

// Always moves to a new block, even within the same class. If Malloc refuses, the old block stays
// valid and recorded. Unlike std::realloc, a null block gets null, not a new block.
void* CHeapPool::Realloc(void* pBlock, std::size_t uiSize)
{
    if (!m_pTables)
        return nullptr;
    const CHashTable::Value* pClass = m_pTables->m_blocks.Find(reinterpret_cast<CHashTable::Key>(pBlock));
    if (!pClass)
        return nullptr;
    // Copied out now, because Malloc and Free below change the table that pClass points into.
    const std::size_t uiOldSize = *pClass;
    void* pNew = Malloc(uiSize);
    if (!pNew)
        return nullptr;
    // The old size is the rounded one: a 5-byte request grown to 20 copies 8 bytes, which both
    // blocks can hold.
    std::memcpy(pNew, pBlock, std::min(uiOldSize, uiSize));
    Free(pBlock);
    return pNew;
}

// Deletes every class pool and empties both tables, and reports through pbAnyInUse whether any
// block was still out. Null is for callers that do not need the answer.
void CHeapPool::DestroyClasses(bool* pbAnyInUse)
{
    if (!m_pTables)
        return;
    bool bAnyInUse = false;
    m_pTables->m_classes.ForEach(
        [&](CHashTable::Key, CHashTable::Value value)
        {
            auto* pPool = reinterpret_cast<CClassPool*>(value);
            // Must be read before the pool is deleted.
            bAnyInUse = bAnyInUse || pPool->GetNbBlocksUsed() != 0;
            // A pool with blocks still out keeps its chunks: the blocks stay valid
            // for whoever holds them, and the chunks go when the process ends.
            delete pPool;
        });
    // The stored addresses now point to deleted pools, so no lookup may find them again. With the
    // block records gone too, a later Free of an old block does nothing.
    m_pTables->m_classes.Clear();
    m_pTables->m_blocks.Clear();
    if (pbAnyInUse)
        *pbAnyInUse = bAnyInUse;
}

// The classes are destroyed either way. If blocks were still out, the full state and the memory
// count stay as they were and the answer is false; otherwise the heap starts afresh and may grow
// again.
bool CHeapPool::Compact()
{
    bool bAnyInUse = false;
    DestroyClasses(&bAnyInUse);
    if (bAnyInUse)
        return false;
    m_bFull = false;
    m_uiPoolMemory = 0;
    return true;
}

void CHeapPool::Report(CLog* pLog)
{
    static constexpr const char* kFile = "Vantrel/Src/Sdk/Memory/HeapPool";
    // The report's own allocations must not come from the heap it describes;
    // the heap that was current before is current again afterwards.
    PushCurrent();
    CHeap* pScratch = RegisterHeap(std::make_unique<CHeapDefault>(), "Pool heap Log report internal default heap", 0);
    // This scope closes before the scratch heap is unregistered, so the vector and the report
    // blocks are gone by then.
    if (pLog && m_pTables)
    {
        CLog::SetCurrent(pLog);
        std::vector<std::pair<std::size_t, unsigned>> vClasses;
        m_pTables->m_classes.ForEach(
            [&](CHashTable::Key key, CHashTable::Value value)
            { vClasses.emplace_back(key, reinterpret_cast<const CClassPool*>(value)->GetTotalBlocks()); });
        // Pairs sort by their first member, so the lines come out by rising class size.
        std::sort(vClasses.begin(), vClasses.end());

        CReportBlock heapBlock(pLog, GetName(), 419, 449, kFile);
        pLog->At(kFile, 421);
        CLog::Printf(pLog, "Overall wasted memory ratio : %d / 100", GetWastedMemoryRatio());
        CReportBlock listBlock(pLog, "Free lists sizes", 435, 446, kFile);
        for (const auto& entry : vClasses)
        {
            pLog->At(kFile, 442);
            CLog::Printf(pLog, "%09d bytes : %06d", static_cast<int>(entry.first), static_cast<int>(entry.second));
        }
    }
    UnregisterHeap(pScratch);
    PopCurrent();
}

// One class of ten 8-byte blocks with three handed out has 4 nodes: 4 * 16 + 128 + 8290 = 8482.
// Free blocks count as used, because their pool still holds them.
int CHeapPool::GetUsedMemory() const
{
    if (!m_pTables)
        return kPoolOverhead + static_cast<int>(m_uiPoolMemory);
    const int iNodes = static_cast<int>(m_pTables->m_blocks.GetNbNodes() + m_pTables->m_classes.GetNbNodes());
    return iNodes * kTableNodeCost + static_cast<int>(m_uiPoolMemory) + kPoolOverhead;
}

int CHeapPool::GetWastedMemoryRatio()
{
    // Avoids a division by zero before the first request. The ratio covers every pool heap of the
    // process, not just this one.
    if (s_uiPoolRoundedBytes == 0)
        return 0;
    // Truncated once, at the end: 5 bytes in an 8-byte class waste 37, not 38.
    const double dUsed =
        static_cast<double>(s_uiPoolRequestedBytes) * 100.0 / static_cast<double>(s_uiPoolRoundedBytes);
    return static_cast<int>(100.0 - dUsed);
}

// --- low fragmentation --------------------------------------------------------

bool CHeapLFH::Init(const char* pszName, int iSize)
{
    m_uiBytesInUse = 0;
    return CHeap::Init(pszName, iSize);
}

void CHeapLFH::Release()
{
    m_uiBytesInUse = 0;
    CHeap::Release();
}

void CHeapLFH::Shrink(std::size_t uiBytes)
{
    // The counter is unsigned, so it stops at 0 when more is taken off than it holds.
    m_uiBytesInUse -= std::min(uiBytes, m_uiBytesInUse);
}

void* CHeapLFH::Malloc(std::size_t uiSize)
{
    void* pBlock = std::malloc(uiSize);
    if (pBlock)
        m_uiBytesInUse += malloc_usable_size(pBlock);
    return pBlock;
}

void* CHeapLFH::Realloc(void* pBlock, std::size_t uiSize)
{
    m_uiBytesInUse += uiSize;
    // The old usable size must be read before std::realloc, which may free the old block.
    Shrink(pBlock ? malloc_usable_size(pBlock) : 0);
    return std::realloc(pBlock, uiSize);
}

void CHeapLFH::Free(void* pBlock)
{
    if (!pBlock)
        return;
    Shrink(malloc_usable_size(pBlock));
    std::free(pBlock);
}

bool CHeapLFH::Compact()
{
    // Asks the C library to give free memory back to the system, for the whole process and not for
    // this heap alone. Its answer is not used, and blocks in use stay where they are.
    malloc_trim(0);
    return true;
}
} // namespace Mem
} // namespace Sdk
