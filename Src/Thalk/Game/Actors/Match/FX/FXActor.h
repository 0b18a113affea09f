#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <cstdint>

namespace Thalk
{
class CCharacter;
class FX;

// What a launched FX tells the character it hits: its definition, its
// launcher and the mana damage it deals. The FX actors that show and move
// launched FX grow from this.
class FXActor
{
public:
    FXActor(const FX* pFx, CCharacter* pLauncher, float fManaDamage)
        : m_pFx(pFx), m_kLauncher(pLauncher), m_fManaDamage(fManaDamage)
    {
    }

    const FX* GetFx() const { return m_pFx; }
    CCharacter* GetLauncher() const { return m_kLauncher.Get(); }
    float GetManaDamage() const { return m_fManaDamage; }

private:
    const FX* m_pFx;
    CharacterPtr<CCharacter> m_kLauncher;
    float m_fManaDamage;
};
} // namespace Thalk
