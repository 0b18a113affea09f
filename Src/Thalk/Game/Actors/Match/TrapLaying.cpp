/*
 * Lays a trap for its owner, then kills that owner's surplus living traps of the same FX name. The
 * new trap is created first because it supplies the name and the maximum that the count uses.
 */
#include "Thalk/Game/Actors/Match/TrapLaying.h"

#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Thalk
{
CTrapActor* LayTrap(CActorMatch& kMatch, CCharacter& kOwner, const FX& kFx, const NiPoint3& kAt)
{
    CTrapActor* pTrap = kMatch.CreateTrap(NiPoint3(kAt.x, kAt.y, 0.0f), &kOwner, kFx);
    if (!pTrap)
        return nullptr;
    std::vector<CTrapActor*> vpSame;
    for (CCharacter* pCharacter : kMatch.GetTraps())
    {
        auto* pOther = Sdk::DynamicCast<CTrapActor>(pCharacter);
        if (pOther && !pOther->HasNoLife() && pOther->GetOwner() == &kOwner &&
            pOther->GetFxName() == pTrap->GetFxName())
            vpSame.push_back(pOther);
    }
    // Both numbers come from data files: added wide, they cannot overflow.
    const std::int64_t iKept = static_cast<std::int64_t>(pTrap->GetMaxNumber()) + kOwner.GetTrapNumberBonus();
    const std::size_t uiKept = static_cast<std::size_t>(std::max<std::int64_t>(0, iKept));
    // With 4 matches and 3 kept, only index 0 dies. Adding uiKept to i avoids the unsigned wrap of
    // a subtraction when fewer traps exist than are allowed.
    for (std::size_t i = 0; i + uiKept < vpSame.size(); ++i)
        vpSame[i]->Die(nullptr);
    return pTrap;
}
} // namespace Thalk
