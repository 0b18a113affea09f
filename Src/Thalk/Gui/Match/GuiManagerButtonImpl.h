#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace Thalk
{
// Told when the hero's spells change, so that the buttons follow.
class CNewSpellListener
{
public:
    virtual ~CNewSpellListener() = default;
    virtual void OnNewSpell(int /*iSlot*/) {}
};

// The HUD's action, spell and inventory buttons with the spell shop. In this
// form it has no window and does no work.
class CGuiManagerButtonImpl : public CStateGuiEventsReceiver<CGuiManagerButtonImpl>, public CNewSpellListener
{
public:
    // Whether the spell shop is open (it never is yet).
    bool IsShopOpen() const { return false; }
    void CloseShop() {}
};
} // namespace Thalk
