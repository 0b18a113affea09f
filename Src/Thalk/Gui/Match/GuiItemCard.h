#pragma once

#include "Thalk/Gui/GuiCardToolTip.h"

namespace Thalk
{
class CItemInfo;

// An item description as the item card shows it: a charm's remaining uses
// are its count, and items keep no cooldown of their own.
SGuiCardItem MakeCardItem(const CItemInfo& kItem);
} // namespace Thalk
