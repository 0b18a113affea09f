/*
 * Drives the FX actors that travel or bind: a straight ball, an arc to a destination, a beam
 * between two characters and a jump of the launcher. Each StepFX first lets FXActor::StepFX decide
 * whether to go on, then advances its clock, acts on characters and calls SetFinished once its end
 * condition holds. Movement goes to an interpolated object as its next position, while the
 * UpdateSelf overrides work on the model: its height, place, visibility or beam controllers.
 */
#include "Thalk/Game/Actors/Match/FX/FXProjectile.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXControllers.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Mecanisms/MecaBreakableDoor.h"
#include "Thalk/Gfx/InterpolatedObject.h"

#include <cmath>

namespace Thalk
{
namespace
{
constexpr std::int32_t HIT_FX = 4;
constexpr std::int32_t WALL_VALUE = 4;
constexpr float MIN_LENGTH = 0.000001f;
// Every projectile's model flies this high above the ground (a target
// projectile's arc rises over it), wherever its launch put it.
constexpr float MODEL_BASE_HEIGHT = 0.5f;
// The hit radius of a cast ball whose definition names no zone ("Unity" or "Map").
constexpr float CAST_HIT_RADIUS = 0.5f;
constexpr std::int32_t EFFECT_AREA_LARGEST_ZONE = 10;

// The height is left out, so hit tests and flight lengths depend on ground positions alone.
float Distance2D(const NiPoint3& a, const NiPoint3& b)
{
    const float fDx = a.x - b.x;
    const float fDy = a.y - b.y;
    return std::sqrt(fDx * fDx + fDy * fDy);
}

// A vector shorter than MIN_LENGTH gives a zero direction instead of a division by almost nothing.
// A ball whose origin and destination coincide therefore stays where it is until something ends
// it.
NiPoint2 Normalised(const NiPoint2& kVector)
{
    const float fLength = std::sqrt(kVector.x * kVector.x + kVector.y * kVector.y);
    if (fLength < MIN_LENGTH)
        return NiPoint2(0.0f, 0.0f);
    return NiPoint2(kVector.x / fLength, kVector.y / fLength);
}

NiNode* ModelRootOf(const CSceneActor& kActor)
{
    return kActor.GetObject() ? kActor.GetObject()->GetRoot() : nullptr;
}
} // namespace

bool FXForwardProjectil::Init(const Sdk::CActorInit* pInit)
{
    if (!FXActor::Init(pInit))
        return false;
    if (NiNode* pRoot = ModelRootOf(*this))
    {
        NiPoint3 kTranslate = pRoot->GetTranslate();
        kTranslate.z = MODEL_BASE_HEIGHT;
        pRoot->SetTranslate(kTranslate);
    }
    SetResidueTime(0.0f);
    return true;
}

// The speed given here is a distance per step, because StepFX adds it without scaling by time.
// Setting m_bAimed keeps the first step from replacing these settings with those of the
// definition.
void FXForwardProjectil::SetTargetInfo(const CFxProjectilInfo& kInfo)
{
    m_kDirection = Normalised(kInfo.m_kDirection);
    m_fRadius = kInfo.m_fRadius;
    m_iDamageType = kInfo.m_iDamageType;
    m_bPiercing = kInfo.m_iPiercing != 0;
    m_fDamageMin = kInfo.m_fDamageMin;
    m_fDamageMax = kInfo.m_fDamageMax;
    m_fSpeed = kInfo.m_fSpeed;
    m_bAimed = true;
}

void FXForwardProjectil::AimFromDefinition(unsigned uiDt)
{
    m_bAimed = true;
    const FX* pFx = GetFx();
    // Without a definition the zero direction and speed remain, and StepFX then works with a
    // duration of 0.
    if (!pFx)
        return;
    const NiPoint3 kFrom = GetOrigin().GetPosition();
    const NiPoint3 kTo = GetDestination().GetPosition();
    m_kDirection = Normalised(NiPoint2(kTo.x - kFrom.x, kTo.y - kFrom.y));
    // Converts units a second into units a step: a speed of 10 with a step of 50 ms gives 0.5. It
    // is worked out once, from the length of the first step.
    m_fSpeed = pFx->m_fSpeed * static_cast<float>(uiDt) * 0.001f;
    // Zones 1 to 10 serve directly as the radius, so an effect area of 3 hits within 3 units; any
    // other value takes CAST_HIT_RADIUS.
    const bool bZone = pFx->m_iEffectArea > 0 && pFx->m_iEffectArea <= EFFECT_AREA_LARGEST_ZONE;
    m_fRadius = bZone ? static_cast<float>(pFx->m_iEffectArea) : CAST_HIT_RADIUS;
    m_iDamageType = pFx->m_iType;
    m_bPiercing = false;
    m_fDamageMin = pFx->m_fDgMin;
    m_fDamageMax = pFx->m_fDgMax;
}

// The amount is drawn anew at each call, so two characters hit in the same step can take different
// damage.
void FXForwardProjectil::GetDamage(std::int32_t& iHitKind, float& fAmount) const
{
    iHitKind = HIT_FX;
    fAmount = GetRandSync("FXForwardProjectil::GetDamage", m_fDamageMin, m_fDamageMax);
}

bool FXForwardProjectil::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    if (!m_bAimed)
        AimFromDefinition(uiDt);
    m_fFlightTime += static_cast<float>(uiDt) * 0.001f;
    // Both tests run before either result is looked at. A ball that reaches a character and a wall
    // in the same step still deals its damage before it ends.
    const bool bStopped = HitCharacters();
    const bool bClear = IsPathClear();
    const float fDuration = GetFx() ? GetFx()->m_fDuration : 0.0f;
    if (bStopped || !bClear || m_fFlightTime > fDuration)
        SetFinished();
    if (CInterpolatedObject* pObject = GetInterpolatedObject())
    {
        const NiPoint3 kPosition = GetPosition();
        // The next position is set even in the step that finishes the ball. The hits above were
        // tested at the position before this move.
        pObject->SetNextPosition(kPosition.x + m_fSpeed * m_kDirection.x, kPosition.y + m_fSpeed * m_kDirection.y);
        pObject->SetNextDirection(m_kDirection.x, m_kDirection.y);
    }
    return true;
}

