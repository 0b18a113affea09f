/*
 * Runs what FX actors of a match have in common, from Init to Release. Each fixed step goes from
 * StepSelf to StepFX, which counts the residue time down and, for an aura switched on and off,
 * charges its launcher through StepUpkeep. AffectTarget hands the hit to one of the OnAffect
 * hooks, and the character hook leads by default to GiveDamage, where the order of the
 * synchronised draws matters. OnActorRemoved replaces links to a departing character by fixed
 * points or ends the FX. FX::IsAffectedTarget is the separate rule for who may be hit.
 */
#include "Thalk/Game/Actors/Match/FX/FXActor.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiTimeController.h"
#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Gfx/InterpolatedObject.h"

namespace Thalk
{
namespace
{
// The launcher's states that end an "ActivableOnOff" FX: Silence, Stun, Terrorized.
constexpr std::uint32_t UPKEEP_BREAKING_STATES = 0x1u | STATE_STUN | STATE_TERRORIZED;
// A bit of GetStateBits. IsAffectedTarget refuses a character that carries it, except when that
// character is the launcher itself.
constexpr std::uint32_t STATE_IMMUNE_TO_MAGIC = 0x400;
// An FX spawned this way outlives its launcher: OnActorRemoved does not end it when the launcher
// leaves.
constexpr std::int32_t SPAWN_ON_GROUND = 4;
// The hit kind for damage rolled from the FX's own range; damage taken from the launcher's
// attributes starts from HIT_NORMAL instead.
constexpr std::int32_t HIT_FX = 4;
constexpr std::int32_t EQUIPMENT_SLOT_WEAPON = 3;
constexpr std::int32_t MARKER_MANA = 1;
constexpr std::int32_t MARKER_KIND_NORMAL = 0;
} // namespace

FXActor::FXActor() = default;
FXActor::~FXActor() = default;

// Can be null, so each caller in this file tests the result before using it.
CActorMatch* FXActor::GetMatch() const
{
    return GetActorMatch();
}

bool FXActor::Init(const Sdk::CActorInit* pInit)
{
    if (!CSceneActor::Init(pInit))
        return false;
    if (const auto* pFxInit = Sdk::DynamicCast<const CFxActorInit>(pInit))
    {
        // A null pointer in the record leaves a definition or launcher set earlier in place.
        if (pFxInit->m_pFx)
            m_pFx = pFxInit->m_pFx;
        if (pFxInit->m_pLauncher)
            m_kLauncher = pFxInit->m_pLauncher;
    }
    // Must follow the choice of m_pFx above, since the residue time starts as the definition's
    // duration, or 0 without one.
    m_fResidueTime = m_pFx ? m_pFx->m_fDuration : 0.0f;
    const CActorMatch* pMatch = GetMatch();
    if (GetObject() && GetObject()->GetRoot())
        NiTimeController::StartAnimations(GetObject()->GetRoot(), pMatch ? pMatch->GetDisplayTime() : 0.0f);
    return true;
}

void FXActor::Release()
{
    // The match's FX list gets this call before the base class releases the actor.
    if (CActorMatch* pMatch = GetMatch())
        pMatch->GetFxActors().Forget(this);
    CSceneActor::Release();
}

bool FXActor::UpdateSelf(const unsigned& uiDt)
{
    const bool bResult = CSceneActor::UpdateSelf(uiDt);
    // Without rotation the piece keeps its world orientation on its carrier:
    // world = carrier * own, so the own rotation takes back the carrier's turn.
    NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr;
    const NiNode* pParent = pRoot ? pRoot->GetParent() : nullptr;
    // Forgetting the carrier here means that a later return to this mode, or a new parent, first
    // records a rotation and corrects nothing on that frame.
    if (m_bOrientationGiven || !pParent)
    {
        m_pCarrier = nullptr;
        return bResult;
    }
    const NiMatrix3& kCarrier = pParent->GetWorldRotate();
    // Keeping old carrier * old own equal to new carrier * new own gives own = transpose(new) *
    // old * own; the transpose serves as the inverse because the matrix is a pure rotation. If the
    // carrier turns from 90 to 120 degrees about an axis, the piece turns back by 30.
    if (pParent == m_pCarrier && kCarrier != m_kCarrierRotate)
        pRoot->SetRotate(kCarrier.Transpose() * m_kCarrierRotate * pRoot->GetRotate());
    m_pCarrier = pParent;
    m_kCarrierRotate = kCarrier;
    return bResult;
}

bool FXActor::StepSelf(const unsigned& uiDt)
{
    // Returning true without calling StepFX freezes the residue time, which SpawnAfterEffect may
    // still need.
    if (IsFinished())
        return true;
    return StepFX(uiDt);
}

bool FXActor::StepFX(const unsigned& uiDt)
{
    if (!CSceneActor::StepSelf(uiDt))
        return false;
    // The step comes in milliseconds, while the residue time and the pulse timer count seconds: 50
    // becomes 0.05.
    const float fDt = static_cast<float>(uiDt) * 0.001f;
    // May fall below zero; nothing ends the actor here for that, and SpawnAfterEffect then leaves
    // no model behind.
    m_fResidueTime -= fDt;
    m_fPulseTimer += fDt;
    if (m_pFx && m_pFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE_ON_OFF && m_fPulseTimer >= UPKEEP_PERIOD)
    {
        m_fPulseTimer = 0.0f;
        StepUpkeep();
    }
    return true;
}

// Reads m_pFx without a test, so call it only where the definition is known to exist, as StepFX
// does.
void FXActor::StepUpkeep()
{
    CCharacter* pLauncher = GetLauncher();
    if (!pLauncher)
        return;
    // The silence game switches every running aura off, as it stops spells being cast.
    if (pLauncher->GetMana() < m_pFx->m_fManaCostDuringActivation ||
        (pLauncher->GetStateBits() & UPKEEP_BREAKING_STATES) != 0 ||
        RandomEventsManager::GetInstance().IsSilenceRunning())
    {
        SetFinished();
        // The cooldown loses its fraction, 7.9 becoming 7, and a launcher that is not a CHero gets
        // none.
        if (auto* pHero = Sdk::DynamicCast<CHero>(pLauncher))
            pHero->SetCooldown(m_pFx->GetIndex(), static_cast<float>(static_cast<std::int32_t>(m_pFx->m_fCoolDown)));
    }
    pLauncher->UseMana(m_pFx->m_fManaCostDuringActivation);
    pLauncher->TakeDamage(m_pFx->m_fLifeCostDuringActivation, DAMAGE_PURE, HIT_NORMAL, nullptr, nullptr, false, false);
}

void FXActor::GiveDamage(CCharacter* pCharacter)
{
    if (!pCharacter || !m_pFx)
        return;
    GiveManaDamage(pCharacter);
    CCharacter* pLauncher = GetLauncher();
    if (!m_pFx->m_vpStateFXEntries.empty())
    {
        const FX::StateFXEntry& kFirst = *m_pFx->m_vpStateFXEntries.front();
        // One draw serves all entries, with the range of the first, so the number of synchronised
        // draws does not grow with the number of states.
        const float fDuration = GetRandSync("FXActor::GiveDamage-1", kFirst.m_fDurationMin, kFirst.m_fDurationMax);
        const bool bPassive = m_pFx->m_iLaunchType == FX::LAUNCH_PASSIVE && pCharacter == pLauncher;
        for (const auto& pEntry : m_pFx->m_vpStateFXEntries)
        {
            // Any text other than "Launcher" selects the character being hit. A launcher that has
            // left gives null and its entry is skipped.
            CCharacter* pReceiver = pEntry->m_strAffected == "Launcher" ? pLauncher : pCharacter;
            if (pReceiver)
                pReceiver->AddStateFX(pEntry->m_strName, fDuration, bPassive, pEntry->m_bZoneState,
                                      pEntry->m_iStackLimit, pLauncher, pEntry->m_iStackLimit);
        }
    }
    if (m_pFx->m_iDispelMask != 0)
        pCharacter->RemoveStateFXByFamilies(static_cast<std::uint32_t>(m_pFx->m_iDispelMask));

    float fAmount = 0.0f;
    std::int32_t iHitKind = HIT_FX;
    std::int32_t iDamageType = m_pFx->m_iType;
    if (m_pFx->m_bUseLauncherAttribute)
    {
        // Mana damage, states and dispel have already been applied at this point; only the life
        // damage is dropped.
        if (!pLauncher)
            return;
        iHitKind = HIT_NORMAL;
        pLauncher->GetDamage(pCharacter, iHitKind, fAmount, EQUIPMENT_SLOT_WEAPON);
        iDamageType = DAMAGE_PHYSIC;
    }
    else
    {
        fAmount = GetRandSync("FXActor::GiveDamage-2", m_pFx->m_fDgMin, m_pFx->m_fDgMax);
    }
    // A zero amount produces no hit at all, while a negative one is still passed on.
    if (fAmount != 0.0f)
        pCharacter->TakeDamage(fAmount, iDamageType, iHitKind, pLauncher, this, false, false);
}

void FXActor::GiveManaDamage(CCharacter* pCharacter)
{
    // A maximum below the minimum switches mana damage off, and then no synchronised draw is made
    // either.
    if (!pCharacter || !m_pFx || m_pFx->m_fManaDgMax < m_pFx->m_fManaDgMin)
        return;
    const float fValue = GetRandSync("FXActor::GiveManaDamage", m_pFx->m_fManaDgMin, m_pFx->m_fManaDgMax);
    float fShown = fValue;
    if (fValue > 0.0f)
    {
        // The drain is capped by the mana left: a roll of 30 on a character with 12 takes 12. The
        // amount is kept for GetManaDamage and must be computed before UseMana changes the
        // character's mana.
        m_fManaDrained = fValue < pCharacter->GetMana() ? fValue : pCharacter->GetMana();
        pCharacter->UseMana(m_fManaDrained);
        fShown = m_fManaDrained;
    }
    else
    {
        // A negative roll gives mana: -20 on 50 asks for 70. A roll of zero leaves the mana as it
        // was and shows no marker.
        pCharacter->SetMana(pCharacter->GetMana() - fValue);
    }
    // Display only: the marker changes nothing of the simulation.
    if (CActorMatch* pMatch = GetMatch(); pMatch && fShown != 0.0f)
        pMatch->ReportValue(pCharacter, MARKER_MANA, fShown, MARKER_KIND_NORMAL, m_pFx->m_iPreloadKind);
}

void FXActor::GiveMana(float fAmount, CCharacter* pCharacter)
{
    // Written as a negated test so that a NaN amount is refused along with zero and negative ones.
    if (!pCharacter || !(fAmount > 0.0f))
        return;
    // SetMana lowers the value to the character's maximum.
    pCharacter->SetMana(pCharacter->GetMana() + fAmount);
}

void FXActor::OnActorRemoved(const CSceneActor* pActor)
{
    if (!pActor)
        return;
    // Origin and destination may name the same character, so both are tested rather than stopping
    // at the first match.
    for (CFxLocation* pLocation : {&m_kDestination, &m_kOrigin})
    {
        if (pLocation->GetCharacter() == pActor)
            Freeze(*pLocation);
    }
    if (pActor == GetLauncher() &&
        (m_iTargetKind == FX_TARGET_SELF_ACTIVABLE || m_iTargetKind == FX_TARGET_SELF_ON_OFF) &&
        !(m_pFx && m_pFx->m_iSpawnFXZoneOn == SPAWN_ON_GROUND))
        SetFinished();
    // A self passive keeps its target untouched here. For the other kinds KeepsOnTargetLoss
    // decides only whether the FX ends; the target becomes a fixed point in both cases, so a later
    // AffectTarget does not reach the departed character.
    if (pActor == m_kTarget.GetCharacter() && m_iTargetKind != FX_TARGET_SELF_PASSIVE)
    {
        if (!KeepsOnTargetLoss())
            SetFinished();
        m_bTargetLost = true;
        m_kLastTargetPosition = m_kTarget.GetPosition();
        Freeze(m_kTarget);
    }
    if (pActor == m_kTrap.Get())
        m_kTrap = nullptr;
}

void FXActor::SpawnAfterEffect()
{
    CActorMatch* pMatch = GetMatch();
    if (!(m_fResidueTime > 0.0f) || !GetObject() || !pMatch)
        return;
    // At most a day of milliseconds, so the conversion stays in range.
    const float fMs = m_fResidueTime < 86400.0f ? m_fResidueTime * 1000.0f : 86400000.0f;
    // TakeObject hands the model over, so this is the last use of it here. The residue goes out in
    // milliseconds: 1.5 seconds gives 1500.
    pMatch->GetFxActors().CreateAfterEffect(TakeObject(), static_cast<std::int32_t>(fMs));
}

void FXActor::PlaySound()
{
    CActorMatch* pMatch = GetMatch();
    if (!pMatch || m_strModelFile.empty())
        return;
    // The sound is asked for by the model's bare file name, after the last slash of either kind:
    // "a/b/c.nif" gives "c.nif".
    const std::size_t uiSlash = m_strModelFile.find_last_of("/\\");
    pMatch->PlaySoundAt(uiSlash == std::string::npos ? m_strModelFile : m_strModelFile.substr(uiSlash + 1),
                        GetPosition());
}

void FXActor::SetNextPosition(const NiPoint3& kPosition)
{
    if (CInterpolatedObject* pObject = GetInterpolatedObject())
        pObject->SetNextPosition(kPosition.x, kPosition.y);
}

void FXActor::TeleportTo(const NiPoint3& kPosition, const NiPoint2& kDirection)
{
    if (CInterpolatedObject* pObject = GetInterpolatedObject())
        pObject->Teleport(kPosition.x, kPosition.y, kDirection.x, kDirection.y);
}

void FXActor::MoveOnGrid(CCharacter& kCharacter, const NiPoint3& kStart, const NiPoint3& kEnd,
                         const NiPoint2& kDirection)
{
    CActorMatch* pMatch = GetMatch();
    CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    // Freeing comes first, while the footprint still holds the old position. It also keeps cells
    // shared by the old and new places taken; the reverse order would free them again.
    if (pGrid)
        pGrid->SetCellAtPosition(kCharacter.GetFootprintPosition().x, kCharacter.GetFootprintPosition().y,
                                 CPathFind::CELL_FREE, kCharacter.GetSize());
    if (CInterpolatedObject* pObject = kCharacter.GetInterpolatedObject())
        pObject->Teleport(kStart.x, kStart.y, kDirection.x, kDirection.y);
    kCharacter.SetFootprintPosition(NiPoint2(kEnd.x, kEnd.y));
    if (pGrid)
        pGrid->SetCellAtPosition(kEnd.x, kEnd.y, CPathFind::CELL_TAKEN, kCharacter.GetSize());
}

void FXActor::AffectTarget()
{
    if (CCharacter* pCharacter = m_kTarget.GetCharacter())
        OnAffectCharacter(pCharacter);
    else if (const CMecanism* pMecanism = m_kTarget.GetMecanism())
        OnAffectMeca(pMecanism);
    else
        OnAffect(m_kTarget.GetPosition());
}

bool FX::IsAffectedTarget(const CCharacter* pTarget, const CCharacter* pLauncher, std::int32_t iFilter)
{
    // Tested before anything else: without a launcher even a null target is accepted, so callers
    // must not take true as proof of a target.
    if (!pLauncher)
        return true;
    if (!pTarget || pTarget->HasNoLife())
        return false;
    const bool bSelf = pTarget == pLauncher;
    if ((pTarget->GetStateBits() & STATE_IMMUNE_TO_MAGIC) != 0 && !bSelf)
        return false;
    const std::int32_t iTargetKind = pTarget->GetKind();
    if (iTargetKind == KIND_TREASURE || iTargetKind == KIND_CASE || iTargetKind == KIND_TRAP)
        return false;
    const std::int32_t iLauncherKind = pLauncher->GetKind();
    const auto IsMonsterKind = [](std::int32_t iKind)
    { return iKind == KIND_MONSTER || iKind == KIND_MONSTER_PATROL || iKind == KIND_BOSS; };
    // Traps were refused above, so the two names of each WITH_TRAPS pair give the same answer
    // here.
    switch (iFilter)
    {
    case AFFECT_FRIENDS_NOT_ME:
        if (bSelf)
            return false;
        [[fallthrough]];
    case AFFECT_FRIENDS:
        // Heroes are friends within a team, the launcher included, and the three monster kinds are
        // friends among themselves. Any mix of the two is refused.
        if (iTargetKind == KIND_HERO && iLauncherKind == KIND_HERO)
            return pTarget->GetTeam() == pLauncher->GetTeam();
        return IsMonsterKind(iLauncherKind) && IsMonsterKind(iTargetKind);
    case AFFECT_ENNEMIES:
    case AFFECT_ENNEMIES_WITH_TRAPS:
        // A target that is no hero is an enemy only to a hero, so monsters do not harm each other
        // through this filter. A hero is an enemy to any launcher that is no hero and to heroes of
        // another team.
        if (iTargetKind != KIND_HERO)
            return iLauncherKind == KIND_HERO;
        return iLauncherKind != KIND_HERO || pTarget->GetTeam() != pLauncher->GetTeam();
    case AFFECT_ALL:
    case AFFECT_ALL_WITH_TRAPS:
        return true;
    case AFFECT_ALL_NOT_ME:
        return !bSelf;
    case AFFECT_ME:
        return bSelf;
    default:
        return false;
    }
}
} // namespace Thalk
