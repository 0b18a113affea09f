/*
 * Chooses the characters standing within an effect's ground radius and acts on them, once for
 * instant zones and step after step for lasting ones. CollectCharactersInRadius walks the match's
 * lists and asks the zone itself, as criterium, whether a character in range is a valid target. A
 * lasting zone passes that selection to ZoneContent::Update, which compares it with the occupants
 * kept from the last step and sorts them into entered, due and left; virtual handlers then decide
 * what each list means. The timed zones count down first and tell StepZone when to finish, and
 * OnEnd empties what is still held.
 */
#include "Thalk/Game/Actors/Match/FX/FXZone.h"

#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
constexpr std::int32_t EFFECT_AREA_MAP = 11;
constexpr float MAP_RADIUS = 10000000.0f;

// Height plays no part: (3, 0, 9) and (0, 4, 0) are 5 apart.
float GroundDistance(const NiPoint3& a, const NiPoint3& b)
{
    const float fDx = a.x - b.x;
    const float fDy = a.y - b.y;
    return std::sqrt(fDx * fDx + fDy * fDy);
}

bool Holds(const std::vector<CCharacter*>& vpList, const CCharacter* pCharacter)
{
    return std::find(vpList.begin(), vpList.end(), pCharacter) != vpList.end();
}
} // namespace

float GetZoneRadius(const FX* pFx)
{
    if (!pFx)
        return 0.0f;
    // An area of 10 gives radius 10 and 12 gives 12, but 11 marks the whole map and so cannot
    // serve as a plain radius.
    return pFx->m_iEffectArea == EFFECT_AREA_MAP ? MAP_RADIUS : static_cast<float>(pFx->m_iEffectArea);
}

void CollectCharactersInRadius(std::vector<CCharacter*>& vpResult, const NiPoint3& kCentre, float fRadius,
                               CZoneSelector::ICriterium& kCriterium)
{
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return;
    for (const CActorMatch::CCharacterList* pList : {&pMatch->GetHeroes(), &pMatch->GetMonsters(), &pMatch->GetTraps()})
    {
        for (CCharacter* pCharacter : *pList)
        {
            // A character exactly on the radius counts as inside, and the criterium is asked only
            // about those in range.
            if (GroundDistance(pCharacter->GetPosition(), kCentre) <= fRadius && kCriterium.Accept(pCharacter))
                vpResult.push_back(pCharacter);
        }
    }
}

// An entry added here starts with timer 0, so it falls due at the next timed Update but is not
// reported there as entered, being already known. Removal reports nothing, so UpdateCharacter
// calls OnLeave itself.
void ZoneContent::SetInside(CCharacter* pCharacter, bool bInside)
{
    if (!pCharacter)
        return;
    const auto it = std::find_if(m_lkEntries.begin(), m_lkEntries.end(),
                                 [&](const CEntry& k) { return k.m_kCharacter.Get() == pCharacter; });
    if (bInside && it == m_lkEntries.end())
    {
        m_lkEntries.emplace_back();
        m_lkEntries.back().m_kCharacter = pCharacter;
    }
    else if (!bInside && it != m_lkEntries.end())
    {
        m_lkEntries.erase(it);
    }
}

bool ZoneContent::Contains(const CCharacter* pCharacter) const
{
    return std::any_of(m_lkEntries.begin(), m_lkEntries.end(),
                       [&](const CEntry& k) { return k.m_kCharacter.Get() == pCharacter; });
}

void ZoneContent::Remove(const CSceneActor* pActor)
{
    m_lkEntries.remove_if([&](const CEntry& k) { return k.m_kCharacter.Get() == pActor; });
}

void ZoneContent::Update(const std::vector<CCharacter*>& vpCurrent, float fDtMs, float fPeriod,
                         std::vector<CCharacter*>* pvpEntered, std::vector<CCharacter*>* pvpLeft,
                         std::vector<CCharacter*>* pvpDue)
{
    for (auto it = m_lkEntries.begin(); it != m_lkEntries.end();)
    {
        CCharacter* pCharacter = it->m_kCharacter.Get();
        if (pCharacter && Holds(vpCurrent, pCharacter))
        {
            ++it;
            continue;
        }
        // An entry whose reference has emptied is dropped without a report, so pvpLeft receives no
        // null.
        if (pCharacter && pvpLeft)
            pvpLeft->push_back(pCharacter);
        it = m_lkEntries.erase(it);
    }
    for (CCharacter* pCharacter : vpCurrent)
    {
        if (Contains(pCharacter))
            continue;
        if (pvpEntered)
            pvpEntered->push_back(pCharacter);
        m_lkEntries.emplace_back();
        m_lkEntries.back().m_kCharacter = pCharacter;
    }
    const float fDt = fDtMs * 0.001f;
    for (CEntry& kEntry : m_lkEntries)
    {
        // The timer restarts at the full period, with no overshoot carried over. With 500 ms steps
        // and a period of 1 s, an arrival goes 0, -0.5 (due, back to 1), 0.5, 0, -0.5 (due): every
        // third step, as exactly 0 is not yet due.
        kEntry.m_fTimer -= fDt;
        if (kEntry.m_fTimer < 0.0f)
        {
            kEntry.m_fTimer = fPeriod;
            if (pvpDue)
                pvpDue->push_back(kEntry.m_kCharacter.Get());
        }
    }
}

bool FXInstantZone::Accept(CCharacter* pCharacter)
{
    const FX* pFx = GetFx();
    return pFx && FX::IsAffectedTarget(pCharacter, GetLauncher(), pFx->m_iAffectedTarget);
}

