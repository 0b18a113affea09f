/*
 * Resolves hits from the damage roll to the victim's death, and gives back life and mana over
 * time. GetDamage draws an amount and settles the hit kind; TakeDamage reduces an amount, changes
 * life and then runs the consequences: returned damage, steals, curses and, at zero life, Die.
 * Some consequences are TakeDamage calls on the attacker, and the flags and null attackers passed
 * there keep the chain from looping. Die empties the life and requests the death state before
 * OnDeath tells the match.
 */
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterSounds.h"
#include "Thalk/Game/Actors/Character/CharacterStateOrders.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include <cstdio>

namespace Thalk
{
namespace
{
constexpr float ROLL_MIN = 0.0f;
constexpr float ROLL_MAX = 99.0f;
constexpr float CRITICAL_FACTOR = 1.5f;
constexpr float FUMBLE_MIN = 10.0f;
constexpr float FUMBLE_MAX = 20.0f;
constexpr float STATISTIC_SCALE = 1000.0f;
constexpr float REST_GAIN_PER_SECOND = 100.0f;
constexpr std::int32_t REST_MAX_SECONDS = 60;
constexpr const char* ATTACK_LOG_LINE = "===================================================================\n";

double D(float f)
{
    return static_cast<double>(f);
}

CHero* AsHero(CCharacter* pCharacter)
{
    return pCharacter && pCharacter->GetKind() == KIND_HERO ? Sdk::DynamicCast<CHero>(pCharacter) : nullptr;
}

// The kill statistics by victim kind.
const char* KillStatistic(std::int32_t iKind)
{
    switch (iKind)
    {
    case KIND_MONSTER:
        return "SimpleMonsterKill";
    case KIND_MONSTER_PATROL:
        return "PatrolKill";
    case KIND_MIDDLE_BOSS:
        return "MiniBossKill";
    case KIND_BOSS:
        return "BossKill";
    default:
        return nullptr;
    }
}

std::string LoginOf(const CCharacter& kCharacter)
{
    const auto* pHero = kCharacter.GetKind() == KIND_HERO ? Sdk::DynamicCast<CHero>(&kCharacter) : nullptr;
    return pHero ? pHero->GetLogin() : std::string();
}
} // namespace

void CCharacter::WriteAttackLog(const std::string& strText) const
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    const std::string strPath = pHost ? pHost->GetAttackLogPath() : std::string();
    if (strPath.empty() || strText.empty())
        return;
    CActorMatch* pMatch = GetMatch();
    const bool bFirst = pMatch && !pMatch->IsAttackLogStarted();
    if (pMatch)
        pMatch->SetAttackLogStarted();
    // The first entry of a match empties the file and later ones append. With no match bFirst is
    // false, so the text is appended.
    std::FILE* pFile = std::fopen(strPath.c_str(), bFirst ? "w" : "a+");
    if (!pFile)
        return;
    std::fwrite(strText.data(), 1, strText.size(), pFile);
    std::fclose(pFile);
}

