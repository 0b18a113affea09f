#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Sdk
{
namespace Pool
{
// How many blocks a pool adds when it runs dry.
class CPoolGrowth
{
public:
    virtual ~CPoolGrowth() = default;
    virtual int Initial() const = 0;
    virtual int Next(unsigned uiBlocksUsed) const = 0;
};

class CPoolGrowthMultiple : public CPoolGrowth
{
public:
    CPoolGrowthMultiple(int iInitial, int iMultiplier) : m_iInitial(iInitial), m_iMultiplier(iMultiplier) {}
    int Initial() const override { return m_iInitial; }
    int Next(unsigned uiBlocksUsed) const override
    {
        return uiBlocksUsed == 0 ? 1 : static_cast<int>(uiBlocksUsed) * (m_iMultiplier - 1);
    }

private:
    int m_iInitial;
    int m_iMultiplier;
};

// Each new chunk is as large as the blocks in use: the pool doubles.
class CPoolGrowthDouble : public CPoolGrowthMultiple
{
public:
    explicit CPoolGrowthDouble(int iInitial = 0) : CPoolGrowthMultiple(iInitial, 2) {}
};

// The three allocators pools draw their chunks from.
struct CAllocatorAligned
{
    static void* Allocate(std::size_t uiSize)
    {
        void* pBlock = nullptr;
        return posix_memalign(&pBlock, 16, uiSize) == 0 ? pBlock : nullptr;
    }
    static void Free(void* pBlock) { std::free(pBlock); }
};

struct CAllocatorMalloc
{
    static void* Allocate(std::size_t uiSize) { return std::malloc(uiSize); }
    static void Free(void* pBlock) { std::free(pBlock); }
};

struct CAllocatorNew
{
    static void* Allocate(std::size_t uiSize) { return ::operator new(uiSize, std::nothrow); }
    static void Free(void* pBlock) { ::operator delete(pBlock); }
};

// Fixed-size blocks handed out from chunks; free blocks are threaded through
// their own first bytes, so a pool has no per-block overhead. Blocks come
// back last-in, first-out.
template <typename TAllocator = CAllocatorMalloc> class CPool
{
public:
    // The smallest block that can hold the free-list link.
    static constexpr unsigned MIN_BLOCK_SIZE = sizeof(void*);

    explicit CPool(unsigned uiBlockSize, int iInitialCount = 0) : m_growth(iInitialCount) { Init(uiBlockSize); }
    ~CPool()
    {
        if (!ReleaseAll())
            TAllocator::Free(m_ppChunks); // blocks still in use: their chunks stay allocated
    }
    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    void Init(unsigned uiBlockSize)
    {
        m_uiBlockSize = uiBlockSize < MIN_BLOCK_SIZE ? MIN_BLOCK_SIZE : uiBlockSize;
        m_pFreeList = nullptr;
        m_uiNbBlocksUsed = 0;
        m_uiTotalBlocks = 0;
        Grow(m_growth.Initial());
    }

    bool Grow(int iCount)
    {
        if (iCount <= 0)
            return false;
        void* pChunk = nullptr;
        for (; iCount > 0 && !pChunk; --iCount)
            pChunk = TAllocator::Allocate(static_cast<std::size_t>(iCount) * m_uiBlockSize);
        if (!pChunk)
            return false;
        ++iCount; // the loop stepped past the count that succeeded
        if (!PushChunk(pChunk))
        {
            TAllocator::Free(pChunk);
            return false;
        }
        m_uiTotalBlocks += static_cast<unsigned>(iCount);
        AddBlocks(static_cast<unsigned>(iCount), pChunk, m_uiBlockSize);
        return true;
    }

    void AddBlocks(unsigned uiCount, void* pChunk, unsigned uiBlockSize)
    {
        auto* pBytes = static_cast<unsigned char*>(pChunk);
        for (unsigned i = 0; i < uiCount; ++i)
            PushFree(pBytes + static_cast<std::size_t>(i) * uiBlockSize);
    }

    void* Alloc()
    {
        if (!m_pFreeList)
            Grow(m_growth.Next(m_uiNbBlocksUsed));
        if (!m_pFreeList)
            return nullptr;
        void* pBlock = m_pFreeList;
        m_pFreeList = ReadLink(pBlock);
        ++m_uiNbBlocksUsed;
        return pBlock;
    }

    void Free(void* pBlock)
    {
        if (!pBlock || m_uiNbBlocksUsed == 0)
            return;
        --m_uiNbBlocksUsed;
        PushFree(pBlock);
    }

    // False, releasing nothing, while any block is still handed out.
    bool ReleaseAll()
    {
        if (m_uiNbChunks == 0)
            return true;
        if (m_uiNbBlocksUsed != 0)
            return false;
        for (unsigned i = 0; i < m_uiNbChunks; ++i)
            TAllocator::Free(m_ppChunks[i]);
        TAllocator::Free(m_ppChunks);
        m_ppChunks = nullptr;
        m_uiNbChunks = 0;
        m_uiChunkCapacity = 0;
        m_pFreeList = nullptr;
        m_uiTotalBlocks = 0;
        m_uiNbBlocksUsed = 0;
        return true;
    }

    unsigned GetBlockSize() const { return m_uiBlockSize; }
    unsigned GetNbBlocksUsed() const { return m_uiNbBlocksUsed; }
    unsigned GetTotalBlocks() const { return m_uiTotalBlocks; }
    unsigned GetNbChunks() const { return m_uiNbChunks; }
    bool HasFreeBlock() const { return m_pFreeList != nullptr; }

private:
    // Blocks need not be pointer-aligned (sizes are multiples of 4), so the
    // link is copied byte-wise.
    static void* ReadLink(void* pBlock)
    {
        void* pNext;
        std::memcpy(&pNext, pBlock, sizeof(pNext));
        return pNext;
    }

    void PushFree(void* pBlock)
    {
        std::memcpy(pBlock, &m_pFreeList, sizeof(m_pFreeList));
        m_pFreeList = pBlock;
    }

    bool PushChunk(void* pChunk)
    {
        if (m_uiNbChunks == m_uiChunkCapacity)
        {
            const unsigned uiCapacity = m_uiChunkCapacity == 0 ? 1 : m_uiChunkCapacity * 2;
            auto** ppChunks = static_cast<void**>(TAllocator::Allocate(uiCapacity * sizeof(void*)));
            if (!ppChunks)
                return false;
            if (m_uiNbChunks > 0)
                std::memcpy(ppChunks, m_ppChunks, m_uiNbChunks * sizeof(void*));
            TAllocator::Free(m_ppChunks);
            m_ppChunks = ppChunks;
            m_uiChunkCapacity = uiCapacity;
        }
        m_ppChunks[m_uiNbChunks++] = pChunk;
        return true;
    }

    unsigned m_uiBlockSize = MIN_BLOCK_SIZE;
    void** m_ppChunks = nullptr;
    unsigned m_uiNbChunks = 0;
    unsigned m_uiChunkCapacity = 0;
    void* m_pFreeList = nullptr;
    CPoolGrowthDouble m_growth;
    unsigned m_uiNbBlocksUsed = 0;
    unsigned m_uiTotalBlocks = 0;
};
} // namespace Pool
} // namespace Sdk
