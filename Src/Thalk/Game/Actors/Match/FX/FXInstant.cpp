/*
 * Carries out the FX whose effect happens in a single act, such as a summon, a teleport, a theft
 * or a laid mine, plus a passive one that repeats on its launcher. The classes override StepFX,
 * GiveDamage or OnAffect of the FX actor base and reach the match, its path grid and its
 * neighbours through that base. Moves and summons first ask the grid for a free cell and do
 * nothing more to the match's characters when there is none. The StepFX overrides act only when
 * the base step answers true.
 */
#include "Thalk/Game/Actors/Match/FX/FXInstant.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/DataInfo/PlayerInfo.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/Teams.h"
#include "Thalk/Gfx/InterpolatedObject.h"

#include <cmath>

namespace Thalk
{
namespace
{
// An effect area of exactly this value means the whole map and not a radius of 11. Other values
// are used as the radius itself.
constexpr std::int32_t EFFECT_AREA_MAP = 11;
constexpr float MAP_RADIUS = 10000000.0f;
constexpr float BLINK_STEP = 0.1f;
// How long a player sees where a blinking hero left and where he landed.
constexpr float BLINK_MARK_SECONDS = 0.6f;
constexpr std::int32_t GAME_MODE_ONE_CHEST_FOR_ALL = 0;
constexpr std::int32_t MARKER_LOVE = 3;
constexpr std::int32_t MARKER_KIND_NORMAL = 0;
constexpr std::int32_t MARKER_SOURCE_NONE = 4;

float EffectRadius(const FX& kFx)
{
    return kFx.m_iEffectArea == EFFECT_AREA_MAP ? MAP_RADIUS : static_cast<float>(kFx.m_iEffectArea);
}

// Works in the ground plane and ignores z. From (0, 0) to (3, 4) with length 0.1 it gives (0.06,
// 0.08). Points that practically coincide give a zero vector instead of a division by almost zero.
NiPoint2 Direction(const NiPoint3& kFrom, const NiPoint3& kTo, float fLength)
{
    const float fDx = kTo.x - kFrom.x;
    const float fDy = kTo.y - kFrom.y;
    const float fNorm = std::sqrt(fDx * fDx + fDy * fDy);
    if (fNorm < 0.000001f)
        return NiPoint2(0.0f, 0.0f);
    return NiPoint2(fDx / fNorm * fLength, fDy / fNorm * fLength);
}

// The half-unit cell of a coordinate: truncated toward zero, one lower
// below 0, and at 0 when the mine itself stands below 0.
std::int32_t HalfCell(float fValue, float fMineValue)
{
    const float fDoubled = 2.0f * fValue;
    // Far coordinates stay far without overflowing the conversion.
    const float fClamped = std::isfinite(fDoubled) ? std::fmax(std::fmin(fDoubled, 1.0e9f), -1.0e9f) : 0.0f;
    std::int32_t i = static_cast<std::int32_t>(fClamped);
    // Truncation alone would merge the cells on both sides of 0. For a coordinate of -0.2 the
    // doubled value truncates to 0, and the mine's own sign then decides: cell -1 if the mine
    // stands below 0, else cell 0.
    if (i < 0 || (i == 0 && fMineValue < 0.0f))
        --i;
    return i;
}
} // namespace

bool FXInstantResult::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    AffectTarget();
    // Follows directly on the effect, so the actor asks to end in the same step that affected its
    // target.
    SetFinished();
    return true;
}

const std::string& FXProba::ChooseNext(const FX& kFx, float fRoll)
{
    return fRoll > kFx.m_fProba ? kFx.m_strFailure : kFx.m_strSuccess;
}

void FXProba::GiveDamage(CCharacter* pCharacter)
{
    FXActor::GiveDamage(pCharacter);
    const FX* pFx = GetFx();
    // The base damage has been dealt by now. A chance of 0 means no roll at all, so not even the
    // failure FX follows.
    if (!pCharacter || !pFx || pFx->m_fProba == 0.0f)
        return;
    // Drawn before the checks below, so a roll is used up even when no FX follows.
    const float fRoll = GetRandSync("FXProba::GiveDamage", 1.0f, 100.0f);
    const std::string& strNext = ChooseNext(*pFx, fRoll);
    CCharacter* pLauncher = GetLauncher();
    CActorMatch* pMatch = GetMatch();
    if (strNext.empty() || !pLauncher || !pMatch)
        return;
    // The follow-up is cast by the launcher on himself, not on the character that was just hit.
    pMatch->GetFxActors().GetNeighbours().LaunchOnCharacter(pLauncher, FXManager::GetInstance().GetFx(strNext),
                                                            pLauncher->GetHeadPosition(), pLauncher);
}

