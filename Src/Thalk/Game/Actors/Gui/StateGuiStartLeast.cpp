// Least forms of the options and learn-to-play screens: they leave the
// current screen and take their screen type; their layouts and contents
// come with them.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

namespace Thalk
{
bool CStateGuiStart::GotoOptions(const CEGUI::EventArgs&)
{
    if (!LeaveCurrentScreen(OPTION, false))
        return false;
    SwitchScreenType(OPTION);
    UpdateTopMenuTabs();
    return true;
}

bool CStateGuiStart::CloseOptions(bool)
{
    UnloadScreenLayout(GetScreenLayout(OPTION));
    return true;
}

bool CStateGuiStart::GotoLearnToPlay(const CEGUI::EventArgs&)
{
    if (!LeaveCurrentScreen(LEARNTOPLAY, false))
        return false;
    SwitchScreenType(LEARNTOPLAY);
    UpdateTopMenuTabs();
    return true;
}

void CStateGuiStart::CloseLearnToPlay()
{
    UnloadScreenLayout(GetScreenLayout(LEARNTOPLAY));
}
} // namespace Thalk
