/*
 * Moves an object between lying in the scene, hanging from a carrier's chest node and flying along
 * an arc. SetCarrier works in step with CCharacter::SetCarriedObject, defined at the end, so that
 * both sides of the carry link agree and the model has the matching parent. Throw releases the
 * object and records the flight; StepSelf ends it through StepFlight on match time, while
 * UpdateSelf only redraws the model from the recorded numbers. A take normally frees the grid
 * cell, and a drop or landing can mark one again.
 */
#include "Thalk/Game/Actors/Character/ThrowableActor.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Gfx/InterpolatedObject.h"

#include <cmath>

namespace Thalk
{
namespace
{
NiNode* ModelRoot(const CSceneActor& kActor)
{
    return kActor.GetObject() ? kActor.GetObject()->GetRoot() : nullptr;
}

NiNode* SceneRoot()
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? pMatch->GetDynamicRoot() : nullptr;
}

float DisplayTime()
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? pMatch->GetDisplayTime() : 0.0f;
}

Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

std::uint32_t StepCount()
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? pMatch->GetStepCount() : 0u;
}

float MatchTime()
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? pMatch->GetMatchTime() : 0.0f;
}

// A null parent leaves the node detached. After an attach, Update recomputes the world transforms,
// which still reflect the old parent until then.
void Reattach(NiNode& kRoot, NiNode* pParent)
{
    if (NiNode* pOld = kRoot.GetParent())
        pOld->DetachChild(&kRoot);
    if (pParent)
    {
        pParent->AttachChild(&kRoot);
        pParent->Update(DisplayTime());
    }
}
} // namespace

ThrowableActor::ThrowableActor()
{
    ResetThrowable();
}

// Also clears the action list handles, so SetActionLists has to be called after a Reset, not
// before it. The carrier link is cleared on this side only; SetCarrier is the way to tell the
// carrier as well.
void ThrowableActor::ResetThrowable()
{
    m_kThrowTarget = nullptr;
    m_fFlightDuration = 0.0f;
    m_fFlightStart = 0.0f;
    m_bFlying = false;
    m_kFlightOrigin = NiPoint3(0.0f, 0.0f, 0.0f);
    m_kCarrier = nullptr;
    m_kThrower = nullptr;
    m_iFirstTakeList = 0;
    m_iThrowList = 0;
    m_iFirstThrowList = 0;
    m_bFirstTakePending = true;
    m_bFirstThrowPending = true;
}

bool ThrowableActor::Reset(const Sdk::CActorInit* pInit)
{
    // Runs before the base reset, so the carry and flight state is cleared even when that reset
    // fails.
    ResetThrowable();
    if (!CCharacter::Reset(pInit))
        return false;
    if (GetObject())
        GetObject()->Refresh();
    return true;
}

void ThrowableActor::SetActionLists(std::int64_t iFirstTake, std::int64_t iThrow, std::int64_t iFirstThrow)
{
    m_iFirstTakeList = iFirstTake;
    m_iThrowList = iThrow;
    m_iFirstThrowList = iFirstThrow;
}

// A throw over 8 units lasts (8 x 0.125 + 0.3) x 0.6 = 0.78 s; one over no distance still lasts
// 0.18 s, so a flight started by Throw never has a zero duration.
float ThrowableActor::FlightDuration(float fDistance)
{
    return (fDistance * FLIGHT_SECONDS_PER_UNIT + FLIGHT_BASE_SECONDS) * FLIGHT_SCALE;
}

NiPoint3 ThrowableActor::ArcPoint(const NiPoint3& kOrigin, const NiPoint3& kLanding, float fStart, float fDuration,
                                  float fDisplayTime)
{
    // fT runs from 0 at the origin to 1 at the landing. The zero test prevents a division by zero.
    const float fT = fDuration == 0.0f ? 0.0f : (fDisplayTime - fStart) / fDuration;
    // fRise goes from -1 to 1, so 1 - fRise squared is 0 at both ends and 1 halfway. For a flight
    // of 0.78 s from z 1 to z 0, the middle lies at 0.5 + 2 x 0.78 = 2.06.
    const float fRise = 2.0f * fT - 1.0f;
    return NiPoint3(kOrigin.x + fT * (kLanding.x - kOrigin.x), kOrigin.y + fT * (kLanding.y - kOrigin.y),
                    (1.0f - fRise * fRise) * ARC_HEIGHT_PER_SECOND * fDuration + kOrigin.z +
                        fT * (kLanding.z - kOrigin.z));
}

