/*
 * Checks how characters deal and take damage, recover life, and launch passive attack FX.
 * GetDamage turns successive random draws into an amount and a hit kind, while the TakeDamage
 * tests pass both in directly, so their results can be worked out by hand. The tests share the
 * fixture's host, which holds the random generator, the turn log and the path of the attack log.
 * Predictions, log sizes and counters therefore have to be read before the call under test, and
 * compared afterwards. Calls to GetDamage and TakeDamage go through the fixture's InStep.
 */
#include "AttributeFixture.h"

#include "Sdk/Common/Format.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"

#include <gtest/gtest.h>

namespace
{
using CharacterTest::CAttributeFixture;
using Thalk::CCharacter;
using Thalk::CHero;

using CharacterDamage = CAttributeFixture;

// Builds the turn log line expected for one random draw. The comparison is on text, so a value has
// to agree to six decimals and the caller label has to match exactly.
std::string DrawLine(const char* szCaller, float fMin, float fMax, float fValue)
{
    return Sdk::Format("GetRandSync (%s) - Min : %3.6f Max : %3.6f - Value :%3.6f", szCaller, static_cast<double>(fMin),
                       static_cast<double>(fMax), static_cast<double>(fValue));
}

// Cr and Fb are set against the roll the generator is about to make: a
// critical needs Cr >= roll, a fumble 99 - Fb <= roll, so a chance equal to
// the roll is the boundary.
TEST_F(CharacterDamage, TheRollDecidesCriticalFumbleOrNormalWithTwoOrThreeDraws)
{
    enum EChance
    {
        CR_AT_ROLL,
        CR_JUST_BELOW_ROLL,
        FB_AT_ROLL,
        NEITHER,
    };
    // Each row gives the hit kind passed in, the kind expected back, and how far the generator's
    // index has to move. Only a fumble takes a third draw, because it rolls its own damage. The
    // projectile rows repeat winning chances to show that the kind passed in overrides them.
    const struct
    {
        const char* m_szName;
        EChance m_eChance;
        std::int32_t m_iHitIn;
        std::int32_t m_iHitOut;
        int m_iDraws;
    } akCases[] = {
        {"critical at Cr equal to the roll", CR_AT_ROLL, Thalk::HIT_NORMAL, Thalk::HIT_CRITIQUE, 2},
        {"Cr below the roll", CR_JUST_BELOW_ROLL, Thalk::HIT_NORMAL, Thalk::HIT_NORMAL, 2},
        {"fumble at 99 - Fb equal to the roll", FB_AT_ROLL, Thalk::HIT_NORMAL, Thalk::HIT_FUMBLE, 3},
        {"neither", NEITHER, Thalk::HIT_NORMAL, Thalk::HIT_NORMAL, 2},
        {"a projectile is never critical", CR_AT_ROLL, Thalk::HIT_PROJECTIL, Thalk::HIT_PROJECTIL, 2},
        {"a projectile never fumbles", FB_AT_ROLL, Thalk::HIT_PROJECTIL, Thalk::HIT_PROJECTIL, 2},
    };
    CHero* pHero = Hero();
    ASSERT_NE(pHero, nullptr);
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        // Rolls far from 0 and 99 keep 99 - (99 - roll) exact and leave room below.
        while (Predict(1, 0.0f, 99.0f) < 50.0f || Predict(1, 0.0f, 99.0f) > 98.0f)
            m_host.m_pRandom->RandomFloat(0.0f, 1.0f);
        // The first draw is the damage and the second the roll, so they are predicted at offsets 0
        // and 1. Both have to be read before GetDamage uses up those draws.
        const float fValue = Predict(0, 8.0f, 14.0f);
        const float fRoll = Predict(1, 0.0f, 99.0f);
        // With a roll of 72.5, a Cr of 72.5 is critical and one of 72.499 is not. The step of
        // 0.001 is far larger than the spacing of floats between 50 and 98, so it is not lost in
        // rounding.
        pHero->SetBaseValue(Thalk::ATTRIBUTE_CR, kCase.m_eChance == CR_AT_ROLL           ? fRoll
                                                 : kCase.m_eChance == CR_JUST_BELOW_ROLL ? fRoll - 0.001f
                                                                                         : 0.0f);
        // With a roll of 72.5, Fb becomes 26.5 and 99 - 26.5 meets the roll exactly. An Fb of 0
        // puts the threshold at 99, which the accepted rolls of at most 98 cannot reach, so the
        // other rows never fumble.
        pHero->SetBaseValue(Thalk::ATTRIBUTE_FB, kCase.m_eChance == FB_AT_ROLL ? 99.0f - fRoll : 0.0f);
        const std::size_t uiLog = m_host.m_vstrTurnLog.size();
        const std::uint32_t uiIndex = m_host.m_pRandom->GetIndex();
        // One hero serves all the rows, so its count of criticals carries over and only the change
        // can be checked.
        const float fCritics = pHero->GetStatistic("critic");
        std::int32_t iHit = kCase.m_iHitIn;
        // The start value lies outside every expected range, so damage that was never written
        // would show.
        float fDamage = -1.0f;
        InStep([&] { pHero->GetDamage(nullptr, iHit, fDamage, Thalk::SIDE_FRONT); });
        EXPECT_EQ(iHit, kCase.m_iHitOut);
        EXPECT_EQ(m_host.m_pRandom->GetIndex() - uiIndex, static_cast<std::uint32_t>(kCase.m_iDraws));
        // Stops the test before the log is indexed, since the next two lines read entries that
        // exist only if both draws were logged.
        ASSERT_GE(m_host.m_vstrTurnLog.size(), uiLog + 2);
        EXPECT_EQ(m_host.m_vstrTurnLog[uiLog], DrawLine("CCharacter::GetDamage-1", 8.0f, 14.0f, fValue));
        EXPECT_EQ(m_host.m_vstrTurnLog[uiLog + 1], DrawLine("CCharacter::GetDamage-2", 0.0f, 99.0f, fRoll));
        if (kCase.m_iHitOut == Thalk::HIT_CRITIQUE)
        {
            // A critical scales the first draw by one and a half: 10 becomes 15. It is also the
            // only outcome that raises the statistic.
            EXPECT_FLOAT_EQ(fDamage, fValue * 1.5f);
            EXPECT_EQ(pHero->GetStatistic("critic"), fCritics + 1.0f);
        }
        else if (kCase.m_iHitOut == Thalk::HIT_FUMBLE)
        {
            // A fumble drops the first draw and returns the third, taken from 10 to 20. That value
            // cannot be predicted above, so it is checked by its range and then against its own
            // log line.
            EXPECT_GE(fDamage, 10.0f);
            EXPECT_LE(fDamage, 20.0f);
            ASSERT_EQ(m_host.m_vstrTurnLog.size(), uiLog + 3);
            EXPECT_EQ(m_host.m_vstrTurnLog[uiLog + 2], DrawLine("CCharacter::GetDamage-3", 10.0f, 20.0f, fDamage));
        }
        else
        {
            EXPECT_EQ(fDamage, fValue);
            EXPECT_EQ(pHero->GetStatistic("critic"), fCritics);
        }
    }
}

