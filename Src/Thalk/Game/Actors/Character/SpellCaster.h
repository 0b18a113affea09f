#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Thalk
{
class FX;

// The spell-casting side of a hero: five FX slots that its competences fill,
// and the FX it collects for the random events.
class CSpellCaster
{
public:
    static constexpr std::int32_t SLOT_COUNT = 5;

    virtual ~CSpellCaster() = default;
    // Kind 5 asks for an FX slot: true when that slot exists and is free.
    virtual bool CanSetSlot(std::int32_t iKind, std::int32_t iSlot) const;
    // Stores the FX in the slot and marks the slots changed; a null FX
    // asserts and changes nothing, as does a slot outside 0 to 4.
    virtual void SetSlot(std::int32_t iSlot, const FX* pFx);

    // Null for a free slot or one outside 0 to 4.
    const FX* GetSlot(std::int32_t iSlot) const;
    // The first slot holding the FX; -1 when none does.
    std::int32_t FindSlot(const FX* pFx) const;
    void ClearSlots() { m_apSlots.fill(nullptr); }
    bool AreSlotsChanged() const { return m_bSlotsChanged; }
    void SetSlotsChanged(bool b) { m_bSlotsChanged = b; }
    bool IsSlotActive(std::int32_t iSlot) const;
    void SetSlotActive(std::int32_t iSlot, bool bActive);

    // Adds the FX of every filled slot, in slot order, each once.
    void CollectSlotFx();
    const std::vector<const FX*>& GetFxSet() const { return m_vpFxSet; }
    void ClearFxSet() { m_vpFxSet.clear(); }

    bool HasIncomingBomb() const { return m_bIncomingBomb; }
    void SetIncomingBomb(bool b) { m_bIncomingBomb = b; }
    bool IsPurchaseReady() const { return m_bPurchaseReady; }
    void SetPurchaseReady(bool b) { m_bPurchaseReady = b; }

private:
    std::array<const FX*, SLOT_COUNT> m_apSlots{};
    std::array<bool, SLOT_COUNT> m_abSlotActive{};
    bool m_bSlotsChanged = false;
    // In insertion order, so nothing depends on addresses.
    std::vector<const FX*> m_vpFxSet;
    bool m_bIncomingBomb = false;
    bool m_bPurchaseReady = true;
};
} // namespace Thalk