// iHitKind is read as well as written: HIT_PROJECTIL on entry is kept and skips the critical and
// fumble rules, while other values are replaced. An iSide outside the known range uses the profile
// of SIDE_UNKNOWN.
void CCharacter::GetDamage(CCharacter* pTarget, std::int32_t& iHitKind, float& fDamage, std::int32_t iSide)
{
    const std::size_t uiSide =
        static_cast<std::size_t>(iSide >= 0 && iSide <= SIDE_UNKNOWN ? iSide : static_cast<std::int32_t>(SIDE_UNKNOWN));
    const CDamageProfile& kProfile = m_kAttributes.m_akProfiles[uiSide];
    // The addend goes in before the factor: a minimum of 100 with addend 20 and factor 1.5 gives
    // 180, not 170.
    const float fMin = (GetDgMin() + kProfile.m_fMinAddend) * kProfile.m_fMinFactor;
    const float fMax = (GetDgMax() + kProfile.m_fMaxAddend) * kProfile.m_fMaxFactor;
    float fValue = GetRandSync("CCharacter::GetDamage-1", fMin, fMax);
    // Drawn before the projectile exit, so each hit consumes the same first two draws whatever its
    // kind; a fumble takes a third. Moving this call would change the sequence of draws.
    const float fRoll = GetRandSync("CCharacter::GetDamage-2", ROLL_MIN, ROLL_MAX);
    if (iHitKind == HIT_PROJECTIL)
    {
        fDamage = fValue;
        return;
    }
    const float fCritical = GetCr();
    const float fFumble = GetFb();
    std::string strLog = ATTACK_LOG_LINE;
    strLog += fCritical == 0.0f ? "X < Critique < X\n" : Sdk::Format("%f < Critique < %f\n", 0.0, D(fCritical));
    strLog +=
        fFumble == 0.0f ? "X < Fumble < X\n" : Sdk::Format("%f < Fumble < %f\n", D(ROLL_MAX - fFumble), D(ROLL_MAX));
    strLog += Sdk::Format("Random de degat entre (%f, %f) Resultat -> %f\nRandom CritFumbPous(%f)\n", D(GetDgMin()),
                          D(GetDgMax()), D(fValue), D(fRoll));
    WriteAttackLog(strLog);

    CHero* pHero = AsHero(this);
    // Criticals hold the low end of the roll and fumbles the high end. With fCritical 15 and
    // fFumble 5, rolls up to 15 are critical and rolls from 94 up are fumbles. If the ranges
    // overlap, the critical wins because it is tested first.
    if (fCritical >= fRoll)
    {
        iHitKind = HIT_CRITIQUE;
        fValue *= CRITICAL_FACTOR;
        if (pHero)
            pHero->AddStatistic("critic", 1.0f);
    }
    else if (ROLL_MAX - fFumble <= fRoll)
    {
        fValue = GetRandSync("CCharacter::GetDamage-3", FUMBLE_MIN, FUMBLE_MAX);
        iHitKind = HIT_FUMBLE;
        if (pHero)
            pHero->AddStatistic("fumble", 1.0f);
    }
    else
    {
        iHitKind = HIT_NORMAL;
    }
    fDamage = fValue;
    if (iHitKind == HIT_FUMBLE || !pTarget || m_iKind != KIND_HERO || !m_pPassiveAttackFx)
        return;
    const NiPoint3 kOwn = GetPosition();
    FXManager::GetInstance().LaunchOnCharacter(FXManager::PHASE_CONCENTRATION, this, m_pPassiveAttackFx,
                                               NiPoint3(kOwn.x, kOwn.y, 0.0f), pTarget);
}