void ThrowableActor::MarkCell(float fX, float fY, std::int32_t iValue) const
{
    const CActorMatch* pMatch = GetActorMatch();
    if (CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr)
        pGrid->SetCellAtPosition(fX, fY, iValue, MARK_SIZE);
}

void ThrowableActor::RunList(std::int64_t iHandle) const
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->RunActionList(pManager ? pManager->GetActionListByHandle(iHandle) : nullptr, 0);
}

void ThrowableActor::SetModelTranslate(const NiPoint3& kAt) const
{
    if (NiNode* pRoot = ModelRoot(*this))
        pRoot->SetTranslate(kAt);
}

void ThrowableActor::PlaceFacing(float fX, float fY, const NiPoint2& kDirection, float fFallbackAngle)
{
    CInterpolatedObject* pInterpolated = GetInterpolatedObject();
    if (!pInterpolated)
        return;
    // The offset is divided by its length to give a unit direction: (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    const float fLength = std::sqrt(kDirection.x * kDirection.x + kDirection.y * kDirection.y);
    // Over no distance there is no flight direction: the object keeps the
    // given angle (the direction (0, -1) is the angle 0).
    if (fLength > 0.0f)
        pInterpolated->Teleport(fX, fY, kDirection.x / fLength, kDirection.y / fLength);
    else
        pInterpolated->Teleport(fX, fY, -std::sin(fFallbackAngle), -std::cos(fFallbackAngle));
}

void ThrowableActor::SetFlightEnds(const NiPoint2& kOrigin, const NiPoint2& kLanding)
{
    m_kFlightOrigin = NiPoint3(kOrigin.x, kOrigin.y, FLIGHT_ORIGIN_Z);
    m_kFlightLanding = NiPoint3(kLanding.x, kLanding.y, 0.0f);
}

// SetCarrier and SetCarriedObject call each other. Each stores its own pointer before calling the
// other and returns at once when the pointer is already right, which is what ends the recursion.
void ThrowableActor::SetCarrier(CCharacter* pCarrier)
{
    if (m_kCarrier.Get() == pCarrier)
        return;
    // The old carrier is read before the overwrite and told after it. SetCarriedObject(nullptr)
    // then sees that this object's carrier is no longer that character and does not release it
    // again, even when the object passes straight from one character to another.
    CCharacter* pPrevious = m_kCarrier.Get();
    m_kCarrier = pCarrier;
    if (pPrevious)
        pPrevious->SetCarriedObject(nullptr);
    NiNode* pRoot = ModelRoot(*this);
    if (!pCarrier)
    {
        if (pRoot)
        {
            // Undoes the reduced scale of a carried object before the model returns to the scene.
            pRoot->SetScale(1.0f);
            Reattach(*pRoot, SceneRoot());
        }
        return;
    }
    if (IsTreasure())
    {
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCarrier))
            pHero->AddStatistic("taketreasure", 1.0f);
    }
    // If the new carrier still held another throwable, this call releases that one.
    pCarrier->SetCarriedObject(this);
    AppendTurnLogF("SetCurrentCommand (ThrowableActor::SetCarrier) Name : %s (%d)", pCarrier->GetName().c_str(),
                   pCarrier->GetCharacterId());
    pCarrier->SetCurrentCommand(CCommandInfos());
    // Only a new carrier clears the thrower. Releasing the object leaves it set, so the thrower
    // noted by Drop with bKeep survives the throw until OnLanded.
    m_kThrower = nullptr;
    // Dividing by the carrier's scale cancels it out: a carrier scaled by 1.6 gives 0.8 / 1.6 =
    // 0.5, and 0.5 x 1.6 is 0.8 again. A scale of 0 is skipped to avoid the division, and fabs
    // keeps the result positive for a negative scale.
    if (pRoot && pCarrier->GetScale() != 0.0f)
        pRoot->SetScale(std::fabs(CARRIED_SCALE / pCarrier->GetScale()));
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->SignalCaseTaken(this, pCarrier);
    HangOn(*pCarrier);
}

