#pragma once

#include "Sdk/Common/HashTable.h"
#include "Sdk/Memory/Pool.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace Sdk
{
class CLog;

namespace Mem
{
// Copies a name into a fixed record of NAME_CAPACITY bytes, cut to fit.
void CopyRecordName(char* pszRecord, std::size_t uiCapacity, const char* pszName);

// A named allocator with its own accounting. Heaps are registered with the
// memory facade, which links them into its list.
class CHeap
{
public:
    static constexpr std::size_t NAME_CAPACITY = 64; // 63 characters and the zero

    CHeap();
    virtual ~CHeap() = default;

    virtual bool Init(const char* pszName, int iSize);
    virtual void Release();
    virtual void* Malloc(std::size_t uiSize) = 0;
    virtual void* Realloc(void* pBlock, std::size_t uiSize) = 0;
    virtual void Free(void* pBlock) = 0;
    virtual bool Compact() = 0;
    virtual void Report(CLog* pLog) = 0;
    virtual int GetSize() const { return 0; }
    virtual int GetUsedMemory() const { return 0; }

    const char* GetName() const { return m_szName; }
    CHeap* GetNext() const { return m_pNext; }
    void SetNext(CHeap* pNext) { m_pNext = pNext; }

protected:
    void SetName(const char* pszName);

private:
    char m_szName[NAME_CAPACITY];
    CHeap* m_pNext = nullptr;
};

// The runtime library's allocator, with no accounting.
class CHeapDefault : public CHeap
{
public:
    void* Malloc(std::size_t uiSize) override;
    void* Realloc(void* pBlock, std::size_t uiSize) override;
    void Free(void* pBlock) override;
    bool Compact() override { return true; }
    void Report(CLog*) override {}
};

// The runtime allocator under a byte limit; every block's size is recorded.
class CHeapSizeCheck : public CHeap
{
public:
    bool Init(const char* pszName, int iSize) override;
    void Release() override;
    void* Malloc(std::size_t uiSize) override;
    void* Realloc(void* pBlock, std::size_t uiSize) override;
    void Free(void* pBlock) override;
    bool Compact() override { return true; }
    void Report(CLog*) override {}
    int GetSize() const override { return static_cast<int>(m_uiLimit); }
    int GetUsedMemory() const override;

    std::size_t GetBytesInUse() const { return m_uiBytesInUse; }
    std::size_t GetPeakBytesInUse() const { return m_uiPeakBytesInUse; }

private:
    std::unique_ptr<CHashTable> m_pBlocks;
    std::size_t m_uiBytesInUse = 0;
    std::size_t m_uiPeakBytesInUse = 0;
    std::size_t m_uiLimit = 0;
};

// Blocks from size-class pools (sizes rounded up to multiples of 4) under a
// memory limit. Once the limit is passed the heap is full: only classes that
// still have free blocks serve, until a successful Compact.
class CHeapPool : public CHeap
{
public:
    using CClassPool = Pool::CPool<Pool::CAllocatorNew>;

    ~CHeapPool() override;
    bool Init(const char* pszName, int iSize) override;
    void Release() override;
    void* Malloc(std::size_t uiSize) override;
    void* Realloc(void* pBlock, std::size_t uiSize) override;
    void Free(void* pBlock) override;
    bool Compact() override;
    void Report(CLog* pLog) override;
    int GetSize() const override { return static_cast<int>(m_uiLimit); }
    int GetUsedMemory() const override;

    bool IsFull() const { return m_bFull; }
    // 100 - requested * 100 / rounded, over every pool heap of the process.
    static int GetWastedMemoryRatio();

private:
    struct CTables
    {
        CHashTable m_blocks;  // block address -> size class
        CHashTable m_classes; // size class -> its pool
    };

    CClassPool* FindClass(std::size_t uiClass);
    std::size_t ClassMemory(const CClassPool& pool, std::size_t uiClass) const;
    void DestroyClasses(bool* pbAnyInUse);

    std::unique_ptr<CTables> m_pTables;
    std::size_t m_uiLimit = 0;
    std::size_t m_uiPoolMemory = 0;
    bool m_bFull = false;
};

// The process heap in its low-fragmentation form: the runtime allocator,
// counting the blocks' usable sizes.
class CHeapLFH : public CHeap
{
public:
    bool Init(const char* pszName, int iSize) override;
    void Release() override;
    void* Malloc(std::size_t uiSize) override;
    void* Realloc(void* pBlock, std::size_t uiSize) override;
    void Free(void* pBlock) override;
    bool Compact() override;
    void Report(CLog*) override {}
    int GetUsedMemory() const override { return static_cast<int>(m_uiBytesInUse); }

private:
    void Shrink(std::size_t uiBytes);

    std::size_t m_uiBytesInUse = 0;
};
} // namespace Mem
} // namespace Sdk
