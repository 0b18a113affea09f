/*
 * Holds the places an FX actor works with and writes each kind of launch parameter into that
 * actor. A CFxLocation is a character, a mecanism or a fixed point, and its setters clear it first
 * so that only one of them is in force. GetPosition resolves the place at each call, so a location
 * set to a character follows it. The ApplyTo methods fill the actor's target, origin and
 * destination from the parameter, or its projectile data.
 */
#include "Thalk/Game/Actors/Match/FX/FXParams.h"

#include "Platform/Gamebryo/NiAVObject.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

namespace Thalk
{
void CFxLocation::SetPoint(const NiPoint3& kPoint)
{
    Clear();
    // Fixed points are flattened to the ground plane, so (3, 4, 7) is stored as (3, 4, 0).
    // Character and mecanism positions keep their height.
    m_kPoint = NiPoint3(kPoint.x, kPoint.y, 0.0f);
    m_bHasPoint = true;
}

void CFxLocation::SetCharacter(CCharacter* pCharacter)
{
    Clear();
    m_kCharacter = pCharacter;
}

void CFxLocation::SetMecanism(const CMecanism* pMecanism)
{
    Clear();
    m_pMecanism = pMecanism;
}

void CFxLocation::Clear()
{
    m_kCharacter = nullptr;
    m_pMecanism = nullptr;
    m_kPoint = NiPoint3(0.0f, 0.0f, 0.0f);
    m_bHasPoint = false;
}

// When neither a character nor a mecanism with a node is available, the stored point answers; that
// is (0, 0, 0) unless SetPoint filled it.
NiPoint3 CFxLocation::GetPosition() const
{
    if (const CCharacter* pCharacter = GetCharacter())
        return pCharacter->GetPosition();
    if (m_pMecanism && m_pMecanism->GetNode())
        return m_pMecanism->GetNode()->GetWorldTranslate();
    return m_kPoint;
}

namespace FxParams
{
void CFxParameter_Area::ApplyTo(FXActor& kActor, const FX* /*pFx*/) const
{
    kActor.GetTarget().SetPoint(m_kTarget);
    kActor.SetTargetKind(FX_TARGET_AREA);
    const CCharacter* pLauncher = kActor.GetLauncher();
    // A projectile-targeted actor starts from its launcher's position at this moment, not from the
    // placed one; without a launcher the placed position is used.
    kActor.GetOrigin().SetPoint(pLauncher && kActor.IsTargetProjectil() ? pLauncher->GetPosition() : m_kPosition);
    kActor.GetDestination().SetPoint(m_kTarget);
}

void CFxParameter_Character::ApplyTo(FXActor& kActor, const FX* /*pFx*/) const
{
    kActor.GetTarget().SetCharacter(m_pTarget);
    kActor.SetTargetKind(FX_TARGET_OBJECT);
    kActor.GetOrigin().SetPoint(m_kPosition);
    // The destination follows the moving target, while the origin above stays a fixed point.
    kActor.GetDestination().SetCharacter(m_pTarget);
}

void CFxParameter_Meca::ApplyTo(FXActor& kActor, const FX* /*pFx*/) const
{
    kActor.GetTarget().SetMecanism(m_pMecanism);
    kActor.SetTargetKind(FX_TARGET_OBJECT);
    kActor.GetOrigin().SetPoint(m_kPosition);
    kActor.GetDestination().SetMecanism(m_pMecanism);
}

void CFxParameter_Self::ApplyTo(FXActor& kActor, const FX* pFx) const
{
    CCharacter* pLauncher = kActor.GetLauncher();
    const bool bGround = pFx && pFx->m_iSpawnFXZoneOn == FX::SPAWN_ON_GROUND;
    if (bGround)
    {
        // Fixed where the launcher stands now: a later move leaves them.
        kActor.GetTarget().Clear();
        // Without a launcher the effect is fixed at the world origin.
        const NiPoint3 kHere = pLauncher ? pLauncher->GetPosition() : NiPoint3(0.0f, 0.0f, 0.0f);
        kActor.GetOrigin().SetPoint(kHere);
        kActor.GetDestination().SetPoint(kHere);
    }
    else
    {
        // All three places refer to the launcher itself, so they move along with it.
        kActor.GetTarget().SetCharacter(pLauncher);
        kActor.GetOrigin().SetCharacter(pLauncher);
        kActor.GetDestination().SetCharacter(pLauncher);
    }
    // A null pFx becomes -1 and, like the remaining launch types, leaves the actor's target kind
    // unchanged.
    switch (pFx ? pFx->m_iLaunchType : -1)
    {
    case FX::LAUNCH_PASSIVE:
        kActor.SetTargetKind(FX_TARGET_SELF_PASSIVE);
        break;
    case FX::LAUNCH_ACTIVABLE:
        kActor.SetTargetKind(FX_TARGET_SELF_ACTIVABLE);
        break;
    case FX::LAUNCH_ACTIVABLE_ON_OFF:
        kActor.SetTargetKind(FX_TARGET_SELF_ON_OFF);
        break;
    default:
        break;
    }
}

// Passes on only the projectile data and the kind; target, origin and destination are left
// untouched.
void CFxParameter_Projectil::ApplyTo(FXActor& kActor, const FX* /*pFx*/) const
{
    kActor.SetTargetInfo(m_kInfo);
    kActor.SetTargetKind(FX_TARGET_PROJECTIL);
}
} // namespace FxParams
} // namespace Thalk
