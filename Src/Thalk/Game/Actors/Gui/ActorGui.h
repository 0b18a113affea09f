#pragma once

#include "Sdk/App/Actor.h"

namespace Thalk
{
// The GUI actor. Its state machine receives every game-center event right
// after the game-center actor's, with the kit's SendMessage unchanged and no
// message hook; while the start menus are shown its current state is the
// start-menu state.
class CActorGui : public Sdk::CActor
{
    SDK_CLASS_DESC(CActorGui, Sdk::CActor)
};
} // namespace Thalk
