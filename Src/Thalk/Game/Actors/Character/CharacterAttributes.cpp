/*
 * Computes a character's effective attributes from base values, state effects, equipment and
 * temporary bonuses, and keeps life and mana within their maximums. Base values live partly in
 * members and partly in m_kAttributes.m_afBase; BaseMember decides which, and GetBaseValue and
 * SetBaseValue hide the difference. Most getters go through SumOf or StealOf, which add the
 * contributions and clamp the result once. Contributions are read at each call, so a changed bonus
 * shows at once in the getters, but the stored life and mana are bounded only when they are set.
 */
#include "Thalk/Game/Actors/Character/Character.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"

#include <cmath>
#include <iterator>

namespace Thalk
{
namespace
{
constexpr float SCALED_STAT_FACTOR = 1000.0f;
constexpr std::int32_t DEATH_VALUE_CONSTANT = 3083;
constexpr std::int32_t DEATH_VALUE_ADDEND = 1000;
// Shown value = 30 - 10 x VA, so a VA of 1 is shown as 20, the base it is compared with.
constexpr float VA_DISPLAY_OFFSET = 30.0f;
constexpr float VA_DISPLAY_FACTOR = 10.0f;
constexpr float VA_DISPLAY_BASE = 20.0f;

// The limits of the attribute codes 2 to 18, by code.
constexpr ECharacterAttribute LIMIT_OF_CODE[] = {
    ECharacterAttribute::RegenM,
    ECharacterAttribute::RegenV,
    ECharacterAttribute::VRegenV,
    ECharacterAttribute::VRegenM,
    ECharacterAttribute::VD,
    ECharacterAttribute::VA,
    ECharacterAttribute::DgMin,
    ECharacterAttribute::DgMax,
    ECharacterAttribute::Ar,
    ECharacterAttribute::Re,
    ECharacterAttribute::Critique,
    ECharacterAttribute::Fumble,
    ECharacterAttribute::LifeStealFromLife,
    ECharacterAttribute::ManaStealFromMana,
    ECharacterAttribute::LifeStealFromMana,
    ECharacterAttribute::ManaStealFromLife,
    ECharacterAttribute::ManaDamage,
};
// Also the offset into LIMIT_OF_CODE: code 12 reads entry 10, Critique. The first and last clamped
// codes must match the ends of that table.
constexpr std::int32_t FIRST_CLAMPED = ATTRIBUTE_REGEN_M;
constexpr std::int32_t LAST_CLAMPED = ATTRIBUTE_MANA_DAMAGE;
constexpr std::int32_t LAST_DISPLAYED = ATTRIBUTE_FB;

// The displayed attributes' current values.
float CurrentValue(const CCharacter& kCharacter, std::int32_t iAttribute)
{
    // These getters return the effective, already summed value, not the base. A code without a
    // case yields 0.
    switch (iAttribute)
    {
    case ATTRIBUTE_REGEN_M:
        return kCharacter.GetRegenM();
    case ATTRIBUTE_REGEN_V:
        return kCharacter.GetRegenV();
    case ATTRIBUTE_VREGEN_V:
        return kCharacter.GetVRegenV();
    case ATTRIBUTE_VREGEN_M:
        return kCharacter.GetVRegenM();
    case ATTRIBUTE_VD:
        return kCharacter.GetVD();
    case ATTRIBUTE_VA:
        return kCharacter.GetVA();
    case ATTRIBUTE_DG_MIN:
        return kCharacter.GetDgMin();
    case ATTRIBUTE_DG_MAX:
        return kCharacter.GetDgMax();
    case ATTRIBUTE_AR:
        return kCharacter.GetAr();
    case ATTRIBUTE_RE:
        return kCharacter.GetRe();
    case ATTRIBUTE_CR:
        return kCharacter.GetCr();
    case ATTRIBUTE_FB:
        return kCharacter.GetFb();
    default:
        return 0.0f;
    }
}

bool IsClamped(std::int32_t iAttribute)
{
    return iAttribute >= FIRST_CLAMPED && iAttribute <= LAST_CLAMPED;
}
} // namespace

// Converts the attribute code into its limit and passes the value to the overload taking
// ECharacterAttribute. A code outside 2 to 18 asserts and gives 0.
float CCharacter::ClampStat(std::int32_t iAttribute, float fValue) const
{
    if (!IsClamped(iAttribute))
    {
        SDK_ASSERT_TEXT(false, "false", "Can't find the charac");
        return 0.0f;
    }
    return ClampStat(LIMIT_OF_CODE[iAttribute - FIRST_CLAMPED], fValue);
}

// Differs from ClampStat on a code without a limit: fOut keeps its previous value instead of
// becoming 0.
void CCharacter::ClampStatInto(std::int32_t iAttribute, float& fOut, float fValue) const
{
    if (!IsClamped(iAttribute))
    {
        SDK_ASSERT_TEXT(false, "false", "Can't find the charac");
        return;
    }
    fOut = ClampStat(LIMIT_OF_CODE[iAttribute - FIRST_CLAMPED], fValue);
}

// Gives the member holding the base value for codes 0 to 13, or null for a code whose base is not
// a member. The table is indexed directly by code, so its order must follow EAttribute.
float CCharacter::*CCharacter::BaseMember(std::int32_t iAttribute)
{
    static float CCharacter::*const BASE_MEMBERS[] = {
        &CCharacter::m_fLifeMax,  &CCharacter::m_fManaMax, &CCharacter::m_fRegenM, &CCharacter::m_fRegenV,
        &CCharacter::m_fVRegenV,  &CCharacter::m_fVRegenM, &CCharacter::m_fVD,     &CCharacter::m_fVA,
        &CCharacter::m_fDgMin,    &CCharacter::m_fDgMax,   &CCharacter::m_fAr,     &CCharacter::m_fRe,
        &CCharacter::m_fCritique, &CCharacter::m_fFumble};
    if (iAttribute < 0 || iAttribute >= static_cast<std::int32_t>(std::size(BASE_MEMBERS)))
        return nullptr;
    return BASE_MEMBERS[iAttribute];
}

// Codes 0 to 13 come from members and 14 to 20 from m_afBase; anything else gives 0. The range
// check comes first because a null from BaseMember also covers codes that would overrun the array.
float CCharacter::GetBaseValue(std::int32_t iAttribute) const
{
    if (iAttribute < 0 || iAttribute >= static_cast<std::int32_t>(ATTRIBUTE_COUNT))
        return 0.0f;
    if (float CCharacter::*pMember = BaseMember(iAttribute))
        return this->*pMember;
    return m_kAttributes.m_afBase[static_cast<std::size_t>(iAttribute)];
}

void CCharacter::SetBaseValue(std::int32_t iAttribute, float fValue)
{
    if (iAttribute < 0 || iAttribute >= static_cast<std::int32_t>(ATTRIBUTE_COUNT))
        return;
    // The maximums of life and mana and codes 19 and 20 have no limit in the table, so they are
    // stored as given. Calling ClampStat on them would assert and store 0.
    const float fClamped = IsClamped(iAttribute) ? ClampStat(iAttribute, fValue) : fValue;
    if (float CCharacter::*pMember = BaseMember(iAttribute))
        this->*pMember = fClamped;
    else
        m_kAttributes.m_afBase[static_cast<std::size_t>(iAttribute)] = fClamped;
}

// Clamps only the final sum, so a large bonus can offset a large malus: base 2, state effects 1,
// equipment 3 and temporary 0.5 make 6.5 before the limit. The code must be one of 2 to 18, since
// it indexes the arrays unchecked.
float CCharacter::SumOf(std::int32_t iAttribute, float fBase, bool bEquipment, bool bTemporary) const
{
    const auto i = static_cast<std::size_t>(iAttribute);
    float fSum = fBase + m_kAttributes.m_afStateFx[i];
    if (bEquipment)
        fSum += m_kAttributes.m_afEquipment[i];
    // The active flag need not be tested, because ending the bonus fills these values with 0.
    if (bTemporary)
        fSum += m_kAttributes.m_afTemporary[i];
    return ClampStat(iAttribute, fSum);
}

// A non-zero override replaces both base and state effects, but is still clamped. With base 5 and
// state effects 3 the value is 8; an override of 20 makes it 20 before the limit. An override of 0
// means none, so it cannot force the result to 0.
float CCharacter::StealOf(std::int32_t iAttribute, float fBase) const
{
    const auto i = static_cast<std::size_t>(iAttribute);
    const float fOverride = m_kAttributes.m_afOverride[i];
    return ClampStat(iAttribute, fOverride != 0.0f ? fOverride : fBase + m_kAttributes.m_afStateFx[i]);
}

// Added up directly rather than through SumOf, which would end in ClampStat and assert for this
// code. Temporary bonuses do not count towards the maximum.
float CCharacter::GetMaxLife() const
{
    return m_fLifeMax + m_kAttributes.m_afStateFx[ATTRIBUTE_PV_MAX] + m_kAttributes.m_afEquipment[ATTRIBUTE_PV_MAX];
}

float CCharacter::GetMaxMana() const
{
    return m_fManaMax + m_kAttributes.m_afStateFx[ATTRIBUTE_PM_MAX] + m_kAttributes.m_afEquipment[ATTRIBUTE_PM_MAX];
}

float CCharacter::GetRegenV() const
{
    return SumOf(ATTRIBUTE_REGEN_V, m_fRegenV, true, true);
}
float CCharacter::GetRegenM() const
{
    return SumOf(ATTRIBUTE_REGEN_M, m_fRegenM, true, true);
}
// Equipment is left out of this sum, as it is for VRegenM, VD and VA; values set there in
// m_afEquipment have no effect on these four.
float CCharacter::GetVRegenV() const
{
    return SumOf(ATTRIBUTE_VREGEN_V, m_fVRegenV, false, true);
}
float CCharacter::GetVRegenM() const
{
    return SumOf(ATTRIBUTE_VREGEN_M, m_fVRegenM, false, true);
}
float CCharacter::GetVD() const
{
    // The boost replaces the whole sum, so state effects and limits do not apply while it is on.
    return m_bSpeedBoost ? FAST_RUN_SPEED : SumOf(ATTRIBUTE_VD, m_fVD, false, true);
}
float CCharacter::GetVA() const
{
    return SumOf(ATTRIBUTE_VA, m_fVA, false, true);
}
float CCharacter::GetDgMin() const
{
    return SumOf(ATTRIBUTE_DG_MIN, m_fDgMin, true, true);
}
float CCharacter::GetDgMax() const
{
    return SumOf(ATTRIBUTE_DG_MAX, m_fDgMax, true, true);
}
float CCharacter::GetAr() const
{
    return SumOf(ATTRIBUTE_AR, m_fAr, true, true);
}
float CCharacter::GetRe() const
{
    return SumOf(ATTRIBUTE_RE, m_fRe, true, true);
}
float CCharacter::GetCr() const
{
    return SumOf(ATTRIBUTE_CR, m_fCritique, true, true);
}
float CCharacter::GetFb() const
{
    return SumOf(ATTRIBUTE_FB, m_fFumble, true, true);
}

float CCharacter::GetLifeStealFromLife() const
{
    return StealOf(ATTRIBUTE_LIFE_STEAL_FROM_LIFE, m_kAttributes.m_afBase[ATTRIBUTE_LIFE_STEAL_FROM_LIFE]);
}

float CCharacter::GetManaStealFromMana() const
{
    return StealOf(ATTRIBUTE_MANA_STEAL_FROM_MANA, m_kAttributes.m_afBase[ATTRIBUTE_MANA_STEAL_FROM_MANA]);
}

float CCharacter::GetManaStealFromLife() const
{
    return StealOf(ATTRIBUTE_MANA_STEAL_FROM_LIFE, m_kAttributes.m_afBase[ATTRIBUTE_MANA_STEAL_FROM_LIFE]);
}

float CCharacter::GetLifeStealFromMana() const
{
    return StealOf(ATTRIBUTE_LIFE_STEAL_FROM_MANA, m_kAttributes.m_afBase[ATTRIBUTE_LIFE_STEAL_FROM_MANA]);
}

float CCharacter::GetManaDamage() const
{
    return StealOf(ATTRIBUTE_MANA_DAMAGE, m_kAttributes.m_afBase[ATTRIBUTE_MANA_DAMAGE]);
}

// Comes from state effects alone: the base value, equipment and limits play no part.
float CCharacter::GetDamageReturned() const
{
    return m_kAttributes.m_afStateFx[ATTRIBUTE_DAMAGE_RETURNED];
}

std::int32_t CCharacter::GetTrapNumberBonus() const
{
    // Kept as an integer of its own, apart from the float slot that code 20 has in m_afStateFx.
    return m_kAttributes.m_iStateFxTrapNumberBonus;
}

// The bound is the maximum at the time of the call. If a bonus ends later and lowers the maximum,
// m_fLife stays as it is until the next SetLife.
void CCharacter::SetLife(float fLife)
{
    const float fMax = GetMaxLife();
    m_fLife = fLife > fMax ? fMax : (fLife < 0.0f ? 0.0f : fLife);
}

void CCharacter::SetMana(float fMana)
{
    const float fMax = GetMaxMana();
    m_fMana = fMana > fMax ? fMax : (fMana < 0.0f ? 0.0f : fMana);
}

float CCharacter::GetLifeRatio() const
{
    const float fMax = GetMaxLife();
    // A maximum of 0 gives a ratio of 0 instead of a division by zero.
    return fMax == 0.0f ? 0.0f : m_fLife / fMax;
}

// Spending more than is left empties the mana without reporting it: 5 minus 8 leaves 0. A caller
// that needs the full amount has to check beforehand.
void CCharacter::UseMana(float fAmount)
{
    if (m_kAttributes.m_bGodmode)
        return;
    m_fMana = m_fMana - fAmount < 0.0f ? 0.0f : m_fMana - fAmount;
}

bool CCharacter::HasNoLife() const
{
    if (m_iKind == KIND_TREASURE || m_iKind == KIND_CASE)
        return false;
    return m_fLife <= 0.0f;
}

// Outside codes 2 to 13 the result is 0 and iTrend is not written.
float CCharacter::GetStatDisplay(std::int32_t iAttribute, std::int32_t& iTrend) const
{
    if (iAttribute < FIRST_CLAMPED || iAttribute > LAST_DISPLAYED)
        return 0.0f;
    float fValue = CurrentValue(*this, iAttribute);
    float fBase = GetBaseValue(iAttribute);
    // The shown scale runs opposite to VA: 1.5 is shown as 15, below the fixed 20, so the trend is
    // 1. The comparison uses that fixed value and not the character's own base.
    if (iAttribute == ATTRIBUTE_VA)
    {
        fValue = VA_DISPLAY_OFFSET - VA_DISPLAY_FACTOR * fValue;
        fBase = VA_DISPLAY_BASE;
    }
    // Trend codes: 1 below the base, 0 above it, 2 equal.
    iTrend = fValue < fBase ? 1 : (fValue > fBase ? 0 : 2);
    return fValue;
}

std::int32_t CCharacter::GetScaledStat() const
{
    // Rounds up to the next multiple of 100: a VA of 1.23 becomes 12.3, then 13, then 1300.
    return static_cast<std::int32_t>(std::ceil(GetVA() * SCALED_STAT_FACTOR / 100.0f)) * 100;
}

std::int32_t CCharacter::GetDeathValue() const
{
    return DEATH_VALUE_CONSTANT + DEATH_VALUE_ADDEND;
}

void CCharacter::SetResting(bool bResting)
{
    // The counters restart only on the change into rest, so repeating the call with true while
    // resting keeps the progress made.
    if (bResting && !m_bResting)
    {
        m_kAttributes.m_fRestAccumulator = 0.0f;
        m_kAttributes.m_iRestSeconds = 0;
    }
    m_bResting = bResting;
}

// Switching on sets just the flag; the values and the timer have to be filled in separately.
// Switching off clears both, which takes the bonus out of SumOf at once.
void CCharacter::SetTemporaryBonusActive(bool bActive)
{
    m_kAttributes.m_bTemporaryActive = bActive;
    if (bActive)
        return;
    m_kAttributes.m_afTemporary.fill(0.0f);
    m_kAttributes.m_fTemporaryTimer = 0.0f;
}

void CCharacter::StepTemporaryBonus(float fDt)
{
    if (!m_kAttributes.m_bTemporaryActive)
        return;
    m_kAttributes.m_fTemporaryTimer -= fDt;
    // The bonus ends below 0, not at 0: a timer of 1 stepped by 0.5 still holds at 0 after two
    // steps and ends on the third.
    if (m_kAttributes.m_fTemporaryTimer < 0.0f)
        SetTemporaryBonusActive(false);
}

std::string CCharacter::GetStatsText() const
{
    const std::string strDashes(71, '-');
    // Widens each float explicitly to the double that %.2f expects.
    const auto D = [](float f) { return static_cast<double>(f); };
    std::string strText = strDashes + "\n";
    strText += Sdk::Format("LifeMax         = %.2f,   ManaMax         = %.2f\n", D(GetMaxLife()), D(GetMaxMana()));
    strText += Sdk::Format("RegenLife       = %.2f,   RegenMana       = %.2f\n", D(GetRegenV()), D(GetRegenM()));
    strText += Sdk::Format("SpeedRegenLife  = %.2f,   SpeedRegenMana  = %.2f\n", D(GetVRegenV()), D(GetVRegenM()));
    strText += Sdk::Format("SpeedRegenMana  = %.2f\n", D(GetVRegenM()));
    strText += Sdk::Format("DgMinAttack     = %.2f,   DgMaxAttack     = %.2f\n", D(GetDgMin()), D(GetDgMax()));
    strText += Sdk::Format("SpeedMove       = %.2f\n", D(GetVD()));
    strText += Sdk::Format("Port            = %.2f\n", D(GetBaseActionRange()));
    strText += Sdk::Format("Armor           = %.2f\n", D(GetAr()));
    strText += Sdk::Format("Resist          = %.2f\n", D(GetRe()));
    strText += Sdk::Format("Critique        = %.2f\n", D(GetCr()));
    strText += Sdk::Format("Fumble          = %.2f\n", D(GetFb()));
    return strText + strDashes;
}
} // namespace Thalk