// Applies one hit: a positive fAmount hurts and a negative one heals. pAttacker and pFxActor may
// both be null. bNoReturn and bNoSteal switch off the returned damage and the steals of this hit.
// Order matters: the amount is reduced, then capped at the remaining life, and the later steps use
// the capped value.
void CCharacter::TakeDamage(float fAmount, std::int32_t iDamageType, std::int32_t iHitKind, CCharacter* pAttacker,
                            const FXActor* pFxActor, bool bNoReturn, bool bNoSteal)
{
    CActorMatch* pMatch = GetMatch();
    if (pMatch && pMatch->IsRoundOver())
        return;

    // 2. The attack log entry: the parties, then the hit.
    std::string strLog;
    const CHero* pAttackerHero = AsHero(pAttacker);
    const bool bVictimHero = m_iKind == KIND_HERO;
    if (pAttackerHero && bVictimHero)
        strLog = Sdk::Format("%s (Login = %s)", pAttacker->GetName().c_str(), LoginOf(*pAttacker).c_str()) +
                 Sdk::Format("attack %s (Login = %s) ", m_strName.c_str(), LoginOf(*this).c_str());
    else if (pAttacker && bVictimHero)
        strLog = Sdk::Format("%s attack %s (Login = %s)", pAttacker->GetName().c_str(), m_strName.c_str(),
                             LoginOf(*this).c_str());
    else if (pAttackerHero)
        strLog = Sdk::Format("%s (Login = %s) attack %s", pAttacker->GetName().c_str(), LoginOf(*pAttacker).c_str(),
                             m_strName.c_str());
    else
        strLog = (pAttacker ? Sdk::Format("%s attack ", pAttacker->GetName().c_str()) : std::string()) + m_strName;
    const FX* pFx = pFxActor ? pFxActor->GetFx() : nullptr;
    const std::string strHit = Sdk::Format(
        " (Godmode %d, IsInLife %d)\nHit type = %s(%s), Damage Type = %s, Armor = %f and Resist %f\nLife target "
        "before = %f\n",
        m_kAttributes.m_bGodmode ? 1 : 0, HasNoLife() ? 1 : 0, GetHitKindName(iHitKind),
        pFx ? pFx->GetName().c_str() : "", GetDamageTypeName(iDamageType), D(GetAr()), D(GetRe()), D(m_fLife));
    strLog += strHit;
    strLog += iHitKind == HIT_FUMBLE ? std::string(ATTACK_LOG_LINE) + "\n"
                                     : Sdk::Format("Damage before calcul = %f, and after ", D(fAmount));

    // 3.
    if (m_kAttributes.m_bGodmode || HasNoLife() || m_bBomb)
    {
        WriteAttackLog(strLog);
        return;
    }

    // 4. and 5.
    const bool bMelee = pAttacker && (!pFx || pFx->m_bUseLauncherAttribute);
    // Armour and resistance are percentages: 200 physical damage against an armour of 25 leaves
    // 150. Other types, such as DAMAGE_PURE, pass unreduced.
    if (iDamageType == DAMAGE_PHYSIC)
        fAmount -= GetAr() * fAmount / 100.0f;
    else if (iDamageType == DAMAGE_MAGIC)
        fAmount -= GetRe() * fAmount / 100.0f;

    // 6. Hit effects; the markers are shown by the in-match interface.
    float fManaDamage = 0.0f;
    // bMelee also covers an FX hit whose FX uses the launcher's attributes. It implies that
    // pAttacker is set, which is why the branches on it dereference pAttacker without a test.
    if (bMelee)
    {
        if (iHitKind == HIT_FUMBLE && !pAttacker->HasNoLife())
        {
            // A fumble costs the attacker the same amount, already reduced by the victim's armour
            // or resistance. It goes through SetLife and not TakeDamage, so the attacker's own
            // armour plays no part and its death has to be checked here.
            pAttacker->SetLife(pAttacker->GetLife() - fAmount);
            if (pAttacker->HasNoLife())
                pAttacker->Die(nullptr);
        }
        fManaDamage = pAttacker->GetManaDamage();
    }
    else if (pFxActor)
    {
        fManaDamage = pFxActor->GetManaDamage();
    }

    // 8. and 9.
    if (fAmount > m_fLife)
        fAmount = m_fLife;
    // The cap above makes statistics, steals and returned damage count only life really lost: a
    // hit of 500 on 300 life continues as 300.
    if (fAmount > 0.0f)
        PlaySoundSlot(iHitKind == HIT_CRITIQUE ? SOUND_HURT_CRITIC : SOUND_HURT_NORMAL);
    if (CHero* pCredited = pAttacker != this ? AsHero(pAttacker) : nullptr)
    {
        if (fAmount > 0.0f)
        {
            pCredited->AddStatistic("damagegiven", fAmount / STATISTIC_SCALE);
        }
        else if (fAmount < 0.0f)
        {
            // Healing is credited up to the missing life: -500 on a character at 900 of 1000
            // counts 100, which adds 0.1.
            const float fMissing = GetMaxLife() - m_fLife;
            const float fHeal = -fAmount < fMissing ? -fAmount : fMissing;
            pCredited->AddStatistic("healgiven", fHeal / STATISTIC_SCALE);
        }
    }

    // 10.
    SetLife(m_fLife - fAmount);
    if (CActorMatch* pMatch = GetActorMatch(); pMatch && fAmount != 0.0f)
        pMatch->ReportValue(this, 2, fAmount, 0, 4);

    // 11.
    if (GetDamageReturned() != 0.0f && pAttacker && !bNoReturn && bMelee)
    {
        // Only a hit from an action range between 0 and 1 is returned. The return is pure, so
        // armour does not lessen it: a factor of 0.2 on 100 damage costs 20. It passes bNoReturn
        // as true; otherwise two characters that both return damage would strike each other in
        // nested calls.
        const float fRange = pAttacker->GetActionRange();
        if (fRange >= 0.0f && fRange <= 1.0f)
            pAttacker->TakeDamage(GetDamageReturned() * fAmount, DAMAGE_PURE, HIT_NORMAL, this, nullptr, true, false);
    }

    // 12.
    if (!bNoSteal)
        ApplySteals(fAmount, fManaDamage, pAttacker, pFxActor, bMelee);

    // 13. The attack FX of the curse are shown with the match's reservoir effects.
    if (bMelee && (pAttacker->GetStateBits() & STATE_CURSE) != 0)
    {
        // The cursed attacker pays for having struck. The hit on it names no attacker, so the
        // nested call is not melee and cannot reach this step again, nor the death curse below.
        const CCharacterAttributes& kCursed = pAttacker->GetAttributes();
        pAttacker->TakeDamage(kCursed.m_afCurses[CURSE_ATTACK_PV], DAMAGE_PURE, HIT_NORMAL, nullptr, nullptr, false,
                              false);
        // A curse that empties the attacker's life has killed it, without killer, in that TakeDamage.
        pAttacker->UseMana(kCursed.m_afCurses[CURSE_ATTACK_MANA]);
    }

    // 14.
    if (m_iKind == KIND_HERO && m_bResting && (!pAttacker || pAttacker->GetTeam() != GetTeam()))
        SetResting(false);

    // 15.
    strLog += Sdk::Format("%f\nLife target after = %f\n", D(fAmount), D(m_fLife)) + ATTACK_LOG_LINE + "\n";
    // Written after the nested TakeDamage calls, so the entries of returned damage and curses
    // stand before this one in the file.
    WriteAttackLog(strLog);

    // 16.
    if (m_fLife > 0.0f)
        return;
    // A victim that dies cursed makes the attacker pay before Die runs, so the attacker may itself
    // be dead when it is passed on as the killer.
    if ((m_uiStateBits & STATE_CURSE) != 0 && pAttacker)
    {
        pAttacker->TakeDamage(m_kAttributes.m_afCurses[CURSE_DEATH_PV], DAMAGE_PURE, HIT_NORMAL, nullptr, nullptr,
                              false, false);
        pAttacker->UseMana(m_kAttributes.m_afCurses[CURSE_DEATH_MANA]);
    }
    Die(pAttacker);
}

