#include "Thalk/Game/Actors/Character/Hero.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include <cmath>

namespace Thalk
{
bool CHero::Init(const Sdk::CActorInit* pInit)
{
    SetKind(KIND_HERO);
    return CCharacter::Init(pInit);
}
} // namespace Thalk
