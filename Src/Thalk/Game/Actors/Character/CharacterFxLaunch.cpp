/*
 * Tests whether the current command's FX, throw or mechanism is within reach, and takes an FX
 * launch through its two phases. LaunchFxIncantation starts phase 0 and LaunchFxConcentration
 * phase 1, both choosing by the FX's launch type. When phase 1 succeeds, FxLaunched charges mana
 * and life and, for an FX without concentration, brings back the saved command.
 * StopIncantationConcentration, where it is called, comes after that and empties the command if
 * the character is still in a casting state.
 */
#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterSpellStates.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cmath>

namespace Thalk
{
namespace
{
enum ELaunchType : std::int32_t
{
    LAUNCH_TARGET = 0,
    LAUNCH_AREA = 1,
    LAUNCH_PASSIVE = 2,
    LAUNCH_ACTIVABLE = 3,
    LAUNCH_ACTIVABLE_ON_OFF = 4,
    LAUNCH_MECA_SWITCH = 5,
};

// A throw command reaches this far.
constexpr float THROW_RANGE = 5.0f;

const CPathFind* PathGrid()
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? pMatch->GetPathFind() : nullptr;
}

NiPoint2 Flat(const NiPoint3& k)
{
    return NiPoint2(k.x, k.y);
}

// The FX manager's launch; the phase 0 launch only starts the incantation's effects.
bool LaunchThroughManager(CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, CCharacter* pTarget)
{
    return FXManager::GetInstance().Launch(kLauncher, kFx, iPhase, pTarget);
}
} // namespace

bool CCharacter::CanLaunchFx() const
{
    const FX* pFx = m_kCurrentCommand.m_pFx;
    if (!pFx)
        return false;
    const std::int32_t iType = pFx->m_iLaunchType;
    if (iType == LAUNCH_PASSIVE || iType == LAUNCH_ACTIVABLE || iType == LAUNCH_ACTIVABLE_ON_OFF)
        return true;
    const NiPoint3 kOwn = GetPosition();
    const NiPoint3 kAim = GetTargetPosition();
    // Without a sight requirement flat distance decides and no grid is needed: an offset of 3 and
    // 4 passes at a range of 5.
    if (!pFx->m_bLineOfSight)
        return std::hypot(kAim.x - kOwn.x, kAim.y - kOwn.y) <= GetActionRange();
    const CPathFind* pGrid = PathGrid();
    if (!pGrid)
        return false;
    if (iType == LAUNCH_AREA)
        return pGrid->IsInRangeAndInSight(Flat(kOwn), Flat(kAim), GetActionRange(), m_fSize, m_fSize);
    const CCharacter* pTarget = GetFxTarget();
    return pTarget && pGrid->IsInRangeAndInSight(Flat(kOwn), Flat(pTarget->GetPosition()), GetActionRange(), m_fSize,
                                                 pTarget->GetSize());
}

bool CCharacter::IsTargetInThrowRange() const
{
    const CCharacter* pCarried = GetCarriedObject();
    const CPathFind* pGrid = PathGrid();
    if (!pCarried || !pGrid)
        return false;
    // Only the throw command uses the fixed reach of 5; others are held to the action range.
    const float fRange = m_kCurrentCommand.m_iKind == COMMAND_THROWING ? THROW_RANGE : GetActionRange();
    return pGrid->IsInRangeAndInSight(Flat(GetPosition()), Flat(m_kCurrentCommand.m_kPoint), fRange, m_fSize,
                                      pCarried->GetSize());
}

bool CCharacter::IsNearMecanism(const CMecanism* pMecanism) const
{
    const CActorMatch* pMatch = GetMatch();
    const CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pMecanism || !pGrid || !pGrid->IsBuilt())
        return false;
    // The centre of the cell that holds the mechanism's position, where the walk to it ends.
    const float fX = (static_cast<float>(pMecanism->GetCellX() + pGrid->GetMinCellX()) + 0.5f) * CPathFind::CELL_SIZE;
    // Cell indexes count from the grid's minimum cell: index 3 with a minimum of -10 is cell -7,
    // whose centre lies at -6.5 cell sizes.
    const float fY = (static_cast<float>(pMecanism->GetCellY() + pGrid->GetMinCellY()) + 0.5f) * CPathFind::CELL_SIZE;
    const NiPoint3 kOwn = GetPosition();
    const float fDx = kOwn.x - fX;
    const float fDy = kOwn.y - fY;
    return std::sqrt(fDx * fDx + fDy * fDy) < NEAR_MECANISM_DISTANCE;
}

// Starts phase 0 without charging anything. A target FX without target or a switch FX without
// mechanism starts nothing.
void CCharacter::LaunchFxIncantation(const FX* pFx, CCharacter* pTarget, CMecanism* pMecanism)
{
    if (!pFx)
        return;
    const std::int32_t iType = pFx->m_iLaunchType;
    if (iType == LAUNCH_MECA_SWITCH && pMecanism)
        FXManager::GetInstance().Launch(*this, *pFx, 0, *pMecanism);
    else if ((iType == LAUNCH_TARGET && pTarget) || iType == LAUNCH_AREA || iType == LAUNCH_PASSIVE ||
             iType == LAUNCH_ACTIVABLE || iType == LAUNCH_ACTIVABLE_ON_OFF)
        LaunchThroughManager(*this, *pFx, 0, iType == LAUNCH_TARGET ? pTarget : nullptr);
}

