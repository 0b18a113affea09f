#include "Sdk/Common/HashTable.h"

#include "Sdk/Common/Assert.h"

#include <new>

namespace Sdk
{
CHashTable::CHashTable() : m_nodePool(sizeof(CNode)), m_apBuckets{} {}

CHashTable::~CHashTable()
{
    Clear();
}

unsigned CHashTable::BucketOf(Key key)
{
    return static_cast<unsigned>((key >> 4) & (BUCKET_COUNT - 1));
}

void CHashTable::Insert(Key key, Value value)
{
    void* pBlock = m_nodePool.Alloc();
    SDK_ASSERT_TEXT(pBlock, "pNode", "Memory pool error !");
    if (!pBlock)
        throw std::bad_alloc(); // callers rely on the entry existing afterwards
    CNode*& pHead = m_apBuckets[BucketOf(key)];
    CNode* pNode = new (pBlock) CNode{key, value, nullptr, pHead};
    if (pHead)
        pHead->m_pPrev = pNode;
    pHead = pNode;
}

CHashTable::Value* CHashTable::Find(Key key)
{
    for (CNode* pNode = m_apBuckets[BucketOf(key)]; pNode; pNode = pNode->m_pNext)
    {
        if (pNode->m_key == key)
            return &pNode->m_value;
    }
    return nullptr;
}

CHashTable::CNode* CHashTable::Remove(Key key)
{
    CNode*& pHead = m_apBuckets[BucketOf(key)];
    for (CNode* pNode = pHead; pNode; pNode = pNode->m_pNext)
    {
        if (pNode->m_key != key)
            continue;
        if (pNode->m_pPrev)
            pNode->m_pPrev->m_pNext = pNode->m_pNext;
        else
            pHead = pNode->m_pNext;
        if (pNode->m_pNext)
            pNode->m_pNext->m_pPrev = pNode->m_pPrev;
        pNode->m_pPrev = pNode->m_pNext = nullptr;
        return pNode;
    }
    return nullptr;
}

bool CHashTable::Erase(Key key)
{
    CNode* pNode = Remove(key);
    if (!pNode)
        return false;
    FreeNode(pNode);
    return true;
}

void CHashTable::Clear()
{
    for (CNode*& pHead : m_apBuckets)
    {
        while (pHead)
        {
            CNode* pNext = pHead->m_pNext;
            m_nodePool.Free(pHead);
            pHead = pNext;
        }
    }
    m_nodePool.ReleaseAll();
}
} // namespace Sdk
