/*
 * Pins the arithmetic of a character's statistics: a value is built from a base, a state FX, an
 * equipment and a temporary part, then held to limits, and a non-zero override can take its place.
 * The tests either write the parts straight into the attribute arrays or go through SetBaseValue,
 * which clamps on its own, and read the result back through the getters, the statistics window or
 * the text. Characters come from the fixture's Fighter, with maxima of 200 life and 100 mana
 * unless a test gives others.
 */
#include "AttributeFixture.h"

#include <gtest/gtest.h>

namespace
{
using CharacterTest::CAttributeFixture;
using Thalk::CCharacter;

using CharacterAttributes = CAttributeFixture;

// The shipped limits: VD 0.5 to 7, VA 0.2 to 3, Ar and Re 0 to 90, Cr and Fb 0 to 100.
TEST_F(CharacterAttributes, EachGetterSumsItsPartsAndClampsToTheLimits)
{
    using Getter = float (CCharacter::*)() const;
    // A row gives a part a value even where the getter must ignore it. VD with base 3 and
    // equipment 2 stays 3, and life steal with 7 in both equipment and temporary stays 0.25 + 0.5
    // = 0.75.
    const struct
    {
        const char* m_szName;
        Getter m_pGetter;
        std::int32_t m_iCode;
        float m_fBase;
        float m_fStateFx;
        float m_fEquipment;
        float m_fTemporary;
        float m_fExpected;
    } akCases[] = {
        {"Ar all four parts", &CCharacter::GetAr, Thalk::ATTRIBUTE_AR, 10, 20, 5, 3, 38},
        {"Ar above its maximum", &CCharacter::GetAr, Thalk::ATTRIBUTE_AR, 80, 20, 0, 0, 90},
        {"Re below its minimum", &CCharacter::GetRe, Thalk::ATTRIBUTE_RE, 10, -30, 0, 0, 0},
        {"VD below its minimum", &CCharacter::GetVD, Thalk::ATTRIBUTE_VD, 3, -5, 0, 0, 0.5f},
        {"VD has no equipment part", &CCharacter::GetVD, Thalk::ATTRIBUTE_VD, 3, 0, 2, 0, 3},
        {"VA has no equipment part", &CCharacter::GetVA, Thalk::ATTRIBUTE_VA, 1, 0.5f, 2, 0.25f, 1.75f},
        {"VRegenV state FX and temporary", &CCharacter::GetVRegenV, Thalk::ATTRIBUTE_VREGEN_V, 1, 1, 5, 1, 3},
        {"RegenV all four parts", &CCharacter::GetRegenV, Thalk::ATTRIBUTE_REGEN_V, 2, 4, 1, 1, 8},
        {"Cr above 100", &CCharacter::GetCr, Thalk::ATTRIBUTE_CR, 15, 100, 0, 0, 100},
        {"Fb with equipment", &CCharacter::GetFb, Thalk::ATTRIBUTE_FB, 3, 0, 2, 0, 5},
        {"DgMax all four parts", &CCharacter::GetDgMax, Thalk::ATTRIBUTE_DG_MAX, 14, 1, 2, 3, 20},
        {"life steal base and state FX only", &CCharacter::GetLifeStealFromLife, Thalk::ATTRIBUTE_LIFE_STEAL_FROM_LIFE,
         0.25f, 0.5f, 7, 7, 0.75f},
        {"mana damage state FX only", &CCharacter::GetManaDamage, Thalk::ATTRIBUTE_MANA_DAMAGE, 0, 5, 0, 0, 5},
        {"damage returned unclamped", &CCharacter::GetDamageReturned, Thalk::ATTRIBUTE_DAMAGE_RETURNED, 0, 0.5f, 0, 0,
         0.5f},
        {"life maximum unclamped", &CCharacter::GetMaxLife, Thalk::ATTRIBUTE_PV_MAX, 1000, 20, 10, 0, 1030},
    };
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        Thalk::CCharacterAttributes& kAttributes = pCharacter->GetAttributes();
        // One character serves all rows, so every part is reset first; otherwise the 20 of one
        // row's state FX would leak into the next row's sum.
        kAttributes = Thalk::CCharacterAttributes();
        const auto i = static_cast<std::size_t>(kCase.m_iCode);
        // The base goes through the clamping setter while the other parts are written raw, so a
        // row's base has to lie within its limits to reach the sum unchanged.
        pCharacter->SetBaseValue(kCase.m_iCode, kCase.m_fBase);
        kAttributes.m_afStateFx[i] = kCase.m_fStateFx;
        kAttributes.m_afEquipment[i] = kCase.m_fEquipment;
        kAttributes.m_afTemporary[i] = kCase.m_fTemporary;
        EXPECT_FLOAT_EQ((pCharacter->*kCase.m_pGetter)(), kCase.m_fExpected);
    }
}