// The additions go in before the factors: the range 8 to 14 becomes (8 + 1) * 2 = 18 to (14 + 2) *
// 3 = 48. Multiplying first would give 17 to 44.
TEST_F(CharacterDamage, TheSideProfileScalesTheDamageRange)
{
    CCharacter* pCharacter = Fighter();
    ASSERT_NE(pCharacter, nullptr);
    pCharacter->GetAttributes().m_akProfiles[Thalk::SIDE_BACK] = {2.0f, 3.0f, 1.0f, 2.0f, 0.0f};
    // A projectile is neither critical nor a fumble, so the scaled first draw comes back unchanged
    // whatever the roll is.
    std::int32_t iHit = Thalk::HIT_PROJECTIL;
    float fDamage = 0.0f;
    const float fExpected = Predict(0, (8.0f + 1.0f) * 2.0f, (14.0f + 2.0f) * 3.0f);
    InStep([&] { pCharacter->GetDamage(nullptr, iHit, fDamage, Thalk::SIDE_BACK); });
    EXPECT_EQ(fDamage, fExpected);
    // A projectile still makes both draws, and the damage draw is the last entry but one.
    EXPECT_EQ(m_host.m_vstrTurnLog[m_host.m_vstrTurnLog.size() - 2],
              DrawLine("CCharacter::GetDamage-1", 18.0f, 48.0f, fExpected));
}

