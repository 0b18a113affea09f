// Least forms of the options and learn-to-play screens: their layouts open
// and close through the common screen frame; their contents come with them.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

namespace Thalk
{
bool CStateGuiStart::GotoOptions(const CEGUI::EventArgs&)
{
    return OpenScreen(OPTION);
}

bool CStateGuiStart::CloseOptions(bool)
{
    UnloadScreenLayout(GetScreenLayout(OPTION));
    return true;
}

bool CStateGuiStart::GotoLearnToPlay(const CEGUI::EventArgs&)
{
    return OpenScreen(LEARNTOPLAY);
}

void CStateGuiStart::CloseLearnToPlay()
{
    UnloadScreenLayout(GetScreenLayout(LEARNTOPLAY));
}
} // namespace Thalk
