/*
 * Storage that a grid search runs on: cell layers, a pool of node records, one bit per cell and a
 * binary heap of open nodes, each sized once from a shift. The heap holds pointers into the node
 * store's pool, so the store has to outlive the open list and the two must be emptied together. A
 * push writes the record, sets the member bit and lets the node rise. A pop clears the bit but
 * leaves the record in the store, where it can still be found by key.
 */
#include "Thalk/Game/PathFind/PathNodes.h"

#include <algorithm>
#include <utility>

namespace Thalk
{
namespace
{
size_t CellCount(int32_t iShift)
{
    // A shift of 3 gives 8 x 8 = 64 cells.
    return size_t(1) << (2 * iShift);
}
} // namespace

CPathLayer::CPathLayer(int32_t iShift) : m_iShift(iShift), m_viCells(CellCount(iShift), DEFAULT_VALUE) {}

void CPathLayer::Fill(int32_t iValue)
{
    std::fill(m_viCells.begin(), m_viCells.end(), iValue);
}

CPathNodeStore::CPathNodeStore(int32_t iShift)
    : m_vpTable(CellCount(iShift), nullptr), m_vuiStamps(CellCount(iShift), 0), m_vkPool(CellCount(iShift))
{
}

void CPathNodeStore::Reset()
{
    // Unused entries carry stamp 0, so a counter that wrapped to 0 would make them look current;
    // the stamps are wiped and counting restarts at 1.
    if (++m_uiStamp == 0)
    {
        std::fill(m_vuiStamps.begin(), m_vuiStamps.end(), 0);
        m_uiStamp = 1;
    }
    m_uiHandedOut = 0;
}

CPathNode* CPathNodeStore::Alloc(const CPathNode& kNode, int32_t iKey)
{
    if (!IsKey(iKey) || m_uiHandedOut >= m_vkPool.size())
        return nullptr;
    // The pool gets its full size in the constructor and never grows, so the pointers kept in the
    // table and the heap stay valid.
    CPathNode* pkNode = &m_vkPool[m_uiHandedOut++];
    *pkNode = kNode;
    m_vpTable[static_cast<size_t>(iKey)] = pkNode;
    m_vuiStamps[static_cast<size_t>(iKey)] = m_uiStamp;
    return pkNode;
}

CPathBitSet::CPathBitSet(int32_t iShift) : m_vucBits((CellCount(iShift) + 7) / 8, 0) {}

void CPathBitSet::Clear()
{
    std::fill(m_vucBits.begin(), m_vucBits.end(), 0);
}

bool CPathBitSet::Test(int32_t iKey) const
{
    // Key 13 is bit 5 of byte 1. A negative key becomes a huge index here, but the sign is tested
    // before any byte is read.
    const size_t uiByte = static_cast<size_t>(iKey) >> 3;
    return iKey >= 0 && uiByte < m_vucBits.size() && (m_vucBits[uiByte] & (1u << (iKey & 7))) != 0;
}

void CPathBitSet::Set(int32_t iKey)
{
    const size_t uiByte = static_cast<size_t>(iKey) >> 3;
    if (iKey >= 0 && uiByte < m_vucBits.size())
        m_vucBits[uiByte] = static_cast<uint8_t>(m_vucBits[uiByte] | (1u << (iKey & 7)));
}

void CPathBitSet::Reset(int32_t iKey)
{
    const size_t uiByte = static_cast<size_t>(iKey) >> 3;
    if (iKey >= 0 && uiByte < m_vucBits.size())
        m_vucBits[uiByte] = static_cast<uint8_t>(m_vucBits[uiByte] & ~(1u << (iKey & 7)));
}

CPathOpenList::CPathOpenList(int32_t iShift, CPathNodeStore& kStore)
    : m_kStore(kStore), m_kMembers(iShift), m_vpHeap(CellCount(iShift) + 1, nullptr),
      m_vuiHeapIndex(CellCount(iShift), 0), m_iShift(iShift)
{
}

void CPathOpenList::Place(size_t uiIndex, CPathNode* pkNode)
{
    m_vpHeap[uiIndex] = pkNode;
    // The key is rebuilt from the node's coordinates, so these must agree with the key the node
    // was pushed under.
    const int32_t iKey = KeyOf(*pkNode);
    if (iKey >= 0 && static_cast<size_t>(iKey) < m_vuiHeapIndex.size())
        m_vuiHeapIndex[static_cast<size_t>(iKey)] = static_cast<uint32_t>(uiIndex);
}

void CPathOpenList::Swap(size_t uiA, size_t uiB)
{
    CPathNode* pkA = m_vpHeap[uiA];
    Place(uiA, m_vpHeap[uiB]);
    Place(uiB, pkA);
}

void CPathOpenList::Clear()
{
    // Slot 0 stays unused so that the parent of i is i / 2. Old heap slots and indices may remain:
    // they are read only below m_uiNextFree or for keys whose member bit is set.
    m_uiNextFree = 1;
    m_kMembers.Clear();
}

void CPathOpenList::Push(const CPathNode& kNode, int32_t iKey)
{
    CPathNode* pkRecord = m_kStore.Find(iKey);
    if (pkRecord)
        *pkRecord = kNode;
    else
        pkRecord = m_kStore.Alloc(kNode, iKey);
    if (!pkRecord || m_uiNextFree >= m_vpHeap.size())
        return;
    m_kMembers.Set(iKey);
    Place(m_uiNextFree, pkRecord);
    Rise(m_uiNextFree++);
}

// The node climbs while its parent has a greater f. On equal f it climbs when
// its g is smaller (its f when its h is 0, which never climbs); when it does
// not, the walk goes on comparing it with the next ancestor up while the node
// stays where it is.
void CPathOpenList::Rise(size_t uiIndex)
{
    size_t uiParent = uiIndex / 2;
    while (uiParent >= 1)
    {
        CPathNode* pkNode = m_vpHeap[uiIndex];
        CPathNode* pkParent = m_vpHeap[uiParent];
        if (pkParent->m_iF < pkNode->m_iF)
            break;
        bool bSwap = pkParent->m_iF > pkNode->m_iF;
        if (!bSwap)
        {
            // With f equal at 60, a node with g 20 passes a parent with g 30.
            const bool bByG = pkNode->m_iG < pkNode->m_iF;
            bSwap = bByG ? pkNode->m_iG < pkParent->m_iG : pkNode->m_iF < pkParent->m_iF;
        }
        if (bSwap)
        {
            Swap(uiIndex, uiParent);
            uiIndex = uiParent;
        }
        uiParent /= 2;
    }
}

CPathNode* CPathOpenList::Pop()
{
    if (IsEmpty())
        return nullptr;
    CPathNode* pkTop = m_vpHeap[1];
    m_kMembers.Reset(pkTop->m_iX + (pkTop->m_iY << m_iShift));
    --m_uiNextFree;
    // The last record moves to the root. If the popped one was alone, nothing is placed and the
    // loop ends on its first pass.
    if (m_uiNextFree > 1)
        Place(1, m_vpHeap[m_uiNextFree]);
    size_t uiIndex = 1;
    for (;;)
    {
        const size_t uiLeft = 2 * uiIndex;
        size_t uiCandidate = uiIndex;
        if (uiLeft + 1 < m_uiNextFree)
        {
            // Equal f sinks: with 50 in the node and in both children, the left child is chosen
            // here and the right one then replaces it.
            if (!(m_vpHeap[uiIndex]->m_iF < m_vpHeap[uiLeft]->m_iF))
                uiCandidate = uiLeft;
            if (m_vpHeap[uiCandidate]->m_iF >= m_vpHeap[uiLeft + 1]->m_iF)
                uiCandidate = uiLeft + 1;
        }
        else if (uiLeft < m_uiNextFree)
        {
            if (m_vpHeap[uiIndex]->m_iF < m_vpHeap[uiLeft]->m_iF)
                break;
            uiCandidate = uiLeft;
        }
        if (uiCandidate == uiIndex)
            break;
        Swap(uiIndex, uiCandidate);
        uiIndex = uiCandidate;
    }
    return pkTop;
}

// An open cell has exactly one record in the heap, the one its key indexes.
void CPathOpenList::PushOrUpdate(const CPathNode& kNode, int32_t iKey)
{
    if (!Contains(iKey))
    {
        Push(kNode, iKey);
        return;
    }
    const size_t uiIndex = m_vuiHeapIndex[static_cast<size_t>(iKey)];
    CPathNode* pkRecord = m_vpHeap[uiIndex];
    *pkRecord = kNode;
    // Rising is enough because the search never passes a greater g for an open cell, and h is
    // fixed per cell, so f cannot grow.
    Rise(uiIndex);
}
} // namespace Thalk