// The clamp on the stored base is separate from the clamp on the sum: 250 is stored as 90, so a
// later malus counts down from 90.
TEST_F(CharacterAttributes, ABaseValueIsClampedWhenSet)
{
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    pCharacter->SetBaseValue(Thalk::ATTRIBUTE_AR, 250.0f);
    EXPECT_EQ(pCharacter->GetBaseValue(Thalk::ATTRIBUTE_AR), 90.0f);
    pCharacter->SetBaseValue(Thalk::ATTRIBUTE_VD, 0.0f);
    EXPECT_EQ(pCharacter->GetBaseValue(Thalk::ATTRIBUTE_VD), 0.5f);
    pCharacter->SetBaseValue(Thalk::ATTRIBUTE_PV_MAX, 5000.0f);
    EXPECT_EQ(pCharacter->GetBaseValue(Thalk::ATTRIBUTE_PV_MAX), 5000.0f) << "the maxima have no limits";
}

TEST_F(CharacterAttributes, AnOverrideReplacesTheComputedStealWhenNotZero)
{
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    pCharacter->SetBaseValue(Thalk::ATTRIBUTE_MANA_STEAL_FROM_LIFE, 0.25f);
    EXPECT_EQ(pCharacter->GetManaStealFromLife(), 0.25f);
    // The override stands in for the sum and is not added to it: 0.75 comes back, not 0.25 + 0.75
    // = 1.
    pCharacter->GetAttributes().m_afOverride[Thalk::ATTRIBUTE_MANA_STEAL_FROM_LIFE] = 0.75f;
    EXPECT_EQ(pCharacter->GetManaStealFromLife(), 0.75f);
}

TEST_F(CharacterAttributes, ClampStatKnowsOnlyTheCodesTwoToEighteen)
{
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    EXPECT_EQ(pCharacter->ClampStat(std::int32_t{Thalk::ATTRIBUTE_VD}, 9.0f), 7.0f);
    EXPECT_EQ(pCharacter->ClampStat(std::int32_t{Thalk::ATTRIBUTE_MANA_DAMAGE}, -1.0f), 0.0f);
    // A code outside the range gives 0 and a log line, not the value passed in, so a caller can't
    // use ClampStat as a pass-through for the maxima.
    EXPECT_EQ(pCharacter->ClampStat(std::int32_t{Thalk::ATTRIBUTE_PM_MAX}, 9.0f), 0.0f);
    EXPECT_TRUE(m_game.LogHas("Can't find the charac"));
    // ClampStatInto treats an unknown code differently: the output keeps its old 3 and is set
    // neither to 50 nor to 0.
    float fOut = 3.0f;
    pCharacter->ClampStatInto(Thalk::ATTRIBUTE_DAMAGE_RETURNED, fOut, 50.0f);
    EXPECT_EQ(fOut, 3.0f);
    pCharacter->ClampStatInto(Thalk::ATTRIBUTE_AR, fOut, 95.0f);
    EXPECT_EQ(fOut, 90.0f);
}

TEST_F(CharacterAttributes, LifeAndManaStayBetweenZeroAndTheirMaxima)
{
    CCharacter* pCharacter = Fighter(200.0f, 100.0f);
    ASSERT_NE(pCharacter, nullptr);
    pCharacter->SetLife(500.0f);
    EXPECT_EQ(pCharacter->GetLife(), 200.0f);
    pCharacter->SetLife(-5.0f);
    EXPECT_EQ(pCharacter->GetLife(), 0.0f);
    EXPECT_TRUE(pCharacter->HasNoLife());
    // A quarter of the maximum: 50 / 200 = 0.25. Mana is still full here, so the first use below
    // leaves 100 - 30 = 70 and the second stops at 0.
    pCharacter->SetLife(50.0f);
    EXPECT_EQ(pCharacter->GetLifeRatio(), 0.25f);
    pCharacter->UseMana(30.0f);
    EXPECT_EQ(pCharacter->GetMana(), 70.0f);
    pCharacter->UseMana(300.0f);
    EXPECT_EQ(pCharacter->GetMana(), 0.0f);
    pCharacter->SetMana(60.0f);
    pCharacter->SetGodmode(true);
    pCharacter->UseMana(30.0f);
    EXPECT_EQ(pCharacter->GetMana(), 60.0f) << "godmode uses no mana";
}

