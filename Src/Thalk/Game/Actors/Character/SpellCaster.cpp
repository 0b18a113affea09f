/*
 * Manages a fixed row of FX slots, each with an active flag, and gathers their FX into a list
 * without repeats. The FX are raw pointers that are not owned, and slot numbers are range-checked
 * before they index an array.
 */
#include "Thalk/Game/Actors/Character/SpellCaster.h"

#include "Sdk/Common/Assert.h"

#include <algorithm>

namespace Thalk
{
namespace
{
constexpr std::int32_t SLOT_KIND_FX = 5;

bool IsSlot(std::int32_t iSlot)
{
    return iSlot >= 0 && iSlot < CSpellCaster::SLOT_COUNT;
}
} // namespace

bool CSpellCaster::CanSetSlot(std::int32_t iKind, std::int32_t iSlot) const
{
    // SetSlot does not ask this itself and overwrites a filled slot, so a caller that wants to
    // keep the old FX has to check first.
    return iKind == SLOT_KIND_FX && IsSlot(iSlot) && !m_apSlots[static_cast<std::size_t>(iSlot)];
}

void CSpellCaster::SetSlot(std::int32_t iSlot, const FX* pFx)
{
    if (!pFx)
    {
        SDK_ASSERT_TEXT(false, "false", "Impossible to find the FX");
        return;
    }
    if (!IsSlot(iSlot))
    {
        SDK_ASSERT_TEXT(false, "(i>=0 && i<N)", "out of array range");
        return;
    }
    m_apSlots[static_cast<std::size_t>(iSlot)] = pFx;
    m_bSlotsChanged = true;
    m_bPurchaseReady = true;
}

const FX* CSpellCaster::GetSlot(std::int32_t iSlot) const
{
    return IsSlot(iSlot) ? m_apSlots[static_cast<std::size_t>(iSlot)] : nullptr;
}

std::int32_t CSpellCaster::FindSlot(const FX* pFx) const
{
    // Free slots hold null, so without this test a null FX would match the first free slot.
    if (!pFx)
        return -1;
    const auto it = std::find(m_apSlots.begin(), m_apSlots.end(), pFx);
    return it == m_apSlots.end() ? -1 : static_cast<std::int32_t>(it - m_apSlots.begin());
}

bool CSpellCaster::IsSlotActive(std::int32_t iSlot) const
{
    return IsSlot(iSlot) && m_abSlotActive[static_cast<std::size_t>(iSlot)];
}

void CSpellCaster::SetSlotActive(std::int32_t iSlot, bool bActive)
{
    // The flag is independent of the slot's content: it can be set on a free slot, and ClearSlots
    // leaves it as it is.
    if (IsSlot(iSlot))
        m_abSlotActive[static_cast<std::size_t>(iSlot)] = bActive;
}

void CSpellCaster::CollectSlotFx()
{
    // Adds to what earlier calls collected until ClearFxSet; slots holding A, none, B, A, none add
    // A and B to an empty list.
    for (const FX* pFx : m_apSlots)
    {
        if (pFx && std::find(m_vpFxSet.begin(), m_vpFxSet.end(), pFx) == m_vpFxSet.end())
            m_vpFxSet.push_back(pFx);
    }
}
} // namespace Thalk
