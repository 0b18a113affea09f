#pragma once

#include "Sdk/Memory/Pool.h"

#include <cstdint>

namespace Sdk
{
// Hash table keyed by machine words (addresses, sizes), with nodes from a
// pool. Equal keys are not merged: the newest entry shadows older ones until
// it is removed.
class CHashTable
{
public:
    using Key = std::uintptr_t;
    using Value = std::uintptr_t;

    static constexpr unsigned BUCKET_COUNT = 1024;

    struct CNode
    {
        Key m_key;
        Value m_value;
        CNode* m_pPrev;
        CNode* m_pNext;
    };

    CHashTable();
    ~CHashTable();
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    void Insert(Key key, Value value);
    Value* Find(Key key);
    // Unlinks the first node with the key; the caller hands it to FreeNode.
    CNode* Remove(Key key);
    void FreeNode(CNode* pNode) { m_nodePool.Free(pNode); }
    // Removes and frees the first entry with the key; false when there is none.
    bool Erase(Key key);
    void Clear();

    static unsigned BucketOf(Key key);
    unsigned GetNbNodes() const { return m_nodePool.GetNbBlocksUsed(); }

    // Buckets in order, each chain from its head.
    template <typename F> void ForEach(F visit) const
    {
        for (const CNode* pHead : m_apBuckets)
            for (const CNode* pNode = pHead; pNode; pNode = pNode->m_pNext)
                visit(pNode->m_key, pNode->m_value);
    }

private:
    Pool::CPool<Pool::CAllocatorMalloc> m_nodePool;
    CNode* m_apBuckets[BUCKET_COUNT];
};
} // namespace Sdk