// Runs on the victim, with the capped loss of life from TakeDamage. With bMelee set pAttacker must
// not be null and the rates are the attacker's; otherwise they come from the FX and its launcher
// gains.
void CCharacter::ApplySteals(float fAmount, float fManaDamage, CCharacter* pAttacker, const FXActor* pFxActor,
                             bool bMelee)
{
    // A dead character regains nothing: only a respawn gives it life again.
    if (bMelee)
    {
        SetMana(m_fMana - fManaDamage);
        if (pAttacker->HasNoLife())
            return;
        pAttacker->SetLife(pAttacker->GetLife() + fAmount * pAttacker->GetLifeStealFromLife() +
                           fManaDamage * pAttacker->GetLifeStealFromMana());
        pAttacker->SetMana(pAttacker->GetMana() + fManaDamage * pAttacker->GetManaStealFromMana() +
                           fAmount * pAttacker->GetManaStealFromLife());
        return;
    }
    const FX* pFx = pFxActor ? pFxActor->GetFx() : nullptr;
    CCharacter* pLauncher = pFxActor ? pFxActor->GetLauncher() : nullptr;
    if (!pFx || !pLauncher || pLauncher->HasNoLife())
        return;
    pLauncher->SetLife(pLauncher->GetLife() + fAmount * pFx->m_fLifeStealFromLife +
                       fManaDamage * pFx->m_fLifeStealFromMana);
    pLauncher->SetMana(pLauncher->GetMana() + fManaDamage * pFx->m_fManaStealFromMana +
                       fAmount * pFx->m_fManaStealFromLife);
}

void CCharacter::Die(CCharacter* pKiller)
{
    m_fLife = 0.0f;
    // The body plays its death clip; the death state hands it back after.
    StateOrders::CheckChangedState<CCharacterStateDeath>(*this);
    OnDeath(pKiller);
    m_bPendingRemoval = false;
}

void CCharacter::OnCaughtByDoor(const CMecanism* pDoor)
{
    if (HasNoLife())
        return;
    // The door's line replaces the kill line of a death without killer.
    CActorMatch* pMatch = GetActorMatch();
    // OnDeath runs inside Die and reads this flag to leave out ReportKill, so it must be up for
    // exactly that call.
    m_bDoorDeath = true;
    Die(nullptr);
    m_bDoorDeath = false;
    if (pMatch)
        pMatch->ReportDoorKill(pDoor, this);
}

