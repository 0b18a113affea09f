/*
 * Answers questions about a character's current command and its target, and ends commands when the
 * target dies, is lost or is pulled away. Commands are cleared through DropCommand, which logs the
 * reason and puts a default CCommandInfos in place. GrabTarget also moves another character,
 * keeping the path-finding cells, the position and the footprint in step. Lookups go through the
 * match, and without one they find nothing.
 */
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Math/Vector.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <cmath>

namespace Thalk
{
namespace
{
// A take command's object is in reach within this distance.
constexpr float TAKE_REACH = 1.0f;
// Within this distance of its aim a character can be stunned in place.
constexpr float STUN_REACH = 0.35f;
// Below this length two positions give no direction.
constexpr float NO_DIRECTION = 1e-6f;
constexpr float HEAD_HEIGHT = 0.5f;
} // namespace

// The target counts only under the two using commands; under any other kind the result is null
// even if a target is set.
CCharacter* CCharacter::GetFxTarget() const
{
    const std::int32_t iKind = m_kCurrentCommand.m_iKind;
    return iKind == COMMAND_USING_FX || iKind == COMMAND_USING_ITEM ? m_kCurrentCommand.m_kTarget.Get() : nullptr;
}

CCharacter* CCharacter::GetTakeTarget() const
{
    CCharacter* pTarget = m_kCurrentCommand.m_kTarget.Get();
    // Every throwable, and nothing else, is carriable.
    return m_kCurrentCommand.m_iKind == COMMAND_TAKING && pTarget && pTarget->IsCarriable() ? pTarget : nullptr;
}

bool CCharacter::IsTakeTargetReached() const
{
    const CCharacter* pTarget = GetTakeTarget();
    // The distance includes height, and exactly TAKE_REACH still counts. A target without life is
    // never in reach.
    return pTarget && !pTarget->HasNoLife() && (pTarget->GetPosition() - GetPosition()).Length() <= TAKE_REACH;
}

bool CCharacter::IsWithinStunReach() const
{
    const NiPoint3 kOwn = GetPosition();
    const NiPoint3 kAim = GetTargetPosition();
    // Only x and y are compared, so a height difference does not prevent the stun.
    return Sdk::Math::IsWithinRadius2({kOwn.x, kOwn.y}, {kAim.x, kAim.y}, STUN_REACH);
}

NiPoint3 CCharacter::GetHeadPosition() const
{
    const NiPoint3 kPosition = GetPosition();
    return NiPoint3(kPosition.x, kPosition.y, kPosition.z + HEAD_HEIGHT);
}

// Reads the translation of the model's root node instead of the game position. Without an object
// or root, kPosition keeps the caller's value.
void CCharacter::GetScenePosition(NiPoint3& kPosition) const
{
    if (const NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr)
        kPosition = pRoot->GetTranslate();
}

bool CCharacter::GetTreasureDistance(const CCharacter& kOther, float& fDistance) const
{
    const auto* pThrowable = Sdk::DynamicCast<const ThrowableActor>(&kOther);
    // A treasure being carried has no distance of its own to report; fDistance is then left
    // unwritten, so check the result first.
    if (!kOther.IsTreasure() || (pThrowable && pThrowable->GetCarrier()))
        return false;
    NiPoint3 kOwn;
    NiPoint3 kTreasure;
    GetScenePosition(kOwn);
    kOther.GetScenePosition(kTreasure);
    const NiPoint3 kDelta = kTreasure - kOwn;
    fDistance = std::sqrt(kDelta.x * kDelta.x + kDelta.y * kDelta.y + kDelta.z * kDelta.z);
    return true;
}

bool CCharacter::IsCarryingTreasure() const
{
    const CCharacter* pCarried = GetCarriedObject();
    return pCarried && pCarried->IsTreasure();
}

void CCharacter::DropCommand(const std::string& strLine)
{
    AppendTurnLog(strLine);
    SetCurrentCommand(CCommandInfos());
}

// Ends an attack on the dead character; commands of another kind aimed at it are kept.
void CCharacter::SignalDeath(const CCharacter* pDead)
{
    if (m_kCurrentCommand.m_iKind == COMMAND_ATTACKING && pDead && m_kCurrentCommand.m_kTarget.Get() == pDead)
        DropCommand(
            Sdk::Format("SetCurrentCommand (CCharacter::SignalDeath) %s (%d)", LogName().c_str(), GetCharacterId()));
}

// Drops this character's own attack, then on request the commands that others have aimed at it.
// The first part works without a match. The log lines name this character, the one being lost as a
// target, even when the command dropped belongs to someone else.
void CCharacter::LoseAggro(bool bMonsters, bool bEnemyHeroes, bool bClearMarker)
{
    const std::string strName = LogName();
    const std::int32_t iId = GetCharacterId();
    if (m_kCurrentCommand.m_iKind == COMMAND_ATTACKING)
        DropCommand(Sdk::Format("SetCurrentCommand (CCharacter::LoseAggro-1) %s (%d)", strName.c_str(), iId));
    CActorMatch* pMatch = GetMatch();
    if (!pMatch)
        return;
    if (bEnemyHeroes)
    {
        for (CCharacter* pHero : pMatch->GetHeroes())
        {
            // Any command aimed at this character is dropped, not just attacks, but heroes of its
            // own team keep theirs.
            if (pHero->GetTeam() != GetTeam() && pHero->GetCurrentCommand().m_kTarget.Get() == this)
                pHero->DropCommand(
                    Sdk::Format("SetCurrentCommand (CCharacter::LoseAggro-2) Name : %s (%d)", strName.c_str(), iId));
        }
    }
    if (bMonsters)
    {
        // Every command on this character ends, whatever its kind or the monster's team.
        for (CCharacter* pMonster : pMatch->GetMonsters())
        {
            if (pMonster->GetCurrentCommand().m_kTarget.Get() == this)
                pMonster->DropCommand(
                    Sdk::Format("SetCurrentCommand (CCharacter::LoseAggro-3) Name : %s (%d)", strName.c_str(), iId));
        }
    }
    if (bClearMarker && IsLocalHero())
        pMatch->HideGotoEffect();
}

// Pulls the target to fDistance from this character, on the side where it already stands. With
// this one at (10, 0), the target at (14, 0) and a distance of 1, the direction is (-1, 0) and the
// place (11, 0). False means that no free cell was found; true also covers the cases where there
// is nothing to move, such as a target in STATE_ENTRAVE.
bool CCharacter::GrabTarget(CCharacter* pTarget, float fDistance)
{
    CActorMatch* pMatch = GetMatch();
    CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pTarget || !pPathFind || (pTarget->GetStateBits() & STATE_ENTRAVE) != 0)
        return true;
    const NiPoint3 kOwn = GetPosition();
    NiPoint3 kDirection(kOwn.x - pTarget->GetPosition().x, kOwn.y - pTarget->GetPosition().y, 0.0f);
    // Two characters on the same spot give no direction to normalise. The zero vector makes this
    // character's own position the starting place for the cell search.
    if (kDirection.Length() < NO_DIRECTION)
        kDirection = NiPoint3::ZERO;
    else
        kDirection.Unitize();
    NiPoint3 kPlace = kOwn - kDirection * fDistance;
    // Nothing on the target has changed yet, so a failure here leaves it where it was with its
    // command intact.
    if (!pPathFind->MoveToFreeCell(kPlace, kOwn, pTarget->GetSize()))
        return false;

