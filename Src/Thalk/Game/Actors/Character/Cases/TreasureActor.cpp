/*
 * Drives the treasure each step: who carries it, how the love gauge moves and which team's marker
 * shows. StepSelf runs StepTreasure before the throwable's own step; StepTreasure tells the match
 * of a new carrier team, handles the first take, lets StepLove move the gauge and then picks the
 * marker. ResetTreasure brings back the starting values for both a new and a reused treasure, so
 * SetRecord has to come after it or the spawn point is lost.
 */
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Actors/Match/Teams.h"

namespace Thalk
{
namespace
{
// The game modes that move the gauge ("OneChestForAll") or show the carrier's team.
constexpr std::int32_t GAME_MODE_ONE_CHEST_FOR_ALL = 0;
constexpr std::int32_t GAME_MODE_CAPTURE_THE_TREASURE = 1;
} // namespace

TreasureActor::TreasureActor()
{
    SetKind(KIND_TREASURE);
    // Without a host the coefficient stays at 1, which makes the gauge move equally fast on both
    // sides.
    if (const CGameActorsHost* pHost = GetGameActorsHost())
        m_fLoveCoefficient = pHost->GetMatchRules().m_fLoveCoeffGain;
    ResetTreasure();
}

void TreasureActor::ResetTreasure()
{
    SetName(TREASURE_NAME);
    m_kSpawnPoint = NiPoint2(0.0f, 0.0f);
    m_strLoveName = CActorMatch::CHEST_LOVE;
    // -1 makes StepTreasure look the gauge up by name again, so an index from an earlier match's
    // table isn't kept.
    m_iLoveIndex = -1;
    m_bFirstTakePending = true;
    m_iShownMarker = 0;
    m_iObjectiveTeam = 0;
}

bool TreasureActor::Reset(const Sdk::CActorInit* pInit)
{
    if (!ThrowableActor::Reset(pInit))
        return false;
    SetShown(true);
    ResetTreasure();
    SetCarrier(nullptr);
    return true;
}

void TreasureActor::SetRecord(const CTreasureRecord& kRecord)
{
    m_kSpawnPoint = NiPoint2(kRecord.m_kPosition.x, kRecord.m_kPosition.y);
    m_iTreasureTeam = kRecord.m_iTeam;
    m_bKillAllSuxors = kRecord.m_bKillAllSuxors;
    SetActionLists(kRecord.m_iFirstTakeActions, kRecord.m_iThrowActions, kRecord.m_iFirstThrowActions);
}

float TreasureActor::LoveDelta(std::int32_t iCarrierTeam, float fGauge, float fDtMs, float fLoveCoefficient,
                               bool bDontTouch)
{
    // With 50 ms, a coefficient of 2 and the gauge at -3, a team 1 carrier adds 0.05 * 2 = 0.1; at
    // +3 the same step adds 0.05. A team 2 carrier at +3 takes 0.1 away. A team other than TEAM_1
    // counts as the second.
    const float fSeconds = fDtMs * 0.001f;
    const bool bTeam1 = iCarrierTeam == TEAM_1;
    float fDelta = 0.0f;
    if (fGauge < 0.0f)
        fDelta = bTeam1 ? fSeconds * fLoveCoefficient : -fSeconds;
    else
        fDelta = bTeam1 ? fSeconds : -fSeconds * fLoveCoefficient;
    return (bDontTouch ? -1.0f : 1.0f) * fDelta;
}

std::int32_t TreasureActor::MarkerForGauge(float fGauge, std::int32_t iCurrent)
{
    if (fGauge > 0.0f)
        return TEAM_1;
    if (fGauge < 0.0f)
        return TEAM_2;
    return iCurrent;
}

void TreasureActor::OnRoundEnd()
{
    Drop(m_kSpawnPoint.x, m_kSpawnPoint.y, 0.0f, false, true);
}

void TreasureActor::StepFirstTake(CCharacter& kCarrier)
{
    // Cleared at once, so the sound, the kill and the reports belong to one take until
    // ResetTreasure sets it again.
    m_bFirstTakePending = false;
    CActorMatch* pMatch = GetActorMatch();
    if (pMatch)
        pMatch->PlaySoundAt(FIRST_TAKE_SOUND, kCarrier.GetPosition());
    if (m_bKillAllSuxors && pMatch)
        pMatch->KillSimpleMonsters();
    if (auto* pHero = Sdk::DynamicCast<CHero>(&kCarrier))
        pHero->AddStatistic("firsttreasure", 1.0f);
    if (pMatch)
        pMatch->ReportTreasureFirstTake(&kCarrier);
}

float TreasureActor::StepLove(const CCharacter& kCarrier, float fDtMs)
{
    // Used without a test, as StepTreasure has already checked that there is a match.
    CActorMatch* pMatch = GetActorMatch();
    CLevelPointMap& kGauge = pMatch->GetGaugeTable();
    const CLevelPointMap::CEntry* pLove = kGauge.GetEntry(m_iLoveIndex);
    if (!pLove)
        return 0.0f;
    const float fPrevious = pLove->m_fCurrent;
    const float fDelta = LoveDelta(kCarrier.GetTeam(), fPrevious, fDtMs, m_fLoveCoefficient,
                                   RandomEventsManager::GetInstance().IsDontTouchRunning());
    kGauge.Add(m_iLoveIndex, fDelta);
    // Read again rather than computed, so that the value is what the table holds after Add.
    const float fCurrent = kGauge.GetEntry(m_iLoveIndex)->m_fCurrent;
    pMatch->AddLove(fCurrent, fPrevious, fDelta);
    return fCurrent;
}

void TreasureActor::StepTreasure(float fDtMs)
{
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return;
    if (m_iLoveIndex == -1 && !m_strLoveName.empty())
        m_iLoveIndex = pMatch->GetGaugeTable().IndexOf(m_strLoveName);
    const std::int32_t iMode = pMatch->GetRules().m_iGameMode;
    CCharacter* pCarrier = GetCarrier();
    if (const std::int32_t iTeam = pCarrier ? pCarrier->GetTeam() : 0; iTeam != m_iObjectiveTeam)
    {
        m_iObjectiveTeam = iTeam;
        pMatch->ReportTreasureCarrier(iTeam);
    }
    // Stays 0 when nobody carries the treasure, and MarkerForGauge then keeps the marker already
    // shown.
    float fGauge = 0.0f;
    if (pCarrier)
    {
        if (m_bFirstTakePending)
            StepFirstTake(*pCarrier);
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCarrier))
            pHero->AddStatistic("durationcarried", fDtMs * 0.001f);
        if (m_iLoveIndex != -1 && iMode == GAME_MODE_ONE_CHEST_FOR_ALL)
            fGauge = StepLove(*pCarrier, fDtMs);
    }
    if (iMode == GAME_MODE_ONE_CHEST_FOR_ALL)
        m_iShownMarker = MarkerForGauge(fGauge, m_iShownMarker);
    else if (iMode == GAME_MODE_CAPTURE_THE_TREASURE && pCarrier)
        m_iShownMarker = pCarrier->GetTeam() == TEAM_1 ? TEAM_1 : TEAM_2;
}

bool TreasureActor::StepSelf(const unsigned& uiDt)
{
    StepTreasure(static_cast<float>(uiDt));
    return ThrowableActor::StepSelf(uiDt);
}
} // namespace Thalk