// Each type answers to its own attribute: of 100 damage, an armour of 25 leaves 75 physical and a
// resistance of 50 leaves 50 magic, while pure damage ignores both. The last row keeps the armour
// and drops the resistance, to show that armour does not touch magic.
TEST_F(CharacterDamage, ArmourAndResistanceRemoveTheirShareOfTheirType)
{
    const struct
    {
        std::int32_t m_iType;
        float m_fAr;
        float m_fRe;
        float m_fLifeLost;
    } akCases[] = {
        {Thalk::DAMAGE_PHYSIC, 25, 50, 75},
        {Thalk::DAMAGE_PURE, 25, 50, 100},
        {Thalk::DAMAGE_MAGIC, 25, 50, 50},
        {Thalk::DAMAGE_MAGIC, 25, 0, 100},
    };
    for (const auto& kCase : akCases)
    {
        // A new victim for each row keeps the losses from adding up.
        CCharacter* pVictim = Fighter(200.0f);
        ASSERT_NE(pVictim, nullptr);
        pVictim->SetBaseValue(Thalk::ATTRIBUTE_AR, kCase.m_fAr);
        pVictim->SetBaseValue(Thalk::ATTRIBUTE_RE, kCase.m_fRe);
        InStep([&] { pVictim->TakeDamage(100.0f, kCase.m_iType, Thalk::HIT_NORMAL, nullptr, nullptr, false, false); });
        EXPECT_EQ(pVictim->GetLife(), 200.0f - kCase.m_fLifeLost) << kCase.m_iType;
    }
}

TEST_F(CharacterDamage, AHitLargerThanTheLifeLeftCreditsOnlyThatLife)
{
    CHero* pAttacker = Hero();
    CCharacter* pVictim = Fighter(200.0f);
    ASSERT_TRUE(pAttacker && pVictim);
    pVictim->SetLife(30.0f);
    InStep([&]
           { pVictim->TakeDamage(100.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, false); });
    // The statistic counts in thousands: of the 100 damage only the 30 life left is credited, 30 /
    // 1000 = 0.03.
    EXPECT_FLOAT_EQ(pAttacker->GetStatistic("damagegiven"), 0.03f);
    EXPECT_TRUE(pVictim->HasNoLife());
}

// A heal is damage with a negative amount. At 190 of 200 life, a heal of 50 restores 10, which is
// credited as 0.01 under healing and not as negative damage.
TEST_F(CharacterDamage, AHealIsCreditedOnlyUpToTheMissingLife)
{
    CHero* pHealer = Hero();
    CCharacter* pPatient = Fighter(200.0f);
    ASSERT_TRUE(pHealer && pPatient);
    pPatient->SetLife(190.0f);
    InStep([&]
           { pPatient->TakeDamage(-50.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pHealer, nullptr, false, false); });
    EXPECT_EQ(pPatient->GetLife(), 200.0f);
    EXPECT_FLOAT_EQ(pHealer->GetStatistic("healgiven"), 0.01f);
    EXPECT_EQ(pHealer->GetStatistic("damagegiven"), 0.0f);
}

TEST_F(CharacterDamage, GodmodeLogsTheAttackButLosesNoLife)
{
    const ::Test::CTempDir kDir;
    m_host.m_strAttackLogPath = (kDir / "LogAttack.txt").string();
    CCharacter* pVictim = Fighter(200.0f);
    ASSERT_NE(pVictim, nullptr);
    pVictim->SetGodmode(true);
    InStep([&] { pVictim->TakeDamage(40.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, nullptr, nullptr, false, false); });
    EXPECT_EQ(pVictim->GetLife(), 200.0f);
    const std::string strLog = ::Test::CTempDir::ReadFile(kDir / "LogAttack.txt");
    EXPECT_NE(strLog.find("Thief (Godmode 1, IsInLife 0)\nHit type = Normal(), Damage Type = Pure"), std::string::npos)
        << strLog;
    EXPECT_NE(strLog.find("Damage before calcul = 40.000000, and after "), std::string::npos);
    // The entry describes the attack and its damage but leaves out the line with the remaining
    // life, as none was lost.
    EXPECT_EQ(strLog.find("Life target after"), std::string::npos);
}

// A hero's line names its player's login beside the hero.
TEST_F(CharacterDamage, TheAttackLogNamesTheHerosLogins)
{
    const ::Test::CTempDir kDir;
    m_host.m_strAttackLogPath = (kDir / "LogAttack.txt").string();
    CHero* pAttacker = Hero();
    CCharacter* pVictim = Fighter(200.0f);
    ASSERT_TRUE(pAttacker && pVictim);
    pAttacker->SetLogin("Alice");
    InStep([&]
           { pVictim->TakeDamage(10.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, false); });
    const std::string strLog = ::Test::CTempDir::ReadFile(kDir / "LogAttack.txt");
    EXPECT_NE(strLog.find(pAttacker->GetName() + " (Login = Alice) attack " + pVictim->GetName()), std::string::npos)
        << strLog;
}

