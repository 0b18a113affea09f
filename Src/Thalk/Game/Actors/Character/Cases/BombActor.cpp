/*
 * Steers a thrown bomb at its target and hands it over on landing: StepFlight moves the end of the
 * flight to where the target now stands, and OnLanded makes a hero target the carrier and puts him
 * in the carrying state.
 */
#include "Thalk/Game/Actors/Character/Cases/BombActor.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"

namespace Thalk
{
BombActor::BombActor()
{
    SetKind(KIND_BOMB);
}

void BombActor::OnRoundEnd()
{
    if (NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr)
        pRoot->SetAppCulled(true);
    SetShown(false);
}

void BombActor::StepFlight()
{
    const CCharacter* pTarget = GetThrowTarget();
    if (!pTarget)
        return;
    const NiPoint3 kTarget = pTarget->GetPosition();
    const NiPoint3 kOwn = GetPosition();
    SetFlightEnds(NiPoint2(kOwn.x, kOwn.y), NiPoint2(kTarget.x, kTarget.y));
    ThrowableActor::StepFlight();
}

void BombActor::OnLanded()
{
    // Read before ClearThrowTarget, since the rest of the method still needs the target.
    CCharacter* pTarget = GetThrowTarget();
    ClearThrowTarget();
    ThrowableActor::OnLanded();
    auto* pHero = pTarget && pTarget->GetKind() == KIND_HERO ? Sdk::DynamicCast<CHero>(pTarget) : nullptr;
    if (!pHero)
        return;
    SetCarrier(pHero);
    pHero->SetIncomingBomb(false);
    ChangeActorState<CCharacterStateBreathingCarry>(pHero);
    SetCurrentCommand(CCommandInfos());
}
} // namespace Thalk
