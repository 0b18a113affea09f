#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <cstdint>

namespace Thalk
{
class CCharacter;
class CMecanism;
class CTrapActor;
class FX;
class FXActor;

// Where an FX goes, comes from or aims: a followed character, a followed
// mechanism, or a ground point. A location written from a position keeps
// only its ground position (x, y); one written from a character follows it
// and is cleared when the character leaves the match.
class CFxLocation
{
public:
    void SetPoint(const NiPoint3& kPoint);
    void SetCharacter(CCharacter* pCharacter);
    void SetMecanism(const CMecanism* pMecanism);
    void Clear();

    CCharacter* GetCharacter() const { return m_kCharacter.Get(); }
    const CMecanism* GetMecanism() const { return m_pMecanism; }
    bool HasObject() const { return GetCharacter() || m_pMecanism; }
    bool IsEmpty() const { return !HasObject() && !m_bHasPoint; }
    // The followed object's current position, else the stored ground point
    // (height 0), else the origin.
    NiPoint3 GetPosition() const;

private:
    CharacterPtr<CCharacter> m_kCharacter;
    const CMecanism* m_pMecanism = nullptr;
    NiPoint3 m_kPoint{0.0f, 0.0f, 0.0f};
    bool m_bHasPoint = false;
};

// Which launch parameter placed an FX actor (its target kind).
enum EFxTargetKind : std::int32_t
{
    FX_TARGET_AREA = 0,
    FX_TARGET_OBJECT = 1,
    FX_TARGET_PROJECTIL = 2,
    FX_TARGET_SELF_ACTIVABLE = 3,
    FX_TARGET_SELF_PASSIVE = 4,
    FX_TARGET_SELF_ON_OFF = 5,
    FX_TARGET_NONE = 6,
};

// The flight settings a projectile launch hands to its actor
// (FXActor::SetTargetInfo), in the order the launch gives them.
struct CFxProjectilInfo
{
    NiPoint2 m_kDirection{0.0f, 0.0f};
    float m_fRadius = 0.0f;
    std::int32_t m_iDamageType = 3;
    std::int32_t m_iPiercing = 0;
    float m_fDamageMin = 0.0f;
    float m_fDamageMax = 0.0f;
    float m_fSpeed = 0.0f;
};

namespace FxParams
{
// What a launch knows of its target, from the FX manager's launch until each
// FX actor of the launch exists. The manager builds one record per launch
// and tests it; the match tests it again for every actor it creates and then
// lets the record write its target into the actor. Records live only for the
// duration of the launch.
struct IFXParameter
{
    virtual ~IFXParameter() = default;
    // Writes the target, the origin, the destination and the target kind
    // into the new actor (its definition is the FX given).
    virtual void ApplyTo(FXActor& kActor, const FX* pFx) const = 0;
    virtual bool IsValid() const = 0;

    NiPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    // Seconds of the launched phase: the FX's Incantation at phase 0, its
    // Concentration at phase 1, else 0; the launch writes it per sub-effect.
    float m_fPhaseTime = 0.0f;
};

struct CFxParameter_Area : IFXParameter
{
    void ApplyTo(FXActor& kActor, const FX* pFx) const override;
    bool IsValid() const override { return true; }

    NiPoint3 m_kTarget{0.0f, 0.0f, 0.0f};
    // The trap that launches, null otherwise; the match links it to the actor.
    CTrapActor* m_pTrap = nullptr;
};

struct CFxParameter_Character : IFXParameter
{
    void ApplyTo(FXActor& kActor, const FX* pFx) const override;
    bool IsValid() const override { return m_pTarget != nullptr; }

    CCharacter* m_pTarget = nullptr;
};

struct CFxParameter_Meca : IFXParameter
{
    void ApplyTo(FXActor& kActor, const FX* pFx) const override;
    bool IsValid() const override { return m_pMecanism != nullptr; }

    const CMecanism* m_pMecanism = nullptr;
};

struct CFxParameter_Self : IFXParameter
{
    void ApplyTo(FXActor& kActor, const FX* pFx) const override;
    bool IsValid() const override { return true; }
};

struct CFxParameter_Projectil : IFXParameter
{
    void ApplyTo(FXActor& kActor, const FX* pFx) const override;
    bool IsValid() const override { return true; }

    CFxProjectilInfo m_kInfo;
};
} // namespace FxParams
} // namespace Thalk
