#pragma once

#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Game/Actors/Items/ItemSlots.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Thalk
{
// One carried item and how many of it are left.
struct CHeroItemEntry
{
    CItemInfo m_kItem;
    std::int32_t m_iQuantity = 0;

    bool IsEmpty() const { return m_kItem.m_strName.empty(); }
};

// The items a hero took into the match, at most one of a group: in a match
// six entries, entry i being item slot i. The index of every query must be
// below GetCount().
class CHeroItemList
{
public:
    static constexpr std::int32_t VALUE_COUNT = 10;

    bool GetItem(std::int32_t iIndex, CItemInfo& kOut) const;
    std::int32_t GetItemId(std::int32_t iIndex) const;
    const FX* GetItemFx(std::int32_t iIndex) const;
    std::int32_t GetQuantity(std::int32_t iIndex) const;
    bool IsConsumable(std::int32_t iIndex) const;
    bool IsElixir(std::int32_t iIndex) const;
    // The first filled entry holding that id; -1 when none does.
    std::int32_t FindById(std::int32_t iId) const;
    // The id of the first filled entry whose FX is that one; -1 when none.
    std::int32_t GetItemIdOfFx(const FX* pFx) const;
    // The FX of the filled entry with that id; null when none holds it.
    const FX* GetItemFxById(std::int32_t iId) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_vEntries.size()); }

    // Puts a copy of the item into the empty entry at that slot; false for an
    // occupied or missing slot and for an item of a group already carried.
    bool AddItem(const CItemInfo& kItem, std::int32_t iQuantity, std::int32_t iSlot);
    // One unit of the item with that id is used: the quantity left, 0 once the
    // entry is emptied; -1 and nothing changed when no entry holds the id.
    std::int32_t ConsumeItem(std::int32_t iId);
    // Six empty entries, then the slots' items found in the game-center data
    // cache; false without slots.
    bool LoadItems(const CItemSlots* pSlots);

    bool HasChanged() const { return m_bChanged; }
    void SetChanged(bool bChanged) { m_bChanged = bChanged; }
    const std::vector<CHeroItemEntry>& GetEntries() const { return m_vEntries; }

private:
    const CHeroItemEntry* FindEntry(std::int32_t iIndex) const;

    std::vector<CHeroItemEntry> m_vEntries;
    bool m_bChanged = false;
    std::array<std::int32_t, VALUE_COUNT> m_aiValues = {};
};
} // namespace Thalk