// Damages everyone within the radius who was not hit before, heroes first and then monsters. A
// ball that does not pierce still serves the whole radius in that step, since the stop is reported
// only after both lists are done.
bool FXForwardProjectil::HitCharacters()
{
    CActorMatch* pMatch = GetMatch();
    if (!pMatch)
        return false;
    const NiPoint3 kPosition = GetPosition();
    // A ball leaves its caster's hands without hitting it.
    const CCharacter* pLauncher = GetLauncher();
    bool bNewHit = false;
    for (CActorMatch::CCharacterList* pList : {&pMatch->GetHeroes(), &pMatch->GetMonsters()})
    {
        // A hit may kill and so change the lists: walk a copy.
        const CActorMatch::CCharacterList kMembers = *pList;
        for (CCharacter* pCharacter : kMembers)
        {
            if (pCharacter == pLauncher || Distance2D(pCharacter->GetPosition(), kPosition) > m_fRadius ||
                std::find(m_vpHit.begin(), m_vpHit.end(), pCharacter) != m_vpHit.end())
                continue;
            std::int32_t iHitKind = HIT_FX;
            float fAmount = 0.0f;
            GetDamage(iHitKind, fAmount);
            pCharacter->TakeDamage(fAmount, m_iDamageType, iHitKind, nullptr, nullptr, false, false);
            // A piercing ball can overlap a character for several steps; this entry keeps it from
            // being damaged again.
            m_vpHit.push_back(pCharacter);
            bNewHit = true;
        }
    }
    return bNewHit && !m_bPiercing;
}

// Looks for walls in a square of cells around the ball. Without a built grid the path counts as
// blocked, which ends the ball.
bool FXForwardProjectil::IsPathClear() const
{
    const CActorMatch* pMatch = GetMatch();
    const CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pGrid || !pGrid->IsBuilt())
        return false;
    const NiPoint3 kPosition = GetPosition();
    const NiPoint3 kOrigin = GetOrigin().GetPosition();
    const CPathCell kCell = pGrid->PlainCell(kPosition.x, kPosition.y);
    // Walls are ignored while the ball is still in the cell it started from, so a launch from
    // beside a wall does not end at once.
    if (kCell == pGrid->PlainCell(kOrigin.x, kOrigin.y))
        return true;
    // The radius of a peer's data is bounded before it sizes the square.
    const float fReach = std::isfinite(m_fRadius) ? std::fmin(std::fmax(m_fRadius + 1.0f, 0.0f), 64.0f) : 0.0f;
    // The fraction is dropped: a radius of 0.5 gives 1.5 and so 1 cell each way, a square of 3 by
    // 3, and a radius of 3 gives a square of 9 by 9.
    const std::int32_t iHalf = static_cast<std::int32_t>(fReach);
    for (std::int32_t j = kCell.y - iHalf; j <= kCell.y + iHalf; ++j)
    {
        for (std::int32_t i = kCell.x - iHalf; i <= kCell.x + iHalf; ++i)
        {
            if (pGrid->GetCellBySize(i, j, 1.0f) >= WALL_VALUE)
                return false;
        }
    }
    return true;
}