void FXSummon::GiveDamage(CCharacter* /*pCharacter*/)
{
    const FX* pFx = GetFx();
    CCharacter* pLauncher = GetLauncher();
    CActorMatch* pMatch = GetMatch();
    if (!pFx || !pLauncher || !pMatch)
        return;
    // Half the side of a square around the launcher, not a circle's radius: an area of 3 allows
    // offsets from -3 to 3 on both axes. The two draws stay separate statements, which fixes their
    // order.
    const float a = EffectRadius(*pFx);
    NiPoint3 kPoint = pLauncher->GetPosition();
    kPoint.x += GetRandSync("FXSummon::GiveDamage-1", -a, a);
    kPoint.y += GetRandSync("FXSummon::GiveDamage-2", -a, a);
    CPathFind* pGrid = pMatch->GetPathFind();
    if (!pGrid || !pGrid->MoveToFreeCell(kPoint, pLauncher->GetPosition(), 1.0f))
        return;
    std::int32_t iKind = KIND_CHARACTER;
    std::string strName;
    // The definition supplies both kind and name. Kinds other than monster and case create
    // nothing.
    if (!pFx->GetSummonedInfos(iKind, strName))
        return;
    const NiPoint3 kPlace(kPoint.x, kPoint.y, 0.0f);
    if (iKind == KIND_MONSTER)
        pMatch->CreateMonsterByName(strName, kPlace, 0, 0);
    else if (iKind == KIND_CASE)
        pMatch->GetFxActors().GetNeighbours().CreateCase(strName, kPlace, "1", "-1");
}

void Teleport::GiveDamage(CCharacter* pCharacter)
{
    CCharacter* pLauncher = GetLauncher();
    CActorMatch* pMatch = GetMatch();
    CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pCharacter || !pLauncher || !pGrid)
        return;
    // The search starts from the target's own position and moves the point to a free cell, so the
    // launcher lands beside the target. If it fails, he neither moves nor pays.
    NiPoint3 kDestination = pCharacter->GetPosition();
    const NiPoint3 kFrom = pLauncher->GetPosition();
    if (!pGrid->MoveToFreeCell(kDestination, kFrom, 1.0f))
        return;
    MoveOnGrid(*pLauncher, kDestination, kDestination, NiPoint2(kDestination.x - kFrom.x, kDestination.y - kFrom.y));
    Sdk::CLog::Printf(GetFxLog(), "Teleport: %s (%d) from %.2f %.2f to %.2f %.2f beside %s (%d)",
                      pLauncher->GetName().c_str(), pLauncher->GetCharacterId(), static_cast<double>(kFrom.x),
                      static_cast<double>(kFrom.y), static_cast<double>(kDestination.x),
                      static_cast<double>(kDestination.y), pCharacter->GetName().c_str(), pCharacter->GetCharacterId());
    // The price of a successful jump is half of the current life and half of the current mana:
    // with 80 life and 60 mana, 40 damage is dealt and 30 mana is used.
    pLauncher->TakeDamage(pLauncher->GetLife() * 0.5f, DAMAGE_PURE, HIT_NORMAL, nullptr, nullptr, false, false);
    pLauncher->UseMana(pLauncher->GetMana() * 0.5f);
    if (const auto* pHero = Sdk::DynamicCast<CHero>(pLauncher))
        ++CActorMatch::GetHeroRecord(*pHero).uiTeleport;
    if (pMatch->GetRules().m_iGameMode == GAME_MODE_ONE_CHEST_FOR_ALL)
        ShiftLove(*pLauncher);
}

