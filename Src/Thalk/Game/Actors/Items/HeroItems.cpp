/*
 * Keeps a hero's carried items in fixed slots, where an entry with an empty item name counts as
 * free. LoadItems sizes and refills the list through AddItem, and ConsumeItem counts an entry down
 * until it is free again. Queries by index go through FindEntry, which turns a bad index and a
 * free entry into the same null; lookups by id or FX scan the filled entries instead.
 */
#include "Thalk/Game/Actors/Items/HeroItems.h"

#include "Sdk/Common/Assert.h"
#include "Thalk/DataInfo/DataInfoManager.h"

#include <algorithm>
#include <limits>

namespace Thalk
{
const CHeroItemEntry* CHeroItemList::FindEntry(std::int32_t iIndex) const
{
    SDK_ASSERT(iIndex >= 0 && iIndex < GetCount(), "item index out of the list");
    // The bounds are tested again so that a bad index still yields null if the assertion does not
    // stop the run. They must stay ahead of the IsEmpty test, which indexes the vector.
    if (iIndex < 0 || iIndex >= GetCount() || m_vEntries[static_cast<std::size_t>(iIndex)].IsEmpty())
    {
        return nullptr;
    }
    return &m_vEntries[static_cast<std::size_t>(iIndex)];
}

// On false kOut is left as the caller passed it.
bool CHeroItemList::GetItem(std::int32_t iIndex, CItemInfo& kOut) const
{
    const CHeroItemEntry* pEntry = FindEntry(iIndex);
    if (!pEntry)
    {
        return false;
    }
    kOut = pEntry->m_kItem;
    return true;
}

std::int32_t CHeroItemList::GetItemId(std::int32_t iIndex) const
{
    const CHeroItemEntry* pEntry = FindEntry(iIndex);
    return pEntry ? pEntry->m_kItem.m_iId : -1;
}

const FX* CHeroItemList::GetItemFx(std::int32_t iIndex) const
{
    const CHeroItemEntry* pEntry = FindEntry(iIndex);
    return pEntry ? pEntry->m_kItem.m_pFx : nullptr;
}

std::int32_t CHeroItemList::GetQuantity(std::int32_t iIndex) const
{
    const CHeroItemEntry* pEntry = FindEntry(iIndex);
    return pEntry ? pEntry->m_iQuantity : 0;
}

bool CHeroItemList::IsConsumable(std::int32_t iIndex) const
{
    const CHeroItemEntry* pEntry = FindEntry(iIndex);
    return pEntry && pEntry->m_kItem.m_iPartType == ITEM_PART_CONSOMMABLE;
}

bool CHeroItemList::IsElixir(std::int32_t iIndex) const
{
    const CHeroItemEntry* pEntry = FindEntry(iIndex);
    return pEntry && IsElixirGroup(pEntry->m_kItem.m_strGroup);
}

std::int32_t CHeroItemList::FindById(std::int32_t iId) const
{
    // The IsEmpty test comes first so that a free entry's leftover default id can never match.
    const auto it =
        std::find_if(m_vEntries.begin(), m_vEntries.end(),
                     [iId](const CHeroItemEntry& kEntry) { return !kEntry.IsEmpty() && kEntry.m_kItem.m_iId == iId; });
    return it == m_vEntries.end() ? -1 : static_cast<std::int32_t>(it - m_vEntries.begin());
}

std::int32_t CHeroItemList::GetItemIdOfFx(const FX* pFx) const
{
    // A null pFx matches the first filled entry that has no FX.
    const auto it =
        std::find_if(m_vEntries.begin(), m_vEntries.end(),
                     [pFx](const CHeroItemEntry& kEntry) { return !kEntry.IsEmpty() && kEntry.m_kItem.m_pFx == pFx; });
    return it == m_vEntries.end() ? -1 : it->m_kItem.m_iId;
}

const FX* CHeroItemList::GetItemFxById(std::int32_t iId) const
{
    const std::int32_t iIndex = FindById(iId);
    // Null can also mean that the item was found but carries no FX.
    return iIndex < 0 ? nullptr : m_vEntries[static_cast<std::size_t>(iIndex)].m_kItem.m_pFx;
}

bool CHeroItemList::AddItem(const CItemInfo& kItem, std::int32_t iQuantity, std::int32_t iSlot)
{
    CItemHost* pHost = GetItemHost();
    // This runs before the slot is checked, so the FX of an item refused below is handed to the
    // preload too.
    if (!kItem.m_strName.empty() && kItem.m_pFx && pHost)
    {
        pHost->AddFxToPreload(pHost->GetFxName(*kItem.m_pFx));
    }
    // The whole list is searched, not just the target slot: a second item of a group is refused
    // even when its own slot is free.
    const bool bGroupCarried =
        std::any_of(m_vEntries.begin(), m_vEntries.end(),
                    [&kItem](const CHeroItemEntry& kEntry)
                    { return !kEntry.IsEmpty() && kEntry.m_kItem.m_strGroup == kItem.m_strGroup; });
    SDK_ASSERT_TEXT(!bGroupCarried, "false", "there is already an item of this group!");
    // Before LoadItems has sized the list GetCount() is 0, so every slot is refused. The range
    // tests must precede the vector access.
    if (bGroupCarried || iSlot < 0 || iSlot >= GetCount() || !m_vEntries[static_cast<std::size_t>(iSlot)].IsEmpty())
    {
        return false;
    }
    CHeroItemEntry& kEntry = m_vEntries[static_cast<std::size_t>(iSlot)];
    kEntry.m_kItem = kItem;
    kEntry.m_iQuantity = iQuantity;
    return true;
}

std::int32_t CHeroItemList::ConsumeItem(std::int32_t iId)
{
    const std::int32_t iIndex = FindById(iId);
    if (iIndex < 0)
    {
        return -1;
    }
    CHeroItemEntry& kEntry = m_vEntries[static_cast<std::size_t>(iIndex)];
    // A quantity of 3 becomes 2 and is returned with the changed flag untouched; a quantity of 1
    // reaches 0 and falls through to free the entry.
    if (--kEntry.m_iQuantity > 0)
    {
        return kEntry.m_iQuantity;
    }
    // Resetting the whole entry also clears its name and group, so AddItem accepts that slot and
    // group again.
    kEntry = CHeroItemEntry();
    m_bChanged = true;
    return 0;
}

bool CHeroItemList::LoadItems(const CItemSlots* pSlots)
{
    m_bChanged = true;
    // Earlier items are dropped before the null check, so a call without slots still leaves an
    // empty list of full size.
    m_vEntries.assign(CItemSlots::SLOT_COUNT, CHeroItemEntry());
    m_aiValues.fill(0);
    if (!pSlots)
    {
        return false;
    }
    const DataInfoManager* pCache = DataInfoManager::GetInstance();
    for (const CItemSlots::Slot& kSlot : pSlots->m_akSlots)
    {
        const DataInfoManager::Equipable* pEquipable = pCache->FindEquipable(kSlot.m_uiEquipableId);
        // An id the cache does not know leaves its slot empty and the load goes on.
        if (pEquipable)
        {
            // A quantity past the int32 range would turn negative.
            const auto iQuantity = static_cast<std::int32_t>(
                std::min<std::uint32_t>(kSlot.m_uiQuantity, std::numeric_limits<std::int32_t>::max()));
            // The result is ignored: of two items of one group the first in slot order stays, and
            // the load still returns true.
            AddItem(CItemInfo(*pEquipable, iQuantity), iQuantity, static_cast<std::int32_t>(kSlot.m_uiSlotIndex));
        }
    }
    return true;
}
} // namespace Thalk
