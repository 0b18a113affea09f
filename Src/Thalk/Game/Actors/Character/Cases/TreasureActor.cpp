#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecaFinishZone.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <cmath>

namespace Thalk
{
namespace
{
constexpr float FLIGHT_SECONDS_PER_UNIT = 0.125f;
constexpr float FLIGHT_BASE_SECONDS = 0.3f;
constexpr float FLIGHT_SCALE = 0.6f;
// The size a treasure's cell is marked for.
constexpr float MARK_SIZE = 1.0f;
// The landing cell's value while the treasure is in the air.
constexpr std::int32_t CELL_IN_FLIGHT = 2;
} // namespace

TreasureActor::TreasureActor()
{
    SetKind(KIND_TREASURE);
}

void TreasureActor::SetRecord(const CTreasureRecord& kRecord)
{
    m_kRecord = kRecord;
    SetName(kRecord.m_strSkin);
    m_bFirstTakePending = true;
    m_bFirstThrowPending = true;
    m_bFlying = false;
}

float TreasureActor::LoveDelta(std::int32_t iCarrierTeam, float fGauge, float fDtMs, float fLoveCoefficient)
{
    const float fSeconds = fDtMs * 0.001f;
    const bool bTeam1 = iCarrierTeam == TEAM_1;
    if (fGauge < 0.0f)
        return bTeam1 ? fSeconds * fLoveCoefficient : -fSeconds;
    return bTeam1 ? fSeconds : -fSeconds * fLoveCoefficient;
}

void TreasureActor::MarkCell(float fX, float fY, std::int32_t iValue) const
{
    if (CActorMatch* pMatch = GetActorMatch())
    {
        if (CPathFind* pGrid = pMatch->GetPathFind())
            pGrid->SetCellAtPosition(fX, fY, iValue, MARK_SIZE);
    }
}

void TreasureActor::RunList(std::int32_t iHandle) const
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    CActorMatch* pMatch = GetActorMatch();
    if (pManager && pMatch)
        pMatch->RunActionList(pManager->GetActionListByHandle(iHandle), 0);
}

CCharacter* TreasureActor::Drop(float fX, float fY, float /*fZ*/, bool bKeep, bool bMark)
{
    if (bKeep)
    {
        SetThrower(GetCarrier());
        return GetCarrier();
    }
    SetCarrier(nullptr);
    PlaceAt(fX, fY);
    if (bMark)
        MarkCell(fX, fY, CPathFind::CELL_TAKEN);
    return nullptr;
}

void TreasureActor::Throw(float fLandingX, float fLandingY, float fOriginX, float fOriginY)
{
    if (CCharacter* pCarrier = GetCarrier())
        pCarrier->SetBombFlag(false);
    SetCarrier(nullptr);
    const float fDistance = std::hypot(fLandingX - fOriginX, fLandingY - fOriginY);
    m_kLanding = NiPoint2(fLandingX, fLandingY);
    MarkCell(fLandingX, fLandingY, CELL_IN_FLIGHT);
    m_bFlying = true;
    m_fFlightDuration = (fDistance * FLIGHT_SECONDS_PER_UNIT + FLIGHT_BASE_SECONDS) * FLIGHT_SCALE;
    const CActorMatch* pMatch = GetActorMatch();
    m_fFlightStart = pMatch ? pMatch->GetMatchTime() : 0.0f;
    PlaceAt(fOriginX, fOriginY);
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    const MecaActionList* pFirstThrow =
        pManager ? pManager->GetActionListByHandle(m_kRecord.m_iFirstThrowActions) : nullptr;
    const bool bFirst = m_bFirstThrowPending && pFirstThrow && !pFirstThrow->empty();
    m_bFirstThrowPending = false;
    RunList(bFirst ? m_kRecord.m_iFirstThrowActions : m_kRecord.m_iThrowActions);
}

void TreasureActor::ThrowAt(CCharacter* pTarget, float fOriginX, float fOriginY)
{
    if (!pTarget)
        return;
    const NiPoint3 kAt = pTarget->GetPosition();
    Throw(kAt.x, kAt.y, fOriginX, fOriginY);
}

void TreasureActor::StepFlight()
{
    const CActorMatch* pMatch = GetActorMatch();
    if (!m_bFlying || !pMatch || m_fFlightDuration > pMatch->GetMatchTime() - m_fFlightStart)
        return;
    PlaceAt(m_kLanding.x, m_kLanding.y);
    MarkCell(m_kLanding.x, m_kLanding.y, CPathFind::CELL_TAKEN);
    SetThrower(nullptr);
    m_bFlying = false;
}

void TreasureActor::StepCarried(float fDtMs)
{
    CCharacter* pCarrier = GetCarrier();
    CActorMatch* pMatch = GetActorMatch();
    if (!pCarrier || !pMatch)
        return;
    // Without a chest node to hang from, the treasure goes where its carrier goes.
    const NiPoint3 kAt = pCarrier->GetPosition();
    PlaceAt(kAt.x, kAt.y);
    auto* pHero = Sdk::DynamicCast<CHero>(pCarrier);
    if (m_bFirstTakePending)
    {
        m_bFirstTakePending = false;
        if (pHero)
            pHero->AddStatistic("firsttreasure", 1.0f);
        RunList(m_kRecord.m_iFirstTakeActions);
    }
    if (pHero)
        pHero->AddStatistic("durationcarried", fDtMs * 0.001f);
    const CGameActorsHost* pHost = GetGameActorsHost();
    const CMatchRules kRules = pHost ? pHost->GetMatchRules() : CMatchRules();
    CLevelPointMap& kGauge = pMatch->GetGaugeTable();
    const std::int32_t iLove = kGauge.IndexOf(CActorMatch::CHEST_LOVE);
    const CLevelPointMap::CEntry* pLove = kGauge.GetEntry(iLove);
    if (!pLove || kRules.m_iGameMode != MecaFinishZone::GAME_MODE_ONE_CHEST_FOR_ALL)
        return;
    const float fPrevious = pLove->m_fCurrent;
    const float fDelta = LoveDelta(pCarrier->GetTeam(), fPrevious, fDtMs, kRules.m_fLoveCoeffGain);
    kGauge.Add(iLove, fDelta);
    pMatch->AddLove(kGauge.GetEntry(iLove)->m_fCurrent, fPrevious, fDelta);
}

bool TreasureActor::StepSelf(const unsigned& uiDt)
{
    StepCarried(static_cast<float>(uiDt));
    if (!ThrowableActor::StepSelf(uiDt))
        return false;
    StepFlight();
    return true;
}
} // namespace Thalk