// The first hit comes before a path is set, so it takes life from 200 to 190 and leaves the file
// alone. The next two bring it to 180 and 170. Both have to be in the file while the old text is
// gone, which shows that the file is emptied once and not at each hit.
TEST_F(CharacterDamage, TheAttackLogStartsAfreshInEachMatchAndOnlyWhileSwitchedOn)
{
    const ::Test::CTempDir kDir;
    const std::string strPath = kDir.WriteFile("LogAttack.txt", "old match\n").string();
    CCharacter* pVictim = Fighter(200.0f);
    ASSERT_NE(pVictim, nullptr);
    InStep([&] { pVictim->TakeDamage(10.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, nullptr, nullptr, false, false); });
    EXPECT_EQ(::Test::CTempDir::ReadFile(strPath), "old match\n") << "switched off";
    m_host.m_strAttackLogPath = strPath;
    for (int i = 0; i < 2; ++i)
        InStep([&]
               { pVictim->TakeDamage(10.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, nullptr, nullptr, false, false); });
    const std::string strLog = ::Test::CTempDir::ReadFile(strPath);
    EXPECT_EQ(strLog.find("old match"), std::string::npos);
    const std::string strEnd = "Life target after = 170.000000\n"
                               "===================================================================\n\n";
    // Compares the tail, so the second logged hit has to come last and close with the separator
    // and an empty line.
    EXPECT_EQ(strLog.substr(strLog.size() - strEnd.size()), strEnd);
    EXPECT_NE(strLog.find("Life target after = 180.000000"), std::string::npos);
}

TEST_F(CharacterDamage, DamageReturnedGoesBackOnceAsPureDamage)
{
    CCharacter* pVictim = Fighter(200.0f);
    CCharacter* pAttacker = Fighter(200.0f);
    ASSERT_TRUE(pVictim && pAttacker);
    ASSERT_EQ(pAttacker->GetActionRange(), 1.0f);
    // Both sides return half. The victim sends back 40 * 0.5 = 20; if the attacker returned that
    // in turn, the victim would lose 10 more and end at 150 instead of 160.
    pVictim->GetAttributes().m_afStateFx[Thalk::ATTRIBUTE_DAMAGE_RETURNED] = 0.5f;
    pAttacker->GetAttributes().m_afStateFx[Thalk::ATTRIBUTE_DAMAGE_RETURNED] = 0.5f;
    // Armour of 50 would halve returned damage if it were physical, leaving the attacker at 190
    // instead of 180.
    pAttacker->SetBaseValue(Thalk::ATTRIBUTE_AR, 50.0f);
    InStep([&]
           { pVictim->TakeDamage(40.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, false); });
    EXPECT_EQ(pVictim->GetLife(), 160.0f) << "the returned damage is not returned again";
    EXPECT_EQ(pAttacker->GetLife(), 180.0f) << "pure: the attacker's armour does not count";

    // The sixth argument turns the return off, so the attacker keeps the 180 it had.
    InStep([&] { pVictim->TakeDamage(40.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, true, false); });
    EXPECT_EQ(pAttacker->GetLife(), 180.0f) << "no-return";
}

TEST_F(CharacterDamage, MeleeStealsUseTheAttackersValuesAndFxStealsTheFxs)
{
    CCharacter* pVictim = Fighter(200.0f, 100.0f);
    CCharacter* pAttacker = Fighter(200.0f, 100.0f);
    ASSERT_TRUE(pVictim && pAttacker);
    pAttacker->SetLife(100.0f);
    pAttacker->SetMana(50.0f);
    // A blow of 20 with half stolen gives 10 life, 100 to 110. Mana steal works on the mana damage
    // and not on the blow: all of the 5 taken from the victim goes to the attacker, 50 to 55.
    pAttacker->SetBaseValue(Thalk::ATTRIBUTE_LIFE_STEAL_FROM_LIFE, 0.5f);
    pAttacker->SetBaseValue(Thalk::ATTRIBUTE_MANA_STEAL_FROM_MANA, 1.0f);
    pAttacker->SetBaseValue(Thalk::ATTRIBUTE_MANA_DAMAGE, 5.0f);
    InStep([&]
           { pVictim->TakeDamage(20.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, false); });
    EXPECT_EQ(pAttacker->GetLife(), 110.0f);
    EXPECT_EQ(pAttacker->GetMana(), 55.0f);
    EXPECT_EQ(pVictim->GetMana(), 95.0f);

    // The seventh argument turns the steals off, and the mana damage with them: the victim's mana
    // stays at 95.
    InStep([&] { pVictim->TakeDamage(20.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, true); });
    EXPECT_EQ(pAttacker->GetLife(), 110.0f) << "no-steal";
    EXPECT_EQ(pVictim->GetMana(), 95.0f);

    // The FX's own rate of 1 turns a blow of 10 into 10 life, 110 to 120. The attacker's rate of
    // one half would have given 115, and both together 125. The FX is declared before the actor
    // that is given its address, so it is destroyed after it.
    Thalk::FX kFx("Drain");
    kFx.m_fLifeStealFromLife = 1.0f;
    Thalk::FXActor kFxActor;
    kFxActor.SetFx(&kFx);
    kFxActor.SetLauncher(pAttacker);
    kFxActor.SetManaDamage(7.0f);
    InStep([&]
           { pVictim->TakeDamage(10.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, &kFxActor, false, false); });
    EXPECT_EQ(pAttacker->GetLife(), 120.0f) << "the FX's steal for its launcher";
    EXPECT_EQ(pAttacker->GetMana(), 55.0f) << "the attacker's own steals do not count";
    EXPECT_EQ(pVictim->GetMana(), 95.0f) << "an FX's mana damage is not taken by the steals";
}

