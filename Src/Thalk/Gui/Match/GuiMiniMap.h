#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace Thalk
{
// The corner mini-map of the match HUD. In this form it has no window and
// does no work: the HUD owns one so that the mini-map's features grow here.
class CGuiMiniMap : public CStateGuiEventsReceiver<CGuiMiniMap>
{
public:
    // The teammate pick mode the hero panel switches.
    void LeavePickMode() { m_bPickMode = false; }
    bool IsInPickMode() const { return m_bPickMode; }

private:
    bool m_bPickMode = false;
};
} // namespace Thalk
