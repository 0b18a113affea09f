#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

namespace Thalk
{
// The spot shown on a resting hero: a character of the match's rest-spot
// list, hung under the hero's model, that leaves when the rest ends.
class FXRest : public CCharacter
{
    SDK_CLASS_DESC(FXRest, CCharacter)

public:
    static constexpr const char* MODEL = "./Data/StateFX/Rest.nif";

    FXRest() { SetKind(KIND_FX); }

    void SetHero(CCharacter* pHero) { m_kHero = pHero; }
    CCharacter* GetHero() const { return m_kHero.Get(); }

private:
    CharacterPtr<CCharacter> m_kHero;
};
} // namespace Thalk