TEST_F(CharacterAttributes, TreasuresAndCratesAreNeverWithoutLife)
{
    for (const std::int32_t iKind : {Thalk::KIND_TREASURE, Thalk::KIND_CASE})
    {
        // With a maximum of 0 the ratio must come out as 0, not as the NaN of 0 / 0, and these
        // kinds must not count as dead although their life is 0.
        CCharacter* pCharacter = Fighter(0.0f, 0.0f, iKind);
        ASSERT_NE(pCharacter, nullptr);
        EXPECT_FALSE(pCharacter->HasNoLife()) << iKind;
        EXPECT_EQ(pCharacter->GetLifeRatio(), 0.0f);
    }
}

TEST_F(CharacterAttributes, TheScaledAttackPeriodIsInWholeTenthsOfASecond)
{
    // The period is rounded up to the next tenth and given in milliseconds: 0.85 becomes 900 and
    // 2.01 becomes 2100. The exact tenths 0.8 and 1.4 must not be pushed up a step by float error.
    const struct
    {
        float m_fVA;
        std::int32_t m_iExpected;
    } akCases[] = {{1.4f, 1400}, {0.85f, 900}, {0.8f, 800}, {2.01f, 2100}};
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    for (const auto& kCase : akCases)
    {
        pCharacter->SetBaseValue(Thalk::ATTRIBUTE_VA, kCase.m_fVA);
        EXPECT_EQ(pCharacter->GetScaledStat(), kCase.m_iExpected) << kCase.m_fVA;
    }
    EXPECT_EQ(pCharacter->GetDeathValue(), 4083);
}

TEST_F(CharacterAttributes, TheStatisticsWindowShowsTheTrendAgainstTheBase)
{
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    // The trend is an output: 2 for a value equal to the base, 1 for one below it. The -1 is a
    // marker that shows whether the call wrote to it.
    std::int32_t iTrend = -1;
    EXPECT_EQ(pCharacter->GetStatDisplay(Thalk::ATTRIBUTE_AR, iTrend), 10.0f);
    EXPECT_EQ(iTrend, 2);
    pCharacter->GetAttributes().m_afStateFx[Thalk::ATTRIBUTE_AR] = -5.0f;
    EXPECT_EQ(pCharacter->GetStatDisplay(Thalk::ATTRIBUTE_AR, iTrend), 5.0f);
    EXPECT_EQ(iTrend, 1);
    // VA 1.4 shows 30 - 14 = 16 against 20.
    EXPECT_FLOAT_EQ(pCharacter->GetStatDisplay(Thalk::ATTRIBUTE_VA, iTrend), 16.0f);
    EXPECT_EQ(iTrend, 1);
    // The marker is set again because this statistic must leave the trend unwritten, which the old
    // 1 would hide.
    iTrend = -1;
    EXPECT_EQ(pCharacter->GetStatDisplay(Thalk::ATTRIBUTE_MANA_DAMAGE, iTrend), 0.0f);
    EXPECT_EQ(iTrend, -1);
}

TEST_F(CharacterAttributes, TheTemporaryBonusEndsWhenItsTimerRunsOut)
{
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    Thalk::CCharacterAttributes& kAttributes = pCharacter->GetAttributes();
    // The bonus needs its amount, its timer and the active flag. The first step leaves 1.0 - 0.6 =
    // 0.4 seconds, so the bonus holds; the second goes below zero and ends it.
    kAttributes.m_afTemporary[Thalk::ATTRIBUTE_AR] = 20.0f;
    kAttributes.m_fTemporaryTimer = 1.0f;
    pCharacter->SetTemporaryBonusActive(true);
    EXPECT_EQ(pCharacter->GetAr(), 30.0f);
    pCharacter->StepTemporaryBonus(0.6f);
    EXPECT_EQ(pCharacter->GetAr(), 30.0f);
    pCharacter->StepTemporaryBonus(0.6f);
    EXPECT_FALSE(kAttributes.m_bTemporaryActive);
    EXPECT_EQ(pCharacter->GetAr(), 10.0f);
}

TEST_F(CharacterAttributes, TheStatisticsTextHasItsLines)
{
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    const std::string strText = pCharacter->GetStatsText();
    // rfind with position 0 matches at the start of the text alone. The last 72 characters are a
    // line break and 71 dashes, so no line break may follow the closing rule.
    EXPECT_EQ(strText.rfind(std::string(71, '-') + "\nLifeMax         = 200.00,   ManaMax         = 100.00\n", 0), 0u);
    EXPECT_NE(strText.find("Armor           = 10.00\n"), std::string::npos);
    EXPECT_EQ(strText.substr(strText.size() - 72), "\n" + std::string(71, '-'));
}
} // namespace
