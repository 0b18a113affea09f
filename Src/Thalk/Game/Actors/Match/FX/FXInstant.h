#pragma once

#include "Thalk/Game/Actors/Match/FX/FXActor.h"

#include <string>

namespace Thalk
{
// An FX that acts once, on its first step, on its target character, else
// its mecanism, else its point, and ends in that step.
class FXInstantResult : public FXActor
{
    SDK_CLASS_DESC(FXInstantResult, FXActor)

public:
    bool StepFX(const unsigned& uiDt) override;
};

// The FX's damage, then one roll in 1 to 100 against Proba picks its Success
// (roll at most Proba) or its Failure FX, launched on the launcher.
class FXProba : public FXInstantResult
{
    SDK_CLASS_DESC(FXProba, FXInstantResult)

public:
    // The roll picks Success up to Proba included, Failure above.
    static const std::string& ChooseNext(const FX& kFx, float fRoll);
    void GiveDamage(CCharacter* pCharacter) override;
};

// Summons the definition's monster or case near the launcher, within its
// EffectArea; a refused placement draws no summon.
class FXSummon : public FXInstantResult
{
    SDK_CLASS_DESC(FXSummon, FXInstantResult)

public:
    void GiveDamage(CCharacter* pCharacter) override;
};

// The launcher jumps onto the character for half its life and then half
// its mana.
class Teleport : public FXInstantResult
{
    SDK_CLASS_DESC(Teleport, FXInstantResult)

public:
    static constexpr float LOVE_SHIFT = 15.0f;

    void GiveDamage(CCharacter* pCharacter) override;

private:
    void ShiftLove(CCharacter& kLauncher);
};

// The launcher blinks to the point.
class FXJsuisplusla_Jsuisla : public FXInstantResult
{
    SDK_CLASS_DESC(FXJsuisplusla_Jsuisla, FXInstantResult)

public:
    void OnAffect(const NiPoint3& kPoint) override;
};

// Lays the definition's trap on the half-unit grid; the launcher's oldest
// trap of the same competence goes when it has laid too many.
class FXMine : public FXInstantResult
{
    SDK_CLASS_DESC(FXMine, FXInstantResult)

public:
    // The trap position of a point: the centre of its half-unit cell, where
    // a coordinate of 0 counts as negative when the mine itself stands below 0.
    static NiPoint3 SnapPosition(const NiPoint3& kPoint, const NiPoint3& kMinePosition);
    void OnAffect(const NiPoint3& kPoint) override;
};

// Gives its FX to its launcher on every step while it exists; the match ends it.
class FXPassive : public FXActor
{
    SDK_CLASS_DESC(FXPassive, FXActor)

public:
    bool StepFX(const unsigned& uiDt) override;
};

// Moves the carried object of the target hero to the launcher hero.
class FXSteal : public FXActor
{
    SDK_CLASS_DESC(FXSteal, FXActor)

public:
    bool StepFX(const unsigned& uiDt) override;
};
} // namespace Thalk
