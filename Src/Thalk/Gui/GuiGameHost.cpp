/*
 * Holds the one host pointer that the GUI code shares; it is not owned, so it must be reset before
 * the host is destroyed.
 */
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/Renderer.h>
#include <CEGUI/System.h>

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

void GetGuiScreenSize(int& iWidth, int& iHeight)
{
    iWidth = 0;
    iHeight = 0;
    if (s_pHost != nullptr && s_pHost->GetVideoMode(iWidth, iHeight))
        return;
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    if (pSystem == nullptr || pSystem->getRenderer() == nullptr)
        return;
    // Fractions are cut, not rounded: 1079.9 gives 1079.
    const CEGUI::Sizef& kDisplay = pSystem->getRenderer()->getDisplaySize();
    iWidth = static_cast<int>(kDisplay.d_width);
    iHeight = static_cast<int>(kDisplay.d_height);
}
} // namespace Thalk