// The attacker has 10 life and gets all 40 back, which kills it. The full life steal could then
// revive it and the curse of 5 could kill it a second time, so both are set to show that neither
// acts on a dead attacker.
TEST_F(CharacterDamage, AnAttackerKilledByTheReturnedDamageStaysDeadAndDiesOnce)
{
    CCharacter* pVictim = Fighter(200.0f);
    CCharacter* pAttacker = Fighter(200.0f);
    ASSERT_TRUE(pVictim && pAttacker);
    pAttacker->SetLife(10.0f);
    pAttacker->SetBaseValue(Thalk::ATTRIBUTE_LIFE_STEAL_FROM_LIFE, 1.0f);
    pAttacker->SetStateBits(Thalk::STATE_CURSE);
    pAttacker->GetAttributes().m_afCurses[Thalk::CURSE_ATTACK_PV] = 5.0f;
    pVictim->GetAttributes().m_afStateFx[Thalk::ATTRIBUTE_DAMAGE_RETURNED] = 1.0f;
    // Marks the log before the first blow, so the count covers both blows and has to stay at one.
    const std::size_t uiLog = m_host.m_vstrTurnLog.size();
    InStep([&]
           { pVictim->TakeDamage(40.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, false); });
    EXPECT_TRUE(pAttacker->HasNoLife()) << "no life steal brings it back";
    EXPECT_EQ(pAttacker->GetLife(), 0.0f);
    EXPECT_EQ(CountTurnLogFrom(uiLog, "SetCurrentCommand (CCharacter::OnDeath)"), 1);
    InStep([&]
           { pVictim->TakeDamage(15.0f, Thalk::DAMAGE_PURE, Thalk::HIT_FUMBLE, pAttacker, nullptr, false, false); });
    EXPECT_EQ(CountTurnLogFrom(uiLog, "SetCurrentCommand (CCharacter::OnDeath)"), 1) << "a dead attacker's fumble";
}

// The call is made on the victim, but the hit kind turns the damage on the attacker: 200 - 15 =
// 185.
TEST_F(CharacterDamage, AFumbleHurtsTheAttacker)
{
    CCharacter* pVictim = Fighter(200.0f);
    CCharacter* pAttacker = Fighter(200.0f);
    ASSERT_TRUE(pVictim && pAttacker);
    InStep([&]
           { pVictim->TakeDamage(15.0f, Thalk::DAMAGE_PURE, Thalk::HIT_FUMBLE, pAttacker, nullptr, false, false); });
    EXPECT_EQ(pAttacker->GetLife(), 185.0f);
}

TEST_F(CharacterDamage, ARestingHeroStopsRestingWhenHitByNoOneOrAnEnemyOnly)
{
    // The hero is in team 0. A hit from no one or from team 1 ends its rest, while one from its
    // own team does not. The team in the first row plays no part, since a null attacker is passed.
    const struct
    {
        bool m_bAttacker;
        std::int32_t m_iAttackerTeam;
        bool m_bStillResting;
    } akCases[] = {{false, 0, false}, {true, 1, false}, {true, 0, true}};
    for (const auto& kCase : akCases)
    {
        CHero* pHero = Hero(200.0f, 100.0f, 0);
        CHero* pOther = Hero(200.0f, 100.0f, kCase.m_iAttackerTeam);
        ASSERT_TRUE(pHero && pOther);
        pHero->SetResting(true);
        InStep(
            [&]
            {
                pHero->TakeDamage(5.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, kCase.m_bAttacker ? pOther : nullptr,
                                  nullptr, false, false);
            });
        EXPECT_EQ(pHero->IsResting(), kCase.m_bStillResting) << kCase.m_bAttacker << kCase.m_iAttackerTeam;
    }
}

