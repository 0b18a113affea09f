#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Thalk
{
// A cell record of the grid and a node of a search. The key of a cell is
// x + (y << s) in a layer of 2^s x 2^s cells.
struct CPathNode
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iF = 0; // g + h
    int32_t m_iG = 0; // cost from the start: 10 a straight step, 14 a diagonal one
    int32_t m_iH = 0; // heuristic to the target
    int32_t m_iValue = 0;
    int32_t m_iParentKey = -1;
};

// One walkability layer for a size class: a power-of-two square, so a cell is
// one shift and one addition away. Cells outside the square read as blocked
// and writes to them are lost.
class CPathLayer
{
public:
    static constexpr int32_t DEFAULT_VALUE = 4;

    explicit CPathLayer(int32_t iShift);

    int32_t Get(int32_t i, int32_t j) const
    {
        return Contains(i, j) ? m_viCells[static_cast<size_t>(i) + (static_cast<size_t>(j) << m_iShift)]
                              : DEFAULT_VALUE;
    }
    void Set(int32_t i, int32_t j, int32_t iValue)
    {
        if (Contains(i, j))
            m_viCells[static_cast<size_t>(i) + (static_cast<size_t>(j) << m_iShift)] = iValue;
    }
    bool IsWalkable(int32_t i, int32_t j) const { return Get(i, j) < 1; }
    int32_t GetSide() const { return int32_t(1) << m_iShift; }
    // Sets every cell back to blocked.
    void Fill(int32_t iValue);

private:
    bool Contains(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i < GetSide() && j < GetSide(); }

    int32_t m_iShift;
    std::vector<int32_t> m_viCells;
};

// The nodes of one search: a pool handed out in order and a table from key
// to the node of that cell. The count is as wide as the pool, so no search
// can run past it.
class CPathNodeStore
{
public:
    explicit CPathNodeStore(int32_t iShift);

    void Reset();
    CPathNode* Find(int32_t iKey) const
    {
        return IsKey(iKey) && m_vuiStamps[static_cast<size_t>(iKey)] == m_uiStamp ? m_vpTable[static_cast<size_t>(iKey)]
                                                                                  : nullptr;
    }
    // Null when the key is outside the layer or the pool is used up.
    CPathNode* Alloc(const CPathNode& kNode, int32_t iKey);

private:
    bool IsKey(int32_t iKey) const { return iKey >= 0 && static_cast<size_t>(iKey) < m_vpTable.size(); }

    // A table entry counts only when it carries the current search's stamp,
    // so emptying the table between searches is one increment.
    std::vector<CPathNode*> m_vpTable;
    std::vector<uint32_t> m_vuiStamps;
    uint32_t m_uiStamp = 1;
    std::vector<CPathNode> m_vkPool;
    uint32_t m_uiHandedOut = 0;
};

// One bit per key: byte k holds keys 8k to 8k + 7.
class CPathBitSet
{
public:
    explicit CPathBitSet(int32_t iShift);

    void Clear();
    bool Test(int32_t iKey) const;
    void Set(int32_t iKey);
    void Reset(int32_t iKey);

private:
    std::vector<uint8_t> m_vucBits;
};

// The open list: a 1-based binary min-heap on f with the tie rules that
// decide which of equally good cells is expanded first. Those rules are part
// of what every peer must compute alike, heap shape included.
class CPathOpenList
{
public:
    CPathOpenList(int32_t iShift, CPathNodeStore& kStore);

    void Clear();
    bool IsEmpty() const { return m_uiNextFree == 1; }
    bool Contains(int32_t iKey) const { return m_kMembers.Test(iKey); }
    // The node registered under the key, when it is open.
    CPathNode* FindOpen(int32_t iKey) const { return Contains(iKey) ? m_kStore.Find(iKey) : nullptr; }
    void Push(const CPathNode& kNode, int32_t iKey);
    CPathNode* Pop();
    void PushOrUpdate(const CPathNode& kNode, int32_t iKey);

private:
    void Rise(size_t uiIndex);
    void Place(size_t uiIndex, CPathNode* pkNode);
    void Swap(size_t uiA, size_t uiB);
    int32_t KeyOf(const CPathNode& kNode) const { return kNode.m_iX + (kNode.m_iY << m_iShift); }

    CPathNodeStore& m_kStore;
    CPathBitSet m_kMembers;
    std::vector<CPathNode*> m_vpHeap;
    // Where each open key's record sits in the heap: an update finds the one
    // record of its cell without scanning the heap.
    std::vector<uint32_t> m_vuiHeapIndex;
    size_t m_uiNextFree = 1;
    int32_t m_iShift;
};
} // namespace Thalk
