#pragma once

#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/Match/GuiItemCard.h"

#include <functional>

namespace Thalk
{
class FX;

// An FX definition as the spell card shows it.
SGuiCardSpell MakeCardSpell(const FX& kFx);

// The running game as the cards see it: spells from the FX definitions, item
// pictures from the data cache's catalogue, and the spell shop the match's
// interface reports. Installed by the "Actors" system for its life time.
class CGameCardLink final : public CGuiCardHost
{
public:
    // The match interface's spell shop: open for that spell slot.
    using CSpellShop = std::function<bool(std::int32_t iSlot)>;

    void SetSpellShop(CSpellShop spellShop) { m_spellShop = std::move(spellShop); }

    bool FindSpell(const std::string& strName, SGuiCardSpell& kSpell) const override;
    bool FindItemImage(std::int32_t iItemId, std::string& strImage) const override;
    bool IsSpellShopOpenFor(std::int32_t iSlot) const override;

private:
    CSpellShop m_spellShop;
};
} // namespace Thalk
