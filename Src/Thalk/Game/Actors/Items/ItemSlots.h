#pragma once

#include <array>
#include <cstdint>

namespace Thalk
{
// The consumables a player takes into a match: six slots of an equipable id,
// a quantity and the slot index in the hero's item list.
class CItemSlots
{
public:
    static constexpr std::size_t SLOT_COUNT = 6;

    struct Slot
    {
        std::uint32_t m_uiEquipableId = 0;
        std::uint32_t m_uiQuantity = 0;
        std::uint32_t m_uiSlotIndex = 0;
    };

    // Empties every slot; the slot indices stay.
    void Clear()
    {
        for (Slot& kSlot : m_akSlots)
        {
            kSlot.m_uiEquipableId = 0;
            kSlot.m_uiQuantity = 0;
        }
    }

    std::array<Slot, SLOT_COUNT> m_akSlots = {};
};
} // namespace Thalk