void Teleport::ShiftLove(CCharacter& kLauncher)
{
    // Used without a null check, because GiveDamage has already made sure that there is a match.
    CActorMatch* pMatch = GetMatch();
    CLevelPointMap& kGauges = pMatch->GetGaugeTable();
    const std::int32_t iIndex = kGauges.IndexOf(CActorMatch::CHEST_LOVE);
    const CLevelPointMap::CEntry* pLove = kGauges.GetEntry(iIndex);
    if (!pLove)
        return;
    const std::int32_t iTeam = kLauncher.GetTeam();
    // Team 1 pulls the gauge down and team 2 pushes it up by the same amount. Any other team gives
    // a shift of 0, which is still reported.
    const float fShift = iTeam == TEAM_1 ? -LOVE_SHIFT : (iTeam == TEAM_2 ? LOVE_SHIFT : 0.0f);
    kGauges.Add(iIndex, fShift);
    pMatch->ReportValue(Sdk::DynamicCast<CHero>(&kLauncher), MARKER_LOVE, fShift, MARKER_KIND_NORMAL,
                        MARKER_SOURCE_NONE);
    pMatch->AddLove(pLove->m_fCurrent, pLove->m_fPrevious, fShift);
}

void FXJsuisplusla_Jsuisla::OnAffect(const NiPoint3& kPoint)
{
    CCharacter* pLauncher = GetLauncher();
    CActorMatch* pMatch = GetMatch();
    CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pLauncher || !pGrid)
        return;
    // The old path is dropped before the search for a free cell, so the hero loses it even when
    // the blink then fails.
    pLauncher->ClearPath();
    NiPoint3 kDestination(kPoint.x, kPoint.y, 0.0f);
    const NiPoint3 kFrom = pLauncher->GetPosition();
    if (!pGrid->MoveToFreeCell(kDestination, kFrom, pLauncher->GetSize()))
        return;
    // Taken before the snap below, so the facing follows the free point that was found and not the
    // rounded cell. The grid move needs only a short vector, hence the small step length.
    const NiPoint2 kDirection = Direction(kFrom, kDestination, BLINK_STEP);
    pGrid->SnapToCell(kDestination.x, kDestination.y, 1.0f);
    kDestination.z = 0.0f;
    MoveOnGrid(*pLauncher, kDestination, kDestination, kDirection);
    AppendTurnLogF("SetCurrentCommand (FXJsuisplusla_Jsuisla::OnAffect) Name : %s (%d)", pLauncher->GetName().c_str(),
                   pLauncher->GetCharacterId());
    // The new command has the landing point as its goal, so an earlier order does not carry the
    // hero away from it.
    pLauncher->SetCurrentCommand(CCommandInfos(COMMAND_MOVING, kDestination));
    pMatch->GetFxActors().NotifyZones(pLauncher);
    // The blink acts and ends within this step: its mark stays on the ground
    // where the hero left and where he landed while the display catches up.
    pMatch->GetFxActors().ShowBriefMark(GetModelFile(), kFrom, BLINK_MARK_SECONDS);
    pMatch->GetFxActors().ShowBriefMark(GetModelFile(), kDestination, BLINK_MARK_SECONDS);
}

// Gives the centre of a half-unit cell: 1.3 falls in cell 2 and becomes 1.25, while -1.3 falls in
// cell -3 and becomes -1.25.
NiPoint3 FXMine::SnapPosition(const NiPoint3& kPoint, const NiPoint3& kMinePosition)
{
    const std::int32_t i = HalfCell(kPoint.x, kMinePosition.x);
    const std::int32_t j = HalfCell(kPoint.y, kMinePosition.y);
    return NiPoint3(static_cast<float>(i) * 0.5f + 0.25f, static_cast<float>(j) * 0.5f + 0.25f, 0.0f);
}