// Each kind of victim raises its own statistic, so a single killer can serve all the rows and
// still expect exactly 1 each time.
TEST_F(CharacterDamage, ADeathEndsTheStateFxAndCreditsTheKillByKind)
{
    ASSERT_TRUE(LoadStateFx(CharacterTest::StateFxElement("Slow", "Reduction", CharacterTest::BonusState("VD", -1))));
    const struct
    {
        std::int32_t m_iKind;
        const char* m_szStatistic;
    } akCases[] = {{Thalk::KIND_MONSTER, "SimpleMonsterKill"},
                   {Thalk::KIND_MONSTER_PATROL, "PatrolKill"},
                   {Thalk::KIND_MIDDLE_BOSS, "MiniBossKill"},
                   {Thalk::KIND_BOSS, "BossKill"}};
    CHero* pKiller = Hero();
    ASSERT_NE(pKiller, nullptr);
    for (const auto& kCase : akCases)
    {
        CCharacter* pVictim = Fighter(50.0f, 10.0f, kCase.m_iKind);
        ASSERT_NE(pVictim, nullptr);
        // The state FX has to be on the victim first, or the empty map after its death would prove
        // nothing.
        InStep([&] { EXPECT_TRUE(pVictim->AddStateFX("Slow", 5.0f, false, false, 0, nullptr)); });
        const std::size_t uiLog = m_host.m_vstrTurnLog.size();
        InStep([&]
               { pVictim->TakeDamage(80.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pKiller, nullptr, false, false); });
        EXPECT_TRUE(pVictim->HasNoLife());
        EXPECT_TRUE(pVictim->GetStateFxMap().empty());
        EXPECT_EQ(pKiller->GetStatistic(kCase.m_szStatistic), 1.0f) << kCase.m_szStatistic;
        EXPECT_EQ(CountTurnLogFrom(uiLog, "SetCurrentCommand (CCharacter::OnDeath) Thief (0)"), 1);
        // A second blow on the dead victim must not count as another kill.
        InStep([&]
               { pVictim->TakeDamage(80.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pKiller, nullptr, false, false); });
        EXPECT_EQ(pKiller->GetStatistic(kCase.m_szStatistic), 1.0f) << "a dead character takes no more damage";
    }
}

TEST_F(CharacterDamage, CursesHurtTheAttackerOnItsBlowsAndAtTheVictimsDeath)
{
    CCharacter* pVictim = Fighter(50.0f);
    CCharacter* pAttacker = Fighter(200.0f, 100.0f);
    ASSERT_TRUE(pVictim && pAttacker);
    pAttacker->SetStateBits(Thalk::STATE_CURSE);
    pAttacker->GetAttributes().m_afCurses[Thalk::CURSE_ATTACK_PV] = 5.0f;
    pAttacker->GetAttributes().m_afCurses[Thalk::CURSE_ATTACK_MANA] = 3.0f;
    InStep([&]
           { pVictim->TakeDamage(10.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, false); });
    EXPECT_EQ(pAttacker->GetLife(), 195.0f);
    EXPECT_EQ(pAttacker->GetMana(), 97.0f);

    // Clearing the state bits switches the attacker's curse off although its values stay in the
    // array. Only the victim's death curse is then left: 195 - 20 = 175 life and 97 - 7 = 90 mana.
    // With the bits still set, the blow would cost a further 5 and 3.
    pAttacker->SetStateBits(0);
    pVictim->SetStateBits(Thalk::STATE_CURSE);
    pVictim->GetAttributes().m_afCurses[Thalk::CURSE_DEATH_PV] = 20.0f;
    pVictim->GetAttributes().m_afCurses[Thalk::CURSE_DEATH_MANA] = 7.0f;
    InStep([&]
           { pVictim->TakeDamage(100.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, pAttacker, nullptr, false, false); });
    EXPECT_TRUE(pVictim->HasNoLife());
    EXPECT_EQ(pAttacker->GetLife(), 175.0f);
    EXPECT_EQ(pAttacker->GetMana(), 90.0f);
}

TEST_F(CharacterDamage, NothingHappensOnceTheRoundIsOver)
{
    CCharacter* pVictim = Fighter(200.0f);
    ASSERT_NE(pVictim, nullptr);
    m_pMatch->SetRoundOver(true);
    InStep([&] { pVictim->TakeDamage(10.0f, Thalk::DAMAGE_PURE, Thalk::HIT_NORMAL, nullptr, nullptr, false, false); });
    EXPECT_EQ(pVictim->GetLife(), 200.0f);
}