void ThrowableActor::HangOn(CCharacter& kCarrier)
{
    // Read before the teleport below, while it still tells where the object lay. The cell is
    // handled ahead of the node checks, so it is freed even for a carrier without a chest node.
    const NiPoint3 kAt = GetPosition();
    // An object taken inside a closed door's area leaves its cell blocked,
    // as a dying hero's does.
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    if (!pManager || !pManager->IsInClosedDoorArea(kAt.x, kAt.y))
        MarkCell(kAt.x, kAt.y, CPathFind::CELL_FREE);
    NiNode* pChest = kCarrier.GetChestNode();
    NiNode* pRoot = ModelRoot(*this);
    if (!pChest || !pRoot)
        return;
    Reattach(*pRoot, pChest);
    // Under the chest node, position and rotation are relative to that node, so zero offsets and
    // the identity rotation place the object exactly on it.
    if (CInterpolatedObject* pInterpolated = GetInterpolatedObject())
        pInterpolated->Teleport(0.0f, 0.0f, 0.0f, -1.0f);
    pRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    pRoot->SetRotate(NiMatrix3::IDENTITY);
}

// The checks come before any change, so a refused take leaves the object and the taker as they
// were.
bool ThrowableActor::TakeBy(CCharacter* pTaker)
{
    if (GetCarrier() || !pTaker || pTaker->GetCarriedObject() || pTaker->HasBombFlag())
        return false;
    if (NiNode* pRoot = ModelRoot(*this))
        pRoot->SetAppCulled(false);
    SetShown(true);
    SetCarrier(pTaker);
    return true;
}

CCharacter* ThrowableActor::Drop(float fX, float fY, float fZ, bool bKeep, bool bMark)
{
    if (bKeep)
    {
        // Nothing is released or moved here: the object stays on the carrier, and the coordinates
        // and bMark are ignored.
        m_kThrower = GetCarrier();
        return GetCarrier();
    }
    // The release comes first because it puts the model back under the scene root; the coordinates
    // set below are scene coordinates, not offsets from a chest.
    SetCarrier(nullptr);
    if (CInterpolatedObject* pInterpolated = GetInterpolatedObject())
        pInterpolated->Teleport(fX, fY, 0.0f, -1.0f);
    SetModelTranslate(NiPoint3(fX, fY, fZ));
    if (bMark)
        MarkCell(fX, fY, CPathFind::CELL_TAKEN);
    return nullptr;
}

void ThrowableActor::Throw(float fLandingX, float fLandingY, float fOriginX, float fOriginY)
{
    CCharacter* pCarrier = GetCarrier();
    // Taken before SetCarrier(nullptr) clears the link. PlaceFacing needs this angle when the
    // origin and the landing coincide.
    const float fThrowerAngle = pCarrier ? pCarrier->GetOrientation() : GetOrientation();
    if (pCarrier)
        pCarrier->SetBombFlag(false);
    SetCarrier(nullptr);
    const NiPoint2 kDirection(fLandingX - fOriginX, fLandingY - fOriginY);
    const float fDistance = std::sqrt(kDirection.x * kDirection.x + kDirection.y * kDirection.y);
    SetFlightEnds(NiPoint2(fOriginX, fOriginY), NiPoint2(fLandingX, fLandingY));
    // Reserves the landing cell for the duration of the flight; StepFlight later turns the same
    // cell into CELL_TAKEN.
    if (NeedsFreeCell())
        MarkCell(fLandingX, fLandingY, CELL_IN_FLIGHT);
    m_bFlying = true;
    m_fFlightDuration = FlightDuration(fDistance);
    // The start is a match time, as StepFlight expects, but UpdateSelf subtracts it from the
    // display time, so both have to run on the same clock.
    m_fFlightStart = MatchTime();
    const CActorMatch* pMatch = GetActorMatch();
    Sdk::CLog::Printf(GameLog(), "Throw %s (%d) from %3.3f %3.3f to %3.3f %3.3f in %3.6f s at step %u, love %3.6f",
                      GetName().c_str(), GetInstanceId(), static_cast<double>(fOriginX), static_cast<double>(fOriginY),
                      static_cast<double>(fLandingX), static_cast<double>(fLandingY),
                      static_cast<double>(m_fFlightDuration), StepCount(),
                      static_cast<double>(pMatch ? pMatch->GetLove() : 0.0f));
    PlaceFacing(fOriginX, fOriginY, kDirection, fThrowerAngle);
    SetModelTranslate(NiPoint3(fOriginX, fOriginY, FLIGHT_MODEL_Z));
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    const MecaActionList* pFirstThrow = pManager ? pManager->GetActionListByHandle(m_iFirstThrowList) : nullptr;
    const bool bFirst = m_bFirstThrowPending && pFirstThrow && !pFirstThrow->empty();
    // Cleared even when there was no first-throw list to run. That throw then runs the ordinary
    // list, and the first-throw list gets no second chance until the object is reset.
    m_bFirstThrowPending = false;
    RunList(bFirst ? m_iFirstThrowList : m_iThrowList);
}

