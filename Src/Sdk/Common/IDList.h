#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/ID.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Sdk
{
// Keeps plain pointers to objects in numbered slots and hands out IDs for
// them. A lookup by an ID whose object has been removed answers null: every
// removal bumps the slot's revision, and a slot that is trimmed off the end
// keeps its revision for the day the list grows back over it. The list owns
// nothing but its bookkeeping; the objects are left alone.
template <class T> class CIDList
{
public:
    struct CIDSlot
    {
        T* m_pObject = nullptr;
        std::uint32_t m_nRevision = 0;
    };

    static constexpr std::size_t MAX_SLOTS = 65536;

    CIDList() : m_nInstance(s_nInstanceCounter++) {}
    virtual ~CIDList() = default;
    CIDList(const CIDList&) = delete;
    CIDList& operator=(const CIDList&) = delete;

    std::uint16_t GetInstance() const { return m_nInstance; }
    std::size_t GetSlotCount() const { return m_vSlots.size(); }
    const std::vector<std::uint16_t>& GetFreeSlots() const { return m_vFree; }

    // Adds at a free slot (the last one freed first) or at a new slot at the
    // end; the invalid ID for a null object or when all slots are taken.
    CID Add(T* pObject)
    {
        if (pObject == nullptr)
        {
            return CID();
        }
        std::uint16_t nIndex = 0;
        if (!m_vFree.empty())
        {
            nIndex = m_vFree.back();
            m_vFree.pop_back();
        }
        else
        {
            // Every slot taken: nothing is appended.
            const bool bRoomLeft = m_vSlots.size() < MAX_SLOTS;
            SDK_ASSERT_TEXT(bRoomLeft, "!slot.m_pObject", "Internal error");
            if (!bRoomLeft)
            {
                return CID();
            }
            nIndex = static_cast<std::uint16_t>(m_vSlots.size());
            AppendSlot();
        }
        CIDSlot& slot = m_vSlots[nIndex];
        SDK_ASSERT(!slot.m_pObject, "Internal error");
        if (slot.m_pObject != nullptr)
        {
            return CID();
        }
        ++slot.m_nRevision;
        slot.m_pObject = pObject;
        return CID(m_nInstance, nIndex, slot.m_nRevision);
    }

    // Adds at the free slot that an ID chosen elsewhere names; never appends.
    bool AddAt(T* pObject, const CID& id)
    {
        if (pObject == nullptr)
        {
            return false;
        }
        SDK_ASSERT(id, "Trying to add an object at an invalid ID position");
        if (!id)
        {
            return false;
        }
        SDK_ASSERT(id.GetList() == m_nInstance, "Trying to add an object to the wrong list");
        if (id.GetList() != m_nInstance || id.GetSlot() >= m_vSlots.size())
        {
            return false;
        }
        CIDSlot& slot = m_vSlots[id.GetSlot()];
        if (slot.m_pObject != nullptr)
        {
            return false;
        }
        const auto itFree = std::find(m_vFree.begin(), m_vFree.end(), id.GetSlot());
        SDK_ASSERT(itFree != m_vFree.end(), "Internal error");
        if (itFree == m_vFree.end())
        {
            return false;
        }
        m_vFree.erase(itFree);
        ++slot.m_nRevision;
        slot.m_pObject = pObject;
        return true;
    }

    // Frees the slot the ID names, then trims free slots off the end. An ID
    // whose object is already gone removes nothing.
    bool Remove(const CID& id)
    {
        SDK_ASSERT(id, "Trying to remove by an invalid ID");
        if (!id)
        {
            return false;
        }
        SDK_ASSERT(id.GetList() == m_nInstance, "Trying to remove by an ID from a wrong list");
        if (id.GetList() != m_nInstance || id.GetSlot() >= m_vSlots.size())
        {
            return false;
        }
        CIDSlot& slot = m_vSlots[id.GetSlot()];
        SDK_ASSERT(slot.m_nRevision == id.GetRevision(), "Invalid ID");
        if (slot.m_nRevision != id.GetRevision() || slot.m_pObject == nullptr)
        {
            return false;
        }
        ++slot.m_nRevision;
        slot.m_pObject = nullptr;
        m_vFree.push_back(id.GetSlot());
        Compact();
        return true;
    }

    T* Get(const CID& id) const
    {
        if (!id)
        {
            return nullptr;
        }
        SDK_ASSERT(id.GetList() == m_nInstance, "Trying to get an object by an ID from a wrong list");
        if (id.GetList() != m_nInstance || id.GetSlot() >= m_vSlots.size())
        {
            return nullptr;
        }
        const CIDSlot& slot = m_vSlots[id.GetSlot()];
        SDK_ASSERT(slot.m_nRevision == id.GetRevision(), "Invalid ID");
        if (slot.m_nRevision != id.GetRevision())
        {
            return nullptr;
        }
        return slot.m_pObject;
    }

    // As Get, but silent.
    bool IsValid(const CID& id) const
    {
        return id && id.GetList() == m_nInstance && id.GetSlot() < m_vSlots.size() &&
               m_vSlots[id.GetSlot()].m_nRevision == id.GetRevision() && m_vSlots[id.GetSlot()].m_pObject != nullptr;
    }

    // Moves the ID to the next occupied slot after its own (from slot 0 for
    // the invalid ID), ignoring its revision, so that a walk may remove the
    // object it has just reached and go on. At the end the ID becomes invalid.
    bool Advance(CID* pID) const
    {
        if (pID == nullptr)
        {
            return false;
        }
        std::size_t uiStart = 0;
        if (pID->IsValid())
        {
            SDK_ASSERT(pID->GetList() == m_nInstance, "Trying to advance ID from a wrong list");
            if (pID->GetList() != m_nInstance)
            {
                return false;
            }
            uiStart = static_cast<std::size_t>(pID->GetSlot()) + 1;
        }
        for (std::size_t i = uiStart; i < m_vSlots.size(); ++i)
        {
            if (m_vSlots[i].m_pObject != nullptr)
            {
                *pID = CID(m_nInstance, static_cast<std::uint16_t>(i), m_vSlots[i].m_nRevision);
                return true;
            }
        }
        *pID = CID();
        return false;
    }

    // The ID of the first slot (from slot 0 up) that holds the object; the
    // invalid ID when none does.
    CID FindByObject(const T* pObject) const
    {
        if (pObject == nullptr)
        {
            return CID();
        }
        for (std::size_t i = 0; i < m_vSlots.size(); ++i)
        {
            if (m_vSlots[i].m_pObject == pObject)
            {
                return CID(m_nInstance, static_cast<std::uint16_t>(i), m_vSlots[i].m_nRevision);
            }
        }
        return CID();
    }

    // Drops every slot at once without touching the objects. IDs issued before
    // stay stale: the slots' revisions are kept for when the list grows again.
    void Clear()
    {
        for (std::size_t i = m_vSlots.size(); i-- > 0;)
        {
            CIDSlot& slot = m_vSlots[i];
            RetireSlot(i, slot.m_pObject != nullptr ? slot.m_nRevision + 1 : slot.m_nRevision);
        }
        m_vSlots.clear();
        m_vFree.clear();
    }

private:
    // Trailing free slots are dropped in one forward pass over the free list;
    // the pass never goes back, so an earlier-freed slot just below a dropped
    // one may stay at the end.
    void Compact()
    {
        std::size_t i = 0;
        while (i < m_vFree.size() && !m_vSlots.empty())
        {
            const std::size_t uiLast = m_vSlots.size() - 1;
            if (m_vFree[i] == uiLast)
            {
                m_vFree.erase(m_vFree.begin() + static_cast<std::ptrdiff_t>(i));
                RetireSlot(uiLast, m_vSlots[uiLast].m_nRevision);
                m_vSlots.pop_back();
            }
            else
            {
                ++i;
            }
        }
    }

    void AppendSlot()
    {
        const std::size_t uiIndex = m_vSlots.size();
        CIDSlot slot;
        slot.m_nRevision = uiIndex < m_vRetiredRevisions.size() ? m_vRetiredRevisions[uiIndex] : 0;
        m_vSlots.push_back(slot);
    }

    void RetireSlot(std::size_t uiIndex, std::uint32_t nRevision)
    {
        if (m_vRetiredRevisions.size() <= uiIndex)
        {
            m_vRetiredRevisions.resize(uiIndex + 1, 0);
        }
        m_vRetiredRevisions[uiIndex] = nRevision;
    }

    inline static std::uint16_t s_nInstanceCounter = 0;

    std::vector<std::uint16_t> m_vFree;
    std::vector<CIDSlot> m_vSlots;
    std::uint16_t m_nInstance;
    // Revisions of slots trimmed off the end, by slot index.
    std::vector<std::uint32_t> m_vRetiredRevisions;
};
} // namespace Sdk