TEST_F(CharacterDamage, RegenerationTicksAtItsIntervalAndCreditsTheGivers)
{
    ASSERT_TRUE(LoadStateFx(CharacterTest::StateFxElement(
        "Regeneration", "Benediction", CharacterTest::BonusState("RegenV", 4, CharacterTest::EBonus::ADDITIVE))));
    CHero* pPatient = Hero(200.0f, 100.0f);
    CHero* pGiver = Hero();
    ASSERT_TRUE(pPatient && pGiver);
    InStep([&] { pPatient->AddStateFX("Regeneration", 10.0f, false, false, 0, pGiver); });
    pPatient->RefreshStateFXAlterations();
    ASSERT_EQ(pPatient->GetRegenV(), 6.0f) << "the Thief's 2 and the state FX's 4";
    pPatient->SetLife(150.0f);
    // Half a second gives nothing yet; the time is kept, and the second half completes the
    // interval and pays the full 6 at once.
    pPatient->StepRegen(0.5f);
    EXPECT_EQ(pPatient->GetLife(), 150.0f);
    pPatient->StepRegen(0.5f);
    EXPECT_EQ(pPatient->GetLife(), 156.0f);
    // The giver is credited with only the 4 its state FX adds, as 4 / 1000, and not with the
    // patient's own 2.
    EXPECT_FLOAT_EQ(pGiver->GetStatistic("healgiven"), 0.004f);

    // Two missing: the excess of 4 is taken from the giver's share.
    pPatient->SetLife(198.0f);
    // Of the 6 due only 2 fit. The excess of 4 uses up the giver's whole share, so its statistic
    // stays where it was.
    pPatient->StepRegen(1.0f);
    EXPECT_EQ(pPatient->GetLife(), 200.0f);
    EXPECT_FLOAT_EQ(pGiver->GetStatistic("healgiven"), 0.004f);
}

TEST_F(CharacterDamage, ARestingHeroGainsAHundredASecondAndStopsWhenFull)
{
    CHero* pHero = Hero(450.0f, 100.0f);
    ASSERT_NE(pHero, nullptr);
    pHero->SetLife(100.0f);
    pHero->SetMana(0.0f);
    pHero->SetResting(true);
    // Time adds up between calls here too: 0.9 seconds pay nothing and the next 0.1 pays 100 life
    // and 100 mana. Full mana alone does not end the rest.
    pHero->StepRest(0.9f);
    EXPECT_EQ(pHero->GetLife(), 100.0f);
    pHero->StepRest(0.1f);
    EXPECT_EQ(pHero->GetLife(), 200.0f);
    EXPECT_EQ(pHero->GetMana(), 100.0f);
    EXPECT_TRUE(pHero->IsResting());
    // One long step pays for each whole second in it, 200 to 400. The next tick stops at the
    // maximum of 450, and with both values full the rest ends.
    pHero->StepRest(2.0f);
    EXPECT_EQ(pHero->GetLife(), 400.0f);
    EXPECT_TRUE(pHero->IsResting());
    pHero->StepRest(1.0f);
    EXPECT_EQ(pHero->GetLife(), 450.0f);
    EXPECT_FALSE(pHero->IsResting()) << "full life and mana";
}

TEST_F(CharacterDamage, RestEndsAfterSixtySeconds)
{
    // The maximum is so high that life cannot fill up within a minute, which leaves the time limit
    // as the only thing to end the rest.
    CHero* pHero = Hero(100000.0f, 100.0f);
    ASSERT_NE(pHero, nullptr);
    pHero->SetLife(1.0f);
    pHero->SetResting(true);
    for (int i = 0; i < 59; ++i)
        pHero->StepRest(1.0f);
    EXPECT_TRUE(pHero->IsResting());
    pHero->StepRest(1.0f);
    EXPECT_FALSE(pHero->IsResting());
    // The sixtieth second still pays before the rest ends: 1 + 60 * 100 = 6001, not 5901.
    EXPECT_EQ(pHero->GetLife(), 6001.0f);
}
} // namespace

