#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace Thalk
{
class CCharacter;

// The HUD's hero stat panel. In this form it has no window and does no work.
class CGuiStatHero : public CStateGuiEventsReceiver<CGuiStatHero>
{
public:
    void SetHero(const CCharacter* pHero) { m_pHero = pHero; }
    const CCharacter* GetHero() const { return m_pHero; }
    void Refresh() {}

private:
    const CCharacter* m_pHero = nullptr;
};
} // namespace Thalk
