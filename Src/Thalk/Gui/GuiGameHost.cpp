#include "Thalk/Gui/GuiGameHost.h"

namespace Thalk
{
namespace
{
CGuiGameHost* s_pHost = nullptr;
}

CGuiGameHost* GetGuiGameHost()
{
    return s_pHost;
}

void SetGuiGameHost(CGuiGameHost* pHost)
{
    s_pHost = pHost;
}
} // namespace Thalk
