#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Match/FX/FXParams.h"

#include <cstdint>

namespace Thalk
{
class CCharacter;
class FX;

// What a launched FX tells the character it hits: its definition, its
// launcher and the mana damage it deals, and where the launch placed it. The
// FX actors that show and move launched FX grow from this.
class FXActor
{
public:
    FXActor(const FX* pFx, CCharacter* pLauncher, float fManaDamage)
        : m_pFx(pFx), m_kLauncher(pLauncher), m_fManaDamage(fManaDamage)
    {
    }
    virtual ~FXActor() = default;

    const FX* GetFx() const { return m_pFx; }
    CCharacter* GetLauncher() const { return m_kLauncher.Get(); }
    float GetManaDamage() const { return m_fManaDamage; }

    // The locations and the target kind the launch parameters write (FXParams.h).
    CFxLocation& GetTarget() { return m_kTarget; }
    CFxLocation& GetOrigin() { return m_kOrigin; }
    CFxLocation& GetDestination() { return m_kDestination; }
    const CFxLocation& GetTarget() const { return m_kTarget; }
    const CFxLocation& GetOrigin() const { return m_kOrigin; }
    const CFxLocation& GetDestination() const { return m_kDestination; }
    std::int32_t GetTargetKind() const { return m_iTargetKind; }
    void SetTargetKind(std::int32_t iKind) { m_iTargetKind = iKind; }

    // A projectile's flight settings; nothing for the other classes.
    virtual void SetTargetInfo(const CFxProjectilInfo& /*kInfo*/) {}
    // True for the target-seeking projectile, whose area launch starts from
    // its launcher's current position.
    virtual bool IsTargetProjectil() const { return false; }

private:
    const FX* m_pFx;
    CharacterPtr<CCharacter> m_kLauncher;
    float m_fManaDamage;
    CFxLocation m_kDestination;
    CFxLocation m_kOrigin;
    CFxLocation m_kTarget;
    std::int32_t m_iTargetKind = FX_TARGET_NONE;
};
} // namespace Thalk