namespace
{
// A hero's blow that is not a fumble carries its passive attack FX onto its
// target; other blows, blows without a target and other characters' blows
// launch nothing. A name the FX manager does not know gives no FX.
TEST_F(CharacterDamage, AHerosPassiveAttackFxGoesOnTheTargetOfEachBlowButAFumble)
{
    Thalk::FXManager& kFx = Thalk::FXManager::GetInstance();
    // The FX have to be loaded before any character data that names one, because a name unknown to
    // the manager leaves the character without an FX.
    ASSERT_TRUE(kFx.Load(nullptr, CharacterTest::PROJECT + "/" + Thalk::GetFxFolder()));
    // Fills in the empty passive FX element of the fighter data. If the element were not found,
    // the data would come back unchanged; the checks on the loaded FX below would then stop the
    // test.
    const auto DataWithPassive = [](const char* szFx)
    {
        return std::regex_replace(CharacterTest::FighterData(200.0f, 100.0f),
                                  std::regex("<PassiveAttackFx></PassiveAttackFx>"),
                                  std::string("<PassiveAttackFx>") + szFx + "</PassiveAttackFx>");
    };
    const ::Test::CTempDir kDir;
    CHero* pHero = Hero();
    // The target gets a name of its own so that the launch record can tell it from the hero, whose
    // data keeps the default name.
    CCharacter* pTarget = CreateWithData(std::regex_replace(CharacterTest::FighterData(200.0f, 100.0f),
                                                            std::regex("<Name>Thief</Name>"), "<Name>Target</Name>"),
                                         NiPoint3(), Thalk::KIND_CHARACTER);
    CCharacter* pMonster = CreateWithData(DataWithPassive("PoisonBlade"), NiPoint3(), Thalk::KIND_MONSTER);
    ASSERT_TRUE(pHero && pTarget && pMonster);
    ASSERT_TRUE(pHero->LoadAttributeFile(kDir.WriteFile("Unknown.xml", DataWithPassive("NoSuchFx")).string()));
    EXPECT_EQ(pHero->GetPassiveAttackFx(), nullptr);
    ASSERT_TRUE(pHero->LoadAttributeFile(kDir.WriteFile("Passive.xml", DataWithPassive("PoisonBlade")).string()));
    ASSERT_EQ(pHero->GetPassiveAttackFx(), kFx.GetFx("PoisonBlade"));
    // Shows that the monster does hold the FX, so its row launches nothing because of what it is
    // and not for want of one.
    ASSERT_NE(pMonster->GetPassiveAttackFx(), nullptr);

    // The roll runs from 0 to 99, so a chance of 99 settles the outcome without any prediction: a
    // Cr of 99 is at least any roll, and an Fb of 99 lowers the fumble threshold to 0.
    const struct
    {
        const char* m_szCase;
        CCharacter* m_pAttacker;
        float m_fCritical;
        float m_fFumble;
        std::int32_t m_iHit;
        bool m_bTarget;
        bool m_bLaunched;
    } akCases[] = {
        {"normal", pHero, 0.0f, 0.0f, Thalk::HIT_NORMAL, true, true},
        {"critical", pHero, 99.0f, 0.0f, Thalk::HIT_NORMAL, true, true},
        {"fumble", pHero, 0.0f, 99.0f, Thalk::HIT_NORMAL, true, false},
        {"no target", pHero, 0.0f, 0.0f, Thalk::HIT_NORMAL, false, false},
        {"projectile", pHero, 0.0f, 0.0f, Thalk::HIT_PROJECTIL, true, false},
        {"a monster's blow", pMonster, 0.0f, 0.0f, Thalk::HIT_NORMAL, true, false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        kCase.m_pAttacker->SetBaseValue(Thalk::ATTRIBUTE_CR, kCase.m_fCritical);
        kCase.m_pAttacker->SetBaseValue(Thalk::ATTRIBUTE_FB, kCase.m_fFumble);
        // The manager is a shared instance and its count runs on through the rows, so only the
        // difference belongs to this blow.
        const std::size_t uiLaunches = kFx.GetLaunchCount(Thalk::FXManager::PHASE_CONCENTRATION);
        // GetDamage writes the outcome back into the hit kind, so it works on a copy of the
        // constant row.
        std::int32_t iHit = kCase.m_iHit;
        float fDamage = 0.0f;
        InStep(
            [&]
            { kCase.m_pAttacker->GetDamage(kCase.m_bTarget ? pTarget : nullptr, iHit, fDamage, Thalk::SIDE_FRONT); });
        ASSERT_EQ(kFx.GetLaunchCount(Thalk::FXManager::PHASE_CONCENTRATION) - uiLaunches, kCase.m_bLaunched ? 1u : 0u);
        if (!kCase.m_bLaunched)
            continue;
        // Read only after a launch was counted; otherwise the record would be that of an earlier
        // row.
        const Thalk::FXManager::CLaunch& kLaunch = kFx.GetLastLaunch();
        EXPECT_EQ(kLaunch.m_strFx, "PoisonBlade");
        EXPECT_EQ(kLaunch.m_strLauncher, pHero->GetName());
        EXPECT_EQ(kLaunch.m_strTarget, "Target");
        EXPECT_EQ(kLaunch.m_iPhase, Thalk::FXManager::PHASE_CONCENTRATION);
    }
}
} // namespace
