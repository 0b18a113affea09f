#pragma once

#include "Platform/Gamebryo/NiMath.h"

namespace Thalk
{
class CActorMatch;
class CCharacter;
class CTrapActor;
class FX;

// What a mine FX does where it is launched: the trap of its "SkinTrap" is
// laid at the point, then the owner's oldest traps of the same FX die while
// there are more than the trap's TrapMaxNumber and the owner's
// TrapNumberBonus. Null when the match makes no trap.
CTrapActor* LayTrap(CActorMatch& kMatch, CCharacter& kOwner, const FX& kFx, const NiPoint3& kAt);
} // namespace Thalk