void CCharacter::OnDeath(CCharacter* pKiller)
{
    AppendTurnLogF("SetCurrentCommand (CCharacter::OnDeath) %s (%d)", LogName().c_str(), GetCharacterId());
    SetCurrentCommand(CCommandInfos());
    RemoveStateFX(false);
    CHero* pHero = AsHero(pKiller);
    const char* szStatistic = KillStatistic(m_iKind);
    if (pHero && !m_bDisconnected && szStatistic)
        pHero->AddStatistic(szStatistic, 1.0f);
    if (CActorMatch* pMatch = GetActorMatch())
    {
        if (!m_bDoorDeath)
            pMatch->ReportKill(pKiller, this);
        pMatch->OnCharacterDeath(this, GetDeathValue());
    }
}

void CCharacter::StepRegen(float fDt)
{
    m_fTotalVRegenV -= fDt;
    if (m_fTotalVRegenV <= 0.0f)
    {
        // The credit is worked out before SetLife, because CreditRegeneration needs the life from
        // before the gain to find the excess.
        const float fRegen = GetRegenV();
        if (m_iKind == KIND_HERO && m_fLife < GetMaxLife())
            CreditRegeneration(fRegen);
        SetLife(m_fLife + fRegen);
        // The countdown restarts at the full period and drops any overshoot, so one call gives one
        // gain at most, however large fDt is.
        m_fTotalVRegenV = GetVRegenV();
    }
    m_fTotalVRegenM -= fDt;
    if (m_fTotalVRegenM <= 0.0f)
    {
        SetMana(m_fMana + GetRegenM());
        m_fTotalVRegenM = GetVRegenM();
    }
}

void CCharacter::CreditRegeneration(float fGained)
{
    // The excess over the maximum is taken from the largest giver first,
    // then from the others in their order.
    std::vector<CRegenGiver> vkGivers;
    // The givers are copied, so the reductions below last for this gain only and the attributes
    // keep their amounts.
    vkGivers.reserve(m_kAttributes.m_vkOtherGivers.size() + 1);
    vkGivers.push_back(m_kAttributes.m_kLargestGiver);
    vkGivers.insert(vkGivers.end(), m_kAttributes.m_vkOtherGivers.begin(), m_kAttributes.m_vkOtherGivers.end());
    // With 950 of 1000 life and a gain of 100 the excess is 50: a largest giver of 60 keeps 10 and
    // is credited 0.01, and the others keep all of theirs.
    float fExcess = m_fLife + fGained - GetMaxLife();
    for (CRegenGiver& kGiver : vkGivers)
    {
        if (fExcess <= 0.0f)
            break;
        const float fTaken = kGiver.m_fAmount < fExcess ? kGiver.m_fAmount : fExcess;
        if (fTaken <= 0.0f)
            continue;
        kGiver.m_fAmount -= fTaken;
        fExcess -= fTaken;
    }
    for (const CRegenGiver& kGiver : vkGivers)
    {
        CHero* pGiver = AsHero(kGiver.m_kHero.Get());
        if (pGiver && pGiver != this && kGiver.m_fAmount > 0.0f)
            pGiver->AddStatistic("healgiven", kGiver.m_fAmount / STATISTIC_SCALE);
    }
}

void CCharacter::StepRest(float fDt)
{
    // Rest pays by whole seconds and the remainder waits: 2.5 accumulated gives two gains and
    // leaves 0.5. m_bResting is tested again each turn, so a rest that ends inside the loop pays
    // no more.
    m_kAttributes.m_fRestAccumulator += fDt;
    while (m_bResting && m_kAttributes.m_fRestAccumulator >= 1.0f)
    {
        m_kAttributes.m_fRestAccumulator -= 1.0f;
        ++m_kAttributes.m_iRestSeconds;
        SetLife(m_fLife + REST_GAIN_PER_SECOND);
        SetMana(m_fMana + REST_GAIN_PER_SECOND);
        if ((m_fLife >= GetMaxLife() && m_fMana >= GetMaxMana()) || m_kAttributes.m_iRestSeconds >= REST_MAX_SECONDS)
            SetResting(false);
    }
}
} // namespace Thalk
