// The top menu's ways into the options and learn-to-play screens: the current
// screen is left, the screen type taken, then the screen itself is built.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

namespace Thalk
{
bool CStateGuiStart::GotoOptions(const CEGUI::EventArgs&)
{
    if (!LeaveCurrentScreen(OPTION, false))
        return false;
    SwitchScreenType(OPTION);
    const bool bBuilt = GotoOptions();
    UpdateTopMenuTabs();
    return bBuilt;
}

bool CStateGuiStart::GotoLearnToPlay(const CEGUI::EventArgs&)
{
    if (!LeaveCurrentScreen(LEARNTOPLAY, false))
        return false;
    SwitchScreenType(LEARNTOPLAY);
    const bool bBuilt = GotoLearnToPlay();
    UpdateTopMenuTabs();
    return bBuilt;
}
} // namespace Thalk