void FXForwardProjectil::GiveDamageMeca(CMecanism* pMecanism)
{
    // The type test must come before the static_cast below, which checks nothing itself.
    if (!pMecanism || pMecanism->GetType() != MECA_BREAKABLE_DOOR)
        return;
    auto* pDoor = static_cast<MecaBreakableDoor*>(pMecanism);
    std::int32_t iHitKind = HIT_FX;
    float fAmount = 0.0f;
    GetDamage(iHitKind, fAmount);
    pDoor->TakeDamage(fAmount, nullptr);
    CCharacter* pLauncher = GetLauncher();
    // The door has taken its damage by now. The launcher's current command is replaced by a
    // default one only when the FX was not aimed at a mechanism.
    if (GetTarget().GetMecanism() || !pLauncher)
        return;
    AppendTurnLogF("SetCurrentCommand (FXForwardProjectil::GiveDamageMeca) Name : %s (%d)",
                   pLauncher->GetName().c_str(), pLauncher->GetCharacterId());
    pLauncher->SetCurrentCommand(CCommandInfos());
}

bool FXTargetProjectil::Init(const Sdk::CActorInit* pInit)
{
    if (!FXActor::Init(pInit))
        return false;
    const auto* pFxInit = Sdk::DynamicCast<const CFxActorInit>(pInit);
    // The actor is put at its launcher before the first step, which then takes over with the path
    // from origin to destination.
    if (pFxInit && pFxInit->m_pLauncher)
        TeleportTo(pFxInit->m_pLauncher->GetPosition(), NiPoint2(0.0f, 0.0f));
    SetResidueTime(0.0f);
    return true;
}

// The share of the flight that has passed: from 2 s to 4 s, a time of 3 s gives 0.5. Equal times,
// before the start or for a flight without length, give 0 and avoid a division by zero. The result
// is not clamped and can pass 1 in the step that ends the flight.
float FXTargetProjectil::GetProgress(float fNow) const
{
    if (m_fEndTime == m_fStartTime)
        return 0.0f;
    return (fNow - m_fStartTime) / (m_fEndTime - m_fStartTime);
}

bool FXTargetProjectil::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    const CActorMatch* pMatch = GetMatch();
    const float fNow = pMatch ? pMatch->GetMatchTime() : 0.0f;
    // Both ends are read again at each step, so a followed character that moves bends the path,
    // while the arrival time stays as first set.
    const NiPoint3 kOrigin = GetOrigin().GetPosition();
    const NiPoint3 kDestination = GetDestination().GetPosition();
    // The first step fixes the timing: 14 units at SPEED 7 take 2 s, and a height ratio of 0.25
    // gives an arc height of 3.5.
    if (!m_bStarted)
    {
        m_bStarted = true;
        const float fDistance = Distance2D(kOrigin, kDestination);
        m_fArcHeight = (GetFx() ? GetFx()->m_fHeightRatio : 0.0f) * fDistance;
        m_fStartTime = fNow;
        m_fEndTime = fNow + fDistance / SPEED;
    }
    const float c = GetProgress(fNow);
    const NiPoint2 kDirection = Normalised(NiPoint2(kDestination.x - kOrigin.x, kDestination.y - kOrigin.y));
    if (CInterpolatedObject* pObject = GetInterpolatedObject())
    {
        pObject->SetNextPosition(kOrigin.x + (kDestination.x - kOrigin.x) * c,
                                 kOrigin.y + (kDestination.y - kOrigin.y) * c);
        pObject->SetNextDirection(kDirection.x, kDirection.y);
    }
    // The comparison is strict, so a flight of no length does not arrive in its first step but
    // once the match time has moved on.
    if (fNow > m_fEndTime)
    {
        AffectTarget();
        SetFinished();
    }
    return true;
}

// A parabola over the progress. With an arc height of 3.5, a quarter of the way gives fCentred =
// -0.5 and a height of 0.75 * 3.5 + 0.5 = 3.125.
float FXTargetProjectil::GetHeightAt(float fTime) const
{
    const float c = GetProgress(fTime);
    const float fCentred = 2.0f * c - 1.0f;
    return (1.0f - fCentred * fCentred) * m_fArcHeight + MODEL_BASE_HEIGHT;
}