// A null target clears the previous one and starts no flight. Otherwise the landing is the
// target's position at this moment, and the StepFlight of this class does not move it.
void ThrowableActor::ThrowAt(CCharacter* pTarget, float fOriginX, float fOriginY)
{
    m_kThrowTarget = pTarget;
    if (!pTarget)
        return;
    const NiPoint3 kAt = pTarget->GetPosition();
    Throw(kAt.x, kAt.y, fOriginX, fOriginY);
}

void ThrowableActor::StepFlight()
{
    // The flight ends on the first step at or after its full duration: one of 0.78 s begun at 10.0
    // is still running at 10.75 and lands on a step at 10.80.
    if (m_fFlightDuration > MatchTime() - m_fFlightStart)
        return;
    // The last drawn frame rarely falls exactly on the end of the arc, so the model is set on the
    // landing point explicitly.
    SetModelTranslate(NiPoint3(m_kFlightLanding.x, m_kFlightLanding.y, 0.0f));
    const NiPoint2 kDirection(m_kFlightLanding.x - m_kFlightOrigin.x, m_kFlightLanding.y - m_kFlightOrigin.y);
    PlaceFacing(m_kFlightLanding.x, m_kFlightLanding.y, kDirection, GetOrientation());
    if (NeedsFreeCell())
        MarkCell(m_kFlightLanding.x, m_kFlightLanding.y, CPathFind::CELL_TAKEN);
    Sdk::CLog::Printf(GameLog(), "Landed %s (%d) at %3.3f %3.3f at step %u", GetName().c_str(), GetInstanceId(),
                      static_cast<double>(m_kFlightLanding.x), static_cast<double>(m_kFlightLanding.y), StepCount());
    OnLanded();
    // Cleared after OnLanded, so an override still sees IsFlying() as true, and a flight it
    // started there would be cancelled by this line.
    m_bFlying = false;
}

bool ThrowableActor::StepSelf(const unsigned& uiDt)
{
    // The list runs on the first step that finds a carrier, not inside SetCarrier. An object taken
    // and released between two steps keeps its first take pending.
    if (GetCarrier() && m_bFirstTakePending)
    {
        m_bFirstTakePending = false;
        RunList(m_iFirstTakeList);
    }
    if (!CCharacter::StepSelf(uiDt))
        return false;
    // A carrier without a chest node to hang from takes the object along.
    if (const CCharacter* pCarrier = GetCarrier(); pCarrier && !pCarrier->GetChestNode())
    {
        const NiPoint3 kAt = pCarrier->GetPosition();
        PlaceAt(kAt.x, kAt.y);
    }
    if (m_bFlying)
        StepFlight();
    return true;
}

bool ThrowableActor::UpdateSelf(const unsigned& uiDt)
{
    if (!CCharacter::UpdateSelf(uiDt))
        return false;
    if (m_bFlying)
        SetModelTranslate(
            ArcPoint(m_kFlightOrigin, m_kFlightLanding, m_fFlightStart, m_fFlightDuration, DisplayTime()));
    return true;
}

void ThrowableActor::SignalDeath(const CCharacter* pDead)
{
    CCharacter::SignalDeath(pDead);
    // The null test matters because a null pDead would equal an empty throw target, and the object
    // would be removed without any death.
    if (!pDead || pDead != m_kThrowTarget.Get())
        return;
    m_kThrowTarget = nullptr;
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->RemoveThrowable(this);
}

void CCharacter::SetCarriedObject(CCharacter* pObject)
{
    if (m_kCarriedObject.Get() == pObject)
        return;
    // The previous object is read before the overwrite. It is released only if it still names this
    // character as carrier, which is no longer so when the call comes from its own SetCarrier.
    auto* pOld = Sdk::DynamicCast<ThrowableActor>(m_kCarriedObject.Get());
    m_kCarriedObject = pObject;
    m_bRefresh = true;
    if (pOld && pOld->GetCarrier() == this)
        pOld->SetCarrier(nullptr);
    // Only a throwable knows its carrier back.
    if (auto* pThrowable = Sdk::DynamicCast<ThrowableActor>(pObject))
        pThrowable->SetCarrier(this);
}
} // namespace Thalk
