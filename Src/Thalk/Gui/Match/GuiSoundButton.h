#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace Thalk
{
// One pooled screen-edge marker of a character out of sight. In this form it
// has no window: the HUD's pool stays empty.
class CGuiSoundButton : public CStateGuiEventsReceiver<CGuiSoundButton>
{
};
} // namespace Thalk