bool FXTargetProjectil::UpdateSelf(const unsigned& uiDt)
{
    const bool bResult = FXActor::UpdateSelf(uiDt);
    const CActorMatch* pMatch = GetMatch();
    NiNode* pRoot = ModelRootOf(*this);
    if (m_bStarted && pMatch && pRoot)
    {
        NiPoint3 kTranslate = pRoot->GetTranslate();
        // The drawn height follows the display time, while StepFX moves the actor by the match
        // time. Before the first step there is no arc yet, hence the test of m_bStarted.
        kTranslate.z = GetHeightAt(pMatch->GetDisplayTime());
        pRoot->SetTranslate(kTranslate);
    }
    return bResult;
}

// The beam is hidden from its creation until the first UpdateSelf, which tries to attach the
// controllers before it shows the model.
bool FXLink::Init(const Sdk::CActorInit* pInit)
{
    if (!FXActor::Init(pInit))
        return false;
    if (NiNode* pRoot = ModelRootOf(*this))
        pRoot->SetAppCulled(true);
    return true;
}

void FXLink::AttachLinkControllers()
{
    CCharacter* pTarget = GetTarget().GetCharacter();
    NiNode* pRoot = ModelRootOf(*this);
    // UpdateSelf calls this each time, so a target whose object does not exist yet is simply tried
    // again later. m_bLinked makes sure the controllers are attached once.
    if (m_bLinked || !pRoot || !pTarget || !pTarget->GetObject())
        return;
    const CharacterPtr<CCharacter> kLauncher(GetLauncher());
    const CharacterPtr<CCharacter> kTarget(pTarget);
    // The ends are read through weak references: a character that leaves
    // keeps its last point in the controller.
    const auto EndOf = [](const CharacterPtr<CCharacter>& kCharacter)
    {
        // The reference is captured by value because the controllers call this function long after
        // the local variables here are gone. A missing launcher makes it return false.
        return [kCharacter](NiPoint3& kPoint)
        {
            if (!kCharacter.Get())
                return false;
            kPoint = kCharacter.Get()->GetPosition();
            return true;
        };
    };
    AttachLinkControllersToTree(pRoot, EndOf(kLauncher), EndOf(kTarget), CMatchFxActors::GetCameraPosition);
    m_bLinked = true;
}

bool FXLink::UpdateSelf(const unsigned& uiDt)
{
    const bool bResult = FXActor::UpdateSelf(uiDt);
    AttachLinkControllers();
    if (NiNode* pRoot = ModelRootOf(*this))
        pRoot->SetAppCulled(false);
    return bResult;
}

bool FXLink::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    const float fDt = static_cast<float>(uiDt) * 0.001f;
    m_fElapsed += fDt;
    const FX* pFx = GetFx();
    const CCharacter* pLauncher = GetLauncher();
    CCharacter* pTarget = GetTarget().GetCharacter();
    // The end conditions come before the damage, so the step that ends the link deals none.
    if (!pFx || pFx->m_fDuration < m_fElapsed || (pLauncher && (pLauncher->GetStateBits() & STATE_STUN) != 0) ||
        (pTarget && (pTarget->GetStateBits() & STATE_INVISIBLE) != 0))
    {
        SetFinished();
        return true;
    }
    // The timer is tested before the step is added, and the step that damages adds nothing. With a
    // DgTimer of 0.25 and steps of 100 ms it reads 0.1, 0.2 and 0.3, and the fourth step damages;
    // a DgTimer of 0 damages at each step.
    if (pFx->m_fDgTimer <= m_fDamageTimer)
    {
        m_fDamageTimer = 0.0f;
        GiveDamage(pTarget);
    }
    else
    {
        m_fDamageTimer += fDt;
    }
    return true;
}

void FXLink::OnActorRemoved(const CSceneActor* pActor)
{
    const bool bLauncher = pActor && pActor == GetLauncher();
    // The null test matters: without it a null actor would match an absent launcher or target.
    // Losing the launcher finishes the link here, while the loss of the target is left to the base
    // class.
    if (pActor && (bLauncher || pActor == GetTarget().GetCharacter()))
    {
        if (NiNode* pRoot = ModelRootOf(*this))
            RemoveLinkControllersFromTree(pRoot);
        if (bLauncher)
            SetFinished();
    }
    FXActor::OnActorRemoved(pActor);
}