void CCharacter::LaunchFxConcentration(const FX* pFx, CCharacter* pTarget, CMecanism* pMecanism)
{
    if (!pFx)
        return;
    const std::int32_t iType = pFx->m_iLaunchType;
    // Cooldowns bind heroes only. An on/off FX is refused while cooling down but does not start
    // its cooldown here.
    if (m_iKind == KIND_HERO)
    {
        if (IsFxInCooldown(*pFx))
            return;
        if (iType != LAUNCH_ACTIVABLE_ON_OFF)
            StartFxCooldown(*pFx);
    }
    // Checked here because FxLaunched later takes the mana without a test of its own.
    if (GetMana() < pFx->m_fMana)
        return;
    switch (iType)
    {
    case LAUNCH_TARGET:
    {
        if (!pTarget || pTarget->HasNoLife())
            return;
        if (LaunchThroughManager(*this, *pFx, 1, pTarget))
            FxLaunched(pFx);
        StopIncantationConcentration();
        if (pFx->m_fConcentration > 0.0f)
            return;
        // An FX without concentration passes into an attack on its target, except between heroes
        // of one team: a hero's spell on an ally ends here, one on a monster goes on to attack.
        const bool bHeroes = m_iKind == KIND_HERO && pTarget->GetKind() == KIND_HERO;
        if (bHeroes && pTarget->GetTeam() == GetTeam())
            return;
        AppendTurnLogF("SetCurrentCommand (CCharacter::LaunchFxConcentration-%d) %s (%d) %3.6f", bHeroes ? 1 : 2,
                       LogName().c_str(), GetCharacterId(), static_cast<double>(pFx->m_fConcentration));
        // Set after the stop above, which could otherwise empty this command.
        SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pTarget));
        return;
    }
    case LAUNCH_AREA:
    {
        if (LaunchThroughManager(*this, *pFx, 1, nullptr))
            FxLaunched(pFx);
        StopIncantationConcentration();
        return;
    }
    case LAUNCH_PASSIVE:
        if (LaunchThroughManager(*this, *pFx, 1, this))
            FxLaunched(pFx);
        return;
    case LAUNCH_MECA_SWITCH:
        if (pMecanism)
        {
            if (FXManager::GetInstance().Launch(*this, *pFx, 1, *pMecanism))
                FxLaunched(pFx);
            StopIncantationConcentration();
        }
        [[fallthrough]];
    case LAUNCH_ACTIVABLE:
    case LAUNCH_ACTIVABLE_ON_OFF:
        if (LaunchThroughManager(*this, *pFx, 1, this))
            FxLaunched(pFx);
        StopIncantationConcentration();
        return;
    default:
        return;
    }
}

void CCharacter::FxLaunched(const FX* pFx)
{
    if (!pFx)
        return;
    UseMana(pFx->m_fMana);
    if (pFx->m_fLifeCost != 0.0f)
    {
        // The activable types name the character as its own attacker, which TakeDamage treats as a
        // melee hit; the others pay without attacker. The cost is pure, so armour does not reduce
        // it, and it can kill.
        const bool bSelf = pFx->m_iLaunchType == LAUNCH_ACTIVABLE || pFx->m_iLaunchType == LAUNCH_ACTIVABLE_ON_OFF;
        TakeDamage(pFx->m_fLifeCost, DAMAGE_PURE, HIT_NORMAL, bSelf ? this : nullptr, nullptr, false, false);
    }
    if (pFx->m_fConcentration > 0.0f)
        return;
    AppendTurnLogF("SetCurrentCommand (CCharacter::FxLaunched) %s (%d) %3.6f", LogName().c_str(), GetCharacterId(),
                   static_cast<double>(pFx->m_fConcentration));
    // An FX that needs concentration has returned above and keeps its command; the rest go back to
    // the one saved earlier.
    SetCurrentCommand(CCommandInfos(m_kSavedCommand));
}

void CCharacter::StopIncantationConcentration()
{
    // Outside the two casting states nothing is touched, so callers need not test the state after
    // a launch.
    const Sdk::CState* pState = GetState();
    if (!Sdk::IsKindOf<CCharacterStateIncantation>(pState) && !Sdk::IsKindOf<CCharacterStateConcentration>(pState))
        return;
    SetCurrentCommand(CCommandInfos());
    // GetState is called again so that the check runs on the state current after the command
    // change, not on the pointer read above.
    if (auto* pCharacterState = Sdk::DynamicCast<CCharacterState>(GetState()))
    {
        AppendTurnLogF("CheckWishedState (CCharacter::StopIncantationConcentration) - Name : %s", m_strName.c_str());
        pCharacterState->CheckWishedState(true);
    }
}
} // namespace Thalk
