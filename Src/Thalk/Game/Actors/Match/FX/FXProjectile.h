#pragma once

#include "Thalk/Game/Actors/Match/FX/FXActor.h"

#include <vector>

namespace Thalk
{
// Flies straight in its direction and hits every hero or monster it passes
// once; ends at a wall, after its Duration or, unless piercing, at a hit.
class FXForwardProjectil : public FXActor
{
    SDK_CLASS_DESC(FXForwardProjectil, FXActor)

public:
    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepFX(const unsigned& uiDt) override;
    void SetTargetInfo(const CFxProjectilInfo& kInfo) override;
    // A breakable door takes the drawn damage; anything else is ignored.
    virtual void GiveDamageMeca(CMecanism* pMecanism);
    void GetDamage(std::int32_t& iHitKind, float& fAmount) const;

    const NiPoint2& GetDirection() const { return m_kDirection; }
    float GetFlightTime() const { return m_fFlightTime; }

private:
    // A ball cast by a character carries no flight settings: it flies from
    // its origin towards its destination with its definition's speed (units
    // a second), damage and damage type.
    void AimFromDefinition(unsigned uiDt);
    // True when a new hit stops the projectile.
    bool HitCharacters();
    bool IsPathClear() const;

    float m_fFlightTime = 0.0f;
    // Membership only: never walked, so its order is the order of hits.
    std::vector<const CCharacter*> m_vpHit;
    NiPoint2 m_kDirection{0.0f, 0.0f};
    float m_fRadius = 0.0f;
    std::int32_t m_iDamageType = 3;
    bool m_bPiercing = false;
    float m_fDamageMin = 0.0f;
    float m_fDamageMax = 0.0f;
    float m_fSpeed = 0.0f;
    bool m_bAimed = false;
};

// Flies in an arc from its origin to its destination at 7 units a second
// and acts there on arrival.
class FXTargetProjectil : public FXActor
{
    SDK_CLASS_DESC(FXTargetProjectil, FXActor)

public:
    static constexpr float SPEED = 7.0f;

    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepFX(const unsigned& uiDt) override;
    bool UpdateSelf(const unsigned& uiDt) override;
    bool IsTargetProjectil() const override { return true; }

    // The model's height on its arc at that time: 0.5 at both ends, arc
    // height + 0.5 halfway.
    float GetHeightAt(float fTime) const;
    float GetEndTime() const { return m_fEndTime; }
    bool IsStarted() const { return m_bStarted; }

private:
    float GetProgress(float fNow) const;

    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
    bool m_bStarted = false;
    float m_fArcHeight = 0.0f;
};

// Binds its launcher to its target with a beam and damages the target
// every DgTimer seconds; ends after its Duration, when the launcher is
// stunned, the target turns invisible or either leaves the match.
class FXLink : public FXActor
{
    SDK_CLASS_DESC(FXLink, FXActor)

public:
    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepFX(const unsigned& uiDt) override;
    bool UpdateSelf(const unsigned& uiDt) override;
    void OnActorRemoved(const CSceneActor* pActor) override;
    // A link leaves no after-effect.
    void SpawnAfterEffect() override {}

    bool IsLinked() const { return m_bLinked; }

private:
    void AttachLinkControllers();

    float m_fElapsed = 0.0f;
    float m_fDamageTimer = 0.0f;
    bool m_bLinked = false;
};

// Makes the launcher jump to the destination in 0.6 s and, on landing,
// launches "Sautdansletas_Result" from there.
class FXSautdansletas : public FXActor
{
    SDK_CLASS_DESC(FXSautdansletas, FXActor)

public:
    static constexpr float JUMP_DURATION = 0.6f;
    static constexpr const char* RESULT_FX = "Sautdansletas_Result";

    bool StepFX(const unsigned& uiDt) override;
    bool UpdateSelf(const unsigned& uiDt) override;

    bool IsJumping() const { return m_bJumping; }
    bool IsResultLaunched() const { return m_bResultLaunched; }

private:
    void StartJump(CCharacter& kJumper);
    void StepJump(CCharacter& kJumper);

    bool m_bStarted = false;
    bool m_bResultLaunched = false;
    bool m_bJumping = false;
    NiPoint3 m_kJumpStart{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kJumpEnd{0.0f, 0.0f, 0.0f};
    float m_fJumpStartTime = 0.0f;
};
} // namespace Thalk