bool FXSautdansletas::UpdateSelf(const unsigned& uiDt)
{
    const bool bResult = FXActor::UpdateSelf(uiDt);
    const CCharacter* pLauncher = GetLauncher();
    NiNode* pRoot = ModelRootOf(*this);
    const NiNode* pJumperRoot = pLauncher ? ModelRootOf(*pLauncher) : nullptr;
    if (pRoot && pJumperRoot)
        pRoot->SetTranslate(pJumperRoot->GetTranslate());
    return bResult;
}

// Sends the jumper off. The grid move and the zone notice are made here, at take-off and for the
// landing point, while StepJump spreads the visible move over JUMP_DURATION. Without a grid or a
// free cell m_bJumping stays false and the jumper stays in place.
void FXSautdansletas::StartJump(CCharacter& kJumper)
{
    GetTarget().SetCharacter(&kJumper);
    AppendTurnLogF("SetCurrentCommand (FXSautdansletas::Step) (%d)", kJumper.GetCharacterId());
    kJumper.SetCurrentCommand(CCommandInfos());
    CActorMatch* pMatch = GetMatch();
    CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pGrid)
        return;
    NiPoint3 kLanding = GetDestination().GetPosition();
    const NiPoint3 kStart = kJumper.GetPosition();
    if (!pGrid->MoveToFreeCell(kLanding, kStart, kJumper.GetSize()))
        return;
    pGrid->SnapToCell(kLanding.x, kLanding.y, 1.0f);
    m_kJumpStart = NiPoint3(kStart.x, kStart.y, 0.0f);
    m_kJumpEnd = NiPoint3(kLanding.x, kLanding.y, 0.0f);
    m_bJumping = true;
    m_fJumpStartTime = pMatch->GetMatchTime();
    const NiPoint2 kDirection = Normalised(NiPoint2(m_kJumpEnd.x - m_kJumpStart.x, m_kJumpEnd.y - m_kJumpStart.y));
    MoveOnGrid(kJumper, m_kJumpStart, m_kJumpEnd, kDirection);
    pMatch->GetFxActors().NotifyZones(&kJumper);
}

void FXSautdansletas::StepJump(CCharacter& kJumper)
{
    const CActorMatch* pMatch = GetMatch();
    const float fElapsed = pMatch ? pMatch->GetMatchTime() - m_fJumpStartTime : JUMP_DURATION;
    // Held at 1 so that the last position is exactly the landing point; 0.15 s into the jump gives
    // 0.25. Without a match the elapsed time counts as the full duration, and the jump ends at
    // once.
    const float c = fElapsed >= JUMP_DURATION ? 1.0f : fElapsed / JUMP_DURATION;
    if (CInterpolatedObject* pObject = kJumper.GetInterpolatedObject())
        pObject->SetNextPosition(m_kJumpStart.x + (m_kJumpEnd.x - m_kJumpStart.x) * c,
                                 m_kJumpStart.y + (m_kJumpEnd.y - m_kJumpStart.y) * c);
    if (c >= 1.0f)
        m_bJumping = false;
}

// Runs through three stages, one flag each: start the jump, move until landing, then launch the
// result and finish. A launcher that is gone or dead ends the FX at any stage without a result.
bool FXSautdansletas::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    CCharacter* pJumper = GetLauncher();
    if (!pJumper || pJumper->HasNoLife())
    {
        SetFinished();
        return true;
    }
    if (!m_bStarted)
    {
        // A refused landing launches the result on the next step.
        m_bStarted = true;
        StartJump(*pJumper);
        return true;
    }
    if (m_bJumping)
        StepJump(*pJumper);
    // StepJump clears m_bJumping on landing, so the step that lands goes on to launch the result.
    if (m_bJumping || m_bResultLaunched)
        return true;
    m_bResultLaunched = true;
    CActorMatch* pMatch = GetMatch();
    const NiPoint3 kGround = pJumper->GetPosition();
    if (pMatch)
        pMatch->GetFxActors().GetNeighbours().LaunchOnAreaByName(
            pJumper, RESULT_FX, NiPoint3(kGround.x, kGround.y, kGround.z + 0.5f), kGround);
    const FX* pResult = FXManager::GetInstance().GetFx(RESULT_FX);
    // The jumper pays the life cost of the result FX as damage, or 0 if that FX is unknown. It
    // comes after the launch, so the result goes out even when the cost kills the jumper.
    pJumper->TakeDamage(pResult ? pResult->m_fLifeCost : 0.0f, DAMAGE_PURE, HIT_NORMAL, nullptr, nullptr, false, false);
    SetFinished();
    return true;
}
} // namespace Thalk
