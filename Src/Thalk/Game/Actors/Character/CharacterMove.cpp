/*
 * Turns the target of the current command into a path, and moves and turns the character along it.
 * RequestPath decides whether a new search is due, FindPath runs it on the match's grid, and
 * AdoptSearchedPath stores the points or stops the character. FollowPath steps the position
 * through StepMove and drops the points it reaches, while StepOrientation turns towards the next
 * waypoint or, without a path, the target. They share the path, the next waypoint and m_bBlocked,
 * by which a refused step asks for a new search.
 */
#include "Thalk/Game/Actors/Character/Character.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gfx/InterpolatedObject.h"

#include <cmath>

namespace Thalk
{
namespace
{
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// Within this distance a point counts as reached.
constexpr float REACHED_DISTANCE = 0.45f;
constexpr const char* NO_VISIBLE_WAY_ALERT = "NoVisibleWay";

float Distance2D(const NiPoint3& kA, const NiPoint3& kB)
{
    const float fDx = kA.x - kB.x;
    const float fDy = kA.y - kB.y;
    return std::sqrt(fDx * fDx + fDy * fDy);
}

// True when one of the mecanism's cells holds it closed in the grid; an open
// or broken mecanism is left open by a search towards it.
bool IsClosedInGrid(const CMecanism& kMecanism, const CPathFind& kGrid)
{
    if (kGrid.GetBaseCell(kMecanism.GetCellX(), kMecanism.GetCellY()) == CPathFind::CELL_CLOSED_MECHANISM)
        return true;
    for (const CPathCell& kCell : kMecanism.GetFootprintCells())
    {
        if (kGrid.GetBaseCell(kCell.x, kCell.y) == CPathFind::CELL_CLOSED_MECHANISM)
            return true;
    }
    return false;
}

NiPoint3 OnGround(const NiPoint2& k)
{
    return NiPoint3(k.x, k.y, 0.0f);
}

bool IsPathKind(std::int32_t iKind)
{
    return iKind == KIND_HERO || iKind == KIND_MONSTER || iKind == KIND_MONSTER_PATROL || iKind == KIND_MIDDLE_BOSS ||
           iKind == KIND_BOSS;
}

bool IsFxCommand(std::int32_t iKind)
{
    return iKind == COMMAND_USING_FX || iKind == COMMAND_USING_ITEM;
}

double D(float f)
{
    return static_cast<double>(f);
}
} // namespace

void CCharacter::RequestPath(const NiPoint3& kTarget)
{
    const CActorMatch* pMatch = GetMatch();
    // Any of these clears the path at once. The preparation time has to be below zero: at exactly
    // 0 the character still stays put.
    if (!IsPathKind(m_iKind) || HasNoLife() || m_kCurrentCommand.IsEmpty() || !pMatch ||
        !(pMatch->GetPreparationTimeLeft() < 0.0f) || pMatch->IsRoundOver())
    {
        ClearPath();
        return;
    }
    // An attacker out of range searches anew on each call, even with an unchanged command, because
    // its target can move. Otherwise the path is reused if no step was blocked, the command is the
    // same and the path still ends near the target.
    const bool bAttackingOutOfRange = m_kCurrentCommand.m_iKind == COMMAND_ATTACKING && !IsTargetInAttackRange();
    if (!bAttackingOutOfRange && !m_bBlocked && m_kCurrentCommand == m_kPreviousCommand && KeepsPath(kTarget))
        return;

    m_kPreviousCommand = m_kCurrentCommand;
    const NiPoint3 kPosition = GetPosition();
    if (kTarget.x != kPosition.x || kTarget.y != kPosition.y)
    {
        // The destination is set before FindPath, which reads it. m_bBlocked is cleared after,
        // because the search takes it as an argument.
        m_kNextWaypoint = m_kDestination = kTarget;
        FindPath();
        m_bBlocked = false;
        return;
    }
    const CPathFind* pPathFind = pMatch->GetPathFind();
    // Already on the spot, there is nothing to search, but an FX or item command with a target
    // character still gets its goal cell; characters of size 2 or more use their own cell rule.
    if (IsFxCommand(m_kCurrentCommand.m_iKind) && m_kCurrentCommand.m_kTarget.Get() && pPathFind)
    {
        m_kGoalCell =
            m_fSize >= 2.0f ? pPathFind->Size2Cell(kTarget.x, kTarget.y) : pPathFind->PlainCell(kTarget.x, kTarget.y);
    }
    ClearPath();
}

bool CCharacter::KeepsPath(const NiPoint3& kTarget) const
{
    // An empty path is never kept. One that ends at (10, 4) still serves a ground target at (10.3,
    // 4.4), which is 0.5 away, but not one more than 1 away.
    return !m_vkPath.empty() && (OnGround(m_vkPath.back()) - kTarget).Length() <= 1.0f;
}

// Searches from the present position to m_kDestination. The grid is changed for the search and put
// back after it, so no exit may be added in between.
void CCharacter::FindPath()
{
    const std::string strName = LogName();
    const std::int32_t iId = GetCharacterId();
    AppendTurnLogF("CCharacter::FindPath %s (%d)", strName.c_str(), iId);
    const CActorMatch* pMatch = GetMatch();
    CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    const NiPoint3 kPosition = GetPosition();
    if (Distance2D(kPosition, m_kDestination) <= REACHED_DISTANCE)
    {
        AppendTurnLogF("CCharacter::FindPath PATH CLEAR %s (%d)", strName.c_str(), iId);
        ClearPath();
        if (pPathFind)
            m_kGoalCell = pPathFind->PlainCell(kPosition.x, kPosition.y);
        return;
    }

    ClearPath();
    const CCommandInfos& kCommand = m_kCurrentCommand;
    const CCharacter* pTarget = kCommand.m_kTarget.Get();
    const bool bSizedTarget = pTarget && (kCommand.m_iKind == COMMAND_ATTACKING || IsFxCommand(kCommand.m_iKind));
    const float fTargetSize = bSizedTarget ? pTarget->GetSize() : 1.0f;
    // A mecanism under attack stands in its own closed cells: they are opened
    // for the search, so that the path can end next to it, and closed again.
    const CMecanism* pAttacked =
        kCommand.m_iKind == COMMAND_ATTACKING && !pTarget && kCommand.m_pMecanism ? kCommand.m_pMecanism : nullptr;
    // Tested first, so that a mechanism which was already open is not closed by the restoring step
    // after the search.
    const bool bOpenAttacked = pAttacked && pPathFind && IsClosedInGrid(*pAttacked, *pPathFind);
    if (bOpenAttacked)
        pAttacked->ReleaseGridCells(pPathFind);
    const float fRange = GetActionRange();
    // Standing next to an object to take or a mecanism to use is not enough.
    const bool bNoAdjacency = (kCommand.m_iKind == COMMAND_TAKING && pTarget && pTarget->IsCarriable()) ||
                              (kCommand.m_iKind == COMMAND_USING && kCommand.m_pMecanism);
    // A spell that needs no line of sight may end its walk behind a wall.
    const FX* pFx = kCommand.m_pFx;
    const bool bSight = pFx ? pFx->m_bLineOfSight : true;
    if (pFx)
        AppendTurnLogF("CCharacter::FindPath %s (%d) FX : %3.6f %3.6f %3.6f %3.6f %d", strName.c_str(), iId, D(m_fSize),
                       D(fTargetSize), D(fRange), D(m_fLimitSight), bSight ? 1 : 0);
    else
        AppendTurnLogF("CCharacter::FindPath %s (%d) PAS FX : %3.6f %3.6f %3.6f %3.6f", strName.c_str(), iId,
                       D(m_fSize), D(fTargetSize), D(fRange), D(m_fLimitSight));
    std::vector<NiPoint2> vkPath;
    std::int32_t iStatus = CPathFind::STATUS_NONE;
    if (pPathFind)
    {
        // This is a setting of the match's grid and not of one search, so it is switched back on
        // right after.
        if (bNoAdjacency)
            pPathFind->SetAdjacency(false);
        iStatus =
            pPathFind->FindPath({kPosition.x, kPosition.y}, {m_kDestination.x, m_kDestination.y}, vkPath, m_kGoalCell,
                                m_kFootprint, m_fSize, fTargetSize, fRange, m_fLimitSight, bSight, m_bBlocked);
        pPathFind->SetAdjacency(true);
    }
    if (bOpenAttacked)
        pAttacked->BlockGridCells(pPathFind, CPathFind::CELL_CLOSED_MECHANISM);

    // Heroes need STATUS_FOUND; for the other kinds any points returned with a status but
    // STATUS_NONE are followed.
    if (m_iKind == KIND_HERO)
    {
        if (iStatus == CPathFind::STATUS_FOUND)
        {
            float fLength = 0.0f;
            NiPoint3 kFrom = kPosition;
            for (const NiPoint2& kPoint : vkPath)
            {
                fLength += Distance2D(kFrom, OnGround(kPoint));
                kFrom = OnGround(kPoint);
            }
            AppendTurnLogF("CCharacter::FindPath %s (%d) %3.6f %3.6f", strName.c_str(), iId, D(fLength),
                           D(2.0f * m_fLimitSight));
            // The length runs from the present position through each point. With a sight limit of
            // 10, 19.9 is accepted and 20 refused.
            if (!(2.0f * m_fLimitSight > fLength))
            {
                // The points are emptied first, so that AdoptSearchedPath takes its stopping
                // branch although the status is still STATUS_FOUND.
                vkPath.clear();
                RefusePath(Sdk::Format("SetCurrentCommand (CCharacter::FindPath-2)  %s (%d) %3.6f, %3.6f",
                                       strName.c_str(), iId, D(fLength), D(m_fLimitSight)));
            }
        }
        else
        {
            vkPath.clear();
            RefusePath(Sdk::Format("SetCurrentCommand (CCharacter::FindPath) %s (%d)", strName.c_str(), iId));
        }
    }
    AdoptSearchedPath(iStatus, std::move(vkPath));
}

void CCharacter::AdoptSearchedPath(std::int32_t iStatus, std::vector<NiPoint2> vkPath)
{
    m_vkPath = std::move(vkPath);
    const NiPoint3 kPosition = GetPosition();
    if (iStatus != CPathFind::STATUS_NONE && !m_vkPath.empty())
    {
        m_kDestination = OnGround(m_vkPath.back());
        if (m_vkPath.size() >= 2)
        {
            // A negative product means that the first two points lie on opposite sides of the
            // character. From (0, 0) with points (-0.5, 0) and (1, 0) it is -0.5, and the first is
            // dropped to avoid a step back.
            const NiPoint3 kFirst = OnGround(m_vkPath[0]) - kPosition;
            const NiPoint3 kSecond = OnGround(m_vkPath[1]) - kPosition;
            if (kFirst.x * kSecond.x + kFirst.y * kSecond.y < 0.0f)
                m_vkPath.erase(m_vkPath.begin());
        }
        m_kNextWaypoint = OnGround(m_vkPath.front());
        return;
    }
    StopAtPosition();
}

// A hero follows complete paths only, shorter than twice its sight limit;
// only the local player is told.
void CCharacter::RefusePath(const std::string& strLine)
{
    m_bFastRun = false;
    DropCommand(strLine);
    CGameActorsHost* pHost = GetGameActorsHost();
    if (pHost && IsLocalHero())
        pHost->ShowMatchAlert(NO_VISIBLE_WAY_ALERT);
}

void CCharacter::StopAtPosition()
{
    // Waypoint and destination become the present position, so later steps have no distance left.
    // The command is dropped only if a path was still held.
    m_kNextWaypoint = m_kDestination = GetPosition();
    if (m_vkPath.empty())
        return;
    ClearPath();
    DropCommand(Sdk::Format("SetCurrentCommand (CCharacter::FindPath-3) %s %d", LogName().c_str(), GetCharacterId()));
}

// Moves one step of fDtMs milliseconds towards m_kNextWaypoint. A character that cannot move also
// answers true, so FollowPath goes on with its waypoints.
bool CCharacter::StepMove(float fDtMs)
{
    CInterpolatedObject* pInterpolated = GetInterpolatedObject();
    if (!pInterpolated || (m_uiStateBits & STATE_ENTRAVE) != 0 || HasNoLife())
        return true;
    const NiPoint3 kPosition = GetPosition();
    NiPoint3 kNext = kPosition;
    if (!m_bMoving)
    {
        // Movement begins once the position equals the placed one exactly; this call only starts
        // it, and the first step comes with a later call.
        if (m_kPlacedPosition.x == kPosition.x && m_kPlacedPosition.y == kPosition.y)
        {
            m_kPlacedPosition = NiPoint2();
            m_bMoving = true;
        }
    }
    else
    {
        const CActorMatch* pMatch = GetMatch();
        CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
        NiPoint3 kDirection(m_kNextWaypoint.x - kPosition.x, m_kNextWaypoint.y - kPosition.y, 0.0f);
        // A cell of a closed door's passage stays blocked behind the character.
        const CMecanismManager* pMecanisms = CMecanismManager::GetExisting();
        const bool bKeepCell = pMecanisms && pMecanisms->GetMatch() == pMatch &&
                               pMecanisms->IsInClosedDoorArea(m_kFootprint.x, m_kFootprint.y);
        // The character's own cells are freed before the step is tested, or it could block itself.
        // They are taken again below, at the new position or, after a refusal, at the old one, and
        // m_kFootprint remembers where for the next step.
        if (pPathFind && !bKeepCell)
            pPathFind->SetCellAtPosition(m_kFootprint.x, m_kFootprint.y, CPathFind::CELL_FREE, m_fSize);
        // Unitize returns the length from before, and the travel is capped by it: at speed 5, 100
        // ms give 0.5, but with 0.3 left the step is 0.3 and does not overshoot.
        const float fLength = kDirection.Unitize();
        float fTravel = fDtMs * 0.001f * GetMoveSpeed();
        if (fTravel > fLength)
            fTravel = fLength;
        kNext = NiPoint3(kPosition.x + kDirection.x * fTravel, kPosition.y + kDirection.y * fTravel, 0.0f);
        if ((kNext.x != kPosition.x || kNext.y != kPosition.y) && pPathFind &&
            pPathFind->IsStepBlocked({kPosition.x, kPosition.y}, {kNext.x, kNext.y}, m_fSize))
        {
            kNext = kPosition;
            m_bBlocked = true;
        }
        if (pPathFind)
            pPathFind->SetCellAtPosition(kNext.x, kNext.y, CPathFind::CELL_TAKEN, m_fSize);
        m_kFootprint = NiPoint2(kNext.x, kNext.y);
        pInterpolated->SetNextPosition(kNext.x, kNext.y);
    }
    if (m_iKind == KIND_HERO)
    {
        const float fMoved = Distance2D(kNext, kPosition) * 0.001f;
        m_fWalkedDistance += fMoved;
        if (const CCharacter* pCarried = m_kCarriedObject.Get(); pCarried && pCarried->IsTreasure())
            m_fCarriedDistance += fMoved;
        if (auto* pHero = Sdk::DynamicCast<CHero>(this))
            pHero->PublishDistances(m_fCarriedDistance, m_fWalkedDistance);
    }
    return true;
}

bool CCharacter::FollowPath(float fDtMs)
{
    if (!StepMove(fDtMs))
        return false;
    // One point at most is dropped per call. When the last is gone, m_kNextWaypoint keeps its
    // value, so further steps can still close the remaining gap of up to 0.45.
    if (!m_vkPath.empty() && Distance2D(GetPosition(), OnGround(m_vkPath.front())) <= REACHED_DISTANCE)
        m_vkPath.erase(m_vkPath.begin());
    if (!m_vkPath.empty())
        m_kNextWaypoint = OnGround(m_vkPath.front());
    return true;
}

float CCharacter::GetOrientationDelta() const
{
    // The shorter way round is taken: wished 6.2 and present 0.1 differ by 6.1, which becomes
    // -0.183. Truncation to two decimals gives -0.18, and differences below 0.01 become 0, so that
    // the turning comes to rest.
    float fDelta = m_fWishedOrientation - m_fOrientation;
    if (fDelta > PI)
        fDelta -= TWO_PI;
    else if (fDelta < -PI)
        fDelta += TWO_PI;
    return std::trunc(fDelta * 100.0f) / 100.0f;
}

void CCharacter::ComputeOrientation(const NiPoint3& kPoint)
{
    if (!GetInterpolatedObject())
        return;
    // A point of all zeros stands for no point, and the character looks to its next waypoint.
    m_kLookAt = (kPoint.x == 0.0f && kPoint.y == 0.0f && kPoint.z == 0.0f) ? m_kNextWaypoint : kPoint;
    const NiPoint3 kPosition = GetPosition();
    NiPoint3 kDirection(m_kLookAt.x - kPosition.x, m_kLookAt.y - kPosition.y, 0.0f);
    if (kDirection.Length() > 0.0f)
    {
        kDirection.Unitize();
        // Angle 0 faces along negative y, and a direction of (-1, 0) gives a quarter turn, about
        // 1.57. Without any distance to the point the wished angle keeps its direction.
        m_fWishedOrientation = std::atan2(-kDirection.x, -kDirection.y);
    }
    // Adding a full turn before fmod brings negative angles into range: -1.57 becomes 4.71.
    // GetOrientationDelta corrects by one turn only and so relies on both angles being wrapped.
    m_fWishedOrientation = std::fmod(m_fWishedOrientation + TWO_PI, TWO_PI);
    m_fOrientation = std::fmod(m_fOrientation + TWO_PI, TWO_PI);
    if (m_iKind == KIND_HERO)
        AppendTurnLogF("CCharacter::ComputeOrientation Name : %s (%d) %3.6f", LogName().c_str(), GetCharacterId(),
                       D(m_fOrientation));
}

bool CCharacter::StepOrientation(float fDtMs)
{
    if ((m_uiStateBits & STATE_STUN) != 0)
        return true;
    ComputeOrientation(m_vkPath.empty() ? GetTargetPosition() : m_kNextWaypoint);
    const float fDelta = GetOrientationDelta();
    const float fSign = fDelta > 0.0f ? 1.0f : (fDelta < 0.0f ? -1.0f : 0.0f);
    // At a turn speed of 6, 50 ms allow 0.3: a difference of -0.5 turns by -0.3 now, and one of
    // -0.2 is closed at once.
    const float fMaximum = fDtMs * 0.001f * m_fTurnSpeed;
    const float fTurn = fMaximum > std::fabs(fDelta) ? std::fabs(fDelta) : fMaximum;
    m_fOrientation = std::fmod(m_fOrientation + fSign * fTurn + TWO_PI, TWO_PI);
    if (m_iKind == KIND_HERO)
        AppendTurnLogF("CCharacter::StepOrientation Name : %s (%d) %3.6f %3.6f %3.6f %3.6f %3.6f", LogName().c_str(),
                       GetCharacterId(), D(m_fOrientation), D(fDelta), D(fSign), D(std::fabs(fDelta)), D(fMaximum));
    SetPhysicDirection(m_fOrientation);
    return true;
}

void CCharacter::SetPhysicDirection(float fAngle)
{
    m_fOrientation = std::fmod(fAngle + TWO_PI, TWO_PI);
    const CActorMatch* pMatch = GetMatch();
    if (pMatch && pMatch->IsStarted() && m_iKind == KIND_HERO)
        AppendTurnLogF("CCharacter::SetPhysicDirection Name : %s (%d) %3.6f %3.6f", LogName().c_str(), GetCharacterId(),
                       D(m_fOrientation), D(fAngle));
    if (CInterpolatedObject* pInterpolated = GetInterpolatedObject())
        pInterpolated->SetNextAngle(fAngle);
}
} // namespace Thalk