    const NiPoint2& kOld = pTarget->GetFootprintPosition();
    // The old cells are freed before the new ones are taken: on a short pull the two areas can
    // overlap, and the reverse order would free cells just taken. This must also come before
    // SetFootprintPosition, which replaces the position being freed.
    pPathFind->SetCellAtPosition(kOld.x, kOld.y, CPathFind::CELL_FREE, pTarget->GetSize());
    pPathFind->SetCellAtPosition(kPlace.x, kPlace.y, CPathFind::CELL_TAKEN, pTarget->GetSize());
    pTarget->PlaceAt(kPlace.x, kPlace.y);
    pTarget->SetFootprintPosition(NiPoint2(kPlace.x, kPlace.y));
    // An attacking target keeps its command after the move; other commands are dropped below.
    if (pTarget->GetCurrentCommand().m_iKind == COMMAND_ATTACKING)
        return true;

    pTarget->DropCommand(
        Sdk::Format("SetCurrentCommand (CCharacter::GrabTarget) %s (%d)", LogName().c_str(), GetCharacterId()));
    // Runs after the drop, so the state is checked against the cleared command. A state of another
    // type is skipped.
    if (auto* pState = Sdk::DynamicCast<CCharacterState>(pTarget->GetState()))
    {
        AppendTurnLogF("CheckWishedState (CCharacter::GrabTarget) - Name : %s", pTarget->GetName().c_str());
        pState->CheckWishedState(true);
    }
    return true;
}

// Writes at most one of the two outputs, chosen by iTargetKind. With an unknown kind or no match
// neither is written, so callers should set both to null beforehand.
void CCharacter::ResolveCommandTarget(std::int32_t iId, std::int32_t iTargetKind, CCharacter*& pCharacter,
                                      CMecanism*& pMecanism) const
{
    constexpr std::int32_t TARGET_CHARACTER = 0;
    constexpr std::int32_t TARGET_MONSTER = 1;
    constexpr std::int32_t TARGET_MECANISM = 2;
    constexpr std::int32_t TARGET_TRAP = 3;
    const CActorMatch* pMatch = GetMatch();
    if (iTargetKind == TARGET_CHARACTER && pMatch)
        pCharacter = pMatch->FindCharacterById(iId);
    // A monster by its instance id; one no longer in the match names nothing.
    else if (iTargetKind == TARGET_MONSTER && pMatch)
        pCharacter = Identifiable<CMonster>::Find(iId);
    else if (iTargetKind == TARGET_TRAP && pMatch)
        pCharacter = Identifiable<CTrapActor>::Find(iId);
    // An index past the list names nothing: the order is dropped.
    else if (iTargetKind == TARGET_MECANISM && pMatch)
    {
        if (const CMecanismManager* pManager = CMecanismManager::GetExisting())
            pMecanism = pManager->GetMecanismByIndex(iId);
    }
}

bool CCharacter::IsLocalHero() const
{
    CActorMatch* pMatch = GetMatch();
    return pMatch && pMatch->GetLocalHero() == this;
}
} // namespace Thalk