bool FXInstantZone::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    SetFinished();
    std::vector<CCharacter*> vpTargets;
    CollectCharactersInRadius(vpTargets, GetPosition(), GetZoneRadius(GetFx()), *this);
    for (CCharacter* pTarget : vpTargets)
        GiveDamage(pTarget);
    return true;
}

void FXTaMereElleadelaBarbe::GiveDamage(CCharacter* pCharacter)
{
    CCharacter* pLauncher = GetLauncher();
    const CActorMatch* pMatch = GetMatch();
    const CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pCharacter || !pLauncher || !pGrid)
        return;
    const NiPoint3 kFrom = pLauncher->GetPosition();
    const NiPoint3 kTo = pCharacter->GetPosition();
    // Being in the radius is not enough: a target out of sight gets neither the damage nor the
    // grab.
    if (!pGrid->IsInRangeAndInSight(NiPoint2(kFrom.x, kFrom.y), NiPoint2(kTo.x, kTo.y), GetZoneRadius(GetFx()),
                                    pLauncher->GetSize(), pCharacter->GetSize()))
        return;
    FXActor::GiveDamage(pCharacter);
    pLauncher->GrabTarget(pCharacter, GRAB_TIME);
}

bool FXBaseZone::Accept(CCharacter* pCharacter)
{
    const FX* pFx = GetFx();
    return pFx && FX::IsAffectedTarget(pCharacter, GetLauncher(), pFx->m_iAffectedTarget);
}

void FXBaseZone::AffectList(const std::vector<CCharacter*>& vpList)
{
    for (CCharacter* pCharacter : vpList)
        GiveDamage(pCharacter);
}

void FXBaseZone::RemoveZoneStates(CCharacter* pCharacter)
{
    const FX* pFx = GetFx();
    if (!pCharacter || !pFx || pCharacter->GetStateFxMap().empty())
        return;
    for (const auto& pEntry : pFx->m_vpStateFXEntries)
        pCharacter->RemoveStateFXNamed(pEntry->m_strName);
}

void FXBaseZone::AffectLeft(const std::vector<CCharacter*>& vpList)
{
    const FX* pFx = GetFx();
    // The first state entry decides for the whole FX whether leaving removes its states.
    if (vpList.empty() || !pFx || pFx->m_vpStateFXEntries.empty() || !pFx->m_vpStateFXEntries.front()->m_bZoneState)
        return;
    for (CCharacter* pCharacter : vpList)
        RemoveZoneStates(pCharacter);
}

void FXBaseZone::UpdateCharacter(CCharacter* pCharacter)
{
    if (!pCharacter)
        return;
    const bool bInside = GroundDistance(pCharacter->GetPosition(), GetPosition()) <= GetZoneRadius(GetFx());
    m_kContent.SetInside(pCharacter, bInside);
    if (!bInside)
        OnLeave(pCharacter);
}

bool FXBaseZone::StepZone(const unsigned& uiDt, bool bFinish, bool bApplyEntered)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    SetNextPosition(GetDestination().GetPosition());
    // The finishing step selects nobody; the remaining occupants are left to OnEnd.
    if (bFinish)
    {
        SetFinished();
        return true;
    }
    std::vector<CCharacter*> vpCurrent;
    CollectCharactersInRadius(vpCurrent, GetPosition(), GetZoneRadius(GetFx()), *this);
    std::vector<CCharacter*> vpEntered;
    std::vector<CCharacter*> vpLeft;
    std::vector<CCharacter*> vpDue;
    const float fPeriod = GetFx() ? GetFx()->m_fDgTimer : 0.0f;
    m_kContent.Update(vpCurrent, static_cast<float>(uiDt), fPeriod, &vpEntered, &vpLeft, &vpDue);
    // Arrivals ignored here are already stored in m_kContent, so later steps do not report them as
    // entered.
    if (bApplyEntered)
        OnEnteredList(vpEntered);
    OnDueList(vpDue);
    OnLeftList(vpLeft);
    return true;
}

void FXBaseZone::OnEnd()
{
    std::vector<CCharacter*> vpLeft;
    // Against an empty selection every entry counts as having left.
    m_kContent.Update({}, 0.0f, GetFx() ? GetFx()->m_fDgTimer : 0.0f, nullptr, &vpLeft, nullptr);
    OnLeftList(vpLeft);
}

void FXBaseZone::OnActorRemoved(const CSceneActor* pActor)
{
    FXActor::OnActorRemoved(pActor);
    m_kContent.Remove(pActor);
}

bool FXContinueZone::Init(const Sdk::CActorInit* pInit)
{
    if (!FXBaseZone::Init(pInit))
        return false;
    m_fRemainingTime = GetFx() ? GetFx()->m_fDuration : 0.0f;
    return true;
}

bool FXContinueZone::StepFX(const unsigned& uiDt)
{
    // Time is taken off before acting: with a duration of 1 s and 500 ms steps the zone acts at
    // 0.5 and at 0, then finishes at -0.5.
    m_fRemainingTime -= static_cast<float>(uiDt) * 0.001f;
    return StepZone(uiDt, m_fRemainingTime < 0.0f, true);
}

bool FXCrossZone::StepFX(const unsigned& uiDt)
{
    const float fPrevious = m_fRemainingTime;
    m_fRemainingTime -= static_cast<float>(uiDt) * 0.001f;
    const float fDuration = GetFx() ? GetFx()->m_fDuration : 0.0f;
    // Init copies the duration unchanged, so the two are equal only until time has been counted:
    // with 5 s, the first step compares 5 with 5 and ignores arrivals, while later steps see less
    // and hit them.
    return StepZone(uiDt, m_fRemainingTime < 0.0f, fDuration != fPrevious);
}
} // namespace Thalk
