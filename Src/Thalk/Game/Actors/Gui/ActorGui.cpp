#include "Thalk/Game/Actors/Gui/ActorGui.h"
