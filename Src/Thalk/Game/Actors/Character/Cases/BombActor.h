#pragma once

#include "Thalk/Game/Actors/Character/ThrowableActor.h"

namespace Thalk
{
// The bomb of the bomb game: thrown at a character, it follows its target
// through the flight and lands in a hero's hands.
class BombActor : public ThrowableActor
{
    SDK_CLASS_DESC(BombActor, ThrowableActor)

public:
    BombActor();

    bool IsBomb() const override { return true; }
    // The end of a round hides the bomb.
    void OnRoundEnd() override;

protected:
    // Without a throw target the bomb keeps flying; with one it lands where
    // the target is when the duration has passed.
    void StepFlight() override;
    void OnLanded() override;
};
} // namespace Thalk