void FXMine::OnAffect(const NiPoint3& kPoint)
{
    const FX* pFx = GetFx();
    CActorMatch* pMatch = GetMatch();
    CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (!pFx || !pGrid)
        return;
    CCharacter* pLauncher = GetLauncher();
    const NiPoint3 kPosition = SnapPosition(kPoint, GetPosition());
    CMatchFxActors::IFxNeighbours& kNeighbours = pMatch->GetFxActors().GetNeighbours();
    CCharacter* pNew = kNeighbours.CreateTrap(pFx->m_strFXFile, kPosition, pLauncher, pFx);
    // Without a new trap the method stops here, so no existing trap is given up for one that could
    // not be made.
    if (!pNew)
        return;
    const CPathCell kCell = pGrid->PlainCell(kPosition.x, kPosition.y);
    const bool bShared = pGrid->GetCellAtPosition(kPosition.x, kPosition.y, 1.0f) == -1;
    std::int32_t iCount = 0;
    CCharacter* pOldest = nullptr;
    CCharacter* pReplaced = nullptr;
    for (CCharacter* pTrap : pMatch->GetTraps())
    {
        // A trap counts toward the limit only if both its owner and its competence match. The
        // first match is taken as the oldest, which relies on GetTraps listing traps in order of
        // creation.
        if (kNeighbours.GetTrapOwner(*pTrap) == pLauncher &&
            kNeighbours.GetTrapCompetence(*pTrap) == pFx->m_strCompetence)
        {
            ++iCount;
            if (!pOldest)
                pOldest = pTrap;
        }
        const NiPoint3 kTrapPosition = pTrap->GetPosition();
        // Owner and competence do not matter here: the first other trap in the same plain cell is
        // the one that gives way.
        if (bShared && !pReplaced && pTrap != pNew && pGrid->PlainCell(kTrapPosition.x, kTrapPosition.y) == kCell)
            pReplaced = pTrap;
    }
    if (pReplaced)
    {
        // Forgetting the oldest trap when it is the replaced one keeps it from dying twice. The
        // deaths come after the loop, so they cannot disturb the trap list while it is being
        // walked.
        if (pReplaced == pOldest)
            pOldest = nullptr;
        pReplaced->OnDeath(nullptr);
        --iCount;
    }
    const std::int32_t iBonus = pLauncher ? pLauncher->GetTrapNumberBonus() : 0;
    // With a maximum of 3 and a bonus of 1, a count of 5 removes the oldest trap and a count of 4
    // removes none. At most one trap goes this way per mine laid.
    if (pOldest && iCount > kNeighbours.GetTrapMaxNumber(*pNew) + iBonus)
        pOldest->OnDeath(nullptr);
}

bool FXPassive::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    CCharacter* pLauncher = GetLauncher();
    NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr;
    // A missing launcher counts as dead. The actor is then hidden but not finished, so it shows
    // and acts again once a later step finds the launcher alive.
    const bool bAlive = pLauncher && !pLauncher->HasNoLife();
    if (pRoot)
        pRoot->SetAppCulled(!bAlive);
    SetShown(bAlive);
    if (!bAlive)
        return true;
    SetNextPosition(pLauncher->GetPosition());
    // Applied to the launcher on each step he is alive, after the actor has been given his
    // position.
    GiveDamage(pLauncher);
    return true;
}

bool FXSteal::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    auto* pTarget = Sdk::DynamicCast<CHero>(GetTarget().GetCharacter());
    auto* pLauncher = Sdk::DynamicCast<CHero>(GetLauncher());
    // Both sides must be heroes, the target must carry something, and the launcher must be alive
    // with empty hands. Otherwise nothing changes hands, but the FX still finishes below.
    if (pTarget && pLauncher && pTarget->GetCarriedObject() && !pLauncher->GetCarriedObject() &&
        !pLauncher->HasNoLife())
    {
        CCharacter* pObject = pTarget->GetCarriedObject();
        // The target lets go before the launcher takes over, so the object never has two carriers.
        pTarget->SetCarriedObject(nullptr);
        pLauncher->SetCarriedObject(pObject);
        Sdk::CLog::Printf(GetFxLog(), "Steal: %s (%d) takes %s (%d) from %s (%d)", pLauncher->GetName().c_str(),
                          pLauncher->GetCharacterId(), pObject->GetName().c_str(), pObject->GetCharacterId(),
                          pTarget->GetName().c_str(), pTarget->GetCharacterId());
        // The bomb flag is kept on the hero apart from the carried object, so it has to move along
        // with it.
        if (pObject->IsBomb())
        {
            pTarget->SetBombFlag(false);
            pLauncher->SetBombFlag(true);
        }
    }
    SetFinished();
    return true;
}
} // namespace Thalk
