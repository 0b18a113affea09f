#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/SceneActor.h"
#include "Thalk/Game/Actors/Match/FX/FXParams.h"

#include <cstdint>
#include <set>
#include <string>

namespace Thalk
{
class CActorMatch;
class CMecanism;
class FX;

// The init record of an FX actor: a character's record with the FX
// definition and the launcher.
class CFxActorInit : public CCharacterInit
{
    SDK_CLASS_DESC(CFxActorInit, CCharacterInit)

public:
    CFxActorInit(Sdk::CActor* pParent, const NiPoint3& kPosition, const Sdk::CPath& modelDirectory,
                 const Sdk::CPath& modelPath, const FX* pFx, CCharacter* pLauncher)
        : CCharacterInit(pParent, kPosition, modelDirectory, modelPath), m_pFx(pFx), m_pLauncher(pLauncher)
    {
    }

    const FX* m_pFx;
    CCharacter* m_pLauncher;
};

// The base of every FX actor of a match: a launched spell, item effect,
// projectile, zone, summon or mine. It acts on characters only through
// their TakeDamage and AddStateFX, inside the fixed step, and logs every
// synchronised draw. Every operation tolerates a missing definition (the
// reservoir's effects have none): no upkeep, no damage.
class FXActor : public CSceneActor
{
    SDK_CLASS_DESC(FXActor, CSceneActor)

public:
    // An "ActivableOnOff" FX charges its launcher at this period (seconds).
    static constexpr float UPKEEP_PERIOD = 0.5f;

    FXActor();
    ~FXActor() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;
    bool UpdateSelf(const unsigned& uiDt) override;
    // A finished actor waits for the match to retire it and steps no more.
    bool StepSelf(const unsigned& uiDt) override;

    // The step every FX actor runs first (dt in ms); false stops the step.
    virtual bool StepFX(const unsigned& uiDt);
    virtual void PlaySound();
    // The model stays as a plain scene actor for the residue time.
    virtual void SpawnAfterEffect();
    virtual void OnEnd() {}
    virtual void OnAffect(const NiPoint3& /*kPoint*/) {}
    virtual void OnAffectMeca(const CMecanism* /*pMecanism*/) {}
    virtual void OnAffectCharacter(CCharacter* pCharacter) { GiveDamage(pCharacter); }
    // A projectile's flight settings; nothing for the other classes.
    virtual void SetTargetInfo(const CFxProjectilInfo& /*kInfo*/) {}
    // True for the target-seeking projectile, whose area launch starts from
    // its launcher's current position.
    virtual bool IsTargetProjectil() const { return false; }
    // The match tells every FX actor when an actor leaves it.
    virtual void OnActorRemoved(const CSceneActor* pActor);
    virtual bool KeepsOnTargetLoss() const { return false; }
    // Mana damage, state FX, dispel, then the damage roll, in that draw order.
    virtual void GiveDamage(CCharacter* pCharacter);
    void GiveManaDamage(CCharacter* pCharacter);
    static void GiveMana(float fAmount, CCharacter* pCharacter);

    const FX* GetFx() const { return m_pFx; }
    void SetFx(const FX* pFx) { m_pFx = pFx; }
    CCharacter* GetLauncher() const { return m_kLauncher.Get(); }
    void SetLauncher(CCharacter* pLauncher) { m_kLauncher = pLauncher; }
    float GetManaDamage() const { return m_fManaDrained; }
    void SetManaDamage(float fAmount) { m_fManaDrained = fAmount; }
    bool IsFinished() const { return m_iFinished != 0; }
    void SetFinished() { m_iFinished = 1; }
    float GetResidueTime() const { return m_fResidueTime; }
    void SetResidueTime(float fSeconds) { m_fResidueTime = fSeconds; }
    std::int32_t GetTargetKind() const { return m_iTargetKind; }
    void SetTargetKind(std::int32_t iKind) { m_iTargetKind = iKind; }
    CFxLocation& GetTarget() { return m_kTarget; }
    CFxLocation& GetDestination() { return m_kDestination; }
    CFxLocation& GetOrigin() { return m_kOrigin; }
    const CFxLocation& GetTarget() const { return m_kTarget; }
    const CFxLocation& GetDestination() const { return m_kDestination; }
    const CFxLocation& GetOrigin() const { return m_kOrigin; }
    bool IsTargetLost() const { return m_bTargetLost; }
    const NiPoint3& GetLastTargetPosition() const { return m_kLastTargetPosition; }
    std::set<std::string>& GetNextSubFx() { return m_setNextSubFx; }
    const std::string& GetModelFile() const { return m_strModelFile; }
    void SetModelFile(const std::string& strFile) { m_strModelFile = strFile; }
    // The trap a mine laid; cleared when the trap leaves.
    CCharacter* GetTrap() const { return m_kTrap.Get(); }
    void SetTrap(CCharacter* pTrap) { m_kTrap = pTrap; }
    // True: the piece turns with its carrier. False (the match clears it for
    // an entity whose rotation flag is false): the piece keeps its world
    // orientation; each frame its own rotation takes back what its carrier
    // turned since the frame before, and nothing while the carrier is still.
    bool IsOrientationGiven() const { return m_bOrientationGiven; }
    void SetOrientationGiven(bool bGiven) { m_bOrientationGiven = bGiven; }

protected:
    CActorMatch* GetMatch() const;
    // The interpolated object's current ground position; the origin without one.
    NiPoint3 GetCurrentPosition() const { return GetPosition(); }
    void SetNextPosition(const NiPoint3& kPosition);
    void TeleportTo(const NiPoint3& kPosition, const NiPoint2& kDirection);
    // Acts once on the target character, else the mecanism, else the point.
    void AffectTarget();
    // The location keeps its object's current ground position and forgets the object.
    static void Freeze(CFxLocation& kLocation) { kLocation.SetPoint(kLocation.GetPosition()); }
    // A character moved at once (a blink, a jump, a teleport): its cells are
    // freed where it stands, its model placed at the start point and its
    // cells taken at the end point, which becomes its grid position.
    void MoveOnGrid(CCharacter& kCharacter, const NiPoint3& kStart, const NiPoint3& kEnd, const NiPoint2& kDirection);

private:
    void StepUpkeep();

    CFxLocation m_kDestination;
    CFxLocation m_kOrigin;
    float m_fResidueTime = 0.0f;
    float m_fPulseTimer = 0.0f;
    float m_fManaDrained = 0.0f;
    CFxLocation m_kTarget;
    bool m_bTargetLost = false;
    NiPoint3 m_kLastTargetPosition{0.0f, 0.0f, 0.0f};
    const FX* m_pFx = nullptr;
    std::int32_t m_iFinished = 0;
    std::set<std::string> m_setNextSubFx;
    std::int32_t m_iTargetKind = FX_TARGET_NONE;
    std::string m_strModelFile;
    CharacterPtr<CCharacter> m_kLauncher;
    CharacterPtr<CCharacter> m_kTrap;
    bool m_bOrientationGiven = true;
    // The carrier and its world rotation at the last frame.
    const NiNode* m_pCarrier = nullptr;
    NiMatrix3 m_kCarrierRotate = NiMatrix3::IDENTITY;
};
} // namespace Thalk
